/*
 * Checks the unit converter against its table of quantities: each case finds a quantity by the
 * start of its name and units by symbol, converts a typed text from one unit, and checks the value
 * and shown text in another. A conversion yields one value per unit of the quantity, and units
 * with no meaning for that value are undefined and shown as a dash. Texts the number reader
 * refuses, values outside a quantity's range, non-finite numbers and bad indexes give a failed
 * conversion.
 */
#include "search/core/UnitConverter.h"

#include "tests/support/BadNumbers.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

QString S(const char *AText)
{
    return QString::fromUtf8(AText);
}

// The quantity and unit indexes of a unit named by its symbol.
bool Find(const QString &AQuantity, const QString &ASymbol, int *AQuantityIndex, int *AUnitIndex)
{
    const QVector<TKVConverterQuantity> &quantities = KVConverterQuantities();
    for (int q = 0; q < quantities.size(); ++q) {
        // Quantities are matched by the start of their name, and the first one that also has a
        // unit with exactly this symbol wins.
        if (!quantities.at(q).Name.startsWith(AQuantity))
            continue;
        for (int u = 0; u < quantities.at(q).Units.size(); ++u) {
            if (quantities.at(q).Units.at(u).Symbol == ASymbol) {
                *AQuantityIndex = q;
                *AUnitIndex = u;
                return true;
            }
        }
    }
    // On failure the output indexes are left as they were, which is why callers seed them with -1.
    return false;
}

} // namespace

// The converter of quantities: typed values read through the program's
// number reader and turned into every unit of their quantity.
class TestUnitConverter : public QObject
{
    Q_OBJECT

private slots:
    void Conversions_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("shown");

        // Typed into the Ом field, "4k7" reads as 4.7 thousand, that is 4700 Ом or 4,7 кОм; shown
        // texts use a decimal comma.
        QTest::newRow("4k7 Ом → кОм") << S("Сопротивление") << S("Ом") << S("4k7") << S("кОм") << 4.7 << S("4,7");
        QTest::newRow("4,7 кОм → Ом") << S("Сопротивление") << S("кОм") << S("4,7") << S("Ом") << 4700.0 << S("4700");
        QTest::newRow("1,5 МОм → кОм") << S("Сопротивление") << S("МОм") << S("1,5") << S("кОм") << 1500.0 << S("1500");
        QTest::newRow("220 мОм → Ом") << S("Сопротивление") << S("мОм") << S("220") << S("Ом") << 0.22 << S("0,22");
        // A multiplier letter in the text overrides the unit of the field: 100n is 100 нФ even
        // when typed in the мкФ field.
        QTest::newRow("100n in мкФ → нФ") << S("Емкость") << S("мкФ") << S("100n") << S("нФ") << 100.0 << S("100");
        QTest::newRow("0,1 мкФ → пФ") << S("Емкость") << S("мкФ") << S("0,1") << S("пФ") << 1e5 << S("100000");
        // A unit written in the text likewise wins over the пФ field: 10 нФ is 0,01 мкФ.
        QTest::newRow("10 нФ typed with unit → мкФ") << S("Емкость") << S("пФ") << S("10 нФ") << S("мкФ") << 0.01 << S("0,01");
        QTest::newRow("10 мкГн → нГн") << S("Индуктивность") << S("мкГн") << S("10") << S("нГн") << 1e4 << S("10000");
        // Power in дБм is 10·log10 of milliwatts: 0 дБм is 1 мВт, 30 дБм is 1000 мВт or 1 Вт, −10
        // дБм is 0,1 мВт or 100 мкВт.
        QTest::newRow("0 дБм → мВт") << S("Мощность") << S("дБм") << S("0") << S("мВт") << 1.0 << S("1");
        QTest::newRow("30 дБм → Вт") << S("Мощность") << S("дБм") << S("30") << S("Вт") << 1.0 << S("1");
        QTest::newRow("-10 дБм → мкВт") << S("Мощность") << S("дБм") << S("-10") << S("мкВт") << 100.0 << S("100");
        QTest::newRow("1 мВт → дБм") << S("Мощность") << S("мВт") << S("1") << S("дБм") << 0.0 << S("0");
        // 5 Вт is 5000 мВт, so 10·log10(5000) ≈ 36.9897 дБм, shown with six significant digits.
        QTest::newRow("5 Вт → дБм") << S("Мощность") << S("Вт") << S("5") << S("дБм") << 10 * std::log10(5000.0) << S("36,9897");
        QTest::newRow("1 Вт → дБВт") << S("Мощность") << S("Вт") << S("1") << S("дБВт") << 0.0 << S("0");
        QTest::newRow("10 В → дБВ") << S("Напряжение") << S("В") << S("10") << S("дБВ") << 20.0 << S("20");
        QTest::newRow("0 дБu → мВ") << S("Напряжение") << S("дБu") << S("0") << S("мВ") << 1000 * std::sqrt(0.6) << S("774,597");
        QTest::newRow("250 мА → А") << S("Ток") << S("мА") << S("250") << S("А") << 0.25 << S("0,25");
        // The frequency quantity also holds periods and wavelengths: 1 МГц and 1 мкс are each
        // other's inverse, and 50 Гц is a 20 мс period.
        QTest::newRow("1 МГц → мкс") << S("Частота") << S("МГц") << S("1") << S("мкс") << 1.0 << S("1");
        QTest::newRow("1 мкс → МГц") << S("Частота") << S("мкс") << S("1") << S("МГц") << 1.0 << S("1");
        QTest::newRow("50 Гц → мс") << S("Частота") << S("Гц") << S("50") << S("мс") << 20.0 << S("20");
        // Wavelength is the speed of light over frequency: 299792458 / 7100000 ≈ 42,2243 м; 2 м
        // back gives about 149,896 МГц.
        QTest::newRow("7,1 МГц → м") << S("Частота") << S("МГц") << S("7,1") << S("м") << 299792458.0 / 7.1e6 << S("42,2243");
        QTest::newRow("2 м → МГц") << S("Частота") << S("м") << S("2") << S("МГц") << 149.896229 << S("149,896");
        QTest::newRow("1 дюйм → мм") << S("Длина") << S("дюйм") << S("1") << S("мм") << 25.4 << S("25,4");
        QTest::newRow("100 mil → мм") << S("Длина") << S("mil") << S("100") << S("мм") << 2.54 << S("2,54");
        // Temperatures are offsets as well as scales: 100 °C is 212 °F, −40 is the same in both,
        // and 0 К is −273,15 °C.
        QTest::newRow("100 °C → °F") << S("Температура") << S("°C") << S("100") << S("°F") << 212.0 << S("212");
        QTest::newRow("-40 °F → °C") << S("Температура") << S("°F") << S("-40") << S("°C") << -40.0 << S("-40");
        QTest::newRow("0 К → °C") << S("Температура") << S("К") << S("0") << S("°C") << -273.15 << S("-273,15");
    }
    void Conversions()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, from);
        QFETCH(QString, text);
        QFETCH(QString, to);
        QFETCH(double, expected);
        QFETCH(QString, shown);
        int q = -1, u = -1, qt = -1, ut = -1;
        QVERIFY(Find(quantity, from, &q, &u));
        QVERIFY(Find(quantity, to, &qt, &ut));
        // The source and target units must belong to one quantity, as the conversion works within
        // it.
        QCOMPARE(qt, q);
        const TKVConversion conversion = KVConvertText(q, u, text);
        QVERIFY2(conversion.Ok, qPrintable(conversion.Error));
        // A successful conversion gives one value for each unit of the quantity, indexed like the
        // units.
        QCOMPARE(conversion.Values.size(), KVConverterQuantities().at(q).Units.size());
        const TKVConvertedValue &value = conversion.Values.at(ut);
        QVERIFY(value.Defined);
        // The tolerance is 1e-9 relative to the expected value, and absolute below 1 so that
        // expected zeros can match.
        QVERIFY2(std::fabs(value.Value - expected) <= 1e-9 * std::max(1.0, std::fabs(expected)),
                 qPrintable(QString::number(value.Value, 'g', 17)));
        QCOMPARE(value.Text, shown);
        // The unit typed in shows the typed value again.
        QVERIFY(conversion.Values.at(u).Defined);
    }

    // Units that have no value for the one typed show a dash; the others
    // still show theirs.
    void UndefinedUnits_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("undefined");
        QTest::addColumn<QString>("defined");
        // Zero watts has no logarithm, a negative voltage has no дБВ, and zero hertz has no
        // period; those units are undefined while the others keep values.
        QTest::newRow("0 Вт in дБм") << S("Мощность") << S("Вт") << S("0") << S("дБм") << S("мВт");
        QTest::newRow("-5 В in дБВ") << S("Напряжение") << S("В") << S("-5") << S("дБВ") << S("мВ");
        QTest::newRow("0 Гц as a period") << S("Частота") << S("Гц") << S("0") << S("мкс") << S("кГц");
    }
    void UndefinedUnits()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, from);
        QFETCH(QString, text);
        QFETCH(QString, undefined);
        QFETCH(QString, defined);
        int q = -1, u = -1, qu = -1, uu = -1, qd = -1, ud = -1;
        QVERIFY(Find(quantity, from, &q, &u));
        QVERIFY(Find(quantity, undefined, &qu, &uu));
        QVERIFY(Find(quantity, defined, &qd, &ud));
        const TKVConversion conversion = KVConvertText(q, u, text);
        QVERIFY2(conversion.Ok, qPrintable(conversion.Error));
        QVERIFY(!conversion.Values.at(uu).Defined);
        QCOMPARE(conversion.Values.at(uu).Text, S("—"));
        QVERIFY(conversion.Values.at(ud).Defined);
    }

    // Bad texts are refused by the shared number reader, the field named.
    void BadTextsAreRefused_data()
    {
        // The shared bad-number rows supply the field, text and reason columns fetched below.
        KVBadNumbers::AddColumns();
        KVBadNumbers::AddRows(QStringLiteral("value"), QStringLiteral("Значение"));
    }
    void BadTextsAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        int q = -1, u = -1;
        QVERIFY(Find(S("Сопротивление"), S("кОм"), &q, &u));
        const TKVConversion conversion = KVConvertText(q, u, text);
        QVERIFY(!conversion.Ok);
        QVERIFY(conversion.Values.isEmpty());
        // The error names the field, then a colon and the reader's reason.
        QCOMPARE(conversion.Error, field + QStringLiteral(": ") + reason);
    }

    void ValuesWithoutMeaningAreRefused_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // A typed period of zero is refused, whereas zero hertz typed as a frequency only leaves
        // the period undefined.
        QTest::newRow("period 0") << S("Частота") << S("мс") << S("0")
                                  << S("Значение: период и длина волны должны быть больше нуля.");
        QTest::newRow("negative wavelength") << S("Частота") << S("м") << S("-2")
                                             << S("Значение: период и длина волны должны быть больше нуля.");
        QTest::newRow("below absolute zero") << S("Температура") << S("К") << S("-1")
                                             << S("Значение: температура ниже абсолютного нуля (−273,15 °C).");
        // −500 °F is about −295,6 °C, below absolute zero, so the limit is checked whatever the
        // unit typed.
        QTest::newRow("below absolute zero in °F") << S("Температура") << S("°F") << S("-500")
                                                   << S("Значение: температура ниже абсолютного нуля (−273,15 °C).");
        // 4000 дБм would be 10^400 мВт, beyond the range of a double, so it is refused.
        QTest::newRow("dBm overflow") << S("Мощность") << S("дБм") << S("4000")
                                      << S("Значение: 4000 дБм вне того, что можно пересчитать.");
        // Empty text is refused through the number reader, whose reason here repeats the field
        // name.
        QTest::newRow("empty") << S("Ток") << S("мА") << QString()
                               << S("Значение: Значение не задано");
    }
    void ValuesWithoutMeaningAreRefused()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, from);
        QFETCH(QString, text);
        QFETCH(QString, error);
        int q = -1, u = -1;
        QVERIFY(Find(quantity, from, &q, &u));
        const TKVConversion conversion = KVConvertText(q, u, text);
        QVERIFY(!conversion.Ok);
        QCOMPARE(conversion.Error, error);
    }

    void NonFiniteValuesAreRefused()
    {
        for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
            // KVConvertValue takes the number itself, skipping the text reader, so non-finite
            // values are refused at this step too.
            const TKVConversion conversion = KVConvertValue(0, 0, value);
            QVERIFY(!conversion.Ok);
            QCOMPARE(conversion.Error, S("Значение: число должно быть конечным."));
        }
        QVERIFY(!KVConvertValue(-1, 0, 1).Ok);
        QVERIFY(!KVConvertValue(0, 99, 1).Ok);
    }
};

QTEST_GUILESS_MAIN(TestUnitConverter)
#include "test_unitconverter.moc"

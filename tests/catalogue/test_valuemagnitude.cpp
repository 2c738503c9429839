/*
 * Checks, under a Russian default locale, how values are written with the SI prefix that brings
 * them into 1…999, how a parameter cell shares one prefix among its numbers, how a cell is read as
 * a magnitude against a column's unit, how such magnitudes order rows, and how the largest number
 * is found in a text. Each check is data-driven: a _data slot adds named rows, and the matching
 * slot fetches those columns by name and compares one function's result with the row's
 * expectation.
 */
#include "catalogue/core/ValueMagnitude.h"

#include <QtTest>

#include <algorithm>
#include <initializer_list>

namespace {

// Lets the sort rows write lists of Cyrillic cells as brace lists; each literal is decoded from
// UTF-8, and empty braces give an empty list.
QStringList L(std::initializer_list<const char *> ATexts)
{
    QStringList list;
    for (const char *text : ATexts)
        list << QString::fromUtf8(text);
    return list;
}

} // namespace

// Values across prefixes: their magnitudes for sorting, and the display
// with the prefix that gives 1…999.
class TestValueMagnitude : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts use a decimal comma ("4,7 кОм"), as the Russian locale writes numbers;
    // the default is set once, before any slot runs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void prefixedValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        // Unit and expected text hold Cyrillic, so they are decoded from UTF-8; the row name goes
        // to newRow as it is.
        const auto row = [](const char *AName, double AValue, const char *AUnit, const char *AText) {
            QTest::newRow(AName) << AValue << QString::fromUtf8(AUnit) << QString::fromUtf8(AText);
        };
        row("100000 пФ", 100000, "пФ", "100 нФ");
        row("47000 пФ", 47000, "пФ", "47 нФ");
        row("0,1 мкФ", 0.1, "мкФ", "100 нФ");
        row("1 мкФ stays", 1, "мкФ", "1 мкФ");
        row("0,001 Ф", 0.001, "Ф", "1 мФ");
        // 4700 Ом is 4,7 × 10³, so кило gives a mantissa of 4,7, which lies in 1…999.
        row("4700 Ом", 4700, "Ом", "4,7 кОм");
        row("1000000 Ом", 1000000, "Ом", "1 МОм");
        row("999 Ом", 999, "Ом", "999 Ом");
        // Together with the 999 row, this marks the upper edge: 999 stays, while 1000 moves up to
        // 1 кОм.
        row("1000 Ом", 1000, "Ом", "1 кОм");
        row("0,5 кОм", 0.5, "кОм", "500 Ом");
        row("negative", -4700, "Ом", "-4,7 кОм");
        row("0,5 В", 0.5, "В", "500 мВ");
        row("1500 м", 1500, "м", "1,5 км");
        row("0,005 м", 0.005, "м", "5 мм");
        row("2500 мм", 2500, "мм", "2,5 м");
        // The Latin "u" is read as micro, and the result is written with the Cyrillic prefix.
        row("Latin uF", 10, "uF", "10 мкФ");
        // 0,5 пФ is below 1, yet no smaller prefix is expected, so it stays as written; likewise
        // 5e15 Гц stops at тера as 5000 ТГц.
        row("0,5 пФ below the smallest", 0.5, "пФ", "0,5 пФ");
        row("beyond тера", 5e15, "Гц", "5000 ТГц");
        // Zero, units that take no prefix, unknown units and an empty unit all keep the value and
        // unit unchanged.
        row("0 keeps its unit", 0, "кОм", "0 кОм");
        row("°C takes no prefix", 2500, "°C", "2500 °C");
        row("% takes no prefix", 0.5, "%", "0,5 %");
        row("шт takes no prefix", 1500, "шт", "1500 шт");
        row("unknown unit", 1000, "В/мкс", "1000 В/мкс");
        row("no unit", 4700, "", "4700");
    }
    void prefixedValue()
    {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QCOMPARE(KVPrefixedValueText(value, unit), text);
    }

    // A parameter's cell: one prefix for all the numbers shown, picked by
    // the largest of them; the unit written unless a caption names it.
    void prefixedParam_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<quint32>("flag");
        QTest::addColumn<QString>("implied");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QVariant>("minimum");
        QTest::addColumn<QVariant>("typical");
        QTest::addColumn<QVariant>("maximum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shownUnit");
        // A default QVariant is invalid; prefixedParam turns validity into the has-value flags, so
        // none marks an absent minimum, typical or maximum.
        const QVariant none;
        const auto row = [](const char *AName, int AMode, quint32 AFlag, const char *AImplied, const char *AUnit,
                            const QVariant &AMin, const QVariant &AType, const QVariant &AMax, const char *AText,
                            const char *AShownUnit) {
            QTest::newRow(AName) << AMode << AFlag << QString::fromUtf8(AImplied) << QString::fromUtf8(AUnit) << AMin
                                 << AType << AMax << QString::fromUtf8(AText) << QString::fromUtf8(AShownUnit);
        };
        row("range in its unit", svtDefault, 0, "В", "В", 1.8, none, 5.5, "1,8...5,5", "В");
        // The largest number, 5000 мВ, is 5 В, so both ends are shown in В: 500 мВ becomes 0,5.
        row("range moved by its largest", svtDefault, 0, "мВ", "мВ", 500.0, none, 5000.0, "0,5...5 В", "В");
        row("typical moved", svtDefault, 0, "Ом", "Ом", none, 4700.0, none, "4,7 кОм", "кОм");
        row("unit shown when none implied", svtDefault, 0, "", "В", none, 5.0, none, "5 В", "В");
        // 4465 and 4935 are 4700 minus and plus 5%, so the expected cell shows the spread as a
        // percentage beside the scaled typical value.
        row("precision keeps its percentages", svtDefault, 2, "Ом", "Ом", 4465.0, 4700.0, 4935.0,
            "4,7 +/-5% кОм", "кОм");
        row("set of values", svtDefault, 1, "пФ", "пФ", 1000.0, 2200.0, 4700.0, "1; 2,2; 4,7 нФ", "нФ");
        // The 1e6 maximum would call for a larger prefix, but with svtTypeOnly only the typical
        // 100 is shown, so it alone decides and the cell stays in пФ.
        row("only the shown value picks", svtTypeOnly, 0, "пФ", "пФ", none, 100.0, 1e6, "100", "пФ");
        row("no unit, no prefix", svtDefault, 0, "", "", none, 4700.0, none, "4700", "");
        row("takes no prefix", svtDefault, 0, "°C", "°C", -55.0, none, 125000.0, "-55...+125000", "°C");
    }
    void prefixedParam()
    {
        QFETCH(int, mode);
        QFETCH(quint32, flag);
        QFETCH(QString, implied);
        QFETCH(QString, unit);
        QFETCH(QVariant, minimum);
        QFETCH(QVariant, typical);
        QFETCH(QVariant, maximum);
        QFETCH(QString, text);
        QFETCH(QString, shownUnit);
        const TKVPrefixedParamText cell = KVPrefixedParamValueText(
            QString(), false, flag, TKVSelectValueType(mode), implied, unit, false, maximum.isValid(),
            typical.isValid(), minimum.isValid(), maximum.toDouble(), typical.toDouble(), minimum.toDouble());
        QCOMPARE(cell.Text, text);
        QCOMPARE(cell.Unit, shownUnit);
    }

    // A cell read as a magnitude of a column in пФ.
    void magnitude_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("value");
        const auto row = [](const char *AName, const char *ACell, const char *AUnit, bool ANumber,
                            const char *AQuantity, double AValue) {
            QTest::newRow(AName) << QString::fromUtf8(ACell) << QString::fromUtf8(AUnit) << ANumber
                                 << QString::fromUtf8(AQuantity) << AValue;
        };
        // With no unit written, the cell is read in the column's пФ and given in farads: 47000 пФ
        // is 47000e-12 Ф.
        row("column's unit", "47000", "", true, "", 47000e-12);
        row("own unit written", "100 нФ", "нФ", true, "", 100e-9);
        row("one value, two prefixes", "0,1 мкФ", "мкФ", true, "", 100e-9);
        row("first number of a range", "1...5 мкФ", "мкФ", true, "", 1e-6);
        row("exponent", "1,5E-6", "Ф", true, "", 1.5e-6);
        row("empty", "", "", false, "", 0.0);
        row("text", "NPN", "", false, "", 0.0);
        // Ом is not the column's quantity, so Quantity names the unit and Value stays the unscaled
        // 5; a unit with no known scale is kept the same way.
        row("another quantity", "5 Ом", "Ом", true, "Ом", 5.0);
        row("a unit without a scale", "3 В/мкс", "В/мкс", true, "В/мкс", 3.0);
    }
    void magnitude()
    {
        QFETCH(QString, cell);
        QFETCH(QString, unit);
        QFETCH(bool, number);
        QFETCH(QString, quantity);
        QFETCH(double, value);
        // Every row is read against a column in пФ; the expected Values are in farads.
        TKVMagnitudeColumn column(QStringLiteral("пФ"));
        const TKVMagnitude magnitude = column.Read(cell, unit);
        QCOMPARE(magnitude.HasNumber, number);
        // A cell with no number checks only HasNumber; its Quantity and Value are not compared.
        if (!number)
            return;
        QCOMPARE(magnitude.Quantity, quantity);
        QCOMPARE(magnitude.Value, value);
    }

    // Cells of one column sorted by their magnitudes, stably, both ways:
    // what a list does with them.
    void sortOrder_data()
    {
        QTest::addColumn<QString>("columnUnit");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("sorted");
        // A cell is "number unit"; a cell without a unit is in the column's.
        QTest::newRow("capacitance in пФ")
            << QStringLiteral("пФ")
            << L({"1 мкФ", "10", "100 нФ", "", "100", "47000", "0,1 мкФ", "Нет"}) << false
            << L({"", "Нет", "10", "100", "47000", "100 нФ", "0,1 мкФ", "1 мкФ"});
        // 0,1 кВ is 100 В, which ranks above 60, 5 and 500 мВ (0,5 В).
        QTest::newRow("voltage descending") << QStringLiteral("В") << L({"500 мВ", "60", "5", "0,1 кВ"})
                                            << true << L({"0,1 кВ", "60", "5", "500 мВ"});
        // 1 кОм, 1000 and 0,001 МОм are equal, as are 4,7 кОм and 4700, so each tie keeps its list
        // order even when descending.
        QTest::newRow("ties in list order descending")
            << QStringLiteral("Ом") << L({"1 кОм", "4,7 кОм", "1000", "4700", "0,001 МОм"}) << true
            << L({"4,7 кОм", "4700", "1 кОм", "1000", "0,001 МОм"});
    }
    void sortOrder()
    {
        QFETCH(QString, columnUnit);
        QFETCH(QStringList, cells);
        QFETCH(bool, descending);
        QFETCH(QStringList, sorted);
        TKVMagnitudeColumn column(columnUnit);
        QList<QPair<TKVMagnitude, QString>> rows;
        for (const QString &cell : cells) {
            // The unit is taken as the text after the first space; a cell without one, such as
            // "47000" or "Нет", gets an empty unit and is read in the column's unit.
            const qsizetype blank = cell.indexOf(QLatin1Char(' '));
            rows.append({column.Read(cell, blank < 0 ? QString() : cell.mid(blank + 1)), cell});
        }
        // In the пФ row, "" and "Нет" carry no number and are expected first, in list order, while
        // 100 нФ and 0,1 мкФ are equal and also keep list order.
        std::stable_sort(rows.begin(), rows.end(), [descending](const auto &ALeft, const auto &ARight) {
            const int order = KVCompareMagnitudes(ALeft.first, ARight.first);
            // Descending tests order > 0 rather than negating the ascending test, so equal
            // magnitudes compare false both ways and stable_sort leaves them in list order.
            return descending ? order > 0 : order < 0;
        });
        QStringList result;
        for (const auto &row : rows)
            result << row.second;
        QCOMPARE(result, sorted);
    }

    void largestNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("largest");
        QTest::newRow("range") << QStringLiteral("0,5...5000") << 5000.0;
        // Numbers followed by % are skipped, so 4700 is the largest despite the +5% and -10%.
        QTest::newRow("percent left out") << QStringLiteral("4700 +5% -10%") << 4700.0;
        QTest::newRow("exponent") << QStringLiteral("1,5E-6; 2E-7") << 1.5e-6;
        // The sign in +/- is not taken as a minus, so the result is 12; the last row expects 0
        // when the text holds no number.
        QTest::newRow("sign of +/-") << QStringLiteral("+/-12") << 12.0;
        QTest::newRow("none") << QStringLiteral("Да") << 0.0;
    }
    void largestNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, largest);
        QCOMPARE(KVLargestNumberInText(text), largest);
    }
};

// A test class declared in a .cpp file with Q_OBJECT needs its moc output included after the
// class; the guiless main runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestValueMagnitude)
#include "test_valuemagnitude.moc"

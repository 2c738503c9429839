/*
 * Checks the routines that read and write resistor colour bands, SMD resistor codes and capacitor
 * codes, and the preferred-number series they are measured against. Most slots come in pairs:
 * QtTest first calls the `_data` method to fill a table of rows, then runs the slot once per row,
 * which reads the row through QFETCH. The helpers at the top turn a space-separated list of colour
 * names into band values, compare doubles with a relative tolerance, and build exact powers of
 * ten. The round-trip slots sweep every E24 or E96 mantissa across many decades, encode it, decode
 * the result and require the same value back.
 */
#include "search/core/ColorCodes.h"
#include "search/core/ESeries.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Decodes the literal as UTF-8, so Cyrillic names and messages compare equal to the QStrings the
// code under test returns.
QString S(const char *AText)
{
    return QString::fromUtf8(AText);
}

bool Near(double AActual, double AExpected)
{
    // Uses a relative tolerance of 1e-9 of the expected value. For 4700 that allows an error of up
    // to 4.7e-6. For an expected value of 0 the 1e-15 floor leaves 1e-24, so zero must come out as
    // practically exact.
    return std::fabs(AActual - AExpected) <= 1e-9 * std::max(std::fabs(AExpected), 1e-15);
}

double Pow10(int AExponent)
{
    // Builds a negative power as one over a positive one, so Pow10(-2) is 1.0 / 100.0.
    return AExponent >= 0 ? std::pow(10.0, AExponent) : 1.0 / std::pow(10.0, -AExponent);
}

// "желтый фиолетовый красный золотой" as the colour list ("нет_полосы"
// for the missing band).
QVector<TKVBandColor> Bands(const char *ANames)
{
    // An underscore stands for a space inside a name, because the missing-band name holds a space.
    // Each name is matched against the name of every colour, and if several colours match, the
    // last one wins. A name that matches no colour aborts the whole test run through qFatal, not
    // just the current row.
    QVector<TKVBandColor> bands;
    for (QString name : S(ANames).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        name.replace(QLatin1Char('_'), QLatin1Char(' '));
        int found = -1;
        // Walks the colour enum from bcBlack up to, but not including, bcColorCount, so this
        // relies on the colours being numbered contiguously.
        for (int c = bcBlack; c < bcColorCount; ++c) {
            if (KVBandColorName(TKVBandColor(c)) == name)
                found = c;
        }
        if (found < 0)
            qFatal("unknown colour %s", qPrintable(name));
        bands.append(TKVBandColor(found));
    }
    return bands;
}

QString Names(const QVector<TKVBandColor> &ABands)
{
    // Turns band values back into a space-joined list of names, so an encoder's output can be
    // compared with a row's text as one string.
    QStringList names;
    for (TKVBandColor band : ABands)
        names.append(KVBandColorName(band));
    return names.join(QLatin1Char(' '));
}

} // namespace

// Lets the two enums serve as QTest column types and be read back with QFETCH.
Q_DECLARE_METATYPE(TKVESeries)
Q_DECLARE_METATYPE(TKVSmdCodeKind)

// The value codes of resistors and capacitors, read and written, and the
// preferred number series they are checked against.
class TestColorCodes : public QObject
{
    Q_OBJECT

private slots:
    void SeriesAreTheStandardOnes()
    {
        // The sizes are indexed by the enum value starting from esE3, so esE3 must be 0 and the
        // series must run in the order E3, E6, …, E192.
        const int sizes[] = {3, 6, 12, 24, 48, 96, 192};
        for (int s = esE3; s < esCount; ++s)
            QCOMPARE(KVESeriesMantissas(TKVESeries(s)).size(), sizes[s]);
        // E48…E192 are the rounded powers of ten but for 920 of E192.
        for (int s = esE48; s < esCount; ++s) {
            const QVector<int> &values = KVESeriesMantissas(TKVESeries(s));
            for (int i = 0; i < values.size(); ++i) {
                // Computes round(100 · 10^(i/n)). For example, i = 0 always gives 100. One index
                // of E192 computes 919, and the table holds 920 there.
                const int computed = int(std::lround(100.0 * std::pow(10.0, double(i) / values.size())));
                QCOMPARE(values.at(i), computed == 919 ? 920 : computed);
            }
        }
        // The formula above applies only from E48 upward, so a lower series is checked against a
        // literal list instead.
        QCOMPARE(KVESeriesMantissas(esE12), (QVector<int>{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82}));
    }

    void NearestValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<TKVESeries>("series");
        QTest::addColumn<double>("nearest");
        // Each expected value is the closer neighbour: 4800 lies between 4700 and 5100, and 5000
        // lies between 4990 and 5110. 9.6 rounds up across the decade to 10. 918 lies between 909
        // and 920 in E192, which exercises the 920 entry. The last row checks picofarad
        // magnitudes.
        QTest::newRow("4,8k E24") << 4800.0 << esE24 << 4700.0;
        QTest::newRow("9,6 E24: next decade") << 9.6 << esE24 << 10.0;
        QTest::newRow("exact E12") << 1.0 << esE12 << 1.0;
        QTest::newRow("5k E96") << 5000.0 << esE96 << 4990.0;
        QTest::newRow("0,3 E6") << 0.3 << esE6 << 0.33;
        QTest::newRow("915 E192") << 918.0 << esE192 << 920.0;
        QTest::newRow("2 pF E3") << 2e-12 << esE3 << 2.2e-12;
    }
    void NearestValue()
    {
        QFETCH(double, value);
        QFETCH(TKVESeries, series);
        QFETCH(double, nearest);
        // On failure the message prints the result to 17 significant digits, so the exact double
        // is visible.
        QVERIFY2(Near(KVNearestESeriesValue(value, series), nearest),
                 qPrintable(QString::number(KVNearestESeriesValue(value, series), 'g', 17)));
    }

    void SeriesOfAValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<TKVESeries>("series");
        // The expected series is the smallest one that holds the value: 4700 is in every series
        // but reports E3, and 4.75 is absent from E48 but present in E96. esCount serves as the
        // answer "in no series", including for zero and NaN.
        QTest::newRow("4,7k") << 4700.0 << esE3;
        QTest::newRow("3,3") << 3.3 << esE6;
        QTest::newRow("1,2M") << 1.2e6 << esE12;
        QTest::newRow("5,1k") << 5100.0 << esE24;
        QTest::newRow("1,05k") << 1050.0 << esE48;
        QTest::newRow("49,9") << 49.9 << esE96;
        QTest::newRow("1,01k") << 1010.0 << esE192;
        QTest::newRow("4,75 is E96") << 4.75 << esE96;
        QTest::newRow("4,8k none") << 4800.0 << esCount;
        QTest::newRow("zero") << 0.0 << esCount;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << esCount;
    }
    void SeriesOfAValue()
    {
        QFETCH(double, value);
        QFETCH(TKVESeries, series);
        // Comparing against esCount for "none" only works because esCount comes after every real
        // series.
        QCOMPARE(KVESeriesOf(value), series);
    }

    void ValueTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        // The expected texts pick an SI prefix that leaves a short mantissa, write it with a
        // decimal comma and drop trailing zeros. Rounding 999.96 reaches 1000, so the text moves
        // up to the kilo prefix. 0.47 is written in milli, zero gets no prefix, and values past
        // tera keep the tera prefix with a larger mantissa, such as 5000.
        QTest::newRow("4k7") << 4700.0 << S("Ом") << S("4,7 кОм");
        QTest::newRow("100n") << 1e-7 << S("Ф") << S("100 нФ");
        QTest::newRow("49,9") << 49.9 << S("Ом") << S("49,9 Ом");
        QTest::newRow("rounds up a prefix") << 999.96 << S("Ом") << S("1 кОм");
        QTest::newRow("0,47") << 0.47 << S("Ом") << S("470 мОм");
        QTest::newRow("zero") << 0.0 << S("Ом") << S("0 Ом");
        QTest::newRow("negative") << -0.0015 << S("А") << S("-1,5 мА");
        QTest::newRow("beyond tera") << 5e15 << S("Ом") << S("5000 ТОм");
    }
    void ValueTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QCOMPARE(KVEngineeringText(value, unit), text);
    }

    // Every E24 value of every decade the bands can write goes into the
    // bands of each count and comes back as the same value.
    void E24ThroughTheBands_data()
    {
        QTest::addColumn<int>("mantissa");
        for (int mantissa : KVESeriesMantissas(esE24))
            QTest::newRow(qPrintable(QString::number(mantissa))) << mantissa;
    }
    void E24ThroughTheBands()
    {
        QFETCH(int, mantissa);
        // With two significant digits (3 or 4 bands) the smallest value is 10 × 0.01 = 0.1 Ом, so
        // the sweep starts at exponent -2. With three digits the mantissa 10 becomes the digits 1,
        // 0, 0, so it starts at exponent -1. The top, 91 × 10^9, still has a band multiplier.
        for (int count = 3; count <= 6; ++count) {
            // Three significant digits start at 1 Ом (100 × 0,01).
            const int lowest = count <= 4 ? -2 : -1;
            for (int exponent = lowest; exponent <= 9; ++exponent) {
                const double ohms = mantissa * Pow10(exponent);
                // Asks for a tolerance of 1 % and a TCR of 50 ppm. Three-band codes have no
                // tolerance band and read back as 20 %, and only six bands carry a TCR, so every
                // other count reads back 0.
                const TKVColorBands bands = KVEncodeColorBands(ohms, count, 1, 50);
                QVERIFY2(bands.Ok, qPrintable(QStringLiteral("%1 Ом, %2 полос: %3").arg(ohms).arg(count).arg(bands.Error)));
                QCOMPARE(bands.Bands.size(), count);
                const TKVResistorValue read = KVDecodeColorBands(bands.Bands);
                QVERIFY2(read.Ok, qPrintable(read.Error));
                QVERIFY2(Near(read.Ohms, ohms), qPrintable(QStringLiteral("%1 → %2").arg(ohms).arg(read.Ohms)));
                QCOMPARE(read.TolerancePercent, count == 3 ? 20.0 : 1.0);
                QCOMPARE(read.TcrPpm, count == 6 ? 50 : 0);
                // Relies on the enum running from small to large series: the decoded value must
                // belong to E24 or to a smaller series.
                QCOMPARE(KVESeriesOf(read.Ohms) <= esE24, true);
            }
        }
    }

    void KnownBands_data()
    {
        QTest::addColumn<QString>("bands");
        QTest::addColumn<double>("ohms");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("tcr");
        // Worked rows: yellow, violet and red give 47 × 100 = 4700 with gold at ±5 %. A silver
        // multiplier gives 47 × 0.01 = 0.47. In five bands, 100 × silver = 1 Ом with green at ±0.5
        // %. In six bands, 100 × red = 10 кОм with red TCR 50. 100 × yellow = 1 МОм with violet at
        // 0.1 % and violet TCR 5. White, brown and white give 91 × 10^9.
        QTest::newRow("4k7 4 bands") << S("желтый фиолетовый красный золотой") << 4700.0 << 5.0 << 0;
        QTest::newRow("2k2 3 bands") << S("красный красный красный") << 2200.0 << 20.0 << 0;
        QTest::newRow("0,47 silver") << S("желтый фиолетовый серебряный серебряный") << 0.47 << 10.0 << 0;
        QTest::newRow("100 5 bands") << S("коричневый черный черный черный коричневый") << 100.0 << 1.0 << 0;
        QTest::newRow("1 Ом 5 bands") << S("коричневый черный черный серебряный зеленый") << 1.0 << 0.5 << 0;
        QTest::newRow("10k 6 bands") << S("коричневый черный черный красный коричневый красный") << 10000.0 << 1.0 << 50;
        QTest::newRow("1M 0,1 % 5 ppm") << S("коричневый черный черный желтый фиолетовый фиолетовый") << 1e6 << 0.1 << 5;
        QTest::newRow("91G white") << S("белый коричневый белый золотой") << 91e9 << 5.0 << 0;
    }
    void KnownBands()
    {
        QFETCH(QString, bands);
        QFETCH(double, ohms);
        QFETCH(double, tolerance);
        QFETCH(int, tcr);
        const QVector<TKVBandColor> colors = Bands(qPrintable(bands));
        const TKVResistorValue read = KVDecodeColorBands(colors);
        QVERIFY2(read.Ok, qPrintable(read.Error));
        QVERIFY(Near(read.Ohms, ohms));
        QCOMPARE(read.TolerancePercent, tolerance);
        QCOMPARE(read.TcrPpm, tcr);
        // Re-encodes with the decoded count, tolerance and TCR. The 100 substituted for a TCR of 0
        // is used only in rows that have no sixth band, so it never appears in the expected names.
        const TKVColorBands written = KVEncodeColorBands(ohms, int(colors.size()), tolerance, tcr == 0 ? 100 : tcr);
        QVERIFY2(written.Ok, qPrintable(written.Error));
        // Comparing the names requires the encoder to choose exactly the colours read, not just
        // colours of equal value.
        QCOMPARE(Names(written.Bands), bands);
    }

    void BadBands_data()
    {
        QTest::addColumn<QString>("bands");
        QTest::addColumn<QString>("error");
        // Each expected error names the 1-based band and its role. A black first band is refused
        // with a hint to read the resistor from the other end, and only 3 to 6 bands are accepted.
        QTest::newRow("gold digit") << S("золотой фиолетовый красный золотой")
                                    << S("Полоса 1 (цифры): цвет «золотой» не бывает у полосы цифры.");
        QTest::newRow("white tolerance") << S("желтый фиолетовый красный белый")
                                         << S("Полоса 4 (допуска): цвет «белый» не бывает у полосы допуска.");
        QTest::newRow("no band as multiplier") << S("желтый фиолетовый нет_полосы")
                                               << S("Полоса 3 (множителя): цвет «нет полосы» не бывает у полосы множителя.");
        QTest::newRow("gold tcr") << S("коричневый черный черный красный коричневый золотой")
                                  << S("Полоса 6 (ТКС): цвет «золотой» не бывает у полосы ТКС.");
        QTest::newRow("black first") << S("черный фиолетовый красный золотой")
                                     << S("Первая полоса не бывает черной: возможно, резистор читается с другого конца.");
        QTest::newRow("two bands") << S("желтый фиолетовый") << S("Резистор маркируют 3, 4, 5 или 6 полосами, а не 2.");
    }
    void BadBands()
    {
        QFETCH(QString, bands);
        QFETCH(QString, error);
        const TKVResistorValue read = KVDecodeColorBands(Bands(qPrintable(bands)));
        QVERIFY(!read.Ok);
        QCOMPARE(read.Error, error);
    }

    void ValuesTheBandsCannotWrite_data()
    {
        QTest::addColumn<double>("ohms");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QString>("error");
        // The suggested nominal depends on the digit count: two digits suggest the nearest E24
        // value and three suggest the nearest E192 value. The range limits follow from the digits:
        // 10 × 0.01 to 99 × 10^9 for four bands, and 100 × 0.01 to 999 × 10^9 for six. NaN and
        // infinity get the same message as zero and negative values.
        QTest::newRow("three digits in four bands")
            << 4750.0 << 4 << 5.0
            << S("Сопротивление 4,75 кОм не записать двумя значащими цифрами; ближайший номинал ряда E24: 4,7 кОм.");
        QTest::newRow("four digits in five bands")
            << 4753.0 << 5 << 1.0
            << S("Сопротивление 4,753 кОм не записать тремя значащими цифрами; ближайший номинал ряда E192: 4,75 кОм.");
        QTest::newRow("too small") << 0.05 << 4 << 5.0
                                   << S("Сопротивление 50 мОм вне диапазона маркировки из 4 полос: от 100 мОм до 99 ГОм.");
        QTest::newRow("too large") << 1e12 << 6 << 1.0
                                   << S("Сопротивление 1 ТОм вне диапазона маркировки из 6 полос: от 1 Ом до 999 ГОм.");
        QTest::newRow("zero") << 0.0 << 4 << 5.0 << S("Сопротивление должно быть больше нуля.");
        QTest::newRow("negative") << -10.0 << 4 << 5.0 << S("Сопротивление должно быть больше нуля.");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 4 << 5.0
                             << S("Сопротивление должно быть больше нуля.");
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << 4 << 5.0
                             << S("Сопротивление должно быть больше нуля.");
        QTest::newRow("no such tolerance") << 4700.0 << 4 << 3.0 << S("Допуск ±3 % не обозначается цветом полосы.");
        QTest::newRow("seven bands") << 4700.0 << 7 << 5.0 << S("Резистор маркируют 3, 4, 5 или 6 полосами, а не 7.");
    }
    void ValuesTheBandsCannotWrite()
    {
        QFETCH(double, ohms);
        QFETCH(int, count);
        QFETCH(double, tolerance);
        QFETCH(QString, error);
        const TKVColorBands bands = KVEncodeColorBands(ohms, count, tolerance, 100);
        QVERIFY(!bands.Ok);
        // A failed encode must leave the band list empty, not partly filled.
        QVERIFY(bands.Bands.isEmpty());
        QCOMPARE(bands.Error, error);
    }

    void SmdCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("ohms");
        QTest::addColumn<TKVSmdCodeKind>("kind");
        // A three-digit code is two digits plus a count of zeros (472 = 47 × 10², 100 = 10). A
        // four-digit code is three digits plus a count of zeros (4701 = 470 × 10). R marks the
        // decimal point in either case, and 000 or 0 reads as 0 Ом. An EIA-96 code is a 1-based
        // index into E96 plus a letter multiplier: 68X = 499 × 0.1 = 49.9, 30C = 200 × 100, 96F =
        // 976 × 10^5 and 01Z = 100 × 0.001. S reads like X, and a Cyrillic Х reads like a Latin X.
        QTest::newRow("472") << S("472") << 4700.0 << sckThreeDigit;
        QTest::newRow("100") << S("100") << 10.0 << sckThreeDigit;
        QTest::newRow("4R7") << S("4R7") << 4.7 << sckThreeDigit;
        QTest::newRow("R47") << S("R47") << 0.47 << sckThreeDigit;
        QTest::newRow("lower case r") << S("4r7") << 4.7 << sckThreeDigit;
        QTest::newRow("000 jumper") << S("000") << 0.0 << sckThreeDigit;
        QTest::newRow("0 jumper") << S("0") << 0.0 << sckThreeDigit;
        QTest::newRow("4701") << S("4701") << 4700.0 << sckFourDigit;
        QTest::newRow("1000") << S("1000") << 100.0 << sckFourDigit;
        QTest::newRow("10R0") << S("10R0") << 10.0 << sckFourDigit;
        QTest::newRow("R100") << S("R100") << 0.1 << sckFourDigit;
        QTest::newRow("blanks") << S(" 1002 ") << 10000.0 << sckFourDigit;
        QTest::newRow("01A") << S("01A") << 100.0 << sckEia96;
        QTest::newRow("68X") << S("68X") << 49.9 << sckEia96;
        QTest::newRow("68S second spelling") << S("68S") << 49.9 << sckEia96;
        QTest::newRow("30C") << S("30C") << 20000.0 << sckEia96;
        QTest::newRow("96F") << S("96F") << 97.6e6 << sckEia96;
        QTest::newRow("01Z") << S("01Z") << 0.1 << sckEia96;
        QTest::newRow("Cyrillic letter") << S("68Х") << 49.9 << sckEia96;
    }
    void SmdCodes()
    {
        QFETCH(QString, code);
        QFETCH(double, ohms);
        QFETCH(TKVSmdCodeKind, kind);
        const TKVCodeValue read = KVDecodeSmdResistorCode(code);
        QVERIFY2(read.Ok, qPrintable(read.Error));
        QVERIFY(Near(read.Value, ohms));
        // The reported kind is the format that matched, so 100 counts as three-digit even though
        // it has three plain digits like 1000 has four.
        QCOMPARE(read.Kind, kind);
    }

    void SmdCodesWritten_data()
    {
        QTest::addColumn<double>("ohms");
        QTest::addColumn<QString>("three");
        QTest::addColumn<QString>("four");
        QTest::addColumn<QString>("eia");
        // An empty string means that kind cannot write the value. 4700 is not in E96, so it has no
        // EIA code. 49.9 needs three digits, so it has no three-digit code. Zero has digit codes
        // but no EIA code. Rows that can be written pad to the kind's width: 4.7 becomes 4R70, and
        // 10 becomes 01X (100 × 0.1).
        QTest::newRow("4k7") << 4700.0 << S("472") << S("4701") << QString();
        QTest::newRow("49,9") << 49.9 << QString() << S("49R9") << S("68X");
        QTest::newRow("100") << 100.0 << S("101") << S("1000") << S("01A");
        QTest::newRow("10") << 10.0 << S("100") << S("10R0") << S("01X");
        QTest::newRow("4,7") << 4.7 << S("4R7") << S("4R70") << QString();
        QTest::newRow("0,47") << 0.47 << S("R47") << S("R470") << QString();
        QTest::newRow("0,1") << 0.1 << S("R10") << S("R100") << S("01Z");
        QTest::newRow("zero") << 0.0 << S("000") << S("0000") << QString();
        QTest::newRow("4,753k") << 4753.0 << QString() << QString() << QString();
        QTest::newRow("negative") << -1.0 << QString() << QString() << QString();
    }
    void SmdCodesWritten()
    {
        QFETCH(double, ohms);
        QFETCH(QString, three);
        QFETCH(QString, four);
        QFETCH(QString, eia);
        QCOMPARE(KVEncodeSmdResistorCode(ohms, sckThreeDigit), three);
        QCOMPARE(KVEncodeSmdResistorCode(ohms, sckFourDigit), four);
        QCOMPARE(KVEncodeSmdResistorCode(ohms, sckEia96), eia);
    }

    // Every E24 value through the three-digit code and every E96 value
    // through the four-digit code and EIA-96, each decade, both ways.
    void SmdCodesRoundTrip()
    {
        // The three-digit sweep runs from 10 × 0.01 = 0.1 (R10) up to 91 × 10^8, and every code
        // written must be exactly three characters.
        for (int mantissa : KVESeriesMantissas(esE24)) {
            for (int exponent = -2; exponent <= 8; ++exponent) {
                const double ohms = mantissa * Pow10(exponent);
                const QString code = KVEncodeSmdResistorCode(ohms, sckThreeDigit);
                QVERIFY2(!code.isEmpty(), qPrintable(QString::number(ohms)));
                QCOMPARE(code.size(), 3);
                const TKVCodeValue read = KVDecodeSmdResistorCode(code);
                QVERIFY2(read.Ok && Near(read.Value, ohms), qPrintable(code));
            }
        }
        // The index is 1-based and must appear as the code's zero-padded two-digit prefix.
        // Exponents -3 to 5 run from 100 × 0.001 (letter Z) up to 976 × 10^5 (letter F).
        for (int index = 1; index <= 96; ++index) {
            const int mantissa = KVESeriesMantissas(esE96).at(index - 1);
            for (int exponent = -3; exponent <= 5; ++exponent) {
                const double ohms = mantissa * Pow10(exponent);
                const QString eia = KVEncodeSmdResistorCode(ohms, sckEia96);
                QCOMPARE(eia.left(2), QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')));
                const TKVCodeValue readEia = KVDecodeSmdResistorCode(eia);
                QVERIFY2(readEia.Ok && readEia.Kind == sckEia96 && Near(readEia.Value, ohms), qPrintable(eia));
                // Four-digit codes are checked only from exponent -2 upward, that is, from 100 ×
                // 0.01 = 1 Ом.
                if (exponent >= -2) {
                    const QString four = KVEncodeSmdResistorCode(ohms, sckFourDigit);
                    QCOMPARE(four.size(), 4);
                    const TKVCodeValue readFour = KVDecodeSmdResistorCode(four);
                    QVERIFY2(readFour.Ok && Near(readFour.Value, ohms), qPrintable(four));
                }
            }
        }
    }

    void BadSmdCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        // Builds the generic "not recognised" message with the code inserted. Empty and blank-only
        // input instead get the prompt asking for a code, while a wrong EIA index or letter gets
        // its own message.
        const auto format = [](const char *ACode) {
            return S("Код «%1» не распознан: ожидаются три или четыре цифры (472, 4701), цифры с буквой R на месте "
                     "запятой (4R7, R100) или код EIA-96 из двух цифр и буквы (01A).")
                .arg(S(ACode));
        };
        QTest::newRow("empty") << QString() << S("Введите код SMD-резистора, например 472, 4701 или 01A.");
        QTest::newRow("blanks") << S("   ") << S("Введите код SMD-резистора, например 472, 4701 или 01A.");
        QTest::newRow("text") << S("abc") << format("abc");
        QTest::newRow("five digits") << S("12345") << format("12345");
        QTest::newRow("two digits") << S("47") << format("47");
        QTest::newRow("two R") << S("4R7R") << format("4R7R");
        QTest::newRow("inf") << S("inf") << format("inf");
        QTest::newRow("nan") << S("nan") << format("nan");
        QTest::newRow("EIA 00") << S("00A") << S("Код EIA-96 «00A»: номер должен быть от 01 до 96.");
        QTest::newRow("EIA 97") << S("97B") << S("Код EIA-96 «97B»: номер должен быть от 01 до 96.");
        QTest::newRow("EIA letter") << S("01W")
                                    << S("Код EIA-96 «01W»: буква «W» не обозначает множитель "
                                         "(Z, Y, X, S, A, B, H, C, D, E, F).");
    }
    void BadSmdCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, error);
        const TKVCodeValue read = KVDecodeSmdResistorCode(code);
        QVERIFY(!read.Ok);
        QCOMPARE(read.Error, error);
    }

    void CapacitorCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("farads");
        QTest::addColumn<QString>("tolerance");
        // Values are in picofarads: two digits times 10 to the power of the third (104 = 10 × 10^4
        // pF = 100 nF). A third digit of 9 means × 0.1 and 8 means × 0.01 (109 = 1 pF, 228 = 0.22
        // pF). Two digits alone are plain picofarads. An optional last letter gives the tolerance,
        // with Cyrillic К read as K, and the tolerance is empty when there is no letter.
        QTest::newRow("104") << S("104") << 100e-9 << QString();
        QTest::newRow("105") << S("105") << 1e-6 << QString();
        QTest::newRow("222J") << S("222J") << 2.2e-9 << S("±5 %");
        QTest::newRow("Cyrillic К") << S("473К") << 47e-9 << S("±10 %");
        QTest::newRow("4R7") << S("4R7") << 4.7e-12 << QString();
        QTest::newRow("109") << S("109") << 1e-12 << QString();
        QTest::newRow("228") << S("228") << 0.22e-12 << QString();
        QTest::newRow("47") << S("47") << 47e-12 << QString();
        QTest::newRow("100") << S("100") << 10e-12 << QString();
        QTest::newRow("1R5C") << S("1R5C") << 1.5e-12 << S("±0,25 пФ");
        QTest::newRow("226M") << S("226M") << 22e-6 << S("±20 %");
        QTest::newRow("Z") << S("103Z") << 10e-9 << S("+80/−20 %");
    }
    void CapacitorCodes()
    {
        QFETCH(QString, code);
        QFETCH(double, farads);
        QFETCH(QString, tolerance);
        const TKVCodeValue read = KVDecodeCapacitorCode(code);
        QVERIFY2(read.Ok, qPrintable(read.Error));
        QVERIFY2(Near(read.Value, farads), qPrintable(QString::number(read.Value, 'g', 17)));
        QCOMPARE(read.Tolerance, tolerance);
    }

    void CapacitorCodesWritten_data()
    {
        QTest::addColumn<double>("farads");
        QTest::addColumn<QString>("code");
        // 10 pF and 22 pF are written as three digits (100, 220), not as two. 4.75 nF needs three
        // significant digits, so it has no code. 10 mF is above 99 × 10^6 pF, the most a
        // multiplier of 6 can reach, since 7 is refused. Zero and NaN get no code.
        QTest::newRow("100 nF") << 100e-9 << S("104");
        QTest::newRow("1 uF") << 1e-6 << S("105");
        QTest::newRow("4,7 pF") << 4.7e-12 << S("4R7");
        QTest::newRow("10 pF") << 10e-12 << S("100");
        QTest::newRow("22 pF") << 22e-12 << S("220");
        QTest::newRow("4,75 nF") << 4.75e-9 << QString();
        QTest::newRow("10 mF") << 10e-3 << QString();
        QTest::newRow("zero") << 0.0 << QString();
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QString();
    }
    void CapacitorCodesWritten()
    {
        QFETCH(double, farads);
        QFETCH(QString, code);
        QCOMPARE(KVEncodeCapacitorCode(farads), code);
    }

    // Every E24 value from 1 pF to 91 uF through the code and back.
    void CapacitorCodesRoundTrip()
    {
        // Exponents -13 to -6 run from 10 × 10^-13 = 1 pF to 91 × 10^-6 = 91 µF, and every code
        // written must be exactly three characters.
        for (int mantissa : KVESeriesMantissas(esE24)) {
            for (int exponent = -13; exponent <= -6; ++exponent) {
                const double farads = mantissa * Pow10(exponent);
                const QString code = KVEncodeCapacitorCode(farads);
                QCOMPARE(code.size(), 3);
                const TKVCodeValue read = KVDecodeCapacitorCode(code);
                QVERIFY2(read.Ok && Near(read.Value, farads), qPrintable(code));
            }
        }
    }

    void BadCapacitorCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        // Builds the generic "not recognised" message with the code inserted. A multiplier of 7
        // and a wrong tolerance letter get their own messages instead.
        const auto format = [](const char *ACode) {
            return S("Код «%1» не распознан: ожидаются две цифры и множитель (104 — 100 нФ), цифры с буквой R "
                     "на месте запятой (4R7) или число пикофарад (47), с буквой допуска или без нее.")
                .arg(S(ACode));
        };
        QTest::newRow("empty") << QString() << S("Введите код конденсатора, например 104, 4R7 или 222J.");
        QTest::newRow("multiplier 7") << S("107") << S("Код «107»: множитель 7 в кодах конденсаторов не применяется.");
        QTest::newRow("bad letter") << S("104Q") << S("Код «104Q»: буква «Q» не обозначает допуск (B, C, D, F, G, J, K, M, Z).");
        QTest::newRow("four digits") << S("1041") << format("1041");
        QTest::newRow("text") << S("abc") << format("abc");
        QTest::newRow("inf") << S("inf") << format("inf");
        QTest::newRow("nan") << S("nan") << format("nan");
        QTest::newRow("letter alone") << S("K") << format("K");
    }
    void BadCapacitorCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, error);
        const TKVCodeValue read = KVDecodeCapacitorCode(code);
        QVERIFY(!read.Ok);
        QCOMPARE(read.Error, error);
    }
};

// Runs without creating widgets; the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_GUILESS_MAIN(TestColorCodes)
#include "test_colorcodes.moc"

/*
 * Checks how parameter values become display text: KVGeneralNumberText for one number, and
 * KVParamValueText for a parameter's minimum, typical, maximum, logical and text values under each
 * select type and flag bit. Each paramValue row is a TParamCase built by chained setters. It goes
 * through both KVParamValueText overloads, which must give the same text. The sort number from
 * KVParamFirstNumber must then equal the first number KVCellFirstNumber reads back from the
 * expected text. regionalSeparator switches the default locale to C and checks that the display
 * still writes a decimal comma.
 */
#include "catalogue/core/ParamValueText.h"
#include "books/core/BookTypes.h"
#include "model/ElementTypeRecords.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// One parameter as the display receives it; the setters mark a value
// present, so that a row names only what the parameter holds.
struct TParamCase
{
    QString StrVal;
    bool BoolVal = false;
    quint32 Flag = 0;
    // Kept as an int rather than the enum so that rows can carry modes outside the enum, such as
    // 16 and -1; paramValue casts it only at the call.
    int SelectValueType = svtDefault;
    bool ShowUnit = false;
    QString Unit;
    // A Usage flag tells whether its value counts as present; an absent value stays 0 and must not
    // show, as the "min only absent" row checks.
    bool UsageBoolVal = false;
    bool UsageMaxVal = false;
    bool UsageTypeVal = false;
    bool UsageMinVal = false;
    double MaxVal = 0;
    double TypeVal = 0;
    double MinVal = 0;

    // Every setter returns the case itself, so a row reads as one chain such as
    // P(svtMinOnly).min(10).flag(pdfValueTypeMark).
    TParamCase &mode(int AMode) { SelectValueType = AMode; return *this; }
    TParamCase &flag(quint32 AFlag) { Flag = AFlag; return *this; }
    TParamCase &min(double AValue) { UsageMinVal = true; MinVal = AValue; return *this; }
    TParamCase &typ(double AValue) { UsageTypeVal = true; TypeVal = AValue; return *this; }
    TParamCase &max(double AValue) { UsageMaxVal = true; MaxVal = AValue; return *this; }
    TParamCase &logical(bool AValue) { UsageBoolVal = true; BoolVal = AValue; return *this; }
    TParamCase &text(const QString &AText) { StrVal = AText; return *this; }
    // Unlike hiddenUnit, this also asks for the unit to be shown.
    TParamCase &unit(const QString &AUnit) { ShowUnit = true; Unit = AUnit; return *this; }
    // The parameter has a unit, but the caller does not want it shown.
    TParamCase &hiddenUnit(const QString &AUnit) { ShowUnit = false; Unit = AUnit; return *this; }
};

// Starts a row in the given mode with every value absent and no unit.
TParamCase P(int AMode = svtDefault)
{
    return TParamCase().mode(AMode);
}

const QString V = QStringLiteral("V");

} // namespace

// Lets TParamCase serve as a QTest column type; the struct's member defaults supply the default
// construction this needs.
Q_DECLARE_METATYPE(TParamCase)

class TestParamValueText : public QObject
{
    Q_OBJECT

private slots:
    void generalNumber_data();
    void generalNumber();
    void regionalSeparator();
    void paramValue_data();
    void paramValue();
};

void TestParamValueText::generalNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    // Turns the UTF-8 expected literal into a QString, so rows that hold non-ASCII text compare
    // correctly.
    const auto row = [](const char *AName, double AValue, const char *AText) {
        QTest::newRow(AName) << AValue << QString::fromUtf8(AText);
    };
    row("zero", 0.0, "0");
    // Negative zero prints without a minus sign.
    row("negative zero", -0.0, "0");
    row("one", 1.0, "1");
    row("minus one", -1.0, "-1");
    row("whole hundred", 100.0, "100");
    row("fraction", 1.5, "1,5");
    row("negative fraction", -2.25, "-2,25");
    row("tenth", 0.1, "0,1");
    // In doubles the sum is 0.30000000000000004; at 15 significant digits that rounds to 0,3.
    row("0.1 + 0.2 reads 0.3", 0.1 + 0.2, "0,3");
    // At most 15 significant digits are kept, so one third shows fifteen threes after the comma.
    row("one third", 1.0 / 3.0, "0,333333333333333");
    row("two thirds rounds up", 2.0 / 3.0, "0,666666666666667");
    row("3.3", 3.3, "3,3");
    row("fraction with a long whole part", 1234567.891, "1234567,891");
    // 1234567890123456 is 16 significant digits; cut to 15, the trailing ,56 rounds to ,6.
    row("16 digits cut to 15", 12345678901234.56, "12345678901234,6");
    row("small fixed", 0.000123, "0,000123");
    // Fixed form holds down to 0.00001; anything smaller switches to exponent form.
    row("0.00001 is still fixed", 0.00001, "0,00001");
    // The exponent has no plus sign and no leading zeros, and the mantissa uses the same comma.
    row("below 0.00001", 0.0000099, "9,9E-6");
    row("1e-6", 1e-6, "1E-6");
    row("negative 1e-7", -1e-7, "-1E-7");
    // Up to 15 whole digits the fixed form stays.
    row("15 whole digits", 123456789012345.0, "123456789012345");
    row("15 nines", 999999999999999.0, "999999999999999");
    // Rounding to 15 digits carries 999999999999999.9 up to 1000000000000000, which has 16 whole
    // digits, so exponent form is used.
    row("rounds up to 16 whole digits", 999999999999999.9, "1E15");
    row("1e15 has 16 whole digits", 1e15, "1E15");
    row("1e16", 1e16, "1E16");
    // The mantissa is rounded to 15 significant digits: 1,23456789012345678 becomes
    // 1,23456789012346.
    row("18 whole digits", 123456789012345678.0, "1,23456789012346E17");
    row("1.5e20", 1.5e20, "1,5E20");
    row("negative large", -2.5e30, "-2,5E30");
    row("largest double", std::numeric_limits<double>::max(), "1,79769313486232E308");
    row("smallest subnormal", std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324");
    // NaN and the infinities print as upper-case words.
    row("not a number", std::numeric_limits<double>::quiet_NaN(), "NAN");
    row("infinity", inf, "INF");
    row("minus infinity", -inf, "-INF");
}

void TestParamValueText::generalNumber()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(KVGeneralNumberText(value), expected);
    // Passing a comma explicitly must match the default separator on every row.
    QCOMPARE(KVGeneralNumberText(value, QLatin1Char(',')), expected);
}

void TestParamValueText::regionalSeparator()
{
    // The separator argument replaces the regional one everywhere it occurs.
    QCOMPARE(KVGeneralNumberText(-2.25, QLatin1Char('.')), QStringLiteral("-2.25"));
    // The chosen separator also replaces the comma inside an exponent mantissa.
    QCOMPARE(KVGeneralNumberText(1.5e20, QLatin1Char('.')), QStringLiteral("1.5E20"));
    QCOMPARE(KVGeneralNumberText(0.00001, QLatin1Char('.')), QStringLiteral("0.00001"));
    // The display writes the decimal comma of the program's own settings,
    // whatever the process's default locale is.
    QLocale::setDefault(QLocale::c());
    // Arguments in order: text, logical value, flags, select type, show unit, unit, then the
    // logical, maximum, typical and minimum presence flags, then maximum, typical and minimum;
    // here only typical 3.3 is present.
    QCOMPARE(KVParamValueText(QString(), false, 0, svtTypeOnly, false, QString(), false, false, true, false, 0, 3.3, 0),
             QStringLiteral("3,3"));
}

void TestParamValueText::paramValue_data()
{
    QTest::addColumn<TParamCase>("param");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *AName, const TParamCase &AParam, const char *AText) {
        QTest::newRow(AName) << AParam << QString::fromUtf8(AText);
    };

    // The default mode: a range, else one value, else the logical value,
    // else the text; the sign rule over all three numbers.
    row("default 1...5", P().min(1).max(5), "1...5");
    // In these rows positive numbers get a plus when exactly one present number is negative: -5
    // and 5 give "-5...+5".
    row("default range across zero", P().min(-5).max(5), "-5...+5");
    row("default negative range", P().min(-5).max(-1), "-5...-1");
    row("default typical not shown in a range", P().min(-5).typ(1).max(5), "-5...+5");
    // Two negatives among the three numbers drop the plus, even though the typical value itself is
    // not shown.
    row("default two negatives: no plus", P().min(-5).typ(-1).max(5), "-5...5");
    row("default typical with unit", P().typ(3.3).unit(V), "3,3 V");
    // pdfAbsolute (bit 16) puts "+/-" before the value, and the unit still follows.
    row("default typical with bit 16", P().typ(3.3).unit(V).flag(pdfAbsolute), "+/-3,3 V");
    // pdfValueTypeMark (bit 32) together with bit 16 cancels the prefix; in the default mode bit
    // 32 alone adds no mark.
    row("default bits 16 and 32: no prefix", P().typ(3.3).flag(pdfAbsolute | pdfValueTypeMark), "3,3");
    row("default bit 32 alone: no mark", P().typ(3.3).flag(pdfValueTypeMark), "3,3");
    row("default typical before maximum", P().typ(2).max(3), "2");
    row("default maximum alone", P().max(7).unit(V), "7 V");
    row("default minimum alone", P().min(-7), "-7");
    row("default sign rule on the typical shown", P().min(-5).typ(3), "+3");
    row("default number before logical and text", P().typ(1).logical(true).text(QStringLiteral("x")), "1");
    // A logical value shows as the Russian words for yes and no, never with a unit.
    row("default logical yes, no unit", P().logical(true).unit(V), "Да");
    row("default logical no", P().logical(false), "Нет");
    row("default logical before text", P().logical(false).text(QStringLiteral("текст")), "Нет");
    row("default text, no unit, no +/-", P().text(QStringLiteral("SOT-23")).unit(V).flag(pdfAbsolute), "SOT-23");
    row("default unit not asked for", P().typ(5).hiddenUnit(V), "5");
    row("default nothing", P().unit(V), "");
    // A select type outside the known modes is read as the default mode.
    row("select type 16 reads as default", P(16).min(-5).max(5), "-5...+5");
    row("select type -1 reads as default", P(-1).typ(3.3).unit(V), "3,3 V");

    // One picked value.
    row("min only", P(svtMinOnly).min(10).typ(20).max(30).unit(V), "10 V");
    // Bit 32 marks a picked minimum with ">"; the typical takes "~" and the maximum "<".
    row("min only with bit 32", P(svtMinOnly).min(10).flag(pdfValueTypeMark), ">10");
    row("min only with bits 16 and 32", P(svtMinOnly).min(10).flag(pdfAbsolute | pdfValueTypeMark), "10");
    // With bit 16 alone the shown number is the magnitude: -10 becomes "+/-10".
    row("min only with bit 16: magnitude", P(svtMinOnly).min(-10).flag(pdfAbsolute), "+/-10");
    row("min only absent: empty, no unit", P(svtMinOnly).typ(20).max(30).unit(V), "");
    row("type only with bit 32", P(svtTypeOnly).min(1).typ(3.3).unit(V).flag(pdfValueTypeMark), "~3,3 V");
    row("type only absent", P(svtTypeOnly).min(1).unit(V), "");
    row("max only with bit 32", P(svtMaxOnly).max(5).flag(pdfValueTypeMark), "<5");
    row("max only with bit 16", P(svtMaxOnly).max(-0.5).flag(pdfAbsolute), "+/-0,5");

    // Text and logical modes never show a unit.
    row("text only", P(svtTextOnly).typ(1).text(QStringLiteral("красный")).unit(V), "красный");
    row("text only, empty text", P(svtTextOnly).typ(1).unit(V), "");
    row("bool only yes", P(svtBoolOnly).logical(true).typ(1).unit(V), "Да");
    row("bool only no", P(svtBoolOnly).logical(false), "Нет");
    row("bool only absent", P(svtBoolOnly).typ(1).text(QStringLiteral("x")), "");

    // Averages.
    row("average of min and max", P(svtAverageFromMaxAndMin).min(1).typ(10).max(4).unit(V), "2,5 V");
    row("average of min and max, max absent", P(svtAverageFromMaxAndMin).min(1).typ(2).unit(V), "");
    // (1 + 2 + 6) / 3 = 3.
    row("average of all three", P(svtAverageFromAnyNumeric).min(1).typ(2).max(6).unit(V), "3 V");
    row("average of min and typical", P(svtAverageFromAnyNumeric).min(1).typ(2), "1,5");
    row("average of the typical alone", P(svtAverageFromAnyNumeric).typ(7), "7");
    row("average of nothing", P(svtAverageFromAnyNumeric).logical(true).unit(V), "");

    // Ranges.
    row("range min max", P(svtRangeFromMaxAndMin).min(1).max(5).unit(V), "1...5 V");
    // This mode weighs the sign rule over minimum and maximum only, so the negative typical does
    // not cancel the plus.
    row("range min max ignores the typical's sign", P(svtRangeFromMaxAndMin).min(-5).typ(-1).max(5), "-5...+5");
    row("range min max, max absent", P(svtRangeFromMaxAndMin).min(1).typ(2).unit(V), "");
    // With all three values present the range runs from the minimum to the maximum.
    row("range any, all three: min...max", P(svtRangeFromAnyNumeric).min(1).typ(2).max(3).unit(V), "1...3 V");
    row("range any, typical and max", P(svtRangeFromAnyNumeric).typ(2).max(3), "2...3");
    row("range any, min and typical", P(svtRangeFromAnyNumeric).min(-5).typ(2), "-5...+2");
    row("range any, sign rule over all three", P(svtRangeFromAnyNumeric).min(-5).typ(-1).max(5), "-5...5");
    row("range any, one value: empty", P(svtRangeFromAnyNumeric).typ(2).unit(V), "");

    // The first present value in the mode's order.
    row("first, min priority", P(svtFirstNumericMinPriority).min(1).typ(2).max(3).unit(V), "1 V");
    row("first, min priority, marked", P(svtFirstNumericMinPriority).min(1).typ(2).flag(pdfValueTypeMark), ">1");
    row("first, min priority, min absent", P(svtFirstNumericMinPriority).typ(2).max(3).flag(pdfValueTypeMark),
        "~2");
    row("first, type priority", P(svtFirstNumericTypePriority).min(1).typ(2).max(3), "2");
    row("first, type priority, typical absent", P(svtFirstNumericTypePriority).min(1).max(3).flag(pdfValueTypeMark),
        ">1");
    row("first, max priority, marked", P(svtFirstNumericMaxPriority).min(1).typ(2).max(3).flag(pdfValueTypeMark),
        "<3");
    row("first, max priority, max absent", P(svtFirstNumericMaxPriority).min(1).typ(2), "2");
    // In the first-value modes "+/-" is put before the stored value unchanged, so -2 reads
    // "+/--2".
    row("first, +/- before the stored value", P(svtFirstNumericMinPriority).min(-2).flag(pdfAbsolute), "+/--2");
    row("first, bits 16 and 32", P(svtFirstNumericMinPriority).min(2).flag(pdfAbsolute | pdfValueTypeMark), "2");
    row("first, nothing", P(svtFirstNumericMaxPriority).text(QStringLiteral("x")).unit(V), "");

    // Sets of values, by select type or by bit 1.
    row("set 1; 2; 3", P(svtSetNumericValues).min(1).typ(2).max(3).unit(V), "1; 2; 3 V");
    row("set of min and max", P(svtSetNumericValues).min(1).max(3), "1; 3");
    row("set by bit 1", P(svtMinOnly).min(1).typ(2).max(3).flag(pdfSetOfValues), "1; 2; 3");
    // pdfSetOfValues (bit 1) takes priority over pdfPrecision (bit 2) and over the select type.
    row("set by bit 1 over bit 2", P().min(95).typ(100).max(105).flag(pdfSetOfValues | pdfPrecision), "95; 100; 105");
    row("set with bit 16: magnitudes", P(svtSetNumericValues).min(-1).max(2).flag(pdfAbsolute), "+/-1; +/-2");
    row("set of one value", P(svtSetNumericValues).max(3), "3");
    row("set of nothing", P(svtSetNumericValues).unit(V), "");

    // Precision: the typical value and its deviations in per cent.
    const int prec = svtValueShowingPrecision;
    // Deviations are taken relative to the typical value: max 105 gives +5% and min 95 gives -5%;
    // when the two are equal they merge into "+/-5%".
    row("precision 100 +/-5%", P(prec).typ(100).min(95).max(105), "100 +/-5%");
    row("precision 100 +5% -10%", P(prec).typ(100).min(90).max(105), "100 +5% -10%");
    // With typical -10, max -8 and min -12 both deviations are 2/10 = 20%, so "+/-20%"; with max
    // -9 the upper one is 10%.
    row("precision negative equal", P(prec).typ(-10).min(-12).max(-8), "-10 +/-20%");
    row("precision negative unequal", P(prec).typ(-10).min(-12).max(-9), "-10 +10% -20%");
    row("precision max equal to typical", P(prec).typ(100).max(100), "100");
    row("precision by bit 2", P(svtTextOnly).typ(100).min(95).max(105).flag(pdfPrecision), "100 +/-5%");
    row("precision with unit after deviations", P(prec).typ(100).min(95).max(105).unit(V), "100 +/-5% V");
    row("precision upper only", P(prec).typ(100).max(125), "100 +25%");
    row("precision lower only", P(prec).typ(100).min(80), "100 -20%");
    // A minimum of 0, or one above the typical value, adds no lower deviation.
    row("precision min of 0 is no deviation", P(prec).typ(100).min(0).max(110), "100 +10%");
    row("precision min beyond typical is no deviation", P(prec).typ(100).min(120), "100");
    // A negative minimum counts by its magnitude: 90 against 100 gives -10%.
    row("precision magnitude of a negative min", P(prec).typ(100).min(-90), "100 -10%");
    // Percentages are rounded to 4 decimals: (3 - 2) / 3 is 33,3333%.
    row("precision rounded to 4 decimals", P(prec).typ(3).min(2), "3 -33,3333%");
    // 12,34565% and 12,34575% round half to even, to 12,3456% and 12,3458%.
    row("precision half to even, down", P(prec).typ(100).min(87.65435), "100 -12,3456%");
    row("precision half to even, up", P(prec).typ(100).min(87.65425), "100 -12,3458%");
    row("precision equal after rounding", P(prec).typ(100).min(87.65435).max(112.34565), "100 +/-12,3456%");
    // A typical value of 0 shows alone, with no percentages beside it.
    row("precision typical 0 alone", P(prec).typ(0).min(-1).max(5).unit(V), "0 V");
    row("precision without typical: empty", P(prec).min(95).max(105).unit(V), "");

    // Logical value read from the typical value.
    row("bool from type 0", P(svtBoolFromType).typ(0).unit(V), "Нет");
    row("bool from type 0.5", P(svtBoolFromType).typ(0.5), "Да");
    row("bool from type -1", P(svtBoolFromType).typ(-1), "Да");
    row("bool from type absent", P(svtBoolFromType).min(1).logical(true), "");

    // A parameter holding only a text shows it in the default and text modes
    // and nothing in every numeric one.
    const TParamCase textOnly = P().text(QStringLiteral("только текст")).unit(V);
    row("text parameter, default", textOnly, "только текст");
    row("text parameter, text only", TParamCase(textOnly).mode(svtTextOnly), "только текст");
    // Every mode from svtMinOnly up to the count, except text and logical, must show nothing for a
    // text-only parameter; the mode number in the row name keeps the names distinct.
    for (int mode = svtMinOnly; mode < KVSelectValueTypeCount; ++mode) {
        if (mode == svtTextOnly || mode == svtBoolOnly)
            continue;
        QTest::addRow("text parameter, numeric mode %d", mode) << TParamCase(textOnly).mode(mode) << QString();
    }
}

void TestParamValueText::paramValue()
{
    QFETCH(TParamCase, param);
    QFETCH(QString, expected);

    // Casting lets out-of-range modes such as 16 and -1 reach both overloads.
    const auto selectValueType = static_cast<TKVSelectValueType>(param.SelectValueType);
    QCOMPARE(KVParamValueText(param.StrVal, param.BoolVal, param.Flag, selectValueType, param.ShowUnit, param.Unit,
                              param.UsageBoolVal, param.UsageMaxVal, param.UsageTypeVal, param.UsageMinVal,
                              param.MaxVal, param.TypeVal, param.MinVal),
             expected);

    // The record overload passes the parameter's own unit symbol.
    TKVElementTypeParam record;
    record.StrVal = param.StrVal;
    record.BoolVal = param.BoolVal;
    record.Flag = param.Flag;
    // The record stores the unit in UnitPrefix, and the record overload takes it from there.
    record.UnitPrefix = param.Unit;
    record.UsageBoolVal = param.UsageBoolVal;
    record.UsageMaxVal = param.UsageMaxVal;
    record.UsageTypeVal = param.UsageTypeVal;
    record.UsageMinVal = param.UsageMinVal;
    record.MaxVal = param.MaxVal;
    record.TypeVal = param.TypeVal;
    record.MinVal = param.MinVal;
    QCOMPARE(KVParamValueText(record, selectValueType, param.ShowUnit), expected);

    // The number a list sorts the cell by, found without the text, is the
    // text's first number (none is NaN there, minus infinity here).
    const double first = KVParamFirstNumber(record, selectValueType);
    // KVCellFirstNumber gives minus infinity when the text holds no number; the parameter's sort
    // number must then be NaN.
    const double shown = KVCellFirstNumber(expected);
    if (std::isinf(shown) && shown < 0)
        QVERIFY2(std::isnan(first), qPrintable(QString::number(first)));
    else
        QCOMPARE(KVGeneralNumberText(first), KVGeneralNumberText(shown));
}

// Runs the test under QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestParamValueText)
#include "test_paramvaluetext.moc"

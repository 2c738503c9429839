#include "catalogue/core/ParamValueText.h"

#include "books/core/BookTypes.h"
#include "model/ElementTypeRecords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

// Significant digits of the general format.
constexpr int KVGeneralDigits = 15;

// The decimal digits of |AValue| rounded to KVGeneralDigits significant
// digits, trailing zeros removed, and the decimal exponent of the first
// digit. AValue is finite and not 0. std::to_chars rounds correctly and does
// not depend on the C library's locale, which the application object sets
// from the environment.
struct TKVDecimalDigits
{
    char Digits[KVGeneralDigits];
    int Count = 0;
    int Exponent = 0;
};

TKVDecimalDigits KVDecimalDigits(double AValue)
{
    char buffer[40];
    const std::to_chars_result res = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(AValue),
                                                   std::chars_format::scientific, KVGeneralDigits - 1);
    // "d.dddddddddddddde[+-]xx"
    TKVDecimalDigits result;
    const char *p = buffer;
    for (; p != res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            result.Digits[result.Count++] = *p;
    while (result.Count > 1 && result.Digits[result.Count - 1] == '0')
        --result.Count;
    if (p != res.ptr) {
        ++p;
        if (*p == '+')
            ++p;
        std::from_chars(p, res.ptr, result.Exponent);
    }
    return result;
}

// The separator of the program's regional settings, read once: the display
// runs for every cell of lists of many thousand rows.
QChar KVRegionalDecimalSeparator()
{
    static const QChar separator = KVBookLocale().decimalPoint().at(0);
    return separator;
}

// AValue rounded to ADecimals decimal places, a half going to the even
// neighbour. The scaled value is first cut to the general format's 15
// significant digits, so that a value that reads as an exact half (12.34565,
// whose nearest double lies a little below) is treated as one.
double KVRoundHalfEven(double AValue, int ADecimals)
{
    if (!std::isfinite(AValue))
        return AValue;
    const double scale = std::pow(10.0, ADecimals);
    double scaled = AValue * scale;
    char buffer[40];
    const std::to_chars_result res = std::to_chars(buffer, buffer + sizeof(buffer), scaled,
                                                   std::chars_format::scientific, KVGeneralDigits - 1);
    std::from_chars(buffer, res.ptr, scaled);
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    double rounded = whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        rounded = whole + 1.0;
    return rounded / scale;
}

// A finite positive value as the number the general format shows: its
// 15 significant digits as an integer and the power of ten of the last one.
struct TKVShownDecimal
{
    __int128 Digits = 0;
    int Exponent = 0;
};

TKVShownDecimal KVShownDecimal(double AValue)
{
    const TKVDecimalDigits number = KVDecimalDigits(AValue);
    TKVShownDecimal result;
    for (int i = 0; i < number.Count; ++i)
        result.Digits = result.Digits * 10 + (number.Digits[i] - '0');
    result.Exponent = number.Exponent - (number.Count - 1);
    return result;
}

// (AHigh - ALow) / ATypical * 100 rounded to 4 decimal places, a half going
// to the even neighbour, for positive AHigh > ALow >= 0 and ATypical. The
// subtraction and the rounding are done on the decimal numbers the cell and
// the dialog show, so that an exact half in those digits is judged as one: a
// binary subtraction of two nearby values loses the digits that decide it.
// Values whose digits lie too far apart for exact integers are computed in
// binary; they are then too far apart for a deviation to be a half.
double KVDeviationPercent(double AHigh, double ALow, double ATypical)
{
    constexpr int SSpan = 17; // keeps 10^(15 + 17 + 6) below the range of __int128
    if (ALow != 0) {
        const TKVShownDecimal high = KVShownDecimal(AHigh);
        const TKVShownDecimal low = KVShownDecimal(ALow);
        const TKVShownDecimal typical = KVShownDecimal(ATypical);
        const int common = std::min({high.Exponent, low.Exponent, typical.Exponent});
        const int widest = std::max({high.Exponent, low.Exponent, typical.Exponent});
        if (widest - common <= SSpan) {
            const auto scaled = [common](const TKVShownDecimal &AValue) {
                __int128 digits = AValue.Digits;
                for (int i = common; i < AValue.Exponent; ++i)
                    digits *= 10;
                return digits;
            };
            // deviation * 10^4 = (high - low) * 10^6 / typical
            const __int128 numerator = (scaled(high) - scaled(low)) * 1000000;
            const __int128 denominator = scaled(typical);
            __int128 quotient = numerator / denominator;
            const __int128 twiceRest = (numerator % denominator) * 2;
            if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
                ++quotient;
            return double(quotient) / 10000;
        }
    }
    return KVRoundHalfEven((AHigh - ALow) / ATypical * 100, 4);
}

const QString &KVYesText()
{
    static const QString text = QStringLiteral("Да");
    return text;
}

const QString &KVNoText()
{
    static const QString text = QStringLiteral("Нет");
    return text;
}

const QLatin1String KVRangeSeparator("...");
const QLatin1String KVSetSeparator("; ");
const QLatin1String KVAbsolutePrefix("+/-");

// The number text v(x) and the signed text s(x) of the display.
inline QString V(double AValue)
{
    return KVGeneralNumberText(AValue, KVRegionalDecimalSeparator());
}

inline QString S(double AValue, bool APlusSign)
{
    return APlusSign && AValue > 0 ? QLatin1Char('+') + V(AValue) : V(AValue);
}

// The sign rule: at least two values present and an odd number of them
// negative. Absent values are passed with their presence flag false.
bool KVSignRule(std::initializer_list<std::pair<bool, double>> AValues)
{
    int present = 0;
    int negative = 0;
    for (const auto &value : AValues) {
        if (!value.first)
            continue;
        ++present;
        if (value.second < 0)
            ++negative;
    }
    return present >= 2 && negative % 2 == 1;
}

// One picked value of the single-value modes: "+/-" and the magnitude with
// AAbsolute, the value-type mark in front with AMarked, else the value.
QString KVSingleValueText(double AValue, QChar AMark, bool AAbsolute, bool AMarked, bool AMagnitude)
{
    if (AAbsolute)
        return KVAbsolutePrefix + V(AMagnitude ? std::fabs(AValue) : AValue);
    if (AMarked)
        return AMark + V(AValue);
    return V(AValue);
}

// The deviations of the precision mode after the typical value, " +/-5%" or
// " +5% -10%"; empty when neither deviation is computed. ATypeVal is not 0.
QString KVDeviationText(double ATypeVal, bool AUsageMinVal, double AMinVal, bool AUsageMaxVal, double AMaxVal)
{
    double lower = 0;
    double upper = 0;
    KVPrecisionDeviations(ATypeVal, AUsageMinVal, AMinVal, AUsageMaxVal, AMaxVal, lower, upper);

    QString text;
    if (lower != 0 && lower == upper)
        return QStringLiteral(" +/-") + V(lower) + QLatin1Char('%');
    if (upper != 0)
        text += QStringLiteral(" +") + V(upper) + QLatin1Char('%');
    if (lower != 0)
        text += QStringLiteral(" -") + V(lower) + QLatin1Char('%');
    return text;
}

// The way a value is written: a set of values and a precision override the
// parameter's select value type; an unknown type is the default.
int DisplayMode(TKVSelectValueType ASelectValueType, quint32 AFlag)
{
    if (AFlag & pdfSetOfValues)
        return svtSetNumericValues;
    if (AFlag & pdfPrecision)
        return svtValueShowingPrecision;
    if (ASelectValueType < 0 || ASelectValueType >= KVSelectValueTypeCount)
        return svtDefault;
    return ASelectValueType;
}

} // namespace

void KVPrecisionDeviations(double ATypeVal, bool AUsageMinVal, double AMinVal, bool AUsageMaxVal, double AMaxVal,
                           double &ALower, double &AUpper)
{
    const double typeMagnitude = std::fabs(ATypeVal);
    const double minMagnitude = std::fabs(AMinVal);
    const double maxMagnitude = std::fabs(AMaxVal);
    ALower = 0;
    AUpper = 0;
    if (ATypeVal != 0 && AUsageMinVal && AMinVal != 0) {
        if (ATypeVal >= 0 && minMagnitude < ATypeVal)
            ALower = KVDeviationPercent(typeMagnitude, minMagnitude, typeMagnitude);
        else if (ATypeVal < 0 && minMagnitude > typeMagnitude)
            ALower = KVDeviationPercent(minMagnitude, typeMagnitude, typeMagnitude);
    }
    if (ATypeVal != 0 && AUsageMaxVal && AMaxVal != 0) {
        if (ATypeVal >= 0 && maxMagnitude > ATypeVal)
            AUpper = KVDeviationPercent(maxMagnitude, typeMagnitude, typeMagnitude);
        else if (ATypeVal < 0 && typeMagnitude > maxMagnitude)
            AUpper = KVDeviationPercent(typeMagnitude, maxMagnitude, typeMagnitude);
    }
}

QString KVGeneralNumberText(double AValue, QChar ADecimalSeparator)
{
    if (std::isnan(AValue))
        return QStringLiteral("NAN");
    if (std::isinf(AValue))
        return AValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (AValue == 0) // -0 included
        return QStringLiteral("0");

    const TKVDecimalDigits number = KVDecimalDigits(AValue);
    // The form is chosen on the rounded number, so that a value that reads as
    // 0.00001 or 999999999999999 at 15 digits is written as it reads.
    const bool exponentForm = number.Exponent < -5 || number.Exponent >= KVGeneralDigits;

    QString text;
    text.reserve(KVGeneralDigits + 8);
    if (AValue < 0)
        text += QLatin1Char('-');
    if (exponentForm) {
        text += QLatin1Char(number.Digits[0]);
        if (number.Count > 1) {
            text += ADecimalSeparator;
            text += QLatin1String(number.Digits + 1, number.Count - 1);
        }
        text += QLatin1Char('E');
        text += QString::number(number.Exponent);
    } else if (number.Exponent < 0) {
        text += QLatin1Char('0');
        text += ADecimalSeparator;
        text += QString(-number.Exponent - 1, QLatin1Char('0'));
        text += QLatin1String(number.Digits, number.Count);
    } else {
        const int wholeDigits = number.Exponent + 1;
        if (number.Count <= wholeDigits) {
            text += QLatin1String(number.Digits, number.Count);
            text += QString(wholeDigits - number.Count, QLatin1Char('0'));
        } else {
            text += QLatin1String(number.Digits, wholeDigits);
            text += ADecimalSeparator;
            text += QLatin1String(number.Digits + wholeDigits, number.Count - wholeDigits);
        }
    }
    return text;
}

QString KVGeneralNumberText(double AValue)
{
    return KVGeneralNumberText(AValue, KVRegionalDecimalSeparator());
}

QString KVParamValueText(const QString &AStrVal, bool ABoolVal, quint32 AFlag, TKVSelectValueType ASelectValueType,
                         bool AShowUnit, const QString &AUnitSymbol, bool AUsageBoolVal, bool AUsageMaxVal,
                         bool AUsageTypeVal, bool AUsageMinVal, double AMaxVal, double ATypeVal, double AMinVal)
{
    const int mode = DisplayMode(ASelectValueType, AFlag);

    // "+/-" and the value-type marks exclude each other: with both bits set
    // neither is written.
    const bool absolute = (AFlag & pdfAbsolute) && !(AFlag & pdfValueTypeMark);
    const bool marked = (AFlag & pdfValueTypeMark) && !(AFlag & pdfAbsolute);
    const bool anyNumber = AUsageMinVal || AUsageTypeVal || AUsageMaxVal;
    const QChar minMark = QLatin1Char('>');
    const QChar typeMark = QLatin1Char('~');
    const QChar maxMark = QLatin1Char('<');

    QString text;
    bool unit = false;
    switch (mode) {
    case svtDefault:
    default: {
        const bool plus = KVSignRule({{AUsageMinVal, AMinVal}, {AUsageTypeVal, ATypeVal}, {AUsageMaxVal, AMaxVal}});
        if (AUsageMinVal && AUsageMaxVal)
            text = S(AMinVal, plus) + KVRangeSeparator + S(AMaxVal, plus);
        else if (AUsageTypeVal)
            text = S(ATypeVal, plus);
        else if (AUsageMaxVal)
            text = S(AMaxVal, plus);
        else if (AUsageMinVal)
            text = S(AMinVal, plus);
        else if (AUsageBoolVal)
            text = ABoolVal ? KVYesText() : KVNoText();
        else
            text = AStrVal;
        if (anyNumber && absolute)
            text.prepend(KVAbsolutePrefix);
        unit = anyNumber;
        break;
    }
    case svtMinOnly:
        if (AUsageMinVal)
            text = KVSingleValueText(AMinVal, minMark, absolute, marked, true);
        unit = AUsageMinVal;
        break;
    case svtTypeOnly:
        if (AUsageTypeVal)
            text = KVSingleValueText(ATypeVal, typeMark, absolute, marked, true);
        unit = AUsageTypeVal;
        break;
    case svtMaxOnly:
        if (AUsageMaxVal)
            text = KVSingleValueText(AMaxVal, maxMark, absolute, marked, true);
        unit = AUsageMaxVal;
        break;
    case svtTextOnly:
        text = AStrVal;
        break;
    case svtBoolOnly:
        if (AUsageBoolVal)
            text = ABoolVal ? KVYesText() : KVNoText();
        break;
    case svtAverageFromMaxAndMin:
        unit = AUsageMinVal && AUsageMaxVal;
        if (unit)
            text = V((AMinVal + AMaxVal) / 2);
        break;
    case svtAverageFromAnyNumeric: {
        double sum = 0;
        int count = 0;
        if (AUsageMinVal) {
            sum += AMinVal;
            ++count;
        }
        if (AUsageTypeVal) {
            sum += ATypeVal;
            ++count;
        }
        if (AUsageMaxVal) {
            sum += AMaxVal;
            ++count;
        }
        if (count > 0)
            text = V(sum / count);
        unit = count > 0;
        break;
    }
    case svtRangeFromMaxAndMin: {
        unit = AUsageMinVal && AUsageMaxVal;
        if (unit) {
            const bool plus = KVSignRule({{true, AMinVal}, {true, AMaxVal}});
            text = S(AMinVal, plus) + KVRangeSeparator + S(AMaxVal, plus);
        }
        break;
    }
    case svtRangeFromAnyNumeric: {
        const bool plus = KVSignRule({{AUsageMinVal, AMinVal}, {AUsageTypeVal, ATypeVal}, {AUsageMaxVal, AMaxVal}});
        unit = true;
        if (AUsageMinVal && AUsageMaxVal)
            text = S(AMinVal, plus) + KVRangeSeparator + S(AMaxVal, plus);
        else if (AUsageMinVal && AUsageTypeVal)
            text = S(AMinVal, plus) + KVRangeSeparator + S(ATypeVal, plus);
        else if (AUsageTypeVal && AUsageMaxVal)
            text = S(ATypeVal, plus) + KVRangeSeparator + S(AMaxVal, plus);
        else
            unit = false;
        break;
    }
    case svtFirstNumericMinPriority:
    case svtFirstNumericTypePriority:
    case svtFirstNumericMaxPriority: {
        struct TKVPick
        {
            bool Usage;
            double Value;
            QChar Mark;
        };
        const TKVPick minPick{AUsageMinVal, AMinVal, minMark};
        const TKVPick typePick{AUsageTypeVal, ATypeVal, typeMark};
        const TKVPick maxPick{AUsageMaxVal, AMaxVal, maxMark};
        const TKVPick order[3][3] = {{minPick, typePick, maxPick},
                                     {typePick, minPick, maxPick},
                                     {maxPick, typePick, minPick}};
        for (const TKVPick &pick : order[mode - svtFirstNumericMinPriority]) {
            if (!pick.Usage)
                continue;
            // Unlike the single-value modes, "+/-" goes before the value as
            // stored, not its magnitude.
            text = KVSingleValueText(pick.Value, pick.Mark, absolute, marked, false);
            break;
        }
        unit = anyNumber;
        break;
    }
    case svtSetNumericValues: {
        const std::pair<bool, double> values[3] = {{AUsageMinVal, AMinVal}, {AUsageTypeVal, ATypeVal},
                                                   {AUsageMaxVal, AMaxVal}};
        for (const auto &value : values) {
            if (!value.first)
                continue;
            if (!text.isEmpty())
                text += KVSetSeparator;
            text += absolute ? KVAbsolutePrefix + V(std::fabs(value.second)) : V(value.second);
        }
        unit = anyNumber;
        break;
    }
    case svtValueShowingPrecision:
        // Without a typical value there is nothing to state a precision of:
        // the cell stays empty. A typical value of 0 is shown alone, since a
        // deviation relative to 0 has no value.
        if (AUsageTypeVal) {
            text = V(ATypeVal);
            if (ATypeVal != 0)
                text += KVDeviationText(ATypeVal, AUsageMinVal, AMinVal, AUsageMaxVal, AMaxVal);
        }
        unit = AUsageTypeVal;
        break;
    case svtBoolFromType:
        if (AUsageTypeVal)
            text = ATypeVal != 0 ? KVYesText() : KVNoText();
        break;
    }

    if (unit && AShowUnit && !AUnitSymbol.isEmpty()) {
        text += QLatin1Char(' ');
        text += AUnitSymbol;
    }
    return text;
}

QString KVParamValueText(const TKVElementTypeParam &AParam, TKVSelectValueType ASelectValueType, bool AShowUnit)
{
    return KVParamValueText(AParam.StrVal, AParam.BoolVal, AParam.Flag, ASelectValueType, AShowUnit, AParam.UnitPrefix,
                            AParam.UsageBoolVal, AParam.UsageMaxVal, AParam.UsageTypeVal, AParam.UsageMinVal,
                            AParam.MaxVal, AParam.TypeVal, AParam.MinVal);
}

double KVParamFirstNumber(const QString &AStrVal, quint32 AFlag, TKVSelectValueType ASelectValueType,
                          bool AUsageBoolVal, bool AUsageMaxVal, bool AUsageTypeVal, bool AUsageMinVal,
                          double AMaxVal, double ATypeVal, double AMinVal)
{
    // The choices of KVParamValueText, mode by mode, keeping only which
    // value comes first and whether it is written as its magnitude.
    const double none = std::numeric_limits<double>::quiet_NaN();
    const int mode = DisplayMode(ASelectValueType, AFlag);
    const bool absolute = (AFlag & pdfAbsolute) && !(AFlag & pdfValueTypeMark);
    const auto text = [&AStrVal, none] {
        const double number = KVCellFirstNumber(AStrVal);
        return std::isinf(number) ? none : number;
    };
    const auto single = [absolute](double AValue) { return absolute ? std::fabs(AValue) : AValue; };
    double number = none;
    switch (mode) {
    case svtDefault:
    default:
        if (AUsageMinVal && AUsageMaxVal)
            number = AMinVal;
        else if (AUsageTypeVal)
            number = ATypeVal;
        else if (AUsageMaxVal)
            number = AMaxVal;
        else if (AUsageMinVal)
            number = AMinVal;
        else if (!AUsageBoolVal)
            number = text();
        break;
    case svtMinOnly:
        if (AUsageMinVal)
            number = single(AMinVal);
        break;
    case svtTypeOnly:
        if (AUsageTypeVal)
            number = single(ATypeVal);
        break;
    case svtMaxOnly:
        if (AUsageMaxVal)
            number = single(AMaxVal);
        break;
    case svtTextOnly:
        number = text();
        break;
    case svtBoolOnly:
    case svtBoolFromType:
        break;
    case svtAverageFromMaxAndMin:
        if (AUsageMinVal && AUsageMaxVal)
            number = (AMinVal + AMaxVal) / 2;
        break;
    case svtAverageFromAnyNumeric: {
        double sum = 0;
        int count = 0;
        for (const auto &[usage, value] : {std::pair{AUsageMinVal, AMinVal}, std::pair{AUsageTypeVal, ATypeVal},
                                           std::pair{AUsageMaxVal, AMaxVal}}) {
            if (usage) {
                sum += value;
                ++count;
            }
        }
        if (count > 0)
            number = sum / count;
        break;
    }
    case svtRangeFromMaxAndMin:
        if (AUsageMinVal && AUsageMaxVal)
            number = AMinVal;
        break;
    case svtRangeFromAnyNumeric:
        if (AUsageMinVal && (AUsageMaxVal || AUsageTypeVal))
            number = AMinVal;
        else if (AUsageTypeVal && AUsageMaxVal)
            number = ATypeVal;
        break;
    case svtFirstNumericMinPriority:
    case svtFirstNumericTypePriority:
    case svtFirstNumericMaxPriority: {
        const std::pair<bool, double> minPick{AUsageMinVal, AMinVal};
        const std::pair<bool, double> typePick{AUsageTypeVal, ATypeVal};
        const std::pair<bool, double> maxPick{AUsageMaxVal, AMaxVal};
        const std::pair<bool, double> order[3][3] = {{minPick, typePick, maxPick},
                                                     {typePick, minPick, maxPick},
                                                     {maxPick, typePick, minPick}};
        for (const auto &pick : order[mode - svtFirstNumericMinPriority]) {
            if (pick.first) {
                number = pick.second;
                break;
            }
        }
        break;
    }
    case svtSetNumericValues:
        for (const auto &[usage, value] : {std::pair{AUsageMinVal, AMinVal}, std::pair{AUsageTypeVal, ATypeVal},
                                           std::pair{AUsageMaxVal, AMaxVal}}) {
            if (usage) {
                number = single(value);
                break;
            }
        }
        break;
    case svtValueShowingPrecision:
        if (AUsageTypeVal)
            number = ATypeVal;
        break;
    }
    return std::isfinite(number) ? number : none;
}

double KVParamFirstNumber(const TKVElementTypeParam &AParam, TKVSelectValueType ASelectValueType)
{
    return KVParamFirstNumber(AParam.StrVal, AParam.Flag, ASelectValueType, AParam.UsageBoolVal, AParam.UsageMaxVal,
                              AParam.UsageTypeVal, AParam.UsageMinVal, AParam.MaxVal, AParam.TypeVal, AParam.MinVal);
}

/*
 * Applies a field's TKVNumberRule to typed text or to a computed number. KVReadNumberInput parses
 * the text with KVParseSiValue, rounds it to the rule's decimals and checks the range.
 * KVCheckNumberInput applies the same range check to a number directly. Every refusal is prefixed
 * by the field's name.
 */
#include "catalogue/core/NumberInput.h"

#include "catalogue/core/ParamValueText.h"

#include <cmath>

namespace {

TKVSiValue Refused(const TKVNumberRule &ARule, const QString &AError)
{
    TKVSiValue result;
    // Example: name N with error E gives "N: E"; an empty name leaves E alone.
    result.Error = ARule.Name.isEmpty() ? AError : QStringLiteral("%1: %2").arg(ARule.Name, AError);
    return result;
}

TKVSiValue InRange(double AValue, const QString &AShown, const TKVNumberRule &ARule)
{
    // Finiteness is checked first, so infinity and NaN never reach the Min and Max comparisons,
    // which NaN would pass.
    if (!std::isfinite(AValue))
        return Refused(ARule, QStringLiteral("Значение %1 вне допустимого диапазона").arg(AShown));
    if (AValue < ARule.Min)
        return Refused(ARule, QStringLiteral("Значение %1 меньше наименьшего допустимого %2")
                                  .arg(AShown, KVGeneralNumberText(ARule.Min)));
    if (AValue > ARule.Max)
        return Refused(ARule, QStringLiteral("Значение %1 больше наибольшего допустимого %2")
                                  .arg(AShown, KVGeneralNumberText(ARule.Max)));
    TKVSiValue result;
    result.Ok = true;
    result.Value = AValue;
    return result;
}

QString Quoted(const QString &AText)
{
    return QStringLiteral("«%1»").arg(AText);
}

} // namespace

TKVNumberRule KVCountRule(const QString &AName, const QString &AUnitSymbol)
{
    return {AName, AUnitSymbol, -KVCountInputLimit, KVCountInputLimit, -1};
}

TKVNumberRule KVValueRule(const QString &AName, const QString &AUnitSymbol)
{
    return {AName, AUnitSymbol, -KVValueInputLimit, KVValueInputLimit, -1};
}

TKVNumberRule KVPriceRule(const QString &AName)
{
    // Count and value rules keep numbers as read; the price rule allows 0 up to KVPriceInputLimit
    // and rounds to 2 decimals.
    return {AName, QString(), 0, KVPriceInputLimit, 2};
}

TKVSiValue KVReadNumberInput(const QString &AText, const TKVNumberRule &ARule)
{
    const TKVSiValue read = KVParseSiValue(AText, ARule.UnitSymbol);
    if (!read.Ok)
        return Refused(ARule, read.Error);
    double value = read.Value;
    if (ARule.Decimals >= 0) {
        const double scale = std::pow(10.0, ARule.Decimals);
        // Example with Decimals 2: 12.345 times 100 is 1234.5, which rounds to 1235 and divides
        // back to 12.35.
        const double rounded = std::round(value * scale) / scale;
        // A number too large to round stays as read; the range decides.
        if (std::isfinite(rounded))
            value = rounded;
    }
    return InRange(value, Quoted(AText.trimmed()), ARule);
}

TKVSiValue KVCheckNumberInput(double AValue, const TKVNumberRule &ARule)
{
    return InRange(AValue, Quoted(KVGeneralNumberText(AValue)), ARule);
}

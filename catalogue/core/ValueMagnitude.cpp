/*
 * Turns parameter values into magnitudes in the base quantity of their unit, and picks the
 * prefixed unit a value is best shown in. TKVMagnitudeColumn reads the values of one column,
 * caching each unit's scale and the last one used, and marks a value whose quantity differs from
 * that of the column's unit. KVPrefixedUnit picks the largest prefix of the base that a magnitude
 * reaches. KVPrefixedValueText and KVPrefixedParamValueText divide values by the chosen divisor
 * before formatting; the latter sizes the prefix on the largest number in the unprefixed text.
 * Scales and prefix tables are cached per thread.
 */
#include "catalogue/core/ValueMagnitude.h"

#include "catalogue/core/ParamValueText.h"
#include "catalogue/core/UnitScale.h"
#include "model/ElementTypeRecords.h"

#include <QList>

#include <charconv>
#include <cmath>

namespace {

// The prefixes a value may be shown with, smallest first, as the unit
// symbols write them.
struct TKVPrefix
{
    const char16_t *Symbol;
    double Factor;
};
// The empty symbol stands for the base itself. The Cyrillic spellings match the Cyrillic Base that
// KVUnitScale returns, so the symbols built from them read back as that base.
constexpr TKVPrefix KPrefixes[] = {{u"п", 1e-12}, {u"н", 1e-9}, {u"мк", 1e-6}, {u"м", 1e-3}, {u"", 1},
                                   {u"к", 1e3},   {u"М", 1e6},  {u"Г", 1e9},   {u"Т", 1e12}};

// The scale of a symbol, read once per symbol and thread.
const TKVUnitScale &ScaleOfSymbol(const QString &ASymbol)
{
    // Each thread keeps its own cache, so no lock is taken.
    thread_local QHash<QString, TKVUnitScale> scales;
    auto it = scales.constFind(ASymbol);
    if (it == scales.constEnd())
        it = scales.insert(ASymbol, KVUnitScale(ASymbol));
    return it.value();
}

// The units of a base quantity that a prefix makes, smallest first: each
// prefix put before the base symbol, kept when the unit scale reads the
// symbol back as that prefix of that quantity. A quantity that takes no
// prefixes ("%": "к%" has no scale) keeps the base alone.
struct TKVPrefixedSymbol
{
    QString Symbol;
    double Factor;
};
// Example: for "Ф" all nine symbols, from "пФ" to "ТФ", are kept. For "%" only the empty prefix
// gives a known symbol, so "%" stays alone. The relative 1e-9 test compares the factor the scale
// derives from its power with the literal in KPrefixes.
const QList<TKVPrefixedSymbol> &PrefixedSymbols(const QString &ABase)
{
    thread_local QHash<QString, QList<TKVPrefixedSymbol>> tables;
    auto it = tables.constFind(ABase);
    if (it != tables.constEnd())
        return it.value();
    QList<TKVPrefixedSymbol> symbols;
    for (const TKVPrefix &prefix : KPrefixes) {
        const QString symbol = QString::fromUtf16(prefix.Symbol) + ABase;
        const TKVUnitScale &scale = ScaleOfSymbol(symbol);
        if (scale.Known && scale.Base == ABase && std::fabs(scale.Factor / prefix.Factor - 1) < 1e-9)
            symbols.append({symbol, prefix.Factor});
    }
    return tables.insert(ABase, symbols).value();
}

bool IsDigit(QChar AChar)
{
    // Only ASCII 0–9 count, so every char copied into the buffer is one that from_chars reads.
    return AChar >= u'0' && AChar <= u'9';
}

} // namespace

// After multiplying, the product is rounded to 15 significant digits (14 after the point in
// scientific form). Products that differ only beyond that digit, such as the same capacitance
// reached from two prefixes, then become one double. If the read fails, the unrounded product
// stays.
double KVBaseValue(double AValue, double AFactor)
{
    if (AFactor == 1 || !std::isfinite(AValue))
        return AValue;
    const double value = AValue * AFactor;
    char buffer[40];
    const std::to_chars_result res =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 14);
    double rounded = value;
    std::from_chars(buffer, res.ptr, rounded);
    return rounded;
}

// ---------------------------------------------------------------- column

TKVMagnitudeColumn::TKVMagnitudeColumn(const QString &AColumnUnit)
    : FColumnUnit(AColumnUnit)
{
    // The column's own quantity, against which each value's quantity is compared; an empty column
    // unit gives the default TScale.
    FColumnQuantity = ScaleOf(AColumnUnit).Quantity;
}

const TKVMagnitudeColumn::TScale &TKVMagnitudeColumn::ScaleOf(const QString &AUnit)
{
    auto it = FScales.constFind(AUnit);
    if (it != FScales.constEnd())
        return it.value();
    TScale scale;
    if (!AUnit.isEmpty()) {
        const TKVUnitScale &unit = ScaleOfSymbol(AUnit);
        // An unknown symbol becomes its own quantity with factor 1, so it matches only values in
        // the same symbol.
        scale.Quantity = unit.Known ? unit.Base : AUnit;
        scale.Factor = unit.Known ? unit.Factor : 1;
    }
    return FScales.insert(AUnit, scale).value();
}

TKVMagnitude TKVMagnitudeColumn::Read(double AValue, const QString &AUnit)
{
    TKVMagnitude magnitude;
    if (std::isnan(AValue))
        return magnitude;
    // A value without a unit is taken in the column's unit.
    const QString &unit = AUnit.isEmpty() ? FColumnUnit : AUnit;
    // Consecutive values in one unit reuse the copied last scale and skip the hash lookup.
    if (!FLast || unit != FLastUnit) {
        FLastScale = ScaleOf(unit);
        FLastUnit = unit;
        FLast = true;
    }
    const TScale &scale = FLastScale;
    magnitude.HasNumber = true;
    magnitude.Value = KVBaseValue(AValue, scale.Factor);
    // Quantity stays empty when the value matches the column. Example: in a column in "мкФ", 100
    // in "нФ" gives Value 1e-7 (in Ф) and no Quantity.
    if (scale.Quantity != FColumnQuantity)
        magnitude.Quantity = scale.Quantity;
    return magnitude;
}

TKVMagnitude TKVMagnitudeColumn::Read(const QString &ACell, const QString &AUnit)
{
    const double number = KVCellFirstNumber(ACell);
    // An infinite result counts as a cell without a number.
    if (std::isinf(number))
        return TKVMagnitude();
    return Read(number, AUnit);
}

// ---------------------------------------------------------------- display

TKVPrefixedUnit KVPrefixedUnit(double AMagnitude, const QString &AUnitSymbol)
{
    TKVPrefixedUnit result{AUnitSymbol, 1};
    // Zero, a non-finite magnitude or an empty symbol keep the unit as it is, with divisor 1.
    if (AMagnitude == 0 || !std::isfinite(AMagnitude) || AUnitSymbol.isEmpty())
        return result;
    const TKVUnitScale &scale = ScaleOfSymbol(AUnitSymbol);
    if (!scale.Known || !scale.TakesPrefix)
        return result;
    const QList<TKVPrefixedSymbol> &symbols = PrefixedSymbols(scale.Base);
    if (symbols.size() < 2)
        return result;
    const double base = std::fabs(AMagnitude) * scale.Factor;
    // The largest prefix the value reaches; a value that reads 999,9999…
    // through the binary factors counts as reaching the next one.
    const TKVPrefixedSymbol *chosen = &symbols.constFirst();
    for (const TKVPrefixedSymbol &symbol : symbols) {
        // The list is ascending, so the last factor reached wins, and a value below the smallest
        // one keeps the smallest prefix. Example: 0.0001 in "мкФ" gives a base of 1e-10 Ф; "пФ" is
        // reached but "нФ" is not, so the divisor is 1e-12 / 1e-6 = 1e-6, and the value shows as
        // 100 пФ.
        if (base >= symbol.Factor * (1 - 1e-12))
            chosen = &symbol;
    }
    if (chosen->Symbol != AUnitSymbol) {
        result.Symbol = chosen->Symbol;
        result.Divisor = chosen->Factor / scale.Factor;
    }
    return result;
}

QString KVPrefixedValueText(double AValue, const QString &AUnitSymbol)
{
    // Without a unit there is nothing to prefix, so the number alone is returned.
    if (AUnitSymbol.isEmpty())
        return KVGeneralNumberText(AValue);
    const TKVPrefixedUnit unit = KVPrefixedUnit(AValue, AUnitSymbol);
    return KVGeneralNumberText(AValue / unit.Divisor) + QLatin1Char(' ') + unit.Symbol;
}

// Returns 0 when the text holds no number. Signs in front are not read, so "-5" counts as 5, and
// only the first 64 chars of a run reach the buffer.
double KVLargestNumberInText(const QString &AText)
{
    double largest = 0;
    const qsizetype size = AText.size();
    char buffer[64];
    for (qsizetype i = 0; i < size;) {
        if (!IsDigit(AText.at(i))) {
            ++i;
            continue;
        }
        // Digits, one decimal separator followed by a digit, an exponent.
        int length = 0;
        const auto take = [&](char AChar) {
            if (length < int(sizeof(buffer)))
                buffer[length++] = AChar;
            ++i;
        };
        while (i < size && IsDigit(AText.at(i)))
            take(char(AText.at(i).unicode()));
        // A comma or point becomes the decimal point only when a digit follows it, so "5," ends
        // the number at 5.
        if (i + 1 < size && (AText.at(i) == u',' || AText.at(i) == u'.') && IsDigit(AText.at(i + 1))) {
            take('.');
            while (i < size && IsDigit(AText.at(i)))
                take(char(AText.at(i).unicode()));
        }
        if (i + 1 < size && (AText.at(i) == u'E' || AText.at(i) == u'e')) {
            const bool sign = AText.at(i + 1) == u'-' || AText.at(i + 1) == u'+';
            if (IsDigit(AText.at(i + 1)) || (sign && i + 2 < size && IsDigit(AText.at(i + 2)))) {
                take('e');
                if (sign)
                    take(char(AText.at(i).unicode()));
                while (i < size && IsDigit(AText.at(i)))
                    take(char(AText.at(i).unicode()));
            }
        }
        // A number followed directly by "%" is a percentage, not a value in the unit, so it is
        // skipped.
        if (i < size && AText.at(i) == u'%')
            continue;
        double value = 0;
        std::from_chars(buffer, buffer + length, value);
        if (std::isfinite(value) && value > largest)
            largest = value;
    }
    return largest;
}

TKVPrefixedParamText KVPrefixedParamValueText(const QString &AStrVal, bool ABoolVal, quint32 AFlag,
                                              TKVSelectValueType ASelectValueType, const QString &AImpliedUnit,
                                              const QString &AUnitSymbol, bool AUsageBoolVal, bool AUsageMaxVal,
                                              bool AUsageTypeVal, bool AUsageMinVal, double AMaxVal, double ATypeVal,
                                              double AMinVal)
{
    TKVPrefixedUnit unit{AUnitSymbol, 1};
    if (!AUnitSymbol.isEmpty()) {
        // A first pass renders the text without a unit and without scaling, so that the prefix is
        // chosen by the largest number actually shown.
        const QString plain = KVParamValueText(AStrVal, ABoolVal, AFlag, ASelectValueType, false, QString(),
                                               AUsageBoolVal, AUsageMaxVal, AUsageTypeVal, AUsageMinVal, AMaxVal,
                                               ATypeVal, AMinVal);
        unit = KVPrefixedUnit(KVLargestNumberInText(plain), AUnitSymbol);
    }
    const double divisor = unit.Divisor;
    TKVPrefixedParamText result;
    result.Unit = unit.Symbol;
    // The second pass divides only the three numbers by the divisor; StrVal is passed unchanged,
    // along with whether the chosen symbol differs from AImpliedUnit.
    result.Text = KVParamValueText(AStrVal, ABoolVal, AFlag, ASelectValueType, unit.Symbol != AImpliedUnit, unit.Symbol,
                                   AUsageBoolVal, AUsageMaxVal, AUsageTypeVal, AUsageMinVal, AMaxVal / divisor,
                                   ATypeVal / divisor, AMinVal / divisor);
    return result;
}

TKVPrefixedParamText KVPrefixedParamValueText(const TKVElementTypeParam &AParam, TKVSelectValueType ASelectValueType,
                                              const QString &AImpliedUnit)
{
    // The parameter's UnitPrefix is the unit symbol the prefix is chosen against.
    return KVPrefixedParamValueText(AParam.StrVal, AParam.BoolVal, AParam.Flag, ASelectValueType, AImpliedUnit,
                                    AParam.UnitPrefix, AParam.UsageBoolVal, AParam.UsageMaxVal, AParam.UsageTypeVal,
                                    AParam.UsageMinVal, AParam.MaxVal, AParam.TypeVal, AParam.MinVal);
}

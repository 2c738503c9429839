/*
 * Converts a value typed in one unit into every unit of the same quantity. ToBase maps the value
 * to the quantity's base unit according to the unit's scale, and FromBase maps the base value back
 * into each unit. KVConverterQuantities holds a fixed table, built once; the order of its units is
 * also the order of TKVConversion::Values. KVConvertText reads the text in the chosen unit and
 * then hands the number to KVConvertValue.
 */
#include "search/core/UnitConverter.h"

#include "search/core/ESeries.h"
#include "catalogue/core/NumberInput.h"

#include <cmath>
#include <limits>

namespace {

TKVConverterUnit Linear(const char16_t *ASymbol, double AFactor)
{
    // A linear unit has no separate caption; the list shows its symbol.
    return {QString::fromUtf16(ASymbol), QString(), usLinear, AFactor, 0};
}

TKVConverterUnit Scaled(const char16_t *ASymbol, const char16_t *ACaption, TKVUnitScale AScale, double AFactor,
                        double AOffset = 0)
{
    return {QString::fromUtf16(ASymbol), QString::fromUtf16(ACaption), AScale, AFactor, AOffset};
}

constexpr double SLightSpeed = 299792458.0; // м/с
// A NaN minimum marks a quantity whose base value has no lower bound.
constexpr double SNoMinimum = std::numeric_limits<double>::quiet_NaN();

// Follows the TKVUnitScale formulas. With usReciprocal a zero value divides by zero, which
// KVConvertValue rules out before calling.
double ToBase(const TKVConverterUnit &AUnit, double AValue)
{
    switch (AUnit.Scale) {
    case usLinear: return AValue * AUnit.Factor;
    case usReciprocal: return AUnit.Factor / AValue;
    case usDecibelPower: return AUnit.Factor * std::pow(10.0, AValue / 10.0);
    case usDecibelVoltage: return AUnit.Factor * std::pow(10.0, AValue / 20.0);
    case usAffine: return AValue * AUnit.Factor + AUnit.Offset;
    }
    return AValue;
}

// The value of the unit for ABase; NaN where the unit has none.
double FromBase(const TKVConverterUnit &AUnit, double ABase)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    switch (AUnit.Scale) {
    case usLinear: return ABase / AUnit.Factor;
    // The logarithmic and reciprocal scales have no value for a base at or below zero; NaN marks
    // the unit as undefined. For example, 0 Вт has no value in dBm.
    case usReciprocal: return ABase > 0 ? AUnit.Factor / ABase : nan;
    case usDecibelPower: return ABase > 0 ? 10.0 * std::log10(ABase / AUnit.Factor) : nan;
    case usDecibelVoltage: return ABase > 0 ? 20.0 * std::log10(ABase / AUnit.Factor) : nan;
    case usAffine: return (ABase - AUnit.Offset) / AUnit.Factor;
    }
    return nan;
}

} // namespace

const QVector<TKVConverterQuantity> &KVConverterQuantities()
{
    // The factors give each unit's base value. 0 dBu is sqrt(0.6) ≈ 0.7746 V. 212 °F is 212·5/9 −
    // 160/9 = 100 °C. A wavelength of 1 м is 299792458 Гц, and 100 см gives the same frequency
    // because the см factor is 100 times larger.
    static const QVector<TKVConverterQuantity> quantities = {
        {QStringLiteral("Сопротивление"),
         {Linear(u"мОм", 1e-3), Linear(u"Ом", 1), Linear(u"кОм", 1e3), Linear(u"МОм", 1e6), Linear(u"ГОм", 1e9)},
         SNoMinimum},
        {QStringLiteral("Емкость"),
         {Linear(u"пФ", 1e-12), Linear(u"нФ", 1e-9), Linear(u"мкФ", 1e-6), Linear(u"мФ", 1e-3), Linear(u"Ф", 1)},
         SNoMinimum},
        {QStringLiteral("Индуктивность"),
         {Linear(u"нГн", 1e-9), Linear(u"мкГн", 1e-6), Linear(u"мГн", 1e-3), Linear(u"Гн", 1)},
         SNoMinimum},
        {QStringLiteral("Напряжение"),
         {Linear(u"мкВ", 1e-6), Linear(u"мВ", 1e-3), Linear(u"В", 1), Linear(u"кВ", 1e3),
          Scaled(u"дБВ", u"дБВ (от 1 В)", usDecibelVoltage, 1),
          Scaled(u"дБu", u"дБu (от 0,775 В)", usDecibelVoltage, std::sqrt(0.6))},
         SNoMinimum},
        {QStringLiteral("Ток"), {Linear(u"мкА", 1e-6), Linear(u"мА", 1e-3), Linear(u"А", 1)}, SNoMinimum},
        {QStringLiteral("Мощность"),
         {Linear(u"мкВт", 1e-6), Linear(u"мВт", 1e-3), Linear(u"Вт", 1), Linear(u"кВт", 1e3),
          Scaled(u"дБм", u"дБм (от 1 мВт)", usDecibelPower, 1e-3),
          Scaled(u"дБВт", u"дБВт (от 1 Вт)", usDecibelPower, 1)},
         SNoMinimum},
        {QStringLiteral("Частота, период, длина волны"),
         {Linear(u"Гц", 1), Linear(u"кГц", 1e3), Linear(u"МГц", 1e6), Linear(u"ГГц", 1e9),
          Scaled(u"с", u"с (период)", usReciprocal, 1), Scaled(u"мс", u"мс (период)", usReciprocal, 1e3),
          Scaled(u"мкс", u"мкс (период)", usReciprocal, 1e6), Scaled(u"нс", u"нс (период)", usReciprocal, 1e9),
          Scaled(u"м", u"м (длина волны)", usReciprocal, SLightSpeed),
          Scaled(u"см", u"см (длина волны)", usReciprocal, SLightSpeed * 100)},
         SNoMinimum},
        {QStringLiteral("Длина"),
         {Linear(u"мкм", 1e-6), Linear(u"мм", 1e-3), Linear(u"см", 1e-2), Linear(u"м", 1),
          Scaled(u"дюйм", u"дюйм", usLinear, 0.0254), Scaled(u"mil", u"mil (1/1000 дюйма)", usLinear, 0.0000254)},
         SNoMinimum},
        {QStringLiteral("Температура"),
         {Linear(u"°C", 1), Scaled(u"°F", u"°F", usAffine, 5.0 / 9.0, -160.0 / 9.0),
          Scaled(u"К", u"К (кельвин)", usAffine, 1, -273.15)},
         -273.15},
    };
    return quantities;
}

TKVConversion KVConvertValue(int AQuantity, int AUnit, double AValue)
{
    TKVConversion result;
    const QVector<TKVConverterQuantity> &quantities = KVConverterQuantities();
    // The indices are checked before any at() call, so an out-of-range quantity or unit only sets
    // Error.
    if (AQuantity < 0 || AQuantity >= quantities.size() || AUnit < 0
        || AUnit >= quantities.at(AQuantity).Units.size()) {
        result.Error = QStringLiteral("Неизвестная величина или единица.");
        return result;
    }
    const TKVConverterQuantity &quantity = quantities.at(AQuantity);
    const TKVConverterUnit &unit = quantity.Units.at(AUnit);
    if (!std::isfinite(AValue)) {
        result.Error = QStringLiteral("Значение: число должно быть конечным.");
        return result;
    }
    // A period or wavelength of zero would divide by zero in ToBase, and a negative one has no
    // frequency.
    if (unit.Scale == usReciprocal && AValue <= 0) {
        result.Error = QStringLiteral("Значение: период и длина волны должны быть больше нуля.");
        return result;
    }
    const double base = ToBase(unit, AValue);
    // The base value can overflow even for a finite input: a very large dB value makes pow return
    // infinity.
    if (!std::isfinite(base)) {
        result.Error = QStringLiteral("Значение: %1 %2 вне того, что можно пересчитать.")
                           .arg(KVPlainNumberText(AValue), unit.Symbol);
        return result;
    }
    // Only temperature sets a minimum. The 1e-9 margin lets a value at absolute zero pass despite
    // rounding: −459.67 °F computes to −273.15 °C only up to rounding.
    if (!std::isnan(quantity.BaseMinimum) && base < quantity.BaseMinimum - 1e-9) {
        result.Error = QStringLiteral("Значение: температура ниже абсолютного нуля (−273,15 °C).");
        return result;
    }
    result.Base = base;
    for (const TKVConverterUnit &target : quantity.Units) {
        TKVConvertedValue value;
        value.Value = FromBase(target, base);
        value.Defined = std::isfinite(value.Value);
        // An undefined unit gets Value 0 and the text "—", so a caller should test Defined rather
        // than the number.
        if (value.Defined && target.Scale == usReciprocal && base <= 0)
            value.Defined = false;
        if (!value.Defined)
            value.Value = 0;
        value.Text = value.Defined ? KVPlainNumberText(value.Value, 6) : QStringLiteral("—");
        result.Values.append(value);
    }
    result.Ok = true;
    return result;
}

TKVConversion KVConvertText(int AQuantity, int AUnit, const QString &AText)
{
    const QVector<TKVConverterQuantity> &quantities = KVConverterQuantities();
    if (AQuantity < 0 || AQuantity >= quantities.size() || AUnit < 0
        || AUnit >= quantities.at(AQuantity).Units.size()) {
        TKVConversion result;
        result.Error = QStringLiteral("Неизвестная величина или единица.");
        return result;
    }
    // The value is read against the chosen unit's symbol. A read error is passed back unchanged,
    // with Ok left false.
    const TKVSiValue read =
        KVReadNumberInput(AText, KVValueRule(QStringLiteral("Значение"), quantities.at(AQuantity).Units.at(AUnit).Symbol));
    if (!read.Ok) {
        TKVConversion result;
        result.Error = read.Error;
        return result;
    }
    return KVConvertValue(AQuantity, AUnit, read.Value);
}

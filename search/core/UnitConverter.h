#pragma once

#include <QString>
#include <QVector>

// The converter of quantities: the prefixed units of a quantity
// (Ом/кОм/МОм, пФ/нФ/мкФ) and the related scales a radio amateur works in
// (dBm and mW, frequency, period and wavelength, °C and °F). A value typed
// in one unit is turned into every unit of its quantity through the
// quantity's base unit. Pure functions.

enum TKVUnitScale {
    usLinear,         // base = x · Factor
    usReciprocal,     // base = Factor / x (period, wavelength against frequency)
    usDecibelPower,   // base = Factor · 10^(x/10) (dBm: Factor 1 мВт in Вт)
    usDecibelVoltage, // base = Factor · 10^(x/20) (dBV, dBu)
    usAffine,         // base = x · Factor + Offset (°F, К against °C)
};

struct TKVConverterUnit
{
    QString Symbol;   // what the unit reads in texts and what typed values are read against
    QString Caption;  // what the list shows, when it differs from the symbol
    TKVUnitScale Scale = usLinear;
    double Factor = 1;
    double Offset = 0;
};

struct TKVConverterQuantity
{
    QString Name;
    QVector<TKVConverterUnit> Units;
    // The lowest value of the base unit that exists (absolute zero), or
    // NaN when any value does.
    double BaseMinimum;
};

const QVector<TKVConverterQuantity> &KVConverterQuantities();

struct TKVConvertedValue
{
    bool Defined = false; // false: the unit has no value for this one (0 Вт in dBm)
    double Value = 0;
    QString Text;         // the number as the list shows it ("4,7"), "—" when undefined
};

struct TKVConversion
{
    bool Ok = false;
    QString Error;          // Russian, starts with the field's name for a typed text
    double Base = 0;        // the value in the quantity's first linear unit's base
    QVector<TKVConvertedValue> Values; // one per unit of the quantity
};

// AText read in unit AUnit of quantity AQuantity (through the program's
// number reader: "4k7", "0,1мк", "100n"), turned into every unit.
TKVConversion KVConvertText(int AQuantity, int AUnit, const QString &AText);
// The same for a value already read.
TKVConversion KVConvertValue(int AQuantity, int AUnit, double AValue);

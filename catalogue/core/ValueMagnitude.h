#pragma once

#include "books/core/BookTypes.h"
#include "model/CatalogueEnums.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

struct TKVElementTypeParam;

// Values as magnitudes of their quantity, for sorting and for the display
// with prefixes. A unit's quantity and factor come from its symbol
// (KVUnitScale); a symbol without a scale is a quantity of its own, with
// factor 1. Pure apart from caches of the scales per symbol, kept per
// thread.

// AValue × AFactor rounded to 15 significant digits, so that one value
// written with two prefixes ("0,1 мкФ" and "100 нФ") gives one magnitude.
double KVBaseValue(double AValue, double AFactor);

// The magnitudes of the cells of one column of a list. Each unit symbol is
// resolved once, the first time a row names it; a list sorts a column of
// many thousand rows through one reader.
class TKVMagnitudeColumn
{
public:
    // AColumnUnit: the unit a number without a unit of its own is in (the
    // unit the column's caption names); empty when there is none.
    explicit TKVMagnitudeColumn(const QString &AColumnUnit = QString());

    // The first number of ACell, written in AUnit (empty: the column's
    // unit); no number gives HasNumber false. The quantity is empty for the
    // column's own quantity.
    TKVMagnitude Read(const QString &ACell, const QString &AUnit);
    // A number in AUnit; NaN is no number.
    TKVMagnitude Read(double AValue, const QString &AUnit);

private:
    struct TScale
    {
        QString Quantity;
        double Factor = 1;
    };
    const TScale &ScaleOf(const QString &AUnit);

    QString FColumnUnit;
    QString FColumnQuantity;
    QHash<QString, TScale> FScales;
    // The unit of the last row: neighbouring rows mostly share one.
    QString FLastUnit;
    TScale FLastScale;
    bool FLast = false;
};

// The unit that shows a value with a prefix: Symbol is the unit of the same
// quantity whose prefix brings the value into 1…999 (100000 пФ → нФ, 4700 Ом
// → кОм, 0,5 В → мВ), and a value in the given unit divided by Divisor is
// the value in Symbol. The given unit itself (divisor 1) for a value of 0 or
// one that is not finite, and for a unit without a scale or whose quantity
// takes no prefixes (°C, %, дБ, шт). Prefixes from пико to тера; values
// beyond them take the nearest one.
struct TKVPrefixedUnit
{
    QString Symbol;
    double Divisor = 1;
};
TKVPrefixedUnit KVPrefixedUnit(double AMagnitude, const QString &AUnitSymbol);

// "4,7 кОм": a number and its unit with the prefix KVPrefixedUnit picks, in
// the general format; the number alone without a unit.
QString KVPrefixedValueText(double AValue, const QString &AUnitSymbol);

// The largest magnitude of the numbers written in a cell, percentages (the
// deviations of the precision display) left out; 0 when there is none.
double KVLargestNumberInText(const QString &AText);

// A parameter's cell text with prefixes: the numbers the display
// (KVParamValueText) shows are moved into the unit KVPrefixedUnit picks for
// the largest of them, so that they all read in one unit. Unit is the symbol
// the numbers are then written in (AUnitSymbol when nothing moved). The
// unit follows the text, when the mode shows a number, unless it is
// AImpliedUnit: the unit a caption already names for the cell.
struct TKVPrefixedParamText
{
    QString Text;
    QString Unit;
};
TKVPrefixedParamText KVPrefixedParamValueText(const QString &AStrVal, bool ABoolVal, quint32 AFlag,
                                              TKVSelectValueType ASelectValueType, const QString &AImpliedUnit,
                                              const QString &AUnitSymbol, bool AUsageBoolVal, bool AUsageMaxVal,
                                              bool AUsageTypeVal, bool AUsageMinVal, double AMaxVal, double ATypeVal,
                                              double AMinVal);
TKVPrefixedParamText KVPrefixedParamValueText(const TKVElementTypeParam &AParam, TKVSelectValueType ASelectValueType,
                                              const QString &AImpliedUnit);

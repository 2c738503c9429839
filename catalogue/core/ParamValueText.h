#pragma once

#include "model/CatalogueEnums.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

struct TKVElementTypeParam;

// How one parameter of an element type reads in a list cell: the base
// parameter's select value type (or the parameter's own flag word) picks
// which of the stored values are shown and how. Pure: the result depends on
// the arguments alone.

// Bits of a parameter's flag word that the display reads.
enum TKVParamDisplayFlag : quint32 {
    pdfSetOfValues = 1,   // shown as a set of values (svtSetNumericValues)
    pdfPrecision = 2,     // shown as a value with deviations (svtValueShowingPrecision)
    pdfAbsolute = 16,     // "+/-" in front of the values
    pdfValueTypeMark = 32 // ">", "~" or "<" in front of a single picked value
};

// A number in the general format of the program's regional settings: at
// most 15 significant digits, no trailing zeros, no separator for whole
// numbers, ADecimalSeparator between the whole and the fractional part; the
// exponent form ("1E-6", "1,5E20", "1E15") below 0.00001 in magnitude or
// with more than 15 digits before the separator, decided on the value as
// rounded to 15 digits. 0 and -0 read "0"; NaN and the infinities read
// "NAN", "INF" and "-INF". The second form uses the decimal separator of the
// program's regional settings (a comma), not the process's default locale.
QString KVGeneralNumberText(double AValue, QChar ADecimalSeparator);
QString KVGeneralNumberText(double AValue);

// The text of a parameter in a list cell; empty when there is nothing to
// show. Flag bit 1 makes the mode svtSetNumericValues, else bit 2
// svtValueShowingPrecision, else the select value type decides (one outside
// the enumeration reads as svtDefault). With AShowUnit and a non-empty
// symbol, the unit follows the text after a blank when the mode shows a
// number. In the precision mode a missing typical value gives an empty text
// and a typical value of 0 is shown alone, without deviations.
QString KVParamValueText(const QString &AStrVal, bool ABoolVal, quint32 AFlag, TKVSelectValueType ASelectValueType,
                         bool AShowUnit, const QString &AUnitSymbol, bool AUsageBoolVal, bool AUsageMaxVal,
                         bool AUsageTypeVal, bool AUsageMinVal, double AMaxVal, double ATypeVal, double AMinVal);
// The same for a parameter value loaded with an element type, its own unit
// symbol shown when AShowUnit.
QString KVParamValueText(const TKVElementTypeParam &AParam, TKVSelectValueType ASelectValueType, bool AShowUnit);

// The first number KVParamValueText writes for the same values (the number
// a list sorts the cell by, KVCellFirstNumber of the text), found without
// making the text: lists sort columns of many thousand parameters. NaN
// when the text holds no number.
double KVParamFirstNumber(const QString &AStrVal, quint32 AFlag, TKVSelectValueType ASelectValueType,
                          bool AUsageBoolVal, bool AUsageMaxVal, bool AUsageTypeVal, bool AUsageMinVal,
                          double AMaxVal, double ATypeVal, double AMinVal);
double KVParamFirstNumber(const TKVElementTypeParam &AParam, TKVSelectValueType ASelectValueType);

// The deviations of the precision display in percent of |ATypeVal|,
// rounded to 4 decimal places (halves to the even neighbour, judged on the
// decimal digits the values show, not on a binary difference): the lower
// one from a present minimum other than 0, the upper one from a present
// maximum other than 0, each 0 where it is not computed. A typical value of
// 0 gives none (they would divide by it).
void KVPrecisionDeviations(double ATypeVal, bool AUsageMinVal, double AMinVal, bool AUsageMaxVal, double AMaxVal,
                           double &ALower, double &AUpper);

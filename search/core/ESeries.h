#pragma once

#include <QString>
#include <QVector>

// The preferred number series of resistors and capacitors (E3 … E192) and
// the text of a value with an engineering prefix. Pure functions.

enum TKVESeries { esE3, esE6, esE12, esE24, esE48, esE96, esE192, esCount };

// "E24" and the like.
QString KVESeriesName(TKVESeries ASeries);
// The mantissas of one decade, ascending: 10…91 for E3…E24 (two significant
// digits), 100…988 for E48…E192 (three).
const QVector<int> &KVESeriesMantissas(TKVESeries ASeries);

// The value of the series nearest to AValue (which must be finite and
// above 0) by ratio, so that 1,0 and 9,1 are as near to 9,5 as their
// quotients say; the next decade's first value is a candidate too.
double KVNearestESeriesValue(double AValue, TKVESeries ASeries);
// The smallest series that holds AValue exactly (to 1e-9 relative), or
// esCount when none does.
TKVESeries KVESeriesOf(double AValue);

// AValue with the prefix that leaves 1 ≤ |mantissa| < 1000 (from пико to
// тера), at most ADigits significant digits, no trailing zeros, a decimal
// comma and a blank before the prefixed unit: "4,7 кОм", "100 нФ",
// "49,9 Ом". 0 reads "0 " + unit. An empty AUnit gives the number with its
// prefix letter only ("4,7 к"); AUnit "%" or any unit that takes no
// prefix is handled by the caller with KVPlainNumberText.
QString KVEngineeringText(double AValue, const QString &AUnit, int ADigits = 4);
// A number rounded to ADigits significant digits (at most 15), no
// trailing zeros, a decimal comma, never an exponent for magnitudes from
// 1e-15 to 1e15 (outside them the exponent form "1,5E20").
QString KVPlainNumberText(double AValue, int ADigits = 6);

#pragma once

#include "catalogue/core/SiValue.h"

// Every number a person types into a field of a card or dialog is read
// here: KVParseSiValue reads the text (prefixes, units, comma or point),
// then the field's rule refuses what the field cannot hold. A refusal
// starts with the field's name, so that it reads the same everywhere:
// "Требуемое количество: Не удалось прочитать число в значении «abc»".
// Texts such as "inf", "nan" or "1e400" never read as numbers.

// Counts and quantities: up to this magnitude a double still holds every
// whole number, so a count typed in is stored as typed.
constexpr double KVCountInputLimit = 1e15;
// Parameter values and nominals, in the field's unit: far beyond anything a
// prefix names, and far enough from overflow that the arithmetic done with
// values (deviations, ranges, sums) stays finite.
constexpr double KVValueInputLimit = 1e30;
// Prices: the largest the price field shows with its two decimals.
constexpr double KVPriceInputLimit = 999999999.99;

struct TKVNumberRule
{
    QString Name;       // the field as its label names it, without the colon
    QString UnitSymbol; // what KVParseSiValue reads the text against
    double Min = -KVValueInputLimit;
    double Max = KVValueInputLimit;
    int Decimals = -1;  // a typed number is rounded to these; -1: kept as read
};

TKVNumberRule KVCountRule(const QString &AName, const QString &AUnitSymbol = QString());
TKVNumberRule KVValueRule(const QString &AName, const QString &AUnitSymbol = QString());
TKVNumberRule KVPriceRule(const QString &AName);

// The text read by the rule: a finite number within Min..Max (after the
// rounding to Decimals), or refused with a message that names the field.
TKVSiValue KVReadNumberInput(const QString &AText, const TKVNumberRule &ARule);
// A number the program worked out for the field (from other inputs),
// checked by the same rule: a non-finite or out-of-range result is refused
// as a typed one would be.
TKVSiValue KVCheckNumberInput(double AValue, const TKVNumberRule &ARule);

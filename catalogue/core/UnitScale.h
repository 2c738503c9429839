#pragma once

#include "model/RecordList.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class TKVWork;

// The scale of a unit of measure, read from its symbol alone: the base
// quantity it measures and the factor that turns a value in the unit into
// a value in that base ("пФ" is 1e-12 "Ф", "кОм" 1e3 "Ом", "мм" 1e-3 "м").
// Values of two units compare by magnitude only when both are known and
// share a base; any other unit compares only with itself.
//
// The rules, decided once:
// - A symbol is a base, or one prefix followed by a base. Prefixes as the
//   typed values read them (KVUnitPrefixExponent): п/p, н/n, мк/u/µ/μ, м/m,
//   к/k/К/K, М/M, Г/G, Т/T. Any prefix spelling goes with any base spelling.
// - Bases and their Latin spellings: Ф (F), Ом (Ω, Ohm, ohm), Гн (H),
//   Гц (Hz), В (V), А (A), Вт (W), с (s), Дж (J), Кл (C), ВА (VA), Б (B),
//   бит (bit), м (m), г (g), См (S, Sm). Base answers the Cyrillic spelling,
//   so "uF" and "мкФ" share the base "Ф".
// - A whole base is matched before a prefix is split off: "м" alone is the
//   metre, "Гн" the henry, "Вт" the watt, "Кл" the coulomb; "мм" is the
//   millimetre, "мОм" the milliohm, "мкм" the micrometre (the longer prefix
//   first). "см" and "дм" are the centimetre and decimetre ("См" is the
//   siemens).
// - "°C" (also with a Cyrillic С, "℃"), "%", "дБ", "дБм", "dB", "dBm",
//   "шт", "ppm" and "°" are units of their own that take no prefix: Known,
//   Base is the symbol itself, Factor 1; "к%" or "кшт" are unknown.
// - Anything else (no symbol, a prefix alone, "K", "В/мкс", a prefix in the
//   wrong case such as "МкФ" or "KOM") is not known.
struct TKVUnitScale
{
    bool Known = false; // false: the symbol has no scale; it compares only with its own unit
    QString Base;       // the base quantity's symbol: "Ф", "Ом", "м", "Гц", "В", "А", "Вт", "Гн", "с", "г"...
    double Factor = 1;  // a value in this unit × Factor = the value in Base
    int Power = 0;      // Factor is exactly 10^Power (every known unit's factor is a power of ten)
    bool Prefixed = false; // the symbol carries a prefix (or is "см"/"дм"); false for a base or an unknown unit
    bool TakesPrefix = false; // the base accepts prefixes ("°C", "%", "шт" do not)
};

TKVUnitScale KVUnitScale(const QString &ASymbol);

// The power of ten a prefix stands for ("мк" -6, "k" 3); false when the
// text is not exactly one prefix in its known case.
bool KVUnitPrefixExponent(const QString &AText, int &AExponent);

// A prefix written in another case than the one it is known in ("U", "N",
// "Мк", "MK"): such a text is ambiguous rather than unknown.
bool KVUnitPrefixInOtherCase(const QString &AText);

// Whether two units' values compare by magnitude (both known, one base).
bool KVSameQuantity(const TKVUnitScale &A, const TKVUnitScale &B);

// AValue × 10^APower, computed on the shortest decimal text of AValue, so
// that a value typed in one prefix and read in another is the double of the
// same decimal number ("0,435" мкФ is exactly the double of 435 нФ, which
// 0.435 * 1000 is not).
double KVShiftDecimal(double AValue, int APower);

// A unit as a stored value refers to it: its key (Id 0: no unit) and symbol.
struct TKVUnitRef
{
    quint32 DBId = 0;
    quint32 Id = 0;
    QString Symbol;
};

// How a value given in ACondition (a search condition, in its base
// parameter's unit) reads in AStored (the unit a parameter value is stored
// in): the power of ten to shift it by (KVShiftDecimal), or nothing when
// the two do not compare. The rules every search shares:
// - a condition without a unit compares with every stored value as it is
//   (there is nothing to convert from);
// - a value stored without a unit is taken in the condition's unit;
// - the same unit (by key or by symbol) compares as it is;
// - units of one known quantity compare by magnitude ("пФ" and "мкФ");
// - anything else does not compare (a unit without a scale compares only
//   with itself).
std::optional<int> KVConditionShift(const TKVUnitRef &ACondition, const TKVUnitRef &AStored);

// The scales of the units of one database, by unit key (DBID, ID). Read
// from T_UNIT in the caller's unit of work (KVReadUnitScales), so they
// always agree with the units that transaction sees: a unit changed or
// added is picked up by the next read, nothing is cached across
// transactions. The table is small (tens of rows), a read costs one short
// statement. A book or list that holds units keeps its own TKVUnitScales
// current with Set/Remove as it stores a unit.
class TKVUnitScales
{
public:
    struct TEntry
    {
        quint32 DBId = 0;
        quint32 Id = 0;
        QString Symbol;
        TKVUnitScale Scale;
    };

    // Computes the scale of the symbol and keeps it under the key,
    // replacing what was there.
    void Set(quint32 ADBId, quint32 AId, const QString &ASymbol);
    void Remove(quint32 ADBId, quint32 AId);
    void Clear() { FEntries.clear(); }

    // The unit under the key; nullptr when there is none.
    const TEntry *Find(quint32 ADBId, quint32 AId) const;
    // The scale of the unit under the key; an unknown key has no scale.
    TKVUnitScale Scale(quint32 ADBId, quint32 AId) const;
    // Every unit whose values compare with a value of AScale: the known units
    // of its base, or, for a scale that is not known, nothing (the caller
    // matches only its own unit). In key order.
    std::vector<TEntry> UnitsOfQuantity(const TKVUnitScale &AScale) const;
    // Every unit, in key order.
    std::vector<TEntry> Entries() const;
    int Count() const { return int(FEntries.size()); }

private:
    QHash<TKVPKey, TEntry> FEntries;
};

// Reads every unit of the database (T_UNIT) into scales.
TKVUnitScales KVReadUnitScales(TKVWork &AWork);

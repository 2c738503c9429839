#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

class TKVWork;

// One parameter row of a base parameter as the parametric search tests it
// (T_PARAM: the element type, the unit, the three numbers), NULLs kept.
struct TKVKeptParamRow
{
    enum : quint8 {
        HasMin = 1,
        HasTyp = 2,
        HasMax = 4,
        HasUnitId = 8,
        HasUnitDBId = 16,
    };
    quint32 ElementTypeDBId = 0;
    quint32 ElementTypeId = 0;
    quint32 UnitDBId = 0;
    quint32 UnitId = 0;
    double Min = 0;
    double Typ = 0;
    double Max = 0;
    quint8 Present = 0;
};
using TKVKeptParamRows = std::vector<TKVKeptParamRow>;

// The parameter rows of base parameters kept in memory for the parametric
// search, one set per attachment (TKVConnection::Serial), so that a search
// repeated over the same class does not read its rows again.
//
// A base parameter's rows are kept with the change notes of T_PARAM it had
// when they were read (KV_PARAM_CHANGE, see schema/KVProgramTables.h: their
// count and greatest ID, read before and after the rows). Every later use
// reads the notes again in the caller's transaction and reads the rows anew
// when they differ, so a write by this program, another seat or any other
// tool is seen by the next search as the statement would see it. A
// database without the notes (read-only, made by another program, the
// trigger inactive) keeps nothing: Available answers false and the caller
// searches with its statement.
//
// All members are called on one thread at a time (a lock guards the
// store). At most 1,5 million rows are kept (some 70 MB); the base
// parameters used longest ago are dropped first.
class TKVKeptParamValues
{
public:
    // Whether this transaction's database notes the changes of T_PARAM
    // (the trigger present and active).
    static bool Available(TKVWork &AWork);

    // The rows of the base parameter as AWork's transaction sees them, read
    // when the kept ones are stale. Only where Available: the notes are
    // read from KV_PARAM_CHANGE. The answer stays valid while the caller
    // holds it.
    static std::shared_ptr<const TKVKeptParamRows> Rows(TKVWork &AWork, quint32 ADBId, quint32 AId);

    // Forgets everything kept (tests: the next use reads the rows).
    static void Clear();
    // How many times rows were read from the database since the start
    // (tests: whether a search used the kept rows).
    static quint64 Reads();
};

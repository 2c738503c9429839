#pragma once

#include "model/KVTypes.h"
#include "model/ParamSearchList.h"

#include <QString>
#include <utility>
#include <vector>

class TKVQuery;
class TKVWork;

// The element types of the searched class that pass the conditions, found
// by one statement in the database: the parameter rows are reached through
// their base parameter key (indexed), each row is tested against the
// condition on its base parameter, and the passing rows are counted per
// element type. With psuMatchAll a type passes when every condition holds,
// with psuAny when one does; a type without parameter values never passes.
//
// Numbers compare by magnitude: a condition's values are in its base
// parameter's unit, and a parameter stored in another unit of the same
// quantity ("нФ" beside "мкФ") is tested against the values translated into
// its own unit. The statement holds one branch per unit of the quantity
// (each unit's translated bounds bound as parameters), so every branch is a
// range of the value indices on the base parameter key. Which units compare
// is decided by KVConditionShift: a parameter without a unit is read in the
// base parameter's unit, a unit without a scale compares only with itself,
// a base parameter without a unit compares every value as stored.
//
// The tests agree with TKVElementTypeBookData::TestParamOnPS (a numeric test
// of the specified kinds holds when the minimum, typical or maximum value
// passes; the range kinds take minimum…maximum as one range; text is found
// without regard to case). Conditions are taken one per base parameter (the
// first). Answers the keys (KVCatalogueKey) in no particular order.
//
// When every condition is numeric and the database notes the changes of
// its parameters (TKVKeptParamValues::Available), the conditions are tested
// in memory on the rows of their base parameters kept for the attachment
// (read by the first search of a base parameter and again after any write
// to its parameters), with the same tests on the same numbers as the
// statement; otherwise the statement answers (KVFindElementTypesByStatement).
std::vector<TKVPKey> KVFindElementTypesByParamSearch(TKVWork &AWork, const TKVParamSearchList &AConditions);

// The units a numeric condition is tested in with the same values: the
// units of one scale (and the values stored without a unit, which are read
// in the base parameter's unit), or every value when the base parameter has
// no unit.
struct TKVParamSearchBranch
{
    bool AnyUnit = false;
    bool NoUnit = false;
    std::vector<std::pair<quint32, quint32>> Units; // (DBID, ID)
    double Float1Val = 0; // the condition's values in these units
    double Float2Val = 0;
};

// One condition as the statement tests it.
struct TKVParamSearchPart
{
    int Index = 0; // its position in the list (names its parameters)
    TKVParamSearchData Data;
    std::vector<TKVParamSearchBranch> Branches;
};

// What the statement of a list of conditions is made of: the conditions
// used, each with the units it is tested in, read in the caller's unit of
// work (the base parameters' units and T_UNIT).
struct TKVParamSearchPlan
{
    TKVParamSearchUnion Union = psuMatchAll;
    std::vector<TKVParamSearchPart> Parts;
};
TKVParamSearchPlan KVPlanParamSearch(TKVWork &AWork, const TKVParamSearchList &AConditions);

// The statement for that plan (the values are bound parameters; only the
// shape depends on the plan).
QString KVParamSearchSql(const TKVParamSearchPlan &APlan);

// Binds the values of the plan on a query holding that statement (only the
// parameters the query holds).
void KVBindParamSearch(TKVQuery &AQuery, const TKVParamSearchPlan &APlan);

// The search by the statement alone (KVParamSearchSql), whatever is kept.
std::vector<TKVPKey> KVFindElementTypesByStatement(TKVWork &AWork, const TKVParamSearchPlan &APlan);

// Makes the element type list's parametric search mode take its rows from
// this search (KVParamSearchStatement): the keys found on the kept rows
// where KVFindElementTypesByParamSearch would find them there, else this
// statement joined to the class. Called once by the program and by tests
// that load that mode; AUseKept false always joins the statement (the
// comparisons of the two ways).
void KVInstallParamSearchStatement(bool AUseKept = true);

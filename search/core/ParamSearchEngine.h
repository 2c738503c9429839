#pragma once

#include "model/KVTypes.h"
#include "model/ParamSearchList.h"

#include <QString>
#include <vector>

class TKVQuery;
class TKVWork;

// The element types of the searched class that pass the conditions, found
// by one statement in the database: the parameter rows are reached through
// their base parameter key (indexed), each row is tested against the
// condition on its base parameter, and the passing rows are counted per
// element type. With psuMatchAll a type passes when every condition holds,
// with psuAny when one does; a type without parameter values never passes.
// The tests agree with TKVElementType::TestParamOnPS (a numeric test holds
// when the minimum, typical or maximum value passes; text is found without
// regard to case). Conditions are taken one per base parameter (the first).
// Answers the keys (KVCatalogueKey) in no particular order.
std::vector<TKVPKey> KVFindElementTypesByParamSearch(TKVWork &AWork, const TKVParamSearchList &AConditions);

// The statement KVFindElementTypesByParamSearch runs for these conditions
// (the values are bound parameters; only the shape depends on the list).
QString KVParamSearchSql(const TKVParamSearchList &AConditions);

// Binds the values of the conditions on a query holding that statement.
void KVBindParamSearch(TKVQuery &AQuery, const TKVParamSearchList &AConditions);

// Makes the element type list's parametric search mode take its rows from
// this statement (KVParamSearchStatement). Called once by the program and
// by tests that load that mode.
void KVInstallParamSearchStatement();

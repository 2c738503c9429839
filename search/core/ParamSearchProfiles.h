#pragma once

#include "model/ParamSearchList.h"

#include <QString>
#include <QVector>

class TKVWork;

// Stored search profiles (T_PSP with its conditions in T_PSP_ITEM). Every
// function runs inside the caller's unit of work and raises on a database
// error, so the caller's transaction rolls back as a whole.

constexpr int KVPSProfileNameLength = 128;

struct TKVPSProfileName
{
    quint32 Id = 0;
    QString Name;
};

// One condition as the dialog shows it: the criterion, and the base
// parameter's name and unit prefix (read with a stored profile; empty for a
// condition made in the dialog). BaseParamMissing: a stored condition whose
// base parameter no longer exists; the search leaves it out.
struct TKVPSCondition
{
    TKVParamSearchData Data;
    QString BaseParamName;
    QString UnitPrefix;
    bool BaseParamMissing = false;
};

struct TKVPSProfile
{
    quint32 ClassDBId = 0;
    quint32 ClassId = 0;
    QString ClassName;
    QString Name;
    // Only a stored 0 or 1 sets the union; anything else leaves it to the
    // caller (HasUnion false).
    bool HasUnion = false;
    TKVParamSearchUnion Union = psuMatchAll;
    QVector<TKVPSCondition> Conditions;
};

// Every profile, in the order the database gives them.
QVector<TKVPSProfileName> KVReadPSProfiles(TKVWork &AWork);

// The search type a stored code (V_SEARCHTYPE) stands for: 0..5 the
// specified kinds, 7 "допускает значение" and 8 "диапазон пересекается с"
// (codes the specified rows never hold); anything else "any value".
TKVParamSearchType KVStoredParamSearchType(qint64 ACode);

// Reads profile AId into AProfile; false when there is no such profile. The
// search type is read by KVStoredParamSearchType; NULL numbers read as 0.
bool KVLoadPSProfile(TKVWork &AWork, quint32 AId, TKVPSProfile &AProfile);

// Writes a new profile with its conditions; answers its ID.
quint32 KVInsertPSProfile(TKVWork &AWork, quint32 AClassDBId, quint32 AClassId, const QString &AName,
                          TKVParamSearchUnion AUnion, const QVector<TKVParamSearchData> &AConditions);

// Overwrites profile AId: its class and union, and exactly the conditions
// given (every stored condition of the profile is replaced, so a reloaded
// profile equals what was written). The name stays. False when the profile
// is gone.
bool KVOverwritePSProfile(TKVWork &AWork, quint32 AId, quint32 AClassDBId, quint32 AClassId,
                          TKVParamSearchUnion AUnion, const QVector<TKVParamSearchData> &AConditions);

// False when the profile is gone.
bool KVRenamePSProfile(TKVWork &AWork, quint32 AId, const QString &AName);

// Deletes the profile and its conditions; false when the profile was gone.
bool KVDeletePSProfile(TKVWork &AWork, quint32 AId);

// "Параметр" column: the name, with "(prefix)" when a prefix is known.
QString KVPSConditionCaption(const QString &ABaseParamName, const QString &AUnitPrefix);
// The same for a row: "(параметр удален)" for a missing base parameter.
QString KVPSConditionCaption(const TKVPSCondition &ACondition);

// The name of a class into AName; false when there is no such class.
bool KVReadPSClassName(TKVWork &AWork, quint32 AClassDBId, quint32 AClassId, QString &AName);

// The unit symbol of a base parameter (empty without unit), for reading
// typed values in that unit.
QString KVReadBaseParamUnitSymbol(TKVWork &AWork, quint32 ABaseParamDBId, quint32 ABaseParamId);

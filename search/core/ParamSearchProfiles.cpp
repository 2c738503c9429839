/*
 * Stores search profiles as one T_PSP row (class, name, union) with its conditions as T_PSP_ITEM
 * rows keyed by PSPID. Writers bind each condition through BindConditionValues, which fills only
 * the value columns of its search type. Readers turn the stored type code back into an enum value
 * through KVStoredParamSearchType. Overwrite and delete remove every item of the profile before
 * writing new items or removing the head row. Each function takes its queries from the caller's
 * TKVWork and closes each one before the next is used.
 */
#include "search/core/ParamSearchProfiles.h"

#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "model/CatalogueEnums.h"

namespace {

// Keys are unsigned in memory and INTEGER in the database: the same 32 bits.
void BindUInt(TKVQuery &AQuery, const QString &AName, quint32 AValue)
{
    // The bits pass unchanged, so a key above 2147483647 binds as a negative INTEGER: 3000000000
    // binds as -1294967296. The readers in this file take keys back through AsUInt.
    AQuery.SetInt(AName, qint32(AValue));
}

// The value columns of one condition: only those of its search type are
// filled, the others are NULL.
void BindConditionValues(TKVQuery &AQuery, const TKVParamSearchData &AData)
{
    const QString float1 = QStringLiteral("VAR_V_FLOAT1");
    const QString float2 = QStringLiteral("VAR_V_FLOAT2");
    const QString str = QStringLiteral("VAR_V_STRVAL");
    const QString logic = QStringLiteral("VAR_V_LOGICVAL");
    const QString any = QStringLiteral("VAR_V_ANYVAL");
    // Every value parameter is set on each call, so a column outside the condition's search type
    // is written as NULL instead of keeping a value bound for the previous condition on the same
    // query.
    for (const QString &name : {float1, float2, str, logic, any})
        AQuery.SetNull(name);
    // The enum's code is stored as it stands; KVLoadPSProfile maps it back through
    // KVStoredParamSearchType.
    AQuery.SetInt(QStringLiteral("VAR_V_SEARCHTYPE"), int(AData.SearchType));
    switch (AData.SearchType) {
    case pstNumeric:
    case pstGoENumeric:
    case pstLoENumeric:
        AQuery.SetDouble(float1, AData.Float1Val);
        break;
    // A permitted-value test needs one number, like the single-bound kinds above; only the two
    // range kinds fill both numbers.
    case pstAllowsValue:
        AQuery.SetDouble(float1, AData.Float1Val);
        break;
    case pstNumericInRange:
    case pstRangeOverlaps:
        AQuery.SetDouble(float1, AData.Float1Val);
        AQuery.SetDouble(float2, AData.Float2Val);
        break;
    case pstSubString:
        AQuery.SetText(str, AData.StrVal);
        break;
    case pstLogic:
        AQuery.SetInt(logic, AData.LogicVal ? 1 : 0);
        break;
    // V_ANYVAL is non-NULL only for pstAny, and KVLoadPSProfile sets SearchAnyVal from exactly
    // that.
    case pstAny:
        AQuery.SetInt(any, 1);
        break;
    }
}

// One INSERT statement serves every condition. It is re-bound, executed and closed for each
// element, so rows are written in list order, all under AProfileId.
void InsertConditions(TKVWork &AWork, quint32 AProfileId, const QVector<TKVParamSearchData> &AConditions)
{
    TKVQuery &insert = AWork.Query(QStringLiteral(
        "INSERT INTO T_PSP_ITEM (ID, PSPID, BASEPARAMDBID, BASEPARAMID, V_SEARCHTYPE, V_FLOAT1, V_FLOAT2, "
        "V_STRVAL, V_LOGICVAL, V_ANYVAL) VALUES (NULL, :VAR_PSPID, :VAR_BASEPARAMDBID, :VAR_BASEPARAMID, "
        ":VAR_V_SEARCHTYPE, :VAR_V_FLOAT1, :VAR_V_FLOAT2, :VAR_V_STRVAL, :VAR_V_LOGICVAL, :VAR_V_ANYVAL)"));
    for (const TKVParamSearchData &data : AConditions) {
        BindUInt(insert, QStringLiteral("VAR_PSPID"), AProfileId);
        BindUInt(insert, QStringLiteral("VAR_BASEPARAMDBID"), data.BaseParamDBId);
        BindUInt(insert, QStringLiteral("VAR_BASEPARAMID"), data.BaseParamId);
        BindConditionValues(insert, data);
        insert.Execute();
        insert.Close();
    }
}

} // namespace

// Any code that equals none of the listed enumerators, such as a negative value or one beyond the
// enum, becomes pstAny, so a stored row never yields an out-of-range search type.
TKVParamSearchType KVStoredParamSearchType(qint64 ACode)
{
    switch (ACode) {
    case pstNumeric:
    case pstGoENumeric:
    case pstLoENumeric:
    case pstNumericInRange:
    case pstSubString:
    case pstLogic:
    case pstAllowsValue:
    case pstRangeOverlaps:
        return TKVParamSearchType(ACode);
    default:
        break;
    }
    return pstAny;
}

QVector<TKVPSProfileName> KVReadPSProfiles(TKVWork &AWork)
{
    QVector<TKVPSProfileName> profiles;
    TKVQuery &query = AWork.Query(QStringLiteral("SELECT ID, S_NAME FROM T_PSP"));
    // A name longer than KVPSProfileNameLength is cut on reading, just as it is on writing.
    for (query.Open(); !query.Eof(); query.Next())
        profiles.push_back({query.AsUInt(QStringLiteral("ID")),
                            query.AsString(QStringLiteral("S_NAME")).left(KVPSProfileNameLength)});
    query.Close();
    return profiles;
}

bool KVLoadPSProfile(TKVWork &AWork, quint32 AId, TKVPSProfile &AProfile)
{
    // AProfile is cleared first, so a false answer leaves it at its defaults instead of holding an
    // earlier profile's data.
    AProfile = TKVPSProfile();
    // The LEFT JOIN keeps a profile whose class row is gone; only a missing T_PSP row makes the
    // load fail.
    TKVQuery &head = AWork.Query(QStringLiteral(
        "SELECT FIRST 1 SKIP 0 TPSP.CLASSDBID, TPSP.CLASSID, TPSP.S_NAME, TPSP.V_PSUTYPE, TC.S_NAME AS CLASSNAME "
        "FROM T_PSP TPSP LEFT JOIN T_CLASS TC ON TC.DBID = TPSP.CLASSDBID AND TC.ID = TPSP.CLASSID "
        "WHERE TPSP.ID = :VAR_ID"));
    BindUInt(head, QStringLiteral("VAR_ID"), AId);
    head.Open();
    if (head.Eof()) {
        head.Close();
        return false;
    }
    AProfile.ClassDBId = head.AsUInt(QStringLiteral("CLASSDBID"));
    AProfile.ClassId = head.AsUInt(QStringLiteral("CLASSID"));
    AProfile.ClassName = head.AsString(QStringLiteral("CLASSNAME"));
    AProfile.Name = head.AsString(QStringLiteral("S_NAME"));
    // The union is taken only when it is psuMatchAll or psuAny; NULL or any other code leaves
    // HasUnion false.
    if (!head.IsNull(QStringLiteral("V_PSUTYPE"))) {
        const qint64 unionType = head.AsInt(QStringLiteral("V_PSUTYPE"));
        if (unionType == psuMatchAll || unionType == psuAny) {
            AProfile.HasUnion = true;
            AProfile.Union = TKVParamSearchUnion(unionType);
        }
    }
    head.Close();

    // Both joins are LEFT, so an item whose base parameter is gone still loads. TBP.ID is then
    // NULL, and BASEPARAMFOUND flags the item as missing.
    TKVQuery &items = AWork.Query(QStringLiteral(
        "SELECT TPSPI.ID, TPSPI.BASEPARAMDBID, TPSPI.BASEPARAMID, TPSPI.V_SEARCHTYPE, TPSPI.V_FLOAT1, "
        "TPSPI.V_FLOAT2, TPSPI.V_STRVAL, TPSPI.V_LOGICVAL, TPSPI.V_ANYVAL, TBP.S_NAME AS BASEPARAMNAME, "
        "TBP.ID AS BASEPARAMFOUND, TU.S_PREFIX AS UNITPREFIX FROM T_PSP_ITEM TPSPI "
        "LEFT JOIN T_BASE_PARAM TBP ON TBP.DBID = TPSPI.BASEPARAMDBID AND TBP.ID = TPSPI.BASEPARAMID "
        "LEFT JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND TU.ID = TBP.UNITID "
        "WHERE TPSPI.PSPID = :VAR_ID ORDER BY TPSPI.ID"));
    BindUInt(items, QStringLiteral("VAR_ID"), AId);
    for (items.Open(); !items.Eof(); items.Next()) {
        TKVPSCondition condition;
        TKVParamSearchData &data = condition.Data;
        data.BaseParamDBId = items.AsUInt(QStringLiteral("BASEPARAMDBID"));
        data.BaseParamId = items.AsUInt(QStringLiteral("BASEPARAMID"));
        const qint64 type = items.AsInt(QStringLiteral("V_SEARCHTYPE"));
        data.SearchType = KVStoredParamSearchType(type);
        data.Float1Val = items.AsDouble(QStringLiteral("V_FLOAT1"));
        data.Float2Val = items.AsDouble(QStringLiteral("V_FLOAT2"));
        data.StrVal = items.AsString(QStringLiteral("V_STRVAL"));
        // Only a stored 1 reads as true; 0 or any other number reads as false.
        data.LogicVal = items.AsInt(QStringLiteral("V_LOGICVAL")) == 1;
        data.SearchAnyVal = !items.IsNull(QStringLiteral("V_ANYVAL"));
        condition.BaseParamName = items.AsString(QStringLiteral("BASEPARAMNAME"));
        condition.UnitPrefix = items.AsString(QStringLiteral("UNITPREFIX"));
        condition.BaseParamMissing = items.IsNull(QStringLiteral("BASEPARAMFOUND"));
        AProfile.Conditions.push_back(condition);
    }
    items.Close();
    return true;
}

quint32 KVInsertPSProfile(TKVWork &AWork, quint32 AClassDBId, quint32 AClassId, const QString &AName,
                          TKVParamSearchUnion AUnion, const QVector<TKVParamSearchData> &AConditions)
{
    // INSERT_PSP creates the head row and returns its new ID as O_ID. That ID is read before
    // Close, and only then are the conditions written under it.
    TKVQuery &insert = AWork.Query(
        QStringLiteral("EXECUTE PROCEDURE INSERT_PSP (:I_CLASSDBID, :I_CLASSID, :I_S_NAME, :I_V_PSUTYPE)"));
    BindUInt(insert, QStringLiteral("I_CLASSDBID"), AClassDBId);
    BindUInt(insert, QStringLiteral("I_CLASSID"), AClassId);
    insert.SetText(QStringLiteral("I_S_NAME"), AName.left(KVPSProfileNameLength));
    insert.SetInt(QStringLiteral("I_V_PSUTYPE"), int(AUnion));
    insert.Execute();
    const quint32 id = insert.AsUInt(QStringLiteral("O_ID"));
    insert.Close();
    InsertConditions(AWork, id, AConditions);
    return id;
}

bool KVOverwritePSProfile(TKVWork &AWork, quint32 AId, quint32 AClassDBId, quint32 AClassId,
                          TKVParamSearchUnion AUnion, const QVector<TKVParamSearchData> &AConditions)
{
    TKVQuery &update = AWork.Query(QStringLiteral(
        "UPDATE T_PSP SET CLASSDBID = :VAR_CLASSDBID, CLASSID = :VAR_CLASSID, V_PSUTYPE = :VAR_V_PSUTYPE "
        "WHERE ID = :VAR_ID"));
    BindUInt(update, QStringLiteral("VAR_CLASSDBID"), AClassDBId);
    BindUInt(update, QStringLiteral("VAR_CLASSID"), AClassId);
    update.SetInt(QStringLiteral("VAR_V_PSUTYPE"), int(AUnion));
    BindUInt(update, QStringLiteral("VAR_ID"), AId);
    update.Execute();
    // When no row matched, the function returns before the delete, so the items of a missing
    // profile are never touched.
    const bool found = update.RowsAffected() > 0;
    update.Close();
    if (!found)
        return false;
    // The profile holds exactly the listed conditions afterwards: those of
    // another class and those no longer listed go alike.
    TKVQuery &clear = AWork.Query(QStringLiteral("DELETE FROM T_PSP_ITEM WHERE PSPID = :VAR_PSPID"));
    BindUInt(clear, QStringLiteral("VAR_PSPID"), AId);
    clear.Execute();
    clear.Close();
    InsertConditions(AWork, AId, AConditions);
    return true;
}

bool KVRenamePSProfile(TKVWork &AWork, quint32 AId, const QString &AName)
{
    TKVQuery &update = AWork.Query(QStringLiteral("UPDATE T_PSP SET S_NAME = :VAR_S_NAME WHERE ID = :VAR_ID"));
    update.SetText(QStringLiteral("VAR_S_NAME"), AName.left(KVPSProfileNameLength));
    BindUInt(update, QStringLiteral("VAR_ID"), AId);
    update.Execute();
    const bool found = update.RowsAffected() > 0;
    update.Close();
    return found;
}

bool KVDeletePSProfile(TKVWork &AWork, quint32 AId)
{
    // The conditions are deleted before the head row, so no item remains pointing at a removed
    // profile. They are deleted even when the profile is gone; the answer depends only on the head
    // row.
    TKVQuery &items = AWork.Query(QStringLiteral("DELETE FROM T_PSP_ITEM WHERE PSPID = :VAR_ID"));
    BindUInt(items, QStringLiteral("VAR_ID"), AId);
    items.Execute();
    items.Close();
    TKVQuery &profile = AWork.Query(QStringLiteral("DELETE FROM T_PSP WHERE ID = :VAR_ID"));
    BindUInt(profile, QStringLiteral("VAR_ID"), AId);
    profile.Execute();
    const bool found = profile.RowsAffected() > 0;
    profile.Close();
    return found;
}

QString KVPSConditionCaption(const QString &ABaseParamName, const QString &AUnitPrefix)
{
    // For example, base parameter "C" with prefix "нФ" gives "C (нФ)"; an empty prefix gives just
    // "C".
    return AUnitPrefix.isEmpty() ? ABaseParamName : QStringLiteral("%1 (%2)").arg(ABaseParamName, AUnitPrefix);
}

QString KVPSConditionCaption(const TKVPSCondition &ACondition)
{
    if (ACondition.BaseParamMissing)
        return QStringLiteral("(параметр удален)");
    return KVPSConditionCaption(ACondition.BaseParamName, ACondition.UnitPrefix);
}

QString KVReadBaseParamUnitSymbol(TKVWork &AWork, quint32 ABaseParamDBId, quint32 ABaseParamId)
{
    TKVQuery &query = AWork.Query(QStringLiteral(
        "SELECT FIRST 1 SKIP 0 TU.S_PREFIX AS UNITPREFIX FROM T_BASE_PARAM TBP "
        "LEFT JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND TU.ID = TBP.UNITID "
        "WHERE TBP.DBID = :VAR_DBID AND TBP.ID = :VAR_ID"));
    BindUInt(query, QStringLiteral("VAR_DBID"), ABaseParamDBId);
    BindUInt(query, QStringLiteral("VAR_ID"), ABaseParamId);
    query.Open();
    // A missing base parameter and a base parameter without a unit both give an empty symbol here.
    const QString symbol = query.Eof() ? QString() : query.AsString(QStringLiteral("UNITPREFIX"));
    query.Close();
    return symbol;
}

bool KVReadPSClassName(TKVWork &AWork, quint32 AClassDBId, quint32 AClassId, QString &AName)
{
    TKVQuery &query = AWork.Query(QStringLiteral(
        "SELECT FIRST 1 SKIP 0 S_NAME FROM T_CLASS WHERE DBID = :VAR_CLASSDBID AND ID = :VAR_CLASSID"));
    BindUInt(query, QStringLiteral("VAR_CLASSDBID"), AClassDBId);
    BindUInt(query, QStringLiteral("VAR_CLASSID"), AClassId);
    query.Open();
    const bool found = !query.Eof();
    if (found)
        AName = query.AsString(QStringLiteral("S_NAME"));
    query.Close();
    return found;
}

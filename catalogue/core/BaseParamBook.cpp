/*
 * Supplies the base-parameter list of one class and the database statements of its card. The list
 * class gives the generic book its captions, columns and SQL. ResolveColumns caches field handles
 * in FColumns, which StoreRow then reads for each row it adds to FBaseParamList. The free
 * functions load, insert and update one record. KVUpdateBaseParam also carries a changed unit or
 * UPID into the T_PARAM rows that refer to the base parameter, and KVParamUpdateUPIDAndUnit
 * rewrites those rows on request. The writes run through MainWork().Write.
 */
#include "catalogue/core/BaseParamBook.h"

#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "model/RecordHelpers.h"

namespace {

QString Text(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsString(QLatin1String(AName));
}
QDateTime Moment(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsDateTime(QLatin1String(AName));
}
quint32 Number(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsUInt(QLatin1String(AName));
}

// Id 0 means no unit, so two empty references are equal whatever their DBIds: (3, 0) and (9, 0)
// match. Meanwhile (3, 5) and (9, 5) differ, and (3, 5) against (3, 0) differs.
bool SameUnit(quint32 ALeftDBId, quint32 ALeftId, quint32 ARightDBId, quint32 ARightId)
{
    if (ALeftId == 0 || ARightId == 0)
        return ALeftId == ARightId;
    return ALeftDBId == ARightDBId && ALeftId == ARightId;
}

// Either the options force read-only or the current database is marked so; either one makes
// KVParamUpdateUPIDAndUnit answer -1.
bool DataBaseReadOnly(const TdmMain &ADm)
{
    return ADm.Options().ReadOnlyInForce || ADm.GetCurrentDBReadOnly();
}

// Whether a change is carried into the bound parameters under the
// three-way option: never, after the question, always.
bool Carry(int AOption, TKVMessageService &AMessages, const QString &AQuestion)
{
    // Only twAutomatic, or a Yes to the twAsk question, gives true; a No and every other converted
    // value give false.
    switch (KVThreeWay(AOption)) {
    case twAutomatic:
        return true;
    case twAsk:
        return AMessages.ShowMessage(AQuestion, mtConfirmation, TKVButtons(mbYes) | mbNo) == mbYes;
    default:
        return false;
    }
}

// Read before the rows so that WindowCaption and the list carry the class name.
const QString SClassNameSql = QStringLiteral("SELECT S_NAME FROM T_CLASS WHERE DBID = :VAR_CLASSDBID AND ID = :VAR_CLASSID");

// The columns of a list row: the base parameter and its unit's prefix.
const QString SRowColumns = QStringLiteral(
    "TBP.DBID, TBP.ID, TBP.UNITDBID, TBP.UNITID, TBP.S_NAME, TBP.S_DESCRIPTION, TBP.V_SELVALTYPE, TBP.UPID, "
    "TBP.C_TIMESTAMP, TBP.U_TIMESTAMP, TBP.R_TIMESTAMP, TU.S_PREFIX AS UNITPREFIX, TU.S_NAMEDEF AS UNITNAMEDEF "
    "FROM T_BASE_PARAM TBP LEFT JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND TU.ID = TBP.UNITID "
    "WHERE TBP.CLASSDBID = :VAR_CLASSDBID AND TBP.CLASSID = :VAR_CLASSID");

} // namespace

// ---------------------------------------------------------------- the book

QString TKVBaseParamBookData::WindowCaption() const
{
    // Until LoadData has run, ClassName() is empty, so the caption starts with " - ".
    return QStringLiteral("%1 - %2").arg(ClassName(), BookTitle());
}

QList<TKVBookColumn> TKVBaseParamBookData::Columns() const
{
    return {{QStringLiteral("Обозначение"), 160, skText},
            {QStringLiteral("Описание"), 160, skText},
            {QStringLiteral("Отбор значения"), 100, skText},
            {QStringLiteral("UPID"), 80, skText}};
}

// The select dialog uses one key for every class, while the window key carries the class key, so
// each class keeps its own saved settings.
TKVLocalConfigKey TKVBaseParamBookData::LocalConfigKey(bool ASelect) const
{
    TKVLocalConfigKey key;
    if (ASelect) {
        key.ObjType = lcoBaseParamSelect;
    } else {
        key.ObjType = lcoBaseParamWindow;
        key.ObjDBId = ClassDBId();
        key.ObjId = ClassId();
    }
    return key;
}

QString TKVBaseParamBookData::Cell(int ARow, int AColumn) const
{
    const TKVBaseParam *param = FBaseParamList.Items(ARow);
    switch (AColumn) {
    case 0:
        // With no unit the name stands alone; otherwise the unit prefix follows in parentheses,
        // e.g. name "U" with prefix "m" shows "U (m)".
        if (param->UnitId() == 0)
            return param->Name();
        return QStringLiteral("%1 (%2)").arg(param->Name(), param->UnitPrefix());
    case 1:
        return param->Description();
    case 2:
        return KVSelectValueTypeCaption(param->SelectValueType());
    case 3:
        return param->UPId();
    default:
        return QString();
    }
}

QString TKVBaseParamBookData::CopyNameText(int ARow) const
{
    // Example: caption C with description D gives "C [D]"; with an empty description the caption
    // alone is returned.
    const QString &description = FBaseParamList.Items(ARow)->Description();
    if (description.isEmpty())
        return Caption(ARow);
    return QStringLiteral("%1 [%2]").arg(Caption(ARow), description);
}

QString TKVBaseParamBookData::FilterText(int ARow) const
{
    const TKVBaseParam *param = FBaseParamList.Items(ARow);
    // Name and description sit on separate lines, so the filter can match a row by either one.
    return param->Name() + QLatin1Char('\n') + param->Description();
}

void TKVBaseParamBookData::BindSelection(TKVQuery &AQuery) const
{
    // This class key narrows loading, counting and re-reading to the one class; both ids are
    // passed as signed 32-bit values.
    AQuery.SetInt(QStringLiteral("VAR_CLASSDBID"), qint32(ClassDBId()));
    AQuery.SetInt(QStringLiteral("VAR_CLASSID"), qint32(ClassId()));
}

bool TKVBaseParamBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    return LoadOwnedData(
        ADm, AProgress, SClassNameSql,
        [this](const TKVQuery *AClass) {
            // A null query means the class row is missing: the name is cleared and the rows still
            // load.
            FBaseParamList.SetClassName(AClass ? AClass->AsString(QStringLiteral("S_NAME")) : QString());
        },
        ClassDBId(), ClassId());
}

QString TKVBaseParamBookData::CountSql() const
{
    return QStringLiteral(
        "SELECT COUNT(ID) AS N FROM T_BASE_PARAM WHERE CLASSDBID = :VAR_CLASSDBID AND CLASSID = :VAR_CLASSID");
}

QString TKVBaseParamBookData::SelectAllSql() const
{
    // SRowColumns already ends in the class condition, so nothing is appended here.
    return QStringLiteral("SELECT ") + SRowColumns;
}

QString TKVBaseParamBookData::SelectOneSql() const
{
    // The record key is added to the class condition, so asking for a key that belongs to another
    // class finds no row.
    return QStringLiteral("SELECT FIRST 1 SKIP 0 ") + SRowColumns
           + QStringLiteral(" AND TBP.DBID = :VAR_DBID AND TBP.ID = :VAR_ID");
}

void TKVBaseParamBookData::ResolveColumns(const TKVQuery &AQuery)
{
    // Every handle StoreRow reads is cached here, so this must run on a query before StoreRow
    // reads rows from it.
    FColumns.Key = KVResolveKeyFields(AQuery, KeyKind());
    FColumns.UnitDBId = AQuery.Field(QStringLiteral("UNITDBID"));
    FColumns.UnitId = AQuery.Field(QStringLiteral("UNITID"));
    FColumns.Name = AQuery.Field(QStringLiteral("S_NAME"));
    FColumns.Description = AQuery.Field(QStringLiteral("S_DESCRIPTION"));
    FColumns.SelectValueType = AQuery.Field(QStringLiteral("V_SELVALTYPE"));
    FColumns.UPId = AQuery.Field(QStringLiteral("UPID"));
    FColumns.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    FColumns.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
    FColumns.Replicated = AQuery.Field(QStringLiteral("R_TIMESTAMP"));
    FColumns.UnitPrefix = AQuery.Field(QStringLiteral("UNITPREFIX"));
}

bool TKVBaseParamBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // The stored selection value is an index and is turned back into the enum by
    // IndexToSelectValueType.
    return KVStoreCatalogueRow(FBaseParamList, AQuery, AStore, c.Key, AQuery.AsUInt(c.UnitDBId),
                               AQuery.AsUInt(c.UnitId), AQuery.AsString(c.Name), AQuery.AsString(c.Description),
                               IndexToSelectValueType(int(AQuery.AsInt(c.SelectValueType))),
                               AQuery.AsString(c.UPId), AQuery.AsDateTime(c.Created), AQuery.AsDateTime(c.Updated),
                               AQuery.AsDateTime(c.Replicated), AQuery.AsString(c.UnitPrefix));
}

QStringList TKVBaseParamBookData::DeleteReferenceTests() const
{
    // The statement yields a row only when some T_PARAM still refers to this base parameter;
    // rdb$database has one row, so the answer is one row or none.
    return {QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_PARAM WHERE "
                           "BASEPARAMDBID = :VAR_DBID AND BASEPARAMID = :VAR_ID)")};
}

QString TKVBaseParamBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_BASE_PARAM WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

// ---------------------------------------------------------------- the card

TKVBookResult KVLoadBaseParam(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVBaseParam &ARecord)
{
    // Class name and unit prefix come through LEFT JOINs, so a base parameter whose class or unit
    // row is missing still loads.
    return KVReadRecordRow(
        ADm, bkkCatalogue,
        QStringLiteral("SELECT FIRST 1 SKIP 0 TBP.CLASSDBID, TBP.CLASSID, TBP.UNITDBID, TBP.UNITID, TBP.S_NAME, "
                       "TBP.S_DESCRIPTION, TBP.UPID, TBP.V_SELVALTYPE, TBP.C_TIMESTAMP, TBP.U_TIMESTAMP, "
                       "TBP.R_TIMESTAMP, TCL.S_NAME AS CLASSNAME, TU.S_PREFIX AS UNITPREFIX FROM T_BASE_PARAM TBP "
                       "LEFT JOIN T_CLASS TCL ON TCL.DBID = TBP.CLASSDBID AND TCL.ID = TBP.CLASSID "
                       "LEFT JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND TU.ID = TBP.UNITID "
                       "WHERE TBP.DBID = :VAR_DBID AND TBP.ID = :VAR_ID"),
        ADBId, AId, [&](const TKVQuery &AQuery) {
            ARecord.UpdateData(Number(AQuery, "CLASSDBID"), Number(AQuery, "CLASSID"), Number(AQuery, "UNITDBID"),
                               Number(AQuery, "UNITID"), Text(AQuery, "S_NAME"), Text(AQuery, "S_DESCRIPTION"),
                               IndexToSelectValueType(int(AQuery.AsInt(QStringLiteral("V_SELVALTYPE")))),
                               Text(AQuery, "UPID"), Moment(AQuery, "C_TIMESTAMP"), Moment(AQuery, "U_TIMESTAMP"),
                               Moment(AQuery, "R_TIMESTAMP"), Text(AQuery, "UNITPREFIX"), Text(AQuery, "CLASSNAME"));
        });
}

TKVBookResult KVLoadClassName(TdmMain &ADm, quint32 AClassDBId, quint32 AClassId, QString &AName)
{
    return KVReadRecordRow(ADm, bkkCatalogue,
                           QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME FROM T_CLASS "
                                          "WHERE DBID = :VAR_DBID AND ID = :VAR_ID"),
                           AClassDBId, AClassId, [&](const TKVQuery &AQuery) { AName = Text(AQuery, "S_NAME"); });
}

bool KVInsertBaseParam(TdmMain &ADm, TKVBaseParam &ARecord)
{
    // This placeholder list names the procedure inputs; every name in it is bound in the lambda
    // below, with V_FLAG fixed at 0.
    return KVInsertCatalogueRecord(
        ADm, QStringLiteral("INSERT_BASE_PARAM"),
        QStringLiteral(":I_CLASSDBID, :I_CLASSID, :I_UNITDBID, :I_UNITID, :I_S_NAME, :I_S_DESCRIPTION, "
                       ":I_V_SELVALTYPE, :I_UPID, :I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            AQuery.SetInt(QStringLiteral("I_CLASSDBID"), qint32(ARecord.BPClassDBId()));
            AQuery.SetInt(QStringLiteral("I_CLASSID"), qint32(ARecord.BPClassId()));
            // The I_UNIT prefix fills both I_UNITDBID and I_UNITID from the record's unit key.
            KVBindRecordRef(AQuery, QStringLiteral("I_UNIT"), ARecord.UnitDBId(), ARecord.UnitId());
            AQuery.SetText(QStringLiteral("I_S_NAME"), ARecord.Name());
            AQuery.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), ARecord.Description());
            AQuery.SetInt(QStringLiteral("I_V_SELVALTYPE"), ARecord.GetSelectValueTypeIndex());
            AQuery.SetTextOrNull(QStringLiteral("I_UPID"), ARecord.UPId());
            AQuery.SetInt(QStringLiteral("I_V_FLAG"), 0);
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        ARecord);
}

bool KVUpdateBaseParam(TdmMain &ADm, TKVMessageService &AMessages, const TKVBaseParam &ARecord,
                       TKVBaseParamStoredRefs &AStored, TKVBaseParamPropagation *AResult)
{
    // Without a connection nothing runs, AStored is left as it was, and AResult is not written.
    if (!ADm.GetDBConnected())
        return false;
    // The options are read once, before the work, so the same values decide both the questions
    // asked inside the work and the notices shown after it.
    const int unitOption = KVThreeWay(ADm.Options().ChangeUnitOnBaseParam);
    const int upidOption = KVThreeWay(ADm.Options().ChangeUPIDOnBaseParam);
    // Change is measured against AStored rather than against the database row, i.e. against what
    // the card last read or saved.
    const bool unitChanged = !SameUnit(ARecord.UnitDBId(), ARecord.UnitId(), AStored.UnitDBId, AStored.UnitId);
    const bool upidChanged = ARecord.UPId() != AStored.UPId;
    TKVBaseParamPropagation done;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        // Cleared at the start of the work body, so the counts reported afterwards come only from
        // statements run in that body.
        done = TKVBaseParamPropagation();
        TKVQuery &update = AWork.Query(QStringLiteral(
            "UPDATE T_BASE_PARAM SET UNITDBID = :VAR_UNITDBID, UNITID = :VAR_UNITID, S_NAME = :VAR_S_NAME, "
            "S_DESCRIPTION = :VAR_S_DESCRIPTION, V_SELVALTYPE = :VAR_V_SELVALTYPE, UPID = :VAR_UPID, "
            "V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE DBID = :VAR_DBID AND ID = :VAR_ID"));
        KVBindRecordRef(update, QStringLiteral("VAR_UNIT"), ARecord.UnitDBId(), ARecord.UnitId());
        update.SetText(QStringLiteral("VAR_S_NAME"), ARecord.Name());
        update.SetTextOrNull(QStringLiteral("VAR_S_DESCRIPTION"), ARecord.Description());
        update.SetInt(QStringLiteral("VAR_V_SELVALTYPE"), ARecord.GetSelectValueTypeIndex());
        update.SetTextOrNull(QStringLiteral("VAR_UPID"), ARecord.UPId());
        update.SetInt(QStringLiteral("VAR_V_FLAG"), 0);
        update.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        KVBindRecordKey(update, bkkCatalogue, ARecord.DBId(), ARecord.Id());
        update.Execute();
        update.Close();
        // The main row is written first; when neither the unit nor the UPID changed, there is
        // nothing to carry and both counts stay -1.
        if (!unitChanged && !upidChanged)
            return;

        TKVQuery &bound = AWork.Query(QStringLiteral(
            "SELECT 1 FROM RDB$DATABASE WHERE EXISTS(SELECT FIRST 1 SKIP 0 ID FROM T_PARAM "
            "WHERE BASEPARAMDBID = :VAR_BASEPARAMDBID AND BASEPARAMID = :VAR_BASEPARAMID)"));
        KVBindRecordRef(bound, QStringLiteral("VAR_BASEPARAM"), ARecord.DBId(), ARecord.Id());
        bound.Open();
        // Checked before any question, so the user is never asked when no parameter is bound.
        const bool anyBound = !bound.Eof();
        bound.Close();
        if (!anyBound)
            return;

        // Carry runs only after unitChanged is true, so the question appears only for a real
        // change of unit.
        if (unitChanged && Carry(unitOption, AMessages, KVBaseParamText::UnitQuestion())) {
            // The parameters that carried the previous unit take the new
            // one; a parameter with a unit of its own keeps it.
            TKVQuery &units = AWork.Query(QStringLiteral(
                "UPDATE T_PARAM SET UNITDBID = :VAR_UNITDBID, UNITID = :VAR_UNITID "
                "WHERE BASEPARAMDBID = :VAR_BASEPARAMDBID AND BASEPARAMID = :VAR_BASEPARAMID "
                "AND UNITDBID IS NOT DISTINCT FROM :VAR_OLDUNITDBID AND UNITID IS NOT DISTINCT FROM :VAR_OLDUNITID"));
            // IS NOT DISTINCT FROM lets a NULL old unit match parameters whose unit is NULL. With
            // old unit (1, 4), only rows holding exactly (1, 4) move, and a parameter with another
            // unit keeps it.
            KVBindRecordRef(units, QStringLiteral("VAR_UNIT"), ARecord.UnitDBId(), ARecord.UnitId());
            KVBindRecordRef(units, QStringLiteral("VAR_BASEPARAM"), ARecord.DBId(), ARecord.Id());
            KVBindRecordRef(units, QStringLiteral("VAR_OLDUNIT"), AStored.UnitDBId, AStored.UnitId);
            units.Execute();
            done.UnitRows = units.RowsAffected();
            units.Close();
        }
        // Unlike the unit, the UPID goes to every bound parameter, whatever its current value.
        if (upidChanged && Carry(upidOption, AMessages, KVBaseParamText::UPIdQuestion())) {
            TKVQuery &upids = AWork.Query(QStringLiteral(
                "UPDATE T_PARAM SET UPID = :VAR_UPID "
                "WHERE BASEPARAMDBID = :VAR_BASEPARAMDBID AND BASEPARAMID = :VAR_BASEPARAMID"));
            upids.SetTextOrNull(QStringLiteral("VAR_UPID"), ARecord.UPId());
            KVBindRecordRef(upids, QStringLiteral("VAR_BASEPARAM"), ARecord.DBId(), ARecord.Id());
            upids.Execute();
            done.UPIdRows = upids.RowsAffected();
            upids.Close();
        }
    });
    // When the work fails, AStored and AResult are left untouched.
    if (!ok)
        return false;
    // AStored now holds the saved unit and UPID, so a second save with no further change carries
    // nothing.
    AStored = TKVBaseParamStoredRefs::Of(ARecord);
    if (AResult)
        *AResult = done;
    // The counts are told once they are committed.
    if (unitOption == twAsk && done.UnitRows > 0)
        AMessages.ShowMessage(KVBaseParamText::Updated(done.UnitRows), mtInformation, mbOK);
    // A count of -1 (statement not run) or 0 gives no notice; the notices appear only after the
    // work has finished successfully.
    if (upidOption == twAsk && done.UPIdRows > 0)
        AMessages.ShowMessage(KVBaseParamText::Updated(done.UPIdRows), mtInformation, mbOK);
    return true;
}

int KVParamUpdateUPIDAndUnit(TdmMain &ADm, const TKVBaseParam &ABaseParam)
{
    // A missing connection and a read-only database both answer -1 before any SQL is built or run.
    if (!ADm.GetDBConnected() || DataBaseReadOnly(ADm))
        return -1;
    const TKVOptions &options = ADm.Options();
    QString sql = QStringLiteral(
        "UPDATE T_PARAM SET UNITDBID = :VAR_UNITDBID, UNITID = :VAR_UNITID, UPID = :VAR_UPID "
        "WHERE BASEPARAMDBID = :VAR_BASEPARAMDBID AND BASEPARAMID = :VAR_BASEPARAMID");
    // The same VAR_UNIT values serve both the SET and this condition, so only parameters already
    // on the base parameter's unit are matched; with no unit, the IS NULL branch selects the
    // parameters without one.
    sql += ABaseParam.UnitId() != 0 ? QStringLiteral(" AND UNITDBID = :VAR_UNITDBID AND UNITID = :VAR_UNITID")
                                    : QStringLiteral(" AND UNITDBID IS NULL AND UNITID IS NULL");
    // Which parameters the rewrite may touch, by the database they come
    // from: this one's own, every one, or all but the base level.
    quint32 origin = 0;
    // Example: with NSIMod off and current database 7, only rows with DBID = 7 are touched. With
    // NSIMod on and BLIMod off, origin stays 0, so the condition is DBID <> 0. With both on, no
    // clause is added.
    if (!options.NSIMod) {
        sql += QStringLiteral(" AND DBID = :VAR_DBID");
        origin = ADm.GetCurrentDBId();
    } else if (!options.BLIMod) {
        sql += QStringLiteral(" AND DBID <> :VAR_DBID");
    }
    int rows = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(sql);
        KVBindRecordRef(query, QStringLiteral("VAR_UNIT"), ABaseParam.UnitDBId(), ABaseParam.UnitId());
        // The UPID is written upper-cased; SetTextOrNull handles an empty one.
        query.SetTextOrNull(QStringLiteral("VAR_UPID"), ABaseParam.UPId().toUpper());
        KVBindRecordRef(query, QStringLiteral("VAR_BASEPARAM"), ABaseParam.DBId(), ABaseParam.Id());
        // VAR_DBID exists only when one of the origin clauses was appended, so it is bound only
        // then.
        if (query.HasParam(QStringLiteral("VAR_DBID")))
            query.SetInt(QStringLiteral("VAR_DBID"), qint32(origin));
        query.Execute();
        rows = query.RowsAffected();
        query.Close();
    });
    // A failed write answers -1; otherwise the number of affected rows is returned, which may be
    // 0.
    return ok ? rows : -1;
}

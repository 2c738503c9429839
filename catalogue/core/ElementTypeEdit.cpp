/*
 * Reads, presets, updates and inserts catalogue element type rows, each through SQL statements run
 * inside one unit of work from the main data module. Loading the card reads one joined row that
 * carries the class, case and maker names. An update writes the row, and when the class has
 * changed it clears the base parameter of every parameter of the element type. It may then rebind
 * them to the new class as the ParamRebinding option says, asking first in ask mode. The caller's
 * TKVStoredClass is the shared state: the update compares against it to detect a class change, and
 * after a successful update or insert it is set to the saved class and the class counts are moved
 * or adjusted.
 */
#include "catalogue/core/ElementTypeEdit.h"

#include "catalogue/core/ClassCounts.h"

#include "core/KVMessageService.h"
#include "core/KVUnitOfWork.h"
#include "core/Options.h"
#include "core/dmMain.h"

namespace {

// LEFT JOINs keep the element type row when its class, case or maker row is missing; the matching
// name column then comes back NULL.
const QString SLoadSql = QStringLiteral(
    "SELECT FIRST 1 SKIP 0 TET.CLASSDBID, TET.CLASSID, TET.CASEDBID, TET.CASEID, TET.MAKERDBID, TET.MAKERID, "
    "TET.S_TYPENAME, TET.S_MARKING, TET.S_DESCRIPTION, TET.S_DATASHEET, TET.C_TIMESTAMP, TET.U_TIMESTAMP, "
    "TET.R_TIMESTAMP, TET.B_IMAGE, TC.S_NAME AS CLASSNAME, TCS.S_TYPENAME AS CASENAME, TM.S_NAME AS MAKERNAME "
    "FROM T_ELEMENT_TYPE TET "
    "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
    "LEFT JOIN T_CASE TCS ON TCS.DBID = TET.CASEDBID AND TCS.ID = TET.CASEID "
    "LEFT JOIN T_MAKER TM ON TM.DBID = TET.MAKERDBID AND TM.ID = TET.MAKERID "
    "WHERE TET.DBID = :VAR_DBID AND TET.ID = :VAR_ID");

// C_TIMESTAMP is not in the SET list, so an update keeps the creation time; V_FLAG and U_TIMESTAMP
// are rewritten on every save.
const QString SUpdateSql = QStringLiteral(
    "UPDATE T_ELEMENT_TYPE SET CLASSDBID = :VAR_CLASSDBID, CLASSID = :VAR_CLASSID, CASEDBID = :VAR_CASEDBID, "
    "CASEID = :VAR_CASEID, MAKERDBID = :VAR_MAKERDBID, MAKERID = :VAR_MAKERID, S_TYPENAME = :VAR_S_TYPENAME, "
    "S_MARKING = :VAR_S_MARKING, S_DESCRIPTION = :VAR_S_DESCRIPTION, S_DATASHEET = :VAR_S_DATASHEET, "
    "B_IMAGE = :VAR_B_IMAGE, V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP "
    "WHERE DBID = :VAR_DBID AND ID = :VAR_ID");

// Clears the base parameter of every parameter of the element type, whatever its UPID or flag, so
// none keeps pointing into the old class.
const QString SUnbindSql = QStringLiteral(
    "UPDATE T_PARAM SET BASEPARAMDBID = NULL, BASEPARAMID = NULL "
    "WHERE ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID");

// A parameter of the element type that may be bound.
const QString SBindableParamSql = QStringLiteral(
    "SELECT 1 FROM RDB$DATABASE WHERE EXISTS(SELECT FIRST 1 SKIP 0 ID FROM T_PARAM "
    "WHERE ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID AND UPID IS NOT NULL "
    "AND UDF_KVF_GETBIT(V_FLAG, 4) = 0)");

// A base parameter of the new class with a UPID.
const QString SClassUPIdSql = QStringLiteral(
    "SELECT 1 FROM RDB$DATABASE WHERE EXISTS(SELECT FIRST 1 SKIP 0 ID FROM T_BASE_PARAM "
    "WHERE CLASSDBID = :VAR_CLASSDBID AND CLASSID = :VAR_CLASSID AND UPID IS NOT NULL)");

// The base parameter of the new class with the parameter's UPID and unit
// (or both without a unit); unlike the list's rebinding, the parameters'
// own DBID is not looked at.
const QString SRebindSql = QStringLiteral(
    "UPDATE T_PARAM TPR SET "
    "TPR.BASEPARAMDBID = (SELECT FIRST 1 SKIP 0 TBP.DBID FROM T_BASE_PARAM TBP "
    "WHERE TBP.CLASSDBID = :VAR_CLASSDBID AND TBP.CLASSID = :VAR_CLASSID AND UPPER(TBP.UPID) = UPPER(TPR.UPID) "
    "AND ((TBP.UNITDBID = TPR.UNITDBID AND TBP.UNITID = TPR.UNITID) OR (TBP.UNITDBID IS NULL AND "
    "TPR.UNITDBID IS NULL AND TBP.UNITID IS NULL AND TPR.UNITID IS NULL))), "
    "TPR.BASEPARAMID = (SELECT FIRST 1 SKIP 0 TBP.ID FROM T_BASE_PARAM TBP "
    "WHERE TBP.CLASSDBID = :VAR_CLASSDBID AND TBP.CLASSID = :VAR_CLASSID AND UPPER(TBP.UPID) = UPPER(TPR.UPID) "
    "AND ((TBP.UNITDBID = TPR.UNITDBID AND TBP.UNITID = TPR.UNITID) OR (TBP.UNITDBID IS NULL AND "
    "TPR.UNITDBID IS NULL AND TBP.UNITID IS NULL AND TPR.UNITID IS NULL))) "
    "WHERE TPR.UPID IS NOT NULL AND UDF_KVF_GETBIT(TPR.V_FLAG, 4) = 0 "
    "AND TPR.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TPR.ELEMENTTYPEID = :VAR_ELEMENTTYPEID");

// Keys are INTEGER columns: the bits of the unsigned numbers are kept.
void BindId(TKVQuery &AQuery, const QString &AName, quint32 AValue)
{
    // For example, 2147483648 (0x80000000) is bound as -2147483648, and 4294967295 as -1.
    AQuery.SetInt(AName, qint32(AValue));
}

// Binds the element type key under the names shared by SUnbindSql, SBindableParamSql and
// SRebindSql.
void BindElementType(TKVQuery &AQuery, const TKVElementType &ARecord)
{
    BindId(AQuery, QStringLiteral("VAR_ELEMENTTYPEDBID"), ARecord.DBId());
    BindId(AQuery, QStringLiteral("VAR_ELEMENTTYPEID"), ARecord.Id());
}

// Binds the record's new class, the one being saved, for SClassUPIdSql and SRebindSql.
void BindClass(TKVQuery &AQuery, const TKVElementType &ARecord)
{
    BindId(AQuery, QStringLiteral("VAR_CLASSDBID"), ARecord.ETClassDBId());
    BindId(AQuery, QStringLiteral("VAR_CLASSID"), ARecord.ETClassId());
}

// The values the update and the insert share; APrefix is "VAR_" or "I_".
void BindValues(TKVQuery &AQuery, const QString &APrefix, const TKVElementType &ARecord, const QByteArray &AImage)
{
    // Parameters are bound by name, so the order here need not follow the column order of the
    // UPDATE or of the insert list.
    BindId(AQuery, APrefix + QStringLiteral("CLASSDBID"), ARecord.ETClassDBId());
    BindId(AQuery, APrefix + QStringLiteral("CLASSID"), ARecord.ETClassId());
    KVBindRecordRef(AQuery, APrefix + QStringLiteral("CASE"), ARecord.CaseDBId(), ARecord.CaseId());
    KVBindRecordRef(AQuery, APrefix + QStringLiteral("MAKER"), ARecord.MakerDBId(), ARecord.MakerId());
    AQuery.SetText(APrefix + QStringLiteral("S_TYPENAME"), ARecord.TypeName());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_MARKING"), ARecord.Marking());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_DESCRIPTION"), ARecord.Description());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_DATASHEET"), ARecord.DataSheet());
    // An empty but non-null array is replaced by a default null array, so an empty picture and a
    // missing one are bound the same way.
    AQuery.SetBlob(APrefix + QStringLiteral("B_IMAGE"), AImage.isEmpty() ? QByteArray() : AImage);
    // Every save and every insert writes V_FLAG as 0.
    AQuery.SetInt(APrefix + QStringLiteral("V_FLAG"), 0);
}

// Reports only whether the statement returned at least one row; the query is closed before the
// result is returned.
bool Exists(TKVWork &AWork, const QString &ASql, const std::function<void(TKVQuery &)> &ABind)
{
    TKVQuery &query = AWork.Query(ASql);
    ABind(query);
    query.Open();
    const bool found = !query.Eof();
    query.Close();
    return found;
}

// A zero ID runs no query and gives an empty name. The prefix is joined to the key names:
// "VAR_CLASS" gives VAR_CLASSDBID and VAR_CLASSID, matching the statement's parameters.
QString ReadName(TKVWork &AWork, const QString &ASql, const QString &APrefix, quint32 ADBId, quint32 AId)
{
    if (AId == 0)
        return QString();
    TKVQuery &query = AWork.Query(ASql);
    BindId(query, APrefix + QStringLiteral("DBID"), ADBId);
    BindId(query, APrefix + QStringLiteral("ID"), AId);
    query.Open();
    const QString name = query.Eof() ? QString() : query.AsString(QStringLiteral("S_NAME"));
    query.Close();
    return name;
}

} // namespace

TKVBookResult KVLoadElementTypeCard(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVElementType &ARecord,
                                    QByteArray &AImage)
{
    return KVReadRecordRow(ADm, bkkCatalogue, SLoadSql, ADBId, AId, [&](const TKVQuery &AQuery) {
        // These three lambdas only shorten the column reads of the single row passed to the
        // callback.
        const auto id = [&](const char *AName) { return AQuery.AsUInt(QLatin1String(AName)); };
        const auto text = [&](const char *AName) { return AQuery.AsString(QLatin1String(AName)); };
        const auto moment = [&](const char *AName) { return AQuery.AsDateTime(QLatin1String(AName)); };
        ARecord.UpdateData(id("CLASSDBID"), id("CLASSID"), id("CASEDBID"), id("CASEID"), id("MAKERDBID"),
                           id("MAKERID"), text("S_TYPENAME"), text("S_MARKING"), text("S_DESCRIPTION"),
                           text("S_DATASHEET"), moment("C_TIMESTAMP"), moment("U_TIMESTAMP"), moment("R_TIMESTAMP"),
                           text("CLASSNAME"), text("CASENAME"), text("MAKERNAME"), -1);
        // The picture is read from the same row after the record fields.
        AImage = AQuery.AsBlob(QStringLiteral("B_IMAGE"));
    });
}

void KVLoadElementTypePresetNames(TdmMain &ADm, quint32 AClassDBId, quint32 AClassId, quint32 AMakerDBId,
                                  quint32 AMakerId, QString &AClassName, QString &AMakerName)
{
    AClassName.clear();
    AMakerName.clear();
    // With no connection, or with neither ID set, no unit of work starts and both names stay
    // cleared.
    if (!ADm.GetDBConnected() || (AClassId == 0 && AMakerId == 0))
        return;
    // Both names are read in one read unit; a zero ID on one side is handled inside ReadName.
    ADm.MainWork().Read([&](TKVWork &AWork) {
        AClassName = ReadName(AWork,
                              QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME FROM T_CLASS "
                                             "WHERE DBID = :VAR_CLASSDBID AND ID = :VAR_CLASSID"),
                              QStringLiteral("VAR_CLASS"), AClassDBId, AClassId);
        AMakerName = ReadName(AWork,
                              QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME FROM T_MAKER "
                                             "WHERE DBID = :VAR_MAKERDBID AND ID = :VAR_MAKERID"),
                              QStringLiteral("VAR_MAKER"), AMakerDBId, AMakerId);
    });
}

bool KVUpdateElementType(TdmMain &ADm, const TKVElementType &ARecord, const QByteArray &AImage,
                         TKVStoredClass &AStoredClass)
{
    if (!ADm.GetDBConnected())
        return false;
    TKVMessageService &messages = KVBookMessages(ADm);
    const int rebinding = KVThreeWayValue(ADm.Options().ParamRebinding);
    // This is computed before the write from AStoredClass, which changes only after a successful
    // save.
    const bool classChanged =
        ARecord.ETClassDBId() != AStoredClass.DBId || ARecord.ETClassId() != AStoredClass.Id;
    // These are set inside the write callback and read after it returns.
    bool found = true;
    int rebound = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &update = AWork.Query(SUpdateSql);
        BindValues(update, QStringLiteral("VAR_"), ARecord, AImage);
        update.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        KVBindRecordKey(update, bkkCatalogue, ARecord.DBId(), ARecord.Id());
        update.Execute();
        // No affected row means the row has been deleted; the callback then returns before any
        // parameter is touched.
        found = update.RowsAffected() > 0;
        update.Close();
        // A row deleted meanwhile: nothing was changed, nothing more to do.
        if (!found || !classChanged)
            return;

        // The unbind runs on every class change, even with rebinding set to never, which leaves
        // the parameters without a base parameter.
        TKVQuery &unbind = AWork.Query(SUnbindSql);
        BindElementType(unbind, ARecord);
        unbind.Execute();
        unbind.Close();
        if (rebinding == twNever)
            return;
        // The question and the rebind are skipped when no parameter could be bound or the new
        // class has no base parameter with a UPID, so ask mode asks only when rebinding can match
        // something.
        if (!Exists(AWork, SBindableParamSql, [&](TKVQuery &AQuery) { BindElementType(AQuery, ARecord); })
            || !Exists(AWork, SClassUPIdSql, [&](TKVQuery &AQuery) { BindClass(AQuery, ARecord); }))
            return;
        // The question is shown while the unit of work is still open. Any answer but Yes leaves
        // the parameters unbound.
        if (rebinding == twAsk
            && messages.ShowMessage(KVElementTypeEditText::RebindQuestion(), mtConfirmation,
                                    TKVButtons(mbYes) | mbNo)
                   != mbYes)
            return;
        TKVQuery &rebind = AWork.Query(SRebindSql);
        BindClass(rebind, ARecord);
        BindElementType(rebind, ARecord);
        rebind.Execute();
        // SRebindSql sets both columns on every bindable parameter, and a parameter with no
        // matching base parameter gets NULL from the subqueries. This count is therefore the
        // number of candidate parameters, not only the ones that matched.
        rebound = rebind.RowsAffected();
        rebind.Close();
    });
    // A failed unit of work returns here, before any message, count change or stored-class change.
    if (!ok)
        return false;
    if (!found) {
        // A missing row is reported after the unit has ended; AStoredClass stays as it was.
        messages.ShowMessage(KVBookText::NotFound(ARecord.DBId(), ARecord.Id()), mtError, mbOK);
        return false;
    }
    // Class counts move from the old class to the new one only after the write has succeeded.
    if (classChanged)
        KVClassCounts::Move(ADm, KVCatalogueKey(AStoredClass.DBId, AStoredClass.Id),
                            KVCatalogueKey(ARecord.ETClassDBId(), ARecord.ETClassId()));
    AStoredClass = {ARecord.ETClassDBId(), ARecord.ETClassId()};
    // Only ask mode reports the count; always mode rebinds without a message.
    if (rebinding == twAsk && rebound > 0)
        messages.ShowMessage(KVElementTypeEditText::Rebound(rebound), mtInformation, mbOK);
    return true;
}

bool KVInsertElementType(TdmMain &ADm, TKVElementType &ARecord, const QByteArray &AImage,
                         TKVStoredClass &AStoredClass)
{
    // The insert list places I_B_IMAGE before I_S_DATASHEET; this causes no mismatch because
    // BindValues binds by name.
    const bool ok = KVInsertCatalogueRecord(
        ADm, QStringLiteral("INSERT_ELEMENT_TYPE"),
        QStringLiteral(":I_CLASSDBID, :I_CLASSID, :I_CASEDBID, :I_CASEID, :I_MAKERDBID, :I_MAKERID, :I_S_TYPENAME, "
                       ":I_S_MARKING, :I_S_DESCRIPTION, :I_B_IMAGE, :I_S_DATASHEET, :I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            BindValues(AQuery, QStringLiteral("I_"), ARecord, AImage);
            // An insert binds the creation time, while an update binds the update time instead.
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        ARecord);
    // On success the new row counts toward its class, increasing that class's count by 1.
    if (ok) {
        AStoredClass = {ARecord.ETClassDBId(), ARecord.ETClassId()};
        KVClassCounts::Adjust(ADm, KVCatalogueKey(ARecord.ETClassDBId(), ARecord.ETClassId()), 1);
    }
    return ok;
}

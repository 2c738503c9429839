/*
 * Reads and writes single stock items, and the element type, place, unit and nominal presets a new
 * item takes, each as one unit of work on the data module's main connection. Every lookup goes
 * through ReadFirstRow, which answers brFailed when the module is disconnected or the unit fails,
 * brNotFound when there is no row, and brDone once the reader callback has run on the first row.
 * BindItem sets the values shared by the UPDATE and the insert procedure, so both write NULLs
 * under the same rules. KVEmptiedItemRuleApplies checks only options and numbers, while
 * KVMoveEmptiedItem also needs the database and may ask the user. KVChangeElementAvailCount can
 * move the item to another place in the same statement that changes its quantity.
 */
#include "stock/core/ElementAvailEdit.h"

#include "core/KVMessageService.h"
#include "core/KVUnitOfWork.h"
#include "core/Options.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"

namespace {

// Keys are unsigned in memory and INTEGER in the database: the same 32 bits.
void BindId(TKVQuery &AQuery, const QString &AName, quint32 AId)
{
    // An Id of 0 means no reference and is stored as NULL, not as 0.
    if (AId == 0)
        AQuery.SetNull(AName);
    else
        AQuery.SetInt(AName, qint32(AId));
}

// NULL comes back as an empty optional, so a missing nominal stays distinct from a stored 0.0.
TKVOptionalNumber OptionalDouble(const TKVQuery &AQuery, const QString &AName)
{
    if (AQuery.IsNull(AName))
        return std::nullopt;
    return AQuery.AsDouble(AName);
}

// Reads the first row of ASql with its parameters bound by ABind.
TKVBookResult ReadFirstRow(TdmMain &ADm, const QString &ASql, const std::function<void(TKVQuery &)> &ABind,
                           const std::function<void(const TKVQuery &)> &ARead)
{
    // Not connected: no unit of work is opened and the answer is brFailed.
    if (!ADm.GetDBConnected())
        return brFailed;
    // Starts as brNotFound so that an empty result answers brNotFound; only the first row is
    // passed to ARead.
    TKVBookResult result = brNotFound;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(ASql);
        ABind(query);
        query.Open();
        if (!query.Eof()) {
            ARead(query);
            result = brDone;
        }
        query.Close();
    });
    // A failed unit of work answers brFailed even when ARead has already filled the caller's
    // fields.
    return ok ? result : brFailed;
}

// The values both the UPDATE and the insert procedure take, under the
// parameter prefix APrefix ("VAR_" or "I_").
void BindItem(TKVQuery &AQuery, const QString &APrefix, const TKVElementAvail &ARecord)
{
    // With "VAR_" the name "S_CELL" becomes "VAR_S_CELL", matching the UPDATE's parameters; with
    // "I_" it matches the insert procedure's parameters.
    const auto name = [&APrefix](const char *AColumn) { return APrefix + QLatin1String(AColumn); };
    // An item is bound when its element type Id is not 0. A bound item stores NULL as its own type
    // name, because the load takes the name from the joined element type instead.
    const bool bound = ARecord.ElementTypeId() != 0;
    KVBindRecordRef(AQuery, name("ELEMENTTYPE"), ARecord.ElementTypeDBId(), ARecord.ElementTypeId());
    if (bound)
        AQuery.SetNull(name("S_TYPENAME"));
    else
        AQuery.SetText(name("S_TYPENAME"), ARecord.ElementTypeName());
    // The nominal is written only when the record uses one and has a unit. Otherwise the unit
    // reference and the value are both NULL, so a value without a unit is not stored.
    if (ARecord.UsageNominal() && ARecord.UnitNominalId() != 0) {
        KVBindRecordRef(AQuery, name("UNITNOM"), ARecord.UnitNominalDBId(), ARecord.UnitNominalId());
        AQuery.SetDouble(name("V_NOMINAL"), ARecord.Nominal());
    } else {
        KVBindRecordRef(AQuery, name("UNITNOM"), 0, 0);
        AQuery.SetNull(name("V_NOMINAL"));
    }
    // The quantity unit and the quantity are always written as the record holds them; the quantity
    // is never NULL.
    KVBindRecordRef(AQuery, name("UNITCOUNT"), ARecord.UnitCountDBId(), ARecord.UnitCountId());
    AQuery.SetDouble(name("V_COUNT_FLOAT"), ARecord.Count());
    BindId(AQuery, name("STORAGEID"), ARecord.StorageId());
    AQuery.SetTextOrNull(name("S_MARKING"), ARecord.Marking());
    AQuery.SetTextOrNull(name("S_CELL"), ARecord.Cell());
    AQuery.SetTextOrNull(name("S_TEXT"), ARecord.Text());
    AQuery.SetInt(name("V_FLAG"), 0);
}

} // namespace

// Looks the row up by ID alone. Every join is a LEFT JOIN, so the row is still read when its
// element type, class, unit or place is gone; the joined fields then read as empty.
TKVBookResult KVLoadElementAvail(TdmMain &ADm, quint32 AId, TKVElementAvail &ARecord, QString &ACellList)
{
    return ReadFirstRow(
        ADm,
        QStringLiteral(
            "SELECT FIRST 1 SKIP 0 TEA.ELEMENTTYPEDBID, TEA.ELEMENTTYPEID, TEA.S_TYPENAME, TEA.V_COUNT_FLOAT, "
            "TEA.V_NOMINAL, TEA.S_MARKING, TEA.S_CELL, TEA.S_TEXT, TEA.UNITNOMDBID, TEA.UNITNOMID, "
            "TEA.UNITCOUNTDBID, TEA.UNITCOUNTID, TEA.STORAGEID, TET.S_TYPENAME AS ELEMENTTYPENAME, "
            "TU0.S_PREFIX AS UNITNOMPREFIX, TU1.S_PREFIX AS UNITCOUNTPREFIX, TS.S_NAME AS STORAGENAME, "
            "TS.S_CELLLIST AS STORAGECELLLIST, TC.DBID AS CLASSDBID, TC.ID AS CLASSID, TC.S_NAME AS CLASSNAME, "
            "TEA.C_TIMESTAMP, TEA.U_TIMESTAMP FROM T_ELEMENT_AVAIL TEA "
            "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TEA.ELEMENTTYPEDBID AND TET.ID = TEA.ELEMENTTYPEID "
            "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
            "LEFT JOIN T_UNIT TU0 ON TU0.DBID = TEA.UNITNOMDBID AND TU0.ID = TEA.UNITNOMID "
            "LEFT JOIN T_UNIT TU1 ON TU1.DBID = TEA.UNITCOUNTDBID AND TU1.ID = TEA.UNITCOUNTID "
            "LEFT JOIN T_STORAGE TS ON TS.ID = TEA.STORAGEID WHERE TEA.ID = :VAR_ID"),
        [AId](TKVQuery &AQuery) { AQuery.SetInt(QStringLiteral("VAR_ID"), qint32(AId)); },
        [&](const TKVQuery &AQuery) {
            const auto key = [&AQuery](const char *AName) { return AQuery.AsUInt(QLatin1String(AName)); };
            const auto text = [&AQuery](const char *AName) { return AQuery.AsString(QLatin1String(AName)); };
            // The element type Id decides which name the record gets: the joined element type's
            // name when the item is bound, else the item's own S_TYPENAME.
            const quint32 typeId = key("ELEMENTTYPEID");
            ARecord.UpdateData(key("ELEMENTTYPEDBID"), typeId, key("UNITNOMDBID"), key("UNITNOMID"),
                               key("UNITCOUNTDBID"), key("UNITCOUNTID"), key("STORAGEID"),
                               OptionalDouble(AQuery, QStringLiteral("V_NOMINAL")),
                               AQuery.AsDouble(QStringLiteral("V_COUNT_FLOAT")), text("S_MARKING"), text("S_CELL"),
                               text("S_TEXT"), AQuery.AsDateTime(QStringLiteral("C_TIMESTAMP")),
                               AQuery.AsDateTime(QStringLiteral("U_TIMESTAMP")), key("CLASSDBID"), key("CLASSID"),
                               text("CLASSNAME"), typeId != 0 ? text("ELEMENTTYPENAME") : text("S_TYPENAME"), -1,
                               text("UNITNOMPREFIX"), text("UNITCOUNTPREFIX"), text("STORAGENAME"), QString());
            // The cell list comes from the joined place, so it is empty when the item has no place
            // or the place is gone.
            ACellList = text("STORAGECELLLIST");
        });
}

TKVBookResult KVReadElementAvailTypePreset(TdmMain &ADm, quint32 AElementTypeDBId, quint32 AElementTypeId,
                                           TKVElementAvailTypePreset &APreset)
{
    return ReadFirstRow(
        ADm,
        QStringLiteral("SELECT FIRST 1 SKIP 0 S_TYPENAME, TC.DBID AS CLASSDBID, TC.ID AS CLASSID, "
                       "TC.S_NAME AS CLASSNAME FROM T_ELEMENT_TYPE TET LEFT JOIN T_CLASS TC ON TC.DBID = "
                       "TET.CLASSDBID AND TC.ID = TET.CLASSID WHERE TET.DBID = :VAR_ELEMENTTYPEDBID AND TET.ID = "
                       ":VAR_ELEMENTTYPEID"),
        [=](TKVQuery &AQuery) {
            // Both parts of the key are bound as qint32, the same bits as the unsigned values.
            AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), qint32(AElementTypeDBId));
            AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), qint32(AElementTypeId));
        },
        [&](const TKVQuery &AQuery) {
            // Class fields come from a LEFT JOIN: an element type without a class still gives
            // brDone, with empty class fields.
            APreset.TypeName = AQuery.AsString(QStringLiteral("S_TYPENAME"));
            APreset.ClassDBId = AQuery.AsUInt(QStringLiteral("CLASSDBID"));
            APreset.ClassId = AQuery.AsUInt(QStringLiteral("CLASSID"));
            APreset.ClassName = AQuery.AsString(QStringLiteral("CLASSNAME"));
        });
}

// A missing place gives brNotFound and leaves AName and ACellList as they were.
TKVBookResult KVReadElementAvailStoragePreset(TdmMain &ADm, quint32 AStorageId, QString &AName, QString &ACellList)
{
    return ReadFirstRow(
        ADm, QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME, S_CELLLIST FROM T_STORAGE WHERE ID = :VAR_STORAGEID"),
        [AStorageId](TKVQuery &AQuery) { AQuery.SetInt(QStringLiteral("VAR_STORAGEID"), qint32(AStorageId)); },
        [&](const TKVQuery &AQuery) {
            AName = AQuery.AsString(QStringLiteral("S_NAME"));
            ACellList = AQuery.AsString(QStringLiteral("S_CELLLIST"));
        });
}

bool KVReadStorageCellList(TdmMain &ADm, quint32 AStorageId, QString &ACellList)
{
    // Cleared first, so a missing place or a failed read leaves the list empty. The result is
    // false only on brFailed; a missing place still answers true.
    ACellList.clear();
    return ReadFirstRow(
               ADm, QStringLiteral("SELECT FIRST 1 SKIP 0 S_CELLLIST FROM T_STORAGE WHERE ID = :VAR_ID"),
               [AStorageId](TKVQuery &AQuery) { AQuery.SetInt(QStringLiteral("VAR_ID"), qint32(AStorageId)); },
               [&](const TKVQuery &AQuery) { ACellList = AQuery.AsString(QStringLiteral("S_CELLLIST")); })
        != brFailed;
}

bool KVReadFirstUnit(TdmMain &ADm, TKVUnitRef &AUnit)
{
    // Reset first: an empty unit table answers true with Id 0, and a failed read leaves Id 0 too.
    AUnit = TKVUnitRef();
    return ReadFirstRow(
               ADm, QStringLiteral("SELECT FIRST 1 SKIP 0 DBID, ID, S_PREFIX FROM T_UNIT ORDER BY DBID, ID"),
               [](TKVQuery &) {},
               [&](const TKVQuery &AQuery) {
                   AUnit.DBId = AQuery.AsUInt(QStringLiteral("DBID"));
                   AUnit.Id = AQuery.AsUInt(QStringLiteral("ID"));
                   AUnit.Prefix = AQuery.AsString(QStringLiteral("S_PREFIX"));
               })
        != brFailed;
}

bool KVReadNominalDefault(TdmMain &ADm, quint32 AElementTypeDBId, quint32 AElementTypeId,
                          TKVNominalDefault &ADefault)
{
    // Reset first, so Found stays false when no parameter matches the WHERE clause's unit and flag
    // tests.
    ADefault = TKVNominalDefault();
    const TKVBookResult result = ReadFirstRow(
        ADm,
        QStringLiteral("SELECT FIRST 1 SKIP 0 TPR.UNITDBID, TPR.UNITID, TPR.V_MINVAL, TPR.V_TYPEVAL, TPR.V_MAXVAL, "
                       "TU.S_PREFIX AS UNITPREFIX FROM T_PARAM TPR LEFT JOIN T_UNIT TU ON TU.DBID = TPR.UNITDBID AND "
                       "TU.ID = TPR.UNITID WHERE TPR.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TPR.ELEMENTTYPEID = "
                       ":VAR_ELEMENTTYPEID AND TPR.UNITDBID IS NOT NULL AND TPR.UNITID IS NOT NULL AND "
                       "UDF_KVF_GETBIT(TPR.V_FLAG, 8) = 1"),
        [=](TKVQuery &AQuery) {
            AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), qint32(AElementTypeDBId));
            AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), qint32(AElementTypeId));
        },
        [&](const TKVQuery &AQuery) {
            // Found is set even when all three values are NULL; Value then stays empty.
            ADefault.Found = true;
            ADefault.Unit.DBId = AQuery.AsUInt(QStringLiteral("UNITDBID"));
            ADefault.Unit.Id = AQuery.AsUInt(QStringLiteral("UNITID"));
            ADefault.Unit.Prefix = AQuery.AsString(QStringLiteral("UNITPREFIX"));
            // The first value that is not NULL wins, in this order. For example, typical NULL and
            // minimum 10 give Value 10, and the maximum is not read.
            for (const char *column : {"V_TYPEVAL", "V_MINVAL", "V_MAXVAL"}) {
                ADefault.Value = OptionalDouble(AQuery, QLatin1String(column));
                if (ADefault.Value)
                    break;
            }
        });
    // Only a failed read answers false; finding no parameter still answers true with Found false.
    return result != brFailed;
}

TKVBookResult KVUpdateElementAvail(TdmMain &ADm, const TKVElementAvail &ARecord)
{
    if (!ADm.GetDBConnected())
        return brFailed;
    int rows = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &update = AWork.Query(QStringLiteral(
            "UPDATE T_ELEMENT_AVAIL SET ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID, ELEMENTTYPEID = :VAR_ELEMENTTYPEID, "
            "UNITNOMDBID = :VAR_UNITNOMDBID, UNITNOMID = :VAR_UNITNOMID, UNITCOUNTDBID = :VAR_UNITCOUNTDBID, "
            "UNITCOUNTID = :VAR_UNITCOUNTID, STORAGEID = :VAR_STORAGEID, S_TYPENAME = :VAR_S_TYPENAME, "
            "V_COUNT_FLOAT = :VAR_V_COUNT_FLOAT, V_NOMINAL = :VAR_V_NOMINAL, S_MARKING = :VAR_S_MARKING, "
            "S_CELL = :VAR_S_CELL, S_TEXT = :VAR_S_TEXT, V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP "
            "WHERE ID = :VAR_ID"));
        BindItem(update, QStringLiteral("VAR_"), ARecord);
        // The revision written is the record's UpdateDateTime, so the caller sets the new moment
        // on the record before calling.
        update.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        update.SetInt(QStringLiteral("VAR_ID"), qint32(ARecord.Id()));
        update.Execute();
        // The affected-row count is read before Close; 0 means another session deleted the row.
        rows = update.RowsAffected();
        update.Close();
    });
    if (!ok)
        return brFailed;
    // A vanished row answers brNotFound, and nothing was written.
    return rows == 0 ? brNotFound : brDone;
}

bool KVInsertElementAvail(TdmMain &ADm, TKVElementAvail &ARecord)
{
    quint32 dbid = 0;
    quint32 id = 0;
    const bool ok = KVInsertRecordRow(
        ADm, bkkLocal, QStringLiteral("INSERT_ELEMENT_AVAIL"),
        QStringLiteral(":I_ELEMENTTYPEDBID, :I_ELEMENTTYPEID, :I_UNITNOMDBID, :I_UNITNOMID, :I_UNITCOUNTDBID, "
                       ":I_UNITCOUNTID, :I_STORAGEID, :I_S_TYPENAME, :I_V_COUNT_FLOAT, :I_V_NOMINAL, :I_S_MARKING, "
                       ":I_S_CELL, :I_S_TEXT, :I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            BindItem(AQuery, QStringLiteral("I_"), ARecord);
            // The insert takes C_TIMESTAMP from the record's CreateDateTime; U_TIMESTAMP is not
            // passed.
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        &dbid, &id);
    // Only on success does the record take the new ID as its key; on failure its key is unchanged.
    if (ok)
        ARecord.SetPKey(id);
    return ok;
}

bool KVEmptiedItemRuleApplies(const TdmMain &ADm, double ANewCount, quint32 AStorageId)
{
    const TKVOptions &options = ADm.Options();
    const int mode = options.MoveEmptyAvailToSpecStorage;
    // Each condition must hold. For example, with a count of -1, mode twAutomatic, LocalConfig on
    // and a place for emptied stock other than AStorageId, the rule applies. With the item already
    // in that place, or with a count of 0.5, it does not.
    return options.LocalConfig && ADm.StorageForEmptyId() != 0 && ANewCount <= 0
           && (mode == twAsk || mode == twAutomatic) && AStorageId != ADm.StorageForEmptyId();
}

bool KVMoveEmptiedItem(TdmMain &ADm, TKVMessageService &AMessages, double ANewCount, quint32 AStorageId)
{
    // The rule is checked again here, so a call with an unaffected item answers false without
    // reading.
    if (!ADm.GetDBConnected() || !KVEmptiedItemRuleApplies(ADm, ANewCount, AStorageId))
        return false;
    bool exists = false;
    const bool read = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "SELECT 1 FROM RDB$DATABASE WHERE EXISTS(SELECT ID FROM T_STORAGE WHERE ID = :VAR_ID)"));
        query.SetInt(QStringLiteral("VAR_ID"), qint32(ADm.StorageForEmptyId()));
        query.Open();
        exists = !query.Eof();
        query.Close();
    });
    // A failed read has been reported already; the item keeps its place.
    if (!read)
        return false;
    if (!exists) {
        AMessages.ShowMessage(KVElementAvailText::MoveFailed(), mtError, mbOK);
        return false;
    }
    // In "ask" mode the answer is true only when the user presses Yes. In "automatically" mode the
    // answer is true without a question.
    if (ADm.Options().MoveEmptyAvailToSpecStorage == twAsk)
        return AMessages.ShowMessage(KVElementAvailText::MoveQuestion(), mtConfirmation, TKVButtons(mbYes) | mbNo)
               == mbYes;
    return true;
}

TKVBookResult KVChangeElementAvailCount(TdmMain &ADm, quint32 AId, double ACount, quint32 AMoveToStorageId,
                                        const QDateTime &AMoment)
{
    if (!ADm.GetDBConnected())
        return brFailed;
    int rows = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        // With AMoveToStorageId 0 the statement leaves STORAGEID alone; VAR_STORAGEID is bound
        // only for the moving statement.
        TKVQuery &update = AWork.Query(
            AMoveToStorageId != 0
                ? QStringLiteral("UPDATE T_ELEMENT_AVAIL SET STORAGEID = :VAR_STORAGEID, V_COUNT_FLOAT = :VAR_COUNT, "
                                 "U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE ID = :VAR_ID")
                : QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_COUNT_FLOAT = :VAR_COUNT, U_TIMESTAMP = "
                                 ":VAR_U_TIMESTAMP WHERE ID = :VAR_ID"));
        if (AMoveToStorageId != 0)
            update.SetInt(QStringLiteral("VAR_STORAGEID"), qint32(AMoveToStorageId));
        update.SetDouble(QStringLiteral("VAR_COUNT"), ACount);
        // The revision moment comes from the caller, so the row and any record in the list can be
        // given the same value.
        update.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), AMoment);
        update.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
        update.Execute();
        rows = update.RowsAffected();
        update.Close();
    });
    if (!ok)
        return brFailed;
    // 0 rows means the item was deleted meanwhile; neither the count nor the place changed.
    return rows == 0 ? brNotFound : brDone;
}

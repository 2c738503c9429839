/*
 * Backs the storage places book and the place card. The book data fills FStorageList from
 * T_STORAGE. ResolveColumns keeps field handles in FColumns, and StoreRow then reads each row
 * through them, so it must run on a query before StoreRow gets that query's rows. Stock item
 * counts start unknown and are filled in later by CountItems. Deletion checks both references and
 * removes the row in one write unit, and may also drop the emptied-stock setting. The free
 * functions load, update and insert a single place, and convert a cell list between the card's
 * text and the stored CR LF lines.
 */
#include "stock/core/StorageBook.h"

#include "core/KVImageIndex.h"
#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"

#include <QRegularExpression>
#include <utility>

namespace {

// Rows of a pass between two moves of the progress bar.
constexpr int SProgressStep = 100;

// Gives one row holding the item count of one place; CountItems runs it once per place, rebinding
// VAR_STORAGEID each time.
const char SCountElementAvails[] = "SELECT COUNT(ID) AS N FROM T_ELEMENT_AVAIL WHERE STORAGEID = :VAR_STORAGEID";

// A place is not deleted while another place lies in it or a stock item is
// stored in it.
const char *const SDeleteTests[] = {
    "SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_STORAGE WHERE PARENTID = :VAR_ID)",
    "SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_ELEMENT_AVAIL WHERE STORAGEID = :VAR_ID)",
};
// Runs only after every statement in SDeleteTests has found no row; DeleteSql hands out the same
// text.
const char SDelete[] = "DELETE FROM T_STORAGE WHERE ID = :VAR_ID";

// A zero or negative value is bound as NULL, so a top-level place (ParentId 0) stores a NULL
// PARENTID, while 7 binds 7.
void BindOptionalId(TKVQuery &AQuery, const QString &AName, qint64 AValue)
{
    if (AValue <= 0)
        AQuery.SetNull(AName);
    else
        AQuery.SetInt(AName, AValue);
}

// Only negative values mean "no icon" and are bound as NULL; 0 is a real icon index and is stored
// as 0.
void BindIcon(TKVQuery &AQuery, const QString &AName, qint32 AIconId)
{
    if (AIconId < 0)
        AQuery.SetNull(AName);
    else
        AQuery.SetInt(AName, AIconId);
}

// The reverse of BindIcon: a NULL ICONID reads back as -1, so a place saved with no icon loads
// with IconId -1.
qint32 IconOf(const TKVQuery &AQuery, const TKVField &AField)
{
    return AQuery.IsNull(AField) ? -1 : qint32(AQuery.AsInt(AField));
}

} // namespace

// ---------------------------------------------------------------- the book

QList<TKVBookColumn> TKVStorageBookData::Columns() const
{
    return {{QStringLiteral("Место хранения"), 250, skText}};
}

TKVLocalConfigKey TKVStorageBookData::LocalConfigKey(bool ASelect) const
{
    TKVLocalConfigKey key;
    // The select dialog and the window get different object types in the key.
    key.ObjType = ASelect ? lcoStorageSelect : lcoStorageWindow;
    return key;
}

QString TKVStorageBookData::Cell(int ARow, int AColumn) const
{
    // Only column 0 exists; any other column index gives an empty text.
    return AColumn == 0 ? FStorageList.Items(ARow)->Name() : QString();
}

bool TKVStorageBookData::PassesFilter(int ARow, const QString &AFilterUpper, TFilterType AType) const
{
    const TKVStorage *record = FStorageList.Items(ARow);
    // An ExcludeItemId of 0 means nothing is excluded, and the per-row lookup is skipped.
    if (FStorageList.ExcludeItemId() != 0 && FStorageList.IsExcludeByPKey(record->Id()))
        return false;
    return KVFilterPasses(record->Name(), AFilterUpper, AType);
}

TKVPKey TKVStorageBookData::ParentKey(int ARow) const
{
    const quint32 parent = FStorageList.Items(ARow)->ParentId();
    // A parent ID of 0 marks a top-level place and is returned as key 0 (no parent), not as the
    // local key of ID 0.
    return parent == 0 ? 0 : KVLocalKey(parent);
}

int TKVStorageBookData::RowImageList() const
{
    return ilrStorage;
}

bool TKVStorageBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    const bool ok = TKVBookData::LoadData(ADm, AProgress);
    // The exclusion is applied after the base load has refilled FStorageList, even when that load
    // failed; the load's result is returned unchanged.
    FStorageList.SetExcludeItemPKey(FExcludeId);
    return ok;
}

bool TKVStorageBookData::CountItems(TdmMain &ADm, IKVProgress &AProgress, const std::vector<int> &APositions)
{
    if (!ADm.GetDBConnected())
        return false;
    std::vector<std::pair<int, qint32>> counted;
    for (int position : APositions) {
        // Collects only in-range positions whose count is still unknown (negative); the rest are
        // ignored.
        if (position >= 0 && position < Count() && ItemCount(position) < 0)
            counted.emplace_back(position, -1);
    }
    // When nothing needs counting, this succeeds without touching the database or the progress
    // bar.
    if (counted.empty())
        return true;
    AProgress.InitProgress(0, int(counted.size()), witLoading, 0);
    // All counts are read in one read unit. If it fails, nothing is stored, so the counts stay
    // unknown and a later call tries them again.
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QLatin1String(SCountElementAvails));
        for (size_t i = 0; i < counted.size(); ++i) {
            query.SetInt(QStringLiteral("VAR_STORAGEID"), FStorageList.Items(counted[i].first)->Id());
            query.Open();
            // A result with no row counts as 0 items.
            counted[i].second = query.Eof() ? 0 : qint32(query.AsInt(QStringLiteral("N")));
            query.Close();
            // With 250 places to count, the bar moves at 100 and 200; the call after the loop then
            // brings it to 250.
            if ((i + 1) % SProgressStep == 0)
                AProgress.ChangeProgress(int(i + 1));
        }
        // The final step makes the bar reach its end when the total is not a multiple of
        // SProgressStep.
        AProgress.ChangeProgress(int(counted.size()));
    });
    if (!ok)
        return false;
    // Counts are written only once the unit has succeeded, each by the place's ID taken from its
    // row position.
    for (const auto &[position, count] : counted)
        FStorageList.SetElementAvailsCountByPKey(FStorageList.Items(position)->Id(), count);
    return true;
}

QString TKVStorageBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_STORAGE");
}

QString TKVStorageBookData::SelectAllSql() const
{
    // This has no ELEMENTCOUNT column, so ResolveColumns leaves Count invalid and every loaded
    // place starts with an unknown count (-1).
    return QStringLiteral("SELECT TS.ID, TS.PARENTID, TS.S_NAME, TS.S_DESCRIPTION, TS.ICONID, TS.C_TIMESTAMP, "
                          "TS.U_TIMESTAMP FROM T_STORAGE TS ORDER BY TS.ID");
}

QString TKVStorageBookData::SelectOneSql() const
{
    // The count is read with the row only where it is shown.
    const QString count = FActionState
        ? QStringLiteral("(SELECT COUNT(TEA.ID) FROM T_ELEMENT_AVAIL TEA WHERE TEA.STORAGEID = TS.ID)")
        : QStringLiteral("0");
    // With FActionState on, %1 becomes a correlated subquery counting the place's T_ELEMENT_AVAIL
    // rows; otherwise it becomes the literal 0.
    return QStringLiteral("SELECT FIRST 1 SKIP 0 TS.ID, TS.PARENTID, TS.S_NAME, TS.S_DESCRIPTION, TS.ICONID, "
                          "TS.C_TIMESTAMP, TS.U_TIMESTAMP, %1 AS ELEMENTCOUNT FROM T_STORAGE TS WHERE TS.ID = :VAR_ID")
        .arg(count);
}

void TKVStorageBookData::ResolveColumns(const TKVQuery &AQuery)
{
    TColumns &c = FColumns;
    c.Key = KVResolveKeyFields(AQuery, KeyKind());
    c.ParentId = AQuery.Field(QStringLiteral("PARENTID"));
    c.Name = AQuery.Field(QStringLiteral("S_NAME"));
    c.Description = AQuery.Field(QStringLiteral("S_DESCRIPTION"));
    c.Icon = AQuery.Field(QStringLiteral("ICONID"));
    c.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    c.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
    // Count gets a field only when the query has an ELEMENTCOUNT column (SelectOneSql); for
    // SelectAllSql it stays a default, invalid field.
    c.Count = AQuery.FieldIndex(QStringLiteral("ELEMENTCOUNT")) >= 0 ? AQuery.Field(QStringLiteral("ELEMENTCOUNT"))
                                                                     : TKVField();
}

bool TKVStorageBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // The cell list and the parent's name are the card's business; the
    // tree reads neither.
    const qint32 count = c.Count.Valid() ? qint32(AQuery.AsInt(c.Count)) : -1;
    // The cell list and parent name are passed empty, and the icon goes through IconOf, so NULL
    // becomes -1.
    return KVStoreLocalRow(FStorageList, AQuery, AStore, c.Key, AQuery.AsUInt(c.ParentId), AQuery.AsString(c.Name),
                           AQuery.AsString(c.Description), QString(), IconOf(AQuery, c.Icon),
                           AQuery.AsDateTime(c.Created), AQuery.AsDateTime(c.Updated), QString(), count);
}

QStringList TKVStorageBookData::DeleteReferenceTests() const
{
    QStringList tests;
    for (const char *test : SDeleteTests)
        tests << QLatin1String(test);
    return tests;
}

QString TKVStorageBookData::DeleteSql() const
{
    return QLatin1String(SDelete);
}

TKVBookResult TKVStorageBookData::DeleteRecord(TdmMain &ADm, quint32 ADBId, quint32 AId) const
{
    // Places are keyed by ID alone, so the database ID plays no part.
    Q_UNUSED(ADBId)
    return KVDeleteStorage(ADm, AId);
}

TKVBookResult KVDeleteStorage(TdmMain &ADm, quint32 AId)
{
    if (!ADm.GetDBConnected())
        return brFailed;
    // True when the place being deleted is the one set for emptied stock; an AId of 0 never
    // matches, even when no such place is set (ID 0).
    const bool emptiedPlace = AId != 0 && ADm.StorageForEmptyId() == AId;
    bool referenced = false;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        for (const char *sql : SDeleteTests) {
            TKVQuery &test = AWork.Query(QLatin1String(sql));
            test.SetInt(QStringLiteral("VAR_ID"), AId);
            test.Open();
            // The first test that finds a row marks the place as referenced and leaves the lambda
            // before any DELETE runs.
            referenced = !test.Eof();
            test.Close();
            if (referenced)
                return;
        }
        TKVQuery &del = AWork.Query(QLatin1String(SDelete));
        del.SetInt(QStringLiteral("VAR_ID"), AId);
        del.Execute();
        del.Close();
        // The EASSID row of CFG_LOCAL is removed in the same write unit as the place itself.
        if (emptiedPlace) {
            TKVQuery &setting = AWork.Query(QStringLiteral("DELETE FROM CFG_LOCAL WHERE S_PARAM = :VAR_S_PARAM"));
            setting.SetText(QStringLiteral("VAR_S_PARAM"), QStringLiteral("EASSID"));
            setting.Execute();
            setting.Close();
        }
    });
    // A failed unit is reported first; brReferenced is returned only when the unit itself went
    // through.
    if (!ok)
        return brFailed;
    if (referenced)
        return brReferenced;
    // The in-memory setting is cleared only after the write unit has succeeded, so a failed delete
    // leaves it as it was.
    if (emptiedPlace)
        ADm.SetStorageForEmpty(0, QString());
    return brDone;
}

// ---------------------------------------------------------------- the card

TKVBookResult KVLoadStorage(TdmMain &ADm, quint32 AId, TKVStorage &ARecord)
{
    // The LEFT JOIN still returns a top-level place, with no parent name. The count is passed as
    // -1, so it stays unknown.
    return KVReadRecordRow(
        ADm, bkkLocal,
        QStringLiteral("SELECT FIRST 1 SKIP 0 TS.PARENTID, TS.S_NAME, TS.S_DESCRIPTION, TS.S_CELLLIST, TS.ICONID, "
                       "TS2.S_NAME AS PARENTSTORAGENAME, TS.C_TIMESTAMP, TS.U_TIMESTAMP FROM T_STORAGE TS "
                       "LEFT JOIN T_STORAGE TS2 ON TS2.ID = TS.PARENTID WHERE TS.ID = :VAR_ID"),
        0, AId, [&](const TKVQuery &AQuery) {
            ARecord.UpdateData(AQuery.AsUInt(QStringLiteral("PARENTID")), AQuery.AsString(QStringLiteral("S_NAME")),
                               AQuery.AsString(QStringLiteral("S_DESCRIPTION")),
                               AQuery.AsString(QStringLiteral("S_CELLLIST")),
                               IconOf(AQuery, AQuery.Field(QStringLiteral("ICONID"))),
                               AQuery.AsDateTime(QStringLiteral("C_TIMESTAMP")),
                               AQuery.AsDateTime(QStringLiteral("U_TIMESTAMP")),
                               AQuery.AsString(QStringLiteral("PARENTSTORAGENAME")), -1);
        });
}

bool KVUpdateStorage(TdmMain &ADm, const TKVStorage &ARecord)
{
    // A place deleted meanwhile is not saved, whatever the database says.
    return KVUpdateLocalRecordRow(
        ADm, ARecord.Id(),
        QStringLiteral("UPDATE T_STORAGE SET PARENTID = :VAR_PARENTID, S_NAME = :VAR_S_NAME, S_DESCRIPTION = "
                       ":VAR_S_DESCRIPTION, S_CELLLIST = :VAR_S_CELLLIST, ICONID = :VAR_ICONID, V_FLAG = :VAR_V_FLAG, "
                       "U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE ID = :VAR_ID"),
        [&](TKVQuery &AUpdate) {
            BindOptionalId(AUpdate, QStringLiteral("VAR_PARENTID"), ARecord.ParentId());
            AUpdate.SetText(QStringLiteral("VAR_S_NAME"), ARecord.Name());
            AUpdate.SetTextOrNull(QStringLiteral("VAR_S_DESCRIPTION"), ARecord.Description());
            AUpdate.SetTextOrNull(QStringLiteral("VAR_S_CELLLIST"), ARecord.CellList());
            BindIcon(AUpdate, QStringLiteral("VAR_ICONID"), ARecord.IconId());
            // V_FLAG is always written as 0.
            AUpdate.SetInt(QStringLiteral("VAR_V_FLAG"), 0);
            AUpdate.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        },
        [&](TKVWork &AWork) {
            // The loop check runs in the same work unit as the update. A non-empty message refuses
            // the save. For example, if place A contains B, choosing B as A's parent returns
            // ParentLoop("B", "A").
            return KVParentMakesLoop(AWork, bkkLocal, QStringLiteral("T_STORAGE"), 0, ARecord.Id(), 0,
                                     ARecord.ParentId())
                ? KVStorageText::ParentLoop(ARecord.ParentStorageName(), ARecord.Name())
                : QString();
        });
}

QString KVStorageText::ParentLoop(const QString &AParentName, const QString &AName)
{
    // Both %2 markers take AName, so the place's name appears twice and the parent's name once.
    return QStringLiteral("Место хранения \"%1\" не может быть базовым для места \"%2\": оно само находится в "
                          "месте \"%2\". Выберите другое базовое место хранения.")
        .arg(AParentName, AName);
}

bool KVInsertStorage(TdmMain &ADm, TKVStorage &ARecord)
{
    // Filled in by the insert; only the returned ID is used, because places are keyed by ID alone.
    quint32 dbid = 0;
    quint32 id = 0;
    const bool ok = KVInsertRecordRow(
        ADm, bkkLocal, QStringLiteral("INSERT_STORAGE"),
        QStringLiteral(":I_PARENTID, :I_S_NAME, :I_S_DESCRIPTION, :I_S_CELLLIST, :I_ICONID, :I_V_FLAG, "
                       ":I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            BindOptionalId(AQuery, QStringLiteral("I_PARENTID"), ARecord.ParentId());
            AQuery.SetText(QStringLiteral("I_S_NAME"), ARecord.Name());
            AQuery.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), ARecord.Description());
            AQuery.SetTextOrNull(QStringLiteral("I_S_CELLLIST"), ARecord.CellList());
            BindIcon(AQuery, QStringLiteral("I_ICONID"), ARecord.IconId());
            AQuery.SetInt(QStringLiteral("I_V_FLAG"), 0);
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        &dbid, &id);
    // The record gets its new ID only on success; after a failure its key is left as it was.
    if (ok)
        ARecord.SetPKey(id);
    return ok;
}

// ---------------------------------------------------------------- cell lists

QStringList KVCellListLines(const QString &ACellList)
{
    // \r\n is tried first, so a CR LF pair counts as one break and not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = ACellList.split(breaks);
    // The break after the last line ends it; it starts no empty line.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString KVCellListFromText(const QString &AText)
{
    // "A\nB" becomes "A\r\nB\r\n". An empty input gives no lines, and so an empty string.
    QString stored;
    for (const QString &line : KVCellListLines(AText))
        stored += line + QStringLiteral("\r\n");
    return stored;
}

QString KVCellListToText(const QString &ACellList)
{
    // "A\r\nB\r\n" becomes "A\nB", with no trailing break.
    return KVCellListLines(ACellList).join(QLatin1Char('\n'));
}

/*
 * Loads, filters and counts the classes of T_CLASS for the class book and reads, updates and
 * inserts a single class for its card. The book's base class runs the SQL given by CountSql,
 * SelectAllSql and SelectOneSql, calls ResolveColumns once per statement and StoreRow for each
 * row, so the column handles in FColumns must be resolved before any row is stored. Rows loaded in
 * full start with an element type count of -1, and CountItems fills counts in later, sharing them
 * with the per-connection store in KVClassCounts. KVCopyBaseParamsFromClass first checks the two
 * classes in a read-only unit, asks the user when needed, and then copies the rows in one write
 * unit.
 */
#include "catalogue/core/ClassBook.h"

#include "catalogue/core/ClassCounts.h"

#include "core/KVImageIndex.h"
#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"

#include <utility>

namespace {

// Rows of a pass between two moves of the progress bar.
constexpr int SProgressStep = 100;

// One statement serves every class CountItems reads: it is re-bound through BindClass and opened
// once per class, and a result with no row counts as 0.
const char SCountElementTypes[] =
    "SELECT COUNT(ID) AS N FROM T_ELEMENT_TYPE WHERE CLASSDBID = :VAR_CLASSDBID AND CLASSID = :VAR_CLASSID";

// Binds a class key to VAR_CLASSDBID and VAR_CLASSID, the names used by the element type count and
// by both base parameter checks and the base parameter read.
void BindClass(TKVQuery &AQuery, quint32 ADBId, quint32 AId)
{
    AQuery.SetInt(QStringLiteral("VAR_CLASSDBID"), qint32(ADBId));
    AQuery.SetInt(QStringLiteral("VAR_CLASSID"), qint32(AId));
}

void BindIcon(TKVQuery &AQuery, const QString &AName, qint32 AIconId)
{
    // A negative icon id is stored as NULL; StoreRow and KVLoadClass read a NULL icon back as -1,
    // so "no icon" survives a save and a reload.
    if (AIconId < 0)
        AQuery.SetNull(AName);
    else
        AQuery.SetInt(AName, AIconId);
}

} // namespace

// ---------------------------------------------------------------- the book

QList<TKVBookColumn> TKVClassBookData::Columns() const
{
    // The book has only one column, the class name; Cell gives an empty string for any other
    // column index.
    return {{QStringLiteral("Класс"), 250, skText}};
}

TKVLocalConfigKey TKVClassBookData::LocalConfigKey(bool ASelect) const
{
    TKVLocalConfigKey key;
    // The select dialog and the book window keep separate local settings, so their sizes and
    // layouts do not overwrite each other.
    key.ObjType = ASelect ? lcoClassSelect : lcoClassWindow;
    return key;
}

QString TKVClassBookData::Cell(int ARow, int AColumn) const
{
    return AColumn == 0 ? FClassList.Items(ARow)->Name() : QString();
}

bool TKVClassBookData::PassesFilter(int ARow, const QString &AFilterUpper, TFilterType AType) const
{
    const TKVClass *record = FClassList.Items(ARow);
    // An exclude id of 0 means nothing is excluded, so the key lookup is skipped; otherwise a row
    // the list reports as excluded fails every filter before its name is tested.
    if (FClassList.ExcludeItemId() != 0 && FClassList.IsExcludeByPKey(record->DBId(), record->Id()))
        return false;
    return KVFilterPasses(record->Name(), AFilterUpper, AType);
}

TKVPKey TKVClassBookData::ParentKey(int ARow) const
{
    const TKVClass *record = FClassList.Items(ARow);
    // A parent id of 0 gives key 0, which makes the row a root of the tree whatever its parent
    // DBId holds.
    return record->ParentId() == 0 ? 0 : KVCatalogueKey(record->ParentDBId(), record->ParentId());
}

int TKVClassBookData::RowImageList() const
{
    return ilrElementClass;
}

void TKVClassBookData::SetExclude(quint32 ADBId, quint32 AId)
{
    FExcludeDBId = ADBId;
    FExcludeId = AId;
}

bool TKVClassBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    // A list loaded again ("Обновить") reads the counts again, so that
    // what another seat changed shows.
    if (FLoaded)
        KVClassCounts::Forget(ADm);
    FLoaded = true;
    const bool ok = TKVBookData::LoadData(ADm, AProgress);
    // The exclusion is applied after the base load has filled the list, so a SetExclude made after
    // LoadData takes effect only on the next load.
    FClassList.SetExcludeItemPKey(FExcludeDBId, FExcludeId);
    return ok;
}

bool TKVClassBookData::CountItems(TdmMain &ADm, IKVProgress &AProgress, const std::vector<int> &APositions)
{
    // Without a connection nothing is counted and the rows keep -1.
    if (!ADm.GetDBConnected())
        return false;
    std::vector<std::pair<int, qint32>> counted;
    for (int position : APositions) {
        // Positions out of range and rows that already have a count (0 or more) are skipped, so
        // asking again for counted rows costs nothing.
        if (position < 0 || position >= Count() || ItemCount(position) >= 0)
            continue;
        TKVClass *record = FClassList.Items(position);
        // A count kept for this connection is applied at once; only the classes with no kept count
        // are queued, with -1 as a placeholder, for the database read.
        const qint32 kept = KVClassCounts::Find(ADm, record->PKey());
        if (kept >= 0)
            record->UpdateElementTypesCount(kept);
        else
            counted.emplace_back(position, -1);
    }
    // When every count came from the kept store, the progress bar is never started and no unit of
    // work is opened.
    if (counted.empty())
        return true;
    // The progress range covers only the classes that are actually read, not all the positions
    // passed in.
    AProgress.InitProgress(0, int(counted.size()), witLoading, 0);
    // All counts are read inside one read-only unit; the records and the kept store are changed
    // only after it succeeds, so a failure leaves every queued row at -1.
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QLatin1String(SCountElementTypes));
        for (size_t i = 0; i < counted.size(); ++i) {
            const TKVClass *record = FClassList.Items(counted[i].first);
            BindClass(query, record->DBId(), record->Id());
            query.Open();
            counted[i].second = query.Eof() ? 0 : qint32(query.AsInt(QStringLiteral("N")));
            query.Close();
            // With 250 classes queued, the bar moves at 100 and 200, and the call after the loop
            // moves it to 250.
            if ((i + 1) % SProgressStep == 0)
                AProgress.ChangeProgress(int(i + 1));
        }
        AProgress.ChangeProgress(int(counted.size()));
    });
    if (!ok)
        return false;
    // The counts are written back by row position, which stays valid because the list is not
    // changed while the read runs.
    for (const auto &[position, count] : counted) {
        TKVClass *record = FClassList.Items(position);
        record->UpdateElementTypesCount(count);
        KVClassCounts::Store(ADm, record->PKey(), count);
    }
    return true;
}

QString TKVClassBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_CLASS");
}

QString TKVClassBookData::SelectAllSql() const
{
    // The statement has no ELEMENTCOUNT column, so ResolveColumns leaves Count invalid and every
    // row loaded in full gets -1 until CountItems counts it.
    return QStringLiteral("SELECT TC.DBID, TC.ID, TC.PARENTDBID, TC.PARENTID, TC.S_NAME, TC.S_DESCRIPTION, TC.ICONID, "
                          "TC.C_TIMESTAMP, TC.U_TIMESTAMP, TC.R_TIMESTAMP FROM T_CLASS TC ORDER BY TC.DBID, TC.ID");
}

QString TKVClassBookData::SelectOneSql() const
{
    // The count is read with the row only where it is shown.
    const QString count = FActionState
        ? QStringLiteral("(SELECT COUNT(TET.ID) FROM T_ELEMENT_TYPE TET WHERE TET.CLASSDBID = TC.DBID AND "
                         "TET.CLASSID = TC.ID)")
        : QStringLiteral("0");
    return QStringLiteral("SELECT FIRST 1 SKIP 0 TC.DBID, TC.ID, TC.PARENTDBID, TC.PARENTID, TC.S_NAME, "
                          "TC.S_DESCRIPTION, TC.ICONID, TC.C_TIMESTAMP, TC.U_TIMESTAMP, TC.R_TIMESTAMP, %1 AS "
                          "ELEMENTCOUNT FROM T_CLASS TC WHERE DBID = :VAR_DBID AND ID = :VAR_ID")
        .arg(count);
}

void TKVClassBookData::ResolveColumns(const TKVQuery &AQuery)
{
    TColumns &c = FColumns;
    c.Key = KVResolveKeyFields(AQuery, KeyKind());
    c.ParentDBId = AQuery.Field(QStringLiteral("PARENTDBID"));
    c.ParentId = AQuery.Field(QStringLiteral("PARENTID"));
    c.Name = AQuery.Field(QStringLiteral("S_NAME"));
    c.Description = AQuery.Field(QStringLiteral("S_DESCRIPTION"));
    c.Icon = AQuery.Field(QStringLiteral("ICONID"));
    c.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    c.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
    c.Replicated = AQuery.Field(QStringLiteral("R_TIMESTAMP"));
    // The column is looked up by index first, because SelectAllSql has no ELEMENTCOUNT; an empty
    // TKVField marks the count as absent for StoreRow.
    c.Count = AQuery.FieldIndex(QStringLiteral("ELEMENTCOUNT")) >= 0 ? AQuery.Field(QStringLiteral("ELEMENTCOUNT"))
                                                                     : TKVField();
}

bool TKVClassBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // NULL ICONID becomes -1, the same "no icon" value BindIcon writes back as NULL.
    const qint32 icon = AQuery.IsNull(c.Icon) ? -1 : qint32(AQuery.AsInt(c.Icon));
    // Without a resolved count column the row is stored with -1, the "not counted yet" value that
    // CountItems and ItemCount test for.
    const qint32 count = c.Count.Valid() ? qint32(AQuery.AsInt(c.Count)) : -1;
    return KVStoreCatalogueRow(FClassList, AQuery, AStore, c.Key, AQuery.AsUInt(c.ParentDBId),
                               AQuery.AsUInt(c.ParentId), AQuery.AsString(c.Name), AQuery.AsString(c.Description),
                               icon, AQuery.AsDateTime(c.Created), AQuery.AsDateTime(c.Updated),
                               AQuery.AsDateTime(c.Replicated), QString(), count);
}

QStringList TKVClassBookData::DeleteReferenceTests() const
{
    // Each test returns the single row of rdb$database exactly when the class is still used: as a
    // parent of another class, by an element type, or by a base parameter.
    return {QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_CLASS WHERE "
                           "PARENTDBID = :VAR_DBID AND PARENTID = :VAR_ID)"),
            QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_ELEMENT_TYPE WHERE "
                           "CLASSDBID = :VAR_DBID AND CLASSID = :VAR_ID)"),
            QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_BASE_PARAM WHERE "
                           "CLASSDBID = :VAR_DBID AND CLASSID = :VAR_ID)")};
}

QString TKVClassBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_CLASS WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

// ---------------------------------------------------------------- the card

TKVBookResult KVLoadClass(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVClass &ARecord)
{
    // The LEFT JOIN keeps a class without a parent, or with a parent row that does not exist;
    // PARENTCLASSNAME then reads as empty.
    return KVReadRecordRow(
        ADm, bkkCatalogue,
        QStringLiteral("SELECT FIRST 1 SKIP 0 TCL.PARENTDBID, TCL.PARENTID, TCL.S_NAME, TCL.S_DESCRIPTION, "
                       "TCL.ICONID, TCL2.S_NAME AS PARENTCLASSNAME, TCL.C_TIMESTAMP, TCL.U_TIMESTAMP, "
                       "TCL.R_TIMESTAMP FROM T_CLASS TCL LEFT JOIN T_CLASS TCL2 ON TCL2.DBID = TCL.PARENTDBID "
                       "AND TCL2.ID = TCL.PARENTID WHERE TCL.DBID = :VAR_DBID AND TCL.ID = :VAR_ID"),
        ADBId, AId, [&](const TKVQuery &AQuery) {
            const qint32 icon = AQuery.IsNull(QStringLiteral("ICONID"))
                ? -1
                : qint32(AQuery.AsInt(QStringLiteral("ICONID")));
            // The last argument, -1, leaves the element type count unknown, because the card query
            // does not read it.
            ARecord.UpdateData(AQuery.AsUInt(QStringLiteral("PARENTDBID")), AQuery.AsUInt(QStringLiteral("PARENTID")),
                               AQuery.AsString(QStringLiteral("S_NAME")),
                               AQuery.AsString(QStringLiteral("S_DESCRIPTION")), icon,
                               AQuery.AsDateTime(QStringLiteral("C_TIMESTAMP")),
                               AQuery.AsDateTime(QStringLiteral("U_TIMESTAMP")),
                               AQuery.AsDateTime(QStringLiteral("R_TIMESTAMP")),
                               AQuery.AsString(QStringLiteral("PARENTCLASSNAME")), -1);
        });
}

bool KVUpdateClass(TdmMain &ADm, const TKVClass &ARecord)
{
    return KVWriteRecordRow(
        ADm,
        QStringLiteral("UPDATE T_CLASS SET PARENTDBID = :VAR_PARENTDBID, PARENTID = :VAR_PARENTID, "
                       "S_NAME = :VAR_S_NAME, S_DESCRIPTION = :VAR_S_DESCRIPTION, ICONID = :VAR_ICONID, "
                       "V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE DBID = :VAR_DBID AND ID = :VAR_ID"),
        [&](TKVQuery &AQuery) {
            // The parent pair is bound under the VAR_PARENT prefix, to match :VAR_PARENTDBID and
            // :VAR_PARENTID in the statement.
            KVBindRecordRef(AQuery, QStringLiteral("VAR_PARENT"), ARecord.ParentDBId(), ARecord.ParentId());
            AQuery.SetText(QStringLiteral("VAR_S_NAME"), ARecord.Name());
            AQuery.SetTextOrNull(QStringLiteral("VAR_S_DESCRIPTION"), ARecord.Description());
            BindIcon(AQuery, QStringLiteral("VAR_ICONID"), ARecord.IconId());
            // V_FLAG is always written as 0 on save.
            AQuery.SetInt(QStringLiteral("VAR_V_FLAG"), 0);
            AQuery.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
            KVBindRecordKey(AQuery, bkkCatalogue, ARecord.DBId(), ARecord.Id());
        },
        [&](TKVWork &AWork) {
            // The check runs against the classes as they are stored in the database; it returns
            // the loop message when the chosen parent lies under this class, and an empty string
            // when the save may go ahead.
            return KVParentMakesLoop(AWork, bkkCatalogue, QStringLiteral("T_CLASS"), ARecord.DBId(), ARecord.Id(),
                                     ARecord.ParentDBId(), ARecord.ParentId())
                ? KVClassText::ParentLoop(ARecord.ParentClassName(), ARecord.Name())
                : QString();
        });
}

bool KVInsertClass(TdmMain &ADm, TKVClass &ARecord)
{
    // The parameter text lists the INSERT_CLASS arguments in order; each one is filled by the
    // binding lambda below, and V_FLAG is again written as 0.
    return KVInsertCatalogueRecord(
        ADm, QStringLiteral("INSERT_CLASS"),
        QStringLiteral(":I_PARENTDBID, :I_PARENTID, :I_S_NAME, :I_S_DESCRIPTION, :I_ICONID, :I_V_FLAG, "
                       ":I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            KVBindRecordRef(AQuery, QStringLiteral("I_PARENT"), ARecord.ParentDBId(), ARecord.ParentId());
            AQuery.SetText(QStringLiteral("I_S_NAME"), ARecord.Name());
            AQuery.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), ARecord.Description());
            BindIcon(AQuery, QStringLiteral("I_ICONID"), ARecord.IconId());
            AQuery.SetInt(QStringLiteral("I_V_FLAG"), 0);
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        ARecord);
}

// ---------------------------------------------------------------- copying base parameters

QString KVClassText::ParentLoop(const QString &AParentName, const QString &AName)
{
    // %2 appears twice and QString::arg fills every occurrence; for example, parent "A" and class
    // "B" gives a message saying "A" cannot be the base of "B" because it lies inside "B".
    return QStringLiteral("Класс \"%1\" не может быть базовым для класса \"%2\": он сам входит в класс \"%2\". "
                          "Выберите другой базовый класс.")
        .arg(AParentName, AName);
}

QString KVClassText::AlreadyHasBaseParams(const QString &ATargetName, const QString &ASourceName)
{
    // The \r\n puts the question on a second line of the message box.
    return QStringLiteral("Класс \"%1\" уже имеет базовые параметры. \r\nСкопировать дополнительные из класса \"%2\"?")
        .arg(ATargetName, ASourceName);
}

namespace {

// A base parameter of the source class as it is copied.
struct TSourceBaseParam
{
    // The fields hold a copy of one source row, so the whole source set can be read and its cursor
    // closed before the first insert.
    quint32 UnitDBId = 0;
    quint32 UnitId = 0;
    QString Name;
    QString Description;
    qint32 SelectValueType = 0;
    QString UPId;
};

} // namespace

TKVCopyBaseParamsResult KVCopyBaseParamsFromClass(TdmMain &ADm, IKVProgress &AProgress, TKVMessageService &AMessages,
                                                  quint32 ATargetDBId, quint32 ATargetId, const QString &ATargetName,
                                                  quint32 ASourceDBId, quint32 ASourceId,
                                                  const QString &ASourceName)
{
    // The self-copy check comes before the connection check, so this error is shown even without a
    // connection.
    if (ATargetDBId == ASourceDBId && ATargetId == ASourceId) {
        AMessages.ShowMessage(KVClassText::SelfSource(), mtError, mbOK);
        return cbpSelfSource;
    }
    // Without a connection the function returns cbpFailed and shows no message.
    if (!ADm.GetDBConnected())
        return cbpFailed;
    qint64 sourceCount = 0;
    bool targetHas = false;
    // Both checks run in one read-only unit, before any question is put to the user and before
    // anything is written.
    const bool tested = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &count = AWork.Query(QStringLiteral(
            "SELECT COUNT(ID) AS N FROM T_BASE_PARAM WHERE CLASSDBID = :VAR_CLASSDBID AND CLASSID = :VAR_CLASSID"));
        BindClass(count, ASourceDBId, ASourceId);
        count.Open();
        sourceCount = count.Eof() ? 0 : count.AsInt(QStringLiteral("N"));
        count.Close();
        // An empty source ends the read early; the target is not checked because the call reports
        // cbpEmptySource in any case.
        if (sourceCount < 1)
            return;
        TKVQuery &exists = AWork.Query(
            QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS(SELECT * FROM T_BASE_PARAM WHERE "
                           "CLASSDBID = :VAR_CLASSDBID AND CLASSID = :VAR_CLASSID)"));
        BindClass(exists, ATargetDBId, ATargetId);
        exists.Open();
        // Any row from the EXISTS test means the target already has base parameters.
        targetHas = !exists.Eof();
        exists.Close();
    });
    if (!tested)
        return cbpFailed;
    if (sourceCount < 1) {
        AMessages.ShowMessage(KVClassText::EmptySource(), mtError, mbOK);
        return cbpEmptySource;
    }
    // The user is asked only when the target already has base parameters; any answer other than
    // Yes ends the call with nothing written.
    if (targetHas
        && AMessages.ShowMessage(KVClassText::AlreadyHasBaseParams(ATargetName, ASourceName), mtConfirmation,
                                 TKVButtons(mbYes) | mbNo)
            != mbYes)
        return cbpDeclined;

    // Reading and inserting happen in one write unit, so a failure at any point leaves the target
    // without any of the copied rows.
    const bool copied = ADm.MainWork().Write([&](TKVWork &AWork) {
        std::vector<TSourceBaseParam> params;
        TKVQuery &read = AWork.Query(
            QStringLiteral("SELECT UNITDBID, UNITID, S_NAME, S_DESCRIPTION, V_SELVALTYPE, UPID, V_FLAG FROM "
                           "T_BASE_PARAM WHERE CLASSDBID = :VAR_CLASSDBID AND CLASSID = :VAR_CLASSID"));
        BindClass(read, ASourceDBId, ASourceId);
        // The loading phase uses the count read earlier as its range and moves every 100 rows.
        AProgress.InitProgress(0, int(sourceCount), witLoading, 0);
        for (read.Open(); !read.Eof(); read.Next()) {
            TSourceBaseParam param;
            param.UnitDBId = read.AsUInt(QStringLiteral("UNITDBID"));
            param.UnitId = read.AsUInt(QStringLiteral("UNITID"));
            param.Name = read.AsString(QStringLiteral("S_NAME"));
            param.Description = read.AsString(QStringLiteral("S_DESCRIPTION"));
            param.SelectValueType = qint32(read.AsInt(QStringLiteral("V_SELVALTYPE")));
            param.UPId = read.AsString(QStringLiteral("UPID"));
            params.push_back(std::move(param));
            if (params.size() % SProgressStep == 0)
                AProgress.ChangeProgress(int(params.size()));
        }
        // The source cursor is closed before the insert statement into the same table is prepared.
        read.Close();

        TKVQuery &insert = AWork.Query(QStringLiteral(
            "EXECUTE PROCEDURE INSERT_BASE_PARAM (:I_CLASSDBID, :I_CLASSID, :I_UNITDBID, :I_UNITID, :I_S_NAME, "
            ":I_S_DESCRIPTION, :I_V_SELVALTYPE, :I_UPID, :I_V_FLAG, :I_C_TIMESTAMP)"));
        // The creating phase gets a new range equal to the number of rows actually read.
        AProgress.InitProgress(0, int(params.size()), witCreating, 0);
        // A single timestamp taken once gives every copied row the same creation time.
        const QDateTime now = QDateTime::currentDateTime();
        for (size_t i = 0; i < params.size(); ++i) {
            const TSourceBaseParam &param = params[i];
            // The parameters are cleared for each row, so no value from the previous row can carry
            // over.
            insert.ClearParams();
            insert.SetInt(QStringLiteral("I_CLASSDBID"), qint32(ATargetDBId));
            insert.SetInt(QStringLiteral("I_CLASSID"), qint32(ATargetId));
            KVBindRecordRef(insert, QStringLiteral("I_UNIT"), param.UnitDBId, param.UnitId);
            insert.SetText(QStringLiteral("I_S_NAME"), param.Name);
            insert.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), param.Description);
            insert.SetInt(QStringLiteral("I_V_SELVALTYPE"), param.SelectValueType);
            // An empty UPID, like an empty description, is stored as NULL.
            insert.SetTextOrNull(QStringLiteral("I_UPID"), param.UPId);
            insert.SetInt(QStringLiteral("I_V_FLAG"), 0);
            insert.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), now);
            insert.Execute();
            insert.Close();
            if ((i + 1) % SProgressStep == 0)
                AProgress.ChangeProgress(int(i + 1));
        }
        // This final move brings the bar to the full count even when the row total is not a
        // multiple of 100, for example 250 rows end at 250.
        AProgress.ChangeProgress(int(params.size()));
    });
    return copied ? cbpCopied : cbpFailed;
}

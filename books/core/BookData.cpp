/*
 * Implements the shared reading, re-reading and deleting of TKVBookData, and the free helpers
 * cards use to read, write and insert single records. Each database step runs as a lambda inside a
 * unit of work from the data module's MainWork, Read or Write, whose boolean answer tells whether
 * the lambda finished without a database error; every entry point first checks GetDBConnected and
 * maps either failure to false or brFailed. What the lambda finds (a count, a refusal, a key, a
 * missing owner) is captured in locals and acted on after the work ended, so refusals and
 * not-found messages appear only after the transaction closed. Keys are bound through
 * KVBindRecordKey, which adds :VAR_DBID only for catalogue books.
 */
#include "books/core/BookData.h"

#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"
#include "model/Errors.h"
#include "model/KVTypes.h"

#include <QSet>

#include <cmath>

TKVSelectedItemDBData TKVBookData::SelectedItem(int ARow) const
{
    TKVSelectedItemDBData item;
    // A row out of range gives the item as default-constructed.
    if (ARow < 0 || ARow >= Count())
        return item;
    item.Select = true;
    item.DBId = RowDBId(ARow);
    item.Id = RowId(ARow);
    item.Name = KVName(Caption(ARow));
    return item;
}

TKVBookData::TKVMagnitudeReader TKVBookData::MagnitudeReader(int AColumn) const
{
    return [this, AColumn](int ARow) {
        TKVMagnitude magnitude;
        magnitude.Value = KVCellFirstNumber(Cell(ARow, AColumn));
        // KVCellFirstNumber gives infinity when the cell holds no number, so HasNumber is false
        // exactly then.
        magnitude.HasNumber = !std::isinf(magnitude.Value);
        return magnitude;
    };
}

void TKVBookData::BindKey(TKVQuery &AQuery, quint32 ADBId, quint32 AId) const
{
    KVBindRecordKey(AQuery, KeyKind(), ADBId, AId);
}

bool TKVBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    // Cleared before the connection check, so a load without a connection leaves an empty list.
    Clear();
    if (!ADm.GetDBConnected())
        return false;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) { ReadRows(AWork, AProgress); });
    if (!ok)
        Clear();
    return ok;
}

TKVBookResult TKVBookData::ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId, bool *AAppended)
{
    // Reset first, so that every failure path leaves the caller with false.
    if (AAppended)
        *AAppended = false;
    if (!ADm.GetDBConnected())
        return brFailed;
    TKVBookResult result = brNotFound;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) { result = ReadOneRow(AWork, ADBId, AId, AAppended); });
    // The result set inside counts only when the work itself succeeded.
    return ok ? result : brFailed;
}

bool TKVBookData::LoadOwnedData(TdmMain &ADm, IKVProgress &AProgress, const QString &AOwnerSql,
                                const std::function<void(const TKVQuery *)> &AOwner, quint32 AOwnerDBId,
                                quint32 AOwnerId)
{
    Clear();
    if (!ADm.GetDBConnected())
        return false;
    bool ownerFound = false;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &owner = AWork.Query(AOwnerSql);
        BindSelection(owner);
        owner.Open();
        ownerFound = !owner.Eof();
        // AOwner is called with null when the owner is missing, and the rows are read anyway.
        AOwner(ownerFound ? &owner : nullptr);
        owner.Close();
        ReadRows(AWork, AProgress);
    });
    if (!ok) {
        Clear();
        return false;
    }
    // A missing owner is not a failure: the rows are kept and true is returned after the message.
    if (!ownerFound)
        KVBookMessages(ADm).ShowMessage(KVBookText::NotFound(AOwnerDBId, AOwnerId), mtError, mbOK);
    return true;
}

void TKVBookData::ReadRows(TKVWork &AWork, IKVProgress &AProgress)
{
    TKVQuery &count = AWork.Query(CountSql());
    BindSelection(count);
    count.Open();
    // A count statement that returns no row counts as 0.
    const int total = count.Eof() ? 0 : int(count.AsInt(QStringLiteral("N")));
    count.Close();
    AProgress.InitProgress(0, total, witLoading, 0);
    if (total == 0)
        return;
    TKVQuery &query = AWork.Query(SelectAllSql());
    BindSelection(query);
    ResolveColumns(query);
    int row = 0;
    // Progress moves every hundredth row and once more after the last unless that was a hundredth.
    // Example: 250 rows report 100, 200, then 250; 200 rows report 100 and 200 only.
    for (query.Open(); !query.Eof(); query.Next()) {
        StoreRow(query, rsAppend);
        if (++row % 100 == 0)
            AProgress.ChangeProgress(row);
    }
    query.Close();
    if (row % 100 != 0)
        AProgress.ChangeProgress(row);
}

TKVBookResult TKVBookData::ReadOneRow(TKVWork &AWork, quint32 ADBId, quint32 AId, bool *AAppended)
{
    if (AAppended)
        *AAppended = false;
    TKVQuery &query = AWork.Query(SelectOneSql());
    // The selection is bound as well, so a row that left the book's selection reads as Eof and
    // yields brNotFound.
    BindKey(query, ADBId, AId);
    BindSelection(query);
    query.Open();
    if (query.Eof()) {
        query.Close();
        return brNotFound;
    }
    ResolveColumns(query);
    // Update first; when the list has no record with the row's key, the same row is appended and
    // reported through *AAppended.
    if (!StoreRow(query, rsUpdate)) {
        StoreRow(query, rsAppend);
        if (AAppended)
            *AAppended = true;
    }
    query.Close();
    return brDone;
}

TKVBookResult TKVBookData::DeleteRecord(TdmMain &ADm, quint32 ADBId, quint32 AId) const
{
    if (!ADm.GetDBConnected())
        return brFailed;
    bool referenced = false;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        for (const QString &sql : DeleteReferenceTests()) {
            TKVQuery &test = AWork.Query(sql);
            BindKey(test, ADBId, AId);
            test.Open();
            // The first test that returns any row ends the lambda before the delete. The work
            // still ends normally, so ok is true and brReferenced is answered.
            referenced = !test.Eof();
            test.Close();
            if (referenced)
                return;
        }
        TKVQuery &del = AWork.Query(DeleteSql());
        BindKey(del, ADBId, AId);
        del.Execute();
        del.Close();
    });
    if (!ok)
        return brFailed;
    return referenced ? brReferenced : brDone;
}

TKVKeyFields KVResolveKeyFields(const TKVQuery &AQuery, TKVBookKeyKind AKeyKind)
{
    TKVKeyFields key;
    // For a local key DBId stays unresolved.
    if (AKeyKind == bkkCatalogue)
        key.DBId = AQuery.Field(QStringLiteral("DBID"));
    key.Id = AQuery.Field(QStringLiteral("ID"));
    return key;
}

void KVBindRecordKey(TKVQuery &AQuery, TKVBookKeyKind AKeyKind, quint32 ADBId, quint32 AId)
{
    // Keys are bound as qint32, so a value above 2147483647 is passed as its two's-complement
    // negative.
    if (AKeyKind == bkkCatalogue)
        AQuery.SetInt(QStringLiteral("VAR_DBID"), qint32(ADBId));
    AQuery.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
}

void KVBindRecordRef(TKVQuery &AQuery, const QString &APrefix, quint32 ADBId, quint32 AId)
{
    // AId 0 means no reference: both parameters become NULL and ADBId is ignored.
    if (AId == 0) {
        AQuery.SetNull(APrefix + QStringLiteral("DBID"));
        AQuery.SetNull(APrefix + QStringLiteral("ID"));
    } else {
        AQuery.SetInt(APrefix + QStringLiteral("DBID"), qint32(ADBId));
        AQuery.SetInt(APrefix + QStringLiteral("ID"), qint32(AId));
    }
}

TKVMessageService &KVBookMessages(TdmMain &ADm)
{
    // The fallback console service is created on first use and then shared by every call.
    static TKVConsoleMessageService console;
    TKVMessageService *messages = ADm.MessageService();
    return messages ? *messages : console;
}

TKVBookResult KVReadRecordRow(TdmMain &ADm, TKVBookKeyKind AKeyKind, const QString &ASql, quint32 ADBId,
                              quint32 AId, const std::function<void(const TKVQuery &)> &ARead)
{
    if (!ADm.GetDBConnected())
        return brFailed;
    TKVBookResult result = brNotFound;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(ASql);
        KVBindRecordKey(query, AKeyKind, ADBId, AId);
        query.Open();
        // Only the first row is handed to ARead.
        if (!query.Eof()) {
            ARead(query);
            result = brDone;
        }
        query.Close();
    });
    return ok ? result : brFailed;
}

TKVBookResult KVReadRecordUpdated(TdmMain &ADm, TKVBookKeyKind AKeyKind, const QString &ATable, quint32 ADBId,
                                  quint32 AId, QDateTime &AUpdated)
{
    const QString where = AKeyKind == bkkCatalogue ? QStringLiteral(" WHERE DBID = :VAR_DBID AND ID = :VAR_ID")
                                                   : QStringLiteral(" WHERE ID = :VAR_ID");
    return KVReadRecordRow(ADm, AKeyKind, QStringLiteral("SELECT U_TIMESTAMP FROM ") + ATable + where, ADBId, AId,
                           [&AUpdated](const TKVQuery &AQuery) {
                               AUpdated = AQuery.AsDateTime(QStringLiteral("U_TIMESTAMP"));
                           });
}

namespace {

// Shows a refusal a save's test gave, after its transaction ended.
bool Refused(TdmMain &ADm, const QString &ARefusal)
{
    // An empty text means the save may go on.
    if (ARefusal.isEmpty())
        return false;
    KVBookMessages(ADm).ShowMessage(ARefusal, mtError, mbOK);
    return true;
}

// Runs AStatements in one write transaction after the save's test
// (ARefusal) passed inside it; a refusal writes nothing and is shown once the
// transaction ended. False when the work failed or was refused.
bool WriteUnlessRefused(TdmMain &ADm, const TKVSaveRefusal &ARefusal,
                        const std::function<void(TKVWork &)> &AStatements)
{
    QString refusal;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        // The test runs in the same transaction before any statement. Returning on a refusal ends
        // the work normally with nothing written, so ok stays true and the refusal decides the
        // answer.
        if (ARefusal) {
            refusal = ARefusal(AWork);
            if (!refusal.isEmpty())
                return;
        }
        AStatements(AWork);
    });
    // With short-circuit evaluation Refused runs only when the work succeeded, so a failed work
    // shows no refusal.
    return ok && !Refused(ADm, refusal);
}

} // namespace

bool KVWriteRecordRow(TdmMain &ADm, const QString &ASql, const std::function<void(TKVQuery &)> &ABind,
                      const TKVSaveRefusal &ARefusal)
{
    if (!ADm.GetDBConnected())
        return false;
    return WriteUnlessRefused(ADm, ARefusal, [&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(ASql);
        ABind(query);
        query.Execute();
        query.Close();
    });
}

bool KVUpdateLocalRecordRow(TdmMain &ADm, quint32 AId, const QString &ASql,
                            const std::function<void(TKVQuery &)> &ABind, const TKVSaveRefusal &ARefusal)
{
    if (!ADm.GetDBConnected())
        return false;
    int rows = 0;
    const bool ok = WriteUnlessRefused(ADm, ARefusal, [&](TKVWork &AWork) {
        TKVQuery &update = AWork.Query(ASql);
        ABind(update);
        // :VAR_ID is set after ABind, so any value ABind gave it is replaced by AId.
        update.SetInt(QStringLiteral("VAR_ID"), AId);
        update.Execute();
        rows = update.RowsAffected();
        update.Close();
    });
    if (!ok)
        return false;
    // No changed row means the record was deleted meanwhile; that is reported as a failure.
    if (rows == 0) {
        KVBookMessages(ADm).ShowMessage(KVBookText::LocalNotFound(AId), mtError, mbOK);
        return false;
    }
    return true;
}

bool KVParentMakesLoop(TKVWork &AWork, TKVBookKeyKind AKeyKind, const QString &ATable, quint32 ADBId, quint32 AId,
                       quint32 AParentDBId, quint32 AParentId)
{
    const bool catalogue = AKeyKind == bkkCatalogue;
    // The table name is a fixed text of the program, never the user's.
    TKVQuery &read = AWork.Query(
        catalogue ? QStringLiteral("SELECT PARENTDBID, PARENTID FROM %1 WHERE DBID = :VAR_DBID AND ID = :VAR_ID "
                                   "WITH LOCK")
                        .arg(ATable)
                  : QStringLiteral("SELECT PARENTID FROM %1 WHERE ID = :VAR_ID WITH LOCK").arg(ATable));
    const auto key = [catalogue](quint32 ADBIdOf, quint32 AIdOf) {
        return catalogue ? KVCatalogueKey(ADBIdOf, AIdOf) : TKVPKey(AIdOf);
    };
    // The walk starts at the proposed parent, and reaching the record itself means a loop.
    // Example: record 5 under parent 7 with stored parents 7→3→5 reads 7, then 3, then reaches 5
    // and answers true. The set of seen keys ends the walk on a stored loop that does not pass
    // through the record.
    const TKVPKey self = key(ADBId, AId);
    QSet<TKVPKey> seen;
    quint32 dbid = catalogue ? AParentDBId : 0;
    quint32 id = AParentId;
    while (id != 0) {
        const TKVPKey current = key(dbid, id);
        if (current == self)
            return true;
        if (seen.contains(current))
            return false;
        seen.insert(current);
        KVBindRecordKey(read, AKeyKind, dbid, id);
        read.Open();
        const bool found = !read.Eof();
        // A missing row ends the walk as if the top level were reached.
        const quint32 nextDBId = found && catalogue ? read.AsUInt(QStringLiteral("PARENTDBID")) : 0;
        const quint32 nextId = found ? read.AsUInt(QStringLiteral("PARENTID")) : 0;
        read.Close();
        dbid = nextDBId;
        id = nextId;
    }
    return false;
}

bool KVInsertRecordRow(TdmMain &ADm, TKVBookKeyKind AKeyKind, const QString &AProcedure, const QString &AArguments,
                       const std::function<void(TKVQuery &)> &ABind, quint32 *ADBId, quint32 *AId)
{
    if (!ADm.GetDBConnected())
        return false;
    quint32 dbid = 0;
    quint32 id = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        // The procedure name and argument list are formatted into the text; the values themselves
        // are bound by ABind.
        TKVQuery &query = AWork.Query(QStringLiteral("EXECUTE PROCEDURE %1 (%2)").arg(AProcedure, AArguments));
        ABind(query);
        query.Execute();
        // The exception makes the work fail as a database error, so the caller gets false.
        if (query.Eof())
            throw EDatabaseError(QStringLiteral("%1 returned no key").arg(AProcedure));
        if (AKeyKind == bkkCatalogue)
            dbid = query.AsUInt(QStringLiteral("O_DBID"));
        id = query.AsUInt(QStringLiteral("O_ID"));
        query.Close();
    });
    // The out pointers are written only on success, and they are dereferenced without a check, so
    // both must be non-null.
    if (ok) {
        *ADBId = dbid;
        *AId = id;
    }
    return ok;
}

QString KVBookText::NotFound(quint32 ADBId, quint32 AId)
{
    return QStringLiteral("Object DBID:%1, ID:%2 not found in DataBase").arg(ADBId).arg(AId);
}

QString KVBookText::LocalNotFound(quint32 AId)
{
    return QStringLiteral("Object ID:%1 not found in DataBase").arg(AId);
}

QString TKVBookData::DeleteFailedText() const
{
    // By default every book shows the shared referenced-record text.
    return KVBookText::Referenced();
}

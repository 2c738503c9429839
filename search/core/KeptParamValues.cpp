/*
 * Keeps the T_PARAM rows of each base parameter in one process-wide store, so the parametric
 * search can test them in memory. Rows first checks the store against the attachment serial, then
 * reads the change notes. When the notes match, it serves the kept rows. Otherwise it reads the
 * rows anew and keeps them only if the notes read after them still match. A row limit evicts the
 * least recently used sets. Every public member holds the store's one mutex for the whole call,
 * including its queries.
 */
#include "search/core/KeptParamValues.h"

#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "model/RecordList.h"

#include <QHash>

#include <mutex>

namespace {

// The notes of one base parameter's writes as one transaction sees them.
struct TNotes
{
    // Count and Last are compared together: adding or removing a note changes at least one of
    // them.
    qint64 Count = 0;
    qint64 Last = 0;
    bool operator==(const TNotes &AOther) const { return Count == AOther.Count && Last == AOther.Last; }
    bool operator!=(const TNotes &AOther) const { return !(*this == AOther); }
};

struct TEntry
{
    TNotes Notes;
    std::shared_ptr<const TKVKeptParamRows> Rows;
    // The clock value at the last hit or insert; the smallest value is dropped first.
    quint64 Used = 0;
};

// 48 bytes a row: some 70 MB at most, the values of thirty base
// parameters of 50 000 element types.
constexpr size_t SMostRows = 1500000;

struct TStore
{
    std::mutex Lock;
    // The connection serial the entries belong to; Rows empties the store when the serial differs.
    quint64 Serial = 0;
    QHash<TKVPKey, TEntry> Entries;
    // The sum of the sizes of all kept row sets, checked against SMostRows.
    size_t RowCount = 0;
    quint64 Clock = 0;
    // Counts row reads from the database, whether or not the rows were kept; Clear leaves it as it
    // is.
    quint64 Reads = 0;

    void Drop(TKVPKey AKey)
    {
        const auto found = Entries.find(AKey);
        if (found == Entries.end())
            return;
        RowCount -= found->Rows->size();
        Entries.erase(found);
    }
    // Makes room for ARows more rows, dropping the least recently used.
    void MakeRoom(size_t ARows)
    {
        // Each drop scans every entry for the smallest Used. Example: 1 498 000 kept rows plus 5
        // 000 new ones exceed 1 500 000, so the oldest set goes and the test repeats. A set larger
        // than the limit on its own empties the store and is still inserted.
        while (!Entries.isEmpty() && RowCount + ARows > SMostRows) {
            auto oldest = Entries.begin();
            for (auto it = Entries.begin(); it != Entries.end(); ++it) {
                if (it->Used < oldest->Used)
                    oldest = it;
            }
            Drop(oldest.key());
        }
    }
};

TStore &Store()
{
    // A function-local static, built on first use and shared by every call.
    static TStore store;
    return store;
}

TNotes ReadNotes(TKVWork &AWork, quint32 ADBId, quint32 AId)
{
    TKVQuery &query = AWork.Query(QStringLiteral(
        "SELECT COUNT(*) AS N, MAX(ID) AS M FROM KV_PARAM_CHANGE "
        "WHERE BASEPARAMDBID = :VAR_DBID AND BASEPARAMID = :VAR_ID"));
    query.SetInt(QStringLiteral("VAR_DBID"), qint32(ADBId));
    query.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
    query.Open();
    TNotes notes;
    notes.Count = query.AsInt(QStringLiteral("N"));
    notes.Last = query.AsInt(QStringLiteral("M"));
    query.Close();
    return notes;
}

std::shared_ptr<TKVKeptParamRows> ReadRows(TKVWork &AWork, quint32 ADBId, quint32 AId)
{
    auto rows = std::make_shared<TKVKeptParamRows>();
    TKVQuery &query = AWork.Query(QStringLiteral(
        "SELECT ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, V_MINVAL, V_TYPEVAL, V_MAXVAL FROM T_PARAM "
        "WHERE BASEPARAMID = :VAR_ID AND BASEPARAMDBID = :VAR_DBID"));
    query.SetInt(QStringLiteral("VAR_DBID"), qint32(ADBId));
    query.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
    const TKVField etDBId = query.Field(QStringLiteral("ELEMENTTYPEDBID"));
    const TKVField etId = query.Field(QStringLiteral("ELEMENTTYPEID"));
    const TKVField unitDBId = query.Field(QStringLiteral("UNITDBID"));
    const TKVField unitId = query.Field(QStringLiteral("UNITID"));
    const TKVField minVal = query.Field(QStringLiteral("V_MINVAL"));
    const TKVField typVal = query.Field(QStringLiteral("V_TYPEVAL"));
    const TKVField maxVal = query.Field(QStringLiteral("V_MAXVAL"));
    // Each nullable column sets its Present bit only when it is not NULL, so a NULL reads as
    // absent rather than as 0.
    for (query.Open(); !query.Eof(); query.Next()) {
        TKVKeptParamRow row;
        row.ElementTypeDBId = query.AsUInt(etDBId);
        row.ElementTypeId = query.AsUInt(etId);
        if (!query.IsNull(unitDBId)) {
            row.UnitDBId = query.AsUInt(unitDBId);
            row.Present |= TKVKeptParamRow::HasUnitDBId;
        }
        if (!query.IsNull(unitId)) {
            row.UnitId = query.AsUInt(unitId);
            row.Present |= TKVKeptParamRow::HasUnitId;
        }
        if (!query.IsNull(minVal)) {
            row.Min = query.AsDouble(minVal);
            row.Present |= TKVKeptParamRow::HasMin;
        }
        if (!query.IsNull(typVal)) {
            row.Typ = query.AsDouble(typVal);
            row.Present |= TKVKeptParamRow::HasTyp;
        }
        if (!query.IsNull(maxVal)) {
            row.Max = query.AsDouble(maxVal);
            row.Present |= TKVKeptParamRow::HasMax;
        }
        rows->push_back(row);
    }
    query.Close();
    // Releases spare capacity, since the set may stay in the store.
    rows->shrink_to_fit();
    return rows;
}

} // namespace

bool TKVKeptParamValues::Available(TKVWork &AWork)
{
    TKVQuery &query = AWork.Query(QStringLiteral(
        "SELECT COUNT(*) AS N FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'KV_T_PARAM_CHANGED' "
        "AND RDB$RELATION_NAME = 'T_PARAM' AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"));
    query.Open();
    const bool available = query.AsInt(QStringLiteral("N")) > 0;
    query.Close();
    return available;
}

std::shared_ptr<const TKVKeptParamRows> TKVKeptParamValues::Rows(TKVWork &AWork, quint32 ADBId, quint32 AId)
{
    TStore &store = Store();
    std::lock_guard<std::mutex> lock(store.Lock);
    // A different attachment serial invalidates every entry.
    const quint64 serial = AWork.Connection().Serial();
    if (store.Serial != serial) {
        store.Entries.clear();
        store.RowCount = 0;
        store.Serial = serial;
    }
    const TKVPKey key = KVCatalogueKey(ADBId, AId);
    // The transaction reads committed rows: the notes before and after the
    // rows tell whether a write came between, and so whether the rows read
    // are those of one state of the base parameter.
    const TNotes before = ReadNotes(AWork, ADBId, AId);
    const auto found = store.Entries.find(key);
    if (found != store.Entries.end()) {
        if (found->Notes == before) {
            found->Used = ++store.Clock;
            return found->Rows;
        }
        // The notes differ, so the kept set is stale; its rows leave RowCount before the reread.
        store.Drop(key);
    }
    std::shared_ptr<const TKVKeptParamRows> rows = ReadRows(AWork, ADBId, AId);
    ++store.Reads;
    // If the notes changed during the read, the rows go to this caller but are not kept, so the
    // next call reads them again.
    if (ReadNotes(AWork, ADBId, AId) == before) {
        store.MakeRoom(rows->size());
        store.Entries.insert(key, TEntry{before, rows, ++store.Clock});
        store.RowCount += rows->size();
    }
    return rows;
}

// Serial and Reads are left unchanged.
void TKVKeptParamValues::Clear()
{
    TStore &store = Store();
    std::lock_guard<std::mutex> lock(store.Lock);
    store.Entries.clear();
    store.RowCount = 0;
}

quint64 TKVKeptParamValues::Reads()
{
    TStore &store = Store();
    std::lock_guard<std::mutex> lock(store.Lock);
    return store.Reads;
}

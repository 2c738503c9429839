#pragma once

#include "model/DataList.h"

#include <QHash>
#include <QtGlobal>

// Record keys. A catalogue record is keyed by (DBID, ID), a local one by ID;
// both fit one 64-bit value so that every list shares one index.
using TKVPKey = quint64;

inline constexpr TKVPKey KVCatalogueKey(quint32 ADBId, quint32 AId)
{
    return (TKVPKey(ADBId) << 32) | AId;
}

inline constexpr TKVPKey KVLocalKey(quint32 AId)
{
    return TKVPKey(AId);
}

// The shape every typed record list shares: it owns its records through the
// container's removal hook, answers key lookups through a hash index instead
// of a walk from the front, and guards its walk so that a walk started with
// First stops yielding records once the list has been changed.
//
// TRecord must provide `TKVPKey PKey() const`. The key of a record must not
// change while the record is in a list; lists change records only through
// their own operations, which keep keys.
template <typename TRecord>
class TKVRecordList
{
public:
    TKVRecordList()
    {
        FList.OnRemoveItem = [this](TDataList *, void *AItemData) {
            delete static_cast<TRecord *>(AItemData);
            FIndexValid = false;
        };
    }
    virtual ~TKVRecordList()
    {
        FList.Clear();
    }
    TKVRecordList(const TKVRecordList &) = delete;
    TKVRecordList &operator=(const TKVRecordList &) = delete;

    // Position of the first record with the key, or -1.
    int FindIndexByPKey(TKVPKey AKey) const
    {
        if (FList.Empty())
            return -1;
        if (!FIndexValid)
            RebuildIndex();
        const auto it = FIndex.constFind(AKey);
        return it == FIndex.constEnd() ? -1 : it.value();
    }
    bool ExistsItemByPKey(TKVPKey AKey) const { return FindIndexByPKey(AKey) >= 0; }

    bool DeleteByPKey(TKVPKey AKey)
    {
        const int index = FindIndexByPKey(AKey);
        if (index < 0)
            return false;
        FList.Delete(index);
        return true;
    }

    // The record with the key, or nullptr; the list keeps ownership.
    TRecord *ItemByPKey(TKVPKey AKey) const
    {
        const int index = FindIndexByPKey(AKey);
        return index < 0 ? nullptr : static_cast<TRecord *>(FList.Items(index));
    }
    TRecord *Items(int AIndex) const { return static_cast<TRecord *>(FList.Items(AIndex)); }

    void First() { FList.First(); }
    void Next()
    {
        if (!FList.Modified())
            FList.Next();
    }
    // The record under the cursor; nullptr while the list is marked modified.
    TRecord *GetRecord() const
    {
        if (FList.Modified())
            return nullptr;
        return static_cast<TRecord *>(FList.CurrentItemData());
    }
    void Clear()
    {
        FList.Clear();
        FIndex.clear();
        FIndexValid = true;
    }
    int Count() const { return FList.Count(); }
    bool Eof() const { return FList.Eof(); }
    bool Empty() const { return FList.Empty(); }
    bool Modified() const { return FList.Modified(); }

    // Calls AVisit for every record in list order, without touching the cursor.
    template <typename TVisit>
    void ForEach(TVisit AVisit) const
    {
        const int count = FList.Count();
        for (int i = 0; i < count; ++i)
            AVisit(*static_cast<TRecord *>(FList.Items(i)));
    }

protected:
    // Appends a record the list now owns; returns its position.
    int AppendRecord(TRecord *ARecord)
    {
        const bool wasEmpty = FList.Empty();
        const int index = FList.Add(ARecord);
        if (wasEmpty) {
            FIndex.clear();
            FIndexValid = true;
        }
        if (FIndexValid && !FIndex.contains(ARecord->PKey()))
            FIndex.insert(ARecord->PKey(), index);
        return index;
    }

    TDataList FList;

private:
    void RebuildIndex() const
    {
        FIndex.clear();
        FIndex.reserve(FList.Count());
        const int count = FList.Count();
        for (int i = 0; i < count; ++i) {
            const TKVPKey key = static_cast<const TRecord *>(FList.Items(i))->PKey();
            if (!FIndex.contains(key))
                FIndex.insert(key, i);
        }
        FIndexValid = true;
    }

    mutable QHash<TKVPKey, int> FIndex;
    mutable bool FIndexValid = true;
};

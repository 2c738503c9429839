#pragma once

#include "model/DataList.h"

#include <QHash>
#include <QtGlobal>
#include <algorithm>
#include <vector>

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
//
// The index is built in one pass by the first lookup after the list was
// filled from empty, and then survives appends and removals by key: it maps
// each key to a slot, the record's position when the index was built
// (appended records take the next slots), and a removal only notes its slot
// as free; a record's position is its slot less the free slots before it.
// The index is built again, lazily, once the free slots grow to a fraction
// of the list, and on every removal while the list holds a key twice (the
// next record with the key takes the index over).
template <typename TRecord>
class TKVRecordList
{
public:
    TKVRecordList()
    {
        FList.OnRemoveItem = [this](TDataList *, void *AItemData) {
            delete static_cast<TRecord *>(AItemData);
            if (!FRemovingByKey)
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
        return it == FIndex.constEnd() ? -1 : PositionOfSlot(it.value());
    }
    bool ExistsItemByPKey(TKVPKey AKey) const { return FindIndexByPKey(AKey) >= 0; }

    bool DeleteByPKey(TKVPKey AKey)
    {
        const int index = FindIndexByPKey(AKey);
        if (index < 0)
            return false;
        const int slot = FIndex.value(AKey);
        FRemovingByKey = true;
        FList.Delete(index);
        FRemovingByKey = false;
        if (FDuplicateKeys || FList.Empty()) {
            FIndexValid = false;
            return true;
        }
        FIndex.remove(AKey);
        FFreeSlots.insert(std::upper_bound(FFreeSlots.begin(), FFreeSlots.end(), slot), slot);
        // Positions cost a search among the free slots; past a share of the
        // list, one rebuild is cheaper than the searches it saves.
        if (FFreeSlots.size() > 64 && FFreeSlots.size() * 8 > size_t(FList.Count()))
            FIndexValid = false;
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
        ResetIndex();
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
        // A list filled from empty (a load) builds its index in one pass on
        // the first lookup; from then on appends keep it up to date.
        if (FList.Empty()) {
            ResetIndex();
            FIndexValid = false;
        }
        const int index = FList.Add(ARecord);
        if (FIndexValid) {
            const int slot = FNextSlot++;
            const auto it = FIndex.constFind(ARecord->PKey());
            if (it == FIndex.constEnd())
                FIndex.insert(ARecord->PKey(), slot);
            else
                FDuplicateKeys = true;
        }
        return index;
    }

    TDataList FList;

private:
    void ResetIndex() const
    {
        FIndex.clear();
        FFreeSlots.clear();
        FNextSlot = 0;
        FDuplicateKeys = false;
        FIndexValid = true;
    }

    void RebuildIndex() const
    {
        ResetIndex();
        const int count = FList.Count();
        FIndex.reserve(count);
        for (int i = 0; i < count; ++i) {
            const TKVPKey key = static_cast<const TRecord *>(FList.Items(i))->PKey();
            if (FIndex.contains(key))
                FDuplicateKeys = true;
            else
                FIndex.insert(key, i);
        }
        FNextSlot = count;
    }

    int PositionOfSlot(int ASlot) const
    {
        if (FFreeSlots.empty())
            return ASlot;
        const auto before = std::lower_bound(FFreeSlots.begin(), FFreeSlots.end(), ASlot);
        return ASlot - int(before - FFreeSlots.begin());
    }

    mutable QHash<TKVPKey, int> FIndex;  // key → slot of its first record
    mutable std::vector<int> FFreeSlots; // slots of removed records, ascending
    mutable int FNextSlot = 0;           // the slot of the next appended record
    mutable bool FDuplicateKeys = false; // a key is held by more than one record
    mutable bool FIndexValid = true;
    bool FRemovingByKey = false;
};

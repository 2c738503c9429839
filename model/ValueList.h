#pragma once

#include "model/DataList.h"

#include <QList>
#include <optional>

// A list of plain value records that have no key (aliases, system variables):
// it owns copies of the records through the container's removal hook and
// guards its walk like every record list: while the list is marked modified,
// Next does not move and GetRecord yields nothing, until the next First.
template <typename TRecord>
class TKVValueList
{
public:
    TKVValueList()
    {
        FList.OnRemoveItem = [](TDataList *, void *AItemData) {
            delete static_cast<TRecord *>(AItemData);
        };
    }
    ~TKVValueList() { FList.Clear(); }
    TKVValueList(const TKVValueList &) = delete;
    TKVValueList &operator=(const TKVValueList &) = delete;

    int Add(const TRecord &ARecord) { return FList.Add(new TRecord(ARecord)); }
    // Raises EListError "Invalid index %d" for a position not in the list.
    void Delete(int AIndex) { FList.Delete(AIndex); }
    // The stored record at a position; the list keeps ownership.
    TRecord *Items(int AIndex) const { return static_cast<TRecord *>(FList.Items(AIndex)); }

    void First() { FList.First(); }
    void Next()
    {
        if (!FList.Modified())
            FList.Next();
    }
    // A copy of the record under the cursor; nothing while the list is marked
    // modified. Raises "Items not found" when there is no current record.
    std::optional<TRecord> GetRecord() const
    {
        if (FList.Modified())
            return std::nullopt;
        return *static_cast<const TRecord *>(FList.CurrentItemData());
    }
    void Clear() { FList.Clear(); }
    int Count() const { return FList.Count(); }
    bool Eof() const { return FList.Eof(); }
    bool Empty() const { return FList.Empty(); }
    bool Modified() const { return FList.Modified(); }

    // Copies of all records in list order; the cursor is not touched.
    QList<TRecord> ToList() const
    {
        QList<TRecord> result;
        const int count = FList.Count();
        result.reserve(count);
        for (int i = 0; i < count; ++i)
            result.append(*static_cast<const TRecord *>(FList.Items(i)));
        return result;
    }

private:
    TDataList FList;
};

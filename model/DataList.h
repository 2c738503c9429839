#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

// The container behind every record list: a sequence of untyped item pointers
// with a built-in cursor. It never owns the items; it calls OnRemoveItem just
// before an item leaves the list so that its owner can free it.
//
// A walk is First(); while (!Eof()) { CurrentItemData(); Next(); }.
// Add, Insert and Delete mark the list modified; First clears the mark.
// Misuse raises EListError with "Items not found" or "Invalid index %d".
//
// Positional access and Count are constant time (the items sit in a vector),
// so the typed lists can keep a key index and answer lookups without a walk.
class TDataList
{
public:
    using TRemoveItemEvent = std::function<void(TDataList *Sender, void *ItemData)>;
    using TChangeItemDataEvent = std::function<void(TDataList *Sender, void *OldItemData)>;

    TDataList() = default;
    ~TDataList();
    TDataList(const TDataList &) = delete;
    TDataList &operator=(const TDataList &) = delete;

    int Add(void *ItemData);
    void Insert(int Index, void *ItemData);
    void Delete(int Index);
    void Clear();

    int GetItemCount() const { return int(FItems.size()); }
    int Count() const { return GetItemCount(); }
    bool Empty() const { return FItems.empty(); }
    bool Modified() const { return FModified; }

    void First();
    void Next();
    bool Eof() const { return FEof; }
    bool FindNext() const;
    void *CurrentItemData() const;
    int Counter() const { return FCounter; }

    void *Items(int Index) const;

    TRemoveItemEvent OnRemoveItem;
    // Declared for owners; the container itself never calls it.
    TChangeItemDataEvent OnChangeItemData;

private:
    void RequireCurrent() const;

    std::vector<void *> FItems;
    int FCurrent = -1;      // cursor position, -1 when there is no current item
    int FCounter = 0;
    bool FEof = false;
    bool FModified = false;
};

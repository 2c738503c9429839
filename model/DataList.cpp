/*
 * Keeps untyped item pointers in a vector with a cursor for First/Next walks. Delete, Clear and
 * the destructor hand each removed item to OnRemoveItem so its owner can free it. Misuse throws
 * EListError through the two helpers below.
 */
#include "model/DataList.h"

#include "model/Errors.h"

namespace {

[[noreturn]] void RaiseItemsNotFound()
{
    throw EListError(QStringLiteral("Items not found"));
}

[[noreturn]] void RaiseInvalidIndex(int Index)
{
    throw EListError(QStringLiteral("Invalid index %1").arg(Index));
}

} // namespace

TDataList::~TDataList()
{
    Clear();
}

int TDataList::Add(void *ItemData)
{
    FItems.push_back(ItemData);
    FModified = true;
    return int(FItems.size()) - 1;
}

void TDataList::Insert(int Index, void *ItemData)
{
    // Index must name an existing item, so a non-empty list never takes an insert at its end; an
    // empty list takes only 0.
    const bool valid = FItems.empty() ? Index == 0 : (Index >= 0 && Index < int(FItems.size()));
    if (!valid)
        RaiseInvalidIndex(Index);
    FItems.insert(FItems.begin() + Index, ItemData);
    // Keeps the cursor on the same item: cursor 2, insert at 1, cursor becomes 3.
    if (FCurrent >= Index)
        ++FCurrent;
    FModified = true;
}

void TDataList::Delete(int Index)
{
    if (Index < 0 || Index >= int(FItems.size()))
        RaiseInvalidIndex(Index);
    void *data = FItems[size_t(Index)];
    FItems.erase(FItems.begin() + Index);
    // Deleting the current item leaves no cursor, so CurrentItemData and Next throw until First
    // runs again.
    if (FCurrent == Index)
        FCurrent = -1;
    else if (FCurrent > Index)
        --FCurrent;
    FModified = true;
    if (OnRemoveItem)
        OnRemoveItem(this, data);
}

void TDataList::Clear()
{
    // Items leave from the front, one by one, as the owner may rely on order.
    std::vector<void *> items;
    // Swapping first empties the list before any callback, so a handler sees Count 0.
    items.swap(FItems);
    FCurrent = -1;
    if (OnRemoveItem) {
        for (void *data : items)
            OnRemoveItem(this, data);
    }
}

void TDataList::First()
{
    FCounter = 0;
    if (FItems.empty())
        RaiseItemsNotFound();
    FCurrent = 0;
    FEof = false;
    FModified = false;
}

void TDataList::Next()
{
    RequireCurrent();
    if (FCurrent + 1 < int(FItems.size())) {
        ++FCurrent;
        ++FCounter;
    } else {
        // Past the last item Counter keeps the last index; with 3 items it stays 2 while Eof turns
        // true.
        FCurrent = -1;
        FEof = true;
    }
}

bool TDataList::FindNext() const
{
    RequireCurrent();
    return FCurrent + 1 < int(FItems.size());
}

void *TDataList::CurrentItemData() const
{
    RequireCurrent();
    return FItems[size_t(FCurrent)];
}

void *TDataList::Items(int Index) const
{
    // An empty list raises "Items not found", not "Invalid index".
    if (FItems.empty())
        RaiseItemsNotFound();
    if (Index < 0 || Index >= int(FItems.size()))
        RaiseInvalidIndex(Index);
    return FItems[size_t(Index)];
}

void TDataList::RequireCurrent() const
{
    if (FItems.empty() || FCurrent < 0)
        RaiseItemsNotFound();
}

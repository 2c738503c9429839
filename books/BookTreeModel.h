#pragma once

#include "books/BookItemModel.h"
#include "books/core/BookData.h"

#include <QHash>
#include <QIcon>

#include <memory>
#include <unordered_map>
#include <vector>

class TKVImageList;

// The rows of a tree book as a tree: a node per shown record, each under the
// node of its parent key (TKVBookData::IsTree, ParentKey). Qt::UserRole
// gives the record's key (qulonglong); Qt::DecorationRole the row's picture
// from the book's image list.
//
// Building follows the book's order. Without a filter the records at the
// top level (parent key 0) become top-level nodes in list order; then the
// nodes are visited in the order they were made, the ones made on the way
// included, and every record whose parent is the visited node's record
// becomes its child, in list order. A record whose parent has no node (is
// not loaded, or is left out) gets no node and breaks nothing. Records on a
// loop of parents in the data (which no top-level record reaches) become
// top-level nodes in list order, and their other descendants follow under
// them as above, so that a stored loop hides nothing. With a filter the
// tree is flat: every record that passes it is a top-level node, in list
// order. Records that pass no filter (TKVBookData::PassesFilter false for
// the empty filter) never get a node.
//
// A node refers to its record by key, never by list position, so removals
// from the list do not move it. Each node keeps the parent key it was
// placed under and its own item count (-1 while it has none); the node's
// text is the record's caption followed by " (n)" when counts are shown
// and its count is above 0.
//
// Changes of single records keep the nodes of the others, their expansion
// and the selection (rows are inserted, moved and removed, never reset).
// A record that now needs a node under a parent that has none raises
// EListError "Parent item (DBID:%d, ID:%d) of item DBID:%d, ID:%d not
// found" ("Parent item (ID:%d) of item ID:%d not found" for a local key)
// before anything of the tree changed; the same holds for a parent whose
// node lies inside the record's own subtree.
//
// The model never owns the records and never sorts. All members run on the
// main thread.
class TKVBookTreeModel : public TKVBookItemModel
{
    Q_OBJECT
public:
    // AImages (may be null) gives the row pictures; it must outlive the model.
    TKVBookTreeModel(TKVBookData &AData, const TKVImageList *AImages, QObject *AParent = nullptr);
    ~TKVBookTreeModel() override;

    QModelIndex index(int ARow, int AColumn, const QModelIndex &AParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &AChild) const override;
    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    const QList<TKVBookColumn> &Columns() const override { return FColumns; }
    bool hasChildren(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

    TKVBookData &Data() const { return FData; }

    // ---- TKVBookItemModel
    void BeginReload() override;
    void EndReload() override;
    // Always rebuilds the tree (flat under a filter).
    void SetFilter(const QString &AFilterUpper, TFilterType AFilterType) override;
    const QString &FilterText() const { return FFilter; }
    TFilterType FilterType() const { return FFilterType; }
    // A node stays where it is until the next rebuild whatever its record
    // becomes, so there is nothing to pin.
    void Pin(TKVPKey AKey) override { Q_UNUSED(AKey) }
    // Trees keep the book's order.
    void SortByColumn(int AColumn, Qt::SortOrder AOrder) override
    {
        Q_UNUSED(AColumn) Q_UNUSED(AOrder)
    }
    // Each appended record gets a node: without a filter as the last child
    // of its parent's node (or at the end of the top level), with a filter
    // at the end of the top level when it passes the filter.
    void RecordsAppended() override;
    // The record's node takes its new text, picture and count. Without a
    // filter a node whose record has a new parent moves, with its subtree,
    // to the end of the children of the new parent's node (or of the top
    // level). A record without a node gets one as RecordsAppended gives it.
    void RecordChanged(int APosition) override;
    // Removes the record's node with its subtree, then the record.
    bool RemoveByKey(TKVPKey AKey) override;
    int PositionOf(const QModelIndex &AIndex) const override;
    QModelIndex IndexOfKey(TKVPKey AKey) const override;
    int ShownCount() const override { return int(FNodes.size()); }
    // The node's text as shown.
    QString CopyText(const QModelIndex &AIndex) const override;

    // ---- item counts
    // Whether node texts show item counts; set before the first load.
    void SetShowCounts(bool AShow) { FShowCounts = AShow; }
    bool ShowCounts() const { return FShowCounts; }
    // Every node among AIndexes that has no count yet takes the count the
    // book now stores for its record (when it has one); a node that has a
    // count keeps it.
    void TakeCounts(const QModelIndexList &AIndexes);
    // The node's own count (-1: none).
    qint32 NodeCount(const QModelIndex &AIndex) const;
    // The parent key a node was placed under.
    TKVPKey NodeParentKey(const QModelIndex &AIndex) const;

private:
    struct TNode
    {
        TKVPKey Key = 0;
        TKVPKey ParentKey = 0;
        TNode *Parent = nullptr;
        int Row = 0;
        qint32 Count = -1;
        std::vector<TNode *> Children;
    };

    TNode *NodeOf(const QModelIndex &AIndex) const;
    TNode *FindNode(TKVPKey AKey) const;
    QModelIndex IndexOfNode(const TNode *ANode, int AColumn = 0) const;
    QString NodeText(const TNode &ANode, int AColumn) const;
    // Makes a node for the record at the list position as the last child
    // of AParent, without telling the views.
    TNode *MakeNode(int APosition, TNode *AParent);
    void Rebuild();
    // The list positions, in list order, of the shown records without a
    // node whose parents lead round a loop back to them.
    std::vector<int> LoopPositions() const;
    void ClearNodes();
    // Forgets ANode and its subtree (already taken out of its parent).
    void DropSubtree(TNode *ANode);
    void Renumber(TNode *AParent, int AFrom);
    // Gives the record at the list position a node, told to the views,
    // when it is to have one (see RecordsAppended); raises the parent error.
    void AddNode(int APosition);
    // The node a record with that parent goes under: the root for 0; raises
    // the parent error when the parent has no node or when that node lies in
    // the subtree of AMoving.
    TNode *ParentNodeFor(int APosition, TKVPKey AParentKey, const TNode *AMoving);
    [[noreturn]] void RaiseParentNotFound(int APosition, TKVPKey AParentKey) const;
    bool Filtered() const { return !FFilter.isEmpty(); }
    bool Shown(int APosition) const;
    qint32 RecordCount(int APosition) const;
    QIcon RowIcon(int APosition) const;

    TKVBookData &FData;
    const TKVImageList *FImages;
    QList<TKVBookColumn> FColumns;
    QString FFilter;
    TFilterType FFilterType = ftContaining;
    bool FShowCounts = false;
    // Records of the list the model knows about.
    int FCount = 0;

    // The invisible root: its children are the top-level nodes.
    TNode FRoot;
    std::unordered_map<TKVPKey, std::unique_ptr<TNode>> FNodes;
    mutable QHash<int, QIcon> FIcons;
};

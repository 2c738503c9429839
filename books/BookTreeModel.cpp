/*
 * Holds the book's shown records as a tree of TNode objects owned by FNodes by record key, with
 * FRoot as an unowned invisible root whose Children lists the top-level nodes. Qt's index, parent,
 * rowCount and data calls turn an index into its node through the internal pointer, then look the
 * record up again by key for each text or picture. Rebuild fills the tree from nothing and runs
 * from the constructor, EndReload and SetFilter. AddNode, RecordChanged and RemoveByKey change
 * single nodes between the matching begin and end row calls. Each node's Row must equal its place
 * in its parent's Children, which Renumber restores after an erase.
 */
#include "books/BookTreeModel.h"

#include "core/KVImageList.h"
#include "model/Errors.h"

#include <algorithm>

TKVBookTreeModel::TKVBookTreeModel(TKVBookData &AData, const TKVImageList *AImages, QObject *AParent)
    : TKVBookItemModel(AParent), FData(AData), FImages(AImages), FColumns(AData.Columns()), FCount(AData.Count())
{
    // No reset signals are sent here, since no view can be attached before the constructor
    // returns.
    Rebuild();
}

TKVBookTreeModel::~TKVBookTreeModel() = default;

// ---------------------------------------------------------------- the tree

TKVBookTreeModel::TNode *TKVBookTreeModel::NodeOf(const QModelIndex &AIndex) const
{
    // An index made by another model carries a pointer that is not a TNode, so it is refused
    // before the cast.
    if (!AIndex.isValid() || AIndex.model() != this)
        return nullptr;
    return static_cast<TNode *>(AIndex.internalPointer());
}

TKVBookTreeModel::TNode *TKVBookTreeModel::FindNode(TKVPKey AKey) const
{
    const auto found = FNodes.find(AKey);
    return found == FNodes.end() ? nullptr : found->second.get();
}

QModelIndex TKVBookTreeModel::IndexOfNode(const TNode *ANode, int AColumn) const
{
    // The root has no index of its own; the invalid index stands for it, so parent() of a
    // top-level node gives QModelIndex().
    if (!ANode || ANode == &FRoot)
        return QModelIndex();
    return createIndex(ANode->Row, AColumn, const_cast<TNode *>(ANode));
}

QModelIndex TKVBookTreeModel::index(int ARow, int AColumn, const QModelIndex &AParent) const
{
    // Only column 0 has children: a parent index in a later column gets no rows here, as in
    // rowCount.
    if (ARow < 0 || AColumn < 0 || AColumn >= columnCount() || AParent.column() > 0)
        return QModelIndex();
    const TNode *parent = AParent.isValid() ? NodeOf(AParent) : &FRoot;
    if (!parent || ARow >= int(parent->Children.size()))
        return QModelIndex();
    // The index holds the child's address, which stays fixed while the node lives in FNodes,
    // because unique_ptr keeps the node in place when the map rehashes.
    return createIndex(ARow, AColumn, parent->Children[size_t(ARow)]);
}

QModelIndex TKVBookTreeModel::parent(const QModelIndex &AChild) const
{
    const TNode *node = NodeOf(AChild);
    if (!node)
        return QModelIndex();
    return IndexOfNode(node->Parent);
}

int TKVBookTreeModel::rowCount(const QModelIndex &AParent) const
{
    if (AParent.column() > 0)
        return 0;
    const TNode *parent = AParent.isValid() ? NodeOf(AParent) : &FRoot;
    return parent ? int(parent->Children.size()) : 0;
}

int TKVBookTreeModel::columnCount(const QModelIndex &AParent) const
{
    Q_UNUSED(AParent)
    return int(FColumns.size());
}

bool TKVBookTreeModel::hasChildren(const QModelIndex &AParent) const
{
    return rowCount(AParent) > 0;
}

QString TKVBookTreeModel::NodeText(const TNode &ANode, int AColumn) const
{
    // The record is found by key on every call, so a record that moved in the list still shows; a
    // key no longer in the list gives empty text.
    const int position = FData.IndexOfKey(ANode.Key);
    if (position < 0)
        return QString();
    QString text = FData.Cell(position, AColumn);
    // Example: caption "Tools" with Count 3 gives "Tools (3)"; Count 0 or -1 leaves "Tools".
    if (AColumn == 0 && FShowCounts && ANode.Count > 0)
        text += QStringLiteral(" (%1)").arg(ANode.Count);
    return text;
}

QIcon TKVBookTreeModel::RowIcon(int APosition) const
{
    if (!FImages)
        return QIcon();
    const int image = FData.RowImageIndex(APosition);
    if (image < 0 || image >= FImages->Count())
        return QIcon();
    // Icons are cached by image index in the mutable FIcons, so each image is turned into an icon
    // once however many rows use it.
    auto found = FIcons.find(image);
    if (found == FIcons.end())
        found = FIcons.insert(image, FImages->Icon(image));
    return found.value();
}

QVariant TKVBookTreeModel::data(const QModelIndex &AIndex, int ARole) const
{
    const TNode *node = NodeOf(AIndex);
    if (!node)
        return QVariant();
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return NodeText(*node, AIndex.column());
    case Qt::DecorationRole: {
        const int position = FData.IndexOfKey(node->Key);
        if (AIndex.column() != 0 || position < 0)
            return QVariant();
        const QIcon icon = RowIcon(position);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::UserRole:
        return QVariant::fromValue<qulonglong>(node->Key);
    default:
        return QVariant();
    }
}

QVariant TKVBookTreeModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0 && ASection < FColumns.size())
        return FColumns.at(ASection).Caption;
    return TKVBookItemModel::headerData(ASection, AOrientation, ARole);
}

// ---------------------------------------------------------------- building

bool TKVBookTreeModel::Shown(int APosition) const
{
    return FData.PassesFilter(APosition, FFilter, FFilterType);
}

qint32 TKVBookTreeModel::RecordCount(int APosition) const
{
    return FData.ItemCount(APosition);
}

TKVBookTreeModel::TNode *TKVBookTreeModel::MakeNode(int APosition, TNode *AParent)
{
    const TKVPKey key = FData.Key(APosition);
    // try_emplace reports made as false when the key already has a node, so a duplicate key in the
    // list gets no second node and the caller gets null.
    auto [slot, made] = FNodes.try_emplace(key);
    if (!made)
        return nullptr;
    slot->second = std::make_unique<TNode>();
    TNode *node = slot->second.get();
    node->Key = key;
    node->ParentKey = FData.ParentKey(APosition);
    node->Parent = AParent;
    // Row is the slot about to be filled, which keeps Row equal to the node's index in Children.
    node->Row = int(AParent->Children.size());
    AParent->Children.push_back(node);
    return node;
}

void TKVBookTreeModel::ClearNodes()
{
    // The root's Children holds raw pointers into FNodes, so it is emptied together with the map.
    FRoot.Children.clear();
    FNodes.clear();
}

void TKVBookTreeModel::Rebuild()
{
    ClearNodes();
    const int count = FData.Count();
    // Under a filter every passing record is a top-level node and parent keys are not looked at.
    if (Filtered()) {
        for (int position = 0; position < count; ++position) {
            if (Shown(position))
                MakeNode(position, &FRoot);
        }
        return;
    }
    // The records under each parent key in list order, gathered in one pass
    // so that the walk stays linear in the size of the list; the top level
    // is made on the way, in list order.
    std::unordered_map<TKVPKey, std::vector<int>> children;
    std::vector<TNode *> made;
    made.reserve(size_t(count));
    int shown = 0;
    for (int position = 0; position < count; ++position) {
        if (!Shown(position))
            continue;
        ++shown;
        const TKVPKey parent = FData.ParentKey(position);
        if (parent == 0) {
            if (TNode *node = MakeNode(position, &FRoot))
                made.push_back(node);
        } else {
            children[parent].push_back(position);
        }
    }
    // grow treats made as a queue that it lengthens while walking it by index, so each node is
    // visited once, breadth first. Example: list A (top), B (parent A), C (parent B), D (parent
    // A): made starts [A]; visiting A appends B and D; visiting B appends C; C and D have no
    // children.
    const auto grow = [&](size_t AFrom) {
        for (size_t i = AFrom; i < made.size(); ++i) {
            const auto found = children.find(made[i]->Key);
            if (found == children.end())
                continue;
            for (int position : found->second) {
                if (TNode *node = MakeNode(position, made[i]))
                    made.push_back(node);
            }
        }
    };
    grow(0);
    // shown counts every passing record, duplicates included, so any record left without a node
    // sends the build on to the loop search.
    if (int(made.size()) == shown)
        return;
    // What no root reaches hangs under a missing parent or on a loop of
    // parents. The members of a loop become top-level nodes, in list order,
    // with their other descendants under them.
    const size_t from = made.size();
    for (int position : LoopPositions())
        if (TNode *node = MakeNode(position, &FRoot))
            made.push_back(node);
    grow(from);
}

std::vector<int> TKVBookTreeModel::LoopPositions() const
{
    // The shown records without a node, by key; each is walked up its
    // parents once (0 not walked, 1 on the walk in progress, 2 settled).
    std::unordered_map<TKVPKey, int> positions;
    const int count = FData.Count();
    for (int position = 0; position < count; ++position) {
        // Only passing records still without a node take part; a placed key is missing from
        // positions and so ends any walk that reaches it.
        if (Shown(position) && !FindNode(FData.Key(position)))
            positions.emplace(FData.Key(position), position);
    }
    std::unordered_map<TKVPKey, int> state;
    std::vector<bool> onLoop(size_t(count), false);
    for (const auto &[start, startPosition] : positions) {
        Q_UNUSED(startPosition)
        std::vector<TKVPKey> path;
        TKVPKey key = start;
        for (;;) {
            const auto found = positions.find(key);
            // A parent outside positions (placed, or not in the list) or one settled by an earlier
            // walk ends this walk with no new loop.
            if (found == positions.end() || state[key] == 2)
                break;
            if (state[key] == 1) {
                // The walk came back to a key of its own path: from there on
                // the path is a loop.
                for (auto member = std::find(path.begin(), path.end(), key); member != path.end(); ++member)
                    onLoop[size_t(positions.at(*member))] = true;
                break;
            }
            state[key] = 1;
            path.push_back(key);
            key = FData.ParentKey(found->second);
        }
        // Settling the whole path means each key is walked once, so the search stays linear in the
        // number of unplaced records.
        for (TKVPKey walked : path)
            state[walked] = 2;
    }
    std::vector<int> loop;
    // The result is gathered by position rather than from the map, whose order is unspecified, so
    // loop members come in list order.
    for (int position = 0; position < count; ++position) {
        if (onLoop[size_t(position)])
            loop.push_back(position);
    }
    return loop;
}

void TKVBookTreeModel::Renumber(TNode *AParent, int AFrom)
{
    // Rows from AFrom on are rewritten; a negative AFrom starts at 0.
    for (size_t row = size_t(qMax(AFrom, 0)); row < AParent->Children.size(); ++row)
        AParent->Children[row]->Row = int(row);
}

void TKVBookTreeModel::DropSubtree(TNode *ANode)
{
    // Keys are gathered in a first pass and erased only afterwards, because erasing a key destroys
    // its node, which the walk still reads.
    std::vector<TKVPKey> keys{ANode->Key};
    std::vector<const TNode *> walk{ANode};
    for (size_t i = 0; i < walk.size(); ++i) {
        for (const TNode *child : walk[i]->Children) {
            walk.push_back(child);
            keys.push_back(child->Key);
        }
    }
    for (TKVPKey key : keys)
        FNodes.erase(key);
}

void TKVBookTreeModel::RaiseParentNotFound(int APosition, TKVPKey AParentKey) const
{
    // The key's upper 32 bits are read as the DBID and its lower 32 as the ID.
    const quint32 parentDBId = quint32(AParentKey >> 32);
    const quint32 parentId = quint32(AParentKey & 0xffffffffu);
    if (FData.KeyKind() == bkkLocal)
        throw EListError(QStringLiteral("Parent item (ID:%1) of item ID:%2 not found")
                             .arg(parentId)
                             .arg(FData.RowId(APosition)));
    throw EListError(QStringLiteral("Parent item (DBID:%1, ID:%2) of item DBID:%3, ID:%4 not found")
                         .arg(parentDBId)
                         .arg(parentId)
                         .arg(FData.RowDBId(APosition))
                         .arg(FData.RowId(APosition)));
}

TKVBookTreeModel::TNode *TKVBookTreeModel::ParentNodeFor(int APosition, TKVPKey AParentKey, const TNode *AMoving)
{
    if (AParentKey == 0)
        return &FRoot;
    TNode *parent = FindNode(AParentKey);
    // A node cannot go under itself or under one of its descendants.
    for (const TNode *above = parent; AMoving && above && above != &FRoot; above = above->Parent) {
        if (above == AMoving) {
            parent = nullptr;
            break;
        }
    }
    if (!parent)
        RaiseParentNotFound(APosition, AParentKey);
    return parent;
}

// ---------------------------------------------------------------- changes

void TKVBookTreeModel::BeginReload()
{
    beginResetModel();
    // From here until EndReload the tree is empty, so rowCount gives 0 for any call made while the
    // book reloads.
    ClearNodes();
}

void TKVBookTreeModel::EndReload()
{
    // FCount takes the reloaded size first, so a later RecordsAppended counts only records added
    // after this reload.
    FCount = FData.Count();
    Rebuild();
    endResetModel();
}

void TKVBookTreeModel::SetFilter(const QString &AFilterUpper, TFilterType AFilterType)
{
    beginResetModel();
    FFilter = AFilterUpper;
    FFilterType = AFilterType;
    Rebuild();
    endResetModel();
}

void TKVBookTreeModel::AddNode(int APosition)
{
    // The parent is found before beginInsertRows, so a raised parent error leaves the tree and the
    // views as they were.
    if (FindNode(FData.Key(APosition)) || !Shown(APosition))
        return;
    TNode *parent = Filtered() ? &FRoot : ParentNodeFor(APosition, FData.ParentKey(APosition), nullptr);
    const int row = int(parent->Children.size());
    beginInsertRows(IndexOfNode(parent), row, row);
    // MakeNode cannot return null here, because the key was checked for a node above.
    TNode *node = MakeNode(APosition, parent);
    node->Count = RecordCount(APosition);
    endInsertRows();
}

void TKVBookTreeModel::RecordsAppended()
{
    // Positions from the old count up to the new one are the appended records; example: FCount 10
    // and Count 13 give positions 10, 11 and 12.
    const int first = FCount;
    FCount = FData.Count();
    for (int position = first; position < FCount; ++position)
        AddNode(position);
}

void TKVBookTreeModel::RecordChanged(int APosition)
{
    if (APosition < 0 || APosition >= FData.Count())
        return;
    TNode *node = FindNode(FData.Key(APosition));
    if (!node) {
        AddNode(APosition);
        return;
    }
    const TKVPKey parentKey = FData.ParentKey(APosition);
    // Under a filter the tree is flat, so a new parent key is only stored; otherwise the node
    // moves, and its subtree goes with it because children belong to the TNode.
    if (!Filtered() && parentKey != node->ParentKey) {
        TNode *target = ParentNodeFor(APosition, parentKey, node);
        TNode *from = node->Parent;
        const int row = node->Row;
        const int destination = int(target->Children.size());
        beginMoveRows(IndexOfNode(from), row, row, IndexOfNode(target), destination);
        // Rows after the removed one shift up by one; Renumber rewrites their Row before the node
        // takes the last row of target.
        from->Children.erase(from->Children.begin() + row);
        Renumber(from, row);
        node->Parent = target;
        node->Row = int(target->Children.size());
        target->Children.push_back(node);
        endMoveRows();
    }
    node->ParentKey = parentKey;
    node->Count = RecordCount(APosition);
    // Every column is reported, since any cell of the record may have changed.
    emit dataChanged(IndexOfNode(node, 0), IndexOfNode(node, columnCount() - 1));
}

bool TKVBookTreeModel::RemoveByKey(TKVPKey AKey)
{
    // A record without a node, such as one hidden by the filter, is still removed from the book
    // below.
    if (TNode *node = FindNode(AKey)) {
        TNode *from = node->Parent;
        const int row = node->Row;
        beginRemoveRows(IndexOfNode(from), row, row);
        from->Children.erase(from->Children.begin() + row);
        Renumber(from, row);
        // The subtree's nodes leave FNodes, so ShownCount drops by the size of the whole subtree.
        DropSubtree(node);
        endRemoveRows();
    }
    const bool removed = FData.RemoveByKey(AKey);
    // FCount follows the book so that the next RecordsAppended starts at the right position.
    FCount = FData.Count();
    return removed;
}

// ---------------------------------------------------------------- rows and records

int TKVBookTreeModel::PositionOf(const QModelIndex &AIndex) const
{
    const TNode *node = NodeOf(AIndex);
    return node ? FData.IndexOfKey(node->Key) : -1;
}

QModelIndex TKVBookTreeModel::IndexOfKey(TKVPKey AKey) const
{
    return IndexOfNode(FindNode(AKey));
}

QString TKVBookTreeModel::CopyText(const QModelIndex &AIndex) const
{
    const TNode *node = NodeOf(AIndex);
    return node ? NodeText(*node, 0) : QString();
}

void TKVBookTreeModel::TakeCounts(const QModelIndexList &AIndexes)
{
    for (const QModelIndex &index : AIndexes) {
        TNode *node = NodeOf(index);
        // Count -1 means no count has been taken yet; a node that has one, 0 included, keeps it.
        if (!node || node->Count >= 0)
            continue;
        const int position = FData.IndexOfKey(node->Key);
        const qint32 count = position >= 0 ? RecordCount(position) : -1;
        if (count < 0)
            continue;
        node->Count = count;
        // The row is reported only when its text changes, which happens only when counts are shown
        // and the count is above 0.
        if (FShowCounts && count > 0)
            emit dataChanged(IndexOfNode(node, 0), IndexOfNode(node, 0), {Qt::DisplayRole, Qt::ToolTipRole});
    }
}

qint32 TKVBookTreeModel::NodeCount(const QModelIndex &AIndex) const
{
    const TNode *node = NodeOf(AIndex);
    return node ? node->Count : -1;
}

TKVPKey TKVBookTreeModel::NodeParentKey(const QModelIndex &AIndex) const
{
    const TNode *node = NodeOf(AIndex);
    // An index with no node gives 0, the same value a top-level record stores as its parent key.
    return node ? node->ParentKey : 0;
}

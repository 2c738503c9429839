// The part of the list frame that only tree books use: the item counts
// shown after the node texts.

#include "books/frmBook.h"

#include "books/BookHost.h"
#include "books/BookTreeModel.h"

#include <QApplication>
#include <QTreeView>

#include <vector>

bool T_frmBook::CountsShown() const
{
    // Only a tree model with ShowCounts on shows counts; a flat model gives false.
    const auto *tree = qobject_cast<const TKVBookTreeModel *>(FModel);
    return tree && tree->ShowCounts();
}

void T_frmBook::CountVisibleNodes()
{
    if (!CountsShown())
        return;
    QModelIndexList visible;
    std::vector<QModelIndex> parents{QModelIndex()};
    // An explicit stack walks every row under the root and under each expanded node; the rows of
    // collapsed nodes are not on screen and are not collected.
    while (!parents.empty()) {
        const QModelIndex parent = parents.back();
        parents.pop_back();
        for (int row = 0, rows = FModel->rowCount(parent); row < rows; ++row) {
            const QModelIndex node = FModel->index(row, 0, parent);
            visible.append(node);
            if (FListView->isExpanded(node))
                parents.push_back(node);
        }
    }
    CountNodes(visible);
}

void T_frmBook::CountChildNodes(const QModelIndex &AParent)
{
    if (!CountsShown())
        return;
    QModelIndexList children;
    // Only the direct children of AParent, not their descendants.
    for (int row = 0, rows = FModel->rowCount(AParent); row < rows; ++row)
        children.append(FModel->index(row, 0, AParent));
    CountNodes(children);
}

void T_frmBook::CountNodes(const QModelIndexList &AIndexes)
{
    auto *tree = qobject_cast<TKVBookTreeModel *>(FModel);
    if (!tree || !tree->ShowCounts() || AIndexes.isEmpty() || !Connected())
        return;
    std::vector<int> positions;
    positions.reserve(size_t(AIndexes.size()));
    for (const QModelIndex &index : AIndexes) {
        const int position = FModel->PositionOf(index);
        // A negative count means not counted yet; a row is read only when it has a position and
        // neither the node nor the data holds a count.
        if (position >= 0 && tree->NodeCount(index) < 0 && FData->ItemCount(position) < 0)
            positions.push_back(position);
    }
    if (!positions.empty()) {
        // Wait cursor and progress wrap a single read of all collected positions; when nothing
        // needs counting, both are skipped.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        IKVProgress &progress = FHost.Progress();
        progress.ShowProgress();
        FData->CountItems(FHost.Dm(), progress, positions);
        progress.HideProgress();
        QApplication::restoreOverrideCursor();
    }
    // Nodes of records counted before (the tree was rebuilt) take the
    // stored count; the counts just read come the same way.
    tree->TakeCounts(AIndexes);
}

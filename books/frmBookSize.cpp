// How the list frame sizes its columns and what size it asks for.

#include "books/frmBook.h"

#include "books/BookItemModel.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

namespace {

// A column starts wide enough for the texts of this many rows.
constexpr int KVFitColumnRows = 100;

} // namespace

void T_frmBook::FitColumnWidths(int AFirstColumn)
{
    if (FData->IsTree())
        return;
    QHeaderView *header = FListView->header();
    const QList<TKVBookColumn> &columns = FModel->Columns();
    const int count = qMin(int(columns.size()), FModel->columnCount());
    const int rows = qMin(FModel->rowCount(), KVFitColumnRows);
    // The caption's width includes the sort mark, so that sorting by the
    // column does not cut its caption.
    const bool markShown = header->isSortIndicatorShown();
    if (FData->Sortable())
        header->setSortIndicatorShown(true);
    for (int column = qMax(AFirstColumn, 0); column < count; ++column) {
        int width = header->sectionSizeHint(column);
        for (int row = 0; row < rows; ++row)
            width = qMax(width, FListView->sizeHintForIndex(FModel->index(row, column)).width());
        const TKVBookColumn &given = columns.at(column);
        const int least =
            given.Width > 0 ? given.Width : header->fontMetrics().horizontalAdvance(given.Caption) + 10;
        header->resizeSection(column, qMax(least, qMin(width, KVMaxColumnWidth)));
    }
    header->setSortIndicatorShown(markShown);
}

// The width the names of a tree need, nested ones with their indentation,
// over the first nodes in breadth-first order (a large tree is not walked
// to its end for a first size).
static int TreeNamesWidth(const QTreeView &AView)
{
    constexpr int nodeLimit = 2000;
    const QAbstractItemModel *model = AView.model();
    if (!model)
        return 0;
    const QFontMetrics metrics = AView.fontMetrics();
    const int icon = AView.iconSize().isValid() ? AView.iconSize().width() : 16;
    QList<QPair<QModelIndex, int>> queue{{QModelIndex(), 0}};
    int width = 0;
    int visited = 0;
    for (int i = 0; i < queue.size() && visited < nodeLimit; ++i) {
        const QModelIndex parent = queue.at(i).first;
        const int depth = queue.at(i).second;
        const int rows = model->rowCount(parent);
        for (int r = 0; r < rows && visited < nodeLimit; ++r, ++visited) {
            const QModelIndex index = model->index(r, 0, parent);
            const int text = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
            width = qMax(width, AView.indentation() * (depth + 1) + icon + text + 16);
            queue.append({index, depth + 1});
        }
    }
    return width;
}

QSize T_frmBook::ComfortableSize(int ARows) const
{
    const int rows = ARows;
    constexpr int maxWidth = 1000;
    const int frame = 2 * FListView->frameWidth();
    const int scroll = FListView->verticalScrollBar()->sizeHint().width();
    const int rowHeight = qMax(FListView->sizeHintForRow(0), FListView->fontMetrics().height() + 4);
    const int listHeight = FListView->header()->sizeHint().height() + rows * rowHeight + frame;
    const int others = qMax(0, sizeHint().height() - FListView->sizeHint().height());
    int listWidth = frame + scroll;
    if (FData->IsTree())
        listWidth += std::max({FListView->header()->sectionSizeHint(0), FListView->header()->sectionSize(0),
                               TreeNamesWidth(*FListView)});
    else
        listWidth += FListView->header()->length();
    return QSize(qMin(listWidth, maxWidth), others + listHeight);
}

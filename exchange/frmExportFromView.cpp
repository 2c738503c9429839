/*
 * Turns what a Qt item view shows into a TKVExportList of column captions with widths and rows of
 * display texts, and opens the export window with it. KVExportListFromView first fixes the list of
 * logical columns, from the view's header in visual order or a single column for header-less
 * views. It then walks the rows the way the view type orders them: trees recursively through
 * expanded rows, tables through the vertical header, and other views in model order. AddRow turns
 * one row into a caption plus sub-items through DisplayText. KVExportListFromModel does the same
 * from a bare model without any view state.
 */
#include "exchange/frmExportFromView.h"

#include "exchange/frmExportDataToFile.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>

namespace {

// The text a view shows for a cell. Texts are taken as they are (the
// delegate would turn their line breaks into line separators); other values
// go through the view's delegate, which formats numbers and dates in the
// view's locale.
QString DisplayText(const QAbstractItemView &AView, const QModelIndex &AIndex)
{
    // An invalid value, such as a cell the model has no data for, exports as an empty string.
    const QVariant value = AIndex.data(Qt::DisplayRole);
    if (!value.isValid())
        return QString();
    if (value.userType() == QMetaType::QString)
        return value.toString();
    // Only a QStyledItemDelegate offers displayText; any other delegate falls back to the
    // variant's own conversion.
    if (auto *delegate = qobject_cast<QStyledItemDelegate *>(AView.itemDelegateForIndex(AIndex)))
        return delegate->displayText(value, AView.locale());
    return value.toString();
}

const QHeaderView *ColumnHeader(const QAbstractItemView &AView)
{
    // Trees and tables have headers that can be reordered or hidden; any other view answers
    // nullptr and is handled as a single-column list.
    if (auto *tree = qobject_cast<const QTreeView *>(&AView))
        return tree->header();
    if (auto *table = qobject_cast<const QTableView *>(&AView))
        return table->horizontalHeader();
    return nullptr;
}

void AddRow(const QAbstractItemView &AView, const QVector<int> &AColumns, const QModelIndex &AParent, int ARow,
            TKVExportList &AList)
{
    const QAbstractItemModel &model = *AView.model();
    TKVExportListRow row;
    for (int i = 0; i < AColumns.size(); ++i) {
        const QString text = DisplayText(AView, model.index(ARow, AColumns.at(i), AParent));
        // The first exported column, which is the first visible one and not necessarily model
        // column 0, becomes the row's caption; the rest become sub-items in display order.
        if (i == 0)
            row.Caption = text;
        else
            row.SubItems << text;
    }
    AList.Rows << row;
}

// A tree's rows in the order it draws them: each shown row, then its
// children when it is expanded.
void AddTreeRows(const QTreeView &ATree, const QVector<int> &AColumns, const QModelIndex &AParent,
                 TKVExportList &AList)
{
    const QAbstractItemModel &model = *ATree.model();
    const int count = model.rowCount(AParent);
    for (int r = 0; r < count; ++r) {
        // A hidden row is skipped together with its whole subtree.
        if (ATree.isRowHidden(r, AParent))
            continue;
        AddRow(ATree, AColumns, AParent, r, AList);
        const QModelIndex index = model.index(r, 0, AParent);
        // Expansion is read on the row's column 0 index, the index QTreeView keys it by.
        if (ATree.isExpanded(index) && model.hasChildren(index))
            AddTreeRows(ATree, AColumns, index, AList);
    }
}

} // namespace

TKVExportList KVExportListFromView(const QAbstractItemView *AView)
{
    TKVExportList list;
    if (!AView || !AView->model())
        return list;
    const QAbstractItemModel &model = *AView->model();
    const QModelIndex root = AView->rootIndex();

    // Rows and columns are both read under the view's root index, so a view rooted below the
    // model's top exports only that branch.
    QVector<int> columns; // logical columns in display order
    if (const QHeaderView *header = ColumnHeader(*AView)) {
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            // A negative logical index or a hidden section leaves the column out of both the cell
            // lookups and the captions, so the two lists stay aligned.
            if (logical < 0 || header->isSectionHidden(logical))
                continue;
            columns << logical;
            list.Columns << TKVExportListColumn{
                model.headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(), header->sectionSize(logical)};
        }
    } else if (model.columnCount(root) > 0) {
        auto *listView = qobject_cast<const QListView *>(AView);
        // A QListView shows its modelColumn; any other header-less view gives column 0.
        const int column = listView ? listView->modelColumn() : 0;
        columns << column;
        list.Columns << TKVExportListColumn{model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                            AView->viewport()->width()};
    }
    // With no visible column no rows are read, and the answer has neither columns nor rows.
    if (columns.isEmpty())
        return list;

    if (auto *tree = qobject_cast<const QTreeView *>(AView)) {
        AddTreeRows(*tree, columns, root, list);
    } else if (auto *table = qobject_cast<const QTableView *>(AView)) {
        const QHeaderView *rows = table->verticalHeader();
        const int count = model.rowCount(root);
        for (int v = 0; v < count; ++v) {
            // Visual position v is mapped to the logical row, so rows moved in the vertical header
            // keep their on-screen order.
            const int logical = rows->logicalIndex(v);
            if (logical >= 0 && !table->isRowHidden(logical))
                AddRow(*AView, columns, root, logical, list);
        }
    } else {
        auto *listView = qobject_cast<const QListView *>(AView);
        const int count = model.rowCount(root);
        for (int r = 0; r < count; ++r) {
            // Hiding is only known for QListView; any other view exports every row.
            if (!listView || !listView->isRowHidden(r))
                AddRow(*AView, columns, root, r, list);
        }
    }
    return list;
}

TKVExportList KVExportListFromModel(const QAbstractItemModel &AModel, int ADefaultWidth)
{
    TKVExportList list;
    const int colCount = AModel.columnCount();
    for (int c = 0; c < colCount; ++c) {
        const QVariant hint = AModel.headerData(c, Qt::Horizontal, Qt::SizeHintRole);
        // Only a positive size-hint width is used; for example, a hint of 0 or no hint gives
        // ADefaultWidth.
        const int width = hint.canConvert<QSize>() && hint.toSize().width() > 0 ? hint.toSize().width()
                                                                                : ADefaultWidth;
        list.Columns << TKVExportListColumn{AModel.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                                            width};
    }
    // Without columns there is nothing for rows to hold, so the rows are not read.
    if (colCount == 0)
        return list;
    const int rowCount = AModel.rowCount();
    list.Rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        TKVExportListRow row;
        // Only the top-level rows under the invalid root are read, and values go through toString
        // with no locale formatting.
        row.Caption = AModel.index(r, 0).data(Qt::DisplayRole).toString();
        for (int c = 1; c < colCount; ++c)
            row.SubItems << AModel.index(r, c).data(Qt::DisplayRole).toString();
        list.Rows << row;
    }
    return list;
}

void KVExportFromView(QAbstractItemView *AView, const QString &ATitle, TKVMessageService &AMessages,
                      IKVProgress &AProgress)
{
    const TKVExportList list = KVExportListFromView(AView);
    // The window is shown over the view's top-level window, or unparented when AView is null, in
    // which case the list is empty.
    KVExportDataToFile(list.Columns, list.Rows, ATitle, AMessages, AProgress, AView ? AView->window() : nullptr);
}

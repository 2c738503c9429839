#pragma once

#include "exchange/ExportGrid.h"

#include <QString>
#include <QVector>

class IKVProgress;
class QAbstractItemModel;
class QAbstractItemView;
class QWidget;
class TKVMessageService;

// What a list window hands to the export: its columns and rows exactly as
// it shows them.
struct TKVExportList
{
    QVector<TKVExportListColumn> Columns; // in display order, with their widths in pixels
    QVector<TKVExportListRow> Rows;       // in display order
};

// The list as a view shows it: the columns the header shows, in their
// visual order, with their captions and widths; the rows the view shows, in
// its order (a tree's rows as far as they are expanded, a table's rows in
// the order of its vertical header), hidden ones left out; every cell as the
// view displays it (numbers and dates in the view's locale). A view without
// a header (a plain list) gives its model's column 0 at the view's width.
TKVExportList KVExportListFromView(const QAbstractItemView *AView);

// The list as a model holds it, for a caller that has no view: all columns
// in model order with the model's header captions, the top-level rows in
// model order. A column's width is the width of its header's size hint, or
// ADefaultWidth where the model gives none.
TKVExportList KVExportListFromModel(const QAbstractItemModel &AModel, int ADefaultWidth = 100);

// The list command "&Экспорт данных в файл..." of a list window: shows the
// export window over the view's window with what the view shows and the
// data set's title (may be empty).
void KVExportFromView(QAbstractItemView *AView, const QString &ATitle, TKVMessageService &AMessages,
                      IKVProgress &AProgress);

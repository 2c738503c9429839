#pragma once

#include "books/core/BookData.h"
#include "books/core/BookTypes.h"
#include "model/RecordList.h"

#include <QAbstractItemModel>

// What the list frame of a book asks of the model that shows the book's
// rows. A flat book shows them through TKVBookModel (a table with its own
// filter and sort index), a tree book through TKVBookTreeModel (each row
// under the row of its parent); the frame works with either through this
// interface and never asks which one it has.
//
// The frame tells the model about every change of the book's list: a
// reload (BeginReload/EndReload around it), records appended or changed in
// place, and removals, which go through the model (RemoveByKey). Between
// such calls the list's positions and the model agree. All members run on
// the main thread.
class TKVBookItemModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;

    // The columns shown, as the book gave them at the last reload.
    virtual const QList<TKVBookColumn> &Columns() const = 0;

    // ---- the whole list
    // Brackets a change of the whole list (a load, a clearing): one reset,
    // after which the rows are shown again under the filter in force.
    virtual void BeginReload() = 0;
    virtual void EndReload() = 0;

    // ---- what is shown
    // Shows the records that pass the filter (normalised text).
    virtual void SetFilter(const QString &AFilterUpper, TFilterType AFilterType) = 0;
    // Keeps a shown record shown whatever the filter says, until the next
    // SetFilter or reload: a record a card changed stays in view.
    virtual void Pin(TKVPKey AKey) = 0;
    // Sorts by the column (from 0), or restores list order for -1. A model
    // that does not sort ignores it.
    virtual void SortByColumn(int AColumn, Qt::SortOrder AOrder) = 0;

    // ---- one record
    // After records were appended to the list: each that is to be shown gets
    // its row.
    virtual void RecordsAppended() = 0;
    // After the record at the list position changed in place.
    virtual void RecordChanged(int APosition) = 0;
    // Removes the record with the key from the list and its row from the
    // view; false when the list has no such record.
    virtual bool RemoveByKey(TKVPKey AKey) = 0;

    // ---- rows and records
    // The list position of the record a shown index stands for, or -1.
    virtual int PositionOf(const QModelIndex &AIndex) const = 0;
    // The index (column 0) of the record with the key; invalid when the
    // record is not shown.
    virtual QModelIndex IndexOfKey(TKVPKey AKey) const = 0;
    // The number of records shown (rows of a list, nodes of a tree).
    virtual int ShownCount() const = 0;
    // What "Скопировать название" puts on the clipboard for a shown index.
    virtual QString CopyText(const QModelIndex &AIndex) const = 0;
};

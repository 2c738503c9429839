#pragma once

#include "books/core/BookData.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QSortFilterProxyModel>

// The rows of a book's typed list as a table: one row per record in list
// order, one column per column of the book. Qt::UserRole gives the record's
// key (qulonglong). The model never owns the data; the frame that owns both
// tells the model about every change of the list: the model keeps its own
// row count, so that rows the list gained are announced as inserted.
class TKVBookModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TKVBookModel(TKVBookData &AData, QObject *AParent = nullptr);

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

    TKVBookData &Data() const { return FData; }

    // Brackets a change of the whole list (a load).
    void BeginReload() { beginResetModel(); }
    void EndReload();
    // After records were appended to the list.
    void RowAppended();
    // After the record at ARow changed in place.
    void RowChanged(int ARow);
    // Removes the record with the key from the list; false when absent.
    bool RemoveByKey(TKVPKey AKey);

private:
    TKVBookData &FData;
    QList<TKVBookColumn> FColumns;
    int FRowCount;
};

// The view of a book's rows: those that pass the filter (plus rows the
// frame keeps shown, see Pin), sorted by one column with the column's own
// comparison. Sorting is kept up as rows change, so the header's sort mark
// always tells the truth.
class TKVBookProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TKVBookProxy(TKVBookModel &AModel, QObject *AParent = nullptr);

    // Applies a filter (normalised text) and forgets pinned rows.
    void SetFilter(const QString &AFilterUpper, TFilterType AFilterType);
    const QString &FilterText() const { return FFilter; }
    TFilterType FilterType() const { return FFilterType; }

    // Keeps the record shown whatever the filter says, until the next
    // SetFilter: a record a card changed stays in view.
    void Pin(TKVPKey AKey);

    // Sorts by the column (counted from 0), or restores list order for -1.
    void SortByColumn(int AColumn, Qt::SortOrder AOrder);

    // The key of a view row.
    TKVPKey KeyAt(int AProxyRow) const;
    // The view row of a key, or -1.
    int RowOfKey(TKVPKey AKey) const;

protected:
    bool filterAcceptsRow(int ASourceRow, const QModelIndex &ASourceParent) const override;
    bool lessThan(const QModelIndex &ALeft, const QModelIndex &ARight) const override;

private:
    TKVBookModel &FModel;
    QString FFilter;
    TFilterType FFilterType = ftContaining;
    QSet<TKVPKey> FPinned;
    QList<TKVSortKind> FKinds;
};

#pragma once

#include "books/BookItemModel.h"
#include "books/core/BookData.h"

#include <QIcon>
#include <QSet>

#include <vector>

class TKVImageList;

// The rows a book shows, as a table: the records of the book's typed list
// that pass the filter (plus the records kept shown, see Pin), in the order
// of the sort column, one column per column of the book. Qt::UserRole gives
// the record's key (qulonglong).
//
// The model never owns the records. It keeps its own index over them: the
// order of every list position under the current sort, a flag per position
// whether it is shown, and the shown positions in view order; while sorted,
// each position's sort key is computed once and kept (case-folded texts in
// one pool). So a sort compares ready keys, a reverse sort and a change of
// the filter are linear, and one record's change moves one row to its place
// by binary search.
//
// The frame that owns list and model tells the model about every change of
// the list (BeginReload/EndReload around a load or a clearing,
// RecordsAppended, RecordChanged, and RemoveByKey, which removes through the
// model). Between such calls the list's positions and the model's index
// agree. All members run on the main thread. The members of
// TKVBookItemModel are those below that bear its names.
class TKVBookModel : public TKVBookItemModel
{
    Q_OBJECT
public:
    explicit TKVBookModel(TKVBookData &AData, QObject *AParent = nullptr);

    // ---- a table: rows without children
    QModelIndex index(int ARow, int AColumn, const QModelIndex &AParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &AChild) const override;
    QModelIndex sibling(int ARow, int AColumn, const QModelIndex &AIndex) const override;
    bool hasChildren(const QModelIndex &AParent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override;
    // ---- shown rows as TKVBookItemModel names them
    int PositionOf(const QModelIndex &AIndex) const override;
    QModelIndex IndexOfKey(TKVPKey AKey) const override;
    int ShownCount() const override { return int(FRows.size()); }
    QString CopyText(const QModelIndex &AIndex) const override;

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;
    // Same as SortByColumn.
    void sort(int AColumn, Qt::SortOrder AOrder = Qt::AscendingOrder) override;

    TKVBookData &Data() const { return FData; }
    // The pictures of the rows (TKVBookData::RowImageIndex); none when null.
    // The list must outlive the model.
    void SetRowImages(const TKVImageList *AImages);
    // The columns as the book gave them at the last reload.
    const QList<TKVBookColumn> &Columns() const override { return FColumns; }

    // ---- the whole list
    // Brackets a change of the whole list (a load, a clearing): one reset,
    // after which the columns are those the book gives now, the new records
    // are filtered and sorted as before (by the same column with its kind
    // as given now; unsorted when the column is gone) and no record is kept
    // shown.
    void BeginReload();
    void EndReload();

    // ---- what is shown
    // Shows the records that pass the filter (any case; compared folded,
    // see KVFoldFilter), in one reset, and forgets the records kept shown.
    // Nothing happens when the filter is the one applied and no record is
    // kept shown. The folded filter texts of the records are made once and
    // kept until the list changes; a filter that narrows the one applied
    // (it contains it, or for ftStarting starts with it) tests only the
    // rows shown.
    void SetFilter(const QString &AFilter, TFilterType AFilterType);
    const QString &FilterText() const { return FFilter; }
    TFilterType FilterType() const { return FFilterType; }
    // Keeps the record shown whatever the filter says, until the next
    // SetFilter or reload: a record a card changed stays in view.
    void Pin(TKVPKey AKey);
    // Sorts by the column (from 0) with the column's kind, or restores list
    // order for -1, as one layout change (rows keep their persistent
    // indexes, so a selection follows its row). Equal cells keep list
    // order in both directions.
    void SortByColumn(int AColumn, Qt::SortOrder AOrder);
    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }

    // ---- one record
    // After records were appended to the list: each that is to be shown is
    // inserted at its sorted place.
    void RecordsAppended();
    // After the record at the list position changed in place: its row is
    // updated, moved to its sorted place, removed when it no longer passes
    // the filter (unless kept shown) or inserted when it now does.
    void RecordChanged(int APosition);
    // Removes the record with the key from the list and its row from the
    // view; false when the list has no such record.
    bool RemoveByKey(TKVPKey AKey);

    // ---- rows and records
    // The list position of a shown row, or -1.
    int PositionAt(int ARow) const;
    // The key of a shown row, or 0.
    TKVPKey KeyAt(int ARow) const;
    // The shown row of a record, or -1.
    int RowOfKey(TKVPKey AKey) const;
    int RowOfPosition(int APosition) const;

private:
    // The sort key of a list position under the sort column's kind: the
    // number (skInteger, skDate as its Julian day), the real number, or the
    // case-folded text at Start in FTextPool. A magnitude keeps whether it
    // has a number in Number (0 or 1), its value in Real and its quantity
    // at Start.
    struct TRowKey
    {
        qint64 Number = 0;
        double Real = 0.0;
        quint32 Start = 0;
        quint32 Length = 0;
    };
    // A position with four code units of its text from some depth on.
    struct TWordItem
    {
        quint64 Word;
        int Position;
    };

    bool Passes(int APosition) const;
    // Whether the position passes the filter by its text: from the kept
    // folded texts when they are made, else folding its text now.
    bool PassesText(int APosition) const;
    // Makes the folded filter texts of every position (when not made).
    void MakeFilterTexts();
    // Forgets them: the list changed.
    void DropFilterTexts();
    TRowKey MakeRowKey(int APosition);
    int CompareKeys(int ALeft, int ARight) const;
    int CompareText(const TRowKey &ALeft, const TRowKey &ARight) const;
    quint64 TextWord(int APosition, quint32 ADepth) const;
    // Sorts items whose texts agree in their first ADepth code units.
    void SortTextRange(TWordItem *AFirst, TWordItem *ALast, quint32 ADepth) const;
    // Orders every position by Before, from the keys.
    void SortAll();
    // Turns FOrder round into the other direction, equal keys staying in
    // list order.
    void ReverseOrder();
    // Whether the position comes before the other one in view order: by the
    // sort key, then by list position.
    bool Before(int ALeft, int ARight) const;
    // The place of APosition in a vector ordered by Before (its own place
    // when present there).
    std::vector<int>::iterator PlaceOf(std::vector<int> &AVector, int APosition) const;
    std::vector<int>::const_iterator PlaceOf(const std::vector<int> &AVector, int APosition) const;
    // Computes every key and orders every position.
    void BuildOrder();
    void BuildRows();
    void BuildShown();

    TKVBookData &FData;
    QList<TKVBookColumn> FColumns;
    const TKVImageList *FRowImages = nullptr;
    mutable QHash<int, QIcon> FRowIcons;
    // The filter as given and folded.
    QString FFilter;
    QString FFoldedFilter;
    TFilterType FFilterType = ftContaining;
    // Per list position, while made: where its folded filter text starts
    // in FFilterPool (FFilterStarts has one more item, the end).
    std::vector<char16_t> FFilterPool;
    std::vector<quint32> FFilterStarts;
    QSet<TKVPKey> FPinned;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    TKVSortKind FSortKind = skText;
    // The book's reader of the sort column's magnitudes (skMagnitude),
    // taken when the keys are built anew.
    TKVBookData::TKVMagnitudeReader FMagnitudes;

    // Records of the list the model knows about.
    int FCount = 0;
    // Per list position: the sort key (while sorted) and whether shown.
    std::vector<TRowKey> FKeys;
    std::vector<char16_t> FTextPool;
    std::vector<char> FShown;
    // Every list position in view order, and the shown ones.
    std::vector<int> FOrder;
    std::vector<int> FRows;
};

/*
 * Presents the records of a book's list as a flat, filtered and sorted Qt table, and keeps that
 * view in step with the list as the owning frame reports each change. The model keeps four
 * indexes, each addressed by list position: FShown holds the filter flags, FKeys holds the sort
 * keys with their texts in FTextPool, FOrder holds every position in view order, and FRows holds
 * the shown subset of FOrder. Before is the one ordering behind sorting, binary search (PlaceOf)
 * and row moves. A change is applied to FShown/FKeys first, then to FOrder, then to FRows, with
 * the matching Qt signals around the FRows change.
 */
#include "books/BookModel.h"

#include "core/KVImageList.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

TKVBookModel::TKVBookModel(TKVBookData &AData, QObject *AParent)
    : TKVBookItemModel(AParent), FData(AData), FColumns(AData.Columns()), FCount(AData.Count())
{
    // BuildRows reads both the shown flags and the order, so it must run after the other two.
    BuildShown();
    BuildOrder();
    BuildRows();
}

int TKVBookModel::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : int(FRows.size());
}

int TKVBookModel::columnCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : int(FColumns.size());
}

QVariant TKVBookModel::data(const QModelIndex &AIndex, int ARole) const
{
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    // checkIndex has already bounded the row by rowCount, so it indexes FRows safely; the entry is
    // the record's list position.
    const int position = FRows[size_t(AIndex.row())];
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return FData.Cell(position, AIndex.column());
    case Qt::TextAlignmentRole: {
        // Numbers line up on the right, as in a column of figures.
        const TKVSortKind kind = FColumns.at(AIndex.column()).SortKind;
        if (kind == skInteger || kind == skReal || kind == skFirstNumber || kind == skMagnitude)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant();
    }
    case Qt::DecorationRole: {
        if (!FRowImages || AIndex.column() != 0)
            return QVariant();
        const int image = FData.RowImageIndex(position);
        if (image < 0 || image >= FRowImages->Count())
            return QVariant();
        // Icons are cached per image index in the mutable FRowIcons and made on first use;
        // SetRowImages empties the cache.
        auto it = FRowIcons.constFind(image);
        if (it == FRowIcons.constEnd())
            it = FRowIcons.insert(image, FRowImages->Icon(image));
        return it.value();
    }
    case Qt::UserRole:
        // The key goes out as qulonglong so views and delegates can read it back with a fixed
        // type.
        return QVariant::fromValue<qulonglong>(FData.Key(position));
    default:
        return QVariant();
    }
}

QVariant TKVBookModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    // Only horizontal display captions come from the columns; all else, including vertical
    // headers, is the base class's.
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0
        && ASection < FColumns.size())
        return FColumns.at(ASection).Caption;
    return TKVBookItemModel::headerData(ASection, AOrientation, ARole);
}

void TKVBookModel::sort(int AColumn, Qt::SortOrder AOrder)
{
    SortByColumn(AColumn, AOrder);
}

// ---------------------------------------------------------------- index

void TKVBookModel::SetRowImages(const TKVImageList *AImages)
{
    // Icons cached from the previous list would be stale. Only column 0 carries a picture, so only
    // that column is reported changed.
    FRowImages = AImages;
    FRowIcons.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

bool TKVBookModel::Passes(int APosition) const
{
    // A record the book itself does not show stays hidden even when pinned. Pins are consulted
    // only when the text test fails.
    if (!FData.RowShowing(APosition))
        return false;
    if (PassesText(APosition))
        return true;
    return !FPinned.isEmpty() && FPinned.contains(FData.Key(APosition));
}

bool TKVBookModel::PassesText(int APosition) const
{
    // An empty filter passes every record.
    if (FFoldedFilter.isEmpty())
        return true;
    // The kept texts are absent after DropFilterTexts (an append, change or removal), so the text
    // is folded on the spot.
    if (FFilterStarts.empty())
        return KVFoldedFilterPasses(KVFoldFilter(FData.FilterText(APosition)), FFoldedFilter, FFilterType);
    // A text's length is the next start minus its own. For example, folded texts "ab" and "c" give
    // the pool "abc" and the starts {0,2,3}, so position 1 reads 1 unit from 2.
    const quint32 start = FFilterStarts[size_t(APosition)];
    const QStringView text(FFilterPool.data() + start, qsizetype(FFilterStarts[size_t(APosition) + 1] - start));
    return KVFoldedFilterPasses(text, FFoldedFilter, FFilterType);
}

void TKVBookModel::MakeFilterTexts()
{
    // With no records nothing is made, and PassesText then folds on demand.
    if (!FFilterStarts.empty() || FCount == 0)
        return;
    FFilterPool.clear();
    FFilterStarts.reserve(size_t(FCount) + 1);
    for (int position = 0; position < FCount; ++position) {
        const QString text = FData.FilterText(position);
        const size_t start = FFilterPool.size();
        FFilterStarts.push_back(quint32(start));
        // Room for as many code units as the text has is made first, and the folded text is
        // written straight into it.
        FFilterPool.resize(start + size_t(text.size()));
        KVFoldFilterTo(text, FFilterPool.data() + start);
    }
    // The final start marks the end of the last text, so every position p has both p and p+1.
    FFilterStarts.push_back(quint32(FFilterPool.size()));
}

void TKVBookModel::DropFilterTexts()
{
    FFilterStarts.clear();
    FFilterPool.clear();
}

// Records whose magnitude lacks a number or is NaN keep Number 0 and sort together, ahead of those
// with numbers when ascending.
TKVBookModel::TRowKey TKVBookModel::MakeRowKey(int APosition)
{
    TRowKey key;
    if (FSortKind == skMagnitude) {
        // The reader is fetched once per BuildOrder, which resets it, so a change of column gets
        // the new column's reader.
        if (!FMagnitudes)
            FMagnitudes = FData.MagnitudeReader(FSortColumn);
        const TKVMagnitude magnitude = FMagnitudes(APosition);
        // A value that orders with nothing would break the sort.
        if (!magnitude.HasNumber || std::isnan(magnitude.Value))
            return key;
        key.Number = 1;
        key.Real = magnitude.Value;
        key.Start = quint32(FTextPool.size());
        key.Length = quint32(magnitude.Quantity.size());
        // The quantity text goes into the shared pool so CompareText can group magnitudes by
        // quantity.
        FTextPool.insert(FTextPool.end(), magnitude.Quantity.utf16(),
                         magnitude.Quantity.utf16() + magnitude.Quantity.size());
        return key;
    }
    // For number and date kinds, the book's own key for the cell is preferred. Parsing the cell
    // text (KVSortKey below) is the fallback when the book gives none.
    if (FSortKind != skText && FSortKind != skFirstNumber) {
        TKVSortKey sortKey;
        if (FData.CellSortKey(APosition, FSortColumn, sortKey)) {
            key.Number = sortKey.Number;
            key.Real = sortKey.Real;
            return key;
        }
    }
    const QString cell = FData.Cell(APosition, FSortColumn);
    if (FSortKind == skText || FSortKind == skFirstNumber) {
        key.Start = quint32(FTextPool.size());
        key.Length = quint32(cell.size());
        FTextPool.resize(FTextPool.size() + size_t(cell.size()));
        KVFoldCaseTo(cell, FTextPool.data() + key.Start);
        // skFirstNumber keeps both the folded text and the first number: CompareKeys orders by the
        // number, then by the text.
        if (FSortKind == skFirstNumber)
            key.Real = KVCellFirstNumber(cell);
    } else {
        const TKVSortKey sortKey = KVSortKey(FSortKind, cell);
        key.Number = sortKey.Number;
        key.Real = sortKey.Real;
    }
    return key;
}

namespace {
template <typename T>
int Compare(T ALeft, T ARight)
{
    // Uses only operator<, so two NaN reals compare equal.
    return ALeft < ARight ? -1 : (ARight < ALeft ? 1 : 0);
}
} // namespace

// The same order as KVCompareSortKeys (KVCompareMagnitudes for
// skMagnitude): texts by their code units.
int TKVBookModel::CompareKeys(int ALeft, int ARight) const
{
    const TRowKey &left = FKeys[size_t(ALeft)];
    const TRowKey &right = FKeys[size_t(ARight)];
    switch (FSortKind) {
    case skMagnitude:
        // Number is the has-number flag here, so records without a number come before those with
        // one. Among themselves they tie and fall back to list position in Before.
        if (const int result = Compare(left.Number, right.Number))
            return result;
        if (left.Number == 0)
            return 0;
        if (const int result = CompareText(left, right))
            return result;
        return Compare(left.Real, right.Real);
    case skInteger:
    case skDate:
    case skDateTime:
        return Compare(left.Number, right.Number);
    case skReal:
        return Compare(left.Real, right.Real);
    case skFirstNumber:
        if (const int result = Compare(left.Real, right.Real))
            return result;
        break;
    case skText:
        break;
    }
    return CompareText(left, right);
}

int TKVBookModel::CompareText(const TRowKey &ALeft, const TRowKey &ARight) const
{
    // Both texts live in FTextPool; Start and Length were set by MakeRowKey.
    const char16_t *l = FTextPool.data() + ALeft.Start;
    const char16_t *r = FTextPool.data() + ARight.Start;
    const quint32 common = qMin(ALeft.Length, ARight.Length);
    for (quint32 i = 0; i < common; ++i) {
        if (l[i] != r[i])
            return l[i] < r[i] ? -1 : 1;
    }
    // On a common prefix the shorter text comes first, so "ab" sorts before "abc".
    return Compare(ALeft.Length, ARight.Length);
}

bool TKVBookModel::Before(int ALeft, int ARight) const
{
    // Unsorted, or on equal keys, list position decides. Before is therefore a strict total order
    // over distinct positions.
    if (FSortColumn >= 0) {
        const int result = CompareKeys(ALeft, ARight);
        if (result != 0)
            return FSortOrder == Qt::AscendingOrder ? result < 0 : result > 0;
    }
    return ALeft < ARight;
}

quint64 TKVBookModel::TextWord(int APosition, quint32 ADepth) const
{
    const TRowKey &key = FKeys[size_t(APosition)];
    const char16_t *text = FTextPool.data() + key.Start;
    quint64 word = 0;
    // The first unit lands in the highest 16 bits, and units past the end are 0. For example, "ab"
    // at depth 0 gives 0x0061006200000000.
    for (quint32 i = ADepth; i < ADepth + 4; ++i)
        word = (word << 16) | (i < key.Length ? text[i] : 0u);
    return word;
}

// Texts sort four code units at a time: the items are ordered by those
// units as one integer, then each run of items that agree in them is ordered
// by the units that follow. A text that ends within the four units is a
// prefix of every longer text of its run and comes first.
void TKVBookModel::SortTextRange(TWordItem *AFirst, TWordItem *ALast, quint32 ADepth) const
{
    // Every item's word is recomputed at this depth; the words of the parent call are no longer
    // needed.
    for (TWordItem *item = AFirst; item != ALast; ++item)
        item->Word = TextWord(item->Position, ADepth);
    std::sort(AFirst, ALast, [](const TWordItem &ALeft, const TWordItem &ARight) { return ALeft.Word < ARight.Word; });
    for (TWordItem *run = AFirst; run != ALast;) {
        TWordItem *end = run + 1;
        while (end != ALast && end->Word == run->Word)
            ++end;
        // A single item needs no further ordering.
        if (end - run > 1) {
            // Texts that end within these four units cannot be told apart by deeper units. They
            // are moved to the front, where they belong as prefixes of the longer texts in the
            // run.
            TWordItem *rest = std::partition(run, end, [this, ADepth](const TWordItem &AItem) {
                return FKeys[size_t(AItem.Position)].Length <= ADepth + 4;
            });
            // Among them, equal length means equal text, so list position breaks the tie, as
            // Before does.
            std::sort(run, rest, [this](const TWordItem &ALeft, const TWordItem &ARight) {
                const quint32 left = FKeys[size_t(ALeft.Position)].Length;
                const quint32 right = FKeys[size_t(ARight.Position)].Length;
                return left != right ? left < right : ALeft.Position < ARight.Position;
            });
            if (end - rest > 1)
                SortTextRange(rest, end, ADepth + 4);
        }
        run = end;
    }
}

// Both sorting branches produce exactly the order Before defines. Text is sorted ascending by
// words and then turned round.
void TKVBookModel::SortAll()
{
    const size_t count = FOrder.size();
    const bool ascending = FSortOrder == Qt::AscendingOrder;
    switch (FSortKind) {
    case skInteger:
    case skDate:
    case skDateTime:
    case skReal:
    case skFirstNumber:
    case skMagnitude: {
        // Before orders every pair (ties by list position), so the sort is stable.
        std::sort(FOrder.begin(), FOrder.end(), [this](int ALeft, int ARight) { return Before(ALeft, ARight); });
        return;
    }
    case skText:
        break;
    }
    // Items start from FOrder, which BuildOrder has just set to list order.
    std::vector<TWordItem> items(count);
    for (size_t i = 0; i < count; ++i)
        items[i] = {0, FOrder[i]};
    SortTextRange(items.data(), items.data() + count, 0);
    for (size_t i = 0; i < count; ++i)
        FOrder[i] = items[i].Position;
    // SortTextRange yields only ascending order, so descending reverses it while keeping ties in
    // list order.
    if (!ascending)
        ReverseOrder();
}

void TKVBookModel::ReverseOrder()
{
    // Reversing the whole vector puts ties in descending position. Each run of equal keys is
    // turned back afterwards. For example, ascending [2(a),0(b),3(b),1(c)] becomes [1,3,0,2] and
    // then [1,0,3,2].
    std::reverse(FOrder.begin(), FOrder.end());
    const size_t count = FOrder.size();
    for (size_t first = 0; first < count;) {
        size_t last = first + 1;
        // CompareKeys ignores direction, and equal keys are adjacent in a sorted vector, so each
        // run is found by walking forward.
        while (last < count && CompareKeys(FOrder[first], FOrder[last]) == 0)
            ++last;
        std::reverse(FOrder.begin() + qsizetype(first), FOrder.begin() + qsizetype(last));
        first = last;
    }
}

std::vector<int>::iterator TKVBookModel::PlaceOf(std::vector<int> &AVector, int APosition) const
{
    // The vector must be ordered by Before under the current keys. Since Before never ties
    // distinct positions, the result is either the position's own slot or its insertion point.
    return std::lower_bound(AVector.begin(), AVector.end(), APosition,
                            [this](int AItem, int AValue) { return Before(AItem, AValue); });
}

std::vector<int>::const_iterator TKVBookModel::PlaceOf(const std::vector<int> &AVector, int APosition) const
{
    return std::lower_bound(AVector.cbegin(), AVector.cend(), APosition,
                            [this](int AItem, int AValue) { return Before(AItem, AValue); });
}

namespace {

// The index of APosition in AVector: found by APlace when the vector is in
// order, else by a walk; -1 when absent.
int IndexIn(const std::vector<int> &AVector, std::vector<int>::const_iterator APlace, int APosition)
{
    // Binary search hits in the usual case; the linear walk is the fallback when it misses.
    if (APlace != AVector.cend() && *APlace == APosition)
        return int(APlace - AVector.cbegin());
    const auto found = std::find(AVector.cbegin(), AVector.cend(), APosition);
    return found == AVector.cend() ? -1 : int(found - AVector.cbegin());
}

} // namespace

void TKVBookModel::BuildShown()
{
    // The folded texts are made once up front, so testing each position reads the pool instead of
    // folding again.
    if (!FFoldedFilter.isEmpty())
        MakeFilterTexts();
    FShown.assign(size_t(FCount), 0);
    for (int position = 0; position < FCount; ++position)
        FShown[size_t(position)] = Passes(position) ? 1 : 0;
}

void TKVBookModel::BuildOrder()
{
    // List order is the starting point, and it is also the whole result when unsorted.
    FOrder.resize(size_t(FCount));
    std::iota(FOrder.begin(), FOrder.end(), 0);
    FKeys.clear();
    FTextPool.clear();
    FMagnitudes = nullptr;
    // Unsorted, FKeys stays empty. Every other use of FKeys is guarded by FSortColumn >= 0.
    if (FSortColumn < 0)
        return;
    FKeys.reserve(size_t(FCount));
    for (int position = 0; position < FCount; ++position)
        FKeys.push_back(MakeRowKey(position));
    // SortAll reads FKeys, so every key must exist first.
    SortAll();
}

void TKVBookModel::BuildRows()
{
    // FRows is the shown subsequence of FOrder, so it inherits the Before order that PlaceOf
    // relies on.
    FRows.clear();
    FRows.reserve(FOrder.size());
    for (const int position : FOrder) {
        if (FShown[size_t(position)])
            FRows.push_back(position);
    }
}

// ---------------------------------------------------------------- the whole list

void TKVBookModel::BeginReload()
{
    // Paired with endResetModel in EndReload. In between, the list may change under the model's
    // now stale index.
    beginResetModel();
}

void TKVBookModel::EndReload()
{
    // A book whose columns follow its data (one per base parameter) gives
    // them anew; the sort stays on its column with that column's kind.
    FColumns = FData.Columns();
    // A column number past the new columns means the sort column is gone, so the view falls back
    // to list order.
    if (FSortColumn >= FColumns.size()) {
        FSortColumn = -1;
        FSortOrder = Qt::AscendingOrder;
    }
    // The kind is read again because the same column may now carry a different kind.
    FSortKind = FSortColumn >= 0 ? FColumns.at(FSortColumn).SortKind : skText;
    FCount = FData.Count();
    FPinned.clear();
    // Pins and the kept filter texts refer to the old records, so both are dropped before
    // rebuilding.
    DropFilterTexts();
    BuildShown();
    BuildOrder();
    BuildRows();
    endResetModel();
}

// ---------------------------------------------------------------- what is shown

void TKVBookModel::SetFilter(const QString &AFilter, TFilterType AFilterType)
{
    const QString folded = KVFoldFilter(AFilter);
    // A filter that folds to the one applied, with nothing pinned, changes no row. Only the given
    // text is stored, without a reset.
    if (folded == FFoldedFilter && AFilterType == FFilterType && FPinned.isEmpty()) {
        FFilter = AFilter;
        return;
    }
    // Every row a longer filter passes passed the shorter one: only the
    // rows shown need a test (no record is kept shown beyond the filter).
    const bool narrows = AFilterType == FFilterType && FPinned.isEmpty() && !FFoldedFilter.isEmpty()
                         && (AFilterType == ftStarting ? folded.startsWith(FFoldedFilter)
                                                       : folded.contains(FFoldedFilter));
    // Everything from here to endResetModel happens inside one reset, so views see the new rows at
    // once.
    beginResetModel();
    FFilter = AFilter;
    FFoldedFilter = folded;
    FFilterType = AFilterType;
    FPinned.clear();
    if (!FFoldedFilter.isEmpty())
        MakeFilterTexts();
    // When narrowing, rows outside FRows already failed the shorter filter, so only FRows is
    // tested. Pins were cleared above, so no pinned row is lost.
    if (narrows) {
        // The predicate also clears the flag of each failing row; remove_if calls it once per
        // element and keeps the survivors in order.
        const auto failing = [this](int APosition) {
            if (PassesText(APosition))
                return false;
            FShown[size_t(APosition)] = 0;
            return true;
        };
        FRows.erase(std::remove_if(FRows.begin(), FRows.end(), failing), FRows.end());
    } else {
        BuildShown();
        BuildRows();
    }
    endResetModel();
}

void TKVBookModel::Pin(TKVPKey AKey)
{
    // The key is kept even when the record is already shown, so a later RecordChanged that fails
    // the filter still keeps it visible.
    FPinned.insert(AKey);
    const int position = FData.IndexOfKey(AKey);
    if (position < 0 || position >= FCount || FShown[size_t(position)])
        return;
    FShown[size_t(position)] = 1;
    // FRows is in Before order, so the binary search gives the row where the record belongs.
    const int row = int(PlaceOf(FRows, position) - FRows.begin());
    beginInsertRows(QModelIndex(), row, row);
    FRows.insert(FRows.begin() + row, position);
    endInsertRows();
}

void TKVBookModel::SortByColumn(int AColumn, Qt::SortOrder AOrder)
{
    // A column outside the table means list order, which is always ascending.
    if (AColumn < 0 || AColumn >= columnCount()) {
        AColumn = -1;
        AOrder = Qt::AscendingOrder;
    }
    if (AColumn == FSortColumn && AOrder == FSortOrder)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Positions are read through the old FRows before the order changes. They are used to map each
    // persistent index to its new row.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> positions;
    positions.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        positions.push_back(PositionAt(index.row()));

    // Same column, other direction: the keys are still valid, so ReverseOrder is linear and needs
    // no recomputation.
    if (AColumn >= 0 && AColumn == FSortColumn) {
        // The other direction: the keys stay and the order turns round.
        FSortOrder = AOrder;
        ReverseOrder();
    } else {
        FSortColumn = AColumn;
        FSortOrder = AOrder;
        FSortKind = AColumn >= 0 ? FColumns.at(AColumn).SortKind : skText;
        BuildOrder();
    }
    // The shown set is unchanged; only the order of FRows changes.
    BuildRows();

    if (!before.isEmpty()) {
        // Maps each list position to its new row, with -1 for hidden ones. Each persistent index
        // keeps its column.
        std::vector<int> rowOf(size_t(FCount), -1);
        for (size_t row = 0; row < FRows.size(); ++row)
            rowOf[size_t(FRows[row])] = int(row);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int position = positions[size_t(i)];
            const int row = position >= 0 ? rowOf[size_t(position)] : -1;
            after.append(row >= 0 ? index(row, before.at(i).column()) : QModelIndex());
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---------------------------------------------------------------- one record

void TKVBookModel::RecordsAppended()
{
    // The kept texts cover only the old positions. PassesText falls back to folding while they are
    // absent.
    DropFilterTexts();
    while (FCount < FData.Count()) {
        const int position = FCount++;
        if (FSortColumn >= 0)
            FKeys.push_back(MakeRowKey(position));
        FShown.push_back(Passes(position) ? 1 : 0);
        FOrder.insert(PlaceOf(FOrder, position), position);
        if (!FShown[size_t(position)])
            continue;
        // Each shown new record gets its own insert at its sorted row, so rows inserted earlier in
        // the loop are accounted for.
        const int row = int(PlaceOf(FRows, position) - FRows.begin());
        beginInsertRows(QModelIndex(), row, row);
        FRows.insert(FRows.begin() + row, position);
        endInsertRows();
    }
}

void TKVBookModel::RecordChanged(int APosition)
{
    // A position the model has not been told about yet is ignored.
    if (APosition < 0 || APosition >= FCount)
        return;
    const size_t position = size_t(APosition);
    DropFilterTexts();
    // Found under the old key, before it is replaced.
    const bool wasShown = FShown[position];
    const int oldRow = wasShown ? RowOfPosition(APosition) : -1;
    const int orderIndex = IndexIn(FOrder, PlaceOf(std::as_const(FOrder), APosition), APosition);
    if (orderIndex >= 0)
        FOrder.erase(FOrder.begin() + orderIndex);
    if (FSortColumn >= 0)
        FKeys[position] = MakeRowKey(APosition);
    FOrder.insert(PlaceOf(FOrder, APosition), APosition);
    const bool shown = Passes(APosition);
    FShown[position] = shown ? 1 : 0;

    // Cases: still shown (update, maybe move), newly hidden (remove), or newly shown (insert).
    // Hidden before and after needs no signal.
    if (wasShown && oldRow >= 0 && shown) {
        // The rows around it are in order; the row goes where the new key
        // belongs among them.
        int newRow = oldRow;
        int destination = oldRow;
        // FRows still holds the position at oldRow, and its neighbours are ordered, so only one
        // side can need a search.
        if (oldRow > 0 && Before(APosition, FRows[size_t(oldRow - 1)])) {
            newRow = int(std::lower_bound(FRows.begin(), FRows.begin() + oldRow, APosition,
                                          [this](int AItem, int AValue) { return Before(AItem, AValue); })
                         - FRows.begin());
            // Qt's destination is the row before which the moved row goes, counted in the old
            // rows; moving up, it equals the new row.
            destination = newRow;
        } else if (oldRow + 1 < int(FRows.size()) && Before(FRows[size_t(oldRow + 1)], APosition)) {
            destination = int(std::lower_bound(FRows.begin() + oldRow + 1, FRows.end(), APosition,
                                               [this](int AItem, int AValue) { return Before(AItem, AValue); })
                              - FRows.begin());
            // Moving down, the destination counts the row being moved. For example, in rows
            // [A,X,B,C], X going after C gives destination 4 and new row 3, and the result is
            // [A,B,C,X].
            newRow = destination - 1;
        }
        if (newRow != oldRow) {
            beginMoveRows(QModelIndex(), oldRow, oldRow, QModelIndex(), destination);
            if (newRow < oldRow)
                std::rotate(FRows.begin() + newRow, FRows.begin() + oldRow, FRows.begin() + oldRow + 1);
            else
                std::rotate(FRows.begin() + oldRow, FRows.begin() + oldRow + 1, FRows.begin() + newRow + 1);
            endMoveRows();
        }
        // The row is reported changed even when it did not move, since its cells changed.
        emit dataChanged(index(newRow, 0), index(newRow, columnCount() - 1));
    } else if (wasShown && oldRow >= 0) {
        beginRemoveRows(QModelIndex(), oldRow, oldRow);
        FRows.erase(FRows.begin() + oldRow);
        endRemoveRows();
    } else if (shown) {
        const int row = int(PlaceOf(FRows, APosition) - FRows.begin());
        beginInsertRows(QModelIndex(), row, row);
        FRows.insert(FRows.begin() + row, APosition);
        endInsertRows();
    }
}

bool TKVBookModel::RemoveByKey(TKVPKey AKey)
{
    const int position = FData.IndexOfKey(AKey);
    if (position < 0)
        return false;
    // The list holds the record, but the model has not been told of it yet. Only the list loses
    // it, and the view is unchanged.
    if (position >= FCount)
        return FData.RemoveByKey(AKey);
    DropFilterTexts();
    // Row and order index are found while positions still match the list, before anything is
    // erased.
    const int row = FShown[size_t(position)] ? RowOfPosition(position) : -1;
    const int orderIndex = IndexIn(FOrder, PlaceOf(std::as_const(FOrder), position), position);
    // beginRemoveRows comes before the list change, so views still see the old rows when notified.
    if (row >= 0)
        beginRemoveRows(QModelIndex(), row, row);
    FData.RemoveByKey(AKey);
    // The records behind it move up one place in the list.
    if (orderIndex >= 0)
        FOrder.erase(FOrder.begin() + orderIndex);
    if (row >= 0)
        FRows.erase(FRows.begin() + row);
    // FShown and FKeys are indexed by position, so erasing shifts the later records down with the
    // list.
    FShown.erase(FShown.begin() + position);
    if (FSortColumn >= 0)
        FKeys.erase(FKeys.begin() + position);
    --FCount;
    // Lowering every later position by one keeps relative order, so FOrder and FRows stay in
    // Before order.
    for (int &item : FOrder) {
        if (item > position)
            --item;
    }
    for (int &item : FRows) {
        if (item > position)
            --item;
    }
    FPinned.remove(AKey);
    // Paired with the beginRemoveRows above, only when a row was removed.
    if (row >= 0)
        endRemoveRows();
    return true;
}

// ---------------------------------------------------------------- rows and records

int TKVBookModel::PositionAt(int ARow) const
{
    // Out-of-range rows give -1, so callers may pass -1 or stale rows.
    return ARow >= 0 && ARow < int(FRows.size()) ? FRows[size_t(ARow)] : -1;
}

TKVPKey TKVBookModel::KeyAt(int ARow) const
{
    const int position = PositionAt(ARow);
    // 0 stands for no row here, as the header says.
    return position >= 0 ? FData.Key(position) : 0;
}

int TKVBookModel::RowOfKey(TKVPKey AKey) const
{
    // An unknown key gives -1 from the list, and RowOfPosition turns that into -1.
    return RowOfPosition(FData.IndexOfKey(AKey));
}

int TKVBookModel::RowOfPosition(int APosition) const
{
    // A hidden record has no row, so the search is skipped.
    if (APosition < 0 || APosition >= FCount || !FShown[size_t(APosition)])
        return -1;
    return IndexIn(FRows, PlaceOf(FRows, APosition), APosition);
}

// ---------------------------------------------------------------- table

QModelIndex TKVBookModel::index(int ARow, int AColumn, const QModelIndex &AParent) const
{
    // hasIndex bounds row and column by rowCount/columnCount. A valid parent has no rows, so
    // children are never made.
    return hasIndex(ARow, AColumn, AParent) ? createIndex(ARow, AColumn) : QModelIndex();
}

QModelIndex TKVBookModel::parent(const QModelIndex &AChild) const
{
    // Every index is top-level in a flat table.
    Q_UNUSED(AChild)
    return QModelIndex();
}

QModelIndex TKVBookModel::sibling(int ARow, int AColumn, const QModelIndex &AIndex) const
{
    // The row and column alone locate a sibling in a flat table.
    Q_UNUSED(AIndex)
    return index(ARow, AColumn);
}

bool TKVBookModel::hasChildren(const QModelIndex &AParent) const
{
    // Only the invisible root has children, and only when there are both rows and columns.
    return !AParent.isValid() && rowCount() > 0 && columnCount() > 0;
}

Qt::ItemFlags TKVBookModel::flags(const QModelIndex &AIndex) const
{
    Qt::ItemFlags flags = TKVBookItemModel::flags(AIndex);
    // ItemNeverHasChildren lets views skip asking items for children.
    if (AIndex.isValid())
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

int TKVBookModel::PositionOf(const QModelIndex &AIndex) const
{
    // An index from another model, or an invalid one, gives -1.
    if (!AIndex.isValid() || AIndex.model() != this)
        return -1;
    return PositionAt(AIndex.row());
}

QModelIndex TKVBookModel::IndexOfKey(TKVPKey AKey) const
{
    const int row = RowOfKey(AKey);
    // Column 0 is returned so the index can be used for selecting and scrolling to the record.
    return row >= 0 ? index(row, 0) : QModelIndex();
}

QString TKVBookModel::CopyText(const QModelIndex &AIndex) const
{
    const int position = PositionOf(AIndex);
    // A record that is not shown gives an empty text.
    return position >= 0 ? FData.CopyNameText(position) : QString();
}

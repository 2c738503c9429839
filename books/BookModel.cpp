#include "books/BookModel.h"

TKVBookModel::TKVBookModel(TKVBookData &AData, QObject *AParent)
    : QAbstractTableModel(AParent), FData(AData), FColumns(AData.Columns()), FRowCount(AData.Count())
{
}

int TKVBookModel::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : FRowCount;
}

void TKVBookModel::EndReload()
{
    FRowCount = FData.Count();
    endResetModel();
}

int TKVBookModel::columnCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : int(FColumns.size());
}

QVariant TKVBookModel::data(const QModelIndex &AIndex, int ARole) const
{
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return FData.Cell(AIndex.row(), AIndex.column());
    case Qt::TextAlignmentRole:
        // Numbers line up on the right, as in a column of figures.
        if (FColumns.at(AIndex.column()).SortKind == skInteger || FColumns.at(AIndex.column()).SortKind == skReal)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant();
    case Qt::UserRole:
        return QVariant::fromValue<qulonglong>(FData.Key(AIndex.row()));
    default:
        return QVariant();
    }
}

QVariant TKVBookModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0
        && ASection < FColumns.size())
        return FColumns.at(ASection).Caption;
    return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
}

void TKVBookModel::RowAppended()
{
    while (FRowCount < FData.Count()) {
        beginInsertRows(QModelIndex(), FRowCount, FRowCount);
        ++FRowCount;
        endInsertRows();
    }
}

void TKVBookModel::RowChanged(int ARow)
{
    if (ARow < 0 || ARow >= FData.Count())
        return;
    emit dataChanged(index(ARow, 0), index(ARow, columnCount() - 1));
}

bool TKVBookModel::RemoveByKey(TKVPKey AKey)
{
    const int row = FData.IndexOfKey(AKey);
    if (row < 0)
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    FData.RemoveByKey(AKey);
    FRowCount = FData.Count();
    endRemoveRows();
    return true;
}

// ---------------------------------------------------------------- proxy

TKVBookProxy::TKVBookProxy(TKVBookModel &AModel, QObject *AParent)
    : QSortFilterProxyModel(AParent), FModel(AModel)
{
    for (const TKVBookColumn &column : AModel.Data().Columns())
        FKinds.append(column.SortKind);
    setSourceModel(&AModel);
    setDynamicSortFilter(true);
}

void TKVBookProxy::SetFilter(const QString &AFilterUpper, TFilterType AFilterType)
{
    FFilter = AFilterUpper;
    FFilterType = AFilterType;
    FPinned.clear();
    invalidateFilter();
}

void TKVBookProxy::Pin(TKVPKey AKey)
{
    if (!FPinned.contains(AKey)) {
        FPinned.insert(AKey);
        invalidateFilter();
    }
}

void TKVBookProxy::SortByColumn(int AColumn, Qt::SortOrder AOrder)
{
    sort(AColumn, AOrder);
}

TKVPKey TKVBookProxy::KeyAt(int AProxyRow) const
{
    const QModelIndex source = mapToSource(index(AProxyRow, 0));
    return source.isValid() ? FModel.Data().Key(source.row()) : 0;
}

int TKVBookProxy::RowOfKey(TKVPKey AKey) const
{
    const int sourceRow = FModel.Data().IndexOfKey(AKey);
    if (sourceRow < 0)
        return -1;
    const QModelIndex proxy = mapFromSource(FModel.index(sourceRow, 0));
    return proxy.isValid() ? proxy.row() : -1;
}

bool TKVBookProxy::filterAcceptsRow(int ASourceRow, const QModelIndex &ASourceParent) const
{
    if (ASourceParent.isValid())
        return false;
    const TKVBookData &data = FModel.Data();
    if (data.PassesFilter(ASourceRow, FFilter, FFilterType))
        return true;
    return !FPinned.isEmpty() && FPinned.contains(data.Key(ASourceRow));
}

bool TKVBookProxy::lessThan(const QModelIndex &ALeft, const QModelIndex &ARight) const
{
    const TKVBookData &data = FModel.Data();
    const int column = ALeft.column();
    const TKVSortKind kind = FKinds.value(column, skText);
    const int result = KVCompareCells(kind, data.Cell(ALeft.row(), column), data.Cell(ARight.row(), column));
    // Equal cells keep their order: the sort is stable.
    return result < 0;
}

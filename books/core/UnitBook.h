#pragma once

#include "books/core/BookData.h"
#include "model/CatalogueLists.h"

// The units book (T_UNIT): units of measure, shown with their prefix as the
// row caption. A row passes the filter by its prefix or by its name.
class TKVUnitBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("Unit"); }

    QString BookKind() const override { return Kind(); }
    QString WindowCaption() const override { return QStringLiteral("Единицы измерения"); }
    QString SelectCaption() const override { return QStringLiteral("Выбор единицы измерения"); }
    QString HelpTopic() const override { return QStringLiteral("RBUnit"); }
    QList<TKVBookColumn> Columns() const override;
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(300, 180); }
    int SelectCreateWidth() const override { return 300; }

    int Count() const override { return FUnitList.Count(); }
    TKVPKey Key(int ARow) const override { return FUnitList.Items(ARow)->PKey(); }
    quint32 RowDBId(int ARow) const override { return FUnitList.Items(ARow)->DBId(); }
    quint32 RowId(int ARow) const override { return FUnitList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FUnitList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    // "V [Volt]", or the prefix alone when the unit has no name.
    QString CopyNameText(int ARow) const override;
    QString FilterText(int ARow) const override;

    bool RemoveByKey(TKVPKey AKey) override { return FUnitList.DeleteByPKey(AKey); }
    void Clear() override { FUnitList.Clear(); }
    // Base parameters, parameters and stock items (as quantity or nominal
    // unit) keep a unit.
    QStringList DeleteReferenceTests() const override;
    QString DeleteSql() const override;

    const TKVUnitList &UnitList() const { return FUnitList; }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;

private:
    TKVUnitList FUnitList;
    // The columns of the statement rows are stored from.
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField Prefix, NameDef, Name, Description, Created, Updated, Replicated;
    } FColumns;
};

// The statements of the unit card; each runs as one unit of work, a database
// error is shown and answered with false (brFailed).
//
// Reads the unit (ADBId, AId) into ARecord's fields (its key stays);
// brNotFound when there is no such row.
TKVBookResult KVLoadUnit(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVUnit &ARecord);
// Writes the record's fields to its row; the prefix is always written, an
// empty default name, name or description is stored as NULL.
bool KVUpdateUnit(TdmMain &ADm, const TKVUnit &ARecord);
// Inserts the record through INSERT_UNIT and gives it the returned key.
bool KVInsertUnit(TdmMain &ADm, TKVUnit &ARecord);

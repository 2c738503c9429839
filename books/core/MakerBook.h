#pragma once

#include "books/core/BookData.h"
#include "model/CatalogueLists.h"

// The makers book (T_MAKER): all makers of the database, shown by name and
// web address.
class TKVMakerBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("Maker"); }

    QString BookKind() const override { return Kind(); }
    QString WindowCaption() const override { return QStringLiteral("Производители"); }
    QString SelectCaption() const override { return QStringLiteral("Выбор производителя"); }
    QString HelpTopic() const override { return QStringLiteral("RBMaker"); }
    QList<TKVBookColumn> Columns() const override;
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;

    int Count() const override { return FMakerList.Count(); }
    TKVPKey Key(int ARow) const override { return FMakerList.Items(ARow)->PKey(); }
    quint32 RowDBId(int ARow) const override { return FMakerList.Items(ARow)->DBId(); }
    quint32 RowId(int ARow) const override { return FMakerList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FMakerList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;

    bool RemoveByKey(TKVPKey AKey) override { return FMakerList.DeleteByPKey(AKey); }
    void Clear() override { FMakerList.Clear(); }
    QStringList DeleteReferenceTests() const override;
    QString DeleteSql() const override;

    const TKVMakerList &MakerList() const { return FMakerList; }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;

private:
    TKVMakerList FMakerList;
    // The columns of the statement rows are stored from.
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField Name, Description, Url, Created, Updated, Replicated;
    } FColumns;
};

// The statements of the maker card. Each runs as one unit of work; a
// database error is shown and answered with false.
//
// Reads the maker (ADBId, AId) into ARecord's fields (its key stays);
// brNotFound when there is no such row.
TKVBookResult KVLoadMaker(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVMaker &ARecord);
// Writes the record's fields to its row; empty address and description are
// stored as NULL.
bool KVUpdateMaker(TdmMain &ADm, const TKVMaker &ARecord);
// Inserts the record through INSERT_MAKER and gives it the returned key.
bool KVInsertMaker(TdmMain &ADm, TKVMaker &ARecord);

#pragma once

#include "books/core/BookData.h"
#include "model/SupplierRecords.h"

// The suppliers book (T_SUPPLIER): every supplier of the database, shown by
// name, address, telephone and site. Suppliers are local records, keyed by
// ID alone (DBID 0 wherever a key pair is asked for). A supplier is not
// deleted while a price refers to it. The list does not read the suppliers'
// texts; the card does.
class TKVSupplierBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("Supplier"); }

    QString BookKind() const override { return Kind(); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString WindowCaption() const override { return QStringLiteral("Поставщики"); }
    QString SelectCaption() const override { return QStringLiteral("Выбор поставщика"); }
    QString HelpTopic() const override { return QStringLiteral("RBSupplier"); }
    QList<TKVBookColumn> Columns() const override;
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(500, 180); }
    QSize WindowMinimumSize() const override { return QSize(300, 180); }
    QSize SelectMinimumApplied() const override { return QSize(300, 180); }
    int SelectCreateWidth() const override { return 500; }

    int Count() const override { return FSupplierList.Count(); }
    TKVPKey Key(int ARow) const override { return FSupplierList.Items(ARow)->PKey(); }
    quint32 RowId(int ARow) const override { return FSupplierList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FSupplierList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;

    bool RemoveByKey(TKVPKey AKey) override { return FSupplierList.DeleteByPKey(AKey); }
    void Clear() override { FSupplierList.Clear(); }
    QStringList DeleteReferenceTests() const override;
    QString DeleteSql() const override;

    const TKVSupplierList &SupplierList() const { return FSupplierList; }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;

private:
    TKVSupplierList FSupplierList;
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField Name, Address, Phone, Url, Created, Updated;
    } FColumns;
};

// The statements of the supplier card. Each runs as one unit of work; a
// database error is shown and answered with false (brFailed).
//
// Reads the supplier AId with its text into ARecord's fields (its key
// stays); brNotFound when there is no such row.
TKVBookResult KVLoadSupplier(TdmMain &ADm, quint32 AId, TKVSupplier &ARecord);
// Writes the record's fields to its row: empty address, telephone, site and
// text are stored as NULL; V_FLAG 0. A supplier deleted meanwhile is not
// saved: "Object ID:%d not found in DataBase" is shown and the answer is
// false.
bool KVUpdateSupplier(TdmMain &ADm, const TKVSupplier &ARecord);
// Inserts the record through INSERT_SUPPLIER and gives it the returned ID.
bool KVInsertSupplier(TdmMain &ADm, TKVSupplier &ARecord);

// The longest description the card takes, in characters as typed.
constexpr int KVSupplierTextLength = 2047;

namespace KVSupplierText {
inline QString NewSupplierName() { return QStringLiteral("Новый поставщик"); }
} // namespace KVSupplierText

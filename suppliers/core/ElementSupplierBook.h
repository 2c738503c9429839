#pragma once

#include "books/core/BookData.h"
#include "model/ElementSupplierRecords.h"

#include <memory>

// The element prices (T_ELEMENT_SUPPLIER) of one prices window, in one of
// three views: the prices of an element type, of a supplier, or of the
// element types of a class (through the element type's class). The view's
// owner is bound in every statement, so a window never takes in a price of
// another view; a price that left the view reads as brNotFound.
//
// Columns: "Тип элемента" (with the class icon), "Поставщик", "Цена (%s)"
// with the database's currency, "Примечание". A price shows as "%8.2f"
// trimmed, with the decimal comma, and sorts as a number; no price shows an
// empty cell (sorting as 0), which a price of 0 does not.
class TKVElementSupplierBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("ElementSupplier"); }

    enum TColumn : int { colElementType = 0, colSupplier, colPrice, colText, colCountOfColumns };

    // ACurrencyName fills the price column's caption.
    static std::unique_ptr<TKVElementSupplierBookData> CreateOnElementType(quint32 AElementTypeDBId,
                                                                           quint32 AElementTypeId,
                                                                           const QString &ACurrencyName);
    static std::unique_ptr<TKVElementSupplierBookData> CreateOnSupplier(quint32 ASupplierId,
                                                                        const QString &ACurrencyName);
    static std::unique_ptr<TKVElementSupplierBookData> CreateOnClass(quint32 AETClassDBId, quint32 AETClassId,
                                                                     const QString &ACurrencyName);

    // ---- the family's facts
    QString BookKind() const override { return Kind(); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    // "%s - Поставщики и цены" with the owner's name as the last load read it.
    QString WindowCaption() const override;
    QString SelectCaption() const override { return WindowCaption(); }
    // The list export names its data set after the window.
    QString ExportTitle() const override { return WindowCaption(); }
    QString HelpTopic() const override { return QStringLiteral("RBElementSupplier"); }
    QList<TKVBookColumn> Columns() const override;
    // Object type 29 keyed by the element type (0, 0 in the supplier and
    // class views, which share one arrangement).
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(400, 180); }

    // ---- rows
    int Count() const override { return FList->Count(); }
    TKVPKey Key(int ARow) const override { return FList->Items(ARow)->PKey(); }
    quint32 RowId(int ARow) const override { return FList->Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FList->FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    int RowImageList() const override;
    int RowImageIndex(int ARow) const override { return FList->Items(ARow)->ElementTypeIconId(); }

    // ---- reading and changing
    // The owner's name (a missing owner is reported after the rows are in
    // and loading goes on), the count and the rows, in one unit of work.
    bool LoadData(TdmMain &ADm, IKVProgress &AProgress) override;
    bool RemoveByKey(TKVPKey AKey) override { return FList->DeleteByPKey(AKey); }
    void Clear() override { FList->Clear(); }
    // Prices are referred to by nothing.
    QStringList DeleteReferenceTests() const override { return {}; }
    QString DeleteSql() const override;

    // ---- the view
    const TKVElementSupplierList &ElementSupplierList() const { return *FList; }
    const TKVElementSupplier &Item(int ARow) const { return *FList->Items(ARow); }
    TKVElementSupplierListSelectDataMode ListSelectDataMode() const { return FList->ListSelectDataMode(); }
    quint32 ElementTypeDBId() const { return FList->ElementTypeDBId(); }
    quint32 ElementTypeId() const { return FList->ElementTypeId(); }
    const QString &ElementTypeName() const { return FList->ElementTypeName(); }
    quint32 SupplierId() const { return FList->SupplierId(); }
    const QString &SupplierName() const { return FList->SupplierName(); }
    quint32 ESClassDBId() const { return FList->ESClassDBId(); }
    quint32 ESClassId() const { return FList->ESClassId(); }
    const QString &ESClassName() const { return FList->ESClassName(); }
    const QString &CurrencyName() const { return FCurrencyName; }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;
    void BindSelection(TKVQuery &AQuery) const override;

private:
    TKVElementSupplierBookData(std::unique_ptr<TKVElementSupplierList> AList, const QString &ACurrencyName);

    // The view's condition, bracketed.
    QString ViewCondition() const;
    // Reads the owner's name; false when the owner is missing.
    bool ReadHeader(TKVWork &AWork);
    QString MissingHeaderText() const;

    std::unique_ptr<TKVElementSupplierList> FList;
    QString FCurrencyName;

    struct TColumns
    {
        TKVKeyFields Key;
        TKVField ElementTypeDBId, ElementTypeId, SupplierId, Price, Text, SupplierName, ElementTypeName, IconId;
        TKVField Created, Updated;
    } FColumns;
};

// A price as the lists show it: "%8.2f" trimmed, with the decimal comma.
QString KVElementSupplierPriceText(double APrice);

// ---- the statements of the price card. Each runs as one unit of work; a
// database error is shown and answered with brFailed or false.

// Reads the price AId with its supplier's, element type's and class's
// names into ARecord's fields (its key stays); brNotFound when it is gone.
TKVBookResult KVLoadElementSupplier(TdmMain &ADm, quint32 AId, TKVElementSupplier &ARecord);
// The presets of a new price: the element type with its class, the class
// alone, the supplier. Each answers brNotFound when the record is gone.
TKVBookResult KVReadElementSupplierTypePreset(TdmMain &ADm, quint32 AElementTypeDBId, quint32 AElementTypeId,
                                              TKVElementSupplier &ARecord);
TKVBookResult KVReadElementSupplierClassPreset(TdmMain &ADm, quint32 AClassDBId, quint32 AClassId,
                                               TKVElementSupplier &ARecord);
TKVBookResult KVReadElementSupplierSupplierPreset(TdmMain &ADm, quint32 ASupplierId, TKVElementSupplier &ARecord);
// Writes supplier, price (NULL when none), note (NULL when empty), V_FLAG 0
// and the update time; the element type of a stored price never changes. A
// price deleted meanwhile is not written anew: "Object ID:%d not found in
// DataBase" is shown and the answer is false.
bool KVUpdateElementSupplier(TdmMain &ADm, const TKVElementSupplier &ARecord);
// Inserts the record through INSERT_ELEMENT_SUPPLIER and gives it the key.
bool KVInsertElementSupplier(TdmMain &ADm, TKVElementSupplier &ARecord);

namespace KVElementSupplierText {
inline QString NewElementSupplierName() { return QStringLiteral("Новая цена поставщика"); }
inline QString UnknownViewMode() { return QStringLiteral("Unknown element type select view mode"); }
} // namespace KVElementSupplierText

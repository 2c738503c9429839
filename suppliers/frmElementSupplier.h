#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"
#include "suppliers/core/ElementSupplierBook.h"

// The prices window: the element prices of one view (an element type, a
// supplier, or the element types of a class). Besides the family's actions
// the frame opens the card of the selected price's supplier ("Поставщик").
// "Добавить" opens a new price preset with the view's owner. Several
// windows may be open, one per view and owner.
class T_frmElementSupplier : public T_frmBook
{
    Q_OBJECT
public:
    T_frmElementSupplier(TKVBookHost &AHost, std::unique_ptr<TKVElementSupplierBookData> AData,
                         QWidget *AParent = nullptr);

    TKVElementSupplierBookData &ElementSupplierData() const;
    // The record of the selected row, or nullptr.
    const TKVElementSupplier *SelectedItem() const;

    // The card of the selected price's supplier (its open card to the front).
    void OpenSupplierCard();
    QAction *SupplierAction() const { return FActSupplier; }

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    void AddExtraActions() override;

private:
    QAction *FActSupplier = nullptr;
};

// The MDI window of a prices view.
class TfrmElementSupplier : public TfrmBook
{
    Q_OBJECT
public:
    TfrmElementSupplier(TKVBookHost &AHost, std::unique_ptr<TKVElementSupplierBookData> AData,
                        QWidget *AParent = nullptr);

    T_frmElementSupplier *ElementSupplierFrame() const;

    TKVElementSupplierListSelectDataMode GetListSelectDataMode() const { return Data().ListSelectDataMode(); }
    quint32 GetElementTypeDBId() const { return Data().ElementTypeDBId(); }
    quint32 GetElementTypeId() const { return Data().ElementTypeId(); }
    QString GetElementTypeName() const { return Data().ElementTypeName(); }
    quint32 GetSupplierId() const { return Data().SupplierId(); }
    QString GetSupplierName() const { return Data().SupplierName(); }
    quint32 GetESClassDBId() const { return Data().ESClassDBId(); }
    quint32 GetESClassId() const { return Data().ESClassId(); }
    QString GetESClassName() const { return Data().ESClassName(); }

private:
    TKVElementSupplierBookData &Data() const { return ElementSupplierFrame()->ElementSupplierData(); }
};

// The registry kind of the prices windows.
inline QString KVElementSupplierWindowKind() { return QStringLiteral("TfrmElementSupplier"); }

// Opens the prices of a view with its owner (the keys of the other views
// are ignored), or brings the open window of the same view and owner to
// the front; its caption is "%s - Поставщики и цены" with the owner's name.
// A mode outside the three shows "Unknown element type select view mode"
// and opens nothing. nullptr without a connection.
QWidget *KVOpenElementSupplier(TKVBookHost &AHost, int AListSelectDataMode, quint32 AElementTypeDBId,
                               quint32 AElementTypeId, quint32 ASupplierId, quint32 AETClassDBId,
                               quint32 AETClassId);
QWidget *KVOpenElementSupplierOnElementType(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId);
QWidget *KVOpenElementSupplierOnSupplier(TKVBookHost &AHost, quint32 ASupplierId);
QWidget *KVOpenElementSupplierOnClass(TKVBookHost &AHost, quint32 AETClassDBId, quint32 AETClassId);

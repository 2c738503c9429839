#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"

class TfrmBookEdit;
class TKVSupplierBookData;

// The suppliers book: the list frame, the book window and the select
// dialog. Besides the family's actions the frame opens the prices of the
// selected supplier ("Прайс"), enabled once the prices window exists
// (KVSupplierServices); from then on Enter or a double click offers the
// supplier's card and its prices, before that it opens the card.
class T_frmSupplier : public T_frmBook
{
    Q_OBJECT
public:
    explicit T_frmSupplier(TKVBookHost &AHost, QWidget *AParent = nullptr);

    TKVSupplierBookData &SupplierData() const;
    // The selected supplier as the local books hand it over.
    TKVSelectedLocalItemDBData SelectedLocalItemDBData() const;

    void OpenReferenceBook_ElementSupplier();
    QAction *PriceAction() const { return FActPrice; }

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    TKVOpenDataModeTypes OpenDataModes() const override;
    void CarryOutOpenDataMode(TKVOpenDataModeType AMode) override;
    void AddExtraActions() override;

private:
    QAction *FActPrice = nullptr;
};

class TfrmSupplier : public TfrmBook
{
    Q_OBJECT
public:
    explicit TfrmSupplier(TKVBookHost &AHost, QWidget *AParent = nullptr);
    T_frmSupplier *SupplierFrame() const;
};

// "Выбор поставщика": the list without tool bar and pop-up menu; "Выбрать"
// (or a double click on a row) accepts the selected supplier, "Отмена"
// cancels.
class TfrmSelectSupplier : public TfrmSelectBook
{
    Q_OBJECT
public:
    // Preselects ASelectId when it is not 0.
    TfrmSelectSupplier(TKVBookHost &AHost, quint32 ASelectId, QWidget *AParent = nullptr);

    T_frmSupplier *SupplierFrame() const;
    // The answer after the dialog closed; Select is false when it was
    // cancelled or no supplier was selected.
    TKVSelectedLocalItemDBData LocalResult() const;
};

// The registry kinds of the suppliers windows.
inline QString KVSupplierWindowKind() { return QStringLiteral("TfrmSupplier"); }
inline QString KVSupplierCardKind() { return QStringLiteral("TfrmSupplierEdit"); }

// Opens the suppliers book, or brings the open one to the front.
QWidget *KVOpenReferenceBook_Suppliers(TKVBookHost &AHost);
// Opens the card of a supplier (or brings its open card to the front), a
// new supplier's card (AId 0), or a card copied from the supplier
// (ACreateCopyFlag).
TfrmBookEdit *KVOpenSupplierCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag);
// Runs the select dialog with ASelectId preselected (0: none); Select is
// false when it was cancelled.
TKVSelectedLocalItemDBData KVSelectSupplier(TKVBookHost &AHost, quint32 ASelectId, QWidget *AParent = nullptr);

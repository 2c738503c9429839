#pragma once

#include "books/frmBookEdit.h"
#include "model/ElementSupplierRecords.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TKVSiValueEdit;

// The card of an element price: class, element type and supplier (picked
// in their select dialogs; Enter on a field picks, Del clears), "Указать
// цену" with the price in the database's currency, and the note.
//
// The element type of a stored price never changes (the update writes
// supplier, price and note only): for a stored price the class and element
// type are shown but cannot be picked or cleared. A new price and a copy
// pick them freely; picking a class always clears the element type, and
// the element type is picked among the types of the class. A price saved
// without "Указать цену" is stored as NULL, distinct from a price of 0.
//
// The card depends on its supplier (and element type): deleting either
// closes it without asking.
class TfrmElementSupplierEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    // The presets of a new price (0: none): its element type (with its
    // class), else its class; and its supplier.
    TfrmElementSupplierEdit(TKVBookHost &AHost, quint32 AElementTypeDBId = 0, quint32 AElementTypeId = 0,
                            quint32 ASupplierId = 0, quint32 AESClassDBId = 0, quint32 AESClassId = 0,
                            QWidget *AParent = nullptr);
    ~TfrmElementSupplierEdit() override;

    quint32 DBId() const override { return 0; }
    quint32 Id() const override { return FElementSupplier->Id(); }
    quint32 GetId() const { return Id(); }
    quint32 GetElementTypeDBId() const { return FElementSupplier->ElementTypeDBId(); }
    quint32 GetElementTypeId() const { return FElementSupplier->ElementTypeId(); }
    quint32 GetSupplierId() const { return FElementSupplier->SupplierId(); }
    quint32 GetESClassDBId() const { return FElementSupplier->ESClassDBId(); }
    quint32 GetESClassId() const { return FElementSupplier->ESClassId(); }
    const TKVElementSupplier &ElementSupplier() const { return *FElementSupplier; }

    // The choices as the pick dialogs make them (AId 0: none); they mark
    // the card as changed. Class and element type are refused for a stored
    // price.
    void SetClass(quint32 ADBId, quint32 AId, const QString &AName);
    void SetElementType(quint32 ADBId, quint32 AId, const QString &AName);
    void SetSupplier(quint32 AId, const QString &AName);

    void ChooseClass();
    void ChooseElementType();
    void ChooseSupplier();

    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;

    // ---- inputs, for the tests
    QLineEdit *ClassEdit() const { return FClassEdit; }
    QToolButton *ClassButton() const { return FClassButton; }
    QLineEdit *TypeEdit() const { return FTypeEdit; }
    QToolButton *TypeButton() const { return FTypeButton; }
    QLineEdit *SupplierEdit() const { return FSupplierEdit; }
    QToolButton *SupplierButton() const { return FSupplierButton; }
    QCheckBox *PriceCheck() const { return FPriceCheck; }
    TKVSiValueEdit *PriceEdit() const { return FPriceEdit; }
    QLabel *CurrencyLabel() const { return FCurrencyLabel; }
    QLineEdit *TextEdit() const { return FTextEdit; }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardElementSupplier"); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString NewCardName() const override;
    QString RecordTable() const override { return QStringLiteral("T_ELEMENT_SUPPLIER"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override { return FElementSupplier->ElementTypeName(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FElementSupplier->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    void RecordSaved() override;

private:
    // Whether class and element type may be picked: a new price or a copy,
    // in a card that takes changes.
    bool TypePickable() const;
    void UpdatePickers();

    std::unique_ptr<TKVElementSupplier> FElementSupplier;
    quint32 FPresetElementTypeDBId;
    quint32 FPresetElementTypeId;
    quint32 FPresetSupplierId;
    quint32 FPresetClassDBId;
    quint32 FPresetClassId;
    bool FReadOnlyInputs = false;

    QLineEdit *FClassEdit;
    QToolButton *FClassButton;
    QLineEdit *FTypeEdit;
    QToolButton *FTypeButton;
    QLineEdit *FSupplierEdit;
    QToolButton *FSupplierButton;
    QCheckBox *FPriceCheck;
    TKVSiValueEdit *FPriceEdit;
    // The price CheckInputs read, for TakeInputs.
    double FCheckedPrice = 0;
    QLabel *FCurrencyLabel;
    QLineEdit *FTextEdit;
};

// The registry kind of the price cards.
inline QString KVElementSupplierCardKind() { return QStringLiteral("TfrmElementSupplierEdit"); }

// Opens the card of the price AId (its open card to the front), a copy of
// it (ACreateCopyFlag), or a new price (AId 0) preset with the element type,
// the supplier or the class given (0: none). nullptr without a connection
// or when the price could not be read.
TfrmBookEdit *KVOpenElementSupplierCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag,
                                        quint32 AElementTypeDBId = 0, quint32 AElementTypeId = 0,
                                        quint32 ASupplierId = 0, quint32 AESClassDBId = 0, quint32 AESClassId = 0);

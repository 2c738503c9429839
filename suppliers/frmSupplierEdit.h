/*
 * Declares the supplier card on top of TfrmBookEdit. The card owns one TKVSupplier through
 * FSupplier, and its input widgets are created as its Qt children. The inline overrides state what
 * sets supplier cards apart (local keys with DB id 0, the table, the help topic), while the record
 * work is done in the .cpp. Public getters expose the record and each input widget.
 */
#pragma once

#include "books/frmBookEdit.h"
#include "model/SupplierRecords.h"

#include <memory>

class QLineEdit;
class QPushButton;
class TKVLimitedTextEdit;

// The card of a supplier: name (at most 128 characters, must not be empty),
// address, telephone and site (255 each; "Открыть сайт" hands the site to
// the system shell) and description (2047).
class TfrmSupplierEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    explicit TfrmSupplierEdit(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmSupplierEdit() override;

    // Always 0, matching KeyKind bkkLocal: suppliers are keyed by id alone.
    quint32 DBId() const override { return 0; }
    // FSupplier is never null here: the constructor and NewRecord both set it.
    quint32 Id() const override { return FSupplier->Id(); }
    const TKVSupplier &Supplier() const { return *FSupplier; }

    QLineEdit *NameEdit() const { return FNameEdit; }
    QLineEdit *AddressEdit() const { return FAddressEdit; }
    QLineEdit *PhoneEdit() const { return FPhoneEdit; }
    QLineEdit *UrlEdit() const { return FUrlEdit; }
    QPushButton *OpenUrlButton() const { return FOpenUrlButton; }
    TKVLimitedTextEdit *TextEdit() const { return FTextEdit; }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardSupplier"); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString NewCardName() const override;
    QString RecordTable() const override { return QStringLiteral("T_SUPPLIER"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    // Reads the record's stored name, not the text being edited in the name field.
    QString RecordCardName() const override { return FSupplier->Name(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FSupplier->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;

private:
    void UpdateOpenUrlButton();

    // Owned record: NewRecord replaces it whole, while LoadRecord and TakeInputs fill it in place.
    std::unique_ptr<TKVSupplier> FSupplier;
    // The widget pointers are raw because the widgets are created with this card as their parent.
    QLineEdit *FNameEdit;
    QLineEdit *FAddressEdit;
    QLineEdit *FPhoneEdit;
    QLineEdit *FUrlEdit;
    QPushButton *FOpenUrlButton;
    TKVLimitedTextEdit *FTextEdit;
};

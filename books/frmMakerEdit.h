/*
 * Declares the maker card: the record it edits, read access to its inputs for outside code, and
 * the overrides through which the card base loads, shows, checks, takes and stores a maker. FMaker
 * is replaced wholesale by NewRecord, while the widgets live for the card's whole life.
 */
#pragma once

#include "books/frmBookEdit.h"
#include "model/CatalogueRecords.h"

#include <memory>

class QLineEdit;
class QPushButton;
class TKVLimitedTextEdit;

// The card of a maker: name (at most 128 characters), web address (255)
// with "Открыть сайт", description (2047).
class TfrmMakerEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    // Builds the form; the record is an empty (0, 0) maker until NewRecord or LoadRecord runs.
    explicit TfrmMakerEdit(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmMakerEdit() override;

    // Both identifiers come from FMaker, so they change as soon as NewRecord or LoadRecord runs.
    quint32 DBId() const override { return FMaker->DBId(); }
    quint32 Id() const override { return FMaker->Id(); }
    // The reference is valid only until the next NewRecord, which destroys the current record.
    const TKVMaker &Maker() const { return *FMaker; }

    // These widgets belong to the card; callers must not delete them.
    QLineEdit *NameEdit() const { return FNameEdit; }
    QLineEdit *UrlEdit() const { return FUrlEdit; }
    TKVLimitedTextEdit *DescriptionEdit() const { return FDescriptionEdit; }
    QPushButton *OpenUrlButton() const { return FOpenUrlButton; }

    // Used as NewCardName for a new maker's card.
    static QString NewMakerName() { return QStringLiteral("Новый производитель"); }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardMaker"); }
    QString NewCardName() const override { return NewMakerName(); }
    // The table that holds maker records.
    QString RecordTable() const override { return QStringLiteral("T_MAKER"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    // The maker's name is used as the card name.
    QString RecordCardName() const override { return FMaker->Name(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FMaker->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;

private:
    // Enables the open button only when the address is not blank.
    void UpdateOpenUrlButton();

    // Never null; the constructor and NewRecord always set a record.
    std::unique_ptr<TKVMaker> FMaker;
    QLineEdit *FNameEdit;
    QLineEdit *FUrlEdit;
    // Stays disabled while the address field is blank.
    QPushButton *FOpenUrlButton;
    TKVLimitedTextEdit *FDescriptionEdit;
};

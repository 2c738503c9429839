/*
 * Declares the unit card: the record it edits, read access to its four inputs, and the overrides
 * the card base uses to load, show, check, take and store a unit. FUnit is replaced wholesale by
 * NewRecord, while the widgets live as long as the card.
 */
#pragma once

#include "books/frmBookEdit.h"
#include "model/CatalogueRecords.h"

#include <memory>

class QLineEdit;
class TKVLimitedTextEdit;

// The card of a unit: prefix (the value's suffix, at most 16 characters,
// must not be empty), default designation (16), name (128), description
// (255).
class TfrmUnitEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    // Builds the form over an empty (0, 0) unit until NewRecord or LoadRecord runs.
    explicit TfrmUnitEdit(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmUnitEdit() override;

    // Read from FUnit, so these follow the current record.
    quint32 DBId() const override { return FUnit->DBId(); }
    quint32 Id() const override { return FUnit->Id(); }
    // The reference is invalid after the next NewRecord, which destroys the current record.
    const TKVUnit &Unit() const { return *FUnit; }

    // These widgets are owned by the card.
    QLineEdit *PrefixEdit() const { return FPrefixEdit; }
    QLineEdit *NameDefEdit() const { return FNameDefEdit; }
    QLineEdit *NameEdit() const { return FNameEdit; }
    TKVLimitedTextEdit *DescriptionEdit() const { return FDescriptionEdit; }

    // Used as NewCardName; PresetNewName places it in the prefix field.
    static QString NewUnitName() { return QStringLiteral("unit"); }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardUnit"); }
    QString NewCardName() const override { return NewUnitName(); }
    // The table that holds unit records.
    QString RecordTable() const override { return QStringLiteral("T_UNIT"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    // The name, or the prefix when the unit has no name.
    QString RecordCardName() const override;
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FUnit->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;

private:
    // Never null; set by the constructor and replaced by NewRecord.
    std::unique_ptr<TKVUnit> FUnit;
    // The one input that CheckInputs requires to be non-blank.
    QLineEdit *FPrefixEdit;
    QLineEdit *FNameDefEdit;
    QLineEdit *FNameEdit;
    TKVLimitedTextEdit *FDescriptionEdit;
};

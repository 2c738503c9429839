#pragma once

#include "books/frmBookEdit.h"
#include "model/CatalogueRecords.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;

// The card of one pin: the name (an editable drop-down of the proposed pin
// names of pindesc.txt, at most 128 characters), the description (255) and
// the assignment (the pin type captions, in order). The button beside the
// name edits pindesc.txt; after a save the drop-down offers the new list.
// The pin's number and
// element type are fixed: a new pin is made for a numbered row of the pins
// window and keeps that number.
class TfrmPinEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    TfrmPinEdit(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId, const QString &AElementTypeName,
                quint16 APinNum, QWidget *AParent = nullptr);
    ~TfrmPinEdit() override;

    quint32 DBId() const override { return FPin->DBId(); }
    quint32 Id() const override { return FPin->Id(); }
    quint32 ElementTypeDBId() const { return FPin->ElementTypeDBId(); }
    quint32 ElementTypeId() const { return FPin->ElementTypeId(); }
    quint16 PinNum() const { return FPin->Num(); }
    const TKVPin &Pin() const { return *FPin; }

    QComboBox *NameBox() const { return FNameBox; }
    QLineEdit *DescriptionEdit() const { return FDescriptionEdit; }
    QComboBox *PinTypeBox() const { return FPinTypeBox; }
    QToolButton *NameListButton() const { return FNameListButton; }
    // The user list editor for the pin names; after OK the name drop-down
    // is filled again from the reread list, the name typed kept.
    void EditNameList();

    // Closes with the element type it belongs to.
    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;

    static QString NewPinName() { return QStringLiteral("Новый вывод"); }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardPin"); }
    QString NewCardName() const override;
    QString RecordTable() const override { return QStringLiteral("T_PIN"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    // "<element type> - Вывод <number>".
    QString RecordCardName() const override;
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FPin->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    // Pins are never copied.
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;

private:
    quint32 FElementTypeDBId;
    quint32 FElementTypeId;
    QString FElementTypeName;
    quint16 FPinNum;
    std::unique_ptr<TKVPin> FPin;

    QComboBox *FNameBox;
    QToolButton *FNameListButton;
    QLineEdit *FDescriptionEdit;
    QComboBox *FPinTypeBox;
};

inline QString KVPinWindowKind() { return QStringLiteral("TfrmPin"); }
inline QString KVPinCardKind() { return QStringLiteral("TfrmPinEdit"); }

// Opens the card of the stored pin (ADBId, AId), or of a new pin with the
// number APinNum of the element type (AId 0); an open card of the same pin
// comes to the front instead. A new pin needs a number from 1 on and an
// element type that exists ("Object DBID:%d, ID:%d not found in DataBase").
TfrmBookEdit *KVOpenPinCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, quint32 AElementTypeDBId,
                            quint32 AElementTypeId, quint16 APinNum);

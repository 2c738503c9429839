#pragma once

#include "books/frmBookEdit.h"
#include "model/StockRecords.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TKVSiValueEdit;
class T_frmElementAvail;

// The card of a stock item. An item names its kind of part in exactly one
// of two ways: bound to a catalogue element type (chosen by class, then by
// type in the class) or by a free type name; the inputs of the one way are
// disabled while the other holds a value.
//
// Picking an element type fills the nominal value and unit from the type's
// parameter marked as nominal. A new item takes the first unit of the unit
// table as quantity unit, and the element type and place it was opened
// with. On saving, an item whose quantity dropped to 0 or below may move
// to the storage place for emptied stock (KVMoveEmptiedItem). A save that
// finds the item deleted meanwhile fails with "Object ID:%d not found in
// DataBase" and the item leaves every open stock window.
//
// Keys: Enter on a pick field chooses, Del clears it (and what depends on
// it); Del in the cell field clears the cell; Ctrl+Enter closes the card.
class TfrmElementAvailEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    // AElementTypeId and AStorageId (0: none) preset a new item.
    TfrmElementAvailEdit(TKVBookHost &AHost, quint32 AElementTypeDBId = 0, quint32 AElementTypeId = 0,
                         quint32 AStorageId = 0, QWidget *AParent = nullptr);
    ~TfrmElementAvailEdit() override;

    quint32 DBId() const override { return 0; }
    quint32 Id() const override { return FElementAvail->Id(); }
    quint32 EAClassDBId() const { return FElementAvail->EAClassDBId(); }
    quint32 EAClassId() const { return FElementAvail->EAClassId(); }
    quint32 ElementTypeDBId() const { return FElementAvail->ElementTypeDBId(); }
    quint32 ElementTypeId() const { return FElementAvail->ElementTypeId(); }
    quint32 UnitNominalDBId() const { return FElementAvail->UnitNominalDBId(); }
    quint32 UnitNominalId() const { return FElementAvail->UnitNominalId(); }
    quint32 UnitCountDBId() const { return FElementAvail->UnitCountDBId(); }
    quint32 UnitCountId() const { return FElementAvail->UnitCountId(); }
    quint32 StorageId() const { return FElementAvail->StorageId(); }
    const TKVElementAvail &ElementAvail() const { return *FElementAvail; }
    const QString &StorageCellList() const { return FStorageCellList; }

    // The choices as the pick dialogs make them (AId 0: none); they mark
    // the card as changed.
    void SetClass(quint32 ADBId, quint32 AId, const QString &AName);
    void SetElementType(quint32 ADBId, quint32 AId, const QString &AName);
    void SetCountUnit(quint32 ADBId, quint32 AId, const QString &APrefix);
    void SetNominalUnit(quint32 ADBId, quint32 AId, const QString &APrefix);
    void SetStorage(quint32 AId, const QString &AName);

    void ChooseClass();
    void ChooseElementType();
    void ChooseCountUnit();
    void ChooseNominalUnit();
    void ChooseStorage();

    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;

    // This program changed the item's count elsewhere (a write-off, a quick
    // count) and stamped its revision with AMoment. A card without changes
    // shows the item anew; a card with changes keeps them, and its save asks
    // whether to overwrite that change in words that say where it came from.
    void CountChangedHere(const QDateTime &AMoment);

    // ---- inputs, for the tests
    QLineEdit *ClassEdit() const { return FClassEdit; }
    QLineEdit *TypeEdit() const { return FTypeEdit; }
    QLineEdit *NameEdit() const { return FNameEdit; }
    QLineEdit *MarkingEdit() const { return FMarkingEdit; }
    TKVSiValueEdit *CountEdit() const { return FCountEdit; }
    QLineEdit *CountUnitEdit() const { return FCountUnitEdit; }
    QCheckBox *NominalCheck() const { return FNominalCheck; }
    TKVSiValueEdit *NominalEdit() const { return FNominalEdit; }
    QLineEdit *NominalUnitEdit() const { return FNominalUnitEdit; }
    QLineEdit *StorageEdit() const { return FStorageEdit; }
    QComboBox *CellBox() const { return FCellBox; }
    QLineEdit *TextEdit() const { return FTextEdit; }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardElementAvail"); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString NewCardName() const override;
    QString RecordTable() const override { return QStringLiteral("T_ELEMENT_AVAIL"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override { return FElementAvail->ElementTypeName(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FElementAvail->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    void RecordSaved() override;
    QString OverwriteQuestion(const QDateTime &AStoredUpdated) const override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // Enables the class, type and name inputs by what the item holds.
    void UpdateBindingInputs();
    void ShowCells();
    // Fills the nominal value and unit from the element type's nominal
    // parameter, when it has one.
    void ApplyNominalDefault();
    // The emptied item rule before a save: the record may change its place.
    void MoveIfEmptied();

    std::unique_ptr<TKVElementAvail> FElementAvail;
    QString FStorageCellList;
    quint32 FPresetElementTypeDBId;
    quint32 FPresetElementTypeId;
    quint32 FPresetStorageId;
    bool FReadOnlyInputs = false;
    bool FShowing = false;
    // The values CheckInputs read, for TakeInputs.
    double FCheckedCount = 0;
    double FCheckedNominal = 0;
    // The revision this program gave the item while the card held changes
    // (invalid: none since the card read it).
    QDateTime FChangedHere;

    QLineEdit *FClassEdit;
    QToolButton *FClassButton;
    QLineEdit *FTypeEdit;
    QToolButton *FTypeButton;
    QLineEdit *FNameEdit;
    QLineEdit *FMarkingEdit;
    TKVSiValueEdit *FCountEdit;
    QLineEdit *FCountUnitEdit;
    QToolButton *FCountUnitButton;
    QCheckBox *FNominalCheck;
    TKVSiValueEdit *FNominalEdit;
    QLineEdit *FNominalUnitEdit;
    QToolButton *FNominalUnitButton;
    QLineEdit *FStorageEdit;
    QToolButton *FStorageButton;
    QComboBox *FCellBox;
    QLineEdit *FTextEdit;
};

// The registry kind of the stock item cards.
inline QString KVElementAvailCardKind() { return QStringLiteral("TfrmElementAvailEdit"); }

// Opens the card of the item AId (its open card to the front), a copy of
// it (ACreateCopyFlag), or a new item (AId 0) with the element type and the
// place preset (0: none). nullptr without a connection or when the item
// could not be read.
TfrmBookEdit *KVOpenElementAvailCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag,
                                     quint32 AElementTypeDBId = 0, quint32 AElementTypeId = 0,
                                     quint32 AStorageId = 0);

// Tells the open card of the stock item AId, if there is one, that this
// program changed the item's count with the revision AMoment
// (TfrmElementAvailEdit::CountChangedHere).
void KVElementAvailCountChangedHere(TKVBookHost &AHost, quint32 AId, const QDateTime &AMoment);

// The quick count change of the item AId shown by AFrame: asks for the new
// quantity in the number dialog, applies the emptied item rule, stores the
// quantity with the current moment as revision and updates every open stock
// window and the item's open card. An item deleted meanwhile is reported ("Object ID:%d not found in
// DataBase") and leaves every open stock window. Answers whether the
// quantity was stored.
bool KVQuickChangeCount(T_frmElementAvail &AFrame, quint32 AId);
// The part after the dialog's OK, with the new quantity.
bool KVApplyQuickCount(T_frmElementAvail &AFrame, quint32 AId, double ACount);

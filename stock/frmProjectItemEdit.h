#pragma once

#include "books/frmBookEdit.h"
#include "model/StockRecords.h"
#include "stock/StockInputs.h"

#include <memory>

class QLabel;
class QLineEdit;
class TKVSiValueEdit;

// The card of one line of a project's bill of material. A line names an
// element type (with its class) or a stock item (which brings its own
// element type when it is bound to one), with the quantity one device needs
// and a remark. The three choice fields cannot be typed into: the buttons
// and Enter choose, Del clears.
//
// Choosing a class clears the element type and the stock item; choosing an
// element type clears the stock item; choosing a stock item takes its
// element type and class (none for a free item). The stock choice offers
// the items of the line's element type when it has one.
//
// The card is read-only for a line of an archived project. Saving and
// copying read the project's status again first: a project archived
// meanwhile refuses with "Внесение изменений в архивный проект
// невозможно.". A quantity below 0 is taken as 0.
class TfrmProjectItemEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    TfrmProjectItemEdit(TKVBookHost &AHost, quint32 AProjectId, QWidget *AParent = nullptr);
    ~TfrmProjectItemEdit() override;

    quint32 DBId() const override { return 0; }
    quint32 Id() const override { return FProjectItem->Id(); }
    const TKVProjectItem &ProjectItem() const { return *FProjectItem; }
    quint32 ProjectId() const { return FProjectItem->ProjectId(); }
    quint32 PIClassDBId() const { return FProjectItem->PIClassDBId(); }
    quint32 PIClassId() const { return FProjectItem->PIClassId(); }
    quint32 ElementTypeDBId() const { return FProjectItem->ElementTypeDBId(); }
    quint32 ElementTypeId() const { return FProjectItem->ElementTypeId(); }
    quint32 ElementAvailId() const { return FProjectItem->ElementAvailId(); }

    // ---- choosing (the dialogs), and what a choice does
    void ChooseClass();
    void ChooseElementType();
    void ChooseElementAvail();
    void TakeClass(quint32 ADBId, quint32 AId, const QString &AName);
    void TakeElementType(quint32 ADBId, quint32 AId, const QString &AName);
    void TakeElementAvail(quint32 AId);
    // Del in the choice fields.
    void ClearClass();
    void ClearElementType();
    void ClearElementAvail();


    QLineEdit *ProjectEdit() const { return FProjectEdit; }
    const TKVPickField &ClassField() const { return FClassField; }
    const TKVPickField &ElementTypeField() const { return FElementTypeField; }
    const TKVPickField &ElementAvailField() const { return FElementAvailField; }
    TKVSiValueEdit *CountEdit() const { return FCountEdit; }
    QLabel *CountUnitLabel() const { return FCountUnitLabel; }
    QLabel *InfoLabel() const { return FInfoLabel; }
    QLineEdit *TextEdit() const { return FTextEdit; }

    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardProjectItem"); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString NewCardName() const override;
    QString RecordTable() const override { return QStringLiteral("T_PROJECT_ITEM"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override;
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FProjectItem->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    bool RecordFrozen() const override { return !FProjectItem->ProjectInProgress(); }

private:
    // Redraws the choice fields, the unit and the information line.
    void ShowChoice();
    void ClearElementAvailData();
    void Changed();
    // The quantity in the input, in the form the card lists numbers in.
    void ShowCount(double ACount);

    quint32 FProjectId;
    std::unique_ptr<TKVProjectItem> FProjectItem;
    bool FShowing = false;

    QLineEdit *FProjectEdit;
    TKVPickField FClassField;
    TKVPickField FElementTypeField;
    TKVSiValueEdit *FCountEdit;
    // The quantity CheckInputs read, for TakeInputs.
    double FCheckedCount = 0;
    QLabel *FCountUnitLabel;
    TKVPickField FElementAvailField;
    QLabel *FInfoLabel;
    QLineEdit *FTextEdit;
};

inline QString KVProjectItemCardKind() { return QStringLiteral("TfrmProjectItemEdit"); }

// The information line of a line's stock item: "Номинал <n> <unit>; " (when
// the item has a nominal) followed by "В наличии <count> <unit>"; empty
// without a stock item.
QString KVProjectItemInfoText(const TKVProjectItem &ALine);

// Opens the card of line AId of project AProjectId (a new line for AId 0; a
// new line filled from AId with ACopy), or brings the line's open card to
// the front. nullptr when the line could not be read.
TfrmBookEdit *KVOpenProjectItemCard(TKVBookHost &AHost, quint32 AId, bool ACopy, quint32 AProjectId);

#pragma once

#include "books/frmBookEdit.h"
#include "model/StockRecords.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;
class TKVLimitedTextEdit;

// The card of a storage place: name (at most 128 characters, must not be
// empty), description (255), the cell list (one cell per line, at most
// 2047 characters as typed; stored with CR LF after every line), the parent
// place ("Базовое место хранения", chosen in the select dialog, which
// leaves out this place and its descendants; Enter on the field chooses,
// Del clears it) and the place's icon (a drop-down of the 36 storage icons,
// "Иконка 0" to "Иконка 35"; Del clears it).
//
// A stored icon number outside 0 to 35 shows no icon and is saved back
// unchanged unless the user picks or clears one.
class TfrmStorageEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    explicit TfrmStorageEdit(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmStorageEdit() override;

    quint32 DBId() const override { return 0; }
    quint32 Id() const override { return FStorage->Id(); }
    const TKVStorage &Storage() const { return *FStorage; }

    // The parent and the icon as the inputs hold them now.
    quint32 ParentStorageId() const { return FParentId; }
    qint32 IconId() const { return FIconId; }

    void ChooseParent();
    void ClearParent();
    void ClearIcon();

    QLineEdit *NameEdit() const { return FNameEdit; }
    QLineEdit *DescriptionEdit() const { return FDescriptionEdit; }
    TKVLimitedTextEdit *CellListEdit() const { return FCellListEdit; }
    QLineEdit *ParentEdit() const { return FParentEdit; }
    QToolButton *ChooseParentButton() const { return FChooseParentButton; }
    QComboBox *IconBox() const { return FIconBox; }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardStorage"); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString NewCardName() const override;
    QString RecordTable() const override { return QStringLiteral("T_STORAGE"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override { return FStorage->Name(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FStorage->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void FillIcons();
    void ShowIcon();

    std::unique_ptr<TKVStorage> FStorage;
    quint32 FParentId = 0;
    QString FParentName;
    qint32 FIconId = -1;
    bool FShowing = false;

    QLineEdit *FNameEdit;
    QLineEdit *FDescriptionEdit;
    TKVLimitedTextEdit *FCellListEdit;
    QLineEdit *FParentEdit;
    QToolButton *FChooseParentButton;
    QComboBox *FIconBox;
};

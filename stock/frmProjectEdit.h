#pragma once

#include "books/frmBookEdit.h"
#include "model/StockRecords.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;
class TKVLimitedTextEdit;
class TKVNullableDateEdit;
struct TKVWriteOffPlan;

// The card of a project: name (at most 128 characters), description
// (2047), category (a text of at most 255 characters with the proposals of
// the user list projcatdesc.txt and a button that edits that list), planned
// and built device counts (0 to 65535; at least 1 planned), the period of
// work (both dates or neither), the status ("В работе", "Архив") and the
// project's icon (128 icons; Del clears it).
//
// Write-off: a grown built count of a stored project in progress with lines
// bound to stock items writes the parts of the new devices off the stock,
// as the option WriteOffAvailItemsInProject says: never, after the user
// confirmed it in the preview of the stock items to be reduced, or without
// asking. The preview (and the automatic backup that precedes a write-off)
// come before anything is stored; the project's row and every reduction are
// then committed in one transaction, so that the built count and the stock
// never disagree, whenever the program ends. Declining the preview stores
// the project alone; declining to go on without a backup, or a failed
// write-off, stores nothing and keeps the card's changes. The built count
// the next offer is measured from (FOldDeviceCompleteCount) moves on after
// every stored save.
class TfrmProjectEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    explicit TfrmProjectEdit(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmProjectEdit() override;

    quint32 DBId() const override { return 0; }
    quint32 Id() const override { return FProject->Id(); }
    const TKVProject &Project() const { return *FProject; }
    // The built count the next write-off is measured from.
    quint32 OldDeviceCompleteCount() const { return FOldDeviceCompleteCount; }

    // The icon as the input holds it now (-1: none).
    qint32 IconId() const { return FIconId; }
    void ClearIcon();
    // Edits the list of proposed categories; the drop-down takes the new
    // lines when the list was saved.
    void EditCategoryList();

    static QString NewProjectName() { return QStringLiteral("Новый проект"); }

    QLineEdit *NameEdit() const { return FNameEdit; }
    TKVLimitedTextEdit *DescriptionEdit() const { return FDescriptionEdit; }
    QComboBox *CategoryBox() const { return FCategoryBox; }
    QToolButton *CategoryListButton() const { return FCategoryListButton; }
    QSpinBox *ScheduledEdit() const { return FScheduledEdit; }
    QSpinBox *CompleteEdit() const { return FCompleteEdit; }
    TKVNullableDateEdit *BeginEdit() const { return FBeginEdit; }
    TKVNullableDateEdit *EndEdit() const { return FEndEdit; }
    QComboBox *StatusBox() const { return FStatusBox; }
    QComboBox *IconBox() const { return FIconBox; }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardProject"); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString NewCardName() const override { return NewProjectName(); }
    QString RecordTable() const override { return QStringLiteral("T_PROJECT"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override { return FProject->Name(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FProject->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    void RecordSaved() override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void FillCategories();
    void FillIcons();
    void ShowIcon();
    // What a save does about the stock.
    enum TWriteOffDecision { wdNone, wdWriteOff, wdCancelSave };
    // Decides, before the save stores anything, whether it writes stock off:
    // wdWriteOff with APlan filled, wdNone, or wdCancelSave (a database error
    // shown, or the user would not go on without a backup: said so).
    TWriteOffDecision PrepareWriteOff(TKVWriteOffPlan &APlan);
    bool ConfirmWriteOff(const TKVWriteOffPlan &APlan);
    // Tells the open stock windows and cards about the items written off.
    void ShowWrittenOff(const TKVWriteOffPlan &APlan, const QDateTime &AMoment);

    std::unique_ptr<TKVProject> FProject;
    quint32 FOldDeviceCompleteCount = 0;
    qint32 FIconId = -1;
    bool FShowing = false;

    QLineEdit *FNameEdit;
    TKVLimitedTextEdit *FDescriptionEdit;
    QComboBox *FCategoryBox;
    QToolButton *FCategoryListButton;
    QSpinBox *FScheduledEdit;
    QSpinBox *FCompleteEdit;
    TKVNullableDateEdit *FBeginEdit;
    TKVNullableDateEdit *FEndEdit;
    QComboBox *FStatusBox;
    QComboBox *FIconBox;
};

#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"

class TfrmBookEdit;
class TKVStorageBookData;

// The storage places book: the tree frame, the book window and the select
// dialog. Besides the family's actions the frame opens the stock of the
// selected place ("Наличие"), enabled once the stock list exists
// (KVStorageServices). Enter or a double click offers the place's card and
// its stock.
class T_frmStorage : public T_frmBook
{
    Q_OBJECT
public:
    explicit T_frmStorage(TKVBookHost &AHost, QWidget *AParent = nullptr);

    // The place left out of the tree with all its descendants (select
    // dialog); must be called before Init.
    void SetExcludeId(quint32 AId);
    quint32 ExcludeId() const;
    TKVStorageBookData &StorageData() const;

    // The selected place as the local books hand it over.
    TKVSelectedLocalItemDBData SelectedLocalItemDBData() const;
    // Selects the node of the place and scrolls it into view; nothing
    // happens when no node has that ID.
    using T_frmBook::SelectRecord;
    void SelectRecord(quint32 AItemId) { T_frmBook::SelectRecord(0, AItemId); }

    void OpenReferenceBook_ElementAvail();
    QAction *ElementAvailAction() const { return FActElementAvail; }
    QAction *LabelsAction() const { return FActLabels; }

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    TKVOpenDataModeTypes OpenDataModes() const override;
    void CarryOutOpenDataMode(TKVOpenDataModeType AMode) override;
    void AddExtraActions() override;
    bool FilterTextTaken(const QString &AText) override;

private:
    QAction *FActElementAvail = nullptr;
    QAction *FActLabels = nullptr;
};

class TfrmStorage : public TfrmBook
{
    Q_OBJECT
public:
    explicit TfrmStorage(TKVBookHost &AHost, QWidget *AParent = nullptr);
    T_frmStorage *StorageFrame() const;
};

// "Выбор места хранения": the tree without tool bar, pop-up menu and
// counts; "Выбрать" (or a double click on a node) accepts the selected
// place, "Отмена" cancels.
class TfrmSelectStorage : public TfrmSelectBook
{
    Q_OBJECT
public:
    // Preselects ASelectId when it is not 0; leaves out AExcludeId with its
    // descendants.
    TfrmSelectStorage(TKVBookHost &AHost, quint32 ASelectId, quint32 AExcludeId, QWidget *AParent = nullptr);

    quint32 SelectId() const { return FSelectId; }
    quint32 ExcludeId() const { return FExcludeId; }
    T_frmStorage *StorageFrame() const;
    // The answer after the dialog closed; Select is false when it was
    // cancelled or no place was selected.
    TKVSelectedLocalItemDBData LocalResult() const;

private:
    quint32 FSelectId;
    quint32 FExcludeId;
};

// The registry kinds of the storage places windows.
inline QString KVStorageWindowKind() { return QStringLiteral("TfrmStorage"); }
inline QString KVStorageCardKind() { return QStringLiteral("TfrmStorageEdit"); }

// Opens the storage places book, or brings the open one to the front.
QWidget *KVOpenReferenceBook_Storages(TKVBookHost &AHost);
// Opens the card of a place (or brings its open card to the front), a new
// place's card (AId 0), or a card copied from the place (ACreateCopyFlag).
TfrmBookEdit *KVOpenStorageCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag);
// Runs the select dialog with ASelectId preselected, without AExcludeId and
// its descendants; Select is false when it was cancelled.
TKVSelectedLocalItemDBData KVSelectStorage(TKVBookHost &AHost, quint32 ASelectId, quint32 AExcludeId,
                                           QWidget *AParent = nullptr);

#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"
#include "model/StockRecords.h"

class TfrmBookEdit;
class TKVProjectBookData;

// The projects book: the list frame and the book window, one window for the
// projects in progress and one for the archive (there is no select dialog
// of projects). Besides the family's actions the frame opens the selected
// project's bill of material ("Состав"), enabled once the items window
// exists (KVProjectServices().Items). Enter or a double click offers the
// project's card and its bill of material.
class T_frmProject : public T_frmBook
{
    Q_OBJECT
public:
    T_frmProject(TKVBookHost &AHost, TKVProjectListSelectDataMode AListSelectDataMode, QWidget *AParent = nullptr);

    TKVProjectBookData &ProjectData() const;
    TKVProjectListSelectDataMode ListSelectDataMode() const;

    // The selected project as the local books hand it over.
    TKVSelectedLocalItemDBData SelectedLocalItemDBData() const;
    using T_frmBook::SelectRecord;
    void SelectRecord(quint32 AId) { T_frmBook::SelectRecord(0, AId); }

    void OpenReferenceBook_ProjectItems();
    QAction *ProjectItemsAction() const { return FActProjectItems; }

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    TKVOpenDataModeTypes OpenDataModes() const override;
    void CarryOutOpenDataMode(TKVOpenDataModeType AMode) override;
    void AddExtraActions() override;

private:
    QAction *FActProjectItems = nullptr;
};

class TfrmProject : public TfrmBook
{
    Q_OBJECT
public:
    TfrmProject(TKVBookHost &AHost, TKVProjectListSelectDataMode AListSelectDataMode, QWidget *AParent = nullptr);
    T_frmProject *ProjectFrame() const;
};

// The registry kinds of the projects windows; the window key's mode is the
// list's mode.
inline QString KVProjectWindowKind() { return QStringLiteral("TfrmProject"); }
inline QString KVProjectCardKind() { return QStringLiteral("TfrmProjectEdit"); }

// Opens the projects window of the mode, or brings the open one to the front.
QWidget *KVOpenReferenceBook_Projects(TKVBookHost &AHost, TKVProjectListSelectDataMode AListSelectDataMode);
// Opens the card of a project (or brings its open card to the front), a new
// project's card (AId 0), or a card copied from the project (ACreateCopyFlag).
TfrmBookEdit *KVOpenProjectCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag);

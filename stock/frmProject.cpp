/*
 * Builds the projects book frame and its window. The list mode (in progress or archive) is given
 * to TKVProjectBookData and also becomes the window key's mode, so each mode has its own window.
 * Opening a project offers its card and, when KVProjectServices().Items is set, its bill of
 * material. The extra "Состав" action reaches the same bill through
 * OpenReferenceBook_ProjectItems.
 */
#include "stock/frmProject.h"

#include "books/BookHost.h"
#include "core/dmMain.h"
#include "stock/ProjectServices.h"
#include "stock/core/ProjectBook.h"
#include "stock/frmProjectEdit.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>
#include <QToolBar>

T_frmProject::T_frmProject(TKVBookHost &AHost, TKVProjectListSelectDataMode AListSelectDataMode, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVProjectBookData>(AListSelectDataMode), AParent)
{
}

TKVProjectBookData &T_frmProject::ProjectData() const
{
    return static_cast<TKVProjectBookData &>(Data());
}

TKVProjectListSelectDataMode T_frmProject::ListSelectDataMode() const
{
    return ProjectData().ListSelectDataMode();
}

TKVSelectedLocalItemDBData T_frmProject::SelectedLocalItemDBData() const
{
    return KVLocalItem(SelectedItemDBData());
}

void T_frmProject::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    Q_UNUSED(ADBId)
    KVOpenProjectCard(Host(), AId, ACopy);
}

TKVOpenDataModeTypes T_frmProject::OpenDataModes() const
{
    TKVOpenDataModeTypes types{odmtProject};
    // The service is checked at each call, so the bill-of-material choice appears as soon as Items
    // is set.
    if (KVProjectServices().Items)
        types.Include(odmtProjectItems);
    return types;
}

void T_frmProject::CarryOutOpenDataMode(TKVOpenDataModeType AMode)
{
    switch (AMode) {
    case odmtProject:
        OpenItem();
        break;
    case odmtProjectItems:
        OpenReferenceBook_ProjectItems();
        break;
    default:
        break;
    }
}

void T_frmProject::AddExtraActions()
{
    // The enable callback checks Items again each time it runs, just as OpenDataModes does.
    FActProjectItems = AddExtraAction(
        QStringLiteral("Состав"), QStringLiteral("&Состав"), QKeySequence(),
        KVToolIcon(mtiProjectItems, QStyle::SP_FileDialogDetailedView), true,
        [] { return bool(KVProjectServices().Items); }, [this] { OpenReferenceBook_ProjectItems(); });
    FActProjectItems->setObjectName(QStringLiteral("ProjectItemsAction"));
    // The tooltip is set on the toolbar's last action; an empty toolbar is left alone.
    const QList<QAction *> buttons = ToolBar()->actions();
    if (!buttons.isEmpty())
        buttons.constLast()->setToolTip(QStringLiteral("Состав проекта"));
}

void T_frmProject::OpenReferenceBook_ProjectItems()
{
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    // The bill opens only when the action state allows it, a project is selected, the database is
    // connected and the Items service is set; otherwise nothing happens.
    if (ActionState() && selected.Select && Host().Dm().GetDBConnected() && KVProjectServices().Items)
        KVProjectServices().Items(Host(), selected.Id);
}

// ---------------------------------------------------------------- windows

TfrmProject::TfrmProject(TKVBookHost &AHost, TKVProjectListSelectDataMode AListSelectDataMode, QWidget *AParent)
    : TfrmBook(new T_frmProject(AHost, AListSelectDataMode), AParent)
{
}

T_frmProject *TfrmProject::ProjectFrame() const
{
    return static_cast<T_frmProject *>(Frame());
}

QWidget *KVOpenReferenceBook_Projects(TKVBookHost &AHost, TKVProjectListSelectDataMode AListSelectDataMode)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    TKVWindowKey key;
    key.Kind = KVProjectWindowKind();
    // Using the list mode as the key's mode gives the in-progress list and the archive separate
    // windows.
    key.Mode = int(AListSelectDataMode);
    return KVOpenBookWindow(AHost, key,
                            [&AHost, AListSelectDataMode] { return new TfrmProject(AHost, AListSelectDataMode); });
}

TfrmBookEdit *KVOpenProjectCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // Projects are local records (bkkLocal, DB id 0), opened the same way as note cards.
    return KVOpenBookCard(AHost, KVProjectCardKind(), bkkLocal, 0, AId, ACreateCopyFlag,
                          [&AHost] { return new TfrmProjectEdit(AHost); });
}

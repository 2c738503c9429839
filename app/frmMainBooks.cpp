// The commands of the main window that open books and lists, the choice of
// what to show on the empty workspace, the checks before package exchange
// and the database information window.

#include "app/frmMain.h"

#include "app/MainBookHost.h"
#include "exchange/frmExport.h"
#include "exchange/frmImport.h"

#include "app/MainBookHost.h"
#include "books/frmCase.h"
#include "books/frmMaker.h"
#include "books/frmUnit.h"
#include "catalogue/frmClass.h"
#include "catalogue/frmElementType.h"
#include "stock/frmStorage.h"
#include "stock/frmElementAvail.h"
#include "stock/frmNote.h"
#include "stock/frmNominalSearch.h"
#include "stock/frmProject.h"
#include "stock/frmRevDateSearch.h"
#include "suppliers/frmSupplier.h"

#include "core/dmMain.h"
#include "app/frmDBInfo.h"
#include "widgets/frmMessage.h"
#include "widgets/frmOpenDataMode.h"
#include "model/RecordHelpers.h"

#include <utility>

namespace {

// Window kinds of the books the main window opens, as the registry keys them.
QString BookKind(TKVMainBook ABook)
{
    // Maps a book to the window kind the registry keys it by. The two stock searches share the
    // kind of the stock book, the two element type searches share "TfrmElementType", and mbkCount
    // gives an empty string.
    switch (ABook) {
    case mbkClasses: return QStringLiteral("TfrmClass");
    case mbkMakers: return QStringLiteral("TfrmMaker");
    case mbkCases: return QStringLiteral("TfrmCase");
    case mbkUnits: return QStringLiteral("TfrmUnit");
    case mbkStorages: return QStringLiteral("TfrmStorage");
    case mbkElementAvail:
    case mbkFindElementAvailsName:
    case mbkFindElementAvailsMarking: return QStringLiteral("TfrmElementAvail");
    case mbkSuppliers: return QStringLiteral("TfrmSupplier");
    case mbkProjects: return QStringLiteral("TfrmProject");
    case mbkNotes: return QStringLiteral("TfrmNote");
    case mbkFindElementTypesName:
    case mbkFindElementTypesMarking: return QStringLiteral("TfrmElementType");
    case mbkCount: break;
    }
    return QString();
}

} // namespace

// ---------------------------------------------------------------- books

bool TfrmMain::BookAvailable(TKVMainBook ABook)
{
    // The other book windows come with their books.
    return ABook == mbkClasses || ABook == mbkMakers || ABook == mbkCases || ABook == mbkUnits
           || ABook == mbkStorages || ABook == mbkElementAvail || ABook == mbkFindElementAvailsName
           || ABook == mbkFindElementAvailsMarking || ABook == mbkProjects || ABook == mbkNotes
           || ABook == mbkSuppliers;
}

// Does nothing while disconnected or for a book BookAvailable refuses. Each book with a case below
// goes to its own opener, which gets a host built on this window.
void TfrmMain::OpenBook(TKVMainBook ABook, int AMode, const QString &AOwner)
{
    if (!FDM->GetDBConnected() || !BookAvailable(ABook))
        return;
    switch (ABook) {
    case mbkClasses:
        KVOpenReferenceBook_Classes(KVMainBookHost(*this));
        return;
    case mbkMakers:
        KVOpenReferenceBook_Makers(KVMainBookHost(*this));
        return;
    case mbkCases:
        KVOpenReferenceBook_Cases(KVMainBookHost(*this));
        return;
    case mbkUnits:
        KVOpenReferenceBook_Units(KVMainBookHost(*this));
        return;
    case mbkStorages:
        KVOpenReferenceBook_Storages(KVMainBookHost(*this));
        return;
    case mbkElementAvail:
        KVOpenElementAvailMain(KVMainBookHost(*this));
        return;
    case mbkProjects:
        // Only plmArchive (1) selects the archive list. Any other mode, 0 or a stray value such as
        // 5, opens the projects in progress.
        KVOpenReferenceBook_Projects(KVMainBookHost(*this), AMode == plmArchive ? psdmArchive : psdmInProgress);
        return;
    case mbkNotes:
        KVOpenReferenceBook_Notes(KVMainBookHost(*this));
        return;
    case mbkSuppliers:
        KVOpenReferenceBook_Suppliers(KVMainBookHost(*this));
        return;
    // mbkFindElementAvailsName and mbkFindElementAvailsMarking pass BookAvailable but have no case
    // above, so they fall through to the registry lookup below.
    default:
        break;
    }
    // For example, mbkFindElementAvailsName with mode 0 and no owner gives the key
    // {"TfrmElementAvail", 0, ""}. Mode and owner are part of the key, so the same kind with
    // another mode or owner is a separate entry.
    const TKVWindowKey key{BookKind(ABook), AMode, AOwner};
    // The factory given here returns null.
    FRegistry.OpenOrActivate(key, [] () -> QWidget * { return nullptr; });
}

// The plain books take mode 0 and no owner, so each has one registry key.
void TfrmMain::OpenReferenceBook_Classes() { OpenBook(mbkClasses, 0, QString()); }
void TfrmMain::OpenReferenceBook_Makers() { OpenBook(mbkMakers, 0, QString()); }
void TfrmMain::OpenReferenceBook_Cases() { OpenBook(mbkCases, 0, QString()); }
void TfrmMain::OpenReferenceBook_Units() { OpenBook(mbkUnits, 0, QString()); }
void TfrmMain::OpenReferenceBook_Storages() { OpenBook(mbkStorages, 0, QString()); }
void TfrmMain::OpenReferenceBook_Suppliers() { OpenBook(mbkSuppliers, 0, QString()); }
void TfrmMain::OpenReferenceBook_Notes() { OpenBook(mbkNotes, 0, QString()); }
void TfrmMain::OpenReferenceBook_ElementAvail() { OpenBook(mbkElementAvail, 0, QString()); }

void TfrmMain::OpenReferenceBook_Projects(TKVProjectListMode AListSelectDataMode)
{
    // The list mode travels as the int mode of OpenBook: 0 for in progress, 1 for the archive.
    OpenBook(mbkProjects, AListSelectDataMode, QString());
}

// An open search window whose text differs only in letter case is brought
// to the front instead.
void TfrmMain::OpenReferenceBook_FindElementTypesName(const QString &AFindStr)
{
    // The four searches by text check only the connection. They do not pass through BookAvailable
    // or OpenBook, and they call their openers directly with the search text.
    if (FDM->GetDBConnected())
        KVOpenElementTypesByName(KVMainBookHost(*this), AFindStr);
}

void TfrmMain::OpenReferenceBook_FindElementTypesMarking(const QString &AFindStr)
{
    if (FDM->GetDBConnected())
        KVOpenElementTypesByMarking(KVMainBookHost(*this), AFindStr);
}

void TfrmMain::OpenReferenceBook_FindElementAvailsName(const QString &AFindStr)
{
    if (FDM->GetDBConnected())
        KVOpenElementAvailByName(KVMainBookHost(*this), AFindStr);
}

void TfrmMain::OpenReferenceBook_FindElementAvailsMarking(const QString &AFindStr)
{
    if (FDM->GetDBConnected())
        KVOpenElementAvailByMarking(KVMainBookHost(*this), AFindStr);
}

// Both stock searches also get this window as the parent of their dialogs.
void TfrmMain::OpenElementAvailNominalSearch()
{
    if (FDM->GetDBConnected())
        KVNominalSearch(KVMainBookHost(*this), this);
}

void TfrmMain::OpenElementAvailRevDateSearch()
{
    if (FDM->GetDBConnected())
        KVRevDateSearch(KVMainBookHost(*this), this);
}

// Keeps only the views whose book BookAvailable accepts. Both project views depend on mbkProjects,
// so they are offered together or not at all. With the current BookAvailable all ten views pass.
TKVOpenDataModeTypes TfrmMain::WorkspaceOpenDataModes()
{
    const std::pair<TKVOpenDataModeType, TKVMainBook> views[] = {
        {odmtClassRB, mbkClasses},          {odmtMakerRB, mbkMakers},
        {odmtCaseRB, mbkCases},             {odmtUnitRB, mbkUnits},
        {odmtElementAvailRB, mbkElementAvail}, {odmtStorageRB, mbkStorages},
        {odmtSupplierRB, mbkSuppliers},     {odmtProjectRBInProgress, mbkProjects},
        {odmtProjectRBArhive, mbkProjects}, {odmtNote, mbkNotes},
    };
    TKVOpenDataModeTypes types;
    for (const auto &view : views) {
        if (BookAvailable(view.second))
            types.Include(view.first);
    }
    return types;
}

// odmtNone and any mode not listed here do nothing.
void TfrmMain::OpenDataMode(TKVOpenDataModeType AMode)
{
    switch (AMode) {
    case odmtClassRB: OpenReferenceBook_Classes(); break;
    case odmtMakerRB: OpenReferenceBook_Makers(); break;
    case odmtCaseRB: OpenReferenceBook_Cases(); break;
    case odmtUnitRB: OpenReferenceBook_Units(); break;
    case odmtElementAvailRB: OpenReferenceBook_ElementAvail(); break;
    case odmtStorageRB: OpenReferenceBook_Storages(); break;
    case odmtSupplierRB: OpenReferenceBook_Suppliers(); break;
    case odmtProjectRBInProgress: OpenReferenceBook_Projects(plmInProgress); break;
    case odmtProjectRBArhive: OpenReferenceBook_Projects(plmArchive); break;
    case odmtNote: OpenReferenceBook_Notes(); break;
    default: break;
    }
}

// Disconnected, or with no view to offer, the double click shows no dialog.
void TfrmMain::WorkspaceDoubleClick()
{
    if (!FDM->GetDBConnected())
        return;
    const TKVOpenDataModeTypes types = WorkspaceOpenDataModes();
    if (types.IsEmpty())
        return;
    // chosen stays odmtNone unless the dialog fills it. A cancelled dialog (Execute false) opens
    // nothing.
    TKVOpenDataModeType chosen = odmtNone;
    if (TfrmOpenDataMode::Execute(types, chosen, this))
        OpenDataMode(chosen);
}

// ---------------------------------------------------------------- exchange

TKVExchangeCheck TfrmMain::CheckImport()
{
    // A closed or read-only database refuses the import without a message from here.
    if (!FDM->GetDBConnected() || FDM->GetCurrentDBReadOnly())
        return xcRefused;
    // Only the DBID refusal shows a warning before answering xcRefused.
    if (!KVImportAllowed(FDM->GetCurrentDBId())) {
        FMessages->Warning(QStringLiteral("Импорт данных в эту БД запрещен"));
        return xcRefused;
    }
    // When the user declines, the open windows stay as they are and the answer is xcCancelled.
    if (!ConfirmCloseDataWindows(QStringLiteral("Все справочники и карточки будут закрыты без сохранения текущих "
                                                "изменений! Продолжить?"),
                                 mtWarning))
        return xcCancelled;
    // Data windows close without saving before the import can run. Help tools stay open.
    CloseAllWindow();
    return xcAllowed;
}

TKVExchangeCheck TfrmMain::CheckExport()
{
    // Export needs only a connection: a read-only database may export, and no windows are closed
    // first.
    if (!FDM->GetDBConnected())
        return xcRefused;
    if (!KVExportAllowed(FDM->GetCurrentDBId())) {
        FMessages->Warning(QStringLiteral("Экспорт данных из этой БД запрещен"));
        return xcRefused;
    }
    return xcAllowed;
}

void TfrmMain::OpenImportDlg()
{
    // xcRefused and xcCancelled both end here without a window.
    if (CheckImport() == xcAllowed)
        TfrmImport::Execute(KVMainBookHost(*this), this);
}

void TfrmMain::OpenExportDlg()
{
    if (CheckExport() == xcAllowed)
        TfrmExport::Execute(KVMainBookHost(*this), this);
}

void TfrmMain::OpenDBInfo()
{
    // Only a connected database has information to show.
    if (FDM->GetDBConnected())
        TfrmDBInfo::Execute(*FDM, this);
}


/*
 * Puts the makers book together: T_frmMaker is the list frame over maker book data, and TfrmMaker
 * and TfrmSelectMaker wrap a new frame as the book window and the select dialog. The free
 * functions open the window, a maker card or the select dialog, and each does nothing when the
 * database is not connected. The element types action and open mode depend on the
 * ElementTypesByMaker service being set.
 */
#include "books/frmMaker.h"

#include "widgets/KVWindowRegistry.h"
#include "core/dmMain.h"
#include "books/BookHost.h"
#include "books/core/MakerBook.h"
#include "books/frmMakerEdit.h"

// The frame owns its book data from construction.
T_frmMaker::T_frmMaker(TKVBookHost &AHost, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVMakerBookData>(), AParent)
{
}

void T_frmMaker::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    KVOpenMakerCard(Host(), ADBId, AId, ACopy);
}

TKVOpenDataModeTypes T_frmMaker::OpenDataModes() const
{
    // Makers can always be opened. The element types mode is offered only while the service is
    // registered.
    TKVOpenDataModeTypes types{odmtMaker};
    if (KVBookServices().ElementTypesByMaker)
        types.Include(odmtElementTypesOnMaker);
    return types;
}

void T_frmMaker::CarryOutOpenDataMode(TKVOpenDataModeType AMode)
{
    // Modes other than these two are ignored.
    if (AMode == odmtElementTypesOnMaker)
        OpenReferenceBook_ElementTypesByMaker();
    else if (AMode == odmtMaker)
        OpenItem();
}

void T_frmMaker::AddExtraActions()
{
    // The enabled check is a lambda, so the action follows the service as it is registered later
    // rather than being fixed at build time.
    AddExtraAction(QStringLiteral("Типы элем."), QStringLiteral("&Типы элементов"), QKeySequence(Qt::CTRL | Qt::Key_E),
                   KVToolIcon(mtiElementTypes, QStyle::SP_FileDialogListView), true,
                   [] { return bool(KVBookServices().ElementTypesByMaker); },
                   [this] { OpenReferenceBook_ElementTypesByMaker(); });
}

void T_frmMaker::OpenReferenceBook_ElementTypesByMaker()
{
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    // Runs only when actions are allowed, a row is selected and the service exists; otherwise the
    // call does nothing.
    if (ActionState() && selected.Select && KVBookServices().ElementTypesByMaker)
        KVBookServices().ElementTypesByMaker(Host(), selected.DBId, selected.Id);
}

TfrmMaker::TfrmMaker(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBook(new T_frmMaker(AHost), AParent)
{
}

TfrmSelectMaker::TfrmSelectMaker(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId, QWidget *AParent)
    : TfrmSelectBook(new T_frmMaker(AHost), ASelectDBId, ASelectId, AParent)
{
}

QWidget *KVOpenReferenceBook_Makers(TKVBookHost &AHost)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // Only Kind is set in the key, so there is at most one makers book window to find and raise.
    TKVWindowKey key;
    key.Kind = KVMakerWindowKind();
    return KVOpenBookWindow(AHost, key, [&AHost] { return new TfrmMaker(AHost); });
}

TfrmBookEdit *KVOpenMakerCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    return KVOpenBookCard(AHost, KVMakerCardKind(), bkkCatalogue, ADBId, AId, ACreateCopyFlag,
                          [&AHost] { return new TfrmMakerEdit(AHost); });
}

TKVSelectedItemDBData KVSelectMaker(TKVBookHost &AHost, quint32 ADBId, quint32 AId, QWidget *AParent)
{
    if (!AHost.Dm().GetDBConnected())
        return TKVSelectedItemDBData();
    // Modal, parented to AParent or else the host's dialog parent. A disconnected database returns
    // a default result without showing anything.
    TfrmSelectMaker dialog(AHost, ADBId, AId, AParent ? AParent : AHost.DialogParent());
    dialog.exec();
    return dialog.Result();
}

/*
 * Implements the suppliers list frame, its book window and its select dialog, plus the free
 * functions that open the book, a supplier's card or the select dialog. The frame gives T_frmBook
 * a TKVSupplierBookData as its data, and both windows build a fresh T_frmSupplier that they reach
 * again through Frame(). Opening a row goes through OpenDataModes and CarryOutOpenDataMode. The
 * second mode and the price action both depend on the ElementSupplierOnSupplier hook held by the
 * KVSupplierServices singleton. Each of the three openers returns early, with nullptr or an empty
 * selection, while the database is not connected.
 */
#include "suppliers/frmSupplier.h"

#include "books/BookHost.h"
#include "core/dmMain.h"
#include "suppliers/SupplierServices.h"
#include "suppliers/core/SupplierBook.h"
#include "suppliers/frmSupplierEdit.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>

TKVSupplierServices &KVSupplierServices()
{
    // Function-local static: one TKVSupplierServices for the whole program, built on first call;
    // its hook is tested for being set before each use in this file.
    static TKVSupplierServices services;
    return services;
}

T_frmSupplier::T_frmSupplier(TKVBookHost &AHost, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVSupplierBookData>(), AParent)
{
}

TKVSupplierBookData &T_frmSupplier::SupplierData() const
{
    // The static cast relies on the constructor having handed T_frmBook a TKVSupplierBookData as
    // its data.
    return static_cast<TKVSupplierBookData &>(Data());
}

TKVSelectedLocalItemDBData T_frmSupplier::SelectedLocalItemDBData() const
{
    // Converts the generic selection through KVLocalItem; TfrmSelectSupplier::LocalResult does the
    // same for the dialog's answer.
    return KVLocalItem(SelectedItemDBData());
}

void T_frmSupplier::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // Suppliers are keyed by id alone (bkkLocal, DB id 0), so ADBId is dropped and only the id and
    // the copy flag reach KVOpenSupplierCard.
    Q_UNUSED(ADBId)
    KVOpenSupplierCard(Host(), AId, ACopy);
}

TKVOpenDataModeTypes T_frmSupplier::OpenDataModes() const
{
    // Without the prices window there is nothing to choose: the card opens.
    if (!KVSupplierServices().ElementSupplierOnSupplier)
        return {};
    // Both modes are offered, the card first; each one maps to a branch of CarryOutOpenDataMode.
    return {odmtSupplier, odmtElementSupplierOnSupplier};
}

void T_frmSupplier::CarryOutOpenDataMode(TKVOpenDataModeType AMode)
{
    // Runs the mode picked from OpenDataModes; any other mode value is ignored.
    switch (AMode) {
    case odmtSupplier:
        OpenItem();
        break;
    case odmtElementSupplierOnSupplier:
        OpenReferenceBook_ElementSupplier();
        break;
    default:
        break;
    }
}

void T_frmSupplier::AddExtraActions()
{
    // Ctrl+P; the first lambda sets the enabled state from whether the prices hook is set, and the
    // second opens the prices of the selection. The QAction is kept in FActPrice for
    // PriceAction().
    FActPrice = AddExtraAction(QStringLiteral("Прайс"), QStringLiteral("&Прайс по поставщику"),
                               QKeySequence(Qt::CTRL | Qt::Key_P), KVToolIcon(mtiPrices, QStyle::SP_FileDialogListView),
                               true, [] { return bool(KVSupplierServices().ElementSupplierOnSupplier); },
                               [this] { OpenReferenceBook_ElementSupplier(); });
    FActPrice->setObjectName(QStringLiteral("PriceAction"));
}

void T_frmSupplier::OpenReferenceBook_ElementSupplier()
{
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    // Does nothing unless ActionState() allows it, a row is selected and the hook is set, so the
    // action and the open-mode path can call this without checks of their own.
    if (ActionState() && selected.Select && KVSupplierServices().ElementSupplierOnSupplier)
        KVSupplierServices().ElementSupplierOnSupplier(Host(), selected.Id);
}

// ---------------------------------------------------------------- windows

TfrmSupplier::TfrmSupplier(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBook(new T_frmSupplier(AHost), AParent)
{
}

T_frmSupplier *TfrmSupplier::SupplierFrame() const
{
    // Frame() is the T_frmSupplier built in the constructor, which makes the static cast hold;
    // SupplierFrame in the select dialog relies on the same thing.
    return static_cast<T_frmSupplier *>(Frame());
}

TfrmSelectSupplier::TfrmSelectSupplier(TKVBookHost &AHost, quint32 ASelectId, QWidget *AParent)
    : TfrmSelectBook(new T_frmSupplier(AHost), 0, ASelectId, AParent)
{
}

T_frmSupplier *TfrmSelectSupplier::SupplierFrame() const
{
    return static_cast<T_frmSupplier *>(Frame());
}

TKVSelectedLocalItemDBData TfrmSelectSupplier::LocalResult() const
{
    return KVLocalItem(Result());
}

QWidget *KVOpenReferenceBook_Suppliers(TKVBookHost &AHost)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    TKVWindowKey key;
    key.Kind = KVSupplierWindowKind();
    // The key carries only the kind, so all requests share one registry entry; the lambda builds a
    // TfrmSupplier when KVOpenBookWindow needs a new window.
    return KVOpenBookWindow(AHost, key, [&AHost] { return new TfrmSupplier(AHost); });
}

TfrmBookEdit *KVOpenSupplierCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // bkkLocal with DB id 0 keys the card by supplier id alone; the lambda builds the card window
    // when one has to be made.
    return KVOpenBookCard(AHost, KVSupplierCardKind(), bkkLocal, 0, AId, ACreateCopyFlag,
                          [&AHost] { return new TfrmSupplierEdit(AHost); });
}

TKVSelectedLocalItemDBData KVSelectSupplier(TKVBookHost &AHost, quint32 ASelectId, QWidget *AParent)
{
    if (!AHost.Dm().GetDBConnected())
        return TKVSelectedLocalItemDBData();
    // Without an explicit parent the host's dialog parent is used.
    TfrmSelectSupplier dialog(AHost, ASelectId, AParent ? AParent : AHost.DialogParent());
    // exec() blocks until the dialog closes, so LocalResult reads the final answer.
    dialog.exec();
    return dialog.LocalResult();
}

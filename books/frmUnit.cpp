/*
 * Puts the units book together: T_frmUnit is the list frame over unit book data, and TfrmUnit and
 * TfrmSelectUnit wrap a new frame as the book window and the select dialog. The three free
 * functions open the window, a unit card or the select dialog, and return empty results while the
 * database is not connected.
 */
#include "books/frmUnit.h"

#include "widgets/KVWindowRegistry.h"
#include "core/dmMain.h"
#include "books/BookHost.h"
#include "books/core/UnitBook.h"
#include "books/frmUnitEdit.h"

// The frame owns its unit book data from construction.
T_frmUnit::T_frmUnit(TKVBookHost &AHost, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVUnitBookData>(), AParent)
{
}

void T_frmUnit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // Goes through KVOpenUnitCard, so the frame and the card open units the same way.
    KVOpenUnitCard(Host(), ADBId, AId, ACopy);
}

TfrmUnit::TfrmUnit(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBook(new T_frmUnit(AHost), AParent)
{
}

TfrmSelectUnit::TfrmSelectUnit(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId, QWidget *AParent)
    : TfrmSelectBook(new T_frmUnit(AHost), ASelectDBId, ASelectId, AParent)
{
}

QWidget *KVOpenReferenceBook_Units(TKVBookHost &AHost)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    TKVWindowKey key;
    key.Kind = KVUnitWindowKind();
    // The key holds only Kind, so at most one units book window is found and reused.
    return KVOpenBookWindow(AHost, key, [&AHost] { return new TfrmUnit(AHost); });
}

TfrmBookEdit *KVOpenUnitCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    return KVOpenBookCard(AHost, KVUnitCardKind(), bkkCatalogue, ADBId, AId, ACreateCopyFlag,
                          [&AHost] { return new TfrmUnitEdit(AHost); });
}

TKVSelectedItemDBData KVSelectUnit(TKVBookHost &AHost, quint32 ADBId, quint32 AId, QWidget *AParent)
{
    if (!AHost.Dm().GetDBConnected())
        return TKVSelectedItemDBData();
    // The dialog is modal, with the host's dialog parent as fallback.
    TfrmSelectUnit dialog(AHost, ADBId, AId, AParent ? AParent : AHost.DialogParent());
    dialog.exec();
    return dialog.Result();
}

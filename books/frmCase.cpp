/*
 * Binds the generic list frame, book window and select dialog to the case book data and the case
 * card. It also provides the entry points that open the book, a card or the select dialog. Each
 * entry point returns an empty result when the database is not connected.
 */
#include "books/frmCase.h"

#include "widgets/KVWindowRegistry.h"
#include "core/dmMain.h"
#include "books/BookHost.h"
#include "books/core/CaseBook.h"
#include "books/frmCaseEdit.h"

T_frmCase::T_frmCase(TKVBookHost &AHost, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVCaseBookData>(), AParent)
{
}

void T_frmCase::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // Card requests of the frame go to the case card, opened with the frame's host.
    KVOpenCaseCard(Host(), ADBId, AId, ACopy);
}

TfrmCase::TfrmCase(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBook(new T_frmCase(AHost), AParent)
{
}

TfrmSelectCase::TfrmSelectCase(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId, QWidget *AParent)
    : TfrmSelectBook(new T_frmCase(AHost), ASelectDBId, ASelectId, AParent)
{
}

QWidget *KVOpenReferenceBook_Cases(TKVBookHost &AHost)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    TKVWindowKey key;
    key.Kind = KVCaseWindowKind();
    // Only Kind is set, so there is one cases window; opening again brings it forward.
    return KVOpenBookWindow(AHost, key, [&AHost] { return new TfrmCase(AHost); });
}

TfrmBookEdit *KVOpenCaseCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    return KVOpenBookCard(AHost, KVCaseCardKind(), bkkCatalogue, ADBId, AId, ACreateCopyFlag,
                          [&AHost] { return new TfrmCaseEdit(AHost); });
}

TKVSelectedItemDBData KVSelectCase(TKVBookHost &AHost, quint32 ADBId, quint32 AId, QWidget *AParent)
{
    if (!AHost.Dm().GetDBConnected())
        return TKVSelectedItemDBData();
    // A null AParent falls back to the host's dialog parent; the dialog lives on the stack, so
    // Result is read before it is destroyed.
    TfrmSelectCase dialog(AHost, ADBId, AId, AParent ? AParent : AHost.DialogParent());
    dialog.exec();
    return dialog.Result();
}

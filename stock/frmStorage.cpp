/*
 * Implements the storage places book: a tree frame over TKVStorageBookData, a window around it, a
 * select dialog whose frame leaves out one place, and the functions that open each of them. The
 * link to the stock list goes through a function slot in the KVStorageServices instance. Each use
 * tests that slot first, so the stock action and open mode appear or run only while it is set.
 */
#include "stock/frmStorage.h"

#include "books/BookHost.h"
#include "core/dmMain.h"
#include "stock/StorageServices.h"
#include "stock/core/StorageBook.h"
#include "stock/ScanOpen.h"
#include "stock/frmLabels.h"
#include "stock/frmStorageEdit.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>
#include <QMenu>

TKVStorageServices &KVStorageServices()
{
    // A function-local static: one shared instance, created on the first call and tested slot by
    // slot before each use.
    static TKVStorageServices services;
    return services;
}

T_frmStorage::T_frmStorage(TKVBookHost &AHost, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVStorageBookData>(), AParent)
{
}

TKVStorageBookData &T_frmStorage::StorageData() const
{
    // The cast relies on the constructor having handed the base class a TKVStorageBookData.
    return static_cast<TKVStorageBookData &>(Data());
}

void T_frmStorage::SetExcludeId(quint32 AId)
{
    StorageData().SetExclude(AId);
}

quint32 T_frmStorage::ExcludeId() const
{
    return StorageData().ExcludeId();
}

TKVSelectedLocalItemDBData T_frmStorage::SelectedLocalItemDBData() const
{
    return KVLocalItem(SelectedItemDBData());
}

void T_frmStorage::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    Q_UNUSED(ADBId)
    KVOpenStorageCard(Host(), AId, ACopy);
}

TKVOpenDataModeTypes T_frmStorage::OpenDataModes() const
{
    // Opening the place itself is always offered; opening its stock is offered only while the
    // ElementAvailOnStorage slot is set.
    TKVOpenDataModeTypes types{odmtStorage};
    if (KVStorageServices().ElementAvailOnStorage)
        types.Include(odmtElementAvailsOnStorage);
    return types;
}

void T_frmStorage::CarryOutOpenDataMode(TKVOpenDataModeType AMode)
{
    switch (AMode) {
    case odmtStorage:
        OpenItem();
        break;
    case odmtElementAvailsOnStorage:
        OpenReferenceBook_ElementAvail();
        break;
    default:
        break;
    }
}

void T_frmStorage::AddExtraActions()
{
    // The enabled test reads the service slot when it is called rather than a cached value.
    FActElementAvail = AddExtraAction(
        QStringLiteral("Наличие"), QStringLiteral("&Элементы в наличии"), QKeySequence(Qt::CTRL | Qt::Key_E),
        KVToolIcon(mtiStock, QStyle::SP_FileDialogListView), true,
        [] { return bool(KVStorageServices().ElementAvailOnStorage); }, [this] { OpenReferenceBook_ElementAvail(); });
    FActElementAvail->setObjectName(QStringLiteral("ElementAvailAction"));
    // Labels of the place, or of the place with the places inside it.
    FActLabels = new QAction(QStringLiteral("Печать этикеток..."), this);
    FActLabels->setObjectName(QStringLiteral("LabelsAction"));
    FActLabels->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    FActLabels->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(FActLabels);
    // The labels action goes right after the stock action in the pop-up menu. For example, with
    // the stock action at 3 of 5 entries it goes before entry 4, and at 4 of 5, or when the stock
    // action is absent, nullptr appends it at the end.
    const QList<QAction *> items = PopupMenu()->actions();
    const int after = int(items.indexOf(FActElementAvail));
    PopupMenu()->insertAction(after >= 0 && after + 1 < items.size() ? items.at(after + 1) : nullptr, FActLabels);
    // The enabled state is refreshed each time the menu opens and needs an active frame and a
    // selected node.
    connect(PopupMenu(), &QMenu::aboutToShow, this,
            [this] { FActLabels->setEnabled(ActionState() && SelectedItemDBData().Select); });
    connect(FActLabels, &QAction::triggered, this, [this] {
        // ActionState is checked again because the Ctrl+P shortcut can fire without the menu being
        // shown.
        if (ActionState())
            KVOpenStorageLabels(Host(), *this, window());
    });
}

void T_frmStorage::OpenReferenceBook_ElementAvail()
{
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    // The slot is called with the selected node's Id as the place.
    if (ActionState() && selected.Select && KVStorageServices().ElementAvailOnStorage)
        KVStorageServices().ElementAvailOnStorage(Host(), selected.Id);
}

// ---------------------------------------------------------------- windows

TfrmStorage::TfrmStorage(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBook(new T_frmStorage(AHost), AParent)
{
}

T_frmStorage *TfrmStorage::StorageFrame() const
{
    return static_cast<T_frmStorage *>(Frame());
}

namespace {

T_frmStorage *ExcludingFrame(TKVBookHost &AHost, quint32 AExcludeId)
{
    // The exclusion is set before the frame is passed to the dialog's base class.
    auto *frame = new T_frmStorage(AHost);
    frame->SetExcludeId(AExcludeId);
    return frame;
}

} // namespace

// A DBId of 0 is passed because places use local keys.
TfrmSelectStorage::TfrmSelectStorage(TKVBookHost &AHost, quint32 ASelectId, quint32 AExcludeId, QWidget *AParent)
    : TfrmSelectBook(ExcludingFrame(AHost, AExcludeId), 0, ASelectId, AParent),
      FSelectId(ASelectId),
      FExcludeId(AExcludeId)
{
}

T_frmStorage *TfrmSelectStorage::StorageFrame() const
{
    return static_cast<T_frmStorage *>(Frame());
}

TKVSelectedLocalItemDBData TfrmSelectStorage::LocalResult() const
{
    return KVLocalItem(Result());
}

QWidget *KVOpenReferenceBook_Storages(TKVBookHost &AHost)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    TKVWindowKey key;
    // The key holds only the kind, so all openings share one storage window.
    key.Kind = KVStorageWindowKind();
    return KVOpenBookWindow(AHost, key, [&AHost] { return new TfrmStorage(AHost); });
}

TfrmBookEdit *KVOpenStorageCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    return KVOpenBookCard(AHost, KVStorageCardKind(), bkkLocal, 0, AId, ACreateCopyFlag,
                          [&AHost] { return new TfrmStorageEdit(AHost); });
}

TKVSelectedLocalItemDBData KVSelectStorage(TKVBookHost &AHost, quint32 ASelectId, quint32 AExcludeId,
                                           QWidget *AParent)
{
    // Without a connection a default-constructed answer is returned and no dialog opens.
    if (!AHost.Dm().GetDBConnected())
        return TKVSelectedLocalItemDBData();
    TfrmSelectStorage dialog(AHost, ASelectId, AExcludeId, AParent ? AParent : AHost.DialogParent());
    // The exec result is not checked; LocalResult alone tells whether a place was chosen.
    dialog.exec();
    return dialog.LocalResult();
}

// A scanned label typed into the filter line opens its record.
bool T_frmStorage::FilterTextTaken(const QString &AText)
{
    // Any result other than sttNotScan reports the text as taken.
    return KVOpenScannedText(Host(), AText) != sttNotScan;
}

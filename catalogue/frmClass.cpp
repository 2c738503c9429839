/*
 * Implements the classes book: the T_frmClass tree frame, the TfrmClass window that wraps it, the
 * TfrmSelectClass dialog and the entry points that open or run them. The frame's extra actions and
 * open-data modes call through KVCatalogueServices, whose function slots may be empty, so every
 * path tests the slot before calling it. Copying base parameters runs the select dialog for the
 * source class and hands both classes to KVCopyBaseParamsFromClass while the host's progress is
 * shown. The window follows element type changes by making the frame compare its shown counts with
 * those KVClassCounts keeps, re-reading only the rows that differ.
 */
#include "catalogue/frmClass.h"

#include "widgets/KVWindowRegistry.h"
#include "core/dmMain.h"
#include "books/BookHost.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/core/ClassBook.h"
#include "catalogue/core/ClassCounts.h"
#include "catalogue/core/ElementTypeBook.h"
#include "catalogue/frmClassEdit.h"

#include <QAction>
#include <QMenu>

T_frmClass::T_frmClass(TKVBookHost &AHost, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVClassBookData>(), AParent)
{
    // Each selection change re-evaluates the copy action; before AddExtraActions creates it the
    // pointer is null and UpdateCopyBaseParamAction does nothing.
    connect(this, &T_frmBook::SelectionChanged, this, &T_frmClass::UpdateCopyBaseParamAction);
}

TKVClassBookData &T_frmClass::ClassData() const
{
    // The static_cast holds because the constructor always hands the base a TKVClassBookData.
    return static_cast<TKVClassBookData &>(Data());
}

void T_frmClass::SetExclude(quint32 ADBId, quint32 AId)
{
    ClassData().SetExclude(ADBId, AId);
}

void T_frmClass::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    KVOpenClassCard(Host(), ADBId, AId, ACopy);
}

TKVOpenDataModeTypes T_frmClass::OpenDataModes() const
{
    const TKVCatalogueServices &services = KVCatalogueServices();
    // odmtClass is always offered; each other mode only when its service slot is set. For example,
    // with only PricesByClass set the result is {odmtClass, odmtElementSupplierOnClass}.
    TKVOpenDataModeTypes types{odmtClass};
    if (services.ElementTypesByClass)
        types.Include(odmtElementTypesOnClass);
    if (services.BaseParamsOfClass)
        types.Include(odmtBaseParamsOnClass);
    if (services.PricesByClass)
        types.Include(odmtElementSupplierOnClass);
    return types;
}

void T_frmClass::CarryOutOpenDataMode(TKVOpenDataModeType AMode)
{
    switch (AMode) {
    case odmtClass:
        OpenItem();
        break;
    case odmtElementTypesOnClass:
        OpenReferenceBook_ElementTypesByClass();
        break;
    case odmtBaseParamsOnClass:
        OpenReferenceBook_BaseParams();
        break;
    case odmtElementSupplierOnClass:
        OpenReferenceBook_ElementSupplier();
        break;
    // Modes that OpenDataModes does not offer are ignored.
    default:
        break;
    }
}

void T_frmClass::AddExtraActions()
{
    // Each action's enabled test returns whether its service slot is set; the trigger lambda goes
    // through the opener, which checks the selection as well.
    AddExtraAction(QStringLiteral("Типы элем."), QStringLiteral("&Типы элементов"), QKeySequence(Qt::CTRL | Qt::Key_E),
                   KVToolIcon(mtiElementTypes, QStyle::SP_FileDialogListView), true,
                   [] { return bool(KVCatalogueServices().ElementTypesByClass); },
                   [this] { OpenReferenceBook_ElementTypesByClass(); })
        ->setObjectName(QStringLiteral("ElementTypesAction"));
    AddExtraAction(QStringLiteral("Баз. парам."), QStringLiteral("&Базовые параметры"),
                   QKeySequence(Qt::CTRL | Qt::Key_B), KVToolIcon(mtiBaseParams, QStyle::SP_FileDialogInfoView), true,
                   [] { return bool(KVCatalogueServices().BaseParamsOfClass); },
                   [this] { OpenReferenceBook_BaseParams(); })
        ->setObjectName(QStringLiteral("BaseParamsAction"));
    // The prices action is kept so the extra functions submenu can be placed directly after it in
    // the pop-up menu.
    QAction *prices = AddExtraAction(
        QStringLiteral("Прайс"), QStringLiteral("&Прайс"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P),
        KVToolIcon(mtiPrices, QStyle::SP_FileDialogContentsView), true,
        [] { return bool(KVCatalogueServices().PricesByClass); }, [this] { OpenReferenceBook_ElementSupplier(); });
    prices->setObjectName(QStringLiteral("PricesAction"));

    // "Дополнительные функции" follows the book's own items in the pop-up menu.
    FExtraFunctionsMenu = new QMenu(QStringLiteral("Дополнительные функции"), this);
    FExtraFunctionsMenu->setObjectName(QStringLiteral("ExtraFunctionsMenu"));
    FActCopyBaseParam = FExtraFunctionsMenu->addAction(QStringLiteral("&Скопировать базовые параметры из класса..."));
    FActCopyBaseParam->setObjectName(QStringLiteral("CopyBaseParamAction"));
    connect(FActCopyBaseParam, &QAction::triggered, this, &T_frmClass::CopyBaseParamFromClass);
    const QList<QAction *> items = PopupMenu()->actions();
    // When prices is the last item, value() returns nullptr and insertMenu appends the submenu at
    // the end.
    PopupMenu()->insertMenu(items.value(items.indexOf(prices) + 1), FExtraFunctionsMenu);
    // Sets the first enabled state; no selection change has been signalled for the new action yet.
    UpdateCopyBaseParamAction();
}

void T_frmClass::UpdateCopyBaseParamAction()
{
    if (FActCopyBaseParam)
        FActCopyBaseParam->setEnabled(ActionState() && SelectedItemDBData().Select && !ReadOnlyDataBase());
}

void T_frmClass::OpenReferenceBook_ElementTypesByClass()
{
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    // The service is tested again here because this opener is also reached through
    // CarryOutOpenDataMode, not only through the enabled action.
    if (ActionState() && selected.Select && KVCatalogueServices().ElementTypesByClass)
        KVCatalogueServices().ElementTypesByClass(Host(), selected.DBId, selected.Id, true);
}

void T_frmClass::OpenReferenceBook_BaseParams()
{
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    if (ActionState() && selected.Select && KVCatalogueServices().BaseParamsOfClass)
        KVCatalogueServices().BaseParamsOfClass(Host(), selected.DBId, selected.Id);
}

void T_frmClass::OpenReferenceBook_ElementSupplier()
{
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    if (ActionState() && selected.Select && KVCatalogueServices().PricesByClass)
        KVCatalogueServices().PricesByClass(Host(), selected.DBId, selected.Id);
}

void T_frmClass::CopyBaseParamFromClass()
{
    // Taken by value, so the target stays fixed while the select dialog below runs.
    const TKVSelectedItemDBData target = SelectedItemDBData();
    if (!ActionState() || !target.Select || ReadOnlyDataBase() || !Host().Dm().GetDBConnected())
        return;
    // Preselects no class (ASelectId 0).
    const TKVSelectedItemDBData source = KVSelectClass(Host(), 0, 0, 0, 0);
    if (!source.Select)
        return;
    IKVProgress &progress = Host().Progress();
    // The progress stays shown for the whole copy and is hidden after KVCopyBaseParamsFromClass
    // returns.
    progress.ShowProgress();
    KVCopyBaseParamsFromClass(Host().Dm(), progress, Host().Messages(), target.DBId, target.Id, target.Name,
                              source.DBId, source.Id, source.Name);
    progress.HideProgress();
}

void T_frmClass::TakeKeptCounts()
{
    if (!ActionState() || !Host().Dm().GetDBConnected())
        return;
    TdmMain &dm = Host().Dm();
    std::vector<TKVPKey> changed;
    // Keys are collected first and the rows are re-read only after ForEach ends, so the class list
    // is not changed while it is being walked.
    ClassData().ClassList().ForEach([&](const TKVClass &AClass) {
        const qint32 kept = KVClassCounts::Find(dm, AClass.PKey());
        // A negative count on either side is skipped as unknown. For example, kept 5 against shown
        // 3 queues the row, while kept -1 leaves it alone.
        if (kept >= 0 && AClass.ElementTypesCount() >= 0 && kept != AClass.ElementTypesCount())
            changed.push_back(AClass.PKey());
    });
    // Read again as a change of the class: the row comes with its count.
    for (const TKVPKey key : changed)
        ExternalUpdateItemListByPKey(quint32(key >> 32), quint32(key & 0xffffffffu), iatChange);
}

// ---------------------------------------------------------------- windows

TfrmClass::TfrmClass(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBook(new T_frmClass(AHost), AParent)
{
}

void TfrmClass::FollowRecordChange(const QString &ABookKind, quint32 ADBId, quint32 AId,
                                   TKVItemActionType AActionType)
{
    // Only the book kind matters: any change to any element type re-checks every row of the tree.
    Q_UNUSED(ADBId)
    Q_UNUSED(AId)
    Q_UNUSED(AActionType)
    if (ABookKind == TKVElementTypeBookData::Kind())
        static_cast<T_frmClass *>(Frame())->TakeKeptCounts();
}

namespace {

T_frmClass *ExcludingFrame(TKVBookHost &AHost, quint32 AExcludeDBId, quint32 AExcludeId)
{
    auto *frame = new T_frmClass(AHost);
    // The exclusion is set right after construction, before the frame is handed to the select book
    // base.
    frame->SetExclude(AExcludeDBId, AExcludeId);
    return frame;
}

} // namespace

TfrmSelectClass::TfrmSelectClass(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId, quint32 AExcludeDBId,
                                 quint32 AExcludeId, QWidget *AParent)
    : TfrmSelectBook(ExcludingFrame(AHost, AExcludeDBId, AExcludeId), ASelectDBId, ASelectId, AParent)
{
}

QWidget *KVOpenReferenceBook_Classes(TKVBookHost &AHost)
{
    // Without a database connection the entry points open nothing and return null or an empty
    // result.
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    TKVWindowKey key;
    key.Kind = KVClassWindowKind();
    // The factory builds a window only when none with this key is open.
    return KVOpenBookWindow(AHost, key, [&AHost] { return new TfrmClass(AHost); });
}

TfrmBookEdit *KVOpenClassCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    return KVOpenBookCard(AHost, KVClassCardKind(), bkkCatalogue, ADBId, AId, ACreateCopyFlag,
                          [&AHost] { return new TfrmClassEdit(AHost); });
}

TKVSelectedItemDBData KVSelectClass(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId,
                                    quint32 AExcludeDBId, quint32 AExcludeId, QWidget *AParent)
{
    if (!AHost.Dm().GetDBConnected())
        return TKVSelectedItemDBData();
    TfrmSelectClass dialog(AHost, ASelectDBId, ASelectId, AExcludeDBId, AExcludeId,
                           AParent ? AParent : AHost.DialogParent());
    dialog.exec();
    // Result's Select is false when the dialog was cancelled.
    return dialog.Result();
}

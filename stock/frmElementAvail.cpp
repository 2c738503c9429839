/*
 * Provides the stock items book as a frame, a window and a select dialog, plus the functions that
 * open them. T_frmElementAvail adds to the generic book frame a count change, a card that opens
 * through a services table, and menu items for summary, replacements, web search and labels, whose
 * enabled state follows the selection. Both service tables may leave entries unset, so each action
 * checks its entry before calling it. Every open function goes through OpenKeyed: a key built from
 * the view mode and an owner reactivates an already open window, or else a new one is built and
 * registered.
 */
#include "stock/frmElementAvail.h"
#include "stock/ScanOpen.h"
#include "stock/frmLabels.h"

#include "books/BookHost.h"
#include "books/BookItemModel.h"
#include "catalogue/ElementTypeServices.h"
#include "core/Options.h"
#include "core/dmMain.h"
#include "stock/StockServices.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmListItemSelect.h"

#include <QMenu>
#include <QTreeView>

TKVStockServices &KVStockServices()
{
    // A function-local static: one shared table, made on first call, whose entries callers test
    // before use.
    static TKVStockServices services;
    return services;
}

// ---------------------------------------------------------------- frame

T_frmElementAvail::T_frmElementAvail(TKVBookHost &AHost, std::unique_ptr<TKVElementAvailBookData> AData,
                                     QWidget *AParent)
    : T_frmBook(AHost, std::move(AData), AParent)
{
    // Every selection change re-evaluates the enabled state of the menu items.
    connect(this, &T_frmBook::SelectionChanged, this, &T_frmElementAvail::UpdateOwnActions);
}

TKVElementAvailBookData &T_frmElementAvail::ElementAvailData() const
{
    // The cast holds because both constructors only ever pass TKVElementAvailBookData to the
    // frame.
    return static_cast<TKVElementAvailBookData &>(Data());
}

const TKVElementAvail *T_frmElementAvail::SelectedItem() const
{
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    // Gives null when nothing is selected, and also when the selected ID is not in the loaded data
    // (row -1).
    if (!selected.Select)
        return nullptr;
    const int row = ElementAvailData().IndexOfKey(KVLocalKey(selected.Id));
    return row >= 0 ? &ElementAvailData().Item(row) : nullptr;
}

bool T_frmElementAvail::CardAvailable() const
{
    return bool(KVStockServices().Card);
}

void T_frmElementAvail::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    Q_UNUSED(ADBId)
    const TKVStockServices &services = KVStockServices();
    if (!services.Card)
        return;
    // A new item starts in the place or with the element type of the view.
    quint32 typeDBId = 0, typeId = 0, storageId = 0;
    // Only a new item (AId 0) gets a preset. For example, a view of place 12 opens the card with
    // storageId 12, while a copy or an existing item passes zeros.
    if (AId == 0) {
        if (ListSelectDataMode() == easdmOnStorage) {
            storageId = StorageId();
        } else if (ListSelectDataMode() == easdmOnElementType) {
            typeDBId = ElementTypeDBId();
            typeId = ElementTypeId();
        }
    }
    services.Card(Host(), AId, ACopy, typeDBId, typeId, storageId);
}

void T_frmElementAvail::AddExtraActions()
{
    // Enabled only while a count-change service is set and the database is writable.
    FActCount = AddExtraAction(
        QStringLiteral("Количество"), QStringLiteral("&Количество..."), QKeySequence(Qt::Key_Insert),
        KVToolIcon(mtiChangeCount, QStyle::SP_ArrowUp), true,
        [this] { return bool(KVStockServices().ChangeCount) && !ReadOnlyDataBase(); }, [this] { ChangeCount(); });
    FActCount->setObjectName(QStringLiteral("ChangeCountAction"));

    // Menu items without buttons, after the extra actions.
    QMenu *menu = PopupMenu();
    const QList<QAction *> items = menu->actions();
    const int after = int(items.indexOf(FActCount));
    // New items go right after FActCount. If it is last or absent, before is null and insertAction
    // appends them at the end.
    QAction *before = after >= 0 && after + 1 < items.size() ? items.at(after + 1) : nullptr;
    const auto menuAction = [this](const QString &AText, const QKeySequence &AKey,
                                   void (T_frmElementAvail::*ASlot)()) {
        auto *action = new QAction(AText, this);
        action->setShortcut(AKey);
        // The shortcuts fire only while focus is inside this frame, so two open stock windows do
        // not both react.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, ASlot);
        return action;
    };
    FActSummary = menuAction(QStringLiteral("&Сводная информация по типу элемента"), QKeySequence(Qt::CTRL | Qt::Key_D),
                             &T_frmElementAvail::OpenReferenceBook_ElementTypeSummary);
    FActWebSearch = menuAction(QStringLiteral("По&иск по названию в Сети..."), QKeySequence(Qt::CTRL | Qt::Key_W),
                               &T_frmElementAvail::WebSearch);
    FActSummary->setObjectName(QStringLiteral("SummaryAction"));
    FActWebSearch->setObjectName(QStringLiteral("WebSearchAction"));
    menu->insertAction(before, FActSummary);
    menu->insertAction(before, FActWebSearch);
    FActReplacements = menuAction(QStringLiteral("Замены в наличии..."), QKeySequence(),
                                  &T_frmElementAvail::ShowReplacements);
    FActReplacements->setObjectName(QStringLiteral("ReplacementsAction"));
    // Placed before the web search item, so the menu order is summary, replacements, web search,
    // labels.
    menu->insertAction(FActWebSearch, FActReplacements);
    // Labels of the selected item or of every item shown.
    FActLabels = menuAction(QStringLiteral("Печать этикеток..."), QKeySequence(Qt::CTRL | Qt::Key_P),
                            &T_frmElementAvail::PrintLabels);
    FActLabels->setObjectName(QStringLiteral("LabelsAction"));
    menu->insertAction(before, FActLabels);
    // Added to the widget too, so Ctrl+P works without opening the menu.
    addAction(FActLabels);
    // Labels need at least one row shown; this is checked each time the menu is about to open.
    connect(menu, &QMenu::aboutToShow, this, [this] { FActLabels->setEnabled(Model().rowCount() > 0); });
    UpdateOwnActions();
}

void T_frmElementAvail::PrintLabels()
{
    KVOpenElementAvailLabels(Host(), *this, window());
}

void T_frmElementAvail::UpdateOwnActions()
{
    // SelectionChanged can arrive before AddExtraActions has made the actions.
    if (!FActSummary)
        return;
    // Outside action state, no item counts as selected, and all three items are disabled.
    const TKVElementAvail *item = ActionState() ? SelectedItem() : nullptr;
    const TKVElementTypeServices &services = KVElementTypeServices();
    FActSummary->setEnabled(item && item->ElementTypeId() != 0 && bool(services.Summary));
    FActReplacements->setEnabled(item && item->ElementTypeId() != 0 && bool(services.Replacements));
    FActWebSearch->setEnabled(item && bool(services.WebSearchPatternNames) && bool(services.WebSearch));
}

void T_frmElementAvail::ChangeCount()
{
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    const TKVStockServices &services = KVStockServices();
    // Any unmet condition returns silently, without a message.
    if (!ActionState() || !selected.Select || !services.ChangeCount || !Host().Dm().GetDBConnected()
        || ReadOnlyDataBase())
        return;
    services.ChangeCount(*this, selected.Id);
}

bool T_frmElementAvail::UpdateItemCount(quint32 AId, double ACount, const QDateTime &ARevDateTime)
{
    // A negative row means the item is not in this list; the model is left untouched and false is
    // returned.
    const int row = ElementAvailData().UpdateCountAndRevDate(AId, ACount, ARevDateTime);
    if (row < 0)
        return false;
    Model().RecordChanged(row);
    return true;
}

void T_frmElementAvail::OpenReferenceBook_ElementTypeSummary()
{
    const TKVElementAvail *item = ActionState() ? SelectedItem() : nullptr;
    const TKVElementTypeServices &services = KVElementTypeServices();
    // The summary needs an item with a non-zero element type and an open database.
    if (item && item->ElementTypeId() != 0 && services.Summary && Host().Dm().GetDBConnected())
        services.Summary(Host(), item->ElementTypeDBId(), item->ElementTypeId());
}

void T_frmElementAvail::ShowReplacements()
{
    const TKVElementAvail *item = ActionState() ? SelectedItem() : nullptr;
    const TKVElementTypeServices &services = KVElementTypeServices();
    if (item && item->ElementTypeId() != 0 && services.Replacements && Host().Dm().GetDBConnected())
        services.Replacements(Host(), item->ElementTypeDBId(), item->ElementTypeId(), item->ElementTypeName(),
                              window());
}

void T_frmElementAvail::WebSearch()
{
    const TKVElementTypeServices &services = KVElementTypeServices();
    const TKVElementAvail *item = ActionState() ? SelectedItem() : nullptr;
    if (!item || !services.WebSearchPatternNames || !services.WebSearch)
        return;
    const QString name = item->ElementTypeName();
    int index = -1;
    QString text;
    // The search runs only when the list dialog returns true and a pattern index was picked.
    if (TfrmListItemSelect::Execute(QStringLiteral("Искать на сайте"), services.WebSearchPatternNames(), -1, true,
                                    index, text, Host().DialogParent() ? Host().DialogParent() : window())
        && index >= 0)
        services.WebSearch(index, name);
}

// ---------------------------------------------------------------- windows

TfrmElementAvail::TfrmElementAvail(TKVBookHost &AHost, std::unique_ptr<TKVElementAvailBookData> AData,
                                   QWidget *AParent)
    : TfrmBook(new T_frmElementAvail(AHost, std::move(AData)), AParent)
{
}

T_frmElementAvail *TfrmElementAvail::ElementAvailFrame() const
{
    // The cast holds because the constructor always passes a T_frmElementAvail.
    return static_cast<T_frmElementAvail *>(Frame());
}

namespace {

std::unique_ptr<TKVElementAvailBookData> SelectData(TKVElementAvailListSelectDataMode AMode, quint32 AElementTypeDBId,
                                                    quint32 AElementTypeId, quint32 AStorageId)
{
    switch (AMode) {
    case easdmOnStorage: return TKVElementAvailBookData::CreateOnStorage(AStorageId);
    case easdmOnElementType: return TKVElementAvailBookData::CreateOnElementType(AElementTypeDBId, AElementTypeId);
    // Every other mode shows the full list in the select dialog.
    default: break;
    }
    return TKVElementAvailBookData::Create();
}

} // namespace

TfrmSelectElementAvail::TfrmSelectElementAvail(TKVBookHost &AHost, quint32 ASelectId,
                                               TKVElementAvailListSelectDataMode AListSelectDataMode,
                                               quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AStorageId,
                                               QWidget *AParent)
    : TfrmSelectBook(new T_frmElementAvail(AHost, SelectData(AListSelectDataMode, AElementTypeDBId, AElementTypeId,
                                                             AStorageId)),
                     0, ASelectId, AParent)
{
}

TKVSelectedLocalItemDBData TfrmSelectElementAvail::LocalResult() const
{
    // Copies the four result fields into the local result type.
    TKVSelectedLocalItemDBData result;
    result.Select = Result().Select;
    result.Id = Result().Id;
    result.Tag = Result().Tag;
    result.Name = Result().Name;
    return result;
}

namespace {

// Makes, initialises, registers and shows a stock window; its caption is
// that of its view, with the names read by the load.
QWidget *OpenListWindow(TKVBookHost &AHost, const TKVWindowKey &AKey, std::unique_ptr<TKVElementAvailBookData> AData)
{
    auto *window = new TfrmElementAvail(AHost, std::move(AData));
    // Init comes before the caption, because the caption uses names read by the load.
    window->Init();
    window->setWindowTitle(window->Frame()->Data().WindowCaption());
    AHost.Registry().Register(AKey, window);
    AHost.ShowChild(window);
    // The remembered size is applied only after the window has been registered and shown.
    window->ApplyRememberedSize();
    return window;
}

QWidget *OpenKeyed(TKVBookHost &AHost, TKVElementAvailListSelectDataMode AMode, const QString &AOwner,
                   const std::function<std::unique_ptr<TKVElementAvailBookData>()> &AData)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // Opening place 5 twice builds the same key, so the second call only activates the first
    // window.
    const TKVWindowKey key{KVElementAvailWindowKind(), int(AMode), AOwner};
    if (QWidget *open = AHost.Registry().Activate(key))
        return open;
    // The data factory is called only when a new window is needed.
    return OpenListWindow(AHost, key, AData());
}

// A key that is never asked for again: a window of its own.
QString UniqueOwner()
{
    // Gives "1", "2" and so on, never repeating within a run, so each search opens its own window.
    static quint64 searches = 0;
    return QString::number(++searches);
}

} // namespace

QWidget *KVOpenElementAvailAll(TKVBookHost &AHost)
{
    return OpenKeyed(AHost, easdmAll, QString(), [] { return TKVElementAvailBookData::Create(); });
}

QWidget *KVOpenElementAvailOnStorage(TKVBookHost &AHost, quint32 AStorageId)
{
    return OpenKeyed(AHost, easdmOnStorage, TKVWindowKey::LocalOwner(AStorageId),
                     [AStorageId] { return TKVElementAvailBookData::CreateOnStorage(AStorageId); });
}

QWidget *KVOpenElementAvailOnElementType(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId)
{
    return OpenKeyed(AHost, easdmOnElementType, TKVWindowKey::CatalogueOwner(AElementTypeDBId, AElementTypeId), [=] {
        return TKVElementAvailBookData::CreateOnElementType(AElementTypeDBId, AElementTypeId);
    });
}

QWidget *KVOpenElementAvailByName(TKVBookHost &AHost, const QString &AFindStr)
{
    return OpenKeyed(AHost, easdmOnElementTypeName, TKVWindowKey::TextOwner(AFindStr),
                     [&AFindStr] { return TKVElementAvailBookData::CreateOnTypeName(AFindStr); });
}

QWidget *KVOpenElementAvailByMarking(TKVBookHost &AHost, const QString &AFindStr)
{
    return OpenKeyed(AHost, easdmOnMarking, TKVWindowKey::TextOwner(AFindStr),
                     [&AFindStr] { return TKVElementAvailBookData::CreateOnMarking(AFindStr); });
}

QWidget *KVOpenElementAvailByNominal(TKVBookHost &AHost, TKVElementAvailNominalSearchType ASearchType,
                                     quint32 AUnitDBId, quint32 AUnitId, double AValue1, double AValue2)
{
    return OpenKeyed(AHost, easdmOnNominal, UniqueOwner(), [=] {
        return TKVElementAvailBookData::CreateOnNominal(ASearchType, AValue1, AValue2, AUnitDBId, AUnitId);
    });
}

QWidget *KVOpenElementAvailByRevDate(TKVBookHost &AHost, quint32 AStorageId, const QDate &ABegin, const QDate &AEnd)
{
    return OpenKeyed(AHost, easdmOnRevDate, UniqueOwner(),
                     [=] { return TKVElementAvailBookData::CreateOnRevDate(ABegin, AEnd, AStorageId); });
}

QWidget *KVOpenElementAvailMain(TKVBookHost &AHost)
{
    TdmMain &dm = AHost.Dm();
    if (!dm.GetDBConnected())
        return nullptr;
    const TKVStockServices &services = KVStockServices();
    // When the option is set and a place selector exists, the user picks a place first; cancelling
    // opens nothing.
    if (dm.Options().SelectStorage && services.SelectStorage) {
        const TKVSelectedLocalItemDBData place = services.SelectStorage(AHost, 0, AHost.DialogParent());
        if (!place.Select)
            return nullptr;
        return KVOpenElementAvailOnStorage(AHost, place.Id);
    }
    return KVOpenElementAvailAll(AHost);
}

void KVRefreshElementAvailInRB(TKVBookHost &AHost, quint32 AElementAvailId)
{
    // Notifies the open stock item lists of the kind, with DBID 0, that item AElementAvailId has
    // changed.
    KVNotifyBookLists(AHost, TKVElementAvailBookData::Kind(), 0, AElementAvailId, iatChange);
}

TKVSelectedLocalItemDBData KVSelectElementAvail(TKVBookHost &AHost, quint32 ASelectId,
                                                TKVElementAvailListSelectDataMode AListSelectDataMode,
                                                quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AStorageId,
                                                QWidget *AParent)
{
    // Without a connection, a default-constructed result is returned and no dialog is shown.
    if (!AHost.Dm().GetDBConnected())
        return TKVSelectedLocalItemDBData();
    TfrmSelectElementAvail dialog(AHost, ASelectId, AListSelectDataMode, AElementTypeDBId, AElementTypeId, AStorageId,
                                  AParent ? AParent : AHost.DialogParent());
    // The dialog runs modally, and its result is read after it closes.
    dialog.exec();
    return dialog.LocalResult();
}

// A scanned label typed into the filter line opens its record.
bool T_frmElementAvail::FilterTextTaken(const QString &AText)
{
    // Any result other than sttNotScan counts as handled, so the filter does not take the text.
    return KVOpenScannedText(Host(), AText) != sttNotScan;
}

/*
 * Builds and runs the pins window of one element type: a toolbar, a delayed filter edit, a
 * sortable list and a count label over the TKVPinBookData held in FData. Init loads rows through
 * the host's data module, and FillView turns each filtered row into a TPinItem that carries its
 * number and key in item roles. CurrentRowChanged copies the current item into
 * FSelectedItemDBData, and every action reads that copy rather than the list. Deleting, refreshing
 * and updates from other windows change FData, refill the list and then reselect by key or by
 * number. The window size and column widths are read after the first fill and written back once at
 * closing.
 */
#include "catalogue/frmPin.h"

#include "books/core/RBLocalConfig.h"
#include "books/frmBook.h"
#include "catalogue/frmPinEdit.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "exchange/frmExportFromView.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmHelp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Roles stored on column 0 of each item: the row's pin number, used for numeric sorting and
// lookup, and the record's DBId and Id, both 0 for a numbered row with no stored pin.
enum TRoles : int { rNum = Qt::UserRole, rDBId, rId };

// A row of the list: the number column sorts as an integer, the others as
// text.
class TPinItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares by the tree's current sort column, or by column 0 when the item is in no tree. The
    // number column compares rNum as integers so that 2 sorts before 10; as text, "10" would sort
    // before "2".
    bool operator<(const QTreeWidgetItem &AOther) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 0)
            return data(0, rNum).toUInt() < AOther.data(0, rNum).toUInt();
        // All other columns compare as text, ignoring case.
        return text(column).compare(AOther.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

TfrmPin::TfrmPin(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId, QWidget *AParent)
    : TKVDataWindow(AParent), FHost(AHost), FData(AElementTypeDBId, AElementTypeId)
{
    // The window deletes itself once closed, so the configuration that closeEvent saves through
    // UnInit is written before destruction.
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls start empty; Init must be called afterwards to load and show rows, as
    // KVOpenPinsOfElementType does.
    CreateControls();
}

TfrmPin::~TfrmPin() = default;

void TfrmPin::CreateControls()
{
    // Each action is owned by the window and added to it, and its shortcut works while focus is
    // anywhere inside the window. An empty key sequence leaves the action with no shortcut.
    const auto make = [this](const QString &AText, const QKeySequence &AKey, const QIcon &AIcon,
                             void (TfrmPin::*ASlot)(), const char *AName) {
        auto *action = new QAction(AIcon, AText, this);
        if (!AKey.isEmpty()) {
            action->setShortcut(AKey);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        action->setObjectName(QLatin1String(AName));
        connect(action, &QAction::triggered, this, ASlot);
        addAction(action);
        return action;
    };
    FActCopyName = make(QStringLiteral("&Скопировать название"), QKeySequence(Qt::CTRL | Qt::Key_C),
                        KVToolIcon(mtiCopyName, QStyle::SP_FileLinkIcon), &TfrmPin::CopyName, "CopyNameAction");
    FActOpen = make(QStringLiteral("&Редактировать"), QKeySequence(Qt::CTRL | Qt::Key_O),
                    KVToolIcon(mtiEdit, QStyle::SP_FileDialogDetailedView), &TfrmPin::OpenItem, "OpenAction");
    FActDelete = make(QStringLiteral("&Удалить"), QKeySequence(Qt::Key_Delete),
                      KVToolIcon(mtiDelete, QStyle::SP_TrashIcon), &TfrmPin::DeleteItem, "DeleteAction");
    FActRefresh = make(QStringLiteral("&Обновить"), QKeySequence(Qt::CTRL | Qt::Key_R),
                       KVToolIcon(mtiRefresh, QStyle::SP_BrowserReload), &TfrmPin::RefreshData, "RefreshAction");
    FActExport = make(QStringLiteral("&Экспорт данных в файл..."), QKeySequence(),
                      KVToolIcon(mtiExportFile, QStyle::SP_DialogSaveButton), &TfrmPin::ExportData, "ExportAction");
    FActItemInfo = make(QStringLiteral("Подробная информация о записи..."), QKeySequence(),
                        KVToolIcon(mtiInfo, QStyle::SP_MessageBoxInformation), &TfrmPin::ItemInfo,
                        "ItemInfoAction");
    // The help action is not added to the window, so it has no shortcut and is reached only from
    // the popup menu.
    FActHelp = new QAction(KVToolIcon(mtiHelp, QStyle::SP_DialogHelpButton), QStringLiteral("&Помощь по справочнику"),
                           this);
    connect(FActHelp, &QAction::triggered, this, [] { KVShowHelpTopic(TKVPinBookData::HelpTopic()); });

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Toolbar buttons are separate actions with shorter captions. Triggering one triggers the real
    // action, and each button follows the enabled state of its action, so UpdateActions only has
    // to set the originals.
    const auto button = [this](QAction *AAction, const QString &AText) {
        QAction *shown = FToolBar->addAction(AAction->icon(), AText);
        connect(shown, &QAction::triggered, AAction, &QAction::trigger);
        connect(AAction, &QAction::enabledChanged, shown, &QAction::setEnabled);
    };
    button(FActOpen, QStringLiteral("Изменить"));
    button(FActDelete, QStringLiteral("Удалить"));
    button(FActRefresh, QStringLiteral("Обновить"));

    FPopupMenu = new QMenu(this);
    FPopupMenu->addAction(FActCopyName);
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(FActOpen);
    FPopupMenu->addAction(FActDelete);
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(FActRefresh);
    FPopupMenu->addAction(FActExport);
    FPopupMenu->addAction(FActItemInfo);
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(FActHelp);

    FFilterEdit = new QLineEdit(this);
    FFilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FFilterEdit->setPlaceholderText(QStringLiteral("Фильтр по обозначению"));
    FFilterEdit->setClearButtonEnabled(true);
    // eventFilter handles Enter in the filter edit.
    FFilterEdit->installEventFilter(this);
    // The list follows the typed text after the same pause as the books'.
    FFilterDelay = new QTimer(this);
    FFilterDelay->setObjectName(QStringLiteral("FilterDelay"));
    FFilterDelay->setSingleShot(true);
    FFilterDelay->setInterval(T_frmBook::KVFilterDelayMs);
    connect(FFilterDelay, &QTimer::timeout, this, &TfrmPin::ApplyFilter);
    // Each text change restarts the single-shot timer, so ApplyFilter runs once, after typing
    // pauses for KVFilterDelayMs. Enter applies the filter at once through eventFilter.
    connect(FFilterEdit, &QLineEdit::textChanged, FFilterDelay, qOverload<>(&QTimer::start));

    FListView = new QTreeWidget(this);
    FListView->setObjectName(QStringLiteral("ListView"));
    FListView->setRootIsDecorated(false);
    FListView->setUniformRowHeights(true);
    FListView->setAllColumnsShowFocus(true);
    FListView->setSelectionMode(QAbstractItemView::SingleSelection);
    FListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // eventFilter handles Enter in the list.
    FListView->installEventFilter(this);
    QStringList captions;
    // The column list sets the captions and the starting widths. FillView fills the same number of
    // columns, and widths stored in the configuration override these.
    const QList<TKVBookColumn> columns = TKVPinBookData::Columns();
    for (const TKVBookColumn &column : columns)
        captions << column.Caption;
    FListView->setHeaderLabels(captions);
    for (int i = 0; i < columns.size(); ++i)
        FListView->setColumnWidth(i, columns[i].Width);
    FListView->header()->setSectionsClickable(true);
    // With the indicator hidden, the list keeps FData's row order until a header is clicked.
    FListView->header()->setSortIndicatorShown(false);
    connect(FListView->header(), &QHeaderView::sectionClicked, this, [this](int AColumn) {
        QHeaderView *header = FListView->header();
        // A click on a new column sorts it ascending. Only a second click on the column already
        // sorted ascending sorts it descending, so clicks on one column go ascending, descending,
        // ascending.
        const Qt::SortOrder order = header->isSortIndicatorShown() && header->sortIndicatorSection() == AColumn
                                            && header->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        // Once the indicator is shown, FillView applies the same sort again after every refill.
        header->setSortIndicatorShown(true);
        header->setSortIndicator(AColumn, order);
        FListView->sortItems(AColumn, order);
    });
    connect(FListView, &QTreeWidget::currentItemChanged, this, &TfrmPin::CurrentRowChanged);
    connect(FListView, &QTreeWidget::itemDoubleClicked, this, &TfrmPin::OpenItem);
    connect(FListView, &QWidget::customContextMenuRequested, this, [this](const QPoint &APos) {
        // The enabled states are rebuilt before the menu opens, so they reflect the current
        // read-only state and not the state at the last selection change.
        UpdateActions();
        FPopupMenu->popup(FListView->viewport()->mapToGlobal(APos));
    });

    FCountPanel = new QLabel(this);
    FCountPanel->setObjectName(QStringLiteral("CountPanel"));
    FCountPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FCountPanel->setFrameShape(QFrame::StyledPanel);
    FCountPanel->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(FToolBar);
    layout->addWidget(FFilterEdit);
    layout->addWidget(FListView, 1);
    layout->addWidget(FCountPanel);
    setMinimumSize(300, 180);
}

bool TfrmPin::Connected() const
{
    return FHost.Dm().GetDBConnected();
}

bool TfrmPin::ReadOnlyDataBase() const
{
    const TdmMain &dm = FHost.Dm();
    // The database counts as read-only when the options force it or when the current database is
    // read-only.
    return dm.Options().ReadOnlyInForce || dm.GetCurrentDBReadOnly();
}

void TfrmPin::Init()
{
    // Init starts with a "containing" filter; the filter text keeps its member value.
    FFilterType = ftContaining;
    FHost.Progress().ShowProgress();
    LoadData();
    FillView();
    FHost.Progress().HideProgress();
    UpdateCaption();
    // The configuration is read after the fill, so stored column widths replace the widths set in
    // CreateControls.
    LoadRBLocalConfig();
}

void TfrmPin::UnInit()
{
    // Guarded so that repeated closing saves the configuration only once.
    if (FUnInitDone)
        return;
    FUnInitDone = true;
    SaveRBLocalConfig();
}

void TfrmPin::closeEvent(QCloseEvent *AEvent)
{
    UnInit();
    AEvent->accept();
}

void TfrmPin::UpdateCaption()
{
    setWindowTitle(FData.WindowCaption());
    // The host is told so it can show the new caption.
    FHost.ChildCaptionChanged(this);
}

void TfrmPin::LoadData()
{
    // Without a connection FData keeps whatever it holds, and FillView shows that.
    if (!Connected())
        return;
    FData.LoadData(FHost.Dm(), FHost.Progress());
}

void TfrmPin::FillView()
{
    // FFilling makes CurrentRowChanged ignore the item changes caused by clearing and adding
    // items.
    FFilling = true;
    // FData applies the filter, and the loop below reads only the rows it then reports.
    FData.SetFilter(FFilterStr, FFilterType);
    FListView->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(FData.RowCount());
    for (int row = 0; row < FData.RowCount(); ++row) {
        auto *item = new TPinItem;
        for (int column = 0; column < TKVPinBookData::Columns().size(); ++column)
            item->setText(column, FData.Cell(row, column));
        const TKVPin *pin = FData.RowPin(row);
        // Every row carries its number; DBId and Id are 0 when the row holds no stored pin.
        item->setData(0, rNum, uint(FData.Row(row).Num));
        item->setData(0, rDBId, pin ? pin->DBId() : 0u);
        item->setData(0, rId, pin ? pin->Id() : 0u);
        items << item;
    }
    FListView->addTopLevelItems(items);
    QHeaderView *header = FListView->header();
    if (header->isSortIndicatorShown())
        FListView->sortItems(header->sortIndicatorSection(), header->sortIndicatorOrder());
    FFilling = false;
    // The selection is always reset after a refill. Callers that want a row selected again, such
    // as RefreshData, DeleteItem and ExternalUpdateItemListByPKey, must reselect it themselves.
    FSelectedItemDBData = TKVSelectedItemDBData();
    FListView->setCurrentItem(nullptr);
    UpdateCountPanel();
    UpdateActions();
}

void TfrmPin::UpdateCountPanel()
{
    FCountPanel->setText(KVCountPanelText(FListView->topLevelItemCount()));
}

int TfrmPin::SelectedRow() const
{
    QTreeWidgetItem *item = FListView->currentItem();
    // The index follows the displayed order, which sorting may change; it is -1 with no current
    // item.
    return item ? FListView->indexOfTopLevelItem(item) : -1;
}

quint16 TfrmPin::SelectPinNum() const
{
    // Tag is kept within 1..65535 by CurrentRowChanged, so the cast to 16 bits does not lose
    // digits.
    return FSelectedItemDBData.Select ? quint16(FSelectedItemDBData.Tag) : 0;
}

void TfrmPin::CurrentRowChanged()
{
    if (FFilling)
        return;
    FSelectedItemDBData = TKVSelectedItemDBData();
    QTreeWidgetItem *item = FListView->currentItem();
    if (item) {
        bool ok = false;
        // The number is read from the text of column 0, not from rNum. A row counts as selected
        // only when that text parses to 1..65535, so a text of "0" or an empty one leaves nothing
        // selected. The name is taken from column 1.
        const uint num = item->text(0).toUInt(&ok);
        if (ok && num >= 1 && num <= 65535) {
            FSelectedItemDBData.Select = true;
            FSelectedItemDBData.DBId = item->data(0, rDBId).toUInt();
            FSelectedItemDBData.Id = item->data(0, rId).toUInt();
            FSelectedItemDBData.Tag = qint32(num);
            FSelectedItemDBData.Name = item->text(1);
        }
    }
    UpdateActions();
}

void TfrmPin::UpdateActions()
{
    const bool selected = FSelectedItemDBData.Select;
    // A stored pin can be opened even in a read-only database, for viewing. An empty numbered row
    // can be opened only when the database is writable, because opening it creates the pin. Delete
    // needs a stored pin and a writable database. Copy and info need a stored pin, and info also
    // needs the ItemInfo service to be set.
    const bool stored = selected && FSelectedItemDBData.Id != 0;
    const bool writable = !ReadOnlyDataBase();
    FActOpen->setEnabled(stored || (selected && writable));
    FActDelete->setEnabled(stored && writable);
    FActCopyName->setEnabled(stored);
    FActItemInfo->setEnabled(stored && bool(KVBookServices().ItemInfo));
}

void TfrmPin::SelectRow(int ARow)
{
    // A negative row, or one past the end (topLevelItem returns null), clears the current item.
    QTreeWidgetItem *item = ARow >= 0 ? FListView->topLevelItem(ARow) : nullptr;
    FListView->setCurrentItem(item);
    if (item)
        FListView->scrollToItem(item);
    // Called directly, so the selection data is rebuilt even when the current item does not
    // change.
    CurrentRowChanged();
}

void TfrmPin::SelectPinRow(quint16 ANum)
{
    // Finds the first row carrying the number in display order. When no row carries it, the
    // selection is cleared.
    for (int row = 0; row < FListView->topLevelItemCount(); ++row) {
        if (FListView->topLevelItem(row)->data(0, rNum).toUInt() == ANum) {
            SelectRow(row);
            return;
        }
    }
    SelectRow(-1);
}

void TfrmPin::ApplyFilter()
{
    // The timer is stopped so that a filter applied by Enter is not applied a second time on
    // timeout.
    FFilterDelay->stop();
    FFilterStr = KVNormalizeFilter(FFilterEdit->text());
    FillView();
}

void TfrmPin::CopyName()
{
    if (!FSelectedItemDBData.Select || FSelectedItemDBData.Id == 0)
        return;
    // The clipboard gets the name followed by the number in brackets; for example, name A on pin 3
    // gives "A [3]".
    QApplication::clipboard()->setText(
        QStringLiteral("%1 [%2]").arg(FSelectedItemDBData.Name).arg(FSelectedItemDBData.Tag));
}

void TfrmPin::OpenItem()
{
    if (!Connected() || !FSelectedItemDBData.Select)
        return;
    // This check matches UpdateActions: an empty row opens only in a writable database. The number
    // is passed on so that the card makes the pin of that number.
    if (FSelectedItemDBData.Id == 0 && ReadOnlyDataBase())
        return;
    KVOpenPinCard(FHost, FSelectedItemDBData.DBId, FSelectedItemDBData.Id, ElementTypeDBId(), ElementTypeId(),
                  quint16(FSelectedItemDBData.Tag));
}

void TfrmPin::DeleteItem()
{
    // These are the same conditions that enable the delete action. They are checked again because
    // the slot is also reached by its shortcut.
    if (!Connected() || ReadOnlyDataBase() || !FSelectedItemDBData.Select || FSelectedItemDBData.Id == 0)
        return;
    // The key and number are copied first, because the refill below resets FSelectedItemDBData.
    const quint32 dbid = FSelectedItemDBData.DBId;
    const quint32 id = FSelectedItemDBData.Id;
    const quint16 num = quint16(FSelectedItemDBData.Tag);
    TKVMessageService &messages = FHost.Messages();
    // A record with DBId 0 is reported as a system record and may be deleted only when the BLIMod
    // option is set.
    if (dbid == 0 && !FHost.Dm().Options().BLIMod) {
        messages.ShowMessage(KVBookText::SystemRecord(), mtError, mbOK);
        return;
    }
    if (messages.ShowMessage(KVBookText::DeleteQuestion(), mtWarning, TKVButtons(mbYes) | mbNo) != mbYes)
        return;
    // Any result other than brDone counts as a failure, and nothing else changes.
    if (FData.DeleteRecord(FHost.Dm(), dbid, id) != brDone) {
        messages.ShowMessage(QStringLiteral("Запись не была удалена"), mtError, mbOK);
        return;
    }
    // After deletion, dependent windows are closed and the pin is removed from FData. The row of
    // its number is then reselected, which now shows an empty numbered row, or clears the
    // selection if no row carries that number. Finally, other lists are notified.
    KVCloseRecordDependents(FHost, BookKind(), dbid, id);
    ExternalUpdateItemListByPKey(dbid, id, iatDelete);
    SelectPinRow(num);
    KVNotifyBookLists(FHost, BookKind(), dbid, id, iatDelete);
}

void TfrmPin::RefreshData()
{
    if (!Connected())
        return;
    // The selection is kept before FillView resets it.
    const TKVSelectedItemDBData kept = FSelectedItemDBData;
    FHost.Progress().ShowProgress();
    LoadData();
    FillView();
    FHost.Progress().HideProgress();
    UpdateCaption();
    if (!kept.Select)
        return;
    // A stored pin is found again by its key. If it is gone, the list stays unselected and no
    // fallback to its number is made.
    if (kept.Id != 0) {
        for (int row = 0; row < FListView->topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = FListView->topLevelItem(row);
            if (item->data(0, rDBId).toUInt() == kept.DBId && item->data(0, rId).toUInt() == kept.Id) {
                SelectRow(row);
                return;
            }
        }
        return;
    }
    // An empty numbered row is found again by its number.
    SelectPinRow(quint16(kept.Tag));
}

void TfrmPin::ItemInfo()
{
    if (FSelectedItemDBData.Select && FSelectedItemDBData.Id != 0 && KVBookServices().ItemInfo)
        KVBookServices().ItemInfo(FHost, BookKind(), FSelectedItemDBData.DBId, FSelectedItemDBData.Id);
}

void TfrmPin::ExportData()
{
    // Exports the list as displayed, filtered and sorted, under the title "element type - book
    // title".
    KVExportFromView(FListView, QStringLiteral("%1 - %2").arg(ElementTypeName(), TKVPinBookData::BookTitle()),
                     FHost.Messages(), FHost.Progress());
}

void TfrmPin::ExternalUpdateItemListByPKey(quint32 ADBId, quint32 AId, TKVItemActionType AActionType)
{
    // Changes with Id 0 are ignored. Deletion removes the row from FData; any other action reloads
    // that one pin, and only brFailed counts as no change. The list is refilled only when
    // something changed.
    if (AId == 0 || !Connected())
        return;
    const TKVSelectedItemDBData kept = FSelectedItemDBData;
    bool changed = false;
    if (AActionType == iatDelete)
        changed = FData.RemoveByKey(ADBId, AId);
    else
        changed = FData.ReloadOne(FHost.Dm(), ADBId, AId) != brFailed;
    if (!changed)
        return;
    FillView();
    // The selected row stays selected: by its number, which a pin keeps
    // for good, whether it now holds the pin or is empty.
    if (kept.Select)
        SelectPinRow(quint16(kept.Tag));
}

bool TfrmPin::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    // The window depends only on its own element type record, and only under the element type book
    // kind.
    return ABookKind == TKVPinBookData::ElementTypeKind() && ElementTypeDBId() == ADBId && ElementTypeId() == AId;
}

bool TfrmPin::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress && (AWatched == FListView || AWatched == FFilterEdit)) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Enter in the filter edit applies the filter at once; Enter in the list opens the
        // selected row. With Ctrl held, the window frame also closes. Enter is consumed in both
        // cases, and every other event goes to the base class.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter) {
            if (AWatched == FFilterEdit)
                ApplyFilter();
            else
                OpenItem();
            if (key->modifiers() & Qt::ControlModifier)
                KVCloseWindowFrame(this);
            return true;
        }
    }
    return TKVDataWindow::eventFilter(AWatched, AEvent);
}

void TfrmPin::LoadRBLocalConfig()
{
    TKVRBLocalConfig config;
    // 500 by 180 is used when no configuration is stored. Stored widths are applied to the columns
    // by index.
    config.Width = 500;
    config.Height = 180;
    const int columns = FListView->columnCount();
    if (KVLoadRBLocalConfig(FHost.Dm(), FData.LocalConfigKey(), columns, config)) {
        for (auto it = config.ColumnWidths.cbegin(); it != config.ColumnWidths.cend(); ++it)
            FListView->setColumnWidth(it.key(), it.value());
    }
    // Stored sizes below 300 wide or 180 high fall back to 500 and 180. For example, a stored
    // width of 250 becomes 500, and a stored height of 150 becomes 180.
    FRBWinWidth = config.Width >= 300 ? config.Width : 500;
    FRBWinHeight = config.Height >= 180 ? config.Height : 180;
    resize(FRBWinWidth, FRBWinHeight);
}

void TfrmPin::SaveRBLocalConfig()
{
    // Without a connection nothing is saved.
    if (!Connected())
        return;
    // The state is taken from the parent frame when there is one. While minimized or maximized,
    // the last normal size, loaded or saved earlier, is kept instead of the current one.
    QWidget *frame = parentWidget() ? parentWidget() : this;
    if (!(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        FRBWinWidth = width();
        FRBWinHeight = height();
    }
    QList<int> widths;
    // The widths of all columns are saved in index order.
    for (int i = 0; i < FListView->columnCount(); ++i)
        widths << FListView->columnWidth(i);
    KVSaveRBLocalConfig(FHost.Dm(), FData.LocalConfigKey(), FRBWinWidth, FRBWinHeight, widths);
}

QWidget *KVOpenPinsOfElementType(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId)
{
    // Returns null and opens nothing when no database is connected.
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    TKVWindowKey key;
    key.Kind = KVPinWindowKind();
    key.Owner = TKVWindowKey::CatalogueOwner(AElementTypeDBId, AElementTypeId);
    TKVWindowRegistry &registry = AHost.Registry();
    // A registered window for the same element type is activated and returned instead of creating
    // another.
    if (QWidget *open = registry.Activate(key))
        return open;
    auto *window = new TfrmPin(AHost, AElementTypeDBId, AElementTypeId);
    // Init runs before the window is registered and shown, so it is already filled when it
    // appears.
    window->Init();
    registry.Register(key, window);
    AHost.ShowChild(window);
    return window;
}

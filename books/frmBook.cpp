/*
 * Shows one book's rows in a list or tree view through a model, with a toolbar, a filter line, a
 * count panel and a popup menu built around shared actions. The constructor picks the tree or flat
 * model; Init sets the action state, loads and fills the rows and restores the stored size and
 * column widths; UnInit saves them and empties the data. Every change of the rows is bracketed by
 * BeginRowsChange and EndRowsChange, which keep the selected record's key and select it again once
 * the model has settled. FSelectedItemDBData caches the selected record, and UpdateActions derives
 * from it, the read-only state and the action state which actions are enabled.
 */
#include "books/frmBook.h"

#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "widgets/frmHelp.h"
#include "widgets/frmOpenDataMode.h"
#include "books/BookHost.h"
#include "books/BookModel.h"
#include "books/BookTreeModel.h"
#include "exchange/frmExportFromView.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Shows the wait cursor while it lives.
struct TWaitCursor
{
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Runs a change of the model that may be refused: a tree record whose
// parent has no node raises an error before anything changed. The error is
// shown in the usual box and the rows stay as they were.
void ShowingErrors(TKVMessageService &AMessages, const std::function<void()> &AChange)
{
    // Only EKVError is caught; any other exception passes on to the caller.
    try {
        AChange();
    } catch (const EKVError &AError) {
        AMessages.ShowError(AError);
    }
}

} // namespace

T_frmBook::T_frmBook(TKVBookHost &AHost, std::unique_ptr<TKVBookData> AData, QWidget *AParent)
    : QWidget(AParent), FHost(AHost), FData(std::move(AData))
{
    // A zero image list number means the rows show no images, so both models get a null list.
    const int images = FData->RowImageList();
    const TKVImageList *rowImages = images != 0 ? &FHost.Dm().ImageList(TKVImageListResource(images)) : nullptr;
    if (FData->IsTree()) {
        FModel = new TKVBookTreeModel(*FData, rowImages, this);
    } else {
        auto *model = new TKVBookModel(*FData, this);
        model->SetRowImages(rowImages);
        FModel = model;
    }
    // The actions come first: CreateControls puts them on the toolbar and into the popup menu.
    CreateActions();
    CreateControls();
}

T_frmBook::~T_frmBook()
{
    // The view and the model go before the data they show.
    delete FListView;
    FListView = nullptr;
    // FData, a member, is destroyed right after this body and before QWidget's destructor deletes
    // the remaining children, so the view and model are deleted here first; deleting the child
    // model also detaches it from this widget, so it is not deleted twice.
    delete FModel;
}

void T_frmBook::CreateActions()
{
    // Each action is owned by the form; an empty key sequence leaves it without a shortcut, and
    // WidgetWithChildrenShortcut makes a shortcut fire only while the focus is inside this form.
    const auto make = [this](const QString &AText, const QKeySequence &AKey, const QIcon &AIcon,
                             void (T_frmBook::*ASlot)()) {
        auto *action = new QAction(AIcon, AText, this);
        if (!AKey.isEmpty()) {
            action->setShortcut(AKey);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(action, &QAction::triggered, this, ASlot);
        return action;
    };
    FActCopyName = make(QStringLiteral("&Скопировать название"), QKeySequence(Qt::CTRL | Qt::Key_C),
                        KVToolIcon(mtiCopyName, QStyle::SP_FileLinkIcon), &T_frmBook::CopyName);
    FActNew = make(QStringLiteral("&Добавить"), QKeySequence(Qt::CTRL | Qt::Key_N),
                   KVToolIcon(mtiAdd, QStyle::SP_FileIcon), &T_frmBook::NewItem);
    FActCopy = make(QStringLiteral("&Копия"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
                    KVToolIcon(mtiCopy, QStyle::SP_FileDialogNewFolder), &T_frmBook::CopyItem);
    FActOpen = make(QStringLiteral("&Изменить"), QKeySequence(Qt::CTRL | Qt::Key_O),
                    KVToolIcon(mtiEdit, QStyle::SP_FileDialogDetailedView), &T_frmBook::OpenItem);
    FActDelete = make(QStringLiteral("&Удалить"), QKeySequence(Qt::Key_Delete),
                      KVToolIcon(mtiDelete, QStyle::SP_TrashIcon), &T_frmBook::DeleteItem);
    FActRefresh = make(QStringLiteral("&Обновить"), QKeySequence(Qt::CTRL | Qt::Key_R),
                       KVToolIcon(mtiRefresh, QStyle::SP_BrowserReload), &T_frmBook::RefreshData);
    FActExport = make(QStringLiteral("&Экспорт данных в файл..."), QKeySequence(),
                      KVToolIcon(mtiExportFile, QStyle::SP_DialogSaveButton), &T_frmBook::ExportData);
    FActItemInfo = make(QStringLiteral("Подробная информация о записи..."), QKeySequence(),
                        KVToolIcon(mtiInfo, QStyle::SP_MessageBoxInformation), &T_frmBook::ItemInfo);
    FActFavorite = make(QStringLiteral("В &избранное"), QKeySequence(), KVToolIcon(mtiFavorites, QStyle::SP_DirLinkIcon),
                        &T_frmBook::AddFavorite);
    // Help is built by hand because its handler is a lambda, not a member slot; it has no
    // shortcut.
    FActHelp = new QAction(KVToolIcon(mtiHelp, QStyle::SP_DialogHelpButton), QStringLiteral("&Помощь по справочнику"),
                           this);
    connect(FActHelp, &QAction::triggered, this, [this] { KVShowHelpTopic(FData->HelpTopic()); });
    FActCopyName->setObjectName(QStringLiteral("CopyNameAction"));
    FActNew->setObjectName(QStringLiteral("NewAction"));
    FActCopy->setObjectName(QStringLiteral("CopyAction"));
    FActOpen->setObjectName(QStringLiteral("OpenAction"));
    FActDelete->setObjectName(QStringLiteral("DeleteAction"));
    FActRefresh->setObjectName(QStringLiteral("RefreshAction"));
    FActExport->setObjectName(QStringLiteral("ExportAction"));
    FActItemInfo->setObjectName(QStringLiteral("ItemInfoAction"));
    FActFavorite->setObjectName(QStringLiteral("AddFavoriteAction"));
    // Del deletes only while the list has the focus, never from the filter line.
    FActDelete->setShortcutContext(Qt::WidgetShortcut);
}

void T_frmBook::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("BookToolBar"));
    FToolBar->setIconSize(QSize(16, 16));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The toolbar gets a proxy action with the short button text: its tooltip is the full menu
    // text without the '&' mnemonic marker, a click triggers the real action, and its enabled
    // state follows the real one on each change and is copied once now, since changed only fires
    // on later changes.
    const auto button = [this](QAction *AAction, const QString &AText) {
        QAction *shown = FToolBar->addAction(AAction->icon(), AText);
        shown->setToolTip(QString(AAction->text()).remove(QLatin1Char('&')));
        connect(shown, &QAction::triggered, AAction, &QAction::trigger);
        connect(AAction, &QAction::changed, shown, [shown, AAction] { shown->setEnabled(AAction->isEnabled()); });
        shown->setEnabled(AAction->isEnabled());
    };
    button(FActNew, QStringLiteral("Добавить"));
    button(FActCopy, QStringLiteral("Копия"));
    button(FActOpen, QStringLiteral("Изменить"));
    button(FActDelete, QStringLiteral("Удалить"));
    button(FActRefresh, QStringLiteral("Обновить"));
    // Hidden until AddExtraAction puts a first extra button after it.
    FExtraSeparator = FToolBar->addSeparator();
    FExtraSeparator->setVisible(false);
    layout->addWidget(FToolBar);

    CreateFilterLine();
    layout->addWidget(FFilterEdit);

    const bool tree = FData->IsTree();
    FListView = new QTreeView(this);
    FListView->setObjectName(QStringLiteral("ListView"));
    FListView->setRootIsDecorated(tree);
    FListView->setItemsExpandable(tree);
    // A double click chooses a node (or what to show for it); the node
    // opens with its arrow or the keys.
    FListView->setExpandsOnDoubleClick(false);
    FListView->setUniformRowHeights(true);
    FListView->setAllColumnsShowFocus(true);
    // Alternating colours only for flat lists; a tree relies on its indentation.
    FListView->setAlternatingRowColors(!tree);
    FListView->setSelectionMode(QAbstractItemView::SingleSelection);
    FListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FListView->setModel(FModel);
    // The filter sees the list's key presses so Enter can open or choose the record (see
    // eventFilter).
    FListView->installEventFilter(this);
    // With its WidgetShortcut context set in CreateActions, Del reaches this action only while the
    // list itself has the focus.
    FListView->addAction(FActDelete);
    QHeaderView *header = FListView->header();
    header->setSectionsMovable(false);
    // Every column keeps the width it is given: a stretched last column
    // would be stored, and restored, as wide as the window once was.
    header->setStretchLastSection(false);
    // The book's own widths are set first; LoadRBLocalConfig may later replace them with stored
    // ones.
    const QList<TKVBookColumn> columns = FData->Columns();
    for (int i = 0; i < columns.size(); ++i)
        header->resizeSection(i, columns.at(i).Width);
    if (tree) {
        // A tree shows its names without a header, each whole (the column
        // follows the widest text shown, with a scroll bar when it is wider
        // than the window); no column widths are kept.
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->hide();
        // Expanding a node lets its children's counts be worked out only when they are first
        // shown.
        connect(FListView, &QTreeView::expanded, this, &T_frmBook::CountChildNodes);
    }
    if (FData->Sortable()) {
        header->setSectionsClickable(true);
        header->setSortIndicatorShown(false);
        // Sections are 0-based, SortByColumn takes 1-based columns: a click on the first section
        // calls SortByColumn(1), ascending, and a second click flips it to -1, descending. The
        // indicator stays hidden until ApplySort shows it.
        connect(header, &QHeaderView::sectionClicked, this, [this](int ASection) { SortByColumn(ASection + 1); });
    }
    // Both signals refresh the cached selection, since a selection change need not move the
    // current row and the reverse.
    connect(FListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &T_frmBook::CurrentRowChanged);
    connect(FListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &T_frmBook::CurrentRowChanged);
    // In action state a double click opens the record, through its open modes; otherwise, as in a
    // selection dialog, it chooses the selected record, and does nothing when none is selected.
    connect(FListView, &QTreeView::doubleClicked, this, [this](const QModelIndex &AIndex) {
        if (!AIndex.isValid())
            return;
        if (FActionState)
            OpenDataModeItem();
        else if (FSelectedItemDBData.Select)
            emit RowChosen();
    });
    // The view only sends this signal while its policy is CustomContextMenu, which Init sets only
    // in action state.
    connect(FListView, &QWidget::customContextMenuRequested, this, &T_frmBook::ShowPopupMenu);
    // Stretch factor 1 gives the list all the spare height.
    layout->addWidget(FListView, 1);

    FCountPanel = new QLabel(this);
    FCountPanel->setObjectName(QStringLiteral("CountPanel"));
    FCountPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FCountPanel->setFrameShape(QFrame::StyledPanel);
    FCountPanel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(FCountPanel);

    FPopupMenu = new QMenu(this);
    FPopupMenu->addAction(FActCopyName);
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(FActNew);
    FPopupMenu->addAction(FActCopy);
    FPopupMenu->addAction(FActOpen);
    FPopupMenu->addAction(FActDelete);
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(FActRefresh);
    // Anchor for extra actions: they are inserted before it, between Refresh and Export, and it is
    // shown once there is at least one.
    FMenuExtraSeparator = FPopupMenu->addSeparator();
    FMenuExtraSeparator->setVisible(false);
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(FActExport);
    FPopupMenu->addAction(FActItemInfo);
    FPopupMenu->addAction(FActFavorite);
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(FActHelp);
}

QAction *T_frmBook::AddExtraAction(const QString &AButtonText, const QString &AMenuText, const QKeySequence &AShortcut,
                                   const QIcon &AIcon, bool ANeedsRow, std::function<bool()> AAvailable,
                                   std::function<void()> ATriggered)
{
    auto *action = new QAction(AIcon, AMenuText, this);
    if (!AShortcut.isEmpty()) {
        action->setShortcut(AShortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // The handler repeats the tests UpdateActions uses, so ATriggered runs only in action state,
    // with a selected record when ANeedsRow, and when AAvailable, if given, returns true at the
    // moment of the trigger.
    connect(action, &QAction::triggered, this, [this, ATriggered, ANeedsRow, AAvailable] {
        if (!FActionState || (ANeedsRow && !FSelectedItemDBData.Select) || (AAvailable && !AAvailable()))
            return;
        ATriggered();
    });
    FPopupMenu->insertAction(FMenuExtraSeparator, action);
    FMenuExtraSeparator->setVisible(true);
    // The extra button goes at the end of the toolbar, after FExtraSeparator, in the order the
    // extras are added.
    QAction *button = FToolBar->addAction(AIcon, AButtonText);
    button->setToolTip(QString(AMenuText).remove(QLatin1Char('&')));
    connect(button, &QAction::triggered, action, &QAction::trigger);
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    FExtraSeparator->setVisible(true);
    // Kept so UpdateActions can enable or disable it with the built-in actions.
    FExtraActions.append({action, ANeedsRow, std::move(AAvailable)});
    return action;
}

QAction *T_frmBook::AddExtraSubmenuAction(const QString &ASubmenu, const QString &AMenuText, const QIcon &AIcon,
                                          bool ANeedsRow, std::function<bool()> AAvailable,
                                          std::function<void()> ATriggered)
{
    QMenu *submenu = nullptr;
    // An existing submenu is found by its title among the menu's direct child menus; with several
    // of the same title the last one wins. Submenu entries get no toolbar button and no shortcut.
    for (QMenu *menu : FPopupMenu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (menu->title() == ASubmenu)
            submenu = menu;
    }
    if (!submenu) {
        submenu = new QMenu(ASubmenu, FPopupMenu);
        FPopupMenu->insertMenu(FMenuExtraSeparator, submenu);
        FMenuExtraSeparator->setVisible(true);
    }
    auto *action = new QAction(AIcon, AMenuText, this);
    connect(action, &QAction::triggered, this, [this, ATriggered, ANeedsRow, AAvailable] {
        if (!FActionState || (ANeedsRow && !FSelectedItemDBData.Select) || (AAvailable && !AAvailable()))
            return;
        ATriggered();
    });
    submenu->addAction(action);
    FExtraActions.append({action, ANeedsRow, std::move(AAvailable)});
    return action;
}

void T_frmBook::Init(bool AActionState, bool ASelectDialog)
{
    FActionState = AActionState;
    FSelectDialog = ASelectDialog;
    // The filter type is set and the extra actions added before the shortcuts are copied below, so
    // extra shortcuts are copied too.
    SetFilterType(ftContaining);
    AddExtraActions();
    FToolBar->setVisible(AActionState);
    // A QAction's shortcut only works while the action is added to a visible widget; the popup
    // menu is hidden, so each action with a shortcut is also added to the form.
    for (QAction *action : FPopupMenu->actions()) {
        if (!action->shortcut().isEmpty())
            addAction(action);
    }
    // The actions were just added above, so this loop removes them again and no shortcut of the
    // menu works without action state.
    if (!AActionState) {
        // Without action state there is nothing to add, copy, change or delete.
        for (QAction *action : FPopupMenu->actions())
            removeAction(action);
        FListView->removeAction(FActDelete);
    }
    FListView->setContextMenuPolicy(AActionState ? Qt::CustomContextMenu : Qt::NoContextMenu);
    FRBWinWidth = FData->DefaultSize().width();
    FRBWinHeight = FData->DefaultSize().height();
    FData->SetActionState(AActionState);
    if (auto *tree = qobject_cast<TKVBookTreeModel *>(FModel))
        tree->SetShowCounts(AActionState && FData->CountsItems() && FHost.Dm().Options().ViewCountItems);
    // Enabled once before loading, while nothing is selected yet.
    UpdateActions();

    IKVProgress &progress = FHost.Progress();
    progress.ShowProgress();
    LoadData();
    FillView();
    progress.HideProgress();
    // Widths are fitted to the loaded rows first, so stored widths loaded next override them.
    FitColumnWidths();
    LoadRBLocalConfig();
    // FitToolBar switches to icons only while the form is narrower than this width, and back to
    // text when it is at least this wide.
    FToolBarTextWidth = FToolBar->sizeHint().width();
    FitToolBar();
    // From here on UnInit saves and clears, FillView refits changed columns and external updates
    // are taken in.
    FInitialized = true;
}

void T_frmBook::UnInit()
{
    if (!FInitialized)
        return;
    // The configuration is saved first, while the header still holds the widths the user set.
    SaveRBLocalConfig();
    // The data is emptied inside a model reload, and the rows change bracket then finds no kept
    // row and clears the selection.
    BeginRowsChange();
    FModel->BeginReload();
    FData->Clear();
    FInitialized = false;
    FModel->EndReload();
    EndRowsChange();
}

void T_frmBook::SetRBWinSize(int AWidth, int AHeight)
{
    // Only stored here; SaveRBLocalConfig writes these values out.
    FRBWinWidth = AWidth;
    FRBWinHeight = AHeight;
}

bool T_frmBook::Connected() const
{
    return FHost.Dm().GetDBConnected();
}

bool T_frmBook::ReadOnlyDataBase() const
{
    const TdmMain &dm = FHost.Dm();
    // Read-only when the option forces it or the current database itself is read-only.
    return dm.Options().ReadOnlyInForce || dm.GetCurrentDBReadOnly();
}

bool T_frmBook::LoadData()
{
    FCountPanel->clear();
    TWaitCursor wait;
    BeginRowsChange();
    // A copy of the captions before the reload, to compare with those the reloaded book gives.
    const QList<TKVBookColumn> before = FModel->Columns();
    FModel->BeginReload();
    // The model is reloaded even when loading fails; the result only goes back to the caller.
    const bool ok = FData->LoadData(FHost.Dm(), FHost.Progress());
    FModel->EndReload();
    const QList<TKVBookColumn> &after = FModel->Columns();
    int changed = 0;
    // changed ends at the first column whose caption differs. Example: before [Name, Code], after
    // [Name, Code, Note] gives changed = 2, and since 2 < 3 the change is recorded; equal lists
    // record nothing.
    while (changed < before.size() && changed < after.size() && before.at(changed).Caption == after.at(changed).Caption)
        ++changed;
    if (changed < before.size() || changed < after.size())
        FChangedColumn = FChangedColumn < 0 ? changed : qMin(FChangedColumn, changed);
    EndRowsChange(true);
    UpdateActions();
    return ok;
}

void T_frmBook::FillView()
{
    TWaitCursor wait;
    BeginRowsChange();
    // The progress runs from 0 to the row count and jumps straight to the end once filter and sort
    // are done.
    FHost.Progress().InitProgress(0, FData->Count(), witCreating, 0);
    FModel->SetFilter(FFilterStr, FFilterType);
    ApplySort();
    FHost.Progress().ChangeProgress(FData->Count());
    UpdateCountPanel();
    // Only after Init, which fits all columns itself after its first FillView; a pending change is
    // dropped either way.
    if (FInitialized && FChangedColumn >= 0)
        FitColumnWidths(FChangedColumn);
    FChangedColumn = -1;
    EndRowsChange(true);
    // Runs after the selection is settled, on the rows the filter left shown.
    CountVisibleNodes();
}

void T_frmBook::ApplySort()
{
    QHeaderView *header = FListView->header();
    // FSortedType encodes the sort: 0 unsorted, +n ascending by column n-1, -n descending by it.
    // Example: -2 sorts column 1 descending.
    const int column = qAbs(FSortedType) - 1;
    // A column beyond the current ones, after the columns shrank, falls back to no sort (-1 to the
    // model), while FSortedType itself is left as it is.
    if (FSortedType == 0 || column >= FModel->columnCount()) {
        header->setSortIndicatorShown(false);
        FModel->SortByColumn(-1, Qt::AscendingOrder);
        return;
    }
    const Qt::SortOrder order = FSortedType > 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    FModel->SortByColumn(column, order);
    header->setSortIndicator(column, order);
    header->setSortIndicatorShown(true);
}

void T_frmBook::SortByColumn(int AColumn)
{
    if (!FData->Sortable() || AColumn < 1 || AColumn > FModel->columnCount())
        return;
    // The same column again flips the order; any other column, or the other sign of it, starts
    // ascending. Example: 1 then 1 gives -1, then 1 again.
    FSortedType = FSortedType == AColumn ? -AColumn : AColumn;
    TWaitCursor wait;
    BeginRowsChange();
    ApplySort();
    EndRowsChange(true);
}

void T_frmBook::BeginRowsChange()
{
    // Calls nest; only the outermost one records the selected record's key.
    if (FRowsChanging++ > 0)
        return;
    FKeptSelection = FSelectedItemDBData.Select;
    FKeptKey = FKeptSelection ? FData->MakeKey(FSelectedItemDBData.DBId, FSelectedItemDBData.Id) : 0;
}

void T_frmBook::EndRowsChange(bool AScroll)
{
    // Inner calls only count down, so their AScroll is ignored: in RefreshData only the final
    // EndRowsChange(true) restores and scrolls.
    if (FRowsChanging > 1) {
        --FRowsChanging;
        return;
    }
    QItemSelectionModel *selection = FListView->selectionModel();
    const QModelIndex index = FKeptSelection ? FModel->IndexOfKey(FKeptKey) : QModelIndex();
    if (index.isValid()) {
        // The record is selected again only when the current row, its selection or the single
        // selected row differ, so an unchanged selection sends no signals.
        if (selection->currentIndex().siblingAtColumn(0) != index
            || !selection->isRowSelected(index.row(), index.parent()) || selection->selectedRows().size() != 1)
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (AScroll)
            FListView->scrollTo(index);
    } else if (selection->hasSelection() || selection->currentIndex().isValid()) {
        // A row the view chose in place of a removed one is no choice of
        // the user's.
        selection->clear();
    }
    // Reset before CurrentRowChanged, which does nothing while the counter is above zero and here
    // reads the settled selection.
    FRowsChanging = 0;
    CurrentRowChanged();
}

int T_frmBook::ShownCount() const
{
    return FModel->ShownCount();
}

QString T_frmBook::ShownCaption(int AViewRow) const
{
    // Column 0 text of a top-level row; for a tree, nested nodes are not reached this way.
    return FModel->index(AViewRow, 0).data().toString();
}

void T_frmBook::UpdateCountPanel()
{
    FCountPanel->setText(KVCountPanelText(FModel->ShownCount()));
}

int T_frmBook::SelectedSourceRow() const
{
    const QModelIndexList rows = FListView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    // The view row is mapped to the book's own row index; -1 when nothing is selected.
    return FModel->PositionOf(rows.first());
}

void T_frmBook::CurrentRowChanged()
{
    // While the rows change the selection is settled afterwards.
    if (FRowsChanging > 0)
        return;
    // No selection gives an empty record, whose Select is false.
    const int row = SelectedSourceRow();
    FSelectedItemDBData = row >= 0 ? FData->SelectedItem(row) : TKVSelectedItemDBData();
    UpdateActions();
    emit SelectionChanged();
}

void T_frmBook::UpdateActions()
{
    const bool selected = FSelectedItemDBData.Select;
    const bool writable = !ReadOnlyDataBase();
    const bool card = CardAvailable();
    const bool adding = AddingAllowed();
    // New and Copy need a writable database, a card to edit in and adding allowed; Delete needs no
    // card; Open needs no write access, so a read-only record can still be viewed; copying the
    // name works even without action state.
    FActNew->setEnabled(FActionState && writable && card && adding);
    FActCopy->setEnabled(FActionState && selected && writable && card && adding);
    FActDelete->setEnabled(FActionState && selected && writable);
    FActOpen->setEnabled(FActionState && selected && card);
    FActCopyName->setEnabled(selected);
    FActItemInfo->setEnabled(selected && bool(KVBookServices().ItemInfo));
    // The favourites entry is shown only when both services are set and the book kind is accepted
    // as a favourite.
    const bool favorites = KVBookServices().FavoriteBook && KVBookServices().AddFavorite
                           && KVBookServices().FavoriteBook(FData->BookKind());
    FActFavorite->setVisible(favorites);
    FActFavorite->setEnabled(favorites && selected && writable);
    FActExport->setEnabled(FActionState);
    for (const TExtraAction &extra : FExtraActions)
        extra.Action->setEnabled(FActionState && (!extra.NeedsRow || selected)
                                 && (!extra.Available || extra.Available()));
}

void T_frmBook::ShowPopupMenu(const QPoint &APos)
{
    if (!FActionState)
        return;
    UpdateActions();
    // For a scroll area the requested position is in viewport coordinates, so it is mapped from
    // the viewport.
    FPopupMenu->popup(FListView->viewport()->mapToGlobal(APos));
}

void T_frmBook::FitToolBar()
{
    // Nothing is switched before Init has measured the toolbar.
    if (FToolBarTextWidth <= 0)
        return;
    const Qt::ToolButtonStyle style =
        width() >= FToolBarTextWidth ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    if (FToolBar->toolButtonStyle() != style)
        FToolBar->setToolButtonStyle(style);
}

void T_frmBook::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    FitToolBar();
}

bool T_frmBook::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The filter line's keys go to FilterLineKey first; a true result means the key was used up.
    if (AWatched == FFilterEdit && AEvent->type() == QEvent::KeyPress)
        return FilterLineKey(static_cast<QKeyEvent *>(AEvent)) || QWidget::eventFilter(AWatched, AEvent);
    if (AWatched == FListView && AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Enter is handled here and always consumed, so the view never acts on it itself.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Without action state Enter chooses the selected record, as in a selection dialog,
            // and does nothing else.
            if (!FActionState) {
                if (FSelectedItemDBData.Select)
                    emit RowChosen();
                return true;
            }
            if (!FSelectedItemDBData.Select)
                return true;
            // Ctrl+Enter opens the record and then asks for the form to close.
            const bool close = key->modifiers().testFlag(Qt::ControlModifier);
            OpenDataModeItem();
            if (close)
                emit CloseRequested();
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------- operations

void T_frmBook::CopyName()
{
    const QModelIndexList rows = FListView->selectionModel()->selectedRows();
    // The clipboard text comes from the model for the first selected row.
    if (!rows.isEmpty())
        QGuiApplication::clipboard()->setText(FModel->CopyText(rows.first()));
}

void T_frmBook::NewItem()
{
    // Connection and read-only state are read again here, as they may have changed since the
    // actions were last enabled.
    if (!FActionState || !Connected() || ReadOnlyDataBase())
        return;
    // A zero key and false for the copy flag; CopyItem passes the selected key with true.
    OpenCard(0, 0, false);
}

void T_frmBook::CopyItem()
{
    if (!FActionState || !Connected() || ReadOnlyDataBase() || !FSelectedItemDBData.Select)
        return;
    OpenCard(FSelectedItemDBData.DBId, FSelectedItemDBData.Id, true);
}

void T_frmBook::OpenItem()
{
    if (!FActionState || !Connected() || !FSelectedItemDBData.Select)
        return;
    OpenCard(FSelectedItemDBData.DBId, FSelectedItemDBData.Id, false);
}

bool T_frmBook::ChooseOpenDataMode(const TKVOpenDataModeTypes &ATypes, TKVOpenDataModeType &AChosen)
{
    // The host's dialog parent is preferred; without one the form's own top window is used.
    return TfrmOpenDataMode::Execute(ATypes, AChosen, FHost.DialogParent() ? FHost.DialogParent() : window());
}

void T_frmBook::CarryOutOpenDataMode(TKVOpenDataModeType AMode)
{
    // Here the mode is not used: the record is simply opened.
    Q_UNUSED(AMode)
    OpenItem();
}

void T_frmBook::OpenDataModeItem()
{
    if (!FActionState || !Connected() || !FSelectedItemDBData.Select)
        return;
    const TKVOpenDataModeTypes types = OpenDataModes();
    // With no open modes the record opens straight away; a cancelled choice or odmtNone opens
    // nothing.
    if (types.IsEmpty()) {
        OpenItem();
        return;
    }
    TKVOpenDataModeType chosen = odmtNone;
    if (ChooseOpenDataMode(types, chosen) && chosen != odmtNone)
        CarryOutOpenDataMode(chosen);
}

void T_frmBook::DeleteItem()
{
    if (!FActionState || !Connected() || ReadOnlyDataBase())
        return;
    const int row = SelectedSourceRow();
    if (row < 0)
        return;
    // The key is read from the book's row under the selection, not from the cached record.
    const quint32 dbid = FData->RowDBId(row);
    const quint32 id = FData->RowId(row);
    TKVMessageService &messages = FHost.Messages();
    // A catalogue record with DBId 0 cannot be deleted unless the BLIMod option is set.
    if (FData->KeyKind() == bkkCatalogue && dbid == 0 && !FHost.Dm().Options().BLIMod) {
        messages.ShowMessage(KVBookText::SystemRecord(), mtError, mbOK);
        return;
    }
    if (messages.ShowMessage(KVBookText::DeleteQuestion(), mtWarning, TKVButtons(mbYes) | mbNo) != mbYes)
        return;
    const TKVBookResult result = FData->DeleteRecord(FHost.Dm(), dbid, id);
    if (result != brDone) {
        // A record still referenced gets its own message; any other failure gets the book's text.
        messages.ShowMessage(result == brReferenced ? KVBookText::Referenced() : FData->DeleteFailedText(), mtError,
                             mbOK);
        return;
    }
    const QString kind = FData->BookKind();
    // Whatever depends on the record is closed before its row goes, and the other lists are told
    // afterwards.
    KVCloseRecordDependents(FHost, kind, dbid, id);
    BeginRowsChange();
    // The removed key is no longer found when the bracket ends, so the selection is cleared rather
    // than moved to a neighbour.
    FModel->RemoveByKey(FData->MakeKey(dbid, id));
    UpdateCountPanel();
    EndRowsChange();
    KVNotifyBookLists(FHost, kind, dbid, id, iatDelete);
}

void T_frmBook::RefreshData()
{
    if (!Connected())
        return;
    // The record selected now is selected again, and scrolled into view,
    // when it is still shown after the reload.
    BeginRowsChange();
    FHost.Progress().ShowProgress();
    LoadData();
    FillView();
    FHost.Progress().HideProgress();
    EndRowsChange(true);
}

void T_frmBook::ItemInfo()
{
    if (FSelectedItemDBData.Select && KVBookServices().ItemInfo)
        KVBookServices().ItemInfo(FHost, FData->BookKind(), FSelectedItemDBData.DBId, FSelectedItemDBData.Id);
}

void T_frmBook::AddFavorite()
{
    const TKVBookServices &services = KVBookServices();
    if (!FSelectedItemDBData.Select || !services.AddFavorite || !services.FavoriteBook
        || !services.FavoriteBook(FData->BookKind()))
        return;
    services.AddFavorite(FHost, FData->BookKind(), FSelectedItemDBData.DBId, FSelectedItemDBData.Id,
                         FSelectedItemDBData.Name);
}

void T_frmBook::ExportData()
{
    // The books hand over what the list shows, in its column order, under
    // the title the book gives (most give none).
    KVExportFromView(FListView, FData->ExportTitle(), FHost.Messages(), FHost.Progress());
}

void T_frmBook::SelectRecord(quint32 ADBId, quint32 AId)
{
    // A record not shown, absent or filtered out, leaves the selection unchanged.
    const QModelIndex index = FModel->IndexOfKey(FData->MakeKey(ADBId, AId));
    if (!index.isValid())
        return;
    FListView->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FListView->scrollTo(index);
}

void T_frmBook::ExternalUpdateItemListByPKey(quint32 ADBId, quint32 AId, TKVItemActionType AActionType)
{
    // A zero Id is ignored, as are all updates before Init or without a connection.
    if (AId == 0 || !Connected() || !FInitialized)
        return;
    const TKVPKey key = FData->MakeKey(ADBId, AId);
    BeginRowsChange();
    if (AActionType == iatDelete) {
        FModel->RemoveByKey(key);
    } else {
        // Whether the row was shown is taken before the reload, which may change its name.
        const bool shown = FModel->IndexOfKey(key).isValid();
        bool appended = false;
        const TKVBookResult result = FData->ReloadOne(FHost.Dm(), ADBId, AId, &appended);
        if (result == brDone) {
            if (appended) {
                // A reload that appended a new record lets the model add its row; a refused tree
                // record shows its error and leaves the rows.
                ShowingErrors(FHost.Messages(), [this] { FModel->RecordsAppended(); });
            } else {
                // A shown row stays shown even when its new name fails the
                // filter: the user still sees, and has selected, the record
                // the card saved, until the filter changes.
                if (shown)
                    FModel->Pin(key);
                // The data row is looked up again by key, after the reload.
                ShowingErrors(FHost.Messages(), [&] { FModel->RecordChanged(FData->IndexOfKey(key)); });
            }
        } else if (result == brNotFound) {
            // Gone from the database, or no longer one of this list's rows.
            FModel->RemoveByKey(key);
        }
    }
    // Results other than brDone and brNotFound leave the rows as they were.
    UpdateCountPanel();
    // The selected record moved to its sorted place: it stays in view.
    EndRowsChange(FKeptSelection && FKeptKey == key);
}

// ---------------------------------------------------------------- configuration

void T_frmBook::LoadRBLocalConfig()
{
    // Defaults are set first, so a missing configuration keeps the book's default size.
    TKVRBLocalConfig config;
    config.Width = FData->DefaultSize().width();
    config.Height = FData->DefaultSize().height();
    FRBWinWidth = config.Width;
    FRBWinHeight = config.Height;
    // A tree passes no columns, so no widths are restored for it.
    const int columns = FData->IsTree() ? 0 : FModel->columnCount();
    if (!KVLoadRBLocalConfig(FHost.Dm(), FData->LocalConfigKey(FSelectDialog), columns, config))
        return;
    FRBWinWidth = config.Width;
    FRBWinHeight = config.Height;
    // SizeStored is only taken from a configuration that was found.
    FRBWinSizeStored = config.SizeStored;
    for (auto it = config.ColumnWidths.constBegin(); it != config.ColumnWidths.constEnd(); ++it)
        FListView->header()->resizeSection(it.key(), it.value());
}

void T_frmBook::SaveRBLocalConfig()
{
    QList<int> widths;
    // A tree saves no column widths, matching LoadRBLocalConfig.
    for (int i = 0; i < (FData->IsTree() ? 0 : FModel->columnCount()); ++i)
        widths.append(FListView->header()->sectionSize(i));
    // The size saved is the loaded or default one unless SetRBWinSize changed it.
    KVSaveRBLocalConfig(FHost.Dm(), FData->LocalConfigKey(FSelectDialog), FRBWinWidth, FRBWinHeight, widths);
}

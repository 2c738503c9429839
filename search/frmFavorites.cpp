/*
 * Shows the favorites of the connected database in a modal list, opens or removes them, and
 * installs the book services that add records to the favorites. LoadData reads the favorites into
 * FFavorites and rebuilds the tree in the same order, so tree row i stands for FFavorites[i].
 * SelectedIndex depends on that match to turn a selection back into a favorite, and ShowSelected,
 * RemoveSelected and UpdateButtons all go through it. Removal is refused while the database is
 * read-only. KVOpenFavorite chooses a card opener by the favorite's kind, and
 * KVInstallFavoriteServices turns the result codes of KVAddFavorite into messages for the user.
 */
#include "search/frmFavorites.h"

#include "books/BookHost.h"
#include "catalogue/ElementTypeServices.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "stock/frmElementAvailEdit.h"
#include "stock/frmProject.h"
#include "stock/frmStorage.h"
#include "widgets/frmButtonRow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmFavorites::TfrmFavorites(TKVBookHost &AHost, QWidget *AParent)
    : QDialog(AParent), FHost(AHost), FList(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmFavorites"));
    setWindowTitle(QStringLiteral("Избранное"));
    KVInstallHelpTopic(this, QStringLiteral("Favorites"));
    FList->setObjectName(QStringLiteral("FavoritesList"));
    FList->setColumnCount(2);
    FList->setHeaderLabels({QStringLiteral("Наименование"), QStringLiteral("Вид записи")});
    FList->setRootIsDecorated(false);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setMinimumSize(460, 260);
    FList->header()->setStretchLastSection(false);
    FList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    FRemove = new QPushButton(QStringLiteral("&Удалить"), this);
    FRemove->setObjectName(QStringLiteral("RemoveButton"));
    FRemove->setToolTip(QStringLiteral("Удалить запись"));
    FShow = new QPushButton(QStringLiteral("&Показать"), this);
    FShow->setObjectName(QStringLiteral("ShowButton"));
    FShow->setToolTip(QStringLiteral("Показать данные"));
    auto *close = new QPushButton(QStringLiteral("&Закрыть"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // Auto-default is off on every button, so a focused button does not become the dialog's
    // default and Return is left to the Enter action below.
    for (QPushButton *b : {FRemove, FShow, close})
        b->setAutoDefault(false);
    connect(FRemove, &QPushButton::clicked, this, &TfrmFavorites::RemoveSelected);
    connect(FShow, &QPushButton::clicked, this, &TfrmFavorites::ShowSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TfrmFavorites::UpdateButtons);
    // The lambda drops the item and column arguments; ShowSelected works from the current
    // selection, which the double click has already set.
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { ShowSelected(); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FRemove);
    buttons->addWidget(FShow);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FList, 1);
    layout->addLayout(buttons);

    // Enter shows the selected record; Delete takes it off the list.
    auto *enter = new QAction(this);
    // The action belongs to the dialog and keeps the default window shortcut context, so Return
    // works wherever focus is inside the dialog.
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addAction(enter);
    connect(enter, &QAction::triggered, this, &TfrmFavorites::ShowSelected);
    // Unlike Enter, Delete is bound to the list with a widget context, so it removes a favorite
    // only while the list has focus.
    auto *remove = new QAction(FList);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    FList->addAction(remove);
    connect(remove, &QAction::triggered, this, &TfrmFavorites::RemoveSelected);

    LoadData();
}

// Rows are added in the order KVLoadFavorites returns, one row per favorite. An ASelectId that
// matches no favorite, such as the default 0, falls back to the first row.
void TfrmFavorites::LoadData(qint32 ASelectId)
{
    QVector<TKVFavorite> list;
    KVLoadFavorites(FHost.Dm(), list);
    FFavorites = list;
    FList->clear();
    QTreeWidgetItem *selected = nullptr;
    for (const TKVFavorite &favorite : std::as_const(FFavorites)) {
        auto *item = new QTreeWidgetItem(FList);
        // A favorite whose record is gone keeps its stored name and gets a suffix, so it can still
        // be recognised before it is removed.
        item->setText(0, favorite.Exists ? favorite.Name
                                         : QStringLiteral("%1 (запись удалена)").arg(favorite.Name));
        item->setText(1, KVFavoriteKindName(favorite.Kind));
        if (!favorite.Exists) {
            for (int column = 0; column < 2; ++column)
                item->setForeground(column, palette().brush(QPalette::Disabled, QPalette::Text));
        }
        if (favorite.Id == ASelectId)
            selected = item;
    }
    if (!selected && FList->topLevelItemCount() > 0)
        selected = FList->topLevelItem(0);
    if (selected)
        FList->setCurrentItem(selected);
    // Called directly so the buttons also follow an empty list, where no row gets selected.
    UpdateButtons();
}

int TfrmFavorites::SelectedIndex() const
{
    const QList<QTreeWidgetItem *> items = FList->selectedItems();
    if (items.isEmpty())
        return -1;
    const int index = FList->indexOfTopLevelItem(items.first());
    // An index beyond FFavorites gives -1 as well, so callers never read past the vector.
    return index < FFavorites.size() ? index : -1;
}

void TfrmFavorites::UpdateButtons()
{
    const bool selected = SelectedIndex() >= 0;
    FShow->setEnabled(selected);
    // Showing needs only a selection. Removing also needs a writable database, which
    // RemoveSelected checks again.
    FRemove->setEnabled(selected && !FHost.Dm().GetCurrentDBReadOnly());
}

void TfrmFavorites::ShowSelected()
{
    const int index = SelectedIndex();
    if (index < 0)
        return;
    const TKVFavorite favorite = FFavorites.at(index);
    if (!favorite.Exists) {
        // Nothing opens for a deleted record. The offer to take it off the list is made only when
        // the database is writable.
        if (!FHost.Dm().GetCurrentDBReadOnly()
            && FHost.Messages().Confirm(QStringLiteral("Запись «%1» (%2) удалена из базы данных. Убрать ее из "
                                                       "избранного?")
                                            .arg(favorite.Name, KVFavoriteKindName(favorite.Kind).toLower()))) {
            RemoveSelected();
        }
        return;
    }
    // The list closes first: the record's window opens over the workspace,
    // not behind a modal list.
    accept();
    // The result of KVOpenFavorite is ignored: the list is already closed when the window fails to
    // open.
    KVOpenFavorite(FHost, favorite);
}

void TfrmFavorites::RemoveSelected()
{
    const int index = SelectedIndex();
    if (index < 0 || FHost.Dm().GetCurrentDBReadOnly())
        return;
    // The neighbour below (or above, for the last) is selected afterwards.
    const qint32 next = index + 1 < FFavorites.size() ? FFavorites.at(index + 1).Id
                        : index > 0                   ? FFavorites.at(index - 1).Id
                                                      : 0;
    // The list is reread only when the removal succeeds; otherwise the rows stay unchanged.
    if (KVRemoveFavorite(FHost.Dm(), FFavorites.at(index).Id))
        LoadData(next);
}

// Element types open through the optional Card service, and the answer is false when that service
// is not installed. The other kinds report whether their opener returned a window, and an unlisted
// kind falls through to false.
bool KVOpenFavorite(TKVBookHost &AHost, const TKVFavorite &AFavorite)
{
    switch (AFavorite.Kind) {
    case fvkElementType: {
        const TKVElementTypeServices &services = KVElementTypeServices();
        if (!services.Card)
            return false;
        services.Card(AHost, AFavorite.DBId, AFavorite.ObjId, false, 0, 0, 0, 0);
        return true;
    }
    case fvkStockItem:
        return KVOpenElementAvailCard(AHost, AFavorite.ObjId, false) != nullptr;
    case fvkStorage:
        return KVOpenStorageCard(AHost, AFavorite.ObjId, false) != nullptr;
    case fvkProject:
        return KVOpenProjectCard(AHost, AFavorite.ObjId, false) != nullptr;
    }
    return false;
}

void KVInstallFavoriteServices()
{
    // Passing nullptr asks only whether the book kind maps to a favorite kind, without reading the
    // kind itself.
    KVBookServices().FavoriteBook = [](const QString &ABookKind) { return KVFavoriteKindOfBook(ABookKind, nullptr); };
    KVBookServices().AddFavorite = [](TKVBookHost &AHost, const QString &ABookKind, quint32 ADBId, quint32 AId,
                                      const QString &AName) {
        TKVFavoriteKind kind = fvkElementType;
        // Books whose kind has no favorite kind are ignored without a message.
        if (!KVFavoriteKindOfBook(ABookKind, &kind))
            return;
        QString reason;
        switch (KVAddFavorite(AHost.Dm(), kind, ADBId, AId, AName, &reason)) {
        case fvrAdded:
            AHost.Messages().Information(QStringLiteral("«%1» добавлено в избранное.").arg(AName));
            break;
        case fvrAlreadyThere:
            AHost.Messages().Information(QStringLiteral("«%1» уже есть в избранном.").arg(AName));
            break;
        case fvrUnavailable:
            // For this result KVAddFavorite has filled reason, which is shown as the warning text.
            AHost.Messages().Warning(reason);
            break;
        case fvrFailed:
            break; // told by the unit of work
        }
    };
}

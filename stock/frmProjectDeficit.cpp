/*
 * Shows what the projects in progress lack. LoadData reads TKVDeficitRow records into FRows and
 * FillView rebuilds the model from them, summing price times shortage over rows that have an
 * offer. Refresh calls LoadData again, and export writes out the list as the view shows it.
 * KVOpenProjectDeficit keeps a single window: it reloads the open one, or makes, loads, registers
 * and shows a new one.
 */
#include "stock/frmProjectDeficit.h"

#include "books/BookHost.h"
#include "core/dmMain.h"
#include "exchange/frmExportFromView.h"
#include "stock/core/ElementAvailBook.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The column order must match the header labels and the widths array.
enum TColumn : int {
    colName = 0,
    colMarking,
    colNeed,
    colOnHand,
    colShortage,
    colUnit,
    colSupplier,
    colPrice,
    colProjects,
    colCountOfColumns
};

// A hidden number gets empty text and empty sort data, as the price column does for rows with no
// offer.
QStandardItem *NumberItem(double AValue, bool AShow = true)
{
    auto *item = new QStandardItem(AShow ? KVElementAvailNumberText(AValue) : QString());
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sorting compares the numbers, not their texts.
    item->setData(AShow ? QVariant(AValue) : QVariant(), Qt::UserRole);
    return item;
}

} // namespace

TfrmProjectDeficit::TfrmProjectDeficit(TKVBookHost &AHost, QWidget *AParent)
    : TKVDataWindow(AParent),
      FHost(AHost),
      FModel(new QStandardItemModel(0, colCountOfColumns, this)),
      FListView(new QTreeView(this)),
      FCountPanel(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Дефицит"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *refresh = toolBar->addAction(KVToolIcon(mtiRefresh, QStyle::SP_BrowserReload), QStringLiteral("Обновить"));
    refresh->setObjectName(QStringLiteral("RefreshAction"));
    refresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    refresh->setToolTip(QStringLiteral("Обновить список"));
    QAction *exportAction =
        toolBar->addAction(KVToolIcon(mtiExportFile, QStyle::SP_DialogSaveButton), QStringLiteral("Экспорт"));
    exportAction->setObjectName(QStringLiteral("ExportAction"));
    exportAction->setToolTip(QStringLiteral("Экспорт данных в файл"));
    connect(refresh, &QAction::triggered, this, &TfrmProjectDeficit::LoadData);
    connect(exportAction, &QAction::triggered, this, &TfrmProjectDeficit::ExportData);
    layout->addWidget(toolBar);

    FModel->setHorizontalHeaderLabels({QStringLiteral("Наименование"), QStringLiteral("Маркировка"),
                                       QStringLiteral("Нужно"), QStringLiteral("Из наличия"), QStringLiteral("Купить"),
                                       QStringLiteral("Ед. изм."), QStringLiteral("Поставщик"), QStringLiteral("Цена"),
                                       QStringLiteral("Проекты")});
    // Sorting uses UserRole. Text columns store their text in upper case there, so sorting ignores
    // case, while number columns store the double itself.
    FModel->setSortRole(Qt::UserRole);
    FListView->setObjectName(QStringLiteral("DeficitList"));
    FListView->setModel(FModel);
    FListView->setRootIsDecorated(false);
    FListView->setUniformRowHeights(true);
    FListView->setAlternatingRowColors(true);
    FListView->setSortingEnabled(true);
    FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With no sort column, rows keep the order in which they were read until a header is clicked.
    FListView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    const int widths[colCountOfColumns] = {160, 100, 70, 80, 70, 60, 140, 70, 200};
    for (int i = 0; i < colCountOfColumns; ++i)
        FListView->setColumnWidth(i, widths[i]);
    layout->addWidget(FListView, 1);
    FCountPanel->setObjectName(QStringLiteral("CountPanel"));
    FCountPanel->setContentsMargins(4, 0, 4, 2);
    layout->addWidget(FCountPanel);
    resize(860, 320);
}

bool TfrmProjectDeficit::LoadData()
{
    // The view is refilled even when the read fails, and then shows whatever FRows holds after the
    // call.
    const bool ok = KVReadProjectDeficit(FHost.Dm(), FRows);
    FillView();
    return ok;
}

void TfrmProjectDeficit::FillView()
{
    FModel->removeRows(0, FModel->rowCount());
    double total = 0;
    for (const TKVDeficitRow &row : FRows) {
        QList<QStandardItem *> items;
        auto *name = new QStandardItem(row.Name);
        name->setData(row.Name.toUpper(), Qt::UserRole);
        auto *marking = new QStandardItem(row.Marking);
        marking->setData(row.Marking.toUpper(), Qt::UserRole);
        auto *unit = new QStandardItem(row.UnitPrefix);
        unit->setData(row.UnitPrefix, Qt::UserRole);
        auto *supplier = new QStandardItem(row.Offer.Found ? row.Offer.Supplier : QString());
        supplier->setData(supplier->text().toUpper(), Qt::UserRole);
        const QString projectNames = row.Projects.join(QStringLiteral(", "));
        auto *projects = new QStandardItem(projectNames);
        projects->setData(projectNames.toUpper(), Qt::UserRole);
        items << name << marking << NumberItem(row.Need) << NumberItem(row.OnHand) << NumberItem(row.Shortage)
              << unit << supplier << NumberItem(row.Offer.Price, row.Offer.Found) << projects;
        FModel->appendRow(items);
        if (row.Offer.Found)
            total += row.Offer.Price * row.Shortage;
    }
    if (FRows.empty()) {
        FCountPanel->setText(QStringLiteral("Для проектов в работе всего хватает"));
    } else {
        // The total is shown with two decimals in the book's locale.
        FCountPanel->setText(QStringLiteral("Позиций: %1; по лучшим ценам: %2")
                                 .arg(FRows.size())
                                 .arg(KVBookLocale().toString(total, 'f', 2)));
    }
}

void TfrmProjectDeficit::ExportData()
{
    KVExportFromView(FListView, QStringLiteral("Дефицит по проектам в работе"), FHost.Messages(), FHost.Progress());
}

QWidget *KVOpenProjectDeficit(TKVBookHost &AHost)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // Kind, mode 0 and an empty string give a single deficit window.
    const TKVWindowKey key{KVProjectDeficitWindowKind(), 0, QString()};
    // An already open window is brought forward and reloaded, so it reflects current stock.
    if (QWidget *open = AHost.Registry().Activate(key)) {
        if (auto *deficit = qobject_cast<TfrmProjectDeficit *>(open))
            deficit->LoadData();
        return open;
    }
    // A new window loads its data before it is registered and shown.
    auto *window = new TfrmProjectDeficit(AHost);
    window->LoadData();
    AHost.Registry().Register(key, window);
    AHost.ShowChild(window);
    return window;
}

/*
 * Shows the lines of one project: T_frmProjectItem is the list frame over a TKVProjectItemBookData
 * for that project, and TfrmProjectItem is the window around it. KVOpenProjectItems and
 * KVFindProjectItems find that window by a key owned by the project id. A line's shortage depends
 * on the other lines, so removing rows and external updates both redraw every cell. ShortageList
 * reads the cheapest offers for all short lines in one query, then builds the export rows that
 * ExportShortage hands to the export window.
 */
#include "stock/frmProjectItem.h"

#include "books/BookHost.h"
#include "books/BookItemModel.h"
#include "core/dmMain.h"
#include "core/KVMessageService.h"
#include "exchange/frmExportDataToFile.h"
#include "stock/core/ElementAvailBook.h"
#include "stock/ProjectServices.h"
#include "stock/frmProjectItemEdit.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>
#include <QMenu>

// ---------------------------------------------------------------- frame

T_frmProjectItem::T_frmProjectItem(TKVBookHost &AHost, quint32 AProjectId, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVProjectItemBookData>(AProjectId), AParent)
{
    // A deleted line changes what the others get from the stock.
    connect(&Model(), &QAbstractItemModel::rowsRemoved, this, &T_frmProjectItem::RefreshAllCells);
}

// The cast is valid because the constructor always gives the base class a TKVProjectItemBookData.
TKVProjectItemBookData &T_frmProjectItem::ProjectItemData() const
{
    return static_cast<TKVProjectItemBookData &>(Data());
}

bool T_frmProjectItem::AddingAllowed() const
{
    return ProjectItemData().ProjectInProgress();
}

void T_frmProjectItem::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    Q_UNUSED(ADBId)
    if (AId == 0 || ACopy) {
        bool inProgress = ProjectItemData().ProjectInProgress();
        if (!KVProjectOpenForChanges(Host().Dm(), ProjectId(), inProgress))
            return;
    }
    KVOpenProjectItemCard(Host(), AId, ACopy, ProjectId());
}

void T_frmProjectItem::AddExtraActions()
{
    QAction *buy = AddExtraAction(QStringLiteral("Купить"), QStringLiteral("&Список покупок..."), QKeySequence(),
                                  KVToolIcon(mtiExportFile, QStyle::SP_DialogSaveButton), false, nullptr,
                                  [this] { ExportShortage(); });
    buy->setObjectName(QStringLiteral("ShortageExportAction"));
    buy->setToolTip(QStringLiteral("Что купить для оставшихся устройств"));
    QAction *deficit = AddExtraAction(QStringLiteral("Дефицит"), QStringLiteral("&Дефицит по всем проектам"),
                                      QKeySequence(), KVToolIcon(mtiProjectItems, QStyle::SP_FileDialogListView),
                                      false, nullptr, [this] { OpenDeficit(); });
    deficit->setObjectName(QStringLiteral("DeficitAction"));
}

// A single dataChanged covering the whole grid redraws every cell; an empty model is skipped
// because index(-1, …) would be invalid.
void T_frmProjectItem::RefreshAllCells()
{
    TKVBookItemModel &model = Model();
    const int rows = model.rowCount();
    if (rows > 0)
        emit model.dataChanged(model.index(0, 0), model.index(rows - 1, model.columnCount() - 1));
}

bool T_frmProjectItem::ShortageList(QVector<TKVExportListColumn> &AColumns, QVector<TKVExportListRow> &ARows) const
{
    AColumns = {{QStringLiteral("Наименование"), 160}, {QStringLiteral("Маркировка"), 100},
                {QStringLiteral("Купить"), 80},        {QStringLiteral("Ед. изм."), 60},
                {QStringLiteral("Поставщик"), 160},    {QStringLiteral("Цена"), 80}};
    ARows.clear();
    const TKVProjectItemBookData &data = ProjectItemData();
    // First pass: collects the catalogue keys of the short lines that name an element type, so
    // that all offers are read in one call.
    QList<quint64> keys;
    for (int i = 0; i < data.Count(); ++i) {
        const TKVProjectItem &line = data.Item(i);
        if (data.Shortage(i).Shortage > 0 && line.ElementTypeId() != 0)
            keys << KVCatalogueKey(line.ElementTypeDBId(), line.ElementTypeId());
    }
    TKVSupplierOffers offers;
    if (!KVReadCheapestOffers(Host().Dm(), keys, offers))
        return false;
    for (int i = 0; i < data.Count(); ++i) {
        const double shortage = data.Shortage(i).Shortage;
        if (shortage <= 0)
            continue;
        const TKVProjectItem &line = data.Item(i);
        // A line without an element type gets an empty offer, so its supplier and price stay
        // blank.
        const TKVSupplierOffer offer =
            line.ElementTypeId() != 0 ? offers.value(KVCatalogueKey(line.ElementTypeDBId(), line.ElementTypeId()))
                                      : TKVSupplierOffer();
        TKVExportListRow row;
        // A line that names neither an element type nor a stock item is
        // known by its remark.
        row.Caption = line.ElementTypeName().isEmpty() ? line.Text() : line.ElementTypeName();
        row.SubItems << data.Marking(i) << KVElementAvailNumberText(shortage)
                     << (line.ElementAvailId() != 0 ? line.UnitCountPrefix() : QString())
                     << (offer.Found ? offer.Supplier : QString())
                     << (offer.Found ? KVElementAvailNumberText(offer.Price) : QString());
        ARows << row;
    }
    return true;
}

void T_frmProjectItem::ExportShortage()
{
    QVector<TKVExportListColumn> columns;
    QVector<TKVExportListRow> rows;
    // Without a connection, or when the list cannot be read, nothing is exported.
    if (!Host().Dm().GetDBConnected() || !ShortageList(columns, rows))
        return;
    if (rows.isEmpty()) {
        Host().Messages().Information(
            QStringLiteral("Для оставшихся устройств проекта всего хватает: покупать нечего."));
        return;
    }
    KVExportDataToFile(columns, rows, QStringLiteral("%1 - Список покупок").arg(ProjectName()), Host().Messages(),
                       Host().Progress(), window());
}

void T_frmProjectItem::OpenDeficit()
{
    // Deficit is an optional service and is called only when it is set.
    if (KVProjectServices().Deficit)
        KVProjectServices().Deficit(Host());
}

// ---------------------------------------------------------------- window

TfrmProjectItem::TfrmProjectItem(TKVBookHost &AHost, quint32 AProjectId, QWidget *AParent)
    : TfrmBook(new T_frmProjectItem(AHost, AProjectId), AParent)
{
}

T_frmProjectItem *TfrmProjectItem::ProjectItemFrame() const
{
    return static_cast<T_frmProjectItem *>(Frame());
}

void TfrmProjectItem::ExternalUpdateItemListByPKey(quint32 ADBId, quint32 AId, TKVItemActionType AActionType)
{
    TfrmBook::ExternalUpdateItemListByPKey(ADBId, AId, AActionType);
    // After the base class has applied the change, every row is redrawn, because one line's change
    // alters the others' shortage.
    ProjectItemFrame()->RefreshAllCells();
}

bool TfrmProjectItem::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    Q_UNUSED(ADBId)
    return ABookKind == TKVProjectItemBookData::ProjectKind() && AId == ProjectId();
}

void TfrmProjectItem::ProjectChanged()
{
    ProjectItemFrame()->RefreshData();
    setWindowTitle(ProjectItemFrame()->Data().WindowCaption());
    ProjectItemFrame()->Host().ChildCaptionChanged(this);
}

QWidget *KVOpenProjectItems(TKVBookHost &AHost, quint32 AProjectId)
{
    // A zero project id opens nothing, just like a missing connection.
    if (!AHost.Dm().GetDBConnected() || AProjectId == 0)
        return nullptr;
    // The owner of the key is the project id, so each project gets one window of its own.
    const TKVWindowKey key{KVProjectItemWindowKind(), 0, TKVWindowKey::LocalOwner(AProjectId)};
    return KVOpenBookWindow(AHost, key, [&AHost, AProjectId] { return new TfrmProjectItem(AHost, AProjectId); });
}

TfrmProjectItem *KVFindProjectItems(TKVBookHost &AHost, quint32 AProjectId)
{
    const TKVWindowKey key{KVProjectItemWindowKind(), 0, TKVWindowKey::LocalOwner(AProjectId)};
    return qobject_cast<TfrmProjectItem *>(AHost.Registry().Find(key));
}

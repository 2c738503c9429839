/*
 * Shows a fixed-size, three-page window about the connected database: general facts, the list of
 * updates and imported packages, and the row counts of its tables. The constructor fills all three
 * pages once from the data module, and each loader does nothing when no database is connected. The
 * counts come from one read-only unit of work, which groups the catalogue tables by DBID and
 * counts the local tables whole. The copy button rebuilds plain text from the widgets themselves,
 * so it copies exactly what is shown.
 */
#include "app/frmDBInfo.h"

#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "db/KVDatabaseAddress.h"
#include "widgets/frmButtonRow.h"
#include "widgets/frmMessage.h"
#include "model/RecordHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Pairs a table name, which is pasted into the SQL as it stands, with the caption shown for it.
struct TTableCaption
{
    const char *Table;
    const char *Caption;
};

// Catalogue tables: their rows carry the DBID of the database that made them.
const TTableCaption CatalogueTables[] = {
    {"T_CLASS", "Классы"},
    {"T_CASE", "Корпуса"},
    {"T_MAKER", "Производители"},
    {"T_UNIT", "Единицы измерения"},
    {"T_BASE_PARAM", "Базовые параметры"},
    {"T_ELEMENT_TYPE", "Типы элементов"},
    {"T_PARAM", "Параметры"},
    {"T_PIN", "Выводы"},
    {"T_ELEMENT_ANALOG", "Аналоги элементов"},
};

// Local tables: their rows never leave this database.
const TTableCaption LocalTables[] = {
    {"T_STORAGE", "Места хранения ("},
    {"T_ELEMENT_AVAIL", "Элементы в наличии ("},
    {"T_SUPPLIER", "Поставщики ("},
    {"T_ELEMENT_SUPPLIER", "Поставщики по типу элемента ("},
    {"T_PROJECT", "Проекты ("},
    {"T_PROJECT_ITEM", "Элементы по проекту ("},
    {"T_NOTE", "Заметки ("},
};

// Two sheets, one over the other: the picture of the copy button.
QIcon CopyIcon()
{
    // The icon is drawn at run time, 16 by 16 on a transparent background, with three short lines
    // at y 7, 9 and 11 across the front sheet.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(80, 90, 110));
    painter.setBrush(QColor(235, 240, 248));
    painter.drawRect(1, 1, 9, 10);
    painter.setBrush(Qt::white);
    painter.drawRect(5, 4, 9, 10);
    painter.setPen(QColor(150, 160, 180));
    for (int y = 7; y <= 11; y += 2)
        painter.drawLine(7, y, 12, y);
    return QIcon(picture);
}

QString Quoted(const QString &AText)
{
    // The text is padded inside the quotes, so abc becomes " abc ".
    return QStringLiteral("\" ") + AText + QStringLiteral(" \"");
}

} // namespace

TfrmDBInfo::TfrmDBInfo(TdmMain &ADM, QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FDM(ADM),
      FPages(new QTabWidget(this)),
      FGeneralList(new QTreeWidget),
      FUpdateList(new QListWidget),
      FCompositionTree(new QTreeWidget),
      FCopyButton(new QPushButton(CopyIcon(), QStringLiteral("&Скопировать в буфер обмена"), this)),
      FOkButton(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmDBInfo"));
    setWindowTitle(QStringLiteral("Информация о базе данных"));
    setModal(true);
    KVInstallHelpTopic(this, QStringLiteral("DBInfo"));

    FGeneralList->setObjectName(QStringLiteral("GeneralList"));
    FGeneralList->setColumnCount(2);
    FGeneralList->setHeaderHidden(true);
    FGeneralList->setRootIsDecorated(false);
    FGeneralList->setItemsExpandable(false);
    FGeneralList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGeneralList->setSelectionMode(QAbstractItemView::SingleSelection);
    FGeneralList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGeneralList->setAllColumnsShowFocus(true);
    FGeneralList->setColumnWidth(0, 200);
    FGeneralList->setColumnWidth(1, 240);

    FUpdateList->setObjectName(QStringLiteral("UpdateList"));
    FUpdateList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    FCompositionTree->setObjectName(QStringLiteral("CompositionTree"));
    FCompositionTree->setColumnCount(1);
    FCompositionTree->setHeaderHidden(true);
    FCompositionTree->setEditTriggers(QAbstractItemView::NoEditTriggers);

    FPages->setObjectName(QStringLiteral("Pages"));
    FPages->addTab(FGeneralList, QStringLiteral("Общая информация"));
    FPages->addTab(FUpdateList, QStringLiteral("Список обновлений"));
    FPages->addTab(FCompositionTree, QStringLiteral("Состав БД"));
    FPages->setCurrentIndex(0);

    FCopyButton->setObjectName(QStringLiteral("CopyButton"));
    FOkButton->setObjectName(QStringLiteral("OkButton"));
    FOkButton->setDefault(true);
    FOkButton->setMinimumWidth(80);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FCopyButton);
    buttons->addStretch(1);
    buttons->addWidget(FOkButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(FPages, 1);
    layout->addLayout(buttons);

    connect(FCopyButton, &QPushButton::clicked, this, &TfrmDBInfo::CopyButtonClick);
    connect(FOkButton, &QPushButton::clicked, this, &QDialog::accept);

    // The pages are filled only here, so they show the state when the window opened and are not
    // refreshed.
    LoadGeneral();
    LoadUpdates();
    LoadComposition();

    setFixedSize(500, 400);
}

void TfrmDBInfo::Execute(TdmMain &ADM, QWidget *AParent)
{
    TfrmDBInfo window(ADM, AParent);
    window.exec();
}

void TfrmDBInfo::AddGeneralRow(const QString &AName, const QString &AValue)
{
    // The list owns the item from the moment it is created, so the pointer is not kept.
    new QTreeWidgetItem(FGeneralList, {AName, AValue});
}

void TfrmDBInfo::LoadGeneral()
{
    if (!FDM.GetDBConnected())
        return;
    const quint32 dbId = FDM.GetCurrentDBId();
    const bool readOnly = FDM.GetCurrentDBReadOnly();
    // A database on a server is named by the server and its path there;
    // its file is the server's, and nothing here looks at it.
    const TKVDatabaseAddress address = KVParseDatabaseAddress(FDM.GetCurrentDataBaseFileName());
    // Only the file name is shown, so /data/parts.fdb gives parts.fdb; the server rows follow only
    // for a server address.
    AddGeneralRow(QStringLiteral("Файл БД"), QFileInfo(address.Path).fileName());
    if (address.IsServer()) {
        AddGeneralRow(QStringLiteral("Сервер"), address.ServerText());
        AddGeneralRow(QStringLiteral("Путь на сервере"), address.Path);
    }
    AddGeneralRow(QStringLiteral("Версия БД"), FDM.GetCurrentDBVersionStr());
    AddGeneralRow(QStringLiteral("DBID"), QString::number(dbId));
    AddGeneralRow(QStringLiteral("Описание БД"), FDM.GetCurrentDBDescription());
    // The read-only row appears only when the database is read-only, so its absence means
    // writable.
    if (readOnly)
        AddGeneralRow(QStringLiteral("БД только для чтения"), KVYesNo(true));
    // Import counts as possible only when the database is writable and KVImportAllowed accepts its
    // DBID; export depends on the DBID alone.
    AddGeneralRow(QStringLiteral("Возможность импорта"), KVYesNo(!readOnly && KVImportAllowed(dbId)));
    AddGeneralRow(QStringLiteral("Возможность экспорта"), KVYesNo(KVExportAllowed(dbId)));
}

void TfrmDBInfo::LoadUpdates()
{
    if (!FDM.GetDBConnected())
        return;
    const TKVDataBase &dataBase = FDM.DataBase();
    for (const TKVDataBaseSysUpdate &update : dataBase.DBSysUpdates()) {
        // Each line reads major.minor followed by the quoted version text, for example 2.5; " 2.5
        // ".
        FUpdateList->addItem(QStringLiteral("%1.%2; ").arg(update.SysUpdMajorVersion).arg(update.SysUpdMinorVersion)
                             + Quoted(update.SysUpdVersionStr));
    }
    for (const TKVDataBasePackageImported &package : dataBase.PackagesImported()) {
        // The imported packages follow the updates in the same list, each with its source DBID,
        // description and export date.
        FUpdateList->addItem(QStringLiteral("DBID: %1; ").arg(package.PackageDBId) + Quoted(package.Description)
                             + QStringLiteral("; Exported: ") + KVDateText(package.ExportDateTime));
    }
}

void TfrmDBInfo::LoadComposition()
{
    if (!FDM.GetDBConnected())
        return;
    auto *root = new QTreeWidgetItem(FCompositionTree,
                                     {QStringLiteral("База данных DBID:%1").arg(FDM.GetCurrentDBId())});

    // One read-only transaction for all the counts. On an error the nodes
    // made so far stay; the error has been shown by the unit of work.
    FDM.MainWork().Read([&](TKVWork &AWork) {
        // Each catalogue table gets one child row for each DBID that owns rows in it.
        for (const TTableCaption &table : CatalogueTables) {
            const QString caption = QString::fromUtf8(table.Caption);
            TKVQuery &query = AWork.Query(QStringLiteral("SELECT DBID, COUNT(ID) FROM %1 GROUP BY DBID")
                                              .arg(QLatin1String(table.Table)));
            query.Open();
            QTreeWidgetItem *node = nullptr;
            qint64 total = 0;
            while (!query.Eof()) {
                // The table's node is made at the first result row, so a table with no rows gets
                // no node at all.
                if (!node)
                    node = new QTreeWidgetItem(root, {caption});
                const quint32 dbId = query.AsUInt(QStringLiteral("DBID"));
                // Column 1 is COUNT(ID), read by position because it has no alias.
                const qint64 count = query.Value(1).toLongLong();
                new QTreeWidgetItem(node, {QStringLiteral("DBID:%1 (%2)").arg(dbId).arg(count)});
                total += count;
                query.Next();
            }
            query.Close();
            // The total goes into the caption once all rows are counted: two DBIDs with 10 and 5
            // rows give Классы (15).
            if (node)
                node->setText(0, caption + QStringLiteral(" (%1)").arg(total));
        }
        for (const TTableCaption &table : LocalTables) {
            TKVQuery &query = AWork.Query(QStringLiteral("SELECT COUNT(ID) FROM %1").arg(QLatin1String(table.Table)));
            query.Open();
            // An empty result is taken as zero.
            const qint64 count = query.Eof() ? 0 : query.Value(0).toLongLong();
            query.Close();
            // Empty local tables are left out; the caption already ends in an opening bracket, so
            // only the count and the closing bracket are appended, as in Заметки (3).
            if (count > 0)
                new QTreeWidgetItem(root, {QString::fromUtf8(table.Caption) + QStringLiteral("%1)").arg(count)});
        }
    });
    // Only the root is expanded, so the catalogue nodes stay folded and show just their totals.
    root->setExpanded(true);
}

QString TfrmDBInfo::InfoText() const
{
    QStringList lines;
    for (int i = 0; i < FGeneralList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = FGeneralList->topLevelItem(i);
        const QString value = row->text(1);
        // A row whose value is empty is copied as its name alone, without the colon.
        lines << (value.isEmpty() ? row->text(0) : row->text(0) + QStringLiteral(":  ") + value);
    }
    const auto heading = [&lines](const QString &ATitle) {
        // Each heading has two empty lines on each side.
        lines << QString() << QString() << ATitle << QString() << QString();
    };
    heading(QStringLiteral("Список обновлений"));
    for (int i = 0; i < FUpdateList->count(); ++i)
        lines << FUpdateList->item(i)->text();
    heading(QStringLiteral("Состав БД"));
    // The iterator visits every node depth first, collapsed ones included, so the tree's levels
    // come out flat with no indentation.
    for (QTreeWidgetItemIterator it(FCompositionTree); *it; ++it)
        lines << (*it)->text(0);

    QString text;
    // Every line ends in a newline, the last one included.
    for (const QString &line : lines)
        text += line + u'\n';
    return text;
}

void TfrmDBInfo::CopyButtonClick()
{
    // The clipboard write runs through KVGuardHandler with the data module's message service, and
    // the text is built at the moment of the click.
    KVGuardHandler(FDM.MessageService(), [this] { QApplication::clipboard()->setText(InfoText()); });
}

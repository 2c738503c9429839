/*
 * Runs the connection dialog of the thematic-database mode. The constructor resolves the folder
 * through KVTDBAFolder and sets up a fixed-size three-column list above an OK/Cancel row. It then
 * calls FillList, which takes the folder's file list and probes each file with KVProbeTDBAFile,
 * adding a row only when the probe returns a value. Selection changes keep FFullPath set to the
 * folder joined with the selected row's file name. OK and a double-click both go through
 * OkButtonClick, which accepts only once a path is set, and Execute copies that path out after
 * acceptance.
 */
#include "app/frmTDBAConnect.h"

#include "core/TDBAProbe.h"
#include "core/dmMain.h"
#include "widgets/frmButtonRow.h"

#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These indexes lay out the header and are also used to read the file name back in
// TDBAListSelectionChanged.
enum TTDBAColumn { tcFileName = 0, tcDBId = 1, tcDescription = 2 };

// The busy pointer while the folder is probed.
class TBusyCursor
{
public:
    // Each object pushes one override cursor, and its destructor pops it, so any exit from
    // FillList restores the pointer. Copying is forbidden because each copy would pop once more.
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

} // namespace

TfrmTDBAConnect::TfrmTDBAConnect(const QString &ATDBADir, const QString &AProgramDir, QWidget *AParent)
    : QDialog(AParent),
      FTDBAPath(KVTDBAFolder(ATDBADir, AProgramDir)),
      FTDBAListView(new QTreeWidget(this)),
      FButtons(new T_frmOkCancel(this))
{
    setObjectName(QStringLiteral("frmTDBAConnect"));
    setWindowTitle(QStringLiteral("Подключение к базе данных"));
    KVInstallHelpTopic(this, QStringLiteral("TDBAConnect"));
    FButtons->SetHelpTopic(QStringLiteral("TDBAConnect"));

    FTDBAListView->setObjectName(QStringLiteral("TDBAListView"));
    FTDBAListView->setHeaderLabels({QStringLiteral("Файл БД"), QStringLiteral("DBID"), QStringLiteral("Описание БД")});
    FTDBAListView->headerItem()->setTextAlignment(tcDBId, Qt::AlignCenter);
    FTDBAListView->setColumnWidth(tcFileName, 200);
    FTDBAListView->setColumnWidth(tcDBId, 100);
    FTDBAListView->setColumnWidth(tcDescription, 250);
    FTDBAListView->header()->setStretchLastSection(true);
    FTDBAListView->setRootIsDecorated(false);
    FTDBAListView->setItemsExpandable(false);
    FTDBAListView->setUniformRowHeights(true);
    FTDBAListView->setAllColumnsShowFocus(true);
    FTDBAListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTDBAListView->setSelectionMode(QAbstractItemView::SingleSelection);
    FTDBAListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The width is the three column widths plus 4 and both frame edges. With a one-pixel frame
    // that gives 556 pixels, so the three set widths fit inside.
    FTDBAListView->setFixedSize(200 + 100 + 250 + 4 + FTDBAListView->frameWidth() * 2, 260);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FTDBAListView);
    layout->addSpacing(4);
    layout->addWidget(FButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The list is filled before the selection signal is connected, so adding rows runs no handler
    // and FFullPath stays empty.
    FillList();

    connect(FTDBAListView, &QTreeWidget::itemSelectionChanged, this, &TfrmTDBAConnect::TDBAListSelectionChanged);
    connect(FTDBAListView, &QTreeWidget::itemDoubleClicked, this, &TfrmTDBAConnect::OkButtonClick);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmTDBAConnect::OkButtonClick);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);

    FTDBAListView->setFocus();
}

bool TfrmTDBAConnect::Execute(const QString &ATDBADir, const QString &AProgramDir, QString &AFullPath,
                              QWidget *AParent)
{
    TfrmTDBAConnect dialog(ATDBADir, AProgramDir, AParent);
    // On cancel, AFullPath is left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AFullPath = dialog.FullPath();
    return true;
}

bool TfrmTDBAConnect::Execute(const TdmMain &ADM, QString &AFullPath, QWidget *AParent)
{
    // The data module's DataFolder stands in as the program folder for the fallback.
    return Execute(ADM.Options().TDBADir, ADM.DataFolder(), AFullPath, AParent);
}

void TfrmTDBAConnect::FillList()
{
    const TBusyCursor busy;
    FTDBAList = KVTDBAFolderFiles(FTDBAPath);
    for (const QString &path : qAsConst(FTDBAList)) {
        // Files the probe rejects get no row but remain in FTDBAList.
        const std::optional<TKVTDBAFile> file = KVProbeTDBAFile(path);
        if (!file)
            continue;
        auto *item = new QTreeWidgetItem(FTDBAListView);
        item->setText(tcFileName, file->FileName);
        item->setText(tcDBId, QString::number(file->DBId));
        item->setText(tcDescription, file->Description);
        item->setToolTip(tcDescription, file->Description);
        item->setTextAlignment(tcDBId, Qt::AlignCenter);
    }
}

void TfrmTDBAConnect::TDBAListSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = FTDBAListView->selectedItems();
    // The path is rebuilt from the displayed file name. For example, folder "D:/db" and row
    // "parts.fdb" give "D:/db/parts.fdb". Losing the selection clears the path again, which makes
    // OK do nothing.
    FFullPath = selected.isEmpty() ? QString() : QDir(FTDBAPath).filePath(selected.first()->text(tcFileName));
}

void TfrmTDBAConnect::OkButtonClick()
{
    // The choice must be made in this showing: the selection starts empty.
    if (FFullPath.isEmpty()) {
        // With nothing chosen, the dialog stays open and focus returns to the list.
        FTDBAListView->setFocus();
        return;
    }
    accept();
}

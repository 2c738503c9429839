/*
 * Shows the replacements of one element type in a sortable, read-only list. KVShowReplacements
 * reads them in one read of the main unit of work and opens the modal dialog only when there is at
 * least one. The constructor turns them into a summary page whose captions, widths and rows fill
 * the list. The columns are then widened to their contents within the bounds of
 * KVFitReplacementColumns, and the dialog's width follows their sum. The export button passes the
 * list and the window title to the shared view export.
 */
#include "catalogue/frmReplacements.h"

#include "books/BookHost.h"
#include "core/KVMessageService.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "exchange/frmExportFromView.h"
#include "widgets/frmButtonRow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmReplacements::TfrmReplacements(TKVBookHost &AHost, const QString &AElementTypeName,
                                   const QList<TKVReplacement> &AReplacements, QWidget *AParent)
    : QDialog(AParent), FHost(AHost), FList(new QTreeWidget(this)), FExportButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmReplacements"));
    setWindowTitle(QStringLiteral("%1 - %2").arg(AElementTypeName, QStringLiteral("Замены в наличии")));

    const TKVSummaryPage page = KVReplacementsPage(AReplacements);
    FList->setObjectName(QStringLiteral("ReplacementList"));
    FList->setRootIsDecorated(false);
    FList->setAlternatingRowColors(true);
    FList->setColumnCount(int(page.Captions.size()));
    FList->setHeaderLabels(page.Captions);
    // Only as many columns as the page has widths get one set here; any further column keeps its
    // default width.
    for (int column = 0; column < page.Widths.size(); ++column)
        FList->setColumnWidth(column, page.Widths.at(column));
    for (const QStringList &row : page.Rows)
        FList->addTopLevelItem(new QTreeWidgetItem(row));
    KVFitReplacementColumns(FList);
    // The rows stay ranked until the user sorts by a column.
    FList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    FList->setSortingEnabled(true);

    FExportButton->setObjectName(QStringLiteral("ExportButton"));
    FExportButton->setText(QStringLiteral("&Экспорт данных в файл..."));
    auto *closeButton = new QPushButton(QStringLiteral("&Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    closeButton->setDefault(true);
    connect(FExportButton, &QPushButton::clicked, this, &TfrmReplacements::ExportData);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FExportButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FList, 1);
    layout->addLayout(buttons);
    KVInstallHelpTopic(this, QStringLiteral("ReplacementsOnHand"));

    int width = 0;
    for (int column = 0; column < FList->columnCount(); ++column)
        width += FList->columnWidth(column);
    // The window is as wide as all columns plus 40 pixels, at most 1100. For example, columns of
    // 300, 250 and 200 give 790.
    resize(qMin(width + 40, 1100), 320);
}

void KVFitReplacementColumns(QTreeWidget *AList)
{
    for (int column = 0; column < AList->columnCount(); ++column) {
        // The width set from the page is the lower bound and 300 the upper one. A page width of
        // 120 with contents of 450 gives 300, and with contents of 80 gives 120. A page width
        // already above 300, say 350, is kept because the lower bound wins.
        const int least = AList->columnWidth(column);
        AList->resizeColumnToContents(column);
        AList->setColumnWidth(column, qBound(least, AList->columnWidth(column), 300));
    }
}

void TfrmReplacements::ExportData()
{
    // Hands the list widget itself to the export, titled like the window, with the host's message
    // and progress services.
    KVExportFromView(FList, Title(), FHost.Messages(), FHost.Progress());
}

void KVShowReplacements(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId,
                        const QString &AElementTypeName, QWidget *AParent)
{
    TdmMain &dm = AHost.Dm();
    if (!dm.GetDBConnected())
        return;
    QList<TKVReplacement> replacements;
    // When the read reports failure, nothing more is shown here and no dialog opens.
    if (!dm.MainWork().Read([&](TKVWork &AWork) {
            replacements = KVReadReplacements(AWork, AElementTypeDBId, AElementTypeId);
        }))
        return;
    if (replacements.isEmpty()) {
        AHost.Messages().ShowMessage(QStringLiteral("Аналогов типа элемента в наличии нет"), mtInformation, mbOK);
        return;
    }
    TfrmReplacements dialog(AHost, AElementTypeName, replacements, AParent);
    dialog.exec();
}

/*
 * Builds the modal package information window and fills it from its own copy of the package
 * record. The constructor creates four tabs, a copy button, an OK button and an F1 help action,
 * then calls LoadPackageInfo once every widget exists. LoadPackageInfo turns the record into rows
 * and lines through the KVPackage helpers, and CopyToClipboard sends the same record through
 * KVPackageInfoText, so the tabs and the copied text both come from FInfo. Execute keeps the
 * window on the stack, so it is destroyed as soon as exec returns.
 */
#include "exchange/frmPackageInfo.h"

#include "widgets/frmHelp.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Topic opened both by the F1 shortcut and by the right-click Помощь entry.
const QString HelpTopic = QStringLiteral("PackageInfo");

// Creates a flat two-column name/value list. There is no nesting, so the root decoration is off;
// the first column is fixed at 170 pixels and the value column takes the rest of the width.
QTreeWidget *NewPairList(const QString &AObjectName)
{
    auto *list = new QTreeWidget;
    list->setObjectName(AObjectName);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Название"), QStringLiteral("Значение")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(true);
    list->setColumnWidth(0, 170);
    return list;
}

// Clears the list first, so a second LoadPackageInfo replaces the rows instead of adding to them,
// then adds one top-level item per row in the order given.
void FillPairs(QTreeWidget *AList, const QList<TKVPackageInfoRow> &ARows)
{
    AList->clear();
    for (const TKVPackageInfoRow &row : ARows)
        AList->addTopLevelItem(new QTreeWidgetItem(QStringList{row.Name, row.Value}));
}

} // namespace

TfrmPackageInfo::TfrmPackageInfo(const TKVPackageInfo &AInfo, QWidget *AParent) : QDialog(AParent), FInfo(AInfo)
{
    setObjectName(QStringLiteral("frmPackageInfo"));
    setWindowTitle(QStringLiteral("Информация о пакете обновления"));
    resize(660, 400);

    FTabs = new QTabWidget;
    FGeneral = NewPairList(QStringLiteral("lvGeneral"));
    FInclude = new QListWidget;
    FInclude->setObjectName(QStringLiteral("lbInclude"));
    FRelation = new QListWidget;
    FRelation->setObjectName(QStringLiteral("lbRelation"));
    FComposition = NewPairList(QStringLiteral("lvComposition"));
    FTabs->addTab(FGeneral, QStringLiteral("Общая информация"));
    FTabs->addTab(FInclude, QStringLiteral("Содержит обновления"));
    FTabs->addTab(FRelation, QStringLiteral("Требует обновлений"));
    FTabs->addTab(FComposition, QStringLiteral("Состав"));

    auto *buttons = new QDialogButtonBox;
    // An ActionRole button does not close the dialog; only the accepted signal below, raised by
    // the OK button, closes it.
    QPushButton *copy = buttons->addButton(QStringLiteral("&Скопировать в буфер обмена"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("btnCopy"));
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(copy, &QPushButton::clicked, this, &TfrmPackageInfo::CopyToClipboard);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *help = new QAction(QStringLiteral("&Помощь"), this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // With WindowShortcut, F1 works from whichever child widget has focus; ActionsContextMenu
    // makes a right-click show this action as a menu.
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [] { KVShowHelpTopic(HelpTopic); });
    addAction(help);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FTabs);
    layout->addWidget(buttons);

    // Runs last because it writes into the tab widgets created above.
    LoadPackageInfo();
}

void TfrmPackageInfo::Execute(const TKVPackageInfo &AInfo, QWidget *AParent)
{
    // exec blocks until the user closes the window; then the stack object and every child widget
    // go away.
    TfrmPackageInfo window(AInfo, AParent);
    window.exec();
}

void TfrmPackageInfo::LoadPackageInfo()
{
    FillPairs(FGeneral, KVPackageGeneralRows(FInfo));
    FInclude->clear();
    FInclude->addItems(KVPackageLines(FInfo.piIncludeInfo));
    FRelation->clear();
    // For a package with piDBSysUpdate set, the "Требует обновлений" tab stays empty, because the
    // list is cleared just above either way.
    if (!FInfo.piDBSysUpdate)
        FRelation->addItems(KVPackageLines(FInfo.piRelationInfo));
    FillPairs(FComposition, KVPackageCompositionRows(FInfo));
    // Resets the view to the general tab, so a reload always starts on the first page.
    FTabs->setCurrentIndex(0);
}

void TfrmPackageInfo::CopyToClipboard()
{
    QGuiApplication::clipboard()->setText(KVPackageInfoText(FInfo));
}

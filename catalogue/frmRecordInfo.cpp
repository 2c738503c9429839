/*
 * Builds and fills the record information dialog. The constructor lays out two tree pages and the
 * copy and OK buttons. LoadData reads the record inside one read of the main unit of work and
 * refills both trees from the result. CopyToClipboard hands the stored result's own text to the
 * clipboard, so it copies what was last loaded. KVShowRecordInfo ties these together for a book
 * and opens the dialog only when LoadData succeeded.
 */
#include "catalogue/frmRecordInfo.h"

#include "books/BookHost.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmRecordInfo::TfrmRecordInfo(QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("frmRecordInfo"));
    setWindowTitle(QStringLiteral("Подробная информация о записи"));
    resize(520, 420);
    auto *layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FGeneral = new QTreeWidget(FPages);
    // The general page is a flat name/value table with no expand arrows and no header, and its
    // name column starts at 200 pixels.
    FGeneral->setRootIsDecorated(false);
    FGeneral->setColumnCount(2);
    FGeneral->header()->hide();
    FGeneral->setColumnWidth(0, 200);
    FLinks = new QTreeWidget(FPages);
    FLinks->setColumnCount(1);
    FLinks->header()->hide();
    FPages->addTab(FGeneral, QStringLiteral("Общая информация"));
    FPages->addTab(FLinks, QStringLiteral("Связи записей"));
    layout->addWidget(FPages, 1);

    auto *buttons = new QHBoxLayout;
    auto *copy = new QPushButton(QStringLiteral("&Скопировать в буфер обмена"), this);
    copy->setObjectName(QStringLiteral("CopyButton"));
    // Only OK is the default button, so Enter closes the dialog rather than copying, even when the
    // copy button has focus.
    copy->setAutoDefault(false);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, &TfrmRecordInfo::CopyToClipboard);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmRecordInfo::LoadData(TdmMain &ADm, TKVItemType AKind, quint32 ADBId, quint32 AId)
{
    if (!ADm.GetDBConnected())
        return false;
    TKVRecordInfo info;
    // The rights are gathered from the data module once, before the read, and passed into it as a
    // plain value.
    const TKVRecordInfoRights rights = KVRecordInfoRights(ADm);
    // A failed read returns before FInfo is assigned, so FInfo and both trees keep what they
    // showed before.
    if (!ADm.MainWork().Read([&](TKVWork &AWork) { KVReadRecordInfo(AWork, rights, AKind, ADBId, AId, info); }))
        return false;
    FInfo = info;
    FGeneral->clear();
    for (const TKVRecordInfoRow &row : FInfo.General)
        FGeneral->addTopLevelItem(new QTreeWidgetItem(QStringList{row.Name, row.Value}));
    FLinks->clear();
    // Without a found record the links page stays empty, while the general page still shows
    // whatever rows the read gave.
    if (FInfo.Found) {
        // Each root is a caption with one child per link group and one grandchild per entry. For
        // example, two groups of three entries give a root with two nodes and six leaves. An empty
        // group list still adds the bare root.
        const auto addRoot = [this](const QString &ACaption, const QList<TKVRecordLinkGroup> &AGroups) {
            auto *root = new QTreeWidgetItem(QStringList{ACaption});
            for (const TKVRecordLinkGroup &group : AGroups) {
                auto *node = new QTreeWidgetItem(root, QStringList{group.Caption});
                for (const QString &entry : group.Entries)
                    new QTreeWidgetItem(node, QStringList{entry});
            }
            FLinks->addTopLevelItem(root);
        };
        addRoot(KVRecordRefersToCaption(), FInfo.RefersTo);
        addRoot(KVRecordReferredByCaption(), FInfo.ReferredBy);
        FLinks->expandAll();
    }
    return true;
}

void TfrmRecordInfo::CopyToClipboard()
{
    QApplication::clipboard()->setText(FInfo.ClipboardText());
}

// Copies the current database id, its read-only state and the ReadOnlyInForce, BLIMod and NSIMod
// option flags into one value.
TKVRecordInfoRights KVRecordInfoRights(const TdmMain &ADm)
{
    TKVRecordInfoRights rights;
    rights.CurrentDBId = ADm.GetCurrentDBId();
    rights.ReadOnly = ADm.Options().ReadOnlyInForce;
    rights.DataBaseReadOnly = ADm.GetCurrentDBReadOnly();
    rights.BLIMod = ADm.Options().BLIMod;
    rights.NSIMod = ADm.Options().NSIMod;
    return rights;
}

// The book kind string is mapped to an item type first. When the load fails, the dialog is
// destroyed without ever being shown.
void KVShowRecordInfo(TKVBookHost &AHost, const QString &ABookKind, quint32 ADBId, quint32 AId)
{
    TfrmRecordInfo dialog(AHost.DialogParent());
    if (dialog.LoadData(AHost.Dm(), KVItemTypeOfBookKind(ABookKind), ADBId, AId))
        dialog.exec();
}

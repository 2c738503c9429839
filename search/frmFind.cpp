#include "search/frmFind.h"

#include "stock/ScanOpen.h"
#include "widgets/frmButtonRow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFind::TfrmFind(TKVFindKind AKind, QStringList &AHotItems, QWidget *AParent, TKVBookHost *AHost)
    : QDialog(AParent), FHotItems(AHotItems), FHost(AHost), FFindBox(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(KVFindCaption(AKind));
    KVInstallHelpTopic(this, QStringLiteral("ElementFind"));

    FFindBox->setObjectName(QStringLiteral("FindBox"));
    FFindBox->setEditable(true);
    FFindBox->setInsertPolicy(QComboBox::NoInsert);
    FFindBox->addItems(FHotItems);
    FFindBox->setCurrentIndex(-1);
    FFindBox->lineEdit()->setMaxLength(255);
    FFindBox->setMinimumWidth(500);

    auto *hint = new QLabel(QStringLiteral(
        "Для поиска по шаблону используйте служебные символы: [ ? ] - любой символ, [ * ] - последовательность "
        "любых символов. Для экранирования служебного символа используйте обратный слеш [ \\ ]"), this);
    hint->setWordWrap(true);
    hint->setFixedWidth(500);

    auto *buttons = new T_frmButtonRow(QStringLiteral("Поиск"), this);
    buttons->SetHelpTopic(QStringLiteral("ElementFind"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Введите информацию для поиска элемента:"), this));
    layout->addWidget(FFindBox);
    layout->addWidget(hint);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &T_frmButtonRow::AcceptClicked, this, &TfrmFind::OkButtonClick);
    connect(buttons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);
    FFindBox->setFocus();
}

void TfrmFind::OkButtonClick()
{
    if (FHost) {
        switch (KVOpenScannedText(*FHost, FFindBox->currentText())) {
        case sttOpened:
            FScanned = true;
            accept();
            return;
        case sttRefused:
            FFindBox->setFocus();
            return;
        case sttNotScan:
            break;
        }
    }
    if (!KVAcceptFindText(FFindBox->currentText(), FHotItems, &FFindText)) {
        FFindBox->setFocus();
        return;
    }
    accept();
}

bool KVExecuteFind(TKVFindKind AKind, QStringList &AHotItems, QString &AText, QWidget *AParent,
                   TKVBookHost *AHost)
{
    TfrmFind dialog(AKind, AHotItems, AParent, AHost);
    if (dialog.exec() != QDialog::Accepted || dialog.Scanned())
        return false;
    AText = dialog.FindText();
    return true;
}

TfrmFavorites::TfrmFavorites(QWidget *AParent) : QDialog(AParent), FList(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmFavorites"));
    setWindowTitle(QStringLiteral("Избранное"));
    KVInstallHelpTopic(this, QStringLiteral("Favorites"));
    FList->setObjectName(QStringLiteral("FavoritesList"));
    FList->setSelectionMode(QAbstractItemView::NoSelection);
    FList->setMinimumSize(360, 240);

    auto *remove = new QPushButton(QStringLiteral("&Удалить"), this);
    remove->setToolTip(QStringLiteral("Удалить запись"));
    remove->setEnabled(false);
    auto *show = new QPushButton(QStringLiteral("&Показать"), this);
    show->setToolTip(QStringLiteral("Показать данные"));
    show->setEnabled(false);
    for (QPushButton *b : {remove, show})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addWidget(show);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FList, 1);
    layout->addLayout(buttons);

    // Enter closes with OK (Escape cancels, as in every dialog).
    auto *enter = new QAction(this);
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addAction(enter);
    connect(enter, &QAction::triggered, this, &QDialog::accept);
}

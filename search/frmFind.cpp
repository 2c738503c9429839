/*
 * Runs the find dialog behind the name and marking searches. The editable combo offers the shared
 * list of recent texts (FHotItems, held by reference). On OK, a host first gets the chance to
 * treat the text as a scanned label and open its record. Otherwise KVAcceptFindText checks the
 * text, stores it in FFindText and receives the shared list. KVExecuteFind runs the dialog modally
 * and tells the caller whether a search is still to be run.
 */
#include "search/frmFind.h"

#include "stock/ScanOpen.h"
#include "widgets/frmButtonRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmFind::TfrmFind(TKVFindKind AKind, QStringList &AHotItems, QWidget *AParent, TKVBookHost *AHost)
    : QDialog(AParent), FHotItems(AHotItems), FHost(AHost), FFindBox(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(KVFindCaption(AKind));
    KVInstallHelpTopic(this, QStringLiteral("ElementFind"));

    FFindBox->setObjectName(QStringLiteral("FindBox"));
    FFindBox->setEditable(true);
    // The combo does not add typed text itself; any update of the recent texts goes through the
    // FHotItems reference passed to KVAcceptFindText.
    FFindBox->setInsertPolicy(QComboBox::NoInsert);
    FFindBox->addItems(FHotItems);
    // The field starts empty instead of showing the first recent text.
    FFindBox->setCurrentIndex(-1);
    FFindBox->lineEdit()->setMaxLength(255);
    FFindBox->setMinimumWidth(500);

    auto *hint = new QLabel(QStringLiteral(
        "Текст без служебных символов ищется в любом месте строки, без учета регистра. "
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
        // The scanned text was recognised but refused: the dialog stays open and runs no search.
        case sttRefused:
            FFindBox->setFocus();
            return;
        case sttNotScan:
            break;
        }
    }
    // A rejected text keeps the dialog open with focus back in the field.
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
    // An accepted dialog that opened a scanned record also answers false, so the caller runs no
    // search.
    if (dialog.exec() != QDialog::Accepted || dialog.Scanned())
        return false;
    AText = dialog.FindText();
    return true;
}

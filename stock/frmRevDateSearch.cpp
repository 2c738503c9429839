/*
 * Implements a modal dialog that collects an optional storage place and a range of revision dates,
 * and the entry function that runs it and then opens the stock window with the answers. The place
 * is held as FStorageId with its name shown in a pick field, and the two dates come from nullable
 * date edits. Search accepts only when at least one date is given.
 */
#include "stock/frmRevDateSearch.h"

#include "books/BookHost.h"
#include "core/dmMain.h"
#include "stock/StockInputs.h"
#include "stock/StockServices.h"
#include "stock/frmElementAvail.h"
#include "widgets/KVNullableDateEdit.h"
#include "widgets/frmButtonRow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfrmRevDateSearch::TfrmRevDateSearch(TKVBookHost &AHost, QWidget *AParent) : QDialog(AParent), FHost(AHost)
{
    setObjectName(QStringLiteral("frmRevDateSearch"));
    setWindowTitle(QStringLiteral("Поиск элементов в наличии по дате ревизии"));

    const TKVPickField storage = KVMakePickField(
        this, QStringLiteral("Storage"), QStringLiteral("место хранения"), [this] { SelectStorage(); },
        [this] { SetStorage(0, QString()); });
    FStorage = storage.Edit;
    // Without the storage select dialog the search covers every place.
    const bool canChoose = bool(KVStockServices().SelectStorage);
    FStorage->setEnabled(canChoose);
    storage.Button->setEnabled(canChoose);

    FBegin = new TKVNullableDateEdit(this);
    FBegin->setObjectName(QStringLiteral("DateBegin"));
    FEnd = new TKVNullableDateEdit(this);
    FEnd->setObjectName(QStringLiteral("DateEnd"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(FBegin, 1);
    dates->addWidget(new QLabel(QStringLiteral("по"), this));
    dates->addWidget(FEnd, 1);

    auto *note = new QLabel(QStringLiteral("Одна из дат может не указываться"), this);
    note->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Место хранения"), storage.Row);
    form->addRow(QStringLiteral("Дата ревизии, с"), dates);
    form->addRow(QString(), note);

    FButtons = new T_frmButtonRow(QStringLiteral("Поиск"), this);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmRevDateSearch::Search);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(FButtons);
    KVInstallHelpTopic(this, QStringLiteral("ElementAvailRevDateSearch"));
    setMinimumWidth(420);
}

QDate TfrmRevDateSearch::DateBegin() const
{
    return FBegin->Date();
}

QDate TfrmRevDateSearch::DateEnd() const
{
    return FEnd->Date();
}

void TfrmRevDateSearch::SetStorage(quint32 AId, const QString &AName)
{
    FStorageId = AId;
    // An ID of 0 empties the text whatever AName holds, so clearing the field and choosing no
    // place look the same.
    FStorage->setText(AId != 0 ? AName : QString());
}

void TfrmRevDateSearch::SelectStorage()
{
    const TKVStockServices &services = KVStockServices();
    if (!services.SelectStorage)
        return;
    // Nothing is preselected (0), and a cancelled dialog leaves the current place unchanged.
    const TKVSelectedLocalItemDBData place = services.SelectStorage(FHost, 0, this);
    if (place.Select)
        SetStorage(place.Id, place.Name);
}

void TfrmRevDateSearch::Search()
{
    // When both dates are empty the dialog stays open with the focus on the first date, and no
    // message is shown.
    if (FBegin->IsEmpty() && FEnd->IsEmpty()) {
        FBegin->setFocus();
        return;
    }
    accept();
}

bool KVRevDateSearch(TKVBookHost &AHost, QWidget *AParent)
{
    // Without a database connection no dialog is shown and the answer is false.
    if (!AHost.Dm().GetDBConnected())
        return false;
    TfrmRevDateSearch dialog(AHost, AParent ? AParent : AHost.DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // With no place chosen, StorageId passes 0; an empty date passes an invalid QDate.
    KVOpenElementAvailByRevDate(AHost, dialog.StorageId(), dialog.DateBegin(), dialog.DateEnd());
    return true;
}

/*
 * Builds the view-choice dialog: a single-selection list whose lines carry their view code in the
 * item's user role, above a select/cancel button row. InitODMList fills the list and fixes its
 * size; Execute runs the dialog modally and reads the stored code only after it was accepted.
 * Double click and the select button both go through SelectButtonClick, which stores the code and
 * then accepts.
 */
#include "widgets/frmOpenDataMode.h"

#include "widgets/frmButtonRow.h"

#include <QListWidget>
#include <QVBoxLayout>

TfrmOpenDataMode::TfrmOpenDataMode(QWidget *AParent)
    : QDialog(AParent),
      FODMListView(new QListWidget(this)),
      FButtons(new T_frmSelectCancel(this))
{
    setObjectName(QStringLiteral("frmOpenDataMode"));
    setWindowTitle(QStringLiteral("Выбор информации для отображения"));
    KVInstallHelpTopic(this, QStringLiteral("OpenDataMode"));
    FButtons->SetHelpTopic(QStringLiteral("OpenDataMode"));

    FODMListView->setObjectName(QStringLiteral("ODMListView"));
    FODMListView->setSelectionMode(QAbstractItemView::SingleSelection);
    FODMListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FODMListView->setUniformItemSizes(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FODMListView);
    layout->addSpacing(4);
    layout->addWidget(FButtons);
    // With a fixed size constraint the dialog takes the layout's size hint, so the fixed list size
    // set in InitODMList sets the dialog size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FODMListView, &QListWidget::itemDoubleClicked, this, &TfrmOpenDataMode::SelectButtonClick);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmOpenDataMode::SelectButtonClick);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);
}

void TfrmOpenDataMode::InitODMList(const TKVOpenDataModeTypes &AOpenDataModeTypes)
{
    FODMListView->clear();
    // Cleared so that a refilled dialog reports odmtNone until a line is chosen again.
    FOpenDataMode = odmtNone;
    const QList<TKVOpenDataModeType> types = AOpenDataModeTypes.ToList();
    for (TKVOpenDataModeType type : types) {
        auto *item = new QListWidgetItem(KVOpenDataModeText(type), FODMListView);
        item->setData(Qt::UserRole, int(type));
    }
    // Every line visible without scrolling (the longest set has ten), and
    // no text cut at the right edge.
    const int frame = FODMListView->frameWidth() * 2;
    // Clamped to 4..14 rows: 2 views still get the height of 4 rows, 20 views get 14 rows and a
    // scroll bar.
    const int rows = qBound(4, int(FODMListView->count()), 14);
    // The font height plus 2 is a floor: with a 16-pixel font a row is at least 18, so 4 rows give
    // 72 + frame + 4.
    const int rowHeight = qMax(FODMListView->sizeHintForRow(0), fontMetrics().height() + 2);
    FODMListView->setFixedHeight(rows * rowHeight + frame + 4);
    FODMListView->setFixedWidth(qMax(260, FODMListView->sizeHintForColumn(0) + 16) + frame);
    if (FODMListView->count() > 0)
        FODMListView->setCurrentRow(0);
    FODMListView->setFocus();
}

bool TfrmOpenDataMode::Execute(const TKVOpenDataModeTypes &ATypes, TKVOpenDataModeType &AChosen, QWidget *AParent)
{
    AChosen = odmtNone;
    TfrmOpenDataMode dialog(AParent);
    dialog.InitODMList(ATypes);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AChosen = dialog.OpenDataMode();
    return true;
}

void TfrmOpenDataMode::SelectButtonClick()
{
    const QList<QListWidgetItem *> selected = FODMListView->selectedItems();
    // Nothing selected: the dialog stays open and the list takes the focus back.
    if (selected.isEmpty()) {
        FODMListView->setFocus();
        return;
    }
    // Single selection leaves at most one selected item.
    FOpenDataMode = TKVOpenDataModeType(selected.first()->data(Qt::UserRole).toInt());
    accept();
}

/*
 * A modal dialog for picking one line from a list. The constructor fills a single-selection list
 * that cannot be edited and preselects the index if it is valid. A double click and the accepting
 * button both run OkButtonClick. That method records the chosen row and its text, or, with
 * FCompSelect, keeps the dialog open while nothing is selected. Both Execute overloads build the
 * dialog on the stack and copy the results out only when it is accepted; the text overload first
 * splits its input with SplitLines.
 */
#include "widgets/frmListItemSelect.h"

#include "widgets/frmButtonRow.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

TfrmListItemSelect::TfrmListItemSelect(const QString &ACaption, const QStringList &ALines, int ASelectedIndex,
                                       bool ACompSelect, QWidget *AParent)
    : QDialog(AParent),
      FItemListBox(new QListWidget(this)),
      FButtons(new T_frmOkCancel(this)),
      FCompSelect(ACompSelect)
{
    setObjectName(QStringLiteral("frmListItemSelect"));
    setWindowTitle(ACaption);

    FItemListBox->setObjectName(QStringLiteral("ItemListBox"));
    FItemListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    FItemListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FItemListBox->addItems(ALines);
    FItemListBox->setFixedSize(320, 260);
    // An index outside the list is ignored, and no line starts out current.
    if (ASelectedIndex >= 0 && ASelectedIndex < FItemListBox->count())
        FItemListBox->setCurrentRow(ASelectedIndex);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FItemListBox);
    layout->addSpacing(4);
    layout->addWidget(FButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The extra item argument of the signal is dropped for the slot, which takes none. The presses
    // of a double click have already selected the line, so OkButtonClick finds it among
    // selectedItems.
    connect(FItemListBox, &QListWidget::itemDoubleClicked, this, &TfrmListItemSelect::OkButtonClick);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmListItemSelect::OkButtonClick);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);

    FItemListBox->setFocus();
}

bool TfrmListItemSelect::Execute(const QString &ACaption, const QStringList &ALines, int ASelectedIndex,
                                 bool ACompSelect, int &AIndex, QString &AText, QWidget *AParent)
{
    TfrmListItemSelect dialog(ACaption, ALines, ASelectedIndex, ACompSelect, AParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AIndex = dialog.SelectedIndex();
    AText = dialog.SelectedText();
    return true;
}

bool TfrmListItemSelect::Execute(const QString &ACaption, const QString &ALinesText, int ASelectedIndex,
                                 bool ACompSelect, int &AIndex, QString &AText, QWidget *AParent)
{
    return Execute(ACaption, SplitLines(ALinesText), ASelectedIndex, ACompSelect, AIndex, AText, AParent);
}

QStringList TfrmListItemSelect::SplitLines(const QString &AText)
{
    // Without this check, split would turn empty text into one empty line instead of no lines.
    if (AText.isEmpty())
        return QStringList();
    // CR LF is tried first, so "a\r\nb" gives ["a","b"] and not ["a","","b"].
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = AText.split(breaks);
    // "a\nb\n" splits into ["a","b",""], and the trailing empty entry is dropped. Only one is
    // dropped: "a\n\n" gives ["a",""]. Text that is not empty always splits into at least one
    // entry.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TfrmListItemSelect::OkButtonClick()
{
    // The selection is used and not currentRow, because a row can be current without being
    // selected. Single selection means at most one item.
    const QList<QListWidgetItem *> selected = FItemListBox->selectedItems();
    if (selected.isEmpty()) {
        // With a compulsory choice, OK with nothing selected just puts the focus back on the list,
        // and the dialog stays open.
        if (FCompSelect) {
            FItemListBox->setFocus();
            return;
        }
        // A free choice may be accepted empty: index -1 and an empty text.
        FSelectedIndex = -1;
        FSelectedText.clear();
    } else {
        FSelectedIndex = FItemListBox->row(selected.first());
        FSelectedText = selected.first()->text();
    }
    accept();
}

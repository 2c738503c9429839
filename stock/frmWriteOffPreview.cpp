/*
 * Builds a modal confirmation for a TKVWriteOffPlan and reads the plan only in its constructor.
 * Each plan line becomes one tree row, sorted by name, showing the count before, the reduction and
 * the count after. Lines that would go below zero are coloured, and a flag in column 0's UserRole
 * data records them. A red shortage label appears only when the plan has such lines. Execute
 * builds the dialog on the stack and turns exec()'s result into a bool; RowHighlighted reads the
 * flag back by row in the sorted order.
 */
#include "stock/frmWriteOffPreview.h"

#include "stock/core/ElementAvailBook.h"
#include "stock/core/ProjectWriteOff.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Colours for rows that would end below zero; the shortage label's style sheet uses the same red,
// #b00000, as SNegativeText.
const QColor SNegativeBackground(255, 224, 224);
const QColor SNegativeText(176, 0, 0);

} // namespace

TfrmWriteOffPreview::TfrmWriteOffPreview(const TKVWriteOffPlan &APlan, QWidget *AParent)
    : QDialog(AParent),
      FItemList(new QTreeWidget(this)),
      FShortageLabel(new QLabel(this)),
      FQuestionLabel(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Списание элементов из наличия"));
    setObjectName(QStringLiteral("frmWriteOffPreview"));
    auto *layout = new QVBoxLayout(this);

    auto *intro = new QLabel(QStringLiteral("Элементы в наличии, количество которых будет уменьшено "
                                            "(на %1 устр.):")
                                 .arg(APlan.DeviceCount),
                             this);
    layout->addWidget(intro);

    FItemList->setObjectName(QStringLiteral("WriteOffList"));
    FItemList->setRootIsDecorated(false);
    FItemList->setUniformRowHeights(true);
    FItemList->setAlternatingRowColors(false);
    FItemList->setSelectionMode(QAbstractItemView::SingleSelection);
    FItemList->setHeaderLabels({QStringLiteral("Наименование"), QStringLiteral("Маркировка"),
                                QStringLiteral("Место хранения"), QStringLiteral("Ячейка"), QStringLiteral("Было"),
                                QStringLiteral("Списать"), QStringLiteral("Станет"), QStringLiteral("Ед. изм.")});

    // Rows by name, so that the user finds an item; the plan's own order
    // (by key) means nothing to the user.
    std::vector<const TKVWriteOffLine *> lines;
    // The pointers point into APlan.Lines, so sorting needs no copies, but they are valid only
    // while the constructor runs.
    for (const TKVWriteOffLine &line : APlan.Lines)
        lines.push_back(&line);
    // stable_sort keeps the plan's order for lines with equal names, and localeAwareCompare sorts
    // by the user's locale.
    std::stable_sort(lines.begin(), lines.end(), [](const TKVWriteOffLine *A, const TKVWriteOffLine *B) {
        return QString::localeAwareCompare(A->Name, B->Name) < 0;
    });
    QList<QTreeWidgetItem *> items;
    for (const TKVWriteOffLine *line : lines) {
        auto *item = new QTreeWidgetItem;
        item->setText(colName, line->Name);
        item->setText(colMarking, line->Marking);
        item->setText(colStorage, line->StorageName);
        item->setText(colCell, line->Cell);
        item->setText(colReduction, KVElementAvailNumberText(line->Reduction));
        item->setText(colUnit, line->UnitPrefix);
        // A line with no stock item still shows its reduction, but it has no count before and
        // shows text instead of a count after.
        if (line->Missing) {
            item->setText(colBefore, QStringLiteral("-"));
            item->setText(colAfter, QStringLiteral("нет в наличии"));
        } else {
            item->setText(colBefore, KVElementAvailNumberText(line->CountBefore));
            item->setText(colAfter, KVElementAvailNumberText(line->CountAfter()));
        }
        for (int column : {colBefore, colReduction, colAfter})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        if (line->GoesNegative()) {
            // The flag is kept in the item's data so that RowHighlighted can answer without
            // comparing colours.
            item->setData(0, Qt::UserRole, true);
            // columnCount() is the eight headers set above, so every cell of the row is coloured.
            for (int column = 0; column < FItemList->columnCount(); ++column) {
                item->setBackground(column, SNegativeBackground);
                item->setForeground(column, SNegativeText);
            }
            QFont bold = item->font(colAfter);
            bold.setBold(true);
            item->setFont(colAfter, bold);
        }
        items << item;
    }
    FItemList->addTopLevelItems(items);
    for (int column = 0; column < FItemList->columnCount(); ++column)
        FItemList->resizeColumnToContents(column);
    // The name column gets 12 pixels of padding and is clamped to 160–320. For example, content
    // 100 wide gives 160, and content 400 wide gives 320.
    FItemList->setColumnWidth(colName, qBound(160, FItemList->columnWidth(colName) + 12, 320));
    layout->addWidget(FItemList, 1);

    const int negative = APlan.NegativeCount();
    FShortageLabel->setObjectName(QStringLiteral("ShortageLabel"));
    FShortageLabel->setText(
        QStringLiteral("Не хватает в наличии: %1 (выделены цветом); их количество станет отрицательным.")
            .arg(negative));
    FShortageLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    // The label is hidden when no line goes negative.
    FShortageLabel->setVisible(negative > 0);
    layout->addWidget(FShortageLabel);

    FQuestionLabel->setObjectName(QStringLiteral("QuestionLabel"));
    FQuestionLabel->setText(KVWriteOffQuestion(APlan.DeviceCount));
    FQuestionLabel->setWordWrap(true);
    auto *question = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    question->addWidget(icon, 0, Qt::AlignTop);
    question->addWidget(FQuestionLabel, 1);
    layout->addLayout(question);

    auto *buttons = new QDialogButtonBox(this);
    // The & marks the mnemonic letter. Yes is the default button, so Enter accepts the write-off.
    FYesButton = buttons->addButton(QStringLiteral("Д&а"), QDialogButtonBox::YesRole);
    FNoButton = buttons->addButton(QStringLiteral("&Нет"), QDialogButtonBox::NoRole);
    FYesButton->setObjectName(QStringLiteral("YesButton"));
    FNoButton->setObjectName(QStringLiteral("NoButton"));
    FYesButton->setDefault(true);
    connect(FYesButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(FNoButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Width is the header length plus both frames plus 40, clamped to 520–1000. Height allows 170
    // plus 22 per row, clamped to 260–560: 5 rows give 280, and 20 rows give 610, which is cut to
    // 560.
    int width = FItemList->header()->length() + 2 * FItemList->frameWidth() + 40;
    resize(qBound(520, width, 1000), qBound(260, 170 + int(items.size()) * 22, 560));
}

bool TfrmWriteOffPreview::RowHighlighted(int ARow) const
{
    const QTreeWidgetItem *item = FItemList->topLevelItem(ARow);
    // A row outside the list gives a null item and so false.
    return item && item->data(0, Qt::UserRole).toBool();
}

bool TfrmWriteOffPreview::Execute(const TKVWriteOffPlan &APlan, QWidget *AParent)
{
    TfrmWriteOffPreview dialog(APlan, AParent);
    // Only Accepted counts as yes; the No button, Escape and closing the window all reject.
    return dialog.exec() == QDialog::Accepted;
}

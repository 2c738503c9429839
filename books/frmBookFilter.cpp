// The filter line of the list frame: the list follows the typed text after
// a short pause, Enter applies it at once, and in a select dialog a second
// Enter chooses the row the filter left or the user selected.

#include "books/frmBook.h"

#include "books/BookHost.h"
#include "books/BookItemModel.h"

#include <QAction>
#include <QActionGroup>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

void T_frmBook::CreateFilterLine()
{
    FFilterEdit = new QLineEdit(this);
    FFilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FFilterEdit->setPlaceholderText(QStringLiteral("Фильтр по названию"));
    FFilterEdit->installEventFilter(this);
    auto *filter = FFilterEdit->addAction(KVFilterIcon(fliFilter, QStyle::SP_ArrowRight), QLineEdit::TrailingPosition);
    filter->setToolTip(QStringLiteral("Фильтровать"));
    filter->setObjectName(QStringLiteral("FilterButton"));
    auto *filterType = FFilterEdit->addAction(KVFilterIcon(fliFilterType, QStyle::SP_ArrowDown),
                                              QLineEdit::TrailingPosition);
    filterType->setToolTip(QStringLiteral("Тип фильтрации"));
    filterType->setObjectName(QStringLiteral("FilterTypeButton"));
    auto *reset = FFilterEdit->addAction(KVFilterIcon(fliFilterReset, QStyle::SP_LineEditClearButton),
                                         QLineEdit::TrailingPosition);
    reset->setToolTip(QStringLiteral("Сброс фильтра"));
    reset->setObjectName(QStringLiteral("FilterResetButton"));
    connect(filter, &QAction::triggered, this, &T_frmBook::ApplyFilter);
    connect(reset, &QAction::triggered, this, &T_frmBook::ResetFilter);
    // Enter itself is taken before the line sees it (FilterLineKey); the
    // signal stays for whoever gives the line its text and sends it.
    connect(FFilterEdit, &QLineEdit::returnPressed, this, &T_frmBook::ApplyFilter);

    // Typing (not a text the program puts in) restarts the pause.
    FFilterDelay = new QTimer(this);
    FFilterDelay->setObjectName(QStringLiteral("FilterDelay"));
    FFilterDelay->setSingleShot(true);
    FFilterDelay->setInterval(KVFilterDelayMs);
    connect(FFilterDelay, &QTimer::timeout, this, &T_frmBook::FollowFilterText);
    connect(FFilterEdit, &QLineEdit::textEdited, this, [this] {
        FFilterEntered = false;
        FFilterDelay->start();
    });

    FFilterTypeMenu = new QMenu(this);
    auto *group = new QActionGroup(FFilterTypeMenu);
    FFilterStartingAction = FFilterTypeMenu->addAction(KVFilterIcon(fliStarting, QStyle::SP_ArrowRight),
                                                       QStringLiteral("&Начинается с"));
    FFilterContainingAction = FFilterTypeMenu->addAction(KVFilterIcon(fliContaining, QStyle::SP_ArrowRight),
                                                         QStringLiteral("&Содержит"));
    for (QAction *action : {FFilterStartingAction, FFilterContainingAction}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    FFilterContainingAction->setChecked(true);
    connect(FFilterStartingAction, &QAction::triggered, this, [this] { SetFilterType(ftStarting); });
    connect(FFilterContainingAction, &QAction::triggered, this, [this] { SetFilterType(ftContaining); });
    connect(filterType, &QAction::triggered, this, [this] {
        FFilterTypeMenu->popup(FFilterEdit->mapToGlobal(QPoint(0, FFilterEdit->height())));
    });
}

void T_frmBook::ApplyFilter()
{
    FFilterDelay->stop();
    // A text the book takes for itself (a scanned label) is not a filter:
    // the line is emptied and every row shown again.
    if (FilterTextTaken(FFilterEdit->text()))
        FFilterEdit->clear();
    FFilterStr = KVNormalizeFilter(FFilterEdit->text());
    FHost.Progress().ShowProgress();
    FillView();
    FHost.Progress().HideProgress();
}

void T_frmBook::FollowFilterText()
{
    FFilterDelay->stop();
    // Only the filter: a text the book would take as a command is taken on
    // Enter, when it is whole.
    const QString filter = KVNormalizeFilter(FFilterEdit->text());
    if (filter == FFilterStr)
        return;
    FFilterStr = filter;
    FillView();
}

void T_frmBook::ResetFilter()
{
    FFilterEntered = false;
    FFilterEdit->clear();
    ApplyFilter();
}

void T_frmBook::SetFilterText(const QString &AText)
{
    FFilterEntered = false;
    FFilterEdit->setText(AText);
    ApplyFilter();
}

bool T_frmBook::FilterPending() const
{
    return FFilterDelay->isActive();
}

void T_frmBook::SetFilterType(TFilterType AFilterType)
{
    FFilterType = AFilterType;
    FFilterEntered = false;
    FFilterStartingAction->setChecked(AFilterType == ftStarting);
    FFilterContainingAction->setChecked(AFilterType == ftContaining);
}

bool T_frmBook::ChooseFromFilterLine()
{
    if (FSelectedItemDBData.Select) {
        emit RowChosen();
        return true;
    }
    // The filter left a single row (of a tree: a node without children):
    // pressing Enter again is choosing it.
    const QModelIndex only = FModel->index(0, 0);
    if (FModel->rowCount() != 1 || FModel->hasChildren(only))
        return false;
    FListView->selectionModel()->setCurrentIndex(only,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!FSelectedItemDBData.Select)
        return false;
    emit RowChosen();
    return true;
}

bool T_frmBook::FilterLineKey(QKeyEvent *AKey)
{
    switch (AKey->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The first Enter after typing applies the filter; in a select
        // dialog the next one chooses. The key never reaches the dialog's
        // default button: a filter line chooses nothing by itself.
        if (!FActionState && FFilterEntered && !FilterPending()
            && KVNormalizeFilter(FFilterEdit->text()) == FFilterStr) {
            ChooseFromFilterLine();
            return true;
        }
        ApplyFilter();
        FFilterEntered = true;
        return true;
    case Qt::Key_Down:
        if (FilterPending())
            FollowFilterText();
        if (FModel->rowCount() == 0)
            return true;
        FListView->setFocus(Qt::OtherFocusReason);
        if (!FSelectedItemDBData.Select) {
            // Moving down into the list is the user's step onto its first
            // row.
            FListView->selectionModel()->setCurrentIndex(
                FModel->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        return true;
    default:
        return false;
    }
}

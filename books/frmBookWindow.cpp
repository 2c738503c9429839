/*
 * Puts the book list frame into one of two containers: a child window of the main window, opened
 * through the host's registry, or a modal select dialog. Both take ownership of the frame by
 * reparenting it and initialise it. Each sizes itself from the frame's comfortable size or from
 * the size remembered for the book. On closing, each records the normal-state size and
 * uninitialises the frame exactly once. The select dialog also places itself beside the field that
 * called it, applies a filter handed over through SetNextFilter, and preselects a record when
 * first shown. When done, it keeps the selected row as its result.
 */
#include "books/frmBookWindow.h"

#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"
#include "books/frmBook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLineEdit>
#include <QScreen>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

namespace {

// Records the size of a window in normal state as the size to remember.
void RememberSize(T_frmBook *AFrame, QWidget *AWindow)
{
    // A maximized, minimized or full-screen size is not stored, so the next opening does not take
    // a screen-filling size as the normal one.
    const Qt::WindowStates state = AWindow->windowState();
    if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        AFrame->SetRBWinSize(AWindow->width(), AWindow->height());
}

} // namespace

TfrmBook::TfrmBook(T_frmBook *AFrame, QWidget *AParent)
    : TKVDataWindow(AParent), FFrame(AFrame)
{
    // With WA_DeleteOnClose the window, and the frame reparented into it below, is deleted once it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    FFrame->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(FFrame);
    connect(FFrame, &T_frmBook::CloseRequested, this, [this] { KVCloseWindowFrame(this); });
}

void TfrmBook::Init()
{
    // The caption may name what the loading read (the owner of the rows).
    FFrame->Init(true, false);
    setWindowTitle(FFrame->Data().WindowCaption());
}

void TfrmBook::ApplyRememberedSize()
{
    // KVWindowFrame gives the widget that is sized and moved in the workspace; when that is this
    // window itself there is no workspace (see the workspace line below).
    QWidget *frame = KVWindowFrame(this);
    const QSize minimum = FFrame->Data().WindowMinimumSize();
    frame->setMinimumSize(minimum);
    QSize size = frame->size();
    // A remembered width or height under the book's minimum is ignored and the current one kept:
    // minimum 400×300 and remembered 350×500 give the current width and height 500.
    if (FFrame->RBWinWidth() >= minimum.width())
        size.setWidth(FFrame->RBWinWidth());
    if (FFrame->RBWinHeight() >= minimum.height())
        size.setHeight(FFrame->RBWinHeight());
    QWidget *workspace = frame != this ? frame->parentWidget() : nullptr;
    if (!FFrame->RBWinSizeStored()) {
        // Opened here for the first time: large enough for every column and
        // some rows, as far as the workspace allows.
        const QSize chrome = frame->size() - QWidget::size();
        // chrome is what the outer frame adds around this window, so the content gets the
        // comfortable size; after bounding by the workspace, expandedTo(minimum) lets the minimum
        // win over a small workspace.
        size = size.expandedTo(FFrame->ComfortableSize() + chrome);
        if (workspace)
            size = size.boundedTo(workspace->size()).expandedTo(minimum);
    }
    frame->resize(size);
    if (workspace) {
        // The whole window inside the workspace where it fits.
        QPoint place = frame->pos();
        // Clamped so the window stays inside: workspace width 800, frame width 300, x 650 gives
        // min(650, 500) = 500; a frame 900 wide gives min(650, -100), then max with 0, so the left
        // edge stays visible.
        place.setX(qMax(0, qMin(place.x(), workspace->width() - frame->width())));
        place.setY(qMax(0, qMin(place.y(), workspace->height() - frame->height())));
        frame->move(place);
    }
}

QString TfrmBook::BookKind() const
{
    return FFrame->Data().BookKind();
}

void TfrmBook::ExternalUpdateItemListByPKey(quint32 ADBId, quint32 AId, TKVItemActionType AActionType)
{
    FFrame->ExternalUpdateItemListByPKey(ADBId, AId, AActionType);
}

QString TfrmBook::HelpTopic() const
{
    return FFrame->Data().HelpTopic();
}

void TfrmBook::closeEvent(QCloseEvent *AEvent)
{
    // A repeated close event leaves the stored size and the frame alone, so UnInit runs only once.
    if (!FUnInitDone) {
        RememberSize(FFrame, KVWindowFrame(this));
        FFrame->UnInit();
        FUnInitDone = true;
    }
    AEvent->accept();
}

QWidget *KVOpenBookWindow(TKVBookHost &AHost, const TKVWindowKey &AKey,
                          const std::function<TfrmBook *()> &ACreateWindow)
{
    TKVWindowRegistry &registry = AHost.Registry();
    // An open window registered under the key is activated and returned; ACreateWindow is then not
    // called.
    if (QWidget *open = registry.Activate(AKey))
        return open;
    TfrmBook *window = ACreateWindow();
    window->Init();
    registry.Register(AKey, window);
    AHost.ShowChild(window);
    // Applied after ShowChild, once the window sits in its frame and that frame has a workspace
    // parent to fit into.
    window->ApplyRememberedSize();
    return window;
}

// ---------------------------------------------------------------- select dialog

namespace {

// The field a select dialog was called from: a button under the pointer
// (a "…" button just clicked), else the widget with the focus in the
// window of AParent.
QWidget *CallingField(QWidget *AParent)
{
    if (!AParent)
        return nullptr;
    QWidget *window = AParent->window();
    QWidget *pointed = QApplication::widgetAt(QCursor::pos());
    // The button must be visible and in the same window as AParent; a widget under the pointer in
    // another window is ignored.
    if (qobject_cast<QAbstractButton *>(pointed) && pointed->window() == window && pointed->isVisible())
        return pointed;
    QWidget *focus = window->focusWidget();
    // The window itself as focus widget, or a hidden one, gives null: no anchor.
    return focus && focus != window && focus->isVisible() ? focus : nullptr;
}

// The area of a "…" button and the field it stands beside: the nearest
// input to its left on the same line, when there is one.
QRect FieldArea(QWidget *AAnchor)
{
    QRect area(AAnchor->mapToGlobal(QPoint(0, 0)), AAnchor->size());
    QWidget *parent = AAnchor->parentWidget();
    if (!qobject_cast<QAbstractButton *>(AAnchor) || !parent)
        return area;
    const QRect button = AAnchor->geometry();
    QWidget *field = nullptr;
    for (QWidget *sibling : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (sibling == AAnchor || !sibling->isVisible() || qobject_cast<QAbstractButton *>(sibling))
            continue;
        const QRect place = sibling->geometry();
        // A candidate must end left of the button and overlap its height; the one with the
        // rightmost edge, the nearest to the button, wins. For an edit at x 10..200 and a label at
        // 0..8 beside a button at 205, the edit is chosen.
        if (place.right() > button.left() || place.bottom() < button.top() || place.top() > button.bottom())
            continue;
        if (!field || place.right() > field->geometry().right())
            field = sibling;
    }
    // The united rectangle covers field and button, so the dialog is placed against both as one.
    if (field)
        area = area.united(QRect(field->mapToGlobal(QPoint(0, 0)), field->size()));
    return area;
}

} // namespace

namespace {

// The filter the next select dialog opens with (SetNextFilter).
QString GNextSelectFilter;

} // namespace

void TfrmSelectBook::SetNextFilter(const QString &AFilter)
{
    GNextSelectFilter = AFilter;
}

QPoint KVPlaceBeside(const QRect &AField, const QSize &ASize, const QRect &AAvailable)
{
    // right()+1 and bottom()+1 are the exclusive edges. With an available area of 1920×1040 at
    // 0,0, a field left 1800, top 980, bottom 1000 and size 400×300: x = min(1800, 1520) = 1520,
    // below = 39, above = 980, so y = 680, and the clamp min(680, 740) keeps 680.
    int x = qMin(AField.left(), AAvailable.right() + 1 - ASize.width());
    x = qMax(x, AAvailable.left());
    const int below = AAvailable.bottom() + 1 - (AField.bottom() + 1);
    const int above = AField.top() - AAvailable.top();
    int y = AField.bottom() + 1;
    if (below < ASize.height() && above > below)
        y = AField.top() - ASize.height();
    y = qMax(AAvailable.top(), qMin(y, AAvailable.bottom() + 1 - ASize.height()));
    return QPoint(x, y);
}

TfrmSelectBook::TfrmSelectBook(T_frmBook *AFrame, quint32 ADBId, quint32 AId, QWidget *AParent)
    : QDialog(AParent), FFrame(AFrame), FButtons(new T_frmSelectCancel(this)), FSelectDBId(ADBId), FSelectId(AId),
      FAnchor(CallingField(AParent))
{
    FFrame->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(FFrame, 1);
    layout->addWidget(FButtons);
    setWindowTitle(FFrame->Data().SelectCaption());
    setSizeGripEnabled(true);
    // Select is checked again, so a click with no selected row closes nothing.
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, [this] {
        if (FFrame->SelectedItemDBData().Select)
            accept();
    });
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);
    connect(FFrame, &T_frmBook::RowChosen, this, &QDialog::accept);
    connect(FFrame, &T_frmBook::SelectionChanged, this,
            [this] { FButtons->AcceptButton()->setEnabled(FFrame->SelectedItemDBData().Select); });

    FFrame->Init(false, true);
    FButtons->AcceptButton()->setEnabled(FFrame->SelectedItemDBData().Select);
    const QSize minimum = FFrame->Data().WindowMinimumSize();
    setMinimumSize(minimum);
    // Opened for the first time: every column and some rows, within the
    // screen.
    const QMargins margins = layout->contentsMargins();
    const int buttons = FButtons->sizeHint().height() + layout->spacing();
    // Rows plus layout margins, the button row and the spacing above it; then widened to
    // SelectCreateWidth and capped to the screen's available size.
    QSize size = FFrame->ComfortableSize(KVSelectRows)
                 + QSize(margins.left() + margins.right(), margins.top() + margins.bottom() + buttons);
    size = size.expandedTo(QSize(FFrame->Data().SelectCreateWidth(), 0));
    const QScreen *screen = AParent ? AParent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size());
    const QSize applied = FFrame->Data().SelectMinimumApplied();
    // A stored size replaces the computed one only where it reaches SelectMinimumApplied; it is
    // not capped by the screen here, only by PlaceBesideAnchor when there is an anchor.
    if (FFrame->RBWinSizeStored() && FFrame->RBWinWidth() >= applied.width())
        size.setWidth(FFrame->RBWinWidth());
    if (FFrame->RBWinSizeStored() && FFrame->RBWinHeight() >= applied.height())
        size.setHeight(FFrame->RBWinHeight());
    resize(size.expandedTo(minimum));
    // std::exchange reads the pending filter and empties it at once, so it reaches only this one
    // dialog.
    const QString filter = std::exchange(GNextSelectFilter, QString());
    // Through SetFilterText, so FFilterGiven is set and the first show does not preselect a
    // record.
    if (!filter.isEmpty())
        SetFilterText(filter);
}

void TfrmSelectBook::SetFilterText(const QString &AText)
{
    FFilterGiven = true;
    FFrame->SetFilterText(AText);
}

void TfrmSelectBook::SetAnchor(QWidget *AAnchor)
{
    FAnchor = AAnchor;
}

void TfrmSelectBook::PlaceBesideAnchor()
{
    if (!FAnchor || !FAnchor->isVisible())
        return;
    const QRect field = FieldArea(FAnchor);
    const QScreen *screen = FAnchor->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame the window system adds is known once shown; until then the
    // parent's stands for it.
    QSize outer = size();
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr)
        outer += window->frameGeometry().size() - window->size();
    resize(size().boundedTo(available.size() - (outer - size())));
    move(KVPlaceBeside(field, outer, available));
}

void TfrmSelectBook::setVisible(bool AVisible)
{
    // Placing happens once, just before the first show (exec also comes through here), so later
    // shows do not move the dialog.
    if (AVisible && !FPlaced) {
        FPlaced = true;
        PlaceBesideAnchor();
    }
    QDialog::setVisible(AVisible);
}

void TfrmSelectBook::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (FShownOnce)
        return;
    FShownOnce = true;
    // Preselection waits for the first show and is skipped when a filter text was given.
    if (FSelectId != 0 && !FFilterGiven)
        FFrame->SelectRecord(FSelectDBId, FSelectId);
    // On the preselected record Enter chooses it; else the filter line
    // takes the typing and Down leads into the list.
    if (FFrame->SelectedItemDBData().Select)
        FFrame->ListView()->setFocus();
    else
        FFrame->FilterEdit()->setFocus();
}

void TfrmSelectBook::done(int AResult)
{
    // Only an accepted close keeps the frame's selected row; any other result leaves an empty
    // TKVSelectedItemDBData.
    FResult = AResult == QDialog::Accepted ? FFrame->SelectedItemDBData() : TKVSelectedItemDBData();
    if (!FUnInitDone) {
        RememberSize(FFrame, this);
        FFrame->UnInit();
        FUnInitDone = true;
    }
    QDialog::done(AResult);
}

TKVSelectedItemDBData TfrmSelectBook::Execute(T_frmBook *AFrame, quint32 ADBId, quint32 AId, QWidget *AParent)
{
    // QPointer because the dialog may be destroyed while exec runs, for instance with its parent;
    // the result then stays empty.
    QPointer<TfrmSelectBook> dialog = new TfrmSelectBook(AFrame, ADBId, AId, AParent);
    dialog->exec();
    TKVSelectedItemDBData result;
    if (dialog) {
        result = dialog->Result();
        delete dialog.data();
    }
    return result;
}

#include "books/frmBookWindow.h"

#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"
#include "books/frmBook.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

namespace {

// Records the size of a window in normal state as the size to remember.
void RememberSize(T_frmBook *AFrame, QWidget *AWindow)
{
    const Qt::WindowStates state = AWindow->windowState();
    if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        AFrame->SetRBWinSize(AWindow->width(), AWindow->height());
}

} // namespace

TfrmBook::TfrmBook(T_frmBook *AFrame, QWidget *AParent)
    : TKVDataWindow(AParent), FFrame(AFrame)
{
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
    QWidget *frame = KVWindowFrame(this);
    const QSize minimum = FFrame->Data().WindowMinimumSize();
    frame->setMinimumSize(minimum);
    QSize size = frame->size();
    if (FFrame->RBWinWidth() >= minimum.width())
        size.setWidth(FFrame->RBWinWidth());
    if (FFrame->RBWinHeight() >= minimum.height())
        size.setHeight(FFrame->RBWinHeight());
    QWidget *workspace = frame != this ? frame->parentWidget() : nullptr;
    if (!FFrame->RBWinSizeStored()) {
        // Opened here for the first time: large enough for every column and
        // some rows, as far as the workspace allows.
        const QSize chrome = frame->size() - QWidget::size();
        size = size.expandedTo(FFrame->ComfortableSize() + chrome);
        if (workspace)
            size = size.boundedTo(workspace->size()).expandedTo(minimum);
    }
    frame->resize(size);
    if (workspace) {
        // The whole window inside the workspace where it fits.
        QPoint place = frame->pos();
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
    if (QWidget *open = registry.Activate(AKey))
        return open;
    TfrmBook *window = ACreateWindow();
    window->Init();
    registry.Register(AKey, window);
    AHost.ShowChild(window);
    window->ApplyRememberedSize();
    return window;
}

// ---------------------------------------------------------------- select dialog

namespace {

QString GNextSelectFilter;

} // namespace

void TfrmSelectBook::SetNextFilter(const QString &AFilter)
{
    GNextSelectFilter = AFilter;
}

TfrmSelectBook::TfrmSelectBook(T_frmBook *AFrame, quint32 ADBId, quint32 AId, QWidget *AParent)
    : QDialog(AParent), FFrame(AFrame), FButtons(new T_frmSelectCancel(this)), FSelectDBId(ADBId), FSelectId(AId),
      FInitialFilter(std::exchange(GNextSelectFilter, QString()))
{
    FFrame->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(FFrame, 1);
    layout->addWidget(FButtons);
    setWindowTitle(FFrame->Data().SelectCaption());
    setSizeGripEnabled(true);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &QDialog::accept);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);
    connect(FFrame, &T_frmBook::RowChosen, this, &QDialog::accept);

    FFrame->Init(false, true);
    const QSize minimum = FFrame->Data().WindowMinimumSize();
    setMinimumSize(minimum);
    const int buttons = FButtons->sizeHint().height() + layout->spacing();
    QSize size(FFrame->Data().SelectCreateWidth(), buttons + FFrame->Data().DefaultSize().height());
    const QSize applied = FFrame->Data().SelectMinimumApplied();
    if (FFrame->RBWinWidth() >= applied.width())
        size.setWidth(FFrame->RBWinWidth());
    if (FFrame->RBWinHeight() >= applied.height())
        size.setHeight(FFrame->RBWinHeight());
    resize(size);
}

void TfrmSelectBook::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (FShownOnce)
        return;
    FShownOnce = true;
    FFrame->ListView()->setFocus();
    if (!FInitialFilter.isEmpty()) {
        FFrame->FilterEdit()->setText(FInitialFilter);
        FFrame->ApplyFilter();
    }
    if (FSelectId != 0)
        FFrame->SelectRecord(FSelectDBId, FSelectId);
}

void TfrmSelectBook::done(int AResult)
{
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
    QPointer<TfrmSelectBook> dialog = new TfrmSelectBook(AFrame, ADBId, AId, AParent);
    dialog->exec();
    TKVSelectedItemDBData result;
    if (dialog) {
        result = dialog->Result();
        delete dialog.data();
    }
    return result;
}

#include "app/frmMain.h"
#include "db/KVDatabaseAddress.h"

#include "books/ShellOpen.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/ElementTypeServices.h"
#include "search/core/ParamSearchEngine.h"
#include "search/frmFavorites.h"
#include "stock/StockServices.h"
#include "suppliers/SupplierServices.h"

#include "widgets/KVChildWindow.h"
#include "app/KVProgramInfo.h"
#include "app/frmBackup.h"
#include "core/dmMain.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "app/MainBookHost.h"
#include "app/frmAbout.h"
#include "app/frmConnect.h"
#include "app/frmDebug.h"
#include "app/frmOptions.h"
#include "app/frmTutorial.h"
#include "widgets/frmHelp.h"
#include "widgets/frmMessage.h"
#include "app/frmSplash.h"
#include "app/frmTDBAConnect.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <utility>

namespace {

TfrmMain *MainForm = nullptr;

QString DefaultStatusText()
{
    return QStringLiteral("Для получения справки нажмите F1");
}

// Why the options file of the program folder could not be read although
// something is there (a pipe, a folder, no right to read it); empty when it
// was read or is not there. A pipe is never opened for reading.
QString UnreadableOptionsFile(const QString &AProgramFolder)
{
    TKVIniFile ini;
    QString error;
    if (ini.Load(QDir(AProgramFolder).filePath(KVOptionsFileName()), &error) || !ini.FileExists())
        return QString();
    return error;
}

} // namespace

TfrmMain *KVMainForm()
{
    return MainForm;
}

TfrmMain::TfrmMain(TKVMessageService *AMessages, QWidget *AParent)
    : QMainWindow(AParent),
      FOwnMessages(AMessages ? nullptr : std::make_unique<TKVDialogMessageService>(this)),
      FMessages(AMessages ? AMessages : FOwnMessages.get())
{
    // The application object asks the main window for its message service
    // on every event, the events of this construction included: the window
    // becomes the main window only once the service is bound.
    if (!MainForm)
        MainForm = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(KVApplicationTitle());
    FDM = std::make_unique<TdmMain>(FMessages);
    KVInstallCatalogueServices();
    KVInstallStockServices();
    KVInstallSupplierServices();
    KVInstallParamSearchStatement();
    KVInstallFavoriteServices();
    InstallWebSearch();
    FCurrDefaultStatusString = DefaultStatusText();

    FMdiArea = new QMdiArea(this);
    FMdiArea->setObjectName(QStringLiteral("Workspace"));
    FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setBackground(palette().brush(QPalette::Dark));
    FMdiArea->viewport()->installEventFilter(this);
    setCentralWidget(FMdiArea);
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, &TfrmMain::SubWindowActivated);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    FStatusLabel->setText(FCurrDefaultStatusString);

    const TKVOptions &options = FDM->Options();
    SetAppWinSizeInfo(options.AppWinMaximize, options.AppWinWidth, options.AppWinHeight);
    MainFormUnInit();
}

// The element type list and the stock list search a type name on the web
// with the patterns of siwp.ini in the configuration folder (KVPaths.h).
void TfrmMain::InstallWebSearch()
{
    FSearchInWebPttList.LoadFromINIFile(QDir(FDM->ConfigFolder()).filePath(QStringLiteral("siwp.ini")));
    TKVElementTypeServices &services = KVElementTypeServices();
    services.WebSearchPatternNames = [this] { return FSearchInWebPttList.Names(); };
    services.WebSearch = [this](int APattern, const QString &ATypeName) {
        const QString url = FSearchInWebPttList.GetUrlByIndex(APattern, ATypeName);
        if (!url.isEmpty())
            KVOpenWithShell(url);
    };
}

TfrmMain::~TfrmMain()
{
    ShutDown();
    // The data module writes the options as it goes; the window state must
    // be in them by then.
    StoreAppWinSizeInfo();
    // The windows still there go with the workspace; they must not call
    // back into a window half destroyed.
    FMdiArea->viewport()->removeEventFilter(this);
    const auto frames = FMdiArea->findChildren<QMdiSubWindow *>();
    for (QMdiSubWindow *frame : frames) {
        frame->removeEventFilter(this);
        if (QWidget *child = frame->widget()) {
            child->removeEventFilter(this);
            disconnect(child, nullptr, this, nullptr);
        }
    }
    FChildren.clear();
    delete FMdiArea;
    FMdiArea = nullptr;
    FDM.reset();
    if (MainForm == this)
        MainForm = nullptr;
}

// ---------------------------------------------------------------- size

QSize TfrmMain::ClampedWindowSize(const QSize &ASaved, const QSize &AAvailable)
{
    const QSize minimum = MinimumWindowSize();
    QSize size = ASaved.boundedTo(AAvailable);
    return size.expandedTo(minimum);
}

void TfrmMain::SetAppWinSizeInfo(bool AAppWinMaximize, int AAppWinWidth, int AAppWinHeight)
{
    FAppWinMaximize = AAppWinMaximize;
    FAppWinWidth = AAppWinWidth;
    FAppWinHeight = AAppWinHeight;
    setMinimumSize(MinimumWindowSize());
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), MinimumWindowSize());
    const QSize size = ClampedWindowSize(QSize(AAppWinWidth, AAppWinHeight), available.size());
    resize(size);
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(available.center());
    move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
    if (AAppWinMaximize)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmMain::StoreAppWinSizeInfo()
{
    if (!FDM)
        return;
    TKVOptions &options = FDM->Options();
    options.AppWinMaximize = isMaximized();
    // The size of the window restored from maximised or minimised state.
    const QRect normal = (isMaximized() || isMinimized() || isFullScreen()) ? normalGeometry() : geometry();
    QSize size = normal.isValid() ? normal.size() : QSize(FAppWinWidth, FAppWinHeight);
    size = size.expandedTo(MinimumWindowSize());
    options.AppWinWidth = size.width();
    options.AppWinHeight = size.height();
}

// ---------------------------------------------------------------- start and end

void TfrmMain::showEvent(QShowEvent *AEvent)
{
    QMainWindow::showEvent(AEvent);
    if (!FStartedUp && !AEvent->spontaneous()) {
        FStartedUp = true;
        QTimer::singleShot(0, this, [this] { KVGuardHandler(FMessages, [this] { StartUp(FStartUpFile); }); });
    }
}

void TfrmMain::StartUp(const QString &AFileName)
{
    FStartedUp = true;
    FStartUpFile = AFileName;
    if (FDM->Options().Logo) {
        auto *splash = new TfrmSplash(this);
        splash->setAttribute(Qt::WA_DeleteOnClose);
        connect(splash, &QDialog::finished, this,
                [this] { KVGuardHandler(FMessages, [this] { ContinueStartUp(); }); });
        splash->open();
        return;
    }
    ContinueStartUp();
}

void TfrmMain::ContinueStartUp()
{
    if (FTerminating)
        return;
    SetDefaultStatusText(DefaultStatusText());
    if (const QString unreadable = UnreadableOptionsFile(FDM->ConfigFolder()); !unreadable.isEmpty())
        FMessages->Warning(unreadable + QStringLiteral(". Программа работает с настройками по умолчанию."));
    // The marker is noted on a first start too: a new user has nothing new
    // to read, and the page waits for the next version.
    if (FDM->ShowWhatsNewInThisVer() && !FFirstStart)
        KVShowHelpTopic(QStringLiteral("WhatsNew"));
    if (const std::function<void()> prepare = std::exchange(FPreparation, {})) {
        FStatusLabel->setText(FPreparationText);
        // Nothing returns to the event loop meanwhile: the window paints
        // itself now, the place of the closed splash included.
        repaint();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        prepare();
        QApplication::restoreOverrideCursor();
        FStatusLabel->setText(FCurrDefaultStatusString);
    }
    if (!FStartUpFile.isEmpty())
        OpenStartUpFile(FStartUpFile);
    else if (FFirstStart)
        RunFirstStart();
    else if (FDM->Options().AutoLogin)
        ConnectDB();
}

void TfrmMain::ShutDown()
{
    if (FShutDown)
        return;
    FShutDown = true;
    // Everything goes without questions and without saving: the user has
    // agreed to leave, or the program was told to end.
    const QList<QWidget *> children = ChildWindows();
    for (QWidget *child : children)
        KVForciblyClose(child);
    int errorCode = 0;
    const int result = FDM->DataBaseDisconnect(errorCode);
    if (result != kvcrOk && !FTerminating)
        KVReportDisconnectResult(*FMessages, result, errorCode);
}

void TfrmMain::closeEvent(QCloseEvent *AEvent)
{
    // Stays open unless the handler gets to the end.
    AEvent->ignore();
    KVGuardHandler(FMessages, [this, AEvent] {
        if (FDM->GetDBConnected() && !FTerminating) {
            if (!FMessages->Confirm(QStringLiteral("Выйти из программы?"))) {
                AEvent->ignore();
                return;
            }
        }
        StoreAppWinSizeInfo();
        ShutDown();
        // Now, while a message can still be shown and answered: once the
        // window has closed the program ends, and a failure to keep the
        // user's options would go unsaid.
        if (!FDM->SaveOptions()) {
            // The user has been told. The data module's own write as it
            // goes would only fail again with nobody left to answer: it
            // goes to the standard error stream.
            FDM->SetMessageService(nullptr);
        }
        AEvent->accept();
    });
    if (AEvent->isAccepted()) {
        QMainWindow::closeEvent(AEvent);
        emit MainFormClosed();
    }
}

// ---------------------------------------------------------------- connection

QString TfrmMain::GetModeStr() const
{
    return FDM->GetModeStr();
}

void TfrmMain::ConnectDB()
{
    if (!FDM->GetDBConnected()) {
        QString fileName;
        bool created = false;
        const bool chosen = FDM->Options().TDBAMode ? TfrmTDBAConnect::Execute(*FDM, fileName, this)
                                                    : TfrmConnect::Execute(*FDM, fileName, this, &created);
        if (chosen && ConnectToFile(fileName) && created && !FDM->Options().DisableMaster)
            OpenTutorial(true);
    }
}

bool TfrmMain::ConnectToFile(const QString &AFileName)
{
    return ConnectToFile(AFileName, false);
}

bool TfrmMain::ConnectToFile(const QString &AFileName, bool APackageAllowed)
{
    if (FDM->GetDBConnected())
        return true;
    int errorCode = 0;
    const int result = FDM->DataBaseConnect(AFileName, FDM->UserLogin(), errorCode);
    if (APackageAllowed && result == kvcrUnknownType && ShowPackageFile(AFileName))
        return false;
    const bool connected = FDM->GetDBConnected() && result == kvcrOk;
    if (connected)
        MainFormInit();
    KVReportConnectResult(*FMessages, result, errorCode);
    // A started database greets its user with the tutorial.
    if (connected && FDM->GetCurrentDBId() == 1 && !FDM->Options().DisableMaster)
        OpenTutorial();
    return FDM->GetDBConnected();
}

bool TfrmMain::ConfirmCloseDataWindows(const QString &AQuestion, TKVMessageType AType)
{
    if (!IsOpenedRBWindow())
        return true;
    return FMessages->ShowMessage(AQuestion, AType, TKVButtons(mbYes) | mbNo) == mbYes;
}

bool TfrmMain::DisconnectDB()
{
    if (!FDM->GetDBConnected())
        return true;
    if (!ConfirmCloseDataWindows(QStringLiteral("Отключение от базы данных приведет к потере всей не сохраненной "
                                                "информации.\r\nОтключиться от базы данных?"),
                                 mtConfirmation))
        return false;
    CloseAllWindow();
    int errorCode = 0;
    const int result = FDM->DataBaseDisconnect(errorCode);
    KVReportDisconnectResult(*FMessages, result, errorCode);
    if (!FDM->GetDBConnected())
        MainFormUnInit();
    return !FDM->GetDBConnected();
}

void TfrmMain::RestoreDB()
{
    const QString restored = KVRestoreCommand(*FDM, this);
    if (!restored.isEmpty() && DisconnectDB())
        ConnectToFile(restored);
}

void TfrmMain::MainFormInit()
{
    UpdateCommands();
    UpdateStatusPanels();
}

void TfrmMain::MainFormUnInit()
{
    UpdateCommands();
    UpdateStatusPanels();
}

void TfrmMain::UpdateStatusPanels()
{
    if (FDM->GetDBConnected()) {
        // A server database shows its server beside the file name.
        const TKVDatabaseAddress address = KVParseDatabaseAddress(FDM->GetCurrentDataBaseFileName());
        const QString file = QFileInfo(address.Path).fileName();
        FFileLabel->setText(address.IsServer() ? address.ServerText() + QStringLiteral(": ") + file : file);
        FFileLabel->setToolTip(FDM->GetCurrentDataBaseFileName());
        // The panel of a local file keeps its width; the server's name is
        // added room so that the file name stays readable beside it.
        const int serverWidth = FFileLabel->fontMetrics().horizontalAdvance(FFileLabel->text()) + 16;
        FFileLabel->setFixedWidth(address.IsServer() ? std::clamp(serverWidth, 160, 420) : 160);
        FDBIdLabel->setText(QStringLiteral("DBID: %1").arg(FDM->GetCurrentDBId()));
    } else {
        FFileLabel->clear();
        FFileLabel->setToolTip(QString());
        FFileLabel->setFixedWidth(160);
        FDBIdLabel->clear();
    }
    FModeLabel->setText(GetModeStr());
}

QString TfrmMain::StatusPanelText(int APanel) const
{
    switch (APanel) {
    case 0: return FStatusLabel->text();
    case 1: return ProgressText();
    case 2: return FFileLabel->text();
    case 3: return FDBIdLabel->text();
    case 4: return FModeLabel->text();
    default: return QString();
    }
}

void TfrmMain::SetDefaultStatusText(const QString &AText)
{
    FCurrDefaultStatusString = AText;
    FStatusLabel->setText(AText);
}

bool TfrmMain::event(QEvent *AEvent)
{
    // Hints of menu items and tool buttons go to the status panel rather
    // than over the whole status bar.
    if (AEvent->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(AEvent)->tip();
        FStatusLabel->setText(tip.isEmpty() ? FCurrDefaultStatusString : tip);
        return true;
    }
    return QMainWindow::event(AEvent);
}

// ---------------------------------------------------------------- options, about, tutorial, debug

bool TfrmMain::OpenSetup()
{
    const bool accepted = TfrmSetup::Execute(KVMainBookHost(*this), this);
    // The mode panel and the commands follow what changed.
    UpdateStatusPanels();
    return accepted;
}

void TfrmMain::OpenAbout()
{
    TfrmAbout::Execute(this);
}

QWidget *TfrmMain::OpenTutorial(bool AFirstSteps)
{
    auto *tutorial = new TfrmTutopial(*FDM, [this] { KVGuardHandler(FMessages, [this] { OpenSetup(); }); },
                                      [this](const QString &AKey) {
                                          KVGuardHandler(FMessages, [this, AKey] { OpenFirstStep(AKey); });
                                      });
    if (AFirstSteps)
        tutorial->ShowPage(TfrmTutopial::tpFirstSteps);
    QMdiSubWindow *frame = AddChildWindow(tutorial);
    // A fixed frame, centred in the workspace (which leaves out the tool
    // bar and the status bar).
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    frame->adjustSize();
    frame->setFixedSize(frame->size());
    const QSize area = FMdiArea->viewport()->size();
    frame->move(std::max(0, (area.width() - frame->width()) / 2), std::max(0, (area.height() - frame->height()) / 2));
    frame->show();
    FMdiArea->setActiveSubWindow(frame);
    return tutorial;
}

QWidget *TfrmMain::OpenDebugConsole()
{
    for (QWidget *child : std::as_const(FChildren)) {
        if (qobject_cast<T_frmDebug *>(child)) {
            TKVWindowRegistry::BringToFront(child);
            return child;
        }
    }
    auto *console = new T_frmDebug;
    AddChildWindow(console)->resize(560, 320);
    return console;
}

// ---------------------------------------------------------------- child windows

// The commands of a frame's system menu act in that frame only: as they
// come, every frame's "Close" answers Ctrl+F4 and Ctrl+W in the whole main
// window, so that with two windows open neither key does anything and
// Ctrl+W never reaches the web search of the lists.
void TfrmMain::KeepShortcutsInFrame(QMdiSubWindow *AFrame)
{
    QMenu *menu = AFrame->systemMenu();
    if (!menu)
        return;
    const QKeySequence webSearch(Qt::CTRL | Qt::Key_W);
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.isEmpty())
            continue;
        keys.removeAll(webSearch);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
}

QMdiSubWindow *TfrmMain::AddChildWindow(QWidget *AForm)
{
    QMdiSubWindow *frame = FMdiArea->addSubWindow(AForm);
    KeepShortcutsInFrame(frame);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->installEventFilter(this);
    AForm->setAttribute(Qt::WA_DeleteOnClose);
    if (!AForm->windowIcon().isNull())
        frame->setWindowIcon(AForm->windowIcon());
    OpenMDIForm(AForm);
    frame->show();
    AForm->show();
    FMdiArea->setActiveSubWindow(frame);
    return frame;
}

void TfrmMain::OpenMDIForm(QWidget *AForm)
{
    if (!AForm || FChildren.contains(AForm))
        return;
    FChildren << AForm;
    auto *item = new QAction(AForm->windowTitle(), FWindowListGroup);
    item->setCheckable(true);
    FWindowItems.insert(AForm, item);
    FWindowMenu->addAction(item);
    connect(item, &QAction::triggered, this, [AForm] { TKVWindowRegistry::BringToFront(AForm); });
    connect(AForm, &QWidget::windowTitleChanged, this, [this, AForm] { SetNameMDIForm(AForm); });
    connect(AForm, &QObject::destroyed, this, [this, AForm] { ChildClosed(AForm); });
    // A window leaves the list as soon as its close is accepted; deleting
    // it may wait for the event loop.
    AForm->installEventFilter(this);
    if (QWidget *frame = KVWindowFrame(AForm); frame != AForm)
        frame->installEventFilter(this);
    UpdateWindowCommands();
}

void TfrmMain::ChildClosed(QWidget *AForm)
{
    CloseMDIForm(AForm);
}

void TfrmMain::CloseMDIForm(QWidget *AForm)
{
    if (!FChildren.removeOne(AForm))
        return;
    // The close filter stays: the window's frame may still close.
    disconnect(AForm, nullptr, this, nullptr);
    if (QAction *item = FWindowItems.take(AForm))
        delete item;
    UpdateWindowCommands();
}

void TfrmMain::ActivateMDIForm(QWidget *AForm)
{
    for (auto it = FWindowItems.constBegin(); it != FWindowItems.constEnd(); ++it)
        it.value()->setChecked(it.key() == AForm);
}

void TfrmMain::SetNameMDIForm(QWidget *AForm)
{
    if (QAction *item = FWindowItems.value(AForm))
        item->setText(AForm->windowTitle());
}

void TfrmMain::SubWindowActivated(QMdiSubWindow *AWindow)
{
    ActivateMDIForm(AWindow ? AWindow->widget() : nullptr);
}

QList<QWidget *> TfrmMain::ChildWindows() const
{
    return FChildren;
}

QWidget *TfrmMain::ActiveChildWindow() const
{
    QMdiSubWindow *frame = FMdiArea->activeSubWindow();
    return frame ? frame->widget() : nullptr;
}

void TfrmMain::CloseAllWindow()
{
    const QList<QWidget *> children = ChildWindows();
    for (QWidget *child : children) {
        if (KVIsDataWindow(child))
            KVForciblyClose(child);
    }
}

bool TfrmMain::IsOpenedRBWindow() const
{
    return std::any_of(FChildren.cbegin(), FChildren.cend(), [](QWidget *AChild) { return KVIsDataWindow(AChild); });
}

QWidget *TfrmMain::ChildOf(QObject *AObject) const
{
    auto *widget = qobject_cast<QWidget *>(AObject);
    if (!widget)
        return nullptr;
    auto *frame = qobject_cast<QMdiSubWindow *>(widget->parentWidget());
    return frame && frame->widget() == widget && frame->mdiArea() == FMdiArea ? widget : nullptr;
}

bool TfrmMain::FrameCloseEvent(QMdiSubWindow *AFrame, QCloseEvent *AEvent)
{
    // The frame asks its window; the window leaves the list as soon as it
    // agrees, before the frame and the window are deleted.
    QWidget *child = AFrame->widget();
    FClosingFrames.insert(AFrame);
    static_cast<QObject *>(AFrame)->event(AEvent);
    FClosingFrames.remove(AFrame);
    if (AEvent->isAccepted() && child)
        CloseMDIForm(child);
    return true;
}

bool TfrmMain::ChildCloseEvent(QWidget *AChild, QCloseEvent *AEvent)
{
    if (FClosedChildren.contains(AChild)) {
        // Its frame follows a window that has closed itself and agreed already.
        AEvent->accept();
        return true;
    }
    QWidget *frame = KVWindowFrame(AChild);
    if (FClosingFrames.contains(frame))
        return false; // closed by its frame: the frame handles the rest
    // The window closes itself (its own "Закрыть"): its frame goes with it,
    // without asking the window a second time.
    static_cast<QObject *>(AChild)->event(AEvent);
    if (AEvent->isAccepted()) {
        CloseMDIForm(AChild);
        QPointer<QWidget> guardedFrame(frame);
        FClosedChildren.insert(AChild);
        const QObject *key = AChild;
        QTimer::singleShot(0, this, [this, guardedFrame, key] {
            if (guardedFrame)
                guardedFrame->close();
            FClosedChildren.remove(key);
        });
    }
    return true;
}

bool TfrmMain::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FMdiArea->viewport()) {
        if (AEvent->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
            KVGuardHandler(FMessages, [this] { WorkspaceDoubleClick(); });
            return true;
        }
        return false;
    }
    if (AEvent->type() == QEvent::Close) {
        auto *closeEvent = static_cast<QCloseEvent *>(AEvent);
        if (auto *frame = qobject_cast<QMdiSubWindow *>(AWatched); frame && frame->mdiArea() == FMdiArea)
            return FrameCloseEvent(frame, closeEvent);
        if (QWidget *child = ChildOf(AWatched))
            return ChildCloseEvent(child, closeEvent);
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------- progress

void TfrmMain::InitProgress(int AMin, int AMax, TProgressInfoType AProgressInfoType, int APos)
{
    FProgressInfoType = AProgressInfoType;
    FProgressMin = AMin;
    FProgressMax = AMax;
    // An empty range would turn the bar into a busy indicator, which moves
    // only in the event loop and shows no text.
    FProgressBar->setRange(AMin, std::max(AMin + 1, AMax));
    FProgressBar->setValue(AMin);
    FProgressPainted.invalidate();
    ChangeProgress(APos);
}

void TfrmMain::ChangeProgress(int APos)
{
    switch (FProgressInfoType) {
    case witWait:
        FProgressText = QStringLiteral("Ожидание...");
        break;
    case witLoading:
    case witCreating: {
        const QString what = FProgressInfoType == witLoading ? QStringLiteral("Загружено записей")
                                                             : QStringLiteral("Обработано записей");
        // '%' is the progress bar's own placeholder character.
        FProgressText = QStringLiteral("%1 %2 из %3...").arg(what).arg(APos).arg(FProgressMax - FProgressMin);
        break;
    }
    }
    // Long loops run on the main thread without returning to the event
    // loop, so the bar is painted here, at once. Reports come far more often
    // than an eye can follow: the bar is painted for the first report after
    // InitProgress, for the last (the end of the range) and otherwise at
    // most every KVProgressPaintMs.
    const bool edge = APos <= FProgressMin || APos >= FProgressMax;
    if (!edge && FProgressPainted.isValid() && FProgressPainted.elapsed() < KVProgressPaintMs)
        return;
    if (FProgressInfoType != witWait)
        FProgressBar->setValue(std::clamp(APos, FProgressBar->minimum(), FProgressBar->maximum()));
    FProgressBar->setFormat(FProgressText);
    if (FProgressBar->isVisible())
        FProgressBar->repaint();
    FProgressPainted.start();
}

void TfrmMain::ShowProgress()
{
    FStatusLabel->hide();
    FProgressBar->show();
    if (QLayout *layout = statusBar()->layout())
        layout->activate();
    statusBar()->repaint();
}

void TfrmMain::HideProgress()
{
    FProgressBar->hide();
    FStatusLabel->show();
    if (QLayout *layout = statusBar()->layout())
        layout->activate();
    statusBar()->repaint();
    VisualConfirm();
}

QString TfrmMain::ProgressText() const
{
    return FProgressText;
}

bool TfrmMain::VisualConfirm()
{
    if (!FDM->Options().VisualConfirm || isActiveWindow())
        return false;
    QApplication::alert(this);
    return true;
}

// ---------------------------------------------------------------- help

void TfrmMain::ShowHelp()
{
    KVShowHelpTopic(KVHelpTopicOf(ActiveChildWindow()));
}

QIcon TfrmMain::MainToolIcon(TKVMainToolImage AImage) const
{
    return FDM->MainToolImgList().Icon(AImage);
}

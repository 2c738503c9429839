#pragma once

#include "widgets/KVWindowRegistry.h"
#include "core/KVImageIndex.h"
#include "core/KVProgress.h"
#include "core/OpenDataMode.h"
#include "search/core/SearchInWebPtt.h"

#include <QHash>
#include <QElapsedTimer>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QCloseEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;
class TKVMessageService;
enum TKVMessageType : int;
class TdmMain;
struct TKVPackageInfo;

// The books and lists that the main window opens with its commands.
enum TKVMainBook : int {
    mbkClasses,
    mbkMakers,
    mbkCases,
    mbkUnits,
    mbkStorages,
    mbkElementAvail,
    mbkSuppliers,
    mbkProjects,
    mbkNotes,
    mbkFindElementTypesName,
    mbkFindElementTypesMarking,
    mbkFindElementAvailsName,
    mbkFindElementAvailsMarking,
    mbkCount
};

// Modes of the projects book.
enum TKVProjectListMode : int { plmInProgress = 0, plmArchive = 1 };

// What a check before package import or export decided.
enum TKVExchangeCheck : int {
    xcRefused,   // not connected, read-only, or refused for the DBID (the message was shown)
    xcCancelled, // the user kept the open windows
    xcAllowed,   // the import or export may open
};

// The main window: a menu, the tool bar of the main books, a workspace in
// which lists, cards and tools open as child windows, and a status bar with
// a progress bar. It owns the data module, connects and disconnects the
// database, opens each book once, keeps the list of child windows in its
// window menu, and reports the progress of long operations.
//
// Everything runs on the main thread.
class TfrmMain : public QMainWindow, public IKVProgress
{
    Q_OBJECT
public:
    // AMessages is the message service of the whole program; when null the
    // window makes the dialog service and owns it. The data module is made
    // here and reads the options of the program folder.
    explicit TfrmMain(TKVMessageService *AMessages = nullptr, QWidget *AParent = nullptr);
    ~TfrmMain() override;

    TdmMain &DM() { return *FDM; }
    // The web search patterns of siwp.ini, read once at start.
    TKVSearchInWebPttList &SearchInWebPttList() { return FSearchInWebPttList; }
    TKVMessageService &Messages() { return *FMessages; }
    TKVWindowRegistry &Registry() { return FRegistry; }
    QMdiArea *MdiArea() const { return FMdiArea; }

    // ---- start-up and end
    // What happens once the window is shown: the splash (option Logo), the
    // default status text, the what's-new page once per version, then the
    // database AFileName when given, else the connection dialog (option
    // AutoLogin). Called from the first showing; an explicit call before it
    // takes its place.
    void StartUp(const QString &AFileName = QString());
    void SetStartUpFile(const QString &AFileName) { FStartUpFile = AFileName; }
    // The first start: no options file and no database yet. The what's-new
    // page is not shown, and the welcome window (TfrmWelcome) takes the
    // place of the connection dialog; ADemoFileName is the demonstration
    // database its first choice opens.
    void SetFirstStart(const QString &ADemoFileName)
    {
        FFirstStart = true;
        FDemoFileName = ADemoFileName;
    }
    bool FirstStart() const { return FFirstStart; }
    // Work to do on the first start, after the splash and before the
    // connection: the window shows AStatusText and the busy pointer
    // meanwhile.
    void SetStartUpPreparation(const QString &AStatusText, const std::function<void()> &APrepare)
    {
        FPreparationText = AStatusText;
        FPreparation = APrepare;
    }
    // The program is ending (a termination signal): the close request asks
    // nothing. ShutDown() closes every child window without saving and the
    // database; the destructor calls it.
    void SetTerminating() { FTerminating = true; }
    void ShutDown();

    // ---- window size (from the options; the window keeps its limits)
    void SetAppWinSizeInfo(bool AAppWinMaximize, int AAppWinWidth, int AAppWinHeight);
    // The size a saved size becomes on a screen of AAvailable: at least
    // 840 by 600, at most the screen.
    static QSize ClampedWindowSize(const QSize &ASaved, const QSize &AAvailable);
    static QSize MinimumWindowSize() { return QSize(840, 600); }
    // Writes the window state to the options: maximised or not, and the
    // size of the restored window.
    void StoreAppWinSizeInfo();

    // ---- connection
    // The connection dialog (the thematic one in thematic mode), then
    // ConnectToFile() with the chosen file.
    void ConnectDB();
    // Opens the database file and reports the result; answers whether the
    // database is open now.
    bool ConnectToFile(const QString &AFileName);
    // The file named on the command line (a file manager opening it): a
    // database is opened as ConnectToFile does; a file that is no database
    // of the program but an exchange package shows the package information
    // window in place of the refusal, or why the package cannot be read.
    // Answers whether a database is open now.
    bool OpenStartUpFile(const QString &AFileName);
    // Shows the package information window of OpenStartUpFile; tests
    // replace it.
    std::function<void(const TKVPackageInfo &)> ShowPackageInfo;
    // "Создать базу данных...": closes the open database (asking as
    // DisconnectDB does), makes a new one with the creation dialog, opens it
    // and shows the tutorial at its first steps. Answers whether the new
    // database is open now.
    bool CreateDB();
    // The welcome window of the first start and what its choice does.
    void RunFirstStart();
    // Asks first when windows with database data are open; answers whether
    // the database is closed now.
    bool DisconnectDB();
    // "Восстановить из резервной копии...": the restore, then, when the user
    // wants the new database opened, the open one closed and the new one
    // opened.
    void RestoreDB();
    void MainFormInit();
    void MainFormUnInit();
    QString GetModeStr() const;

    // ---- child windows
    // Puts a new child window into the workspace, shows it and lists it in
    // the window menu. The window is deleted when its frame closes.
    QMdiSubWindow *AddChildWindow(QWidget *AForm);
    void OpenMDIForm(QWidget *AForm);
    void CloseMDIForm(QWidget *AForm);
    void ActivateMDIForm(QWidget *AForm);
    void SetNameMDIForm(QWidget *AForm);
    // Closes every window that shows database data, without asking and
    // without saving. Other child windows (help tools) stay.
    void CloseAllWindow();
    // Whether a window that shows database data is open.
    bool IsOpenedRBWindow() const;
    // The child windows, in the order they were opened.
    QList<QWidget *> ChildWindows() const;
    QWidget *ActiveChildWindow() const;

    // ---- books
    // Whether the window of a book can be opened by this program version.
    static bool BookAvailable(TKVMainBook ABook);
    void OpenReferenceBook_Classes();
    void OpenReferenceBook_Makers();
    void OpenReferenceBook_Cases();
    void OpenReferenceBook_Units();
    void OpenReferenceBook_Storages();
    void OpenReferenceBook_Suppliers();
    void OpenReferenceBook_Notes();
    void OpenReferenceBook_ElementAvail();
    void OpenReferenceBook_Projects(TKVProjectListMode AListSelectDataMode);
    void OpenReferenceBook_FindElementTypesName(const QString &AFindStr);
    void OpenReferenceBook_FindElementTypesMarking(const QString &AFindStr);
    void OpenReferenceBook_FindElementAvailsName(const QString &AFindStr);
    void OpenReferenceBook_FindElementAvailsMarking(const QString &AFindStr);
    // The stock searches by nominal and by revision date: each opens a new
    // stock window on "Поиск".
    void OpenElementAvailNominalSearch();
    void OpenElementAvailRevDateSearch();
    // The views the double click on the empty workspace offers: the books
    // this version can open.
    static TKVOpenDataModeTypes WorkspaceOpenDataModes();
    void OpenDataMode(TKVOpenDataModeType AMode);

    // ---- package exchange
    // The checks and questions before package import and export; the
    // commands open their windows only on xcAllowed.
    TKVExchangeCheck CheckImport();
    TKVExchangeCheck CheckExport();
    void OpenImportDlg();
    void OpenExportDlg();

    // The database information window.
    void OpenDBInfo();

    // ---- options, about, tutorial, debug console
    // The options dialog, also while disconnected; answers whether it was
    // accepted.
    bool OpenSetup();
    void OpenAbout();
    // A new tutorial window each time, centred in the workspace; with
    // AFirstSteps at its page of first steps.
    QWidget *OpenTutorial(bool AFirstSteps = false);
    // Opens the window a step of the first steps names (a link key of the
    // tutorial: "Classes", "ElementTypes", "Storages", "ElementAvail",
    // "Projects", "Deficit").
    void OpenFirstStep(const QString &AKey);
    // The open debug console brought to the front, or a new one.
    QWidget *OpenDebugConsole();

    // ---- progress (IKVProgress)
    void InitProgress(int AMin, int AMax, TProgressInfoType AProgressInfoType, int APos) override;
    void ChangeProgress(int APos) override;
    void ShowProgress() override;
    void HideProgress() override;
    // Flashes the window when another program is in front and the option
    // VisualConfirm is set; answers whether it did.
    bool VisualConfirm();
    QString ProgressText() const;
    QProgressBar *ProgressBar() const { return FProgressBar; }

    // ---- status bar
    // Panel texts, left to right: status, (progress), file, DBID, mode, empty.
    QString StatusPanelText(int APanel) const;
    void SetDefaultStatusText(const QString &AText);

    // ---- help
    // The topic of the active child window, or the contents.
    void ShowHelp();

    // The commands of the window, by object name (for the tests and for the
    // windows that join the menus later).
    QAction *Command(const QString &AObjectName) const;
    QMenu *WindowMenu() const { return FWindowMenu; }
    QToolBar *MainToolBar() const { return FToolBar; }

signals:
    // The user closed the window and agreed: the program ends, even when
    // other top-level windows (help) are still open.
    void MainFormClosed();

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    bool event(QEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // Confines the shortcuts of a frame's system menu to that frame.
    static void KeepShortcutsInFrame(QMdiSubWindow *AFrame);
    // ConnectToFile; with APackageAllowed a file refused as of unknown type
    // is tried as an exchange package (OpenStartUpFile).
    bool ConnectToFile(const QString &AFileName, bool APackageAllowed);
    // Shows the package AFileName when it is one; false when it is not.
    bool ShowPackageFile(const QString &AFileName);
    // frmMainMenus.cpp
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    QAction *NewCommand(const QString &AObjectName, const QString &AText, TKVMainToolImage AImage,
                        const QKeySequence &AKey, const std::function<void()> &AHandler);
    QToolButton *DropDownButton(QAction *AAction, QMenu *AMenu);
    void UpdateCommands();
    void UpdateWindowCommands();
    void RunExternalTool(const QString &AFileName);
    QIcon MainToolIcon(TKVMainToolImage AImage) const;

    // frmMain.cpp
    void InstallWebSearch();
    void OpenBook(TKVMainBook ABook, int AMode, const QString &AOwner);
    void WorkspaceDoubleClick();
    void SubWindowActivated(QMdiSubWindow *AWindow);
    void ChildClosed(QWidget *AForm);
    QWidget *ChildOf(QObject *AObject) const;
    bool FrameCloseEvent(QMdiSubWindow *AFrame, QCloseEvent *AEvent);
    bool ChildCloseEvent(QWidget *AChild, QCloseEvent *AEvent);
    void ContinueStartUp();
    void UpdateStatusPanels();
    bool ConfirmCloseDataWindows(const QString &AQuestion, TKVMessageType AType);

    std::unique_ptr<TKVMessageService> FOwnMessages;
    TKVMessageService *FMessages = nullptr;
    std::unique_ptr<TdmMain> FDM;
    TKVSearchInWebPttList FSearchInWebPttList;
    TKVWindowRegistry FRegistry;

    bool FAppWinMaximize = false;
    int FAppWinWidth = 840;
    int FAppWinHeight = 600;
    TProgressInfoType FProgressInfoType = witWait;
    int FProgressMin = 0;
    int FProgressMax = 0;
    QString FCurrDefaultStatusString;
    QString FProgressText;
    // Since the bar was last painted for a report; invalid before the first.
    QElapsedTimer FProgressPainted;
    static constexpr qint64 KVProgressPaintMs = 50;

    bool FStartedUp = false;
    bool FTerminating = false;
    bool FShutDown = false;
    QString FStartUpFile;
    bool FFirstStart = false;
    QString FDemoFileName;
    QString FPreparationText;
    std::function<void()> FPreparation;

    QMdiArea *FMdiArea = nullptr;
    QToolBar *FToolBar = nullptr;
    QMenu *FDataBaseMenu = nullptr;
    QMenu *FBooksMenu = nullptr;
    QMenu *FSearchMenu = nullptr;
    QMenu *FDataMenu = nullptr;
    QMenu *FProjectsMenu = nullptr;
    QMenu *FWindowMenu = nullptr;
    QAction *FWindowListSeparator = nullptr;
    QActionGroup *FWindowListGroup = nullptr;
    QHash<QWidget *, QAction *> FWindowItems;
    QList<QWidget *> FChildren;
    QSet<const QObject *> FClosingFrames;
    QSet<const QObject *> FClosedChildren;

    QLabel *FStatusLabel = nullptr;
    QProgressBar *FProgressBar = nullptr;
    QLabel *FFileLabel = nullptr;
    QLabel *FDBIdLabel = nullptr;
    QLabel *FModeLabel = nullptr;
};

// The one main window of the program, or null when there is none (tests of
// single windows, the console mode).
TfrmMain *KVMainForm();

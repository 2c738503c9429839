// The menus, the tool bar and the status bar of the main window, and the
// rules that enable their commands.

#include "app/frmMain.h"
#include "app/frmBackup.h"

#include "app/KVMdiLayout.h"
#include "app/KVProgramInfo.h"
#include "app/MainBookHost.h"
#include "search/frmColorCode.h"
#include "search/frmConvertUnits.h"
#include "core/dmMain.h"
#include "suppliers/frmPriceImport.h"
#include "search/frmFavorites.h"
#include "search/frmFind.h"
#include "search/frmParamSearch.h"
#include "widgets/frmInputText.h"
#include "widgets/frmMessage.h"
#include "widgets/frmUserListEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {

// Properties of the commands that UpdateCommands() reads.
const char *const SNeedsConnection = "kvNeedsConnection";
// False for a command whose window this version does not have: it stays
// disabled whatever the state.
const char *const SAvailable = "kvAvailable";

// Companion programs that the Tools menu runs when they are installed in the
// program folder.
struct TExternalTool
{
    // ObjectName names the action itself, so CreateMenus finds it again through Command().
    // FileName is joined to the program folder to give the path that CreateActions checks and
    // later runs.
    const char *ObjectName;
    const char *Caption;
    const char *FileName;
};
// Each entry gives one Tools command. An entry whose file is missing still gets an action, hidden
// and disabled, so CreateMenus can add every entry without checking and then read its visibility.
const TExternalTool SExternalTools[] = {
    {"actToolResistorCalc", "&Калькулятор резисторов", "kovrin-rcalc"},
    {"actToolSmdCode", "&Коды SMD-компонентов", "kovrin-smdcode"},
    {"actToolCoilCalc", "&Расчет катушек индуктивности", "kovrin-coil"},
    {"actToolTimerCalc", "Р&асчет таймера 555", "kovrin-timer555"},
};

} // namespace

// Every command is a direct child of the main window. That is what lets Command(), UpdateCommands
// and UpdateWindowCommands find it. Passing mtiCount means no icon, and an empty key sequence
// means no shortcut. Commands start as not needing a connection; CreateActions marks the others
// through its connected helper.
QAction *TfrmMain::NewCommand(const QString &AObjectName, const QString &AText, TKVMainToolImage AImage,
                              const QKeySequence &AKey, const std::function<void()> &AHandler)
{
    auto *action = new QAction(AText, this);
    action->setObjectName(AObjectName);
    if (AImage != mtiCount)
        action->setIcon(MainToolIcon(AImage));
    if (!AKey.isEmpty())
        action->setShortcut(AKey);
    action->setProperty(SNeedsConnection, false);
    // An empty std::function converts to false. For example, a book command built with none gets
    // kvAvailable false and no triggered connection, so UpdateCommands keeps it disabled in every
    // state.
    action->setProperty(SAvailable, bool(AHandler));
    if (AHandler) {
        // The handler is copied into the lambda, so handlers that CreateActions builds as
        // temporaries stay valid after the call. Each one runs through KVGuardHandler with
        // FMessages.
        connect(action, &QAction::triggered, this, [this, AHandler] { KVGuardHandler(FMessages, AHandler); });
    }
    return action;
}

// The search is by object name and goes through all descendants. It returns nullptr when no child
// has that name, so the names used in CreateMenus and CreateToolBar must match the ones given in
// CreateActions.
QAction *TfrmMain::Command(const QString &AObjectName) const
{
    return findChild<QAction *>(AObjectName);
}

// This must run before CreateMenus and CreateToolBar, which look the commands up by name, and
// after FDM is set, since the Tools loop reads the program folder. The names and order here do not
// place anything: the menus take their order from CreateMenus.
void TfrmMain::CreateActions()
{
    // The empty handler, passed where a command must exist but stay disabled.
    const std::function<void()> none;
    // Sets the flag that makes UpdateCommands enable and show the command only while a database is
    // connected. It returns the action so that it can wrap a NewCommand call directly.
    const auto connected = [](QAction *AAction) {
        AAction->setProperty(SNeedsConnection, true);
        return AAction;
    };

    // Database
    NewCommand(QStringLiteral("actConnect"), QStringLiteral("&Подключится..."), mtiConnect,
               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), [this] { ConnectDB(); });
    // Also while a database is open: the new one takes its place.
    NewCommand(QStringLiteral("actCreateDB"), QStringLiteral("&Создать базу данных..."), mtiCount, {},
               [this] { CreateDB(); });
    // Disconnecting, database info and backup need an open database. Connect, create, restore and
    // exit work in either state.
    connected(NewCommand(QStringLiteral("actDisconnect"), QStringLiteral("&Отключиться"), mtiDisconnect,
                         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D), [this] { DisconnectDB(); }));
    connected(NewCommand(QStringLiteral("actDBInfo"), QStringLiteral("&Информация о БД..."), mtiDBInfo, {},
                         [this] { OpenDBInfo(); }));
    connected(NewCommand(QStringLiteral("actBackup"), QStringLiteral("&Резервная копия базы данных..."), mtiCount, {},
                         [this] { KVBackupCommand(*FDM, this); }));
    NewCommand(QStringLiteral("actRestore"), QStringLiteral("Восстановить из резервной &копии..."), mtiCount, {},
               [this] { RestoreDB(); });
    NewCommand(QStringLiteral("actExit"), QStringLiteral("В&ыход"), mtiExit, QKeySequence(Qt::ALT | Qt::Key_F4),
               [this] { close(); });

    // Books
    const auto book = [&](const char *AName, const char *AText, TKVMainToolImage AImage, const QKeySequence &AKey,
                          TKVMainBook ABook, std::function<void()> AOpen) {
        // If BookAvailable(ABook) is false, the command is still created, with the empty handler.
        // It then keeps its place in the menu and on the tool bar but can never be enabled.
        connected(NewCommand(QLatin1String(AName), QString::fromUtf8(AText), AImage, AKey,
                             BookAvailable(ABook) ? AOpen : none));
    };
    book("actClasses", "&Классы элементов", mtiClasses, Qt::Key_F4, mbkClasses, [this] { OpenReferenceBook_Classes(); });
    book("actMakers", "&Производители", mtiMakers, Qt::Key_F5, mbkMakers, [this] { OpenReferenceBook_Makers(); });
    book("actCases", "К&орпуса", mtiCases, Qt::Key_F6, mbkCases, [this] { OpenReferenceBook_Cases(); });
    book("actUnits", "&Единицы измерения", mtiUnits, Qt::Key_F7, mbkUnits, [this] { OpenReferenceBook_Units(); });
    book("actStorages", "&Места хранения", mtiStorages, Qt::Key_F8, mbkStorages,
         [this] { OpenReferenceBook_Storages(); });
    book("actElementAvail", "&Наличие элементов", mtiStock, Qt::Key_F9, mbkElementAvail,
         [this] { OpenReferenceBook_ElementAvail(); });
    book("actSuppliers", "П&оставщики", mtiSuppliers, Qt::Key_F10, mbkSuppliers,
         [this] { OpenReferenceBook_Suppliers(); });
    book("actProjectsInProgress", "&Проекты в работе", mtiProjects, Qt::Key_F11, mbkProjects,
         [this] { OpenReferenceBook_Projects(plmInProgress); });
    // Both project commands check the same mbkProjects book. They differ only in the list mode
    // they open.
    book("actProjectsArchive", "&Архив проектов", mtiProjectsArchive, QKeySequence(Qt::SHIFT | Qt::Key_F11),
         mbkProjects, [this] { OpenReferenceBook_Projects(plmArchive); });
    book("actNotes", "&Заметки", mtiNotes, QKeySequence(Qt::CTRL | Qt::Key_F2), mbkNotes,
         [this] { OpenReferenceBook_Notes(); });

    // Search: the searches by name and marking ask for their text in the
    // find dialog, which keeps the recent texts of the run; the stock
    // searches by nominal and revision date have their dialogs.
    const auto find = [this](TKVFindKind AKind, void (TfrmMain::*AOpen)(const QString &)) {
        // One lambda serves all four text searches through the member-function pointer. The text
        // starts empty, KVExecuteFind fills it, and the opener is called only when that call
        // returns true.
        return std::function<void()>([this, AKind, AOpen] {
            QString text;
            TKVBookHost &host = KVMainBookHost(*this);
            // The find dialog gets the data module's FindHotItems list, which holds the recent
            // texts.
            if (KVExecuteFind(AKind, FDM->UserLists().FindHotItems, text, this, &host))
                (this->*AOpen)(text);
        });
    };
    connected(NewCommand(QStringLiteral("actFindTypesName"), QStringLiteral("&Поиск типов элементов по наименованию"),
                         mtiSearchName, Qt::Key_F3,
                         find(fkElementTypesName, &TfrmMain::OpenReferenceBook_FindElementTypesName)));
    connected(NewCommand(QStringLiteral("actFindTypesMarking"), QStringLiteral("Поиск типов элементов по &маркировке"),
                         mtiSearchMarking, {},
                         find(fkElementTypesMarking, &TfrmMain::OpenReferenceBook_FindElementTypesMarking)));
    connected(NewCommand(QStringLiteral("actParamSearch"), QStringLiteral("П&араметрический поиск по классу"),
                         mtiParamSearch, QKeySequence(Qt::CTRL | Qt::Key_F3), [this] {
                             // The connection is checked again when the command fires, not only
                             // through the enabled state.
                             if (FDM->GetDBConnected())
                                 KVParamSearch(KVMainBookHost(*this), this, ActiveChildWindow());
                         }));
    connected(NewCommand(QStringLiteral("actFindAvailName"), QStringLiteral("Поиск элементов в &наличии по наименованию"),
                         mtiSearchName, QKeySequence(Qt::SHIFT | Qt::Key_F3),
                         find(fkElementAvailsName, &TfrmMain::OpenReferenceBook_FindElementAvailsName)));
    connected(NewCommand(QStringLiteral("actFindAvailMarking"), QStringLiteral("Поиск элементов в на&личии по маркировке"),
                         mtiSearchMarking, {},
                         find(fkElementAvailsMarking, &TfrmMain::OpenReferenceBook_FindElementAvailsMarking)));
    connected(NewCommand(QStringLiteral("actFindAvailNominal"), QStringLiteral("По&иск элементов в наличии по номиналу"),
                         mtiSearchNominal, QKeySequence(Qt::ALT | Qt::Key_F3),
                         [this] { OpenElementAvailNominalSearch(); }));
    connected(NewCommand(QStringLiteral("actFindAvailRevision"),
                         QStringLiteral("Поиск э&лементов в наличии по дате ревизии"), mtiSearchRevision, {},
                         [this] { OpenElementAvailRevDateSearch(); }));

    // Database data: import and export check their refusals when chosen.
    connected(NewCommand(QStringLiteral("actImport"), QStringLiteral("&Импорт данных в БД"), mtiImport, {},
                         std::function<void()>([this] { OpenImportDlg(); })));
    connected(NewCommand(QStringLiteral("actExport"), QStringLiteral("&Экспорт данных из БД"), mtiExport, {},
                         std::function<void()>([this] { OpenExportDlg(); })));
    connected(NewCommand(QStringLiteral("actImportPrice"), QStringLiteral("И&мпорт прайсов поставщика"),
                         mtiImportPrice, {}, [this] { KVOpenPriceImport(KVMainBookHost(*this), this); }));
    // The favorites dialog is a local object run modally. It is destroyed when the handler
    // returns.
    connected(NewCommand(QStringLiteral("actFavorites"), QStringLiteral("&Избранное"), mtiFavorites,
                         QKeySequence(Qt::SHIFT | Qt::Key_F1), [this] {
                             TfrmFavorites favorites(KVMainBookHost(*this), this);
                             favorites.exec();
                         }));

    // Configuration
    NewCommand(QStringLiteral("actOptions"), QStringLiteral("&Настройки..."), mtiOptions,
               QKeySequence(Qt::ALT | Qt::Key_O), [this] { OpenSetup(); });
    // The user lists: each editor rereads its file into the data module's
    // list after a save.
    const auto userList = [this](TKVUserList AList) {
        // Each list kind is captured by value, so the four user-list commands share one helper.
        return std::function<void()>([this, AList] { KVEditUserList(*FDM, *FMessages, AList, this); });
    };
    NewCommand(QStringLiteral("actUserListClassIcons"), QStringLiteral("Описания иконок классов"), mtiCount, {},
               userList(TKVUserList::ClassIconDesc));
    NewCommand(QStringLiteral("actUserListPins"), QStringLiteral("Обозначения выводов"), mtiCount, {},
               userList(TKVUserList::PinNameDesc));
    NewCommand(QStringLiteral("actUserListProjectCategories"), QStringLiteral("Категории проектов"), mtiCount, {},
               userList(TKVUserList::ProjectCategoryDesc));
    NewCommand(QStringLiteral("actUserListProjectIcons"), QStringLiteral("Описания иконок проектов"), mtiCount, {},
               userList(TKVUserList::ProjectIconDesc));

    // Tools
    NewCommand(QStringLiteral("actConvertUnits"), QStringLiteral("&Преобразование величин"), mtiCount, {},
               [this] { KVOpenConvertUnits(KVMainBookHost(*this)); });
    NewCommand(QStringLiteral("actColorCode"), QStringLiteral("&Цветовая маркировка"), mtiCount, {},
               [this] { KVOpenColorCode(KVMainBookHost(*this)); });
    NewCommand(QStringLiteral("actDebug"), QStringLiteral("&Debug"), mtiDebug, {}, [this] { OpenDebugConsole(); });
    // For example, the entry with file "kovrin-rcalc" is looked for as that name inside
    // ProgramFolder(). QFileInfo::isFile is false for a missing path and for a folder, and both
    // count as not installed.
    for (const TExternalTool &tool : SExternalTools) {
        const QString path = QDir(FDM->ProgramFolder()).filePath(QLatin1String(tool.FileName));
        const bool installed = QFileInfo(path).isFile();
        QAction *action = NewCommand(QLatin1String(tool.ObjectName), QString::fromUtf8(tool.Caption), mtiTools, {},
                                     installed ? std::function<void()>([this, path] { RunExternalTool(path); })
                                               : none);
        // Tool commands never need a connection, so UpdateCommands never changes their visibility.
        // A missing tool therefore stays hidden and disabled for the whole run.
        action->setVisible(installed);
    }

    // Windows: enabled while a child window is open.
    const auto window = [&](const char *AName, const char *AText, TKVMainToolImage AImage,
                            std::function<void()> AHandler) {
        // The kvWindowCommand flag makes UpdateCommands skip these commands. Only
        // UpdateWindowCommands sets their enabled state, from whether any child window is open.
        NewCommand(QLatin1String(AName), QString::fromUtf8(AText), AImage, {}, AHandler)
            ->setProperty("kvWindowCommand", true);
    };
    // Cascading and the next/previous/close-all commands call QMdiArea directly. Tiling and
    // arranging go through the KV helpers, with the orientation given for tiling.
    window("actCascade", "&Каскадом", mtiCascade, [this] { FMdiArea->cascadeSubWindows(); });
    window("actTileHorizontal", "&Горизонтально", mtiTileHorizontal,
           [this] { KVTileSubWindows(FMdiArea, Qt::Horizontal); });
    window("actTileVertical", "&Вертикально", mtiTileVertical, [this] { KVTileSubWindows(FMdiArea, Qt::Vertical); });
    window("actArrange", "&Упорядочить", mtiArrange, [this] { KVArrangeMinimizedSubWindows(FMdiArea); });
    window("actPrevWindow", "&Предыдущее окно", mtiPrevWindow, [this] { FMdiArea->activatePreviousSubWindow(); });
    window("actNextWindow", "&Следующее окно", mtiNextWindow, [this] { FMdiArea->activateNextSubWindow(); });
    window("actCloseAll", "&Закрыть все", mtiCloseAll, [this] { FMdiArea->closeAllSubWindows(); });

    // Help
    NewCommand(QStringLiteral("actHelp"), QStringLiteral("&Помощь"), mtiHelp, Qt::Key_F1, [this] { ShowHelp(); });
    NewCommand(QStringLiteral("actTutorial"), QStringLiteral("&Как использовать программу?"), mtiTutorial, {},
               [this] { OpenTutorial(); });
    // This handler captures nothing; it only opens KVWebSiteUrl() in the desktop's browser.
    NewCommand(QStringLiteral("actWebSite"), QStringLiteral("По&сетить веб-сайт"), mtiWebSite, {},
               [] { QDesktopServices::openUrl(QUrl(KVWebSiteUrl())); });
    NewCommand(QStringLiteral("actAbout"), QStringLiteral("&О программе..."), mtiAbout, {}, [this] { OpenAbout(); });
}

// The same QAction objects appear here and behind the tool bar, so a command disabled by
// UpdateCommands is disabled in both places. The menu pointers kept in members serve as the tool
// bar's drop-down menus and are shown or hidden as a whole by UpdateCommands.
void TfrmMain::CreateMenus()
{
    // Adds the command created under that name.
    const auto add = [this](QMenu *AMenu, const char *AName) { AMenu->addAction(Command(QLatin1String(AName))); };
    QMenuBar *bar = menuBar();

    FDataBaseMenu = bar->addMenu(QStringLiteral("&База данных"));
    add(FDataBaseMenu, "actConnect");
    add(FDataBaseMenu, "actDisconnect");
    add(FDataBaseMenu, "actCreateDB");
    FDataBaseMenu->addSeparator();
    add(FDataBaseMenu, "actDBInfo");
    FDataBaseMenu->addSeparator();
    add(FDataBaseMenu, "actBackup");
    add(FDataBaseMenu, "actRestore");
    FDataBaseMenu->addSeparator();
    add(FDataBaseMenu, "actExit");

    FBooksMenu = bar->addMenu(QStringLiteral("&Справочники"));
    for (const char *name : {"actClasses", "actMakers", "actCases", "actUnits"})
        add(FBooksMenu, name);
    FBooksMenu->addSeparator();
    for (const char *name : {"actStorages", "actElementAvail", "actSuppliers"})
        add(FBooksMenu, name);
    // Projects is a submenu of the Books menu. The same menu is the drop-down of the tbProjects
    // tool button.
    FProjectsMenu = FBooksMenu->addMenu(MainToolIcon(mtiProjects), QStringLiteral("П&роекты"));
    add(FProjectsMenu, "actProjectsInProgress");
    add(FProjectsMenu, "actProjectsArchive");
    add(FBooksMenu, "actNotes");

    FSearchMenu = bar->addMenu(QStringLiteral("&Поиск"));
    add(FSearchMenu, "actFindTypesName");
    add(FSearchMenu, "actFindTypesMarking");
    add(FSearchMenu, "actParamSearch");
    FSearchMenu->addSeparator();
    for (const char *name : {"actFindAvailName", "actFindAvailMarking", "actFindAvailNominal", "actFindAvailRevision"})
        add(FSearchMenu, name);

    FDataMenu = bar->addMenu(QStringLiteral("Данные БД"));
    add(FDataMenu, "actImport");
    add(FDataMenu, "actExport");
    FDataMenu->addSeparator();
    add(FDataMenu, "actImportPrice");
    FDataMenu->addSeparator();
    add(FDataMenu, "actFavorites");

    QMenu *config = bar->addMenu(QStringLiteral("&Конфигурация"));
    add(config, "actOptions");
    QMenu *lists = config->addMenu(MainToolIcon(mtiUserLists), QStringLiteral("&Пользовательские списки"));
    for (const char *name : {"actUserListClassIcons", "actUserListPins", "actUserListProjectCategories",
                             "actUserListProjectIcons"})
        add(lists, name);

    QMenu *tools = bar->addMenu(QStringLiteral("&Инструменты"));
    add(tools, "actConvertUnits");
    add(tools, "actColorCode");
    tools->addSeparator();
    add(tools, "actDebug");
    // The debug command is shown only in debug mode. UpdateCommands leaves this visibility alone
    // because the command does not need a connection.
    Command(QStringLiteral("actDebug"))->setVisible(FDM->Options().DebugMode);
    // The separator before the external tools is kept only if at least one tool is visible. For
    // example, with none of the four files installed, anyTool stays false and the menu does not
    // end with a bare separator.
    QAction *toolsSeparator = tools->addSeparator();
    bool anyTool = false;
    for (const TExternalTool &tool : SExternalTools) {
        QAction *action = Command(QLatin1String(tool.ObjectName));
        tools->addAction(action);
        anyTool = anyTool || action->isVisible();
    }
    toolsSeparator->setVisible(anyTool);

    FWindowMenu = bar->addMenu(QStringLiteral("&Окно"));
    for (const char *name : {"actCascade", "actTileHorizontal", "actTileVertical", "actArrange"})
        add(FWindowMenu, name);
    FWindowMenu->addSeparator();
    for (const char *name : {"actPrevWindow", "actNextWindow"})
        add(FWindowMenu, name);
    FWindowMenu->addSeparator();
    add(FWindowMenu, "actCloseAll");
    // This separator stays hidden until a child window exists; UpdateWindowCommands shows it. The
    // group is exclusive, so at most one of its checkable actions is checked at a time.
    FWindowListSeparator = FWindowMenu->addSeparator();
    FWindowListSeparator->setVisible(false);
    FWindowListGroup = new QActionGroup(this);
    FWindowListGroup->setExclusive(true);

    QMenu *help = bar->addMenu(QStringLiteral("С&правка"));
    add(help, "actHelp");
    add(help, "actTutorial");
    help->addSeparator();
    add(help, "actWebSite");
    add(help, "actAbout");
}

// With InstantPopup, a click opens the menu instead of triggering the default action. The default
// action supplies the icon, caption, hint and enabled state. FToolBar must already exist.
QToolButton *TfrmMain::DropDownButton(QAction *AAction, QMenu *AMenu)
{
    auto *button = new QToolButton(FToolBar);
    button->setMenu(AMenu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setDefaultAction(AAction);
    FToolBar->addWidget(button);
    return button;
}

// This needs the commands from CreateActions and the menus from CreateMenus, because the drop-down
// buttons take FProjectsMenu, FSearchMenu, FDataMenu and FWindowMenu.
void TfrmMain::CreateToolBar()
{
    FToolBar = addToolBar(QStringLiteral("Справочники"));
    FToolBar->setObjectName(QStringLiteral("MainToolBar"));
    FToolBar->setMovable(false);
    FToolBar->setFloatable(false);
    FToolBar->setIconSize(QSize(KVImageTileSize, KVImageTileSize));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Twelve captioned buttons fit the narrowest window (840 pixels).
    QFont font = FToolBar->font();
    // The tool bar font is scaled to 85 percent, so a 9-point font becomes 7.65 points.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    FToolBar->setFont(font);
    FToolBar->layout()->setSpacing(0);
    // Hiding the toggle action and turning off the main window's context menu leave the user no
    // way to hide the tool bar. Its visibility is then set only by UpdateCommands.
    FToolBar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    // A button has a caption and a hint of its own and triggers the command
    // of the menu; it follows the command's enabled state.
    const auto button = [this](const char *AName, const char *ACaption, const char *AHint, TKVMainToolImage AImage,
                               QAction *ACommand) {
        // These button actions are also direct children of the main window, but they carry no
        // kvAvailable property. UpdateCommands therefore skips them in its loop and finds the
        // drop-down ones by name instead.
        auto *action = new QAction(MainToolIcon(AImage), QString::fromUtf8(ACaption), this);
        action->setObjectName(QLatin1String(AName));
        action->setToolTip(QString::fromUtf8(AHint));
        action->setStatusTip(QString::fromUtf8(AHint));
        if (ACommand) {
            // Triggering the button fires the menu command. enabledChanged keeps the button in
            // step with later changes, and the setEnabled call below copies the current state,
            // because the signal only reports changes.
            connect(action, &QAction::triggered, ACommand, &QAction::trigger);
            connect(ACommand, &QAction::enabledChanged, action, &QAction::setEnabled);
            action->setEnabled(ACommand->isEnabled());
        }
        return action;
    };
    const auto simple = [&](const char *AName, const char *ACaption, const char *AHint, TKVMainToolImage AImage,
                            const char *ACommand) {
        FToolBar->addAction(button(AName, ACaption, AHint, AImage, Command(QLatin1String(ACommand))));
    };
    const auto dropDown = [&](const char *AName, const char *ACaption, const char *AHint, TKVMainToolImage AImage,
                              QMenu *AMenu) {
        // Drop-down buttons have no command behind them; UpdateCommands enables them from their
        // menu's items. The tool button gets the suffix "Button" so that it and its action carry
        // different names.
        QToolButton *b = DropDownButton(button(AName, ACaption, AHint, AImage, nullptr), AMenu);
        b->setObjectName(QLatin1String(AName) + QStringLiteral("Button"));
    };

    simple("tbClasses", "Классы", "Классы элементов", mtiClasses, "actClasses");
    simple("tbMakers", "Производители", "Производители", mtiMakers, "actMakers");
    simple("tbCases", "Корпуса", "Корпуса", mtiCases, "actCases");
    simple("tbUnits", "Ед. изм.", "Единицы измерения", mtiUnits, "actUnits");
    FToolBar->addSeparator();
    simple("tbStorages", "Места хран.", "Места хранения", mtiStorages, "actStorages");
    simple("tbElementAvail", "Наличие", "Наличие элементов", mtiStock, "actElementAvail");
    simple("tbSuppliers", "Поставщики", "Поставщики", mtiSuppliers, "actSuppliers");
    dropDown("tbProjects", "Проекты", "Проекты устройств", mtiProjects, FProjectsMenu);
    simple("tbNotes", "Заметки", "Заметки", mtiNotes, "actNotes");
    FToolBar->addSeparator();
    dropDown("tbSearch", "Поиск", "Поиск элементов", mtiSearch, FSearchMenu);
    dropDown("tbDataBaseData", "Данные БД", "Состав БД и обмен данными", mtiDatabaseData, FDataMenu);
    FToolBar->addSeparator();
    dropDown("tbWindow", "Окно", "Окна", mtiWindow, FWindowMenu);
}

// Panels are laid out left to right in the order they are added. A positive width fixes the
// panel's size, and zero gives it stretch 1, so it takes whatever width is left.
void TfrmMain::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(true);
    const auto panel = [bar](const char *AName, int AWidth) {
        auto *label = new QLabel(bar);
        label->setObjectName(QLatin1String(AName));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        if (AWidth > 0) {
            label->setFixedWidth(AWidth);
            bar->addWidget(label);
        } else {
            bar->addWidget(label, 1);
        }
        return label;
    };
    FStatusLabel = panel("StatusPanel", 420);
    // The progress bar sits right after the status panel, with the same 420-pixel width, and
    // starts hidden.
    FProgressBar = new QProgressBar(bar);
    FProgressBar->setObjectName(QStringLiteral("ProgressPanel"));
    FProgressBar->setFixedWidth(420);
    FProgressBar->setTextVisible(true);
    FProgressBar->setAlignment(Qt::AlignCenter);
    bar->addWidget(FProgressBar);
    FProgressBar->hide();
    FFileLabel = panel("FilePanel", 160);
    FDBIdLabel = panel("DBIdPanel", 100);
    FModeLabel = panel("ModePanel", 80);
    // This last panel only fills the remaining width. No member keeps it.
    panel("RestPanel", 0);
}

void TfrmMain::UpdateCommands()
{
    const bool isConnected = FDM->GetDBConnected();
    const auto actions = findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    for (QAction *action : actions) {
        if (action->property(SAvailable).isNull() || action->property("kvWindowCommand").toBool())
            continue;
        const bool needsConnection = action->property(SNeedsConnection).toBool();
        const bool available = action->property(SAvailable).toBool();
        action->setEnabled(available && (!needsConnection || isConnected));
        if (needsConnection)
            action->setVisible(isConnected);
    }
    Command(QStringLiteral("actConnect"))->setVisible(!isConnected);
    // Without a connection the Books, Search and Data menus and the whole tool bar disappear. Only
    // the Database, Configuration, Tools, Window and Help menus remain.
    for (QMenu *menu : {FBooksMenu, FSearchMenu, FDataMenu})
        menu->menuAction()->setVisible(isConnected);
    FToolBar->setVisible(isConnected);
    // A drop-down button offers its menu only when a command in it works.
    const std::pair<const char *, QMenu *> dropDowns[] = {
        {"tbProjects", FProjectsMenu}, {"tbSearch", FSearchMenu}, {"tbDataBaseData", FDataMenu}};
    // This runs after the command loop because it reads the enabled and visible states just set
    // there. For example, if BookAvailable(mbkProjects) is false, both project commands stay
    // disabled and so does tbProjects.
    for (const auto &dropDown : dropDowns) {
        const auto items = dropDown.second->actions();
        const bool any = std::any_of(items.cbegin(), items.cend(), [](QAction *AItem) {
            return !AItem->isSeparator() && AItem->isVisible() && AItem->isEnabled();
        });
        if (QAction *button = findChild<QAction *>(QLatin1String(dropDown.first)))
            button->setEnabled(any);
    }
    // The window commands are refreshed as part of every command update.
    UpdateWindowCommands();
}

// Any entry in FChildren enables all window commands and shows the separator before the window
// list. An empty FChildren disables them all.
void TfrmMain::UpdateWindowCommands()
{
    const bool anyWindow = !FChildren.isEmpty();
    const auto actions = findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    for (QAction *action : actions) {
        if (action->property("kvWindowCommand").toBool())
            action->setEnabled(anyWindow);
    }
    FWindowListSeparator->setVisible(anyWindow);
}

// The tool is started detached, with its own folder as the working directory. If that start fails,
// the file is handed to the desktop to open with its default handler.
void TfrmMain::RunExternalTool(const QString &AFileName)
{
    if (!QProcess::startDetached(AFileName, {}, QFileInfo(AFileName).absolutePath()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(AFileName));
}

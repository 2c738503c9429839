// The about window, the tutorial and the debug console: the tutorial after
// connecting to a started database unless the user turned it off, its pages
// and links, a new window per command; one debug console and the limit of
// its text; the texts of the about window. KOVRIN_SCREENSHOTS names a
// folder for pictures of the windows.

#include "app/frmAbout.h"
#include "app/frmDebug.h"
#include "app/frmMain.h"
#include "app/frmOptions.h"
#include "app/frmTutorial.h"
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "widgets/frmHelp.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Drive description that TMain installs for paths under the tests' temporary folder, so the
// windows see this same drive kind whichever disk the tests run on.
const TKVDriveInfo FixedDrive{TKVDriveType::Fixed, false, true};

// Builds one template database per DBID on first use and hands out a fresh copy each call, so
// every test starts from an unchanged database. Two calls with 1011 create the template once and
// copy it twice; a failed copy ends the whole test program through qFatal.
QString NewDatabase(quint32 ADBId)
{
    static QMap<quint32, QString> templates;
    if (!templates.contains(ADBId))
        templates.insert(ADBId, KVTest::CreateDatabase(ADBId, QStringLiteral("Тестовая база")));
    const QString file = KVTest::TempPath(QStringLiteral("tutorial"));
    if (!QFile::copy(templates.value(ADBId), file))
        qFatal("cannot copy the template database");
    return file;
}

// One main window with its own program folder, options file and scripted message service. The
// overrides and the options file are in place before the window is made.
struct TMain
{
    QString Folder = KVTest::NewFolder(QStringLiteral("prog"));
    TKVScriptedMessages Messages;
    std::unique_ptr<TfrmMain> Window;

    // The default options turn off the logo and automatic login and carry WN_024=1, the value the
    // exit test expects the program to write once the what's-new page has been shown, so that page
    // stays shut here.
    explicit TMain(const QString &AOptions = QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\n[WN]\nWN_024=1\n"))
    {
        KVSetProgramFolderOverride(Folder);
        KVSetDriveOverride(KVDriveOverrideUnder(KVTest::TempDir().path(), FixedDrive));
        TKVIniFile ini;
        ini.SetText(AOptions);
        // The result of Save is not checked; a failed write would show up later as wrong option
        // values.
        ini.Save(QDir(Folder).filePath(QStringLiteral("Kovrin.ini")));
        Window = std::make_unique<TfrmMain>(&Messages);
        Window->resize(1000, 700);
        Window->show();
    }
    ~TMain()
    {
        // The window goes first, while the overrides still point at this test's folder; they are
        // cleared only afterwards.
        Window.reset();
        KVSetDriveOverride({});
        KVSetProgramFolderOverride(QString());
    }
    // The main window's child windows of type T, in the order ChildWindows returns them; windows
    // of other types are skipped by qobject_cast.
    template <typename T>
    QList<T *> Children() const
    {
        QList<T *> found;
        const QList<QWidget *> children = Window->ChildWindows();
        for (QWidget *child : children) {
            if (auto *window = qobject_cast<T *>(child))
                found << window;
        }
        return found;
    }
};

// Pictures are taken only when KOVRIN_SCREENSHOTS is set; the save result is ignored, so a missing
// folder just leaves no picture.
void Shot(QWidget *AWidget, const QString &AName)
{
    const QString folder = qEnvironmentVariable("KOVRIN_SCREENSHOTS");
    if (!folder.isEmpty())
        AWidget->grab().save(QDir(folder).filePath(AName));
}

} // namespace

class TestGuiTutorial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Russian is the default locale for every window, so the Russian texts below compare as
        // the user sees them.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        KVPrepareEmbeddedEngine();
    }

    // A started database (DBID 1) greets its user unless DisableMaster is
    // set; other databases never.
    void tutorialAfterConnecting_data()
    {
        QTest::addColumn<quint32>("dbid");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("opens");
        QTest::newRow("started database") << 1u << false << true;
        QTest::newRow("started database, turned off") << 1u << true << false;
        QTest::newRow("user database") << 1011u << false << false;
        QTest::newRow("demo database") << 1000u << false << false;
    }
    void tutorialAfterConnecting()
    {
        QFETCH(quint32, dbid);
        QFETCH(bool, disabled);
        QFETCH(bool, opens);
        // The bool reaches the options file as 1 or 0 through QString::arg's integer overload.
        TMain m(QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\nDisableMaster=%1\n[WN]\nWN_024=1\n").arg(disabled));
        QVERIFY(m.Window->ConnectToFile(NewDatabase(dbid)));
        // Exactly one tutorial for the started database with the option off, none in every other
        // row.
        QCOMPARE(m.Children<TfrmTutopial>().size(), opens ? 1 : 0);
    }

    // Checking "Больше не показывать это окно" and closing the window stops
    // it from opening at the next connection and reaches the options file.
    void turningTheTutorialOff()
    {
        // The same file serves both connections, so the second connection differs from the first
        // only in the changed option.
        const QString file = NewDatabase(1);
        TMain m;
        QVERIFY(m.Window->ConnectToFile(file));
        TfrmTutopial *tutorial = m.Children<TfrmTutopial>().value(0);
        QVERIFY(tutorial);
        QVERIFY(!tutorial->DisableCheckBox()->isChecked());
        // Centred in the workspace.
        QWidget *frame = tutorial->parentWidget();
        const QPoint centre = frame->geometry().center();
        const QRect area = m.Window->MdiArea()->viewport()->rect();
        // Two pixels of slack allow for rounding when an odd size is centred.
        QVERIFY2(qAbs(centre.x() - area.center().x()) <= 2, qPrintable(QString::number(centre.x())));
        QVERIFY(qAbs(centre.y() - area.center().y()) <= 2);
        Shot(m.Window.get(), QStringLiteral("tutorial-main.png"));

        tutorial->DisableCheckBox()->setChecked(true);
        // The key click goes to a widget of the active window; Ctrl+Return on the Next button is
        // expected to close the tutorial.
        QApplication::setActiveWindow(m.Window.get());
        tutorial->NextButton()->setFocus();
        QTest::keyClick(tutorial->NextButton(), Qt::Key_Return, Qt::ControlModifier);
        // QTRY waits because the window may close only after the event loop runs.
        QTRY_VERIFY(m.Children<TfrmTutopial>().isEmpty());
        // The checked box has reached the options held by the data module.
        QVERIFY(m.Window->DM().Options().DisableMaster);
        QVERIFY(m.Window->DisconnectDB());
        // Reconnecting proves the option now keeps the tutorial from opening on its own.
        QVERIFY(m.Window->ConnectToFile(file));
        QVERIFY(m.Children<TfrmTutopial>().isEmpty());

        // The command still opens it, with the box checked.
        m.Window->Command(QStringLiteral("actTutorial"))->trigger();
        QCOMPARE(m.Children<TfrmTutopial>().size(), 1);
        QVERIFY(m.Children<TfrmTutopial>().constFirst()->DisableCheckBox()->isChecked());
    }

    // "Далее" through the four pages; "Закрыть" on the last closes; the
    // command opens a new window each time; the tutorial outlives the
    // connection.
    void pagesAndWindows()
    {
        TMain m;
        QAction *command = m.Window->Command(QStringLiteral("actTutorial"));
        // The command is enabled before any database is connected.
        QVERIFY(command->isEnabled());
        // Two triggers give two separate windows, not one window raised twice.
        command->trigger();
        command->trigger();
        const QList<TfrmTutopial *> windows = m.Children<TfrmTutopial>();
        QCOMPARE(windows.size(), 2);
        TfrmTutopial *tutorial = windows.constLast();
        QCOMPARE(tutorial->windowTitle(), QStringLiteral("Как использовать программу?"));
        // The tutorial's size is fixed.
        QCOMPARE(tutorial->size(), QSize(594, 225));

        const QStringList titles = {QStringLiteral("Добро пожаловать в программу «Kovrin»!"),
                                    QStringLiteral("Первые шаги"), QStringLiteral("Настройка программы"),
                                    QStringLiteral("Информация по программе")};
        const QStringList buttons = {QStringLiteral("Далее"), QStringLiteral("Далее"), QStringLiteral("Далее"),
                                     QStringLiteral("Закрыть")};
        const QStringList shots = {QStringLiteral("tutorial-welcome.png"), QStringLiteral("tutorial-firststeps.png"),
                                   QStringLiteral("tutorial-setup.png"), QStringLiteral("tutorial-information.png")};
        // Next is clicked only on pages 0 to 2, so the loop ends on page 3, whose button reads
        // "Закрыть".
        for (int page = 0; page < 4; ++page) {
            QCOMPARE(tutorial->CurrentPage(), page);
            QCOMPARE(tutorial->TitleText(), titles.at(page));
            QCOMPARE(tutorial->NextButton()->text(), buttons.at(page));
            Shot(tutorial->parentWidget(), shots.at(page));
            if (page < 3)
                tutorial->NextButton()->click();
        }
        QVERIFY(tutorial->Link(QStringLiteral("Help"))->isVisibleTo(tutorial));
        QVERIFY(tutorial->Link(QStringLiteral("Forum"))->isVisibleTo(tutorial));

        // The help link opens the contents.
        tutorial->LinkActivated(QStringLiteral("Help"));
        QVERIFY(KVHelpWindow());
        QCOMPARE(KVHelpWindow()->CurrentTopic(), KVHelpContentsTopic());
        KVHelpWindow()->close();

        // "Закрыть" on the last page closes only this window; the first tutorial remains, hence
        // one child.
        tutorial->NextButton()->click();
        QTRY_COMPARE(m.Children<TfrmTutopial>().size(), 1);
        // The Window menu's last entry names the tutorial that is still open.
        QCOMPARE(m.Window->WindowMenu()->actions().last()->text(), QStringLiteral("Как использовать программу?"));
    }

    // The link "Изменить настройки программы" opens the options dialog.
    void setupLinkOpensTheOptions()
    {
        TMain m;
        // OpenTutorial returns a widget that is cast to the tutorial type.
        auto *tutorial = qobject_cast<TfrmTutopial *>(m.Window->OpenTutorial());
        tutorial->ShowPage(TfrmTutopial::tpSetup);
        QString title;
        // The link opens a modal dialog that runs its own event loop; this timer fires inside that
        // loop, pictures each tab after the first (the first is options-main) and rejects the
        // dialog so LinkActivated can return.
        QTimer::singleShot(50, this, [&] {
            if (auto *setup = qobject_cast<TfrmSetup *>(QApplication::activeModalWidget())) {
                title = setup->windowTitle();
                Shot(setup, QStringLiteral("options-main.png"));
                for (int page = 1; page < setup->Pages()->count(); ++page) {
                    setup->Pages()->setCurrentIndex(page);
                    Shot(setup, QStringLiteral("options-page%1.png").arg(page));
                }
                setup->reject();
            }
        });
        tutorial->LinkActivated(QStringLiteral("Setup"));
        // The title is read only after the dialog's loop has returned.
        QCOMPARE(title, QStringLiteral("Настройки"));
    }

    // Each step of the first steps is a link that opens the window it
    // names in the open database; every link lies inside the fixed window.
    void firstStepsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("window");
        QTest::newRow("classes") << QStringLiteral("Classes") << QStringLiteral("Классы элементов");
        QTest::newRow("element types, in their class") << QStringLiteral("ElementTypes") << QStringLiteral("Классы элементов");
        QTest::newRow("stock") << QStringLiteral("ElementAvail") << QStringLiteral("Наличие элементов");
        QTest::newRow("projects") << QStringLiteral("Projects") << QStringLiteral("Проекты в работе");
        QTest::newRow("what to buy, from a project") << QStringLiteral("Deficit") << QStringLiteral("Проекты в работе");
    }
    void firstStepsOpenTheirWindows()
    {
        QFETCH(QString, key);
        QFETCH(QString, window);
        TMain m;
        QVERIFY(m.Window->ConnectToFile(NewDatabase(1011)));
        // Opened with true, the tutorial starts on the first-steps page, as the next line checks.
        auto *tutorial = qobject_cast<TfrmTutopial *>(m.Window->OpenTutorial(true));
        QCOMPARE(tutorial->CurrentPage(), int(TfrmTutopial::tpFirstSteps));
        QLabel *link = tutorial->Link(key);
        QVERIFY(link);
        QVERIFY(link->isVisibleTo(tutorial));
        QVERIFY(link->text().contains(QStringLiteral("href=\"%1\"").arg(key)));
        // The link's bottom-right corner, mapped into the tutorial, must lie inside it, so the
        // fixed window size cuts off no link.
        QVERIFY2(tutorial->rect().contains(link->mapTo(tutorial, link->rect().bottomRight())),
                 qPrintable(key));
        Shot(tutorial->parentWidget(), QStringLiteral("tutorial-firststeps.png"));
        // The label's own signal, as a click on the link sends it.
        emit link->linkActivated(key);
        // Element types and the deficit open inside their parent window, so the test looks for the
        // class window and the projects window titles.
        QStringList titles;
        for (QWidget *child : m.Window->ChildWindows())
            titles << child->windowTitle();
        QVERIFY2(titles.contains(window), qPrintable(titles.join(QLatin1Char('|'))));
    }

    // The command twice leaves one console; it is there only with DebugMode.
    void oneDebugConsole()
    {
        TMain m;
        QAction *command = m.Window->Command(QStringLiteral("actDebug"));
        // The default options have no DebugMode entry, yet the command is visible.
        QVERIFY(command->isVisible());
        QVERIFY(command->isEnabled());
        command->trigger();
        command->trigger();
        // The second trigger reuses the open console instead of adding another.
        QCOMPARE(m.Children<T_frmDebug>().size(), 1);
        T_frmDebug *console = m.Children<T_frmDebug>().constFirst();
        QCOMPARE(console->windowTitle(), QStringLiteral("Debug"));
        QVERIFY(console->TextEdit()->isReadOnly());
        QCOMPARE(console->minimumSize(), QSize(300, 180));
        console->AddMsg(QStringLiteral("Первая строка"));
        // Qt's own warning is caught by the console and appended as a line after the first one.
        qWarning("diagnostic message");
        QCOMPARE(console->Text(), QStringLiteral("Первая строка\ndiagnostic message\n"));
        Shot(console->parentWidget(), QStringLiteral("debug.png"));

        QApplication::setActiveWindow(m.Window.get());
        console->TextEdit()->setFocus();
        // Ctrl+Return in the text closes the console; QTRY waits for the close.
        QTest::keyClick(console->TextEdit(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(m.Children<T_frmDebug>().isEmpty());

        // A second main window with DebugMode=0 hides the command; its constructor points the
        // program folder override at its own folder.
        TMain quiet(QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\nDebugMode=0\n[WN]\nWN_024=1\n"));
        QVERIFY(!quiet.Window->Command(QStringLiteral("actDebug"))->isVisible());
    }

    // The console keeps the last 16 384 characters, dropping whole lines
    // from the start; a line longer than that keeps its end.
    void debugConsoleLimit_data()
    {
        // Each line is lineLength characters plus a newline. 400 lines of 99 give 40 000
        // characters, over the 16 384 limit; 128 lines of 127 give exactly 16 384 and stay whole;
        // one line of 20 000 must be cut inside itself.
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<int>("lines");
        QTest::newRow("short lines") << 99 << 400;
        QTest::newRow("just at the limit") << 127 << 128;
        QTest::newRow("one line longer than the limit") << 20000 << 1;
    }
    void debugConsoleLimit()
    {
        QFETCH(int, lineLength);
        QFETCH(int, lines);
        T_frmDebug console;
        QString all;
        for (int i = 0; i < lines; ++i) {
            QString line = QStringLiteral("%1:").arg(i, 5, 10, QLatin1Char('0'));
            line += QString(lineLength - line.size(), QLatin1Char('x'));
            console.AddMsg(line);
            all += line + u'\n';
        }
        const QString text = console.Text();
        QVERIFY(text.size() <= T_frmDebug::MaxTextLength);
        // Whatever is kept is always the end of everything added.
        QVERIFY(all.endsWith(text));
        QCOMPARE(console.TextEdit()->toPlainText(), text);
        if (all.size() <= T_frmDebug::MaxTextLength) {
            QCOMPARE(text, all);
        } else if (lineLength < T_frmDebug::MaxTextLength) {
            // Dropping whole lines leaves less than one line short of the limit. With
            // 100-character lines, 163 fit, giving 16 300, which is more than 16 384 − 99 − 1 = 16
            // 284.
            QVERIFY(text.size() > T_frmDebug::MaxTextLength - lineLength - 1);
            // Whole lines only.
            QVERIFY(text.at(5) == u':');
        } else {
            // A single longer line keeps exactly its last 16 384 characters, newline included.
            QCOMPARE(text.size(), T_frmDebug::MaxTextLength);
        }
    }

    void about()
    {
        TMain m;
        QVERIFY(m.Window->Command(QStringLiteral("actAbout"))->isEnabled());
        // The about window is built directly with the main window as parent instead of through the
        // command, so its labels can be read.
        TfrmAbout about(m.Window.get());
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(about.size(), QSize(450, 250));
        QCOMPARE(about.VersionLabel()->text(), QStringLiteral("Версия 0.2.4 Alpha"));
        QVERIFY(about.VersionLabel()->font().bold());
        QCOMPARE(about.VersionLabel()->palette().color(QPalette::WindowText), QColor(100, 100, 100));
        QCOMPARE(about.BuildLabel()->text(), QStringLiteral("Сборка #201412090847"));
        QCOMPARE(about.DataBaseVersionLabel()->text(), QStringLiteral("Поддерживаемая версия БД 1.2.1"));
        QCOMPARE(about.WebLabel()->toolTip(), QStringLiteral("Посетить сайт"));
        QVERIFY(about.WebLabel()->text().contains(QStringLiteral("https://")));
        QVERIFY(!about.NoticeLabel()->text().isEmpty());
        // The program folder set by the test counts as portable.
        QVERIFY(about.FoldersLabel()->text().startsWith(QStringLiteral("Режим: переносной\n")));
        QCOMPARE(about.FoldersLabel()->toolTip(),
                 QStringLiteral("Режим: переносной\nНастройки: %1\nДанные: %1").arg(m.Window->DM().ConfigFolder()));
        about.show();
        Shot(&about, QStringLiteral("about.png"));
        // The versions button opens the help window at the "Version" topic.
        about.VersionsButton()->click();
        QCOMPARE(KVHelpWindow()->CurrentTopic(), QStringLiteral("Version"));
        KVHelpWindow()->close();
        // Escape hides the about window.
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
    }
};

QTEST_MAIN(TestGuiTutorial)
#include "test_gui_tutorial.moc"

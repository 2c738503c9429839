// Leaving the program as a user does: the main window with its own dialog
// message service runs in a child process (this program started with
// --child), the way the program's entry runs it. Every message box is
// answered with its first button and its text printed; once the start-up is
// done the child asks the main window to close. The child must end by
// itself, having shown every message a user must see: that the options
// file cannot be read, that the options could not be written.

#include "app/frmMain.h"
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "tests/support/TestSupport.h"
#include "widgets/frmHelp.h"
#include "widgets/frmMessage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

#include <cstring>

namespace {

const QString SMessageMark = QStringLiteral("message: ");

// The child: starts with ADataBaseFile, asks to close once connected (after
// changing an option when AChangeOption), answers every message box.
int RunChild(const QString &AProgramFolder, const QString &ADataBaseFile, bool AChangeOption)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    KVSetProgramFolderOverride(AProgramFolder);
    KVPrepareEmbeddedEngine();
    QTextStream out(stdout);
    TfrmMain window;
    QObject::connect(&window, &TfrmMain::MainFormClosed, qApp, [] { QCoreApplication::exit(0); });

    bool closeRequested = false;
    QTimer user;
    user.setInterval(50);
    QObject::connect(&user, &QTimer::timeout, &window, [&] {
        if (auto *box = qobject_cast<TfrmMessage *>(QApplication::activeModalWidget())) {
            out << SMessageMark << box->TextLabel()->text().simplified() << Qt::endl;
            box->Buttons().constFirst()->click();
            return;
        }
        if (closeRequested || QApplication::activeModalWidget() || !window.DM().GetDBConnected())
            return;
        closeRequested = true;
        const bool help = KVHelpWindow() && KVHelpWindow()->isVisible();
        out << "closing" << (help ? " with help" : "") << Qt::endl;
        if (AChangeOption)
            window.DM().Options().VisualConfirm = !window.DM().Options().VisualConfirm;
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    });
    user.start();
    window.SetStartUpFile(ADataBaseFile);
    window.show();
    const int result = QApplication::exec();
    window.SetTerminating();
    window.ShutDown();
    out << "ended" << Qt::endl;
    return result;
}

struct TChildRun
{
    bool Ended = false;
    int ExitCode = -1;
    QString Out;
    QString Err;
    QStringList Messages() const
    {
        QStringList messages;
        const QStringList lines = Out.split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (line.startsWith(SMessageMark))
                messages << line.mid(SMessageMark.size());
        }
        return messages;
    }
};

TChildRun RunChildProcess(const QString &AProgramFolder, const QString &ADataBaseFile, bool AChangeOption)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), AProgramFolder, ADataBaseFile,
                 AChangeOption ? QStringLiteral("change") : QStringLiteral("keep")});
    TChildRun run;
    run.Ended = child.waitForFinished(60000);
    if (!run.Ended) {
        child.kill();
        child.waitForFinished();
    }
    run.ExitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.Out = QString::fromUtf8(child.readAllStandardOutput());
    run.Err = QString::fromUtf8(child.readAllStandardError());
    return run;
}

QString OptionsFile(const QString &AFolder)
{
    return QDir(AFolder).filePath(QStringLiteral("Kovrin.ini"));
}

} // namespace

class TestProgramExit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KVPrepareEmbeddedEngine(); }

    // What the options file is at start: a file without the what's-new
    // marker (the page opens, as on a first start), a pipe or a folder (read
    // as nothing: the defaults, the page again).
    void exitWithTheHelpWindowOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("first start") << QStringLiteral("file") << QString();
        QTest::newRow("options file is a pipe") << QStringLiteral("pipe") << QStringLiteral("канал");
        QTest::newRow("options file is a folder") << QStringLiteral("folder") << QStringLiteral("это папка");
    }

    void exitWithTheHelpWindowOpen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString program = KVTest::NewFolder(QStringLiteral("prog"));
        const QString ini = OptionsFile(program);
        if (kind == QLatin1String("file"))
            QVERIFY(KVTest::WriteBytes(ini, "[Options]\nLogo=0\nAutoLogin=0\n"));
        else if (kind == QLatin1String("pipe"))
            QVERIFY(KVTest::MakeFifo(ini));
        else
            QVERIFY(QDir().mkdir(ini));

        const TChildRun run = RunChildProcess(program, KVTest::CreateDatabase(1011), false);
        QVERIFY2(run.Ended, qPrintable(QStringLiteral("the program did not end:\n") + run.Out + run.Err));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        QVERIFY2(run.Out.contains(QLatin1String("closing with help\n")), qPrintable(run.Out));
        QVERIFY(run.Out.endsWith(QLatin1String("ended\n")));
        const QStringList messages = run.Messages();
        QVERIFY2(messages.contains(QStringLiteral("Выйти из программы?")), qPrintable(run.Out));
        if (kind == QLatin1String("file")) {
            QCOMPARE(messages, QStringList{QStringLiteral("Выйти из программы?")});
            TKVIniFile options;
            QVERIFY(options.Load(ini));
            QCOMPARE(options.ReadInteger(QStringLiteral("WN"), QStringLiteral("WN_024"), 0), 1);
            return;
        }
        // Told when the program starts and again when it cannot keep the
        // options at the end; whatever is there stays as it was.
        const QStringList told = messages.filter(QDir::toNativeSeparators(ini));
        QVERIFY2(told.size() == 2, qPrintable(run.Out));
        QVERIFY2(told.constFirst().contains(reason) && told.constFirst().contains(QStringLiteral("по умолчанию")),
                 qPrintable(told.constFirst()));
        QVERIFY2(told.constLast().contains(QStringLiteral("не записаны")), qPrintable(told.constLast()));
        QCOMPARE(QFileInfo(ini).isDir(), kind == QLatin1String("folder"));
        QCOMPARE(QFileInfo(ini).isFile(), false);
    }

    // Options changed during the run cannot be written at the end: the
    // user is told which file and why before the program ends, and the old
    // file stays whole.
    void optionsNotWrittenAtExitAreReported()
    {
        KVTest::TSmallFileSystem disk(256);
        if (!disk.Mounted())
            QSKIP("mounting a small file system needs root");
        const QString ini = OptionsFile(disk.Path());
        const QByteArray before = "[Options]\nLogo=0\nAutoLogin=0\nVisualConfirm=1\n[WN]\nWN_024=1\n";
        QVERIFY(KVTest::WriteBytes(ini, before));
        QVERIFY(disk.Fill());

        const TChildRun run = RunChildProcess(disk.Path(), KVTest::CreateDatabase(1011), true);
        QVERIFY2(run.Ended, qPrintable(QStringLiteral("the program did not end:\n") + run.Out + run.Err));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        const QStringList told = run.Messages().filter(QDir::toNativeSeparators(ini));
        QVERIFY2(told.size() == 1, qPrintable(run.Out + run.Err));
        QVERIFY2(told.constFirst().contains(QStringLiteral("нет свободного места")), qPrintable(told.constFirst()));
        // Told while the window could still show it: before the end.
        QVERIFY(run.Out.indexOf(told.constFirst()) < run.Out.indexOf(QLatin1String("ended\n")));
        QCOMPARE(KVTest::ReadBytes(ini), before);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        std::strcmp(argv[4], "change") == 0);
    TestProgramExit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_gui_programexit.moc"

// The program started by a file manager with a file: a database opens, an
// exchange package shows its information window, and a database that an
// earlier run still holds is refused in Russian while the earlier run goes
// on undisturbed. The second start runs in a child process (this program
// started with --child), the way the program's entry runs the main window,
// with its own dialog message service; every message box is answered and
// its text printed.

#include "app/frmMain.h"
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "exchange/core/KVPackage.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestSupport.h"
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
#include <optional>

namespace {

const QString SMessageMark = QStringLiteral("message: ");

// A program folder whose options ask for no splash, no connection dialog
// and no what's-new page.
QString NewProgramFolder()
{
    const QString folder = KVTest::NewFolder(QStringLiteral("prog"));
    TKVIniFile ini;
    ini.SetText(QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\n[WN]\nWN_024=1\n"));
    ini.Save(QDir(folder).filePath(QStringLiteral("Kovrin.ini")));
    return folder;
}

// The child: the main window started with ADataBaseFile; prints every
// message box and whether a database is open, then closes.
int RunChild(const QString &AProgramFolder, const QString &ADataBaseFile)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    KVSetProgramFolderOverride(AProgramFolder);
    KVPrepareEmbeddedEngine();
    QTextStream out(stdout);
    TfrmMain window;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, &window, [&out] {
        if (auto *box = qobject_cast<TfrmMessage *>(QApplication::activeModalWidget())) {
            out << SMessageMark << box->TextLabel()->text().simplified() << Qt::endl;
            box->Buttons().constFirst()->click();
        }
    });
    user.start();
    window.StartUp(ADataBaseFile);
    out << "connected: " << (window.DM().GetDBConnected() ? 1 : 0) << Qt::endl;
    window.SetTerminating();
    window.ShutDown();
    return 0;
}

} // namespace

class TestDesktopStart : public QObject
{
    Q_OBJECT

    // The main window of this process over a program folder of its own.
    struct TMain
    {
        QString Folder = NewProgramFolder();
        TKVScriptedMessages Messages;
        std::unique_ptr<TfrmMain> Window;
        std::optional<TKVPackageInfo> Shown;

        TMain()
        {
            KVSetProgramFolderOverride(Folder);
            Window = std::make_unique<TfrmMain>(&Messages);
            Window->ShowPackageInfo = [this](const TKVPackageInfo &AInfo) { Shown = AInfo; };
        }
        ~TMain()
        {
            Window.reset();
            KVSetProgramFolderOverride(QString());
        }
    };

    static QString NewPackage()
    {
        const QString source = KVExchangeTest::NewSourceDatabase();
        const QStringList key = KVExchangeTest::TwoClasses(source).constFirst().split(QLatin1Char('|'));
        TKVExportItemList items;
        items.AddData(key[0].toUInt(), key[1].toUInt(), itClass);
        const QString package = QDir(KVTest::NewFolder(QStringLiteral("packages")))
                                    .filePath(QStringLiteral("PackDB1011_01012015_1020.fdb"));
        KVExchangeTest::TSource src(source);
        if (!src.Export(package, items))
            qFatal("Cannot export a package: %s", qPrintable(src.Log.Lines.join(QLatin1Char('\n'))));
        return package;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        KVPrepareEmbeddedEngine();
    }

    void aDatabaseFileOpens()
    {
        const QString file = KVTest::CreateDatabase(1011);
        TMain m;
        m.Window->StartUp(file);
        QVERIFY(m.Window->DM().GetDBConnected());
        QCOMPARE(m.Window->DM().GetCurrentDBId(), 1011u);
        QVERIFY(!m.Shown);
    }

    // A package is a database file too, of other tables: it is neither
    // refused as of unknown type nor opened as a database, its information
    // is shown, and its records stay as they were.
    void aPackageShowsItsInformation()
    {
        const QString package = NewPackage();
        const QString classes = QStringLiteral("SELECT DBID, ID, S_NAME FROM T_CLASS ORDER BY DBID, ID");
        const QStringList before = KVExchangeTest::Rows(package, classes);
        TMain m;
        m.Window->StartUp(package);
        QVERIFY(!m.Window->DM().GetDBConnected());
        QVERIFY(m.Shown);
        QCOMPARE(m.Shown->piErrorCode, int(kvpcOk));
        QCOMPARE(m.Shown->piPackageDBID, 1011u);
        QCOMPARE(m.Shown->piClassesCount > 0, true);
        QCOMPARE(m.Messages.Messages().size(), 0);
        QCOMPARE(KVExchangeTest::Rows(package, classes), before);
        QCOMPARE(KVTest::FolderEntries(QFileInfo(package).path()), QStringList{QFileInfo(package).fileName()});
    }

    // A package whose service rows are gone says why it cannot be read.
    void anUnreadablePackageSaysWhy()
    {
        const QString package = NewPackage();
        KVExchangeTest::Execute(package, {QStringLiteral("DELETE FROM SYS_VAR")});
        TMain m;
        m.Window->StartUp(package);
        QVERIFY(!m.Shown);
        QVERIFY(!m.Window->DM().GetDBConnected());
        QCOMPARE(m.Messages.Messages().size(), 1);
        QCOMPARE(m.Messages.Last().Text, QStringLiteral("Ошибка: Не удалось прочитать служебные данные пакета;"));
    }

    // This process holds the database as an earlier run would; the second
    // start says so, opens nothing and ends normally, and the holder's
    // connection still works.
    void aDatabaseOpenElsewhereIsRefused()
    {
        const QString file = KVTest::CreateDatabase(1011);
        TKVConnection holder;
        holder.Attach(file);

        QProcess child;
        const KVTest::TRun run = KVTest::RunToEnd(
            child, QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), NewProgramFolder(), file});
        QCOMPARE(run.ExitCode, 0);
        QStringList messages;
        for (const QString &line : run.Out.split(QLatin1Char('\n'))) {
            if (line.startsWith(SMessageMark))
                messages << line.mid(SMessageMark.size());
        }
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(
                     QStringLiteral("Файл базы данных уже открыт другой программой (возможно, в другом окне Kovrin)")),
                 qPrintable(messages.first()));
        QVERIFY2(run.Out.contains(QStringLiteral("connected: 0")), qPrintable(run.Out));

        holder.Transaction().Start(true);
        {
            TKVQuery query(holder, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
            query.Open();
            QVERIFY(!query.Eof());
            QVERIFY(query.Value(0).toInt() > 0);
        }
        holder.Transaction().Commit();
        holder.Detach();
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestDesktopStart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_gui_desktopstart.moc"

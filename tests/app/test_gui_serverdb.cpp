// The windows that name or back up the open database, offscreen, on a
// database opened through the tests' own Firebird server: the database
// information, the backup command and the package import with its
// automatic backup first. KOVRIN_SCREENSHOTS names a folder for pictures.

#include "app/frmBackup.h"
#include "app/frmDBInfo.h"
#include "books/BookHost.h"
#include "core/DriveInfo.h"
#include "core/KVBackup.h"
#include "core/dmMain.h"
#include "exchange/frmImport.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/support/TestServerSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace KVServerTest;

namespace {

// The data module connected to a database on the server as SYSDBA.
struct TServerDm
{
    QString Folder = KVTest::NewFolder(QStringLiteral("prog"));
    TKVScriptedMessages Messages;
    std::unique_ptr<TdmMain> Dm;

    explicit TServerDm(const QString &AName)
    {
        KVSetProgramFolderOverride(Folder);
        Dm = std::make_unique<TdmMain>(&Messages);
        Messages.QueueLogin(QStringLiteral("SYSDBA"), SysdbaPassword());
        int error = 0;
        Dm->DataBaseConnect(AName, Dm->UserLogin(), error);
    }
    ~TServerDm()
    {
        int error = 0;
        Dm->DataBaseDisconnect(error);
        Dm.reset();
        KVSetProgramFolderOverride(QString());
    }
};

QStringList GeneralRows(const TfrmDBInfo &AWindow)
{
    QStringList rows;
    for (int i = 0; i < AWindow.GeneralList()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = AWindow.GeneralList()->topLevelItem(i);
        rows << row->text(0) + u'=' + row->text(1);
    }
    return rows;
}

void Shot(QWidget *AWindow, const QString &AName)
{
    const QString folder = qEnvironmentVariable("KOVRIN_SCREENSHOTS");
    if (!folder.isEmpty())
        AWindow->grab().save(QDir(folder).filePath(AName));
}

} // namespace

class TestGuiServerDb : public QObject
{
    Q_OBJECT

    TTestServer FServer;
    QString FDataHome;

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        FDataHome = KVTest::NewFolder(QStringLiteral("data-home"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(FDataHome));
        QVERIFY2(FServer.Start(KVTest::NewFolder(QStringLiteral("server"))), FServer.Output().constData());
    }

    void cleanupTestCase() { QVERIFY2(FServer.Stop(), FServer.Output().constData()); }

    // The server and the path on it instead of a file of this computer;
    // the counts come through the server as ever.
    void informationWindow()
    {
        const QString file = KVExchangeTest::NewTargetDatabase();
        const QString name = OnServer(file);
        TServerDm c(name);
        QVERIFY2(c.Dm->GetDBConnected(), qPrintable(c.Messages.Texts().join(u'\n')));
        TfrmDBInfo window(*c.Dm);
        window.show();
        const QStringList rows = GeneralRows(window);
        QCOMPARE(rows.mid(0, 4), (QStringList{QStringLiteral("Файл БД=") + QFileInfo(file).fileName(),
                                              QStringLiteral("Сервер=localhost:%1").arg(ServerPort()),
                                              QStringLiteral("Путь на сервере=") + file,
                                              QStringLiteral("Версия БД=") + c.Dm->GetCurrentDBVersionStr()}));
        QVERIFY(rows.contains(QStringLiteral("DBID=1012")));
        QVERIFY(window.InfoText().startsWith(QStringLiteral("Файл БД:  %1\nСервер:  localhost:%2\n")
                                                 .arg(QFileInfo(file).fileName())
                                                 .arg(ServerPort())));
        const QTreeWidgetItem *root = window.CompositionTree()->topLevelItem(0);
        QVERIFY(root && root->childCount() > 0);
        QCOMPARE(c.Messages.Count(), 0);
        Shot(&window, QStringLiteral("dbinfo-server.png"));
    }

    // "Резервная копия базы данных..." offers the folder of this computer
    // that keeps the server's backups, and writes the streamed backup there.
    void backupCommand()
    {
        const QString name = OnServer(KVExchangeTest::NewTargetDatabase());
        TServerDm c(name);
        QVERIFY(c.Dm->GetDBConnected());
        const QString folder = KVDefaultBackupFolder(name);
        QVERIFY(folder.startsWith(FDataHome));
        c.Messages.QueueFileName(folder);
        const QString backup = KVBackupCommand(*c.Dm);
        QCOMPARE(c.Messages.FileRequests().last().Directory, folder);
        QVERIFY2(QFileInfo(backup).isFile(), qPrintable(c.Messages.Texts().join(u'\n')));
        QCOMPARE(QFileInfo(backup).absolutePath(), folder);
        QCOMPARE(c.Messages.Last().Type, mtInformation);
        QVERIFY(c.Messages.Last().Text.startsWith(QStringLiteral("Резервная копия базы данных записана в файл")));
        // The default stays the default.
        QVERIFY(c.Dm->Options().BackupFolder.isEmpty());
    }

    // A real package import into a server database: the automatic backup
    // is made first, named in the log, and the import goes on.
    void importAfterAutomaticBackup()
    {
        using namespace KVExchangeTest;
        const QString source = NewSourceDatabase();
        TKVExportItemList items;
        for (const QString &row : TwoClasses(source))
            items.AddData(row.section(u'|', 0, 0).toUInt(), row.section(u'|', 1, 1).toUInt(), itClass);
        const QString package = KVTest::TempPath(QStringLiteral("package"));
        {
            TSource s(source);
            QVERIFY(s.Export(package, items));
        }
        const QString types = QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE DBID = 1011");
        const QString target = NewTargetDatabase();
        {
            TServerDm c(OnServer(target));
            QVERIFY(c.Dm->GetDBConnected());
            QVERIFY(c.Dm->Options().AutoBackup);
            TKVStandaloneBookHost host(*c.Dm);
            TfrmImport window(host);
            window.show();
            c.Messages.QueueFileName(package);
            window.OpenPackage();
            window.Import(false);
            QCOMPARE(c.Messages.Last().Text, QStringLiteral("Импорт данных завершен успешно"));
            const QString lead = QStringLiteral("Резервная копия базы данных перед импортом: ");
            QVERIFY2(window.LogLines().at(0).startsWith(lead), qPrintable(window.LogLines().at(0)));
            const QString backup = window.LogLines().at(0).mid(lead.size());
            QVERIFY(QFileInfo(backup).isFile());
            QCOMPARE(QFileInfo(backup).absolutePath(), KVDefaultBackupFolder(OnServer(target)));
        }
        // Counted through the server, which still holds the file.
        TKVConnection check;
        check.Attach(OnServer(target), QStringLiteral("SYSDBA"), SysdbaPassword());
        check.Transaction().Start(true);
        TKVQuery count(check, types);
        count.Open();
        const qint64 imported = count.Value(0).toLongLong();
        count.Close();
        check.Transaction().Commit();
        check.Detach();
        QCOMPARE(QString::number(imported), Scalar(package, types));
        QVERIFY(imported > 0);
    }
};

QTEST_MAIN(TestGuiServerDb)
#include "test_gui_serverdb.moc"

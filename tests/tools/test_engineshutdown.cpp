#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

// Every run of the schema tool that used the engine's backup service, well
// or badly, ends with its own exit code: the engine is stopped before the
// process tears its code down, never under a thread still running in it.
class TestEngineShutdown : public QObject
{
    Q_OBJECT

private slots:
    void backupsAndRestoresEndWithTheirExitCodes()
    {
        // A small file system in memory makes the runs short and the race
        // at exit as likely as it gets; a temporary folder does otherwise.
        KVTest::TSmallFileSystem memory(64 * 1024);
        const QString folder = memory.Mounted() ? memory.Path() : KVTest::NewFolder(QStringLiteral("runs"));
        const QString database = QDir(folder).filePath(QStringLiteral("sklad.fdb"));
        QVERIFY(QFile::copy(KVTest::CreateDatabase(), database));
        const QString backup = QDir(folder).filePath(QStringLiteral("sklad.fbk"));
        QCOMPARE(Run({QStringLiteral("backup"), database, backup}).ExitCode, 0);

        // What the engine itself refuses: a backup cut in the middle, a
        // database cut in the middle.
        const QByteArray backupBytes = KVTest::ReadBytes(backup);
        const QString cutBackup = QDir(folder).filePath(QStringLiteral("cut.fbk"));
        QVERIFY(KVTest::WriteBytes(cutBackup, backupBytes.left(backupBytes.size() / 2)));
        const QByteArray databaseBytes = KVTest::ReadBytes(database);
        const QString cutDatabase = QDir(folder).filePath(QStringLiteral("cut.fdb"));
        QVERIFY(KVTest::WriteBytes(cutDatabase, databaseBytes.left(databaseBytes.size() / 2)));

        const QString newBackup = QDir(folder).filePath(QStringLiteral("new.fbk"));
        const QString restored = QDir(folder).filePath(QStringLiteral("restored.fdb"));
        for (int i = 0; i < 100; ++i) {
            QStringList args;
            int expected = 0;
            switch (i % 5) {
            case 0:
            case 2:
                QFile::remove(newBackup);
                args = QStringList{QStringLiteral("backup"), database, newBackup};
                break;
            case 1:
                args = QStringList{QStringLiteral("restore"), cutBackup, restored};
                expected = 1;
                break;
            case 3:
                args = QStringList{QStringLiteral("backup"), cutDatabase, newBackup + QStringLiteral(".bad")};
                expected = 1;
                break;
            default:
                QFile::remove(restored);
                args = QStringList{QStringLiteral("restore"), backup, restored};
                break;
            }
            const KVTest::TRun run = Run(args);
            QVERIFY2(run.ExitCode == expected,
                     qPrintable(QStringLiteral("run %1 (%2): exit code %3 (-1: the process crashed)\n%4")
                                    .arg(i).arg(args.join(QLatin1Char(' '))).arg(run.ExitCode).arg(run.Err)));
            if (expected == 1)
                QVERIFY2(run.Err.startsWith(QStringLiteral("Ошибка: ")), qPrintable(run.Err));
        }
        QVERIFY(!QFile::exists(newBackup + QStringLiteral(".bad")));
    }

private:
    static KVTest::TRun Run(const QStringList &AArgs)
    {
        QProcess process;
        return KVTest::RunToEnd(process, QStringLiteral(KOVRIN_SCHEMA_TOOL), AArgs);
    }
};

QTEST_GUILESS_MAIN(TestEngineShutdown)
#include "test_engineshutdown.moc"

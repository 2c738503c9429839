// The program's console mode (kovrin --status) as a user runs it, from a
// copy of the program in a folder of its own. Marked portable, the program
// folder is where the options and the demonstration database go; unmarked,
// the program is installed and they go to the user's XDG folders.

#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

namespace {

using KVTest::TRun;

} // namespace

// Runs copies of the built program in its console mode and checks the exit code, the output and
// the files it makes or leaves alone.
class TestStatusMode : public QObject
{
    Q_OBJECT

    QString FFolder;
    // A copy of the program inside FFolder, which holds a portable marker, so every run through
    // Run keeps its options and demonstration database in FFolder.
    QString FProgram;

    // Starts FProgram with the given arguments and waits through KVTest::RunToEnd; the environment
    // is not changed here.
    TRun Run(const QStringList &AArgs) const
    {
        QProcess process;
        return KVTest::RunToEnd(process, FProgram, AArgs);
    }

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        FFolder = KVTest::TempPath(QStringLiteral("program"), QString());
        QVERIFY(QDir().mkpath(FFolder));
        FProgram = QDir(FFolder).filePath(QStringLiteral("kovrin"));
        // The permissions are copied too, so the copy stays executable.
        QVERIFY(QFile::copy(QStringLiteral(KOVRIN_PROGRAM), FProgram));
        QVERIFY(QFile::setPermissions(FProgram, QFile::permissions(QStringLiteral(KOVRIN_PROGRAM))));
        // An empty file named portable beside the program is the whole marker.
        QVERIFY(KVTest::WriteBytes(QDir(FFolder).filePath(QStringLiteral("portable")), QByteArray()));
    }

    // The first run of each mode makes the demonstration database and
    // writes the options where the mode keeps them, and says where.
    void theModeDecidesWhereFilesGo_data()
    {
        QTest::addColumn<bool>("portable");
        QTest::newRow("portable") << true;
        QTest::newRow("installed") << false;
    }
    void theModeDecidesWhereFilesGo()
    {
        QFETCH(bool, portable);
        // The prefix mimics an installed tree: bin with the program and share/kovrin beside it
        // holding a pindesc.txt of "VCC\n", whose copy is checked for in the installed row.
        const QString prefix = KVTest::NewFolder(QStringLiteral("prefix"));
        const QString bin = QDir(prefix).filePath(QStringLiteral("bin"));
        const QString shared = QDir(prefix).filePath(QStringLiteral("share/kovrin"));
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(shared));
        QVERIFY(KVTest::WriteBytes(QDir(shared).filePath(QStringLiteral("pindesc.txt")), "VCC\n"));
        const QString program = QDir(bin).filePath(QStringLiteral("kovrin"));
        QVERIFY(QFile::copy(FProgram, program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(FProgram)));
        if (portable)
            QVERIFY(KVTest::WriteBytes(QDir(bin).filePath(QStringLiteral("portable")), QByteArray()));
        const QString home = KVTest::NewFolder(QStringLiteral("home"));
        const QString config = QDir(home).filePath(QStringLiteral("config/kovrin"));
        const QString data = QDir(home).filePath(QStringLiteral("data/kovrin"));

        QProcess process;
        // HOME and both XDG folders point into a fresh folder, so the installed mode writes there
        // and never into the real user's folders.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
        process.setProcessEnvironment(environment);
        const TRun run = KVTest::RunToEnd(process, program, {QStringLiteral("--status")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        // The first line names the database opened; on a first run with no file given that is the
        // newly made demo.fdb.
        QVERIFY(run.Out.startsWith(QStringLiteral("demo.fdb\n")));

        // Portable puts both in bin; installed gives, for example, "Режим:
        // установленный\nНастройки: <home>/config/kovrin/\nДанные: <home>/data/kovrin/\n".
        const QString configFolder = portable ? bin : config;
        const QString dataFolder = portable ? bin : data;
        QVERIFY2(run.Out.contains(QStringLiteral("Режим: %1\nНастройки: %2/\nДанные: %3/\n")
                                      .arg(portable ? QStringLiteral("переносной") : QStringLiteral("установленный"),
                                           configFolder, dataFolder)),
                 qPrintable(run.Out));
        QVERIFY(QFileInfo::exists(QDir(configFolder).filePath(QStringLiteral("Kovrin.ini"))));
        QVERIFY(QFileInfo::exists(QDir(dataFolder).filePath(QStringLiteral("demo.fdb"))));
        // A portable run must not touch the fresh home at all.
        if (portable) {
            QVERIFY(!QFileInfo::exists(QDir(home).filePath(QStringLiteral("config"))));
            QVERIFY(!QFileInfo::exists(QDir(home).filePath(QStringLiteral("data"))));
        } else {
            // Seeded from the shipped lists; nothing beside the program.
            QCOMPARE(KVTest::ReadBytes(QDir(config).filePath(QStringLiteral("pindesc.txt"))), QByteArray("VCC\n"));
            // Installed leaves bin with nothing but the program: no marker, options or database.
            QCOMPARE(KVTest::FolderEntries(bin), QStringList{QStringLiteral("kovrin")});
        }
    }

    // A second start on a database an earlier run holds: told in Russian,
    // and the earlier run's connection goes on.
    void aDatabaseOpenElsewhereIsTold()
    {
        const QString file = KVTest::CreateDatabase(1011);
        // holder keeps the database attached in this process while the child program tries to open
        // it.
        TKVConnection holder;
        holder.Attach(file);
        const TRun run = Run({QStringLiteral("--status"), file});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Err.contains(
                     QStringLiteral("Файл базы данных уже открыт другой программой (возможно, в другом окне Kovrin)")),
                 qPrintable(run.Err));
        // A query on holder after the child has ended shows its connection survived the refused
        // second start.
        holder.Transaction().Start(true);
        {
            TKVQuery query(holder, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
            query.Open();
            QVERIFY(query.Value(0).toInt() > 0);
        }
        holder.Transaction().Commit();
        holder.Detach();
    }

    void unknownArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--status"), QStringLiteral("--bogus")}
                                        << QStringLiteral("Неизвестный параметр: --bogus");
        QTest::newRow("option before the mode") << QStringList{QStringLiteral("-x"), QStringLiteral("--status")}
                                                << QStringLiteral("Неизвестный параметр: -x");
        QTest::newRow("two files") << QStringList{QStringLiteral("--status"), QStringLiteral("a.fdb"), QStringLiteral("b.fdb")}
                                   << QStringLiteral("Лишний аргумент: b.fdb");
    }
    void unknownArgumentsAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The listing taken before the run is compared afterwards to prove the refusal created
        // nothing.
        const QStringList before = KVTest::FolderEntries(FFolder);
        const TRun run = Run(args);
        // 64 is the usage error code of the sysexits convention, kept apart from 1, which the
        // refusals of a database use.
        QCOMPARE(run.ExitCode, 64);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        QVERIFY(run.Err.contains(QStringLiteral("Использование:")));
        QVERIFY(run.Err.contains(QStringLiteral("kovrin --status [ФАЙЛ]")));
        // Nothing made: no demonstration database, no options file.
        QCOMPARE(KVTest::FolderEntries(FFolder), before);
    }

    void helpIsShown()
    {
        const TRun run = Run({QStringLiteral("--status"), QStringLiteral("--help")});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(run.Out.contains(QStringLiteral("Использование:")));
    }

    void refusalsAreToldInRussianOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // Junk and damaged files give the same sentence followed by a blank line; a lock file is
        // told under the "Ошибка: " prefix instead.
        QTest::newRow("not a database") << QStringLiteral("junk")
                                        << QStringLiteral("EDatabaseError: База данных неизвестного типа или она "
                                                          "повреждена\n\n");
        QTest::newRow("damaged") << QStringLiteral("damaged")
                                 << QStringLiteral("EDatabaseError: База данных неизвестного типа или она повреждена"
                                                   "\n\n");
        QTest::newRow("lock file") << QStringLiteral("locked")
                                   << QStringLiteral("Ошибка: Файл базы данных заблокирован\n");
    }
    void refusalsAreToldInRussianOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        const QString file = KVTest::CreateDatabase(1011);
        // Three spoilings: the file overwritten with 30000 'j' bytes, its table of tables damaged,
        // or a lock file created under the name TdmMain::GetLockFileName gives for it.
        if (kind == QLatin1String("junk")) {
            QFile junk(file);
            QVERIFY(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
            junk.write(QByteArray(30000, 'j'));
        } else if (kind == QLatin1String("damaged")) {
            KVTest::DamageTableOfTables(file);
        } else {
            QVERIFY(QFile(TdmMain::GetLockFileName(file)).open(QIODevice::WriteOnly));
        }
        const QByteArray before = KVTest::ReadBytes(file);
        const TRun run = Run({QStringLiteral("--status"), file});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Err.contains(text), qPrintable(run.Err));
        // Counting both prefixes together proves the refusal is reported exactly once, not once
        // per layer that meets it.
        QCOMPARE(run.Err.count(QStringLiteral("Ошибка: ")) + run.Err.count(QStringLiteral("EDatabaseError: ")), 1);
        // The damaged case is left out of the byte comparison; the junk and lock cases must leave
        // the file exactly as it was.
        if (kind != QLatin1String("damaged"))
            QCOMPARE(KVTest::ReadBytes(file), before);
    }

    void stalePartFilesOfTheProgramFolderGo()
    {
        // A short sleep is started and waited for so that its process id surely belongs to a
        // process that has ended.
        QProcess ended;
        ended.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        QVERIFY(ended.waitForStarted());
        const qint64 deadPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        // Named like a half-written demonstration database of that process; for a pid of 4321 the
        // file is ".demo.fdb.4321-0.part" in FFolder.
        const QString part = QDir(FFolder).filePath(QStringLiteral(".demo.fdb.%1-0.part").arg(deadPid));
        QFile file(part);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half a demonstration database");
        file.close();

        // The run opens another database, so the part file can only disappear through the program
        // clearing stale parts at start, not through making demo.fdb.
        const TRun run = Run({QStringLiteral("--status"), KVTest::CreateDatabase(1011)});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QVERIFY(run.Out.contains(QStringLiteral("DBID: 1011")));
        QVERIFY(!QFileInfo::exists(part));
    }
};

// Uses the GUI-less test main, since every check here runs the program as a separate console
// process.
QTEST_GUILESS_MAIN(TestStatusMode)
#include "test_statusmode.moc"

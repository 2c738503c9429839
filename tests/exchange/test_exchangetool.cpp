// kovrin-exchange as a user runs it: export of two classes and of all
// classes from a catalogue database, information on the package, test and
// real import into another database, an import killed after its first
// block and run again, an import that ran out of disk space, and the
// refusals (wrong arguments, a refused DBID, a damaged package).

#include "tests/exchange/ExchangeTestSupport.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QProcess>

#include "db/KVDatabaseFile.h"
#include "schema/KVCatalogueGenerator.h"

using namespace KVExchangeTest;

// Drives the exchange tool as a separate process, the way a user does, and checks its exit codes,
// its stdout and stderr, and the resulting database files.
class TestExchangeTool : public QObject
{
    Q_OBJECT

    static KVTest::TRun Run(const QStringList &AArgs)
    {
        QProcess process;
        // RunToEnd starts the tool at its built path and waits for it to exit; the run carries the
        // exit code and both captured streams.
        return KVTest::RunToEnd(process, QStringLiteral(KOVRIN_EXCHANGE_TOOL), AArgs);
    }

    // A package of 2500 element types with two parameters each, made once.
    static QString BigPackage()
    {
        // Built on first use and shared by every test in this process that needs it, since
        // generating and exporting 2500 element types is slow.
        static const QString package = [] {
            const QString source = KVTest::CreateDatabase(1011);
            {
                TKVConnection connection;
                connection.Attach(source);
                // 2500 element types with two parameters each gives the 2500 and 5000 counts the
                // import tests check.
                KVGenerateCatalogue(connection, 2500, 2);
                connection.Detach();
            }
            const QString file = KVTest::TempPath(QStringLiteral("big"));
            const KVTest::TRun run =
                Run({QStringLiteral("export"), source, file, QStringLiteral("--classes"), QStringLiteral("all")});
            // Without this package nothing later can run, so a failed export aborts the whole test
            // process.
            if (run.ExitCode != 0)
                qFatal("Cannot export the big package: %s", qPrintable(run.Err));
            return file;
        }();
        return package;
    }

private slots:
    void exportAndInfo()
    {
        const QString source = NewSourceDatabase();
        const QStringList picked = TwoClasses(source);
        const QString folder = KVTest::NewFolder(QStringLiteral("tool"));
        const QString package = QDir(folder).filePath(QStringLiteral("two.fdb"));
        // Each picked row is "DBID|ID"; section 1 keeps the ID, so rows "1011|17" and "1011|23"
        // give the argument "17,23".
        const QString ids = picked[0].section(QLatin1Char('|'), 1, 1) + QLatin1Char(',') + picked[1].section(QLatin1Char('|'), 1, 1);
        KVTest::TRun run = Run({QStringLiteral("export"), source, package, QStringLiteral("--classes"), ids});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        QVERIFY(run.Out.contains(QStringLiteral("Всего экспортировано типов элементов:")));
        // The export's last output line is its completion message.
        QVERIFY(run.Out.trimmed().endsWith(QStringLiteral("Экспорт данных завершен;")));

        run = Run({QStringLiteral("info"), package});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QVERIFY(run.Out.contains(QStringLiteral("DBID:  1011")));
        // info reports the element-type count held in the package, compared here with a direct
        // count on the package file.
        QVERIFY(run.Out.contains(QStringLiteral("Типы элементов: %1").arg(
            Scalar(package, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")))));

        const QString all = QDir(folder).filePath(QStringLiteral("all.fdb"));
        run = Run({QStringLiteral("export"), source, all, QStringLiteral("--classes"), QStringLiteral("all")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        // Exporting all classes carries every element type of the source.
        QCOMPARE(Scalar(all, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")),
                 Scalar(source, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")));
    }

    void importTestAndReal()
    {
        const QString source = NewSourceDatabase();
        const QString package = KVTest::TempPath(QStringLiteral("all"));
        KVTest::TRun run = Run({QStringLiteral("export"), source, package, QStringLiteral("--classes"), QStringLiteral("all")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        const QString target = NewTargetDatabase();
        const QString types = QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE DBID = 1011");

        // In test mode the import announces it at the very start and writes nothing, so the target
        // still has no element types of DBID 1011.
        run = Run({QStringLiteral("import"), target, package, QStringLiteral("--test")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        QVERIFY(run.Out.startsWith(QStringLiteral("ВНИМАНИЕ! Импорт производится в тестовом режиме.")));
        QCOMPARE(Scalar(target, types), QStringLiteral("0"));

        run = Run({QStringLiteral("import"), target, package});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        QVERIFY(run.Out.trimmed().endsWith(QStringLiteral("] Импорт данных завершен;")));
        // The real import brings over as many DBID 1011 element types as the source holds.
        QCOMPARE(Scalar(target, types), Scalar(source, types));

        // A package whose prerequisites the database lacks: exit code 1.
        const QString again = KVTest::TempPath(QStringLiteral("again"));
        // The target now holds DBID 1011 data, so its export depends on base records a fresh 1013
        // database lacks.
        QVERIFY(Run({QStringLiteral("export"), target, again, QStringLiteral("--classes"), QStringLiteral("all")}).ExitCode == 0);
        run = Run({QStringLiteral("import"), KVTest::CreateDatabase(1013), again});
        // The refusal is reported on stdout, the summary on stderr, with exit code 1.
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(run.Out.contains(QStringLiteral("Ошибка: В БД отсутствуют данные пакета DBID 1011")));
        QVERIFY(run.Err.contains(QStringLiteral("Импорт данных завершен с ошибками")));
    }

    // An import killed right after its first committed block leaves that
    // block whole and the package unrecorded; the same import run again
    // completes it without duplicates and records the package once.
    void importKilledAndRerun()
    {
        const QString package = BigPackage();
        KVTest::TRun run;
        const QString target = KVTest::CreateDatabase(1012);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes the tool stop after committing its first block and report "held after block 1" on
        // stderr.
        env.insert(QStringLiteral("KOVRIN_IMPORT_HOLD_AFTER_BLOCKS"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(KOVRIN_EXCHANGE_TOOL), {QStringLiteral("import"), target, package});
        QVERIFY(child.waitForStarted());
        QByteArray err;
        // The loop ends once the message is seen, the child exits, or 120 seconds pass.
        const QDeadlineTimer deadline(120000);
        while (!err.contains("held after block 1") && child.state() == QProcess::Running && !deadline.hasExpired()) {
            child.waitForReadyRead(200);
            // stdout is drained and discarded so the child does not block on a full pipe while the
            // test waits for stderr.
            child.readAllStandardOutput();
            err += child.readAllStandardError();
        }
        QVERIFY2(err.contains("held after block 1"), err.constData());
        // Killing the child keeps it from running any step after the first block, cleanup
        // included.
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished());

        const QString types = QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE DBID = 1011");
        const QString params = QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE DBID = 1011");
        const QString recorded = QStringLiteral("SELECT COUNT(*) FROM SYS_VAR WHERE S_PARAM = 'PACKAGEIMPORTED'");
        // The first block holds 1000 element types; no parameters have been written yet and the
        // package is not recorded.
        QCOMPARE(Scalar(target, types), QStringLiteral("1000"));
        QCOMPARE(Scalar(target, params), QStringLiteral("0"));
        QCOMPARE(Scalar(target, recorded), QStringLiteral("0"));

        // The first rerun completes the import; the second shows that running a recorded package
        // again changes no counts and keeps a single record.
        for (int i = 0; i < 2; ++i) {
            run = Run({QStringLiteral("import"), target, package});
            QVERIFY2(run.ExitCode == 0, qPrintable(run.Out.right(3000) + run.Err));
            QCOMPARE(Scalar(target, types), QStringLiteral("2500"));
            QCOMPARE(Scalar(target, params), QStringLiteral("5000"));
            // Counts the parameter keys that occur more than once; the rerun must create none.
            QCOMPARE(Scalar(target, QStringLiteral("SELECT COUNT(*) FROM (SELECT DBID, ID FROM T_PARAM GROUP BY DBID, "
                                                   "ID HAVING COUNT(*) > 1)")),
                     QStringLiteral("0"));
            QCOMPARE(Scalar(target, recorded), QStringLiteral("1"));
        }
        // The last run, on an already recorded package, imports no element types.
        QVERIFY(run.Out.contains(QStringLiteral("Всего Типов элементов импортировано: 0;")));
    }

    // An import that runs out of disk space fails, and leaves a database
    // that ends before pages the engine reserved but could not write. Once
    // there is room again it opens, with every block committed before; a
    // copy of it cut in the middle is still refused.
    void importOnFullDiskThenOpened()
    {
        KVTest::TSmallFileSystem disk(4096);
        // Mounting needs root, so the test is skipped elsewhere.
        if (!disk.Mounted())
            QSKIP("a small file system cannot be mounted here (root only)");
        const QString package = BigPackage();
        const QString ballast = disk.FilePath(QStringLiteral("ballast"));
        // The ballast takes 524288 bytes of the small disk so the import runs out of room; it is
        // removed once the import has failed, to make room again.
        QVERIFY(KVTest::WriteBytes(ballast, QByteArray(512 * 1024, 'b')));
        const QString target = disk.FilePath(QStringLiteral("sklad.fdb"));
        QVERIFY(QFile::copy(KVTest::CreateDatabase(1012), target));

        KVTest::TRun run = Run({QStringLiteral("import"), target, package});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Out.contains(QStringLiteral("No space left on device")), qPrintable(run.Out.right(2000)));
        QVERIFY(QFile::remove(ballast));
        // What made the file look cut short: pages in use past its end.
        QCOMPARE(KVReadDatabaseHeader(target).Verdict, TKVHeaderVerdict::PagesPastTheEnd);

        QProcess check;
        run = KVTest::RunToEnd(check, QStringLiteral(KOVRIN_SCHEMA_TOOL), {QStringLiteral("check"), target});
        // Once there is room, the schema tool's check accepts the file, and the blocks committed
        // before the failure are there.
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        const int types = Scalar(target, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE DBID = 1011")).toInt();
        QVERIFY(types > 0);
        // And takes changes again.
        Execute(target, {QStringLiteral("UPDATE T_ELEMENT_TYPE SET S_DESCRIPTION = 'после' WHERE DBID = 1011 "
                                        "AND ID = (SELECT MIN(ID) FROM T_ELEMENT_TYPE WHERE DBID = 1011)")});
        // The database accepts and keeps an update after the failure.
        QCOMPARE(Scalar(target, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE S_DESCRIPTION = 'после'")),
                 QStringLiteral("1"));

        const QByteArray bytes = KVTest::ReadBytes(target);
        const QString cut = KVTest::TempPath(QStringLiteral("cut"));
        // Keeps the first half of the file, rounded down to a multiple of 8192 bytes: 1000000
        // bytes give 61 × 8192 = 499712.
        QVERIFY(KVTest::WriteBytes(cut, bytes.left(bytes.size() / 2 / 8192 * 8192)));
        run = KVTest::RunToEnd(check, QStringLiteral(KOVRIN_SCHEMA_TOOL), {QStringLiteral("check"), cut});
        // The cut copy is refused with exit code 9 and a message that the file vanished or was
        // truncated.
        QVERIFY2(run.ExitCode == 9, qPrintable(run.Out + run.Err));
        QVERIFY2(run.Out.contains(QStringLiteral("исчез или был обрезан")), qPrintable(run.Out));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Leaving out --classes fails with exit code 64 and a message naming the option; the other
        // refusals exit with 1.
        QTest::newRow("no classes") << QStringLiteral("noclasses") << 64 << QStringLiteral("--classes");
        QTest::newRow("unknown class") << QStringLiteral("unknown") << 1 << QStringLiteral("Классы не найдены");
        QTest::newRow("refused dbid") << QStringLiteral("dbid") << 1 << QStringLiteral("Экспорт данных из этой БД запрещен");
        QTest::newRow("damaged package") << QStringLiteral("damaged") << 1 << QStringLiteral("Ошибка: Неизвестная структура пакета;");
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString package = KVTest::TempPath(QStringLiteral("refused"));
        QStringList args;
        if (kind == QLatin1String("noclasses"))
            args = {QStringLiteral("export"), NewSourceDatabase(), package};
        else if (kind == QLatin1String("unknown"))
            args = {QStringLiteral("export"), NewSourceDatabase(), package, QStringLiteral("--classes"), QStringLiteral("999999")};
        else if (kind == QLatin1String("dbid"))
            args = {QStringLiteral("export"), KVTest::CreateDatabase(1000), package, QStringLiteral("--classes"), QStringLiteral("all")};
        else {
            // 40000 bytes of 'x' are not a package, so info refuses them.
            QVERIFY(KVTest::WriteBytes(package, QByteArray(40000, 'x')));
            args = {QStringLiteral("info"), package};
        }
        const KVTest::TRun run = Run(args);
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        // A refused export leaves no package file; the damaged case is skipped because the test
        // wrote that file itself.
        if (kind != QLatin1String("damaged"))
            QVERIFY(!QFileInfo::exists(package));
    }
};

// Runs the test functions in declaration order, without a GUI.
QTEST_GUILESS_MAIN(TestExchangeTool)
#include "test_exchangetool.moc"

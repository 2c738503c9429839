// The program's console mode (kovrin --status) as a user runs it, from a
// copy of the program in a folder of its own: the program folder is where
// the options and the demonstration database go.

#include "core/dmMain.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

using KVTest::TRun;

} // namespace

class TestStatusMode : public QObject
{
    Q_OBJECT

    QString FFolder;
    QString FProgram;

    TRun Run(const QStringList &AArgs) const
    {
        QProcess process;
        return KVTest::RunToEnd(process, FProgram, AArgs);
    }

private slots:
    void initTestCase()
    {
        FFolder = KVTest::TempPath(QStringLiteral("program"), QString());
        QVERIFY(QDir().mkpath(FFolder));
        FProgram = QDir(FFolder).filePath(QStringLiteral("kovrin"));
        QVERIFY(QFile::copy(QStringLiteral(KOVRIN_PROGRAM), FProgram));
        QVERIFY(QFile::setPermissions(FProgram, QFile::permissions(QStringLiteral(KOVRIN_PROGRAM))));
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
        const QStringList before = KVTest::FolderEntries(FFolder);
        const TRun run = Run(args);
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
        QCOMPARE(run.Err.count(QStringLiteral("Ошибка: ")) + run.Err.count(QStringLiteral("EDatabaseError: ")), 1);
        if (kind != QLatin1String("damaged"))
            QCOMPARE(KVTest::ReadBytes(file), before);
    }

    void stalePartFilesOfTheProgramFolderGo()
    {
        QProcess ended;
        ended.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        QVERIFY(ended.waitForStarted());
        const qint64 deadPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        const QString part = QDir(FFolder).filePath(QStringLiteral(".demo.fdb.%1-0.part").arg(deadPid));
        QFile file(part);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half a demonstration database");
        file.close();

        const TRun run = Run({QStringLiteral("--status"), KVTest::CreateDatabase(1011)});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QVERIFY(run.Out.contains(QStringLiteral("DBID: 1011")));
        QVERIFY(!QFileInfo::exists(part));
    }
};

QTEST_GUILESS_MAIN(TestStatusMode)
#include "test_statusmode.moc"

#include "db/KVConnection.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

// The kovrin-schema tool as a user runs it.
class TestSchemaTool : public QObject
{
    Q_OBJECT

    struct TRun
    {
        int ExitCode = -1;
        QString Out;
        QString Err;
    };

    static TRun Run(const QStringList &AArgs)
    {
        QProcess process;
        process.start(QStringLiteral(KOVRIN_SCHEMA_TOOL), AArgs);
        TRun run;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.Out = QString::fromUtf8(process.readAllStandardOutput());
        run.Err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    static QStringList FilesIn(const QString &AFolder)
    {
        return QDir(AFolder).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString file = KVTest::TempPath(QStringLiteral("bad"));
        QTest::newRow("no command") << QStringList() << QStringLiteral("Не указана команда");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("drop"), file} << QStringLiteral("Неизвестная команда: drop");
        QTest::newRow("no file") << QStringList{QStringLiteral("check")} << QStringLiteral("Не указан файл базы данных");
        QTest::newRow("no dbid") << QStringList{QStringLiteral("create"), file} << QStringLiteral("Не указан обязательный параметр --dbid");
        QTest::newRow("dbid not a number") << QStringList{QStringLiteral("create"), file, QStringLiteral("--dbid"), QStringLiteral("12a")}
                                           << QStringLiteral("Неверное значение DBID: 12a");
        QTest::newRow("dbid too large") << QStringList{QStringLiteral("create"), file, QStringLiteral("--dbid=4294967296")}
                                        << QStringLiteral("Неверное значение DBID: 4294967296");
        QTest::newRow("negative dbid") << QStringList{QStringLiteral("create"), file, QStringLiteral("--dbid"), QStringLiteral("-5")}
                                       << QStringLiteral("Неверное значение DBID: -5");
        QTest::newRow("option without value") << QStringList{QStringLiteral("create"), file, QStringLiteral("--dbid")}
                                              << QStringLiteral("Для параметра --dbid не указано значение");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("demo"), file, QStringLiteral("--force"), QStringLiteral("1")}
                                        << QStringLiteral("Неизвестный параметр: --force");
        QTest::newRow("two files") << QStringList{QStringLiteral("check"), file, file} << QStringLiteral("Лишний аргумент");
        QTest::newRow("no element count") << QStringList{QStringLiteral("generate"), file}
                                          << QStringLiteral("Не указан обязательный параметр --elements");
        QTest::newRow("zero elements") << QStringList{QStringLiteral("generate"), file, QStringLiteral("--elements"), QStringLiteral("0")}
                                       << QStringLiteral("Неверное значение параметра --elements: 0");
    }
    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QStringList before = FilesIn(KVTest::TempDir().path());
        const TRun run = Run(args);
        QVERIFY2(run.ExitCode != 0 && run.ExitCode != -1, qPrintable(run.Err));
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        QVERIFY(run.Err.contains(QStringLiteral("Использование:")));
        QCOMPARE(FilesIn(KVTest::TempDir().path()), before);
    }

    void helpIsShown()
    {
        const TRun run = Run({QStringLiteral("--help")});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(run.Out.contains(QStringLiteral("kovrin-schema generate")));
    }

    void existingTargetIsLeftAlone_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("create") << QStringList{QStringLiteral("create"), QStringLiteral("--dbid"), QStringLiteral("1011")};
        QTest::newRow("demo") << QStringList{QStringLiteral("demo")};
        QTest::newRow("generate") << QStringList{QStringLiteral("generate"), QStringLiteral("--elements"), QStringLiteral("5")};
    }
    void existingTargetIsLeftAlone()
    {
        QFETCH(QStringList, args);
        const QString target = KVTest::TempPath(QStringLiteral("existing"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
        file.close();
        args.insert(1, target);
        const TRun run = Run(args);
        QVERIFY(run.ExitCode != 0);
        QVERIFY2(run.Err.contains(QStringLiteral("Файл %1 уже существует").arg(target)), qPrintable(run.Err));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }

    void unusableFolderLeavesNoFile_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << QDir(KVTest::TempDir().path()).filePath(QStringLiteral("absent/deeper"))
                                        << QStringLiteral("не существует");
        // A folder the engine cannot create files in, whoever runs the test:
        // a plain file standing where the folder should be.
        const QString blocker = KVTest::TempPath(QStringLiteral("blocker"), QStringLiteral(".txt"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QTest::newRow("a file, not a folder") << blocker << QStringLiteral("не существует");
        const QString locked = QDir(KVTest::TempDir().path()).filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        if (!QFileInfo(locked).isWritable())
            QTest::newRow("read-only folder") << locked << QStringLiteral("Нет прав на запись");
    }
    void unusableFolderLeavesNoFile()
    {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        const QString target = QDir(folder).filePath(QStringLiteral("new.fdb"));
        const TRun run = Run({QStringLiteral("create"), target, QStringLiteral("--dbid"), QStringLiteral("1011")});
        QVERIFY(run.ExitCode != 0);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        QVERIFY(!QFileInfo::exists(target));
        if (QFileInfo(folder).isDir())
            QVERIFY(FilesIn(folder).isEmpty());
    }

    void demoThenCheck()
    {
        const QString target = KVTest::TempPath(QStringLiteral("demo"));
        const TRun demo = Run({QStringLiteral("demo"), target});
        QVERIFY2(demo.ExitCode == 0, qPrintable(demo.Err));
        QVERIFY(demo.Out.contains(QStringLiteral("T_ELEMENT_TYPE")));

        const TRun check = Run({QStringLiteral("check"), target});
        QCOMPARE(check.ExitCode, 0);
        QVERIFY(check.Out.contains(QStringLiteral("DBID: 1000")));
        QVERIFY(check.Out.contains(QStringLiteral("Версия структуры: 1.2.1")));
        QVERIFY(check.Out.contains(QStringLiteral("Описание: Демонстрационная база данных")));

        TKVConnection db;
        db.Attach(target);
        db.Transaction().Start(true);
        TKVQuery count(db, QStringLiteral("SELECT COUNT(*) AS N FROM T_ELEMENT_TYPE"));
        count.Open();
        QVERIFY(count.AsInt(QStringLiteral("N")) >= 300);
        count.Close();
        db.Transaction().Commit();
        db.Detach();
    }

    void checkReportsTheResultCode()
    {
        const TRun missing = Run({QStringLiteral("check"), KVTest::TempPath(QStringLiteral("none"))});
        QCOMPARE(missing.ExitCode, 1);
        QVERIFY(missing.Out.contains(QStringLiteral("Файл базы данных не найден")));

        const QString text = KVTest::TempPath(QStringLiteral("text"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database");
        file.close();
        const TRun unknown = Run({QStringLiteral("check"), text});
        QCOMPARE(unknown.ExitCode, 2);
        QVERIFY(unknown.Out.contains(QStringLiteral("База данных неизвестного типа или она повреждена")));
    }

    void createAndGenerate()
    {
        const QString created = KVTest::TempPath(QStringLiteral("created"));
        const TRun create = Run({QStringLiteral("create"), created, QStringLiteral("--dbid"), QStringLiteral("4000000000"),
                                 QStringLiteral("--description"), QStringLiteral("Склад «Север»")});
        QVERIFY2(create.ExitCode == 0, qPrintable(create.Err));
        const TRun check = Run({QStringLiteral("check"), created});
        QCOMPARE(check.ExitCode, 0);
        QVERIFY(check.Out.contains(QStringLiteral("DBID: 4000000000")));
        QVERIFY(check.Out.contains(QStringLiteral("Описание: Склад «Север»")));

        const QString generated = KVTest::TempPath(QStringLiteral("generated"));
        const TRun generate = Run({QStringLiteral("generate"), generated, QStringLiteral("--elements"), QStringLiteral("2000"),
                                   QStringLiteral("--params"), QStringLiteral("10")});
        QVERIFY2(generate.ExitCode == 0, qPrintable(generate.Err));
        QVERIFY2(generate.Out.contains(QStringLiteral("Типов элементов: 2000, параметров: 20000")), qPrintable(generate.Out));
        QCOMPARE(Run({QStringLiteral("check"), generated}).ExitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestSchemaTool)
#include "test_schematool.moc"

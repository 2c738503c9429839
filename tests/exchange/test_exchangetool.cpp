// kovrin-exchange as a user runs it: export of two classes and of all
// classes from a catalogue database, information on the package, and the
// refusals (wrong arguments, a refused DBID, a damaged package).

#include "tests/exchange/ExchangeTestSupport.h"

#include <QDir>
#include <QProcess>

using namespace KVExchangeTest;

class TestExchangeTool : public QObject
{
    Q_OBJECT

    static KVTest::TRun Run(const QStringList &AArgs)
    {
        QProcess process;
        return KVTest::RunToEnd(process, QStringLiteral(KOVRIN_EXCHANGE_TOOL), AArgs);
    }

private slots:
    void exportAndInfo()
    {
        const QString source = NewSourceDatabase();
        const QStringList picked = TwoClasses(source);
        const QString folder = KVTest::NewFolder(QStringLiteral("tool"));
        const QString package = QDir(folder).filePath(QStringLiteral("two.fdb"));
        const QString ids = picked[0].section(QLatin1Char('|'), 1, 1) + QLatin1Char(',') + picked[1].section(QLatin1Char('|'), 1, 1);
        KVTest::TRun run = Run({QStringLiteral("export"), source, package, QStringLiteral("--classes"), ids});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        QVERIFY(run.Out.contains(QStringLiteral("Всего экспортировано типов элементов:")));
        QVERIFY(run.Out.trimmed().endsWith(QStringLiteral("Экспорт данных завершен;")));

        run = Run({QStringLiteral("info"), package});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QVERIFY(run.Out.contains(QStringLiteral("DBID:  1011")));
        QVERIFY(run.Out.contains(QStringLiteral("Типы элементов: %1").arg(
            Scalar(package, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")))));

        const QString all = QDir(folder).filePath(QStringLiteral("all.fdb"));
        run = Run({QStringLiteral("export"), source, all, QStringLiteral("--classes"), QStringLiteral("all")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QCOMPARE(Scalar(all, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")),
                 Scalar(source, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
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
            QVERIFY(KVTest::WriteBytes(package, QByteArray(40000, 'x')));
            args = {QStringLiteral("info"), package};
        }
        const KVTest::TRun run = Run(args);
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        if (kind != QLatin1String("damaged"))
            QVERIFY(!QFileInfo::exists(package));
    }
};

QTEST_GUILESS_MAIN(TestExchangeTool)
#include "test_exchangetool.moc"

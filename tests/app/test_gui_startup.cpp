// What the program entry checks and sets before the main window: the
// database client and its engine, Russian for Qt's own texts, the errors
// that reach the application object.

#include "app/KVStartup.h"
#include "model/Errors.h"

#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void clientLibraryAndEngineLoad()
    {
        // Both are installed on every machine the program runs on.
        QCOMPARE(KVMissingClientLibrary(), QString());
        QCOMPARE(KVMissingLibraryMessage(QStringLiteral("libfbclient.so.2")),
                 QStringLiteral("File libfbclient.so.2 not found. Pleace, reinstall this program."));
    }

    void databaseOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("name");
        QTest::newRow("relative file") << QStringLiteral("base/kovrin.fdb")
                                       << QDir::current().filePath(QStringLiteral("base/kovrin.fdb"));
        QTest::newRow("absolute file") << QStringLiteral("/data/../data/kovrin.fdb") << QStringLiteral("/data/kovrin.fdb");
        QTest::newRow("server") << QStringLiteral("lab:/var/lib/kovrin.fdb") << QStringLiteral("lab:/var/lib/kovrin.fdb");
        QTest::newRow("server and port") << QStringLiteral("localhost/3051:/srv/k.fdb")
                                         << QStringLiteral("localhost/3051:/srv/k.fdb");
    }
    void databaseOnTheCommandLine()
    {
        // A server's database is not a file of this machine: it stays as
        // the client names it.
        QFETCH(QString, argument);
        QFETCH(QString, name);
        QCOMPARE(KVStartUpDatabaseName(argument), name);
    }

    void qtSpeaksRussian()
    {
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
            QSKIP("Qt's Russian translation is not installed");
        QVERIFY(KVInstallRussian(*qApp));
        QCOMPARE(QLocale().language(), QLocale::Russian);
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Да"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_gui_startup.moc"

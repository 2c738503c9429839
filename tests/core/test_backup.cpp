// Backups through the engine's service and restores into new files.

#include "core/KVBackup.h"
#include "core/KVProgress.h"
#include "core/Options.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVSchema.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"

#include <QtTest>

namespace {

class TLines : public IKVLog
{
public:
    QStringList Lines;
    void AddLogLine(const QString &ALine) override { Lines << ALine; }
};

QStringList Names(const QString &AFolder)
{
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The message of the EKVError ARun raises; empty when it raises none.
QString Failure(const std::function<void()> &ARun)
{
    try {
        ARun();
    } catch (const EKVError &AError) {
        return AError.Message();
    }
    return QString();
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KVPrepareEmbeddedEngine(); }

    // A backup of the open demonstration database, named after it and the
    // moment, restores into a new file with every table's rows.
    void backupRestoresEveryRow()
    {
        const QString database = KVCatalogueTest::NewDemoDatabase();
        const QMap<QString, qint64> before = KVCatalogueTest::RowCounts(database);
        QVERIFY(before.value(QStringLiteral("T_ELEMENT_TYPE")) > 0);
        KVBookTest::TConnectedDm c(database);
        QVERIFY(c.Dm->GetDBConnected());

        const QString folder = KVDefaultBackupFolder(database);
        QCOMPARE(QFileInfo(folder).dir().absolutePath(), QFileInfo(database).dir().absolutePath());
        TLines log;
        TKVNoProgress progress;
        const QDateTime moment(QDate(2026, 12, 13), QTime(15, 30));
        const QString backup = KVBackupDataBase(database, folder, false, &progress, &log, moment);
        QCOMPARE(QFileInfo(backup).fileName(), QFileInfo(database).completeBaseName() + QStringLiteral("_2026-12-13_1530.fbk"));
        QVERIFY(log.Lines.size() > 10);
        QCOMPARE(log.Lines.constLast(), QStringLiteral("Резервная копия записана: %1").arg(backup));
        // Nothing but the backup is left in the folder; a second one of the
        // same minute gets a name of its own.
        QCOMPARE(Names(folder), QStringList{QFileInfo(backup).fileName()});
        const QString second = KVBackupDataBase(database, folder, false, nullptr, nullptr, moment);
        QCOMPARE(QFileInfo(second).fileName(), QFileInfo(database).completeBaseName() + QStringLiteral("_2026-12-13_1530_2.fbk"));

        const QString restored = QFileInfo(database).dir().filePath(QStringLiteral("restored.fdb"));
        KVRestoreDataBase(backup, restored, database, false, &progress, &log);
        QCOMPARE(KVCatalogueTest::RowCounts(restored), before);
        QCOMPARE(KVInspectDatabaseFile(restored).Result, kvdcOk);
        QVERIFY(!Names(QFileInfo(restored).absolutePath()).join(u' ').contains(QStringLiteral(".part")));
    }

    // A restore never goes over the open database, nor over an existing
    // file unless the caller asked; a file that is no backup or is cut
    // short gives a Russian message and leaves nothing behind.
    void restoreRefusals()
    {
        const QString database = KVCatalogueTest::NewDemoDatabase();
        KVBookTest::TConnectedDm c(database);
        const QString folder = KVConnTest::NewFolder(QStringLiteral("backups"));
        const QString backup = KVBackupDataBase(database, folder, false);
        const QByteArray databaseBytes = KVTest::ReadBytes(database);

        QString message = Failure([&] { KVRestoreDataBase(backup, database, database, true); });
        QVERIFY2(message.contains(QStringLiteral("нельзя восстановить в открытую базу данных")), qPrintable(message));
        // Also through a link to it.
        const QString link = QDir(folder).filePath(QStringLiteral("link.fdb"));
        QVERIFY(QFile::link(database, link));
        message = Failure([&] { KVRestoreDataBase(backup, link, database, true); });
        QVERIFY2(message.contains(QStringLiteral("открытую базу данных")), qPrintable(message));
        QVERIFY(c.Dm->GetDBConnected());
        QCOMPARE(KVTest::ReadBytes(database).size(), databaseBytes.size());

        const QString existing = QDir(folder).filePath(QStringLiteral("existing.fdb"));
        QVERIFY(KVTest::WriteBytes(existing, "keep"));
        message = Failure([&] { KVRestoreDataBase(backup, existing, database, false); });
        QVERIFY2(message.contains(QStringLiteral("уже существует")), qPrintable(message));
        QCOMPARE(KVTest::ReadBytes(existing), QByteArray("keep"));
        // Asked and confirmed, the file is replaced by a whole database.
        KVRestoreDataBase(backup, existing, database, true);
        QCOMPARE(KVInspectDatabaseFile(existing).Result, kvdcOk);

        const QByteArray whole = KVTest::ReadBytes(backup);
        struct TCase { const char *Name; QByteArray Bytes; };
        const TCase cases[] = {{"garbage.fbk", QByteArray("это не резервная копия\n").repeated(50)},
                               {"cut.fbk", whole.left(whole.size() / 3)},
                               {"empty.fbk", QByteArray()}};
        for (const TCase &bad : cases) {
            const QString file = QDir(folder).filePath(QLatin1String(bad.Name));
            QVERIFY(KVTest::WriteBytes(file, bad.Bytes));
            const QString target = QDir(folder).filePath(QStringLiteral("from-%1.fdb").arg(QLatin1String(bad.Name)));
            message = Failure([&] { KVRestoreDataBase(file, target, database, false); });
            QVERIFY2(message.startsWith(QStringLiteral("Не удалось восстановить базу данных из резервной копии")),
                     bad.Name);
            QVERIFY2(message.contains(QStringLiteral("повреждён или не является резервной копией")),
                     qPrintable(message));
            QVERIFY2(!QFileInfo::exists(target), bad.Name);
        }
        QVERIFY(!Names(folder).join(u' ').contains(QStringLiteral(".part")));
    }

    // The backup before a risky change: written into the backup folder of
    // the options, the newest five automatic ones kept, the oldest removed,
    // the user's own backups untouched; nothing when the option is off.
    void automaticBackupsRotate()
    {
        const QString database = KVCatalogueTest::NewDemoDatabase();
        KVBookTest::TConnectedDm c(database);
        const QString folder = KVConnTest::NewFolder(QStringLiteral("auto"));
        c.Dm->Options().BackupFolder = folder;
        const QString own = KVBackupDataBase(database, folder, false);
        QStringList made;
        for (int i = 0; i < 6; ++i) {
            const TKVAutoBackup backup = KVBackupBeforeChange(*c.Dm);
            QVERIFY(backup.Proceed);
            QVERIFY(QFileInfo(backup.File).fileName().contains(QStringLiteral("_auto_")));
            QCOMPARE(QFileInfo(backup.File).absolutePath(), QDir(folder).absolutePath());
            made << QFileInfo(backup.File).fileName();
        }
        QCOMPARE(made.size(), 6);
        QCOMPARE(made.removeDuplicates(), 0);
        QStringList expected = made.mid(1);
        expected << QFileInfo(own).fileName();
        expected.sort();
        QCOMPARE(Names(folder), expected);
        QCOMPARE(c.Messages.Count(), 0);

        c.Dm->Options().AutoBackup = false;
        QVERIFY(KVBackupBeforeChange(*c.Dm).File.isEmpty());
        QCOMPARE(Names(folder), expected);

        // A backup that cannot be written asks whether to go on.
        c.Dm->Options().AutoBackup = true;
        const QString blocked = QDir(folder).filePath(QStringLiteral("file"));
        QVERIFY(KVTest::WriteBytes(blocked, "x"));
        c.Dm->Options().BackupFolder = QDir(blocked).filePath(QStringLiteral("sub"));
        c.Messages.QueueAnswer(mbNo);
        const TKVAutoBackup refused = KVBackupBeforeChange(*c.Dm);
        QVERIFY(!refused.Proceed);
        QVERIFY(refused.File.isEmpty());
        QVERIFY(c.Messages.Last().Text.endsWith(QStringLiteral("Продолжить без резервной копии?")));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"

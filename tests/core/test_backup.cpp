// Backups through the engine's service and restores into new files.

#include "core/KVBackup.h"
#include "core/KVProgress.h"
#include "core/Options.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "db/KVDatabaseFile.h"
#include "model/Errors.h"
#include "schema/KVSchema.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <cstring>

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

// The backups' names and the names of their checksum files.
QStringList WithChecksums(const QStringList &ABackups)
{
    QStringList names;
    for (const QString &backup : ABackups)
        names << backup << KVBackupChecksumFileName(backup);
    names.sort();
    return names;
}

// Whether the system's own checksum tool accepts the checksum file of
// ABackupFile in its folder; its output otherwise.
QString ChecksumToolFails(const QString &ABackupFile)
{
    QProcess tool;
    tool.setWorkingDirectory(QFileInfo(ABackupFile).absolutePath());
    tool.start(QStringLiteral("sha256sum"), {QStringLiteral("--check"), QStringLiteral("--strict"),
                                             QFileInfo(KVBackupChecksumFileName(ABackupFile)).fileName()});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError()) + u'.';
    return QString();
}

// A program holding a database open with the embedded engine: this test
// program started with --hold FILE; it says "ready" once attached and
// detaches when its input ends.
int RunHolder(const QString &ADataBaseFile)
{
    KVPrepareEmbeddedEngine();
    TKVConnection connection;
    try {
        connection.Attach(ADataBaseFile);
    } catch (const EKVError &AError) {
        std::fprintf(stderr, "%s\n", qPrintable(AError.Message()));
        return 3;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    connection.Detach();
    return 0;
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
        KVBookTest::TConnectedDm c(database);
        QVERIFY(c.Dm->GetDBConnected());
        // Counted as the program holds the database: with the tables it
        // adds when it opens one for writing.
        const QMap<QString, qint64> before = KVCatalogueTest::RowCounts(database);
        QVERIFY(before.value(QStringLiteral("T_ELEMENT_TYPE")) > 0);

        const QString folder = KVDefaultBackupFolder(database);
        QCOMPARE(QFileInfo(folder).dir().absolutePath(), QFileInfo(database).dir().absolutePath());
        TLines log;
        TKVNoProgress progress;
        const QDateTime moment(QDate(2026, 12, 13), QTime(15, 30));
        const QString backup = KVBackupDataBase(database, folder, false, &progress, &log, moment);
        QCOMPARE(QFileInfo(backup).fileName(), QFileInfo(database).completeBaseName() + QStringLiteral("_2026-12-13_1530.fbk"));
        QVERIFY(log.Lines.size() > 10);
        QCOMPARE(log.Lines.constLast(), QStringLiteral("Резервная копия записана: %1").arg(backup));
        // Nothing but the backup and its checksum, which the system's tool
        // accepts, is left in the folder; a second one of the same minute
        // gets a name of its own.
        QCOMPARE(Names(folder), WithChecksums({QFileInfo(backup).fileName()}));
        const QString toolFailure = ChecksumToolFails(backup);
        QVERIFY2(toolFailure.isEmpty(), qPrintable(toolFailure));
        const QString second = KVBackupDataBase(database, folder, false, nullptr, nullptr, moment);
        QCOMPARE(QFileInfo(second).fileName(), QFileInfo(database).completeBaseName() + QStringLiteral("_2026-12-13_1530_2.fbk"));
        QVERIFY(QFileInfo::exists(KVBackupChecksumFileName(second)));

        const QString restored = QFileInfo(database).dir().filePath(QStringLiteral("restored.fdb"));
        KVRestoreDataBase(backup, restored, database, {}, &progress, &log);
        QVERIFY(log.Lines.contains(QStringLiteral("Контрольная сумма резервной копии совпадает: ")
                                   + QString::fromLatin1(KVTest::ReadBytes(KVBackupChecksumFileName(backup)).left(64))));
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

        QString message = Failure([&] { KVRestoreDataBase(backup, database, database, kvroReplace); });
        QVERIFY2(message.contains(QStringLiteral("нельзя восстановить в открытую базу данных")), qPrintable(message));
        // Also through a link to it.
        const QString link = QDir(folder).filePath(QStringLiteral("link.fdb"));
        QVERIFY(QFile::link(database, link));
        message = Failure([&] { KVRestoreDataBase(backup, link, database, kvroReplace); });
        QVERIFY2(message.contains(QStringLiteral("открытую базу данных")), qPrintable(message));
        QVERIFY(c.Dm->GetDBConnected());
        QCOMPARE(KVTest::ReadBytes(database).size(), databaseBytes.size());

        const QString existing = QDir(folder).filePath(QStringLiteral("existing.fdb"));
        QVERIFY(KVTest::WriteBytes(existing, "keep"));
        message = Failure([&] { KVRestoreDataBase(backup, existing, database); });
        QVERIFY2(message.contains(QStringLiteral("уже существует")), qPrintable(message));
        QCOMPARE(KVTest::ReadBytes(existing), QByteArray("keep"));
        // Asked and confirmed, the file is replaced by a whole database, and
        // the old one is gone once the new one opened.
        KVRestoreDataBase(backup, existing, database, kvroReplace);
        QCOMPARE(KVInspectDatabaseFile(existing).Result, kvdcOk);
        QVERIFY(!QFileInfo::exists(existing + QStringLiteral(".old")));

        const QByteArray whole = KVTest::ReadBytes(backup);
        struct TCase { const char *Name; QByteArray Bytes; };
        const TCase cases[] = {{"garbage.fbk", QByteArray("это не резервная копия\n").repeated(50)},
                               {"cut.fbk", whole.left(whole.size() / 3)},
                               {"empty.fbk", QByteArray()}};
        for (const TCase &bad : cases) {
            const QString file = QDir(folder).filePath(QLatin1String(bad.Name));
            QVERIFY(KVTest::WriteBytes(file, bad.Bytes));
            const QString target = QDir(folder).filePath(QStringLiteral("from-%1.fdb").arg(QLatin1String(bad.Name)));
            message = Failure([&] { KVRestoreDataBase(file, target, database, kvroNoChecksum); });
            QVERIFY2(message.startsWith(QStringLiteral("Не удалось восстановить базу данных из резервной копии")),
                     bad.Name);
            QVERIFY2(message.contains(QStringLiteral("повреждён или не является резервной копией")),
                     qPrintable(message));
            QVERIFY2(!QFileInfo::exists(target), bad.Name);
        }
        QVERIFY(!Names(folder).join(u' ').contains(QStringLiteral(".part")));
    }

    // A restore replaces only a file no process holds: not one another
    // program's engine has open, nor one this program's engine has open
    // under a name the caller did not give, nor one with a lock file beside
    // it. Once free, the file is replaced and nothing is left beside it.
    void restoreNeverReplacesAHeldFile_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("another process") << QStringLiteral("process");
        QTest::newRow("this process") << QStringLiteral("connection");
        QTest::newRow("lock file") << QStringLiteral("lock file");
    }
    void restoreNeverReplacesAHeldFile()
    {
        QFETCH(QString, holder);
        const QString source = KVTest::CreateDatabase(1077);
        const QString backup = KVBackupDataBase(source, KVConnTest::NewFolder(QStringLiteral("held-backup")), false);
        const QString folder = KVConnTest::NewFolder(QStringLiteral("held"));
        const QString database = QDir(folder).filePath(QStringLiteral("sklad.fdb"));
        QVERIFY(QFile::copy(KVCatalogueTest::NewDemoDatabase(), database));
        const QMap<QString, qint64> held = KVCatalogueTest::RowCounts(database);
        const QString lockFile = KVDatabaseLockFileName(database);

        QProcess child;
        TKVConnection connection;
        if (holder == QLatin1String("process")) {
            QByteArray output;
            QByteArray error;
            QVERIFY2(KVTest::StartChildUntilReady(child, {QStringLiteral("--hold"), database}, output, error),
                     error.constData());
        } else if (holder == QLatin1String("connection")) {
            connection.Attach(database);
        } else {
            QVERIFY(KVTest::WriteBytes(lockFile, QByteArray()));
        }
        QVERIFY(KVDatabaseFileHeld(database));
        const QString message = Failure([&] { KVRestoreDataBase(backup, database, QString(), kvroReplace); });
        QVERIFY2(message.contains(QStringLiteral("открыта в другой программе (или в этой), её нельзя заменить")),
                 qPrintable(message));
        QStringList left = Names(folder);
        left.removeAll(QFileInfo(lockFile).fileName());
        QCOMPARE(left, QStringList{QStringLiteral("sklad.fdb")});

        if (child.state() != QProcess::NotRunning) {
            child.closeWriteChannel();
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
        }
        if (connection.Connected())
            connection.Detach();
        QFile::remove(lockFile);
        // What the holder had is still there; free, the file is replaced.
        QCOMPARE(KVCatalogueTest::RowCounts(database), held);
        QVERIFY(!KVDatabaseFileHeld(database));
        KVRestoreDataBase(backup, database, QString(), kvroReplace);
        QCOMPARE(KVCatalogueTest::RowCounts(database), KVCatalogueTest::RowCounts(source));
        QCOMPARE(Names(folder), QStringList{QStringLiteral("sklad.fdb")});
    }

    // The backup is compared with its checksum before anything is made: a
    // flipped byte or a checksum file that says nothing is refused, and so
    // is a backup without its checksum unless the caller asked the user.
    // Checksum files of the usual tool's other spelling are read.
    void checksumComparedBeforeRestore_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("flipped byte") << QStringLiteral("flip") << 0
                                      << QStringLiteral("Резервная копия повреждена: её контрольная сумма SHA-256 не "
                                                        "совпадает с записанной в файле");
        QTest::newRow("flipped byte, checksum not required") << QStringLiteral("flip") << int(kvroNoChecksum)
                                                             << QStringLiteral("не совпадает с записанной");
        QTest::newRow("no checksum") << QStringLiteral("remove") << 0
                                     << QStringLiteral("Рядом с резервной копией нет файла контрольной суммы");
        QTest::newRow("no checksum, asked") << QStringLiteral("remove") << int(kvroNoChecksum) << QString();
        QTest::newRow("checksum file of junk") << QStringLiteral("junk") << 0
                                               << QStringLiteral("повреждён: в нём нет суммы SHA-256");
        QTest::newRow("upper case, binary mark") << QStringLiteral("upper") << 0 << QString();
    }
    void checksumComparedBeforeRestore()
    {
        QFETCH(QString, change);
        QFETCH(int, options);
        QFETCH(QString, refusal);
        static const QString made = KVBackupDataBase(KVCatalogueTest::NewDemoDatabase(),
                                                     KVConnTest::NewFolder(QStringLiteral("sum-made")), false);
        const QString folder = KVConnTest::NewFolder(QStringLiteral("sum"));
        const QString backup = QDir(folder).filePath(QFileInfo(made).fileName());
        const QString checksum = KVBackupChecksumFileName(backup);
        QVERIFY(QFile::copy(made, backup));
        QVERIFY(QFile::copy(KVBackupChecksumFileName(made), checksum));
        if (change == QLatin1String("flip")) {
            QByteArray bytes = KVTest::ReadBytes(backup);
            bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x01);
            QVERIFY(KVTest::WriteBytes(backup, bytes));
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(checksum));
        } else if (change == QLatin1String("junk")) {
            QVERIFY(KVTest::WriteBytes(checksum, "not a checksum  " + QFile::encodeName(QFileInfo(backup).fileName())));
        } else if (change == QLatin1String("upper")) {
            const QByteArray hex = KVTest::ReadBytes(checksum).left(64).toUpper();
            QVERIFY(KVTest::WriteBytes(checksum, hex + " *" + QFile::encodeName(QFileInfo(backup).fileName()) + '\n'));
        }
        const QString target = QDir(folder).filePath(QStringLiteral("restored.fdb"));
        const QString message =
            Failure([&] { KVRestoreDataBase(backup, target, QString(), TKVRestoreOptions(options)); });
        if (refusal.isEmpty()) {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            QCOMPARE(KVInspectDatabaseFile(target).Result, kvdcOk);
            return;
        }
        QVERIFY2(message.startsWith(QStringLiteral("Не удалось восстановить базу данных из резервной копии \"%1\"")
                                        .arg(backup)),
                 qPrintable(message));
        QVERIFY2(message.contains(refusal), qPrintable(message));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!Names(folder).join(u' ').contains(QStringLiteral(".part")));
    }

    // Automatic backups of databases of the same name in different
    // folders or on one server carry different marks; the same database
    // under another spelling of its server's name or through a link to its
    // file carries the same mark.
    void automaticBackupsOfEachDatabase_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("two folders") << QStringLiteral("/srv/a/sklad.fdb") << QStringLiteral("/srv/b/sklad.fdb") << false;
        QTest::newRow("one server") << QStringLiteral("lab/3050:/srv/a/sklad.fdb")
                                    << QStringLiteral("lab/3050:/srv/b/sklad.fdb") << false;
        QTest::newRow("two servers") << QStringLiteral("lab:/srv/sklad.fdb") << QStringLiteral("store:/srv/sklad.fdb")
                                     << false;
        QTest::newRow("two ports") << QStringLiteral("lab/3050:/srv/sklad.fdb")
                                   << QStringLiteral("lab/3051:/srv/sklad.fdb") << false;
        QTest::newRow("server name case") << QStringLiteral("LAB:/srv/sklad.fdb") << QStringLiteral("lab:/srv/sklad.fdb")
                                          << true;
        QTest::newRow("link") << QStringLiteral("link") << QStringLiteral("link") << true;
    }
    void automaticBackupsOfEachDatabase()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, same);
        const QString folder = KVConnTest::NewFolder(QStringLiteral("keyed"));
        if (first == QLatin1String("link")) {
            first = QDir(KVConnTest::NewFolder(QStringLiteral("real"))).filePath(QStringLiteral("sklad.fdb"));
            QVERIFY(QFile::copy(KVCatalogueTest::NewDemoDatabase(), first));
            second = QDir(KVConnTest::NewFolder(QStringLiteral("link"))).filePath(QStringLiteral("sklad.fdb"));
            QVERIFY(QFile::link(first, second));
        }
        QCOMPARE(KVBackupDatabaseKey(first) == KVBackupDatabaseKey(second), same);
        // Three backups of the first, then one of the second, keeping one.
        const QDateTime moment(QDate(2026, 12, 13), QTime(15, 30));
        const auto write = [](const QString &AFileName, const QDateTime &AMoment) {
            QFile file(AFileName);
            return file.open(QIODevice::WriteOnly) && file.write("backup") == 6
                   && file.setFileTime(AMoment, QFileDevice::FileModificationTime);
        };
        QStringList firsts;
        for (int i = 0; i < 3; ++i) {
            firsts << KVBackupFileName(folder, first, moment.addSecs(i), true);
            QVERIFY(write(firsts.constLast(), moment.addSecs(i)));
        }
        const QString last = KVBackupFileName(folder, second, moment.addSecs(10), true);
        QVERIFY(write(last, moment.addSecs(10)));
        QVERIFY(QFileInfo(last).fileName().startsWith(QStringLiteral("sklad_auto_") + KVBackupDatabaseKey(second) + u'_'));
        QStringList removed = KVRotateAutoBackups(folder, second, 1);
        removed.sort();
        QCOMPARE(removed, same ? firsts : QStringList());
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
        expected = WithChecksums(expected);
        QCOMPARE(Names(folder), expected);
        QCOMPARE(c.Messages.Count(), 0);

        // A database of the same name in another folder keeps its own
        // automatic backups in the same folder and leaves these alone, as
        // its rotation leaves one named before databases were told apart.
        const QString other = QDir(KVConnTest::NewFolder(QStringLiteral("other"))).filePath(QFileInfo(database).fileName());
        QVERIFY(QFile::copy(KVCatalogueTest::NewDemoDatabase(), other));
        const QString older = QFileInfo(database).completeBaseName() + QStringLiteral("_auto_2020-01-01_120000.fbk");
        QVERIFY(KVTest::WriteBytes(QDir(folder).filePath(older), "older"));
        const QString firstOther = KVBackupDataBase(other, folder, true);
        const QString secondOther = KVBackupDataBase(other, folder, true);
        QCOMPARE(KVRotateAutoBackups(folder, other, 1), QStringList{firstOther});
        expected << older << WithChecksums({QFileInfo(secondOther).fileName()});
        expected.sort();
        QCOMPARE(Names(folder), expected);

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

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
        return RunHolder(QString::fromLocal8Bit(argv[2]));
    TestBackup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_backup.moc"

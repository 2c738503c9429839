/*
 * Checks how drive kinds are derived from a file system type and device or from a path, and how
 * the kind, a read-only mount and a folder's write right decide whether the program and its
 * database count as read-only. Most tests steer the answer with KVSetDriveOverride and
 * KVDriveOverrideUnder on a fresh temporary folder. Some tests also set a program folder override,
 * which relative names resolve against. THookGuard clears both at scope end so later tests see the
 * real machine again. Tests that depend on the host, such as a tmpfs at /dev/shm, a local
 * temporary folder or permission bits that bind the user, skip instead of failing.
 */
#include "core/DriveInfo.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QtTest>

#include <unistd.h>

// Lets TKVDriveType travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(TKVDriveType)

namespace {

// Removes the drive hook and the program folder override when a test ends,
// whatever way it ends.
struct THookGuard
{
    ~THookGuard()
    {
        // An empty override removes the hook, as hookSteersPathsInsideItsFolder shows. The empty
        // folder override sends KVProgramFolder back to the application folder.
        KVSetDriveOverride({});
        KVSetProgramFolderOverride(QString());
    }
};

// Each call makes a new folder under the test temp dir, drive1, drive2 and so on. An override set
// on one test's folder therefore does not reach the folders of other tests.
QString NewFolder()
{
    static int counter = 0;
    const QString dir = KVTest::TempDir().filePath(QStringLiteral("drive%1").arg(++counter));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class TestDriveInfo : public QObject
{
    Q_OBJECT

private slots:
    // Network kinds include fuse sub-types such as sshfs and davfs2, while a fuse type with a
    // local name stays Fixed. The NFS4 row shows that the type match ignores case. An empty type,
    // or a pseudo file system such as proc, gives Unknown.
    void fileSystemTypes_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<TKVDriveType>("expected");
        QTest::newRow("nfs") << QByteArray("nfs") << QByteArray("server:/export") << TKVDriveType::Network;
        QTest::newRow("nfs4") << QByteArray("nfs4") << QByteArray("server:/export") << TKVDriveType::Network;
        QTest::newRow("cifs") << QByteArray("cifs") << QByteArray("//server/share") << TKVDriveType::Network;
        QTest::newRow("smb3") << QByteArray("smb3") << QByteArray("//server/share") << TKVDriveType::Network;
        QTest::newRow("sshfs") << QByteArray("fuse.sshfs") << QByteArray("user@host:/home") << TKVDriveType::Network;
        QTest::newRow("webdav") << QByteArray("fuse.davfs2") << QByteArray("https://dav") << TKVDriveType::Network;
        QTest::newRow("9p") << QByteArray("9p") << QByteArray("share") << TKVDriveType::Network;
        QTest::newRow("ceph") << QByteArray("ceph") << QByteArray("mon:/") << TKVDriveType::Network;
        QTest::newRow("upper case type") << QByteArray("NFS4") << QByteArray("server:/x") << TKVDriveType::Network;
        QTest::newRow("cd") << QByteArray("iso9660") << QByteArray("/dev/sr0") << TKVDriveType::Optical;
        QTest::newRow("dvd") << QByteArray("udf") << QByteArray("/dev/sr1") << TKVDriveType::Optical;
        QTest::newRow("tmpfs") << QByteArray("tmpfs") << QByteArray("tmpfs") << TKVDriveType::RamDisk;
        QTest::newRow("ramfs") << QByteArray("ramfs") << QByteArray("none") << TKVDriveType::RamDisk;
        QTest::newRow("local fuse is no network") << QByteArray("fuse.gvfs-local") << QByteArray("x") << TKVDriveType::Fixed;
        QTest::newRow("overlay") << QByteArray("overlay") << QByteArray("overlay") << TKVDriveType::Fixed;
        QTest::newRow("proc") << QByteArray("proc") << QByteArray("proc") << TKVDriveType::Unknown;
        QTest::newRow("no type") << QByteArray() << QByteArray() << TKVDriveType::Unknown;
    }
    void fileSystemTypes()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, device);
        QFETCH(TKVDriveType, expected);
        QCOMPARE(KVDriveTypeOfFileSystem(type, device), expected);
    }

    // Paths with no file system behind them: an empty path is Unknown and a backslash share path
    // is NoRoot. Both count as read-only for the program. A database on the share does not count
    // as read-only, while an empty database path does.
    void pathsWithoutFileSystem()
    {
        QCOMPARE(KVDriveTypeOfPath(QString()), TKVDriveType::Unknown);
        QCOMPARE(KVDriveTypeOfPath(QStringLiteral("\\\\server\\share\\parts.fdb")), TKVDriveType::NoRoot);
        QVERIFY(KVDriveCountsReadOnlyForApp(QStringLiteral("\\\\server\\share")));
        QVERIFY(!KVDriveCountsReadOnlyForDatabase(QStringLiteral("\\\\server\\share\\parts.fdb")));
        QVERIFY(KVDriveCountsReadOnlyForApp(QString()));
        QVERIFY(KVDriveCountsReadOnlyForDatabase(QString()));
    }

    void ramDiskIsFound()
    {
        const QString shm = QStringLiteral("/dev/shm");
        if (QStorageInfo(shm).fileSystemType() != "tmpfs")
            QSKIP("/dev/shm is not a tmpfs here");
        QCOMPARE(KVDriveTypeOfPath(shm), TKVDriveType::RamDisk);
        // A path that does not exist yet is judged by the folder above it.
        QCOMPARE(KVDriveTypeOfPath(shm + QStringLiteral("/no/such/file.fdb")), TKVDriveType::RamDisk);
    }

    void ownTemporaryFolderIsWritable()
    {
        const QString dir = NewFolder();
        const TKVDriveInfo info = KVDriveInfoOfPath(dir);
        // The checks below hold only for local kinds; on a network or unknown temp folder the
        // read-only rules give other answers.
        if (info.Type != TKVDriveType::Fixed && info.Type != TKVDriveType::RamDisk && info.Type != TKVDriveType::Removable)
            QSKIP("the temporary folder is not on a local disk here");
        QVERIFY(info.Writable);
        QVERIFY(!info.ReadOnlyMount);
        QVERIFY(!KVDriveCountsReadOnlyForApp(dir));
        QVERIFY(!KVDriveCountsReadOnlyForDatabase(dir + QStringLiteral("/parts.fdb")));
        // None of a/b/c exists yet, so the path takes the kind of the nearest existing folder, dir
        // itself.
        QCOMPARE(KVDriveTypeOfPath(dir + QStringLiteral("/a/b/c.fdb")), info.Type);
    }

    void hookSteersPathsInsideItsFolder()
    {
        THookGuard guard;
        const QString dir = NewFolder();
        // The real kind is taken before the hook is set, so that paths outside the hooked folder
        // can be compared against it.
        const TKVDriveType real = KVDriveTypeOfPath(dir);
        QVERIFY(real != TKVDriveType::Network);
        // The fields are kind, read-only mount and writable, in that order, the same order
        // readOnlyRules uses.
        KVSetDriveOverride(KVDriveOverrideUnder(dir, TKVDriveInfo{TKVDriveType::Network, false, true}));
        QCOMPARE(KVDriveTypeOfPath(dir), TKVDriveType::Network);
        QCOMPARE(KVDriveTypeOfPath(dir + QStringLiteral("/sub/parts.fdb")), TKVDriveType::Network);
        // Paths are normalised before matching, so sub/.. still lies inside dir.
        QCOMPARE(KVDriveTypeOfPath(dir + QStringLiteral("/sub/../parts.fdb")), TKVDriveType::Network);
        // A sibling whose name merely begins the same is not inside.
        QCOMPARE(KVDriveTypeOfPath(dir + QStringLiteral("x/parts.fdb")), real);
        // dir/../other normalises to a sibling of dir, which lies outside the hook.
        QCOMPARE(KVDriveTypeOfPath(dir + QStringLiteral("/../other")), real);

        // A relative name lies in the program folder.
        KVSetProgramFolderOverride(dir);
        QCOMPARE(KVDriveTypeOfPath(QStringLiteral("parts.fdb")), TKVDriveType::Network);

        KVSetDriveOverride({});
        QCOMPARE(KVDriveTypeOfPath(dir), real);
    }

    // Each row is one hooked drive: kind, read-only mount and writable folder, then the expected
    // answers for the app and the database. Only local kinds that are writable and not mounted
    // read-only leave both writable. Network and NoRoot keep the database writable though the app
    // counts read-only. A folder without write right marks only the app read-only.
    void readOnlyRules_data()
    {
        QTest::addColumn<TKVDriveType>("type");
        QTest::addColumn<bool>("readOnlyMount");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("appReadOnly");
        QTest::addColumn<bool>("databaseReadOnly");
        QTest::newRow("fixed") << TKVDriveType::Fixed << false << true << false << false;
        QTest::newRow("removable") << TKVDriveType::Removable << false << true << false << false;
        QTest::newRow("ram") << TKVDriveType::RamDisk << false << true << false << false;
        QTest::newRow("unknown") << TKVDriveType::Unknown << false << true << true << true;
        QTest::newRow("optical") << TKVDriveType::Optical << false << true << true << true;
        QTest::newRow("network: app read-only, database locked instead")
            << TKVDriveType::Network << false << true << true << false;
        QTest::newRow("no root") << TKVDriveType::NoRoot << false << true << true << false;
        QTest::newRow("fixed, mounted read-only") << TKVDriveType::Fixed << true << false << true << true;
        QTest::newRow("network, mounted read-only") << TKVDriveType::Network << true << false << true << true;
        QTest::newRow("fixed, folder not writable") << TKVDriveType::Fixed << false << false << true << false;
        QTest::newRow("ram, folder not writable") << TKVDriveType::RamDisk << false << false << true << false;
    }
    void readOnlyRules()
    {
        QFETCH(TKVDriveType, type);
        QFETCH(bool, readOnlyMount);
        QFETCH(bool, writable);
        QFETCH(bool, appReadOnly);
        QFETCH(bool, databaseReadOnly);
        THookGuard guard;
        const QString dir = NewFolder();
        KVSetDriveOverride(KVDriveOverrideUnder(dir, TKVDriveInfo{type, readOnlyMount, writable}));
        QCOMPARE(KVDriveCountsReadOnlyForApp(dir), appReadOnly);
        QCOMPARE(KVDriveCountsReadOnlyForDatabase(dir + QStringLiteral("/parts.fdb")), databaseReadOnly);
    }

    void folderWithoutWriteRightIsReadOnly()
    {
        const QString dir = NewFolder();
        // The owner may read and enter the folder but not write to it.
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        // access() tells whether this user is really denied, since a superuser may write
        // regardless of the mode bits.
        const bool denied = ::access(QFile::encodeName(dir).constData(), W_OK) != 0;
        const TKVDriveInfo info = KVDriveInfoOfPath(dir);
        const bool appReadOnly = KVDriveCountsReadOnlyForApp(dir);
        // Write right is given back before the skip and the checks, so a failing QVERIFY does not
        // leave the folder locked.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!denied)
            QSKIP("permission bits do not stop this user from writing (the readOnlyRules rows cover the rule)");
        QVERIFY(!info.Writable);
        QVERIFY(appReadOnly);
    }

    void programFolder()
    {
        THookGuard guard;
        // KVProgramFolder always ends in a slash. An override given with or without one yields the
        // same value, and an empty override returns to the application folder.
        QCOMPARE(KVProgramFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        const QString dir = NewFolder();
        KVSetProgramFolderOverride(dir);
        QCOMPARE(KVProgramFolder(), dir + QLatin1Char('/'));
        KVSetProgramFolderOverride(dir + QLatin1Char('/'));
        QCOMPARE(KVProgramFolder(), dir + QLatin1Char('/'));
        KVSetProgramFolderOverride(QString());
        QCOMPARE(KVProgramFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    }
};

// Drive checks need no display, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDriveInfo)
#include "test_driveinfo.moc"

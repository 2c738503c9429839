// Database files that must be left alone: what the header check says of
// junk, cut and foreign files, that the connection never hands them to the
// engine (which would write into them), and the engine's lock folder.

#include "db/KVConnection.h"
#include "db/KVDatabaseFile.h"
#include "db/KVEngineErrors.h"
#include "model/Errors.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(TKVHeaderVerdict)
Q_DECLARE_METATYPE(TKVEngineErrorKind)

namespace {

QByteArray ReadAll(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString WriteFile(const QString &APrefix, const QByteArray &ABytes)
{
    const QString path = KVTest::TempPath(APrefix);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ABytes) != ABytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A whole database, made once; cases are cut or changed copies of it.
const QByteArray &GoodBytes()
{
    static const QByteArray bytes = ReadAll(KVTest::CreateDatabase(1011));
    return bytes;
}

QByteArray WithOds(quint16 AOds)
{
    QByteArray bytes = GoodBytes();
    bytes[18] = char(AOds & 0xff);
    bytes[19] = char(AOds >> 8);
    return bytes;
}

// GoodBytes with AExtra pages handed out past the end of the file and free
// again in the page inventory, as the engine leaves them when their
// writing met a full disk and their transaction was undone. ATail bytes of
// a page written in part follow the last whole page.
QByteArray WithPagesPastTheEnd(quint32 AExtra, int ATail = 0)
{
    QByteArray bytes = GoodBytes();
    const quint32 pageSize = quint8(bytes[16]) | quint32(quint8(bytes[17])) << 8;
    const quint32 pages = quint32(bytes.size()) / pageSize;
    uchar *inventory = reinterpret_cast<uchar *>(bytes.data()) + pageSize;
    qToLittleEndian<quint32>(pages + AExtra, inventory + 24);
    for (quint32 number = pages; number < pages + AExtra; ++number) {
        uchar &bits = inventory[28 + number / 8];
        const uchar bit = uchar(1u << (number % 8));
        bits = uchar(bits | bit);
    }
    return bytes + QByteArray(ATail, '\0');
}

struct TStat
{
    mode_t Mode = 0;
    uid_t Uid = 0;
};

TStat StatOf(const QString &APath)
{
    struct stat info;
    TStat result;
    if (::lstat(QFile::encodeName(APath).constData(), &info) == 0) {
        result.Mode = info.st_mode & 07777;
        result.Uid = info.st_uid;
    }
    return result;
}

} // namespace

class TestDatabaseFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        QVERIFY(GoodBytes().size() > 16384);
    }

    void headerVerdicts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<TKVHeaderVerdict>("verdict");
        QTest::addColumn<TKVEngineErrorKind>("kind");

        const QByteArray &good = GoodBytes();
        QTest::newRow("whole database") << WriteFile(QStringLiteral("good"), good) << TKVHeaderVerdict::Ok
                                        << TKVEngineErrorKind::Other;
        QTest::newRow("text") << WriteFile(QStringLiteral("text"), QByteArray("This is not a database.\n").repeated(900))
                              << TKVHeaderVerdict::NotADatabase << TKVEngineErrorKind::NotADatabase;
        QTest::newRow("zeros") << WriteFile(QStringLiteral("zeros"), QByteArray(65536, '\0'))
                               << TKVHeaderVerdict::NotADatabase << TKVEngineErrorKind::NotADatabase;
        QTest::newRow("empty") << WriteFile(QStringLiteral("empty"), QByteArray())
                               << TKVHeaderVerdict::NotADatabase << TKVEngineErrorKind::NotADatabase;
        // Page type 1 but no engine flag in the version, or a bad page size.
        QByteArray noFlag = WithOds(12);
        QTest::newRow("no engine flag") << WriteFile(QStringLiteral("noflag"), noFlag)
                                        << TKVHeaderVerdict::NotADatabase << TKVEngineErrorKind::NotADatabase;
        QByteArray oddPage = good;
        oddPage[16] = char(0x01);
        QTest::newRow("odd page size") << WriteFile(QStringLiteral("oddpage"), oddPage)
                                       << TKVHeaderVerdict::NotADatabase << TKVEngineErrorKind::NotADatabase;
        QTest::newRow("structure 11") << WriteFile(QStringLiteral("ods11"), WithOds(0x800B))
                                      << TKVHeaderVerdict::WrongOds << TKVEngineErrorKind::NotADatabase;
        QTest::newRow("structure 13") << WriteFile(QStringLiteral("ods13"), WithOds(0x800D))
                                      << TKVHeaderVerdict::WrongOds << TKVEngineErrorKind::NotADatabase;
        // Cut anywhere: inside the header, after the first pages, at a page
        // boundary the engine would otherwise attach to and write into.
        QTest::newRow("cut to 100 bytes") << WriteFile(QStringLiteral("cut100"), good.left(100))
                                          << TKVHeaderVerdict::CutShort << TKVEngineErrorKind::Vanished;
        QTest::newRow("cut to one page") << WriteFile(QStringLiteral("cut1p"), good.left(8192))
                                         << TKVHeaderVerdict::CutShort << TKVEngineErrorKind::Vanished;
        QTest::newRow("cut at a page boundary")
            << WriteFile(QStringLiteral("cutpage"), good.left((good.size() / 8192 / 2) * 8192))
            << TKVHeaderVerdict::PagesPastTheEnd << TKVEngineErrorKind::Vanished;
        QTest::newRow("cut in a page") << WriteFile(QStringLiteral("cutmid"), good.left(good.size() * 3 / 4 + 100))
                                       << TKVHeaderVerdict::PagesPastTheEnd << TKVEngineErrorKind::Vanished;
        // Pages the engine handed out but could not write (a full disk):
        // the file holds every page in use and is whole.
        QTest::newRow("free pages past the end") << WriteFile(QStringLiteral("reserved"), WithPagesPastTheEnd(12))
                                                 << TKVHeaderVerdict::Ok << TKVEngineErrorKind::Other;
        QTest::newRow("free page written in part")
            << WriteFile(QStringLiteral("reservedtail"), WithPagesPastTheEnd(12, 3000)) << TKVHeaderVerdict::Ok
            << TKVEngineErrorKind::Other;
        const QString folder = KVTest::TempPath(QStringLiteral("folder"));
        QDir().mkpath(folder);
        QTest::newRow("a folder") << folder << TKVHeaderVerdict::NotADatabase << TKVEngineErrorKind::NotADatabase;
        const QString fifo = KVTest::TempPath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QTest::newRow("a FIFO, never waited for") << fifo << TKVHeaderVerdict::NotADatabase
                                                  << TKVEngineErrorKind::NotADatabase;
    }
    void headerVerdicts()
    {
        QFETCH(QString, path);
        QFETCH(TKVHeaderVerdict, verdict);
        QFETCH(TKVEngineErrorKind, kind);
        QCOMPARE(KVReadDatabaseHeader(path).Verdict, verdict);
        const bool regular = QFileInfo(path).isFile() && !QFileInfo(path).isSymLink();
        const QByteArray before = regular ? ReadAll(path) : QByteArray();

        TKVConnection connection;
        if (verdict == TKVHeaderVerdict::Ok) {
            connection.Attach(path);
            QCOMPARE(connection.UserTableNames().size(), 21);
            connection.Detach();
            return;
        }
        try {
            connection.Attach(path);
            QFAIL("the file must be refused");
        } catch (const EDatabaseError &e) {
            QCOMPARE(KVClassifyEngineError(e), kind);
            QVERIFY2(e.Message().contains(QDir::toNativeSeparators(path)), qPrintable(e.Message()));
            QVERIFY(KVErrorText(e).startsWith(KVEngineErrorSentence(kind) + QStringLiteral("\n\n")));
        }
        QVERIFY(!connection.Connected());
        // Not a byte written, unless the engine had to read the file to
        // tell missing pages from unwritten ones (its header page then
        // records the visit).
        if (regular && verdict != TKVHeaderVerdict::PagesPastTheEnd)
            QCOMPARE(ReadAll(path), before);
    }

    void engineErrorsAreClassified()
    {
        // A file the engine itself refuses after the header passed.
        const QString damaged = WriteFile(QStringLiteral("damaged"), GoodBytes());
        KVTest::DamageTableOfTables(damaged);
        TKVConnection connection;
        try {
            // The engine may notice already while attaching.
            connection.Attach(damaged);
            connection.UserTableNames();
            QFAIL("the damaged page must be noticed");
        } catch (const EDatabaseError &e) {
            QCOMPARE(KVClassifyEngineError(e), TKVEngineErrorKind::NotADatabase);
        }
        try {
            connection.Detach();
        } catch (const EDatabaseError &e) {
            // Closing a database the engine found damaged may fail the same way.
            QCOMPARE(KVClassifyEngineError(e), TKVEngineErrorKind::NotADatabase);
        }

        // A name that does not exist goes to the engine, which says so.
        try {
            connection.Attach(KVTest::TempPath(QStringLiteral("absent")));
            QFAIL("a missing file cannot be attached");
        } catch (const EDatabaseError &e) {
            QCOMPARE(KVClassifyEngineError(e), TKVEngineErrorKind::Vanished);
            QVERIFY(e.HasGdsCode(335544344L)); // isc_io_error
            QCOMPARE(e.OsError(), ENOENT);
        }

        // Errors of the program itself keep their text.
        const EDatabaseError plain(QStringLiteral("Transaction is not active"));
        QCOMPARE(KVClassifyEngineError(plain), TKVEngineErrorKind::Other);
        QCOMPARE(KVErrorText(plain), QStringLiteral("Transaction is not active"));
        const EFileError file(QStringLiteral("Нет прав на запись в папку"));
        QCOMPARE(KVErrorText(file), QStringLiteral("Нет прав на запись в папку"));
    }

    void canonicalPathAndLockFile()
    {
        const QString folder = KVTest::TempPath(QStringLiteral("links"), QString());
        QVERIFY(QDir().mkpath(folder));
        const QString real = QDir(folder).filePath(QStringLiteral("real.fdb"));
        const QString link = QDir(folder).filePath(QStringLiteral("link.fdb"));
        QVERIFY(QFile(real).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(QStringLiteral("real.fdb"), link));
        QCOMPARE(KVCanonicalDatabasePath(link), QFileInfo(real).canonicalFilePath());
        QVERIFY(!KVDatabaseLockFileTaken(KVCanonicalDatabasePath(link)));
        QVERIFY(QFile(real + QStringLiteral(".dblock")).open(QIODevice::WriteOnly));
        QVERIFY(KVDatabaseLockFileTaken(KVCanonicalDatabasePath(link)));
        QVERIFY(!KVDatabaseLockFileTaken(link));
        // A dangling link is missing; it keeps its own name.
        const QString dangling = QDir(folder).filePath(QStringLiteral("dangling.fdb"));
        QVERIFY(QFile::link(QStringLiteral("gone.fdb"), dangling));
        QVERIFY(KVDatabaseFileMissing(KVCanonicalDatabasePath(dangling)));
        QVERIFY(!KVDatabaseFileMissing(link));
    }

    void lockFolder_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("usable");
        QTest::newRow("made anew") << QStringLiteral("none") << true;
        QTest::newRow("own, 0700") << QStringLiteral("0700") << true;
        QTest::newRow("own, 0770 as the engine makes it") << QStringLiteral("0770") << true;
        QTest::newRow("own, writable by all") << QStringLiteral("0777") << false;
        QTest::newRow("another user's") << QStringLiteral("foreign") << false;
        QTest::newRow("a link to an own folder") << QStringLiteral("link") << false;
        QTest::newRow("a file") << QStringLiteral("file") << false;
    }
    void lockFolder()
    {
        QFETCH(QString, setup);
        QFETCH(bool, usable);
        const QString temp = KVTest::TempPath(QStringLiteral("tmp"), QString());
        QVERIFY(QDir().mkpath(temp));
        const QString expected = QDir(temp).filePath(QStringLiteral("kovrin-fblock-%1").arg(::geteuid()));
        const QByteArray path = QFile::encodeName(expected);
        if (setup == QLatin1String("0700") || setup == QLatin1String("0770") || setup == QLatin1String("0777")
            || setup == QLatin1String("foreign")) {
            QCOMPARE(::mkdir(path.constData(), 0700), 0);
            QCOMPARE(::chmod(path.constData(), setup == QLatin1String("foreign") ? 0755 : setup.toUInt(nullptr, 8)), 0);
            if (setup == QLatin1String("foreign") && ::chown(path.constData(), 65534, 65534) != 0)
                QSKIP("only root can make a folder of another user");
        } else if (setup == QLatin1String("link")) {
            const QString own = QDir(temp).filePath(QStringLiteral("own"));
            QVERIFY(QDir().mkdir(own));
            QVERIFY(QFile::link(own, expected));
        } else if (setup == QLatin1String("file")) {
            QVERIFY(QFile(expected).open(QIODevice::WriteOnly));
        }
        const TStat before = StatOf(expected);

        const TKVLockFolder folder = KVChooseLockFolder(QString(), QString(), temp);
        QCOMPARE(folder.Path, expected);
        QVERIFY(!folder.Explicit);
        QCOMPARE(folder.Refusal.isEmpty(), usable);
        if (usable) {
            QVERIFY(QFileInfo(expected).isDir());
            if (setup == QLatin1String("none"))
                QCOMPARE(StatOf(expected).Mode, mode_t(0700));
        } else {
            QVERIFY(folder.Refusal.contains(QDir::toNativeSeparators(expected)));
            QVERIFY(folder.Refusal.contains(QStringLiteral("FIREBIRD_LOCK")));
            // What stands there is left as it was.
            QCOMPARE(StatOf(expected).Mode, before.Mode);
            QCOMPARE(StatOf(expected).Uid, before.Uid);
        }
    }

    void lockFolderPlaces()
    {
        const QString temp = KVTest::TempPath(QStringLiteral("tmp"), QString());
        const QString runtime = KVTest::TempPath(QStringLiteral("run"), QString());
        QVERIFY(QDir().mkpath(temp));
        QVERIFY(QDir().mkpath(runtime));

        // The user's own FIREBIRD_LOCK is taken as it is, nothing made.
        const QString own = QDir(temp).filePath(QStringLiteral("mine"));
        TKVLockFolder folder = KVChooseLockFolder(own, runtime, temp);
        QCOMPARE(folder.Path, own);
        QVERIFY(folder.Explicit);
        QVERIFY(folder.Refusal.isEmpty());
        QVERIFY(!QFileInfo::exists(own));

        // The runtime folder of the session wins over the temporary folder.
        folder = KVChooseLockFolder(QString(), runtime, temp);
        QCOMPARE(folder.Path, QDir(runtime).filePath(QStringLiteral("kovrin-fblock")));
        QVERIFY(folder.Refusal.isEmpty());
        QCOMPARE(StatOf(folder.Path).Mode, mode_t(0700));

        // A runtime folder that is not there, or not absolute, is passed over.
        for (const QString &bad : {QDir(runtime).filePath(QStringLiteral("absent")), QStringLiteral("relative")}) {
            folder = KVChooseLockFolder(QString(), bad, temp);
            QCOMPARE(folder.Path, QDir(temp).filePath(QStringLiteral("kovrin-fblock-%1").arg(::geteuid())));
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFile)
#include "test_databasefile.moc"

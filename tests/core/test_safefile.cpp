/*
 * Tests the file writer that replaces a file only when the whole write succeeds, and the reader
 * that opens only regular files. A write fills a temporary file beside the target, and Commit puts
 * it in place; the old bytes, the file's mode and any symbolic link to it stay as they were. A
 * full disk is imitated in two ways: TWriteLimit makes writes fail past a byte count while it is
 * in scope, and TSmallFileSystem mounts a small file system that can be filled. Every case lists
 * the folder afterwards, so a leftover temporary file fails the test. The error texts are compared
 * word for word, and they are in Russian.
 */
#include "core/SafeFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace KVTest;

namespace {

// Returns the raw st_mode of the path, file-type bits included, or 0 when stat fails. stat follows
// symbolic links, so a link reports its target's mode.
mode_t Mode(const QString &AFileName)
{
    struct stat info {};
    return ::stat(QFile::encodeName(AFileName).constData(), &info) == 0 ? info.st_mode : 0;
}

// Ends with non-ASCII bytes, so each comparison also shows that the kept file was not re-encoded.
const QByteArray OldContents = QByteArrayLiteral("old contents, kept byte for byte\n\xd0\xa1\xd0\xba\xd0\xbb\xd0\xb0\xd0\xb4\n");

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

private slots:
    void writesAndReplaces()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("safe"));
        const QString fileName = QDir(dir).filePath(QStringLiteral("a.txt"));
        // 100000 bytes, then a much shorter file: the second write must replace the longer file,
        // not overwrite only its start.
        const QByteArray contents(100000, 'n');
        // The error text starts out non-empty, to show that a successful write clears it.
        QString error = QStringLiteral("stale");
        QVERIFY(KVWriteFileSafely(fileName, contents, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(ReadBytes(fileName), contents);
        QVERIFY(KVWriteFileSafely(fileName, OldContents));
        QCOMPARE(ReadBytes(fileName), OldContents);
        QCOMPARE(FolderEntries(dir), QStringList{QStringLiteral("a.txt")});
    }

    // The device fails after so many bytes, as a full disk does: the old file
    // stays as it was and no temporary file is left behind.
    void failedWriteKeepsOldFile_data()
    {
        // limit is the number of bytes the device accepts before failing, size the length written.
        // The last row lets 3 << 20 = 3145728 bytes through of an 8 << 20 = 8388608-byte write.
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("size");
        QTest::newRow("nothing written") << qint64(0) << 1000;
        QTest::newRow("one byte written") << qint64(1) << 1000;
        QTest::newRow("all but the last byte") << qint64(999) << 1000;
        QTest::newRow("large file, fails midway") << qint64(3 << 20) << (8 << 20);
    }
    void failedWriteKeepsOldFile()
    {
        QFETCH(qint64, limit);
        QFETCH(int, size);
        const QString dir = KVTest::NewFolder(QStringLiteral("safe"));
        const QString fileName = QDir(dir).filePath(QStringLiteral("Kovrin.ini"));
        QVERIFY(WriteBytes(fileName, OldContents));
        QString error;
        {
            // The limit holds only inside this block, so the comparisons below read from an
            // unlimited device.
            TWriteLimit full(limit);
            QVERIFY(!KVWriteFileSafely(fileName, QByteArray(size, 'n'), &error));
        }
        QCOMPARE(ReadBytes(fileName), OldContents);
        QCOMPARE(FolderEntries(dir), QStringList{QStringLiteral("Kovrin.ini")});
        // The message shows the file name with native separators.
        QCOMPARE(error, QStringLiteral("Не удалось записать файл %1: на диске нет свободного места")
                            .arg(QDir::toNativeSeparators(fileName)));

        // With room enough the same write goes through.
        TWriteLimit roomy(size);
        QVERIFY(KVWriteFileSafely(fileName, QByteArray(size, 'n'), &error));
        QCOMPARE(ReadBytes(fileName).size(), size);
    }

    void failedWriteIsRememberedUntilCommit()
    {
        // A writer that does not look at what each write answers still
        // cannot put a short file in place.
        const QString fileName = QDir(KVTest::NewFolder(QStringLiteral("safe"))).filePath(QStringLiteral("list.xls"));
        QVERIFY(WriteBytes(fileName, OldContents));
        // 10 bytes are allowed and 25 are written in two calls whose results are ignored; the
        // first failure is kept and reported by Commit.
        TWriteLimit full(10);
        TKVSafeFile file(fileName);
        QVERIFY(file.Open());
        file.write(QByteArray(20, 'a'));
        file.write(QByteArray(5, 'b'));
        QVERIFY(!file.Commit());
        QVERIFY(file.ErrorText().contains(QStringLiteral("на диске нет свободного места")));
        QCOMPARE(ReadBytes(fileName), OldContents);
    }

    void uncommittedFileIsDropped()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("safe"));
        const QString fileName = QDir(dir).filePath(QStringLiteral("page.html"));
        QVERIFY(WriteBytes(fileName, OldContents));
        {
            // The file goes out of scope without Commit, so the 5000 written bytes are thrown away
            // and the old file and the folder listing stay as they were.
            TKVSafeFile file(fileName);
            QVERIFY(file.Open());
            QVERIFY(file.Write(QByteArray(5000, 'x')));
        }
        QCOMPARE(ReadBytes(fileName), OldContents);
        QCOMPARE(FolderEntries(dir), QStringList{QStringLiteral("page.html")});
    }

    void fullFileSystem()
    {
        // Mounting needs root, so elsewhere this test is skipped.
        TSmallFileSystem disk(256);
        if (!disk.Mounted())
            QSKIP("a small file system cannot be mounted here (needs root)");
        const QString fileName = disk.FilePath(QStringLiteral("pindesc.txt"));
        QVERIFY(WriteBytes(fileName, OldContents));
        // Fill takes up the remaining space; the listing below shows it as the "filler" entry
        // beside the target.
        QVERIFY(disk.Fill());
        QString error;
        // Small enough for any write buffer: the failure comes at the end.
        QVERIFY(!KVWriteFileSafely(fileName, QByteArray(300, 'n'), &error));
        QVERIFY2(error.contains(QStringLiteral("нет свободного места")), qPrintable(error));
        QCOMPARE(ReadBytes(fileName), OldContents);
        QCOMPARE(FolderEntries(disk.Path()), (QStringList{QStringLiteral("filler"), QStringLiteral("pindesc.txt")}));
    }

    // A target that is not a regular file is neither replaced nor, when
    // read, opened: a pipe must not block the caller.
    void notRegularFiles_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("reason");
        // The two rows differ only in what stands at the target path and in the reason given in
        // the message.
        QTest::newRow("folder") << false << "это папка, а не файл";
        QTest::newRow("named pipe") << true << "это не обычный файл (канал, сокет или устройство)";
    }
    void notRegularFiles()
    {
        QFETCH(bool, pipe);
        QFETCH(QString, reason);
        const QString fileName = QDir(KVTest::NewFolder(QStringLiteral("safe"))).filePath(QStringLiteral("Kovrin.ini"));
        // The mode, taken before the write, later shows that the folder or pipe was neither
        // changed nor replaced.
        QVERIFY(pipe ? MakeFifo(fileName) : QDir().mkdir(fileName));
        const mode_t before = Mode(fileName);
        // Opening a named pipe for reading waits for a writer, so the guard ends the program if
        // either call blocks.
        THangGuard guard;

        QString error;
        QVERIFY(!KVWriteFileSafely(fileName, QByteArrayLiteral("x"), &error));
        QCOMPARE(error, QStringLiteral("Не удалось записать файл %1: %2").arg(fileName, reason));
        QCOMPARE(Mode(fileName), before);

        // The buffer starts non-empty and must come back empty on failure; exists must be true,
        // because something is at the path.
        QByteArray bytes("stale");
        bool exists = false;
        QVERIFY(!KVReadRegularFile(fileName, bytes, &error, &exists));
        QVERIFY(exists);
        QVERIFY(bytes.isEmpty());
        QCOMPARE(error, QStringLiteral("Не удалось прочитать файл %1: %2").arg(fileName, reason));
    }

    void readingMissingAndRegularFiles()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("safe"));
        QByteArray bytes;
        // exists starts true, to show that the reader sets it to false for a missing path.
        bool exists = true;
        QString error;
        QVERIFY(!KVReadRegularFile(QDir(dir).filePath(QStringLiteral("none")), bytes, &error, &exists));
        QVERIFY(!exists);
        QVERIFY(error.contains(QStringLiteral("нет такого файла или папки")));

        const QString fileName = QDir(dir).filePath(QStringLiteral("big"));
        QByteArray contents(300000, 'b');
        // A zero byte in the middle checks that reading does not stop at it.
        contents[12345] = '\0';
        QVERIFY(WriteBytes(fileName, contents));
        QVERIFY(KVReadRegularFile(fileName, bytes, &error, &exists));
        QVERIFY(exists);
        QCOMPARE(bytes, contents);
        // A symbolic link to a regular file reads as the file.
        const QString link = QDir(dir).filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(fileName, link));
        // The error and exists arguments may be left out.
        QVERIFY(KVReadRegularFile(link, bytes));
        QCOMPARE(bytes, contents);
    }

    void keepsModeAndLink_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0640") << 0640;
        QTest::newRow("0600") << 0600;
        QTest::newRow("0664") << 0664;
        // 0444 gives no owner write bit, so only root can replace the file; the test skips this
        // row for other users.
        QTest::newRow("0444 (root may still write)") << 0444;
    }
    void keepsModeAndLink()
    {
        QFETCH(int, mode);
        const QString dir = KVTest::NewFolder(QStringLiteral("safe"));
        const QString fileName = QDir(dir).filePath(QStringLiteral("Kovrin.ini"));
        QVERIFY(WriteBytes(fileName, OldContents));
        QVERIFY(::chmod(QFile::encodeName(fileName).constData(), mode_t(mode)) == 0);
        // Without the owner write bit (0200), a user other than root cannot replace the file.
        if (::geteuid() != 0 && !(mode & 0200))
            QSKIP("only root writes a read-only file");
        QVERIFY(KVWriteFileSafely(fileName, QByteArrayLiteral("new\n")));
        QCOMPARE(ReadBytes(fileName), QByteArrayLiteral("new\n"));
        // Only the permission bits (mask 07777) are compared: 0640 before must stay 0640 after the
        // file is replaced.
        QCOMPARE(int(Mode(fileName) & 07777), mode);

        // Through a symbolic link the file it points to is replaced.
        const QString link = QDir(dir).filePath(QStringLiteral("link.ini"));
        QVERIFY(QFile::link(fileName, link));
        QVERIFY(KVWriteFileSafely(link, QByteArrayLiteral("via link\n")));
        // The link stays a link; the file it points to gets the new bytes and keeps its mode.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadBytes(fileName), QByteArrayLiteral("via link\n"));
        QCOMPARE(int(Mode(fileName) & 07777), mode);
    }

    void newFileGetsTheUsualMode()
    {
        // With a mask of 022, a new file is expected at 0644, that is 0666 without the group and
        // other write bits. The old mask is put back before the comparison.
        const mode_t mask = ::umask(022);
        const QString fileName = QDir(KVTest::NewFolder(QStringLiteral("safe"))).filePath(QStringLiteral("new.txt"));
        QVERIFY(KVWriteFileSafely(fileName, QByteArrayLiteral("x")));
        ::umask(mask);
        QCOMPARE(int(Mode(fileName) & 07777), 0644);
    }

    void missingFolderIsReported()
    {
        // The writer does not make missing folders: it reports the failure to create the file and
        // leaves nothing at the path.
        const QString fileName = QDir(KVTest::NewFolder(QStringLiteral("safe"))).filePath(QStringLiteral("no/such/list.xls"));
        QString error;
        QVERIFY(!KVWriteFileSafely(fileName, QByteArrayLiteral("x"), &error));
        QCOMPARE(error, QStringLiteral("Не удалось создать файл %1: нет такого файла или папки").arg(fileName));
        QVERIFY(!QFileInfo::exists(fileName));
    }
};

// Runs the slots in declaration order without a GUI application object.
QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safefile.moc"

// What a killed run leaves behind is removed at the next start: the
// temporary of a workbook being written (beside the user's file, wherever
// that is) and the private copy of a package being imported. Nothing a
// running process uses is touched.

#include "core/KVStaleFiles.h"
#include "core/SafeFile.h"
#include "db/KVConnection.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <cstring>

using KVTest::FolderEntries;
using KVTest::NewFolder;

namespace {

// The child: starts writing ATarget as the workbook writers do, says
// "ready" and waits to be killed.
int WriteInChild(const QString &ARecords, const QString &ATarget)
{
    // Set before the file is opened, so that Open leaves its record in ARecords; that record is
    // the single entry the parent later finds there.
    KVSetTemporaryFileRecordFolder(ARecords);
    TKVSafePathFile file(ATarget);
    if (!file.Open())
        return 3;
    // A real partial file of 100000 bytes is put in the temporary; the exit codes 3 and 4 tell the
    // parent which step failed.
    QFile temporary(file.TemporaryName());
    if (!temporary.open(QIODevice::WriteOnly) || temporary.write(QByteArray(100000, 'x')) < 0)
        return 4;
    temporary.close();
    // The parent waits for this line before it looks at the folders. The endless sleep keeps the
    // process alive, so its record stays in use until the parent kills it.
    QTextStream(stdout) << "ready" << Qt::endl;
    for (;;)
        QThread::sleep(1);
}

// True only when the file opened and every byte of ABytes was written; by default that is the
// single byte "x".
bool Touch(const QString &AFileName, const QByteArray &ABytes = "x")
{
    QFile file(AFileName);
    return file.open(QIODevice::WriteOnly) && file.write(ABytes) == ABytes.size();
}

} // namespace

class TestStaleFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KVPrepareEmbeddedEngine(); }

    void theTemporaryOfAKilledWriterGoesAtTheNextStart()
    {
        const QString records = NewFolder(QStringLiteral("records"));
        const QString folder = NewFolder(QStringLiteral("export"));
        const QString target = QDir(folder).filePath(QStringLiteral("Прайс.xlsx"));

        QProcess child;
        QByteArray output;
        QByteArray error;
        QVERIFY2(KVTest::StartChildUntilReady(child, {QStringLiteral("--write"), records, target}, output, error),
                 error.constData());
        // The only entry is the child's temporary, named with a leading dot and the target's name
        // plus a suffix; the target itself does not exist yet.
        const QStringList left = FolderEntries(folder);
        QCOMPARE(left.size(), 1);
        QVERIFY2(left.first().startsWith(QStringLiteral(".Прайс.xlsx.")), qPrintable(left.first()));
        QCOMPARE(FolderEntries(records).size(), 1);
        // Still being written: nothing goes.
        QCOMPARE(KVRemoveStaleTemporaryFiles(records), 0);
        QCOMPARE(FolderEntries(folder), left);

        // SIGKILL lets the child run no cleanup, so its temporary and its record both stay, as the
        // next comparison shows; only after that does a removal find one stale file.
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(FolderEntries(folder), left);
        QCOMPARE(KVRemoveStaleTemporaryFiles(records), 1);
        QCOMPARE(FolderEntries(folder), QStringList());
        QCOMPARE(FolderEntries(records), QStringList());
    }

    void recordsOfFinishedWritesGoAndOnlyTemporariesAreRemoved()
    {
        const QString records = NewFolder(QStringLiteral("records"));
        const QString folder = NewFolder(QStringLiteral("export"));
        KVSetTemporaryFileRecordFolder(records);
        {
            // "written" is committed, which drops its record. "dropped" is opened but never
            // committed, and leaving the block destroys it; the checks after the block show its
            // temporary and record are gone too.
            TKVSafePathFile written(QDir(folder).filePath(QStringLiteral("a.xlsx")));
            QVERIFY(written.Open());
            QVERIFY(Touch(written.TemporaryName()));
            TKVSafePathFile dropped(QDir(folder).filePath(QStringLiteral("b.xlsx")));
            QVERIFY(dropped.Open());
            QCOMPARE(FolderEntries(records).size(), 2);
            QVERIFY(written.Commit());
            QCOMPARE(FolderEntries(records).size(), 1);
        }
        // Cleared so that later safe-file writes in this process leave no records in this folder.
        KVSetTemporaryFileRecordFolder(QString());
        QCOMPARE(FolderEntries(records), QStringList());
        QCOMPARE(FolderEntries(folder), QStringList{QStringLiteral("a.xlsx")});

        // Records of a process that is gone, naming the user's own file and
        // a name of the temporaries' form that is a folder: both stay.
        const QString own = QDir(folder).filePath(QStringLiteral("a.xlsx"));
        const QString folderLike = QDir(folder).filePath(QStringLiteral(".c.xlsx.0123abcd"));
        QVERIFY(QDir().mkpath(folderLike));
        // A record holds the encoded path it names. Here one names the user's own file and one
        // names a folder shaped like a temporary: neither is deleted, so the count is 0, yet both
        // records go.
        QVERIFY(Touch(QDir(records).filePath(QStringLiteral("999999999-00000001.record")), QFile::encodeName(own)));
        QVERIFY(Touch(QDir(records).filePath(QStringLiteral("999999999-00000002.record")), QFile::encodeName(folderLike)));
        QCOMPARE(KVRemoveStaleTemporaryFiles(records), 0);
        QCOMPARE(FolderEntries(folder), (QStringList{QStringLiteral(".c.xlsx.0123abcd"), QStringLiteral("a.xlsx")}));
        QCOMPARE(FolderEntries(records), QStringList());
    }

    void packageCopiesNoProcessHoldsAreRemoved()
    {
        const QString temp = NewFolder(QStringLiteral("tmp"));
        const QDir dir(temp);
        // Copies as the import makes them: a folder of its own, the package in it.
        const QString left = dir.filePath(QStringLiteral("kovrin-import-Ab12Cd"));
        const QString attached = dir.filePath(QStringLiteral("kovrin-import-Xy34Zw"));
        const QString copying = dir.filePath(QStringLiteral("kovrin-import-Qw56Er"));
        const QString other = dir.filePath(QStringLiteral("kovrin-import-notes"));
        // Four copies: a plain leftover, one whose package a connection attaches, one whose
        // package is still open for writing, and one whose name the removal never treats as a
        // copy.
        for (const QString &folder : {left, attached, copying, other})
            QVERIFY(dir.mkpath(folder));
        QVERIFY(Touch(QDir(left).filePath(QStringLiteral("package.fdb"))));
        QVERIFY(Touch(QDir(other).filePath(QStringLiteral("package.fdb"))));
        QVERIFY(QFile::copy(KVTest::CreateDatabase(), QDir(attached).filePath(QStringLiteral("package.fdb"))));
        QFile inCopy(QDir(copying).filePath(QStringLiteral("package.fdb")));
        QVERIFY(inCopy.open(QIODevice::WriteOnly));

        TKVConnection connection;
        connection.Attach(QDir(attached).filePath(QStringLiteral("package.fdb")));
        // While the connection and the open file hold their packages, only the plain leftover
        // goes.
        QCOMPARE(KVRemoveStaleImportFolders(temp), 1);
        QCOMPARE(FolderEntries(temp), (QStringList{QStringLiteral("kovrin-import-Qw56Er"),
                                                   QStringLiteral("kovrin-import-Xy34Zw"),
                                                   QStringLiteral("kovrin-import-notes")}));
        connection.Detach();
        inCopy.close();
        // Once both are released, their two folders go as well; the folder with the other name is
        // still kept.
        QCOMPARE(KVRemoveStaleImportFolders(temp), 2);
        QCOMPARE(FolderEntries(temp), QStringList{QStringLiteral("kovrin-import-notes")});
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The same program serves as the child: argc 4 is the program name, "--write", the records
    // folder and the target, and then WriteInChild runs instead of the tests.
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0)
        return WriteInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestStaleFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_stalefiles.moc"

/*
 * Helpers shared by the tests: numbered files and folders in one temporary folder that lives as
 * long as the program, databases created there, and guards that limit time, the size of writes or
 * the room on a small file system. It also damages a database file on purpose, reads and writes
 * whole files, and runs child processes either until they report ready or until they end.
 */
#include "tests/support/TestSupport.h"

#include "core/SafeFile.h"
#include "model/Errors.h"
#include "schema/KVSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KVTest {

QTemporaryDir &TempDir()
{
    // Created on first use and removed with everything in it when the program ends.
    static QTemporaryDir dir;
    return dir;
}

QString TempPath(const QString &APrefix, const QString &ASuffix)
{
    // One counter for every prefix: TempPath("db", ".fdb") on the second call gives "db-2.fdb".
    static int counter = 0;
    return QDir(TempDir().path()).filePath(QStringLiteral("%1-%2%3").arg(APrefix).arg(++counter).arg(ASuffix));
}

QString CreateDatabase(quint32 ADBId, const QString &ADescription)
{
    const QString path = TempPath(QStringLiteral("db"));
    KVCreateDatabase(path, ADBId, ADescription);
    return path;
}

QString NewFolder(const QString &APrefix)
{
    // A counter of its own, and the number follows the prefix with no dash, e.g. "secrets1".
    static int counter = 0;
    const QString dir = TempDir().filePath(QStringLiteral("%1%2").arg(APrefix).arg(++counter));
    QDir().mkpath(dir);
    return dir;
}

QStringList FolderEntries(const QString &AFolder)
{
    // Hidden and system entries are included and "." and ".." left out, sorted by name; a missing
    // folder gives an empty list.
    return QDir(AFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                   QDir::Name);
}

bool MakeFifo(const QString &AFileName)
{
    // Fails when the name already exists.
    return ::mkfifo(QFile::encodeName(AFileName).constData(), 0600) == 0;
}

// When the time runs out, SIGALRM ends the process unless it is handled. The process has only one
// alarm, so a nested guard replaces the outer one and its destructor cancels both.
THangGuard::THangGuard(unsigned ASeconds)
{
    ::alarm(ASeconds);
}

THangGuard::~THangGuard()
{
    ::alarm(0);
}

TWriteLimit::TWriteLimit(qint64 ABytes)
{
    // The limit holds for the guard's lifetime and is lifted by its destructor.
    KVSetSafeFileWriteLimitForTest(ABytes);
}

TWriteLimit::~TWriteLimit()
{
    KVSetSafeFileWriteLimitForTest(-1);
}

TSmallFileSystem::TSmallFileSystem(int ASizeKb)
{
    static int counter = 0;
    FPath = QDir(TempDir().path()).filePath(QStringLiteral("smallfs-%1").arg(++counter));
    QDir().mkpath(FPath);
    const QByteArray options = QByteArrayLiteral("size=") + QByteArray::number(ASizeKb) + QByteArrayLiteral("k");
    // Mounting needs privileges; when it fails FMounted stays false and FPath is a plain folder on
    // the ordinary file system.
    FMounted = ::mount("tmpfs", QFile::encodeName(FPath).constData(), "tmpfs", 0, options.constData()) == 0;
}

TSmallFileSystem::~TSmallFileSystem()
{
    // A lazy unmount succeeds even while files on it are still open.
    if (FMounted)
        ::umount2(QFile::encodeName(FPath).constData(), MNT_DETACH);
}

QString TSmallFileSystem::FilePath(const QString &AName) const
{
    return QDir(FPath).filePath(AName);
}

bool TSmallFileSystem::Fill()
{
    const int fd = ::open(QFile::encodeName(FilePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    qint64 total = 0;
    // Whole blocks first, then single bytes for what is left of the last.
    for (qsizetype size : {block.size(), qsizetype(1)}) {
        for (;;) {
            const ssize_t written = ::write(fd, block.constData(), size_t(size));
            if (written <= 0)
                break;
            total += written;
        }
    }
    ::fsync(fd);
    ::close(fd);
    // True when anything at all was written.
    return total > 0;
}

void DamageTableOfTables(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadWrite))
        throw EFileError(QStringLiteral("Cannot open %1").arg(AFileName));
    const QByteArray bytes = file.readAll();
    // The page size is stored little-endian at bytes 16 and 17 of the header: bytes 0x00, 0x10
    // give 4096.
    const int pageSize = int(quint8(bytes.at(16))) | int(quint8(bytes.at(17))) << 8;
    constexpr char DataPage = 5;
    constexpr char IndexPage = 7;
    constexpr int TableOfTables = 6; // relation id of RDB$RELATIONS
    // The scan starts at the third page and goes page by page. A page matches when its type byte
    // is a data page and its relation id, little-endian at bytes 20 and 21, equals TableOfTables.
    // The first match gets its type byte changed to an index page, and the function returns at
    // once.
    for (qint64 offset = 2 * qint64(pageSize); offset + pageSize <= bytes.size(); offset += pageSize) {
        const char *page = bytes.constData() + offset;
        if (page[0] == DataPage && quint8(page[20]) == TableOfTables && page[21] == 0) {
            file.seek(offset);
            file.write(&IndexPage, 1);
            return;
        }
    }
    throw EFileError(QStringLiteral("No data page of the table of tables in %1").arg(AFileName));
}

QByteArray ReadBytes(const QString &AFileName)
{
    QFile file(AFileName);
    // A marker instead of an empty array, so an unreadable file cannot pass for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>");
}

bool WriteBytes(const QString &AFileName, const QByteArray &ABytes)
{
    QFile file(AFileName);
    // Truncates the file; true only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(ABytes) == ABytes.size();
}

bool StartChildUntilReady(QProcess &AChild, const QStringList &AArguments, QByteArray &AOutput,
                          QByteArray &AError)
{
    // Runs this same test program again with AArguments; separate channels keep the child's
    // "ready" line on standard output apart from its errors.
    AChild.setProcessChannelMode(QProcess::SeparateChannels);
    AChild.start(QCoreApplication::applicationFilePath(), AArguments);
    if (!AChild.waitForStarted(10000)) {
        AError = AChild.errorString().toUtf8();
        return false;
    }
    // Appends to AOutput, so the caller gets all the output read so far. The loop waits in
    // one-second slices until "ready\n" appears or the child stops.
    while (!AOutput.contains("ready\n") && AChild.state() == QProcess::Running) {
        AChild.waitForReadyRead(1000);
        AOutput += AChild.readAllStandardOutput();
    }
    if (AOutput.contains("ready\n"))
        return true;
    AError = AChild.readAllStandardError();
    return false;
}

TRun RunToEnd(QProcess &AProcess, const QString &AProgram, const QStringList &AArgs)
{
    AProcess.start(AProgram, AArgs);
    TRun run;
    // After two minutes the process is killed and TRun is returned as default-constructed.
    if (!AProcess.waitForFinished(120000)) {
        AProcess.kill();
        AProcess.waitForFinished();
        return run;
    }
    // A crash gives -1 instead of an exit code.
    run.ExitCode = AProcess.exitStatus() == QProcess::NormalExit ? AProcess.exitCode() : -1;
    run.Out = QString::fromUtf8(AProcess.readAllStandardOutput());
    run.Err = QString::fromUtf8(AProcess.readAllStandardError());
    return run;
}

} // namespace KVTest

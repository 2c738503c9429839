#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Helpers shared by the test programs.
namespace KVTest {

// A temporary folder that lives as long as the test program, for database
// files, options files and the like.
QTemporaryDir &TempDir();

// A fresh path inside TempDir() with the given file name prefix and suffix.
QString TempPath(const QString &APrefix, const QString &ASuffix = QStringLiteral(".fdb"));

// A new, empty Kovrin database (full structure, version 1.2.1) at a fresh
// temporary path; returns the path. Raises EKVError when it cannot be made.
QString CreateDatabase(quint32 ADBId = 1011, const QString &ADescription = {});

// A new empty folder in the test program's temporary folder, named
// APrefix and a number.
QString NewFolder(const QString &APrefix);

// Files and folders in AFolder, hidden ones included, sorted by name.
QStringList FolderEntries(const QString &AFolder);

// Makes a named pipe; false when it cannot.
bool MakeFifo(const QString &AFileName);

// Ends the test program with SIGALRM when it is still alive after
// ASeconds, for calls that must not block (opening a pipe): a hang then
// fails at once instead of at the time limit of the test.
class THangGuard
{
public:
    explicit THangGuard(unsigned ASeconds = 20);
    ~THangGuard();
};

// Every safe file written while it lives fails after ABytes bytes, as on a
// full disk (see KVSetSafeFileWriteLimitForTest).
class TWriteLimit
{
public:
    explicit TWriteLimit(qint64 ABytes);
    ~TWriteLimit();
};

// A small file system (tmpfs) mounted on a fresh folder while the object
// lives, to run out of space for real. Mounting needs root; where it is
// refused, Mounted() is false and the test skips.
class TSmallFileSystem
{
public:
    explicit TSmallFileSystem(int ASizeKb = 1024);
    ~TSmallFileSystem();
    TSmallFileSystem(const TSmallFileSystem &) = delete;
    TSmallFileSystem &operator=(const TSmallFileSystem &) = delete;

    bool Mounted() const { return FMounted; }
    QString Path() const { return FPath; }
    QString FilePath(const QString &AName) const;
    // Takes every byte that is left with a filler file; false when not
    // even the first block could be taken.
    bool Fill();

private:
    QString FPath;
    bool FMounted = false;
};

// Damages a database file the way the engine notices only on reading: the
// first data page of its table of tables is marked as an index page. The
// file still attaches; reading the table names fails ("wrong page type").
// Raises EFileError when the file has no such page.
void DamageTableOfTables(const QString &AFileName);

// The bytes of a file; "<unreadable>" when it cannot be opened, so that a
// missing file never compares equal to an empty one.
QByteArray ReadBytes(const QString &AFileName);
// Writes a file directly (no temporary file): tests set up what they test.
bool WriteBytes(const QString &AFileName, const QByteArray &ABytes);

// Starts this test program again with AArguments (separate output
// channels) and waits until it prints a line "ready". Returns false when the
// child ends or fails first; AError then holds its error output (read only
// then, so that a caller reads the rest itself). AOutput gets what it
// printed so far.
bool StartChildUntilReady(QProcess &AChild, const QStringList &AArguments, QByteArray &AOutput,
                          QByteArray &AError);

// How a program run by RunToEnd ended: its exit code (-1 when it crashed
// or did not end within two minutes and was killed) and its output.
struct TRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};
// Starts AProgram with AArgs in AProcess (set up by the caller: environment,
// child modifier) and waits for its end.
TRun RunToEnd(QProcess &AProcess, const QString &AProgram, const QStringList &AArgs);

} // namespace KVTest

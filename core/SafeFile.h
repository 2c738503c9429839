#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

class QFile;

// Every file the program writes goes through TKVSafeFile: the contents go to
// a temporary file beside the target, and the target is replaced only when
// every write and the sync to disk succeeded. Any failure (a full disk, a
// quota, an input/output error, a target that is a folder or a pipe) leaves
// the old file exactly as it was, removes the temporary file and gives a
// Russian text for the user that names the file and the reason.
//
// Files the program reads back (the options file, the user lists) are read
// with KVReadRegularFile, which never opens anything but a regular file, so
// a pipe or a device in their place neither blocks nor is consumed.

// A file being written. Open it, write through the QIODevice interface (or
// Write), then Commit. A write that fails is remembered: Commit then refuses
// even when the caller did not look at the result of the write. A file that
// is destroyed without a successful Commit is cancelled.
//
// The target keeps its permission mode (and, where the system allows, its
// owner and group) when it is replaced; a new file gets the mode an ordinary
// new file would get. A symbolic link is followed: the file it points to is
// replaced, the link stays.
class TKVSafeFile : public QIODevice
{
public:
    explicit TKVSafeFile(const QString &AFileName);
    ~TKVSafeFile() override;

    // Creates the temporary file. False, with ErrorText(), when the target
    // is not a regular file, is not writable, or the folder does not allow
    // a new file.
    bool Open();
    // Writes all of ABytes; false when the write failed (ErrorText()).
    bool Write(const QByteArray &ABytes);
    // Syncs the temporary file to disk and puts it in place of the target.
    // False, leaving the target untouched, when any write, the sync or the
    // replacement failed.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Cancel();

    QString FileName() const { return FFileName; }
    // The reason of the failure, in Russian, naming the file; empty while
    // nothing failed.
    QString ErrorText() const { return FErrorText; }
    // The system error number of that failure (ENOSPC and the like); 0
    // while nothing failed or when the failure had none.
    int ErrorCode() const { return FErrorCode; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *AData, qint64 AMaxSize) override;
    qint64 writeData(const char *AData, qint64 ASize) override;

private:
    void Fail(const QString &AFormat, const QString &AReason, int AErrno = 0);
    void FailErrno(const QString &AFormat, int AErrno);

    struct TPrivate;
    std::unique_ptr<TPrivate> D;
    QString FFileName;
    QString FErrorText;
    int FErrorCode = 0;
};

// The same promise for a writer that only writes to a path of its own (a
// library that opens the file itself): Open checks the target as
// TKVSafeFile::Open does and creates an empty temporary file beside it; the
// writer writes TemporaryName(); Commit syncs that file, gives it the
// target's mode and owner, and renames it over the target. A file destroyed
// without a successful Commit removes the temporary file; one left by a
// killed run is removed at the next start (KVRemoveStaleTemporaryFiles).
class TKVSafePathFile
{
public:
    explicit TKVSafePathFile(const QString &AFileName);
    ~TKVSafePathFile();
    TKVSafePathFile(const TKVSafePathFile &) = delete;
    TKVSafePathFile &operator=(const TKVSafePathFile &) = delete;

    bool Open();
    QString TemporaryName() const { return FTemporary; }
    bool Commit();
    void Cancel();
    // Records a failure of the writer: Commit then refuses.
    void Fail(const QString &AReason, int AErrno = 0);

    QString FileName() const { return FFileName; }
    QString ErrorText() const { return FErrorText; }
    int ErrorCode() const { return FErrorCode; }

private:
    void FailWith(const QString &AFormat, const QString &AReason, int AErrno);

    QString FFileName;
    QString FTarget;    // the file really replaced: a symbolic link followed
    QString FTemporary;
    QString FRecord; // of the temporary, for the cleanup after a killed run (KVRecordTemporaryFile)
    bool FTargetExists = false;
    QString FErrorText;
    int FErrorCode = 0;
};

// Writes ABytes to AFileName through a TKVSafeFile. False, with the reason
// in AError when given, when the file could not be written; the old file is
// then untouched.
bool KVWriteFileSafely(const QString &AFileName, const QByteArray &ABytes, QString *AError = nullptr);

// Reads a whole file, provided it is a regular file (a symbolic link to one
// counts). A pipe, a socket, a device or a folder is not opened for reading
// at all and gives false with AError set. AExists tells a missing file
// (false, AError set too) from one that is there but cannot be read.
bool KVReadRegularFile(const QString &AFileName, QByteArray &ABytes, QString *AError = nullptr,
                       bool *AExists = nullptr);

// Opens a regular file for reading as a stream, by the same rule and with
// the same messages as KVReadRegularFile; AFile is left closed on failure.
// For files that may be far larger than what is kept of them.
bool KVOpenRegularFile(const QString &AFileName, QFile &AFile, QString *AError = nullptr);

// A Russian text for a system error number, for messages that already name
// the file: "на диске нет свободного места" and the like; the system's own
// text for numbers without one.
QString KVSystemErrorText(int AErrno);

// For tests: every TKVSafeFile opened while this is set to N >= 0 accepts
// N bytes and then fails its writes as a full disk would. -1 (the default)
// turns it off.
void KVSetSafeFileWriteLimitForTest(qint64 ABytes);

#include "core/KVBackup.h"

#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/Options.h"
#include "core/SafeFile.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "db/KVDatabaseFile.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString SExtension = QStringLiteral(".fbk");
const QString SAutoMark = QStringLiteral("_auto_");
const QString SChecksumExtension = QStringLiteral(".sha256");

QString BaseName(const QString &ADataBaseFile)
{
    const QString base = QFileInfo(KVParseDatabaseAddress(ADataBaseFile).Path).completeBaseName();
    return base.isEmpty() ? QStringLiteral("kovrin") : base;
}

QString Shown(const QString &AFileName)
{
    return QDir::toNativeSeparators(AFileName);
}

// A hidden name beside AFileName for the file being made.
QString TemporaryName(const QString &AFileName)
{
    const QFileInfo info(AFileName);
    return info.dir().filePath(QStringLiteral(".%1.%2.part").arg(info.fileName()).arg(QCoreApplication::applicationPid()));
}

void RemoveFile(const QString &AFileName)
{
    if (!AFileName.isEmpty())
        ::unlink(QFile::encodeName(AFileName).constData());
}

// Flushes a finished file to disk; false with errno set when it failed.
bool SyncFile(const QString &AFileName)
{
    const int fd = ::open(QFile::encodeName(AFileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// Gives the finished file ATemporary the name ATarget unless that name is
// taken; false with errno set when it failed. A hard link claims the name
// atomically; on a file system without them (a memory stick's) the file is
// renamed after a look at the name.
bool GiveName(const QString &ATemporary, const QString &ATarget)
{
    const QByteArray from = QFile::encodeName(ATemporary);
    const QByteArray to = QFile::encodeName(ATarget);
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
        return false;
    struct stat existing {};
    if (::lstat(to.constData(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// The SHA-256 of a whole file, read in blocks; empty with AError set when
// it cannot be read.
QByteArray FileChecksum(const QString &AFileName, QString &AError)
{
    QFile file(AFileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file) || file.error() != QFileDevice::NoError) {
        AError = QStringLiteral("Не удалось прочитать файл \"%1\": %2.").arg(Shown(AFileName), file.errorString());
        return QByteArray();
    }
    return hash.result();
}

// Writes the checksum file of ABackupFile; false with AError set when it
// could not be written (the old one, if any, then stays as it was).
bool WriteChecksumFile(const QString &ABackupFile, const QByteArray &AChecksum, QString &AError)
{
    const QByteArray line = AChecksum.toHex() + "  " + QFile::encodeName(QFileInfo(ABackupFile).fileName()) + '\n';
    return KVWriteFileSafely(KVBackupChecksumFileName(ABackupFile), line, &AError);
}

// Compares ABackupFile with its checksum file. Raises EFileError (with
// AFailed's sentence) when they differ or the file cannot be read, and when
// there is no checksum file unless AMayLack.
void VerifyChecksum(const QString &ABackupFile, const QString &AFailed, bool AMayLack, IKVLog *ALog)
{
    const QString checksumFile = KVBackupChecksumFileName(ABackupFile);
    QByteArray text;
    QString error;
    bool exists = true;
    if (!KVReadRegularFile(checksumFile, text, &error, &exists)) {
        if (!exists && AMayLack) {
            if (ALog)
                ALog->AddLogLine(QStringLiteral("Контрольная сумма не проверена: нет файла \"%1\"")
                                     .arg(Shown(checksumFile)));
            return;
        }
        throw EFileError(AFailed.arg(
            Shown(ABackupFile),
            exists ? error
                   : QStringLiteral("Рядом с резервной копией нет файла контрольной суммы \"%1\": её целостность "
                                    "нельзя проверить.")
                         .arg(Shown(checksumFile))));
    }
    // "HEX  NAME" or "HEX *NAME"; the name is not compared: the file
    // belongs to the backup whose name it carries.
    static const QRegularExpression line(QStringLiteral("^([0-9A-Fa-f]{64})[ \\t]"));
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(text.left(80)));
    if (!match.hasMatch())
        throw EFileError(AFailed.arg(Shown(ABackupFile),
                                     QStringLiteral("Файл контрольной суммы \"%1\" повреждён: в нём нет суммы "
                                                    "SHA-256.")
                                         .arg(Shown(checksumFile))));
    const QByteArray actual = FileChecksum(ABackupFile, error);
    if (actual.isEmpty())
        throw EFileError(AFailed.arg(Shown(ABackupFile), error));
    if (actual.toHex() != match.captured(1).toLatin1().toLower())
        throw EFileError(AFailed.arg(Shown(ABackupFile),
                                     QStringLiteral("Резервная копия повреждена: её контрольная сумма SHA-256 не "
                                                    "совпадает с записанной в файле \"%1\".")
                                         .arg(Shown(checksumFile))));
    if (ALog)
        ALog->AddLogLine(QStringLiteral("Контрольная сумма резервной копии совпадает: %1")
                             .arg(QString::fromLatin1(actual.toHex())));
}

// An exclusive lock on an existing file, taken without waiting, as the
// engine takes one on each database it opens: while this holds it, no
// engine opens the file.
class TFileLockProbe
{
public:
    // False when another open of the file holds a lock on it (this
    // process's engine included) or the file cannot be opened at all.
    bool Take(const QString &AFileName)
    {
        Release();
        FFd = ::open(QFile::encodeName(AFileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (FFd >= 0 && ::flock(FFd, LOCK_EX | LOCK_NB) == 0)
            return true;
        FError = errno;
        Release();
        return false;
    }
    // Why the last Take failed: EWOULDBLOCK when the file is locked.
    int Error() const { return FError; }
    bool Held() const { return FError == EWOULDBLOCK; }
    void Release()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }
    ~TFileLockProbe() { Release(); }

private:
    int FFd = -1;
    int FError = 0;
};

// A free name beside AFileName for the file a restore replaces.
QString KeptName(const QString &AFileName)
{
    QString name = AFileName + QStringLiteral(".old");
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = AFileName + QStringLiteral(".old%1").arg(n);
    return name;
}

// The engine's message without its leading line of codes, for a Russian
// sentence that already says what failed.
QString EngineDetail(const EKVError &AError)
{
    return AError.Message().trimmed();
}

// Codes of the backup tool inside the engine (its facility).
bool FromBackupReader(const EDatabaseError &AError)
{
    for (long code : AError.GdsCodes()) {
        if (((code >> 16) & 0xFF) == 12)
            return true;
    }
    return false;
}

// Passes the service's lines to the log and counts them as progress.
class TServiceOutput
{
public:
    TServiceOutput(IKVProgress *AProgress, IKVLog *ALog) : FProgress(AProgress), FLog(ALog)
    {
        if (FProgress) {
            FProgress->InitProgress(0, 0, witWait, 0);
            FProgress->ShowProgress();
        }
    }
    ~TServiceOutput()
    {
        if (FProgress)
            FProgress->HideProgress();
    }
    void Line(const QString &ALine)
    {
        if (FLog)
            FLog->AddLogLine(ALine);
        Step();
    }
    void Step()
    {
        if (FProgress)
            FProgress->ChangeProgress(++FLines);
    }

private:
    IKVProgress *FProgress;
    IKVLog *FLog;
    int FLines = 0;
};

// The same file under two names (links, different spellings of the path).
bool SameFile(const QString &AFirst, const QString &ASecond)
{
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(AFirst).constData(), &a) != 0 || ::stat(QFile::encodeName(ASecond).constData(), &b) != 0)
        return QFileInfo(AFirst).absoluteFilePath() == QFileInfo(ASecond).absoluteFilePath();
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file of a database that this computer sees: a local file, or the file
// of a database on this computer's own server; empty otherwise.
QString FileOnThisComputer(const QString &ADataBaseFile)
{
    const TKVDatabaseAddress address = KVParseDatabaseAddress(ADataBaseFile);
    if (!address.IsServer())
        return ADataBaseFile;
    const QString host = address.Host.toLower();
    const bool loopback = host == QLatin1String("localhost") || host == QLatin1String("[::1]")
                          || host.startsWith(QLatin1String("127."));
    return loopback ? address.Path : QString();
}

// Streams the backup of a server database from its server into the new
// file ATarget (which must not exist).
void BackupFromServer(const QString &ADataBaseFile, const QString &ATarget, const TKVServerLogin &ALogin,
                      IKVProgress *AProgress, IKVLog *ALog)
{
    const QString failed = QStringLiteral("Не удалось сделать резервную копию базы данных \"%1\".\n%2");
    const QString temporary = TemporaryName(ATarget);
    RemoveFile(temporary);
    TServiceOutput output(AProgress, ALog);
    if (ALog)
        ALog->AddLogLine(QStringLiteral("Резервная копия делается сервером %1 и передаётся на этот компьютер")
                             .arg(KVParseDatabaseAddress(ADataBaseFile).ServerText()));
    // The blocks go through a safe file under the hidden name, which the
    // backup takes only when whole, as a local one does.
    TKVSafeFile file(temporary);
    if (!file.Open())
        throw EFileError(failed.arg(Shown(ADataBaseFile), file.ErrorText()));
    qint64 bytes = 0;
    QCryptographicHash checksum(QCryptographicHash::Sha256);
    try {
        KVServiceBackupStream(ADataBaseFile, ALogin, [&](const char *AData, qsizetype ASize) {
            if (!file.Write(QByteArray::fromRawData(AData, ASize)))
                return false;
            checksum.addData(QByteArrayView(AData, ASize));
            bytes += ASize;
            output.Step();
            return true;
        });
    } catch (const EKVError &AError) {
        file.Cancel();
        throw EFileError(failed.arg(Shown(ADataBaseFile), EngineDetail(AError)));
    }
    if (!file.ErrorText().isEmpty() || bytes == 0 || !file.Commit()) {
        const QString reason = bytes == 0 && file.ErrorText().isEmpty()
                                   ? QStringLiteral("Сервер не передал резервную копию.")
                                   : file.ErrorText();
        file.Cancel();
        throw EFileError(failed.arg(Shown(ADataBaseFile), reason));
    }
    if (!GiveName(temporary, ATarget)) {
        const int error = errno;
        RemoveFile(temporary);
        throw EFileError(failed.arg(Shown(ADataBaseFile),
                                    QStringLiteral("Файл \"%1\": %2.").arg(Shown(ATarget), KVSystemErrorText(error))));
    }
    QString error;
    if (!WriteChecksumFile(ATarget, checksum.result(), error)) {
        RemoveFile(ATarget);
        throw EFileError(failed.arg(Shown(ADataBaseFile), error));
    }
    if (ALog)
        ALog->AddLogLine(QStringLiteral("Получено от сервера: %1 КБ").arg((bytes + 1023) / 1024));
}

} // namespace

QString KVDefaultBackupFolder(const QString &ADataBaseFile)
{
    const TKVDatabaseAddress address = KVParseDatabaseAddress(ADataBaseFile);
    if (address.IsServer()) {
        static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9.\\-]+"));
        QString server = address.Host;
        server.replace(unsafe, QStringLiteral("_"));
        if (address.Port > 0)
            server += QStringLiteral("_%1").arg(address.Port);
        const QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        return data.filePath(QStringLiteral("kovrin/Backup/") + server);
    }
    return QFileInfo(ADataBaseFile).absoluteDir().filePath(QStringLiteral("Backup"));
}

QString KVBackupFolder(const TKVOptions &AOptions, const QString &ADataBaseFile)
{
    return AOptions.BackupFolder.trimmed().isEmpty() ? KVDefaultBackupFolder(ADataBaseFile)
                                                     : AOptions.BackupFolder.trimmed();
}

QString KVBackupDatabaseKey(const QString &ADataBaseFile)
{
    const TKVDatabaseAddress address = KVParseDatabaseAddress(ADataBaseFile.trimmed());
    // A server's name is the same in any case; its path is the server's own.
    const QString identity = address.IsServer()
                                 ? QStringLiteral("%1/%2:%3").arg(address.Host.toLower()).arg(address.Port).arg(address.Path)
                                 : KVCanonicalDatabasePath(ADataBaseFile.trimmed());
    return QString::fromLatin1(
        QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

QString KVBackupChecksumFileName(const QString &ABackupFile)
{
    return ABackupFile + SChecksumExtension;
}

bool KVDatabaseFileHeld(const QString &AFileName)
{
    if (KVDatabaseLockFileTaken(AFileName))
        return true;
    struct stat info {};
    if (::stat(QFile::encodeName(AFileName).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    TFileLockProbe probe;
    return !probe.Take(AFileName) && probe.Held();
}

QString KVBackupFileName(const QString &AFolder, const QString &ADataBaseFile, const QDateTime &AMoment,
                         bool AAutomatic)
{
    const QString stem = AAutomatic ? BaseName(ADataBaseFile) + SAutoMark + KVBackupDatabaseKey(ADataBaseFile) + u'_'
                                          + AMoment.toString(QStringLiteral("yyyy-MM-dd_HHmmss"))
                                    : BaseName(ADataBaseFile) + u'_' + AMoment.toString(QStringLiteral("yyyy-MM-dd_HHmm"));
    const QDir folder(AFolder);
    const auto taken = [](const QString &AName) {
        for (const QString &name : {AName, KVBackupChecksumFileName(AName)}) {
            if (QFileInfo::exists(name) || QFileInfo(name).isSymLink())
                return true;
        }
        return false;
    };
    QString name = folder.filePath(stem + SExtension);
    for (int n = 2; taken(name); ++n)
        name = folder.filePath(QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(SExtension));
    return name;
}

QString KVBackupDataBase(const QString &ADataBaseFile, const QString &AFolder, bool AAutomatic,
                         IKVProgress *AProgress, IKVLog *ALog, const QDateTime &AMoment, const TKVServerLogin &ALogin)
{
    if (!QDir().mkpath(AFolder))
        throw EFileError(QStringLiteral("Не удалось сделать резервную копию базы данных \"%1\".\n%2")
                             .arg(Shown(ADataBaseFile), QStringLiteral("Не удалось создать папку \"%1\".").arg(Shown(AFolder))));
    const QString target = KVBackupFileName(QDir(AFolder).absolutePath(), ADataBaseFile, AMoment, AAutomatic);
    KVBackupDataBaseTo(ADataBaseFile, target, AProgress, ALog, ALogin);
    return target;
}

void KVBackupDataBaseTo(const QString &ADataBaseFile, const QString &ABackupFile, IKVProgress *AProgress,
                        IKVLog *ALog, const TKVServerLogin &ALogin)
{
    const QString failed = QStringLiteral("Не удалось сделать резервную копию базы данных \"%1\".\n%2");
    const QFileInfo info(ABackupFile);
    if (info.exists() || info.isSymLink())
        throw EFileError(failed.arg(Shown(ADataBaseFile),
                                    QStringLiteral("Файл \"%1\" уже существует.").arg(Shown(ABackupFile))));
    if (KVIsServerDatabase(ABackupFile))
        throw EFileError(failed.arg(Shown(ADataBaseFile),
                                    QStringLiteral("Резервная копия записывается в файл на этом компьютере, а "
                                                   "\"%1\" — имя на сервере.")
                                        .arg(ABackupFile)));
    if (KVIsServerDatabase(ADataBaseFile)) {
        BackupFromServer(ADataBaseFile, info.absoluteFilePath(), ALogin, AProgress, ALog);
        if (ALog)
            ALog->AddLogLine(QStringLiteral("Резервная копия записана: %1").arg(Shown(info.absoluteFilePath())));
        return;
    }
    if (!QFileInfo::exists(ADataBaseFile))
        throw EFileError(failed.arg(Shown(ADataBaseFile), QStringLiteral("Файл базы данных не найден.")));
    const QString target = info.absoluteFilePath();
    const QString temporary = TemporaryName(target);
    RemoveFile(temporary);
    TServiceOutput output(AProgress, ALog);
    try {
        KVServiceBackup(QFileInfo(ADataBaseFile).absoluteFilePath(), temporary,
                        [&output](const QString &ALine) { output.Line(ALine); });
    } catch (const EKVError &AError) {
        RemoveFile(temporary);
        throw EFileError(failed.arg(Shown(ADataBaseFile), EngineDetail(AError)));
    }
    // The name is given only to a backup that is whole on the disk, and
    // never takes the place of a file that appeared meanwhile.
    if (!SyncFile(temporary)) {
        const int error = errno;
        RemoveFile(temporary);
        throw EFileError(failed.arg(Shown(ADataBaseFile),
                                    QStringLiteral("Файл \"%1\": %2.").arg(Shown(target), KVSystemErrorText(error))));
    }
    QString error;
    const QByteArray checksum = FileChecksum(temporary, error);
    if (checksum.isEmpty()) {
        RemoveFile(temporary);
        throw EFileError(failed.arg(Shown(ADataBaseFile), error));
    }
    if (!GiveName(temporary, target)) {
        const int error = errno;
        RemoveFile(temporary);
        throw EFileError(failed.arg(Shown(ADataBaseFile),
                                    QStringLiteral("Файл \"%1\": %2.").arg(Shown(target), KVSystemErrorText(error))));
    }
    // A backup is not left without its checksum.
    if (!WriteChecksumFile(target, checksum, error)) {
        RemoveFile(target);
        throw EFileError(failed.arg(Shown(ADataBaseFile), error));
    }
    if (ALog)
        ALog->AddLogLine(QStringLiteral("Резервная копия записана: %1").arg(Shown(target)));
}

void KVRestoreDataBase(const QString &ABackupFile, const QString &ANewFile, const QString &AOpenFile,
                       TKVRestoreOptions AOptions, IKVProgress *AProgress, IKVLog *ALog)
{
    const QString failed = QStringLiteral("Не удалось восстановить базу данных из резервной копии \"%1\".\n%2");
    const bool replace = AOptions.testFlag(kvroReplace);
    if (KVIsServerDatabase(ANewFile))
        throw EFileError(QStringLiteral("Резервная копия восстанавливается только в новый файл на этом компьютере, а "
                                        "\"%1\" — база данных на сервере.")
                             .arg(ANewFile));
    if (KVIsServerDatabase(ABackupFile))
        throw EFileError(failed.arg(ABackupFile, QStringLiteral("Резервная копия должна быть файлом на этом "
                                                                "компьютере, а не на сервере.")));
    const QFileInfo backup(ABackupFile);
    if (!backup.exists() || !backup.isFile())
        throw EFileError(failed.arg(Shown(ABackupFile), QStringLiteral("Файл резервной копии не найден.")));
    const QFileInfo target(ANewFile);
    const bool exists = target.exists() || target.isSymLink();
    const QString openFile = FileOnThisComputer(AOpenFile);
    if (!openFile.isEmpty() && exists && SameFile(ANewFile, openFile))
        throw EFileError(QStringLiteral("Резервную копию нельзя восстановить в открытую базу данных \"%1\". "
                                        "Укажите новый файл.")
                             .arg(Shown(ANewFile)));
    if (exists && !replace)
        throw EFileError(QStringLiteral("Файл \"%1\" уже существует. Резервная копия восстанавливается только в новый "
                                        "файл.")
                             .arg(Shown(ANewFile)));
    if (exists && !target.isFile())
        throw EFileError(QStringLiteral("\"%1\" не является файлом.").arg(Shown(ANewFile)));
    const QString heldMessage =
        QStringLiteral("База данных \"%1\" открыта в другой программе (или в этой), её нельзя заменить "
                       "восстановленной. Закройте её там или укажите новый файл.")
            .arg(Shown(ANewFile));
    if (exists && KVDatabaseFileHeld(ANewFile))
        throw EFileError(heldMessage);
    if (SameFile(ABackupFile, ANewFile))
        throw EFileError(QStringLiteral("Резервную копию нельзя восстановить в её же файл \"%1\".").arg(Shown(ANewFile)));
    if (!target.absoluteDir().exists())
        throw EFileError(failed.arg(Shown(ABackupFile),
                                    QStringLiteral("Папка \"%1\" не существует.").arg(Shown(target.absolutePath()))));
    VerifyChecksum(backup.absoluteFilePath(), failed, AOptions.testFlag(kvroNoChecksum), ALog);

    const QString finalName = target.absoluteFilePath();
    const QString temporary = TemporaryName(finalName);
    RemoveFile(temporary);
    TServiceOutput output(AProgress, ALog);
    try {
        KVServiceRestore(backup.absoluteFilePath(), temporary, [&output](const QString &ALine) { output.Line(ALine); });
    } catch (const EDatabaseError &AError) {
        RemoveFile(temporary);
        const QString reason = FromBackupReader(AError) && AError.OsError() == 0
                                   ? QStringLiteral("Файл повреждён или не является резервной копией базы данных.")
                                   : EngineDetail(AError);
        throw EFileError(failed.arg(Shown(ABackupFile), reason));
    } catch (const EKVError &AError) {
        RemoveFile(temporary);
        throw EFileError(failed.arg(Shown(ABackupFile), EngineDetail(AError)));
    }
    const auto fail = [&](int AError) {
        RemoveFile(temporary);
        throw EFileError(failed.arg(Shown(ABackupFile),
                                    QStringLiteral("Файл \"%1\": %2.").arg(Shown(finalName), KVSystemErrorText(AError))));
    };
    if (!SyncFile(temporary))
        fail(errno);
    if (!exists) {
        if (!GiveName(temporary, finalName))
            fail(errno);
        if (ALog)
            ALog->AddLogLine(QStringLiteral("База данных восстановлена: %1").arg(Shown(finalName)));
        return;
    }

    // The old file is locked while it is set aside, so that no engine opens
    // it between the look and the swap, and kept until the new one opens.
    TFileLockProbe lock;
    if (!lock.Take(finalName)) {
        if (!lock.Held())
            fail(lock.Error());
        RemoveFile(temporary);
        throw EFileError(heldMessage);
    }
    const QString kept = KeptName(finalName);
    const QByteArray keptPath = QFile::encodeName(kept);
    const QByteArray finalPath = QFile::encodeName(finalName);
    if (::link(finalPath.constData(), keptPath.constData()) != 0) {
        const int error = errno;
        if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK)
            fail(error);
        // No hard links here (a memory stick): the old file is renamed
        // aside, and for a moment there is no file under the name.
        if (::rename(finalPath.constData(), keptPath.constData()) != 0)
            fail(errno);
    }
    if (::rename(QFile::encodeName(temporary).constData(), finalPath.constData()) != 0) {
        const int error = errno;
        if (!QFileInfo::exists(finalName))
            ::rename(keptPath.constData(), finalPath.constData());
        else
            RemoveFile(kept);
        fail(error);
    }
    lock.Release();
    try {
        TKVConnection check;
        check.Attach(finalName);
        check.Detach();
    } catch (const EKVError &AError) {
        // Another program that opened the new file meanwhile keeps it, and
        // the old one stays beside it; otherwise the old file goes back in
        // place of the one that does not open.
        if (KVDatabaseFileHeld(finalName)) {
            if (ALog)
                ALog->AddLogLine(QStringLiteral("Прежний файл оставлен: %1").arg(Shown(kept)));
            return;
        }
        ::rename(keptPath.constData(), finalPath.constData());
        throw EFileError(failed.arg(Shown(ABackupFile),
                                    QStringLiteral("Восстановленная база данных не открывается, файл \"%1\" оставлен "
                                                   "прежним.\n%2")
                                        .arg(Shown(finalName), EngineDetail(AError))));
    }
    RemoveFile(kept);
    if (ALog)
        ALog->AddLogLine(QStringLiteral("База данных восстановлена: %1").arg(Shown(finalName)));
}

QStringList KVRotateAutoBackups(const QString &AFolder, const QString &ADataBaseFile, int AKeep)
{
    const QDir folder(AFolder);
    const QString prefix = BaseName(ADataBaseFile) + SAutoMark + KVBackupDatabaseKey(ADataBaseFile) + u'_';
    QFileInfoList backups;
    for (const QFileInfo &info : folder.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
        const QString name = info.fileName();
        if (name.startsWith(prefix) && name.endsWith(SExtension))
            backups << info;
    }
    // Newest first.
    std::sort(backups.begin(), backups.end(), [](const QFileInfo &A, const QFileInfo &B) {
        const QDateTime a = A.lastModified();
        const QDateTime b = B.lastModified();
        return a != b ? a > b : A.fileName() > B.fileName();
    });
    QStringList removed;
    for (int i = std::max(AKeep, 0); i < backups.size(); ++i) {
        if (QFile::remove(backups.at(i).absoluteFilePath())) {
            removed << backups.at(i).absoluteFilePath();
            QFile::remove(KVBackupChecksumFileName(backups.at(i).absoluteFilePath()));
        }
    }
    return removed;
}

TKVAutoBackup KVBackupBeforeChange(TdmMain &ADm, IKVProgress *AProgress, IKVLog *ALog)
{
    TKVAutoBackup result;
    if (!ADm.Options().AutoBackup || !ADm.GetDBConnected())
        return result;
    const QString database = ADm.GetCurrentDataBaseFileName();
    const QString folder = KVBackupFolder(ADm.Options(), database);
    try {
        result.File = KVBackupDataBase(database, folder, true, AProgress, ALog, QDateTime::currentDateTime(),
                                       ADm.MainIBDatabase().Login());
        KVRotateAutoBackups(folder, database);
    } catch (const EKVError &AError) {
        result.File.clear();
        TKVMessageService *messages = ADm.MessageService();
        const QString question = AError.Message() + QStringLiteral("\n\nПродолжить без резервной копии?");
        result.Proceed = messages && messages->ShowMessage(question, mtWarning, TKVButtons(mbYes) | mbNo) == mbYes;
    }
    return result;
}

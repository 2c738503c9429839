#include "core/KVBackup.h"

#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/Options.h"
#include "core/SafeFile.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString SExtension = QStringLiteral(".fbk");
const QString SAutoMark = QStringLiteral("_auto_");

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
    try {
        KVServiceBackupStream(ADataBaseFile, ALogin, [&](const char *AData, qsizetype ASize) {
            if (!file.Write(QByteArray::fromRawData(AData, ASize)))
                return false;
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

QString KVBackupFileName(const QString &AFolder, const QString &ADataBaseFile, const QDateTime &AMoment,
                         bool AAutomatic)
{
    const QString stem = AAutomatic
                             ? BaseName(ADataBaseFile) + SAutoMark + AMoment.toString(QStringLiteral("yyyy-MM-dd_HHmmss"))
                             : BaseName(ADataBaseFile) + u'_' + AMoment.toString(QStringLiteral("yyyy-MM-dd_HHmm"));
    const QDir folder(AFolder);
    QString name = folder.filePath(stem + SExtension);
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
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
    if (!SyncFile(temporary) || !GiveName(temporary, target)) {
        const int error = errno;
        RemoveFile(temporary);
        throw EFileError(failed.arg(Shown(ADataBaseFile),
                                    QStringLiteral("Файл \"%1\": %2.").arg(Shown(target), KVSystemErrorText(error))));
    }
    if (ALog)
        ALog->AddLogLine(QStringLiteral("Резервная копия записана: %1").arg(Shown(target)));
}

void KVRestoreDataBase(const QString &ABackupFile, const QString &ANewFile, const QString &AOpenFile, bool AReplace,
                       IKVProgress *AProgress, IKVLog *ALog)
{
    const QString failed = QStringLiteral("Не удалось восстановить базу данных из резервной копии \"%1\".\n%2");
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
    if (exists && !AReplace)
        throw EFileError(QStringLiteral("Файл \"%1\" уже существует. Резервная копия восстанавливается только в новый "
                                        "файл.")
                             .arg(Shown(ANewFile)));
    if (exists && !target.isFile())
        throw EFileError(QStringLiteral("\"%1\" не является файлом.").arg(Shown(ANewFile)));
    if (SameFile(ABackupFile, ANewFile))
        throw EFileError(QStringLiteral("Резервную копию нельзя восстановить в её же файл \"%1\".").arg(Shown(ANewFile)));
    if (!target.absoluteDir().exists())
        throw EFileError(failed.arg(Shown(ABackupFile),
                                    QStringLiteral("Папка \"%1\" не существует.").arg(Shown(target.absolutePath()))));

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
    const bool named = SyncFile(temporary)
                       && (AReplace ? ::rename(QFile::encodeName(temporary).constData(),
                                               QFile::encodeName(finalName).constData()) == 0
                                    : GiveName(temporary, finalName));
    if (!named) {
        const int error = errno;
        RemoveFile(temporary);
        throw EFileError(failed.arg(Shown(ABackupFile),
                                    QStringLiteral("Файл \"%1\": %2.").arg(Shown(finalName), KVSystemErrorText(error))));
    }
    if (ALog)
        ALog->AddLogLine(QStringLiteral("База данных восстановлена: %1").arg(Shown(finalName)));
}

QStringList KVRotateAutoBackups(const QString &AFolder, const QString &ADataBaseFile, int AKeep)
{
    const QDir folder(AFolder);
    const QString prefix = BaseName(ADataBaseFile) + SAutoMark;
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
        if (QFile::remove(backups.at(i).absoluteFilePath()))
            removed << backups.at(i).absoluteFilePath();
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

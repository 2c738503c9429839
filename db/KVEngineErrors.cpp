/*
 * Turns a database engine error into one of the cases of TKVEngineErrorKind and into the text
 * shown for it. KVClassifyEngineError tests the error's codes in a fixed order, and the first test
 * that matches wins. It also reads the error's arguments: file names it checks against the lock
 * folder, the mount of a refused file, and the operation of an I/O failure. KVConnectionLost and
 * KVErrorText both classify through it, and KVErrorText puts the case's sentence before the
 * engine's own message.
 */
#include "db/KVEngineErrors.h"

#include "db/KVConnection.h"
#include "model/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <cerrno>
#include <sys/statvfs.h>

namespace {

// Whether APath (a file, or a name whose folder exists) lies on a file
// system mounted read-only.
bool OnReadOnlyMount(const QString &APath)
{
    // A name that does not exist yet is probed through its folder. If statvfs fails, the answer is
    // false, so the caller reports NoAccess.
    QFileInfo info(APath);
    const QString probe = info.exists() ? info.absoluteFilePath() : info.absolutePath();
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(probe).constData(), &fs) != 0)
        return false;
    return (fs.f_flag & ST_RDONLY) != 0;
}

bool InsideFolder(const QString &APath, const QString &AFolder)
{
    if (AFolder.isEmpty() || !QDir::isAbsolutePath(APath))
        return false;
    const QString path = QDir::cleanPath(APath);
    const QString folder = QDir::cleanPath(AFolder);
    // The added '/' keeps "/run/lockx" from counting as inside "/run/lock". Both sides are cleaned
    // first, so "/run/lock/" and "/run/lock/." match the folder itself.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool MentionsLockFolder(const EDatabaseError &AError)
{
    const QString folder = KVEngineLockFolder().Path;
    for (const QString &argument : AError.Arguments()) {
        if (InsideFolder(argument, folder))
            return true;
    }
    return false;
}

} // namespace

TKVEngineErrorKind KVClassifyEngineError(const EDatabaseError &AError)
{
    // The lock folder is tested first, so an error carrying a lock file's name is reported as
    // LockFolder even when its codes would fit a later case.
    if (AError.HasGdsCode(isc_lock_dir_access) || MentionsLockFolder(AError))
        return TKVEngineErrorKind::LockFolder;
    if (AError.HasGdsCode(isc_login))
        return TKVEngineErrorKind::Login;
    // A broken connection is checked before isc_network_error. An error carrying both codes is
    // therefore ConnectionLost rather than NoServer.
    for (long code : {isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost, isc_att_shutdown,
                      isc_shutdown, isc_net_server_shutdown}) {
        if (AError.HasGdsCode(code))
            return TKVEngineErrorKind::ConnectionLost;
    }
    if (AError.HasGdsCode(isc_network_error))
        return TKVEngineErrorKind::NoServer;
    if (AError.HasGdsCode(isc_already_opened))
        return TKVEngineErrorKind::Busy;
    if (AError.HasGdsCode(isc_no_priv)) {
        const QStringList &arguments = AError.Arguments();
        // The file name is taken from the last argument; with no arguments the case is NoAccess.
        const QString file = arguments.isEmpty() ? QString() : arguments.constLast();
        return !file.isEmpty() && OnReadOnlyMount(file) ? TKVEngineErrorKind::ReadOnlyMedium
                                                        : TKVEngineErrorKind::NoAccess;
    }
    if (AError.HasGdsCode(isc_io_error)) {
        const QStringList &arguments = AError.Arguments();
        // The first argument names the failed operation, for example "lock" or "read"; with no
        // arguments the operation is empty.
        const QString operation = arguments.isEmpty() ? QString() : arguments.constFirst();
        switch (AError.OsError()) {
        case EACCES:
        case EPERM:
            return TKVEngineErrorKind::NoAccess;
        case EROFS:
            return TKVEngineErrorKind::ReadOnlyMedium;
        case ENOENT:
        case ESTALE:
            return TKVEngineErrorKind::Vanished;
        case 0:
            // The engine's "lock" is the file lock another engine holds; a
            // read without a system error is a read past the end.
            if (operation == QLatin1String("lock"))
                return TKVEngineErrorKind::Busy;
            if (operation == QLatin1String("read"))
                return TKVEngineErrorKind::Vanished;
            break;
        default:
            // EWOULDBLOCK and EAGAIN may share one value, so they cannot both be case labels; they
            // are compared here instead.
            if (operation == QLatin1String("lock") && (AError.OsError() == EWOULDBLOCK || AError.OsError() == EAGAIN))
                return TKVEngineErrorKind::Busy;
            break;
        }
        // An I/O error that none of the cases above fits is Other and never reaches the checks for
        // a damaged database.
        return TKVEngineErrorKind::Other;
    }
    for (long code : {isc_bad_db_format, isc_wrong_ods, isc_db_corrupt, isc_badpage, isc_bad_checksum, isc_badblk,
                      isc_bug_check}) {
        if (AError.HasGdsCode(code))
            return TKVEngineErrorKind::NotADatabase;
    }
    return TKVEngineErrorKind::Other;
}

QString KVEngineErrorSentence(TKVEngineErrorKind AKind)
{
    switch (AKind) {
    case TKVEngineErrorKind::Other:
        // Other falls out to the empty string; since the switch has no default, a compiler can
        // warn about a new kind that is left out.
        break;
    case TKVEngineErrorKind::Busy:
        return QStringLiteral("Файл базы данных уже открыт другой программой (возможно, в другом окне Kovrin)");
    case TKVEngineErrorKind::NotADatabase:
        return QStringLiteral("База данных неизвестного типа или она повреждена");
    case TKVEngineErrorKind::NoAccess:
        return QStringLiteral("Нет прав на чтение или запись файла базы данных");
    case TKVEngineErrorKind::ReadOnlyMedium:
        return QStringLiteral("Файл базы данных находится на носителе, доступном только для чтения");
    case TKVEngineErrorKind::Vanished:
        return QStringLiteral("Файл базы данных исчез или был обрезан");
    case TKVEngineErrorKind::LockFolder:
        return QStringLiteral("Папка файлов блокировки сервера базы данных непригодна для работы "
                              "(её задаёт переменная окружения FIREBIRD_LOCK)");
    case TKVEngineErrorKind::Login:
        return QStringLiteral("Сервер базы данных не принял имя пользователя или пароль");
    case TKVEngineErrorKind::NoServer:
        return QStringLiteral("Нет связи с сервером базы данных");
    case TKVEngineErrorKind::ConnectionLost:
        return QStringLiteral("Соединение с базой данных потеряно");
    }
    return QString();
}

bool KVConnectionLost(const EKVError &AError)
{
    const auto *engine = dynamic_cast<const EDatabaseError *>(&AError);
    // An error that does not come from the engine never counts as a lost connection.
    if (!engine)
        return false;
    const TKVEngineErrorKind kind = KVClassifyEngineError(*engine);
    return kind == TKVEngineErrorKind::ConnectionLost || kind == TKVEngineErrorKind::NoServer;
}

QString KVErrorText(const EKVError &AError)
{
    const auto *engine = dynamic_cast<const EDatabaseError *>(&AError);
    if (!engine)
        return AError.Message();
    const QString sentence = KVEngineErrorSentence(KVClassifyEngineError(*engine));
    if (sentence.isEmpty())
        return AError.Message();
    // For Busy the result is the Busy sentence, a blank line, then the engine's message; for Other
    // only the message is returned.
    return sentence + QStringLiteral("\n\n") + AError.Message();
}

/*
 * Checks, creates and extends database files of the program's structure. KVInspectDatabaseFile
 * tests a file without changing it: it resolves the path, looks for a lock file, checks the table
 * names with KVTableNamesValid and reads the SYS_VAR rows. It maps engine errors to the
 * TKVDatabaseCheckResult codes, whose texts come from KVDatabaseCheckMessage. KVCreateDatabase
 * builds a file under a temporary name by running KVCreateSchema, the optional filler and
 * KVWriteStructureVersion in that order, then renames it into place. The functions that start a
 * transaction on the given connection commit it, or roll it back and rethrow; KVReadDBId and
 * KVSyncGenerators use the caller's active transaction.
 */
#include "schema/KVSchema.h"

#include "db/KVConnection.h"
#include "db/KVDatabaseFile.h"
#include "db/KVEngineErrors.h"
#include "schema/KVProgramTables.h"
#include "schema/KVSchemaSql.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Wraps the name in double quotes and doubles any quote inside it: SYS_VAR gives "SYS_VAR", and
// a"b gives "a""b". Once quoted, the name keeps the letter case it is stored under, which the
// SYS_VAR lookup in KVInspectDatabaseFile relies on.
QString QuotedName(const QString &AName)
{
    QString quoted = AName;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The longest name a folder of AFolder's file system takes, in bytes.
qint64 NameMax(const QString &AFolder)
{
    // pathconf returns -1 when the limit is indeterminate or the call fails; NAME_MAX is then used
    // instead.
    const long limit = ::pathconf(QFile::encodeName(AFolder).constData(), _PC_NAME_MAX);
    return limit > 0 ? qint64(limit) : qint64(NAME_MAX);
}

// A name in the target folder that is not taken, for building a file that is
// renamed into place when complete.
QString TemporaryName(const QString &AFileName)
{
    // Tries attempts 0, 1, 2 and so on until a name is free. The symlink test is needed because
    // exists() follows links, so a dangling link reports false yet still occupies the name.
    for (int attempt = 0;; ++attempt) {
        const QString name = KVTemporaryDatabaseName(AFileName, QCoreApplication::applicationPid(), attempt);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

// ".NAME.PID-N.part"
const QRegularExpression &PartFilePattern()
{
    // Group 1 captures the process id: in ".base.fdb.4321-0.part" it is 4321. The pattern is
    // anchored at the end, so the greedy .+ still leaves the last digits-dash-digits before
    // ".part" to the groups.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.(\\d+)-\\d+\\.part$"));
    return pattern;
}

bool ProcessRuns(qint64 APid)
{
    // Ids outside 1 to the largest pid_t are refused: 0 and negative values would make kill()
    // address process groups, and larger ones would not survive the cast.
    if (APid <= 0 || APid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 only tests whether the process exists. EPERM means it exists but belongs to another
    // user, so it still counts as running.
    return ::kill(pid_t(APid), 0) == 0 || errno == EPERM;
}

// Raises EFileError at the first failing test, in this order: an empty or blank name, anything
// already at the target (a dangling symlink counts too), a missing parent or one that is not a
// folder, a parent that is not writable, and a description over 255 characters, which is the width
// of the SYS_VAR column it is stored in.
void CheckTarget(const QString &AFileName, const QString &ADescription)
{
    if (AFileName.trimmed().isEmpty())
        throw EFileError(QStringLiteral("Не указано имя файла базы данных"));
    const QFileInfo target(AFileName);
    if (target.exists() || target.isSymLink())
        throw EFileError(QStringLiteral("Файл %1 уже существует").arg(AFileName));
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists() || !folder.isDir())
        throw EFileError(QStringLiteral("Папка %1 не существует").arg(QDir::toNativeSeparators(folder.filePath())));
    if (!folder.isWritable())
        throw EFileError(QStringLiteral("Нет прав на запись в папку %1").arg(QDir::toNativeSeparators(folder.filePath())));
    if (ADescription.size() > 255)
        throw EFileError(QStringLiteral("Описание базы данных длиннее 255 символов"));
}

} // namespace

void KVRunStatementGroup(TKVConnection &AConnection, const QStringList &AStatements)
{
    TKVTransaction &transaction = AConnection.Transaction();
    transaction.Start();
    try {
        for (const QString &statement : AStatements)
            AConnection.ExecuteImmediate(statement);
        transaction.Commit();
    } catch (...) {
        // Rolls back on any exception, not only engine errors, and rethrows it unchanged.
        transaction.Rollback();
        throw;
    }
}

// The names are upper case. KVTableNamesValid upper-cases each name it finds before comparing it
// with them, so a table stored in any case still matches.
const QStringList &KVRequiredTableNames()
{
    static const QStringList names = {
        QStringLiteral("CFG_LOCAL"), QStringLiteral("SYS_VAR"), QStringLiteral("T_BASE_PARAM"),
        QStringLiteral("T_CASE"), QStringLiteral("T_CLASS"), QStringLiteral("T_ELEMENT_ANALOG"),
        QStringLiteral("T_ELEMENT_AVAIL"), QStringLiteral("T_ELEMENT_SUPPLIER"), QStringLiteral("T_ELEMENT_TYPE"),
        QStringLiteral("T_MAKER"), QStringLiteral("T_NOTE"), QStringLiteral("T_PARAM"), QStringLiteral("T_PIN"),
        QStringLiteral("T_PROJECT"), QStringLiteral("T_PROJECT_ITEM"), QStringLiteral("T_PSP"),
        QStringLiteral("T_PSP_ITEM"), QStringLiteral("T_STORAGE"), QStringLiteral("T_SUPPLIER"),
        QStringLiteral("T_UNIT"), QStringLiteral("T_FAVORITES"),
    };
    return names;
}

bool KVTableNamesValid(const QStringList &ANames)
{
    const QStringList &required = KVRequiredTableNames();
    // The program's own tables may stand beside the required ones, each once
    // and in the case they were made in.
    QStringList names;
    QSet<QString> own;
    for (const QString &name : ANames) {
        // Program tables are recognised only after trimming and only in exact case. A name in
        // another case falls through to the required list below, where it makes the count or the
        // match fail.
        const QString trimmed = name.trimmed();
        if (KVProgramTableNames().contains(trimmed)) {
            if (own.contains(trimmed))
                return false;
            own.insert(trimmed);
        } else {
            names << name;
        }
    }
    // Example: the 21 required names plus KV_FAVORITE leave 21 in names and pass; 20 required
    // names plus KV_FAVORITE leave 20 and fail here.
    if (names.size() != required.size())
        return false;
    // Each required table must be matched once: "T_CLASS" and "t_class" side
    // by side would otherwise hide a missing table.
    QSet<QString> seen;
    for (const QString &name : std::as_const(names)) {
        const QString upper = name.trimmed().toUpper();
        if (!required.contains(upper) || seen.contains(upper))
            return false;
        seen.insert(upper);
    }
    return true;
}

// kvdcEngineError has no case of its own, so it shares the default text with any code outside the
// enum; the engine's own words go to TKVDatabaseFileInfo::Detail instead.
QString KVDatabaseCheckMessage(int AResult)
{
    switch (AResult) {
    case kvdcOk:
        return QString();
    case kvdcFileNotFound:
        return QStringLiteral("Файл базы данных не найден");
    case kvdcUnknownType:
        return QStringLiteral("База данных неизвестного типа или она повреждена");
    case kvdcUnsupportedVersion:
        return QStringLiteral("Неподдерживаемая версия базы данных");
    case kvdcLocked:
        return QStringLiteral("Файл базы данных заблокирован");
    case kvdcBusy:
        return KVEngineErrorSentence(TKVEngineErrorKind::Busy);
    case kvdcNoAccess:
        return KVEngineErrorSentence(TKVEngineErrorKind::NoAccess);
    case kvdcReadOnlyMedium:
        return KVEngineErrorSentence(TKVEngineErrorKind::ReadOnlyMedium);
    case kvdcLockFolder:
        return KVEngineErrorSentence(TKVEngineErrorKind::LockFolder);
    case kvdcCutShort:
        return KVEngineErrorSentence(TKVEngineErrorKind::Vanished);
    default:
        return QStringLiteral("Неизвестная ошибка при подключении к базе данных");
    }
}

namespace {

// The kinds that concern a server, a login or a lost connection, and Other, all become
// kvdcEngineError.
int CheckResultOf(const EDatabaseError &AError)
{
    switch (KVClassifyEngineError(AError)) {
    case TKVEngineErrorKind::Busy:
        return kvdcBusy;
    case TKVEngineErrorKind::NotADatabase:
        return kvdcUnknownType;
    case TKVEngineErrorKind::NoAccess:
        return kvdcNoAccess;
    case TKVEngineErrorKind::ReadOnlyMedium:
        return kvdcReadOnlyMedium;
    case TKVEngineErrorKind::Vanished:
        return kvdcCutShort;
    case TKVEngineErrorKind::LockFolder:
        return kvdcLockFolder;
    case TKVEngineErrorKind::Login:
    case TKVEngineErrorKind::NoServer:
    case TKVEngineErrorKind::ConnectionLost:
    case TKVEngineErrorKind::Other:
        break;
    }
    return kvdcEngineError;
}

} // namespace

TKVDatabaseFileInfo KVInspectDatabaseFile(const QString &AFileName)
{
    TKVDatabaseFileInfo info;
    // Sets the code and its message and returns a copy of info, so whatever was read before a
    // failure, such as the description or the versions, stays in the result.
    auto finish = [&info](int AResult) {
        info.Result = AResult;
        info.Message = KVDatabaseCheckMessage(AResult);
        return info;
    };
    if (AFileName.isEmpty())
        return finish(kvdcFileNotFound);
    // The lock file that counts is the one beside the real file.
    const QString fileName = KVCanonicalDatabasePath(AFileName);
    if (KVDatabaseFileMissing(fileName))
        return finish(kvdcFileNotFound);
    if (KVDatabaseLockFileTaken(fileName))
        return finish(kvdcLocked);

    TKVConnection connection;
    try {
        connection.Attach(fileName);
        const QStringList names = connection.UserTableNames();
        // A file whose tables do not match is reported as an unknown type and detached at once,
        // without reading SYS_VAR.
        if (!KVTableNamesValid(names)) {
            connection.Detach();
            return finish(kvdcUnknownType);
        }
        // The table may be stored under a name in another letter case.
        QString sysVar;
        for (const QString &name : names) {
            // When several names match, the last one wins; KVTableNamesValid has already refused a
            // table listed in two letter cases.
            if (name.compare(QLatin1String("SYS_VAR"), Qt::CaseInsensitive) == 0)
                sysVar = name;
        }
        connection.Transaction().Start(true);
        TKVQuery query(connection, QStringLiteral("SELECT S_PARAM, V_INTEGER, V_STRING FROM %1 ORDER BY ID")
                                       .arg(QuotedName(sysVar)));
        // Names are compared exactly as written; a later row of the same
        // name overrides an earlier one, as when the connection loads them.
        for (query.Open(); !query.Eof(); query.Next()) {
            const QString name = query.AsString(QStringLiteral("S_PARAM"));
            if (name == QLatin1String("DBID")) {
                info.HasDBId = true;
                info.DBId = query.AsUInt(QStringLiteral("V_INTEGER"));
            } else if (name == QLatin1String("DBDESCRIPTION")) {
                info.Description = query.AsString(QStringLiteral("V_STRING"));
            } else if (name == QLatin1String("MAJORVERSION")) {
                info.MajorVersion = int(query.AsInt(QStringLiteral("V_INTEGER")));
            } else if (name == QLatin1String("MINORVERSION")) {
                info.MinorVersion = int(query.AsInt(QStringLiteral("V_INTEGER")));
            } else if (name == QLatin1String("BUILDVERSION")) {
                info.BuildVersion = int(query.AsInt(QStringLiteral("V_INTEGER")));
            }
        }
        query.Close();
        connection.Transaction().Commit();
        connection.Detach();
    } catch (const EKVError &e) {
        info.Detail = e.Message();
        try {
            connection.Detach();
        } catch (const EKVError &) {
        }
        const auto *engine = dynamic_cast<const EDatabaseError *>(&e);
        return finish(engine ? CheckResultOf(*engine) : kvdcEngineError);
    }
    // Reached only when the file opened and was read without error. An absent version row leaves 0
    // and so fails this test, as does any version other than the one this program writes.
    if (info.MajorVersion != KVDBMajorVersion || info.MinorVersion != KVDBMinorVersion
        || info.BuildVersion != KVDBBuildVersion)
        return finish(kvdcUnsupportedVersion);
    return finish(kvdcOk);
}

int KVCheckDatabaseFile(const QString &AFileName, QString *AMessage)
{
    const TKVDatabaseFileInfo info = KVInspectDatabaseFile(AFileName);
    if (AMessage)
        *AMessage = info.Message;
    return info.Result;
}

void KVCreateSchema(TKVConnection &AConnection, quint32 ADBId, const QString &ADescription)
{
    // Tables, generators, indices and the exception are committed in the first group, before the
    // routines that name them are created in the second.
    KVRunStatementGroup(AConnection, KVSchemaTableStatements());
    KVRunStatementGroup(AConnection, KVSchemaRoutineStatements());

    TKVTransaction &transaction = AConnection.Transaction();
    transaction.Start();
    try {
        TKVQuery insert(AConnection, QStringLiteral(
            "INSERT INTO SYS_VAR (S_PARAM, V_INTEGER, V_STRING) VALUES (:VAR_S_PARAM, :VAR_V_INTEGER, :VAR_V_STRING)"));
        // Binds the three parameters of the one prepared statement and executes it once per row.
        auto add = [&insert](const char *AName, const QVariant &AInteger, const QString &AString) {
            insert.SetText(QStringLiteral("VAR_S_PARAM"), QLatin1String(AName));
            insert.SetValue(QStringLiteral("VAR_V_INTEGER"), AInteger);
            insert.SetTextOrNull(QStringLiteral("VAR_V_STRING"), AString);
            insert.Execute();
        };
        // DBID is stored with no text and DBDESCRIPTION with no number; each value goes only into
        // its own column.
        add("DBID", QVariant(qint64(ADBId)), QString());
        add("DBDESCRIPTION", QVariant(), ADescription);
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        throw;
    }
}

void KVEnsureSchemaAdditions(TKVConnection &AConnection)
{
    // Each index is checked and, when missing, created in a transaction of its own, so the indices
    // made before a refusal stay committed.
    for (const TKVExpressionIndex &index : KVSchemaExpressionIndices()) {
        TKVTransaction &transaction = AConnection.Transaction();
        transaction.Start();
        try {
            TKVQuery query(AConnection, QStringLiteral(
                "SELECT 1 FROM RDB$DATABASE WHERE EXISTS "
                "(SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME = :VAR_NAME)"));
            query.SetText(QStringLiteral("VAR_NAME"), index.Name);
            query.Open();
            const bool exists = !query.Eof();
            query.Close();
            if (!exists)
                AConnection.ExecuteImmediate(KVExpressionIndexStatement(index));
            transaction.Commit();
        } catch (...) {
            transaction.Rollback();
            throw;
        }
    }
    // The statistics are refreshed even when every index already existed.
    KVRefreshSearchStatistics(AConnection);
}

void KVRefreshSearchStatistics(TKVConnection &AConnection)
{
    TKVTransaction &transaction = AConnection.Transaction();
    transaction.Start();
    try {
        QStringList names;
        // RDB$SYSTEM_FLAG = 0 leaves out the engine's own system indices; only user indices of
        // T_PARAM are refreshed.
        TKVQuery query(AConnection, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE "
                                                   "RDB$RELATION_NAME = 'T_PARAM' AND RDB$SYSTEM_FLAG = 0"));
        for (query.Open(); !query.Eof(); query.Next())
            names << query.AsString(QStringLiteral("RDB$INDEX_NAME")).trimmed();
        // The catalogue query is closed before the SET STATISTICS statements run, so no cursor is
        // open while they execute.
        query.Close();
        // The names come from the database's own catalogue; quoted, they
        // can only name an index.
        for (const QString &name : std::as_const(names)) {
            QString quoted = name;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            AConnection.ExecuteImmediate(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(quoted));
        }
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        throw;
    }
}

void KVWriteStructureVersion(TKVConnection &AConnection)
{
    TKVTransaction &transaction = AConnection.Transaction();
    transaction.Start();
    try {
        TKVQuery insert(AConnection, QStringLiteral(
            "INSERT INTO SYS_VAR (S_PARAM, V_INTEGER) VALUES (:VAR_S_PARAM, :VAR_V_INTEGER)"));
        // All three version rows go in one transaction: the file ends up with all of them or none.
        for (const auto &[name, value] : {std::pair{"MAJORVERSION", KVDBMajorVersion},
                                          std::pair{"MINORVERSION", KVDBMinorVersion},
                                          std::pair{"BUILDVERSION", KVDBBuildVersion}}) {
            insert.SetText(QStringLiteral("VAR_S_PARAM"), QLatin1String(name));
            insert.SetInt(QStringLiteral("VAR_V_INTEGER"), value);
            insert.Execute();
        }
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        throw;
    }
}

QString KVTemporaryDatabaseName(const QString &AFileName, qint64 APid, int AAttempt)
{
    const QFileInfo target(AFileName);
    const QString folder = target.absolutePath();
    const QString suffix = QStringLiteral(".%1-%2.part").arg(APid).arg(AAttempt);
    // The target's own name is shortened, never the marks the name is
    // recognised by: a name at the limit still gets a temporary name.
    QString name = target.fileName();
    // Example: with a limit of 255 bytes and the suffix ".4321-0.part" (12 bytes), room is 255 - 1
    // - 12 = 242, the 1 being the leading dot. A name of 250 bytes is cut to 242, counted in
    // encoded bytes, not characters.
    const qint64 room = NameMax(folder) - 1 - QFile::encodeName(suffix).size();
    while (!name.isEmpty() && QFile::encodeName(name).size() > room) {
        name.chop(1);
        // A character outside the Basic Multilingual Plane is a surrogate pair in QString. When a
        // chop leaves a high surrogate last, that is dropped too, so no lone half is encoded.
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return QDir(folder).filePath(QLatin1Char('.') + name + suffix);
}

int KVRemoveStalePartFiles(const QString &AFolder)
{
    const QDir dir(AFolder);
    // QDir::Hidden is needed because the names start with a dot. The glob only pre-selects; the
    // pattern below decides which files are candidates.
    const QStringList names = dir.entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString &name : names) {
        const QRegularExpressionMatch match = PartFilePattern().match(name);
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        // Files of this process and of any running process are left alone, including a file whose
        // id now belongs to an unrelated running process.
        if (pid == QCoreApplication::applicationPid() || ProcessRuns(pid))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info;
        // lstat does not follow links, so a symlink or any other entry that is not a regular file
        // is never removed, even when it is named like a part file.
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // The engine holds a file it has open under an exclusive file lock;
        // a file on a share may belong to a process of another machine.
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        // The file is unlinked only if the lock was taken without waiting, and while that lock is
        // held. The descriptor is closed on every path after a successful open.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

void KVCreateDatabase(const QString &AFileName, quint32 ADBId, const QString &ADescription)
{
    // Passes an empty filler, which the other overload tests and skips.
    KVCreateDatabase(AFileName, ADBId, ADescription, TKVDatabaseFiller());
}

void KVCreateDatabase(const QString &AFileName, quint32 ADBId, const QString &ADescription,
                      const TKVDatabaseFiller &AFill)
{
    CheckTarget(AFileName, ADescription);
    // Failures here raise nothing: KVRemoveStalePartFiles skips what it cannot remove.
    KVRemoveStalePartFiles(QFileInfo(AFileName).absolutePath());
    const QString temporary = TemporaryName(AFileName);
    TKVConnection connection;
    // Detaches first, ignoring a second failure, and then removes the file. It runs on every
    // failure after Create, including one in Create itself.
    auto discard = [&connection, &temporary] {
        try {
            connection.Detach();
        } catch (const EKVError &) {
        }
        QFile::remove(temporary);
    };
    try {
        connection.Create(temporary);
        KVCreateSchema(connection, ADBId, ADescription);
        if (AFill)
            AFill(connection);
        KVWriteStructureVersion(connection);
        connection.Detach();
    } catch (const EDatabaseError &e) {
        discard();
        throw EDatabaseError(QStringLiteral("Ошибка при создании базы данных %1: %2")
                                 .arg(QDir::toNativeSeparators(AFileName), e.Message()),
                             e);
    } catch (...) {
        discard();
        throw;
    }
    // rename() never replaces an existing file: a file that appeared at the
    // target meanwhile is left alone.
    if (!QFile::rename(temporary, AFileName)) {
        // Checked after the rename fails, to tell a file that appeared at the target apart from
        // other failures. The temporary file is removed in both cases.
        const bool exists = QFileInfo::exists(AFileName);
        QFile::remove(temporary);
        if (exists)
            throw EFileError(QStringLiteral("Файл %1 уже существует").arg(AFileName));
        throw EFileError(QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(AFileName)));
    }
}

quint32 KVReadDBId(TKVConnection &AConnection)
{
    // Of several DBID rows, the one with the highest ID wins; rows whose value is NULL are passed
    // over.
    TKVQuery query(AConnection, QStringLiteral(
        "SELECT FIRST 1 V_INTEGER FROM SYS_VAR WHERE S_PARAM = 'DBID' AND V_INTEGER IS NOT NULL ORDER BY ID DESC"));
    query.Open();
    if (query.Eof())
        throw EDatabaseError(QStringLiteral("В таблице SYS_VAR нет переменной DBID"));
    return query.AsUInt(QStringLiteral("V_INTEGER"));
}

void KVSyncGenerators(TKVConnection &AConnection)
{
    for (const TKVGeneratorOf &generator : KVSchemaGenerators()) {
        TKVQuery read(AConnection, QStringLiteral(
            "SELECT GEN_ID(%1, 0) AS CURRENTID, (SELECT MAX(ID) FROM %2) AS MAXID FROM RDB$DATABASE")
                                       .arg(generator.Generator, generator.Table));
        read.Open();
        const qint64 current = read.AsInt(QStringLiteral("CURRENTID"));
        // IDs are unsigned in memory and stored with their bit pattern.
        const qint64 highest = qint64(read.AsUInt(QStringLiteral("MAXID")));
        read.Close();
        // Example: with the generator at 100 and the highest ID at 150, the step adds 50, so the
        // next GEN_ID(…, 1) gives 151. A generator already at or above the highest ID is left
        // where it is.
        if (highest > current) {
            TKVQuery step(AConnection, QStringLiteral("SELECT GEN_ID(%1, %2) AS NEWID FROM RDB$DATABASE")
                                           .arg(generator.Generator)
                                           .arg(highest - current));
            // Opening the query is what performs the increment; the returned value is not read.
            step.Open();
        }
    }
}

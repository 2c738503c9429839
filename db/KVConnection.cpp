#include "db/KVConnection.h"
#include "db/KVDatabaseAddress.h"

#include "db/KVDatabaseFile.h"
#include "db/KVEngineErrors.h"
#include "db/KVEngineStatus.h"
#include "db/KVSqlParams.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <QtEndian>

#include <firebird/Interface.h>
#include <ibase.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Firebird;
using TStatus = TKVEngineStatus;

namespace {

constexpr unsigned KVDialect = 3;
constexpr unsigned KVCharSetNone = 0;
constexpr unsigned KVCharSetOctets = 1;
constexpr unsigned KVCharSetUtf8 = 4;
// Text parameters are passed as UTF-8 VARCHARs with room for as many
// characters as the engine describes, at most this many bytes; the engine
// converts them to the column's character set and refuses what that set
// cannot hold.
constexpr unsigned KVTextParamBytes = 32765;

unsigned BytesPerChar(unsigned ACharSet)
{
    switch (ACharSet) {
    case 3: // UNICODE_FSS
        return 3;
    case KVCharSetUtf8:
        return 4;
    default:
        return 1;
    }
}

// Moments are read as local times, one conversion per value. With TZ unset
// the C library looks at the system's zone file again (a stat of
// /etc/localtime) for every conversion, which costs more than the rest of
// reading a row; naming that same file in TZ once makes it read it once.
// Nothing changes for a process whose TZ is set, or without the file.
void PinLocalTimeZone()
{
    static const char systemZone[] = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QLatin1String(systemZone)))
        return;
    qputenv("TZ", QByteArray(":") + systemZone);
}

// Set once the engine has been reached, cleared by its shutdown.
std::atomic<bool> EngineInUse{false};

IMaster *Master()
{
    static IMaster *master = [] {
        KVPrepareEmbeddedEngine();
        PinLocalTimeZone();
        IMaster *result = fb_get_master_interface();
        EngineInUse = true;
        // A process whose main() did not shut the engine down does it as
        // its application object goes, still inside main(): at exit the
        // engine's own code is already being torn down.
        qAddPostRoutine(KVShutdownEngine);
        return result;
    }();
    return master;
}

QByteArray NativePath(const QString &AFileName)
{
    return QDir::toNativeSeparators(AFileName).toLocal8Bit();
}

template <typename T>
void Release(T *&AObject)
{
    if (AObject) {
        AObject->release();
        AObject = nullptr;
    }
}

// Text that a column without character set holds may come from another
// installation as windows-1251 bytes; valid UTF-8 is taken as it is.
QString DecodeUntyped(QByteArrayView ABytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(ABytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1251("windows-1251");
    return cp1251.decode(ABytes);
}

// Text for a column without character set: windows-1251 bytes, as other
// installations write and read it, when every character has one; else
// UTF-8, which DecodeUntyped takes back as it is.
QByteArray EncodeUntyped(const QString &AText)
{
    QStringEncoder cp1251("windows-1251", QStringEncoder::Flag::Stateless);
    const QByteArray bytes = cp1251.encode(AText);
    if (!cp1251.hasError())
        return bytes;
    return AText.toUtf8();
}

// Dates in messages count days from 17 November 1858; times count 1/10000 s.
constexpr qint64 KVDateEpochJulianDay = 2400001;

ISC_DATE EncodeDate(const QDate &ADate)
{
    return ISC_DATE(ADate.toJulianDay() - KVDateEpochJulianDay);
}

QDate DecodeDate(ISC_DATE ADate)
{
    return QDate::fromJulianDay(qint64(ADate) + KVDateEpochJulianDay);
}

ISC_TIME EncodeTime(const QTime &ATime)
{
    return ISC_TIME(ATime.msecsSinceStartOfDay()) * 10;
}

QTime DecodeTime(ISC_TIME ATime)
{
    return QTime::fromMSecsSinceStartOfDay(int(ATime / 10));
}

} // namespace

namespace {

TKVLockFolder &ChosenLockFolder()
{
    static TKVLockFolder folder;
    return folder;
}

// Makes AFolder (mode 0700) unless it exists, then tells why it may not be
// used, or an empty string.
QString LockFolderRefusal(const QString &AFolder)
{
    const QByteArray path = QFile::encodeName(AFolder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("Не удалось создать папку файлов блокировки %1: %2")
            .arg(QDir::toNativeSeparators(AFolder), QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return QStringLiteral("Папка файлов блокировки %1 недоступна: %2")
            .arg(QDir::toNativeSeparators(AFolder), QString::fromLocal8Bit(std::strerror(errno)));
    QString reason;
    if (!S_ISDIR(info.st_mode))
        reason = QStringLiteral("это не папка");
    else if (info.st_uid != ::geteuid())
        reason = QStringLiteral("она принадлежит другому пользователю");
    else if ((info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && info.st_gid != ::getegid()))
        reason = QStringLiteral("в неё могут писать другие пользователи");
    if (reason.isEmpty())
        return QString();
    return QStringLiteral("Папку файлов блокировки %1 нельзя использовать: %2. Удалите её или укажите "
                          "собственную папку в переменной окружения FIREBIRD_LOCK")
        .arg(QDir::toNativeSeparators(AFolder), reason);
}

} // namespace

TKVLockFolder KVChooseLockFolder(const QString &AExplicit, const QString &ARuntimeDir, const QString &ATempDir)
{
    TKVLockFolder folder;
    if (!AExplicit.isEmpty()) {
        folder.Path = AExplicit;
        folder.Explicit = true;
        return folder;
    }
    // The engine makes a missing lock folder by renaming a new one into
    // place, so the parent must be writable: both parents here are.
    const QFileInfo runtime(ARuntimeDir);
    if (!ARuntimeDir.isEmpty() && runtime.isAbsolute() && runtime.isDir())
        folder.Path = QDir(ARuntimeDir).filePath(QStringLiteral("kovrin-fblock"));
    else
        folder.Path = QDir(ATempDir).filePath(QStringLiteral("kovrin-fblock-%1").arg(::geteuid()));
    folder.Refusal = LockFolderRefusal(folder.Path);
    return folder;
}

void KVPrepareEmbeddedEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TKVLockFolder &folder = ChosenLockFolder();
    folder = KVChooseLockFolder(qEnvironmentVariable("FIREBIRD_LOCK"), qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                QDir::tempPath());
    // Without a folder of our own the engine would fall back to its default
    // one, which belongs to whoever used it first: nothing is set, and the
    // connection refuses to reach the engine.
    if (!folder.Explicit && folder.Refusal.isEmpty())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder.Path));
}

const TKVLockFolder &KVEngineLockFolder()
{
    KVPrepareEmbeddedEngine();
    return ChosenLockFolder();
}

namespace {

// Keeps the engine's plugins (loaded by the client library from its plugin
// folder) in memory until the process ends. The shutdown stops the
// engine's work, but a worker thread of a service can still be on its way
// out when the client library unloads the plugin at exit; its code must
// still be there.
int PinEnginePlugin(struct dl_phdr_info *AInfo, size_t, void *)
{
    const char *name = AInfo->dlpi_name;
    if (name && std::strstr(name, "/firebird/") && std::strstr(name, "/plugins/"))
        ::dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void KVShutdownEngine()
{
    if (!EngineInUse.exchange(false))
        return;
    ::dl_iterate_phdr(PinEnginePlugin, nullptr);
    // No time limit: the call returns when the engine has stopped.
    IProvider *provider = Master()->getDispatcher();
    TStatus status;
    provider->shutdown(&status, 0, fb_shutrsn_app_stopped);
    provider->release();
}

namespace {

// Raised in place of reaching the engine when no lock folder may be used.
void RequireLockFolder()
{
    const TKVLockFolder &folder = KVEngineLockFolder();
    if (!folder.Refusal.isEmpty())
        throw EDatabaseError(folder.Refusal, {isc_lock_dir_access}, {QDir::toNativeSeparators(folder.Path)}, 0);
}

} // namespace

// ---------------------------------------------------------------- transaction

TKVTransaction::~TKVTransaction()
{
    Rollback();
}

void TKVTransaction::Start(bool AReadOnly)
{
    if (FHandle)
        throw EDatabaseError(QStringLiteral("Transaction is already active"));
    if (!FConnection.Connected())
        throw EDatabaseError(QStringLiteral("Database not connected"));
    TStatus status;
    IXpbBuilder *tpb = Master()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
    status.Check();
    if (AReadOnly) {
        tpb->insertTag(&status, isc_tpb_read);
        tpb->insertTag(&status, isc_tpb_read_committed);
        tpb->insertTag(&status, isc_tpb_rec_version);
    } else {
        tpb->insertTag(&status, isc_tpb_write);
        tpb->insertTag(&status, isc_tpb_read_committed);
        tpb->insertTag(&status, isc_tpb_rec_version);
        tpb->insertTag(&status, isc_tpb_wait);
    }
    FHandle = FConnection.Handle()->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
    tpb->dispose();
    status.Check();
    FReadOnly = AReadOnly;
}

void TKVTransaction::Commit()
{
    if (!FHandle)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    TStatus status;
    FHandle->commit(&status);
    if (status.Failed())
        status.Raise(); // still active: the caller rolls back
    FHandle = nullptr;
}

void TKVTransaction::Rollback()
{
    if (!FHandle)
        return;
    TStatus status;
    FHandle->rollback(&status);
    if (status.Failed()) {
        // A transaction of a dead connection cannot be rolled back; let it go.
        TStatus quiet;
        FHandle->release();
    }
    FHandle = nullptr;
}

// ---------------------------------------------------------------- connection

namespace {

// A file that ends before pages in use is opened only when the engine's
// validation reads every page in use: the missing ones were reserved and
// never written. One that lacks pages holding data is refused as cut
// short, the engine's words under ours: the validation reads a missing
// page as one of no type, or fails to read it. What else it reports (its
// summary of warnings on such a file, a file in use) is left to the
// attach that follows.
void RequirePagesInUse(const QString &AFileName)
{
    try {
        KVServiceValidate(AFileName);
    } catch (const EDatabaseError &e) {
        if (KVClassifyEngineError(e) != TKVEngineErrorKind::Vanished && !e.HasGdsCode(isc_db_corrupt)
            && !e.HasGdsCode(isc_io_error))
            return;
        const QString name = QDir::toNativeSeparators(AFileName);
        throw EDatabaseError(QStringLiteral("Файл %1 короче, чем требуют его страницы: в нём нет страниц с данными\n%2")
                                 .arg(name, e.Message()),
                             {isc_io_error, isc_io_read_err}, {QStringLiteral("read"), name}, 0);
    }
}

} // namespace

TKVConnection::TKVConnection() : FTransaction(*this) {}

TKVConnection::~TKVConnection()
{
    try {
        Detach();
    } catch (const EKVError &) {
        // Nothing more can be done for a connection that fails to close.
    }
}

namespace {

quint64 NextAttachmentSerial()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

// The pages of the engine's cache for a file the program opens itself: as
// many as fit into a fixed amount of memory, so that a search over the
// parameters of a large class finds the pages it read the last time in
// memory rather than reading them again. The engine's default (2048 pages)
// holds a fraction of them. The engine fills the cache only as it reads.
int EmbeddedCachePages(const QString &AFileName)
{
    constexpr qint64 CacheBytes = qint64(256) << 20;
    constexpr int MinPages = 2048;
    constexpr int MaxPages = 32768;
    const unsigned pageSize = KVReadDatabaseHeader(AFileName).PageSize;
    const qint64 pages = CacheBytes / (pageSize > 0 ? pageSize : 8192);
    return int(qBound(qint64(MinPages), pages, qint64(MaxPages)));
}

} // namespace

void TKVConnection::Create(const QString &AFileName, int APageSize, bool ADefaultUtf8)
{
    if (Connected())
        throw EDatabaseError(QStringLiteral("Database is already connected"));
    if (QFileInfo::exists(AFileName))
        throw EDatabaseError(QStringLiteral("File %1 already exists").arg(AFileName));
    RequireLockFolder();
    TStatus status;
    IXpbBuilder *dpb = Master()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    status.Check();
    dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
    dpb->insertInt(&status, isc_dpb_page_size, APageSize);
    dpb->insertInt(&status, isc_dpb_sql_dialect, int(KVDialect));
    if (ADefaultUtf8)
        dpb->insertString(&status, isc_dpb_set_db_charset, "UTF8");
    dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
    dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
    IProvider *provider = Master()->getDispatcher();
    const QByteArray path = NativePath(AFileName);
    FAttachment = provider->createDatabase(&status, path.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    dpb->dispose();
    provider->release();
    status.Check();
    FFileName = AFileName;
    FSerial = NextAttachmentSerial();
}

void TKVConnection::Attach(const QString &AFileName, const QString &AUserName, const QString &APassword)
{
    if (Connected())
        throw EDatabaseError(QStringLiteral("Database is already connected"));
    const TKVDatabaseAddress address = KVParseDatabaseAddress(AFileName);
    if (!address.IsServer()) {
        RequireLockFolder();
        // The engine writes into every file it attaches; what is not a whole
        // database of its structure is refused before it gets there. A name
        // that does not exist is left to the engine, which says so itself.
        if (!KVDatabaseFileMissing(AFileName)
            && KVRequireDatabaseHeader(AFileName) == TKVHeaderVerdict::PagesPastTheEnd)
            RequirePagesInUse(AFileName);
    }
    TStatus status;
    IXpbBuilder *dpb = Master()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    status.Check();
    dpb->insertString(&status, isc_dpb_user_name, AUserName.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
    if (address.IsServer()) {
        // The server checks the password; the file's own checks are its.
        dpb->insertString(&status, isc_dpb_password, APassword.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_config, "Providers=Remote");
    } else {
        // A server keeps the page cache its administrator set; the
        // program's own engine gets one that holds a search's pages. The
        // engine leaves isc_dpb_num_buffers unheeded; the attachment's own
        // configuration is what it reads.
        const QByteArray config = QByteArrayLiteral("Providers=Engine12\nDefaultDbCachePages=")
                                  + QByteArray::number(EmbeddedCachePages(AFileName));
        dpb->insertString(&status, isc_dpb_config, config.constData());
    }
    IProvider *provider = Master()->getDispatcher();
    const QByteArray path = address.IsServer() ? address.ConnectionString().toUtf8() : NativePath(AFileName);
    FAttachment = provider->attachDatabase(&status, path.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    dpb->dispose();
    provider->release();
    status.Check();
    FFileName = AFileName;
    FLogin = address.IsServer() ? TKVServerLogin{AUserName, APassword} : TKVServerLogin{};
    FLost = false;
    FSerial = NextAttachmentSerial();
}

void TKVConnection::Detach()
{
    if (FLost) {
        FLost = false;
        FFileName.clear();
        FLogin = {};
    }
    if (!FAttachment)
        return;
    FTransaction.Rollback();
    TStatus status;
    FAttachment->detach(&status);
    if (status.Failed()) {
        // The connection is gone either way (a lost or killed engine).
        FAttachment->release();
        FAttachment = nullptr;
        FFileName.clear();
        FLogin = {};
        status.Raise();
    }
    FAttachment = nullptr;
    FFileName.clear();
    FLogin = {};
}

void TKVConnection::Abandon()
{
    if (!FAttachment)
        return;
    FTransaction.Rollback();
    TStatus status;
    FAttachment->detach(&status);
    if (status.Failed())
        FAttachment->release();
    FAttachment = nullptr;
    FLost = true;
}

void TKVConnection::Reattach()
{
    if (!FLost)
        throw EDatabaseError(QStringLiteral("Database connection is not lost"));
    const QString fileName = FFileName;
    const TKVServerLogin login = FLogin;
    // Attach() refuses a connection that is still attached, not a lost one.
    Attach(fileName, login.UserName.isEmpty() ? QStringLiteral("SYSDBA") : login.UserName, login.Password);
    FLost = false;
}

void TKVConnection::ExecuteImmediate(const QString &ASql)
{
    if (!FTransaction.Active())
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    TStatus status;
    const QByteArray sql = ASql.toUtf8();
    FAttachment->execute(&status, FTransaction.Handle(), unsigned(sql.size()), sql.constData(), KVDialect,
                         nullptr, nullptr, nullptr, nullptr);
    status.Check();
}

QStringList TKVConnection::UserTableNames()
{
    const bool own = !FTransaction.Active();
    if (own)
        FTransaction.Start(true);
    QStringList names;
    try {
        TKVQuery query(*this, QStringLiteral(
            "SELECT RDB$RELATION_NAME AS NAME FROM RDB$RELATIONS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
        for (query.Open(); !query.Eof(); query.Next())
            names << query.AsString(QStringLiteral("NAME")).trimmed();
    } catch (...) {
        if (own)
            FTransaction.Rollback();
        throw;
    }
    if (own)
        FTransaction.Commit();
    return names;
}

// ---------------------------------------------------------------- query

struct TKVQuery::TParamSlot
{
    unsigned Type = 0;
    int Scale = 0;
    unsigned Offset = 0;
    unsigned NullOffset = 0;
    unsigned TextBytes = 0; // room for UTF-8 text; 0 for parameters that are not text
    bool Untyped = false;   // text of a column without character set
};

struct TKVQuery::TColumn
{
    QString Name;
    unsigned Type = 0;
    int SubType = 0;
    unsigned Length = 0;
    int Scale = 0;
    unsigned CharSet = 0;
    unsigned Offset = 0;
    unsigned NullOffset = 0;
};

TKVQuery::TKVQuery(TKVConnection &AConnection) : FConnection(AConnection) {}

TKVQuery::TKVQuery(TKVConnection &AConnection, const QString &ASql) : FConnection(AConnection)
{
    Prepare(ASql);
}

TKVQuery::~TKVQuery()
{
    FreeCursor();
    if (FStatement) {
        TStatus status;
        FStatement->free(&status);
        if (status.Failed())
            FStatement->release();
        FStatement = nullptr;
    }
    Release(FInMeta);
    Release(FOutMeta);
    if (FFetchStatus)
        FFetchStatus->dispose();
}

void TKVQuery::Prepare(const QString &ASql)
{
    if (!FConnection.Connected())
        throw EDatabaseError(QStringLiteral("Database not connected"));
    FreeCursor();
    if (FStatement) {
        TStatus status;
        FStatement->free(&status);
        FStatement = nullptr;
    }
    Release(FInMeta);
    Release(FOutMeta);
    FColumns.clear();
    FColumnIndex.clear();
    FParamNames.clear();
    FParamPositions.clear();
    FParamSlots.clear();

    const TKVSqlWithParams parsed = KVParseNamedParams(ASql);
    FSql = ASql;
    const QByteArray sql = parsed.Sql.toUtf8();

    // Statements belong to the connection; the transaction only helps the
    // engine look up metadata, so a short one is used when none is active.
    TKVTransaction &transaction = FConnection.Transaction();
    const bool own = !transaction.Active();
    if (own)
        transaction.Start(true);
    TStatus status;
    FStatement = FConnection.Handle()->prepare(&status, transaction.Handle(), unsigned(sql.size()), sql.constData(),
                                               KVDialect, IStatement::PREPARE_PREFETCH_METADATA);
    if (own)
        transaction.Rollback();
    status.Check();

    FStatementType = FStatement->getType(&status);
    status.Check();

    // Parameters: text (and untyped) ones become long UTF-8 VARCHARs, every
    // one nullable; numbers, moments and blobs keep the described type.
    IMessageMetadata *described = FStatement->getInputMetadata(&status);
    status.Check();
    const unsigned paramCount = described->getCount(&status);
    IMetadataBuilder *builder = described->getBuilder(&status);
    status.Check();
    std::vector<unsigned> textBytes(paramCount, 0);
    std::vector<bool> untyped(paramCount, false);
    for (unsigned i = 0; i < paramCount; ++i) {
        const unsigned type = described->getType(&status, i) & ~1u;
        if (type == SQL_TEXT || type == SQL_VARYING || type == SQL_NULL) {
            unsigned bytes = KVTextParamBytes;
            unsigned charSet = KVCharSetUtf8;
            if (type != SQL_NULL) {
                const unsigned described_cs = described->getCharSet(&status, i);
                const unsigned chars = described->getLength(&status, i) / BytesPerChar(described_cs);
                bytes = std::min(KVTextParamBytes, std::max(1u, chars) * 4);
                // A column without character set takes the bytes as they
                // come: they are written as the other installations write
                // them (see EncodeUntyped).
                if (described_cs == KVCharSetNone) {
                    charSet = KVCharSetNone;
                    untyped[i] = true;
                }
            }
            textBytes[i] = bytes;
            builder->setType(&status, i, SQL_VARYING + 1);
            builder->setLength(&status, i, bytes);
            builder->setCharSet(&status, i, charSet);
        } else {
            builder->setType(&status, i, type + 1);
        }
        status.Check();
    }
    FInMeta = builder->getMetadata(&status);
    builder->release();
    described->release();
    status.Check();
    FInBuffer.assign(FInMeta->getMessageLength(&status), 0);
    status.Check();
    FParamSlots.assign(paramCount, TParamSlot());
    for (unsigned i = 0; i < paramCount; ++i) {
        TParamSlot &slot = FParamSlots[i];
        slot.Type = FInMeta->getType(&status, i) & ~1u;
        slot.Scale = FInMeta->getScale(&status, i);
        slot.Offset = FInMeta->getOffset(&status, i);
        slot.NullOffset = FInMeta->getNullOffset(&status, i);
        slot.TextBytes = textBytes[i];
        slot.Untyped = untyped[i];
        status.Check();
    }
    for (const auto &name : parsed.Names) {
        FParamPositions[name.toUpper()].push_back(int(FParamNames.size()));
        FParamNames.push_back(name);
    }
    FParamValues.assign(paramCount, QVariant());

    FOutMeta = FStatement->getOutputMetadata(&status);
    status.Check();
    const unsigned columnCount = FOutMeta->getCount(&status);
    FColumns.resize(columnCount);
    for (unsigned i = 0; i < columnCount; ++i) {
        TColumn &column = FColumns[i];
        const char *alias = FOutMeta->getAlias(&status, i);
        column.Name = QString::fromUtf8(alias && *alias ? alias : FOutMeta->getField(&status, i)).trimmed();
        column.Type = FOutMeta->getType(&status, i) & ~1u;
        column.SubType = FOutMeta->getSubType(&status, i);
        column.Length = FOutMeta->getLength(&status, i);
        column.Scale = FOutMeta->getScale(&status, i);
        column.CharSet = FOutMeta->getCharSet(&status, i);
        column.Offset = FOutMeta->getOffset(&status, i);
        column.NullOffset = FOutMeta->getNullOffset(&status, i);
        status.Check();
    }
    // Names are looked up case-insensitively; a name given twice reads its
    // first column.
    for (int i = int(columnCount) - 1; i >= 0; --i)
        FColumnIndex.insert(FColumns[size_t(i)].Name.toUpper(), i);
    FOutBuffer.assign(FOutMeta->getMessageLength(&status), 0);
    status.Check();
    FEof = true;
    FHasRow = false;
}

const std::vector<int> &TKVQuery::Positions(const QString &AName) const
{
    // Names in this program are upper case already; try them as given first.
    auto it = FParamPositions.constFind(AName);
    if (it == FParamPositions.constEnd())
        it = FParamPositions.constFind(AName.toUpper());
    if (it == FParamPositions.constEnd())
        throw EDatabaseError(QStringLiteral("Parameter %1 not found").arg(AName));
    return it.value();
}

bool TKVQuery::HasParam(const QString &AName) const
{
    return FParamPositions.contains(AName) || FParamPositions.contains(AName.toUpper());
}

QStringList TKVQuery::ParamNames() const
{
    QStringList names;
    for (const QString &name : FParamNames) {
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

void TKVQuery::SetValue(const QString &AName, const QVariant &AValue)
{
    for (int position : Positions(AName))
        FParamValues[size_t(position)] = AValue;
}

void TKVQuery::SetNull(const QString &AName) { SetValue(AName, QVariant()); }
void TKVQuery::SetInt(const QString &AName, qint64 AValue) { SetValue(AName, QVariant::fromValue(AValue)); }
void TKVQuery::SetDouble(const QString &AName, double AValue) { SetValue(AName, QVariant(AValue)); }
void TKVQuery::SetText(const QString &AName, const QString &AValue)
{
    // A null QString would read as NULL; text given is text, even empty.
    SetValue(AName, QVariant(AValue.isNull() ? QString(QLatin1String("")) : AValue));
}
void TKVQuery::SetTextOrNull(const QString &AName, const QString &AValue)
{
    if (AValue.isEmpty())
        SetNull(AName);
    else
        SetText(AName, AValue);
}
void TKVQuery::SetDateTime(const QString &AName, const QDateTime &AValue)
{
    SetValue(AName, AValue.isValid() ? QVariant(AValue) : QVariant());
}
void TKVQuery::SetDate(const QString &AName, const QDate &AValue)
{
    SetValue(AName, AValue.isValid() ? QVariant(AValue) : QVariant());
}
void TKVQuery::SetBlob(const QString &AName, const QByteArray &AValue)
{
    SetValue(AName, AValue.isNull() ? QVariant() : QVariant(AValue));
}
void TKVQuery::SetRef(const QString &AName, quint32 AId)
{
    if (AId == 0)
        SetNull(AName);
    else
        SetInt(AName, qint64(AId));
}

void TKVQuery::ClearParams()
{
    std::fill(FParamValues.begin(), FParamValues.end(), QVariant());
}

namespace {

[[noreturn]] void RaiseConversion(const QString &AWhat)
{
    throw EDatabaseError(QStringLiteral("Cannot convert the value of parameter %1").arg(AWhat));
}

qint64 ScaledInteger(const QVariant &AValue, int AScale, const QString &AName)
{
    bool ok = false;
    if (AValue.typeId() == QMetaType::Double || AValue.typeId() == QMetaType::Float || AScale != 0) {
        const double value = AValue.toDouble(&ok) * std::pow(10.0, -AScale);
        if (!ok || !std::isfinite(value) || std::fabs(value) > 9.2e18)
            RaiseConversion(AName);
        return qint64(std::llround(value));
    }
    if (AValue.typeId() == QMetaType::Bool)
        return AValue.toBool() ? 1 : 0;
    const qint64 value = AValue.toLongLong(&ok);
    if (!ok)
        RaiseConversion(AName);
    return value;
}

[[noreturn]] void RaiseOverflow(const QString &AName)
{
    throw EDatabaseError(QStringLiteral("Arithmetic overflow: the value of parameter %1 does not fit its column").arg(AName));
}

} // namespace

void TKVQuery::BindBytes(int APosition)
{
    TStatus status;
    const unsigned i = unsigned(APosition);
    const TParamSlot &slot = FParamSlots[i];
    const unsigned type = slot.Type;
    const int scale = slot.Scale;
    unsigned char *data = FInBuffer.data() + slot.Offset;
    ISC_SHORT *null = reinterpret_cast<ISC_SHORT *>(FInBuffer.data() + slot.NullOffset);
    const QVariant &value = FParamValues[i];
    const QString name = i < FParamNames.size() ? FParamNames[i] : QString::number(i + 1);
    if (value.isNull() || !value.isValid()) {
        *null = -1;
        return;
    }
    *null = 0;
    switch (type) {
    case SQL_VARYING: {
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
            : slot.Untyped                                               ? EncodeUntyped(value.toString())
                                                                         : value.toString().toUtf8();
        if (unsigned(bytes.size()) > slot.TextBytes)
            throw EDatabaseError(QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                                "-string right truncation\n"
                                                "-text of parameter %1 is longer than its column").arg(name));
        const ISC_USHORT length = ISC_USHORT(bytes.size());
        std::memcpy(data, &length, sizeof(length));
        std::memcpy(data + sizeof(length), bytes.constData(), size_t(bytes.size()));
        break;
    }
    case SQL_SHORT: {
        const qint64 v = ScaledInteger(value, scale, name);
        // Small integers hold a 16-bit pattern: 0..65535 round-trips.
        if (v < -32768 || v > 65535)
            RaiseOverflow(name);
        const ISC_SHORT s = ISC_SHORT(quint16(v));
        std::memcpy(data, &s, sizeof(s));
        break;
    }
    case SQL_LONG: {
        const qint64 v = ScaledInteger(value, scale, name);
        // Keys are unsigned 32-bit in memory and stored with their bit pattern.
        if (v < std::numeric_limits<qint32>::min() || v > qint64(std::numeric_limits<quint32>::max()))
            RaiseOverflow(name);
        const ISC_LONG l = ISC_LONG(quint32(v));
        std::memcpy(data, &l, sizeof(l));
        break;
    }
    case SQL_INT64: {
        const ISC_INT64 v = ScaledInteger(value, scale, name);
        std::memcpy(data, &v, sizeof(v));
        break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok)
            RaiseConversion(name);
        std::memcpy(data, &v, sizeof(v));
        break;
    }
    case SQL_FLOAT: {
        bool ok = false;
        const float v = float(value.toDouble(&ok));
        if (!ok)
            RaiseConversion(name);
        std::memcpy(data, &v, sizeof(v));
        break;
    }
    case SQL_BOOLEAN: {
        const FB_BOOLEAN v = value.toBool() ? FB_TRUE : FB_FALSE;
        std::memcpy(data, &v, sizeof(v));
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime moment = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        if (!moment.isValid())
            RaiseConversion(name);
        ISC_TIMESTAMP ts;
        ts.timestamp_date = EncodeDate(moment.date());
        ts.timestamp_time = EncodeTime(moment.time());
        std::memcpy(data, &ts, sizeof(ts));
        break;
    }
    case SQL_TYPE_DATE: {
        const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (!date.isValid())
            RaiseConversion(name);
        const ISC_DATE d = EncodeDate(date);
        std::memcpy(data, &d, sizeof(d));
        break;
    }
    case SQL_TYPE_TIME: {
        const QTime time = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        const ISC_TIME t = EncodeTime(time);
        std::memcpy(data, &t, sizeof(t));
        break;
    }
    case SQL_BLOB: {
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        ISC_QUAD id;
        IBlob *blob = FConnection.Handle()->createBlob(&status, FConnection.Transaction().Handle(), &id, 0, nullptr);
        status.Check();
        constexpr int segment = 32 * 1024;
        for (int pos = 0; pos < bytes.size() && !status.Failed(); pos += segment) {
            const int length = std::min(segment, int(bytes.size()) - pos);
            blob->putSegment(&status, unsigned(length), bytes.constData() + pos);
        }
        if (status.Failed()) {
            TStatus quiet;
            blob->cancel(&quiet);
            status.Raise();
        }
        blob->close(&status);
        status.Check();
        std::memcpy(data, &id, sizeof(id));
        break;
    }
    default:
        throw EDatabaseError(QStringLiteral("Parameter %1 has a type the program does not handle").arg(name));
    }
}

void TKVQuery::Open()
{
    if (!FStatement)
        throw EDatabaseError(QStringLiteral("Statement is not prepared"));
    TKVTransaction &transaction = FConnection.Transaction();
    if (!transaction.Active())
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    FreeCursor();
    for (size_t i = 0; i < FParamValues.size(); ++i)
        BindBytes(int(i));

    TStatus status;
    FRowsAffected = 0;
    if (FStatementType == isc_info_sql_stmt_select || FStatementType == isc_info_sql_stmt_select_for_upd) {
        FCursor = FStatement->openCursor(&status, transaction.Handle(), FInMeta, FInBuffer.data(), FOutMeta, 0);
        status.Check();
        Fetch();
        return;
    }
    FStatement->execute(&status, transaction.Handle(), FInMeta, FInBuffer.data(),
                        FColumns.empty() ? nullptr : FOutMeta, FColumns.empty() ? nullptr : FOutBuffer.data());
    status.Check();
    FRowsAffected = int(FStatement->getAffectedRecords(&status));
    status.Check();
    FHasRow = !FColumns.empty();
    FEof = !FHasRow;
}

void TKVQuery::Fetch()
{
    // A fetch costs little next to a status object made and freed for it:
    // the statement keeps one for its fetches and hands an error over.
    if (!FFetchStatus)
        FFetchStatus = Master()->getStatus();
    CheckStatusWrapper fetchStatus(FFetchStatus);
    const int result = FCursor->fetchNext(&fetchStatus, FOutBuffer.data());
    if (fetchStatus.getState() & IStatus::STATE_ERRORS) {
        TStatus status;
        (&status)->setErrors(fetchStatus.getErrors());
        status.Raise();
    }
    FHasRow = result == IStatus::RESULT_OK;
    FEof = !FHasRow;
}

void TKVQuery::Next()
{
    if (FEof)
        return;
    if (!FCursor) {
        FHasRow = false;
        FEof = true;
        return;
    }
    Fetch();
}

void TKVQuery::Close()
{
    FreeCursor();
    FHasRow = false;
    FEof = true;
}

void TKVQuery::FreeCursor()
{
    if (!FCursor)
        return;
    TStatus status;
    FCursor->close(&status);
    if (status.Failed())
        FCursor->release();
    FCursor = nullptr;
}

int TKVQuery::FieldCount() const
{
    return int(FColumns.size());
}

QString TKVQuery::FieldName(int AIndex) const
{
    return FColumns.at(size_t(AIndex)).Name;
}

int TKVQuery::FieldIndex(const QString &AName) const
{
    // Names in this program are upper case already; try them as given first.
    auto it = FColumnIndex.constFind(AName);
    if (it == FColumnIndex.constEnd())
        it = FColumnIndex.constFind(AName.toUpper());
    return it == FColumnIndex.constEnd() ? -1 : it.value();
}

TKVField TKVQuery::Field(const QString &AName) const
{
    const int index = FieldIndex(AName);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field %1 not found").arg(AName));
    return TKVField(index);
}

int TKVQuery::RequireField(const QString &AName) const
{
    const int index = FieldIndex(AName);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field %1 not found").arg(AName));
    if (!FHasRow)
        throw EDatabaseError(QStringLiteral("No current row to read field %1 from").arg(AName));
    return index;
}

const TKVQuery::TColumn &TKVQuery::RequireRow(TKVField AField) const
{
    if (AField.FIndex < 0)
        throw EDatabaseError(QStringLiteral("Field is not resolved"));
    if (size_t(AField.FIndex) >= FColumns.size())
        throw EDatabaseError(QStringLiteral("Field #%1 not found").arg(AField.FIndex + 1));
    const TColumn &column = FColumns[size_t(AField.FIndex)];
    if (!FHasRow)
        throw EDatabaseError(QStringLiteral("No current row to read field %1 from").arg(column.Name));
    return column;
}

namespace {

template <typename TColumnOf>
bool ColumnNull(const std::vector<unsigned char> &ABuffer, const TColumnOf &AColumn)
{
    ISC_SHORT null;
    std::memcpy(&null, ABuffer.data() + AColumn.NullOffset, sizeof(null));
    return null != 0;
}

// The bytes of a text column: VARCHAR by its length, CHAR without the
// padding (binary CHAR keeps every byte).
QByteArrayView TextBytes(const unsigned char *AData, unsigned AType, unsigned ALength, unsigned ACharSet)
{
    const char *data = reinterpret_cast<const char *>(AData);
    if (AType == SQL_VARYING) {
        ISC_USHORT length;
        std::memcpy(&length, AData, sizeof(length));
        return QByteArrayView(data + sizeof(length), length);
    }
    qsizetype length = qsizetype(ALength);
    if (ACharSet != KVCharSetOctets) {
        while (length > 0 && data[length - 1] == ' ')
            --length;
    }
    return QByteArrayView(data, length);
}

// A whole number of a column without scale, read from the row; false for
// other columns.
bool PlainInteger(const unsigned char *AData, unsigned AType, int AScale, qint64 *AValue)
{
    if (AScale != 0)
        return false;
    switch (AType) {
    case SQL_SHORT: {
        ISC_SHORT v;
        std::memcpy(&v, AData, sizeof(v));
        *AValue = v;
        return true;
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, AData, sizeof(v));
        *AValue = v;
        return true;
    }
    case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, AData, sizeof(v));
        *AValue = v;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

QVariant TKVQuery::Value(int AIndex) const
{
    const TColumn &column = FColumns.at(size_t(AIndex));
    const unsigned char *data = FOutBuffer.data() + column.Offset;
    if (ColumnNull(FOutBuffer, column))
        return QVariant();
    auto scaled = [&](qint64 AValue) -> QVariant {
        if (column.Scale == 0)
            return QVariant::fromValue(AValue);
        return QVariant(double(AValue) * std::pow(10.0, column.Scale));
    };
    switch (column.Type) {
    case SQL_VARYING:
    case SQL_TEXT: {
        const QByteArrayView bytes = TextBytes(data, column.Type, column.Length, column.CharSet);
        if (column.CharSet == KVCharSetOctets)
            return QVariant(bytes.toByteArray());
        if (column.CharSet == KVCharSetNone)
            return QVariant(DecodeUntyped(bytes));
        return QVariant(QString::fromUtf8(bytes));
    }
    case SQL_SHORT: {
        ISC_SHORT v;
        std::memcpy(&v, data, sizeof(v));
        return scaled(v);
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, data, sizeof(v));
        return scaled(v);
    }
    case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, data, sizeof(v));
        return scaled(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, data, sizeof(v));
        return QVariant(v);
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, data, sizeof(v));
        return QVariant(double(v));
    }
    case SQL_BOOLEAN:
        return QVariant(*data != 0);
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data, sizeof(ts));
        return QVariant(QDateTime(DecodeDate(ts.timestamp_date), DecodeTime(ts.timestamp_time)));
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, data, sizeof(d));
        return QVariant(DecodeDate(d).startOfDay());
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, data, sizeof(t));
        return QVariant(DecodeTime(t));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof(id));
        TStatus status;
        IBlob *blob = FConnection.Handle()->openBlob(&status, FConnection.Transaction().Handle(), &id, 0, nullptr);
        status.Check();
        QByteArray bytes;
        char buffer[32 * 1024];
        for (;;) {
            unsigned length = 0;
            const int result = blob->getSegment(&status, sizeof(buffer), buffer, &length);
            if (status.Failed())
                break;
            bytes.append(buffer, int(length));
            if (result == IStatus::RESULT_NO_DATA)
                break;
        }
        if (status.Failed()) {
            TStatus quiet;
            blob->close(&quiet);
            status.Raise();
        }
        blob->close(&status);
        status.Check();
        if (column.SubType == isc_blob_text) {
            if (column.CharSet == KVCharSetNone)
                return QVariant(DecodeUntyped(bytes));
            if (column.CharSet != KVCharSetOctets)
                return QVariant(QString::fromUtf8(bytes));
        }
        if (bytes.isNull())
            bytes = QByteArray("", 0); // a stored empty blob is not NULL
        return QVariant(bytes);
    }
    default:
        throw EDatabaseError(QStringLiteral("Field %1 has a type the program does not handle").arg(column.Name));
    }
}

// ---- reading by position: the common types straight from the row buffer,
// the others through Value

bool TKVQuery::IsNull(TKVField AField) const
{
    return ColumnNull(FOutBuffer, RequireRow(AField));
}

QVariant TKVQuery::AsVariant(TKVField AField) const
{
    RequireRow(AField);
    return Value(AField.FIndex);
}

qint64 TKVQuery::AsInt(TKVField AField) const
{
    const TColumn &column = RequireRow(AField);
    if (ColumnNull(FOutBuffer, column))
        return 0;
    qint64 plain = 0;
    if (PlainInteger(FOutBuffer.data() + column.Offset, column.Type, column.Scale, &plain))
        return plain;
    const QVariant value = Value(AField.FIndex);
    if (value.typeId() == QMetaType::Double)
        return qint64(std::llround(value.toDouble()));
    return value.toLongLong();
}

double TKVQuery::AsDouble(TKVField AField) const
{
    const TColumn &column = RequireRow(AField);
    if (ColumnNull(FOutBuffer, column))
        return 0.0;
    if (column.Type == SQL_DOUBLE || column.Type == SQL_D_FLOAT) {
        double v;
        std::memcpy(&v, FOutBuffer.data() + column.Offset, sizeof(v));
        return v;
    }
    return Value(AField.FIndex).toDouble();
}

QString TKVQuery::AsString(TKVField AField) const
{
    const TColumn &column = RequireRow(AField);
    if (ColumnNull(FOutBuffer, column))
        return QString();
    const unsigned char *data = FOutBuffer.data() + column.Offset;
    if (column.Type == SQL_VARYING || column.Type == SQL_TEXT) {
        const QByteArrayView bytes = TextBytes(data, column.Type, column.Length, column.CharSet);
        // Binary text is read as text without a character set.
        if (column.CharSet == KVCharSetOctets || column.CharSet == KVCharSetNone)
            return DecodeUntyped(bytes);
        return QString::fromUtf8(bytes);
    }
    qint64 plain = 0;
    if (PlainInteger(data, column.Type, column.Scale, &plain))
        return QString::number(plain);
    const QVariant value = Value(AField.FIndex);
    if (value.typeId() == QMetaType::QByteArray)
        return DecodeUntyped(value.toByteArray());
    return value.toString();
}

QDateTime TKVQuery::AsDateTime(TKVField AField) const
{
    const TColumn &column = RequireRow(AField);
    if (ColumnNull(FOutBuffer, column))
        return QDateTime();
    const unsigned char *data = FOutBuffer.data() + column.Offset;
    if (column.Type == SQL_TIMESTAMP) {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data, sizeof(ts));
        return QDateTime(DecodeDate(ts.timestamp_date), DecodeTime(ts.timestamp_time));
    }
    return Value(AField.FIndex).toDateTime();
}

QByteArray TKVQuery::AsBlob(TKVField AField) const
{
    const QVariant value = AsVariant(AField);
    if (value.isNull())
        return QByteArray();
    if (value.typeId() == QMetaType::QString)
        return value.toString().toUtf8();
    return value.toByteArray();
}

// ---- reading by name

bool TKVQuery::IsNull(const QString &AName) const { return IsNull(TKVField(RequireField(AName))); }
QVariant TKVQuery::AsVariant(const QString &AName) const { return AsVariant(TKVField(RequireField(AName))); }
qint64 TKVQuery::AsInt(const QString &AName) const { return AsInt(TKVField(RequireField(AName))); }
quint32 TKVQuery::AsUInt(const QString &AName) const { return AsUInt(TKVField(RequireField(AName))); }
quint16 TKVQuery::AsUInt16(const QString &AName) const { return AsUInt16(TKVField(RequireField(AName))); }
double TKVQuery::AsDouble(const QString &AName) const { return AsDouble(TKVField(RequireField(AName))); }
QString TKVQuery::AsString(const QString &AName) const { return AsString(TKVField(RequireField(AName))); }
QDateTime TKVQuery::AsDateTime(const QString &AName) const { return AsDateTime(TKVField(RequireField(AName))); }
QByteArray TKVQuery::AsBlob(const QString &AName) const { return AsBlob(TKVField(RequireField(AName))); }

// ---------------------------------------------------------------- shared with the services

IMaster *KVEngineMaster()
{
    return Master();
}

QByteArray KVNativePath(const QString &AFileName)
{
    return NativePath(AFileName);
}

void KVRequireLockFolder()
{
    RequireLockFolder();
}

void TKVEngineStatus::Raise()
{
    char buffer[2048];
    Master()->getUtilInterface()->formatStatus(buffer, sizeof(buffer), &FWrapper);
    QList<long> codes;
    QStringList arguments;
    int osError = 0;
    for (const intptr_t *item = FWrapper.getErrors(); item && *item != isc_arg_end;) {
        const intptr_t tag = *item++;
        switch (tag) {
        case isc_arg_gds:
            codes.append(long(*item++));
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state:
            arguments.append(QString::fromLocal8Bit(reinterpret_cast<const char *>(*item++)));
            break;
        case isc_arg_cstring: {
            const int length = int(*item++);
            arguments.append(QString::fromLocal8Bit(reinterpret_cast<const char *>(*item++), length));
            break;
        }
        case isc_arg_unix:
            osError = int(*item++);
            break;
        default:
            ++item; // numbers and codes of other systems
            break;
        }
    }
    FWrapper.init();
    throw EDatabaseError(QString::fromUtf8(buffer).trimmed(), std::move(codes), std::move(arguments), osError);
}

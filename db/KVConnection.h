#pragma once

#include "db/KVDatabaseAddress.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// A thin typed layer over the Firebird client's object interface. Database
// files are opened by the embedded engine (a plain path, user SYSDBA, no
// server). Every failure of the engine is raised as EDatabaseError carrying
// the engine's own message.
//
// All members are called on the main thread.

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
class IStatus;
} // namespace Firebird

class TKVConnection;

// The folder where the embedded engine keeps its lock files.
struct TKVLockFolder
{
    QString Path;    // the folder chosen (or refused)
    QString Refusal; // empty when the folder is in force; else why it is not, in Russian
    bool Explicit = false; // named by FIREBIRD_LOCK
};

// Chooses the engine's lock folder. AExplicit (the value of FIREBIRD_LOCK)
// is taken as it stands. Otherwise the folder is "kovrin-fblock" in
// ARuntimeDir (the user's $XDG_RUNTIME_DIR) when that is an existing
// absolute folder, else "kovrin-fblock-<uid>" in ATempDir. The folder is
// made with mode 0700 when missing, and used only when it is a real folder
// (not a link) owned by the user that nobody else may write (group write is
// allowed for the user's own group only): a folder someone else made under
// the predictable name would lock the user out or collect the user's lock
// files. A refused folder gets a Refusal naming it and FIREBIRD_LOCK.
TKVLockFolder KVChooseLockFolder(const QString &AExplicit, const QString &ARuntimeDir, const QString &ATempDir);

// Points the embedded engine at the folder KVChooseLockFolder gives for the
// environment (FIREBIRD_LOCK, XDG_RUNTIME_DIR, the temporary folder) by
// setting FIREBIRD_LOCK. When the folder is refused nothing is set, and
// every attach and create raises an EDatabaseError (code
// isc_lock_dir_access) with the refusal instead of reaching the engine.
// Called before the client library is first used; calling it again does
// nothing.
void KVPrepareEmbeddedEngine();
// The choice KVPrepareEmbeddedEngine made (it is made first if need be).
const TKVLockFolder &KVEngineLockFolder();

// Shuts the client library down in order: every attachment and service
// still open is closed, and the engine's threads (the services' workers
// among them) have ended when it returns. A process that leaves without it
// tears the engine's code down under threads still running in it. Every
// program calls it before it ends, after its connections are detached
// (TKVEngineShutdown in main); it is also run as the application object
// goes in any process that used the engine, in case main() missed it (the
// test programs rely on that). The engine's plugins stay loaded until the
// process ends. Nothing of the engine can be used after it. Calling it
// again, or in a process that never used the engine, does nothing.
void KVShutdownEngine();

// Calls KVShutdownEngine when it goes: made in main() right after the
// application object, so that it goes after every window and connection
// and before the application object.
class TKVEngineShutdown
{
public:
    TKVEngineShutdown() = default;
    ~TKVEngineShutdown() { KVShutdownEngine(); }
    TKVEngineShutdown(const TKVEngineShutdown &) = delete;
    TKVEngineShutdown &operator=(const TKVEngineShutdown &) = delete;
};

// The one transaction of a connection. Read-only transactions are read
// committed and cost far less per unit of work than read-write ones.
class TKVTransaction
{
public:
    explicit TKVTransaction(TKVConnection &AConnection) : FConnection(AConnection) {}
    ~TKVTransaction();
    TKVTransaction(const TKVTransaction &) = delete;
    TKVTransaction &operator=(const TKVTransaction &) = delete;

    void Start(bool AReadOnly = false);
    void Commit();
    void Rollback();       // never raises; an inactive transaction is left alone
    bool Active() const { return FHandle != nullptr; }
    bool ReadOnly() const { return FReadOnly; }

    Firebird::ITransaction *Handle() const { return FHandle; }

private:
    TKVConnection &FConnection;
    Firebird::ITransaction *FHandle = nullptr;
    bool FReadOnly = false;
};

class TKVConnection
{
public:
    TKVConnection();
    ~TKVConnection();
    TKVConnection(const TKVConnection &) = delete;
    TKVConnection &operator=(const TKVConnection &) = delete;

    // Creates a new database file with UTF8 as its default character set and
    // stays attached to it. An existing file is never overwritten. A file
    // made without ADefaultUtf8 has no default character set, so text
    // columns declared without one hold bytes as they come (NONE).
    void Create(const QString &AFileName, int APageSize = 8192, bool ADefaultUtf8 = true);
    // A local file is opened by the embedded engine; a server database
    // ("host:/path", "host/port:/path") through the server, with the user's
    // name and password on it.
    void Attach(const QString &AFileName, const QString &AUserName = QStringLiteral("SYSDBA"),
                const QString &APassword = QString());
    void Detach();         // rolls back an open transaction first; forgets a lost connection
    bool Connected() const { return FAttachment != nullptr; }

    // A connection broken under the program (KVConnectionLost) is let go
    // without a word to the server: the transaction and the attachment are
    // released, and the connection is no longer Connected(). Its file name
    // and login are kept in memory, so that Reattach() attaches to the same
    // database as the same user; Detach() forgets them. Statements prepared
    // on it must be freed first.
    void Abandon();
    bool Lost() const { return FLost; }
    // Attaches a lost connection again; raises as Attach does, and the
    // connection then stays lost.
    void Reattach();
    const QString &FileName() const { return FFileName; }
    // Tells attachments apart: a number no other attachment of this process
    // had, given by every Create, Attach and Reattach; 0 before the first.
    // What is kept about a database for one attachment is kept under it.
    quint64 Serial() const { return FSerial; }
    // The login of a server database's connection, kept in memory only
    // while connected, for the server's services (a backup) that ask for it
    // again; empty for a local file.
    const TKVServerLogin &Login() const { return FLogin; }

    TKVTransaction &Transaction() { return FTransaction; }

    // Runs a statement without parameters (DDL, PSQL bodies) in the current
    // transaction, which must be active. Colons are passed through untouched.
    void ExecuteImmediate(const QString &ASql);

    // Names of the user tables, system tables excluded, as stored.
    QStringList UserTableNames();

    Firebird::IAttachment *Handle() const { return FAttachment; }

private:
    Firebird::IAttachment *FAttachment = nullptr;
    TKVTransaction FTransaction;
    QString FFileName;
    TKVServerLogin FLogin;
    bool FLost = false;
    quint64 FSerial = 0;
};

// A column of a prepared statement, found by name once (TKVQuery::Field) and
// then read by position for every row. It stays valid until the statement
// is prepared again.
class TKVField
{
public:
    TKVField() = default;
    int Index() const { return FIndex; }
    bool Valid() const { return FIndex >= 0; }

private:
    friend class TKVQuery;
    explicit TKVField(int AIndex) : FIndex(AIndex) {}
    int FIndex = -1;
};

// A statement with named parameters (":VAR_NAME"; a name may occur several
// times), prepared once and executed any number of times in the connection's
// transaction. Values are converted to the types the engine describes for
// each parameter; empty optional text should be bound with SetNull.
//
// Reading: after Open() (any statement) the first row, if any, is current;
// Eof() tells whether there is none left. An EXECUTE PROCEDURE yields its one
// output row the same way. Fields are read by column name or alias (any
// case), or, in loops over many rows, through a TKVField resolved once
// before the loop; either way values are read straight from the row buffer.
class TKVQuery
{
public:
    explicit TKVQuery(TKVConnection &AConnection);
    TKVQuery(TKVConnection &AConnection, const QString &ASql);
    ~TKVQuery();
    TKVQuery(const TKVQuery &) = delete;
    TKVQuery &operator=(const TKVQuery &) = delete;

    void Prepare(const QString &ASql);
    const QString &Sql() const { return FSql; }
    bool Prepared() const { return FStatement != nullptr; }

    bool HasParam(const QString &AName) const;
    QStringList ParamNames() const;

    void SetNull(const QString &AName);
    void SetInt(const QString &AName, qint64 AValue);
    void SetDouble(const QString &AName, double AValue);
    void SetText(const QString &AName, const QString &AValue);
    void SetTextOrNull(const QString &AName, const QString &AValue); // empty binds NULL
    void SetDateTime(const QString &AName, const QDateTime &AValue); // invalid binds NULL
    void SetDate(const QString &AName, const QDate &AValue);         // invalid binds NULL
    void SetBlob(const QString &AName, const QByteArray &AValue);    // null array binds NULL
    // Key references: an ID of 0 is "no reference" and binds NULL.
    void SetRef(const QString &AName, quint32 AId);
    // Sets from a QVariant: null variant → NULL, numbers, text, dates, bytes.
    void SetValue(const QString &AName, const QVariant &AValue);
    void ClearParams();    // every parameter NULL

    void Open();           // executes; positions on the first row, if any
    void Execute() { Open(); }
    bool Eof() const { return FEof; }
    void Next();
    void Close();          // frees the cursor; the statement stays prepared
    int RowsAffected() const { return FRowsAffected; }

    int FieldCount() const;
    QString FieldName(int AIndex) const;
    int FieldIndex(const QString &AName) const;   // -1 when absent
    // The column with the name or alias; raises "Field %1 not found".
    TKVField Field(const QString &AName) const;

    // Reading by position; NULL reads as the forms by name below say, and a
    // field that is not resolved or not of this statement raises.
    bool IsNull(TKVField AField) const;
    qint64 AsInt(TKVField AField) const;
    quint32 AsUInt(TKVField AField) const { return quint32(AsInt(AField)); }
    quint16 AsUInt16(TKVField AField) const { return quint16(AsInt(AField)); }
    double AsDouble(TKVField AField) const;
    QString AsString(TKVField AField) const;
    QDateTime AsDateTime(TKVField AField) const;
    QByteArray AsBlob(TKVField AField) const;
    QVariant AsVariant(TKVField AField) const;

    // Reading by name: one hash lookup per call.
    bool IsNull(const QString &AName) const;
    qint64 AsInt(const QString &AName) const;      // NULL reads 0
    quint32 AsUInt(const QString &AName) const;    // NULL reads 0; INTEGER bits kept
    quint16 AsUInt16(const QString &AName) const;  // SMALLINT bits read unsigned
    double AsDouble(const QString &AName) const;   // NULL reads 0.0
    QString AsString(const QString &AName) const;  // NULL reads ""
    QDateTime AsDateTime(const QString &AName) const; // NULL reads invalid
    QByteArray AsBlob(const QString &AName) const; // NULL reads a null array
    QVariant AsVariant(const QString &AName) const; // NULL reads a null variant

    QVariant Value(int AIndex) const;

private:
    struct TParamSlot;
    struct TColumn;
    int RequireField(const QString &AName) const;
    const TColumn &RequireRow(TKVField AField) const;
    void BindBytes(int APosition);
    void FreeCursor();
    void Fetch();
    const std::vector<int> &Positions(const QString &AName) const;

    TKVConnection &FConnection;
    QString FSql;
    Firebird::IStatement *FStatement = nullptr;
    Firebird::IResultSet *FCursor = nullptr;
    Firebird::IStatus *FFetchStatus = nullptr;           // serves every fetch of the statement
    Firebird::IMessageMetadata *FInMeta = nullptr;
    Firebird::IMessageMetadata *FOutMeta = nullptr;
    std::vector<QString> FParamNames;                    // position → name
    QHash<QString, std::vector<int>> FParamPositions;    // upper-cased name → positions
    std::vector<TParamSlot> FParamSlots;                 // position → type and place in the message
    std::vector<unsigned char> FInBuffer;
    std::vector<unsigned char> FOutBuffer;
    std::vector<TColumn> FColumns;
    QHash<QString, int> FColumnIndex;                    // upper-cased name or alias → first column
    std::vector<QVariant> FParamValues;
    unsigned FStatementType = 0;
    bool FEof = true;
    bool FHasRow = false;
    int FRowsAffected = 0;
};

// The engine's backup service, run in this process by the embedded engine
// (the service manager "service_mgr"), with the verbose output read line by
// line. The backup file is in the engine's portable backup format, the same
// the server's backup tool writes, so it restores on any Firebird. Both
// calls block until the service ends; ALine receives every output line as
// it comes. A failure of the service (a file that is no backup, a damaged
// one, no room) is raised as EDatabaseError carrying the engine's message.
//
// KVServiceBackup writes ABackupFile (which must not exist) from the
// database ADataBaseFile, which may be attached by this process.
// KVServiceRestore makes the new database ANewDataBaseFile (which must not
// exist: the service only creates) from ABackupFile.
void KVServiceBackup(const QString &ADataBaseFile, const QString &ABackupFile,
                     const std::function<void(const QString &ALine)> &ALine);
void KVServiceRestore(const QString &ABackupFile, const QString &ANewDataBaseFile,
                      const std::function<void(const QString &ALine)> &ALine);

// Has the engine's validation read every page in use of the local database
// ADataBaseFile, changing nothing but its header page, which must not be
// attached. A page in use that cannot be read (the file ends before it)
// fails it with the engine's error; so does anything the validation finds
// worth a word, warnings included.
void KVServiceValidate(const QString &ADataBaseFile);

// The backup of a database on a Firebird server ("host:/path",
// "host/port:/path"), made by the server's own service manager
// ("host[/port]:service_mgr", with ALogin) and streamed to this process:
// every block of the backup file, in order, goes to AData as it comes, and
// the client keeps the file. AData answers false to stop (its reason is the
// caller's); the service is then left at once and nothing more is asked of
// it. Blocks until the service ends; its failure (no rights, a lost
// connection) is raised as EDatabaseError with the server's message.
void KVServiceBackupStream(const QString &AServerDataBase, const TKVServerLogin &ALogin,
                           const std::function<bool(const char *AData, qsizetype ASize)> &AData);

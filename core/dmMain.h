#pragma once

#include "core/KVImageList.h"
#include "core/KVUnitOfWork.h"
#include "core/KVPaths.h"
#include "core/Options.h"
#include "core/UserLists.h"
#include "db/KVConnection.h"
#include "model/DataBase.h"
#include "model/Errors.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>

class TKVMessageService;
class TKVSecretStore;
struct TKVDatabaseAddress;

// Result codes of DataBaseConnect and DataBaseDisconnect.
enum TKVConnectResult : int {
    kvcrOk = 0,
    kvcrFileNotFound = 1,
    kvcrUnknownType = 2,       // the tables are not those of this program
    kvcrUnsupportedVersion = 3,
    kvcrLocked = 16,           // a lock file stands beside the database
    kvcrLockCreateFailed = 17, // AErrorCode holds errno
    kvcrLockRemoveFailed = 18, // AErrorCode holds errno
};

// The help topic of the lock-file messages.
inline QString KVLockHelpTopic() { return QStringLiteral("DBLock"); }

// The message of a result of DataBaseConnect, empty for 0. AErrorCode fills
// the message of result 17.
QString KVConnectResultMessage(int AResult, int AErrorCode);
// The message of a non-zero result of DataBaseDisconnect.
QString KVDisconnectResultMessage(int AResult, int AErrorCode);
// Shows the message of a result (type error; OK, and Help with the topic
// "DBLock" for the lock-file results). Nothing for result 0.
void KVReportConnectResult(TKVMessageService &AMessages, int AResult, int AErrorCode);
void KVReportDisconnectResult(TKVMessageService &AMessages, int AResult, int AErrorCode);

// The data module: the options and user lists of the program, the one
// connection to the open database with its transaction and unit of work,
// the exchange connection for package files, the lock file of a database on
// a network drive, and the descriptor of the open database.
//
// Errors of the database are shown through the message service and never
// leave these members. Everything runs on the main thread.
class TdmMain
{
public:
    // Reads the options and the user lists of the program folder. The
    // message service, when given, must outlive the data module or be
    // replaced before it goes.
    explicit TdmMain(TKVMessageService *AMessages = nullptr);
    // Closes the connection and writes the options (unless the program
    // folder counts read-only).
    ~TdmMain();
    TdmMain(const TdmMain &) = delete;
    TdmMain &operator=(const TdmMain &) = delete;

    void SetMessageService(TKVMessageService *AMessages);
    TKVMessageService *MessageService() const { return FMessages; }

    // ---- options and program folder
    void LoadOptions();
    // Returns whether the options file was written; a failure to write it
    // (not the read-only program folder) is shown as an error.
    bool SaveOptions();
    // Whether the what's-new page of this version is due (see
    // KVShowWhatsNewInThisVer); a failure to note it in the options file is
    // shown as an error.
    bool ShowWhatsNewInThisVer();
    TKVOptions &Options() { return FOptions; }
    const TKVOptions &Options() const { return FOptions; }
    // The executable's folder (its companion tools live there).
    const QString &ProgramFolder() const { return FPaths.ProgramFolder; }
    // Where the options file, the user lists and the web-search patterns
    // live, and where the demonstration database and new files go (see
    // KVPaths.h); both are the program folder in portable mode.
    const QString &ConfigFolder() const { return FPaths.ConfigFolder; }
    const QString &DataFolder() const { return FPaths.DataFolder; }
    const TKVPaths &Paths() const { return FPaths; }
    bool AppDriveReadOnly() const { return FAppDriveReadOnly; }
    const QString &UserLogin() const { return FUserLogin; }
    TKVUserLists &UserLists() { return FUserLists; }
    const TKVUserLists &UserLists() const { return FUserLists; }

    // The option LastConnectDataBase.
    const QString &LastDataBaseFileName() const { return FOptions.LastConnectDataBase; }
    // The ordinary connection dialog reports the file the user confirmed;
    // the next successful connection stores it as LastConnectDataBase. A
    // connection made without that dialog (thematic mode, the command line)
    // leaves the option as it was.
    void SetDialogDataBaseFileName(const QString &AFileName);
    // The user of the alias chosen in the connection dialog, offered (and
    // its remembered password tried) by the next connection to a server
    // database, which then forgets it. Empty: the user of the first alias
    // with that server name, else the user last accepted by a server.
    void SetDialogServerUserName(const QString &AUserName) { FDialogServerUserName = AUserName; }

    // ---- remembered server passwords
    // The store of remembered passwords: the desktop's secret store, made
    // at its first use. nullptr when none is used: then nothing is
    // remembered.
    TKVSecretStore *SecretStore();
    // Puts another store in place of the desktop's (nullptr: none).
    void SetSecretStore(std::unique_ptr<TKVSecretStore> AStore);

    // ---- the shared image lists, filled at start from the program's icon
    // sheets (empty in a program built without them)
    const TKVImageList &ImageList(TKVImageListResource AResID) const;
    const TKVImageList &MainToolImgList() const { return ImageList(ilrMainTool); }

    // ---- connection
    static QString GetLockFileName(const QString &ADataBaseFileName);
    // Opens a database: 0 when connected (or already connected, or when the
    // engine refused the file or failed reading it: the error has then been
    // shown, once, and GetDBConnected() is false), else one of
    // TKVConnectResult, which nothing has reported yet. The name is resolved
    // to the real file (links followed) before the lock file is looked for.
    // AErrorCode is errno for result 17, else 0.
    int DataBaseConnect(const QString &ADataBaseFile, const QString &AUserName, int &AErrorCode);
    // Closes the database and removes its lock file: 0, or 18 with errno in
    // AErrorCode when the lock file could not be closed or removed.
    int DataBaseDisconnect(int &AErrorCode);

    // Rereads SYS_VAR into the descriptor; on an error the descriptor is
    // left as it was and false returned.
    bool LoadDBSysVar();
    // Stores a new description, cut to 255 characters. Only when connected
    // and the database does not count read-only.
    bool SetDBDescription(const QString &ADBDescription);
    // Deletes the whole local view configuration. Only when connected,
    // LocalConfig is set and the database does not count read-only.
    bool ClearLocalCfg();

    // The storage place that receives emptied stock items (0: none).
    bool LoadStorageForEmpty();
    bool SaveStorageForEmpty(quint32 AStorageEmptyId, const QString &AStorageEmptyName);
    void SetStorageForEmpty(quint32 AStorageEmptyId, const QString &AStorageEmptyName);
    quint32 StorageForEmptyId() const { return FStorageForEmptyId; }
    const QString &StorageForEmptyName() const { return FStorageForEmptyName; }

    // ---- state of the open database
    bool GetDBConnected() const { return FDataBase.Connected(); }
    QString GetCurrentDataBaseFileName() const { return FDataBase.DataBaseFileName(); }
    quint32 GetCurrentDBId() const { return FDataBase.DBId(); }
    QString GetCurrentDBVersionStr() const;
    QString GetCurrentDBDescription() const { return FDataBase.Description(); }
    // The database is marked read-only, the option ReadOnly is in force, or
    // its file lies where it cannot be written.
    bool GetCurrentDBReadOnly() const;
    quint32 GetExcangeDataBlockLimit() const { return FDataBase.ExcangeDataBlockLimit(); }
    QString GetCurrencyName() const { return FDataBase.DefaultCurrencyName(); }
    // The mode panel of the status bar: "D " for DebugMode, "CRO " when the
    // database counts read-only on its own, "RO " when the option ReadOnly is
    // in force or the program folder counts read-only.
    QString GetModeStr() const;
    bool DataBaseDriveReadOnly() const { return FDataBaseDriveReadOnly; }
    bool LockFileHeld() const { return FhLockFile >= 0; }

    TKVDataBase &DataBase() { return FDataBase; }
    const TKVDataBase &DataBase() const { return FDataBase; }
    TKVConnection &MainIBDatabase() { return FMainIBDatabase; }
    TKVTransaction &MainIBTransaction() { return FMainIBDatabase.Transaction(); }
    // Every access to the open database goes through this.
    TKVUnitOfWork &MainWork() { return FMainWork; }
    TKVConnection &ExchangeIBDatabase() { return FExchangeIBDatabase; }
    TKVTransaction &ExchangeIBTransaction() { return FExchangeIBDatabase.Transaction(); }
    TKVUnitOfWork &ExchangeWork() { return FExchangeWork; }

private:
    void ShowError(const EKVError &AError);
    // DataBaseDisconnect; errors of closing are shown only when AReportErrors.
    int Disconnect(int &AErrorCode, bool AReportErrors);
    // LoadDBSysVar with the error handed to AOnError (shown when it is empty).
    bool ReadDBSysVar(const TKVWorkErrorFunc &AOnError);
    int ServerDataBaseConnect(const TKVDatabaseAddress &AAddress);
    // The user offered for a server database (see SetDialogServerUserName).
    QString ServerUserNameFor(const QString &AConnectionString);
    // Closes and removes the lock file; answers 0 or errno.
    int FinishConnect(const QString &AFileName);
    int ReleaseLockFile();

    TKVMessageService *FMessages = nullptr;
    QString FUserLogin;
    TKVPaths FPaths;
    bool FAppDriveReadOnly = false;
    TKVOptions FOptions;
    TKVUserLists FUserLists;
    TKVDataBase FDataBase;
    QHash<int, TKVImageList> FImageLists;

    TKVConnection FMainIBDatabase;
    TKVUnitOfWork FMainWork;
    TKVConnection FExchangeIBDatabase;
    TKVUnitOfWork FExchangeWork;

    // Descriptor of the open lock file, -1 when none.
    int FhLockFile = -1;
    QString FLockFileName;
    bool FDataBaseDriveReadOnly = false;
    QString FDialogDataBaseFileName;
    bool FDialogUsed = false;
    quint32 FStorageForEmptyId = 0;
    QString FStorageForEmptyName;
    QString FDialogServerUserName;
    std::unique_ptr<TKVSecretStore> FSecretStore;
    bool FSecretStoreMade = false;
};

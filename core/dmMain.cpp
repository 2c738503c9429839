#include "core/dmMain.h"
#include "db/KVDatabaseAddress.h"

#include "core/DriveInfo.h"
#include "core/KVMessageService.h"
#include "core/KVSecretStore.h"
#include "db/KVDatabaseFile.h"
#include "db/KVEngineErrors.h"
#include "schema/KVProgramTables.h"
#include "schema/KVSchema.h"
#include "model/KVTypes.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>
#include <vector>

namespace {

const QString SEmptyStorageParam = QStringLiteral("EASSID");

// Whether the options may not be written. A portable program judges its
// drive as it always did; an installed one only asks whether its folder in
// the user's home can be written.
bool AppFolderReadOnly(const TKVPaths &APaths)
{
    if (APaths.IsPortable())
        return KVDriveCountsReadOnlyForApp(APaths.ConfigFolder);
    const TKVDriveInfo info = KVDriveInfoOfPath(APaths.ConfigFolder);
    return info.ReadOnlyMount || !info.Writable;
}

} // namespace

// ---------------------------------------------------------------- messages

QString KVConnectResultMessage(int AResult, int AErrorCode)
{
    switch (AResult) {
    case kvcrOk:
        return QString();
    case kvcrFileNotFound:
        return QStringLiteral("Файл базы данных не найден");
    case kvcrUnknownType:
        return QStringLiteral("База данных неизвестного типа или она повреждена");
    case kvcrUnsupportedVersion:
        return QStringLiteral("Неподдерживаемая версия базы данных");
    case kvcrLocked:
        return QStringLiteral("Файл базы данных заблокирован");
    case kvcrLockCreateFailed:
        return QStringLiteral("Ошибка %1 при создании файла блокировки на сетевом ресурсе").arg(AErrorCode);
    default:
        break;
    }
    return QStringLiteral("Неизвестная ошибка при подключении к базе данных");
}

QString KVDisconnectResultMessage(int AResult, int AErrorCode)
{
    if (AResult == kvcrOk)
        return QString();
    if (AResult == kvcrLockRemoveFailed)
        return QStringLiteral("Ошибка %1 при удалении файла блокировки на сетевом ресурсе").arg(AErrorCode);
    return QStringLiteral("Неизвестная ошибка при подключении к базе данных");
}

namespace {
void ReportResult(TKVMessageService &AMessages, const QString &AText, bool ALockResult)
{
    if (AText.isEmpty())
        return;
    if (ALockResult)
        AMessages.ShowMessage(AText, mtError, TKVButtons(mbOK) | mbHelp, QString(), KVLockHelpTopic());
    else
        AMessages.ShowMessage(AText, mtError, mbOK);
}
} // namespace

void KVReportConnectResult(TKVMessageService &AMessages, int AResult, int AErrorCode)
{
    ReportResult(AMessages, KVConnectResultMessage(AResult, AErrorCode),
                 AResult == kvcrLocked || AResult == kvcrLockCreateFailed);
}

void KVReportDisconnectResult(TKVMessageService &AMessages, int AResult, int AErrorCode)
{
    ReportResult(AMessages, KVDisconnectResultMessage(AResult, AErrorCode), AResult == kvcrLockRemoveFailed);
}

// ---------------------------------------------------------------- life

TdmMain::TdmMain(TKVMessageService *AMessages)
    : FMessages(AMessages),
      FUserLogin(QStringLiteral("SYSDBA")),
      FPaths(KVCurrentPaths()),
      FMainWork(FMainIBDatabase, AMessages),
      FExchangeWork(FExchangeIBDatabase, AMessages)
{
    QString error;
    if (!KVPrepareFolders(FPaths, &error))
        qWarning().noquote() << error;
    FAppDriveReadOnly = AppFolderReadOnly(FPaths);
    LoadOptions();
    FUserLists.Load(FPaths.ConfigFolder);
    for (TKVImageListResource list : {ilrMainTool, ilrElementClass, ilrStorage, ilrLog, ilrParam, ilrNoteMarker,
                                      ilrProject, ilrFilter})
        FImageLists[list].LoadImageListFromResource(list);
}

const TKVImageList &TdmMain::ImageList(TKVImageListResource AResID) const
{
    static const TKVImageList empty;
    const auto it = FImageLists.constFind(AResID);
    return it == FImageLists.constEnd() ? empty : it.value();
}

TdmMain::~TdmMain()
{
    int errorCode = 0;
    const int result = DataBaseDisconnect(errorCode);
    if (result != kvcrOk) {
        if (FMessages)
            KVReportDisconnectResult(*FMessages, result, errorCode);
        else
            qWarning().noquote() << KVDisconnectResultMessage(result, errorCode);
    }
    try {
        FExchangeWork.ClearStatements();
        FExchangeIBDatabase.Detach();
    } catch (const EKVError &e) {
        ShowError(e);
    }
    SaveOptions();
}

void TdmMain::SetMessageService(TKVMessageService *AMessages)
{
    FMessages = AMessages;
    FMainWork.SetMessageService(AMessages);
    FExchangeWork.SetMessageService(AMessages);
}

void TdmMain::ShowError(const EKVError &AError)
{
    if (FMessages)
        FMessages->ShowError(AError);
    else
        qWarning().noquote() << AError.Kind() << KVErrorText(AError);
}

// ---------------------------------------------------------------- options

void TdmMain::LoadOptions()
{
    FOptions = KVLoadOptions(FPaths.ConfigFolder);
    // The aliases live in the descriptor while the program runs.
    FDataBase.AliasClear();
    for (const TKVDataBaseAlias &alias : std::as_const(FOptions.Aliases))
        FDataBase.AddAlias(alias.Name, alias.FileName, alias.UserName);
    FOptions.Aliases.clear();
}

bool TdmMain::SaveOptions()
{
    TKVOptions options = FOptions;
    options.Aliases = FDataBase.Aliases();
    QString error;
    const bool saved = KVSaveOptions(FPaths.ConfigFolder, options, FAppDriveReadOnly, &error);
    if (!error.isEmpty())
        ShowError(EFileError(error));
    return saved;
}

bool TdmMain::ShowWhatsNewInThisVer()
{
    QString error;
    const bool due = KVShowWhatsNewInThisVer(FPaths.ConfigFolder, FAppDriveReadOnly, &error);
    if (!error.isEmpty())
        ShowError(EFileError(error));
    return due;
}

void TdmMain::SetDialogDataBaseFileName(const QString &AFileName)
{
    FDialogDataBaseFileName = AFileName;
    FDialogUsed = true;
}

// ---------------------------------------------------------------- connection

QString TdmMain::GetLockFileName(const QString &ADataBaseFileName)
{
    return KVDatabaseLockFileName(ADataBaseFileName);
}

int TdmMain::DataBaseConnect(const QString &ADataBaseFile, const QString &AUserName, int &AErrorCode)
{
    AErrorCode = 0;
    if (FMainIBDatabase.Connected())
        return kvcrOk;

    const TKVDatabaseAddress address = KVParseDatabaseAddress(ADataBaseFile.trimmed());
    if (address.IsServer())
        return ServerDataBaseConnect(address);

    // A relative name is taken from the current folder, and links are
    // resolved, for the engine, the lock file and the drive alike: a
    // database reached through a link has the lock file of the real one.
    const QString fileName = KVCanonicalDatabasePath(ADataBaseFile);
    const TKVDriveInfo drive = KVDriveInfoOfPath(fileName);
    FDataBaseDriveReadOnly = drive.Type == TKVDriveType::Unknown || drive.Type == TKVDriveType::Optical
                             || drive.ReadOnlyMount;
    const bool shared = drive.Type == TKVDriveType::Network || drive.Type == TKVDriveType::NoRoot;

    if (KVDatabaseFileMissing(fileName))
        return kvcrFileNotFound;
    // Tested on every drive: a lock taken from a machine that sees this
    // folder as a share must stop us even where the folder is local.
    const QString lockFileName = GetLockFileName(fileName);
    if (KVDatabaseLockFileTaken(fileName))
        return kvcrLocked;

    if (shared) {
        // The lock file is created exclusively, so two programs racing for
        // the same database cannot both take it. It stays open for the whole
        // connection. Windows keeps other writers out by the sharing mode;
        // here the open descriptor and an advisory lock are all there is, and
        // the lock may not reach other machines over every network file
        // system: the existence of the file is what counts.
        const int fd = ::open(QFile::encodeName(lockFileName).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                return kvcrLocked;
            AErrorCode = errno;
            return kvcrLockCreateFailed;
        }
        ::flock(fd, LOCK_EX | LOCK_NB);
        FhLockFile = fd;
        FLockFileName = lockFileName;
    }

    try {
        FMainIBDatabase.Attach(fileName, AUserName);
    } catch (const EKVError &e) {
        ShowError(e);
        ReleaseLockFile();
        return kvcrOk; // not connected; the caller sees that and says no more
    }

    return FinishConnect(fileName);
}

int TdmMain::ServerDataBaseConnect(const TKVDatabaseAddress &AAddress)
{
    // The server keeps its own locks and checks its own users: no lock file
    // and no drive of ours apply. The password is asked for unless one is
    // remembered for this database and user.
    FDataBaseDriveReadOnly = false;
    const QString fileName = AAddress.ConnectionString();
    TKVLogin login;
    login.Server = AAddress.ServerText();
    login.UserName = ServerUserNameFor(fileName);
    TKVSecretStore *store = SecretStore();

    if (store && !login.UserName.isEmpty()) {
        QString password;
        if (store->Lookup(fileName, login.UserName, password)) {
            try {
                FMainIBDatabase.Attach(fileName, login.UserName, password);
                FOptions.ServerUserName = login.UserName;
                return FinishConnect(fileName);
            } catch (const EKVError &e) {
                const auto *engineError = dynamic_cast<const EDatabaseError *>(&e);
                ShowError(e);
                // An unreachable server says nothing about the password.
                if (!engineError || KVClassifyEngineError(*engineError) != TKVEngineErrorKind::Login)
                    return kvcrOk;
                // Refused: it is forgotten, and the user is asked for the
                // right one, to be remembered in its place.
                store->Forget(fileName, login.UserName);
                login.Remember = true;
            }
        }
    }

    login.CanRemember = store && store->Available();
    if (!login.CanRemember)
        login.Remember = false;
    // A refused name or password is told and asked again, as typed but
    // for the password, until the server takes it or the user cancels.
    for (;;) {
        if (!FMessages || !FMessages->GetLogin(login))
            return kvcrOk; // cancelled: not connected, nothing more to say
        try {
            FMainIBDatabase.Attach(fileName, login.UserName, login.Password);
            break;
        } catch (const EKVError &e) {
            ShowError(e);
            const auto *engineError = dynamic_cast<const EDatabaseError *>(&e);
            if (!engineError || KVClassifyEngineError(*engineError) != TKVEngineErrorKind::Login)
                return kvcrOk;
            login.Password.clear();
        }
    }
    FOptions.ServerUserName = login.UserName;
    if (login.CanRemember) {
        // The server took the password: it is remembered as the user chose,
        // and a choice not to remember it forgets an older one.
        if (login.Remember)
            store->Store(fileName, login.UserName, login.Password);
        else
            store->Forget(fileName, login.UserName);
    }
    return FinishConnect(fileName);
}

QString TdmMain::ServerUserNameFor(const QString &AConnectionString)
{
    QString userName;
    userName.swap(FDialogServerUserName);
    if (!userName.isEmpty())
        return userName;
    for (const TKVDataBaseAlias &alias : FDataBase.Aliases()) {
        if (!alias.UserName.isEmpty()
            && KVParseDatabaseAddress(alias.FileName.trimmed()).ConnectionString() == AConnectionString)
            return alias.UserName;
    }
    return FOptions.ServerUserName;
}

TKVSecretStore *TdmMain::SecretStore()
{
    if (!FSecretStoreMade) {
        FSecretStore = KVNewDesktopSecretStore();
        FSecretStoreMade = true;
    }
    return FSecretStore.get();
}

void TdmMain::SetSecretStore(std::unique_ptr<TKVSecretStore> AStore)
{
    FSecretStore = std::move(AStore);
    FSecretStoreMade = true;
}

int TdmMain::FinishConnect(const QString &AFileName)
{
    if (FDialogUsed)
        FOptions.LastConnectDataBase = FDialogDataBaseFileName;

    // Each failure from here on is reported once: an error of the engine in
    // its box (and the connection closed without further boxes), a wrong
    // file by the result alone.
    int ignored = 0;
    // Kept with its text as it is to be shown: the case of an engine error
    // is told while the error is at hand.
    std::optional<EKVError> readError;
    auto keepError = [&readError](const EKVError &AError) { readError.emplace(AError.Kind(), KVErrorText(AError)); };
    auto readFailed = [&] {
        Disconnect(ignored, false);
        if (readError)
            ShowError(*readError);
        return kvcrOk; // not connected; the caller sees that and says no more
    };
    QStringList tables;
    if (!FMainWork.Run(TKVWorkMode::ReadOnly, [&](TKVWork &AWork) { tables = AWork.Connection().UserTableNames(); },
                       keepError))
        return readFailed();
    if (!KVTableNamesValid(tables)) {
        Disconnect(ignored, false);
        return kvcrUnknownType;
    }

    if (!ReadDBSysVar(keepError))
        return readFailed();
    if (FDataBase.MajorVersion() != quint32(KVDBMajorVersion) || FDataBase.MinorVersion() != quint32(KVDBMinorVersion)
        || FDataBase.BuildVersion() != quint32(KVDBBuildVersion)) {
        Disconnect(ignored, false);
        return kvcrUnsupportedVersion;
    }

    FDataBase.SetConnectedState(AFileName);
    // A file made by an earlier build gets the indices that only speed up
    // lookups; where it may not be changed it works without them.
    if (!GetCurrentDBReadOnly() && !FDataBaseDriveReadOnly) {
        try {
            KVEnsureSchemaAdditions(FMainIBDatabase);
        } catch (const EKVError &e) {
            qWarning().noquote() << "The database keeps its former indices:" << e.Message();
        }
        // Without its own tables the program works on; what needs them
        // (the favorites) tells the user when asked for.
        try {
            KVEnsureProgramTables(FMainIBDatabase);
        } catch (const EKVError &e) {
            qWarning().noquote() << "The program's own tables are missing:" << e.Message();
        }
    }
    LoadStorageForEmpty();
    return kvcrOk;
}

int TdmMain::DataBaseDisconnect(int &AErrorCode)
{
    return Disconnect(AErrorCode, true);
}

int TdmMain::Disconnect(int &AErrorCode, bool AReportErrors)
{
    AErrorCode = 0;
    // A lost connection is closed all the same: its descriptor and its
    // login are still held.
    if (!FMainIBDatabase.Connected() && !FMainIBDatabase.Lost() && FhLockFile < 0)
        return kvcrOk;

    FMainWork.ClearStatements();
    try {
        FMainIBDatabase.Detach();
    } catch (const EKVError &e) {
        // The connection is gone all the same; the lock file must still go,
        // or the database stays locked until it is removed by hand.
        if (AReportErrors)
            ShowError(e);
    }
    FDataBase.SetDisconnectedState();
    FDataBaseDriveReadOnly = false;
    SetStorageForEmpty(0, QString());

    AErrorCode = ReleaseLockFile();
    return AErrorCode == 0 ? kvcrOk : kvcrLockRemoveFailed;
}

int TdmMain::ReleaseLockFile()
{
    if (FhLockFile < 0)
        return 0;
    int error = 0;
    if (::close(FhLockFile) != 0)
        error = errno;
    FhLockFile = -1;
    if (::unlink(QFile::encodeName(FLockFileName).constData()) != 0 && error == 0)
        error = errno;
    FLockFileName.clear();
    return error;
}

// ---------------------------------------------------------------- system variables

bool TdmMain::LoadDBSysVar()
{
    return ReadDBSysVar(TKVWorkErrorFunc());
}

bool TdmMain::ReadDBSysVar(const TKVWorkErrorFunc &AOnError)
{
    std::vector<TKVDataBaseSysVar> rows;
    const bool ok = FMainWork.Run(TKVWorkMode::ReadOnly, [&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "SELECT ID, S_PARAM, V_INTEGER, V_FLOAT, V_STRING, V_TIMESTAMP FROM SYS_VAR"));
        for (query.Open(); !query.Eof(); query.Next()) {
            TKVDataBaseSysVar row;
            row.Id = query.AsUInt(QStringLiteral("ID"));
            row.Name = KVName(query.AsString(QStringLiteral("S_PARAM")));
            row.IntVal = qint32(query.AsInt(QStringLiteral("V_INTEGER")));
            row.FloatVal = query.AsDouble(QStringLiteral("V_FLOAT"));
            row.StrVal = KVDescription(query.AsString(QStringLiteral("V_STRING")));
            row.DateTimeVal = query.AsDateTime(QStringLiteral("V_TIMESTAMP"));
            rows.push_back(std::move(row));
        }
    }, AOnError);
    if (!ok)
        return false;

    // Everything derived from the variables is forgotten first, so that a
    // second reading neither doubles the system updates and imported
    // packages nor keeps a marker whose row has gone.
    const bool connected = FDataBase.Connected();
    const QString fileName = FDataBase.DataBaseFileName();
    FDataBase.SetDisconnectedState();
    if (connected)
        FDataBase.SetConnectedState(fileName);
    for (const TKVDataBaseSysVar &row : rows)
        FDataBase.AddSysVar(row.Id, row.Name, row.IntVal, row.FloatVal, row.StrVal, row.DateTimeVal);
    return true;
}

bool TdmMain::SetDBDescription(const QString &ADBDescription)
{
    if (!GetDBConnected() || GetCurrentDBReadOnly())
        return false;
    const QString description = KVDescription(ADBDescription);
    const QString name = QStringLiteral("DBDESCRIPTION");
    const bool ok = FMainWork.Write([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "UPDATE OR INSERT INTO SYS_VAR (S_PARAM, V_STRING) VALUES (:VAR_S_PARAM, :VAR_V_STRING) "
            "MATCHING (S_PARAM)"));
        query.SetText(QStringLiteral("VAR_S_PARAM"), name);
        query.SetTextOrNull(QStringLiteral("VAR_V_STRING"), description);
        query.Execute();
    });
    if (!ok)
        return false;
    if (FDataBase.ExistsSysVarByName(name)) {
        const TKVDataBaseSysVar old = FDataBase.GetSysVarByName(name);
        FDataBase.SetSysVarByName(name, old.IntVal, old.FloatVal, description, old.DateTimeVal);
    }
    FDataBase.SetDescription(description);
    return true;
}

// ---------------------------------------------------------------- local configuration

bool TdmMain::ClearLocalCfg()
{
    if (!GetDBConnected() || !FOptions.LocalConfig || GetCurrentDBReadOnly())
        return false;
    const bool ok = FMainWork.Write([](TKVWork &AWork) {
        AWork.Query(QStringLiteral("DELETE FROM CFG_LOCAL")).Execute();
    });
    if (ok)
        SetStorageForEmpty(0, QString());
    return ok;
}

bool TdmMain::LoadStorageForEmpty()
{
    SetStorageForEmpty(0, QString());
    if (!FMainIBDatabase.Connected() || !FOptions.LocalConfig)
        return false;
    quint32 id = 0;
    QString name;
    const bool ok = FMainWork.Read([&](TKVWork &AWork) {
        TKVQuery &setting = AWork.Query(QStringLiteral(
            "SELECT FIRST 1 SKIP 0 V_INTEGER FROM CFG_LOCAL WHERE S_PARAM = :VAR_S_PARAM"));
        setting.SetText(QStringLiteral("VAR_S_PARAM"), SEmptyStorageParam);
        setting.Open();
        const quint32 storedId = setting.Eof() ? 0 : setting.AsUInt(QStringLiteral("V_INTEGER"));
        setting.Close();
        if (storedId == 0)
            return;
        TKVQuery &storage = AWork.Query(QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME FROM T_STORAGE WHERE ID = :VAR_ID"));
        storage.SetInt(QStringLiteral("VAR_ID"), storedId);
        storage.Open();
        if (!storage.Eof()) {
            id = storedId;
            name = KVName(storage.AsString(QStringLiteral("S_NAME")));
        }
    });
    if (ok)
        SetStorageForEmpty(id, name);
    return ok;
}

bool TdmMain::SaveStorageForEmpty(quint32 AStorageEmptyId, const QString &AStorageEmptyName)
{
    if (!GetDBConnected() || !FOptions.LocalConfig || GetCurrentDBReadOnly())
        return false;
    const bool ok = FMainWork.Write([&](TKVWork &AWork) {
        if (AStorageEmptyId != 0) {
            TKVQuery &query = AWork.Query(QStringLiteral(
                "UPDATE OR INSERT INTO CFG_LOCAL (S_PARAM, V_INTEGER) VALUES (:VAR_S_PARAM, :VAR_V_INTEGER) "
                "MATCHING (S_PARAM)"));
            query.SetText(QStringLiteral("VAR_S_PARAM"), SEmptyStorageParam);
            query.SetInt(QStringLiteral("VAR_V_INTEGER"), AStorageEmptyId);
            query.Execute();
        } else {
            TKVQuery &query = AWork.Query(QStringLiteral("DELETE FROM CFG_LOCAL WHERE S_PARAM = :VAR_S_PARAM"));
            query.SetText(QStringLiteral("VAR_S_PARAM"), SEmptyStorageParam);
            query.Execute();
        }
    });
    if (ok)
        SetStorageForEmpty(AStorageEmptyId, AStorageEmptyName);
    return ok;
}

void TdmMain::SetStorageForEmpty(quint32 AStorageEmptyId, const QString &AStorageEmptyName)
{
    FStorageForEmptyId = AStorageEmptyId;
    FStorageForEmptyName = AStorageEmptyId != 0 ? AStorageEmptyName : QString();
}

// ---------------------------------------------------------------- state

QString TdmMain::GetCurrentDBVersionStr() const
{
    return QStringLiteral("%1.%2.%3")
        .arg(FDataBase.MajorVersion())
        .arg(FDataBase.MinorVersion())
        .arg(FDataBase.BuildVersion());
}

bool TdmMain::GetCurrentDBReadOnly() const
{
    return FDataBase.ReadOnly() || FOptions.ReadOnlyInForce || FDataBaseDriveReadOnly;
}

QString TdmMain::GetModeStr() const
{
    QString mode;
    if (FOptions.DebugMode)
        mode += QStringLiteral("D ");
    if (GetCurrentDBReadOnly() && !FOptions.ReadOnlyInForce)
        mode += QStringLiteral("CRO ");
    if (FOptions.ReadOnlyInForce || FAppDriveReadOnly)
        mode += QStringLiteral("RO ");
    return mode;
}

#include "db/KVConnection.h"
#include "db/KVDatabaseAddress.h"
#include "db/KVEngineStatus.h"
#include "model/Errors.h"

#include <QDir>
#include <QStringDecoder>
#include <QThread>
#include <QtEndian>

#include <firebird/Interface.h>
#include <ibase.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Firebird;
using TStatus = TKVEngineStatus;

namespace {

IMaster *Master()
{
    return KVEngineMaster();
}

QByteArray NativePath(const QString &AFileName)
{
    return KVNativePath(AFileName);
}

} // namespace

// ---------------------------------------------------------------- backup service

namespace {

// The process's standard input reads as empty while this lives.
class TStandardInputClosed
{
public:
    TStandardInputClosed()
    {
        FSaved = ::dup(STDIN_FILENO);
        const int empty = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (empty >= 0) {
            ::dup2(empty, STDIN_FILENO);
            ::close(empty);
        }
    }
    ~TStandardInputClosed()
    {
        if (FSaved >= 0) {
            ::dup2(FSaved, STDIN_FILENO);
            ::close(FSaved);
        }
    }
    TStandardInputClosed(const TStandardInputClosed &) = delete;
    TStandardInputClosed &operator=(const TStandardInputClosed &) = delete;

private:
    int FSaved = -1;
};

// Attaches to a service manager: the embedded engine's own ("service_mgr",
// as SYSDBA) or a server's ("host[/port]:service_mgr", with the login).
IService *AttachServiceManager(const QByteArray &AName, const TKVServerLogin *ALogin)
{
    TStatus status;
    IUtil *util = Master()->getUtilInterface();
    IXpbBuilder *attach = util->getXpbBuilder(&status, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    status.Check();
    if (ALogin) {
        attach->insertString(&status, isc_spb_user_name, ALogin->UserName.toUtf8().constData());
        attach->insertString(&status, isc_spb_password, ALogin->Password.toUtf8().constData());
        attach->insertString(&status, isc_spb_config, "Providers=Remote");
    } else {
        KVRequireLockFolder();
        attach->insertString(&status, isc_spb_user_name, "SYSDBA");
        attach->insertString(&status, isc_spb_config, "Providers=Engine12");
    }
    IProvider *provider = Master()->getDispatcher();
    IService *service = provider->attachServiceManager(&status, AName.constData(), attach->getBufferLength(&status),
                                                       attach->getBuffer(&status));
    attach->dispose();
    provider->release();
    status.Check();
    return service;
}

// Leaves a service manager; a failure to say goodbye only frees the handle.
void DetachService(IService *&AService)
{
    if (!AService)
        return;
    TStatus status;
    AService->detach(&status);
    if (status.Failed())
        AService->release();
    AService = nullptr;
}

// Starts one action of the service manager, its parameters in ABuild.
void StartService(IService *AService, const std::function<void(IXpbBuilder *, CheckStatusWrapper *)> &ABuild)
{
    TStatus status;
    IXpbBuilder *start = Master()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::SPB_START, nullptr, 0);
    status.Check();
    ABuild(start, &status);
    if (!status.Failed())
        AService->start(&status, start->getBufferLength(&status), start->getBuffer(&status));
    start->dispose();
    status.Check();
}

// Waits until the service manager says its action has ended: the engine
// finishes a failed action on a thread of its own, and detaching (or the
// process ending) while that thread still runs has crashed the tools at exit.
// Bounded: a service that does not answer is left after about ten seconds.
void WaitServiceEnd(IService *AService)
{
    const unsigned char items[] = {isc_info_svc_running};
    unsigned char buffer[64];
    for (int attempt = 0; attempt < 1000; ++attempt) {
        TStatus status;
        AService->query(&status, 0, nullptr, sizeof(items), items, sizeof(buffer), buffer);
        if (status.Failed())
            return;
        if (buffer[0] != isc_info_svc_running || qFromLittleEndian<qint32>(buffer + 1) == 0)
            return;
        QThread::msleep(10);
    }
}

// Runs one action of the service manager (its parameters in ABuild) and
// passes its verbose output on line by line until the service ends.
void RunService(const std::function<void(IXpbBuilder *, CheckStatusWrapper *)> &ABuild,
                const std::function<void(const QString &)> &ALine)
{
    TStatus status;
    IService *service = AttachServiceManager(QByteArrayLiteral("service_mgr"), nullptr);

    bool started = false;
    const auto finish = [&service, &started] {
        if (started)
            WaitServiceEnd(service);
        DetachService(service);
    };
    try {
        StartService(service, ABuild);
        started = true;

        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(32768);
        QStringDecoder decode(QStringDecoder::Utf8);
        for (bool running = true; running;) {
            service->query(&status, 0, nullptr, sizeof(items), items, unsigned(buffer.size()), buffer.data());
            status.Check();
            const unsigned char *p = buffer.data();
            const unsigned char *end = p + buffer.size();
            running = false;
            while (p < end && *p != isc_info_end) {
                const unsigned char tag = *p++;
                if (tag == isc_info_svc_line && end - p >= 2) {
                    const unsigned length = unsigned(qFromLittleEndian<quint16>(p));
                    p += 2;
                    if (length > unsigned(end - p))
                        break;
                    // An empty line ends the output.
                    if (length > 0) {
                        running = true;
                        const QString line = QString(decode(QByteArrayView(p, qsizetype(length)))).trimmed();
                        if (ALine && !line.isEmpty())
                            ALine(line);
                    }
                    p += length;
                } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
                    running = true;
                } else {
                    break;
                }
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace

void KVServiceBackup(const QString &ADataBaseFile, const QString &ABackupFile,
                     const std::function<void(const QString &)> &ALine)
{
    const QByteArray database = NativePath(ADataBaseFile);
    const QByteArray backup = NativePath(ABackupFile);
    RunService(
        [&](IXpbBuilder *AStart, CheckStatusWrapper *AStatus) {
            AStart->insertTag(AStatus, isc_action_svc_backup);
            AStart->insertString(AStatus, isc_spb_dbname, database.constData());
            AStart->insertString(AStatus, isc_spb_bkp_file, backup.constData());
            AStart->insertTag(AStatus, isc_spb_verbose);
        },
        ALine);
}

void KVServiceRestore(const QString &ABackupFile, const QString &ANewDataBaseFile,
                      const std::function<void(const QString &)> &ALine)
{
    const QByteArray database = NativePath(ANewDataBaseFile);
    const QByteArray backup = NativePath(ABackupFile);
    // A backup file that ends too early makes the restore ask on the
    // process's own input for the next volume; with no input it gives up
    // on the rest of the file, yet the service still ends without an
    // error. The input is empty for the while, and only a restore whose
    // output got to its last step counts as done.
    TStandardInputClosed noInput;
    bool finished = false;
    const QString lastStep = QStringLiteral("finishing, closing, and going home");
    RunService(
        [&](IXpbBuilder *AStart, CheckStatusWrapper *AStatus) {
            AStart->insertTag(AStatus, isc_action_svc_restore);
            AStart->insertString(AStatus, isc_spb_bkp_file, backup.constData());
            AStart->insertString(AStatus, isc_spb_dbname, database.constData());
            AStart->insertInt(AStatus, isc_spb_options, isc_spb_res_create);
            AStart->insertTag(AStatus, isc_spb_verbose);
        },
        [&](const QString &ALineText) {
            if (ALineText.endsWith(lastStep))
                finished = true;
            if (ALine)
                ALine(ALineText);
        });
    if (!finished)
        throw EDatabaseError(QStringLiteral("The backup file ends before the restore could finish"),
                             isc_gbak_unexp_eof);
}

void KVServiceValidate(const QString &ADataBaseFile)
{
    const QByteArray database = NativePath(ADataBaseFile);
    RunService(
        [&](IXpbBuilder *AStart, CheckStatusWrapper *AStatus) {
            AStart->insertTag(AStatus, isc_action_svc_repair);
            AStart->insertString(AStatus, isc_spb_dbname, database.constData());
            AStart->insertInt(AStatus, isc_spb_options,
                              isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
        },
        {});
}

void KVServiceBackupStream(const QString &AServerDataBase, const TKVServerLogin &ALogin,
                           const std::function<bool(const char *, qsizetype)> &AData)
{
    TKVDatabaseAddress manager = KVParseDatabaseAddress(AServerDataBase);
    if (!manager.IsServer())
        throw EDatabaseError(QStringLiteral("%1 is not a database on a server").arg(AServerDataBase));
    const QByteArray database = manager.Path.toUtf8();
    manager.Path = QStringLiteral("service_mgr");
    IService *service = AttachServiceManager(manager.ConnectionString().toUtf8(), &ALogin);
    try {
        // The backup file "stdout" is the channel back to the client: the
        // server sends the file's blocks as the output of the service,
        // which therefore cannot be verbose as well.
        StartService(service, [&](IXpbBuilder *AStart, CheckStatusWrapper *AStatus) {
            AStart->insertTag(AStatus, isc_action_svc_backup);
            AStart->insertString(AStatus, isc_spb_dbname, database.constData());
            AStart->insertString(AStatus, isc_spb_bkp_file, "stdout");
        });

        TStatus status;
        const unsigned char items[] = {isc_info_svc_to_eof};
        std::vector<unsigned char> buffer(65000);
        for (bool running = true; running;) {
            service->query(&status, 0, nullptr, sizeof(items), items, unsigned(buffer.size()), buffer.data());
            status.Check();
            const unsigned char *p = buffer.data();
            const unsigned char *end = p + buffer.size();
            // The output ends with an empty block and nothing pending.
            running = false;
            while (p < end && *p != isc_info_end) {
                const unsigned char tag = *p++;
                if (tag == isc_info_svc_to_eof) {
                    if (end - p < 2)
                        throw EDatabaseError(QStringLiteral("The server's answer to the backup is cut short"));
                    const unsigned length = unsigned(qFromLittleEndian<quint16>(p));
                    p += 2;
                    if (length > unsigned(end - p))
                        throw EDatabaseError(QStringLiteral("The server's answer to the backup is cut short"));
                    if (length > 0) {
                        running = true;
                        if (!AData(reinterpret_cast<const char *>(p), qsizetype(length))) {
                            DetachService(service);
                            return;
                        }
                    }
                    p += length;
                } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
                    running = true;
                } else {
                    throw EDatabaseError(QStringLiteral("Unexpected item %1 in the server's answer to the backup")
                                             .arg(int(tag)));
                }
            }
        }
    } catch (...) {
        DetachService(service);
        throw;
    }
    DetachService(service);
}

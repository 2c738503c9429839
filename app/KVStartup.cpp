/*
 * Gathers the start-up steps that run before the main window exists. It uses dlopen to check that
 * the database client library loads, and then that its engine loads from the plugin folder
 * reported by the Firebird master interface. It turns a command-line database argument into the
 * name to connect with, installs the Russian locale with Qt's base translation, and sets the
 * application name, desktop entry and icon. TKVApplication::notify runs every event dispatch
 * through KVGuardHandler.
 */
#include "app/KVStartup.h"

#include "app/KVProgramInfo.h"
#include "db/KVConnection.h"
#include "db/KVDatabaseAddress.h"
#include "app/frmMain.h"
#include "widgets/frmMessage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <firebird/Interface.h>

#include <dlfcn.h>

namespace {

const char SClientLibrary[] = "libfbclient.so.2";
const char SEngineLibrary[] = "libEngine12.so";
// Where the distribution installs the engine when the client cannot say.
const char SDefaultPluginFolder[] = "/usr/lib/x86_64-linux-gnu/firebird/3.0/plugins";

// RTLD_NOW makes the open fail unless every symbol resolves, and RTLD_LOCAL keeps the library's
// symbols out of the global scope. A bare name such as the client's is searched on the loader's
// path, while a full path is opened as given. The handle is closed at once, so only the ability to
// load is tested.
bool CanLoad(const QString &APath)
{
    void *handle = ::dlopen(QFile::encodeName(APath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

QString PluginFolder()
{
    KVPrepareEmbeddedEngine();
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    if (master) {
        if (Firebird::IConfigManager *config = master->getConfigManager()) {
            // A null or empty answer from the configuration manager falls through to the fixed
            // folder below.
            if (const char *dir = config->getDirectory(Firebird::IConfigManager::DIR_PLUGINS); dir && *dir)
                return QFile::decodeName(dir);
        }
    }
    return QString::fromLatin1(SDefaultPluginFolder);
}

} // namespace

QString KVMissingClientLibrary()
{
    // The engine is probed only after the client has loaded, so the first missing file is the one
    // reported.
    if (!CanLoad(QString::fromLatin1(SClientLibrary)))
        return QString::fromLatin1(SClientLibrary);
    const QString engine = QDir(PluginFolder()).filePath(QString::fromLatin1(SEngineLibrary));
    if (!CanLoad(engine))
        return engine;
    return QString();
}

QString KVMissingLibraryMessage(const QString &AFileName)
{
    return QStringLiteral("File %1 not found. Pleace, reinstall this program.").arg(AFileName);
}

QString KVStartUpDatabaseName(const QString &AArgument)
{
    // A server name is returned trimmed and untouched. Anything else is resolved against the
    // current folder.
    if (KVIsServerDatabase(AArgument.trimmed()))
        return AArgument.trimmed();
    return QFileInfo(AArgument).absoluteFilePath();
}

bool KVInstallRussian(QApplication &AApplication)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The translator is parented to the application so that it lives as long as the application;
    // on failure it is deleted here instead.
    auto *translator = new QTranslator(&AApplication);
    // The locale-based load tries names such as "qtbase_ru_RU" and then "qtbase_ru" in Qt's
    // translations folder.
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

void KVSetApplicationLook(QApplication &AApplication)
{
    Q_UNUSED(AApplication)
    QCoreApplication::setApplicationName(KVApplicationTitle());
    // The menu entry the package installs, which the desktop matches the
    // running windows against.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.kovrin"));
    QIcon icon;
    // Only the sizes present among the resources are added. If none is present, the single icon
    // below is used.
    for (const char *size : {"16", "32", "64", "256"}) {
        const QString path = QStringLiteral(":/icons/kovrin-%1.png").arg(QLatin1String(size));
        if (QFileInfo::exists(path))
            icon.addFile(path);
    }
    if (icon.isNull())
        icon.addFile(QStringLiteral(":/icons/kovrin.png"));
    QApplication::setWindowIcon(icon);
}

bool TKVApplication::notify(QObject *AReceiver, QEvent *AEvent)
{
    bool result = false;
    TfrmMain *main = KVMainForm();
    // While no main window exists the guard receives null instead of a message service. The result
    // stays false if the dispatch does not finish normally.
    KVGuardHandler(main ? &main->Messages() : nullptr,
                   [&] { result = QApplication::notify(AReceiver, AEvent); });
    return result;
}

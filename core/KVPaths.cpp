/*
 * Decides where the program's files live and prepares those folders. KVResolvePaths decides from a
 * folder, an environment and a force flag alone. KVCurrentPaths feeds it this process's folder and
 * environment, together with a process-wide flag that KVSetInstalledModeOverride sets.
 * KVPrepareFolders acts on the result, and the two description functions turn it into text.
 */
#include "core/KVPaths.h"

#include "core/DriveInfo.h"
#include "core/Options.h"
#include "core/SafeFile.h"
#include "core/UserLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// A function-local static that starts false and lasts for the whole process.
bool &InstalledModeOverride()
{
    static bool installed = false;
    return installed;
}

QString AsFolder(const QString &APath)
{
    // cleanPath drops a trailing slash except on the root, so "/opt/kv/" comes back as "/opt/kv/"
    // while "/" stays as it is.
    const QString clean = QDir::cleanPath(APath);
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

// An XDG base folder: the variable when it holds an absolute path, else
// AFallback under the home folder.
QString BaseFolder(const QProcessEnvironment &AEnvironment, const QString &AVariable, const QString &AFallback)
{
    const QString value = AEnvironment.value(AVariable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    // A relative XDG value is ignored. When HOME is unset or relative, QDir::homePath stands in,
    // so XDG_CONFIG_HOME=cfg with HOME=/home/u gives /home/u/.config.
    QString home = AEnvironment.value(QStringLiteral("HOME"));
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath();
    return QDir(home).filePath(AFallback);
}

bool FolderWritable(const QString &AFolder)
{
    return ::access(QFile::encodeName(AFolder).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString KVPortableMarkerFileName()
{
    return QStringLiteral("portable");
}

TKVPaths KVResolvePaths(const QString &AProgramFolder, const QProcessEnvironment &AEnvironment, bool AForcePortable)
{
    TKVPaths paths;
    paths.ProgramFolder = AsFolder(AProgramFolder);
    const QDir program(paths.ProgramFolder);
    // The folder must be writable and enterable and must hold one of the two files, so a read-only
    // folder holding Kovrin.ini still gives installed mode. AForcePortable skips every file-system
    // check.
    const bool portable = AForcePortable
                          || (FolderWritable(paths.ProgramFolder)
                              && (QFileInfo::exists(program.filePath(KVOptionsFileName()))
                                  || QFileInfo::exists(program.filePath(KVPortableMarkerFileName()))));
    if (portable) {
        paths.Mode = TKVPathsMode::Portable;
        paths.ConfigFolder = paths.ProgramFolder;
        paths.DataFolder = paths.ProgramFolder;
        paths.SharedFolder = paths.ProgramFolder;
        return paths;
    }
    paths.Mode = TKVPathsMode::Installed;
    paths.ConfigFolder =
        AsFolder(QDir(BaseFolder(AEnvironment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config")))
                     .filePath(QStringLiteral("kovrin")));
    paths.DataFolder =
        AsFolder(QDir(BaseFolder(AEnvironment, QStringLiteral("XDG_DATA_HOME"), QStringLiteral(".local/share")))
                     .filePath(QStringLiteral("kovrin")));
    // For /usr/bin/ this cleans /usr/bin/../share/kovrin to /usr/share/kovrin/.
    paths.SharedFolder = AsFolder(program.filePath(QStringLiteral("../share/kovrin")));
    return paths;
}

TKVPaths KVCurrentPaths()
{
    return KVResolvePaths(KVProgramFolder(), QProcessEnvironment::systemEnvironment(),
                          KVProgramFolderOverridden() && !InstalledModeOverride());
}

void KVSetInstalledModeOverride(bool AInstalled)
{
    InstalledModeOverride() = AInstalled;
}

QStringList KVSeededFileNames()
{
    QStringList names;
    for (TKVUserList list : {TKVUserList::PinNameDesc, TKVUserList::ClassIconDesc,
                             TKVUserList::ProjectCategoryDesc, TKVUserList::ProjectIconDesc})
        names << KVUserListFileName(list);
    names << QStringLiteral("siwp.ini");
    return names;
}

bool KVPrepareFolders(const TKVPaths &APaths, QString *AError)
{
    if (APaths.IsPortable())
        return true;
    for (const QString &folder : {APaths.ConfigFolder, APaths.DataFolder}) {
        // mkpath also succeeds when the folder already exists. The first failure stops the loop,
        // so the data folder is not tried when the configuration folder fails.
        if (!QDir().mkpath(folder)) {
            if (AError)
                *AError = QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(folder));
            return false;
        }
    }
    const QDir config(APaths.ConfigFolder);
    const QDir shared(APaths.SharedFolder);
    for (const QString &name : KVSeededFileNames()) {
        const QString target = config.filePath(name);
        // exists follows links, so a dangling link reads as missing. The isSymLink test keeps the
        // copy from being written through such a link.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        QByteArray bytes;
        const QString source = shared.filePath(name);
        // Read and write failures are ignored, and the result stays true.
        if (QFileInfo::exists(source) && KVReadRegularFile(source, bytes))
            KVWriteFileSafely(target, bytes);
    }
    return true;
}

QString KVPathsModeName(TKVPathsMode AMode)
{
    return AMode == TKVPathsMode::Portable ? QStringLiteral("переносной") : QStringLiteral("установленный");
}

QStringList KVPathsDescription(const TKVPaths &APaths)
{
    return {QStringLiteral("Режим: %1").arg(KVPathsModeName(APaths.Mode)),
            QStringLiteral("Настройки: %1").arg(QDir::toNativeSeparators(APaths.ConfigFolder)),
            QStringLiteral("Данные: %1").arg(QDir::toNativeSeparators(APaths.DataFolder))};
}

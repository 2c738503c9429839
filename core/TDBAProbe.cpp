/*
 * Finds thematic database files and tells which of them qualify. KVTDBAFolder picks the folder,
 * KVTDBAFolderFiles lists its "*.fdb" entries, and KVProbeTDBAFile is meant to be called on each
 * path. For each file, the probe attaches its own connection and checks the table names. It then
 * reads SYS_VAR inside a transaction and detaches again. A file is returned only when it has a
 * non-zero DBID and its three version parts equal this program's structure version.
 */
#include "core/TDBAProbe.h"

#include "db/KVConnection.h"
#include "schema/KVSchema.h"
#include "model/Errors.h"

#include <QDir>
#include <QFileInfo>

QString KVTDBAFolder(const QString &ATDBADir, const QString &AProgramDir)
{
    // The empty check comes first; AProgramDir is returned without any check of its own.
    if (!ATDBADir.isEmpty() && QFileInfo(ATDBADir).isDir())
        return ATDBADir;
    return AProgramDir;
}

QStringList KVTDBAFolderFiles(const QString &AFolder)
{
    QStringList result;
    if (AFolder.isEmpty())
        return result;
    const QDir dir(AFolder);
    if (!dir.exists())
        return result;
    // Files leaves folders out, and Hidden and System let entries such as dot-files match as well.
    // Unsorted keeps the file system's order.
    const QStringList names = dir.entryList({QStringLiteral("*.fdb")},
                                            QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names)
        result.append(dir.filePath(name));
    return result;
}

namespace {

bool SameName(const QString &AName, const char *AKnown)
{
    return AName.compare(QLatin1String(AKnown), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<TKVTDBAFile> KVProbeTDBAFile(const QString &AFullPath)
{
    TKVTDBAFile file;
    file.FullPath = AFullPath;
    file.FileName = QFileInfo(AFullPath).fileName();

    // These flags are only read after the connection is closed, so an exception in the loop never
    // lets a half-read file qualify.
    bool hasRows = false;
    bool dbIdFound = false;
    bool majorFound = false, minorFound = false, buildFound = false;
    qint64 major = 0, minor = 0, build = 0;

    TKVConnection connection;
    try {
        connection.Attach(AFullPath);
        // A file whose set of tables is rejected is detached and left out before SYS_VAR is ever
        // queried.
        if (!KVTableNamesValid(connection.UserTableNames())) {
            connection.Detach();
            return std::nullopt;
        }
        connection.Transaction().Start(true);
        {
            TKVQuery query(connection, QStringLiteral("SELECT S_PARAM, V_INTEGER, V_STRING FROM SYS_VAR;"));
            for (query.Open(); !query.Eof(); query.Next()) {
                hasRows = true;
                const QString name = query.AsString(QStringLiteral("S_PARAM"));
                // With several rows of the same name, the last one read wins. A later DBID row
                // holding 0 clears an earlier non-zero one.
                if (SameName(name, "DBID")) {
                    file.DBId = query.AsUInt(QStringLiteral("V_INTEGER"));
                    dbIdFound = file.DBId != 0;
                } else if (SameName(name, "MAJORVERSION")) {
                    major = query.AsInt(QStringLiteral("V_INTEGER"));
                    majorFound = true;
                } else if (SameName(name, "MINORVERSION")) {
                    minor = query.AsInt(QStringLiteral("V_INTEGER"));
                    minorFound = true;
                } else if (SameName(name, "BUILDVERSION")) {
                    build = query.AsInt(QStringLiteral("V_INTEGER"));
                    buildFound = true;
                } else if (SameName(name, "DBDESCRIPTION")) {
                    file.Description = query.AsString(QStringLiteral("V_STRING"));
                }
            }
            query.Close();
        }
        connection.Transaction().Commit();
        // Detaching inside the try means a failure while closing also leaves the file out, through
        // the handler below.
        connection.Detach();
    } catch (const std::exception &) {
        // Detach rolls back an open transaction; a file that cannot even be
        // closed cleanly is left out all the same.
        try {
            connection.Detach();
        } catch (const std::exception &) {
        }
        return std::nullopt;
    }

    // All three parts must be present and equal. A file that has matching major and minor rows but
    // no BUILDVERSION row fails here.
    const bool versionOk = majorFound && minorFound && buildFound && major == KVDBMajorVersion
        && minor == KVDBMinorVersion && build == KVDBBuildVersion;
    if (!hasRows || !dbIdFound || !versionOk)
        return std::nullopt;
    return file;
}

#include "tests/support/TestSupport.h"

#include "model/Errors.h"
#include "schema/KVSchema.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace KVTest {

QTemporaryDir &TempDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString TempPath(const QString &APrefix, const QString &ASuffix)
{
    static int counter = 0;
    return QDir(TempDir().path()).filePath(QStringLiteral("%1-%2%3").arg(APrefix).arg(++counter).arg(ASuffix));
}

QString CreateDatabase(quint32 ADBId, const QString &ADescription)
{
    const QString path = TempPath(QStringLiteral("db"));
    KVCreateDatabase(path, ADBId, ADescription);
    return path;
}

void DamageTableOfTables(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadWrite))
        throw EFileError(QStringLiteral("Cannot open %1").arg(AFileName));
    const QByteArray bytes = file.readAll();
    const int pageSize = int(quint8(bytes.at(16))) | int(quint8(bytes.at(17))) << 8;
    constexpr char DataPage = 5;
    constexpr char IndexPage = 7;
    constexpr int TableOfTables = 6; // relation id of RDB$RELATIONS
    for (qint64 offset = 2 * qint64(pageSize); offset + pageSize <= bytes.size(); offset += pageSize) {
        const char *page = bytes.constData() + offset;
        if (page[0] == DataPage && quint8(page[20]) == TableOfTables && page[21] == 0) {
            file.seek(offset);
            file.write(&IndexPage, 1);
            return;
        }
    }
    throw EFileError(QStringLiteral("No data page of the table of tables in %1").arg(AFileName));
}

} // namespace KVTest

#include "tests/support/TestSupport.h"

#include "schema/KVSchema.h"

#include <QDir>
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

} // namespace KVTest

#include "exchange/core/KVPackageCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

const char SCopyName[] = "package.fdb";

QString Folder(const QString &AFolder)
{
    return AFolder.isEmpty() ? QDir::tempPath() : AFolder;
}

// When the process APid started, in clock ticks after boot (field 22 of its
// stat line); empty when there is no such process or no way to tell.
QString StartTime(qint64 APid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(APid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray line = stat.readAll();
    // The command name (field 2) is in parentheses and may hold anything;
    // the fields after its last closing parenthesis start with field 3.
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return QString();
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

bool ProcessRuns(qint64 APid)
{
    if (APid <= 0)
        return false;
    return ::kill(pid_t(APid), 0) == 0 || errno == EPERM;
}

} // namespace

TKVPackageCopy::TKVPackageCopy(const QString &AFileName, const QString &AFolder) : FOriginal(AFileName)
{
    const qint64 pid = QCoreApplication::applicationPid();
    QString start = StartTime(pid);
    if (start.isEmpty())
        start = QStringLiteral("0");
    QTemporaryDir folder(
        QDir(Folder(AFolder)).filePath(QStringLiteral("kovrin-package-%1-%2-XXXXXX").arg(pid).arg(start)));
    if (!folder.isValid())
        return;
    folder.setAutoRemove(false);
    FFolder = folder.path();
    const QString copy = QDir(FFolder).filePath(QLatin1String(SCopyName));
    // The copy must be writable for the engine whatever the original was.
    if (!QFileInfo(AFileName).isFile() || !QFile::copy(AFileName, copy)
        || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner))
        return;
    FCopy = copy;
}

TKVPackageCopy::~TKVPackageCopy()
{
    if (!FFolder.isEmpty())
        QDir(FFolder).removeRecursively();
}

QString TKVPackageCopy::UserText(const QString &AText) const
{
    if (FCopy.isEmpty())
        return AText;
    QString text = AText;
    text.replace(FCopy, FOriginal);
    text.replace(QDir::toNativeSeparators(FCopy), FOriginal);
    return text;
}

int KVRemoveStalePackageCopies(const QString &AFolder)
{
    static const QRegularExpression pattern(QStringLiteral("^kovrin-package-(\\d+)-(\\d+)-[^-]+$"));
    const QDir folder(Folder(AFolder));
    int removed = 0;
    const QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        const QString start = match.captured(2);
        bool stale = !ProcessRuns(pid);
        if (!stale && start != QLatin1String("0")) {
            // The ID may have been given to a process started after the
            // owner ended.
            const QString now = StartTime(pid);
            stale = !now.isEmpty() && now != start;
        }
        if (stale && QDir(folder.filePath(name)).removeRecursively())
            ++removed;
    }
    return removed;
}

#include "books/core/ShellTarget.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

QUrl LocalFileTarget(const QString &APath)
{
    const QFileInfo info(APath);
    // Missing paths and directories are refused, and so are executables and files with the
    // .desktop suffix.
    if (!info.exists() || !info.isFile())
        return QUrl();
    if (info.isExecutable())
        return QUrl();
    if (info.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) == 0)
        return QUrl();
    // The absolute path keeps the URL independent of the working directory.
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

bool WebScheme(const QString &AScheme)
{
    return AScheme == QLatin1String("http") || AScheme == QLatin1String("https")
        || AScheme == QLatin1String("ftp") || AScheme == QLatin1String("mailto");
}

} // namespace

QUrl KVShellOpenTarget(const QString &AText)
{
    const QString text = AText.trimmed();
    // Blank text and text with a NUL character are refused at once.
    if (text.isEmpty() || text.contains(QChar(0)))
        return QUrl();
    if (text.startsWith(QLatin1Char('/')))
        return LocalFileTarget(text);

    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch scheme = schemePattern.match(text);
    if (scheme.hasMatch()) {
        const QString name = scheme.captured(1).toLower();
        if (name == QLatin1String("file")) {
            // StrictMode makes a malformed file URL invalid instead of repairing it.
            const QUrl url(text, QUrl::StrictMode);
            return url.isValid() && url.isLocalFile() ? LocalFileTarget(url.toLocalFile()) : QUrl();
        }
        // "host:8080/path" reads as a scheme too; it is a host when what
        // follows the colon is a port.
        static const QRegularExpression hostPort(QStringLiteral("^[A-Za-z0-9.-]+\\.[A-Za-z]{2,}:\\d+(/.*)?$"));
        // Example: "example.com:8080/x" reads as the scheme "example.com" but matches the
        // host-and-port pattern, so it falls through to the host check below; "javascript:x"
        // matches neither and is refused.
        if (!WebScheme(name) && !hostPort.match(text).hasMatch())
            return QUrl();
        if (WebScheme(name)) {
            const QUrl url(text, QUrl::TolerantMode);
            if (!url.isValid())
                return QUrl();
            // A web address needs a host, and mailto needs an address in its path.
            if (name != QLatin1String("mailto") && url.host().isEmpty())
                return QUrl();
            if (name == QLatin1String("mailto") && url.path().isEmpty())
                return QUrl();
            return url;
        }
    }

    // No scheme: a host name with at least one dot, then an optional path.
    static const QRegularExpression hostPattern(
        QStringLiteral("^[A-Za-z0-9\\x{0400}-\\x{04FF}-]+(\\.[A-Za-z0-9\\x{0400}-\\x{04FF}-]+)+(:\\d+)?([/?#].*)?$"));
    // The host may use Latin or Cyrillic letters, digits and hyphens, and needs at least one dot;
    // a port and a path, query or fragment may follow.
    if (!hostPattern.match(text).hasMatch())
        return QUrl();
    const QUrl url(QStringLiteral("http://") + text, QUrl::TolerantMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

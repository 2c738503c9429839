/*
 * Hands text to the desktop's default handler only when KVShellOpenTarget yields a valid,
 * non-empty URL.
 */
#include "books/ShellOpen.h"

#include "books/core/ShellTarget.h"

#include <QDesktopServices>

bool KVOpenWithShell(const QString &AText)
{
    const QUrl url = KVShellOpenTarget(AText);
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

#pragma once

#include <QString>

// Opens an address or a file with the system's default handler, only when
// KVShellOpenTarget allows it; anything else does nothing. Answers whether
// it was handed to the shell.
bool KVOpenWithShell(const QString &AText);

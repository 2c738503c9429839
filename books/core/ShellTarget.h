#pragma once

#include <QString>
#include <QUrl>

// What the program may hand to the system shell. Addresses reach a database
// from other databases through packages (a maker's site, a data sheet, a
// web search), so only these are opened:
// - http, https, ftp and mailto addresses; a text that names no scheme but
//   looks like a host ("www.example.com", "example.com/page") gets "http://";
// - existing local files (plain paths or file: URLs) that are neither
//   executable nor desktop launchers (.desktop).
// Anything else gives an empty URL and must not be opened.
QUrl KVShellOpenTarget(const QString &AText);

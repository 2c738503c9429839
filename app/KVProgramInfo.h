#pragma once

#include <QString>

// The version of the program and its state word, as the splash and the
// about window show them.
constexpr int KVVersionMajor = 0;
constexpr int KVVersionMinor = 2;
constexpr int KVVersionRelease = 4;
inline QString KVVersionState() { return QStringLiteral("Alpha"); }

// "Версия 0.2.4 Alpha".
inline QString KVVersionText()
{
    return QStringLiteral("Версия %1.%2.%3 %4")
        .arg(KVVersionMajor)
        .arg(KVVersionMinor)
        .arg(KVVersionRelease)
        .arg(KVVersionState());
}

// The program's web site, opened by "По&сетить веб-сайт" and shown in the
// about window.
inline QString KVWebSiteUrl() { return QStringLiteral("https://kovrin.example.org/"); }

// The application name and the title of the main window.
inline QString KVApplicationTitle() { return QStringLiteral("Kovrin"); }

// The build of the program, as the about window shows it.
inline QString KVBuildText() { return QStringLiteral("Сборка #201412090847"); }

// The notice line of the splash and the about window.
inline QString KVNoticeText() { return QStringLiteral("Программа распространяется бесплатно"); }

// The forum of the program's web site.
inline QString KVForumUrl() { return KVWebSiteUrl() + QStringLiteral("forum/index.php"); }

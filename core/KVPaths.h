#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where the program keeps its files. One place decides it; every reader and
// writer of the options file, the user lists, the web-search patterns, the
// demonstration database and the folders proposed for new files asks here.
//
// Portable mode: the program folder can be written and holds the options
// file Kovrin.ini or a file named "portable". Everything then lives beside
// the program, as it always did.
//
// Installed mode (any other program folder, such as /usr/bin): the options
// file, the user lists and the web-search patterns live in
// $XDG_CONFIG_HOME/kovrin (default ~/.config/kovrin), the demonstration
// database and the automatic backups of it in $XDG_DATA_HOME/kovrin (default
// ~/.local/share/kovrin). Files shipped with the program (the starting user
// lists) are found in ../share/kovrin beside the program folder.

enum class TKVPathsMode { Portable, Installed };

struct TKVPaths
{
    TKVPathsMode Mode = TKVPathsMode::Portable;
    // Every folder ends with a separator.
    QString ProgramFolder; // the executable's folder: the companion tools
    QString ConfigFolder;  // Kovrin.ini, the user lists, siwp.ini
    QString DataFolder;    // demo.fdb; the start of the file dialogs
    QString SharedFolder;  // the files shipped with the program

    bool IsPortable() const { return Mode == TKVPathsMode::Portable; }
};

// The file whose presence beside the program asks for portable mode.
QString KVPortableMarkerFileName();

// Decides the mode and the folders for a program in AProgramFolder. The
// environment gives XDG_CONFIG_HOME, XDG_DATA_HOME (used only when absolute,
// as the XDG base directory rules say) and HOME. AForcePortable skips the
// test of the folder.
TKVPaths KVResolvePaths(const QString &AProgramFolder, const QProcessEnvironment &AEnvironment,
                        bool AForcePortable = false);

// The paths of this process: those of KVProgramFolder() in the process's
// environment. A program folder set by the test hook of KVProgramFolder
// counts as portable unless KVSetInstalledModeOverride asked otherwise.
TKVPaths KVCurrentPaths();
// Test hook: with AInstalled, a program folder set by the test hook is
// judged like a real one (so a folder without Kovrin.ini is installed).
void KVSetInstalledModeOverride(bool AInstalled);

// The files of the configuration folder that installed mode copies from the
// shipped folder when they are missing: the four user lists and siwp.ini.
QStringList KVSeededFileNames();

// Installed mode: makes the configuration and data folders and copies the
// shipped files that the configuration folder does not have yet (a file the
// user changed or emptied is never replaced). Nothing happens in portable
// mode. False, with AError in Russian, when a folder cannot be made; a file
// that cannot be copied is skipped (the program works without it).
bool KVPrepareFolders(const TKVPaths &APaths, QString *AError = nullptr);

// "переносной" or "установленный".
QString KVPathsModeName(TKVPathsMode AMode);
// Lines telling the mode and the folders, for the about window and the
// console mode: "Режим: ...", "Настройки: ...", "Данные: ...".
QStringList KVPathsDescription(const TKVPaths &APaths);

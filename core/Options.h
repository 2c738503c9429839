#pragma once

#include "model/DataBaseRecords.h"

#include <QList>
#include <QString>

class TKVIniFile;

// The file of per-user options, in the program folder.
inline QString KVOptionsFileName() { return QStringLiteral("Kovrin.ini"); }

// Values of the three-way options.
enum TKVThreeWay : int {
    twNever = 0,     // "Не выполнять"
    twAsk = 1,       // "Спросить о необходимости"
    twAutomatic = 2, // "Автоматически"
};

// The options of the program, read at start and written at exit. Fields are
// named after their keys in the options file.
struct TKVOptions
{
    // [Options]
    bool DebugMode = true;      // read only: never written back
    bool AutoLogin = true;
    bool AutoConnect = false;
    bool Logo = true;
    QString LogoText;
    bool LocalConfig = true;
    // ReadOnly is the value the options dialog edits and that is written
    // back; ReadOnlyInForce is the value read at start, which governs the
    // whole run.
    bool ReadOnly = false;
    bool ReadOnlyInForce = false;
    bool BLIMod = false;
    bool NSIMod = false;
    bool SelectStorage = false;
    bool HideImage = true;
    bool ViewCountItems = true;
    // Lists, the summary and the stock's nominals show values with the
    // prefix of their unit that gives 1…999 (4700 Ом as 4,7 кОм).
    bool PrefixedValues = false;
    int ParamRebinding = twAsk;
    int ChangeUPIDOnBaseParam = twAsk;
    int ChangeUnitOnBaseParam = twAsk;
    int WriteOffAvailItemsInProject = twAsk;
    int MoveEmptyAvailToSpecStorage = twAsk;
    bool VisualConfirm = true;
    bool DisableMaster = false;

    // [TDBA], [RBO]: read only, never written back
    bool TDBAMode = false;
    QString TDBADir;
    bool RBOMode = false;

    // [Connect]
    QString LastConnectDataBase;
    // The user name last accepted by a database server; its password is
    // never kept.
    QString ServerUserName;

    // [Backup]: the folder of the backups (empty: "Backup" beside the
    // database file) and the automatic backup before a package import, a
    // price-list import and a write-off.
    QString BackupFolder;
    bool AutoBackup = true;

    // [AppWin]: stored as given; the main window keeps its own limits.
    int AppWinHeight = 600;
    int AppWinWidth = 840;
    bool AppWinMaximize = false;

    // [Aliases]: in file order.
    QList<TKVDataBaseAlias> Aliases;

    // [WN]
    bool WN_024 = false;
};

// Clamps a three-way value read from the file: anything outside 0..2 is 0.
int KVThreeWayValue(int AValue);

// Reads the options from an INI file; keys that are missing take their
// defaults. Aliases are taken from every key "Name" followed by a number, in
// the order of the numbers, so a gap in the numbering loses nothing; an alias
// whose name is empty is skipped. Names are cut to 128 characters. A file
// with two sections Aliases gives the aliases of both, the first section's
// first; each name pairs with the "File" key of its own section.
TKVOptions KVReadOptions(const TKVIniFile &AIni);
// Reads Kovrin.ini in AProgramDir; a missing file, or one that cannot be
// read or is not a regular file, gives all defaults.
TKVOptions KVLoadOptions(const QString &AProgramDir);

// Writes the options that the program keeps into AIni: every key except
// DebugMode, TDBAMode, TDBADir, RBOMode and WN_024, which keep whatever the
// file has. The alias keys of section Aliases ("Name" and "File" followed by
// a number, and "User" for an alias that names a user of a server) are
// written anew, numbered from 0; comments and other keys of
// the section stay, and a second copy of the section is merged into the
// first.
void KVWriteOptions(TKVIniFile &AIni, const TKVOptions &AOptions);
// Writes the options to Kovrin.ini in AProgramDir, keeping every other key
// and comment of the file. Writes nothing when the program folder counts
// read-only (false, AError empty). Writes nothing either, reporting it in
// AError, when something is there that cannot be read or is not a regular
// file (rewriting it would lose the keys the program does not write), or
// when the write fails (a full disk: the old file then stays as it was).
// Returns whether the file was written.
bool KVSaveOptions(const QString &AProgramDir, const TKVOptions &AOptions, bool AAppDriveReadOnly,
                   QString *AError = nullptr);

// The what's-new marker of this version, WN_024 in section WN. When it is 0
// it is set to 1 in the file (unless the program folder counts read-only) and
// the result is true: the what's-new page must be shown. A failed write of
// the marker is reported in AError.
bool KVShowWhatsNewInThisVer(const QString &AProgramDir, bool AAppDriveReadOnly, QString *AError = nullptr);

#include "core/Options.h"

#include "core/IniFile.h"
#include "model/KVTypes.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace {

const QString SOptions = QStringLiteral("Options");
const QString STDBA = QStringLiteral("TDBA");
const QString SRBO = QStringLiteral("RBO");
const QString SConnect = QStringLiteral("Connect");
const QString SBackup = QStringLiteral("Backup");
const QString SAppWin = QStringLiteral("AppWin");
const QString SAliases = QStringLiteral("Aliases");
const QString SWN = QStringLiteral("WN");
const QString KWN024 = QStringLiteral("WN_024");

// The number of an alias key such as "Name12" (with APrefix "Name"),
// without leading zeros, or empty when the key is not one. ADigits gets the
// digits as the file spells them.
QString AliasNumber(const QString &AKey, const QString &APrefix, QString *ADigits)
{
    if (AKey.size() <= APrefix.size() || !AKey.startsWith(APrefix, Qt::CaseInsensitive))
        return QString();
    const QString digits = AKey.mid(APrefix.size());
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    *ADigits = digits;
    qsizetype zeros = 0;
    while (zeros < digits.size() - 1 && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return digits.mid(zeros);
}

const QString KName = QStringLiteral("Name");
const QString KFile = QStringLiteral("File");
// The user to log in as for an alias of a server database: a key of this
// program beside the alias's own two, which readers that do not know it
// pass over.
const QString KUser = QStringLiteral("User");

// The keys of section Aliases that the program writes: "Name", "File" or
// "User" followed by a number. Any other line of the section is the user's.
bool IsAliasKey(const QString &AKey)
{
    QString digits;
    return !AliasNumber(AKey, KName, &digits).isEmpty() || !AliasNumber(AKey, KFile, &digits).isEmpty()
           || !AliasNumber(AKey, KUser, &digits).isEmpty();
}

// The aliases of one copy of section Aliases: its "Name" keys in the order
// of their numbers, each with the "File" and "User" keys of the same number
// in the same copy (the n-th "Name5" with the n-th "File5" when a number
// repeats).
void ReadAliasCopy(const TKVIniFile::TEntry *ABegin, const TKVIniFile::TEntry *AEnd, QList<TKVDataBaseAlias> &AAliases)
{
    struct TKey
    {
        QString Number; // without leading zeros, compared as a number
        QString Digits; // as the file spells them, to find the matching File key
        int Repeat;     // how many Name keys of the same spelling came before
        QString Name;
    };
    QList<TKey> keys;
    QHash<QString, QStringList> files;
    QHash<QString, QStringList> users;
    QHash<QString, int> repeats;
    for (const TKVIniFile::TEntry *entry = ABegin; entry != AEnd; ++entry) {
        QString digits;
        const QString number = AliasNumber(entry->Key, KName, &digits);
        if (!number.isEmpty())
            keys.append(TKey{number, digits, repeats[digits]++, entry->Value});
        else if (!AliasNumber(entry->Key, KFile, &digits).isEmpty())
            files[digits].append(entry->Value);
        else if (!AliasNumber(entry->Key, KUser, &digits).isEmpty())
            users[digits].append(entry->Value);
    }
    // Numbers of any length are ordered without converting them.
    std::stable_sort(keys.begin(), keys.end(), [](const TKey &A, const TKey &B) {
        if (A.Number.size() != B.Number.size())
            return A.Number.size() < B.Number.size();
        return A.Number < B.Number;
    });
    for (const TKey &key : std::as_const(keys)) {
        if (key.Name.isEmpty())
            continue;
        AAliases.append(TKVDataBaseAlias{KVName(key.Name), files.value(key.Digits).value(key.Repeat),
                                         users.value(key.Digits).value(key.Repeat).trimmed()});
    }
}

// Every copy of section Aliases counts (a file put together by hand may
// have two); their aliases follow one another in file order. One pass over
// the section: files with tens of thousands of aliases read in linear time.
QList<TKVDataBaseAlias> ReadAliases(const TKVIniFile &AIni)
{
    const QList<TKVIniFile::TEntry> entries = AIni.ReadSectionEntries(SAliases);
    QList<TKVDataBaseAlias> aliases;
    const TKVIniFile::TEntry *begin = entries.constData();
    const TKVIniFile::TEntry *end = begin + entries.size();
    while (begin != end) {
        const TKVIniFile::TEntry *copyEnd = begin;
        while (copyEnd != end && copyEnd->Copy == begin->Copy)
            ++copyEnd;
        ReadAliasCopy(begin, copyEnd, aliases);
        begin = copyEnd;
    }
    return aliases;
}

QString OptionsPath(const QString &AProgramDir)
{
    return QDir(AProgramDir).filePath(KVOptionsFileName());
}

// Loads the options file for a change. False, with the reason in AError,
// when something is there that cannot be read (a file without permission, a
// folder, a pipe): writing in its place would lose or replace what it holds.
bool LoadForUpdate(TKVIniFile &AIni, const QString &AFileName, QString *AError)
{
    QString error;
    if (AIni.Load(AFileName, &error) || !AIni.FileExists())
        return true;
    if (AError)
        *AError = error + QStringLiteral(". Настройки программы в него не записаны.");
    return false;
}

} // namespace

int KVThreeWayValue(int AValue)
{
    return AValue >= twNever && AValue <= twAutomatic ? AValue : twNever;
}

TKVOptions KVReadOptions(const TKVIniFile &AIni)
{
    TKVOptions o;
    auto readBool = [&](const QString &ASection, const QString &AKey, bool &AValue) {
        AValue = AIni.ReadBool(ASection, AKey, AValue);
    };
    auto readThreeWay = [&](const QString &AKey, int &AValue) {
        AValue = KVThreeWayValue(AIni.ReadInteger(SOptions, AKey, AValue));
    };

    readBool(SOptions, QStringLiteral("DebugMode"), o.DebugMode);
    readBool(SOptions, QStringLiteral("AutoLogin"), o.AutoLogin);
    readBool(SOptions, QStringLiteral("AutoConnect"), o.AutoConnect);
    readBool(SOptions, QStringLiteral("Logo"), o.Logo);
    // Read whatever Logo says, so that turning the splash off keeps the text.
    o.LogoText = AIni.ReadString(SOptions, QStringLiteral("LogoText"), o.LogoText);
    readBool(SOptions, QStringLiteral("LocalConfig"), o.LocalConfig);
    readBool(SOptions, QStringLiteral("ReadOnly"), o.ReadOnly);
    o.ReadOnlyInForce = o.ReadOnly;
    readBool(SOptions, QStringLiteral("BLIMod"), o.BLIMod);
    readBool(SOptions, QStringLiteral("NSIMod"), o.NSIMod);
    readBool(SOptions, QStringLiteral("SelectStorage"), o.SelectStorage);
    readBool(SOptions, QStringLiteral("HideImage"), o.HideImage);
    readBool(SOptions, QStringLiteral("ViewCountItems"), o.ViewCountItems);
    readBool(SOptions, QStringLiteral("PrefixedValues"), o.PrefixedValues);
    readThreeWay(QStringLiteral("ParamRebinding"), o.ParamRebinding);
    readThreeWay(QStringLiteral("ChangeUPIDOnBaseParam"), o.ChangeUPIDOnBaseParam);
    readThreeWay(QStringLiteral("ChangeUnitOnBaseParam"), o.ChangeUnitOnBaseParam);
    readThreeWay(QStringLiteral("WriteOffAvailItemsInProject"), o.WriteOffAvailItemsInProject);
    readThreeWay(QStringLiteral("MoveEmptyAvailToSpecStorage"), o.MoveEmptyAvailToSpecStorage);
    readBool(SOptions, QStringLiteral("VisualConfirm"), o.VisualConfirm);
    readBool(SOptions, QStringLiteral("DisableMaster"), o.DisableMaster);

    readBool(STDBA, QStringLiteral("TDBAMode"), o.TDBAMode);
    o.TDBADir = AIni.ReadString(STDBA, QStringLiteral("TDBADir"), o.TDBADir);
    readBool(SRBO, QStringLiteral("RBOMode"), o.RBOMode);

    o.LastConnectDataBase = AIni.ReadString(SConnect, QStringLiteral("LastConnectDataBase"), o.LastConnectDataBase);
    o.ServerUserName = AIni.ReadString(SConnect, QStringLiteral("ServerUserName"), o.ServerUserName);

    o.BackupFolder = AIni.ReadString(SBackup, QStringLiteral("Folder"), o.BackupFolder);
    readBool(SBackup, QStringLiteral("Auto"), o.AutoBackup);

    o.AppWinHeight = AIni.ReadInteger(SAppWin, QStringLiteral("Height"), o.AppWinHeight);
    o.AppWinWidth = AIni.ReadInteger(SAppWin, QStringLiteral("Width"), o.AppWinWidth);
    readBool(SAppWin, QStringLiteral("Maximize"), o.AppWinMaximize);

    o.Aliases = ReadAliases(AIni);

    readBool(SWN, KWN024, o.WN_024);
    return o;
}

TKVOptions KVLoadOptions(const QString &AProgramDir)
{
    TKVIniFile ini;
    ini.Load(OptionsPath(AProgramDir));
    return KVReadOptions(ini);
}

void KVWriteOptions(TKVIniFile &AIni, const TKVOptions &AOptions)
{
    const TKVOptions &o = AOptions;
    AIni.WriteBool(SOptions, QStringLiteral("AutoLogin"), o.AutoLogin);
    AIni.WriteBool(SOptions, QStringLiteral("AutoConnect"), o.AutoConnect);
    AIni.WriteBool(SOptions, QStringLiteral("Logo"), o.Logo);
    AIni.WriteString(SOptions, QStringLiteral("LogoText"), o.LogoText);
    AIni.WriteBool(SOptions, QStringLiteral("LocalConfig"), o.LocalConfig);
    AIni.WriteBool(SOptions, QStringLiteral("ReadOnly"), o.ReadOnly);
    AIni.WriteBool(SOptions, QStringLiteral("BLIMod"), o.BLIMod);
    AIni.WriteBool(SOptions, QStringLiteral("NSIMod"), o.NSIMod);
    AIni.WriteBool(SOptions, QStringLiteral("SelectStorage"), o.SelectStorage);
    AIni.WriteBool(SOptions, QStringLiteral("HideImage"), o.HideImage);
    AIni.WriteBool(SOptions, QStringLiteral("ViewCountItems"), o.ViewCountItems);
    AIni.WriteBool(SOptions, QStringLiteral("PrefixedValues"), o.PrefixedValues);
    AIni.WriteInteger(SOptions, QStringLiteral("ParamRebinding"), KVThreeWayValue(o.ParamRebinding));
    AIni.WriteInteger(SOptions, QStringLiteral("ChangeUPIDOnBaseParam"), KVThreeWayValue(o.ChangeUPIDOnBaseParam));
    AIni.WriteInteger(SOptions, QStringLiteral("ChangeUnitOnBaseParam"), KVThreeWayValue(o.ChangeUnitOnBaseParam));
    AIni.WriteInteger(SOptions, QStringLiteral("WriteOffAvailItemsInProject"),
                      KVThreeWayValue(o.WriteOffAvailItemsInProject));
    AIni.WriteInteger(SOptions, QStringLiteral("MoveEmptyAvailToSpecStorage"),
                      KVThreeWayValue(o.MoveEmptyAvailToSpecStorage));
    AIni.WriteBool(SOptions, QStringLiteral("VisualConfirm"), o.VisualConfirm);
    AIni.WriteBool(SOptions, QStringLiteral("DisableMaster"), o.DisableMaster);

    AIni.WriteString(SConnect, QStringLiteral("LastConnectDataBase"), o.LastConnectDataBase);
    if (!o.ServerUserName.isEmpty())
        AIni.WriteString(SConnect, QStringLiteral("ServerUserName"), o.ServerUserName);

    AIni.WriteString(SBackup, QStringLiteral("Folder"), o.BackupFolder);
    AIni.WriteBool(SBackup, QStringLiteral("Auto"), o.AutoBackup);

    AIni.WriteBool(SAppWin, QStringLiteral("Maximize"), o.AppWinMaximize);
    AIni.WriteInteger(SAppWin, QStringLiteral("Width"), o.AppWinWidth);
    AIni.WriteInteger(SAppWin, QStringLiteral("Height"), o.AppWinHeight);

    QList<QPair<QString, QString>> aliases;
    aliases.reserve(2 * o.Aliases.size());
    for (int i = 0; i < o.Aliases.size(); ++i) {
        const QString number = QString::number(i);
        aliases.append({KName + number, o.Aliases.at(i).Name});
        aliases.append({KFile + number, o.Aliases.at(i).FileName});
        if (!o.Aliases.at(i).UserName.isEmpty())
            aliases.append({KUser + number, o.Aliases.at(i).UserName});
    }
    AIni.ReplaceKeys(SAliases, IsAliasKey, aliases);
}

bool KVSaveOptions(const QString &AProgramDir, const TKVOptions &AOptions, bool AAppDriveReadOnly, QString *AError)
{
    if (AError)
        AError->clear();
    if (AAppDriveReadOnly)
        return false;
    const QString fileName = OptionsPath(AProgramDir);
    TKVIniFile ini;
    if (!LoadForUpdate(ini, fileName, AError))
        return false;
    KVWriteOptions(ini, AOptions);
    return ini.Save(fileName, AError);
}

bool KVShowWhatsNewInThisVer(const QString &AProgramDir, bool AAppDriveReadOnly, QString *AError)
{
    if (AError)
        AError->clear();
    const QString fileName = OptionsPath(AProgramDir);
    TKVIniFile ini;
    // A file that cannot be read is reported when the options are saved.
    const bool loaded = LoadForUpdate(ini, fileName, nullptr);
    if (ini.ReadInteger(SWN, KWN024, 0) != 0)
        return false;
    if (!AAppDriveReadOnly && loaded) {
        ini.WriteInteger(SWN, KWN024, 1);
        ini.Save(fileName, AError);
    }
    return true;
}

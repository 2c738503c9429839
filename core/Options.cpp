#include "core/Options.h"

#include "core/IniFile.h"
#include "model/KVTypes.h"

#include <QDir>

#include <algorithm>

namespace {

const QString SOptions = QStringLiteral("Options");
const QString STDBA = QStringLiteral("TDBA");
const QString SRBO = QStringLiteral("RBO");
const QString SConnect = QStringLiteral("Connect");
const QString SAppWin = QStringLiteral("AppWin");
const QString SAliases = QStringLiteral("Aliases");
const QString SWN = QStringLiteral("WN");
const QString KWN024 = QStringLiteral("WN_024");

// The number of an alias key such as "Name12", without leading zeros, or
// empty when the key is not one.
QString AliasNumber(const QString &AKey, QString *ADigits)
{
    static const QString prefix = QStringLiteral("Name");
    if (AKey.size() <= prefix.size() || !AKey.startsWith(prefix, Qt::CaseInsensitive))
        return QString();
    const QString digits = AKey.mid(prefix.size());
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    *ADigits = digits;
    qsizetype zeros = 0;
    while (zeros < digits.size() - 1 && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return digits.mid(zeros);
}

QList<TKVDataBaseAlias> ReadAliases(const TKVIniFile &AIni)
{
    struct TKey
    {
        QString Number; // without leading zeros, compared as a number
        QString Digits; // as the file spells it, to find the matching File key
        QString Key;
    };
    QList<TKey> keys;
    const QStringList names = AIni.ReadSection(SAliases);
    for (const QString &key : names) {
        QString digits;
        const QString number = AliasNumber(key, &digits);
        if (!number.isEmpty())
            keys.append(TKey{number, digits, key});
    }
    // Numbers of any length are ordered without converting them.
    std::stable_sort(keys.begin(), keys.end(), [](const TKey &A, const TKey &B) {
        if (A.Number.size() != B.Number.size())
            return A.Number.size() < B.Number.size();
        return A.Number < B.Number;
    });

    QList<TKVDataBaseAlias> aliases;
    for (const TKey &key : keys) {
        const QString name = AIni.ReadString(SAliases, key.Key, QString());
        if (name.isEmpty())
            continue;
        aliases.append(TKVDataBaseAlias{
            KVName(name), AIni.ReadString(SAliases, QStringLiteral("File") + key.Digits, QString())});
    }
    return aliases;
}

QString OptionsPath(const QString &AProgramDir)
{
    return QDir(AProgramDir).filePath(KVOptionsFileName());
}

// Loads the options file for a change. False when the file is there but
// cannot be read, so that writing it back would lose what it holds.
bool LoadForUpdate(TKVIniFile &AIni, const QString &AFileName)
{
    return AIni.Load(AFileName) || !AIni.FileExists();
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

    AIni.WriteBool(SAppWin, QStringLiteral("Maximize"), o.AppWinMaximize);
    AIni.WriteInteger(SAppWin, QStringLiteral("Width"), o.AppWinWidth);
    AIni.WriteInteger(SAppWin, QStringLiteral("Height"), o.AppWinHeight);

    AIni.EraseSection(SAliases);
    for (int i = 0; i < o.Aliases.size(); ++i) {
        const QString number = QString::number(i);
        AIni.WriteString(SAliases, QStringLiteral("Name") + number, o.Aliases.at(i).Name);
        AIni.WriteString(SAliases, QStringLiteral("File") + number, o.Aliases.at(i).FileName);
    }
}

bool KVSaveOptions(const QString &AProgramDir, const TKVOptions &AOptions, bool AAppDriveReadOnly)
{
    if (AAppDriveReadOnly)
        return false;
    const QString fileName = OptionsPath(AProgramDir);
    TKVIniFile ini;
    if (!LoadForUpdate(ini, fileName))
        return false;
    KVWriteOptions(ini, AOptions);
    return ini.Save(fileName);
}

bool KVShowWhatsNewInThisVer(const QString &AProgramDir, bool AAppDriveReadOnly)
{
    const QString fileName = OptionsPath(AProgramDir);
    TKVIniFile ini;
    const bool loaded = LoadForUpdate(ini, fileName);
    if (ini.ReadInteger(SWN, KWN024, 0) != 0)
        return false;
    if (!AAppDriveReadOnly && loaded) {
        ini.WriteInteger(SWN, KWN024, 1);
        ini.Save(fileName);
    }
    return true;
}

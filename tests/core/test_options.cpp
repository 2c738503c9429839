#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString NewProgramDir()
{
    static int counter = 0;
    const QString dir = KVTest::TempDir().filePath(QStringLiteral("prog%1").arg(++counter));
    QDir().mkpath(dir);
    return dir;
}

QString IniPath(const QString &ADir)
{
    return QDir(ADir).filePath(QStringLiteral("Kovrin.ini"));
}

QByteArray ReadBytes(const QString &AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &AFileName, const QByteArray &ABytes)
{
    QFile file(AFileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(ABytes), ABytes.size());
}

TKVIniFile IniOf(const QString &AText)
{
    TKVIniFile ini;
    ini.SetText(AText);
    return ini;
}

QStringList AliasNames(const TKVOptions &AOptions)
{
    QStringList names;
    for (const TKVDataBaseAlias &alias : AOptions.Aliases)
        names.append(alias.Name + QLatin1Char('|') + alias.FileName);
    return names;
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void missingFileGivesDefaults()
    {
        const TKVOptions o = KVLoadOptions(NewProgramDir());
        QCOMPARE(o.DebugMode, true);
        QCOMPARE(o.AutoLogin, true);
        QCOMPARE(o.AutoConnect, false);
        QCOMPARE(o.Logo, true);
        QCOMPARE(o.LogoText, QString());
        QCOMPARE(o.LocalConfig, true);
        QCOMPARE(o.ReadOnly, false);
        QCOMPARE(o.ReadOnlyInForce, false);
        QCOMPARE(o.BLIMod, false);
        QCOMPARE(o.NSIMod, false);
        QCOMPARE(o.SelectStorage, false);
        QCOMPARE(o.HideImage, true);
        QCOMPARE(o.ViewCountItems, true);
        QCOMPARE(o.ParamRebinding, 1);
        QCOMPARE(o.ChangeUPIDOnBaseParam, 1);
        QCOMPARE(o.ChangeUnitOnBaseParam, 1);
        QCOMPARE(o.WriteOffAvailItemsInProject, 1);
        QCOMPARE(o.MoveEmptyAvailToSpecStorage, 1);
        QCOMPARE(o.VisualConfirm, true);
        QCOMPARE(o.DisableMaster, false);
        QCOMPARE(o.TDBAMode, false);
        QCOMPARE(o.TDBADir, QString());
        QCOMPARE(o.RBOMode, false);
        QCOMPARE(o.LastConnectDataBase, QString());
        QCOMPARE(o.AppWinHeight, 600);
        QCOMPARE(o.AppWinWidth, 840);
        QCOMPARE(o.AppWinMaximize, false);
        QVERIFY(o.Aliases.isEmpty());
        QCOMPARE(o.WN_024, false);
    }

    void everyKeyIsRead()
    {
        // Every value differs from its default; names are spelled in other cases.
        const TKVOptions o = KVReadOptions(IniOf(QStringLiteral(
            "[options]\nDEBUGMODE=0\nautologin=0\nAutoConnect=1\nLogo=0\nLogoText=Привет\nLocalConfig=0\n"
            "ReadOnly=1\nBLIMod=1\nNSIMod=1\nSelectStorage=1\nHideImage=0\nViewCountItems=0\n"
            "ParamRebinding=2\nChangeUPIDOnBaseParam=0\nChangeUnitOnBaseParam=2\n"
            "WriteOffAvailItemsInProject=0\nMoveEmptyAvailToSpecStorage=2\nVisualConfirm=0\nDisableMaster=1\n"
            "[TDBA]\nTDBAMode=1\nTDBADir=/srv/тематические\n[RBO]\nRBOMode=1\n"
            "[Connect]\nLastConnectDataBase=/home/user/parts.fdb\n"
            "[AppWin]\nHeight=300\nWidth=200\nMaximize=1\n[WN]\nwn_024=1\n")));
        QCOMPARE(o.DebugMode, false);
        QCOMPARE(o.AutoLogin, false);
        QCOMPARE(o.AutoConnect, true);
        QCOMPARE(o.Logo, false);
        QCOMPARE(o.LogoText, QStringLiteral("Привет")); // read although Logo is off
        QCOMPARE(o.LocalConfig, false);
        QCOMPARE(o.ReadOnly, true);
        QCOMPARE(o.ReadOnlyInForce, true);
        QCOMPARE(o.BLIMod, true);
        QCOMPARE(o.NSIMod, true);
        QCOMPARE(o.SelectStorage, true);
        QCOMPARE(o.HideImage, false);
        QCOMPARE(o.ViewCountItems, false);
        QCOMPARE(o.ParamRebinding, 2);
        QCOMPARE(o.ChangeUPIDOnBaseParam, 0);
        QCOMPARE(o.ChangeUnitOnBaseParam, 2);
        QCOMPARE(o.WriteOffAvailItemsInProject, 0);
        QCOMPARE(o.MoveEmptyAvailToSpecStorage, 2);
        QCOMPARE(o.VisualConfirm, false);
        QCOMPARE(o.DisableMaster, true);
        QCOMPARE(o.TDBAMode, true);
        QCOMPARE(o.TDBADir, QStringLiteral("/srv/тематические"));
        QCOMPARE(o.RBOMode, true);
        QCOMPARE(o.LastConnectDataBase, QStringLiteral("/home/user/parts.fdb"));
        // The window keeps its own limits; the options hold what the file says.
        QCOMPARE(o.AppWinHeight, 300);
        QCOMPARE(o.AppWinWidth, 200);
        QCOMPARE(o.AppWinMaximize, true);
        QCOMPARE(o.WN_024, true);
    }

    void threeWayValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("7 is never") << "ParamRebinding=7" << 0;
        QTest::newRow("-1 is never") << "ParamRebinding=-1" << 0;
        QTest::newRow("3 is never") << "ParamRebinding=3" << 0;
        QTest::newRow("0") << "ParamRebinding=0" << 0;
        QTest::newRow("2") << "ParamRebinding=2" << 2;
        QTest::newRow("missing is ask") << "" << 1;
        QTest::newRow("not a number is ask") << "ParamRebinding=x" << 1;
    }
    void threeWayValues()
    {
        QFETCH(QString, line);
        QFETCH(int, expected);
        const TKVOptions o = KVReadOptions(IniOf(QStringLiteral("[Options]\n") + line + QLatin1Char('\n')));
        QCOMPARE(o.ParamRebinding, expected);

        // What is written back is the clamped value.
        const QString dir = NewProgramDir();
        QVERIFY(KVSaveOptions(dir, o, false));
        QCOMPARE(KVLoadOptions(dir).ParamRebinding, expected);
        TKVIniFile saved;
        QVERIFY(saved.Load(IniPath(dir)));
        QCOMPARE(saved.ReadString(QStringLiteral("Options"), QStringLiteral("ParamRebinding"), QString()),
                 QString::number(expected));
    }

    void aliasesSurviveGapsInNumbering_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("gap: 0, 1, 3")
            << "Name0=A\nFile0=/a.fdb\nName1=B\nFile1=/b.fdb\nName3=D\nFile3=/d.fdb\n"
            << QStringList{u"A|/a.fdb"_s, u"B|/b.fdb"_s, u"D|/d.fdb"_s};
        QTest::newRow("numeric order, not file order")
            << "Name10=K\nFile10=/k\nName2=C\nFile2=/c\nName0=A\nFile0=/a\n"
            << QStringList{u"A|/a"_s, u"C|/c"_s, u"K|/k"_s};
        QTest::newRow("empty name skipped, missing file empty")
            << "Name0=\nFile0=/lost\nName1=B\nName2=Склад\nFile2=/склад.fdb\n"
            << QStringList{u"B|"_s, u"Склад|/склад.fdb"_s};
        QTest::newRow("names in other case, leading zeros pair with their file")
            << "NAME05=E\nfile05=/e\nname1=B\nFILE1=/b\n"
            << QStringList{u"B|/b"_s, u"E|/e"_s};
        QTest::newRow("other keys ignored")
            << "Name=X\nNameA=Y\nFile7=/orphan\nName0=A\n"
            << QStringList{u"A|"_s};
    }
    void aliasesSurviveGapsInNumbering()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, expected);
        const TKVOptions o = KVReadOptions(IniOf(QStringLiteral("[Aliases]\n") + section));
        QCOMPARE(AliasNames(o), expected);
    }

    void aliasesAreWrittenBackFromZero()
    {
        const QString dir = NewProgramDir();
        WriteBytes(IniPath(dir), "[Aliases]\nName0=A\nFile0=/a.fdb\nName1=B\nFile1=/b.fdb\nName3=D\nFile3=/d.fdb\nStray=1\n");
        const TKVOptions o = KVLoadOptions(dir);
        QCOMPARE(o.Aliases.size(), 3);
        QVERIFY(KVSaveOptions(dir, o, false));

        TKVIniFile saved;
        QVERIFY(saved.Load(IniPath(dir)));
        QCOMPARE(saved.ReadSection(QStringLiteral("Aliases")),
                 (QStringList{u"Name0"_s, u"File0"_s, u"Name1"_s, u"File1"_s, u"Name2"_s, u"File2"_s}));
        QCOMPARE(saved.ReadString(QStringLiteral("Aliases"), QStringLiteral("Name2"), QString()), QStringLiteral("D"));
        QCOMPARE(saved.ReadString(QStringLiteral("Aliases"), QStringLiteral("File2"), QString()), QStringLiteral("/d.fdb"));
        QCOMPARE(AliasNames(KVLoadOptions(dir)), AliasNames(o));
    }

    void longAliasNameIsCut()
    {
        const TKVOptions o = KVReadOptions(IniOf(QStringLiteral("[Aliases]\nName0=") + QString(200, QLatin1Char('x'))));
        QCOMPARE(o.Aliases.size(), 1);
        QCOMPARE(o.Aliases.first().Name.size(), 128);
    }

    void roundTripKeepsWhatTheProgramDoesNotWrite()
    {
        const QString dir = NewProgramDir();
        WriteBytes(IniPath(dir),
                   "; written by hand\n"
                   "[Options]\nDebugMode=0\nAutoLogin=1\nFutureOption=42\n"
                   "[TDBA]\nTDBAMode=1\nTDBADir=/srv/tdba\n"
                   "[RBO]\nRBOMode=1\n"
                   "[WN]\nWN_023=1\n"
                   "[Plugins]\nPath=/opt/plugins\n");
        TKVOptions o = KVLoadOptions(dir);
        // What the options dialog may change during the run.
        o.AutoLogin = false;
        o.ReadOnly = true;
        o.Logo = false;
        o.LogoText = QStringLiteral("Мастерская");
        o.DebugMode = true;   // never written back
        o.TDBAMode = false;   // never written back
        o.RBOMode = false;    // never written back
        o.LastConnectDataBase = QStringLiteral("/home/user/Базы/parts.fdb");
        o.AppWinWidth = 1000;
        o.AppWinHeight = 700;
        o.AppWinMaximize = true;
        o.Aliases = {TKVDataBaseAlias{QStringLiteral("Основная"), QStringLiteral("/db/main.fdb")}};
        QVERIFY(KVSaveOptions(dir, o, false));

        const TKVOptions r = KVLoadOptions(dir);
        QCOMPARE(r.AutoLogin, false);
        QCOMPARE(r.ReadOnly, true);
        QCOMPARE(r.Logo, false);
        QCOMPARE(r.LogoText, QStringLiteral("Мастерская"));
        QCOMPARE(r.LastConnectDataBase, o.LastConnectDataBase);
        QCOMPARE(r.AppWinWidth, 1000);
        QCOMPARE(r.AppWinHeight, 700);
        QCOMPARE(r.AppWinMaximize, true);
        QCOMPARE(AliasNames(r), AliasNames(o));
        // The file's own values of the keys the program never writes.
        QCOMPARE(r.DebugMode, false);
        QCOMPARE(r.TDBAMode, true);
        QCOMPARE(r.TDBADir, QStringLiteral("/srv/tdba"));
        QCOMPARE(r.RBOMode, true);

        TKVIniFile saved;
        QVERIFY(saved.Load(IniPath(dir)));
        QCOMPARE(saved.ReadString(QStringLiteral("Options"), QStringLiteral("FutureOption"), QString()), QStringLiteral("42"));
        QCOMPARE(saved.ReadString(QStringLiteral("WN"), QStringLiteral("WN_023"), QString()), QStringLiteral("1"));
        QCOMPARE(saved.ReadString(QStringLiteral("Plugins"), QStringLiteral("Path"), QString()), QStringLiteral("/opt/plugins"));
        QVERIFY(saved.Text().startsWith(QLatin1String("; written by hand\n")));
        // Cyrillic stays readable in the file.
        const QByteArray bytes = ReadBytes(IniPath(dir));
        QVERIFY(bytes.contains(QStringLiteral("Name0=Основная\n").toUtf8()));
        QVERIFY(bytes.contains(QStringLiteral("LogoText=Мастерская\n").toUtf8()));
    }

    void freshFileGetsNoReadOnlyKeys()
    {
        const QString dir = NewProgramDir();
        QVERIFY(KVSaveOptions(dir, TKVOptions(), false));
        TKVIniFile saved;
        QVERIFY(saved.Load(IniPath(dir)));
        QVERIFY(!saved.KeyExists(QStringLiteral("Options"), QStringLiteral("DebugMode")));
        QVERIFY(!saved.SectionExists(QStringLiteral("TDBA")));
        QVERIFY(!saved.SectionExists(QStringLiteral("RBO")));
        QVERIFY(!saved.SectionExists(QStringLiteral("WN")));
        QVERIFY(saved.KeyExists(QStringLiteral("Options"), QStringLiteral("LogoText")));
        QVERIFY(saved.KeyExists(QStringLiteral("Options"), QStringLiteral("MoveEmptyAvailToSpecStorage")));
        QVERIFY(saved.KeyExists(QStringLiteral("AppWin"), QStringLiteral("Maximize")));
    }

    void windows1251FileIsRead()
    {
        const QString dir = NewProgramDir();
        // "Склад" and "/базы/склад.fdb" in windows-1251.
        WriteBytes(IniPath(dir), "[Aliases]\r\nName0=\xd1\xea\xeb\xe0\xe4\r\nFile0=/\xe1\xe0\xe7\xfb/\xf1\xea\xeb\xe0\xe4.fdb\r\n");
        const TKVOptions o = KVLoadOptions(dir);
        QCOMPARE(AliasNames(o), QStringList{u"Склад|/базы/склад.fdb"_s});
        // Written back, the file is UTF-8.
        QVERIFY(KVSaveOptions(dir, o, false));
        QVERIFY(ReadBytes(IniPath(dir)).contains(QStringLiteral("Name0=Склад\n").toUtf8()));
    }

    void nothingIsWrittenOnReadOnlyFolder()
    {
        const QString dir = NewProgramDir();
        const QByteArray before = "[Options]\nAutoLogin=1\n";
        WriteBytes(IniPath(dir), before);
        TKVOptions o = KVLoadOptions(dir);
        o.AutoLogin = false;
        QVERIFY(!KVSaveOptions(dir, o, true));
        QCOMPARE(ReadBytes(IniPath(dir)), before);

        const QString empty = NewProgramDir();
        QVERIFY(!KVSaveOptions(empty, o, true));
        QVERIFY(!QFile::exists(IniPath(empty)));
        QCOMPARE(QDir(empty).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void networkProgramFolderWritesNothing()
    {
        // Start-up decides from the drive; a program folder on a network drive
        // keeps its options file as it was.
        const QString dir = NewProgramDir();
        KVSetDriveOverride(KVDriveOverrideUnder(dir, TKVDriveInfo{TKVDriveType::Network, false, true}));
        const bool readOnly = KVDriveCountsReadOnlyForApp(dir);
        KVSetDriveOverride({});
        QVERIFY(readOnly);
        QVERIFY(!KVSaveOptions(dir, TKVOptions(), readOnly));
        QVERIFY(!QFile::exists(IniPath(dir)));
        QVERIFY(KVShowWhatsNewInThisVer(dir, readOnly));
        QVERIFY(KVShowWhatsNewInThisVer(dir, readOnly)); // shown at every start
        QVERIFY(!QFile::exists(IniPath(dir)));
    }

    void whatsNewIsShownOncePerVersion()
    {
        const QString dir = NewProgramDir();
        WriteBytes(IniPath(dir), "[Options]\nAutoLogin=0\n[WN]\nWN_023=1\n");
        QVERIFY(KVShowWhatsNewInThisVer(dir, false));
        QVERIFY(!KVShowWhatsNewInThisVer(dir, false));
        const TKVOptions o = KVLoadOptions(dir);
        QCOMPARE(o.WN_024, true);
        QCOMPARE(o.AutoLogin, false);

        // The marker written at start survives the options written at exit.
        QVERIFY(KVSaveOptions(dir, o, false));
        QVERIFY(!KVShowWhatsNewInThisVer(dir, false));

        const QString fresh = NewProgramDir();
        QVERIFY(KVShowWhatsNewInThisVer(fresh, false));
        QVERIFY(!KVShowWhatsNewInThisVer(fresh, false));
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"

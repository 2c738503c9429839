/*
 * Checks how the program's options are read from and written back to Kovrin.ini in a program
 * folder. KVLoadOptions and KVReadOptions turn the file, or an in-memory TKVIniFile, into
 * TKVOptions; KVSaveOptions and KVWriteOptions put them back. Most cases follow one path: write
 * raw bytes into a fresh folder from KVTest::NewFolder, load, change a few fields, save, then
 * compare the parsed values or the exact bytes. The checks cover defaults, clamping of three-way
 * values, renumbering and merging of aliases and their users, and keeping lines the program does
 * not own. They also cover encodings, and show that a read-only folder, a failed write or a
 * non-file at the path leaves the disk as it was. KVShowWhatsNewInThisVer is checked alongside,
 * because its marker lives in the same file as the options saved later.
 */
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace Qt::StringLiterals;

using KVTest::ReadBytes;
using KVTest::WriteBytes;

namespace {

// Every test reads and writes this one file name, and later byte comparisons at this path rely on
// the load and save calls using the same name.
QString IniPath(const QString &ADir)
{
    return QDir(ADir).filePath(QStringLiteral("Kovrin.ini"));
}

// Builds the ini in memory from text, so KVReadOptions can be checked without a folder or a disk
// write.
TKVIniFile IniOf(const QString &AText)
{
    TKVIniFile ini;
    ini.SetText(AText);
    return ini;
}

// An options file as a user has it: comments, keys the program does not
// know, Cyrillic aliases.
QByteArray OptionsWithAliases()
{
    // The text is returned as UTF-8 bytes. Its two aliases are what fullDiskKeepsTheFile counts,
    // and WN_024=1 means the what's-new marker is already present, so failedWriteKeepsTheFile
    // expects no write from KVShowWhatsNewInThisVer.
    return QStringLiteral("; настройки\n"
                          "[Options]\nAutoLogin=1\nLogo=1\nLogoText=Мастерская\nFuture=42\n\n"
                          "[Connect]\nLastConnectDataBase=/home/пользователь/склад.fdb\n\n"
                          "[AppWin]\nMaximize=0\nWidth=1000\nHeight=700\n\n"
                          "[Aliases]\nName0=Склад\nFile0=/data/склад.fdb\nName1=Дом\nFile1=/data/дом.fdb\n\n"
                          "[WN]\nWN_024=1\n")
        .toUtf8();
}

// Each alias is flattened to "Name|FileName" in list order, so one QStringList compare checks
// order and pairing together. An alias without a file shows as "Name|".
QStringList AliasNames(const TKVOptions &AOptions)
{
    QStringList names;
    for (const TKVDataBaseAlias &alias : AOptions.Aliases)
        names.append(alias.Name + QLatin1Char('|') + alias.FileName);
    return names;
}

} // namespace

// Each private slot is one test case. A slot ending in _data supplies rows to the slot of the same
// name without the suffix, which takes them with QFETCH.
class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void missingFileGivesDefaults()
    {
        // With no Kovrin.ini in the folder, every field keeps its default. The other cases start
        // from these values: for example, the three-way fields default to 1 and DebugMode to true.
        const TKVOptions o = KVLoadOptions(KVTest::NewFolder(QStringLiteral("prog")));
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
        QCOMPARE(o.PrefixedValues, false);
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
        // ReadOnlyInForce has no key of its own in the text. The ReadOnly=1 line turns it on as
        // well.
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
        // TDBADir and TDBAMode come from section TDBA, and RBOMode from section RBO, not from
        // Options.
        QCOMPARE(o.TDBADir, QStringLiteral("/srv/тематические"));
        QCOMPARE(o.RBOMode, true);
        QCOMPARE(o.LastConnectDataBase, QStringLiteral("/home/user/parts.fdb"));
        // The window keeps its own limits; the options hold what the file says.
        QCOMPARE(o.AppWinHeight, 300);
        QCOMPARE(o.AppWinWidth, 200);
        QCOMPARE(o.AppWinMaximize, true);
        QCOMPARE(o.WN_024, true);
    }

    // Only 0, 1 and 2 are kept as written. Any other number becomes 0, for example 7, -1 or 3. A
    // missing key or one that is not a number keeps the default 1.
    void threeWayValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("7 is never") << "ParamRebinding=7" << 0;
        QTest::newRow("-1 is never") << "ParamRebinding=-1" << 0;
        QTest::newRow("3 is never") << "ParamRebinding=3" << 0;
        QTest::newRow("0") << "ParamRebinding=0" << 0;
        QTest::newRow("2") << "ParamRebinding=2" << 2;
        // With an empty line the text is just "[Options]\n\n", so the key is absent and the
        // default applies.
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
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        // False as the third argument means the folder is not read-only, so the save must succeed.
        // Reloading must give the clamped value, not the number from the text.
        QVERIFY(KVSaveOptions(dir, o, false));
        QCOMPARE(KVLoadOptions(dir).ParamRebinding, expected);
        TKVIniFile saved;
        QVERIFY(saved.Load(IniPath(dir)));
        // The raw string in the file is checked too, not only the reparsed number. For row "7 is
        // never" the file must hold "0", not "7".
        QCOMPARE(saved.ReadString(QStringLiteral("Options"), QStringLiteral("ParamRebinding"), QString()),
                 QString::number(expected));
    }

    // The index after Name or File is read as a number, and aliases are ordered by it. So 10 comes
    // after 2, where string order would put it first. An empty name drops the alias. A Name
    // without its File gives an empty file name. Name05 pairs with File05 as index 5. Keys without
    // a numeric suffix, and a File with no Name, are dropped.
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
        // Every section text ends in its own newline, except "other keys ignored", where the last
        // key still counts.
        const TKVOptions o = KVReadOptions(IniOf(QStringLiteral("[Aliases]\n") + section));
        QCOMPARE(AliasNames(o), expected);
    }

    // The input numbers aliases 0, 1 and 3. On save they are written as 0, 1 and 2, Name3 and
    // File3 disappear, and Stray, which is no alias key, is kept after them.
    void aliasesAreWrittenBackFromZero()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        QVERIFY(WriteBytes(IniPath(dir), "[Aliases]\nName0=A\nFile0=/a.fdb\nName1=B\nFile1=/b.fdb\nName3=D\nFile3=/d.fdb\nStray=1\n"));
        const TKVOptions o = KVLoadOptions(dir);
        // Stray=1 does not count as an alias, so three aliases are read from the file.
        QCOMPARE(o.Aliases.size(), 3);
        QVERIFY(KVSaveOptions(dir, o, false));

        TKVIniFile saved;
        QVERIFY(saved.Load(IniPath(dir)));
        // The key that is not an alias key is the user's and stays.
        QCOMPARE(saved.ReadSection(QStringLiteral("Aliases")),
                 (QStringList{u"Name0"_s, u"File0"_s, u"Name1"_s, u"File1"_s, u"Name2"_s, u"File2"_s, u"Stray"_s}));
        QCOMPARE(saved.ReadString(QStringLiteral("Aliases"), QStringLiteral("Name2"), QString()), QStringLiteral("D"));
        QCOMPARE(saved.ReadString(QStringLiteral("Aliases"), QStringLiteral("File2"), QString()), QStringLiteral("/d.fdb"));
        // Reading the renumbered file gives the same aliases in the same order as before the save.
        QCOMPARE(AliasNames(KVLoadOptions(dir)), AliasNames(o));
    }

    // The user of a server alias is a key of its own beside the alias
    // ("User" and the alias's number) and is renumbered with it; a user
    // whose alias is gone goes too. The alias keys are written exactly as
    // without users, so a reader that does not know the key reads the same
    // aliases.
    void aliasUsersRideBesideTheirAliases()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        // User3 is written with spaces around it and read back as "ivanov". User7 has no alias 7,
        // so it is dropped. Alias 1 has no user.
        const QByteArray withUsers = QStringLiteral("[Aliases]\nName0=Лаборатория\nFile0=lab/3050:/srv/lab.fdb\n"
                                                    "User0=KVTEST\nName1=Дом\nFile1=/data/дом.fdb\n"
                                                    "Name3=Склад\nFile3=lab:/srv/склад.fdb\nUser3= ivanov \n"
                                                    "User7=NOBODY\n")
                                         .toUtf8();
        // Drops every line that starts with "User". Splitting text that ends in a newline leaves
        // an empty last piece, which also gets a newline, so the final chop removes that extra
        // one. Example: "a\nUser0=x\n" gives "a", "User0=x" and "", which builds "a\n\n" and then
        // "a\n".
        auto dropUsers = [](const QByteArray &AText) {
            QByteArray kept;
            for (const QByteArray &line : AText.split('\n'))
                if (!line.startsWith("User"))
                    kept += line + '\n';
            kept.chop(1);
            return kept;
        };
        QVERIFY(WriteBytes(IniPath(dir), withUsers));
        const TKVOptions o = KVLoadOptions(dir);
        QStringList users;
        for (const TKVDataBaseAlias &alias : std::as_const(o.Aliases))
            users.append(alias.UserName);
        // Alias 1 has no User1 key, so its UserName is an empty string.
        QCOMPARE(users, (QStringList{u"KVTEST"_s, QString(), u"ivanov"_s}));

        QVERIFY(KVSaveOptions(dir, o, false));
        TKVIniFile saved;
        QVERIFY(saved.Load(IniPath(dir)));
        // Alias 3 is renumbered to 2, and its user moves with it as User2, right after File2.
        // User7 is not written back.
        QCOMPARE(saved.ReadSection(QStringLiteral("Aliases")),
                 (QStringList{u"Name0"_s, u"File0"_s, u"User0"_s, u"Name1"_s, u"File1"_s, u"Name2"_s, u"File2"_s,
                              u"User2"_s}));
        QCOMPARE(saved.ReadString(QStringLiteral("Aliases"), QStringLiteral("User2"), QString()), u"ivanov"_s);

        // The same file without the users, read and written by the program.
        const QString plainDir = KVTest::NewFolder(QStringLiteral("prog"));
        QVERIFY(WriteBytes(IniPath(plainDir), dropUsers(withUsers)));
        QVERIFY(KVSaveOptions(plainDir, KVLoadOptions(plainDir), false));
        // The file saved with users, minus its User lines, must equal byte for byte the file saved
        // from the same input without users. So the alias keys themselves do not depend on users.
        QCOMPARE(dropUsers(ReadBytes(IniPath(dir))), ReadBytes(IniPath(plainDir)));
    }

    // A file put together by hand may hold section Aliases twice, numbered
    // from 0 in both; comments and other lines among the aliases are the
    // user's.
    void twoAliasSectionsAreMergedAndCommentsKept()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        // The second header is spelled "[aliases]" and numbers from 0 again. Its Name1 has no
        // File1.
        QVERIFY(WriteBytes(IniPath(dir),
                           "[Aliases]\n"
                           "; рабочие базы\n"
                           "Name0=Склад\nFile0=/data/склад.fdb\n"
                           "Comment=не трогать\n"
                           "Name1=Дом\nFile1=/data/дом.fdb\n"
                           "\n"
                           "[Options]\nAutoLogin=0\n"
                           "\n"
                           "[aliases]\n"
                           "# со старого компьютера\n"
                           "Name0=Архив\nFile0=/old/архив.fdb\n"
                           "Name1=Образцы\n"
                           "\n"
                           "[WN]\nWN_024=1\n"));
        TKVOptions o = KVLoadOptions(dir);
        const QStringList both{u"Склад|/data/склад.fdb"_s, u"Дом|/data/дом.fdb"_s, u"Архив|/old/архив.fdb"_s,
                               u"Образцы|"_s};
        // The merged list holds the first section's aliases, then the second's, and AutoLogin from
        // the section between them is still read.
        QCOMPARE(AliasNames(o), both);
        QVERIFY(!o.AutoLogin);

        // Unchanged aliases keep their places among the comments; the second
        // copy of the section joins the first.
        QVERIFY(KVSaveOptions(dir, o, false));
        const QString text = QString::fromUtf8(ReadBytes(IniPath(dir)));
        // The second section's aliases continue the numbering as 2 and 3. The missing file is
        // written as an empty File3. The second section's comment moves into the first section,
        // and its header goes away.
        QVERIFY2(text.startsWith(QStringLiteral(
                     "[Aliases]\n"
                     "; рабочие базы\n"
                     "Name0=Склад\nFile0=/data/склад.fdb\n"
                     "Comment=не трогать\n"
                     "Name1=Дом\nFile1=/data/дом.fdb\n"
                     "# со старого компьютера\n"
                     "Name2=Архив\nFile2=/old/архив.fdb\n"
                     "Name3=Образцы\nFile3=\n"
                     "\n"
                     "[Options]\n")),
                 qPrintable(text));
        // The header is counted case-insensitively, so a leftover lowercase "[aliases]" would also
        // fail here.
        QCOMPARE(text.count(QStringLiteral("[Aliases]"), Qt::CaseInsensitive), 1);
        QVERIFY(text.contains(QStringLiteral("[WN]\nWN_024=1\n")));
        QCOMPARE(AliasNames(KVLoadOptions(dir)), both);

        // Fewer aliases: the surplus keys go, the user's lines stay.
        o.Aliases.remove(1, 3);
        QVERIFY(KVSaveOptions(dir, o, false));
        TKVIniFile saved;
        QVERIFY(saved.Load(IniPath(dir)));
        // Name1 to Name3 and their File keys go. Comment is a user line, not an alias key, so it
        // stays.
        QCOMPARE(saved.ReadSection(QStringLiteral("Aliases")), (QStringList{u"Name0"_s, u"File0"_s, u"Comment"_s}));
        const QString shorter = QString::fromUtf8(ReadBytes(IniPath(dir)));
        QVERIFY(shorter.contains(QStringLiteral("; рабочие базы\n")));
        QVERIFY(shorter.contains(QStringLiteral("# со старого компьютера\n")));
    }

    void manyAliasesRoundTrip()
    {
        // Tens of thousands of aliases read and write in linear time; here
        // only the result is checked (benchmarks/bench_options prints the time).
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        TKVOptions o;
        for (int i = 0; i < 32000; ++i)
            o.Aliases.append(TKVDataBaseAlias{QStringLiteral("База %1").arg(i), QStringLiteral("/data/%1.fdb").arg(i)});
        QVERIFY(KVSaveOptions(dir, o, false));
        TKVOptions r = KVLoadOptions(dir);
        QCOMPARE(r.Aliases.size(), 32000);
        QCOMPARE(AliasNames(r), AliasNames(o));
        // Dropping the first alias shifts every other one down by one on save. "База 1" becomes
        // index 0, and the last file name stays "/data/31999.fdb".
        r.Aliases.removeAt(0);
        QVERIFY(KVSaveOptions(dir, r, false));
        const TKVOptions again = KVLoadOptions(dir);
        QCOMPARE(again.Aliases.size(), 31999);
        QCOMPARE(again.Aliases.first().Name, QStringLiteral("База 1"));
        QCOMPARE(again.Aliases.last().FileName, QStringLiteral("/data/31999.fdb"));
    }

    void longAliasNameIsCut()
    {
        // The text has no File0 and no trailing newline. The last key is still read, and 200
        // characters are cut to 128.
        const TKVOptions o = KVReadOptions(IniOf(QStringLiteral("[Aliases]\nName0=") + QString(200, QLatin1Char('x'))));
        QCOMPARE(o.Aliases.size(), 1);
        QCOMPARE(o.Aliases.first().Name.size(), 128);
    }

    void roundTripKeepsWhatTheProgramDoesNotWrite()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        QVERIFY(WriteBytes(IniPath(dir),
                           "; written by hand\n"
                           "[Options]\nDebugMode=0\nAutoLogin=1\nFutureOption=42\n"
                           "[TDBA]\nTDBAMode=1\nTDBADir=/srv/tdba\n"
                           "[RBO]\nRBOMode=1\n"
                           "[WN]\nWN_023=1\n"
                           "[Plugins]\nPath=/opt/plugins\n"));
        // The file holds keys the program only reads (DebugMode, TDBAMode, TDBADir, RBOMode) and
        // keys it does not know at all (FutureOption, WN_023, the Plugins section).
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
        // The hand-written comment before the first section stays the file's first line.
        QVERIFY(saved.Text().startsWith(QLatin1String("; written by hand\n")));
        // Cyrillic stays readable in the file.
        const QByteArray bytes = ReadBytes(IniPath(dir));
        // Cyrillic text is written as UTF-8 bytes, not escaped.
        QVERIFY(bytes.contains(QStringLiteral("Name0=Основная\n").toUtf8()));
        QVERIFY(bytes.contains(QStringLiteral("LogoText=Мастерская\n").toUtf8()));
    }

    // A save of default options into an empty folder creates the file. It writes keys such as
    // LogoText even when empty, but no DebugMode key and no TDBA, RBO or WN sections.
    void freshFileGetsNoReadOnlyKeys()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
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
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        // "Склад" and "/базы/склад.fdb" in windows-1251, and a comment
        // "; мои базы" in windows-1251 too.
        const QByteArray comment = "; \xec\xee\xe8 \xe1\xe0\xe7\xfb\r\n";
        QVERIFY(WriteBytes(IniPath(dir), "[Aliases]\r\n" + comment
                                         + "Name0=\xd1\xea\xeb\xe0\xe4\r\nFile0=/\xe1\xe0\xe7\xfb/\xf1\xea\xeb\xe0\xe4.fdb\r\n"));
        // The file has CRLF line breaks, and its bytes are not UTF-8, yet they are read as
        // Cyrillic text.
        const TKVOptions o = KVLoadOptions(dir);
        QCOMPARE(AliasNames(o), QStringList{u"Склад|/базы/склад.fdb"_s});
        // Written back, what the program writes is UTF-8; the comment it does
        // not own keeps its bytes, and the file its line breaks.
        QVERIFY(KVSaveOptions(dir, o, false));
        const QByteArray saved = ReadBytes(IniPath(dir));
        // The header and the comment keep their bytes and CRLF breaks. The Name0 line the program
        // writes is UTF-8, with the file's own CRLF.
        QVERIFY(saved.startsWith("[Aliases]\r\n" + comment + QStringLiteral("Name0=Склад\r\n").toUtf8()));
        QVERIFY(saved.contains(QStringLiteral("File0=/базы/склад.fdb\r\n").toUtf8()));
        QCOMPARE(AliasNames(KVLoadOptions(dir)), AliasNames(o));
    }

    // One byte that is not UTF-8 (a comment saved by another editor) costs
    // nothing but its own line: every other line reads as UTF-8 and is
    // written back byte for byte.
    void oneForeignLineSpoilsNothingElse_data()
    {
        // Each row is one line of bytes that is not valid UTF-8. The row names say what kind.
        QTest::addColumn<QByteArray>("foreign");
        QTest::newRow("windows-1251 comment") << QByteArray("; \xf1\xf2\xe0\xf0\xfb\xe5 \xe1\xe0\xe7\xfb");
        QTest::newRow("one stray byte") << QByteArray("; stray \xff byte");
        QTest::newRow("cut UTF-8 sequence") << QByteArray("; \xd0\xa1\xd0");
        QTest::newRow("foreign unknown key") << QByteArray("Note=\xcf\xf0\xee\xe5\xea\xf2");
    }
    void oneForeignLineSpoilsNothingElse()
    {
        QFETCH(QByteArray, foreign);
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        // A file as the program writes it, then the foreign line in the middle.
        TKVOptions o;
        o.LogoText = QStringLiteral("Мастерская «Ток»");
        o.LastConnectDataBase = QStringLiteral("/home/пользователь/Базы/склад.fdb");
        o.Aliases = {TKVDataBaseAlias{QStringLiteral("Склад"), QStringLiteral("/data/склад.fdb")},
                     TKVDataBaseAlias{QStringLiteral("Дом"), QStringLiteral("/data/дом.fdb")}};
        QVERIFY(KVSaveOptions(dir, o, false));
        QByteArray file = ReadBytes(IniPath(dir));
        // "[Aliases]\n" is 9 characters plus a newline, so adding 10 points just past the header
        // line, before Name0.
        const qsizetype at = file.indexOf("[Aliases]\n") + 10;
        file.insert(at, foreign + '\n');
        QVERIFY(WriteBytes(IniPath(dir), file));

        const TKVOptions r = KVLoadOptions(dir);
        QCOMPARE(r.LogoText, o.LogoText);
        QCOMPARE(r.LastConnectDataBase, o.LastConnectDataBase);
        QCOMPARE(AliasNames(r), AliasNames(o));
        QVERIFY(KVSaveOptions(dir, r, false));
        // After a load and an unchanged save, the file must match the one with the foreign line
        // byte for byte. No other line is rewritten or re-encoded, and the foreign line keeps its
        // bytes.
        QCOMPARE(ReadBytes(IniPath(dir)), file);
    }

    void nothingIsWrittenOnReadOnlyFolder()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        const QByteArray before = "[Options]\nAutoLogin=1\n";
        QVERIFY(WriteBytes(IniPath(dir), before));
        TKVOptions o = KVLoadOptions(dir);
        o.AutoLogin = false;
        // True as the third argument marks the folder read-only. The save returns false even
        // though AutoLogin changed, and the file keeps its old bytes.
        QVERIFY(!KVSaveOptions(dir, o, true));
        QCOMPARE(ReadBytes(IniPath(dir)), before);

        const QString empty = KVTest::NewFolder(QStringLiteral("prog"));
        QVERIFY(!KVSaveOptions(empty, o, true));
        QVERIFY(!QFile::exists(IniPath(empty)));
        // Hidden entries are listed too, so a leftover temporary file would also fail this check.
        QCOMPARE(QDir(empty).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void networkProgramFolderWritesNothing()
    {
        // Start-up decides from the drive; a program folder on a network drive
        // keeps its options file as it was.
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        // Makes dir report a network drive. The two boolean fields of TKVDriveInfo are passed as
        // they stand.
        KVSetDriveOverride(KVDriveOverrideUnder(dir, TKVDriveInfo{TKVDriveType::Network, false, true}));
        const bool readOnly = KVDriveCountsReadOnlyForApp(dir);
        // The override is cleared before any check, so a failing QVERIFY, which returns at once,
        // cannot leave it set for later cases.
        KVSetDriveOverride({});
        QVERIFY(readOnly);
        QVERIFY(!KVSaveOptions(dir, TKVOptions(), readOnly));
        QVERIFY(!QFile::exists(IniPath(dir)));
        // With the folder read-only the marker cannot be written, so the page is reported as due
        // on every call and the file is never created.
        QVERIFY(KVShowWhatsNewInThisVer(dir, readOnly));
        QVERIFY(KVShowWhatsNewInThisVer(dir, readOnly)); // shown at every start
        QVERIFY(!QFile::exists(IniPath(dir)));
    }

    void whatsNewIsShownOncePerVersion()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        QVERIFY(WriteBytes(IniPath(dir), "[Options]\nAutoLogin=0\n[WN]\nWN_023=1\n"));
        // The first call returns true and writes the marker. The file held only WN_023, and the
        // load below shows WN_024 set while AutoLogin stays 0.
        QVERIFY(KVShowWhatsNewInThisVer(dir, false));
        QVERIFY(!KVShowWhatsNewInThisVer(dir, false));
        const TKVOptions o = KVLoadOptions(dir);
        QCOMPARE(o.WN_024, true);
        QCOMPARE(o.AutoLogin, false);

        // The marker written at start survives the options written at exit.
        QVERIFY(KVSaveOptions(dir, o, false));
        QVERIFY(!KVShowWhatsNewInThisVer(dir, false));

        const QString fresh = KVTest::NewFolder(QStringLiteral("prog"));
        // With no file at all, the first call creates the marker, so the second returns false.
        QVERIFY(KVShowWhatsNewInThisVer(fresh, false));
        QVERIFY(!KVShowWhatsNewInThisVer(fresh, false));
    }

    // A write that fails (the disk is full) leaves the options file exactly
    // as it was, and says so.
    void failedWriteKeepsTheFile_data()
    {
        QTest::addColumn<qint64>("limit"); // -1: all but the last byte
        QTest::newRow("nothing written") << qint64(0);
        QTest::newRow("a few bytes written") << qint64(7);
        QTest::newRow("all but the last byte") << qint64(-1);
    }
    void failedWriteKeepsTheFile()
    {
        QFETCH(qint64, limit);
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        const QByteArray before = OptionsWithAliases();
        QVERIFY(WriteBytes(IniPath(dir), before));
        TKVOptions o = KVLoadOptions(dir);
        o.AutoLogin = false;
        // For -1, the exact byte size the save will produce is computed by writing the changed
        // options into a loaded copy. The limit is one byte less: a 300-byte result allows 299.
        if (limit < 0) {
            TKVIniFile ini;
            QVERIFY(ini.Load(IniPath(dir)));
            KVWriteOptions(ini, o);
            limit = ini.Bytes().size() - 1;
        }
        QString error;
        {
            // The limit holds only inside this block, so the file is read back after it ends.
            KVTest::TWriteLimit full(limit);
            QVERIFY(!KVSaveOptions(dir, o, false, &error));
            // The error names the full path of the options file.
            QCOMPARE(error, QStringLiteral("Не удалось записать файл %1: на диске нет свободного места").arg(IniPath(dir)));
            // OptionsWithAliases already has WN_024=1, so nothing needs writing. The call returns
            // false and leaves the error string empty, although the save just set it.
            QVERIFY(!KVShowWhatsNewInThisVer(dir, false, &error)); // already shown: nothing to write
            QVERIFY(error.isEmpty());
        }
        QCOMPARE(ReadBytes(IniPath(dir)), before);
        // Only the options file is left in the folder, with no temporary file from the failed
        // write.
        QCOMPARE(KVTest::FolderEntries(dir), QStringList{u"Kovrin.ini"_s});
    }

    void fullDiskKeepsTheFile()
    {
        KVTest::TSmallFileSystem disk(256);
        if (!disk.Mounted())
            QSKIP("a small file system cannot be mounted here (needs root)");
        const QByteArray before = OptionsWithAliases();
        QVERIFY(WriteBytes(IniPath(disk.Path()), before));
        // The file system is filled after the options file is written, so the save has no room.
        QVERIFY(disk.Fill());
        TKVOptions o = KVLoadOptions(disk.Path());
        QCOMPARE(o.Aliases.size(), 2);
        o.Logo = false;
        QString error;
        QVERIFY(!KVSaveOptions(disk.Path(), o, false, &error));
        QVERIFY2(error.contains(QStringLiteral("нет свободного места")), qPrintable(error));
        QCOMPARE(ReadBytes(IniPath(disk.Path())), before);
        // The kept file still reads to the same aliases.
        QCOMPARE(AliasNames(KVLoadOptions(disk.Path())), AliasNames(o));

        // The what's-new marker cannot be written either; the page is still due.
        QFile::remove(disk.FilePath(QStringLiteral("filler")));
        QVERIFY(WriteBytes(IniPath(disk.Path()), "[Options]\nAutoLogin=0\n"));
        QVERIFY(disk.Fill());
        // The page is still reported as due, the error reports the lack of space, and the file
        // stays as it was.
        QVERIFY(KVShowWhatsNewInThisVer(disk.Path(), false, &error));
        QVERIFY2(error.contains(QStringLiteral("нет свободного места")), qPrintable(error));
        QCOMPARE(ReadBytes(IniPath(disk.Path())), QByteArray("[Options]\nAutoLogin=0\n"));
    }

    // Something in place of the options file that is not a regular file is
    // neither read (a pipe would block the start) nor replaced.
    void notARegularFile_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("folder") << false;
        QTest::newRow("named pipe") << true;
    }
    void notARegularFile()
    {
        QFETCH(bool, pipe);
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        // Puts a named pipe or a folder where Kovrin.ini would be.
        QVERIFY(pipe ? KVTest::MakeFifo(IniPath(dir)) : QDir().mkdir(IniPath(dir)));
        KVTest::THangGuard guard;
        const TKVOptions o = KVLoadOptions(dir);
        // The load returns the defaults, as for a missing file.
        QVERIFY(o.AutoLogin);
        QVERIFY(o.Aliases.isEmpty());
        QString error;
        QVERIFY(!KVSaveOptions(dir, o, false, &error));
        // Only the start of the message is fixed: the read failure and the path. The rest names
        // the kind of entry and is not checked.
        QVERIFY2(error.startsWith(QStringLiteral("Не удалось прочитать файл %1: это ").arg(IniPath(dir))), qPrintable(error));
        // The page is due, nothing is written, and no error is reported.
        QVERIFY(KVShowWhatsNewInThisVer(dir, false, &error));
        QVERIFY(error.isEmpty());
        const QFileInfo info(IniPath(dir));
        // The entry is neither replaced nor removed, and nothing else appears beside it.
        QCOMPARE(info.isDir(), !pipe);
        QVERIFY(!info.isFile());
        QCOMPARE(KVTest::FolderEntries(dir), QStringList{u"Kovrin.ini"_s});
    }

    void fileModeIsKept()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("prog"));
        QVERIFY(WriteBytes(IniPath(dir), OptionsWithAliases()));
        // Sets read and write for the owner and read for the group, nothing for others.
        QVERIFY(QFile::setPermissions(IniPath(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        TKVOptions o = KVLoadOptions(dir);
        o.HideImage = false;
        QVERIFY(KVSaveOptions(dir, o, false));
        QVERIFY(!KVLoadOptions(dir).HideImage);
        // Qt's User bits describe the current user and follow the Owner bits when the test owns
        // the file, so they are masked off. Only owner, group and other bits are compared.
        QCOMPARE(QFileInfo(IniPath(dir)).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }
};

// Runs every slot without a GUI application. The moc include supplies the meta-object code for the
// Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"

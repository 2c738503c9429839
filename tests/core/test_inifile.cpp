#include "core/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray ReadBytes(const QString &AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &AFileName, const QByteArray &ABytes)
{
    QFile file(AFileName);
    return file.open(QIODevice::WriteOnly) && file.write(ABytes) == ABytes.size();
}

const QString SampleText = QStringLiteral(
    "; options of the program\n"
    "[Options]\n"
    "AutoLogin=1\n"
    "  logo = 0  \n"
    "; a comment inside\n"
    "Custom=keep me\n"
    "\n"
    "[TDBA]\n"
    "TDBADir=/data/tdba\n"
    "\n"
    "[Options]\n"
    "Hidden=second section\n");

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void lookupIgnoresCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as written") << "Options" << "AutoLogin" << "1";
        QTest::newRow("lower case") << "options" << "autologin" << "1";
        QTest::newRow("upper case") << "OPTIONS" << "LOGO" << "0";
        QTest::newRow("blanks around key and value") << "Options" << "Logo" << "0";
        QTest::newRow("value with blanks inside") << "Options" << "Custom" << "keep me";
        QTest::newRow("other section") << "tdba" << "TDBADir" << "/data/tdba";
        QTest::newRow("duplicate section: first one answers") << "Options" << "Hidden" << "<none>";
        QTest::newRow("missing key") << "Options" << "Nothing" << "<none>";
        QTest::newRow("missing section") << "Connect" << "AutoLogin" << "<none>";
        QTest::newRow("comment is no key") << "Options" << "; a comment inside" << "<none>";
    }
    void lookupIgnoresCase()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TKVIniFile ini;
        ini.SetText(SampleText);
        QCOMPARE(ini.ReadString(section, key, QStringLiteral("<none>")), expected);
        QCOMPARE(ini.KeyExists(section, key), expected != QLatin1String("<none>"));
    }

    void sectionsAndKeysInFileOrder()
    {
        TKVIniFile ini;
        ini.SetText(SampleText);
        QCOMPARE(ini.Sections(), (QStringList{u"Options"_s, u"TDBA"_s, u"Options"_s}));
        QCOMPARE(ini.ReadSection(QStringLiteral("OPTIONS")), (QStringList{u"AutoLogin"_s, u"logo"_s, u"Custom"_s}));
        QVERIFY(ini.SectionExists(QStringLiteral("tdba")));
        QVERIFY(!ini.SectionExists(QStringLiteral("RBO")));
        QVERIFY(ini.ReadSection(QStringLiteral("RBO")).isEmpty());
    }

    void untouchedFileIsWrittenAsRead()
    {
        TKVIniFile ini;
        ini.SetText(SampleText);
        QCOMPARE(ini.Text(), SampleText);
    }

    void writingKeepsLayoutAndUnknownKeys()
    {
        TKVIniFile ini;
        ini.SetText(SampleText);
        ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("LOGO"), 1); // existing key keeps its spelling
        ini.WriteBool(QStringLiteral("Options"), QStringLiteral("ReadOnly"), true); // new key after the last key
        ini.WriteString(QStringLiteral("Connect"), QStringLiteral("LastConnectDataBase"), QStringLiteral("/db/Склад.fdb"));
        QCOMPARE(ini.Text(), QStringLiteral(
            "; options of the program\n"
            "[Options]\n"
            "AutoLogin=1\n"
            "logo=1\n"
            "; a comment inside\n"
            "Custom=keep me\n"
            "ReadOnly=1\n"
            "\n"
            "[TDBA]\n"
            "TDBADir=/data/tdba\n"
            "\n"
            "[Options]\n"
            "Hidden=second section\n"
            "\n"
            "[Connect]\n"
            "LastConnectDataBase=/db/Склад.fdb\n"));
    }

    void eraseSectionRemovesEveryCopy()
    {
        TKVIniFile ini;
        ini.SetText(SampleText);
        ini.EraseSection(QStringLiteral("options"));
        QVERIFY(!ini.SectionExists(QStringLiteral("Options")));
        QCOMPARE(ini.ReadString(QStringLiteral("Options"), QStringLiteral("Hidden"), QString()), QString());
        QCOMPARE(ini.ReadString(QStringLiteral("TDBA"), QStringLiteral("TDBADir"), QString()), QStringLiteral("/data/tdba"));
        ini.WriteString(QStringLiteral("Options"), QStringLiteral("A"), QStringLiteral("1"));
        QCOMPARE(ini.ReadSection(QStringLiteral("Options")), QStringList{u"A"_s});

        ini.DeleteKey(QStringLiteral("tdba"), QStringLiteral("tdbadir"));
        QVERIFY(!ini.KeyExists(QStringLiteral("TDBA"), QStringLiteral("TDBADir")));
        QVERIFY(ini.SectionExists(QStringLiteral("TDBA")));
    }

    void readInteger_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "5" << 5;
        QTest::newRow("blanks") << "  7 " << 7;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("plus") << "+4" << 4;
        QTest::newRow("hex 0x") << "0x1F" << 31;
        QTest::newRow("hex dollar") << "$10" << 16;
        QTest::newRow("int max") << "2147483647" << 2147483647;
        QTest::newRow("int min") << "-2147483648" << int(-2147483647 - 1);
        QTest::newRow("too large") << "2147483648" << -99;
        QTest::newRow("letters") << "abc" << -99;
        QTest::newRow("trailing letters") << "12abc" << -99;
        QTest::newRow("two signs") << "--1" << -99;
        QTest::newRow("sign and blank") << "- 1" << -99;
        QTest::newRow("decimal") << "1.5" << -99;
        QTest::newRow("empty") << "" << -99;
    }
    void readInteger()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);
        TKVIniFile ini;
        ini.SetText(QStringLiteral("[S]\nK=") + value + QLatin1Char('\n'));
        QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), -99), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("2 is true") << "2" << false << true;
        QTest::newRow("text gives the default") << "yes" << true << true;
        QTest::newRow("text gives the default, false") << "yes" << false << false;
        QTest::newRow("empty gives the default") << "" << true << true;
    }
    void readBool()
    {
        QFETCH(QString, value);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        TKVIniFile ini;
        ini.SetText(QStringLiteral("[S]\nK=") + value + QLatin1Char('\n'));
        QCOMPARE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("K"), fallback), expected);
    }

    void valuesSurviveWriteAndRead_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "abc" << "K=abc";
        QTest::newRow("empty") << "" << "K=";
        QTest::newRow("cyrillic") << "Склад деталей" << "K=Склад деталей";
        QTest::newRow("leading blank") << " x" << "K=\" x\"";
        QTest::newRow("trailing blank") << "x " << "K=\"x \"";
        QTest::newRow("own quotes") << "\"q\"" << "K=\"\"q\"\"";
        QTest::newRow("one quote") << "\"q" << "K=\"q";
        QTest::newRow("equals sign and semicolon") << "a=b;c" << "K=a=b;c";
        QTest::newRow("windows path") << "C:\\Базы\\parts.fdb" << "K=C:\\Базы\\parts.fdb";
    }
    void valuesSurviveWriteAndRead()
    {
        QFETCH(QString, value);
        QFETCH(QString, line);
        TKVIniFile ini;
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), value);
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("<none>")), value);
        QCOMPARE(ini.Text(), QStringLiteral("[S]\n") + line + QLatin1Char('\n'));
        TKVIniFile reread;
        reread.SetText(ini.Text());
        QCOMPARE(reread.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("<none>")), value);
    }

    void lineBreakInValueDoesNotBreakTheFile()
    {
        TKVIniFile ini;
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\nb\nc"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("2"));
        TKVIniFile reread;
        reread.SetText(ini.Text());
        QCOMPARE(reread.ReadSection(QStringLiteral("S")), (QStringList{u"K"_s, u"L"_s}));
        QCOMPARE(reread.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("a b c"));
    }

    void saveWritesPlainUtf8AndLoadReadsIt()
    {
        const QString fileName = KVTest::TempPath(QStringLiteral("ini"), QStringLiteral(".ini"));
        TKVIniFile ini;
        ini.WriteString(QStringLiteral("Aliases"), QStringLiteral("Name0"), QStringLiteral("Резисторы"));
        QVERIFY(ini.Save(fileName));
        QCOMPARE(ReadBytes(fileName), QByteArray("[Aliases]\nName0=\xd0\xa0\xd0\xb5\xd0\xb7\xd0\xb8\xd1\x81\xd1\x82\xd0\xbe\xd1\x80\xd1\x8b\n"));

        TKVIniFile loaded;
        QVERIFY(loaded.Load(fileName));
        QVERIFY(loaded.FileExists());
        QCOMPARE(loaded.FileName(), fileName);
        QCOMPARE(loaded.ReadString(QStringLiteral("aliases"), QStringLiteral("name0"), QString()), QStringLiteral("Резисторы"));
    }

    void loadUnderstandsOtherEncodingsAndLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("windows-1251, CRLF") << QByteArray("[Aliases]\r\nName0=\xd0\xe5\xe7\xe8\xf1\xf2\xee\xf0\xfb \xb9\xb8\r\n");
        QTest::newRow("UTF-8 with byte order mark")
            << QByteArray("\xef\xbb\xbf[Aliases]\nName0=\xd0\xa0\xd0\xb5\xd0\xb7\xd0\xb8\xd1\x81\xd1\x82\xd0\xbe\xd1\x80\xd1\x8b \xe2\x84\x96\xd1\x91\n");
        QTest::newRow("UTF-8, no line end at the end")
            << QByteArray("[Aliases]\nName0=\xd0\xa0\xd0\xb5\xd0\xb7\xd0\xb8\xd1\x81\xd1\x82\xd0\xbe\xd1\x80\xd1\x8b \xe2\x84\x96\xd1\x91");
    }
    void loadUnderstandsOtherEncodingsAndLineEnds()
    {
        QFETCH(QByteArray, bytes);
        const QString fileName = KVTest::TempPath(QStringLiteral("ini"), QStringLiteral(".ini"));
        QVERIFY(WriteBytes(fileName, bytes));
        TKVIniFile ini;
        QVERIFY(ini.Load(fileName));
        QCOMPARE(ini.Sections(), QStringList{u"Aliases"_s});
        QCOMPARE(ini.ReadString(QStringLiteral("Aliases"), QStringLiteral("Name0"), QString()), QStringLiteral("Резисторы №ё"));
    }

    void missingFileIsEmpty()
    {
        TKVIniFile ini;
        ini.SetText(SampleText);
        QVERIFY(!ini.Load(KVTest::TempPath(QStringLiteral("missing"), QStringLiteral(".ini"))));
        QVERIFY(!ini.FileExists());
        QVERIFY(ini.Sections().isEmpty());
        QCOMPARE(ini.ReadInteger(QStringLiteral("Options"), QStringLiteral("AutoLogin"), 7), 7);
    }

    void failedSaveIsReported()
    {
        // The target is a folder: the write must fail and report it.
        QVERIFY(!TKVIniFile().Save(KVTest::TempDir().path()));
        const QString missingFolder = KVTest::TempDir().filePath(QStringLiteral("no/such/folder/x.ini"));
        QVERIFY(!TKVIniFile().Save(missingFolder));
        QVERIFY(!QFile::exists(missingFolder));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"

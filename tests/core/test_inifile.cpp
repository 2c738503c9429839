/*
 * Checks TKVIniFile, which holds an INI file and answers lookups and writes on it. Sections and
 * keys match without regard to case, and repeated copies of a section read as one. Writes change
 * only the lines they touch, so comments, blank lines, unknown keys and the spelling of existing
 * keys survive. Load accepts UTF-8 with or without a byte order mark, and windows-1251, with LF,
 * CRLF or lone CR breaks. It keeps the bytes of untouched lines so that Save writes them back as
 * read, while changed lines are written in UTF-8. Text gives the content as LF-separated text, and
 * Bytes gives exactly what Save writes.
 */
#include "core/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

using KVTest::ReadBytes;
using KVTest::WriteBytes;

namespace {

// The sample holds a leading comment, a key with blanks around both name and value, a comment
// inside a section, blank lines before headers, and a second [Options] copy after [TDBA].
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
        QTest::newRow("key of the second copy of a section") << "Options" << "Hidden" << "second section";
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
        // KeyExists must agree with whether ReadString found the key.
        QCOMPARE(ini.KeyExists(section, key), expected != QLatin1String("<none>"));
    }

    void sectionsAndKeysInFileOrder()
    {
        TKVIniFile ini;
        ini.SetText(SampleText);
        // Sections lists every header as written, copies included. ReadSection merges all copies
        // in file order and keeps each key's own spelling.
        QCOMPARE(ini.Sections(), (QStringList{u"Options"_s, u"TDBA"_s, u"Options"_s}));
        QCOMPARE(ini.ReadSection(QStringLiteral("OPTIONS")),
                 (QStringList{u"AutoLogin"_s, u"logo"_s, u"Custom"_s, u"Hidden"_s}));
        QVERIFY(ini.SectionExists(QStringLiteral("tdba")));
        QVERIFY(!ini.SectionExists(QStringLiteral("RBO")));
        QVERIFY(ini.ReadSection(QStringLiteral("RBO")).isEmpty());
    }

    void untouchedFileIsWrittenAsRead()
    {
        TKVIniFile ini;
        ini.SetText(SampleText);
        // With no writes, Text reproduces the input exactly, including the blanks around logo.
        QCOMPARE(ini.Text(), SampleText);
    }

    void writingKeepsLayoutAndUnknownKeys()
    {
        TKVIniFile ini;
        ini.SetText(SampleText);
        ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("LOGO"), 1); // existing key keeps its spelling
        ini.WriteBool(QStringLiteral("Options"), QStringLiteral("ReadOnly"), true); // new key after the last key
        ini.WriteString(QStringLiteral("Connect"), QStringLiteral("LastConnectDataBase"), QStringLiteral("/db/Склад.fdb"));
        // The rewritten line loses its blanks and becomes logo=1. The new key goes after Custom,
        // the last key of the first copy, ahead of the blank line. The missing section is appended
        // after one blank line.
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
        // Every copy is erased regardless of case. Writing afterwards creates a fresh section that
        // holds only the new key.
        ini.EraseSection(QStringLiteral("options"));
        QVERIFY(!ini.SectionExists(QStringLiteral("Options")));
        QCOMPARE(ini.ReadString(QStringLiteral("Options"), QStringLiteral("Hidden"), QString()), QString());
        QCOMPARE(ini.ReadString(QStringLiteral("TDBA"), QStringLiteral("TDBADir"), QString()), QStringLiteral("/data/tdba"));
        ini.WriteString(QStringLiteral("Options"), QStringLiteral("A"), QStringLiteral("1"));
        QCOMPARE(ini.ReadSection(QStringLiteral("Options")), QStringList{u"A"_s});

        // DeleteKey removes the line but leaves the header, even when the section is left with no
        // keys.
        ini.DeleteKey(QStringLiteral("tdba"), QStringLiteral("tdbadir"));
        QVERIFY(!ini.KeyExists(QStringLiteral("TDBA"), QStringLiteral("TDBADir")));
        QVERIFY(ini.SectionExists(QStringLiteral("TDBA")));
    }

    // The fallback -99 marks text that is not a whole 32-bit integer. Blanks at either end and one
    // sign are allowed. The 0x and $ prefixes read hex, so 0x1F is 31 and $10 is 16, while
    // 2147483648 overflows int and falls back.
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

    // Only 0 is false and any other number is true. Text or an empty value gives the fallback.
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

    // The line column is the exact text written for the value. A value with a blank at either end,
    // or one that starts and ends with a quote, is wrapped in quotes. A lone quote, an equals sign
    // and a semicolon are written bare.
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
        // Reading from the same object and reading from a fresh parse of its Text must both return
        // the value.
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("<none>")), value);
        QCOMPARE(ini.Text(), QStringLiteral("[S]\n") + line + QLatin1Char('\n'));
        TKVIniFile reread;
        reread.SetText(ini.Text());
        QCOMPARE(reread.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("<none>")), value);
    }

    // Each line break in a value, CRLF or LF, is written as a single blank. So a, CRLF, b, LF, c
    // reads back as a b c, and L stays a key of its own.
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

    // Save writes no byte order mark and uses LF breaks. Load records the file name and notes that
    // the file exists.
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

    // All three rows must decode to the same section and value, despite the different encodings
    // and line ends.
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

    // Each line is decoded by itself; lines that were not UTF-8 keep their
    // bytes, and the file its byte order mark and line breaks, so a file
    // the program only reads is written back byte for byte.
    void untouchedFileKeepsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("value"); // of key K in section S
        QTest::newRow("UTF-8, one windows-1251 comment")
            << QByteArray("; \xea\xee\xec\xec\xe5\xed\xf2\xe0\xf0\xe8\xe9\n[S]\nK=\xd0\xa1\xd0\xba\xd0\xbb\xd0\xb0\xd0\xb4\n")
            << "Склад";
        QTest::newRow("UTF-8, one stray byte inside a section")
            << QByteArray("[S]\n; \xff\nK=\xd0\xa1\xd0\xba\xd0\xbb\xd0\xb0\xd0\xb4\n") << "Склад";
        QTest::newRow("windows-1251 throughout, CRLF")
            << QByteArray("; \xea\xee\xec\xec\xe5\xed\xf2\xe0\xf0\xe8\xe9\r\n[S]\r\nK=\xd1\xea\xeb\xe0\xe4\r\n") << "Склад";
        QTest::newRow("byte order mark, CRLF")
            << QByteArray("\xef\xbb\xbf[S]\r\nK=\xd0\xa1\xd0\xba\xd0\xbb\xd0\xb0\xd0\xb4\r\n") << "Склад";
        // A header followed by a comment in non-UTF-8 bytes still opens section S.
        QTest::newRow("windows-1251 section header with a comment")
            << QByteArray("[S] ; \xea\xee\xec\xec\xe5\xed\xf2\xe0\xf0\xe8\xe9\nK=1\n") << "1";
        // A bare CR alone ends a line.
        QTest::newRow("lone CR line breaks") << QByteArray("[S]\rK=2\r") << "2";
    }
    void untouchedFileKeepsItsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, value);
        const QString fileName = KVTest::TempPath(QStringLiteral("ini"), QStringLiteral(".ini"));
        QVERIFY(WriteBytes(fileName, bytes));
        TKVIniFile ini;
        QVERIFY(ini.Load(fileName));
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), value);
        // Bytes must equal the file as loaded, and the file rewritten by Save must equal it too.
        QCOMPARE(ini.Bytes(), bytes);
        QVERIFY(ini.Save(fileName));
        QCOMPARE(ReadBytes(fileName), bytes);
    }

    void changedLineIsWrittenAsUtf8()
    {
        const QString fileName = KVTest::TempPath(QStringLiteral("ini"), QStringLiteral(".ini"));
        // Both values "Склад" in windows-1251.
        QVERIFY(WriteBytes(fileName, "[S]\r\nA=\xd1\xea\xeb\xe0\xe4\r\nB=\xd1\xea\xeb\xe0\xe4\r\n"));
        TKVIniFile ini;
        QVERIFY(ini.Load(fileName));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("Дом"));
        ini.WriteString(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("Новый"));
        // Only the rewritten B line is re-encoded, in UTF-8, while A keeps its original bytes. The
        // added blank line and new section use the file's CRLF breaks.
        QCOMPARE(ini.Bytes(), "[S]\r\nA=\xd1\xea\xeb\xe0\xe4\r\n" + QStringLiteral("B=Дом\r\n\r\n[T]\r\nC=Новый\r\n").toUtf8());
        // Text decodes each line with its own encoding and uses LF throughout.
        QCOMPARE(ini.Text(), QStringLiteral("[S]\nA=Склад\nB=Дом\n\n[T]\nC=Новый\n"));
    }

    // ReplaceKeys on section L swaps the keys its filter accepts (here any name starting with X in
    // either case) for the given pairs, in order. Pairs equal to the old keys leave the text
    // unchanged. Extra pairs go right after the last replaced key. Surplus matching keys are
    // removed but comments stay. With no matching keys, the new ones follow the last key of the
    // section.
    void replaceKeys_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("entries"); // key, value, key, value...
        QTest::addColumn<QString>("after");
        QTest::newRow("same keys: nothing moves")
            << "[L]\n; a\nX1=a\n; b\nX2=b\nOther=1\n\n[M]\n" << QStringList{u"X1"_s, u"a"_s, u"X2"_s, u"b"_s}
            << "[L]\n; a\nX1=a\n; b\nX2=b\nOther=1\n\n[M]\n";
        QTest::newRow("more entries follow the last old key")
            << "[L]\nX1=a\n; end\n\n[M]\n" << QStringList{u"X1"_s, u"b"_s, u"X2"_s, u"c"_s}
            << "[L]\nX1=b\nX2=c\n; end\n\n[M]\n";
        QTest::newRow("fewer entries: surplus keys go, comments stay")
            << "[L]\nX1=a\n; keep\nx2=b\nX3=c\n" << QStringList{u"X1"_s, u"z"_s}
            << "[L]\nX1=z\n; keep\n";
        QTest::newRow("no old keys: after the last key")
            << "[L]\nOther=1\n; note\n\n" << QStringList{u"X1"_s, u" a "_s}
            << "[L]\nOther=1\nX1=\" a \"\n; note\n\n";
        // The lines of the later copy [l] move into the first copy and its header goes. Its X1
        // receives the second pair, so it becomes X2=b.
        QTest::newRow("copies of the section merge into the first")
            << "[L]\nX1=a\n\n[M]\nK=1\n\n[l]\n; second\nX1=b\nOther=2\n\n[N]\n"
            << QStringList{u"X1"_s, u"a"_s, u"X2"_s, u"b"_s}
            << "[L]\nX1=a\n; second\nX2=b\nOther=2\n\n[M]\nK=1\n\n[N]\n";
        QTest::newRow("missing section is added")
            << "[M]\nK=1\n" << QStringList{u"X1"_s, u"a"_s} << "[M]\nK=1\n\n[L]\nX1=a\n";
        QTest::newRow("missing section, no entries: nothing added")
            << "[M]\nK=1\n" << QStringList() << "[M]\nK=1\n";
    }
    void replaceKeys()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, entries);
        QFETCH(QString, after);
        TKVIniFile ini;
        ini.SetText(before);
        QList<QPair<QString, QString>> pairs;
        // Entries alternate key and value; an odd last item is ignored.
        for (int i = 0; i + 1 < entries.size(); i += 2)
            pairs.append({entries.at(i), entries.at(i + 1)});
        ini.ReplaceKeys(QStringLiteral("L"), [](const QString &AKey) { return AKey.startsWith(QLatin1Char('X'), Qt::CaseInsensitive); },
                        pairs);
        QCOMPARE(ini.Text(), after);
    }

    // ReadSectionEntries lists the keys of every copy, with Copy counting copies from 0; the later
    // [a] is copy 1. ReadString returns the first copy's value for a repeated key.
    void sectionEntriesTellTheCopies()
    {
        TKVIniFile ini;
        ini.SetText(QStringLiteral("[A]\nK=1\n; c\nL=2\n[B]\nK=x\n[a]\nK=3\n"));
        QStringList seen;
        for (const TKVIniFile::TEntry &entry : ini.ReadSectionEntries(QStringLiteral("A")))
            seen.append(QStringLiteral("%1=%2@%3").arg(entry.Key, entry.Value).arg(entry.Copy));
        QCOMPARE(seen, (QStringList{u"K=1@0"_s, u"L=2@0"_s, u"K=3@1"_s}));
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("K"), QString()), QStringLiteral("1"));
    }

    // A failed Load drops what SetText had put in rather than keeping it, and FileExists turns
    // false.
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
        QString error;
        // Save fills the optional error string with the reason. The check looks for the fragment
        // given when the target is a folder.
        QVERIFY(!TKVIniFile().Save(KVTest::TempDir().path(), &error));
        QVERIFY2(error.contains(QStringLiteral("это папка")), qPrintable(error));
        const QString missingFolder = KVTest::TempDir().filePath(QStringLiteral("no/such/folder/x.ini"));
        // Save does not create missing parent folders, and no file is left behind.
        QVERIFY(!TKVIniFile().Save(missingFolder));
        QVERIFY(!QFile::exists(missingFolder));
    }
};

// The INI tests need no GUI application.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"

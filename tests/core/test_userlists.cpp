/*
 * Tests the user list files. KVUserListFileName gives each TKVUserList kind its file name, and
 * KVLoadUserListFile turns a file into one entry per line. KVSaveUserListFile writes entries back
 * as UTF-8 lines, reporting failure through its optional error text and leaving the old file as it
 * was. TKVUserLists reads the four description lists from one folder with Load, rereads one with
 * Reload and hands out any of them by kind through List. KVIconDescription picks an icon's text
 * from a description list, falling back to a numbered name.
 */
#include "core/UserLists.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace Qt::StringLiterals;

using KVTest::ReadBytes;
using KVTest::WriteBytes;

class TestUserLists : public QObject
{
    Q_OBJECT

private slots:
    void fileNames()
    {
        // Load and Reload find the files by these names, which the later tests write directly.
        QCOMPARE(KVUserListFileName(TKVUserList::PinNameDesc), QStringLiteral("pindesc.txt"));
        QCOMPARE(KVUserListFileName(TKVUserList::ClassIconDesc), QStringLiteral("classdesc.txt"));
        QCOMPARE(KVUserListFileName(TKVUserList::ProjectCategoryDesc), QStringLiteral("projcatdesc.txt"));
        QCOMPARE(KVUserListFileName(TKVUserList::ProjectIconDesc), QStringLiteral("projdesc.txt"));
    }

    void readingLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        // A final line end adds no entry, but a lone line end is one empty entry; blank and empty
        // lines are kept as written.
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("LF, last line ended") << QByteArray("VCC\nGND\n") << QStringList{u"VCC"_s, u"GND"_s};
        QTest::newRow("CRLF, last line open") << QByteArray("VCC\r\nGND") << QStringList{u"VCC"_s, u"GND"_s};
        QTest::newRow("empty lines kept") << QByteArray("a\n\nc\n") << QStringList{u"a"_s, u""_s, u"c"_s};
        QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{u""_s};
        QTest::newRow("blanks kept") << QByteArray(" a \n") << QStringList{u" a "_s};
        // Encoding rows: each byte string must yield the listed text, including a file whose lines
        // come in different encodings.
        QTest::newRow("UTF-8") << QByteArray("\xd0\x92\xd1\x85\xd0\xbe\xd0\xb4\n\xd0\x92\xd1\x8b\xd1\x85\xd0\xbe\xd0\xb4\n")
                               << QStringList{u"Вход"_s, u"Выход"_s};
        QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xef\xbb\xbf\xd0\x92\xd1\x85\xd0\xbe\xd0\xb4\n")
                                                    << QStringList{u"Вход"_s};
        QTest::newRow("windows-1251, CRLF") << QByteArray("\xc2\xf5\xee\xe4\r\n\xc2\xfb\xf5\xee\xe4\r\n\xb8\xa8\r\n")
                                            << QStringList{u"Вход"_s, u"Выход"_s, u"ёЁ"_s};
        QTest::newRow("UTF-8 with one windows-1251 line")
            << QByteArray("\xd0\x92\xd1\x85\xd0\xbe\xd0\xb4\n\xc2\xfb\xf5\xee\xe4\n\xd0\x92\xd1\x8b\xd1\x85\xd0\xbe\xd0\xb4\n")
            << QStringList{u"Вход"_s, u"Выход"_s, u"Выход"_s};
    }
    void readingLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const QString fileName = KVTest::TempPath(QStringLiteral("list"), QStringLiteral(".txt"));
        QVERIFY(WriteBytes(fileName, bytes));
        QCOMPARE(KVLoadUserListFile(fileName), expected);
    }

    void missingFileIsEmptyList()
    {
        // A file that is not there loads as an empty list, not an error.
        QVERIFY(KVLoadUserListFile(KVTest::TempPath(QStringLiteral("missing"), QStringLiteral(".txt"))).isEmpty());
    }

    void writingIsUtf8OneEntryPerLine()
    {
        const QString fileName = KVTest::TempPath(QStringLiteral("list"), QStringLiteral(".txt"));
        const QStringList items{QStringLiteral("Резисторы"), QString(), QStringLiteral("ICs")};
        QVERIFY(KVSaveUserListFile(fileName, items));
        // Every entry, the last one too, ends with a line feed, and the empty entry is an empty
        // line; loading gives back the same list.
        QCOMPARE(ReadBytes(fileName), QStringLiteral("Резисторы\n\nICs\n").toUtf8());
        QCOMPARE(KVLoadUserListFile(fileName), items);

        QVERIFY(KVSaveUserListFile(fileName, QStringList()));
        // An empty list writes an empty file, not a single line end.
        QCOMPARE(ReadBytes(fileName), QByteArray());
        // A missing parent folder makes the save fail rather than create the folder.
        QVERIFY(!KVSaveUserListFile(QDir(KVTest::NewFolder(QStringLiteral("lists"))).filePath(QStringLiteral("no/such.txt")), items));
    }

    void failedWriteKeepsTheOldList()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("lists"));
        const QString fileName = QDir(dir).filePath(QStringLiteral("pindesc.txt"));
        const QByteArray before = QStringLiteral("VCC\nGND\nВход\n").toUtf8();
        QVERIFY(WriteBytes(fileName, before));
        QString error;
        {
            // The write limit lasts to the end of this block and makes the save fail as on a full
            // disk.
            KVTest::TWriteLimit full(5);
            QVERIFY(!KVSaveUserListFile(fileName, {QStringLiteral("Выход"), QStringLiteral("Сброс")}, &error));
        }
        QCOMPARE(error, QStringLiteral("Не удалось записать файл %1: на диске нет свободного места").arg(fileName));
        QCOMPARE(ReadBytes(fileName), before);
        // Only the list file remains: no partial or temporary file is left beside it.
        QCOMPARE(KVTest::FolderEntries(dir), QStringList{u"pindesc.txt"_s});
    }

    // A pipe or a folder in place of a list file is not read (a pipe would
    // block the start) and not replaced.
    void notARegularFile_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("folder") << false;
        QTest::newRow("named pipe") << true;
    }
    void notARegularFile()
    {
        QFETCH(bool, pipe);
        const QString dir = KVTest::NewFolder(QStringLiteral("lists"));
        const QString fileName = QDir(dir).filePath(KVUserListFileName(TKVUserList::ProjectCategoryDesc));
        // A folder or a named pipe stands at the path of the project category list.
        QVERIFY(pipe ? KVTest::MakeFifo(fileName) : QDir().mkdir(fileName));
        KVTest::THangGuard guard;
        TKVUserLists lists;
        lists.Load(dir);
        // The folder holds nothing else, so Load finishes with this list empty.
        QVERIFY(lists.ProjectCategoryDesc.isEmpty());
        QString error;
        QVERIFY(!KVSaveUserListFile(fileName, {QStringLiteral("Ремонт")}, &error));
        // Only the fixed start of the message is checked; what follows depends on what stands
        // there.
        QVERIFY2(error.startsWith(QStringLiteral("Не удалось записать файл %1: это ").arg(fileName)), qPrintable(error));
        QCOMPARE(QFileInfo(fileName).isDir(), !pipe);
        // The obstacle is still there and was not swapped for a regular file.
        QVERIFY(!QFileInfo(fileName).isFile());
    }

    void iconDescription_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        // Rows: index 0 has text; empty or blank-only lines and indexes past the list end fall
        // back to "Иконка" and the index; leading blanks are not trimmed.
        QTest::newRow("described") << 0 << "Микросхемы";
        QTest::newRow("empty line") << 1 << "Иконка 1";
        QTest::newRow("blank line") << 2 << "Иконка 2";
        QTest::newRow("past the end") << 4 << "Иконка 4";
        QTest::newRow("text kept as written") << 3 << " Диоды";
    }
    void iconDescription()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        const QStringList descriptions{QStringLiteral("Микросхемы"), QString(), QStringLiteral("  "), QStringLiteral(" Диоды")};
        QCOMPARE(KVIconDescription(descriptions, index), expected);
    }

    void loadAndReloadFromProgramFolder()
    {
        const QString dir = KVTest::NewFolder(QStringLiteral("lists"));
        QVERIFY(WriteBytes(QDir(dir).filePath(QStringLiteral("pindesc.txt")), "VCC\nGND\n"));
        QVERIFY(WriteBytes(QDir(dir).filePath(QStringLiteral("projdesc.txt")), "\xcf\xf0\xee\xe5\xea\xf2\r\n"));

        TKVUserLists lists;
        // FindHotItems is not read from files and must survive Load; the stale ClassIconDesc must
        // be cleared, since its file is absent.
        lists.FindHotItems = QStringList{u"КТ315"_s};
        lists.ClassIconDesc = QStringList{u"stale"_s};
        lists.Load(dir);
        QCOMPARE(lists.PinNameDesc, (QStringList{u"VCC"_s, u"GND"_s}));
        QVERIFY(lists.ClassIconDesc.isEmpty());
        QVERIFY(lists.ProjectCategoryDesc.isEmpty());
        QCOMPARE(lists.ProjectIconDesc, QStringList{u"Проект"_s});
        QCOMPARE(lists.FindHotItems, QStringList{u"КТ315"_s});

        // The list editor saves one file; the program rereads that one only.
        const QString classFile = QDir(dir).filePath(KVUserListFileName(TKVUserList::ClassIconDesc));
        QVERIFY(KVSaveUserListFile(classFile, {QStringLiteral("Транзисторы")}));
        lists.PinNameDesc.append(QStringLiteral("unsaved"));
        lists.Reload(dir, TKVUserList::ClassIconDesc);
        QCOMPARE(lists.ClassIconDesc, QStringList{u"Транзисторы"_s});
        // Still three: Reload read only the class list, so the unsaved entry stays.
        QCOMPARE(lists.PinNameDesc.size(), 3);
        // List gives a reference to the member itself, not a copy.
        QCOMPARE(&lists.List(TKVUserList::ProjectCategoryDesc), &lists.ProjectCategoryDesc);
    }
};

QTEST_GUILESS_MAIN(TestUserLists)
#include "test_userlists.moc"

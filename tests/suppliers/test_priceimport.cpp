/*
 * Tests the supplier price import, from reading a sheet to the rows it writes into
 * T_ELEMENT_SUPPLIER of a fresh Firebird price database. Each test builds a TImport, feeds
 * TKVPriceImport a grid made from "name|price|note" row strings, then checks the log lines,
 * ImportedCount, the message boxes and the stored prices. Further tests cover the pieces the
 * import relies on: the price parser, the number text of XLS cells, name tidying, column detection
 * from headers, and reading XLS, XLSX and CSV files. One test re-runs this same binary with
 * --killed-import; main then runs RunKilledChild instead of the test class, and the parent kills
 * that child partway through. The termination test must stay last, because the signal request it
 * raises lasts for the rest of the process.
 */
#include "core/KVTermination.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "core/dmMain.h"
#include "exchange/CompoundFile.h"
#include "exchange/CsvReader.h"
#include "exchange/SheetFile.h"
#include "exchange/XlsReader.h"
#include "exchange/XlsWriter.h"
#include "exchange/XlsxWriter.h"
#include "model/Errors.h"
#include "schema/KVSchemaSql.h"
#include "suppliers/core/PriceImport.h"
#include "tests/suppliers/PriceImportTestSupport.h"

#include <QtTest>

#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstring>

using namespace KVBookTest;
using namespace KVPriceImportTest;

namespace {

// Bundles one price database, a connection to it and an import engine bound to that connection's
// main unit of work, with the log captured in memory so tests can compare its lines.
struct TImport
{
    // Must stay the first member. Members are built in declaration order, so File is set from
    // AFile before C opens it, and C, Progress and Log all exist before Engine takes references to
    // them.
    QString File;
    TConnectedDm C{File};
    TKVNoProgress Progress;
    TLogLines Log;
    TKVPriceImport Engine{C.Dm->MainWork(), Progress, Log};

    // The supplier is set at once, so Run imports for supplier 1 unless a test passes another ID
    // or calls SetSupplier later.
    explicit TImport(quint32 ASupplierId = 1, const QString &AFile = NewPriceDatabase()) : File(AFile)
    {
        Engine.SetSupplier(ASupplierId);
    }
    int Rows(const QString &ASql) const { return Count(File, ASql); }
    // Returns what Import returns; ATest selects the engine's test mode, in which nothing is
    // written.
    bool Run(const TKVExportGrid &ASheet, bool ATest = false)
    {
        Log.Lines.clear();
        const bool ok = Engine.Import(&ASheet, ATest);
        // On a failed import the whole log is printed, so the cause shows in the test output.
        if (!ok)
            qInfo().noquote() << Log.Lines.join(QLatin1Char('\n'));
        return ok;
    }
    // The rows between the start line(s) and the two closing lines.
    QStringList RowLines(bool ATest = false) const { return Log.Lines.mid(ATest ? 2 : 1, Log.Lines.size() - (ATest ? 4 : 3)); }
    // Renders every price of the supplier as space-separated "typeID=price:note" pairs in type-ID
    // order. Prices get two decimals and a missing price or note reads NULL, so "2=1.50:NULL"
    // means type 2 at 1.5 with no note. With no rows LIST gives NULL, which comes back as an empty
    // string.
    QString Prices(quint32 ASupplierId = 1) const
    {
        return KVConnTest::Scalar(File, QStringLiteral(
            "SELECT LIST(ELEMENTTYPEID || '=' || COALESCE(CAST(V_PRICE AS NUMERIC(10,2)), 'NULL') || ':' || "
            "COALESCE(S_TEXT, 'NULL'), ' ') FROM (SELECT * FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = %1 "
            "ORDER BY ELEMENTTYPEID)").arg(ASupplierId)).toString();
    }
};

// A price database with ACount more element types P0001, P0002, ... in
// class 2 (IDs from 101), and the sheet that prices each: P0001 at 1, ...
QString NewLongPriceDatabase(int ACount)
{
    const QString file = NewPriceDatabase();
    // Adds ACount types in one server-side loop. For I = 1 the new type has ID 101 and name 'P' ||
    // LPAD(1, 4, '0') = P0001, so each ID is always 100 plus the number in its name.
    KVConnTest::Execute(file, {QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN I = I + 1; "
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 100 + :I, 1011, 2, "
        "'P' || LPAD(:I, 4, '0')); END END").arg(ACount)});
    return file;
}

// Row i reads "P000i|i|" with an empty note, so each price equals its type's ID minus 100. The
// killed-import test checks exactly that.
TKVExportGrid LongSheet(int ACount)
{
    QStringList rows;
    for (int i = 1; i <= ACount; ++i)
        rows << QStringLiteral("P%1|%2|").arg(i, 4, 10, QLatin1Char('0')).arg(i);
    return Sheet(rows);
}

// The rows of a killed run: a run of the long sheet that stops for good
// inside its third block (row KilledAtRow), having said "ready".
constexpr int KilledRows = 1300;
// Inside the third block, 150 rows past the end of the second. For the kill to land there,
// KilledRows must stay above 2 * KVPriceImportBlockRows + 150.
constexpr int KilledAtRow = 2 * KVPriceImportBlockRows + 150;

// Runs in the child process started by aKilledImportLeavesWholeBlocksAndARerunCompletesIt. It
// opens its own connection and unit of work on AFile and imports LongSheet(KilledRows) for
// supplier 1 until the progress callback blocks for good.
int RunKilledChild(const QString &AFile)
{
    KVPrepareEmbeddedEngine();
    TKVConnection connection;
    connection.Attach(AFile);
    TKVUnitOfWork work(connection);
    // Progress sink whose only effect is to stop the import once its position reaches KilledAtRow,
    // leaving the third block's work open when the parent kills the process.
    struct THangAtRow : IKVProgress
    {
        void InitProgress(int, int, TProgressInfoType, int) override {}
        void ShowProgress() override {}
        void HideProgress() override {}
        void ChangeProgress(int APos) override
        {
            if (APos != KilledAtRow)
                return;
            // The parent waits for this line before it sends SIGKILL.
            std::printf("ready\n");
            // stdout to a pipe is fully buffered in C, so without the flush "ready" would never
            // reach the parent and the parent would never kill the child.
            std::fflush(stdout);
            // Blocks instead of returning, so the import never moves past KilledAtRow.
            for (;;)
                QThread::sleep(1);
        }
    } progress;
    TLogLines log;
    TKVPriceImport engine(work, progress, log);
    engine.SetSupplier(1);
    const TKVExportGrid sheet = LongSheet(KilledRows);
    // The result is ignored: this call never returns.
    engine.Import(&sheet, false);
    return 1; // never reached: the parent kills the child first
}

} // namespace

class TestPriceImport : public QObject
{
    Q_OBJECT

private slots:
    // Prepares the embedded engine once for every test. The comma decimals and the range bound
    // with no-break group spaces below are compared under the Russian locale set here.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // The name "  bc547b  " is trimmed and upper-cased. The log shows it as " BC547B ", so the
    // quote-and-space framing belongs to the message itself.
    void findsTheNameInAnyClassOrOnlyInTheChosenOne()
    {
        TImport t;
        const TKVExportGrid sheet = Sheet({QStringLiteral("  bc547b  |1,5|")});
        // Restricting the search to class 1 hides BC547B, which belongs to class 2.
        t.Engine.SetClass(1011, 1);
        QVERIFY(t.Run(sheet));
        QCOMPARE(t.RowLines(), QStringList{QStringLiteral("Тип элемента \" BC547B \" не найден;")});
        QCOMPARE(t.Log.Lines.at(t.Log.Lines.size() - 2), QStringLiteral("Всего импортировано записей: 0;"));
        QCOMPARE(t.Prices(), QString());

        // In class 2 the type is found: "1,5" is stored as 1.50, and the empty note is stored as
        // NULL.
        t.Engine.SetClass(1011, 2);
        QVERIFY(t.Run(sheet));
        QVERIFY(t.RowLines().isEmpty());
        QCOMPARE(t.Prices(), QStringLiteral("2=1.50:NULL"));

        // Class 0 with ID 0 searches every class, so the row is found again.
        t.Engine.SetClass(0, 0);
        QVERIFY(t.Run(sheet));
        QCOMPARE(t.Engine.ImportedCount(), 1);
    }

    // Cells are named [row; column] with zero-based indexes and the header as row 0. BC547B with
    // an empty price is row 3, and "дорого" is row 4, both in price column 1. The row "|7|" has no
    // name and is skipped without a log line. The note "в упаковке " is stored without its
    // trailing blank.
    void logsUnreadablePricesWithTheirCellAndSkipsEmptyNames()
    {
        TImport t;
        const TKVExportGrid sheet =
            Sheet({QStringLiteral("KT315A|2.5|в упаковке "), QStringLiteral("|7|"), QStringLiteral("BC547B||"),
                   QStringLiteral("1N4148|дорого|")});
        QVERIFY(t.Run(sheet));
        QCOMPARE(t.RowLines(), SL({"Ошибка: не удалось опеределить значение в ячейке [3; 1];",
                                   "Ошибка: не удалось опеределить значение в ячейке [4; 1];"}));
        QCOMPARE(t.Engine.ImportedCount(), 1);
        QCOMPARE(t.Prices(), QStringLiteral("3=2.50:в упаковке"));
        // The first and last lines begin with a bracketed prefix before the message text.
        QVERIFY(t.Log.Lines.first().startsWith(QStringLiteral("[")));
        QVERIFY(t.Log.Lines.first().endsWith(QStringLiteral("] Импорт данных начат...")));
        QVERIFY(t.Log.Lines.last().endsWith(QStringLiteral("] Импорт данных завершен;")));
    }

    // "млт-0,25" in lower case still matches type 1 for supplier 3, and the comma inside the name
    // is kept in the lookup.
    void importingTwiceUpdatesInPlaceAndCountsBothTimes()
    {
        TImport t(3);
        QVERIFY(t.Run(Sheet({QStringLiteral("млт-0,25|2|новая"), QStringLiteral("KT315A|3|")})));
        QCOMPARE(t.Engine.ImportedCount(), 2);
        QCOMPARE(t.Prices(3), QStringLiteral("1=2.00:новая 3=3.00:NULL"));
        // If MAX(ID) stays the same after the second run, no new rows were inserted, so both rows
        // were updated.
        const int before = t.Rows(QStringLiteral("SELECT MAX(ID) FROM T_ELEMENT_SUPPLIER"));
        QVERIFY(t.Run(Sheet({QStringLiteral("млт-0,25|4|"), QStringLiteral("KT315A|5|x")})));
        QCOMPARE(t.Engine.ImportedCount(), 2);
        // The note "новая" of type 1 is replaced by NULL, because an empty note cell overwrites
        // the stored note.
        QCOMPARE(t.Prices(3), QStringLiteral("1=4.00:NULL 3=5.00:x"));
        QCOMPARE(t.Rows(QStringLiteral("SELECT MAX(ID) FROM T_ELEMENT_SUPPLIER")), before);
        // Only the updated rows carry U_TIMESTAMP; on both of them V_FLAG stays NULL.
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE U_TIMESTAMP IS NOT NULL "
                                       "AND V_FLAG IS NULL")), 2);
    }

    // In test mode every type that is found still counts (2 here), while the table keeps just the
    // one row the new database already holds.
    void testImportCountsAndWritesNothing()
    {
        TImport t;
        QVERIFY(t.Run(Sheet({QStringLiteral("KT315A|1|"), QStringLiteral("BC547B|2|"), QStringLiteral("NONE|3|")}),
                      true));
        QCOMPARE(t.Log.Lines.at(1),
                 QStringLiteral("ВНИМАНИЕ! Импорт производится в тестовом режиме. Данные не будут записаны в БД!"));
        QCOMPARE(t.RowLines(true), QStringList{QStringLiteral("Тип элемента \" NONE \" не найден;")});
        QCOMPARE(t.Engine.ImportedCount(), 2);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER")), 1);
    }

    // A two-column sheet under the default columns logs only the start line, the zero total and
    // the end line.
    void aSheetOfTwoColumnsOrWithoutSupplierImportsNothing()
    {
        TImport t;
        QVERIFY(t.Run(Sheet({QStringLiteral("KT315A|1")}, 2)));
        QCOMPARE(t.Log.Lines.size(), 3);
        QCOMPARE(t.Log.Lines.at(1), QStringLiteral("Всего импортировано записей: 0;"));

        // With supplier 0 the engine logs nothing, and Import returns true even for a null sheet,
        // leaving the table as it was.
        t.Engine.SetSupplier(0);
        QVERIFY(t.Run(Sheet({QStringLiteral("KT315A|1|")})));
        QVERIFY(t.Log.Lines.isEmpty());
        QVERIFY(t.Engine.Import(nullptr, false));
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER")), 1);
    }

    // Rows 1 and 3 break the added CHECK constraint. Each fails and is logged on its own, row 2 is
    // still stored, and Import returns false. The two failures raise only one error box.
    void aDatabaseErrorRollsItsRowBackShowsOneBoxAndTheRestIsImported()
    {
        TImport t;
        // A rule of the database that the rows break, as an older file's
        // own constraint might.
        KVConnTest::Execute(t.File, {QStringLiteral("ALTER TABLE T_ELEMENT_SUPPLIER ADD CONSTRAINT CHK_TEST_NOTE "
                                                    "CHECK (S_TEXT IS DISTINCT FROM 'сбой')")});
        QVERIFY(!t.Run(Sheet({QStringLiteral("KT315A|1|сбой"), QStringLiteral("BC547B|2|"),
                              QStringLiteral("1N4148|3|сбой")})));
        QCOMPARE(t.Engine.ImportedCount(), 1);
        QCOMPARE(t.Prices(), QStringLiteral("2=2.00:NULL"));
        QCOMPARE(t.C.Messages.Count(), 1);
        QCOMPARE(t.C.Messages.Last().Type, mtError);
        const QStringList errors = t.RowLines();
        QCOMPARE(errors.size(), 2);
        for (const QString &line : errors)
            QVERIFY2(line.startsWith(QStringLiteral("Error ")) && line.endsWith(QStringLiteral(" in class EDatabaseError")),
                     qPrintable(line));
    }

    // Each data row gives a price and the one log line expected for it. Infinity and NaN count as
    // unreadable, while 1e300 is read and then falls outside the range.
    void pricesOutsideTheRangeAreRowErrors_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("line");
        const QString unreadable = QStringLiteral("Ошибка: не удалось опеределить значение в ячейке [1; 1];");
        // The bound is written with no-break spaces (U+00A0) between digit groups.
        const QString outside = QStringLiteral("Ошибка: цена в ячейке [1; 1] вне допустимых пределов "
                                               "(от 0 до 999\u00A0999\u00A0999,99);");
        QTest::newRow("negative") << "-5" << outside;
        QTest::newRow("negative, a hair") << "-0,01" << outside;
        QTest::newRow("beyond the card's largest") << "1000000000" << outside;
        QTest::newRow("huge") << "1e300" << outside;
        QTest::newRow("infinity") << "inf" << unreadable;
        QTest::newRow("not a number") << "nan" << unreadable;
        QTest::newRow("text") << "abc" << unreadable;
    }
    // Runs each bad price in test mode and then for real; in both modes it logs one line, counts
    // nothing and leaves supplier 3's prices unchanged. "МЛТ-0,25" in upper case matches the same
    // type as the lower-case name above.
    void pricesOutsideTheRangeAreRowErrors()
    {
        QFETCH(QString, price);
        QFETCH(QString, line);
        TImport t(3);
        const QString before = t.Prices(3);
        for (const bool test : {true, false}) {
            QVERIFY(t.Run(Sheet({QStringLiteral("МЛТ-0,25|") + price + QStringLiteral("|новая")}), test));
            QCOMPARE(t.RowLines(test), QStringList{line});
            QCOMPARE(t.Engine.ImportedCount(), 0);
        }
        QCOMPARE(t.Prices(3), before);
        // The bounds themselves are prices.
        QVERIFY(t.Run(Sheet({QStringLiteral("KT315A|0|"), QStringLiteral("BC547B|999 999 999,99|")})));
        QCOMPARE(t.Engine.ImportedCount(), 2);
    }

    // The note is 250 + 5 + 45 = 300 characters. Cutting it to 255 keeps the 250 x and all five
    // Cyrillic letters, so the limit counts characters. The cut note is logged for cell [1; 2] in
    // both modes but raises no message box.
    void aLongNoteIsCutToTheColumnWithALogLine()
    {
        TImport t;
        const QString note = QString(250, QLatin1Char('x')) + QStringLiteral("абвгд") + QString(45, QLatin1Char('y'));
        const TKVExportGrid sheet = Sheet({QStringLiteral("KT315A|1|") + note, QStringLiteral("BC547B|2|короткое")});
        const QString line = QStringLiteral("Примечание в ячейке [1; 2] длиннее 255 символов и обрезано;");
        QVERIFY(t.Run(sheet, true));
        QCOMPARE(t.RowLines(true), QStringList{line});
        QCOMPARE(t.Engine.ImportedCount(), 2);
        QVERIFY(t.Run(sheet));
        QCOMPARE(t.RowLines(), QStringList{line});
        QCOMPARE(t.Engine.ImportedCount(), 2);
        QCOMPARE(t.C.Messages.Count(), 0);
        QCOMPARE(t.Prices(), QStringLiteral("2=2.00:короткое 3=1.00:") + note.left(255));
    }

    // Expected results: a name is cut at its first comma, full stop, semicolon or inner blank,
    // after the outer blanks are dropped; an empty name stays empty.
    void tidyingCutsNamesAtTheFirstSeparator_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tidy");
        QTest::newRow("comma") << "KT315A, транзистор n-p-n" << "KT315A";
        QTest::newRow("stop") << "1N4148.TR" << "1N4148";
        QTest::newRow("semicolon") << "BC547B;TO-92" << "BC547B";
        QTest::newRow("blanks around") << "  К155ЛА3 DIP14 " << "К155ЛА3";
        QTest::newRow("whole") << "LM317T" << "LM317T";
        QTest::newRow("empty") << "" << "";
    }
    // Without a column argument the name column 0 is tidied. The header row and the note, which
    // has a comma of its own, must stay unchanged.
    void tidyingCutsNamesAtTheFirstSeparator()
    {
        QFETCH(QString, name);
        QFETCH(QString, tidy);
        TKVExportGrid sheet = Sheet({name + QStringLiteral("|1|примечание, с запятой")});
        TKVNoProgress progress;
        KVTidyElementTypeNames(sheet, progress);
        QCOMPARE(sheet.Text(0, 1), tidy);
        QCOMPARE(sheet.Text(0, 0), QStringLiteral("Название типа элемента"));
        QCOMPARE(sheet.Text(2, 1), QStringLiteral("примечание, с запятой"));
    }

    // The parser accepts a comma or a point as the decimal sign, blanks around the text and spaces
    // between groups. It refuses empty text, words and a mix of separators such as "1.234,5.6".
    void pricesAndNumbersReadAndShowInTheRegionalFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("price");
        QTest::newRow("comma") << "12,5" << true << 12.5;
        QTest::newRow("point") << " 12.50 " << true << 12.5;
        QTest::newRow("group space") << "1 234,5" << true << 1234.5;
        QTest::newRow("whole") << "7" << true << 7.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("words") << "по запросу" << false << 0.0;
        QTest::newRow("two signs") << "1.234,5.6" << false << 0.0;
    }
    void pricesAndNumbersReadAndShowInTheRegionalFormat()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, price);
        // -1 is a value that no row expects, so a result left unwritten would fail the comparison.
        double read = -1;
        QCOMPARE(KVParsePrice(text, read), ok);
        if (ok) {
            QCOMPARE(read, price);
            // What a number cell shows reads back as the same number.
            double again = -1;
            QVERIFY(KVParsePrice(KVXlsNumberText(price), again));
            QCOMPARE(again, price);
        }
    }

    // No group separators and no trailing zeros: 1234567 shows as "1234567", and 12.5 shows as
    // "12,5" with the locale's comma.
    void numberCellsShowInTheGeneralFormat()
    {
        QCOMPARE(KVXlsNumberText(12.5), QStringLiteral("12,5"));
        QCOMPARE(KVXlsNumberText(1234567), QStringLiteral("1234567"));
        QCOMPARE(KVXlsNumberText(0.1), QStringLiteral("0,1"));
        QCOMPARE(KVXlsNumberText(0), QStringLiteral("0"));
    }

    // Takes the import template's title and header row, writes the priced rows to a real .xls file
    // and reads them back. Title, size, every cell and the selected sheet must survive, and so
    // must the "Ё" in a note. The template header's fill is palette index 3, which maps to pure
    // green.
    void aSavedSheetReadsBackAndImportsTheSame()
    {
        TImport t;
        TKVExportGrid sheet = KVPriceImportTemplate();
        QCOMPARE(sheet.Title, QStringLiteral("blank"));
        QCOMPARE(sheet.Cell(0, 0).Format.Fill, 3);
        QCOMPARE(KVExportPaletteRgb(3), quint32(0x00FF00));
        TKVExportGrid rows = Sheet({QStringLiteral("KT315A|2,75|Ё-примечание"), QStringLiteral("BC547B|1|")});
        rows.Title = sheet.Title;
        // Copies the template's three header cells, with their formats, over the header row Sheet
        // built.
        for (int c = 0; c < 3; ++c)
            rows.Cell(c, 0) = sheet.Cell(c, 0);
        const QString file = KVTest::TempPath(QStringLiteral("price"), QStringLiteral(".xls"));
        KVWriteXls(rows, file);
        const TKVExportGrid back = KVReadXls(file);
        QCOMPARE(back.Title, QStringLiteral("blank"));
        QCOMPARE(back.ColCount(), 3);
        // Three rows: the header and the two priced rows.
        QCOMPARE(back.RowCount(), 3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(back.Text(c, r), rows.Text(c, r));
        QCOMPARE(KVXlsSelectedSheet(file), 0);
        QVERIFY(t.Run(back));
        QCOMPARE(t.Prices(), QStringLiteral("2=1.00:NULL 3=2.75:Ё-примечание"));
    }

    void theSelectedTabCountsAmongTheWorksheets_data()
    {
        // Sheet types in tab order (0 a worksheet, 2 a chart) and the tab
        // the workbook marks as selected.
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("sheet");
        QTest::newRow("first") << QList<int>{0, 0, 0} << 0 << 0;
        QTest::newRow("third") << QList<int>{0, 0, 0} << 2 << 2;
        QTest::newRow("after a chart") << QList<int>{2, 0, 0} << 2 << 1;
        QTest::newRow("a chart selected") << QList<int>{0, 2} << 1 << 0;
        QTest::newRow("beyond the tabs") << QList<int>{0} << 5 << 0;
    }
    // Writes a minimal workbook stream by hand and checks which worksheet KVXlsSelectedSheet
    // reports. The result counts only worksheets before the selected tab, so with types {2, 0, 0}
    // and tab 2 the answer is 1. A selected chart or a tab past the end falls back to 0.
    void theSelectedTabCountsAmongTheWorksheets()
    {
        QFETCH(QList<int>, types);
        QFETCH(int, tab);
        QFETCH(int, sheet);
        QByteArray globals;
        // Appends one record: a little-endian 16-bit type and data length, then the data itself.
        const auto record = [&globals](quint16 AType, const QByteArray &AData) {
            char head[4];
            qToLittleEndian<quint16>(AType, head);
            qToLittleEndian<quint16>(quint16(AData.size()), head + 2);
            globals += QByteArray(head, 4) + AData;
        };
        record(0x0809, QByteArray::fromHex("0006050000000000") + QByteArray(8, '\0'));
        // One record per tab. The type from the data row goes into the sixth data byte.
        for (int type : types)
            record(0x0085, QByteArray::fromHex("00000000") + char(0) + char(type) + QByteArray::fromHex("010041"));
        QByteArray window(18, '\0');
        // The selected tab is stored as a little-endian 16-bit value at offset 10 of the 18-byte
        // record.
        qToLittleEndian<quint16>(quint16(tab), window.data() + 10);
        record(0x003D, window);
        record(0x000A, QByteArray());
        const QString file = KVTest::TempPath(QStringLiteral("tabs"), QStringLiteral(".xls"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Wraps the records as the "Workbook" stream of a compound file, which is the form
        // KVXlsSelectedSheet reads.
        QVERIFY(KVWriteCompoundFile(out, QStringLiteral("Workbook"), globals));
        out.close();
        QCOMPARE(KVXlsSelectedSheet(file), sheet);
    }

    void aForeignOrDamagedFileIsRefusedWithAMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("Название;Цена\nKT315A;1\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut compound file") << QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\xff');
    }
    // Plain text, an empty file and a cut compound file must each make KVReadXls throw EFileError
    // with the "Не удалось открыть книгу" message. KVXlsSelectedSheet returns 0 for them instead
    // of throwing.
    void aForeignOrDamagedFileIsRefusedWithAMessage()
    {
        QFETCH(QByteArray, bytes);
        const QString file = KVTest::TempPath(QStringLiteral("bad"), QStringLiteral(".xls"));
        QVERIFY(KVTest::WriteBytes(file, bytes));
        try {
            KVReadXls(file);
            // Reached only if no exception was thrown.
            QFAIL("read");
        } catch (const EFileError &e) {
            QVERIFY2(e.Message().startsWith(QStringLiteral("Не удалось открыть книгу \"")), qPrintable(e.Message()));
        }
        QCOMPARE(KVXlsSelectedSheet(file), 0);
    }

    void theSameRowsImportTheSameFromEveryKindOfFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("xls") << "xls";
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("csv, UTF-8, semicolons") << "csv";
        QTest::newRow("csv, windows-1251, tabs, quotes") << "csv1251";
    }
    // The same four rows must read back cell for cell and import alike from xls, xlsx, UTF-8 CSV
    // with semicolons, and windows-1251 CSV with tabs. The note contains both kinds of separator
    // and quotes, so CSV quoting is exercised.
    void theSameRowsImportTheSameFromEveryKindOfFile()
    {
        QFETCH(QString, kind);
        const QStringList rows = {QStringLiteral("KT315A|2,75|Ё-примечание; с запятой, \"кавычками\""),
                                  QStringLiteral(" bc547b |1.5|"), QStringLiteral("1N4148|дорого|"),
                                  QStringLiteral("NONE|1|")};
        const TKVExportGrid sheet = Sheet(rows);
        // kind.left(4) turns "csv1251" into the extension ".csv".
        const QString file = KVTest::TempPath(QStringLiteral("same"), QLatin1Char('.') + kind.left(4));
        if (kind == u"xls") {
            KVWriteXls(sheet, file);
        } else if (kind == u"xlsx") {
            KVWriteXlsx(sheet, file);
        } else {
            const QChar separator = kind == u"csv" ? QLatin1Char(';') : QLatin1Char('\t');
            QString text;
            for (int r = 0; r < sheet.RowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < sheet.ColCount(); ++c) {
                    QString cell = sheet.Text(c, r);
                    // Cells that hold a quote or the separator are quoted, with inner quotes
                    // doubled, e.g. a"b becomes "a""b".
                    if (cell.contains(u'"') || cell.contains(separator))
                        cell = u'"' + cell.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
                    cells << cell;
                }
                text += cells.join(separator) + QStringLiteral("\r\n");
            }
            QByteArray bytes = text.toUtf8();
            if (kind == u"csv1251") {
                bytes.clear();
                // Ё, the Cyrillic capitals and small letters of windows-1251.
                for (const QChar c : text)
                    bytes += c.unicode() < 0x80 ? char(c.unicode())
                           : c == u'Ё'          ? char(0xA8)
                           : c == u'ё'          ? char(0xB8)
                                                : char(0xC0 + (c.unicode() - 0x410));
            }
            QVERIFY(KVTest::WriteBytes(file, bytes));
        }
        const TKVExportGrid read = KVReadSheetFile(file);
        QCOMPARE(read.RowCount(), sheet.RowCount());
        for (int r = 0; r < sheet.RowCount(); ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(read.Text(c, r), sheet.Text(c, r));
        TImport t;
        // Columns come from the header row read back, so every kind of file goes through header
        // detection.
        t.Engine.SetColumns(KVPriceColumnsFromHeaders(read));
        QVERIFY(t.Run(read));
        QCOMPARE(t.Prices(), QStringLiteral("2=1.50:NULL 3=2.75:Ё-примечание; с запятой, \"кавычками\""));
        // Row 3 (1N4148) has an unreadable price, and NONE is not a known type. " bc547b " with a
        // point decimal becomes type 2 at 1.50.
        QCOMPARE(t.RowLines(), SL({"Ошибка: не удалось опеределить значение в ячейке [3; 1];",
                                   "Тип элемента \" NONE \" не найден;"}));
    }

    void theColumnsComeFromTheHeaderRow_data()
    {
        QTest::addColumn<QString>("headers");
        QTest::addColumn<QList<int>>("columns"); // name, price, note
        QTest::newRow("the template's") << "Название типа элемента|Цена|Примечание" << QList<int>{0, 1, 2};
        QTest::newRow("another order, any case")
            << "Артикул| ЦЕНА, руб. |Наименование товара|Комментарий" << QList<int>{2, 1, 3};
        QTest::newRow("English, no note header, column 2 taken")
            << "Price|Qty|Name" << QList<int>{2, 0, -1};
        QTest::newRow("English, no note header, column 2 free")
            << "Name|Price|Stock|Note" << QList<int>{0, 1, 3};
        QTest::newRow("two columns") << "name|price" << QList<int>{0, 1, -1};
        QTest::newRow("no price header: the template's layout") << "Наименование|Опт|Розница" << QList<int>{0, 1, 2};
        QTest::newRow("no headers at all") << "KT315A|1,5|шт." << QList<int>{0, 1, 2};
    }
    // Fills only the header row of a two-row grid and compares the name, price and note columns
    // found, with -1 meaning no note column. Header matching ignores case and outer blanks, and
    // the "ЦЕНА, руб." and "Наименование товара" cases show that trailing words are accepted. With
    // no price header the template's 0, 1, 2 layout is used.
    void theColumnsComeFromTheHeaderRow()
    {
        QFETCH(QString, headers);
        QFETCH(QList<int>, columns);
        const QStringList cells = headers.split(u'|');
        TKVExportGrid sheet(int(cells.size()), 2);
        for (int c = 0; c < cells.size(); ++c)
            sheet.SetText(c, 0, cells.at(c));
        const TKVPriceColumns found = KVPriceColumnsFromHeaders(sheet);
        QCOMPARE((QList<int>{found.Name, found.Price, found.Note}), columns);
    }

    // Header detection on "Код|Цена|Наименование|Комментарий" gives name column 2, price 1 and
    // note 3. Row 1 stores KT315A at 3.5 with its note; row 2 has an empty price and is logged as
    // [2; 1].
    void theImportReadsTheColumnsItIsGiven()
    {
        TImport t;
        TKVExportGrid sheet(4, 3);
        const QStringList rows[3] = {SL({"Код", "Цена", "Наименование", "Комментарий"}),
                                     SL({"001", "3,5", "KT315A", "со склада"}),
                                     SL({"002", "", "BC547B", ""})};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                sheet.SetText(c, r, rows[r].at(c));
        t.Engine.SetColumns(KVPriceColumnsFromHeaders(sheet));
        QVERIFY(t.Run(sheet));
        QCOMPARE(t.Prices(), QStringLiteral("3=3.50:со склада"));
        QCOMPARE(t.RowLines(), SL({"Ошибка: не удалось опеределить значение в ячейке [2; 1];"}));

        // Without notes a sheet of two columns is read; with the template's
        // layout it is not.
        TKVPriceColumns noNote;
        // A default TKVPriceColumns keeps the template's layout; only the note is turned off here.
        noNote.Note = -1;
        t.Engine.SetColumns(noNote);
        QVERIFY(t.Run(Sheet({QStringLiteral("KT315A|4|")}, 2)));
        QCOMPARE(t.Prices(), QStringLiteral("3=4.00:NULL"));
        // With the default layout the same two-column sheet imports nothing.
        t.Engine.SetColumns(TKVPriceColumns());
        QVERIFY(t.Run(Sheet({QStringLiteral("KT315A|5|")}, 2)));
        QCOMPARE(t.Engine.ImportedCount(), 0);

        // Tidying works on the name column.
        TKVNoProgress progress;
        sheet.SetText(2, 1, QStringLiteral("KT315A, в ленте"));
        // The third argument selects the name column, so only column 2 is cut and the code "001"
        // in column 0 stays as it is.
        KVTidyElementTypeNames(sheet, progress, 2);
        QCOMPARE(sheet.Text(2, 1), QStringLiteral("KT315A"));
        QCOMPARE(sheet.Text(0, 1), QStringLiteral("001"));
    }

    // A non-null RDB$EXPRESSION_SOURCE shows that the index is built on an expression rather than
    // on plain columns.
    void newDatabasesIndexUpperCasedTypeNames()
    {
        TImport t;
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                                       "'IDX_T_ELEMENT_TYPE_UPNAME' AND RDB$EXPRESSION_SOURCE IS NOT NULL")), 1);
    }

    // Drops the index, then opens the file through the data module. Connecting must recreate the
    // index without showing a message.
    void anOlderDatabaseGetsTheIndexWhenOpened()
    {
        const QString file = NewPriceDatabase();
        KVConnTest::Execute(file, {QStringLiteral("DROP INDEX IDX_T_ELEMENT_TYPE_UPNAME")});
        {
            TConnectedDm c(file);
            QVERIFY(c.Dm->GetDBConnected());
            QCOMPARE(c.Messages.Count(), 0);
        }
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                                            "'IDX_T_ELEMENT_TYPE_UPNAME'")), 1);
    }

    // The sheet spans two blocks. The test relies on row 250 lying in the first block and on
    // KVPriceImportBlockRows + 100 lying in the second.
    void aFailingRowInTheMiddleOfABlockIsRolledBackAlone()
    {
        const int rows = KVPriceImportBlockRows + 200;
        TImport t(1, NewLongPriceDatabase(rows));
        KVConnTest::Execute(t.File, {QStringLiteral("ALTER TABLE T_ELEMENT_SUPPLIER ADD CONSTRAINT CHK_TEST_NOTE "
                                                    "CHECK (S_TEXT IS DISTINCT FROM 'сбой')")});
        // One failing row inside each block, the second one on a row that
        // was stored before (an update).
        TKVExportGrid sheet = LongSheet(rows);
        // The first run stores all rows, so in the second run row "second" is an update.
        QVERIFY(t.Run(sheet));
        const int first = 250;
        const int second = KVPriceImportBlockRows + 100;
        sheet.SetText(2, first, QStringLiteral("сбой"));
        sheet.SetText(2, second, QStringLiteral("сбой"));
        sheet.SetText(1, second, QStringLiteral("99"));
        // Deleting the type of row "first" (ID 350 when first is 250) makes that failing row an
        // insert.
        KVConnTest::Execute(t.File, {QStringLiteral("DELETE FROM T_ELEMENT_SUPPLIER WHERE ELEMENTTYPEID = %1")
                                         .arg(100 + first)});
        QVERIFY(!t.Run(sheet));
        // Only the two failing rows are missing from the count. The table holds rows - 1 because
        // the deleted row is never inserted again.
        QCOMPARE(t.Engine.ImportedCount(), rows - 2);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 1")), rows - 1);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 1 AND "
                                       "ELEMENTTYPEID = %1").arg(100 + first)), 0);
        // The failing update left the price it had.
        QCOMPARE(t.Rows(QStringLiteral("SELECT CAST(V_PRICE AS INTEGER) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 1 "
                                       "AND ELEMENTTYPEID = %1").arg(100 + second)), second);
        // The rows updated in the second run carry U_TIMESTAMP: all rows - 1 stored ones, except
        // the one failing update.
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 1 AND "
                                       "U_TIMESTAMP IS NOT NULL")), rows - 2);
        const QStringList errors = t.RowLines();
        QCOMPARE(errors.size(), 2);
        for (const QString &line : errors)
            QVERIFY2(line.startsWith(QStringLiteral("Error ")) && line.endsWith(QStringLiteral(" in class EDatabaseError")),
                     qPrintable(line));
        QCOMPARE(t.C.Messages.Count(), 1);
    }

    // Starts this binary as a child on the long database and waits for "ready", which is printed
    // inside the third block. SIGKILL then leaves a crash exit. ::kill and SIGKILL are POSIX, so
    // the test needs a POSIX system.
    void aKilledImportLeavesWholeBlocksAndARerunCompletesIt()
    {
        const QString file = NewLongPriceDatabase(KilledRows);
        QProcess child;
        QByteArray output;
        QByteArray error;
        QVERIFY2(KVTest::StartChildUntilReady(child, {QStringLiteral("--killed-import"), file}, output, error),
                 error.constData());
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Two blocks were committed; the third, open when the child died, left nothing.
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 1")),
                 2 * KVPriceImportBlockRows);
        // The highest stored type is 100 + 2 * KVPriceImportBlockRows, so the committed rows are
        // exactly the first two blocks in sheet order.
        QCOMPARE(Count(file, QStringLiteral("SELECT MAX(ELEMENTTYPEID) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 1")),
                 100 + 2 * KVPriceImportBlockRows);

        TImport t(1, file);
        // The rerun on the same file imports every row. Each price equals its type ID minus 100,
        // and each type appears once.
        QVERIFY(t.Run(LongSheet(KilledRows)));
        QCOMPARE(t.Engine.ImportedCount(), KilledRows);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 1")), KilledRows);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(DISTINCT ELEMENTTYPEID) FROM T_ELEMENT_SUPPLIER WHERE "
                                       "SUPPLIERID = 1 AND CAST(V_PRICE AS INTEGER) = ELEMENTTYPEID - 100")),
                 KilledRows);
        // The rows of the committed blocks were updated in place.
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 1 AND "
                                       "U_TIMESTAMP IS NOT NULL")), 2 * KVPriceImportBlockRows);
    }

    // Last: once a termination signal has come, the request stays for the
    // rest of the process.
    void aTerminationSignalStopsTheImportBetweenRows()
    {
        // The callback does nothing; the test relies only on the termination request the handler
        // records.
        QVERIFY(KVInstallTerminationHandlers([](int) {}));
        TImport t;
        // The signal comes while row 2 is being finished.
        struct TSignalAtRow : IKVProgress
        {
            void InitProgress(int, int, TProgressInfoType, int) override {}
            void ShowProgress() override {}
            void HideProgress() override {}
            void ChangeProgress(int APos) override
            {
                if (APos == 2)
                    ::raise(SIGTERM);
            }
        } progress;
        // A second engine on t's connection and log, so that this progress sink is used while t's
        // RowLines and Prices still apply.
        TKVPriceImport engine(t.C.Dm->MainWork(), progress, t.Log);
        engine.SetSupplier(1);
        const TKVExportGrid sheet = Sheet({QStringLiteral("KT315A|1|"), QStringLiteral("BC547B|2|"),
                                           QStringLiteral("1N4148|3|")});
        // The first two rows are stored and the import stops before row 3, logging one line that
        // names that row. Import returns false.
        QVERIFY(!engine.Import(&sheet, false));
        QCOMPARE(engine.ImportedCount(), 2);
        QCOMPARE(t.RowLines(), QStringList{QStringLiteral("Импорт прерван на строке 3: программа завершает работу;")});
        QCOMPARE(t.Prices(), QStringLiteral("2=2.00:NULL 3=1.00:NULL"));
    }
};

// Creates the core application first, then chooses between child mode and the normal test run.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--killed-import") == 0)
        return RunKilledChild(QString::fromLocal8Bit(argv[2]));
    TestPriceImport test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_priceimport.moc"

/*
 * Tests that price lists move between files and the export grid intact. Price-list bytes are built
 * in memory: CSV text, and xlsx workbooks zipped with libzip with a chart sheet placed first. They
 * are then parsed directly or written to temporary files and read back with KVReadSheetFile,
 * KVReadXlsx or KVParseCsv. Results are compared as '|'-joined rows. Refusals are checked through
 * the EFileError message, which must name the file and a Russian reason. The write tests also
 * check that a failed or finished write leaves only the intended file in the folder.
 */
#include "core/SafeFile.h"
#include "exchange/CsvReader.h"
#include "exchange/ExportGrid.h"
#include "exchange/SheetFile.h"
#include "exchange/XlsWriter.h"
#include "exchange/XlsxReader.h"
#include "exchange/XlsxWriter.h"
#include "model/Errors.h"
#include "tests/support/TestSupport.h"

#include <QLocale>
#include <QTest>

#include <zip.h>

namespace {

using TParts = QList<QPair<QString, QByteArray>>;

// A zip archive of the given parts, written with libzip as any other
// program would write one.
QByteArray Zip(const TParts &AParts)
{
    // The archive goes through a temporary file because zip_open works on a path; the finished
    // bytes are read back and returned, so callers never see the path.
    const QString file = KVTest::TempPath(QStringLiteral("parts"), QStringLiteral(".zip"));
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        qFatal("cannot create %s", qPrintable(file));
    for (const auto &part : AParts) {
        // The last argument 0 tells libzip not to free the buffer, and it reads the buffer only at
        // zip_close, so each part's bytes must outlive that call; they belong to AParts, which
        // does.
        zip_source_t *source = zip_source_buffer(zip, part.second.constData(), zip_uint64_t(part.second.size()), 0);
        if (!source || zip_file_add(zip, part.first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0)
            qFatal("cannot add %s", qPrintable(part.first));
    }
    // Parts are compressed and written only here, so any failure to write the archive shows up at
    // this call rather than at zip_file_add.
    if (zip_close(zip) != 0)
        qFatal("cannot write %s", qPrintable(file));
    return KVTest::ReadBytes(file);
}

const QByteArray MainNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const QByteArray RelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A workbook of the given worksheets (name, the XML inside <worksheet>),
// a chart sheet "Диаграмма" first, the shared strings and styles given,
// and AView inside <bookViews>.
QByteArray Workbook(const QList<QPair<QString, QByteArray>> &ASheets, const QByteArray &AView,
                    const QByteArray &AStrings = QByteArray(), const QByteArray &AStyles = QByteArray(),
                    const QByteArray &AWorkbookPr = QByteArray())
{
    // The chart sheet is listed ahead of every worksheet, so index 0 in the workbook's sheet list
    // is never a worksheet and the readers must skip it when counting tabs.
    QByteArray sheets = "<sheet name=\"Диаграмма\" sheetId=\"9\" r:id=\"rIdChart\"/>";
    QByteArray rels = "<Relationship Id=\"rIdChart\" Type=\"" + RelType + "chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
                      "<Relationship Id=\"rIdS\" Type=\"" + RelType + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
                      "<Relationship Id=\"rIdSt\" Type=\"" + RelType + "styles\" Target=\"/xl/styles.xml\"/>";
    TParts parts;
    for (int i = 0; i < ASheets.size(); ++i) {
        // Worksheets are numbered from 1, so the sheet at index i gets sheetId, rId and part file
        // number i + 1; for example the second sheet becomes rId2 at worksheets/sheet2.xml.
        const QByteArray n = QByteArray::number(i + 1);
        sheets += "<sheet name=\"" + ASheets.at(i).first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + RelType + "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts << qMakePair(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + MainNs + ">" + ASheets.at(i).second
                               + "</worksheet>");
    }
    parts << qMakePair(QStringLiteral("_rels/.rels"),
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"" + RelType + "officeDocument\" Target=\"xl/workbook.xml\"/>"
                       "</Relationships>");
    parts << qMakePair(QStringLiteral("xl/workbook.xml"),
                       "<workbook " + MainNs + ">" + AWorkbookPr + "<bookViews>" + AView + "</bookViews><sheets>" + sheets
                           + "</sheets></workbook>");
    parts << qMakePair(QStringLiteral("xl/_rels/workbook.xml.rels"),
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels
                           + "</Relationships>");
    parts << qMakePair(QStringLiteral("xl/chartsheets/sheet1.xml"), QByteArray("<chartsheet " + MainNs + "/>"));
    // The shared strings and styles parts are added only when given, while their relationships are
    // always listed, so a reader must cope with a relationship whose part is missing.
    if (!AStrings.isEmpty())
        parts << qMakePair(QStringLiteral("xl/sharedStrings.xml"), "<sst " + MainNs + ">" + AStrings + "</sst>");
    if (!AStyles.isEmpty())
        parts << qMakePair(QStringLiteral("xl/styles.xml"), "<styleSheet " + MainNs + ">" + AStyles + "</styleSheet>");
    return Zip(parts);
}

// The grid's rows, cells joined with '|'; trailing empty cells left out.
QStringList Rows(const TKVExportGrid &AGrid)
{
    QStringList rows;
    for (int r = 0; r < AGrid.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < AGrid.ColCount(); ++c)
            cells << AGrid.Text(c, r);
        // Dropping trailing empties lets a short expected row match a wider grid; a row with no
        // text at all becomes an empty string.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList SL(std::initializer_list<const char *> ATexts)
{
    QStringList list;
    for (const char *text : ATexts)
        list << QString::fromUtf8(text);
    return list;
}

QByteArray Cp1251(const QString &AText)
{
    QByteArray bytes;
    for (const QChar c : AText) {
        const ushort u = c.unicode();
        // ASCII passes through; А..я (U+0410..U+044F) map in order from 0xC0, e.g. U+0410 gives
        // 0xC0 and U+0411 gives 0xC1; Ё and ё have their own bytes; anything else stops the test.
        if (u < 0x80)
            bytes += char(u);
        else if (u >= 0x410 && u <= 0x44F)
            bytes += char(0xC0 + (u - 0x410));
        else if (u == 0x401)
            bytes += char(0xA8);
        else if (u == 0x451)
            bytes += char(0xB8);
        else
            qFatal("not in the test's windows-1251 table");
    }
    return bytes;
}

template <typename F>
QString Refusal(F AReader)
{
    // Only EFileError is caught; any other exception escapes and fails the test. An empty result
    // means the reader did not refuse, and a later contains() check on it then fails.
    try {
        AReader();
    } catch (const EFileError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

class TestSheetFiles : public QObject
{
    Q_OBJECT

private slots:
    // Expected texts such as 1,5 and ИСТИНА use Russian spellings, so the default locale is set
    // once before any test runs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void csvIsCutByTheDetectedSeparatorAndEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("semicolon, decimal commas, UTF-8 with BOM, CR LF")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("Наименование;Цена;Примечание\r\nКТ315А;1,5;шт.\r\n").toUtf8()
            << SL({"Наименование|Цена|Примечание", "КТ315А|1,5|шт."});
        QTest::newRow("comma, quoted separators and doubled quotes")
            << QByteArray("Name,Price,Note\nKT315A,\"1,5\",\"say \"\"hi\"\", please\"\n")
            << SL({"Name|Price|Note", "KT315A|1,5|say \"hi\", please"});
        QTest::newRow("tab, no line end at the end")
            << QByteArray("Name\tPrice\nBC547B\t2,25") << SL({"Name|Price", "BC547B|2,25"});
        // The CR LF inside the quoted cell stays in the text, and it does not start a new row.
        QTest::newRow("line breaks inside quotes")
            << QByteArray("a;b\n\"two\r\nlines\";3\n") << SL({"a|b", "two\r\nlines|3"});
        QTest::newRow("windows-1251")
            << Cp1251(QStringLiteral("Название;Цена\nРезистор МЛТ-0,25;0,5\n"))
            << SL({"Название|Цена", "Резистор МЛТ-0,25|0,5"});
        QTest::newRow("UTF-8 without BOM")
            << QStringLiteral("Название;Цена\nЁмкость;1\n").toUtf8() << SL({"Название|Цена", "Ёмкость|1"});
        QTest::newRow("UTF-16 with BOM")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(u"Цена\t1\n"), 14)
            << SL({"Цена|1"});
        // The sep= line names the separator and is not itself a row, so A;B stays one cell under
        // the comma separator.
        QTest::newRow("separator named on the first line")
            << QByteArray("sep=,\nA;B,C\n") << SL({"A;B|C"});
        // Each line has one comma and two semicolons, so the semicolon wins and the comma stays
        // inside the number.
        QTest::newRow("a comma on every line is a decimal comma beside more semicolons")
            << QByteArray("KT315A;1,5;x\nBC547B;2,5;y\n") << SL({"KT315A|1,5|x", "BC547B|2,5|y"});
        // A lone CR ends a line, so \r\r yields an empty second row; a quote in the middle of an
        // unquoted cell is kept as a character.
        QTest::newRow("old line ends, an empty line kept, a quote inside a cell")
            << QByteArray("a;b\r\rsay 5\";6\r") << SL({"a|b", "", "say 5\"|6"});
        QTest::newRow("one column") << QByteArray("KT315A\nBC547B\n") << SL({"KT315A", "BC547B"});
    }
    void csvIsCutByTheDetectedSeparatorAndEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        const TKVExportGrid grid = KVParseCsv(bytes, QStringLiteral("прайс"));
        QCOMPARE(Rows(grid), rows);
        QCOMPARE(grid.Title, QStringLiteral("прайс"));
    }

    void aForeignOrBrokenFileIsRefusedWithAMessage_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // A valid one-cell workbook; the cut-archive row below uses only its first half.
        const QByteArray xlsx = Workbook({{QStringLiteral("Прайс"), "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                                                                  "<is><t>KT315A</t></is></c></row></sheetData>"}},
                                         QByteArray());
        QTest::newRow("csv: empty") << ".csv" << QByteArray() << "файл пуст";
        // The explicit length 7 keeps the NUL and control bytes that a C-string constructor would
        // stop at.
        QTest::newRow("csv: binary") << ".csv" << QByteArray("abc\0\x01\x02;", 7) << "не является текстом";
        QTest::newRow("csv: cut inside quotes") << ".csv" << QByteArray("a;b\nc;\"unfinished\nline") << "строке 2";
        QTest::newRow("xlsx: text") << ".xlsx" << QByteArray("Name;Price\n") << "не является книгой Excel 2007+";
        QTest::newRow("xlsx: empty") << ".xlsx" << QByteArray() << "не является книгой Excel 2007+";
        QTest::newRow("xlsx: cut archive") << ".xlsx" << xlsx.left(xlsx.size() / 2) << "не является книгой Excel 2007+";
        QTest::newRow("xlsx: archive of something else")
            << ".xlsx" << Zip({{QStringLiteral("word/document.xml"), QByteArray("<document/>")}})
            << "не является книгой Excel 2007+";
        // The <c> element is never closed, so the worksheet XML is malformed.
        QTest::newRow("xlsx: broken XML")
            << ".xlsx" << Workbook({{QStringLiteral("Прайс"), "<sheetData><row><c r=\"A1\"><v>1</v></row>"}}, QByteArray())
            << "ошибка разметки";
        // Only one shared string exists (index 0), so index 7 is out of range.
        QTest::newRow("xlsx: a shared string that is not there")
            << ".xlsx" << Workbook({{QStringLiteral("Прайс"), "<sheetData><row><c r=\"A1\" t=\"s\"><v>7</v></c></row></sheetData>"}},
                                   QByteArray(), "<si><t>one</t></si>")
            << "нет строки 7";
        // A single cell at the last possible row and column makes the used range the whole sheet,
        // even though it holds one value.
        QTest::newRow("xlsx: a cell far beyond any price list")
            << ".xlsx" << Workbook({{QStringLiteral("Прайс"), "<sheetData><row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c>"
                                                              "</row></sheetData>"}}, QByteArray())
            << "лист слишком велик";
        // The workbook still has its chart sheet, so the refusal must count worksheets only.
        QTest::newRow("xlsx: no worksheet") << ".xlsx" << Workbook({}, QByteArray()) << "нет ни одного листа";
    }
    void aForeignOrBrokenFileIsRefusedWithAMessage()
    {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString file = KVTest::TempPath(QStringLiteral("bad"), suffix);
        QVERIFY(KVTest::WriteBytes(file, bytes));
        // The name is read by KVReadSheetFile, which picks the reader from the file, so the .csv
        // and .xlsx rows both go through that same entry point.
        const QString message = Refusal([&] { KVReadSheetFile(file); });
        QVERIFY2(message.startsWith(QStringLiteral("Не удалось открыть ")), qPrintable(message));
        QVERIFY2(message.contains(QFileInfo(file).fileName()) && message.contains(reason), qPrintable(message));
    }

    void xlsxCellsShowAsTheSpreadsheetShowsThem()
    {
        // The first string is split into runs, one bold, plus a phonetic run; the runs are
        // expected to join as Наименование with its trailing space kept by xml:space, and the
        // phonetic text dropped.
        const QByteArray strings =
            "<si><r><t>Наиме</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">нование </t></r>"
            "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si><si><t>KT315A</t></si>";
        // Cell formats are chosen by index into cellXfs: s=1 uses built-in format 14, s=2 custom
        // 164, s=3 built-in 21 and s=4 custom 165.
        const QByteArray styles =
            "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\\ hh:mm\"/>"
            "<numFmt numFmtId=\"165\" formatCode=\"0.00&quot; руб.&quot;\"/></numFmts>"
            "<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"21\"/>"
            "<xf numFmtId=\"165\"/></cellXfs>";
        // Cells without r continue after the previous cell, so the two booleans land in C2 and D2;
        // the unnumbered row after row 5 becomes row 6; rows 3 and 4 are absent and must read back
        // empty.
        const QByteArray sheet =
            "<cols><col min=\"1\" max=\"1\" width=\"30\" customWidth=\"1\"/></cols><sheetData>"
            "<row r=\"1\" ht=\"30\" customHeight=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
            "<c r=\"B1\" t=\"inlineStr\"><is><r><t>Це</t></r><r><t>на</t></r></is></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\"><v>1.5</v></c><c t=\"b\"><v>1</v></c>"
            "<c t=\"b\"><v>0</v></c></row>"
            "<row r=\"5\"><c r=\"B5\"><f>B2*2</f><v>3</v></c><c r=\"C5\" t=\"str\"><f>A2&amp;\"!\"</f><v>KT315A!</v></c>"
            "<c r=\"E5\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>"
            "<row><c r=\"A6\" s=\"1\"><v>45292</v></c><c r=\"B6\" s=\"2\"><v>45292.5</v></c>"
            "<c r=\"C6\" s=\"3\"><v>0.75</v></c><c r=\"D6\" s=\"4\"><v>12.5</v></c><c r=\"E6\"><v>1E-7</v></c>"
            "<c r=\"F6\"/></row></sheetData>";
        const QString file = KVTest::TempPath(QStringLiteral("cells"), QStringLiteral(".xlsx"));
        QVERIFY(KVTest::WriteBytes(file, Workbook({{QStringLiteral("Прайс"), sheet}}, QByteArray(), strings, styles)));
        const TKVExportGrid grid = KVReadSheetFile(file);
        QCOMPARE(grid.Title, QStringLiteral("Прайс"));
        // Five columns, A..E: the empty F6 holds no value and does not widen the grid.
        QCOMPARE(grid.ColCount(), 5);
        QCOMPARE(Rows(grid), SL({"Наименование |Цена", "KT315A|1,5|ИСТИНА|ЛОЖЬ", "", "", "|3|KT315A!||#DIV/0!",
                                 "01.01.2024|01.01.2024 12:00|18:00|12,5|1E-07"}));
        // A sheet column width of 30 is expected to come back as 210 in the grid, and the custom
        // row height of 30 as 40.
        QCOMPARE(grid.ColWidth(0), 210);
        QCOMPARE(grid.RowHeight(0), 40);
    }

    void xlsxOpensTheActiveWorksheetElseTheSelectedElseTheFirst_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<int>("selected"); // the worksheet marked tabSelected, -1 for none
        QTest::addColumn<QString>("title");
        QTest::newRow("active tab") << QByteArray("<workbookView activeTab=\"2\"/>") << -1 << "Второй";
        // Tab 0 is the chart sheet, so the active tab cannot be opened and the reader falls back
        // to the first worksheet.
        QTest::newRow("active tab on the chart") << QByteArray("<workbookView activeTab=\"0\"/>") << -1 << "Первый";
        // The empty workbookView has no activeTab, so the tabSelected mark on the second worksheet
        // decides.
        QTest::newRow("no active tab, one selected") << QByteArray("<workbookView/>") << 1 << "Второй";
        QTest::newRow("nothing marked") << QByteArray() << -1 << "Первый";
        // Tab 7 is past both the chart and the worksheets, so the first worksheet is used.
        QTest::newRow("active tab beyond the sheets") << QByteArray("<workbookView activeTab=\"7\"/>") << -1 << "Первый";
    }
    void xlsxOpensTheActiveWorksheetElseTheSelectedElseTheFirst()
    {
        QFETCH(QByteArray, view);
        QFETCH(int, selected);
        QFETCH(QString, title);
        QList<QPair<QString, QByteArray>> sheets;
        for (const QString &name : {QStringLiteral("Первый"), QStringLiteral("Второй")}) {
            // At this point sheets.size() is the index of the sheet being built, so only the sheet
            // at index selected gets tabSelected; -1 marks none.
            const QByteArray marked = sheets.size() == selected ? " tabSelected=\"1\"" : "";
            sheets << qMakePair(name, "<sheetViews><sheetView" + marked + " workbookViewId=\"0\"/></sheetViews><sheetData>"
                                      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + name.toUtf8()
                                      + "</t></is></c></row></sheetData>");
        }
        const TKVExportGrid grid = KVParseXlsx(Workbook(sheets, view));
        QCOMPARE(grid.Title, title);
        // Each sheet's A1 holds its own name, so this checks that the cells, not just the title,
        // come from the chosen sheet.
        QCOMPARE(grid.Text(0, 0), title);
    }

    void aWrittenXlsxReadsBackWithTheSameCells()
    {
        TKVExportGrid grid(4, 4);
        // The ':' and '/' in this title are expected to come back as '_'.
        grid.Title = QStringLiteral("Транзисторы: n-p-n/p-n-p");
        TKVExportCellFormat header;
        header.Bold = true;
        header.HAlign = ehaCenter;
        header.VAlign = evaCenter;
        header.Fill = 3;
        header.Borders = true;
        const QString texts[4][4] = {
            {QStringLiteral("Название"), QStringLiteral("Цена"), QStringLiteral("Примечание"), QString()},
            {QStringLiteral("КТ315Б"), QStringLiteral("1,5"), QStringLiteral("  пробелы по краям  "), QStringLiteral("x")},
            {QStringLiteral("<&> \"кавычки\""), QString(), QStringLiteral("две\nстроки"), QStringLiteral("0123")},
            {QString(70000, QChar(u'ж')), QStringLiteral("=1+1"), QStringLiteral("Ё"), QString()},
        };
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                grid.SetText(c, r, texts[r][c]);
        for (int c = 0; c < 3; ++c)
            grid.Cell(c, 0).Format = header;
        grid.SetColWidth(0, 200);
        grid.SetRowHeight(0, 30);
        const QString file = KVTest::TempPath(QStringLiteral("written"), QStringLiteral(".xlsx"));
        KVWriteSheetFile(grid, file);
        // PK\x03\x04 opens every zip local file header, so the written file is an archive whatever
        // its extension.
        QVERIFY(KVTest::ReadBytes(file).startsWith("PK\x03\x04"));
        const TKVExportGrid back = KVReadXlsx(file);
        QCOMPARE(back.Title, QStringLiteral("Транзисторы_ n-p-n_p-n-p"));
        QCOMPARE(back.ColCount(), 4);
        QCOMPARE(back.RowCount(), 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(back.Text(c, r), grid.Text(c, r).left(KVXlsxMaxCellText));
        // The column width passes through the sheet's width unit and back, so up to 7 of rounding
        // is allowed; the row height must come back exactly.
        QVERIFY(qAbs(back.ColWidth(0) - 200) <= 7);
        QCOMPARE(back.RowHeight(0), 30);
        // Only the workbook is left in the folder: no temporary file.
        QCOMPARE(KVTest::FolderEntries(QFileInfo(file).absolutePath()).filter(QStringLiteral("written")),
                 QStringList{QFileInfo(file).fileName()});
    }

    void aFailedXlsxWriteLeavesTheOldFileAndNoTemporaryFile()
    {
        const QString folder = KVTest::NewFolder(QStringLiteral("xlsxfail"));
        const QString file = folder + QStringLiteral("/old.xlsx");
        QVERIFY(KVTest::WriteBytes(file, "old contents"));
        TKVExportGrid grid(2, 200);
        for (int r = 0; r < 200; ++r)
            grid.SetText(0, r, QStringLiteral("строка %1").arg(r));
        {
            // The limit holds only inside this block: the write is refused for lack of disk space,
            // then the old file must be unchanged and no temporary file left beside it.
            KVTest::TWriteLimit full(1000);
            const QString message = Refusal([&] { KVWriteXlsx(grid, file); });
            QVERIFY2(message.contains(QStringLiteral("на диске нет свободного места")), qPrintable(message));
        }
        QCOMPARE(KVTest::ReadBytes(file), QByteArray("old contents"));
        QCOMPARE(KVTest::FolderEntries(folder), QStringList{QStringLiteral("old.xlsx")});

        // The folder itself is passed as the target, so the refusal must say it is a folder.
        const QString message = Refusal([&] { KVWriteXlsx(grid, folder); });
        QVERIFY2(message.contains(QStringLiteral("это папка")), qPrintable(message));
        // One column more than KVXlsxMaxCols; the message is expected to give the 16384 limit, and
        // the folder must still hold only the old file afterwards.
        const QString tooWide = Refusal([&] { KVWriteXlsx(TKVExportGrid(KVXlsxMaxCols + 1, 1), file); });
        QVERIFY2(tooWide.contains(QStringLiteral("16384 столбцов")), qPrintable(tooWide));
        QCOMPARE(KVTest::FolderEntries(folder), QStringList{QStringLiteral("old.xlsx")});
    }

    void theKindOfAFileIsToldByItsBytesBeforeItsName()
    {
        TKVExportGrid grid(2, 2);
        grid.SetText(0, 0, QStringLiteral("Название"));
        grid.SetText(1, 1, QStringLiteral("2"));
        // Each file is given the other format's extension, so the kind can only be told from its
        // bytes.
        const QString xlsUnderCsvName = KVTest::TempPath(QStringLiteral("kind"), QStringLiteral(".csv"));
        KVWriteXls(grid, xlsUnderCsvName);
        const QString xlsxUnderXlsName = KVTest::TempPath(QStringLiteral("kind"), QStringLiteral(".xls"));
        KVWriteXlsx(grid, xlsxUnderXlsName);
        QCOMPARE(KVSheetFileKind(xlsUnderCsvName), sfkXls);
        QCOMPARE(KVSheetFileKind(xlsxUnderXlsName), sfkXlsx);
        QCOMPARE(Rows(KVReadSheetFile(xlsUnderCsvName)), Rows(grid));
        QCOMPARE(Rows(KVReadSheetFile(xlsxUnderXlsName)), Rows(grid));
        // These files do not exist, so there are no bytes to read and the kind comes from the
        // extension; .txt counts as CSV.
        QCOMPARE(KVSheetFileKind(QStringLiteral("/nonexistent/price.xlsx")), sfkXlsx);
        QCOMPARE(KVSheetFileKind(QStringLiteral("/nonexistent/price.txt")), sfkCsv);
    }
};

QTEST_GUILESS_MAIN(TestSheetFiles)
#include "test_sheetfiles.moc"

/*
 * Tests the XLS export writer by writing grids and reading the files back in two ways. The freexl
 * library reports the BIFF version, code page, sheet name and every cell's text. A small parser of
 * the workbook stream's records lets the tests check what freexl does not report: the shared
 * string table, its EXTSST index, cell formats and column widths. MakeGrid builds a TKVExportGrid
 * as the export loads one, and CompareWithGrid checks a read-back against it cell by cell. Further
 * tests cover the column width and sheet name helpers, oversized grids, existing files, a full
 * disk and an unwritable path.
 */
#include "core/KVProgress.h"
#include "exchange/ExportGrid.h"
#include "exchange/XlsWriter.h"
#include "model/Errors.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include <freexl.h>

#include <optional>

namespace {

using TCellValue = std::optional<QString>; // no value for an empty cell

// A worksheet as the independent reader sees it.
struct TReadBack
{
    // freexl status code. ReadBack stops at the first call that fails and leaves its code here,
    // which is why CompareWithGrid checks it before anything else.
    int Error = FREEXL_OK;
    unsigned BiffVersion = 0;
    unsigned CodePage = 0;
    unsigned SheetCount = 0;
    // Number of entries in the shared string table, not the number of text cells.
    unsigned StringCount = 0;
    QString SheetName;
    unsigned Rows = 0;
    unsigned short Cols = 0;
    // Cells by row, then column. An empty cell is nullopt and a text cell its text. Any other cell
    // type becomes a text naming the type, so it never equals a grid text.
    QVector<QVector<TCellValue>> Cells;
};

// Opens the file, reads the workbook info and the first sheet's name, selects that sheet and reads
// every cell. The loops end as soon as a call fails, so Cells may then hold fewer or shorter rows
// than Rows and Cols say.
TReadBack ReadBack(const QString &AFileName)
{
    TReadBack result;
    const void *handle = nullptr;
    result.Error = freexl_open(QFile::encodeName(AFileName).constData(), &handle);
    if (result.Error == FREEXL_OK) {
        freexl_get_info(handle, FREEXL_BIFF_VERSION, &result.BiffVersion);
        freexl_get_info(handle, FREEXL_BIFF_CODEPAGE, &result.CodePage);
        freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &result.SheetCount);
        freexl_get_info(handle, FREEXL_BIFF_STRING_COUNT, &result.StringCount);
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle, 0, &name) == FREEXL_OK && name)
            result.SheetName = QString::fromUtf8(name);
        result.Error = freexl_select_active_worksheet(handle, 0);
        if (result.Error == FREEXL_OK)
            result.Error = freexl_worksheet_dimensions(handle, &result.Rows, &result.Cols);
        for (unsigned r = 0; r < result.Rows && result.Error == FREEXL_OK; ++r) {
            QVector<TCellValue> row;
            for (unsigned short c = 0; c < result.Cols && result.Error == FREEXL_OK; ++c) {
                FreeXL_CellValue value;
                result.Error = freexl_get_cell_value(handle, r, c, &value);
                // Shared-string and inline text cells both count as text. freexl returns them as
                // UTF-8, which is turned back into a QString.
                if (value.type == FREEXL_CELL_SST_TEXT || value.type == FREEXL_CELL_TEXT)
                    row.append(QString::fromUtf8(value.value.text_value));
                else if (value.type == FREEXL_CELL_NULL)
                    row.append(std::nullopt);
                else
                    row.append(QStringLiteral("<cell of type %1>").arg(value.type));
            }
            result.Cells.append(row);
        }
    }
    freexl_close(handle);
    return result;
}

// A grid as the export loads it, with column widths 100, 101, ...
TKVExportGrid MakeGrid(const QStringList &AHeaders, const QVector<QStringList> &ARows,
                       const QString &ATitle = QString())
{
    QVector<TKVExportListColumn> columns;
    for (int i = 0; i < AHeaders.size(); ++i)
        columns.append({AHeaders.at(i), 100 + i});
    QVector<TKVExportListRow> rows;
    // The first entry of each row becomes its caption, in grid column 0, and the rest fill the
    // following columns. So a row of n strings spans n grid columns.
    for (const QStringList &row : ARows)
        rows.append({row.value(0), row.mid(1)});
    // No progress is reported in tests.
    TKVNoProgress progress;
    return KVLoadExportGrid(columns, rows, ATitle, progress);
}

// Repeats AUnit and cuts the result to exactly ALength characters; for example ("ab", 5) gives
// "ababa". A length of 0 gives an empty string.
QString Repeat(const QString &AUnit, int ALength)
{
    QString text;
    while (text.size() < ALength)
        text += AUnit;
    return text.left(ALength);
}

// Compares every cell the reader sees with the grid.
void CompareWithGrid(const TReadBack &ABack, const TKVExportGrid &AGrid)
{
    // The file must open as a one-sheet BIFF8 workbook with UTF-16LE text. Its used range must
    // match the grid, header row included.
    QCOMPARE(ABack.Error, FREEXL_OK);
    QCOMPARE(ABack.BiffVersion, unsigned(FREEXL_BIFF_VER_8));
    QCOMPARE(ABack.CodePage, unsigned(FREEXL_BIFF_UTF16LE));
    QCOMPARE(ABack.SheetCount, 1u);
    QCOMPARE(int(ABack.Rows), AGrid.RowCount());
    QCOMPARE(int(ABack.Cols), AGrid.ColCount());
    for (int r = 0; r < AGrid.RowCount(); ++r)
        for (int c = 0; c < AGrid.ColCount(); ++c) {
            const QString &text = AGrid.Text(c, r);
            // An empty grid text must come back as an empty cell, so the writer may not write
            // empty strings.
            const TCellValue expected = text.isEmpty() ? TCellValue() : TCellValue(text);
            // Texts in the failure message are cut to 80 characters, because some test texts run
            // to tens of thousands.
            if (ABack.Cells.at(r).at(c) != expected)
                QFAIL(qPrintable(QStringLiteral("cell (%1, %2): read %3, written %4")
                                     .arg(c).arg(r)
                                     .arg(ABack.Cells.at(r).at(c).value_or(QStringLiteral("(empty)")).left(80),
                                          expected.value_or(QStringLiteral("(empty)")).left(80))));
        }
}

// The records of a workbook stream, for looking at formats the reader does
// not report.
struct TRecord
{
    quint16 Type;
    QByteArray Data;
    // Reads little-endian fields at a byte offset within the record body, that is, after the
    // 4-byte record header.
    quint16 U16(int AOffset) const { return qFromLittleEndian<quint16>(Data.constData() + AOffset); }
    quint32 U32(int AOffset) const { return qFromLittleEndian<quint32>(Data.constData() + AOffset); }
};

// Splits a BIFF stream into records, each a 2-byte type and a 2-byte body size followed by the
// body. APositions, when given, receives the stream offset of each record header; EXTSST entries
// are checked against these offsets. A tail shorter than a header is ignored.
QVector<TRecord> Records(const QByteArray &AStream, QVector<int> *APositions = nullptr)
{
    QVector<TRecord> records;
    for (int pos = 0; pos + 4 <= AStream.size();) {
        const quint16 type = qFromLittleEndian<quint16>(AStream.constData() + pos);
        const quint16 size = qFromLittleEndian<quint16>(AStream.constData() + pos + 2);
        records.append({type, AStream.mid(pos + 4, size)});
        if (APositions)
            APositions->append(pos);
        pos += 4 + size;
    }
    return records;
}

// The shared strings, read by the rules of the format: a string's
// characters go on in the next CONTINUE record after a new flags byte.
QStringList SstStrings(const QVector<TRecord> &ARecords)
{
    // Collects the first SST record and the CONTINUE records that follow it directly. Any later
    // SST is not read.
    QVector<TRecord> bodies;
    for (int i = 0; i < ARecords.size(); ++i)
        if (ARecords.at(i).Type == 0x00FC) {
            for (int j = i; j < ARecords.size() && (j == i || ARecords.at(j).Type == 0x003C); ++j)
                bodies.append(ARecords.at(j));
            break;
        }
    if (bodies.isEmpty())
        return {};
    QStringList strings;
    int b = 0;
    // The SST body opens with the total count of text cells and the count of unique strings, 4
    // bytes each, so the first string starts at offset 8.
    int pos = 8;
    const quint32 unique = bodies.at(0).U32(4);
    for (quint32 s = 0; s < unique; ++s) {
        // A string header is never split. When the previous string ended exactly at a record's
        // end, the next one starts at offset 0 of the next CONTINUE record, with no extra flags
        // byte.
        if (pos >= bodies.at(b).Data.size()) {
            ++b;
            pos = 0;
        }
        // Each string starts with a 2-byte character count and a flags byte. Bit 0 of the flags
        // set means 2-byte UTF-16 characters; clear means 1-byte characters.
        const int cch = bodies.at(b).U16(pos);
        quint8 flags = quint8(bodies.at(b).Data.at(pos + 2));
        pos += 3;
        QString text;
        while (text.size() < cch) {
            if (pos >= bodies.at(b).Data.size()) {
                ++b;
                // When characters run into a CONTINUE record, its first byte is a fresh flags
                // byte, so the two parts of one string may differ in width.
                flags = quint8(bodies.at(b).Data.at(0));
                pos = 1;
            }
            if (flags & 1) {
                text += QChar(bodies.at(b).U16(pos));
                pos += 2;
            } else {
                // A 1-byte character is the low byte of its UTF-16 code unit.
                text += QChar(char16_t(quint8(bodies.at(b).Data.at(pos))));
                pos += 1;
            }
        }
        strings.append(text);
    }
    return strings;
}

} // namespace

class TestXlsWriter : public QObject
{
    Q_OBJECT

private slots:
    void ReadsBackSameCells_data();
    void ReadsBackSameCells();
    void SharesRepeatedStrings();
    void StringTableSpansRecords();
    void WritesFormatsAndWidths();
    void ColumnWidthFromPixels_data();
    void ColumnWidthFromPixels();
    void SheetName_data();
    void SheetName();
    void RefusesGridLargerThanSheet();
    void ReplacesExistingFile();
    void FailedWriteKeepsOldFile();
    void ReportsUnwritableFile();
};

// Each row gives the header captions and the data rows. The first entry of every data row becomes
// its row caption.
void TestXlsWriter::ReadsBackSameCells_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QVector<QStringList>>("rows");

    const QStringList headers = {QStringLiteral("Название"), QStringLiteral("Корпус"), QStringLiteral("Описание")};
    QTest::newRow("no rows: header only") << headers << QVector<QStringList>();
    // The emoji is a UTF-16 surrogate pair. The markup and quotes must come back as literal text.
    QTest::newRow("Cyrillic, symbols and empty cells")
        << headers
        << QVector<QStringList>{
               {QStringLiteral("КТ315Б"), QStringLiteral("КТ-13"), QStringLiteral("n-p-n, 20 В, Ω µ μ → ±")},
               {QStringLiteral("R1"), QString(), QStringLiteral("<b>&amp;</b> \"кавычки\"")},
               {QString(), QStringLiteral("0805"), QString()},
               {QStringLiteral("Latin only"), QStringLiteral("é ü ß"), QStringLiteral("эмодзи 😀")}};
    // An empty header caption must read back as an empty cell.
    QTest::newRow("empty header caption")
        << QStringList{QStringLiteral("A"), QString()} << QVector<QStringList>{{QStringLiteral("1"), QStringLiteral("2")}};
    // Texts of thousands of characters, each longer than one record body can hold, so the writer
    // must split strings across CONTINUE records.
    QTest::newRow("long texts split across records")
        << headers
        << QVector<QStringList>{{QStringLiteral("short"), Repeat(QStringLiteral("Длинный текст "), 8000),
                                 Repeat(QStringLiteral("ab"), 16000)},
                                {Repeat(QStringLiteral("щ"), 4111), QStringLiteral("мало"), Repeat(QStringLiteral("z"), 8222)}};

    // Many distinct strings: the string table runs over many records.
    QVector<QStringList> many;
    // r % 37 gives third-column texts of 0 to 36 pieces. Every 37th row gets an empty third cell.
    for (int r = 0; r < 1500; ++r)
        many.append({QStringLiteral("Элемент %1").arg(r), QStringLiteral("item %1").arg(r),
                     Repeat(QStringLiteral("х%1").arg(r), r % 37)});
    QTest::newRow("string table with continuations") << headers << many;

    // A file of several FAT sectors.
    QVector<QStringList> rows20k;
    // r % 97 limits the third column to 97 distinct strings, while the first column holds 20000
    // distinct ones.
    for (int r = 0; r < 20000; ++r)
        rows20k.append({QStringLiteral("R%1").arg(r), QStringLiteral("0603"), QString::number(r % 97)});
    QTest::newRow("20000 rows") << headers << rows20k;

    // A full sheet: more FAT sectors than the header lists, chained
    // through DIFAT sectors.
    QStringList wide;
    for (int c = 0; c < 12; ++c)
        wide.append(QStringLiteral("Столбец %1").arg(c));
    QVector<QStringList> full;
    full.reserve(KVXlsMaxRows - 1);
    // KVXlsMaxRows - 1 data rows plus the header fill every row a sheet allows. (r * 12 + c) %
    // 5000 keeps the cell texts to 5000 distinct strings.
    for (int r = 0; r < KVXlsMaxRows - 1; ++r) {
        QStringList row;
        for (int c = 0; c < 12; ++c)
            row.append(QString::number((r * 12 + c) % 5000));
        full.append(row);
    }
    QTest::newRow("full sheet") << wide << full;
}

void TestXlsWriter::ReadsBackSameCells()
{
    QFETCH(QStringList, headers);
    QFETCH(QVector<QStringList>, rows);
    const TKVExportGrid grid = MakeGrid(headers, rows, QStringLiteral("Проверка"));
    const QString fileName = KVTest::TempPath(QStringLiteral("cells"), QStringLiteral(".xls"));
    KVWriteXls(grid, fileName);
    // Each 512-byte FAT sector lists 128 sectors, so the header's 109 cover 109 × 128 × 512 =
    // 7,143,424 bytes. A larger file means the writer had to chain further FAT sectors.
    if (QByteArray(QTest::currentDataTag()) == "full sheet") // FAT sectors past the header's 109
        QVERIFY(QFileInfo(fileName).size() > 109 * 128 * 512);
    const TReadBack back = ReadBack(fileName);
    CompareWithGrid(back, grid);
    QCOMPARE(back.SheetName, QStringLiteral("Проверка"));
}

// Headers A and B with rows x/A, x/y and y/empty give seven text cells over four distinct strings.
// A appears both as a header and as a cell.
void TestXlsWriter::SharesRepeatedStrings()
{
    const TKVExportGrid grid = MakeGrid({QStringLiteral("A"), QStringLiteral("B")},
                                        {{QStringLiteral("x"), QStringLiteral("A")},
                                         {QStringLiteral("x"), QStringLiteral("y")},
                                         {QStringLiteral("y"), QString()}});
    const QString fileName = KVTest::TempPath(QStringLiteral("shared"), QStringLiteral(".xls"));
    KVWriteXls(grid, fileName);
    const TReadBack back = ReadBack(fileName);
    CompareWithGrid(back, grid);
    QCOMPARE(back.StringCount, 4u); // A, B, x, y
    // With no title, the sheet takes the default name Лист1.
    QCOMPARE(back.SheetName, QStringLiteral("Лист1"));

    // SST: 7 text cells refer to the 4 strings.
    for (const TRecord &record : Records(KVBuildXlsWorkbook(grid)))
        if (record.Type == 0x00FC) {
            QCOMPARE(record.U32(0), 7u);
            QCOMPARE(record.U32(4), 4u);
        }
}

// Reads the string table with the local parser and checks it, and its EXTSST index, against the
// grid.
void TestXlsWriter::StringTableSpansRecords()
{
    // Strings of every size, some longer than several records (beyond what
    // the reader above follows), one longer than a cell may hold.
    QStringList headers = {QStringLiteral("A"), QStringLiteral("B")};
    QVector<QStringList> rows;
    for (int r = 0; r < 700; ++r)
        rows.append({QStringLiteral("Строка %1").arg(r), Repeat(QStringLiteral("ab"), r * 7)});
    // The first text is 100 characters over KVXlsMaxCellText and must be cut to that length. The
    // 30000-character one must be kept whole.
    rows.append({Repeat(QStringLiteral("Ω"), KVXlsMaxCellText + 100), Repeat(QStringLiteral("x"), 30000)});
    const TKVExportGrid grid = MakeGrid(headers, rows);
    // The expected table holds the distinct non-empty texts, each cut to KVXlsMaxCellText, in the
    // order they first appear reading row by row, header first. The SST must follow that order
    // exactly.
    QStringList expected;
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            if (!grid.Text(c, r).isEmpty() && !expected.contains(grid.Text(c, r).left(KVXlsMaxCellText)))
                expected.append(grid.Text(c, r).left(KVXlsMaxCellText));

    const QByteArray stream = KVBuildXlsWorkbook(grid);
    QVector<int> positions;
    const QVector<TRecord> records = Records(stream, &positions);
    // 8224 bytes is the largest record body the format allows.
    for (const TRecord &record : records)
        QVERIFY(record.Data.size() <= 8224);
    const QStringList strings = SstStrings(records);
    QCOMPARE(strings.size(), expected.size());
    QCOMPARE(strings.last().size(), 30000);
    QCOMPARE(strings.at(strings.size() - 2), Repeat(QStringLiteral("Ω"), KVXlsMaxCellText));
    QVERIFY(strings == expected);

    // EXTSST points at the first string of every bucket: its stream offset
    // and its offset inside its record.
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).Type != 0x00FF)
            continue;
        const TRecord &ext = records.at(i);
        // dsst is the number of strings per bucket. Each following 8-byte entry holds the stream
        // offset of the bucket's first string, its offset within its record counted from the
        // record header, and two bytes the test does not read.
        const int dsst = ext.U16(0);
        QVERIFY(dsst >= 8);
        const int buckets = (ext.Data.size() - 2) / 8;
        // One bucket per dsst strings, rounded up; for example, 20 strings with dsst 8 give 3
        // buckets.
        QCOMPARE(buckets, int((strings.size() + dsst - 1) / dsst));
        for (int k = 0; k < buckets; ++k) {
            const quint32 at = ext.U32(2 + 8 * k);
            const int inRecord = ext.U16(2 + 8 * k + 4);
            // The stream offset must point at the 2-byte character count of that bucket's first
            // string.
            QCOMPARE(qFromLittleEndian<quint16>(stream.constData() + at), quint16(strings.at(k * dsst).size()));
            // Subtracting the in-record offset must land exactly on the header of the SST or of a
            // CONTINUE record.
            const int recordPos = int(at) - inRecord;
            QVERIFY(positions.contains(recordPos));
            const quint16 type = records.at(positions.indexOf(recordPos)).Type;
            QVERIFY(type == 0x00FC || type == 0x003C);
        }
    }
}

// Builds the workbook stream in memory and decodes its FONT, XF, cell and COLINFO records. It
// checks the styles of the header row, the row captions and plain cells, and the column widths.
void TestXlsWriter::WritesFormatsAndWidths()
{
    TKVExportGrid grid = MakeGrid({QStringLiteral("Название"), QStringLiteral("Номинал")},
                                  {{QStringLiteral("R1"), QStringLiteral("10 кОм")}, {QString(), QString()}});
    // Column 0 is set to 64 pixels; column 1 keeps the 101 that MakeGrid gave it.
    grid.SetColWidth(0, 64);
    const QVector<TRecord> records = Records(KVBuildXlsWorkbook(grid));

    QVector<TRecord> fonts, xfs;
    QHash<QPair<int, int>, int> cellXf; // (column, row) -> XF
    QVector<TRecord> colInfos;
    for (const TRecord &record : records) {
        if (record.Type == 0x0031)
            fonts.append(record);
        else if (record.Type == 0x00E0)
            xfs.append(record);
        else if (record.Type == 0x00FD || record.Type == 0x0201)
            cellXf.insert({record.U16(2), record.U16(0)}, record.U16(4));
        else if (record.Type == 0x007D)
            colInfos.append(record);
    }
    // The stream must open with a BOF record and end with EOF.
    QCOMPARE(records.first().Type, quint16(0x0809));
    QCOMPARE(records.last().Type, quint16(0x000A));
    QCOMPARE(xfs.size(), 21 + 2); // the built-in ones, header and row caption

    struct TXf { int Weight; quint8 Align; quint16 Borders; int Pattern; int Fore; };
    // Finds a cell's XF, then its font. BIFF has no font index 4, so indices from 4 on sit one
    // lower in the list of FONT records. The weight is at offset 6 of the font body. From the XF
    // body come the alignment byte, the border line styles, the fill pattern (top 6 bits of the
    // field at 14) and the fill colour index (low 7 bits at 18).
    auto xfOf = [&](int ACol, int ARow) {
        const TRecord &xf = xfs.at(cellXf.value({ACol, ARow}));
        const int font = xf.U16(0);
        const TRecord &fontRecord = fonts.at(font >= 4 ? font - 1 : font);
        return TXf{fontRecord.U16(6), quint8(xf.Data.at(6)), xf.U16(10),
                   int(xf.U32(14) >> 26), xf.U16(18) & 0x7F};
    };
    for (int c = 0; c < 2; ++c) {
        const TXf header = xfOf(c, 0);
        QCOMPARE(header.Weight, 700);
        QCOMPARE(header.Align, quint8(0x11)); // left, centred vertically
        QCOMPARE(header.Borders, quint16(0x1111)); // thin lines on four sides
        QCOMPARE(header.Pattern, 1);
        QCOMPARE(header.Fore, 8 + 14); // silver
    }
    for (int r = 1; r <= 2; ++r) {
        QVERIFY(cellXf.contains({0, r})); // the empty caption keeps its white fill
        const TXf caption = xfOf(0, r);
        QCOMPARE(caption.Weight, 400);
        QCOMPARE(caption.Align, quint8(0x11));
        QCOMPARE(caption.Borders, quint16(0));
        QCOMPARE(caption.Pattern, 1);
        QCOMPARE(caption.Fore, 8 + 1); // white
    }
    // XF 15 is the default cell format, used for text cells with no style of their own.
    QCOMPARE(cellXf.value({1, 1}), 15);  // plain text cell
    QVERIFY(!cellXf.contains({1, 2})); // empty plain cell: nothing written

    // One COLINFO record per column. The width sits at offset 4 of its body, in the units
    // KVXlsColumnWidth returns.
    QCOMPARE(colInfos.size(), 2);
    QCOMPARE(colInfos.at(0).U16(4), KVXlsColumnWidth(64));
    QCOMPARE(colInfos.at(1).U16(4), KVXlsColumnWidth(101));
}

// The expected widths match pixels × 256 / 7 rounded to the nearest integer. For example, 64 × 256
// / 7 = 2340.57 gives 2341, and 160 gives 5851.43, which becomes 5851. Zero or negative pixels
// give 0, and 5000 pixels is held at 255 characters of 256 units.
void TestXlsWriter::ColumnWidthFromPixels_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("width");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << -20 << 0;
    QTest::newRow("one digit") << 7 << 256;
    QTest::newRow("standard column") << 64 << 2341;
    QTest::newRow("wide") << 160 << 5851;
    QTest::newRow("beyond 255 characters") << 5000 << 255 * 256;
}

void TestXlsWriter::ColumnWidthFromPixels()
{
    QFETCH(int, pixels);
    QFETCH(int, width);
    QCOMPARE(int(KVXlsColumnWidth(pixels)), width);
}

void TestXlsWriter::SheetName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString() << QStringLiteral("Лист1");
    QTest::newRow("plain") << QStringLiteral("КТ315 - Параметры") << QStringLiteral("КТ315 - Параметры");
    QTest::newRow("forbidden characters") << QStringLiteral("a/b\\c?d*e:f[g]") << QStringLiteral("a_b_c_d_e_f_g_");
    QTest::newRow("quotes at the ends") << QStringLiteral("'Цены'") << QStringLiteral("Цены");
    QTest::newRow("long") << Repeat(QStringLiteral("Я"), 40) << Repeat(QStringLiteral("Я"), 31);
    QTest::newRow("only quotes") << QStringLiteral("''") << QStringLiteral("Лист1");
}

void TestXlsWriter::SheetName()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(KVXlsSheetName(title), name);
}

// A grid one row or one column past the sheet limits is refused with EFileError before any file is
// created. Exactly KVXlsMaxCols columns is accepted.
void TestXlsWriter::RefusesGridLargerThanSheet()
{
    const QString fileName = KVTest::TempPath(QStringLiteral("large"), QStringLiteral(".xls"));
    QVERIFY_THROWS_EXCEPTION(EFileError, KVWriteXls(TKVExportGrid(2, KVXlsMaxRows + 1), fileName));
    QVERIFY_THROWS_EXCEPTION(EFileError, KVWriteXls(TKVExportGrid(KVXlsMaxCols + 1, 2), fileName));
    QVERIFY(!QFile::exists(fileName));
    KVWriteXls(TKVExportGrid(KVXlsMaxCols, 2), fileName);
    QCOMPARE(ReadBack(fileName).Error, FREEXL_OK);
}

// The old 100000-byte file must be replaced. The smaller size shows that none of its tail is left,
// and freexl reads the new workbook.
void TestXlsWriter::ReplacesExistingFile()
{
    const QString fileName = KVTest::TempPath(QStringLiteral("replace"), QStringLiteral(".xls"));
    QFile old(fileName);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    const TKVExportGrid grid = MakeGrid({QStringLiteral("A")}, {{QStringLiteral("1")}});
    KVWriteXls(grid, fileName);
    CompareWithGrid(ReadBack(fileName), grid);
    QVERIFY(QFileInfo(fileName).size() < 100000);
}

void TestXlsWriter::FailedWriteKeepsOldFile()
{
    // The disk fills up in the middle of the workbook: the old file stays.
    const QString fileName = KVTest::TempPath(QStringLiteral("full"), QStringLiteral(".xls"));
    const QByteArray before(20000, 'o');
    QFile old(fileName);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(before);
    old.close();
    QVector<QStringList> rows;
    for (int r = 0; r < 2000; ++r)
        rows.append({QStringLiteral("Резистор %1").arg(r)});
    const TKVExportGrid grid = MakeGrid({QStringLiteral("Название")}, rows);
    // Under the 10000-byte write limit, the 2000-row workbook cannot be written in full. The
    // message must name the file and the cause, and the old 20000 bytes must stay as they were.
    KVTest::TWriteLimit full(10000);
    try {
        KVWriteXls(grid, fileName);
        QFAIL("no error raised");
    } catch (const EFileError &error) {
        QCOMPARE(error.Message(), QStringLiteral("Не удалось записать файл %1: на диске нет свободного места").arg(fileName));
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
}

void TestXlsWriter::ReportsUnwritableFile()
{
    // The file lies in a folder the test never creates, so it cannot be written. The error message
    // must still name the file.
    const QString fileName = KVTest::TempPath(QStringLiteral("nofolder"), QString()) + QStringLiteral("/list.xls");
    try {
        KVWriteXls(MakeGrid({QStringLiteral("A")}, {}), fileName);
        QFAIL("no error raised");
    } catch (const EFileError &error) {
        QVERIFY2(error.Message().contains(QStringLiteral("list.xls")), qPrintable(error.Message()));
    }
}

QTEST_GUILESS_MAIN(TestXlsWriter)
#include "test_xlswriter.moc"

// Price lists far larger than any real one: each is read by a child process
// (this program with --read), whose peak memory the parent takes from the
// system once the child has ended. A refusal must come with a Russian
// reason, and no reading may take 1 GB, whatever the file holds.

#include "exchange/CsvReader.h"
#include "exchange/ExportGrid.h"
#include "exchange/SheetFile.h"
#include "exchange/frmExportDataToFile.h"
#include "model/Errors.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <zip.h>

#include <cstring>

#include <sys/resource.h>

namespace {

// A mebibyte, used both for file sizes and for the child's peak memory.
constexpr qint64 MB = 1024 * 1024;

// The XML of a part made on the fly from a head, a unit repeated and a
// tail, so that neither the test nor libzip holds it whole.
struct TRepeatedXml
{
    QByteArray Head;
    QByteArray Unit;
    qint64 Count = 0;
    QByteArray Tail;

    // For example Head of 5 bytes, Unit of 3, Count 2 and Tail of 4 give 15 bytes.
    qint64 Size() const { return Head.size() + Unit.size() * Count + Tail.size(); }
    // AAt..: the bytes from offset AAt, at most ALength.
    qint64 Read(qint64 AAt, char *AData, qint64 ALength) const
    {
        qint64 done = 0;
        // Each pass copies from one piece: Head, the Unit copy holding the offset, or Tail. With
        // the sizes above, offset 9 is past Head and before 11, so it is Unit offset (9 - 5) % 3 =
        // 1, and at most 2 bytes are taken.
        while (done < ALength && AAt + done < Size()) {
            const qint64 at = AAt + done;
            const QByteArray *piece = &Head;
            qint64 offset = at;
            if (at >= Head.size() + Unit.size() * Count) {
                piece = &Tail;
                offset = at - Head.size() - Unit.size() * Count;
            } else if (at >= Head.size()) {
                piece = &Unit;
                offset = (at - Head.size()) % Unit.size();
            }
            const qint64 take = qMin(ALength - done, qint64(piece->size()) - offset);
            std::memcpy(AData + done, piece->constData() + offset, size_t(take));
            done += take;
        }
        // Fewer than ALength bytes come back only at the end of the data, and 0 past it, which
        // libzip reads as the end.
        return done;
    }
};

struct TSourceState
{
    // Not owned; the XML must outlive the zip_close that drains this source.
    const TRepeatedXml *Xml;
    qint64 At = 0;
};

zip_int64_t RepeatedSource(void *AState, void *AData, zip_uint64_t ALength, zip_source_cmd_t ACommand)
{
    auto *state = static_cast<TSourceState *>(AState);
    switch (ACommand) {
    // Reading restarts from the beginning each time libzip opens the source.
    case ZIP_SOURCE_OPEN: state->At = 0; return 0;
    case ZIP_SOURCE_READ: {
        const qint64 got = state->Xml->Read(state->At, static_cast<char *>(AData), qint64(ALength));
        state->At += got;
        return got;
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(AData);
        zip_stat_init(stat);
        // The whole uncompressed size is reported up front without building the XML, which is what
        // Size() allows.
        stat->size = zip_uint64_t(state->Xml->Size());
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The list of commands this source answers, ended by -1.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
    }
}

const QByteArray MainNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const QByteArray RelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A workbook of one worksheet whose XML is ASheet, packed with the fastest
// compression (the repeated XML packs to almost nothing).
QString Workbook(const TRepeatedXml &ASheet)
{
    const QString file = KVTest::TempPath(QStringLiteral("big"), QStringLiteral(".xlsx"));
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        qFatal("cannot create %s", qPrintable(file));
    const QList<QPair<const char *, QByteArray>> small = {
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + RelType + "officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/workbook.xml", "<workbook " + MainNs + "><sheets><sheet name=\"Прайс\" sheetId=\"1\" r:id=\"rId1\"/>"
                            "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + RelType + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
    };
    // zip_source_buffer neither copies nor frees these bytes, and they are read only at zip_close;
    // keep holds a reference to each part until then.
    QList<QByteArray> keep;
    for (const auto &part : small) {
        keep << part.second;
        zip_source_t *source = zip_source_buffer(zip, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        if (!source || zip_file_add(zip, part.first, source, 0) < 0)
            qFatal("cannot add %s", part.first);
    }
    // The callback reads this stack state during zip_close below, which runs before the function
    // returns.
    TSourceState state{&ASheet};
    zip_source_t *source = zip_source_function(zip, RepeatedSource, &state);
    const zip_int64_t index = source ? zip_file_add(zip, "xl/worksheets/sheet1.xml", source, 0) : -1;
    // Level 1 is the fastest deflate; the repeated XML still packs small, so the test file stays
    // small on disk.
    if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0)
        qFatal("cannot add the sheet");
    if (zip_close(zip) != 0)
        qFatal("cannot write %s", qPrintable(file));
    return file;
}

QByteArray SheetHead()
{
    // A sheet opened but not closed; the matching tail comes from the caller.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + MainNs + "><sheetData>";
}

// A .csv file of AHead and then AUnit until the file has ABytes.
QString CsvFile(const QByteArray &AHead, const QByteArray &AUnit, qint64 ABytes)
{
    const QString file = KVTest::TempPath(QStringLiteral("big"), QStringLiteral(".csv"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(file));
    out.write(AHead);
    QByteArray block;
    // Units are joined into a block of at least 1 MB, so there are few writes; whole blocks are
    // written, and the file can pass ABytes by up to one block.
    while (block.size() < MB)
        block += AUnit;
    for (qint64 written = AHead.size(); written < ABytes; written += block.size())
        out.write(block);
    return file;
}

// The child: reads the file and tells the outcome on one line.
int ReadInChild(const QString &AFileName)
{
    QTextStream out(stdout);
    try {
        const TKVExportGrid grid = KVReadSheetFile(AFileName);
        // Results go to stdout as one line, read by the parent; a refusal also exits with 0, so
        // only a crash changes the exit code.
        out << "read " << grid.RowCount() << ' ' << grid.ColCount() << Qt::endl;
    } catch (const EKVError &e) {
        out << "refused " << e.Message() << Qt::endl;
    }
    return 0;
}

// The largest resident size any ended child of this process had, in bytes.
qint64 ChildrenPeakMemory()
{
    struct rusage usage {};
    // RUSAGE_CHILDREN gives the largest peak among all children waited for so far, so each data
    // row checks every earlier child as well. ru_maxrss is taken in kilobytes, hence the * 1024.
    getrusage(RUSAGE_CHILDREN, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

class TestSheetLimits : public QObject
{
    Q_OBJECT

private slots:
    void hugeFilesAreRefusedEarlyWithinMemory_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        const QByteArray row = "<row><c t=\"inlineStr\"><is><t>KT315A</t></is></c><c><v>1.5</v></c></row>";
        QTest::newRow("xlsx, a 500 MB sheet")
            << Workbook({SheetHead(), row, 500 * MB / row.size(), "</sheetData></worksheet>"})
            << QStringLiteral("часть xl/worksheets/sheet1.xml книги слишком велика");
        // Rows are counted as they come, though they hold nothing.
        QTest::newRow("xlsx, 200 MB of empty rows")
            << Workbook({SheetHead(), "<row/>", 200 * MB / 6, "</sheetData></worksheet>"})
            << QStringLiteral("в файле больше 1048576 строк");
        QTest::newRow("xlsx, one cell of 100 million characters")
            << Workbook({SheetHead() + "<row><c t=\"inlineStr\"><is><t>", "0123456789", 10 * 1000 * 1000,
                         "</t></is></c></row></sheetData></worksheet>"})
            << QStringLiteral("текст ячеек длиннее 64000000 символов");
        QTest::newRow("xlsx, a cell at the sheet's far corner")
            << Workbook({SheetHead(), "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>", 1,
                         "</sheetData></worksheet>"})
            << QStringLiteral("допускается не больше 4000000 ячеек");
        QTest::newRow("csv, 200 MB of rows")
            << CsvFile("Название;Цена;Примечание\n", "KT315A;1,5;транзистор\n", 200 * MB)
            << QStringLiteral("в файле больше 1048576 строк");
        // The quote opened before the digits is never closed, so the whole 200 MB lands in one
        // cell.
        QTest::newRow("csv, 200 MB in one cell")
            << CsvFile("Название;Цена\nKT315A;\"", "0123456789", 200 * MB)
            << QStringLiteral("текст ячеек длиннее 64000000 символов");
        // One row of about 200 million separators, so the column limit is the first to be hit.
        QTest::newRow("csv, 200 MB of separators") << CsvFile("a", ";", 200 * MB)
                                                   << QStringLiteral("в строке больше 16384 столбцов");
    }
    void hugeFilesAreRefusedEarlyWithinMemory()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QProcess child;
        // The reading happens in a separate process so that its peak memory can be measured on its
        // own, apart from the test program's.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), file});
        QVERIFY(child.waitForFinished(240000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        // The file is removed before any check, so a failing row does not leave hundreds of
        // megabytes behind.
        QFile::remove(file);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(output.startsWith(QStringLiteral("refused Не удалось открыть")), qPrintable(output));
        QVERIFY2(output.contains(reason), qPrintable(output));
        QVERIFY2(ChildrenPeakMemory() < 1024 * MB, qPrintable(QString::number(ChildrenPeakMemory() / MB)));
    }

    // The readers take a file a piece at a time: what straddles two pieces
    // reads as it would in one.
    void csvPiecesJoinWhereTheyMeet_data()
    {
        QTest::addColumn<QByteArray>("across");
        QTest::addColumn<QString>("cell");
        QTest::newRow("doubled quote") << QByteArray("\"a\"\"b\"") << QStringLiteral("a\"b");
        QTest::newRow("line end of two characters") << QByteArray("x\r\ny") << QStringLiteral("x");
        QTest::newRow("letter of two bytes") << QByteArray("жж") << QStringLiteral("жж");
    }
    void csvPiecesJoinWhereTheyMeet()
    {
        QFETCH(QByteArray, across);
        QFETCH(QString, cell);
        const qint64 piece = MB;
        for (int shift = 1; shift < across.size(); ++shift) {
            // "a;b\n" plus the z's plus ';' come to piece - shift bytes, so across begins shift
            // bytes before the 1 MB boundary. The loop puts every split inside across on that
            // boundary.
            QByteArray bytes = "a;b\n" + QByteArray(piece - 4 - shift - 1, 'z') + ';' + across + ";c\nd;e\n";
            QCOMPARE(bytes.indexOf(across), piece - shift);
            const TKVExportGrid grid = KVParseCsv(bytes, QString());
            QCOMPARE(grid.Text(1, 1), cell);
            // A header row, the row ending in across, and d;e make 3 rows; with x\r\ny the line
            // end inside across adds a fourth.
            QCOMPARE(grid.RowCount(), across.contains('\r') ? 4 : 3);
            QCOMPARE(grid.Text(0, grid.RowCount() - 1), QStringLiteral("d"));
        }
    }

    void longCellsShowCutInTheSheetView()
    {
        TKVExportGrid grid(2, 1);
        const QString text(60 * 1000 * 1000, QLatin1Char('x'));
        grid.SetText(0, 0, text);
        grid.SetText(1, 0, QStringLiteral("KT315A"));
        TKVExportGridModel model(grid);
        const QString shown = model.data(model.index(0, 0)).toString();
        // The display text is cut to ShownCellLength and ends with an ellipsis (U+2026), while the
        // EditRole keeps all 60 million characters.
        QCOMPARE(shown.size(), TKVExportGridModel::ShownCellLength);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString().size(), text.size());
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("KT315A"));
    }
};

int main(int argc, char *argv[])
{
    // With exactly --read and a path, the program acts as the child that reads one file, with no
    // GUI, and never runs the tests.
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        QCoreApplication app(argc, argv);
        return ReadInChild(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestSheetLimits test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_sheetlimits.moc"

/*
 * Tests the HTML export writer, which turns an export grid into a windows-1251 page with CRLF line
 * ends. The whole page is compared byte for byte with an expected page converted by the C
 * library's iconv rather than by the writer's own table. Smaller cases cover a table with only the
 * header row, an empty title, and escaping then encoding of single strings. Further cases cover a
 * round trip through every code page byte and progress calls at every hundredth row. The last case
 * writes over an existing file and writes to a path whose folder is not created, which must throw
 * EFileError.
 */
#include "core/KVProgress.h"
#include "exchange/ExportGrid.h"
#include "exchange/HtmlWriter.h"
#include "model/Errors.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>

#include <iconv.h>

namespace {

// Converts with the C library's iconv, independently of the writer's table.
QByteArray Iconv(const QByteArray &AInput, const char *AFrom, const char *ATo)
{
    // iconv_open takes the target encoding first and the source second. On failure it returns
    // (iconv_t)-1, and the helper returns an empty array.
    iconv_t cd = iconv_open(ATo, AFrom);
    if (cd == iconv_t(-1))
        return {};
    QByteArray input = AInput;
    // Four bytes per input byte plus 16 is room enough for the conversions used here. The largest
    // case turns one code page byte into UTF-8, which needs at most three bytes.
    QByteArray output(input.size() * 4 + 16, '\0');
    char *in = input.data();
    size_t inLeft = size_t(input.size());
    char *out = output.data();
    size_t outLeft = size_t(output.size());
    // One call converts the whole input. An input byte or character with no mapping makes iconv
    // return -1, and the marker string is returned instead.
    const size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1))
        return QByteArray("<iconv failed>");
    // outLeft is the unused tail of the buffer, so cutting it off keeps only the converted bytes.
    output.truncate(output.size() - qsizetype(outLeft));
    return output;
}

QByteArray ToCp1251(const QString &AText)
{
    return Iconv(AText.toUtf8(), "UTF-8", "WINDOWS-1251");
}

TKVExportGrid MakeGrid(const QVector<TKVExportListColumn> &AColumns, const QVector<TKVExportListRow> &ARows,
                       const QString &ATitle)
{
    TKVNoProgress progress;
    // TKVNoProgress keeps loading silent, so only the page building in
    // ReportsProgressEveryHundredRows records progress calls.
    return KVLoadExportGrid(AColumns, ARows, ATitle, progress);
}

// The page as it should read, with LF line ends and @SITE@ for the site.
const char *const ExpectedPage =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\n"
    "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
    "<html>\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\n"
    "<title>Резисторы &lt;SMD&gt; &amp; &#937;</title>\n"
    "<style type=\"text/css\">\n"
    "body {\n"
    "font-family: Verdana, Arial, Helvetica, sans-serif;\n"
    "font-size: 8pt;\n"
    "font-style: normal;\n"
    "line-height: normal;\n"
    "font-weight: normal;\n"
    "font-variant: normal;\n"
    "text-transform: none;\n"
    "color: #000000;\n"
    "text-decoration: none;\n"
    "margin: 0px;\n"
    "background-color: #FFFFFF;}\n"
    "table {\n"
    "font-family: Verdana, Arial, Helvetica, sans-serif;\n"
    "font-size: 8pt;\n"
    "font-style: normal;\n"
    "line-height: normal;\n"
    "font-weight: normal;\n"
    "font-variant: normal;\n"
    "text-transform: none;\n"
    "color: #000000;\n"
    "text-decoration: none;}\n"
    "td {\n"
    "font-family: Verdana, Arial, Helvetica, sans-serif;\n"
    "font-size: 8pt;\n"
    "font-style: normal;\n"
    "line-height: normal;\n"
    "font-weight: normal;\n"
    "font-variant: normal;\n"
    "text-transform: none;\n"
    "color: #000000;\n"
    "text-decoration: none;}\n"
    "th {\n"
    "font-family: Verdana, Arial, Helvetica, sans-serif;\n"
    "font-size: 8pt;\n"
    "font-style: normal;\n"
    "line-height: normal;\n"
    "font-weight: normal;\n"
    "font-variant: normal;\n"
    "text-transform: none;\n"
    "color: #000000;\n"
    "text-decoration: none;}\n"
    ".table_head {\n"
    "font-family: Verdana, Arial, Helvetica, sans-serif;\n"
    "font-size: 8pt;\n"
    "font-style: normal;\n"
    "line-height: normal;\n"
    "font-weight: bold;\n"
    "font-variant: normal;\n"
    "text-transform: none;\n"
    "color: #000000;\n"
    "text-decoration: none;\n"
    "background-color: #CCCCCC;\n"
    "border-top-width: 1px;\n"
    "border-right-width: 1px;\n"
    "border-bottom-width: 1px;\n"
    "border-left-width: 1px;\n"
    "border-top-style: solid;\n"
    "border-right-style: solid;\n"
    "border-bottom-style: solid;\n"
    "border-left-style: solid;\n"
    "border-top-color: #FFFFFF;\n"
    "border-right-color: #666666;\n"
    "border-bottom-color: #666666;\n"
    "border-left-color: #FFFFFF;}\n"
    ".table_item {\n"
    "font-family: Verdana, Arial, Helvetica, sans-serif;\n"
    "font-size: 8pt;\n"
    "font-style: normal;\n"
    "line-height: normal;\n"
    "font-weight: normal;\n"
    "font-variant: normal;\n"
    "text-transform: none;\n"
    "color: #000000;\n"
    "text-decoration: none;\n"
    "border-right-width: 1px;\n"
    "border-bottom-width: 1px;\n"
    "border-top-style: none;\n"
    "border-right-style: solid;\n"
    "border-bottom-style: solid;\n"
    "border-left-style: none;\n"
    "border-right-color: #CCCCCC;\n"
    "border-bottom-color: #CCCCCC;}\n"
    "a:link {\n"
    "font-family: Verdana, Arial, Helvetica, sans-serif;\n"
    "font-size: 8pt;\n"
    "font-style: normal;\n"
    "line-height: normal;\n"
    "font-weight: normal;\n"
    "font-variant: normal;\n"
    "text-transform: none;\n"
    "color: #0033CC;\n"
    "text-decoration: none;}\n"
    "a:visited {\n"
    "font-family: Verdana, Arial, Helvetica, sans-serif;\n"
    "font-size: 8pt;\n"
    "font-style: normal;\n"
    "line-height: normal;\n"
    "font-weight: normal;\n"
    "font-variant: normal;\n"
    "text-transform: none;\n"
    "color: #993366;\n"
    "text-decoration: none;}\n"
    "a:hover {\n"
    "font-family: Verdana, Arial, Helvetica, sans-serif;\n"
    "font-size: 8pt;\n"
    "font-style: normal;\n"
    "line-height: normal;\n"
    "font-weight: normal;\n"
    "font-variant: normal;\n"
    "text-transform: none;\n"
    "color: #0033CC;\n"
    "text-decoration: underline;}\n"
    "a:active {\n"
    "font-family: Verdana, Arial, Helvetica, sans-serif;\n"
    "font-size: 8pt;\n"
    "font-style: normal;\n"
    "line-height: normal;\n"
    "font-weight: normal;\n"
    "font-variant: normal;\n"
    "text-transform: none;\n"
    "color: #0033CC;\n"
    "text-decoration: underline;}\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">\n"
    "\n"
    "<tr>\n"
    "<td width=\"120\" class=\"table_head\">Название</td>\n"
    "<td width=\"80\" class=\"table_head\">Номинал, &#937;</td>\n"
    "<td width=\"0\" class=\"table_head\"></td>\n"
    "</tr>\n"
    "<tr>\n"
    "<td class=\"table_item\">R1 &amp; R2</td>\n"
    "<td class=\"table_item\">10 кОм</td>\n"
    "<td class=\"table_item\">&lt;b&gt;жирный&lt;/b&gt;</td>\n"
    "</tr>\n"
    "<tr>\n"
    "<td class=\"table_item\">&nbsp;</td>\n"
    "<td class=\"table_item\">5 &#956;Ф → 5 µФ</td>\n"
    "<td class=\"table_item\">&nbsp;</td>\n"
    "</tr>\n"
    "</table>\n"
    "<p>Справочные данные экспортированы из программы <a href=\"@SITE@\">Kovrin</a>.<br />\n"
    "Больше справочной информации Вы можете найти на сайте.</p>\n"
    "</body>\n"
    "</html>\n";

// The text is taken by value and rewritten in this order: site placeholder, LF to CRLF, then the
// arrow. After that the text holds only code page characters and references, ready for iconv.
QByteArray Expected(QString AText)
{
    AText.replace(QStringLiteral("@SITE@"), KVProgramSiteUrl);
    AText.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Characters outside the code page are spelled as references above,
    // except the arrow, which stands for its own reference here.
    AText.replace(QStringLiteral("→"), QStringLiteral("&#8594;"));
    return ToCp1251(AText);
}

TKVExportGrid GoldenGrid()
{
    // The third column has an empty name and width 0. The second row has an empty first cell and
    // only one further cell. The expected page shows the empty first cell and the missing third
    // cell as &nbsp;, while the markup in row one is escaped.
    return MakeGrid({{QStringLiteral("Название"), 120}, {QStringLiteral("Номинал, Ω"), 80}, {QString(), 0}},
                    {{QStringLiteral("R1 & R2"), {QStringLiteral("10 кОм"), QStringLiteral("<b>жирный</b>")}},
                     {QString(), {QStringLiteral("5 μФ → 5 µФ")}}},
                    QStringLiteral("Резисторы <SMD> & Ω"));
}

// Records every progress call as a short line.
class TRecordedProgress final : public IKVProgress
{
public:
    // Calls holds one line per call, in call order. The progress type argument is not recorded.
    QStringList Calls;
    void InitProgress(int AMin, int AMax, TProgressInfoType, int APos) override
    {
        Calls << QStringLiteral("init %1..%2 at %3").arg(AMin).arg(AMax).arg(APos);
    }
    void ChangeProgress(int APos) override { Calls << QStringLiteral("pos %1").arg(APos); }
    void ShowProgress() override { Calls << QStringLiteral("show"); }
    void HideProgress() override { Calls << QStringLiteral("hide"); }
};

} // namespace

class TestHtmlWriter : public QObject
{
    Q_OBJECT

private slots:
    void WritesGoldenPage();
    void ListWithoutRowsGivesHeaderRowOnly();
    void EmptyTitleGivesEmptyTitleElement();
    void EscapesAndEncodes_data();
    void EscapesAndEncodes();
    void EncodesEveryWindows1251Character();
    void ReportsProgressEveryHundredRows();
    void WritesFileOrRaises();
};

void TestHtmlWriter::WritesGoldenPage()
{
    const QByteArray page = KVBuildHtmlPage(GoldenGrid());
    const QByteArray expected = Expected(QString::fromUtf8(ExpectedPage));
    // A failed iconv conversion would leave the marker here, and the comparison would then test
    // against the marker instead of a real page.
    QVERIFY(!expected.startsWith("<iconv"));
    if (page != expected) {
        // On a mismatch this finds the first differing byte and shows 40 bytes from each side,
        // percent-encoded, so non-ASCII bytes stay readable in the message.
        qsizetype at = 0;
        while (at < page.size() && at < expected.size() && page.at(at) == expected.at(at))
            ++at;
        QFAIL(qPrintable(QStringLiteral("differs at byte %1: written \"%2\", expected \"%3\"")
                             .arg(at)
                             .arg(QString::fromLatin1(page.mid(at, 40).toPercentEncoding()),
                                  QString::fromLatin1(expected.mid(at, 40).toPercentEncoding()))));
    }
}

void TestHtmlWriter::ListWithoutRowsGivesHeaderRowOnly()
{
    // With no rows and an empty title, the table holds the blank line after its opening tag and
    // the header row only.
    const QByteArray page = KVBuildHtmlPage(MakeGrid({{QStringLiteral("A"), 50}, {QStringLiteral("B"), 60}}, {}, {}));
    const QByteArray table = "<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">\r\n\r\n"
                             "<tr>\r\n"
                             "<td width=\"50\" class=\"table_head\">A</td>\r\n"
                             "<td width=\"60\" class=\"table_head\">B</td>\r\n"
                             "</tr>\r\n"
                             "</table>\r\n";
    QVERIFY2(page.contains(table), page.constData());
    QCOMPARE(page.count("<tr>"), 1);
    QVERIFY(page.endsWith("</html>\r\n"));
}

void TestHtmlWriter::EmptyTitleGivesEmptyTitleElement()
{
    const QByteArray page = KVBuildHtmlPage(MakeGrid({{QStringLiteral("A"), 50}}, {{QStringLiteral("1"), {}}}, {}));
    // An empty title string gives an empty title element between CRLF line ends.
    QVERIFY(page.contains("\r\n<title></title>\r\n"));
}

void TestHtmlWriter::EscapesAndEncodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("html");
    QTest::newRow("plain") << QStringLiteral("BC547 0,5 Вт") << QByteArray("BC547 0,5 \xC2\xF2");
    QTest::newRow("markup") << QStringLiteral("<b>x</b>") << QByteArray("&lt;b&gt;x&lt;/b&gt;");
    QTest::newRow("ampersand") << QStringLiteral("R1 & R2") << QByteArray("R1 &amp; R2");
    QTest::newRow("entity as text") << QStringLiteral("&amp;&#937;") << QByteArray("&amp;amp;&amp;#937;");
    QTest::newRow("quotes") << QStringLiteral("\"a\" 'b'") << QByteArray("&quot;a&quot; &#39;b&#39;");
    QTest::newRow("Ё and ё") << QStringLiteral("Ёё") << QByteArray("\xA8\xB8");
    QTest::newRow("ohm") << QStringLiteral("10 Ω") << QByteArray("10 &#937;");
    QTest::newRow("ohm sign") << QStringLiteral("\u2126") << QByteArray("&#8486;");
    QTest::newRow("micro sign") << QStringLiteral("µ") << QByteArray("\xB5");
    QTest::newRow("Greek mu") << QStringLiteral("μ") << QByteArray("&#956;");
    QTest::newRow("arrows") << QStringLiteral("→↑") << QByteArray("&#8594;&#8593;");
    QTest::newRow("number sign and euro") << QStringLiteral("№€") << QByteArray("\xB9\x88");
    QTest::newRow("Latin accent") << QStringLiteral("é") << QByteArray("&#233;");
    QTest::newRow("beyond the basic plane") << QStringLiteral("😀") << QByteArray("&#128512;");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("&#65533;");
}

void TestHtmlWriter::EscapesAndEncodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, html);
    // Escaping runs first, so an ampersand typed in the text becomes &amp; ("entity as text"). The
    // references that encoding adds afterwards are not escaped again.
    QCOMPARE(KVHtmlEncodeCp1251(KVHtmlEscape(text)), html);
}

void TestHtmlWriter::EncodesEveryWindows1251Character()
{
    // Every byte from 1 to 255 is turned into one character by iconv and must encode back to the
    // same single byte.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == 0x98) // no character
            continue;
        const QByteArray single(1, char(byte));
        const QString text = QString::fromUtf8(Iconv(single, "WINDOWS-1251", "UTF-8"));
        // A size of 1 also fails if iconv failed, because the marker text is longer than one
        // character.
        QCOMPARE(text.size(), 1);
        QCOMPARE(KVHtmlEncodeCp1251(text), single);
    }
}

void TestHtmlWriter::ReportsProgressEveryHundredRows()
{
    QVector<TKVExportListRow> rows;
    // There are 201 rows of one cell each, so row indices run from 0 to 200.
    for (int r = 0; r < 201; ++r)
        rows.append({QString::number(r), {}});
    TRecordedProgress progress;
    KVBuildHtmlPage(MakeGrid({{QStringLiteral("A"), 50}}, rows, {}), &progress);
    // Expected calls: init over 0..201 at 0, then show, then one position call for each of rows 0,
    // 100 and 200, which are the multiples of a hundred up to 200, then hide.
    const QStringList expected = {QStringLiteral("init 0..201 at 0"), QStringLiteral("show"), QStringLiteral("pos 0"),
                                  QStringLiteral("pos 100"), QStringLiteral("pos 200"), QStringLiteral("hide")};
    QCOMPARE(progress.Calls, expected);
}

void TestHtmlWriter::WritesFileOrRaises()
{
    const TKVExportGrid grid = GoldenGrid();
    const QString fileName = KVTest::TempPath(QStringLiteral("page"), QStringLiteral(".html"));
    // A 50000-byte file is written first, and the read-back must equal the built page exactly.
    // This shows KVWriteHtml replaces the file instead of writing over its start and leaving old
    // bytes behind.
    QFile old(fileName);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(50000, 'x'));
    old.close();
    KVWriteHtml(grid, fileName);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), KVBuildHtmlPage(grid));

    // The path puts page.html inside a folder the test never creates, so KVWriteHtml must throw
    // EFileError.
    const QString badName = KVTest::TempPath(QStringLiteral("nofolder"), QString()) + QStringLiteral("/page.html");
    QVERIFY_THROWS_EXCEPTION(EFileError, KVWriteHtml(grid, badName));
}

// The GUI-less main fits because these tests build pages and files without any widgets.
QTEST_GUILESS_MAIN(TestHtmlWriter)
#include "test_htmlwriter.moc"

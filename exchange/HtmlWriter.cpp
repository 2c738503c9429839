/*
 * Writes the export grid as an HTML 4.01 page in windows-1251. KVBuildHtmlPage collects the pieces
 * in order: a head with the doctype, charset, title and style rules, a header row from grid row 0,
 * one table row for each further grid row, and a footer. It joins them with CRLF and only then
 * turns the whole text into bytes with KVHtmlEncodeCp1251. Texts are escaped before that encoding,
 * so the character references the encoder adds are not escaped again. KVWriteHtml writes the
 * finished bytes with KVWriteFileSafely and throws EFileError with its message.
 */
#include "exchange/HtmlWriter.h"

#include "core/KVProgress.h"
#include "core/SafeFile.h"
#include "exchange/ExportGrid.h"
#include "model/Errors.h"

#include <QHash>
#include <QStringList>

// Linked from the footer, where it is escaped before it goes into the href attribute.
const QString KVProgramSiteUrl = QStringLiteral("https://kovrin.example/");

namespace {

// Code points of windows-1251 bytes 0x80..0xBF; bytes 0xC0..0xFF are the
// letters А..я, U+0410..U+044F in order. Byte 0x98 holds no character.
const char16_t Cp1251Row8B[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The byte of a code point in windows-1251, or -1 when it has none.
int Cp1251Byte(char32_t ACode)
{
    // The reverse table is built once, on the first call; entries of zero are skipped, so no code
    // point maps to the byte that holds no character.
    static const QHash<char32_t, int> High = [] {
        QHash<char32_t, int> table;
        for (int i = 0; i < 64; ++i)
            if (Cp1251Row8B[i] != 0)
                table.insert(Cp1251Row8B[i], 0x80 + i);
        return table;
    }();
    // ASCII maps to itself. The letters are found by arithmetic: U+0430 gives 0x0430 - 0x0410 +
    // 0xC0 = 0xE0.
    if (ACode < 0x80)
        return int(ACode);
    if (ACode >= 0x0410 && ACode <= 0x044F)
        return int(ACode - 0x0410 + 0xC0);
    // A result of -1 makes KVHtmlEncodeCp1251 write a numeric character reference instead.
    return High.value(ACode, -1);
}

// Every line of the page ends in CRLF, including the style rules.
const QString Eol = QStringLiteral("\r\n");

// A style rule: the selector line, then one declaration a line, the closing
// brace right after the last one.
QString Rule(const QString &ASelector, const QStringList &ADeclarations)
{
    // Rule("td", {"a;", "b;"}) gives "td {\r\na;\r\nb;}\r\n": the declarations are joined with
    // line ends, and the brace follows the last one directly.
    return ASelector + QStringLiteral(" {") + Eol + ADeclarations.join(Eol) + QStringLiteral("}") + Eol;
}

// Returns nine declarations; callers append more with << on the returned list before passing it to
// Rule.
QStringList FontDeclarations(const QString &AWeight, const QString &AColour, const QString &ADecoration)
{
    return {QStringLiteral("font-family: Verdana, Arial, Helvetica, sans-serif;"),
            QStringLiteral("font-size: 8pt;"),
            QStringLiteral("font-style: normal;"),
            QStringLiteral("line-height: normal;"),
            QStringLiteral("font-weight: ") + AWeight + QLatin1Char(';'),
            QStringLiteral("font-variant: normal;"),
            QStringLiteral("text-transform: none;"),
            QStringLiteral("color: ") + AColour + QLatin1Char(';'),
            QStringLiteral("text-decoration: ") + ADecoration + QLatin1Char(';')};
}

QString StyleRules()
{
    const QString normal = QStringLiteral("normal");
    const QString black = QStringLiteral("#000000");
    const QString none = QStringLiteral("none");
    QString rules;
    // The body gets the common font plus margin and background; table, td and th get the font
    // alone.
    rules += Rule(QStringLiteral("body"), FontDeclarations(normal, black, none)
                  << QStringLiteral("margin: 0px;") << QStringLiteral("background-color: #FFFFFF;"));
    for (const char *selector : {"table", "td", "th"})
        rules += Rule(QLatin1String(selector), FontDeclarations(normal, black, none));
    // .table_head styles the header cells and .table_item the data cells that KVBuildHtmlPage
    // writes; the link rules below differ only in colour and underline.
    rules += Rule(QStringLiteral(".table_head"), FontDeclarations(QStringLiteral("bold"), black, none)
                  << QStringLiteral("background-color: #CCCCCC;")
                  << QStringLiteral("border-top-width: 1px;") << QStringLiteral("border-right-width: 1px;")
                  << QStringLiteral("border-bottom-width: 1px;") << QStringLiteral("border-left-width: 1px;")
                  << QStringLiteral("border-top-style: solid;") << QStringLiteral("border-right-style: solid;")
                  << QStringLiteral("border-bottom-style: solid;") << QStringLiteral("border-left-style: solid;")
                  << QStringLiteral("border-top-color: #FFFFFF;") << QStringLiteral("border-right-color: #666666;")
                  << QStringLiteral("border-bottom-color: #666666;") << QStringLiteral("border-left-color: #FFFFFF;"));
    rules += Rule(QStringLiteral(".table_item"), FontDeclarations(normal, black, none)
                  << QStringLiteral("border-right-width: 1px;") << QStringLiteral("border-bottom-width: 1px;")
                  << QStringLiteral("border-top-style: none;") << QStringLiteral("border-right-style: solid;")
                  << QStringLiteral("border-bottom-style: solid;") << QStringLiteral("border-left-style: none;")
                  << QStringLiteral("border-right-color: #CCCCCC;") << QStringLiteral("border-bottom-color: #CCCCCC;"));
    rules += Rule(QStringLiteral("a:link"), FontDeclarations(normal, QStringLiteral("#0033CC"), none));
    rules += Rule(QStringLiteral("a:visited"), FontDeclarations(normal, QStringLiteral("#993366"), none));
    const QString underline = QStringLiteral("underline");
    rules += Rule(QStringLiteral("a:hover"), FontDeclarations(normal, QStringLiteral("#0033CC"), underline));
    rules += Rule(QStringLiteral("a:active"), FontDeclarations(normal, QStringLiteral("#0033CC"), underline));
    return rules;
}

// The meta charset must match the bytes KVHtmlEncodeCp1251 produces. Head opens the body and table
// that Foot closes, so the two are used as a pair.
QString Head(const QString &ATitle)
{
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"") + Eol
        + QStringLiteral("\"http://www.w3.org/TR/html4/loose.dtd\">") + Eol
        + QStringLiteral("<html>") + Eol
        + QStringLiteral("<head>") + Eol
        + QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">") + Eol
        + QStringLiteral("<title>") + KVHtmlEscape(ATitle) + QStringLiteral("</title>") + Eol
        + QStringLiteral("<style type=\"text/css\">") + Eol
        + StyleRules()
        + QStringLiteral("</style>") + Eol
        + QStringLiteral("</head>") + Eol
        + QStringLiteral("<body>") + Eol
        + QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">") + Eol;
}

// Ends without a line end; KVBuildHtmlPage appends the final one after the join.
QString Foot()
{
    return QStringLiteral("</table>") + Eol
        + QStringLiteral("<p>Справочные данные экспортированы из программы <a href=\"") + KVHtmlEscape(KVProgramSiteUrl)
        + QStringLiteral("\">Kovrin</a>.<br />") + Eol
        + QStringLiteral("Больше справочной информации Вы можете найти на сайте.</p>") + Eol
        + QStringLiteral("</body>") + Eol
        + QStringLiteral("</html>");
}

} // namespace

// Both kinds of quote are escaped, so the result fits inside attribute values as well as text.
// Other characters are copied unchanged, and the reserve is only a lower bound.
QString KVHtmlEscape(const QString &AText)
{
    QString result;
    result.reserve(AText.size());
    for (QChar c : AText) {
        switch (c.unicode()) {
        case '&': result += QStringLiteral("&amp;"); break;
        case '<': result += QStringLiteral("&lt;"); break;
        case '>': result += QStringLiteral("&gt;"); break;
        case '"': result += QStringLiteral("&quot;"); break;
        case '\'': result += QStringLiteral("&#39;"); break;
        default: result += c;
        }
    }
    return result;
}

// Works one code point at a time. A surrogate pair becomes one reference, so U+1F600 gives
// "&#128512;". A lone surrogate becomes U+FFFD, which has no windows-1251 byte and is written as
// "&#65533;".
QByteArray KVHtmlEncodeCp1251(const QString &AText)
{
    QByteArray result;
    result.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        char32_t code = AText.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < AText.size() && AText.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(AText.at(i), AText.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(code))
            code = QChar::ReplacementCharacter;
        const int byte = Cp1251Byte(code);
        if (byte >= 0)
            result.append(char(byte));
        else
            result += "&#" + QByteArray::number(quint32(code)) + ';';
    }
    return result;
}

QByteArray KVBuildHtmlPage(const TKVExportGrid &AGrid, IKVProgress *AProgress)
{
    // The page is a sequence of pieces, each followed by a line end.
    QStringList pieces;
    pieces << Head(AGrid.Title);
    // The header row is written only when the grid has rows; each cell carries its column width in
    // pixels.
    if (AGrid.RowCount() > 0) {
        pieces << QStringLiteral("<tr>");
        for (int c = 0; c < AGrid.ColCount(); ++c)
            pieces << QStringLiteral("<td width=\"") + QString::number(AGrid.ColWidth(c))
                          + QStringLiteral("\" class=\"table_head\">") + KVHtmlEscape(AGrid.Text(c, 0))
                          + QStringLiteral("</td>");
        pieces << QStringLiteral("</tr>");
    }
    // Data rows are 1..RowCount-1. The qMax makes an empty grid give 0 rather than -1.
    const int rowCount = qMax(0, AGrid.RowCount() - 1);
    if (AProgress) {
        AProgress->InitProgress(0, rowCount, witCreating, 0);
        AProgress->ShowProgress();
    }
    for (int r = 1; r <= rowCount; ++r) {
        // Progress moves at data rows 0, 100, 200 and so on; no final value is set before the
        // hide.
        if (AProgress && (r - 1) % 100 == 0)
            AProgress->ChangeProgress(r - 1);
        pieces << QStringLiteral("<tr>");
        for (int c = 0; c < AGrid.ColCount(); ++c) {
            const QString &text = AGrid.Text(c, r);
            // An empty text is written as &nbsp;, so the cell is never empty.
            pieces << QStringLiteral("<td class=\"table_item\">")
                          + (text.isEmpty() ? QStringLiteral("&nbsp;") : KVHtmlEscape(text))
                          + QStringLiteral("</td>");
        }
        pieces << QStringLiteral("</tr>");
    }
    pieces << Foot();
    if (AProgress)
        AProgress->HideProgress();
    // The join puts CRLF between pieces, and one more follows the footer; encoding happens last,
    // after all escaping.
    return KVHtmlEncodeCp1251(pieces.join(Eol) + Eol);
}

// AProgress may be null. The whole page is built in memory before anything is written.
void KVWriteHtml(const TKVExportGrid &AGrid, const QString &AFileName, IKVProgress *AProgress)
{
    const QByteArray page = KVBuildHtmlPage(AGrid, AProgress);
    QString error;
    if (!KVWriteFileSafely(AFileName, page, &error))
        throw EFileError(error);
}

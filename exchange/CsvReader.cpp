#include "exchange/CsvReader.h"

#include "core/SafeFile.h"
#include "exchange/ExportGrid.h"
#include "exchange/SheetLimits.h"
#include "model/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVector>

#include <optional>

namespace {

// Characters 0x80..0xFF of windows-1251; 0x98 is unassigned.
const char16_t Cp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415,
    0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431,
    0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
    0x044E, 0x044F,
};

QString FromCp1251(const QByteArray &ABytes)
{
    QString text(ABytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : ABytes) {
        const auto code = quint8(byte);
        *out++ = QChar(code < 0x80 ? char16_t(code) : Cp1251High[code - 0x80]);
    }
    return text;
}

// The lines of the text's start as the parser would cut them, quotes
// respected, with the count of each candidate separator outside quotes.
struct TLineCounts
{
    int Semicolon = 0;
    int Comma = 0;
    int Tab = 0;
    int Of(QChar ASeparator) const
    {
        return ASeparator == u';' ? Semicolon : ASeparator == u',' ? Comma : Tab;
    }
};

QVector<TLineCounts> FirstLineCounts(const QString &AText, int AMaxLines)
{
    QVector<TLineCounts> lines(1);
    bool quoted = false;
    // A quote opens a quoted cell only at the start of a cell, whichever of
    // the candidates turns out to be the separator.
    bool cellStart = true;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < AText.size() && AText.at(i + 1) == u'"')
                    ++i;
                else
                    quoted = false;
            }
            continue;
        }
        const bool wasStart = cellStart;
        cellStart = c == u';' || c == u',' || c == u'\t' || c == u'\n' || c == u'\r';
        if (c == u'"' && wasStart) {
            quoted = true;
        } else if (c == u';') {
            ++lines.last().Semicolon;
        } else if (c == u',') {
            ++lines.last().Comma;
        } else if (c == u'\t') {
            ++lines.last().Tab;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < AText.size() && AText.at(i + 1) == u'\n')
                ++i;
            if (lines.size() == AMaxLines || i + 1 == AText.size())
                break;
            lines.append(TLineCounts());
        }
    }
    return lines;
}

// "sep=;" as the first line, as some spreadsheets write it.
bool SeparatorLine(const QString &AText, QChar &ASeparator, qsizetype &ANext)
{
    if (!AText.startsWith(QLatin1String("sep="), Qt::CaseInsensitive) || AText.size() < 5)
        return false;
    const QChar c = AText.at(4);
    qsizetype next = 5;
    if (next < AText.size() && AText.at(next) != u'\r' && AText.at(next) != u'\n')
        return false;
    if (next < AText.size() && AText.at(next) == u'\r')
        ++next;
    if (next < AText.size() && AText.at(next) == u'\n')
        ++next;
    ASeparator = c;
    ANext = next;
    return true;
}

[[noreturn]] void Refuse(const QString &AReason)
{
    throw EFileError(AReason);
}

} // namespace

QChar KVCsvSeparator(const QString &AText)
{
    QChar named;
    qsizetype next = 0;
    if (SeparatorLine(AText, named, next))
        return named;
    const QVector<TLineCounts> lines = FirstLineCounts(AText, 20);
    // The separator cuts most lines into as many cells as the first line;
    // then the one that cuts more; then ';', tab, ',' in this order (a
    // decimal comma is the usual reason for a comma on every line).
    QChar best = u';';
    int bestSame = -1;
    int bestCount = 0;
    for (const QChar candidate : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        const int first = lines.constFirst().Of(candidate);
        if (first == 0)
            continue;
        int same = 0;
        for (const TLineCounts &line : lines)
            same += line.Of(candidate) == first ? 1 : 0;
        if (same > bestSame || (same == bestSame && first > bestCount)) {
            best = candidate;
            bestSame = same;
            bestCount = first;
        }
    }
    return best;
}

QString KVCsvDecode(const QByteArray &ABytes)
{
    if (ABytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(ABytes.constData() + 3, ABytes.size() - 3);
    if (ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(ABytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                               : QStringConverter::Utf16BE);
        return decoder(ABytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(ABytes);
    if (!utf8.hasError())
        return text;
    return FromCp1251(ABytes);
}

namespace {

constexpr qint64 ChunkBytes = qint64(1) << 20;

// Cuts decoded text into rows and cells as it comes, piece by piece, and
// counts what it keeps against the sheet limits.
class TCsvParser
{
public:
    explicit TCsvParser(QChar ASeparator) : FSeparator(ASeparator) {}

    void Feed(QStringView AText);
    // The end of the text; raises EFileError when it ends inside quotes.
    void Finish();
    TKVExportGrid Grid(const QString &ATitle);

private:
    void EndCell();
    void EndRow();
    void CheckText() const
    {
        if (FChars + FCell.size() > KVSheetLimits::MaxTextChars)
            Refuse(KVSheetLimits::TooMuchText());
    }

    QChar FSeparator;
    QVector<QStringList> FRows;
    QStringList FRow;
    QString FCell;
    int FCols = 0;
    qint64 FChars = 0;
    int FLine = 1;
    int FQuoteLine = 0;
    bool FQuoted = false;
    bool FCellStarted = false;
    bool FQuoteSeen = false; // a quote inside quotes: the end, or the first of two
    bool FCrSeen = false;    // a carriage return ended a row: a line feed after it ends nothing more
    bool FQuotedCr = false;  // the last character in quotes was a carriage return
};

void TCsvParser::EndCell()
{
    FChars += FCell.size();
    FRow << FCell;
    FCell.clear();
    FCellStarted = false;
    if (FRow.size() > KVSheetLimits::MaxCols)
        Refuse(KVSheetLimits::TooManyCols());
}

void TCsvParser::EndRow()
{
    EndCell();
    FCols = qMax(FCols, int(FRow.size()));
    FRows << FRow;
    FRow.clear();
    if (FRows.size() > KVSheetLimits::MaxRows)
        Refuse(KVSheetLimits::TooManyRows());
    if (qint64(FCols) * FRows.size() > KVSheetLimits::MaxCells)
        Refuse(KVSheetLimits::TooManyCells(QStringLiteral("файл"), FRows.size(), FCols));
}

void TCsvParser::Feed(QStringView AText)
{
    const qsizetype size = AText.size();
    const QChar *text = AText.data();
    qsizetype at = 0;
    while (at < size) {
        const QChar c = text[at];
        if (FCrSeen) {
            FCrSeen = false;
            if (c == u'\n') {
                ++at;
                continue;
            }
        }
        if (FQuoteSeen) {
            FQuoteSeen = false;
            if (c == u'"') {
                FCell += u'"';
                ++at;
                continue;
            }
            FQuoted = false;
        }
        if (FQuoted) {
            // A run of the quoted text up to a quote or a line end.
            qsizetype end = at;
            while (end < size && text[end] != u'"' && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            if (end > at)
                FQuotedCr = false;
            FCell.append(text + at, end - at);
            at = end;
            if (at == size)
                break;
            const QChar stop = text[at++];
            if (stop == u'"') {
                FQuotedCr = false;
                FQuoteSeen = true;
            } else {
                // Line ends inside quotes belong to the cell; "\r\n" counts
                // as one line.
                FCell += stop;
                if (stop == u'\r' || !FQuotedCr)
                    ++FLine;
                FQuotedCr = stop == u'\r';
            }
            continue;
        }
        if (c == u'"' && !FCellStarted) {
            FQuoted = true;
            FCellStarted = true;
            FQuoteLine = FLine;
            ++at;
        } else if (c == FSeparator) {
            EndCell();
            ++at;
        } else if (c == u'\n' || c == u'\r') {
            EndRow();
            FCrSeen = c == u'\r';
            ++FLine;
            ++at;
        } else {
            // A quote inside a cell that did not start with one is a
            // character of the text.
            qsizetype end = at + 1;
            while (end < size && text[end] != FSeparator && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            FCell.append(text + at, end - at);
            FCellStarted = true;
            at = end;
        }
    }
    CheckText();
}

void TCsvParser::Finish()
{
    if (FQuoteSeen) {
        FQuoteSeen = false;
        FQuoted = false;
    }
    if (FQuoted)
        Refuse(QStringLiteral("кавычка, открытая в строке %1, не закрыта (файл обрезан или поврежден)")
                   .arg(FQuoteLine));
    // The last line may lack its line end.
    if (FCellStarted || !FRow.isEmpty())
        EndRow();
}

TKVExportGrid TCsvParser::Grid(const QString &ATitle)
{
    TKVExportGrid grid(FCols, int(FRows.size()));
    grid.Title = ATitle;
    for (int c = 0; c < FCols; ++c)
        grid.SetColWidth(c, c == 0 ? 200 : c == 2 ? 300 : 100);
    for (int r = 0; r < FRows.size(); ++r) {
        const QStringList &cells = FRows.at(r);
        for (int c = 0; c < cells.size(); ++c)
            grid.SetText(c, r, cells.at(c));
    }
    FRows.clear();
    return grid;
}

// Whether the bytes end inside a character of several UTF-8 bytes.
bool EndsInsideUtf8Sequence(const QByteArray &ABytes)
{
    for (int back = 1; back <= 3 && back <= ABytes.size(); ++back) {
        const auto byte = quint8(ABytes.at(ABytes.size() - back));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back;
    }
    return false;
}

enum TCsvEncoding { ceUtf8, ceUtf8Marked, ceUtf16LE, ceUtf16BE, ceCp1251 };

// One pass over the bytes of ASource in the given encoding. Answers false,
// reading no further, when unmarked UTF-8 was asked for and the bytes are
// not UTF-8.
bool ParseStream(QIODevice &ASource, TCsvEncoding AEncoding, const QString &ATitle, TKVExportGrid &AGrid)
{
    if (!ASource.seek(0))
        Refuse(ASource.errorString());
    QStringDecoder decoder(AEncoding == ceUtf16LE   ? QStringConverter::Utf16LE
                           : AEncoding == ceUtf16BE ? QStringConverter::Utf16BE
                                                    : QStringConverter::Utf8);
    const bool wide = AEncoding == ceUtf16LE || AEncoding == ceUtf16BE;
    std::optional<TCsvParser> parser;
    for (bool first = true;; first = false) {
        QByteArray bytes = ASource.read(ChunkBytes);
        if (bytes.isEmpty() && !ASource.atEnd())
            Refuse(ASource.errorString());
        const bool last = bytes.isEmpty() || ASource.atEnd();
        if (first && bytes.isEmpty())
            Refuse(QStringLiteral("файл пуст"));
        if (first && wide)
            bytes.remove(0, 2); // the byte order mark
        else if (first && AEncoding == ceUtf8Marked)
            bytes.remove(0, 3);
        // A text never holds a zero byte unless it is UTF-16: a workbook,
        // an archive or a picture under a .csv name does.
        if (!wide && bytes.contains('\0'))
            Refuse(QStringLiteral("файл не является текстом с разделителями (CSV)"));
        const QString text = AEncoding == ceCp1251 ? FromCp1251(bytes) : decoder(bytes);
        if (AEncoding == ceUtf8 && (decoder.hasError() || (last && EndsInsideUtf8Sequence(bytes))))
            return false;
        qsizetype at = 0;
        if (first) {
            QChar separator;
            if (!SeparatorLine(text, separator, at)) {
                // The first lines tell the separator; a line cut by the
                // piece's end is left out of the count.
                const qsizetype lineEnd = last ? text.size() : text.lastIndexOf(u'\n');
                separator = KVCsvSeparator(lineEnd > 0 ? text.left(lineEnd) : text);
            }
            parser.emplace(separator);
        }
        parser->Feed(QStringView(text).mid(at));
        if (last)
            break;
    }
    parser->Finish();
    AGrid = parser->Grid(ATitle);
    return true;
}

// The encoding the first bytes name: a byte order mark, else UTF-8 until
// shown otherwise.
TCsvEncoding EncodingOf(QIODevice &ASource)
{
    const QByteArray head = ASource.peek(3);
    if (head.startsWith("\xFF\xFE"))
        return ceUtf16LE;
    if (head.startsWith("\xFE\xFF"))
        return ceUtf16BE;
    return head.startsWith("\xEF\xBB\xBF") ? ceUtf8Marked : ceUtf8;
}

// Reads the whole of ASource, a piece at a time: at most one piece of the
// file is held besides what the grid keeps.
TKVExportGrid ParseSource(QIODevice &ASource, const QString &ATitle)
{
    TKVExportGrid grid;
    const TCsvEncoding encoding = EncodingOf(ASource);
    if (ParseStream(ASource, encoding, ATitle, grid))
        return grid;
    // Not UTF-8 after all: the other encoding in use, from the start.
    ParseStream(ASource, ceCp1251, ATitle, grid);
    return grid;
}

} // namespace

TKVExportGrid KVParseCsv(const QByteArray &ABytes, const QString &ATitle)
{
    QBuffer buffer;
    buffer.setData(ABytes);
    buffer.open(QIODevice::ReadOnly);
    return ParseSource(buffer, ATitle);
}

TKVExportGrid KVReadCsv(const QString &AFileName)
{
    const QString shown = QFileInfo(AFileName).fileName();
    QFile file;
    QString error;
    if (!KVOpenRegularFile(AFileName, file, &error))
        throw EFileError(error);
    try {
        return ParseSource(file, QFileInfo(AFileName).completeBaseName());
    } catch (const EFileError &e) {
        throw EFileError(QStringLiteral("Не удалось открыть файл \"%1\": %2.").arg(shown, e.Message()));
    }
}

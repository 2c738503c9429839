#include "exchange/CsvReader.h"

#include "core/SafeFile.h"
#include "exchange/ExportGrid.h"
#include "model/Errors.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QVector>

namespace {

constexpr qint64 MaxGridCells = qint64(20) * 1000 * 1000;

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

TKVExportGrid KVParseCsv(const QByteArray &ABytes, const QString &ATitle)
{
    if (ABytes.isEmpty())
        Refuse(QStringLiteral("файл пуст"));
    const bool wide = ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF");
    // A text never holds a zero byte unless it is UTF-16: a workbook, an
    // archive or a picture under a .csv name does.
    if (!wide && ABytes.contains('\0'))
        Refuse(QStringLiteral("файл не является текстом с разделителями (CSV)"));
    const QString text = KVCsvDecode(ABytes);
    QChar separator;
    qsizetype at = 0;
    if (!SeparatorLine(text, separator, at))
        separator = KVCsvSeparator(text);

    QVector<QStringList> rows;
    QStringList row;
    QString cell;
    int line = 1;
    int quoteLine = 0;
    bool quoted = false;
    bool cellStarted = false;
    const qsizetype size = text.size();
    for (; at < size; ++at) {
        const QChar c = text.at(at);
        if (quoted) {
            if (c == u'"') {
                if (at + 1 < size && text.at(at + 1) == u'"') {
                    cell += u'"';
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && (at + 1 >= size || text.at(at + 1) != u'\n')))
                    ++line;
                cell += c;
            }
        } else if (c == u'"' && !cellStarted) {
            quoted = true;
            cellStarted = true;
            quoteLine = line;
        } else if (c == separator) {
            row << cell;
            cell.clear();
            cellStarted = false;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && at + 1 < size && text.at(at + 1) == u'\n')
                ++at;
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            cellStarted = false;
            ++line;
        } else {
            // A quote inside a cell that did not start with one is a
            // character of the text.
            cell += c;
            cellStarted = true;
        }
    }
    if (quoted)
        Refuse(QStringLiteral("кавычка, открытая в строке %1, не закрыта (файл обрезан или поврежден)")
                   .arg(quoteLine));
    // The last line may lack its line end.
    if (cellStarted || !row.isEmpty()) {
        row << cell;
        rows << row;
    }
    int cols = 0;
    for (const QStringList &r : std::as_const(rows))
        cols = qMax(cols, int(r.size()));
    // The grid keeps every cell of the rectangle: a file of a few long lines
    // and many short ones must not ask for more than memory holds.
    if (qint64(cols) * rows.size() > MaxGridCells)
        Refuse(QStringLiteral("файл слишком велик (%1 строк, %2 столбцов)").arg(rows.size()).arg(cols));
    TKVExportGrid grid(cols, int(rows.size()));
    grid.Title = ATitle;
    for (int c = 0; c < cols; ++c)
        grid.SetColWidth(c, c == 0 ? 200 : c == 2 ? 300 : 100);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        for (int c = 0; c < cells.size(); ++c)
            grid.SetText(c, r, cells.at(c));
    }
    return grid;
}

TKVExportGrid KVReadCsv(const QString &AFileName)
{
    const QString shown = QFileInfo(AFileName).fileName();
    QByteArray bytes;
    QString error;
    if (!KVReadRegularFile(AFileName, bytes, &error))
        throw EFileError(error);
    try {
        return KVParseCsv(bytes, QFileInfo(AFileName).completeBaseName());
    } catch (const EFileError &e) {
        throw EFileError(QStringLiteral("Не удалось открыть файл \"%1\": %2.").arg(shown, e.Message()));
    }
}

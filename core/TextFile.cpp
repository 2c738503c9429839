/*
 * Reads and writes small text files whose encoding is chosen line by line. LineSpans, a template
 * used for both bytes and strings, cuts text at "\n", "\r\n" or a lone "\r". KVDecodeText drops a
 * leading BOM and decodes each byte line through KVDecodeLine, which tries UTF-8 and falls back to
 * windows-1251. The line break bytes are copied unchanged. Writing always goes through
 * KVWriteFileSafely as UTF-8. Both KVSplitLines overloads share LineSpans, so splitting matches
 * decoding.
 */
#include "core/TextFile.h"

#include "core/SafeFile.h"

#include <QStringDecoder>

namespace {

// Code points of windows-1251 bytes 0x80..0xFF. Byte 0x98 has no character
// of its own; it is kept as the control character of the same number so that
// no byte is lost.
const char16_t Cp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Each byte yields exactly one UTF-16 unit. Bytes below 0x80 keep their value, and any other byte
// b is looked up at index b - 0x80, so byte 0xC0 reads entry 0x40.
QString DecodeCp1251(const QByteArray &ABytes)
{
    QString result;
    result.reserve(ABytes.size());
    for (char c : ABytes) {
        const auto b = static_cast<unsigned char>(c);
        result.append(QChar(b < 0x80 ? char16_t(b) : Cp1251High[b - 0x80]));
    }
    return result;
}

// Positions of the lines of AText: each line's start and length, and the
// length of the break that ends it (0 for a last line without one).
struct TLineSpan
{
    // Index of the line's first unit within the whole text.
    qsizetype Start;
    // Length of the line, not counting its break.
    qsizetype Length;
    // 1 for "\n" or a lone "\r", 2 for "\r\n", and 0 only for a final line with no break.
    qsizetype Break;
};

template <typename TText>
QList<TLineSpan> LineSpans(const TText &AText)
{
    QList<TLineSpan> spans;
    qsizetype start = 0;
    const qsizetype size = AText.size();
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = AText.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        // Trace of "a\r\nb": at i = 1 the "\r" is followed by "\n", so the span is {0, 1, 2}. Then
        // i moves to 2 and start to 3, and after the loop {3, 1, 0} is added.
        qsizetype breakLength = 1;
        if (c == u'\r' && i + 1 < size && AText.at(i + 1) == u'\n')
            breakLength = 2;
        spans.append(TLineSpan{start, i - start, breakLength});
        i += breakLength - 1;
        start = i + 1;
    }
    // For "a\n", start ends equal to size, so no empty last line is added. Empty text gives no
    // spans at all.
    if (start < size)
        spans.append(TLineSpan{start, size - start, 0});
    return spans;
}

} // namespace

QString KVDecodeLine(const QByteArray &ALine, bool *AUtf8)
{
    // A fresh decoder is made on each call, so an error in one line never carries over to the
    // next.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(ALine);
    const bool valid = !utf8.hasError();
    if (AUtf8)
        *AUtf8 = valid;
    // The UTF-8 result is thrown away on any error. Pure ASCII is valid UTF-8 and reads the same
    // either way.
    return valid ? text : DecodeCp1251(ALine);
}

QString KVDecodeText(const QByteArray &ABytes)
{
    // The BOM is stripped only at the very start of the file. A BOM later on stays in its line.
    const QByteArray bytes = ABytes.startsWith(KVUtf8Bom()) ? ABytes.mid(KVUtf8Bom().size()) : ABytes;
    QString text;
    text.reserve(bytes.size());
    for (const TLineSpan &span : LineSpans(bytes)) {
        text += KVDecodeLine(bytes.mid(span.Start, span.Length));
        // Line breaks are plain ASCII in either encoding.
        text += QLatin1String(bytes.constData() + span.Start + span.Length, span.Break);
    }
    return text;
}

bool KVReadTextFile(const QString &AFileName, QString &AText, bool *AExists, QString *AError)
{
    // Cleared first, so every failure returns with AText empty.
    AText.clear();
    QByteArray bytes;
    if (!KVReadRegularFile(AFileName, bytes, AError, AExists))
        return false;
    AText = KVDecodeText(bytes);
    return true;
}

bool KVWriteTextFile(const QString &AFileName, const QString &AText, QString *AError)
{
    // The whole text is encoded in one go. QString::toUtf8 writes no byte order mark.
    return KVWriteFileSafely(AFileName, AText.toUtf8(), AError);
}

QStringList KVSplitLines(const QString &AText)
{
    QStringList lines;
    const QList<TLineSpan> spans = LineSpans(AText);
    lines.reserve(spans.size());
    for (const TLineSpan &span : spans)
        lines.append(AText.mid(span.Start, span.Length));
    return lines;
}

QList<QByteArray> KVSplitLines(const QByteArray &ABytes, QByteArray *AFirstBreak)
{
    QList<QByteArray> lines;
    const QList<TLineSpan> spans = LineSpans(ABytes);
    lines.reserve(spans.size());
    for (const TLineSpan &span : spans)
        lines.append(ABytes.mid(span.Start, span.Length));
    // A single line with no break, or empty input, leaves AFirstBreak empty.
    if (AFirstBreak)
        *AFirstBreak = spans.isEmpty() ? QByteArray() : ABytes.mid(spans.first().Start + spans.first().Length, spans.first().Break);
    return lines;
}

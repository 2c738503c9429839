/*
 * Implements the books' shared text and sort rules: folding and matching filters, reading cells as
 * numbers, dates and moments, and building and comparing per-row sort keys. Filtering is split so
 * that texts are folded once (KVNormalizeFilter, KVFoldFilter) and then matched by
 * KVFoldedFilterPasses; KVFilterPasses does both at once. Sorting is split the same way: KVSortKey
 * reads a cell once through the KVCell readers, KVCompareSortKeys compares the ready keys, and
 * KVCompareCells chains the two.
 */
#include "books/core/BookTypes.h"

#include <QDate>
#include <QDateTime>
#include <QtNumeric>

QLocale KVBookLocale()
{
    return QLocale(QLocale::Russian, QLocale::Russia);
}

QString KVNormalizeFilter(const QString &AText)
{
    // Trimming first drops a leading or trailing line break entirely and only inner ones become
    // spaces, so a stored filter never holds '\n', which KVFoldedFilterPasses treats as a
    // separator in row texts.
    QString text = AText.trimmed();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return KVFoldFilter(text);
}

void KVFoldFilterTo(QStringView AText, char16_t *AOut)
{
    // Case folding runs before the replacement, so a capital Ё, folded to ё here, is caught as
    // well.
    KVFoldCaseTo(AText, AOut);
    const qsizetype size = AText.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (AOut[i] == u'\u0451')
            AOut[i] = u'\u0435';
    }
}

QString KVFoldFilter(QStringView AText)
{
    QString folded(AText.size(), Qt::Uninitialized);
    KVFoldFilterTo(AText, reinterpret_cast<char16_t *>(folded.data()));
    return folded;
}

bool KVFoldedFilterPasses(QStringView AFoldedText, QStringView AFoldedFilter, TFilterType AFilterType)
{
    if (AFoldedFilter.isEmpty())
        return true;
    if (AFilterType != ftStarting)
        return AFoldedText.indexOf(AFoldedFilter) >= 0;
    qsizetype start = 0;
    for (;;) {
        // Tries the start of the text, then the start after each line break: for "abc\nxyz" and
        // filter "xy", start 0 fails, the break at 3 moves start to 4, and "xyz" passes.
        if (AFoldedText.sliced(start).startsWith(AFoldedFilter))
            return true;
        const qsizetype lineBreak = AFoldedText.indexOf(u'\n', start);
        if (lineBreak < 0)
            return false;
        start = lineBreak + 1;
    }
}

bool KVFilterPasses(QStringView AText, QStringView AFilter, TFilterType AFilterType)
{
    if (AFilter.isEmpty())
        return true;
    return KVFoldedFilterPasses(KVFoldFilter(AText), KVFoldFilter(AFilter), AFilterType);
}

qint64 KVCellInteger(const QString &ACell)
{
    bool ok = false;
    const qint64 value = ACell.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

double KVCellReal(const QString &ACell)
{
    const QString text = ACell.trimmed();
    bool ok = false;
    // A text the Russian locale rejects gets a second try in the C locale, which takes a decimal
    // point; failing both gives 0.
    double value = KVBookLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    return ok ? value : 0.0;
}

qint64 KVCellDate(const QString &ACell)
{
    const QDate date = QDate::fromString(ACell.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return date.isValid() ? date.toJulianDay() : 0;
}

qint64 KVCellDateTime(const QString &ACell)
{
    const QString text = ACell.trimmed();
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy hh:mm"));
    if (moment.isValid())
        return moment.date().toJulianDay() * 1440 + moment.time().hour() * 60 + moment.time().minute();
    return KVCellDate(text) * 1440;
}

double KVCellFirstNumber(const QString &ACell)
{
    const qsizetype size = ACell.size();
    const auto digit = [&ACell, size](qsizetype AIndex) {
        return AIndex < size && ACell.at(AIndex) >= u'0' && ACell.at(AIndex) <= u'9';
    };
    const auto separator = [&ACell](qsizetype AIndex) {
        return ACell.at(AIndex) == u',' || ACell.at(AIndex) == u'.';
    };
    for (qsizetype i = 0; i < size; ++i) {
        // A number may begin with a separator followed by a digit, so ",5" reads as 0.5; the scan
        // returns at the first candidate and never looks at later numbers.
        if (!digit(i) && !(separator(i) && digit(i + 1)))
            continue;
        QByteArray number;
        // A minus sign directly in front counts unless it ends "/-", so "-5" gives -5 but "+/-5"
        // gives 5.
        if (i > 0 && ACell.at(i - 1) == u'-' && !(i > 1 && ACell.at(i - 2) == u'/'))
            number += '-';
        qsizetype j = i;
        while (digit(j))
            number += char(ACell.at(j++).unicode());
        // At most one separator is taken, and only when a digit follows it, so "1...5" stops after
        // "1" and "1,5,7" reads 1.5.
        if (j < size && separator(j) && digit(j + 1)) {
            number += '.';
            ++j;
            while (digit(j))
                number += char(ACell.at(j++).unicode());
        }
        // The exponent is appended only when at least one digit follows the optional sign; in "5e"
        // or "5e-" the letter is left out and 5 remains.
        if (j < size && (ACell.at(j) == u'E' || ACell.at(j) == u'e')) {
            qsizetype k = j + 1;
            QByteArray exponent = "e";
            if (k < size && (ACell.at(k) == u'-' || ACell.at(k) == u'+'))
                exponent += char(ACell.at(k++).unicode());
            if (digit(k)) {
                while (digit(k))
                    exponent += char(ACell.at(k++).unicode());
                number += exponent;
            }
        }
        bool ok = false;
        const double value = number.toDouble(&ok);
        return ok && !qIsNaN(value) ? value : -qInf();
    }
    return -qInf();
}

namespace {
template <typename T>
int Compare(T ALeft, T ARight)
{
    return ALeft < ARight ? -1 : (ARight < ALeft ? 1 : 0);
}
} // namespace

void KVFoldCaseTo(QStringView AText, char16_t *AOut)
{
    const qsizetype size = AText.size();
    const char16_t *in = reinterpret_cast<const char16_t *>(AText.utf16());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            AOut[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
            // A surrogate pair is folded as one code point; when folding would give a single-unit
            // character the original pair is kept, so the output length always equals the input
            // length.
            char32_t code = QChar::toCaseFolded(QChar::surrogateToUcs4(c, in[i + 1]));
            if (!QChar::requiresSurrogates(code))
                code = QChar::surrogateToUcs4(c, in[i + 1]);
            AOut[i] = QChar::highSurrogate(code);
            AOut[i + 1] = QChar::lowSurrogate(code);
            ++i;
        } else {
            AOut[i] = char16_t(QChar::toCaseFolded(char32_t(c)));
        }
    }
}

QString KVFoldCase(const QString &AText)
{
    // Most cells of plain lower-case text keep sharing their text.
    const qsizetype size = AText.size();
    const char16_t *chars = reinterpret_cast<const char16_t *>(AText.utf16());
    qsizetype first = 0;
    // Any upper-case ASCII letter or non-ASCII unit stops the scan and forces a full fold, so
    // "abc" is returned as it stands while "aBc" yields a new "abc".
    while (first < size && chars[first] < 0x80 && !(chars[first] >= u'A' && chars[first] <= u'Z'))
        ++first;
    if (first == size)
        return AText;
    QString folded(size, Qt::Uninitialized);
    KVFoldCaseTo(AText, reinterpret_cast<char16_t *>(folded.data()));
    return folded;
}

TKVSortKey KVSortKey(TKVSortKind AKind, const QString &ACell)
{
    TKVSortKey key;
    switch (AKind) {
    case skInteger:
        key.Number = KVCellInteger(ACell);
        break;
    case skReal:
        key.Real = KVCellReal(ACell);
        // A value that orders with nothing would break the sort.
        if (qIsNaN(key.Real))
            key.Real = 0.0;
        break;
    case skDate:
        key.Number = KVCellDate(ACell);
        break;
    case skDateTime:
        key.Number = KVCellDateTime(ACell);
        break;
    case skFirstNumber:
        key.Real = KVCellFirstNumber(ACell);
        // The folded text breaks ties between equal first numbers, including cells without a
        // number, which all hold minus infinity.
        key.Text = KVFoldCase(ACell);
        break;
    case skMagnitude:
        key.Real = KVCellFirstNumber(ACell);
        break;
    case skText:
        key.Text = KVFoldCase(ACell);
        break;
    }
    return key;
}

int KVCompareMagnitudes(const TKVMagnitude &ALeft, const TKVMagnitude &ARight)
{
    if (ALeft.HasNumber != ARight.HasNumber)
        return ALeft.HasNumber ? 1 : -1;
    if (!ALeft.HasNumber)
        return 0;
    // An empty Quantity compares below any non-empty one, which puts the column's own quantity
    // before the others.
    if (const int result = ALeft.Quantity.compare(ARight.Quantity, Qt::CaseSensitive))
        return result < 0 ? -1 : 1;
    return Compare(ALeft.Value, ARight.Value);
}

int KVCompareSortKeys(TKVSortKind AKind, const TKVSortKey &ALeft, const TKVSortKey &ARight)
{
    switch (AKind) {
    case skInteger:
    case skDate:
    case skDateTime:
        return Compare(ALeft.Number, ARight.Number);
    case skReal:
    case skMagnitude:
        return Compare(ALeft.Real, ARight.Real);
    case skFirstNumber:
        // Equal numbers, two minus infinities among them, fall through to the text comparison
        // below.
        if (const int result = Compare(ALeft.Real, ARight.Real))
            return result;
        break;
    case skText:
        break;
    }
    return ALeft.Text.compare(ARight.Text, Qt::CaseSensitive);
}

int KVCompareCells(TKVSortKind AKind, const QString &ALeft, const QString &ARight)
{
    return KVCompareSortKeys(AKind, KVSortKey(AKind, ALeft), KVSortKey(AKind, ARight));
}

QString KVCountPanelText(int ACount)
{
    if (ACount <= 0)
        return QStringLiteral("Нет записей ");
    return QStringLiteral("Записей %1 ").arg(ACount);
}

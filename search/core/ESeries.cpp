/*
 * Computes and formats preferred-number values: E3, E6 and E12 are taken as every 8th, 4th and 2nd
 * entry of the E24 table, E48 as every 2nd entry of E96, and E192 is computed. KVESeriesMantissas
 * builds all seven decades once, in a function-local static. KVNearestESeriesValue scales a decade
 * to the value, KVESeriesOf tries each series in turn through it, and both text functions round
 * with QString::number before they format.
 */
#include "search/core/ESeries.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace {

// Picks indices 0, AStep, 2·AStep, and so on. SE24 with step 8 gives indices 0, 8 and 16, which is
// 10, 22, 47, the E3 decade.
QVector<int> EveryNth(const QVector<int> &ASource, int AStep)
{
    QVector<int> result;
    for (int i = 0; i < ASource.size(); i += AStep)
        result.append(ASource.at(i));
    return result;
}

// E24 cannot be computed: its historic values (2,7 … 4,7, 8,2) differ
// from the rounded powers of ten.
const QVector<int> SE24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                           33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
// E96 mantissas; every second one, starting at 100, is the E48 decade.
const QVector<int> SE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150, 154, 158,
    162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255,
    261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

// E192 is the rounded powers of ten with one historic exception: 920 in
// place of 919.
QVector<int> MakeE192()
{
    QVector<int> result;
    for (int i = 0; i < 192; ++i) {
        // The i-th of 192 steps of a decade, rounded to three digits: i = 0 gives 100, and i = 96
        // gives 100·√10 ≈ 316.
        const int value = int(std::lround(100.0 * std::pow(10.0, i / 192.0)));
        result.append(value == 919 ? 920 : value);
    }
    return result;
}

// Indexed by (exponent3 + 12) / 3, so exponent −12 maps to 0 ("п") and 12 maps to 8 ("Т").
const char16_t *const SPrefixes[] = {u"п", u"н", u"мк", u"м", u"", u"к", u"М", u"Г", u"Т"}; // 1e-12 … 1e12

} // namespace

QString KVESeriesName(TKVESeries ASeries)
{
    static const char *const names[] = {"E3", "E6", "E12", "E24", "E48", "E96", "E192"};
    // Values outside esE3 to esE6… esE192 give an empty string rather than indexing past the
    // table.
    return ASeries >= esE3 && ASeries < esCount ? QLatin1String(names[ASeries]) : QString();
}

const QVector<int> &KVESeriesMantissas(TKVESeries ASeries)
{
    static const std::array<QVector<int>, esCount> series = {
        EveryNth(SE24, 8), EveryNth(SE24, 4), EveryNth(SE24, 2), SE24, EveryNth(SE96, 2), SE96, MakeE192()};
    // An out-of-range series falls back to E24 so the returned reference always refers to a real
    // decade.
    return series[ASeries >= esE3 && ASeries < esCount ? ASeries : esE24];
}

double KVNearestESeriesValue(double AValue, TKVESeries ASeries)
{
    if (!std::isfinite(AValue) || AValue <= 0)
        return 0;
    const QVector<int> &mantissas = KVESeriesMantissas(ASeries);
    const int scale = mantissas.first(); // 10 or 100: the decade's first value
    // The decade of AValue, so that scale <= AValue / unit < 10 * scale.
    double unit = std::pow(10.0, std::floor(std::log10(AValue / scale)));
    // log10 can land just below a whole number, which leaves unit ten times too small and
    // AValue/unit at about 10·scale; this step moves it up to the next decade.
    if (AValue / unit >= 10.0 * scale * (1 - 1e-12))
        unit *= 10;
    double best = 0;
    double bestDistance = 0;
    const auto consider = [&](double ACandidate) {
        const double distance = std::fabs(std::log(AValue / ACandidate));
        // The first candidate is always taken. Later ones must be strictly nearer by more than
        // 1e-12, so on a tie the smaller value wins. For example, with 9,5 in E24 the candidate
        // 9,1 (log ratio 0,043) beats 10 (0,051).
        if (best == 0 || distance < bestDistance - 1e-12) {
            best = ACandidate;
            bestDistance = distance;
        }
    };
    for (int mantissa : mantissas)
        consider(mantissa * unit);
    // The first value of the next decade, e.g. 10·10·0,1 = 10 for 9,5 in E24, so values above the
    // decade's last mantissa can round upward.
    consider(10.0 * scale * unit);
    // Round off the binary noise of the scaling: 4.7 and not 4.7000000001.
    return std::stod(QString::number(best, 'g', 12).toStdString());
}

TKVESeries KVESeriesOf(double AValue)
{
    if (!std::isfinite(AValue) || AValue <= 0)
        return esCount;
    // Series are tried from E3 upward, so 4,7 reports E3 even though E6 to E24 hold it too.
    for (int s = esE3; s < esCount; ++s) {
        const double nearest = KVNearestESeriesValue(AValue, TKVESeries(s));
        if (std::fabs(nearest - AValue) <= 1e-9 * AValue)
            return TKVESeries(s);
    }
    return esCount;
}

QString KVPlainNumberText(double AValue, int ADigits)
{
    if (!std::isfinite(AValue))
        return std::isnan(AValue) ? QStringLiteral("NAN") : AValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (AValue == 0)
        return QStringLiteral("0");
    ADigits = qBound(1, ADigits, 15);
    const double magnitude = std::fabs(AValue);
    QString text;
    if (magnitude < 1e-15 || magnitude >= 1e15) {
        // With ADigits = 6, the value 1,5e20 prints as "1.50000E+20". The mantissa loses its
        // trailing zeros and point, giving "1,5E20".
        text = QString::number(AValue, 'E', ADigits - 1);
        // "1.500000E+20" → "1,5E20"
        const qsizetype e = text.indexOf(QLatin1Char('E'));
        QString mantissa = text.left(e);
        int exponent = text.mid(e + 1).toInt();
        if (mantissa.contains(QLatin1Char('.'))) {
            while (mantissa.endsWith(QLatin1Char('0')))
                mantissa.chop(1);
            if (mantissa.endsWith(QLatin1Char('.')))
                mantissa.chop(1);
        }
        text = mantissa + QLatin1Char('E') + QString::number(exponent);
    } else {
        // 1234,5678 gives whole = 4, so with ADigits = 6 there are 2 decimals and the result is
        // "1234,57". 0,000123456 gives whole = −3, so there are 9 decimals.
        const int whole = int(std::floor(std::log10(magnitude))) + 1; // digits before the separator
        const int decimals = qMax(0, ADigits - whole);
        // Rounding to significant digits happens first. The 'f' format then only fixes the number
        // of decimals.
        const double rounded = std::stod(QString::number(AValue, 'g', ADigits).toStdString());
        text = QString::number(rounded, 'f', qMin(decimals, 20));
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString KVEngineeringText(double AValue, const QString &AUnit, int ADigits)
{
    // This blank is used only for the non-finite and zero cases. The normal path decides on its
    // space below.
    const QString blank = AUnit.isEmpty() ? QString() : QStringLiteral(" ");
    if (!std::isfinite(AValue))
        return KVPlainNumberText(AValue) + blank + AUnit;
    if (AValue == 0)
        return QStringLiteral("0") + blank + AUnit;
    ADigits = qBound(1, ADigits, 15);
    // Rounded first, so that 999,96 becomes 1 with the next prefix.
    const double rounded = std::stod(QString::number(AValue, 'g', ADigits).toStdString());
    // 4700 gives log10 3,67, so the exponent is 3, the mantissa 4,7 and the prefix "к". Values
    // beyond 1e15 are clamped to "Т" and keep a mantissa of 1000 or more.
    int exponent3 = int(std::floor(std::log10(std::fabs(rounded)) / 3.0)) * 3;
    exponent3 = qBound(-12, exponent3, 12);
    const double mantissa = rounded / std::pow(10.0, exponent3);
    const QString prefix = QString::fromUtf16(SPrefixes[(exponent3 + 12) / 3]);
    // With no unit and no prefix, no space is added: 47 gives "47", but 4700 gives "4,7 к".
    return KVPlainNumberText(mantissa, ADigits) + (AUnit.isEmpty() && prefix.isEmpty() ? QString() : QStringLiteral(" "))
           + prefix + AUnit;
}

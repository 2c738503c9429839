/*
 * Converts between resistance or capacitance values and their markings: resistor colour bands, SMD
 * resistor codes (three-digit, four-digit, EIA-96) and capacitor codes. Everything is driven by
 * one colour table indexed by TKVBandColor ordinal, holding each colour's name, display colour,
 * tolerance and temperature coefficient. The decoders normalise the typed text with Latin, test
 * the code forms in a fixed order and return a value or an error message. The encoders reduce a
 * value to a fixed count of significant digits and an exponent with SignificantDigits, and build
 * the band list or digit text from those. Results that are products of powers of ten are passed
 * through 12-digit text to strip binary noise.
 */
#include "search/core/ColorCodes.h"

#include "search/core/ESeries.h"

#include <algorithm>
#include <cmath>

namespace {

// One row of SColors. Decode and encode read the tolerance and coefficient from here, and
// KVBandColorsOf uses the zero markers to decide which colours may sit in a tolerance or TCR band.
struct TColorInfo
{
    const char16_t *Name;
    QRgb Rgb;
    double Tolerance; // percent; 0: not a tolerance colour
    int Tcr;          // ppm/K; 0: not a coefficient colour
};

// Tolerances and coefficients as the resistor colour code assigns them.
const TColorInfo SColors[bcColorCount] = {
    {u"черный", 0x000000, 0, 250},        {u"коричневый", 0x8b4513, 1, 100},
    {u"красный", 0xe00000, 2, 50},        {u"оранжевый", 0xff8c00, 0.05, 15},
    {u"желтый", 0xffe000, 0.02, 25},      {u"зеленый", 0x00a000, 0.5, 20},
    {u"синий", 0x0050ff, 0.25, 10},       {u"фиолетовый", 0x9400d3, 0.1, 5},
    {u"серый", 0x909090, 0.01, 1},        {u"белый", 0xffffff, 0, 0},
    {u"золотой", 0xd4af37, 5, 0},         {u"серебряный", 0xc0c0c0, 10, 0},
    {u"нет полосы", 0xf5deb3, 0, 0},
};

double Pow10(int AExponent)
{
    // Exact for the exponents used here, unlike pow() for negative ones.
    return AExponent >= 0 ? std::pow(10.0, AExponent) : 1.0 / std::pow(10.0, -AExponent);
}

// Whether AValue is a whole number (to the precision of a typed value);
// the whole number in AWhole.
bool Whole(double AValue, qint64 *AWhole)
{
    // The tolerance is relative, 1e-6 of the value, with an absolute floor of 1e-6 near zero. On
    // false, AWhole is left untouched.
    const double rounded = std::round(AValue);
    if (std::fabs(AValue - rounded) > 1e-6 * std::max(1.0, std::fabs(AValue)))
        return false;
    *AWhole = qint64(rounded);
    return true;
}

// AValue written as ADigits significant digits times 10^exponent with the
// exponent in AMinExp..AMaxExp: the digits and the exponent, or false.
bool SignificantDigits(double AValue, int ADigits, int AMinExp, int AMaxExp, qint64 *ADigitsValue, int *AExponent)
{
    // The 1e-9 nudge stops log10 of an exact power of ten from landing just under an integer. For
    // example, 4700 with two digits gives floor 3, so exponent 2, and 4700 / 100 = 47, which lies
    // within [10, 100): the result is digits 47 and exponent 2.
    if (!std::isfinite(AValue) || AValue <= 0)
        return false;
    const int exponent = int(std::floor(std::log10(AValue) + 1e-9)) - (ADigits - 1);
    if (exponent < AMinExp || exponent > AMaxExp)
        return false;
    qint64 digits = 0;
    if (!Whole(AValue / Pow10(exponent), &digits))
        return false;
    // This rejects digit counts that fall outside the range after rounding, so every success has
    // exactly ADigits digits.
    if (digits < qint64(Pow10(ADigits - 1)) || digits >= qint64(Pow10(ADigits)))
        return false;
    *ADigitsValue = digits;
    *AExponent = exponent;
    return true;
}

QString Ohms(double AValue)
{
    return KVEngineeringText(AValue, QStringLiteral("Ом"));
}

QString Percent(double AValue)
{
    return QStringLiteral("±%1 %").arg(KVPlainNumberText(AValue));
}

// Letters that look alike in both alphabets, typed in the Russian layout.
QString Latin(const QString &AText)
{
    // The two strings are aligned letter by letter, so a Cyrillic letter at position i becomes the
    // Latin letter at position i.
    static const QString cyrillic = QStringLiteral("АВСЕНКМРХ");
    static const QString latin = QStringLiteral("ABCEHKMPX");
    // The trim and upper-casing happen before the mapping, so a lower-case Cyrillic letter is
    // mapped as well.
    QString result = AText.trimmed().toUpper();
    for (QChar &c : result) {
        const qsizetype i = cyrillic.indexOf(c);
        if (i >= 0)
            c = latin.at(i);
    }
    return result;
}

// An empty string counts as not all digits, so callers reject empty parts unless they allow them
// explicitly.
bool AllDigits(const QString &AText)
{
    if (AText.isEmpty())
        return false;
    for (QChar c : AText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Digits with one R in place of the decimal separator ("4R7", "R47",
// "10R0"); the value in APlaces.
bool RNotation(const QString &AText, double *AValue)
{
    // A lone "R" is rejected by the size check. An empty whole or fraction part counts as zero, so
    // "R47" gives 0.47, "4R" gives 4, and "10R0" gives 10.
    const qsizetype r = AText.indexOf(QLatin1Char('R'));
    if (r < 0 || AText.count(QLatin1Char('R')) != 1 || AText.size() < 2)
        return false;
    const QString whole = AText.left(r);
    const QString fraction = AText.mid(r + 1);
    if ((!whole.isEmpty() && !AllDigits(whole)) || (!fraction.isEmpty() && !AllDigits(fraction)))
        return false;
    *AValue = (whole.isEmpty() ? 0.0 : whole.toDouble())
              + (fraction.isEmpty() ? 0.0 : fraction.toDouble() / Pow10(int(fraction.size())));
    return true;
}

// The code of ADigits significant digits and a multiplier digit for
// values from 10^(ADigits-1) up, an R in place of the separator below:
// "472", "4R7", "R47" (three characters); "4701", "47R0", "4R70", "R470".
QString DigitCode(double AValue, int ADigits, int AMaxExp)
{
    // Zero gives all zeros, ADigits + 1 characters long ("000" for two digits). Negative and
    // non-finite values give an empty string.
    if (!std::isfinite(AValue) || AValue < 0)
        return QString();
    if (AValue == 0)
        return QString(ADigits + 1, QLatin1Char('0'));
    qint64 digits = 0;
    int exponent = 0;
    // At and above 10^(ADigits-1), the code is the digits followed by the exponent, with the
    // exponent capped at AMaxExp. For example, 4700 with two digits gives "472".
    if (AValue >= Pow10(ADigits - 1)) {
        if (!SignificantDigits(AValue, ADigits, 0, AMaxExp, &digits, &exponent))
            return QString();
        return QString::number(digits) + QString::number(exponent);
    }
    // Below: ADigits characters of digits with an R among them.
    for (int decimals = 1; decimals <= ADigits; ++decimals) {
        qint64 scaled = 0;
        // The loop tries 1 to ADigits decimal places and takes the first that makes the value
        // whole and short enough. For 4.7 with two digits, one place gives "47", which becomes
        // "4R7". For 0.47, two places give "47" with no whole digits, which becomes "R47".
        if (!Whole(AValue * Pow10(decimals), &scaled) || scaled >= qint64(Pow10(ADigits)))
            continue;
        QString text = QString::number(scaled).rightJustified(ADigits, QLatin1Char('0'));
        const qsizetype wholeDigits = ADigits - decimals;
        // Leading zeros of the whole part are dropped: "R47", not "0R47".
        if (wholeDigits > 0 && text.left(wholeDigits).toLongLong() == 0 && wholeDigits < ADigits)
            continue;
        // A text that still begins with a zero, such as "047" for 4.7 with three digits, is
        // skipped so that a later count of places can give "4R70".
        if (wholeDigits == 0 || text.at(0) != QLatin1Char('0'))
            return text.left(wholeDigits) + QLatin1Char('R') + text.mid(wholeDigits);
    }
    // An empty string means the value cannot be written in ADigits characters.
    return QString();
}

// EIA-96 multiplier letters; the second spelling of some is read too.
// "R" (a second spelling of Y) is left out: "68R" reads as 68 Ом, the digits
// with R in place of the separator.
struct TEiaLetter
{
    char Letter;
    int Exponent;
};
// Each letter appears once. X and S share exponent −1, and B and H share exponent 1; the encoder
// writes whichever of each pair comes first here.
const TEiaLetter SEiaLetters[] = {{'Z', -3}, {'Y', -2}, {'X', -1}, {'S', -1}, {'A', 0},
                                  {'B', 1},  {'H', 1},  {'C', 2},  {'D', 3},  {'E', 4},  {'F', 5}};

QString SmdFormatMessage(const QString &ACode)
{
    return QStringLiteral("Код «%1» не распознан: ожидаются три или четыре цифры (472, 4701), цифры с буквой R "
                          "на месте запятой (4R7, R100) или код EIA-96 из двух цифр и буквы (01A).")
        .arg(ACode.trimmed());
}

} // namespace

QString KVBandColorName(TKVBandColor AColor)
{
    // Out-of-range colours give an empty name rather than indexing past the table.
    return AColor >= 0 && AColor < bcColorCount ? QString::fromUtf16(SColors[AColor].Name) : QString();
}

QColor KVBandColorRgb(TKVBandColor AColor)
{
    return AColor >= 0 && AColor < bcColorCount ? QColor::fromRgb(SColors[AColor].Rgb) : QColor();
}

QVector<TKVBandRole> KVBandRoles(int ACount)
{
    switch (ACount) {
    // Only 3 to 6 bands are accepted. Five and six bands carry three digits, fewer bands carry
    // two. Every other count gives an empty list, which the decoder and encoder report as an
    // error.
    case 3: return {brDigit, brDigit, brMultiplier};
    case 4: return {brDigit, brDigit, brMultiplier, brTolerance};
    case 5: return {brDigit, brDigit, brDigit, brMultiplier, brTolerance};
    case 6: return {brDigit, brDigit, brDigit, brMultiplier, brTolerance, brTcr};
    default: return {};
    }
}

QVector<TKVBandColor> KVBandColorsOf(TKVBandRole ARole)
{
    QVector<TKVBandColor> colors;
    for (int c = bcBlack; c < bcColorCount; ++c) {
        const auto color = TKVBandColor(c);
        switch (ARole) {
        case brDigit:
            // The digit value of a band is its ordinal, so only colours up to white can be digits.
            // Multipliers also admit gold and silver.
            if (c <= bcWhite)
                colors.append(color);
            break;
        case brMultiplier:
            if (c <= bcSilver)
                colors.append(color);
            break;
        case brTolerance:
            if (SColors[c].Tolerance > 0)
                colors.append(color);
            break;
        case brTcr:
            if (SColors[c].Tcr > 0)
                colors.append(color);
            break;
        }
    }
    return colors;
}

QVector<double> KVBandTolerances()
{
    // These are the positive tolerances of SColors in ascending order.
    return {0.01, 0.02, 0.05, 0.1, 0.25, 0.5, 1, 2, 5, 10};
}

QVector<int> KVBandTcrs()
{
    return {1, 5, 10, 15, 20, 25, 50, 100, 250};
}

TKVResistorValue KVDecodeColorBands(const QVector<TKVBandColor> &ABands)
{
    TKVResistorValue result;
    const QVector<TKVBandRole> roles = KVBandRoles(int(ABands.size()));
    if (roles.isEmpty()) {
        result.Error = QStringLiteral("Резистор маркируют 3, 4, 5 или 6 полосами, а не %1.").arg(ABands.size());
        return result;
    }
    double digits = 0;
    double multiplier = 1;
    // A three-band resistor has no tolerance band, so this default of 20 % stays.
    result.TolerancePercent = 20;
    for (int i = 0; i < ABands.size(); ++i) {
        const TKVBandColor color = ABands.at(i);
        // The band is checked against the colours its role allows before its value is used. For
        // example, gold in a digit position is reported with its 1-based position.
        if (!KVBandColorsOf(roles.at(i)).contains(color)) {
            const QString what = roles.at(i) == brDigit        ? QStringLiteral("цифры")
                                 : roles.at(i) == brMultiplier ? QStringLiteral("множителя")
                                 : roles.at(i) == brTolerance  ? QStringLiteral("допуска")
                                                               : QStringLiteral("ТКС");
            result.Error = QStringLiteral("Полоса %1 (%2): цвет «%3» не бывает у полосы %4.")
                               .arg(i + 1)
                               .arg(what, KVBandColorName(color), what);
            return result;
        }
        switch (roles.at(i)) {
        case brDigit:
            // The digits build up in decimal. Red, violet, red, gold gives 27, then × 10^2, so
            // 2700 Ом at 5 %.
            digits = digits * 10 + int(color);
            break;
        case brMultiplier:
            multiplier = color == bcGold ? 0.1 : color == bcSilver ? 0.01 : Pow10(int(color));
            break;
        case brTolerance:
            result.TolerancePercent = SColors[color].Tolerance;
            break;
        case brTcr:
            result.TcrPpm = SColors[color].Tcr;
            break;
        }
    }
    // The check runs after the loop, so a disallowed colour is reported first.
    if (ABands.first() == bcBlack) {
        result.Error = QStringLiteral("Первая полоса не бывает черной: возможно, резистор читается с другого конца.");
        return result;
    }
    // Rounded to the digits the bands carry, without the binary noise of
    // the multiplier (4,7 rather than 4,7000000000000002).
    result.Ohms = std::stod(QString::number(digits * multiplier, 'g', 12).toStdString());
    result.Ok = true;
    return result;
}

TKVColorBands KVEncodeColorBands(double AOhms, int ACount, double ATolerancePercent, int ATcrPpm)
{
    TKVColorBands result;
    const QVector<TKVBandRole> roles = KVBandRoles(ACount);
    if (roles.isEmpty()) {
        result.Error = QStringLiteral("Резистор маркируют 3, 4, 5 или 6 полосами, а не %1.").arg(ACount);
        return result;
    }
    if (!std::isfinite(AOhms) || AOhms <= 0) {
        result.Error = QStringLiteral("Сопротивление должно быть больше нуля.");
        return result;
    }
    // The search allows exponents from −2 to 9, which covers silver, gold and the colours up to
    // white as multipliers.
    const int digitCount = ACount <= 4 ? 2 : 3;
    qint64 digits = 0;
    int exponent = 0;
    if (!SignificantDigits(AOhms, digitCount, -2, 9, &digits, &exponent)) {
        // This tells an out-of-range value apart from one that merely has too many digits. For two
        // digits the range is 0.1 Ом up to 99·10^9 Ом, and a value inside it such as 4.75 Ом gets
        // the nearest E24 value as a suggestion.
        const double low = Pow10(digitCount - 1) * 0.01;
        const double high = (Pow10(digitCount) - 1) * 1e9;
        if (AOhms < low * (1 - 1e-9) || AOhms > high * (1 + 1e-9)) {
            result.Error = QStringLiteral("Сопротивление %1 вне диапазона маркировки из %2 полос: от %3 до %4.")
                               .arg(Ohms(AOhms))
                               .arg(ACount)
                               .arg(Ohms(low), Ohms(high));
        } else {
            const TKVESeries series = digitCount == 2 ? esE24 : esE192;
            result.Error = QStringLiteral("Сопротивление %1 не записать %2 значащими цифрами; ближайший номинал "
                                          "ряда %3: %4.")
                               .arg(Ohms(AOhms), digitCount == 2 ? QStringLiteral("двумя") : QStringLiteral("тремя"),
                                    KVESeriesName(series), Ohms(KVNearestESeriesValue(AOhms, series)));
        }
        return result;
    }
    const QString digitText = QString::number(digits);
    for (QChar c : digitText)
        result.Bands.append(TKVBandColor(c.unicode() - u'0'));
    // Exponents −1 and −2 become gold and silver. An exponent from 0 to 9 becomes the colour with
    // that ordinal.
    result.Bands.append(exponent == -1 ? bcGold : exponent == -2 ? bcSilver : TKVBandColor(exponent));
    if (ACount >= 4) {
        bool found = false;
        for (int c = bcBlack; c < bcColorCount && !found; ++c) {
            // Only colours with a positive tolerance are compared, and the first match wins.
            if (SColors[c].Tolerance > 0 && std::fabs(SColors[c].Tolerance - ATolerancePercent) < 1e-9) {
                result.Bands.append(TKVBandColor(c));
                found = true;
            }
        }
        if (!found) {
            // The digit bands already added are discarded, so a failed encode never returns a
            // partial band list.
            result.Bands.clear();
            result.Error = QStringLiteral("Допуск %1 не обозначается цветом полосы.").arg(Percent(ATolerancePercent));
            return result;
        }
    }
    if (ACount == 6) {
        bool found = false;
        for (int c = bcBlack; c < bcColorCount && !found; ++c) {
            if (SColors[c].Tcr == ATcrPpm) {
                result.Bands.append(TKVBandColor(c));
                found = true;
            }
        }
        if (!found) {
            result.Bands.clear();
            result.Error = QStringLiteral("ТКС %1 ppm/°C не обозначается цветом полосы.").arg(ATcrPpm);
            return result;
        }
    }
    result.Ok = true;
    return result;
}

TKVCodeValue KVDecodeSmdResistorCode(const QString &ACode)
{
    TKVCodeValue result;
    const QString code = Latin(ACode);
    if (code.isEmpty()) {
        result.Error = QStringLiteral("Введите код SMD-резистора, например 472, 4701 или 01A.");
        return result;
    }
    // EIA-96: two digits and a letter.
    if (code.size() == 3 && AllDigits(code.left(2)) && code.at(2).isLetter() && code.at(2) != QLatin1Char('R')) {
        const int index = code.left(2).toInt();
        const char letter = char(code.at(2).unicode());
        const TEiaLetter *found = nullptr;
        for (const TEiaLetter &l : SEiaLetters) {
            if (l.Letter == letter)
                found = &l;
        }
        // An unknown letter is reported before the 01–96 range check, so "00Q" gets the letter
        // message.
        if (!found) {
            result.Error = QStringLiteral("Код EIA-96 «%1»: буква «%2» не обозначает множитель "
                                          "(Z, Y, X, S, A, B, H, C, D, E, F).")
                               .arg(ACode.trimmed(), QString(code.at(2)));
            return result;
        }
        if (index < 1 || index > 96) {
            result.Error = QStringLiteral("Код EIA-96 «%1»: номер должен быть от 01 до 96.").arg(ACode.trimmed());
            return result;
        }
        // Index 1 selects the first E96 mantissa, which is then scaled by the letter's power of
        // ten.
        result.Value = std::stod(
            QString::number(KVESeriesMantissas(esE96).at(index - 1) * Pow10(found->Exponent), 'g', 12).toStdString());
        result.Kind = sckEia96;
        result.Ok = true;
        return result;
    }
    double value = 0;
    // R notation of three or four characters is tested next. Its length decides whether it counts
    // as a three- or four-digit code.
    if (code.size() >= 3 && code.size() <= 4 && RNotation(code, &value)) {
        result.Value = value;
        result.Kind = code.size() == 3 ? sckThreeDigit : sckFourDigit;
        result.Ok = true;
        return result;
    }
    // Codes of any length made only of zeros are taken as zero. Other all-digit codes must have
    // three or four characters: "472" gives 47 × 10^2 = 4700, and "4701" gives 470 × 10^1 = 4700.
    if (AllDigits(code) && (code.size() == 3 || code.size() == 4 || code.count(QLatin1Char('0')) == code.size())) {
        if (code.count(QLatin1Char('0')) == code.size()) {
            result.Value = 0; // a jumper
            result.Kind = code.size() == 4 ? sckFourDigit : sckThreeDigit;
        } else {
            const int exponent = code.right(1).toInt();
            result.Value = std::stod(
                QString::number(code.left(code.size() - 1).toDouble() * Pow10(exponent), 'g', 12).toStdString());
            result.Kind = code.size() == 3 ? sckThreeDigit : sckFourDigit;
        }
        result.Ok = true;
        return result;
    }
    result.Error = SmdFormatMessage(ACode);
    return result;
}

QString KVEncodeSmdResistorCode(double AOhms, TKVSmdCodeKind AKind)
{
    switch (AKind) {
    case sckThreeDigit:
        return DigitCode(AOhms, 2, 9);
    case sckFourDigit:
        return DigitCode(AOhms, 3, 9);
    case sckEia96: {
        qint64 digits = 0;
        int exponent = 0;
        // The exponent range −3 to 5 matches the spread of SEiaLetters. Three significant digits
        // that are not an E96 mantissa give an empty code.
        if (!SignificantDigits(AOhms, 3, -3, 5, &digits, &exponent))
            return QString();
        const qsizetype index = KVESeriesMantissas(esE96).indexOf(int(digits));
        if (index < 0)
            return QString();
        for (const TEiaLetter &l : SEiaLetters) {
            // The index is written 1-based with two digits and a leading zero, followed by the
            // first letter listed for the exponent.
            if (l.Exponent == exponent) // the first spelling of each exponent
                return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0')) + QLatin1Char(l.Letter);
        }
        return QString();
    }
    }
    return QString();
}

TKVCodeValue KVDecodeCapacitorCode(const QString &ACode)
{
    TKVCodeValue result;
    QString code = Latin(ACode);
    if (code.isEmpty()) {
        result.Error = QStringLiteral("Введите код конденсатора, например 104, 4R7 или 222J.");
        return result;
    }
    static const QString letters = QStringLiteral("BCDFGJKMZ");
    double picofarads = 0;
    // The tolerances follow the order of letters, so the letter at position i names the tolerance
    // at position i.
    static const char16_t *const tolerances[] = {u"±0,1 пФ", u"±0,25 пФ", u"±0,5 пФ", u"±1 %",       u"±2 %",
                                                 u"±5 %",    u"±10 %",    u"±20 %",   u"+80/−20 %"};
    // A tolerance letter after a code: "104K".
    const QString head = code.left(code.size() - 1);
    // A trailing letter counts as a tolerance only when the rest is digits or R notation. It is
    // then stripped before the value is parsed, so "104K" reads as 104 at ±10 %.
    if (code.size() >= 2 && code.back().isLetter() && code.back() != QLatin1Char('R')
        && (AllDigits(head) || RNotation(head, &picofarads))) {
        const qsizetype i = letters.indexOf(code.back());
        if (i < 0) {
            result.Error = QStringLiteral("Код «%1»: буква «%2» не обозначает допуск (B, C, D, F, G, J, K, M, Z).")
                               .arg(ACode.trimmed(), QString(code.back()));
            return result;
        }
        result.Tolerance = QString::fromUtf16(tolerances[i]);
        code.chop(1);
    }
    // R notation is given in picofarads, so "4R7" is 4.7 pF. A code of one or two plain digits is
    // a plain count of picofarads, so "47" is 47 pF.
    if (code.size() <= 3 && RNotation(code, &picofarads)) {
    } else if (AllDigits(code) && code.size() <= 2) {
        picofarads = code.toDouble();
    } else if (AllDigits(code) && code.size() == 3) {
        const int multiplier = code.right(1).toInt();
        if (multiplier == 7) {
            result.Error = QStringLiteral("Код «%1»: множитель 7 в кодах конденсаторов не применяется.")
                               .arg(ACode.trimmed());
            return result;
        }
        // A final digit of 8 or 9 stands for exponent −2 or −1, and 7 is refused above. "104"
        // gives 10 × 10^4 pF = 100 nF.
        const int exponent = multiplier == 8 ? -2 : multiplier == 9 ? -1 : multiplier;
        picofarads = code.left(2).toDouble() * Pow10(exponent);
    } else {
        result.Error = QStringLiteral("Код «%1» не распознан: ожидаются две цифры и множитель (104 — 100 нФ), "
                                      "цифры с буквой R на месте запятой (4R7) или число пикофарад (47), "
                                      "с буквой допуска или без нее.")
                           .arg(ACode.trimmed());
        return result;
    }
    result.Value = std::stod(QString::number(picofarads * 1e-12, 'g', 12).toStdString());
    result.Ok = true;
    return result;
}

QString KVEncodeCapacitorCode(double AFarads)
{
    if (!std::isfinite(AFarads) || AFarads <= 0)
        return QString();
    // Before the digits are chosen, the picofarad value is rounded to 12 significant digits. For
    // example, 100 nF gives 100000 pF, which becomes "104". Exponents above 6 give an empty code.
    const double picofarads = std::stod(QString::number(AFarads * 1e12, 'g', 12).toStdString());
    return DigitCode(picofarads, 2, 6);
}

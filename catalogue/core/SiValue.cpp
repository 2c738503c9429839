#include "catalogue/core/SiValue.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

namespace {

struct TKVPrefix
{
    const char16_t *Text;
    int Exponent;
};

// Longer spellings first, so that "мк" is not read as "м" followed by "к".
const TKVPrefix SPrefixes[] = {
    {u"мк", -6}, {u"п", -12}, {u"p", -12}, {u"н", -9}, {u"n", -9}, {u"u", -6}, {u"µ", -6}, {u"μ", -6},
    {u"м", -3},  {u"m", -3},  {u"к", 3},   {u"k", 3},  {u"К", 3},  {u"K", 3},  {u"М", 6}, {u"M", 6},
    {u"Г", 9},   {u"G", 9},   {u"Т", 12},  {u"T", 12},
};

// Units that a prefix may stand in front of. Metres are left out on
// purpose: "5 м" in a field in millimetres could be five metres or five
// millimetres.
const char16_t *const SBaseUnits[] = {u"Ф",  u"F", u"Ом", u"Ω",  u"Гн", u"H",   u"Гц", u"Hz",  u"В",
                                      u"V",  u"А", u"A",  u"Вт", u"W",  u"с",   u"s",  u"Дж",  u"J",
                                      u"Кл", u"C", u"ВА", u"VA", u"Б",  u"бит", u"B",  u"bit", u"Sm"};

bool PrefixExponent(const QString &AText, int &AExponent)
{
    for (const TKVPrefix &prefix : SPrefixes) {
        if (AText == QString::fromUtf16(prefix.Text)) {
            AExponent = prefix.Exponent;
            return true;
        }
    }
    return false;
}

// A prefix written in another case than the one it is known in: "U",
// "N", "Мк", "MK". Kilo is known in both cases already.
bool WrongCasePrefix(const QString &AText)
{
    for (const TKVPrefix &prefix : SPrefixes) {
        if (AText.compare(QString::fromUtf16(prefix.Text), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool IsBaseUnit(const QString &AText)
{
    for (const char16_t *unit : SBaseUnits) {
        if (AText == QString::fromUtf16(unit))
            return true;
    }
    return false;
}

// The parameter's unit as a prefix and a known unit ("мкФ": -6 and "Ф");
// Base stays empty for a symbol that is not a known unit.
struct TKVUnitParts
{
    int Exponent = 0;
    QString Base;
};

TKVUnitParts SplitUnit(const QString &AUnit)
{
    if (IsBaseUnit(AUnit))
        return {0, AUnit};
    for (const TKVPrefix &prefix : SPrefixes) {
        const QString text = QString::fromUtf16(prefix.Text);
        if (AUnit.size() > text.size() && AUnit.startsWith(text) && IsBaseUnit(AUnit.mid(text.size())))
            return {prefix.Exponent, AUnit.mid(text.size())};
    }
    return {};
}

QString Quoted(const QString &AText)
{
    return QStringLiteral("«%1»").arg(AText);
}

TKVSiValue Refused(const QString &AError)
{
    TKVSiValue result;
    result.Error = AError;
    return result;
}

QString UnknownSuffix(const QString &ASuffix, const QString &AText, const QString &AUnit)
{
    QString text = QStringLiteral("Неизвестная приставка или единица %1 в значении %2. Допустимы приставки "
                                  "п (p), н (n), мк (u, µ), м (m), к (k), М (M), Г (G), Т (T)")
                       .arg(Quoted(ASuffix), Quoted(AText));
    if (!AUnit.isEmpty())
        text += QStringLiteral(" и единица %1").arg(Quoted(AUnit));
    return text;
}

QString AmbiguousSuffix(const QString &ASuffix, const QString &AText)
{
    return QStringLiteral("Неоднозначная приставка %1 в значении %2: регистр букв важен, м (m) — милли, "
                          "М (M) — мега, мк (u) — микро")
        .arg(Quoted(ASuffix), Quoted(AText));
}

// A suffix whose prefix part APrefix is not a prefix: ambiguous when it is
// one in another case, else unknown.
QString WrongSuffix(const QString &APrefix, const QString &ASuffix, const QString &AText, const QString &AUnit)
{
    return WrongCasePrefix(APrefix) ? AmbiguousSuffix(APrefix, AText) : UnknownSuffix(ASuffix, AText, AUnit);
}

bool IsBlank(QChar AChar)
{
    return AChar.isSpace() || AChar == QChar(0x00A0) || AChar == QChar(0x202F);
}

QString Trimmed(const QString &AText)
{
    qsizetype first = 0;
    qsizetype last = AText.size();
    while (first < last && IsBlank(AText.at(first)))
        ++first;
    while (last > first && IsBlank(AText.at(last - 1)))
        --last;
    return AText.mid(first, last - first);
}

} // namespace

TKVSiValue KVParseSiValue(const QString &AText, const QString &AUnitSymbol)
{
    const QString text = Trimmed(AText);
    const QString unit = AUnitSymbol.trimmed();
    if (text.isEmpty())
        return Refused(QStringLiteral("Значение не задано"));

    qsizetype pos = 0;
    bool negative = false;
    if (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-') || text.at(0) == QChar(0x2212)) {
        negative = text.at(0) != QLatin1Char('+');
        ++pos;
    }

    // The number: digits, an optional separator or infix prefix, digits,
    // an optional exponent.
    static const QRegularExpression SInfix(
        QStringLiteral("^(\\d+)(мк|[pnuµμmkKMGTпнмкКМГТRr])(\\d+)(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression SPlain(QStringLiteral("^(\\d*)(?:[.,](\\d*))?(?:[eE]([+-]?\\d+))?(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString body = text.mid(pos);
    QString whole;
    QString fraction;
    qint64 exponent = 0;
    bool infix = false;
    int infixExponent = 0;
    QString suffix;
    const QRegularExpressionMatch infixMatch = SInfix.match(body);
    if (infixMatch.hasMatch()) {
        whole = infixMatch.captured(1);
        fraction = infixMatch.captured(3);
        const QString mark = infixMatch.captured(2);
        if (mark != QLatin1String("R") && mark != QLatin1String("r")) {
            infix = true;
            PrefixExponent(mark, infixExponent);
        }
        suffix = infixMatch.captured(4);
    } else {
        const QRegularExpressionMatch plain = SPlain.match(body);
        whole = plain.captured(1);
        fraction = plain.captured(2);
        if (whole.isEmpty() && fraction.isEmpty())
            return Refused(QStringLiteral("Не удалось прочитать число в значении %1").arg(Quoted(text)));
        const QString power = plain.captured(3);
        if (!power.isEmpty()) {
            // Longer exponents than this only overflow; they are refused below.
            bool ok = false;
            exponent = power.size() > 6 ? (power.startsWith(QLatin1Char('-')) ? -999999 : 999999)
                                        : power.toLongLong(&ok);
        }
        suffix = plain.captured(4);
    }
    suffix = Trimmed(suffix);
    // What follows the number is letters; more digits or separators mean
    // the number itself is not readable ("1,2.3", "1 000").
    if (!suffix.isEmpty()
        && (suffix.at(0).isDigit() || QStringLiteral(".,+-").contains(suffix.at(0))))
        return Refused(QStringLiteral("Не удалось прочитать число в значении %1").arg(Quoted(text)));

    // The scale the suffix gives, as a power of ten of the parameter's unit.
    const TKVUnitParts unitParts = SplitUnit(unit);
    const bool knownUnit = !unitParts.Base.isEmpty();
    int scale = 0;
    if (suffix.isEmpty()) {
        // A prefix alone names a size of the unit's base.
        scale = infix ? infixExponent - (knownUnit ? unitParts.Exponent : 0) : 0;
    } else if (!unit.isEmpty() && suffix == unit) {
        if (infix && unitParts.Exponent != 0)
            return Refused(QStringLiteral("Две приставки в значении %1").arg(Quoted(text)));
        scale = infix ? infixExponent : 0;
    } else if (knownUnit && suffix.endsWith(unitParts.Base)) {
        const QString prefix = suffix.left(suffix.size() - unitParts.Base.size());
        int prefixExponent = 0;
        if (!prefix.isEmpty() && !PrefixExponent(prefix, prefixExponent))
            return Refused(WrongSuffix(prefix, suffix, text, unit));
        if (infix && !prefix.isEmpty())
            return Refused(QStringLiteral("Две приставки в значении %1").arg(Quoted(text)));
        scale = (infix ? infixExponent : prefixExponent) - unitParts.Exponent;
    } else if (!knownUnit && !unit.isEmpty() && suffix.endsWith(unit)) {
        const QString prefix = suffix.left(suffix.size() - unit.size());
        int prefixExponent = 0;
        if (!PrefixExponent(prefix, prefixExponent))
            return Refused(WrongSuffix(prefix, suffix, text, unit));
        if (infix)
            return Refused(QStringLiteral("Две приставки в значении %1").arg(Quoted(text)));
        scale = prefixExponent;
    } else {
        int prefixExponent = 0;
        if (!PrefixExponent(suffix, prefixExponent))
            return Refused(WrongSuffix(suffix, suffix, text, unit));
        if (infix)
            return Refused(QStringLiteral("Две приставки в значении %1").arg(Quoted(text)));
        scale = prefixExponent - (knownUnit ? unitParts.Exponent : 0);
    }

    // The digits and the exponent go to the conversion whole, so that the
    // result is the double nearest to the decimal number written: "0,1мк"
    // is exactly the double of 1e-7, not 0.1 times the double of 1e-6.
    const std::string digits = (negative ? std::string("-") : std::string())
                               + (whole.isEmpty() ? std::string("0") : whole.toStdString()) + "."
                               + (fraction.isEmpty() ? std::string("0") : fraction.toStdString()) + "e"
                               + std::to_string(exponent + scale);
    double value = 0;
    const std::from_chars_result res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (res.ec == std::errc::result_out_of_range || !std::isfinite(value))
        return Refused(QStringLiteral("Значение %1 вне допустимого диапазона").arg(Quoted(text)));
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size())
        return Refused(QStringLiteral("Не удалось прочитать число в значении %1").arg(Quoted(text)));
    TKVSiValue result;
    result.Ok = true;
    result.Value = value;
    return result;
}

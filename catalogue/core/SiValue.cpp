#include "catalogue/core/SiValue.h"

#include "catalogue/core/UnitScale.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

namespace {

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
    return KVUnitPrefixInOtherCase(APrefix) ? AmbiguousSuffix(APrefix, AText) : UnknownSuffix(ASuffix, AText, AUnit);
}

QString OtherQuantity(const QString &ASuffix, const QString &AText, const QString &AUnit)
{
    if (AUnit.isEmpty())
        return QStringLiteral("Единица %1 в значении %2 не подходит: у параметра нет единицы измерения")
            .arg(Quoted(ASuffix), Quoted(AText));
    return QStringLiteral("Единица %1 в значении %2 не подходит к единице %3: это другая величина")
        .arg(Quoted(ASuffix), Quoted(AText), Quoted(AUnit));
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
            KVUnitPrefixExponent(mark, infixExponent);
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
    const TKVUnitScale field = KVUnitScale(unit);
    // A prefix alone names a size of the field's base; for a unit without a
    // scale (or one that takes no prefix) it simply scales the number.
    const int fieldPower = field.Known && field.TakesPrefix ? field.Power : 0;
    const TKVUnitScale written = suffix.isEmpty() ? TKVUnitScale() : KVUnitScale(suffix);
    int prefixExponent = 0;
    int scale = 0;
    if (suffix.isEmpty()) {
        scale = infix ? infixExponent - fieldPower : 0;
    } else if (!unit.isEmpty() && suffix == unit) {
        if (infix && field.Prefixed)
            return Refused(QStringLiteral("Две приставки в значении %1").arg(Quoted(text)));
        scale = infix ? infixExponent : 0;
    } else if (KVSameQuantity(written, field)) {
        // Another unit of the field's quantity: "5 м" in a field in мм,
        // "10 uF" in мкФ, "4.7 kOhm" in Ом.
        if (infix && written.Prefixed)
            return Refused(QStringLiteral("Две приставки в значении %1").arg(Quoted(text)));
        scale = (infix ? infixExponent : 0) + written.Power - field.Power;
    } else if (!field.Known && !unit.isEmpty() && suffix.endsWith(unit)
               && KVUnitPrefixExponent(suffix.left(suffix.size() - unit.size()), prefixExponent)) {
        // A prefix in front of a symbol that has no scale of its own.
        if (infix)
            return Refused(QStringLiteral("Две приставки в значении %1").arg(Quoted(text)));
        scale = prefixExponent;
    } else if (KVUnitPrefixExponent(suffix, prefixExponent)) {
        if (infix)
            return Refused(QStringLiteral("Две приставки в значении %1").arg(Quoted(text)));
        scale = prefixExponent - fieldPower;
    } else if (written.Known) {
        return Refused(OtherQuantity(suffix, text, unit));
    } else if (field.Known && field.TakesPrefix && suffix.endsWith(field.Base)) {
        // The field's base behind something that is not a prefix.
        return Refused(WrongSuffix(suffix.left(suffix.size() - field.Base.size()), suffix, text, unit));
    } else if (!field.Known && !unit.isEmpty() && suffix.endsWith(unit) && suffix.size() > unit.size()) {
        return Refused(WrongSuffix(suffix.left(suffix.size() - unit.size()), suffix, text, unit));
    } else {
        return Refused(WrongSuffix(suffix, suffix, text, unit));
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

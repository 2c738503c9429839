/*
 * Checks KVParseSiValue, which reads typed text with an optional engineering prefix and unit into
 * the number of a parameter's unit. The checks run through two data-driven Qt tests. Accepted_data
 * gives text, the field's unit and the exact double expected, and Accepted requires Ok and an
 * equal Value. Refused_data gives text, unit and the opening words of the expected error, and
 * Refused requires Ok to be false and Error to begin with them. The rows cover separators, signs,
 * exponents, Latin and Cyrillic prefixes, infix prefixes such as 4k7, written units rescaled into
 * the field's own prefix, units of another quantity, ambiguous capitals, double prefixes and
 * overflow.
 */
#include "catalogue/core/SiValue.h"

#include <QtTest>

#include <cmath>

namespace {
// Builds the QString from UTF-8 bytes, so the Cyrillic, Greek and symbol literals in the rows
// reach the parser as the characters written in the source.
QString S(const char *AText)
{
    return QString::fromUtf8(AText);
}
} // namespace

// Numbers typed with engineering prefixes and units, read into the number of
// the parameter's unit.
class TestSiValue : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls each _data slot first, then runs its paired slot once per added row, fetching
    // the columns by name.
    void Accepted_data();
    void Accepted();
    void Refused_data();
    void Refused();
};

void TestSiValue::Accepted_data()
{
    // The column names must match the QFETCH names in Accepted. The unit is the symbol of the
    // field the value is read into, and it is empty for a field without a unit.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("value");

    // Plain numbers with either separator, signs and exponents.
    QTest::newRow("whole") << S("45") << S("В") << 45.0;
    // The comma and the point both act as the decimal separator, and both must give the same
    // double.
    QTest::newRow("comma") << S("4,7") << S("") << 4.7;
    QTest::newRow("point") << S("4.7") << S("") << 4.7;
    QTest::newRow("leading separator") << S(",5") << S("") << 0.5;
    QTest::newRow("negative") << S("-3") << S("В") << -3.0;
    // The text starts with U+2212 rather than the ASCII hyphen, and it must still read as a sign.
    QTest::newRow("unicode minus") << S("−2,5") << S("") << -2.5;
    QTest::newRow("plus") << S("+12") << S("") << 12.0;
    QTest::newRow("exponent") << S("1e-6") << S("Ф") << 1e-6;
    QTest::newRow("exponent comma") << S("1,5E3") << S("") << 1500.0;
    // Ordinary blanks and a no-break space (U+00A0) around the number are trimmed before reading.
    QTest::newRow("blanks around") << S("  \u00a012 ") << S("") << 12.0;

    // Prefixes after the number or in place of the separator.
    QTest::newRow("4k7") << S("4k7") << S("Ом") << 4700.0;
    QTest::newRow("4K7") << S("4K7") << S("Ом") << 4700.0;
    QTest::newRow("4,7к") << S("4,7к") << S("Ом") << 4700.0;
    // R in the separator's place marks the point with a factor of 1, so 4R7 stays 4.7.
    QTest::newRow("4R7") << S("4R7") << S("Ом") << 4.7;
    QTest::newRow("1M5") << S("1M5") << S("Ом") << 1.5e6;
    // This row's text uses the Cyrillic М, which must act as mega just like the Latin M in 1M5.
    QTest::newRow("1М5 cyrillic") << S("1М5") << S("Ом") << 1.5e6;
    QTest::newRow("100n") << S("100n") << S("Ф") << 1e-7;
    QTest::newRow("100 н") << S("100 н") << S("Ф") << 1e-7;
    // The two-letter Cyrillic мк is micro: 0.1 × 1e-6 = 1e-7.
    QTest::newRow("0,1мк") << S("0,1мк") << S("Ф") << 1e-7;
    QTest::newRow("2.2u") << S("2.2u") << S("Ф") << 2.2e-6;
    QTest::newRow("2u2") << S("2u2") << S("Ф") << 2.2e-6;
    // The micro sign (U+00B5) and the Greek mu in the next row are both accepted as micro.
    QTest::newRow("µ") << S("47µ") << S("Ф") << 47e-6;
    QTest::newRow("greek mu") << S("47μ") << S("Ф") << 47e-6;
    QTest::newRow("milli latin") << S("5m") << S("А") << 0.005;
    QTest::newRow("milli cyrillic") << S("5м") << S("А") << 0.005;
    QTest::newRow("mega") << S("5M") << S("Гц") << 5e6;
    QTest::newRow("pico") << S("22p") << S("Ф") << 22e-12;
    QTest::newRow("giga") << S("2,4G") << S("Гц") << 2.4e9;
    QTest::newRow("tera") << S("1Т") << S("Ом") << 1e12;
    // An exponent and a prefix multiply: 1e3 × 1e3 = 1e6.
    QTest::newRow("exponent and prefix") << S("1e3k") << S("") << 1e6;

    // The unit written out: the parameter's own, or another prefix of it.
    QTest::newRow("10 мкФ in Ф") << S("10 мкФ") << S("Ф") << 1e-5;
    // When the written unit is the field's own prefixed unit, the number is kept as typed.
    QTest::newRow("10 мкФ in мкФ") << S("10 мкФ") << S("мкФ") << 10.0;
    // The value moves into the field's prefix: 100 нФ is 1e-7 F, and dividing by the мкФ factor of
    // 1e-6 gives 0.1.
    QTest::newRow("100 нФ in мкФ") << S("100 нФ") << S("мкФ") << 0.1;
    QTest::newRow("bare prefix in мкФ") << S("100n") << S("мкФ") << 0.1;
    QTest::newRow("plain in мкФ") << S("100") << S("мкФ") << 100.0;
    // A base unit typed into a prefixed field is scaled up: 2 / 1e-6 = 2e6.
    QTest::newRow("base in мкФ") << S("2 Ф") << S("мкФ") << 2e6;
    QTest::newRow("4k7 in кОм") << S("4k7") << S("кОм") << 4.7;
    QTest::newRow("470 Ом in кОм") << S("470 Ом") << S("кОм") << 0.47;
    QTest::newRow("4k7 Ом") << S("4k7 Ом") << S("Ом") << 4700.0;
    QTest::newRow("unit without blank") << S("3,3В") << S("В") << 3.3;
    QTest::newRow("mV in В") << S("250 мВ") << S("В") << 0.25;
    QTest::newRow("latin unit") << S("10uF") << S("F") << 1e-5;
    // A symbol that is not a known unit: its own text, and a prefix scales.
    QTest::newRow("own symbol") << S("5 В/мкс") << S("В/мкс") << 5.0;
    // A prefix in front of a symbol that is not a known unit still scales, because кабв is read as
    // к plus the field's own абв: 2 × 1e3.
    QTest::newRow("prefix of unknown symbol") << S("2 кабв") << S("абв") << 2000.0;
    QTest::newRow("prefix alone scales pieces") << S("2к") << S("шт") << 2000.0;
    // In a field in metres, a lone м is the metre itself rather than milli, so 5 stays 5.
    QTest::newRow("metres are their own") << S("5 м") << S("м") << 5.0;
    // Another unit of the field's quantity, in either spelling: "м" beside
    // a unit is the metre, alone a prefix of the field's base.
    QTest::newRow("5 м in мм") << S("5 м") << S("мм") << 5000.0;
    QTest::newRow("5м in мм") << S("5м") << S("мм") << 5000.0;
    QTest::newRow("5 m in мм") << S("5 m") << S("мм") << 5000.0;
    QTest::newRow("2 см in мм") << S("2 см") << S("мм") << 20.0;
    QTest::newRow("5 мм in м") << S("5 мм") << S("м") << 0.005;
    // The same "5 м" in a field in farads is milli: 5 × 1e-3.
    QTest::newRow("5 м in Ф is milli") << S("5 м") << S("Ф") << 0.005;
    QTest::newRow("10 uF in мкФ") << S("10 uF") << S("мкФ") << 10.0;
    QTest::newRow("10uF in мкФ") << S("10uF") << S("мкФ") << 10.0;
    QTest::newRow("100 nF in мкФ") << S("100 nF") << S("мкФ") << 0.1;
    QTest::newRow("3 V in В") << S("3 V") << S("В") << 3.0;
    QTest::newRow("250 mV in В") << S("250 mV") << S("В") << 0.25;
    QTest::newRow("4.7 kOhm in Ом") << S("4.7 kOhm") << S("Ом") << 4700.0;
    QTest::newRow("4,7 kΩ in Ом") << S("4,7 kΩ") << S("Ом") << 4700.0;
    QTest::newRow("4k7 Ohm in кОм") << S("4k7 Ohm") << S("кОм") << 4.7;
    QTest::newRow("1 MHz in кГц") << S("1 MHz") << S("кГц") << 1000.0;
    // Unit matching goes by quantity and prefix, not by spelling, so Cyrillic мкФ fits the Latin
    // uF field unchanged.
    QTest::newRow("Cyrillic in a Latin field") << S("10 мкФ") << S("uF") << 10.0;
    QTest::newRow("prefix without unit") << S("10k") << S("") << 1e4;
    // A K equal to the field's unit is taken as that unit, not as kilo, so 300 stays 300.
    QTest::newRow("kelvin") << S("300K") << S("K") << 300.0;
    QTest::newRow("percent") << S("5 %") << S("%") << 5.0;
}

void TestSiValue::Accepted()
{
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(double, value);
    const TKVSiValue result = KVParseSiValue(text, unit);
    // On failure, QVERIFY2 prints the parser's own Error text.
    QVERIFY2(result.Ok, qPrintable(result.Error));
    // The decimal text is converted whole: the nearest double, not a product.
    QCOMPARE(result.Value, value);
}

void TestSiValue::Refused_data()
{
    // The message column holds only the start of the expected error, so most rows pin the stable
    // opening words.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("message");

    // Blank-only text is refused as "no value" rather than as an unreadable number.
    QTest::newRow("empty") << S("  ") << S("В") << S("Значение не задано");
    QTest::newRow("letters only") << S("abc") << S("") << S("Не удалось прочитать число в значении «abc»");
    QTest::newRow("separator only") << S(",") << S("") << S("Не удалось прочитать число");
    QTest::newRow("two separators") << S("1,2.3") << S("") << S("Не удалось прочитать число");
    // A blank between digits is not a thousands separator, so the text fails as a number.
    QTest::newRow("thousands") << S("1 000") << S("") << S("Не удалось прочитать число");
    // The full message lists every accepted prefix with its Latin spelling, then the field's unit.
    QTest::newRow("unknown suffix") << S("5x") << S("В")
                                    << S("Неизвестная приставка или единица «x» в значении «5x». Допустимы приставки "
                                       "п (p), н (n), мк (u, µ), м (m), к (k), М (M), Г (G), Т (T) и единица «В»");
    // A unit of another quantity is refused with a message naming both units.
    QTest::newRow("other kind of unit") << S("5 А") << S("В")
                                        << S("Единица «А» в значении «5 А» не подходит к единице «В»: это другая величина");
    QTest::newRow("other kind with prefix") << S("5 мА") << S("В") << S("Единица «мА» в значении «5 мА» не подходит");
    QTest::newRow("Latin other kind") << S("10 uF") << S("Ом") << S("Единица «uF» в значении «10 uF» не подходит");
    QTest::newRow("metre in a field in Ф") << S("5 мм") << S("Ф") << S("Единица «мм» в значении «5 мм» не подходит");
    QTest::newRow("unit in a field without unit") << S("5 V") << S("")
                                                  << S("Единица «V» в значении «5 V» не подходит: у параметра нет единицы");
    // шт and % (next row) take no prefix, so their prefixed forms count as unknown suffixes.
    QTest::newRow("pieces take no prefix") << S("2 кшт") << S("шт") << S("Неизвестная приставка или единица «кшт»");
    QTest::newRow("percent takes no prefix") << S("2 м%") << S("%") << S("Неизвестная приставка или единица «м%»");
    // Femto is not among the accepted prefixes.
    QTest::newRow("femto unknown") << S("5f") << S("Ф") << S("Неизвестная приставка или единица «f»");
    // Capital U and N, and the mixed-case Мк and МК forms below, are reported as ambiguous
    // prefixes rather than unknown ones.
    QTest::newRow("capital U") << S("2.2U") << S("Ф") << S("Неоднозначная приставка «U»");
    QTest::newRow("capital N") << S("100N") << S("Ф") << S("Неоднозначная приставка «N»");
    QTest::newRow("Мк") << S("10 МкФ") << S("Ф") << S("Неоднозначная приставка «Мк»");
    QTest::newRow("МК") << S("10МК") << S("") << S("Неоднозначная приставка «МК»");
    // A small g is read as the gram, a unit of another quantity, not as giga.
    QTest::newRow("small g is the gram") << S("2g") << S("Гц") << S("Единица «g» в значении «2g» не подходит");
    QTest::newRow("two prefixes") << S("4k7k") << S("Ом") << S("Две приставки в значении «4k7k»");
    // An infix prefix plus a prefixed unit is refused as two prefixes, even when that unit is the
    // field's own.
    QTest::newRow("infix and prefixed unit") << S("4k7 кОм") << S("Ом") << S("Две приставки");
    QTest::newRow("infix and own prefixed unit") << S("4k7 кОм") << S("кОм") << S("Две приставки");
    QTest::newRow("blank inside suffix") << S("10 мк Ф") << S("Ф") << S("Неизвестная приставка или единица «мк Ф»");
    QTest::newRow("prefix before number") << S("k47") << S("") << S("Не удалось прочитать число");
    // An e with no digits after it is not an exponent, so it is left as an unknown suffix.
    QTest::newRow("exponent without digits") << S("5e") << S("") << S("Неизвестная приставка или единица «e»");
    QTest::newRow("overflow") << S("1e400") << S("") << S("Значение «1e400» вне допустимого диапазона");
    // The range is checked after scaling as well: 1e306 is finite, but 1e306 × 1e12 exceeds the
    // double range.
    QTest::newRow("overflow by prefix") << S("1e306T") << S("") << S("Значение «1e306T» вне допустимого диапазона");
    QTest::newRow("percent without unit") << S("5%") << S("") << S("Единица «%» в значении «5%» не подходит");
}

void TestSiValue::Refused()
{
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(QString, message);
    const TKVSiValue result = KVParseSiValue(text, unit);
    // When a refused text is accepted, the failure shows the value it produced.
    QVERIFY2(!result.Ok, qPrintable(QStringLiteral("accepted as %1").arg(result.Value)));
    QVERIFY2(result.Error.startsWith(message), qPrintable(result.Error));
}

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestSiValue)
#include "test_sivalue.moc"

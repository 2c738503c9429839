/*
 * Checks KVUnitScale, which reads a unit symbol as a base unit, a power of ten with its factor,
 * and whether a prefix was present. It also checks TKVUnitScales, a table of such scales keyed by
 * two numbers. Known rows fix the base, factor and prefix flag, including Latin spellings read
 * into the Cyrillic bases and symbols such as Гн, Вт, Кл, См and м that must be read whole rather
 * than as a prefix plus a base. Unknown rows must not be Known. Lookup fills a table with Set,
 * then checks Scale, Find and UnitsOfQuantity, including their results after Set on an existing
 * key and after Remove.
 */
#include "catalogue/core/UnitScale.h"

#include <QtTest>

namespace {
// Builds the QString from UTF-8 bytes, so non-ASCII symbols such as µ, Ω and °C reach KVUnitScale
// as the characters written in the source.
QString S(const char *AText)
{
    return QString::fromUtf8(AText);
}
} // namespace

// Unit symbols read as a base quantity and a factor, with the ambiguous
// spellings decided once.
class TestUnitScale : public QObject
{
    Q_OBJECT

private slots:
    void Known_data();
    void Known();
    void Unknown_data();
    void Unknown();
    void Lookup();
};

void TestUnitScale::Known_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("base");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("prefixed");

    QTest::newRow("пФ") << S("пФ") << S("Ф") << 1e-12 << true;
    QTest::newRow("нФ") << S("нФ") << S("Ф") << 1e-9 << true;
    QTest::newRow("мкФ") << S("мкФ") << S("Ф") << 1e-6 << true;
    QTest::newRow("Ф") << S("Ф") << S("Ф") << 1.0 << false;
    QTest::newRow("кОм") << S("кОм") << S("Ом") << 1e3 << true;
    QTest::newRow("МОм") << S("МОм") << S("Ом") << 1e6 << true;
    // мОм is milli plus Ом, taking the shorter м prefix rather than reading М as mega.
    QTest::newRow("мОм is milliohm") << S("мОм") << S("Ом") << 1e-3 << true;
    QTest::newRow("мВ") << S("мВ") << S("В") << 1e-3 << true;
    QTest::newRow("кВ") << S("кВ") << S("В") << 1e3 << true;
    QTest::newRow("мА") << S("мА") << S("А") << 1e-3 << true;
    QTest::newRow("МГц") << S("МГц") << S("Гц") << 1e6 << true;
    QTest::newRow("ГГц") << S("ГГц") << S("Гц") << 1e9 << true;
    // Гн is the henry as a whole and must not split into giga plus н.
    QTest::newRow("Гн is henry") << S("Гн") << S("Гн") << 1.0 << false;
    QTest::newRow("мкГн") << S("мкГн") << S("Гн") << 1e-6 << true;
    QTest::newRow("Вт is watt") << S("Вт") << S("Вт") << 1.0 << false;
    QTest::newRow("мВт") << S("мВт") << S("Вт") << 1e-3 << true;
    QTest::newRow("кВА") << S("кВА") << S("ВА") << 1e3 << true;
    QTest::newRow("Кл is coulomb") << S("Кл") << S("Кл") << 1.0 << false;
    // A lone м is the metre, while мм, мкм and км below are the metre with a prefix.
    QTest::newRow("м alone is metre") << S("м") << S("м") << 1.0 << false;
    QTest::newRow("мм") << S("мм") << S("м") << 1e-3 << true;
    QTest::newRow("мкм") << S("мкм") << S("м") << 1e-6 << true;
    QTest::newRow("км") << S("км") << S("м") << 1e3 << true;
    QTest::newRow("см") << S("см") << S("м") << 1e-2 << true;
    // Capital См is the siemens, while lower-case см is the centimetre.
    QTest::newRow("См is siemens") << S("См") << S("См") << 1.0 << false;
    QTest::newRow("нс") << S("нс") << S("с") << 1e-9 << true;
    QTest::newRow("мс") << S("мс") << S("с") << 1e-3 << true;
    QTest::newRow("кг") << S("кг") << S("г") << 1e3 << true;
    // A capital К before Б is kilo.
    QTest::newRow("КБ") << S("КБ") << S("Б") << 1e3 << true;
    QTest::newRow("blanks around") << S(" кОм ") << S("Ом") << 1e3 << true;
    // Latin spellings read into the same bases.
    QTest::newRow("uF") << S("uF") << S("Ф") << 1e-6 << true;
    QTest::newRow("µF") << S("µF") << S("Ф") << 1e-6 << true;
    QTest::newRow("pF") << S("pF") << S("Ф") << 1e-12 << true;
    QTest::newRow("V") << S("V") << S("В") << 1.0 << false;
    QTest::newRow("mV") << S("mV") << S("В") << 1e-3 << true;
    QTest::newRow("Ohm") << S("Ohm") << S("Ом") << 1.0 << false;
    QTest::newRow("kOhm") << S("kOhm") << S("Ом") << 1e3 << true;
    QTest::newRow("kΩ") << S("kΩ") << S("Ом") << 1e3 << true;
    QTest::newRow("mm") << S("mm") << S("м") << 1e-3 << true;
    QTest::newRow("m alone is metre") << S("m") << S("м") << 1.0 << false;
    QTest::newRow("MHz") << S("MHz") << S("Гц") << 1e6 << true;
    QTest::newRow("kHz") << S("kHz") << S("Гц") << 1e3 << true;
    QTest::newRow("mA") << S("mA") << S("А") << 1e-3 << true;
    QTest::newRow("ms") << S("ms") << S("с") << 1e-3 << true;
    // Case decides between ms, the millisecond, and mS, the millisiemens.
    QTest::newRow("mS is millisiemens") << S("mS") << S("См") << 1e-3 << true;
    // Units of their own: no prefix, factor 1.
    QTest::newRow("°C") << S("°C") << S("°C") << 1.0 << false;
    QTest::newRow("%") << S("%") << S("%") << 1.0 << false;
    QTest::newRow("дБ") << S("дБ") << S("дБ") << 1.0 << false;
    QTest::newRow("шт") << S("шт") << S("шт") << 1.0 << false;
}

void TestUnitScale::Known()
{
    QFETCH(QString, symbol);
    QFETCH(QString, base);
    QFETCH(double, factor);
    QFETCH(bool, prefixed);
    const TKVUnitScale scale = KVUnitScale(symbol);
    QVERIFY(scale.Known);
    QCOMPARE(scale.Base, base);
    QCOMPARE(scale.Factor, factor);
    // Power must be the exact decimal exponent of Factor, so that pow(10, Power) compares equal to
    // it.
    QCOMPARE(std::pow(10.0, scale.Power), factor);
    QCOMPARE(scale.Prefixed, prefixed);
}

void TestUnitScale::Unknown_data()
{
    QTest::addColumn<QString>("symbol");

    QTest::newRow("empty") << S("");
    QTest::newRow("prefix alone") << S("к");
    QTest::newRow("мк alone") << S("мк");
    QTest::newRow("M alone") << S("M");
    // A lone capital K is not a known unit here.
    QTest::newRow("kelvin letter") << S("K");
    QTest::newRow("compound") << S("В/мкс");
    QTest::newRow("prefixed percent") << S("к%");
    QTest::newRow("prefixed pieces") << S("кшт");
    QTest::newRow("prefixed °C") << S("м°C");
    QTest::newRow("two prefixes") << S("ккОм");
    // A prefix or base in the wrong case is not folded to the right one.
    QTest::newRow("wrong case prefix") << S("МкФ");
    QTest::newRow("wrong case base") << S("ф");
    QTest::newRow("blank inside") << S("мк Ф");
    QTest::newRow("unknown word") << S("об/мин");
}

void TestUnitScale::Unknown()
{
    QFETCH(QString, symbol);
    const TKVUnitScale scale = KVUnitScale(symbol);
    QVERIFY2(!scale.Known, qPrintable(scale.Base));
    // An unknown scale does not match any quantity, not even itself.
    QVERIFY(!KVSameQuantity(scale, scale));
}

void TestUnitScale::Lookup()
{
    TKVUnitScales scales;
    // The keys are (1,3), (1,1), (2,1), (1,2) and (1,4); three are capacitances, one is a voltage
    // and one is a compound symbol.
    scales.Set(1, 3, S("нФ"));
    scales.Set(1, 1, S("пФ"));
    scales.Set(2, 1, S("мкФ"));
    scales.Set(1, 2, S("В"));
    scales.Set(1, 4, S("В/мкс"));

    QCOMPARE(scales.Scale(1, 3).Factor, 1e-9);
    // A key never Set gives a scale that is not Known, and Find gives a false result.
    QVERIFY(!scales.Scale(9, 9).Known);
    QVERIFY(!scales.Find(9, 9));

    // The farad units come back as пФ, нФ, мкФ, which is not the order of the Set calls.
    std::vector<TKVUnitScales::TEntry> farads = scales.UnitsOfQuantity(KVUnitScale(S("Ф")));
    QCOMPARE(int(farads.size()), 3);
    QCOMPARE(farads[0].Symbol, S("пФ"));
    QCOMPARE(farads[1].Symbol, S("нФ"));
    QCOMPARE(farads[2].Symbol, S("мкФ"));
    // A compound symbol has no known quantity, so no entries match it.
    QVERIFY(scales.UnitsOfQuantity(scales.Scale(1, 4)).empty());

    // A unit whose symbol changes takes the new scale.
    scales.Set(1, 3, S("мВ"));
    QCOMPARE(int(scales.UnitsOfQuantity(KVUnitScale(S("Ф"))).size()), 2);
    QCOMPARE(int(scales.UnitsOfQuantity(KVUnitScale(S("В"))).size()), 2);
    // Removing (1,2), the В entry, leaves only the мВ entry in volts.
    scales.Remove(1, 2);
    QCOMPARE(int(scales.UnitsOfQuantity(KVUnitScale(S("В"))).size()), 1);
}

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestUnitScale)
#include "test_unitscale.moc"

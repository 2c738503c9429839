/*
 * Checks that typed text and computed numbers are read against a field's rule through
 * KVReadNumberInput and KVCheckNumberInput. Read is data-driven: each row picks a rule by kind,
 * reads the text, then compares the error text and the ok flag, and compares the value only when
 * the row is accepted. The rows cover the comma decimal, letter prefixes, inclusive limits,
 * rounding a price to two places, blank text, infinities and NaN, overflow and values outside the
 * range. Computed passes doubles that never went through text to the same kind of rule.
 */
#include "catalogue/core/NumberInput.h"

#include <QtTest>

#include <limits>

namespace {

// Turns UTF-8 literals into QString, so the Cyrillic field names and messages compare equal to the
// text the code under test builds.
QString S(const char *AText)
{
    return QString::fromUtf8(AText);
}

// Any kind other than "count" or "price" falls through to the value rule. A misspelled kind column
// therefore tests the value rule without any warning.
TKVNumberRule Rule(const QString &AKind)
{
    if (AKind == QLatin1String("count"))
        return KVCountRule(S("Количество элементов"), S("шт"));
    if (AKind == QLatin1String("price"))
        return KVPriceRule(S("Цена"));
    return KVValueRule(S("Номинал"), S("кОм"));
}

} // namespace

// The one reading of a number typed into a field: the text through the
// prefix parser, then the field's rule, every refusal naming the field.
class TestNumberInput : public QObject
{
    Q_OBJECT

private slots:
    void Read_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("error");

        // Readable numbers: prefixes as the parser reads them, the limits
        // themselves, a price rounded to kopecks.
        QTest::newRow("count") << S("count") << S("-12,5") << true << -12.5 << QString();
        // The limit itself is accepted. The bounds are inclusive, and only 2e15 below is refused.
        QTest::newRow("count limit") << S("count") << S("1e15") << true << 1e15 << QString();
        QTest::newRow("value prefix") << S("value") << S("4k7") << true << 4.7 << QString();
        QTest::newRow("value limit") << S("value") << S("-1e30") << true << -1e30 << QString();
        // 12,346 to two places is 12.35, because the third digit 6 rounds up.
        QTest::newRow("price kopecks") << S("price") << S("12,346") << true << 12.35 << QString();
        QTest::newRow("price zero") << S("price") << S("0") << true << 0.0 << QString();
        // The largest price is accepted as typed. One kopeck more, written as 1000000000 below, is
        // refused.
        QTest::newRow("price limit") << S("price") << S("999999999,99") << true << 999999999.99 << QString();

        // Text and what the engine cannot hold.
        QTest::newRow("text") << S("count") << S("abc") << false << 0.0
                              << S("Количество элементов: Не удалось прочитать число в значении «abc»");
        // Blank text gets its own "not set" message rather than the unreadable-number one.
        QTest::newRow("empty") << S("value") << S("  ") << false << 0.0 << S("Номинал: Значение не задано");
        // The words inf and nan are refused as unreadable. 1e400 does parse, but it overflows a
        // double, so it gets the out-of-range message instead.
        QTest::newRow("inf") << S("count") << S("inf") << false << 0.0
                             << S("Количество элементов: Не удалось прочитать число в значении «inf»");
        QTest::newRow("-inf") << S("value") << S("-inf") << false << 0.0
                              << S("Номинал: Не удалось прочитать число в значении «-inf»");
        QTest::newRow("nan") << S("price") << S("nan") << false << 0.0
                             << S("Цена: Не удалось прочитать число в значении «nan»");
        QTest::newRow("1e400") << S("value") << S("1e400") << false << 0.0
                               << S("Номинал: Значение «1e400» вне допустимого диапазона");

        // Out of the field's range.
        QTest::newRow("count too large") << S("count") << S("2e15") << false << 0.0
                                         << S("Количество элементов: Значение «2e15» больше наибольшего "
                                              "допустимого 1E15");
        // The typed text is quoted as it was typed, while the limit is printed with an uppercase
        // exponent, here -1E15.
        QTest::newRow("count too small") << S("count") << S("-1e16") << false << 0.0
                                         << S("Количество элементов: Значение «-1e16» меньше наименьшего "
                                              "допустимого -1E15");
        QTest::newRow("value too large") << S("value") << S("1e31") << false << 0.0
                                         << S("Номинал: Значение «1e31» больше наибольшего допустимого 1E30");
        QTest::newRow("negative price") << S("price") << S("-5") << false << 0.0
                                        << S("Цена: Значение «-5» меньше наименьшего допустимого 0");
        // The price limit in the message uses the comma decimal, unlike the exponent form used for
        // the other fields.
        QTest::newRow("price too large") << S("price") << S("1000000000") << false << 0.0
                                         << S("Цена: Значение «1000000000» больше наибольшего допустимого "
                                              "999999999,99");
    }

    void Read()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QFETCH(QString, error);
        // The whole reading goes through one call: the text is parsed with the kind's rule, and
        // the refusal message carries the field name.
        const TKVSiValue read = KVReadNumberInput(text, Rule(kind));
        // The error is compared before the flag, so a failing row shows the produced message text.
        QCOMPARE(read.Error, error);
        QCOMPARE(read.Ok, ok);
        // Refused rows carry 0.0 as a placeholder, and that value is never compared.
        if (ok)
            QCOMPARE(read.Value, value);
    }

    // A number worked out from other inputs passes the same rule.
    void Computed()
    {
        // This rule is built without a unit argument.
        const TKVNumberRule rule = KVValueRule(S("Отклонение в большую сторону"));
        // The upper limit 1e30 is accepted for a computed value, just as it is for typed text.
        QVERIFY(KVCheckNumberInput(1e30, rule).Ok);
        // A computed infinity or NaN gets the range message, quoted as INF or NAN, unlike typed
        // "inf", which is refused as unreadable.
        QCOMPARE(KVCheckNumberInput(std::numeric_limits<double>::infinity(), rule).Error,
                 S("Отклонение в большую сторону: Значение «INF» вне допустимого диапазона"));
        QCOMPARE(KVCheckNumberInput(std::numeric_limits<double>::quiet_NaN(), rule).Error,
                 S("Отклонение в большую сторону: Значение «NAN» вне допустимого диапазона"));
        // The computed -2e30 is formatted by the code itself as -2E30 in the message.
        QCOMPARE(KVCheckNumberInput(-2e30, rule).Error,
                 S("Отклонение в большую сторону: Значение «-2E30» меньше наименьшего допустимого -1E30"));
    }
};

QTEST_GUILESS_MAIN(TestNumberInput)
#include "test_numberinput.moc"

// The find text rule with its recent texts, and the web search patterns.

#include "search/core/FindText.h"
#include "search/core/SearchInWebPtt.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>
#include <QtTest>

// Each row pairs a typed text with what the rule should accept; an empty accepted column means the
// text is refused.
class TestSearchTexts : public QObject
{
    Q_OBJECT

private slots:
    void findTextRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("spaces") << QStringLiteral("   ") << QString();
        // Text made only of spaces and asterisks is refused, while one letter between asterisks is
        // kept whole, asterisks included.
        QTest::newRow("asterisks") << QStringLiteral(" *** ") << QString();
        QTest::newRow("asterisk letter asterisk") << QStringLiteral("*a*") << QStringLiteral("*a*");
        QTest::newRow("trimmed") << QStringLiteral("  KT315 ") << QStringLiteral("KT315");
        QTest::newRow("question mark") << QStringLiteral("?") << QStringLiteral("?");
    }
    void findTextRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, accepted);
        QStringList hot;
        // The result is seeded with a marker so that a refusal can be seen to leave it untouched.
        QString result = QStringLiteral("unchanged");
        QCOMPARE(KVAcceptFindText(text, hot, &result), !accepted.isEmpty());
        QCOMPARE(result, accepted.isEmpty() ? QStringLiteral("unchanged") : accepted);
        // An accepted text becomes the only entry of the recent list that started empty; a refused
        // one adds nothing.
        QCOMPARE(hot, accepted.isEmpty() ? QStringList() : QStringList{accepted});
    }

    // The recent texts keep the first form of a text met again in another
    // letter case, Cyrillic included.
    void recentTextsIgnoreCase()
    {
        QStringList hot;
        QString text;
        // The spaced repeat trims to a text already held and the lone asterisk is refused, so six
        // calls leave only two recent texts.
        for (const char *typed : {"bc547", "BC547", "кт315", "КТ315", " bc547 ", "*"})
            KVAcceptFindText(QString::fromUtf8(typed), hot, &text);
        QCOMPARE(hot, (QStringList{QStringLiteral("bc547"), QStringLiteral("кт315")}));
        // The refused asterisk leaves the text of the fifth call in place.
        QCOMPARE(text, QStringLiteral("bc547"));
    }

    // A gap in the numbering ends the list; an empty name too; a missing
    // pattern is empty; a missing file gives no patterns.
    void patternFile()
    {
        const QString folder = KVTest::NewFolder(QStringLiteral("siwp"));
        const QString file = QDir(folder).filePath(QStringLiteral("siwp.ini"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Name 1 has no pattern and there is no name 2, so entry 3 is never reached.
        out.write("[SearchInWebPattern]\n"
                  "SIWName0=Поиск\nSIWPtt0=https://search.example/?q=%NAME%\n"
                  "SIWName1=Даташиты\n"
                  "SIWName3=Пропущенный\nSIWPtt3=https://skipped.example/%NAME%\n");
        out.close();
        TKVSearchInWebPttList list;
        list.LoadFromINIFile(file);
        QCOMPARE(list.Count(), 2);
        // The names are joined by CR LF in file order.
        QCOMPARE(list.GetTextList(), QStringLiteral("Поиск\r\nДаташиты"));
        // The entry without a pattern gives an empty address for any name.
        QCOMPARE(list.GetUrlByIndex(1, QStringLiteral("KT315")), QString());
        list.First();
        QCOMPARE(list.GetRecord().siwName, QStringLiteral("Поиск"));

        // Loading a file that does not exist also drops the two records loaded before.
        list.LoadFromINIFile(QDir(folder).filePath(QStringLiteral("missing.ini")));
        QVERIFY(list.Empty());
        QCOMPARE(list.GetTextList(), QString());
    }

    void addressFromPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::newRow("upper") << QStringLiteral("https://a.example/?q=%NAME%") << QStringLiteral("BC547")
                               << QStringLiteral("https://a.example/?q=BC547");
        // The placeholder is matched in any letter case, only its first occurrence is replaced,
        // and letters outside ASCII come out percent-encoded.
        QTest::newRow("lower, once") << QStringLiteral("https://a.example/%name%/%NAME%")
                                     << QStringLiteral("КТ315")
                                     << QStringLiteral("https://a.example/%D0%9A%D0%A2315/%NAME%");
        QTest::newRow("space encoded") << QStringLiteral("https://a.example/?q=%Name%&x=1")
                                       << QStringLiteral("LM 317") << QStringLiteral("https://a.example/?q=LM%20317&x=1");
        // Without %NAME% the printf-style %s is replaced, and an ampersand in the name is encoded
        // so it cannot start a new query item.
        QTest::newRow("printf placeholder") << QStringLiteral("https://a.example/search?q=%s&x=1")
                                            << QStringLiteral("A&B") << QStringLiteral("https://a.example/search?q=A%26B&x=1");
        // When %NAME% is present, %s is left as it stands.
        QTest::newRow("name before %s") << QStringLiteral("https://a.example/%s?q=%NAME%")
                                        << QStringLiteral("X") << QStringLiteral("https://a.example/%s?q=X");
        // A pattern with no placeholder is returned unchanged and the name is dropped.
        QTest::newRow("no placeholder") << QStringLiteral("https://a.example/") << QStringLiteral("X")
                                        << QStringLiteral("https://a.example/");
    }
    void addressFromPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(QString, url);
        TKVSearchInWebPttList list;
        // A 70-character name checks that stored names are cut to 64 characters.
        list.AddData(QString(70, QLatin1Char('n')), pattern);
        QCOMPARE(list.GetRecord().siwName.size(), 64);
        QCOMPARE(list.GetUrlByIndex(0, name), url);
        QCOMPARE(list.GetUrlByIndex(-1, name), QString());
    }

    // Whatever a name holds comes back whole from the query value of the
    // address: "#" does not end the address, "&" does not split the query,
    // "+" and "%" stay themselves.
    void nameSurvivesTheAddress_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("%NAME%") << QStringLiteral("https://a.example/find?lang=ru&q=%NAME%&page=1");
        QTest::newRow("%s") << QStringLiteral("https://a.example/find?q=%s");
    }
    void nameSurvivesTheAddress()
    {
        QFETCH(QString, pattern);
        // The name mixes the characters that could break an address: ampersand, hash, Cyrillic
        // letters, percent and plus.
        const QString name = QStringLiteral("A&B #1 Конденсатор 100%+");
        TKVSearchInWebPttList list;
        list.AddData(QStringLiteral("site"), pattern);
        // Strict mode makes the parse fail on any percent sign not followed by two hex digits.
        const QUrl url(list.GetUrlByIndex(0, name), QUrl::StrictMode);
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));
        QVERIFY(!url.hasFragment());
        const QUrlQuery query(url);
        // Fully decoding the q item must give back the name exactly.
        QCOMPARE(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), name);
        QCOMPARE(url.host(), QStringLiteral("a.example"));
    }
};

QTEST_GUILESS_MAIN(TestSearchTexts)
#include "test_searchtexts.moc"

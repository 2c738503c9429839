/*
 * Runs table-driven checks of the free helpers in RecordHelpers. These cover DBId classification
 * and class names, the rules for references and for import and export between classes, and
 * building LIKE and search patterns. They also cover the first-line cut, bit-flag operations, the
 * three-way value, version packing, zero padding and date text that does not depend on the locale.
 * Each _data slot fills a table of named, typed columns, and Qt Test calls the matching slot once
 * per row, which reads the values with QFETCH.
 */
#include "model/RecordHelpers.h"

#include <QtTest>

class TestRecordHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Rows sit on both sides of each class boundary tested (1/2, 9/10, 10/11, 999/1000, 1000/1001,
    // 1010/1011), so shifting any of them by one fails a row.
    void dbIdClass_data()
    {
        QTest::addColumn<quint32>("dbId");
        QTest::addColumn<int>("dbIdClass");
        QTest::addColumn<QString>("className");

        QTest::newRow("0") << 0u << 0 << QStringLiteral("Base Level Object");
        QTest::newRow("1") << 1u << 1 << QStringLiteral("Started Object");
        QTest::newRow("2") << 2u << 2 << QStringLiteral("Reserved Object");
        QTest::newRow("9") << 9u << 2 << QStringLiteral("Reserved Object");
        QTest::newRow("10") << 10u << 3 << QStringLiteral("RBO Object");
        QTest::newRow("11") << 11u << 4 << QStringLiteral("Thematic Object");
        QTest::newRow("999") << 999u << 4 << QStringLiteral("Thematic Object");
        QTest::newRow("1000") << 1000u << 5 << QStringLiteral("Demo Object");
        QTest::newRow("1001") << 1001u << 6 << QStringLiteral("Experimental Object");
        QTest::newRow("1010") << 1010u << 6 << QStringLiteral("Experimental Object");
        QTest::newRow("1011") << 1011u << 7 << QStringLiteral("User Object");
        // The largest quint32 must still land in the top class, without wrapping.
        QTest::newRow("max") << 0xFFFFFFFFu << 7 << QStringLiteral("User Object");
    }
    void dbIdClass()
    {
        QFETCH(quint32, dbId);
        QFETCH(int, dbIdClass);
        QFETCH(QString, className);
        // The class name is looked up from the computed class, not from the DBId.
        QCOMPARE(KVGetDBIdClass(dbId), dbIdClass);
        QCOMPARE(KVGetDBIdClassName(dbIdClass), className);
    }

    // Names exist only for classes 0..7; values outside that range give an empty string rather
    // than an error.
    void dbIdClassNameOutOfRange()
    {
        QVERIFY(KVGetDBIdClassName(-1).isEmpty());
        QVERIFY(KVGetDBIdClassName(8).isEmpty());
    }

    // Per the rows: a class may always reference base objects and its own DBId, except RBO, which
    // may reference nothing, not even itself. Thematic and user DBIds may not reference another
    // DBId of their own class, while experimental DBIds may. Demo may also reference thematic, and
    // user may also reference thematic.
    void referenceAllowed_data()
    {
        QTest::addColumn<quint32>("owner");
        QTest::addColumn<quint32>("referenced");
        QTest::addColumn<bool>("allowed");

        QTest::newRow("user->base") << 1011u << 0u << true;
        QTest::newRow("user->thematic") << 1011u << 500u << true;
        QTest::newRow("user->other user") << 1011u << 1012u << false;
        QTest::newRow("user->same") << 1011u << 1011u << true;
        QTest::newRow("user->demo") << 1011u << 1000u << false;
        QTest::newRow("user->started") << 1011u << 1u << false;
        QTest::newRow("thematic->other thematic") << 500u << 600u << false;
        QTest::newRow("thematic->same") << 500u << 500u << true;
        QTest::newRow("thematic->base") << 500u << 0u << true;
        QTest::newRow("thematic->user") << 500u << 1011u << false;
        QTest::newRow("RBO->base") << 10u << 0u << false;
        QTest::newRow("RBO->itself") << 10u << 10u << false;
        QTest::newRow("base->base") << 0u << 0u << true;
        QTest::newRow("base->started") << 0u << 1u << false;
        QTest::newRow("started->started") << 1u << 1u << true;
        QTest::newRow("started->base") << 1u << 0u << true;
        QTest::newRow("started->reserved") << 1u << 2u << false;
        QTest::newRow("reserved->same") << 5u << 5u << true;
        QTest::newRow("reserved->other reserved") << 5u << 6u << false;
        QTest::newRow("reserved->base") << 5u << 0u << true;
        QTest::newRow("demo->thematic") << 1000u << 11u << true;
        QTest::newRow("demo->demo") << 1000u << 1000u << true;
        QTest::newRow("demo->base") << 1000u << 0u << true;
        QTest::newRow("demo->user") << 1000u << 1011u << false;
        QTest::newRow("experimental->other experimental") << 1001u << 1010u << true;
        QTest::newRow("experimental->base") << 1001u << 0u << true;
        QTest::newRow("experimental->thematic") << 1001u << 11u << false;
    }
    void referenceAllowed()
    {
        QFETCH(quint32, owner);
        QFETCH(quint32, referenced);
        QFETCH(bool, allowed);
        QCOMPARE(KVReferenceAllowed(owner, referenced), allowed);
    }

    // Import is refused only for base; export is refused for base, started and demo.
    void importExportAllowed_data()
    {
        QTest::addColumn<quint32>("dbId");
        QTest::addColumn<bool>("importAllowed");
        QTest::addColumn<bool>("exportAllowed");

        QTest::newRow("base") << 0u << false << false;
        QTest::newRow("started") << 1u << true << false;
        QTest::newRow("reserved") << 2u << true << true;
        QTest::newRow("RBO") << 10u << true << true;
        QTest::newRow("demo") << 1000u << true << false;
        QTest::newRow("experimental") << 1001u << true << true;
        QTest::newRow("user") << 1011u << true << true;
    }
    void importExportAllowed()
    {
        QFETCH(quint32, dbId);
        QFETCH(bool, importAllowed);
        QFETCH(bool, exportAllowed);
        QCOMPARE(KVImportAllowed(dbId), importAllowed);
        QCOMPARE(KVExportAllowed(dbId), exportAllowed);
    }

    void yesNo()
    {
        // The expected texts are the Russian words for yes and no.
        QCOMPARE(KVYesNo(true), QStringLiteral("Да"));
        QCOMPARE(KVYesNo(false), QStringLiteral("Нет"));
    }

    // Converts wildcard text to a SQL LIKE pattern: ? becomes _, * becomes %, and a literal _, %
    // or the escape symbol itself gets / in front. For example "R1?_*" becomes "R1_/_%". A
    // backslash makes the following ? or * literal, but before % it is kept and the % is still
    // escaped; a trailing backslash, or one before any other character, is copied unchanged.
    void likePattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");

        QTest::newRow("wildcards and underscore") << QStringLiteral("R1?_*") << QStringLiteral("R1_/_%");
        QTest::newRow("backslash before percent") << QStringLiteral("50\\%") << QStringLiteral("50\\/%");
        QTest::newRow("escape symbol") << QStringLiteral("a/b") << QStringLiteral("a//b");
        QTest::newRow("literal question mark") << QStringLiteral("\\?x") << QStringLiteral("?x");
        QTest::newRow("literal star") << QStringLiteral("KT\\*") << QStringLiteral("KT*");
        QTest::newRow("trailing backslash") << QStringLiteral("a\\") << QStringLiteral("a\\");
        QTest::newRow("backslash before other") << QStringLiteral("a\\b") << QStringLiteral("a\\b");
        QTest::newRow("cyrillic copied") << QStringLiteral("Резистор*") << QStringLiteral("Резистор%");
        QTest::newRow("empty") << QString() << QString();
    }
    void likePattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QCOMPARE(KVLikePattern(text), pattern);
        // The rows above assume '/' is the escape symbol, so changing this constant changes every
        // expected pattern.
        QCOMPARE(KVLikeEscapeSymbol, QChar(u'/'));
    }

    // A text with a wildcard or a LIKE symbol stays a pattern of the whole
    // value; any other is looked for anywhere. Upper case, Ё as Е.
    void searchPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");

        // Plain text is upper-cased and wrapped in % on both sides, so it matches anywhere in the
        // value.
        QTest::newRow("plain text anywhere") << QStringLiteral("ne555") << QStringLiteral("%NE555%");
        QTest::newRow("yo folded") << QStringLiteral("ёмкость Ё") << QStringLiteral("%ЕМКОСТЬ Е%");
        QTest::newRow("slash still escaped") << QStringLiteral("a/b") << QStringLiteral("%A//B%");
        // With a wildcard present, no % is added around it, so "ne555*" matches only values that
        // start with NE555.
        QTest::newRow("asterisk") << QStringLiteral("ne555*") << QStringLiteral("NE555%");
        QTest::newRow("question mark") << QStringLiteral("bc5?7") << QStringLiteral("BC5_7");
        // A literal % also keeps the whole-value form, but it is escaped as /%, so it matches only
        // a real percent sign.
        QTest::newRow("percent literal, whole value") << QStringLiteral("50%") << QStringLiteral("50/%");
        QTest::newRow("underscore literal, whole value") << QStringLiteral("a_b") << QStringLiteral("A/_B");
        // An escaped asterisk counts as a wildcard text too: no surrounding % is added, and the
        // star becomes a literal *.
        QTest::newRow("escaped asterisk") << QStringLiteral("KT\\*") << QStringLiteral("KT*");
    }
    void searchPattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QCOMPARE(KVSearchPattern(text), pattern);
    }

    // Keeps the text up to the first CR or LF and appends "..." when a break was found; a break at
    // the start leaves just "...".
    void firstLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");

        QTest::newRow("no break") << QStringLiteral("one line") << QStringLiteral("one line");
        QTest::newRow("crlf") << QStringLiteral("first\r\nsecond") << QStringLiteral("first...");
        QTest::newRow("lf only") << QStringLiteral("first\nsecond") << QStringLiteral("first...");
        QTest::newRow("break first") << QStringLiteral("\r\nsecond") << QStringLiteral("...");
        QTest::newRow("empty") << QString() << QString();
    }
    void firstLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(KVFirstLine(text), line);
    }

    // Test is true only when every mask bit is set: 0b1001 & 0b0011 gives 0b0001, which differs
    // from the mask, so that row is false. Set ORs the mask in, and Clear removes its bits.
    void flags_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<bool>("test");
        QTest::addColumn<quint32>("set");
        QTest::addColumn<quint32>("cleared");

        QTest::newRow("all bits set") << 0b1011u << 0b0011u << true << 0b1011u << 0b1000u;
        QTest::newRow("one bit missing") << 0b1001u << 0b0011u << false << 0b1011u << 0b1000u;
        QTest::newRow("none set") << 0u << 0b0100u << false << 0b0100u << 0u;
        // Bit 31 checks that the helpers work on unsigned values without a sign problem.
        QTest::newRow("high bit") << 0x80000000u << 0x80000000u << true << 0x80000000u << 0u;
    }
    void flags()
    {
        QFETCH(quint32, value);
        QFETCH(quint32, mask);
        QFETCH(bool, test);
        QFETCH(quint32, set);
        QFETCH(quint32, cleared);
        QCOMPARE(KVFlagTest(value, mask), test);
        QCOMPARE(KVFlagSet(value, mask), set);
        QCOMPARE(KVFlagClear(value, mask), cleared);
    }

    // Values 0, 1 and 2 pass through unchanged; -1 and 3, outside that range, both give 0.
    void threeWay_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("result");
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 0;
    }
    void threeWay()
    {
        QFETCH(int, value);
        QFETCH(int, result);
        QCOMPARE(KVThreeWay(value), result);
    }

    // Major goes in the high 16 bits and minor in the low 16: 1.2 gives 1 × 65536 + 2 = 65538, and
    // the max row fills all 32 bits. KVVersionHigh and KVVersionLow must split the packed value
    // back into the two parts.
    void packVersion_data()
    {
        QTest::addColumn<quint16>("major");
        QTest::addColumn<quint16>("minor");
        QTest::addColumn<quint32>("packed");
        QTest::newRow("1.2") << quint16(1) << quint16(2) << 65538u;
        QTest::newRow("0.0") << quint16(0) << quint16(0) << 0u;
        QTest::newRow("max") << quint16(0xFFFF) << quint16(0xFFFF) << 0xFFFFFFFFu;
        QTest::newRow("minor only") << quint16(0) << quint16(7) << 7u;
    }
    void packVersion()
    {
        QFETCH(quint16, major);
        QFETCH(quint16, minor);
        QFETCH(quint32, packed);
        QCOMPARE(KVPackVersion(major, minor), packed);
        QCOMPARE(KVVersionHigh(packed), major);
        QCOMPARE(KVVersionLow(packed), minor);
    }

    // Pads the digits with zeros up to the width and puts the sign before the padding (-5 at width
    // 3 gives "-005"). A number wider than the width is not cut.
    void zeroPad_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded") << qint64(7) << 3 << QStringLiteral("007");
        QTest::newRow("exact") << qint64(123) << 3 << QStringLiteral("123");
        QTest::newRow("wider than width") << qint64(12345) << 3 << QStringLiteral("12345");
        QTest::newRow("zero width") << qint64(5) << 0 << QStringLiteral("5");
        QTest::newRow("negative") << qint64(-5) << 3 << QStringLiteral("-005");
        // The minimum qint64 has no positive counterpart in qint64, so this row checks that all 19
        // digits still come out.
        QTest::newRow("minimum") << std::numeric_limits<qint64>::min() << 1
                                 << QStringLiteral("-9223372036854775808");
    }
    void zeroPad()
    {
        QFETCH(qint64, value);
        QFETCH(int, width);
        QFETCH(QString, text);
        QCOMPARE(KVZeroPad(value, width), text);
    }

    // A valid moment prints as day.month.year and drops the time of day; an unset QDateTime and
    // the zero moment both print "-", while the day after the zero moment prints normally.
    void dateText_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        QTest::newRow("ordinary") << QDateTime(QDate(2024, 3, 5), QTime(17, 45)) << QStringLiteral("05.03.2024");
        QTest::newRow("not set") << QDateTime() << QStringLiteral("-");
        QTest::newRow("zero moment") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << QStringLiteral("-");
        QTest::newRow("day after zero") << QDateTime(QDate(1899, 12, 31), QTime(0, 0)) << QStringLiteral("31.12.1899");
    }
    void dateText()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        // Independent of the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(KVDateText(moment), text);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(KVDateText(moment), text);
    }
};

QTEST_GUILESS_MAIN(TestRecordHelpers)
#include "test_recordhelpers.moc"

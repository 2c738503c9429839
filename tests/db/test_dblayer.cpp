/*
 * Exercises the typed database layer against a real database file created once per run: the
 * named-parameter parser, a write-then-read round trip for each column type and for NULL, one
 * statement bound by one name in two places, a stored procedure, fields resolved by name and read
 * by position, error objects, refused values, the page cache of a freshly attached file, and
 * listing user tables. initTestCase builds the one table and procedure that every later slot
 * writes to and reads from. cleanup rolls back after each slot, so every slot starts and ends its
 * own transactions on the shared connection FDb.
 */
#include "db/KVConnection.h"
#include "db/KVSqlParams.h"
#include "model/Errors.h"
#include "tests/support/TestSupport.h"

#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// Runs AAction and returns the message of the EDatabaseError it throws, or an empty string when it
// throws nothing; any other exception passes through to the caller.
QString ErrorText(const std::function<void()> &AAction)
{
    try {
        AAction();
    } catch (const EDatabaseError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

// The typed access layer against a real database file.
class TestDbLayer : public QObject
{
    Q_OBJECT

    TKVConnection FDb;

private slots:
    void cleanup()
    {
        FDb.Transaction().Rollback(); // a failed check leaves nothing open for the next one
    }

    void initTestCase()
    {
        // Creates the file and keeps FDb attached to it for every later slot.
        FDb.Create(KVTest::TempPath(QStringLiteral("layer")));
        FDb.Transaction().Start();
        // The DDL runs inside a transaction and is committed at the end of this slot, so the table
        // and procedure exist before any test function uses them.
        FDb.ExecuteImmediate(QStringLiteral(
            "CREATE TABLE T_ALL (ID INTEGER NOT NULL PRIMARY KEY, V_SMALL SMALLINT, V_INT INTEGER,"
            " V_NUM2 NUMERIC(2,0), V_DBL DOUBLE PRECISION, S_TEXT VARCHAR(20), S_WIN VARCHAR(20) CHARACTER SET WIN1251,"
            " V_TS TIMESTAMP, V_DATE DATE, B_BIN BLOB SUB_TYPE 0, B_TEXT BLOB SUB_TYPE 1)"));
        FDb.ExecuteImmediate(QStringLiteral(
            "CREATE PROCEDURE P_TWICE (I_X INTEGER, I_S VARCHAR(10)) RETURNS (O_ID INTEGER, O_S VARCHAR(20)) AS\n"
            "BEGIN O_ID = :I_X * 2; O_S = :I_S || :I_S; SUSPEND; END"));
        FDb.Transaction().Commit();
    }

    void parsesNamedParams_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");
        // A name used twice becomes two placeholders and appears twice in Names, so binding that
        // name once must fill both positions; nameUsedTwiceAndProcedureOutputs relies on this.
        QTest::newRow("twice") << QStringLiteral("SELECT 1 FROM T WHERE A = :VAR_X OR B = :VAR_X")
                               << QStringLiteral("SELECT 1 FROM T WHERE A = ? OR B = ?")
                               << QStringList{QStringLiteral("VAR_X"), QStringLiteral("VAR_X")};
        // A colon inside a string literal, a double-quoted identifier, a block comment or a line
        // comment is not a parameter; only the final :I_Y is replaced.
        QTest::newRow("quotes and comments") << QStringLiteral("SELECT ':NO', \"A:B\" /* :C */ FROM T -- :D\nWHERE X=:I_Y")
                                             << QStringLiteral("SELECT ':NO', \"A:B\" /* :C */ FROM T -- :D\nWHERE X=?")
                                             << QStringList{QStringLiteral("I_Y")};
        // A doubled quote does not end the literal, so ":X" stays text and only :Z is a parameter.
        QTest::newRow("doubled quote") << QStringLiteral("SELECT 'it''s :X' FROM T WHERE Y=:Z")
                                       << QStringLiteral("SELECT 'it''s :X' FROM T WHERE Y=?")
                                       << QStringList{QStringLiteral("Z")};
    }
    void parsesNamedParams()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, names);
        const TKVSqlWithParams parsed = KVParseNamedParams(sql);
        QCOMPARE(parsed.Sql, expected);
        QCOMPARE(parsed.Names, names);
    }

    void roundTripsTypesAndNulls_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58, 120));
        // 65535 does not fit a signed 16-bit column, so it is stored as the bit pattern 0xFFFF,
        // which reads back signed as -1.
        QTest::newRow("smallint 65535") << "V_SMALL" << QVariant(65535) << QVariant(qint64(-1)); // read unsigned below
        QTest::newRow("smallint null") << "V_SMALL" << QVariant() << QVariant();
        // 4000000000 - 4294967296 = -294967296: the 32-bit pattern is kept and reads back signed.
        QTest::newRow("integer unsigned") << "V_INT" << QVariant(qint64(4000000000LL)) << QVariant(qint64(-294967296LL)); // read unsigned below
        QTest::newRow("numeric(2,0)") << "V_NUM2" << QVariant(4) << QVariant(qint64(4));
        QTest::newRow("double") << "V_DBL" << QVariant(1.5e-12) << QVariant(1.5e-12);
        QTest::newRow("double null") << "V_DBL" << QVariant() << QVariant();
        QTest::newRow("text cyrillic") << "S_TEXT" << QVariant(QStringLiteral("Резистор Ω")) << QVariant(QStringLiteral("Резистор Ω"));
        QTest::newRow("text empty") << "S_TEXT" << QVariant(QStringLiteral("")) << QVariant(QStringLiteral(""));
        QTest::newRow("win1251 cyrillic") << "S_WIN" << QVariant(QStringLiteral("Конденсатор")) << QVariant(QStringLiteral("Конденсатор"));
        QTest::newRow("timestamp") << "V_TS" << QVariant(moment) << QVariant(moment);
        // A DATE value reads back as a QDateTime at the start of that day, not as a QDate.
        QTest::newRow("date") << "V_DATE" << QVariant(QDate(1899, 12, 30)) << QVariant(QDate(1899, 12, 30).startOfDay());
        QTest::newRow("binary blob") << "B_BIN" << QVariant(QByteArray("\xff\xd8\x00\x01", 4)) << QVariant(QByteArray("\xff\xd8\x00\x01", 4));
        // 200000 bytes is well beyond one segment-sized write, so this row checks that a large
        // value is written and read back whole.
        QTest::newRow("large blob") << "B_BIN" << QVariant(QByteArray(200000, 'x')) << QVariant(QByteArray(200000, 'x'));
        QTest::newRow("text blob") << "B_TEXT" << QVariant(QStringLiteral("Примечание")) << QVariant(QStringLiteral("Примечание"));
        QTest::newRow("blob null") << "B_BIN" << QVariant() << QVariant();
    }
    void roundTripsTypesAndNulls()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        // Data rows run this function once each and committed rows are never deleted, so the
        // counter gives every row a new primary key, 1 to 15 in order.
        static int id = 0;
        ++id;
        FDb.Transaction().Start();
        TKVQuery insert(FDb, QStringLiteral("INSERT INTO T_ALL (ID, %1) VALUES (:VAR_ID, :VAR_VALUE)").arg(column));
        insert.SetInt(QStringLiteral("VAR_ID"), id);
        insert.SetValue(QStringLiteral("VAR_VALUE"), value);
        insert.Execute();
        QCOMPARE(insert.RowsAffected(), 1);
        FDb.Transaction().Commit();

        FDb.Transaction().Start(true);
        // FIRST 1 SKIP 0 returns at most one row, so a single Next must reach Eof.
        TKVQuery select(FDb, QStringLiteral("SELECT FIRST 1 SKIP 0 %1 AS V FROM T_ALL WHERE ID = :VAR_ID").arg(column));
        select.SetInt(QStringLiteral("VAR_ID"), id);
        select.Open();
        QVERIFY(!select.Eof());
        const QVariant read = select.AsVariant(QStringLiteral("V"));
        // IsNull must agree with the expected value, checked for every row, including the NULL
        // rows where AsVariant returns an invalid QVariant.
        QCOMPARE(select.IsNull(QStringLiteral("V")), expected.isNull());
        // Doubles go through QCOMPARE's floating-point comparison rather than QVariant equality.
        if (expected.typeId() == QMetaType::Double)
            QCOMPARE(read.toDouble(), expected.toDouble());
        else
            QCOMPARE(read, expected);
        // Keys and 16-bit counts keep their bit pattern and read back unsigned.
        if (column == QLatin1String("V_SMALL") && !expected.isNull())
            QCOMPARE(select.AsUInt16(QStringLiteral("V")), quint16(65535));
        // Runs for the single V_INT row, which is never NULL.
        if (column == QLatin1String("V_INT"))
            QCOMPARE(select.AsUInt(QStringLiteral("V")), quint32(4000000000U));
        select.Next();
        QVERIFY(select.Eof());
        FDb.Transaction().Commit();
    }

    void nameUsedTwiceAndProcedureOutputs()
    {
        FDb.Transaction().Start(true);
        // One binding of VAR_A fills both placeholders, so 21 + 21 gives 42.
        TKVQuery twice(FDb, QStringLiteral("SELECT CAST(:VAR_A AS INTEGER) + CAST(:VAR_A AS INTEGER) AS S FROM RDB$DATABASE"));
        twice.SetInt(QStringLiteral("VAR_A"), 21);
        twice.Open();
        QCOMPARE(twice.AsInt(QStringLiteral("S")), 42);

        // EXECUTE PROCEDURE returns its output parameters as one row that can be read right after
        // Execute, without Open.
        TKVQuery proc(FDb, QStringLiteral("EXECUTE PROCEDURE P_TWICE :I_X, :I_S"));
        // The same prepared statement is bound and executed twice; the second pass gets fresh
        // outputs (10 and "abab"), not the first pass's values.
        for (int x : {3, 5}) { // prepared once, executed many times
            proc.SetInt(QStringLiteral("I_X"), x);
            proc.SetText(QStringLiteral("I_S"), QStringLiteral("ab"));
            proc.Execute();
            QVERIFY(!proc.Eof());
            QCOMPARE(proc.AsInt(QStringLiteral("O_ID")), x * 2);
            QCOMPARE(proc.AsString(QStringLiteral("O_S")), QStringLiteral("abab"));
        }
        FDb.Transaction().Commit();
    }

    // Columns are found by name once per prepared statement and then read by
    // position for every row, with the same values as reading by name.
    void fieldsResolvedOnceReadEveryRow()
    {
        FDb.Transaction().Start();
        TKVQuery insert(FDb, QStringLiteral("INSERT INTO T_ALL (ID, V_SMALL, V_INT, V_DBL, S_TEXT, S_WIN, V_TS) "
                                            "VALUES (:VAR_ID, :VAR_SMALL, :VAR_INT, :VAR_DBL, :VAR_S, :VAR_W, :VAR_TS)"));
        // Fifty rows, IDs 9200 to 9249; the rows where id % 7 == 0 (9205, 9212, …, 9247, seven in
        // all) get NULL in every column but ID.
        for (int id = 9200; id < 9250; ++id) {
            const bool nulls = id % 7 == 0;
            insert.SetInt(QStringLiteral("VAR_ID"), id);
            insert.SetValue(QStringLiteral("VAR_SMALL"), nulls ? QVariant() : QVariant(65535 - id));
            insert.SetValue(QStringLiteral("VAR_INT"), nulls ? QVariant() : QVariant(qint64(4000000000LL) + id));
            insert.SetValue(QStringLiteral("VAR_DBL"), nulls ? QVariant() : QVariant(id / 8.0));
            insert.SetValue(QStringLiteral("VAR_S"), nulls ? QVariant() : QVariant(QStringLiteral("Строка %1").arg(id)));
            insert.SetValue(QStringLiteral("VAR_W"), nulls ? QVariant() : QVariant(QStringLiteral("Корпус %1").arg(id)));
            insert.SetValue(QStringLiteral("VAR_TS"), nulls ? QVariant()
                                                            : QVariant(QDateTime(QDate(2024, 1, 1).addDays(id - 9200),
                                                                                 QTime(12, 30, 15, 250))));
            insert.Execute();
        }
        FDb.Transaction().Commit();

        FDb.Transaction().Start(true);
        TKVQuery select(FDb, QStringLiteral(
            "SELECT ID, V_SMALL, V_INT, V_DBL, S_TEXT, S_WIN, V_TS, CAST(S_TEXT AS CHAR(24)) AS S_PADDED, "
            "CAST(V_DBL AS NUMERIC(9,2)) AS V_SCALED, ID AS \"Mixed\" FROM T_ALL WHERE ID BETWEEN 9200 AND 9249 "
            "ORDER BY ID"));
        // The mixed-case names check that lookup ignores case, even for the quoted alias "Mixed",
        // which is found as MIXED.
        const QStringList names{QStringLiteral("ID"),       QStringLiteral("V_SMALL"),  QStringLiteral("v_int"),
                                QStringLiteral("V_Dbl"),    QStringLiteral("S_TEXT"),   QStringLiteral("S_WIN"),
                                QStringLiteral("V_TS"),     QStringLiteral("S_PADDED"), QStringLiteral("V_SCALED"),
                                QStringLiteral("MIXED")};
        QList<TKVField> fields;
        for (const QString &name : names)
            fields << select.Field(name);
        // Each field's Index is its position in the select list, 0 to 9.
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(fields[i].Index(), i);

        // The fields were resolved before the first Open and are reused on a second cursor of the
        // same statement without resolving again.
        for (int pass = 0; pass < 2; ++pass) { // the fields outlive a cursor
            int rows = 0;
            for (select.Open(); !select.Eof(); select.Next()) {
                const int id = int(select.AsInt(fields[0]));
                QCOMPARE(id, 9200 + rows);
                const bool nulls = id % 7 == 0;
                for (int i = 0; i < fields.size(); ++i) {
                    const TKVField field = fields[i];
                    const QString &name = names[i];
                    // Only columns 1 to 8 can be NULL; ID and its alias Mixed (0 and 9) never are.
                    QCOMPARE(select.IsNull(field), nulls && i >= 1 && i <= 8);
                    // Every accessor must give the same result by field and by name, whatever
                    // conversion it applies to that column's type.
                    QCOMPARE(select.AsInt(field), select.AsInt(name));
                    QCOMPARE(select.AsString(field), select.AsString(name));
                    QCOMPARE(select.AsVariant(field), select.AsVariant(name));
                    QCOMPARE(select.AsDateTime(field), select.AsDateTime(name));
                }
                if (!nulls) {
                    QCOMPARE(select.AsUInt16(fields[1]), quint16(65535 - id));
                    QCOMPARE(select.AsUInt(fields[2]), quint32(4000000000U + quint32(id)));
                    QCOMPARE(select.AsDouble(fields[3]), id / 8.0);
                    QCOMPARE(select.AsString(fields[4]), QStringLiteral("Строка %1").arg(id));
                    QCOMPARE(select.AsString(fields[5]), QStringLiteral("Корпус %1").arg(id));
                    QCOMPARE(select.AsDateTime(fields[6]),
                             QDateTime(QDate(2024, 1, 1).addDays(id - 9200), QTime(12, 30, 15, 250)));
                    // CHAR padding is not part of the text.
                    QCOMPARE(select.AsString(fields[7]), QStringLiteral("Строка %1").arg(id));
                    // V_SCALED holds id / 8.0 rounded to two places: for 9207, 1150.875 becomes
                    // 1150.88.
                    QCOMPARE(select.AsDouble(fields[8]), std::round(id / 8.0 * 100) / 100);
                    // AsInt rounds a scaled value to the nearest whole number: 1150.88 gives 1151,
                    // not 1150.
                    QCOMPARE(select.AsInt(fields[8]), std::llround(std::round(id / 8.0 * 100) / 100));
                } else {
                    // A NULL reads as an empty QString, as 0 from AsInt and as an invalid
                    // QDateTime.
                    QCOMPARE(select.AsString(fields[4]), QString());
                    QCOMPARE(select.AsInt(fields[2]), 0);
                    QVERIFY(!select.AsDateTime(fields[6]).isValid());
                }
                // An integer column reads as its decimal text.
                QCOMPARE(select.AsString(fields[0]), QString::number(id));
                ++rows;
            }
            // Both passes see all 50 rows.
            QCOMPARE(rows, 50);
        }

        // Reading without a current row, or a field the statement lacks.
        QCOMPARE(ErrorText([&] { select.AsString(fields[4]); }),
                 QStringLiteral("No current row to read field S_TEXT from"));
        // An unknown name raises an error at resolve time, naming the field.
        QCOMPARE(ErrorText([&] { select.Field(QStringLiteral("NO_SUCH")); }),
                 QStringLiteral("Field NO_SUCH not found"));
        TKVQuery narrow(FDb, QStringLiteral("SELECT 1 AS X, 2 AS X FROM RDB$DATABASE"));
        narrow.Open();
        // A name given twice reads the first of its columns.
        QCOMPARE(narrow.Field(QStringLiteral("x")).Index(), 0);
        QCOMPARE(narrow.AsInt(QStringLiteral("X")), 1);
        // A field resolved on another statement is checked by position only: index 5 is past this
        // statement's two columns, and the message counts from 1.
        QCOMPARE(ErrorText([&] { narrow.AsInt(fields[5]); }), QStringLiteral("Field #6 not found"));
        // A default-constructed TKVField is refused before any lookup.
        QCOMPARE(ErrorText([&] { narrow.AsInt(TKVField()); }), QStringLiteral("Field is not resolved"));
        narrow.Close();
        FDb.Transaction().Commit();
    }

    // The error object carries a kind string, a message from the engine and a nonzero GDS code.
    void errorsCarryKindAndRollBack()
    {
        FDb.Transaction().Start();
        TKVQuery insert(FDb, QStringLiteral("INSERT INTO T_ALL (ID, S_TEXT) VALUES (:VAR_ID, :VAR_S)"));
        insert.SetInt(QStringLiteral("VAR_ID"), 9001);
        insert.SetText(QStringLiteral("VAR_S"), QStringLiteral("first"));
        insert.Execute();
        try {
            // Executing again binds the same ID 9001, which violates the primary key.
            insert.Execute(); // the same key again
            QFAIL("a duplicate key must raise");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.Kind(), QStringLiteral("EDatabaseError"));
            QVERIFY2(e.Message().contains(QLatin1String("PRIMARY")) || e.Message().contains(QLatin1String("unique")),
                     qPrintable(e.Message()));
            QVERIFY(e.GdsCode() != 0);
        }
        // The rollback also removes the first, successful insert, which the count below confirms
        // as 0.
        FDb.Transaction().Rollback();
        QVERIFY(!FDb.Transaction().Active());

        FDb.Transaction().Start(true);
        TKVQuery count(FDb, QStringLiteral("SELECT COUNT(*) AS N FROM T_ALL WHERE ID = 9001"));
        count.Open();
        QCOMPARE(count.AsInt(QStringLiteral("N")), 0);

        // An error while fetching is raised, and the next fetch of the same
        // statement starts clean.
        TKVQuery divide(FDb, QStringLiteral("SELECT 10 / CAST(:VAR_D AS INTEGER) AS Q FROM RDB$DATABASE"));
        divide.SetInt(QStringLiteral("VAR_D"), 0);
        // The division happens while the row is fetched, so Open raises the error.
        try {
            divide.Open();
            QFAIL("a division by zero must raise");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QLatin1String("divide by zero")), qPrintable(e.Message()));
            QVERIFY(e.GdsCode() != 0);
        }
        // Rebinding and reopening the same statement works after the failed fetch: 10 / 2 = 5.
        divide.SetInt(QStringLiteral("VAR_D"), 2);
        divide.Open();
        QCOMPARE(divide.AsInt(QStringLiteral("Q")), 5);
        divide.Close();
        FDb.Transaction().Commit();
    }

    void refusesWhatAColumnCannotHold_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("win1251 gets a symbol it lacks") << "S_WIN" << QStringLiteral("μF 中");
        // 21 characters do not fit VARCHAR(20).
        QTest::newRow("longer than the column") << "S_TEXT" << QString(21, QLatin1Char('x'));
    }
    void refusesWhatAColumnCannotHold()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        FDb.Transaction().Start();
        // Both rows use ID 9100; rolling back each insert keeps the key free for the other row.
        TKVQuery insert(FDb, QStringLiteral("INSERT INTO T_ALL (ID, %1) VALUES (9100, :VAR_S)").arg(column));
        insert.SetText(QStringLiteral("VAR_S"), text);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, insert.Execute());
        FDb.Transaction().Rollback();
    }

    // A file the program opens itself gets a page cache of 256 MB in pages
    // of its size, not the engine's default of 2048 pages.
    void embeddedAttachmentHasLargePageCache()
    {
        const QString file = KVTest::TempPath(QStringLiteral("cache"));
        {
            TKVConnection created;
            // 268435456 bytes / 16384-byte pages = 16384 buffers, the number the monitoring table
            // must report.
            created.Create(file, 16384);
            // The creating connection is detached in its own scope, so the cache comes from the
            // later Attach.
            created.Detach();
        }
        TKVConnection db;
        db.Attach(file);
        db.Transaction().Start(true);
        TKVQuery cache(db, QStringLiteral("SELECT MON$PAGE_BUFFERS AS N FROM MON$DATABASE"));
        cache.Open();
        QCOMPARE(cache.AsInt(QStringLiteral("N")), 16384);
        cache.Close();
        db.Transaction().Commit();
        db.Detach();
    }

    void userTablesAndMissingFile()
    {
        // Only the table is listed, not the procedure P_TWICE.
        QCOMPARE(FDb.UserTableNames(), QStringList{QStringLiteral("T_ALL")});
        TKVConnection other;
        // A failed Attach leaves the connection unattached.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, other.Attach(KVTest::TempPath(QStringLiteral("missing"))));
        QVERIFY(!other.Connected());
        // Create refuses a file that already exists.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, other.Create(FDb.FileName()));
    }
};

// Test functions run in declaration order after initTestCase; userTablesAndMissingFile relies on
// no other table having been created.
QTEST_GUILESS_MAIN(TestDbLayer)
#include "test_dblayer.moc"

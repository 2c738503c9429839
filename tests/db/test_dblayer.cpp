#include "db/KVConnection.h"
#include "db/KVSqlParams.h"
#include "model/Errors.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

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
        FDb.Create(KVTest::TempPath(QStringLiteral("layer")));
        FDb.Transaction().Start();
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
        QTest::newRow("twice") << QStringLiteral("SELECT 1 FROM T WHERE A = :VAR_X OR B = :VAR_X")
                               << QStringLiteral("SELECT 1 FROM T WHERE A = ? OR B = ?")
                               << QStringList{QStringLiteral("VAR_X"), QStringLiteral("VAR_X")};
        QTest::newRow("quotes and comments") << QStringLiteral("SELECT ':NO', \"A:B\" /* :C */ FROM T -- :D\nWHERE X=:I_Y")
                                             << QStringLiteral("SELECT ':NO', \"A:B\" /* :C */ FROM T -- :D\nWHERE X=?")
                                             << QStringList{QStringLiteral("I_Y")};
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
        QTest::newRow("smallint 65535") << "V_SMALL" << QVariant(65535) << QVariant(qint64(-1)); // read unsigned below
        QTest::newRow("smallint null") << "V_SMALL" << QVariant() << QVariant();
        QTest::newRow("integer unsigned") << "V_INT" << QVariant(qint64(4000000000LL)) << QVariant(qint64(-294967296LL)); // read unsigned below
        QTest::newRow("numeric(2,0)") << "V_NUM2" << QVariant(4) << QVariant(qint64(4));
        QTest::newRow("double") << "V_DBL" << QVariant(1.5e-12) << QVariant(1.5e-12);
        QTest::newRow("double null") << "V_DBL" << QVariant() << QVariant();
        QTest::newRow("text cyrillic") << "S_TEXT" << QVariant(QStringLiteral("Резистор Ω")) << QVariant(QStringLiteral("Резистор Ω"));
        QTest::newRow("text empty") << "S_TEXT" << QVariant(QStringLiteral("")) << QVariant(QStringLiteral(""));
        QTest::newRow("win1251 cyrillic") << "S_WIN" << QVariant(QStringLiteral("Конденсатор")) << QVariant(QStringLiteral("Конденсатор"));
        QTest::newRow("timestamp") << "V_TS" << QVariant(moment) << QVariant(moment);
        QTest::newRow("date") << "V_DATE" << QVariant(QDate(1899, 12, 30)) << QVariant(QDate(1899, 12, 30).startOfDay());
        QTest::newRow("binary blob") << "B_BIN" << QVariant(QByteArray("\xff\xd8\x00\x01", 4)) << QVariant(QByteArray("\xff\xd8\x00\x01", 4));
        QTest::newRow("large blob") << "B_BIN" << QVariant(QByteArray(200000, 'x')) << QVariant(QByteArray(200000, 'x'));
        QTest::newRow("text blob") << "B_TEXT" << QVariant(QStringLiteral("Примечание")) << QVariant(QStringLiteral("Примечание"));
        QTest::newRow("blob null") << "B_BIN" << QVariant() << QVariant();
    }
    void roundTripsTypesAndNulls()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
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
        TKVQuery select(FDb, QStringLiteral("SELECT FIRST 1 SKIP 0 %1 AS V FROM T_ALL WHERE ID = :VAR_ID").arg(column));
        select.SetInt(QStringLiteral("VAR_ID"), id);
        select.Open();
        QVERIFY(!select.Eof());
        const QVariant read = select.AsVariant(QStringLiteral("V"));
        QCOMPARE(select.IsNull(QStringLiteral("V")), expected.isNull());
        if (expected.typeId() == QMetaType::Double)
            QCOMPARE(read.toDouble(), expected.toDouble());
        else
            QCOMPARE(read, expected);
        // Keys and 16-bit counts keep their bit pattern and read back unsigned.
        if (column == QLatin1String("V_SMALL") && !expected.isNull())
            QCOMPARE(select.AsUInt16(QStringLiteral("V")), quint16(65535));
        if (column == QLatin1String("V_INT"))
            QCOMPARE(select.AsUInt(QStringLiteral("V")), quint32(4000000000U));
        select.Next();
        QVERIFY(select.Eof());
        FDb.Transaction().Commit();
    }

    void nameUsedTwiceAndProcedureOutputs()
    {
        FDb.Transaction().Start(true);
        TKVQuery twice(FDb, QStringLiteral("SELECT CAST(:VAR_A AS INTEGER) + CAST(:VAR_A AS INTEGER) AS S FROM RDB$DATABASE"));
        twice.SetInt(QStringLiteral("VAR_A"), 21);
        twice.Open();
        QCOMPARE(twice.AsInt(QStringLiteral("S")), 42);

        TKVQuery proc(FDb, QStringLiteral("EXECUTE PROCEDURE P_TWICE :I_X, :I_S"));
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

    void errorsCarryKindAndRollBack()
    {
        FDb.Transaction().Start();
        TKVQuery insert(FDb, QStringLiteral("INSERT INTO T_ALL (ID, S_TEXT) VALUES (:VAR_ID, :VAR_S)"));
        insert.SetInt(QStringLiteral("VAR_ID"), 9001);
        insert.SetText(QStringLiteral("VAR_S"), QStringLiteral("first"));
        insert.Execute();
        try {
            insert.Execute(); // the same key again
            QFAIL("a duplicate key must raise");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.Kind(), QStringLiteral("EDatabaseError"));
            QVERIFY2(e.Message().contains(QLatin1String("PRIMARY")) || e.Message().contains(QLatin1String("unique")),
                     qPrintable(e.Message()));
            QVERIFY(e.GdsCode() != 0);
        }
        FDb.Transaction().Rollback();
        QVERIFY(!FDb.Transaction().Active());

        FDb.Transaction().Start(true);
        TKVQuery count(FDb, QStringLiteral("SELECT COUNT(*) AS N FROM T_ALL WHERE ID = 9001"));
        count.Open();
        QCOMPARE(count.AsInt(QStringLiteral("N")), 0);
        FDb.Transaction().Commit();
    }

    void refusesWhatAColumnCannotHold_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("win1251 gets a symbol it lacks") << "S_WIN" << QStringLiteral("μF 中");
        QTest::newRow("longer than the column") << "S_TEXT" << QString(21, QLatin1Char('x'));
    }
    void refusesWhatAColumnCannotHold()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        FDb.Transaction().Start();
        TKVQuery insert(FDb, QStringLiteral("INSERT INTO T_ALL (ID, %1) VALUES (9100, :VAR_S)").arg(column));
        insert.SetText(QStringLiteral("VAR_S"), text);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, insert.Execute());
        FDb.Transaction().Rollback();
    }

    void userTablesAndMissingFile()
    {
        QCOMPARE(FDb.UserTableNames(), QStringList{QStringLiteral("T_ALL")});
        TKVConnection other;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, other.Attach(KVTest::TempPath(QStringLiteral("missing"))));
        QVERIFY(!other.Connected());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, other.Create(FDb.FileName()));
    }
};

QTEST_GUILESS_MAIN(TestDbLayer)
#include "test_dblayer.moc"

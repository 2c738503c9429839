/*
 * Exercises the schema layer against real database files and checks what it makes, checks,
 * generates and cleans up. One fixture file, FPath, is created and attached to FDb in
 * initTestCase, and several slots run SQL against it. Rows those slots commit stay there for the
 * slots after them. The helpers Work, Texts and Scalar run each unit of work in its own
 * transaction, read-only where it only reads. Slots that must leave the fixture unchanged start a
 * transaction themselves and roll it back. Other slots build their own files: through MakeFile in
 * data functions, through KVCreateDatabase, or once through DemoFile, which the demo slots share.
 * Each data-driven slot is paired with its _data slot through QFETCH.
 */
#include "db/KVConnection.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVDemoData.h"
#include "schema/KVSchema.h"
#include "schema/KVSchemaSql.h"
#include "model/Errors.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Decodes the literal as UTF-8, so the Cyrillic and other non-Latin literals in this file reach Qt
// and the database as the characters written.
QString S(const char *AText)
{
    return QString::fromUtf8(AText);
}

// Runs a unit of work in its own transaction, rolled back when it raises.
void Work(TKVConnection &ADb, const std::function<void()> &AWork, bool AReadOnly = false)
{
    // The read-only flag goes to Start, so Texts and Scalar can ask for a read-only transaction
    // while changing work gets a writable one.
    ADb.Transaction().Start(AReadOnly);
    try {
        AWork();
        ADb.Transaction().Commit();
    } catch (...) {
        // Closing the transaction before rethrowing leaves the connection free for the next Start,
        // and rethrowing lets the caller, or a QVERIFY_THROWS_EXCEPTION around it, still see the
        // error.
        ADb.Transaction().Rollback();
        throw;
    }
}

// The first column of every row of a query, as text.
QStringList Texts(TKVConnection &ADb, const QString &ASql)
{
    // The column is read by the name FieldName(0) reports, so any SELECT works whatever it calls
    // its first column; a query with no rows gives an empty list.
    QStringList texts;
    Work(ADb, [&] {
        TKVQuery query(ADb, ASql);
        for (query.Open(); !query.Eof(); query.Next())
            texts << query.AsString(query.FieldName(0));
    }, true);
    return texts;
}

// Reads the first column of the first row as an integer, inside a read-only transaction; used here
// for COUNT results and generator values.
qint64 Scalar(TKVConnection &ADb, const QString &ASql)
{
    qint64 value = 0;
    Work(ADb, [&] {
        TKVQuery query(ADb, ASql);
        query.Open();
        value = query.AsInt(query.FieldName(0));
    }, true);
    return value;
}

// A value for an insert procedure input, chosen by its name: references
// point at row 1 of this database, texts are Cyrillic, the rest small numbers.
void BindByName(TKVQuery &AQuery, const QString &AName)
{
    // The DBID test must come first, because every name ending in DBID also ends in ID:
    // I_CLASSDBID gets 1011 and I_CLASSID gets 1, so each reference pair points at (1011, 1).
    if (AName.endsWith(QLatin1String("DBID")))
        AQuery.SetInt(AName, 1011);
    else if (AName.endsWith(QLatin1String("ID")))
        AQuery.SetInt(AName, 1);
    else if (AName.startsWith(QLatin1String("I_S_")) || AName == QLatin1String("I_UPID"))
        AQuery.SetText(AName, S("Проба"));
    else if (AName == QLatin1String("I_C_TIMESTAMP") || AName.startsWith(QLatin1String("I_D_")))
        AQuery.SetDateTime(AName, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    else if (AName == QLatin1String("I_B_IMAGE"))
        AQuery.SetBlob(AName, QByteArray("\xff\xd8\xff\xe0", 4));
    else
        AQuery.SetInt(AName, 1);
}

} // namespace

// Qt runs the private slots in the order they are declared, so rows committed to FPath by one
// slot, such as those from insertProceduresReturnNewKeys, are present for the slots that follow.
class TestSchema : public QObject
{
    Q_OBJECT

    QString FPath;
    // Opened on FPath in initTestCase and used by the fixture slots; each query on it runs inside
    // a transaction that the slot opens.
    TKVConnection FDb;

    // A database made and changed by AChange before the check runs.
    QString MakeFile(const std::function<void(TKVConnection &)> &AChange)
    {
        // Called from data functions, so every such file exists, with DBID 1011 and its change
        // committed, before the first row of the slot runs.
        const QString path = KVTest::CreateDatabase(1011, S("Проверка"));
        TKVConnection db;
        db.Attach(path);
        Work(db, [&] { AChange(db); });
        // Detaching first means the check under test opens the file on its own connection and sees
        // only committed state.
        db.Detach();
        return path;
    }

private slots:
    void initTestCase()
    {
        // Runs once before any other slot, so FDb is attached for all of them.
        FPath = KVTest::CreateDatabase(1011, S("Тестовая база «Ковыль»"));
        FDb.Attach(FPath);
    }

    void hasTheTablesAndSystemVariables()
    {
        QStringList names = FDb.UserTableNames();
        QStringList required = KVRequiredTableNames();
        // Sorting both lists makes the compare ignore the order the names are listed in while
        // still failing on any extra, missing or differently spelled name.
        names.sort();
        required.sort();
        QCOMPARE(names, required);

        const TKVDatabaseFileInfo info = KVInspectDatabaseFile(FPath);
        QCOMPARE(info.Result, int(kvdcOk));
        QVERIFY(info.HasDBId);
        QCOMPARE(info.DBId, 1011u);
        QCOMPARE(info.Description, S("Тестовая база «Ковыль»"));
        // The parts are joined as major.minor.build, so a fresh file must carry 1.2.1; the data
        // rows of checkDatabaseFile change one part each to get refused versions.
        QCOMPARE(QStringLiteral("%1.%2.%3").arg(info.MajorVersion).arg(info.MinorVersion).arg(info.BuildVersion),
                 QStringLiteral("1.2.1"));
    }

    void insertProceduresReturnNewKeys_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("catalogue");
        // Each pair names a procedure and the table it fills; catalogue rows are keyed by (DBID,
        // ID) and return O_DBID, while local rows are keyed by ID alone.
        const char *const catalogue[][2] = {
            {"INSERT_CLASS", "T_CLASS"}, {"INSERT_CASE", "T_CASE"}, {"INSERT_MAKER", "T_MAKER"},
            {"INSERT_UNIT", "T_UNIT"}, {"INSERT_BASE_PARAM", "T_BASE_PARAM"}, {"INSERT_ELEMENT_TYPE", "T_ELEMENT_TYPE"},
            {"INSERT_PARAM", "T_PARAM"}, {"INSERT_PIN", "T_PIN"}, {"INSERT_ELEMENT_ANALOG", "T_ELEMENT_ANALOG"}};
        const char *const local[][2] = {
            {"INSERT_STORAGE", "T_STORAGE"}, {"INSERT_ELEMENT_AVAIL", "T_ELEMENT_AVAIL"},
            {"INSERT_SUPPLIER", "T_SUPPLIER"}, {"INSERT_ELEMENT_SUPPLIER", "T_ELEMENT_SUPPLIER"},
            {"INSERT_PROJECT", "T_PROJECT"}, {"INSERT_PROJECT_ITEM", "T_PROJECT_ITEM"}, {"INSERT_NOTE", "T_NOTE"},
            {"INSERT_PSP", "T_PSP"}};
        for (const auto &row : catalogue)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]) << true;
        for (const auto &row : local)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]) << false;
    }
    void insertProceduresReturnNewKeys()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        QFETCH(bool, catalogue);
        // The inputs as the procedure declares them, in order.
        QStringList inputs;
        // RDB$PARAMETER_TYPE 0 keeps the inputs only, and ordering by RDB$PARAMETER_NUMBER puts
        // the placeholders in the positional order EXECUTE PROCEDURE expects.
        Work(FDb, [&] {
            TKVQuery params(FDb, QStringLiteral(
                "SELECT TRIM(RDB$PARAMETER_NAME) AS NAME FROM RDB$PROCEDURE_PARAMETERS "
                "WHERE RDB$PROCEDURE_NAME = :VAR_NAME AND RDB$PARAMETER_TYPE = 0 ORDER BY RDB$PARAMETER_NUMBER"));
            params.SetText(QStringLiteral("VAR_NAME"), procedure);
            for (params.Open(); !params.Eof(); params.Next())
                inputs << QLatin1Char(':') + params.AsString(QStringLiteral("NAME"));
        }, true);
        // An unknown procedure name yields no inputs and would build a malformed call, so the slot
        // stops here.
        QVERIFY(!inputs.isEmpty());

        QSet<quint32> ids;
        Work(FDb, [&] {
            // One prepared statement, for example "EXECUTE PROCEDURE INSERT_UNIT (:I_S_PREFIX,
            // ...)", is executed twice within one transaction.
            TKVQuery call(FDb, QStringLiteral("EXECUTE PROCEDURE %1 (%2)").arg(procedure, inputs.join(QStringLiteral(", "))));
            // A second round shows the procedure hands out a fresh key on each call rather than
            // repeating the first one.
            for (int round = 0; round < 2; ++round) {
                // Every placeholder is bound again from its name each round, so no input is left
                // unset between executions.
                for (const QString &name : call.ParamNames())
                    BindByName(call, name);
                call.Execute();
                QVERIFY(!call.Eof());
                const quint32 id = call.AsUInt(QStringLiteral("O_ID"));
                QVERIFY(id != 0);
                QVERIFY2(!ids.contains(id), "every call gives a new ID");
                ids.insert(id);
                // FieldIndex is 0 or more only when O_DBID is an output, and the data row says it
                // must exist for catalogue procedures and must be absent for local ones.
                QCOMPARE(call.FieldIndex(QStringLiteral("O_DBID")) >= 0, catalogue);
                if (catalogue)
                    QCOMPARE(call.AsUInt(QStringLiteral("O_DBID")), 1011u);
                // For a catalogue table the filter becomes "ID = :VAR_ID AND DBID = 1011", so the
                // count is 1 only if the row was written under this database's DBID.
                TKVQuery row(FDb, QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE ID = :VAR_ID%2")
                                      .arg(table, catalogue ? QStringLiteral(" AND DBID = 1011") : QString()));
                row.SetInt(QStringLiteral("VAR_ID"), id);
                row.Open();
                QCOMPARE(row.AsInt(QStringLiteral("N")), 1);
            }
        });
    }

    void procedureSkipsKeysAlreadyTaken()
    {
        Work(FDb, [&] {
            // GEN_ID with step 0 reads the generator without moving it, so N is the key the next
            // increment would hand out; if the generator stands at 41, taken is 42.
            TKVQuery next(FDb, QStringLiteral("SELECT GEN_ID(GEN_T_MAKER_ID, 0) + 1 AS N FROM RDB$DATABASE"));
            next.Open();
            const qint64 taken = next.AsInt(QStringLiteral("N"));
            // Putting a row at that key by hand, past the procedure, makes its next generated key
            // collide unless the procedure skips taken keys.
            TKVQuery direct(FDb, QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1011, :VAR_ID, 'Импорт')"));
            direct.SetInt(QStringLiteral("VAR_ID"), taken);
            direct.Execute();
            // Only I_S_NAME is bound below; the other inputs are not set in this call.
            TKVQuery call(FDb, QStringLiteral("EXECUTE PROCEDURE INSERT_MAKER (:I_S_NAME, :I_S_URL, :I_S_DESCRIPTION, "
                                              ":I_V_FLAG, :I_C_TIMESTAMP)"));
            call.SetText(QStringLiteral("I_S_NAME"), S("Новый"));
            call.Execute();
            // With taken at 42, the procedure must come back with 43 or more.
            QVERIFY(call.AsInt(QStringLiteral("O_ID")) > taken);
        });
    }

    void procedureWithoutDBIdRaises()
    {
        // An explicit transaction is used because the renamed DBID must be undone even when the
        // call fails as expected; the rollback at the end restores it for the slots that follow.
        FDb.Transaction().Start();
        // The stored name no longer reads 'DBID' as written, and the test expects the procedure to
        // raise rather than fill in a DBID of its own.
        TKVQuery rename(FDb, QStringLiteral("UPDATE SYS_VAR SET S_PARAM = 'dbid' WHERE S_PARAM = 'DBID'"));
        rename.Execute();
        TKVQuery call(FDb, QStringLiteral("EXECUTE PROCEDURE INSERT_UNIT (:I_S_PREFIX, :I_S_NAMEDEF, :I_S_NAME, "
                                          ":I_S_DESCRIPTION, :I_V_FLAG, :I_C_TIMESTAMP)"));
        call.SetText(QStringLiteral("I_S_PREFIX"), S("Ом"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, call.Execute());
        FDb.Transaction().Rollback();
    }

    void upcaseUpperCasesCyrillic_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cyrillic with yo") << S("резистор ёж") << S("РЕЗИСТОР ЁЖ");
        QTest::newRow("latin and digits") << S("kt315b-2") << S("KT315B-2");
        QTest::newRow("mixed") << S("Конденсатор мкФ µF") << S("КОНДЕНСАТОР МКФ ΜF");
        // A non-null empty string is bound, so UPCASE gets empty text rather than NULL and must
        // return text equal to the empty string.
        QTest::newRow("empty") << QString(QLatin1String("")) << QString(QLatin1String(""));
        // KVUpcaseTextLength copies of ж (U+0436) must come back as the same number of Ж (U+0416),
        // so the longest accepted text is neither cut nor refused.
        QTest::newRow("longest name") << QString(KVUpcaseTextLength, QChar(0x0436)) << QString(KVUpcaseTextLength, QChar(0x0416));
    }
    void upcaseUpperCasesCyrillic()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Work(FDb, [&] {
            // RDB$DATABASE has a single row, so the SELECT yields exactly one result.
            TKVQuery query(FDb, QStringLiteral("SELECT UPCASE(:VAR_S) AS U FROM RDB$DATABASE"));
            query.SetText(QStringLiteral("VAR_S"), text);
            query.Open();
            QCOMPARE(query.AsString(QStringLiteral("U")), expected);
        }, true);
    }

    void upcaseSearchesWin1251AndUtf8Columns()
    {
        Work(FDb, [&] {
            // Rows 9001 and 9002 are committed by this first Work, so the search below reads them
            // in a separate read-only transaction.
            TKVQuery cls(FDb, QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 9001, :VAR_S_NAME)"));
            cls.SetText(QStringLiteral("VAR_S_NAME"), S("Конденсаторы ёмкие"));
            cls.Execute();
            TKVQuery type(FDb, QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                                              "VALUES (1011, :VAR_ID, 1011, 9001, :VAR_S_TYPENAME)"));
            type.SetInt(QStringLiteral("VAR_ID"), 9001);
            type.SetText(QStringLiteral("VAR_S_TYPENAME"), S("кт_315б"));
            type.Execute();
            type.SetInt(QStringLiteral("VAR_ID"), 9002);
            type.SetText(QStringLiteral("VAR_S_TYPENAME"), S("кт3102е"));
            type.Execute();
        });
        Work(FDb, [&] {
            TKVQuery classes(FDb, QStringLiteral(
                "SELECT COUNT(*) AS N FROM T_CLASS WHERE UPCASE(S_NAME) LIKE :VAR_FINDSTR ESCAPE :VAR_ESCAPESYMBOL"));
            // The pattern is already upper case, so "Конденсаторы ёмкие" matches only if UPCASE
            // turns ё into Ё.
            classes.SetText(QStringLiteral("VAR_FINDSTR"), S("%ЁМК%"));
            classes.SetText(QStringLiteral("VAR_ESCAPESYMBOL"), QStringLiteral("/"));
            classes.Open();
            QCOMPARE(classes.AsInt(QStringLiteral("N")), 1);

            TKVQuery types(FDb, QStringLiteral(
                "SELECT COUNT(*) AS N FROM T_ELEMENT_TYPE WHERE UPCASE(S_TYPENAME) LIKE :VAR_FINDSTR ESCAPE :VAR_ESCAPESYMBOL"));
            types.SetText(QStringLiteral("VAR_ESCAPESYMBOL"), QStringLiteral("/"));
            // With '/' as the escape, "КТ/_%" needs a real underscore after КТ and matches only
            // "кт_315б"; "КТ_%" lets _ stand for any one character and also matches "кт3102е",
            // giving 2.
            types.SetText(QStringLiteral("VAR_FINDSTR"), S("КТ/_%")); // a literal underscore
            types.Open();
            QCOMPARE(types.AsInt(QStringLiteral("N")), 1);
            // Opening again runs the query with the new pattern value.
            types.SetText(QStringLiteral("VAR_FINDSTR"), S("КТ_%"));
            types.Open();
            QCOMPARE(types.AsInt(QStringLiteral("N")), 2);
        }, true);
    }

    void getBitTestsEveryBitOfTheMask_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<int>("expected");
        // The rows expect 1 only when every bit of the mask is set: 12 is 1100 in binary, so masks
        // 4, 8 and 12 give 1; 4 against 12 lacks bit 3 and gives 0; an empty mask gives 1; NULL
        // gives 0.
        QTest::newRow("bit set") << QVariant(12) << qint64(4) << 1;
        QTest::newRow("other bit") << QVariant(12) << qint64(8) << 1;
        QTest::newRow("bit clear") << QVariant(5) << qint64(8) << 0;
        QTest::newRow("all of two bits") << QVariant(12) << qint64(12) << 1;
        QTest::newRow("one of two bits") << QVariant(4) << qint64(12) << 0;
        QTest::newRow("empty mask") << QVariant(0) << qint64(0) << 1;
        QTest::newRow("null value") << QVariant() << qint64(4) << 0;
        QTest::newRow("bit 31") << QVariant(qint64(0x80000001u)) << qint64(0x80000000u) << 1;
        QTest::newRow("bit 31 clear") << QVariant(qint64(0x7fffffff)) << qint64(0x80000000u) << 0;
    }
    void getBitTestsEveryBitOfTheMask()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, mask);
        QFETCH(int, expected);
        Work(FDb, [&] {
            TKVQuery query(FDb, QStringLiteral(
                "SELECT UDF_KVF_GETBIT(CAST(:VAR_V AS INTEGER), CAST(:VAR_M AS INTEGER)) AS B FROM RDB$DATABASE"));
            // SetValue takes the QVariant as it is, which lets the "null value" row pass an
            // invalid QVariant.
            query.SetValue(QStringLiteral("VAR_V"), value);
            query.SetInt(QStringLiteral("VAR_M"), mask);
            query.Open();
            QCOMPARE(query.AsInt(QStringLiteral("B")), expected);
        }, true);
    }

    void rowsWithoutIdGetKeys()
    {
        Work(FDb, [&] {
            // UPDATE OR INSERT matching on S_PARAM either updates an existing DEFCURRENCY row or
            // inserts one, so exactly one such row with a non-null ID is expected afterwards.
            TKVQuery sysVar(FDb, QStringLiteral("UPDATE OR INSERT INTO SYS_VAR (S_PARAM, V_STRING) VALUES "
                                                "(:VAR_S_PARAM, :VAR_V_STRING) MATCHING (S_PARAM)"));
            sysVar.SetText(QStringLiteral("VAR_S_PARAM"), QStringLiteral("DEFCURRENCY"));
            sysVar.SetText(QStringLiteral("VAR_V_STRING"), S("руб."));
            sysVar.Execute();
            // ID is given as NULL, so the two rows for PSPID 77 must receive two different keys
            // from the database.
            TKVQuery item(FDb, QStringLiteral("INSERT INTO T_PSP_ITEM (ID, PSPID, BASEPARAMDBID, BASEPARAMID, V_SEARCHTYPE) "
                                              "VALUES (NULL, 77, 1011, :VAR_BASEPARAMID, 0)"));
            item.SetInt(QStringLiteral("VAR_BASEPARAMID"), 1);
            item.Execute();
            item.SetInt(QStringLiteral("VAR_BASEPARAMID"), 2);
            item.Execute();
            // This row also passes ID NULL and must end up with an ID above 0.
            TKVQuery price(FDb, QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, "
                                               "SUPPLIERID, V_PRICE) VALUES (NULL, 1011, 1, 1, 12.5)"));
            price.Execute();
        });
        QVERIFY(Scalar(FDb, QStringLiteral("SELECT COUNT(*) FROM SYS_VAR WHERE S_PARAM = 'DEFCURRENCY' AND ID IS NOT NULL")) == 1);
        QCOMPARE(Scalar(FDb, QStringLiteral("SELECT COUNT(DISTINCT ID) FROM T_PSP_ITEM WHERE PSPID = 77")), 2);
        QCOMPARE(Scalar(FDb, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE V_PRICE = 12.5 AND ID > 0")), 1);

        // (PSPID, BASEPARAMDBID, BASEPARAMID) names one condition.
        FDb.Transaction().Start();
        // (77, 1011, 1) repeats a row committed above, and the test expects the insert to fail; it
        // runs in its own transaction and the rollback discards it.
        TKVQuery again(FDb, QStringLiteral("INSERT INTO T_PSP_ITEM (PSPID, BASEPARAMDBID, BASEPARAMID) VALUES (77, 1011, 1)"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, again.Execute());
        FDb.Transaction().Rollback();
    }

    void win1251ColumnsRefuseOtherText_data()
    {
        QTest::addColumn<QString>("sql");
        // The same text goes into a table insert, into a procedure input (the third positional
        // argument of INSERT_CLASS) and into a system variable, so each of these paths applies the
        // same limit on characters.
        QTest::newRow("maker name") << QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1011, 8001, :VAR_S)");
        QTest::newRow("class procedure") << QStringLiteral(
            "EXECUTE PROCEDURE INSERT_CLASS (NULL, NULL, :VAR_S, NULL, NULL, 0, NULL)");
        QTest::newRow("system variable") << QStringLiteral(
            "UPDATE OR INSERT INTO SYS_VAR (S_PARAM, V_STRING) VALUES ('DBDESCRIPTION', :VAR_S) MATCHING (S_PARAM)");
    }
    void win1251ColumnsRefuseOtherText()
    {
        QFETCH(QString, sql);
        // The maker count is taken before and after, so a row written by the accepted second
        // Execute is shown to be gone after the rollback.
        const qint64 makers = Scalar(FDb, QStringLiteral("SELECT COUNT(*) FROM T_MAKER"));
        FDb.Transaction().Start();
        TKVQuery query(FDb, sql);
        // The Ω sign and the CJK character are outside what the column accepts, so this Execute
        // must raise.
        query.SetText(QStringLiteral("VAR_S"), S("Резистор 10 Ω 漢"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, query.Execute());
        // The second Execute runs in the same open transaction after the refused one.
        query.SetText(QStringLiteral("VAR_S"), S("Резистор «Ёлка» №1"));
        query.Execute(); // Cyrillic, guillemets and the numero sign fit
        FDb.Transaction().Rollback();
        QCOMPARE(Scalar(FDb, QStringLiteral("SELECT COUNT(*) FROM T_MAKER")), makers);
    }

    void smallIntegersKeepSixteenBits()
    {
        Work(FDb, [&] {
            // 65535 is bound as the pin count; both values in this slot are above 32767, the
            // largest signed 16-bit number.
            TKVQuery cs(FDb, QStringLiteral("EXECUTE PROCEDURE INSERT_CASE (:I_S_TYPENAME, NULL, :I_V_PINCOUNT, 2, NULL, 0, NULL)"));
            cs.SetText(QStringLiteral("I_S_TYPENAME"), QStringLiteral("BGA-65535"));
            cs.SetInt(QStringLiteral("I_V_PINCOUNT"), 65535);
            cs.Execute();
            TKVQuery read(FDb, QStringLiteral("SELECT V_PINCOUNT FROM T_CASE WHERE DBID = :VAR_DBID AND ID = :VAR_ID"));
            read.SetInt(QStringLiteral("VAR_DBID"), cs.AsInt(QStringLiteral("O_DBID")));
            read.SetInt(QStringLiteral("VAR_ID"), cs.AsInt(QStringLiteral("O_ID")));
            read.Open();
            // Reading back through AsUInt16 must give 65535 unchanged, so the stored value keeps
            // all sixteen bits.
            QCOMPARE(read.AsUInt16(QStringLiteral("V_PINCOUNT")), quint16(65535));

            // The first two inputs are the literals 1011 and 1; 40000 must read back unchanged
            // through AsUInt16 just as 65535 did.
            TKVQuery pin(FDb, QStringLiteral("EXECUTE PROCEDURE INSERT_PIN (1011, 1, :I_V_NUM, 'VCC', NULL, 6, 0, NULL)"));
            pin.SetInt(QStringLiteral("I_V_NUM"), 40000);
            pin.Execute();
            TKVQuery readPin(FDb, QStringLiteral("SELECT V_NUM FROM T_PIN WHERE DBID = 1011 AND ID = :VAR_ID"));
            readPin.SetInt(QStringLiteral("VAR_ID"), pin.AsInt(QStringLiteral("O_ID")));
            readPin.Open();
            QCOMPARE(readPin.AsUInt16(QStringLiteral("V_NUM")), quint16(40000));
        });
    }

    void tableNamesValid_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("valid");
        const QStringList all = KVRequiredTableNames();
        QStringList lower;
        for (const QString &name : all)
            lower << name.toLower();
        // Each list below changes one thing about the full list: one name more, one fewer, a
        // repeat, or a substitute.
        QStringList extra = all;
        extra << QStringLiteral("T_EXTRA");
        // mid(1) drops the first required name.
        QStringList missing = all.mid(1);
        QStringList doubled = all.mid(1);
        // Adding the second name again in lower case brings the count back to that of the full
        // list, so only the repeated name, spelled in a different case, can cause the rejection.
        doubled << all.at(1).toLower();
        QStringList unknown = all.mid(1);
        unknown << QStringLiteral("T_OTHER");
        QTest::newRow("exact") << all << true;
        // Lower-case names are expected to pass, so KVTableNamesValid compares names without
        // regard to case.
        QTest::newRow("lower case") << lower << true;
        QTest::newRow("22 tables") << extra << false;
        QTest::newRow("20 tables") << missing << false;
        QTest::newRow("one twice in two cases") << doubled << false;
        QTest::newRow("unknown in place of one") << unknown << false;
    }
    void tableNamesValid()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, valid);
        QCOMPARE(KVTableNamesValid(names), valid);
    }

    void checkDatabaseFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("hasDBId");
        // The result codes follow the messages checked in checkDatabaseFile: 0 accepted, 1 file
        // missing, 2 unknown type or damaged, 3 unsupported version.
        QTest::newRow("missing file") << KVTest::TempPath(QStringLiteral("missing")) << 1 << false;
        const QString text = KVTest::TempPath(QStringLiteral("text"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("This is not a database.\n");
        file.close();
        QTest::newRow("not a database") << text << 2 << false;
        // A file with one table too many counts as unknown, and the test expects no DBID to be
        // reported for it even though SYS_VAR still holds one.
        QTest::newRow("a 22nd table") << MakeFile([](TKVConnection &ADb) {
            ADb.ExecuteImmediate(QStringLiteral("CREATE TABLE T_EXTRA (ID INTEGER)"));
        }) << 2 << false;
        QTest::newRow("a table missing") << MakeFile([](TKVConnection &ADb) {
            ADb.ExecuteImmediate(QStringLiteral("DROP TABLE T_FAVORITES"));
        }) << 2 << false;
        // Build 0 gives 1.2.0 and minor 3 gives 1.3.1; both are refused as versions, yet the DBID
        // is still read.
        QTest::newRow("version 1.2.0") << MakeFile([](TKVConnection &ADb) {
            ADb.ExecuteImmediate(QStringLiteral("UPDATE SYS_VAR SET V_INTEGER = 0 WHERE S_PARAM = 'BUILDVERSION'"));
        }) << 3 << true;
        QTest::newRow("version 1.3.1") << MakeFile([](TKVConnection &ADb) {
            ADb.ExecuteImmediate(QStringLiteral("UPDATE SYS_VAR SET V_INTEGER = 3 WHERE S_PARAM = 'MINORVERSION'"));
        }) << 3 << true;
        // Version variables stored in lower case are not found, and the file is refused as an
        // unsupported version.
        QTest::newRow("version names in lower case") << MakeFile([](TKVConnection &ADb) {
            ADb.ExecuteImmediate(QStringLiteral("UPDATE SYS_VAR SET S_PARAM = LOWER(S_PARAM) WHERE S_PARAM LIKE '%VERSION'"));
        }) << 3 << true;
        // A file whose DBID variable is renamed still passes with result 0, but inspection reports
        // no DBID.
        QTest::newRow("dbid in lower case") << MakeFile([](TKVConnection &ADb) {
            ADb.ExecuteImmediate(QStringLiteral("UPDATE SYS_VAR SET S_PARAM = 'dbid' WHERE S_PARAM = 'DBID'"));
        }) << 0 << false;

        // Table names stored in lower case: made directly, quoted.
        const QString lower = KVTest::TempPath(QStringLiteral("lower"));
        TKVConnection db;
        // Create makes a new, empty database, so only the tables created below exist in it.
        db.Create(lower);
        Work(db, [&] {
            for (const QString &name : KVRequiredTableNames()) {
                if (name != QLatin1String("SYS_VAR"))
                    db.ExecuteImmediate(QStringLiteral("CREATE TABLE \"%1\" (ID INTEGER)").arg(name.toLower()));
            }
            // Only sys_var gets the columns the check reads; every other table has an ID column
            // alone.
            db.ExecuteImmediate(QStringLiteral("CREATE TABLE \"sys_var\" (ID INTEGER, S_PARAM VARCHAR(128), "
                                               "V_INTEGER INTEGER, V_STRING VARCHAR(255))"));
        });
        // The tables are committed in the first Work before rows go into sys_var in this second
        // one.
        Work(db, [&] {
            db.ExecuteImmediate(QStringLiteral("INSERT INTO \"sys_var\" VALUES (1, 'DBID', 1011, NULL)"));
            db.ExecuteImmediate(QStringLiteral("INSERT INTO \"sys_var\" VALUES (2, 'MAJORVERSION', 1, NULL)"));
            db.ExecuteImmediate(QStringLiteral("INSERT INTO \"sys_var\" VALUES (3, 'MINORVERSION', 2, NULL)"));
            db.ExecuteImmediate(QStringLiteral("INSERT INTO \"sys_var\" VALUES (4, 'BUILDVERSION', 1, NULL)"));
        });
        db.Detach();
        // The test expects table names stored in lower case to be accepted and the DBID to be read
        // from "sys_var".
        QTest::newRow("lower-case table names") << lower << 0 << true;
    }
    void checkDatabaseFile()
    {
        QFETCH(QString, path);
        QFETCH(int, result);
        QFETCH(bool, hasDBId);
        // The message starts as a value no check returns, so the compare below shows it was
        // written even for result 0.
        QString message = QStringLiteral("untouched");
        QCOMPARE(KVCheckDatabaseFile(path, &message), result);
        // Each result code has its fixed message, and for codes 1 to 3 the exact Russian text is
        // checked as well.
        QCOMPARE(message, KVDatabaseCheckMessage(result));
        if (result == 1)
            QCOMPARE(message, S("Файл базы данных не найден"));
        if (result == 2)
            QCOMPARE(message, S("База данных неизвестного типа или она повреждена"));
        if (result == 3)
            QCOMPARE(message, S("Неподдерживаемая версия базы данных"));
        QCOMPARE(KVInspectDatabaseFile(path).HasDBId, hasDBId);
    }

    void createRefusesAndLeavesNothingBehind()
    {
        // An existing file is refused and left as it was.
        const QString existing = KVTest::TempPath(QStringLiteral("existing"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();
        // try and catch are used instead of QVERIFY_THROWS_EXCEPTION so the message text, which
        // includes the path, can be compared.
        try {
            KVCreateDatabase(existing, 1011, QString());
            // Reaching QFAIL means no exception was raised.
            QFAIL("an existing file must be refused");
        } catch (const EFileError &e) {
            QCOMPARE(e.Message(), S("Файл %1 уже существует").arg(existing));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
        file.close();

        const QDir folder(KVTest::TempDir().path());
        // Hidden files are listed too, so a dot-named temporary file left by any of the failing
        // calls below would change the listing.
        const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
        // A target inside a folder that does not exist is expected to be refused with EFileError.
        QVERIFY_THROWS_EXCEPTION(EFileError, KVCreateDatabase(folder.filePath(QStringLiteral("no/such/x.fdb")), 1011, QString()));

        // Text the description column cannot hold, and a filler that fails:
        // the half-made file is removed.
        const QString refused = KVTest::TempPath(QStringLiteral("refused"));
        // A description the column cannot hold fails with EDatabaseError, and so does a filler
        // that throws, with its own error passed through.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, KVCreateDatabase(refused, 1011, S("База 漢字")));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, KVCreateDatabase(refused, 1011, QString(), [](TKVConnection &) {
            throw EDatabaseError(QStringLiteral("filler failed"));
        }));
        QVERIFY(!QFileInfo::exists(refused));
        // The listing must match the one taken before, so neither a target file nor a temporary
        // file is left behind.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), before);
    }

    void generatorWritesBoundParametersAndMovesGenerators()
    {
        const QString path = KVTest::CreateDatabase(1005);
        TKVConnection db;
        db.Attach(path);
        int reported = 0;
        // The call asks for 1500 element types with 14 parameters each; the callback counts how
        // often progress is reported and checks that ADone never exceeds ATotal.
        const TKVGenerateStats stats = KVGenerateCatalogue(db, 1500, 14, [&](qint64 ADone, qint64 ATotal) {
            QVERIFY(ADone <= ATotal);
            ++reported;
        });
        QCOMPARE(stats.ElementTypes, 1500);
        QCOMPARE(stats.Params, 1500 * 14);
        QCOMPARE(reported, 2);
        // The file was made with DBID 1005, and the generated types must carry it: 1500 rows in
        // all.
        QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE DBID = 1005")), 1500);
        // Every parameter is bound to a base parameter of its type's class with the same UPID.
        QCOMPARE(Scalar(db, QStringLiteral(
                     "SELECT COUNT(*) FROM T_PARAM P JOIN T_ELEMENT_TYPE T ON T.DBID = P.ELEMENTTYPEDBID AND "
                     "T.ID = P.ELEMENTTYPEID JOIN T_BASE_PARAM B ON B.DBID = P.BASEPARAMDBID AND B.ID = P.BASEPARAMID "
                     "AND B.CLASSDBID = T.CLASSDBID AND B.CLASSID = T.CLASSID AND UPPER(B.UPID) = UPPER(P.UPID)")),
                 1500 * 14);
        QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(DISTINCT UPID) FROM T_BASE_PARAM")), 14);
        // The generators must stand at or above the largest generated key, so later procedure
        // inserts cannot hand out a key the generator run already used.
        QVERIFY(Scalar(db, QStringLiteral("SELECT GEN_ID(GEN_T_PARAM_ID, 0) - MAX(ID) FROM T_PARAM")) >= 0);
        QVERIFY(Scalar(db, QStringLiteral("SELECT GEN_ID(GEN_T_ELEMENT_TYPE_ID, 0) - MAX(ID) FROM T_ELEMENT_TYPE")) >= 0);
        // A second run adds after the first; its first class takes the share asked for.
        KVGenerateCatalogue(db, 10, 2, {}, 7);
        QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")), 1510);
        // The ten newest IDs are grouped by class, and the largest group must hold 7 rows.
        QCOMPARE(Scalar(db, QStringLiteral("SELECT FIRST 1 COUNT(*) AS N FROM T_ELEMENT_TYPE T WHERE T.ID > "
                                           "(SELECT MAX(ID) - 10 FROM T_ELEMENT_TYPE) GROUP BY T.CLASSID "
                                           "ORDER BY 1 DESC")),
                 7);
        db.Detach();
    }

    // The demonstration database, made once for the tests that read it.
    QString DemoFile()
    {
        // The static keeps the path for the whole process, so the demo database is filled only on
        // the first call and every later demo slot reuses that file.
        static QString path;
        if (path.isEmpty()) {
            path = KVTest::TempPath(QStringLiteral("demo"));
            KVCreateDatabase(path, KVDemoDBId, KVDemoDescription(), KVFillDemoDatabase);
        }
        return path;
    }

    void demoCatalogueIsConsistent()
    {
        const QString path = DemoFile();
        // Passing nullptr for the message is accepted when only the result code is needed.
        QCOMPARE(KVCheckDatabaseFile(path, nullptr), 0);
        TKVConnection db;
        db.Attach(path);
        QVERIFY(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")) >= 300);
        // Catalogue rows belong to the demo database; units are the base level.
        for (const char *table : {"T_CLASS", "T_CASE", "T_MAKER", "T_BASE_PARAM", "T_ELEMENT_TYPE", "T_PARAM", "T_PIN",
                                  "T_ELEMENT_ANALOG"}) {
            // Every catalogue table checked here must hold only rows with DBID 1000.
            QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DBID <> 1000").arg(QLatin1String(table))), 0);
        }
        // Units live at DBID 0, the shared base level, rather than under the demo database's DBID.
        QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T_UNIT WHERE DBID <> 0")), 0);
        // Parameters are bound by UPID to a base parameter of their type's class, in its unit.
        QCOMPARE(Scalar(db, QStringLiteral(
                     "SELECT COUNT(*) FROM T_PARAM P JOIN T_ELEMENT_TYPE T ON T.DBID = P.ELEMENTTYPEDBID AND "
                     "T.ID = P.ELEMENTTYPEID LEFT JOIN T_BASE_PARAM B ON B.DBID = P.BASEPARAMDBID AND B.ID = P.BASEPARAMID "
                     "WHERE B.ID IS NULL OR B.CLASSID <> T.CLASSID OR UPPER(B.UPID) <> UPPER(P.UPID) "
                     "OR COALESCE(B.UNITID, 0) <> COALESCE(P.UNITID, 0)")),
                 0);
        // No type has more pins than its case, and references resolve.
        QCOMPARE(Scalar(db, QStringLiteral(
                     "SELECT COUNT(*) FROM T_ELEMENT_TYPE T JOIN T_CASE C ON C.DBID = T.CASEDBID AND C.ID = T.CASEID "
                     "WHERE (SELECT COUNT(*) FROM T_PIN P WHERE P.ELEMENTTYPEDBID = T.DBID AND P.ELEMENTTYPEID = T.ID) "
                     "> C.V_PINCOUNT")),
                 0);
        // The LEFT JOIN with "S.ID IS NULL" counts stock rows whose storage does not exist; the
        // result must be 0.
        QCOMPARE(Scalar(db, QStringLiteral(
                     "SELECT COUNT(*) FROM T_ELEMENT_AVAIL A LEFT JOIN T_STORAGE S ON S.ID = A.STORAGEID WHERE S.ID IS NULL")),
                 0);
        QVERIFY(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T_PIN")) > 300);
        QVERIFY(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_ANALOG")) >= 10);
        QVERIFY(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER")) > 100);
        QVERIFY(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T_PROJECT_ITEM WHERE ELEMENTAVAILID IS NOT NULL")) > 10);
        QVERIFY(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T_CLASS WHERE PARENTID IS NOT NULL")) >= 15);
        // The insert procedures carry on after the demo rows.
        Work(db, [&] {
            // A unit added after the demo rows must come back with the demo database's DBID, so
            // the procedure reads the DBID of the file it runs in.
            TKVQuery call(db, QStringLiteral("EXECUTE PROCEDURE INSERT_UNIT ('Ом', NULL, NULL, NULL, 0, NULL)"));
            call.Execute();
            QCOMPARE(call.AsUInt(QStringLiteral("O_DBID")), KVDemoDBId);
        });
        db.Detach();
    }

    void demoUnits_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::newRow("millicandela") << S("мкд") << S("Милликандела");
        QTest::newRow("milliohm") << S("мОм") << S("Миллиом");
        QTest::newRow("ohm") << S("Ом") << S("Ом");
    }

    void demoUnits()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        TKVConnection db;
        db.Attach(DemoFile());
        // The prefix is put into the SQL as a quoted literal; exactly one base-level unit must
        // carry it, with the expected name.
        QCOMPARE(Texts(db, QStringLiteral("SELECT S_NAME FROM T_UNIT WHERE DBID = 0 AND S_PREFIX = '%1'").arg(prefix)),
                 QStringList{name});
        db.Detach();
    }

    void demoOnResistanceInMilliohms_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("milliohms");
        QTest::newRow("power") << S("IRLZ44N") << 22.0;
        QTest::newRow("fraction") << S("IRFZ44N") << 17.5;
        QTest::newRow("small signal") << S("2N7000") << 5000.0;
    }

    void demoOnResistanceInMilliohms()
    {
        QFETCH(QString, type);
        QFETCH(double, milliohms);
        TKVConnection db;
        db.Attach(DemoFile());
        const QString param = QStringLiteral(
            "FROM T_PARAM P JOIN T_ELEMENT_TYPE T ON T.DBID = P.ELEMENTTYPEDBID AND T.ID = P.ELEMENTTYPEID "
            "JOIN T_UNIT U ON U.DBID = P.UNITDBID AND U.ID = P.UNITID WHERE P.UPID = 'RDS' AND T.S_TYPENAME = '%1'")
                                  .arg(type);
        // The on-resistance (UPID 'RDS') must be stored in milliohms: 22 for IRLZ44N, and 5000,
        // that is 5 ohms, for 2N7000.
        QCOMPARE(Texts(db, QStringLiteral("SELECT U.S_PREFIX ") + param), QStringList{S("мОм")});
        QCOMPARE(Texts(db, QStringLiteral("SELECT CAST(P.V_MAXVAL AS NUMERIC(9,1)) ") + param).value(0).toDouble(),
                 milliohms);
        // Every on-resistance shares the unit, so that the parametric search compares like with like.
        QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(DISTINCT P.UNITID) FROM T_PARAM P WHERE P.UPID = 'RDS'")), 1);
        db.Detach();
    }

    void demoResistorMarkings_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("marking");
        // The 0402 sizes carry no marking, and their rows expect a NULL S_MARKING.
        QTest::newRow("0402 unmarked") << S("RC0402-100R-J") << QString();
        QTest::newRow("0402 unmarked, kilohms") << S("RC0402-4K7-J") << QString();
        // Three-digit codes are two digits and a power of ten: 10R is 10×10^0, written 100; 100R
        // is 10×10^1, written 101; 4K7 is 47×10^2, written 472.
        QTest::newRow("10 ohm, three digits") << S("RC0603-10R-J") << S("100");
        QTest::newRow("22 ohm, three digits") << S("RC0603-22R-J") << S("220");
        QTest::newRow("100 ohm, three digits") << S("RC0603-100R-J") << S("101");
        QTest::newRow("4.7 kilohm, three digits") << S("RC0805-4K7-J") << S("472");
        // Four-digit codes are three digits and a power of ten: 1K is 100×10^1, written 1001; 2K49
        // is 249×10^1, written 2491.
        QTest::newRow("1 kilohm, four digits") << S("RC0805-1K-F") << S("1001");
        QTest::newRow("2.49 kilohm, four digits") << S("RC0805-2K49-F") << S("2491");
    }

    // The marking of the catalogue entry, and of the stock items that copy it.
    void demoResistorMarkings()
    {
        QFETCH(QString, type);
        QFETCH(QString, marking);
        TKVConnection db;
        db.Attach(DemoFile());
        const QString where = QStringLiteral("WHERE S_TYPENAME = '%1'").arg(type);
        const QStringList markings = Texts(db, QStringLiteral("SELECT S_MARKING FROM T_ELEMENT_TYPE ") + where);
        QCOMPARE(markings, QStringList{marking});
        // QString treats null and empty as equal, so this count tells a NULL marking apart from
        // empty text.
        QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE %1 AND S_MARKING IS NULL").arg(where)),
                 marking.isEmpty() ? 1 : 0);
        const QStringList stock = Texts(db, QStringLiteral(
            "SELECT A.S_MARKING FROM T_ELEMENT_AVAIL A JOIN T_ELEMENT_TYPE T ON T.DBID = A.ELEMENTTYPEDBID "
            "AND T.ID = A.ELEMENTTYPEID WHERE T.S_TYPENAME = '%1'").arg(type));
        // Every stock item of the type must copy the catalogue marking; a type with no stock
        // passes this loop without a check.
        for (const QString &item : stock)
            QCOMPARE(item, marking);
        db.Detach();
    }

    // Numbers in texts for people carry the decimal comma; part numbers
    // ("AMS1117-3.3") and printed markings keep their point.
    void demoTextsUseTheDecimalComma()
    {
        const char *const columns[][2] = {
            {"T_CLASS", "S_NAME"},         {"T_CLASS", "S_DESCRIPTION"},       {"T_CASE", "S_TYPENAME"},
            {"T_CASE", "S_DESCRIPTION"},   {"T_MAKER", "S_DESCRIPTION"},       {"T_UNIT", "S_NAME"},
            {"T_BASE_PARAM", "S_NAME"},    {"T_ELEMENT_TYPE", "S_TYPENAME"},   {"T_ELEMENT_TYPE", "S_DESCRIPTION"},
            {"T_PARAM", "S_STRVAL"},       {"T_PARAM", "S_TESTCOND"},          {"T_ELEMENT_ANALOG", "S_TEXT"},
            {"T_STORAGE", "S_NAME"},       {"T_STORAGE", "S_DESCRIPTION"},     {"T_ELEMENT_AVAIL", "S_TYPENAME"},
            {"T_ELEMENT_AVAIL", "S_TEXT"}, {"T_SUPPLIER", "S_TEXT"},           {"T_ELEMENT_SUPPLIER", "S_TEXT"},
            {"T_PROJECT", "S_NAME"},       {"T_PROJECT", "S_DESCRIPTION"},     {"T_PROJECT_ITEM", "S_TEXT"},
            {"T_NOTE", "S_TEXT"},          {"T_PSP", "S_NAME"},
        };
        // A number of its own (not the tail of a part number) with a
        // decimal point, followed by a unit or a word in Russian.
        const QRegularExpression pointed(QStringLiteral("(^|[\\s(])\\d+\\.\\d+ ?[А-Яа-яЁё°µ%]"));
        // The pattern needs the number at the start of the text, after a space or after a
        // parenthesis: "3.3 В" on its own matches, but the "3.3" in "AMS1117-3.3" follows a dash
        // and does not.
        TKVConnection db;
        db.Attach(DemoFile());
        QStringList found;
        int texts = 0;
        for (const auto &column : columns) {
            const QStringList values = Texts(db, QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
                                                     .arg(QLatin1String(column[1]), QLatin1String(column[0])));
            // The total is kept so the slot can show that it really scanned a large body of text.
            texts += int(values.size());
            for (const QString &value : values) {
                if (value.contains(pointed))
                    found << QStringLiteral("%1.%2: %3").arg(QLatin1String(column[0]), QLatin1String(column[1]), value);
            }
        }
        db.Detach();
        QVERIFY(texts > 1000);
        // Comparing with an empty list prints every "table.column: text" found, should any be
        // found.
        QCOMPARE(found, QStringList());
    }

    void versionIsWrittenLast()
    {
        // While the filler runs, the file is under its temporary name and
        // carries no structure version: a process killed there leaves a
        // file that no check accepts.
        const QString path = KVTest::TempPath(QStringLiteral("versionlast"));
        QString partName;
        int resultDuringFill = -1;
        qint64 versionRows = -1;
        // The filler gets the connection to the partly made file; it records that file's name,
        // counts its version rows and runs the check on it while it is still open.
        KVCreateDatabase(path, 1011, QString(), [&](TKVConnection &ADb) {
            partName = ADb.FileName();
            versionRows = Scalar(ADb, QStringLiteral("SELECT COUNT(*) FROM SYS_VAR WHERE S_PARAM LIKE '%VERSION'"));
            resultDuringFill = KVCheckDatabaseFile(partName, nullptr);
        });
        QCOMPARE(versionRows, 0);
        // The temporary file is hidden, with a leading dot, and ends in ".part".
        QVERIFY(QFileInfo(partName).fileName().startsWith(QLatin1Char('.')));
        QVERIFY(partName.endsWith(QLatin1String(".part")));
        // With no version rows yet, the partial file is refused as an unsupported version, so a
        // run stopped at this point leaves a file that does not pass.
        QCOMPARE(resultDuringFill, int(kvdcUnsupportedVersion));
        QCOMPARE(KVCheckDatabaseFile(path, nullptr), int(kvdcOk));
        // After a successful create, no file is left under the temporary name.
        QVERIFY(!QFileInfo::exists(partName));
    }

    void temporaryNamesStayWithinTheLimit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << QStringLiteral("parts.fdb");
        // 251 letters plus ".fdb" make exactly 255 bytes.
        QTest::newRow("255 bytes of Latin") << QString(251, u'a') + QStringLiteral(".fdb");
        // Letters of two and four bytes are never cut in half.
        QTest::newRow("Cyrillic") << QString(125, QChar(0x0436)) + QStringLiteral("x.fdb");
        // 62 four-byte UTF-8 characters (248 bytes) plus "y.fdb" make 253 bytes.
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("\xF0\x9F\x94\x8C").repeated(62) + QStringLiteral("y.fdb");
    }
    void temporaryNamesStayWithinTheLimit()
    {
        QFETCH(QString, name);
        const QString folder = KVTest::TempDir().path();
        // The dot in front and the 16-byte ".4194304-12.part" after push a long name past 255
        // bytes; for the Latin row that is 1 + 255 + 16 = 272 bytes, so part of the name must be
        // dropped.
        const QString temporary = KVTemporaryDatabaseName(QDir(folder).filePath(name), 4194304, 12);
        const QString base = QFileInfo(temporary).fileName();
        QVERIFY(QFile::encodeName(base).size() <= 255);
        QVERIFY(base.endsWith(QStringLiteral(".4194304-12.part")));
        QVERIFY(base.startsWith(QLatin1Char('.') + name.left(1)));
        // The temporary file must be in the same folder as the target.
        QCOMPARE(QFileInfo(temporary).absolutePath(), QFileInfo(folder).absoluteFilePath());
        // A multi-byte character cut in half would not decode, and would show up here as a
        // replacement character.
        QVERIFY(!QString::fromUtf8(QFile::encodeName(base)).contains(QChar::ReplacementCharacter));
        // Names under 200 bytes are kept whole: "parts.fdb" becomes ".parts.fdb.4194304-12.part";
        // of these rows, only "short" is that small.
        if (QFile::encodeName(name).size() < 200)
            QCOMPARE(base, QStringLiteral(".%1.4194304-12.part").arg(name));
    }

    void stalePartFilesAreRemoved()
    {
        const QDir folder(KVTest::TempPath(QStringLiteral("parts"), QString()));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        // A process that has ended, and one that runs.
        QProcess ended;
        // The process is waited for until it ends, so deadPid names a process that no longer runs.
        ended.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        QVERIFY(ended.waitForStarted());
        const qint64 deadPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        QProcess running;
        running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(running.waitForStarted());
        const qint64 livePid = running.processId();

        // The helper returns a path, so it uses qFatal rather than QVERIFY, whose early return
        // only fits a function returning void.
        auto make = [&folder](const QString &AName) {
            QFile file(folder.filePath(AName));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot make %s", qPrintable(AName));
            file.write("half a database");
            return folder.filePath(AName);
        };
        // The test expects only dead and deadCut to go: both carry a process ID that has ended,
        // and the shortened Cyrillic name still counts as long as its process ID is readable.
        const QString dead = make(QStringLiteral(".demo.fdb.%1-0.part").arg(deadPid));
        const QString deadCut = make(QStringLiteral(".бб.%1-3.part").arg(deadPid));
        const QString live = make(QStringLiteral(".demo.fdb.%1-0.part").arg(livePid));
        // A file carrying this test process's own ID must survive, like the one of the running
        // sleep.
        const QString own = make(QStringLiteral(".demo.fdb.%1-1.part").arg(QCoreApplication::applicationPid()));
        const QString held = make(QStringLiteral(".held.fdb.%1-0.part").arg(deadPid));
        // Names without a leading dot, or without a process ID, and the directory made below, fall
        // outside the pattern and must stay.
        const QString other = make(QStringLiteral("notes.part"));
        const QString noPid = make(QStringLiteral(".notes.part"));
        QVERIFY(folder.mkdir(QStringLiteral(".folder.fdb.%1-0.part").arg(deadPid)));
        // A file some engine still has open (on a share, of another machine).
        const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        // An exclusive, non-blocking lock is taken on held; the test expects a locked file to be
        // left in place even though its process ID has ended.
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

        // The return value is the number of files removed: dead and deadCut, 2.
        QCOMPARE(KVRemoveStalePartFiles(folder.path()), 2);
        ::close(fd);
        // Killing the sleep ends the process that live names, so it too is stale for the next
        // cleanup.
        running.kill();
        running.waitForFinished();
        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(!QFileInfo::exists(deadCut));
        for (const QString &kept : {live, own, held, other, noPid})
            QVERIFY2(QFileInfo::exists(kept), qPrintable(kept));
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral(".folder.fdb.%1-0.part").arg(deadPid))).isDir());

        // Making a database in the folder clears what is stale by then.
        KVCreateDatabase(folder.filePath(QStringLiteral("new.fdb")), 1011, QString());
        QVERIFY(!QFileInfo::exists(held));
        QVERIFY(!QFileInfo::exists(live));
        QVERIFY(QFileInfo::exists(own));
    }
};

// Builds a main that runs the slots without a GUI application; the moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"

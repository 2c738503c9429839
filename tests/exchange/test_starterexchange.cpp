// Packages between two users' databases made with the starter catalogue:
// a class of the first user's own, under a starter class, with an element
// type on a starter case whose parameter is bound to a starter base
// parameter in a starter unit, exported and imported into the second user's
// database, finds there the same starter rows.

#include "tests/exchange/ExchangeTestSupport.h"

#include "exchange/core/KVPackageImport.h"
#include "model/RecordHelpers.h"
#include "schema/KVStarterData.h"

using namespace KVExchangeTest;

namespace {

// Database IDs of the two users. Rows a user adds carry that ID as their DBID, while the starter
// rows the test refers to are keyed with DBID 0.
constexpr quint32 FirstDBId = 111111111;
constexpr quint32 SecondDBId = 222222222;

} // namespace

class TestStarterExchange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KVPrepareEmbeddedEngine(); }

    void packageBetweenTwoUserDatabases()
    {
        // Precondition of the test: the first database's ID must be one for which KVExportAllowed
        // returns true.
        QVERIFY(KVExportAllowed(FirstDBId));
        const QString first = KVTest::TempPath(QStringLiteral("first"));
        const QString second = KVTest::TempPath(QStringLiteral("second"));
        // Both databases are built from the same starter catalogue, so they hold the same starter
        // rows under different user IDs.
        KVCreateUserDatabase(first, FirstDBId, QStringLiteral("Мастерская Иванова"));
        KVCreateUserDatabase(second, SecondDBId, QStringLiteral("Мастерская Петрова"));

        // The starter IDs are read from the first database by name. The inserts below pair them
        // with DBID 0, the key half the starter rows carry.
        const QString resistors = Scalar(first, QStringLiteral("SELECT ID FROM T_CLASS WHERE S_NAME = 'Резисторы постоянные'"));
        const QString kohm = Scalar(first, QStringLiteral("SELECT ID FROM T_UNIT WHERE S_PREFIX = 'кОм'"));
        const QString chip = Scalar(first, QStringLiteral("SELECT ID FROM T_CASE WHERE S_TYPENAME = '0805'"));
        const QString r = Scalar(first, QStringLiteral("SELECT ID FROM T_BASE_PARAM WHERE CLASSID = %1 AND UPID = 'R'").arg(resistors));
        // Builds the exported tree by hand. Class (FirstDBId, 1) goes under the starter class.
        // Element type (FirstDBId, 1) is put in it, on the starter case. One parameter of that
        // type is bound to the starter base parameter R in the starter unit. Each reference to a
        // starter row uses DBID 0, and each reference to the user's own rows uses FirstDBId.
        Execute(first, {
            QStringLiteral("INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME, ICONID, V_FLAG, C_TIMESTAMP) "
                           "VALUES (%1, 1, 0, %2, 'Резисторы прецизионные', 1, 0, '2026-02-01 10:00:00')").arg(FirstDBId).arg(resistors),
            QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, S_TYPENAME, V_FLAG, "
                           "C_TIMESTAMP) VALUES (%1, 1, %1, 1, 0, %2, 'RP0805-10K-0.1', 0, '2026-02-01 10:00:00')")
                .arg(FirstDBId).arg(chip),
            QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
                           "UNITID, S_NAME, V_TYPEVAL, UPID, V_FLAG, C_TIMESTAMP) VALUES (%1, 1, %1, 1, 0, %2, 0, %3, "
                           "'Сопротивление', 10, 'R', 8, '2026-02-01 10:00:00')").arg(FirstDBId).arg(r, kohm),
        });

        const QString package = KVTest::TempPath(QStringLiteral("package"));
        {
            // The export runs in its own scope, so the source object is destroyed before the
            // import starts.
            TSource source(first);
            TKVExportItemList items;
            // Only the class is listed. The type and parameter must still reach the second
            // database, since the query below finds them there.
            items.AddData(FirstDBId, 1, itClass);
            QVERIFY2(source.Export(package, items), qPrintable(source.Log.Lines.join(QLatin1Char('\n'))));
        }
        // Counts the rows of DBID 0 in the four tables the exported rows refer to. RDB$DATABASE is
        // the one-row system table that lets a SELECT of bare subqueries return a single row.
        const QString starterRows = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM T_CLASS WHERE DBID = 0), (SELECT COUNT(*) FROM T_BASE_PARAM WHERE DBID = 0), "
            "(SELECT COUNT(*) FROM T_CASE WHERE DBID = 0), (SELECT COUNT(*) FROM T_UNIT WHERE DBID = 0) FROM RDB$DATABASE");
        // Taken before the import, so that a starter row added a second time would change the
        // counts.
        const QString before = Scalar(second, starterRows);
        {
            TSource target(second);
            TKVConnection packageConnection;
            // The importer writes through the target's connection and database, with a separate
            // connection object for the package and the user name SYSDBA. It logs into the
            // target's log, which the failure message prints.
            TKVPackageImport importer(target.Work, target.DataBase, packageConnection, QStringLiteral("SYSDBA"), nullptr,
                                      &target.Log);
            QVERIFY2(importer.ImportData(package, false), qPrintable(target.Log.Lines.join(QLatin1Char('\n'))));
        }
        // The second database now has the first one's class and type, bound
        // to its own starter rows, and no second copy of them.
        QCOMPARE(Scalar(second, starterRows), before);
        // Follows the imported type to its class, that class's parent, its case, and through its
        // parameter to the base parameter and unit. Exactly one row must come back, naming the
        // starter parent, case, base parameter and unit of the second database.
        QCOMPARE(Rows(second, QStringLiteral(
                     "SELECT P.S_NAME, C.S_NAME, T.S_TYPENAME, K.S_TYPENAME, B.S_NAME, U.S_PREFIX, PR.V_TYPEVAL "
                     "FROM T_ELEMENT_TYPE T JOIN T_CLASS C ON C.DBID = T.CLASSDBID AND C.ID = T.CLASSID "
                     "JOIN T_CLASS P ON P.DBID = C.PARENTDBID AND P.ID = C.PARENTID "
                     "JOIN T_CASE K ON K.DBID = T.CASEDBID AND K.ID = T.CASEID "
                     "JOIN T_PARAM PR ON PR.ELEMENTTYPEDBID = T.DBID AND PR.ELEMENTTYPEID = T.ID "
                     "JOIN T_BASE_PARAM B ON B.DBID = PR.BASEPARAMDBID AND B.ID = PR.BASEPARAMID "
                     "JOIN T_UNIT U ON U.DBID = PR.UNITDBID AND U.ID = PR.UNITID WHERE T.DBID = %1").arg(FirstDBId)),
                 QStringList{QStringLiteral("Резисторы постоянные|Резисторы прецизионные|RP0805-10K-0.1|0805|Сопротивление|кОм|10")});
        // The second database file must still pass KVInspectDatabaseFile with kvdcOk after the
        // import.
        QCOMPARE(KVInspectDatabaseFile(second).Result, int(kvdcOk));
    }
};

QTEST_GUILESS_MAIN(TestStarterExchange)
#include "test_starterexchange.moc"

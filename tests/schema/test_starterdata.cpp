// The starter catalogue of a new user database: what it holds (units with
// "шт" first, cases with pins and mounting, classes with base parameters in
// their units, a storage tree), that it is the same base-level rows in every
// database and in the demo's units, the identifiers a new database may take,
// and that the user's own classes, base parameters, element types and cases
// go under it by the reference rule.

#include "db/KVConnection.h"
#include "model/RecordHelpers.h"
#include "schema/KVDemoData.h"
#include "schema/KVSchema.h"
#include "schema/KVStarterData.h"
#include "tests/support/TestSupport.h"

#include <QSet>
#include <QtTest>

namespace {

// Turns a UTF-8 literal into a QString, so the Cyrillic names written in this source compare equal
// to text read back from the database.
QString S(const char *AText)
{
    return QString::fromUtf8(AText);
}

// The rows of a query as "a|b|c" texts.
QStringList Rows(const QString &AFile, const QString &ASql)
{
    // Each call attaches its own connection, then commits and detaches before returning, so no
    // connection stays open between checks and a file written by another connection is read
    // afresh.
    TKVConnection db;
    db.Attach(AFile);
    db.Transaction().Start(true);
    QStringList rows;
    {
        // The query lives in its own block, so it is destroyed before the transaction commits and
        // the connection detaches.
        TKVQuery query(db, ASql);
        for (query.Open(); !query.Eof(); query.Next()) {
            QStringList values;
            // A NULL field becomes "<null>", which keeps it apart from an empty string in the
            // joined row.
            for (int i = 0; i < query.FieldCount(); ++i)
                values << (query.Value(i).isNull() ? QStringLiteral("<null>") : query.Value(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
    }
    db.Transaction().Commit();
    db.Detach();
    return rows;
}

// Returns the first row only, or an empty string when the query yields no row;
// classesWithBaseParameters relies on that empty string to detect a missing class.
QString One(const QString &AFile, const QString &ASql)
{
    return Rows(AFile, ASql).value(0);
}

// DBID of the shared user database; newDBIds and proposedDBIds also pass it as the one DBID
// already known, so it must be refused as taken.
constexpr quint32 UserDBId = 123456789;

// Created once, on first use, and shared by every test. The tests only read it, and
// ownRowsUnderTheStarterData writes to a database of its own, so the counts taken here stay fixed.
const QString &StarterFile()
{
    static const QString file = [] {
        const QString path = KVTest::TempPath(QStringLiteral("starter"));
        KVCreateUserDatabase(path, UserDBId, S("Мастерская"));
        return path;
    }();
    return file;
}

// The tables that hold the catalogue; storage is left out and is checked in storageTree.
const char *const CatalogueTables[] = {"T_UNIT", "T_CASE", "T_CLASS", "T_BASE_PARAM"};

} // namespace

class TestStarterData : public QObject
{
    Q_OBJECT

private slots:
    // The engine must be prepared before any test creates or opens a database file.
    void initTestCase() { KVPrepareEmbeddedEngine(); }

    void opensAsAUserDatabase()
    {
        // Checks the DBID and description the file was created with, and that inspecting it
        // reports kvdcOk.
        const TKVDatabaseFileInfo info = KVInspectDatabaseFile(StarterFile());
        QCOMPARE(info.Result, int(kvdcOk));
        QCOMPARE(info.DBId, UserDBId);
        QCOMPARE(info.Description, S("Мастерская"));
        // Every catalogue row is base level; nothing of the database's own yet.
        for (const char *table : CatalogueTables) {
            // Requiring rows first keeps the zero count below from passing on an empty table.
            QVERIFY2(One(StarterFile(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt() > 0,
                     table);
            QCOMPARE(One(StarterFile(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DBID <> 0").arg(QLatin1String(table))),
                     QStringLiteral("0"));
        }
    }

    // "шт" first by key, then the units an engineer writes values in.
    void units()
    {
        // With rows ordered by DBID and then ID, the first row must be base level (DBID 0), with
        // ID 1 and prefix "шт".
        QCOMPARE(One(StarterFile(), QStringLiteral("SELECT FIRST 1 DBID, ID, S_PREFIX FROM T_UNIT ORDER BY DBID, ID")),
                 S("0|1|шт"));
        const QStringList prefixes = Rows(StarterFile(), QStringLiteral("SELECT S_PREFIX FROM T_UNIT"));
        for (const char *unit : {"шт", "компл.", "м", "Ом", "кОм", "МОм", "пФ", "нФ", "мкФ", "Ф", "нГн", "мкГн", "мГн",
                                 "мВ", "В", "кВ", "мкА", "мА", "А", "мВт", "Вт", "Гц", "кГц", "МГц", "ГГц", "°C", "%",
                                 "мм", "дБ"})
            QVERIFY2(prefixes.contains(S(unit)), unit);
        // A set of the prefixes that is as large as the list means no prefix occurs twice.
        QCOMPARE(QSet<QString>(prefixes.begin(), prefixes.end()).size(), prefixes.size());
        // The demonstration database keys its units alike.
        const QString demo = KVTest::TempPath(QStringLiteral("demo"));
        // The demo database is filled by KVFillDemoDatabase. Its whole T_UNIT, ordered, must match
        // the starter one, so every unit has the same DBID, ID, prefix and name in both.
        KVCreateDatabase(demo, KVDemoDBId, KVDemoDescription(), KVFillDemoDatabase);
        const QString units = QStringLiteral("SELECT DBID, ID, S_PREFIX, S_NAME FROM T_UNIT ORDER BY DBID, ID");
        QCOMPARE(Rows(demo, units), Rows(StarterFile(), units));
    }

    // One row per case: its name, and the pin count and mounting code expected in V_PINCOUNT and
    // V_MOUNTTYPE.
    void cases_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pins");
        QTest::addColumn<int>("mount");
        QTest::newRow("chip 0201") << S("0201") << 2 << 2;
        QTest::newRow("chip 2512") << S("2512") << 2 << 2;
        QTest::newRow("MELF") << S("MELF") << 2 << 2;
        QTest::newRow("SOD-123") << S("SOD-123") << 2 << 2;
        QTest::newRow("SOT-23") << S("SOT-23") << 3 << 2;
        QTest::newRow("SOT-223") << S("SOT-223") << 4 << 2;
        QTest::newRow("TO-92") << S("TO-92") << 3 << 1;
        QTest::newRow("TO-126") << S("TO-126") << 3 << 1;
        QTest::newRow("TO-220") << S("TO-220") << 3 << 1;
        QTest::newRow("TO-247") << S("TO-247") << 3 << 1;
        QTest::newRow("DIP-8") << S("DIP-8") << 8 << 1;
        QTest::newRow("DIP-40") << S("DIP-40") << 40 << 1;
        QTest::newRow("SOIC-8") << S("SOIC-8") << 8 << 2;
        QTest::newRow("SOIC-40") << S("SOIC-40") << 40 << 2;
        QTest::newRow("SSOP-20") << S("SSOP-20") << 20 << 2;
        QTest::newRow("TSSOP-16") << S("TSSOP-16") << 16 << 2;
        QTest::newRow("QFP-44") << S("QFP-44") << 44 << 2;
        QTest::newRow("TQFP-32") << S("TQFP-32") << 32 << 2;
        QTest::newRow("LQFP-64") << S("LQFP-64") << 64 << 2;
        QTest::newRow("QFN-32") << S("QFN-32") << 32 << 2;
        QTest::newRow("DFN-8") << S("DFN-8") << 8 << 2;
        QTest::newRow("BGA-256") << S("BGA-256") << 256 << 2;
        QTest::newRow("radial") << S("Радиальный 5x11") << 2 << 1;
        QTest::newRow("axial") << S("Аксиальный 0207") << 2 << 1;
    }
    void cases()
    {
        QFETCH(QString, name);
        QFETCH(int, pins);
        QFETCH(int, mount);
        // Comparing with a one-element list fails both when the case is missing and when its name
        // occurs more than once; for example, "SOT-23" must give exactly "3|2".
        QCOMPARE(Rows(StarterFile(), QStringLiteral("SELECT V_PINCOUNT, V_MOUNTTYPE FROM T_CASE WHERE S_TYPENAME = '%1'")
                                         .arg(name)),
                 QStringList{QStringLiteral("%1|%2").arg(pins).arg(mount)});
    }

    // The base parameters an engineer filters by, each with its UPID and
    // unit, in the class of its kind.
    void classesWithBaseParameters_data()
    {
        // A path is either "Parent/Child" for a class one level down, or a single name for a root
        // class.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("upid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::newRow("resistance") << S("Резисторы/Резисторы постоянные") << S("R") << S("Сопротивление") << S("Ом");
        QTest::newRow("tolerance") << S("Резисторы/Резисторы постоянные") << S("TOL") << S("Допуск") << S("%");
        QTest::newRow("power") << S("Резисторы/Резисторы постоянные") << S("P") << S("Мощность") << S("Вт");
        QTest::newRow("capacitance") << S("Конденсаторы/Конденсаторы керамические") << S("C") << S("Ёмкость") << S("пФ");
        QTest::newRow("voltage") << S("Конденсаторы/Конденсаторы электролитические") << S("UMAX")
                                 << S("Номинальное напряжение") << S("В");
        QTest::newRow("dielectric") << S("Конденсаторы/Конденсаторы плёночные") << S("DIEL") << S("Диэлектрик") << QString();
        QTest::newRow("inductance") << S("Индуктивности") << S("L") << S("Индуктивность") << S("мкГн");
        QTest::newRow("zener voltage") << S("Диоды/Стабилитроны") << S("UZ") << S("Напряжение стабилизации") << S("В");
        QTest::newRow("collector current") << S("Транзисторы/Транзисторы биполярные") << S("IC") << S("Ток коллектора")
                                           << S("А");
        QTest::newRow("regulator input") << S("Микросхемы/Стабилизаторы напряжения") << S("UIN")
                                         << S("Входное напряжение") << S("В");
        QTest::newRow("logic supply range") << S("Микросхемы/Логические микросхемы") << S("VCC")
                                            << S("Напряжение питания") << S("В");
        QTest::newRow("mcu flash") << S("Микросхемы/Микроконтроллеры") << S("FLASH") << S("Память программ") << S("кБ");
        QTest::newRow("op-amp slew rate") << S("Микросхемы/Операционные усилители") << S("SR")
                                          << S("Скорость нарастания") << S("В/мкс");
        QTest::newRow("led colour") << S("Оптоэлектроника/Светодиоды") << S("COLOR") << S("Цвет свечения") << QString();
        QTest::newRow("connector pitch") << S("Разъёмы") << S("PITCH") << S("Шаг") << S("мм");
        QTest::newRow("crystal frequency") << S("Кварцевые резонаторы") << S("F") << S("Частота") << S("МГц");
        QTest::newRow("switch current") << S("Переключатели и кнопки") << S("IMAX") << S("Ток") << S("А");
        QTest::newRow("fuse current") << S("Предохранители") << S("IN") << S("Номинальный ток") << S("А");
    }
    void classesWithBaseParameters()
    {
        QFETCH(QString, path);
        QFETCH(QString, upid);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        // For "Резисторы/Резисторы постоянные" this gives two names: the parent "Резисторы" is
        // looked up among the root classes, and the child must point at it by PARENTDBID 0 and its
        // ID. For "Индуктивности" the single name must itself be a root class.
        const QStringList names = path.split(QLatin1Char('/'));
        // The class under its parent (or at the root).
        const QString parent = names.size() > 1
            ? QStringLiteral("(SELECT P.ID FROM T_CLASS P WHERE P.S_NAME = '%1' AND P.PARENTID IS NULL)").arg(names[0])
            : QString();
        const QString classId = One(StarterFile(), QStringLiteral("SELECT C.ID FROM T_CLASS C WHERE C.S_NAME = '%1' AND %2")
                                                       .arg(names.last(), parent.isEmpty() ? QStringLiteral("C.PARENTID IS NULL")
                                                                                           : QStringLiteral("C.PARENTDBID = 0 AND C.PARENTID = ") + parent));
        // An empty classId means no class matched; the path is then shown as the failure message.
        QVERIFY2(!classId.isEmpty(), qPrintable(path));
        // The left join and COALESCE turn a parameter without a unit into "name|", so a row with
        // an empty unit, such as "DIEL", expects "Диэлектрик|". The parameter must also sit in a
        // class with DBID 0, under this UPID, exactly once.
        QCOMPARE(Rows(StarterFile(), QStringLiteral(
                     "SELECT B.S_NAME, COALESCE(U.S_PREFIX, '') FROM T_BASE_PARAM B LEFT JOIN T_UNIT U ON "
                     "U.DBID = B.UNITDBID AND U.ID = B.UNITID WHERE B.CLASSDBID = 0 AND B.CLASSID = %1 AND B.UPID = '%2'")
                                         .arg(classId, upid)),
                 QStringList{name + QLatin1Char('|') + unit});
    }

    // Every leaf class has base parameters; every unit a base parameter
    // names exists; UPIDs are unique within a class.
    void classTreeIsWhole()
    {
        // A leaf is a class that no other class names as its parent; the number of leaves without
        // a base parameter must be zero.
        QCOMPARE(One(StarterFile(), QStringLiteral(
                     "SELECT COUNT(*) FROM T_CLASS C WHERE NOT EXISTS (SELECT 1 FROM T_CLASS K WHERE K.PARENTDBID = C.DBID "
                     "AND K.PARENTID = C.ID) AND NOT EXISTS (SELECT 1 FROM T_BASE_PARAM B WHERE B.CLASSDBID = C.DBID AND "
                     "B.CLASSID = C.ID)")),
                 QStringLiteral("0"));
        // Parameters without a unit are skipped; every other parameter must point at an existing
        // unit row.
        QCOMPARE(One(StarterFile(), QStringLiteral(
                     "SELECT COUNT(*) FROM T_BASE_PARAM B WHERE B.UNITID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM T_UNIT U "
                     "WHERE U.DBID = B.UNITDBID AND U.ID = B.UNITID)")),
                 QStringLiteral("0"));
        // Grouping by CLASSID alone is enough here, because opensAsAUserDatabase shows that every
        // catalogue row has DBID 0.
        QCOMPARE(Rows(StarterFile(), QStringLiteral(
                     "SELECT CLASSID, UPID FROM T_BASE_PARAM GROUP BY CLASSID, UPID HAVING COUNT(*) > 1")),
                 QStringList());
        // An empty UPID counts as missing, just as a NULL one does.
        QCOMPARE(One(StarterFile(), QStringLiteral("SELECT COUNT(*) FROM T_BASE_PARAM WHERE UPID IS NULL OR UPID = ''")),
                 QStringLiteral("0"));
    }

    // A cabinet with drawers and a cassette box, with cells.
    void storageTree()
    {
        // Parents are joined by ID alone and rows are ordered by ID, so the expected list fixes
        // both the order of creation and each node's parent; "-" marks a root.
        QCOMPARE(Rows(StarterFile(), QStringLiteral(
                     "SELECT COALESCE(P.S_NAME, '-'), S.S_NAME FROM T_STORAGE S LEFT JOIN T_STORAGE P ON P.ID = S.PARENTID "
                     "ORDER BY S.ID")),
                 (QStringList{S("-|Шкаф"), S("Шкаф|Ящик 1"), S("Шкаф|Ящик 2"), S("Шкаф|Ящик 3"), S("Шкаф|Ящик 4"),
                              S("-|Кассетница SMD")}));
        // The cell list is text with CRLF between cells; only its first two cells, A1 and A2, are
        // pinned.
        QVERIFY(One(StarterFile(), QStringLiteral("SELECT S_CELLLIST FROM T_STORAGE WHERE S_NAME = 'Кассетница SMD'"))
                    .startsWith(QStringLiteral("A1\r\nA2\r\n")));
    }

    // Two users' databases hold the very same base-level rows.
    void everyDatabaseSharesTheRows()
    {
        // A second user database with a different DBID and description. Its catalogue tables are
        // compared whole, with SELECT *, so neither value may appear in any column of those rows.
        const QString other = KVTest::TempPath(QStringLiteral("other"));
        KVCreateUserDatabase(other, 2000000000, S("Другая мастерская"));
        for (const char *table : CatalogueTables) {
            const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY DBID, ID").arg(QLatin1String(table));
            QCOMPARE(Rows(other, sql), Rows(StarterFile(), sql));
        }
    }

    // The user's own rows go under the starter rows: the reference rule
    // allows them, the insert procedures give them the database's DBID and
    // keys that clash with nothing.
    void ownRowsUnderTheStarterData()
    {
        // The reference rule itself must let a user's DBID point at starter rows before the
        // inserts below do so.
        QVERIFY(KVReferenceAllowed(UserDBId, KVStarterDBId));
        // A fresh database, so these inserts leave the shared StarterFile unchanged for the other
        // tests.
        const QString file = KVTest::TempPath(QStringLiteral("own"));
        KVCreateUserDatabase(file, UserDBId, S("Мастерская"));
        // Keys of starter rows, looked up by name; the procedure calls below pass them together
        // with DBID 0.
        const QString resistors = One(file, S("SELECT ID FROM T_CLASS WHERE S_NAME = 'Резисторы постоянные'"));
        const QString ohm = One(file, S("SELECT ID FROM T_UNIT WHERE S_PREFIX = 'кОм'"));
        const QString chip = One(file, S("SELECT ID FROM T_CASE WHERE S_TYPENAME = '0805'"));
        const QString r = One(file, QStringLiteral("SELECT ID FROM T_BASE_PARAM WHERE CLASSID = %1 AND UPID = 'R'").arg(resistors));
        TKVConnection db;
        db.Attach(file);
        db.Transaction().Start();
        // Executes one procedure call and returns its output parameters O_DBID and O_ID as
        // "dbid|id".
        const auto key = [&](const QString &ASql) {
            TKVQuery call(db, ASql);
            call.Execute();
            return QStringLiteral("%1|%2").arg(call.AsUInt(QStringLiteral("O_DBID"))).arg(call.AsUInt(QStringLiteral("O_ID")));
        };
        // The new class names its parent as DBID 0 plus the ID of "Резисторы постоянные".
        const QString ownClass = key(QStringLiteral(
            "EXECUTE PROCEDURE INSERT_CLASS (0, %1, 'Резисторы прецизионные', NULL, 1, 0, NULL)").arg(resistors));
        const QString ownCase = key(QStringLiteral(
            "EXECUTE PROCEDURE INSERT_CASE ('0612', 'Чип с широкими выводами', 2, 2, NULL, 0, NULL)"));
        // section(…, 1) keeps the part after '|'; for example, "123456789|5" gives "5".
        const QString classId = ownClass.section(QLatin1Char('|'), 1);
        // The own base parameter belongs to the own class (UserDBId, classId) and uses the starter
        // unit "кОм".
        const QString ownBase = key(QStringLiteral(
            "EXECUTE PROCEDURE INSERT_BASE_PARAM (%1, %2, 0, %3, 'ТКС', NULL, 2, 'TCR', 0, NULL)")
                                        .arg(UserDBId).arg(classId, ohm));
        // An own element type in the starter class, with the starter case "0805".
        const QString ownType = key(QStringLiteral(
            "EXECUTE PROCEDURE INSERT_ELEMENT_TYPE (0, %1, 0, %2, NULL, NULL, 'RC0805-10K', NULL, NULL, NULL, NULL, 0, NULL)")
                                        .arg(resistors, chip));
        const QString typeId = ownType.section(QLatin1Char('|'), 1);
        // A parameter of that type, bound to the starter base parameter "R" and the unit "кОм";
        // only that the call executes is checked, and its key is not kept.
        key(QStringLiteral("EXECUTE PROCEDURE INSERT_PARAM (%1, %2, 0, %3, 0, %4, 'Сопротивление', NULL, NULL, 10, NULL, "
                           "NULL, NULL, NULL, 'R', 8, NULL)")
                .arg(UserDBId).arg(typeId, r, ohm));
        // Committed and detached before the checks, which read through new connections in Rows and
        // One.
        db.Transaction().Commit();
        db.Detach();
        // Every returned key must carry the user database's DBID, as in "123456789|…".
        for (const QString &own : {ownClass, ownCase, ownBase, ownType})
            QVERIFY2(own.startsWith(QString::number(UserDBId) + QLatin1Char('|')), qPrintable(own));
        // Their keys do not take the place of a starter row.
        for (const char *table : CatalogueTables)
            QCOMPARE(One(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DBID = 0").arg(QLatin1String(table))),
                     One(StarterFile(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))));
        // The own class must hang under "Резисторы постоянные" through its parent's DBID and ID,
        // not merely share a name with it.
        QCOMPARE(One(file, QStringLiteral(
                     "SELECT P.S_NAME, C.S_NAME FROM T_CLASS C JOIN T_CLASS P ON P.DBID = C.PARENTDBID AND P.ID = C.PARENTID "
                     "WHERE C.DBID = %1").arg(UserDBId)),
                 S("Резисторы постоянные|Резисторы прецизионные"));
        // The file must still inspect as valid once it holds the user's own rows.
        QCOMPARE(KVInspectDatabaseFile(file).Result, int(kvdcOk));
    }

    void newDBIds_data()
    {
        // quint64 lets the data pass 4294967296, one past the largest quint32, so the upper bound
        // can be tested.
        QTest::addColumn<quint64>("dbid");
        QTest::addColumn<QString>("refusal"); // a part of the message, empty when accepted
        // Refusals by range: 0, 1, 7, 500, 1000 and 1010 are refused for different reasons; 1011
        // and 4294967295 are the lowest and highest accepted values tried here; UserDBId is
        // refused as already known.
        QTest::newRow("base level and starter data") << quint64(0) << S("0 — базовый уровень");
        QTest::newRow("started") << quint64(1) << S("1 — стартовая");
        QTest::newRow("reserved") << quint64(7) << S("зарезервированного");
        QTest::newRow("thematic") << quint64(500) << S("зарезервированного");
        QTest::newRow("demo") << quint64(1000) << S("1000 — демонстрационная");
        QTest::newRow("experimental") << quint64(1010) << S("зарезервированного");
        QTest::newRow("first user") << quint64(1011) << QString();
        QTest::newRow("high") << quint64(4294967295u) << QString();
        QTest::newRow("too large") << quint64(4294967296ull) << S("не больше 4294967295");
        QTest::newRow("known to the program") << quint64(UserDBId) << S("уже есть");
    }
    void newDBIds()
    {
        QFETCH(quint64, dbid);
        QFETCH(QString, refusal);
        // The second argument lists the DBIDs already known, which here is only UserDBId.
        const QString answer = KVNewDBIdRefusal(dbid, {UserDBId});
        // An empty answer means the DBID was accepted; otherwise the refusal text must contain the
        // expected fragment.
        if (refusal.isEmpty())
            QVERIFY2(answer.isEmpty(), qPrintable(answer));
        else
            QVERIFY2(answer.contains(refusal), qPrintable(answer));
    }

    void proposedDBIds()
    {
        QSet<quint32> seen;
        // Each of 200 proposals must lie in the proposal range, be accepted as new alongside
        // UserDBId, and be classed as a user DBID.
        for (int i = 0; i < 200; ++i) {
            const quint32 id = KVProposeDBId({UserDBId});
            QVERIFY(id >= KVProposedDBIdLow && id <= KVProposedDBIdHigh);
            QVERIFY(KVNewDBIdRefusal(id, {UserDBId}).isEmpty());
            QCOMPARE(KVGetDBIdClass(id), int(dbcUser));
            seen.insert(id);
        }
        // Random: two users rarely get the same number.
        QVERIFY(seen.size() > 190);
    }
};

// Builds main without a GUI application; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStarterData)
#include "test_starterdata.moc"

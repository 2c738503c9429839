/*
 * Exercises TKVDataBase, an in-memory model of one database's descriptor: its system-variable
 * rows, file aliases, recorded system updates, imported packages and data block limits. Most tests
 * build a fresh TKVDataBase, feed it rows through AddSysVar or the list adders, then read back
 * both the stored rows and the descriptor fields derived from recognised names. Data-driven cases
 * pair a _data slot that fills a table with a slot that fetches its columns by name, so column
 * names and types must match on both sides. Other tests cover case-insensitive lookup, clearing on
 * disconnect, limit clamping, and the First/Next/Eof/GetRecord walk that stops once its list
 * changes.
 */
#include "model/DataBase.h"
#include "model/Errors.h"

#include <QtTest>

namespace {

// Fixed date-time shared by several tests so stored and read-back values compare exactly; addSecs
// and addDays offsets from it build the earlier and later moments.
const QDateTime Moment(QDate(2023, 6, 1), QTime(12, 30, 15));

} // namespace

// QtTest runs each private slot as a test in declaration order; every slot builds its own
// TKVDataBase, so the only shared state is Moment and the default locale.
class TestDataBase : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all other slots, so the default locale is fixed before any TKVDataBase is
    // built and locale-dependent results do not vary with the machine.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    // A fresh object is disconnected and writable, has id 0 and version 0.0.0, keeps both block
    // limits at 1000 (the lower clamp bound checked in blockLimitsClamped), and has all four lists
    // empty.
    void createdEmpty()
    {
        TKVDataBase db;
        QVERIFY(!db.Connected());
        QVERIFY(!db.ReadOnly());
        QCOMPARE(db.DBId(), 0u);
        QVERIFY(db.Description().isEmpty());
        QCOMPARE(db.VersionStr(), QStringLiteral("0.0.0"));
        QCOMPARE(db.LoadDataBlockLimit(), 1000u);
        QCOMPARE(db.ExcangeDataBlockLimit(), 1000u);
        QCOMPARE(db.DefaultCurrencyName(), QStringLiteral("₽"));
        QVERIFY(db.SysVarEmpty());
        QVERIFY(db.AliasEmpty());
        QVERIFY(db.DBSysUpdateEmpty());
        QVERIFY(db.PackageImportedEmpty());
    }

    // One row per name AddSysVar may recognise; the remaining columns give the descriptor expected
    // after adding only that row. Recognition needs the exact upper-case spelling: the "is only
    // kept" rows are stored but leave every descriptor field at its default. READONLY becomes true
    // only for 1 here, with 0 and -1 both false; DBSYSUPDATE 65538 (1 * 65536 + 2) adds one update
    // and PACKAGEIMPORTED adds one package.
    void addSysVarRecognition_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("intVal");
        QTest::addColumn<QString>("strVal");
        QTest::addColumn<quint32>("dbId");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("sysUpdates");
        QTest::addColumn<int>("packages");
        QTest::addColumn<QString>("currency");

        // rub is the default currency, none a null string and v0 the default version, reused by
        // rows that expect no change.
        const QString rub = QStringLiteral("₽");
        const QString none;
        const QString v0 = QStringLiteral("0.0.0");
        QTest::newRow("DBID") << "DBID" << 1011 << none << 1011u << none << v0 << false << 0 << 0 << rub;
        QTest::newRow("Dbid is only kept") << "Dbid" << 1011 << none << 0u << none << v0 << false << 0 << 0 << rub;
        QTest::newRow("DBDESCRIPTION") << "DBDESCRIPTION" << 0 << "Склад" << 0u << "Склад" << v0 << false << 0 << 0 << rub;
        QTest::newRow("dbdescription is only kept") << "dbdescription" << 0 << "Склад" << 0u << none << v0 << false << 0 << 0 << rub;
        QTest::newRow("MAJORVERSION") << "MAJORVERSION" << 1 << none << 0u << none << "1.0.0" << false << 0 << 0 << rub;
        QTest::newRow("MINORVERSION") << "MINORVERSION" << 2 << none << 0u << none << "0.2.0" << false << 0 << 0 << rub;
        QTest::newRow("BUILDVERSION") << "BUILDVERSION" << 1 << none << 0u << none << "0.0.1" << false << 0 << 0 << rub;
        QTest::newRow("READONLY 1") << "READONLY" << 1 << none << 0u << none << v0 << true << 0 << 0 << rub;
        QTest::newRow("READONLY 0") << "READONLY" << 0 << none << 0u << none << v0 << false << 0 << 0 << rub;
        QTest::newRow("READONLY -1") << "READONLY" << -1 << none << 0u << none << v0 << false << 0 << 0 << rub;
        QTest::newRow("ReadOnly is only kept") << "ReadOnly" << 1 << none << 0u << none << v0 << false << 0 << 0 << rub;
        QTest::newRow("DBSYSUPDATE") << "DBSYSUPDATE" << 65538 << "1.2" << 0u << none << v0 << false << 1 << 0 << rub;
        QTest::newRow("DbSysUpdate is only kept") << "DbSysUpdate" << 65538 << "1.2" << 0u << none << v0 << false << 0 << 0 << rub;
        QTest::newRow("PACKAGEIMPORTED") << "PACKAGEIMPORTED" << 1011 << "Пакет" << 0u << none << v0 << false << 0 << 1 << rub;
        QTest::newRow("packageimported is only kept") << "packageimported" << 1011 << "Пакет" << 0u << none << v0 << false << 0 << 0 << rub;
        QTest::newRow("DEFCURRENCY") << "DEFCURRENCY" << 0 << "USD" << 0u << none << v0 << false << 0 << 0 << "USD";
        QTest::newRow("other name") << "SOMETHING" << 5 << "x" << 0u << none << v0 << false << 0 << 0 << rub;
    }
    // Adds a single row with id 7 and float 1.5, checks that every field of the stored row comes
    // back intact, then compares each descriptor getter with the column of the same name.
    void addSysVarRecognition()
    {
        QFETCH(QString, name);
        QFETCH(int, intVal);
        QFETCH(QString, strVal);

        TKVDataBase db;
        db.AddSysVar(7, name, intVal, 1.5, strVal, Moment);

        // The row is always kept, under its upper-cased name.
        QCOMPARE(db.SysVarCount(), 1);
        // constFirst is valid here because the count was just checked to be 1.
        const TKVDataBaseSysVar stored = db.SysVars().constFirst();
        QCOMPARE(stored.Id, 7u);
        QCOMPARE(stored.Name, name.toUpper());
        QCOMPARE(stored.IntVal, intVal);
        QCOMPARE(stored.FloatVal, 1.5);
        QCOMPARE(stored.StrVal, strVal);
        QCOMPARE(stored.DateTimeVal, Moment);

        // QTEST compares with the current row's named column, so the getter's type must match the
        // column type exactly (quint32 for the id, int for the counts).
        QTEST(db.DBId(), "dbId");
        QTEST(db.Description(), "description");
        QTEST(db.VersionStr(), "version");
        QTEST(db.ReadOnly(), "readOnly");
        QTEST(db.DBSysUpdateCount(), "sysUpdates");
        QTEST(db.PackageImportedCount(), "packages");
        QTEST(db.DefaultCurrencyName(), "currency");
    }

    // The DBSYSUPDATE integer holds the major version in its high 16 bits and the minor in its low
    // 16: 3 * 65536 + 4 = 196612 splits back into 3 and 4. DBSysUpdateVersionsToInt(3, 4) gives
    // the same key, while (4, 3) = 262147 finds nothing. For PACKAGEIMPORTED the integer becomes
    // PackageDBId, the string the description and the date-time the export time.
    void addSysVarFillsUpdateAndPackage()
    {
        TKVDataBase db;
        db.AddSysVar(1, QStringLiteral("DBSYSUPDATE"), 3 * 65536 + 4, 0, QStringLiteral("Обновление 3.4"), QDateTime());
        db.AddSysVar(2, QStringLiteral("PACKAGEIMPORTED"), 1012, 0, QStringLiteral("Пакет"), Moment);

        QVERIFY(db.ExistsDBSysUpdate(TKVDataBase::DBSysUpdateVersionsToInt(3, 4)));
        QVERIFY(!db.ExistsDBSysUpdate(TKVDataBase::DBSysUpdateVersionsToInt(4, 3)));
        const TKVDataBaseSysUpdate update = db.DBSysUpdates().constFirst();
        QCOMPARE(update.SysUpdMajorVersion, quint16(3));
        QCOMPARE(update.SysUpdMinorVersion, quint16(4));
        QCOMPARE(update.SysUpdVersionStr, QStringLiteral("Обновление 3.4"));

        QVERIFY(db.ExistsPackageImportedByDBId(1012));
        const TKVDataBasePackageImported package = db.PackagesImported().constFirst();
        QCOMPARE(package.PackageDBId, 1012u);
        QCOMPARE(package.Description, QStringLiteral("Пакет"));
        QCOMPARE(package.ExportDateTime, Moment);
    }

    // Sys-var names are upper-cased and cut to 128 characters, so 200 'a' become 128 'A'; StrVal
    // and the description derived from it are cut to 255. Alias names are also cut to 128, but
    // alias file names keep all 300 characters.
    void shortStringsCut()
    {
        TKVDataBase db;
        db.AddSysVar(1, QString(200, u'a'), 0, 0, QString(300, u'b'), QDateTime());
        db.AddSysVar(2, QStringLiteral("DBDESCRIPTION"), 0, 0, QString(300, u'c'), QDateTime());
        db.AddAlias(QString(200, u'd'), QString(300, u'e'));

        const TKVDataBaseSysVar var = db.SysVars().constFirst();
        QCOMPARE(var.Name, QString(128, u'A'));
        QCOMPARE(var.StrVal, QString(255, u'b'));
        QCOMPARE(db.Description(), QString(255, u'c'));
        QCOMPARE(db.Aliases().constFirst().Name, QString(128, u'd'));
        QCOMPARE(db.Aliases().constFirst().FileName, QString(300, u'e'));
    }

    // Lookup ignores case and compares whole names, so "NOT" does not match NOTE. "Note" is stored
    // as NOTE, which gives two rows with the same name; GetSysVarByName returns the earlier one,
    // id 2. A missing name yields a default record of zeros, empty strings and an invalid
    // date-time rather than an error.
    void sysVarByName()
    {
        TKVDataBase db;
        db.AddSysVar(1, QStringLiteral("DBID"), 1011, 0, QString(), QDateTime());
        db.AddSysVar(2, QStringLiteral("Note"), 1, 2.5, QStringLiteral("first"), Moment);
        db.AddSysVar(3, QStringLiteral("NOTE"), 2, 0, QStringLiteral("second"), QDateTime());

        QVERIFY(db.ExistsSysVarByName(QStringLiteral("note")));
        QVERIFY(db.ExistsSysVarByName(QStringLiteral("dbid")));
        QVERIFY(!db.ExistsSysVarByName(QStringLiteral("NOT")));

        const TKVDataBaseSysVar first = db.GetSysVarByName(QStringLiteral("nOtE"));
        QCOMPARE(first.Id, 2u);
        QCOMPARE(first.StrVal, QStringLiteral("first"));

        const TKVDataBaseSysVar absent = db.GetSysVarByName(QStringLiteral("ABSENT"));
        QCOMPARE(absent.Id, 0u);
        QVERIFY(absent.Name.isEmpty());
        QCOMPARE(absent.IntVal, 0);
        QCOMPARE(absent.FloatVal, 0.0);
        QVERIFY(absent.StrVal.isEmpty());
        QVERIFY(!absent.DateTimeVal.isValid());
    }

    // SetSysVarByName returns true when a row matched and was overwritten. "dbid" changes the row
    // to 1020 but DBId() stays 1011; the exact spelling "DBID" then moves it to 1030. Description
    // and ReadOnly likewise follow exact-name updates, and the new date-time is stored in the row.
    void setSysVarByName()
    {
        TKVDataBase db;
        db.AddSysVar(1, QStringLiteral("DBID"), 1011, 0, QString(), QDateTime());
        db.AddSysVar(2, QStringLiteral("DBDESCRIPTION"), 0, 0, QStringLiteral("old"), QDateTime());
        db.AddSysVar(3, QStringLiteral("READONLY"), 0, 0, QString(), QDateTime());

        // Found ignoring case, but a name not spelt exactly does not refresh the descriptor.
        QVERIFY(db.SetSysVarByName(QStringLiteral("dbid"), 1020, 0, QString(), QDateTime()));
        QCOMPARE(db.GetSysVarByName(QStringLiteral("DBID")).IntVal, 1020);
        QCOMPARE(db.DBId(), 1011u);

        QVERIFY(db.SetSysVarByName(QStringLiteral("DBID"), 1030, 0, QString(), QDateTime()));
        QCOMPARE(db.DBId(), 1030u);
        QVERIFY(db.SetSysVarByName(QStringLiteral("DBDESCRIPTION"), 0, 0, QStringLiteral("new"), Moment));
        QCOMPARE(db.Description(), QStringLiteral("new"));
        QCOMPARE(db.GetSysVarByName(QStringLiteral("DBDESCRIPTION")).DateTimeVal, Moment);
        QVERIFY(db.SetSysVarByName(QStringLiteral("READONLY"), 1, 0, QString(), QDateTime()));
        QVERIFY(db.ReadOnly());

        // An unknown name returns false and creates no row, so the count stays at the 3 added
        // above.
        QVERIFY(!db.SetSysVarByName(QStringLiteral("ABSENT"), 1, 0, QString(), QDateTime()));
        QVERIFY(!db.ExistsSysVarByName(QStringLiteral("ABSENT")));
        QCOMPARE(db.SysVarCount(), 3);
    }

    // Fills every part of the per-database state (all recognised sys vars, one update, one
    // package) plus an alias, a file name and an exchange limit, then disconnects. Per-database
    // state returns to the defaults seen in createdEmpty, while the file name, the aliases and the
    // exchange limit survive.
    void disconnectForgetsDatabase()
    {
        TKVDataBase db;
        db.AddAlias(QStringLiteral("Склад"), QStringLiteral("/data/stock.fdb"));
        // SetConnectedState takes the file name that DataBaseFileName reports even after the
        // disconnect.
        db.SetConnectedState(QStringLiteral("/data/stock.fdb"));
        db.AddSysVar(1, QStringLiteral("DBID"), 1011, 0, QString(), QDateTime());
        db.AddSysVar(2, QStringLiteral("DBDESCRIPTION"), 0, 0, QStringLiteral("Склад"), QDateTime());
        db.AddSysVar(3, QStringLiteral("MAJORVERSION"), 1, 0, QString(), QDateTime());
        db.AddSysVar(4, QStringLiteral("MINORVERSION"), 2, 0, QString(), QDateTime());
        db.AddSysVar(5, QStringLiteral("BUILDVERSION"), 1, 0, QString(), QDateTime());
        db.AddSysVar(6, QStringLiteral("READONLY"), 1, 0, QString(), QDateTime());
        db.AddSysVar(7, QStringLiteral("DBSYSUPDATE"), 65536, 0, QStringLiteral("1.0"), QDateTime());
        db.AddSysVar(8, QStringLiteral("PACKAGEIMPORTED"), 1012, 0, QStringLiteral("p"), Moment);
        db.AddSysVar(9, QStringLiteral("DEFCURRENCY"), 0, 0, QStringLiteral("USD"), QDateTime());
        // 5000 lies inside the 1000 to 100000 range, so it is kept unchanged and shows that the
        // limit survives SetDisconnectedState.
        db.SetExcangeDataBlockLimit(5000);
        QVERIFY(db.Connected());
        // The version string joins MAJORVERSION 1, MINORVERSION 2 and BUILDVERSION 1 as "1.2.1".
        QCOMPARE(db.VersionStr(), QStringLiteral("1.2.1"));

        db.SetDisconnectedState();
        QVERIFY(!db.Connected());
        QVERIFY(db.SysVarEmpty());
        QVERIFY(db.DBSysUpdateEmpty());
        QVERIFY(db.PackageImportedEmpty());
        QCOMPARE(db.DBId(), 0u);
        QVERIFY(db.Description().isEmpty());
        QCOMPARE(db.VersionStr(), QStringLiteral("0.0.0"));
        QCOMPARE(db.DefaultCurrencyName(), QStringLiteral("₽"));
        // The next database may have no READONLY row of its own.
        QVERIFY(!db.ReadOnly());
        // What belongs to the run stays.
        QCOMPARE(db.DataBaseFileName(), QStringLiteral("/data/stock.fdb"));
        QCOMPARE(db.AliasCount(), 1);
        QCOMPARE(db.ExcangeDataBlockLimit(), 5000u);
    }

    // DeleteAlias silently ignores indices outside 0 to count - 1, here -1 and 3 for three
    // aliases. Deleting index 1 removes B and shifts C down to index 1 while keeping order.
    // UpdateAliasData then returns false for index 2 (only two aliases remain) and for -1, and
    // replaces both fields for a valid index.
    void aliases()
    {
        TKVDataBase db;
        db.AddAlias(QStringLiteral("A"), QStringLiteral("a.fdb"));
        db.AddAlias(QStringLiteral("B"), QStringLiteral("b.fdb"));
        db.AddAlias(QStringLiteral("C"), QStringLiteral("c.fdb"));

        db.DeleteAlias(-1);
        db.DeleteAlias(3);
        QCOMPARE(db.AliasCount(), 3);
        db.DeleteAlias(1);

        QVERIFY(db.UpdateAliasData(1, QStringLiteral("C2"), QStringLiteral("c2.fdb")));
        QVERIFY(!db.UpdateAliasData(2, QStringLiteral("X"), QStringLiteral("x.fdb")));
        QVERIFY(!db.UpdateAliasData(-1, QStringLiteral("X"), QStringLiteral("x.fdb")));

        const QList<TKVDataBaseAlias> aliases = db.Aliases();
        QCOMPARE(aliases.size(), 2);
        QCOMPARE(aliases.at(0).Name, QStringLiteral("A"));
        QCOMPARE(aliases.at(0).FileName, QStringLiteral("a.fdb"));
        QCOMPARE(aliases.at(1).Name, QStringLiteral("C2"));
        QCOMPARE(aliases.at(1).FileName, QStringLiteral("c2.fdb"));

        db.AliasClear();
        QVERIFY(db.AliasEmpty());
    }

    // AddOrUpdate replaces an entry with the same key in place, keeping its position, and appends
    // otherwise. Updates are keyed by the packed version int, with v12 = 1 * 65536 + 2 = 65538;
    // packages are keyed by DBId, and the replacement takes both the new description and the new
    // export time.
    void addOrUpdateReplaces()
    {
        TKVDataBase db;
        const quint32 v12 = TKVDataBase::DBSysUpdateVersionsToInt(1, 2);
        QCOMPARE(v12, 65538u);
        db.AddOrUpdateDBSysUpdate(v12, QStringLiteral("old"));
        db.AddOrUpdateDBSysUpdate(TKVDataBase::DBSysUpdateVersionsToInt(1, 3), QStringLiteral("other"));
        db.AddOrUpdateDBSysUpdate(v12, QStringLiteral("new"));
        QCOMPARE(db.DBSysUpdateCount(), 2);
        QCOMPARE(db.DBSysUpdates().at(0).SysUpdVersionStr, QStringLiteral("new"));
        QCOMPARE(db.DBSysUpdates().at(1).SysUpdVersionStr, QStringLiteral("other"));

        const QDateTime later = Moment.addDays(1);
        db.AddOrUpdatePackageImported(1012, QStringLiteral("old"), Moment);
        db.AddOrUpdatePackageImported(1013, QStringLiteral("other"), Moment);
        db.AddOrUpdatePackageImported(1012, QStringLiteral("new"), later);
        QCOMPARE(db.PackageImportedCount(), 2);
        const TKVDataBasePackageImported replaced = db.PackagesImported().at(0);
        QCOMPARE(replaced.PackageDBId, 1012u);
        QCOMPARE(replaced.Description, QStringLiteral("new"));
        QCOMPARE(replaced.ExportDateTime, later);
        QVERIFY(db.ExistsPackageImportedByDBId(1013));
        QVERIFY(!db.ExistsPackageImportedByDBId(1014));

        // A plain add appends even for a known key.
        db.AddDBSysUpdate(v12, QStringLiteral("again"));
        // The list now holds the 1.2 key twice, so later lookups by that key can meet either
        // entry.
        QCOMPARE(db.DBSysUpdateCount(), 3);
    }

    // A package with DBId 1012 is stored with the given export time. VerifPackageImported(dbId,
    // wanted) should be true when a record with that DBId was exported at or after wanted, and
    // false for any other DBId. An unset wanted matches whenever the DBId exists, an unset stored
    // time with a set wanted fails, and both unset match.
    void verifPackageImported_data()
    {
        QTest::addColumn<QDateTime>("stored");
        QTest::addColumn<quint32>("dbId");
        QTest::addColumn<QDateTime>("wanted");
        QTest::addColumn<bool>("imported");

        QTest::newRow("equal moment") << Moment << 1012u << Moment << true;
        QTest::newRow("stored later") << Moment << 1012u << Moment.addSecs(-1) << true;
        QTest::newRow("stored earlier") << Moment << 1012u << Moment.addSecs(1) << false;
        QTest::newRow("other DBID") << Moment << 1013u << Moment << false;
        QTest::newRow("wanted not set") << Moment << 1012u << QDateTime() << true;
        QTest::newRow("stored not set") << QDateTime() << 1012u << Moment << false;
        QTest::newRow("both not set") << QDateTime() << 1012u << QDateTime() << true;
        // Moment is far later than this wanted moment, so the row expects true.
        QTest::newRow("wanted zero moment") << Moment << 1012u << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << true;
    }
    void verifPackageImported()
    {
        QFETCH(QDateTime, stored);
        QFETCH(quint32, dbId);
        QFETCH(QDateTime, wanted);
        QFETCH(bool, imported);

        TKVDataBase db;
        // A null stored date-time is accepted and kept, which the "not set" rows depend on.
        db.AddPackageImported(1012, QStringLiteral("p"), stored);
        QCOMPARE(db.VerifPackageImported(dbId, wanted), imported);
    }

    // The first 1012 record (Moment) is earlier than wanted (plus 5 days) and the second (plus 10
    // days) is later; the result is true, so a failing record does not end the search for that
    // DBId.
    void verifLooksAtEveryRecordOfDBId()
    {
        TKVDataBase db;
        db.AddPackageImported(1012, QStringLiteral("old"), Moment);
        db.AddPackageImported(1012, QStringLiteral("new"), Moment.addDays(10));
        QVERIFY(db.VerifPackageImported(1012, Moment.addDays(5)));
    }

    // Values below 1000 rise to 1000, values above 100000 fall to 100000, and both bounds are
    // inclusive. The max-quint32 row checks that the largest input also clamps, and both setters
    // share the same range.
    void blockLimitsClamped_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<quint32>("limit");
        QTest::newRow("zero") << 0u << 1000u;
        QTest::newRow("below") << 999u << 1000u;
        QTest::newRow("lower bound") << 1000u << 1000u;
        QTest::newRow("inside") << 5000u << 5000u;
        QTest::newRow("upper bound") << 100000u << 100000u;
        QTest::newRow("above") << 100001u << 100000u;
        QTest::newRow("max") << 0xFFFFFFFFu << 100000u;
    }
    void blockLimitsClamped()
    {
        QFETCH(quint32, value);
        QFETCH(quint32, limit);
        TKVDataBase db;
        db.SetLoadDataBlockLimit(value);
        db.SetExcangeDataBlockLimit(value);
        QCOMPARE(db.LoadDataBlockLimit(), limit);
        QCOMPARE(db.ExcangeDataBlockLimit(), limit);
    }

    // Walk protocol: First, then loop while Eof is false, reading the current record through
    // GetRecord's optional and advancing with Next. Names come back upper-cased in insertion
    // order, and each list keeps its own cursor.
    void walkAll()
    {
        TKVDataBase db;
        db.AddSysVar(1, QStringLiteral("a"), 0, 0, QString(), QDateTime());
        db.AddSysVar(2, QStringLiteral("b"), 0, 0, QString(), QDateTime());
        QStringList names;
        db.SysVarFirst();
        // The loop ends only through Eof, which is reached here because the list is not changed
        // during the walk.
        while (!db.SysVarEof()) {
            names << db.SysVarGetRecord()->Name;
            db.SysVarNext();
        }
        QCOMPARE(names, QStringList({QStringLiteral("A"), QStringLiteral("B")}));

        db.AddPackageImported(1012, QStringLiteral("p"), Moment);
        db.PackageImportedFirst();
        QCOMPARE(db.PackageImportedGetRecord()->PackageDBId, 1012u);
        db.PackageImportedNext();
        QVERIFY(db.PackageImportedEof());

        // A walk of an empty list is not started: First raises.
        bool raised = false;
        // raised becomes true only if EListError is thrown with exactly the message "Items not
        // found"; any other message leaves the check failing.
        try {
            db.AliasFirst();
        } catch (const EListError &e) {
            raised = e.Message() == QStringLiteral("Items not found");
        }
        QVERIFY(raised);
    }

    // Any change to a list after First, whether an add, a delete or an AddOrUpdate, leaves its
    // cursor with no record: GetRecord returns an empty optional, and a following Next still
    // leaves Eof false. Calling First again restarts the walk from the first record.
    void walkStopsWhenChanged()
    {
        TKVDataBase db;
        db.AddSysVar(1, QStringLiteral("a"), 0, 0, QString(), QDateTime());
        db.AddSysVar(2, QStringLiteral("b"), 0, 0, QString(), QDateTime());
        db.SysVarFirst();
        QCOMPARE(db.SysVarGetRecord()->Id, 1u);
        // The cursor is still on record 1 when id 3 is appended, which is enough to drop the
        // current record.
        db.AddSysVar(3, QStringLiteral("c"), 0, 0, QString(), QDateTime());
        QVERIFY(!db.SysVarGetRecord().has_value());
        db.SysVarNext();
        QVERIFY(!db.SysVarEof());
        QVERIFY(!db.SysVarGetRecord().has_value());
        db.SysVarFirst();
        QCOMPARE(db.SysVarGetRecord()->Id, 1u);

        db.AddAlias(QStringLiteral("A"), QStringLiteral("a.fdb"));
        db.AddAlias(QStringLiteral("B"), QStringLiteral("b.fdb"));
        db.AliasFirst();
        // Deleting B leaves the current record A in place, yet the cursor is still dropped.
        db.DeleteAlias(1);
        QVERIFY(!db.AliasGetRecord().has_value());
        db.AliasFirst();
        QCOMPARE(db.AliasGetRecord()->Name, QStringLiteral("A"));

        db.AddDBSysUpdate(65536, QStringLiteral("1.0"));
        db.DBSysUpdateFirst();
        QCOMPARE(db.DBSysUpdateGetRecord()->SysUpdMajorVersion, quint16(1));
        // 65537 (version 1.1) is a new key, so this appends, and it drops the cursor just as a
        // replacement would.
        db.AddOrUpdateDBSysUpdate(65537, QStringLiteral("1.1"));
        QVERIFY(!db.DBSysUpdateGetRecord().has_value());
        db.DBSysUpdateNext();
        QVERIFY(!db.DBSysUpdateEof());
    }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication and runs every slot; the .moc include
// is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDataBase)
#include "test_database.moc"

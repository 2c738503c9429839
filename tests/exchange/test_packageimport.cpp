// Package import against real files: a package exported from a database of
// DBID 1011 merged into one of DBID 1012 and compared record by record, the
// own-key guard, the "newer" test, references that point nowhere, classes
// whose parents come later, reading in blocks, the test import, the
// prerequisites, a system-update package, damaged packages and packages
// whose tables lack columns, and the removal of copies a killed import left.

#include "tests/exchange/ExchangeTestSupport.h"

#include "exchange/core/KVPackage.h"
#include "exchange/core/KVPackageCopy.h"
#include "exchange/core/KVPackageImport.h"
#include "schema/KVCatalogueGenerator.h"

#include <QCryptographicHash>
#include <QProcess>

using namespace KVExchangeTest;

namespace {

// The DBID of receiving databases, so imported rows of DBID 1011 are records of another database
// there.
constexpr quint32 TargetDBId = 1012;

// The outcome of one import as the tests read it.
struct TImportRun
{
    bool Ok = false;
    QStringList Log;
    // The value from the last OnBlockCommitted call, which the blocks test compares with the total
    // number of blocks.
    int Blocks = 0;
    int Imported = 0;
    // Mirrors importer.Recorded(); the tests pair it with the count of PACKAGEIMPORTED rows.
    bool Recorded = false;
};

// Imports APackage into the database file ATarget (descriptor read afresh).
TImportRun Import(const QString &ATarget, const QString &APackage, bool ATest = false)
{
    // A new TSource for each call, so every import starts from the state held in the file.
    TSource target(ATarget);
    TKVConnection package;
    TImportRun run;
    TKVPackageImport importer(target.Work, target.DataBase, package, QStringLiteral("SYSDBA"), nullptr, &target.Log);
    // The callback captures run by reference and lives only as long as the importer inside this
    // function.
    importer.OnBlockCommitted = [&](int ABlocks) { run.Blocks = ABlocks; };
    // ATest asks for a test import, which must leave the database unchanged (see
    // childBeforeParent).
    run.Ok = importer.ImportData(APackage, ATest);
    // The log is copied after ImportData returns, so it holds every line of the run.
    run.Log = target.Log.Lines;
    run.Imported = importer.ImportedCount();
    run.Recorded = importer.Recorded();
    return run;
}

QString LogText(const TImportRun &ARun)
{
    return ARun.Log.join(QLatin1Char('\n'));
}

// Every class of a database as export items.
void AllClasses(const QString &AFile, TKVExportItemList &AItems)
{
    TKVExportItemList &items = AItems;
    // One class item per row of T_CLASS, whatever its DBID.
    for (const QString &row : Rows(AFile, QStringLiteral("SELECT DBID, ID FROM T_CLASS ORDER BY DBID, ID")))
        items.AddData(row.section(QLatin1Char('|'), 0, 0).toUInt(), row.section(QLatin1Char('|'), 1, 1).toUInt(), itClass);
}

QString ExportPackage(const QString &ASource, const TKVExportItemList &AItems)
{
    const QString package = KVTest::TempPath(QStringLiteral("package"));
    TSource source(ASource);
    // qFatal stops the whole test program, not only the current test, with the export log as the
    // message.
    if (!source.Export(package, AItems))
        qFatal("Export failed: %s", qPrintable(source.Log.Lines.join(QLatin1Char('\n'))));
    return package;
}

// A database of DBID 1011 with a generated catalogue, and its package.
QString GeneratedPackage(int AElementTypes, int AParamsPerType)
{
    const QString source = KVTest::CreateDatabase(SourceDBId);
    {
        TKVConnection connection;
        connection.Attach(source);
        // Generates AElementTypes element types of AParamsPerType parameters each, the counts the
        // blocks test checks after import.
        KVGenerateCatalogue(connection, AElementTypes, AParamsPerType);
        connection.Detach();
    }
    TKVExportItemList items;
    // Every class goes into the package, so all generated types travel.
    AllClasses(source, items);
    return ExportPackage(source, items);
}

// A package made by hand: the ten tables, the service rows of an ordinary
// package of APackageDBId (unless AService replaces them) and AStatements.
QString HandPackage(const QStringList &AStatements, quint32 APackageDBId = SourceDBId,
                    QStringList AService = {})
{
    // An empty AService means the ordinary four rows. A caller cannot get a package with no
    // service rows at all, so the "service" case of corruptPackages passes a single version row
    // instead.
    if (AService.isEmpty())
        AService = {
            QStringLiteral("INSERT INTO SYS_VAR VALUES (1, 'PACKAGEINFO', %1, NULL, 'Пакет', '2015-01-01 10:00:00')")
                .arg(APackageDBId),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (2, 'MAJORVERSION', 1, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (3, 'MINORVERSION', 2, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (4, 'BUILDVERSION', 1, NULL, NULL, NULL)"),
        };
    const QString file = KVTest::TempPath(QStringLiteral("hand"));
    TKVConnection connection;
    connection.Create(file, 8192, false);
    KVCreatePackageTables(connection);
    connection.Transaction().Start();
    // Service rows come before AStatements, all in one transaction. The inserts give SYS_VAR
    // values by position: id, name, integer, a NULL, string and moment.
    for (const QString &sql : AService + AStatements)
        connection.ExecuteImmediate(sql);
    connection.Transaction().Commit();
    connection.Detach();
    return file;
}

// AParent supplies both parent columns as text, "NULL, NULL" for a root or "1011, 30" for a parent
// key. The row gets flag 0, a fixed creation moment and no update moment. ClassRow(1011, 5, "1011,
// 30", "Внук") yields class 1011/5 under 1011/30.
QString ClassRow(quint32 ADBId, quint32 AId, const QString &AParent, const QString &AName)
{
    return QStringLiteral("INSERT INTO T_CLASS VALUES (%1, %2, %3, '%4', NULL, NULL, 0, '2015-01-01 09:00:00', NULL)")
        .arg(ADBId)
        .arg(AId)
        .arg(AParent, AName);
}

// The columns of the nine tables as compared between package and database:
// the values import writes for NULL flags, counts and text values included.
const QList<QPair<QString, QString>> &ComparedTables()
{
    // Built once and shared by the record comparison and by Snapshot; SYS_VAR is not in this list
    // and Snapshot adds it separately.
    static const QList<QPair<QString, QString>> tables = {
        {QStringLiteral("T_CLASS"), QStringLiteral("DBID, ID, PARENTDBID, PARENTID, S_NAME, S_DESCRIPTION, ICONID, "
                                                   "COALESCE(V_FLAG, 0), C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_CASE"), QStringLiteral("DBID, ID, S_TYPENAME, S_DESCRIPTION, COALESCE(V_PINCOUNT, 0), "
                                                  "V_MOUNTTYPE, B_IMAGE, COALESCE(V_FLAG, 0), C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_MAKER"), QStringLiteral("DBID, ID, S_NAME, S_URL, S_DESCRIPTION, COALESCE(V_FLAG, 0), "
                                                   "C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_UNIT"), QStringLiteral("DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME, S_DESCRIPTION, "
                                                  "COALESCE(V_FLAG, 0), C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_BASE_PARAM"), QStringLiteral("DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, "
                                                        "S_DESCRIPTION, V_SELVALTYPE, UPID, COALESCE(V_FLAG, 0), "
                                                        "C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_ELEMENT_TYPE"), QStringLiteral("DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, MAKERDBID, "
                                                          "MAKERID, S_TYPENAME, S_MARKING, S_DESCRIPTION, B_IMAGE, "
                                                          "S_DATASHEET, COALESCE(V_FLAG, 0), C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_PARAM"), QStringLiteral("DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, "
                                                   "BASEPARAMID, UNITDBID, UNITID, S_NAME, S_DESCRIPTION, V_MINVAL, "
                                                   "V_TYPEVAL, V_MAXVAL, COALESCE(S_STRVAL, ''), V_BOOLVAL, "
                                                   "S_TESTCOND, UPID, COALESCE(V_FLAG, 0), C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_PIN"), QStringLiteral("DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, COALESCE(V_NUM, 0), "
                                                 "S_NAME, S_DESCRIPTION, V_ASSIGN, COALESCE(V_FLAG, 0), C_TIMESTAMP, "
                                                 "U_TIMESTAMP")},
        {QStringLiteral("T_ELEMENT_ANALOG"), QStringLiteral("DBID, ID, PELEMENTTYPEDBID, PELEMENTTYPEID, "
                                                            "AELEMENTTYPEDBID, AELEMENTTYPEID, V_FUNCTIONAL, "
                                                            "V_FEATURES, V_CASE, V_PINOUT, S_TEXT, "
                                                            "COALESCE(V_FLAG, 0), C_TIMESTAMP, U_TIMESTAMP")},
    };
    return tables;
}

// Rows of one DBID only, ordered by ID, so rows the target holds under other DBIDs stay out of the
// comparison.
QStringList TableRows(const QString &AFile, const QString &ATable, const QString &AColumns, quint32 ADBId)
{
    return Rows(AFile, QStringLiteral("SELECT %1 FROM %2 WHERE DBID = %3 ORDER BY ID").arg(AColumns, ATable).arg(ADBId));
}

// Row counts of every catalogue table and the service rows: what a test
// import must leave as it was.
QStringList Snapshot(const QString &AFile)
{
    // Full row texts of all nine tables across every DBID, plus all SYS_VAR rows, so any written,
    // changed or removed row shows as a difference, not only a change in count.
    QStringList all;
    for (const auto &[table, columns] : ComparedTables())
        all << Rows(AFile, QStringLiteral("SELECT %1 FROM %2 ORDER BY DBID, ID").arg(columns, table));
    all << Rows(AFile, QStringLiteral("SELECT ID, S_PARAM, V_INTEGER, V_STRING, V_TIMESTAMP FROM SYS_VAR ORDER BY ID"));
    return all;
}

// Gives the picked classes of the source a record of each kind that the
// demonstration content lacks there: a unit of its own DBID used by a base
// parameter, a pin, an analogue, and a case picture with every byte value.
void AddEveryKind(const QString &ASource, const TKVExportItemList &AItems)
{
    // The first export item's ID is taken as the class; the queries below fix its DBID at 1011.
    const quint32 classId = AItems.Items(0)->Id;
    const QStringList types = Rows(ASource, QStringLiteral(
        "SELECT FIRST 2 ID FROM T_ELEMENT_TYPE WHERE DBID = 1011 AND CLASSDBID = 1011 AND CLASSID = %1 ORDER BY ID")
                                                .arg(classId));
    // Two element types are needed: the pin hangs from the first, and the analogue links the first
    // to the second.
    QVERIFY(types.size() == 2);
    TKVConnection connection;
    connection.Attach(ASource);
    connection.Transaction().Start();
    // Unit 9001 of DBID 1011 is used by base parameter 9001 of the picked class, so a unit of the
    // source's own DBID travels with it.
    connection.ExecuteImmediate(QStringLiteral(
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME, V_FLAG, C_TIMESTAMP) VALUES (1011, 9001, 'мк', "
        "'мкОм', 'микроом', 0, '2014-02-03 04:05:06')"));
    connection.ExecuteImmediate(QStringLiteral(
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_FLAG, C_TIMESTAMP) VALUES "
        "(1011, 9001, 1011, %1, 1011, 9001, 'Сопротивление', 0, '2014-02-03 04:05:06')").arg(classId));
    connection.ExecuteImmediate(QStringLiteral(
        "INSERT INTO T_PIN (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM, S_NAME, V_ASSIGN, V_FLAG, C_TIMESTAMP) "
        "VALUES (1011, 9001, 1011, %1, 1, 'Эмиттер', 2, 0, '2014-02-03 04:05:06')").arg(types[0]));
    // The analogue's update moment is later than its creation, so both timestamps are compared
    // after import.
    connection.ExecuteImmediate(QStringLiteral(
        "INSERT INTO T_ELEMENT_ANALOG (DBID, ID, PELEMENTTYPEDBID, PELEMENTTYPEID, AELEMENTTYPEDBID, AELEMENTTYPEID, "
        "V_FUNCTIONAL, V_FEATURES, V_CASE, V_PINOUT, S_TEXT, V_FLAG, C_TIMESTAMP, U_TIMESTAMP) VALUES (1011, 9001, "
        "1011, %1, 1011, %2, 1, 0, 1, 0, 'Почти то же', 0, '2014-02-03 04:05:06', '2014-03-03 00:00:00')")
                                    .arg(types[0], types[1]));
    {
        // A 256-byte picture holding each value 0 to 255 once, bound as a blob parameter rather
        // than written as a literal.
        QByteArray picture(256, '\0');
        for (int i = 0; i < 256; ++i)
            picture[i] = char(i);
        TKVQuery image(connection, QStringLiteral("UPDATE T_CASE SET B_IMAGE = :IMAGE WHERE DBID = 1011 AND ID = "
                                                  "(SELECT MIN(ID) FROM T_CASE WHERE DBID = 1011)"));
        image.SetBlob(QStringLiteral("IMAGE"), picture);
        image.Execute();
    }
    connection.Transaction().Commit();
    connection.Detach();
}

// SHA-256 of the whole file, used to show an import leaves a package unchanged.
QByteArray Digest(const QString &AFile)
{
    return QCryptographicHash::hash(KVTest::ReadBytes(AFile), QCryptographicHash::Sha256);
}

// Scalar's text as an int; an empty or non-numeric result gives 0, as QString::toInt does.
int Count(const QString &AFile, const QString &ASql)
{
    return Scalar(AFile, ASql).toInt();
}

} // namespace

class TestPackageImport : public QObject
{
    Q_OBJECT

private slots:
    // Two classes of a 1011 database into an empty 1012 database: every
    // record kind arrives as it left, the package is recorded once and is
    // not changed; a second run finds everything present.
    void twoClassesEveryRecordKind()
    {
        const QString source = NewSourceDatabase();
        TKVExportItemList items;
        for (const QString &row : TwoClasses(source))
            items.AddData(row.section(QLatin1Char('|'), 0, 0).toUInt(), row.section(QLatin1Char('|'), 1, 1).toUInt(),
                          itClass);
        // Fills in the record kinds the demonstration content lacks, so every compared table is
        // non-empty in the package.
        AddEveryKind(source, items);
        const QString package = ExportPackage(source, items);
        // Digest before import, to show the import never writes the package.
        const QByteArray before = Digest(package);
        const QString target = NewTargetDatabase();

        TImportRun run = Import(target, package);
        QVERIFY2(run.Ok, qPrintable(LogText(run)));
        QVERIFY(run.Recorded);
        QVERIFY(run.Imported > 0);
        QCOMPARE(Digest(package), before);
        QCOMPARE(run.Log.first(), QStringLiteral("Импорт данных из пакета \"%1\";").arg(package));
        // The description line shows the package's DBID, its format version 1.2.1, the description
        // and the export moment.
        QVERIFY(run.Log.contains(QStringLiteral("Пакет DBID 1011 для БД версии 1.2.1 \"Каталог мастерской\" "
                                                "экспортирован 01.01.2015 10:20:30;")));
        QVERIFY(run.Log.contains(QStringLiteral("Всего импортировано записей: %1;").arg(run.Imported)));
        // The last line has a bracketed prefix before the completion text, so only its end is
        // compared.
        QVERIFY(run.Log.last().endsWith(QStringLiteral("] Импорт данных завершен;")));

        int total = 0;
        // Table by table, the target's rows of DBID 1011 must equal the package's, and every one
        // must have R_TIMESTAMP set.
        for (const auto &[table, columns] : ComparedTables()) {
            const QStringList packed = TableRows(package, table, columns, SourceDBId);
            QVERIFY2(!packed.isEmpty(), qPrintable(table));
            QCOMPARE(TableRows(target, table, columns, SourceDBId), packed);
            QCOMPARE(Scalar(target, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DBID = 1011 AND R_TIMESTAMP IS NULL").arg(table)),
                     QStringLiteral("0"));
            total += packed.size();
        }
        // The imported count is the sum of the package rows of all nine tables, so nothing is
        // counted twice or skipped.
        QCOMPARE(run.Imported, total);
        // The package is recorded with its DBID, description and export moment.
        QCOMPARE(Rows(target, QStringLiteral("SELECT V_INTEGER, V_STRING, V_TIMESTAMP FROM SYS_VAR WHERE S_PARAM = "
                                             "'PACKAGEIMPORTED'")),
                 QStringList{QStringLiteral("1011|Каталог мастерской|2015-01-01T10:20:30.000")});

        // The second run of the same package imports nothing, logs records as already present, and
        // adds no second PACKAGEIMPORTED row.
        run = Import(target, package);
        QVERIFY2(run.Ok, qPrintable(LogText(run)));
        QCOMPARE(run.Imported, 0);
        QVERIFY(run.Log.contains(QStringLiteral("Всего Типов элементов импортировано: 0;")));
        QVERIFY(LogText(run).contains(QStringLiteral("] уже имеется;")));
        QCOMPARE(Count(target, QStringLiteral("SELECT COUNT(*) FROM SYS_VAR WHERE S_PARAM = 'PACKAGEIMPORTED'")), 1);
    }

    // A package from this very database: keys up to the generator's value
    // are taken, a higher one is refused with the cannot-import line.
    void ownKeyGuard()
    {
        // Makers 5 and 6 of DBID 1011 go into a database of that same DBID.
        const QString package = HandPackage({
            QStringLiteral("INSERT INTO T_MAKER VALUES (1011, 5, 'Пятый', NULL, NULL, 0, '2015-01-01 09:00:00', NULL)"),
            QStringLiteral("INSERT INTO T_MAKER VALUES (1011, 6, 'Шестой', NULL, NULL, 0, '2015-01-01 09:00:00', NULL)"),
        });
        const QString target = KVTest::CreateDatabase(SourceDBId);
        Execute(target, {QStringLiteral("SET GENERATOR GEN_T_MAKER_ID TO 5")});
        const TImportRun run = Import(target, package);
        // One refused key fails the whole run, yet maker 5 stays written and the package is not
        // recorded.
        QVERIFY(!run.Ok);
        QVERIFY(run.Log.contains(
            QStringLiteral("Производитель [DBID: 1011; ID: 6] не может быть импортирован в текущую БД;")));
        QCOMPARE(Rows(target, QStringLiteral("SELECT ID, S_NAME FROM T_MAKER WHERE DBID = 1011")),
                 QStringList{QStringLiteral("5|Пятый")});
        QVERIFY(!run.Recorded);
        QCOMPARE(Count(target, QStringLiteral("SELECT COUNT(*) FROM SYS_VAR WHERE S_PARAM = 'PACKAGEIMPORTED'")), 0);
    }

    // The "newer" test both ways, on makers already in the database.
    void newerBothWays_data()
    {
        QTest::addColumn<QString>("packageMoments"); // C_TIMESTAMP, U_TIMESTAMP in the package
        QTest::addColumn<QString>("baseMoments");    // the same in the database
        QTest::addColumn<bool>("replaced");
        const QString c = QStringLiteral("'2015-01-01 09:00:00'");
        const QString later = QStringLiteral("'2016-01-01 09:00:00'");
        // The rows show the package wins only when it carries a later moment: a later U_TIMESTAMP,
        // or a later C_TIMESTAMP with both U_TIMESTAMP NULL. A later database moment of either
        // kind keeps the database row.
        QTest::newRow("same moments") << c + QStringLiteral(", NULL") << c + QStringLiteral(", NULL") << false;
        QTest::newRow("package updated") << c + QStringLiteral(", ") + later << c + QStringLiteral(", NULL") << true;
        QTest::newRow("later creation alone") << later + QStringLiteral(", NULL") << c + QStringLiteral(", NULL") << true;
        QTest::newRow("database updated later") << c + QStringLiteral(", '2015-06-01 00:00:00'")
                                                << c + QStringLiteral(", ") + later << false;
        QTest::newRow("database created later") << c + QStringLiteral(", NULL") << later + QStringLiteral(", NULL")
                                                << false;
    }
    void newerBothWays()
    {
        QFETCH(QString, packageMoments);
        QFETCH(QString, baseMoments);
        QFETCH(bool, replaced);
        // %1 supplies both moments, so the package maker 1011/7 gets the row's creation and update
        // moments.
        const QString package = HandPackage({QStringLiteral(
            "INSERT INTO T_MAKER VALUES (1011, 7, 'Из пакета', 'http://p', NULL, 0, %1)").arg(packageMoments)});
        const QString target = KVTest::CreateDatabase(TargetDBId);
        // The target already holds key 1011/7 under another name, which tells afterwards which row
        // won.
        Execute(target, {QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, V_FLAG, C_TIMESTAMP, U_TIMESTAMP) "
                                        "VALUES (1011, 7, 'В базе', 0, %1)").arg(baseMoments)});
        const TImportRun run = Import(target, package);
        QVERIFY2(run.Ok, qPrintable(LogText(run)));
        QCOMPARE(Scalar(target, QStringLiteral("SELECT S_NAME FROM T_MAKER WHERE DBID = 1011 AND ID = 7")),
                 replaced ? QStringLiteral("Из пакета") : QStringLiteral("В базе"));
        // A kept row is logged as already present and counts nothing; a replaced one counts 1.
        QCOMPARE(run.Log.contains(QStringLiteral("Производитель [DBID: 1011; ID: 7] уже имеется;")), !replaced);
        QCOMPARE(run.Imported, replaced ? 1 : 0);
    }

    // Parameters whose element type is neither in the database nor in the
    // package stop the parameter stage; what they do not need still comes.
    void missingReference()
    {
        // Type 1 has its class. Type 2 names class 1011/5 and maker 1000/3, in neither package nor
        // database. The parameter names type 1011/99, which nothing holds.
        const QString package = HandPackage({
            ClassRow(1011, 1, QStringLiteral("NULL, NULL"), QStringLiteral("Корень")),
            QStringLiteral("INSERT INTO T_ELEMENT_TYPE VALUES (1011, 1, 1011, 1, NULL, NULL, NULL, NULL, 'КТ315', "
                           "NULL, NULL, NULL, NULL, 0, '2015-01-01 09:00:00', NULL)"),
            QStringLiteral("INSERT INTO T_PARAM VALUES (1011, 1, 1011, 99, NULL, NULL, NULL, NULL, 'U', NULL, 1, 2, "
                           "3, NULL, NULL, NULL, NULL, 0, '2015-01-01 09:00:00', NULL)"),
            QStringLiteral("INSERT INTO T_ELEMENT_TYPE VALUES (1011, 2, 1011, 5, NULL, NULL, 1000, 3, 'КТ361', "
                           "NULL, NULL, NULL, NULL, 0, '2015-01-01 09:00:00', NULL)"),
        });
        const QString target = KVTest::CreateDatabase(TargetDBId);
        const TImportRun run = Import(target, package);
        QVERIFY(!run.Ok);
        const QString log = LogText(run);
        QVERIFY2(run.Log.contains(QStringLiteral("Класс [DBID: 1011; ID: 5] не найден;")), qPrintable(log));
        QVERIFY2(run.Log.contains(QStringLiteral("Производитель [DBID: 1000; ID: 3] не найден;")), qPrintable(log));
        // Without their classes and makers the element types do not run,
        // and nothing that hangs from them.
        QVERIFY(!log.contains(QStringLiteral("Типов элементов для импорта")));
        QVERIFY(!log.contains(QStringLiteral("Параметров для импорта")));
        // The class stage still writes the root class, while no element type is written, not even
        // type 1, whose class is present.
        QCOMPARE(Count(target, QStringLiteral("SELECT COUNT(*) FROM T_CLASS WHERE DBID = 1011")), 1);
        QCOMPARE(Count(target, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE DBID = 1011")), 0);

        // With the class and maker in place the types come, and the
        // parameter pointing at a type nobody has is stopped.
        const QString fixed = HandPackage({
            ClassRow(1011, 1, QStringLiteral("NULL, NULL"), QStringLiteral("Корень")),
            QStringLiteral("INSERT INTO T_ELEMENT_TYPE VALUES (1011, 1, 1011, 1, NULL, NULL, NULL, NULL, 'КТ315', "
                           "NULL, NULL, NULL, NULL, 0, '2015-01-01 09:00:00', NULL)"),
            QStringLiteral("INSERT INTO T_PARAM VALUES (1011, 1, 1011, 99, NULL, NULL, NULL, NULL, 'U', NULL, 1, 2, "
                           "3, NULL, NULL, NULL, NULL, 0, '2015-01-01 09:00:00', NULL)"),
        });
        // Same database, so the root class is already there from the first run. This package
        // leaves out type 2, and the parameter still fails.
        const TImportRun second = Import(target, fixed);
        QVERIFY(!second.Ok);
        QVERIFY2(second.Log.contains(QStringLiteral("Тип элемента [DBID: 1011; ID: 99] не найден;")),
                 qPrintable(LogText(second)));
        // Type 1 is written now; the parameter stage stops before it writes or lists anything.
        QCOMPARE(Count(target, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE DBID = 1011")), 1);
        QCOMPARE(Count(target, QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE DBID = 1011")), 0);
        QVERIFY(!LogText(second).contains(QStringLiteral("Параметров для импорта")));
    }

    // A child whose parent comes later in the parent-key order is taken on
    // a second pass; only a parent that is really absent is reported. The
    // test import sees the same through its virtual list and writes nothing.
    void childBeforeParent()
    {
        // Class 5's parent is 30, whose parent is 40, whose parent is the root 10, so 5 comes
        // before the classes it needs. Class 50 points at 999, which nobody holds.
        const QString package = HandPackage({
            ClassRow(1011, 10, QStringLiteral("NULL, NULL"), QStringLiteral("Корень")),
            ClassRow(1011, 5, QStringLiteral("1011, 30"), QStringLiteral("Внук")),
            ClassRow(1011, 30, QStringLiteral("1011, 40"), QStringLiteral("Сын")),
            ClassRow(1011, 40, QStringLiteral("1011, 10"), QStringLiteral("Отец")),
            ClassRow(1011, 50, QStringLiteral("1011, 999"), QStringLiteral("Сирота")),
        });
        const QString target = KVTest::CreateDatabase(TargetDBId);
        // The target before any import, compared after the test run.
        const QStringList before = Snapshot(target);
        // The test run goes first, so the real run afterwards still starts from an empty database.
        for (bool test : {true, false}) {
            const TImportRun run = Import(target, package, test);
            // Both runs fail because of the orphan, even the real one that writes the other four.
            QVERIFY(!run.Ok);
            const QString log = LogText(run);
            // Only the orphan's parent is reported missing; the four-level chain resolves on the
            // second pass.
            QCOMPARE(run.Log.filter(QStringLiteral("не найден;")),
                     QStringList{QStringLiteral("Класс [DBID: 1011; ID: 999] не найден;")});
            // Both runs count 4 classes, the test run through its virtual list.
            QVERIFY2(run.Log.contains(QStringLiteral("Всего Классов импортировано: 4;")), qPrintable(log));
            if (test) {
                QCOMPARE(run.Log.first(), QStringLiteral("ВНИМАНИЕ! Импорт производится в тестовом режиме. Данные "
                                                         "не будут записаны в БД!"));
                QCOMPARE(Snapshot(target), before);
            }
        }
        // After the real run the four linked classes are present with their parents, and the
        // orphan 50 is absent.
        QCOMPARE(Rows(target, QStringLiteral("SELECT ID, PARENTID FROM T_CLASS WHERE DBID = 1011 ORDER BY ID")),
                 (QStringList{QStringLiteral("5|30"), QStringLiteral("10|<null>"), QStringLiteral("30|40"),
                              QStringLiteral("40|10")}));
    }

    // Element types and parameters go in blocks of the exchange limit
    // (1000), each committed; a count that divides evenly reads one more,
    // empty block.
    void blocks_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<int>("paramsPerType");
        QTest::addColumn<int>("blocks");
        // 2500 types take 3 blocks (1000, 1000, 500), and 5000 parameters take 5 full blocks plus
        // one empty: 9 in all.
        QTest::newRow("2500 types, 5000 parameters") << 2500 << 2 << 3 + 6;
        // 2000 types and 2000 parameters divide evenly, 2 full blocks plus one empty for each: 6
        // in all.
        QTest::newRow("exactly 2000") << 2000 << 1 << 3 + 3;
    }
    void blocks()
    {
        QFETCH(int, types);
        QFETCH(int, paramsPerType);
        QFETCH(int, blocks);
        const QString package = GeneratedPackage(types, paramsPerType);
        const QString target = KVTest::CreateDatabase(TargetDBId);
        const TImportRun run = Import(target, package);
        // Only the last 2000 characters of the log go into a failure message.
        QVERIFY2(run.Ok, qPrintable(LogText(run).right(2000)));
        QCOMPARE(run.Blocks, blocks);
        QCOMPARE(Count(target, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE DBID = 1011")), types);
        QCOMPARE(Count(target, QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE DBID = 1011")), types * paramsPerType);
        QVERIFY(run.Log.contains(QStringLiteral("Всего Типов элементов импортировано: %1;").arg(types)));
        QVERIFY(run.Log.contains(QStringLiteral("Всего Параметров импортировано: %1;").arg(types * paramsPerType)));
    }

    // The prerequisites: system updates and packages the source held must
    // be in this database, a package from the same source at least as new.
    void prerequisites()
    {
        // Row 5 says the source held package 1020, exported at 2014-05-05 12:00:00. Row 6 says it
        // held system update 65541 = (1 << 16) | 5, logged as version 1.5.
        const QStringList service = {
            QStringLiteral("INSERT INTO SYS_VAR VALUES (1, 'PACKAGEINFO', 1011, NULL, 'Пакет', '2015-01-01 10:00:00')"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (2, 'MAJORVERSION', 1, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (3, 'MINORVERSION', 2, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (4, 'BUILDVERSION', 1, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (5, 'DBRELATION', 1020, NULL, 'Другой', '2014-05-05 12:00:00')"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (6, 'DBSYSUPDATERELATION', 65541, NULL, '1.5', NULL)"),
        };
        const QString package = HandPackage({ClassRow(1011, 1, QStringLiteral("NULL, NULL"), QStringLiteral("Корень"))},
                                            SourceDBId, service);
        const QString target = KVTest::CreateDatabase(TargetDBId);
        TImportRun run = Import(target, package);
        QVERIFY(!run.Ok);
        QVERIFY(run.Log.contains(QStringLiteral("Ошибка: В БД отсутствуют данные системного обновления версии 1.5;")));
        QVERIFY(run.Log.contains(QStringLiteral("Ошибка: В БД отсутствуют данные пакета DBID 1020 (05.05.2014 12:00:00);")));
        // Both missing prerequisites are reported before the import begins, and nothing is
        // written.
        QVERIFY(!LogText(run).contains(QStringLiteral("Импорт данных начат")));
        QCOMPARE(Count(target, QStringLiteral("SELECT COUNT(*) FROM T_CLASS WHERE DBID = 1011")), 0);

        // An older package from that source is not enough; the same one is.
        Execute(target, {QStringLiteral("INSERT INTO SYS_VAR (S_PARAM, V_INTEGER, V_STRING) VALUES ('DBSYSUPDATE', "
                                        "65541, '1.5')"),
                         QStringLiteral("INSERT INTO SYS_VAR (S_PARAM, V_INTEGER, V_STRING, V_TIMESTAMP) VALUES "
                                        "('PACKAGEIMPORTED', 1020, 'Другой', '2014-01-01 00:00:00')")});
        // With the update present and package 1020 recorded at an earlier moment, one error line
        // remains: an older record of that source is not enough.
        run = Import(target, package);
        QVERIFY(!run.Ok);
        QCOMPARE(run.Log.filter(QStringLiteral("Ошибка:")).size(), 1);
        // Moving the recorded moment to the relation's own moment satisfies the last prerequisite.
        Execute(target, {QStringLiteral("UPDATE SYS_VAR SET V_TIMESTAMP = '2014-05-05 12:00:00' WHERE S_PARAM = "
                                        "'PACKAGEIMPORTED'")});
        run = Import(target, package);
        QVERIFY2(run.Ok, qPrintable(LogText(run)));
        QCOMPARE(Count(target, QStringLiteral("SELECT COUNT(*) FROM T_CLASS WHERE DBID = 1011")), 1);
    }

    // A system-update package brings records of DBID 0 and records the
    // update with those it contains; one marked NOINCLUDEINFO records none.
    void systemUpdate_data()
    {
        QTest::addColumn<bool>("noInclude");
        QTest::newRow("recorded") << false;
        QTest::newRow("not recorded") << true;
    }
    void systemUpdate()
    {
        QFETCH(bool, noInclude);
        // PACKAGEINFO still names DBID 1011, but DBSYSUPDATEINFO 131075 = (2 << 16) | 3 makes this
        // system update 2.3. It includes 131073 and 131074, versions 2.1 and 2.2.
        QStringList service = {
            QStringLiteral("INSERT INTO SYS_VAR VALUES (1, 'PACKAGEINFO', 1011, NULL, 'Обычный', '2015-01-01 10:00:00')"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (2, 'DBSYSUPDATEINFO', 131075, NULL, 'Обновление 2.3', NULL)"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (3, 'MAJORVERSION', 1, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (4, 'MINORVERSION', 2, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (5, 'BUILDVERSION', 1, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (6, 'DBSYSUPDATEINCLUDE', 131073, NULL, 'Обновление 2.1', NULL)"),
            QStringLiteral("INSERT INTO SYS_VAR VALUES (7, 'DBSYSUPDATEINCLUDE', 131074, NULL, 'Обновление 2.2', NULL)"),
        };
        // NOINCLUDEINFO is one more service row, with V_INTEGER 1.
        if (noInclude)
            service << QStringLiteral("INSERT INTO SYS_VAR VALUES (8, 'NOINCLUDEINFO', 1, NULL, NULL, NULL)");
        // A class of DBID 0 and one of DBID 1011; the APackageDBId of 0 has no effect because the
        // service rows are given.
        const QString package = HandPackage({ClassRow(0, 900, QStringLiteral("NULL, NULL"), QStringLiteral("Системный")),
                                             ClassRow(1011, 1, QStringLiteral("NULL, NULL"), QStringLiteral("Чужой"))},
                                            0, service);
        const QString target = KVTest::CreateDatabase(TargetDBId);
        const TImportRun run = Import(target, package);
        QVERIFY2(run.Ok, qPrintable(LogText(run)));
        QVERIFY(run.Log.contains(QStringLiteral("Системное обновление данных версии 2.3 для БД версии 1.2.1 "
                                                "\"Обновление 2.3\";")));
        // Only the DBID 0 class is imported; class 1 of DBID 1011 is left out.
        QCOMPARE(Rows(target, QStringLiteral("SELECT DBID, ID FROM T_CLASS WHERE ID IN (1, 900)")),
                 QStringList{QStringLiteral("0|900")});
        // Recorded updates are read in packed-version order.
        const QStringList recorded = Rows(target, QStringLiteral(
            "SELECT V_INTEGER, V_STRING FROM SYS_VAR WHERE S_PARAM = 'DBSYSUPDATE' ORDER BY V_INTEGER"));
        if (noInclude) {
            QVERIFY(recorded.isEmpty());
            QVERIFY(run.Log.contains(
                QStringLiteral("Внимание! Информация об этом пакете не будет включена в список обновлений!")));
        } else {
            // Both included updates are recorded next to the update itself.
            QCOMPARE(recorded, (QStringList{QStringLiteral("131073|Обновление 2.1"), QStringLiteral("131074|Обновление 2.2"),
                                            QStringLiteral("131075|Обновление 2.3")}));
        }
    }

    // Damaged, truncated and foreign files end the import with their check
    // outcome or the engine's error, never a crash, and stay as they were.
    void corruptPackages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("random bytes") << QStringLiteral("random") << QStringLiteral("Error ");
        QTest::newRow("truncated") << QStringLiteral("truncated") << QStringLiteral("Error ");
        QTest::newRow("foreign database") << QStringLiteral("foreign")
                                          << QStringLiteral("Ошибка: Неизвестная структура пакета;");
        QTest::newRow("other version") << QStringLiteral("version")
                                       << QStringLiteral("Ошибка: Пакет версии БД 1.3.0 не поддерживается;");
        QTest::newRow("no service rows") << QStringLiteral("service")
                                         << QStringLiteral("Ошибка: Не удалось прочитать служебные данные пакета;");
        // Classes and makers come before element types: nothing of them is
        // written either.
        QTest::newRow("a column dropped")
            << QStringLiteral("column")
            << QStringLiteral("Ошибка: Неизвестная структура пакета; в таблице T_ELEMENT_TYPE нет столбца S_DATASHEET;");
    }
    void corruptPackages()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        QString package;
        // Each kind leaves a different file in package. The final branch, "service", has only a
        // MAJORVERSION row and no package row.
        if (kind == QLatin1String("random")) {
            package = KVTest::TempPath(QStringLiteral("random"));
            QByteArray bytes(65536, '\0');
            for (int i = 0; i < bytes.size(); ++i)
                bytes[i] = char((i * 7919) ^ (i >> 3));
            QVERIFY(KVTest::WriteBytes(package, bytes));
        } else if (kind == QLatin1String("truncated")) {
            const QString whole = HandPackage({ClassRow(1011, 1, QStringLiteral("NULL, NULL"), QStringLiteral("К"))});
            package = KVTest::TempPath(QStringLiteral("truncated"));
            // The first 8192 bytes of a valid package plus 100 more.
            QVERIFY(KVTest::WriteBytes(package, KVTest::ReadBytes(whole).left(8192 + 100)));
        } else if (kind == QLatin1String("foreign")) {
            package = KVTest::CreateDatabase(1013);
        } else if (kind == QLatin1String("version")) {
            package = HandPackage({}, SourceDBId, {
                QStringLiteral("INSERT INTO SYS_VAR VALUES (1, 'PACKAGEINFO', 1011, NULL, 'П', '2015-01-01 10:00:00')"),
                QStringLiteral("INSERT INTO SYS_VAR VALUES (2, 'MAJORVERSION', 1, NULL, NULL, NULL)"),
                QStringLiteral("INSERT INTO SYS_VAR VALUES (3, 'MINORVERSION', 3, NULL, NULL, NULL)"),
                QStringLiteral("INSERT INTO SYS_VAR VALUES (4, 'BUILDVERSION', 0, NULL, NULL, NULL)")});
        } else if (kind == QLatin1String("column")) {
            package = HandPackage({ClassRow(1011, 1, QStringLiteral("NULL, NULL"), QStringLiteral("К")),
                                   QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1011, 1, 'М')")});
            TKVConnection connection;
            connection.Attach(package);
            connection.Transaction().Start();
            // The column is dropped after the rows are in, so T_ELEMENT_TYPE without S_DATASHEET
            // is the only structural difference.
            connection.ExecuteImmediate(QStringLiteral("ALTER TABLE T_ELEMENT_TYPE DROP S_DATASHEET"));
            connection.Transaction().Commit();
            connection.Detach();
        } else {
            package = HandPackage({}, SourceDBId, {
                QStringLiteral("INSERT INTO SYS_VAR VALUES (1, 'MAJORVERSION', 1, NULL, NULL, NULL)")});
        }
        // The package's bytes and the target's rows are kept, to show neither changes.
        const QByteArray before = KVTest::ReadBytes(package);
        const QString target = KVTest::CreateDatabase(TargetDBId);
        const QStringList snapshot = Snapshot(target);
        const TImportRun run = Import(target, package);
        QVERIFY(!run.Ok);
        QVERIFY2(LogText(run).contains(line), qPrintable(LogText(run)));
        QVERIFY(!run.Recorded);
        QCOMPARE(KVTest::ReadBytes(package), before);
        // For every kind the target matches its snapshot, whichever stage the failure came from.
        QCOMPARE(Snapshot(target), snapshot);
        // Messages name the user's file, never the private copy.
        QVERIFY2(!LogText(run).contains(QLatin1String("kovrin-package-")), qPrintable(LogText(run)));
        // For random bytes the log must name the package path itself.
        if (kind == QLatin1String("random"))
            QVERIFY2(LogText(run).contains(package), qPrintable(LogText(run)));
    }

    // Copies whose process has ended (a killed import), or whose process ID
    // now belongs to a later process, are removed; a copy in use and
    // anything else in the folder stay.
    void staleCopiesAreRemoved()
    {
        // Stale copies are planted in a folder of their own, which is passed to the remover in
        // place of the system temporary folder.
        const QString temp = KVTest::NewFolder(QStringLiteral("stale"));
        const QString package = HandPackage({});
        QProcess ended;
        // A short-lived process whose ID belongs to a process that has ended, for the first stale
        // name.
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForStarted());
        const qint64 gone = ended.processId();
        QVERIFY(ended.waitForFinished());
        const qint64 own = QCoreApplication::applicationPid();
        // Both stale names carry the copy prefix and a process ID. The second uses this process's
        // own ID, yet the remover counts it stale while the live copy with the same ID stays, so
        // the ID alone does not decide.
        const QStringList stale{QStringLiteral("kovrin-package-%1-4242-aB3dEf").arg(gone),
                                QStringLiteral("kovrin-package-%1-1-aB3dEf").arg(own)};
        // These stay: one has another prefix, and the other has a non-numeric field where the
        // process ID goes.
        const QStringList others{QStringLiteral("kovrin-other-%1-4242-aB3dEf").arg(gone),
                                 QStringLiteral("kovrin-package-x-aB3dEf")};
        for (const QString &name : stale + others) {
            QVERIFY(QDir(temp).mkpath(name));
            // Each planted folder gets a small file, so removal has to delete contents, not just
            // an empty folder.
            QVERIFY(KVTest::WriteBytes(QDir(temp).filePath(name + QStringLiteral("/package.fdb")), QByteArray(16, 'x')));
        }
        QString live;
        {
            // A live copy in the same folder, made before the remover runs, must survive it.
            const TKVPackageCopy copy(package, temp);
            QVERIFY(copy.Valid());
            live = QFileInfo(copy.FileName()).dir().dirName();
            QVERIFY2(live.startsWith(QStringLiteral("kovrin-package-%1-").arg(own)), qPrintable(live));
            QCOMPARE(Digest(copy.FileName()), Digest(package));
            // Exactly the two stale folders are removed.
            QCOMPARE(KVRemoveStalePackageCopies(temp), 2);
            QStringList expected = others + QStringList{live};
            expected.sort();
            // What remains, in name order: the two other entries and the live copy.
            QCOMPARE(QDir(temp).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), expected);
            QVERIFY(QFileInfo::exists(copy.FileName()));
        }
        // The copy goes with its object.
        QVERIFY(!QFileInfo::exists(QDir(temp).filePath(live)));
        // With the copy gone and the stale ones removed, a second pass finds nothing.
        QCOMPARE(KVRemoveStalePackageCopies(temp), 0);
    }
};

QTEST_GUILESS_MAIN(TestPackageImport)
#include "test_packageimport.moc"

// Package export and the package check: the rows a package of two classes
// holds, its service rows and column character sets, text of other
// installations in untyped columns, the check outcomes on good, foreign and
// damaged files, the columns of every table, reading the information
// without changing the package, and a failed export that leaves the old
// package alone.

#include "exchange/core/KVPackage.h"
#include "tests/exchange/ExchangeTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace KVExchangeTest;

namespace {

// Turns "DBID|ID" keys into an OR of key conditions for a WHERE clause. For {"1011|5", "1011|7"}
// it gives "(DBID = 1011 AND ID = 5) OR (DBID = 1011 AND ID = 7)". Each key must hold a '|', or
// p[1] is out of range. An empty list yields an empty string, which leaves the caller's WHERE with
// nothing after it.
QString KeyList(const QStringList &AKeys)
{
    QStringList parts;
    for (const QString &key : AKeys) {
        const QStringList p = key.split(QLatin1Char('|'));
        parts << QStringLiteral("(DBID = %1 AND ID = %2)").arg(p[0], p[1]);
    }
    return parts.join(QStringLiteral(" OR "));
}

// A package file made by hand: the ten tables (table names as given) and
// the service rows.
QString MakePackage(const QString &AName, const QStringList &AStatements, const QStringList &ARows)
{
    const QString file = KVTest::TempPath(AName);
    TKVConnection connection;
    connection.Create(file, 8192, false);
    // The table statements run and commit in a transaction of their own before any row is
    // inserted. AStatements may be any set of tables, which lets the check tests build files with
    // too many, too few or foreign tables.
    connection.Transaction().Start();
    for (const QString &sql : AStatements)
        connection.ExecuteImmediate(sql);
    connection.Transaction().Commit();
    connection.Transaction().Start();
    for (const QString &sql : ARows)
        connection.ExecuteImmediate(sql);
    connection.Transaction().Commit();
    connection.Detach();
    return file;
}

// Values are spliced into SQL text, so AInteger, AString and AMoment must already be SQL literals
// (a number, a quoted string or NULL); only AName is quoted here. ServiceRow(2, "MAJORVERSION",
// "1") gives "... VALUES (2, 'MAJORVERSION', 1, NULL, NULL)".
QString ServiceRow(int AId, const QString &AName, const QString &AInteger, const QString &AString = QStringLiteral("NULL"),
                   const QString &AMoment = QStringLiteral("NULL"))
{
    return QStringLiteral("INSERT INTO SYS_VAR (ID, S_PARAM, V_INTEGER, V_STRING, V_TIMESTAMP) VALUES (%1, '%2', %3, %4, %5)")
        .arg(AId)
        .arg(AName, AInteger, AString, AMoment);
}

// The three rows default to 1.2.1, the version the check accepts in these tests. The names are
// written in mixed case ("minorversion", "BuildVersion"), so the "usable" row shows the reader
// matches them regardless of case.
QStringList Versions(const QString &AMajor = QStringLiteral("1"), const QString &AMinor = QStringLiteral("2"),
                     const QString &ABuild = QStringLiteral("1"))
{
    return {ServiceRow(2, QStringLiteral("MAJORVERSION"), AMajor), ServiceRow(3, QStringLiteral("minorversion"), AMinor),
            ServiceRow(4, QStringLiteral("BuildVersion"), ABuild)};
}

// The package row of DBID 1011 with a quoted description. AMoment is an SQL literal, so callers
// pass NULL or another quoted timestamp to probe the moment checks.
QString PackageInfoRow(const QString &AMoment = QStringLiteral("'2015-01-01 10:00:00'"))
{
    return ServiceRow(1, QStringLiteral("PACKAGEINFO"), QStringLiteral("1011"), QStringLiteral("'Каталог'"), AMoment);
}

QString SysUpdateRow(int AId)
{
    // The version is packed as major in the upper 16 bits and minor in the lower: (3 << 16) | 7 =
    // 196615, which checkOutcomes unpacks back to 3 and 7 with KVSysUpdateMajor and
    // KVSysUpdateMinor.
    return ServiceRow(AId, QStringLiteral("DBSYSUPDATEINFO"), QString::number((3 << 16) | 7), QStringLiteral("'Обновление'"));
}

// Opens a fresh connection for each read and returns the info whether the check passed or not; the
// outcome is in piErrorCode. ALog, when given, receives the reader's log lines.
TKVPackageInfo ReadInfo(const QString &AFileName, TLogLines *ALog = nullptr)
{
    TKVConnection connection;
    TKVPackageInfo info;
    KVReadPackageInfo(connection, AFileName, QStringLiteral("SYSDBA"), info, ALog);
    return info;
}

} // namespace

class TestPackageExport : public QObject
{
    Q_OBJECT

private slots:
    void exportOfTwoClassesHoldsTheirRows()
    {
        const QString source = NewSourceDatabase();
        // TwoClasses gives keys as "DBID|ID" text, which the code below splits on '|'.
        const QStringList picked = TwoClasses(source);
        QCOMPARE(picked.size(), 2);
        // An image byte for byte, and a name that only fits the package's
        // untyped column as one byte per letter.
        const QString longName = QString(128, QChar(0x0416));
        // The image goes in as a hex literal. The name is 128 copies of one Cyrillic letter, 256
        // bytes in UTF-8. Only the case with the lowest ID of DBID 1011 changes, which is the
        // first row of the ordered comparisons below.
        Execute(source, {QStringLiteral("UPDATE T_CASE SET B_IMAGE = x'00FF10802A0D0A00', S_TYPENAME = '%1' "
                                        "WHERE DBID = 1011 AND ID = (SELECT MIN(ID) FROM T_CASE WHERE DBID = 1011)")
                             .arg(longName)});

        // The classes to expect: the picked ones and their ancestors of 1011.
        QStringList classKeys;
        // Only the picked classes become export items; the ancestors gathered into classKeys are
        // what the export is expected to add by itself.
        TKVExportItemList items;
        for (const QString &key : picked) {
            QString current = key;
            // Walks up the parent chain, stopping at a parent outside DBID 1011 or at a class
            // already collected, so an ancestor shared by both picks is counted once.
            while (!current.isEmpty() && !classKeys.contains(current)) {
                classKeys << current;
                const QStringList p = current.split(QLatin1Char('|'));
                // The parent is used in the key form "DBID|ID", as the prefix test and the next
                // split rely on.
                const QString parent = Scalar(source, QStringLiteral(
                    "SELECT PARENTDBID, PARENTID FROM T_CLASS WHERE DBID = %1 AND ID = %2").arg(p[0], p[1]));
                current = parent.startsWith(QLatin1String("1011|")) ? parent : QString();
            }
            const QStringList p = key.split(QLatin1Char('|'));
            items.AddData(p[0].toUInt(), p[1].toUInt(), itClass);
        }
        QVERIFY(classKeys.size() > 2); // the first picked class brings its parent

        // A new folder, so the entry check after the export sees only what the export left there.
        const QString folder = KVTest::NewFolder(QStringLiteral("export"));
        const QString package = QDir(folder).filePath(QStringLiteral("PackDB1011_01012015_1020.fdb"));
        {
            TSource src(source);
            // The scope ends TSource's life before the package is read back; on failure the export
            // log becomes the message.
            QVERIFY2(src.Export(package, items), qPrintable(src.Log.Lines.join(QLatin1Char('\n'))));
            QCOMPARE(src.Log.Lines.first(), QStringLiteral("Создание пакета \"%1\";").arg(package));
            QCOMPARE(src.Log.Lines.last(), QStringLiteral("Экспорт данных завершен;"));
            QVERIFY(src.Log.Lines.contains(QStringLiteral("Всего экспортировано классов: %1;").arg(classKeys.size())));
        }
        // A successful export leaves nothing in the folder but the package itself.
        QCOMPARE(KVTest::FolderEntries(folder), QStringList{QFileInfo(package).fileName()});

        // The exported service rows: the package row with DBID, description and export moment,
        // then the three version numbers 1.2.1 under upper-case names, with V_FLOAT left NULL
        // throughout.
        QCOMPARE(Rows(package, QStringLiteral("SELECT ID, S_PARAM, V_INTEGER, V_FLOAT, V_STRING, V_TIMESTAMP FROM SYS_VAR ORDER BY ID")),
                 (QStringList{QStringLiteral("1|PACKAGEINFO|1011|<null>|Каталог мастерской|2015-01-01T10:20:30.000"),
                              QStringLiteral("2|MAJORVERSION|1|<null>|<null>|<null>"),
                              QStringLiteral("3|MINORVERSION|2|<null>|<null>|<null>"),
                              QStringLiteral("4|BUILDVERSION|1|<null>|<null>|<null>")}));

        // Every table against its source rows (NULL flags travel as 0).
        const QString classCols = QStringLiteral("DBID, ID, PARENTDBID, PARENTID, S_NAME, S_DESCRIPTION, ICONID, "
                                                 "COALESCE(V_FLAG, 0), C_TIMESTAMP, U_TIMESTAMP");
        // Classes are compared against the source rows of classKeys, ancestors included, with the
        // same column list, so a missing or extra class shows as a row difference.
        QCOMPARE(Rows(package, QStringLiteral("SELECT %1 FROM T_CLASS ORDER BY DBID, ID").arg(classCols)),
                 Rows(source, QStringLiteral("SELECT %1 FROM T_CLASS WHERE %2 ORDER BY DBID, ID").arg(classCols, KeyList(classKeys))));
        const QString caseCols = QStringLiteral("DBID, ID, S_TYPENAME, S_DESCRIPTION, COALESCE(V_PINCOUNT, 0), V_MOUNTTYPE, "
                                                "B_IMAGE, COALESCE(V_FLAG, 0), C_TIMESTAMP, U_TIMESTAMP");
        // Every case of DBID 1011 is expected in the package, not only those the picked types use.
        const QStringList sourceCases = Rows(source, QStringLiteral("SELECT %1 FROM T_CASE WHERE DBID = 1011 ORDER BY ID").arg(caseCols));
        QVERIFY(sourceCases.size() > 1);
        QCOMPARE(Rows(package, QStringLiteral("SELECT %1 FROM T_CASE ORDER BY ID").arg(caseCols)), sourceCases);
        // The raw image bytes written above appear as lowercase hex in the first case's row text,
        // so they travelled unchanged.
        QVERIFY(sourceCases.first().contains(QStringLiteral("00ff10802a0d0a00")));
        // 128 bytes for 128 letters: the untyped column holds each letter in one byte, where UTF-8
        // would take 256.
        QCOMPARE(Scalar(package, QStringLiteral("SELECT MAX(OCTET_LENGTH(S_TYPENAME)) FROM T_CASE")), QStringLiteral("128"));

        // Conditions on CLASSDBID and CLASSID for the picked classes only; element types of their
        // ancestors are not expected.
        QStringList classIn;
        for (const QString &key : picked)
            classIn << QStringLiteral("(CLASSDBID = %1 AND CLASSID = %2)").arg(key.section(QLatin1Char('|'), 0, 0),
                                                                               key.section(QLatin1Char('|'), 1, 1));
        const QString inClasses = classIn.join(QStringLiteral(" OR "));
        const QString typeCols = QStringLiteral("DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, MAKERDBID, MAKERID, "
                                                "S_TYPENAME, S_MARKING, S_DESCRIPTION, B_IMAGE, S_DATASHEET, "
                                                "COALESCE(V_FLAG, 0), C_TIMESTAMP, U_TIMESTAMP");
        QCOMPARE(Rows(package, QStringLiteral("SELECT %1 FROM T_ELEMENT_TYPE ORDER BY DBID, ID").arg(typeCols)),
                 Rows(source, QStringLiteral("SELECT %1 FROM T_ELEMENT_TYPE WHERE %2 ORDER BY DBID, ID").arg(typeCols, inClasses)));
        // EXISTS template: %1 is the column prefix of the referring table and %2 the class
        // condition. For T_PARAM, %1 = ELEMENTTYPE gives X.ELEMENTTYPEDBID and X.ELEMENTTYPEID.
        const QString ofTypes = QStringLiteral("(SELECT 1 FROM T_ELEMENT_TYPE E WHERE E.DBID = X.%1DBID AND E.ID = X.%1ID AND (%2))");
        // Qualifies the class columns with E: "(CLASSDBID = 1011 AND CLASSID = 3)" becomes
        // "(E.CLASSDBID = 1011 AND E.CLASSID = 3)". The copy is needed because inClasses is const
        // and replace works in place.
        const QString inTypes = QString(inClasses).replace(QStringLiteral("CLASS"), QStringLiteral("E.CLASS"));
        const QString paramCols = QStringLiteral("DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                                                 "UNITDBID, UNITID, S_NAME, S_DESCRIPTION, V_MINVAL, V_TYPEVAL, V_MAXVAL, "
                                                 "S_STRVAL, V_BOOLVAL, S_TESTCOND, UPID, COALESCE(V_FLAG, 0), C_TIMESTAMP, U_TIMESTAMP");
        const QStringList sourceParams = Rows(source, QStringLiteral("SELECT %1 FROM T_PARAM X WHERE EXISTS %2 ORDER BY DBID, ID")
                                                          .arg(paramCols, ofTypes.arg(QStringLiteral("ELEMENTTYPE"), inTypes)));
        // A non-empty parameter list keeps the comparison below from passing on two empty sets.
        QVERIFY(!sourceParams.isEmpty());
        QCOMPARE(Rows(package, QStringLiteral("SELECT %1 FROM T_PARAM ORDER BY DBID, ID").arg(paramCols)), sourceParams);
        // Pins follow their element type; only four columns are compared.
        QCOMPARE(Rows(package, QStringLiteral("SELECT DBID, ID, V_NUM, S_NAME FROM T_PIN ORDER BY DBID, ID")),
                 Rows(source, QStringLiteral("SELECT DBID, ID, V_NUM, S_NAME FROM T_PIN X WHERE EXISTS %1 ORDER BY DBID, ID")
                                  .arg(ofTypes.arg(QStringLiteral("ELEMENTTYPE"), inTypes))));
        // Analogues are selected by their primary type (PELEMENTTYPE), so one whose primary type
        // lies outside the picked classes stays out.
        QCOMPARE(Rows(package, QStringLiteral("SELECT DBID, ID, AELEMENTTYPEID, S_TEXT FROM T_ELEMENT_ANALOG ORDER BY DBID, ID")),
                 Rows(source, QStringLiteral("SELECT DBID, ID, AELEMENTTYPEID, S_TEXT FROM T_ELEMENT_ANALOG X WHERE EXISTS %1 "
                                             "ORDER BY DBID, ID").arg(ofTypes.arg(QStringLiteral("PELEMENTTYPE"), inTypes))));
        // Base parameters are taken by their own class columns, again for the picked classes only,
        // and only those of DBID 1011.
        QCOMPARE(Rows(package, QStringLiteral("SELECT DBID, ID, S_NAME, UNITID FROM T_BASE_PARAM ORDER BY DBID, ID")),
                 Rows(source, QStringLiteral("SELECT DBID, ID, S_NAME, UNITID FROM T_BASE_PARAM WHERE DBID = 1011 AND (%1) "
                                             "ORDER BY DBID, ID").arg(inClasses)));
        // Makers are not filtered by class: every maker of DBID 1011 travels.
        QCOMPARE(Rows(package, QStringLiteral("SELECT DBID, ID, S_NAME, S_URL FROM T_MAKER ORDER BY ID")),
                 Rows(source, QStringLiteral("SELECT DBID, ID, S_NAME, S_URL FROM T_MAKER WHERE DBID = 1011 ORDER BY ID")));

        // Columns without a character set are untyped; the file has no default.
        const QString charSet = QStringLiteral(
            "SELECT F.RDB$CHARACTER_SET_ID FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
            "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '%1' AND RF.RDB$FIELD_NAME = '%2'");
        QCOMPARE(Scalar(package, charSet.arg(QStringLiteral("T_CASE"), QStringLiteral("S_TYPENAME"))), QStringLiteral("0"));
        QCOMPARE(Scalar(package, charSet.arg(QStringLiteral("T_CLASS"), QStringLiteral("S_NAME"))), QStringLiteral("52"));
        QCOMPARE(Scalar(package, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")), QStringLiteral("NONE"));

        // The reader's view of the same file.
        const TKVPackageInfo info = ReadInfo(package);
        // The reader counts what the export wrote: classes with their ancestors, and the types and
        // parameters of the picked classes.
        QCOMPARE(info.piErrorCode, 0);
        QCOMPARE(info.piPackageDBID, 1011u);
        QCOMPARE(info.piClassesCount, quint32(classKeys.size()));
        QCOMPARE(info.piElementTypesCount,
                 Scalar(source, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE %1").arg(inClasses)).toUInt());
        QCOMPARE(info.piParamsCount, quint32(sourceParams.size()));
        // The include line formats the moment as dd.MM.yyyy HH:mm:ss and pads the description with
        // spaces inside the quotes.
        QCOMPARE(info.piIncludeInfo, QStringLiteral("DBID: 1011; \" Каталог мастерской \"; Exported: 01.01.2015 10:20:30"));
        // A source with no relation rows gives a package with no relation text.
        QVERIFY(info.piRelationInfo.isEmpty());
        const QString text = KVPackageInfoText(info);
        // The text from the composition heading on: the DBID line belongs to the part before it,
        // and the element-type count ends with CRLF.
        const QString composition = text.mid(text.indexOf(QStringLiteral("Состав пакета")));
        QVERIFY(!composition.contains(QStringLiteral("DBID:")));
        QVERIFY(composition.contains(QStringLiteral("Типы элементов: %1\r\n").arg(info.piElementTypesCount)));
        // The export moment appears exactly once in the whole text.
        QCOMPARE(text.count(QStringLiteral("Exported:")), 1);
    }

    void relationsTravelAsServiceRows()
    {
        const QString source = NewSourceDatabase();
        // The source gets a record of an imported package of DBID 2002 and a system update whose
        // packed version (2 << 16) | 5 = 131077 shows below as 2.5.
        Execute(source, {QStringLiteral("INSERT INTO SYS_VAR (ID, S_PARAM, V_INTEGER, V_STRING, V_TIMESTAMP) VALUES "
                                        "(900, 'PACKAGEIMPORTED', 2002, 'Чужой каталог', '2014-03-05 09:07:00')"),
                         QStringLiteral("INSERT INTO SYS_VAR (ID, S_PARAM, V_INTEGER, V_STRING) VALUES "
                                        "(901, 'DBSYSUPDATE', %1, 'Обновление 2.5')").arg((2 << 16) | 5)});
        const QString package = KVTest::TempPath(QStringLiteral("relations"));
        TKVExportItemList items;
        // One picked class is enough; the relation rows come from the source's SYS_VAR, not from
        // the items.
        items.AddData(1011, TwoClasses(source).first().section(QLatin1Char('|'), 1, 1).toUInt(), itClass);
        {
            TSource src(source);
            QVERIFY(src.Export(package, items));
        }
        // Source rows 900 and 901 come out renamed DBRELATION and DBSYSUPDATERELATION and
        // renumbered 5 and 6, right after the four fixed rows, with their values unchanged.
        QCOMPARE(Rows(package, QStringLiteral("SELECT ID, S_PARAM, V_INTEGER, V_STRING, V_TIMESTAMP FROM SYS_VAR WHERE ID > 4 ORDER BY ID")),
                 (QStringList{QStringLiteral("5|DBRELATION|2002|Чужой каталог|2014-03-05T09:07:00.000"),
                              QStringLiteral("6|DBSYSUPDATERELATION|%1|Обновление 2.5|<null>").arg((2 << 16) | 5)}));
        const TKVPackageInfo info = ReadInfo(package);
        // One line per relation, joined with CRLF. The update line shows 131077 as "2.5" with its
        // description.
        QCOMPARE(info.piRelationInfo, QStringLiteral("DBID: 2002; \" Чужой каталог \"; Exported: 05.03.2014 09:07:00\r\n"
                                                     "2.5; \" Обновление 2.5 \""));
    }

    void untypedTextOfOtherInstallationsReadsAsCyrillic()
    {
        // ID 1 is written as raw bytes, as one-byte Cyrillic text would lie in the untyped column.
        // The read below expects them back as a six-letter name with OCTET_LENGTH 6.
        const QString file = MakePackage(QStringLiteral("cp1251"), KVPackageTableStatements(),
                                         {QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME) VALUES (5, 1, x'CAEEF0EFF3F1')")});
        TKVConnection connection;
        connection.Attach(file);
        connection.Transaction().Start();
        {
            // Rows 2 and 3 go through a text parameter, so the connection chooses the byte form
            // the column gets.
            TKVQuery insert(connection, QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME) VALUES (5, :ID, :NAME)"));
            insert.SetInt(QStringLiteral("ID"), 2);
            insert.SetText(QStringLiteral("NAME"), QStringLiteral("Диод"));
            insert.Execute();
            insert.SetInt(QStringLiteral("ID"), 3);
            insert.SetText(QStringLiteral("NAME"), QStringLiteral("Ω-резистор"));
            insert.Execute();
            // "Диод" takes 4 bytes, one per letter. Ω has no windows-1251 form, so the whole of
            // "Ω-резистор" goes as UTF-8: 2 bytes for Ω, 1 for the hyphen and 16 for the eight
            // Cyrillic letters, 19 in all.
            TKVQuery read(connection, QStringLiteral("SELECT S_TYPENAME, OCTET_LENGTH(S_TYPENAME) AS N FROM T_CASE ORDER BY ID"));
            QStringList names;
            for (read.Open(); !read.Eof(); read.Next())
                names << read.AsString(QStringLiteral("S_TYPENAME")) + QLatin1Char('/') + read.AsString(QStringLiteral("N"));
            // Text that has a windows-1251 form is written in it; the rest as UTF-8.
            QCOMPARE(names, (QStringList{QStringLiteral("Корпус/6"), QStringLiteral("Диод/4"), QStringLiteral("Ω-резистор/19")}));
        }
        connection.Transaction().Commit();
        connection.Detach();
    }

    void checkOutcomes_data()
    {
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QStringList>("rows");
        // Outcomes as the rows show them: 0 usable, 1 another version, 2 incomplete service rows,
        // 3 an unknown table structure. dbid is the DBID the reader got before it stopped.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<quint32>("dbid");

        const QStringList tables = KVPackageTableStatements();
        const QStringList good = QStringList{PackageInfoRow()} + Versions();
        QTest::newRow("usable") << tables << good << 0 << 1011u;
        // One table too many or one too few is already an unknown structure, even with good
        // service rows, and no DBID is read.
        QTest::newRow("eleventh table") << (tables + QStringList{QStringLiteral("CREATE TABLE T_EXTRA (ID INTEGER)")}) << good << 3 << 0u;
        QTest::newRow("nine tables") << tables.mid(0, 9) << good << 3 << 0u;
        // Only SYS_VAR and a foreign table, and no rows at all: outcome 3 rather than 2, so the
        // structure is judged before the service rows.
        QTest::newRow("other names") << QStringList{QStringLiteral("CREATE TABLE SYS_VAR (ID INTEGER NOT NULL, S_PARAM VARCHAR(128), "
                                                                   "V_INTEGER INTEGER, V_STRING VARCHAR(255), V_TIMESTAMP TIMESTAMP)"),
                                                    QStringLiteral("CREATE TABLE T_OTHER (ID INTEGER)")}
                                     << QStringList() << 3 << 0u;
        // Without the version rows the DBID from the package row is still read.
        QTest::newRow("no version rows") << tables << QStringList{PackageInfoRow()} << 2 << 1011u;
        // Without the package row the versions alone give no DBID.
        QTest::newRow("no package row") << tables << Versions() << 2 << 0u;
        QTest::newRow("other version") << tables << (QStringList{PackageInfoRow()} + Versions(QStringLiteral("1"), QStringLiteral("3"))) << 1 << 1011u;
        // A NULL moment and the row named zero moment both count as incomplete service data.
        QTest::newRow("null moment") << tables << (QStringList{PackageInfoRow(QStringLiteral("NULL"))} + Versions()) << 2 << 1011u;
        QTest::newRow("zero moment") << tables << (QStringList{PackageInfoRow(QStringLiteral("'1899-12-30 00:00:00'"))} + Versions()) << 2 << 1011u;
        // With both a NULL moment and another version, the version error wins.
        QTest::newRow("null moment, other version")
            << tables << (QStringList{PackageInfoRow(QStringLiteral("NULL"))} + Versions(QStringLiteral("2"))) << 1 << 1011u;
        // With a system-update row the outcome is 0 with DBID 0 whether it comes after or before
        // the package row, and the second row shows a NULL package moment is then accepted.
        QTest::newRow("system update after package row") << tables << (good + QStringList{SysUpdateRow(5)}) << 0 << 0u;
        QTest::newRow("system update before package row")
            << tables << (QStringList{SysUpdateRow(5), PackageInfoRow(QStringLiteral("NULL"))} + Versions()) << 0 << 0u;
    }
    void checkOutcomes()
    {
        QFETCH(QStringList, tables);
        QFETCH(QStringList, rows);
        QFETCH(int, outcome);
        QFETCH(quint32, dbid);
        const QString file = MakePackage(QStringLiteral("check"), tables, rows);
        const TKVPackageInfo info = ReadInfo(file);
        QCOMPARE(info.piErrorCode, outcome);
        QCOMPARE(info.piPackageDBID, dbid);
        // Only the system-update rows expect 0 with DBID 0. For them the update's description and
        // its packed version 3.7 must be read.
        if (outcome == 0 && dbid == 0) {
            QVERIFY(info.piDBSysUpdate);
            QCOMPARE(info.piPackageDescription, QStringLiteral("Обновление"));
            QCOMPARE(KVSysUpdateMajor(info.piDBSysUpdateVersion), quint16(3));
            QCOMPARE(KVSysUpdateMinor(info.piDBSysUpdateVersion), quint16(7));
        }
        // The version message repeats the three numbers the reader found.
        if (outcome == 1)
            QCOMPARE(KVPackageCheckMessage(info), QStringLiteral("Ошибка: Пакет версии БД %1.%2.%3 не поддерживается;")
                                                      .arg(info.piDBMajorVersion).arg(info.piDBMinorVersion).arg(info.piDBBuildVersion));
    }

    // Every table must have the format's columns with their kinds before
    // any row is read; the message names the table and the column.
    void columnsAreChecked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        const QString unknown = QStringLiteral("Ошибка: Неизвестная структура пакета; ");
        QTest::newRow("a column dropped")
            << QStringLiteral("T_MAKER") << QStringLiteral("S_URL VARCHAR(255) CHARACTER SET WIN1251, ") << QString()
            << unknown + QStringLiteral("в таблице T_MAKER нет столбца S_URL;");
        QTest::newRow("text in a number column")
            << QStringLiteral("T_PIN") << QStringLiteral("V_NUM SMALLINT NOT NULL") << QStringLiteral("V_NUM VARCHAR(10)")
            << unknown + QStringLiteral("в таблице T_PIN столбец V_NUM имеет тип \"текст до 10 символов\" вместо \"целое число\";");
        QTest::newRow("a longer text")
            << QStringLiteral("T_CLASS") << QStringLiteral("S_NAME VARCHAR(128)") << QStringLiteral("S_NAME VARCHAR(300)")
            << unknown + QStringLiteral("в таблице T_CLASS столбец S_NAME имеет тип \"текст до 300 символов\" вместо "
                                        "\"текст до 128 символов\";");
        QTest::newRow("a fraction where the format has an integer")
            << QStringLiteral("T_CASE") << QStringLiteral("V_MOUNTTYPE NUMERIC(2,0)") << QStringLiteral("V_MOUNTTYPE NUMERIC(4,2)")
            << unknown + QStringLiteral("в таблице T_CASE столбец V_MOUNTTYPE имеет тип \"число с дробной частью\" вместо "
                                        "\"целое число\";");
        QTest::newRow("the service table without a column")
            << QStringLiteral("SYS_VAR") << QStringLiteral("V_FLOAT DOUBLE PRECISION, ") << QString()
            << unknown + QStringLiteral("в таблице SYS_VAR нет столбца V_FLOAT;");
        // Differences that do no harm.
        QTest::newRow("a shorter text, a wider integer, one more column")
            << QStringLiteral("T_UNIT") << QStringLiteral("S_PREFIX VARCHAR(16) NOT NULL, S_NAMEDEF VARCHAR(16)")
            << QStringLiteral("S_PREFIX VARCHAR(8) NOT NULL, S_EXTRA INTEGER, S_NAMEDEF CHAR(16)") << QString();
        QTest::newRow("an integer of another width")
            << QStringLiteral("T_PIN") << QStringLiteral("V_NUM SMALLINT NOT NULL") << QStringLiteral("V_NUM BIGINT")
            << QString();
    }
    void columnsAreChecked()
    {
        QFETCH(QString, table);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QStringList tables = KVPackageTableStatements();
        // Statements and names are used as parallel lists: the index among the names picks the
        // statement to alter. The QVERIFY makes sure the fragment is really there, so no row
        // passes without a change.
        const int index = KVPackageTableNames().indexOf(table);
        QVERIFY(index >= 0 && tables[index].contains(from));
        // An empty 'to' deletes the fragment; fragments ending in ", " remove a column together
        // with its separator.
        tables[index].replace(from, to);
        const QString file =
            MakePackage(QStringLiteral("columns"), tables, QStringList{PackageInfoRow()} + Versions());
        const TKVPackageInfo info = ReadInfo(file);
        // An empty expected message marks a harmless difference, which must read as outcome 0 with
        // an empty check message.
        QCOMPARE(info.piErrorCode, message.isEmpty() ? 0 : 3);
        QCOMPARE(KVPackageCheckMessage(info), message);
    }

    // Reading the information never changes the package: it reads a copy,
    // so a package that may not be written reads as well, and the messages
    // name the user's file. No copy is left behind.
    void informationLeavesThePackageAsItIs_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("writable") << false;
        QTest::newRow("read-only file in a read-only folder") << true;
    }
    void informationLeavesThePackageAsItIs()
    {
        QFETCH(bool, readOnly);
        const QString folder = KVTest::NewFolder(QStringLiteral("medium"));
        const QString file = QDir(folder).filePath(QStringLiteral("пакет.fdb"));
        QVERIFY(QFile::copy(MakePackage(QStringLiteral("info"), KVPackageTableStatements(),
                                        QStringList{PackageInfoRow()} + Versions()),
                            file));
        const QString temp = KVTest::NewFolder(QStringLiteral("tmp"));
        // TMPDIR sends the reader's copy into a folder of its own, so the emptiness check below
        // can see whether a copy was left.
        qputenv("TMPDIR", QFile::encodeName(temp));
        if (readOnly) {
            // The read-only case takes write permission away from the package and its folder for
            // everyone.
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        }
        // Digest and modification time are taken before the read, to show afterwards that neither
        // changed.
        const QByteArray before = QCryptographicHash::hash(KVTest::ReadBytes(file), QCryptographicHash::Sha256);
        const QDateTime modified = QFileInfo(file).lastModified();
        TLogLines log;
        const TKVPackageInfo info = ReadInfo(file, &log);
        // The environment and the folder's write permission are restored before the checks, since
        // a failing QCOMPARE returns at once and would leave them changed.
        qunsetenv("TMPDIR");
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(info.piErrorCode, 0);
        // piPackageFile names the user's file, not the copy.
        QCOMPARE(info.piPackageFile, file);
        QCOMPARE(info.piPackageDBID, 1011u);
        // A successful read writes nothing to the log.
        QVERIFY(log.Lines.isEmpty());
        QCOMPARE(QCryptographicHash::hash(KVTest::ReadBytes(file), QCryptographicHash::Sha256), before);
        QCOMPARE(QFileInfo(file).lastModified(), modified);
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

        // A damaged package's message names the file, not the copy.
        const QString damaged = QDir(folder).filePath(QStringLiteral("битый.fdb"));
        // 64 KiB of 'x' in the same folder, writable again by this point.
        QVERIFY(KVTest::WriteBytes(damaged, QByteArray(65536, 'x')));
        qputenv("TMPDIR", QFile::encodeName(temp));
        TLogLines damagedLog;
        // The damaged file fails with outcome 3, and its log must name it and never the temporary
        // folder.
        QCOMPARE(ReadInfo(damaged, &damagedLog).piErrorCode, 3);
        qunsetenv("TMPDIR");
        const QString text = damagedLog.Lines.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(damaged) && !text.contains(temp), qPrintable(text));
    }

    void damagedFilesGiveOutcomeThree_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << QStringLiteral("random");
        QTest::newRow("empty file") << QStringLiteral("empty");
        QTest::newRow("truncated package") << QStringLiteral("truncated");
        QTest::newRow("program database") << QStringLiteral("foreign");
        QTest::newRow("missing file") << QStringLiteral("missing");
    }
    void damagedFilesGiveOutcomeThree()
    {
        QFETCH(QString, kind);
        // For the "missing" kind nothing is written, so the reader gets a path that does not
        // exist.
        QString file = KVTest::TempPath(QStringLiteral("damaged"));
        if (kind == QLatin1String("random")) {
            QByteArray bytes;
            // A fixed, repeatable 64 KiB byte pattern, not a package at all.
            for (int i = 0; i < 65536; ++i)
                bytes.append(char((i * 7919) & 0xFF));
            QVERIFY(KVTest::WriteBytes(file, bytes));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(KVTest::WriteBytes(file, QByteArray()));
        } else if (kind == QLatin1String("truncated")) {
            const QString good = MakePackage(QStringLiteral("good"), KVPackageTableStatements(), QStringList{PackageInfoRow()} + Versions());
            const QByteArray bytes = KVTest::ReadBytes(good);
            // A third of a valid package: the start of the file is genuine, the rest is gone.
            QVERIFY(KVTest::WriteBytes(file, bytes.left(bytes.size() / 3)));
        } else if (kind == QLatin1String("foreign")) {
            // A program database opens without an engine error but has the wrong tables.
            file = KVTest::CreateDatabase(1011);
        }
        TLogLines log;
        const TKVPackageInfo info = ReadInfo(file, &log);
        QCOMPARE(info.piErrorCode, 3);
        QCOMPARE(KVPackageCheckMessage(info), QStringLiteral("Ошибка: Неизвестная структура пакета;"));
        // Every kind but the foreign database must put an engine error line starting with "Error "
        // first in the log. The foreign one fails only the structure check, so no such line is
        // required.
        if (kind != QLatin1String("foreign"))
            QVERIFY2(!log.Lines.isEmpty() && log.Lines.first().startsWith(QLatin1String("Error ")), qPrintable(log.Lines.join(QLatin1Char('\n'))));
    }

    void failedExportKeepsTheOldPackage()
    {
        const QString source = NewSourceDatabase();
        TKVExportItemList items;
        // The first export must succeed, giving the package that the later failing exports must
        // not touch.
        items.AddData(1011, TwoClasses(source).first().section(QLatin1Char('|'), 1, 1).toUInt(), itClass);
        const QString folder = KVTest::NewFolder(QStringLiteral("failed"));
        const QString package = QDir(folder).filePath(QStringLiteral("pack.fdb"));
        {
            TSource src(source);
            QVERIFY(src.Export(package, items));
        }
        // The old package's bytes, compared after both failed exports.
        const QByteArray old = KVTest::ReadBytes(package);

        // A case name that has no windows-1251 form and does not fit the
        // package column as UTF-8: the case stage fails, the others go on.
        Execute(source, {QStringLiteral("UPDATE T_CASE SET S_TYPENAME = '%1' WHERE DBID = 1011 AND ID = "
                                        "(SELECT MIN(ID) FROM T_CASE WHERE DBID = 1011)").arg(QString(100, QChar(0x03A9)))});
        // The 100 Ω letters set above take 200 bytes as UTF-8. Each target gets a fresh TSource:
        // one export aims at the existing package, one at a new name, and neither may leave a file
        // behind.
        for (const QString &target : {package, QDir(folder).filePath(QStringLiteral("new.fdb"))}) {
            TSource src(source);
            QVERIFY(!src.Export(target, items));
            const QStringList &log = src.Log.Lines;
            QVERIFY2(std::any_of(log.begin(), log.end(), [](const QString &l) { return l.startsWith(QLatin1String("Error ")); }),
                     qPrintable(log.join(QLatin1Char('\n'))));
            // The makers stage still reports its full count after the case stage failed, and the
            // log still ends with the completion line.
            QVERIFY(log.contains(QStringLiteral("Всего экспортировано производителей: %1;")
                                     .arg(Scalar(source, QStringLiteral("SELECT COUNT(*) FROM T_MAKER WHERE DBID = 1011")))));
            QCOMPARE(log.last(), QStringLiteral("Экспорт данных завершен;"));
        }
        // The old package is byte for byte the same, and the folder holds nothing else.
        QCOMPARE(KVTest::ReadBytes(package), old);
        QCOMPARE(KVTest::FolderEntries(folder), QStringList{QStringLiteral("pack.fdb")});
    }

    void proposedNames()
    {
        // The base name is PackDB, the DBID, the date as ddMMyyyy and the time as HHmm. The
        // seconds of 09:07:59 are dropped, giving 0907.
        QCOMPARE(KVExportPackageBaseName(5, QDateTime(QDate(2015, 1, 1), QTime(0, 0))), QStringLiteral("PackDB5_01012015_0000"));
        QCOMPARE(KVExportPackageBaseName(1011, QDateTime(QDate(2014, 3, 5), QTime(9, 7, 59))), QStringLiteral("PackDB1011_05032014_0907"));
        // Log names follow the same pattern with LogDB.
        QCOMPARE(KVExportLogBaseName(1011, QDateTime(QDate(2014, 3, 5), QTime(9, 7))), QStringLiteral("LogDB1011_05032014_0907"));
    }
};

QTEST_GUILESS_MAIN(TestPackageExport)
#include "test_packageexport.moc"

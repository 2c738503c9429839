/*
 * Tests TKVElementTypeBookData, the element type list, in each of its selection modes: type name,
 * marking, class, class with base parameters, maker and parametric search. The rows come from a
 * demo database or a small catalogue. Names and Column reduce the loaded rows and a reference
 * query to sorted string lists, so each comparison ignores row order. TFixture bundles the
 * database file, a connected data module and a silent progress, and loads a data object through
 * them. The tests check text matching and captions, reports of a missing criterion, cell texts and
 * sort keys, refused deletes, rebinding of parameters to base parameters, external updates, the
 * wording of search criteria, copying of search lists and the local configuration keys.
 */
#include "catalogue/core/ElementTypeBook.h"
#include "catalogue/core/ParamValueText.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"
#include "model/ParamSearchList.h"
#include "search/core/ParamSearchEngine.h"
#include "tests/catalogue/ElementTypeTestSupport.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace KVBookTest;
using namespace KVElementTypeTest;

namespace {

using TData = std::unique_ptr<TKVElementTypeBookData>;

// The type names of the loaded rows that are shown, sorted.
QStringList Names(const TKVElementTypeBookData &AData)
{
    // Only rows that RowShowing accepts are taken, so hidden loaded rows do not count.
    QStringList names;
    for (int row = 0; row < AData.Count(); ++row) {
        if (AData.RowShowing(row))
            names << AData.Cell(row, 0);
    }
    names.sort();
    return names;
}

// The first column of every row of a query, sorted.
QStringList Column(const QString &AFile, const QString &ASql)
{
    // The function opens its own connection on the file, so the result does not depend on the
    // book's data module.
    TKVConnection connection;
    connection.Attach(AFile);
    connection.Transaction().Start(true);
    QStringList values;
    {
        // The query lives in its own block, so it is gone before the transaction commits and the
        // connection detaches.
        TKVQuery query(connection, ASql);
        for (query.Open(); !query.Eof(); query.Next())
            values << query.AsString(query.FieldName(0));
    }
    connection.Transaction().Commit();
    connection.Detach();
    values.sort();
    return values;
}

int RowOf(const TKVElementTypeBookData &AData, quint32 AId)
{
    // Every row the tests look up by id lives under DBID 1011.
    return AData.IndexOfKey(KVCatalogueKey(1011, AId));
}

// A database, a connected data module and a progress that reports nothing.
struct TFixture
{
    QString File;
    TConnectedDm C;
    TKVNoProgress Progress;

    explicit TFixture(const QString &AFile) : File(AFile), C(File) {}
    TdmMain &Dm() { return *C.Dm; }
    bool Load(TKVElementTypeBookData &AData) { return AData.LoadData(Dm(), Progress); }
    // Count returns the single value a statement yields, so it can read an ID as well as a
    // COUNT(*).
    int Rows(const QString &ASql) const { return Count(File, ASql); }
};

} // namespace

class TestElementTypeBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        // The parametric search mode runs the program's search statement.
        KVInstallParamSearchStatement();
    }

    // Every mode reads the rows of its criterion and names itself after it.
    void modesOnTheDemoDatabase_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expectedSql");
        QTest::addColumn<QString>("caption");

        QTest::newRow("name") << int(etsdmOnElementTypeName) << QStringLiteral("bc5?7b")
                              << QStringLiteral("SELECT S_TYPENAME FROM T_ELEMENT_TYPE WHERE S_TYPENAME IN "
                                                "('BC547B', 'BC557B')")
                              << QStringLiteral("\" bc5?7b \" - Типы элементов");
        QTest::newRow("marking") << int(etsdmOnMarking) << QStringLiteral("2N39*")
                                 << QStringLiteral("SELECT S_TYPENAME FROM T_ELEMENT_TYPE WHERE S_MARKING "
                                                   "STARTING WITH '2N39'")
                                 << QStringLiteral("\" 2N39* \" (Маркировка) - Типы элементов");
        QTest::newRow("class") << int(etsdmOnClass) << QStringLiteral("Транзисторы биполярные")
                               << QStringLiteral("SELECT T.S_TYPENAME FROM T_ELEMENT_TYPE T JOIN T_CLASS C ON "
                                                 "C.ID = T.CLASSID WHERE C.S_NAME = 'Транзисторы биполярные'")
                               << QStringLiteral("Транзисторы биполярные - Типы элементов");
        QTest::newRow("class with base parameters")
            << int(etsdmOnClassWithBaseParam) << QStringLiteral("Светодиоды")
            << QStringLiteral("SELECT T.S_TYPENAME FROM T_ELEMENT_TYPE T JOIN T_CLASS C ON C.ID = T.CLASSID "
                              "WHERE C.S_NAME = 'Светодиоды'")
            << QStringLiteral("Светодиоды - Типы элементов");
        QTest::newRow("maker") << int(etsdmOnMaker) << QStringLiteral("Атлант-Микро")
                               << QStringLiteral("SELECT T.S_TYPENAME FROM T_ELEMENT_TYPE T JOIN T_MAKER M ON "
                                                 "M.ID = T.MAKERID WHERE M.S_NAME = 'Атлант-Микро'")
                               << QStringLiteral("Атлант-Микро (Производитель) - Типы элементов");
        QTest::newRow("parametric search without criteria")
            << int(etsdmOnParamSearch) << QStringLiteral("Стабилитроны")
            << QStringLiteral("SELECT T.S_TYPENAME FROM T_ELEMENT_TYPE T JOIN T_CLASS C ON C.ID = T.CLASSID "
                              "WHERE C.S_NAME = 'Стабилитроны'")
            << QStringLiteral("Типы элементов - Параметрический поиск");
    }
    void modesOnTheDemoDatabase()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, expectedSql);
        QFETCH(QString, caption);
        TFixture f(NewDemoDatabase());
        // The key lambda reads a class or maker ID by name through Rows, so the demo's own IDs
        // need not be known.
        const auto key = [&f](const char *ATable, const QString &AName) {
            return quint32(f.Rows(QStringLiteral("SELECT ID FROM %1 WHERE S_NAME = '%2'")
                                      .arg(QLatin1String(ATable), AName)));
        };
        TData data;
        TKVParamSearchList criteria;
        switch (mode) {
        case etsdmOnElementTypeName: data = TKVElementTypeBookData::CreateOnTypeName(text); break;
        case etsdmOnMarking: data = TKVElementTypeBookData::CreateOnMarking(text); break;
        case etsdmOnClass: data = TKVElementTypeBookData::CreateOnClass(1000, key("T_CLASS", text), false); break;
        case etsdmOnClassWithBaseParam:
            data = TKVElementTypeBookData::CreateOnClass(1000, key("T_CLASS", text), true);
            break;
        case etsdmOnMaker: data = TKVElementTypeBookData::CreateOnMaker(1000, key("T_MAKER", text)); break;
        // This default branch serves the parametric search row. A list without criteria, holding
        // only the class, lists every type of that class.
        default:
            criteria.SetPSClassData(1000, key("T_CLASS", text));
            data = TKVElementTypeBookData::CreateOnParamSearch(&criteria);
            break;
        }
        QVERIFY(f.Load(*data));
        // The expected names come from an independent SQL query. An empty result would make the
        // comparison prove nothing, so it is refused.
        const QStringList expected = Column(f.File, expectedSql);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(Names(*data), expected);
        QCOMPARE(data->WindowCaption(), caption);
        QCOMPARE(int(data->ListSelectDataMode()), mode);
        QCOMPARE(f.C.Messages.Count(), 0);
        // The fixed columns, then one per base parameter in the two base
        // parameter modes.
        const int baseParams = data->BaseParamMode() ? data->BPList()->Count() : 0;
        QCOMPARE(int(data->Columns().size()), TKVElementTypeBookData::FixedColumnCount + baseParams);
        QCOMPARE(data->BaseParamMode(), mode == etsdmOnClassWithBaseParam || mode == etsdmOnParamSearch);
        if (data->BaseParamMode())
            QVERIFY(baseParams > 0);
    }

    // A text with wildcards is a pattern of the whole value: "?" one
    // character, "*" any run, "%" and "_" only themselves, "\*" an asterisk.
    void likePatterns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("whole value, any case") << QStringLiteral("bc54?") << SL({"BC547"});
        QTest::newRow("trailing asterisk") << QStringLiteral("BC547*") << SL({"BC547", "BC547B"});
        QTest::newRow("question mark") << QStringLiteral("BC?47") << SL({"BC547"});
        QTest::newRow("per cent is literal") << QStringLiteral("BC5%7") << SL({"BC5%7"});
        QTest::newRow("underscore is literal") << QStringLiteral("A_B") << SL({"A_B"});
        QTest::newRow("escaped asterisk") << QStringLiteral("X\\*Y") << SL({"X*Y"});
        // "X\*" matches only the literal value "X*", which no type has.
        QTest::newRow("escaped asterisk matches no other") << QStringLiteral("X\\*") << QStringList();
        QTest::newRow("no match") << QStringLiteral("BC5?") << QStringList();
        // A pattern longer than any name finds nothing, and it raises no message.
        QTest::newRow("longer than any name") << QString(300, u'%') << QStringList();
    }
    void likePatterns()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        TFixture f(NewSmallCatalogue());
        const TData byName = TKVElementTypeBookData::CreateOnTypeName(text);
        QVERIFY(f.Load(*byName));
        QCOMPARE(Names(*byName), names);
        QCOMPARE(f.C.Messages.Count(), 0);
    }

    // A text without wildcards is found anywhere in the name or marking,
    // letter case aside and Ё read as Е on both sides; the caption says so.
    void plainTextIsFoundAnywhere_data()
    {
        QTest::addColumn<bool>("marking");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("caption");

        QTest::newRow("start of the name") << false << QStringLiteral("NE555") << SL({"NE555D", "NE555P"})
                                           << QStringLiteral("\" NE555 \" (содержит) - Типы элементов");
        QTest::newRow("any case") << false << QStringLiteral("ne555") << SL({"NE555D", "NE555P"})
                                  << QStringLiteral("\" ne555 \" (содержит) - Типы элементов");
        QTest::newRow("inside") << false << QStringLiteral("C54") << SL({"BC547", "BC547B"})
                                << QStringLiteral("\" C54 \" (содержит) - Типы элементов");
        QTest::newRow("yo typed, ye stored") << false << QStringLiteral("ЁМКОСТ")
                                             << SL({"Емкость 2", "Конденсатор ёмкостный"})
                                             << QStringLiteral("\" ЁМКОСТ \" (содержит) - Типы элементов");
        QTest::newRow("ye typed, yo stored") << false << QStringLiteral("емкост")
                                             << SL({"Емкость 2", "Конденсатор ёмкостный"})
                                             << QStringLiteral("\" емкост \" (содержит) - Типы элементов");
        // Once a wildcard is present, the text is a whole-value pattern again and the caption
        // loses "(содержит)".
        QTest::newRow("pattern as before") << false << QStringLiteral("NE555*") << SL({"NE555D", "NE555P"})
                                           << QStringLiteral("\" NE555* \" - Типы элементов");
        // No name ends in "555", so a leading "*" finds nothing.
        QTest::newRow("pattern of the whole value") << false << QStringLiteral("*555") << QStringList()
                                                    << QStringLiteral("\" *555 \" - Типы элементов");
        QTest::newRow("marking inside") << true << QStringLiteral("547") << SL({"BC547", "BC547B"})
                                        << QStringLiteral("\" 547 \" (Маркировка содержит) - Типы элементов");
        QTest::newRow("marking yo") << true << QStringLiteral("ЁЖ") << SL({"NE555D"})
                                    << QStringLiteral("\" ЁЖ \" (Маркировка содержит) - Типы элементов");
        QTest::newRow("marking, any case") << true << QStringLiteral("c547") << SL({"BC547", "BC547B"})
                                         << QStringLiteral("\" c547 \" (Маркировка содержит) - Типы элементов");
    }
    void plainTextIsFoundAnywhere()
    {
        QFETCH(bool, marking);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QString, caption);
        TFixture f(NewSmallCatalogue());
        // Two NE555 types are added, one with a marking in lower case, and two types that spell
        // the same word with Ё and with Е.
        KVConnTest::Execute(f.File, {
            QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                           "VALUES (1011, 20, 1011, 1, 'NE555P')"),
            QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME, S_MARKING) "
                           "VALUES (1011, 21, 1011, 1, 'NE555D', 'еж-1')"),
            QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                           "VALUES (1011, 22, 1011, 2, 'Конденсатор ёмкостный')"),
            QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                           "VALUES (1011, 23, 1011, 2, 'Емкость 2')"),
        });
        const TData data = marking ? TKVElementTypeBookData::CreateOnMarking(text)
                                   : TKVElementTypeBookData::CreateOnTypeName(text);
        QVERIFY(f.Load(*data));
        QCOMPARE(Names(*data), names);
        QCOMPARE(data->WindowCaption(), caption);
        QCOMPARE(f.C.Messages.Count(), 0);
    }

    // A class or maker that is gone is reported, and the rows the criterion
    // still finds are loaded.
    void missingCriterionIsReportedAndLoadingGoesOn()
    {
        TFixture f(NewSmallCatalogue());
        // Only the class row is deleted. Its element type R1 stays, and it is still listed under
        // the vanished class.
        KVConnTest::Execute(f.File, {QStringLiteral("DELETE FROM T_CLASS WHERE ID = 2")});
        const TData data = TKVElementTypeBookData::CreateOnClass(1011, 2, true);
        QVERIFY(f.Load(*data));
        QCOMPARE(Names(*data), SL({"R1"}));
        QCOMPARE(MessageTexts(f.C.Messages), SL({"Object DBID:1011, ID:2 not found in DataBase"}));
        QCOMPARE(f.C.Messages.Last().Type, mtError);

        const TData maker = TKVElementTypeBookData::CreateOnMaker(1011, 77);
        QVERIFY(f.Load(*maker));
        QCOMPARE(maker->Count(), 0);
        // An unknown maker gives no rows and the same kind of report.
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Object DBID:1011, ID:77 not found in DataBase"));
    }

    void rowsCarryTheirFieldsAndTheClassIcon()
    {
        TFixture f(NewSmallCatalogue());
        const TData data = TKVElementTypeBookData::CreateOnMaker(1011, 1);
        QVERIFY(f.Load(*data));
        QCOMPARE(data->Count(), 1);
        QCOMPARE(data->WindowCaption(), QStringLiteral("Maker One (Производитель) - Типы элементов"));
        QCOMPARE(data->Cell(0, 0), QStringLiteral("BC547"));
        QCOMPARE(data->Cell(0, 1), QStringLiteral("C547"));
        // The description column shows its first line followed by "...".
        QCOMPARE(data->Cell(0, 2), QStringLiteral("Первая строка..."));
        QCOMPARE(data->Cell(0, 3), QStringLiteral("TO-92"));
        QCOMPARE(data->Cell(0, 4), QStringLiteral("Maker One"));
        // The image index comes from the class icon. Class 2 has none, so its rows get -1.
        QCOMPARE(data->RowImageIndex(0), 5);

        const TData resistors = TKVElementTypeBookData::CreateOnClass(1011, 2, false);
        QVERIFY(f.Load(*resistors));
        QCOMPARE(resistors->RowImageIndex(0), -1);
    }

    void descriptionLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("one line") << QStringLiteral("abc") << QStringLiteral("abc");
        // A line break followed by more text, even with nothing after a CR-LF pair, gives the
        // first line plus "...". A lone CR at the end is kept as it is.
        QTest::newRow("two lines") << QStringLiteral("abc\r\ndef") << QStringLiteral("abc...");
        QTest::newRow("line feed only") << QStringLiteral("abc\ndef") << QStringLiteral("abc...");
        QTest::newRow("break at the end") << QStringLiteral("abc\r") << QStringLiteral("abc\r");
        QTest::newRow("break pair at the end") << QStringLiteral("abc\r\n") << QStringLiteral("abc...");
        QTest::newRow("empty") << QString() << QString();
    }
    void descriptionLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(KVElementTypeDescriptionLine(text), line);
    }

    // The values of the class's base parameters come with the rows: as
    // many as T_PARAM holds for the listed element types, read without a
    // statement per element type.
    void baseParameterValuesAreAttached()
    {
        TFixture f(NewDemoDatabase());
        const quint32 classId = quint32(f.Rows(QStringLiteral(
            "SELECT ID FROM T_CLASS WHERE S_NAME = 'Транзисторы биполярные'")));
        const TData data = TKVElementTypeBookData::CreateOnClass(1000, classId, true);
        QVERIFY(f.Load(*data));
        // The reference count joins T_PARAM to base parameters and element types of the same
        // class, so it counts only values that a row of this list can carry.
        const int expected = f.Rows(QStringLiteral(
            "SELECT COUNT(*) FROM T_PARAM P JOIN T_BASE_PARAM B ON B.DBID = P.BASEPARAMDBID AND B.ID = P.BASEPARAMID "
            "JOIN T_ELEMENT_TYPE T ON T.DBID = P.ELEMENTTYPEDBID AND T.ID = P.ELEMENTTYPEID "
            "WHERE B.CLASSID = %1 AND T.CLASSID = %1").arg(classId));
        QVERIFY(expected > 0);
        QCOMPARE(data->LoadedParamCount(), expected);
        int attached = 0;
        // The values attached to the rows add up to the loaded count, so each value was attached
        // to exactly one row.
        data->ElementTypeList().ForEach(
            [&attached](const TKVElementType &ARecord) { attached += int(ARecord.ParamList().size()); });
        QCOMPARE(attached, expected);
        QCOMPARE(data->BPList()->Count(),
                 f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_BASE_PARAM WHERE CLASSID = %1").arg(classId)));
    }

    // A value in the base parameter's unit shows the number alone; another
    // unit, or a unit where the base parameter has none, shows its symbol.
    void baseParameterCellsAndCaptions()
    {
        TFixture f(NewSmallCatalogue());
        const TData data = TKVElementTypeBookData::CreateOnClass(1011, 1, true);
        QVERIFY(f.Load(*data));
        // Five fixed columns come first, then one per base parameter of class 1. The unit goes in
        // parentheses only when the base parameter has one.
        QCOMPARE(int(data->Columns().size()), 8);
        QCOMPARE(data->Columns().at(5).Caption, QStringLiteral("Напряжение (В)"));
        QCOMPARE(data->Columns().at(6).Caption, QStringLiteral("Сопротивление (Ом)"));
        QCOMPARE(data->Columns().at(7).Caption, QStringLiteral("Коэффициент"));
        for (int column = 5; column < 8; ++column)
            QCOMPARE(data->Columns().at(column).SortKind, skMagnitude);

        // The helper builds the expected text. AUnit false drops the symbol, which matches a value
        // stored in the column's own unit.
        const auto text = [](double AValue, bool AUnit, const char *AUnitSymbol) {
            return KVParamValueText(QString(), false, 0, svtDefault, AUnit, QString::fromUtf8(AUnitSymbol), false,
                                    false, true, false, 0, AValue, 0);
        };
        const int bc547 = RowOf(*data, 1);
        const int bc547b = RowOf(*data, 2);
        // BC547 stores 5 in В, the column's unit, so the cell reads "5" alone. 10 in кОм differs
        // from the column's Ом, so it keeps the symbol.
        QCOMPARE(data->Cell(bc547, 5), text(5, false, "В"));
        QCOMPARE(data->Cell(bc547, 5), QStringLiteral("5"));
        QCOMPARE(data->Cell(bc547, 6), text(10, true, "кОм"));
        QCOMPARE(data->Cell(bc547, 7), text(200, false, ""));
        QCOMPARE(data->Cell(bc547b, 5), text(12, false, ""));
        QCOMPARE(data->Cell(bc547b, 6), QString());
        // The column has no unit, so the В of the value is shown.
        QCOMPARE(data->Cell(bc547b, 7), text(3, true, "В"));
        QCOMPARE(data->Cell(RowOf(*data, 4), 5), QString());
    }

    // The first number of a base parameter cell orders it; cells without
    // one come first.
    void firstNumberSortKey_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("number");
        // Cells without a number get minus infinity, so they sort before any number.
        const double none = -qInf();
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("text") << QStringLiteral("NPN") << none;
        QTest::newRow("whole") << QStringLiteral("5") << 5.0;
        QTest::newRow("comma") << QStringLiteral("1,5 кОм") << 1.5;
        QTest::newRow("point") << QStringLiteral("2.25") << 2.25;
        QTest::newRow("range") << QStringLiteral("1...5 кОм") << 1.0;
        QTest::newRow("set") << QStringLiteral("10; 20") << 10.0;
        QTest::newRow("negative") << QStringLiteral("-40...85") << -40.0;
        QTest::newRow("exponent") << QStringLiteral("1,5E-6") << 1.5e-6;
        QTest::newRow("plus-minus") << QStringLiteral("+/-5%") << 5.0;
        QTest::newRow("mark in front") << QStringLiteral("<0,1") << 0.1;
        // An "E" not followed by an exponent ends the number: "3 Ed" gives 3.
        QTest::newRow("not an exponent") << QStringLiteral("3 Ed") << 3.0;
    }
    void firstNumberSortKey()
    {
        QFETCH(QString, cell);
        QFETCH(double, number);
        QCOMPARE(KVCellFirstNumber(cell), number);
        // "9" comes before "10" because the numbers are compared, not the text. Two cells without
        // a number still compare: NPN sorts before PNP.
        QVERIFY(KVCompareCells(skFirstNumber, QStringLiteral("9"), QStringLiteral("10")) < 0);
        QVERIFY(KVCompareCells(skFirstNumber, QString(), QStringLiteral("-1000")) < 0);
        QVERIFY(KVCompareCells(skFirstNumber, QStringLiteral("NPN"), QStringLiteral("PNP")) < 0);
    }

    // Nothing is deleted while another record refers to the element type.
    void deleteIsRefusedForEveryReference_data()
    {
        QTest::addColumn<QString>("reference");
        // Each row adds one record that refers to element type 5 (in the analogue rows, paired
        // with type 6), so exactly one reference blocks the delete.
        QTest::newRow("parameter") << QStringLiteral(
            "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, S_NAME) VALUES (1011, 50, 1011, 5, 'P')");
        QTest::newRow("pin") << QStringLiteral(
            "INSERT INTO T_PIN (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM, S_NAME) VALUES (1011, 50, 1011, 5, 1, "
            "'A')");
        QTest::newRow("price") << QStringLiteral(
            "INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID) VALUES (50, 1011, 5)");
        QTest::newRow("stock") << QStringLiteral(
            "INSERT INTO T_ELEMENT_AVAIL (ID, ELEMENTTYPEDBID, ELEMENTTYPEID) VALUES (50, 1011, 5)");
        QTest::newRow("project item") << QStringLiteral(
            "INSERT INTO T_PROJECT_ITEM (ID, ELEMENTTYPEDBID, ELEMENTTYPEID) VALUES (50, 1011, 5)");
        QTest::newRow("analogue, primary") << QStringLiteral(
            "INSERT INTO T_ELEMENT_ANALOG (DBID, ID, PELEMENTTYPEDBID, PELEMENTTYPEID, AELEMENTTYPEDBID, "
            "AELEMENTTYPEID) VALUES (1011, 50, 1011, 5, 1011, 6)");
        QTest::newRow("analogue, analogue") << QStringLiteral(
            "INSERT INTO T_ELEMENT_ANALOG (DBID, ID, PELEMENTTYPEDBID, PELEMENTTYPEID, AELEMENTTYPEDBID, "
            "AELEMENTTYPEID) VALUES (1011, 50, 1011, 6, 1011, 5)");
        QTest::newRow("nothing") << QString();
    }
    void deleteIsRefusedForEveryReference()
    {
        QFETCH(QString, reference);
        TFixture f(NewSmallCatalogue());
        if (!reference.isEmpty())
            KVConnTest::Execute(f.File, {reference});
        const TData data = TKVElementTypeBookData::CreateOnClass(1011, 1, false);
        QVERIFY(f.Load(*data));
        const int types = f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE"));
        const TKVBookResult result = data->DeleteRecord(f.Dm(), 1011, 5);
        const int left = f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE ID = 5"));
        if (reference.isEmpty()) {
            QCOMPARE(result, brDone);
            QCOMPARE(left, 0);
        } else {
            QCOMPARE(result, brReferenced);
            QCOMPARE(left, 1);
            QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")), types);
            // A refused delete leaves the row loaded in the list as well as in the table.
            QVERIFY(data->IndexOfKey(KVCatalogueKey(1011, 5)) >= 0);
        }
        QCOMPARE(f.C.Messages.Count(), 0);
    }

    // Rebinding binds what matches by UPID (any case) and unit, counts only
    // the parameters that got a base parameter, and leaves the others.
    void rebindingCountsWhatItBound_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<quint32>("elementType");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("bound");
        // Class 1 gets a second base parameter with UPID "r", in кОм (base
        // parameter 5; base parameter 2 "R" is in Ом). Parameters added
        // unbound: 61 "vcc" В → base 1; 62 "r" кОм → base 5, the one of
        // its unit; 63 "vcc" with flag 4 stays; 64 "hfe" without unit →
        // base 3; 65 "Hfe" with unit В (base 3 has none) stays; 66 "vcc" of
        // the base level (DBID 0) stays; 67 on type 2: "VCC" В → base 1;
        // 68 on R1 (class 2): "r" Ом → base 4.
        QTest::newRow("class, one element type")
            << int(etsdmOnClassWithBaseParam) << quint32(1) << 3 << SL({"61:1", "62:5", "64:3"});
        QTest::newRow("class, all element types")
            << int(etsdmOnClassWithBaseParam) << quint32(0) << 4 << SL({"61:1", "62:5", "64:3", "67:1"});
        QTest::newRow("class without base parameter columns, all")
            << int(etsdmOnClass) << quint32(0) << 4 << SL({"61:1", "62:5", "64:3", "67:1"});
        QTest::newRow("name search, each to its own class")
            << int(etsdmOnElementTypeName) << quint32(0) << 5 << SL({"61:1", "62:5", "64:3", "67:1", "68:4"});
        QTest::newRow("name search, one element type of another class")
            << int(etsdmOnElementTypeName) << quint32(7) << 1 << SL({"68:4"});
    }
    void rebindingCountsWhatItBound()
    {
        QFETCH(int, mode);
        QFETCH(quint32, elementType);
        QFETCH(int, count);
        QFETCH(QStringList, bound);
        TFixture f(NewSmallCatalogue());
        const QString insert = QStringLiteral(
            "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, S_NAME, UPID, V_FLAG) "
            "VALUES (%1, %2, 1011, %3, %4, %5, 'P', '%6', %7)");
        KVConnTest::Execute(f.File, {QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, "
                                                    "UNITID, S_NAME, V_SELVALTYPE, UPID) VALUES (1011, 5, 1011, 1, "
                                                    "1011, 3, 'Сопротивление 2', 0, 'r')"),
                                     insert.arg(1011).arg(61).arg(1).arg(1011).arg(1).arg(QStringLiteral("vcc")).arg(0),
                                     insert.arg(1011).arg(62).arg(1).arg(1011).arg(3).arg(QStringLiteral("r")).arg(0),
                                     insert.arg(1011).arg(63).arg(1).arg(1011).arg(1).arg(QStringLiteral("vcc")).arg(4),
                                     insert.arg(1011).arg(64).arg(1).arg(QStringLiteral("NULL"), QStringLiteral("NULL"))
                                         .arg(QStringLiteral("hfe")).arg(0),
                                     insert.arg(1011).arg(65).arg(1).arg(1011).arg(1).arg(QStringLiteral("Hfe")).arg(0),
                                     insert.arg(0).arg(66).arg(1).arg(1011).arg(1).arg(QStringLiteral("vcc")).arg(0),
                                     insert.arg(1011).arg(67).arg(2).arg(1011).arg(1).arg(QStringLiteral("VCC")).arg(0),
                                     insert.arg(1011).arg(68).arg(7).arg(1011).arg(2).arg(QStringLiteral("r")).arg(0)});
        TData data;
        if (mode == etsdmOnElementTypeName)
            data = TKVElementTypeBookData::CreateOnTypeName(QStringLiteral("*"));
        else
            data = TKVElementTypeBookData::CreateOnClass(1011, 1, mode == etsdmOnClassWithBaseParam);
        QVERIFY(f.Load(*data));
        bool ok = false;
        // An element type of 0 goes with a DBID of 0, which rebinds every loaded type. A nonzero
        // id restricts the run to that single type.
        const quint32 changed = data->ParamRebinding(f.Dm(), f.Progress, elementType ? 1011 : 0, elementType, &ok);
        QVERIFY(ok);
        QCOMPARE(int(changed), count);
        // Each bound parameter reads as "ID:BASEPARAMID", sorted, and only the added parameters
        // (IDs above 60) are read.
        QCOMPARE(Column(f.File, QStringLiteral("SELECT ID || ':' || BASEPARAMID FROM T_PARAM WHERE ID > 60 AND "
                                               "BASEPARAMID IS NOT NULL")),
                 bound);
        // Nothing was bound twice: a second run finds nothing to do.
        QCOMPARE(data->ParamRebinding(f.Dm(), f.Progress, elementType ? 1011 : 0, elementType), 0u);
        QCOMPARE(f.C.Messages.Count(), 0);
    }

    void rebindingIsRefusedOnAReadOnlyDatabase()
    {
        TFixture f(NewSmallCatalogue());
        KVConnTest::Execute(f.File, {QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, "
                                                    "UNITDBID, UNITID, S_NAME, UPID) VALUES (1011, 61, 1011, 1, "
                                                    "1011, 1, 'P', 'VCC')")});
        const TData data = TKVElementTypeBookData::CreateOnClass(1011, 1, true);
        QVERIFY(f.Load(*data));
        // With the read-only flag in force, the run returns 0 and parameter 61 keeps a NULL base
        // parameter.
        f.Dm().Options().ReadOnlyInForce = true;
        QCOMPARE(data->ParamRebinding(f.Dm(), f.Progress, 0, 0), 0u);
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE ID = 61 AND BASEPARAMID IS NULL")), 1);
    }

    // A change seen by an open list follows the list's selection: a renamed
    // type leaves a name search, a moved type leaves its old class and
    // enters the new one, a changed value shows in its column.
    void externalUpdateFollowsTheSelection()
    {
        TFixture f(NewSmallCatalogue());
        const TData byName = TKVElementTypeBookData::CreateOnTypeName(QStringLiteral("BC547*"));
        const TData oldClass = TKVElementTypeBookData::CreateOnClass(1011, 1, true);
        const TData newClass = TKVElementTypeBookData::CreateOnClass(1011, 2, true);
        for (TKVElementTypeBookData *data : {byName.get(), oldClass.get(), newClass.get()})
            QVERIFY(f.Load(*data));

        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_ELEMENT_TYPE SET S_TYPENAME = 'KT315' WHERE ID = 2")});
        // After the rename, BC547B no longer matches "BC547*", so the name list reports it as not
        // found. The class list still holds it and takes the new name.
        QCOMPARE(byName->ReloadOne(f.Dm(), 1011, 2, nullptr), brNotFound);
        QCOMPARE(oldClass->ReloadOne(f.Dm(), 1011, 2, nullptr), brDone);
        QCOMPARE(oldClass->Cell(RowOf(*oldClass, 2), 0), QStringLiteral("KT315"));

        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_ELEMENT_TYPE SET CLASSID = 2 WHERE ID = 1"),
                                     QStringLiteral("UPDATE T_PARAM SET BASEPARAMID = 4, V_TYPEVAL = 47 WHERE ID = 2")});
        QCOMPARE(oldClass->ReloadOne(f.Dm(), 1011, 1, nullptr), brNotFound);
        bool appended = false;
        // The type is new to class 2's list, so it is appended rather than changed in place.
        QCOMPARE(newClass->ReloadOne(f.Dm(), 1011, 1, &appended), brDone);
        QVERIFY(appended);
        const int row = RowOf(*newClass, 1);
        QVERIFY(row >= 0);
        QCOMPARE(newClass->RowImageIndex(row), -1);
        // Only the value of the new class's base parameter is read.
        QCOMPARE(newClass->ElementTypeList().Items(row)->ParamList().size(), size_t(1));
        // The value is stored in кОм while the column's unit is Ом, so the cell keeps the symbol.
        QCOMPARE(newClass->Cell(row, 5), KVParamValueText(QString(), false, 0, svtDefault, true,
                                                          QStringLiteral("кОм"), false, false, true, false, 0, 47, 0));
    }

    // In a parametric search a type is shown when the criteria hold as the
    // union says; one without a value of the class is never shown.
    void parametricSearchCombinesTheCriteria_data()
    {
        QTest::addColumn<int>("union_");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all") << int(psuMatchAll) << SL({"BC547"});
        QTest::newRow("any") << int(psuAny) << SL({"BC547", "BC547B"});
    }
    void parametricSearchCombinesTheCriteria()
    {
        QFETCH(int, union_);
        QFETCH(QStringList, names);
        TFixture f(NewSmallCatalogue());
        TKVParamSearchList criteria;
        criteria.SetPSClassData(1011, 1);
        criteria.SetParamSearchUnion(IndexToParamSearchUnion(union_));
        criteria.AddData(1011, 1, QString(), false, pstLoENumeric, 50, 0, QString(), false, false);
        criteria.AddData(1011, 3, QString(), false, pstGoENumeric, 100, 0, QString(), false, false);
        const TData data = TKVElementTypeBookData::CreateOnParamSearch(&criteria);
        // The list still holds both criteria after the source is cleared, so it keeps its own
        // copy.
        criteria.Clear();
        QVERIFY(f.Load(*data));
        QCOMPARE(Names(*data), names);
        QCOMPARE(data->ParamSearchList()->Count(), 2);
        // A "*" marks the columns that carry a criterion. Сопротивление has none.
        QCOMPARE(data->Columns().at(5).Caption, QStringLiteral("Напряжение (В) *"));
        QCOMPARE(data->Columns().at(6).Caption, QStringLiteral("Сопротивление (Ом)"));
        QCOMPARE(data->Columns().at(7).Caption, QStringLiteral("Коэффициент *"));
    }

    // The information pop-up of a base parameter column tells the last
    // criterion on it in words.
    void criterionInWords_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // The numbers are formatted by KVGeneralNumberText, so the expected text follows the same
        // locale as the code under test.
        const QString five = KVGeneralNumberText(5);
        const QString half = KVGeneralNumberText(0.5);
        QTest::newRow("equal") << int(pstNumeric) << QStringLiteral("равно %1").arg(five);
        QTest::newRow("at least") << int(pstGoENumeric) << QStringLiteral("больше или равно %1").arg(five);
        QTest::newRow("at most") << int(pstLoENumeric) << QStringLiteral("меньше или равно %1").arg(five);
        QTest::newRow("range") << int(pstNumericInRange) << QStringLiteral("от %1 до %2").arg(five, half);
        QTest::newRow("text") << int(pstSubString) << QStringLiteral("содержит \" NPN \"");
        QTest::newRow("logic") << int(pstLogic) << QStringLiteral("содержит логическое значение \" Да \"");
        QTest::newRow("any") << int(pstAny) << QStringLiteral("содержит любое значение");
        QTest::newRow("allows") << int(pstAllowsValue) << QStringLiteral("допускает значение %1").arg(five);
        QTest::newRow("overlaps") << int(pstRangeOverlaps)
                                  << QStringLiteral("диапазон пересекается с %1…%2").arg(five, half);
    }
    void criterionInWords()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        TKVBaseParamList baseParams(1011, 1);
        const TKVBaseParam *param =
            baseParams.AddData(1011, 2, 1011, 3, QStringLiteral("Сопротивление"), QStringLiteral("Номинал"),
                               svtMinOnly, QStringLiteral("R"), {}, {}, {}, QStringLiteral("кОм"), true);
        TKVParamSearchList criteria;
        // Two criteria sit on base parameter 2. The pop-up words only the second one, which is the
        // one that varies per row.
        criteria.AddData(1011, 2, QString(), false, pstAny, 1, 1, QStringLiteral("x"), false, true);
        criteria.AddData(1011, 2, QString(), false, IndexToParamSearchType(type), 5, 0.5, QStringLiteral("NPN"), true,
                         false);
        QCOMPARE(KVBaseParamInfoLines(*param, &criteria),
                 QStringList({QStringLiteral("Сопротивление (кОм) *"), QStringLiteral("Номинал"),
                              KVSelectValueTypeCaption(svtMinOnly), text}));
        // Without criteria, the last line of the pop-up is empty.
        QCOMPARE(KVBaseParamInfoLines(*param, nullptr).constLast(), QString());
    }

    void searchListCopiesAndFindsByKey()
    {
        TKVParamSearchList source;
        source.SetPSClassData(1011, 1);
        source.SetParamSearchUnion(psuAny);
        source.AddData(1011, 2, QStringLiteral("R"), false, pstNumeric, 1, 0, QString(), false, false);
        source.AddData(1011, 3, QString(), false, pstAny, 0, 0, QString(), false, true);
        source.AddData(1011, 2, QString(), false, pstSubString, 0, 0, QString(300, u'x'), false, false);
        TKVParamSearchList copy;
        copy.Assign(&source);
        QCOMPARE(copy.Count(), 3);
        QCOMPARE(copy.PSClassId(), 1u);
        QCOMPARE(copy.ParamSearchUnion(), psuAny);
        // FindIndexByPKey returns the first entry for the key (index 0), while LastItemByPKey
        // returns the last (index 2).
        QCOMPARE(copy.FindIndexByPKey(1011, 2), 0);
        QCOMPARE(copy.LastItemByPKey(1011, 2)->SearchType, pstSubString);
        // The 300-character text is cut to KVDescriptionLength when it is copied.
        QCOMPARE(int(copy.Items(2).StrVal.size()), KVDescriptionLength);
        QVERIFY(!copy.ExistsItemByPKey(1011, 4));
        int walked = 0;
        for (copy.First(); !copy.Eof(); copy.Next())
            walked += copy.GetRecord().has_value() ? 1 : 0;
        QCOMPARE(walked, 3);
        // Assigning null empties the list and resets the class to 0 and the union to psuMatchAll.
        copy.Assign(nullptr);
        QVERIFY(copy.Empty());
        QCOMPARE(copy.PSClassId(), 0u);
        QCOMPARE(copy.ParamSearchUnion(), psuMatchAll);
    }

    void localConfigKeyFollowsTheMode()
    {
        const TData byClass = TKVElementTypeBookData::CreateOnClass(1011, 7, true);
        TKVLocalConfigKey key = byClass->LocalConfigKey(false);
        QCOMPARE(key.ObjType, 21);
        QCOMPARE(key.ObjMode.value_or(-1), 2);
        QCOMPARE(key.ObjId.value_or(0), 7u);
        QVERIFY(key.MatchMode);
        const TData select = TKVElementTypeBookData::CreateOnClass(1011, 7, false);
        // With the flag set, the key takes another object type and mode and carries no object ids.
        key = select->LocalConfigKey(true);
        QCOMPARE(key.ObjType, 37);
        QCOMPARE(key.ObjMode.value_or(-1), 1);
        QVERIFY(!key.ObjDBId && !key.ObjId);
        // The maker mode keys on the maker's id, while the marking mode carries no object id.
        key = TKVElementTypeBookData::CreateOnMaker(1011, 3)->LocalConfigKey(false);
        QCOMPARE(key.ObjMode.value_or(-1), 3);
        QCOMPARE(key.ObjId.value_or(0), 3u);
        key = TKVElementTypeBookData::CreateOnMarking(QStringLiteral("x"))->LocalConfigKey(false);
        QCOMPARE(key.ObjMode.value_or(-1), 6);
        QVERIFY(!key.ObjId);
    }
};

QTEST_GUILESS_MAIN(TestElementTypeBook)
#include "test_elementtypebook.moc"

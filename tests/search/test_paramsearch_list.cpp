// The element type list in the parametric search mode: where every
// condition is numeric it keeps the rows of the class whose keys the kept
// parameter rows found, and shows exactly what the search statement joined
// to the class shows; other conditions still go through the statement.

#include "catalogue/core/ElementTypeBook.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"
#include "search/core/KeptParamValues.h"
#include "search/core/ParamSearchEngine.h"
#include "tests/catalogue/ElementTypeTestSupport.h"
#include "tests/search/MagnitudeTestSupport.h"

#include <QtTest>

#include <memory>

using namespace KVBookTest;
using namespace KVSearchTest;

namespace {

// The conditions of a row of a table (the list itself is not copied).
struct TConditions
{
    quint32 ClassId = 0;
    TKVParamSearchUnion Union = psuMatchAll;
    QVector<TKVParamSearchData> Items;
};

TKVParamSearchData Condition(quint32 AId, TKVParamSearchType AType, double AF1 = 0, double AF2 = 0,
                             const QString &AText = QString())
{
    TKVParamSearchData data;
    data.BaseParamDBId = 1011;
    data.BaseParamId = AId;
    data.SearchType = AType;
    data.Float1Val = AF1;
    data.Float2Val = AF2;
    data.StrVal = AText;
    return data;
}

std::unique_ptr<TKVParamSearchList> List(const TConditions &AConditions)
{
    auto list = std::make_unique<TKVParamSearchList>();
    list->SetPSClassData(1011, AConditions.ClassId);
    list->SetParamSearchUnion(AConditions.Union);
    for (const TKVParamSearchData &c : AConditions.Items)
        list->AddData(c);
    return list;
}

// What a load of the list gives: the names of the rows (all of them, and
// those shown), each row's cells, the values attached, and whether the
// found keys made the rows.
struct TLoaded
{
    QStringList Rows;
    QStringList Shown;
    QStringList Cells;
    int Values = 0;
    bool ByKeys = false;
};

struct TFixture
{
    QString File;
    TConnectedDm C;
    TKVNoProgress Progress;

    explicit TFixture(const QString &AFile) : File(AFile), C(File) {}
    TdmMain &Dm() { return *C.Dm; }

    TLoaded Load(TKVElementTypeBookData &AData, bool AUseKept)
    {
        KVInstallParamSearchStatement(AUseKept);
        if (!AData.LoadData(Dm(), Progress))
            qFatal("load failed");
        TLoaded loaded;
        for (int row = 0; row < AData.Count(); ++row) {
            loaded.Rows << AData.Cell(row, 0);
            if (AData.RowShowing(row))
                loaded.Shown << AData.Cell(row, 0);
            QStringList cells;
            for (int column = 0; column < AData.Columns().size(); ++column)
                cells << AData.Cell(row, column);
            loaded.Cells << cells.join(QLatin1Char('|'));
        }
        loaded.Rows.sort();
        loaded.Shown.sort();
        loaded.Cells.sort();
        loaded.Values = AData.LoadedParamCount();
        loaded.ByKeys = AData.SearchFoundKeys() != nullptr;
        return loaded;
    }
    TLoaded Load(const TConditions &AConditions, bool AUseKept)
    {
        const auto data = TKVElementTypeBookData::CreateOnParamSearch(List(AConditions).get());
        return Load(*data, AUseKept);
    }
};

} // namespace

Q_DECLARE_METATYPE(TConditions)

class TestParamSearchList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }
    void init() { TKVKeptParamValues::Clear(); }
    void cleanupTestCase() { KVInstallParamSearchStatement(); }

    // The rows of the list, searched through the kept rows, are the rows of
    // the statement: each kind of numeric condition, both unions, and a
    // text condition (alone or beside a numeric one), which the statement
    // answers.
    void rowsAgreeWithTheStatement_data()
    {
        QTest::addColumn<TConditions>("conditions");
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<QStringList>("found");
        const auto row = [](const char *AName, quint32 AClass, TKVParamSearchUnion AUnion,
                            const QVector<TKVParamSearchData> &AConditions, bool AByKeys, const QStringList &AFound) {
            QTest::newRow(AName) << TConditions{AClass, AUnion, AConditions} << AByKeys << AFound;
        };
        row("от 10n до 1мк", 1, psuMatchAll, {Condition(1, pstNumericInRange, 1e4, 1e6)}, true,
            SL({"C0u1", "C100n", "C47000p"}));
        row("равно 100n", 1, psuMatchAll, {Condition(1, pstNumeric, 1e5)}, true, SL({"C0u1", "C100n"}));
        row("до 10n", 1, psuMatchAll, {Condition(1, pstLoENumeric, 1e4)}, true, SL({"C5000 no unit"}));
        row("nothing found", 1, psuMatchAll, {Condition(1, pstGoENumeric, 1e9)}, true, QStringList());
        row("допускает 3,3", 2, psuMatchAll, {Condition(2, pstAllowsValue, 3.3)}, true,
            SL({"1800-3600mV", "ATmega328P", "from 2V7", "typ 3V3"}));
        // One condition per base parameter: the first.
        row("two on one base parameter", 2, psuMatchAll,
            {Condition(2, pstRangeOverlaps, 4, 6), Condition(2, pstGoENumeric, 3)}, true,
            SL({"3V6-5V5", "ATmega328P", "from 2V7", "typ 5V"}));
        row("both of two", 2, psuMatchAll, {Condition(2, pstRangeOverlaps, 4, 6), Condition(3, pstNumeric, 5)},
            true, QStringList());
        row("either of two", 2, psuAny, {Condition(2, pstNumeric, 5), Condition(3, pstNumeric, 5)}, true,
            SL({"slew 5", "typ 5V"}));
        row("text", 1, psuMatchAll, {Condition(1, pstSubString, 0, 0, QStringLiteral("керам"))}, false,
            SL({"C100n", "C47000p"}));
        row("text or number", 2, psuAny,
            {Condition(3, pstSubString, 0, 0, QStringLiteral("КЕРАМ")), Condition(2, pstNumeric, 5)}, false,
            SL({"slew 5", "typ 5V"}));
    }
    void rowsAgreeWithTheStatement()
    {
        QFETCH(TConditions, conditions);
        QFETCH(bool, byKeys);
        QFETCH(QStringList, found);
        TFixture f(NewMagnitudeCatalogue());
        KVConnTest::Execute(f.File,
                            {QStringLiteral("UPDATE T_PARAM SET S_STRVAL = 'Керамический' WHERE ID IN (1, 2, 18)")});
        const TLoaded statement = f.Load(conditions, false);
        QVERIFY(!statement.ByKeys);
        QCOMPARE(statement.Rows, found);
        QCOMPARE(statement.Shown, found);
        // One value of a base parameter each.
        QCOMPARE(statement.Values, int(found.size()));
        // Twice: the rows read for the search, then the rows kept.
        for (int pass = 0; pass < 2; ++pass) {
            const TLoaded kept = f.Load(conditions, true);
            QCOMPARE(kept.ByKeys, byKeys);
            QCOMPARE(kept.Rows, found);
            QCOMPARE(kept.Shown, found);
            QCOMPARE(kept.Cells, statement.Cells);
            QCOMPARE(kept.Values, statement.Values);
        }
    }

    // A value changed by plain SQL on another attachment takes one type out
    // of the result and brings another in at the next load of the same list;
    // a type re-read after the change is hidden as before.
    void plainWriteChangesTheRows()
    {
        TFixture f(NewMagnitudeCatalogue());
        const TConditions conditions{1, psuMatchAll, {Condition(1, pstNumericInRange, 1e4, 1e6)}};
        const auto data = TKVElementTypeBookData::CreateOnParamSearch(List(conditions).get());
        TLoaded kept = f.Load(*data, true);
        QVERIFY(kept.ByKeys);
        QCOMPARE(kept.Shown, SL({"C0u1", "C100n", "C47000p"}));

        // C47000p becomes 4,7 пФ, C2u2 becomes 0,22 мкФ.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_PARAM SET V_TYPEVAL = 4.7 WHERE ID = 1"),
                                     QStringLiteral("UPDATE T_PARAM SET V_TYPEVAL = 0.22 WHERE ID = 4")});
        // The loaded list tests a re-read type on its own values.
        QCOMPARE(data->ReloadOne(f.Dm(), 1011, 1, nullptr), brDone);
        QVERIFY(!data->RowShowing(data->IndexOfKey(KVCatalogueKey(1011, 1))));

        kept = f.Load(*data, true);
        QVERIFY(kept.ByKeys);
        QCOMPARE(kept.Rows, SL({"C0u1", "C100n", "C2u2"}));
        QCOMPARE(kept.Shown, kept.Rows);
        const TLoaded statement = f.Load(conditions, false);
        QCOMPARE(statement.Rows, kept.Rows);
        QCOMPARE(statement.Cells, kept.Cells);
    }
};

QTEST_GUILESS_MAIN(TestParamSearchList)
#include "test_paramsearch_list.moc"

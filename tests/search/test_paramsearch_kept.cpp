// The parameter rows the parametric search keeps in memory: every write to
// T_PARAM, by the program or by plain SQL on another attachment, is seen by
// the next search; a database without the change notes searches with the
// statement; the kept rows answer what the statement answers.

#include "catalogue/core/ParamBook.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "schema/KVProgramTables.h"
#include "search/core/KeptParamValues.h"
#include "search/core/ParamSearchEngine.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/search/MagnitudeTestSupport.h"

#include <QtTest>

#include <algorithm>

using namespace KVBookTest;
using namespace KVSearchTest;

namespace {

TKVParamSearchData Condition(quint32 AId, TKVParamSearchType AType, double AF1, double AF2 = 0,
                             quint32 ADBId = 1011)
{
    TKVParamSearchData data;
    data.BaseParamDBId = ADBId;
    data.BaseParamId = AId;
    data.SearchType = AType;
    data.Float1Val = AF1;
    data.Float2Val = AF2;
    return data;
}

// "Ёмкость от 10n до 1мк" (in пФ, the base parameter's unit).
struct TCapacitance : TKVParamSearchList
{
    TCapacitance()
    {
        SetPSClassData(1011, 1);
        AddData(Condition(1, pstNumericInRange, 1e4, 1e6));
    }
};

std::vector<TKVPKey> Sorted(std::vector<TKVPKey> AKeys)
{
    std::sort(AKeys.begin(), AKeys.end());
    return AKeys;
}

// The names of the element types, sorted.
QStringList Names(const QString &AFile, const std::vector<TKVPKey> &AKeys)
{
    QStringList list;
    for (TKVPKey key : AKeys)
        list << KVConnTest::Scalar(AFile, QStringLiteral("SELECT S_TYPENAME FROM T_ELEMENT_TYPE WHERE DBID = 1011 AND "
                                                         "ID = %1")
                                              .arg(quint32(key & 0xffffffffu)))
                    .toString();
    list.sort();
    return list;
}

struct TFixture
{
    QString File;
    TConnectedDm C;

    explicit TFixture(const QString &AFile) : File(AFile), C(File) {}
    TdmMain &Dm() { return *C.Dm; }

    std::vector<TKVPKey> Search(const TKVParamSearchList &AConditions)
    {
        std::vector<TKVPKey> keys;
        if (!Dm().MainWork().Read([&](TKVWork &W) { keys = KVFindElementTypesByParamSearch(W, AConditions); }))
            qFatal("search failed");
        return Sorted(keys);
    }
    std::vector<TKVPKey> Statement(const TKVParamSearchList &AConditions)
    {
        std::vector<TKVPKey> keys;
        if (!Dm().MainWork().Read([&](TKVWork &W) {
                keys = KVFindElementTypesByStatement(W, KVPlanParamSearch(W, AConditions));
            }))
            qFatal("search failed");
        return Sorted(keys);
    }
    QStringList Found(const TKVParamSearchList &AConditions) { return Names(File, Search(AConditions)); }
};

} // namespace

class TestParamSearchKept : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }
    void init() { TKVKeptParamValues::Clear(); }

    // A write through plain SQL on an attachment of its own (as another
    // seat or a tool writes) changes what the next search finds, though the
    // rows of the searched base parameter were kept by the search before.
    void plainWritesAreSeen_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("value changed") << SL({"UPDATE T_PARAM SET V_TYPEVAL = 470 WHERE ID = 1"})
                                       << SL({"C0u1", "C100n"});
        QTest::newRow("unit changed") << SL({"UPDATE T_PARAM SET UNITID = 2 WHERE ID = 1"})
                                      << SL({"C0u1", "C100n"});
        QTest::newRow("row deleted") << SL({"DELETE FROM T_PARAM WHERE ID = 2"}) << SL({"C0u1", "C47000p"});
        QTest::newRow("row added") << SL({"INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                                          "VALUES (1011, 7, 1011, 1, 'C220n')",
                                          "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, "
                                          "BASEPARAMID, UNITDBID, UNITID, S_NAME, V_TYPEVAL) VALUES "
                                          "(1011, 7, 1011, 7, 1011, 1, 1011, 2, 'P', 220)"})
                                   << SL({"C0u1", "C100n", "C220n", "C47000p"});
        QTest::newRow("moved to another base parameter")
            << SL({"UPDATE T_PARAM SET BASEPARAMID = 2 WHERE ID = 3"}) << SL({"C100n", "C47000p"});
        QTest::newRow("moved to the searched base parameter")
            << SL({"UPDATE T_PARAM SET BASEPARAMID = 1, UNITID = 2, V_MINVAL = NULL, V_MAXVAL = NULL, "
                   "V_TYPEVAL = 33 WHERE ID = 12"})
            << SL({"3V6-5V5", "C0u1", "C100n", "C47000p"});
        QTest::newRow("other base parameter only") << SL({"UPDATE T_PARAM SET V_TYPEVAL = 47 WHERE ID = 15"})
                                                   << SL({"C0u1", "C100n", "C47000p"});
    }
    void plainWritesAreSeen()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, found);
        TFixture f(NewMagnitudeCatalogue());
        const TCapacitance conditions;
        QCOMPARE(f.Found(conditions), SL({"C0u1", "C100n", "C47000p"}));
        // The second search uses the kept rows.
        const quint64 reads = TKVKeptParamValues::Reads();
        QCOMPARE(f.Found(conditions), SL({"C0u1", "C100n", "C47000p"}));
        QCOMPARE(TKVKeptParamValues::Reads(), reads);

        KVConnTest::Execute(f.File, statements);
        QCOMPARE(f.Found(conditions), found);
        QCOMPARE(f.Search(conditions), f.Statement(conditions));
    }

    // A write the program makes (the parameter card's store) is seen too.
    void programWritesAreSeen()
    {
        TFixture f(NewMagnitudeCatalogue());
        const TCapacitance conditions;
        QCOMPARE(f.Found(conditions), SL({"C0u1", "C100n", "C47000p"}));
        TKVParam param(1011, 3, 1011, 3);
        QCOMPARE(KVLoadParam(f.Dm(), 1011, 3, param), brDone);
        param.UpdateUnitData(1011, 1, QStringLiteral("пФ")); // 0,1 пФ
        QVERIFY(KVUpdateParam(f.Dm(), param));
        QCOMPARE(f.Found(conditions), SL({"C100n", "C47000p"}));
    }

    // Transactions commit in another order than they wrote: a write made
    // before the search read its rows but committed after it is still seen.
    void writeCommittedLaterIsSeen()
    {
        TFixture f(NewMagnitudeCatalogue());
        const TCapacitance conditions;
        TKVConnection first;
        first.Attach(f.File);
        first.Transaction().Start();
        TKVQuery(first, QStringLiteral("UPDATE T_PARAM SET V_TYPEVAL = 470 WHERE ID = 1")).Execute();
        TKVConnection second;
        second.Attach(f.File);
        second.Transaction().Start();
        TKVQuery(second, QStringLiteral("UPDATE T_PARAM SET V_TYPEVAL = 2.2 WHERE ID = 4")).Execute();
        second.Transaction().Commit();
        QCOMPARE(f.Found(conditions), SL({"C0u1", "C100n", "C47000p"}));
        first.Transaction().Commit();
        QCOMPARE(f.Found(conditions), SL({"C0u1", "C100n"}));
        // A write undone leaves the kept rows as they were.
        first.Transaction().Start();
        TKVQuery(first, QStringLiteral("UPDATE T_PARAM SET V_TYPEVAL = 100 WHERE ID = 1")).Execute();
        first.Transaction().Rollback();
        QCOMPARE(f.Found(conditions), SL({"C0u1", "C100n"}));
        first.Detach();
        second.Detach();
    }

    // Within one transaction a base parameter is noted again when its note
    // was undone (a savepoint rolled back): the later write is still seen.
    void noteUndoneWithASavepoint()
    {
        TFixture f(NewMagnitudeCatalogue());
        const TCapacitance conditions;
        QCOMPARE(f.Found(conditions), SL({"C0u1", "C100n", "C47000p"}));
        TKVConnection other;
        other.Attach(f.File);
        other.Transaction().Start();
        other.ExecuteImmediate(QStringLiteral("SAVEPOINT BEFORE_CHANGE"));
        other.ExecuteImmediate(QStringLiteral("UPDATE T_PARAM SET V_TYPEVAL = 470 WHERE ID = 1"));
        other.ExecuteImmediate(QStringLiteral("ROLLBACK TO SAVEPOINT BEFORE_CHANGE"));
        other.ExecuteImmediate(QStringLiteral("DELETE FROM T_PARAM WHERE ID = 2"));
        other.Transaction().Commit();
        other.Detach();
        QCOMPARE(f.Found(conditions), SL({"C0u1", "C47000p"}));
    }

    // A database the program cannot change (no notes of its parameter
    // writes) is searched by the statement, with the same answer; one made
    // before the notes gets them when the program opens it.
    void withoutNotesTheStatementSearches()
    {
        const QString file = NewMagnitudeCatalogue();
        {
            TKVConnection plain;
            plain.Attach(file);
            QVERIFY(!KVParamChangesNoted(plain));
            TKVUnitOfWork work(plain);
            std::vector<TKVPKey> keys;
            bool available = true;
            const quint64 reads = TKVKeptParamValues::Reads();
            QVERIFY(work.Read([&](TKVWork &W) {
                available = TKVKeptParamValues::Available(W);
                keys = KVFindElementTypesByParamSearch(W, TCapacitance());
            }));
            QVERIFY(!available);
            QCOMPARE(TKVKeptParamValues::Reads(), reads);
            QCOMPARE(Names(file, Sorted(keys)), SL({"C0u1", "C100n", "C47000p"}));
            work.ClearStatements();
            plain.Detach();
        }
        TFixture f(file);
        TKVConnection check;
        check.Attach(file);
        QVERIFY(KVParamChangesNoted(check));
        check.Detach();
        QCOMPARE(f.Found(TCapacitance()), SL({"C0u1", "C100n", "C47000p"}));
    }

    // The kept rows answer what the statement answers, for every kind of
    // numeric condition on the values of the demonstration database (whose
    // parameters are stored in several units) and pairs of conditions
    // under both unions, after the rows were kept by earlier searches.
    void keptRowsAgreeWithTheStatement()
    {
        TFixture f(KVCatalogueTest::NewDemoDatabase());
        struct TSample { quint32 DBId, ClassId, Id; double Number; };
        std::vector<TSample> samples;
        QVERIFY(f.Dm().MainWork().Read([&](TKVWork &W) {
            TKVQuery &q = W.Query(QStringLiteral(
                "SELECT TBP.DBID, TBP.CLASSID, TBP.ID, (SELECT FIRST 1 COALESCE(V_TYPEVAL, V_MINVAL, V_MAXVAL) FROM T_PARAM P "
                "WHERE P.BASEPARAMDBID = TBP.DBID AND P.BASEPARAMID = TBP.ID AND "
                "COALESCE(V_TYPEVAL, V_MINVAL, V_MAXVAL) IS NOT NULL ORDER BY P.ID DESC) AS NUM "
                "FROM T_BASE_PARAM TBP ORDER BY TBP.CLASSID, TBP.ID"));
            for (q.Open(); !q.Eof(); q.Next()) {
                if (!q.IsNull(QStringLiteral("NUM")))
                    samples.push_back({q.AsUInt(QStringLiteral("DBID")), q.AsUInt(QStringLiteral("CLASSID")), q.AsUInt(QStringLiteral("ID")),
                                       q.AsDouble(QStringLiteral("NUM"))});
            }
            q.Close();
        }));
        QVERIFY(samples.size() > 5);
        int nonEmpty = 0;
        const auto check = [&](const TKVParamSearchList &AList) {
            const std::vector<TKVPKey> statement = f.Statement(AList);
            nonEmpty += statement.empty() ? 0 : 1;
            // Twice: the rows read, then the rows kept.
            return f.Search(AList) == statement && f.Search(AList) == statement;
        };
        for (const TSample &s : samples) {
            for (const TKVParamSearchData &c :
                 {Condition(s.Id, pstNumeric, s.Number, 0, s.DBId), Condition(s.Id, pstGoENumeric, s.Number, 0, s.DBId),
                  Condition(s.Id, pstLoENumeric, s.Number, 0, s.DBId),
                  Condition(s.Id, pstNumericInRange, s.Number * 0.5, s.Number * 2 + 1, s.DBId),
                  Condition(s.Id, pstAllowsValue, s.Number, 0, s.DBId),
                  Condition(s.Id, pstRangeOverlaps, s.Number * 0.5, s.Number * 2 + 1, s.DBId)}) {
                TKVParamSearchList list;
                list.SetPSClassData(s.DBId, s.ClassId);
                list.AddData(c);
                QVERIFY2(check(list), qPrintable(QStringLiteral("type %1 on %2").arg(int(c.SearchType)).arg(s.Id)));
            }
        }
        for (size_t i = 0; i + 1 < samples.size(); ++i) {
            const TSample &a = samples[i];
            const TSample &b = samples[i + 1];
            if (a.ClassId != b.ClassId)
                continue;
            for (TKVParamSearchUnion u : {psuMatchAll, psuAny}) {
                TKVParamSearchList list;
                list.SetPSClassData(a.DBId, a.ClassId);
                list.SetParamSearchUnion(u);
                list.AddData(Condition(a.Id, pstGoENumeric, a.Number, 0, a.DBId));
                list.AddData(Condition(b.Id, pstRangeOverlaps, b.Number * 0.5, b.Number * 3, b.DBId));
                QVERIFY(check(list));
            }
        }
        QVERIFY(nonEmpty > 10);
    }
};

QTEST_GUILESS_MAIN(TestParamSearchKept)
#include "test_paramsearch_kept.moc"

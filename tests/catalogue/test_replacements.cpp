#include "catalogue/core/Replacements.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/ReplacementTestSupport.h"

#include <QtTest>

Q_DECLARE_METATYPE(TKVReplacement)

using namespace KVReplacementTest;
using KVBookTest::SL;

namespace {

struct TReplacementDb
{
    QString File = NewReplacementDatabase();
    KVBookTest::TConnectedDm C{File};

    QList<TKVReplacement> Read(quint32 AId)
    {
        QList<TKVReplacement> result;
        const bool ok = C.Dm->MainWork().Read([&](TKVWork &AWork) { result = KVReadReplacements(AWork, DBId, AId); });
        if (!ok)
            qWarning() << C.Messages.Texts();
        return result;
    }
};

// "name|count|place|cell" per entry.
QStringList Brief(const QList<TKVReplacement> &AList)
{
    QStringList rows;
    for (const TKVReplacement &r : AList)
        rows << QStringLiteral("%1|%2|%3|%4").arg(r.ElementTypeName).arg(r.Count).arg(r.StorageName, r.Cell);
    return rows;
}

TKVReplacement Entry(int AFunctional, int AFeatures, int ACase, int APinout, bool AReverse = false)
{
    TKVReplacement r;
    r.Functional = IndexToSimilalFunctionalType(AFunctional);
    r.Features = IndexToSimilalFeaturesType(AFeatures);
    r.Case = IndexToSimilalCaseType(ACase);
    r.Pinout = IndexToSimilalPinoutType(APinout);
    r.Reverse = AReverse;
    return r;
}

} // namespace

class TestReplacements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        KVBookTest::UseRussianLocale();
    }

    // The analogues in stock of NE555, best first: the full analogue (its
    // larger stock item first), then the equal grades of a direct and a
    // reverse statement in that order, an unknown case grade after a
    // similar case, a possible analogue last. Nothing of quantity 0, of an
    // unrelated element type or of NE555 itself; the worse duplicate
    // statement neither repeats the rows nor spoils their grades.
    void rankedStockOfTheAnalogues()
    {
        TReplacementDb db;
        const QList<TKVReplacement> list = db.Read(MainId);
        QCOMPARE(Brief(list), SL({"КР1006ВИ1|5|Шкаф|A1", "КР1006ВИ1|1|Коробка|Б2", "SE555|1|Шкаф|", "TLC555|7|Коробка|",
                                  "MC1455|4|Шкаф|", "ICM7555|2.5|Коробка|"}));
        const TKVReplacement &full = list.at(0);
        QCOMPARE(full.ElementTypeDBId, DBId);
        QCOMPARE(full.ElementTypeId, FullId);
        QCOMPARE(full.AvailId, 2u);
        QCOMPARE(full.StorageId, 1u);
        QCOMPARE(full.Marking, QStringLiteral("ВИ1"));
        QCOMPARE(full.CountUnit, QStringLiteral("шт"));
        QCOMPARE(full.Features, sfttFullAnalog);
        QCOMPARE(full.Pinout, spotFullAnalog);
        QVERIFY(!full.Reverse);
        QVERIFY(list.at(3).Reverse);
        QCOMPARE(list.at(3).Case, sctSimilarCase);
        QCOMPARE(list.at(4).Case, sctUnknown);

        // The page the summary and the analogues window show.
        const TKVSummaryPage page = KVReplacementsPage(list);
        QVERIFY(page.Loaded);
        QCOMPARE(page.Captions, SL({"Аналог", "Количество", "Место хранения", "Ячейка", "Маркировка", "Функционал",
                                    "Характеристики", "Корпус", "Распиновка", "Связь"}));
        QCOMPARE(page.Widths.size(), page.Captions.size());
        QCOMPARE(page.Rows.at(0), SL({"КР1006ВИ1", "5 шт", "Шкаф", "A1", "ВИ1", "Полный аналог", "Полный аналог",
                                      "Полный аналог", "Полный аналог", "прямая"}));
        QCOMPARE(page.Rows.at(3).constLast(), QStringLiteral("обратная"));
        QCOMPARE(page.Rows.at(5).mid(1, 1), SL({"2,5 шт"}));
        QCOMPARE(page.Rows.at(5).mid(5, 4), SL({"Возможный аналог", "Аналог по основным параметрам",
                                                "Похожий корпус другого типа", "Другое расположение выводов"}));
    }

    // The other direction: an element type named as the analogue of NE555
    // finds NE555 in stock (once, though two statements name the pair), and
    // the primary element type of a statement finds its analogue.
    void reverseDirection_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("functional");
        QTest::newRow("named as analogue") << FullId << true << int(sfntFullAnalog);
        QTest::newRow("primary of the statement") << ReverseId << false << int(sfntFullAnalog);
        QTest::newRow("possible analogue") << PossibleId << true << int(sfntPossibleAnalog);
    }
    void reverseDirection()
    {
        QFETCH(quint32, id);
        QFETCH(bool, reverse);
        QFETCH(int, functional);
        TReplacementDb db;
        const QList<TKVReplacement> list = db.Read(id);
        QCOMPARE(Brief(list), SL({"NE555|3|Шкаф|"}));
        QCOMPARE(list.at(0).ElementTypeId, MainId);
        QCOMPARE(list.at(0).Reverse, reverse);
        QCOMPARE(int(list.at(0).Functional), functional);
    }

    // No statement, or analogues without stock: an empty page.
    void nothingOnHand()
    {
        TReplacementDb db;
        QVERIFY(db.Read(LoneId).isEmpty());
        QCOMPARE(db.Read(EmptyId).size(), 1); // NE555, the primary of its statement
        KVConnTest::Execute(db.File, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_COUNT_FLOAT = 0 WHERE ID = 9")});
        QVERIFY(db.Read(EmptyId).isEmpty());
        QVERIFY(!KVReplacementsPage({}).Loaded);
    }

    // The ranking of the grades: within a grade the known ones by their
    // order, an unknown grade after them, and the grade that rules the part
    // out after the unknown one; the grades weigh in the order function,
    // characteristics, case, pin-out; at equal grades direct first.
    void ordering_data()
    {
        QTest::addColumn<TKVReplacement>("better");
        QTest::addColumn<TKVReplacement>("worse");
        QTest::newRow("possible before unknown function") << Entry(2, 1, 1, 1) << Entry(0, 1, 1, 1);
        QTest::newRow("main parameters before unknown") << Entry(1, 2, 1, 1) << Entry(1, 0, 1, 1);
        QTest::newRow("unknown before no analogue") << Entry(1, 0, 1, 1) << Entry(1, 3, 1, 1);
        QTest::newRow("similar case before unknown") << Entry(1, 1, 2, 1) << Entry(1, 1, 0, 1);
        QTest::newRow("unknown case before another case") << Entry(1, 1, 0, 1) << Entry(1, 1, 3, 1);
        QTest::newRow("other function of pins before unknown") << Entry(1, 1, 1, 3) << Entry(1, 1, 1, 0);
        QTest::newRow("unknown pin-out before no analogue") << Entry(1, 1, 1, 0) << Entry(1, 1, 1, 4);
        QTest::newRow("function weighs most") << Entry(1, 3, 3, 4) << Entry(2, 1, 1, 1);
        QTest::newRow("features before case") << Entry(1, 1, 3, 4) << Entry(1, 2, 1, 1);
        QTest::newRow("case before pin-out") << Entry(1, 1, 1, 4) << Entry(1, 1, 2, 1);
        QTest::newRow("direct before reverse") << Entry(1, 1, 1, 1) << Entry(1, 1, 1, 1, true);
        QTest::newRow("grades before direction") << Entry(1, 1, 1, 1, true) << Entry(1, 1, 1, 2);
    }
    void ordering()
    {
        QFETCH(TKVReplacement, better);
        QFETCH(TKVReplacement, worse);
        QVERIFY(KVReplacementBefore(better, worse));
        QVERIFY(!KVReplacementBefore(worse, better));
    }
};

QTEST_GUILESS_MAIN(TestReplacements)
#include "test_replacements.moc"

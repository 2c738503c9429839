/*
 * Qt Test cases for a project's line list and the shortage arithmetic behind it. Data-driven rows
 * feed KVComputeShortage lines built by Line(). Figures() then turns each computed line into a
 * "need/on hand/shortage" string for one comparison. Other cases load TKVProjectItemBookData for
 * one project and check its cells and recalculation. They check the refusal to change archived
 * projects and the round trip of a line record. They also check the deficit summed over all
 * projects in progress, with the cheapest supplier offer.
 */
#include "stock/core/ProjectItemBook.h"
#include "stock/core/ProjectShortage.h"

#include "core/KVProgress.h"
#include "core/dmMain.h"
#include "tests/stock/ProjectTestSupport.h"

#include <QtTest>

using namespace KVBookTest;
using namespace KVProjectTest;

namespace {

struct TFixture
{
    QString File = NewProjectsDatabase();
    TConnectedDm C{File};
    TKVNoProgress Progress;

    TdmMain &Dm() { return *C.Dm; }
    int Rows(const QString &ASql) const { return Count(File, ASql); }
};

// A nonzero type sets type database 1 and that type; item 0 means no stock item. ItemStock is the
// item's own count and TypeStock the pool for its type.
TKVShortageLine Line(quint32 AType, quint32 AItem, double APerDevice, qint64 ADevices, double AItemStock,
                     double ATypeStock)
{
    TKVShortageLine line;
    line.ElementTypeDBId = AType ? 1 : 0;
    line.ElementTypeId = AType;
    line.ElementAvailId = AItem;
    line.PerDevice = APerDevice;
    line.Devices = ADevices;
    line.ItemStock = AItemStock;
    line.TypeStock = ATypeStock;
    return line;
}

// "need/on hand/shortage" of every line.
QStringList Figures(const std::vector<TKVShortageLine> &ALines)
{
    QStringList figures;
    for (const TKVShortageLine &line : ALines)
        figures << QStringLiteral("%1/%2/%3").arg(line.Need).arg(line.OnHand).arg(line.Shortage);
    return figures;
}

} // namespace

// Registers the vector type so QTest::addColumn and QFETCH can carry it as test data.
Q_DECLARE_METATYPE(std::vector<TKVShortageLine>)

class TestProjectItemBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void shortageSharesTheStockOut_data()
    {
        QTest::addColumn<std::vector<TKVShortageLine>>("lines");
        QTest::addColumn<QStringList>("expected");
        // 4 per device × 3 devices = 12 needed; the item holds 10, so 2 are short.
        QTest::newRow("stock partly on hand") << std::vector<TKVShortageLine>{Line(1, 7, 4, 3, 10, 10)}
                                              << SL({"12/10/2"});
        QTest::newRow("two lines of one stock item take it once")
            << std::vector<TKVShortageLine>{Line(1, 7, 2, 3, 10, 10), Line(1, 7, 2, 3, 10, 10)}
            << SL({"6/6/0", "6/4/2"});
        QTest::newRow("a type line gets what its items' lines left")
            << std::vector<TKVShortageLine>{Line(1, 0, 1, 2, 0, 15), Line(1, 7, 4, 2, 10, 15)}
            << SL({"2/2/0", "8/8/0"});
        QTest::newRow("a type line after its item took all") << std::vector<TKVShortageLine>{
            Line(1, 7, 4, 3, 10, 10), Line(1, 0, 1, 3, 0, 10)} << SL({"12/10/2", "3/0/3"});
        QTest::newRow("neither stock item nor type: no stock")
            << std::vector<TKVShortageLine>{Line(0, 0, 2, 3, 50, 50)} << SL({"6/0/6"});
        QTest::newRow("negative quantity and stock count as 0")
            << std::vector<TKVShortageLine>{Line(1, 7, -3, 3, 10, 10), Line(2, 8, 1, 3, -5, -5)}
            << SL({"0/0/0", "3/0/3"});
        QTest::newRow("no devices remain") << std::vector<TKVShortageLine>{Line(1, 7, 4, 0, 0, 0)}
                                           << SL({"0/0/0"});
        QTest::newRow("fractions leave no dust")
            << std::vector<TKVShortageLine>{Line(1, 7, 0.1, 3, 0.30000000000000004, 0)} << SL({"0.3/0.3/0"});
    }

    void shortageSharesTheStockOut()
    {
        QFETCH(std::vector<TKVShortageLine>, lines);
        QFETCH(QStringList, expected);
        KVComputeShortage(lines);
        QCOMPARE(Figures(lines), expected);
        // KVRemainingDevices gives the first count minus the second, floored at 0: 5 - 2 = 3, and
        // 2 - 5 gives 0.
        QCOMPARE(KVRemainingDevices(5, 2), 3);
        QCOMPARE(KVRemainingDevices(2, 5), 0);
    }

    void projectLinesShowWhatMustBeBought()
    {
        TFixture f;
        TKVProjectItemBookData data(pClock);
        QVERIFY(data.LoadData(f.Dm(), f.Progress));
        QCOMPARE(data.ProjectName(), QStringLiteral("Часы"));
        QVERIFY(data.ProjectInProgress());
        QCOMPARE(data.DevicesRemaining(), 3);
        QCOMPARE(data.WindowCaption(), QStringLiteral("Часы - Состав проекта"));
        // The need column's caption carries the number of devices still to build, 3.
        QCOMPARE(data.Columns().at(TKVProjectItemBookData::colNeed).Caption, QStringLiteral("Нужно на 3 уст."));
        QCOMPARE(data.Count(), 4);
        // Joins all cells of one line's row with '|', so one comparison checks the whole row.
        const auto row = [&data](int ALine) {
            const int at = data.IndexOfKey(KVLocalKey(quint32(ALine)));
            QStringList cells;
            for (int c = 0; c < TKVProjectItemBookData::colCountOfColumns; ++c)
                cells << data.Cell(at, c);
            return cells.join(QLatin1Char('|'));
        };
        // name|case|required|stock|unit|need|on hand|buy|nominal|nominal unit|remark
        QCOMPARE(row(lClockLA3Item), QStringLiteral("K155LA3|DIP14|4|10|шт|12|10|2|||на плату"));
        QCOMPARE(row(lClockIE2Type), QStringLiteral("k155ie2||2|||6|6||||"));
        QCOMPARE(row(lClockFree), QStringLiteral("No nominal||1|3|шт|3|3||||"));
        // The K155LA3 type line needs 1 × 3 = 3, but the item line above took the item's 10, so
        // all 3 must be bought.
        QCOMPARE(row(lClockLA3Type), QStringLiteral("K155LA3|DIP14|1|||3|0|3|||"));
        QCOMPARE(data.Marking(data.IndexOfKey(KVLocalKey(lClockFree))), QStringLiteral("abc-2"));
        QCOMPARE(data.RowImageIndex(data.IndexOfKey(KVLocalKey(lClockLA3Item))), 5);
        QCOMPARE(data.RowImageIndex(data.IndexOfKey(KVLocalKey(lClockFree))), -1);

        // Removing the stock line gives its stock to the type line.
        QVERIFY(data.RemoveByKey(KVLocalKey(lClockLA3Item)));
        QCOMPARE(row(lClockLA3Type), QStringLiteral("K155LA3|DIP14|1|||3|3||||"));
        // A line of another project never enters this list.
        bool appended = true;
        // A line of another project is not found for this list; reloading the clock's item line
        // appends it and takes the stock back from the type line.
        QCOMPARE(data.ReloadOne(f.Dm(), 0, lRadioLA3Item, &appended), brNotFound);
        QCOMPARE(data.ReloadOne(f.Dm(), 0, lClockLA3Item, &appended), brDone);
        QVERIFY(appended);
        QCOMPARE(row(lClockLA3Type), QStringLiteral("K155LA3|DIP14|1|||3|0|3|||"));
    }

    void archivedAndMissingProjectsRefuseChanges()
    {
        TFixture f;
        bool inProgress = false;
        // An in-progress project returns true and sets the flag, with no message.
        QVERIFY(KVProjectOpenForChanges(f.Dm(), pClock, inProgress));
        QVERIFY(inProgress);
        QCOMPARE(f.C.Messages.Count(), 0);

        inProgress = true;
        // An archived project returns false, clears the flag and posts an error.
        QVERIFY(!KVProjectOpenForChanges(f.Dm(), pArchive, inProgress));
        QVERIFY(!inProgress);
        QCOMPARE(MessageTexts(f.C.Messages), SL({"Внесение изменений в архивный проект невозможно."}));
        QCOMPARE(f.C.Messages.Last().Type, mtError);

        // A project that is gone keeps the status known so far.
        f.C.Messages.Clear();
        inProgress = true;
        // A missing project returns true, leaves the flag as passed in and posts a not-found
        // message.
        QVERIFY(KVProjectOpenForChanges(f.Dm(), 77, inProgress));
        QCOMPARE(MessageTexts(f.C.Messages), SL({"Object ID:77 not found in DataBase"}));

        // The window's list of an archived project knows it.
        TKVProjectItemBookData archive(pArchive);
        QVERIFY(archive.LoadData(f.Dm(), f.Progress));
        QVERIFY(!archive.ProjectInProgress());
        QCOMPARE(archive.Count(), 1);
    }

    void lineRecordsRoundTrip()
    {
        TFixture f;
        // A line of a free stock item: no element type, the item's own name.
        TKVProjectItem line(0, pRadio);
        QCOMPARE(KVLoadElementAvailIntoLine(f.Dm(), KVStockTest::iNoNominal, line), brDone);
        QCOMPARE(line.ElementTypeId(), 0u);
        QCOMPARE(line.ElementTypeName(), QStringLiteral("No nominal"));
        QVERIFY(line.UsageAvail());
        QCOMPARE(line.CountAvail(), 3.0);
        // Sets 0.25 per device and no text, which is stored as NULL along with no element type.
        line.UpdateData(0.25, QString(), QDateTime::currentDateTime(), QDateTime(), QString());
        QVERIFY(KVInsertProjectItem(f.Dm(), line));
        QVERIFY(line.Id() > 100);
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT_ITEM WHERE ID = %1 AND PROJECTID = 3 AND "
                                       "ELEMENTTYPEID IS NULL AND ELEMENTAVAILID = 9 AND V_COUNT_FLOAT = 0.25 AND "
                                       "S_TEXT IS NULL AND V_FLAG = 0")
                             .arg(line.Id())),
                 1);

        // A bound stock item brings its element type and class.
        TKVProjectItem loaded(line.Id(), pRadio);
        QCOMPARE(KVLoadProjectItem(f.Dm(), line.Id(), loaded), brDone);
        QCOMPARE(loaded.ProjectName(), QStringLiteral("Приёмник"));
        QVERIFY(loaded.ProjectInProgress());
        // Loading the bound K155LA3 item replaces the free item and brings type 1 of database 1011
        // with its class.
        QCOMPARE(KVLoadElementAvailIntoLine(f.Dm(), KVStockTest::iK155LA3, loaded), brDone);
        QCOMPARE(loaded.ElementTypeId(), 1u);
        QCOMPARE(loaded.PIClassName(), QStringLiteral("Микросхемы"));
        QCOMPARE(loaded.ElementTypeName(), QStringLiteral("K155LA3"));
        loaded.UpdateData(2, QStringLiteral("x"), loaded.CreateDateTime(), QDateTime::currentDateTime(), QString());
        QVERIFY(KVUpdateProjectItem(f.Dm(), loaded));
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT_ITEM WHERE ID = %1 AND ELEMENTTYPEDBID = 1011 "
                                       "AND ELEMENTTYPEID = 1 AND ELEMENTAVAILID = 1 AND S_TEXT = 'x'")
                             .arg(line.Id())),
                 1);

        // A line deleted meanwhile is not saved.
        TKVProjectItem gone(999, pRadio);
        QVERIFY(!KVUpdateProjectItem(f.Dm(), gone));
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Object ID:999 not found in DataBase"));
    }

    // More stock items of K155LA3: a row of "Дефицит" adds up every line of
    // the element type, short or not, and an item below 0 takes nothing
    // from the type's pool, in the deficit and in the project's own list.
    void shortageCountsEveryLineAndNoNegativeStock_data()
    {
        QTest::addColumn<QStringList>("items");
        // Each row gives the counts of extra K155LA3 stock items, inserted with ids from 200 up,
        // before the deficit is read.
        QTest::newRow("a type line fully served") << SL({"3"});
        QTest::newRow("an item below 0 beside it") << SL({"3", "-3"});
        QTest::newRow("the type's pool below 0") << SL({"3", "-30"});
    }
    void shortageCountsEveryLineAndNoNegativeStock()
    {
        QFETCH(QStringList, items);
        TFixture f;
        QStringList inserts;
        for (int i = 0; i < items.size(); ++i)
            inserts << QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITCOUNTDBID, "
                                      "UNITCOUNTID, STORAGEID, V_COUNT_FLOAT, V_FLAG) VALUES (%1, 1011, 1, 1011, 1, 1, "
                                      "%2, 0)")
                           .arg(200 + i)
                           .arg(items.at(i));
        // The extra items are written straight to the file, so both reads below see them.
        KVConnTest::Execute(f.File, inserts);
        // K155LA3: Часы 12 from the item (10 there) and 3 by type (the 3 of
        // the other item), Приёмник 2 from the item.
        std::vector<TKVDeficitRow> rows;
        QVERIFY(KVReadProjectDeficit(f.Dm(), rows));
        QCOMPARE(int(rows.size()), 1);
        // Need 12 + 3 + 2 = 17 in every row; on hand is 10 plus the 3 of the first extra item,
        // since items below 0 add nothing, so 4 are short.
        QCOMPARE(rows.front().Need, 17.0);
        QCOMPARE(rows.front().OnHand, 13.0);
        QCOMPARE(rows.front().Shortage, 4.0);
        QCOMPARE(rows.front().Projects, (SL({"Часы", "Приёмник"})));

        TKVProjectItemBookData data(pClock);
        QVERIFY(data.LoadData(f.Dm(), f.Progress));
        // The clock's type line gets 3 from the extra item and lacks nothing, even when another
        // item or the pool is below 0.
        const TKVShortageLine &typeLine = data.Shortage(data.IndexOfKey(KVLocalKey(lClockLA3Type)));
        QCOMPARE(typeLine.OnHand, 3.0);
        QCOMPARE(typeLine.Shortage, 0.0);
    }

    void deficitSumsAllProjectsInProgress()
    {
        TFixture f;
        std::vector<TKVDeficitRow> rows;
        QVERIFY(KVReadProjectDeficit(f.Dm(), rows));
        // K155LA3: Часы 12 from the item and 3 by type, Приёмник 2 from the
        // same item; the item's 10 are counted once; the archive is left out.
        QCOMPARE(int(rows.size()), 1);
        const TKVDeficitRow &row = rows.front();
        QCOMPARE(row.Name, QStringLiteral("K155LA3"));
        QCOMPARE(row.Marking, QStringLiteral("LA3-TET"));
        // Need 17, the item's 10 counted once, so 7 are short; the archived project adds nothing.
        QCOMPARE(row.Need, 17.0);
        QCOMPARE(row.OnHand, 10.0);
        QCOMPARE(row.Shortage, 7.0);
        QCOMPARE(row.Projects, (SL({"Часы", "Приёмник"})));
        // The deficit row carries the cheapest offer found for the type.
        QVERIFY(row.Offer.Found);
        QCOMPARE(row.Offer.Supplier, QStringLiteral("Дока"));
        QCOMPARE(row.Offer.Price, 9.9);

        // Without prices there is no offer.
        TKVSupplierOffers offers;
        // Type 2 of database 1011 has no prices, so its offer is marked not found.
        QVERIFY(KVReadCheapestOffers(f.Dm(), {KVCatalogueKey(1011, 2)}, offers));
        QVERIFY(!offers.value(KVCatalogueKey(1011, 2)).Found);
    }
};

QTEST_GUILESS_MAIN(TestProjectItemBook)
#include "test_projectitembook.moc"

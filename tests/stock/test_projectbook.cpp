/*
 * Qt Test cases for projects. They cover the in-progress and archive lists, and the project
 * record's load, insert and update, including the rule for the begin and end dates and refusal of
 * a referenced delete. They also cover the number of devices a save writes off, and the planning
 * and applying of a stock write-off, with its rollback on failure. TFixture connects a data module
 * to a projects database, fresh by default. A case can prepare a file itself and pass it in.
 * Project() builds an unsaved record with just the fields the device-count function reads.
 */
#include "stock/core/ProjectBook.h"
#include "stock/core/ProjectWriteOff.h"

#include "core/KVProgress.h"
#include "core/dmMain.h"
#include "tests/stock/ProjectBookTestSupport.h"

#include <QtTest>

using namespace KVBookTest;
using namespace KVStockTest;
using namespace KVProjectBookTest;

namespace {

struct TFixture
{
    QString File;
    TConnectedDm C;
    TKVNoProgress Progress;

    // Defaults to a new database; a case that must alter the file first, as
    // failedWriteOffReducesNothing does, passes its own.
    explicit TFixture(const QString &AFile = NewProjectsDatabase()) : File(AFile), C(File) {}
    TdmMain &Dm() { return *C.Dm; }
    // Finds a project's row by its local key, so no check relies on the order of the loaded list.
    int Row(const TKVProjectBookData &AData, int AId) const { return AData.IndexOfKey(KVLocalKey(quint32(AId))); }
};

// UpdateData takes the plan (here 5) before the completed count, then the status and icon -1; the
// test name, dates and texts are left empty.
TKVProject Project(quint32 AId, bool AInProgress, qint32 AComplete)
{
    TKVProject project(AId);
    project.UpdateData(QStringLiteral("P"), QString(), 5, AComplete, QString(), QDate(), QDate(), AInProgress, -1,
                       QDateTime(), QDateTime());
    return project;
}

} // namespace

class TestProjectBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // The two modes split the table on F_PROGRESS; the cells show the plan,
    // the description's first line and the period only when both dates are
    // stored.
    void modesSplitOnStatusAndCellsFollowTheRecord()
    {
        TFixture f;
        TKVProjectBookData progress(psdmInProgress);
        TKVProjectBookData archive(psdmArchive);
        QVERIFY(progress.LoadData(f.Dm(), f.Progress));
        QVERIFY(archive.LoadData(f.Dm(), f.Progress));
        QCOMPARE(progress.Count(), 2);
        QCOMPARE(archive.Count(), 1);
        QCOMPARE(archive.Cell(0, TKVProjectBookData::colName), QStringLiteral("Старый приемник"));
        QVERIFY(!archive.Project(0).InProgress());

        const int amplifier = f.Row(progress, pAmplifier);
        QCOMPARE(progress.Cell(amplifier, TKVProjectBookData::colDescription), QStringLiteral("Ламповый..."));
        // The plan cell reads completed / planned: 1 of 5.
        QCOMPARE(progress.Cell(amplifier, TKVProjectBookData::colPlan), QStringLiteral("1 / 5"));
        QCOMPARE(progress.Cell(amplifier, TKVProjectBookData::colCategory), QStringLiteral("Звук"));
        QCOMPARE(progress.Cell(amplifier, TKVProjectBookData::colBegin), QStringLiteral("01.02.2014"));
        QCOMPARE(progress.Cell(amplifier, TKVProjectBookData::colEnd), QStringLiteral("31.03.2014"));
        QCOMPARE(progress.RowImageIndex(amplifier), 3);
        const int clock = f.Row(progress, pClock);
        // The clock project's period is stored with one date only, so neither date cell shows
        // anything.
        QCOMPARE(progress.Cell(clock, TKVProjectBookData::colBegin), QString());
        QCOMPARE(progress.Cell(clock, TKVProjectBookData::colEnd), QString());
        // An icon index of -1 means the row has no icon.
        QCOMPARE(progress.RowImageIndex(clock), -1);
    }

    // A stored status change: the in-progress list no longer finds the
    // project, the archive appends it.
    void reReadingMovesAProjectBetweenModes()
    {
        TFixture f;
        TKVProjectBookData progress(psdmInProgress);
        TKVProjectBookData archive(psdmArchive);
        QVERIFY(progress.LoadData(f.Dm(), f.Progress));
        QVERIFY(archive.LoadData(f.Dm(), f.Progress));
        TKVProject project(pClock);
        QCOMPARE(KVLoadProject(f.Dm(), pClock, project), brDone);
        // Archives the project with plan 2, completed 1 and icon 7, which the archive row below
        // must show as "1 / 2" and image 7.
        project.UpdateData(project.Name(), project.Description(), 2, 1, project.Category(), QDate(), QDate(), false,
                           7, project.CreateDateTime(), QDateTime::currentDateTime());
        QCOMPARE(KVUpdateProject(f.Dm(), project), brDone);
        // An archived project's F_PROGRESS is stored as NULL, not as a false value.
        QVERIFY(KVConnTest::Scalar(f.File, QStringLiteral("SELECT F_PROGRESS FROM T_PROJECT WHERE ID = 2")).isNull());
        bool appended = true;
        // After the stored change, the in-progress book no longer finds the project, and the
        // archive book reads it in and appends it.
        QCOMPARE(progress.ReloadOne(f.Dm(), 0, pClock, &appended), brNotFound);
        QCOMPARE(archive.ReloadOne(f.Dm(), 0, pClock, &appended), brDone);
        QVERIFY(appended);
        const int row = f.Row(archive, pClock);
        QCOMPARE(archive.Cell(row, TKVProjectBookData::colPlan), QStringLiteral("1 / 2"));
        QCOMPARE(archive.RowImageIndex(row), 7);
    }

    // The period is stored both dates or neither; the card refuses one date
    // alone and an end before the beginning.
    void periodIsStoredBothOrNeither()
    {
        TFixture f;
        TKVProject project(pAmplifier);
        QCOMPARE(KVLoadProject(f.Dm(), pAmplifier, project), brDone);
        QCOMPARE(project.DateBegin(), QDate(2014, 2, 1));
        // Stores the amplifier with the given dates, keeping plan 5, completed 1 and in progress,
        // and expects each update to succeed.
        const auto store = [&](const QDate &ABegin, const QDate &AEnd) {
            project.UpdateData(project.Name(), project.Description(), 5, 1, QString(), ABegin, AEnd, true, -1,
                               project.CreateDateTime(), QDateTime::currentDateTime());
            QCOMPARE(KVUpdateProject(f.Dm(), project), brDone);
        };
        // Counts how many of project 1's two dates are NULL: 0, 1 or 2.
        const auto nulls = [&] {
            return Count(f.File, QStringLiteral("SELECT (CASE WHEN D_BEGIN IS NULL THEN 1 ELSE 0 END) + "
                                                "(CASE WHEN D_END IS NULL THEN 1 ELSE 0 END) FROM T_PROJECT WHERE ID = 1"));
        };
        // A begin date without an end is stored as no period at all: both dates become NULL.
        store(QDate(2015, 1, 1), QDate());
        QCOMPARE(nulls(), 2);
        store(QDate(2015, 1, 1), QDate(2015, 1, 10));
        QCOMPARE(nulls(), 0);
        TKVProject reread;
        QCOMPARE(KVLoadProject(f.Dm(), pAmplifier, reread), brDone);
        QCOMPARE(reread.DateEnd(), QDate(2015, 1, 10));
        // A period stored with one date reads as none.
        QCOMPARE(KVLoadProject(f.Dm(), pClock, reread), brDone);
        QVERIFY(!reread.DateBegin().isValid() && !reread.DateEnd().isValid());

        // An empty text means the period is acceptable: no dates, or two equal dates. One date
        // alone, or an end before the beginning, gives a message.
        QVERIFY(KVProjectPeriodError(QDate(), QDate()).isEmpty());
        QVERIFY(KVProjectPeriodError(QDate(2015, 1, 1), QDate(2015, 1, 1)).isEmpty());
        QVERIFY(!KVProjectPeriodError(QDate(2015, 1, 1), QDate()).isEmpty());
        QVERIFY(!KVProjectPeriodError(QDate(), QDate(2015, 1, 1)).isEmpty());
        QVERIFY(!KVProjectPeriodError(QDate(2015, 1, 2), QDate(2015, 1, 1)).isEmpty());
    }

    // Insert through the procedure; an update of a project deleted
    // meanwhile reports it as not found and writes nothing.
    void insertAndUpdateOfAVanishedProject()
    {
        TFixture f;
        TKVProject project;
        // A new archived project with icon 127, an empty description and a full 2016 period.
        project.UpdateData(QStringLiteral("Новый"), QString(), 3, 0, QStringLiteral("Радио"), QDate(2016, 1, 1),
                           QDate(2016, 2, 1), false, 127, QDateTime::currentDateTime(), QDateTime());
        QVERIFY(KVInsertProject(f.Dm(), project));
        // The insert sets the object's new id, which lies above 100.
        QVERIFY(project.Id() > 100);
        TKVProject reread;
        QCOMPARE(KVLoadProject(f.Dm(), project.Id(), reread), brDone);
        QCOMPARE(reread.Name(), QStringLiteral("Новый"));
        QCOMPARE(reread.IconId(), 127);
        QVERIFY(!reread.InProgress());
        QVERIFY(reread.Description().isEmpty());
        // The empty description is stored as NULL, yet reads back as an empty string.
        QVERIFY(KVConnTest::Scalar(f.File, QStringLiteral("SELECT S_DESCRIPTION FROM T_PROJECT WHERE ID = %1")
                                               .arg(project.Id()))
                    .isNull());

        // Deletes the row behind the data module's back, so the following update and load must
        // both report brNotFound.
        KVConnTest::Execute(f.File, {QStringLiteral("DELETE FROM T_PROJECT WHERE ID = %1").arg(project.Id())});
        QCOMPARE(KVUpdateProject(f.Dm(), project), brNotFound);
        QCOMPARE(KVLoadProject(f.Dm(), project.Id(), reread), brNotFound);
    }

    void deleteRefusedWhileTheProjectHasLines()
    {
        TFixture f;
        TKVProjectBookData progress(psdmInProgress);
        // The amplifier has three stock lines, so its delete returns brReferenced and its row
        // stays. The clock has none and is deleted.
        QCOMPARE(progress.DeleteRecord(f.Dm(), 0, pAmplifier), brReferenced);
        QCOMPARE(Count(f.File, QStringLiteral("SELECT COUNT(*) FROM T_PROJECT WHERE ID = 1")), 1);
        QCOMPARE(progress.DeleteRecord(f.Dm(), 0, pClock), brDone);
        QCOMPARE(Count(f.File, QStringLiteral("SELECT COUNT(*) FROM T_PROJECT WHERE ID = 2")), 0);
        QCOMPARE(KVCountProjectStockLines(f.Dm(), pAmplifier), 3);
        QCOMPARE(KVCountProjectStockLines(f.Dm(), pClock), 0);
    }

    // How many devices a save writes off.
    void deviceCountOfASave_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<bool>("inProgress");
        QTest::addColumn<int>("complete");
        QTest::addColumn<quint32>("old");
        QTest::addColumn<quint32>("devices");
        // Columns are the project id, its status, its completed count, the completed count before
        // the save, and the devices written off. Only a stored, in-progress project whose count
        // grew writes off the growth: 4 - 1 = 3. An unchanged or lower count gives 0, and so does
        // an archived or unsaved project (id 0).
        QTest::newRow("grown") << 1u << true << 4 << 1u << 3u;
        QTest::newRow("not grown") << 1u << true << 4 << 4u << 0u;
        QTest::newRow("lowered") << 1u << true << 2 << 4u << 0u;
        QTest::newRow("archived") << 1u << false << 4 << 1u << 0u;
        QTest::newRow("not stored") << 0u << true << 4 << 0u << 0u;
    }
    void deviceCountOfASave()
    {
        QFETCH(quint32, id);
        QFETCH(bool, inProgress);
        QFETCH(int, complete);
        QFETCH(quint32, old);
        QFETCH(quint32, devices);
        QCOMPARE(KVWriteOffDeviceCount(Project(id, inProgress, complete), old), devices);
    }

    // Two lines of one stock item are summed; a line of an element type or a
    // free name takes no part; the stock may end below 0.
    void writeOffSumsLinesPerStockItem()
    {
        TFixture f;
        // Gives the K155LA3 item 4 in stock and cell A3, so 3 devices at 2 each drive it below 0.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_COUNT_FLOAT = 4, S_CELL = 'A3' "
                                                    "WHERE ID = %1").arg(iK155LA3)});
        TKVWriteOffPlan plan;
        // Plans 3 devices for the amplifier; the plan holds one line per stock item, two here.
        QVERIFY(KVPlanWriteOff(f.Dm(), pAmplifier, 3, plan));
        QCOMPARE(int(plan.Lines.size()), 2);
        const TKVWriteOffLine &a = plan.Lines.at(0);
        const TKVWriteOffLine &b = plan.Lines.at(1);
        QCOMPARE(a.ElementAvailId, quint32(iK155LA3));
        QCOMPARE(a.Name, QStringLiteral("K155LA3"));
        QCOMPARE(a.StorageName, QStringLiteral("Шкаф"));
        QCOMPARE(a.Cell, QStringLiteral("A3"));
        QCOMPARE(a.UnitPrefix, QStringLiteral("шт"));
        QCOMPARE(a.PerDevice, 2.0);
        // Reduction = per device × devices = 2 × 3 = 6; CountAfter = 4 - 6 = -2, so this line goes
        // negative.
        QCOMPARE(a.Reduction, 6.0);
        QCOMPARE(a.CountBefore, 4.0);
        QCOMPARE(a.CountAfter(), -2.0);
        QVERIFY(a.GoesNegative());
        // The second item loses 1.5 across the 3 devices and stays at or above 0, so exactly one
        // line is negative.
        QCOMPARE(b.Reduction, 1.5);
        QVERIFY(!b.GoesNegative());
        QCOMPARE(plan.NegativeCount(), 1);

        // Every reduced item, and only those, takes the write-off's moment
        // as its revision.
        const QDateTime moment(QDate(2026, 5, 4), QTime(3, 2, 1, 500));
        QVERIFY(KVApplyWriteOff(f.Dm(), plan, f.Progress, moment));
        // The bound item's stock stays at 2; the revision list below shows it took no part.
        QCOMPARE(StockCount(f.File, iK155LA3), -2.0);
        QCOMPARE(StockCount(f.File, iK155IE2), 7.5);
        QCOMPARE(StockCount(f.File, iK155Bound), 2.0);
        // LIST over the ordered ids gives exactly "LA3,IE2" only when those two items, and no
        // others, carry the moment.
        const QString revised = QStringLiteral("SELECT LIST(ID) FROM (SELECT ID FROM T_ELEMENT_AVAIL WHERE U_TIMESTAMP "
                                               "= '2026-05-04 03:02:01.5000' ORDER BY ID)");
        QCOMPARE(KVConnTest::Scalar(f.File, revised).toString(), QStringLiteral("%1,%2").arg(int(iK155LA3)).arg(int(iK155IE2)));

        TKVWriteOffPlan none;
        // The clock's plan comes out empty, and applying an empty plan still succeeds.
        QVERIFY(KVPlanWriteOff(f.Dm(), pClock, 3, none));
        QVERIFY(none.Empty());
        QVERIFY(KVApplyWriteOff(f.Dm(), none, f.Progress));
    }

    // A failure on one stock item rolls the reductions of the others back.
    void failedWriteOffReducesNothing()
    {
        const QString file = NewProjectsDatabase();
        // The file refuses negative stock, and IE2 is lowered to 1, so its reduction of 1.5 must
        // fail; both changes are made before the fixture connects.
        RefuseNegativeStock(file);
        KVConnTest::Execute(file, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_COUNT_FLOAT = 1 WHERE ID = %1")
                                       .arg(iK155IE2)});
        TFixture f(file);
        TKVWriteOffPlan plan;
        QVERIFY(KVPlanWriteOff(f.Dm(), pAmplifier, 3, plan));
        // The apply fails with at least one message, and LA3 keeps its 10, so its own reduction
        // was rolled back too.
        QVERIFY(!KVApplyWriteOff(f.Dm(), plan, f.Progress));
        QVERIFY(f.C.Messages.Count() >= 1);
        QCOMPARE(StockCount(file, iK155LA3), 10.0);
        QCOMPARE(StockCount(file, iK155IE2), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestProjectBook)
#include "test_projectbook.moc"

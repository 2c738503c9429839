/*
 * Unit tests for the stock record types (storage, stock item, project, project line and note),
 * driven through their public update methods and checked through their getters. Helpers build a
 * fully filled stock item so each check can confirm which fields an operation changes and which it
 * keeps. Data-driven slots list the optional-value rules: a null value, a value of zero and a
 * missing unit give different results. The slots share no state: each one builds its own records,
 * so they can run in any order.
 */
#include "model/StockRecords.h"

#include <QtTest>

#include <climits>

namespace {

// Rows pass optional numbers as QVariant: an invalid variant is NULL.
TKVOptionalNumber Optional(const QVariant &AValue)
{
    return AValue.isValid() ? TKVOptionalNumber(AValue.toDouble()) : TKVOptionalNumber();
}

// Created is earlier than Updated; revisionDate depends on that order, and its "update before
// creation" row swaps the two to test the other case.
const QDateTime Created(QDate(2021, 3, 4), QTime(10, 0));
const QDateTime Updated(QDate(2022, 5, 6), QTime(11, 30));

// A stock item with a nominal unit (ID AUnitNominalId), a quantity unit and
// a nominal value as given, plus references and display data that the
// operations under test must leave alone.
void FillAvail(TKVElementAvail &avail, quint32 AUnitNominalId, const TKVOptionalNumber &ANominal)
{
    // The later checks read back several of these arguments: 77 as ElementTypeId, 12 as StorageId,
    // 25 as Count, "R-0805" as ElementTypeName and "0805" as CaseTypeName.
    avail.UpdateData(1011, 77, 1011, AUnitNominalId, 1, 3, 12, ANominal, 25, QStringLiteral("MRK"),
                     QStringLiteral("A1"), QStringLiteral("text"), Created, Updated, 1011, 5,
                     QStringLiteral("Resistors"), QStringLiteral("R-0805"), 4, QStringLiteral("kOhm"),
                     QStringLiteral("pcs"), QStringLiteral("Box"), QStringLiteral("0805"));
}

// Returns a new record each time, so one data row's changes never carry into another row.
TKVElementAvail MakeAvail(quint32 AUnitNominalId, const TKVOptionalNumber &ANominal)
{
    TKVElementAvail avail(9, 1011, 77);
    FillAvail(avail, AUnitNominalId, ANominal);
    return avail;
}

// The record is taken by value, so each call starts from a default-constructed record. The second
// SetPKey must return false and leave Id at 15: the key can be set only once.
template <typename TRecord>
void CheckSetPKey(TRecord ARecord)
{
    QVERIFY(ARecord.SetPKey(15));
    QCOMPARE(ARecord.Id(), quint32(15));
    QCOMPARE(ARecord.PKey(), KVLocalKey(15));
    QVERIFY(!ARecord.SetPKey(16));
    QCOMPARE(ARecord.Id(), quint32(15));
}

} // namespace

class TestStockRecords : public QObject
{
    Q_OBJECT

private slots:
    // Each check reads a value straight after construction, before any UpdateData call.
    void startingValues()
    {
        // Icon and count fields use -1 for "none"/"not counted"; a fresh
        // record must not claim icon 0 or an empty place.
        const TKVStorage storage(3);
        QCOMPARE(storage.IconId(), -1);
        QCOMPARE(storage.ElementAvailsCount(), -1);
        const TKVElementAvail avail(4, 1011, 8);
        QCOMPARE(avail.ElementTypeDBId(), quint32(1011));
        QCOMPARE(avail.ElementTypeId(), quint32(8));
        QCOMPARE(avail.ElementTypeIconId(), -1);
        QVERIFY(!avail.UsageNominal());
        QCOMPARE(TKVProject(5).IconId(), -1);
        const TKVProjectItem item(6, 2);
        QCOMPARE(item.ProjectId(), quint32(2));
        QCOMPARE(item.ElementTypeIconId(), -1);
        QVERIFY(!item.UsageElementType() && !item.UsageAvail() && !item.UsageNominal());
        QCOMPARE(TKVNote(7).Marker(), qint8(-1));
    }

    // Runs the same once-only key rule for each of the five record types.
    void setPKeyOnlyOnce()
    {
        CheckSetPKey(TKVStorage());
        CheckSetPKey(TKVElementAvail());
        CheckSetPKey(TKVProject());
        CheckSetPKey(TKVProjectItem());
        CheckSetPKey(TKVNote());
    }

    // Zero sits next to null on purpose: UsageNominal, not the stored number, tells "no nominal"
    // apart from 0.
    void optionalNominal_data()
    {
        QTest::addColumn<QVariant>("nominal");
        QTest::addColumn<double>("expectNominal");
        QTest::addColumn<bool>("expectUsage");
        QTest::newRow("null") << QVariant() << 0.0 << false;
        QTest::newRow("zero is a value") << QVariant(0.0) << 0.0 << true;
        QTest::newRow("integer") << QVariant(470) << 470.0 << true;
        QTest::newRow("float") << QVariant(4.7e-9) << 4.7e-9 << true;
        QTest::newRow("negative") << QVariant(-12.5) << -12.5 << true;
    }
    // Each form starts from a nominal of 99.0. The null row then shows that a null replaces an
    // earlier value and does not leave it in place.
    void optionalNominal()
    {
        QFETCH(QVariant, nominal);
        QFETCH(double, expectNominal);
        QFETCH(bool, expectUsage);

        // Full form, from a record that had a different nominal before.
        TKVElementAvail full = MakeAvail(7, 99.0);
        FillAvail(full, 7, Optional(nominal));
        QCOMPARE(full.Nominal(), expectNominal);
        QCOMPARE(full.UsageNominal(), expectUsage);

        // Short form: own values replaced, references and display kept.
        TKVElementAvail own = MakeAvail(7, 99.0);
        own.UpdateData(Optional(nominal), 3, QStringLiteral("M2"), QStringLiteral("B2"), QStringLiteral("t2"),
                       Updated, QDateTime());
        QCOMPARE(own.Nominal(), expectNominal);
        QCOMPARE(own.UsageNominal(), expectUsage);
        QCOMPARE(own.Count(), 3.0);
        QCOMPARE(own.UpdateDateTime(), QDateTime());
        QCOMPARE(own.UnitNominalId(), quint32(7));
        QCOMPARE(own.StorageId(), quint32(12));
        QCOMPARE(own.ElementTypeName(), QStringLiteral("R-0805"));
        QCOMPARE(own.CaseTypeName(), QStringLiteral("0805"));

        // Short form with names around it.
        TKVElementAvail named = MakeAvail(7, 99.0);
        // This form replaces the type and case names but not ElementTypeId, which must stay 77
        // from MakeAvail.
        named.UpdateData(QStringLiteral("R-1206"), Optional(nominal), 3, QStringLiteral("M2"), QStringLiteral("B2"),
                         QStringLiteral("t2"), Created, Updated, QStringLiteral("1206"));
        QCOMPARE(named.Nominal(), expectNominal);
        QCOMPARE(named.UsageNominal(), expectUsage);
        QCOMPARE(named.ElementTypeName(), QStringLiteral("R-1206"));
        QCOMPARE(named.CaseTypeName(), QStringLiteral("1206"));
        QCOMPARE(named.ElementTypeId(), quint32(77));
    }

    // Unit change first (when newUnitId >= 0), then a nominal edit (when
    // newNominal is valid).
    void nominalUnitRules_data()
    {
        QTest::addColumn<quint32>("startUnitId");
        QTest::addColumn<QVariant>("startNominal");
        QTest::addColumn<qint64>("newUnitId");
        QTest::addColumn<QVariant>("newNominal");
        QTest::addColumn<double>("expectNominal");
        QTest::addColumn<bool>("expectUsage");
        QTest::newRow("unit dropped clears nominal") << 7u << QVariant(4.7) << 0ll << QVariant() << 0.0 << false;
        QTest::newRow("unit changed keeps nominal") << 7u << QVariant(4.7) << 8ll << QVariant() << 4.7 << true;
        QTest::newRow("unit set keeps absence") << 0u << QVariant() << 8ll << QVariant() << 0.0 << false;
        QTest::newRow("nominal without unit ignored") << 0u << QVariant() << -1ll << QVariant(4.7) << 0.0 << false;
        QTest::newRow("nominal with unit stored") << 7u << QVariant() << -1ll << QVariant(4.7) << 4.7 << true;
        QTest::newRow("nominal zero with unit") << 7u << QVariant(1.0) << -1ll << QVariant(0.0) << 0.0 << true;
        QTest::newRow("unit dropped, edit ignored") << 7u << QVariant(4.7) << 0ll << QVariant(1.0) << 0.0 << false;
        QTest::newRow("unit set, edit stored") << 0u << QVariant() << 8ll << QVariant(2.2) << 2.2 << true;
    }
    // Example, "unit dropped, edit ignored": the item starts at unit 7 with nominal 4.7. Setting
    // unit 0 clears the nominal, and the later UpdateNominalData(1.0) is dropped because there is
    // no unit, so the item ends at 0.0 with UsageNominal false.
    void nominalUnitRules()
    {
        QFETCH(quint32, startUnitId);
        QFETCH(QVariant, startNominal);
        QFETCH(qint64, newUnitId);
        QFETCH(QVariant, newNominal);
        QFETCH(double, expectNominal);
        QFETCH(bool, expectUsage);

        TKVElementAvail avail = MakeAvail(startUnitId, Optional(startNominal));
        // The column is qint64 so that -1 can mean "skip the unit step" while still holding every
        // quint32 unit ID.
        if (newUnitId >= 0) {
            avail.UpdateNominalUnitData(1011, quint32(newUnitId), QStringLiteral("nF"));
            QCOMPARE(avail.UnitNominalId(), quint32(newUnitId));
            QCOMPARE(avail.UnitPrefixNominal(), QStringLiteral("nF"));
        }
        if (newNominal.isValid())
            avail.UpdateNominalData(newNominal.toDouble());
        QCOMPARE(avail.Nominal(), expectNominal);
        QCOMPARE(avail.UsageNominal(), expectUsage);
        // Count stays 25 from FillAvail: nominal and nominal-unit edits must not touch the
        // quantity.
        QCOMPARE(avail.Count(), 25.0);
    }

    void countUnitRules_data()
    {
        QTest::addColumn<quint32>("newUnitId");
        QTest::addColumn<double>("expectCount");
        QTest::newRow("unit dropped") << 0u << 0.0;
        QTest::newRow("unit changed") << 4u << 25.0;
    }
    // A quantity unit of 0 clears the count to 0.0; any other unit, here 4, keeps the earlier 25.
    void countUnitRules()
    {
        QFETCH(quint32, newUnitId);
        QFETCH(double, expectCount);
        TKVElementAvail avail = MakeAvail(7, 4.7);
        avail.UpdateCountUnitData(1, newUnitId, QStringLiteral("m"));
        QCOMPARE(avail.UnitCountId(), newUnitId);
        QCOMPARE(avail.UnitPrefixCount(), QStringLiteral("m"));
        QCOMPARE(avail.Count(), expectCount);
        // The nominal side is independent of the quantity unit.
        QCOMPARE(avail.Nominal(), 4.7);
        QVERIFY(avail.UsageNominal());
    }

    void revisionDate_data()
    {
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QDateTime>("updated");
        QTest::addColumn<QDateTime>("expect");
        // The "zero update" row expects an update at this moment to count as no update, the same
        // as an invalid date.
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        // Taken together, the rows expect RevisionDateTime to be the later of the two dates,
        // ignoring an update that is invalid or at the zero moment, and invalid when neither date
        // is set.
        QTest::newRow("updated later") << Created << Updated << Updated;
        QTest::newRow("never updated") << Created << QDateTime() << Created;
        QTest::newRow("zero update") << Created << zero << Created;
        QTest::newRow("update before creation") << Updated << Created << Updated;
        QTest::newRow("nothing set") << QDateTime() << QDateTime() << QDateTime();
    }
    void revisionDate()
    {
        QFETCH(QDateTime, created);
        QFETCH(QDateTime, updated);
        QFETCH(QDateTime, expect);
        TKVElementAvail avail;
        avail.UpdateData(TKVOptionalNumber(), 1, QString(), QString(), QString(), created, updated);
        QCOMPARE(avail.RevisionDateTime(), expect);
        // UpdateCountAndRevDate sets the revision date directly, whatever the creation and update
        // dates were.
        avail.UpdateCountAndRevDate(5, Updated.addDays(1));
        QCOMPARE(avail.Count(), 5.0);
        QCOMPARE(avail.RevisionDateTime(), Updated.addDays(1));
    }

    // Markers from 0 to 15 are kept as given; any other value becomes -1.
    void noteMarker_data()
    {
        QTest::addColumn<int>("marker");
        QTest::addColumn<int>("expect");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("15") << 15 << 15;
        QTest::newRow("7") << 7 << 7;
        QTest::newRow("16") << 16 << -1;
        QTest::newRow("-1") << -1 << -1;
        QTest::newRow("-5") << -5 << -1;
        // Values that would wrap into 0..15 if narrowed to 8 bits first.
        QTest::newRow("256") << 256 << -1;
        QTest::newRow("261") << 261 << -1;
        QTest::newRow("INT_MIN") << INT_MIN << -1;
    }
    void noteMarker()
    {
        QFETCH(int, marker);
        QFETCH(int, expect);
        TKVNote note(1);
        note.UpdateData(3, QStringLiteral("x"), Created, Updated);
        note.UpdateMarkerData(marker);
        // Both sides are compared as int, so qint8 is not compared as a character type.
        QCOMPARE(int(note.Marker()), expect);

        TKVNote full(2);
        full.UpdateData(marker, QStringLiteral("text"), Created, Updated);
        QCOMPARE(int(full.Marker()), expect);
        // The text-only form keeps the marker.
        full.UpdateData(QStringLiteral("other"), Created, Updated);
        QCOMPARE(int(full.Marker()), expect);
        QCOMPARE(full.Text(), QStringLiteral("other"));
    }

    // A project line's stock values count only while the line is bound to a
    // stock item and the value is present.
    void projectItemAvailValues_data()
    {
        QTest::addColumn<quint32>("availId");
        QTest::addColumn<QVariant>("countAvail");
        QTest::addColumn<QVariant>("nominal");
        QTest::addColumn<bool>("expectUsageAvail");
        QTest::addColumn<double>("expectCountAvail");
        QTest::addColumn<bool>("expectUsageNominal");
        QTest::addColumn<double>("expectNominal");
        QTest::newRow("bound, both present") << 5u << QVariant(12) << QVariant(4.7) << true << 12.0 << true << 4.7;
        QTest::newRow("bound, zero count") << 5u << QVariant(0) << QVariant() << true << 0.0 << false << 0.0;
        QTest::newRow("bound, both null") << 5u << QVariant() << QVariant() << false << 0.0 << false << 0.0;
        QTest::newRow("bound, nominal only") << 5u << QVariant() << QVariant(1.5) << false << 0.0 << true << 1.5;
        QTest::newRow("unbound, values given") << 0u << QVariant(12) << QVariant(4.7) << false << 0.0 << false << 0.0;
    }
    // A line bound to another stock item with values present is set up first. Clearing must then
    // come from the rule, not from a record that was empty already.
    void projectItemAvailValues()
    {
        QFETCH(quint32, availId);
        QFETCH(QVariant, countAvail);
        QFETCH(QVariant, nominal);
        QFETCH(bool, expectUsageAvail);
        QFETCH(double, expectCountAvail);
        QFETCH(bool, expectUsageNominal);
        QFETCH(double, expectNominal);

        // Both operations apply the same rule; start from a line bound to
        // another stock item with values present.
        for (int form = 0; form < 2; ++form) {
            TKVProjectItem item(1, 2);
            // Stock item 9 with count 100.0 and nominal 10.0 are the values that each data row
            // must overwrite or clear.
            item.UpdateElementAvailData(9, 100.0, 1, 3, QStringLiteral("pcs"), 10.0, 1, 4, QStringLiteral("k"));
            if (form == 0) {
                item.UpdateElementAvailData(availId, Optional(countAvail), 1, 3, QStringLiteral("pcs"),
                                            Optional(nominal), 1, 4, QStringLiteral("k"));
            } else {
                item.UpdateData(availId, QStringLiteral("R1"), 2, QStringLiteral("t"), Created, Updated, 1011, 5,
                                QStringLiteral("Resistors"), 3, Optional(countAvail), 1, 3, QStringLiteral("pcs"),
                                Optional(nominal), 1, 4, QStringLiteral("k"), QStringLiteral("0805"));
            }
            QCOMPARE(item.ElementAvailId(), availId);
            QCOMPARE(item.UsageAvail(), expectUsageAvail);
            QCOMPARE(item.CountAvail(), expectCountAvail);
            QCOMPARE(item.UsageNominal(), expectUsageNominal);
            QCOMPARE(item.Nominal(), expectNominal);
        }
    }

    // UpdateData here gets no stock item (ID 0) and icon 3. The test shows it sets the icon but
    // keeps the type key 40 and the project name, flag and ID.
    void projectItemElementTypeKey()
    {
        TKVProjectItem item(1, 2);
        item.UpdateElementTypeData(1011, 40, 6);
        QVERIFY(item.UsageElementType());
        QCOMPARE(item.ElementTypeIconId(), 6);

        // The full update leaves the element type key and the project data.
        item.UpdateProjectData(QStringLiteral("Amp"), true);
        item.UpdateData(0, QStringLiteral("Stock name"), 2, QString(), Created, Updated, 1011, 5,
                        QStringLiteral("Resistors"), 3, TKVOptionalNumber(), 0, 0, QString(), TKVOptionalNumber(),
                        0, 0, QString(), QString());
        QCOMPARE(item.ElementTypeId(), quint32(40));
        QVERIFY(item.UsageElementType());
        QCOMPARE(item.ElementTypeIconId(), 3);
        QCOMPARE(item.ProjectName(), QStringLiteral("Amp"));
        QVERIFY(item.ProjectInProgress());
        QCOMPARE(item.ProjectId(), quint32(2));

        // An element type ID of 0 unbinds the line, so UsageElementType turns false.
        item.UpdateElementTypeData(1011, 0, -1);
        QVERIFY(!item.UsageElementType());
    }
};

// Runs the tests under a QCoreApplication with no GUI. The included moc file is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestStockRecords)
#include "test_stockrecords.moc"

/*
 * Tests the stock-item book data: which rows each filtered view loads and how it titles itself,
 * the texts and sort keys of its cells, re-reading and deleting single rows, the reporting of a
 * missing header record, and the local configuration key of each view. Each test opens a TFixture
 * on a fresh or shared stock database, builds a data object through one of the Create factories,
 * loads it with LoadData and a no-op progress, then finds rows by item ID rather than by position.
 * Data-driven tests pass a factory as a TMaker, so each row builds its own data object. Row order
 * after loading is never relied on: IDs are sorted or looked up by key.
 */
#include "stock/core/ElementAvailBook.h"

#include "books/BookModel.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"
#include "tests/stock/StockTestSupport.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace KVBookTest;
using namespace KVStockTest;

namespace {

using TData = std::unique_ptr<TKVElementAvailBookData>;
using TMaker = std::function<TData()>;

// The IDs of the loaded rows, sorted.
QList<int> Ids(const TKVElementAvailBookData &AData)
{
    // Collects the key of every loaded row and sorts them, so a comparison does not depend on the
    // order the query returned the rows in.
    QList<int> ids;
    for (int row = 0; row < AData.Count(); ++row)
        ids << int(AData.RowId(row));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Row position of the item with this ID; the tests treat a negative result as the item being
// absent from the view.
int RowOf(const TKVElementAvailBookData &AData, int AId)
{
    return AData.IndexOfKey(KVLocalKey(quint32(AId)));
}

// Holds a database file and a connection to it; C is built from File, so File must stay declared
// before C, because members initialize in declaration order.
struct TFixture
{
    QString File;
    TConnectedDm C;
    TKVNoProgress Progress;

    explicit TFixture(const QString &AFile) : File(AFile), C(File) {}
    TdmMain &Dm() { return *C.Dm; }
    // Loads through the fixture's connection with the shared progress object and returns
    // LoadData's success flag unchanged.
    bool Load(TKVElementAvailBookData &AData) { return AData.LoadData(Dm(), Progress); }
};

} // namespace

// Lets QTest columns and QFETCH carry std::function factories.
Q_DECLARE_METATYPE(TMaker)

class TestElementAvailBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The embedded engine must be ready before any test creates or opens a database.
        KVPrepareEmbeddedEngine();
        // Expected texts use Russian formatting: a comma decimal separator ("0,5") and dd.MM.yyyy
        // dates.
        UseRussianLocale();
    }

    // Every view loads the rows its condition names, and titles itself.
    void views_data()
    {
        // A factory rather than a built object per row, so every data row starts from a freshly
        // created view.
        QTest::addColumn<TMaker>("make");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("caption");

        // Suffix shared by every filtered caption; the unfiltered view's caption is this text
        // without the leading " - ".
        const QString stock = QStringLiteral(" - Наличие элементов");
        const QList<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        QTest::newRow("all") << TMaker([] { return TKVElementAvailBookData::Create(); }) << all
                             << QStringLiteral("Наличие элементов");
        // The bound type's name and the item's own, in any letter case.
        QTest::newRow("name K155*") << TMaker([] { return TKVElementAvailBookData::CreateOnTypeName(QStringLiteral("K155*")); })
                                    << QList<int>{iK155LA3, iK155IE2, iK155Free, iK155Bound}
                                    << QStringLiteral("\" K155* \"") + stock;
        // With a wildcard the pattern must match the whole name: "k15?" takes four-character names
        // such as K155 but not K155LA3, and letter case is ignored.
        QTest::newRow("name K155 whole") << TMaker([] { return TKVElementAvailBookData::CreateOnTypeName(QStringLiteral("k15?")); })
                                         << QList<int>{iK155Free, iK155Bound} << QStringLiteral("\" k15? \"") + stock;
        // Without a wildcard the text may appear anywhere in the name, and the caption says so
        // with "(содержит)".
        QTest::newRow("name K155 anywhere") << TMaker([] { return TKVElementAvailBookData::CreateOnTypeName(QStringLiteral("k155")); })
                                            << QList<int>{iK155LA3, iK155IE2, iK155Free, iK155Bound}
                                            << QStringLiteral("\" k155 \" (содержит)") + stock;
        // The '%' is matched as a plain character, so only the item literally named "50%" is
        // found.
        QTest::newRow("name 50% literal") << TMaker([] { return TKVElementAvailBookData::CreateOnTypeName(QStringLiteral("50%")); })
                                          << QList<int>{iPercent} << QStringLiteral("\" 50% \"") + stock;
        // '?' stands for exactly one character: "k155la?" matches K155LA3.
        QTest::newRow("name one char") << TMaker([] { return TKVElementAvailBookData::CreateOnTypeName(QStringLiteral("k155la?")); })
                                       << QList<int>{iK155LA3} << QStringLiteral("\" k155la? \"") + stock;
        // The item's own marking, or its element type's.
        QTest::newRow("marking") << TMaker([] { return TKVElementAvailBookData::CreateOnMarking(QStringLiteral("abc*")); })
                                 << QList<int>{iK155LA3, iK155IE2, iNoNominal}
                                 << QStringLiteral("\" abc* \" (Маркировка)") + stock;
        // An item whose own marking and whose type's both match is one row.
        QTest::newRow("marking both match") << TMaker([] { return TKVElementAvailBookData::CreateOnMarking(QStringLiteral("*a*")); })
                                            << QList<int>{iK155LA3, iK155IE2, iNoNominal}
                                            << QStringLiteral("\" *a* \" (Маркировка)") + stock;
        // A place view shows the items of place 1, and its caption starts with the place's name.
        QTest::newRow("storage") << TMaker([] { return TKVElementAvailBookData::CreateOnStorage(1); })
                                 << QList<int>{iK155LA3, iK155Free, iR1, iR1k}
                                 << QStringLiteral("Шкаф (Место хранения)") + stock;
        // An element type is addressed by DBID 1011 and ID 3; the caption uses the type's name.
        QTest::newRow("element type") << TMaker([] { return TKVElementAvailBookData::CreateOnElementType(1011, 3); })
                                      << QList<int>{iK155Bound} << QStringLiteral("K155 (Тип элемента)") + stock;
        // Without a unit every unit counts; a missing nominal never does.
        QTest::newRow("nominal range no unit")
            << TMaker([] { return TKVElementAvailBookData::CreateOnNominal(eanstInRange, 1, 10, 0, 0); })
            << QList<int>{iR1, iR1k, iR10k} << QStringLiteral("от 1 до 10 (Номинал)") + stock;
        // With unit 1011/3 given, only nominals in that unit count: 1 кОм matches, while 1 in
        // another unit does not.
        QTest::newRow("nominal equal with unit")
            << TMaker([] { return TKVElementAvailBookData::CreateOnNominal(eanstEqual, 1, 0, 1011, 3); })
            << QList<int>{iR1k} << QStringLiteral("равно 1 кОм (Номинал)") + stock;
        // Upper bound only; 0.5 is shown as "0,5" in the caption.
        QTest::newRow("nominal at most")
            << TMaker([] { return TKVElementAvailBookData::CreateOnNominal(eanstLessOrEqual, 0.5, 0, 0, 0); })
            << QList<int>{iR05} << QStringLiteral("меньше или равно 0,5 (Номинал)") + stock;
        // At least 50 in unit 1011/2 (Ом): the items of 50 and 500 Ом.
        QTest::newRow("nominal at least with unit")
            << TMaker([] { return TKVElementAvailBookData::CreateOnNominal(eanstMoreOrEqual, 50, 0, 1011, 2); })
            << QList<int>{iPercent, i500} << QStringLiteral("больше или равно 50 Ом (Номинал)") + stock;
        // The revision is U_TIMESTAMP when set, else C_TIMESTAMP; the end
        // day is included whatever the hour.
        QTest::newRow("revision from")
            << TMaker([] { return TKVElementAvailBookData::CreateOnRevDate(QDate(2014, 3, 1), QDate(), 0); })
            << QList<int>{iK155LA3, iK155Free} << QStringLiteral("больше или равно 01.03.2014 (Дата ревизии)") + stock;
        // The item revised on 01.03.2014 at 10:00 is still inside a range ending on 01.03.2014.
        QTest::newRow("revision up to the end day")
            << TMaker([] { return TKVElementAvailBookData::CreateOnRevDate(QDate(2014, 2, 1), QDate(2014, 3, 1), 0); })
            << QList<int>{iK155LA3, iK155IE2} << QStringLiteral("от 01.02.2014 до 01.03.2014 (Дата ревизии)") + stock;
        // Ending on 28.02 drops the item revised on 01.03.
        QTest::newRow("revision to the day before")
            << TMaker([] { return TKVElementAvailBookData::CreateOnRevDate(QDate(2014, 2, 1), QDate(2014, 2, 28), 0); })
            << QList<int>{iK155IE2} << QStringLiteral("от 01.02.2014 до 28.02.2014 (Дата ревизии)") + stock;
        // No start date and place 2; the caption marks the place restriction with "* по
        // хранилищу".
        QTest::newRow("revision in a place")
            << TMaker([] { return TKVElementAvailBookData::CreateOnRevDate(QDate(), QDate(2014, 3, 1), 2); })
            << QList<int>{iK155IE2, iPercent, i500, iR10k, iK155Bound, iR11, iR05}
            << QStringLiteral("меньше или равно 01.03.2014 * по хранилищу (Дата ревизии)") + stock;
        // Without either date nothing loads, and the caption is empty before " (Дата ревизии)",
        // leaving a leading space.
        QTest::newRow("revision without dates")
            << TMaker([] { return TKVElementAvailBookData::CreateOnRevDate(QDate(), QDate(), 0); }) << QList<int>{}
            << QStringLiteral(" (Дата ревизии)") + stock;
    }

    void views()
    {
        QFETCH(TMaker, make);
        QFETCH(QList<int>, ids);
        QFETCH(QString, caption);
        // The static local creates the database once for all data rows; these rows only read from
        // it.
        static const QString file = NewStockDatabase();
        TFixture f(file);
        TData data = make();
        QVERIFY(f.Load(*data));
        QCOMPARE(Ids(*data), ids);
        QCOMPARE(data->WindowCaption(), caption);
        // A successful load reports nothing to the user.
        QCOMPARE(f.C.Messages.Count(), 0);
        // Every loaded item is found again by re-reading it alone.
        for (int id : ids) {
            // Starts true so the check below proves ReloadOne cleared it: brDone with no append
            // means the existing row was refreshed.
            bool appended = true;
            QCOMPARE(int(data->ReloadOne(f.Dm(), 0, quint32(id), &appended)), int(brDone));
            QVERIFY(!appended);
        }
        // Re-reading added no duplicates and dropped no rows.
        QCOMPARE(Ids(*data), ids);
    }

    // The cells of a bound and of a free item.
    void cells()
    {
        // A fresh database, since the expected cell texts depend on the untouched fixture values.
        TFixture f(NewStockDatabase());
        TData data = TKVElementAvailBookData::Create();
        QVERIFY(f.Load(*data));
        const int bound = RowOf(*data, iK155LA3);
        QCOMPARE(data->Cell(bound, TKVElementAvailBookData::colName), QStringLiteral("K155LA3"));
        QCOMPARE(data->Cell(bound, TKVElementAvailBookData::colMarking), QStringLiteral("ABC-1"));
        QCOMPARE(data->Cell(bound, TKVElementAvailBookData::colCase), QStringLiteral("DIP14"));
        QCOMPARE(data->Cell(bound, TKVElementAvailBookData::colCount), QStringLiteral("10"));
        QCOMPARE(data->Cell(bound, TKVElementAvailBookData::colCountUnit), QStringLiteral("шт"));
        QCOMPARE(data->Cell(bound, TKVElementAvailBookData::colNominal), QString());
        QCOMPARE(data->Cell(bound, TKVElementAvailBookData::colNominalUnit), QString());
        QCOMPARE(data->Cell(bound, TKVElementAvailBookData::colStorage), QStringLiteral("Шкаф"));
        QCOMPARE(data->Cell(bound, TKVElementAvailBookData::colRevision), QStringLiteral("01.03.2014 10:00"));
        QCOMPARE(data->RowImageIndex(bound), 5);

        // A free item shows its own name, no case and no picture.
        const int free = RowOf(*data, iPercent);
        QCOMPARE(data->Cell(free, TKVElementAvailBookData::colName), QStringLiteral("50%"));
        QCOMPARE(data->Cell(free, TKVElementAvailBookData::colCase), QString());
        QCOMPARE(data->RowImageIndex(free), -1);
        // A free item carries element type ID 0.
        QCOMPARE(data->Item(free).ElementTypeId(), 0u);
        QCOMPARE(data->Cell(free, TKVElementAvailBookData::colNominal), QStringLiteral("50"));
        QCOMPARE(data->Cell(free, TKVElementAvailBookData::colNominalUnit), QStringLiteral("Ом"));
        // A fractional nominal is written with the locale's comma.
        QCOMPARE(data->Cell(RowOf(*data, iR05), TKVElementAvailBookData::colNominal), QStringLiteral("0,5"));
        // The later of the two moments is the revision.
        QCOMPARE(data->Cell(RowOf(*data, iK155Free), TKVElementAvailBookData::colRevision),
                 QStringLiteral("05.03.2014 08:00"));
        // An item without a place.
        QCOMPARE(data->Cell(RowOf(*data, iNoNominal), TKVElementAvailBookData::colStorage), QString());
    }

    // The nominal column sorts by magnitude through each item's unit (1 кОм
    // after 500 Ом); with the option on, nominals and their units show
    // prefixes and still sort the same.
    void nominalsByMagnitude()
    {
        TFixture f(NewStockDatabase());
        // Gives iR11 a nominal of 2200 Ом, so the prefixed mode has a value to show as 2,2 кОм.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_NOMINAL = 2200 WHERE ID = %1")
                                         .arg(int(iR11))});
        // Each pass sets the option before building and loading a new data object, so that
        // object's cells reflect the option.
        for (const bool prefixed : {false, true}) {
            f.Dm().Options().PrefixedValues = prefixed;
            TData data = TKVElementAvailBookData::Create();
            QVERIFY(f.Load(*data));
            QCOMPARE(data->Columns().at(TKVElementAvailBookData::colNominal).SortKind, skMagnitude);
            TKVBookModel model(*data);
            model.SortByColumn(TKVElementAvailBookData::colNominal, Qt::AscendingOrder);
            QList<int> withNominal;
            for (int row = 0; row < model.rowCount(); ++row) {
                // The model's sorted row is mapped back to a data position; rows without a nominal
                // are skipped, so their place in the order is not checked.
                const int position = model.PositionAt(row);
                if (!data->Cell(position, TKVElementAvailBookData::colNominal).isEmpty())
                    withNominal << int(data->RowId(position));
            }
            // Magnitudes in Ом: 0.5, 1, 50, 500, then 1 кОм = 1000, 2200, and 10 кОм = 10000; the
            // order is the same whether or not prefixes are shown.
            QCOMPARE(withNominal, QList<int>({iR05, iR1, iPercent, i500, iR1k, iR11, iR10k}));
            const auto cell = [&data](int AId, int AColumn) { return data->Cell(RowOf(*data, AId), AColumn); };
            QCOMPARE(cell(iR11, TKVElementAvailBookData::colNominal),
                     prefixed ? QStringLiteral("2,2") : QStringLiteral("2200"));
            QCOMPARE(cell(iR11, TKVElementAvailBookData::colNominalUnit),
                     prefixed ? QStringLiteral("кОм") : QStringLiteral("Ом"));
            // The same 0.5 reads "500" once prefixed.
            QCOMPARE(cell(iR05, TKVElementAvailBookData::colNominal),
                     prefixed ? QStringLiteral("500") : QStringLiteral("0,5"));
            // 10 кОм already carries a prefix, so it reads the same in both modes.
            QCOMPARE(cell(iR10k, TKVElementAvailBookData::colNominal), QStringLiteral("10"));
            QCOMPARE(cell(iR10k, TKVElementAvailBookData::colNominalUnit), QStringLiteral("кОм"));
        }
    }

    // The quantity and the revision give their sort keys without a cell's
    // text, and the keys are those the texts would give; the other columns
    // are read as text or, the nominal, by magnitude.
    void sortKeysOfTheNumberAndMomentColumnsAreThoseOfTheirCells()
    {
        TFixture f(NewStockDatabase());
        // Fractions, a huge and a tiny nominal beside the fixture's.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_COUNT_FLOAT = 2.75 WHERE ID = %1").arg(iR11),
                                     QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_NOMINAL = 4.7E-12 WHERE ID = %1").arg(iR1),
                                     QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_NOMINAL = 1.5E15 WHERE ID = %1").arg(i500)});
        TData data = TKVElementAvailBookData::Create();
        QVERIFY(f.Load(*data));
        const QList<TKVBookColumn> columns = data->Columns();
        for (int column = 0; column < columns.size(); ++column) {
            const TKVSortKind kind = columns.at(column).SortKind;
            // Only the quantity and revision columns return a precomputed key from CellSortKey;
            // every other column must return false.
            const bool kept = column == TKVElementAvailBookData::colCount || column == TKVElementAvailBookData::colRevision;
            for (int row = 0; row < data->Count(); ++row) {
                TKVSortKey key;
                QCOMPARE(data->CellSortKey(row, column, key), kept);
                if (!kept)
                    continue;
                const QString cell = data->Cell(row, column);
                const TKVSortKey fromText = KVSortKey(kind, cell);
                // One is added to both sides because qFuzzyCompare cannot compare a value with
                // zero, and Real is zero for many keys.
                QVERIFY2(key.Number == fromText.Number && qFuzzyCompare(1.0 + key.Real, 1.0 + fromText.Real),
                         qPrintable(QStringLiteral("column %1, \"%2\"").arg(column).arg(cell)));
                // The two keys must also rank as equal under the column's own comparison.
                QCOMPARE(KVCompareSortKeys(kind, key, fromText), 0);
            }
        }
    }

    // Re-reading an item that moved to another place takes it out of the
    // old place's view and into the new one's; a deleted item is gone.
    void reReadFollowsThePlace()
    {
        TFixture f(NewStockDatabase());
        // Two place views: place 1 holds iK155LA3, place 2 does not.
        TData shelf = TKVElementAvailBookData::CreateOnStorage(1);
        TData box = TKVElementAvailBookData::CreateOnStorage(2);
        QVERIFY(f.Load(*shelf));
        QVERIFY(f.Load(*box));
        QVERIFY(RowOf(*shelf, iK155LA3) >= 0);
        QVERIFY(RowOf(*box, iK155LA3) < 0);

        // Moves item 1 into place 2 and empties it in one write, behind both views' backs.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET STORAGEID = 2, V_COUNT_FLOAT = 0 WHERE ID = 1")});
        bool appended = true;
        // The item no longer meets the place 1 condition, so that view reports it not found.
        QCOMPARE(int(shelf->ReloadOne(f.Dm(), 0, iK155LA3, &appended)), int(brNotFound));
        QCOMPARE(int(box->ReloadOne(f.Dm(), 0, iK155LA3, &appended)), int(brDone));
        // It was not in the place 2 view before, so re-reading it there appends a row.
        QVERIFY(appended);
        const int row = RowOf(*box, iK155LA3);
        QVERIFY(row >= 0);
        QCOMPARE(box->Cell(row, TKVElementAvailBookData::colStorage), QStringLiteral("Коробка"));
        QCOMPARE(box->Cell(row, TKVElementAvailBookData::colCount), QStringLiteral("0"));
        // Changed in place the second time.
        QCOMPARE(int(box->ReloadOne(f.Dm(), 0, iK155LA3, &appended)), int(brDone));
        // Already present now, so the second re-read updates the row instead of appending.
        QVERIFY(!appended);

        KVConnTest::Execute(f.File, {QStringLiteral("DELETE FROM T_ELEMENT_AVAIL WHERE ID = 1")});
        // A deleted item is reported not found even by a view that holds it.
        QCOMPARE(int(box->ReloadOne(f.Dm(), 0, iK155LA3, &appended)), int(brNotFound));
    }

    // A stock item named by a project line stays; another is deleted.
    void deleteRefusedWithAProjectLine()
    {
        TFixture f(NewStockDatabase());
        // A project line pointing at stock item 1 through ELEMENTAVAILID.
        KVConnTest::Execute(f.File, {QStringLiteral("INSERT INTO T_PROJECT (ID, S_NAME) VALUES (1, 'Усилитель')"),
                                     QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, ELEMENTAVAILID, "
                                                    "V_COUNT_FLOAT) VALUES (1, 1, 1, 2)")});
        TData data = TKVElementAvailBookData::Create();
        QVERIFY(f.Load(*data));
        // Deletion is refused with brReferenced, and the row stays in the table.
        QCOMPARE(int(data->DeleteRecord(f.Dm(), 0, iK155LA3)), int(brReferenced));
        QCOMPARE(Count(f.File, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_AVAIL WHERE ID = 1")), 1);
        // Item 2 has no project line, so it is deleted.
        QCOMPARE(int(data->DeleteRecord(f.Dm(), 0, iK155IE2)), int(brDone));
        QCOMPARE(Count(f.File, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_AVAIL WHERE ID = 2")), 0);
    }

    // A header record that is gone is reported once; the rows still load.
    void missingHeader_data()
    {
        QTest::addColumn<TMaker>("make");
        QTest::addColumn<QString>("message");
        // A place is named in the message by its ID alone; element types and units carry DBID and
        // ID.
        QTest::newRow("place") << TMaker([] { return TKVElementAvailBookData::CreateOnStorage(99); })
                               << QStringLiteral("Object ID:99 not found in DataBase");
        QTest::newRow("element type") << TMaker([] { return TKVElementAvailBookData::CreateOnElementType(1011, 99); })
                                      << QStringLiteral("Object DBID:1011, ID:99 not found in DataBase");
        QTest::newRow("unit") << TMaker([] { return TKVElementAvailBookData::CreateOnNominal(eanstEqual, 1, 0, 1011, 99); })
                              << QStringLiteral("Object DBID:1011, ID:99 not found in DataBase");
        QTest::newRow("revision place")
            << TMaker([] { return TKVElementAvailBookData::CreateOnRevDate(QDate(2000, 1, 1), QDate(), 98); })
            << QStringLiteral("Object ID:98 not found in DataBase");
    }

    void missingHeader()
    {
        QFETCH(TMaker, make);
        QFETCH(QString, message);
        // One database shared by all data rows, created on the first row.
        static const QString file = NewStockDatabase();
        TFixture f(file);
        TData data = make();
        QVERIFY(f.Load(*data));
        // Exactly one message per load, whichever key is missing.
        QCOMPARE(MessageTexts(f.C.Messages), QStringList{message});
        // No item matches a key that does not exist, so the view is empty.
        QCOMPARE(data->Count(), 0);
    }

    // Each view keeps its own arrangement: every place and element type.
    void localConfigKeys()
    {
        // The unfiltered list has type 27, mode 0 and no object IDs.
        const TKVLocalConfigKey all = TKVElementAvailBookData::Create()->LocalConfigKey(false);
        QCOMPARE(all.ObjType, 27);
        QCOMPARE(all.ObjMode.value(), 0);
        QVERIFY(!all.ObjDBId && !all.ObjId);
        // A place view, asked with true, carries type 40, the place mode and the place's ID
        // without a DBID.
        const TKVLocalConfigKey place = TKVElementAvailBookData::CreateOnStorage(7)->LocalConfigKey(true);
        QCOMPARE(place.ObjType, 40);
        QCOMPARE(place.ObjMode.value(), int(easdmOnStorage));
        QVERIFY(!place.ObjDBId);
        QCOMPARE(place.ObjId.value(), 7u);
        // An element type view keeps both parts of the type's key.
        const TKVLocalConfigKey type = TKVElementAvailBookData::CreateOnElementType(1011, 3)->LocalConfigKey(false);
        QCOMPARE(type.ObjMode.value(), int(easdmOnElementType));
        QCOMPARE(type.ObjDBId.value(), 1011u);
        QCOMPARE(type.ObjId.value(), 3u);
        // A name search stores neither a DBID nor an ID.
        const TKVLocalConfigKey search = TKVElementAvailBookData::CreateOnTypeName(QStringLiteral("x"))->LocalConfigKey(false);
        QVERIFY(!search.ObjDBId && !search.ObjId);
    }
};

// Runs the tests without a GUI application object; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestElementAvailBook)
#include "test_elementavailbook.moc"

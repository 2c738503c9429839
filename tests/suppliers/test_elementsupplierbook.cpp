/*
 * Tests the prices book, which lists the prices of element types from suppliers in one of three
 * views: for an element type, for a supplier or for a class. MakeView builds the view, LoadData
 * reads it through a connected module, and Rows flattens it into "type|supplier|price|note"
 * strings in ID order for comparison. Further slots check how a price value becomes cell text and
 * reads back. Others check what the card's insert, load and update write to the price row.
 */
#include "core/KVProgress.h"
#include "suppliers/core/ElementSupplierBook.h"
#include "tests/suppliers/PriceTestSupport.h"

#include <QtTest>

using namespace KVBookTest;
using namespace KVPriceTest;

namespace {

// The rows of a loaded view as "type|supplier|price|note", sorted by ID.
QStringList Rows(const TKVElementSupplierBookData &AData)
{
    // A QMap keyed by RowId orders the rows by ID, whatever order LoadData read them in.
    QMap<quint32, QString> rows;
    for (int row = 0; row < AData.Count(); ++row) {
        QStringList cells;
        for (int column = 0; column < TKVElementSupplierBookData::colCountOfColumns; ++column)
            cells << AData.Cell(row, column);
        rows.insert(AData.RowId(row), cells.join(QLatin1Char('|')));
    }
    return rows.values();
}

// Any mode other than the element-type and supplier views falls through to the class view, and the
// supplier view ignores ADBId. Every view gets "руб.", which shows in the price column's caption.
std::unique_ptr<TKVElementSupplierBookData> MakeView(int AMode, quint32 ADBId, quint32 AId)
{
    switch (AMode) {
    case essdmOnElementType: return TKVElementSupplierBookData::CreateOnElementType(ADBId, AId, QStringLiteral("руб."));
    case essdmOnSupplier: return TKVElementSupplierBookData::CreateOnSupplier(AId, QStringLiteral("руб."));
    default: break;
    }
    return TKVElementSupplierBookData::CreateOnClass(ADBId, AId, QStringLiteral("руб."));
}

} // namespace

class TestElementSupplierBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void viewsReadTheirOwnersPrices_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<quint32>("dbid");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows");
        // Prices print with the Russian decimal comma and two decimals; a NULL price and a NULL
        // note give empty cells.
        const QString p1 = QStringLiteral("МЛТ-0,25|Чип-Дом|12,50|опт");
        const QString p2 = QStringLiteral("МЛТ-0,25|Радиодетали||");
        const QString p3 = QStringLiteral("С2-23|Чип-Дом|0,00|");
        const QString p4 = QStringLiteral("К50-35|Чип-Дом|9,50|");
        const QString p5 = QStringLiteral("С2-23|Склад|1234,50|");
        QTest::newRow("element type") << int(essdmOnElementType) << 1011u << 1u
                                      << QStringLiteral("МЛТ-0,25 - Поставщики и цены") << QStringList{p1, p2};
        QTest::newRow("supplier") << int(essdmOnSupplier) << 0u << 1u << QStringLiteral("Чип-Дом - Поставщики и цены")
                                  << QStringList{p1, p3, p4};
        // By the class of each price's element type.
        QTest::newRow("class") << int(essdmOnClass) << 1011u << 1u
                               << QStringLiteral("Резисторы - Поставщики и цены") << QStringList{p1, p2, p3, p5};
        QTest::newRow("other class") << int(essdmOnClass) << 1011u << 2u
                                     << QStringLiteral("Конденсаторы - Поставщики и цены") << QStringList{p4};
    }

    void viewsReadTheirOwnersPrices()
    {
        QFETCH(int, mode);
        QFETCH(quint32, dbid);
        QFETCH(quint32, id);
        const QString file = NewPricesDatabase();
        TConnectedDm c(file);
        TKVNoProgress progress;
        auto data = MakeView(mode, dbid, id);
        QVERIFY(data->LoadData(*c.Dm, progress));
        // QTEST compares against the current row's column of the same name.
        QTEST(data->WindowCaption(), "caption");
        QTEST(Rows(*data), "rows");
        QCOMPARE(data->Columns().at(TKVElementSupplierBookData::colPrice).Caption, QStringLiteral("Цена (руб.)"));
        QVERIFY(c.Messages.Messages().isEmpty());
        // The class icon comes with each row; a class without one gives -1.
        for (int row = 0; row < data->Count(); ++row)
            QCOMPARE(data->RowImageIndex(row), data->Item(row).ElementTypeId() == 3 ? -1 : 3);
    }

    void aMissingOwnerIsReportedAndTheListStillLoads()
    {
        const QString file = NewPricesDatabase();
        TConnectedDm c(file);
        TKVNoProgress progress;
        // Supplier 99 has no row, yet LoadData still returns true with no rows and posts the
        // not-found message.
        auto supplier = MakeView(essdmOnSupplier, 0, 99);
        QVERIFY(supplier->LoadData(*c.Dm, progress));
        auto type = MakeView(essdmOnElementType, 1011, 98);
        QVERIFY(type->LoadData(*c.Dm, progress));
        // Messages come in call order. The element type's key gives both DBID and ID, the
        // supplier's only the ID.
        QCOMPARE(MessageTexts(c.Messages), QStringList({QStringLiteral("Object ID:99 not found in DataBase"),
                                                        QStringLiteral("Object DBID:1011, ID:98 not found in DataBase")}));
        QCOMPARE(supplier->Count(), 0);
    }

    void priceTextKeepsNoneApartFromZero_data()
    {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("given");
        QTest::newRow("null") << QVariant() << QString() << false;
        // A string is not taken as a price, even when it holds digits.
        QTest::newRow("text is no price") << QVariant(QStringLiteral("12")) << QString() << false;
        QTest::newRow("zero") << QVariant(0.0) << QStringLiteral("0,00") << true;
        QTest::newRow("integer") << QVariant(qint64(7)) << QStringLiteral("7,00") << true;
        // No thousands separator, so the text reads back as the same number.
        QTest::newRow("no grouping") << QVariant(1234567.5) << QStringLiteral("1234567,50") << true;
        QTest::newRow("negative") << QVariant(-3.0) << QStringLiteral("-3,00") << true;
    }

    void priceTextKeepsNoneApartFromZero()
    {
        QFETCH(QVariant, price);
        QFETCH(QString, text);
        QFETCH(bool, given);
        TKVElementSupplier record(1);
        record.UpdateData(price, QString(), QDateTime(), QDateTime(), -1);
        QCOMPARE(record.UsagePrice(), given);
        QCOMPARE(record.UsagePrice() ? KVElementSupplierPriceText(record.Price()) : QString(), text);
        // The cell's text reads back as the number it shows; none reads 0.
        QCOMPARE(KVCellReal(text), record.Price());
    }

    void savingWritesTheValuesAndKeepsTheElementType()
    {
        const QString file = NewPricesDatabase();
        TConnectedDm c(file);
        const QDateTime created(QDate(2025, 4, 5), QTime(6, 7, 8));

        // Inserted without a price and without a note: both NULL.
        TKVElementSupplier fresh;
        // Element type (1011, 3), supplier 2, no price, empty note and the fixed creation time;
        // the query below checks where each one lands.
        fresh.UpdateData(1011, 3, 2, QVariant(), QString(), created, QDateTime(), 1011, 2, QString(), QString(),
                         QString(), -1);
        QVERIFY(KVInsertElementSupplier(*c.Dm, fresh));
        // The generator was set to 100, so the new row gets ID 101.
        QCOMPARE(fresh.Id(), 101u);
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE ID = 101 AND "
                                            "ELEMENTTYPEID = 3 AND SUPPLIERID = 2 AND V_PRICE IS NULL AND "
                                            "S_TEXT IS NULL AND V_FLAG = 0 AND C_TIMESTAMP = '2025-04-05 06:07:08'")),
                 1);

        // The card read the price with its names; an update writes supplier,
        // price and note, never the element type.
        TKVElementSupplier stored(1);
        QCOMPARE(KVLoadElementSupplier(*c.Dm, 1, stored), brDone);
        QCOMPARE(stored.ESClassName(), QStringLiteral("Резисторы"));
        QCOMPARE(stored.SupplierName(), QStringLiteral("Чип-Дом"));
        QCOMPARE(stored.Price(), 12.5);
        // The type changes to (1011, 2) only in memory; the row checked below still has
        // ELEMENTTYPEID 1.
        stored.UpdateElementTypeData(1011, 2, QStringLiteral("С2-23"));
        stored.UpdateSupplierData(3, QStringLiteral("Склад"));
        // Price 0 counts as a given price, so it is written as 0, not NULL, and the update time
        // passed becomes U_TIMESTAMP.
        stored.UpdateData(QVariant(0.0), QStringLiteral("розница"), stored.CreateDateTime(), created, -1);
        QVERIFY(KVUpdateElementSupplier(*c.Dm, stored));
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE ID = 1 AND "
                                            "ELEMENTTYPEID = 1 AND SUPPLIERID = 3 AND V_PRICE = 0 AND "
                                            "S_TEXT = 'розница' AND U_TIMESTAMP = '2025-04-05 06:07:08'")),
                 1);
        QVERIFY(c.Messages.Messages().isEmpty());
    }

    void savingAPriceDeletedMeanwhileFails()
    {
        const QString file = NewPricesDatabase();
        TConnectedDm c(file);
        TKVElementSupplier stored(2);
        QCOMPARE(KVLoadElementSupplier(*c.Dm, 2, stored), brDone);
        KVConnTest::Execute(file, {QStringLiteral("DELETE FROM T_ELEMENT_SUPPLIER WHERE ID = 2")});
        // The row vanished after loading: the update returns false, posts the not-found message
        // and writes no new row.
        QVERIFY(!KVUpdateElementSupplier(*c.Dm, stored));
        QCOMPARE(MessageTexts(c.Messages), QStringList{QStringLiteral("Object ID:2 not found in DataBase")});
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE ID = 2")), 0);
        // The card can no longer load the price, so the loss is seen on the next read as well.
        QCOMPARE(KVLoadElementSupplier(*c.Dm, 2, stored), brNotFound);
    }
};

QTEST_GUILESS_MAIN(TestElementSupplierBook)
#include "test_elementsupplierbook.moc"

/*
 * Tests the supplier book against a fresh suppliers database per test: the list's columns and
 * rows, deletion refused while prices refer to a supplier, cards written with empty fields stored
 * as NULL and read back, and an update refused once the supplier was deleted meanwhile. Each test
 * builds its own TSuppliers, so nothing one test writes reaches another. Results are checked
 * through the book and also by SQL counts run straight on the database file.
 */
#include "suppliers/core/SupplierBook.h"
#include "tests/suppliers/SupplierTestSupport.h"

#include <QtTest>

using namespace KVBookTest;
using namespace KVSupplierTest;

namespace {

// The suppliers database, a connected data module and the book loaded from it.
struct TSuppliers
{
    // Members initialize in declaration order, so the database file exists before C connects to it
    // and C is connected before the constructor loads Data.
    QString File = NewSuppliersDatabase();
    TConnectedDm C{File};
    TKVSupplierBookData Data;
    TKVNoProgress Progress;

    // The book is loaded once, here; later changes to the database reach the list only through
    // ReloadOne or DeleteRecord.
    TSuppliers() { Data.LoadData(*C.Dm, Progress); }
    int Rows(const QString &ASql) const { return Count(File, ASql); }
};

// Gathers one row's cells across every column, in column order, so a whole row is compared in one
// QCOMPARE.
QStringList RowCells(const TKVSupplierBookData &AData, int ARow)
{
    QStringList cells;
    for (int column = 0; column < AData.Columns().size(); ++column)
        cells << AData.Cell(ARow, column);
    return cells;
}

} // namespace

class TestSupplierBook : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so the captions and texts below are compared in Russian.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void listsNameAddressPhoneAndSite()
    {
        TSuppliers s;
        QCOMPARE(s.Data.Count(), 3);
        QStringList captions;
        for (const TKVBookColumn &column : s.Data.Columns())
            captions << column.Caption;
        QCOMPARE(captions, SL({"Название", "Адрес", "Телефон", "Сайт"}));
        QCOMPARE(RowCells(s.Data, 0), SL({"Чип-Дом", "Москва", "+7 495 000-00-00", "www.chipdom.example"}));
        // Fields the supplier lacks show as empty cells rather than being left out.
        QCOMPARE(RowCells(s.Data, 1), SL({"Радиодетали", "", "", ""}));
        // The list leaves the texts to the card.
        QVERIFY(s.Data.SupplierList().Items(0)->Text().isEmpty());
    }

    void deleteRefusedWhilePricesReferToTheSupplier()
    {
        TSuppliers s;
        // Supplier 3 is referred to by prices, so deleting it answers brReferenced and its row
        // stays; supplier 2 has no prices, so it goes and two of the three rows remain.
        QCOMPARE(s.Data.DeleteRecord(*s.C.Dm, 0, 3), brReferenced);
        QCOMPARE(s.Rows(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLIER WHERE ID = 3")), 1);
        QCOMPARE(s.Data.DeleteRecord(*s.C.Dm, 0, 2), brDone);
        QCOMPARE(s.Rows(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLIER")), 2);
        // Neither the refusal nor the deletion shows a message: the refusal is reported by the
        // return value alone.
        QVERIFY(s.C.Messages.Messages().isEmpty());
    }

    void emptyFieldsAreStoredAsNull()
    {
        TSuppliers s;
        const QDateTime created(QDate(2025, 2, 3), QTime(4, 5, 6));
        TKVSupplier supplier;
        // A 130-character name is cut to 128 by UpdateData; the invalid QDateTime leaves the
        // update time empty.
        supplier.UpdateData(QString(130, u'Щ'), QString(), QString(), QString(), QString(), created, QDateTime());
        QCOMPARE(supplier.Name().size(), 128);
        QVERIFY(KVInsertSupplier(*s.C.Dm, supplier));
        // The insert writes the new id back into the card; in this database the first one handed
        // out is 101.
        QCOMPARE(supplier.Id(), 101u);
        QCOMPARE(s.Rows(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLIER WHERE ID = 101 AND S_ADDRESS IS NULL AND "
                                       "S_PHONE IS NULL AND S_URL IS NULL AND S_TEXT IS NULL AND V_FLAG = 0 AND "
                                       "U_TIMESTAMP IS NULL AND C_TIMESTAMP = '2025-02-03 04:05:06'")),
                 1);

        // Values written are read back by the card and re-read by the list;
        // emptied fields go back to NULL.
        TKVSupplier read(1);
        // The card reads the text that the list leaves out.
        QCOMPARE(KVLoadSupplier(*s.C.Dm, 1, read), brDone);
        QCOMPARE(read.Text(), QStringLiteral("Доставка курьером"));
        // Phone and text are emptied here while the creation time is passed on unchanged, so the
        // stored C_TIMESTAMP must stay as it was.
        read.UpdateData(QStringLiteral("Чип-Дом СПб"), read.Address(), QString(), read.Url(), QString(),
                        read.CreateDateTime(), created);
        QVERIFY(KVUpdateSupplier(*s.C.Dm, read));
        QCOMPARE(s.Rows(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLIER WHERE ID = 1 AND S_NAME = 'Чип-Дом СПб' AND "
                                       "S_ADDRESS = 'Москва' AND S_PHONE IS NULL AND S_TEXT IS NULL AND "
                                       "C_TIMESTAMP = '2024-01-10 10:00:00' AND U_TIMESTAMP IS NOT NULL")),
                 1);
        bool appended = true;
        // Supplier 1 is already in the list, so its row is refreshed in place and appended comes
        // back false.
        QCOMPARE(s.Data.ReloadOne(*s.C.Dm, 0, 1, &appended), brDone);
        QVERIFY(!appended);
        QCOMPARE(RowCells(s.Data, 0), SL({"Чип-Дом СПб", "Москва", "", "www.chipdom.example"}));
        // Supplier 101 was inserted after the list was loaded, so reloading it appends a row.
        QCOMPARE(s.Data.ReloadOne(*s.C.Dm, 0, 101, &appended), brDone);
        QVERIFY(appended);
    }

    void aSupplierDeletedMeanwhileIsNotWrittenAgain()
    {
        TSuppliers s;
        // The card is loaded before the deletion, so it still holds supplier 2 when the update is
        // tried.
        TKVSupplier supplier(2);
        QCOMPARE(KVLoadSupplier(*s.C.Dm, 2, supplier), brDone);
        QCOMPARE(s.Data.DeleteRecord(*s.C.Dm, 0, 2), brDone);
        // The update fails with a message and does not insert the row again, as the count and the
        // final load show.
        QVERIFY(!KVUpdateSupplier(*s.C.Dm, supplier));
        QCOMPARE(MessageTexts(s.C.Messages), QStringList{QStringLiteral("Object ID:2 not found in DataBase")});
        QCOMPARE(s.Rows(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLIER WHERE ID = 2")), 0);
        QCOMPARE(KVLoadSupplier(*s.C.Dm, 2, supplier), brNotFound);
    }
};

QTEST_GUILESS_MAIN(TestSupplierBook)
#include "test_supplierbook.moc"

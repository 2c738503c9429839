// Every card that saves a stored record asks before it overwrites a change
// another seat made after the card read the record: the record's U_TIMESTAMP
// tells. The other seat is a second connection to the same file here; the
// seats on a server are tested in test_gui_twoseats.

#include "books/frmBookEdit.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/frmBaseParam.h"
#include "catalogue/frmElementAnalog.h"
#include "catalogue/frmElementTypeEdit.h"
#include "catalogue/frmParam.h"
#include "catalogue/frmPinEdit.h"
#include "stock/StockServices.h"
#include "stock/frmElementAvailEdit.h"
#include "stock/frmProject.h"
#include "stock/frmProjectItemEdit.h"
#include "suppliers/SupplierServices.h"
#include "suppliers/frmElementSupplierEdit.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"

#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace KVBookTest;

namespace {

// The key columns a case's query answers: the record's DBID and ID, then
// what its opener needs besides (owner keys, a pin number).
using TKey = QList<quint32>;

// One card under test. Name labels the data row. Table and Catalogue build the clause that finds
// the record again. KeySql picks the record, and Open turns that record's key columns into an open
// card.
struct TCardCase
{
    const char *Name;
    const char *Table;
    // True when the table is keyed by DBID and ID together. The non-catalogue queries select a
    // literal 0 first so that ID stays at index 1 either way.
    bool Catalogue;
    // The first record of the demonstration database the card may change.
    const char *KeySql;
    // Receives the whole row KeySql returned. Each lambda indexes that row directly, so its
    // indices must match the SELECT's column order.
    std::function<TfrmBookEdit *(TKVBookHost &, const TKey &)> Open;
};

// Built once, as a function-local static, on first use. The data function and the test function
// therefore see the same list, and a row's index names the same case in both.
const QList<TCardCase> &Cases()
{
    static const QList<TCardCase> cases = {
        {"element type", "T_ELEMENT_TYPE", true,
         "SELECT FIRST 1 DBID, ID FROM T_ELEMENT_TYPE WHERE DBID = 1000 ORDER BY ID",
         [](TKVBookHost &AHost, const TKey &AKey) { return KVOpenElementTypeCard(AHost, AKey[0], AKey[1], false); }},
        {"parameter", "T_PARAM", true,
         "SELECT FIRST 1 DBID, ID, BASEPARAMDBID, BASEPARAMID, ELEMENTTYPEDBID, ELEMENTTYPEID FROM T_PARAM "
         "WHERE DBID = 1000 ORDER BY ID",
         [](TKVBookHost &AHost, const TKey &AKey) {
             // Columns 2 to 5 are the two owner DBID/ID pairs, passed in the order the SELECT
             // lists them.
             return KVOpenParamCard(AHost, AKey[0], AKey[1], false, AKey[2], AKey[3], AKey[4], AKey[5]);
         }},
        {"base parameter", "T_BASE_PARAM", true,
         "SELECT FIRST 1 DBID, ID, CLASSDBID, CLASSID FROM T_BASE_PARAM WHERE DBID = 1000 ORDER BY ID",
         [](TKVBookHost &AHost, const TKey &AKey) {
             return KVOpenBaseParamCard(AHost, AKey[0], AKey[1], false, AKey[2], AKey[3]);
         }},
        {"analogue", "T_ELEMENT_ANALOG", true,
         "SELECT FIRST 1 DBID, ID, PELEMENTTYPEDBID, PELEMENTTYPEID, AELEMENTTYPEDBID, AELEMENTTYPEID "
         "FROM T_ELEMENT_ANALOG WHERE DBID = 1000 ORDER BY ID",
         [](TKVBookHost &AHost, const TKey &AKey) {
             return KVOpenElementAnalogCard(AHost, AKey[0], AKey[1], false, AKey[2], AKey[3], AKey[4], AKey[5]);
         }},
        {"pin", "T_PIN", true,
         "SELECT FIRST 1 DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM FROM T_PIN WHERE DBID = 1000 ORDER BY ID",
         [](TKVBookHost &AHost, const TKey &AKey) {
             // V_NUM comes back as an unsigned value and is narrowed to quint16 for the opener.
             return KVOpenPinCard(AHost, AKey[0], AKey[1], AKey[2], AKey[3], quint16(AKey[4]));
         }},
        {"price", "T_ELEMENT_SUPPLIER", false,
         "SELECT FIRST 1 0, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID FROM T_ELEMENT_SUPPLIER ORDER BY ID",
         [](TKVBookHost &AHost, const TKey &AKey) {
             // Column 0 is the selected literal 0. Only ID and the owner keys from columns 2 to 4
             // reach the opener.
             return KVOpenElementSupplierCard(AHost, AKey[1], false, AKey[2], AKey[3], AKey[4]);
         }},
        {"stock item", "T_ELEMENT_AVAIL", false,
         "SELECT FIRST 1 0, ID FROM T_ELEMENT_AVAIL WHERE V_COUNT_FLOAT > 0 ORDER BY ID",
         [](TKVBookHost &AHost, const TKey &AKey) { return KVOpenElementAvailCard(AHost, AKey[1], false); }},
        {"project", "T_PROJECT", false, "SELECT FIRST 1 0, ID FROM T_PROJECT WHERE F_PROGRESS IS NOT NULL ORDER BY ID",
         [](TKVBookHost &AHost, const TKey &AKey) { return KVOpenProjectCard(AHost, AKey[1], false); }},
        {"project line", "T_PROJECT_ITEM", false,
         "SELECT FIRST 1 0, TPI.ID, TPI.PROJECTID FROM T_PROJECT_ITEM TPI JOIN T_PROJECT TP ON TP.ID = TPI.PROJECTID "
         "WHERE TP.F_PROGRESS IS NOT NULL ORDER BY TPI.ID",
         [](TKVBookHost &AHost, const TKey &AKey) { return KVOpenProjectItemCard(AHost, AKey[1], false, AKey[2]); }},
    };
    return cases;
}

// Opens its own connection to the file, reads the first row of ASql inside a transaction started
// with true, and returns every column of that row as an unsigned number. A query with no row gives
// an empty list, which the test reports as having no record to edit. Each case's SELECT keeps the
// column order its Open lambda indexes.
TKey ReadKey(const QString &AFile, const QString &ASql)
{
    TKey key;
    TKVConnection connection;
    connection.Attach(AFile);
    connection.Transaction().Start(true);
    {
        // The query lives in its own block, so it is destroyed before the transaction commits and
        // the connection detaches.
        TKVQuery query(connection, ASql);
        query.Open();
        if (!query.Eof()) {
            for (int column = 0; column < query.FieldCount(); ++column)
                key << query.Value(column).toUInt();
        }
    }
    connection.Transaction().Commit();
    connection.Detach();
    return key;
}

// Builds the clause that finds the case's record again. For a catalogue table, key {1000, 5} gives
// " WHERE DBID = 1000 AND ID = 5". For any other table, key {0, 5} gives " WHERE ID = 5", and the
// placeholder at index 0 is ignored. The leading space lets it follow the table name directly.
QString Where(const TCardCase &ACase, const TKey &AKey)
{
    return ACase.Catalogue ? QStringLiteral(" WHERE DBID = %1 AND ID = %2").arg(AKey[0]).arg(AKey[1])
                           : QStringLiteral(" WHERE ID = %1").arg(AKey[1]);
}

} // namespace

class TestGuiCardOverwrite : public QObject
{
    Q_OBJECT

    std::unique_ptr<TBookFixture> F;

private slots:
    // The catalogue, stock and supplier services are installed before the fixture builds the
    // demonstration database. Every case opens its card through the fixture's Host, and all cases
    // need the database connected.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
        KVInstallStockServices();
        KVInstallSupplierServices();
        // The fixture lives for the whole run and is shared by every data row. cleanupTestCase
        // releases it.
        F = std::make_unique<TBookFixture>(KVCatalogueTest::NewDemoDatabase());
        QVERIFY(F->C.Dm->GetDBConnected());
    }

    void cleanupTestCase() { F.reset(); }

    // One row per case, named after the case and carrying only its index into Cases().
    void savingOverAnotherSeatsChangeAsks_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < Cases().size(); ++i)
            QTest::newRow(Cases().at(i).Name) << i;
    }
    void savingOverAnotherSeatsChangeAsks()
    {
        QFETCH(int, index);
        const TCardCase &c = Cases().at(index);
        // The key is read through a separate connection before the card opens, so the card reads
        // the record after this.
        const TKey key = ReadKey(F->File, QLatin1String(c.KeySql));
        QVERIFY2(!key.isEmpty(), "no record to edit");
        TKVScriptedMessages &messages = F->C.Messages;
        // Cleared so the counts below include only this row's messages.
        messages.Clear();
        // A QPointer becomes null if the card is destroyed. The later check `card &&` therefore
        // sees a closed card instead of a dangling one.
        QPointer<TfrmBookEdit> card = c.Open(F->Host, key);
        // If no card opened, the failure shows whatever texts the host put up.
        QVERIFY2(card, qPrintable(messages.Texts().join(u'\n')));
        QVERIFY(!card->ReadOnly());

        const QString table = QLatin1String(c.Table);
        // The timestamp is cast to text so that each reading, made by a fresh connection through
        // stored(), compares as a plain string.
        const QString stamp = QStringLiteral("SELECT CAST(U_TIMESTAMP AS VARCHAR(30)) FROM ") + table + Where(c, key);
        const auto stored = [&] { return KVConnTest::Scalar(F->File, stamp).toString(); };
        // Another seat changes the record after the card read it.
        KVConnTest::Execute(F->File, {QStringLiteral("UPDATE ") + table
                                          + QStringLiteral(" SET U_TIMESTAMP = '2026-01-02 03:04:05'") + Where(c, key)});
        // Remembers the value the other seat left. It is the baseline for checking whether a save
        // wrote over the record.
        const QString others = stored();

        // The No answer is queued before the save. The save must then ask exactly once, with a
        // confirmation, and return false.
        messages.QueueAnswer(mbNo);
        QVERIFY(!card->SaveItem());
        QCOMPARE(messages.Count(), 1);
        QCOMPARE(messages.Last().Text, QStringLiteral("Запись была изменена другим пользователем. Перезаписать?"));
        QCOMPARE(messages.Last().Type, mtConfirmation);
        // Refused: the other seat's record stays; the card stays changed, open.
        QCOMPARE(stored(), others);
        // The pointer is tested first, because a refused save must leave the card open and still
        // marked as changed.
        QVERIFY(card && card->ModifedData());

        // With Yes queued, the save goes through: exactly one more message, and the stored
        // timestamp no longer equals the other seat's.
        messages.QueueAnswer(mbYes);
        QVERIFY2(card->SaveItem(), qPrintable(messages.Texts().join(u'\n')));
        QCOMPARE(messages.Count(), 2);
        QVERIFY(stored() != others);
        // The card knows the record as it saved it now: no question.
        QVERIFY(card->SaveItem());
        QCOMPARE(messages.Count(), 2);
        // Closes the card at the end of each row. The shared fixture then goes on to the next case
        // with no card left open.
        card->ForciblyCloseItem();
    }
};

QTEST_MAIN(TestGuiCardOverwrite)
#include "test_gui_cardoverwrite.moc"

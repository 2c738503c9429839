/*
 * Exercises the element-supplier price windows and price cards through the book host on a fresh
 * prices database. The list window can be opened by element type, by supplier or by class, and the
 * card edits one price. Each test builds a TPrices fixture and opens windows through the service
 * entry points or the open helpers. It then works the widgets and checks window captions, the rows
 * Shown reads from the view model, the scripted messages and SQL counts on the database file.
 * initTestCase must run first, and each test closes the windows it opened.
 */
#include "books/BookItemModel.h"
#include "books/frmBookEdit.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/SiValueEdit.h"
#include "catalogue/ElementTypeServices.h"
#include "catalogue/frmClass.h"
#include "suppliers/SupplierServices.h"
#include "suppliers/core/SupplierBook.h"
#include "suppliers/frmElementSupplier.h"
#include "suppliers/frmElementSupplierEdit.h"
#include "suppliers/frmSupplier.h"
#include "suppliers/frmSupplierEdit.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/suppliers/PriceTestSupport.h"
#include "tests/support/BadNumbers.h"
#include "widgets/KVWindowRegistry.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVPriceTest;

namespace {

// Fixture that owns a book host over one prices database file, with helpers to list the open price
// windows and to open a price card.
struct TPrices : TBookFixture
{
    // The default argument is evaluated on every construction, so each test gets a new database
    // unless one is passed in, as the screenshot test does with the demo database.
    explicit TPrices(const QString &AFile = NewPricesDatabase()) : TBookFixture(AFile) {}

    // Lists the price list windows now in the host registry. The tests count these to show that a
    // repeated open reuses a window instead of adding one.
    QList<QWidget *> Windows() { return Host.Registry().WindowsOfKind(KVElementSupplierWindowKind()); }
    TfrmElementSupplierEdit *Card(quint32 AId, bool ACopy = false, quint32 ATypeId = 0, quint32 ASupplierId = 0,
                                  quint32 AClassId = 0)
    {
        // Each DB id argument is 1011 only when its matching type or class id is non-zero and 0
        // otherwise, so Card(1) passes no type and no class. The cast yields null if the opened
        // window is not a TfrmElementSupplierEdit.
        return qobject_cast<TfrmElementSupplierEdit *>(KVOpenElementSupplierCard(
            Host, AId, ACopy, ATypeId ? 1011 : 0, ATypeId, ASupplierId, AClassId ? 1011 : 0, AClassId));
    }
};

// The rows a window shows, in view order, as "type|supplier|price".
QStringList Shown(TfrmElementSupplier *AWindow)
{
    // Reads the model rather than the widgets, so the rows come back in the model's current sort
    // order.
    QTreeView *view = AWindow->Frame()->ListView();
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        QStringList cells;
        // Only the first three columns are read. A price with no value gives an empty last cell,
        // as in "type|supplier|".
        for (int column = 0; column < 3; ++column)
            cells << view->model()->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TestGuiElementSupplier : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test. The catalogue and supplier services must be installed before the
    // tests call the open functions that go through them.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
        KVInstallSupplierServices();
    }

    // Opens by type twice, by supplier twice, by class once and through the class book's command,
    // and expects exactly three windows, one per owner.
    void everyViewOpensOncePerOwner()
    {
        // The second call for each owner must not add a window; the command from the class book
        // must land on the class window opened just before.
        TPrices f;
        KVElementTypeServices().Prices(f.Host, 1011, 1);
        KVElementTypeServices().Prices(f.Host, 1011, 1);
        KVSupplierServices().ElementSupplierOnSupplier(f.Host, 1);
        KVSupplierServices().ElementSupplierOnSupplier(f.Host, 1);
        KVCatalogueServices().PricesByClass(f.Host, 1011, 1);
        // The class tree's command opens the same window.
        auto *classes = qobject_cast<TfrmBook *>(KVOpenReferenceBook_Classes(f.Host));
        QVERIFY(classes);
        // The command is found by its object name. It is enabled only once a class record, here
        // (1011, 1), is selected.
        QAction *classPrices = classes->Frame()->findChild<QAction *>(QStringLiteral("PricesAction"));
        QVERIFY(classPrices);
        classes->Frame()->SelectRecord(1011, 1);
        QVERIFY(classPrices->isEnabled());
        classPrices->trigger();

        // Captions are sorted before comparing, so the test does not depend on the order the
        // registry returns windows in.
        QStringList captions;
        for (QWidget *window : f.Windows())
            captions << window->windowTitle();
        captions.sort();
        QCOMPARE(captions, SL({"МЛТ-0,25 - Поставщики и цены", "Резисторы - Поставщики и цены",
                               "Чип-Дом - Поставщики и цены"}));
        // Reopening by the same class returns the existing window, so the count stays at three.
        auto *byClass = qobject_cast<TfrmElementSupplier *>(KVOpenElementSupplierOnClass(f.Host, 1011, 1));
        QCOMPARE(f.Windows().size(), 3);
        QCOMPARE(byClass->GetListSelectDataMode(), essdmOnClass);
        QCOMPARE(byClass->GetESClassName(), QStringLiteral("Резисторы"));
        // The tester checks the model's consistency for as long as it lives and turns any breach
        // into a QtTest failure.
        QAbstractItemModelTester tester(byClass->Frame()->ListView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        // A mode outside the three opens nothing.
        QVERIFY(!KVOpenElementSupplier(f.Host, 3, 0, 0, 0, 0, 0));
        // The refused mode produces exactly one message, and no window is returned.
        QCOMPARE(MessageTexts(f.C.Messages), QStringList{QStringLiteral("Unknown element type select view mode")});
        for (QWidget *window : f.Windows())
            KVForciblyClose(window);
        KVForciblyClose(classes);
    }

    void pricesSortAsNumbersAndNoneIsEmpty()
    {
        TPrices f;
        // Class view for class (1011, 1). Its price header carries the currency name from the data
        // module.
        auto *window = qobject_cast<TfrmElementSupplier *>(KVOpenElementSupplierOnClass(f.Host, 1011, 1));
        QCOMPARE(window->Frame()->ListView()->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Цена (%1)").arg(f.C.Dm->GetCurrencyName()));
        // SortByColumn takes 3 here, while Shown reads the price from model column 2.
        window->Frame()->SortByColumn(3);
        // No price and 0 both sort as 0; 1234,50 after 12,50 as a number.
        const QStringList rows = Shown(window);
        // The last two rows have a fixed order because 12.5 < 1234.5 numerically. The first two
        // tie at 0 (no price and 0,00), so their order is not fixed and they are compared as a
        // set.
        QCOMPARE(rows.mid(2), SL({"МЛТ-0,25|Чип-Дом|12,50", "С2-23|Склад|1234,50"}));
        QCOMPARE(QSet<QString>(rows.begin(), rows.begin() + 2),
                 QSet<QString>({QStringLiteral("МЛТ-0,25|Радиодетали|"), QStringLiteral("С2-23|Чип-Дом|0,00")}));
        KVForciblyClose(window);
    }

    // A stored price locks its class and element type: those picker buttons are disabled, while
    // the supplier button stays enabled.
    void aStoredPriceKeepsItsElementType()
    {
        TPrices f;
        // Card for stored price 1. Its fields are filled from the row, and the price is shown with
        // the locale's decimal comma.
        TfrmElementSupplierEdit *card = f.Card(1);
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("МЛТ-0,25"));
        QCOMPARE(card->ClassEdit()->text(), QStringLiteral("Резисторы"));
        QCOMPARE(card->CurrencyLabel()->text(), f.C.Dm->GetCurrencyName());
        QVERIFY(card->PriceCheck()->isChecked());
        QCOMPARE(card->PriceEdit()->text(), QStringLiteral("12,50"));
        QVERIFY(!card->ClassButton()->isEnabled());
        QVERIFY(!card->TypeButton()->isEnabled());
        QVERIFY(card->SupplierButton()->isEnabled());
        // Del in the class and element type fields clears nothing; in the
        // supplier field it clears the supplier.
        QTest::keyClick(card->ClassEdit(), Qt::Key_Delete);
        QTest::keyClick(card->TypeEdit(), Qt::Key_Delete);
        // After Del in the locked fields, the type id and text are unchanged and the card is still
        // unmodified.
        QCOMPARE(card->GetElementTypeId(), 1u);
        QCOMPARE(card->TypeEdit()->text(), QStringLiteral("МЛТ-0,25"));
        QVERIFY(!card->ModifedData());
        QTest::keyClick(card->SupplierEdit(), Qt::Key_Delete);
        // Del in the supplier field zeroes the supplier id and marks the card modified.
        QCOMPARE(card->GetSupplierId(), 0u);
        QVERIFY(card->ModifedData());
        // Closes the card without asking, despite the unsaved change.
        card->ForciblyCloseItem();

        // A copy picks its class and element type anew; once stored it no
        // longer does.
        TfrmElementSupplierEdit *copy = f.Card(1, true);
        // A copy starts as a new record, so both pickers are enabled and the caption is the
        // new-price one.
        QCOMPARE(copy->windowTitle(), QStringLiteral("Новая цена поставщика"));
        QVERIFY(copy->ClassButton()->isEnabled() && copy->TypeButton()->isEnabled());
        QTest::keyClick(copy->TypeEdit(), Qt::Key_Delete);
        // With the type cleared to 0, the save is refused.
        QCOMPARE(copy->GetElementTypeId(), 0u);
        QVERIFY(!copy->SaveItem());
        // Focus can only be checked when the card is the active window, so an inactive card also
        // passes.
        QVERIFY(copy->TypeEdit()->hasFocus() || !copy->isActiveWindow());
        // Sets the type by DB id, id and name, as a picker would.
        copy->SetElementType(1011, 2, QStringLiteral("С2-23"));
        QVERIFY(copy->SaveItem());
        // The copy is stored as id 101 with type 2. The SQL check shows that supplier 1, price
        // 12.5 and the text were taken over from price 1.
        QCOMPARE(copy->Id(), 101u);
        // Once saved, the copy locks class and type like any stored price.
        QVERIFY(!copy->ClassButton()->isEnabled() && !copy->TypeButton()->isEnabled());
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE ID = 101 AND ELEMENTTYPEID = 2 "
                                       "AND SUPPLIERID = 1 AND V_PRICE = 12.5 AND S_TEXT = 'опт'")),
                 1);
        copy->ForciblyCloseItem();
    }

    void aNewPriceFromTheClassViewNeedsItsElementType()
    {
        TPrices f;
        // The class window for class (1011, 2) and the window for supplier 2 each start with one
        // row.
        auto *window = qobject_cast<TfrmElementSupplier *>(KVOpenElementSupplierOnClass(f.Host, 1011, 2));
        auto *supplierWindow = qobject_cast<TfrmElementSupplier *>(KVOpenElementSupplierOnSupplier(f.Host, 2));
        QCOMPARE(Shown(window), SL({"К50-35|Чип-Дом|9,50"}));
        QCOMPARE(Shown(supplierWindow), SL({"МЛТ-0,25|Радиодетали|"}));
        // "Добавить" presets the class of the view.
        window->Frame()->findChild<QAction *>(QStringLiteral("NewAction"))->trigger();
        // The new card is found in the registry by kind, because the action does not return it.
        auto *card = qobject_cast<TfrmElementSupplierEdit *>(
            f.Host.Registry().WindowsOfKind(KVElementSupplierCardKind()).value(0));
        QVERIFY(card);
        QCOMPARE(card->ClassEdit()->text(), QStringLiteral("Конденсаторы"));
        QVERIFY(card->TypeEdit()->text().isEmpty());
        QVERIFY(card->PriceCheck()->isChecked());
        // A class alone is not enough to save: with no element type the save fails, and the table
        // keeps its 5 rows.
        QVERIFY(!card->SaveItem());
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER")), 5);

        // Saved without "Указать цену": NULL, an empty cell, in the windows
        // of its class and of its supplier only.
        card->SetElementType(1011, 3, QStringLiteral("К50-35"));
        card->SetSupplier(2, QStringLiteral("Радиодетали"));
        // The text "0" is typed and then the price box is unchecked, so the stored value is NULL,
        // not 0. The unchecked box wins over the typed text.
        card->PriceEdit()->setText(QStringLiteral("0"));
        card->PriceCheck()->setChecked(false);
        QVERIFY(card->SaveItem());
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE ID = 101 AND V_PRICE IS NULL")),
                 1);
        // The new row appears both in the open class window and in the open supplier window, each
        // now with 2 rows.
        QCOMPARE(Shown(window).size(), 2);
        QVERIFY(Shown(window).contains(QStringLiteral("К50-35|Радиодетали|")));
        QCOMPARE(Shown(supplierWindow).size(), 2);

        // Another supplier moves the row out of the old supplier's window.
        card->SetSupplier(3, QStringLiteral("Склад"));
        QVERIFY(card->SaveItem());
        QCOMPARE(Shown(supplierWindow), SL({"МЛТ-0,25|Радиодетали|"}));
        QVERIFY(Shown(window).contains(QStringLiteral("К50-35|Склад|")));
        card->ForciblyCloseItem();
        KVForciblyClose(window);
        KVForciblyClose(supplierWindow);
    }

    // A price that is no number, below 0 or too large is refused by the
    // field's name: the text stays and the stored price is kept.
    void badPriceIsRefused_data()
    {
        // Adds the data columns and one row per bad number for the field key "price" and the label
        // "Цена". The test function reads these columns back through QFETCH.
        KVBadNumbers::AddColumns();
        KVBadNumbers::AddRows(QStringLiteral("price"), QStringLiteral("Цена"));
    }

    void badPriceIsRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        TPrices f;
        TfrmElementSupplierEdit *card = f.Card(1);
        QVERIFY(card);
        card->PriceEdit()->setText(text);
        QVERIFY(!card->SaveItem());
        // Exactly one message, formed as "label: reason", is expected for each bad text.
        QCOMPARE(MessageTexts(f.C.Messages), QStringList{field + QStringLiteral(": ") + reason});
        // The refused text stays in the field, and price 1 in the database still holds 12.5.
        QCOMPARE(card->PriceEdit()->text(), text);
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE ID = 1 AND V_PRICE = 12.5")), 1);
        card->ForciblyCloseItem();
    }

    // The card shows a stored price as it is, also one it would refuse to
    // take typed, and saving another field writes it back unchanged; a
    // typed price is kept to the kopeck.
    void aStoredPriceIsShownAndKept()
    {
        TPrices f;
        // Writes the values straight into the file before the card opens: -5, which typing would
        // refuse, and 9.5049, which has more than two decimals.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_ELEMENT_SUPPLIER SET V_PRICE = -5 WHERE ID = 1"),
                                     QStringLiteral("UPDATE T_ELEMENT_SUPPLIER SET V_PRICE = 9.5049 WHERE ID = 4")});
        TfrmElementSupplierEdit *card = f.Card(1);
        QVERIFY(card);
        // A stored negative price is shown as it is, with two decimals.
        QCOMPARE(card->PriceEdit()->text(), QStringLiteral("-5,00"));
        card->TextEdit()->setText(QStringLiteral("розница"));
        // Saving a change to the text alone writes -5 back unchanged.
        QVERIFY(card->SaveItem());
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE ID = 1 AND V_PRICE = -5 "
                                       "AND S_TEXT = 'розница'")),
                 1);
        card->ForciblyCloseItem();

        card = f.Card(4);
        // 9.5049 is shown as "9,50", but saving another field writes 9.5049 back, so the shown
        // rounding does not reach the stored value.
        QCOMPARE(card->PriceEdit()->text(), QStringLiteral("9,50"));
        card->TextEdit()->setText(QStringLiteral("опт"));
        QVERIFY(card->SaveItem());
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE ID = 4 AND V_PRICE = 9.5049")),
                 1);
        // A typed price is rounded to two decimals: "7,125" is stored as 7.13.
        card->PriceEdit()->setText(QStringLiteral("7,125"));
        QVERIFY(card->SaveItem());
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE ID = 4 AND V_PRICE = 7.13")), 1);
        // None of these saves produced a message.
        QVERIFY(f.C.Messages.Messages().isEmpty());
        card->ForciblyCloseItem();
    }

    void aPriceDeletedMeanwhileIsNotSaved()
    {
        TPrices f;
        // The card is opened first and the row is deleted behind its back, so the save finds no
        // record.
        TfrmElementSupplierEdit *card = f.Card(4);
        card->PriceEdit()->setText(QStringLiteral("10"));
        KVConnTest::Execute(f.File, {QStringLiteral("DELETE FROM T_ELEMENT_SUPPLIER WHERE ID = 4")});
        // The save fails with one message naming the id. The card stays modified and no row is
        // written again.
        QVERIFY(!card->SaveItem());
        QCOMPARE(MessageTexts(f.C.Messages), QStringList{QStringLiteral("Object ID:4 not found in DataBase")});
        QVERIFY(card->ModifedData());
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE ID = 4")), 0);
        card->ForciblyCloseItem();
    }

    void supplierCommandAndSupplierDeletion()
    {
        TPrices f;
        // Price window by element type (1011, 1). Its supplier command is disabled until a row is
        // selected.
        auto *window = qobject_cast<TfrmElementSupplier *>(KVOpenElementSupplierOnElementType(f.Host, 1011, 1));
        T_frmElementSupplier *frame = window->ElementSupplierFrame();
        QVERIFY(!frame->SupplierAction()->isEnabled());
        frame->SelectRecord(0, 2);
        QVERIFY(frame->SupplierAction()->isEnabled());
        // Triggered twice, it still yields one supplier card, for supplier 2.
        frame->SupplierAction()->trigger();
        frame->SupplierAction()->trigger();
        const QList<QWidget *> cards = f.Host.Registry().WindowsOfKind(KVSupplierCardKind());
        QCOMPARE(cards.size(), 1);
        QCOMPARE(qobject_cast<TfrmSupplierEdit *>(cards.first())->Id(), 2u);
        KVForciblyClose(cards.first());

        // A new price of a supplier closes, unsaved, with the supplier.
        QPointer<TfrmElementSupplierEdit> price = f.Card(0, false, 0, 3);
        QPointer<TfrmElementSupplierEdit> other = f.Card(1);
        QCOMPARE(price->SupplierEdit()->text(), QStringLiteral("Склад"));
        price->TextEdit()->setText(QStringLiteral("не сохранится"));
        // Closing the dependents of supplier record (0, 3) closes the new card without saving. The
        // card for price 1 has another supplier and stays open.
        KVCloseRecordDependents(f.Host, TKVSupplierBookData::Kind(), 0, 3);
        // QTRY_VERIFY runs the event loop until the QPointer turns null, which happens once the
        // window object is deleted.
        QTRY_VERIFY(!price);
        QVERIFY(other);
        other->ForciblyCloseItem();

        // Deleting a price from the window closes its card.
        QPointer<TfrmElementSupplierEdit> card = f.Card(2);
        frame->SelectRecord(0, 2);
        // The queued Yes answers the delete question that DeleteItem asks.
        f.C.Messages.QueueAnswer(mbYes);
        frame->DeleteItem();
        // Deleting price 2 closes its open card, and the window is left with the one remaining
        // row.
        QTRY_VERIFY(!card);
        QCOMPARE(Shown(window), SL({"МЛТ-0,25|Чип-Дом|12,50"}));
        KVForciblyClose(window);
    }

    void supplierAndClassViewsShareOneArrangement()
    {
        TPrices f;
        // Resizing and closing each window stores its arrangement in CFG_LOCAL under the owner key
        // of that view.
        QWidget *bySupplier = KVOpenElementSupplierOnSupplier(f.Host, 1);
        KVWindowFrame(bySupplier)->resize(444, 222);
        KVWindowFrame(bySupplier)->close();
        QWidget *byType = KVOpenElementSupplierOnElementType(f.Host, 1011, 1);
        KVWindowFrame(byType)->resize(333, 211);
        KVWindowFrame(byType)->close();
        // The supplier view's width is stored under DB id 0 and id 0, not under supplier 1.
        QCOMPARE(f.Rows(QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 29 AND OBJ_DBID = 0 AND "
                                       "OBJ_ID = 0 AND S_PARAM = 'RBW'")),
                 444);
        // The element-type view's width is stored under its own type key (1011, 1).
        QCOMPARE(f.Rows(QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 29 AND OBJ_DBID = 1011 AND "
                                       "OBJ_ID = 1 AND S_PARAM = 'RBW'")),
                 333);
        QWidget *byClass = KVOpenElementSupplierOnClass(f.Host, 1011, 2);
        // A class window opens at the supplier view's saved size, so the two views read the same
        // stored entry.
        QCOMPARE(KVWindowFrame(byClass)->size(), QSize(444, 222));
        KVForciblyClose(byClass);
    }

    // Pictures for a look by eye, written only when KOVRIN_SHOTS names a folder.
    void screenshotsOfDemoPrices()
    {
        // An empty variable skips the test, so normal runs write no files.
        const QString folder = qEnvironmentVariable("KOVRIN_SHOTS");
        if (folder.isEmpty())
            QSKIP("KOVRIN_SHOTS not set");
        TPrices f(KVCatalogueTest::NewDemoDatabase());
        // Picks the element type with the most prices, breaking ties by the lowest id, so the
        // window has rows to show.
        const QString top = QStringLiteral(
            "SELECT FIRST 1 ELEMENTTYPEID FROM T_ELEMENT_SUPPLIER GROUP BY ELEMENTTYPEDBID, ELEMENTTYPEID "
            "ORDER BY COUNT(*) DESC, ELEMENTTYPEID");
        // Rows returns the query's single number. It is used here as the type id and then to look
        // up that type's DB id.
        const quint32 type = quint32(f.Rows(top));
        const quint32 dbid = quint32(f.Rows(QStringLiteral(
            "SELECT FIRST 1 ELEMENTTYPEDBID FROM T_ELEMENT_SUPPLIER WHERE ELEMENTTYPEID = %1").arg(type)));
        auto *window = qobject_cast<TfrmElementSupplier *>(KVOpenElementSupplierOnElementType(f.Host, dbid, type));
        window->resize(640, 260);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The first row is made current so the shot shows a selection, and OpenItem then opens
        // that row's card.
        window->Frame()->ListView()->setCurrentIndex(window->Frame()->ListView()->model()->index(0, 0));
        QVERIFY(window->grab().save(folder + QStringLiteral("/prices-by-type.png")));
        window->Frame()->OpenItem();
        auto *card = qobject_cast<TfrmElementSupplierEdit *>(
            f.Host.Registry().WindowsOfKind(KVElementSupplierCardKind()).value(0));
        QVERIFY(card);
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card));
        QVERIFY(card->grab().save(folder + QStringLiteral("/price-card.png")));
        card->ForciblyCloseItem();
        KVForciblyClose(window);
    }
};

// Generates main, which creates the application object and runs every private slot in order.
QTEST_MAIN(TestGuiElementSupplier)
#include "test_gui_elementsupplier.moc"

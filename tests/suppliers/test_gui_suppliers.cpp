/*
 * Tests the supplier reference book. It covers opening the book from the main window with F10, the
 * supplier card (new, copy, site button), the select dialog, deletion, and the price command. The
 * TBook fixture opens the book and cards on a fresh suppliers database. TPriceCardStandIn
 * registers in the window registry as a window that depends on one supplier, so the tests can
 * watch which dependents a deletion closes. TUrlCatcher receives the addresses that
 * QDesktopServices hands over for http. Whether the price command is enabled depends on whether
 * KVSupplierServices().ElementSupplierOnSupplier is set, which the last test changes and then
 * clears.
 */
#include "app/frmMain.h"
#include "books/BookItemModel.h"
#include "books/BookInputs.h"
#include "books/frmBookEdit.h"
#include "catalogue/CatalogueServices.h"
#include "suppliers/SupplierServices.h"
#include "suppliers/core/SupplierBook.h"
#include "suppliers/frmSupplier.h"
#include "suppliers/frmSupplierEdit.h"
#include "tests/suppliers/SupplierTestSupport.h"
#include "widgets/KVChildWindow.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmOpenDataMode.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVSupplierTest;

namespace {

struct TBook : TBookFixture
{
    TBook() : TBookFixture(NewSuppliersDatabase()) {}

    // The casts yield null if the opened window is not of the expected class.
    TfrmSupplier *Open() { return qobject_cast<TfrmSupplier *>(KVOpenReferenceBook_Suppliers(Host)); }
    TfrmSupplierEdit *Card(quint32 AId, bool ACopy = false)
    {
        return qobject_cast<TfrmSupplierEdit *>(KVOpenSupplierCard(Host, AId, ACopy));
    }
};

// Stands for a price card of a supplier: it depends on the supplier.
class TPriceCardStandIn : public TKVDataWindow, public IKVRecordDependent
{
public:
    explicit TPriceCardStandIn(quint32 ASupplierId) : FSupplierId(ASupplierId) {}
    // Reports a dependency only for the supplier book kind, DB id 0 and the supplier id given at
    // construction. A close request for any other record leaves the window open.
    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override
    {
        return ABookKind == TKVSupplierBookData::Kind() && ADBId == 0 && AId == FSupplierId;
    }

private:
    quint32 FSupplierId;
};

// Takes the addresses the program hands to the shell.
class TUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    // The slot is found by the name "Open" that the test passes to setUrlHandler, so the two names
    // must match.
    void Open(const QUrl &AUrl) { Urls << AUrl; }
};

} // namespace

class TestGuiSuppliers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    void f10OpensTheSuppliersOnceAndKeepsTheSize()
    {
        // The main window is built in an inner block, so it is destroyed before the program folder
        // override is reset.
        UseQuietProgramFolder();
        const QString file = NewSuppliersDatabase();
        TKVScriptedMessages messages;
        {
            TfrmMain main(&messages);
            main.resize(1000, 700);
            main.show();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            QVERIFY(main.ConnectToFile(file));
            QVERIFY(TfrmMain::WorkspaceOpenDataModes().Contains(odmtSupplierRB));
            QVERIFY(main.Command(QStringLiteral("actSuppliers"))->isEnabled());
            // F10 pressed twice still leaves one supplier window.
            QTest::keyClick(&main, Qt::Key_F10);
            QTest::keyClick(&main, Qt::Key_F10);
            QList<QWidget *> windows = main.Registry().WindowsOfKind(KVSupplierWindowKind());
            QCOMPARE(windows.size(), 1);
            auto *window = qobject_cast<TfrmSupplier *>(windows.first());
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("Поставщики"));
            QCOMPARE(Captions(*window->Frame()), SL({"Чип-Дом", "Радиодетали", "Склад"}));
            // The first open uses a size of 500 by 180.
            VerifyFirstOpenSize(window, QSize(500, 180));

            QMdiSubWindow *sub = main.MdiArea()->subWindowList().first();
            // Closing the MDI subwindow stores its width in CFG_LOCAL, and the next F10 opens the
            // window at the stored 555 by 333.
            sub->resize(555, 333);
            sub->close();
            QCOMPARE(Count(file, QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 28 AND "
                                                "S_PARAM = 'RBW'")),
                     555);
            QTest::keyClick(&main, Qt::Key_F10);
            windows = main.Registry().WindowsOfKind(KVSupplierWindowKind());
            QCOMPARE(KVWindowFrame(windows.first())->size(), QSize(555, 333));
            main.MdiArea()->closeAllSubWindows();
            QVERIFY(main.DisconnectDB());
        }
        KVSetProgramFolderOverride(QString());
    }

    void newSupplierCopyAndSite()
    {
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        TfrmSupplierEdit *card = b.Card(0);
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("Новый поставщик"));
        // The default name is selected, so typing replaces it.
        QCOMPARE(card->NameEdit()->selectedText(), QStringLiteral("Новый поставщик"));
        QCOMPARE(card->TextEdit()->MaxLength(), 2047);
        QVERIFY(!card->OpenUrlButton()->isEnabled());

        // A name of blanks is refused without a message.
        card->NameEdit()->setText(QStringLiteral("   "));
        QVERIFY(!card->SaveItem());
        QVERIFY(card->ModifedData());
        QVERIFY(b.C.Messages.Messages().isEmpty());

        card->NameEdit()->setText(QStringLiteral("Радиорынок"));
        card->PhoneEdit()->setText(QStringLiteral("123-45-67"));
        QVERIFY(card->SaveItem());
        // The saved supplier gets id 101. Fields left empty are stored as NULL, not as empty
        // strings.
        QCOMPARE(card->Id(), 101u);
        QCOMPARE(card->windowTitle(), QStringLiteral("Радиорынок"));
        QVERIFY(card->CopyAction()->isEnabled());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLIER WHERE ID = 101 AND S_PHONE = '123-45-67' "
                                       "AND S_ADDRESS IS NULL AND S_URL IS NULL AND S_TEXT IS NULL")),
                 1);
        QCOMPARE(Captions(*frame).last(), QStringLiteral("Радиорынок"));
        card->ForciblyCloseItem();

        // A copy keeps every value, the text too, under the new card's name.
        TfrmSupplierEdit *copy = b.Card(1, true);
        QCOMPARE(copy->windowTitle(), QStringLiteral("Новый поставщик"));
        QCOMPARE(copy->NameEdit()->text(), QStringLiteral("Чип-Дом"));
        QCOMPARE(copy->TextEdit()->toPlainText(), QStringLiteral("Доставка курьером"));
        QVERIFY(copy->SaveItem());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLIER WHERE S_NAME = 'Чип-Дом' AND "
                                       "S_URL = 'www.chipdom.example' AND S_TEXT = 'Доставка курьером'")),
                 2);

        // The site goes to the shell; an empty field hands nothing over.
        TUrlCatcher catcher;
        // The "http" handler is routed to the catcher's Open slot. The site has no scheme, and it
        // arrives as an http URL.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "Open");
        QVERIFY(copy->OpenUrlButton()->isEnabled());
        copy->OpenUrlButton()->click();
        QCOMPARE(catcher.Urls, QList<QUrl>{QUrl(QStringLiteral("http://www.chipdom.example"))});
        copy->UrlEdit()->clear();
        QVERIFY(!copy->OpenUrlButton()->isEnabled());
        // Clicking the disabled button hands nothing over, and the catcher still holds one URL.
        copy->OpenUrlButton()->click();
        QCOMPARE(catcher.Urls.size(), 1);
        // The handler is removed before the catcher goes out of scope.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        copy->ForciblyCloseItem();
    }

    void selectDialogPicksASupplier()
    {
        TBook b;
        QString title;
        quint32 preselected = 0;
        bool toolBar = true;
        // The callback runs when the select dialog is shown modally. It records what the dialog
        // shows, picks supplier 3 and accepts.
        AnswerModal<TfrmSelectSupplier>([&](TfrmSelectSupplier *ADialog) {
            title = ADialog->windowTitle();
            preselected = ADialog->SupplierFrame()->SelectedLocalItemDBData().Id;
            toolBar = ADialog->SupplierFrame()->ToolBar()->isVisible();
            ADialog->SupplierFrame()->SelectRecord(0, 3);
            ADialog->accept();
        });
        // The dialog opens with supplier 2 preselected and its toolbar hidden. The result carries
        // the chosen id and name.
        const TKVSelectedLocalItemDBData chosen = KVSelectSupplier(b.Host, 2);
        QCOMPARE(title, QStringLiteral("Выбор поставщика"));
        QCOMPARE(preselected, 2u);
        QVERIFY(!toolBar);
        QVERIFY(chosen.Select);
        QCOMPARE(chosen.Id, 3u);
        QCOMPARE(chosen.Name, QStringLiteral("Склад"));

        // Rejecting the dialog returns a result whose Select is false.
        AnswerModal<TfrmSelectSupplier>([](TfrmSelectSupplier *ADialog) { ADialog->reject(); });
        QVERIFY(!KVSelectSupplier(b.Host, 1).Select);
    }

    void deleteIsRefusedWithPricesAndClosesTheDependants()
    {
        TBook b;
        TfrmSupplier *window = b.Open();
        T_frmBook *frame = window->Frame();
        QPointer<TfrmSupplierEdit> card = b.Card(2);
        card->AddressEdit()->setText(QStringLiteral("Не сохранится"));
        QPointer<TPriceCardStandIn> price = new TPriceCardStandIn(2);
        price->setAttribute(Qt::WA_DeleteOnClose);
        // The two dependents are registered under distinct owner keys, so both stay in the
        // registry at once.
        b.Host.Registry().Register(TKVWindowKey{QStringLiteral("TfrmElementSupplierEdit"), 0,
                                                TKVWindowKey::LocalOwner(7)},
                                   price);
        QPointer<TPriceCardStandIn> otherPrice = new TPriceCardStandIn(1);
        otherPrice->setAttribute(Qt::WA_DeleteOnClose);
        b.Host.Registry().Register(TKVWindowKey{QStringLiteral("TfrmElementSupplierEdit"), 0,
                                                TKVWindowKey::LocalOwner(8)},
                                   otherPrice);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));

        frame->SelectRecord(0, 3);
        frame->ListView()->setFocus();
        b.C.Messages.QueueAnswer(mbYes);
        // Deleting supplier 3 asks first and is then refused with the "referenced" message, and
        // all three suppliers stay.
        QTest::keyClick(frame->ListView(), Qt::Key_Delete);
        QCOMPARE(MessageTexts(b.C.Messages), QStringList({KVBookText::DeleteQuestion(), KVBookText::Referenced()}));
        QCOMPARE(Captions(*frame), SL({"Чип-Дом", "Радиодетали", "Склад"}));

        b.C.Messages.Clear();
        frame->SelectRecord(0, 2);
        b.C.Messages.QueueAnswer(mbYes);
        // Deleting supplier 2 closes its open card, whose changes were not saved, and the
        // dependent for supplier 2. The dependent for supplier 1 stays open.
        QTest::keyClick(frame->ListView(), Qt::Key_Delete);
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{KVBookText::DeleteQuestion()});
        QTRY_VERIFY(!card);
        QTRY_VERIFY(!price);
        QVERIFY(otherPrice);
        QCOMPARE(Captions(*frame), SL({"Чип-Дом", "Склад"}));
        KVForciblyClose(otherPrice);
    }

    void pricesWaitForThePricesWindow()
    {
        TBook b;
        // The main window of an earlier test installed the prices window.
        KVSupplierServices().ElementSupplierOnSupplier = nullptr;
        T_frmSupplier *frame = b.Open()->SupplierFrame();
        frame->SelectRecord(0, 1);
        QVERIFY(!frame->PriceAction()->isEnabled());
        // Without the prices window Enter opens the card.
        frame->ListView()->setFocus();
        // With no prices window, Enter opens the supplier card directly.
        QTest::keyClick(frame->ListView(), Qt::Key_Return);
        QCOMPARE(b.Host.Registry().WindowsOfKind(KVSupplierCardKind()).size(), 1);

        quint32 opened = 0;
        // Once a handler is installed, the price command is enabled and passes the selected
        // supplier's id, here 3.
        KVSupplierServices().ElementSupplierOnSupplier = [&](TKVBookHost &, quint32 AId) { opened = AId; };
        frame->SelectRecord(0, 3);
        QVERIFY(frame->PriceAction()->isEnabled());
        frame->PriceAction()->trigger();
        QCOMPARE(opened, 3u);
        // Now Enter offers the card and the prices.
        QStringList offered;
        // With both choices available, Enter shows the open-mode dialog. Its two entries are
        // collected and the dialog is rejected.
        AnswerModal<TfrmOpenDataMode>([&](TfrmOpenDataMode *ADialog) {
            auto *list = ADialog->findChild<QListWidget *>();
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            ADialog->reject();
        });
        QTest::keyClick(frame->ListView(), Qt::Key_Return);
        QCOMPARE(offered, SL({"Редактирование/просмотр поставщика", "Прайс по поставщику"}));
        // Cleared again because the handler captures the local opened by reference.
        KVSupplierServices().ElementSupplierOnSupplier = nullptr;
    }
};

QTEST_MAIN(TestGuiSuppliers)
#include "test_gui_suppliers.moc"

/*
 * GUI tests for the project composition window, the project line card and the deficit window, each
 * run against a fresh projects database made by the TItems fixture. Tests open windows through
 * KVProjectServices or KVOpenProjectItemCard and drive them by direct calls, actions and key
 * clicks. They then check titles, model texts, the messages gathered in t.C.Messages and rows read
 * back from the database file. initTestCase must run first, because every test relies on the
 * engine, locale and services it installs. Archive writes to the file behind the open windows, so
 * tests can check that each refused action re-reads the project state instead of trusting what the
 * window showed.
 */
#include "books/BookItemModel.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/SiValueEdit.h"
#include "stock/ProjectServices.h"
#include "stock/StockServices.h"
#include "stock/core/ProjectItemBook.h"
#include "stock/frmProjectDeficit.h"
#include "stock/frmProjectItem.h"
#include "stock/frmProjectItemEdit.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/stock/ProjectTestSupport.h"
#include "tests/support/BadNumbers.h"
#include "widgets/KVWindowRegistry.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVProjectTest;

namespace {

// Fixture whose file defaults to a new projects database per instance, so no test sees another's
// changes.
struct TItems : TBookFixture
{
    explicit TItems(const QString &AFile = NewProjectsDatabase()) : TBookFixture(AFile) {}

    // The window is shown through the services and then looked up in the host registry, so a
    // second call for the same project yields the same window, or null if none was registered.
    TfrmProjectItem *Open(quint32 AProjectId)
    {
        KVProjectServices().Items(Host, AProjectId);
        return KVFindProjectItems(Host, AProjectId);
    }
    // AId 0 opens a card for a new line; the cast gives null if the opened window is not a line
    // card.
    TfrmProjectItemEdit *Card(quint32 AId, quint32 AProjectId, bool ACopy = false)
    {
        return qobject_cast<TfrmProjectItemEdit *>(KVOpenProjectItemCard(Host, AId, ACopy, AProjectId));
    }
    // Setting F_PROGRESS to NULL is how a project is archived here; open windows are not told, so
    // only later reads can notice it.
    void Archive(quint32 AProjectId)
    {
        KVConnTest::Execute(File, {QStringLiteral("UPDATE T_PROJECT SET F_PROGRESS = NULL WHERE ID = %1").arg(AProjectId)});
    }
    // Display texts of one column for every model row, top to bottom; an empty model gives an
    // empty list.
    QStringList ColumnTexts(T_frmBook *AFrame, int AColumn) const
    {
        QStringList texts;
        for (int row = 0; row < AFrame->Model().rowCount(); ++row)
            texts << AFrame->Model().index(row, AColumn).data().toString();
        return texts;
    }
};

// Looks the action up by object name among all descendants of the owner; null when no action has
// that name.
QAction *Action(QObject *AOwner, const char *AName)
{
    return AOwner->findChild<QAction *>(QLatin1String(AName));
}

} // namespace

class TestGuiProjectItem : public QObject
{
    Q_OBJECT

private slots:
    // The Russian locale matters to the expected texts: decimals use a comma, as in "9,9" and
    // "0,25".
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
        KVInstallStockServices();
    }

    void windowShowsShortageAndFreezesAnArchivedProject()
    {
        TItems t;
        TfrmProjectItem *window = t.Open(pClock);
        QVERIFY(window);
        // Opening the same project again must reuse the window, and the registry keeps one window
        // of that kind.
        QCOMPARE(t.Open(pClock), window);
        QCOMPARE(t.Host.Registry().WindowsOfKind(KVProjectItemWindowKind()).size(), 1);
        QCOMPARE(window->windowTitle(), QStringLiteral("Часы - Состав проекта"));
        T_frmProjectItem *frame = window->ProjectItemFrame();
        // The tester watches the model for the whole test, so any inconsistent change signal fails
        // through QtTest.
        QAbstractItemModelTester tester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(Captions(*frame).size(), 4);
        QCOMPARE(frame->Model().headerData(TKVProjectItemBookData::colShortage, Qt::Horizontal).toString(),
                 QStringLiteral("Купить"));
        QVERIFY(Action(frame, "NewAction")->isEnabled());

        // The shortage list for the export: the cheapest supplier where
        // prices exist.
        QVector<TKVExportListColumn> columns;
        QVector<TKVExportListRow> rows;
        // Each shortage row carries its caption apart from SubItems; the two rows differ only in
        // the unit cell.
        QVERIFY(frame->ShortageList(columns, rows));
        QCOMPARE(columns.first().Caption, QStringLiteral("Наименование"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).Caption, QStringLiteral("K155LA3"));
        QCOMPARE(rows.at(0).SubItems, SL({"LA3-TET", "2", "шт", "Дока", "9,9"}));
        QCOMPARE(rows.at(1).SubItems, SL({"LA3-TET", "3", "", "Дока", "9,9"}));

        // Archived meanwhile: adding and copying are refused, deleting is not.
        t.Archive(pClock);
        // The window still shows the project as in progress, yet adding is refused with the
        // archive message.
        frame->NewItem();
        QCOMPARE(MessageTexts(t.C.Messages), SL({"Внесение изменений в архивный проект невозможно."}));
        frame->SelectRecord(0, lClockIE2Type);
        QVERIFY(frame->SelectedItemDBData().Select);
        // Copying a selected line is refused the same way: a second message, and no card window is
        // opened.
        frame->CopyItem();
        QCOMPARE(t.C.Messages.Count(), 2);
        QVERIFY(t.Host.Registry().WindowsOfKind(KVProjectItemCardKind()).isEmpty());
        t.C.Messages.Clear();
        // Deleting is still allowed: only the confirmation is recorded, the row with ID 2 is gone
        // and the window drops to three lines.
        frame->DeleteItem();
        QCOMPARE(MessageTexts(t.C.Messages), SL({"Удалить запись?"}));
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT_ITEM WHERE ID = 2")), 0);
        QCOMPARE(Captions(*frame).size(), 3);

        // The project's card tells the window: it reads the project again.
        KVConnTest::Execute(t.File, {QStringLiteral("UPDATE T_PROJECT SET S_NAME = 'Часы 2', V_COUNTDEV_COMPLETE = 5 "
                                                    "WHERE ID = 1")});
        // After the notice the window re-reads the project: new title, adding disabled, and an
        // empty shortage cell on every row.
        KVProjectServices().ProjectChanged(t.Host, pClock);
        QCOMPARE(window->windowTitle(), QStringLiteral("Часы 2 - Состав проекта"));
        QVERIFY(!Action(frame, "NewAction")->isEnabled());
        QCOMPARE(frame->Model().headerData(TKVProjectItemBookData::colNeed, Qt::Horizontal).toString(),
                 QStringLiteral("Нужно на 0 уст."));
        QCOMPARE(t.ColumnTexts(frame, TKVProjectItemBookData::colShortage), SL({"", "", ""}));
        window->ForciblyCloseItem();
    }

    // Both windows stay open so the test can check later that a saved line reaches only its own
    // project's window.
    void cardChoiceCascade()
    {
        TItems t;
        TfrmProjectItem *radio = t.Open(pRadio);
        TfrmProjectItem *clock = t.Open(pClock);
        // Id 0 means a new line; it starts with the project's name, a quantity of 1 and the focus
        // in the stock item input.
        TfrmProjectItemEdit *card = t.Card(0, pRadio);
        QVERIFY(card);
        QVERIFY(QTest::qWaitForWindowActive(card));
        QCOMPARE(card->windowTitle(), QStringLiteral("Новая строка проекта"));
        QCOMPARE(card->ProjectEdit()->text(), QStringLiteral("Приёмник"));
        QCOMPARE(card->CountEdit()->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), card->ElementAvailField().Edit);

        // No element type before a class: the class input gets the focus.
        card->ChooseElementType();
        QCOMPARE(QApplication::focusWidget(), card->ClassField().Edit);

        card->TakeClass(1011, 1, QStringLiteral("Микросхемы"));
        card->TakeElementType(1011, 2, QStringLiteral("k155ie2"));
        QCOMPARE(card->ElementTypeField().Edit->text(), QStringLiteral("k155ie2"));
        // A stock item bound to another element type brings its own type.
        card->TakeElementAvail(KVStockTest::iK155LA3);
        QCOMPARE(card->ClassField().Edit->text(), QStringLiteral("Микросхемы"));
        QCOMPARE(card->ElementTypeField().Edit->text(), QStringLiteral("K155LA3"));
        QCOMPARE(card->ElementAvailField().Edit->text(), QStringLiteral("K155LA3"));
        QCOMPARE(card->CountUnitLabel()->text(), QStringLiteral("шт"));
        QCOMPARE(card->InfoLabel()->text(), QStringLiteral("В наличии 10 шт"));
        QVERIFY(card->windowTitle().endsWith(QStringLiteral(" *")));
        // Choosing an element type clears the stock item; a class both.
        card->TakeElementType(1011, 3, QStringLiteral("K155"));
        QCOMPARE(card->ElementAvailId(), 0u);
        QCOMPARE(card->InfoLabel()->text(), QString());
        card->TakeClass(1011, 1, QStringLiteral("Микросхемы"));
        QCOMPARE(card->ElementTypeId(), 0u);
        QCOMPARE(card->ElementTypeField().Edit->text(), QString());

        // A class alone is not saved: the focus goes to the element type.
        card->SaveAction()->trigger();
        QCOMPARE(QApplication::focusWidget(), card->ElementTypeField().Edit);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT_ITEM")), 6);

        // A free stock item: no class, no element type, its own name; Del
        // in the stock field then clears the name as well.
        card->TakeElementAvail(KVStockTest::iPercent);
        QCOMPARE(card->ClassField().Edit->text(), QString());
        QCOMPARE(card->ElementAvailField().Edit->text(), QStringLiteral("50%"));
        QCOMPARE(card->InfoLabel()->text(), QStringLiteral("Номинал 50 Ом; В наличии 1 шт"));
        card->ElementAvailField().Edit->setFocus();
        QTest::keyClick(card->ElementAvailField().Edit, Qt::Key_Delete);
        QCOMPARE(card->ElementAvailId(), 0u);
        QCOMPARE(card->ProjectItem().ElementTypeName(), QString());

        // Below 0 the quantity goes back to 0; a fraction is kept.
        card->TakeElementAvail(KVStockTest::iR1k);
        card->CountEdit()->setFocus();
        card->CountEdit()->setText(QStringLiteral("-3"));
        QTest::keyClick(card->CountEdit(), Qt::Key_Tab);
        QCOMPARE(card->CountEdit()->text(), QStringLiteral("0"));
        card->CountEdit()->setText(QStringLiteral("0,25"));
        card->SaveAction()->trigger();
        // The new line gets its id from the database and the title turns into the line's name.
        QVERIFY(card->Id() > 100);
        QCOMPARE(card->windowTitle(), QStringLiteral("R 1 kOhm"));
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT_ITEM WHERE ID = %1 AND V_COUNT_FLOAT = 0.25 "
                                       "AND ELEMENTAVAILID = 7 AND ELEMENTTYPEID IS NULL AND PROJECTID = 3")
                             .arg(card->Id())),
                 1);
        // The line enters its project's window only.
        QCOMPARE(Captions(*radio->Frame()).size(), 2);
        QCOMPARE(Captions(*clock->Frame()).size(), 4);
        // Here the focus never leaves the field, yet saving still stores 0 for "-3".
        card->CountEdit()->setText(QStringLiteral("-3"));
        card->SaveAction()->trigger();
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT_ITEM WHERE ID = %1 AND V_COUNT_FLOAT = 0")
                             .arg(card->Id())),
                 1);
        card->ForciblyCloseItem();
    }

    // A quantity that is no number, or none the card can store, is refused
    // by the field's name: the text stays and the line keeps its quantity.
    void badQuantityIsRefused_data()
    {
        // The shared bad-number rows fill the field, text and reason columns for the quantity
        // field and its caption.
        KVBadNumbers::AddColumns();
        KVBadNumbers::AddRows(QStringLiteral("count"), QStringLiteral("Требуемое количество"));
    }

    // For each bad text: the save returns false with exactly one "caption: reason" message, the
    // text and card stay, and the line with ID 3 keeps quantity 1.
    void badQuantityIsRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        TItems t;
        TfrmProjectItemEdit *card = t.Card(lClockFree, pClock);
        QVERIFY(card);
        card->CountEdit()->setText(text);
        QVERIFY(!card->SaveItem());
        QCOMPARE(MessageTexts(t.C.Messages), QStringList{field + QStringLiteral(": ") + reason});
        QCOMPARE(card->CountEdit()->text(), text);
        QVERIFY(card->isVisible());
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT_ITEM WHERE ID = 3 AND V_COUNT_FLOAT = 1")), 1);
        card->ForciblyCloseItem();
    }

    // A line of an archived project opens read-only: "(только просмотр)" in the title, choice
    // buttons and copy and save disabled, quantity read-only.
    void archivedProjectsLinesAreFrozen()
    {
        TItems t;
        TfrmProjectItemEdit *archived = t.Card(lArchiveLA3, pArchive);
        QVERIFY(archived);
        QCOMPARE(archived->windowTitle(), QStringLiteral("K155LA3 (только просмотр)"));
        QCOMPARE(archived->ClassField().Edit->text(), QStringLiteral("Микросхемы"));
        QVERIFY(!archived->ClassField().Button->isEnabled());
        QVERIFY(!archived->ElementAvailField().Button->isEnabled());
        QVERIFY(archived->CountEdit()->isReadOnly());
        QVERIFY(!archived->CopyAction()->isEnabled());
        QVERIFY(!archived->SaveAction()->isEnabled());
        // Del in the class input changes nothing here: the element type id stays 1.
        QTest::keyClick(archived->ClassField().Edit, Qt::Key_Delete);
        QCOMPARE(archived->ElementTypeId(), 1u);
        TfrmProjectItem *window = t.Open(pArchive);
        QVERIFY(!Action(window->Frame(), "NewAction")->isEnabled());

        // A card opened while the project was in progress refuses to save
        // and to copy once it is archived.
        TfrmProjectItemEdit *card = t.Card(lClockFree, pClock);
        QVERIFY(card->CopyAction()->isEnabled());
        t.Archive(pClock);
        card->CountEdit()->setText(QStringLiteral("7"));
        // The save re-checks the project: the archive message appears and the line with ID 3 keeps
        // quantity 1.
        card->SaveAction()->trigger();
        QCOMPARE(MessageTexts(t.C.Messages), SL({"Внесение изменений в архивный проект невозможно."}));
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT_ITEM WHERE ID = 3 AND V_COUNT_FLOAT = 1")), 1);
        // Copy is refused with a second message and opens no card; the two cards already open
        // remain.
        card->CopyAction()->trigger();
        QCOMPARE(t.C.Messages.Count(), 2);
        QCOMPARE(t.Host.Registry().WindowsOfKind(KVProjectItemCardKind()).size(), 2);
    }

    // The deficit sums need across the projects in progress, so it shows a row even when opened
    // from an empty project.
    void deficitWindowSumsProjectsInProgress()
    {
        TItems t;
        TfrmProjectItem *window = t.Open(pEmpty);
        // The panel text ends with a space when there are no records.
        QCOMPARE(window->ProjectItemFrame()->CountPanel()->text(), QStringLiteral("Нет записей "));
        Action(window->Frame(), "DeficitAction")->trigger();
        auto *deficit = qobject_cast<TfrmProjectDeficit *>(
            t.Host.Registry().Find({KVProjectDeficitWindowKind(), 0, QString()}));
        QVERIFY(deficit);
        QCOMPARE(deficit->windowTitle(), QStringLiteral("Дефицит"));
        QAbstractItemModel *model = deficit->ListView()->model();
        QCOMPARE(model->rowCount(), 1);
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(0, c).data().toString();
        // Need 17 against 10 in stock leaves 7 to buy, and both projects needing the part are
        // listed.
        QCOMPARE(cells, SL({"K155LA3", "LA3-TET", "17", "10", "7", "шт", "Дока", "9,9", "Часы, Приёмник"}));
        // The total is 7 to buy times the best price 9,9, which gives 69,30.
        QCOMPARE(deficit->CountPanel()->text(), QStringLiteral("Позиций: 1; по лучшим ценам: 69,30"));
    }

    // Pictures for a look by eye, written only when KOVRIN_SHOTS names a folder.
    void screenshotsOfADemoProject()
    {
        const QString folder = qEnvironmentVariable("KOVRIN_SHOTS");
        if (folder.isEmpty())
            QSKIP("KOVRIN_SHOTS not set");
        TItems t(KVCatalogueTest::NewDemoDatabase());
        // Rows returns the first value of the query, here the project's id rather than a count.
        const quint32 project = quint32(t.Rows(QStringLiteral(
            "SELECT ID FROM T_PROJECT WHERE S_NAME = 'Лабораторный блок питания 0-30 В'")));
        TfrmProjectItem *window = t.Open(project);
        window->resize(1180, 420);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->grab().save(folder + QStringLiteral("/projectitems.png")));
        T_frmProjectItem *frame = window->ProjectItemFrame();
        // Selecting the fourth row and opening it creates a card; value(0) gives null if none was
        // registered.
        frame->ListView()->setCurrentIndex(frame->Model().index(3, 0));
        frame->OpenItem();
        auto *card = qobject_cast<TfrmProjectItemEdit *>(
            t.Host.Registry().WindowsOfKind(KVProjectItemCardKind()).value(0));
        QVERIFY(card);
        QVERIFY(QTest::qWaitForWindowExposed(card));
        QVERIFY(card->grab().save(folder + QStringLiteral("/projectitemcard.png")));
        // The deficit window is opened through the services directly, without the list window's
        // action.
        KVProjectServices().Deficit(t.Host);
        QWidget *deficit = t.Host.Registry().Find({KVProjectDeficitWindowKind(), 0, QString()});
        QVERIFY(QTest::qWaitForWindowExposed(deficit));
        QVERIFY(deficit->grab().save(folder + QStringLiteral("/deficit.png")));
    }
};

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class lives in this source file.
QTEST_MAIN(TestGuiProjectItem)
#include "test_gui_projectitem.moc"

/*
 * Drives the stock windows, their search dialogs and the stock services through the GUI against
 * scratch databases, checking titles, row counts, sorting, command states and how open windows
 * follow changes. TStock gives each test a book host over its own stock database, and the helpers
 * turn a window into its list frame, click a header or read one column. Service hooks are
 * process-wide, so THooksReset clears the three stock hooks when a test's scope ends. initTestCase
 * must run first: it prepares the embedded engine, the Russian locale that the expected texts are
 * written in, and the stock services.
 */
#include "app/MainBookHost.h"
#include "app/frmMain.h"
#include "books/BookModel.h"
#include "catalogue/ElementTypeServices.h"
#include "catalogue/SiValueEdit.h"
#include "stock/StockServices.h"
#include "stock/frmElementAvail.h"
#include "stock/frmNominalSearch.h"
#include "stock/frmRevDateSearch.h"
#include "widgets/KVNullableDateEdit.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/stock/StockTestSupport.h"
#include "tests/support/BadNumbers.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVStockTest;

namespace {

// A book fixture over a stock database; Frame gets the list frame behind a stock window.
struct TStock : TBookFixture
{
    // The default argument is evaluated on each construction, so every TStock built without a file
    // gets a fresh stock database of its own.
    explicit TStock(const QString &AFile = NewStockDatabase()) : TBookFixture(AFile) {}

    // Gives nullptr when the window is null or is no TfrmElementAvail, which is why callers check
    // the result before using it.
    T_frmElementAvail *Frame(QWidget *AWindow) const
    {
        auto *window = qobject_cast<TfrmElementAvail *>(AWindow);
        return window ? window->ElementAvailFrame() : nullptr;
    }
};

// Looks up an action by object name among the widget's descendants; the result is null when no
// child has that name.
QAction *ActionOf(QWidget *AWidget, const char *AName)
{
    return AWidget->findChild<QAction *>(QLatin1String(AName));
}

// Clicks the middle of a header section, as a user does to sort by that column.
void ClickHeader(T_frmBook *AFrame, int ASection)
{
    QHeaderView *header = AFrame->ListView()->header();
    // The section position is in viewport coordinates, so the click goes to the viewport; for a
    // section starting at x 100 and 80 wide, it lands at x 140, half the header's height down.
    const QPoint at(header->sectionViewportPosition(ASection) + header->sectionSize(ASection) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The cells of a column in view order.
QStringList Column(const T_frmBook &AFrame, int AColumn)
{
    // Reads the display text of each row, walking the model from row 0 to rowCount() - 1.
    QStringList cells;
    for (int row = 0; row < AFrame.Model().rowCount(); ++row)
        cells << AFrame.Model().index(row, AColumn).data().toString();
    return cells;
}

// The stock windows open in the main window.
QList<QWidget *> StockWindows(TfrmMain &AMain)
{
    // Stock windows are told apart from other child windows by their registered kind.
    return AMain.Registry().WindowsOfKind(KVElementAvailWindowKind());
}

// Resets the hooks a test set, whatever its outcome.
struct THooksReset
{
    // Runs on every exit from the scope, including a failed QVERIFY's early return, so a later
    // test never sees a hook that an earlier one installed.
    ~THooksReset()
    {
        KVStockServices().ChangeCount = nullptr;
        KVStockServices().Card = nullptr;
        KVStockServices().SelectStorage = nullptr;
    }
};

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase once before all of them.
class TestGuiElementAvail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The engine must be ready before any fixture opens a database file.
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallStockServices();
    }

    // F9 opens the whole stock once; the nominal search opens a new window
    // each time; the revision date search needs a date; the element type
    // list's "in stock" opens the stock of the type.
    void mainWindowCommands()
    {
        // Undone by the empty override at the end, after the main window's scope has closed.
        UseQuietProgramFolder();
        const QString file = KVCatalogueTest::NewDemoDatabase();
        // The row count is read straight from the table so the windows can be compared against it.
        const int total = Count(file, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_AVAIL"));
        QVERIFY(total > 0);
        // Collects every message the main window shows; none are expected until the disconnect.
        TKVScriptedMessages messages;
        {
            // The inner scope destroys the main window before the program folder override is
            // reset.
            TfrmMain main(&messages);
            main.resize(1100, 750);
            main.show();
            QVERIFY(main.ConnectToFile(file));
            QAction *command = main.Command(QStringLiteral("actElementAvail"));
            QVERIFY(command && command->isEnabled());
            command->trigger();
            // A second trigger must reuse the existing window, leaving one stock window.
            command->trigger();
            QCOMPARE(StockWindows(main).size(), 1);
            auto *all = qobject_cast<TfrmElementAvail *>(StockWindows(main).constFirst());
            QVERIFY(all);
            QCOMPARE(all->windowTitle(), QStringLiteral("Наличие элементов"));
            // Checks the model's consistency for as long as the tester lives, and reports breaches
            // as test failures.
            QAbstractItemModelTester tester(&all->Frame()->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            QCOMPARE(all->Frame()->ShownCount(), total);
            QStringList captions;
            for (int i = 0; i < all->Frame()->Model().columnCount(); ++i)
                captions << all->Frame()->Model().headerData(i, Qt::Horizontal).toString();
            // Eleven captions in model column order.
            QCOMPARE(captions, SL({"Наименование", "Маркировка", "Корпус", "Количество", "Ед. изм. количества",
                                   "Номинал", "Ед. изм. номинала", "Место хранения", "Ячейка",
                                   "Дата/время ревизии", "Примечание"}));

            // Two nominal searches with the same criteria: two windows.
            const int inRange = Count(file, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_AVAIL WHERE V_NOMINAL "
                                                           "BETWEEN 1 AND 10"));
            // The same criteria twice must give two separate windows, not one reused window.
            for (int pass = 0; pass < 2; ++pass) {
                // The answer is set up before the command runs, because the command shows the
                // dialog modally and blocks until it closes.
                AnswerModal<TfrmNominalSearch>([](TfrmNominalSearch *ADialog) {
                    QCOMPARE(ADialog->UnitEdit()->text(), QString());
                    // Index 3 is the range search, as the dialog test shows through eanstInRange.
                    ADialog->SearchTypeBox()->setCurrentIndex(3);
                    ADialog->FromEdit()->setText(QStringLiteral("1"));
                    ADialog->ToEdit()->setText(QStringLiteral("10"));
                    ADialog->Buttons()->AcceptButton()->click();
                });
                main.Command(QStringLiteral("actFindAvailNominal"))->trigger();
                auto *found = qobject_cast<TfrmElementAvail *>(main.ActiveChildWindow());
                QVERIFY(found && found != all);
                QCOMPARE(found->windowTitle(), QStringLiteral("от 1 до 10 (Номинал) - Наличие элементов"));
                QCOMPARE(found->Frame()->ShownCount(), inRange);
            }
            // One whole-stock window and two nominal windows make 3.
            QCOMPARE(StockWindows(main).size(), 3);

            // Both dates empty: "Поиск" keeps the dialog open.
            bool stayedOpen = false;
            // The first accept with both dates empty must leave the dialog open and unaccepted
            // (result 0); setting an end date lets the second accept through.
            AnswerModal<TfrmRevDateSearch>([&stayedOpen](TfrmRevDateSearch *ADialog) {
                ADialog->Buttons()->AcceptButton()->click();
                stayedOpen = ADialog->isVisible() && ADialog->result() == 0;
                ADialog->EndEdit()->SetDate(QDate::currentDate());
                ADialog->Buttons()->AcceptButton()->click();
            });
            main.Command(QStringLiteral("actFindAvailRevision"))->trigger();
            QVERIFY(stayedOpen);
            auto *revised = qobject_cast<TfrmElementAvail *>(main.ActiveChildWindow());
            QVERIFY(revised);
            QCOMPARE(revised->windowTitle(),
                     QStringLiteral("меньше или равно %1 (Дата ревизии) - Наличие элементов")
                         .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
            // An upper bound of today takes in every revision, so the count matches the whole
            // table.
            QCOMPARE(revised->Frame()->ShownCount(), total);

            // Cancelling opens nothing.
            AnswerModal<TfrmNominalSearch>([](TfrmNominalSearch *ADialog) { ADialog->reject(); });
            main.Command(QStringLiteral("actFindAvailNominal"))->trigger();
            // Still 4, the whole stock, two nominal windows and the revision window, so the
            // cancelled search added none.
            QCOMPARE(StockWindows(main).size(), 4);

            // The stock of one element type, from the element type list.
            const QVariant typeId = KVConnTest::Scalar(
                file, QStringLiteral("SELECT FIRST 1 ELEMENTTYPEID FROM T_ELEMENT_AVAIL WHERE ELEMENTTYPEID IS NOT NULL "
                                     "ORDER BY ID"));
            const QString typeName = KVConnTest::Scalar(
                file, QStringLiteral("SELECT S_TYPENAME FROM T_ELEMENT_TYPE WHERE DBID = 1000 AND ID = %1").arg(typeId.toInt()))
                .toString();
            // The hook is checked before it is called, since calling an empty hook would abort the
            // test.
            QVERIFY(KVElementTypeServices().Stock);
            KVElementTypeServices().Stock(KVMainBookHost(main), 1000, typeId.toUInt());
            auto *ofType = qobject_cast<TfrmElementAvail *>(main.ActiveChildWindow());
            QVERIFY(ofType);
            QCOMPARE(ofType->windowTitle(), QStringLiteral("%1 (Тип элемента) - Наличие элементов").arg(typeName));
            QCOMPARE(ofType->Frame()->ShownCount(),
                     Count(file, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_AVAIL WHERE ELEMENTTYPEDBID = 1000 "
                                                "AND ELEMENTTYPEID = %1").arg(typeId.toInt())));
            QCOMPARE(messages.Count(), 0);
            // From here any question, such as one raised when disconnecting, is answered Yes.
            messages.SetDefaultAnswer(mbYes);
            QVERIFY(main.DisconnectDB());
        }
        KVSetProgramFolderOverride(QString());
    }

    // Quantities sort as numbers and revisions as moments, after a refresh
    // as before it.
    void sortKindsSurviveARefresh()
    {
        TStock f;
        T_frmElementAvail *frame = f.Frame(KVOpenElementAvailByName(f.Host, QStringLiteral("K155*")));
        QVERIFY(frame);
        // Sorting by quantity must order numerically; a text sort would give "10", "2", "5", "9".
        ClickHeader(frame, TKVElementAvailBookData::colCount);
        const QStringList ascending = SL({"2", "5", "9", "10"});
        QCOMPARE(Column(*frame, TKVElementAvailBookData::colCount), ascending);
        // The refresh reloads the rows and must keep the sort kind of the column.
        frame->RefreshData();
        QCOMPARE(Column(*frame, TKVElementAvailBookData::colCount), ascending);

        ClickHeader(frame, TKVElementAvailBookData::colRevision);
        // Sorted as moments; a text sort of these dd.MM.yyyy strings would put 28.02.2014 last,
        // after 05.03.2014.
        const QStringList moments = SL({"01.01.2013 00:00", "28.02.2014 23:59", "01.03.2014 10:00", "05.03.2014 08:00"});
        QCOMPARE(Column(*frame, TKVElementAvailBookData::colRevision), moments);
        frame->RefreshData();
        QCOMPARE(Column(*frame, TKVElementAvailBookData::colRevision), moments);
        // A second click reverses the order, so the latest moment comes first.
        ClickHeader(frame, TKVElementAvailBookData::colRevision);
        QCOMPARE(Column(*frame, TKVElementAvailBookData::colRevision).constFirst(), moments.constLast());
    }

    // The card and count commands wait for their windows; the summary only
    // for a bound item; a count change updates the row in place; a moved
    // item leaves one place's window for the other's; a delete reaches
    // every window.
    void commandsAndOtherWindows()
    {
        // Declared before the fixture, so it is destroyed last and clears the hooks after every
        // window is gone.
        THooksReset reset;
        KVStockServices().Card = nullptr;
        KVStockServices().ChangeCount = nullptr;
        TStock f;
        T_frmElementAvail *shelf = f.Frame(KVOpenElementAvailOnStorage(f.Host, 1));
        T_frmElementAvail *box = f.Frame(KVOpenElementAvailOnStorage(f.Host, 2));
        QVERIFY(shelf && box);
        // Opening the same place again returns its existing window rather than a new one.
        QCOMPARE(KVOpenElementAvailOnStorage(f.Host, 1), shelf->window());
        QCOMPARE(shelf->window()->windowTitle(), QStringLiteral("Шкаф (Место хранения) - Наличие элементов"));

        shelf->SelectRecord(0, iK155LA3);
        QVERIFY(shelf->SelectedItemDBData().Select);
        // With the Card and ChangeCount hooks empty, these commands stay disabled while Delete
        // remains available.
        for (const char *name : {"NewAction", "CopyAction", "OpenAction", "ChangeCountAction"})
            QVERIFY2(!ActionOf(shelf, name)->isEnabled(), name);
        QVERIFY(ActionOf(shelf, "DeleteAction")->isEnabled());
        // Summary follows whether the element type services provide it, and needs an item that has
        // an element type; iR1 below turns it off.
        QCOMPARE(ActionOf(shelf, "SummaryAction")->isEnabled(), bool(KVElementTypeServices().Summary));
        shelf->SelectRecord(0, iR1);
        QVERIFY(!ActionOf(shelf, "SummaryAction")->isEnabled());

        // The quick count hook gets the selected item; the row follows.
        quint32 asked = 0;
        // Stands in for the count dialog: it records the item it is given and pushes a count of -2
        // and a new revision into the frame.
        KVStockServices().ChangeCount = [&asked](T_frmElementAvail &AFrame, quint32 AId) {
            asked = AId;
            AFrame.UpdateItemCount(AId, -2, QDateTime(QDate(2020, 5, 6), QTime(7, 8)));
        };
        // The commands follow the selection.
        shelf->SelectRecord(0, iK155LA3);
        shelf->SelectRecord(0, iR1);
        QVERIFY(ActionOf(shelf, "ChangeCountAction")->isEnabled());
        ActionOf(shelf, "ChangeCountAction")->trigger();
        QCOMPARE(asked, quint32(iR1));
        // The row is found by key, because the sorted view need not keep the item at a fixed row.
        const int row = shelf->Model().IndexOfKey(KVLocalKey(iR1)).row();
        QCOMPARE(shelf->Model().index(row, TKVElementAvailBookData::colCount).data().toString(), QStringLiteral("-2"));
        QCOMPARE(shelf->Model().index(row, TKVElementAvailBookData::colRevision).data().toString(),
                 QStringLiteral("06.05.2020 07:08"));

        // A moved item leaves the old place's window and enters the new one's.
        const int shelfCount = shelf->ShownCount();
        const int boxCount = box->ShownCount();
        // Moves a row to place 2 behind the windows' backs; the refresh that follows must drop it
        // from the shelf window and add it to the box window.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET STORAGEID = 2 WHERE ID = 6")});
        KVRefreshElementAvailInRB(f.Host, iR1);
        QCOMPARE(shelf->ShownCount(), shelfCount - 1);
        QCOMPARE(box->ShownCount(), boxCount + 1);
        QVERIFY(box->Model().IndexOfKey(KVLocalKey(iR1)).isValid());

        // Deleting in one window removes the row from the others too;
        // an item on a project line stays.
        KVConnTest::Execute(f.File, {QStringLiteral("INSERT INTO T_PROJECT (ID, S_NAME) VALUES (1, 'P')"),
                                     QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, ELEMENTAVAILID) VALUES "
                                                    "(1, 1, 4)")});
        T_frmElementAvail *all = f.Frame(KVOpenElementAvailAll(f.Host));
        // Selects the item in the whole-stock window, focuses its list and queues Yes for the
        // delete confirmation before deleting.
        const auto deleteFromAll = [&](int AId) {
            all->SelectRecord(0, quint32(AId));
            all->ListView()->setFocus();
            f.C.Messages.QueueAnswer(mbYes);
            all->DeleteItem();
        };
        deleteFromAll(iPercent);
        QCOMPARE(MessageTexts(f.C.Messages).constLast(),
                 QStringLiteral("Запись не может быть удалена, пока на нее ссылаются другие записи в базе данных"));
        QVERIFY(box->Model().IndexOfKey(KVLocalKey(iPercent)).isValid());
        deleteFromAll(i500);
        QVERIFY(!all->Model().IndexOfKey(KVLocalKey(i500)).isValid());
        QVERIFY(!box->Model().IndexOfKey(KVLocalKey(i500)).isValid());
        // The box window's count label must follow its shown rows after the removal.
        QCOMPARE(box->CountPanel()->text(), KVCountPanelText(box->ShownCount()));
    }

    // With the option SelectStorage the stock command asks for a place
    // (cancelled: nothing opens); without the storage dialog, or without
    // the option, the whole stock opens. The revision date search takes a
    // place the same way.
    void stockCommandAndRevisionSearchTakeAPlace()
    {
        THooksReset reset;
        TStock f;
        bool choose = true;
        // Returns place 2 "Коробка" when choose is true, otherwise an unselected result, which
        // stands for a cancelled choice.
        KVStockServices().SelectStorage = [&choose](TKVBookHost &, quint32, QWidget *) {
            TKVSelectedLocalItemDBData place;
            place.Select = choose;
            place.Id = 2;
            place.Name = QStringLiteral("Коробка");
            return place;
        };
        // With this option the main stock command asks for a place instead of opening the whole
        // stock.
        f.C.Dm->Options().SelectStorage = true;
        QWidget *place = KVOpenElementAvailMain(f.Host);
        QVERIFY(place);
        QCOMPARE(place->windowTitle(), QStringLiteral("Коробка (Место хранения) - Наличие элементов"));
        choose = false;
        // With no place chosen, nothing opens and the call returns null.
        QVERIFY(!KVOpenElementAvailMain(f.Host));

        AnswerModal<TfrmRevDateSearch>([&choose](TfrmRevDateSearch *ADialog) {
            // The storage field is enabled here because a SelectStorage hook is installed.
            QVERIFY(ADialog->StorageEdit()->isEnabled());
            choose = true;
            ADialog->SelectStorage();
            QCOMPARE(ADialog->StorageEdit()->text(), QStringLiteral("Коробка"));
            ADialog->BeginEdit()->SetDate(QDate(2014, 2, 1));
            // Together with the begin date, the range runs from 01.02.2014 to 01.03.2014 within
            // place 2; only k155ie2 is expected to fall in it.
            ADialog->EndEdit()->SetDate(QDate(2014, 3, 1));
            ADialog->Buttons()->AcceptButton()->click();
        });
        QVERIFY(KVRevDateSearch(f.Host));
        QWidget *revised = nullptr;
        // The revision window is found by its select mode; if several matched, the last one in the
        // registry would win.
        for (QWidget *window : f.Host.Registry().WindowsOfKind(KVElementAvailWindowKind())) {
            if (f.Frame(window)->ListSelectDataMode() == easdmOnRevDate)
                revised = window;
        }
        QVERIFY(revised);
        QCOMPARE(revised->windowTitle(),
                 QStringLiteral("от 01.02.2014 до 01.03.2014 * по хранилищу (Дата ревизии) - Наличие элементов"));
        QCOMPARE(Captions(*f.Frame(revised)), SL({"k155ie2"}));

        // Without the hook, the still-set option no longer asks, and the whole stock opens.
        KVStockServices().SelectStorage = nullptr;
        QWidget *all = KVOpenElementAvailMain(f.Host);
        QVERIFY(all);
        QCOMPARE(all->windowTitle(), QStringLiteral("Наличие элементов"));
    }

    // "Поиск" refuses a value that is no number, or none a nominal can be,
    // by the field's name; the dialog stays with the text.
    void nominalDialogRefusesBadNumbers_data()
    {
        KVBadNumbers::AddColumns();
        // Each bad number is tried in the single value field and, as a separate row, in the
        // range's upper field.
        KVBadNumbers::AddRows(QStringLiteral("value"), QStringLiteral("Значение"));
        KVBadNumbers::AddRows(QStringLiteral("value"), QStringLiteral("Значение до"));
    }

    void nominalDialogRefusesBadNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        TStock f;
        TfrmNominalSearch dialog(f.Host);
        // Rows for the range's upper field end in " до"; they switch to the range search (index
        // 3), the rest to "равно" (index 0).
        const bool range = field.endsWith(QStringLiteral(" до"));
        dialog.SearchTypeBox()->setCurrentIndex(range ? 3 : 0);
        TKVSiValueEdit *edit = range ? dialog.ToEdit() : dialog.ValueEdit();
        edit->setText(text);
        dialog.Buttons()->AcceptButton()->click();
        // A refused value leaves the dialog unaccepted, shows one message in the form "field:
        // reason" and keeps the typed text.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(MessageTexts(f.C.Messages), QStringList{field + QStringLiteral(": ") + reason});
        QCOMPARE(edit->text(), text);
    }

    // The nominal dialog: the single value and "от" are one value; the unit
    // is cleared with Del; a range reads both values.
    void nominalDialogValues()
    {
        TStock f;
        TfrmNominalSearch dialog(f.Host);
        // Four search types, starting on "равно" with the range fields hidden.
        QCOMPARE(dialog.SearchTypeBox()->count(), 4);
        QCOMPARE(dialog.SearchTypeBox()->currentText(), QStringLiteral("равно"));
        QVERIFY(!dialog.RangeShown());
        dialog.ValueEdit()->setText(QStringLiteral("22"));
        dialog.SearchTypeBox()->setCurrentIndex(3);
        QVERIFY(dialog.RangeShown());
        // Switching to the range carries the single value into "от".
        QCOMPARE(dialog.FromEdit()->text(), QStringLiteral("22"));
        dialog.ToEdit()->setText(QStringLiteral("4,7"));
        QCOMPARE(dialog.SearchType(), eanstInRange);
        QCOMPARE(dialog.Value1(), 22.0);
        // Value2 keeps 4.7 even though it is below Value1, 22; the dialog does not reorder the
        // bounds.
        QCOMPARE(dialog.Value2(), 4.7);
        dialog.FromEdit()->setText(QStringLiteral("1,5"));
        dialog.SearchTypeBox()->setCurrentIndex(1);
        // Going back to a single-value type carries "от" over, and Value2 then reads 0.
        QCOMPARE(dialog.ValueEdit()->text(), QStringLiteral("1,5"));
        QCOMPARE(dialog.Value1(), 1.5);
        QCOMPARE(dialog.Value2(), 0.0);
        dialog.SetUnit(1011, 3, QStringLiteral("кОм"));
        QCOMPARE(dialog.UnitEdit()->text(), QStringLiteral("кОм"));
        // Del in the unit field clears both the unit id and its text.
        QTest::keyClick(dialog.UnitEdit(), Qt::Key_Delete);
        QCOMPARE(dialog.UnitId(), 0u);
        QCOMPARE(dialog.UnitEdit()->text(), QString());
        // An index beyond the four types falls back to "равно".
        QCOMPARE(KVNominalSearchTypeOfIndex(7), eanstEqual);
    }

    // The nullable date input: empty is a value of its own.
    void nullableDate()
    {
        // A new edit starts empty, and its Date() is then the invalid QDate.
        TKVNullableDateEdit edit;
        QVERIFY(edit.IsEmpty());
        QVERIFY(!edit.Date().isValid());
        edit.SetDate(QDate(2014, 3, 1));
        QCOMPARE(edit.Date(), QDate(2014, 3, 1));
        QTest::keyClick(&edit, Qt::Key_Delete);
        QVERIFY(edit.IsEmpty());
        QVERIFY(!edit.Date().isValid());
        // Setting an invalid date empties the edit as Del does.
        edit.SetDate(QDate());
        QVERIFY(edit.IsEmpty());
    }

    // The select dialog lists the stock of a place and answers the item.
    void selectDialog()
    {
        TStock f;
        // The dialog lists place 1's four items with one already selected, so accepting answers
        // that item.
        AnswerModal<TfrmSelectElementAvail>([](TfrmSelectElementAvail *ADialog) {
            QCOMPARE(ADialog->windowTitle(), QStringLiteral("Выбор элемента в наличии"));
            QCOMPARE(ADialog->Frame()->ShownCount(), 4);
            QVERIFY(ADialog->Frame()->SelectedItemDBData().Select);
            ADialog->Buttons()->AcceptButton()->click();
        });
        // The chosen result carries the selected item's id and its name as shown in the list.
        const TKVSelectedLocalItemDBData chosen = KVSelectElementAvail(f.Host, iK155Free, easdmOnStorage, 0, 0, 1);
        QVERIFY(chosen.Select);
        QCOMPARE(chosen.Id, quint32(iK155Free));
        QCOMPARE(chosen.Name, QStringLiteral("K155"));
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is defined
// in this source file.
QTEST_MAIN(TestGuiElementAvail)
#include "test_gui_elementavail.moc"

/*
 * Drives the makers reference book and its maker cards against a makers database, checking
 * filtering, sorting, selection, deletion and read-only rules, saving, column widths and stored
 * window sizes. Each test builds a TBook fixture, then opens the book window or a card through the
 * fixture's host. Tests write to the database directly with KVConnTest::Execute and then tell a
 * frame about the change through ExternalUpdateItemListByPKey; without that call the frame shows
 * nothing new. Message boxes take their answers from a queue on the fixture's message recorder, so
 * each QueueAnswer must come before the call that asks. TIdBookData and TIdFrame add an integer ID
 * column to test sorting by numbers.
 */
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"
#include "widgets/frmOpenDataMode.h"
#include "books/BookHost.h"
#include "books/BookInputs.h"
#include "books/BookModel.h"
#include "books/core/MakerBook.h"
#include "books/frmMaker.h"
#include "books/frmMakerEdit.h"
#include "tests/books/BookTestSupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;

namespace {

// The makers database and the makers book.
struct TBook : TBookFixture
{
    // Without an argument each TBook gets its own database from NewMakersDatabase, so every test
    // starts from the same six makers; another file can be passed in instead.
    explicit TBook(const QString &AFile = NewMakersDatabase()) : TBookFixture(AFile) {}

    // Returns the window the host opens for the makers book, or null if it is not a TfrmBook;
    // opening again returns the same window, as opensLoadsAndPassesTheModelTester checks.
    TfrmBook *Open()
    {
        return qobject_cast<TfrmBook *>(KVOpenReferenceBook_Makers(Host));
    }
    // Opens a maker card for the record keyed by ADBId and AId, with ACopy passed through. Keys 0
    // and 0 give a card for a new maker, and asking again for a record whose card is open returns
    // that card.
    TfrmMakerEdit *Card(quint32 ADBId, quint32 AId, bool ACopy = false)
    {
        return qobject_cast<TfrmMakerEdit *>(KVOpenMakerCard(Host, ADBId, AId, ACopy));
    }
};

// The makers book with an integer column of IDs, to see that re-sorting
// keeps the column's comparison.
class TIdBookData : public TKVMakerBookData
{
public:
    // The name column sorts as text and the ID column as integers, so the two orders can be told
    // apart: as text "14" comes before "8", but as integers 8 comes before 14.
    QList<TKVBookColumn> Columns() const override
    {
        return {{QStringLiteral("Производитель"), 160, skText}, {QStringLiteral("ID"), 60, skInteger}};
    }
    // Column 1 shows the row's ID from RowId; every other column falls back to the makers book's
    // own cell text.
    QString Cell(int ARow, int AColumn) const override
    {
        return AColumn == 1 ? QString::number(RowId(ARow)) : TKVMakerBookData::Cell(ARow, AColumn);
    }
};

// A book frame built directly on the fixture's host rather than opened as a window, so the test
// itself calls Init and UnInit.
class TIdFrame : public T_frmBook
{
public:
    // The data object is passed as a unique_ptr, so it moves into the frame.
    explicit TIdFrame(TKVBookHost &AHost) : T_frmBook(AHost, std::make_unique<TIdBookData>()) {}

protected:
    // Opening a card does nothing here, so this frame never needs a card window.
    void OpenCard(quint32, quint32, bool) override {}
};

} // namespace

// Each slot builds its own TBook, so no test sees another test's database changes; each slot
// ending in _data supplies rows to the slot of the same name through QFETCH.
class TestGuiMakersBook : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests: it prepares the embedded database engine and sets the Russian
    // locale that the expected captions and messages are written in.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // Checks the book's state on first open, then runs filtering, sorting, an insert, a delete, a
    // refresh and a filter reset while QAbstractItemModelTester watches, so any badly ordered
    // model signal fails the test.
    void opensLoadsAndPassesTheModelTester()
    {
        TBook b;
        TfrmBook *window = b.Open();
        QVERIFY(window);
        T_frmBook *frame = window->Frame();
        // The tester lives until the end of this test; QtTest mode turns what it finds into test
        // failures.
        QAbstractItemModelTester modelTester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(window->windowTitle(), QStringLiteral("Производители"));
        QCOMPARE(frame->ShownCount(), Makers().size());
        QCOMPARE(frame->CountPanel()->text(), QStringLiteral("Записей 6 "));
        QCOMPARE(frame->FilterType(), ftContaining);
        // Nothing is selected when the book opens, which is why Open is disabled while New is
        // enabled.
        QVERIFY(!frame->SelectedItemDBData().Select);
        QVERIFY(!frame->findChild<QAction *>(QStringLiteral("OpenAction"))->isEnabled());
        QVERIFY(frame->findChild<QAction *>(QStringLiteral("NewAction"))->isEnabled());
        // Opening again brings the same window to the front.
        QCOMPARE(b.Open(), window);

        // Every change goes through the testers.
        frame->FilterEdit()->setText(QStringLiteral("ab"));
        // setText alone types no keys, so ApplyFilter filters right away, with no pause.
        frame->ApplyFilter();
        // SortByColumn counts columns from 1; two calls on the same column sort ascending and then
        // descending.
        frame->SortByColumn(1);
        frame->SortByColumn(1);
        // The inserted Kabel contains "ab", so it joins the filtered list once the frame is told
        // about its key.
        KVConnTest::Execute(b.File, {QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1011, 60, 'Kabel')")});
        frame->ExternalUpdateItemListByPKey(1011, 60, iatChange);
        // iatDelete drops record 1011/2, "abc", from the list only; the database row stays, which
        // is why RefreshData brings it back.
        frame->ExternalUpdateItemListByPKey(1011, 2, iatDelete);
        // Descending by name with filter "ab": Kabel, cab, ABC.
        QCOMPARE(Captions(*frame), (QStringList{QStringLiteral("Kabel"), QStringLiteral("cab"), QStringLiteral("ABC")}));
        frame->RefreshData();
        // After the re-read with filter "ab": ABC, abc, cab and Kabel, four rows.
        QCOMPARE(frame->ShownCount(), 4);
        frame->ResetFilter();
        // With the filter reset, all seven rows show: the six starting makers and Kabel.
        QCOMPARE(frame->CountPanel()->text(), QStringLiteral("Записей 7 "));
        window->close();
    }

    // The " тем " row checks that typed text is trimmed and that case is ignored: starting with
    // "тем" finds "Тематический". The "zz" row checks the empty result.
    void filter_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("ab starting") << int(ftStarting) << "ab" << SL({"ABC", "abc"});
        QTest::newRow("ab containing") << int(ftContaining) << "ab" << SL({"ABC", "abc", "cab"});
        QTest::newRow("cyrillic") << int(ftStarting) << " тем " << SL({"Тематический"});
        QTest::newRow("nothing") << int(ftContaining) << "zz" << QStringList{};
    }
    // The filter type is set first, then the text is set without keystrokes and Return applies it
    // at once.
    void filter()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        frame->SetFilterType(TFilterType(type));
        // Choosing a type changes nothing until the next filtering.
        QCOMPARE(frame->ShownCount(), Makers().size());
        frame->FilterEdit()->setText(text);
        QTest::keyClick(frame->FilterEdit(), Qt::Key_Return);
        // FilterStr holds the trimmed and folded text, not the text as typed: " тем " becomes
        // KVFoldFilter("тем").
        QCOMPARE(frame->FilterStr(), KVFoldFilter(text.trimmed()));
        QCOMPARE(Captions(*frame), shown);
        // An empty result shows "Нет записей " instead of a count; both texts end with a space.
        QCOMPARE(frame->CountPanel()->text(),
                 shown.isEmpty() ? QStringLiteral("Нет записей ") : QStringLiteral("Записей %1 ").arg(shown.size()));
    }

    // A header click sorts by that column ascending and a second click on it sorts descending.
    // SortedType gives the column as a number from 1, negative when descending, so the values here
    // are 1, then -1, then 2 for the second column.
    void sortingTwiceDescends()
    {
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        QHeaderView *header = frame->ListView()->header();
        // Emitting the header's signal directly acts like a click on the section's caption.
        header->sectionClicked(0);
        QCOMPARE(frame->SortedType(), 1);
        QCOMPARE(Captions(*frame).first(), QStringLiteral("ABC"));
        QCOMPARE(Captions(*frame).last(), QStringLiteral("Тематический"));
        header->sectionClicked(0);
        QCOMPARE(frame->SortedType(), -1);
        QCOMPARE(Captions(*frame).first(), QStringLiteral("Тематический"));
        QCOMPARE(header->sortIndicatorSection(), 0);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // Another column sorts ascending; rows without an address come first.
        header->sectionClicked(1);
        QCOMPARE(frame->SortedType(), 2);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(Captions(*frame).last(), QStringLiteral("cab"));
    }

    // Adds X8 and X14, filters to them with "x" and sorts by the integer ID column. X8 must stay
    // before X14 through a refresh, a filter reset and an inserted row; text order would reverse
    // them.
    void resortingKeepsTheColumnKind()
    {
        TBook b;
        KVConnTest::Execute(b.File, {QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1011, 14, 'X14')"),
                                     QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1011, 8, 'X8')")});
        TIdFrame frame(b.Host);
        // Init must run before the frame is used; UnInit at the end of the test pairs with it.
        frame.Init(true);
        QAbstractItemModelTester tester(&frame.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        frame.FilterEdit()->setText(QStringLiteral("x"));
        frame.ApplyFilter();
        // Column 2 counted from 1 is the ID column, which the header shows as section 1.
        frame.SortByColumn(2);
        QCOMPARE(Captions(frame), (SL({"X8", "X14"})));
        frame.RefreshData();
        QCOMPARE(Captions(frame), (SL({"X8", "X14"})));
        frame.ResetFilter();
        // After the reset, the X rows hold the largest IDs and come last, in ascending ID order.
        QCOMPARE(frame.ShownCaption(frame.ShownCount() - 1), QStringLiteral("X14"));
        QCOMPARE(frame.ShownCaption(frame.ShownCount() - 2), QStringLiteral("X8"));
        // A row added by a card goes to its sorted place.
        KVConnTest::Execute(b.File, {QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1011, 9, 'X9')")});
        frame.ExternalUpdateItemListByPKey(1011, 9, iatChange);
        // X9 with ID 9 falls between X8 and X14, so it is second from the end, and the header
        // still marks the ID column.
        QCOMPARE(frame.ShownCaption(frame.ShownCount() - 2), QStringLiteral("X9"));
        QCOMPARE(frame.ListView()->header()->sortIndicatorSection(), 1);
        frame.UnInit();
    }

    // Each row gives the record, the BLIMod option, the expected message texts in order and
    // whether the row is gone. A referenced record gets the question and then a refusal; a DBID 0
    // record is refused without the question unless BLIMod is on; a record of database 500 is
    // deleted with NSIMod off.
    void deleteRules_data()
    {
        QTest::addColumn<quint32>("dbid");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<bool>("bliMod");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        const QString question = QStringLiteral("Удалить запись?");
        QTest::newRow("referenced") << 1011u << 4u << false
                                    << QStringList{question, QStringLiteral("Запись не может быть удалена, пока на нее "
                                                                            "ссылаются другие записи в базе данных")}
                                    << false;
        QTest::newRow("base level") << 0u << 1u << false
                                    << QStringList{QStringLiteral("Системная запись не может быть удалена")} << false;
        QTest::newRow("base level with BLIMod") << 0u << 1u << true << QStringList{question} << true;
        QTest::newRow("other database without NSIMod") << 500u << 7u << false << QStringList{question} << true;
        QTest::newRow("own") << 1011u << 3u << false << QStringList{question} << true;
    }
    // Opens a card on the record before deleting it, then checks the database, the list, the
    // selection and whether the card closed.
    void deleteRules()
    {
        QFETCH(quint32, dbid);
        QFETCH(quint32, id);
        QFETCH(bool, bliMod);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        TBook b;
        // Options are set before the book opens. NSIMod is always off here, so the other-database
        // row checks deletion without it.
        b.C.Dm->Options().BLIMod = bliMod;
        b.C.Dm->Options().NSIMod = false;
        T_frmBook *frame = b.Open()->Frame();
        TfrmMakerEdit *card = b.Card(dbid, id);
        QVERIFY(card);
        // QPointer becomes null if the card is destroyed, so the checks below hold whether the
        // card is deleted or only hidden.
        QPointer<TfrmMakerEdit> guard(card);
        frame->SelectRecord(dbid, id);
        QVERIFY(frame->SelectedItemDBData().Select);
        // The queued Yes answers the delete question. In the base-level row only the refusal is
        // shown, so the answer is never used.
        b.C.Messages.QueueAnswer(mbYes);
        frame->DeleteItem();
        QCOMPARE(MessageTexts(b.C.Messages), messages);
        const QString where = QStringLiteral("SELECT COUNT(*) FROM T_MAKER WHERE DBID = %1 AND ID = %2").arg(dbid).arg(id);
        QCOMPARE(b.Rows(where), deleted ? 0 : 1);
        QCOMPARE(frame->ShownCount(), Makers().size() - (deleted ? 1 : 0));
        // The selection never names a deleted record.
        const TKVSelectedItemDBData &selected = frame->SelectedItemDBData();
        // A refused delete keeps the selection on the record, and a completed one leaves it on no
        // record with that key.
        QCOMPARE(selected.Select && selected.DBId == dbid && selected.Id == id, !deleted);
        // The deleted record's card closes without asking.
        QCOMPARE(guard.isNull() || !guard->isVisible(), deleted);
        // A card still open after a refused delete is closed without questions before the fixture
        // goes.
        if (guard)
            guard->ForciblyCloseItem();
    }

    // In these rows a DBID 0 record is editable only with both BLIMod and NSIMod, a database 500
    // record only with NSIMod, and a record of database 1011 with neither.
    void cardReadOnlyRule_data()
    {
        QTest::addColumn<quint32>("dbid");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<bool>("bliMod");
        QTest::addColumn<bool>("nsiMod");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("base level") << 0u << 1u << false << false << true;
        // Base level records come from another database too.
        QTest::newRow("base level with BLIMod") << 0u << 1u << true << false << true;
        QTest::newRow("base level with BLIMod and NSIMod") << 0u << 1u << true << true << false;
        QTest::newRow("other database") << 500u << 7u << false << false << true;
        QTest::newRow("other database with NSIMod") << 500u << 7u << false << true << false;
        QTest::newRow("own") << 1011u << 1u << false << false << false;
    }
    // Read-only shows in four places: the flag, a title suffix, the name editor and the save
    // action.
    void cardReadOnlyRule()
    {
        QFETCH(quint32, dbid);
        QFETCH(quint32, id);
        QFETCH(bool, bliMod);
        QFETCH(bool, nsiMod);
        QFETCH(bool, readOnly);
        TBook b;
        b.C.Dm->Options().BLIMod = bliMod;
        b.C.Dm->Options().NSIMod = nsiMod;
        TfrmMakerEdit *card = b.Card(dbid, id);
        QVERIFY(card);
        QCOMPARE(card->ReadOnly(), readOnly);
        QCOMPARE(card->windowTitle().endsWith(QStringLiteral(" (только просмотр)")), readOnly);
        QCOMPARE(card->NameEdit()->isReadOnly(), readOnly);
        QCOMPARE(card->SaveAction()->isEnabled(), !readOnly);
        // A read-only card saves nothing.
        QCOMPARE(card->SaveItem(), !readOnly);
        card->ForciblyCloseItem();
    }

    // Opens three makers windows that differ only in key.Mode, each with its own filter. A new
    // maker saved from one card must show in each window its filter lets through.
    void newMakerReachesEveryOpenList()
    {
        TBook b;
        // Three makers windows with different filters.
        QList<T_frmBook *> frames;
        const QStringList filters = {QString(), QStringLiteral("zz"), QStringLiteral("ze")};
        for (int i = 0; i < filters.size(); ++i) {
            TKVWindowKey key;
            key.Kind = KVMakerWindowKind();
            // A different Mode on each pass gives each window its own key, so the three opens give
            // three windows, not one.
            key.Mode = i;
            // The factory builds a TfrmMaker on the fixture's host for the window that opens.
            auto *window = qobject_cast<TfrmBook *>(KVOpenBookWindow(b.Host, key, [&b] { return new TfrmMaker(b.Host); }));
            window->Frame()->FilterEdit()->setText(filters.at(i));
            window->Frame()->ApplyFilter();
            frames << window->Frame();
        }
        // DBID 0 and Id 0 open a card for a new maker; it starts with a default name, and Copy
        // stays disabled until the first save.
        TfrmMakerEdit *card = b.Card(0, 0);
        QCOMPARE(card->windowTitle(), QStringLiteral("Новый производитель"));
        QCOMPARE(card->NameEdit()->text(), QStringLiteral("Новый производитель"));
        QVERIFY(!card->CopyAction()->isEnabled());
        card->NameEdit()->setText(QStringLiteral("Zeta"));
        // The trailing asterisk marks unsaved changes; after saving, the title becomes the saved
        // name.
        QCOMPARE(card->windowTitle(), QStringLiteral("Новый производитель *"));
        QVERIFY(card->SaveItem());
        QCOMPARE(card->windowTitle(), QStringLiteral("Zeta"));
        // The new record takes DBID 1011 and gets a nonzero Id.
        QCOMPARE(card->DBId(), 1011u);
        QVERIFY(card->Id() != 0);
        QVERIFY(card->CopyAction()->isEnabled());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_MAKER WHERE S_NAME = 'Zeta'")), 1);
        // Zeta passes the empty filter and "ze" but not "zz", so each window shows it or leaves it
        // out by its own filter.
        QVERIFY(Captions(*frames[0]).contains(QStringLiteral("Zeta")));
        QCOMPARE(Captions(*frames[1]), QStringList{});
        QCOMPARE(Captions(*frames[2]), QStringList{QStringLiteral("Zeta")});
        QCOMPARE(frames[2]->CountPanel()->text(), QStringLiteral("Записей 1 "));
        // The saved card now stands for the record: opening it brings it up.
        QCOMPARE(b.Card(card->DBId(), card->Id()), card);

        // A changed name that leaves the filter keeps the row shown.
        card->NameEdit()->setText(QStringLiteral("Omega"));
        QVERIFY(card->SaveItem());
        QCOMPARE(Captions(*frames[2]), QStringList{QStringLiteral("Omega")});
        card->ForciblyCloseItem();
    }

    // A card's save leaves the saved record selected, even when its new name
    // fails the filter (the row stays shown until the filter changes) or
    // moves it in the sort; Del then deletes that record and no other.
    void selectionStaysOnTheSavedRecord_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("sortClicks");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("shown");
        // With "ab" the rows are ABC, abc, cab; record 2, "abc", is renamed Zeta and stays second
        // even though Zeta fails the filter.
        QTest::newRow("leaves the filter") << "ab" << 0 << 2u << "Zeta" << SL({"ABC", "Zeta", "cab"});
        // sortClicks counts SortByColumn(1) calls: one sorts by name ascending and two descending.
        // Here ABC, Id 1, renamed Zulu moves to after Used.
        QTest::newRow("moves in the sort")
            << "" << 1 << 1u << "Zulu" << SL({"abc", "cab", "Used", "Zulu", "Базовый", "Тематический"});
        // Zulu fails "ab" but stays shown, taking its sorted place after abc and cab.
        QTest::newRow("leaves the filter and moves in the sort")
            << "ab" << 1 << 1u << "Zulu" << SL({"abc", "cab", "Zulu"});
        // Sorted descending, cab (Id 3) renamed Яблоко moves to the top.
        QTest::newRow("moves up in the reverse sort") << "" << 2 << 3u << "Яблоко"
                                                      << SL({"Яблоко", "Тематический", "Базовый", "Used", "ABC", "abc"});
    }
    void selectionStaysOnTheSavedRecord()
    {
        QFETCH(QString, filter);
        QFETCH(int, sortClicks);
        QFETCH(quint32, id);
        QFETCH(QString, name);
        QFETCH(QStringList, shown);
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        // Watching the view's model catches any bad signal while the saved row stays or moves.
        QAbstractItemModelTester tester(frame->ListView()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        frame->FilterEdit()->setText(filter);
        frame->ApplyFilter();
        for (int i = 0; i < sortClicks; ++i)
            frame->SortByColumn(1);
        // The record is selected before its card opens, so the save must keep the selection that
        // was already there.
        frame->SelectRecord(1011, id);
        TfrmMakerEdit *card = b.Card(1011, id);
        QVERIFY(card);
        card->NameEdit()->setText(name);
        QVERIFY(card->SaveItem());
        QCOMPARE(Captions(*frame), shown);
        const TKVSelectedItemDBData &selected = frame->SelectedItemDBData();
        QVERIFY(selected.Select);
        QCOMPARE(selected.Id, id);
        QCOMPARE(selected.Name, name);
        // The view's selection and current row must match SelectedItemDBData, so Del and Open act
        // on the row the user sees.
        const QModelIndexList rows = frame->ListView()->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().data().toString(), name);
        QCOMPARE(frame->ListView()->currentIndex().row(), rows.first().row());
        QVERIFY(frame->findChild<QAction *>(QStringLiteral("OpenAction"))->isEnabled());

        // Del deletes the saved record, closing its card.
        b.C.Messages.QueueAnswer(mbYes);
        frame->DeleteItem();
        // Only the saved record is deleted: the table has exactly one row fewer.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_MAKER WHERE DBID = 1011 AND ID = %1").arg(id)), 0);
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_MAKER")), Makers().size() - 1);
        QVERIFY(!Captions(*frame).contains(name));
    }

    // When the selected record leaves the view, nothing is selected: no
    // neighbour takes its place for Del or "Изменить" to act on.
    void selectionNeverPassesToAnotherRecord_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("filter hides it") << "filter";
        QTest::newRow("deleted by another window") << "deleted";
        QTest::newRow("gone from the database when re-read") << "gone";
        QTest::newRow("deleted here") << "delete";
    }
    // Selects cab (1011/3) and then removes it from view in one of four ways; a listener on
    // SelectionChanged records at each signal whether anything was selected.
    void selectionNeverPassesToAnotherRecord()
    {
        QFETCH(QString, action);
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        QAbstractItemModelTester tester(frame->ListView()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        frame->SelectRecord(1011, 3);
        QCOMPARE(frame->SelectedItemDBData().Id, 3u);
        QList<bool> seen;
        // The listener is the connection's receiver and is declared after seen, so it is destroyed
        // first and the lambda never touches seen after it is gone.
        QObject listener;
        connect(frame, &T_frmBook::SelectionChanged, &listener,
                [frame, &seen] { seen << frame->SelectedItemDBData().Select; });
        if (action == QLatin1String("filter")) {
            // "abc" hides cab but keeps ABC and abc shown, so neighbouring rows are still there.
            frame->FilterEdit()->setText(QStringLiteral("abc"));
            frame->ApplyFilter();
        } else if (action == QLatin1String("deleted")) {
            KVConnTest::Execute(b.File, {QStringLiteral("DELETE FROM T_MAKER WHERE DBID = 1011 AND ID = 3")});
            // The row is deleted in the database first, then iatDelete reports it, as a deletion
            // from another window would be.
            frame->ExternalUpdateItemListByPKey(1011, 3, iatDelete);
        } else if (action == QLatin1String("gone")) {
            KVConnTest::Execute(b.File, {QStringLiteral("DELETE FROM T_MAKER WHERE DBID = 1011 AND ID = 3")});
            // iatChange on a key the database no longer has also drops the row from the list.
            frame->ExternalUpdateItemListByPKey(1011, 3, iatChange);
        } else {
            // The delete confirmation is answered before DeleteItem asks.
            b.C.Messages.QueueAnswer(mbYes);
            frame->DeleteItem();
        }
        QVERIFY(!Captions(*frame).contains(QStringLiteral("cab")));
        QVERIFY(!frame->SelectedItemDBData().Select);
        QVERIFY(frame->ListView()->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!frame->findChild<QAction *>(QStringLiteral("OpenAction"))->isEnabled());
        QVERIFY(!frame->findChild<QAction *>(QStringLiteral("DeleteAction"))->isEnabled());
        // Listeners hear of the change and never see another record selected
        // on the way.
        QVERIFY(!seen.isEmpty());
        QVERIFY(!seen.contains(true));
    }

    // "Обновить" selects the record selected before when it still exists,
    // wherever the reload puts it, and nothing when it is gone.
    void refreshKeepsTheSelection_data()
    {
        // row is where record 3, cab, lands after the reload: third (row 2) in list order; row 3
        // sorted descending, after Тематический, Базовый and Used; and row 3 again once renamed Zz
        // and sorted ascending, after ABC, abc and Used.
        QTest::addColumn<int>("sortClicks");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("row");
        QTest::newRow("list order") << 0 << QString() << true << 2;
        QTest::newRow("sorted descending") << 2 << QString() << true << 3;
        QTest::newRow("renamed meanwhile")
            << 1 << QStringLiteral("UPDATE T_MAKER SET S_NAME = 'Zz' WHERE DBID = 1011 AND ID = 3") << true << 3;
        QTest::newRow("deleted meanwhile")
            << 1 << QStringLiteral("DELETE FROM T_MAKER WHERE DBID = 1011 AND ID = 3") << false << -1;
    }
    void refreshKeepsTheSelection()
    {
        QFETCH(int, sortClicks);
        QFETCH(QString, meanwhile);
        QFETCH(bool, kept);
        QFETCH(int, row);
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        for (int i = 0; i < sortClicks; ++i)
            frame->SortByColumn(1);
        frame->SelectRecord(1011, 3);
        QVERIFY(frame->SelectedItemDBData().Select);
        // The change goes straight to the database, so only the RefreshData below can see it.
        if (!meanwhile.isEmpty())
            KVConnTest::Execute(b.File, {meanwhile});
        frame->RefreshData();
        QCOMPARE(frame->SelectedItemDBData().Select, kept);
        // A lost selection reads as Id 0.
        QCOMPARE(frame->SelectedItemDBData().Id, kept ? 3u : 0u);
        const QModelIndexList rows = frame->ListView()->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), kept ? 1 : 0);
        if (kept) {
            QCOMPARE(rows.first().row(), row);
            QCOMPARE(frame->ListView()->currentIndex().row(), row);
        }
        QCOMPARE(frame->findChild<QAction *>(QStringLiteral("OpenAction"))->isEnabled(), kept);
    }

    // Without stored widths a column opens wide enough for its caption and
    // the texts of its first rows, never narrower than its own width and
    // never wider than 500.
    void columnsStartWideEnoughForTheirTexts()
    {
        TBook b;
        const QString longName = QStringLiteral("Завод электронных компонентов и полупроводниковых приборов");
        // A long name and a URL of more than 240 characters: the name column must grow wider than
        // 160, and the URL column is capped at 500.
        KVConnTest::Execute(b.File, {QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, S_URL) VALUES (1011, 60, "
                                                    "'%1', '%2')")
                                         .arg(longName, QStringLiteral("http://") + QString(240, QLatin1Char('w')))});
        TfrmBook *window = b.Open();
        T_frmBook *frame = window->Frame();
        QHeaderView *header = frame->ListView()->header();
        frame->SelectRecord(1011, 60);
        const QModelIndex cell = frame->ListView()->currentIndex();
        QCOMPARE(cell.data().toString(), longName);
        // sizeHintForIndex gives the width the long name needs, and the column must be at least
        // that wide.
        const int nameWidth = frame->ListView()->sizeHintForIndex(cell).width();
        QVERIFY2(nameWidth > 160, qPrintable(QString::number(nameWidth)));
        QVERIFY(header->sectionSize(0) >= nameWidth);
        QVERIFY(header->sectionSize(0) < 500);
        QCOMPARE(header->sectionSize(1), 500);
        // The last section does not stretch, so its width stays what was set.
        QVERIFY(!header->stretchLastSection());
        // Filtering and sorting keep the widths.
        const int nameColumn = header->sectionSize(0);
        frame->FilterEdit()->setText(QStringLiteral("завод"));
        frame->ApplyFilter();
        frame->SortByColumn(1);
        frame->ResetFilter();
        QCOMPARE(header->sectionSize(0), nameColumn);
        QCOMPARE(header->sectionSize(1), 500);
        window->close();
        // The widths are stored as shown.
        QCOMPARE(b.Rows(QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 19 AND S_PARAM = 'CW' AND "
                                       "V_PARAMID = 1")),
                 500);
    }

    // A stored width wins over the texts, and the last column keeps its
    // stored width however wide the window: what is stored is what the user
    // set, not what a stretch made of it.
    void storedWidthsWinAndStayAsStored()
    {
        TBook b;
        // Widths of 120 and 150 are stored before opening, along with a 60-character URL whose
        // text alone would size the columns differently.
        KVConnTest::Execute(b.File, {QStringLiteral("UPDATE T_MAKER SET S_URL = '%1' WHERE DBID = 1011 AND ID = 1")
                                         .arg(QStringLiteral("http://") + QString(60, QLatin1Char('w'))),
                                     QStringLiteral("INSERT INTO CFG_LOCAL (OBJ_TYPE, S_PARAM, V_PARAMID, V_INTEGER) "
                                                    "VALUES (19, 'CW', 0, 120)"),
                                     QStringLiteral("INSERT INTO CFG_LOCAL (OBJ_TYPE, S_PARAM, V_PARAMID, V_INTEGER) "
                                                    "VALUES (19, 'CW', 1, 150)")});
        TfrmBook *window = b.Open();
        // A 900-pixel window gives a stretching last column room to grow; processEvents lets the
        // resize take effect before the widths are read.
        window->resize(900, 300);
        QCoreApplication::processEvents();
        QHeaderView *header = window->Frame()->ListView()->header();
        QCOMPARE(header->sectionSize(0), 120);
        QCOMPARE(header->sectionSize(1), 150);
        window->close();
        const QString stored = QStringLiteral(
            "SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 19 AND S_PARAM = 'CW' AND V_PARAMID = %1");
        // Closing stores 120 and 150 again, not widths produced by the window size.
        QCOMPARE(b.Rows(stored.arg(0)), 120);
        QCOMPARE(b.Rows(stored.arg(1)), 150);
    }

    // Closing a changed card asks whether to save. Cancel keeps the card open; Yes with a blank
    // name fails the save and keeps it open; No closes it without writing, so the stored name
    // stays ABC.
    void cardClosingAsksAboutChanges()
    {
        TBook b;
        TfrmMakerEdit *card = b.Card(1011, 1);
        QPointer<TfrmMakerEdit> guard(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("ABC"));
        card->NameEdit()->setText(QStringLiteral("ABCD"));
        QCOMPARE(card->windowTitle(), QStringLiteral("ABC *"));
        b.C.Messages.QueueAnswer(mbCancel);
        // close returns false when the close is refused.
        QVERIFY(!card->close());
        QVERIFY(guard && card->isVisible());
        QCOMPARE(b.C.Messages.Last().Text, QStringLiteral("Сохранить изменения в карточке?"));
        QCOMPARE(b.C.Messages.Last().Type, mtConfirmation);
        // An empty name stops the save, and the card stays.
        card->NameEdit()->setText(QStringLiteral("  "));
        b.C.Messages.QueueAnswer(mbYes);
        QVERIFY(!card->close());
        b.C.Messages.QueueAnswer(mbNo);
        QVERIFY(card->close());
        QCOMPARE(KVConnTest::Scalar(b.File, QStringLiteral("SELECT S_NAME FROM T_MAKER WHERE DBID = 1011 AND ID = 1"))
                     .toString(),
                 QStringLiteral("ABC"));
    }

    // After the card read the record, another write changes its name and U_TIMESTAMP; the save
    // must notice this and ask before overwriting.
    void savingOverAnotherSeatsChangeAsks()
    {
        TBook b;
        TfrmMakerEdit *card = b.Card(1011, 1);
        card->NameEdit()->setText(QStringLiteral("Mine"));
        // Another seat changes the record after the card read it.
        KVConnTest::Execute(b.File, {QStringLiteral("UPDATE T_MAKER SET S_NAME = 'Other', U_TIMESTAMP = "
                                                    "'2026-01-02 03:04:05' WHERE DBID = 1011 AND ID = 1")});
        // Reads the name straight from the database file, not from the card.
        const auto storedName = [&b] {
            return KVConnTest::Scalar(b.File, QStringLiteral("SELECT S_NAME FROM T_MAKER WHERE DBID = 1011 AND ID = 1"))
                .toString();
        };
        // Counting messages before and after shows the refused save asked exactly once.
        const int before = b.C.Messages.Count();
        b.C.Messages.QueueAnswer(mbNo);
        QVERIFY(!card->SaveItem());
        QCOMPARE(b.C.Messages.Count(), before + 1);
        QCOMPARE(b.C.Messages.Last().Text, QStringLiteral("Запись была изменена другим пользователем. Перезаписать?"));
        QCOMPARE(b.C.Messages.Last().Type, mtConfirmation);
        // Refused: the other seat's record stays, and so do the card's changes.
        QCOMPARE(storedName(), QStringLiteral("Other"));
        QCOMPARE(card->NameEdit()->text(), QStringLiteral("Mine"));
        QVERIFY(card->ModifedData());

        // Yes overwrites the other change with the card's name.
        b.C.Messages.QueueAnswer(mbYes);
        QVERIFY(card->SaveItem());
        QCOMPARE(storedName(), QStringLiteral("Mine"));
        // The card now knows the record as it saved it: no question.
        card->NameEdit()->setText(QStringLiteral("Mine again"));
        const int asked = b.C.Messages.Count();
        QVERIFY(card->SaveItem());
        QCOMPARE(b.C.Messages.Count(), asked);
        QCOMPARE(storedName(), QStringLiteral("Mine again"));
        card->ForciblyCloseItem();
    }

    // A 2048-character description, 2040 plus 8, is loaded whole, and the name is filled to 128
    // characters. Typing more is refused in both editors, yet saving writes the loaded description
    // unchanged.
    void typingLimitsDoNotCutLoadedValues()
    {
        TBook b;
        const QString longDescription = QString(2040, QLatin1Char('a')) + QStringLiteral("bcdefghi");
        KVConnTest::Execute(b.File, {QStringLiteral("UPDATE T_MAKER SET S_DESCRIPTION = '%1' WHERE DBID = 1011 AND ID = 2")
                                         .arg(longDescription)});
        TfrmMakerEdit *card = b.Card(1011, 2);
        QCOMPARE(card->DescriptionEdit()->toPlainText().size(), 2048);
        // Typing past the limit is refused...
        card->NameEdit()->setText(QString(128, QLatin1Char('n')));
        card->NameEdit()->setFocus();
        // The cursor moves to the end, so the typed X would be the 129th character.
        card->NameEdit()->end(false);
        QTest::keyClick(card->NameEdit(), Qt::Key_X);
        QCOMPARE(card->NameEdit()->text().size(), 128);
        // One more character on top of 2048 is refused as well.
        QTest::keyClick(card->DescriptionEdit(), Qt::Key_Z);
        QCOMPARE(card->DescriptionEdit()->toPlainText().size(), 2048);
        // ...but the loaded value is saved whole.
        QVERIFY(card->SaveItem());
        QCOMPARE(KVConnTest::Scalar(b.File, QStringLiteral("SELECT S_DESCRIPTION FROM T_MAKER WHERE DBID = 1011 AND ID = 2"))
                     .toString(),
                 longDescription);
        card->ForciblyCloseItem();
    }

    // Return on the selected row brings up TfrmOpenDataMode. AnswerModal is set up before the key
    // press because the dialog runs modally inside it. Choosing Select opens the card of record
    // 1011/3, which is found in the registry by kind and owner.
    void enterOffersTheChoiceOfWhatToShow()
    {
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        frame->SelectRecord(1011, 3);
        AnswerModal<TfrmOpenDataMode>([](TfrmOpenDataMode *ADialog) {
            QCOMPARE(ADialog->findChildren<QListWidget *>().size(), 1);
            ADialog->SelectButtonClick();
        });
        QTest::keyClick(frame->ListView(), Qt::Key_Return);
        TKVWindowKey key;
        key.Kind = KVMakerCardKind();
        // The card is registered under the catalogue owner of 1011/3, the record cab.
        key.Owner = TKVWindowKey::CatalogueOwner(1011, 3);
        auto *card = qobject_cast<TfrmMakerEdit *>(b.Host.Registry().Find(key));
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("cab"));
        card->ForciblyCloseItem();
    }

    void selectDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Выбрать") << true;
        QTest::newRow("Отмена") << false;
    }
    // The dialog opens with record 1011/2 preselected and its toolbar hidden. Accept returns abc
    // with Id 2; Cancel returns an empty result with Id 0.
    void selectDialog()
    {
        QFETCH(bool, accept);
        TBook b;
        TfrmSelectMaker dialog(b.Host, 1011, 2);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Выбор производителя"));
        QVERIFY(!dialog.Frame()->ToolBar()->isVisible());
        dialog.show();
        QVERIFY(dialog.Frame()->SelectedItemDBData().Select);
        QCOMPARE(dialog.Frame()->SelectedItemDBData().Id, 2u);
        (accept ? dialog.Buttons()->AcceptButton() : dialog.Buttons()->CancelButton())->click();
        QCOMPARE(dialog.Result().Select, accept);
        QCOMPARE(dialog.Result().Id, accept ? 2u : 0u);
        QCOMPARE(dialog.Result().Name, accept ? QStringLiteral("abc") : QString());
    }

    // A stored width of 900 is cut to 500 when the book opens.
    void storedWidthAbove500OpensAs500()
    {
        TBook b;
        KVConnTest::Execute(b.File, {QStringLiteral("INSERT INTO CFG_LOCAL (OBJ_TYPE, S_PARAM, V_PARAMID, V_INTEGER) "
                                                    "VALUES (19, 'CW', 0, 900)")});
        TfrmBook *window = b.Open();
        QCOMPARE(window->Frame()->ListView()->header()->sectionSize(0), 500);
        window->close();
    }

    // With LocalConfig off, neither the book nor the select dialog writes CFG_LOCAL, even though
    // both are resized or closed.
    void localConfigOffLeavesTheTable()
    {
        TBook b;
        b.C.Dm->Options().LocalConfig = false;
        TfrmBook *window = b.Open();
        // Opened for the first time: at least the book's size, and wide
        // and high enough for every column and some rows.
        KVBookTest::VerifyFirstOpenSize(window, QSize(400, 180));
        // The book is resized before closing, so there is a size it would store if storing were
        // on.
        window->resize(700, 400);
        window->close();
        TfrmSelectMaker dialog(b.Host, 0, 0);
        dialog.reject();
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL")), 0);
    }

    // The book stores its width under OBJ_TYPE 19 and the select dialog under 35, so each reopens
    // at its own size: 650 by 310 and 720 by 330.
    void bookAndSelectDialogKeepSeparateSizes()
    {
        TBook b;
        TfrmBook *window = b.Open();
        window->resize(650, 310);
        window->close();
        {
            TfrmSelectMaker dialog(b.Host, 0, 0);
            dialog.resize(720, 330);
            dialog.reject();
        }
        QCOMPARE(b.Rows(QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 19 AND S_PARAM = 'RBW'")), 650);
        QCOMPARE(b.Rows(QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 35 AND S_PARAM = 'RBW'")), 720);
        // Runs the pending deferred deletions before the book is opened again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = b.Open();
        QCOMPARE(window->size(), QSize(650, 310));
        window->close();
        TfrmSelectMaker dialog(b.Host, 0, 0);
        QCOMPARE(dialog.size(), QSize(720, 330));
        dialog.reject();
        // A stored select width below 500 is not applied: the dialog is as
        // wide as its columns need.
        KVConnTest::Execute(b.File, {QStringLiteral("UPDATE CFG_LOCAL SET V_INTEGER = 450 WHERE OBJ_TYPE = 35 AND "
                                                    "S_PARAM = 'RBW'")});
        // A stored 450 is below 500 and is ignored: the width comes from the columns and is at
        // least 400, while the stored height of 330 still applies.
        TfrmSelectMaker narrow(b.Host, 0, 0);
        QVERIFY(narrow.width() != 450);
        QVERIFY(narrow.width() >= 400);
        QCOMPARE(narrow.height(), 330);
        narrow.reject();
    }
};

// Creates the application and runs every slot of TestGuiMakersBook; the moc include brings in the
// meta-object code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestGuiMakersBook)
#include "test_gui_makersbook.moc"

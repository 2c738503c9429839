/*
 * Drives the places-of-storage reference book through its windows and cards against a freshly made
 * database, checking both what the user sees and what lands in the tables. Most slots build a
 * TBook, which opens the book on a test host without a main window. The first slot instead runs
 * the full main window, so that the F8 command, the MDI sub-window and the stored window size can
 * be checked. Cards are opened through the host helper, edited through their widgets and saved
 * with SaveItem. Each result is checked in the open tree's model and by SQL read back from the
 * file. Service hooks such as the stock-list entry and the record-information entry are swapped
 * for lambdas and put back within the slot.
 */
#include "app/frmMain.h"
#include "books/BookInputs.h"
#include "books/BookTreeModel.h"
#include "catalogue/CatalogueServices.h"
#include "stock/StorageServices.h"
#include "stock/core/StorageBook.h"
#include "stock/frmStorage.h"
#include "stock/frmStorageEdit.h"
#include "tests/stock/StorageTestSupport.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmOpenDataMode.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVStorageTest;

namespace {

// A places database and the places book on a host without a main window.
struct TBook : TBookFixture
{
    // The default argument is evaluated on each construction, so every fixture gets its own new
    // storages database unless a slot passes a file.
    explicit TBook(const QString &AFile = NewStoragesDatabase()) : TBookFixture(AFile)
    {
        // Counts are switched on so node texts carry the number of stock items in brackets, as the
        // outline checks below expect (for example "Лоток (1)").
        C.Dm->Options().ViewCountItems = true;
    }

    // Yields null when the opened window is not a TfrmStorage, since qobject_cast returns null on
    // a type mismatch.
    TfrmStorage *Open() { return qobject_cast<TfrmStorage *>(KVOpenReferenceBook_Storages(Host)); }
    TfrmStorageEdit *Card(quint32 AId, bool ACopy = false)
    {
        // As the slots use it, AId 0 asks for a new place and ACopy opens a stored place as a copy
        // that saves as a new one. Null means no card opened, for example for an ID that is not in
        // the database.
        return qobject_cast<TfrmStorageEdit *>(KVOpenStorageCard(Host, AId, ACopy));
    }
};

// Looks a node up by its local record ID through the model's key index. The index is invalid once
// the record has left the tree, which the delete test relies on.
QModelIndex Node(T_frmBook *AFrame, quint32 AId)
{
    return AFrame->Model().IndexOfKey(KVLocalKey(AId));
}

// Gathers the column-0 display text of each child of AParent, the top-level rows by default. The
// texts include any count suffix.
QStringList Texts(T_frmBook *AFrame, const QModelIndex &AParent = QModelIndex())
{
    QStringList texts;
    for (int row = 0; row < AFrame->Model().rowCount(AParent); ++row)
        texts << AFrame->Model().index(row, 0, AParent).data().toString();
    return texts;
}

} // namespace

class TestGuiStorage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all slots. It prepares the embedded database engine, switches to the
    // Russian locale that the expected captions are written in, and installs the catalogue
    // services.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    void f8OpensThePlacesOnceWithCountsAndKeepsTheSize()
    {
        // The program-folder override is set for this slot only and is cleared at the end, after
        // the main window is gone.
        UseQuietProgramFolder();
        const QString file = NewDemoDatabase();
        TKVScriptedMessages messages;
        {
            // The main window lives in its own block, so it is destroyed before the override is
            // cleared.
            TfrmMain main(&messages);
            main.resize(1000, 700);
            main.show();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            QVERIFY(main.ConnectToFile(file));
            QVERIFY(TfrmMain::WorkspaceOpenDataModes().Contains(odmtStorageRB));
            QAction *command = main.Command(QStringLiteral("actStorages"));
            QVERIFY(command->isEnabled());
            QCOMPARE(command->shortcut(), QKeySequence(Qt::Key_F8));
            // Pressing F8 twice must still leave one window and one sub-window. The second press
            // must reuse the open book rather than add another.
            QTest::keyClick(&main, Qt::Key_F8);
            QTest::keyClick(&main, Qt::Key_F8);
            QList<QWidget *> windows = main.Registry().WindowsOfKind(KVStorageWindowKind());
            QCOMPARE(windows.size(), 1);
            QCOMPARE(main.MdiArea()->subWindowList().size(), 1);
            auto *window = qobject_cast<TfrmStorage *>(windows.first());
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("Места хранения"));
            T_frmBook *frame = window->Frame();
            // The tester watches the model for the rest of the block and fails the test on any
            // broken model rule while the tree loads and expands.
            QAbstractItemModelTester tester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            // The roots, in ID order, counted as soon as they show.
            const auto counted = [&file](const QString &AName) {
                // Counts stock rows per place by joining the availability table to places on
                // STORAGEID. The name is spliced into the SQL text, so these fixed names must hold
                // no quote.
                const int count = Count(file, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_AVAIL A JOIN T_STORAGE "
                                                             "S ON S.ID = A.STORAGEID WHERE S.S_NAME = '%1'")
                                                  .arg(AName));
                // A place without stock shows its bare name. With, say, 5 rows it becomes "name
                // (5)".
                return count > 0 ? QStringLiteral("%1 (%2)").arg(AName).arg(count) : AName;
            };
            // The four roots are listed in ID order, which is the order the tree must show them
            // in.
            const QStringList roots{counted(QStringLiteral("Шкаф с компонентами")),
                                    counted(QStringLiteral("Стеллаж у окна")), counted(QStringLiteral("Рабочий стол")),
                                    counted(QStringLiteral("Закончившиеся позиции"))};
            // Makes sure at least one root really has stock, so the bracketed format is exercised
            // rather than every name coming back bare.
            QVERIFY(roots.at(2).endsWith(QLatin1Char(')')));
            QCOMPARE(Texts(frame), roots);
            // The panel counts every place in the table, not just the visible roots, and ends with
            // a space after the number.
            QCOMPARE(frame->CountPanel()->text(),
                     QStringLiteral("Записей %1 ").arg(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_STORAGE"))));
            // Children are counted when their parent opens; the icon shows.
            const QModelIndex cabinet = frame->Model().index(0, 0);
            QVERIFY(!cabinet.data(Qt::DecorationRole).value<QIcon>().isNull());
            // Expanding loads the children, and they are counted at that moment. The first child
            // of the first root must already show a bracketed count.
            frame->ListView()->expand(cabinet);
            QVERIFY(Texts(frame, cabinet).first().startsWith(QStringLiteral("Кассетница SMD №1 (")));

            // The size is kept when the window closes and applied when it opens.
            QMdiSubWindow *sub = main.MdiArea()->subWindowList().first();
            // Closing the resized sub-window stores its size in the local settings table. Only the
            // width, 333, is read back here by SQL.
            sub->resize(333, 444);
            sub->close();
            QCOMPARE(Count(file, QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 26 AND "
                                                "S_PARAM = 'RBW'")),
                     333);
            // Reopening with F8 must create one fresh window whose frame gets back both stored
            // dimensions, 333 by 444.
            QTest::keyClick(&main, Qt::Key_F8);
            windows = main.Registry().WindowsOfKind(KVStorageWindowKind());
            QCOMPARE(windows.size(), 1);
            QCOMPARE(KVWindowFrame(windows.first())->size(), QSize(333, 444));

            main.MdiArea()->closeAllSubWindows();
            QVERIFY(main.DisconnectDB());
        }
        KVSetProgramFolderOverride(QString());
    }

    void stockOfThePlaceWaitsForTheStockList()
    {
        TBook b;
        TfrmStorage *window = b.Open();
        // The window must be active before keys are sent, or the clicks and shortcuts would not
        // reach it.
        QVERIFY(QTest::qWaitForWindowActive(window));
        T_frmStorage *frame = window->StorageFrame();
        QAction *stock = frame->ElementAvailAction();
        QVERIFY(stock);
        QCOMPARE(stock->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QCOMPARE(stock->text(), QStringLiteral("&Элементы в наличии"));
        frame->SelectRecord(8);
        QCOMPARE(frame->SelectedLocalItemDBData().Id, 8u);
        QCOMPARE(frame->SelectedLocalItemDBData().Name, QStringLiteral("Маленькая коробка"));
        // Without the stock list's entry: disabled, and Enter offers the
        // card alone.
        const auto installed = KVStorageServices().ElementAvailOnStorage;
        QVERIFY(installed);
        KVStorageServices().ElementAvailOnStorage = nullptr;
        // Moving the selection away and back gives the frame a selection change after which the
        // cleared entry must leave the action disabled.
        frame->SelectRecord(3);
        frame->SelectRecord(8);
        QVERIFY(!stock->isEnabled());
        QStringList offered;
        // AnswerModal handles the open-data dialog when it appears. It records the offered modes
        // and rejects, so nothing opens.
        AnswerModal<TfrmOpenDataMode>([&](TfrmOpenDataMode *ADialog) {
            auto *list = ADialog->findChild<QListWidget *>();
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            ADialog->reject();
        });
        QTest::keyClick(frame->ListView(), Qt::Key_Return);
        QCOMPARE(offered, SL({"Редактирование/просмотр места хранения"}));

        // Once the stock list sets its entry the command opens it for the place.
        quint32 opened = 0;
        // The lambda stands in for the stock list and records which place it was asked to open.
        KVStorageServices().ElementAvailOnStorage = [&](TKVBookHost &, quint32 AId) { opened = AId; };
        frame->SelectRecord(3);
        QVERIFY(stock->isEnabled());
        // The window is reactivated so that Ctrl+E reaches the frame's shortcut.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(frame->ListView(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(opened, 3u);
        opened = 0;
        offered.clear();
        AnswerModal<TfrmOpenDataMode>([&](TfrmOpenDataMode *ADialog) {
            auto *list = ADialog->findChild<QListWidget *>();
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            // Row 1 is the second offered mode, the stock list for the place. Choosing it must
            // call the hook with the selected place, 3.
            list->setCurrentRow(1);
            ADialog->SelectButtonClick();
        });
        QTest::keyClick(frame->ListView(), Qt::Key_Return);
        // The hook is restored before the comparisons, so a failed check cannot leave the test
        // lambda installed for later slots.
        KVStorageServices().ElementAvailOnStorage = installed;
        QCOMPARE(offered, SL({"Редактирование/просмотр места хранения", "Наличие элементов по месту хранения"}));
        QCOMPARE(opened, 3u);
    }

    void cardChoosesAParentOutsideItsOwnSubtree()
    {
        TBook b;
        T_frmStorage *frame = b.Open()->StorageFrame();
        QAbstractItemModelTester tester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Place 2 is "Ящик 1" under "Шкаф", and its card must open editable.
        TfrmStorageEdit *card = b.Card(2);
        QVERIFY(card && !card->ReadOnly());
        QCOMPARE(card->windowTitle(), QStringLiteral("Ящик 1"));
        QCOMPARE(card->ParentEdit()->text(), QStringLiteral("Шкаф"));
        QString offered;
        QString title;
        quint32 preselected = 0;
        // The chooser is handled as it opens. Its tree is expanded and outlined and its state
        // recorded, then place 6 is chosen and the dialog accepted.
        AnswerModal<TfrmSelectStorage>([&](TfrmSelectStorage *ADialog) {
            T_frmStorage *select = ADialog->StorageFrame();
            select->ListView()->expandAll();
            offered = Outline(select->Model());
            title = ADialog->windowTitle();
            preselected = select->SelectedLocalItemDBData().Id;
            // The chooser hides the toolbar and the counts, so its outline below has no bracketed
            // numbers.
            QVERIFY(!select->ToolBar()->isVisible());
            QVERIFY(!select->CountsShown());
            select->SelectRecord(6);
            ADialog->accept();
        });
        // Enter on the parent field opens the chooser, with the current parent, ID 1, preselected.
        QTest::keyClick(card->ParentEdit(), Qt::Key_Return);
        QCOMPARE(title, QStringLiteral("Выбор места хранения"));
        QCOMPARE(preselected, 1u);
        // Neither the place nor the box inside it is offered.
        QCOMPARE(offered, QStringLiteral("Шкаф(Ящик 2); Стеллаж(Лоток); Пустые; Коробка 1"));
        QCOMPARE(card->ParentEdit()->text(), QStringLiteral("Стеллаж"));
        QCOMPARE(card->ParentStorageId(), 6u);
        // The trailing asterisk marks the card as changed but not yet saved.
        QCOMPARE(card->windowTitle(), QStringLiteral("Ящик 1 *"));
        QVERIFY(card->SaveItem());
        QCOMPARE(b.Rows(QStringLiteral("SELECT PARENTID FROM T_STORAGE WHERE ID = 2")), 6);
        // The open tree moves the node with its subtree.
        frame->ListView()->expandAll();
        // The outline writes children in parentheses after their parent and separates siblings
        // with "; ". The moved drawer now sits under "Стеллаж" together with its own child.
        QCOMPARE(Outline(frame->Model()),
                 QStringLiteral("Шкаф(Ящик 2); Стеллаж(Лоток (1); Ящик 1(Маленькая коробка (3))); Пустые; Коробка 1"));
        // Del makes it a top-level place.
        QTest::keyClick(card->ParentEdit(), Qt::Key_Delete);
        QCOMPARE(card->ParentStorageId(), 0u);
        QVERIFY(card->ParentEdit()->text().isEmpty());
        QVERIFY(card->SaveItem());
        // The new root is placed after the existing roots.
        QCOMPARE(Texts(frame).last(), QStringLiteral("Ящик 1"));
        QVERIFY(b.C.Messages.Messages().isEmpty());
        card->ForciblyCloseItem();
    }

    void newPlaceCopyAndIcons()
    {
        TBook b;
        T_frmStorage *frame = b.Open()->StorageFrame();
        // ID 0 opens a card for a new place, titled and named with the default caption.
        TfrmStorageEdit *card = b.Card(0);
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("Новое место хранения"));
        QCOMPARE(card->NameEdit()->text(), QStringLiteral("Новое место хранения"));
        // The whole default name is selected, so typing replaces it.
        QCOMPARE(card->NameEdit()->selectedText(), QStringLiteral("Новое место хранения"));
        // Copy and record information need a stored record. Both start disabled and turn on after
        // the first save.
        QVERIFY(!card->CopyAction()->isEnabled());
        QVERIFY(!card->InfoAction()->isEnabled());
        // The box offers 36 icons captioned "Иконка 0" to "Иконка 35", and a new place has none
        // chosen.
        QCOMPARE(card->IconBox()->count(), 36);
        QCOMPARE(card->IconBox()->itemText(0), QStringLiteral("Иконка 0"));
        QCOMPARE(card->IconBox()->itemText(35), QStringLiteral("Иконка 35"));
        QVERIFY(!card->IconBox()->itemIcon(35).isNull());
        QCOMPARE(card->IconBox()->currentIndex(), -1);
        QCOMPARE(card->CellListEdit()->MaxLength(), 2047);

        // An empty name is refused without a message.
        card->NameEdit()->clear();
        // An empty name blocks the save without raising any message.
        QVERIFY(!card->SaveItem());
        QVERIFY(b.C.Messages.Messages().isEmpty());

        card->NameEdit()->setText(QStringLiteral("Органайзер"));
        card->DescriptionEdit()->setText(QStringLiteral("Мелочь"));
        card->CellListEdit()->setPlainText(QStringLiteral("A1\nA2\n"));
        card->IconBox()->setCurrentIndex(12);
        QVERIFY(card->SaveItem());
        // The save gives the card its new ID and retitles it with the saved name.
        QCOMPARE(card->Id(), 101u);
        QCOMPARE(card->windowTitle(), QStringLiteral("Органайзер"));
        QVERIFY(card->CopyAction()->isEnabled());
        QVERIFY(card->InfoAction()->isEnabled());
        // The new row has no parent, the chosen description and icon, a creation timestamp and no
        // update timestamp.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_STORAGE WHERE ID = 101 AND PARENTID IS NULL AND "
                                       "S_DESCRIPTION = 'Мелочь' AND ICONID = 12 AND V_FLAG = 0 AND "
                                       "C_TIMESTAMP IS NOT NULL AND U_TIMESTAMP IS NULL")),
                 1);
        // Line ends are stored as CR LF, so "A1\nA2\n" is written as "A1\r\nA2\r\n".
        QCOMPARE(KVConnTest::Scalar(b.File, QStringLiteral("SELECT S_CELLLIST FROM T_STORAGE WHERE ID = 101")).toString(),
                 QStringLiteral("A1\r\nA2\r\n"));
        QCOMPARE(Texts(frame).last(), QStringLiteral("Органайзер"));
        card->ForciblyCloseItem();

        // A copy keeps every value and is stored as a new place.
        TfrmStorageEdit *copy = b.Card(101, true);
        // The copy is titled as a new place yet carries the source's values. The cell list reads
        // back without its trailing line end.
        QCOMPARE(copy->windowTitle(), QStringLiteral("Новое место хранения"));
        QCOMPARE(copy->NameEdit()->text(), QStringLiteral("Органайзер"));
        QCOMPARE(copy->CellListEdit()->toPlainText(), QStringLiteral("A1\nA2"));
        QCOMPARE(copy->IconId(), 12);
        QVERIFY(copy->SaveItem());
        // The copy stored the same CR LF cell list as the source, so exactly two rows match.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_STORAGE WHERE S_NAME = 'Органайзер' AND "
                                       "S_CELLLIST = 'A1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'A2' || "
                                       "ASCII_CHAR(13) || ASCII_CHAR(10)")),
                 2);
        copy->ForciblyCloseItem();

        // A stored icon outside the set shows none and is kept; Del clears it.
        TfrmStorageEdit *drawer = b.Card(4);
        QCOMPARE(drawer->IconBox()->currentIndex(), -1);
        QCOMPARE(drawer->IconId(), 40);
        drawer->DescriptionEdit()->setText(QStringLiteral("Нижний"));
        QVERIFY(drawer->SaveItem());
        QCOMPARE(b.Rows(QStringLiteral("SELECT ICONID FROM T_STORAGE WHERE ID = 4")), 40);
        // Del on the icon box sets IconId to -1, which saves as NULL.
        QTest::keyClick(drawer->IconBox(), Qt::Key_Delete);
        QCOMPARE(drawer->IconId(), -1);
        QVERIFY(drawer->SaveItem());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_STORAGE WHERE ID = 4 AND ICONID IS NULL")), 1);
        drawer->ForciblyCloseItem();

        // A place that is not there opens no card.
        QVERIFY(!b.Card(77));
        // A missing ID gives no card and exactly one message naming the ID.
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{QStringLiteral("Object ID:77 not found in DataBase")});
    }

    void deleteClosesTheCardAndForgetsThePlaceForEmptiedStock()
    {
        TBook b;
        TfrmStorage *window = b.Open();
        T_frmStorage *frame = window->StorageFrame();
        // Place 7 is set as the place for emptied stock, so deleting it must also clear that
        // setting.
        QCOMPARE(b.C.Dm->StorageForEmptyId(), 7u);
        // QPointer turns null when the card is destroyed, so the test can wait for the delete to
        // close it.
        QPointer<TfrmStorageEdit> card = b.Card(7);
        QVERIFY(card);
        // This unsaved edit shows that the delete closes the card without saving it.
        card->DescriptionEdit()->setText(QStringLiteral("Не сохранится"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));

        // Refused: the place holds stock items; the node stays.
        frame->SelectRecord(8);
        frame->ListView()->setFocus();
        // The delete question is answered Yes. Place 8 holds stock, so a second message refuses
        // the delete and the node and selection stay.
        b.C.Messages.QueueAnswer(mbYes);
        QTest::keyClick(frame->ListView(), Qt::Key_Delete);
        QCOMPARE(MessageTexts(b.C.Messages), QStringList({KVBookText::DeleteQuestion(), KVBookText::Referenced()}));
        QVERIFY(Node(frame, 8).isValid());
        QCOMPARE(frame->SelectedLocalItemDBData().Id, 8u);

        b.C.Messages.Clear();
        frame->SelectRecord(7);
        b.C.Messages.QueueAnswer(mbYes);
        // Place 7 has no stock, so one question is asked and the node leaves the tree.
        QTest::keyClick(frame->ListView(), Qt::Key_Delete);
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{KVBookText::DeleteQuestion()});
        QVERIFY(!Node(frame, 7).isValid());
        // QTRY_VERIFY spins the event loop until the card is destroyed, which may happen after the
        // key press returns.
        QTRY_VERIFY(!card);
        // The setting naming the emptied-stock place is removed, and the data module forgets both
        // its ID and its name.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE S_PARAM = 'EASSID'")), 0);
        QCOMPARE(b.C.Dm->StorageForEmptyId(), 0u);
        QCOMPARE(b.C.Dm->StorageForEmptyName(), QString());
        // The deleted node took the selection with it, so nothing stays selected.
        QVERIFY(!frame->SelectedLocalItemDBData().Select);
    }

    void recordInformationAndOneCardPerPlace()
    {
        TBook b;
        T_frmStorage *frame = b.Open()->StorageFrame();
        const auto installed = KVBookServices().ItemInfo;
        QString kind;
        // dbid starts at 99, so reading 0 proves the hook set it; 0 is the home database.
        quint32 dbid = 99;
        quint32 id = 0;
        KVBookServices().ItemInfo = [&](TKVBookHost &, const QString &AKind, quint32 ADBId, quint32 AId) {
            kind = AKind;
            dbid = ADBId;
            id = AId;
        };
        QAction *info = frame->findChild<QAction *>(QStringLiteral("ItemInfoAction"));
        // Information is disabled until a place is selected.
        QVERIFY(!info->isEnabled());
        frame->SelectRecord(6);
        QVERIFY(info->isEnabled());
        info->trigger();
        QCOMPARE(kind, QStringLiteral("Storage"));
        QCOMPARE(dbid, 0u);
        QCOMPARE(id, 6u);
        TfrmStorageEdit *card = b.Card(6);
        QVERIFY(card->InfoAction()->isEnabled());
        card->InfoAction()->trigger();
        QCOMPARE(id, 6u);
        KVBookServices().ItemInfo = installed;
        // A place's open card is brought to the front, not opened twice.
        QCOMPARE(b.Card(6), card);
        QCOMPARE(b.Host.Registry().WindowsOfKind(KVStorageCardKind()).size(), 1);
        card->ForciblyCloseItem();
    }

    void readOnlyDatabaseOnlyShows()
    {
        TBook b;
        // Read-only is forced before the book opens, so the frame and the cards open in view-only
        // mode.
        b.C.Dm->Options().ReadOnlyInForce = true;
        T_frmStorage *frame = b.Open()->StorageFrame();
        frame->SelectRecord(6);
        QVERIFY(!frame->findChild<QAction *>(QStringLiteral("NewAction"))->isEnabled());
        QVERIFY(!frame->findChild<QAction *>(QStringLiteral("CopyAction"))->isEnabled());
        QVERIFY(!frame->findChild<QAction *>(QStringLiteral("DeleteAction"))->isEnabled());
        // Opening a record and copying its name change nothing, so they stay enabled.
        QVERIFY(frame->findChild<QAction *>(QStringLiteral("OpenAction"))->isEnabled());
        QVERIFY(frame->findChild<QAction *>(QStringLiteral("CopyNameAction"))->isEnabled());
        TfrmStorageEdit *card = b.Card(6);
        // The card title gains a view-only suffix, and every editing control is locked.
        QCOMPARE(card->windowTitle(), QStringLiteral("Стеллаж (только просмотр)"));
        QVERIFY(card->NameEdit()->isReadOnly());
        QVERIFY(card->CellListEdit()->isReadOnly());
        QVERIFY(!card->ChooseParentButton()->isEnabled());
        QVERIFY(!card->SaveAction()->isEnabled());
        card->ForciblyCloseItem();
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order.
QTEST_MAIN(TestGuiStorage)
#include "test_gui_storage.moc"

/*
 * GUI tests of the notes reference book and the note card. They cover opening the notes from the
 * main window with Ctrl+F2; creating, copying and saving notes with or without a marker; the text
 * length limit; closing an open card when its note is deleted; and read-only mode. Each test
 * builds a fresh notes database through the TBook fixture, drives the list frame and the cards,
 * and checks both the widgets and the T_NOTE rows through SQL.
 */
#include "app/frmMain.h"
#include "books/BookItemModel.h"
#include "books/BookInputs.h"
#include "books/frmBookEdit.h"
#include "catalogue/CatalogueServices.h"
#include "stock/core/NoteBook.h"
#include "stock/frmNote.h"
#include "stock/frmNoteEdit.h"
#include "tests/stock/NoteTestSupport.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVNoteTest;

namespace {

// Open returns the notes window, or null if the cast fails. Card opens the card for an id, where 0
// gives a new note, and ACopy opens a copy of an existing note.
struct TBook : TBookFixture
{
    TBook() : TBookFixture(NewNotesDatabase()) {}

    TfrmNote *Open() { return qobject_cast<TfrmNote *>(KVOpenReferenceBook_Notes(Host)); }
    TfrmNoteEdit *Card(quint32 AId, bool ACopy = false)
    {
        return qobject_cast<TfrmNoteEdit *>(KVOpenNoteCard(Host, AId, ACopy));
    }
};

// Finds the row by its local key and reads its decoration. A null icon means the note has no
// marker.
QIcon RowIcon(T_frmBook *AFrame, quint32 AId)
{
    return AFrame->Model().IndexOfKey(KVLocalKey(AId)).data(Qt::DecorationRole).value<QIcon>();
}

// Column 0 holds the note's shown caption and column 1 its date.
QString RowText(T_frmBook *AFrame, quint32 AId, int AColumn = 0)
{
    const QModelIndex row = AFrame->Model().IndexOfKey(KVLocalKey(AId));
    return row.sibling(row.row(), AColumn).data().toString();
}

} // namespace

class TestGuiNotes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    void ctrlF2OpensTheNotesOnce()
    {
        // The program-folder override set here is cleared at the end, after the inner block has
        // destroyed the main window.
        UseQuietProgramFolder();
        TKVScriptedMessages messages;
        {
            TfrmMain main(&messages);
            main.resize(1000, 700);
            main.show();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            QVERIFY(main.ConnectToFile(NewNotesDatabase()));
            QVERIFY(TfrmMain::WorkspaceOpenDataModes().Contains(odmtNote));
            QAction *command = main.Command(QStringLiteral("actNotes"));
            QVERIFY(command->isEnabled());
            // Pressed twice, the shortcut must still leave one registered window and one MDI
            // subwindow.
            QTest::keyClick(&main, Qt::Key_F2, Qt::ControlModifier);
            QTest::keyClick(&main, Qt::Key_F2, Qt::ControlModifier);
            const QList<QWidget *> windows = main.Registry().WindowsOfKind(KVNoteWindowKind());
            QCOMPARE(windows.size(), 1);
            QCOMPARE(main.MdiArea()->subWindowList().size(), 1);
            auto *window = qobject_cast<TfrmNote *>(windows.first());
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("Заметки"));
            T_frmBook *frame = window->Frame();
            // A note of several lines is shown as its first line followed by "...".
            QCOMPARE(Captions(*frame), SL({"Заказать резисторы...", "Перемерить ёмкость", "Первая..."}));
            QCOMPARE(frame->Model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Заметка"));
            QCOMPARE(frame->Model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Дата"));
            QStringList tips;
            // Only the first five toolbar actions are compared, so any further actions do not
            // matter.
            for (QAction *action : frame->ToolBar()->actions().mid(0, 5))
                tips << action->toolTip();
            QCOMPARE(tips, SL({"Добавить заметку", "Создать копию заметки", "Изменить заметку", "Удалить заметку",
                               "Обновить список заметок"}));
            // Subwindows are closed before disconnecting, and the disconnect must succeed.
            main.MdiArea()->closeAllSubWindows();
            QVERIFY(main.DisconnectDB());
        }
        KVSetProgramFolderOverride(QString());
    }

    void newNoteWithAndWithoutMarker()
    {
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        TfrmNoteEdit *card = b.Card(0);
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("Новая заметка"));
        // A new card selects its default text, so the first key typed replaces it.
        QCOMPARE(card->TextEdit()->textCursor().selectedText(), QStringLiteral("Новая заметка"));
        QCOMPARE(card->TextEdit()->MaxLength(), KVNoteTextLength);
        QVERIFY(!card->CopyAction()->isEnabled());
        QVERIFY(!card->InfoAction()->isEnabled());
        QVERIFY(card->minimumWidth() >= 380 && card->minimumHeight() >= 180);
        // No marker, then the sixteen markers, all as pictures.
        const QList<QAction *> items = card->MarkerMenu()->actions();
        // Seventeen items: one "no marker" entry, checked for a new note, and sixteen markers, the
        // last with an icon and no text.
        QCOMPARE(items.size(), 17);
        QVERIFY(items.first()->isChecked());
        QVERIFY(items.last()->text().isEmpty());
        QVERIFY(!items.last()->icon().isNull());

        // Typing replaces "Новая заметка"; a text of blanks is not saved, and
        // the card stays modified.
        QTest::keyClick(card->TextEdit(), Qt::Key_Space);
        // The space leaves a text of blanks. The save is refused without any message, and the card
        // stays modified.
        QVERIFY(!card->SaveItem());
        QVERIFY(card->ModifedData());
        QVERIFY(b.C.Messages.Messages().isEmpty());

        card->TextEdit()->setPlainText(QStringLiteral("Проверить блок питания\nпод нагрузкой"));
        QVERIFY(card->SaveItem());
        // The first note saved in this database gets id 101. Its title is the full text, while the
        // list shows the first line with "...".
        QCOMPARE(card->Id(), 101u);
        QCOMPARE(card->windowTitle(), QStringLiteral("Проверить блок питания\nпод нагрузкой"));
        QVERIFY(card->CopyAction()->isEnabled());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE ID = 101 AND V_MARKER IS NULL")), 1);
        QCOMPARE(RowText(frame, 101), QStringLiteral("Проверить блок питания..."));
        QVERIFY(RowIcon(frame, 101).isNull());

        // A marker shows in the list; the first item takes it away again.
        items.at(6)->trigger();
        QCOMPARE(card->Marker(), 5);
        QVERIFY(card->ModifedData());
        QVERIFY(card->SaveItem());
        QCOMPARE(b.Rows(QStringLiteral("SELECT V_MARKER FROM T_NOTE WHERE ID = 101")), 5);
        QVERIFY(!RowIcon(frame, 101).isNull());
        // The first item stores NULL, not 0, so the row loses its icon.
        items.first()->trigger();
        QVERIFY(card->SaveItem());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE ID = 101 AND V_MARKER IS NULL")), 1);
        QVERIFY(RowIcon(frame, 101).isNull());
        // Closes the card without any question, even though it holds unsaved state.
        card->ForciblyCloseItem();

        // A copy keeps text and marker and is stored as a new note.
        TfrmNoteEdit *copy = b.Card(2, true);
        QCOMPARE(copy->windowTitle(), QStringLiteral("Перемерить ёмкость"));
        QCOMPARE(copy->Marker(), 3);
        QVERIFY(copy->SaveItem());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE S_TEXT = 'Перемерить ёмкость' AND "
                                       "V_MARKER = 3")),
                 2);
        copy->ForciblyCloseItem();
        QVERIFY(b.C.Messages.Messages().isEmpty());
    }

    void changedNoteKeepsItsDateAndAFullTextIsStoredWhole()
    {
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        TfrmNoteEdit *card = b.Card(3);
        // A text as long as the card takes, in letters of two bytes each:
        // typing more adds nothing, and all of it is stored.
        const QString fullText = QString(KVNoteTextLength, u'ж');
        card->TextEdit()->setPlainText(fullText);
        card->TextEdit()->moveCursor(QTextCursor::End);
        QTest::keyClick(card->TextEdit(), Qt::Key_A);
        QCOMPARE(card->TextEdit()->toPlainText(), fullText);
        // Choosing marker 0 directly stores 0, unlike the menu's first item, which stores NULL.
        card->ChooseMarker(0);
        QVERIFY(card->SaveItem());
        // The window title shows only the first 64 characters.
        QCOMPARE(card->windowTitle(), QString(64, u'ж'));
        QCOMPARE(KVConnTest::Scalar(b.File, QStringLiteral("SELECT S_TEXT FROM T_NOTE WHERE ID = 3")).toString(),
                 fullText);
        // The list still shows the creation date.
        QCOMPARE(RowText(frame, 3), fullText);
        // The date column keeps the creation date from the test data even after the change.
        QCOMPARE(RowText(frame, 3, 1), QStringLiteral("31.12.2023"));
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE ID = 3 AND V_MARKER = 0 AND "
                                       "U_TIMESTAMP IS NOT NULL")),
                 1);
        QVERIFY(b.C.Messages.Messages().isEmpty());
        card->ForciblyCloseItem();
    }

    void deleteClosesTheOpenCard()
    {
        TBook b;
        TfrmNote *window = b.Open();
        T_frmBook *frame = window->Frame();
        // The guarded pointer becomes null once the card is destroyed, which the check below waits
        // for.
        QPointer<TfrmNoteEdit> card = b.Card(1);
        card->TextEdit()->setPlainText(QStringLiteral("Не сохранится"));
        QVERIFY(card->ModifedData());
        // The list window is activated so the Delete key reaches the list view, not the card.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        frame->SelectRecord(0, 1);
        frame->ListView()->setFocus();
        // The queued Yes answers the delete question. It must be the only message, so the card's
        // unsaved text raises no save prompt.
        b.C.Messages.QueueAnswer(mbYes);
        QTest::keyClick(frame->ListView(), Qt::Key_Delete);
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{KVBookText::DeleteQuestion()});
        // The card may close after the event loop runs, so QTRY keeps polling.
        QTRY_VERIFY(!card);
        QCOMPARE(Captions(*frame), SL({"Перемерить ёмкость", "Первая..."}));
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_NOTE")), 2);
    }

    void readOnlyDatabaseOnlyShows()
    {
        TBook b;
        // Read-only is set before the window opens, so its actions start disabled.
        b.C.Dm->Options().ReadOnlyInForce = true;
        T_frmBook *frame = b.Open()->Frame();
        frame->SelectRecord(0, 2);
        QVERIFY(!frame->findChild<QAction *>(QStringLiteral("NewAction"))->isEnabled());
        QVERIFY(!frame->findChild<QAction *>(QStringLiteral("DeleteAction"))->isEnabled());
        // Open stays enabled so notes can still be viewed, and the card's title gains a view-only
        // suffix.
        QVERIFY(frame->findChild<QAction *>(QStringLiteral("OpenAction"))->isEnabled());
        TfrmNoteEdit *card = b.Card(2);
        QCOMPARE(card->windowTitle(), QStringLiteral("Перемерить ёмкость (только просмотр)"));
        QVERIFY(card->TextEdit()->isReadOnly());
        QVERIFY(!card->MarkerButton()->isEnabled());
        QVERIFY(!card->SaveAction()->isEnabled());
        card->ForciblyCloseItem();
    }
};

QTEST_MAIN(TestGuiNotes)
#include "test_gui_notes.moc"

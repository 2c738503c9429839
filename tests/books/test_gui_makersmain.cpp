/*
 * Checks the makers book when it is opened from the main window. Its command opens a single
 * workspace subwindow, sized from the width and height rows stored in CFG_LOCAL. Its card also
 * opens once per record, and a save shows up in the book's list. Disconnecting closes the book and
 * the card without saving the card's edit, and stores the frame's new width. The main window lives
 * in an inner block, which ends before the database file is queried directly.
 */
#include "widgets/KVWindowRegistry.h"
#include "app/frmMain.h"
#include "books/frmMaker.h"
#include "books/frmMakerEdit.h"
#include "tests/books/BookTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace KVBookTest;

// The makers book inside the main window: its command, its place in the
// workspace, its cards, and disconnecting.
class TestGuiMakersMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void commandOpensOneWindowInTheWorkspace()
    {
        UseQuietProgramFolder();
        const QString file = NewMakersDatabase();
        // The two rows hold 520 and 260. These are the frame size expected when the book opens.
        KVConnTest::Execute(file, {QStringLiteral("INSERT INTO CFG_LOCAL (OBJ_TYPE, S_PARAM, V_INTEGER) VALUES "
                                                  "(19, 'RBW', 520)"),
                                   QStringLiteral("INSERT INTO CFG_LOCAL (OBJ_TYPE, S_PARAM, V_INTEGER) VALUES "
                                                  "(19, 'RBH', 260)")});
        TKVScriptedMessages messages;
        {
            // The scripted messages object answers the dialogs that the main window asks, from the
            // queue the test fills.
            TfrmMain main(&messages);
            main.resize(1000, 700);
            main.show();
            QVERIFY(main.ConnectToFile(file));
            QAction *command = main.Command(QStringLiteral("actMakers"));
            QVERIFY(command && command->isEnabled());
            command->trigger();
            // The second trigger must not add a window: the registry still holds one window of
            // this kind.
            command->trigger();
            const QList<QWidget *> makers = main.Registry().WindowsOfKind(KVMakerWindowKind());
            QCOMPARE(makers.size(), 1);
            auto *window = qobject_cast<TfrmBook *>(makers.first());
            QVERIFY(window);
            QCOMPARE(main.MdiArea()->subWindowList().size(), 1);
            QMdiSubWindow *frame = main.MdiArea()->subWindowList().first();
            // The book widget is the content of the single MDI frame, not a separate top-level
            // window.
            QCOMPARE(frame->widget(), window);
            QCOMPARE(frame->size(), QSize(520, 260));
            // Every maker in the database is listed, with no filter applied.
            QCOMPARE(window->Frame()->ShownCount(), Makers().size());

            // A card opens in the workspace too, once per record.
            window->Frame()->SelectRecord(1011, 1);
            window->Frame()->OpenItem();
            // Opening the same record again reuses its card, so the workspace holds two
            // subwindows: the book and one card.
            window->Frame()->OpenItem();
            QCOMPARE(main.MdiArea()->subWindowList().size(), 2);
            auto *card = qobject_cast<TfrmMakerEdit *>(main.MdiArea()->subWindowList().last()->widget());
            QVERIFY(card);
            card->NameEdit()->setText(QStringLiteral("ABC-2"));
            QVERIFY(card->SaveItem());
            // Saving the card refreshes the book, so the first row now shows the new name.
            QCOMPARE(window->Frame()->ShownCaption(0), QStringLiteral("ABC-2"));

            // The window's own size is remembered from its frame.
            frame->resize(600, 300);
            // Disconnecting closes the book and the card without saving.
            card->NameEdit()->setText(QStringLiteral("unsaved"));
            // Answers yes to the message that the disconnect asks while the card holds the unsaved
            // edit. The count of 'ABC-2' rows below shows the edit was not written.
            messages.QueueAnswer(mbYes);
            QVERIFY(main.DisconnectDB());
            // Processes the deferred deletes of the closed windows before the subwindow list and
            // the registry are counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(main.MdiArea()->subWindowList().size(), 0);
            QCOMPARE(main.Registry().Count(), 0);
        }
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_MAKER WHERE S_NAME = 'ABC-2'")), 1);
        // The frame was resized to 600 by 300, so the stored width changes from 520 to 600.
        QCOMPARE(Count(file, QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 19 AND S_PARAM = 'RBW'")),
                 600);
        // Resets the program folder override to an empty path.
        KVSetProgramFolderOverride(QString());
    }
};

QTEST_MAIN(TestGuiMakersMain)
#include "test_gui_makersmain.moc"

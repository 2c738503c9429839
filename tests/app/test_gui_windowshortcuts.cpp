// A window's own shortcuts act in that window only, however many windows of
// the same kind are open beside it.

#include "app/frmMain.h"
#include "catalogue/ElementTypeServices.h"
#include "catalogue/frmElementType.h"
#include "widgets/frmListItemSelect.h"
#include "tests/catalogue/ElementTypeTestSupport.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVElementTypeTest;

namespace {

// Collects the warnings of the shortcut map about one key bound twice.
QStringList *GAmbiguous = nullptr;
// The handler that was installed before CollectAmbiguous; every message is still handed on to it,
// so the usual test output is kept, and it is put back once the test ends.
QtMessageHandler GPreviousHandler = nullptr;

void CollectAmbiguous(QtMsgType AType, const QMessageLogContext &AContext, const QString &AText)
{
    // Only texts carrying Qt's ambiguous-shortcut warning are kept, and only while GAmbiguous
    // points at a list; setting it to null stops the collecting even if the handler is still
    // installed.
    if (GAmbiguous && AText.contains(QLatin1String("Ambiguous shortcut overload")))
        GAmbiguous->append(AText);
    if (GPreviousHandler)
        GPreviousHandler(AType, AContext, AText);
}

} // namespace

class TestGuiWindowShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // Ctrl+W with three element type lists open searches the web for the
    // row selected in the active one, whichever that is.
    void webSearchActsInTheActiveWindow()
    {
        UseQuietProgramFolder();
        const QString file = NewSmallCatalogue();
        QStringList ambiguous;
        GAmbiguous = &ambiguous;
        // Installed before the main window is built, so a warning raised anywhere during the
        // window's life, including its destruction, is caught.
        GPreviousHandler = qInstallMessageHandler(CollectAmbiguous);
        TKVScriptedMessages messages;
        {
            TfrmMain main(&messages);
            main.resize(1000, 700);
            main.show();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            QVERIFY(main.ConnectToFile(file));
            TKVElementTypeServices &services = KVElementTypeServices();
            QStringList searched;
            // The shared services get stubs: a single pattern name, and a search that records the
            // name for pattern 0 instead of going to the web.
            services.WebSearchPatternNames = [] { return QStringList{QStringLiteral("Сайт")}; };
            services.WebSearch = [&searched](int APattern, const QString &AName) {
                if (APattern == 0)
                    searched << AName;
            };

            QList<TfrmElementType *> lists;
            // Each search text opens its own list window, which becomes the active child; the cast
            // returns null if the active child is not an element type list.
            for (const QString &text : {QStringLiteral("BC547*"), QStringLiteral("A?B"), QStringLiteral("R1")}) {
                main.OpenReferenceBook_FindElementTypesName(text);
                lists << qobject_cast<TfrmElementType *>(main.ActiveChildWindow());
                QVERIFY(lists.last());
            }
            QCOMPARE(main.MdiArea()->subWindowList().size(), 3);

            // The order 1, 0, 2, 1 visits every list and returns to the middle one, so a Ctrl+W
            // that reached some window other than the active one would record another list's
            // selected name.
            for (int round : {1, 0, 2, 1}) {
                TfrmElementType *list = lists.at(round);
                // Back from the dialog of the last round.
                main.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&main));
                main.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(list->parentWidget()));
                QTreeView *view = list->ElementTypeFrame()->ListView();
                QTRY_COMPARE(main.ActiveChildWindow(), static_cast<QWidget *>(list));
                view->setFocus();
                view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
                const QString selected = list->ElementTypeFrame()->SelectedItemDBData().Name;
                QVERIFY(!selected.isEmpty());
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));

                bool asked = false;
                // Set up before the key press because the dialog is modal; the handler chooses the
                // only pattern and confirms, which is what calls the stubbed WebSearch.
                AnswerModal<TfrmListItemSelect>([&asked](TfrmListItemSelect *ADialog) {
                    asked = true;
                    QCOMPARE(ADialog->windowTitle(), QStringLiteral("Искать на сайте"));
                    ADialog->findChild<QListWidget *>()->setCurrentRow(0);
                    ADialog->OkButtonClick();
                });
                QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
                QTRY_VERIFY(asked);
                // One search for one key press: any second window reacting to the same Ctrl+W
                // would add a second name here.
                QCOMPARE(searched.size(), 1);
                QCOMPARE(searched.takeFirst(), selected);
            }
            messages.SetDefaultAnswer(mbYes);
            QVERIFY(main.DisconnectDB());
            // The services outlive this block while the stubs capture the local searched list, so
            // they are cleared before it goes out of scope.
            services.WebSearchPatternNames = nullptr;
            services.WebSearch = nullptr;
        }
        // Restored only after the inner block, so warnings raised while the main window is
        // destroyed are collected as well.
        qInstallMessageHandler(GPreviousHandler);
        GAmbiguous = nullptr;
        // Any collected warning means one key was bound twice in the same shortcut context.
        QCOMPARE(ambiguous, QStringList());
    }
};

QTEST_MAIN(TestGuiWindowShortcuts)
#include "test_gui_windowshortcuts.moc"

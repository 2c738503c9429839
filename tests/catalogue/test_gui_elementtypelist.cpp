/*
 * GUI tests for the element type list windows. Each test builds a TList fixture over a fresh small
 * catalogue, opens lists by class, name, maker or parameter search through the KVOpen functions,
 * and drives the list frame through header clicks, filter text and its named actions. The results
 * are checked against captions, header texts, messages recorded by the fixture's scripted message
 * object and rows read back from the database file. Modal dialogs are answered by registering an
 * AnswerModal handler before the command that opens them runs.
 */
#include "app/frmMain.h"
#include "books/BookModel.h"
#include "books/frmMaker.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/frmElementType.h"
#include "widgets/KVWindowRegistry.h"
#include "search/frmFind.h"
#include "widgets/frmInputText.h"
#include "tests/catalogue/ElementTypeTestSupport.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVElementTypeTest;

namespace {

// Each test gets its own catalogue file, so a database change made in one test does not reach
// another.
struct TList : TBookFixture
{
    explicit TList(const QString &AFile = NewSmallCatalogue()) : TBookFixture(AFile) {}

    // Opens the list of one class of database 1011; ABaseParams is passed on, and
    // classOpensOnceInEitherMode expects both of its values to reach the same window.
    TfrmElementType *ByClass(quint32 AClassId, bool ABaseParams = true)
    {
        return qobject_cast<TfrmElementType *>(KVOpenElementTypesByClass(Host, 1011, AClassId, ABaseParams));
    }
    TfrmElementType *ByName(const QString &AText)
    {
        return qobject_cast<TfrmElementType *>(KVOpenElementTypesByName(Host, AText));
    }
};

// Looks an action up by object name, not by text. Callers dereference the result at once, so the
// name must be that of an existing action of the frame.
QAction *ActionOf(QWidget *AWidget, const QString &AName)
{
    return AWidget->findChild<QAction *>(AName);
}

// Clicks the middle of a section as the user would, so the header's own click handling runs. For a
// section starting at 200 with width 120, the click lands at x 260 and half the header height.
void ClickHeader(T_frmBook *AFrame, int ASection)
{
    QHeaderView *header = AFrame->ListView()->header();
    // The section must be visible in the header viewport, or the point falls outside it.
    const QPoint at(header->sectionViewportPosition(ASection) + header->sectionSize(ASection) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Setting the text alone is not enough here: the test expects the filter to apply on Return.
void Filter(T_frmBook *AFrame, const QString &AText)
{
    AFrame->FilterEdit()->setText(AText);
    QTest::keyClick(AFrame->FilterEdit(), Qt::Key_Return);
}

// Reads the captions from the model, not the view, so hidden or moved sections do not change the
// result.
QStringList HeaderCaptions(T_frmBook *AFrame)
{
    QStringList captions;
    for (int i = 0; i < AFrame->Model().columnCount(); ++i)
        captions << AFrame->Model().headerData(i, Qt::Horizontal).toString();
    return captions;
}

} // namespace

class TestGuiElementTypeList : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests: the embedded engine, the locale behind the Russian captions and
    // the catalogue services must be in place before any list opens.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    // A class window shows a column per base parameter and sorts it by
    // number, also after a filter, a reload and a changed record.
    void baseParameterColumnsSortAsNumbers()
    {
        TList f;
        TfrmElementType *window = f.ByClass(1);
        QVERIFY(window);
        T_frmElementType *frame = window->ElementTypeFrame();
        // The tester checks the model's consistency on every change for as long as it lives, which
        // is the whole test.
        QAbstractItemModelTester tester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(window->windowTitle(), QStringLiteral("Транзисторы - Типы элементов"));
        QCOMPARE(HeaderCaptions(frame),
                 SL({"Наименование", "Маркировка", "Описание", "Корпус", "Производитель", "Напряжение (В)",
                     "Сопротивление (Ом)", "Коэффициент"}));
        // A base parameter column is at least as wide as its caption.
        QHeaderView *header = frame->ListView()->header();
        // Section 5 is the first base parameter column, after the five fixed ones.
        QVERIFY(header->sectionSize(5) >= header->fontMetrics().horizontalAdvance(QStringLiteral("Напряжение (В)")));

        ClickHeader(frame, 5);
        // The first click sorts ascending, the second reverses the order and the third sorts
        // ascending again, which the filtered result below shows.
        QCOMPARE(frame->SortedType(), 6);
        QCOMPARE(Captions(*frame), SL({"A_B", "AXB", "X*Y", "BC547", "BC547B", "BC5%7"}));
        ClickHeader(frame, 5);
        QCOMPARE(Captions(*frame), SL({"BC5%7", "BC547B", "BC547", "A_B", "AXB", "X*Y"}));
        ClickHeader(frame, 5);
        Filter(frame, QStringLiteral("BC"));
        QCOMPARE(Captions(*frame), SL({"BC547", "BC547B", "BC5%7"}));

        // The change is written straight to the database, so the list only sees it after
        // RefreshData; the rows re-sort by the new value and the column count stays at 8.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_PARAM SET V_TYPEVAL = 7 WHERE ID = 6")});
        frame->RefreshData();
        QCOMPARE(Captions(*frame), SL({"BC547", "BC5%7", "BC547B"}));
        QCOMPARE(int(frame->Model().columnCount()), 8);

        // A card's change moves the row to its place by number.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_PARAM SET V_TYPEVAL = 50 WHERE ID = 1")});
        // A change notice for record 1011/1 updates that one row in place, and it moves to the end
        // of the sorted order.
        KVNotifyBookLists(f.Host, TKVElementTypeBookData::Kind(), 1011, 1, iatChange);
        QCOMPARE(Captions(*frame), SL({"BC5%7", "BC547B", "BC547"}));

        // A base parameter added to the class brings its column with the
        // next reload; the sort stays by number on its column.
        KVConnTest::Execute(f.File, {QStringLiteral(
            "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, S_NAME, V_SELVALTYPE) VALUES (1011, 9, 1011, 1, "
            "'Новый', 0)")});
        // The new base parameter becomes the ninth column (section 8) only on reload, and it must
        // be at least its caption width plus 10.
        frame->RefreshData();
        QCOMPARE(HeaderCaptions(frame).constLast(), QStringLiteral("Новый"));
        QCOMPARE(Captions(*frame), SL({"BC5%7", "BC547B", "BC547"}));
        QVERIFY(header->sectionSize(8) >= header->fontMetrics().horizontalAdvance(QStringLiteral("Новый")) + 10);
    }

    // A capacitance column in пФ holding values stored in пФ, нФ and мкФ
    // sorts by magnitude both ways, equal magnitudes ("100 нФ" and "0,1 мкФ",
    // "1 мкФ" and 1000000 пФ) in list order; with the option on, the cells read with prefixes and
    // the order stays.
    void capacitanceColumnSortsByMagnitude()
    {
        TList f;
        // Units 4 to 6 give the three capacitance prefixes; the base parameter of class 3 is
        // measured in unit 4, so the column shows values relative to пФ.
        QStringList statements = SL({
            "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 4, 'пФ')",
            "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 5, 'нФ')",
            "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 6, 'мкФ')",
            "INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 3, 'Конденсаторы')",
            "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE, UPID) "
            "VALUES (1011, 5, 1011, 3, 1011, 4, 'Ёмкость', 0, 'C')",
        });
        // Name, unit (0: none), typical value; a name without a value has
        // no parameter.
        const struct
        {
            // Unit 0 writes NULL unit columns; a null Value adds no T_PARAM row at all.
            const char *Name;
            int Unit;
            const char *Value;
        } parts[] = {{"C1", 4, "47000"}, {"C2", 5, "100"}, {"C3", 6, "0.1"}, {"C4", 6, "1"},
                     {"C5", 4, "10"},    {"C6", 0, nullptr}, {"C7", 0, "100"}, {"C8", 4, "1E6"}};
        // Element types get ids 21 to 28, and each parameter reuses its element type's id.
        int id = 20;
        for (const auto &part : parts) {
            ++id;
            statements << QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                                         "VALUES (1011, %1, 1011, 3, '%2')")
                              .arg(id)
                              .arg(QLatin1String(part.Name));
            if (!part.Value)
                continue;
            statements << QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, "
                                         "BASEPARAMDBID, BASEPARAMID, UNITDBID, UNITID, S_NAME, V_TYPEVAL, UPID) "
                                         "VALUES (1011, %1, 1011, %1, 1011, 5, %2, %3, 'Ёмкость', %4, 'C')")
                              .arg(id)
                              .arg(part.Unit ? QStringLiteral("1011") : QStringLiteral("NULL"))
                              .arg(part.Unit ? QString::number(part.Unit) : QStringLiteral("NULL"))
                              .arg(QLatin1String(part.Value));
        }
        // All statements run together before the window opens, so the first load already sees
        // every row.
        KVConnTest::Execute(f.File, statements);

        TfrmElementType *window = f.ByClass(3);
        QVERIFY(window);
        T_frmElementType *frame = window->ElementTypeFrame();
        QAbstractItemModelTester tester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first column after the fixed ones is the capacitance column.
        const int column = TKVElementTypeBookData::FixedColumnCount;
        const auto cells = [frame, column] {
            QStringList texts;
            for (int row = 0; row < frame->Model().rowCount(); ++row)
                texts << frame->Model().index(row, column).data().toString();
            return texts;
        };
        // Cells show each stored value with its own unit; C6 has no parameter and shows empty, C7
        // has no unit and shows 100 bare, and 1E6 reads as 1000000.
        QCOMPARE(cells(), SL({"47000", "100 нФ", "0,1 мкФ", "1 мкФ", "10", "", "100", "1000000"}));

        // Screenshots are taken only when the environment variable names a folder; otherwise shoot
        // does nothing.
        const QString shots = qEnvironmentVariable("KOVRIN_SCREENSHOTS");
        const auto shoot = [&](const char *AName) {
            if (shots.isEmpty())
                return;
            window->resize(900, 320);
            frame->ListView()->scrollTo(frame->Model().index(0, column));
            window->grab().save(QDir(shots).filePath(QLatin1String(AName)));
        };
        // In пФ the ascending order is C6 (no value), 10, 100, 47000, then 100 нФ and 0,1 мкФ
        // (both 100000, list order kept), then 1 мкФ and 1E6 (both 1000000).
        ClickHeader(frame, column);
        QCOMPARE(Captions(*frame), SL({"C6", "C5", "C7", "C1", "C2", "C3", "C4", "C8"}));
        shoot("capacitance-sorted-stored.png");
        // Descending reverses the magnitudes, but equal ones still keep list order: C4 before C8,
        // C2 before C3.
        ClickHeader(frame, column);
        QCOMPARE(Captions(*frame), SL({"C4", "C8", "C2", "C3", "C1", "C7", "C5", "C6"}));

        // With prefixed values the order after reload is unchanged, while 47000 пФ reads as 47 нФ
        // and 1000000 as 1 мкФ.
        f.C.Dm->Options().PrefixedValues = true;
        frame->RefreshData();
        QCOMPARE(Captions(*frame), SL({"C4", "C8", "C2", "C3", "C1", "C7", "C5", "C6"}));
        QCOMPARE(cells(), SL({"1 мкФ", "1 мкФ", "100 нФ", "100 нФ", "47 нФ", "100", "10", ""}));
        ClickHeader(frame, column);
        QCOMPARE(Captions(*frame), SL({"C6", "C5", "C7", "C1", "C2", "C3", "C4", "C8"}));
        shoot("capacitance-sorted-prefixed.png");
    }

    // Commands of later windows are there and disabled until their window
    // exists (the editor, pins and analogues windows do); the second row of the tool bar
    // holds them.
    void commandsOfLaterWindowsAreDisabled()
    {
        TList f;
        TfrmElementType *window = f.ByClass(1);
        T_frmElementType *frame = window->ElementTypeFrame();
        frame->SelectRecord(1011, 1);
        // A record must be selected, or the enabled states would reflect an empty selection.
        QVERIFY(frame->SelectedItemDBData().Select);
        QStringList buttons;
        for (QAction *action : frame->SecondToolBar()->actions()) {
            buttons << action->text();
            // The parameters, pins and analogues windows exist.
            QCOMPARE(action->isEnabled(), action->text() == QStringLiteral("Параметры")
                                              || action->text() == QStringLiteral("Выводы")
                                              || action->text() == QStringLiteral("Аналоги"));
        }
        // The second tool bar holds exactly these five commands in this order.
        QCOMPARE(buttons, SL({"Параметры", "Выводы", "Прайс", "Наличие", "Аналоги"}));
        QVERIFY(!ActionOf(frame, QStringLiteral("WebSearchAction"))->isEnabled());
        // The element type editor exists.
        for (const char *name : {"NewAction", "CopyAction", "OpenAction"})
            QVERIFY2(ActionOf(frame, QLatin1String(name))->isEnabled(), name);
        QVERIFY(ActionOf(frame, QStringLiteral("SummaryAction"))->isEnabled());
        QVERIFY(ActionOf(frame, QStringLiteral("ItemInfoAction"))->isEnabled());
        QVERIFY(ActionOf(frame, QStringLiteral("DeleteAction"))->isEnabled());
        QVERIFY(ActionOf(frame, QStringLiteral("RebindOneAction"))->isEnabled());
        QVERIFY(ActionOf(frame, QStringLiteral("RebindAllAction"))->isEnabled());
        QCOMPARE(ActionOf(frame, QStringLiteral("OpenAction"))->text(), QStringLiteral("&Редактировать"));
    }

    void rebindingTellsWhatItBound()
    {
        TList f;
        // The new parameter of element type 4 has no base parameter, only the UPID 'vcc'.
        KVConnTest::Execute(f.File, {QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, "
                                                    "UNITDBID, UNITID, S_NAME, UPID) VALUES (1011, 61, 1011, 4, "
                                                    "1011, 1, 'P', 'vcc')")});
        T_frmElementType *frame = f.ByClass(1)->ElementTypeFrame();
        // Rebinding all records reports one updated record as information; rebinding record 4
        // afterwards finds nothing left to update and warns.
        ActionOf(frame, QStringLiteral("RebindAllAction"))->trigger();
        QCOMPARE(MessageTexts(f.C.Messages), SL({"Обновлено записей: 1"}));
        QCOMPARE(f.C.Messages.Last().Type, mtInformation);
        frame->SelectRecord(1011, 4);
        ActionOf(frame, QStringLiteral("RebindOneAction"))->trigger();
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Записи не были обновлены"));
        QCOMPARE(f.C.Messages.Last().Type, mtWarning);
    }

    // A refused delete keeps the row; a delete removes it from every open
    // list of element types.
    void deleteRefusedOrDoneInEveryList()
    {
        TList f;
        T_frmElementType *byClass = f.ByClass(1)->ElementTypeFrame();
        T_frmElementType *byName = f.ByName(QStringLiteral("*"))->ElementTypeFrame();
        // The wildcard "*" lists all seven element types of the catalogue.
        QCOMPARE(byName->ShownCount(), 7);
        // Every question is answered yes, so the outcome depends on the delete alone.
        f.C.Messages.SetDefaultAnswer(mbYes);
        byClass->SelectRecord(1011, 1);
        byClass->ListView()->setFocus();
        // Record 1 is referenced, so the delete is refused with that message and the class list
        // keeps its six rows.
        byClass->DeleteItem();
        QCOMPARE(f.C.Messages.Last().Text, KVBookText::Referenced());
        QCOMPARE(byClass->ShownCount(), 6);
        byClass->SelectRecord(1011, 5);
        // Deleting record 5 removes its row from both open lists and from the table.
        byClass->DeleteItem();
        QCOMPARE(byClass->ShownCount(), 5);
        QCOMPARE(byName->ShownCount(), 6);
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE ID = 5")), 0);
    }

    // A right click on the header of a base parameter column tells about
    // the base parameter; other columns have nothing to tell.
    void headerInformationPopup()
    {
        TList f;
        T_frmElementType *frame = f.ByClass(1)->ElementTypeFrame();
        // Column 0 is a fixed column, so there is no base parameter to show.
        QVERIFY(!frame->ShowBaseParamInfo(0, 10));
        QHeaderView *header = frame->ListView()->header();
        // Emitting the signal directly stands in for a right click at a point 5 pixels inside
        // section 5.
        emit header->customContextMenuRequested(QPoint(header->sectionViewportPosition(5) + 5, 5));
        auto *popup = frame->findChild<QMenu *>(QStringLiteral("BaseParamInfoPopup"));
        QVERIFY(popup);
        // The popup becomes visible asynchronously, hence the retrying check.
        QTRY_VERIFY(popup->isVisible());
        QWidget *item = popup->findChild<QWidget *>(QStringLiteral("BaseParamInfo"));
        QVERIFY(item);
        // Two lines (name and description: the default select value type
        // has no caption) and the margins.
        const int h = item->fontMetrics().height();
        // With a font height of 16 the item must be 40 pixels tall: two lines of 16 plus 8 of
        // margins.
        QCOMPARE(item->sizeHint().height(), 2 * h + 8);
        popup->close();
    }

    // The makers book's "Типы элем." opens the maker's element types.
    void makersBookOpensTheMakerMode()
    {
        TList f;
        auto *makers = qobject_cast<TfrmBook *>(KVOpenReferenceBook_Makers(f.Host));
        QVERIFY(makers);
        makers->Frame()->SelectRecord(1011, 1);
        QAction *types = nullptr;
        // The command is found by its menu text, ampersand included.
        for (QAction *action : makers->Frame()->PopupMenu()->actions()) {
            if (action->text() == QStringLiteral("&Типы элементов"))
                types = action;
        }
        QVERIFY(types);
        QVERIFY(types->isEnabled());
        types->trigger();
        const QList<QWidget *> lists = f.Host.Registry().WindowsOfKind(KVElementTypeWindowKind());
        QCOMPARE(lists.size(), 1);
        auto *list = qobject_cast<TfrmElementType *>(lists.first());
        QCOMPARE(list->ElementTypeFrame()->ListSelectDataMode(), etsdmOnMaker);
        QCOMPARE(list->windowTitle(), QStringLiteral("Maker One (Производитель) - Типы элементов"));
        QCOMPARE(Captions(*list->ElementTypeFrame()), SL({"BC547"}));
        // A second trigger reuses the maker's window, so the count stays at 1.
        types->trigger();
        QCOMPARE(f.Host.Registry().WindowsOfKind(KVElementTypeWindowKind()).size(), 1);
    }

    // A class opens once, whichever of the two class modes is asked for.
    void classOpensOnceInEitherMode()
    {
        TList f;
        // Class 2 opened with and without base parameters gives the same window; class 1 gives
        // another.
        QWidget *first = f.ByClass(2, true);
        QCOMPARE(f.ByClass(2, false), first);
        QVERIFY(f.ByClass(1, false) != first);
        QCOMPARE(f.Host.Registry().WindowsOfKind(KVElementTypeWindowKind()).size(), 2);
        TKVParamSearchList criteria;
        criteria.SetPSClassData(1011, 1);
        // Each parameter search opens a new window even for the same criteria.
        QWidget *search = KVOpenElementTypesByParamSearch(f.Host, &criteria);
        QVERIFY(KVOpenElementTypesByParamSearch(f.Host, &criteria) != search);
        QCOMPARE(search->windowTitle(), QStringLiteral("Типы элементов - Параметрический поиск"));
    }

    void selectDialogListsTheClass()
    {
        TList f;
        // The handler must be registered first, because the select dialog is modal and blocks the
        // call below.
        AnswerModal<TfrmSelectElementType>([](TfrmSelectElementType *ADialog) {
            QCOMPARE(ADialog->windowTitle(), QStringLiteral("Выбор типа элемента"));
            QCOMPARE(ADialog->Frame()->ShownCount(), 6);
            QCOMPARE(ADialog->Frame()->SelectedItemDBData().Id, 2u);
            ADialog->accept();
        });
        // The dialog is expected to list six records and preselect record 2, as passed in the
        // arguments.
        const TKVSelectedItemDBData chosen = KVCatalogueServices().SelectElementType(f.Host, 1011, 2, 1011, 1, nullptr);
        QVERIFY(chosen.Select);
        QCOMPARE(chosen.Id, 2u);
        QCOMPARE(chosen.Name, QStringLiteral("BC547B"));
    }

    // The main window's search by name asks for the text and opens the
    // list; a search differing only in letter case brings it to the front.
    void mainWindowSearchByName()
    {
        // The main window needs its own program folder; messages is declared outside the block so
        // it outlives the main window.
        UseQuietProgramFolder();
        const QString file = NewSmallCatalogue();
        TKVScriptedMessages messages;
        {
            TfrmMain main(&messages);
            main.resize(1000, 700);
            main.show();
            QVERIFY(main.ConnectToFile(file));
            QAction *command = main.Command(QStringLiteral("actFindTypesName"));
            QVERIFY(command && command->isEnabled());
            AnswerModal<TfrmFind>([](TfrmFind *ADialog) {
                // The search text keeps its spaces and lower case in the title, yet matches BC547
                // and BC547B, so matching ignores letter case.
                ADialog->FindBox()->setEditText(QStringLiteral(" bc547* "));
                ADialog->OkButtonClick();
            });
            command->trigger();
            QWidget *found = main.ActiveChildWindow();
            auto *list = qobject_cast<TfrmElementType *>(found);
            QVERIFY(list);
            QCOMPARE(list->windowTitle(), QStringLiteral("\" bc547* \" - Типы элементов"));
            QCOMPARE(Captions(*list->ElementTypeFrame()), SL({"BC547", "BC547B"}));

            // A text without wildcards is found anywhere in the name.
            AnswerModal<TfrmFind>([](TfrmFind *ADialog) {
                ADialog->FindBox()->setEditText(QStringLiteral("c54"));
                ADialog->OkButtonClick();
            });
            command->trigger();
            auto *inside = qobject_cast<TfrmElementType *>(main.ActiveChildWindow());
            QVERIFY(inside && inside != list);
            QCOMPARE(inside->windowTitle(), QStringLiteral("\" c54 \" (содержит) - Типы элементов"));
            QCOMPARE(Captions(*inside->ElementTypeFrame()), SL({"BC547", "BC547B"}));

            // A marking search is a different list from the name search.
            main.OpenReferenceBook_FindElementTypesMarking(QStringLiteral("C547"));
            QVERIFY(main.ActiveChildWindow() != found);
            // A name search differing only in letter case brings the first window to the front
            // instead of opening a fourth.
            main.OpenReferenceBook_FindElementTypesName(QStringLiteral("BC547*"));
            QCOMPARE(main.ActiveChildWindow(), found);
            QCOMPARE(main.Registry().WindowsOfKind(KVElementTypeWindowKind()).size(), 3);
            QCOMPARE(main.MdiArea()->subWindowList().size(), 3);
            // Any question asked while disconnecting is answered yes.
            messages.SetDefaultAnswer(mbYes);
            QVERIFY(main.DisconnectDB());
        }
        // Runs after the main window's destructor so later tests use the default program folder.
        KVSetProgramFolderOverride(QString());
    }
};

QTEST_MAIN(TestGuiElementTypeList)
#include "test_gui_elementtypelist.moc"

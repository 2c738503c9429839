/*
 * Drives the classes book window, its class cards and its select dialog against a demo or classes
 * database, and checks the tree the window shows against rows read straight from that database.
 * Each test builds a TBook fixture, or once a full main window, then opens the book or a card
 * through the host. It acts on them with keys, clicks or frame calls, and compares node texts,
 * outlines, message texts and stored rows. Modal select and mode dialogs are answered by callbacks
 * that AnswerModal registers before the call that opens them, so the registration must come first.
 * The count suffix the tree adds to node texts is rebuilt by Counted from T_ELEMENT_TYPE rows.
 */
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmOpenDataMode.h"
#include "app/frmMain.h"
#include "books/BookTreeModel.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/core/ClassBook.h"
#include "catalogue/frmClass.h"
#include "catalogue/frmClassEdit.h"
#include "tests/catalogue/ClassTestSupport.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVClassTest;

namespace {

// The key of the class with that name.
quint32 ClassId(const QString &AFile, const QString &AName)
{
    // The name is pasted between quotes into the query text, and the scalar read back is converted
    // to unsigned and narrowed to quint32.
    return quint32(
        KVConnTest::Scalar(AFile, QStringLiteral("SELECT ID FROM T_CLASS WHERE S_NAME = '%1'").arg(AName)).toUInt());
}

// The name with the count suffix the tree shows for the class.
QString Counted(const QString &AFile, const QString &AName)
{
    // Joins on both parts of the class key, DBID and ID, so an element type whose class has the
    // same ID under another DBID is not counted for this name.
    const int count = Count(AFile, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE T JOIN T_CLASS C ON C.DBID = "
                                                  "T.CLASSDBID AND C.ID = T.CLASSID WHERE C.S_NAME = '%1'")
                                       .arg(AName));
    // Mirrors the suffix rule the tree is expected to follow: a class with 3 element types reads
    // "Name (3)", and a class with none reads the bare "Name".
    return count > 0 ? QStringLiteral("%1 (%2)").arg(AName).arg(count) : AName;
}

// A classes database and the classes book on a host without a main window.
struct TBook : TBookFixture
{
    // Defaults to a fresh demo database; passing false turns counting off here, before any window
    // is opened through the host.
    explicit TBook(const QString &AFile = NewDemoDatabase(), bool AViewCountItems = true) : TBookFixture(AFile)
    {
        // Set in the constructor, before Open is ever called, so the book built afterwards already
        // sees the option.
        C.Dm->Options().ViewCountItems = AViewCountItems;
    }

    // qobject_cast gives null if the host opens something other than a TfrmBook; callers go
    // straight on to Frame(), so they rely on the cast succeeding.
    TfrmBook *Open() { return qobject_cast<TfrmBook *>(KVOpenReferenceBook_Classes(Host)); }
    TfrmClassEdit *Card(quint32 ADBId, quint32 AId, bool ACopy = false)
    {
        // Keys 0, 0 open a card for a new class; ACopy opens the given class as a copy that saving
        // stores as a new class, as cardSavesAndTheOpenTreeFollows checks.
        return qobject_cast<TfrmClassEdit *>(KVOpenClassCard(Host, ADBId, AId, ACopy));
    }
    quint32 Id(const QString &AName) const { return ClassId(File, AName); }
    // The leading :: reaches the free Counted function that this member's own name hides, binding
    // it to the fixture's file.
    QString Counted(const QString &AName) const { return ::Counted(File, AName); }
};

TKVBookTreeModel &Tree(T_frmBook *AFrame)
{
    // An unchecked downcast: only valid on frames whose model really is a TKVBookTreeModel.
    return static_cast<TKVBookTreeModel &>(AFrame->Model());
}

QModelIndex Node(T_frmBook *AFrame, quint32 ADBId, quint32 AId)
{
    // An invalid index means no node has that key; tests use this to check that a class has left
    // the tree.
    return AFrame->Model().IndexOfKey(KVCatalogueKey(ADBId, AId));
}

// The texts of the nodes under AParent.
QStringList Texts(T_frmBook *AFrame, const QModelIndex &AParent = QModelIndex())
{
    QStringList texts;
    // Reads column 0 with the default role only, so the texts include any count suffix; with no
    // parent it lists the top level.
    for (int row = 0; row < AFrame->Model().rowCount(AParent); ++row)
        texts << AFrame->Model().index(row, 0, AParent).data().toString();
    return texts;
}

QString WithoutCounts(QString AText)
{
    // Matches a space followed by digits in brackets, such as " (12)"; static, so the pattern is
    // compiled once.
    static const QRegularExpression count(QStringLiteral(" \\(\\d+\\)"));
    // AText is a copy, so removing every match leaves the caller's string alone: "Диоды (4)"
    // becomes "Диоды".
    return AText.remove(count);
}

const QStringList &DemoRoots()
{
    // The top-level classes of the demo database, bare of counts, in the order the tree is
    // expected to list them.
    static const QStringList roots = SL({"Резисторы", "Конденсаторы", "Диоды", "Стабилитроны", "Транзисторы",
                                         "Микросхемы", "Разъёмы", "Кварцевые резонаторы", "Индуктивности",
                                         "Светодиоды"});
    return roots;
}

QAction *FrameAction(T_frmBook *AFrame, const char *AName)
{
    // Finds the action by object name among all of the frame's descendants; gives null when there
    // is none by that name.
    return AFrame->findChild<QAction *>(QLatin1String(AName));
}

} // namespace

class TestGuiClassTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        // Installing the catalogue services once here is what lets actionsOfTheClass replace
        // single entries and put them back.
        KVInstallCatalogueServices();
    }

    void f4OpensTheTreeWithCountsOnExpand()
    {
        // Settings go to a quiet program folder while the main window lives; the override is
        // cleared again after the inner block has destroyed the window.
        UseQuietProgramFolder();
        const QString file = NewDemoDatabase();
        TKVScriptedMessages messages;
        {
            // Scoped so the window is destroyed before the program folder override is reset below.
            TfrmMain main(&messages);
            main.resize(1000, 700);
            main.show();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            QVERIFY(main.ConnectToFile(file));
            QVERIFY(TfrmMain::WorkspaceOpenDataModes().Contains(odmtClassRB));
            QVERIFY(main.Command(QStringLiteral("actClasses"))->isEnabled());
            QTest::keyClick(&main, Qt::Key_F4);
            // F4 pressed twice must not open a second window: the registry and the MDI area each
            // hold exactly one.
            QTest::keyClick(&main, Qt::Key_F4);
            const QList<QWidget *> windows = main.Registry().WindowsOfKind(KVClassWindowKind());
            QCOMPARE(windows.size(), 1);
            auto *window = qobject_cast<TfrmBook *>(windows.first());
            QVERIFY(window);
            QCOMPARE(main.MdiArea()->subWindowList().size(), 1);
            QCOMPARE(window->windowTitle(), QStringLiteral("Классы элементов"));
            T_frmBook *frame = window->Frame();
            // The tester checks every change the model signals for the rest of the block and fails
            // the test on any breach of the model contract.
            QAbstractItemModelTester tester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

            // The roots, counted as soon as they show; every class has a node.
            QStringList roots;
            for (const QString &root : DemoRoots())
                roots << Counted(file, root);
            QCOMPARE(Texts(frame), roots);
            // Cross-checks one root's suffix against a count taken by class ID alone, rather than
            // by the name join that Counted uses.
            QVERIFY(roots.contains(QStringLiteral("Стабилитроны (%1)").arg(Count(file, QStringLiteral(
                "SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE CLASSID = %1").arg(ClassId(file, QStringLiteral("Стабилитроны")))))));
            // The panel counts every row of T_CLASS, not only the roots shown, and its text ends
            // with a space.
            QCOMPARE(frame->CountPanel()->text(),
                     QStringLiteral("Записей %1 ").arg(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_CLASS"))));
            QVERIFY(!frame->ListView()->header()->isVisible());
            // The class icon is the node's picture.
            const QModelIndex resistors = Node(frame, KVDemoDBId, ClassId(file, QStringLiteral("Резисторы")));
            QVERIFY(!resistors.data(Qt::DecorationRole).value<QIcon>().isNull());

            // Children are counted when their parent opens.
            const QModelIndex fixed = Node(frame, KVDemoDBId, ClassId(file, QStringLiteral("Резисторы постоянные")));
            // -1 marks a node not yet counted: the child is in the model, but its count waits
            // until its parent is expanded.
            QCOMPARE(Tree(frame).NodeCount(fixed), -1);
            frame->ListView()->expand(resistors);
            QCOMPARE(Texts(frame, resistors),
                     QStringList({Counted(file, QStringLiteral("Резисторы постоянные")),
                                  Counted(file, QStringLiteral("Резисторы переменные")),
                                  Counted(file, QStringLiteral("Резисторы SMD"))}));
            // After the expand, the same index carries a count suffix, checked by its closing
            // bracket.
            QVERIFY(fixed.data().toString().endsWith(QLatin1Char(')')));

            main.MdiArea()->closeAllSubWindows();
            // Subwindows are closed first; disconnecting is then expected to succeed.
            QVERIFY(main.DisconnectDB());
        }
        KVSetProgramFolderOverride(QString());
    }

    void noCountsWithViewCountItemsOff()
    {
        // Counting is off from the start, and the filter below shows more than ten matches, none
        // of which may carry a suffix.
        TBook b(NewDemoDatabase(), false);
        T_frmBook *frame = b.Open()->Frame();
        frame->ListView()->expandAll();
        frame->FilterEdit()->setText(QStringLiteral("е"));
        frame->ApplyFilter();
        QVERIFY(frame->ShownCount() > 10);
        // WithoutCounts leaves a text unchanged only if it has no " (n)" part, so equality proves
        // that no count is shown.
        for (const QString &text : Texts(frame))
            QCOMPARE(WithoutCounts(text), text);
        frame->ResetFilter();
        // With the filter reset, the tree lists the bare roots again, equal to DemoRoots.
        QCOMPARE(Texts(frame), DemoRoots());
        // The select dialog never counts.
        TfrmSelectClass dialog(b.Host, 0, 0, 0, 0);
        // Built with all four keys zero; the select dialog must still report that it shows no
        // counts.
        QVERIFY(!dialog.Frame()->CountsShown());
    }

    void filterIsFlat_data()
    {
        // The filter type travels as an int through the test data and is cast back to TFilterType
        // in filterIsFlat.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("names");
        // Containing also catches "Кварцевые резонаторы", whose second word holds "рез", while
        // starting keeps only names that begin with it; the two rows differ by that one class.
        QTest::newRow("containing") << int(ftContaining)
                                    << SL({"Резисторы", "Резисторы постоянные", "Резисторы переменные",
                                           "Резисторы SMD", "Кварцевые резонаторы"});
        QTest::newRow("starting") << int(ftStarting)
                                  << SL({"Резисторы", "Резисторы постоянные", "Резисторы переменные", "Резисторы SMD"});
    }
    void filterIsFlat()
    {
        QFETCH(int, type);
        QFETCH(QStringList, names);
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        frame->SetFilterType(TFilterType(type));
        frame->FilterEdit()->setText(QStringLiteral("рез"));
        // Return in the filter box applies the filter, as ApplyFilter does in other tests.
        QTest::keyClick(frame->FilterEdit(), Qt::Key_Return);
        QStringList counted;
        for (const QString &name : names)
            counted << b.Counted(name);
        // Every match at the top level, counted since all of them show.
        QCOMPARE(Texts(frame), counted);
        // Matches come out flat at the top level, children beside their parents, and both
        // ShownCount and the panel count only them.
        QCOMPARE(frame->ShownCount(), names.size());
        QCOMPARE(frame->CountPanel()->text(), QStringLiteral("Записей %1 ").arg(names.size()));
        frame->FilterEdit()->setText(QStringLiteral("нет такого"));
        frame->ApplyFilter();
        // A text that no class holds makes the panel show its no-records wording instead of a
        // count of zero.
        QCOMPARE(frame->CountPanel()->text(), QStringLiteral("Нет записей "));
    }

    void selectDialogLeavesOutTheClassAndItsDescendants()
    {
        TBook b;
        const quint32 resistors = b.Id(QStringLiteral("Резисторы"));
        const quint32 capacitors = b.Id(QStringLiteral("Конденсаторы"));
        TfrmClassEdit *card = b.Card(KVDemoDBId, resistors);
        QVERIFY(card);
        QVERIFY(!card->ReadOnly());
        QString offered;
        QString title;
        bool closedByDoubleClick = false;
        // Registered before the Return below opens the dialog; the callback runs inside the
        // dialog's modal loop.
        AnswerModal<TfrmSelectClass>([&](TfrmSelectClass *ADialog) {
            T_frmBook *frame = ADialog->Frame();
            frame->ListView()->expandAll();
            offered = Outline(frame->Model());
            title = ADialog->windowTitle();
            frame->SelectRecord(KVDemoDBId, capacitors);
            // A double click on the node chooses it.
            const QModelIndex node = Node(frame, KVDemoDBId, capacitors);
            const QRect rect = frame->ListView()->visualRect(node);
            QTest::mouseClick(frame->ListView()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            // A single click first, then a double click on the node's centre; the double click is
            // expected to close the dialog, and otherwise it is rejected by hand so the modal loop
            // still ends.
            QTest::mouseDClick(frame->ListView()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            closedByDoubleClick = !ADialog->isVisible();
            if (!closedByDoubleClick)
                ADialog->reject();
        });
        // Return in the parent field opens the select dialog, which the callback above answers.
        QTest::keyClick(card->ParentEdit(), Qt::Key_Return);
        QCOMPARE(title, QStringLiteral("Выбор класса"));
        QVERIFY(closedByDoubleClick);
        QVERIFY(!offered.isEmpty());
        // In the demo data, the card's class and all of its descendants share the stem "Резистор",
        // so no such name may be offered; on failure the whole outline is printed.
        QVERIFY2(!offered.contains(QStringLiteral("Резистор")), qPrintable(offered));
        // The outline writes children in brackets directly after their parent's name.
        QVERIFY(offered.contains(QStringLiteral("Конденсаторы(Конденсаторы керамические")));
        QCOMPARE(card->ParentEdit()->text(), QStringLiteral("Конденсаторы"));
        QCOMPARE(card->ParentId(), capacitors);
        QVERIFY(card->ModifedData());
        QVERIFY(b.C.Messages.Messages().isEmpty());
        // Del clears the parent.
        QTest::keyClick(card->ParentEdit(), Qt::Key_Delete);
        // Del clears the stored parent key to 0 as well as the text.
        QCOMPARE(card->ParentId(), 0u);
        QVERIFY(card->ParentEdit()->text().isEmpty());
        card->ForciblyCloseItem();
    }

    void choosingAParentTheClassMayNotReferWarns()
    {
        TBook b(NewClassesDatabase());
        // With NSIMod on, choosing a parent the class may not refer to draws the BadParent
        // warning.
        b.C.Dm->Options().NSIMod = true;
        TfrmClassEdit *card = b.Card(500, 1);
        QVERIFY(card && !card->ReadOnly());
        QCOMPARE(card->ParentEdit()->text(), QStringLiteral("Конденсаторы"));
        AnswerModal<TfrmSelectClass>([](TfrmSelectClass *ADialog) {
            ADialog->Frame()->SelectRecord(1011, 8);
            ADialog->accept();
        });
        // ChooseParent opens the select dialog directly, without a key press.
        card->ChooseParent();
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{KVClassText::BadParent()});
        QCOMPARE(b.C.Messages.Last().Type, mtWarning);
        // The choice stays.
        QCOMPARE(card->ParentEdit()->text(), QStringLiteral("Пустой"));
        QVERIFY(card->SaveItem());
        // The warning does not block: the save succeeds and stores the chosen class 8 as the
        // parent.
        QCOMPARE(b.Rows(QStringLiteral("SELECT PARENTID FROM T_CLASS WHERE DBID = 500 AND ID = 1")), 8);
        card->ForciblyCloseItem();
    }

    void cardSavesAndTheOpenTreeFollows()
    {
        TBook b(NewClassesDatabase());
        T_frmBook *frame = b.Open()->Frame();
        QAbstractItemModelTester tester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A new class: "Новый класс" preset, icon and parent chosen, stored
        // through the insert procedure, shown under its parent.
        TfrmClassEdit *card = b.Card(0, 0);
        QVERIFY(card);
        // A new card starts with NewClassName, no icon (index -1), and one entry for each of the
        // KVElementClassIconCount icons.
        QCOMPARE(card->NameEdit()->text(), TfrmClassEdit::NewClassName());
        QCOMPARE(card->IconBox()->currentIndex(), -1);
        QCOMPARE(card->IconBox()->count(), KVElementClassIconCount);
        QCOMPARE(card->IconBox()->itemText(3), QStringLiteral("Иконка 3"));
        card->NameEdit()->setText(QStringLiteral("Проволочные"));
        card->DescriptionEdit()->setText(QStringLiteral("Намотанные"));
        // The index chosen here is what lands in ICONID, as the query below checks.
        card->IconBox()->setCurrentIndex(7);
        AnswerModal<TfrmSelectClass>([](TfrmSelectClass *ADialog) {
            ADialog->Frame()->SelectRecord(1011, 4);
            ADialog->accept();
        });
        card->ChooseParent();
        QVERIFY(b.C.Messages.Messages().isEmpty());
        QVERIFY(card->SaveItem());
        QCOMPARE(card->DBId(), 1011u);
        // Saving gives the new class DBID 1011 and an ID above 100.
        QVERIFY(card->Id() > 100);
        // Exactly one row must match every field, with V_FLAG 0 and the creation stamp set.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_CLASS WHERE S_NAME = 'Проволочные' AND ICONID = 7 AND "
                                       "PARENTDBID = 1011 AND PARENTID = 4 AND S_DESCRIPTION = 'Намотанные' AND "
                                       "V_FLAG = 0 AND C_TIMESTAMP IS NOT NULL")),
                 1);
        const QModelIndex variable = Node(frame, 1011, 4);
        // The open tree gains the node under class 4 without a refresh; the name is bare because
        // the class has no element types.
        QCOMPARE(Texts(frame, variable), QStringList{QStringLiteral("Проволочные")});
        const quint32 newId = card->Id();

        // Del on the icon clears it; the stored class keeps its creation time.
        QTest::keyClick(card->IconBox(), Qt::Key_Delete);
        // -1 is the no-icon value, and it is stored as NULL.
        QCOMPARE(card->IconId(), -1);
        QVERIFY(card->SaveItem());
        // This second save is an update, so U_TIMESTAMP is now set.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_CLASS WHERE ID = %1 AND ICONID IS NULL AND "
                                       "U_TIMESTAMP IS NOT NULL")
                            .arg(newId)),
                 1);
        card->ForciblyCloseItem();

        // A copy keeps the source's name and is stored as a new class.
        TfrmClassEdit *copy = b.Card(1011, 3, true);
        // The copy's title is the new-class name, while its name field keeps the source's.
        QCOMPARE(copy->windowTitle(), TfrmClassEdit::NewClassName());
        QCOMPARE(copy->NameEdit()->text(), QStringLiteral("Резисторы постоянные"));
        QCOMPARE(copy->ParentEdit()->text(), QStringLiteral("Резисторы"));
        QCOMPARE(copy->IconId(), 1);
        QVERIFY(copy->SaveItem());
        // Two rows now share the name: the source and the stored copy.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_CLASS WHERE S_NAME = 'Резисторы постоянные'")), 2);
        copy->ForciblyCloseItem();

        // The new class is deleted from the tree; its node goes.
        frame->SelectRecord(1011, newId);
        // Select in the selected item's data tells whether any node is selected.
        QVERIFY(frame->SelectedItemDBData().Select);
        frame->ListView()->setFocus();
        // The answer is queued before DeleteItem asks, so the scripted message box returns yes to
        // the delete question.
        b.C.Messages.QueueAnswer(mbYes);
        frame->DeleteItem();
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{KVBookText::DeleteQuestion()});
        QVERIFY(!Node(frame, 1011, newId).isValid());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_CLASS WHERE ID = %1").arg(newId)), 0);
        // After the delete, no node is left selected.
        QVERIFY(!frame->SelectedItemDBData().Select);
    }

    // Two cards open at once may each choose the other's class (or one of
    // its descendants) as parent; the second save is refused, writes
    // nothing and keeps the card with its changes.
    void cardsCannotMakeAClassItsOwnAncestor_data()
    {
        QTest::addColumn<quint32>("first");
        QTest::addColumn<quint32>("firstParent");
        QTest::addColumn<quint32>("second");
        QTest::addColumn<quint32>("secondParent");
        QTest::addColumn<QString>("outline");
        // The cards pick each other's class: 2 goes under 8 and 8 under 2, which only becomes a
        // loop once one of them is saved.
        QTest::newRow("under each other")
            << 2u << 8u << 8u << 2u
            << QStringLiteral("Резисторы(Резисторы постоянные(SMD); Переменные); Пустой(Конденсаторы(Тематический))");
        // 8 goes under 5 after the first save; the second card then tries to put class 1 under 8,
        // and the outline shows 8 lying beneath 1.
        QTest::newRow("under a descendant")
            << 8u << 5u << 1u << 8u
            << QStringLiteral("Резисторы(Резисторы постоянные(SMD(Пустой)); Переменные); Конденсаторы(Тематический)");
    }
    void cardsCannotMakeAClassItsOwnAncestor()
    {
        QFETCH(quint32, first);
        QFETCH(quint32, firstParent);
        QFETCH(quint32, second);
        QFETCH(quint32, secondParent);
        QFETCH(QString, outline);
        // Counting is off so the outline compares bare names.
        TBook b(NewClassesDatabase(), false);
        T_frmBook *frame = b.Open()->Frame();
        TfrmClassEdit *one = b.Card(1011, first);
        TfrmClassEdit *two = b.Card(1011, second);
        QVERIFY(one && two && one != two);
        // Each call registers the answer first, then opens the dialog through ChooseParent.
        const auto choose = [](TfrmClassEdit *ACard, quint32 AParent) {
            AnswerModal<TfrmSelectClass>([AParent](TfrmSelectClass *ADialog) {
                ADialog->Frame()->SelectRecord(1011, AParent);
                ADialog->accept();
            });
            ACard->ChooseParent();
        };
        choose(one, firstParent);
        choose(two, secondParent);
        // The choice itself is accepted; the loop only exists once the first card has been saved.
        QCOMPARE(two->ParentId(), secondParent);
        QVERIFY(one->SaveItem());
        // Read before the refused save, so the error text can be checked against the name shown.
        const QString chosen = two->ParentEdit()->text();
        QVERIFY(!two->SaveItem());
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{KVClassText::ParentLoop(chosen, two->NameEdit()->text())});
        QCOMPARE(b.C.Messages.Last().Type, mtError);
        // Nothing of the second class changed; its card keeps the choice.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_CLASS WHERE DBID = 1011 AND ID = %1 AND "
                                       "PARENTID IS NULL")
                            .arg(second)),
                 1);
        QVERIFY(two->ModifedData());
        QCOMPARE(two->ParentId(), secondParent);
        QCOMPARE(two->ParentEdit()->text(), chosen);
        // Every class keeps its node in the open tree.
        frame->RefreshData();
        frame->ListView()->expandAll();
        QCOMPARE(Outline(frame->Model()), outline);
        two->ForciblyCloseItem();
        one->ForciblyCloseItem();
    }

    void renamingWhileFilteredUpdatesTheNode()
    {
        TBook b;
        TfrmBook *window = b.Open();
        T_frmBook *frame = window->Frame();
        frame->FilterEdit()->setText(QStringLiteral("рез"));
        frame->ApplyFilter();
        const quint32 smd = b.Id(QStringLiteral("Резисторы SMD"));
        const QString counted = b.Counted(QStringLiteral("Резисторы SMD"));
        frame->SelectRecord(KVDemoDBId, smd);
        TfrmClassEdit *card = b.Card(KVDemoDBId, smd);
        card->NameEdit()->setText(QStringLiteral("Чип-компоненты"));
        QVERIFY(card->SaveItem());
        // The node stays in place with the new name, the count kept, though
        // the name no longer passes the filter; it stays selected.
        QCOMPARE(Texts(frame).value(3), QString(counted).replace(QStringLiteral("Резисторы SMD"),
                                                                  QStringLiteral("Чип-компоненты")));
        // Still 5 are shown although the new name lacks "рез"; only the next ApplyFilter drops the
        // node, leaving 4.
        QCOMPARE(frame->ShownCount(), 5);
        QCOMPARE(frame->SelectedItemDBData().Id, smd);
        card->ForciblyCloseItem();
        // The next filtering drops it.
        frame->ApplyFilter();
        QCOMPARE(frame->ShownCount(), 4);
    }

    void missingParentOnExternalUpdateIsShownAndChangesNothing()
    {
        TBook b(NewClassesDatabase());
        T_frmBook *frame = b.Open()->Frame();
        frame->ListView()->expandAll();
        const QString before = Outline(frame->Model());
        frame->SelectRecord(1011, 4);
        // The row is changed outside the window, to a parent 6 for which the tree has no node.
        KVConnTest::Execute(b.File, {QStringLiteral("UPDATE T_CLASS SET PARENTID = 6 WHERE DBID = 1011 AND ID = 4")});
        // Told of the change, the frame looks for the new parent, reports one EListError message,
        // and leaves both tree and selection as they were.
        frame->ExternalUpdateItemListByPKey(1011, 4, iatChange);
        QCOMPARE(b.C.Messages.Count(), 1);
        QCOMPARE(b.C.Messages.Last().Caption, QStringLiteral("EListError"));
        QCOMPARE(b.C.Messages.Last().Type, mtError);
        QCOMPARE(b.C.Messages.Last().Text, QStringLiteral("Parent item (DBID:1011, ID:6) of item DBID:1011, ID:4 not found"));
        QCOMPARE(Outline(frame->Model()), before);
        QCOMPARE(frame->SelectedItemDBData().Id, 4u);
        // A refresh builds the tree from the database again.
        frame->RefreshData();
        QVERIFY(!Node(frame, 1011, 4).isValid());
        QVERIFY(!frame->SelectedItemDBData().Select);
    }

    void deleteIsRefusedAndTheTreeStays()
    {
        TBook b;
        TfrmBook *window = b.Open();
        QVERIFY(QTest::qWaitForWindowActive(window));
        T_frmBook *frame = window->Frame();
        const quint32 resistors = b.Id(QStringLiteral("Резисторы"));
        frame->ListView()->expandAll();
        const QString before = Outline(frame->Model());
        const int classes = b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_CLASS"));
        frame->SelectRecord(KVDemoDBId, resistors);
        frame->ListView()->setFocus();
        b.C.Messages.QueueAnswer(mbYes);
        // Del asks the delete question, and after the yes reports that the class is referenced;
        // the tree, the rows and the selection stay unchanged.
        QTest::keyClick(frame->ListView(), Qt::Key_Delete);
        QCOMPARE(MessageTexts(b.C.Messages), QStringList({KVBookText::DeleteQuestion(), KVBookText::Referenced()}));
        QCOMPARE(Outline(frame->Model()), before);
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_CLASS")), classes);
        QCOMPARE(frame->SelectedItemDBData().Id, resistors);
    }

    void refreshAndSelectOpenTheWayToTheNode()
    {
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        const quint32 smd = b.Id(QStringLiteral("Резисторы SMD"));
        const quint32 resistors = b.Id(QStringLiteral("Резисторы"));
        QVERIFY(!frame->ListView()->isExpanded(Node(frame, KVDemoDBId, resistors)));
        frame->SelectRecord(KVDemoDBId, smd);
        // Selecting a node inside a collapsed parent expands the way to it.
        QVERIFY(frame->ListView()->isExpanded(Node(frame, KVDemoDBId, resistors)));
        QCOMPARE(frame->SelectedItemDBData().Id, smd);
        // Opening the parent counted the selected node.
        QCOMPARE(frame->SelectedItemDBData().Name, QStringLiteral("Резисторы SMD"));
        QVERIFY(Node(frame, KVDemoDBId, smd).data().toString().startsWith(QStringLiteral("Резисторы SMD (")));
        frame->ListView()->collapseAll();
        // Collapsed and then refreshed, the tree keeps the selection and opens the way to it
        // again.
        frame->RefreshData();
        QCOMPARE(frame->SelectedItemDBData().Id, smd);
        QVERIFY(frame->ListView()->isExpanded(Node(frame, KVDemoDBId, resistors)));
        QVERIFY(frame->ListView()->selectionModel()->isSelected(Node(frame, KVDemoDBId, smd)));
    }

    void actionsOfTheClass()
    {
        TBook b;
        TfrmBook *window = b.Open();
        QVERIFY(QTest::qWaitForWindowActive(window));
        T_frmBook *frame = window->Frame();
        QAction *elementTypes = FrameAction(frame, "ElementTypesAction");
        QAction *baseParams = FrameAction(frame, "BaseParamsAction");
        QAction *prices = FrameAction(frame, "PricesAction");
        QAction *copyBaseParams = FrameAction(frame, "CopyBaseParamAction");
        QVERIFY(elementTypes && baseParams && prices && copyBaseParams);
        QCOMPARE(elementTypes->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QCOMPARE(baseParams->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        QCOMPARE(prices->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
        auto *extra = frame->findChild<QMenu *>(QStringLiteral("ExtraFunctionsMenu"));
        QVERIFY(extra && frame->PopupMenu()->actions().contains(extra->menuAction()));
        QCOMPARE(extra->title(), QStringLiteral("Дополнительные функции"));
        // Disabled while nothing is selected.
        QVERIFY(!copyBaseParams->isEnabled());

        // A command whose window exists is enabled with a selection and
        // opens that window for the class; the others stay disabled.
        quint32 openedId = 0;
        bool withBaseParams = false;
        TKVCatalogueServices &services = KVCatalogueServices();
        // The base parameter window is left out here, as a window that does
        // not exist yet.
        const TKVCatalogueServices installed = services;
        // With null entries, these actions stay disabled even when a class is selected, as checked
        // below.
        services.BaseParamsOfClass = nullptr;
        services.PricesByClass = nullptr;
        // Records the key and the flag instead of opening a window.
        services.ElementTypesByClass = [&](TKVBookHost &, quint32, quint32 AId, bool AWithBaseParams) {
            openedId = AId;
            withBaseParams = AWithBaseParams;
        };
        const quint32 smd = b.Id(QStringLiteral("Резисторы SMD"));
        frame->SelectRecord(KVDemoDBId, smd);
        QVERIFY(elementTypes->isEnabled());
        QVERIFY(!baseParams->isEnabled());
        QVERIFY(!prices->isEnabled());
        QVERIFY(copyBaseParams->isEnabled());
        // Ctrl+E passes the class key and asks for base parameters too.
        QTest::keyClick(frame->ListView(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(openedId, smd);
        QVERIFY(withBaseParams);

        // Enter offers what the class can show, the card first.
        openedId = 0;
        QStringList offered;
        // Lists the offered modes, here the card and the element types command only, and row 1
        // picks the element types command.
        AnswerModal<TfrmOpenDataMode>([&](TfrmOpenDataMode *ADialog) {
            auto *list = ADialog->findChild<QListWidget *>();
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            list->setCurrentRow(1);
            ADialog->SelectButtonClick();
        });
        // Return on the selected node opens the mode dialog answered above.
        QTest::keyClick(frame->ListView(), Qt::Key_Return);
        services = installed;
        QCOMPARE(offered, SL({"Редактирование/просмотр класса", "Типы элементов по классу"}));
        QCOMPARE(openedId, smd);
    }

    void copyBaseParametersThroughTheSelectDialog()
    {
        TBook b(NewClassesDatabase());
        T_frmClass *frame = qobject_cast<T_frmClass *>(b.Open()->Frame());
        QVERIFY(frame);
        frame->SelectRecord(1011, 3);
        AnswerModal<TfrmSelectClass>([](TfrmSelectClass *ADialog) {
            // Nothing is left out here: the class itself may be picked.
            QVERIFY(Node(ADialog->Frame(), 1011, 3).isValid());
            ADialog->Frame()->SelectRecord(1011, 4);
            ADialog->accept();
        });
        // Triggering the action opens the select dialog; once class 4 is chosen, class 3 has two
        // base parameter rows.
        frame->CopyBaseParamAction()->trigger();
        QVERIFY(b.C.Messages.Messages().isEmpty());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_BASE_PARAM WHERE CLASSID = 3")), 2);
    }

    void sizesAreKeptPerWindowKind()
    {
        TBook b(NewClassesDatabase());
        TfrmBook *window = b.Open();
        QCOMPARE(window->minimumSize(), QSize(160, 180));
        // The default size of the classes window, above its minimum.
        QCOMPARE(window->size(), QSize(270, 300));
        window->resize(333, 222);
        window->close();
        // Closing the window stores its width under the 'RBW' parameter in CFG_LOCAL.
        QCOMPARE(b.Rows(QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 17 AND S_PARAM = 'RBW'")),
                 333);
        // No column widths for a tree.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE S_PARAM = 'CW'")), 0);
        TfrmSelectClass dialog(b.Host, 0, 0, 0, 0);
        // The select dialog does not take the 333 stored for the book window: it opens at 270,
        // with its toolbar hidden.
        QCOMPARE(dialog.width(), 270);
        QVERIFY(!dialog.Frame()->ToolBar()->isVisible());
    }
};

// Builds the QApplication the GUI tests need and runs each private slot in order.
QTEST_MAIN(TestGuiClassTree)
#include "test_gui_classtree.moc"

/*
 * Tests the analogue reference window and its card on a fresh demonstration database, driving them
 * as a user would. TDemo replaces the catalogue's class and element type select dialogs with
 * lambdas. They count each call and return the choice that ChooseNextClass or ChooseNextType set
 * last. A test therefore sets its choice before it calls a card's choose method. The three tests
 * open the window from the element type list, check the card's pickers row by row, and save
 * statements so that the open window follows. The window checks run through its frame, the card
 * checks through the card's inputs, and the stored result through SQL counts.
 */
#include "books/BookModel.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/core/ElementAnalogBook.h"
#include "catalogue/frmElementAnalog.h"
#include "catalogue/frmElementAnalogEdit.h"
#include "catalogue/frmElementType.h"
#include "schema/KVDemoData.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "widgets/KVWindowRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace KVBookTest;
using TSide = TfrmElementAnalogEdit::TSide;

namespace {

// The demonstration database with its keys by name, and select dialogs
// answered by the test: each choose button takes the choice set last.
struct TDemo : TBookFixture
{
    TDemo() : TBookFixture(KVCatalogueTest::NewDemoDatabase())
    {
        // The lambda ignores all its arguments. It counts one dialog and returns NextClass as it
        // stands, which is the default-constructed value until ChooseNextClass runs.
        KVCatalogueServices().SelectClass = [this](TKVBookHost &, quint32, quint32, quint32, quint32, QWidget *) {
            ++ClassDialogs;
            return NextClass;
        };
        KVCatalogueServices().SelectElementType = [this](TKVBookHost &, quint32, quint32, quint32, quint32,
                                                         QWidget *) {
            ++TypeDialogs;
            return NextType;
        };
    }
    // Installs the catalogue services again, so the lambdas that capture this fixture are replaced
    // when it is destroyed.
    ~TDemo() { KVInstallCatalogueServices(); }

    quint32 Type(const QString &AName) const
    {
        // The name goes into the SQL as a literal, so a caller must pass a type name that exists
        // in the demonstration data.
        return KVConnTest::Scalar(File, QStringLiteral("SELECT ID FROM T_ELEMENT_TYPE WHERE S_TYPENAME = '%1'").arg(AName))
            .toUInt();
    }
    quint32 ClassOf(const QString &ATypeName) const
    {
        // Gives the class id stored on the named element type. ChooseNextClass picks its class
        // through this lookup.
        return KVConnTest::Scalar(File, QStringLiteral("SELECT CLASSID FROM T_ELEMENT_TYPE WHERE S_TYPENAME = '%1'")
                                            .arg(ATypeName))
            .toUInt();
    }
    QString ClassName(quint32 AClassId) const
    {
        return KVConnTest::Scalar(File, QStringLiteral("SELECT S_NAME FROM T_CLASS WHERE ID = %1").arg(AClassId))
            .toString();
    }
    void ChooseNextClass(const QString &ATypeName)
    {
        const quint32 id = ClassOf(ATypeName);
        // The selection is marked as chosen, in the demonstration database, with the class id and
        // the name read back from T_CLASS. Choosing for "BC547B" therefore returns the class that
        // holds BC547B.
        NextClass = {true, KVDemoDBId, id, 0, ClassName(id)};
    }
    // Same shape as NextClass, with the element type id looked up by name and the given name as
    // the display text.
    void ChooseNextType(const QString &AName) { NextType = {true, KVDemoDBId, Type(AName), 0, AName}; }

    TfrmElementAnalog *Window(const QString &APrimary)
    {
        // Opens, or brings back, the analogue window whose primary element type is APrimary.
        return qobject_cast<TfrmElementAnalog *>(KVOpenReferenceBook_ElementAnalogs(Host, KVDemoDBId, Type(APrimary)));
    }
    TfrmElementAnalogEdit *NewCard(const QString &APrimary)
    {
        // Opens a card for a new statement: the statement's database and id are zero, and only the
        // primary element type is preset.
        return qobject_cast<TfrmElementAnalogEdit *>(
            KVOpenElementAnalogCard(Host, 0, 0, false, KVDemoDBId, Type(APrimary), 0, 0));
    }

    // Returned by the class select lambda, one value for every call until it is set again.
    TKVSelectedItemDBData NextClass;
    TKVSelectedItemDBData NextType;
    // Counters that the pickers test compares against the expected number of dialogs.
    int ClassDialogs = 0;
    int TypeDialogs = 0;
};

// Joins the four inputs in the order primary class, primary type, analogue class, analogue type. A
// new card for BC547B gives "<class>|BC547B||".
QString Inputs(const TfrmElementAnalogEdit *ACard)
{
    QStringList texts;
    for (const TSide side : {TfrmElementAnalogEdit::sdPrimary, TfrmElementAnalogEdit::sdAnalog})
        texts << ACard->ClassEdit(side)->text() << ACard->TypeEdit(side)->text();
    return texts.join(QLatin1Char('|'));
}

} // namespace

class TestGuiAnalogBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Shared setup for every test: the embedded engine, the Russian locale for the captions
        // compared below, and the real catalogue services.
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    // "Аналоги" of the element type list opens the window of the selected
    // element type as primary; a second command brings it to the front.
    void opensFromTheElementTypeList()
    {
        TDemo d;
        const quint32 classId = d.ClassOf(QStringLiteral("BC547B"));
        auto *list = qobject_cast<TfrmElementType *>(KVOpenElementTypesByClass(d.Host, KVDemoDBId, classId, false));
        QVERIFY(list);
        T_frmElementType *listFrame = list->ElementTypeFrame();
        // Finds the command by its caption in any toolbar of the list frame. If two actions share
        // the caption, the last one found is kept.
        QAction *analogs = nullptr;
        for (QToolBar *bar : listFrame->findChildren<QToolBar *>())
            for (QAction *action : bar->actions())
                if (action->text() == QStringLiteral("Аналоги"))
                    analogs = action;
        QVERIFY(analogs);
        // With no record selected the command is off. Selecting BC547B turns it on.
        QVERIFY(!analogs->isEnabled());
        listFrame->SelectRecord(KVDemoDBId, d.Type(QStringLiteral("BC547B")));
        QVERIFY(analogs->isEnabled());
        analogs->trigger();

        // Exactly one analogue window is registered after the first trigger.
        const QList<QWidget *> windows = d.Host.Registry().WindowsOfKind(KVElementAnalogWindowKind());
        QCOMPARE(windows.size(), 1);
        auto *window = qobject_cast<TfrmElementAnalog *>(windows.first());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("BC547B - Аналоги элемента"));
        T_frmElementAnalog *frame = window->ElementAnalogFrame();
        QStringList headers;
        for (int i = 0; i < frame->Model().columnCount(); ++i)
            headers << frame->Model().headerData(i, Qt::Horizontal).toString();
        QCOMPARE(headers, SL({"Базовый элемент", "Аналог", "Функционал", "Характеристики", "Корпус",
                              "Распиновка", "Описание"}));
        // Both rows show BC547B because the first column is the primary element of each statement.
        QCOMPARE(Captions(*frame), SL({"BC547B", "BC547B"}));

        // Picks the statement whose analogue is 2N3904, so that the copied name reads "primary -
        // analogue".
        const quint32 statement = KVConnTest::Scalar(d.File, QStringLiteral("SELECT ID FROM T_ELEMENT_ANALOG WHERE "
                                                                            "AELEMENTTYPEID = %1")
                                                                 .arg(d.Type(QStringLiteral("2N3904"))))
                                      .toUInt();
        frame->SelectRecord(KVDemoDBId, statement);
        frame->CopyName();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("BC547B - 2N3904"));

        analogs->trigger();
        // A second trigger for the same primary element type adds no window.
        QCOMPARE(d.Host.Registry().WindowsOfKind(KVElementAnalogWindowKind()).size(), 1);

        // Deleting the statement closes its open card without a question.
        QPointer<TfrmBookEdit> card = KVOpenElementAnalogCard(d.Host, KVDemoDBId, statement, false, 0, 0, 0, 0);
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("BC547B"));
        // Queues the answer to the delete question before DeleteItem asks it.
        d.C.Messages.QueueAnswer(mbYes);
        // The list view takes the focus before the delete, as it would when a user deletes from
        // the list.
        frame->ListView()->setFocus();
        frame->DeleteItem();
        // Polls until the card is gone, because its closing need not finish inside DeleteItem.
        QTRY_VERIFY(card.isNull());
        QCOMPARE(Captions(*frame), SL({"BC547B"}));
        // The delete question is the only message, so the open card closed without asking
        // anything.
        QCOMPARE(MessageTexts(d.C.Messages), SL({"Удалить запись?"}));
    }

    // The pickers of the card: a class clears its side's element type, an
    // element type needs its class, and the element type of the other side
    // clears this side and focuses it. Del clears as the input says.
    void pickers_data()
    {
        // Each step is "aclass"/"pclass", "atype:<name>"/"ptype:<name>", "del:<input>" or
        // "enter:<input>:<name>". A leading 'a' means the analogue side and 'p' the primary side.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("inputs");  // primary class|type|analogue class|type; %1: the class of BC547B
        QTest::addColumn<QString>("focused"); // the input that took the focus, empty: not checked
        QTest::addColumn<int>("typeDialogs");
        QTest::addColumn<bool>("modified");

        // A new card has only the primary side filled and is not modified.
        QTest::newRow("new card") << QStringList{} << QStringLiteral("%1|BC547B||") << QString() << 0 << false;
        QTest::newRow("analogue") << SL({"aclass", "atype:2N3904"}) << QStringLiteral("%1|BC547B|%1|2N3904")
                                  << QString() << 1 << true;
        // Choosing the primary element type as its own analogue leaves the analogue type empty and
        // puts the focus on that input.
        QTest::newRow("analogue is the primary")
            << SL({"aclass", "atype:BC547B"}) << QStringLiteral("%1|BC547B|%1|") << QStringLiteral("AnalogTypeEdit")
            << 1 << true;
        // Choosing the analogue's type on the primary side clears the primary type. The focus goes
        // there, and this row opens two type dialogs.
        QTest::newRow("primary is the analogue")
            << SL({"aclass", "atype:2N3904", "ptype:2N3904"}) << QStringLiteral("%1||%1|2N3904")
            << QStringLiteral("PrimaryTypeEdit") << 2 << true;
        QTest::newRow("class clears the type")
            << SL({"pclass"}) << QStringLiteral("%1|||") << QString() << 0 << true;
        // Without a class on the analogue side no type dialog opens, the card stays unmodified,
        // and the focus moves to the class input.
        QTest::newRow("type without class focuses the class")
            << SL({"atype:2N3904"}) << QStringLiteral("%1|BC547B||") << QStringLiteral("AnalogClassEdit") << 0
            << false;
        // Del in the class input clears that class and its type. Del in the type input clears only
        // the type.
        QTest::newRow("Del in the class input")
            << SL({"del:PrimaryClassEdit"}) << QStringLiteral("|||") << QString() << 0 << true;
        QTest::newRow("Del in the type input")
            << SL({"del:PrimaryTypeEdit"}) << QStringLiteral("%1|||") << QString() << 0 << true;
        // Return in the type input opens the type dialog just as the choose button does.
        QTest::newRow("Enter in the type input chooses")
            << SL({"aclass", "enter:AnalogTypeEdit:2N3904"}) << QStringLiteral("%1|BC547B|%1|2N3904")
            << QString() << 1 << true;
    }
    void pickers()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, inputs);
        QFETCH(QString, focused);
        QFETCH(int, typeDialogs);
        QFETCH(bool, modified);
        TDemo d;
        TfrmElementAnalogEdit *card = d.NewCard(QStringLiteral("BC547B"));
        QVERIFY(card);
        for (const QString &step : steps) {
            // For "enter:AnalogTypeEdit:2N3904", parts[1] is the input's object name and parts[2]
            // is the type to choose.
            const QStringList parts = step.split(QLatin1Char(':'));
            if (parts[0] == QLatin1String("aclass") || parts[0] == QLatin1String("pclass")) {
                d.ChooseNextClass(QStringLiteral("BC547B"));
                card->ChooseClass(parts[0][0] == QLatin1Char('a') ? TfrmElementAnalogEdit::sdAnalog
                                                                  : TfrmElementAnalogEdit::sdPrimary);
            } else if (parts[0] == QLatin1String("atype") || parts[0] == QLatin1String("ptype")) {
                d.ChooseNextType(parts[1]);
                card->ChooseElementType(parts[0][0] == QLatin1Char('a') ? TfrmElementAnalogEdit::sdAnalog
                                                                        : TfrmElementAnalogEdit::sdPrimary);
            } else if (parts[0] == QLatin1String("del")) {
                // Finds the input by object name, so the steps must use the names the card gives
                // its inputs.
                QTest::keyClick(card->findChild<QLineEdit *>(parts[1]), Qt::Key_Delete);
            } else if (parts[0] == QLatin1String("enter")) {
                d.ChooseNextType(parts[2]);
                QTest::keyClick(card->findChild<QLineEdit *>(parts[1]), Qt::Key_Return);
            }
        }
        // Every class pick in this test uses the class of BC547B, so %1 stands for that one name
        // throughout.
        QCOMPARE(Inputs(card), inputs.replace(QStringLiteral("%1"), d.ClassName(d.ClassOf(QStringLiteral("BC547B")))));
        if (!focused.isEmpty()) {
            QVERIFY(card->focusWidget());
            QCOMPARE(card->focusWidget()->objectName(), focused);
        }
        QCOMPARE(d.TypeDialogs, typeDialogs);
        QCOMPARE(card->ModifedData(), modified);
        // No picker step may raise a message box.
        QCOMPARE(d.C.Messages.Count(), 0);
        // Closes the card without a save question, which matters where the card is modified.
        KVForciblyClose(card);
    }

    // Saving: a missing input takes the focus and nothing is stored; a
    // complete statement is inserted, grades as ordinals, and the open
    // window of its primary element type shows it.
    void saveReachesTheOpenWindow()
    {
        TDemo d;
        TfrmElementAnalog *window = d.Window(QStringLiteral("BD139"));
        QVERIFY(window);
        // BD139 starts with one statement in the demonstration data.
        QCOMPARE(Captions(*window->ElementAnalogFrame()).size(), 1);
        const int before = d.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_ANALOG"));
        TfrmElementAnalogEdit *card = d.NewCard(QStringLiteral("BD139"));
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("Новый аналог"));
        // The analogue side is empty, so saving fails, the focus goes to the analogue class input
        // and no row is added.
        QVERIFY(!card->SaveItem());
        QCOMPARE(card->focusWidget()->objectName(), QStringLiteral("AnalogClassEdit"));
        QCOMPARE(d.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_ANALOG")), before);

        d.ChooseNextClass(QStringLiteral("BD140"));
        card->ChooseClass(TfrmElementAnalogEdit::sdAnalog);
        d.ChooseNextType(QStringLiteral("BD140"));
        card->ChooseElementType(TfrmElementAnalogEdit::sdAnalog);
        // The combo indices are stored as they are (case 2, pinout 4). The untouched functional
        // box gives 0.
        card->CaseBox()->setCurrentIndex(2);
        card->PinoutBox()->setCurrentIndex(4);
        card->TextEdit()->setText(QStringLiteral("Комплементарная пара"));
        QVERIFY(card->SaveItem());
        // After the save, the title changes from "Новый аналог" to the primary element type's
        // name.
        QCOMPARE(card->windowTitle(), QStringLiteral("BD139"));
        QCOMPARE(d.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_ANALOG WHERE ID = %1 AND V_FUNCTIONAL = 0 "
                                       "AND V_CASE = 2 AND V_PINOUT = 4 AND S_TEXT = 'Комплементарная пара'")
                            .arg(card->Id())),
                 1);
        // The open window for BD139 gains the new row without being reopened.
        QCOMPARE(Captions(*window->ElementAnalogFrame()), SL({"BD139", "BD139"}));

        // Moving the statement to another primary element type takes its
        // row out of this window.
        d.ChooseNextClass(QStringLiteral("КТ814Г"));
        // Changing the primary side to КТ814Г and saving again changes the title, and the row
        // leaves the BD139 window.
        card->ChooseClass(TfrmElementAnalogEdit::sdPrimary);
        d.ChooseNextType(QStringLiteral("КТ814Г"));
        card->ChooseElementType(TfrmElementAnalogEdit::sdPrimary);
        QVERIFY(card->SaveItem());
        QCOMPARE(card->windowTitle(), QStringLiteral("КТ814Г"));
        QCOMPARE(Captions(*window->ElementAnalogFrame()), SL({"BD139"}));
        QCOMPARE(d.C.Messages.Count(), 0);
        KVForciblyClose(card);
    }
};

QTEST_MAIN(TestGuiAnalogBook)
#include "test_gui_analogbook.moc"

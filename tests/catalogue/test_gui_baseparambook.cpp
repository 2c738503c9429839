/*
 * Tests the base parameter reference window, its card and its select dialog. Most tests use a
 * fresh base parameter database with database id 1011 and classes 1 and 2; one uses a
 * demonstration database that is built once. TBook opens windows and cards through the reference
 * book entry points and finds the card of a new record in the window registry. ChooseUnitInDialog
 * answers the modal units dialog before clicking the card's unit button. The tests check captions,
 * stored rows through SQL and the queued messages, and they close every window they open.
 */
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"
#include "widgets/frmHelp.h"
#include "books/BookModel.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/core/BaseParamBook.h"
#include "catalogue/frmBaseParam.h"
#include "catalogue/frmBaseParamEdit.h"
#include "schema/KVDemoData.h"
#include "schema/KVSchema.h"
#include "tests/catalogue/BaseParamTestSupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVBaseParamTest;

namespace {

// The base parameter database and the windows of its classes.
struct TBook : TBookFixture
{
    // The default argument runs for each fixture, so each TBook gets its own new base parameter
    // database unless a file is passed.
    explicit TBook(const QString &AFile = NewBaseParamDatabase()) : TBookFixture(AFile) {}

    TfrmBaseParam *Open(quint32 AClassId = 1)
    {
        // Opens, or returns the already open, window for AClassId in database 1011. Class 1 is the
        // default.
        return qobject_cast<TfrmBaseParam *>(KVOpenReferenceBook_BaseParams(Host, 1011, AClassId));
    }
    TfrmBaseParamEdit *Card(quint32 AId, quint32 AClassId = 1)
    {
        // Opens the card of existing record AId, with its class also in database 1011.
        return qobject_cast<TfrmBaseParamEdit *>(KVOpenBaseParamCard(Host, 1011, AId, false, 1011, AClassId));
    }
    // The one card of a new record that is open.
    TfrmBaseParamEdit *NewCard()
    {
        // Returns null unless exactly one card of a base parameter is registered, so a test sees
        // at once when New or Copy opened none or more than one.
        const QList<QWidget *> cards = Host.Registry().WindowsOfKind(KVBaseParamCardKind());
        return cards.size() == 1 ? qobject_cast<TfrmBaseParamEdit *>(cards.first()) : nullptr;
    }
};

// Chooses the unit AUnitId in the units select dialog that the card's
// button opens.
void ChooseUnitInDialog(TfrmBaseParamEdit *ACard, quint32 AUnitDBId, quint32 AUnitId)
{
    // The answer is registered before the click, because the click opens the dialog modally and
    // returns only after it is closed.
    AnswerModal<TfrmSelectBook>([AUnitDBId, AUnitId](TfrmSelectBook *ADialog) {
        ADialog->Frame()->SelectRecord(AUnitDBId, AUnitId);
        ADialog->Buttons()->AcceptButton()->click();
    });
    ACard->UnitButton()->click();
}

QAction *RewriteAction(T_frmBook *AFrame)
{
    // Looked up by object name, so any frame, a dialog's frame included, can be checked for the
    // action.
    return AFrame->findChild<QAction *>(QStringLiteral("UpdateUPIDAndUnitAction"));
}

// The demonstration database, made once.
const QString &DemoFile()
{
    // A function-local static is initialised on the first call only. Later tests reuse the same
    // file, and the database is not rebuilt.
    static const QString file = [] {
        const QString path = KVTest::TempPath(QStringLiteral("demo"));
        KVCreateDatabase(path, KVDemoDBId, KVDemoDescription(), KVFillDemoDatabase);
        return path;
    }();
    return file;
}

} // namespace

class TestGuiBaseParamBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void opensOneWindowPerClass()
    {
        TBook b;
        TfrmBaseParam *window = b.Open();
        QVERIFY(window);
        T_frmBook *frame = window->Frame();
        // Reports inconsistent model signals or indexes as test failures for as long as the tester
        // lives.
        QAbstractItemModelTester tester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(window->windowTitle(), QStringLiteral("Транзисторы - Базовые параметры"));
        QCOMPARE(Captions(*frame), SL({"Uce (V)", "h21", "Ic (A)"}));
        // The count panel reads "Записей 3 " for the three parameters of class 1.
        QCOMPARE(frame->CountPanel()->text(), QStringLiteral("Записей 3 "));
        QCOMPARE(window->minimumSize(), QSize(300, 180));
        // Again for the same class: the same window; through the catalogue's
        // services too.
        QCOMPARE(b.Open(), window);
        KVInstallCatalogueServices();
        KVCatalogueServices().BaseParamsOfClass(b.Host, 1011, 1);
        QCOMPARE(b.Host.Registry().WindowsOfKind(KVBaseParamWindowKind()).size(), 1);
        TfrmBaseParam *other = b.Open(2);
        QVERIFY(other && other != window);
        QCOMPARE(other->windowTitle(), QStringLiteral("Резисторы - Базовые параметры"));
        QCOMPARE(Captions(*other->Frame()), SL({"R"}));

        // Filtering by a word of the description.
        frame->FilterEdit()->setText(QStringLiteral("усиления"));
        frame->ApplyFilter();
        QCOMPARE(Captions(*frame), SL({"h21"}));
        frame->ResetFilter();
        // Record 1 is Uce. Its copied name is the caption followed by the description in brackets.
        frame->SelectRecord(1011, 1);
        frame->CopyName();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Uce (V) [Напряжение коллектор-эмиттер]"));
        window->close();
        other->close();
    }

    void opensAClassOfTheDemoDatabase()
    {
        const QString file = DemoFile();
        TBookFixture b(file);
        QVERIFY(b.C.Dm->GetDBConnected());
        const quint32 classId = KVConnTest::Scalar(file, QStringLiteral("SELECT ID FROM T_CLASS "
                                                                       "WHERE S_NAME = 'Резисторы переменные'"))
                                    .toUInt();
        // A zero id would mean the demonstration data has no class of that name.
        QVERIFY(classId != 0);
        auto *window = qobject_cast<TfrmBaseParam *>(KVOpenReferenceBook_BaseParams(b.Host, KVDemoDBId, classId));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Резисторы переменные - Базовые параметры"));
        QCOMPARE(Captions(*window->Frame()), SL({"Сопротивление (Ом)", "Мощность (Вт)", "Характеристика"}));
        const QAbstractItemModel &model = window->Frame()->Model();
        // Row 1, column 2 shows the value selection mode as text, and column 2 is headed "Отбор
        // значения".
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("только максимальное"));
        QCOMPARE(model.index(2, 3).data().toString(), QStringLiteral("CURVE"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Отбор значения"));
        window->close();
    }

    void aNewCardRefusesAnEmptyUPIdOrName()
    {
        TBook b;
        TfrmBaseParam *window = b.Open();
        window->Frame()->NewItem();
        TfrmBaseParamEdit *card = b.NewCard();
        QVERIFY(card);
        QVERIFY(QTest::qWaitForWindowActive(card));
        // A new card starts with a default name, the window's class and the first of 16 value
        // selection modes.
        QCOMPARE(card->NameEdit()->text(), QStringLiteral("Новый базовый параметр"));
        QCOMPARE(card->ClassEdit()->text(), QStringLiteral("Транзисторы"));
        QCOMPARE(card->SelectValueTypeBox()->count(), 16);
        QCOMPARE(card->SelectValueTypeBox()->currentIndex(), 0);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM T_BASE_PARAM");
        const int before = b.Rows(count);

        // A UPID of spaces only counts as empty. The save is refused and the focus goes to the
        // UPID input.
        card->UPIdEdit()->setText(QStringLiteral("   "));
        QVERIFY(!card->SaveItem());
        QVERIFY(card->UPIdEdit()->hasFocus());
        card->UPIdEdit()->setText(QStringLiteral("IB"));
        // A name of one space is refused in the same way, and neither refusal stores a row.
        card->NameEdit()->setText(QStringLiteral(" "));
        QVERIFY(!card->SaveItem());
        QVERIFY(card->NameEdit()->hasFocus());
        QCOMPARE(b.Rows(count), before);

        card->NameEdit()->setText(QStringLiteral("Ib"));
        QVERIFY(card->SaveItem());
        QCOMPARE(b.Rows(count), before + 1);
        // The saved record appears last in the list, and the card takes its name as the title.
        QCOMPARE(Captions(*window->Frame()).last(), QStringLiteral("Ib"));
        QCOMPARE(card->windowTitle(), QStringLiteral("Ib"));
        card->ForciblyCloseItem();
        window->close();
    }

    void aCopyGoesIntoTheClassOfItsSource()
    {
        TBook b;
        TfrmBaseParam *window = b.Open();
        window->Frame()->SelectRecord(1011, 1);
        // Copying record 1 opens a new card filled from it: the name, the unit and the class.
        window->Frame()->CopyItem();
        TfrmBaseParamEdit *card = b.NewCard();
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("Новый базовый параметр"));
        QCOMPARE(card->NameEdit()->text(), QStringLiteral("Uce"));
        QCOMPARE(card->UnitEdit()->text(), QStringLiteral("V"));
        QCOMPARE(card->ClassEdit()->text(), QStringLiteral("Транзисторы"));
        card->NameEdit()->setText(QStringLiteral("Ucb"));
        QVERIFY(card->SaveItem());
        // Only the name was changed. The stored class 1, unit 1 and UPID UCE come from the source.
        QCOMPARE(Rows(b.File, QStringLiteral("SELECT CLASSID, UNITID, UPID FROM T_BASE_PARAM WHERE ID = %1")
                                  .arg(card->Id())),
                 QStringList{QStringLiteral("1|1|UCE")});
        QCOMPARE(Captions(*window->Frame()).last(), QStringLiteral("Ucb (V)"));
        // A new base parameter binds nothing yet: its first save asks nothing.
        QCOMPARE(b.C.Messages.Count(), 0);
        card->ForciblyCloseItem();
        window->close();
    }

    void aNewCardNeedsItsClass()
    {
        TBook b;
        // Class 99 does not exist. No card opens, the not-found message is shown and no window is
        // registered.
        QVERIFY(!KVOpenBaseParamCard(b.Host, 0, 0, false, 1011, 99));
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{QStringLiteral("Object DBID:1011, ID:99 not found in DataBase")});
        QCOMPARE(b.Host.Registry().Count(), 0);
    }

    void theUPIdIsTypedInUpperCase()
    {
        TBook b;
        TfrmBaseParamEdit *card = b.Card(3);
        QVERIFY(card);
        QLineEdit *upid = card->UPIdEdit();
        upid->setFocus();
        upid->clear();
        // Lower-case keys are stored upper-case: "ic2" becomes "IC2".
        QTest::keyClicks(upid, QStringLiteral("ic2"));
        QCOMPARE(upid->text(), QStringLiteral("IC2"));
        upid->setCursorPosition(1);
        // Inserting at position 1 gives "IBC2" and leaves the cursor just after the new letter.
        QTest::keyClick(upid, Qt::Key_B);
        QCOMPARE(upid->text(), QStringLiteral("IBC2"));
        QCOMPARE(upid->cursorPosition(), 2);
        // The length limit holds as typed.
        QTest::keyClicks(upid, QStringLiteral("abcdefghijklmnopq"));
        QCOMPARE(upid->text().size(), 16);
        QCOMPARE(upid->text(), upid->text().toUpper());
        QVERIFY(card->ModifedData());
        card->ForciblyCloseItem();
    }

    void savingCarriesTheUnitIntoBoundParametersAndTheWindowFollows()
    {
        TBook b;
        // The test uses these two option values. With them, changing the unit asks one question
        // and the UPID is carried without a question.
        b.C.Dm->Options().ChangeUnitOnBaseParam = 1;
        b.C.Dm->Options().ChangeUPIDOnBaseParam = 2;
        TfrmBaseParam *window = b.Open();
        TfrmBaseParam *other = b.Open(2);
        T_frmBook *frame = window->Frame();
        frame->SelectRecord(1011, 1);
        frame->OpenItem();
        TfrmBaseParamEdit *card = b.Card(1);
        QVERIFY(card);
        QCOMPARE(b.Host.Registry().WindowsOfKind(KVBaseParamCardKind()).size(), 1);
        QCOMPARE(card->UnitEdit()->text(), QStringLiteral("V"));

        // Unit umV from database 0 replaces V on the card and marks the card modified.
        ChooseUnitInDialog(card, 0, umV);
        QCOMPARE(card->UnitEdit()->text(), QStringLiteral("mV"));
        QVERIFY(card->ModifedData());
        card->UPIdEdit()->setText(QStringLiteral("VCE"));
        b.C.Messages.QueueAnswer(mbYes);
        card->SaveAction()->trigger();
        QVERIFY(!card->ModifedData());
        // The unit question, answered Yes, comes first, then the report that three records were
        // updated.
        QCOMPARE(MessageTexts(b.C.Messages),
                 QStringList({KVBaseParamText::UnitQuestion(), QStringLiteral("Обновлено записей: 3")}));
        // All five parameters bound to record 1 now carry VCE. Four of them carry mV, while one
        // still shows "-".
        QCOMPARE(BoundParams(b.File, 1), SL({"mV|VCE", "mV|VCE", "-|VCE", "mV|VCE", "mV|VCE"}));
        QCOMPARE(Captions(*frame).first(), QStringLiteral("Uce (mV)"));
        QCOMPARE(frame->Model().index(0, 3).data().toString(), QStringLiteral("VCE"));
        // The class 2 window is not touched by the save.
        QCOMPARE(Captions(*other->Frame()), SL({"R"}));

        // The next save compares against what was saved: nothing to carry.
        b.C.Messages.Clear();
        card->DescriptionEdit()->setText(QStringLiteral("Uкэ"));
        QVERIFY(card->SaveItem());
        QCOMPARE(b.C.Messages.Count(), 0);
        QCOMPARE(frame->Model().index(0, 1).data().toString(), QStringLiteral("Uкэ"));
        card->ForciblyCloseItem();
        window->close();
        other->close();
    }

    void aUnitTheDataBaseMayNotReferToIsWarnedAbout()
    {
        TBook b;
        TfrmBaseParamEdit *card = b.Card(2);
        QVERIFY(card);
        QCOMPARE(card->UnitEdit()->text(), QString());
        // A unit from database 1000 raises this warning, yet the card keeps the unit.
        ChooseUnitInDialog(card, 1000, ukV);
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{QStringLiteral("Недопустимый базовый объект")});
        QCOMPARE(b.C.Messages.Last().Type, mtWarning);
        // The choice stays.
        QCOMPARE(card->UnitEdit()->text(), QStringLiteral("kV"));
        b.C.Messages.Clear();
        // A unit from database 0 raises no warning.
        ChooseUnitInDialog(card, 0, uV);
        QCOMPARE(b.C.Messages.Count(), 0);
        // Del on the field clears the unit.
        QTest::keyClick(card->UnitEdit(), Qt::Key_Delete);
        QCOMPARE(card->UnitEdit()->text(), QString());
        card->ForciblyCloseItem();
    }

    void rewriteActionInItsSubmenu()
    {
        TBook b;
        TfrmBaseParam *window = b.Open();
        T_frmBook *frame = window->Frame();
        QAction *rewrite = RewriteAction(frame);
        QVERIFY(rewrite);
        QMenu *submenu = nullptr;
        // Finds the submenu by its title among the popup menu's actions. The rewrite action must
        // be its only entry.
        for (QAction *item : frame->PopupMenu()->actions()) {
            if (item->menu() && item->menu()->title() == QStringLiteral("Дополнительные функции"))
                submenu = item->menu();
        }
        QVERIFY(submenu);
        QCOMPARE(submenu->actions(), QList<QAction *>{rewrite});
        QCOMPARE(rewrite->text(), QStringLiteral("&Обновить UPID и единицу измерения во всех связанных параметрах"));
        // Off with no selection, on once record 2 is selected.
        QVERIFY(!rewrite->isEnabled());

        frame->SelectRecord(1011, 2);
        QVERIFY(rewrite->isEnabled());
        rewrite->trigger();
        // Record 2 updates one bound parameter, and the result is reported as information.
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{QStringLiteral("Обновлено записей: 1")});
        QCOMPARE(b.C.Messages.Last().Type, mtInformation);
        QCOMPARE(BoundParams(b.File, 2), SL({"-|HFE", "mV|P7"}));

        b.C.Messages.Clear();
        frame->SelectRecord(1011, 3);
        rewrite->trigger();
        // Record 3 has nothing to update, and that result is a warning.
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{QStringLiteral("Записи не были обновлены")});
        QCOMPARE(b.C.Messages.Last().Type, mtWarning);
        window->close();

        // A read-only database offers no rewrite.
        b.C.Dm->Options().ReadOnlyInForce = true;
        window = b.Open();
        window->Frame()->SelectRecord(1011, 2);
        QVERIFY(!RewriteAction(window->Frame())->isEnabled());
        window->close();
    }

    void windowsOfAClassCloseWithIt()
    {
        TBook b;
        // Guarded pointers, because closing may delete the windows.
        QPointer<TfrmBaseParam> window = b.Open();
        QPointer<TfrmBaseParam> other = b.Open(2);
        QPointer<TfrmBaseParamEdit> card = b.Card(1);
        QPointer<TfrmBaseParamEdit> otherCard = b.Card(4, 2);
        QVERIFY(window && other && card && otherCard);
        // Closing the dependents of class 1 closes its window and card, and leaves class 2's
        // window and card open.
        KVCloseRecordDependents(b.Host, TKVBaseParamBookData::ClassKind(), 1011, 1);
        QVERIFY(!window || !window->isVisible());
        QVERIFY(!card || !card->isVisible());
        QVERIFY(other && other->isVisible());
        QVERIFY(otherCard && otherCard->isVisible());

        // Deleting a base parameter closes its card; a referenced one stays.
        QPointer<TfrmBaseParamEdit> icCard = b.Card(3);
        QVERIFY(icCard);
        window = b.Open();
        window->Frame()->SelectRecord(1011, 3);
        b.C.Messages.QueueAnswer(mbYes);
        // Record 3 (Ic) is deleted after Yes, and its open card closes.
        window->Frame()->DeleteItem();
        QVERIFY(!icCard || !icCard->isVisible());
        QCOMPARE(Captions(*window->Frame()), SL({"Uce (V)", "h21"}));
        window->Frame()->SelectRecord(1011, 1);
        b.C.Messages.QueueAnswer(mbYes);
        window->Frame()->DeleteItem();
        // Record 1 is referenced by bound parameters, so its delete is refused with this message
        // and the list stays as it was.
        QCOMPARE(MessageTexts(b.C.Messages).last(),
                 QStringLiteral("Запись не может быть удалена, пока на нее ссылаются другие записи в базе данных"));
        QCOMPARE(Captions(*window->Frame()), SL({"Uce (V)", "h21"}));
        otherCard->ForciblyCloseItem();
        other->close();
        window->close();
    }

    void helpTopicsHavePages()
    {
        TBook b;
        TfrmBaseParamEdit *card = b.Card(1);
        QVERIFY(card);
        // Both the book's topic and the card's topic must have a help page. A failure names the
        // topic.
        for (const QString &topic : {TKVBaseParamBookData(1011, 1).HelpTopic(), card->HelpTopic()})
            QVERIFY2(KVHelpTopicExists(topic), qPrintable(topic));
        QCOMPARE(card->HelpTopic(), QStringLiteral("CardBaseParam"));
        card->ForciblyCloseItem();
    }

    void selectDialogOfOneClass()
    {
        TBook b;
        // A dialog for class 1 of database 1011 with record 2 preselected, so h21 is the current
        // record.
        TfrmSelectBaseParam dialog(b.Host, 1011, 1, 1011, 2);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Выбор базового параметра"));
        // At least the book's width, wider when its columns need it.
        QVERIFY(dialog.width() >= 500);
        // The select dialog hides the book toolbar and keeps the rewrite action off.
        QVERIFY(!dialog.Frame()->ToolBar()->isVisible());
        QVERIFY(!RewriteAction(dialog.Frame())->isEnabled());
        dialog.show();
        QCOMPARE(Captions(*dialog.Frame()), SL({"Uce (V)", "h21", "Ic (A)"}));
        QCOMPARE(dialog.Frame()->SelectedItemDBData().Id, 2u);
        dialog.Buttons()->AcceptButton()->click();
        QVERIFY(dialog.Result().Select);
        QCOMPARE(dialog.Result().Id, 2u);
        QCOMPARE(dialog.Result().Name, QStringLiteral("h21"));

        // Through the catalogue's services, cancelled.
        KVInstallCatalogueServices();
        // The modal answer cancels, so the services call returns a result not marked as selected.
        AnswerModal<TfrmSelectBook>([](TfrmSelectBook *ADialog) { ADialog->Buttons()->CancelButton()->click(); });
        const TKVSelectedItemDBData cancelled = KVCatalogueServices().SelectBaseParam(b.Host, 1011, 1, 1011, 1, nullptr);
        QVERIFY(!cancelled.Select);
    }
};

QTEST_MAIN(TestGuiBaseParamBook)
#include "test_gui_baseparambook.moc"

// Choice fields of the cards take typing: a name that equals one record, or
// that only one record holds, takes that record; any other text opens the
// select dialog filtered by it, and nothing is taken that was not chosen.

#include "books/ChoiceTyping.h"
#include "books/frmBookWindow.h"
#include "catalogue/frmBaseParam.h"
#include "catalogue/frmBaseParamEdit.h"
#include "widgets/frmButtonRow.h"
#include "tests/catalogue/BaseParamTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace KVBookTest;
using namespace KVBaseParamTest;

namespace {

// Units beside those of the base parameter database: two beginning alike,
// one written with Ё.
QString NewUnitsDatabase()
{
    const QString file = NewBaseParamDatabase();
    KVConnTest::Execute(file, {
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (0, 5, 'шт', 'Штука')"),
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (0, 6, 'шт/м', 'Штук на метр')"),
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (0, 7, 'Ёмк', 'Ёмкость')"),
    });
    return file;
}

struct TCard : TBookFixture
{
    TCard() : TBookFixture(NewUnitsDatabase())
    {
        // Base parameter 3 "Ic" is in A.
        Card = qobject_cast<TfrmBaseParamEdit *>(KVOpenBaseParamCard(Host, 1011, 3, false, 1011, 1));
        if (!Card)
            return;
        Card->window()->activateWindow();
        QTest::qWaitForWindowActive(Card->window());
        Card->UnitEdit()->setFocus();
    }
    ~TCard()
    {
        if (Card)
            Card->ForciblyCloseItem();
    }
    QString StoredUnit()
    {
        const QStringList rows = KVBaseParamTest::Rows(File, QStringLiteral("SELECT TU.S_PREFIX FROM T_BASE_PARAM B LEFT JOIN T_UNIT TU "
                                                           "ON TU.DBID = B.UNITDBID AND TU.ID = B.UNITID WHERE B.ID = 3"));
        return rows.value(0);
    }

    TfrmBaseParamEdit *Card = nullptr;
};

// Typing as the keyboard does, one character at a time.
void Type(QWidget *AWidget, const QString &AText)
{
    for (const QChar c : AText)
        QTest::sendKeyEvent(QTest::Click, AWidget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Enter as the keyboard sends it: to the list of offered names while it is
// open.
void Enter(QLineEdit *AEdit)
{
    QWidget *popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : static_cast<QWidget *>(AEdit), Qt::Key_Return);
}

TKVChoiceTyping *TypingOf(QLineEdit *AEdit)
{
    return AEdit->findChild<TKVChoiceTyping *>();
}

} // namespace

class TestGuiChoiceTyping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // Enter takes the one record the text names: equal to it (letter case
    // aside, Ё as Е) even when others hold it, or the only one holding it.
    void enterTakesTheOneMatch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");
        QTest::newRow("equal") << QStringLiteral("шт") << QStringLiteral("шт");
        QTest::newRow("equal, other case") << QStringLiteral("ШТ") << QStringLiteral("шт");
        QTest::newRow("equal beside longer ones") << QStringLiteral("v") << QStringLiteral("V");
        QTest::newRow("ye for yo") << QStringLiteral("емк") << QStringLiteral("Ёмк");
        QTest::newRow("only one begins so") << QStringLiteral("Ём") << QStringLiteral("Ёмк");
        QTest::newRow("only one holds it") << QStringLiteral("/м") << QStringLiteral("шт/м");
    }
    void enterTakesTheOneMatch()
    {
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        TCard c;
        QVERIFY(c.Card);
        QLineEdit *edit = c.Card->UnitEdit();
        QCOMPARE(edit->text(), QStringLiteral("A"));
        QVERIFY(!edit->isReadOnly());
        edit->selectAll();
        Type(edit, typed);
        QCOMPARE(edit->text(), typed);
        QVERIFY(TypingOf(edit)->Typed());
        Enter(edit);
        QCOMPARE(edit->text(), taken);
        QVERIFY(!TypingOf(edit)->Typed());
        QVERIFY(c.Card->ModifedData());
        QCOMPARE(c.C.Messages.Count(), 0);
        QVERIFY(c.Card->SaveItem());
        QCOMPARE(c.StoredUnit(), taken);
    }

    // A name is taken from the offered list only when the user moves to it.
    void aNameIsPickedFromTheList()
    {
        TCard c;
        QLineEdit *edit = c.Card->UnitEdit();
        edit->selectAll();
        Type(edit, QStringLiteral("ш"));
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(edit->text(), QStringLiteral("шт/м"));
        QVERIFY(!TypingOf(edit)->Typed());
        QVERIFY(c.Card->ModifedData());
    }

    // Leaving the field settles it as Enter does; so does saving.
    void leavingOrSavingTakesTheMatch()
    {
        TCard c;
        QLineEdit *edit = c.Card->UnitEdit();
        edit->selectAll();
        Type(edit, QStringLiteral("шт"));
        c.Card->DescriptionEdit()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!TypingOf(edit)->Typed());
        QCOMPARE(edit->text(), QStringLiteral("шт"));
        QCOMPARE(c.C.Messages.Count(), 0);

        edit->setFocus();
        edit->selectAll();
        Type(edit, QStringLiteral("mv"));
        QVERIFY(c.Card->SaveItem());
        QCOMPARE(edit->text(), QStringLiteral("mV"));
        QCOMPARE(c.StoredUnit(), QStringLiteral("mV"));
    }

    // The names offered while typing: those beginning with the text first.
    void completionsBeginningFirst()
    {
        TCard c;
        TKVChoiceTyping *typing = TypingOf(c.Card->UnitEdit());
        QVERIFY(typing);
        QCOMPARE(typing->Completions(QStringLiteral("ш")), (QStringList{QStringLiteral("шт"), QStringLiteral("шт/м")}));
        QCOMPARE(typing->Completions(QStringLiteral("ЕМ")), QStringList{QStringLiteral("Ёмк")});
        QCOMPARE(typing->Completions(QStringLiteral("v")),
                 (QStringList{QStringLiteral("V"), QStringLiteral("mV"), QStringLiteral("kV")}));
        QCOMPARE(typing->Completions(QStringLiteral("xyz")), QStringList());
    }

    // A text that names several records or none opens the select dialog
    // filtered by it; cancelled, the field shows its unit again and nothing
    // changed; chosen there, the chosen unit is taken.
    void otherTextOpensTheFilteredDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown");
        QTest::newRow("two begin so") << QStringLiteral("шт/") << 1;
        QTest::newRow("several") << QStringLiteral("ш") << 2;
        QTest::newRow("none") << QStringLiteral("xyz") << 0;
    }
    void otherTextOpensTheFilteredDialog()
    {
        QFETCH(QString, typed);
        QFETCH(int, shown);
        TCard c;
        QLineEdit *edit = c.Card->UnitEdit();
        edit->selectAll();
        Type(edit, typed);
        // "шт/" is held by "шт/м" only: taken at once, no dialog.
        if (shown == 1) {
            Enter(edit);
            QCOMPARE(edit->text(), QStringLiteral("шт/м"));
            return;
        }
        bool asked = false;
        AnswerModal<TfrmSelectBook>([&](TfrmSelectBook *ADialog) {
            asked = true;
            QCOMPARE(ADialog->Frame()->FilterEdit()->text(), typed);
            QCOMPARE(ADialog->Frame()->ShownCount(), shown);
            ADialog->Buttons()->CancelButton()->click();
        });
        Enter(edit);
        QVERIFY(asked);
        QCOMPARE(edit->text(), QStringLiteral("A"));
        QVERIFY(!c.Card->ModifedData());
        QVERIFY(c.Card->SaveItem());
        QCOMPARE(c.StoredUnit(), QStringLiteral("A"));

        if (shown == 0)
            return;
        edit->selectAll();
        Type(edit, typed);
        AnswerModal<TfrmSelectBook>([](TfrmSelectBook *ADialog) {
            ADialog->Frame()->SelectRecord(0, 6);
            ADialog->Buttons()->AcceptButton()->click();
        });
        Enter(edit);
        QCOMPARE(edit->text(), QStringLiteral("шт/м"));
        // The next select dialog opens without a filter.
        AnswerModal<TfrmSelectBook>([](TfrmSelectBook *ADialog) {
            QCOMPARE(ADialog->Frame()->FilterEdit()->text(), QString());
            ADialog->Buttons()->CancelButton()->click();
        });
        c.Card->UnitButton()->click();
        QCOMPARE(edit->text(), QStringLiteral("шт/м"));
    }

    // Untouched, the field keeps its keys: Del clears the unit. While
    // typing, Del edits the text and Escape brings the unit back. A
    // read-only card takes no typing.
    void keysOfAnUntouchedField()
    {
        TCard c;
        QLineEdit *edit = c.Card->UnitEdit();
        edit->setCursorPosition(0);
        Type(edit, QStringLiteral("x"));
        QCOMPARE(edit->text(), QStringLiteral("xA"));
        edit->setCursorPosition(1);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("x"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), QStringLiteral("A"));
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QString());

        c.Card->UnitButton()->setEnabled(false);
        QVERIFY(edit->isReadOnly());
        Type(edit, QStringLiteral("шт"));
        QCOMPARE(edit->text(), QString());
    }
};

QTEST_MAIN(TestGuiChoiceTyping)
#include "test_gui_choicetyping.moc"

/*
 * Drives the pins window and the pin card of the catalogue through their public widgets, with a
 * new demonstration database for each test. Each test builds a TDemo fixture, which picks one
 * element type by SQL and opens its pins window as a user would, through the element type list's
 * "Выводы" command. The tests then trigger actions and compare list rows, enabled states, recorded
 * messages and database rows. Modal editors are answered by handlers registered with AnswerModal
 * before the click that opens them. initTestCase must run first, since it prepares the embedded
 * engine, the Russian locale and the catalogue services the windows are opened through.
 */
#include "catalogue/CatalogueServices.h"
#include "catalogue/core/PinBook.h"
#include "catalogue/frmElementType.h"
#include "catalogue/frmPin.h"
#include "catalogue/frmPinEdit.h"
#include "tests/catalogue/BaseParamTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmUserListEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace KVBookTest;

namespace {

// An element type of the demonstration database whose case has pins and
// which has pins stored: its key, name and the case's pin count.
struct TDemoType
{
    quint32 DBId = 0;
    quint32 Id = 0;
    QString Name;
    int PinCount = 0;
};

// Takes the alphabetically first element type whose case has more than one pin and which has a
// stored pin numbered 1, so the tests can rely on a pin 1 row. Each row comes back as one string
// with its cells joined by '|', so the first row is split on that character. The cells follow the
// SELECT list: DBID, ID, type name and case pin count.
TDemoType FindDemoType(const QString &AFile)
{
    const QStringList rows = KVBaseParamTest::Rows(
        AFile, QStringLiteral("SELECT FIRST 1 TET.DBID, TET.ID, TET.S_TYPENAME, TCS.V_PINCOUNT FROM T_ELEMENT_TYPE TET "
                              "JOIN T_CASE TCS ON TCS.DBID = TET.CASEDBID AND TCS.ID = TET.CASEID "
                              "WHERE TCS.V_PINCOUNT > 1 AND EXISTS (SELECT ID FROM T_PIN TP WHERE TP.ELEMENTTYPEDBID = "
                              "TET.DBID AND TP.ELEMENTTYPEID = TET.ID AND TP.V_NUM = 1) ORDER BY TET.S_TYPENAME"));
    // Without such a type no test has a subject, so the run aborts instead of going on with a zero
    // key.
    if (rows.isEmpty())
        qFatal("the demonstration database has no element type with pins");
    const QStringList cells = rows.first().split(QLatin1Char('|'));
    return {cells[0].toUInt(), cells[1].toUInt(), cells[2], cells[3].toInt()};
}

// Finds the pins command by its caption on the frame's second toolbar and returns null when no
// action has that caption, which OpenFromList treats as failure.
QAction *PinsCommand(T_frmElementType *AFrame)
{
    for (QAction *action : AFrame->SecondToolBar()->actions())
        if (action->text() == QStringLiteral("Выводы"))
            return action;
    return nullptr;
}

struct TDemo : TBookFixture
{
    TDemo() : TBookFixture(KVCatalogueTest::NewDemoDatabase()) {}
    // Initialised after the TBookFixture base, so File already names the new demonstration
    // database when the query runs.
    TDemoType Type = FindDemoType(File);

    // The pins window opened through the element type list's command.
    TfrmPin *OpenFromList()
    {
        auto *list = qobject_cast<TfrmElementType *>(KVOpenElementTypesByName(Host, Type.Name));
        if (!list)
            return nullptr;
        T_frmElementType *frame = list->ElementTypeFrame();
        // The command acts on the selected record, so the type is selected by key before the
        // command is looked up and its enabled state checked.
        frame->SelectRecord(Type.DBId, Type.Id);
        QAction *command = PinsCommand(frame);
        if (!command || !command->isEnabled())
            return nullptr;
        command->trigger();
        // Exactly one registered pins window is required, so a second call returns the same
        // pointer only if the command reused the open window instead of opening another.
        const QList<QWidget *> windows = Host.Registry().WindowsOfKind(KVPinWindowKind());
        return windows.size() == 1 ? qobject_cast<TfrmPin *>(windows.first()) : nullptr;
    }
};

// Finds the row whose first column holds ANum as text, or returns -1 when no row has it; searching
// by text finds pin 1 wherever the list places it.
int RowOfNum(TfrmPin *AWindow, int ANum)
{
    QTreeWidget *list = AWindow->ListView();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->text(0) == QString::number(ANum))
            return row;
    return -1;
}

} // namespace

class TestGuiPinBook : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests; each TDemo then creates its own database, so tests do not see
    // each other's changes.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    // "Выводы" in the element type list opens the pins window of the
    // selected type, once: a second command brings the same window.
    void opensFromTheElementTypeList()
    {
        TDemo f;
        TfrmPin *window = f.OpenFromList();
        QVERIFY(window);
        // For a type "X" whose case has 8 pins, the expected title is "X - Выводы (8)".
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("%1 - Выводы (%2)").arg(f.Type.Name).arg(f.Type.PinCount));
        // The list must hold at least one row per case pin; more rows than the case count are
        // allowed.
        QVERIFY(window->ListView()->topLevelItemCount() >= f.Type.PinCount);
        QCOMPARE(window->ListView()->topLevelItem(0)->text(0), QStringLiteral("1"));
        QVERIFY(!window->ListView()->topLevelItem(0)->text(1).isEmpty());
        // The counter shows the row count followed by a space, e.g. "Записей 8 " for eight rows.
        QCOMPARE(window->CountPanel()->text(),
                 QStringLiteral("Записей %1 ").arg(window->ListView()->topLevelItemCount()));
        QVERIFY(!window->OpenAction()->isEnabled());
        // A second command must return the window already open, not a new one.
        QCOMPARE(f.OpenFromList(), window);
        // Neither opening may have shown a message box.
        QCOMPARE(f.C.Messages.Count(), 0);
    }

    // Deleting pin 1 leaves an empty row 1 selected, from which the card
    // makes a new pin 1; the saved pin fills the row without a reload.
    void deleteThenNewPinOnTheEmptyRow()
    {
        TDemo f;
        TfrmPin *window = f.OpenFromList();
        QVERIFY(window);
        // Kept so the test can later show that deleting and re-creating pin 1 neither removes nor
        // adds a row.
        const int rows = window->ListView()->topLevelItemCount();
        window->SelectPinRow(1);
        const QString name = window->ListView()->topLevelItem(RowOfNum(window, 1))->text(1);
        window->CopyNameAction()->trigger();
        // The copied text is the pin name followed by its number in brackets, e.g. "VCC [1]".
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("%1 [1]").arg(name));
        QVERIFY(window->DeleteAction()->isEnabled());

        // Confirmation prompts are answered yes automatically; the recorded texts show that
        // exactly one prompt was raised.
        f.C.Messages.SetDefaultAnswer(mbYes);
        window->DeleteAction()->trigger();
        QCOMPARE(MessageTexts(f.C.Messages), SL({"Удалить запись?"}));
        QCOMPARE(window->ListView()->topLevelItemCount(), rows);
        const int row = RowOfNum(window, 1);
        // The row stays with an empty name, still selected by pin number 1 but with no record key
        // (Id 0); delete and copy now need a stored pin and are disabled, while open is enabled.
        QVERIFY(window->ListView()->topLevelItem(row)->text(1).isEmpty());
        QCOMPARE(window->SelectPinNum(), quint16(1));
        QCOMPARE(window->SelectedItemDBData().Id, 0u);
        QVERIFY(!window->DeleteAction()->isEnabled());
        QVERIFY(!window->CopyNameAction()->isEnabled());
        QVERIFY(window->OpenAction()->isEnabled());

        // With the empty row selected, the open command starts a card for a new pin 1.
        window->OpenAction()->trigger();
        const QList<QWidget *> cards = f.Host.Registry().WindowsOfKind(KVPinCardKind());
        QCOMPARE(cards.size(), 1);
        auto *card = qobject_cast<TfrmPinEdit *>(cards.first());
        QVERIFY(card);
        QCOMPARE(card->NameBox()->currentText(), TfrmPinEdit::NewPinName());
        QCOMPARE(card->CardName(), QStringLiteral("%1 - Вывод 1").arg(f.Type.Name));
        // The spaces around the name are entered on purpose: the saved name is expected trimmed to
        // "VCC".
        card->NameBox()->setEditText(QStringLiteral("  VCC  "));
        card->PinTypeBox()->setCurrentIndex(ptVCC);
        // On success SaveItem returns true and the card receives the new record key.
        QVERIFY(card->SaveItem());
        QVERIFY(card->Id() != 0);
        QCOMPARE(card->Pin().Name(), QStringLiteral("VCC"));

        // The pins window takes up the saved pin in place: same row count, row 1 shows the name
        // and type caption, the selection carries the new key, and delete is enabled again.
        QCOMPARE(window->ListView()->topLevelItemCount(), rows);
        QTreeWidgetItem *item = window->ListView()->topLevelItem(RowOfNum(window, 1));
        QCOMPARE(item->text(1), QStringLiteral("VCC"));
        QCOMPARE(item->text(3), KVPinTypeCaption(ptVCC));
        QCOMPARE(window->SelectedItemDBData().Id, card->Id());
        QVERIFY(window->DeleteAction()->isEnabled());

        // An empty name is refused with the focus on it.
        card->NameBox()->setEditText(QStringLiteral("   "));
        // A name of only spaces is refused, and the query confirms that the pin with the card's
        // key still holds "VCC".
        QVERIFY(!card->SaveItem());
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PIN WHERE S_NAME = 'VCC' AND ID = %1").arg(card->Id())),
                 1);
    }

    // The button beside the pin name edits pindesc.txt of the program
    // folder; after a save the drop-down offers the new names, the name
    // typed stays and the card is not marked changed. A cancel changes
    // nothing.
    void nameListButtonEditsPinNames()
    {
        TDemo f;
        // Opens a card directly, with zero record keys and pin number 1 of the demo type, without
        // going through a pins window.
        auto *card = qobject_cast<TfrmPinEdit *>(KVOpenPinCard(f.Host, 0, 0, f.Type.DBId, f.Type.Id, 1));
        QVERIFY(card);
        // With no saved name list yet, the drop-down is empty, shows the new-pin placeholder, and
        // the card starts unmodified.
        QCOMPARE(card->NameBox()->count(), 0);
        QCOMPARE(card->NameBox()->currentText(), TfrmPinEdit::NewPinName());
        QVERIFY(!card->ModifedData());
        // Registered before the click because the editor runs modally; the handler enters three
        // lines and saves.
        AnswerModal<TfrmUserListEdit>([](TfrmUserListEdit *AEditor) {
            AEditor->TextEdit()->setPlainText(QStringLiteral("VCC\nGND\nВход"));
            AEditor->SaveButton()->click();
        });
        card->NameListButton()->click();
        // Saving writes the lines to pindesc.txt in the program folder, each ending with a
        // newline, and updates the data module's list.
        QCOMPARE(KVTest::ReadBytes(QDir(f.C.Folder).filePath(QStringLiteral("pindesc.txt"))),
                 QStringLiteral("VCC\nGND\nВход\n").toUtf8());
        QCOMPARE(f.C.Dm->UserLists().PinNameDesc, SL({"VCC", "GND", "Вход"}));
        // The drop-down is reloaded with the three names in order, but the typed placeholder stays
        // and the card does not count as changed.
        QCOMPARE(card->NameBox()->count(), 3);
        QCOMPARE(card->NameBox()->itemText(2), QStringLiteral("Вход"));
        QCOMPARE(card->NameBox()->currentText(), TfrmPinEdit::NewPinName());
        QVERIFY(!card->ModifedData());

        // Cancelling after changing the text to "X" must leave both the drop-down and the stored
        // list at three names.
        AnswerModal<TfrmUserListEdit>([](TfrmUserListEdit *AEditor) {
            AEditor->TextEdit()->setPlainText(QStringLiteral("X"));
            AEditor->CancelButton()->click();
        });
        card->NameListButton()->click();
        QCOMPARE(card->NameBox()->count(), 3);
        QCOMPARE(f.C.Dm->UserLists().PinNameDesc.size(), 3);
        card->close();
    }
};

QTEST_MAIN(TestGuiPinBook)
#include "test_gui_pinbook.moc"

/*
 * Checks the units book against a database holding six units, where four of them are referenced
 * from different tables. The TBook fixture opens the book window and unit cards through its host.
 * The tests cover the book's captions and columns, filtering by prefix or name, and copying a
 * name. They also cover deleting, which is refused for each kind of reference, and the unit card's
 * save, empty-prefix and length-limit rules. The select dialog, help topics and the main window's
 * F7 and F6 commands are checked too.
 */
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"
#include "widgets/frmHelp.h"
#include "app/frmMain.h"
#include "books/BookInputs.h"
#include "books/BookModel.h"
#include "books/core/CaseBook.h"
#include "books/core/MakerBook.h"
#include "books/core/UnitBook.h"
#include "books/frmCase.h"
#include "books/frmUnit.h"
#include "books/frmUnitEdit.h"
#include "tests/books/BookTestSupport.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;

namespace {

// A database (DBID 1011) with six units: V, A, kOhm and pcs are used by a
// base parameter, a parameter, a stock item's nominal unit and a stock
// item's quantity unit; F (no name) is free; Гн is base level.
QString NewUnitsDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    // The generator is set to 100, so ids generated for new units stay above the inserted ones.
    KVConnTest::Execute(
        file,
        {QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME) VALUES (1011, 1, 'V', 'В', 'Volt')"),
         QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (1011, 2, 'A', 'Ampere')"),
         QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (1011, 3, 'kOhm', 'Kiloohm')"),
         QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (1011, 4, 'pcs', 'Pieces')"),
         QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 5, 'F')"),
         QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (0, 1, 'Гн', 'Генри')"),
         QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 1, 'Class')"),
         QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME) "
                        "VALUES (1011, 1, 1011, 1, 1011, 1, 'Voltage')"),
         QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                        "VALUES (1011, 1, 1011, 1, 'Type')"),
         QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, S_NAME) "
                        "VALUES (1011, 1, 1011, 1, 1011, 2, 'Current')"),
         QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, S_TYPENAME, UNITNOMDBID, UNITNOMID) "
                        "VALUES (1, 'Resistor', 1011, 3)"),
         QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, S_TYPENAME, UNITCOUNTDBID, UNITCOUNTID) "
                        "VALUES (2, 'Capacitor', 1011, 4)"),
         QStringLiteral("SET GENERATOR GEN_T_UNIT_ID TO 100")});
    return file;
}

// Counts every T_UNIT row, including the DBID 0 unit Гн.
constexpr int UnitCount = 6;

struct TBook : TBookFixture
{
    TBook() : TBookFixture(NewUnitsDatabase()) {}

    // Returns null if the opened window is not a TfrmBook, and each test then fails on its first
    // use.
    TfrmBook *Open() { return qobject_cast<TfrmBook *>(KVOpenReferenceBook_Units(Host)); }
    TfrmUnitEdit *Card(quint32 ADBId, quint32 AId, bool ACopy = false)
    {
        // ADBId and AId of 0 open a card for a new unit. ACopy is passed on to KVOpenUnitCard.
        return qobject_cast<TfrmUnitEdit *>(KVOpenUnitCard(Host, ADBId, AId, ACopy));
    }
};

QString Referenced()
{
    // The error text expected when a delete is refused because of a reference.
    return QStringLiteral("Запись не может быть удалена, пока на нее ссылаются другие записи в базе данных");
}

} // namespace

// The units book: the prefix as the caption, filtering by prefix or name,
// the delete checks, the card and the main window's command.
class TestGuiUnitsBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void showsThePrefixAsCaption()
    {
        TBook b;
        // With LocalConfig off, the first-open size is checked below.
        b.C.Dm->Options().LocalConfig = false;
        TfrmBook *window = b.Open();
        QVERIFY(window);
        T_frmBook *frame = window->Frame();
        // Reports any breach of the item model contract as a QtTest failure, for as long as the
        // tester lives.
        QAbstractItemModelTester tester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(window->windowTitle(), QStringLiteral("Единицы измерения"));
        QCOMPARE(window->HelpTopic(), QStringLiteral("RBUnit"));
        // Opened for the first time: at least the book's size, and wide
        // and high enough for every column and some rows.
        KVBookTest::VerifyFirstOpenSize(window, QSize(300, 180));
        QStringList headers;
        for (int i = 0; i < frame->Model().columnCount(); ++i)
            headers << frame->Model().headerData(i, Qt::Horizontal).toString();
        QCOMPARE(headers, SL({"Приставка", "Обозн. по умолч.", "Название", "Описание"}));
        // The caption is wider than the column's own 100 pixels: the column
        // starts as wide as its caption.
        QHeaderView *header = frame->ListView()->header();
        // Column 1's caption "Обозн. по умолч." needs more than 100 pixels, so the section grows
        // to at least its size hint.
        QVERIFY(header->sectionSize(1) > 100);
        QVERIFY(header->sectionSize(1) >= header->sectionSizeHint(1));
        QCOMPARE(frame->ShownCount(), UnitCount);
        // The count panel's text keeps a trailing space after the number.
        QCOMPARE(frame->CountPanel()->text(), QStringLiteral("Записей 6 "));
        frame->SelectRecord(1011, 1);
        QCOMPARE(frame->SelectedItemDBData().Name, QStringLiteral("V"));
        const QModelIndex row = frame->ListView()->currentIndex();
        // Column 1 holds S_NAMEDEF ('В') and column 2 holds S_NAME ('Volt'). The caption itself is
        // the prefix 'V'.
        QCOMPARE(row.siblingAtColumn(1).data().toString(), QStringLiteral("В"));
        QCOMPARE(row.siblingAtColumn(2).data().toString(), QStringLiteral("Volt"));
        // No extra buttons: the tool bar ends with "Обновить".
        QCOMPARE(frame->ToolBar()->actions().last()->isVisible(), false);
        window->close();
    }

    void filterTestsPrefixAndName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        // 'olt' is only in the name Volt, so V is the only row shown. 'o' matches both Volt and
        // kOhm, but not Ampere.
        QTest::newRow("contains, only in a name") << int(ftContaining) << "olt" << SL({"V"});
        QTest::newRow("contains, prefix or name") << int(ftContaining) << "o" << SL({"V", "kOhm"});
        QTest::newRow("starts, by name") << int(ftStarting) << "amp" << SL({"A"});
        QTest::newRow("starts, by prefix") << int(ftStarting) << "k" << SL({"kOhm"});
        // 'ген' matches the start of the name Генри whatever the case, so the DBID 0 unit is
        // found.
        QTest::newRow("starts, cyrillic") << int(ftStarting) << "ген" << SL({"Гн"});
    }
    void filterTestsPrefixAndName()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        frame->SetFilterType(TFilterType(type));
        frame->FilterEdit()->setText(text);
        // Setting the text alone is not enough here; the filter is applied explicitly.
        frame->ApplyFilter();
        QCOMPARE(Captions(*frame), shown);
    }

    void copyNameAddsTheName_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("copied");
        // The name is added in brackets after the prefix. Unit 5 has no name, so only its prefix
        // is copied.
        QTest::newRow("with a name") << 1u << "V [Volt]";
        QTest::newRow("without a name") << 5u << "F";
    }
    void copyNameAddsTheName()
    {
        QFETCH(quint32, id);
        QFETCH(QString, copied);
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        frame->SelectRecord(1011, id);
        frame->CopyName();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    void deleteChecksEveryReference_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        const QString question = QStringLiteral("Удалить запись?");
        // Each of units 1 to 4 is referenced from a different table: a base parameter, a
        // parameter, a stock nominal unit and a stock quantity unit. Each should be refused after
        // the question.
        QTest::newRow("base parameter") << 1u << QStringList{question, Referenced()} << false;
        QTest::newRow("parameter") << 2u << QStringList{question, Referenced()} << false;
        QTest::newRow("stock nominal unit") << 3u << QStringList{question, Referenced()} << false;
        QTest::newRow("stock quantity unit") << 4u << QStringList{question, Referenced()} << false;
        QTest::newRow("free") << 5u << QStringList{question} << true;
    }
    void deleteChecksEveryReference()
    {
        QFETCH(quint32, id);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        QPointer<TfrmUnitEdit> card = b.Card(1011, id);
        QVERIFY(card);
        frame->SelectRecord(1011, id);
        // Answers yes to the delete question, so the reference check is reached.
        b.C.Messages.QueueAnswer(mbYes);
        frame->DeleteItem();
        QCOMPARE(MessageTexts(b.C.Messages), messages);
        // After a successful delete, the question (a warning) is the last message. A refused
        // delete ends with the error.
        QCOMPARE(b.C.Messages.Last().Type, deleted ? mtWarning : mtError);
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_UNIT")), UnitCount - (deleted ? 1 : 0));
        QCOMPARE(frame->ShownCount(), UnitCount - (deleted ? 1 : 0));
        const TKVSelectedItemDBData &selected = frame->SelectedItemDBData();
        // A refused delete leaves the same unit selected. A successful one leaves nothing selected
        // with that id.
        QCOMPARE(selected.Select && selected.Id == id, !deleted);
        // The unit's own card closes with it, without asking.
        QCOMPARE(card.isNull() || !card->isVisible(), deleted);
        // The card of a refused unit is still open and is closed without asking, so it does not
        // outlive the fixture.
        if (card)
            card->ForciblyCloseItem();
    }

    void enterOpensTheCard()
    {
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        frame->SelectRecord(1011, 5);
        // Enter on the selected row opens the card. The card is then found in the registry by its
        // kind and its catalogue owner 1011/5.
        QTest::keyClick(frame->ListView(), Qt::Key_Return);
        TKVWindowKey key;
        key.Kind = KVUnitCardKind();
        key.Owner = TKVWindowKey::CatalogueOwner(1011, 5);
        auto *card = qobject_cast<TfrmUnitEdit *>(b.Host.Registry().Find(key));
        QVERIFY(card);
        // A unit without a name is named by its prefix.
        QCOMPARE(card->windowTitle(), QStringLiteral("F"));
        QCOMPARE(card->HelpTopic(), QStringLiteral("CardUnit"));
        card->ForciblyCloseItem();
    }

    void newUnitIsSavedWithNulls()
    {
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        TfrmUnitEdit *card = b.Card(0, 0);
        // A new card starts with the prefix 'unit', both as its title and as its selected text, so
        // typing replaces it.
        QCOMPARE(card->windowTitle(), QStringLiteral("unit"));
        QCOMPARE(card->PrefixEdit()->text(), QStringLiteral("unit"));
        QCOMPARE(card->PrefixEdit()->selectedText(), QStringLiteral("unit"));
        // An empty prefix stops the save.
        card->PrefixEdit()->setText(QStringLiteral("   "));
        // A prefix made only of spaces counts as empty. The save fails and no row is added.
        QVERIFY(!card->SaveItem());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_UNIT")), UnitCount);
        card->PrefixEdit()->setText(QStringLiteral("mH"));
        QVERIFY(card->SaveItem());
        QCOMPARE(card->windowTitle(), QStringLiteral("mH"));
        // The empty default-designation, name and description fields are stored as NULL, and the
        // new row takes DBID 1011.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_UNIT WHERE S_PREFIX = 'mH' AND S_NAMEDEF IS NULL "
                                       "AND S_NAME IS NULL AND S_DESCRIPTION IS NULL AND DBID = 1011")),
                 1);
        QVERIFY(Captions(*frame).contains(QStringLiteral("mH")));
        card->NameEdit()->setText(QStringLiteral("Millihenry"));
        QVERIFY(card->SaveItem());
        // Once the unit has a name, the card's title shows the name instead of the prefix.
        QCOMPARE(card->windowTitle(), QStringLiteral("Millihenry"));
        card->ForciblyCloseItem();
    }

    void typingStopsAtTheLimit()
    {
        TBook b;
        TfrmUnitEdit *card = b.Card(1011, 1);
        // The prefix is already at its 16-character limit, so a key typed at the end is dropped.
        card->PrefixEdit()->setText(QString(16, QLatin1Char('p')));
        card->PrefixEdit()->setFocus();
        card->PrefixEdit()->end(false);
        QTest::keyClick(card->PrefixEdit(), Qt::Key_X);
        QCOMPARE(card->PrefixEdit()->text(), QString(16, QLatin1Char('p')));
        card->NameDefEdit()->setText(QString(16, QLatin1Char('d')));
        card->NameDefEdit()->end(false);
        QTest::keyClick(card->NameDefEdit(), Qt::Key_X);
        // The default designation stops at 16 characters too.
        QCOMPARE(card->NameDefEdit()->text().size(), 16);
        card->ForciblyCloseItem();
    }

    void selectDialogReturnsTheUnit()
    {
        TBook b;
        b.C.Dm->Options().LocalConfig = false;
        // Opens with unit 1011/2 preselected, so accepting returns prefix 'A' without any other
        // choice.
        TfrmSelectUnit dialog(b.Host, 1011, 2);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Выбор единицы измерения"));
        dialog.show();
        // At least the book's width, and wide enough for every column.
        QVERIFY(dialog.width() >= 300);
        QTreeView *list = dialog.Frame()->ListView();
        QVERIFY(list->header()->length() <= list->viewport()->width());
        QCOMPARE(dialog.Frame()->SelectedItemDBData().Id, 2u);
        dialog.Buttons()->AcceptButton()->click();
        QVERIFY(dialog.Result().Select);
        QCOMPARE(dialog.Result().Name, QStringLiteral("A"));
    }

    void everyBookTopicHasAHelpPage()
    {
        // Covers the three book topics taken from their data classes, plus the three card topics
        // named directly.
        const QStringList topics = {TKVMakerBookData().HelpTopic(), TKVUnitBookData().HelpTopic(),
                                    TKVCaseBookData().HelpTopic(), QStringLiteral("CardMaker"),
                                    QStringLiteral("CardUnit"), QStringLiteral("CardCase")};
        for (const QString &topic : topics)
            QVERIFY2(KVHelpTopicExists(topic), qPrintable(topic));
    }

    void mainWindowCommandsOpenTheBooks()
    {
        UseQuietProgramFolder();
        const QString file = NewUnitsDatabase();
        TKVScriptedMessages messages;
        {
            TfrmMain main(&messages);
            main.resize(1000, 700);
            main.show();
            QVERIFY(main.ConnectToFile(file));
            struct TCommand
            {
                const char *Name;
                QKeySequence Key;
                QString Kind;
                QString Caption;
            };
            const TCommand commands[] = {
                {"actUnits", QKeySequence(Qt::Key_F7), KVUnitWindowKind(), QStringLiteral("Единицы измерения")},
                {"actCases", QKeySequence(Qt::Key_F6), KVCaseWindowKind(), QStringLiteral("Корпуса")},
            };
            for (const TCommand &command : commands) {
                QAction *action = main.Command(QString::fromLatin1(command.Name));
                QVERIFY(action && action->isEnabled());
                QCOMPARE(action->shortcut(), command.Key);
                action->trigger();
                // A second trigger must bring back the same window, not open another.
                action->trigger();
                const QList<QWidget *> windows = main.Registry().WindowsOfKind(command.Kind);
                QCOMPARE(windows.size(), 1);
                QCOMPARE(windows.first()->windowTitle(), command.Caption);
            }
            // One units book and one cases book, since each command opened only one window.
            QCOMPARE(main.MdiArea()->subWindowList().size(), 2);
            // The choice of what to show on the empty workspace offers both.
            QVERIFY(TfrmMain::WorkspaceOpenDataModes().Contains(odmtUnitRB));
            QVERIFY(TfrmMain::WorkspaceOpenDataModes().Contains(odmtCaseRB));
            QVERIFY(main.DisconnectDB());
        }
        // Resets the program folder override to an empty path.
        KVSetProgramFolderOverride(QString());
    }
};

QTEST_MAIN(TestGuiUnitsBook)
#include "test_gui_unitsbook.moc"

/*
 * GUI tests of the project reference book and the project card, above all the write-off of stock
 * items when a project's built device count grows. TBook opens project windows in the in-progress
 * or archive mode, and cards by id. TPreviewWatch polls for the modal write-off preview, records
 * what it showed, and answers it. Save triggers the card's save action and reports success through
 * the card's modified flag. Stock and project effects are checked in the database through
 * StockCount and Built. The custom main also runs a child process that the kill test starts with
 * "--writeoff-child".
 */
#include "app/frmMain.h"
#include "books/BookInputs.h"
#include "books/BookItemModel.h"
#include "catalogue/SiValueEdit.h"
#include "core/KVBackup.h"
#include "core/Options.h"
#include "stock/ProjectServices.h"
#include "stock/StockServices.h"
#include "stock/core/ProjectBook.h"
#include "stock/core/ProjectWriteOff.h"
#include "stock/frmElementAvail.h"
#include "stock/frmElementAvailEdit.h"
#include "stock/frmProject.h"
#include "stock/frmProjectEdit.h"
#include "stock/frmWriteOffPreview.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/stock/ProjectBookTestSupport.h"
#include "widgets/KVNullableDateEdit.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmUserListEdit.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace KVBookTest;
using namespace KVStockTest;
using namespace KVProjectBookTest;

namespace {

struct TBook : TBookFixture
{
    // Options gives the data module's live options, so a test can change the write-off mode,
    // backups or read-only state before acting.
    explicit TBook(const QString &AFile = NewProjectsDatabase()) : TBookFixture(AFile) {}

    TfrmProject *Open(TKVProjectListSelectDataMode AMode)
    {
        return qobject_cast<TfrmProject *>(KVOpenReferenceBook_Projects(Host, AMode));
    }
    TfrmProjectEdit *Card(quint32 AId, bool ACopy = false)
    {
        return qobject_cast<TfrmProjectEdit *>(KVOpenProjectCard(Host, AId, ACopy));
    }
    TKVOptions &Options() { return C.Dm->Options(); }
};

// Watches for the write-off preview while it lives: records what it showed
// and answers it.
struct TPreviewWatch
{
    // Answer picks the preview's Yes or No button. Shown counts the previews seen. Question, Rows
    // and Highlighted describe only the latest preview.
    bool Answer;
    int Shown = 0;
    QString Question;
    int Rows = 0;
    QList<int> Highlighted;
    QTimer Timer;

    explicit TPreviewWatch(bool AAnswer) : Answer(AAnswer)
    {
        // The preview is modal and runs its own event loop, in which this 20 ms timer still fires.
        // Ticks without a preview do nothing. The timer dies with the watch, so each scope block
        // limits the watching.
        Timer.setInterval(20);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            auto *preview = qobject_cast<TfrmWriteOffPreview *>(QApplication::activeModalWidget());
            if (!preview)
                return;
            ++Shown;
            Question = preview->QuestionLabel()->text();
            Rows = preview->ItemList()->topLevelItemCount();
            // Cleared first, so only the latest preview's highlighted rows remain.
            Highlighted.clear();
            for (int row = 0; row < Rows; ++row) {
                if (preview->RowHighlighted(row))
                    Highlighted << row;
            }
            (Answer ? preview->YesButton() : preview->NoButton())->click();
        });
        Timer.start();
    }
};

// Returns false without triggering when the action is disabled, as in read-only mode. A failed
// save leaves the card modified, so success is read from that flag.
bool Save(TfrmProjectEdit *ACard)
{
    if (!ACard->SaveAction()->isEnabled())
        return false;
    ACard->SaveAction()->trigger();
    return !ACard->ModifedData();
}

int Built(const QString &AFile, int AId)
{
    // The project's stored built device count.
    return Count(AFile, QStringLiteral("SELECT V_COUNTDEV_COMPLETE FROM T_PROJECT WHERE ID = %1").arg(AId));
}

// The child of the kill test: opens the card of pAmplifier (1 of 5 built) on
// AFile, raises the built count to 5 and saves with the preview; prints
// "ready" once the preview is open, then, with AAccept, answers "Да" and
// goes on; otherwise waits there to be killed.
int RunWriteOffChild(const QString &AFile, bool AAccept)
{
    KVPrepareEmbeddedEngine();
    KVInstallStockServices();
    // An orphan never outlives its test.
    QTimer::singleShot(120000, qApp, [] { std::_Exit(3); });
    TBook b(AFile);
    // The ask mode makes the preview appear. Automatic backups are off so the child creates no
    // backup file.
    b.Options().WriteOffAvailItemsInProject = twAsk;
    b.Options().AutoBackup = false;
    TfrmProjectEdit *card = b.Card(pAmplifier);
    if (!card)
        return 2;
    QTimer poll;
    poll.setInterval(10);
    // The poll stops at the first preview, so "ready" is printed once. It is flushed because the
    // parent must read it while the child is blocked in the modal preview.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&poll, AAccept] {
        auto *preview = qobject_cast<TfrmWriteOffPreview *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        poll.stop();
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        if (AAccept)
            preview->YesButton()->click();
    });
    poll.start();
    // Saving opens the modal preview. In the wait mode this call never returns before the kill.
    // Exit codes: 2 means no card, 1 a failed save, 0 success.
    card->CompleteEdit()->setValue(5);
    return Save(card) ? 0 : 1;
}

} // namespace

class TestGuiProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallStockServices();
    }

    void mainWindowOpensEachModeOnce()
    {
        UseQuietProgramFolder();
        const QString file = KVCatalogueTest::NewDemoDatabase();
        TKVScriptedMessages messages;
        TfrmMain main(&messages);
        main.resize(1000, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QVERIFY(main.ConnectToFile(file));
        QVERIFY(TfrmMain::WorkspaceOpenDataModes().Contains(odmtProjectRBInProgress));
        QVERIFY(TfrmMain::WorkspaceOpenDataModes().Contains(odmtProjectRBArhive));
        QAction *progress = main.Command(QStringLiteral("actProjectsInProgress"));
        QAction *archive = main.Command(QStringLiteral("actProjectsArchive"));
        QVERIFY(progress->isEnabled() && archive->isEnabled());
        QVERIFY(main.findChild<QAction *>(QStringLiteral("tbProjects"))->isEnabled());
        QCOMPARE(progress->shortcut(), QKeySequence(Qt::Key_F11));
        // F11 twice opens the in-progress list only once, and Shift+F11 opens the archive. Titles
        // are sorted so the registry's order is not relied upon.
        QTest::keyClick(&main, Qt::Key_F11);
        QTest::keyClick(&main, Qt::Key_F11);
        QTest::keyClick(&main, Qt::Key_F11, Qt::ShiftModifier);
        const QList<QWidget *> windows = main.Registry().WindowsOfKind(KVProjectWindowKind());
        QCOMPARE(windows.size(), 2);
        QStringList titles;
        for (QWidget *window : windows)
            titles << window->windowTitle();
        titles.sort();
        QCOMPARE(titles, SL({"Архив проектов", "Проекты в работе"}));
        main.DisconnectDB();
    }

    // Columns, the "Состав" command that waits for the items window, and a
    // status change moving the row between the two open windows.
    void statusChangeMovesTheRowBetweenWindows()
    {
        TBook b;
        TfrmProject *progress = b.Open(psdmInProgress);
        TfrmProject *archive = b.Open(psdmArchive);
        QVERIFY(progress && archive && progress != archive);
        // Asking again for an open mode returns the existing window.
        QCOMPARE(b.Open(psdmInProgress), progress);
        T_frmProject *pf = progress->ProjectFrame();
        T_frmProject *af = archive->ProjectFrame();
        // Reports any model inconsistency through QtTest while rows move below.
        QAbstractItemModelTester tester(&pf->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(progress->windowTitle(), QStringLiteral("Проекты в работе"));
        QCOMPARE(archive->windowTitle(), QStringLiteral("Архив проектов"));
        QStringList headers;
        for (int column = 0; column < pf->Model().columnCount(); ++column)
            headers << pf->Model().headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headers, SL({"Название", "Описание", "План", "Категория", "Дата начала", "Дата заверш."}));
        QCOMPARE(Captions(*pf), SL({"Усилитель", "Часы"}));
        QCOMPARE(Captions(*af), SL({"Старый приемник"}));
        const auto installedItems = KVProjectServices().Items;
        // With the items entry removed, "Состав" is disabled even with a row selected. The entry
        // is restored before the test ends.
        KVProjectServices().Items = nullptr;
        pf->SelectRecord(pClock);
        QVERIFY(pf->SelectedItemDBData().Select);
        QVERIFY(!pf->ProjectItemsAction()->isEnabled());

        // The card's status change.
        TfrmProjectEdit *card = b.Card(pClock);
        QVERIFY(card);
        // A second request for the same id returns the already open card.
        QCOMPARE(b.Card(pClock), card);
        QCOMPARE(card->StatusBox()->currentText(), QStringLiteral("В работе"));
        // Status index 1 moves the project to the archive. Saved with a built count of 2, its row
        // leaves the in-progress list, and its plan cell in the archive reads "2 / 2".
        card->StatusBox()->setCurrentIndex(1);
        card->CompleteEdit()->setValue(2);
        QVERIFY(card->ModifedData());
        QVERIFY(Save(card));
        QCOMPARE(Captions(*pf), SL({"Усилитель"}));
        QCOMPARE(Captions(*af).size(), 2);
        QVERIFY(Captions(*af).contains(QStringLiteral("Часы")));
        QCOMPARE(pf->CountPanel()->text(), QStringLiteral("Записей 1 "));
        const int row = af->ProjectData().IndexOfKey(KVLocalKey(pClock));
        QCOMPARE(af->ProjectData().Cell(row, TKVProjectBookData::colPlan), QStringLiteral("2 / 2"));

        // With the items window's entry set, "Состав" opens it for the row.
        quint32 opened = 0;
        // Records which project id the command passes.
        KVProjectServices().Items = [&opened](TKVBookHost &, quint32 AId) { opened = AId; };
        af->SelectRecord(pOld);
        QVERIFY(af->ProjectItemsAction()->isEnabled());
        af->ProjectItemsAction()->trigger();
        QCOMPARE(opened, quint32(pOld));
        KVProjectServices().Items = installedItems;
        card->close();
    }

    // New card defaults, the checks (name, planned count, a period of one
    // date), and the period's cells after a save.
    void cardChecksAndPeriod()
    {
        TBook b;
        TfrmProject *progress = b.Open(psdmInProgress);
        T_frmProject *frame = progress->ProjectFrame();
        TfrmProjectEdit *card = b.Card(0);
        QVERIFY(card);
        QCOMPARE(card->NameEdit()->text(), QStringLiteral("Новый проект"));
        QCOMPARE(card->ScheduledEdit()->value(), 1);
        QCOMPARE(card->CompleteEdit()->value(), 0);
        QCOMPARE(card->StatusBox()->currentIndex(), 0);
        // The icon box has 128 entries, each named "Иконка" with its index.
        QCOMPARE(card->IconBox()->count(), 128);
        QCOMPARE(card->IconBox()->itemText(5), QStringLiteral("Иконка 5"));
        QVERIFY(!card->CopyAction()->isEnabled());
        const int projects = b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT"));

        // A planned count of 0 and a blank name are refused without a message. A begin date
        // without an end gives one period message, and no row is added by any of these.
        card->ScheduledEdit()->setValue(0);
        QVERIFY(!Save(card));
        card->ScheduledEdit()->setValue(3);
        card->NameEdit()->setText(QStringLiteral("  "));
        QVERIFY(!Save(card));
        QCOMPARE(b.C.Messages.Count(), 0);
        card->NameEdit()->setText(QStringLiteral("Приемник"));
        card->BeginEdit()->SetDate(QDate(2020, 5, 1));
        QVERIFY(!Save(card));
        QCOMPARE(b.C.Messages.Count(), 1);
        QCOMPARE(b.C.Messages.Last().Text, KVProjectPeriodError(QDate(2020, 5, 1), QDate()));
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT")), projects);

        card->EndEdit()->SetDate(QDate(2020, 6, 30));
        card->IconBox()->setCurrentIndex(40);
        QVERIFY(Save(card));
        // The new project's id is above 100, and its row shows the period's dates and icon 40 as
        // its image index.
        QVERIFY(card->Id() > 100);
        QCOMPARE(card->windowTitle(), QStringLiteral("Приемник"));
        QVERIFY(card->CopyAction()->isEnabled());
        const int row = frame->ProjectData().IndexOfKey(KVLocalKey(card->Id()));
        QVERIFY(row >= 0);
        QCOMPARE(frame->ProjectData().Cell(row, TKVProjectBookData::colBegin), QStringLiteral("01.05.2020"));
        QCOMPARE(frame->ProjectData().Cell(row, TKVProjectBookData::colEnd), QStringLiteral("30.06.2020"));
        QCOMPARE(frame->ProjectData().RowImageIndex(row), 40);

        // The category list editor: its saved lines become the proposals;
        // the category typed stays.
        card->CategoryBox()->setEditText(QStringLiteral("Своя"));
        // AnswerModal prepares the handling for the list editor that the button opens. The saved
        // lines become the combo items; the trailing newline adds no empty item, so there are 2.
        // The typed "Своя" stays as the current text, and the user lists hold the same two lines.
        AnswerModal<TfrmUserListEdit>([](TfrmUserListEdit *AEditor) {
            AEditor->TextEdit()->setPlainText(QStringLiteral("Звук\nРадио\n"));
            AEditor->SaveData();
        });
        card->CategoryListButton()->click();
        QCOMPARE(card->CategoryBox()->count(), 2);
        QCOMPARE(card->CategoryBox()->itemText(1), QStringLiteral("Радио"));
        QCOMPARE(card->CategoryBox()->currentText(), QStringLiteral("Своя"));
        QCOMPARE(b.C.Dm->UserLists().ProjectCategoryDesc, SL({"Звук", "Радио"}));

        // Del in the icon input clears it; emptying both dates stores none.
        card->IconBox()->setFocus();
        // Delete clears the icon to −1, which is stored as NULL. Clearing both dates stores no
        // period, so the begin cell is empty.
        QTest::keyClick(card->IconBox(), Qt::Key_Delete);
        QCOMPARE(card->IconId(), -1);
        card->BeginEdit()->Clear();
        card->EndEdit()->Clear();
        QVERIFY(Save(card));
        QCOMPARE(frame->ProjectData().Cell(row, TKVProjectBookData::colBegin), QString());
        QVERIFY(KVConnTest::Scalar(b.File, QStringLiteral("SELECT ICONID FROM T_PROJECT WHERE ID = %1")
                                               .arg(card->Id()))
                    .isNull());
        card->close();
    }

    // Deleting is refused while the project has lines; a deleted project's
    // card closes.
    void deleteRefusedWithLinesAndClosesTheCard()
    {
        TBook b;
        T_frmProject *frame = b.Open(psdmInProgress)->ProjectFrame();
        frame->SelectRecord(pAmplifier);
        // pAmplifier has project lines, so the delete is refused with the Referenced message and
        // the list is unchanged.
        frame->DeleteItem();
        QCOMPARE(b.C.Messages.Last().Text, KVBookText::Referenced());
        QCOMPARE(Captions(*frame), SL({"Усилитель", "Часы"}));
        QPointer<TfrmProjectEdit> card = b.Card(pClock);
        QVERIFY(card);
        frame->SelectRecord(pClock);
        // Deleting pClock removes its row and closes its open card, possibly later, which QTRY
        // waits for.
        frame->DeleteItem();
        QCOMPARE(Captions(*frame), SL({"Усилитель"}));
        QTRY_VERIFY(card.isNull());
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PROJECT WHERE ID = 2")), 0);
    }

    // The write-off offered through the preview: declined, then accepted
    // for the next devices; the open stock window shows the new counts.
    void writeOffThroughThePreview()
    {
        TBook b;
        // K155LA3 starts at 4 here. Judging by the counts checked below, each device takes 2 of it
        // and 0.5 of K155IE2.
        KVConnTest::Execute(b.File, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_COUNT_FLOAT = 4 WHERE ID = %1")
                                         .arg(iK155LA3)});
        b.Options().WriteOffAvailItemsInProject = twAsk;
        int changed = 0;
        // The hook must only ever be called for pAmplifier. Its total is checked after the saves.
        KVProjectServices().ProjectChanged = [&changed](TKVBookHost &, quint32 AId) {
            QCOMPARE(AId, quint32(pAmplifier));
            ++changed;
        };
        auto *stock = qobject_cast<TfrmElementAvail *>(KVOpenElementAvailAll(b.Host));
        QVERIFY(stock);
        TfrmProjectEdit *card = b.Card(pAmplifier);
        // OldDeviceCompleteCount is the built count that the next write-off is measured from.
        QCOMPARE(card->OldDeviceCompleteCount(), 1u);
        {
            // Declined: the project still saves, the stock stays at 4, and the baseline moves to
            // 2, so these devices are not offered again.
            TPreviewWatch watch(false);
            card->CompleteEdit()->setValue(2);
            QVERIFY(Save(card));
            QCOMPARE(watch.Shown, 1);
        }
        QCOMPARE(StockCount(b.File, iK155LA3), 4.0);
        QCOMPARE(card->OldDeviceCompleteCount(), 2u);
        // Declined, nothing was backed up; the write-off itself is preceded
        // by an automatic backup of the database.
        const QDir backups(KVDefaultBackupFolder(b.File));
        // Automatic backups of this database match <base>_auto_*.fbk in the default backup folder.
        const QStringList ofThisFile{QFileInfo(b.File).completeBaseName() + QStringLiteral("_auto_*.fbk")};
        QVERIFY(backups.entryList(ofThisFile, QDir::Files).isEmpty());
        {
            // Raising the count from 2 to 5 offers 3 devices over two rows with one row
            // highlighted. Accepted, K155LA3 goes to 4−3·2 = −2 and K155IE2 to 9−3·0.5 = 7.5, with
            // one backup made first.
            TPreviewWatch watch(true);
            card->CompleteEdit()->setValue(5);
            QVERIFY(Save(card));
            QCOMPARE(watch.Shown, 1);
            QCOMPARE(watch.Question, KVWriteOffQuestion(3));
            QCOMPARE(watch.Rows, 2);
            QCOMPARE(watch.Highlighted.size(), 1);
        }
        QCOMPARE(StockCount(b.File, iK155LA3), -2.0);
        QCOMPARE(StockCount(b.File, iK155IE2), 7.5);
        QCOMPARE(backups.entryList(ofThisFile, QDir::Files).size(), 1);
        QCOMPARE(card->OldDeviceCompleteCount(), 5u);
        QCOMPARE(changed, 2);
        const TKVElementAvailBookData &data = stock->ElementAvailFrame()->ElementAvailData();
        // The already open stock window shows −2 without the test reloading it.
        QCOMPARE(data.Item(data.IndexOfKey(KVLocalKey(iK155LA3))).Count(), -2.0);
        {
            // Nothing more to write off: saved again, and for an archived
            // project whose built count grows.
            TPreviewWatch watch(true);
            QVERIFY(Save(card));
            card->StatusBox()->setCurrentIndex(1);
            card->CompleteEdit()->setValue(6);
            QVERIFY(Save(card));
            // Neither the unchanged save nor the archived growth from 5 to 6 opens a preview. The
            // stock stays at −2 while the built count becomes 6.
            QCOMPARE(watch.Shown, 0);
        }
        QCOMPARE(StockCount(b.File, iK155LA3), -2.0);
        QCOMPARE(Built(b.File, pAmplifier), 6);
        KVProjectServices().ProjectChanged = nullptr;
        card->close();
    }

    // A save that fails (a vanished project, an empty name) writes nothing
    // off and keeps the count the next write-off is measured from.
    void failedSaveWritesNothingOff()
    {
        TBook b;
        // Automatic mode, yet both failed saves keep the baseline at 1 and the stock at its
        // starting 10 and 9.
        b.Options().WriteOffAvailItemsInProject = twAutomatic;
        TfrmProjectEdit *card = b.Card(pAmplifier);
        card->CompleteEdit()->setValue(4);
        card->NameEdit()->clear();
        QVERIFY(!Save(card));
        // Removing the project's row makes the next save fail with the not-found message while the
        // card keeps its changes.
        KVConnTest::Execute(b.File, {QStringLiteral("DELETE FROM T_PROJECT WHERE ID = 1")});
        card->NameEdit()->setText(QStringLiteral("Усилитель"));
        QVERIFY(!Save(card));
        QCOMPARE(b.C.Messages.Last().Text, KVBookText::LocalNotFound(pAmplifier));
        QVERIFY(card->ModifedData());
        QCOMPARE(card->OldDeviceCompleteCount(), 1u);
        QCOMPARE(StockCount(b.File, iK155LA3), 10.0);
        QCOMPARE(StockCount(b.File, iK155IE2), 9.0);
        card->close();
    }

    // A write-off that fails stores nothing, not even the project; the card
    // keeps its changes and the next save does both.
    void failedWriteOffIsDoneByTheNextSave()
    {
        const QString file = NewProjectsDatabase();
        // With negative stock refused, K155IE2 at 1 cannot give 3·0.5 = 1.5, so the write-off
        // fails and the built count stays 1.
        RefuseNegativeStock(file);
        KVConnTest::Execute(file, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_COUNT_FLOAT = 1 WHERE ID = %1")
                                       .arg(iK155IE2)});
        TBook b(file);
        b.Options().WriteOffAvailItemsInProject = twAutomatic;
        TfrmProjectEdit *card = b.Card(pAmplifier);
        card->CompleteEdit()->setValue(4);
        QVERIFY(!Save(card));
        QCOMPARE(Built(file, pAmplifier), 1);
        QVERIFY(b.C.Messages.Count() >= 1);
        QCOMPARE(StockCount(file, iK155LA3), 10.0);
        QCOMPARE(StockCount(file, iK155IE2), 1.0);
        QCOMPARE(card->OldDeviceCompleteCount(), 1u);

        // With K155IE2 raised to 5, the same save writes off 3 devices: K155LA3 10−6 = 4 and
        // K155IE2 5−1.5 = 3.5. A further save writes nothing more.
        KVConnTest::Execute(file, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_COUNT_FLOAT = 5 WHERE ID = %1")
                                       .arg(iK155IE2)});
        QVERIFY(Save(card));
        QCOMPARE(Built(file, pAmplifier), 4);
        QCOMPARE(StockCount(file, iK155LA3), 4.0);
        QCOMPARE(StockCount(file, iK155IE2), 3.5);
        QCOMPARE(card->OldDeviceCompleteCount(), 4u);
        QVERIFY(Save(card));
        QCOMPARE(StockCount(file, iK155LA3), 4.0);
        card->close();
    }

    // Refusing to go on without a backup cancels the whole save, whether the
    // write-off was accepted in the preview or is done without asking: the
    // card keeps its changes, is told so, and the next save offers it again.
    void decliningToGoOnWithoutBackupCancelsTheSave_data()
    {
        QTest::addColumn<int>("option");
        QTest::newRow("accepted in the preview") << int(twAsk);
        QTest::newRow("automatic") << int(twAutomatic);
    }
    void decliningToGoOnWithoutBackupCancelsTheSave()
    {
        QFETCH(int, option);
        TBook b;
        b.Options().WriteOffAvailItemsInProject = option;
        // The backup folder is set to a subfolder of a plain file, so the backup cannot be made
        // and the program asks whether to go on without one.
        const QString blocked = KVTest::TempPath(QStringLiteral("blocked"), QString());
        QVERIFY(KVTest::WriteBytes(blocked, "x"));
        b.Options().BackupFolder = QDir(blocked).filePath(QStringLiteral("sub"));
        TfrmProjectEdit *card = b.Card(pAmplifier);
        TPreviewWatch watch(true);
        card->CompleteEdit()->setValue(4);
        // No cancels the whole save. The second message says so, and the card stays modified with
        // a title ending in " *".
        b.C.Messages.QueueAnswer(mbNo);
        QVERIFY(!Save(card));
        const QStringList texts = MessageTexts(b.C.Messages);
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts.at(0).endsWith(QStringLiteral("Продолжить без резервной копии?")));
        QCOMPARE(texts.at(1), KVWriteOffCancelledText());
        QVERIFY(card->ModifedData());
        QCOMPARE(card->CompleteEdit()->value(), 4);
        QVERIFY(card->windowTitle().endsWith(QStringLiteral(" *")));
        QCOMPARE(Built(b.File, pAmplifier), 1);
        QCOMPARE(StockCount(b.File, iK155LA3), 10.0);
        QCOMPARE(card->OldDeviceCompleteCount(), 1u);

        // Going on without a backup this time: both are stored.
        b.C.Messages.QueueAnswer(mbYes);
        QVERIFY(Save(card));
        QCOMPARE(watch.Shown, option == twAsk ? 2 : 0);
        QCOMPARE(Built(b.File, pAmplifier), 4);
        QCOMPARE(StockCount(b.File, iK155LA3), 4.0);
        QCOMPARE(StockCount(b.File, iK155IE2), 7.5);
        card->close();
    }

    // The program killed while the preview is open, or at once after "Да":
    // the project's built count and the stock agree, both stored or neither.
    void killedDuringTheWriteOffLeavesBothOrNeither_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("preview open") << false;
        QTest::newRow("just accepted") << true;
    }
    void killedDuringTheWriteOffLeavesBothOrNeither()
    {
        QFETCH(bool, accept);
        const QString file = NewProjectsDatabase();
        QProcess child;
        // The child's temporary files stay inside this program's folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString temporary = KVTest::NewFolder(QStringLiteral("childtmp"));
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        child.setProcessEnvironment(environment);
        QByteArray output;
        QByteArray error;
        // These are the arguments that main checks for to run RunWriteOffChild on the copied
        // database. The kill follows once the child is ready.
        const QStringList arguments{QStringLiteral("--writeoff-child"), file,
                                    accept ? QStringLiteral("accept") : QStringLiteral("wait")};
        QVERIFY2(KVTest::StartChildUntilReady(child, arguments, output, error), error.constData());
        child.kill();
        QVERIFY(child.waitForFinished(30000));

        const int built = Built(file, pAmplifier);
        const double la3 = StockCount(file, iK155LA3);
        const double ie2 = StockCount(file, iK155IE2);
        // After an accept, the kill may land before or after the store. A built count of 1 must
        // then mean nothing changed, and otherwise all four devices are stored: 10−8 = 2 and 9−2 =
        // 7.
        if (!accept || built == 1) {
            QCOMPARE(built, 1);
            QCOMPARE(la3, 10.0);
            QCOMPARE(ie2, 9.0);
        } else {
            // 4 devices: two lines of 1 on K155LA3, 0.5 on k155ie2.
            QCOMPARE(built, 5);
            QCOMPARE(la3, 2.0);
            QCOMPARE(ie2, 7.0);
        }
    }

    // The stock cards of this program learn at once that a write-off or a
    // quick count changed their item: a card without changes shows the new
    // count; a card with changes keeps them, and its save asks, in words
    // that fit, before writing its old count over the change.
    void stockCardsLearnOfCountsChangedHere_data()
    {
        // Write-off row: 1 to 2 built is one device, so 10−2 = 8 and 9−0.5 = 8.5. Quick count row:
        // the counts are set straight to 7 and 6.
        QTest::addColumn<bool>("writeOff");
        QTest::addColumn<double>("la3");
        QTest::addColumn<double>("ie2");
        QTest::newRow("write-off") << true << 8.0 << 8.5;
        QTest::newRow("quick count") << false << 7.0 << 6.0;
    }
    void stockCardsLearnOfCountsChangedHere()
    {
        QFETCH(bool, writeOff);
        QFETCH(double, la3);
        QFETCH(double, ie2);
        TBook b;
        b.Options().WriteOffAvailItemsInProject = twAutomatic;
        b.Options().AutoBackup = false;
        auto *stock = qobject_cast<TfrmElementAvail *>(KVOpenElementAvailAll(b.Host));
        // The clean card has no changes, while the edited card gets a new marking before the
        // counts change.
        auto *clean = qobject_cast<TfrmElementAvailEdit *>(KVOpenElementAvailCard(b.Host, iK155LA3, false));
        auto *edited = qobject_cast<TfrmElementAvailEdit *>(KVOpenElementAvailCard(b.Host, iK155IE2, false));
        QVERIFY(stock && clean && edited);
        edited->MarkingEdit()->setText(QStringLiteral("IE2-new"));
        QVERIFY(edited->ModifedData());

        if (writeOff) {
            TfrmProjectEdit *card = b.Card(pAmplifier);
            card->CompleteEdit()->setValue(2);
            QVERIFY(Save(card));
            card->close();
        } else {
            QVERIFY(KVApplyQuickCount(*stock->ElementAvailFrame(), iK155LA3, la3));
            QVERIFY(KVApplyQuickCount(*stock->ElementAvailFrame(), iK155IE2, ie2));
        }
        QCOMPARE(StockCount(b.File, iK155LA3), la3);
        QCOMPARE(StockCount(b.File, iK155IE2), ie2);
        // Both changed stock rows get a timestamp.
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_AVAIL WHERE U_TIMESTAMP IS NOT NULL AND ID IN "
                                       "(%1, %2)").arg(int(iK155LA3)).arg(int(iK155IE2))),
                 2);
        // The clean card takes the new count and stays unmodified. The edited card keeps its
        // unsaved marking.
        QCOMPARE(clean->ElementAvail().Count(), la3);
        QCOMPARE(clean->CountEdit()->Value().Value, la3);
        QVERIFY(!clean->ModifedData());
        QVERIFY(edited->ModifedData());
        QCOMPARE(edited->MarkingEdit()->text(), QStringLiteral("IE2-new"));

        // Refused: nothing written, the card keeps its changes.
        b.C.Messages.Clear();
        b.C.Messages.QueueAnswer(mbNo);
        edited->SaveAction()->trigger();
        QCOMPARE(b.C.Messages.Count(), 1);
        const QString question = b.C.Messages.Last().Text;
        QVERIFY2(question.contains(QStringLiteral("изменено в программе")), qPrintable(question));
        QVERIFY(question != KVBookText::ChangedByOther());
        QVERIFY(edited->ModifedData());
        QCOMPARE(StockCount(b.File, iK155IE2), ie2);
        // The clean card saves without a question: it read the new count.
        clean->MarkingEdit()->setText(QStringLiteral("LA3-new"));
        clean->SaveAction()->trigger();
        // The clean card saves without a further message, since it already holds the new count.
        QCOMPARE(b.C.Messages.Count(), 1);
        QCOMPARE(StockCount(b.File, iK155LA3), la3);
        // Accepted: the card's values, its old count among them, are stored.
        b.C.Messages.QueueAnswer(mbYes);
        // Accepting stores the card's own values, so K155IE2 returns to the 9.0 the card was
        // opened with.
        edited->SaveAction()->trigger();
        QVERIFY(!edited->ModifedData());
        QCOMPARE(StockCount(b.File, iK155IE2), 9.0);
        clean->close();
        edited->close();
    }

    // A write-off of many stock items reloads each open stock window once.
    void largeWriteOffReloadsTheStockWindows()
    {
        const QString file = NewProjectsDatabase();
        QStringList statements;
        // Adds 60 stock items, ids 200 to 259, each with 10 in stock and a line of 1 in project 2.
        for (int i = 0; i < 60; ++i) {
            statements << QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, S_TYPENAME, STORAGEID, V_COUNT_FLOAT, V_FLAG) "
                                         "VALUES (%1, 'R%1', 1, 10, 0)")
                              .arg(200 + i)
                       << QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, ELEMENTAVAILID, V_COUNT_FLOAT, "
                                         "V_FLAG) VALUES (%1, 2, %1, 1, 0)")
                              .arg(200 + i);
        }
        KVConnTest::Execute(file, statements);
        TBook b(file);
        b.Options().WriteOffAvailItemsInProject = twAutomatic;
        auto *stock = qobject_cast<TfrmElementAvail *>(KVOpenElementAvailAll(b.Host));
        TfrmProjectEdit *card = b.Card(pClock);
        card->CompleteEdit()->setValue(2);
        QVERIFY(Save(card));
        // After the save, item 259 holds 8. The open window shows 8 for the first and last added
        // items.
        QCOMPARE(StockCount(file, 259), 8.0);
        const TKVElementAvailBookData &data = stock->ElementAvailFrame()->ElementAvailData();
        for (quint32 id : {200u, 259u})
            QCOMPARE(data.Item(data.IndexOfKey(KVLocalKey(id))).Count(), 8.0);
        card->close();
    }

    // With the option ReadOnly nothing in the card changes the project.
    void readOnlyCard()
    {
        TBook b;
        b.Options().ReadOnlyInForce = true;
        TfrmProjectEdit *card = b.Card(pAmplifier);
        QVERIFY(card->ReadOnly());
        QVERIFY(!card->SaveAction()->isEnabled() && !card->CopyAction()->isEnabled());
        QVERIFY(card->NameEdit()->isReadOnly() && card->CompleteEdit()->isReadOnly());
        // In read-only mode, Delete in the date and icon inputs changes nothing: the date, icon 3
        // and the unmodified state all remain.
        QTest::keyClick(card->BeginEdit(), Qt::Key_Delete);
        QTest::keyClick(card->IconBox(), Qt::Key_Delete);
        QCOMPARE(card->BeginEdit()->Date(), QDate(2014, 2, 1));
        QCOMPARE(card->IconId(), 3);
        QVERIFY(!card->ModifedData());
        card->close();
    }

    // A copy of a project with built devices, saved unchanged, writes
    // nothing off.
    void copySavedUnchangedWritesNothingOff()
    {
        TBook b;
        b.Options().WriteOffAvailItemsInProject = twAutomatic;
        TfrmProjectEdit *card = b.Card(pAmplifier, true);
        // The copy has id 0 until saved but takes the source's baseline of 1. Saving it unchanged
        // writes nothing off, and K155LA3 stays at 10.
        QVERIFY(card && card->Id() == 0);
        QCOMPARE(card->OldDeviceCompleteCount(), 1u);
        QVERIFY(Save(card));
        QVERIFY(card->Id() > 100);
        QCOMPARE(StockCount(b.File, iK155LA3), 10.0);
        card->close();
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Exactly three arguments starting with "--writeoff-child" run the child. Any other command
    // line runs the tests.
    if (argc == 4 && std::strcmp(argv[1], "--writeoff-child") == 0)
        return RunWriteOffChild(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "accept") == 0);
    TestGuiProject test;
    // Sets the source path that QtTest uses to find test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_gui_project.moc"

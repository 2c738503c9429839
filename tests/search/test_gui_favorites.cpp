/*
 * Drives the main window offscreen on fresh demonstration databases to check favorites from end to
 * end. Records are added from four book lists through their AddFavoriteAction menu item and
 * counted straight from the KV_FAVORITE table. They are then opened as cards from TfrmFavorites
 * and removed by button or by the Delete key. Scripted message boxes record every notice and
 * supply queued answers, so the tests compare the shown texts and steer the yes/no questions.
 * Further slots cover a favorite whose record was deleted, a read-only database that must gain no
 * table, and lists kept apart per database file, which the external schema tool also checks.
 */
#include "app/MainBookHost.h"
#include "app/frmMain.h"
#include "books/frmMaker.h"
#include "core/IniFile.h"
#include "catalogue/frmElementType.h"
#include "catalogue/frmElementTypeEdit.h"
#include "schema/KVProgramTables.h"
#include "schema/KVSchema.h"
#include "search/frmFavorites.h"
#include "stock/frmElementAvail.h"
#include "stock/frmElementAvailEdit.h"
#include "stock/frmProject.h"
#include "stock/frmStorage.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>
#include <algorithm>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace KVBookTest;
using KVCatalogueTest::NewDemoDatabase;

namespace {

QString S(const char *AText)
{
    // Expected texts are Cyrillic literals, so they are read as UTF-8 to compare equal with the
    // program's QString texts.
    return QString::fromUtf8(AText);
}

// The list frame inside a book window.
T_frmBook *FrameOf(QWidget *AWindow)
{
    // A null window gives a null frame, so callers can QVERIFY the result instead of crashing.
    // findChild answers the first matching descendant, which assumes one list frame per book
    // window.
    return AWindow ? AWindow->findChild<T_frmBook *>() : nullptr;
}

// Selects the first row of the frame and puts it into the favorites by the
// pop-up menu's item; answers the record as selected.
TKVSelectedItemDBData AddFirstRow(T_frmBook *AFrame)
{
    // The selection is what SelectedItemDBData reports, so the current index must be set before
    // reading it. On an empty model the index is invalid, and Select comes back false.
    AFrame->ListView()->setCurrentIndex(AFrame->ListView()->model()->index(0, 0));
    const TKVSelectedItemDBData selected = AFrame->SelectedItemDBData();
    // The action is looked up by object name, so renaming it breaks every caller here and in the
    // read-only slot.
    QAction *add = AFrame->findChild<QAction *>(QStringLiteral("AddFavoriteAction"));
    // A missing, hidden or disabled action, or no selection, gives an empty record. Callers then
    // fail on its Select flag rather than on a null pointer.
    if (!add || !add->isVisible() || !add->isEnabled() || !selected.Select)
        return {};
    // Callers read the notice right after this returns, which relies on the handler running within
    // trigger.
    add->trigger();
    return selected;
}

int FavoriteRows(const QString &AFile)
{
    // The count is taken from the file by SQL, apart from any dialog, so it shows what was really
    // stored.
    return Count(AFile, QStringLiteral("SELECT COUNT(*) FROM KV_FAVORITE"));
}

// The row of the favorites list whose kind column reads AKind.
int RowOfKind(const TfrmFavorites &AList, const QString &AKind)
{
    // Column 1 of the favorites list holds the kind text and column 0 the record's name, as
    // checked below.
    for (int row = 0; row < AList.List()->topLevelItemCount(); ++row) {
        if (AList.List()->topLevelItem(row)->text(1) == AKind)
            return row;
    }
    // No row of that kind gives -1. Callers use this to prove that a removed kind is gone.
    return -1;
}

} // namespace

// "Избранное": records put there from the lists' pop-up menus, kept in the
// database, shown by opening their cards, removed from the list.
class TestGuiFavorites : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all slots. The engine and locale it sets up serve every test, and the
    // Russian texts compared below depend on the locale.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // One database serves the whole sequence, so the counts of 4, 3 and 2 below carry over from
    // one step to the next.
    void addedShownAndRemoved()
    {
        // Each slot calls this before it creates its main window, and each starts from its own new
        // demonstration database.
        UseQuietProgramFolder();
        const QString file = NewDemoDatabase();
        TKVScriptedMessages messages;
        TfrmMain main(&messages);
        main.resize(1200, 800);
        main.show();
        // Everything after this needs the connection: the host, the opened lists and the table
        // count.
        QVERIFY(main.ConnectToFile(file));
        // Opening the writable database made the program's table, and the
        // file still passes the table check.
        QCOMPARE(FavoriteRows(file), 0);
        // The host is what the open functions and the favorites dialog take in order to reach the
        // main window's books.
        TKVBookHost &host = KVMainBookHost(main);

        // The four lists whose records may be favorites.
        const QString typeName =
            KVConnTest::Scalar(file, QStringLiteral("SELECT FIRST 1 S_TYPENAME FROM T_ELEMENT_TYPE ORDER BY ID")).toString();
        // Kind is the text the favorites list shows in column 1 for that record kind, and it pairs
        // each list with its card kind further down.
        struct TList
        {
            QString Kind;
            QWidget *Window;
            TKVSelectedItemDBData Added;
        };
        // Four kinds are added, and the counts of 4 asserted later follow from this list, one
        // favorite per entry.
        QVector<TList> lists = {
            {S("Тип элемента"), KVOpenElementTypesByName(host, typeName), {}},
            {S("Элемент в наличии"), KVOpenElementAvailAll(host), {}},
            {S("Место хранения"), KVOpenReferenceBook_Storages(host), {}},
            {S("Проект"), KVOpenReferenceBook_Projects(host, psdmInProgress), {}},
        };
        // Each pass adds the first row of one list, then adds it again to check that a duplicate
        // is refused with a notice and not stored.
        for (TList &list : lists) {
            T_frmBook *frame = FrameOf(list.Window);
            QVERIFY2(frame, qPrintable(list.Kind));
            // Messages are cleared so that Last() can only be the notice of this add.
            messages.Clear();
            // Added keeps the selected record (name, ids) for comparison with the favorites list
            // and the opened card.
            list.Added = AddFirstRow(frame);
            QVERIFY2(list.Added.Select, qPrintable(list.Kind));
            QCOMPARE(messages.Last().Text, S("«%1» добавлено в избранное.").arg(list.Added.Name));
            // A second time it stays one favorite.
            AddFirstRow(frame);
            // The second add only reports the existing favorite, which is why the table still
            // holds exactly four rows afterwards.
            QCOMPARE(messages.Last().Text, S("«%1» уже есть в избранном.").arg(list.Added.Name));
        }
        // Four rows for four kinds confirms that none of the repeated adds wrote a row.
        QCOMPARE(FavoriteRows(file), 4);
        // Books whose records are not favorites do not offer the item.
        T_frmBook *makers = FrameOf(KVOpenReferenceBook_Makers(host));
        // Makers is a book whose records are not favorites: its action exists but stays hidden
        // even with a row selected.
        QVERIFY(makers);
        makers->ListView()->setCurrentIndex(makers->ListView()->model()->index(0, 0));
        QVERIFY(!makers->findChild<QAction *>(QStringLiteral("AddFavoriteAction"))->isVisible());

        // Shown: each row opens its record's card and closes the list.
        const QList<std::pair<QString, QString>> cards = {
            {S("Тип элемента"), KVElementTypeCardKind()},
            {S("Элемент в наличии"), KVElementAvailCardKind()},
            {S("Место хранения"), KVStorageCardKind()},
            {S("Проект"), KVProjectCardKind()},
        };
        // A new dialog is built for each card, because Show accepts and closes the dialog. Each
        // new dialog loads the same four favorites again.
        for (const auto &card : cards) {
            TfrmFavorites favorites(host, &main);
            // On failure the recorded message texts are printed, since a load error would show up
            // there.
            QVERIFY2(favorites.List()->topLevelItemCount() == 4, qPrintable(messages.Texts().join(QLatin1Char('\n'))));
            const int row = RowOfKind(favorites, card.first);
            QVERIFY(row >= 0);
            // The dereference relies on every kind in cards also being in lists, which holds for
            // these four entries.
            const TList &list = *std::find_if(lists.cbegin(), lists.cend(),
                                              [&](const TList &AList) { return AList.Kind == card.first; });
            QCOMPARE(favorites.List()->topLevelItem(row)->text(0), list.Added.Name);
            favorites.List()->setCurrentItem(favorites.List()->topLevelItem(row));
            QVERIFY(favorites.ShowButton()->isEnabled());
            // No card of this kind is open before the click, so exactly one afterwards proves that
            // this click opened it.
            QVERIFY(main.Registry().WindowsOfKind(card.second).isEmpty());
            QTest::mouseClick(favorites.ShowButton(), Qt::LeftButton);
            // Accepted shows that Show closed the favorites dialog after opening the card.
            QCOMPARE(favorites.result(), int(QDialog::Accepted));
            const QList<QWidget *> opened = main.Registry().WindowsOfKind(card.second);
            QCOMPARE(opened.size(), 1);
            // Element type cards are keyed by their catalogue database id together with the record
            // id; the local cards are keyed by record id alone.
            QCOMPARE(main.Registry().KeyOf(opened.first()).Owner,
                     card.first == S("Тип элемента")
                         ? TKVWindowKey::CatalogueOwner(list.Added.DBId, list.Added.Id)
                         : TKVWindowKey::LocalOwner(list.Added.Id));
        }

        // Removed: the favorite goes, the record stays, the next one is
        // selected.
        {
            // The remove steps start from a fresh dialog holding all four favorites.
            TfrmFavorites favorites(host, &main);
            const int row = RowOfKind(favorites, S("Место хранения"));
            favorites.List()->setCurrentItem(favorites.List()->topLevelItem(row));
            QTest::mouseClick(favorites.RemoveButton(), Qt::LeftButton);
            // Only the list row and the favorite go; the storage record itself is checked as kept
            // just below.
            QCOMPARE(favorites.List()->topLevelItemCount(), 3);
            QCOMPARE(RowOfKind(favorites, S("Место хранения")), -1);
            QCOMPARE(FavoriteRows(file), 3);
            // A current item remains after removal, so another row gets selected and the Remove
            // button can be used again at once.
            QVERIFY(favorites.List()->currentItem());
            // lists.at(2) is the storage entry, so this counts its record in T_STORAGE, which must
            // still be there.
            QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_STORAGE WHERE ID = %1").arg(lists.at(2).Added.Id)),
                     1);
            // Delete in the list does the same.
            favorites.show();
            // The key press only reaches the list once the dialog is shown and active, so the test
            // waits for that before sending it.
            QVERIFY(QTest::qWaitForWindowActive(&favorites));
            favorites.List()->setFocus();
            favorites.List()->setCurrentItem(favorites.List()->topLevelItem(0));
            // Delete on the list removes the current favorite as the button does, taking the
            // stored count from 3 to 2.
            QTest::keyClick(favorites.List(), Qt::Key_Delete);
            QCOMPARE(FavoriteRows(file), 2);
        }
    }

    // A favorite whose record was deleted shows as such; "Показать" offers
    // to take it off the list.
    void aDeletedRecordIsOfferedForRemoval()
    {
        UseQuietProgramFolder();
        const QString file = NewDemoDatabase();
        TKVScriptedMessages messages;
        TfrmMain main(&messages);
        QVERIFY(main.ConnectToFile(file));
        TKVBookHost &host = KVMainBookHost(main);
        T_frmBook *projects = FrameOf(KVOpenReferenceBook_Projects(host, psdmInProgress));
        // The first project in progress becomes the only favorite, which the deletes below will
        // orphan.
        const TKVSelectedItemDBData added = AddFirstRow(projects);
        QVERIFY(added.Select);
        // All MDI sub-windows are closed so that no project list or card is open while its rows
        // are deleted.
        main.MdiArea()->closeAllSubWindows();
        // Write runs the lambda as one unit of work and reports success. Project items, found by
        // PROJECTID, are deleted before the project row itself.
        QVERIFY(main.DM().MainWork().Write([&](TKVWork &AWork) {
            TKVQuery &query = AWork.Query(QStringLiteral("DELETE FROM T_PROJECT_ITEM WHERE PROJECTID = :VAR_ID"));
            query.SetInt(QStringLiteral("VAR_ID"), added.Id);
            query.Execute();
            TKVQuery &project = AWork.Query(QStringLiteral("DELETE FROM T_PROJECT WHERE ID = :VAR_ID"));
            project.SetInt(QStringLiteral("VAR_ID"), added.Id);
            project.Execute();
        }));
        TfrmFavorites favorites(host, &main);
        // The dialog marks the orphaned favorite by adding a suffix to the stored name, without
        // removing it.
        QCOMPARE(favorites.List()->topLevelItem(0)->text(0), S("%1 (запись удалена)").arg(added.Name));
        messages.Clear();
        // No answers the question that Show asks about the missing record. The favorite then
        // stays, and no project card is opened.
        messages.QueueAnswer(mbNo);
        favorites.ShowSelected();
        QCOMPARE(messages.Last().Text, S("Запись «%1» (проект) удалена из базы данных. Убрать ее из избранного?")
                                           .arg(added.Name));
        QCOMPARE(FavoriteRows(file), 1);
        QVERIFY(main.Registry().WindowsOfKind(KVProjectCardKind()).isEmpty());
        // Yes takes the favorite off both the table and the list. With no rows left, both buttons
        // are disabled.
        messages.QueueAnswer(mbYes);
        favorites.ShowSelected();
        QCOMPARE(FavoriteRows(file), 0);
        QCOMPARE(favorites.List()->topLevelItemCount(), 0);
        QVERIFY(!favorites.ShowButton()->isEnabled());
        QVERIFY(!favorites.RemoveButton()->isEnabled());
    }

    // A database opened read-only is not changed: it gets no table, the
    // lists do not offer the item, adding is refused with the reason, the
    // favorites window shows an empty list without a word.
    void aReadOnlyDatabaseIsLeftAsItIs()
    {
        UseQuietProgramFolder();
        TKVIniFile ini;
        // The ini is saved to the program folder before the main window exists, so ReadOnly=1 is
        // in place when the database is opened.
        ini.SetText(QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\nReadOnly=1\n[WN]\nWN_024=1\n"));
        QVERIFY(ini.Save(QDir(KVProgramFolder()).filePath(QStringLiteral("Kovrin.ini"))));
        const QString file = NewDemoDatabase();
        TKVScriptedMessages messages;
        {
            // The block destroys the main window, so nothing holds the database when the file is
            // queried directly at the end.
            TfrmMain main(&messages);
            QVERIFY(main.ConnectToFile(file));
            QVERIFY(main.DM().GetCurrentDBReadOnly());
            TKVBookHost &host = KVMainBookHost(main);
            T_frmBook *places = FrameOf(KVOpenReferenceBook_Storages(host));
            places->ListView()->setCurrentIndex(places->ListView()->model()->index(0, 0));
            QAction *add = places->findChild<QAction *>(QStringLiteral("AddFavoriteAction"));
            // Unlike the makers book, storages keep the item visible, but disabled, because the
            // table cannot be created.
            QVERIFY(add->isVisible());
            QVERIFY(!add->isEnabled());
            messages.Clear();
            QString reason;
            // A direct call is refused as well: fvrUnavailable comes back, and the reason is
            // written through the out pointer.
            QCOMPARE(KVAddFavorite(main.DM(), fvkStorage, 0, 1, S("Шкаф"), &reason), fvrUnavailable);
            QCOMPARE(reason, S("База данных открыта только для чтения, а список избранного в ней еще не создан: он "
                               "создается, когда база открыта для записи."));
            // Opening the favorites window on a database with no table gives an empty list, and no
            // message is shown.
            TfrmFavorites favorites(host, &main);
            QCOMPARE(favorites.List()->topLevelItemCount(), 0);
            QCOMPARE(messages.Count(), 0);
            QVERIFY(main.DisconnectDB());
        }
        // RDB$RELATIONS lists the database's tables, so a count of 0 proves that the read-only
        // session created no KV_FAVORITE.
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KV_FAVORITE'")),
                 0);
    }

    // Each database keeps its own list; a file with the program's table
    // passes the table check and the schema tool's check.
    void keptPerDatabase()
    {
        // Two separate demonstration files are used, switched on one main window, to show that
        // favorites do not follow the program across databases.
        UseQuietProgramFolder();
        const QString first = NewDemoDatabase();
        const QString second = NewDemoDatabase();
        TKVScriptedMessages messages;
        {
            TfrmMain main(&messages);
            QVERIFY(main.ConnectToFile(first));
            // Direct adds to the first file, with no list window involved, each answer fvrAdded.
            QCOMPARE(KVAddFavorite(main.DM(), fvkStorage, 0, 1, S("Шкаф")), fvrAdded);
            QCOMPARE(KVAddFavorite(main.DM(), fvkElementType, 0, 1, S("Тип")), fvrAdded);
            QVERIFY(main.DisconnectDB());
            QVERIFY(main.ConnectToFile(second));
            QVector<TKVFavorite> list;
            // The second file loads successfully but comes back empty, so the first file's
            // favorites are not shared.
            QVERIFY(KVLoadFavorites(main.DM(), list));
            QVERIFY(list.isEmpty());
            QCOMPARE(KVAddFavorite(main.DM(), fvkProject, 0, 1, S("Проект")), fvrAdded);
            QVERIFY(main.DisconnectDB());
            QVERIFY(main.ConnectToFile(first));
            QVERIFY(KVLoadFavorites(main.DM(), list));
            // Reconnecting to the first file gives back its two favorites in the order they were
            // added, storage first.
            QCOMPARE(list.size(), 2);
            QCOMPARE(list.at(0).Kind, fvkStorage);
            QCOMPARE(list.at(1).Kind, fvkElementType);
            QVERIFY(main.DisconnectDB());
        }
        // The second file keeps the single project favorite written to it.
        QCOMPARE(FavoriteRows(second), 1);
        QProcess tool;
        // The schema tool's check must accept a file that now carries the program's favorites
        // table. It is given up to two minutes, and it must exit with 0.
        tool.start(QStringLiteral(KOVRIN_SCHEMA_TOOL), {QStringLiteral("check"), first});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);

        // The table check lets each program table stand once beside the 21.
        QStringList names = KVRequiredTableNames();
        // The required names plus each program table once are valid. Program tables given twice,
        // or an unknown extra name, are not.
        QVERIFY(KVTableNamesValid(names + KVProgramTableNames()));
        QVERIFY(!KVTableNamesValid(names + KVProgramTableNames() + KVProgramTableNames()));
        QVERIFY(!KVTableNamesValid(names + QStringList{S("KV_OTHER")}));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot in order.
QTEST_MAIN(TestGuiFavorites)
#include "test_gui_favorites.moc"

/*
 * Checks the places book against a file database. TStorages loads every place into
 * TKVStorageBookData and builds TKVBookTreeModel over it. The slots then compare the tree's
 * outline under exclusions and filters, and count stock items for chosen nodes. They also play the
 * places window's part when a card saves a place: a row is changed in the file with
 * KVConnTest::Execute, re-read by ReloadOne, and only then reported to the model. The remaining
 * slots cover refused and allowed deletes, the CR LF form of cell lists, and the card's load,
 * insert and update calls.
 */
#include "books/BookTreeModel.h"
#include "model/Errors.h"
#include "stock/core/StorageBook.h"
#include "tests/stock/StorageTestSupport.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace KVBookTest;
using namespace KVStorageTest;

namespace {

// The places database, a connected data module and the book's data loaded
// from it, shown through a tree model.
struct TStorages
{
    // Path of the database file; the connection and the Rows and Text queries all open it.
    QString File;
    TConnectedDm C;
    TKVStorageBookData Data;
    TKVNoProgress Progress;
    // Owned here and built over Data. It is declared after Data, so it is destroyed before the
    // data it reads.
    std::unique_ptr<TKVBookTreeModel> Model;

    // The defaults give the places window: action state on, nothing excluded and a fresh copy of
    // the places database. Pass false for a tree without count suffixes.
    explicit TStorages(bool AActionState = true, quint32 AExcludeId = 0, const QString &AFile = NewStoragesDatabase())
        : File(AFile), C(File)
    {
        Data.SetActionState(AActionState);
        // An exclude ID of 0 leaves every place in. Data.Count() stays 9 whatever is excluded, so
        // the exclusion acts on the tree, not on the loaded rows.
        Data.SetExclude(AExcludeId);
        // Every place is loaded before the model is created, so the model starts from the full
        // list.
        Data.LoadData(*C.Dm, Progress);
        Model = std::make_unique<TKVBookTreeModel>(Data, nullptr);
        // Counts show as a name suffix only in action state; with it off, the outlines in
        // buildsTheTree carry no "(n)".
        Model->SetShowCounts(AActionState);
    }

    // Row of the place in Data. Places are read in ID order 1 to 9, so place 9 is at row 8.
    int Position(quint32 AId) const { return Data.IndexOfKey(KVLocalKey(AId)); }
    // Model index of the place's node, found by the same key that Data uses.
    QModelIndex Node(quint32 AId) const { return Model->IndexOfKey(KVLocalKey(AId)); }
    // What the places window does when a card saved the place.
    void ExternalChange(quint32 AId)
    {
        bool appended = false;
        // Re-reads the place with DBID 0. The appended flag reports whether the ID was new to
        // Data, and it picks the model call: RecordsAppended for a new row, or RecordChanged at
        // the row's position otherwise, which also moves the node when the parent changed.
        QCOMPARE(Data.ReloadOne(*C.Dm, 0, AId, &appended), brDone);
        if (appended)
            Model->RecordsAppended();
        else
            Model->RecordChanged(Position(AId));
    }
    // Queries the file directly, so results show what was written, not what Data holds.
    int Rows(const QString &ASql) const { return Count(File, ASql); }
    QString Text(const QString &ASql) const { return KVConnTest::Scalar(File, ASql).toString(); }
};

// Outline of all loaded places. Place 5, whose parent is missing, gets no node, so 8 of the 9
// places appear.
const QString SFullTree =
    QStringLiteral("Шкаф(Ящик 1(Маленькая коробка); Ящик 2); Стеллаж(Лоток); Пустые; Коробка 1");

} // namespace

class TestStorageBook : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every slot: the embedded engine is prepared before the first connection,
    // and the Russian locale is set for all the text the book produces.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void buildsTheTree_data()
    {
        QTest::addColumn<quint32>("excludeId");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("filterType");
        QTest::addColumn<QString>("outline");
        // Roots and children in ID order; a place read before its parent is
        // placed all the same; the place under a missing parent gets no node.
        QTest::newRow("whole tree") << 0u << QString() << int(ftContaining) << SFullTree;
        // The select dialog of a place's card never offers the place or a
        // place below it.
        QTest::newRow("a root left out with its subtree")
            << 1u << QString() << int(ftContaining) << QStringLiteral("Стеллаж(Лоток); Пустые; Коробка 1");
        QTest::newRow("an inner place left out with its subtree")
            << 2u << QString() << int(ftContaining)
            << QStringLiteral("Шкаф(Ящик 2); Стеллаж(Лоток); Пустые; Коробка 1");
        QTest::newRow("an ID not loaded leaves out nothing") << 99u << QString() << int(ftContaining) << SFullTree;
        // A filter lists the matches flat, in ID order: a top-level place and
        // one deep inside another both become roots.
        QTest::newRow("containing, flat")
            << 0u << QStringLiteral("КОРОБКА") << int(ftContaining)
            << QStringLiteral("Маленькая коробка; Коробка 1");
        // ftStarting matches only at the start of a name, so "Я" keeps the two drawers and nothing
        // else.
        QTest::newRow("starting") << 0u << QStringLiteral("Я") << int(ftStarting)
                                  << QStringLiteral("Ящик 1; Ящик 2");
        // Matching ignores case, so "К" alone would hit six places. Excluding place 1 drops Шкаф
        // and the three places below it, leaving Лоток (3) and Коробка 1 (9) in ID order.
        QTest::newRow("filter without the left-out subtree")
            << 1u << QStringLiteral("К") << int(ftContaining) << QStringLiteral("Лоток; Коробка 1");
    }
    void buildsTheTree()
    {
        QFETCH(quint32, excludeId);
        QFETCH(QString, filter);
        QFETCH(int, filterType);
        QFETCH(QString, outline);
        // Action state is off, so node texts carry no counts and the outline holds only names.
        TStorages t(false, excludeId);
        // The tester checks the model's consistency on every change, including the reset from
        // SetFilter, and fails the slot through QtTest.
        QAbstractItemModelTester tester(t.Model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(t.Data.Count(), 9);
        t.Model->SetFilter(filter, TFilterType(filterType));
        QCOMPARE(Outline(*t.Model), outline);
    }

    void readsPlacesInIdOrder()
    {
        TStorages t;
        QCOMPARE(t.Data.RowId(0), 1u);
        QCOMPARE(t.Data.RowId(8), 9u);
        // Positions follow ID order, so row 2 holds place 3; its DBID reads 0.
        QCOMPARE(t.Data.RowDBId(2), 0u);
        const TKVStorage *tray = t.Data.StorageList().GetItemByPKey(3);
        QCOMPARE(tray->ParentId(), 6u);
        // Loading reads no item counts: -1 means not counted yet, even with action state on.
        QCOMPARE(tray->ElementAvailsCount(), -1);
        // NULL icon and parent read as none; the book reads no cell list.
        QCOMPARE(t.Data.StorageList().GetItemByPKey(7)->IconId(), -1);
        QCOMPARE(t.Data.ParentKey(t.Position(7)), TKVPKey(0));
        QCOMPARE(t.Data.StorageList().GetItemByPKey(1)->CellList(), QString());
        QCOMPARE(t.Data.StorageList().GetItemByPKey(1)->IconId(), 0);
        // The node's UserRole data is the same key used to find it.
        QCOMPARE(t.Node(8).data(Qt::UserRole).toULongLong(), KVLocalKey(8));
        QCOMPARE(t.Data.SelectedItem(t.Position(6)).Name, QStringLiteral("Стеллаж"));

        // A database with no places gives an empty list and no shown rows.
        TStorages empty(true, 0, KVConnTest::NewDatabase());
        QCOMPARE(empty.Data.Count(), 0);
        QCOMPARE(empty.Model->ShownCount(), 0);
    }

    void countsStockItemsOncePerPlace()
    {
        TStorages t;
        // Places 1, 2, 8 and 3 are counted. Place 6 is left out, so later it keeps -1, unlike
        // place 2, which is counted and gets 0.
        const QModelIndexList nodes{t.Node(1), t.Node(2), t.Node(8), t.Node(3)};
        std::vector<int> positions;
        for (const QModelIndex &node : nodes)
            positions.push_back(t.Model->PositionOf(node));
        QCOMPARE(t.Node(8).data().toString(), QStringLiteral("Маленькая коробка"));
        // The positions passed are data positions taken through PositionOf. The suffix of place 8
        // appears only after both CountItems and TakeCounts for the same nodes.
        QVERIFY(t.Data.CountItems(*t.C.Dm, t.Progress, positions));
        t.Model->TakeCounts(nodes);
        QCOMPARE(t.Data.StorageList().GetElementAvailsCountByPKey(8), 3);
        QCOMPARE(t.Data.StorageList().GetElementAvailsCountByPKey(2), 0);
        QCOMPARE(t.Data.StorageList().GetElementAvailsCountByPKey(6), -1);
        QCOMPARE(t.Node(8).data().toString(), QStringLiteral("Маленькая коробка (3)"));
        QCOMPARE(t.Node(3).data().toString(), QStringLiteral("Лоток (1)"));
        // Items count, not stock on hand: the place does not count its
        // children's items, and a count of 0 shows no suffix.
        QCOMPARE(t.Node(1).data().toString(), QStringLiteral("Шкаф"));
        QCOMPARE(t.Node(2).data().toString(), QStringLiteral("Ящик 1"));

        // A place re-read in action state brings its count along.
        KVConnTest::Execute(t.File, {QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, STORAGEID, S_TYPENAME) "
                                                     "VALUES (10, 3, 'D2')")});
        // The new item lies in Лоток (3), raising its count from 1 to 2; ExternalChange re-reads
        // only that place.
        t.ExternalChange(3);
        QCOMPARE(t.Node(3).data().toString(), QStringLiteral("Лоток (2)"));
        // Without action state a re-read place counts nothing.
        TStorages select(false);
        // Without action state, the re-read leaves the count of place 8 at 0, although it holds 3
        // items.
        select.ExternalChange(8);
        QCOMPARE(select.Data.StorageList().GetElementAvailsCountByPKey(8), 0);
    }

    void cardChangesMoveAndAddNodes()
    {
        TStorages t;
        QAbstractItemModelTester tester(t.Model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Moved under another parent: the node goes with its subtree.
        KVConnTest::Execute(t.File, {QStringLiteral("UPDATE T_STORAGE SET PARENTID = 6 WHERE ID = 2")});
        // Place 2 moves under 6 together with its child 8 and becomes the last child, after Лоток.
        t.ExternalChange(2);
        QCOMPARE(Outline(*t.Model),
                 QStringLiteral("Шкаф(Ящик 2); Стеллаж(Лоток; Ящик 1(Маленькая коробка)); Пустые; Коробка 1"));
        // Moved to the top level: the end of the roots.
        KVConnTest::Execute(t.File, {QStringLiteral("UPDATE T_STORAGE SET PARENTID = NULL WHERE ID = 8")});
        t.ExternalChange(8);
        // Place 8 keeps its count of 3, brought by the re-read in action state, and goes after the
        // last root.
        QCOMPARE(Outline(*t.Model).endsWith(QStringLiteral("Коробка 1; Маленькая коробка (3)")), true);
        // A new place: the last child of its parent.
        KVConnTest::Execute(t.File, {QStringLiteral("INSERT INTO T_STORAGE (ID, PARENTID, S_NAME) VALUES "
                                                     "(20, 1, 'Ящик 3')")});
        t.ExternalChange(20);
        // Outline of node 1's children only. Ящик 1 left earlier, and the new ID 20 came through
        // RecordsAppended as the last child.
        QCOMPARE(Outline(*t.Model, t.Node(1)), QStringLiteral("Ящик 2; Ящик 3"));
        // A parent without a node is refused before anything changed.
        KVConnTest::Execute(t.File, {QStringLiteral("UPDATE T_STORAGE SET PARENTID = 5 WHERE ID = 9")});
        bool appended = false;
        // ReloadOne succeeds: the data accepts a parent that has no node, and only the model
        // refuses.
        QCOMPARE(t.Data.ReloadOne(*t.C.Dm, 0, 9, &appended), brDone);
        // The model throws; the second call repeats it to read the message.
        QVERIFY_THROWS_EXCEPTION(EListError, t.Model->RecordChanged(t.Position(9)));
        try {
            t.Model->RecordChanged(t.Position(9));
        } catch (const EListError &AError) {
            QCOMPARE(AError.Message(), QStringLiteral("Parent item (ID:5) of item ID:9 not found"));
        }
        // The node of place 9 stays at the top level, so the failed call changed nothing in the
        // tree.
        QCOMPARE(t.Model->NodeParentKey(t.Node(9)), TKVPKey(0));
        // Under a filter a new place shows only when its name passes it.
        t.Model->SetFilter(QStringLiteral("ЯЩИК"), ftContaining);
        KVConnTest::Execute(t.File, {QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (21, 'Полка')"),
                                     QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (22, 'Ящик 4')")});
        // Полка is added to Data but fails the filter and gets no node, while Ящик 4 passes. Under
        // the filter the list stays flat, so Ящик 3, a child of Шкаф, shows as a root.
        t.ExternalChange(21);
        t.ExternalChange(22);
        QCOMPARE(Outline(*t.Model), QStringLiteral("Ящик 1; Ящик 2; Ящик 3; Ящик 4"));
    }

    // Place 1 is the parent of 2 and 4. Places 3 and 8 hold stock items. Place 4 has no children
    // and no items.
    void deleteIsRefusedWhileReferenced_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<int>("result");
        QTest::newRow("has a child place") << 1u << int(brReferenced);
        QTest::newRow("holds stock items") << 3u << int(brReferenced);
        QTest::newRow("holds stock items, no children") << 8u << int(brReferenced);
        QTest::newRow("nothing refers to it") << 4u << int(brDone);
    }
    void deleteIsRefusedWhileReferenced()
    {
        QFETCH(quint32, id);
        QFETCH(int, result);
        TStorages t;
        // Only brDone removes the row: the 9 places become 8, while a refused delete leaves all 9.
        QCOMPARE(int(t.Data.DeleteRecord(*t.C.Dm, 0, id)), result);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_STORAGE WHERE ID = %1").arg(id)),
                 result == brDone ? 0 : 1);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_STORAGE")), result == brDone ? 8 : 9);
        // The four stock items (three in place 8, one in place 3) are never touched, whether the
        // delete was refused or done.
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_AVAIL")), 4);
        // The place for emptied stock is another one: its setting stays.
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE S_PARAM = 'EASSID'")), 1);
        // Place 7 holds emptied stock. Deleting another place keeps both its setting row and the
        // ID that the module reports.
        QCOMPARE(t.C.Dm->StorageForEmptyId(), 7u);
        // Neither a refusal nor a successful delete posts a message.
        QVERIFY(t.C.Messages.Messages().isEmpty());
    }

    void deletingThePlaceForEmptiedStockForgetsIt()
    {
        TStorages t;
        QCOMPARE(t.C.Dm->StorageForEmptyId(), 7u);
        QCOMPARE(t.C.Dm->StorageForEmptyName(), QStringLiteral("Пустые"));
        // Refused while it holds an item: the setting stays.
        KVConnTest::Execute(t.File, {QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, STORAGEID, S_TYPENAME) "
                                                     "VALUES (11, 7, 'Пустой')")});
        // KVDeleteStorage, called directly, refuses too and leaves the EASSID row and the module's
        // ID alone.
        QCOMPARE(KVDeleteStorage(*t.C.Dm, 7), brReferenced);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE S_PARAM = 'EASSID'")), 1);
        QCOMPARE(t.C.Dm->StorageForEmptyId(), 7u);

        KVConnTest::Execute(t.File, {QStringLiteral("DELETE FROM T_ELEMENT_AVAIL WHERE ID = 11"),
                                     QStringLiteral("INSERT INTO CFG_LOCAL (S_PARAM, V_INTEGER) VALUES ('OTHER', 7)")});
        QCOMPARE(t.Data.DeleteRecord(*t.C.Dm, 0, 7), brDone);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_STORAGE WHERE ID = 7")), 0);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE S_PARAM = 'EASSID'")), 0);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE S_PARAM = 'OTHER'")), 1);
        // The module forgets the place at once: its ID becomes 0 and its name empty.
        QCOMPARE(t.C.Dm->StorageForEmptyId(), 0u);
        QCOMPARE(t.C.Dm->StorageForEmptyName(), QString());
        // The next connection finds no place for emptied stock either.
        QVERIFY(t.C.Dm->LoadStorageForEmpty());
        QCOMPARE(t.C.Dm->StorageForEmptyId(), 0u);
    }

    void cellListText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Stored form: every cell ends in CR LF. Shown form: cells joined by LF, with no final
        // break.
        const QString crlf = QStringLiteral("\r\n");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("one line") << QStringLiteral("A1") << QStringLiteral("A1") + crlf << QStringLiteral("A1");
        QTest::newRow("every line ends with CR LF")
            << QStringLiteral("A1\nA2\nB1") << QStringLiteral("A1\r\nA2\r\nB1\r\n") << QStringLiteral("A1\nA2\nB1");
        QTest::newRow("a final break adds no empty cell")
            << QStringLiteral("A1\nA2\n") << QStringLiteral("A1\r\nA2\r\n") << QStringLiteral("A1\nA2");
        QTest::newRow("an empty line inside stays")
            << QStringLiteral("A1\n\nA2") << QStringLiteral("A1\r\n\r\nA2\r\n") << QStringLiteral("A1\n\nA2");
        // A pasted CR LF counts as one break, not as a break plus a stray CR.
        QTest::newRow("pasted CR LF") << QStringLiteral("X\r\nY") << QStringLiteral("X\r\nY\r\n")
                                      << QStringLiteral("X\nY");
    }
    void cellListText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(KVCellListFromText(typed), stored);
        QCOMPARE(KVCellListToText(stored), shown);
        // What is shown is stored unchanged again.
        QCOMPARE(KVCellListFromText(shown), stored);
        // An empty cell list must give no lines, while splitting an empty QString would give one
        // empty string; hence the check on shown.
        QCOMPARE(KVCellListLines(stored), shown.isEmpty() ? QStringList() : shown.split(QLatin1Char('\n')));
    }

    void cardStatementsRoundTrip()
    {
        TStorages t;
        TKVStorage place;
        QCOMPARE(KVLoadStorage(*t.C.Dm, 8, place), brDone);
        QCOMPARE(place.Name(), QStringLiteral("Маленькая коробка"));
        QCOMPARE(place.ParentId(), 2u);
        QCOMPARE(place.ParentStorageName(), QStringLiteral("Ящик 1"));
        QCOMPARE(place.IconId(), 7);
        TKVStorage cabinet;
        QCOMPARE(KVLoadStorage(*t.C.Dm, 1, cabinet), brDone);
        QCOMPARE(cabinet.CellList(), QStringLiteral("Верх\r\nНиз\r\n"));
        QCOMPARE(cabinet.ParentStorageName(), QString());
        TKVStorage missing;
        // An ID with no row gives brNotFound and posts no message, as the check at the end of the
        // slot confirms.
        QCOMPARE(KVLoadStorage(*t.C.Dm, 77, missing), brNotFound);

        // A new place with cells: stored as typed, read back the same.
        const QDateTime created = QDateTime::currentDateTime();
        TKVStorage fresh;
        // Arguments: parent 6, name, description, cells in stored form, icon 35, created and
        // updated times, parent name and -1. The parent name passed is empty, yet the load below
        // reads Стеллаж from the database.
        fresh.UpdateData(6, QStringLiteral("Органайзер"), QStringLiteral("Мелочь"),
                         KVCellListFromText(QStringLiteral("1\n2\n3")), 35, created, QDateTime(), QString(), -1);
        QVERIFY(KVInsertStorage(*t.C.Dm, fresh));
        // KVInsertStorage writes the new ID into the record; here it is 101.
        QCOMPARE(fresh.Id(), 101u);
        QCOMPARE(t.Text(QStringLiteral("SELECT S_CELLLIST FROM T_STORAGE WHERE ID = 101")),
                 QStringLiteral("1\r\n2\r\n3\r\n"));
        TKVStorage back(101);
        QCOMPARE(KVLoadStorage(*t.C.Dm, 101, back), brDone);
        QCOMPARE(KVCellListToText(back.CellList()), QStringLiteral("1\n2\n3"));
        QCOMPARE(back.ParentStorageName(), QStringLiteral("Стеллаж"));
        QCOMPARE(back.IconId(), 35);

        // No parent, an empty description and cell list and no icon are NULL.
        back.UpdateData(0, QStringLiteral("Органайзер"), QString(), QString(), -1, back.CreateDateTime(),
                        QDateTime::currentDateTime(), QString(), -1);
        QVERIFY(KVUpdateStorage(*t.C.Dm, back));
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_STORAGE WHERE ID = 101 AND PARENTID IS NULL AND "
                                       "S_DESCRIPTION IS NULL AND S_CELLLIST IS NULL AND ICONID IS NULL AND "
                                       "V_FLAG = 0 AND U_TIMESTAMP IS NOT NULL")),
                 1);
        QVERIFY(t.C.Messages.Messages().isEmpty());
    }

    // A place saved into itself or into a place inside it is refused with
    // nothing written; any other parent is stored.
    void savingAPlaceInsideItselfIsRefused_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<quint32>("parent");
        QTest::addColumn<bool>("refused");
        QTest::newRow("into itself") << 1u << 1u << true;
        QTest::newRow("into its child") << 1u << 2u << true;
        QTest::newRow("into a grandchild") << 1u << 8u << true;
        QTest::newRow("into another tree") << 1u << 6u << false;
        // Place 5 is not below place 2, so the move is stored even though 5's own parent is
        // missing.
        QTest::newRow("into a place under a missing one") << 2u << 5u << false;
    }
    void savingAPlaceInsideItselfIsRefused()
    {
        QFETCH(quint32, id);
        QFETCH(quint32, parent);
        QFETCH(bool, refused);
        TStorages t;
        TKVStorage place(id);
        QCOMPARE(KVLoadStorage(*t.C.Dm, id, place), brDone);
        TKVStorage target(parent);
        QCOMPARE(KVLoadStorage(*t.C.Dm, parent, target), brDone);
        // COALESCE turns a NULL parent into "0", so the values before and after compare as text.
        const QString before = t.Text(QStringLiteral("SELECT COALESCE(PARENTID, 0) FROM T_STORAGE WHERE ID = %1").arg(id));
        place.UpdateData(parent, place.Name(), place.Description(), place.CellList(), place.IconId(),
                         place.CreateDateTime(), QDateTime::currentDateTime(), target.Name(), -1);
        // A loop makes the update return false and post one ParentLoop message naming the target
        // and the place.
        QCOMPARE(KVUpdateStorage(*t.C.Dm, place), !refused);
        QCOMPARE(MessageTexts(t.C.Messages),
                 refused ? QStringList{KVStorageText::ParentLoop(target.Name(), place.Name())} : QStringList());
        QCOMPARE(t.Text(QStringLiteral("SELECT COALESCE(PARENTID, 0) FROM T_STORAGE WHERE ID = %1").arg(id)),
                 refused ? before : QString::number(parent));
    }

    void savingADeletedPlaceFails()
    {
        TStorages t;
        TKVStorage place(4);
        QCOMPARE(KVLoadStorage(*t.C.Dm, 4, place), brDone);
        // The row is deleted after the card loaded it.
        KVConnTest::Execute(t.File, {QStringLiteral("DELETE FROM T_STORAGE WHERE ID = 4")});
        place.UpdateData(QStringLiteral("Ящик 2б"), QString(), QString(), -1, place.CreateDateTime(),
                         QDateTime::currentDateTime(), -1);
        // The update finds no row: it returns false, posts the not-found message and does not
        // insert the place again.
        QVERIFY(!KVUpdateStorage(*t.C.Dm, place));
        QCOMPARE(MessageTexts(t.C.Messages), QStringList{QStringLiteral("Object ID:4 not found in DataBase")});
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_STORAGE WHERE ID = 4")), 0);
    }
};

QTEST_GUILESS_MAIN(TestStorageBook)
#include "test_storagebook.moc"

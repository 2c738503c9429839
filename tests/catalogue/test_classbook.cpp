/*
 * Tests the class book: the classes are read from a test database into TKVClassBookData and shown
 * as a tree through TKVBookTreeModel. The TClasses fixture opens a fresh database, connects a data
 * module, loads the classes and builds the model over them. Its ExternalChange mirrors a card
 * save: it reloads one record, then tells the model either that a row was appended or that a row
 * changed. The tests cover tree building with exclusion and filters, field reading, element type
 * counts that are kept per connection, refused deletes, copying base parameters with queued
 * answers, external moves, stored parent loops and subtree removal. A QAbstractItemModelTester
 * watches the model in most tests, so any inconsistent model signal fails the test.
 */
#include "books/BookTreeModel.h"
#include "catalogue/core/ClassBook.h"
#include "catalogue/core/ElementTypeBook.h"
#include "catalogue/core/ElementTypeEdit.h"
#include "tests/catalogue/ClassTestSupport.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QtTest>

using namespace KVBookTest;
using namespace KVClassTest;

namespace {

// The classes database, a connected data module and the book's data loaded
// from it, shown through a tree model.
struct TClasses
{
    QString File;
    TConnectedDm C;
    TKVClassBookData Data;
    TKVNoProgress Progress;
    // Declared after Data, so it is destroyed before the data it shows.
    std::unique_ptr<TKVBookTreeModel> Model;

    // AActionState turns on both the action state of the data and the count suffixes of the model.
    // The exclude pair names one class whose subtree gets no node. A pair of zeros excludes
    // nothing.
    explicit TClasses(bool AActionState = true, quint32 AExcludeDBId = 0, quint32 AExcludeId = 0,
                      const QString &AFile = NewClassesDatabase())
        : File(AFile), C(File)
    {
        // The action state and the exclusion are set before LoadData, and the model is created
        // only after loading, so it starts from the loaded rows.
        Data.SetActionState(AActionState);
        Data.SetExclude(AExcludeDBId, AExcludeId);
        Data.LoadData(*C.Dm, Progress);
        Model = std::make_unique<TKVBookTreeModel>(Data, nullptr);
        Model->SetShowCounts(AActionState);
    }

    // A position in the flat data list. It is not a tree row, so it is what RecordChanged and
    // CountItems expect.
    int Position(quint32 ADBId, quint32 AId) const { return Data.IndexOfKey(KVCatalogueKey(ADBId, AId)); }
    QModelIndex Node(quint32 ADBId, quint32 AId) const { return Model->IndexOfKey(KVCatalogueKey(ADBId, AId)); }
    // What the class window does when a card saved the class.
    void ExternalChange(quint32 ADBId, quint32 AId)
    {
        bool appended = false;
        // ReloadOne sets appended when the key was not loaded before. A new row goes to the end of
        // the data list, while a known one is reported by its position. An EListError raised by
        // the model is not caught here; it reaches the caller.
        QCOMPARE(Data.ReloadOne(*C.Dm, ADBId, AId, &appended), brDone);
        if (appended)
            Model->RecordsAppended();
        else
            Model->RecordChanged(Position(ADBId, AId));
    }
    // Count runs the statement on the database file itself, not through the book, so it sees what
    // was really stored.
    int Rows(const QString &ASql) const { return Count(File, ASql); }
};

// The outline format puts children in parentheses after their parent and separates siblings with
// "; ". Seven of the nine loaded classes appear; the orphan and its child do not.
const QString SFullTree = QStringLiteral(
    "Резисторы(Резисторы постоянные(SMD); Переменные); Конденсаторы(Тематический); Пустой");

} // namespace

class TestClassBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void buildsTheTree_data()
    {
        QTest::addColumn<quint32>("excludeDBId");
        QTest::addColumn<quint32>("excludeId");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("filterType");
        QTest::addColumn<QString>("outline");
        // Roots in list order, children in list order, a child read before
        // its parent placed all the same; the class under a missing parent
        // and its own child get no node.
        QTest::newRow("whole tree") << 0u << 0u << QString() << int(ftContaining) << SFullTree;
        QTest::newRow("a root left out with its subtree")
            << 1011u << 1u << QString() << int(ftContaining)
            << QStringLiteral("Конденсаторы(Тематический); Пустой");
        QTest::newRow("an inner class left out")
            << 1011u << 3u << QString() << int(ftContaining)
            << QStringLiteral("Резисторы(Переменные); Конденсаторы(Тематический); Пустой");
        QTest::newRow("a key not loaded leaves out nothing")
            << 1011u << 99u << QString() << int(ftContaining) << SFullTree;
        // A filter lists the matches flat, in list order, the orphans too.
        QTest::newRow("containing, flat")
            << 0u << 0u << QStringLiteral("РЕЗ") << int(ftContaining)
            << QStringLiteral("Резисторы; Резисторы постоянные");
        QTest::newRow("containing in any case")
            << 0u << 0u << QStringLiteral("С") << int(ftContaining)
            << QStringLiteral("Тематический; Резисторы; Конденсаторы; Резисторы постоянные; Сирота; "
                              "Потомок сироты; Пустой");
        QTest::newRow("starting") << 0u << 0u << QStringLiteral("П") << int(ftStarting)
                                  << QStringLiteral("Переменные; Потомок сироты; Пустой");
        QTest::newRow("filter without the left-out subtree")
            << 1011u << 1u << QStringLiteral("С") << int(ftContaining)
            << QStringLiteral("Тематический; Конденсаторы; Сирота; Потомок сироты; Пустой");
    }
    void buildsTheTree()
    {
        QFETCH(quint32, excludeDBId);
        QFETCH(quint32, excludeId);
        QFETCH(QString, filter);
        QFETCH(int, filterType);
        QFETCH(QString, outline);
        // The action state is off, so names carry no count suffix and the outlines stay stable.
        TClasses t(false, excludeDBId, excludeId);
        QAbstractItemModelTester tester(t.Model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Exclusion only withholds nodes: all nine rows stay loaded in every case.
        QCOMPARE(t.Data.Count(), 9);
        t.Model->SetFilter(filter, TFilterType(filterType));
        QCOMPARE(Outline(*t.Model), outline);
        // Every shown name except the first is preceded by exactly one ";" or "(". For the full
        // tree that gives 3 + 3 + 1 = 7.
        QCOMPARE(t.Model->ShownCount(), int(outline.count(QLatin1Char(';')) + outline.count(QLatin1Char('(')) + 1));
        // Taking the filter away gives the tree back.
        t.Model->SetFilter(QString(), ftContaining);
        // Only the row that excludes root 1 loses Резисторы from the front. Excluding the absent
        // key 99 changes nothing.
        QCOMPARE(Outline(*t.Model).startsWith(QStringLiteral("Резисторы")), excludeId != 1);
    }

    void readsClassFieldsAndAnEmptyTable()
    {
        TClasses t;
        const TKVClass *themed = t.Data.ClassList().ItemByPKey(500, 1);
        QVERIFY(themed);
        QCOMPARE(themed->ParentDBId(), 1011u);
        QCOMPARE(themed->ParentId(), 2u);
        QCOMPARE(themed->IconId(), 5);
        // A count of -1 means the element types have not been counted yet.
        QCOMPARE(themed->ElementTypesCount(), -1);
        // NULL icon and parent read as none.
        const TKVClass *capacitors = t.Data.ClassList().ItemByPKey(1011, 2);
        QCOMPARE(capacitors->IconId(), -1);
        QCOMPARE(t.Data.ParentKey(t.Position(1011, 2)), TKVPKey(0));
        QCOMPARE(t.Data.RowImageIndex(t.Position(1011, 2)), -1);
        // The user role carries the combined catalogue key of the node.
        QCOMPARE(t.Node(1011, 3).data(Qt::UserRole).toULongLong(), KVCatalogueKey(1011, 3));

        // A database with no classes gives an empty model and the count panel text for zero
        // records.
        TClasses empty(true, 0, 0, KVConnTest::NewDatabase());
        QCOMPARE(empty.Data.Count(), 0);
        QCOMPARE(empty.Model->ShownCount(), 0);
        QCOMPARE(KVCountPanelText(empty.Model->ShownCount()), QStringLiteral("Нет записей "));
    }

    void countsElementTypesOncePerClass()
    {
        TClasses t;
        const QModelIndexList nodes{t.Node(1011, 1), t.Node(1011, 3), t.Node(1011, 4), t.Node(1011, 5)};
        std::vector<int> positions;
        // CountItems takes positions in the data list, so each node is first mapped to its
        // position.
        for (const QModelIndex &node : nodes)
            positions.push_back(t.Model->PositionOf(node));
        // Before counting nodes show bare names.
        QCOMPARE(t.Node(1011, 3).data().toString(), QStringLiteral("Резисторы постоянные"));
        // CountItems reads the figures from the database, and TakeCounts copies them into the
        // given nodes. Both calls are needed before a suffix appears.
        QVERIFY(t.Data.CountItems(*t.C.Dm, t.Progress, positions));
        t.Model->TakeCounts(nodes);
        QCOMPARE(t.Data.ClassList().GetElementTypesCountByPKey(1011, 3), 2);
        // Переменные counts 0; that is a known count, distinct from -1.
        QCOMPARE(t.Data.ClassList().GetElementTypesCountByPKey(1011, 4), 0);
        // Not asked for: still unknown.
        QCOMPARE(t.Data.ClassList().GetElementTypesCountByPKey(1011, 2), -1);
        QCOMPARE(t.Node(1011, 3).data().toString(), QStringLiteral("Резисторы постоянные (2)"));
        QCOMPARE(t.Node(1011, 5).data().toString(), QStringLiteral("SMD (1)"));
        // A count of 0 shows no suffix.
        QCOMPARE(t.Node(1011, 4).data().toString(), QStringLiteral("Переменные"));
        QCOMPARE(t.Model->CopyText(t.Node(1011, 3)), QStringLiteral("Резисторы постоянные (2)"));

        // Counts are kept for the window's life: a later pass reads no new
        // figure, and a rebuilt tree takes the stored ones.
        KVConnTest::Execute(t.File, {QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, "
                                                     "S_TYPENAME) VALUES (1011, 9, 1011, 3, 'Новый')")});
        // The direct insert adds a third type to class 3, yet the stored 2 stays.
        QVERIFY(t.Data.CountItems(*t.C.Dm, t.Progress, positions));
        // Setting a filter rebuilds the nodes, so the new node has no count (-1) until TakeCounts
        // hands it the stored figure again.
        t.Model->SetFilter(QStringLiteral("РЕЗ"), ftContaining);
        QCOMPARE(t.Model->NodeCount(t.Node(1011, 3)), -1);
        t.Model->TakeCounts({t.Node(1011, 3)});
        QCOMPARE(t.Node(1011, 3).data().toString(), QStringLiteral("Резисторы постоянные (2)"));

        // Without shown counts no text carries one.
        t.Model->SetShowCounts(false);
        QCOMPARE(t.Node(1011, 3).data().toString(), QStringLiteral("Резисторы постоянные"));
    }

    // Counts are kept for the connection: a tree opened again takes them,
    // the program's own inserts, moves and deletes keep them right, and
    // "Обновить" reads again what another seat changed.
    void countsAreKeptForTheConnectionAndFollowTheProgramsChanges()
    {
        TClasses t;
        // The lambda counts classes 3, 4 and 5 in the given data object and reports them as "3 4
        // 5" figures, or "failed".
        const auto counts = [&t](TKVClassBookData &AData) {
            std::vector<int> positions;
            for (const quint32 id : {3u, 4u, 5u})
                positions.push_back(AData.IndexOfKey(KVCatalogueKey(1011, id)));
            if (!AData.CountItems(*t.C.Dm, t.Progress, positions))
                return QStringLiteral("failed");
            QStringList figures;
            for (const quint32 id : {3u, 4u, 5u})
                figures << QString::number(AData.ClassList().GetElementTypesCountByPKey(1011, id));
            return figures.join(u' ');
        };
        QCOMPARE(counts(t.Data), QStringLiteral("2 0 1"));

        // This insert bypasses the program, as another seat would, so the counts kept for the
        // connection do not see it.
        KVConnTest::Execute(t.File, {QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, "
                                                     "S_TYPENAME) VALUES (1011, 9, 1011, 3, 'Другое место')")});
        TKVClassBookData opened;
        opened.SetActionState(true);
        QVERIFY(opened.LoadData(*t.C.Dm, t.Progress));
        QCOMPARE(counts(opened), QStringLiteral("2 0 1"));

        // One element type inserted into Переменные, one moved there from
        // SMD, one deleted from Резисторы постоянные.
        TKVElementType fresh(0, 0, 1011, 4);
        fresh.UpdateData(QStringLiteral("NEW"), QString(), QString(), QString(), QDateTime::currentDateTime(),
                         QDateTime(), QDateTime(), -1);
        TKVStoredClass freshStored;
        QVERIFY(KVInsertElementType(*t.C.Dm, fresh, QByteArray(), freshStored));
        TKVElementType moved(1011, 3, 0, 0);
        QByteArray image;
        QCOMPARE(KVLoadElementTypeCard(*t.C.Dm, 1011, 3, moved, image), brDone);
        // The stored class is taken before UpdateClassData, so it still names the class the type
        // is leaving.
        TKVStoredClass movedStored{moved.ETClassDBId(), moved.ETClassId()};
        moved.UpdateClassData(1011, 4, QString());
        QVERIFY(KVUpdateElementType(*t.C.Dm, moved, image, movedStored));
        const std::unique_ptr<TKVElementTypeBookData> types = TKVElementTypeBookData::CreateOnClass(1011, 3, false);
        QVERIFY(types->LoadData(*t.C.Dm, t.Progress));
        QCOMPARE(types->DeleteRecord(*t.C.Dm, 1011, 1), brDone);

        TKVClassBookData again;
        again.SetActionState(true);
        QVERIFY(again.LoadData(*t.C.Dm, t.Progress));
        // Class 3 lost one (2→1), class 4 gained the insert and the move (0→2), and class 5 lost
        // the moved type (1→0).
        QCOMPARE(counts(again), QStringLiteral("1 2 0"));
        // "Обновить".
        QVERIFY(again.LoadData(*t.C.Dm, t.Progress));
        // The refresh rereads class 3 and now sees the other seat's insert: 1 + 1 = 2.
        QCOMPARE(counts(again), QStringLiteral("2 2 0"));
        QCOMPARE(t.C.Messages.Count(), 0);
    }

    void deleteIsRefusedWhileReferenced_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<int>("result");
        QTest::newRow("has a child class") << 1u << int(brReferenced);
        QTest::newRow("has element types") << 3u << int(brReferenced);
        QTest::newRow("has base parameters") << 4u << int(brReferenced);
        QTest::newRow("nothing refers to it") << 8u << int(brDone);
    }
    void deleteIsRefusedWhileReferenced()
    {
        QFETCH(quint32, id);
        QFETCH(int, result);
        TClasses t;
        QCOMPARE(int(t.Data.DeleteRecord(*t.C.Dm, 1011, id)), result);
        // A refused delete leaves the class and all related rows untouched. The totals stay at 9
        // classes, 3 element types and 3 base parameters, and a successful delete removes exactly
        // one class.
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_CLASS WHERE DBID = 1011 AND ID = %1").arg(id)),
                 result == brDone ? 0 : 1);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_CLASS")), result == brDone ? 8 : 9);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")), 3);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_BASE_PARAM")), 3);
        QVERIFY(t.C.Messages.Messages().isEmpty());
    }

    void copiesBaseParameters_data()
    {
        QTest::addColumn<quint32>("target");
        QTest::addColumn<quint32>("source");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("targetRows");
        // Answer 0 queues nothing, which suits cases that must not ask. Source class 4 holds two
        // base parameters and class 2 one, so "Yes" gives 1 + 2 = 3 and "No" leaves 1.
        QTest::newRow("self source") << 4u << 4u << 0 << int(cbpSelfSource) << KVClassText::SelfSource() << 2;
        QTest::newRow("empty source") << 3u << 5u << 0 << int(cbpEmptySource) << KVClassText::EmptySource() << 0;
        QTest::newRow("into a class without any") << 3u << 4u << 0 << int(cbpCopied) << QString() << 2;
        QTest::newRow("already has, No")
            << 2u << 4u << int(mbNo) << int(cbpDeclined)
            << KVClassText::AlreadyHasBaseParams(QStringLiteral("Конденсаторы"), QStringLiteral("Переменные")) << 1;
        QTest::newRow("already has, Yes")
            << 2u << 4u << int(mbYes) << int(cbpCopied)
            << KVClassText::AlreadyHasBaseParams(QStringLiteral("Конденсаторы"), QStringLiteral("Переменные")) << 3;
    }
    void copiesBaseParameters()
    {
        QFETCH(quint32, target);
        QFETCH(quint32, source);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(int, targetRows);
        TClasses t;
        if (answer != 0)
            t.C.Messages.QueueAnswer(answer);
        // Both names are passed in because the messages quote them, as AlreadyHasBaseParams shows.
        const auto name = [&](quint32 AId) { return t.Data.ClassList().ItemByPKey(1011, AId)->Name(); };
        QCOMPARE(int(KVCopyBaseParamsFromClass(*t.C.Dm, t.Progress, t.C.Messages, 1011, target, name(target), 1011,
                                               source, name(source))),
                 result);
        QCOMPARE(MessageTexts(t.C.Messages), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(t.C.Messages.Last().Type, answer != 0 ? mtConfirmation : mtError);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_BASE_PARAM WHERE CLASSDBID = 1011 AND CLASSID = %1")
                            .arg(target)),
                 targetRows);
        if (result != cbpCopied)
            return;
        // Each copy carries the source row's values, a NULL unit and
        // description staying NULL, with flag 0.
        const QString copies = QStringLiteral(
            "SELECT COUNT(*) FROM T_BASE_PARAM C JOIN T_BASE_PARAM S ON S.CLASSDBID = 1011 AND S.CLASSID = 4 "
            "AND S.S_NAME = C.S_NAME AND S.UNITDBID IS NOT DISTINCT FROM C.UNITDBID AND S.UNITID IS NOT "
            "DISTINCT FROM C.UNITID AND S.S_DESCRIPTION IS NOT DISTINCT FROM C.S_DESCRIPTION AND "
            "S.V_SELVALTYPE = C.V_SELVALTYPE AND S.UPID IS NOT DISTINCT FROM C.UPID "
            "WHERE C.CLASSDBID = 1011 AND C.CLASSID = %1 AND C.V_FLAG = 0 AND C.C_TIMESTAMP IS NOT NULL")
                                  .arg(target);
        QCOMPARE(t.Rows(copies), 2);
    }

    void externalUpdateMovesTheNode_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("outline");
        QTest::newRow("under another parent, with its subtree")
            << QStringLiteral("UPDATE T_CLASS SET PARENTDBID = 1011, PARENTID = 2 WHERE ID = 3 AND DBID = 1011")
            << 3u
            << QStringLiteral("Резисторы(Переменные); Конденсаторы(Тематический; Резисторы постоянные (2)(SMD)); "
                              "Пустой");
        QTest::newRow("to the top level")
            << QStringLiteral("UPDATE T_CLASS SET PARENTDBID = NULL, PARENTID = NULL WHERE ID = 3 AND DBID = 1011")
            << 3u << QStringLiteral("Резисторы(Переменные); Конденсаторы(Тематический); Пустой; "
                                    "Резисторы постоянные (2)(SMD)");
        QTest::newRow("renamed in place")
            << QStringLiteral("UPDATE T_CLASS SET S_NAME = 'Подстроечные' WHERE ID = 4 AND DBID = 1011") << 4u
            << QStringLiteral("Резисторы(Резисторы постоянные(SMD); Подстроечные); Конденсаторы(Тематический); "
                              "Пустой");
        QTest::newRow("a new class under its parent")
            << QStringLiteral("INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME) VALUES "
                              "(1011, 50, 1011, 8, 'Новый')")
            << 50u << QStringLiteral("Резисторы(Резисторы постоянные(SMD); Переменные); Конденсаторы(Тематический); "
                                     "Пустой(Новый)");
    }
    void externalUpdateMovesTheNode()
    {
        QFETCH(QString, statement);
        QFETCH(quint32, id);
        QFETCH(QString, outline);
        TClasses t;
        QAbstractItemModelTester tester(t.Model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // SMD is a child of class 3. It must survive the move of its parent as the same persistent
        // index, which means the model moved rows rather than reset.
        const QPersistentModelIndex smd(t.Node(1011, 5));
        KVConnTest::Execute(t.File, {statement});
        t.ExternalChange(1011, id);
        // The reloaded class shows its count "(2)" because reloading one record reads its count,
        // while untouched classes keep bare names. The renamed Переменные has 0, so it shows no
        // suffix.
        QCOMPARE(Outline(*t.Model), outline);
        // Nodes that stay keep their indexes (a view keeps their expansion
        // and selection).
        QVERIFY(smd.isValid());
        QCOMPARE(smd.data().toString(), QStringLiteral("SMD"));
        // Only the insert adds a node.
        QCOMPARE(t.Model->ShownCount(), 7 + (id == 50 ? 1 : 0));
    }

    void externalUpdateWithoutTheParentsNodeChangesNothing_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("error");
        QTest::newRow("moved under a class without a node")
            << QStringLiteral("UPDATE T_CLASS SET PARENTID = 6 WHERE ID = 4 AND DBID = 1011") << 4u
            << QStringLiteral("Parent item (DBID:1011, ID:6) of item DBID:1011, ID:4 not found");
        QTest::newRow("moved under its own descendant")
            << QStringLiteral("UPDATE T_CLASS SET PARENTDBID = 1011, PARENTID = 5 WHERE ID = 1 AND DBID = 1011") << 1u
            << QStringLiteral("Parent item (DBID:1011, ID:5) of item DBID:1011, ID:1 not found");
        QTest::newRow("a new class under a missing parent")
            << QStringLiteral("INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME) VALUES "
                              "(1011, 51, 1011, 98, 'Новый')")
            << 51u << QStringLiteral("Parent item (DBID:1011, ID:98) of item DBID:1011, ID:51 not found");
    }
    void externalUpdateWithoutTheParentsNodeChangesNothing()
    {
        QFETCH(QString, statement);
        QFETCH(quint32, id);
        QFETCH(QString, error);
        TClasses t;
        QAbstractItemModelTester tester(t.Model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        KVConnTest::Execute(t.File, {statement});
        QString raised;
        // Moving under class 6, which has no node, or under its own descendant 5 are both reported
        // as a missing parent node.
        try {
            t.ExternalChange(1011, id);
        } catch (const EListError &AError) {
            raised = AError.Message();
        }
        QCOMPARE(raised, error);
        // After the error the tree and its seven nodes are as before.
        QCOMPARE(Outline(*t.Model), SFullTree);
        QCOMPARE(t.Model->ShownCount(), 7);
    }

    // Classes whose parents lead round a loop (stored by an older program)
    // stand at the top level with what hangs under them; nothing is hidden.
    void storedLoopShowsItsClassesAtTheTop_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<quint32>("excludeId");
        QTest::addColumn<QString>("outline");
        const QString insert = QStringLiteral(
            "INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME) VALUES (1011, %1, 1011, %2, '%3')");
        // Classes 10 and 11 point at each other, and 12 hangs under 10, so 12 shows under Петля А.
        const QStringList pair{insert.arg(10).arg(11).arg(QStringLiteral("Петля А")),
                               insert.arg(11).arg(10).arg(QStringLiteral("Петля Б")),
                               insert.arg(12).arg(10).arg(QStringLiteral("Под петлёй"))};
        QTest::newRow("two classes under each other")
            << pair << 0u << SFullTree + QStringLiteral("; Петля А(Под петлёй); Петля Б");
        QTest::newRow("a class under itself")
            << QStringList{insert.arg(13).arg(13).arg(QStringLiteral("Сам в себе"))} << 0u
            << SFullTree + QStringLiteral("; Сам в себе");
        QTest::newRow("three in a loop beside a new class")
            << QStringList{insert.arg(14).arg(15).arg(QStringLiteral("Круг 1")),
                           insert.arg(15).arg(16).arg(QStringLiteral("Круг 2")),
                           insert.arg(16).arg(14).arg(QStringLiteral("Круг 3")),
                           insert.arg(17).arg(8).arg(QStringLiteral("Обычный"))}
            << 0u
            << QStringLiteral("Резисторы(Резисторы постоянные(SMD); Переменные); Конденсаторы(Тематический); "
                              "Пустой(Обычный); Круг 1; Круг 2; Круг 3");
        // The select dialog of a class on the loop leaves out the whole loop.
        QTest::newRow("the loop left out") << pair << 10u << SFullTree;
    }
    void storedLoopShowsItsClassesAtTheTop()
    {
        QFETCH(QStringList, statements);
        QFETCH(quint32, excludeId);
        QFETCH(QString, outline);
        const QString file = NewClassesDatabase();
        KVConnTest::Execute(file, statements);
        // Excluding class 10 takes out the whole loop and what hangs under it, leaving exactly the
        // full tree.
        TClasses t(false, excludeId ? 1011u : 0u, excludeId, file);
        QAbstractItemModelTester tester(t.Model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(Outline(*t.Model), outline);
        // A change of an unrelated class keeps the tree.
        KVConnTest::Execute(file, {QStringLiteral("UPDATE T_CLASS SET S_NAME = 'Пусто' WHERE DBID = 1011 AND ID = 8")});
        t.ExternalChange(1011, 8);
        // Пустой occurs once in each outline, so the replace touches only the renamed class.
        QCOMPARE(Outline(*t.Model), QString(outline).replace(QStringLiteral("Пустой"), QStringLiteral("Пусто")));
    }

    void externalDeleteRemovesTheSubtree()
    {
        TClasses t;
        QAbstractItemModelTester tester(t.Model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Removing class 3 takes its child SMD out of the tree too. Only one record leaves the
        // data (9→8), and a second removal of the same key returns false.
        QVERIFY(t.Model->RemoveByKey(KVCatalogueKey(1011, 3)));
        QCOMPARE(Outline(*t.Model), QStringLiteral("Резисторы(Переменные); Конденсаторы(Тематический); Пустой"));
        QCOMPARE(t.Data.Count(), 8);
        QVERIFY(!t.Model->IndexOfKey(KVCatalogueKey(1011, 5)).isValid());
        QVERIFY(!t.Model->RemoveByKey(KVCatalogueKey(1011, 3)));
    }
};

QTEST_GUILESS_MAIN(TestClassBook)
#include "test_classbook.moc"

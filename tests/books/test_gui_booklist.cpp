#include "books/core/MakerBook.h"
#include "books/frmBook.h"
#include "model/RecordHelpers.h"
#include "tests/books/BookTestSupport.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <algorithm>

using namespace KVBookTest;

namespace {

// The makers book with a column of every sort kind; it counts the cells it
// is asked for.
class TKindsBookData : public TKVMakerBookData
{
public:
    QList<TKVBookColumn> Columns() const override
    {
        return {{QStringLiteral("Производитель"), 160, skText},
                {QStringLiteral("Сайт"), 100, skText},
                {QStringLiteral("ID"), 60, skInteger},
                {QStringLiteral("Половина"), 60, skReal},
                {QStringLiteral("Создан"), 80, skDate}};
    }
    QString Cell(int ARow, int AColumn) const override
    {
        ++CellReads;
        const TKVMaker *maker = MakerList().Items(ARow);
        switch (AColumn) {
        case 2:
            return QString::number(maker->Id());
        case 3:
            return KVBookLocale().toString((maker->Id() % 50) / 2.0);
        case 4:
            return KVDateText(maker->CreateDateTime());
        default:
            return TKVMakerBookData::Cell(ARow, AColumn);
        }
    }

    mutable int CellReads = 0;
};

class TKindsFrame : public T_frmBook
{
public:
    explicit TKindsFrame(TKVBookHost &AHost) : T_frmBook(AHost, std::make_unique<TKindsBookData>()) {}
    TKindsBookData &Kinds() const { return static_cast<TKindsBookData &>(Data()); }

protected:
    void OpenCard(quint32, quint32, bool) override {}
};

// A database of ACount makers (IDs 1..ACount) whose names, addresses and
// dates repeat, names in different cases, so that sorting meets equal keys.
QString NewManyMakersDatabase(int ACount)
{
    const QString file = KVConnTest::NewDatabase();
    KVConnTest::Execute(
        file, {QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN I = I + 1; "
                              "INSERT INTO T_MAKER (DBID, ID, S_NAME, S_URL, V_FLAG, C_TIMESTAMP) VALUES (1011, :I, "
                              "CASE MOD(:I, 4) WHEN 0 THEN 'abc' WHEN 1 THEN 'ABC' WHEN 2 THEN 'Ёж' ELSE 'ёЖ' END "
                              "|| ' ' || MOD(:I * 7, 23), 'www.m' || MOD(:I, 13) || '.example', 0, "
                              "DATEADD(MOD(:I * 31, 400) DAY TO TIMESTAMP '2020-01-01 10:00:00')); END END")
                   .arg(ACount)});
    return file;
}

// The order of cells as the list compares them, written out cell by cell.
int CellOrder(TKVSortKind AKind, const QString &ALeft, const QString &ARight)
{
    const auto sign = [](auto ALeftValue, auto ARightValue) {
        return ALeftValue < ARightValue ? -1 : (ARightValue < ALeftValue ? 1 : 0);
    };
    switch (AKind) {
    case skInteger:
        return sign(KVCellInteger(ALeft), KVCellInteger(ARight));
    case skReal:
        return sign(KVCellReal(ALeft), KVCellReal(ARight));
    case skDate:
        return sign(KVCellDate(ALeft), KVCellDate(ARight));
    case skDateTime:
        return sign(KVCellDateTime(ALeft), KVCellDateTime(ARight));
    case skMagnitude:
        return sign(KVCellFirstNumber(ALeft), KVCellFirstNumber(ARight));
    case skFirstNumber:
        if (const int order = sign(KVCellFirstNumber(ALeft), KVCellFirstNumber(ARight)))
            return order;
        break;
    case skText:
        break;
    }
    return QString::compare(ALeft, ARight, Qt::CaseInsensitive);
}

// The keys a frame must show: the records of its list that pass its filter
// or are kept shown, in a stable sort by its sort column.
QList<TKVPKey> Expected(const T_frmBook &AFrame, const QSet<TKVPKey> &APinned)
{
    const TKVBookData &data = AFrame.Data();
    QList<int> rows;
    for (int row = 0; row < data.Count(); ++row) {
        if (KVFilterPasses(data.Caption(row), AFrame.FilterStr(), AFrame.FilterType()) || APinned.contains(data.Key(row)))
            rows << row;
    }
    const int sorted = AFrame.SortedType();
    if (sorted != 0) {
        const int column = qAbs(sorted) - 1;
        const TKVSortKind kind = data.Columns().at(column).SortKind;
        std::stable_sort(rows.begin(), rows.end(), [&](int ALeft, int ARight) {
            const int order = CellOrder(kind, data.Cell(ALeft, column), data.Cell(ARight, column));
            return sorted > 0 ? order < 0 : order > 0;
        });
    }
    QList<TKVPKey> keys;
    for (const int row : rows)
        keys << data.Key(row);
    return keys;
}

// The keys the frame's view shows, in view order.
QList<TKVPKey> Shown(const T_frmBook &AFrame)
{
    const QAbstractItemModel *model = AFrame.ListView()->model();
    QList<TKVPKey> keys;
    for (int row = 0; row < model->rowCount(); ++row)
        keys << model->index(row, 0).data(Qt::UserRole).toULongLong();
    return keys;
}

} // namespace

// The list frame over many rows: the order it shows under filters, sorts and
// changes of single records, and what each of these costs in cells read.
class TestGuiBookList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // A walk of random filters, sorts, card saves, new records, deletions
    // and reloads; after each step the view shows exactly the rows that pass
    // the filter (and those a card changed while shown) in a stable sort of
    // the column's kind.
    void keepsTheFilteredSortedOrderThroughChanges()
    {
        TBookFixture f(NewManyMakersDatabase(300));
        TKindsFrame frame(f.Host);
        frame.Init(true);
        QAbstractItemModelTester tester(frame.ListView()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const TKVBookData &data = frame.Data();
        const QStringList filters = {QString(), QStringLiteral("abc"), QStringLiteral("ё"), QStringLiteral("1"),
                                     QStringLiteral("abc 1"), QStringLiteral("zz")};
        const QStringList names = {QStringLiteral("abc 5"), QStringLiteral("ABC 5"), QStringLiteral("Ёж 10"),
                                   QStringLiteral("ёж 1"), QStringLiteral("b"), QStringLiteral("Ab")};
        QSet<TKVPKey> pinned;
        QRandomGenerator random(7);
        quint32 nextId = 2000;
        for (int step = 0; step < 120; ++step) {
            const auto pick = [&random](const QStringList &AList) { return AList.at(random.bounded(int(AList.size()))); };
            const int row = random.bounded(data.Count());
            const quint32 id = data.RowId(row);
            const TKVPKey key = data.Key(row);
            QString done;
            switch (random.bounded(7)) {
            case 0:
                frame.SetFilterType(random.bounded(2) ? ftStarting : ftContaining);
                frame.FilterEdit()->setText(pick(filters));
                frame.ApplyFilter();
                pinned.clear();
                done = QStringLiteral("filter '%1' type %2").arg(frame.FilterStr()).arg(int(frame.FilterType()));
                break;
            case 1:
                frame.SortByColumn(1 + random.bounded(5));
                done = QStringLiteral("sort %1").arg(frame.SortedType());
                break;
            case 2: {
                const bool shown = Shown(frame).contains(key);
                KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_MAKER SET S_NAME = '%1', S_URL = 'www.x%2', "
                                                            "C_TIMESTAMP = DATEADD(%3 DAY TO TIMESTAMP '2020-01-01 "
                                                            "10:00:00') WHERE DBID = 1011 AND ID = %4")
                                                 .arg(pick(names))
                                                 .arg(random.bounded(5))
                                                 .arg(random.bounded(400))
                                                 .arg(id)});
                frame.ExternalUpdateItemListByPKey(1011, id, iatChange);
                if (shown)
                    pinned.insert(key);
                done = QStringLiteral("change %1").arg(id);
                break;
            }
            case 3:
                KVConnTest::Execute(f.File, {QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, C_TIMESTAMP) "
                                                            "VALUES (1011, %1, '%2', CURRENT_TIMESTAMP)")
                                                 .arg(nextId)
                                                 .arg(pick(names))});
                frame.ExternalUpdateItemListByPKey(1011, nextId, iatChange);
                done = QStringLiteral("new %1").arg(nextId++);
                break;
            case 4:
            case 5:
                KVConnTest::Execute(f.File, {QStringLiteral("DELETE FROM T_MAKER WHERE DBID = 1011 AND ID = %1").arg(id)});
                // Told of the deletion, or finding the record gone.
                frame.ExternalUpdateItemListByPKey(1011, id, random.bounded(2) ? iatDelete : iatChange);
                pinned.remove(key);
                done = QStringLiteral("delete %1").arg(id);
                break;
            default:
                frame.RefreshData();
                pinned.clear();
                done = QStringLiteral("refresh");
                break;
            }
            const QList<TKVPKey> shown = Shown(frame);
            QVERIFY2(shown == Expected(frame, pinned), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(done)));
            QCOMPARE(frame.ShownCount(), shown.size());
        }
        frame.UnInit();
    }

    // A sort reads each row's cell once; the other direction, and a card's
    // change of one record, read next to nothing.
    void sortingReadsEachCellOnce_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("text") << 1;
        QTest::newRow("second text") << 2;
        QTest::newRow("integer") << 3;
        QTest::newRow("real") << 4;
        QTest::newRow("date") << 5;
    }
    void sortingReadsEachCellOnce()
    {
        QFETCH(int, column);
        TBookFixture f(NewManyMakersDatabase(1000));
        TKindsFrame frame(f.Host);
        frame.Init(true);
        // No model tester here: it reads cells of its own.
        TKindsBookData &data = frame.Kinds();
        const int rows = data.Count();

        data.CellReads = 0;
        frame.SortByColumn(column);
        QVERIFY2(data.CellReads <= rows, qPrintable(QString::number(data.CellReads)));
        QCOMPARE(Shown(frame), Expected(frame, {}));

        data.CellReads = 0;
        frame.SortByColumn(column);
        QCOMPARE(data.CellReads, 0);
        QCOMPARE(Shown(frame), Expected(frame, {}));

        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_MAKER SET S_NAME = 'Яма', S_URL = 'яма', C_TIMESTAMP = "
                                                    "TIMESTAMP '2030-01-01 00:00:00' WHERE DBID = 1011 AND ID = 5")});
        data.CellReads = 0;
        frame.ExternalUpdateItemListByPKey(1011, 5, iatChange);
        QVERIFY2(data.CellReads <= 4, qPrintable(QString::number(data.CellReads)));
        QCOMPARE(Shown(frame), Expected(frame, {}));
        frame.UnInit();
    }

    // Narrowing or clearing the filter, also while sorted, is one reset of
    // the list that tests each row once and sorts nothing again.
    void filterChangeIsOneReset()
    {
        TBookFixture f(NewManyMakersDatabase(1000));
        TKindsFrame frame(f.Host);
        frame.Init(true);
        // No model tester here: it reads cells of its own.
        TKindsBookData &data = frame.Kinds();
        frame.SortByColumn(1);
        const QAbstractItemModel *model = frame.ListView()->model();
        for (const QString &filter : {QStringLiteral("abc 1"), QString(), QStringLiteral("ё"), QString()}) {
            QSignalSpy resets(model, &QAbstractItemModel::modelReset);
            QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
            QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
            data.CellReads = 0;
            frame.FilterEdit()->setText(filter);
            frame.ApplyFilter();
            QCOMPARE(resets.size(), 1);
            QCOMPARE(inserted.size(), 0);
            QCOMPARE(removed.size(), 0);
            QVERIFY2(data.CellReads <= data.Count(), qPrintable(QString::number(data.CellReads)));
            QCOMPARE(Shown(frame), Expected(frame, {}));
        }
        QCOMPARE(frame.ShownCount(), 1000);
        frame.UnInit();
    }
};

QTEST_MAIN(TestGuiBookList)
#include "test_gui_booklist.moc"

#include "core/Options.h"
#include "stock/core/ElementAvailEdit.h"
#include "stock/core/StorageBook.h"
#include "tests/stock/StockTestSupport.h"

#include <QtTest>

using namespace KVBookTest;
using namespace KVStockTest;

namespace {

// The stock database with a third place, "Пустые" (ID 3), and an element
// type whose parameters carry the nominal flag in the three ways.
struct TEdit : TBookFixture
{
    TEdit() : TBookFixture(NewStockDatabase())
    {
        KVConnTest::Execute(
            File, {QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME, S_CELLLIST) VALUES (3, 'Пустые', "
                                  "'A1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'A2' || ASCII_CHAR(13) || "
                                  "ASCII_CHAR(10))"),
                   // Type 4: a nominal parameter with min 4 and typical 4.7 кОм (flag 8 among others),
                   // and an earlier parameter with a unit but without the flag.
                   QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                                  "(1011, 4, 1011, 1, 'R-4k7')"),
                   QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, "
                                  "S_NAME, V_MINVAL, V_TYPEVAL, V_FLAG) VALUES (1011, 1, 1011, 4, 1011, 2, 'P', 1, 2, 0)"),
                   QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, "
                                  "S_NAME, V_MINVAL, V_TYPEVAL, V_FLAG) VALUES (1011, 2, 1011, 4, 1011, 3, 'R', 4, 4.7, 9)"),
                   // Type 5: only a maximum.
                   QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                                  "(1011, 5, 1011, 1, 'R-max')"),
                   QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, "
                                  "S_NAME, V_MAXVAL, V_FLAG) VALUES (1011, 3, 1011, 5, 1011, 2, 'R', 33, 8)")});
        C.Dm->SetStorageForEmpty(3, QStringLiteral("Пустые"));
        C.Dm->Options().LocalConfig = true;
        C.Dm->Options().MoveEmptyAvailToSpecStorage = twAutomatic;
    }

    TdmMain &Dm() { return *C.Dm; }
    QVariant Value(const QString &ASql) const { return KVConnTest::Scalar(File, ASql); }
    QVariant Column(const char *AColumn, quint32 AId) const
    {
        return Value(QStringLiteral("SELECT %1 FROM T_ELEMENT_AVAIL WHERE ID = %2").arg(QLatin1String(AColumn)).arg(AId));
    }
};

} // namespace

class TestElementAvailEdit : public QObject
{
    Q_OBJECT
    std::unique_ptr<TEdit> FShared;

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }
    void cleanupTestCase() { FShared.reset(); }

    // A bound item reads its type's name and class; a free item its own
    // name; the place's cell list comes along; a missing item is not found.
    void loadsAnItem()
    {
        TEdit t;
        TKVElementAvail bound(iK155LA3);
        QString cells;
        QCOMPARE(KVLoadElementAvail(t.Dm(), iK155LA3, bound, cells), brDone);
        QCOMPARE(bound.ElementTypeName(), QStringLiteral("K155LA3"));
        QCOMPARE(bound.EAClassName(), QStringLiteral("Микросхемы"));
        QCOMPARE(bound.StorageName(), QStringLiteral("Шкаф"));
        QCOMPARE(bound.UnitPrefixCount(), QStringLiteral("шт"));
        QCOMPARE(bound.Count(), 10.0);
        QVERIFY(!bound.UsageNominal());

        TKVElementAvail free(iR1k);
        QCOMPARE(KVLoadElementAvail(t.Dm(), iR1k, free, cells), brDone);
        QCOMPARE(free.ElementTypeName(), QStringLiteral("R 1 kOhm"));
        QCOMPARE(free.ElementTypeId(), 0u);
        QVERIFY(free.UsageNominal());
        QCOMPARE(free.UnitPrefixNominal(), QStringLiteral("кОм"));

        KVConnTest::Execute(t.File, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET STORAGEID = 3 WHERE ID = 1")});
        QCOMPARE(KVLoadElementAvail(t.Dm(), iK155LA3, bound, cells), brDone);
        QCOMPARE(cells, QStringLiteral("A1\r\nA2\r\n"));

        TKVElementAvail missing(999);
        QCOMPARE(KVLoadElementAvail(t.Dm(), 999, missing, cells), brNotFound);
    }

    // The presets of a new item and the nominal value an element type
    // suggests: the flagged parameter's typical value, else its minimum,
    // else its maximum.
    void presetsAndNominalDefault()
    {
        TEdit t;
        TKVElementAvailTypePreset type;
        QCOMPARE(KVReadElementAvailTypePreset(t.Dm(), 1011, 4, type), brDone);
        QCOMPARE(type.TypeName, QStringLiteral("R-4k7"));
        QCOMPARE(type.ClassName, QStringLiteral("Микросхемы"));
        QString name, cells;
        QCOMPARE(KVReadElementAvailStoragePreset(t.Dm(), 3, name, cells), brDone);
        QCOMPARE(name, QStringLiteral("Пустые"));
        QCOMPARE(KVCellListLines(cells), QStringList({QStringLiteral("A1"), QStringLiteral("A2")}));
        TKVUnitRef unit;
        QVERIFY(KVReadFirstUnit(t.Dm(), unit));
        QCOMPARE(unit.Id, 1u);
        QCOMPARE(unit.Prefix, QStringLiteral("шт"));

        TKVNominalDefault nominal;
        QVERIFY(KVReadNominalDefault(t.Dm(), 1011, 4, nominal));
        QVERIFY(nominal.Found);
        QCOMPARE(nominal.Unit.Prefix, QStringLiteral("кОм"));
        QCOMPARE(*nominal.Value, 4.7);
        QVERIFY(KVReadNominalDefault(t.Dm(), 1011, 5, nominal));
        QCOMPARE(*nominal.Value, 33.0);
        QVERIFY(KVReadNominalDefault(t.Dm(), 1011, 1, nominal));
        QVERIFY(!nominal.Found);

    }

    // Both kinds of item are saved with their NULLs: a free item without a
    // type key, a bound item without a type name; no nominal, no place and
    // empty texts as NULL.
    void savesBothKinds()
    {
        TEdit t;
        const QDateTime created(QDate(2024, 5, 6), QTime(7, 8, 9));
        TKVElementAvail free;
        free.UpdateCountUnitData(1011, 1, QStringLiteral("шт"));
        free.UpdateElementTypeData(0, 0, QStringLiteral("Резистор"));
        free.UpdateData(std::nullopt, -2.5, QString(), QString(), QString(), created, QDateTime());
        QVERIFY(KVInsertElementAvail(t.Dm(), free));
        QVERIFY(free.Id() > 100);
        QCOMPARE(t.Column("S_TYPENAME", free.Id()).toString(), QStringLiteral("Резистор"));
        for (const char *column : {"ELEMENTTYPEID", "ELEMENTTYPEDBID", "UNITNOMID", "V_NOMINAL", "STORAGEID",
                                   "S_MARKING", "S_CELL", "S_TEXT", "U_TIMESTAMP"})
            QVERIFY2(t.Column(column, free.Id()).isNull(), column);
        QCOMPARE(t.Column("V_COUNT_FLOAT", free.Id()).toDouble(), -2.5);
        QCOMPARE(t.Column("C_TIMESTAMP", free.Id()).toDateTime(), created);

        // The same item, now bound, with a nominal value, a place and texts.
        TKVElementAvail bound(free.Id());
        bound.UpdateCountUnitData(1011, 1, QStringLiteral("шт"));
        bound.UpdateElementTypeData(1011, 4, QStringLiteral("R-4k7"));
        bound.UpdateNominalUnitData(1011, 3, QStringLiteral("кОм"));
        bound.UpdateStorageData(2, QStringLiteral("Коробка"));
        const QDateTime updated(QDate(2024, 6, 1), QTime(10, 0));
        bound.UpdateData(4.7, 3, QStringLiteral("M"), QStringLiteral("C"), QStringLiteral("T"), created, updated);
        QCOMPARE(KVUpdateElementAvail(t.Dm(), bound), brDone);
        QVERIFY(t.Column("S_TYPENAME", free.Id()).isNull());
        QCOMPARE(t.Column("ELEMENTTYPEID", free.Id()).toInt(), 4);
        QCOMPARE(t.Column("UNITNOMID", free.Id()).toInt(), 3);
        QCOMPARE(t.Column("V_NOMINAL", free.Id()).toDouble(), 4.7);
        QCOMPARE(t.Column("STORAGEID", free.Id()).toInt(), 2);
        QCOMPARE(t.Column("S_CELL", free.Id()).toString(), QStringLiteral("C"));
        QCOMPARE(t.Column("U_TIMESTAMP", free.Id()).toDateTime(), updated);
        QCOMPARE(t.Column("V_FLAG", free.Id()).toInt(), 0);
    }

    // An UPDATE that changes no row is no success, for the card and for
    // the quick count change alike; nothing is written.
    void itemDeletedElsewhere()
    {
        TEdit t;
        TKVElementAvail item(iR1);
        QString cells;
        QCOMPARE(KVLoadElementAvail(t.Dm(), iR1, item, cells), brDone);
        KVConnTest::Execute(t.File, {QStringLiteral("DELETE FROM T_ELEMENT_AVAIL WHERE ID = %1").arg(int(iR1))});
        QCOMPARE(KVUpdateElementAvail(t.Dm(), item), brNotFound);
        QCOMPARE(KVChangeElementAvailCount(t.Dm(), iR1, 7, 0, QDateTime::currentDateTime()), brNotFound);
        QCOMPARE(KVChangeElementAvailCount(t.Dm(), iR1, 0, 3, QDateTime::currentDateTime()), brNotFound);
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_AVAIL WHERE ID = %1").arg(int(iR1))), 0);
        QCOMPARE(t.C.Messages.Count(), 0);
    }

    // The quick count change: any number, the revision set; with a place
    // the item moves.
    void changesTheCount()
    {
        TEdit t;
        const QDateTime moment(QDate(2025, 1, 2), QTime(3, 4, 5));
        QCOMPARE(KVChangeElementAvailCount(t.Dm(), iK155LA3, -2, 0, moment), brDone);
        QCOMPARE(t.Column("V_COUNT_FLOAT", iK155LA3).toDouble(), -2.0);
        QCOMPARE(t.Column("U_TIMESTAMP", iK155LA3).toDateTime(), moment);
        QCOMPARE(t.Column("STORAGEID", iK155LA3).toInt(), 1);
        QCOMPARE(KVChangeElementAvailCount(t.Dm(), iK155LA3, 0, 3, moment), brDone);
        QCOMPARE(t.Column("STORAGEID", iK155LA3).toInt(), 3);
    }

    // The five conditions of the emptied item rule, each alone failing it.
    void emptiedItemRule_data()
    {
        QTest::addColumn<bool>("localConfig");
        QTest::addColumn<quint32>("emptyPlace");
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("mode");
        QTest::addColumn<quint32>("storage");
        QTest::addColumn<bool>("applies");
        QTest::newRow("all hold, automatic") << true << 3u << 0.0 << 2 << 1u << true;
        QTest::newRow("all hold, ask, negative") << true << 3u << -1.0 << 1 << 0u << true;
        QTest::newRow("LocalConfig off") << false << 3u << 0.0 << 2 << 1u << false;
        QTest::newRow("no place for emptied stock") << true << 0u << 0.0 << 2 << 1u << false;
        QTest::newRow("quantity above 0") << true << 3u << 0.5 << 2 << 1u << false;
        QTest::newRow("never") << true << 3u << 0.0 << 0 << 1u << false;
        QTest::newRow("option out of range") << true << 3u << 0.0 << 7 << 1u << false;
        QTest::newRow("already there") << true << 3u << 0.0 << 2 << 3u << false;
    }
    void emptiedItemRule()
    {
        QFETCH(bool, localConfig);
        QFETCH(quint32, emptyPlace);
        QFETCH(double, count);
        QFETCH(int, mode);
        QFETCH(quint32, storage);
        QFETCH(bool, applies);
        // One database serves every row: nothing here writes.
        if (!FShared)
            FShared = std::make_unique<TEdit>();
        TEdit &t = *FShared;
        t.C.Messages.Clear();
        t.Dm().Options().LocalConfig = localConfig;
        t.Dm().SetStorageForEmpty(emptyPlace, emptyPlace ? QStringLiteral("Пустые") : QString());
        t.Dm().Options().MoveEmptyAvailToSpecStorage = mode;
        QCOMPARE(KVEmptiedItemRuleApplies(t.Dm(), count, storage), applies);
        // Answered "No" when asked: only the automatic mode moves then.
        t.C.Messages.SetDefaultAnswer(mbNo);
        QCOMPARE(KVMoveEmptiedItem(t.Dm(), t.C.Messages, count, storage), applies && mode == twAutomatic);
        QCOMPARE(t.C.Messages.Count(), applies && mode == twAsk ? 1 : 0);
    }

    // Asked: Yes moves, No keeps; a place for emptied stock deleted
    // meanwhile is reported and nothing moves.
    void emptiedItemQuestionAndMissingPlace()
    {
        TEdit t;
        t.Dm().Options().MoveEmptyAvailToSpecStorage = twAsk;
        t.C.Messages.QueueAnswer(mbYes);
        QVERIFY(KVMoveEmptiedItem(t.Dm(), t.C.Messages, 0, 1));
        QCOMPARE(t.C.Messages.Last().Text, KVElementAvailText::MoveQuestion());
        QCOMPARE(t.C.Messages.Last().Type, mtConfirmation);
        t.C.Messages.QueueAnswer(mbNo);
        QVERIFY(!KVMoveEmptiedItem(t.Dm(), t.C.Messages, 0, 1));

        t.C.Messages.Clear();
        KVConnTest::Execute(t.File, {QStringLiteral("DELETE FROM T_STORAGE WHERE ID = 3")});
        QVERIFY(!KVMoveEmptiedItem(t.Dm(), t.C.Messages, 0, 1));
        QCOMPARE(MessageTexts(t.C.Messages), QStringList{QStringLiteral("Не удалось переместить записи")});
        QCOMPARE(t.C.Messages.Last().Type, mtError);
    }
};

QTEST_GUILESS_MAIN(TestElementAvailEdit)
#include "test_elementavailedit.moc"

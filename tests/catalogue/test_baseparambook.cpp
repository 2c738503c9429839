/*
 * Exercises the base parameter book and the saving of a base parameter, each test against its own
 * fresh base parameter database. TBook creates the database, connects a data module and loads the
 * book of one class. Tests then change rows with SQL or through the data module's options. They
 * compare what the book shows, what is written, what the collected messages asked and told, and
 * which bound parameters in T_PARAM took a new unit or UPID. Answers to questions are queued on
 * the messages before the call that asks them. Each data-driven test pairs a _data slot listing
 * the cases with the slot that runs each one.
 */
#include "catalogue/core/BaseParamBook.h"
#include "core/KVProgress.h"
#include "tests/catalogue/BaseParamTestSupport.h"

#include <QtTest>

using namespace KVBookTest;
using namespace KVBaseParamTest;

namespace {

// The base parameter database, a connected data module and the book of one
// class loaded from it.
struct TBook
{
    // Declared before C because C is built from File, and members are initialised in declaration
    // order.
    QString File = NewBaseParamDatabase();
    TConnectedDm C{File};
    TKVNoProgress Progress;

    // By default this loads class (1011, 1), the one loadsTheRowsOfOneClass checks. A failed load
    // only warns and still returns the data.
    std::unique_ptr<TKVBaseParamBookData> Load(quint32 AClassDBId = 1011, quint32 AClassId = 1)
    {
        auto data = std::make_unique<TKVBaseParamBookData>(AClassDBId, AClassId);
        if (!data->LoadData(*C.Dm, Progress))
            qWarning("loading failed: %s", qPrintable(C.Messages.Texts().join(QLatin1Char('\n'))));
        return data;
    }
    // The stored base parameter (1011, AId) as its card reads it.
    std::unique_ptr<TKVBaseParam> Read(quint32 AId)
    {
        // The class keys start as 0 and KVLoadBaseParam fills them in; cardStatements reads class
        // 2 this way.
        auto record = std::make_unique<TKVBaseParam>(1011, AId, 0, 0);
        if (KVLoadBaseParam(*C.Dm, 1011, AId, *record) != brDone)
            qFatal("base parameter %u not read", AId);
        return record;
    }
    // Rows are not sorted, so the expected lists also fix the order in which the book holds them.
    QStringList Cells(const TKVBaseParamBookData &AData) const
    {
        QStringList rows;
        for (int row = 0; row < AData.Count(); ++row) {
            QStringList cells;
            for (int column = 0; column < AData.Columns().size(); ++column)
                cells << AData.Cell(row, column);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

// A unit key as the tables of cases give it: 0 for none.
void SetUnit(TKVBaseParam &ARecord, quint32 AUnitId)
{
    // Turns a unit key into a (unit DBID, unit ID) pair: 0 gives (0, 0), ukV gets DBID 1000 and
    // any other unit DBID 0. For example, uA gives (0, uA).
    ARecord.UpdateUnitData(AUnitId == 0 ? 0 : (AUnitId == ukV ? 1000 : 0), AUnitId, QString());
}

void SetUPId(TKVBaseParam &ARecord, const QString &AUPId)
{
    // Rewrites only the UPID. Every other field is passed back as it was read, with the change
    // time set to now.
    ARecord.UpdateData(ARecord.Name(), ARecord.Description(), ARecord.SelectValueType(), AUPId,
                       ARecord.CreateDateTime(), QDateTime::currentDateTime(), ARecord.ReplDateTime());
}

} // namespace

class TestBaseParamBook : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test. The engine must be ready before a TBook creates its database,
    // and the expected captions are in that locale's language.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void loadsTheRowsOfOneClass()
    {
        TBook b;
        const auto loaded = b.Load();
        const TKVBaseParamBookData &data = *loaded;
        QCOMPARE(b.C.Messages.Count(), 0);
        QCOMPARE(data.ClassName(), QStringLiteral("Транзисторы"));
        QCOMPARE(data.WindowCaption(), QStringLiteral("Транзисторы - Базовые параметры"));
        QCOMPARE(data.ExportTitle(), QStringLiteral("Транзисторы - Базовые параметры"));
        // The unit prefix follows the name; a select value type out of range
        // reads as the default, whose caption is empty.
        QCOMPARE(b.Cells(data), SL({"Uce (V)|Напряжение коллектор-эмиттер|только максимальное|UCE",
                                    "h21|Коэффициент усиления|только типовое|hfe", "Ic (A)|||IC"}));
        QCOMPARE(data.BaseParam(0)->BPClassName(), QStringLiteral("Транзисторы"));
        // With a description, the caption is followed by the description in brackets. Without one,
        // as for Ic, only the caption is copied.
        QCOMPARE(data.CopyNameText(0), QStringLiteral("Uce (V) [Напряжение коллектор-эмиттер]"));
        QCOMPARE(data.CopyNameText(2), QStringLiteral("Ic (A)"));

        // The window's key carries the class keys; the key passed true carries none, and the two
        // have different object types.
        const TKVLocalConfigKey window = data.LocalConfigKey(false);
        QCOMPARE(window.ObjType, 22);
        QCOMPARE(window.ObjDBId, std::optional<quint32>(1011));
        QCOMPARE(window.ObjId, std::optional<quint32>(1));
        const TKVLocalConfigKey select = data.LocalConfigKey(true);
        QCOMPARE(select.ObjType, 38);
        QVERIFY(!select.ObjDBId && !select.ObjId);

        const auto other = b.Load(1011, 2);
        QCOMPARE(b.Cells(*other), SL({"R|||R"}));
    }

    // Row 50 belongs to class 99, which has no class row. The book still loads it, reports one
    // error for the class key and leaves ClassName empty. The row has no description, select type
    // or UPID, hence "Orphan|||".
    void aMissingClassIsReportedAndTheRowsStillLoad()
    {
        TBook b;
        KVConnTest::Execute(b.File, {QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, S_NAME) "
                                                    "VALUES (1011, 50, 1011, 99, 'Orphan')")});
        const auto loaded = b.Load(1011, 99);
        const TKVBaseParamBookData &data = *loaded;
        QCOMPARE(MessageTexts(b.C.Messages), QStringList{QStringLiteral("Object DBID:1011, ID:99 not found in DataBase")});
        QCOMPARE(b.C.Messages.Last().Type, mtError);
        QCOMPARE(b.Cells(data), SL({"Orphan|||"}));
        QCOMPARE(data.ClassName(), QString());
    }

    void filter_data()
    {
        // Each case gives a filter text, a TFilterType as int and the names of the rows that pass,
        // in book order.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("word of a description") << "усиления" << int(ftContaining) << SL({"h21"});
        QTest::newRow("start of a description") << "напряж" << int(ftStarting) << SL({"Uce"});
        // ftStarting tests only the start of a text, and "усиления" is inside h21's description,
        // not at its start.
        QTest::newRow("inside a description, starting") << "усиления" << int(ftStarting) << QStringList{};
        QTest::newRow("name") << "IC" << int(ftContaining) << SL({"Ic"});
        // One letter can pass a row through either its name or its description; Ic passes through
        // neither.
        QTest::newRow("name or description") << "Е" << int(ftContaining) << SL({"Uce", "h21"});
        // The unit prefix belongs to the caption, not to the name.
        QTest::newRow("not the unit") << "(V)" << int(ftContaining) << QStringList{};
    }
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(int, type);
        QFETCH(QStringList, names);
        TBook b;
        const auto loaded = b.Load();
        const TKVBaseParamBookData &data = *loaded;
        QStringList passed;
        for (int row = 0; row < data.Count(); ++row) {
            // The filter passes through KVNormalizeFilter first, which is the form PassesFilter is
            // given here.
            if (data.PassesFilter(row, KVNormalizeFilter(filter), TFilterType(type)))
                passed << data.BaseParam(row)->Name();
        }
        QCOMPARE(passed, names);
    }

    void reloadOneKeepsToItsClass()
    {
        TBook b;
        const auto loaded = b.Load();
        TKVBaseParamBookData &data = *loaded;
        // Row 1 gets unit (0, 2) and a new name, and row 51 is added to class 1 after the book was
        // loaded.
        KVConnTest::Execute(b.File, {QStringLiteral("UPDATE T_BASE_PARAM SET UNITDBID = 0, UNITID = 2, S_NAME = 'Ucb' "
                                                    "WHERE ID = 1"),
                                     QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, S_NAME) "
                                                    "VALUES (1011, 51, 1011, 1, 'Ib')")});
        bool appended = true;
        QCOMPARE(data.ReloadOne(*b.C.Dm, 1011, 1, &appended), brDone);
        QVERIFY(!appended);
        // The caption is rebuilt from the reloaded unit: unit 2 shows as mV.
        QCOMPARE(data.Caption(0), QStringLiteral("Ucb (mV)"));
        QCOMPARE(data.ReloadOne(*b.C.Dm, 1011, 51, &appended), brDone);
        QVERIFY(appended);
        // A key not yet in the book is appended at its end.
        QCOMPARE(data.Caption(data.Count() - 1), QStringLiteral("Ib"));
        // A base parameter of another class is no row of this list.
        QCOMPARE(data.ReloadOne(*b.C.Dm, 1011, 4, &appended), brNotFound);
        QVERIFY(!appended);
        // The three loaded rows plus row 51.
        QCOMPARE(data.Count(), 4);
    }

    void deleteIsRefusedWhileAParameterRefers()
    {
        TBook b;
        const auto loaded = b.Load();
        const TKVBaseParamBookData &data = *loaded;
        // Base parameters 1 and 2 have bound parameters, so both answers are brReferenced. No
        // message is added and both rows stay.
        QCOMPARE(data.DeleteRecord(*b.C.Dm, 1011, 1), brReferenced);
        QCOMPARE(data.DeleteRecord(*b.C.Dm, 1011, 2), brReferenced);
        QCOMPARE(b.C.Messages.Count(), 0);
        QCOMPARE(Count(b.File, QStringLiteral("SELECT COUNT(*) FROM T_BASE_PARAM WHERE ID IN (1, 2)")), 2);
        // Base parameter 3 has nothing bound and is deleted.
        QCOMPARE(data.DeleteRecord(*b.C.Dm, 1011, 3), brDone);
        QCOMPARE(Count(b.File, QStringLiteral("SELECT COUNT(*) FROM T_BASE_PARAM WHERE ID = 3")), 0);
    }

    void cardStatements()
    {
        TBook b;
        QString name;
        QCOMPARE(KVLoadClassName(*b.C.Dm, 1011, 2, name), brDone);
        QCOMPARE(name, QStringLiteral("Резисторы"));
        QCOMPARE(KVLoadClassName(*b.C.Dm, 1011, 77, name), brNotFound);

        // A new record with keys 0, 0 in class (1011, 2).
        TKVBaseParam record(0, 0, 1011, 2);
        record.UpdateData(QStringLiteral("P"), QString(), svtMaxOnly, QStringLiteral("PD"), QDateTime::currentDateTime(),
                          QDateTime(), QDateTime());
        QVERIFY(KVInsertBaseParam(*b.C.Dm, record));
        QCOMPARE(record.DBId(), 1011u);
        // The insert gives the record DBID 1011 and a generated key above 100.
        QVERIFY(record.Id() > 100);
        // No unit and no description are stored as NULL.
        QCOMPARE(Rows(b.File, QStringLiteral("SELECT CLASSID, UNITDBID, UNITID, S_DESCRIPTION, V_SELVALTYPE, UPID, "
                                             "V_FLAG FROM T_BASE_PARAM WHERE ID = %1")
                                  .arg(record.Id())),
                 QStringList{QStringLiteral("2|-|-|-|3|PD|0")});

        // Reading the row back yields the class keys and class name, svtMaxOnly, which is stored
        // as 3, and no unit.
        TKVBaseParam read(1011, record.Id(), 0, 0);
        QCOMPARE(KVLoadBaseParam(*b.C.Dm, 1011, record.Id(), read), brDone);
        QCOMPARE(read.BPClassId(), 2u);
        QCOMPARE(read.BPClassName(), QStringLiteral("Резисторы"));
        QCOMPARE(read.SelectValueType(), svtMaxOnly);
        QCOMPARE(read.UnitId(), 0u);
        QCOMPARE(KVLoadBaseParam(*b.C.Dm, 1011, 999, read), brNotFound);
    }

    // Saving a stored base parameter: which bound parameters take the new
    // unit or UPID, what is asked and what is told.
    void propagation_data()
    {
        QTest::addColumn<quint32>("baseParam");
        // The new unit's key; SetUnit turns it into the pair that is written.
        QTest::addColumn<quint32>("newUnit"); // 0: none
        QTest::addColumn<QString>("newUPId");
        // ChangeUnitOnBaseParam: 0 never, 1 ask, 2 always. As the cases show, a value out of range
        // acts as never.
        QTest::addColumn<int>("unitOption");
        // ChangeUPIDOnBaseParam, read the same way.
        QTest::addColumn<int>("upidOption");
        // Answers queued in the order the questions are asked.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("bound");

        const QString unitQ = KVBaseParamText::UnitQuestion();
        const QString upidQ = KVBaseParamText::UPIdQuestion();
        const QList<int> none;
        // Base parameter 1 is in V; its parameters: V, mV, none, V (500), V (0).
        QTest::newRow("unit always: the parameters of the previous unit")
            << 1u << quint32(uA) << "UCE" << 2 << 1 << none << QStringList{}
            << SL({"A|UCE", "mV|P2", "-|-", "A|P4", "A|P5"});
        // After a yes, the count message reports the same three V parameters.
        QTest::newRow("unit asked, yes")
            << 1u << quint32(uA) << "UCE" << 1 << 1 << QList<int>{mbYes}
            << QStringList{unitQ, QStringLiteral("Обновлено записей: 3")}
            << SL({"A|UCE", "mV|P2", "-|-", "A|P4", "A|P5"});
        QTest::newRow("unit asked, no")
            << 1u << quint32(uA) << "UCE" << 1 << 1 << QList<int>{mbNo} << QStringList{unitQ}
            << SL({"V|UCE", "mV|P2", "-|-", "V|P4", "V|P5"});
        QTest::newRow("unit never")
            << 1u << quint32(uA) << "UCE" << 0 << 1 << none << QStringList{}
            << SL({"V|UCE", "mV|P2", "-|-", "V|P4", "V|P5"});
        QTest::newRow("unit out of range reads as never")
            << 1u << quint32(uA) << "UCE" << 7 << 1 << none << QStringList{}
            << SL({"V|UCE", "mV|P2", "-|-", "V|P4", "V|P5"});
        // Removing the unit takes it from the V parameters only.
        QTest::newRow("unit removed")
            << 1u << 0u << "UCE" << 2 << 1 << none << QStringList{}
            << SL({"-|UCE", "mV|P2", "-|-", "-|P4", "-|P5"});
        // Base parameter 2 has no unit; its parameters: none, mV.
        QTest::newRow("unit given where there was none")
            << 2u << quint32(uV) << "hfe" << 2 << 1 << none << QStringList{} << SL({"V|P6", "mV|P7"});
        // The unit is unchanged, so no unit question is asked. Every bound parameter takes the new
        // UPID with no count message.
        QTest::newRow("UPID always, without a count")
            << 1u << quint32(uV) << "VCE" << 1 << 2 << none << QStringList{}
            << SL({"V|VCE", "mV|VCE", "-|VCE", "V|VCE", "V|VCE"});
        // Both bound parameters take the upper-case UPID, and the count reports 2.
        QTest::newRow("UPID asked, yes")
            << 2u << 0u << "HFE" << 1 << 1 << QList<int>{mbYes}
            << QStringList{upidQ, QStringLiteral("Обновлено записей: 2")} << SL({"-|HFE", "mV|HFE"});
        QTest::newRow("UPID asked, no") << 2u << 0u << "HFE" << 1 << 1 << QList<int>{mbNo} << QStringList{upidQ}
                                        << SL({"-|P6", "mV|P7"});
        QTest::newRow("UPID never") << 2u << 0u << "HFE" << 1 << 0 << none << QStringList{} << SL({"-|P6", "mV|P7"});
        // The counts come after both questions, once the save committed.
        QTest::newRow("both asked")
            << 1u << quint32(umV) << "VCE" << 1 << 1 << QList<int>{mbYes, mbYes}
            << QStringList{unitQ, upidQ, QStringLiteral("Обновлено записей: 3"), QStringLiteral("Обновлено записей: 5")}
            << SL({"mV|VCE", "mV|VCE", "-|VCE", "mV|VCE", "mV|VCE"});
        // A no to the UPID question adds no count of its own, and every UPID stays.
        QTest::newRow("unit yes, UPID no")
            << 1u << quint32(umV) << "VCE" << 1 << 1 << QList<int>{mbYes, mbNo}
            << QStringList{unitQ, upidQ, QStringLiteral("Обновлено записей: 3")}
            << SL({"mV|UCE", "mV|P2", "-|-", "mV|P4", "mV|P5"});
        // Neither unit nor UPID changed, so nothing is asked or written to bound parameters.
        QTest::newRow("unchanged unit and UPID")
            << 1u << quint32(uV) << "UCE" << 1 << 1 << none << QStringList{}
            << SL({"V|UCE", "mV|P2", "-|-", "V|P4", "V|P5"});
        // Base parameter 3 has nothing bound: nothing to ask about.
        QTest::newRow("nothing bound") << 3u << quint32(uV) << "I" << 1 << 1 << none << QStringList{} << QStringList{};
    }
    void propagation()
    {
        QFETCH(quint32, baseParam);
        QFETCH(quint32, newUnit);
        QFETCH(QString, newUPId);
        QFETCH(int, unitOption);
        QFETCH(int, upidOption);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, bound);
        TBook b;
        // Set before the save, which reads them on the data module.
        b.C.Dm->Options().ChangeUnitOnBaseParam = unitOption;
        b.C.Dm->Options().ChangeUPIDOnBaseParam = upidOption;
        // Queued before the save, since its questions take these answers in order.
        for (int answer : answers)
            b.C.Messages.QueueAnswer(answer);
        std::unique_ptr<TKVBaseParam> record = b.Read(baseParam);
        // Taken before the record changes; KVUpdateBaseParam compares against it to see what
        // changed and moves it on once the save succeeds.
        TKVBaseParamStoredRefs stored = TKVBaseParamStoredRefs::Of(*record);
        SetUnit(*record, newUnit);
        SetUPId(*record, newUPId);
        QVERIFY(KVUpdateBaseParam(*b.C.Dm, b.C.Messages, *record, stored));
        QCOMPARE(MessageTexts(b.C.Messages), messages);
        QCOMPARE(BoundParams(b.File, baseParam), bound);
        // The base parameter itself is written, and what the next save
        // compares against moves on with it.
        QCOMPARE(Rows(b.File, QStringLiteral("SELECT UNITID, UPID FROM T_BASE_PARAM WHERE ID = %1").arg(baseParam)),
                 QStringList{QStringLiteral("%1|%2")
                                 .arg(newUnit == 0 ? QStringLiteral("-") : QString::number(newUnit), newUPId)});
        QCOMPARE(stored.UnitId, newUnit);
        QCOMPARE(stored.UPId, newUPId);
    }

    void onlyTheDescriptionChangedRunsNoPropagation()
    {
        TBook b;
        b.C.Dm->Options().ChangeUnitOnBaseParam = 2;
        b.C.Dm->Options().ChangeUPIDOnBaseParam = 2;
        // Parameters that differ from their base parameter stay as they are.
        std::unique_ptr<TKVBaseParam> record = b.Read(1);
        TKVBaseParamStoredRefs stored = TKVBaseParamStoredRefs::Of(*record);
        record->UpdateData(record->Name(), QStringLiteral("Другое описание"), record->SelectValueType(),
                           record->UPId(), record->CreateDateTime(), QDateTime::currentDateTime(),
                           record->ReplDateTime());
        // Preset to 99 so that the -1 checked below must come from the call, where -1 marks a
        // propagation that did not run.
        TKVBaseParamPropagation done;
        done.UnitRows = done.UPIdRows = 99;
        QVERIFY(KVUpdateBaseParam(*b.C.Dm, b.C.Messages, *record, stored, &done));
        QCOMPARE(done.UnitRows, -1);
        QCOMPARE(done.UPIdRows, -1);
        QCOMPARE(b.C.Messages.Count(), 0);
        QCOMPARE(BoundParams(b.File, 1), SL({"V|UCE", "mV|P2", "-|-", "V|P4", "V|P5"}));
        QCOMPARE(Rows(b.File, QStringLiteral("SELECT S_DESCRIPTION FROM T_BASE_PARAM WHERE ID = 1")),
                 QStringList{QStringLiteral("Другое описание")});
    }

    void aFailingPropagationRollsTheWholeSaveBack()
    {
        TBook b;
        // A trigger makes every T_PARAM update that changes UNITID raise an exception, so the unit
        // propagation fails inside the save.
        KVConnTest::Execute(b.File, {QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused'"),
                                     QStringLiteral("CREATE TRIGGER T_PARAM_TEST_REFUSE FOR T_PARAM BEFORE UPDATE AS "
                                                    "BEGIN IF (NEW.UNITID IS DISTINCT FROM OLD.UNITID) THEN "
                                                    "EXCEPTION E_TEST_REFUSED; END")});
        b.C.Dm->Options().ChangeUnitOnBaseParam = 2;
        b.C.Dm->Options().ChangeUPIDOnBaseParam = 2;
        std::unique_ptr<TKVBaseParam> record = b.Read(1);
        TKVBaseParamStoredRefs stored = TKVBaseParamStoredRefs::Of(*record);
        SetUnit(*record, uA);
        SetUPId(*record, QStringLiteral("VCE"));
        // The save fails with one message carrying the trigger's text. The base parameter row, its
        // bound parameters and stored all stay as before, so the base parameter's own write was
        // undone along with the propagation.
        QVERIFY(!KVUpdateBaseParam(*b.C.Dm, b.C.Messages, *record, stored));
        QCOMPARE(b.C.Messages.Count(), 1);
        QVERIFY(b.C.Messages.Last().Text.contains(QStringLiteral("refused")));
        QCOMPARE(Rows(b.File, QStringLiteral("SELECT UNITID, UPID FROM T_BASE_PARAM WHERE ID = 1")),
                 QStringList{QStringLiteral("1|UCE")});
        QCOMPARE(BoundParams(b.File, 1), SL({"V|UCE", "mV|P2", "-|-", "V|P4", "V|P5"}));
        QCOMPARE(stored.UnitId, quint32(uV));
        QCOMPARE(stored.UPId, QStringLiteral("UCE"));
    }

    // The rewrite of UPID and unit into the bound parameters that carry the
    // base parameter's unit, by the record origin.
    void rewrite_data()
    {
        QTest::addColumn<quint32>("baseParam");
        // Each case gives a base parameter and the two origin options, then the number of rows
        // rewritten and the bound parameters afterwards.
        QTest::addColumn<bool>("nsiMod");
        QTest::addColumn<bool>("bliMod");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("bound");
        // Only the first bound parameter takes UCE back, so the call counts 1.
        QTest::newRow("own parameters only")
            << 1u << false << true << 1 << SL({"V|UCE", "mV|x", "-|x", "V|x", "V|x"});
        // The three V parameters take UCE; the mV and no-unit ones do not carry the base
        // parameter's unit.
        QTest::newRow("NSIMod and BLIMod: every origin")
            << 1u << true << true << 3 << SL({"V|UCE", "mV|x", "-|x", "V|UCE", "V|UCE"});
        // As with every origin, except that the fifth parameter keeps x, leaving 2 rewritten.
        QTest::newRow("NSIMod without BLIMod: all but the base level")
            << 1u << true << false << 2 << SL({"V|UCE", "mV|x", "-|x", "V|UCE", "V|x"});
        // Without a unit only the parameters without one; the stored UPID is
        // written upper-cased.
        QTest::newRow("no unit") << 2u << false << false << 1 << SL({"-|HFE", "mV|x"});
        // Nothing bound means 0 rows, not a failure.
        QTest::newRow("nothing bound") << 3u << true << true << 0 << QStringList{};
    }
    void rewrite()
    {
        QFETCH(quint32, baseParam);
        QFETCH(bool, nsiMod);
        QFETCH(bool, bliMod);
        QFETCH(int, rows);
        QFETCH(QStringList, bound);
        TBook b;
        // Sets every UPID in T_PARAM to x first, so any other UPID afterwards was written by the
        // call.
        KVConnTest::Execute(b.File, {QStringLiteral("UPDATE T_PARAM SET UPID = 'x'")});
        b.C.Dm->Options().NSIMod = nsiMod;
        b.C.Dm->Options().BLIMod = bliMod;
        const auto loaded = b.Load();
        const TKVBaseParamBookData &data = *loaded;
        // The row must exist before BaseParam(row) is used.
        const int row = data.IndexOfKey(data.MakeKey(1011, baseParam));
        QVERIFY(row >= 0);
        // The call returns how many bound parameters it rewrote.
        QCOMPARE(KVParamUpdateUPIDAndUnit(*b.C.Dm, *data.BaseParam(row)), rows);
        QCOMPARE(BoundParams(b.File, baseParam), bound);
        QCOMPARE(b.C.Messages.Count(), 0);
    }

    void rewriteRefusedOnAReadOnlyDataBase()
    {
        TBook b;
        b.C.Dm->Options().ReadOnlyInForce = true;
        const auto loaded = b.Load();
        const TKVBaseParamBookData &data = *loaded;
        // On a read-only database the call returns -1 and writes nothing, so P6 and P7 keep their
        // UPIDs.
        QCOMPARE(KVParamUpdateUPIDAndUnit(*b.C.Dm, *data.BaseParam(1)), -1);
        QCOMPARE(BoundParams(b.File, 2), SL({"-|P6", "mV|P7"}));
    }
};

QTEST_GUILESS_MAIN(TestBaseParamBook)
#include "test_baseparambook.moc"

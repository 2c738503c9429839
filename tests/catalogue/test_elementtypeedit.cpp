#include "catalogue/core/ElementTypeEdit.h"
#include "core/Options.h"
#include "tests/catalogue/ElementTypeTestSupport.h"

#include <QtTest>

using namespace KVBookTest;

namespace {

// The small catalogue plus element type (1011, 8) "MOVE" in class 1 with
// four parameters, and class 3 "Пустой" without base parameters:
//   20 UPID "r" (lower case) in Ом — matches base parameter 4 "R" of
//      class 2 (same unit, UPID case ignored);
//   21 UPID "R" in Ом but its flag forbids binding (mask 4);
//   22 without a UPID;
//   23 UPID "VCC" in В — class 2 has no such base parameter.
// Every one of them starts bound to base parameter (1011, 1).
QString NewDatabase()
{
    const QString file = KVElementTypeTest::NewSmallCatalogue();
    KVConnTest::Execute(file, SL({
        "INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 3, 'Пустой')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 8, 1011, 1, 'MOVE')",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, UPID, V_FLAG) VALUES (1011, 20, 1011, 8, 1011, 1, 1011, 2, 'p20', 'r', 0)",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, UPID, V_FLAG) VALUES (1011, 21, 1011, 8, 1011, 1, 1011, 2, 'p21', 'R', 4)",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, V_FLAG) VALUES (1011, 22, 1011, 8, 1011, 1, 1011, 2, 'p22', 0)",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, UPID, V_FLAG) VALUES (1011, 23, 1011, 8, 1011, 1, 1011, 1, 'p23', 'VCC', 0)",
    }));
    return file;
}

struct TFixture
{
    QString File = NewDatabase();
    TConnectedDm C{File};

    // The element type as the card reads it, with its stored class.
    TKVElementType Load(quint32 AId, TKVStoredClass &AStored)
    {
        TKVElementType record(1011, AId, 0, 0);
        QByteArray image;
        if (KVLoadElementTypeCard(*C.Dm, 1011, AId, record, image) != brDone)
            qFatal("element type %u not read", AId);
        AStored = {record.ETClassDBId(), record.ETClassId()};
        return record;
    }
    // The base parameter ID of each parameter of element type 8, "-" for none.
    QString Bindings() const
    {
        QStringList ids;
        for (int id = 20; id <= 23; ++id) {
            const QVariant value = KVConnTest::Scalar(
                File, QStringLiteral("SELECT BASEPARAMID FROM T_PARAM WHERE DBID = 1011 AND ID = %1").arg(id));
            ids << (value.isNull() ? QStringLiteral("-") : value.toString());
        }
        return ids.join(u' ');
    }
    QString Stored(const QString &AColumn, quint32 AId = 8) const
    {
        return KVConnTest::Scalar(File, QStringLiteral("SELECT %1 FROM T_ELEMENT_TYPE WHERE DBID = 1011 AND ID = %2")
                                            .arg(AColumn)
                                            .arg(AId))
            .toString();
    }
};

// The record with new values, as the card's CheckData leaves it.
void Edit(TKVElementType &ARecord, const QString &ATypeName)
{
    ARecord.UpdateData(ATypeName, ARecord.Marking(), ARecord.Description(), ARecord.DataSheet(),
                       ARecord.CreateDateTime(), QDateTime::currentDateTime(), ARecord.ReplDateTime(), -1);
}

} // namespace

class TestElementTypeEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseRussianLocale(); }

    void ReadsReferencesAndTexts()
    {
        TFixture f;
        TKVStoredClass stored;
        const TKVElementType record = f.Load(1, stored);
        QCOMPARE(record.TypeName(), QStringLiteral("BC547"));
        QCOMPARE(record.Marking(), QStringLiteral("C547"));
        QCOMPARE(record.Description(), QStringLiteral("Первая строка\r\nвторая строка"));
        QCOMPARE(record.ETClassName(), QStringLiteral("Транзисторы"));
        QCOMPARE(record.CaseName(), QStringLiteral("TO-92"));
        QCOMPARE(record.MakerName(), QStringLiteral("Maker One"));
        QCOMPARE(stored.Id, 1u);
        TKVElementType missing(1011, 999, 0, 0);
        QByteArray image;
        QCOMPARE(KVLoadElementTypeCard(*f.C.Dm, 1011, 999, missing, image), brNotFound);

        QString className, makerName;
        KVLoadElementTypePresetNames(*f.C.Dm, 1011, 2, 1011, 1, className, makerName);
        QCOMPARE(className, QStringLiteral("Резисторы"));
        QCOMPARE(makerName, QStringLiteral("Maker One"));
        KVLoadElementTypePresetNames(*f.C.Dm, 1011, 77, 0, 0, className, makerName);
        QVERIFY(className.isEmpty() && makerName.isEmpty());
    }

    // Moving element type 8 to another class unbinds all its parameters and
    // rebinds those that may be bound as ParamRebinding (and the answer)
    // say; the rebinding statement counts every bindable row it touched.
    void ClassChangeRebinding_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("answer");
        QTest::addColumn<quint32>("newClass");
        QTest::addColumn<QString>("bindings");
        QTest::addColumn<QStringList>("messages");
        const QString question = KVElementTypeEditText::RebindQuestion();
        QTest::newRow("never") << int(twNever) << int(mbNone) << 2u << "- - - -" << QStringList();
        QTest::newRow("ask, yes") << int(twAsk) << int(mbYes) << 2u << "4 - - -"
                                  << QStringList{question, QStringLiteral("Обновлено записей: 2")};
        QTest::newRow("ask, no") << int(twAsk) << int(mbNo) << 2u << "- - - -" << QStringList{question};
        QTest::newRow("always") << int(twAutomatic) << int(mbNone) << 2u << "4 - - -" << QStringList();
        // A class without base parameters: the question is not even asked.
        QTest::newRow("ask, class without UPIDs") << int(twAsk) << int(mbYes) << 3u << "- - - -" << QStringList();
    }
    void ClassChangeRebinding()
    {
        QFETCH(int, option);
        QFETCH(int, answer);
        QFETCH(quint32, newClass);
        QFETCH(QString, bindings);
        QFETCH(QStringList, messages);
        TFixture f;
        f.C.Dm->Options().ParamRebinding = option;
        if (answer != mbNone)
            f.C.Messages.QueueAnswer(answer);
        TKVStoredClass stored;
        TKVElementType record = f.Load(8, stored);
        record.UpdateClassData(1011, newClass, QString());
        Edit(record, QStringLiteral("MOVED"));
        QVERIFY2(KVUpdateElementType(*f.C.Dm, record, QByteArray(), stored), qPrintable(f.C.Messages.Texts().join(u'\n')));
        QCOMPARE(f.Bindings(), bindings);
        QCOMPARE(MessageTexts(f.C.Messages), messages);
        QCOMPARE(f.Stored(QStringLiteral("CLASSID")), QString::number(newClass));
        QCOMPARE(f.Stored(QStringLiteral("S_TYPENAME")), QStringLiteral("MOVED"));
        QCOMPARE(stored.Id, newClass);
    }

    // The stored class follows every save (the insert included): a later
    // save without a change of class leaves the bindings alone.
    void SaveWithoutClassChangeKeepsBindings()
    {
        TFixture f;
        f.C.Dm->Options().ParamRebinding = twAutomatic;
        TKVStoredClass stored;
        TKVElementType record = f.Load(8, stored);
        Edit(record, QStringLiteral("FIRST"));
        QVERIFY(KVUpdateElementType(*f.C.Dm, record, QByteArray(), stored));
        QCOMPARE(f.Bindings(), QStringLiteral("1 1 1 1"));

        record.UpdateClassData(1011, 2, QString());
        QVERIFY(KVUpdateElementType(*f.C.Dm, record, QByteArray(), stored));
        QCOMPARE(f.Bindings(), QStringLiteral("4 - - -"));
        // Bound by hand meanwhile; the next save of the same class keeps it.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_PARAM SET BASEPARAMDBID = 1011, BASEPARAMID = 4 "
                                                    "WHERE DBID = 1011 AND ID = 21")});
        Edit(record, QStringLiteral("SECOND"));
        QVERIFY(KVUpdateElementType(*f.C.Dm, record, QByteArray(), stored));
        QCOMPARE(f.Bindings(), QStringLiteral("4 4 - -"));

        // A new element type saved twice in one card.
        TKVElementType fresh(0, 0, 1011, 1);
        fresh.UpdateData(QStringLiteral("NEW"), QString(), QString(), QString(), QDateTime::currentDateTime(),
                         QDateTime(), QDateTime(), -1);
        TKVStoredClass freshStored;
        QVERIFY(KVInsertElementType(*f.C.Dm, fresh, QByteArray(), freshStored));
        QVERIFY(fresh.Id() != 0);
        QCOMPARE(freshStored.Id, 1u);
        KVConnTest::Execute(f.File, {QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, "
                                                    "BASEPARAMDBID, BASEPARAMID, S_NAME, UPID) VALUES (1011, 30, "
                                                    "%1, %2, 1011, 3, 'p30', 'HFE')")
                                         .arg(fresh.DBId())
                                         .arg(fresh.Id())});
        Edit(fresh, QStringLiteral("NEW2"));
        QVERIFY(KVUpdateElementType(*f.C.Dm, fresh, QByteArray(), freshStored));
        QCOMPARE(KVConnTest::Scalar(f.File, QStringLiteral("SELECT BASEPARAMID FROM T_PARAM WHERE ID = 30")).toInt(), 3);
        QCOMPARE(f.C.Messages.Count(), 0);
    }

    // A failing statement after the row's UPDATE rolls the row back with
    // the parameters: the unbinding itself, or the rebinding after it.
    void FailureRollsBackTogether_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::newRow("unbinding fails") << QStringLiteral("1 = 1");
        QTest::newRow("rebinding fails") << QStringLiteral("NEW.BASEPARAMID IS NOT NULL");
    }
    void FailureRollsBackTogether()
    {
        QFETCH(QString, condition);
        TFixture f;
        KVConnTest::Execute(f.File, {QStringLiteral("CREATE EXCEPTION E_PARAM_LOCKED 'parameters are locked'"),
                                     QStringLiteral("CREATE TRIGGER T_PARAM_LOCK FOR T_PARAM BEFORE UPDATE AS "
                                                    "BEGIN IF (%1) THEN EXCEPTION E_PARAM_LOCKED; END")
                                         .arg(condition)});
        f.C.Dm->Options().ParamRebinding = twAutomatic;
        TKVStoredClass stored;
        TKVElementType record = f.Load(8, stored);
        record.UpdateClassData(1011, 2, QString());
        Edit(record, QStringLiteral("MOVED"));
        QVERIFY(!KVUpdateElementType(*f.C.Dm, record, QByteArray(), stored));
        QCOMPARE(f.C.Messages.Count(), 1);
        QVERIFY2(f.C.Messages.Last().Text.contains(QStringLiteral("parameters are locked")),
                 qPrintable(f.C.Messages.Last().Text));
        QCOMPARE(f.Stored(QStringLiteral("S_TYPENAME")), QStringLiteral("MOVE"));
        QCOMPARE(f.Stored(QStringLiteral("CLASSID")), QStringLiteral("1"));
        QCOMPARE(f.Bindings(), QStringLiteral("1 1 1 1"));
        QCOMPARE(stored.Id, 1u);
    }

    // An UPDATE that changed no row is a failure with the family's message,
    // and touches nothing else.
    void DeletedMeanwhileFails()
    {
        TFixture f;
        TKVStoredClass stored;
        TKVElementType record = f.Load(5, stored);
        KVConnTest::Execute(f.File, {QStringLiteral("DELETE FROM T_ELEMENT_TYPE WHERE DBID = 1011 AND ID = 5")});
        record.UpdateClassData(1011, 2, QString());
        Edit(record, QStringLiteral("GONE"));
        const int before = Count(f.File, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE"));
        QVERIFY(!KVUpdateElementType(*f.C.Dm, record, QByteArray(), stored));
        QCOMPARE(MessageTexts(f.C.Messages), QStringList{QStringLiteral("Object DBID:1011, ID:5 not found in DataBase")});
        QCOMPARE(f.C.Messages.Last().Type, mtError);
        QCOMPARE(Count(f.File, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")), before);
        QCOMPARE(stored.Id, 1u);
    }

    // Empty optional texts and references are stored as NULL; a copy read
    // into a new record is inserted as a new row with every value, the
    // picture included.
    void NullsAndCopy()
    {
        TFixture f;
        const QByteArray picture = QByteArrayLiteral("\xFF\xD8 not really a picture \xFF\xD9");
        TKVStoredClass stored;
        TKVElementType record = f.Load(1, stored);
        record.UpdateData(record.TypeName(), QString(), QString(), QStringLiteral("http://example.com/bc547.pdf"),
                          record.CreateDateTime(), QDateTime::currentDateTime(), record.ReplDateTime(), -1);
        record.UpdateCaseData(0, 0, QString());
        QVERIFY(KVUpdateElementType(*f.C.Dm, record, picture, stored));
        QCOMPARE(Count(f.File, QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE ID = 1 AND S_MARKING IS NULL "
                                              "AND S_DESCRIPTION IS NULL AND CASEDBID IS NULL AND CASEID IS NULL "
                                              "AND MAKERID = 1 AND V_FLAG = 0")),
                 1);

        TKVElementType copy(0, 0, 0, 0);
        QByteArray image;
        QCOMPARE(KVLoadElementTypeCard(*f.C.Dm, 1011, 1, copy, image), brDone);
        QCOMPARE(image, picture);
        copy.UpdateData(copy.TypeName(), copy.Marking(), copy.Description(), copy.DataSheet(),
                        QDateTime::currentDateTime(), QDateTime(), QDateTime(), -1);
        TKVStoredClass copyStored;
        QVERIFY(KVInsertElementType(*f.C.Dm, copy, image, copyStored));
        QVERIFY(copy.Id() != 1);
        QCOMPARE(copy.DBId(), f.C.Dm->GetCurrentDBId());
        TKVElementType reread(copy.DBId(), copy.Id(), 0, 0);
        QByteArray rereadImage;
        QCOMPARE(KVLoadElementTypeCard(*f.C.Dm, copy.DBId(), copy.Id(), reread, rereadImage), brDone);
        QCOMPARE(rereadImage, picture);
        QCOMPARE(reread.TypeName(), QStringLiteral("BC547"));
        QCOMPARE(reread.DataSheet(), QStringLiteral("http://example.com/bc547.pdf"));
        QCOMPARE(reread.MakerName(), QStringLiteral("Maker One"));
        QCOMPARE(reread.ETClassId(), 1u);
    }
};

QTEST_GUILESS_MAIN(TestElementTypeEdit)
#include "test_elementtypeedit.moc"

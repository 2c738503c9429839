#include "catalogue/core/PinBook.h"
#include "core/KVProgress.h"
#include "tests/catalogue/BaseParamTestSupport.h"

#include <QtTest>

using namespace KVBookTest;

namespace {

// Element type (1011, 1) "U1" sits in case "DIP8" (8 pins) and has pins 1
// "VCC" (supply) and 3 "GND" stored; element type (1011, 2) "U2" has no case
// and one pin 2 "OUT"; element type (1011, 3) "U3" sits in a case of 0 pins.
QString NewPinDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    KVConnTest::Execute(file, {
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 1, 'Микросхемы')"),
        QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME, V_PINCOUNT) VALUES (1011, 1, 'DIP8', 8)"),
        QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME, V_PINCOUNT) VALUES (1011, 2, 'Нет', 0)"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, S_TYPENAME) "
                       "VALUES (1011, 1, 1011, 1, 1011, 1, 'U1')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                       "VALUES (1011, 2, 1011, 1, 'U2')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, S_TYPENAME) "
                       "VALUES (1011, 3, 1011, 1, 1011, 2, 'U3')"),
        QStringLiteral("INSERT INTO T_PIN (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM, S_NAME, S_DESCRIPTION, "
                       "V_ASSIGN) VALUES (1011, 1, 1011, 1, 1, 'VCC', 'Питание', 0)"),
        QStringLiteral("INSERT INTO T_PIN (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM, S_NAME, V_ASSIGN) "
                       "VALUES (1011, 2, 1011, 1, 3, 'GND', 0)"),
        QStringLiteral("INSERT INTO T_PIN (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM, S_NAME, V_ASSIGN) "
                       "VALUES (1011, 3, 1011, 2, 2, 'OUT', 0)"),
        QStringLiteral("SET GENERATOR GEN_T_PIN_ID TO 100"),
    });
    return file;
}

struct TBook
{
    QString File = NewPinDatabase();
    TConnectedDm C{File};
    TKVNoProgress Progress;

    std::unique_ptr<TKVPinBookData> Load(quint32 AId = 1)
    {
        auto data = std::make_unique<TKVPinBookData>(1011, AId);
        if (!data->LoadData(*C.Dm, Progress))
            qWarning("loading failed: %s", qPrintable(C.Messages.Texts().join(QLatin1Char('\n'))));
        return data;
    }
    // A new pin of element type (1011, AElementTypeId) saved through the card's insert.
    TKVPin Insert(quint16 ANum, const QString &AName, quint32 AElementTypeId = 1)
    {
        TKVPin pin(0, 0, 1011, AElementTypeId, ANum);
        const QDateTime now = QDateTime::currentDateTime();
        pin.UpdateData(AName, QString(), ptOutput, now, now, QDateTime());
        if (!KVInsertPin(*C.Dm, pin))
            qFatal("pin %u not inserted: %s", ANum, qPrintable(C.Messages.Texts().join(QLatin1Char('\n'))));
        return pin;
    }
};

QStringList Cells(const TKVPinBookData &AData)
{
    QStringList rows;
    for (int row = 0; row < AData.RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < TKVPinBookData::Columns().size(); ++column)
            cells << AData.Cell(row, column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList EmptyRows(int AFrom, int ATo)
{
    QStringList rows;
    for (int num = AFrom; num <= ATo; ++num)
        rows << QStringLiteral("%1|||").arg(num);
    return rows;
}

} // namespace

class TestPinBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // The numbered rows of the case come first, filled where a pin is
    // stored; a pin beyond the case's count (here one above 32767, which the
    // 16-bit column keeps as its bits) gets a row of its own after them.
    void numberedRowsAndAStrayPin()
    {
        TBook b;
        const TKVPin stray = b.Insert(40000, QStringLiteral("NC"));
        const auto data = b.Load();
        QCOMPARE(b.C.Messages.Count(), 0);
        QCOMPARE(data->WindowCaption(), QStringLiteral("U1 - Выводы (8)"));
        const QString output = KVPinTypeCaption(ptOutput);
        QStringList expected;
        expected << QStringLiteral("1|VCC|Питание|") << EmptyRows(2, 2) << QStringLiteral("3|GND||")
                 << EmptyRows(4, 8) << QStringLiteral("40000|NC||%1").arg(output);
        QCOMPARE(Cells(*data), expected);
        QCOMPARE(data->RowCount(), 9);
        QCOMPARE(data->RowOfKey(stray.DBId(), stray.Id()), 8);
        QCOMPARE(data->Row(8).Num, quint16(40000));
        QCOMPARE(data->CopyNameText(0), QStringLiteral("VCC [1]"));
        QCOMPARE(data->CopyNameText(1), QString());

        // With a filter only the stored pins that pass are shown.
        const auto filtered = b.Load();
        filtered->SetFilter(QStringLiteral("N"), ftContaining);
        QCOMPARE(Cells(*filtered), QStringList({QStringLiteral("3|GND||"), QStringLiteral("40000|NC||%1").arg(output)}));
    }

    // No case, or a case of no pins: only the stored pins, no empty rows.
    void withoutNumberedRows_data()
    {
        QTest::addColumn<quint32>("elementType");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no case") << 2u << QStringList({QStringLiteral("2|OUT||")});
        QTest::newRow("case of 0 pins") << 3u << QStringList();
    }
    void withoutNumberedRows()
    {
        QFETCH(quint32, elementType);
        QFETCH(QStringList, rows);
        TBook b;
        const auto data = b.Load(elementType);
        QCOMPARE(Cells(*data), rows);
        QCOMPARE(data->PinCount(), quint16(0));
    }

    void missingElementTypeIsReported()
    {
        TBook b;
        const auto data = b.Load(77);
        QCOMPARE(data->RowCount(), 0);
        QCOMPARE(b.C.Messages.Count(), 1);
        QCOMPARE(b.C.Messages.Last().Text, KVBookText::NotFound(1011, 77));
    }

    // Deleting a pin of a numbered row leaves the row, emptied; a stray
    // pin's row goes. Rows after a removed record keep their pins.
    void deleteLeavesTheNumberedRow()
    {
        TBook b;
        const TKVPin stray = b.Insert(40000, QStringLiteral("NC"));
        const auto data = b.Load();
        QCOMPARE(data->DeleteRecord(*b.C.Dm, 1011, 1), brDone);
        QVERIFY(data->RemoveByKey(1011, 1));
        QCOMPARE(data->DeleteRecord(*b.C.Dm, 1011, 2), brDone);
        QVERIFY(data->RemoveByKey(1011, 2));
        QStringList expected = EmptyRows(1, 8);
        expected << QStringLiteral("40000|NC||%1").arg(KVPinTypeCaption(ptOutput));
        QCOMPARE(Cells(*data), expected);
        QCOMPARE(data->RowOfKey(stray.DBId(), stray.Id()), 8);

        QCOMPARE(data->DeleteRecord(*b.C.Dm, stray.DBId(), stray.Id()), brDone);
        QVERIFY(data->RemoveByKey(stray.DBId(), stray.Id()));
        QCOMPARE(Cells(*data), EmptyRows(1, 8));
        QVERIFY(!data->RemoveByKey(1011, 1));
        QCOMPARE(KVBaseParamTest::Rows(b.File, QStringLiteral("SELECT COUNT(*) FROM T_PIN WHERE ELEMENTTYPEID = 1")),
                 QStringList(QStringLiteral("0")));
        // A fresh load agrees with the list kept up to date.
        QCOMPARE(Cells(*b.Load()), Cells(*data));
    }

    // A new pin saved from an empty row fills that row without a reload;
    // a change of it is taken in place, and the row can be deleted again.
    void cardSavesANewPinOnAnEmptyRow()
    {
        TBook b;
        const auto data = b.Load();
        TKVPin pin = b.Insert(5, QStringLiteral("OUT"));
        QVERIFY(pin.Id() != 0);
        QCOMPARE(data->ReloadOne(*b.C.Dm, pin.DBId(), pin.Id()), brDone);
        QCOMPARE(data->RowCount(), 8);
        QCOMPARE(data->RowOfKey(pin.DBId(), pin.Id()), 4);
        QCOMPARE(data->Cell(4, 1), QStringLiteral("OUT"));

        TKVPin read(pin.DBId(), pin.Id(), 0, 0, 0);
        QCOMPARE(KVLoadPin(*b.C.Dm, pin.DBId(), pin.Id(), read), brDone);
        QCOMPARE(read.Num(), quint16(5));
        QCOMPARE(read.ElementTypeName(), QStringLiteral("U1"));
        QCOMPARE(read.PinType(), ptOutput);

        read.UpdateData(QStringLiteral("OUT1"), QStringLiteral("Выход"), ptInput, read.CreateDateTime(),
                        QDateTime::currentDateTime(), read.ReplDateTime());
        QVERIFY(KVUpdatePin(*b.C.Dm, read));
        QCOMPARE(data->ReloadOne(*b.C.Dm, pin.DBId(), pin.Id()), brDone);
        QCOMPARE(Cells(*data).at(4), QStringLiteral("5|OUT1|Выход|%1").arg(KVPinTypeCaption(ptInput)));

        // A pin of another element type is never taken in.
        const TKVPin other = b.Insert(6, QStringLiteral("X"), 2);
        QCOMPARE(data->ReloadOne(*b.C.Dm, other.DBId(), other.Id()), brNotFound);
        QCOMPARE(data->Cell(5, 1), QString());

        QCOMPARE(data->DeleteRecord(*b.C.Dm, pin.DBId(), pin.Id()), brDone);
        QCOMPARE(data->ReloadOne(*b.C.Dm, pin.DBId(), pin.Id()), brNotFound);
        QCOMPARE(Cells(*data).at(4), QStringLiteral("5|||"));
        QCOMPARE(data->RowCount(), 8);
    }

    // Saving a pin another window deleted meanwhile fails.
    void updateOfAGonePinFails()
    {
        TBook b;
        TKVPin pin(1011, 2, 1011, 1, 3);
        QCOMPARE(KVLoadPin(*b.C.Dm, 1011, 2, pin), brDone);
        KVConnTest::Execute(b.File, {QStringLiteral("DELETE FROM T_PIN WHERE ID = 2")});
        QVERIFY(!KVUpdatePin(*b.C.Dm, pin));
        QCOMPARE(b.C.Messages.Count(), 1);
        QCOMPARE(b.C.Messages.Last().Text, KVBookText::NotFound(1011, 2));
    }
};

QTEST_GUILESS_MAIN(TestPinBook)
#include "test_pinbook.moc"

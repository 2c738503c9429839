#include "catalogue/SiValueEdit.h"
#include "core/Options.h"
#include "stock/StockServices.h"
#include "stock/core/ElementAvailEdit.h"
#include "stock/frmChangeCount.h"
#include "stock/frmElementAvail.h"
#include "stock/frmElementAvailEdit.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"
#include "schema/KVStarterData.h"
#include "tests/stock/StockTestSupport.h"
#include "tests/support/BadNumbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace KVBookTest;
using namespace KVStockTest;

namespace {

// The stock database with the place for emptied stock "Пустые" (ID 3) and
// an element type "R-4k7" (1011, 4) whose nominal parameter is 4.7 кОм.
struct TCard : TBookFixture
{
    TCard() : TBookFixture(NewStockDatabase())
    {
        KVConnTest::Execute(
            File, {QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (3, 'Пустые')"),
                   QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                                  "(1011, 4, 1011, 1, 'R-4k7')"),
                   QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, "
                                  "S_NAME, V_TYPEVAL, V_FLAG) VALUES (1011, 1, 1011, 4, 1011, 3, 'R', 4.7, 8)")});
        C.Dm->SetStorageForEmpty(3, QStringLiteral("Пустые"));
        C.Dm->Options().MoveEmptyAvailToSpecStorage = twAutomatic;
    }

    TfrmElementAvailEdit *Card(quint32 AId, quint32 ATypeId = 0, quint32 AStorageId = 0)
    {
        return qobject_cast<TfrmElementAvailEdit *>(
            KVOpenElementAvailCard(Host, AId, false, ATypeId ? 1011 : 0, ATypeId, AStorageId));
    }
    T_frmElementAvail *List(QWidget *AWindow) const
    {
        auto *window = qobject_cast<TfrmElementAvail *>(AWindow);
        return window ? window->ElementAvailFrame() : nullptr;
    }
    QVariant Column(const char *AColumn, quint32 AId) const
    {
        return KVConnTest::Scalar(
            File, QStringLiteral("SELECT %1 FROM T_ELEMENT_AVAIL WHERE ID = %2").arg(QLatin1String(AColumn)).arg(AId));
    }
};

// The text of a cell of the item's row in a stock window, or "-" when the
// window does not hold the item.
QString CellOf(const T_frmElementAvail *AFrame, quint32 AId, int AColumn)
{
    const int row = AFrame->ElementAvailData().IndexOfKey(KVLocalKey(AId));
    return row < 0 ? QStringLiteral("-") : AFrame->ElementAvailData().Cell(row, AColumn);
}

// Opens the quick count change on the item and answers the number dialog
// with ATyped (the dialog shows AShown first), or cancels it when ATyped
// is empty.
void QuickCount(T_frmElementAvail *AFrame, quint32 AId, const QString &ATyped, QString *AShown = nullptr,
                QString *AUnit = nullptr)
{
    AFrame->SelectRecord(0, AId);
    AnswerModal<TfrmChangeCount>([=](TfrmChangeCount *ADialog) {
        if (AShown)
            *AShown = ADialog->ValueEdit()->text();
        if (AUnit)
            *AUnit = ADialog->UnitLabel()->text();
        if (ATyped.isEmpty()) {
            ADialog->Buttons()->CancelButton()->click();
            return;
        }
        ADialog->ValueEdit()->setText(ATyped);
        ADialog->Buttons()->AcceptButton()->click();
    });
    AFrame->ChangeCount();
}

} // namespace

class TestGuiElementAvailEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallStockServices();
    }

    // A failed check only moves the focus, in this order: class, type,
    // quantity unit, nominal unit; with a name typed and a unit chosen a
    // free item is saved without a class.
    void checksInOrder()
    {
        TCard t;
        TfrmElementAvailEdit *card = t.Card(0);
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("Новый элемент в наличии"));
        // A new item takes the first unit of the unit table.
        QCOMPARE(card->CountUnitEdit()->text(), QStringLiteral("шт"));
        card->SetCountUnit(0, 0, QString());
        QVERIFY(!card->SaveItem());
        QCOMPARE(card->focusWidget(), card->ClassEdit());
        card->SetClass(1011, 1, QStringLiteral("Микросхемы"));
        QVERIFY(!card->NameEdit()->isEnabled());
        QVERIFY(!card->SaveItem());
        QCOMPARE(card->focusWidget(), card->TypeEdit());
        card->SetClass(0, 0, QString());
        card->NameEdit()->setText(QStringLiteral("Дроссель"));
        QVERIFY(!card->ClassEdit()->isEnabled() && !card->TypeEdit()->isEnabled());
        QVERIFY(!card->SaveItem());
        QCOMPARE(card->focusWidget(), card->CountUnitEdit());
        card->SetCountUnit(1011, 1, QStringLiteral("шт"));
        card->NominalCheck()->setChecked(true);
        QVERIFY(!card->SaveItem());
        QCOMPARE(card->focusWidget(), card->NominalUnitEdit());
        QCOMPARE(t.C.Messages.Count(), 0);
        card->NominalCheck()->setChecked(false);
        card->CountEdit()->setText(QStringLiteral("12"));
        QVERIFY(card->SaveItem());
        QVERIFY(card->Id() > 100);
        QCOMPARE(card->windowTitle(), QStringLiteral("Дроссель"));
        QCOMPARE(t.Column("S_TYPENAME", card->Id()).toString(), QStringLiteral("Дроссель"));
        QVERIFY(t.Column("ELEMENTTYPEID", card->Id()).isNull());
        QCOMPARE(t.Column("V_COUNT_FLOAT", card->Id()).toDouble(), 12.0);
        // A quantity that is no number is said so and keeps the card open.
        card->CountEdit()->setText(QStringLiteral("много"));
        QVERIFY(!card->SaveItem());
        QCOMPARE(t.C.Messages.Count(), 1);
        QVERIFY(card->windowTitle().endsWith(QStringLiteral(" *")));
        QCOMPARE(t.Column("V_COUNT_FLOAT", card->Id()).toDouble(), 12.0);
        card->ForciblyCloseItem();
    }

    // In a database made with the starter catalogue a new item counts in
    // "шт" by itself and is saved so, in a starter place, without a word.
    void starterDatabaseCountsInPieces()
    {
        const QString file = KVTest::TempPath(QStringLiteral("starter"));
        KVCreateUserDatabase(file, 123456789, QStringLiteral("Мастерская"));
        TBookFixture t(file);
        TfrmElementAvailEdit *card = qobject_cast<TfrmElementAvailEdit *>(KVOpenElementAvailCard(t.Host, 0, false, 0, 0, 0));
        QVERIFY(card);
        QCOMPARE(card->CountUnitEdit()->text(), QStringLiteral("шт"));
        const QString place = KVConnTest::Scalar(file, QStringLiteral("SELECT ID FROM T_STORAGE WHERE S_NAME = 'Ящик 1'")).toString();
        QVERIFY(!place.isEmpty());
        card->NameEdit()->setText(QStringLiteral("Резистор 10 кОм"));
        card->SetStorage(place.toUInt(), QStringLiteral("Ящик 1"));
        card->CountEdit()->setText(QStringLiteral("25"));
        QVERIFY(card->SaveItem());
        QCOMPARE(t.C.Messages.Count(), 0);
        QCOMPARE(KVConnTest::Scalar(file, QStringLiteral(
                     "SELECT U.S_PREFIX FROM T_ELEMENT_AVAIL A JOIN T_UNIT U ON U.DBID = A.UNITCOUNTDBID AND "
                     "U.ID = A.UNITCOUNTID WHERE A.ID = %1").arg(card->Id())).toString(),
                 QStringLiteral("шт"));
        QCOMPARE(KVConnTest::Scalar(file, QStringLiteral("SELECT STORAGEID FROM T_ELEMENT_AVAIL WHERE ID = %1")
                                              .arg(card->Id())).toString(), place);
        card->ForciblyCloseItem();
    }

    // A new item opened in a place's stock and with an element type has
    // them; picking the type fills the nominal value; unticking it saves
    // NULLs; the open stock windows show the saved item.
    void presetsNominalAndRefresh()
    {
        TCard t;
        T_frmElementAvail *place = t.List(KVOpenElementAvailOnStorage(t.Host, 1));
        QVERIFY(place);
        const int shown = place->ShownCount();
        TfrmElementAvailEdit *card = t.Card(0, 4, 1);
        QVERIFY(card);
        QCOMPARE(card->StorageEdit()->text(), QStringLiteral("Шкаф"));
        QCOMPARE(card->TypeEdit()->text(), QStringLiteral("R-4k7"));
        QCOMPARE(card->ClassEdit()->text(), QStringLiteral("Микросхемы"));
        QVERIFY(!card->NameEdit()->isEnabled());
        QVERIFY(!card->NominalCheck()->isChecked());

        card->SetElementType(1011, 4, QStringLiteral("R-4k7"));
        QVERIFY(card->NominalCheck()->isChecked());
        QCOMPARE(card->NominalEdit()->text(), QStringLiteral("4,7"));
        QCOMPARE(card->NominalUnitEdit()->text(), QStringLiteral("кОм"));
        card->CellBox()->setEditText(QStringLiteral("B7"));
        card->CountEdit()->setText(QStringLiteral("5"));
        QVERIFY(card->SaveItem());
        const quint32 id = card->Id();
        QCOMPARE(t.Column("V_NOMINAL", id).toDouble(), 4.7);
        QCOMPARE(t.Column("ELEMENTTYPEID", id).toInt(), 4);
        QVERIFY(t.Column("S_TYPENAME", id).isNull());
        QCOMPARE(place->ShownCount(), shown + 1);
        QCOMPARE(CellOf(place, id, TKVElementAvailBookData::colCell), QStringLiteral("B7"));

        card->NominalCheck()->setChecked(false);
        QVERIFY(card->SaveItem());
        for (const char *column : {"UNITNOMDBID", "UNITNOMID", "V_NOMINAL"})
            QVERIFY2(t.Column(column, id).isNull(), column);
        QCOMPARE(card->NominalUnitEdit()->text(), QString());
        QCOMPARE(CellOf(place, id, TKVElementAvailBookData::colNominal), QString());
        card->ForciblyCloseItem();
    }

    // Del in a pick field clears it and what hangs on it: the type alone
    // keeps the class (the name stays disabled), the class frees the name,
    // the place takes the cell along, the nominal unit the tick.
    void deleteKeys()
    {
        TCard t;
        TfrmElementAvailEdit *card = t.Card(iK155LA3);
        QVERIFY(card);
        card->SetNominalUnit(1011, 2, QStringLiteral("Ом"));
        QVERIFY(card->NominalCheck()->isChecked());
        QTest::keyClick(card->NominalUnitEdit(), Qt::Key_Delete);
        QVERIFY(!card->NominalCheck()->isChecked());
        QCOMPARE(card->UnitNominalId(), 0u);
        QTest::keyClick(card->TypeEdit(), Qt::Key_Delete);
        QCOMPARE(card->ElementTypeId(), 0u);
        QCOMPARE(card->EAClassId(), 1u);
        QVERIFY(!card->NameEdit()->isEnabled());
        QTest::keyClick(card->ClassEdit(), Qt::Key_Delete);
        QCOMPARE(card->EAClassId(), 0u);
        QVERIFY(card->NameEdit()->isEnabled());
        card->CellBox()->setEditText(QStringLiteral("A1"));
        QTest::keyClick(card->StorageEdit(), Qt::Key_Delete);
        QCOMPARE(card->StorageId(), 0u);
        QCOMPARE(card->CellBox()->currentText(), QString());
        QVERIFY(card->ModifedData());
        card->ForciblyCloseItem();
    }

    // Saving a quantity of 0: asked first with "ask", No keeps the place;
    // automatically the item moves without a question; an item already in
    // that place is saved without any question.
    void emptiedItemInTheCard()
    {
        TCard t;
        t.C.Dm->Options().MoveEmptyAvailToSpecStorage = twAsk;
        TfrmElementAvailEdit *card = t.Card(iK155LA3);
        QVERIFY(card);
        card->CountEdit()->setText(QStringLiteral("0"));
        t.C.Messages.QueueAnswer(mbNo);
        QVERIFY(card->SaveItem());
        QCOMPARE(MessageTexts(t.C.Messages), QStringList{KVElementAvailText::MoveQuestion()});
        QCOMPARE(t.Column("STORAGEID", iK155LA3).toInt(), 1);

        t.C.Messages.Clear();
        t.C.Dm->Options().MoveEmptyAvailToSpecStorage = twAutomatic;
        card->MarkingEdit()->setText(QStringLiteral("X"));
        QVERIFY(card->SaveItem());
        QCOMPARE(t.C.Messages.Count(), 0);
        QCOMPARE(t.Column("STORAGEID", iK155LA3).toInt(), 3);
        QCOMPARE(card->StorageEdit()->text(), QStringLiteral("Пустые"));

        t.C.Dm->Options().MoveEmptyAvailToSpecStorage = twAsk;
        card->MarkingEdit()->setText(QStringLiteral("Y"));
        QVERIFY(card->SaveItem());
        QCOMPARE(t.C.Messages.Count(), 0);
        card->ForciblyCloseItem();
    }

    // The card of an item deleted elsewhere does not save: the message,
    // and the row leaves the open stock windows.
    void cardOfDeletedItem()
    {
        TCard t;
        T_frmElementAvail *all = t.List(KVOpenElementAvailAll(t.Host));
        QVERIFY(all);
        TfrmElementAvailEdit *card = t.Card(iR1);
        QVERIFY(card);
        KVConnTest::Execute(t.File, {QStringLiteral("DELETE FROM T_ELEMENT_AVAIL WHERE ID = %1").arg(int(iR1))});
        card->CountEdit()->setText(QStringLiteral("3"));
        QVERIFY(!card->SaveItem());
        QCOMPARE(MessageTexts(t.C.Messages), QStringList{QStringLiteral("Object ID:%1 not found in DataBase").arg(int(iR1))});
        QCOMPARE(CellOf(all, iR1, TKVElementAvailBookData::colCount), QStringLiteral("-"));
        QVERIFY(card->ModifedData());
        QCOMPARE(t.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_AVAIL WHERE ID = %1").arg(int(iR1))), 0);
        card->ForciblyCloseItem();
    }

    // The quick count change: the dialog shows the quantity and its unit;
    // Cancel changes nothing; a negative number is stored and every open
    // window shows it; 0 moves the item out of its place's window; an item
    // deleted elsewhere is reported and leaves every window.
    void quickCount()
    {
        TCard t;
        t.C.Dm->Options().MoveEmptyAvailToSpecStorage = twNever;
        T_frmElementAvail *all = t.List(KVOpenElementAvailAll(t.Host));
        T_frmElementAvail *place = t.List(KVOpenElementAvailOnStorage(t.Host, 1));
        QVERIFY(all && place);
        QString shown, unit;
        QuickCount(all, iK155LA3, QString(), &shown, &unit);
        QCOMPARE(shown, QStringLiteral("10"));
        QCOMPARE(unit, QStringLiteral("шт"));
        QCOMPARE(t.Column("V_COUNT_FLOAT", iK155LA3).toDouble(), 10.0);

        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QuickCount(all, iK155LA3, QStringLiteral("-2"));
        QCOMPARE(t.Column("V_COUNT_FLOAT", iK155LA3).toDouble(), -2.0);
        QVERIFY(t.Column("U_TIMESTAMP", iK155LA3).toDateTime() >= before);
        QCOMPARE(t.Column("STORAGEID", iK155LA3).toInt(), 1);
        QCOMPARE(CellOf(all, iK155LA3, TKVElementAvailBookData::colCount), QStringLiteral("-2"));
        QCOMPARE(CellOf(place, iK155LA3, TKVElementAvailBookData::colCount), QStringLiteral("-2"));
        QCOMPARE(CellOf(place, iK155LA3, TKVElementAvailBookData::colRevision),
                 KVElementAvailRevisionText(t.Column("U_TIMESTAMP", iK155LA3).toDateTime()));

        t.C.Dm->Options().MoveEmptyAvailToSpecStorage = twAutomatic;
        QuickCount(place, iR1, QStringLiteral("0"));
        QCOMPARE(t.Column("STORAGEID", iR1).toInt(), 3);
        QCOMPARE(CellOf(place, iR1, TKVElementAvailBookData::colCount), QStringLiteral("-"));
        QCOMPARE(CellOf(all, iR1, TKVElementAvailBookData::colStorage), QStringLiteral("Пустые"));
        QCOMPARE(t.C.Messages.Count(), 0);

        KVConnTest::Execute(t.File, {QStringLiteral("DELETE FROM T_ELEMENT_AVAIL WHERE ID = %1").arg(int(iR1k))});
        QuickCount(place, iR1k, QStringLiteral("7"));
        QCOMPARE(MessageTexts(t.C.Messages), QStringList{QStringLiteral("Object ID:%1 not found in DataBase").arg(int(iR1k))});
        QCOMPARE(CellOf(place, iR1k, TKVElementAvailBookData::colCount), QStringLiteral("-"));
        QCOMPARE(CellOf(all, iR1k, TKVElementAvailBookData::colCount), QStringLiteral("-"));
    }

    // The card's numbers: a text that is no number, or none the card can
    // store, is refused by the field's name; the text stays, nothing is
    // written.
    void badNumbersAreRefused_data()
    {
        KVBadNumbers::AddColumns();
        KVBadNumbers::AddRows(QStringLiteral("count"), QStringLiteral("Количество элементов"));
        KVBadNumbers::AddRows(QStringLiteral("value"), QStringLiteral("Номинал"));
    }

    void badNumbersAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        TCard t;
        TfrmElementAvailEdit *card = t.Card(iPercent);
        QVERIFY(card);
        TKVSiValueEdit *edit = field == QStringLiteral("Номинал") ? card->NominalEdit() : card->CountEdit();
        edit->setText(text);
        QVERIFY(!card->SaveItem());
        QCOMPARE(MessageTexts(t.C.Messages), QStringList{field + QStringLiteral(": ") + reason});
        QCOMPARE(edit->text(), text);
        QCOMPARE(t.Column("V_COUNT_FLOAT", iPercent).toDouble(), 1.0);
        QCOMPARE(t.Column("V_NOMINAL", iPercent).toDouble(), 50.0);
        card->ForciblyCloseItem();
    }

    // The quick count refuses as the card does, the dialog stays open and
    // the value is not touched.
    void quickCountRefusesBadNumbers_data()
    {
        KVBadNumbers::AddColumns();
        KVBadNumbers::AddRows(QStringLiteral("count"), QStringLiteral("Количество элементов"));
    }

    void quickCountRefusesBadNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        TKVScriptedMessages messages;
        double value = 1.5;
        TfrmChangeCount dialog(messages, &value, field, QStringLiteral("шт"));
        dialog.ValueEdit()->setText(text);
        QVERIFY(!dialog.TakeValue());
        QCOMPARE(MessageTexts(messages), QStringList{field + QStringLiteral(": ") + reason});
        QCOMPARE(dialog.ValueEdit()->text(), text);
        QCOMPARE(value, 1.5);
    }

    // The number dialog: a text that is no number keeps it open with the
    // reason; the integer variant keeps to its range.
    void numberDialog()
    {
        TKVScriptedMessages messages;
        double value = 1.5;
        TfrmChangeCount dialog(messages, &value, QStringLiteral("Количество элементов"), QStringLiteral("шт"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Количество элементов"));
        QCOMPARE(dialog.ValueEdit()->text(), QStringLiteral("1,5"));
        dialog.ValueEdit()->setText(QStringLiteral("abc"));
        QVERIFY(!dialog.TakeValue());
        QCOMPARE(messages.Count(), 1);
        QCOMPARE(value, 1.5);
        dialog.ValueEdit()->setText(QStringLiteral("-0,25"));
        QVERIFY(dialog.TakeValue());
        QCOMPARE(value, -0.25);

        int whole = 5;
        TfrmChangeCount integer(messages, &whole, QStringLiteral("Число"), QString(), true, 1, 10);
        integer.IntegerEdit()->setValue(50);
        QVERIFY(integer.TakeValue());
        QCOMPARE(whole, 10);
    }
};

QTEST_MAIN(TestGuiElementAvailEdit)
#include "test_gui_elementavailedit.moc"

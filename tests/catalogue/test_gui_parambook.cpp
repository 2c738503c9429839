/*
 * Tests the parameters window of an element type and its parameter card, each on a fresh
 * demonstration database. TDemo builds that database and uses FindDemoType to pick the first
 * element type by name that has a parameter with both a unit and a base parameter. Tests open the
 * window through the element type list's "Параметры" command and the card through the window's
 * "OpenAction". Modal dialogs are answered by AnswerModal callbacks armed before the action that
 * opens them. Messages go to the fixture's scripted list, which the tests compare as texts.
 */
#include "catalogue/CatalogueServices.h"
#include "catalogue/SiValueEdit.h"
#include "catalogue/core/ParamBook.h"
#include "catalogue/frmElementType.h"
#include "catalogue/frmParam.h"
#include "catalogue/frmParamEdit.h"
#include "catalogue/frmValPrec.h"
#include "tests/catalogue/BaseParamTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/support/BadNumbers.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace KVBookTest;

namespace {

// An element type of the demonstration database with parameters, one of
// them with a unit and bound to a base parameter.
struct TDemoType
{
    // All zero and empty until FindDemoType fills them. DBId and Id name the element type, and
    // ParamDBId and ParamId the parameter chosen in it.
    quint32 DBId = 0;
    quint32 Id = 0;
    QString Name;
    quint32 ParamDBId = 0;
    quint32 ParamId = 0;
};

TDemoType FindDemoType(const QString &AFile)
{
    // FIRST 1, ordered by type name and then parameter id, picks the same type and parameter on
    // every run. The join and the two IS NOT NULL conditions keep only parameters with a unit and
    // a base parameter.
    const QStringList rows = KVBaseParamTest::Rows(
        AFile, QStringLiteral("SELECT FIRST 1 TET.DBID, TET.ID, TET.S_TYPENAME, TPR.DBID, TPR.ID FROM T_ELEMENT_TYPE "
                              "TET JOIN T_PARAM TPR ON TPR.ELEMENTTYPEDBID = TET.DBID AND TPR.ELEMENTTYPEID = TET.ID "
                              "WHERE TPR.UNITID IS NOT NULL AND TPR.BASEPARAMID IS NOT NULL "
                              "ORDER BY TET.S_TYPENAME, TPR.ID"));
    // qFatal ends the whole run, because no test in this class can work without such a type.
    if (rows.isEmpty())
        qFatal("the demonstration database has no element type with parameters");
    // The cells of a row come back joined by '|', in select order: type DBID, ID, name, then
    // parameter DBID and ID.
    const QStringList cells = rows.first().split(QLatin1Char('|'));
    return {cells[0].toUInt(), cells[1].toUInt(), cells[2], cells[3].toUInt(), cells[4].toUInt()};
}

// Finds the command by its visible text on the second toolbar. A nullptr result makes OpenFromList
// report failure.
QAction *ParamsCommand(T_frmElementType *AFrame)
{
    for (QAction *action : AFrame->SecondToolBar()->actions())
        if (action->text() == QStringLiteral("Параметры"))
            return action;
    return nullptr;
}

// Compares against the full text, '&' mnemonic included. Returns nullptr when no entry matches
// exactly.
QAction *MenuItem(QMenu *AMenu, const QString &AText)
{
    for (QAction *action : AMenu->actions())
        if (action->text() == AText)
            return action;
    return nullptr;
}

struct TDemo : TBookFixture
{
    // The base class is built before the members, so File already names the demonstration database
    // when Type's initializer calls FindDemoType.
    TDemo() : TBookFixture(KVCatalogueTest::NewDemoDatabase()) {}
    TDemoType Type = FindDemoType(File);

    // The parameters window opened through the element type list's command.
    TfrmParam *OpenFromList()
    {
        // Opens the list filtered by the type's name and selects the type. Returns nullptr when
        // the list or the command is missing, or when the command is disabled.
        auto *list = qobject_cast<TfrmElementType *>(KVOpenElementTypesByName(Host, Type.Name));
        if (!list)
            return nullptr;
        T_frmElementType *frame = list->ElementTypeFrame();
        frame->SelectRecord(Type.DBId, Type.Id);
        QAction *command = ParamsCommand(frame);
        if (!command || !command->isEnabled())
            return nullptr;
        command->trigger();
        // Returns the window only while exactly one parameters window is registered. That lets a
        // second call prove that the open window is reused.
        const QList<QWidget *> windows = Host.Registry().WindowsOfKind(KVParamWindowKind());
        return windows.size() == 1 ? qobject_cast<TfrmParam *>(windows.first()) : nullptr;
    }

    TfrmParamEdit *OpenCard(TfrmParam *AWindow)
    {
        T_frmParam *frame = AWindow->ParamFrame();
        // Selects the demo parameter and opens it with the frame's OpenAction. The card is
        // returned only when it is the single one registered.
        frame->SelectRecord(Type.ParamDBId, Type.ParamId);
        frame->findChild<QAction *>(QStringLiteral("OpenAction"))->trigger();
        const QList<QWidget *> cards = Host.Registry().WindowsOfKind(KVParamCardKind());
        return cards.size() == 1 ? qobject_cast<TfrmParamEdit *>(cards.first()) : nullptr;
    }
};

} // namespace

class TestGuiParamBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set up once: the engine, the Russian locale that the expected texts use, and the
        // catalogue services.
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    // "Параметры" in the element type list opens the parameters window of
    // the selected type, once; a card opens from its row.
    void opensFromTheElementTypeList()
    {
        TDemo f;
        TfrmParam *window = f.OpenFromList();
        QVERIFY(window);
        // The title is the type's name followed by " - Параметры".
        QCOMPARE(window->windowTitle(), QStringLiteral("%1 - Параметры").arg(f.Type.Name));
        T_frmParam *frame = window->ParamFrame();
        // The window shows every parameter of the type, as counted in the database.
        QCOMPARE(frame->ShownCount(),
                 f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE ELEMENTTYPEDBID = %1 AND ELEMENTTYPEID = %2")
                            .arg(f.Type.DBId)
                            .arg(f.Type.Id)));
        QCOMPARE(frame->ListView()->model()->columnCount(), 7);
        QVERIFY(frame->NewOnBaseParamAction()->isEnabled());
        // "Добавить" drops down the addition on a base parameter.
        auto *add = qobject_cast<QToolButton *>(frame->ToolBar()->widgetForAction(frame->ToolBar()->actions().first()));
        QVERIFY(add && add->menu());
        QCOMPARE(add->menu()->actions().first(), frame->NewOnBaseParamAction());
        // A second "Параметры" returns the same window instead of opening another.
        QCOMPARE(f.OpenFromList(), window);

        TfrmParamEdit *card = f.OpenCard(window);
        QVERIFY(card);
        QCOMPARE(card->Id(), f.Type.ParamId);
        // The demo parameter was chosen to have a unit and a base parameter, so both fields show
        // text. Opening must neither mark the card modified nor raise a message.
        QVERIFY(!card->UnitEdit()->text().isEmpty());
        QVERIFY(!card->BaseParamEdit()->text().isEmpty());
        QVERIFY(!card->ModifedData());
        QCOMPARE(f.C.Messages.Count(), 0);
    }

    // The menu "Доп." changes the flag word and its indicators; the default
    // mode clears all six.
    void flagMenuAndIndicators()
    {
        TDemo f;
        TfrmParam *window = f.OpenFromList();
        QVERIFY(window);
        TfrmParamEdit *card = f.OpenCard(window);
        QVERIFY(card);
        QMenu *menu = card->ExtraMenu();
        QVERIFY(card->ExtraButton()->isEnabled());
        // Starting from a cleared flag word lets the effect of each trigger be read on its own.
        card->SetFlags(0);
        MenuItem(menu, QStringLiteral("&Отображать как набор значений"))->trigger();
        QCOMPARE(card->Indicator(pfSetOfValues)->text(), QStringLiteral("SNV"));
        // Set of values and absolute values exclude each other. After the second trigger only
        // pfAbsolute is left, and SNV is cleared.
        MenuItem(menu, QStringLiteral("&Абсолютные значения"))->trigger();
        QCOMPARE(card->Flags(), quint32(pfAbsolute));
        QVERIFY(card->Indicator(pfSetOfValues)->text().isEmpty());
        QCOMPARE(card->Indicator(pfAbsolute)->text(), QStringLiteral("ABS"));
        QVERIFY(MenuItem(menu, QStringLiteral("&Абсолютные значения"))->isChecked());
        // Nominal and no-link add to absolute. The no-link bit disables the base parameter field
        // and its button.
        MenuItem(menu, QStringLiteral("&Использовать параметр как номинал"))->trigger();
        MenuItem(menu, QStringLiteral("&Запретить связывание с базовым параметром"))->trigger();
        QCOMPARE(card->Flags(), quint32(pfAbsolute | pfNominal | pfNoBaseParamLink));
        QCOMPARE(card->Indicator(pfNoBaseParamLink)->text(), QStringLiteral("NLTBP"));
        QCOMPARE(card->Indicator(pfNominal)->text(), QStringLiteral("UN"));
        QVERIFY(!card->BaseParamEdit()->isEnabled());
        QVERIFY(!card->BaseParamButton()->isEnabled());
        QVERIFY(card->ModifedData());
        // The default mode clears the word. The loop checks the six indicator bits from 1 to 32,
        // and the base parameter field is enabled again.
        MenuItem(menu, QStringLiteral("&Режим отображения по умолчанию"))->trigger();
        QCOMPARE(card->Flags(), 0u);
        for (quint32 bit : {1u, 2u, 4u, 8u, 16u, 32u})
            QVERIFY(card->Indicator(bit)->text().isEmpty());
        QVERIFY(card->BaseParamEdit()->isEnabled());

        // Without a unit the nominal bit is refused and the unit gets the focus.
        card->activateWindow();
        // Deleting the unit text leaves the card without a unit.
        QTest::keyClick(card->UnitEdit(), Qt::Key_Delete);
        QVERIFY(card->UnitEdit()->text().isEmpty());
        // With no unit, the nominal trigger leaves the flags at 0.
        MenuItem(menu, QStringLiteral("&Использовать параметр как номинал"))->trigger();
        QCOMPARE(card->Flags(), 0u);

        // The precision dialog's result: values checked, mode into the flags.
        card->SetFlags(pfValueTypeMark | pfNominal);
        card->MinCheck()->setChecked(false);
        card->MaxCheck()->setChecked(false);
        card->MaxEdit()->SetValue(7);
        card->ApplyPrecision(KVValPrecApply(100, 5.0, std::nullopt), vpmPrecision);
        QCOMPARE(card->Flags(), quint32(pfPrecision | pfNominal));
        QVERIFY(card->TypeCheck()->isChecked());
        QVERIFY(card->MinCheck()->isChecked());
        QCOMPARE(card->MinEdit()->Value().Value, 95.0);
        QVERIFY(!card->MaxCheck()->isChecked());
        QCOMPARE(card->MaxEdit()->Value().Value, 7.0);
    }

    // The precision dialog opens on the card's values and gives back the
    // minimum, the maximum and the mode.
    void precisionDialog()
    {
        TDemo f;
        TfrmParam *window = f.OpenFromList();
        QVERIFY(window);
        TfrmParamEdit *card = f.OpenCard(window);
        QVERIFY(card);
        // Card values -12, -10 and -9 under pfValueTypeMark. The dialog shows the bounds as 20 and
        // 10, their distance from -10 as a percentage of its size. The answers 5 and -5 around 100
        // in precision mode come back as 95 and 105.
        card->SetFlags(pfValueTypeMark);
        card->MinEdit()->SetValue(-12);
        card->TypeEdit()->SetValue(-10);
        card->MaxEdit()->SetValue(-9);
        for (QCheckBox *check : {card->MinCheck(), card->TypeCheck(), card->MaxCheck()})
            check->setChecked(true);
        QString shown;
        AnswerModal<TfrmValPrec>([&shown](TfrmValPrec *ADialog) {
            shown = QStringList{ADialog->LowerEdit()->text(), ADialog->TypeEdit()->text(), ADialog->UpperEdit()->text(),
                                ADialog->ModeBox()->currentText()}
                        .join(QLatin1Char('|'));
            ADialog->LowerEdit()->setText(QStringLiteral("5"));
            ADialog->TypeEdit()->setText(QStringLiteral("100"));
            ADialog->UpperEdit()->setText(QStringLiteral("-5"));
            ADialog->ModeBox()->setCurrentIndex(vpmPrecision);
            ADialog->accept();
        });
        // The dialog opens in mode "Значение/диапазон" for pfValueTypeMark. Accepting it replaces
        // that bit with pfPrecision, whose indicator is VSP.
        MenuItem(card->ExtraMenu(), QStringLiteral("&Указать точность параметра"))->trigger();
        QCOMPARE(shown, QStringLiteral("20|-10|10|Значение/диапазон"));
        QCOMPARE(card->MinEdit()->text(), QStringLiteral("95"));
        QCOMPARE(card->TypeEdit()->text(), QStringLiteral("100"));
        QCOMPARE(card->MaxEdit()->text(), QStringLiteral("105"));
        QCOMPARE(card->Flags(), quint32(pfPrecision));
        QCOMPARE(card->Indicator(pfPrecision)->text(), QStringLiteral("VSP"));
        QVERIFY(card->Indicator(pfValueTypeMark)->text().isEmpty());

        // Cancelled, it changes nothing.
        QVERIFY(card->SaveItem());
        AnswerModal<TfrmValPrec>([](TfrmValPrec *ADialog) { ADialog->reject(); });
        MenuItem(card->ExtraMenu(), QStringLiteral("&Указать точность параметра"))->trigger();
        QCOMPARE(card->Flags(), quint32(pfPrecision));
        QVERIFY(MenuItem(card->ExtraMenu(), QStringLiteral("&Указать точность параметра"))->isChecked());
        QCOMPARE(card->MinEdit()->text(), QStringLiteral("95"));
        QVERIFY(!card->ModifedData());
    }

    // Typing a value above 0 checks its box, a negative one does not; values
    // with prefixes are saved in the parameter's unit, a refused text stops
    // the save with its reason; the window shows the saved row at once.
    void valuesTypedAndSaved()
    {
        TDemo f;
        TfrmParam *window = f.OpenFromList();
        QVERIFY(window);
        TfrmParamEdit *card = f.OpenCard(window);
        QVERIFY(card);
        // With the box cleared, typing -3 leaves it unchecked, while typing 3 checks it.
        card->MinCheck()->setChecked(false);
        card->MinEdit()->clear();
        QTest::keyClicks(card->MinEdit(), QStringLiteral("-3"));
        QVERIFY(!card->MinCheck()->isChecked());
        card->MinEdit()->clear();
        QTest::keyClicks(card->MinEdit(), QStringLiteral("3"));
        QVERIFY(card->MinCheck()->isChecked());

        // A value shown and left alone keeps all its digits.
        card->MaxEdit()->SetValue(0.1 + 0.2);
        QCOMPARE(card->MaxEdit()->text(), QStringLiteral("0,3"));
        QVERIFY(card->MaxEdit()->Value().Value == 0.1 + 0.2);
        card->MaxEdit()->setText(QStringLiteral("0,30"));
        QVERIFY(card->MaxEdit()->Value().Value == 0.3);

        // The unit shown decides how the prefixes read.
        const QString unit = card->UnitEdit()->text();
        // "5x" stops the save with one message naming the field and the unknown "x". Focus then
        // goes to the field unless the card is not the active window.
        card->TypeEdit()->setText(QStringLiteral("5x"));
        card->TypeCheck()->setChecked(true);
        QVERIFY(!card->SaveItem());
        QCOMPARE(f.C.Messages.Count(), 1);
        QVERIFY2(MessageTexts(f.C.Messages).first().startsWith(
                     QStringLiteral("Типовое значение: Неизвестная приставка или единица «x»")),
                 qPrintable(MessageTexts(f.C.Messages).first()));
        QCOMPARE(QApplication::focusWidget() == card->TypeEdit() || !card->isActiveWindow(), true);

        // "4k7" reads as 4700 and "0,5 " plus the unit reads as 0.5. The minimum of 3 typed
        // earlier is saved with them.
        card->TypeEdit()->setText(QStringLiteral("4k7"));
        card->MaxEdit()->setText(QStringLiteral("0,5 ") + unit);
        card->MaxCheck()->setChecked(true);
        QVERIFY(card->SaveItem());
        QCOMPARE(card->Param().TypeVal(), 4700.0);
        QCOMPARE(card->Param().MinVal(), 3.0);
        QCOMPARE(card->Param().MaxVal(), 0.5);
        // The database row agrees on the typical value and the minimum.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE ID = %1 AND V_TYPEVAL = 4700 AND "
                                       "V_MINVAL = 3")
                            .arg(f.Type.ParamId)),
                 1);
        T_frmParam *frame = window->ParamFrame();
        // The window re-read the row: minimum and maximum make its value.
    const int row = frame->Data().IndexOfKey(frame->Data().MakeKey(f.Type.ParamDBId, f.Type.ParamId));
    QCOMPARE(frame->Data().Cell(row, 1), QStringLiteral("3...0,5"));
    }

    // A value that is no number, or none the card can store, is refused by
    // the field's name; the text stays, the stored value too.
    void badValuesAreRefused_data()
    {
        // KVBadNumbers supplies the field, text and reason columns and the shared bad values. Here
        // they are aimed at the field "Типовое значение".
        KVBadNumbers::AddColumns();
        KVBadNumbers::AddRows(QStringLiteral("value"), QStringLiteral("Типовое значение"));
    }

    void badValuesAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        TDemo f;
        TfrmParam *window = f.OpenFromList();
        QVERIFY(window);
        TfrmParamEdit *card = f.OpenCard(window);
        QVERIFY(card);
        // The stored typical value is read first, to prove that the refused save left it
        // unchanged.
        const QString typeValue = QStringLiteral("SELECT V_TYPEVAL FROM T_PARAM WHERE ID = %1").arg(f.Type.ParamId);
        const QVariant stored = KVConnTest::Scalar(f.File, typeValue);
        // Messages are cleared so that only the refusal is compared.
        f.C.Messages.Clear();
        card->TypeCheck()->setChecked(true);
        card->TypeEdit()->setText(text);
        QVERIFY(!card->SaveItem());
        QCOMPARE(MessageTexts(f.C.Messages), QStringList{field + QStringLiteral(": ") + reason});
        QCOMPARE(card->TypeEdit()->text(), text);
        QCOMPARE(KVConnTest::Scalar(f.File, typeValue), stored);
    }

    // The precision dialog refuses a deviation as the card refuses a value,
    // and bounds that do not come out as numbers the card can store: a huge
    // typical value with a huge deviation overflows.
    void precisionRefusesBadNumbers_data()
    {
        // The shared bad values go to the lower deviation. One extra row puts 1e20 in the upper
        // deviation, which with the huge typical value overflows to INF.
        KVBadNumbers::AddColumns();
        KVBadNumbers::AddRows(QStringLiteral("value"), QStringLiteral("Отклонение в меньшую сторону"));
        QTest::newRow("overflowing bound") << QStringLiteral("Отклонение в большую сторону") << QStringLiteral("1e20")
                                           << QStringLiteral("Значение «INF» вне допустимого диапазона");
    }

    void precisionRefusesBadNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        TKVScriptedMessages messages;
        // The dialog is built directly, with no card: the typical value 1e300, unit Ом and mode
        // value/range.
        TfrmValPrec dialog(messages, false, false, vpmValueOrRange, 0, 1e300, 0, QStringLiteral("Ом"));
        // The field's name picks the edit: the upper one for "большую", the lower one otherwise.
        TKVSiValueEdit *edit = field.contains(QStringLiteral("большую")) ? dialog.UpperEdit() : dialog.LowerEdit();
        edit->setText(text);
        // TakeInputs fails with one message. The text stays in the edit and the result holds
        // neither bound.
        QVERIFY(!dialog.TakeInputs());
        QCOMPARE(MessageTexts(messages), QStringList{field + QStringLiteral(": ") + reason});
        QCOMPARE(edit->text(), text);
        QVERIFY(!dialog.Result().MinVal && !dialog.Result().MaxVal);
    }

    // Choosing a base parameter replaces the UPID and the unit by its own.
    void baseParamChoiceReplacesUPIdAndUnit()
    {
        TDemo f;
        TfrmParam *window = f.OpenFromList();
        QVERIFY(window);
        TfrmParamEdit *card = f.OpenCard(window);
        QVERIFY(card);
        // A base parameter whose unit differs from the card's, with its UPID and unit prefix.
        // FIRST 1 returns at most one row, and the compare needs exactly one.
        const QStringList other = KVBaseParamTest::Rows(
            f.File, QStringLiteral("SELECT FIRST 1 TBP.DBID, TBP.ID, TBP.S_NAME, TBP.UPID, TU.S_PREFIX FROM T_BASE_PARAM "
                                   "TBP JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND TU.ID = TBP.UNITID "
                                   "WHERE TBP.UNITID <> %1 ORDER BY TBP.ID")
                           .arg(card->UnitId()));
        QCOMPARE(other.size(), 1);
        const QStringList cells = other.first().split(QLatin1Char('|'));
        // The UPID is set to "OTHER" first, so that its replacement can be seen.
        card->UPIdEdit()->setText(QStringLiteral("OTHER"));
        card->SetBaseParam(cells[0].toUInt(), cells[1].toUInt(), cells[2]);
        QCOMPARE(card->BaseParamEdit()->text(), cells[2]);
        QCOMPARE(card->UPIdEdit()->text(), cells[3]);
        QCOMPARE(card->UnitEdit()->text(), cells[4]);
        // The typical value edit now reads prefixes against the new unit as well.
        QCOMPARE(card->TypeEdit()->UnitSymbol(), cells[4]);

        // The bit that forbids the link removes it on saving.
        MenuItem(card->ExtraMenu(), QStringLiteral("&Запретить связывание с базовым параметром"))->trigger();
        QVERIFY(card->SaveItem());
        QVERIFY(card->BaseParamEdit()->text().isEmpty());
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE ID = %1 AND BASEPARAMID IS NULL")
                            .arg(f.Type.ParamId)),
                 1);
    }

    // "&Добавить на основе базового параметра...": the base parameters of the
    // element type's class are offered; the new card takes the chosen one's
    // name, description, UPID and unit, and keeps its name.
    void newOnBaseParam()
    {
        TDemo f;
        TfrmParam *window = f.OpenFromList();
        QVERIFY(window);
        T_frmParam *frame = window->ParamFrame();
        // The last base parameter, by id, of the type's class. The callback picks it in the
        // selection dialog and clicks accept.
        const QStringList chosen = KVBaseParamTest::Rows(
            f.File, QStringLiteral("SELECT FIRST 1 TBP.DBID, TBP.ID, TBP.S_NAME, TBP.UPID, TU.S_PREFIX FROM T_BASE_PARAM "
                                   "TBP JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND TU.ID = TBP.UNITID "
                                   "WHERE TBP.CLASSDBID = %1 AND TBP.CLASSID = %2 ORDER BY TBP.ID DESC")
                           .arg(frame->ElementTypeClassDBId())
                           .arg(frame->ElementTypeClassId()));
        QCOMPARE(chosen.size(), 1);
        const QStringList cells = chosen.first().split(QLatin1Char('|'));
        QString title;
        AnswerModal<TfrmSelectBook>([&](TfrmSelectBook *ADialog) {
            title = ADialog->windowTitle();
            ADialog->Frame()->SelectRecord(cells[0].toUInt(), cells[1].toUInt());
            ADialog->Buttons()->AcceptButton()->click();
        });
        frame->NewOnBaseParamAction()->trigger();
        QCOMPARE(title, QStringLiteral("Выбор базового параметра"));
        const QList<QWidget *> cards = f.Host.Registry().WindowsOfKind(KVParamCardKind());
        QCOMPARE(cards.size(), 1);
        auto *card = qobject_cast<TfrmParamEdit *>(cards.first());
        QVERIFY(card);
        // Id 0 until saved. The name field takes the base parameter's name, while CardName still
        // gives the default name of a new card.
        QCOMPARE(card->Id(), 0u);
        QCOMPARE(card->NameEdit()->text(), cells[2]);
        QCOMPARE(card->BaseParamEdit()->text(), cells[2]);
        QCOMPARE(card->UPIdEdit()->text(), cells[3]);
        QCOMPARE(card->UnitEdit()->text(), cells[4]);
        QCOMPARE(card->CardName(), QStringLiteral("Новый параметр"));
        QVERIFY(card->SaveItem());
        // After the save, the new row is linked to the chosen base parameter.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE ID = %1 AND BASEPARAMID = %2")
                            .arg(card->Id())
                            .arg(cells[1])),
                 1);
    }

    // A new parameter from the window, and its deletion.
    void newAndDelete()
    {
        TDemo f;
        TfrmParam *window = f.OpenFromList();
        QVERIFY(window);
        T_frmParam *frame = window->ParamFrame();
        // The shown count is kept to see it grow by one and come back.
        const int shown = frame->ShownCount();
        frame->findChild<QAction *>(QStringLiteral("NewAction"))->trigger();
        const QList<QWidget *> cards = f.Host.Registry().WindowsOfKind(KVParamCardKind());
        QCOMPARE(cards.size(), 1);
        auto *card = qobject_cast<TfrmParamEdit *>(cards.first());
        QCOMPARE(card->NameEdit()->text(), QStringLiteral("Новый параметр"));
        // Copy is disabled on a card that has never been saved.
        QVERIFY(!card->CopyAction()->isEnabled());
        card->NameEdit()->setText(QStringLiteral("Tj"));
        card->TypeEdit()->setText(QStringLiteral("150"));
        card->TypeCheck()->setChecked(true);
        QVERIFY(card->SaveItem());
        QVERIFY(card->Id() != 0);
        QCOMPARE(frame->ShownCount(), shown + 1);

        frame->SelectRecord(card->DBId(), card->Id());
        frame->ListView()->setFocus();
        // The confirmation is answered Yes and must be the only message.
        f.C.Messages.SetDefaultAnswer(mbYes);
        frame->findChild<QAction *>(QStringLiteral("DeleteAction"))->trigger();
        QCOMPARE(MessageTexts(f.C.Messages), SL({"Удалить запись?"}));
        QCOMPARE(frame->ShownCount(), shown);
        // The card of the deleted parameter went with it.
        QVERIFY(f.Host.Registry().WindowsOfKind(KVParamCardKind()).isEmpty());
    }
};

// QTEST_MAIN supplies main and the application object. The .moc include is needed because Q_OBJECT
// is declared in this .cpp.
QTEST_MAIN(TestGuiParamBook)
#include "test_gui_parambook.moc"

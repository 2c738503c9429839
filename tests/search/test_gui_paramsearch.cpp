// The parametric search dialog with its profiles, the condition editor and
// the find dialog, offscreen on the demonstration database.

#include "app/frmMain.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/ElementTypeServices.h"
#include "core/DriveInfo.h"
#include "catalogue/SiValueEdit.h"
#include "catalogue/core/ParamValueText.h"
#include "search/frmFind.h"
#include "search/frmParamSearch.h"
#include "search/frmParamSearchItemEdit.h"
#include "tests/catalogue/ElementTypeTestSupport.h"
#include "tests/search/MagnitudeTestSupport.h"
#include "app/MainBookHost.h"
#include "catalogue/frmElementType.h"
#include "search/core/ParamSearchEngine.h"
#include "tests/support/BadNumbers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace KVBookTest;
using namespace KVElementTypeTest;

namespace {

// Each test builds its own fixture over a new demonstration database, so profiles saved or deleted
// in one test never reach another.
struct TSearch : TBookFixture
{
    TSearch() : TBookFixture(NewDemoDatabase()) {}
    // The fixture's scripted message boxes, through which tests queue answers and read the shown
    // texts.
    TKVScriptedMessages &Messages() { return C.Messages; }
};

// Each condition row's cell texts are joined with " | ", parameter name first, so a test can check
// a whole row as one string.
QStringList RowTexts(const TfrmParamSearch &ADialog)
{
    QStringList rows;
    for (int i = 0; i < ADialog.ConditionCount(); ++i)
        rows << ADialog.ConditionTexts(i).join(QStringLiteral(" | "));
    return rows;
}

// Copying the base keeps its class and base parameter, and only the search type and first value
// change. This lets tests aim a new condition at an existing row's parameter.
TKVParamSearchData Condition(const TKVParamSearchData &ABase, TKVParamSearchType AType, double AValue)
{
    TKVParamSearchData data = ABase;
    data.SearchType = AType;
    data.Float1Val = AValue;
    return data;
}

} // namespace

class TestGuiParamSearch : public QObject
{
    Q_OBJECT

private slots:
    // KVInstallCatalogueServices is run here and again in the questions slot after its SelectClass
    // stub, so later tests see the installed services.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    // Picking a stored profile fills class, union and conditions; the built
    // list carries them in row order.
    void profileLoads()
    {
        // A new dialog starts with the any-match union, two stored profiles and none picked. Add
        // and Search stay disabled until a class is known.
        TSearch f;
        TfrmParamSearch dialog(f.Host);
        QCOMPARE(dialog.UnionBox()->currentText(), QStringLiteral("Совпадение любого из параметров"));
        QCOMPARE(dialog.ProfileBox()->count(), 2);
        QCOMPARE(dialog.ProfileBox()->currentIndex(), -1);
        QVERIFY(!dialog.Button(QStringLiteral("AddButton"))->isEnabled());
        QVERIFY(!dialog.Button(QStringLiteral("SearchButton"))->isEnabled());

        // Picking a profile loads its class, its union and two rows, which enables every profile
        // and search button.
        dialog.ProfileBox()->setCurrentIndex(1);
        QVERIFY(dialog.PSProfileId() != 0);
        QVERIFY(!dialog.ClassEdit()->text().isEmpty());
        QCOMPARE(dialog.UnionBox()->currentIndex(), int(psuMatchAll));
        const QStringList rows = RowTexts(dialog);
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows[0].endsWith(QStringLiteral("содержит логическое значение \" Да \"")), qPrintable(rows[0]));
        QVERIFY2(rows[1].endsWith(QStringLiteral("больше или равно 30")), qPrintable(rows[1]));
        // " (В) |" checks that the second row's parameter cell ends with its unit in brackets.
        QVERIFY2(rows[1].contains(QStringLiteral(" (В) |")), qPrintable(rows[1]));
        for (const char *name : {"AddButton", "SaveProfileButton", "DeleteProfileButton", "RenameProfileButton",
                                 "SearchButton"})
            QVERIFY2(dialog.Button(QLatin1String(name))->isEnabled(), name);

        // The list is built from the dialog's current state and owned by the dialog until
        // released.
        const TKVParamSearchList *list = dialog.BuildParamSearchList();
        QVERIFY(list);
        QCOMPARE(list->Count(), 2);
        QCOMPARE(list->ParamSearchUnion(), psuMatchAll);
        QCOMPARE(list->PSClassId(), dialog.PSClassId());
        QCOMPARE(list->Items(1).SearchType, pstGoENumeric);
        // A second build waits until the first is handed over.
        QVERIFY(!dialog.BuildParamSearchList());
        // Only after ReleaseParamSearchList does a new build succeed again.
        dialog.ReleaseParamSearchList();
        QVERIFY(dialog.BuildParamSearchList());
    }

    // Saving as a new profile, overwriting another one (which then reloads
    // as written), deleting the second of three and picking the third.
    void profilesSavedOverwrittenDeleted()
    {
        TSearch f;
        TfrmParamSearch dialog(f.Host);
        // This hook replaces the name prompt: it supplies the name and returns true to confirm.
        dialog.AskProfileName = [](QString &AName) {
            AName = QStringLiteral("Мой профиль");
            return true;
        };
        // Profile 0's first condition and class are kept, so they can be reused and compared after
        // the overwrite.
        dialog.ProfileBox()->setCurrentIndex(0);
        const TKVParamSearchData zener = dialog.Condition(0).Data;
        const quint32 zenerClass = dialog.PSClassId();
        // Row 0 is replaced with an at-most 5.6 condition. Any edit clears the profile pick, so
        // the dialog no longer claims to show a stored profile.
        dialog.PutCondition(Condition(zener, pstLoENumeric, 5.6), QStringLiteral("Напряжение"), 0);
        QCOMPARE(dialog.ProfileBox()->currentIndex(), -1);

        // With Yes queued for the question SaveProfileAsClick asks, the conditions go to a new
        // profile. It is added as index 2 and becomes a third T_PSP row.
        f.Messages().QueueAnswer(mbYes);
        dialog.SaveProfileAsClick();
        QCOMPARE(dialog.ProfileBox()->count(), 3);
        QCOMPARE(dialog.ProfileBox()->currentIndex(), 2);
        QCOMPARE(dialog.ProfileBox()->currentText(), QStringLiteral("Мой профиль"));
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP")), 3);

        // Overwrite the second profile (another class) with these conditions.
        dialog.UnionBox()->setCurrentIndex(psuAny);
        // Changing the union, even back to the value it had, clears the profile pick too.
        dialog.UnionBox()->setCurrentIndex(psuMatchAll);
        QCOMPARE(dialog.ProfileBox()->currentIndex(), -1);
        // This hook replaces the profile chooser. It picks index 1 and succeeds only when all
        // three names are offered.
        dialog.ChooseProfile = [](const QStringList &ANames, int &AIndex) {
            AIndex = 1;
            return ANames.size() == 3;
        };
        // No to the same question overwrites the profile picked through ChooseProfile instead of
        // adding one, so the count stays three and index 1 is picked.
        f.Messages().QueueAnswer(mbNo);
        dialog.SaveProfileAsClick();
        QCOMPARE(dialog.ProfileBox()->currentIndex(), 1);
        // Going through -1 forces a reload from the database, because setting the index it already
        // has emits no change.
        dialog.ProfileBox()->setCurrentIndex(-1);
        dialog.ProfileBox()->setCurrentIndex(1);
        // The overwritten profile now has the zener class and the single at-most 5.6 row, even
        // though it held another class before.
        QCOMPARE(dialog.PSClassId(), zenerClass);
        QCOMPARE(RowTexts(dialog).size(), 1);
        QVERIFY2(RowTexts(dialog)[0].endsWith(QStringLiteral("меньше или равно ") + KVGeneralNumberText(5.6)),
                 qPrintable(RowTexts(dialog)[0]));

        // Deleting the picked profile empties the conditions and the class, and the later "Мой
        // профиль" moves up to index 1.
        dialog.DeleteProfileClick();
        QCOMPARE(dialog.ProfileBox()->count(), 2);
        QCOMPARE(dialog.ConditionCount(), 0);
        QCOMPARE(dialog.PSClassId(), 0u);
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP")), 2);
        dialog.ProfileBox()->setCurrentIndex(1);
        QCOMPARE(dialog.ProfileBox()->currentText(), QStringLiteral("Мой профиль"));
        QCOMPARE(dialog.ConditionCount(), 1);
    }

    // A condition on a base parameter that has one asks before replacing;
    // picking another class with conditions asks before dropping them.
    void questions()
    {
        TSearch f;
        TfrmParamSearch dialog(f.Host);
        dialog.ProfileBox()->setCurrentIndex(1);
        const TKVParamSearchData first = dialog.Condition(0).Data;
        const QString before = RowTexts(dialog).join(QLatin1Char('\n'));

        // The new condition names a base parameter that already has a row, so a question is asked.
        // No leaves every row as it was.
        f.Messages().QueueAnswer(mbNo);
        dialog.PutCondition(Condition(first, pstAny, 0), QStringLiteral("X"), -1);
        QCOMPARE(RowTexts(dialog).join(QLatin1Char('\n')), before);
        f.Messages().QueueAnswer(mbYes);
        // Yes replaces the existing row for that parameter rather than adding one, so the two rows
        // stay two and row 0 shows the new type.
        dialog.PutCondition(Condition(first, pstAny, 0), QStringLiteral("X"), -1);
        QCOMPARE(dialog.ConditionCount(), 2);
        QCOMPARE(RowTexts(dialog)[0], QStringLiteral("X | содержит любое значение"));
        // Editing row 1 onto row 0's parameter: Yes moves the values there.
        f.Messages().QueueAnswer(mbYes);
        // Editing row 1 onto row 0's parameter and answering Yes puts the values on row 0 and
        // drops row 1, leaving one condition.
        dialog.PutCondition(Condition(first, pstGoENumeric, 1), QStringLiteral("X"), 1);
        QCOMPARE(dialog.ConditionCount(), 1);

        // The class picker is stubbed to return class 1 of the demonstration database under a
        // fixed name, so no dialog opens.
        KVCatalogueServices().SelectClass = [](TKVBookHost &, quint32, quint32, quint32, quint32, QWidget *) {
            return TKVSelectedItemDBData{true, KVDemoDBId, 1, 0, QStringLiteral("Другой")};
        };
        // Changing class while conditions exist asks first. No keeps the condition and the old
        // class.
        f.Messages().QueueAnswer(mbNo);
        dialog.SelectClassClick();
        QCOMPARE(dialog.ConditionCount(), 1);
        f.Messages().QueueAnswer(mbYes);
        dialog.SelectClassClick();
        QCOMPARE(dialog.ConditionCount(), 0);
        QCOMPARE(dialog.ClassEdit()->text(), QStringLiteral("Другой"));
        QVERIFY(MessageTexts(f.Messages()).contains(
            QStringLiteral("Будут удалены все уже добавленные условия поиска. Продожить?")));
        // Puts the real services back after the stub, for the rest of this slot and for later
        // slots.
        KVInstallCatalogueServices();

        // "Поиск" without conditions leaves the dialog open; with them Enter
        // in the list starts it.
        dialog.show();
        // At this point no conditions are left, so Search is refused and the dialog stays open.
        dialog.SearchClick();
        QVERIFY(dialog.isVisible());
        dialog.PutCondition(Condition(first, pstAny, 0), QStringLiteral("X"), -1);
        // Return in the condition view starts the search just as the button does, and with one
        // condition the dialog is accepted.
        QTest::keyClick(dialog.ConditionView(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The editor accepts a condition only when it holds together; values
    // take engineering prefixes.
    void editorValidation_data()
    {
        // Each row gives a search type, the typed texts, whether the check must pass, the object
        // name of the field expected to hold focus on refusal, and the values expected on success.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<double>("float1");
        QTest::addColumn<double>("float2");
        // "4k7" is read with its engineering prefix as 4700.
        QTest::newRow("equal") << int(pstNumeric) << QStringLiteral("4k7") << QString() << true << QString() << 4700.0 << 0.0;
        QTest::newRow("at least bad") << int(pstGoENumeric) << QStringLiteral("abc") << QString() << false
                                      << QStringLiteral("ValueEdit") << 0.0 << 0.0;
        // 100n and 0,1мк are both 1e-7, so the range has equal ends. The row expects a refusal
        // with focus on FromEdit.
        QTest::newRow("range") << int(pstNumericInRange) << QStringLiteral("100n") << QStringLiteral("0,1мк") << false
                               << QStringLiteral("FromEdit") << 0.0 << 0.0;
        // A negative lower end is allowed, and "1M5" is read as 1.5e6.
        QTest::newRow("range ok") << int(pstNumericInRange) << QStringLiteral("-1") << QStringLiteral("1M5") << true
                                  << QString() << -1.0 << 1.5e6;
        QTest::newRow("text blank") << int(pstSubString) << QStringLiteral("  ") << QString() << false
                                    << QStringLiteral("TextEdit") << 0.0 << 0.0;
        QTest::newRow("text") << int(pstSubString) << QStringLiteral(" npn ") << QString() << true << QString() << 0.0
                              << 0.0;
        QTest::newRow("logic") << int(pstLogic) << QString() << QString() << true << QString() << 0.0 << 0.0;
        QTest::newRow("any") << int(pstAny) << QString() << QString() << true << QString() << 0.0 << 0.0;
        QTest::newRow("allows") << int(pstAllowsValue) << QStringLiteral("3,3") << QString() << true << QString()
                                << 3.3 << 0.0;
        QTest::newRow("overlaps") << int(pstRangeOverlaps) << QStringLiteral("4") << QStringLiteral("6") << true
                                  << QString() << 4.0 << 6.0;
        // Reversed bounds of an overlap range are refused with focus on the lower field, as in the
        // equal range case.
        QTest::newRow("overlaps reversed") << int(pstRangeOverlaps) << QStringLiteral("6") << QStringLiteral("4")
                                           << false << QStringLiteral("FromEdit") << 0.0 << 0.0;
    }
    void editorValidation()
    {
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(QString, to);
        QFETCH(bool, ok);
        QFETCH(QString, focus);
        QFETCH(double, float1);
        QFETCH(double, float2);
        TSearch f;
        TfrmParamSearchItemEdit edit(f.Host);
        // Init opens the editor on a numeric condition with no base parameter yet, which is why
        // the first check below must fail.
        edit.Init(KVDemoDBId, 1, 0, 0, QString(), QString(), false, pstNumeric, 0, 0, QString(), true, false);
        edit.show();
        // No base parameter: refused, the focus on its field.
        QVERIFY(!edit.CheckParamSearchData());
        // A refused check moves the focus to the field at fault, here the base parameter field.
        QCOMPARE(edit.focusWidget(), edit.BaseParamEdit());
        edit.SetBaseParam(KVDemoDBId, 1, QStringLiteral("Параметр"));
        edit.SearchTypeBox()->setCurrentIndex(type);
        edit.ValueEdit()->clear();
        // The value is typed key by key, so the editor reacts to the typing that the next check
        // relies on.
        QTest::keyClicks(edit.ValueEdit(), value);
        if (type == pstNumericInRange || type == pstRangeOverlaps) {
            QCOMPARE(edit.FromEdit()->text(), value); // mirrored while typed
            edit.ToEdit()->setText(to);
        }
        // The text and logic fields are filled in every row, so the check must read only the
        // fields of the chosen search type.
        edit.TextEdit()->setText(value);
        edit.LogicBox()->setCurrentIndex(1);
        QCOMPARE(edit.CheckParamSearchData(), ok);
        if (!ok) {
            QCOMPARE(edit.focusWidget()->objectName(), focus);
            return;
        }
        const TKVParamSearchData &data = edit.ParamSearchData();
        QCOMPARE(int(data.SearchType), type);
        QCOMPARE(data.BaseParamId, 1u);
        // Comparing with pstNumericInRange relies on the order of the enum: this branch covers
        // exactly the numeric types, plus the allows and overlaps types.
        if (type <= pstNumericInRange || type == pstAllowsValue || type == pstRangeOverlaps) {
            QCOMPARE(data.Float1Val, float1);
            QCOMPARE(data.Float2Val, float2);
        }
        if (type == pstSubString)
            QCOMPARE(data.StrVal, value);
        if (type == pstLogic)
            QCOMPARE(data.LogicVal, false);
        // SearchAnyVal is set only for the any-value type and cleared for every other row.
        QCOMPARE(data.SearchAnyVal, type == pstAny);
    }

    // The editor shows the base parameter's unit beside the value fields and
    // reads the values in it, in any unit of its quantity.
    void editorShowsTheBaseParameterUnit()
    {
        // The first base parameter of catalogue 1000 whose unit has a non-empty prefix text is
        // looked up, so the label has something to show.
        TSearch f;
        const quint32 id = KVConnTest::Scalar(f.File, QStringLiteral(
            "SELECT FIRST 1 TBP.ID FROM T_BASE_PARAM TBP JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND "
            "TU.ID = TBP.UNITID WHERE TBP.DBID = 1000 AND TU.S_PREFIX <> '' ORDER BY TBP.ID")).toUInt();
        const QString unit = KVConnTest::Scalar(f.File, QStringLiteral(
            "SELECT TU.S_PREFIX FROM T_BASE_PARAM TBP JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND "
            "TU.ID = TBP.UNITID WHERE TBP.DBID = 1000 AND TBP.ID = %1").arg(id)).toString();
        QVERIFY(!unit.isEmpty());
        TfrmParamSearchItemEdit edit(f.Host);
        edit.Init(KVDemoDBId, 1, 0, 0, QString(), QString(), false, pstAllowsValue, 0, 0, QString(), true, false);
        // The editor has three unit labels, and they stay blank until a base parameter is set.
        QCOMPARE(edit.UnitLabels().size(), 3);
        for (QLabel *label : edit.UnitLabels())
            QCOMPARE(label->text(), QString());
        edit.SetBaseParam(KVDemoDBId, id, QStringLiteral("Параметр"));
        for (QLabel *label : edit.UnitLabels())
            QCOMPARE(label->text(), unit);
        // Clearing the base parameter blanks the labels again.
        edit.ClearBaseParam();
        for (QLabel *label : edit.UnitLabels())
            QCOMPARE(label->text(), QString());
    }

    // A search value that is no number, or none a parameter can hold, is
    // refused by the field's name under the fields; the text stays.
    void editorRefusesBadNumbers_data()
    {
        // The same bad-number rows are added once for each field name. The name decides which edit
        // the test fills.
        KVBadNumbers::AddColumns();
        KVBadNumbers::AddRows(QStringLiteral("value"), QStringLiteral("Значение"));
        KVBadNumbers::AddRows(QStringLiteral("value"), QStringLiteral("Значение до"));
    }

    void editorRefusesBadNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        TSearch f;
        TfrmParamSearchItemEdit edit(f.Host);
        edit.Init(KVDemoDBId, 1, 0, 0, QString(), QString(), false, pstNumeric, 0, 0, QString(), true, false);
        edit.SetBaseParam(KVDemoDBId, 1, QStringLiteral("Параметр"));
        // The " до" suffix marks the upper-bound field, which exists only for the range type.
        const bool range = field.endsWith(QStringLiteral(" до"));
        edit.SearchTypeBox()->setCurrentIndex(range ? pstNumericInRange : pstNumeric);
        TKVSiValueEdit *input = range ? edit.ToEdit() : edit.ValueEdit();
        // The lower bound gets a valid 1, so the refusal can only come from the upper field.
        if (range)
            edit.FromEdit()->setText(QStringLiteral("1"));
        input->setText(text);
        QVERIFY(!edit.CheckParamSearchData());
        // The error label names the field before the reason, and the refused text is left in the
        // edit so it can be corrected.
        QCOMPARE(edit.ErrorLabel()->text(), field + QStringLiteral(": ") + reason);
        QCOMPARE(input->text(), text);
    }

    // The find dialog stays open on a text of spaces or asterisks, accepts
    // "*a*", and offers the recent texts of the run to the next search.
    void findDialog()
    {
        // hot outlives both dialogs. The first dialog's accepted text reaching it shows that the
        // dialogs update the list the caller passes in.
        QStringList hot;
        {
            TfrmFind dialog(fkElementAvailsMarking, hot);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Поиск элементов в наличии по маркировке"));
            dialog.show();
            // Texts made only of spaces or asterisks are refused, and the dialog stays visible.
            for (const char *text : {"   ", " ** "}) {
                dialog.FindBox()->setEditText(QString::fromUtf8(text));
                dialog.OkButtonClick();
                QVERIFY(dialog.isVisible());
            }
            dialog.FindBox()->setEditText(QStringLiteral(" *a* "));
            dialog.OkButtonClick();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // The accepted text is trimmed of its outer spaces but keeps its asterisks.
            QCOMPARE(dialog.FindText(), QStringLiteral("*a*"));
        }
        TfrmFind next(fkElementTypesName, hot);
        next.FindBox()->setEditText(QStringLiteral("*A*"));
        next.OkButtonClick();
        // The second dialog, of another kind, offers the recent text from the first run. hot still
        // holds only "*a*" after this OK.
        QCOMPARE(next.FindBox()->count(), 1);
        QCOMPARE(hot, QStringList{QStringLiteral("*a*")});

    }

    // A result window of a search by magnitude lists the parts stored in
    // every prefix of the quantity. KOVRIN_SCREENSHOT names a picture of the
    // main window with that result to write.
    void resultWindowWithMixedPrefixes()
    {
        UseQuietProgramFolder();
        // A catalogue is used whose parts store the same quantity with different prefixes.
        const QString file = KVSearchTest::NewMagnitudeCatalogue();
        TKVScriptedMessages messages;
        {
            TfrmMain main(&messages);
            main.resize(1100, 600);
            main.show();
            QVERIFY(main.ConnectToFile(file));
            TKVParamSearchList conditions;
            // A range condition from 1e4 to 1e6 on base parameter 1 of class 1011, built directly
            // without the dialog.
            conditions.SetPSClassData(1011, 1);
            conditions.AddData(1011, 1, QString(), false, pstNumericInRange, 1e4, 1e6, QString(), false, false);
            // The search statement is installed before the result window opens, since opening it
            // runs the search.
            KVInstallParamSearchStatement();
            auto *window = qobject_cast<TfrmElementType *>(
                KVOpenElementTypesByParamSearch(KVMainBookHost(main), &conditions));
            QVERIFY(window);
            T_frmElementType *frame = window->ElementTypeFrame();
            QStringList names = Captions(*frame);
            names.sort();
            // The captions are sorted so the check does not depend on the order of the rows. All
            // three parts, in three different prefixes, must be found.
            QCOMPARE(names, SL({"C0u1", "C100n", "C47000p"}));
            window->showMaximized();
            QApplication::processEvents();
            const QString shot = qEnvironmentVariable("KOVRIN_SCREENSHOT");
            // The picture is written only when the variable is set, so normal runs write no file.
            if (!shot.isEmpty())
                QVERIFY(main.grab().save(shot));
            QCOMPARE(MessageTexts(messages), QStringList());
            // Yes is the default answer, so any question asked on disconnect cannot block the
            // test.
            messages.SetDefaultAnswer(mbYes);
            QVERIFY(main.DisconnectDB());
        }
        // The program folder override is reset with an empty path after the block has destroyed
        // the main window.
        KVSetProgramFolderOverride(QString());
    }

    // The main window reads siwp.ini from the program folder at start and
    // offers its patterns to the lists' web search.
    void mainWindowReadsThePatterns()
    {
        UseQuietProgramFolder();
        // siwp.ini is written before TfrmMain is built, because the window reads it at start.
        QFile ini(QDir(KVProgramFolder()).filePath(QStringLiteral("siwp.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[SearchInWebPattern]\nSIWName0=Первый\nSIWPtt0=https://a.example/%NAME%\n"
                  "SIWName1=Второй\nSIWPtt1=https://b.example/?q=%name%\n");
        ini.close();
        TKVScriptedMessages messages;
        TfrmMain main(&messages);
        const TKVElementTypeServices &services = KVElementTypeServices();
        QVERIFY(services.WebSearchPatternNames && services.WebSearch);
        // Pattern names come back in their index order, 0 then 1.
        QCOMPARE(services.WebSearchPatternNames(), (QStringList{QStringLiteral("Первый"), QStringLiteral("Второй")}));
        // Index 1 is the second pattern. %name% is filled with the URL-encoded text, so the space
        // in "BC 547" becomes %20.
        QCOMPARE(main.SearchInWebPttList().GetUrlByIndex(1, QStringLiteral("BC 547")),
                 QStringLiteral("https://b.example/?q=BC%20547"));
        KVSetProgramFolderOverride(QString());
    }
};

// Runs the slots in order; each test builds its own fixture or main window.
QTEST_MAIN(TestGuiParamSearch)
#include "test_gui_paramsearch.moc"

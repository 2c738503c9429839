// The parametric search dialog on the class of the window it is called
// from, the search over a class with its subclasses, saving into the
// loaded profile and conditions whose base parameter is gone.

#include "app/MainBookHost.h"
#include "app/frmMain.h"
#include "books/BookItemModel.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/frmClass.h"
#include "catalogue/frmElementType.h"
#include "search/core/ParamSearchEngine.h"
#include "search/frmParamSearch.h"
#include "tests/catalogue/ElementTypeTestSupport.h"
#include "tests/search/MagnitudeTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace KVBookTest;
using namespace KVElementTypeTest;

namespace {

// The magnitude catalogue with descendants of "Конденсаторы" (class 1,
// base parameter 1 "Ёмкость" in пФ, UPID C): class 3 "Электролитические"
// with base parameter 4 in мкФ (UPID C) and class 4 "SMD" under it with
// base parameter 5 in нФ (UPID c); a base parameter of another UPID in
// class 3 makes no column.
QString NewSubclassCatalogue()
{
    const QString file = KVSearchTest::NewMagnitudeCatalogue();
    KVConnTest::Execute(file, SL({
        "UPDATE T_BASE_PARAM SET UPID = 'C' WHERE ID = 1",
        "INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME) VALUES (1011, 3, 1011, 1, "
        "'Электролитические')",
        "INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME) VALUES (1011, 4, 1011, 3, 'SMD')",
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE, UPID) "
        "VALUES (1011, 4, 1011, 3, 1011, 3, 'Ёмкость', 0, 'C')",
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE, UPID) "
        "VALUES (1011, 5, 1011, 4, 1011, 2, 'Ёмкость', 0, 'c')",
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE, UPID) "
        "VALUES (1011, 6, 1011, 3, 1011, 4, 'Напряжение', 0, 'U')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 21, 1011, 3, 'EL 10u')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 22, 1011, 3, "
        "'EL 0u047')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 23, 1011, 3, "
        "'EL 4u7 no unit')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 31, 1011, 4, 'SMD 220n')",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, V_TYPEVAL) VALUES (1011, 21, 1011, 21, 1011, 4, 1011, 3, 'C', 10)",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, V_TYPEVAL) VALUES (1011, 22, 1011, 22, 1011, 4, 1011, 3, 'C', 0.047)",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, S_NAME, "
        "V_TYPEVAL) VALUES (1011, 23, 1011, 23, 1011, 4, 'C', 4.7)",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, V_TYPEVAL) VALUES (1011, 24, 1011, 22, 1011, 6, 1011, 4, 'U', 400)",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, V_TYPEVAL) VALUES (1011, 31, 1011, 31, 1011, 5, 1011, 2, 'C', 220)",
    }));
    return file;
}

// Runs the dialog through KVParamSearch from AFrom and answers what it
// opened on: the class field and the class key; the dialog is cancelled.
struct TOpened
{
    QString ClassName;
    quint32 ClassId = 0;
};
TOpened OpenedFrom(TKVBookHost &AHost, QWidget *AFrom)
{
    TOpened opened;
    AnswerModal<TfrmParamSearch>([&opened](TfrmParamSearch *ADialog) {
        opened.ClassName = ADialog->ClassEdit()->text();
        opened.ClassId = ADialog->PSClassId();
        ADialog->reject();
    });
    KVParamSearch(AHost, nullptr, AFrom);
    return opened;
}

QStringList SortedCaptions(const T_frmBook &AFrame)
{
    QStringList names = Captions(AFrame);
    names.sort();
    return names;
}

} // namespace

class TestGuiParamSearchClass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
        KVInstallParamSearchStatement();
    }

    // The class selected in the classes tree, the class of an element type
    // list, and the class of the element type selected in a list by name.
    void dialogTakesTheClassOfItsWindow()
    {
        TBookFixture f(NewSmallCatalogue());
        auto *tree = qobject_cast<TfrmClass *>(KVOpenReferenceBook_Classes(f.Host));
        QVERIFY(tree);
        QCOMPARE(OpenedFrom(f.Host, tree).ClassId, 0u);
        tree->Frame()->SelectRecord(1011, 2);
        TOpened opened = OpenedFrom(f.Host, tree);
        QCOMPARE(opened.ClassName, QStringLiteral("Резисторы"));
        QCOMPARE(opened.ClassId, 2u);

        QWidget *byClass = KVOpenElementTypesByClass(f.Host, 1011, 1, true);
        QCOMPARE(OpenedFrom(f.Host, byClass).ClassName, QStringLiteral("Транзисторы"));

        auto *byName = qobject_cast<TfrmElementType *>(KVOpenElementTypesByName(f.Host, QStringLiteral("R1")));
        QVERIFY(byName);
        byName->ElementTypeFrame()->SelectRecord(1011, 7);
        QCOMPARE(OpenedFrom(f.Host, byName).ClassName, QStringLiteral("Резисторы"));
        // Any other window leaves the class to be chosen.
        QCOMPARE(OpenedFrom(f.Host, nullptr).ClassName, QString());
    }

    // The main window's command, with the classes tree active, opens on the
    // class selected there. KOVRIN_SCREENSHOT names a picture of the screen
    // with the dialog to write (under a real display).
    void mainCommandOnTheTreeClass()
    {
        UseQuietProgramFolder();
        const QString file = NewDemoDatabase();
        const quint32 ceramic = KVConnTest::Scalar(file, QStringLiteral("SELECT ID FROM T_CLASS WHERE S_NAME = "
                                                                        "'Конденсаторы керамические'"))
                                    .toUInt();
        TKVScriptedMessages messages;
        {
            TfrmMain main(&messages);
            main.resize(1400, 860);
            main.show();
            QVERIFY(main.ConnectToFile(file));
            auto *tree = qobject_cast<TfrmClass *>(KVOpenReferenceBook_Classes(KVMainBookHost(main)));
            QVERIFY(tree);
            QCOMPARE(main.ActiveChildWindow(), tree);
            tree->Frame()->SelectRecord(KVDemoDBId, ceramic);
            QApplication::processEvents();
            QString name;
            bool subclasses = true;
            AnswerModal<TfrmParamSearch>([&](TfrmParamSearch *ADialog) {
                name = ADialog->ClassEdit()->text();
                subclasses = ADialog->SubclassesBox()->isChecked();
                QApplication::processEvents();
                const QString shot = qEnvironmentVariable("KOVRIN_SCREENSHOT");
                if (!shot.isEmpty()) {
                    QTest::qWait(300);
                    QScreen *screen = ADialog->screen();
                    screen->grabWindow(0).save(shot);
                    ADialog->grab().save(shot + QStringLiteral(".dialog.png"));
                }
                ADialog->reject();
            });
            main.Command(QStringLiteral("actParamSearch"))->trigger();
            QCOMPARE(name, QStringLiteral("Конденсаторы керамические"));
            QVERIFY(!subclasses);
            QCOMPARE(MessageTexts(messages), QStringList());
            main.MdiArea()->closeAllSubWindows();
            messages.SetDefaultAnswer(mbYes);
            QVERIFY(main.DisconnectDB());
        }
        KVSetProgramFolderOverride(QString());
    }

    // "включая подклассы": the element types of the descendants pass on
    // their base parameter of the same UPID, compared by magnitude, and
    // show their value in the column; without it only the class.
    void subclassesSearched_data()
    {
        QTest::addColumn<double>("atLeastPf");
        QTest::addColumn<bool>("subclasses");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("1 мкФ, class") << 1e6 << false << SL({"C2u2"});
        QTest::newRow("1 мкФ, subclasses") << 1e6 << true << SL({"C2u2", "EL 10u", "EL 4u7 no unit"});
        QTest::newRow("100 нФ, subclasses")
            << 1e5 << true << SL({"C0u1", "C100n", "C2u2", "EL 10u", "EL 4u7 no unit", "SMD 220n"});
    }

    void subclassesSearched()
    {
        QFETCH(double, atLeastPf);
        QFETCH(bool, subclasses);
        QFETCH(QStringList, found);
        TBookFixture f(NewSubclassCatalogue());
        TfrmParamSearch dialog(f.Host);
        dialog.PresetClass(1011, 1);
        QCOMPARE(dialog.ClassEdit()->text(), QStringLiteral("Конденсаторы"));
        TKVParamSearchData condition;
        condition.BaseParamDBId = 1011;
        condition.BaseParamId = 1;
        condition.SearchType = pstGoENumeric;
        condition.Float1Val = atLeastPf;
        dialog.PutCondition(condition, QStringLiteral("Ёмкость"), -1);
        dialog.UnionBox()->setCurrentIndex(psuMatchAll);
        dialog.SubclassesBox()->setChecked(subclasses);
        const TKVParamSearchList *conditions = dialog.BuildParamSearchList();
        QVERIFY(conditions);
        QCOMPARE(conditions->WithSubclasses(), subclasses);

        auto *window = qobject_cast<TfrmElementType *>(KVOpenElementTypesByParamSearch(f.Host, conditions));
        QVERIFY(window);
        T_frmElementType *frame = window->ElementTypeFrame();
        QCOMPARE(SortedCaptions(*frame), found);
        QCOMPARE(MessageTexts(f.C.Messages), QStringList());
        // One column per base parameter of the class; a subclass's value
        // shows in it, in its own unit.
        const TKVElementTypeBookData &data = frame->ElementTypeData();
        QCOMPARE(data.BPList()->Count(), 1);
        if (subclasses) {
            const QModelIndex row = frame->Model().IndexOfKey(KVCatalogueKey(1011, 21));
            QVERIFY(row.isValid());
            const QString cell =
                row.siblingAtColumn(TKVElementTypeBookData::FixedColumnCount).data().toString();
            QVERIFY2(cell.contains(QStringLiteral("10")) && cell.contains(QStringLiteral("мкФ")), qPrintable(cell));
        }
        // "Обновить" searches the same way.
        frame->RefreshData();
        QCOMPARE(SortedCaptions(*frame), found);
    }

    // "Со&хр. в БД" after a loaded profile was changed writes into that
    // profile without a question; "Сохранить как..." keeps the question.
    void saveIntoTheLoadedProfile()
    {
        TBookFixture f(NewDemoDatabase());
        TfrmParamSearch dialog(f.Host);
        dialog.ProfileBox()->setCurrentIndex(0);
        const quint32 profile = dialog.PSProfileId();
        QVERIFY(profile != 0);
        QCOMPARE(dialog.LoadedProfileId(), profile);
        const int profiles = f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP"));
        TKVParamSearchData changed = dialog.Condition(0).Data;
        changed.SearchType = pstLoENumeric;
        changed.Float1Val = 7.5;
        dialog.PutCondition(changed, QStringLiteral("Напряжение"), 0);
        QCOMPARE(dialog.ProfileBox()->currentIndex(), -1);

        dialog.SaveProfileClick();
        QCOMPARE(MessageTexts(f.C.Messages), QStringList());
        QCOMPARE(dialog.ProfileBox()->currentIndex(), 0);
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP")), profiles);
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP_ITEM WHERE PSPID = %1 AND V_SEARCHTYPE = %2 AND "
                                       "V_FLOAT1 = 7.5")
                            .arg(profile)
                            .arg(int(pstLoENumeric))),
                 1);

        f.C.Messages.QueueAnswer(mbYes);
        dialog.AskProfileName = [](QString &AName) {
            AName = QStringLiteral("Копия");
            return true;
        };
        dialog.Button(QStringLiteral("SaveProfileAsButton"))->click();
        QCOMPARE(MessageTexts(f.C.Messages), SL({"Сохранить условия поиска в новом профайле?"}));
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP")), profiles + 1);
        QCOMPARE(dialog.ProfileBox()->currentText(), QStringLiteral("Копия"));
        QCOMPARE(dialog.LoadedProfileId(), dialog.PSProfileId());
    }

    // A stored condition whose base parameter was deleted shows as
    // "(параметр удален)" under a note and is left out: an all-conditions
    // search finds what the other conditions find, in the dialog's search
    // and in a list that still holds the condition.
    void deletedBaseParameterIgnored()
    {
        TBookFixture f(NewDemoDatabase());
        quint32 gone = 0;
        TKVParamSearchData kept;
        {
            TfrmParamSearch dialog(f.Host);
            dialog.ProfileBox()->setCurrentIndex(1);
            QCOMPARE(dialog.ConditionCount(), 2);
            QCOMPARE(dialog.UnionBox()->currentIndex(), int(psuMatchAll));
            gone = dialog.Condition(0).Data.BaseParamId;
            kept = dialog.Condition(1).Data;
        }
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_PARAM SET BASEPARAMDBID = NULL, BASEPARAMID = NULL "
                                                    "WHERE BASEPARAMID = %1").arg(gone),
                                     QStringLiteral("DELETE FROM T_BASE_PARAM WHERE ID = %1").arg(gone)});

        TfrmParamSearch dialog(f.Host);
        dialog.ProfileBox()->setCurrentIndex(1);
        QCOMPARE(dialog.ConditionTexts(0).value(0), QStringLiteral("(параметр удален)"));
        QVERIFY(!dialog.ConditionTexts(1).value(0).contains(QStringLiteral("удален")));
        QCOMPARE(dialog.MissingConditionCount(), 1);
        QVERIFY(dialog.MissingNote()->isVisibleTo(&dialog));
        const QString shot = qEnvironmentVariable("KOVRIN_SCREENSHOT");
        if (!shot.isEmpty()) {
            dialog.show();
            QTest::qWait(200);
            dialog.grab().save(shot + QStringLiteral(".missing.png"));
            dialog.hide();
        }
        const TKVParamSearchList *built = dialog.BuildParamSearchList();
        QVERIFY(built);
        QCOMPARE(built->Count(), 1);
        QCOMPARE(built->Items(0).BaseParamId, kept.BaseParamId);

        TKVParamSearchList alone;
        alone.SetPSClassData(dialog.PSClassDBId(), dialog.PSClassId());
        alone.AddData(kept);
        auto *expected = qobject_cast<TfrmElementType *>(KVOpenElementTypesByParamSearch(f.Host, &alone));
        QVERIFY(expected);
        const QStringList found = SortedCaptions(*expected->ElementTypeFrame());
        QVERIFY(!found.isEmpty());
        auto *fromDialog = qobject_cast<TfrmElementType *>(KVOpenElementTypesByParamSearch(f.Host, built));
        QCOMPARE(SortedCaptions(*fromDialog->ElementTypeFrame()), found);

        // A list given the missing condition as well leaves it out.
        TKVParamSearchList both;
        both.SetPSClassData(dialog.PSClassDBId(), dialog.PSClassId());
        both.AddData(dialog.Condition(0).Data);
        both.AddData(kept);
        auto *stale = qobject_cast<TfrmElementType *>(KVOpenElementTypesByParamSearch(f.Host, &both));
        QCOMPARE(SortedCaptions(*stale->ElementTypeFrame()), found);
        QCOMPARE(MessageTexts(f.C.Messages), QStringList());

        // With only missing conditions there is nothing to search by.
        dialog.ConditionView()->setCurrentItem(dialog.ConditionView()->topLevelItem(1));
        dialog.DeleteClick();
        QCOMPARE(dialog.ConditionCount(), 1);
        dialog.ReleaseParamSearchList();
        dialog.show();
        dialog.SearchClick();
        QVERIFY(dialog.isVisible());
        QCOMPARE(MessageTexts(f.C.Messages).size(), 1);
    }
};

QTEST_MAIN(TestGuiParamSearchClass)
#include "test_gui_paramsearchclass.moc"

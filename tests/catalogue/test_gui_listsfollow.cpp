// Open windows follow the records they show: the parameter columns of the
// element type lists and the summary follow the parameters, the counts of
// the classes tree follow the element types; "Замены в наличии..." from the
// element type list and the stock list.

#include "books/BookItemModel.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/SiValueEdit.h"
#include "catalogue/frmClass.h"
#include "catalogue/frmElementType.h"
#include "catalogue/frmElementTypeEdit.h"
#include "catalogue/frmElementTypeSummary.h"
#include "catalogue/frmParam.h"
#include "catalogue/frmParamEdit.h"
#include "catalogue/frmReplacements.h"
#include "stock/StockServices.h"
#include "stock/frmElementAvail.h"
#include "tests/catalogue/ElementTypeTestSupport.h"
#include "tests/catalogue/ReplacementTestSupport.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace KVBookTest;
using namespace KVElementTypeTest;

namespace {

// The text a list shows for the element type in the column of the base
// parameter.
QString Cell(T_frmElementType *AFrame, quint32 AElementTypeId, quint32 ABaseParamId)
{
    // Only columns past the fixed ones can carry a base parameter, so the scan starts at
    // FixedColumnCount; each column whose base parameter has the asked id overwrites column, so
    // the last match wins.
    const TKVElementTypeBookData &data = AFrame->ElementTypeData();
    int column = -1;
    for (int c = TKVElementTypeBookData::FixedColumnCount; c < data.Columns().size(); ++c) {
        const TKVBaseParam *baseParam = data.ColumnBaseParam(c);
        if (baseParam && baseParam->Id() == ABaseParamId)
            column = c;
    }
    const QModelIndex row = AFrame->Model().IndexOfKey(KVCatalogueKey(1011, AElementTypeId));
    if (column < 0 || !row.isValid())
        return QStringLiteral("<none>");
    return row.siblingAtColumn(column).data().toString();
}

// The tests read the top-level item count of the summary's parameters page as the number of
// parameters it shows for the element type.
int ParamRows(TfrmElementTypeSummary *ASummary)
{
    return ASummary->PageList(TfrmElementTypeSummary::spParams)->topLevelItemCount();
}

// The node text of a class. With ViewCountItems on it ends in the count of element types in
// parentheses, e.g. "Резисторы (1)".
QString TreeText(T_frmBook *AFrame, quint32 AClassId)
{
    return AFrame->Model().IndexOfKey(KVCatalogueKey(1011, AClassId)).data().toString();
}

} // namespace

class TestGuiListsFollow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test: the embedded engine, the Russian locale that the expected texts
    // are written in, then the catalogue and stock services, all before any window opens.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
        KVInstallStockServices();
    }

    // A parameter added in its card, changed and deleted: the open lists'
    // column and the summary follow without "Обновить". BC5%7 (type 3) has
    // no "Сопротивление" (base parameter 2).
    void parameterColumnsFollow()
    {
        // Three windows stay open at once on the small catalogue. byClass is the list expected to
        // carry the column of base parameter 2, the list by name has no parameter columns, and the
        // summary shows element type 3.
        TBookFixture f(NewSmallCatalogue());
        auto *byClass = qobject_cast<TfrmElementType *>(KVOpenElementTypesByClass(f.Host, 1011, 1, true));
        auto *byName = qobject_cast<TfrmElementType *>(KVOpenElementTypesByName(f.Host, QStringLiteral("BC5%")));
        auto *summary = qobject_cast<TfrmElementTypeSummary *>(KVOpenElementTypeSummary(f.Host, 1011, 3));
        QVERIFY(byClass && byName && summary);
        T_frmElementType *frame = byClass->ElementTypeFrame();
        // Before the card is saved, the column exists but type 3 has no value in it, and the
        // summary has one row.
        QCOMPARE(Cell(frame, 3, 2), QString());
        QCOMPARE(ParamRows(summary), 1);

        // A new card (id 0) for a parameter on base parameter (1011, 2) of element type (1011, 3).
        // Each SaveItem must reach the windows that are already open.
        auto *card = qobject_cast<TfrmParamEdit *>(KVOpenParamCard(f.Host, 0, 0, false, 1011, 2, 1011, 3));
        QVERIFY(card);
        // A typical value of 47 with its box checked is what the list's cell is expected to show
        // after the save.
        card->TypeEdit()->setText(QStringLiteral("47"));
        card->TypeCheck()->setChecked(true);
        QVERIFY(card->SaveItem());
        // The cell and the summary change on the save alone, without "Обновить".
        QCOMPARE(Cell(frame, 3, 2), QStringLiteral("47"));
        QCOMPARE(ParamRows(summary), 2);
        // A list without parameter columns has nothing to follow.
        QCOMPARE(Cell(byName->ElementTypeFrame(), 3, 2), QStringLiteral("<none>"));

        // A second save of the same card changes the stored value, and the cell follows it from 47
        // to 68.
        card->TypeEdit()->setText(QStringLiteral("68"));
        QVERIFY(card->SaveItem());
        QCOMPARE(Cell(frame, 3, 2), QStringLiteral("68"));
        // The id is read before the card closes because the deletion below selects the record by
        // it.
        const quint32 paramId = card->Id();
        card->close();

        auto *params = qobject_cast<TfrmParam *>(KVOpenReferenceBook_Params(f.Host, 1011, 3));
        QVERIFY(params);
        T_frmParam *paramFrame = params->ParamFrame();
        paramFrame->SelectRecord(1011, paramId);
        paramFrame->ListView()->setFocus();
        // DeleteItem asks for confirmation. mbYes as the default answer lets it go through without
        // a dialog.
        f.C.Messages.SetDefaultAnswer(mbYes);
        paramFrame->DeleteItem();
        // The row is checked as gone from the database first, so the window checks that follow
        // test following and not a failed delete.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE ID = %1").arg(paramId)), 0);
        QCOMPARE(Cell(frame, 3, 2), QString());
        QCOMPARE(ParamRows(summary), 1);
        // The other values stayed.
        QCOMPARE(Cell(frame, 3, 1), QStringLiteral("100"));
    }

    // A new element type counts in its class in the open classes tree, and
    // leaves the count when it is deleted.
    void treeCountsFollowElementTypes()
    {
        TBookFixture f(NewSmallCatalogue());
        // The tree shows counts in its node texts with this option on. It is set before the tree
        // opens.
        f.C.Dm->Options().ViewCountItems = true;
        auto *tree = qobject_cast<TfrmClass *>(KVOpenReferenceBook_Classes(f.Host));
        QVERIFY(tree);
        T_frmBook *treeFrame = tree->Frame();
        // Starting counts: six element types in class 1 and one in class 2.
        QCOMPARE(TreeText(treeFrame, 1), QStringLiteral("Транзисторы (6)"));
        QCOMPARE(TreeText(treeFrame, 2), QStringLiteral("Резисторы (1)"));

        // The list of class 2. NewItem opens an element type card, which is registered as a window
        // and not returned.
        auto *list = qobject_cast<TfrmElementType *>(KVOpenElementTypesByClass(f.Host, 1011, 2, false));
        QVERIFY(list);
        T_frmElementType *frame = list->ElementTypeFrame();
        frame->NewItem();
        TfrmElementTypeEdit *card = nullptr;
        // The card is found through the window registry. With one card open the loop leaves that
        // card; with several it would leave the last one.
        for (QWidget *window : f.Host.Registry().WindowsOfKind(KVElementTypeCardKind()))
            card = qobject_cast<TfrmElementTypeEdit *>(window);
        QVERIFY(card);
        card->TypeNameEdit()->setText(QStringLiteral("R2"));
        QVERIFY(card->SaveItem());
        // Only class 2's count grows from 1 to 2. Class 1 is checked to stay at 6.
        QCOMPARE(TreeText(treeFrame, 2), QStringLiteral("Резисторы (2)"));
        QCOMPARE(TreeText(treeFrame, 1), QStringLiteral("Транзисторы (6)"));
        const quint32 id = card->Id();
        card->close();

        frame->SelectRecord(1011, id);
        frame->ListView()->setFocus();
        f.C.Messages.SetDefaultAnswer(mbYes);
        frame->DeleteItem();
        // Class 2 is back to one element type in the database, and the tree text follows to "(1)".
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE CLASSID = 2")), 1);
        QCOMPARE(TreeText(treeFrame, 2), QStringLiteral("Резисторы (1)"));
    }

    // "Замены в наличии..." of the element type list and of the stock list:
    // the replacements of the selected row's element type.
    void replacementsFromBothLists()
    {
        using namespace KVReplacementTest;
        // A database for replacements. DBId and MainId come from KVReplacementTest and name the
        // NE555 element type.
        TBookFixture f(NewReplacementDatabase());
        auto *types = qobject_cast<TfrmElementType *>(KVOpenElementTypesByName(f.Host, QStringLiteral("NE555")));
        QVERIFY(types);
        T_frmElementType *typeFrame = types->ElementTypeFrame();
        // The action is found by object name. Its text and its presence in the list's popup menu
        // are checked on their own.
        auto *typeAction = typeFrame->findChild<QAction *>(QStringLiteral("ReplacementsAction"));
        QVERIFY(typeAction);
        QCOMPARE(typeAction->text(), QStringLiteral("Замены в наличии..."));
        QVERIFY(typeFrame->PopupMenu()->actions().contains(typeAction));
        // Id 0 selects no element type, so the action is disabled. Selecting MainId enables it.
        typeFrame->SelectRecord(DBId, 0);
        QVERIFY(!typeAction->isEnabled());
        typeFrame->SelectRecord(DBId, MainId);
        QVERIFY(typeAction->isEnabled());
        QString title;
        // AnswerModal is armed before trigger. The callback gets the dialog when it opens modally,
        // keeps its title and rejects it so that trigger returns.
        AnswerModal<TfrmReplacements>([&title](TfrmReplacements *ADialog) {
            title = ADialog->windowTitle();
            ADialog->reject();
        });
        typeAction->trigger();
        QCOMPARE(title, QStringLiteral("NE555 - Замены в наличии"));

        // The stock list on the same element type. Its action works from the element type of the
        // current stock row.
        auto *stock = qobject_cast<TfrmElementAvail *>(KVOpenElementAvailOnElementType(f.Host, DBId, MainId));
        QVERIFY(stock);
        T_frmElementAvail *stockFrame = stock->ElementAvailFrame();
        auto *stockAction = stockFrame->findChild<QAction *>(QStringLiteral("ReplacementsAction"));
        QVERIFY(stockAction);
        QVERIFY(stockFrame->PopupMenu()->actions().contains(stockAction));
        QVERIFY(stockFrame->Model().rowCount() > 0);
        // The first stock row is made current through the view, not through SelectRecord.
        stockFrame->ListView()->setCurrentIndex(stockFrame->Model().index(0, 0));
        QVERIFY(stockAction->isEnabled());
        // title is cleared so that the second compare proves the stock action opened its own
        // dialog.
        title.clear();
        AnswerModal<TfrmReplacements>([&title](TfrmReplacements *ADialog) {
            title = ADialog->windowTitle();
            ADialog->reject();
        });
        stockAction->trigger();
        QCOMPARE(title, QStringLiteral("NE555 - Замены в наличии"));
        // Neither way of opening produced a message.
        QCOMPARE(MessageTexts(f.C.Messages), QStringList());
    }
};

// QTEST_MAIN supplies main and the application object the windows need. The .moc include is there
// because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestGuiListsFollow)
#include "test_gui_listsfollow.moc"

/*
 * Checks how replacements on hand for an element type appear in the GUI: as a page of the element
 * type summary, and as a dialog opened from the analogues window. Each test builds a
 * TReplacementGui fixture over a database from NewReplacementDatabase and compares whole columns
 * against fixed expectations. MainId has replacements and LoneId has none. Modal dialogs are
 * inspected inside AnswerModal handlers, which copy what they see into locals before closing.
 */
#include "catalogue/CatalogueServices.h"
#include "catalogue/frmElementAnalog.h"
#include "catalogue/frmElementTypeSummary.h"
#include "catalogue/frmReplacements.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/ReplacementTestSupport.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>
#include <QAbstractButton>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace KVBookTest;
using namespace KVReplacementTest;

namespace {

// Collects one column's text from every top-level row in display order, so whole lists can be
// compared at once.
QStringList Column(QTreeWidget *AList, int AColumn)
{
    QStringList texts;
    for (int row = 0; row < AList->topLevelItemCount(); ++row)
        texts << AList->topLevelItem(row)->text(AColumn);
    return texts;
}

const QStringList &RankedNames()
{
    // Expected order of the replacement rows; the first name appears twice because two rows carry
    // it, and both views must keep this order.
    static const QStringList names = SL({"КР1006ВИ1", "КР1006ВИ1", "SE555", "TLC555", "MC1455", "ICM7555"});
    return names;
}

struct TReplacementGui : TBookFixture
{
    TReplacementGui() : TBookFixture(NewReplacementDatabase()) {}

    // Opens the analogues book of the given element type and returns its inner frame, or null when
    // the window is not a TfrmElementAnalog.
    T_frmElementAnalog *Analogs(quint32 AId)
    {
        QWidget *window = KVOpenReferenceBook_ElementAnalogs(Host, DBId, AId);
        auto *book = qobject_cast<TfrmElementAnalog *>(window);
        return book ? book->ElementAnalogFrame() : nullptr;
    }
};

} // namespace

class TestGuiReplacements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    // The summary's page "Замены в наличии": enabled when there is a row,
    // the rows ranked as read; without any, disabled and without columns.
    void summaryPage()
    {
        TReplacementGui f;
        auto *window = qobject_cast<TfrmElementTypeSummary *>(KVOpenElementTypeSummary(f.Host, DBId, MainId));
        QVERIFY(window);
        QAbstractButton *button = window->PageButton(TfrmElementTypeSummary::spReplacements);
        QCOMPARE(button->text(), QStringLiteral("Замены в наличии"));
        QVERIFY(button->isEnabled());
        button->click();
        QTreeWidget *list = window->PageList(TfrmElementTypeSummary::spReplacements);
        QCOMPARE(window->CurrentPage(), TfrmElementTypeSummary::spReplacements);
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Аналог"));
        // The rows keep the order they were read in; the header has no sort indicator (section
        // -1).
        QCOMPARE(Column(list, 0), RankedNames());
        QCOMPARE(Column(list, 2), SL({"Шкаф", "Коробка", "Шкаф", "Коробка", "Шкаф", "Коробка"}));
        QCOMPARE(list->header()->sortIndicatorSection(), -1);
        window->close();

        auto *lone = qobject_cast<TfrmElementTypeSummary *>(KVOpenElementTypeSummary(f.Host, DBId, LoneId));
        QVERIFY(lone);
        // The element type without replacements gets a disabled button and a list that was never
        // given columns.
        QVERIFY(!lone->PageButton(TfrmElementTypeSummary::spReplacements)->isEnabled());
        QCOMPARE(lone->PageList(TfrmElementTypeSummary::spReplacements)->columnCount(), 0);
        lone->close();
    }

    // "Замены в наличии..." of the analogues window, with no row selected:
    // the same table in a dialog captioned by the element type, with the
    // list export.
    void analogueWindowAction()
    {
        TReplacementGui f;
        T_frmElementAnalog *frame = f.Analogs(MainId);
        QVERIFY(frame);
        QAction *action = frame->ReplacementsAction();
        QCOMPARE(action->text(), QStringLiteral("Замены в наличии..."));
        // No analogue row is selected, yet the command is enabled because it acts on the window's
        // element type.
        QVERIFY(!frame->SelectedItemDBData().Select);
        QVERIFY(action->isEnabled());
        QString title;
        QStringList names, counts, links;
        bool exportable = false;
        // The dialog is modal, so its contents are copied into locals inside the handler and
        // checked after trigger returns.
        AnswerModal<TfrmReplacements>([&](TfrmReplacements *ADialog) {
            title = ADialog->windowTitle();
            names = Column(ADialog->List(), 0);
            counts = Column(ADialog->List(), 1);
            // Column 9 holds the link direction of each replacement.
            links = Column(ADialog->List(), 9);
            exportable = ADialog->ExportButton()->isEnabled();
            ADialog->findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
        });
        action->trigger();
        QCOMPARE(title, QStringLiteral("NE555 - Замены в наличии"));
        QCOMPARE(names, RankedNames());
        // The fractional count uses a decimal comma, matching the Russian locale set in
        // initTestCase.
        QCOMPARE(counts, SL({"5 шт", "1 шт", "1 шт", "7 шт", "4 шт", "2,5 шт"}));
        QCOMPARE(links, SL({"прямая", "прямая", "прямая", "обратная", "прямая", "прямая"}));
        QVERIFY(exportable);
        QCOMPARE(f.C.Messages.Count(), 0);

        // Nothing on hand: a message, no dialog.
        T_frmElementAnalog *lone = f.Analogs(LoneId);
        QVERIFY(lone);
        // Without replacements the command shows one information message and no dialog.
        lone->ReplacementsAction()->trigger();
        QCOMPARE(f.C.Messages.Count(), 1);
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Аналогов типа элемента в наличии нет"));
        QCOMPARE(f.C.Messages.Last().Type, mtInformation);
    }
};

QTEST_MAIN(TestGuiReplacements)
#include "test_gui_replacements.moc"

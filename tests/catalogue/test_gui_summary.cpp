/*
 * Exercises the element type summary window and the record information dialog, using a
 * demonstration database extended with summary records. The TSummaryGui fixture opens the element
 * type list of a fixed class, selects a type by key and triggers its summary command. It then
 * finds the window in the registry by its kind and owner key, so most tests reach the summary the
 * way a user does. The tests check page buttons, page lists, column widths saved in CFG_LOCAL, the
 * case picture, load failures reported as error messages, and the link tree of the record
 * information dialog opened from two books.
 */
#include "books/PictureArea.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "books/frmMaker.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/frmElementType.h"
#include "catalogue/frmElementTypeSummary.h"
#include "catalogue/frmRecordInfo.h"
#include "widgets/KVWindowRegistry.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/SummaryTestSupport.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace KVBookTest;

namespace {

// Builds a new demonstration database, adds the records the summary tests rely on, and returns the
// database file.
QString NewSummaryDatabase()
{
    const QString file = KVCatalogueTest::NewDemoDatabase();
    KVSummaryTest::AddSummaryRecords(file);
    return file;
}

struct TSummaryGui : TBookFixture
{
    TSummaryGui() : TBookFixture(NewSummaryDatabase()) {}

    T_frmElementType *ListOfClass()
    {
        auto *window = qobject_cast<TfrmElementType *>(KVOpenElementTypesByClass(Host, 1000, 9001, true));
        return window ? window->ElementTypeFrame() : nullptr;
    }
    // Returns null when the summary command is missing or disabled for the selected record.
    // Otherwise the summary is looked up in the registry by window kind and owner key, not taken
    // from the trigger.
    TfrmElementTypeSummary *OpenSummary(quint32 AId)
    {
        T_frmElementType *frame = ListOfClass();
        frame->SelectRecord(1000, AId);
        QAction *action = frame->findChild<QAction *>(QStringLiteral("SummaryAction"));
        if (!action || !action->isEnabled())
            return nullptr;
        action->trigger();
        return qobject_cast<TfrmElementTypeSummary *>(Host.Registry().Find(
            {KVElementTypeSummaryWindowKind(), 0, TKVWindowKey::CatalogueOwner(1000, AId)}));
    }
};

// Header captions of every column, left to right.
QStringList Headers(QTreeWidget *AList)
{
    QStringList captions;
    for (int column = 0; column < AList->columnCount(); ++column)
        captions << AList->headerItem()->text(column);
    return captions;
}

} // namespace

class TestGuiSummary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    // The summary opened from the element type list: caption, general page
    // pressed, buttons of the pages with rows only, and a page's columns
    // made only when it has rows.
    void summaryFromElementTypeList()
    {
        TSummaryGui f;
        TfrmElementTypeSummary *window = f.OpenSummary(9001);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("СВ555 - Сводная информация"));
        QCOMPARE(window->HelpTopic(), QStringLiteral("CardElementTypeSummary"));
        QCOMPARE(window->CurrentPage(), TfrmElementTypeSummary::spGeneral);
        // On opening, the general page is current and its button is checked.
        QVERIFY(window->PageButton(TfrmElementTypeSummary::spGeneral)->isChecked());
        for (auto page : {TfrmElementTypeSummary::spParams, TfrmElementTypeSummary::spPins,
                          TfrmElementTypeSummary::spAvail, TfrmElementTypeSummary::spSuppliers,
                          TfrmElementTypeSummary::spAnalogs})
            QVERIFY(window->PageButton(page)->isEnabled());
        // A page without rows keeps its button disabled but still carries its tooltip.
        QVERIFY(!window->PageButton(TfrmElementTypeSummary::spProjects)->isEnabled());
        QCOMPARE(window->PageButton(TfrmElementTypeSummary::spProjects)->toolTip(),
                 QStringLiteral("Использование в проектах"));

        // Pressing a page's button shows it and releases the others.
        window->PageButton(TfrmElementTypeSummary::spPins)->click();
        QCOMPARE(window->CurrentPage(), TfrmElementTypeSummary::spPins);
        QVERIFY(!window->PageButton(TfrmElementTypeSummary::spGeneral)->isChecked());
        QTreeWidget *pins = window->PageList(TfrmElementTypeSummary::spPins);
        QCOMPARE(Headers(pins), SL({"Номер", "Обозначение", "Описание", "Назначение"}));
        QCOMPARE(pins->topLevelItemCount(), 9);
        // The number column opens at a width of 50.
        QCOMPARE(pins->columnWidth(0), 50);
        // Pin numbers sort as numbers: 9 after 8, not after 1.
        pins->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(pins->topLevelItem(0)->text(1), QStringLiteral("PAD"));
        // The second supplier column's caption embeds the data module's currency name, so it
        // follows the database's currency setting.
        QCOMPARE(Headers(window->PageList(TfrmElementTypeSummary::spSuppliers)).at(1),
                 QStringLiteral("Цена (%1)").arg(f.C.Dm->GetCurrencyName()));

        // A second open brings the same window to the front.
        QCOMPARE(KVOpenElementTypeSummary(f.Host, 1000, 9001), static_cast<QWidget *>(window));
        window->close();
    }

    // Column widths are kept per list (kind 43, the list in OBJ_MODE) and
    // applied to the shown lists, a width above 500 as 500.
    void columnWidthsKeptPerList()
    {
        TSummaryGui f;
        TfrmElementTypeSummary *window = f.OpenSummary(9001);
        QVERIFY(window);
        // Widths are changed in two lists and saved when the window closes.
        window->PageList(TfrmElementTypeSummary::spPins)->setColumnWidth(1, 777);
        window->PageList(TfrmElementTypeSummary::spAnalogs)->setColumnWidth(0, 123);
        window->close();
        // The width is stored as entered (777); the limit applies only when it is read back.
        QCOMPARE(f.Rows(QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 43 AND OBJ_MODE = 1 AND "
                                       "S_PARAM = 'CW' AND V_PARAMID = 1 AND OBJ_DBID IS NULL AND OBJ_ID IS NULL")),
                 777);
        QCOMPARE(f.Rows(QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = 43 AND OBJ_MODE = 4 AND "
                                       "V_PARAMID = 0")),
                 123);
        // A list without rows stores nothing.
        TfrmElementTypeSummary *bare = f.OpenSummary(9002);
        QVERIFY(bare);
        bare->close();
        // Counted after the summary of 9002 closes, so any width stored by its row-less lists
        // would push the count above this sum.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE OBJ_TYPE = 43")), 5 + 4 + 7 + 3 + 6);

        window = f.OpenSummary(9001);
        QVERIFY(window);
        // The stored 777 is applied as 500, the upper limit; 123 is below the limit and kept as
        // is, and a column never resized keeps 120.
        QCOMPARE(window->PageList(TfrmElementTypeSummary::spPins)->columnWidth(1), 500);
        QCOMPARE(window->PageList(TfrmElementTypeSummary::spAnalogs)->columnWidth(0), 123);
        QCOMPARE(window->PageList(TfrmElementTypeSummary::spParams)->columnWidth(0), 120);
        window->close();
    }

    // An element type without rows: only the general page, and the
    // replacements (it is the analogue of СВ555, which is in stock); no
    // picture, so neither picture button is enabled.
    void summaryWithoutRows()
    {
        TSummaryGui f;
        TfrmElementTypeSummary *window = f.OpenSummary(9002);
        QVERIFY(window);
        // The replacements page is the one exception, because this type has a replacement, СВ555,
        // in stock.
        QVERIFY(window->PageButton(TfrmElementTypeSummary::spReplacements)->isEnabled());
        QCOMPARE(window->PageList(TfrmElementTypeSummary::spReplacements)->topLevelItem(0)->text(0),
                 QStringLiteral("СВ555"));
        // Walks every page after the general one up to spCount: each must be disabled, and any
        // list it has must have no columns.
        for (int page = TfrmElementTypeSummary::spParams; page < TfrmElementTypeSummary::spCount; ++page) {
            if (page == TfrmElementTypeSummary::spReplacements)
                continue;
            QVERIFY(!window->PageButton(TfrmElementTypeSummary::TPage(page))->isEnabled());
            if (QTreeWidget *list = window->PageList(TfrmElementTypeSummary::TPage(page)))
                QCOMPARE(list->columnCount(), 0);
        }
        QVERIFY(!window->ElementPictureButton()->isEnabled());
        QVERIFY(!window->CasePictureButton()->isEnabled());
        window->close();
    }

    // The case's picture shows when the element type has none; with both,
    // the element type's first and the buttons switch between them.
    void pictures()
    {
        TSummaryGui f;
        // A 16 by 8 red image is encoded as JPEG in memory and written to the case record's image
        // field inside a write unit of work.
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "JPEG"));
        QVERIFY(f.C.Dm->MainWork().Write([&](TKVWork &AWork) {
            TKVQuery &q = AWork.Query(QStringLiteral("UPDATE T_CASE SET B_IMAGE = :IMG WHERE DBID = 1000 AND ID = 9001"));
            q.SetBlob(QStringLiteral("IMG"), jpeg);
            q.Execute();
        }));
        TfrmElementTypeSummary *window = f.OpenSummary(9001);
        QVERIFY(window);
        // The element type has no picture, so its button is disabled; the case picture is shown
        // with its button checked and its size kept.
        QVERIFY(!window->ElementPictureButton()->isEnabled());
        QVERIFY(window->CasePictureButton()->isEnabled());
        QVERIFY(window->CasePictureButton()->isChecked());
        QVERIFY(window->PictureArea()->HasPicture());
        QCOMPARE(window->PictureArea()->Picture().size(), QSize(16, 8));
        window->close();
    }

    // A key of 0 or a closed database: the error with the key and no
    // window. (An element type that is not there opens with its general
    // page empty.)
    void summaryThatCannotLoad_data()
    {
        // Two failing cases: a zero key with the database open, and an existing key with the
        // database disconnected.
        QTest::addColumn<quint32>("id");
        QTest::addColumn<bool>("connected");
        QTest::newRow("zero key") << 0u << true;
        QTest::newRow("database closed") << 9001u << false;
    }
    void summaryThatCannotLoad()
    {
        QFETCH(quint32, id);
        QFETCH(bool, connected);
        TSummaryGui f;
        if (!connected) {
            int error = 0;
            // The error code returned by the disconnect is not checked.
            f.C.Dm->DataBaseDisconnect(error);
        }
        QVERIFY(!KVOpenElementTypeSummary(f.Host, 1000, id));
        // Both cases report the requested key, e.g. "Object DBID:1000, ID:0 not found in DataBase"
        // for the zero key, and no summary window is registered.
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Object DBID:1000, ID:%1 not found in DataBase").arg(id));
        QCOMPARE(f.C.Messages.Last().Type, mtError);
        QVERIFY(f.Host.Registry().WindowsOfKind(KVElementTypeSummaryWindowKind()).isEmpty());
    }

    // A key with no element type still opens a window, with Header.Found false and the pages
    // disabled.
    void summaryOfMissingElementTypeIsEmpty()
    {
        TSummaryGui f;
        auto *window = qobject_cast<TfrmElementTypeSummary *>(KVOpenElementTypeSummary(f.Host, 1000, 99999));
        QVERIFY(window);
        QVERIFY(!window->Summary().Header.Found);
        QVERIFY(!window->PageButton(TfrmElementTypeSummary::spParams)->isEnabled());
        window->close();
    }

    // "Подробная информация о записи..." of the element type list and of the
    // makers book open the dialog with the record's general page and links;
    // the copy button puts the text on the clipboard.
    void recordInfoFromLists()
    {
        TSummaryGui f;
        T_frmElementType *frame = f.ListOfClass();
        frame->SelectRecord(1000, 9001);
        QAction *info = frame->findChild<QAction *>(QStringLiteral("ItemInfoAction"));
        QVERIFY(info && info->isEnabled());
        QStringList general;
        int links = 0;
        // The handler records the general page's first column and the child count of the first
        // link group, then copies the text and confirms.
        AnswerModal<TfrmRecordInfo>([&](TfrmRecordInfo *ADialog) {
            QCOMPARE(ADialog->windowTitle(), QStringLiteral("Подробная информация о записи"));
            for (int row = 0; row < ADialog->GeneralList()->topLevelItemCount(); ++row)
                general << ADialog->GeneralList()->topLevelItem(row)->text(0);
            links = ADialog->LinksTree()->topLevelItem(0)->childCount();
            ADialog->findChild<QPushButton *>(QStringLiteral("CopyButton"))->click();
            ADialog->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        });
        info->trigger();
        // The first four general rows are the record type, DBID, ID and record name captions.
        QCOMPARE(general.mid(0, 4), SL({"Тип записи", "DBID", "ID", "Название записи"}));
        QCOMPARE(links, 3);
        // The copied text starts with the general section heading and an empty line, with CRLF
        // line endings.
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Общая информация\r\n\r\n")));

        auto *makers = KVOpenReferenceBook_Makers(f.Host);
        QVERIFY(makers);
        T_frmBook *makerFrame = makers->findChild<T_frmBook *>();
        // The same key is selected in the makers book, whose dialog is expected to list one
        // referring record, the element type СВ555 with that key.
        makerFrame->SelectRecord(1000, 9001);
        QAction *makerInfo = makerFrame->findChild<QAction *>(QStringLiteral("ItemInfoAction"));
        QVERIFY(makerInfo && makerInfo->isEnabled());
        QStringList referring;
        AnswerModal<TfrmRecordInfo>([&](TfrmRecordInfo *ADialog) {
            // Entries are gathered from every group under the second top-level item, and Escape
            // closes the dialog instead of the OK button.
            QTreeWidgetItem *root = ADialog->LinksTree()->topLevelItem(1);
            for (int group = 0; group < root->childCount(); ++group)
                for (int entry = 0; entry < root->child(group)->childCount(); ++entry)
                    referring << root->child(group)->child(entry)->text(0);
            QTest::keyClick(ADialog, Qt::Key_Escape);
        });
        makerInfo->trigger();
        QCOMPARE(referring, SL({"СВ555 [ DBID: 1000; ID: 9001 ]"}));
    }
};

QTEST_MAIN(TestGuiSummary)
#include "test_gui_summary.moc"

/*
 * Tests the price import window on a fresh price database. It covers loading .xls, .xlsx and .csv
 * files into the sheet grid, making a template, tidying and editing cells, choosing the supplier
 * and the source columns, running a test import and a real import, and saving the log and the
 * sheet. The TWindow fixture puts the window next to the book host. Answers queued on the scripted
 * messages (file names, Yes/No) are used in order by the window's dialogs and questions. Import
 * stays disabled until a supplier is set.
 */
#include "books/BookHost.h"
#include "catalogue/CatalogueServices.h"
#include "core/TextFile.h"
#include "exchange/XlsWriter.h"
#include "exchange/XlsxWriter.h"
#include "suppliers/core/PriceImport.h"
#include "suppliers/frmPriceImport.h"
#include "tests/suppliers/PriceImportTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace KVBookTest;
using namespace KVPriceImportTest;

namespace {

// Fixture over a new price database that holds one import window.
struct TWindow : TBookFixture
{
    TWindow() : TBookFixture(NewPriceDatabase()) {}
    // Declared after the base, so Host is built before the window that takes it.
    TfrmPriceImport Window{Host};

    // The arguments are column then row, the reverse of QAbstractItemModel::index.
    QString Cell(int ACol, int ARow) const
    {
        return Window.SheetView()->model()->index(ARow, ACol).data().toString();
    }
    // Writes the rows to a temporary .xls and returns its path. Each string is one row with cells
    // split by "|", so "KT315A|1,5|" gives three cells, the last one empty.
    QString WriteSheet(const QStringList &ARows)
    {
        const QString file = KVTest::TempPath(QStringLiteral("price"), QStringLiteral(".xls"));
        KVWriteXls(Sheet(ARows), file);
        return file;
    }
};

} // namespace

class TestGuiPriceImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    // The window starts on the sheet page with no sheet loaded, and with import and log saving
    // disabled.
    void opensOnAnEmptySheetWithImportDisabledUntilASupplierIsChosen()
    {
        TWindow w;
        QCOMPARE(w.Window.windowTitle(), QStringLiteral("Импорт прайсов поставщика"));
        QCOMPARE(w.Window.Page(), TfrmPriceImport::pgSheet);
        QVERIFY(!w.Window.ImportButton()->isEnabled());
        QVERIFY(!w.Window.SaveLogAction()->isEnabled());
        QVERIFY(!w.Window.Sheet());
        // Setting a supplier by id and name is what enables import.
        w.Window.SetSupplier(1, QStringLiteral("Чип-Дом"));
        QVERIFY(w.Window.ImportButton()->isEnabled());
        // Del in the supplier field clears it.
        auto *supplier = w.Window.findChild<QLineEdit *>(QStringLiteral("SupplierEdit"));
        QVERIFY(supplier);
        QCOMPARE(supplier->text(), QStringLiteral("Чип-Дом"));
        // Del empties the field and disables import again.
        QTest::keyClick(supplier, Qt::Key_Delete);
        QVERIFY(supplier->text().isEmpty());
        QVERIFY(!w.Window.ImportButton()->isEnabled());
    }

    void aWorkbookOpensIntoTheSheetAndABadOneLeavesItAsItWas()
    {
        TWindow w;
        // The queued name answers the open dialog, whose caption is checked next.
        w.C.Messages.QueueFileName(w.WriteSheet({QStringLiteral("KT315A|1,5|"), QStringLiteral("BC547B|2|шт.")}));
        w.Window.OpenCommand();
        QCOMPARE(w.C.Messages.FileRequests().last().Caption, QStringLiteral("Открыть"));
        QVERIFY(w.Window.Sheet());
        // Two written rows read back as three, with the first data row at row 1 and the second at
        // row 2.
        QCOMPARE(w.Window.SheetView()->model()->rowCount(), 3);
        QCOMPARE(w.Cell(0, 2), QStringLiteral("BC547B"));
        QCOMPARE(w.Cell(2, 2), QStringLiteral("шт."));

        const QString bad = KVTest::TempPath(QStringLiteral("bad"), QStringLiteral(".xls"));
        // Plain text with an .xls name is not a valid workbook.
        QVERIFY(KVTest::WriteBytes(bad, QByteArray("KT315A;1,5\n")));
        w.C.Messages.QueueFileName(bad);
        w.Window.OpenCommand();
        // The bad file gives one error message, and the sheet keeps the earlier three rows.
        QCOMPARE(w.C.Messages.Count(), 1);
        QCOMPARE(w.C.Messages.Last().Type, mtError);
        QVERIFY(w.C.Messages.Last().Text.contains(QStringLiteral("не является книгой Excel 97-2003")));
        QCOMPARE(w.Cell(0, 1), QStringLiteral("KT315A"));
        QCOMPARE(w.Window.SheetView()->model()->rowCount(), 3);
    }

    void theTemplateAsksBeforeReplacingASheetWithData()
    {
        TWindow w;
        // With nothing loaded, the template replaces the sheet without asking.
        w.Window.TemplateCommand(); // an empty workbook: no question
        QCOMPARE(w.C.Messages.Count(), 0);
        QCOMPARE(w.Cell(1, 0), QStringLiteral("Цена"));
        // The template also sets the first column's width to 200 and the header row's height to
        // 30.
        QCOMPARE(w.Window.SheetView()->columnWidth(0), 200);
        QCOMPARE(w.Window.SheetView()->rowHeight(0), 30);

        w.C.Messages.QueueFileName(w.WriteSheet({QStringLiteral("KT315A|1|")}));
        w.Window.OpenCommand();
        // With data loaded, No to the question keeps the data and Yes replaces it with the one-row
        // template.
        w.C.Messages.QueueAnswer(mbNo);
        w.Window.TemplateCommand();
        QCOMPARE(w.C.Messages.Last().Text, QStringLiteral("Создать пустой шаблон?"));
        QCOMPARE(w.Cell(0, 1), QStringLiteral("KT315A"));
        w.C.Messages.QueueAnswer(mbYes);
        w.Window.TemplateCommand();
        QCOMPARE(w.Window.SheetView()->model()->rowCount(), 1);
    }

    void importShowsTheLogTellsTheOutcomeAndTheLogCanBeSaved()
    {
        TWindow w;
        // The first name holds text after a comma, and "NONE" matches no element type.
        w.C.Messages.QueueFileName(
            w.WriteSheet({QStringLiteral("kt315a, в ленте|1,5|"), QStringLiteral("NONE|2|")}));
        w.Window.OpenCommand();
        // Tidying through the sheet, then an edit in the grid, are what is imported.
        w.Window.TidyCommand();
        QCOMPARE(w.Cell(0, 1), QStringLiteral("kt315a"));
        // A price edited in the grid model is what the import reads, not the value from the file.
        w.Window.SheetView()->model()->setData(w.Window.SheetView()->model()->index(1, 1), QStringLiteral("3,25"));
        w.Window.SetSupplier(2, QStringLiteral("Радиодетали"));
        // The test import switches to the log page and writes nothing for supplier 2.
        w.Window.TestImportAction()->trigger();
        QCOMPARE(w.Window.Page(), TfrmPriceImport::pgLog);
        QCOMPARE(w.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 2")), 0);
        // The real import reports success as an information message and stores the edited price
        // 3.25 for type 3.
        w.Window.ImportAction()->trigger();
        QCOMPARE(w.C.Messages.Last().Text, QStringLiteral("Импорт данных завершен успешно"));
        QCOMPARE(w.C.Messages.Last().Type, mtInformation);
        QCOMPARE(w.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 2 "
                                       "AND ELEMENTTYPEID = 3 AND V_PRICE = 3.25")), 1);
        const QStringList log = w.Window.LogLines();
        // Five lines are expected because the log starts afresh with every import.
        QCOMPARE(log.size(), 5); // the log starts afresh with every import
        // The real import names the backup made before it.
        const QString backupLead = QStringLiteral("Резервная копия базы данных перед импортом: ");
        QVERIFY2(log.at(0).startsWith(backupLead), qPrintable(log.at(0)));
        QVERIFY(QFileInfo(log.at(0).mid(backupLead.size())).isFile());
        QCOMPARE(log.at(2), QStringLiteral("Тип элемента \" NONE \" не найден;"));
        QCOMPARE(log.at(3), QStringLiteral("Всего импортировано записей: 1;"));

        QVERIFY(w.Window.SaveLogAction()->isEnabled());
        // The name is given without an extension, and the window adds ".log" when saving.
        const QString logFile = KVTest::TempPath(QStringLiteral("import"), QString());
        w.C.Messages.QueueFileName(logFile);
        // The sheet page is shown first, so the check that follows proves that saving switches
        // back to the log page.
        w.Window.ShowPage(TfrmPriceImport::pgSheet);
        w.Window.SaveLogAction()->trigger();
        QCOMPARE(w.Window.Page(), TfrmPriceImport::pgLog);
        QString saved;
        QVERIFY(KVReadTextFile(logFile + QStringLiteral(".log"), saved));
        // The first five lines of the saved file equal the log shown in the window.
        QCOMPARE(KVSplitLines(saved).mid(0, 5), log);

        // Screenshots of both pages are taken only when the shots variable is set.
        if (!qEnvironmentVariableIsEmpty("KOVRIN_SHOTS")) {
            w.Window.resize(900, 520);
            w.Window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w.Window));
            w.Window.grab().save(qEnvironmentVariable("KOVRIN_SHOTS") + QStringLiteral("/priceimport-log.png"));
            w.Window.ShowPage(TfrmPriceImport::pgSheet);
            w.Window.grab().save(qEnvironmentVariable("KOVRIN_SHOTS") + QStringLiteral("/priceimport-sheet.png"));
        }
    }

    void theColumnDropDownsFollowTheHeadersAndSteerTheImport()
    {
        TWindow w;
        // At first the template's layout, the note column optional.
        QCOMPARE(w.Window.NameColumnBox()->currentText(), QStringLiteral("A"));
        QCOMPARE(w.Window.NoteColumnBox()->itemText(0), QStringLiteral("(нет)"));
        QCOMPARE(w.Window.Columns(), TKVPriceColumns());

        // A 4-column, 3-row grid. SetText takes column then row.
        TKVExportGrid list(4, 3);
        const QStringList rows[3] = {SL({"Код", "Наименование", "Цена, руб.", "Примечание"}),
                                     SL({"17", "KT315A", "1,25", "россыпью"}), SL({"18", "BC547B", "2", ""})};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                list.SetText(c, r, rows[r].at(c));
        list.Title = QStringLiteral("Прайс");
        const QString file = KVTest::TempPath(QStringLiteral("mapped"), QStringLiteral(".xlsx"));
        KVWriteXlsx(list, file);
        // Opening the .xlsx points the boxes at the matching headers, B, C and D, and each box
        // lists the sheet's 4 columns.
        QVERIFY(w.Window.OpenWorkbook(file));
        QCOMPARE(w.Window.NameColumnBox()->currentText(), QStringLiteral("B: Наименование"));
        QCOMPARE(w.Window.PriceColumnBox()->currentText(), QStringLiteral("C: Цена, руб."));
        QCOMPARE(w.Window.NoteColumnBox()->currentText(), QStringLiteral("D: Примечание"));
        QCOMPARE(w.Window.NameColumnBox()->count(), 4);

        // The user says the list has no notes: they are not imported.
        w.Window.NoteColumnBox()->setCurrentIndex(0);
        w.Window.SetSupplier(2, QStringLiteral("Радиодетали"));
        w.Window.ImportAction()->trigger();
        QCOMPARE(w.C.Messages.Last().Text, QStringLiteral("Импорт данных завершен успешно"));
        // Both rows are stored with S_TEXT NULL: type 3 at 1.25 and type 2 at 2.
        QCOMPARE(w.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = 2 AND S_TEXT IS NULL "
                                       "AND ((ELEMENTTYPEID = 3 AND V_PRICE = 1.25) OR (ELEMENTTYPEID = 2 AND V_PRICE = 2))")),
                 2);

        if (!qEnvironmentVariableIsEmpty("KOVRIN_SHOTS")) {
            // Index 4 selects column D again, now that the "none" entry comes first.
            w.Window.NoteColumnBox()->setCurrentIndex(4);
            w.Window.ShowPage(TfrmPriceImport::pgSheet);
            w.Window.resize(900, 520);
            w.Window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w.Window));
            w.Window.grab().save(qEnvironmentVariable("KOVRIN_SHOTS") + QStringLiteral("/priceimport-xlsx.png"));
        }

        // A damaged workbook leaves the sheet and the columns as they were.
        const QString bad = KVTest::TempPath(QStringLiteral("bad"), QStringLiteral(".xlsx"));
        // Only the first 300 bytes of a valid .xlsx are kept, which leaves a damaged archive.
        QVERIFY(KVTest::WriteBytes(bad, KVTest::ReadBytes(file).left(300)));
        const TKVPriceColumns before = w.Window.Columns();
        const int messages = w.C.Messages.Count();
        // The failed open adds one error message and leaves both the columns and the grid
        // unchanged.
        QVERIFY(!w.Window.OpenWorkbook(bad));
        QCOMPARE(w.C.Messages.Count(), messages + 1);
        QCOMPARE(w.C.Messages.Last().Type, mtError);
        QVERIFY2(w.C.Messages.Last().Text.contains(QStringLiteral("не является книгой Excel 2007+")),
                 qPrintable(w.C.Messages.Last().Text));
        QCOMPARE(w.Window.Columns(), before);
        QCOMPARE(w.Cell(1, 1), QStringLiteral("KT315A"));

        // A .csv file opens the same way; the template brings the layout back.
        const QString csv = KVTest::TempPath(QStringLiteral("list"), QStringLiteral(".csv"));
        // "1,5" is quoted so the comma stays inside one cell, and the header order puts Price
        // first.
        QVERIFY(KVTest::WriteBytes(csv, QStringLiteral("Price,Name\n\"1,5\",KT315A\n").toUtf8()));
        QVERIFY(w.Window.OpenWorkbook(csv));
        QCOMPARE(w.Cell(0, 1), QStringLiteral("1,5"));
        // The columns become Name 1 and Price 0, and Note is -1 because no note column was found.
        QCOMPARE((QList<int>{w.Window.Columns().Name, w.Window.Columns().Price, w.Window.Columns().Note}),
                 (QList<int>{1, 0, -1}));
        // Yes lets the template replace the loaded data, and it resets the columns to the default.
        w.C.Messages.QueueAnswer(mbYes);
        w.Window.TemplateCommand();
        QCOMPARE(w.Window.Columns(), TKVPriceColumns());
        QCOMPARE(w.Window.NameColumnBox()->currentText(), QStringLiteral("A: Название типа элемента"));
    }

    void aSavedSheetAsksBeforeReplacingAFile()
    {
        TWindow w;
        w.Window.TemplateCommand();
        const QString file = KVTest::TempPath(QStringLiteral("tmpl"), QString());
        // With no extension given, the sheet is saved as .xls.
        w.C.Messages.QueueFileName(file);
        w.Window.SaveCommand();
        QVERIFY(QFile::exists(file + QStringLiteral(".xls")));
        w.C.Messages.QueueFileName(file + QStringLiteral(".xls"));
        // Naming the existing .xls brings up the replace question, and No leaves the file as it
        // is.
        w.C.Messages.QueueAnswer(mbNo);
        w.Window.SaveCommand();
        QCOMPARE(w.C.Messages.Last().Text,
                 QStringLiteral("Файл %1 уже существует. Заменить его?").arg(QFileInfo(file).fileName() + QStringLiteral(".xls")));
        // A name ending in .xlsx is written as an Excel 2007+ workbook.
        w.C.Messages.QueueFileName(file + QStringLiteral(".xlsx"));
        // A name ending in .xlsx is written as a ZIP package, which begins with the local file
        // header signature.
        w.Window.SaveCommand();
        QVERIFY(KVTest::ReadBytes(file + QStringLiteral(".xlsx")).startsWith("PK\x03\x04"));
        // The .xlsx file opens again with the template header in its first cell.
        QVERIFY(w.Window.OpenWorkbook(file + QStringLiteral(".xlsx")));
        QCOMPARE(w.Cell(0, 0), QStringLiteral("Название типа элемента"));
    }
};

QTEST_MAIN(TestGuiPriceImport)
#include "test_gui_priceimport.moc"

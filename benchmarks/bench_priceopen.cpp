// Opening a price list of 10 000 rows into the sheet of the price import
// window: the same rows written as an Excel 97-2003 workbook, an Excel
// 2007+ workbook (both with the program's own writers) and a .csv file,
// each opened three times through the window's own command, the window
// shown and its first paint done; the best time of each is printed. The
// target is under 1 s for .xls and .xlsx.
//
//   xvfb-run -a build/benchmarks/bench_priceopen [rows]
//
// (or QT_QPA_PLATFORM=offscreen). The last line is
// "ratio priceopen_xlsx_ms <milliseconds>".

#include "books/BookHost.h"
#include "core/DriveInfo.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "core/SafeFile.h"
#include "exchange/ExportGrid.h"
#include "exchange/XlsWriter.h"
#include "exchange/XlsxWriter.h"
#include "suppliers/frmPriceImport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Print(const QString &AText)
{
    std::printf("%s\n", AText.toUtf8().constData());
    std::fflush(stdout);
}

double Ms(const QElapsedTimer &ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e6;
}

// Opens AFile three times into a fresh window each; the best time.
double OpenBest(TKVBookHost &AHost, const QString &AFile, int AExpectedRows)
{
    double best = 1e18;
    for (int i = 0; i < 3; ++i) {
        TfrmPriceImport window(AHost);
        window.resize(900, 520);
        window.show();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        if (!window.OpenWorkbook(AFile)) {
            Print(QStringLiteral("cannot open %1").arg(AFile));
            std::exit(1);
        }
        window.SheetView()->repaint();
        QApplication::processEvents();
        best = qMin(best, Ms(timer));
        if (window.SheetView()->model()->rowCount() != AExpectedRows) {
            Print(QStringLiteral("%1: %2 rows read, %3 expected")
                      .arg(AFile)
                      .arg(window.SheetView()->model()->rowCount())
                      .arg(AExpectedRows));
            std::exit(1);
        }
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir folder;

    TKVExportGrid sheet(3, rows + 1);
    sheet.SetText(0, 0, QStringLiteral("Название типа элемента"));
    sheet.SetText(1, 0, QStringLiteral("Цена"));
    sheet.SetText(2, 0, QStringLiteral("Примечание"));
    QString csv = QStringLiteral("Название типа элемента;Цена;Примечание\r\n");
    for (int r = 1; r <= rows; ++r) {
        const QString name = QStringLiteral("КТ%1А").arg(r);
        const QString price = QStringLiteral("%1,%2").arg(r % 1000).arg(r % 100, 2, 10, QLatin1Char('0'));
        const QString note = QStringLiteral("в упаковке по %1 шт.").arg(r % 50 + 1);
        sheet.SetText(0, r, name);
        sheet.SetText(1, r, price);
        sheet.SetText(2, r, note);
        csv += name + u';' + u'"' + price + u'"' + u';' + note + QStringLiteral("\r\n");
    }
    const QString xls = folder.filePath(QStringLiteral("price.xls"));
    const QString xlsx = folder.filePath(QStringLiteral("price.xlsx"));
    const QString csvFile = folder.filePath(QStringLiteral("price.csv"));
    // An Excel 97-2003 worksheet holds 65 536 rows at most.
    const bool withXls = sheet.RowCount() <= KVXlsMaxRows;
    QElapsedTimer timer;
    timer.start();
    if (withXls) {
        KVWriteXls(sheet, xls);
        Print(QStringLiteral("write .xls, %1 rows: %2 ms").arg(rows).arg(Ms(timer), 0, 'f', 1));
    }
    timer.restart();
    KVWriteXlsx(sheet, xlsx);
    Print(QStringLiteral("write .xlsx, %1 rows: %2 ms").arg(rows).arg(Ms(timer), 0, 'f', 1));
    KVWriteFileSafely(csvFile, csv.toUtf8());

    // The program's options file goes to the temporary folder, not beside
    // the benchmark.
    KVSetProgramFolderOverride(folder.path());
    TKVConsoleMessageService messages;
    TdmMain dm(&messages);
    TKVStandaloneBookHost host(dm);
    if (withXls) {
        const double xlsMs = OpenBest(host, xls, rows + 1);
        Print(QStringLiteral("open .xls into the sheet, %1 rows: %2 ms").arg(rows).arg(xlsMs, 0, 'f', 1));
    }
    const double csvMs = OpenBest(host, csvFile, rows + 1);
    Print(QStringLiteral("open .csv into the sheet, %1 rows: %2 ms").arg(rows).arg(csvMs, 0, 'f', 1));
    const double xlsxMs = OpenBest(host, xlsx, rows + 1);
    Print(QStringLiteral("open .xlsx into the sheet, %1 rows: %2 ms").arg(rows).arg(xlsxMs, 0, 'f', 1));
    Print(QStringLiteral("ratio priceopen_xlsx_ms %1").arg(xlsxMs, 0, 'f', 1));
    return 0;
}

/*
 * Writes an export grid as a one-sheet .xlsx workbook with libxlsxwriter, into the temporary file
 * of a TKVSafePathFile, and commits that file at the end. TXlsxBook owns the lxw_workbook and
 * closes it in its destructor if Close has not run. It also caches one lxw_format per distinct
 * cell look, so cells that look alike share one format. KVWriteXlsx checks the grid's size, sets
 * column widths and row heights, then writes the cells row by row. It keeps the first writer error
 * it meets and hands that error to file.Fail before Commit.
 */
#include "exchange/XlsxWriter.h"

#include "core/SafeFile.h"
#include "exchange/ExportGrid.h"
#include "exchange/XlsWriter.h"
#include "model/Errors.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

namespace {

// The writer's failures, told in Russian.
QString WriterErrorText(lxw_error AError)
{
    // All six zip-stage codes share one text. Any code not named here falls back to the library's
    // own description from lxw_strerror, after a Russian prefix.
    switch (AError) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("недостаточно памяти");
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("не удалось создать файл");
    case LXW_ERROR_CREATING_TMPFILE: return QStringLiteral("не удалось создать временный файл");
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("не удалось прочитать временный файл");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("ошибка записи архива книги (возможно, на диске нет свободного места)");
    default: return QStringLiteral("ошибка записи книги: %1").arg(QString::fromUtf8(lxw_strerror(AError)));
    }
}

// One key per distinct look of a cell.
quint32 FormatKey(const TKVExportCellFormat &AFormat)
{
    // Packs a look into bits: Bold in bit 0, HAlign from bit 1, VAlign from bit 3, Borders in bit
    // 5, and Fill + 1 from bit 6. HAlign and VAlign must each fit in two bits for keys to stay
    // distinct. With the + 1, Fill -1 (no fill) adds 0 while Fill 0 adds 64, so "no fill" and
    // palette entry 0 get different keys.
    return quint32(AFormat.Bold) | quint32(AFormat.HAlign) << 1 | quint32(AFormat.VAlign) << 3
         | quint32(AFormat.Borders) << 5 | quint32(AFormat.Fill + 1) << 6;
}

class TXlsxBook
{
public:
    explicit TXlsxBook(const QString &APath)
    {
        lxw_workbook_options options = {};
        options.constant_memory = LXW_FALSE;
        options.tmpdir = nullptr;
        // workbook_new_opt answers null when the workbook cannot be created; KVWriteXlsx checks
        // Book() for that. The path is passed in the local file-name encoding from
        // QFile::encodeName.
        FBook = workbook_new_opt(QFile::encodeName(APath).constData(), &options);
    }
    ~TXlsxBook()
    {
        // Closing is what writes the file, so a book left by an exception is still closed. The
        // null test skips a book that Close already closed or that never opened.
        if (FBook)
            workbook_close(FBook);
    }
    TXlsxBook(const TXlsxBook &) = delete;
    TXlsxBook &operator=(const TXlsxBook &) = delete;

    lxw_workbook *Book() const { return FBook; }
    // Closing writes the file; the writer's answer.
    lxw_error Close()
    {
        const lxw_error result = workbook_close(FBook);
        // Clearing the pointer keeps the destructor from closing the workbook a second time.
        FBook = nullptr;
        return result;
    }

    // The default look answers null, so the cell keeps the sheet's default format. Any other look
    // is created once per FormatKey and reused from FFormats after that; the hash holds only
    // pointers to the workbook's formats.
    lxw_format *Format(const TKVExportCellFormat &AFormat)
    {
        if (AFormat.IsDefault())
            return nullptr;
        const quint32 key = FormatKey(AFormat);
        if (lxw_format *known = FFormats.value(key))
            return known;
        lxw_format *format = workbook_add_format(FBook);
        if (AFormat.Bold)
            format_set_bold(format);
        switch (AFormat.HAlign) {
        // ehaGeneral and evaBottom set nothing, which leaves the format at the writer's own
        // horizontal and vertical default.
        case ehaGeneral: break;
        case ehaLeft: format_set_align(format, LXW_ALIGN_LEFT); break;
        case ehaCenter: format_set_align(format, LXW_ALIGN_CENTER); break;
        case ehaRight: format_set_align(format, LXW_ALIGN_RIGHT); break;
        }
        switch (AFormat.VAlign) {
        case evaTop: format_set_align(format, LXW_ALIGN_VERTICAL_TOP); break;
        case evaCenter: format_set_align(format, LXW_ALIGN_VERTICAL_CENTER); break;
        case evaBottom: break;
        }
        // Fill is a palette index, turned into a colour by KVExportPaletteRgb; a negative Fill
        // means the cell has no fill.
        if (AFormat.Fill >= 0) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, KVExportPaletteRgb(AFormat.Fill));
        }
        if (AFormat.Borders) {
            format_set_border(format, LXW_BORDER_THIN);
            format_set_border_color(format, LXW_COLOR_BLACK);
        }
        FFormats.insert(key, format);
        return format;
    }

private:
    lxw_workbook *FBook = nullptr;
    QHash<quint32, lxw_format *> FFormats;
};

} // namespace

void KVWriteXlsx(const TKVExportGrid &AGrid, const QString &AFileName)
{
    // The size check comes before any file is opened, so an oversized grid leaves the old file
    // untouched. For example, 1048577 rows, or 16385 columns, is refused here.
    if (AGrid.RowCount() > KVXlsxMaxRows || AGrid.ColCount() > KVXlsxMaxCols)
        throw EFileError(QStringLiteral("Не удалось записать файл %1: в таблице %2 строк и %3 столбцов, а лист "
                                        "Excel 2007+ вмещает не более %4 строк и %5 столбцов")
                             .arg(QDir::toNativeSeparators(AFileName))
                             .arg(AGrid.RowCount())
                             .arg(AGrid.ColCount())
                             .arg(KVXlsxMaxRows)
                             .arg(KVXlsxMaxCols));
    // The workbook is written to file.TemporaryName(); the target name is replaced only when
    // Commit succeeds.
    TKVSafePathFile file(AFileName);
    if (!file.Open())
        throw EFileError(file.ErrorText());
    {
        // The inner block ends the book's lifetime before Commit. On an exception, the destructor
        // still closes the workbook.
        TXlsxBook book(file.TemporaryName());
        if (!book.Book())
            throw EFileError(QStringLiteral("Не удалось записать файл %1: %2")
                                 .arg(QDir::toNativeSeparators(AFileName), WriterErrorText(LXW_ERROR_CREATING_XLSX_FILE)));
        QByteArray name = KVXlsSheetName(AGrid.Title).toUtf8();
        // A name the library rejects falls back to "Лист1".
        if (workbook_validate_sheet_name(book.Book(), name.constData()) != LXW_NO_ERROR)
            name = QStringLiteral("Лист1").toUtf8();
        lxw_worksheet *sheet = workbook_add_worksheet(book.Book(), name.constData());
        // A null sheet is counted as out of memory. Every loop below then stops at its `sheet &&`
        // test, and the book is still closed.
        lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
        // Only the first error is kept. Later calls still run, but the message names the earliest
        // failure.
        const auto keep = [&error](lxw_error AResult) {
            if (error == LXW_NO_ERROR)
                error = AResult;
        };
        // A width or height of 0 or less leaves the sheet's default for that column or row.
        for (int c = 0; sheet && c < AGrid.ColCount(); ++c)
            if (AGrid.ColWidth(c) > 0)
                keep(worksheet_set_column_pixels(sheet, lxw_col_t(c), lxw_col_t(c), quint32(AGrid.ColWidth(c)), nullptr));
        for (int r = 0; sheet && r < AGrid.RowCount(); ++r) {
            if (AGrid.RowHeight(r) > 0)
                keep(worksheet_set_row_pixels(sheet, lxw_row_t(r), quint32(AGrid.RowHeight(r)), nullptr));
            for (int c = 0; c < AGrid.ColCount(); ++c) {
                const TKVExportCell &cell = AGrid.Cell(c, r);
                // The format is looked up even for empty cells. An empty cell with a fill or
                // borders is written as a blank with its format, while an empty cell with the
                // default look is not written at all.
                lxw_format *format = book.Format(cell.Format);
                // Longer text is cut to KVXlsxMaxCellText, counted in UTF-16 units of the QString.
                if (!cell.Text.isEmpty())
                    keep(worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                                cell.Text.left(KVXlsxMaxCellText).toUtf8().constData(), format));
                else if (format)
                    keep(worksheet_write_blank(sheet, lxw_row_t(r), lxw_col_t(c), format));
            }
        }
        // Close writes the whole file, so its result counts like any write. If any error was kept,
        // file.Fail gets the writer's text before Commit runs.
        keep(book.Close());
        if (error != LXW_NO_ERROR)
            file.Fail(WriterErrorText(error));
    }
    if (!file.Commit())
        throw EFileError(file.ErrorText());
}

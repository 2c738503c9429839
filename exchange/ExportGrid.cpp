/*
 * Implements the export grid's storage and range checks, a palette lookup, and loading a list's
 * columns and rows into a grid while driving a progress display. Cells live in one flat vector,
 * row by row. Index checks the column and the row, then turns the pair into a vector position, so
 * every access through Cell and SetText throws EListError outside the grid. KVLoadExportGrid sizes
 * the grid, writes the header row and then the list rows with their formats. A TProgressShown
 * guard keeps the progress shown from its construction to every exit of the load.
 */
#include "exchange/ExportGrid.h"

#include "core/KVProgress.h"
#include "model/Errors.h"

namespace {

// The standard palette, colours 8..63 of the spreadsheet's colour numbers.
const quint32 StandardPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Hides the progress bar however the load ends.
class TProgressShown
{
public:
    // The destructor runs even when an exception leaves the load, so HideProgress always follows
    // ShowProgress; copying is deleted so the hide cannot happen twice.
    explicit TProgressShown(IKVProgress &AProgress) : FProgress(AProgress) { FProgress.ShowProgress(); }
    ~TProgressShown() { FProgress.HideProgress(); }
    TProgressShown(const TProgressShown &) = delete;
    TProgressShown &operator=(const TProgressShown &) = delete;

private:
    IKVProgress &FProgress;
};

} // namespace

quint32 KVExportPaletteRgb(int AIndex)
{
    return AIndex >= 0 && AIndex < 56 ? StandardPalette[AIndex] : 0;
}

// Negative counts clamp to 0, so (3, -2) gives 3 columns, 0 rows and no cells; the cell count is
// multiplied as qsizetype rather than int.
TKVExportGrid::TKVExportGrid(int AColCount, int ARowCount)
    : FColCount(qMax(0, AColCount)), FRowCount(qMax(0, ARowCount)),
      FWidths(FColCount, 0), FCells(qsizetype(FColCount) * FRowCount)
{
}

void TKVExportGrid::SetRowHeight(int ARow, int APixels)
{
    // Called only for its range check: a row outside the grid throws EListError, and a grid with
    // no columns throws for every row because column 0 fails the check.
    Index(0, ARow);
    // A zero or negative height removes the entry, so RowHeight then reports 0, the default.
    if (APixels > 0)
        FHeights.insert(ARow, APixels);
    else
        FHeights.remove(ARow);
}

// Returns ACol so callers such as ColWidth and SetColWidth can check and index in one expression.
int TKVExportGrid::CheckCol(int ACol) const
{
    if (ACol < 0 || ACol >= FColCount)
        throw EListError(QStringLiteral("Invalid index %1").arg(ACol));
    return ACol;
}

int TKVExportGrid::Index(int ACol, int ARow) const
{
    CheckCol(ACol);
    if (ARow < 0 || ARow >= FRowCount)
        throw EListError(QStringLiteral("Invalid index %1").arg(ARow));
    // Row-major position: with 4 columns, cell (1, 2) sits at 2 * 4 + 1 = 9.
    return ARow * FColCount + ACol;
}

TKVExportGrid KVLoadExportGrid(const QVector<TKVExportListColumn> &AColumns,
                               const QVector<TKVExportListRow> &ARows, const QString &ATitle,
                               IKVProgress &AProgress)
{
    const int colCount = AColumns.size();
    const int rowCount = ARows.size();
    // A list with no columns gives a grid with no rows at all, not even the header; otherwise one
    // extra row holds the headers.
    TKVExportGrid grid(colCount, colCount > 0 ? rowCount + 1 : 0);
    grid.Title = ATitle;
    TProgressShown shown(AProgress);

    TKVExportCellFormat header;
    header.Bold = true;
    header.HAlign = ehaLeft;
    header.VAlign = evaCenter;
    header.Fill = KVExportHeaderFill;
    header.Borders = true;
    // First phase: the range is 0..colCount, stepped once per column.
    AProgress.InitProgress(0, colCount, witCreating, 0);
    for (int i = 0; i < colCount; ++i) {
        grid.SetColWidth(i, AColumns.at(i).Width);
        grid.Cell(i, 0) = {AColumns.at(i).Caption, header};
        AProgress.ChangeProgress(i + 1);
    }
    // Returning here skips the row phase; the guard still hides the progress.
    if (colCount == 0)
        return grid;

    TKVExportCellFormat caption;
    caption.HAlign = ehaLeft;
    caption.VAlign = evaCenter;
    caption.Fill = KVExportCaptionFill;
    AProgress.InitProgress(0, rowCount, witCreating, 0);
    for (int r = 0; r < rowCount; ++r) {
        if (r % 100 == 0)
            AProgress.ChangeProgress(r);
        const TKVExportListRow &row = ARows.at(r);
        grid.Cell(0, r + 1) = {row.Caption, caption};
        // With 3 columns, a row of 5 sub-items keeps 2 of them in columns 1 and 2. Only column 0
        // gets the caption format; other cells keep the default format.
        const int further = qMin<int>(row.SubItems.size(), colCount - 1);
        for (int j = 0; j < further; ++j)
            grid.SetText(j + 1, r + 1, row.SubItems.at(j));
    }
    AProgress.ChangeProgress(rowCount);
    return grid;
}

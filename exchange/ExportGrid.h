#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

class IKVProgress;

// The grid of the list export: what the export window shows and what the
// list writers save. Row 0 holds the column headers, rows 1.. the list's
// rows; column 0 holds a row's caption, columns 1.. its further texts.
// Every cell is text.

enum TKVExportHAlign { ehaGeneral, ehaLeft, ehaCenter, ehaRight };
enum TKVExportVAlign { evaTop, evaCenter, evaBottom };

// Look of one cell. Fill is an index 0..55 into the standard 56-colour
// spreadsheet palette (KVExportPaletteRgb), or -1 for no fill.
struct TKVExportCellFormat
{
    bool Bold = false;
    TKVExportHAlign HAlign = ehaGeneral;
    TKVExportVAlign VAlign = evaBottom;
    int Fill = -1;
    bool Borders = false; // thin black lines on all four sides

    bool IsDefault() const { return *this == TKVExportCellFormat(); }
    bool operator==(const TKVExportCellFormat &AOther) const
    {
        return Bold == AOther.Bold && HAlign == AOther.HAlign && VAlign == AOther.VAlign
            && Fill == AOther.Fill && Borders == AOther.Borders;
    }
    bool operator!=(const TKVExportCellFormat &AOther) const { return !(*this == AOther); }
};

struct TKVExportCell
{
    QString Text;
    TKVExportCellFormat Format;
};

// Palette indices the export uses.
constexpr int KVExportHeaderFill = 14; // silver, C0C0C0
constexpr int KVExportCaptionFill = 1; // white

// RGB of colour AIndex (0..55) of the standard 56-colour palette; black for
// an index outside it.
quint32 KVExportPaletteRgb(int AIndex);

class TKVExportGrid
{
public:
    TKVExportGrid() = default;
    // An empty grid of AColCount columns and ARowCount rows (the header row
    // included); widths start at 0.
    TKVExportGrid(int AColCount, int ARowCount);

    QString Title; // the data set's name; may be empty

    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }

    // Width of a column in pixels.
    int ColWidth(int ACol) const { return FWidths.at(CheckCol(ACol)); }
    void SetColWidth(int ACol, int APixels) { FWidths[CheckCol(ACol)] = APixels; }
    // Height of a row in pixels; 0 for the default height.
    int RowHeight(int ARow) const { return FHeights.value(ARow, 0); }
    void SetRowHeight(int ARow, int APixels);

    // Cells are addressed column first, as (column, row). An address outside
    // the grid raises EListError.
    const TKVExportCell &Cell(int ACol, int ARow) const { return FCells.at(Index(ACol, ARow)); }
    TKVExportCell &Cell(int ACol, int ARow) { return FCells[Index(ACol, ARow)]; }
    const QString &Text(int ACol, int ARow) const { return Cell(ACol, ARow).Text; }
    void SetText(int ACol, int ARow, const QString &AText) { Cell(ACol, ARow).Text = AText; }

private:
    int CheckCol(int ACol) const;
    int Index(int ACol, int ARow) const;

    int FColCount = 0;
    int FRowCount = 0;
    QVector<int> FWidths;
    QMap<int, int> FHeights; // rows of their own height only
    QVector<TKVExportCell> FCells; // row by row
};

// A column of a list window as the list shows it.
struct TKVExportListColumn
{
    QString Caption;
    int Width = 0; // pixels
};

// A row of a list window: its caption (first column) and the texts of the
// further columns, in column order.
struct TKVExportListRow
{
    QString Caption;
    QStringList SubItems;
};

// Fills the export grid from a list's columns and rows: headers bold, left
// aligned, centred vertically on silver with thin black borders; row
// captions in the normal font, left aligned, centred vertically on white;
// further texts plain. The grid has as many columns as the list; texts of a
// row beyond the list's columns are not shown by the list and are dropped.
// Progress: 0..columns stepped per column, then 0..rows moved every 100th
// row; shown during the load and hidden at its end.
TKVExportGrid KVLoadExportGrid(const QVector<TKVExportListColumn> &AColumns,
                               const QVector<TKVExportListRow> &ARows, const QString &ATitle,
                               IKVProgress &AProgress);

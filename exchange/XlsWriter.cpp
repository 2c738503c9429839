/*
 * Builds an Excel 97-2003 workbook of one worksheet from a TKVExportGrid as BIFF records and
 * stores it as the "Workbook" stream of a compound file. CollectTables gathers the grid's distinct
 * texts and cell formats. Globals writes the fonts, XFs, sheet entry and shared string table from
 * them, and Sheet refers to them by index, so both need the same tables. The sheet's offset is
 * patched into its entry once the globals end.
 */
#include "exchange/XlsWriter.h"

#include "core/SafeFile.h"
#include "exchange/BiffStream.h"
#include "exchange/CompoundFile.h"
#include "exchange/ExportGrid.h"
#include "model/Errors.h"

#include <QHash>
#include <QVector>

namespace {

constexpr quint16 rtBof = 0x0809;
constexpr quint16 rtEof = 0x000A;
constexpr quint16 rtCodePage = 0x0042;
constexpr quint16 rtWindow1 = 0x003D;
constexpr quint16 rtDateMode = 0x0022;
constexpr quint16 rtFont = 0x0031;
constexpr quint16 rtXf = 0x00E0;
constexpr quint16 rtStyle = 0x0293;
constexpr quint16 rtBoundSheet = 0x0085;
constexpr quint16 rtDefColWidth = 0x0055;
constexpr quint16 rtColInfo = 0x007D;
constexpr quint16 rtDimensions = 0x0200;
constexpr quint16 rtRow = 0x0208;
constexpr quint16 rtLabelSst = 0x00FD;
constexpr quint16 rtBlank = 0x0201;
constexpr quint16 rtWindow2 = 0x023E;

constexpr quint16 CodePageUtf16 = 1200;
constexpr int DigitWidthPixels = 7;   // of Arial 10, the default font
constexpr quint8 ColourBlack = 8;     // palette colours start at 8
constexpr quint16 ColourAutoFore = 0x40;
constexpr quint16 ColourAutoBack = 0x41;
// XF 15 is the default cell format; collected formats take XFs from 21 on, in the order of
// TCellTables::Formats.
constexpr quint16 DefaultCellXf = 15; // the first 21 XFs are the built-in ones
constexpr int FirstCellXf = 21;

void Bof(TKVBiffStream &AStream, quint16 AKind)
{
    TKVBiffData data;
    data.U16(0x0600).U16(AKind).U16(0x0DBB).U16(0x07CC).U32(0).U32(0x06);
    AStream.Record(rtBof, data);
}

// Font order matters: CellXf picks font 1 for bold, so the second Font call in Globals must write
// the bold one.
void Font(TKVBiffStream &AStream, bool ABold)
{
    TKVBiffData data;
    data.U16(200)          // height in twips: 10 points
        .U16(0)            // not italic, not struck out
        .U16(0x7FFF)       // automatic colour
        .U16(ABold ? 700 : 400)
        .U16(0)            // no super- or subscript
        .U8(0)             // not underlined
        .U8(2)             // family: swiss
        .U8(204)           // Cyrillic character set
        .U8(0)
        .String(QStringLiteral("Arial"), true);
    AStream.Record(rtFont, data);
}

// One XF record. AType holds the protection bits, the style flag and the
// parent style; AUsed the flags of the attributes it sets.
void Xf(TKVBiffStream &AStream, quint16 AFont, quint16 AFormat, quint16 AType, quint8 AAlign, quint8 AUsed,
        quint32 ABorder1 = 0, quint32 ABorder2 = 0, quint16 AFill = ColourAutoFore | (ColourAutoBack << 7))
{
    // AFill holds the pattern foreground colour in its low 7 bits and the background from bit 7;
    // by default both are automatic.
    TKVBiffData data;
    data.U16(AFont).U16(AFormat).U16(AType).U8(AAlign).U8(0).U8(0).U8(AUsed).U32(ABorder1).U32(ABorder2).U16(AFill);
    AStream.Record(rtXf, data);
}

// The 21 XFs every workbook starts with: 15 styles, the default cell format
// and the styles of the built-in number formats.
void BuiltInXfs(TKVBiffStream &AStream)
{
    constexpr quint16 Style = 0xFFF5;  // locked, a style, no parent
    constexpr quint8 AlignBottom = 0x20;
    // After default cell XF 15 come five style XFs for number formats, 16 to 20, which
    // BuiltInStyles refers to.
    Xf(AStream, 0, 0, Style, AlignBottom, 0x00);
    for (int i = 1; i < 15; ++i)
        Xf(AStream, 0, 0, Style, AlignBottom, 0xF4);
    Xf(AStream, 0, 0, 0x0001, AlignBottom, 0x00); // 15: cells, parent style 0
    for (quint16 format : {0x2B, 0x29, 0x2C, 0x2A, 0x09})
        Xf(AStream, 0, format, Style, AlignBottom, 0xF8);
}

void CellXf(TKVBiffStream &AStream, const TKVExportCellFormat &AFormat)
{
    // Indexed by enum value, so HAlign must lie in 0..3 and VAlign in 0..2; horizontal goes to the
    // low bits, vertical from bit 4.
    static const quint8 HAligns[] = {0, 1, 2, 3};
    static const quint8 VAligns[] = {0, 1, 2};
    quint8 used = 0;
    quint32 border1 = 0, border2 = 0;
    quint16 fill = ColourAutoFore | (ColourAutoBack << 7);
    // Each attribute that is set also sets its flag in used: 0x08 font, 0x10 alignment, 0x20
    // borders, 0x40 fill.
    if (AFormat.Bold)
        used |= 0x08;
    if (AFormat.HAlign != ehaGeneral || AFormat.VAlign != evaBottom)
        used |= 0x10;
    if (AFormat.Borders) {
        used |= 0x20;
        // Palette colour 8 goes to bits 16 and 23 of the first border word and to bits 0 and 7 of
        // the second.
        border1 = 0x1111 | (quint32(ColourBlack) << 16) | (quint32(ColourBlack) << 23);
        border2 = quint32(ColourBlack) | (quint32(ColourBlack) << 7);
    }
    // Fill counts from 0 and is stored from palette colour 8: Fill 0 becomes 8 and Fill 55 becomes
    // 63; other values, negative included, leave no fill.
    if (AFormat.Fill >= 0 && AFormat.Fill < 56) {
        used |= 0x40;
        border2 |= quint32(1) << 26; // solid pattern
        fill = quint16(8 + AFormat.Fill) | (ColourAutoBack << 7);
    }
    const quint8 align = HAligns[AFormat.HAlign] | quint8(VAligns[AFormat.VAlign] << 4);
    Xf(AStream, AFormat.Bold ? 1 : 0, 0, 0x0001, align, used, border1, border2, fill);
}

void BuiltInStyles(TKVBiffStream &AStream)
{
    struct TStyle { quint16 Xf; quint8 Id; };
    // The XF field's low bits name XF 16 to 20 or 0, the style XFs that BuiltInXfs writes.
    for (const TStyle &style : {TStyle{0x8010, 3}, TStyle{0x8011, 6}, TStyle{0x8012, 4},
                                TStyle{0x8013, 7}, TStyle{0x8000, 0}, TStyle{0x8014, 5}}) {
        TKVBiffData data;
        data.U16(style.Xf).U8(style.Id).U8(0xFF);
        AStream.Record(rtStyle, data);
    }
}

// Every distinct string and format of the grid, in order of first use.
struct TCellTables
{
    QStringList Strings;
    QHash<QString, quint32> StringIndex;
    // Every text cell counts, repeats included.
    quint32 StringRefs = 0;
    QVector<TKVExportCellFormat> Formats;

    // AFormat must be in Formats, as CollectTables ensures for each cell of its grid; the search
    // is linear in the number of formats.
    quint16 XfOf(const TKVExportCellFormat &AFormat) const
    {
        if (AFormat.IsDefault())
            return DefaultCellXf;
        return quint16(FirstCellXf + Formats.indexOf(AFormat));
    }
};

// The table and the sheet both key texts through this function, so a cut text finds its index.
// Text past KVXlsMaxCellText is cut there, one unit shorter when the cut would leave a lone high
// surrogate.
QString CellText(const TKVExportCell &ACell)
{
    if (ACell.Text.size() <= KVXlsMaxCellText)
        return ACell.Text;
    int size = KVXlsMaxCellText;
    if (ACell.Text.at(size - 1).isHighSurrogate())
        --size;
    return ACell.Text.left(size);
}

TCellTables CollectTables(const TKVExportGrid &AGrid)
{
    TCellTables tables;
    for (int r = 0; r < AGrid.RowCount(); ++r)
        for (int c = 0; c < AGrid.ColCount(); ++c) {
            const TKVExportCell &cell = AGrid.Cell(c, r);
            // Formats of empty cells are collected too, since Sheet writes BLANK records for them.
            if (!cell.Format.IsDefault() && !tables.Formats.contains(cell.Format))
                tables.Formats.append(cell.Format);
            if (cell.Text.isEmpty())
                continue;
            const QString text = CellText(cell);
            if (!tables.StringIndex.contains(text)) {
                tables.StringIndex.insert(text, quint32(tables.Strings.size()));
                tables.Strings.append(text);
            }
            ++tables.StringRefs;
        }
    return tables;
}

// Writes the workbook globals; returns the stream offset of the sheet's
// position in its BOUNDSHEET record, to be filled in once known.
int Globals(TKVBiffStream &AStream, const TKVExportGrid &AGrid, const TCellTables &ATables)
{
    Bof(AStream, 0x0005);
    AStream.Record(rtCodePage, TKVBiffData().U16(CodePageUtf16));
    TKVBiffData window;
    window.U16(0x0168).U16(0x001E).U16(0x3A98).U16(0x1F40).U16(0x0038).U16(0).U16(0).U16(1).U16(0x0258);
    AStream.Record(rtWindow1, window);
    AStream.Record(rtDateMode, TKVBiffData().U16(0));
    // Fonts 0..3; index 4 is never used by the format, so these are all.
    Font(AStream, false);
    Font(AStream, true);
    Font(AStream, false);
    Font(AStream, false);
    BuiltInXfs(AStream);
    for (const TKVExportCellFormat &format : ATables.Formats)
        CellXf(AStream, format);
    BuiltInStyles(AStream);

    TKVBiffData sheet;
    sheet.U32(0).U8(0).U8(0).String(KVXlsSheetName(AGrid.Title), true);
    // The 4-byte record header precedes the data, whose first field is the position written as 0.
    const int sheetPosField = AStream.Pos() + 4;
    AStream.Record(rtBoundSheet, sheet);
    KVWriteSst(AStream, ATables.Strings, ATables.StringRefs);
    AStream.Record(rtEof, QByteArray());
    return sheetPosField;
}

void Sheet(TKVBiffStream &AStream, const TKVExportGrid &AGrid, const TCellTables &ATables)
{
    Bof(AStream, 0x0010);
    AStream.Record(rtDefColWidth, TKVBiffData().U16(8));
    for (int c = 0; c < AGrid.ColCount(); ++c) {
        TKVBiffData info;
        // Each column gets its pixel width converted and the default cell XF.
        info.U16(quint16(c)).U16(quint16(c)).U16(KVXlsColumnWidth(AGrid.ColWidth(c))).U16(DefaultCellXf).U16(0).U16(0);
        AStream.Record(rtColInfo, info);
    }
    TKVBiffData dimensions;
    const bool empty = AGrid.RowCount() == 0 || AGrid.ColCount() == 0;
    dimensions.U32(0).U32(empty ? 0 : quint32(AGrid.RowCount()))
        .U16(0).U16(empty ? 0 : quint16(AGrid.ColCount())).U16(0);
    AStream.Record(rtDimensions, dimensions);

    // Rows of their own height: a pixel is 15 twips on a 96 dpi screen.
    for (int r = 0; r < AGrid.RowCount(); ++r) {
        const int height = AGrid.RowHeight(r);
        if (height <= 0)
            continue;
        TKVBiffData row;
        // Twips are capped at 8190: 20 px gives 300, while 600 px would give 9000 and is written
        // as 8190.
        row.U16(quint16(r)).U16(0).U16(quint16(AGrid.ColCount())).U16(quint16(qMin(height * 15, 8190)))
            .U16(0).U16(0).U16(0x0140).U16(DefaultCellXf);
        AStream.Record(rtRow, row);
    }

    for (int r = 0; r < AGrid.RowCount(); ++r)
        for (int c = 0; c < AGrid.ColCount(); ++c) {
            const TKVExportCell &cell = AGrid.Cell(c, r);
            TKVBiffData data;
            data.U16(quint16(r)).U16(quint16(c)).U16(ATables.XfOf(cell.Format));
            // Texts refer to the shared table by index; empty cells with a format get BLANK, and
            // other empty cells get no record.
            if (!cell.Text.isEmpty())
                AStream.Record(rtLabelSst, data.U32(ATables.StringIndex.value(CellText(cell))));
            else if (!cell.Format.IsDefault())
                AStream.Record(rtBlank, data); // keeps the fill and borders of an empty cell
        }

    TKVBiffData window;
    window.U16(0x06B6).U16(0).U16(0).U16(ColourAutoFore).U16(0).U16(0).U16(0).U32(0);
    AStream.Record(rtWindow2, window);
    AStream.Record(rtEof, QByteArray());
}

} // namespace

quint16 KVXlsColumnWidth(int APixels)
{
    // Pixels clamped to 0..1785 (255 digits of 7 px) become 1/256 of a digit, rounded: 100 px
    // gives (25600 + 3) / 7 = 3657, and 1785 px gives 65280, within 16 bits.
    const int width = (qBound(0, APixels, 255 * DigitWidthPixels) * 256 + DigitWidthPixels / 2) / DigitWidthPixels;
    return quint16(width);
}

QString KVXlsSheetName(const QString &ATitle)
{
    QString name = ATitle;
    // Characters a sheet name may not hold, and control characters, become underscores: "Цены:
    // опт/розн" gives "Цены_ опт_розн".
    for (QChar &c : name)
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // The name is then cut to at most 31 units and trimmed, and it loses a high surrogate left at
    // the cut and any leading and trailing apostrophes; an empty result gives "Лист1".
    name = name.left(31).trimmed();
    if (!name.isEmpty() && name.at(name.size() - 1).isHighSurrogate())
        name.chop(1);
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Лист1") : name;
}

QByteArray KVBuildXlsWorkbook(const TKVExportGrid &AGrid)
{
    if (AGrid.RowCount() > KVXlsMaxRows || AGrid.ColCount() > KVXlsMaxCols)
        throw EFileError(QStringLiteral("Лист книги Excel 97-2003 вмещает не более %1 строк и %2 столбцов, "
                                        "а данных %3 строк и %4 столбцов")
                             .arg(KVXlsMaxRows).arg(KVXlsMaxCols).arg(AGrid.RowCount()).arg(AGrid.ColCount()));
    const TCellTables tables = CollectTables(AGrid);
    TKVBiffStream stream;
    // Globals must come first: the sheet starts where the globals end, and that offset fills the
    // placeholder Globals returns.
    const int sheetPosField = Globals(stream, AGrid, tables);
    stream.PatchU32(sheetPosField, quint32(stream.Pos()));
    Sheet(stream, AGrid, tables);
    return stream.Bytes();
}

void KVWriteXls(const TKVExportGrid &AGrid, const QString &AFileName)
{
    // The workbook is built in memory before the file is touched, so a grid that is too large
    // raises EFileError with the old file untouched.
    const QByteArray workbook = KVBuildXlsWorkbook(AGrid);
    TKVSafeFile file(AFileName);
    // Commit is reached only after the whole compound file is written; any failed step raises
    // EFileError with the safe file's text.
    if (!file.Open() || !KVWriteCompoundFile(file, QStringLiteral("Workbook"), workbook) || !file.Commit())
        throw EFileError(file.ErrorText());
}

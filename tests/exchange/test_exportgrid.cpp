/*
 * Tests how KVLoadExportGrid turns list columns and rows into a TKVExportGrid, and how that grid
 * behaves once built. Row 0 of the grid holds the column captions, and each later row holds one
 * list row: its caption comes first, then its sub-texts. The tests check the texts and widths, the
 * cell formats of the header and caption cells, the progress calls made while loading, the range
 * checks on cell addresses and the palette lookup. Text, Cell and ColWidth take the column first
 * and the row second.
 */
#include "core/KVProgress.h"
#include "exchange/ExportGrid.h"
#include "model/Errors.h"

#include <QTest>

namespace {

// Records every progress call as a short line.
class TRecordedProgress final : public IKVProgress
{
public:
    // One line per call, in call order, so a whole loading run can be compared with one expected
    // list.
    QStringList Calls;
    void InitProgress(int AMin, int AMax, TProgressInfoType, int APos) override
    {
        Calls << QStringLiteral("init %1..%2 at %3").arg(AMin).arg(AMax).arg(APos);
    }
    void ChangeProgress(int APos) override { Calls << QStringLiteral("pos %1").arg(APos); }
    void ShowProgress() override { Calls << QStringLiteral("show"); }
    void HideProgress() override { Calls << QStringLiteral("hide"); }
};

// Three columns shared by the tests. Their captions become grid row 0 and their widths become the
// grid's column widths.
QVector<TKVExportListColumn> Columns()
{
    return {{QStringLiteral("Название"), 160}, {QStringLiteral("Корпус"), 80}, {QStringLiteral("Кол-во"), 50}};
}

} // namespace

class TestExportGrid : public QObject
{
    Q_OBJECT

private slots:
    void LoadsTextsAndWidths();
    void FormatsHeadersCaptionsAndCells();
    void ListWithoutRowsGivesHeaderOnly();
    void ReportsProgress();
    void AddressOutsideGridRaises();
    void PaletteColours();
};

void TestExportGrid::LoadsTextsAndWidths()
{
    // Two columns follow the caption. The rows carry two, one and three sub-texts, so they test an
    // exact fit, a short row and a long row.
    const QVector<TKVExportListRow> rows = {
        {QStringLiteral("КТ315Б"), {QStringLiteral("КТ-13"), QStringLiteral("12")}},
        {QStringLiteral("R1"), {QStringLiteral("0805")}},                                   // fewer texts
        {QStringLiteral("C5"), {QStringLiteral("1206"), QStringLiteral("3"), QStringLiteral("лишний")}}, // more
    };
    TKVNoProgress progress;
    // One header row plus three list rows gives RowCount 4.
    const TKVExportGrid grid = KVLoadExportGrid(Columns(), rows, QStringLiteral("Транзисторы"), progress);

    QCOMPARE(grid.Title, QStringLiteral("Транзисторы"));
    QCOMPARE(grid.ColCount(), 3);
    QCOMPARE(grid.RowCount(), 4);
    QCOMPARE(grid.ColWidth(0), 160);
    QCOMPARE(grid.ColWidth(2), 50);
    // The short row leaves its last cell empty, and the third text of the long row is dropped.
    const QStringList expected[] = {
        {QStringLiteral("Название"), QStringLiteral("Корпус"), QStringLiteral("Кол-во")},
        {QStringLiteral("КТ315Б"), QStringLiteral("КТ-13"), QStringLiteral("12")},
        {QStringLiteral("R1"), QStringLiteral("0805"), QString()},
        {QStringLiteral("C5"), QStringLiteral("1206"), QStringLiteral("3")},
    };
    // Text takes (column, row), so the expected table is indexed by row first and column second.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid.Text(c, r), expected[r].at(c));
}

void TestExportGrid::FormatsHeadersCaptionsAndCells()
{
    TKVNoProgress progress;
    const TKVExportGrid grid = KVLoadExportGrid(
        Columns(), {{QStringLiteral("R1"), {QStringLiteral("0805"), QStringLiteral("4")}}}, QString(), progress);

    // Every header cell gets the same format: bold, left and vertically centred, fill 14, with
    // borders.
    for (int c = 0; c < 3; ++c) {
        const TKVExportCellFormat &header = grid.Cell(c, 0).Format;
        QVERIFY(header.Bold);
        QCOMPARE(header.HAlign, ehaLeft);
        QCOMPARE(header.VAlign, evaCenter);
        QCOMPARE(header.Fill, 14);
        QVERIFY(header.Borders);
    }
    // In a data row, only the caption cell in column 0 is formatted: fill 1, with no bold and no
    // borders. The sub-text cells keep the default format.
    const TKVExportCellFormat &caption = grid.Cell(0, 1).Format;
    QVERIFY(!caption.Bold);
    QCOMPARE(caption.HAlign, ehaLeft);
    QCOMPARE(caption.VAlign, evaCenter);
    QCOMPARE(caption.Fill, 1);
    QVERIFY(!caption.Borders);
    QVERIFY(grid.Cell(1, 1).Format.IsDefault());
    QVERIFY(grid.Cell(2, 1).Format.IsDefault());
}

void TestExportGrid::ListWithoutRowsGivesHeaderOnly()
{
    TKVNoProgress progress;
    // With no rows, only the header row is built.
    const TKVExportGrid grid = KVLoadExportGrid(Columns(), {}, QString(), progress);
    QCOMPARE(grid.RowCount(), 1);
    QCOMPARE(grid.Text(1, 0), QStringLiteral("Корпус"));
    QVERIFY(grid.Title.isEmpty());

    // With no columns, nothing is built at all: there is no header row, and the given row is
    // dropped too.
    const TKVExportGrid none = KVLoadExportGrid({}, {{QStringLiteral("R1"), {}}}, QString(), progress);
    QCOMPARE(none.ColCount(), 0);
    QCOMPARE(none.RowCount(), 0);
}

void TestExportGrid::ReportsProgress()
{
    QVector<TKVExportListRow> rows;
    // 250 rows with no sub-texts, so the row pass reports more than a handful of positions.
    for (int r = 0; r < 250; ++r)
        rows.append({QString::number(r), {}});
    TRecordedProgress progress;
    KVLoadExportGrid(Columns(), rows, QString(), progress);
    // The expected calls are: show, then a column pass over 3 steps reporting 1, 2 and 3, then a
    // row pass from 0 to 250. The row pass reports 0, then every 100 rows (100, 200), then the end
    // (250), and hide comes last.
    const QStringList expected = {
        QStringLiteral("show"),
        QStringLiteral("init 0..3 at 0"), QStringLiteral("pos 1"), QStringLiteral("pos 2"), QStringLiteral("pos 3"),
        QStringLiteral("init 0..250 at 0"), QStringLiteral("pos 0"), QStringLiteral("pos 100"),
        QStringLiteral("pos 200"), QStringLiteral("pos 250"),
        QStringLiteral("hide"),
    };
    QCOMPARE(progress.Calls, expected);
}

void TestExportGrid::AddressOutsideGridRaises()
{
    // A grid of 2 columns by 3 rows accepts columns 0..1 and rows 0..2. A bound one past the end,
    // or a negative index, raises EListError, while the last valid cell (1, 2) still takes text.
    TKVExportGrid grid(2, 3);
    QVERIFY_THROWS_EXCEPTION(EListError, grid.Cell(2, 0));
    QVERIFY_THROWS_EXCEPTION(EListError, grid.Cell(0, 3));
    QVERIFY_THROWS_EXCEPTION(EListError, grid.Cell(-1, 0));
    QVERIFY_THROWS_EXCEPTION(EListError, grid.ColWidth(2));
    grid.SetText(1, 2, QStringLiteral("x"));
    QCOMPARE(grid.Text(1, 2), QStringLiteral("x"));
}

void TestExportGrid::PaletteColours()
{
    // Index 55 is still inside the palette. Index 56 lies past it and gives 0.
    QCOMPARE(KVExportPaletteRgb(0), 0x000000u);
    QCOMPARE(KVExportPaletteRgb(KVExportCaptionFill), 0xFFFFFFu);
    QCOMPARE(KVExportPaletteRgb(KVExportHeaderFill), 0xC0C0C0u);
    QCOMPARE(KVExportPaletteRgb(55), 0x333333u);
    QCOMPARE(KVExportPaletteRgb(56), 0u);
}

QTEST_GUILESS_MAIN(TestExportGrid)
#include "test_exportgrid.moc"

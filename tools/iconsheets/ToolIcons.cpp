/*
 * Builds the painters for the main tool bar and menu images. MainToolIcons returns a vector
 * holding one drawing function per TKVMainToolImage index, and each function draws its picture
 * onto a TIconCanvas passed in by the caller. The file-local helpers draw shared motifs such as
 * the database drum, window, arrow, text sheet, chip, floppy and globe, so related icons reuse one
 * drawing. Many painters then add a small badge from the canvas on top. Shapes are painted in call
 * order, so later ones cover earlier ones, and no painter captures or keeps state between calls.
 */
#include "tools/iconsheets/IconCanvas.h"

#include "core/KVImageIndex.h"

// Tool bar and menu images, in the order of TKVMainToolImage.

namespace KVIcons {

namespace {

// Draws a blue cylinder spanning columns AX to AX+AW-1. The bottom ellipse goes first, the body
// fill and the two side lines then cover its upper half, and the top ellipse is drawn last so its
// light face sits over the body. With the defaults AX=1 and AW=12, right is 12 and the body fill
// covers columns 2 to 11, rows 3 to 12.
void Database(TIconCanvas &c, int AX = 1, int AW = 12)
{
    const THue &h = Pal::Blue;
    const int right = AX + AW - 1;
    c.Ellipse(AX, 10, AW, 5, h.Dark, h.Mid);
    c.Fill(AX + 1, 3, AW - 2, 10, h.Mid);
    c.Line(AX, 3, AX, 12, h.Dark);
    c.Line(right, 3, right, 12, h.Dark);
    // The highlight arc is centred on the cylinder's middle, half a pixel inside its edge: for
    // AX=1 and AW=12 the centre is x=6.5 and the radius 5.0.
    c.Arc(AX + (AW - 1) / 2.0, 6, (AW - 1) / 2.0 - 0.5, 200, 140, h.Light, 1.0);
    c.Ellipse(AX, 1, AW, 5, h.Dark, h.Light);
}

// A framed white window with a two-row title strip just inside its top border. The cascade, tile
// and close-all painters give one window of each pair Grey.Mid, so the two windows differ.
void Window(TIconCanvas &c, int AX, int AY, int AW, int AH, const QColor &ATitle = Pal::Blue.Mid)
{
    c.Box(AX, AY, AW, AH, Pal::Grey.Dark, Pal::White);
    c.Fill(AX + 1, AY + 1, AW - 2, 2, ATitle);
}

// Every case is the same seven-point block arrow, mirrored or turned. Any ADir outside 0 to 2
// falls to the default and points down, so 3 is only one of the values that gives down.
void Arrow(TIconCanvas &c, int ADir, const THue &AHue) // 0 right, 1 left, 2 up, 3 down
{
    switch (ADir) {
    case 0:
        c.Poly({{1, 5}, {8, 5}, {8, 1.5}, {14, 7.5}, {8, 13.5}, {8, 10}, {1, 10}}, AHue.Dark, AHue.Mid);
        break;
    case 1:
        c.Poly({{14, 5}, {7, 5}, {7, 1.5}, {1, 7.5}, {7, 13.5}, {7, 10}, {14, 10}}, AHue.Dark, AHue.Mid);
        break;
    case 2:
        c.Poly({{5, 14}, {5, 7}, {1.5, 7}, {7.5, 1}, {13.5, 7}, {10, 7}, {10, 14}}, AHue.Dark, AHue.Mid);
        break;
    default:
        c.Poly({{5, 1}, {5, 8}, {1.5, 8}, {7.5, 14}, {13.5, 8}, {10, 8}, {10, 1}}, AHue.Dark, AHue.Mid);
        break;
    }
}

// A page with three text lines at rows 5, 8 and 11, each starting two pixels in and AW-5 wide. The
// search-name and info icons pass AX=0 and AW=12, which gives lines from x=2 that are 7 pixels
// wide.
void TextSheet(TIconCanvas &c, int AX = 2, int AW = 12)
{
    c.Sheet(AX, 0, AW, 16);
    for (int y : {5, 8, 11})
        c.Fill(AX + 2, y, AW - 5, 1, Pal::Lead);
}

// Pins are drawn before the body, so the box from column 3 to 12 covers their inner ends. There
// are four pins per side, at rows 3, 6, 9 and 12. The grey stripe and the dark notch along row 2
// mark the top of the chip.
void Chip(TIconCanvas &c, const QColor &APin = Pal::Silver)
{
    for (int y : {3, 6, 9, 12}) {
        c.Fill(1, y, 2, 1, APin);
        c.Fill(13, y, 2, 1, APin);
    }
    c.Box(3, 1, 10, 14, Pal::Ink, Pal::Slate);
    c.Fill(4, 2, 8, 1, Pal::Grey.Dark);
    c.Fill(7, 2, 2, 1, Pal::Ink);
}

// The sun and the hills take a default QColor as their outline colour. The ground line at row 12
// is laid over the hills' bottom edge.
void Picture(TIconCanvas &c)
{
    c.Box(0, 2, 15, 12, Pal::Grey.Dark, Pal::Blue.Light);
    c.Ellipse(9, 4, 3, 3, QColor(), Pal::Yellow.Mid);
    c.Poly({{1, 12}, {5, 7}, {8, 10}, {10, 8}, {13, 12}}, QColor(), Pal::Green.Mid);
    c.Fill(1, 12, 13, 1, Pal::Green.Dark);
}

// The outer polygon cuts off the top-right corner from (12,1) to (14,3). The shutter, its slot and
// the label are each drawn after it, on top.
void Floppy(TIconCanvas &c)
{
    c.Poly({{1, 1}, {12, 1}, {14, 3}, {14, 14}, {1, 14}}, Pal::Blue.Dark, Pal::Blue.Mid);
    c.Box(4, 1, 7, 5, Pal::Blue.Dark, Pal::Silver);
    c.Fill(8, 2, 2, 3, Pal::Blue.Dark);
    c.Box(3, 8, 9, 6, Pal::Blue.Dark, Pal::White);
    c.Fill(5, 10, 5, 1, Pal::Silver);
}

// The narrow ellipse and the two straight lines form a meridian, the axis and the equator. The two
// arcs have radius 10 and centres above (y=-4) and below (y=19) the disc, so each reaches into it
// as a curved parallel.
void Globe(TIconCanvas &c)
{
    c.Ellipse(0, 0, 16, 16, Pal::Blue.Dark, Pal::Blue.Mid);
    c.Ellipse(4, 0, 8, 16, Pal::Blue.Light);
    c.Line(7.5, 1, 7.5, 14, Pal::Blue.Light);
    c.Line(1, 7.5, 14, 7.5, Pal::Blue.Light);
    c.Arc(7.5, -4, 10, 235, 70, Pal::Blue.Light);
    c.Arc(7.5, 19, 10, 55, 70, Pal::Blue.Light);
}

// The binding rings at columns 3-4 and 11-12 run from row 0 into the red header. The day cells
// form a 4 by 2 grid, with x at 3, 6, 9 and 12 and y at 8 and 11.
void Calendar(TIconCanvas &c)
{
    c.Box(0, 2, 16, 14, Pal::Grey.Dark, Pal::White);
    c.Fill(1, 3, 14, 3, Pal::Red.Mid);
    c.Fill(3, 0, 2, 4, Pal::Grey.Dark);
    c.Fill(11, 0, 2, 4, Pal::Grey.Dark);
    for (int y : {8, 11})
        for (int x : {3, 6, 9, 12})
            c.Fill(x, y, 2, 2, Pal::Grey.Mid);
}

// There are three tracks at rows 3, 8 and 13. Each has a 3 by 5 knob centred on its row at a
// different x, drawn after the tracks so it covers them.
void Sliders(TIconCanvas &c)
{
    for (int y : {3, 8, 13})
        c.Line(1, y, 14, y, Pal::Lead);
    c.Box(3, 1, 3, 5, Pal::Blue.Dark, Pal::Blue.Mid);
    c.Box(9, 6, 3, 5, Pal::Blue.Dark, Pal::Blue.Mid);
    c.Box(5, 11, 3, 5, Pal::Blue.Dark, Pal::Blue.Mid);
}

// The lead runs across the whole width and the body covers its middle. Four one-pixel colour bands
// sit at columns 4, 6, 8 and 10.
void Resistor(TIconCanvas &c)
{
    c.Line(0, 7, 15, 7, Pal::Lead);
    c.Box(2, 4, 11, 7, Pal::Brown.Dark, QColor(0xf3, 0xd9, 0xb1));
    c.Fill(4, 5, 1, 5, Pal::Red.Mid);
    c.Fill(6, 5, 1, 5, Pal::Purple.Mid);
    c.Fill(8, 5, 1, 5, Pal::Orange.Mid);
    c.Fill(10, 5, 1, 5, Pal::Yellow.Dark);
}

// A dark header row and first column come first. Mid-green lines at rows 8 and 11 and a divider at
// x=7 then cut the table into cells.
void Spreadsheet(TIconCanvas &c)
{
    c.Sheet(1, 0, 13, 16);
    c.Fill(3, 5, 8, 1, Pal::Green.Dark);
    c.Fill(3, 5, 1, 9, Pal::Green.Dark);
    for (int y : {8, 11})
        c.Fill(3, y, 8, 1, Pal::Green.Mid);
    c.Fill(7, 5, 1, 9, Pal::Green.Mid);
}

// Each diagonal is stroked twice on the same line: 4.0 wide in the dark shade, then 2.2 wide in
// the mid shade, leaving a dark rim of about 0.9 pixels on each side. Both dark strokes come
// before both mid ones, so no dark seam crosses the centre where the diagonals meet.
void OutlinedCross(TIconCanvas &c, const THue &AHue)
{
    c.Line(3, 3, 12, 12, AHue.Dark, 4.0);
    c.Line(12, 3, 3, 12, AHue.Dark, 4.0);
    c.Line(3, 3, 12, 12, AHue.Mid, 2.2);
    c.Line(12, 3, 3, 12, AHue.Mid, 2.2);
}

// A socket at the top and a plug below it, plugged in or pulled out.
void PlugAndSocket(TIconCanvas &c, bool AConnected, const THue &AHue)
{
    c.Box(2, 0, 12, 4, Pal::Grey.Dark, Pal::Grey.Light);
    c.Fill(5, 2, 2, 1, Pal::Grey.Dark);
    c.Fill(9, 2, 2, 1, Pal::Grey.Dark);
    // When connected, the plug stands at row 4, touching the socket's lower edge. When pulled out
    // it drops to row 7, leaving a gap.
    const int y = AConnected ? 4 : 7;
    c.Fill(5, y, 2, 2, Pal::Grey.Mid);
    c.Fill(9, y, 2, 2, Pal::Grey.Mid);
    c.RoundBox(3, y + 2, 10, 5, 1.5, AHue.Dark, AHue.Mid);
    // The cable runs from under the plug body down to the bottom edge. For y=4 it covers rows 11
    // to 15 (height 5); for y=7 it covers rows 14 and 15 (height 2).
    c.Fill(7, y + 7, 2, 16 - (y + 7), AHue.Dark);
}

} // namespace

// The vector is sized to mtiCount and each painter is stored at its TKVMainToolImage index, so the
// order of the assignments below does not matter. An index not assigned here keeps a
// default-constructed TIconPainter.
std::vector<TIconPainter> MainToolIcons()
{
    std::vector<TIconPainter> v(mtiCount);
    v[mtiConnect] = [](TIconCanvas &c) { PlugAndSocket(c, true, Pal::Green); };
    v[mtiDisconnect] = [](TIconCanvas &c) { PlugAndSocket(c, false, Pal::Red); };
    v[mtiDBInfo] = [](TIconCanvas &c) {
        Database(c);
        c.BadgeInfo(Pal::Blue.Mid);
    };
    v[mtiExit] = [](TIconCanvas &c) {
        c.Box(1, 0, 9, 16, Pal::Grey.Dark, Pal::Grey.Light);
        c.Poly({{1, 0}, {6, 2}, {6, 15}, {1, 15}}, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Pixel(5, 8, Pal::Yellow.Mid);
        c.Poly({{8, 6}, {11, 6}, {11, 3.5}, {15, 7.5}, {11, 11.5}, {11, 9}, {8, 9}}, Pal::Red.Dark, Pal::Red.Mid);
    };
    v[mtiClasses] = [](TIconCanvas &c) {
        c.Line(3, 5, 3, 12, Pal::Lead);
        c.Line(3, 7, 7, 7, Pal::Lead);
        c.Line(3, 12, 7, 12, Pal::Lead);
        c.Box(0, 0, 7, 5, Pal::Yellow.Dark, Pal::Yellow.Mid);
        c.Box(8, 5, 8, 5, Pal::Purple.Dark, Pal::Purple.Light);
        c.Box(8, 10, 8, 5, Pal::Blue.Dark, Pal::Blue.Light);
    };
    v[mtiMakers] = [](TIconCanvas &c) {
        c.Poly({{0, 15}, {0, 8}, {4, 5}, {4, 8}, {8, 5}, {8, 8}, {11, 8}, {11, 1}, {14, 1}, {14, 15}},
               Pal::Grey.Dark, Pal::Grey.Light);
        for (int x : {2, 6, 10})
            c.Fill(x, 11, 2, 2, Pal::Blue.Mid);
        c.Fill(11, 2, 3, 1, Pal::Red.Mid);
    };
    v[mtiCases] = [](TIconCanvas &c) {
        // The pins at rows 11 to 15 are drawn before the body box, which spans rows 4 to 11 and
        // covers their top row.
        c.Box(2, 0, 12, 5, Pal::Grey.Dark, Pal::Silver);
        c.Ellipse(6, 1, 4, 3, Pal::Grey.Dark, Pal::White);
        for (int x : {4, 7, 10})
            c.Fill(x, 11, 2, 5, Pal::Silver);
        c.Box(2, 4, 12, 8, Pal::Ink, Pal::Slate);
        c.Fill(3, 5, 10, 1, Pal::Grey.Dark);
    };
    v[mtiUnits] = [](TIconCanvas &c) {
        c.Box(0, 4, 16, 8, Pal::Yellow.Dark, Pal::Yellow.Mid);
        // The ruler ticks sit at x = 2, 4, ..., 14. Those with x % 4 == 2 (2, 6, 10 and 14) are 4
        // rows long; the others are 2.
        for (int x = 2; x < 15; x += 2)
            c.Fill(x, 5, 1, (x % 4 == 2) ? 4 : 2, Pal::Yellow.Dark);
    };
    v[mtiStorages] = [](TIconCanvas &c) {
        // Outline and fill are both Blue.Dark, so the gaps between the drawers show dark.
        c.Box(0, 1, 16, 14, Pal::Blue.Dark, Pal::Blue.Dark);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col) {
                // Left drawers start at x=1 and are 7 wide; right drawers start at x=8 and are 6
                // wide (7 - col), ending at x=13 inside the frame. The rows start at y 2, 6 and
                // 10, and each drawer's 3-pixel handle sits one row lower.
                c.Fill(1 + col * 7, 2 + row * 4, 7 - col, 3, Pal::Blue.Light);
                c.Fill(3 + col * 7, 3 + row * 4, 3, 1, Pal::Blue.Mid);
            }
    };
    v[mtiStock] = [](TIconCanvas &c) {
        c.Fill(3, 0, 2, 5, Pal::Red.Mid);
        c.Fill(9, 0, 3, 4, Pal::Slate);
        PicBox3D(c, Pal::Brown);
    };
    v[mtiSuppliers] = [](TIconCanvas &c) {
        // The cargo box, the cab with its white window, and then two wheels drawn last over both.
        c.Box(0, 2, 10, 10, Pal::Blue.Dark, Pal::Blue.Mid);
        c.Poly({{10, 5}, {13, 5}, {15, 8}, {15, 12}, {10, 12}}, Pal::Blue.Dark, Pal::Blue.Light);
        c.Fill(11, 6, 2, 2, Pal::White);
        c.Ellipse(1, 10, 5, 5, Pal::Ink, Pal::Slate);
        c.Ellipse(10, 10, 5, 5, Pal::Ink, Pal::Slate);
    };
    v[mtiProjects] = [](TIconCanvas &c) { PicModule(c, Pal::Green); };
    v[mtiProjectsArchive] = [](TIconCanvas &c) {
        c.Box(1, 5, 14, 10, Pal::Brown.Dark, Pal::Brown.Light);
        c.Box(0, 2, 16, 4, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Box(5, 8, 6, 3, Pal::Brown.Dark, Pal::White);
    };
    v[mtiNotes] = [](TIconCanvas &c) {
        c.Poly({{1, 1}, {14, 1}, {14, 10}, {10, 14}, {1, 14}}, Pal::Yellow.Dark, Pal::Yellow.Light);
        c.Poly({{10, 14}, {10, 10}, {14, 10}}, Pal::Yellow.Dark, Pal::Yellow.Mid);
        for (int y : {4, 7})
            c.Fill(3, y, 9, 1, Pal::Yellow.Dark);
        c.Fill(3, 10, 5, 1, Pal::Yellow.Dark);
    };
    v[mtiSearch] = [](TIconCanvas &c) { c.Magnifier(1, 1, 10); };
    v[mtiSearchName] = [](TIconCanvas &c) {
        TextSheet(c, 0, 12);
        c.BadgeLens();
    };
    v[mtiSearchMarking] = [](TIconCanvas &c) {
        Chip(c);
        c.BadgeLens();
    };
    v[mtiParamSearch] = [](TIconCanvas &c) {
        Sliders(c);
        c.BadgeLens();
    };
    v[mtiSearchNominal] = [](TIconCanvas &c) {
        Resistor(c);
        c.BadgeLens();
    };
    v[mtiSearchRevision] = [](TIconCanvas &c) {
        Calendar(c);
        c.BadgeLens();
    };
    v[mtiDatabaseData] = [](TIconCanvas &c) { Database(c, 2); };
    v[mtiImport] = [](TIconCanvas &c) {
        Database(c);
        c.BadgeArrowIn(Pal::Green.Dark);
    };
    v[mtiExport] = [](TIconCanvas &c) {
        Database(c);
        c.BadgeArrowOut(Pal::Orange.Dark);
    };
    v[mtiImportPrice] = [](TIconCanvas &c) {
        Spreadsheet(c);
        c.BadgeArrowIn(Pal::Green.Dark);
    };
    v[mtiFavorites] = [](TIconCanvas &c) { c.Star(7.5, 8, 8, 3.6, Pal::Yellow.Dark, Pal::Yellow.Mid); };
    v[mtiWindow] = [](TIconCanvas &c) { Window(c, 0, 1, 16, 14); };
    v[mtiCascade] = [](TIconCanvas &c) {
        // The back window is drawn first, so the front window, offset by (5,6), covers its
        // lower-right part.
        Window(c, 0, 0, 11, 9, Pal::Grey.Mid);
        Window(c, 5, 6, 11, 10);
    };
    v[mtiTileHorizontal] = [](TIconCanvas &c) {
        Window(c, 0, 0, 16, 8);
        Window(c, 0, 8, 16, 8, Pal::Grey.Mid);
    };
    v[mtiTileVertical] = [](TIconCanvas &c) {
        Window(c, 0, 1, 8, 14);
        Window(c, 8, 1, 8, 14, Pal::Grey.Mid);
    };
    v[mtiArrange] = [](TIconCanvas &c) {
        c.Box(0, 0, 16, 16, Pal::Grey.Dark, Pal::Grey.Light);
        for (int x : {1, 6, 11})
            c.Box(x, 12, 4, 3, Pal::Blue.Dark, Pal::Blue.Mid);
    };
    v[mtiPrevWindow] = [](TIconCanvas &c) { Arrow(c, 1, Pal::Blue); };
    v[mtiNextWindow] = [](TIconCanvas &c) { Arrow(c, 0, Pal::Blue); };
    v[mtiCloseAll] = [](TIconCanvas &c) {
        // The same pair as cascade, offset by (4,5), with the cross badge laid over both.
        Window(c, 0, 0, 11, 9, Pal::Grey.Mid);
        Window(c, 4, 5, 11, 10);
        c.BadgeCross(Pal::Red.Mid);
    };
    v[mtiOptions] = [](TIconCanvas &c) { PicGear(c, Pal::Grey); };
    v[mtiUserLists] = [](TIconCanvas &c) {
        c.Box(0, 0, 16, 16, Pal::Grey.Dark, Pal::White);
        const QColor dots[] = {Pal::Red.Mid, Pal::Green.Mid, Pal::Blue.Mid};
        for (int i = 0; i < 3; ++i) {
            c.Fill(2, 3 + i * 4, 2, 2, dots[i]);
            c.Fill(6, 3 + i * 4 + 1, 8, 1, Pal::Lead);
        }
    };
    v[mtiTools] = [](TIconCanvas &c) {
        c.Line(2, 13, 9, 6, Pal::Grey.Dark, 3.2);
        c.Line(2, 13, 9, 6, Pal::Silver, 1.6);
        c.Ellipse(7, 0, 9, 9, Pal::Grey.Dark, Pal::Silver);
        // The jaw is cut out of the wrench head by painting a polygon in Clear mode, which makes
        // those pixels transparent instead of coloured. save and restore keep the mode, pen and
        // brush from reaching later drawing on the same painter. The polygon reaches x=17, past
        // the head's right edge, so the opening runs out of the head.
        c.Painter().save();
        c.Painter().setCompositionMode(QPainter::CompositionMode_Clear);
        c.Painter().setPen(Qt::NoPen);
        c.Painter().setBrush(Qt::black);
        c.Painter().drawPolygon(QPolygonF({{10.5, 4.5}, {13, 2}, {17, 2}, {17, 6}, {13, 6.5}}));
        c.Painter().restore();
    };
    v[mtiDebug] = [](TIconCanvas &c) {
        // The legs are drawn first so the body covers their inner ends; each leg slopes by one
        // row.
        for (int y : {6, 9, 12}) {
            c.Line(1, y - 1, 4, y, Pal::Slate);
            c.Line(14, y - 1, 11, y, Pal::Slate);
        }
        c.Ellipse(5, 1, 6, 5, Pal::Ink, Pal::Slate);
        c.Ellipse(3, 4, 10, 12, Pal::Red.Dark, Pal::Red.Mid);
        c.Line(8, 5, 8, 14, Pal::Red.Dark);
        c.Fill(5, 8, 2, 2, Pal::Ink);
        c.Fill(10, 11, 2, 2, Pal::Ink);
    };
    v[mtiHelp] = [](TIconCanvas &c) {
        PicDisc(c, Pal::Blue);
        GlyphQuestion(c, Pal::White);
    };
    v[mtiTutorial] = [](TIconCanvas &c) {
        c.Poly({{0, 3}, {5, 2}, {7.5, 4}, {7.5, 14}, {5, 12}, {0, 13}}, Pal::Blue.Dark, Pal::White);
        c.Poly({{15, 3}, {10, 2}, {7.5, 4}, {7.5, 14}, {10, 12}, {15, 13}}, Pal::Blue.Dark, Pal::White);
        c.Line(2, 6, 5, 5.5, Pal::Lead);
        c.Line(2, 9, 5, 8.5, Pal::Lead);
        c.Line(10, 5.5, 13, 6, Pal::Lead);
        c.Line(10, 8.5, 13, 9, Pal::Lead);
    };
    v[mtiWebSite] = [](TIconCanvas &c) { Globe(c); };
    v[mtiAbout] = [](TIconCanvas &c) {
        PicDisc(c, Pal::Blue);
        GlyphInfo(c, Pal::White);
    };
    v[mtiAdd] = [](TIconCanvas &c) {
        c.Poly({{6, 1}, {9, 1}, {9, 6}, {14, 6}, {14, 9}, {9, 9}, {9, 14}, {6, 14}, {6, 9}, {1, 9}, {1, 6}, {6, 6}},
               Pal::Green.Dark, Pal::Green.Mid);
    };
    v[mtiCopy] = [](TIconCanvas &c) {
        c.Sheet(0, 0, 10, 12);
        c.Sheet(5, 4, 10, 12);
        for (int y : {9, 12})
            c.Fill(7, y, 5, 1, Pal::Lead);
    };
    v[mtiEdit] = [](TIconCanvas &c) {
        c.Poly({{1, 14}, {2, 10}, {11, 1}, {14, 4}, {5, 13}}, Pal::Orange.Dark, Pal::Yellow.Mid);
        c.Poly({{1, 14}, {2, 10}, {5, 13}}, Pal::Orange.Dark, Pal::Brown.Light);
        c.Pixel(1, 14, Pal::Ink);
        c.Poly({{10, 2}, {11, 1}, {14, 4}, {13, 5}}, Pal::Red.Dark, Pal::Pink.Mid);
    };
    v[mtiDelete] = [](TIconCanvas &c) { OutlinedCross(c, Pal::Red); };
    v[mtiRefresh] = [](TIconCanvas &c) {
        // An arc with a span of 270 forms the circular arrow, and the triangle at its top end is
        // the head.
        c.Arc(7.5, 7.5, 5.5, 90, 270, Pal::Green.Dark, 2.4);
        c.Poly({{7.5, -0.5}, {11.5, 2}, {7.5, 4.5}}, Pal::Green.Dark, Pal::Green.Dark);
    };
    v[mtiExportFile] = [](TIconCanvas &c) {
        Spreadsheet(c);
        c.BadgeArrowOut(Pal::Orange.Dark);
    };
    v[mtiSelect] = [](TIconCanvas &c) {
        // The check mark is one path, so its two segments join at (6,12). It is stroked dark at
        // 4.0 and then mid at 2.2, the same rim as OutlinedCross.
        QPainterPath p;
        p.moveTo(2, 8);
        p.lineTo(6, 12);
        p.lineTo(13.5, 3);
        c.Path(p, Pal::Green.Dark, QColor(), 4.0);
        c.Path(p, Pal::Green.Mid, QColor(), 2.2);
    };
    v[mtiSave] = [](TIconCanvas &c) { Floppy(c); };
    v[mtiSaveClose] = [](TIconCanvas &c) {
        Floppy(c);
        c.BadgeCheck(Pal::Green.Dark);
    };
    v[mtiCancel] = [](TIconCanvas &c) {
        PicDisc(c, Pal::Red);
        GlyphCross(c, Pal::White);
    };
    v[mtiInfo] = [](TIconCanvas &c) {
        TextSheet(c, 0, 12);
        c.BadgeInfo(Pal::Blue.Mid);
    };
    v[mtiCopyName] = [](TIconCanvas &c) {
        c.RoundBox(1, 1, 14, 15, 1.5, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Box(3, 3, 10, 11, Pal::Grey.Mid, Pal::White);
        for (int y : {6, 8, 10})
            c.Fill(5, y, 6, 1, Pal::Lead);
        c.Box(5, 0, 6, 3, Pal::Grey.Dark, Pal::Silver);
    };
    v[mtiFind] = [](TIconCanvas &c) {
        c.Box(2, 2, 4, 6, Pal::Ink, Pal::Slate);
        c.Box(10, 2, 4, 6, Pal::Ink, Pal::Slate);
        c.Fill(6, 7, 4, 3, Pal::Ink);
        c.Ellipse(0, 6, 7, 7, Pal::Ink, Pal::Slate);
        c.Ellipse(9, 6, 7, 7, Pal::Ink, Pal::Slate);
        c.Ellipse(2, 8, 3, 3, QColor(), Pal::Blue.Light);
        c.Ellipse(11, 8, 3, 3, QColor(), Pal::Blue.Light);
    };
    v[mtiPictureLoad] = [](TIconCanvas &c) {
        Picture(c);
        c.BadgeArrowIn(Pal::Green.Dark);
    };
    v[mtiPictureDelete] = [](TIconCanvas &c) {
        Picture(c);
        c.BadgeCross(Pal::Red.Mid);
    };
    v[mtiOpenUrl] = [](TIconCanvas &c) {
        Globe(c);
        c.BadgeArrowOut(Pal::Orange.Dark);
    };
    v[mtiElementTypes] = [](TIconCanvas &c) { Chip(c); };
    v[mtiBaseParams] = [](TIconCanvas &c) {
        PicGauge(c, Pal::Orange);
        // A bar over rows 12 to 15 is drawn across the bottom of the gauge.
        c.Box(0, 12, 16, 4, Pal::Orange.Dark, Pal::Orange.Mid);
    };
    v[mtiParams] = [](TIconCanvas &c) { PicGauge(c, Pal::Blue); };
    v[mtiPins] = [](TIconCanvas &c) {
        // Yellow pins, then the first left pin at row 3 is widened to the edge in red, with a grey
        // dot inside the body next to it.
        Chip(c, Pal::Yellow.Mid);
        c.Fill(0, 3, 3, 1, Pal::Red.Mid);
        c.Ellipse(4, 3, 3, 3, QColor(), Pal::Grey.Mid);
    };
    v[mtiAnalogs] = [](TIconCanvas &c) {
        c.Box(0, 0, 7, 7, Pal::Ink, Pal::Slate);
        c.Box(9, 9, 7, 7, Pal::Blue.Dark, Pal::Blue.Mid);
        c.Line(5, 10, 10, 5, Pal::Green.Dark, 1.4);
        c.Poly({{7, 4}, {11, 4}, {11, 8}}, Pal::Green.Dark, Pal::Green.Dark);
        c.Poly({{4, 7}, {4, 11}, {8, 11}}, Pal::Green.Dark, Pal::Green.Dark);
    };
    v[mtiPrices] = [](TIconCanvas &c) {
        // Coins are stacked from the bottom up (y 8, 5, then 2), each covering the top of the one
        // before. The large coin and its inner ring come last, in front.
        for (int i = 0; i < 3; ++i)
            c.Ellipse(1, 8 - i * 3, 10, 6, Pal::Yellow.Dark, Pal::Yellow.Mid);
        c.Ellipse(5, 5, 11, 11, Pal::Yellow.Dark, Pal::Yellow.Mid);
        c.Ellipse(7, 7, 7, 7, Pal::Yellow.Dark);
    };
    v[mtiChangeCount] = [](TIconCanvas &c) {
        // A plus made of two fills, a slash, then a minus at the lower right.
        c.Fill(1, 4, 7, 2, Pal::Green.Dark);
        c.Fill(3, 2, 2, 7, Pal::Green.Dark);
        c.Line(13, 1, 3, 14, Pal::Lead);
        c.Fill(8, 11, 7, 2, Pal::Red.Mid);
    };
    v[mtiProjectItems] = [](TIconCanvas &c) {
        c.Sheet(1, 0, 14, 16);
        for (int i = 0; i < 3; ++i) {
            c.Box(3, 4 + i * 4, 3, 3, Pal::Grey.Dark, Pal::White);
            c.Fill(7, 5 + i * 4, 5, 1, Pal::Lead);
        }
        // Only the first two boxes get a tick pixel, at (4,5) and (4,9); the third box stays
        // empty.
        c.Pixel(4, 5, Pal::Green.Dark);
        c.Pixel(4, 9, Pal::Green.Dark);
    };
    v[mtiWriteOff] = [](TIconCanvas &c) {
        PicBox3D(c, Pal::Brown);
        c.BadgeMinus(Pal::Red.Mid);
    };
    v[mtiMoveUp] = [](TIconCanvas &c) { Arrow(c, 2, Pal::Blue); };
    v[mtiMoveDown] = [](TIconCanvas &c) { Arrow(c, 3, Pal::Blue); };
    return v;
}

} // namespace KVIcons

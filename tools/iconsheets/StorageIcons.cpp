/*
 * Builds the storage place icon list. StorageIcons() returns one painter lambda per storage kind,
 * appended in order so that a painter's vector position is its stored icon index. The first 27
 * entries are drawn inline. The rest come from loops over hues using the local PlasticBox and
 * DrawerFront helpers and the canvas Folder call, giving 27 + 4 + 3 + 2 = 36 painters for indices
 * 0 to 35. The shared Glass colour fills the see-through containers.
 */
#include "tools/iconsheets/IconCanvas.h"

// Storage place icons. The indices are stored in T_STORAGE.ICONID (0..35),
// so the order below is fixed.

namespace KVIcons {

namespace {

// A pale blue fill used for the transparent containers: the compartment organiser, zip bag, IC
// tube and jar.
const QColor Glass(0xdf, 0xec, 0xf8);

// A tub that narrows from x 1 to 14 at the top to x 2 to 13 at the bottom, with a full-width lid
// over rows 3 to 6 drawn after it and a dark grip slot at row 9.
void PlasticBox(TIconCanvas &c, const THue &AHue)
{
    c.Poly({{1, 6}, {14, 6}, {13, 15}, {2, 15}}, AHue.Dark, AHue.Light);
    c.Box(0, 3, 16, 4, AHue.Dark, AHue.Mid);
    c.Fill(6, 9, 4, 1, AHue.Dark);
}

// A front panel with a white label card at rows 4 to 7 and a dark 6 by 2 handle below it.
void DrawerFront(TIconCanvas &c, const THue &AHue)
{
    c.Box(0, 2, 16, 12, AHue.Dark, AHue.Mid);
    c.Box(3, 4, 10, 4, AHue.Dark, Pal::White);
    c.Line(5, 5, 10, 5, Pal::Lead);
    c.Fill(5, 10, 6, 2, AHue.Dark);
}

} // namespace

std::vector<TIconPainter> StorageIcons()
{
    // Each push_back sets the next index, so the numbers in the comments must stay equal to
    // v.size() before each push.
    std::vector<TIconPainter> v;
    // 0 filing cabinet
    v.push_back([](TIconCanvas &c) {
        c.Box(2, 0, 12, 16, Pal::Grey.Dark, Pal::Grey.Mid);
        // Three drawers at rows 1 to 4, 6 to 9 and 11 to 14, each with a handle two rows below its
        // top.
        for (int y : {1, 6, 11}) {
            c.Box(3, y, 10, 4, Pal::Grey.Dark, Pal::Grey.Light);
            c.Fill(6, y + 2, 4, 1, Pal::Grey.Dark);
        }
    });
    // 1 small parts organiser
    v.push_back([](TIconCanvas &c) {
        // Dark is both pen and fill, so the gaps left between the light cells form the dividers.
        c.Box(0, 1, 16, 14, Pal::Blue.Dark, Pal::Blue.Dark);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) {
                // A 4 rows by 3 columns grid of cells, 5 columns and 3 rows apart. Column 2, row 3
                // gives a cell at x 11 to 14, rows 11 and 12, with a mid-blue glint one pixel in.
                c.Fill(1 + col * 5, 2 + row * 3, 4, 2, Pal::Blue.Light);
                c.Fill(2 + col * 5, 3 + row * 3, 2, 1, Pal::Blue.Mid);
            }
    });
    // 2 open drawer
    v.push_back([](TIconCanvas &c) {
        // The drawer's back and its coloured contents come first, and the front panel from row 7
        // down covers their lower part.
        c.Box(1, 0, 14, 7, Pal::Grey.Dark, Pal::Grey.Light);
        c.Fill(2, 5, 12, 2, Pal::Slate);
        c.Fill(3, 4, 3, 2, Pal::Red.Mid);
        c.Fill(7, 3, 2, 3, Pal::Blue.Mid);
        c.Fill(10, 4, 3, 2, Pal::Green.Mid);
        c.Box(0, 7, 16, 8, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Fill(5, 10, 6, 2, Pal::Brown.Dark);
    });
    // 3 cardboard box
    v.push_back([](TIconCanvas &c) {
        // A yellow tape strip at x 7 and 8 runs from the lid down into the body.
        c.Box(1, 6, 14, 9, Pal::Brown.Dark, Pal::Brown.Light);
        c.Box(0, 3, 16, 4, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Fill(7, 4, 2, 7, Pal::Yellow.Light);
    });
    // 4 open cardboard box
    v.push_back([](TIconCanvas &c) {
        // Both flaps are drawn before the box, whose top edge at row 6 covers their base.
        c.Poly({{1, 7}, {0, 3}, {6, 3}, {7, 7}}, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Poly({{8, 7}, {9, 3}, {15, 3}, {14, 7}}, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Box(1, 6, 14, 9, Pal::Brown.Dark, Pal::Brown.Light);
        c.Fill(2, 7, 12, 1, Pal::Brown.Mid);
    });
    // 5 organiser with compartments
    v.push_back([](TIconCanvas &c) {
        // Dividers at x 5, x 10 and row 8 make six compartments, each holding a differently
        // coloured part.
        c.Box(0, 2, 16, 12, Pal::Grey.Dark, Glass);
        c.Fill(5, 3, 1, 10, Pal::Grey.Mid);
        c.Fill(10, 3, 1, 10, Pal::Grey.Mid);
        c.Fill(1, 8, 14, 1, Pal::Grey.Mid);
        c.Fill(2, 5, 2, 2, Pal::Red.Mid);
        c.Fill(7, 4, 2, 3, Pal::Blue.Mid);
        c.Fill(12, 5, 2, 2, Pal::Green.Mid);
        c.Fill(2, 10, 2, 2, Pal::Yellow.Mid);
        c.Fill(7, 10, 2, 2, Pal::Purple.Mid);
        c.Fill(12, 10, 2, 2, Pal::Orange.Mid);
    });
    // 6 shelf
    v.push_back([](TIconCanvas &c) {
        // Shelf boards at rows 5 and 6 and at 11 and 12 divide the case, and the coloured items
        // stand above them.
        c.Box(1, 0, 14, 16, Pal::Brown.Dark, Pal::Brown.Light);
        c.Fill(2, 5, 12, 2, Pal::Brown.Dark);
        c.Fill(2, 11, 12, 2, Pal::Brown.Dark);
        c.Fill(3, 2, 2, 3, Pal::Red.Mid);
        c.Fill(5, 1, 2, 4, Pal::Blue.Mid);
        c.Fill(8, 3, 4, 2, Pal::Green.Mid);
        c.Fill(3, 8, 5, 3, Pal::Orange.Mid);
        c.Fill(10, 7, 2, 4, Pal::Purple.Mid);
        c.Fill(2, 13, 12, 2, Pal::Brown.Light);
    });
    // 7 metal rack
    v.push_back([](TIconCanvas &c) {
        // The items are drawn first, and then the shelves at rows 4, 9 and 14 and the posts at x 0
        // and 15 go over their edges.
        c.Fill(3, 1, 4, 3, Pal::Orange.Mid);
        c.Fill(8, 2, 4, 2, Pal::Blue.Mid);
        c.Fill(2, 6, 5, 3, Pal::Blue.Light);
        c.Fill(9, 7, 4, 2, Pal::Green.Mid);
        c.Fill(4, 11, 6, 3, Pal::Brown.Light);
        for (int y : {4, 9, 14})
            c.Fill(0, y, 16, 1, Pal::Grey.Mid);
        c.Fill(0, 0, 1, 16, Pal::Grey.Dark);
        c.Fill(15, 0, 1, 16, Pal::Grey.Dark);
    });
    // 8 zip bag
    v.push_back([](TIconCanvas &c) {
        // A see-through bag with a red seal line at row 3 and a packet inside.
        c.RoundBox(2, 1, 12, 15, 1, Pal::Grey.Dark, Glass);
        c.Fill(3, 3, 10, 1, Pal::Red.Mid);
        c.Box(5, 8, 6, 5, Pal::Brown.Dark, QColor(0xf3, 0xd9, 0xb1));
        c.Fill(7, 9, 1, 3, Pal::Red.Mid);
    });
    // 9 antistatic bag
    v.push_back([](TIconCanvas &c) {
        c.RoundBox(2, 1, 12, 15, 1, Pal::Grey.Dark, Pal::Silver);
        c.Fill(3, 3, 10, 1, Pal::Grey.Dark);
        // A yellow square with a dark inverted V over it.
        c.Poly({{5, 7}, {10, 7}, {10, 12}, {5, 12}}, Pal::Yellow.Dark, Pal::Yellow.Mid);
        c.Line(6, 11, 7.5, 8, Pal::Ink);
        c.Line(7.5, 8, 9, 11, Pal::Ink);
    });
    // 10 reel of surface-mount parts
    v.push_back([](TIconCanvas &c) {
        // The outer flange, the inner ring and a paper hub come in sequence, with light windows at
        // the top and bottom.
        c.Ellipse(0, 0, 16, 16, Pal::Blue.Dark, Pal::Blue.Mid);
        c.Ellipse(2, 2, 12, 12, Pal::Blue.Dark, Pal::Blue.Mid);
        c.Ellipse(5, 5, 6, 6, Pal::Blue.Dark, Pal::Paper);
        c.Ellipse(7, 7, 2, 2, QColor(), Pal::Blue.Dark);
        c.Ellipse(6, 1, 4, 3, QColor(), Pal::Blue.Light);
        c.Ellipse(6, 12, 4, 3, QColor(), Pal::Blue.Light);
    });
    // 11 tube of integrated circuits
    v.push_back([](TIconCanvas &c) {
        c.Box(0, 4, 16, 8, Pal::Grey.Dark, Glass);
        // Three chips at x 2, 6 and 10, each with four silver pins at its corners, inside the
        // tube, and a green end stop at x 14 and 15.
        for (int x : {2, 6, 10}) {
            c.Fill(x, 6, 3, 4, Pal::Slate);
            c.Fill(x, 5, 1, 1, Pal::Silver);
            c.Fill(x + 2, 5, 1, 1, Pal::Silver);
            c.Fill(x, 10, 1, 1, Pal::Silver);
            c.Fill(x + 2, 10, 1, 1, Pal::Silver);
        }
        c.Fill(14, 6, 2, 4, Pal::Green.Mid);
    });
    // 12 tray
    v.push_back([](TIconCanvas &c) {
        // Six pockets at x 2, 6 and 10 and rows 5 and 9. The last step repaints the pocket at (6,
        // 9) in a lighter grey so that it stands apart from the others.
        c.Box(0, 3, 15, 10, Pal::Ink, Pal::Slate);
        for (int x : {2, 6, 10})
            for (int y : {5, 9}) {
                c.Fill(x, y, 3, 3, Pal::Grey.Dark);
                c.Fill(x, y, 3, 1, Pal::Ink);
            }
        c.Fill(6, 9, 3, 3, Pal::Grey.Mid);
    });
    // 13 folder
    v.push_back([](TIconCanvas &c) { c.Folder(Pal::Yellow); });
    // 14 jar
    v.push_back([](TIconCanvas &c) {
        // A glass body with a silver fill of parts over rows 9 to 14, scattered with dark marks.
        c.RoundBox(2, 3, 12, 13, 2, Pal::Grey.Dark, Glass);
        c.Fill(3, 9, 10, 6, Pal::Silver);
        for (int x : {4, 7, 10})
            c.Fill(x, 10, 2, 1, Pal::Grey.Dark);
        c.Fill(5, 12, 2, 1, Pal::Grey.Dark);
        c.Fill(9, 13, 2, 1, Pal::Grey.Dark);
        // The lid is drawn last, over the top row of the body, which starts at row 3.
        c.Box(3, 0, 10, 4, Pal::Red.Dark, Pal::Red.Mid);
    });
    // 15 envelope
    v.push_back([](TIconCanvas &c) {
        c.Box(0, 3, 16, 10, Pal::Grey.Dark, Pal::Paper);
        // Draws the flap as a V from both top corners down to (7.5, 9), with false as the last
        // argument and an invalid fill colour.
        c.Poly({{0, 3}, {7.5, 9}, {15, 3}}, Pal::Grey.Dark, QColor(), false);
    });
    // 16 toolbox
    v.push_back([](TIconCanvas &c) {
        // The handle is given only one colour, and the body from row 4 down is drawn after it.
        c.Box(5, 1, 6, 4, Pal::Grey.Dark);
        c.Box(0, 4, 16, 11, Pal::Red.Dark, Pal::Red.Mid);
        c.Fill(1, 8, 14, 1, Pal::Red.Dark);
        c.Fill(7, 7, 2, 3, Pal::Silver);
    });
    // 17 equipment case
    v.push_back([](TIconCanvas &c) {
        // The carry handle is given a single Lead colour; the silver latches straddle the lid line
        // at row 6.
        c.Box(5, 1, 6, 4, Pal::Lead);
        c.RoundBox(0, 4, 16, 11, 1.5, Pal::Ink, Pal::Slate);
        c.Fill(1, 6, 14, 1, Pal::Grey.Dark);
        c.Fill(3, 5, 2, 3, Pal::Silver);
        c.Fill(11, 5, 2, 3, Pal::Silver);
    });
    // 18 workbench
    v.push_back([](TIconCanvas &c) {
        // A top over rows 5 to 7, legs at x 1 and 13, a drawer between them, and a small device
        // and a blue item resting on the top.
        c.Box(0, 5, 16, 3, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Fill(1, 8, 2, 8, Pal::Brown.Dark);
        c.Fill(13, 8, 2, 8, Pal::Brown.Dark);
        c.Box(7, 8, 6, 4, Pal::Brown.Dark, Pal::Brown.Light);
        c.Fill(9, 10, 2, 1, Pal::Brown.Dark);
        c.Box(2, 2, 4, 3, Pal::Ink, Pal::Slate);
        c.Fill(9, 1, 4, 4, Pal::Blue.Mid);
    });
    // 19 room
    v.push_back([](TIconCanvas &c) {
        // A door with two panels and a yellow knob at (11, 8).
        c.Box(3, 0, 10, 16, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Box(5, 2, 6, 5, Pal::Brown.Dark, Pal::Brown.Light);
        c.Box(5, 9, 6, 5, Pal::Brown.Dark, Pal::Brown.Light);
        c.Fill(11, 8, 1, 2, Pal::Yellow.Mid);
    });
    // 20 house
    v.push_back([](TIconCanvas &c) { PicHouse(c, Pal::Red); });
    // 21 warehouse
    v.push_back([](TIconCanvas &c) {
        // A five-point outline: a gable peaking at (7.5, 1) over straight walls, with a roller
        // door over rows 8 to 15 striped at rows 10, 12 and 14.
        c.Poly({{0, 6}, {7.5, 1}, {15, 6}, {15, 15}, {0, 15}}, Pal::Grey.Dark, Pal::Grey.Light);
        c.Box(3, 8, 10, 8, Pal::Grey.Dark, Pal::Silver);
        for (int y : {10, 12, 14})
            c.Fill(4, y, 8, 1, Pal::Grey.Mid);
    });
    // 22 car
    v.push_back([](TIconCanvas &c) { PicCar(c, Pal::Blue); });
    // 23 bin (emptied stock)
    v.push_back([](TIconCanvas &c) {
        // A tapered bin body, then a lid bar with Dark as both pen and fill, then a handle above
        // it at rows 0 and 1.
        c.Poly({{3, 4}, {12, 4}, {11, 15}, {4, 15}}, Pal::Grey.Dark, Pal::Grey.Light);
        c.Fill(6, 6, 1, 7, Pal::Grey.Mid);
        c.Fill(9, 6, 1, 7, Pal::Grey.Mid);
        c.Box(1, 2, 14, 2, Pal::Grey.Dark, Pal::Grey.Dark);
        c.Fill(6, 0, 4, 2, Pal::Grey.Dark);
    });
    // 24 binder
    v.push_back([](TIconCanvas &c) {
        // A dark spine strip, a white label and a finger hole on the cover.
        c.Box(2, 0, 12, 16, Pal::Blue.Dark, Pal::Blue.Mid);
        c.Fill(3, 1, 2, 14, Pal::Blue.Dark);
        c.Box(7, 3, 5, 4, Pal::Blue.Dark, Pal::White);
        c.Ellipse(8, 10, 3, 3, Pal::Blue.Dark, Pal::Blue.Light);
    });
    // 25 parcel
    v.push_back([](TIconCanvas &c) {
        PicBox3D(c, Pal::Brown);
        // A light tape line across the top face that PicBox3D draws.
        c.Line(4, 2.5, 11, 5.5, Pal::Yellow.Light);
    });
    // 26 crate
    v.push_back([](TIconCanvas &c) {
        c.Box(0, 2, 16, 13, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Fill(1, 6, 14, 1, Pal::Brown.Dark);
        c.Fill(1, 10, 14, 1, Pal::Brown.Dark);
        // A diagonal brace over the planks, from the lower left to the upper right.
        c.Line(1, 13, 14, 3, Pal::Brown.Light, 1.4);
    });
    // 27..30 plastic boxes
    for (const THue &h : {Pal::Blue, Pal::Green, Pal::Red, Pal::Yellow})
        v.push_back([h](TIconCanvas &c) { PlasticBox(c, h); });
    // 31..33 drawers
    for (const THue &h : {Pal::Green, Pal::Red, Pal::Yellow})
        v.push_back([h](TIconCanvas &c) { DrawerFront(c, h); });
    // 34, 35 folders
    for (const THue &h : {Pal::Red, Pal::Green})
        v.push_back([h](TIconCanvas &c) { c.Folder(h); });
    // v holds 36 painters: the 27 inline entries, then 4 plastic boxes, 3 drawers and 2 folders.
    // The loop lambdas copy their THue, so each keeps its colour after the loop.
    return v;
}

} // namespace KVIcons

/*
 * Builds the ordered list of project icon painters, each a lambda that draws one picture onto a
 * TIconCanvas on coordinates 0 to 15 when it is called. ProjectIcons() first appends 32 hand-drawn
 * device pictures, some of them through the shared Pic helpers. It then runs a nested loop that
 * adds one painter per shape and hue, and each of those calls the local Shape() with the pair it
 * captured. A painter's position in the returned vector is its icon index, so the push order is
 * what ties this code to stored data. The local Knob() keeps the dials on several devices the same
 * size.
 */
#include "tools/iconsheets/IconCanvas.h"

#include <QtMath>

// Project icons: 32 device pictures, then six generic shapes in the sixteen
// colours of ShapeHues() (circle, square, triangle, diamond, star, hexagon).
// The indices are stored in T_PROJECT.ICONID (0..127), so the order is
// fixed.

namespace KVIcons {

namespace {

// Draws one generic shape in a hue's three tones: Dark for the outline, Mid for the body and a
// Light stroke as a highlight. AShape 0 to 4 select the circle, square, triangle, diamond and
// star. Every other value, negatives included, takes the hexagon branch, so the loop in
// ProjectIcons must pass 0 to 5 in exactly this order to keep the indices stable.
void Shape(TIconCanvas &c, int AShape, const THue &AHue)
{
    switch (AShape) {
    case 0:
        c.Ellipse(1, 1, 14, 14, AHue.Dark, AHue.Mid);
        c.Arc(7.5, 7.5, 4.5, 100, 70, AHue.Light, 1.4);
        break;
    case 1:
        c.RoundBox(1, 1, 14, 14, 2.5, AHue.Dark, AHue.Mid);
        c.Line(3, 3, 9, 3, AHue.Light);
        break;
    case 2:
        c.Poly({{7.5, 0.5}, {15, 14}, {0, 14}}, AHue.Dark, AHue.Mid);
        c.Line(6.5, 3.5, 4, 8, AHue.Light);
        break;
    case 3:
        c.Poly({{7.5, 0}, {15, 7.5}, {7.5, 15}, {0, 7.5}}, AHue.Dark, AHue.Mid);
        c.Line(3, 7.5, 7.5, 3, AHue.Light);
        break;
    case 4:
        // The star is the only shape drawn without a Light highlight stroke.
        c.Star(7.5, 8, 8, 3.6, AHue.Dark, AHue.Mid);
        break;
    default: {
        QPainterPath p;
        // Six vertices at 30, 90, ..., 330 degrees on radius 7.4 around (7.5, 7.5). With Qt's
        // downward y, i = 0 gives about (13.91, 11.2) and i = 1 gives (7.5, 14.9). The corners
        // therefore point up and down, and the flat sides stand near x 1.09 and 13.91.
        for (int i = 0; i < 6; ++i) {
            const double a = qDegreesToRadians(60.0 * i + 30.0);
            const QPointF pt(7.5 + 7.4 * qCos(a), 7.5 + 7.4 * qSin(a));
            if (i == 0)
                p.moveTo(pt);
            else
                p.lineTo(pt);
        }
        // Closing the subpath adds the sixth edge, from the last vertex back to the first.
        p.closeSubpath();
        c.Path(p, AHue.Dark, AHue.Mid);
        c.Line(3, 5, 7.5, 2.5, AHue.Light);
        break;
    }
    }
}

// A 4 by 4 dial at (AX, AY), shared by the amplifier, the effects pedal and the television.
void Knob(TIconCanvas &c, int AX, int AY)
{
    c.Ellipse(AX, AY, 4, 4, Pal::Grey.Dark, Pal::Silver);
}

} // namespace

std::vector<TIconPainter> ProjectIcons()
{
    // Each push_back appends at index v.size(), so the number in the comment above each entry must
    // equal the size before that push. Inserting or reordering a device shifts every later index,
    // including all of the shapes.
    std::vector<TIconPainter> v;
    // 0 circuit board
    v.push_back([](TIconCanvas &c) { PicModule(c, Pal::Green); });
    // 1 amplifier
    v.push_back([](TIconCanvas &c) {
        c.Box(0, 4, 16, 9, Pal::Ink, Pal::Slate);
        c.Fill(1, 5, 14, 1, Pal::Grey.Dark);
        Knob(c, 2, 7);
        Knob(c, 10, 7);
        // A small orange lamp between the two knobs, in the centre columns x 7 and 8.
        c.Fill(7, 8, 2, 1, Pal::Orange.Mid);
        // Two feet sit just below the case, whose box of height 9 covers rows 4 to 12.
        c.Fill(1, 13, 2, 1, Pal::Ink);
        c.Fill(13, 13, 2, 1, Pal::Ink);
    });
    // 2 radio receiver
    v.push_back([](TIconCanvas &c) {
        // The aerial is drawn before the case, and it ends at row 5, where the case begins.
        c.Line(3, 5, 12, 0, Pal::Lead);
        c.RoundBox(0, 5, 16, 10, 1.5, Pal::Brown.Dark, Pal::Brown.Mid);
        // Grille slits at rows 7, 9 and 11 on the left half leave room for the tuning dial at x 9
        // to 13.
        for (int y : {7, 9, 11})
            c.Fill(2, y, 6, 1, Pal::Brown.Dark);
        c.Ellipse(9, 7, 5, 5, Pal::Grey.Dark, Pal::Yellow.Light);
        c.Line(11, 8, 11, 9, Pal::Red.Mid);
    });
    // 3 power supply
    v.push_back([](TIconCanvas &c) {
        c.Box(0, 1, 16, 14, Pal::Grey.Dark, Pal::Grey.Light);
        // A six-point lightning bolt whose vertices alternate sides, so the outline zigzags from
        // the top point (8, 2) down to the tip (6, 13).
        c.Poly({{8, 2}, {4, 8}, {7, 8}, {6, 13}, {11, 6}, {8, 6}}, Pal::Orange.Dark, Pal::Yellow.Mid);
        // The terminals pass a default, invalid QColor as their first colour and give only a fill:
        // red on the left, slate on the right.
        c.Ellipse(1, 11, 3, 3, QColor(), Pal::Red.Mid);
        c.Ellipse(12, 11, 3, 3, QColor(), Pal::Slate);
    });
    // 4 charger
    v.push_back([](TIconCanvas &c) {
        c.Fill(6, 0, 4, 2, Pal::Grey.Mid);
        c.RoundBox(3, 1, 10, 15, 1.5, Pal::Green.Dark, Pal::Green.Mid);
        c.Poly({{8.5, 3}, {5, 9}, {7.5, 9}, {6.5, 14}, {10.5, 7}, {8, 7}}, QColor(), Pal::White);
    });
    // 5 clock
    v.push_back([](TIconCanvas &c) {
        c.Ellipse(0, 0, 16, 16, Pal::Grey.Dark, Pal::White);
        // Four 2 by 2 hour marks sit just inside the top, right, bottom and left edges of the
        // face.
        c.Fill(7, 1, 2, 2, Pal::Grey.Mid);
        c.Fill(13, 7, 2, 2, Pal::Grey.Mid);
        c.Fill(7, 13, 2, 2, Pal::Grey.Mid);
        c.Fill(1, 7, 2, 2, Pal::Grey.Mid);
        // Both hands start at the centre (7.5, 7.5): one runs up to row 3, the other down-right to
        // (11, 9). The red hub comes last, on the spot where they meet.
        c.Line(7.5, 7.5, 7.5, 3, Pal::Slate, 1.3);
        c.Line(7.5, 7.5, 11, 9, Pal::Slate, 1.3);
        c.Ellipse(6, 6, 3, 3, QColor(), Pal::Red.Mid);
    });
    // 6 weather station
    v.push_back([](TIconCanvas &c) {
        // Reuses the shared thermometer and adds a small sun disc in the top-left corner.
        PicThermometer(c);
        c.Ellipse(0, 0, 5, 5, Pal::Orange.Mid, Pal::Yellow.Mid);
    });
    // 7 lighting
    v.push_back([](TIconCanvas &c) {
        c.Ellipse(3, 0, 10, 10, Pal::Yellow.Dark, Pal::Yellow.Light);
        c.Poly({{6, 9}, {6.5, 5}, {7.5, 6.5}, {8.5, 5}, {9, 9}}, Pal::Orange.Dark, QColor(), false);
        c.Box(5, 10, 6, 4, Pal::Grey.Dark, Pal::Silver);
        c.Fill(6, 12, 4, 1, Pal::Grey.Mid);
        c.Fill(7, 14, 2, 2, Pal::Grey.Dark);
    });
    // 8 light strip
    v.push_back([](TIconCanvas &c) {
        c.Box(0, 5, 16, 6, Pal::Grey.Dark, Pal::Paper);
        // Three LEDs at x 2, 7 and 12 (x + 1 for x in 1, 6, 11), each a 3 by 4 box with a white
        // pixel one column further in as a glint.
        for (int x : {1, 6, 11}) {
            c.Box(x + 1, 6, 3, 4, Pal::Yellow.Dark, Pal::Yellow.Mid);
            c.Pixel(x + 2, 7, Pal::White);
        }
        c.Arc(7.5, 3, 2.5, 20, 140, Pal::Yellow.Dark);
    });
    // 9 robot
    v.push_back([](TIconCanvas &c) {
        // The antenna line reaches row 3, where the head begins, and the red ball sits on its top.
        c.Line(7.5, 0, 7.5, 3, Pal::Lead, 1.0);
        c.Ellipse(6, 0, 3, 3, QColor(), Pal::Red.Mid);
        c.RoundBox(1, 3, 14, 11, 2.5, Pal::Grey.Dark, Pal::Silver);
        c.Ellipse(3, 6, 4, 4, Pal::Blue.Dark, Pal::Blue.Light);
        c.Ellipse(9, 6, 4, 4, Pal::Blue.Dark, Pal::Blue.Light);
        c.Fill(5, 11, 6, 1, Pal::Grey.Dark);
        // Ears are one-pixel columns at the far left and right edges, rows 7 to 9, beside a head
        // that spans x 1 to 14.
        c.Fill(0, 7, 1, 3, Pal::Grey.Dark);
        c.Fill(15, 7, 1, 3, Pal::Grey.Dark);
    });
    // 10 computer
    v.push_back([](TIconCanvas &c) {
        c.Box(0, 1, 16, 11, Pal::Ink, Pal::Slate);
        // The blue screen fill leaves a one-pixel border of the case showing, and the light
        // diagonal across it is a reflection.
        c.Fill(1, 2, 14, 9, Pal::Blue.Mid);
        c.Line(2, 9, 13, 3, Pal::Blue.Light);
        c.Fill(6, 12, 4, 2, Pal::Grey.Dark);
        c.Fill(4, 14, 8, 1, Pal::Grey.Dark);
    });
    // 11 phone
    v.push_back([](TIconCanvas &c) {
        c.RoundBox(3, 0, 10, 16, 1.5, Pal::Ink, Pal::Slate);
        c.Fill(4, 2, 8, 10, Pal::Teal.Mid);
        c.Fill(6, 13, 4, 1, Pal::Grey.Mid);
    });
    // 12 headphones
    v.push_back([](TIconCanvas &c) {
        // The headband arc of radius 6 is centred at row 8, which is the row where both ear cups
        // start.
        c.Arc(7.5, 8, 6, 0, 180, Pal::Slate, 1.8);
        c.RoundBox(0, 8, 4, 7, 1, Pal::Ink, Pal::Red.Mid);
        c.RoundBox(12, 8, 4, 7, 1, Pal::Ink, Pal::Red.Mid);
    });
    // 13 loudspeaker cabinet
    v.push_back([](TIconCanvas &c) {
        c.Box(2, 0, 12, 16, Pal::Brown.Dark, Pal::Brown.Mid);
        c.Ellipse(6, 2, 4, 4, Pal::Ink, Pal::Grey.Dark);
        c.Ellipse(4, 7, 8, 8, Pal::Ink, Pal::Slate);
        c.Ellipse(7, 10, 2, 2, QColor(), Pal::Grey.Mid);
    });
    // 14 effects pedal
    v.push_back([](TIconCanvas &c) {
        c.RoundBox(2, 0, 12, 16, 1.5, Pal::Red.Dark, Pal::Red.Mid);
        Knob(c, 3, 2);
        Knob(c, 9, 2);
        c.Pixel(7, 7, Pal::Yellow.Light);
        c.Ellipse(5, 9, 6, 6, Pal::Grey.Dark, Pal::Silver);
    });
    // 15 oscilloscope
    v.push_back([](TIconCanvas &c) {
        c.Box(0, 1, 16, 14, Pal::Grey.Dark, Pal::Grey.Light);
        // The screen uses a dark green colour written inline rather than a palette tone.
        c.Box(1, 2, 10, 9, Pal::Ink, QColor(0x1d, 0x3b, 0x35));
        QPainterPath p;
        // An open path of two cubic segments, from (2, 7) to (6, 6.5) to (10, 6), that bulges up
        // and then down to form one wave cycle. It is never closed and is given an invalid fill
        // colour, so only its 1.1-wide green stroke is specified.
        p.moveTo(2, 7);
        p.cubicTo(3.5, 2.5, 5, 2.5, 6, 6.5);
        p.cubicTo(7, 10.5, 8.5, 10.5, 10, 6);
        c.Path(p, Pal::Green.Mid, QColor(), 1.1);
        c.Ellipse(12, 3, 3, 3, QColor(), Pal::Grey.Dark);
        c.Ellipse(12, 7, 3, 3, QColor(), Pal::Grey.Dark);
        c.Fill(2, 12, 2, 2, Pal::Grey.Dark);
        c.Fill(6, 12, 2, 2, Pal::Grey.Dark);
    });
    // 16 multimeter
    v.push_back([](TIconCanvas &c) {
        c.RoundBox(2, 0, 12, 16, 2, Pal::Yellow.Dark, Pal::Yellow.Mid);
        // The display colour is a pale green written inline.
        c.Box(4, 2, 8, 4, Pal::Grey.Dark, QColor(0xd5, 0xe8, 0xc8));
        c.Fill(5, 3, 4, 1, Pal::Slate);
        c.Ellipse(5, 7, 6, 6, Pal::Ink, Pal::Slate);
        c.Line(7.5, 8.5, 7.5, 9.5, Pal::White);
        // Probe sockets: red at (5, 14), black at (10, 14).
        c.Pixel(5, 14, Pal::Red.Mid);
        c.Pixel(10, 14, Pal::Ink);
    });
    // 17 transmitter
    v.push_back([](TIconCanvas &c) {
        // The mast triangle from the apex (7.5, 4) to the base at row 15 has a crossbar at row 10.
        c.Poly({{7.5, 4}, {4, 15}, {11, 15}}, Pal::Grey.Dark, QColor(), true);
        c.Line(5.5, 10, 9.5, 10, Pal::Grey.Dark);
        c.Ellipse(6, 2, 3, 3, QColor(), Pal::Red.Mid);
        // Each ring is a pair of arcs whose start angles differ by 180, so the pair is
        // point-symmetric around the beacon at (7.5, 3.5). The inner ring has radius 4 and span
        // 90; the outer ring has radius 7 and span 60.
        c.Arc(7.5, 3.5, 4, -45, 90, Pal::Blue.Mid, 1.2);
        c.Arc(7.5, 3.5, 4, 135, 90, Pal::Blue.Mid, 1.2);
        c.Arc(7.5, 3.5, 7, -30, 60, Pal::Blue.Mid, 1.2);
        c.Arc(7.5, 3.5, 7, 150, 60, Pal::Blue.Mid, 1.2);
    });
    // 18 car
    v.push_back([](TIconCanvas &c) { PicCar(c, Pal::Red); });
    // 19 home automation
    v.push_back([](TIconCanvas &c) { PicHouse(c, Pal::Blue); });
    // 20 mechanics (gear)
    v.push_back([](TIconCanvas &c) { PicGear(c, Pal::Grey); });
    // 21 rocket
    v.push_back([](TIconCanvas &c) {
        // The fins are drawn before the body, whose polygon overlaps their inner edges.
        c.Poly({{2, 10}, {5, 8}, {7, 10}, {5, 13}}, Pal::Red.Dark, Pal::Red.Mid);
        c.Poly({{6, 6}, {8, 8}, {6, 11}}, Pal::Red.Dark, Pal::Red.Mid);
        // The body runs diagonally from the lower left up to the nose at the top-right corner (15,
        // 0).
        c.Poly({{15, 0}, {13, 7}, {7, 13}, {3, 9}, {9, 3}}, Pal::Grey.Dark, Pal::Paper);
        c.Ellipse(9, 4, 3, 3, Pal::Blue.Dark, Pal::Blue.Light);
        c.Line(1, 14, 3, 12, Pal::Orange.Mid, 1.5);
    });
    // 22 flashlight
    v.push_back([](TIconCanvas &c) {
        // The beam triangle in the top-right corner comes first, and the lamp head drawn after it
        // sits at its narrow end.
        c.Poly({{9, 0}, {15, 0}, {15, 6}}, QColor(), Pal::Yellow.Light);
        c.Poly({{1, 11}, {8, 4}, {11, 7}, {4, 14}}, Pal::Ink, Pal::Slate);
        c.Poly({{7, 3}, {9, 1}, {14, 6}, {12, 8}}, Pal::Grey.Dark, Pal::Silver);
        c.Pixel(5, 9, Pal::Red.Mid);
    });
    // 23 camera
    v.push_back([](TIconCanvas &c) {
        c.Fill(3, 2, 4, 2, Pal::Slate);
        c.RoundBox(0, 3, 16, 11, 1.5, Pal::Ink, Pal::Slate);
        c.Ellipse(4, 4, 9, 9, Pal::Grey.Mid, Pal::Ink);
        c.Ellipse(6, 6, 5, 5, QColor(), Pal::Blue.Dark);
        c.Pixel(7, 7, Pal::Blue.Light);
        c.Pixel(13, 5, Pal::Red.Mid);
    });
    // 24 keyboard
    v.push_back([](TIconCanvas &c) {
        c.RoundBox(0, 3, 16, 10, 1, Pal::Grey.Dark, Pal::Grey.Light);
        // x runs 2, 4, ..., 12, so the loop makes six passes. The second key row is shifted one
        // pixel right, so the two rows stagger.
        for (int x = 2; x < 14; x += 2) {
            c.Pixel(x, 5, Pal::Grey.Dark);
            c.Pixel(x + 1, 7, Pal::Grey.Dark);
        }
        c.Fill(4, 10, 8, 1, Pal::Grey.Dark);
    });
    // 25 alarm
    v.push_back([](TIconCanvas &c) {
        QPainterPath p;
        // The bell is a closed path: a flared rim from (1, 12) up the left side, a dome over x 3
        // to 12, then down to (14, 12). closeSubpath adds the straight bottom edge.
        p.moveTo(1, 12);
        p.cubicTo(3, 10, 3, 8, 3, 6);
        p.cubicTo(3, 1, 12, 1, 12, 6);
        p.cubicTo(12, 8, 12, 10, 14, 12);
        p.closeSubpath();
        c.Path(p, Pal::Yellow.Dark, Pal::Yellow.Mid);
        // The clapper disc under the rim uses Yellow.Dark for both of its colours.
        c.Ellipse(6, 12, 4, 4, Pal::Yellow.Dark, Pal::Yellow.Dark);
        c.Line(5, 4, 5, 7, Pal::Yellow.Light);
    });
    // 26 security
    v.push_back([](TIconCanvas &c) {
        // The shackle is a 2-wide arc of radius 4 around (7.5, 6). The two short lines carry its
        // ends down to row 7, which is where the lock body drawn next begins.
        c.Arc(7.5, 6, 4, 0, 180, Pal::Grey.Dark, 2.0);
        c.Line(3.5, 6, 3.5, 7, Pal::Grey.Dark, 2.0);
        c.Line(11.5, 6, 11.5, 7, Pal::Grey.Dark, 2.0);
        c.RoundBox(1, 7, 14, 9, 1.5, Pal::Yellow.Dark, Pal::Yellow.Mid);
        c.Fill(7, 10, 2, 3, Pal::Yellow.Dark);
    });
    // 27 solar power
    v.push_back([](TIconCanvas &c) { PicSolarPanel(c); });
    // 28 drone
    v.push_back([](TIconCanvas &c) {
        // The crossed arms come first. The four 6 by 6 rotors at x and y of 0 and 10 then reach
        // the full 0 to 16 span, and the body is drawn over the centre.
        c.Line(3, 3, 12, 12, Pal::Slate, 1.6);
        c.Line(12, 3, 3, 12, Pal::Slate, 1.6);
        for (int x : {0, 10})
            for (int y : {0, 10})
                c.Ellipse(x, y, 6, 6, Pal::Grey.Dark, Pal::Grey.Light);
        c.RoundBox(5, 5, 6, 6, 1.5, Pal::Ink, Pal::Red.Mid);
    });
    // 29 television
    v.push_back([](TIconCanvas &c) {
        // Two aerial lines meet just above the cabinet top at row 3.
        c.Line(4, 0, 7, 3, Pal::Lead);
        c.Line(11, 0, 8, 3, Pal::Lead);
        c.RoundBox(0, 3, 16, 12, 1.5, Pal::Brown.Dark, Pal::Brown.Mid);
        // The screen takes the left 10 columns, leaving x 12 to 15 for a knob and a speaker slot.
        c.RoundBox(1, 4, 10, 10, 2, Pal::Ink, Pal::Grey.Light);
        Knob(c, 12, 5);
        c.Fill(12, 10, 3, 1, Pal::Brown.Dark);
    });
    // 30 microphone
    v.push_back([](TIconCanvas &c) { PicMicrophone(c); });
    // 31 soldering iron
    v.push_back([](TIconCanvas &c) {
        c.Line(1, 14, 4, 11, Pal::Lead, 1.4);
        // The handle runs diagonally, with the cord line out of its lower end and the silver
        // collar and tip toward the upper right.
        c.Poly({{2, 10}, {8, 4}, {11, 7}, {5, 13}}, Pal::Blue.Dark, Pal::Blue.Mid);
        c.Poly({{9, 4}, {11, 2}, {13, 4}, {11, 6}}, Pal::Grey.Dark, Pal::Silver);
        c.Line(12, 3, 15, 0, Pal::Grey.Dark, 1.4);
    });
    // 32..127 shapes
    for (int shape = 0; shape < 6; ++shape)
        for (const THue &h : ShapeHues())
            v.push_back([shape, h](TIconCanvas &c) { Shape(c, shape, h); });
    // v now holds 32 device painters followed by 6 × ShapeHues().size() shape painters, ordered by
    // shape first and then by hue. With sixteen hues, the index is 32 + shape × 16 + hue, so index
    // 50 = 32 + 16 + 2 is the square in the third hue. Each shape lambda copies shape and the THue
    // by value, so it keeps its own pair after the loop moves on.
    return v;
}

} // namespace KVIcons

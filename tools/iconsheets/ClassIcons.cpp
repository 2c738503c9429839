/*
 * Builds the list of painters that draw each class icon on a TIconCanvas, in a fixed index order.
 * Helpers in the anonymous namespace draw shared parts such as leads, the resistor body, diodes,
 * arrow heads, capacitor plates, coils, transistors, chips and LEDs, and many icons combine them
 * with a few extra strokes. The trailing loops add colour variants of the folder, chip, module and
 * LED. Each painter only draws and holds at most a captured hue, so the position in the vector is
 * the only link between an icon and its index. Coordinates run from 0 to 15, with a few arrow tips
 * just past the top edge.
 */
#include "tools/iconsheets/IconCanvas.h"

// Class icons: component symbols and pictures. The indices are stored in
// T_CLASS.ICONID, so the order below is fixed; new icons go at the end.

namespace KVIcons {

namespace {

// Fills shared by several icons: Tan for the plain resistor body, Glass for the fuse and the
// vacuum tube, Envelope for the round transistor cases and the diode bridge.
const QColor Tan(0xf3, 0xd9, 0xb1);
const QColor Glass(0xdf, 0xec, 0xf8);
const QColor Envelope(0xfa, 0xf6, 0xfb);

// A lead across the full width at row AY; callers draw it first so that the body drawn next covers
// its middle.
void HLead(TIconCanvas &c, int AY = 8)
{
    c.Line(0, AY, 15, AY, Pal::Lead);
}

// The box at x 3 with width 10 leaves lead showing at both ends; AFill lets the thermistor and the
// varistor recolour the body.
void ResistorBody(TIconCanvas &c, const QColor &AFill = Tan)
{
    HLead(c);
    c.Box(3, 5, 10, 7, Pal::Brown.Dark, AFill);
}

// Arrow head of a diagonal pointer ending at (AX, AY), pointing up right.
void HeadUpRight(TIconCanvas &c, double AX, double AY, const QColor &AColor)
{
    // A filled right-angle triangle with its corner at the tip (AX, AY) and legs of 3 to the left
    // and downward, matching a line that rises to the right.
    c.Poly({{AX - 3, AY}, {AX, AY}, {AX, AY + 3}}, AColor, AColor);
}

// The mirror of HeadUpRight: legs of 3 to the right and upward, for a line that falls to the left.
void HeadDownLeft(TIconCanvas &c, double AX, double AY, const QColor &AColor)
{
    c.Poly({{AX + 3, AY}, {AX, AY}, {AX, AY - 3}}, AColor, AColor);
}

// The pointer runs from (2, 14) to (12, 2), and its head's tip sits one step further at (13, 1).
void DiagonalArrow(TIconCanvas &c, const QColor &AColor)
{
    c.Line(2, 14, 12, 2, AColor);
    HeadUpRight(c, 13, 1, AColor);
}

// A diode pointing right with its cathode bar at x 10..11.
void Diode(TIconCanvas &c, const THue &AHue, int AY = 8, bool ALeads = true)
{
    // With ALeads false no lead is drawn; every call here uses the default.
    if (ALeads)
        c.Line(0, AY, 15, AY, Pal::Lead);
    // The triangle spans rows AY-5 to AY+5 with its point at x 9.5; the 5.0 and double(AY) keep
    // the braced points from narrowing an int. For AY 7 (thyristor) it covers rows 2..12.
    c.Poly({{3, AY - 5.0}, {3, AY + 5.0}, {9.5, double(AY)}}, AHue.Dark, AHue.Mid);
    // The bar is 11 rows tall, from AY-5 through AY+5, matching the triangle's height.
    c.Fill(10, AY - 5, 2, 11, AHue.Dark);
}

// Two arrows leaving (AOut) or reaching a diode, in the upper right.
void LightArrows(TIconCanvas &c, bool AOut, const QColor &AColor)
{
    // Outgoing arrows rise to the right with tips at (10.5, -0.5) and (14.5, 0.5); incoming ones
    // fall to the left with tips at (5.5, 3.5) and (10.5, 3.5).
    if (AOut) {
        c.Line(7, 3, 10, 0, AColor);
        HeadUpRight(c, 10.5, -0.5, AColor);
        c.Line(11, 4, 14, 1, AColor);
        HeadUpRight(c, 14.5, 0.5, AColor);
    } else {
        c.Line(9, 0, 6, 3, AColor);
        HeadDownLeft(c, 5.5, 3.5, AColor);
        c.Line(14, 0, 11, 3, AColor);
        HeadDownLeft(c, 10.5, 3.5, AColor);
    }
}

void Capacitor(TIconCanvas &c, const QColor &AColor)
{
    // The leads end at x 4 and start again at 11, leaving the plates at x 5..6 and 9..10 with a
    // gap at 7..8.
    c.Line(0, 8, 4, 8, Pal::Lead);
    c.Line(11, 8, 15, 8, Pal::Lead);
    c.Fill(5, 3, 2, 11, AColor);
    c.Fill(9, 3, 2, 11, AColor);
}

void Coil(TIconCanvas &c, const QColor &AColor)
{
    c.Line(0, 8, 1, 8, Pal::Lead);
    c.Line(14, 8, 15, 8, Pal::Lead);
    // Three half loops of radius 2 centred at x 3.5, 7.5 and 11.5 cover x 1.5..13.5 and meet the
    // short leads at both edges.
    for (int i = 0; i < 3; ++i)
        c.Arc(3.5 + 4 * i, 8, 2, 180, -180, AColor, 1.4);
}

// Bipolar transistor in a round envelope; the envelope's left edge at AX0.
void Bipolar(TIconCanvas &c, bool APnp, bool ABaseLead)
{
    // The envelope is always at (1, 1) with size 14; APnp picks the emitter arrow and ABaseLead
    // the base lead, which both callers here draw.
    const THue &h = Pal::Purple;
    c.Ellipse(1, 1, 14, 14, h.Dark, Envelope);
    if (ABaseLead)
        c.Line(0, 8, 4, 8, Pal::Lead);
    c.Fill(5, 4, 2, 9, Pal::Slate);
    c.Line(7, 6, 11, 3, Pal::Slate);
    c.Line(11, 3, 11, 0, Pal::Lead);
    c.Line(7, 10, 11, 13, Pal::Slate);
    c.Line(11, 13, 11, 15, Pal::Lead);
    // The PNP arrow sits near the base end of the emitter at (7.3, 10.2); the NPN arrow has its
    // tip at the emitter's outer end (11, 13).
    if (APnp)
        c.Poly({{7.3, 10.2}, {10, 10.4}, {8.6, 12.4}}, h.Dark, h.Dark);
    else
        c.Poly({{11, 13}, {8.3, 12.8}, {9.7, 10.8}}, h.Dark, h.Dark);
}

void Mosfet(TIconCanvas &c, bool APChannel)
{
    const THue &h = Pal::Purple;
    c.Ellipse(1, 1, 14, 14, h.Dark, Envelope);
    // The gate lead on row 11 reaches the gate line at x 4.
    c.Line(0, 11, 3, 11, Pal::Lead);
    c.Line(4, 4, 4, 11, Pal::Slate);
    // Three short channel segments at rows 3..5, 7..9 and 11..13, with gaps between them.
    c.Fill(6, 3, 1, 3, Pal::Slate);
    c.Fill(6, 7, 1, 3, Pal::Slate);
    c.Fill(6, 11, 1, 3, Pal::Slate);
    c.Line(6, 4, 11, 4, Pal::Slate);
    c.Line(11, 4, 11, 0, Pal::Lead);
    c.Line(6, 12, 11, 12, Pal::Slate);
    c.Line(11, 12, 11, 15, Pal::Lead);
    // The middle connection at row 8 bends down to join the lower lead at x 11.
    c.Line(6, 8, 11, 8, Pal::Slate);
    c.Line(11, 8, 11, 12, Pal::Slate);
    // The P-channel arrow's tip is at (10, 8), away from the channel; the N-channel tip is at (7,
    // 8), next to it.
    if (APChannel)
        c.Poly({{10, 8}, {8, 6.5}, {8, 9.5}}, h.Dark, h.Dark);
    else
        c.Poly({{7, 8}, {9, 6.5}, {9, 9.5}}, h.Dark, h.Dark);
}

void DipChip(TIconCanvas &c, const QColor &AOutline, const QColor &ABody, const QColor &AShine)
{
    // Four pins per side at rows 3, 6, 9 and 12, on x 1..2 and 13..14.
    for (int y : {3, 6, 9, 12}) {
        c.Fill(1, y, 2, 1, Pal::Silver);
        c.Fill(13, y, 2, 1, Pal::Silver);
    }
    c.Box(3, 1, 10, 14, AOutline, ABody);
    // A shine line along the top, a 2-pixel notch at x 7..8 in the outline colour, and one shine
    // pixel as a pin-1 dot.
    c.Fill(4, 2, 8, 1, AShine);
    c.Fill(7, 2, 2, 1, AOutline);
    c.Pixel(5, 4, AShine);
}

// Drawn lower than Diode, on row 10 with the triangle at rows 6..14, to leave room for the
// outgoing arrows above.
void Led(TIconCanvas &c, const THue &AHue)
{
    c.Line(0, 10, 15, 10, Pal::Lead);
    c.Poly({{3, 6}, {3, 14}, {8.5, 10}}, AHue.Dark, AHue.Mid);
    c.Fill(9, 6, 2, 9, AHue.Dark);
    LightArrows(c, true, Pal::Orange.Mid);
}

// Short flags pointing opposite ways at the ends of a cathode bar spanning AY-5..AY+5: right of
// the top end (x 12..13) and left of the bottom end (x 8..9).
void ZenerFlags(TIconCanvas &c, const QColor &AColor, int AY = 8)
{
    c.Fill(12, AY - 5, 2, 1, AColor);
    c.Fill(8, AY + 5, 2, 1, AColor);
}

} // namespace

// Returns 80 painters, indices 0 to 79 in push order; the trailing loops capture each hue by copy,
// so every variant keeps its own colour after the loop's list is gone.
std::vector<TIconPainter> ElementClassIcons()
{
    std::vector<TIconPainter> v;
    // 0 folder: a group of classes
    v.push_back([](TIconCanvas &c) { c.Folder(Pal::Yellow); });
    // 1 resistor
    v.push_back([](TIconCanvas &c) {
        // Four colour bands at x 5, 7, 9 and 11 inside the body box.
        ResistorBody(c);
        c.Fill(5, 6, 1, 5, Pal::Red.Mid);
        c.Fill(7, 6, 1, 5, Pal::Purple.Mid);
        c.Fill(9, 6, 1, 5, Pal::Orange.Mid);
        c.Fill(11, 6, 1, 5, Pal::Yellow.Dark);
    });
    // 2 potentiometer
    v.push_back([](TIconCanvas &c) {
        ResistorBody(c);
        // A wiper arrow coming down from the top onto the body, and a lead below the body on the
        // same column.
        c.Line(8, 0, 8, 3, Pal::Blue.Mid);
        c.Poly({{6, 2}, {10, 2}, {8, 4}}, Pal::Blue.Mid, Pal::Blue.Mid);
        c.Line(8, 13, 8, 15, Pal::Lead);
        c.Line(8, 12, 8, 12, Pal::Lead);
    });
    // 3 variable resistor
    v.push_back([](TIconCanvas &c) {
        ResistorBody(c);
        DiagonalArrow(c, Pal::Blue.Mid);
    });
    // 4 trimmer resistor
    v.push_back([](TIconCanvas &c) {
        ResistorBody(c);
        // A straight slash with a short bar across its upper end instead of an arrow head.
        c.Line(2, 14, 12, 2, Pal::Blue.Mid);
        c.Line(10, 0, 14, 4, Pal::Blue.Mid);
    });
    // 5 thermistor
    v.push_back([](TIconCanvas &c) {
        ResistorBody(c, Pal::Green.Light);
        // A short horizontal foot at the lower left, then the slash, both in the darker green.
        c.Line(0, 14, 3, 14, Pal::Green.Dark);
        c.Line(3, 14, 13, 2, Pal::Green.Dark);
    });
    // 6 photoresistor
    v.push_back([](TIconCanvas &c) {
        // The lead and the body are moved down to row 11 so that the two incoming light arrows fit
        // above.
        HLead(c, 11);
        c.Box(3, 8, 10, 7, Pal::Brown.Dark, Pal::Orange.Light);
        c.Fill(5, 10, 6, 1, Pal::Copper.Mid);
        c.Fill(5, 12, 6, 1, Pal::Copper.Mid);
        c.Line(2, 0, 5, 3, Pal::Orange.Mid);
        HeadDownLeft(c, 5.5, 3.5, Pal::Orange.Mid);
        c.Line(7, 0, 10, 3, Pal::Orange.Mid);
        HeadDownLeft(c, 10.5, 3.5, Pal::Orange.Mid);
    });
    // 7 varistor
    v.push_back([](TIconCanvas &c) {
        ResistorBody(c, Pal::Blue.Light);
        c.Line(1, 14, 4, 14, Pal::Blue.Dark);
        c.Line(4, 14, 12, 2, Pal::Blue.Dark);
    });
    // 8 resistor network
    v.push_back([](TIconCanvas &c) {
        // The pins are drawn before the rounded body, which hides their upper ends.
        for (int x : {3, 6, 9, 12})
            c.Fill(x, 10, 1, 5, Pal::Silver);
        c.RoundBox(1, 3, 14, 8, 1.5, Pal::Yellow.Dark, Pal::Yellow.Mid);
        c.Ellipse(2, 5, 3, 3, Pal::Yellow.Dark, Pal::Yellow.Dark);
        c.Line(6, 6, 12, 6, Pal::Yellow.Dark);
        c.Line(6, 8, 10, 8, Pal::Yellow.Dark);
    });
    // 9 capacitor
    v.push_back([](TIconCanvas &c) { Capacitor(c, Pal::Blue.Mid); });
    // 10 electrolytic capacitor
    v.push_back([](TIconCanvas &c) {
        // The leads stop at x 3 and 12 to meet the outlined plate at x 4..6 and the filled plate
        // at x 9..11; the small red cross at the upper left is the plus sign.
        c.Line(0, 8, 3, 8, Pal::Lead);
        c.Line(12, 8, 15, 8, Pal::Lead);
        c.Box(4, 3, 3, 11, Pal::Blue.Dark, Pal::White);
        c.Fill(9, 3, 3, 11, Pal::Blue.Mid);
        c.Fill(0, 3, 3, 1, Pal::Red.Mid);
        c.Fill(1, 2, 1, 3, Pal::Red.Mid);
    });
    // 11 variable capacitor
    v.push_back([](TIconCanvas &c) {
        Capacitor(c, Pal::Blue.Mid);
        // The same plates as index 9, with the pointer over them in orange.
        DiagonalArrow(c, Pal::Orange.Dark);
    });
    // 12 surface-mount component
    v.push_back([](TIconCanvas &c) {
        c.Box(2, 4, 12, 8, Pal::Ink, Pal::Slate);
        c.Box(2, 4, 3, 8, Pal::Grey.Dark, Pal::Silver);
        c.Box(11, 4, 3, 8, Pal::Grey.Dark, Pal::Silver);
        c.Fill(6, 5, 4, 1, Pal::Grey.Dark);
    });
    // 13 inductor
    v.push_back([](TIconCanvas &c) { Coil(c, Pal::Copper.Mid); });
    // 14 choke with a core
    v.push_back([](TIconCanvas &c) {
        Coil(c, Pal::Copper.Mid);
        // The core is a solid bar above the loops, at rows 3..4.
        c.Fill(1, 3, 14, 2, Pal::Lead);
    });
    // 15 transformer
    v.push_back([](TIconCanvas &c) {
        for (int i = 0; i < 3; ++i) {
            // The sign of the span turns the two sets of half loops in opposite directions on
            // either side of the core at x 7..8.
            c.Arc(3, 3.5 + 4 * i, 2, 90, -180, Pal::Copper.Mid, 1.4);
            c.Arc(12, 3.5 + 4 * i, 2, 90, 180, Pal::Copper.Mid, 1.4);
        }
        c.Fill(7, 1, 2, 14, Pal::Lead);
        c.Line(0, 1, 3, 1, Pal::Lead);
        c.Line(0, 14, 3, 14, Pal::Lead);
        c.Line(12, 1, 15, 1, Pal::Lead);
        c.Line(12, 14, 15, 14, Pal::Lead);
    });
    // 16 ferrite bead
    v.push_back([](TIconCanvas &c) {
        HLead(c);
        c.RoundBox(3, 3, 10, 11, 2, Pal::Ink, Pal::Grey.Dark);
        c.Fill(5, 5, 6, 1, Pal::Grey.Mid);
    });
    // 17 crystal
    v.push_back([](TIconCanvas &c) {
        HLead(c);
        c.Fill(2, 3, 2, 11, Pal::Teal.Dark);
        c.Fill(12, 3, 2, 11, Pal::Teal.Dark);
        c.Box(5, 2, 6, 13, Pal::Teal.Dark, Pal::Teal.Light);
    });
    // 18 oscillator module
    v.push_back([](TIconCanvas &c) {
        c.RoundBox(1, 2, 14, 12, 2, Pal::Grey.Dark, Pal::Silver);
        c.Fill(2, 3, 12, 1, Pal::White);
        // Two cubic segments from x 3 to x 12 along row 8 make one wave period, the first bulging
        // up and the second down.
        QPainterPath p;
        p.moveTo(3, 8);
        p.cubicTo(4.5, 3.5, 6, 3.5, 7.5, 8);
        p.cubicTo(9, 12.5, 10.5, 12.5, 12, 8);
        c.Path(p, Pal::Blue.Dark, QColor(), 1.3);
    });
    // 19 fuse
    v.push_back([](TIconCanvas &c) {
        HLead(c);
        // A glass tube with silver caps drawn over its ends, then a copper filament between the
        // caps.
        c.Box(2, 5, 12, 7, Pal::Grey.Dark, Glass);
        c.Box(2, 5, 3, 7, Pal::Grey.Dark, Pal::Silver);
        c.Box(11, 5, 3, 7, Pal::Grey.Dark, Pal::Silver);
        c.Line(5, 8, 10, 8, Pal::Copper.Dark);
    });
    // 20 diode
    v.push_back([](TIconCanvas &c) { Diode(c, Pal::Purple); });
    // 21 zener diode
    v.push_back([](TIconCanvas &c) {
        Diode(c, Pal::Purple);
        ZenerFlags(c, Pal::Purple.Dark);
    });
    // 22 Schottky diode
    v.push_back([](TIconCanvas &c) {
        Diode(c, Pal::Purple);
        // An L-shaped hook at each end of the cathode bar, each made of two fills, sets it apart
        // from the zener flags.
        c.Fill(12, 3, 2, 1, Pal::Purple.Dark);
        c.Fill(13, 4, 1, 2, Pal::Purple.Dark);
        c.Fill(8, 13, 2, 1, Pal::Purple.Dark);
        c.Fill(8, 11, 1, 2, Pal::Purple.Dark);
    });
    // 23 suppressor (bidirectional)
    v.push_back([](TIconCanvas &c) {
        HLead(c);
        const THue &h = Pal::Purple;
        // Two triangles pointing inward at a single bar at x 7, with flags above right and below
        // left.
        c.Poly({{1, 4}, {1, 12}, {6.5, 8}}, h.Dark, h.Mid);
        c.Poly({{14, 4}, {14, 12}, {8.5, 8}}, h.Dark, h.Mid);
        c.Fill(7, 3, 1, 11, h.Dark);
        c.Fill(8, 3, 2, 1, h.Dark);
        c.Fill(5, 13, 2, 1, h.Dark);
    });
    // 24 varicap
    v.push_back([](TIconCanvas &c) {
        HLead(c);
        const THue &h = Pal::Purple;
        c.Poly({{2, 3}, {2, 13}, {8, 8}}, h.Dark, h.Mid);
        // Two bars at x 8..9 and 11..12 after the triangle form the capacitor plates.
        c.Fill(8, 3, 2, 11, h.Dark);
        c.Fill(11, 3, 2, 11, h.Dark);
        c.Fill(10, 8, 1, 1, QColor(0, 0, 0, 0));
    });
    // 25 LED
    v.push_back([](TIconCanvas &c) { Led(c, Pal::Red); });
    // 26 photodiode
    v.push_back([](TIconCanvas &c) {
        // The same layout as Led, but with incoming arrows in place of outgoing ones.
        c.Line(0, 10, 15, 10, Pal::Lead);
        c.Poly({{3, 6}, {3, 14}, {8.5, 10}}, Pal::Purple.Dark, Pal::Purple.Mid);
        c.Fill(9, 6, 2, 9, Pal::Purple.Dark);
        LightArrows(c, false, Pal::Orange.Mid);
    });
    // 27 diode bridge
    v.push_back([](TIconCanvas &c) {
        // A diamond outline with one small diode inside it.
        c.Poly({{7.5, 0}, {15, 7.5}, {7.5, 15}, {0, 7.5}}, Pal::Purple.Dark, Envelope);
        c.Poly({{5, 5}, {5, 10}, {9, 7.5}}, Pal::Purple.Dark, Pal::Purple.Mid);
        c.Fill(10, 5, 1, 6, Pal::Purple.Dark);
    });
    // 28 thyristor
    v.push_back([](TIconCanvas &c) {
        // The diode is raised to row 7 so that the gate line can leave the cathode bar at (11, 10)
        // and drop to the bottom edge.
        Diode(c, Pal::Purple, 7);
        c.Line(11, 10, 14, 13, Pal::Purple.Dark);
        c.Line(14, 13, 14, 15, Pal::Purple.Dark);
    });
    // 29 triac
    v.push_back([](TIconCanvas &c) {
        const THue &h = Pal::Purple;
        c.Line(0, 8, 2, 8, Pal::Lead);
        c.Line(13, 8, 15, 8, Pal::Lead);
        c.Fill(2, 1, 1, 14, h.Dark);
        c.Fill(12, 1, 1, 14, h.Dark);
        // Two opposite triangles between the bars at x 2 and 12; the gate leaves from the lower
        // right.
        c.Poly({{3, 1}, {3, 7}, {11, 4}}, h.Dark, h.Mid);
        c.Poly({{11, 8}, {11, 14}, {3, 11}}, h.Dark, h.Mid);
        c.Line(12, 14, 14, 15, h.Dark);
    });
    // 30 NPN transistor
    v.push_back([](TIconCanvas &c) { Bipolar(c, false, true); });
    // 31 PNP transistor
    v.push_back([](TIconCanvas &c) { Bipolar(c, true, true); });
    // 32 N-channel field-effect transistor
    v.push_back([](TIconCanvas &c) { Mosfet(c, false); });
    // 33 P-channel field-effect transistor
    v.push_back([](TIconCanvas &c) { Mosfet(c, true); });
    // 34 junction field-effect transistor
    v.push_back([](TIconCanvas &c) {
        const THue &h = Pal::Purple;
        c.Ellipse(1, 1, 14, 14, h.Dark, Envelope);
        // A single channel bar at x 6..7 with drain and source lines leaving at rows 5 and 10, and
        // a gate lead whose arrow tip is at (5, 10).
        c.Fill(6, 3, 2, 10, Pal::Slate);
        c.Line(8, 5, 11, 5, Pal::Slate);
        c.Line(11, 5, 11, 0, Pal::Slate);
        c.Line(8, 10, 11, 10, Pal::Slate);
        c.Line(11, 10, 11, 15, Pal::Slate);
        c.Line(0, 10, 5, 10, Pal::Slate);
        c.Poly({{5, 10}, {3, 8.5}, {3, 11.5}}, h.Dark, h.Dark);
    });
    // 35 phototransistor
    v.push_back([](TIconCanvas &c) {
        const THue &h = Pal::Purple;
        // The envelope is shifted to x 3 to make room for the two incoming arrows at the left; no
        // base lead is drawn.
        c.Ellipse(3, 2, 13, 13, h.Dark, Envelope);
        c.Fill(7, 5, 2, 7, Pal::Slate);
        c.Line(9, 7, 12, 4, Pal::Slate);
        c.Line(12, 4, 12, 0, Pal::Slate);
        c.Line(9, 10, 12, 13, Pal::Slate);
        c.Line(12, 13, 12, 15, Pal::Slate);
        c.Poly({{12, 13}, {9.5, 12.6}, {10.8, 10.8}}, h.Dark, h.Dark);
        c.Line(0, 3, 3, 6, Pal::Orange.Mid);
        HeadDownLeft(c, 3.5, 6.5, Pal::Orange.Mid);
        c.Line(0, 8, 2, 10, Pal::Orange.Mid);
        c.Poly({{0.5, 10.5}, {2.5, 10.5}, {2.5, 8.5}}, Pal::Orange.Mid, Pal::Orange.Mid);
    });
    // 36 optocoupler
    v.push_back([](TIconCanvas &c) {
        c.RoundBox(0, 1, 16, 14, 1.5, Pal::Grey.Dark, Pal::Paper);
        // A downward LED triangle on the left, a transistor bar on the right, and two short orange
        // lines at x 7..9 below the middle.
        c.Poly({{2, 5}, {7, 5}, {4.5, 9}}, Pal::Red.Dark, Pal::Red.Mid);
        c.Fill(2, 9, 6, 1, Pal::Red.Dark);
        c.Fill(10, 4, 1, 8, Pal::Slate);
        c.Line(11, 6, 13, 4, Pal::Slate);
        c.Line(11, 9, 13, 11, Pal::Slate);
        c.Line(7, 11, 9, 11, Pal::Orange.Mid);
        c.Line(7, 12, 9, 12, Pal::Orange.Mid);
    });
    // 37 integrated circuit, DIP
    v.push_back([](TIconCanvas &c) { DipChip(c, Pal::Ink, Pal::Slate, Pal::Grey.Dark); });
    // 38 integrated circuit, SOIC
    v.push_back([](TIconCanvas &c) {
        // Three pins at top and bottom, at x 4, 7 and 10.
        for (int x : {4, 7, 10}) {
            c.Fill(x, 1, 2, 3, Pal::Silver);
            c.Fill(x, 12, 2, 3, Pal::Silver);
        }
        c.Box(2, 4, 12, 8, Pal::Ink, Pal::Slate);
        c.Fill(3, 5, 10, 1, Pal::Grey.Dark);
        c.Pixel(4, 9, Pal::Grey.Mid);
    });
    // 39 microcontroller
    v.push_back([](TIconCanvas &c) {
        // Four pins per side at 4, 6, 9 and 11, each 3 long.
        for (int p : {4, 6, 9, 11}) {
            c.Fill(p, 0, 1, 3, Pal::Silver);
            c.Fill(p, 13, 1, 3, Pal::Silver);
            c.Fill(0, p, 3, 1, Pal::Silver);
            c.Fill(13, p, 3, 1, Pal::Silver);
        }
        c.Box(2, 2, 12, 12, Pal::Ink, Pal::Slate);
        c.Box(5, 5, 6, 6, Pal::Blue.Dark, Pal::Blue.Mid);
        c.Pixel(3, 3, Pal::Grey.Mid);
    });
    // 40 memory
    v.push_back([](TIconCanvas &c) {
        c.Box(0, 3, 16, 10, Pal::Green.Dark, Pal::Green.Mid);
        for (int x : {2, 6, 10})
            c.Box(x, 4, 4, 5, Pal::Ink, Pal::Slate);
        // Contacts on every second column from 1 to 13, seven in all.
        for (int x = 1; x < 15; x += 2)
            c.Fill(x, 10, 1, 2, Pal::Yellow.Mid);
        c.Pixel(14, 4, Pal::Green.Light);
    });
    // 41 operational amplifier
    v.push_back([](TIconCanvas &c) {
        c.Line(0, 4, 2, 4, Pal::Lead);
        c.Line(0, 11, 2, 11, Pal::Lead);
        c.Line(13, 8, 15, 8, Pal::Lead);
        // The triangle points right to the output on row 8; the minus and plus marks sit at the
        // input rows 4 and 11.
        c.Poly({{3, 0.5}, {3, 14.5}, {14, 7.5}}, Pal::Blue.Dark, Pal::Paper);
        c.Fill(5, 4, 3, 1, Pal::Blue.Dark);
        c.Fill(5, 11, 3, 1, Pal::Red.Dark);
        c.Fill(6, 10, 1, 3, Pal::Red.Dark);
    });
    // 42 logic gate
    v.push_back([](TIconCanvas &c) {
        c.Line(0, 4, 2, 4, Pal::Lead);
        c.Line(0, 11, 2, 11, Pal::Lead);
        c.Line(13, 8, 15, 8, Pal::Lead);
        QPainterPath p;
        p.moveTo(2, 1);
        p.lineTo(7, 1);
        // The arc from 90 with a sweep of -180 degrees over the box at 0.5..13.5 closes the right
        // side with a half circle from (7, 1) to (7, 14), giving a D shape.
        p.arcTo(QRectF(0.5, 1, 13, 13), 90, -180);
        p.lineTo(2, 14);
        p.closeSubpath();
        c.Path(p, Pal::Blue.Dark, Pal::Paper);
    });
    // 43 voltage regulator, TO-220
    v.push_back([](TIconCanvas &c) {
        // A metal tab with a mounting hole and three legs; the body is drawn last over the tab's
        // lower edge.
        c.Box(3, 0, 11, 5, Pal::Grey.Dark, Pal::Silver);
        c.Ellipse(7, 1, 3, 3, Pal::Grey.Dark, Pal::White);
        for (int x : {5, 8, 11})
            c.Fill(x, 11, 1, 5, Pal::Silver);
        c.Box(3, 4, 11, 8, Pal::Ink, Pal::Slate);
        c.Fill(4, 5, 9, 1, Pal::Grey.Dark);
    });
    // 44 connector
    v.push_back([](TIconCanvas &c) {
        // An outer shell narrowing downward and an inset face; the contact pixels land at x 4, 5,
        // 7, 9 and 11 on row 6 and at x 6, 8 and 10 on row 8.
        c.Poly({{0, 3}, {15, 3}, {13, 12}, {2, 12}}, Pal::Grey.Dark, Pal::Silver);
        c.Poly({{2, 5}, {13, 5}, {11.5, 10}, {3.5, 10}}, Pal::Ink, Pal::Slate);
        for (int x : {4, 6, 8, 10})
            c.Pixel(x + 1, 6, Pal::Yellow.Mid);
        for (int x : {5, 7, 9})
            c.Pixel(x + 1, 8, Pal::Yellow.Mid);
        c.Pixel(4, 6, Pal::Yellow.Mid);
    });
    // 45 pin header
    v.push_back([](TIconCanvas &c) {
        for (int x : {2, 7, 12}) {
            // Each pin is two columns, light then dark, at x 2, 7 and 12, with the plastic strip
            // drawn over them at rows 8..12.
            c.Fill(x, 1, 1, 14, Pal::Yellow.Mid);
            c.Fill(x + 1, 1, 1, 14, Pal::Yellow.Dark);
        }
        c.Box(0, 8, 16, 5, Pal::Ink, Pal::Slate);
        c.Fill(1, 9, 14, 1, Pal::Grey.Dark);
    });
    // 46 switch
    v.push_back([](TIconCanvas &c) {
        c.Line(0, 11, 2, 11, Pal::Lead);
        c.Line(13, 11, 15, 11, Pal::Lead);
        // The thicker blade (1.6) is drawn before the contact rings, so the left ring covers its
        // start.
        c.Line(4, 10, 12, 4, Pal::Orange.Mid, 1.6);
        c.Ellipse(2, 10, 3, 3, Pal::Slate, Pal::White);
        c.Ellipse(11, 10, 3, 3, Pal::Slate, Pal::White);
    });
    // 47 push button
    v.push_back([](TIconCanvas &c) {
        c.Line(0, 12, 2, 12, Pal::Lead);
        c.Line(13, 12, 15, 12, Pal::Lead);
        c.Line(2, 8, 13, 8, Pal::Orange.Mid);
        c.Line(2, 9, 13, 9, Pal::Orange.Dark);
        c.Line(7, 3, 7, 7, Pal::Orange.Dark);
        c.Line(8, 3, 8, 7, Pal::Orange.Mid);
        // A cap at the top pushes a stem down onto a two-row bar above the contacts on row 12.
        c.Fill(5, 1, 6, 2, Pal::Orange.Dark);
        c.Ellipse(2, 11, 3, 3, Pal::Slate, Pal::White);
        c.Ellipse(11, 11, 3, 3, Pal::Slate, Pal::White);
    });
    // 48 relay
    v.push_back([](TIconCanvas &c) {
        for (int x : {3, 7, 12})
            c.Fill(x, 12, 1, 4, Pal::Silver);
        // The pins are drawn first, so the box covers their upper ends.
        c.Box(1, 1, 14, 12, Pal::Blue.Dark, Pal::Blue.Mid);
        c.Fill(2, 2, 12, 1, Pal::Blue.Light);
        c.Line(3, 9, 4, 9, Pal::White);
        c.Line(11, 9, 12, 9, Pal::White);
        // A white switch symbol inside: two stubs, a raised blade and a contact pixel at each end.
        c.Line(5, 9, 10, 5, Pal::White, 1.2);
        c.Pixel(5, 9, Pal::White);
        c.Pixel(10, 9, Pal::White);
    });
    // 49 battery
    v.push_back([](TIconCanvas &c) {
        // The terminal nub on the right is drawn before the body, which stops short of it.
        c.Fill(14, 6, 2, 4, Pal::Grey.Mid);
        c.RoundBox(0, 3, 14, 10, 1.5, Pal::Green.Dark, Pal::Green.Mid);
        c.Fill(1, 4, 3, 8, Pal::Green.Dark);
        // The white cross at x 8..12 marks the plus pole.
        c.Fill(8, 8, 5, 1, Pal::White);
        c.Fill(10, 6, 1, 5, Pal::White);
    });
    // 50 lamp
    v.push_back([](TIconCanvas &c) {
        c.Ellipse(1, 1, 14, 14, Pal::Yellow.Dark, Pal::Yellow.Light);
        // Two crossed lines inside the circle.
        c.Line(4, 4, 11, 11, Pal::Yellow.Dark, 1.3);
        c.Line(11, 4, 4, 11, Pal::Yellow.Dark, 1.3);
    });
    // 51 seven-segment display
    v.push_back([](TIconCanvas &c) {
        c.RoundBox(2, 0, 12, 16, 1.5, Pal::Ink, Pal::Slate);
        const QColor seg = Pal::Red.Light;
        // Seven segments: three horizontal at rows 2, 7 and 12 and four vertical at x 5 and 10,
        // plus a decimal point pixel at (12, 12).
        c.Fill(6, 2, 4, 1, seg);
        c.Fill(6, 7, 4, 1, seg);
        c.Fill(6, 12, 4, 1, seg);
        c.Fill(5, 3, 1, 4, seg);
        c.Fill(10, 3, 1, 4, seg);
        c.Fill(5, 8, 1, 4, seg);
        c.Fill(10, 8, 1, 4, seg);
        c.Pixel(12, 12, seg);
    });
    // 52 sensor
    v.push_back([](TIconCanvas &c) { PicThermometer(c); });
    // 53 loudspeaker
    v.push_back([](TIconCanvas &c) {
        c.Box(1, 5, 3, 6, Pal::Ink, Pal::Slate);
        // A box for the magnet and a cone widening to the right, then two arcs of radius 3 and 5.5
        // about (8.5, 7.5).
        c.Poly({{3, 5}, {8, 1}, {8, 14}, {3, 10}}, Pal::Grey.Dark, Pal::Grey.Light);
        c.Arc(8.5, 7.5, 3, -45, 90, Pal::Blue.Mid, 1.2);
        c.Arc(8.5, 7.5, 5.5, -45, 90, Pal::Blue.Mid, 1.2);
    });
    // 54 microphone
    v.push_back([](TIconCanvas &c) { PicMicrophone(c); });
    // 55 motor
    v.push_back([](TIconCanvas &c) {
        c.Line(0, 8, 1, 8, Pal::Lead);
        c.Line(14, 8, 15, 8, Pal::Lead);
        c.Ellipse(1, 1, 14, 14, Pal::Blue.Dark, Pal::Paper);
        // The five points trace an M inside the circle, drawn with an empty fill colour.
        c.Poly({{4, 11}, {4, 4}, {7.5, 8}, {11, 4}, {11, 11}}, Pal::Blue.Dark, QColor(), false);
    });
    // 56 antenna
    v.push_back([](TIconCanvas &c) {
        // The mast is two one-wide lines, light and dark, with the triangle on top and an arc on
        // each side.
        c.Line(7, 5, 7, 15, Pal::Lead, 1.0);
        c.Line(8, 5, 8, 15, Pal::Grey.Dark, 1.0);
        c.Poly({{2, 1}, {13, 1}, {7.5, 7}}, Pal::Lead, QColor(), true);
        c.Arc(7.5, 4, 6.5, -30, 60, Pal::Blue.Mid, 1.2);
        c.Arc(7.5, 4, 6.5, 150, 60, Pal::Blue.Mid, 1.2);
    });
    // 57 vacuum tube
    v.push_back([](TIconCanvas &c) {
        c.Box(4, 13, 8, 3, Pal::Ink, Pal::Slate);
        c.RoundBox(3, 0, 10, 14, 4.5, Pal::Grey.Dark, Glass);
        c.Fill(5, 3, 6, 2, Pal::Grey.Dark);
        // The condition shifts the last pixel, giving x 5, 7, 9 and 10.
        for (int x : {5, 7, 9, 11})
            c.Pixel(x - (x == 11 ? 1 : 0), 7, Pal::Lead);
        c.Fill(6, 10, 4, 1, Pal::Orange.Mid);
        c.Fill(6, 9, 4, 1, Pal::Yellow.Mid);
    });
    // 58 heat sink
    v.push_back([](TIconCanvas &c) {
        // Four fins, each a silver strip two wide with a grey right column, standing on a base at
        // rows 10..14.
        for (int x : {1, 5, 9, 13}) {
            c.Fill(x, 1, 2, 10, Pal::Silver);
            c.Fill(x + 1, 1, 1, 10, Pal::Grey.Mid);
        }
        c.Box(0, 10, 16, 5, Pal::Grey.Dark, Pal::Silver);
        c.Fill(1, 11, 14, 1, Pal::White);
    });
    // 59 wire (a spool)
    v.push_back([](TIconCanvas &c) {
        // A copper winding between dark flanges at top and bottom, with a loose end leaving toward
        // the lower right corner.
        c.Box(3, 3, 10, 10, Pal::Copper.Dark, Pal::Copper.Mid);
        for (int y : {5, 7, 9, 11})
            c.Line(4, y, 11, y, Pal::Copper.Light);
        c.RoundBox(1, 0, 14, 3, 1, Pal::Ink, Pal::Slate);
        c.RoundBox(1, 13, 14, 3, 1, Pal::Ink, Pal::Slate);
        c.Line(12, 10, 15, 13, Pal::Copper.Mid);
    });
    // 60 module on a board
    v.push_back([](TIconCanvas &c) { PicModule(c, Pal::Green); });
    // 61 fasteners
    v.push_back([](TIconCanvas &c) {
        c.Box(5, 5, 10, 6, Pal::Grey.Dark, Pal::Silver);
        for (int x : {7, 9, 11, 13})
            c.Line(x, 5, x + 1, 10, Pal::Grey.Dark);
        c.RoundBox(1, 2, 5, 12, 1.5, Pal::Grey.Dark, Pal::Silver);
        c.Fill(2, 3, 1, 10, Pal::White);
    });
    // 62 solar cell
    v.push_back([](TIconCanvas &c) { PicSolarPanel(c); });
    // 63..68 folders in colours
    for (const THue &h : {Pal::Red, Pal::Orange, Pal::Green, Pal::Blue, Pal::Purple, Pal::Grey})
        v.push_back([h](TIconCanvas &c) { c.Folder(h); });
    // 69..72 integrated circuits in colours
    for (const THue &h : {Pal::Blue, Pal::Green, Pal::Red, Pal::Brown})
        v.push_back([h](TIconCanvas &c) { DipChip(c, h.Dark, h.Mid, h.Light); });
    // 73..76 modules in colours
    for (const THue &h : {Pal::Blue, Pal::Red, Pal::Purple, Pal::Grey})
        v.push_back([h](TIconCanvas &c) { PicModule(c, h); });
    // 77..79 LEDs in colours
    for (const THue &h : {Pal::Green, Pal::Yellow, Pal::Blue})
        v.push_back([h](TIconCanvas &c) { Led(c, h); });
    return v;
}

} // namespace KVIcons

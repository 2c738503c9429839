/*
 * Holds drawing helpers that several icon sets reuse, each painting onto a TIconCanvas on
 * coordinates 0 to 15. The Pic functions draw whole pictures, some of them tinted by a THue's
 * Dark, Mid and Light tones. The Glyph functions draw a mark in a single colour, meant to be laid
 * over a picture such as PicDisc. Each helper is a fixed sequence of canvas calls with no shared
 * state.
 */
#include "tools/iconsheets/IconCanvas.h"

#include <QtMath>

namespace KVIcons {

// The board is drawn in the hue, with a slate chip at x 5 to 10. Short light traces run out on
// both sides, and four silver holes sit one pixel in from the corners.
void PicModule(TIconCanvas &c, const THue &AHue)
{
    c.RoundBox(0, 2, 16, 12, 1.5, AHue.Dark, AHue.Mid);
    c.Box(5, 5, 6, 6, Pal::Ink, Pal::Slate);
    c.Line(2, 5, 4, 5, AHue.Light);
    c.Line(2, 10, 4, 10, AHue.Light);
    c.Line(11, 7, 13, 7, AHue.Light);
    c.Line(11, 10, 13, 10, AHue.Light);
    c.Pixel(1, 3, Pal::Silver);
    c.Pixel(14, 3, Pal::Silver);
    c.Pixel(1, 12, Pal::Silver);
    c.Pixel(14, 12, Pal::Silver);
}

void PicThermometer(TIconCanvas &c)
{
    // The tube comes first, then the bulb overlapping its lower end, then a red column over rows 3
    // to 8 that joins them.
    c.RoundBox(5, 0, 6, 12, 3, Pal::Grey.Dark, Pal::White);
    c.Ellipse(3, 7, 10, 9, Pal::Red.Dark, Pal::Red.Mid);
    c.Fill(7, 3, 2, 6, Pal::Red.Mid);
    c.Pixel(6, 10, Pal::Red.Light);
    // Scale ticks at rows 2, 4 and 6 sit to the right of the tube.
    for (int y : {2, 4, 6})
        c.Fill(12, y, 2, 1, Pal::Lead);
}

void PicMicrophone(TIconCanvas &c)
{
    c.RoundBox(5, 0, 6, 10, 3, Pal::Grey.Dark, Pal::Grey.Light);
    c.Fill(6, 3, 4, 1, Pal::Grey.Mid);
    c.Fill(6, 5, 4, 1, Pal::Grey.Mid);
    // The holder arc of radius 5 around (7.5, 6) is followed by the stand, from row 11 down to a
    // 2-row base.
    c.Arc(7.5, 6, 5, 180, 180, Pal::Lead, 1.2);
    c.Line(7.5, 11, 7.5, 14, Pal::Lead, 1.2);
    c.Fill(4, 14, 8, 2, Pal::Lead);
}

void PicSolarPanel(TIconCanvas &c)
{
    c.Box(1, 1, 14, 14, Pal::Blue.Dark, Pal::Blue.Mid);
    // Light lines at x 5 and x 10, plus a 2-row band at rows 7 and 8, split the panel into six
    // cells.
    c.Fill(5, 2, 1, 12, Pal::Blue.Light);
    c.Fill(10, 2, 1, 12, Pal::Blue.Light);
    c.Fill(2, 7, 12, 2, Pal::Blue.Light);
}

void PicCar(TIconCanvas &c, const THue &AHue)
{
    // The cabin and its two windows come before the body, which starts at row 7 where the cabin
    // ends.
    c.Poly({{3, 7}, {5, 3}, {11, 3}, {13, 7}}, AHue.Dark, AHue.Mid);
    c.Poly({{5, 7}, {6, 4}, {7, 4}, {7, 7}}, QColor(), Pal::Blue.Light);
    c.Poly({{9, 7}, {9, 4}, {10, 4}, {11, 7}}, QColor(), Pal::Blue.Light);
    c.RoundBox(0, 7, 16, 5, 1.5, AHue.Dark, AHue.Mid);
    c.Fill(14, 8, 1, 1, Pal::Yellow.Light);
    c.Ellipse(2, 10, 4, 4, Pal::Ink, Pal::Slate);
    c.Ellipse(10, 10, 4, 4, Pal::Ink, Pal::Slate);
}

void PicHouse(TIconCanvas &c, const THue &ARoof)
{
    c.Box(2, 7, 12, 9, Pal::Grey.Dark, Pal::Paper);
    // The roof triangle is drawn after the walls and overlaps their top row at 7 to 8.
    c.Poly({{0, 8}, {7.5, 0.5}, {15, 8}}, ARoof.Dark, ARoof.Mid);
    c.Box(6, 10, 4, 6, Pal::Brown.Dark, Pal::Brown.Mid);
    c.Box(11, 9, 2, 2, QColor(), Pal::Blue.Light);
    c.Box(3, 9, 2, 2, QColor(), Pal::Blue.Light);
}

void PicBox3D(TIconCanvas &c, const THue &AHue)
{
    // Three faces share the front corner (7.5, 7): the top in Light, the left in Mid and the right
    // with Dark as both pen and fill, which reads as a cube lit from above-left.
    c.Poly({{0.5, 4}, {7.5, 1}, {14.5, 4}, {7.5, 7}}, AHue.Dark, AHue.Light);
    c.Poly({{0.5, 4}, {7.5, 7}, {7.5, 15}, {0.5, 12}}, AHue.Dark, AHue.Mid);
    c.Poly({{14.5, 4}, {7.5, 7}, {7.5, 15}, {14.5, 12}}, AHue.Dark, AHue.Dark);
}

void PicGear(TIconCanvas &c, const THue &AHue)
{
    QPainterPath p;
    // Thirty-two vertices 11.25 degrees apart. i % 4 < 2 puts i = 0 and 1 on radius 7.4 and i = 2
    // and 3 on radius 5.4, repeating, which gives eight teeth, each two vertices wide.
    for (int i = 0; i < 32; ++i) {
        const double a = qDegreesToRadians(360.0 / 32 * i);
        const double r = (i % 4 < 2) ? 7.4 : 5.4;
        const QPointF pt(7.5 + r * qCos(a), 7.5 + r * qSin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    // The centre circle joins the same path, so with QPainterPath's default odd-even fill rule it
    // becomes a hole in the gear.
    p.addEllipse(QPointF(7.5, 7.5), 2.2, 2.2);
    c.Path(p, AHue.Dark, AHue.Light);
}

void PicGauge(TIconCanvas &c, const THue &AHue)
{
    QPainterPath p;
    // arcTo on the rectangle (0.5, 1, 14, 20), whose centre is (7.5, 11), starts at 180 degrees,
    // the left point (0.5, 11), and sweeps -180 through the top (7.5, 1) to (14.5, 11).
    // closeSubpath then adds the flat bottom, making a dome 14 wide and 10 tall.
    p.moveTo(0.5, 11);
    p.arcTo(QRectF(0.5, 1, 14, 20), 180, -180);
    p.closeSubpath();
    c.Path(p, AHue.Dark, Pal::White);
    c.Arc(7.5, 11, 5.5, 180, -180, AHue.Mid, 1.4);
    // The needle runs from the pivot (7.5, 11) up-right to (11, 5), and a slate hub is drawn over
    // its base.
    c.Line(7.5, 11, 11, 5, Pal::Red.Mid, 1.3);
    c.Ellipse(6, 10, 3, 3, QColor(), Pal::Slate);
}

void PicDisc(TIconCanvas &c, const THue &AHue)
{
    c.Ellipse(0, 0, 16, 16, AHue.Dark, AHue.Mid);
}

// The bar is 6 rows from ATop, then there is a 2-row gap and a 2 by 2 dot. With ATop 4, as the
// warning icon uses, the bar covers rows 4 to 9 and the dot rows 12 and 13.
void GlyphExclamation(TIconCanvas &c, const QColor &AColor, int ATop)
{
    c.Fill(7, ATop, 2, 6, AColor);
    c.Fill(7, ATop + 8, 2, 2, AColor);
}

void GlyphQuestion(TIconCanvas &c, const QColor &AColor)
{
    // A stroke-only hook, with an invalid fill colour and width 1.8: one curve over the top, then
    // down to (7.5, 9.5), with the dot below at rows 11 and 12.
    QPainterPath p;
    p.moveTo(5, 5.5);
    p.cubicTo(5, 2.5, 10.5, 2.5, 10.5, 5.5);
    p.cubicTo(10.5, 7.5, 7.5, 7.5, 7.5, 9.5);
    c.Path(p, AColor, QColor(), 1.8);
    c.Fill(7, 11, 2, 2, AColor);
}

void GlyphCheck(TIconCanvas &c, const QColor &AColor)
{
    QPainterPath p;
    // An open two-segment polyline stroked 2 wide, down to (6.5, 10.5) and up to (11.5, 4.5).
    p.moveTo(3.5, 7.5);
    p.lineTo(6.5, 10.5);
    p.lineTo(11.5, 4.5);
    c.Path(p, AColor, QColor(), 2.0);
}

void GlyphCross(TIconCanvas &c, const QColor &AColor)
{
    c.Line(4.5, 4.5, 10.5, 10.5, AColor, 2.0);
    c.Line(10.5, 4.5, 4.5, 10.5, AColor, 2.0);
}

void GlyphInfo(TIconCanvas &c, const QColor &AColor)
{
    // A dot at rows 3 and 4, a stem over rows 6 to 12, a one-pixel serif at the top left and a
    // 4-wide foot at row 12.
    c.Fill(7, 3, 2, 2, AColor);
    c.Fill(7, 6, 2, 7, AColor);
    c.Fill(6, 6, 1, 1, AColor);
    c.Fill(6, 12, 4, 1, AColor);
}

} // namespace KVIcons

/*
 * Builds four painter lists, each a vector of lambdas that draw onto a TIconCanvas: note markers,
 * log icons, parameter icons and filter icons. NoteMarkerIcons() is filled by push_back, so its
 * order is its index. The other three are sized from a count constant and fill each entry through
 * its named index from core/KVImageIndex.h, so their order follows those enumerations and not the
 * order the code lists them. Local helpers draw the flag, funnel, chain and tag, and the shared
 * Pic and Glyph helpers supply discs and marks.
 */
#include "tools/iconsheets/IconCanvas.h"

#include "core/KVImageIndex.h"

// Note markers, message and log icons, parameter icons and filter icons.

namespace KVIcons {

namespace {

// The cloth is closed: its top and bottom edges are cubics between x 4 and 14 that dip and rise,
// joined by a straight right edge at x 14. The pole, two one-pixel lines at x 2 and 3 over the
// full height, is drawn after it.
void Flag(TIconCanvas &c, const THue &AHue)
{
    QPainterPath p;
    p.moveTo(4, 1);
    p.cubicTo(7, -0.5, 9, 2.5, 14, 1);
    p.lineTo(14, 8);
    p.cubicTo(9, 9.5, 7, 6.5, 4, 8);
    p.closeSubpath();
    c.Path(p, AHue.Dark, AHue.Mid);
    c.Line(2, 0, 2, 15, Pal::Lead);
    c.Line(3, 0, 3, 15, Pal::Grey.Dark);
}

// ADX shifts every point of the funnel horizontally. For example, -1 moves it to x 0 to 13 so that
// a badge fits on the right.
void Funnel(TIconCanvas &c, int ADX = 0)
{
    const double d = ADX;
    c.Poly({{1 + d, 1}, {14 + d, 1}, {9 + d, 7}, {9 + d, 14}, {6 + d, 12}, {6 + d, 7}}, Pal::Blue.Dark,
           Pal::Blue.Mid);
    c.Line(3 + d, 2, 12 + d, 2, Pal::Blue.Light);
}

// A chain of two links; ABroken draws them apart with a red break mark.
void Chain(TIconCanvas &c, int AY, bool ABroken, const THue &AHue)
{
    // Broken: two 7-wide links at x 0 to 6 and 9 to 15 leave a gap at x 7 and 8, which the red
    // slash crosses from (8, AY - 1) to (7, AY + 6). Joined: two 9-wide links at x 0 to 8 and 7 to
    // 15 overlap at x 7 and 8.
    if (ABroken) {
        c.RoundBox(0, AY, 7, 6, 2.5, AHue.Dark, AHue.Light);
        c.RoundBox(9, AY, 7, 6, 2.5, AHue.Dark, AHue.Light);
        c.Fill(2, AY + 2, 3, 2, Pal::White);
        c.Fill(11, AY + 2, 3, 2, Pal::White);
        c.Line(8, AY - 1, 7, AY + 6, Pal::Red.Mid, 1.4);
    } else {
        c.RoundBox(0, AY, 9, 6, 2.5, AHue.Dark, AHue.Light);
        c.RoundBox(7, AY, 9, 6, 2.5, AHue.Dark, AHue.Light);
        c.Fill(2, AY + 2, 5, 2, Pal::White);
        c.Fill(9, AY + 2, 5, 2, Pal::White);
        c.Fill(7, AY + 1, 2, 1, AHue.Dark);
        c.Fill(7, AY + 4, 2, 1, AHue.Dark);
    }
}

void Tag(TIconCanvas &c, int AY, int AH)
{
    // mid is the vertical centre of the tag's rows. With AY 3 and AH 10, mid is 7.5 and the bottom
    // row is 12. With AY 9 and AH 7, mid is 12 and the bottom row is 15.
    const double mid = AY + (AH - 1) / 2.0;
    c.Poly({{0, mid}, {4, double(AY)}, {15, double(AY)}, {15, double(AY + AH - 1)}, {4, double(AY + AH - 1)}},
           Pal::Blue.Dark, Pal::Blue.Mid);
    // int(mid) truncates, so a mid of 7.5 puts the 3 by 3 hole at rows 6 to 8 and the line at row
    // 7.
    c.Ellipse(3, int(mid) - 1, 3, 3, Pal::Blue.Dark, Pal::White);
    c.Line(8, int(mid), 13, int(mid), Pal::Blue.Light);
}

} // namespace

std::vector<TIconPainter> NoteMarkerIcons()
{
    // The flags take indices 0 to 7 in the listed hue order, and each lambda copies its THue.
    std::vector<TIconPainter> v;
    // 0..7 flags
    for (const THue &h : {Pal::Red, Pal::Orange, Pal::Yellow, Pal::Green, Pal::Blue, Pal::Purple, Pal::Brown,
                          Pal::Grey})
        v.push_back([h](TIconCanvas &c) { Flag(c, h); });
    // 8 star
    v.push_back([](TIconCanvas &c) { c.Star(7.5, 8, 8, 3.6, Pal::Yellow.Dark, Pal::Yellow.Mid); });
    // 9 important
    v.push_back([](TIconCanvas &c) {
        // Status markers combine a coloured PicDisc with a white glyph; the log icons below reuse
        // the same pairs.
        PicDisc(c, Pal::Red);
        GlyphExclamation(c, Pal::White);
    });
    // 10 question
    v.push_back([](TIconCanvas &c) {
        PicDisc(c, Pal::Blue);
        GlyphQuestion(c, Pal::White);
    });
    // 11 done
    v.push_back([](TIconCanvas &c) {
        PicDisc(c, Pal::Green);
        GlyphCheck(c, Pal::White);
    });
    // 12 cancelled
    v.push_back([](TIconCanvas &c) {
        PicDisc(c, Pal::Grey);
        GlyphCross(c, Pal::White);
    });
    // 13 favourite
    v.push_back([](TIconCanvas &c) {
        QPainterPath p;
        p.moveTo(7.5, 14);
        // A closed heart made of two mirrored cubics that meet at (7.5, 3.5) and at the point
        // (7.5, 14). Control points outside 0 to 15 only shape the curve.
        p.cubicTo(-3, 6, 3, -2, 7.5, 3.5);
        p.cubicTo(12, -2, 18, 6, 7.5, 14);
        c.Path(p, Pal::Pink.Dark, Pal::Pink.Mid);
        c.Arc(4.5, 5.5, 2, 110, 70, Pal::Pink.Light, 1.2);
    });
    // 14 pin
    v.push_back([](TIconCanvas &c) {
        c.Line(7.5, 9, 7.5, 15, Pal::Lead, 1.2);
        c.Ellipse(2, 0, 11, 11, Pal::Red.Dark, Pal::Red.Mid);
        c.Ellipse(4, 2, 4, 4, QColor(), Pal::Red.Light);
    });
    // 15 time
    v.push_back([](TIconCanvas &c) {
        c.Ellipse(0, 0, 16, 16, Pal::Teal.Dark, Pal::Teal.Mid);
        c.Ellipse(2, 2, 12, 12, QColor(), Pal::White);
        c.Line(7.5, 7.5, 7.5, 3.5, Pal::Slate, 1.3);
        c.Line(7.5, 7.5, 10.5, 9.5, Pal::Slate, 1.3);
    });
    return v;
}

std::vector<TIconPainter> LogIcons()
{
    // The vector starts with lgiCount empty std::function entries, and each assignment below fills
    // one of them by enumerator. An enumerator without an assignment here stays empty.
    std::vector<TIconPainter> v(lgiCount);
    v[lgiWarning] = [](TIconCanvas &c) {
        // A closed triangle from the apex (7.5, 0.5) to a base at row 14.5. The exclamation is
        // placed from row 4 so that it fits inside the narrowing top.
        QPainterPath p;
        p.moveTo(7.5, 0.5);
        p.lineTo(15, 14.5);
        p.lineTo(0, 14.5);
        p.closeSubpath();
        c.Path(p, Pal::Yellow.Dark, Pal::Yellow.Mid);
        GlyphExclamation(c, Pal::Ink, 4);
    };
    v[lgiError] = [](TIconCanvas &c) {
        PicDisc(c, Pal::Red);
        GlyphCross(c, Pal::White);
    };
    v[lgiInformation] = [](TIconCanvas &c) {
        PicDisc(c, Pal::Blue);
        GlyphInfo(c, Pal::White);
    };
    v[lgiConfirmation] = [](TIconCanvas &c) {
        PicDisc(c, Pal::Blue);
        GlyphQuestion(c, Pal::White);
    };
    v[lgiMessage] = [](TIconCanvas &c) {
        QPainterPath p;
        // A rounded bubble, then the tail triangle below it. The paper fill at row 11, x 4 to 6,
        // covers the bubble's bottom outline where the tail joins, so the two read as one shape.
        p.addRoundedRect(QRectF(0, 1, 15, 10), 2.5, 2.5);
        c.Path(p, Pal::Grey.Dark, Pal::Paper);
        c.Poly({{3, 10}, {3, 14}, {7, 10}}, Pal::Grey.Dark, Pal::Paper);
        c.Fill(4, 11, 3, 1, Pal::Paper);
        c.Fill(3, 4, 9, 1, Pal::Lead);
        c.Fill(3, 7, 6, 1, Pal::Lead);
    };
    v[lgiSuccess] = [](TIconCanvas &c) {
        PicDisc(c, Pal::Green);
        GlyphCheck(c, Pal::White);
    };
    v[lgiStart] = [](TIconCanvas &c) {
        PicDisc(c, Pal::Green);
        // The play triangle uses white for both pen and fill.
        c.Poly({{5.5, 3.5}, {11.5, 7.5}, {5.5, 11.5}}, Pal::White, Pal::White);
    };
    v[lgiEnd] = [](TIconCanvas &c) {
        PicDisc(c, Pal::Grey);
        c.Fill(5, 5, 6, 6, Pal::White);
    };
    return v;
}

std::vector<TIconPainter> ParamIcons()
{
    // Sized by pmiCount and filled by enumerator, like LogIcons.
    std::vector<TIconPainter> v(pmiCount);
    v[pmiNoBaseParamLink] = [](TIconCanvas &c) { Chain(c, 5, true, Pal::Grey); };
    v[pmiNominal] = [](TIconCanvas &c) { Tag(c, 3, 10); };
    v[pmiNoLinkNominal] = [](TIconCanvas &c) {
        // Stacks the broken chain at the top, at row 1, above a short tag over rows 9 to 15.
        Chain(c, 1, true, Pal::Grey);
        Tag(c, 9, 7);
    };
    v[pmiBaseParamLink] = [](TIconCanvas &c) { Chain(c, 5, false, Pal::Green); };
    v[pmiParam] = [](TIconCanvas &c) { PicGauge(c, Pal::Blue); };
    v[pmiBaseParam] = [](TIconCanvas &c) {
        PicGauge(c, Pal::Orange);
        // The orange band over rows 12 to 15 is what sets the base parameter apart from the plain
        // blue gauge.
        c.Box(0, 12, 16, 4, Pal::Orange.Dark, Pal::Orange.Mid);
    };
    return v;
}

std::vector<TIconPainter> FilterIcons()
{
    // Sized by fliCount and filled by enumerator.
    std::vector<TIconPainter> v(fliCount);
    v[fliFilter] = [](TIconCanvas &c) { Funnel(c); };
    v[fliFilterType] = [](TIconCanvas &c) {
        // The funnel is shifted one pixel left so that the small dark triangle at x 10 to 15, rows
        // 11 to 14, sits beside its stem.
        Funnel(c, -1);
        c.Poly({{10, 11}, {15, 11}, {12.5, 14}}, Pal::Lead, Pal::Lead);
    };
    v[fliFilterReset] = [](TIconCanvas &c) {
        Funnel(c);
        c.BadgeCross(Pal::Red.Mid);
    };
    // The matched text (the marked block) at the start of a line, or inside it.
    v[fliStarting] = [](TIconCanvas &c) {
        // The highlighted block sits at the left edge with the line running on to its right.
        c.Box(0, 4, 8, 8, Pal::Orange.Dark, Pal::Yellow.Mid);
        c.Fill(2, 7, 4, 2, Pal::Slate);
        c.Fill(9, 7, 7, 2, Pal::Lead);
    };
    // Line pieces on both sides of the block mark a match in the middle of a line.
    v[fliContaining] = [](TIconCanvas &c) {
        c.Fill(0, 7, 3, 2, Pal::Lead);
        c.Box(4, 4, 8, 8, Pal::Orange.Dark, Pal::Yellow.Mid);
        c.Fill(6, 7, 4, 2, Pal::Slate);
        c.Fill(13, 7, 3, 2, Pal::Lead);
    };
    return v;
}

} // namespace KVIcons

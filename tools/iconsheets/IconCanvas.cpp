/*
 * Provides a drawing canvas for 16 by 16 icons and a function that joins such icons into one sheet
 * image. TIconCanvas borrows a QPainter and never owns it. Whole-pixel boxes go through fillRect.
 * Outlined shapes are shifted by half a pixel so that a 1 pixel pen falls on pixel centres. Pen
 * and brush set by one helper stay on the painter for later calls. The badge helpers first erase a
 * round area to transparent and then draw into it, so they must come after the picture they cover.
 */
#include "tools/iconsheets/IconCanvas.h"

#include <QtMath>

namespace KVIcons {

namespace Pal {
const QColor Ink(0x24, 0x1f, 0x31);
const QColor Slate(0x3d, 0x38, 0x46);
const QColor Lead(0x77, 0x76, 0x7b);
const QColor Metal(0x9a, 0x99, 0x96);
const QColor Silver(0xc0, 0xbf, 0xbc);
const QColor Paper(0xf6, 0xf5, 0xf4);
const QColor White(0xff, 0xff, 0xff);
// Brace order fills Dark, Mid, Light, matching the field order of THue.
const THue Red{QColor(0xa5, 0x1d, 0x2d), QColor(0xe0, 0x1b, 0x24), QColor(0xf6, 0x61, 0x51)};
const THue Orange{QColor(0xc6, 0x46, 0x00), QColor(0xff, 0x78, 0x00), QColor(0xff, 0xbe, 0x6f)};
const THue Yellow{QColor(0xc0, 0x80, 0x00), QColor(0xf6, 0xd3, 0x2d), QColor(0xf9, 0xf0, 0x6b)};
const THue Green{QColor(0x1f, 0x8a, 0x55), QColor(0x33, 0xd1, 0x7a), QColor(0x8f, 0xf0, 0xa4)};
const THue Teal{QColor(0x1c, 0x7c, 0x8c), QColor(0x33, 0xc7, 0xde), QColor(0xa4, 0xe4, 0xef)};
const THue Blue{QColor(0x1a, 0x5f, 0xb4), QColor(0x35, 0x84, 0xe4), QColor(0x99, 0xc1, 0xf1)};
const THue Purple{QColor(0x61, 0x35, 0x83), QColor(0x91, 0x41, 0xac), QColor(0xdc, 0x8a, 0xdd)};
const THue Brown{QColor(0x63, 0x45, 0x2c), QColor(0x98, 0x6a, 0x44), QColor(0xcd, 0xab, 0x8f)};
const THue Grey{QColor(0x5e, 0x5c, 0x64), QColor(0x9a, 0x99, 0x96), QColor(0xde, 0xdd, 0xda)};
const THue Pink{QColor(0xa3, 0x2b, 0x6a), QColor(0xe6, 0x5c, 0x9f), QColor(0xf6, 0xb3, 0xd3)};
const THue Copper{QColor(0x9c, 0x4a, 0x12), QColor(0xd9, 0x77, 0x2b), QColor(0xf0, 0xb2, 0x7a)};
} // namespace Pal

const std::vector<THue> &ShapeHues()
{
    // Built once on first call; an entry's position is its sheet position, sixteen entries in all.
    static const std::vector<THue> hues = {
        Pal::Red,
        Pal::Orange,
        Pal::Yellow,
        {QColor(0x4f, 0x8a, 0x10), QColor(0x97, 0xd6, 0x3a), QColor(0xcd, 0xf2, 0x9a)}, // lime
        Pal::Green,
        {QColor(0x0f, 0x70, 0x62), QColor(0x26, 0xb5, 0xa0), QColor(0x8f, 0xe3, 0xd5)}, // teal
        Pal::Teal,                                                                     // cyan
        Pal::Blue,
        {QColor(0x35, 0x33, 0x9a), QColor(0x5e, 0x5c, 0xe6), QColor(0xb3, 0xb2, 0xf5)}, // indigo
        Pal::Purple,
        {QColor(0x8f, 0x1f, 0x82), QColor(0xd4, 0x3f, 0xc6), QColor(0xf0, 0xa6, 0xe8)}, // magenta
        Pal::Pink,
        Pal::Brown,
        Pal::Grey,
        {QColor(0x5e, 0x5c, 0x64), QColor(0x3d, 0x38, 0x46), QColor(0x77, 0x76, 0x7b)}, // dark
        {QColor(0x77, 0x76, 0x7b), QColor(0xf6, 0xf5, 0xf4), QColor(0xff, 0xff, 0xff)}, // light
    };
    return hues;
}

// Antialiasing stays on for the painter's whole life; integer fillRect calls still cover exact
// whole pixels.
TIconCanvas::TIconCanvas(QPainter &APainter) : FP(APainter)
{
    FP.setRenderHint(QPainter::Antialiasing, true);
}

void TIconCanvas::Pixel(int AX, int AY, const QColor &AColor)
{
    FP.fillRect(AX, AY, 1, 1, AColor);
}

void TIconCanvas::Fill(int AX, int AY, int AW, int AH, const QColor &AColor)
{
    FP.fillRect(AX, AY, AW, AH, AColor);
}

// The fill goes first so that the border strips overwrite its edge pixels.
void TIconCanvas::Box(int AX, int AY, int AW, int AH, const QColor &AStroke, const QColor &AFill)
{
    if (AFill.isValid())
        FP.fillRect(AX, AY, AW, AH, AFill);
    if (AStroke.isValid()) {
        FP.fillRect(AX, AY, AW, 1, AStroke);
        FP.fillRect(AX, AY + AH - 1, AW, 1, AStroke);
        // Side strips start one row down and are AH-2 tall so corners are not painted twice; for
        // AY=0, AH=3 the sides cover only row 1.
        FP.fillRect(AX, AY + 1, 1, AH - 2, AStroke);
        FP.fillRect(AX + AW - 1, AY + 1, 1, AH - 2, AStroke);
    }
}

// An invalid colour turns off the pen or brush, so callers pass QColor() to get stroke-only or
// fill-only shapes.
static void SetPenBrush(QPainter &AP, const QColor &AStroke, const QColor &AFill, double AWidth)
{
    if (AStroke.isValid()) {
        QPen pen(AStroke, AWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        AP.setPen(pen);
    } else {
        AP.setPen(Qt::NoPen);
    }
    AP.setBrush(AFill.isValid() ? QBrush(AFill) : QBrush(Qt::NoBrush));
}

void TIconCanvas::RoundBox(int AX, int AY, int AW, int AH, double AR, const QColor &AStroke, const QColor &AFill)
{
    SetPenBrush(FP, AStroke, AFill, 1.0);
    // With a stroke, the rectangle is inset to pixel centres and shrunk by one; for AX=2, AW=5 it
    // spans 2.5 to 6.5, so the 1 pixel pen covers pixels 2 to 6 exactly.
    const QRectF r = AStroke.isValid() ? QRectF(AX + 0.5, AY + 0.5, AW - 1, AH - 1) : QRectF(AX, AY, AW, AH);
    FP.drawRoundedRect(r, AR, AR);
}

void TIconCanvas::Ellipse(int AX, int AY, int AW, int AH, const QColor &AStroke, const QColor &AFill)
{
    SetPenBrush(FP, AStroke, AFill, 1.0);
    const QRectF r = AStroke.isValid() ? QRectF(AX + 0.5, AY + 0.5, AW - 1, AH - 1) : QRectF(AX, AY, AW, AH);
    FP.drawEllipse(r);
}

void TIconCanvas::Line(double AX1, double AY1, double AX2, double AY2, const QColor &AColor, double AWidth)
{
    // Fast path for whole, axis-aligned, 1 pixel lines: fillRect includes both ends, so (3,5) to
    // (3,9) becomes fillRect(3,5,1,5), rows 5 to 9.
    const bool whole = AX1 == qFloor(AX1) && AY1 == qFloor(AY1) && AX2 == qFloor(AX2) && AY2 == qFloor(AY2);
    if (whole && AWidth == 1.0 && (AX1 == AX2 || AY1 == AY2)) {
        const int x = int(qMin(AX1, AX2));
        const int y = int(qMin(AY1, AY2));
        FP.fillRect(x, y, int(qAbs(AX2 - AX1)) + 1, int(qAbs(AY2 - AY1)) + 1, AColor);
        return;
    }
    QPen pen(AColor, AWidth);
    pen.setCapStyle(Qt::RoundCap);
    // Only the pen changes here; the brush from an earlier call stays set.
    FP.setPen(pen);
    FP.drawLine(QPointF(AX1 + 0.5, AY1 + 0.5), QPointF(AX2 + 0.5, AY2 + 0.5));
}

void TIconCanvas::Poly(std::initializer_list<QPointF> APoints, const QColor &AStroke, const QColor &AFill,
                       bool AClosed)
{
    QPolygonF poly;
    for (const QPointF &p : APoints)
        poly << p + QPointF(0.5, 0.5);
    // An open polyline is never filled, whatever AFill is.
    SetPenBrush(FP, AStroke, AClosed ? AFill : QColor(), 1.0);
    if (AClosed)
        FP.drawPolygon(poly);
    else
        FP.drawPolyline(poly);
}

void TIconCanvas::Path(const QPainterPath &APath, const QColor &AStroke, const QColor &AFill, double AWidth)
{
    SetPenBrush(FP, AStroke, AFill, AWidth);
    // translated returns a shifted copy, so the caller's path keeps its pixel-centre coordinates.
    FP.drawPath(APath.translated(0.5, 0.5));
}

void TIconCanvas::Arc(double ACX, double ACY, double AR, double AStart, double ASpan, const QColor &AColor,
                      double AWidth)
{
    QPainterPath path;
    const QRectF r(ACX - AR, ACY - AR, 2 * AR, 2 * AR);
    // arcMoveTo starts the path at the arc's first point, so no line is drawn from the path's
    // origin; angles are in degrees, positive counter-clockwise.
    path.arcMoveTo(r, AStart);
    path.arcTo(r, AStart, ASpan);
    Path(path, AColor, QColor(), AWidth);
}

// Clears a ring around the badge so that it stands apart from the picture.
void TIconCanvas::BadgeDisc(const QColor &AColor)
{
    FP.save();
    // save and restore keep Clear mode from reaching later drawing. The erased disc (diameter 9.8
    // at 7.6) is wider than the coloured disc (7.4 at 8.8), which leaves a transparent ring about
    // 1.2 pixels wide.
    FP.setCompositionMode(QPainter::CompositionMode_Clear);
    FP.setPen(Qt::NoPen);
    FP.setBrush(Qt::black);
    FP.drawEllipse(QRectF(7.6, 7.6, 9.8, 9.8));
    FP.restore();
    FP.setPen(Qt::NoPen);
    FP.setBrush(AColor);
    FP.drawEllipse(QRectF(8.8, 8.8, 7.4, 7.4));
}

void TIconCanvas::BadgePlus(const QColor &AColor)
{
    BadgeDisc(AColor);
    // Bars span 10 to 14 and cross at pixel (12,12), the badge centre.
    Fill(10, 12, 5, 1, Pal::White);
    Fill(12, 10, 1, 5, Pal::White);
}

void TIconCanvas::BadgeInfo(const QColor &AColor)
{
    BadgeDisc(AColor);
    // A dot at row 10 and a stem over rows 12 to 14, with row 11 left empty.
    Fill(12, 10, 1, 1, Pal::White);
    Fill(12, 12, 1, 3, Pal::White);
}

void TIconCanvas::BadgeMinus(const QColor &AColor)
{
    BadgeDisc(AColor);
    Fill(10, 12, 5, 1, Pal::White);
}

void TIconCanvas::BadgeCross(const QColor &AColor)
{
    BadgeDisc(AColor);
    // These coordinates are not whole, so they take the anti-aliased branch of Line.
    Line(10.5, 10.5, 13.5, 13.5, Pal::White, 1.2);
    Line(13.5, 10.5, 10.5, 13.5, Pal::White, 1.2);
}

void TIconCanvas::BadgeCheck(const QColor &AColor)
{
    BadgeDisc(AColor);
    QPainterPath p;
    p.moveTo(10.2, 12.2);
    p.lineTo(11.6, 13.6);
    p.lineTo(14.0, 10.6);
    Path(p, Pal::White, QColor(), 1.2);
}

void TIconCanvas::BadgeArrowIn(const QColor &AColor)
{
    BadgeDisc(AColor);
    // The stem covers rows 10 to 13; the open chevron's tip at (12,14) points down.
    Fill(12, 10, 1, 4, Pal::White);
    Poly({{10, 12}, {12, 14}, {14, 12}}, Pal::White, QColor(), false);
}

void TIconCanvas::BadgeArrowOut(const QColor &AColor)
{
    BadgeDisc(AColor);
    // The stem covers rows 11 to 14; the chevron's tip at (12,10) points up.
    Fill(12, 11, 1, 4, Pal::White);
    Poly({{10, 12}, {12, 10}, {14, 12}}, Pal::White, QColor(), false);
}

void TIconCanvas::BadgeLens()
{
    FP.save();
    FP.setCompositionMode(QPainter::CompositionMode_Clear);
    // The 3 pixel pen widens the erased area around both the glass and the handle before Magnifier
    // draws into it.
    FP.setPen(QPen(Qt::black, 3.0));
    FP.setBrush(Qt::black);
    FP.drawEllipse(QRectF(8.0, 6.5, 6.5, 6.5));
    FP.drawLine(QPointF(13.5, 12.0), QPointF(15.5, 14.5));
    FP.restore();
    Magnifier(8, 7, 6);
}

void TIconCanvas::Folder(const THue &AHue)
{
    // The back piece carries the tab from x 5 to 7; the light front panel from row 6 covers its
    // lower part.
    Poly({{1, 2}, {5, 2}, {7, 4}, {14, 4}, {14, 13}, {1, 13}}, AHue.Dark, AHue.Mid);
    Poly({{1, 6}, {14, 6}, {14, 13}, {1, 13}}, AHue.Dark, AHue.Light);
}

void TIconCanvas::Magnifier(int AX, int AY, int ASize)
{
    // The handle is drawn first so that the glass ellipse covers its inner end. For ASize 6 the
    // highlight arc has radius 1 and sweeps 100 to 170 degrees.
    Line(AX + ASize - 1.2, AY + ASize - 1.2, AX + ASize + 1.2, AY + ASize + 1.2, Pal::Slate, 2.2);
    Ellipse(AX, AY, ASize, ASize, Pal::Slate, QColor(0xd7, 0xe8, 0xfa));
    Arc(AX + ASize / 2.0 - 0.5, AY + ASize / 2.0 - 0.5, ASize / 2.0 - 2.0, 100, 70, Pal::White, 1.0);
}

void TIconCanvas::Sheet(int AX, int AY, int AW, int AH)
{
    // The top right corner is cut off three pixels along each edge; the second triangle fills that
    // cut as the fold.
    Poly({{double(AX), double(AY)},
          {double(AX + AW - 4), double(AY)},
          {double(AX + AW - 1), double(AY + 3)},
          {double(AX + AW - 1), double(AY + AH - 1)},
          {double(AX), double(AY + AH - 1)}},
         Pal::Lead, Pal::White);
    Poly({{double(AX + AW - 4), double(AY)},
          {double(AX + AW - 4), double(AY + 3)},
          {double(AX + AW - 1), double(AY + 3)}},
         Pal::Lead, Pal::Grey.Light);
}

void TIconCanvas::Star(double ACX, double ACY, double AOuter, double AInner, const QColor &AStroke,
                       const QColor &AFill)
{
    QPolygonF poly;
    // Ten points alternate outer and inner radius every 36 degrees. The first point is at -90
    // degrees, which is straight up because y grows downward.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? AOuter : AInner;
        const double a = qDegreesToRadians(-90.0 + 36.0 * i);
        poly << QPointF(ACX + 0.5 + r * qCos(a), ACY + 0.5 + r * qSin(a));
    }
    SetPenBrush(FP, AStroke, AFill, 1.0);
    FP.drawPolygon(poly);
}

QImage MakeSheet(const std::vector<TIconPainter> &AIcons, int AColumns)
{
    const int count = int(AIcons.size());
    // Rounds up, so 17 icons in 8 columns take 3 rows.
    const int rows = (count + AColumns - 1) / AColumns;
    QImage sheet(AColumns * 16, rows * 16, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter sp(&sheet);
    for (int i = 0; i < count; ++i) {
        // Each icon gets its own transparent tile and its own canvas. Clear-mode badges therefore
        // erase only that icon, and pen or brush state never carries over to the next icon.
        QImage tile(16, 16, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        {
            QPainter p(&tile);
            TIconCanvas c(p);
            AIcons[i](c);
        }
        sp.drawImage((i % AColumns) * 16, (i / AColumns) * 16, tile);
    }
    sp.end();
    // Converts the image from premultiplied to straight alpha before returning it.
    return sheet.convertToFormat(QImage::Format_ARGB32);
}

} // namespace KVIcons

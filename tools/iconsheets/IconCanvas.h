#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <functional>
#include <initializer_list>
#include <vector>

// Drawing helpers for 16 by 16 icons.
//
// Coordinates name pixels: (x, y) is the pixel in column x and row y. Lines
// and outlines run through pixel centres with a 1 pixel pen, so horizontal
// and vertical strokes stay crisp; slanted strokes and curves are
// anti-aliased. Filled boxes cover whole pixels.

namespace KVIcons {

// One colour family: an outline tone, a body tone and a light tone.
struct THue
{
    QColor Dark;
    QColor Mid;
    QColor Light;
};

// The palette every sheet draws from.
namespace Pal {
extern const QColor Ink;      // dark outlines of neutral objects
extern const QColor Slate;    // chip bodies and dark parts
extern const QColor Lead;     // wires and leads
extern const QColor Metal;    // pins, metal parts
extern const QColor Silver;   // light metal
extern const QColor Paper;    // light surfaces
extern const QColor White;
extern const THue Red, Orange, Yellow, Green, Teal, Blue, Purple, Brown, Grey, Pink, Copper;
}

// The sixteen colours of the generic project shapes, in sheet order.
const std::vector<THue> &ShapeHues();

class TIconCanvas
{
public:
    explicit TIconCanvas(QPainter &APainter);

    QPainter &Painter() { return FP; }

    void Pixel(int AX, int AY, const QColor &AColor);
    // A box of whole pixels; AStroke (if valid) is its 1 pixel border.
    void Box(int AX, int AY, int AW, int AH, const QColor &AStroke, const QColor &AFill = QColor());
    void Fill(int AX, int AY, int AW, int AH, const QColor &AColor);
    // A rounded box covering the pixels AX..AX+AW-1, AY..AY+AH-1.
    void RoundBox(int AX, int AY, int AW, int AH, double AR, const QColor &AStroke,
                  const QColor &AFill = QColor());
    // An ellipse covering the pixels AX..AX+AW-1, AY..AY+AH-1.
    void Ellipse(int AX, int AY, int AW, int AH, const QColor &AStroke, const QColor &AFill = QColor());
    // A line from pixel centre to pixel centre; crisp when straight.
    void Line(double AX1, double AY1, double AX2, double AY2, const QColor &AColor, double AWidth = 1.0);
    // A polygon or polyline through pixel centres.
    void Poly(std::initializer_list<QPointF> APoints, const QColor &AStroke, const QColor &AFill = QColor(),
              bool AClosed = true);
    // A path in pixel-centre coordinates.
    void Path(const QPainterPath &APath, const QColor &AStroke, const QColor &AFill = QColor(),
              double AWidth = 1.0);
    // An arc of the circle with centre (ACX, ACY) (pixel centres) and radius
    // AR, from AStart degrees sweeping ASpan degrees (counter-clockwise).
    void Arc(double ACX, double ACY, double AR, double AStart, double ASpan, const QColor &AColor,
             double AWidth = 1.0);

    // Small overlay badges in the lower right corner (7 by 7 pixels at 9,9).
    void BadgeDisc(const QColor &AColor); // the badge's disc alone
    void BadgeInfo(const QColor &AColor);
    void BadgePlus(const QColor &AColor);
    void BadgeMinus(const QColor &AColor);
    void BadgeCross(const QColor &AColor);
    void BadgeCheck(const QColor &AColor);
    void BadgeArrowIn(const QColor &AColor);  // arrow pointing down
    void BadgeArrowOut(const QColor &AColor); // arrow pointing up
    void BadgeLens();                         // magnifier

    // Common pictures used by several sheets.
    void Folder(const THue &AHue);
    void Magnifier(int AX, int AY, int ASize); // glass at (AX, AY) of ASize pixels with a handle
    void Sheet(int AX, int AY, int AW, int AH); // a sheet of paper with a folded corner
    void Star(double ACX, double ACY, double AOuter, double AInner, const QColor &AStroke,
              const QColor &AFill);

private:
    QPainter &FP;
};

// Pictures drawn on several sheets; each fills the whole 16 by 16 tile.
void PicModule(TIconCanvas &c, const THue &AHue);
void PicThermometer(TIconCanvas &c);
void PicMicrophone(TIconCanvas &c);
void PicSolarPanel(TIconCanvas &c);
void PicCar(TIconCanvas &c, const THue &AHue);
void PicHouse(TIconCanvas &c, const THue &ARoof);
void PicBox3D(TIconCanvas &c, const THue &AHue); // an isometric box
void PicGear(TIconCanvas &c, const THue &AHue);
void PicGauge(TIconCanvas &c, const THue &AHue);
void PicDisc(TIconCanvas &c, const THue &AHue);
void GlyphQuestion(TIconCanvas &c, const QColor &AColor);
void GlyphExclamation(TIconCanvas &c, const QColor &AColor, int ATop = 3);
void GlyphCheck(TIconCanvas &c, const QColor &AColor);
void GlyphCross(TIconCanvas &c, const QColor &AColor);
void GlyphInfo(TIconCanvas &c, const QColor &AColor);

using TIconPainter = std::function<void(TIconCanvas &)>;

// Draws every icon into its 16 by 16 tile, AColumns tiles a row, row by row;
// trailing tiles of the last row stay transparent.
QImage MakeSheet(const std::vector<TIconPainter> &AIcons, int AColumns);

// Sheets, in the index order of app/core/KVImageIndex.h.
std::vector<TIconPainter> ElementClassIcons();
std::vector<TIconPainter> StorageIcons();
std::vector<TIconPainter> ProjectIcons();
std::vector<TIconPainter> NoteMarkerIcons();
std::vector<TIconPainter> LogIcons();
std::vector<TIconPainter> ParamIcons();
std::vector<TIconPainter> FilterIcons();
std::vector<TIconPainter> MainToolIcons();

// The application icon at ASize by ASize pixels.
QImage AppIcon(int ASize);

} // namespace KVIcons

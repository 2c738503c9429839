#pragma once

#include <QList>
#include <QRect>
#include <Qt>

class QMdiArea;

// Arrangements of the workspace's child windows that the workspace itself
// does not offer.

// The frames of ACount windows tiled in AArea. Qt::Horizontal stacks the
// windows one below the other, each as wide as the area; Qt::Vertical puts
// them side by side, each as high as the area. When the strips would become
// narrower than AMinExtent or than the windows' minimum size AMinimum, the
// windows are spread over several columns (rows) instead; the last column
// (row) may hold fewer windows, which then share its height (width). When
// the frames fit at their minimum size they cover the area without gaps.
// When even then there is not room for all side by side, each frame keeps
// its minimum size and is moved back inside the area, so that the frames
// overlap but none leaves the area (unless the minimum size itself is
// larger than the area; such a frame starts at the area's top left).
QList<QRect> KVTileRects(const QRect &AArea, int ACount, Qt::Orientation AOrientation, int AMinExtent = 120,
                         const QSize &AMinimum = QSize());

// Tiles the windows that are not minimised, in their stacking order (the
// active one first), over the workspace less the row of minimised windows,
// honouring the largest minimum size among them.
void KVTileSubWindows(QMdiArea *AArea, Qt::Orientation AOrientation);

// Lines the minimised windows up along the bottom edge of the workspace,
// left to right, starting a new row above when a row is full.
void KVArrangeMinimizedSubWindows(QMdiArea *AArea);

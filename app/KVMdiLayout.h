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
// narrower than AMinExtent, the windows are spread over several columns
// (rows) instead; the last column (row) may hold fewer windows, which then
// share its height (width). The frames cover the area without gaps.
QList<QRect> KVTileRects(const QRect &AArea, int ACount, Qt::Orientation AOrientation, int AMinExtent = 120);

// Tiles the windows that are not minimised, in their stacking order (the
// active one first), over the workspace less the row of minimised windows.
void KVTileSubWindows(QMdiArea *AArea, Qt::Orientation AOrientation);

// Lines the minimised windows up along the bottom edge of the workspace,
// left to right, starting a new row above when a row is full.
void KVArrangeMinimizedSubWindows(QMdiArea *AArea);

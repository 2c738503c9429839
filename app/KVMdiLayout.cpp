#include "app/KVMdiLayout.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// Splits ATotal into ACount parts that differ by at most one.
int PartStart(int ATotal, int ACount, int AIndex)
{
    return int((qint64(ATotal) * AIndex) / ACount);
}

QList<QMdiSubWindow *> Windows(QMdiArea *AArea, bool AMinimized)
{
    QList<QMdiSubWindow *> windows;
    const auto all = AArea->subWindowList(QMdiArea::StackingOrder);
    // Stacking order lists the top window last; the active one goes first.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        QMdiSubWindow *window = *it;
        if (window->isVisible() && window->isMinimized() == AMinimized)
            windows << window;
    }
    return windows;
}

// The height taken by the rows of minimised windows at the bottom.
int MinimizedRowsHeight(QMdiArea *AArea, const QList<QMdiSubWindow *> &AMinimized)
{
    if (AMinimized.isEmpty())
        return 0;
    const QSize icon = AMinimized.first()->size();
    const int perRow = std::max(1, AArea->viewport()->width() / std::max(1, icon.width()));
    const int rows = int((AMinimized.size() + perRow - 1) / perRow);
    return rows * icon.height();
}

} // namespace

QList<QRect> KVTileRects(const QRect &AArea, int ACount, Qt::Orientation AOrientation, int AMinExtent,
                         const QSize &AMinimum)
{
    QList<QRect> rects;
    if (ACount <= 0 || AArea.isEmpty())
        return rects;
    const bool horizontal = AOrientation == Qt::Horizontal;
    // Along: the direction in which the strips follow each other.
    const int along = horizontal ? AArea.height() : AArea.width();
    const int across = horizontal ? AArea.width() : AArea.height();
    const QSize minimum = AMinimum.expandedTo(QSize(0, 0));
    const int minAlong = std::max(1, std::max(AMinExtent, horizontal ? minimum.height() : minimum.width()));
    const int minAcross = std::max(1, horizontal ? minimum.width() : minimum.height());
    int perLine = std::max(1, std::min(ACount, along / minAlong));
    int lines = (ACount + perLine - 1) / perLine;
    // More lines than fit across: as many lines as fit, the windows of a
    // line overlapping along it.
    const int maxLines = std::max(1, across / minAcross);
    if (lines > maxLines) {
        lines = maxLines;
        perLine = (ACount + lines - 1) / lines;
    }
    const int sizeAlong = horizontal ? minimum.height() : minimum.width();
    for (int line = 0; line < lines; ++line) {
        const int first = line * perLine;
        const int inLine = std::min(perLine, ACount - first);
        // Across: a line wider than the area (the minimum is) starts at its edge.
        const int a0 = across / lines >= minAcross ? PartStart(across, lines, line) : 0;
        const int a1 = std::max(PartStart(across, lines, line + 1), a0 + minAcross);
        // Along: strips sharing the line, or, when they cannot, frames of
        // the minimum size whose starts are spread over the line.
        const bool overlap = inLine * sizeAlong > along;
        for (int i = 0; i < inLine; ++i) {
            int b0 = PartStart(along, inLine, i);
            int b1 = PartStart(along, inLine, i + 1);
            if (overlap) {
                b0 = inLine > 1 ? PartStart(std::max(0, along - sizeAlong), inLine - 1, i) : 0;
                b1 = b0 + sizeAlong;
            }
            rects << (horizontal ? QRect(AArea.left() + a0, AArea.top() + b0, a1 - a0, b1 - b0)
                                 : QRect(AArea.left() + b0, AArea.top() + a0, b1 - b0, a1 - a0));
        }
    }
    return rects;
}

void KVTileSubWindows(QMdiArea *AArea, Qt::Orientation AOrientation)
{
    const QList<QMdiSubWindow *> minimized = Windows(AArea, true);
    QList<QMdiSubWindow *> windows = Windows(AArea, false);
    if (windows.isEmpty())
        return;
    QRect area = AArea->viewport()->rect();
    area.setBottom(area.bottom() - MinimizedRowsHeight(AArea, minimized));
    QMdiSubWindow *active = AArea->activeSubWindow();
    for (QMdiSubWindow *window : windows) {
        if (window->isMaximized())
            window->showNormal();
    }
    // A frame never becomes smaller than its own minimum size nor than
    // what its contents need.
    QSize minimum(0, 0);
    for (QMdiSubWindow *window : windows)
        minimum = minimum.expandedTo(window->minimumSize()).expandedTo(window->minimumSizeHint());
    const QList<QRect> rects = KVTileRects(area, int(windows.size()), AOrientation, 120, minimum);
    for (int i = 0; i < windows.size(); ++i)
        windows.at(i)->setGeometry(rects.at(i));
    if (active)
        AArea->setActiveSubWindow(active);
}

void KVArrangeMinimizedSubWindows(QMdiArea *AArea)
{
    const QList<QMdiSubWindow *> minimized = Windows(AArea, true);
    const QRect area = AArea->viewport()->rect();
    int x = area.left();
    int y = area.bottom() + 1;
    int rowHeight = 0;
    bool rowStarted = false;
    for (QMdiSubWindow *window : minimized) {
        const QSize size = window->size();
        if (rowStarted && x + size.width() > area.right() + 1) {
            x = area.left();
            y -= rowHeight;
            rowHeight = 0;
            rowStarted = false;
        }
        if (!rowStarted) {
            rowHeight = size.height();
            rowStarted = true;
        }
        window->move(x, y - rowHeight);
        x += size.width();
    }
}

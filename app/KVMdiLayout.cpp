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

QList<QRect> KVTileRects(const QRect &AArea, int ACount, Qt::Orientation AOrientation, int AMinExtent)
{
    QList<QRect> rects;
    if (ACount <= 0 || AArea.isEmpty())
        return rects;
    const bool horizontal = AOrientation == Qt::Horizontal;
    // Along: the direction in which the strips follow each other.
    const int along = horizontal ? AArea.height() : AArea.width();
    const int across = horizontal ? AArea.width() : AArea.height();
    const int perLine = std::max(1, std::min(ACount, along / std::max(1, AMinExtent)));
    const int lines = (ACount + perLine - 1) / perLine;
    for (int line = 0; line < lines; ++line) {
        const int first = line * perLine;
        const int inLine = std::min(perLine, ACount - first);
        const int a0 = PartStart(across, lines, line);
        const int a1 = PartStart(across, lines, line + 1);
        for (int i = 0; i < inLine; ++i) {
            const int b0 = PartStart(along, inLine, i);
            const int b1 = PartStart(along, inLine, i + 1);
            if (horizontal)
                rects << QRect(AArea.left() + a0, AArea.top() + b0, a1 - a0, b1 - b0);
            else
                rects << QRect(AArea.left() + b0, AArea.top() + a0, b1 - b0, a1 - a0);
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
    const QList<QRect> rects = KVTileRects(area, int(windows.size()), AOrientation);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *window = windows.at(i);
        if (window->isMaximized())
            window->showNormal();
        const QSize minimum = window->minimumSize();
        QRect rect = rects.at(i);
        rect.setSize(rect.size().expandedTo(minimum));
        window->setGeometry(rect);
    }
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

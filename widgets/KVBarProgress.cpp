/*
 * Drives a QProgressBar from engine progress calls: the range is set at start, pending non-input
 * events are processed only every FRedrawStep positions or at the maximum, and hiding rewinds the
 * bar.
 */
#include "widgets/KVBarProgress.h"

#include <QApplication>
#include <QProgressBar>
#include <algorithm>

void TKVBarProgress::InitProgress(int AMin, int AMax, TProgressInfoType, int APos)
{
    FBar.setRange(AMin, std::max(AMin, AMax));
    FBar.setValue(APos);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TKVBarProgress::ChangeProgress(int APos)
{
    FBar.setValue(APos);
    if (APos % FRedrawStep == 0 || APos == FBar.maximum())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TKVBarProgress::HideProgress()
{
    FBar.setValue(FBar.minimum());
}

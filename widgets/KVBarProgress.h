#pragma once

#include "core/KVProgress.h"

class QProgressBar;

// Progress of an engine shown on a window's own progress bar. The bar is
// redrawn every ARedrawStep positions and at the end, not for every row.
class TKVBarProgress final : public IKVProgress
{
public:
    TKVBarProgress(QProgressBar &ABar, int ARedrawStep) : FBar(ABar), FRedrawStep(ARedrawStep > 0 ? ARedrawStep : 1) {}
    void InitProgress(int AMin, int AMax, TProgressInfoType AType, int APos) override;
    void ChangeProgress(int APos) override;
    void ShowProgress() override {}
    void HideProgress() override;

private:
    QProgressBar &FBar;
    int FRedrawStep;
};

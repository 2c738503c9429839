#pragma once

#include "books/BookHost.h"

class TfrmMain;

// The main window as the host of the books: child windows go into its
// workspace and its window list, progress into its status bar.
class TKVMainBookHost : public TKVBookHost
{
public:
    explicit TKVMainBookHost(TfrmMain &AMain) : FMain(AMain) {}

    TdmMain &Dm() override;
    TKVWindowRegistry &Registry() override;
    void ShowChild(QWidget *AWindow) override;
    void ChildCaptionChanged(QWidget *AWindow) override;
    IKVProgress &Progress() override;
    QWidget *DialogParent() override;

private:
    TfrmMain &FMain;
};

// The book host of the main window; made on first use and kept as long as
// the window lives.
TKVBookHost &KVMainBookHost(TfrmMain &AMain);

/*
 * Adapts the main window to the book host interface by forwarding each call to TfrmMain. One such
 * host is kept per main window, inside a hidden child object that is found by its object name.
 */
#include "app/MainBookHost.h"

#include "app/frmMain.h"

#include <QObject>

TdmMain &TKVMainBookHost::Dm()
{
    return FMain.DM();
}

TKVWindowRegistry &TKVMainBookHost::Registry()
{
    return FMain.Registry();
}

void TKVMainBookHost::ShowChild(QWidget *AWindow)
{
    FMain.AddChildWindow(AWindow);
}

void TKVMainBookHost::ChildCaptionChanged(QWidget *AWindow)
{
    FMain.SetNameMDIForm(AWindow);
}

IKVProgress &TKVMainBookHost::Progress()
{
    return FMain;
}

QWidget *TKVMainBookHost::DialogParent()
{
    return &FMain;
}

namespace {
// Lives as a child object of the main window and holds its host.
class THostHolder : public QObject
{
public:
    explicit THostHolder(TfrmMain &AMain) : QObject(&AMain), Host(AMain) {}
    TKVMainBookHost Host;
};
} // namespace

TKVBookHost &KVMainBookHost(TfrmMain &AMain)
{
    // The static_cast holds because only THostHolder is given this object name here. The holder is
    // destroyed together with the window.
    auto *holder = static_cast<THostHolder *>(
        AMain.findChild<QObject *>(QStringLiteral("KVMainBookHost"), Qt::FindDirectChildrenOnly));
    if (!holder) {
        holder = new THostHolder(AMain);
        holder->setObjectName(QStringLiteral("KVMainBookHost"));
    }
    return holder->Host;
}

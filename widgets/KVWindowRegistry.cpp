/*
 * Keeps a two-way map between window keys and open windows, so that each key holds at most one
 * window. Register installs an event filter on a new window and connects its destroyed signal. The
 * filter forgets a window when a Close is followed by a Hide that does not leave its frame
 * minimised, and destruction forgets it too. FClosing holds the windows that got a Close and have
 * not been hidden or shown since. Unregister and the destructor take back the filter and the
 * connections, so that no callback reaches the registry after that.
 */
#include "widgets/KVWindowRegistry.h"

#include "widgets/KVChildWindow.h"

#include <QEvent>
#include <QHashFunctions>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

// The DBID and the id are joined by a colon, so 1000 and 42 give "1000:42".
QString TKVWindowKey::CatalogueOwner(quint32 ADBId, quint32 AId)
{
    return QStringLiteral("%1:%2").arg(ADBId).arg(AId);
}

QString TKVWindowKey::LocalOwner(quint32 AId)
{
    return QString::number(AId);
}

QString TKVWindowKey::TextOwner(const QString &AText)
{
    // Case folding lets owners that differ only in letter case share one key, so "Ab" and "aB"
    // give the same owner.
    return AText.toCaseFolded();
}

size_t qHash(const TKVWindowKey &AKey, size_t ASeed) noexcept
{
    // Combines the seed with Kind, Mode and Owner, the three fields the key is made of.
    return qHashMulti(ASeed, AKey.Kind, AKey.Mode, AKey.Owner);
}

TKVWindowRegistry::TKVWindowRegistry(QObject *AParent) : QObject(AParent) {}

TKVWindowRegistry::~TKVWindowRegistry()
{
    // The windows may outlive the registry; they must not call back into it.
    for (auto it = FKeys.constBegin(); it != FKeys.constEnd(); ++it) {
        // FKeys holds const pointers, and removing a filter and disconnecting need non-const ones.
        auto *window = const_cast<QObject *>(it.key());
        window->removeEventFilter(this);
        disconnect(window, nullptr, this, nullptr);
    }
}

QWidget *TKVWindowRegistry::Find(const TKVWindowKey &AKey) const
{
    return FWindows.value(AKey, nullptr);
}

TKVWindowKey TKVWindowRegistry::KeyOf(const QWidget *AWindow) const
{
    return FKeys.value(AWindow);
}

bool TKVWindowRegistry::Register(const TKVWindowKey &AKey, QWidget *AWindow)
{
    if (!AWindow)
        return false;
    // A key that is already held is left as it is; the answer is true only when the holder is this
    // same window.
    if (QWidget *holder = Find(AKey))
        return holder == AWindow;
    // A window registered again under another key gives up its old key, so the filter and the
    // connection are installed once per window.
    if (FKeys.contains(AWindow)) {
        FWindows.remove(FKeys.value(AWindow));
    } else {
        AWindow->installEventFilter(this);
        // Destruction forgets the window even when no Close came before it.
        connect(AWindow, &QObject::destroyed, this, [this](QObject *AObject) { Forget(AObject); });
    }
    FWindows.insert(AKey, AWindow);
    FKeys.insert(AWindow, AKey);
    emit WindowRegistered(AWindow);
    return true;
}

void TKVWindowRegistry::Unregister(const QWidget *AWindow)
{
    if (!FKeys.contains(AWindow))
        return;
    auto *window = const_cast<QWidget *>(AWindow);
    window->removeEventFilter(this);
    disconnect(window, nullptr, this, nullptr);
    Forget(window);
}

void TKVWindowRegistry::Forget(const QObject *AWindow)
{
    const auto it = FKeys.constFind(AWindow);
    // FClosing is cleared even for a window that holds no key.
    FClosing.remove(AWindow);
    if (it == FKeys.constEnd())
        return;
    FWindows.remove(it.value());
    FKeys.erase(it);
    // Only the address is passed on: the window may be half destroyed.
    emit WindowUnregistered(static_cast<QWidget *>(const_cast<QObject *>(AWindow)));
}

bool TKVWindowRegistry::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::Close: {
        // Whether the close is accepted shows in the hiding that follows it
        // (after any question the window asks); a refused close leaves the
        // window shown. Minimising a workspace frame hides the window too,
        // but leaves the frame minimised.
        FClosing.insert(AWatched);
        break;
    }
    case QEvent::Hide:
        // Minimising a workspace frame hides the window but leaves the frame minimised, and that
        // window is kept.
        if (FClosing.contains(AWatched) && AWatched->isWidgetType()
            && !KVWindowFrame(static_cast<QWidget *>(AWatched))->isMinimized())
            Forget(AWatched);
        break;
    case QEvent::Show:
        // A Show after a refused close clears the mark, so a later hide for another reason does
        // not forget the window.
        FClosing.remove(AWatched);
        break;
    default:
        break;
    }
    // The events are only watched; the base call returns false, so they still reach the window.
    return QObject::eventFilter(AWatched, AEvent);
}

QWidget *TKVWindowRegistry::Activate(const TKVWindowKey &AKey) const
{
    QWidget *window = Find(AKey);
    if (window)
        BringToFront(window);
    return window;
}

QWidget *TKVWindowRegistry::OpenOrActivate(const TKVWindowKey &AKey, const std::function<QWidget *()> &ACreate)
{
    if (QWidget *window = Activate(AKey))
        return window;
    // Without ACreate nothing is opened and null is returned.
    QWidget *window = ACreate ? ACreate() : nullptr;
    if (window && !Register(AKey, window)) {
        // ACreate opened the key's window itself (a nested open); keep that one.
        return Activate(AKey);
    }
    return window;
}

QList<QWidget *> TKVWindowRegistry::WindowsOfKind(const QString &AKind) const
{
    QList<QWidget *> windows;
    for (auto it = FWindows.constBegin(); it != FWindows.constEnd(); ++it) {
        if (it.key().Kind == AKind)
            windows << it.value();
    }
    return windows;
}

QList<QWidget *> TKVWindowRegistry::Windows() const
{
    return FWindows.values();
}

void TKVWindowRegistry::BringToFront(QWidget *AWindow)
{
    if (!AWindow)
        return;
    QWidget *frame = KVWindowFrame(AWindow);
    // A minimised frame is restored and a hidden one shown before it is activated.
    if (frame->isMinimized())
        frame->showNormal();
    else if (frame->isHidden())
        frame->show();
    // Inside a workspace the area activates the sub-window; a window of its own is raised and
    // activated instead.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame); sub && sub->mdiArea()) {
        sub->mdiArea()->setActiveSubWindow(sub);
    } else {
        frame->raise();
        frame->activateWindow();
    }
    // The window itself may still be hidden inside a frame that is shown.
    if (AWindow->isHidden())
        AWindow->show();
}

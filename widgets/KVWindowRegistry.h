#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

#include <QWidget>

// What makes a child window unique: its kind (the window class, such as
// "TfrmMaker"), its mode (projects in progress or archive, a find mode, all
// stock or the stock of one storage place) and its owner (the record a list
// is bound to, or the search text of a find window). A book without modes
// and owners has mode 0 and an empty owner.
struct TKVWindowKey
{
    QString Kind;
    int Mode = 0;
    QString Owner;

    bool operator==(const TKVWindowKey &AOther) const
    {
        return Mode == AOther.Mode && Kind == AOther.Kind && Owner == AOther.Owner;
    }
    bool operator!=(const TKVWindowKey &AOther) const { return !(*this == AOther); }

    // Owner keys: a catalogue record (DBID and ID), a local record (ID), a
    // search text (compared ignoring case).
    static QString CatalogueOwner(quint32 ADBId, quint32 AId);
    static QString LocalOwner(quint32 AId);
    static QString TextOwner(const QString &AText);
};

size_t qHash(const TKVWindowKey &AKey, size_t ASeed = 0) noexcept;

// The registry of the child windows that exist at most once per key: a
// second open of the same key brings the first window to the front instead
// of making another. A window leaves the registry when it is closed (when
// it, or the workspace frame it sits in, accepts a close) or destroyed. All
// on the main thread.
class TKVWindowRegistry : public QObject
{
    Q_OBJECT
public:
    explicit TKVWindowRegistry(QObject *AParent = nullptr);
    ~TKVWindowRegistry() override;

    // The window of the key, or null.
    QWidget *Find(const TKVWindowKey &AKey) const;
    // The key of a registered window; an empty key when it is not registered.
    TKVWindowKey KeyOf(const QWidget *AWindow) const;
    bool Contains(const QWidget *AWindow) const { return FKeys.contains(AWindow); }

    // Registers AWindow under AKey. Refused (false) when another window holds
    // the key. A window registered under another key moves to this one.
    bool Register(const TKVWindowKey &AKey, QWidget *AWindow);
    void Unregister(const QWidget *AWindow);

    // Brings the window of the key to the front (restoring it when it was
    // minimised) and answers it; null when there is none.
    QWidget *Activate(const TKVWindowKey &AKey) const;

    // The window of the key brought to the front; when there is none, the
    // window ACreate makes, registered under the key. ACreate may answer null
    // (the user cancelled, the data did not load): nothing is registered.
    QWidget *OpenOrActivate(const TKVWindowKey &AKey, const std::function<QWidget *()> &ACreate);

    // The registered windows of a kind, in no particular order.
    QList<QWidget *> WindowsOfKind(const QString &AKind) const;
    QList<QWidget *> Windows() const;
    int Count() const { return FWindows.size(); }

    // Shows a window in front of its siblings and gives it the focus; a
    // window in a workspace frame is made the active one there.
    static void BringToFront(QWidget *AWindow);

signals:
    void WindowRegistered(QWidget *AWindow);
    void WindowUnregistered(QWidget *AWindow);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void Forget(const QObject *AWindow);

    QHash<TKVWindowKey, QWidget *> FWindows;
    QHash<const QObject *, TKVWindowKey> FKeys;
    // Windows that received a close event not yet followed by their hiding:
    // the hiding that follows tells that the close was accepted.
    QSet<const QObject *> FClosing;
};

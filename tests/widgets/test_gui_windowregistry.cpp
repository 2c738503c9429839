// The registry of child windows that exist once per kind, mode and owner.

#include "widgets/KVChildWindow.h"
#include "widgets/KVWindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// Registered so that TKVWindowKey can serve as a QTest data column and be read back with QFETCH in
// keysThatDiffer.
Q_DECLARE_METATYPE(TKVWindowKey)

namespace {

// A list window that may refuse to close, as a card with unsaved changes does.
class TTestWindow : public TKVDataWindow
{
public:
    // When set, closeEvent ignores the close unless ForcedClose() reports a forced one;
    // closingUnregisters toggles it to model a refusal and then a consent.
    bool RefuseClose = false;

protected:
    void closeEvent(QCloseEvent *AEvent) override
    {
        // Ignoring the event keeps the window open, which KVCloseWindowFrame then reports as
        // false; accepting lets the frame close.
        if (RefuseClose && !ForcedClose())
            AEvent->ignore();
        else
            AEvent->accept();
    }
};

// Mode defaults to 0 and owner to an empty string, so Key(kind) equals Key(kind, 0) but differs
// from any key given an owner.
TKVWindowKey Key(const QString &AKind, int AMode = 0, const QString &AOwner = QString())
{
    return TKVWindowKey{AKind, AMode, AOwner};
}

} // namespace

class TestWindowRegistry : public QObject
{
    Q_OBJECT

private:
    // Made by init and deleted by cleanup, so no window from an earlier test is left active or
    // registered.
    QMdiArea *FArea = nullptr;
    // Counts calls of the factory in Open; a count that stays the same shows the registry reused a
    // window instead of making one.
    int FCreated = 0;

    // Opens the key's window in the workspace, counting the windows made.
    QWidget *Open(TKVWindowRegistry &ARegistry, const TKVWindowKey &AKey)
    {
        // The factory runs only when the registry has no window under the key, as the FCreated
        // checks show; AKey is copied into the lambda.
        return ARegistry.OpenOrActivate(AKey, [this, AKey]() -> QWidget * {
            ++FCreated;
            auto *window = new TTestWindow;
            window->setWindowTitle(AKey.Kind + QLatin1Char(' ') + AKey.Owner);
            QMdiSubWindow *frame = FArea->addSubWindow(window);
            // With WA_DeleteOnClose an accepted close schedules the frame and its window for
            // deferred deletion, which closingUnregisters flushes with sendPostedEvents.
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->show();
            // The inner window, not its frame, is what Find and KeyOf work with; KVWindowFrame
            // finds the frame again when a test needs it.
            return window;
        });
    }

private slots:
    void init()
    {
        FArea = new QMdiArea;
        FArea->resize(900, 700);
        FArea->show();
        FCreated = 0;
    }

    void cleanup()
    {
        // Deleting the area also deletes every sub-window still in it.
        delete FArea;
        FArea = nullptr;
    }

    void secondOpenActivatesTheFirst()
    {
        TKVWindowRegistry registry;
        QWidget *makers = Open(registry, Key(QStringLiteral("TfrmMaker")));
        QWidget *units = Open(registry, Key(QStringLiteral("TfrmUnit")));
        QVERIFY(makers && units && makers != units);
        // The window opened last is the active one, so the next check shows that a second open
        // really changes the activation.
        QCOMPARE(FArea->activeSubWindow()->widget(), units);

        // A second open of a registered key returns the same widget, activates it and leaves
        // FCreated at 2.
        QCOMPARE(Open(registry, Key(QStringLiteral("TfrmMaker"))), makers);
        QCOMPARE(FCreated, 2);
        QCOMPARE(FArea->subWindowList().size(), 2);
        QCOMPARE(FArea->activeSubWindow()->widget(), makers);

        // A minimised window comes back restored.
        FArea->activeSubWindow()->showMinimized();
        QVERIFY(registry.Contains(makers));
        QCOMPARE(Open(registry, Key(QStringLiteral("TfrmMaker"))), makers);
        QVERIFY(!KVWindowFrame(makers)->isMinimized());
        QCOMPARE(FCreated, 2);
    }

    void keysThatDiffer_data()
    {
        QTest::addColumn<TKVWindowKey>("first");
        QTest::addColumn<TKVWindowKey>("second");
        QTest::addColumn<bool>("same");

        const QString projects = QStringLiteral("TfrmProject");
        const QString types = QStringLiteral("TfrmElementType");
        QTest::newRow("two modes") << Key(projects, 0) << Key(projects, 1) << false;
        QTest::newRow("same mode") << Key(projects, 1) << Key(projects, 1) << true;
        // Owners built from different first arguments give different keys even with the same kind
        // and mode.
        QTest::newRow("two owners") << Key(types, 1, TKVWindowKey::CatalogueOwner(0, 5))
                                    << Key(types, 1, TKVWindowKey::CatalogueOwner(1011, 5)) << false;
        QTest::newRow("same owner") << Key(types, 1, TKVWindowKey::CatalogueOwner(1011, 5))
                                    << Key(types, 1, TKVWindowKey::CatalogueOwner(1011, 5)) << true;
        QTest::newRow("owner and no owner") << Key(types, 1, TKVWindowKey::LocalOwner(0)) << Key(types, 1) << false;
        // Owner texts compare without regard to case, yet a longer text is a different owner, as
        // the next row shows.
        QTest::newRow("find text ignoring case")
            << Key(types, 3, TKVWindowKey::TextOwner(QStringLiteral("Кт315")))
            << Key(types, 3, TKVWindowKey::TextOwner(QStringLiteral("кТ315"))) << true;
        QTest::newRow("two find texts") << Key(types, 3, TKVWindowKey::TextOwner(QStringLiteral("КТ315")))
                                        << Key(types, 3, TKVWindowKey::TextOwner(QStringLiteral("КТ3150"))) << false;
        QTest::newRow("two kinds") << Key(QStringLiteral("TfrmCase")) << Key(QStringLiteral("TfrmUnit")) << false;
    }

    void keysThatDiffer()
    {
        QFETCH(TKVWindowKey, first);
        QFETCH(TKVWindowKey, second);
        QFETCH(bool, same);

        TKVWindowRegistry registry;
        QWidget *a = Open(registry, first);
        QWidget *b = Open(registry, second);
        QCOMPARE(a == b, same);
        // Equal keys make the second open reuse the first window, so only one is made and
        // registered.
        QCOMPARE(FCreated, same ? 1 : 2);
        QCOMPARE(registry.Count(), same ? 1 : 2);
        // Holds in both cases, because with equal keys the stored key compares equal to second.
        QCOMPARE(registry.KeyOf(b), second);
    }

    void closingUnregisters()
    {
        TKVWindowRegistry registry;
        QSignalSpy gone(&registry, &TKVWindowRegistry::WindowUnregistered);
        const TKVWindowKey key = Key(QStringLiteral("TfrmMaker"));
        auto *window = static_cast<TTestWindow *>(Open(registry, key));

        // A refused close keeps the window registered and shown.
        window->RefuseClose = true;
        // The refused close leaves the window under its key and emits no WindowUnregistered.
        QVERIFY(!KVCloseWindowFrame(window));
        QCOMPARE(registry.Find(key), window);
        QCOMPARE(gone.count(), 0);

        // An accepted close of the frame unregisters at once, before the
        // window is deleted; the next open makes a new window.
        window->RefuseClose = false;
        // The QPointer turns null once the deferred deletion runs, which is checked after the
        // posted events are sent.
        QPointer<QWidget> old(window);
        QVERIFY(KVCloseWindowFrame(window));
        QCOMPARE(registry.Find(key), nullptr);
        QCOMPARE(gone.count(), 1);
        QCOMPARE(gone.at(0).at(0).value<QWidget *>(), old.data());
        QWidget *fresh = Open(registry, key);
        QVERIFY(fresh != nullptr);
        QCOMPARE(FCreated, 2);
        // Runs the pending deferred deletes so the old window is really destroyed before the
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QCOMPARE(registry.Find(key), fresh);

        // A forced close passes a refusal by; deleting a window unregisters it.
        static_cast<TTestWindow *>(fresh)->RefuseClose = true;
        // The forced close passes the refusal and gives the second unregistration.
        QVERIFY(KVForciblyClose(fresh));
        QCOMPARE(registry.Count(), 0);
        QWidget *third = Open(registry, key);
        // Deleting the frame directly, without a close, still unregisters; that makes three
        // signals in all: accepted close, forced close, deletion.
        delete KVWindowFrame(third);
        QCOMPARE(registry.Count(), 0);
        QCOMPARE(gone.count(), 3);
    }

    void createMayDecline()
    {
        TKVWindowRegistry registry;
        const TKVWindowKey key = Key(QStringLiteral("TfrmElementAvail"), 1, TKVWindowKey::LocalOwner(7));
        // A factory that returns nullptr leaves the registry empty, and OpenOrActivate returns
        // nullptr.
        QCOMPARE(registry.OpenOrActivate(key, [] { return nullptr; }), nullptr);
        QCOMPARE(registry.Count(), 0);

        // A key held by one window is refused to another.
        QWidget *window = Open(registry, key);
        QWidget other;
        // Register refuses a second widget for a held key, while registering the holder again
        // under its own key succeeds.
        QVERIFY(!registry.Register(key, &other));
        QVERIFY(registry.Register(key, window));
        // Moving a window to another key frees the old one.
        const TKVWindowKey moved = Key(QStringLiteral("TfrmElementAvail"), 1, TKVWindowKey::LocalOwner(8));
        // Registering under a new key moves the window, so the old key finds nothing and only one
        // window of that kind remains.
        QVERIFY(registry.Register(moved, window));
        QCOMPARE(registry.Find(key), nullptr);
        QCOMPARE(registry.Find(moved), window);
        QCOMPARE(registry.WindowsOfKind(QStringLiteral("TfrmElementAvail")), QList<QWidget *>{window});
    }

    void windowsOutliveTheRegistry()
    {
        QWidget *window = nullptr;
        {
            TKVWindowRegistry registry;
            // The window stays open in the area after the registry goes out of scope.
            window = Open(registry, Key(QStringLiteral("TfrmNote")));
        }
        // No call back into the destroyed registry.
        QVERIFY(KVCloseWindowFrame(window));
        // Flushing the deferred delete destroys the window, whose destruction must not reach the
        // destroyed registry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};


QTEST_MAIN(TestWindowRegistry)
#include "test_gui_windowregistry.moc"

/*
 * Implements the helpers that query and close child windows through IKVChildWindow, and finds the
 * workspace sub-window frame that wraps a window when it has one.
 */
#include "widgets/KVChildWindow.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>

void TKVDataWindow::ForciblyCloseItem()
{
    // The rollback sets FForcedClose back to false when closing returns, so ForcedClose() is true
    // only during this one close.
    QScopedValueRollback<bool> forced(FForcedClose, true);
    KVCloseWindowFrame(this);
}

bool KVIsDataWindow(QWidget *AWindow)
{
    const IKVChildWindow *window = KVChildWindowOf(AWindow);
    return window && window->ShowsDataBaseData();
}

QString KVHelpTopicOf(QWidget *AWindow)
{
    const IKVChildWindow *window = KVChildWindowOf(AWindow);
    return window ? window->HelpTopic() : QString();
}

bool KVForciblyClose(QWidget *AWindow)
{
    if (!AWindow)
        return true;
    if (IKVChildWindow *window = KVChildWindowOf(AWindow)) {
        QPointer<QWidget> guard(AWindow);
        window->ForciblyCloseItem();
        // Closing may delete the window, which the QPointer then shows as null; the window counts
        // as closed when it is gone or its frame is no longer visible.
        return !guard || !KVWindowFrame(guard)->isVisible();
    }
    return KVCloseWindowFrame(AWindow);
}

QWidget *KVWindowFrame(QWidget *AWindow)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(AWindow->parentWidget()); frame && frame->widget() == AWindow)
        return frame;
    return AWindow;
}

bool KVCloseWindowFrame(QWidget *AWindow)
{
    return KVWindowFrame(AWindow)->close();
}

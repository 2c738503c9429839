#pragma once

#include <QString>
#include <QWidget>

class QCloseEvent;

// What the main window asks of its child windows. A child window that does
// not implement it is a plain tool window: it stays open when the database is
// disconnected and does not count as an open list or card.
class IKVChildWindow
{
public:
    virtual ~IKVChildWindow() = default;

    // Whether the window shows data of the open database (lists, cards, lists
    // bound to an owner record). Such windows are closed, without saving, when
    // the database is disconnected or before a package import; their being
    // open raises the question before disconnecting.
    virtual bool ShowsDataBaseData() const { return true; }
    // The help topic that F1 opens while the window is active; an empty
    // topic opens the contents.
    virtual QString HelpTopic() const { return QString(); }
    // Closes the window without asking and without saving unsaved changes.
    virtual void ForciblyCloseItem() = 0;
};

// The base of windows that show database data: ForciblyCloseItem() closes
// the window with ForcedClose() true, so that a closeEvent() override can
// skip its question about unsaved changes.
class TKVDataWindow : public QWidget, public IKVChildWindow
{
    Q_OBJECT
public:
    explicit TKVDataWindow(QWidget *AParent = nullptr) : QWidget(AParent) {}

    void ForciblyCloseItem() override;
    // True while ForciblyCloseItem() closes the window.
    bool ForcedClose() const { return FForcedClose; }

private:
    bool FForcedClose = false;
};

// The interface of a widget, or null.
inline IKVChildWindow *KVChildWindowOf(QWidget *AWindow)
{
    return dynamic_cast<IKVChildWindow *>(AWindow);
}

// Whether the widget is a child window that shows database data.
bool KVIsDataWindow(QWidget *AWindow);
// The help topic of a child window; empty when it names none.
QString KVHelpTopicOf(QWidget *AWindow);
// Closes a child window without asking: ForciblyCloseItem() of a window that
// implements it, else KVCloseWindowFrame(). Answers whether it closed.
bool KVForciblyClose(QWidget *AWindow);
// Closes a window together with the frame it sits in: the sub-window frame of
// the main window's workspace when it has one, else the window itself.
// Answers whether it closed (a window may refuse).
bool KVCloseWindowFrame(QWidget *AWindow);
// The window together with its frame in the workspace, for geometry and
// stacking: the sub-window frame when it has one, else the window.
QWidget *KVWindowFrame(QWidget *AWindow);

#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QAction;
class QTextBrowser;

// The help of the program: short HTML pages compiled into the program, one
// per topic, in the folder ":/help" (the page of the topic "DBLock" is
// ":/help/DBLock.html"); the page "index" is the contents. The pages share
// one style, ":/help/help.css", which the help window applies to each.
//
// Every window opens its topic through KVShowHelpTopic(). The help window is
// one non-modal window for the whole program; opening a topic while a modal
// dialog is up makes the help window a child window of that dialog, so that
// it can be read and scrolled without closing the dialog, and hands it back
// to the desktop when the dialog goes away. A help window already open when
// a modal dialog comes up (the what's-new page before the connection
// dialog) moves to that dialog the same way.

// The topic of the contents page.
QString KVHelpContentsTopic();
// Whether the topic has a page of its own (the name is matched ignoring case).
bool KVHelpTopicExists(const QString &ATopic);
// The address of the topic's page; the contents page for an empty or
// unknown topic.
QUrl KVHelpTopicUrl(const QString &ATopic);
// The topics that have pages, sorted.
QStringList KVHelpTopics();

// Opens the help window (or brings it to the front) at the page of ATopic;
// an empty or unknown topic shows the contents.
void KVShowHelpTopic(const QString &ATopic);
// The help window, or nullptr when it has not been opened.
class TfrmHelp;
TfrmHelp *KVHelpWindow();

class TfrmHelp : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget *AParent = nullptr);

    // Shows the page of ATopic (the contents for an unknown one).
    void ShowTopic(const QString &ATopic);
    // The topic of the page shown: its file name without ".html".
    QString CurrentTopic() const;
    QTextBrowser *Browser() const { return FBrowser; }

public slots:
    void ContentsActionTriggered();

protected:
    bool event(QEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    friend void KVShowHelpTopic(const QString &ATopic);
    void BrowserSourceChanged(const QUrl &ASource);
    // Makes the window a child window of AHost (a modal dialog), or a
    // top-level window again when AHost is nullptr.
    void AttachTo(QWidget *AHost);

    QTextBrowser *FBrowser;
    QAction *FContentsAction;
    QAction *FBackAction;
    QAction *FForwardAction;
    QPointer<QWidget> FHost;
};

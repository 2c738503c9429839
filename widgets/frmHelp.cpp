#include "widgets/frmHelp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString &HelpFolder()
{
    static const QString folder = QStringLiteral(":/help");
    return folder;
}

// The style every page is shown in.
QString HelpStyleSheet()
{
    QFile file(HelpFolder() + QStringLiteral("/help.css"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QPointer<TfrmHelp> &HelpWindowHolder()
{
    static QPointer<TfrmHelp> window;
    return window;
}

// The file name of the topic's page as stored, or an empty string.
QString TopicFileName(const QString &ATopic)
{
    if (ATopic.isEmpty() || ATopic.contains(u'/') || ATopic.contains(u'\\'))
        return QString();
    const QString wanted = ATopic + QStringLiteral(".html");
    if (QFileInfo::exists(HelpFolder() + u'/' + wanted))
        return wanted;
    const QStringList pages = QDir(HelpFolder()).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString &page : pages) {
        if (page.compare(wanted, Qt::CaseInsensitive) == 0)
            return page;
    }
    return QString();
}

// Whether AWidget is AWindow or has it among its parents.
bool IsHeldBy(const QWidget *AWidget, const QWidget *AWindow)
{
    for (const QWidget *widget = AWidget; widget; widget = widget->parentWidget()) {
        if (widget == AWindow)
            return true;
    }
    return false;
}

} // namespace

QString KVHelpContentsTopic()
{
    return QStringLiteral("index");
}

bool KVHelpTopicExists(const QString &ATopic)
{
    return !TopicFileName(ATopic).isEmpty();
}

QUrl KVHelpTopicUrl(const QString &ATopic)
{
    QString page = TopicFileName(ATopic);
    if (page.isEmpty())
        page = KVHelpContentsTopic() + QStringLiteral(".html");
    return QUrl(QStringLiteral("qrc") + HelpFolder() + u'/' + page);
}

QStringList KVHelpTopics()
{
    QStringList topics;
    const QStringList pages = QDir(HelpFolder()).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString &page : pages)
        topics << QFileInfo(page).completeBaseName();
    return topics;
}

TfrmHelp *KVHelpWindow()
{
    return HelpWindowHolder().data();
}

void KVShowHelpTopic(const QString &ATopic)
{
    QPointer<TfrmHelp> &window = HelpWindowHolder();
    if (!window) {
        window = new TfrmHelp;
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    window->AttachTo(QApplication::activeModalWidget());
    window->ShowTopic(ATopic);
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

TfrmHelp::TfrmHelp(QWidget *AParent)
    : QWidget(AParent, Qt::Window),
      FBrowser(new QTextBrowser(this)),
      FContentsAction(new QAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Содержание"), this)),
      FBackAction(new QAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Назад"), this)),
      FForwardAction(new QAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Вперед"), this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Справка Kovrin"));
    resize(640, 560);

    FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    FBrowser->setOpenExternalLinks(true);
    FBrowser->setSearchPaths({HelpFolder()});
    FBrowser->document()->setDocumentMargin(12);
    FBrowser->document()->setDefaultStyleSheet(HelpStyleSheet());

    FContentsAction->setObjectName(QStringLiteral("ContentsAction"));
    FContentsAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    FBackAction->setObjectName(QStringLiteral("BackAction"));
    FBackAction->setShortcut(QKeySequence::Back);
    FBackAction->setEnabled(false);
    FForwardAction->setObjectName(QStringLiteral("ForwardAction"));
    FForwardAction->setShortcut(QKeySequence::Forward);
    FForwardAction->setEnabled(false);

    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->addAction(FContentsAction);
    toolBar->addSeparator();
    toolBar->addAction(FBackAction);
    toolBar->addAction(FForwardAction);

    auto *close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(FBrowser, 1);

    connect(FContentsAction, &QAction::triggered, this, &TfrmHelp::ContentsActionTriggered);
    connect(FBackAction, &QAction::triggered, FBrowser, &QTextBrowser::backward);
    connect(FForwardAction, &QAction::triggered, FBrowser, &QTextBrowser::forward);
    connect(FBrowser, &QTextBrowser::backwardAvailable, FBackAction, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, FForwardAction, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::sourceChanged, this, &TfrmHelp::BrowserSourceChanged);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

void TfrmHelp::ShowTopic(const QString &ATopic)
{
    const QUrl url = KVHelpTopicUrl(ATopic);
    if (FBrowser->source() == url)
        FBrowser->scrollToAnchor(QString());
    else
        FBrowser->setSource(url);
}

QString TfrmHelp::CurrentTopic() const
{
    return QFileInfo(FBrowser->source().path()).completeBaseName();
}

void TfrmHelp::ContentsActionTriggered()
{
    ShowTopic(KVHelpContentsTopic());
}

void TfrmHelp::BrowserSourceChanged(const QUrl &ASource)
{
    Q_UNUSED(ASource)
    const QString title = FBrowser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Справка Kovrin")
                                   : QStringLiteral("Справка Kovrin — ") + title);
}

void TfrmHelp::AttachTo(QWidget *AHost)
{
    // A dialog opened over the help window itself cannot hold it: the two
    // would be each other's parent.
    if (AHost && IsHeldBy(AHost, this))
        AHost = nullptr;
    if (AHost == FHost.data() && AHost == parentWidget())
        return;
    if (FHost)
        FHost->removeEventFilter(this);
    FHost = AHost;
    if (AHost)
        AHost->installEventFilter(this);
    if (AHost == parentWidget())
        return;

    // A new parent hides the window; it comes back where it was.
    const bool wasVisible = isVisible();
    const QRect place = geometry();
    setParent(AHost, Qt::Window);
    if (wasVisible) {
        setGeometry(place);
        // Coming back takes no focus; who wants the window active says so.
        const bool quiet = testAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
}

bool TfrmHelp::event(QEvent *AEvent)
{
    // A modal dialog came up and blocks the open window: it joins the
    // dialog. Not at once: the window is re-created on its new parent,
    // which must not happen while it handles one of its own events.
    if (AEvent->type() == QEvent::WindowBlocked && isVisible() && !isMinimized()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                QWidget *modal = QApplication::activeModalWidget();
                if (!modal || !isVisible() || isMinimized() || IsHeldBy(modal, this))
                    return;
                AttachTo(modal);
                // The dialog that just came up keeps the keyboard: the help
                // is there to be read beside it.
                modal->activateWindow();
            },
            Qt::QueuedConnection);
    }
    return QWidget::event(AEvent);
}

bool TfrmHelp::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The dialog that holds the window closes: the window moves on to the
    // next modal dialog still open, or back to the desktop, before the
    // dialog is destroyed and takes its child windows with it.
    // A dialog minimised by the user stays the holder.
    if (AWatched == FHost.data() && AEvent->type() == QEvent::Hide && !AEvent->spontaneous()) {
        QWidget *next = QApplication::activeModalWidget();
        if (next == FHost.data())
            next = nullptr;
        AttachTo(next);
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

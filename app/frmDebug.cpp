/*
 * Builds the debug console and feeds Qt's diagnostic messages into it. The first console
 * constructed installs ForwardMessage as the message handler and keeps the earlier handler in
 * SPreviousHandler; its destructor puts that handler back. ForwardMessage passes each message on,
 * then appends it to the console, queuing the call to the main thread when it comes from another
 * thread. AddMsg keeps the text within MaxTextLength and scrolls to the newest line.
 */
#include "app/frmDebug.h"

#include "books/BookHost.h"

#include <QCoreApplication>
#include <cstdio>
#include <QFontDatabase>
#include <QKeySequence>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The console that receives the diagnostic messages, and the handler that
// was there before it.
QPointer<T_frmDebug> SConsole;
QtMessageHandler SPreviousHandler = nullptr;

void ForwardMessage(QtMsgType AType, const QMessageLogContext &AContext, const QString &AMsg)
{
    // The earlier handler still runs first, so messages keep reaching standard error or whatever
    // handler was there before.
    if (SPreviousHandler)
        SPreviousHandler(AType, AContext, AMsg);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(AType, AContext, AMsg)));
    T_frmDebug *console = SConsole.data();
    if (!console || !QCoreApplication::instance())
        return;
    // Widgets are touched only on the main thread; other threads post the line, and the queued
    // lambda checks SConsole again since it may have been cleared by then.
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        console->AddMsg(AMsg);
    else
        QMetaObject::invokeMethod(console, [AMsg] {
            if (SConsole)
                SConsole->AddMsg(AMsg);
        }, Qt::QueuedConnection);
}

} // namespace

T_frmDebug::T_frmDebug(QWidget *AParent) : QWidget(AParent), FMemo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QStringLiteral("Debug"));
    setWindowIcon(KVToolIcon(mtiDebug, QStyle::SP_MessageBoxInformation));
    setMinimumSize(300, 180);
    resize(520, 300);

    FMemo->setObjectName(QStringLiteral("DebugMemo"));
    FMemo->setReadOnly(true);
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FMemo);

    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // The frame of the workspace closes with the console.
            QWidget *frame = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
            frame->close();
        });
    }

    // Only one console forwards at a time; a second console opened meanwhile gets no diagnostic
    // messages.
    if (!SConsole) {
        SConsole = this;
        SPreviousHandler = qInstallMessageHandler(ForwardMessage);
        FForwarding = true;
    }
}

T_frmDebug::~T_frmDebug()
{
    // Only the forwarding console restores the handler, so closing a second console leaves
    // forwarding intact.
    if (FForwarding) {
        qInstallMessageHandler(SPreviousHandler);
        SPreviousHandler = nullptr;
        SConsole = nullptr;
    }
}

void T_frmDebug::AddMsg(const QString &AMsg)
{
    FText += AMsg;
    FText += u'\n';
    // With 16400 characters, cut is 16; a newline found at 40 makes cut 41, dropping whole lines.
    // Searching from cut-1 keeps cut when the newline sits at 15. If the only newline is the final
    // one, cut stays 16.
    if (FText.size() > MaxTextLength) {
        // The oldest lines go; a line longer than the whole keeps its end.
        qsizetype cut = FText.size() - MaxTextLength;
        const qsizetype lineEnd = FText.indexOf(u'\n', cut - 1);
        if (lineEnd >= 0 && lineEnd + 1 < FText.size())
            cut = lineEnd + 1;
        FText.remove(0, cut);
    }
    FMemo->setPlainText(FText);
    FMemo->verticalScrollBar()->setValue(FMemo->verticalScrollBar()->maximum());
}

QString T_frmDebug::Text() const
{
    return FText;
}

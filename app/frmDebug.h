#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;

// The debug console "Debug": a read-only text of messages, one line each,
// of which the last 16 384 characters are kept. While it is open it also
// shows the program's diagnostic messages (warnings of Qt and of the
// program), which keep going to the standard error stream as well. Ctrl+Enter
// closes it. Shown only with the option DebugMode.
class T_frmDebug : public QWidget
{
    Q_OBJECT
public:
    explicit T_frmDebug(QWidget *AParent = nullptr);
    ~T_frmDebug() override;

    static constexpr int MaxTextLength = 16384;

    // Appends one line. Called on the main thread.
    void AddMsg(const QString &AMsg);
    QString Text() const;
    QPlainTextEdit *TextEdit() const { return FMemo; }

private:
    QPlainTextEdit *FMemo;
    QString FText;
    // This console installed the handler of the diagnostic messages.
    bool FForwarding = false;
};

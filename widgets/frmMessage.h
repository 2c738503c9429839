#pragma once

#include "core/KVMessageService.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QFont;
class QLabel;
class QPushButton;

// One button of the message dialog: what it answers, its caption, its width.
struct TKVMessageButtonInfo
{
    TKVButton Button = mbNone;
    QString Caption;
    int Width = 57;
};

// The buttons a set of buttons shows. The rows are tried in a fixed order
// and the last one whose buttons are all in the set wins; a set that holds
// none of them shows no button at all.
struct TKVMessageButtonRow
{
    QList<TKVMessageButtonInfo> Buttons; // left to right; the first is the default
    TKVButton EscapeButton = mbNone;     // the button Escape presses; mbNone: Escape does nothing
    int MinClientWidth = 258;            // the client area is never narrower
};
TKVMessageButtonRow KVMessageButtonRow(TKVButtons AButtons);
// The width of the buttons of nominal width ANominalWidth (57 or 81) in
// AFont: the nominal one, unless a caption of that width needs more room.
int FittedButtonWidth(int ANominalWidth, const QFont &AFont);

// The program's message dialog: modal, centred on the screen, fixed size,
// only a close button in its title bar. The caption and the window icon
// follow the type unless a caption is given. The text stands at the top
// left; the buttons stand in one row below it, right-aligned. A text too
// wide for the screen is wrapped at word boundaries.
//
// exec() answers the button pressed (a TKVButton value). Closing the window
// by its title bar answers mbCancel when "&Отмена" is in the row, else
// mbNone.
class TfrmMessage : public QDialog
{
    Q_OBJECT
public:
    TfrmMessage(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                const QString &ACaption = QString(), QWidget *AParent = nullptr);

    // The answer of the last close; mbNone until then.
    int Answer() const { return FAnswer; }
    QLabel *TextLabel() const { return FTextLabel; }
    // The buttons shown, left to right.
    const QList<QPushButton *> &Buttons() const { return FButtons; }
    QPushButton *Button(TKVButton AButton) const;
    // The button Escape presses, or nullptr.
    QPushButton *EscapeButton() const { return FEscapeButton; }
    // The size of the client area.
    QSize ClientSize() const { return size(); }

    // Shows the dialog modally and answers the button pressed.
    static int Execute(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                       const QString &ACaption = QString(), QWidget *AParent = nullptr);

public slots:
    void done(int AResult) override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void ButtonClick(TKVButton AButton);
    void PlaceControls(const TKVMessageButtonRow &ARow);

    QLabel *FTextLabel;
    QList<QPushButton *> FButtons;
    QList<TKVButton> FButtonValues;
    QPushButton *FEscapeButton = nullptr;
    bool FHasCancel = false;
    int FAnswer = mbNone;
};

// The message service of the program: messages in the dialog above, file
// names through the file dialogs. A message is shown over the modal dialog
// in front, else over the active window, else over the fallback window.
// Pressing "&Справка" closes the message with the answer mbHelp and opens
// the help topic of the message, when it has one. Once a termination signal
// has arrived (KVTerminationRequested) no dialog opens: messages go to the
// standard error stream as with TKVConsoleMessageService, file dialogs
// answer an empty name.
class TKVDialogMessageService : public TKVMessageService
{
public:
    explicit TKVDialogMessageService(QWidget *AFallbackParent = nullptr) : FFallbackParent(AFallbackParent) {}
    void SetFallbackParent(QWidget *AParent) { FFallbackParent = AParent; }

    int ShowMessage(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                    const QString &ACaption = QString(), const QString &AHelpTopic = QString()) override;
    QString GetOpenFileName(const QString &ACaption, const QString &ADirectory,
                            const QString &AFilter) override;
    QString GetSaveFileName(const QString &ACaption, const QString &ADirectory,
                            const QString &AFilter) override;
    QString GetExistingDirectory(const QString &ACaption, const QString &ADirectory) override;
    QString GetSaveFileNameAndFilter(const QString &ACaption, const QString &ADirectory,
                                     const QString &AFilter, QString &ASelectedFilter) override;
    bool GetLogin(TKVLogin &ALogin) override;

    // The window the next message or file dialog is shown over.
    QWidget *DialogParent() const;

private:
    QWidget *FFallbackParent;
};

// Runs an event handler and shows any error it raises in an error box whose
// caption is the kind of the error ("EDatabaseError"); an error of another
// origin shows its text with the caption "Exception". The error goes no
// further: an event handler never ends the program. Answers whether the
// handler completed. Without a message service the error is written to the
// standard error stream.
bool KVGuardHandler(TKVMessageService *AMessages, const std::function<void()> &AHandler);

/*
 * Message boxes of the program and the dialog-based message service. KVMessageButtonRow compares
 * the requested button flags with a fixed table of rows and keeps the last row whose buttons were
 * all requested; that row fixes the order of the buttons, the Escape button and the smallest
 * width. TfrmMessage makes one push button per row entry and positions the text and the buttons by
 * hand in PlaceControls. Every way of closing ends in done, which stores the answer.
 * TKVDialogMessageService shows these boxes and the file and login dialogs over the most fitting
 * window. Once termination has been requested, messages go to the console service and the other
 * dialogs answer as if cancelled. KVGuardHandler runs a handler and reports whatever error it
 * throws.
 */
#include "widgets/frmMessage.h"

#include "widgets/frmHelp.h"

#include "core/KVTermination.h"
#include "db/KVEngineErrors.h"

#include <QApplication>
#include <QCursor>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cstdio>
#include <exception>

namespace {

// Pixels of the dialog's layout.
constexpr int Margin = 8;        // around the text, right of the last button
constexpr int ButtonGap = 8;     // between neighbouring buttons
// These are nominal widths. FittedButtonWidth widens each of them so that the longest caption of
// that width fits.
constexpr int ButtonWidth = 57;
constexpr int WideButtonWidth = 81;
constexpr int ReconnectButtonWidth = 121;
constexpr int ButtonHeight = 25;
constexpr int DefaultMinClientWidth = 258;
constexpr int ButtonPadding = 10; // the least room beside a caption inside its button

// Caption and nominal width of each single button; the '&' marks the keyboard mnemonic. mbNone and
// mbAll are not single buttons and get an empty entry.
TKVMessageButtonInfo ButtonInfo(TKVButton AButton)
{
    switch (AButton) {
    case mbOK:
        return {mbOK, QStringLiteral("OK"), ButtonWidth};
    case mbCancel:
        return {mbCancel, QStringLiteral("&Отмена"), ButtonWidth};
    case mbYes:
        return {mbYes, QStringLiteral("Д&а"), ButtonWidth};
    case mbNo:
        return {mbNo, QStringLiteral("&Нет"), ButtonWidth};
    case mbHelp:
        return {mbHelp, QStringLiteral("&Справка"), ButtonWidth};
    case mbAbort:
        return {mbAbort, QStringLiteral("&Прервать"), ButtonWidth};
    case mbRetry:
        return {mbRetry, QStringLiteral("По&втор"), ButtonWidth};
    case mbIgnore:
        return {mbIgnore, QStringLiteral("П&ропуск"), ButtonWidth};
    case mbYesToAll:
        return {mbYesToAll, QStringLiteral("Да для &всех"), WideButtonWidth};
    case mbNoToAll:
        return {mbNoToAll, QStringLiteral("Н&ет для всех"), WideButtonWidth};
    case mbClose:
        return {mbClose, QStringLiteral("Закр&ыть"), ButtonWidth};
    case mbReconnect:
        return {mbReconnect, QStringLiteral("&Переподключиться"), ReconnectButtonWidth};
    case mbNone:
    case mbAll:
        break;
    }
    return {};
}

// The buttons of one row in display order, the button that Escape clicks (mbNone: none) and the
// smallest client width of the box.
struct TRowRule
{
    QList<TKVButton> Buttons;
    TKVButton Escape;
    int MinClientWidth;
};

const QList<TRowRule> &RowRules()
{
    // Order matters: the last matching rule wins, so each superset must come after its subsets.
    // mbYes|mbNo|mbCancel matches the fourth and fifth rules and gets the three-button row.
    // Requested flags that are not in the winning rule are dropped.
    static const QList<TRowRule> rules = {
        {{mbOK}, mbNone, DefaultMinClientWidth},
        {{mbOK, mbHelp}, mbHelp, DefaultMinClientWidth},
        {{mbOK, mbCancel}, mbCancel, DefaultMinClientWidth},
        {{mbYes, mbNo}, mbNo, DefaultMinClientWidth},
        {{mbYes, mbNo, mbCancel}, mbCancel, DefaultMinClientWidth},
        {{mbClose}, mbClose, DefaultMinClientWidth},
        {{mbYesToAll, mbNoToAll, mbCancel}, mbCancel, 251},
        {{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel}, mbCancel, 381},
        {{mbAbort, mbIgnore}, mbIgnore, DefaultMinClientWidth},
        {{mbAbort, mbRetry, mbIgnore}, mbRetry, DefaultMinClientWidth},
        {{mbReconnect, mbCancel}, mbCancel, DefaultMinClientWidth},
    };
    return rules;
}

// mtMessage has no icon, and the constructor then leaves the window icon as it is.
QIcon TypeIcon(TKVMessageType AType, const QStyle *AStyle)
{
    switch (AType) {
    case mtWarning:
        return AStyle->standardIcon(QStyle::SP_MessageBoxWarning);
    case mtError:
        return AStyle->standardIcon(QStyle::SP_MessageBoxCritical);
    case mtInformation:
        return AStyle->standardIcon(QStyle::SP_MessageBoxInformation);
    case mtConfirmation:
        return AStyle->standardIcon(QStyle::SP_MessageBoxQuestion);
    case mtMessage:
        break;
    }
    return QIcon();
}

// The widest the text may stand before it is wrapped.
int MaxTextWidth(const QWidget *AWidget)
{
    // Falls back to the primary screen, and to 1024 pixels when there is no screen at all.
    // Example: an available width of 1920 gives max(400, 1280) - 16 = 1264. A width of 480 gives
    // 400 - 16 = 384.
    const QScreen *screen = AWidget->screen() ? AWidget->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 1024;
    return qMax(400, available * 2 / 3) - 2 * Margin;
}

} // namespace

// Every caption whose button has the same nominal width counts, mnemonic '&' removed, plus
// ButtonPadding. All 57-pixel buttons therefore grow together. If "Подключиться" measured 130
// pixels, 121 would become 140. A width that belongs to no button comes back unchanged.
int FittedButtonWidth(int ANominalWidth, const QFont &AFont)
{
    const QFontMetrics metrics(AFont);
    int width = ANominalWidth;
    for (TKVButton button : {mbOK, mbCancel, mbYes, mbNo, mbHelp, mbAbort, mbRetry, mbIgnore, mbYesToAll,
                             mbNoToAll, mbClose, mbReconnect}) {
        const TKVMessageButtonInfo info = ButtonInfo(button);
        if (info.Width == ANominalWidth)
            width = qMax(width, metrics.horizontalAdvance(QString(info.Caption).remove(u'&')) + ButtonPadding);
    }
    return width;
}

// Every rule is checked, and a later match replaces an earlier one. When nothing matches, the row
// stays default-constructed with no buttons. mbCancel alone matches no rule and gives a box
// without buttons.
TKVMessageButtonRow KVMessageButtonRow(TKVButtons AButtons)
{
    TKVMessageButtonRow row;
    for (const TRowRule &rule : RowRules()) {
        bool all = true;
        for (TKVButton button : rule.Buttons)
            all = all && AButtons.testFlag(button);
        if (!all)
            continue;
        row.Buttons.clear();
        for (TKVButton button : rule.Buttons)
            row.Buttons << ButtonInfo(button);
        row.EscapeButton = rule.Escape;
        row.MinClientWidth = rule.MinClientWidth;
    }
    return row;
}

TfrmMessage::TfrmMessage(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                         const QString &ACaption, QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FTextLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("frmMessage"));
    setModal(true);
    // An empty caption is replaced by the caption of the message type.
    setWindowTitle(ACaption.isEmpty() ? KVMessageTypeCaption(AType) : ACaption);
    const QIcon icon = TypeIcon(AType, style());
    if (!icon.isNull())
        setWindowIcon(icon);

    // Texts of the program mark line breaks as CR LF; error texts of the
    // engine may hold anything, so the text is never taken for markup.
    QString text = AText;
    // CR LF is replaced first so that it becomes a single line break; only then do lone CRs become
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    FTextLabel->setObjectName(QStringLiteral("MessageText"));
    FTextLabel->setTextFormat(Qt::PlainText);
    FTextLabel->setText(text);
    FTextLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FTextLabel->setContentsMargins(0, 0, 0, 0);
    FTextLabel->setIndent(0);
    FTextLabel->setMargin(0);

    const TKVMessageButtonRow row = KVMessageButtonRow(AButtons);
    for (const TKVMessageButtonInfo &info : row.Buttons) {
        auto *button = new QPushButton(info.Caption, this);
        // The object name holds the numeric button value, so a button can be found by that value.
        button->setObjectName(QStringLiteral("Button%1").arg(int(info.Button)));
        const TKVButton value = info.Button;
        connect(button, &QPushButton::clicked, this, [this, value] { ButtonClick(value); });
        FButtons << button;
        FButtonValues << value;
        // The Escape button stays null when the rule's Escape is mbNone.
        if (value == row.EscapeButton)
            FEscapeButton = button;
        if (value == mbCancel)
            FHasCancel = true;
    }
    if (!FButtons.isEmpty()) {
        // The first button in the row is the default and has the focus, so Enter presses it, for
        // example "Да" in Yes/No.
        FButtons.constFirst()->setDefault(true);
        FButtons.constFirst()->setFocus(Qt::OtherFocusReason);
    }
    // No layout is used: PlaceControls sets fixed geometries.
    PlaceControls(row);
}

void TfrmMessage::PlaceControls(const TKVMessageButtonRow &ARow)
{
    QSize textSize = FTextLabel->sizeHint();
    const int maxTextWidth = MaxTextWidth(this);
    // The text is wrapped only when its one-line width is over the limit. heightForWidth then
    // gives the height of the wrapped text.
    if (textSize.width() > maxTextWidth) {
        FTextLabel->setWordWrap(true);
        textSize = QSize(maxTextWidth, FTextLabel->heightForWidth(maxTextWidth));
    }
    FTextLabel->setGeometry(Margin, Margin, textSize.width(), textSize.height());

    // A font in which a caption does not fit widens every button of that
    // width alike, so that the buttons of all messages stay of a size.
    QList<int> widths;
    int rowWidth = Margin;
    for (int i = 0; i < FButtons.size(); ++i) {
        // ARow.Buttons and FButtons match index for index, because the constructor built the
        // buttons from this same row.
        const int width = FittedButtonWidth(ARow.Buttons.at(i).Width, font());
        widths << width;
        rowWidth += width + (i > 0 ? ButtonGap : 0);
    }
    const QFontMetrics metrics(font());
    // Buttons are at least 25 pixels high, or taller when the font's line height plus 10 is more
    // than that.
    const int buttonHeight = qMax(ButtonHeight, metrics.height() + 10);
    // The width is the largest of three: the text plus its margins, the rule's minimum, and the
    // button row plus a right margin. Example: OK and Cancel give 8+57+8+57 = 130, and 130+8 = 138
    // is less than 258, so a short text gets 258.
    int clientWidth = qMax(textSize.width() + 2 * Margin, ARow.MinClientWidth);
    if (!FButtons.isEmpty())
        clientWidth = qMax(clientWidth, rowWidth + Margin);
    // Below the text there is one more margin, then the buttons, then the bottom margin.
    const int clientHeight = FButtons.isEmpty() ? textSize.height() + 2 * Margin
                                                : textSize.height() + buttonHeight + 3 * Margin;

    // Right-aligned, the last button ending a margin from the right edge.
    int right = clientWidth - Margin;
    const int top = Margin + textSize.height() + Margin;
    // Buttons are placed from the last to the first. With a client width of 258 and two 57-pixel
    // buttons, the last starts at 250-57 = 193 and the first at 185-57 = 128.
    for (int i = int(FButtons.size()) - 1; i >= 0; --i) {
        FButtons.at(i)->setGeometry(right - widths.at(i), top, widths.at(i), buttonHeight);
        right -= widths.at(i) + ButtonGap;
    }
    setFixedSize(clientWidth, clientHeight);
}

QPushButton *TfrmMessage::Button(TKVButton AButton) const
{
    // Null when AButton is not part of this box's row.
    const int index = int(FButtonValues.indexOf(AButton));
    return index >= 0 ? FButtons.at(index) : nullptr;
}

int TfrmMessage::Execute(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                         const QString &ACaption, QWidget *AParent)
{
    TfrmMessage dialog(AText, AType, AButtons, ACaption, AParent);
    dialog.exec();
    // Answer is the value that done stored, i.e. the button clicked, or the value set by reject.
    return dialog.Answer();
}

void TfrmMessage::ButtonClick(TKVButton AButton)
{
    // The result code is the button value itself, so exec and Answer both say which button closed
    // the box.
    done(AButton);
}

void TfrmMessage::done(int AResult)
{
    // QDialog's accept and reject also end here, so FAnswer is always written before the dialog
    // closes.
    FAnswer = AResult;
    QDialog::done(AResult);
}

// Escape does not come here because keyPressEvent takes it. Without a Cancel button the answer is
// mbNone.
void TfrmMessage::reject()
{
    // Only the title bar and the window manager's close come here.
    done(FHasCancel ? mbCancel : mbNone);
}

void TfrmMessage::keyPressEvent(QKeyEvent *AEvent)
{
    // Plain Escape clicks the rule's Escape button instead of QDialog's reject. With no such
    // button the key is swallowed and the box stays open. Escape with modifiers goes on to
    // QDialog.
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        if (FEscapeButton)
            FEscapeButton->click();
        AEvent->accept();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TfrmMessage::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // Spontaneous show events come from the window system, such as a restore, and do not re-centre
    // the box.
    if (AEvent->spontaneous())
        return;
    // The box is centred on the available area of the parent's screen, or of the primary screen
    // when there is no parent.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

// ---- message service

QWidget *TKVDialogMessageService::DialogParent() const
{
    // An open modal dialog is preferred, so the message is stacked over it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // Never the help window: a message over it would block it, while over
    // another window the help joins the message and stays readable beside it.
    if (QWidget *active = QApplication::activeWindow(); active && !qobject_cast<TfrmHelp *>(active))
        return active;
    // The fallback may be null, and the box is then a top-level window.
    return FFallbackParent;
}

int TKVDialogMessageService::ShowMessage(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                                         const QString &ACaption, const QString &AHelpTopic)
{
    // Nobody is left to answer a box while the program ends on a signal,
    // and the event loop that would let a second signal through is gone.
    if (KVTerminationRequested()) {
        // Answers through the console service, with no event loop.
        TKVConsoleMessageService console;
        return console.ShowMessage(AText, AType, AButtons, ACaption, AHelpTopic);
    }
    // A message during a long operation is answered with the ordinary pointer.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // Override cursors stack, so the matching restore removes only this arrow and the busy cursor
    // comes back.
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int answer = TfrmMessage::Execute(AText, AType, AButtons, ACaption, DialogParent());
    if (busy)
        QApplication::restoreOverrideCursor();
    // The help opens only after the box has closed, and the mbHelp answer is still returned to the
    // caller.
    if (answer == mbHelp && !AHelpTopic.isEmpty())
        KVShowHelpTopic(AHelpTopic);
    return answer;
}

bool TKVDialogMessageService::GetLogin(TKVLogin &ALogin)
{
    // Answers as a cancelled login would, without showing anything.
    if (KVTerminationRequested())
        return false;
    QDialog dialog(DialogParent());
    dialog.setObjectName(QStringLiteral("frmServerLogin"));
    dialog.setWindowTitle(QStringLiteral("Вход на сервер базы данных"));
    auto *user = new QLineEdit(ALogin.UserName, &dialog);
    user->setObjectName(QStringLiteral("UserNameEdit"));
    auto *password = new QLineEdit(&dialog);
    password->setObjectName(QStringLiteral("PasswordEdit"));
    password->setEchoMode(QLineEdit::Password);
    user->setMinimumWidth(220);
    auto *remember = new QCheckBox(QStringLiteral("Запомнить пароль"), &dialog);
    remember->setObjectName(QStringLiteral("RememberCheckBox"));
    remember->setEnabled(ALogin.CanRemember);
    // The box can be checked only when remembering is possible.
    remember->setChecked(ALogin.CanRemember && ALogin.Remember);
    if (!ALogin.CanRemember)
        remember->setToolTip(QStringLiteral("Хранилище паролей рабочего стола недоступно"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("Сервер"), new QLabel(ALogin.Server, &dialog));
    layout->addRow(QStringLiteral("Пользователь"), user);
    layout->addRow(QStringLiteral("Пароль"), password);
    layout->addRow(QString(), remember);
    layout->addRow(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    (ALogin.UserName.isEmpty() ? user : password)->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The user name is trimmed, and the password is kept exactly as typed.
    ALogin.UserName = user->text().trimmed();
    ALogin.Password = password->text();
    // Remember is never true when CanRemember is false, whatever the check box says.
    ALogin.Remember = ALogin.CanRemember && remember->isChecked();
    return true;
}

QString TKVDialogMessageService::GetOpenFileName(const QString &ACaption, const QString &ADirectory,
                                                 const QString &AFilter)
{
    if (KVTerminationRequested())
        return QString();
    return QFileDialog::getOpenFileName(DialogParent(), ACaption, ADirectory, AFilter);
}

QString TKVDialogMessageService::GetSaveFileName(const QString &ACaption, const QString &ADirectory,
                                                 const QString &AFilter)
{
    if (KVTerminationRequested())
        return QString();
    return QFileDialog::getSaveFileName(DialogParent(), ACaption, ADirectory, AFilter);
}

QString TKVDialogMessageService::GetExistingDirectory(const QString &ACaption, const QString &ADirectory)
{
    if (KVTerminationRequested())
        return QString();
    return QFileDialog::getExistingDirectory(DialogParent(), ACaption, ADirectory);
}

QString TKVDialogMessageService::GetSaveFileNameAndFilter(const QString &ACaption, const QString &ADirectory,
                                                          const QString &AFilter, QString &ASelectedFilter)
{
    // By default the first ";;" entry is selected: "Text (*.txt);;All (*)" gives "Text (*.txt)".
    // This is set even when termination then returns an empty name.
    if (ASelectedFilter.isEmpty())
        ASelectedFilter = AFilter.section(QStringLiteral(";;"), 0, 0);
    if (KVTerminationRequested())
        return QString();
    // There is no overwrite prompt, so the caller must deal with an existing file.
    return QFileDialog::getSaveFileName(DialogParent(), ACaption, ADirectory, AFilter, &ASelectedFilter,
                                        QFileDialog::DontConfirmOverwrite);
}

// Returns true when the handler finishes. EKVError is caught first so that its own kind and text
// are shown. Exceptions that are not derived from std::exception pass through.
bool KVGuardHandler(TKVMessageService *AMessages, const std::function<void()> &AHandler)
{
    QString kind;
    QString message;
    try {
        AHandler();
        return true;
    } catch (const EKVError &e) {
        kind = e.Kind();
        message = KVErrorText(e);
    } catch (const std::exception &e) {
        kind = QStringLiteral("Exception");
        // what() is decoded with the local 8-bit encoding.
        message = QString::fromLocal8Bit(e.what());
    }
    if (AMessages) {
        AMessages->ShowMessage(message, mtError, mbOK, kind);
    } else {
        // Without a message service, one UTF-8 line "kind: message" goes to stderr.
        const QByteArray line = (kind + QStringLiteral(": ") + message + u'\n').toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    }
    return false;
}

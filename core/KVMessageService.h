#pragma once

#include "model/Errors.h"

#include <QFlags>
#include <QString>
#include <QStringList>

// The program's message dialog: a text, a type that sets the icon and the
// caption, and a set of buttons; it answers the button pressed. The window
// that shows it belongs to the GUI; the core and the engines only talk to
// this interface, and tests answer it from a script. Question and file
// dialogs go through the same service.
enum TKVMessageType : int {
    mtWarning = 0,      // "Предупреждение"
    mtError = 1,        // "Ошибка"
    mtInformation = 2,  // "Информация"
    mtConfirmation = 3, // "Подтверждение"
    mtMessage = 4,      // "Сообщение"
};

// The caption a message of that type carries when none is given.
QString KVMessageTypeCaption(TKVMessageType AType);

enum TKVButton : int {
    mbNone = 0,
    mbOK = 0x0001,
    mbCancel = 0x0002,
    mbYes = 0x0004,
    mbNo = 0x0008,
    mbHelp = 0x0010,
    mbAbort = 0x0020,
    mbRetry = 0x0040,
    mbIgnore = 0x0080,
    mbAll = 0x0100,
    mbNoToAll = 0x0200,
    mbYesToAll = 0x0400,
    mbClose = 0x0800,
    // Attaches a lost database connection again (the program's own button;
    // services that cannot offer it never answer it).
    mbReconnect = 0x1000,
};
Q_DECLARE_FLAGS(TKVButtons, TKVButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TKVButtons)

// A login asked for a database server.
struct TKVLogin
{
    QString Server;           // "host" or "host:port", as the dialog shows it
    QString UserName;         // on entry the name to offer; on return the name typed
    QString Password;         // on return the password typed
    // Whether the password can be remembered (the desktop's secret store is
    // there); without it the choice "Запомнить пароль" is not offered.
    bool CanRemember = false;
    // On entry the choice to show, on return the choice made; always false
    // on return when the password cannot be remembered.
    bool Remember = false;
};

class TKVMessageService
{
public:
    virtual ~TKVMessageService() = default;

    // Shows the message and answers the button pressed (one of AButtons, or
    // mbNone when the message was closed without one). An empty caption
    // takes the caption of the type. AHelpTopic names the help topic that
    // the Help button opens; pressing Help does not close the message.
    virtual int ShowMessage(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                            const QString &ACaption = QString(), const QString &AHelpTopic = QString()) = 0;

    // A file to open or to save, or an empty string when the choice was
    // cancelled. AFilter is in the form "Базы данных (*.fdb);;Все файлы (*)".
    virtual QString GetOpenFileName(const QString &ACaption, const QString &ADirectory,
                                    const QString &AFilter)
    {
        Q_UNUSED(ACaption) Q_UNUSED(ADirectory) Q_UNUSED(AFilter)
        return QString();
    }
    virtual QString GetSaveFileName(const QString &ACaption, const QString &ADirectory,
                                    const QString &AFilter)
    {
        Q_UNUSED(ACaption) Q_UNUSED(ADirectory) Q_UNUSED(AFilter)
        return QString();
    }
    // A folder chosen, or an empty string when the choice was cancelled.
    virtual QString GetExistingDirectory(const QString &ACaption, const QString &ADirectory)
    {
        Q_UNUSED(ACaption) Q_UNUSED(ADirectory)
        return QString();
    }
    // A file to save and the filter chosen for it. ASelectedFilter holds on
    // entry the filter to preselect (empty: the first of AFilter) and on
    // return the one chosen, spelt as in AFilter. The dialog does not ask
    // about replacing an existing file: the caller completes the name (adds
    // the extension of the filter) and asks about the final name itself. A
    // service that cannot tell the filter answers the preselected one.
    virtual QString GetSaveFileNameAndFilter(const QString &ACaption, const QString &ADirectory,
                                             const QString &AFilter, QString &ASelectedFilter)
    {
        if (ASelectedFilter.isEmpty())
            ASelectedFilter = AFilter.section(QStringLiteral(";;"), 0, 0);
        return GetSaveFileName(ACaption, ADirectory, AFilter);
    }

    // The user name and password for a database server: false when the
    // user cancelled. A service that cannot ask answers false.
    virtual bool GetLogin(TKVLogin &ALogin)
    {
        Q_UNUSED(ALogin)
        return false;
    }

    // An error box: the caption is the name of the error's kind
    // ("EDatabaseError"), the text its message, for an engine error led by
    // the sentence of its case (KVErrorText).
    void ShowError(const EKVError &AError);
    // Shorthands of the common boxes.
    int Warning(const QString &AText, TKVButtons AButtons = mbOK) { return ShowMessage(AText, mtWarning, AButtons); }
    int Error(const QString &AText, TKVButtons AButtons = mbOK) { return ShowMessage(AText, mtError, AButtons); }
    int Information(const QString &AText) { return ShowMessage(AText, mtInformation, mbOK); }
    // True when the user answered Yes.
    bool Confirm(const QString &AText)
    {
        return ShowMessage(AText, mtConfirmation, TKVButtons(mbYes) | mbNo) == mbYes;
    }
};

// Writes every message to the standard error stream as "caption: text" and
// answers the first button of the set that accepts (OK, Yes, Retry, Ignore,
// Abort, Cancel, No, in that order). For the console program and tools.
class TKVConsoleMessageService : public TKVMessageService
{
public:
    int ShowMessage(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                    const QString &ACaption = QString(), const QString &AHelpTopic = QString()) override;
};

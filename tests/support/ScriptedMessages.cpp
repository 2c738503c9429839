/*
 * Records each message together with the answer it got and returns that answer. The answer comes
 * from the queued answers first, then from the default set by SetDefaultAnswer(), and otherwise
 * from the offered buttons in a fixed order that puts accepting buttons first. Each file or folder
 * dialog is recorded as asked and answered with the next queued file name.
 */
#include "tests/support/ScriptedMessages.h"

int TKVScriptedMessages::ShowMessage(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                                     const QString &ACaption, const QString &AHelpTopic)
{
    // Stays mbNone when the set holds none of the buttons tried below.
    int answer = mbNone;
    if (!FAnswers.isEmpty()) {
        answer = FAnswers.dequeue();
    } else if (FDefaultAnswer >= 0) {
        answer = FDefaultAnswer;
    } else {
        // With Yes|No the answer is mbYes and with OK|Cancel it is mbOK, because the buttons are
        // tried in this order.
        for (TKVButton button : {mbOK, mbYes, mbRetry, mbIgnore, mbAbort, mbCancel, mbNo}) {
            if (AButtons.testFlag(button)) {
                answer = button;
                break;
            }
        }
    }
    FMessages.append(TMessage{AText, AType, AButtons, ACaption, AHelpTopic, answer});
    return answer;
}

QString TKVScriptedMessages::GetOpenFileName(const QString &ACaption, const QString &ADirectory, const QString &AFilter)
{
    FFileRequests.append(TFileRequest{ACaption, ADirectory, AFilter});
    // The three dialogs share one queue of names; once it runs out they answer with an empty name.
    return FFileNames.isEmpty() ? QString() : FFileNames.dequeue();
}

QString TKVScriptedMessages::GetSaveFileName(const QString &ACaption, const QString &ADirectory, const QString &AFilter)
{
    FFileRequests.append(TFileRequest{ACaption, ADirectory, AFilter});
    return FFileNames.isEmpty() ? QString() : FFileNames.dequeue();
}

QString TKVScriptedMessages::GetExistingDirectory(const QString &ACaption, const QString &ADirectory)
{
    FFileRequests.append(TFileRequest{ACaption, ADirectory, QString()});
    return FFileNames.isEmpty() ? QString() : FFileNames.dequeue();
}

QStringList TKVScriptedMessages::Texts() const
{
    QStringList texts;
    for (const TMessage &message : FMessages)
        texts << message.Caption + u'|' + message.Text;
    return texts;
}

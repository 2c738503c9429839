#pragma once

#include "core/KVMessageService.h"

#include <QList>
#include <QPair>
#include <QQueue>
#include <QStringList>
#include <QString>

// A message service for tests: records every message and answers from a
// queue of buttons, or with a default when the queue is empty. The default
// is the first accepting button of the set (as the console service answers)
// unless SetDefaultAnswer() names one.
class TKVScriptedMessages : public TKVMessageService
{
public:
    struct TMessage
    {
        QString Text;
        TKVMessageType Type = mtMessage;
        TKVButtons Buttons;
        QString Caption;   // as given: empty when the type's caption applies
        QString HelpTopic;
        int Answer = 0;
    };

    int ShowMessage(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                    const QString &ACaption = QString(), const QString &AHelpTopic = QString()) override;
    QString GetOpenFileName(const QString &ACaption, const QString &ADirectory, const QString &AFilter) override;
    QString GetSaveFileName(const QString &ACaption, const QString &ADirectory, const QString &AFilter) override;
    // Answers from the queue of file names too.
    QString GetExistingDirectory(const QString &ACaption, const QString &ADirectory) override;
    // Answers the next queued login, or cancels when none is queued; the
    // logins asked for are kept as they were asked.
    bool GetLogin(TKVLogin &ALogin) override
    {
        FLoginRequests.append(ALogin.Server + QLatin1Char('|') + ALogin.UserName);
        FLoginsAsked.append(ALogin);
        if (FLogins.isEmpty())
            return false;
        const TQueuedLogin login = FLogins.dequeue();
        ALogin.UserName = login.UserName;
        ALogin.Password = login.Password;
        ALogin.Remember = login.Remember && ALogin.CanRemember;
        return true;
    }
    // ARemember ticks "Запомнить пароль" where the dialog offers it.
    void QueueLogin(const QString &AUserName, const QString &APassword, bool ARemember = false)
    {
        FLogins.enqueue({AUserName, APassword, ARemember});
    }
    // "server|offered user name" per request.
    const QStringList &LoginRequests() const { return FLoginRequests; }
    // The requests as asked (what was offered and whether remembering was).
    const QList<TKVLogin> &LoginsAsked() const { return FLoginsAsked; }

    // A file dialog that was asked for, as asked.
    struct TFileRequest
    {
        QString Caption;
        QString Directory;
        QString Filter;
    };

    void QueueAnswer(int AButton) { FAnswers.enqueue(AButton); }
    void SetDefaultAnswer(int AButton) { FDefaultAnswer = AButton; }
    void QueueFileName(const QString &AFileName) { FFileNames.enqueue(AFileName); }

    const QList<TMessage> &Messages() const { return FMessages; }
    const QList<TFileRequest> &FileRequests() const { return FFileRequests; }
    int Count() const { return int(FMessages.size()); }
    const TMessage &Last() const { return FMessages.constLast(); }
    // Texts of all messages, "caption|text" per message, for readable failures.
    QStringList Texts() const;
    void Clear() { FMessages.clear(); }

private:
    QList<TMessage> FMessages;
    QQueue<int> FAnswers;
    QQueue<QString> FFileNames;
    QList<TFileRequest> FFileRequests;
    int FDefaultAnswer = -1;
    struct TQueuedLogin
    {
        QString UserName;
        QString Password;
        bool Remember = false;
    };
    QQueue<TQueuedLogin> FLogins;
    QStringList FLoginRequests;
    QList<TKVLogin> FLoginsAsked;
};

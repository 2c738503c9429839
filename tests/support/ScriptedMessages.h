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
    // servers asked about are kept.
    bool GetLogin(const QString &AServer, QString &AUserName, QString &APassword) override
    {
        FLoginRequests.append(AServer + QLatin1Char('|') + AUserName);
        if (FLogins.isEmpty())
            return false;
        const auto login = FLogins.dequeue();
        AUserName = login.first;
        APassword = login.second;
        return true;
    }
    void QueueLogin(const QString &AUserName, const QString &APassword) { FLogins.enqueue({AUserName, APassword}); }
    // "server|offered user name" per request.
    const QStringList &LoginRequests() const { return FLoginRequests; }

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
    QQueue<QPair<QString, QString>> FLogins;
    QStringList FLoginRequests;
};

/*
 * Turns message types into default captions and sends errors through ShowMessage. The console
 * service writes each message as one UTF-8 line to standard error and answers without asking
 * anyone.
 */
#include "core/KVMessageService.h"

#include "db/KVEngineErrors.h"

#include <cstdio>

QString KVMessageTypeCaption(TKVMessageType AType)
{
    switch (AType) {
    case mtWarning:
        return QStringLiteral("Предупреждение");
    case mtError:
        return QStringLiteral("Ошибка");
    case mtInformation:
        return QStringLiteral("Информация");
    case mtConfirmation:
        return QStringLiteral("Подтверждение");
    case mtMessage:
        break;
    }
    return QStringLiteral("Сообщение");
}

void TKVMessageService::ShowError(const EKVError &AError)
{
    // The error's kind is passed as the caption, so the type's default caption is not used here.
    ShowMessage(KVErrorText(AError), mtError, mbOK, AError.Kind());
}

int TKVConsoleMessageService::ShowMessage(const QString &AText, TKVMessageType AType, TKVButtons AButtons,
                                          const QString &ACaption, const QString &AHelpTopic)
{
    Q_UNUSED(AHelpTopic)
    const QString caption = ACaption.isEmpty() ? KVMessageTypeCaption(AType) : ACaption;
    const QByteArray line = (caption + QStringLiteral(": ") + AText + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    // Yes|No answers mbYes and Cancel|No answers mbCancel. A set holding only buttons outside this
    // list, such as Help or Close, answers mbNone.
    for (TKVButton button : {mbOK, mbYes, mbRetry, mbIgnore, mbAbort, mbCancel, mbNo}) {
        if (AButtons.testFlag(button))
            return button;
    }
    return mbNone;
}

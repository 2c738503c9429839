/*
 * Runs database work in one transaction per outermost unit of work and keeps a per-connection
 * cache of prepared statements. Run starts the transaction and hands a TKVWork to the callback,
 * whose Query borrows cached statements through Take. Release returns them before the transaction
 * commits or rolls back. Errors are sorted by type: a lost connection goes to Lose, which frees
 * the statements, abandons the connection and offers to reattach; other errors go to Report.
 * FDepth, FOuterMode, FLostError and FQuiet carry state between these calls.
 */
#include "core/KVUnitOfWork.h"

#include "core/KVMessageService.h"
#include "db/KVConnection.h"
#include "db/KVEngineErrors.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <algorithm>
#include <exception>

TKVQuery &TKVWork::Query(const QString &ASql)
{
    return FOwner.Take(*this, ASql);
}

TKVUnitOfWork::TKVUnitOfWork(TKVConnection &AConnection, TKVMessageService *AMessages)
    : FConnection(AConnection), FMessages(AMessages)
{
}

TKVUnitOfWork::~TKVUnitOfWork()
{
    ClearStatements();
}

bool TKVUnitOfWork::Run(TKVWorkMode AMode, const TKVWorkFunc &AWork)
{
    return Run(AMode, AWork, TKVWorkErrorFunc());
}

bool TKVUnitOfWork::Run(TKVWorkMode AMode, const TKVWorkFunc &AWork, const TKVWorkErrorFunc &AOnError)
{
    // FDepth above zero means an outer Run holds the transaction. This one starts and commits
    // nothing, and lets any exception reach the outer handler after it has returned its statements
    // and restored FDepth.
    if (FDepth > 0) {
        // Joins the transaction of the outer work, whose handler rolls back
        // and reports whatever goes wrong here.
        if (AMode == TKVWorkMode::ReadWrite && FOuterMode == TKVWorkMode::ReadOnly)
            throw EDatabaseError(QStringLiteral("A unit of work that changes data cannot run inside a read-only one"));
        TKVWork inner(*this, FConnection, FOuterMode);
        ++FDepth;
        try {
            AWork(inner);
        } catch (...) {
            Release(inner);
            --FDepth;
            throw;
        }
        Release(inner);
        --FDepth;
        return true;
    }

    // A lost connection must be attached again first. When the user declines, or an error handler
    // takes the loss, nothing runs. Even after a successful Reattach, the Connected check below
    // still stops work on a closed connection.
    if (FConnection.Lost() && !OfferReconnect(AOnError))
        return false;
    if (!FConnection.Connected())
        return false;
    TKVTransaction &transaction = FConnection.Transaction();
    if (transaction.Active()) {
        // Someone left the transaction open outside a unit of work; joining it
        // would commit or roll back work that is not ours.
        Report(EDatabaseError(QStringLiteral("Transaction is already active")), AOnError);
        return false;
    }

    TKVWork work(*this, FConnection, AMode);
    FDepth = 1;
    FOuterMode = AMode;
    // Standard exceptions are kept and handled after the catch block, once the statements are
    // released and the transaction is rolled back. Any other exception is rolled back and passed
    // on to the caller.
    std::exception_ptr failure;
    try {
        transaction.Start(AMode == TKVWorkMode::ReadOnly);
        AWork(work);
        Release(work); // cursors are closed before the transaction ends
        transaction.Commit();
        FDepth = 0;
        return true;
    } catch (const std::exception &) {
        failure = std::current_exception();
    } catch (...) {
        Release(work);
        transaction.Rollback();
        FDepth = 0;
        throw;
    }
    Release(work);
    transaction.Rollback();
    FDepth = 0;
    try {
        std::rethrow_exception(failure);
    } catch (const EDatabaseError &e) {
        if (KVConnectionLost(e))
            Lose(e, AOnError);
        else
            Report(e, AOnError);
    } catch (const EKVError &e) {
        Report(e, AOnError);
    } catch (const std::exception &e) {
        Report(EKVError(QStringLiteral("Exception"), QString::fromLocal8Bit(e.what())), AOnError);
    }
    return false;
}

void TKVUnitOfWork::ClearStatements()
{
    FSlotsBySql.clear();
    FSlots.clear(); // each statement frees itself
}

TKVQuery &TKVUnitOfWork::Take(TKVWork &AWork, const QString &ASql)
{
    // Looks among the slots with the same text. A slot this work already holds is handed out
    // again, closed and cleared; otherwise the first slot nobody holds is taken. For example, if
    // an outer work holds slot 3 for a text, a nested work with an empty FTaken skips slot 3 and
    // takes or creates another.
    int free = -1;
    const QList<int> candidates = FSlotsBySql.values(ASql);
    for (int index : candidates) {
        TSlot &slot = FSlots[size_t(index)];
        if (std::find(AWork.FTaken.begin(), AWork.FTaken.end(), index) != AWork.FTaken.end()) {
            slot.Query->Close();
            slot.Query->ClearParams();
            return *slot.Query;
        }
        if (!slot.Taken && free < 0)
            free = index;
    }
    if (free < 0) {
        auto query = std::make_unique<TKVQuery>(FConnection);
        query->Prepare(ASql); // a text that does not prepare is not kept
        free = int(FSlots.size());
        FSlots.push_back(TSlot{ASql, std::move(query), false});
        FSlotsBySql.insert(ASql, free);
    }
    TSlot &slot = FSlots[size_t(free)];
    slot.Taken = true;
    AWork.FTaken.push_back(free);
    slot.Query->Close();
    slot.Query->ClearParams();
    return *slot.Query;
}

void TKVUnitOfWork::Release(TKVWork &AWork)
{
    for (int index : AWork.FTaken) {
        // An index past the end is skipped: ClearStatements may have emptied the slots while this
        // work still listed them.
        if (index < int(FSlots.size())) {
            FSlots[size_t(index)].Query->Close();
            FSlots[size_t(index)].Taken = false;
        }
    }
    AWork.FTaken.clear();
}

void TKVUnitOfWork::Report(const EKVError &AError, const TKVWorkErrorFunc &AOnError)
{
    // The caller's handler comes before the message box, and the message box before a warning in
    // the log.
    if (AOnError)
        AOnError(AError);
    else if (FMessages)
        FMessages->ShowMessage(KVErrorText(AError), mtError, mbOK, AError.Kind());
    else
        qWarning().noquote() << AError.Kind() << KVErrorText(AError);
}

void TKVUnitOfWork::Lose(const EDatabaseError &AError, const TKVWorkErrorFunc &AOnError)
{
    // Statements go before the attachment they were prepared on.
    ClearStatements();
    FConnection.Abandon();
    FLostError = std::make_unique<EDatabaseError>(AError);
    // The work that failed is not repeated (its commit may have reached the
    // server before the connection broke): a reconnection serves the next.
    OfferReconnect(AOnError);
}

namespace {

QString LostText(const EKVError &AError)
{
    QString sentence;
    // An error that is not an engine error, or a case with no sentence, falls back to the sentence
    // for a lost connection. The engine's own message follows the fixed advice.
    if (const auto *engine = dynamic_cast<const EDatabaseError *>(&AError))
        sentence = KVEngineErrorSentence(KVClassifyEngineError(*engine));
    if (sentence.isEmpty())
        sentence = KVEngineErrorSentence(TKVEngineErrorKind::ConnectionLost);
    return sentence
           + QStringLiteral(".\nНесохранённые изменения остаются в открытых окнах: после переподключения "
                            "их можно сохранить снова.\n\n")
           + AError.Message();
}

} // namespace

bool TKVUnitOfWork::OfferReconnect(const TKVWorkErrorFunc &AOnError)
{
    const EDatabaseError lost = FLostError ? *FLostError : EDatabaseError(QStringLiteral("Database connection is lost"));
    if (AOnError) {
        AOnError(lost);
        return false;
    }
    // FQuiet is set once an offer was declined or could not be shown, and it stays set until the
    // event loop runs again.
    if (FQuiet)
        return false;
    if (!FMessages) {
        qWarning().noquote() << lost.Kind() << KVErrorText(lost);
        QuietUntilIdle();
        return false;
    }
    QString text = LostText(lost);
    QString caption = lost.Kind();
    // Each failed Reattach replaces the text and caption with its own error and asks again, until
    // the user cancels or the attach succeeds; success also drops the recorded failure.
    for (;;) {
        if (FMessages->ShowMessage(text, mtError, TKVButtons(mbReconnect) | mbCancel, caption) != mbReconnect) {
            QuietUntilIdle();
            return false;
        }
        try {
            FConnection.Reattach();
            FLostError.reset();
            return true;
        } catch (const EKVError &e) {
            text = LostText(e);
            caption = e.Kind();
        }
    }
}

void TKVUnitOfWork::QuietUntilIdle()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    FQuiet = true;
    // The queued call runs after the current event is done. The weak pointer to FAlive lets it
    // detect that the unit of work was destroyed in the meantime, and then it leaves FQuiet alone.
    const std::weak_ptr<int> alive = FAlive;
    QMetaObject::invokeMethod(
        application,
        [this, alive] {
            if (alive.lock())
                FQuiet = false;
        },
        Qt::QueuedConnection);
}

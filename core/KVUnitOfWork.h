#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class EKVError;
class EDatabaseError;
class TKVConnection;
class TKVQuery;
class TKVMessageService;
class TKVUnitOfWork;

enum class TKVWorkMode {
    ReadOnly,  // only reads: a read-only, read-committed transaction
    ReadWrite, // changes data
};

// What a unit of work hands to its callback: prepared statements of the
// connection and the mode of the transaction it runs in.
class TKVWork
{
public:
    // The statement for ASql, prepared once per connection and reused: it is
    // closed and every parameter is NULL when handed out. Asking again for
    // the same text within one unit of work gives the same statement; a
    // nested unit of work gets its own, so a cursor of the outer work stays
    // open. Raises EDatabaseError when the text does not prepare.
    TKVQuery &Query(const QString &ASql);

    TKVConnection &Connection() { return FConnection; }
    // The mode of the transaction in force (that of the outermost work).
    TKVWorkMode Mode() const { return FMode; }

private:
    friend class TKVUnitOfWork;
    TKVWork(TKVUnitOfWork &AOwner, TKVConnection &AConnection, TKVWorkMode AMode)
        : FOwner(AOwner), FConnection(AConnection), FMode(AMode) {}

    TKVUnitOfWork &FOwner;
    TKVConnection &FConnection;
    TKVWorkMode FMode;
    std::vector<int> FTaken; // indexes of the cache slots this work holds
};

using TKVWorkFunc = std::function<void(TKVWork &)>;
// Receives the error of a failed unit of work in place of the error box.
using TKVWorkErrorFunc = std::function<void(const EKVError &)>;

// The one way the program reaches a database: require the connection to be
// open, start its transaction, run the statements, commit. An error raised
// by the work (any EKVError, or another std::exception) rolls the
// transaction back, is shown once through the message service with the
// name of its kind as caption (an engine error led by the sentence of its
// case, KVErrorText), and the unit of work answers false; the caller then
// leaves its data in memory as it was.
//
// A connection that breaks under a unit of work (the server stopped, the
// network failed: KVConnectionLost) is let go, its statements freed, and
// the failure told once, in Russian with the engine's text under it, by a
// message that offers "Переподключиться": that attaches again to the same
// database with the login kept in memory (TKVConnection::Reattach). The
// work that failed is not repeated; nothing the program holds in memory
// (open cards and their edits) is touched, so the user can save again. A
// unit of work started while the connection is lost offers the same before
// it runs, and runs on the new connection when the user took the offer.
// Once the offer is declined, the other units of work of the same user
// action (until the event loop runs again) fail without a word. A caller
// with its own error handler gets the loss there and no offer.
//
// Work that only reads runs in a read-only transaction, which costs a
// fraction of a read-write one. A unit of work started inside another one
// joins the outer transaction and neither commits nor reports: its errors
// pass to the outer work, which rolls everything back. A read-write work
// inside a read-only one is refused with an EDatabaseError.
//
// One instance per connection; everything on the main thread.
class TKVUnitOfWork
{
public:
    TKVUnitOfWork(TKVConnection &AConnection, TKVMessageService *AMessages = nullptr);
    ~TKVUnitOfWork();
    TKVUnitOfWork(const TKVUnitOfWork &) = delete;
    TKVUnitOfWork &operator=(const TKVUnitOfWork &) = delete;

    void SetMessageService(TKVMessageService *AMessages) { FMessages = AMessages; }
    TKVMessageService *MessageService() const { return FMessages; }

    bool Run(TKVWorkMode AMode, const TKVWorkFunc &AWork);
    // As Run, but the error of the outermost work goes to AOnError and is
    // not shown: for a caller that reports the failure in its own words.
    bool Run(TKVWorkMode AMode, const TKVWorkFunc &AWork, const TKVWorkErrorFunc &AOnError);
    bool Read(const TKVWorkFunc &AWork) { return Run(TKVWorkMode::ReadOnly, AWork); }
    bool Write(const TKVWorkFunc &AWork) { return Run(TKVWorkMode::ReadWrite, AWork); }

    // Whether a unit of work is running now.
    bool InWork() const { return FDepth > 0; }

    // Frees every prepared statement. Called before the connection closes:
    // statements belong to one attachment.
    void ClearStatements();
    int StatementCount() const { return int(FSlots.size()); }

private:
    friend class TKVWork;
    struct TSlot
    {
        QString Sql;
        std::unique_ptr<TKVQuery> Query;
        bool Taken = false;
    };

    TKVQuery &Take(TKVWork &AWork, const QString &ASql);
    void Release(TKVWork &AWork);
    void Report(const EKVError &AError, const TKVWorkErrorFunc &AOnError);
    // Lets the broken connection go and tells it (the offer, or AOnError).
    void Lose(const EDatabaseError &AError, const TKVWorkErrorFunc &AOnError);
    // Offers to attach the lost connection again until it is attached
    // (true) or the user declines (false).
    bool OfferReconnect(const TKVWorkErrorFunc &AOnError);
    // No further offer until the event loop has run.
    void QuietUntilIdle();

    TKVConnection &FConnection;
    TKVMessageService *FMessages;
    std::vector<TSlot> FSlots;
    QMultiHash<QString, int> FSlotsBySql;
    int FDepth = 0;
    TKVWorkMode FOuterMode = TKVWorkMode::ReadOnly;
    std::unique_ptr<EDatabaseError> FLostError; // the failure that broke the connection
    bool FQuiet = false;
    std::shared_ptr<int> FAlive = std::make_shared<int>(0); // outlived by the queued end of FQuiet
};

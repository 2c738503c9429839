#include "core/KVSecretStore.h"

// GLib's headers name a structure member "signals", which Qt defines as a
// keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QByteArray>
#include <QDebug>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const SecretSchema *Schema()
{
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.kovrin.ServerPassword";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "database";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        s.attributes[1].name = "user";
        s.attributes[1].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// Cancels the calls made with Cancellable() once AMilliseconds have passed:
// the synchronous calls of libsecret wait for the service with no limit of
// their own that suits a program in front of the user (a hung service, or a
// prompt of the desktop).
class TDeadline
{
public:
    explicit TDeadline(int AMilliseconds)
        : FCancellable(g_cancellable_new()),
          FWatch([this, AMilliseconds] {
              std::unique_lock<std::mutex> lock(FMutex);
              if (!FDone.wait_for(lock, std::chrono::milliseconds(AMilliseconds), [this] { return FFinished; })) {
                  FExpired = true;
                  g_cancellable_cancel(FCancellable);
              }
          })
    {
    }
    ~TDeadline()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FFinished = true;
        }
        FDone.notify_all();
        FWatch.join();
        g_object_unref(FCancellable);
    }
    TDeadline(const TDeadline &) = delete;
    TDeadline &operator=(const TDeadline &) = delete;

    GCancellable *Cancellable() const { return FCancellable; }
    bool Expired() const { return FExpired; }

private:
    GCancellable *FCancellable;
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    std::atomic<bool> FExpired{false};
    std::thread FWatch; // last: it uses the members above
};

// Owns a reference of a GObject or a list of them.
template <typename T> struct TRef
{
    T *P = nullptr;
    ~TRef()
    {
        if (P)
            g_object_unref(P);
    }
};

struct TItems
{
    GList *P = nullptr;
    ~TItems() { g_list_free_full(P, g_object_unref); }
};

struct TError
{
    GError *P = nullptr;
    ~TError() { g_clear_error(&P); }
};

class TDesktopSecretStore : public TKVSecretStore
{
public:
    explicit TDesktopSecretStore(int ATimeoutMs) : FTimeoutMs(ATimeoutMs) {}
    ~TDesktopSecretStore() override
    {
        if (FService)
            g_object_unref(FService);
    }

    bool Available() override
    {
        TDeadline deadline(FTimeoutMs);
        return DefaultCollectionUnlocked(deadline);
    }

    bool Lookup(const QString &ADatabase, const QString &AUserName, QString &APassword) override
    {
        APassword.clear();
        TDeadline deadline(FTimeoutMs);
        TItems items;
        if (!Search(deadline, ADatabase, AUserName, SECRET_SEARCH_LOAD_SECRETS, items))
            return false;
        for (GList *node = items.P; node; node = node->next) {
            auto *item = static_cast<SecretItem *>(node->data);
            if (secret_item_get_locked(item))
                continue;
            SecretValue *value = secret_item_get_secret(item);
            if (!value)
                continue;
            const gchar *text = secret_value_get_text(value);
            const bool found = text != nullptr;
            if (found)
                APassword = QString::fromUtf8(text);
            secret_value_unref(value);
            if (found)
                return true;
        }
        return false;
    }

    bool Store(const QString &ADatabase, const QString &AUserName, const QString &APassword) override
    {
        TDeadline deadline(FTimeoutMs);
        if (!DefaultCollectionUnlocked(deadline))
            return false;
        const QByteArray database = ADatabase.toUtf8();
        const QByteArray user = AUserName.toUtf8();
        const QByteArray label = QStringLiteral("Kovrin: %1, %2").arg(AUserName, ADatabase).toUtf8();
        const QByteArray password = APassword.toUtf8();
        GHashTable *attributes = Attributes(database, user);
        SecretValue *value = secret_value_new(password.constData(), password.size(), "text/plain");
        TError error;
        const bool stored = secret_service_store_sync(FService, Schema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                      label.constData(), value, deadline.Cancellable(), &error.P);
        secret_value_unref(value);
        g_hash_table_unref(attributes);
        return Finished(deadline, stored, error);
    }

    bool Forget(const QString &ADatabase, const QString &AUserName) override
    {
        TDeadline deadline(FTimeoutMs);
        TItems items;
        if (!Search(deadline, ADatabase, AUserName, SECRET_SEARCH_NONE, items))
            return false;
        bool forgotten = true;
        for (GList *node = items.P; node; node = node->next) {
            TError error;
            if (!Finished(deadline,
                          secret_item_delete_sync(static_cast<SecretItem *>(node->data), deadline.Cancellable(),
                                                  &error.P),
                          error))
                forgotten = false;
        }
        return forgotten;
    }

private:
    // The result of a call; a call cut off by the deadline puts the store
    // out of use for the rest of the run, so that the program does not wait
    // for the service again and again.
    bool Finished(const TDeadline &ADeadline, bool AResult, const TError &AError)
    {
        if (ADeadline.Expired()) {
            if (!FBroken)
                qWarning().noquote() << "The desktop's secret store did not answer in time; it is not used again";
            FBroken = true;
            return false;
        }
        Q_UNUSED(AError)
        return AResult;
    }

    // The service, opened at the first call; nullptr when it cannot be.
    SecretService *Service(const TDeadline &ADeadline)
    {
        if (FBroken)
            return nullptr;
        if (!FService) {
            TError error;
            FService = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_NONE,
                                                ADeadline.Cancellable(), &error.P);
            Finished(ADeadline, FService != nullptr, error);
        }
        return FBroken ? nullptr : FService;
    }

    // The default collection exists and is open. Asked every time: the
    // desktop locks the keyring as it pleases.
    bool DefaultCollectionUnlocked(const TDeadline &ADeadline)
    {
        SecretService *service = Service(ADeadline);
        if (!service)
            return false;
        TError error;
        TRef<SecretCollection> collection;
        collection.P = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
                                                        ADeadline.Cancellable(), &error.P);
        if (!Finished(ADeadline, collection.P != nullptr, error))
            return false;
        return !secret_collection_get_locked(collection.P);
    }

    // The items of the database and user. Locked items are found but never
    // unlocked (no prompt); their secrets stay unread.
    bool Search(const TDeadline &ADeadline, const QString &ADatabase, const QString &AUserName, SecretSearchFlags AFlags,
                TItems &AItems)
    {
        SecretService *service = Service(ADeadline);
        if (!service)
            return false;
        const QByteArray database = ADatabase.toUtf8();
        const QByteArray user = AUserName.toUtf8();
        GHashTable *attributes = Attributes(database, user);
        TError error;
        AItems.P = secret_service_search_sync(service, Schema(), attributes,
                                              SecretSearchFlags(AFlags | SECRET_SEARCH_ALL), ADeadline.Cancellable(),
                                              &error.P);
        g_hash_table_unref(attributes);
        return Finished(ADeadline, error.P == nullptr, error);
    }

    static GHashTable *Attributes(const QByteArray &ADatabase, const QByteArray &AUser)
    {
        return secret_attributes_build(Schema(), "database", ADatabase.constData(), "user", AUser.constData(),
                                       nullptr);
    }

    int FTimeoutMs;
    SecretService *FService = nullptr;
    bool FBroken = false;
};

} // namespace

std::unique_ptr<TKVSecretStore> KVNewDesktopSecretStore(int ATimeoutMs)
{
    return std::make_unique<TDesktopSecretStore>(ATimeoutMs);
}

QString KVSecretSchemaName()
{
    return QString::fromLatin1(Schema()->name);
}

// Remembered server passwords in the desktop's secret store: a private
// session bus of the test, first without a Secret Service on it, then with
// the desktop's keyring in a private folder (missing packages fail the test:
// the set-up script installs them).

#include "core/KVSecretStore.h"
#include "tests/support/SecretServiceTestSupport.h"
#include "tests/support/TestSupport.h"

#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QDir>
#include <QtTest>

namespace {

const QString Lab = QStringLiteral("lab/3050:/srv/kovrin/lab.fdb");
const QString Home = QStringLiteral("localhost:/home/a/дом.fdb");

// The attributes of the items of the program in the keyring, one
// "database|user|schema" per item, sorted.
QStringList StoredItems()
{
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
    if (!service)
        return {QStringLiteral("<no service>")};
    GHashTable *query = g_hash_table_new(g_str_hash, g_str_equal);
    const QByteArray schema = KVSecretSchemaName().toUtf8();
    g_hash_table_insert(query, gpointer("xdg:schema"), gpointer(schema.constData()));
    GList *items = secret_service_search_sync(service, nullptr, query, SECRET_SEARCH_ALL, nullptr, nullptr);
    QStringList found;
    for (GList *node = items; node; node = node->next) {
        GHashTable *attributes = secret_item_get_attributes(static_cast<SecretItem *>(node->data));
        auto value = [attributes](const char *AName) {
            return QString::fromUtf8(static_cast<const char *>(g_hash_table_lookup(attributes, AName)));
        };
        found.append(value("database") + u'|' + value("user") + u'|' + value("xdg:schema"));
        g_hash_table_unref(attributes);
    }
    g_list_free_full(items, g_object_unref);
    g_hash_table_unref(query);
    g_object_unref(service);
    found.sort();
    return found;
}

} // namespace

class TestSecretStore : public QObject
{
    Q_OBJECT

    KVTest::TPrivateSecretService FService;

private slots:
    // No bus at all: nothing is remembered, nothing found, and nothing
    // waits (a hang ends the program through the guard).
    void withoutBus()
    {
        KVTest::THangGuard guard(20);
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                QFile::encodeName(QStringLiteral("unix:path=") + KVTest::TempPath(QStringLiteral("nobus"), {})));
        const auto store = KVNewDesktopSecretStore();
        QVERIFY(!store->Available());
        QVERIFY(!store->Store(Lab, QStringLiteral("KVTEST"), QStringLiteral("secret")));
        QString password = QStringLiteral("left");
        QVERIFY(!store->Lookup(Lab, QStringLiteral("KVTEST"), password));
        QVERIFY(password.isEmpty());
        QVERIFY(!store->Forget(Lab, QStringLiteral("KVTEST")));
    }

    // A bus on which nobody serves secrets.
    void withoutService()
    {
        KVTest::THangGuard guard(20);
        QString error;
        QVERIFY2(FService.Start(error), qPrintable(error));
        const auto store = KVNewDesktopSecretStore();
        QVERIFY(!store->Available());
        QVERIFY(!store->Store(Lab, QStringLiteral("KVTEST"), QStringLiteral("secret")));
        QString password;
        QVERIFY(!store->Lookup(Lab, QStringLiteral("KVTEST"), password));
    }

    void rememberAndForget()
    {
        QString error;
        QVERIFY2(FService.StartKeyring(error), qPrintable(error));
        const auto store = KVNewDesktopSecretStore();
        QVERIFY(store->Available());
        QString password;
        QVERIFY(!store->Lookup(Lab, QStringLiteral("KVTEST"), password));
        // Forgetting what was never remembered is no failure.
        QVERIFY(store->Forget(Lab, QStringLiteral("KVTEST")));

        // One password per database and user.
        QVERIFY(store->Store(Lab, QStringLiteral("KVTEST"), QStringLiteral("первый")));
        QVERIFY(store->Store(Lab, QStringLiteral("SYSDBA"), QStringLiteral("second")));
        QVERIFY(store->Store(Home, QStringLiteral("KVTEST"), QStringLiteral("третий ;=\"")));
        QVERIFY(store->Store(Lab, QStringLiteral("KVTEST"), QStringLiteral("заменён"))); // replaces
        const QList<QPair<QString, QString>> cases = {
            {Lab + u'|' + QStringLiteral("KVTEST"), QStringLiteral("заменён")},
            {Lab + u'|' + QStringLiteral("SYSDBA"), QStringLiteral("second")},
            {Home + u'|' + QStringLiteral("KVTEST"), QStringLiteral("третий ;=\"")},
        };
        for (const auto &c : cases) {
            QVERIFY2(store->Lookup(c.first.section(u'|', 0, 0), c.first.section(u'|', 1), password),
                     qPrintable(c.first));
            QCOMPARE(password, c.second);
        }
        // Another user of the same server, or the same file on another port,
        // has nothing remembered.
        QVERIFY(!store->Lookup(Lab, QStringLiteral("KVTEST2"), password));
        QVERIFY(!store->Lookup(QStringLiteral("lab/3051:/srv/kovrin/lab.fdb"), QStringLiteral("KVTEST"), password));

        // Each item under the program's schema, keyed by database and user.
        QCOMPARE(StoredItems(), (QStringList{Lab + QStringLiteral("|KVTEST|org.kovrin.ServerPassword"),
                                             Lab + QStringLiteral("|SYSDBA|org.kovrin.ServerPassword"),
                                             Home + QStringLiteral("|KVTEST|org.kovrin.ServerPassword")}));
        // A second store (the next run of the program) finds them.
        QVERIFY(KVNewDesktopSecretStore()->Lookup(Lab, QStringLiteral("SYSDBA"), password));
        QCOMPARE(password, QStringLiteral("second"));

        QVERIFY(store->Forget(Lab, QStringLiteral("KVTEST")));
        QVERIFY(!store->Lookup(Lab, QStringLiteral("KVTEST"), password));
        QVERIFY(store->Lookup(Lab, QStringLiteral("SYSDBA"), password));
        QVERIFY(store->Lookup(Home, QStringLiteral("KVTEST"), password));
    }

    // A locked keyring is not opened: no prompt, nothing stored or found
    // (the guard ends the program if something waits for a prompt).
    void lockedKeyring()
    {
        KVTest::THangGuard guard(30);
        const auto store = KVNewDesktopSecretStore();
        QVERIFY(store->Store(Lab, QStringLiteral("SYSDBA"), QStringLiteral("second")));

        SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
        QVERIFY(service);
        SecretCollection *collection =
            secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
        QVERIFY(collection);
        GList *objects = g_list_append(nullptr, collection);
        GError *error = nullptr;
        secret_service_lock_sync(service, objects, nullptr, nullptr, &error);
        g_list_free(objects);
        QVERIFY2(!error, error ? error->message : "");
        QVERIFY(secret_collection_get_locked(collection));
        g_object_unref(collection);
        g_object_unref(service);

        QVERIFY(!store->Available());
        QString password;
        QVERIFY(!store->Lookup(Lab, QStringLiteral("SYSDBA"), password));
        QVERIFY(!store->Store(Lab, QStringLiteral("SYSDBA"), QStringLiteral("other")));
    }
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "test_secretstore.moc"

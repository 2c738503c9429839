// Names of databases: a local file or a file on a server, as the client
// library names them.

#include "db/KVDatabaseAddress.h"

#include <QtTest>

class TestDatabaseAddress : public QObject
{
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("server");

        // Local rows: a name stays a local path unless it is a nonempty host without blanks, a
        // colon and an absolute path. A local name gets an empty Host and Port 0.
        QTest::newRow("local absolute") << "/home/u/kovrin.fdb" << "" << 0 << "/home/u/kovrin.fdb" << "";
        QTest::newRow("local with a colon") << "/data/a:/b.fdb" << "" << 0 << "/data/a:/b.fdb" << "";
        QTest::newRow("local relative") << "base/k.fdb" << "" << 0 << "base/k.fdb" << "";
        QTest::newRow("relative with a colon") << "x:k.fdb" << "" << 0 << "x:k.fdb" << "";
        QTest::newRow("host") << "lab-server:/srv/kovrin.fdb" << "lab-server" << 0 << "/srv/kovrin.fdb"
                              << "lab-server";
        // Host and port are split at a slash, and ServerText joins them with a colon, so
        // localhost/30555 becomes localhost:30555.
        QTest::newRow("host and port") << "localhost/30555:/srv/k.fdb" << "localhost" << 30555 << "/srv/k.fdb"
                                       << "localhost:30555";
        QTest::newRow("ipv4") << "192.168.1.5:/db/k.fdb" << "192.168.1.5" << 0 << "/db/k.fdb" << "192.168.1.5";
        // A bracketed IPv6 host keeps its brackets in Host and in ServerText.
        QTest::newRow("ipv6") << "[::1]/3050:/db/k.fdb" << "[::1]" << 3050 << "/db/k.fdb" << "[::1]:3050";
        QTest::newRow("Cyrillic path") << "srv:/базы/склад.fdb" << "srv" << 0 << "/базы/склад.fdb" << "srv";
        // Bad port rows: 0, 70000 and letters all turn the whole name into a local path rather
        // than dropping the port.
        QTest::newRow("port 0") << "srv/0:/k.fdb" << "" << 0 << "srv/0:/k.fdb" << "";
        QTest::newRow("port too big") << "srv/70000:/k.fdb" << "" << 0 << "srv/70000:/k.fdb" << "";
        QTest::newRow("port not a number") << "srv/ab:/k.fdb" << "" << 0 << "srv/ab:/k.fdb" << "";
        // A relative path after the host, a blank in the host or an empty host likewise leaves the
        // name local.
        QTest::newRow("server path relative") << "srv:k.fdb" << "" << 0 << "srv:k.fdb" << "";
        QTest::newRow("host with a space") << "my srv:/k.fdb" << "" << 0 << "my srv:/k.fdb" << "";
        QTest::newRow("empty host") << ":/k.fdb" << "" << 0 << ":/k.fdb" << "";
    }
    void parses()
    {
        QFETCH(QString, name);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, path);
        QFETCH(QString, server);
        const TKVDatabaseAddress address = KVParseDatabaseAddress(name);
        QCOMPARE(address.Host, host);
        QCOMPARE(address.Port, port);
        QCOMPARE(address.Path, path);
        // IsServer is true exactly when a host was found.
        QCOMPARE(address.IsServer(), !host.isEmpty());
        QCOMPARE(address.ServerText(), server);
        // Written back, the name is the one the user gave.
        QCOMPARE(address.ConnectionString(), name);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseAddress)
#include "test_databaseaddress.moc"

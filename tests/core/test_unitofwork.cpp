/*
 * Tests TKVUnitOfWork, which runs a callback inside a transaction on a TKVConnection. Write asks
 * for a read-write transaction and Read for a read-only one, and each returns false after rolling
 * back and showing exactly one error message through the message service. Each test builds a
 * TFixture with a fresh database, an attached connection, scripted messages that record what would
 * be shown, and the unit of work; Notes counts rows through a Read. Statements handed out by
 * TKVWork::Query are kept per SQL text across works until ClearStatements. A work started inside
 * another joins the outer transaction, and an error in it undoes the outer work.
 */
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "tests/core/ConnectionTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <QtTest>

using namespace KVConnTest;

namespace {

const QString InsertNote = QStringLiteral("INSERT INTO T_NOTE (ID, S_TEXT) VALUES (:VAR_ID, :VAR_S_TEXT)");
const QString CountNotes = QStringLiteral("SELECT COUNT(*) AS N FROM T_NOTE");

// A database with a connection and a unit of work on it.
struct TFixture
{
    // Members are built in declaration order, so Connection and Messages exist before Work takes
    // them. The destructor body releases the statements before any member is destroyed.
    QString File = NewDatabase();
    TKVConnection Connection;
    TKVScriptedMessages Messages;
    TKVUnitOfWork Work{Connection, &Messages};
    TFixture() { Connection.Attach(File); }
    ~TFixture() { Work.ClearStatements(); }

    int Notes()
    {
        // Stays -1 when the Read fails, a value that no compared count can equal.
        int count = -1;
        Work.Read([&](TKVWork &AWork) {
            TKVQuery &query = AWork.Query(CountNotes);
            query.Open();
            count = int(query.AsInt(QStringLiteral("N")));
        });
        return count;
    }
};

void AddNote(TKVWork &AWork, int AId, const QString &AText)
{
    TKVQuery &query = AWork.Query(InsertNote);
    query.SetInt(QStringLiteral("VAR_ID"), AId);
    // Empty text is stored as NULL; commitsItsWork counts on that for note 2.
    query.SetTextOrNull(QStringLiteral("VAR_S_TEXT"), AText);
    query.Execute();
}

} // namespace

class TestUnitOfWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        QVERIFY(QFileInfo::exists(TemplateDatabase()));
    }

    void commitsItsWork()
    {
        TFixture f;
        QVERIFY(f.Work.Write([](TKVWork &AWork) {
            QCOMPARE(AWork.Mode(), TKVWorkMode::ReadWrite);
            QVERIFY(!AWork.Connection().Transaction().ReadOnly());
            AddNote(AWork, 1, QStringLiteral("Первая"));
            AddNote(AWork, 2, QString());
        }));
        QVERIFY(!f.Connection.Transaction().Active());
        QCOMPARE(f.Notes(), 2);
        // Empty optional text went in as NULL.
        QCOMPARE(Scalar(f.File, QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE S_TEXT IS NULL")).toInt(), 1);
        QCOMPARE(f.Messages.Count(), 0);
    }

    void errorRollsBackAndIsShownOnce_data()
    {
        // failure picks a branch of the switch in the test; caption is the message caption
        // expected for that kind of error.
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("caption");
        QTest::newRow("database error") << 0 << QStringLiteral("EDatabaseError");
        QTest::newRow("statement does not prepare") << 1 << QStringLiteral("EDatabaseError");
        QTest::newRow("list error") << 2 << QStringLiteral("EListError");
        QTest::newRow("other exception") << 3 << QStringLiteral("Exception");
    }
    void errorRollsBackAndIsShownOnce()
    {
        QFETCH(int, failure);
        QFETCH(QString, caption);
        TFixture f;
        const bool ok = f.Work.Write([&](TKVWork &AWork) {
            AddNote(AWork, 1, QStringLiteral("Будет отменена"));
            switch (failure) {
            case 0:
                // Reuses ID 1 from the note added just before.
                AddNote(AWork, 1, QStringLiteral("Тот же ключ")); // primary key violated
                break;
            case 1:
                // Asking for a statement the engine cannot prepare fails inside Query itself,
                // before any Open or Execute.
                AWork.Query(QStringLiteral("SELECT NOTHING FROM NOWHERE"));
                break;
            case 2:
                throw EListError(QStringLiteral("Items not found"));
            default:
                throw std::runtime_error("broken");
            }
        });
        QVERIFY(!ok);
        QVERIFY(!f.Connection.Transaction().Active());
        QCOMPARE(f.Messages.Count(), 1);
        QCOMPARE(f.Messages.Last().Caption, caption);
        QCOMPARE(f.Messages.Last().Type, mtError);
        QCOMPARE(f.Messages.Last().Buttons, TKVButtons(mbOK));
        QVERIFY(!f.Messages.Last().Text.isEmpty());
        // Zero: the note added before the failure was rolled back too.
        QCOMPARE(f.Notes(), 0);
        // The unit of work is usable again at once.
        QVERIFY(f.Work.Write([](TKVWork &AWork) { AddNote(AWork, 5, QStringLiteral("Снова")); }));
        QCOMPARE(f.Notes(), 1);
    }

    void readOnlyWorkUsesAReadOnlyTransaction()
    {
        TFixture f;
        bool readOnly = false;
        QVERIFY(f.Work.Read([&](TKVWork &AWork) {
            readOnly = AWork.Connection().Transaction().ReadOnly();
            QCOMPARE(AWork.Mode(), TKVWorkMode::ReadOnly);
            AWork.Query(CountNotes).Open();
        }));
        QVERIFY(readOnly);
        // Writing in it is an error of the engine, reported like any other.
        QVERIFY(!f.Work.Read([](TKVWork &AWork) { AddNote(AWork, 1, QStringLiteral("x")); }));
        QCOMPARE(f.Messages.Count(), 1);
        QCOMPARE(f.Messages.Last().Caption, QStringLiteral("EDatabaseError"));
        QCOMPARE(f.Notes(), 0);
    }

    void requiresTheConnection()
    {
        TKVConnection connection;
        TKVScriptedMessages messages;
        TKVUnitOfWork work(connection, &messages);
        bool ran = false;
        // Without an attached connection the callback never runs and nothing is shown, unlike
        // errors inside a work.
        QVERIFY(!work.Write([&](TKVWork &) { ran = true; }));
        QVERIFY(!ran);
        QCOMPARE(messages.Count(), 0);
    }

    void statementsArePreparedOnce()
    {
        TFixture f;
        for (int i = 1; i <= 3; ++i)
            QVERIFY(f.Work.Write([&](TKVWork &AWork) { AddNote(AWork, i, QStringLiteral("Заметка")); }));
        QCOMPARE(f.Notes(), 3);
        // Two: InsertNote and CountNotes, the latter from Notes; repeated use adds no statements.
        QCOMPARE(f.Work.StatementCount(), 2);
        // Parameters do not leak from one use to the next: unset means NULL.
        QVERIFY(f.Work.Write([](TKVWork &AWork) {
            TKVQuery &query = AWork.Query(InsertNote);
            query.SetInt(QStringLiteral("VAR_ID"), 10);
            query.Execute();
        }));
        // One NULL row, the one with ID 10; notes 1 to 3 all had text, so VAR_S_TEXT was not kept
        // from before.
        QCOMPARE(Scalar(f.File, QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE S_TEXT IS NULL")).toInt(), 1);
        // Asking twice within one work gives the same statement.
        QVERIFY(f.Work.Read([](TKVWork &AWork) { QCOMPARE(&AWork.Query(CountNotes), &AWork.Query(CountNotes)); }));
        f.Work.ClearStatements();
        QCOMPARE(f.Work.StatementCount(), 0);
        // The three notes plus ID 10; clearing statements leaves the data alone.
        QCOMPARE(f.Notes(), 4);
    }

    void nestedWorkJoinsTheOuterTransaction()
    {
        TFixture f;
        QVERIFY(f.Work.Write([](TKVWork &AWork) {
            for (int i = 1; i <= 3; ++i)
                AddNote(AWork, i, QStringLiteral("Заметка %1").arg(i));
        }));

        // The inner work reads the same statement while the outer walks its
        // rows: each has its own cursor, and both see the outer's changes.
        QStringList seen;
        QVERIFY(f.Work.Write([&](TKVWork &AOuter) {
            AddNote(AOuter, 4, QStringLiteral("Заметка 4"));
            TKVQuery &outer = AOuter.Query(QStringLiteral("SELECT ID FROM T_NOTE ORDER BY ID"));
            for (outer.Open(); !outer.Eof(); outer.Next()) {
                QVERIFY(f.Work.Read([&](TKVWork &AInner) {
                    // Read inside a Write reports ReadWrite: it joins the outer transaction
                    // instead of opening a read-only one.
                    QCOMPARE(AInner.Mode(), TKVWorkMode::ReadWrite);
                    TKVQuery &inner = AInner.Query(QStringLiteral("SELECT ID FROM T_NOTE ORDER BY ID"));
                    QVERIFY(&inner != &outer);
                    inner.Open();
                    // The inner cursor starts at the first row, whatever row the outer one is on.
                    QCOMPARE(inner.AsInt(QStringLiteral("ID")), 1);
                }));
                seen << QString::number(outer.AsInt(QStringLiteral("ID")));
            }
        }));
        QCOMPARE(seen.join(u','), QStringLiteral("1,2,3,4"));
        QCOMPARE(f.Messages.Count(), 0);

        // An error in the inner work undoes the outer work as well, and is shown once.
        QVERIFY(!f.Work.Write([&](TKVWork &AWork) {
            AddNote(AWork, 5, QStringLiteral("Заметка 5"));
            // The inner Write's result is ignored here; the outer Write still returns false and
            // note 5 is gone.
            f.Work.Write([](TKVWork &AInner) { AddNote(AInner, 1, QStringLiteral("Дубль")); });
        }));
        QCOMPARE(f.Messages.Count(), 1);
        QCOMPARE(f.Notes(), 4);

        // Changing data inside a read-only work is refused.
        f.Messages.Clear();
        bool innerRan = false;
        QVERIFY(!f.Work.Read([&](TKVWork &) {
            // Refused before its callback runs; the refusal is reported once, as an
            // EDatabaseError.
            f.Work.Write([&](TKVWork &) { innerRan = true; });
        }));
        QVERIFY(!innerRan);
        QCOMPARE(f.Messages.Count(), 1);
        QCOMPARE(f.Messages.Last().Caption, QStringLiteral("EDatabaseError"));
        // After the refused nesting, no work is left marked as running.
        QVERIFY(!f.Work.InWork());
    }

    void transactionLeftOpenIsRefused()
    {
        TFixture f;
        // A transaction opened outside the unit of work makes even an empty Read fail with one
        // message.
        f.Connection.Transaction().Start();
        QVERIFY(!f.Work.Read([](TKVWork &) {}));
        QCOMPARE(f.Messages.Count(), 1);
        QVERIFY(f.Connection.Transaction().Active()); // not ours to end
        f.Connection.Transaction().Rollback();
    }
};

QTEST_GUILESS_MAIN(TestUnitOfWork)
#include "test_unitofwork.moc"

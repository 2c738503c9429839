// The database menu's backup and restore commands, answered through the
// message service.

#include "app/frmBackup.h"
#include "core/KVBackup.h"
#include "core/Options.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"

#include <QtTest>

namespace {

// True when any message recorded so far contains AText anywhere in its text.
bool AskedAbout(const TKVScriptedMessages &AMessages, const QString &AText)
{
    for (const TKVScriptedMessages::TMessage &message : AMessages.Messages()) {
        if (message.Text.contains(AText))
            return true;
    }
    return false;
}

} // namespace

class TestGuiBackup : public QObject
{
    Q_OBJECT

private slots:
    // Every case runs on the embedded engine, prepared once.
    void initTestCase() { KVPrepareEmbeddedEngine(); }

    // The folder chosen is remembered only once a backup there succeeded.
    void backupFolderRememberedAfterSuccess()
    {
        const QString database = KVCatalogueTest::NewDemoDatabase();
        KVBookTest::TConnectedDm c(database);
        QVERIFY(c.Dm->GetDBConnected());
        const QString blocker = KVTest::TempPath(QStringLiteral("blocker"), QStringLiteral(".txt"));
        QVERIFY(KVTest::WriteBytes(blocker, "x"));
        // A path below an ordinary file cannot be made into a folder, so this backup must fail.
        c.Messages.QueueFileName(QDir(blocker).filePath(QStringLiteral("sub")));
        // An empty return means no backup was made: an error was the last message and the folder
        // option stays empty.
        QVERIFY(KVBackupCommand(*c.Dm).isEmpty());
        QCOMPARE(c.Messages.Last().Type, mtError);
        QCOMPARE(c.Dm->Options().BackupFolder, QString());

        const QString folder = KVConnTest::NewFolder(QStringLiteral("chosen"));
        // Second try in a real folder: the result is the backup file, and the remembered folder is
        // the cleaned form of the path chosen.
        c.Messages.QueueFileName(folder);
        const QString backup = KVBackupCommand(*c.Dm);
        QVERIFY2(QFileInfo(backup).isFile(), qPrintable(c.Messages.Texts().join(u'\n')));
        QCOMPARE(c.Dm->Options().BackupFolder, QDir::cleanPath(folder));
    }

    // A backup without its checksum is restored only when the user says
    // so; a database another program holds is refused before the question
    // whether to replace it.
    void restoreCommand_data()
    {
        QTest::addColumn<bool>("checksum");
        QTest::addColumn<bool>("restoreUnchecked");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("whole") << true << false << false << QString();
        QTest::newRow("no checksum, declined") << false << false << false << QStringLiteral("no");
        QTest::newRow("no checksum, restored") << false << true << false << QString();
        QTest::newRow("target held") << true << false << true
                                     << QStringLiteral("открыта в другой программе (или в этой), её нельзя заменить");
    }
    void restoreCommand()
    {
        QFETCH(bool, checksum);
        QFETCH(bool, restoreUnchecked);
        QFETCH(bool, held);
        QFETCH(QString, refusal);
        const QString database = KVCatalogueTest::NewDemoDatabase();
        KVBookTest::TConnectedDm c(database);
        // Backed up directly; the no-checksum rows then delete the checksum file beside the
        // backup.
        const QString backup = KVBackupDataBase(database, KVConnTest::NewFolder(QStringLiteral("b")), false);
        if (!checksum)
            QVERIFY(QFile::remove(KVBackupChecksumFileName(backup)));
        // An existing database, held by a connection the program does not
        // know of when the case says so.
        const QString target = KVTest::CreateDatabase(1055);
        // A second connection outside the data module; Attach makes the target held for the
        // "target held" row.
        TKVConnection holder;
        if (held)
            holder.Attach(target);
        // Queued in the order the command asks: backup file, target file, the no-checksum question
        // if any, replacing the file, then opening the result.
        c.Messages.QueueFileName(backup);
        c.Messages.QueueFileName(target);
        if (!checksum)
            c.Messages.QueueAnswer(restoreUnchecked ? mbYes : mbNo);
        c.Messages.QueueAnswer(mbYes); // replace the existing file
        c.Messages.QueueAnswer(mbNo);  // do not open the result

        // The command returns an empty string in every row, so the outcome is judged from the
        // messages and the row counts.
        QVERIFY(KVRestoreCommand(*c.Dm).isEmpty());
        const QString texts = c.Messages.Texts().join(u'\n');
        QCOMPARE(AskedAbout(c.Messages, QStringLiteral("нет файла контрольной суммы")), !checksum);
        // Whenever the restore is refused (declined or held), the replace question is never asked.
        QCOMPARE(AskedAbout(c.Messages, QStringLiteral("Заменить его восстановленной базой данных?")),
                 refusal.isEmpty());
        // A held target ends with the refusal as an error message.
        if (held) {
            QCOMPARE(c.Messages.Last().Type, mtError);
            QVERIFY2(c.Messages.Last().Text.contains(refusal), qPrintable(texts));
        }
        // The extra connection is released before RowCounts reads the target.
        if (holder.Connected())
            holder.Detach();
        // Restored exactly when refusal is empty: the whole backup, and the unchecked one the user
        // agreed to.
        const bool restored = refusal.isEmpty();
        QVERIFY2(AskedAbout(c.Messages, QStringLiteral("База данных восстановлена в файл")) == restored, qPrintable(texts));
        QCOMPARE(KVCatalogueTest::RowCounts(target) == KVCatalogueTest::RowCounts(database), restored);
        // The program's own connection survives every outcome.
        QVERIFY(c.Dm->GetDBConnected());
    }
};

QTEST_MAIN(TestGuiBackup)
#include "test_gui_backup.moc"

/*
 * Runs the kovrin-schema tool, named by KOVRIN_SCHEMA_TOOL, as a child process for each case and
 * checks its exit code, its output and error text, and what it left on disk. Run wraps
 * KVTest::RunToEnd and can drop the child to user nobody and replace its environment, so that
 * permission cases still test something when the test runs as root. Databases come from
 * KVTest::CreateDatabase or from the tool's own create, demo and generate commands, and some cases
 * open them again through TKVConnection and TKVQuery to count rows. Data-driven slots pair a _data
 * function that adds rows with a body that fetches them, and readOnlyMedium skips where no file
 * system can be mounted.
 */
#include "db/KVConnection.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Used both as the user id and as the group id that the child takes in Run, and as the owner of
// the lock folder made for that child.
constexpr uid_t NobodyId = 65534;

// Gives an empty array when the file cannot be opened, so here a missing file and an empty one
// compare equal, unlike with KVTest::ReadBytes.
QByteArray ReadAll(const QString &AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares the effective user id, which decides file permission checks; root passes them all, so
// permission cases must then run the tool as nobody.
bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace

// The kovrin-schema tool as a user runs it.
class TestSchemaTool : public QObject
{
    Q_OBJECT

    using TRun = KVTest::TRun;

    // AAsNobody: the tool runs as user nobody (the test runs as root, for
    // whom no file permission counts). AEnvironment replaces the tool's.
    static TRun Run(const QStringList &AArgs, bool AAsNobody = false,
                    const QProcessEnvironment &AEnvironment = QProcessEnvironment())
    {
        // A new QProcess for each run, so no state or environment carries from one run to the
        // next.
        QProcess process;
        // An empty environment means "not given": the child then keeps the one QProcess passes on
        // by default.
        if (!AEnvironment.isEmpty())
            process.setProcessEnvironment(AEnvironment);
        if (AAsNobody) {
            // The modifier runs in the child after the fork and before the program starts. Groups
            // are cleared first, then the group id, then the user id, because once setuid has
            // dropped root the process may no longer change the other two. On any failure the
            // child ends at once with 126 instead of running the tool with root's rights.
            process.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
                    ::_exit(126);
            });
        }
        // RunToEnd reports -1 when the tool crashed or was killed after two minutes.
        return KVTest::RunToEnd(process, QStringLiteral(KOVRIN_SCHEMA_TOOL), AArgs);
    }

    // Only files, hidden ones included, so a dot-named temporary file left behind is counted;
    // subfolders are not listed.
    static QStringList FilesIn(const QString &AFolder)
    {
        return QDir(AFolder).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    // Each row holds the arguments and a piece of text the error output must contain.
    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // A fresh path that is never created, so no row starts from an existing file.
        const QString file = KVTest::TempPath(QStringLiteral("bad"));
        QTest::newRow("no command") << QStringList() << QStringLiteral("Не указана команда");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("drop"), file} << QStringLiteral("Неизвестная команда: drop");
        QTest::newRow("no file") << QStringList{QStringLiteral("check")} << QStringLiteral("Не указан файл базы данных");
        QTest::newRow("no dbid") << QStringList{QStringLiteral("create"), file} << QStringLiteral("Не указан обязательный параметр --dbid");
        QTest::newRow("dbid not a number") << QStringList{QStringLiteral("create"), file, QStringLiteral("--dbid"), QStringLiteral("12a")}
                                           << QStringLiteral("Неверное значение DBID: 12a");
        // One more than the largest 32-bit unsigned value, so a DBID must fit in 32 bits;
        // createAndGenerate shows that 4000000000 is taken.
        QTest::newRow("dbid too large") << QStringList{QStringLiteral("create"), file, QStringLiteral("--dbid=4294967296")}
                                        << QStringLiteral("Неверное значение DBID: 4294967296");
        // "-5" is read as the value of --dbid, not as an option, and is refused for its sign.
        QTest::newRow("negative dbid") << QStringList{QStringLiteral("create"), file, QStringLiteral("--dbid"), QStringLiteral("-5")}
                                       << QStringLiteral("Неверное значение DBID: -5");
        // --dbid is the last argument, so nothing follows it to serve as its value.
        QTest::newRow("option without value") << QStringList{QStringLiteral("create"), file, QStringLiteral("--dbid")}
                                              << QStringLiteral("Для параметра --dbid не указано значение");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("demo"), file, QStringLiteral("--force"), QStringLiteral("1")}
                                        << QStringLiteral("Неизвестный параметр: --force");
        // The same path given twice: the second one is the extra argument.
        QTest::newRow("two files") << QStringList{QStringLiteral("check"), file, file} << QStringLiteral("Лишний аргумент");
        QTest::newRow("no element count") << QStringList{QStringLiteral("generate"), file}
                                          << QStringLiteral("Не указан обязательный параметр --elements");
        // Zero is a well-formed number, but it is below the lower bound of --elements.
        QTest::newRow("zero elements") << QStringList{QStringLiteral("generate"), file, QStringLiteral("--elements"), QStringLiteral("0")}
                                       << QStringLiteral("Неверное значение параметра --elements: 0");
        // The user's text is put in once; placeholders in it stay as typed.
        QTest::newRow("placeholders in a value")
            << QStringList{QStringLiteral("generate"), file, QStringLiteral("--elements"), QStringLiteral("%1")}
            << QStringLiteral("Неверное значение параметра --elements: %1 (нужно целое число от 1 до 1000000)");
        // The same for the second count, whose allowed range differs: 0 to 100 instead of 1 to
        // 1000000.
        QTest::newRow("placeholders in a count")
            << QStringList{QStringLiteral("generate"), file, QStringLiteral("--elements=5"), QStringLiteral("--params"),
                           QStringLiteral("%3%4")}
            << QStringLiteral("Неверное значение параметра --params: %3%4 (нужно целое число от 0 до 100)");
    }
    // Each refused command must end on its own with an error, show the usage text and leave the
    // temporary folder as it was.
    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The list of file names before the run; comparing it with the list after the run shows
        // that no file was created, even a temporary one.
        const QStringList before = FilesIn(KVTest::TempDir().path());
        const TRun run = Run(args);
        // Excluding -1 keeps a crash or a timeout from passing as a refusal.
        QVERIFY2(run.ExitCode != 0 && run.ExitCode != -1, qPrintable(run.Err));
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        // Every argument error is followed by the usage text.
        QVERIFY(run.Err.contains(QStringLiteral("Использование:")));
        QCOMPARE(FilesIn(KVTest::TempDir().path()), before);
    }

    // --help ends with 0 and prints to standard output, not to the error channel.
    void helpIsShown()
    {
        const TRun run = Run({QStringLiteral("--help")});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(run.Out.contains(QStringLiteral("kovrin-schema generate")));
    }

    // The rows hold no file; the body inserts the target at index 1, right after the command.
    void existingTargetIsLeftAlone_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("create") << QStringList{QStringLiteral("create"), QStringLiteral("--dbid"), QStringLiteral("1011")};
        QTest::newRow("demo") << QStringList{QStringLiteral("demo")};
        QTest::newRow("generate") << QStringList{QStringLiteral("generate"), QStringLiteral("--elements"), QStringLiteral("5")};
    }
    // A file that already exists is refused by every command that makes a database, and its bytes
    // stay as they were.
    void existingTargetIsLeftAlone()
    {
        QFETCH(QStringList, args);
        const QString target = KVTest::TempPath(QStringLiteral("existing"));
        // Eight known bytes at the path the tool would write to.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
        file.close();
        // Places the path right after the command, e.g. {"create", target, "--dbid", "1011"}.
        args.insert(1, target);
        const TRun run = Run(args);
        QVERIFY(run.ExitCode != 0);
        // The message names the path exactly as it was passed.
        QVERIFY2(run.Err.contains(QStringLiteral("Файл %1 уже существует").arg(target)), qPrintable(run.Err));
        // The same QFile, opened again after close(), now for reading only.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }

    // Each row holds a folder that cannot be written to and a piece of the expected message.
    void unusableFolderLeavesNoFile_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        // Two levels of missing folders, which the tool does not create.
        QTest::newRow("missing folder") << QDir(KVTest::TempDir().path()).filePath(QStringLiteral("absent/deeper"))
                                        << QStringLiteral("не существует");
        // A folder the engine cannot create files in, whoever runs the test:
        // a plain file standing where the folder should be.
        const QString blocker = KVTest::TempPath(QStringLiteral("blocker"), QStringLiteral(".txt"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QTest::newRow("a file, not a folder") << blocker << QStringLiteral("не существует");
        // Owner may read and enter only; root ignores this, so the row is added only when the
        // folder really is not writable for whoever runs the test.
        const QString locked = QDir(KVTest::TempDir().path()).filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        if (!QFileInfo(locked).isWritable())
            QTest::newRow("read-only folder") << locked << QStringLiteral("Нет прав на запись");
    }
    // A create that fails for its folder leaves neither the target nor anything else behind.
    void unusableFolderLeavesNoFile()
    {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        // The target sits inside the row's folder, so it does not exist yet in any row.
        const QString target = QDir(folder).filePath(QStringLiteral("new.fdb"));
        const TRun run = Run({QStringLiteral("create"), target, QStringLiteral("--dbid"), QStringLiteral("1011")});
        QVERIFY(run.ExitCode != 0);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        QVERIFY(!QFileInfo::exists(target));
        // Only real folders are listed; the blocker row names a plain file.
        if (QFileInfo(folder).isDir())
            QVERIFY(FilesIn(folder).isEmpty());
    }

    // demo writes its own DBID, description and catalogue; check reads the first two back.
    void demoThenCheck()
    {
        const QString target = KVTest::TempPath(QStringLiteral("demo"));
        const TRun demo = Run({QStringLiteral("demo"), target});
        QVERIFY2(demo.ExitCode == 0, qPrintable(demo.Err));
        QVERIFY(demo.Out.contains(QStringLiteral("T_ELEMENT_TYPE")));

        const TRun check = Run({QStringLiteral("check"), target});
        QCOMPARE(check.ExitCode, 0);
        QVERIFY(check.Out.contains(QStringLiteral("DBID: 1000")));
        QVERIFY(check.Out.contains(QStringLiteral("Версия структуры: 1.2.1")));
        QVERIFY(check.Out.contains(QStringLiteral("Описание: Демонстрационная база данных")));

        // The demo file is opened in this process to count rows, since the tool's output alone
        // does not show that they were written.
        TKVConnection db;
        db.Attach(target);
        db.Transaction().Start(true);
        TKVQuery count(db, QStringLiteral("SELECT COUNT(*) AS N FROM T_ELEMENT_TYPE"));
        count.Open();
        // The catalogue holds at least 300 element types.
        QVERIFY(count.AsInt(QStringLiteral("N")) >= 300);
        count.Close();
        db.Transaction().Commit();
        db.Detach();
    }

    // backup writes the checksum beside the backup; restore compares it,
    // refuses a backup that differs, and restores one without it only
    // when the command line says so.
    void restoreComparesTheChecksum_data()
    {
        // Each row holds a change to the backup, whether --no-checksum is passed, the expected
        // exit code and a piece of the error output.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // An empty message matches any error output, so only the exit code and the target count in
        // such rows.
        QTest::newRow("whole") << QString() << false << 0 << QString();
        QTest::newRow("flipped byte") << QStringLiteral("flip") << false << 1 << QStringLiteral("не совпадает");
        // The flag does not excuse a checksum file that exists but does not match.
        QTest::newRow("flipped byte, flag") << QStringLiteral("flip") << true << 1 << QStringLiteral("не совпадает");
        QTest::newRow("no checksum") << QStringLiteral("remove") << false << 1 << QStringLiteral("добавьте --no-checksum");
        // A missing checksum passes only together with the flag.
        QTest::newRow("no checksum, flag") << QStringLiteral("remove") << true << 0 << QString();
    }
    void restoreComparesTheChecksum()
    {
        QFETCH(QString, change);
        QFETCH(bool, flag);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // A folder of its own for each row, so that backups, checksum files and targets of
        // different rows do not meet.
        const QString folder = KVTest::NewFolder(QStringLiteral("sum"));
        const QString backup = QDir(folder).filePath(QStringLiteral("copy.fbk"));
        const QString checksum = backup + QStringLiteral(".sha256");
        const TRun made = Run({QStringLiteral("backup"), KVTest::CreateDatabase(), backup});
        QVERIFY2(made.ExitCode == 0, qPrintable(made.Err));
        // The line ends with two spaces and the backup's name without its folder, as sha256sum
        // writes it.
        QVERIFY(ReadAll(checksum).endsWith("  copy.fbk\n"));
        if (change == QLatin1String("flip")) {
            QByteArray bytes = ReadAll(backup);
            // XOR with 0x10 flips one bit of the middle byte, e.g. 0x61 becomes 0x71, so the size
            // stays the same and only the content differs.
            bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x10);
            QVERIFY(KVTest::WriteBytes(backup, bytes));
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(checksum));
        }
        const QString target = QDir(folder).filePath(QStringLiteral("new.fdb"));
        QStringList args{QStringLiteral("restore"), backup, target};
        if (flag)
            args << QStringLiteral("--no-checksum");
        const TRun restore = Run(args);
        QVERIFY2(restore.ExitCode == exitCode, qPrintable(restore.Err));
        QVERIFY2(restore.Err.contains(message), qPrintable(restore.Err));
        // The target exists exactly when the restore succeeded; a refused restore leaves no file.
        QCOMPARE(QFileInfo::exists(target), exitCode == 0);
    }

    // check prints its verdict on standard output even when it fails: 1 for a missing file, 2 for
    // a file that is not a database.
    void checkReportsTheResultCode()
    {
        const TRun missing = Run({QStringLiteral("check"), KVTest::TempPath(QStringLiteral("none"))});
        QCOMPARE(missing.ExitCode, 1);
        QVERIFY(missing.Out.contains(QStringLiteral("Файл базы данных не найден")));

        // A short text file, not a database, that the engine must not take for one.
        const QString text = KVTest::TempPath(QStringLiteral("text"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database");
        file.close();
        const TRun unknown = Run({QStringLiteral("check"), text});
        QCOMPARE(unknown.ExitCode, 2);
        QVERIFY(unknown.Out.contains(QStringLiteral("База данных неизвестного типа или она повреждена")));
    }

    // 4000000000 is above the largest signed 32-bit value but fits in 32 bits unsigned, and the
    // description with its non-ASCII quotation marks must come back unchanged.
    void createAndGenerate()
    {
        const QString created = KVTest::TempPath(QStringLiteral("created"));
        const TRun create = Run({QStringLiteral("create"), created, QStringLiteral("--dbid"), QStringLiteral("4000000000"),
                                 QStringLiteral("--description"), QStringLiteral("Склад «Север»")});
        QVERIFY2(create.ExitCode == 0, qPrintable(create.Err));
        const TRun check = Run({QStringLiteral("check"), created});
        QCOMPARE(check.ExitCode, 0);
        QVERIFY(check.Out.contains(QStringLiteral("DBID: 4000000000")));
        QVERIFY(check.Out.contains(QStringLiteral("Описание: Склад «Север»")));

        const QString generated = KVTest::TempPath(QStringLiteral("generated"));
        const TRun generate = Run({QStringLiteral("generate"), generated, QStringLiteral("--elements"), QStringLiteral("2000"),
                                   QStringLiteral("--params"), QStringLiteral("10")});
        QVERIFY2(generate.ExitCode == 0, qPrintable(generate.Err));
        // 2000 element types with 10 parameters each gives 20000 parameters.
        QVERIFY2(generate.Out.contains(QStringLiteral("Типов элементов: 2000, параметров: 20000")), qPrintable(generate.Out));
        QCOMPARE(Run({QStringLiteral("check"), generated}).ExitCode, 0);
    }

    // create writes the starter catalogue and lists what it wrote;
    // --empty keeps the bare file of earlier versions.
    void createWithAndWithoutStarterData_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("starter data") << false;
        QTest::newRow("--empty") << true;
    }
    // Counts rows in five catalogue tables through its own connection, so the check does not rest
    // on the tool's output alone.
    void createWithAndWithoutStarterData()
    {
        QFETCH(bool, empty);
        const QString target = KVTest::TempPath(QStringLiteral("starter"));
        QStringList args{QStringLiteral("create"), target, QStringLiteral("--dbid"), QStringLiteral("123456789")};
        // Index 2 is after the file, so the flag is also taken after the file name.
        if (empty)
            args.insert(2, QStringLiteral("--empty"));
        const TRun create = Run(args);
        QVERIFY2(create.ExitCode == 0, qPrintable(create.Err));
        // A "T_CLASS:" line shows up in the output only when starter data was written.
        QCOMPARE(create.Out.contains(QStringLiteral("T_CLASS:")), !empty);
        QCOMPARE(Run({QStringLiteral("check"), target}).ExitCode, 0);
        TKVConnection db;
        db.Attach(target);
        db.Transaction().Start(true);
        QStringList counts;
        for (const char *table : {"T_UNIT", "T_CASE", "T_CLASS", "T_BASE_PARAM", "T_STORAGE"}) {
            TKVQuery count(db, QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(table)));
            count.Open();
            // The bool becomes "1" or "0", so the joined list reads e.g. "1,1,1,1,1" when every
            // table has rows.
            counts << QString::number(count.AsInt(QStringLiteral("N")) > 0);
        }
        // The first unit in key order; with starter data its prefix must be "шт".
        TKVQuery first(db, QStringLiteral("SELECT FIRST 1 S_PREFIX FROM T_UNIT ORDER BY DBID, ID"));
        first.Open();
        // When T_UNIT is empty there is no row to read, so a null string stands for none.
        const QString firstUnit = first.Eof() ? QString() : first.AsString(QStringLiteral("S_PREFIX"));
        first.Close();
        db.Transaction().Commit();
        db.Detach();
        QCOMPARE(counts.join(QLatin1Char(',')), empty ? QStringLiteral("0,0,0,0,0") : QStringLiteral("1,1,1,1,1"));
        QCOMPARE(firstUnit, empty ? QString() : QStringLiteral("шт"));
        if (empty) {
            // A flag given twice is refused with exit code 64 rather than taken as given once.
            const TRun twice = Run({QStringLiteral("create"), KVTest::TempPath(QStringLiteral("twice")), QStringLiteral("--empty"),
                                    QStringLiteral("--empty"), QStringLiteral("--dbid"), QStringLiteral("1011")});
            QCOMPARE(twice.ExitCode, 64);
            QVERIFY(twice.Err.contains(QStringLiteral("--empty указан дважды")));
        }
    }

    // Full file name lengths in bytes, up to 255, the usual limit for a single name.
    void longNamesAreMade_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::newRow("250 bytes") << 250;
        QTest::newRow("255 bytes, the limit") << 255;
    }
    void longNamesAreMade()
    {
        QFETCH(int, bytes);
        // An empty suffix makes the fresh path usable as a folder name.
        const QString folder = KVTest::TempPath(QStringLiteral("long"), QString());
        QVERIFY(QDir().mkpath(folder));
        // Two bytes a letter: the temporary name must be cut between letters.
        const QString name = QString((bytes - 4) / 2, QChar(0x0431)) + QString((bytes - 4) % 2, u'x')
            + QStringLiteral(".fdb");
        // Holds only where file names are encoded in UTF-8, in which U+0431 takes two bytes.
        QCOMPARE(QFile::encodeName(name).size(), bytes);
        const QString target = QDir(folder).filePath(name);
        const TRun create = Run({QStringLiteral("create"), target, QStringLiteral("--dbid"), QStringLiteral("1011")});
        QVERIFY2(create.ExitCode == 0, qPrintable(create.Err));
        QCOMPARE(Run({QStringLiteral("check"), target}).ExitCode, 0);
        // Only the final file is left: the temporary file made on the way is gone, whatever it was
        // called.
        QCOMPARE(FilesIn(folder), QStringList{name});
    }

    // Each row holds a setup keyword, the expected exit code and the text the check output must
    // end with.
    void checkTellsWhyAFileCannotBeOpened_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("open in another program")
            << QStringLiteral("held") << 5
            << QStringLiteral("Файл базы данных уже открыт другой программой (возможно, в другом окне Kovrin)");
        QTest::newRow("lock file beside it") << QStringLiteral("locked") << 4
                                             << QStringLiteral("Файл базы данных заблокирован");
        QTest::newRow("a link to a locked file") << QStringLiteral("link to locked") << 4
                                                 << QStringLiteral("Файл базы данных заблокирован");
        QTest::newRow("read-only file") << QStringLiteral("0444") << 6
                                        << QStringLiteral("Нет прав на чтение или запись файла базы данных");
        QTest::newRow("unreadable file") << QStringLiteral("unreadable") << 6
                                         << QStringLiteral("Нет прав на чтение или запись файла базы данных");
        // The database itself is writable here, so a folder without write permission still lets
        // check pass with 0.
        QTest::newRow("folder without write permission") << QStringLiteral("read-only folder") << 0
                                                         << QStringLiteral("База данных пригодна для работы");
        QTest::newRow("lock folder is a file") << QStringLiteral("lock folder") << 8
                                               << QStringLiteral("Папка файлов блокировки сервера базы данных "
                                                                 "непригодна для работы (её задаёт переменная "
                                                                 "окружения FIREBIRD_LOCK)");
        QTest::newRow("cut short") << QStringLiteral("cut") << 9
                                   << QStringLiteral("Файл базы данных исчез или был обрезан");
        QTest::newRow("not a database") << QStringLiteral("junk") << 2
                                        << QStringLiteral("База данных неизвестного типа или она повреждена");
    }
    void checkTellsWhyAFileCannotBeOpened()
    {
        QFETCH(QString, setup);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // A folder user nobody can reach, with a lock folder of nobody's own.
        static QTemporaryDir shared(QDir(QDir::tempPath()).filePath(QStringLiteral("kovrin-check-XXXXXX")));
        QVERIFY(shared.isValid());
        const QByteArray sharedPath = QFile::encodeName(shared.path());
        QCOMPARE(::chmod(sharedPath.constData(), 0755), 0);
        const QString nobodyLocks = QDir(shared.path()).filePath(QStringLiteral("fblock-nobody"));
        // Made once and only as root, because handing a folder to another user with chown needs
        // root.
        if (RunningAsRoot() && !QFileInfo::exists(nobodyLocks)) {
            QVERIFY(QDir().mkdir(nobodyLocks));
            QCOMPARE(::chown(QFile::encodeName(nobodyLocks).constData(), NobodyId, NobodyId), 0);
        }
        // The good database is made once and copied into each row's folder.
        static const QByteArray good = ReadAll(KVTest::CreateDatabase(1011));

        static int counter = 0;
        // The counter gives each row its own folder: case1, case2 and so on.
        const QString folder = QDir(shared.path()).filePath(QStringLiteral("case%1").arg(++counter));
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QString file = QDir(folder).filePath(QStringLiteral("parts.fdb"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // "cut" keeps the first half of the good file, "junk" is 40000 bytes of "j", and every
            // other row gets the whole good file.
            const QByteArray bytes = setup == QLatin1String("cut") ? good.left(good.size() / 2)
                : setup == QLatin1String("junk")                    ? QByteArray(40000, 'j')
                                                                    : good;
            QCOMPARE(out.write(bytes), bytes.size());
        }
        // Readable and writable for everyone, nobody included, unless the row's setup changes it
        // below.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0666), 0);

        // Permissions are tried as user nobody: root may do anything.
        bool asNobody = false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Stays detached except in the "held" row; Detach is called for every row after the run.
        TKVConnection holder;
        if (setup == QLatin1String("held")) {
            // Attaching in this process keeps the file in use while the child checks it.
            holder.Attach(file);
        } else if (setup == QLatin1String("locked") || setup == QLatin1String("link to locked")) {
            // An empty lock file beside the database. In the link row no link.fdb.dblock exists,
            // so code 4 there means the tool found the lock beside the file the link points to.
            QVERIFY(QFile(file + QStringLiteral(".dblock")).open(QIODevice::WriteOnly));
            if (setup == QLatin1String("link to locked")) {
                const QString link = QDir(folder).filePath(QStringLiteral("link.fdb"));
                QVERIFY(QFile::link(file, link));
                file = link;
            }
        } else if (setup == QLatin1String("0444") || setup == QLatin1String("unreadable")) {
            // The file is root's when the test runs as root, so 0600 already shuts nobody out;
            // otherwise 0000 shuts out the owner itself.
            const mode_t mode = setup == QLatin1String("0444") ? 0444 : (RunningAsRoot() ? 0600 : 0000);
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode), 0);
            // Only root needs the switch to nobody; any other user is already bound by the
            // permissions.
            asNobody = RunningAsRoot();
        } else if (setup == QLatin1String("read-only folder")) {
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            asNobody = RunningAsRoot();
        } else if (setup == QLatin1String("lock folder")) {
            // A plain file where the lock folder should be.
            const QString blocker = QDir(folder).filePath(QStringLiteral("not-a-folder"));
            QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
            environment.insert(QStringLiteral("FIREBIRD_LOCK"), blocker);
        }
        // nobody gets the lock folder owned by it that was made above.
        if (asNobody)
            environment.insert(QStringLiteral("FIREBIRD_LOCK"), nobodyLocks);
        // The bytes before the run, to show that a refused check changed nothing.
        const QByteArray before = ReadAll(file);

        const TRun run = Run({QStringLiteral("check"), file}, asNobody, environment);
        // A file that is refused is never written to (the holder writes
        // when it lets go).
        const QByteArray after = ReadAll(file);
        // Detached only after the bytes were read, because the holder writes when it lets go.
        holder.Detach();
        // Write permission comes back to the folder so that later rows and the clean-up can work
        // in it.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QVERIFY2(run.ExitCode == exitCode, qPrintable(run.Out + run.Err));
        // The verdict is the last line of the output, so the trimmed output must end with it.
        QVERIFY2(run.Out.trimmed().endsWith(message), qPrintable(run.Out));
        // Only refused runs are compared; a check that passes may write.
        if (exitCode != 0)
            QCOMPARE(after, before);
    }

    // A database on a medium that is mounted read-only must be reported with exit code 7.
    void readOnlyMedium()
    {
        const QString mountPoint = KVTest::TempPath(QStringLiteral("medium"), QString());
        QVERIFY(QDir().mkpath(mountPoint));
        const QByteArray point = QFile::encodeName(mountPoint);
        // A 16 MB tmpfs; the mount needs root, so elsewhere the case skips.
        if (::mount("tmpfs", point.constData(), "tmpfs", 0, "size=16m") != 0)
            QSKIP("a file system cannot be mounted here (needs root)");
        const QString file = QDir(mountPoint).filePath(QStringLiteral("parts.fdb"));
        QVERIFY(QFile::copy(KVTest::CreateDatabase(1011), file));
        // Remounted read-only only after the database was copied onto it.
        const bool readOnly = ::mount(nullptr, point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        // The tool runs only when the remount worked; otherwise a default TRun with -1 stands in
        // its place.
        const TRun run = readOnly ? Run({QStringLiteral("check"), file}) : TRun();
        ::umount2(point.constData(), MNT_DETACH);
        // The mount is detached before any check, so a failing QVERIFY cannot leave it behind;
        // MNT_DETACH unmounts even while the mount is busy.
        QVERIFY(readOnly);
        QVERIFY2(run.ExitCode == 7, qPrintable(run.Out + run.Err));
        QVERIFY(run.Out.trimmed().endsWith(
            QStringLiteral("Файл базы данных находится на носителе, доступном только для чтения")));
    }

    void predictableLockFolderIsRefused()
    {
        // Without FIREBIRD_LOCK and a session runtime folder the tool takes
        // kovrin-fblock-<uid> in the temporary folder, and only when nobody
        // else can write it.
        const QString temp = KVTest::TempPath(QStringLiteral("tmpdir"), QString());
        QVERIFY(QDir().mkpath(temp));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("FIREBIRD_LOCK"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temp);
        const QString file = KVTest::CreateDatabase(1011);
        // The tool runs as the same user as the test, so both use the same effective user id in
        // the folder name.
        const QString lockFolder = QDir(temp).filePath(QStringLiteral("kovrin-fblock-%1").arg(::geteuid()));

        // Made by the tool itself: private, and it works.
        TRun run = Run({QStringLiteral("check"), file}, false, environment);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
        // All owner bits are masked off; any group or other bits left would make the result
        // non-empty.
        QCOMPARE(QFileInfo(lockFolder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser
                                                         | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
                 QFile::Permissions());

        // Opened to everyone (as if planted by another user): refused, with
        // the folder and the way out named, and nothing written there.
        QVERIFY(QDir(lockFolder).removeRecursively());
        QVERIFY(QDir().mkdir(lockFolder));
        QCOMPARE(::chmod(QFile::encodeName(lockFolder).constData(), 0777), 0);
        const QByteArray before = ReadAll(file);
        run = Run({QStringLiteral("check"), file}, false, environment);
        QVERIFY2(run.ExitCode == 8, qPrintable(run.Out + run.Err));
        QVERIFY2(run.Out.contains(lockFolder) && run.Out.contains(QStringLiteral("FIREBIRD_LOCK")), qPrintable(run.Out));
        // A refused lock folder stays empty: the tool made no lock files in it.
        QVERIFY(QDir(lockFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QCOMPARE(ReadAll(file), before);
    }

    // A creation killed halfway leaves only a hidden ".part" file that check refuses, and the next
    // creation in the folder removes it.
    void killedCreationNeverPasses()
    {
        const QString folder = KVTest::TempPath(QStringLiteral("killed"), QString());
        QVERIFY(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(QStringLiteral("big.fdb"));
        QProcess process;
        // 300000 elements make the run long enough to be caught while the catalogue is being
        // written.
        process.start(QStringLiteral(KOVRIN_SCHEMA_TOOL),
                      {QStringLiteral("generate"), target, QStringLiteral("--elements"), QStringLiteral("300000")});
        QVERIFY(process.waitForStarted());
        // Killed while the catalogue is written, well after the structure.
        QString part;
        QElapsedTimer timer;
        timer.start();
        // Waits up to two minutes, stopping early if the tool ends.
        while (process.state() == QProcess::Running && timer.elapsed() < 120000) {
            const QStringList parts = QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden);
            // Over 8 MiB means the structure is done and the catalogue is being written.
            if (!parts.isEmpty() && QFileInfo(QDir(folder).filePath(parts.first())).size() > 8 * 1024 * 1024) {
                part = QDir(folder).filePath(parts.first());
                break;
            }
            // qWait keeps the event loop running, so the process state stays current.
            QTest::qWait(20);
        }
        QVERIFY2(!part.isEmpty(), "the catalogue was not being written");
        // SIGKILL leaves the tool no chance to clean up, as a power cut would.
        QCOMPARE(::kill(pid_t(process.processId()), SIGKILL), 0);
        QVERIFY(process.waitForFinished());
        // The target name never appears; only the partial file is left.
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo::exists(part));

        const TRun check = Run({QStringLiteral("check"), part});
        // The leftover is refused by check, which ends with an error instead of crashing.
        QVERIFY2(check.ExitCode != 0 && check.ExitCode != -1, qPrintable(check.Out));

        // The next file made in the folder takes the leftover away.
        const QString next = QDir(folder).filePath(QStringLiteral("next.fdb"));
        QCOMPARE(Run({QStringLiteral("create"), next, QStringLiteral("--dbid"), QStringLiteral("1011")}).ExitCode, 0);
        // After the next create only the new file is left; the leftover is gone.
        QCOMPARE(FilesIn(folder), QStringList{QStringLiteral("next.fdb")});
    }
};

// A main with a QCoreApplication and no GUI, which runs every private slot of TestSchemaTool.
QTEST_GUILESS_MAIN(TestSchemaTool)
#include "test_schematool.moc"

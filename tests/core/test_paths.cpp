// Where the program keeps its files: portable beside the program, or
// installed in the user's XDG folders, seeded from the shipped files; and
// the data module reading and writing its options and lists there.

#include "core/DriveInfo.h"
#include "core/KVPaths.h"
#include "core/UserLists.h"
#include "core/dmMain.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QtTest>

#include <unistd.h>

namespace {

// Cleans the path and adds one trailing slash, the form in which the resolved folders are
// compared; "/a/b/../c" becomes "/a/c/".
QString Folder(const QString &APath)
{
    return QDir::cleanPath(APath) + QLatin1Char('/');
}

// Missing parent folders are made first, so one call can place a file deep in a fresh tree; the
// result of mkpath is ignored and only the write's result is returned.
bool Write(const QString &AFileName, const QByteArray &ABytes)
{
    QDir().mkpath(QFileInfo(AFileName).path());
    return KVTest::WriteBytes(AFileName, ABytes);
}

} // namespace

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    // Each row names one entry made in the program folder, whether that folder stays writable, and
    // the mode expected. Only the options file or the portable marker, in a writable folder, give
    // portable mode; a read-only folder gives installed mode even when it holds the options file.
    void theModeFollowsTheProgramFolder_data()
    {
        QTest::addColumn<QString>("content"); // what the program folder holds
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("portable");
        QTest::newRow("options file") << QStringLiteral("Kovrin.ini") << true << true;
        QTest::newRow("portable marker") << QStringLiteral("portable") << true << true;
        QTest::newRow("nothing") << QString() << true << false;
        QTest::newRow("another file") << QStringLiteral("demo.fdb") << true << false;
        QTest::newRow("options file, read-only folder") << QStringLiteral("Kovrin.ini") << false << false;
    }
    // The program folder is prefix/bin, so in installed mode the shared files are expected in
    // prefix/share beside it. The environment holds only HOME, so the default XDG folders under
    // that home are expected.
    void theModeFollowsTheProgramFolder()
    {
        QFETCH(QString, content);
        QFETCH(bool, writable);
        QFETCH(bool, portable);
        // Permission bits do not stop root, so the read-only row cannot be set up when the test
        // runs as root.
        if (!writable && ::geteuid() == 0)
            QSKIP("root may write into any folder");
        const QString prefix = KVTest::NewFolder(QStringLiteral("prefix"));
        const QString program = QDir(prefix).filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(program));
        if (!content.isEmpty())
            QVERIFY(Write(QDir(program).filePath(content), "x"));
        // Owner read and execute only: the folder can be listed, but nothing can be created in it.
        if (!writable)
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));

        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/someone"));
        const TKVPaths paths = KVResolvePaths(program, environment);
        // Write permission is given back as soon as the paths are resolved, before any comparison
        // can end the test early.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(paths.IsPortable(), portable);
        // Each resolved folder ends in a slash, whatever form the input path had.
        QCOMPARE(paths.ProgramFolder, Folder(program));
        if (portable) {
            QCOMPARE(paths.ConfigFolder, Folder(program));
            QCOMPARE(paths.DataFolder, Folder(program));
        } else {
            QCOMPARE(paths.ConfigFolder, QStringLiteral("/home/someone/.config/kovrin/"));
            QCOMPARE(paths.DataFolder, QStringLiteral("/home/someone/.local/share/kovrin/"));
            QCOMPARE(paths.SharedFolder, Folder(QDir(prefix).filePath(QStringLiteral("share/kovrin"))));
        }
    }

    // The XDG variables count only when absolute.
    void theXdgFoldersAreHonoured_data()
    {
        // With a relative or empty XDG value the HOME defaults are used. In the "relative" row,
        // "conf" is ignored and the config folder becomes /h/.config/ plus the program's
        // subfolder.
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("data");
        QTest::newRow("set") << QStringLiteral("/x/conf") << QStringLiteral("/x/data")
                             << QStringLiteral("/x/conf/kovrin/") << QStringLiteral("/x/data/kovrin/");
        QTest::newRow("relative") << QStringLiteral("conf") << QStringLiteral("data")
                                  << QStringLiteral("/h/.config/kovrin/") << QStringLiteral("/h/.local/share/kovrin/");
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("/h/.config/kovrin/")
                               << QStringLiteral("/h/.local/share/kovrin/");
    }
    // The environment is built from nothing, so the real session's variables cannot reach the
    // resolved paths. The description has three lines in a fixed order: mode, settings folder,
    // data folder.
    void theXdgFoldersAreHonoured()
    {
        QFETCH(QString, configHome);
        QFETCH(QString, dataHome);
        QFETCH(QString, config);
        QFETCH(QString, data);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), QStringLiteral("/h"));
        // Empty values are inserted rather than left out, so the "empty" row checks that a
        // variable that is set but empty is ignored.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        const TKVPaths paths = KVResolvePaths(KVTest::NewFolder(QStringLiteral("bin")), environment);
        QVERIFY(!paths.IsPortable());
        QCOMPARE(paths.ConfigFolder, config);
        QCOMPARE(paths.DataFolder, data);
        QCOMPARE(KVPathsDescription(paths),
                 (QStringList{QStringLiteral("Режим: установленный"), QStringLiteral("Настройки: ") + config,
                              QStringLiteral("Данные: ") + data}));
    }

    // The first start of an installed program makes its folders and copies
    // the shipped lists; a list the user has (even an empty one) stays.
    void theInstalledFoldersAreMadeAndSeeded()
    {
        // The shipped lists are written under prefix/share, and HOME points to a fresh folder, so
        // the configuration folder starts out missing.
        const QString prefix = KVTest::NewFolder(QStringLiteral("prefix"));
        const QString home = KVTest::NewFolder(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(QDir(prefix).filePath(QStringLiteral("bin"))));
        const QString shared = QDir(prefix).filePath(QStringLiteral("share/kovrin"));
        QVERIFY(Write(QDir(shared).filePath(QStringLiteral("pindesc.txt")), "VCC\nGND\n"));
        QVERIFY(Write(QDir(shared).filePath(QStringLiteral("projcatdesc.txt")), "Усилители\n"));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), home);
        const TKVPaths paths = KVResolvePaths(QDir(prefix).filePath(QStringLiteral("bin")), environment);
        // The user's category list exists before preparing, and it is empty; the shipped list must
        // not overwrite it.
        QVERIFY(Write(QDir(paths.ConfigFolder).filePath(QStringLiteral("projcatdesc.txt")), ""));

        QString error;
        QVERIFY2(KVPrepareFolders(paths, &error), qPrintable(error));
        QVERIFY(QFileInfo(paths.DataFolder).isDir());
        QCOMPARE(KVTest::ReadBytes(QDir(paths.ConfigFolder).filePath(QStringLiteral("pindesc.txt"))),
                 QByteArray("VCC\nGND\n"));
        QCOMPARE(KVTest::ReadBytes(QDir(paths.ConfigFolder).filePath(QStringLiteral("projcatdesc.txt"))),
                 QByteArray());
        // Exactly the two lists: preparing leaves no other file in the configuration folder.
        QCOMPARE(KVTest::FolderEntries(paths.ConfigFolder),
                 (QStringList{QStringLiteral("pindesc.txt"), QStringLiteral("projcatdesc.txt")}));
    }

    void aFolderThatCannotBeMadeIsTold()
    {
        const QString home = KVTest::NewFolder(QStringLiteral("home"));
        // A plain file named .config stands where a folder is needed, so making the configuration
        // folder beneath it fails, and the message names that folder.
        QVERIFY(Write(QDir(home).filePath(QStringLiteral(".config")), "a file in the way"));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), home);
        const TKVPaths paths = KVResolvePaths(KVTest::NewFolder(QStringLiteral("bin")), environment);
        QString error;
        QVERIFY(!KVPrepareFolders(paths, &error));
        QCOMPARE(error, QStringLiteral("Не удалось создать папку %1").arg(paths.ConfigFolder));
    }

    // The data module of an installed program: its options and lists in the
    // configuration folder, nothing beside the program.
    void theDataModuleUsesTheInstalledFolders()
    {
        const QString prefix = KVTest::NewFolder(QStringLiteral("prefix"));
        const QString program = QDir(prefix).filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(program));
        QVERIFY(Write(QDir(prefix).filePath(QStringLiteral("share/kovrin/pindesc.txt")), "VCC\nGND\n"));
        const QString home = KVTest::NewFolder(QStringLiteral("home"));
        // The data module reads XDG_CONFIG_HOME and XDG_DATA_HOME from the process environment, so
        // they are set with qputenv and the old values are put back after the module is gone.
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(home).filePath(QStringLiteral("conf"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(QDir(home).filePath(QStringLiteral("data"))));
        // Both hooks are needed: the program-folder hook on its own gives portable mode, so
        // installed mode is forced as well.
        KVSetProgramFolderOverride(program);
        KVSetInstalledModeOverride(true);
        {
            TdmMain dm(nullptr);
            QVERIFY(!dm.Paths().IsPortable());
            QCOMPARE(dm.ConfigFolder(), Folder(QDir(home).filePath(QStringLiteral("conf/kovrin"))));
            QCOMPARE(dm.DataFolder(), Folder(QDir(home).filePath(QStringLiteral("data/kovrin"))));
            QCOMPARE(dm.ProgramFolder(), Folder(program));
            QVERIFY(!dm.AppDriveReadOnly());
            QCOMPARE(dm.UserLists().PinNameDesc, (QStringList{QStringLiteral("VCC"), QStringLiteral("GND")}));
            // Flipping an option gives the module something to save when it is destroyed at the
            // closing brace; the options file is looked for only after that.
            dm.Options().VisualConfirm = !dm.Options().VisualConfirm;
        }
        KVSetInstalledModeOverride(false);
        KVSetProgramFolderOverride(QString());
        qputenv("XDG_CONFIG_HOME", oldConfig);
        qputenv("XDG_DATA_HOME", oldData);
        // The options file is in the configuration folder, and the program folder is still empty.
        QVERIFY(QFileInfo::exists(QDir(home).filePath(QStringLiteral("conf/kovrin/Kovrin.ini"))));
        QVERIFY(KVTest::FolderEntries(program).isEmpty());
    }

    // A program folder set by the tests' hook is portable, whatever it holds.
    void theTestHookIsPortable()
    {
        const QString program = KVTest::NewFolder(QStringLiteral("prog"));
        KVSetProgramFolderOverride(program);
        // The hook is cleared straight after the paths are read, before any check can end the test
        // early.
        const TKVPaths paths = KVCurrentPaths();
        KVSetProgramFolderOverride(QString());
        QVERIFY(paths.IsPortable());
        QCOMPARE(paths.ConfigFolder, Folder(program));
    }
};

// Runs the slots in declaration order without a GUI application object.
QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"

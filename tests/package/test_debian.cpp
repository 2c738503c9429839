// The Debian package as a user gets it: made by CPack from this build,
// installed into the machine with apt-get, its menu entry and AppStream
// description validated, the installed program run by an ordinary user whose
// home is a temporary folder, and the package removed again whatever
// happened. Needs root and apt-get (CI has both); skipped otherwise. The
// tests that run in parallel use the build folder's programs, never those
// installed in /usr.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Result of one child process. ExitCode stays -1 when the process timed out or did not exit
// normally, so callers that test for 0 fail in those cases.
struct TRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
    // Standard output comes first, then standard error, for failure messages.
    QString Text() const { return Out + Err; }
};

// Blocks for up to 15 minutes (900000 ms). On timeout it kills the process and waits for it to
// end, then returns only a message in Err, with no output.
TRun Run(const QString &AProgram, const QStringList &AArgs, const QString &AFolder = QString(),
         const QProcessEnvironment &AEnvironment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(AEnvironment);
    if (!AFolder.isEmpty())
        process.setWorkingDirectory(AFolder);
    process.start(AProgram, AArgs);
    TRun run;
    if (!process.waitForFinished(15 * 60 * 1000)) {
        process.kill();
        process.waitForFinished();
        run.Err = QStringLiteral("%1 did not end").arg(AProgram);
        return run;
    }
    // A crash gives -1 and not the exit code Qt reports, which could be 0.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Only the dpkg status "install ok installed" counts. A package that is half installed, or removed
// but with its config files left, reports another status and returns false.
bool PackageInstalled()
{
    const TRun run = Run(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"),
                                                          QStringLiteral("kovrin")});
    return run.ExitCode == 0 && run.Out.contains(QLatin1String("install ok installed"));
}

// With DEBIAN_FRONTEND set to noninteractive, debconf asks no questions and cannot block apt-get
// until the 15-minute timeout.
QProcessEnvironment AptEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    return environment;
}

} // namespace

class TestDebianPackage : public QObject
{
    Q_OBJECT

private slots:
    void theInstalledProgramKeepsItsFilesInTheUsersHome()
    {
        if (::geteuid() != 0)
            QSKIP("installing a package needs root");
        const QString apt = QStandardPaths::findExecutable(QStringLiteral("apt-get"));
        const QString cpack = QStandardPaths::findExecutable(QStringLiteral("cpack"));
        if (apt.isEmpty() || cpack.isEmpty())
            QSKIP("apt-get or cpack is missing");
        // Skipping here keeps the removal guard below from uninstalling a package that was on the
        // machine before the test.
        if (PackageInstalled())
            QSKIP("a kovrin package is installed on this machine already; it is left alone");
        const passwd *nobody = ::getpwnam("nobody");
        QVERIFY(nobody);

        // A folder every user may pass through: apt-get reads the package
        // as its own user, the program runs as nobody.
        QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("kovrin-package-XXXXXX")));
        QVERIFY(work.isValid());
        // QTemporaryDir creates an owner-only folder, so without this chmod neither nobody nor
        // apt-get's own user could reach the .deb or the home folder.
        QCOMPARE(::chmod(QFile::encodeName(work.path()).constData(), 0755), 0);
        const QDir folder(work.path());

        // The package is written into the temporary folder, so nothing is left behind once the
        // test ends.
        const TRun made = Run(cpack, {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                      QStringLiteral(KOVRIN_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                                      folder.path()});
        QVERIFY2(made.ExitCode == 0, qPrintable(made.Text()));
        const QStringList debs = folder.entryList({QStringLiteral("kovrin_*.deb")}, QDir::Files);
        // Exactly one package must match, so debs.first() below names the package just built.
        QCOMPARE(debs.size(), 1);

        // Removed again whatever the checks below find.
        const auto remove = qScopeGuard([&apt] {
            if (PackageInstalled())
                Run(apt, {QStringLiteral("remove"), QStringLiteral("-y"), QStringLiteral("kovrin")}, QString(),
                    AptEnvironment());
        });
        // The "./" prefix makes apt-get read the argument as a local file rather than a package
        // name. It is relative, so the working folder must be the package folder.
        const TRun installed = Run(apt, {QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("./") + debs.first()},
                                   folder.path(), AptEnvironment());
        QVERIFY2(installed.ExitCode == 0, qPrintable(installed.Text()));
        QVERIFY(PackageInstalled());

        // What the package holds and what it needs.
        for (const char *file : {"/usr/bin/kovrin", "/usr/bin/kovrin-schema", "/usr/bin/kovrin-exchange"})
            QVERIFY2(QFileInfo(QLatin1String(file)).isExecutable(), file);
        for (const char *file : {"/usr/share/kovrin/pindesc.txt", "/usr/share/applications/org.example.kovrin.desktop",
                                 "/usr/share/metainfo/org.example.kovrin.metainfo.xml",
                                 "/usr/share/mime/packages/kovrin.xml", "/usr/share/icons/hicolor/16x16/apps/kovrin.png",
                                 "/usr/share/icons/hicolor/256x256/apps/kovrin.png"})
            QVERIFY2(QFileInfo::exists(QLatin1String(file)), file);
        const TRun depends = Run(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Depends}"),
                                                                 QStringLiteral("kovrin")});
        QVERIFY2(depends.Out.contains(QLatin1String("firebird3.0-server-core")), qPrintable(depends.Out));
        QVERIFY2(depends.Out.contains(QLatin1String("libqt6widgets6")), qPrintable(depends.Out));
        QVERIFY2(depends.Out.contains(QLatin1String("libfbclient2")), qPrintable(depends.Out));
        // The shared MIME database took the file type, where it is kept.
        if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
            QVERIFY(QFileInfo::exists(QStringLiteral("/usr/share/mime/application/x-kovrin-database.xml")));

        const QString desktopValidate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!desktopValidate.isEmpty()) {
            const TRun valid = Run(desktopValidate, {QStringLiteral("/usr/share/applications/org.example.kovrin.desktop")});
            // desktop-file-validate must also print nothing, so warnings fail the test as well as
            // errors.
            QVERIFY2(valid.ExitCode == 0 && valid.Text().trimmed().isEmpty(), qPrintable(valid.Text()));
        }
        const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (!appstream.isEmpty()) {
            // --no-net keeps appstreamcli from checking URLs over the network, so the result does
            // not depend on network access.
            const TRun valid = Run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                               QStringLiteral("/usr/share/metainfo/org.example.kovrin.metainfo.xml")});
            QVERIFY2(valid.ExitCode == 0, qPrintable(valid.Text()));
        }

        // The installed program run by nobody, whose home is a new folder.
        const QString home = folder.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        // nobody must own the home folder so that the program can create .config and .local/share
        // in it.
        QCOMPARE(::chown(QFile::encodeName(home).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        // Starts from an empty environment, not the system one, so root's HOME, XDG folders and
        // display settings cannot reach the program. QT_QPA_PLATFORM=offscreen lets it run without
        // a display.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), QDir(home).filePath(QStringLiteral("fblock")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        // setpriv drops to nobody's real and effective user and group IDs and clears the extra
        // groups, so the program keeps none of root's access.
        const TRun status = Run(QStringLiteral("setpriv"),
                                {QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                 QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"),
                                 QStringLiteral("/usr/bin/kovrin"), QStringLiteral("--status")},
                                home, environment);
        QVERIFY2(status.ExitCode == 0, qPrintable(status.Text()));
        QVERIFY2(status.Out.contains(QStringLiteral("Режим: установленный")), qPrintable(status.Out));
        QVERIFY2(status.Out.contains(QStringLiteral("DBID: 1000")), qPrintable(status.Out));
        const QString options = QDir(home).filePath(QStringLiteral(".config/kovrin/Kovrin.ini"));
        const QString demo = QDir(home).filePath(QStringLiteral(".local/share/kovrin/demo.fdb"));
        QVERIFY(QFileInfo::exists(options));
        QVERIFY(QFileInfo::exists(demo));
        // The demo database must belong to nobody, which shows the program created it as the user
        // who runs it.
        QCOMPARE(QFileInfo(demo).ownerId(), nobody->pw_uid);
        QCOMPARE(ReadFile(QDir(home).filePath(QStringLiteral(".config/kovrin/pindesc.txt"))),
                 ReadFile(QStringLiteral("/usr/share/kovrin/pindesc.txt")));

        const TRun removed = Run(apt, {QStringLiteral("remove"), QStringLiteral("-y"), QStringLiteral("kovrin")},
                                 QString(), AptEnvironment());
        QVERIFY2(removed.ExitCode == 0, qPrintable(removed.Text()));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/usr/bin/kovrin")));
    }

private:
    // If the file cannot be opened, the result is a fixed marker text rather than an empty array.
    static QByteArray ReadFile(const QString &AFileName)
    {
        QFile file(AFileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
};

QTEST_GUILESS_MAIN(TestDebianPackage)
#include "test_debian.moc"

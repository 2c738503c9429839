// The import window offscreen: only "Открыть" at first, the package chosen,
// its information (and the refusal of a damaged file), a test import that
// writes nothing, the real import, and the log saved. KOVRIN_SCREENSHOTS
// names a folder for pictures of the window and of the package information.

#include "exchange/frmImport.h"
#include "exchange/frmPackageInfo.h"
#include "tests/books/BookTestSupport.h"
#include "tests/exchange/ExchangeTestSupport.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace KVExchangeTest;

namespace {

void Shot(QWidget *AWindow, const QString &AName)
{
    const QString folder = qEnvironmentVariable("KOVRIN_SCREENSHOTS");
    if (!folder.isEmpty())
        AWindow->grab().save(QDir(folder).filePath(AName));
}

} // namespace

class TestGuiImportWindow : public QObject
{
    Q_OBJECT

private slots:
    // The steps must run in this order because each uses the window state left by the one before.
    // A damaged file is opened first, then the real package, then a test import runs, which drops
    // the chosen file. The package is opened again for the real import, the log is saved, and a
    // damaged file is imported last.
    void openInfoTestAndRealImport()
    {
        // The locale is set first because every title, message and log line below is compared with
        // fixed Russian text.
        KVBookTest::UseRussianLocale();
        const QString source = NewSourceDatabase();
        TKVExportItemList items;
        // Each row from TwoClasses reads "DBID|ID": section 0 becomes the DBID and section 1 the
        // class ID, both as unsigned, and each pair is added as a class item.
        for (const QString &row : TwoClasses(source))
            items.AddData(row.section(QLatin1Char('|'), 0, 0).toUInt(), row.section(QLatin1Char('|'), 1, 1).toUInt(),
                          itClass);
        const QString package = KVTest::TempPath(QStringLiteral("gui-package"));
        {
            // The source object lives only in this block, so it is destroyed as soon as Export
            // returns and before the target and window are built.
            TSource s(source);
            QVERIFY(s.Export(package, items));
        }
        const QString target = NewTargetDatabase();
        // This counts the element types with DBID 1011, which shows whether package data reached
        // the target: it is zero after the test import and equals the package's own count after
        // the real one.
        const QString types = QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE DBID = 1011");

        KVBookTest::TBookFixture f(target);
        TfrmImport window(f.Host);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Импорт данных"));
        QVERIFY(window.Button(QStringLiteral("btnOpen"))->isEnabled());
        // QVERIFY2 passes the button name as the failure text, so a failing check names the button
        // that was wrongly enabled.
        for (const char *name : {"btnInfo", "btnSaveLog", "btnImport"})
            QVERIFY2(!window.Button(QString::fromLatin1(name))->isEnabled(), name);

        // A damaged file: its check message, no information window.
        int shown = 0;
        TKVPackageInfo info;
        // Replacing ShowPackageInfo with this lambda lets the test count the calls and keep the
        // information passed, so it can check what would be shown.
        window.ShowPackageInfo = [&](const TKVPackageInfo &AInfo) {
            ++shown;
            info = AInfo;
        };
        const QString damaged = KVTest::TempPath(QStringLiteral("damaged"));
        // 40000 bytes of 'x' make a file that the package check rejects, as the error text below
        // confirms.
        QVERIFY(KVTest::WriteBytes(damaged, QByteArray(40000, 'x')));
        // QueueFileName answers the next file dialog with this path, so OpenPackage proceeds with
        // no user.
        f.C.Messages.QueueFileName(damaged);
        window.OpenPackage();
        // After a rejected open, PackageInfo must not reach the callback, and the check result is
        // left as the last message.
        window.PackageInfo();
        QCOMPARE(shown, 0);
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Ошибка: Неизвестная структура пакета;"));

        f.C.Messages.QueueFileName(package);
        window.OpenPackage();
        QCOMPARE(f.C.Messages.FileRequests().last().Caption, QStringLiteral("Открыть пакет данных"));
        QCOMPARE(window.FileLabel()->text(), package);
        QVERIFY(window.Button(QStringLiteral("btnInfo"))->isEnabled());
        QVERIFY(window.Button(QStringLiteral("btnImport"))->isEnabled());
        window.PackageInfo();
        QCOMPARE(shown, 1);
        // 1011 is the same DBID counted by types, which ties the information shown to the package
        // exported above.
        QCOMPARE(info.piPackageDBID, 1011u);
        {
            TfrmPackageInfo infoWindow(info);
            infoWindow.show();
            Shot(&infoWindow, QStringLiteral("import-package-info.png"));
            infoWindow.Tabs()->setCurrentIndex(3);
            Shot(&infoWindow, QStringLiteral("import-package-composition.png"));
        }

        // Import(true) is the test mode. It reports success and writes the warning line at the
        // start of the log, but adds no element types to the target.
        window.Import(true);
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Импорт данных завершен успешно"));
        QCOMPARE(Scalar(target, types), QStringLiteral("0"));
        QVERIFY(window.LogView()->toPlainText().startsWith(QStringLiteral("ВНИМАНИЕ! Импорт производится в тестовом режиме")));
        // After any import the window forgets the package file and disables the info and import
        // buttons, so the package must be reopened before the real import. Only saving the log
        // stays enabled.
        QVERIFY(window.PackageFile().isEmpty());
        QVERIFY(window.FileLabel()->text().isEmpty());
        QVERIFY(!window.Button(QStringLiteral("btnImport"))->isEnabled());
        QVERIFY(!window.Button(QStringLiteral("btnInfo"))->isEnabled());
        QVERIFY(window.Button(QStringLiteral("btnSaveLog"))->isEnabled());

        f.C.Messages.QueueFileName(package);
        window.OpenPackage();
        window.Import(false);
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Импорт данных завершен успешно"));
        // Scalar on the package path runs the same count inside the package file, so equal counts
        // mean every element type it carries was imported.
        QCOMPARE(Scalar(target, types), Scalar(package, types));
        QVERIFY(window.LogView()->toPlainText().endsWith(QStringLiteral("] Импорт данных завершен;")));
        QVERIFY(f.C.Dm->DataBase().ExistsPackageImportedByDBId(1011));
        // The real import names the backup made before it; the test import made none.
        const QString backupLead = QStringLiteral("Резервная копия базы данных перед импортом: ");
        QVERIFY2(window.LogLines().at(0).startsWith(backupLead), qPrintable(window.LogLines().at(0)));
        // The rest of the first log line, after the lead text, must be the path of an existing
        // file.
        QVERIFY(QFileInfo(window.LogLines().at(0).mid(backupLead.size())).isFile());
        Shot(&window, QStringLiteral("import-log.png"));

        // The log is saved under the proposed "im" name with the day.
        const QString folder = KVTest::NewFolder(QStringLiteral("gui-import"));
        // The name is given without an extension; the file read back below has ".log" appended.
        const QString logFile = QDir(folder).filePath(QStringLiteral("import"));
        f.C.Messages.QueueFileName(logFile);
        window.SaveLog();
        const QDate day = window.StartMoment().date();
        // The proposed name is "im" followed by the day, month and year of StartMoment as plain
        // numbers with no zero padding, because arg(int) does not pad.
        QVERIFY(f.C.Messages.FileRequests().last().Directory.endsWith(
            QStringLiteral("im%1%2%3").arg(day.day()).arg(day.month()).arg(day.year())));
        // The saved text, trimmed of its trailing line end, must equal the log lines joined with
        // newlines.
        QCOMPARE(QString::fromUtf8(KVTest::ReadBytes(logFile + QStringLiteral(".log"))).trimmed(),
                 window.LogLines().join(QLatin1Char('\n')));

        // A failed import says so.
        f.C.Messages.QueueFileName(damaged);
        window.OpenPackage();
        window.Import(false);
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Импорт данных завершен с ошибками"));
        // The failure is reported as an error-type message with its own text, not the success
        // text.
        QCOMPARE(f.C.Messages.Last().Type, mtError);
    }
};

QTEST_MAIN(TestGuiImportWindow)
#include "test_gui_importwindow.moc"

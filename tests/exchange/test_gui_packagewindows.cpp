// The export window (class list, file choice, the run with its log, the
// refusal of an empty list) and the package information window (tabs and
// copy), offscreen. KOVRIN_SCREENSHOTS names a folder for pictures of both.

#include "catalogue/CatalogueServices.h"
#include "exchange/frmExport.h"
#include "exchange/frmPackageInfo.h"
#include "tests/books/BookTestSupport.h"
#include "tests/exchange/ExchangeTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace KVExchangeTest;

namespace {

// This saves a grab of the widget only when the screenshot variable names a folder. With the
// variable unset or empty, nothing is written.
void Shot(QWidget *AWindow, const QString &AName)
{
    const QString folder = qEnvironmentVariable("KOVRIN_SCREENSHOTS");
    if (!folder.isEmpty())
        AWindow->grab().save(QDir(folder).filePath(AName));
}

} // namespace

class TestGuiPackageWindows : public QObject
{
    Q_OBJECT

private slots:
    // One test runs in a fixed order because each step depends on the export window's state. It
    // adds classes, tries to run with no file, then chooses a file and runs. It then refuses to
    // replace the same file, saves the log, and empties the list. Finally it reads the written
    // package back into the information window.
    void exportWindowRunsAndPackageInfoShowsIt()
    {
        KVBookTest::UseRussianLocale();
        const QString source = NewSourceDatabase();
        const QStringList picked = TwoClasses(source);
        KVBookTest::TBookFixture f(source);
        TfrmExport window(f.Host);
        window.show();
        // A fresh window with an empty list allows neither export, log saving nor deletion.
        QVERIFY(!window.Button(QStringLiteral("btnExport"))->isEnabled());
        QVERIFY(!window.Button(QStringLiteral("btnSaveLog"))->isEnabled());
        QVERIFY(!window.Button(QStringLiteral("btnDelete"))->isEnabled());

        for (const QString &key : picked) {
            // The class name is read from T_CLASS for the same DBID and ID pair, so each list row
            // shows it.
            const QString name = Scalar(source, QStringLiteral("SELECT S_NAME FROM T_CLASS WHERE DBID = %1 AND ID = %2")
                                                    .arg(key.section(QLatin1Char('|'), 0, 0), key.section(QLatin1Char('|'), 1, 1)));
            QVERIFY(window.AddClass(key.section(QLatin1Char('|'), 0, 0).toUInt(), key.section(QLatin1Char('|'), 1, 1).toUInt(), name));
        }
        // Adding a key that is already listed returns false, and the list stays at two rows.
        QVERIFY(!window.AddClass(picked.first().section(QLatin1Char('|'), 0, 0).toUInt(),
                                 picked.first().section(QLatin1Char('|'), 1, 1).toUInt(), QStringLiteral("x")));
        QCOMPARE(window.List()->topLevelItemCount(), 2);
        QCOMPARE(window.List()->topLevelItem(0)->text(1), QStringLiteral("Class"));
        Shot(&window, QStringLiteral("export-list.png"));

        // Without a file the run does nothing; the proposed name carries
        // the DBID and the moment.
        window.RunExport();
        QCOMPARE(f.C.Messages.Count(), 0);
        const QString folder = KVTest::NewFolder(QStringLiteral("gui-export"));
        const QString package = QDir(folder).filePath(QStringLiteral("pack"));
        f.C.Messages.QueueFileName(package);
        window.ChooseFile();
        // The proposed path contains the base name built from DBID 1011 and the window's export
        // moment, with ".fdb" added.
        QVERIFY(f.C.Messages.FileRequests().last().Directory.contains(
            KVExportPackageBaseName(1011, window.ExportMoment()) + QStringLiteral(".fdb")));
        // The chosen name gains ".fdb", so "pack" becomes "pack.fdb".
        QCOMPARE(window.PackageFile(), package + QStringLiteral(".fdb"));
        QVERIFY(window.Button(QStringLiteral("btnExport"))->isEnabled());

        window.RunExport();
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Экспорт данных завершен успешно"));
        QCOMPARE(window.DisplayMode(), 0);
        QVERIFY(window.LogView()->toPlainText().endsWith(QStringLiteral("Экспорт данных завершен;")));
        // A finished export clears the package file and disables export, so another run needs a
        // new file.
        QVERIFY(window.PackageFile().isEmpty());
        QVERIFY(!window.Button(QStringLiteral("btnExport"))->isEnabled());
        QVERIFY(window.Button(QStringLiteral("btnSaveLog"))->isEnabled());
        Shot(&window, QStringLiteral("export-log.png"));

        // Choosing the same file again asks before it is replaced.
        f.C.Messages.QueueFileName(package + QStringLiteral(".fdb"));
        // Answering mbNo to the question that starts "Пакет " leaves no package file chosen.
        f.C.Messages.QueueAnswer(mbNo);
        window.ChooseFile();
        QVERIFY(f.C.Messages.Last().Text.startsWith(QStringLiteral("Пакет ")));
        QVERIFY(window.PackageFile().isEmpty());

        // The log is saved.
        const QString logFile = QDir(folder).filePath(QStringLiteral("export.log"));
        f.C.Messages.QueueFileName(logFile);
        window.SaveLog();
        // The log name here already ends in ".log" and is read back exactly as given.
        QCOMPARE(QString::fromUtf8(KVTest::ReadBytes(logFile)).trimmed(), window.LogLines().join(QLatin1Char('\n')));

        // An empty list is refused even with a file chosen.
        window.List()->setCurrentItem(window.List()->topLevelItem(0));
        // Each DeleteSelected removes the current row, so two rounds empty the two-row list.
        window.DeleteSelected();
        window.List()->setCurrentItem(window.List()->topLevelItem(0));
        window.DeleteSelected();
        QVERIFY(window.Items().Empty());
        f.C.Messages.QueueFileName(QDir(folder).filePath(QStringLiteral("second.fdb")));
        window.ChooseFile();
        // Even with "second.fdb" chosen, the run stops at the no-records message.
        window.RunExport();
        QCOMPARE(f.C.Messages.Last().Text, QStringLiteral("Нет выбраны записи для экспорта"));

        // The package as the information window shows it.
        TKVConnection connection;
        TKVPackageInfo info;
        // The information is read straight from the exported file as SYSDBA with no progress
        // object, independent of the export window.
        QVERIFY(KVReadPackageInfo(connection, package + QStringLiteral(".fdb"), QStringLiteral("SYSDBA"), info, nullptr));
        TfrmPackageInfo infoWindow(info);
        infoWindow.show();
        QCOMPARE(infoWindow.windowTitle(), QStringLiteral("Информация о пакете обновления"));
        // The expected layout is four tabs starting on the first. Row 2 of the general list gives
        // the package kind and row 3 is labelled DBID. There is one include entry, no relations,
        // and nine composition rows.
        QCOMPARE(infoWindow.Tabs()->count(), 4);
        QCOMPARE(infoWindow.Tabs()->currentIndex(), 0);
        QCOMPARE(infoWindow.GeneralList()->topLevelItem(2)->text(1), QStringLiteral("тематический/пользовательский"));
        QCOMPARE(infoWindow.GeneralList()->topLevelItem(3)->text(0), QStringLiteral("DBID"));
        QCOMPARE(infoWindow.IncludeList()->count(), 1);
        QCOMPARE(infoWindow.RelationList()->count(), 0);
        QCOMPARE(infoWindow.CompositionList()->topLevelItemCount(), 9);
        Shot(&infoWindow, QStringLiteral("package-info.png"));
        infoWindow.CopyToClipboard();
        // CopyToClipboard puts exactly the text of KVPackageInfoText for the same info on the
        // clipboard.
        QCOMPARE(QApplication::clipboard()->text(), KVPackageInfoText(info));
        infoWindow.Tabs()->setCurrentIndex(3);
        Shot(&infoWindow, QStringLiteral("package-info-composition.png"));
    }
};

QTEST_MAIN(TestGuiPackageWindows)
#include "test_gui_packagewindows.moc"

// The options dialog: a round trip of every option, the aliases and the
// two settings kept in the database through the dialog into the options
// file and the database; cancelling; the reset of the view configuration;
// a read-only program folder changing nothing; Logo and AutoLogin taking
// effect at the next start. Real database files and options files in a
// program folder of the test's own; messages answered from a script.

#include "app/frmConnect.h"
#include "app/frmAliasEdit.h"
#include "app/frmMain.h"
#include "app/frmOptions.h"
#include "app/frmSplash.h"
#include "app/MainBookHost.h"
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "stock/StockServices.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Drive answers for the drive override in TMain: a path inside a folder opened with
// AReadOnlyFolder gets NetworkDrive, and every other path gets FixedDrive.
// readOnlyProgramFolderChangesNothing expects the network answer to make AppDriveReadOnly true.
const TKVDriveInfo FixedDrive{TKVDriveType::Fixed, false, true};
const TKVDriveInfo NetworkDrive{TKVDriveType::Network, false, true};

// The options every test starts from unless it passes its own. Logo and AutoLogin start off, so
// roundTrip's flip of every flag turns them on. The two aliases are the rows that AliasRows and
// Aliases are compared against.
const QString SStartOptions = QStringLiteral(
    "[Options]\nLogo=0\nAutoLogin=0\nDebugMode=0\n[WN]\nWN_024=1\n"
    "[Aliases]\nName0=Склад\nFile0=/data/sklad.fdb\nName1=Архив\nFile1=/data/archive.fdb\n");

// A database with two storage places; the first is the place for emptied
// stock.
QString NewDatabase()
{
    // The template database is built once per test run, and each call copies it to a new temporary
    // file. Every test therefore gets its own database and never sees another test's writes.
    static QString templateFile;
    if (templateFile.isEmpty()) {
        templateFile = KVTest::CreateDatabase(1011, QStringLiteral("Моя база"));
        TKVConnection connection;
        connection.Attach(templateFile);
        // Storage 1 and 2, an EASSID row pointing at storage 1, and one more CFG_LOCAL row. The
        // tests later count exactly two CFG_LOCAL rows and expect StorageForEmptyId to be 1. Each
        // statement commits in its own transaction.
        for (const char *sql : {"INSERT INTO T_STORAGE (ID, S_NAME) VALUES (1, 'Шкаф')",
                                "INSERT INTO T_STORAGE (ID, S_NAME) VALUES (2, 'Пустые')",
                                "INSERT INTO CFG_LOCAL (S_PARAM, V_INTEGER) VALUES ('EASSID', 1)",
                                "INSERT INTO CFG_LOCAL (OBJ_TYPE, S_PARAM, V_INTEGER) VALUES (1, 'Width', 300)"}) {
            connection.Transaction().Start();
            connection.ExecuteImmediate(QString::fromUtf8(sql));
            connection.Transaction().Commit();
        }
        connection.Detach();
    }
    // A failed copy stops the whole run with qFatal rather than letting a test go on against a
    // missing file.
    const QString file = KVTest::TempPath(QStringLiteral("options"));
    if (!QFile::copy(templateFile, file))
        qFatal("cannot copy the template database");
    return file;
}

// Reads the first column of the first row as an integer. It serves both COUNT(*) queries and
// single-value reads such as the EASSID row. The result stays -1 if the read callback never sets
// it.
qint64 Count(TdmMain &ADm, const QString &ASql)
{
    qint64 value = -1;
    ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(ASql);
        query.Open();
        value = query.AsInt(query.FieldName(0));
    });
    return value;
}

// A main window over a program folder of its own. The folder lies on a
// local drive, or on a network drive when AReadOnlyFolder.
struct TMain
{
    // The program folder the options file is written to. It is reused by a second TMain to
    // simulate the next start.
    QString Folder;
    TKVScriptedMessages Messages;
    std::unique_ptr<TfrmMain> Window;

    // AOptions as a null QString means no options file is written, so the file left by an earlier
    // TMain over the same folder is what the window reads. AFolder empty makes a new folder.
    explicit TMain(const QString &AOptions = SStartOptions, bool AReadOnlyFolder = false,
                   const QString &AFolder = QString())
        : Folder(AFolder.isEmpty() ? KVTest::NewFolder(QStringLiteral("prog")) : AFolder)
    {
        KVSetProgramFolderOverride(Folder);
        // The lambda captures this, so End clears the override before the object goes away. A path
        // counts as inside only if it equals the cleaned folder or continues with '/'. For a
        // folder "/tmp/prog1", "/tmp/prog1/Kovrin.ini" matches but "/tmp/prog10" does not.
        KVSetDriveOverride([this, AReadOnlyFolder](const QString &APath) -> std::optional<TKVDriveInfo> {
            const QString folder = QDir::cleanPath(Folder);
            if (AReadOnlyFolder && (APath == folder || APath.startsWith(folder + u'/')))
                return NetworkDrive;
            return FixedDrive;
        });
        if (!AOptions.isNull()) {
            TKVIniFile ini;
            ini.SetText(AOptions);
            ini.Save(OptionsFile());
        }
        // The window is created only after both overrides and the options file are in place, so it
        // starts up reading this folder and this drive answer.
        Window = std::make_unique<TfrmMain>(&Messages);
    }
    // End may already have run, as in readOnlyProgramFolderChangesNothing. Running it again only
    // resets an empty pointer and clears the overrides once more.
    ~TMain() { End(); }
    // Closes the program: the options file is written.
    void End()
    {
        // The window goes first because its destruction writes the options file. The folder and
        // drive overrides must still point at the test folder while that happens.
        Window.reset();
        KVSetDriveOverride({});
        KVSetProgramFolderOverride(QString());
    }
    // Kovrin.ini in the program folder is the options file both this helper and the program use.
    QString OptionsFile() const { return QDir(Folder).filePath(QStringLiteral("Kovrin.ini")); }
    TdmMain &Dm() { return Window->DM(); }
    // Any connection failure aborts the run, since every later check would be meaningless without
    // the database.
    void Connect(const QString &AFile)
    {
        if (!Window->ConnectToFile(AFile))
            qFatal("cannot connect to %s", qPrintable(AFile));
    }
    // Each call builds a fresh dialog over the current window. The caller's unique_ptr deletes it
    // when its scope ends, which the tests rely on to finish one dialog before checking memory and
    // the database.
    std::unique_ptr<TfrmSetup> Setup() { return std::make_unique<TfrmSetup>(KVMainBookHost(*Window), Window.get()); }
};

// Runs AAct on the first modal dialog of type T that comes up, then stops.
template <typename T>
QTimer *OnModal(QObject *AOwner, std::function<void(T *)> AAct)
{
    // A modal dialog's exec blocks the test, so a 10 ms timer keeps polling for the active modal
    // widget instead. The timer is stopped before AAct runs, so only the first matching dialog is
    // handled even if AAct opens further modal windows. If no such dialog ever comes up, the timer
    // keeps running until its owner dies or the caller deletes the returned pointer.
    auto *timer = new QTimer(AOwner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, AOwner, [timer, AAct] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            AAct(dialog);
            timer->deleteLater();
        }
    });
    timer->start();
    return timer;
}

// Answers the alias editor with a name and a file.
void AnswerAlias(QObject *AOwner, const QString &AName, const QString &AFile, QString *AShownName = nullptr)
{
    // Must be armed before the click that opens the editor, because that click blocks in the modal
    // loop. AShownName receives the name the editor showed before it is overwritten, and the
    // pointed-to string must outlive the click.
    OnModal<TfrmAliasEdit>(AOwner, [=](TfrmAliasEdit *AEditor) {
        if (AShownName)
            *AShownName = AEditor->findChild<QLineEdit *>(QStringLiteral("NameEdit"))->text();
        AEditor->findChild<QLineEdit *>(QStringLiteral("NameEdit"))->setText(AName);
        AEditor->findChild<QLineEdit *>(QStringLiteral("FileNameEdit"))->setText(AFile);
        AEditor->OkButtonClick();
    });
}

// Builds rows as "column 0=column 1" so the dialog's list can be compared with plain strings.
QStringList AliasRows(QTreeWidget *AList)
{
    QStringList rows;
    for (int i = 0; i < AList->topLevelItemCount(); ++i)
        rows << AList->topLevelItem(i)->text(0) + u'=' + AList->topLevelItem(i)->text(1);
    return rows;
}

// Same "name=file" form as AliasRows, read from the data module after the dialog has applied.
QStringList Aliases(const TdmMain &ADm)
{
    QStringList rows;
    for (const TKVDataBaseAlias &alias : ADm.DataBase().Aliases())
        rows << alias.Name + u'=' + alias.FileName;
    return rows;
}

// Object names of the check boxes and combo boxes the tests walk through. roundTrip flips every
// flag and sets every choice, and the read-only test expects every one of them disabled.
const char *const SFlags[] = {"Logo",          "AutoLogin", "ReadOnly",       "BLIMod",         "NSIMod",
                              "VisualConfirm", "HideImage", "SelectStorage", "ViewCountItems", "AutoBackup",
                              "PrefixedValues"};
const char *const SChoices[] = {"ParamRebinding", "ChangeUPIDOnBaseParam", "ChangeUnitOnBaseParam",
                                "WriteOffAvailItemsInProject", "MoveEmptyAvailToSpecStorage"};

} // namespace

class TestGuiOptions : public QObject
{
    Q_OBJECT

private slots:
    // The Russian locale matches the texts the tests compare against. The stock services supply
    // the SelectStorage hook that roundTrip replaces and then reinstalls.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        KVPrepareEmbeddedEngine();
        KVInstallStockServices();
    }

    // Every control of the first three tabs, the aliases, the description
    // and the storage place: into the dialog, into memory, into the options
    // file and the database, and back at the next start.
    void roundTrip()
    {
        const QString file = NewDatabase();
        QString folder;
        {
            TMain m;
            folder = m.Folder;
            m.Connect(file);
            // The template's EASSID row points at storage 1.
            QCOMPARE(m.Dm().StorageForEmptyId(), 1u);
            auto dialog = m.Setup();
            // Six tabs, the first shown, tab 5 and the AutoConnect box disabled, and the local
            // pages visible because a database is connected.
            QCOMPARE(dialog->Pages()->count(), 6);
            QCOMPARE(dialog->Pages()->currentIndex(), 0);
            QVERIFY(!dialog->Pages()->isTabEnabled(5));
            QVERIFY(!dialog->OptionCheckBox(QStringLiteral("AutoConnect"))->isEnabled());
            QVERIFY(!dialog->LocalPages()->isHidden());
            QCOMPARE(dialog->DescriptionEdit()->text(), QStringLiteral("Моя база"));
            QCOMPARE(dialog->StorageEdit()->text(), QStringLiteral("Шкаф"));
            QCOMPARE(AliasRows(dialog->AliasList()),
                     QStringList({QStringLiteral("Склад=/data/sklad.fdb"), QStringLiteral("Архив=/data/archive.fdb")}));
            // Three entries per choice, index 2 being "Автоматически", which the loop below
            // selects.
            QCOMPARE(dialog->OptionComboBox(QStringLiteral("ParamRebinding"))->count(), 3);
            QCOMPARE(dialog->OptionComboBox(QStringLiteral("ParamRebinding"))->itemText(2),
                     QStringLiteral("Автоматически"));

            // Every flag the other way round, every choice "Автоматически"
            // but one left unchosen, which counts as "Не выполнять".
            for (const char *flag : SFlags) {
                QCheckBox *box = dialog->OptionCheckBox(QLatin1String(flag));
                box->setChecked(!box->isChecked());
            }
            for (const char *choice : SChoices)
                dialog->OptionComboBox(QLatin1String(choice))->setCurrentIndex(2);
            // No selection at all; after Apply it reads back as twNever in memory and as 0 in the
            // options file.
            dialog->OptionComboBox(QStringLiteral("ChangeUnitOnBaseParam"))->setCurrentIndex(-1);

            // Aliases: edit the first, delete the second, add one.
            QVERIFY(!dialog->EditAliasButton()->isEnabled());
            dialog->AliasList()->setCurrentItem(dialog->AliasList()->topLevelItem(0));
            QVERIFY(dialog->EditAliasButton()->isEnabled());
            // Editing the first alias: the answer is queued before the click because
            // EditAliasButton opens the editor modally.
            AnswerAlias(this, QStringLiteral("Склад 2"), QStringLiteral("/data/sklad2.fdb"));
            dialog->EditAliasButton()->click();
            dialog->AliasList()->setCurrentItem(dialog->AliasList()->topLevelItem(1));
            // The delete asks for confirmation, and the queued Yes confirms it. Afterwards no row
            // is current, so edit and delete are disabled.
            m.Messages.QueueAnswer(mbYes);
            dialog->DeleteAliasButton()->click();
            QCOMPARE(m.Messages.Last().Text, QStringLiteral("Удалить учетную запись?"));
            QVERIFY(!dialog->EditAliasButton()->isEnabled());
            QVERIFY(!dialog->DeleteAliasButton()->isEnabled());
            QString shownName;
            // Adding an alias opens the editor prefilled with "NewAlias", which shownName captures
            // before it is replaced.
            AnswerAlias(this, QStringLiteral("Новая"), QStringLiteral("/data/new.fdb"), &shownName);
            dialog->AddAliasButton()->click();
            QCOMPARE(shownName, QStringLiteral("NewAlias"));
            QVERIFY(dialog->AliasModifed());

            dialog->DescriptionEdit()->setText(QStringLiteral("База мастерской"));
            // The stub picks storage 2. Select is true only when the dialog asks with id 1, the
            // place currently set.
            KVStockServices().SelectStorage = [](TKVBookHost &, quint32 ASelectId, QWidget *) {
                TKVSelectedLocalItemDBData chosen;
                chosen.Select = ASelectId == 1;
                chosen.Id = 2;
                chosen.Name = QStringLiteral("Пустые");
                return chosen;
            };
            dialog->StorageButton()->click();
            // Reinstalling restores the default hook so the stub does not leak into later tests.
            KVInstallStockServices();
            QCOMPARE(dialog->StorageEdit()->text(), QStringLiteral("Пустые"));
            // Screenshots of every local page are saved only when the environment variable names a
            // folder.
            if (const QString shots = qEnvironmentVariable("KOVRIN_SCREENSHOTS"); !shots.isEmpty()) {
                dialog->Pages()->setCurrentIndex(3);
                for (int page = 0; page < dialog->LocalPages()->count(); ++page) {
                    dialog->LocalPages()->setCurrentIndex(page);
                    dialog->grab().save(QDir(shots).filePath(QStringLiteral("options-local%1.png").arg(page)));
                }
            }

            // Cleared so that Texts below holds only the messages raised by Apply.
            m.Messages.Clear();
            dialog->ApplyButton()->click();
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            // ReadOnly changed: a restart is needed for it, and only for it.
            QCOMPARE(m.Messages.Texts(),
                     QStringList(QStringLiteral("|Для вступления в силу настроек требуется перезапуск "
                                                "программы")));
            const TKVOptions &options = m.Dm().Options();
            // ReadOnly is stored but ReadOnlyInForce stays false; the new value only takes effect
            // at the next start.
            QVERIFY(options.Logo && options.AutoLogin && options.ReadOnly && !options.ReadOnlyInForce);
            QVERIFY(options.BLIMod && options.NSIMod && !options.VisualConfirm && !options.HideImage);
            QVERIFY(options.SelectStorage && !options.ViewCountItems && !options.AutoBackup && options.PrefixedValues);
            QCOMPARE(options.ParamRebinding, int(twAutomatic));
            QCOMPARE(options.ChangeUnitOnBaseParam, int(twNever));
            QCOMPARE(Aliases(m.Dm()), QStringList({QStringLiteral("Склад 2=/data/sklad2.fdb"),
                                                   QStringLiteral("Новая=/data/new.fdb")}));
            QCOMPARE(m.Dm().GetCurrentDBDescription(), QStringLiteral("База мастерской"));
            QCOMPARE(m.Dm().StorageForEmptyId(), 2u);
            // The storage choice is written to the database at once: the EASSID row now holds 2.
            QCOMPARE(Count(m.Dm(), QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL WHERE S_PARAM = 'EASSID'")), 2);
            // The program goes on in the mode it started with.
            QVERIFY(!m.Dm().GetCurrentDBReadOnly());
        }

        // The next start reads it all back.
        TMain next(QString(), false, folder);
        TKVIniFile ini;
        QVERIFY(ini.Load(next.OptionsFile()));
        // The unchosen combo was saved as 0.
        QCOMPARE(ini.ReadInteger(QStringLiteral("Options"), QStringLiteral("ChangeUnitOnBaseParam"), -1), 0);
        QCOMPARE(ini.ReadString(QStringLiteral("Aliases"), QStringLiteral("Name1"), QString()), QStringLiteral("Новая"));
        // Only Name0 and Name1 remain. No key is left over for the deleted third entry.
        QVERIFY(!ini.KeyExists(QStringLiteral("Aliases"), QStringLiteral("Name2")));
        const TKVOptions &options = next.Dm().Options();
        // ReadOnly chosen at the previous run is now in force.
        QVERIFY(options.Logo && options.AutoLogin && options.ReadOnlyInForce && options.SelectStorage);
        QVERIFY(!options.AutoBackup && options.PrefixedValues);
        QCOMPARE(options.WriteOffAvailItemsInProject, int(twAutomatic));
        QCOMPARE(Aliases(next.Dm()).size(), 2);
        // Description and storage live in the database, so they are checked after connecting to
        // the same file again.
        next.Connect(file);
        QCOMPARE(next.Dm().GetCurrentDBDescription(), QStringLiteral("База мастерской"));
        QCOMPARE(next.Dm().StorageForEmptyId(), 2u);
        QCOMPARE(next.Dm().StorageForEmptyName(), QStringLiteral("Пустые"));
    }

    // Cancelling keeps everything but a reset already done; accepting
    // untouched controls writes nothing to the database; Delete in the
    // storage field removes the setting.
    void cancelResetAndStorageDelete()
    {
        const QString file = NewDatabase();
        TMain m;
        m.Connect(file);
        // A copy is taken, because the reference would follow any change the dialog makes.
        const TKVOptions before = m.Dm().Options();
        {
            auto dialog = m.Setup();
            dialog->OptionCheckBox(QStringLiteral("BLIMod"))->setChecked(true);
            dialog->AliasList()->setCurrentItem(dialog->AliasList()->topLevelItem(0));
            m.Messages.QueueAnswer(mbYes);
            dialog->DeleteAliasButton()->click();
            QCOMPARE(dialog->AliasList()->topLevelItemCount(), 1);
            dialog->DescriptionEdit()->setText(QStringLiteral("Другая"));
            // The reset asks, and a No keeps the configuration.
            m.Messages.QueueAnswer(mbNo);
            dialog->ResetButton()->click();
            QCOMPARE(m.Messages.Last().Text, QStringLiteral("Сбросить все настройки для справочников и карточек?"));
            // A No leaves both CFG_LOCAL rows in place.
            QCOMPARE(Count(m.Dm(), QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL")), 2);
            m.Messages.QueueAnswer(mbYes);
            dialog->ResetButton()->click();
            // The reset works on the database immediately. It removes every CFG_LOCAL row, the
            // EASSID row included, which also clears the storage field.
            QCOMPARE(Count(m.Dm(), QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL")), 0);
            QCOMPARE(dialog->StorageEdit()->text(), QString());
            dialog->CancelButton()->click();
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        }
        QCOMPARE(m.Dm().Options().BLIMod, before.BLIMod);
        QCOMPARE(Aliases(m.Dm()).size(), 2);
        QCOMPARE(m.Dm().GetCurrentDBDescription(), QStringLiteral("Моя база"));
        // Even though the dialog was cancelled, the reset removed the storage setting, so the id
        // reads 0.
        QCOMPARE(m.Dm().StorageForEmptyId(), 0u);

        // Pick a place again, then Delete in the field and accept.
        QVERIFY(m.Dm().SaveStorageForEmpty(1, QStringLiteral("Шкаф")));
        // The description is changed behind the program's back. Accepting the dialog without
        // touching its field must not write the old text over this one.
        Execute(m, QStringLiteral("UPDATE SYS_VAR SET V_STRING = 'Изменено извне' WHERE S_PARAM = 'DBDESCRIPTION'"));
        {
            auto dialog = m.Setup();
            QCOMPARE(dialog->StorageEdit()->text(), QStringLiteral("Шкаф"));
            dialog->StorageEdit()->setFocus();
            // Delete in the storage field empties it and sets the pending id to 0. Accepting then
            // removes the EASSID row instead of writing 0.
            QTest::keyClick(dialog->StorageEdit(), Qt::Key_Delete);
            QCOMPARE(dialog->StorageEdit()->text(), QString());
            QCOMPARE(dialog->TmpStorageForEmptyId(), 0u);
            dialog->ApplyButton()->click();
        }
        QCOMPARE(Count(m.Dm(), QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE S_PARAM = 'EASSID'")), 0);
        QCOMPARE(m.Dm().StorageForEmptyId(), 0u);
        // The description field was left alone: nothing written over the
        // database's own text.
        QCOMPARE(Count(m.Dm(), QStringLiteral("SELECT COUNT(*) FROM SYS_VAR WHERE V_STRING = 'Изменено извне'")), 1);
    }

    // Without a database only the check box of the local configuration is
    // there; the options are all editable.
    void disconnected()
    {
        TMain m;
        // Options can be opened without a connected database.
        QVERIFY(m.Window->Command(QStringLiteral("actOptions"))->isEnabled());
        auto dialog = m.Setup();
        QVERIFY(dialog->LocalPages()->isHidden());
        QVERIFY(dialog->OptionCheckBox(QStringLiteral("LocalConfig"))->isEnabled());
        QVERIFY(dialog->AddAliasButton()->isEnabled());
        dialog->OptionCheckBox(QStringLiteral("HideImage"))->setChecked(false);
        dialog->ApplyButton()->click();
        QVERIFY(!m.Dm().Options().HideImage);
        // Turning off HideImage needs no restart, so no message is raised.
        QCOMPARE(m.Messages.Count(), 0);
    }

    // A program folder on a drive counted read-only: the dialog warns once
    // it is shown, every option and the database settings are locked, and
    // accepting changes nothing, in memory, in the database or in the file.
    void readOnlyProgramFolderChangesNothing()
    {
        const QString file = NewDatabase();
        // true makes the drive override answer NetworkDrive for this program folder.
        TMain m(SStartOptions, true);
        QVERIFY(m.Dm().AppDriveReadOnly());
        // The raw bytes of the options file are taken before anything else runs, so the final
        // check can compare the file exactly.
        const QByteArray fileBefore = KVTest::ReadBytes(m.OptionsFile());
        m.Connect(file);
        const TKVOptions before = m.Dm().Options();
        {
            auto dialog = m.Setup();
            // The warning comes only once the dialog is shown, so QTRY_COMPARE waits for it
            // through the event loop.
            dialog->show();
            QTRY_COMPARE(m.Messages.Count(), 1);
            QCOMPARE(m.Messages.Last().Text, QStringLiteral("Настройки программы не могут быть изменены"));
            QCOMPARE(m.Messages.Last().Type, mtWarning);
            for (const char *flag : SFlags)
                QVERIFY2(!dialog->OptionCheckBox(QLatin1String(flag))->isEnabled(), flag);
            for (const char *choice : SChoices)
                QVERIFY2(!dialog->OptionComboBox(QLatin1String(choice))->isEnabled(), choice);
            QVERIFY(!dialog->AddAliasButton()->isEnabled());
            dialog->AliasList()->setCurrentItem(dialog->AliasList()->topLevelItem(0));
            QVERIFY(!dialog->EditAliasButton()->isEnabled());
            QVERIFY(!dialog->DeleteAliasButton()->isEnabled());
            QVERIFY(!dialog->ResetButton()->isEnabled());
            QVERIFY(!dialog->DescriptionEdit()->isEnabled());
            QVERIFY(!dialog->StorageButton()->isEnabled());

            // Whatever the controls hold, accepting takes nothing over.
            dialog->OptionCheckBox(QStringLiteral("Logo"))->setChecked(true);
            dialog->OptionCheckBox(QStringLiteral("ReadOnly"))->setChecked(true);
            dialog->OptionComboBox(QStringLiteral("ParamRebinding"))->setCurrentIndex(2);
            dialog->DescriptionEdit()->setText(QStringLiteral("Другая"));
            dialog->ApplyButton()->click();
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        }
        QCOMPARE(m.Messages.Count(), 1);
        QCOMPARE(m.Dm().Options().Logo, before.Logo);
        QCOMPARE(m.Dm().Options().ReadOnly, before.ReadOnly);
        QCOMPARE(m.Dm().Options().ParamRebinding, before.ParamRebinding);
        QCOMPARE(Aliases(m.Dm()).size(), 2);
        QCOMPARE(m.Dm().GetCurrentDBDescription(), QStringLiteral("Моя база"));
        // The description row in SYS_VAR still holds the original text.
        QCOMPARE(Count(m.Dm(), QStringLiteral("SELECT COUNT(*) FROM SYS_VAR WHERE V_STRING = 'Моя база'")), 1);
        QCOMPARE(Count(m.Dm(), QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL")), 2);
        // Destroying the window is when the options file would be written, so the byte comparison
        // must come after End.
        m.End();
        QCOMPARE(KVTest::ReadBytes(m.OptionsFile()), fileBefore);
    }

    // The splash and the connection dialog at start follow Logo and
    // AutoLogin as set in the dialog, from the next start on.
    void logoAndAutoLoginAtTheNextStart_data()
    {
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("autoLogin");
        QTest::newRow("neither") << false << false;
        QTest::newRow("splash only") << true << false;
        QTest::newRow("connection dialog only") << false << true;
        QTest::newRow("both") << true << true;
    }
    void logoAndAutoLoginAtTheNextStart()
    {
        QFETCH(bool, logo);
        QFETCH(bool, autoLogin);
        QString folder;
        {
            // Started the other way round, then changed through the command.
            TMain m(QStringLiteral("[Options]\nLogo=%1\nAutoLogin=%2\n[WN]\nWN_024=1\n").arg(!logo).arg(!autoLogin));
            folder = m.Folder;
            bool shown = false;
            // Armed before the command is triggered, because the action runs the dialog modally
            // and blocks until Apply is clicked inside the callback.
            OnModal<TfrmSetup>(this, [&](TfrmSetup *ADialog) {
                shown = true;
                ADialog->OptionCheckBox(QStringLiteral("Logo"))->setChecked(logo);
                ADialog->OptionCheckBox(QStringLiteral("AutoLogin"))->setChecked(autoLogin);
                ADialog->ApplyButton()->click();
            });
            m.Window->Command(QStringLiteral("actOptions"))->trigger();
            QVERIFY(shown);
        }

        // This start reads the options file left by the window above.
        TMain next(QString(), false, folder);
        bool connectDialog = false;
        // The connection dialog is rejected as soon as it comes up, so StartUp does not stay
        // blocked in it.
        QTimer *watch = OnModal<TfrmConnect>(this, [&](TfrmConnect *ADialog) {
            connectDialog = true;
            ADialog->reject();
        });
        next.Window->StartUp();
        auto *splash = next.Window->findChild<TfrmSplash *>();
        QCOMPARE(splash != nullptr, logo);
        if (splash) {
            // Three ticks are fired by hand rather than waiting on the splash's own timer.
            for (int tick = 0; tick < 3; ++tick)
                splash->TimerTick();
        }
        QCOMPARE(connectDialog, autoLogin);
        // Without AutoLogin no connection dialog comes up, and the timer would keep polling. When
        // the dialog did come up, the timer already scheduled its own deletion.
        if (!autoLogin)
            delete watch;
    }

private:
    // Runs one statement through the data module's write work. It is used to change the database
    // outside the dialog.
    static void Execute(TMain &AMain, const QString &ASql)
    {
        AMain.Dm().MainWork().Write([&](TKVWork &AWork) { AWork.Query(ASql).Execute(); });
    }
};

QTEST_MAIN(TestGuiOptions)
#include "test_gui_options.moc"

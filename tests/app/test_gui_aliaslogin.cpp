// The login of a server database kept with an alias: the alias editor
// takes the user and, through the desktop's keyring (private to the test),
// the password; the options dialog keeps the user beside the alias in
// Kovrin.ini and the password only in the keyring, once it is accepted.

#include "app/frmAliasEdit.h"
#include "app/frmConnect.h"
#include "app/frmMain.h"
#include "app/frmOptions.h"
#include "app/MainBookHost.h"
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/KVSecretStore.h"
#include "core/dmMain.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SecretServiceTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A server database name: editorFields expects the login group to be enabled for it and disabled
// for the plain path "/data/a.fdb".
const QString Lab = QStringLiteral("lab/3050:/srv/kovrin/lab.fdb");

template <typename T> T *Child(QWidget *AParent, const char *AName)
{
    // Null when no child has that object name.
    return AParent->findChild<T *>(QString::fromLatin1(AName));
}

// Runs AAct on the first modal dialog of type T that comes up, then stops.
template <typename T> void OnModal(QObject *AOwner, std::function<void(T *)> AAct)
{
    // Parented to AOwner so it goes with the owner if no dialog ever comes up; polling every 10 ms
    // lets the test arm this before the click that starts the modal exec().
    auto *timer = new QTimer(AOwner);
    timer->setInterval(10);
    // The timer is stopped before AAct runs, so a modal opened by AAct is not handled a second
    // time; deleteLater waits until this slot has returned.
    QObject::connect(timer, &QTimer::timeout, AOwner, [timer, AAct] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            AAct(dialog);
            timer->deleteLater();
        }
    });
    timer->start();
}

// What the alias editor is given and answered.
struct TAliasAnswer
{
    QString File;
    QString User;
    QString Password;
    // Whether the remember check box is to be ticked.
    bool Remember = false;
};

void AnswerAlias(QObject *AOwner, const TAliasAnswer &AAnswer, bool *AShownRemembered = nullptr)
{
    // [=] copies AAnswer, so the caller's temporary may go; AShownRemembered must outlive the
    // dialog. The alias name is always the same fixed text.
    OnModal<TfrmAliasEdit>(AOwner, [=](TfrmAliasEdit *AEditor) {
        if (AShownRemembered)
            *AShownRemembered = Child<QCheckBox>(AEditor, "RememberCheckBox")->isChecked();
        Child<QLineEdit>(AEditor, "NameEdit")->setText(QStringLiteral("Лаборатория"));
        Child<QLineEdit>(AEditor, "FileNameEdit")->setText(AAnswer.File);
        Child<QLineEdit>(AEditor, "UserNameEdit")->setText(AAnswer.User);
        // Ticked before the password is typed, because the password field is enabled only while
        // remembering is on.
        Child<QCheckBox>(AEditor, "RememberCheckBox")->setChecked(AAnswer.Remember);
        Child<QLineEdit>(AEditor, "PasswordEdit")->setText(AAnswer.Password);
        AEditor->OkButtonClick();
    });
}

} // namespace

class TestGuiAliasLogin : public QObject
{
    Q_OBJECT

    KVTest::TPrivateSecretService FSecrets;

private slots:
    void initTestCase()
    {
        QString error;
        // The private keyring must be running for every case; failing here stops the run with the
        // error text.
        QVERIFY2(FSecrets.StartKeyring(error), qPrintable(error));
    }

    // The server fields follow the file name; remembering needs a store,
    // and a password is taken only to be remembered.
    void editorFields_data()
    {
        QTest::addColumn<bool>("withStore");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("user");   // as kept
        QTest::addColumn<int>("action");
        // The user column is the user as kept: a local file keeps none even though one is typed,
        // and a password counts for nothing there.
        QTest::newRow("local file: no user") << true << "/data/a.fdb" << true << "x" << "" << int(TKVAliasPassword::apKeep);
        // The only row that stores a password: server file, store present, remembering ticked and
        // a password typed.
        QTest::newRow("remembered") << true << Lab << true << "пароль" << "KVTEST" << int(TKVAliasPassword::apStore);
        QTest::newRow("ticked, none typed: kept as is")
            << true << Lab << true << "" << "KVTEST" << int(TKVAliasPassword::apKeep);
        QTest::newRow("not remembered: forgotten")
            << true << Lab << false << "" << "KVTEST" << int(TKVAliasPassword::apForget);
        // Without a store the check box is disabled, so ticking it has no effect and the password
        // is kept.
        QTest::newRow("no store") << false << Lab << true << "x" << "KVTEST" << int(TKVAliasPassword::apKeep);
    }
    void editorFields()
    {
        QFETCH(bool, withStore);
        QFETCH(QString, file);
        QFETCH(bool, remember);
        QFETCH(QString, password);
        QFETCH(QString, user);
        QFETCH(int, action);
        TKVScriptedMessages messages;
        const auto store = KVNewDesktopSecretStore();
        // Starts with an empty file name, so the login group begins disabled; the no-store rows
        // pass a null store.
        TfrmAliasEdit editor(TKVDataBaseAlias{QStringLiteral("NewAlias"), QString(), QString()},
                             withStore ? store.get() : nullptr, messages);
        auto *group = Child<QGroupBox>(&editor, "ServerLoginGroup");
        auto *check = Child<QCheckBox>(&editor, "RememberCheckBox");
        auto *passwordEdit = Child<QLineEdit>(&editor, "PasswordEdit");
        QVERIFY(!group->isEnabled());
        Child<QLineEdit>(&editor, "FileNameEdit")->setText(file);
        // isEnabledTo checks the children relative to the group, so their own state is tested even
        // while the group is disabled.
        QCOMPARE(group->isEnabled(), file == Lab);
        QCOMPARE(check->isEnabledTo(group), withStore);
        // The surrounding spaces check that the kept user is trimmed to "KVTEST".
        Child<QLineEdit>(&editor, "UserNameEdit")->setText(QStringLiteral(" KVTEST "));
        check->setChecked(remember);
        QCOMPARE(passwordEdit->isEnabledTo(group), withStore && remember);
        passwordEdit->setText(password);
        editor.OkButtonClick();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.AliasUserName(), user);
        QCOMPARE(int(editor.Password().Action), action);
        // A password is handed over only with apStore; every other action carries an empty one.
        QCOMPARE(editor.Password().Password, action == TKVAliasPassword::apStore ? password : QString());
    }

    // A password to remember belongs to a user: without one the editor
    // stays open with the focus on the user.
    void passwordWithoutUser()
    {
        TKVScriptedMessages messages;
        const auto store = KVNewDesktopSecretStore();
        TfrmAliasEdit editor(TKVDataBaseAlias{QStringLiteral("Лаборатория"), Lab, QString()}, store.get(), messages);
        // Shown and active, so focusWidget reflects where the editor moved the focus.
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        Child<QCheckBox>(&editor, "RememberCheckBox")->setChecked(true);
        Child<QLineEdit>(&editor, "PasswordEdit")->setText(QStringLiteral("x"));
        editor.OkButtonClick();
        // Still visible means OK was refused.
        QVERIFY(editor.isVisible());
        QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(&editor, "UserNameEdit"));
    }

    // The connection dialog names the user of the account chosen, so that
    // two accounts of one server database log in as their own users; a
    // file typed over the account's names none.
    void connectDialogNamesTheAliasUser()
    {
        // The first two accounts share Lab and differ only by user; the third is a local file
        // without a user.
        const QList<TKVDataBaseAlias> aliases{{QStringLiteral("Лаборатория"), Lab, QStringLiteral("KVTEST")},
                                              {QStringLiteral("Лаборатория, админ"), Lab, QStringLiteral("SYSDBA")},
                                              {QStringLiteral("Склад"), QStringLiteral("/data/a.fdb"), QString()}};
        TKVScriptedMessages messages;
        const QList<QPair<int, QString>> cases{{1, QStringLiteral("SYSDBA")}, {0, QStringLiteral("KVTEST")},
                                               {2, QString()}};
        // A fresh dialog per case, so no earlier choice carries over; the index is set and the
        // activation slot called directly, as a pick in the combo box would.
        for (const auto &c : cases) {
            TfrmConnect dialog(aliases, QString(), messages);
            Child<QComboBox>(&dialog, "AliasComboBox")->setCurrentIndex(c.first);
            dialog.AliasComboBoxActivated(c.first);
            dialog.OkButtonClick();
            QCOMPARE(dialog.ServerUserName(), c.second);
        }
        TfrmConnect dialog(aliases, QString(), messages);
        Child<QComboBox>(&dialog, "AliasComboBox")->setCurrentIndex(1);
        dialog.AliasComboBoxActivated(1);
        // Another database typed after choosing account 1 drops that account's user.
        Child<QLineEdit>(&dialog, "DataBaseEdit")->setText(QStringLiteral("lab:/srv/other.fdb"));
        dialog.OkButtonClick();
        QVERIFY(dialog.ServerUserName().isEmpty());
    }

    // Through the options dialog: the password reaches the keyring only
    // when the dialog is accepted, the user reaches Kovrin.ini beside the
    // alias and the password never does; edited again, the alias shows its
    // password remembered, and unticking forgets it.
    void optionsDialogRoundTrip()
    {
        const QString folder = KVTest::NewFolder(QStringLiteral("prog"));
        // The program folder and the drive lookup are redirected, so TfrmMain reads and writes
        // Kovrin.ini in a temporary folder that every path reports as a fixed drive.
        KVSetProgramFolderOverride(folder);
        KVSetDriveOverride([](const QString &) -> std::optional<TKVDriveInfo> {
            return TKVDriveInfo{TKVDriveType::Fixed, false, true};
        });
        const QString iniFile = QDir(folder).filePath(QStringLiteral("Kovrin.ini"));
        TKVIniFile ini;
        // Seeds one local alias, so the server alias added later becomes entry 1 (Name1, File1,
        // User1) and list item 1.
        ini.SetText(QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\nDebugMode=0\n[WN]\nWN_024=1\n"
                                   "[Aliases]\nName0=Склад\nFile0=/data/sklad.fdb\n"));
        QVERIFY(ini.Save(iniFile));
        const QString secret = QStringLiteral("лаб-пароль-7");
        const auto store = KVNewDesktopSecretStore();
        QString found;
        {
            TKVScriptedMessages messages;
            auto window = std::make_unique<TfrmMain>(&messages);
            // Cancelled: nothing reaches the keyring.
            {
                TfrmSetup setup(KVMainBookHost(*window), window.get());
                // Armed before the click, because the click opens the editor modally and returns
                // only after it closes.
                AnswerAlias(this, TAliasAnswer{Lab, QStringLiteral("KVTEST"), secret, true});
                setup.AddAliasButton()->click();
                // Two items, the seeded alias and the new one, listed before anything is applied.
                QCOMPARE(setup.AliasList()->topLevelItemCount(), 2);
                setup.CancelButton()->click();
            }
            // Cancelling leaves both the keyring and the data module untouched: there is still
            // only the seeded alias.
            QVERIFY(!store->Lookup(Lab, QStringLiteral("KVTEST"), found));
            QCOMPARE(window->DM().DataBase().AliasCount(), 1);

            {
                TfrmSetup setup(KVMainBookHost(*window), window.get());
                AnswerAlias(this, TAliasAnswer{Lab, QStringLiteral("KVTEST"), secret, true});
                setup.AddAliasButton()->click();
                // A screenshot is taken only when KOVRIN_SCREENSHOTS names a folder; the
                // assertions do not depend on it.
                if (const QString shots = qEnvironmentVariable("KOVRIN_SCREENSHOTS"); !shots.isEmpty()) {
                    TfrmAliasEdit shown(window->DM().DataBase().Aliases().constFirst(), store.get(), messages);
                    shown.grab().save(QDir(shots).filePath(QStringLiteral("alias-local.png")));
                }
                setup.ApplyButton()->click();
            }
            // Apply stores the password in the keyring under the file and the user.
            QVERIFY(store->Lookup(Lab, QStringLiteral("KVTEST"), found));
            QCOMPARE(found, secret);
            const TKVDataBaseAlias alias = window->DM().DataBase().Aliases().constLast();
            QCOMPARE(alias.FileName, Lab);
            QCOMPARE(alias.UserName, QStringLiteral("KVTEST"));
            window.reset(); // the options file is written
        }
        // Read only after the main window is gone.
        const QByteArray bytes = KVTest::ReadBytes(iniFile);
        // The new alias is saved with its user as entry 1; neither the secret nor any key
        // containing "password" appears in the file.
        QVERIFY2(bytes.contains("Name1=Лаборатория\nFile1=lab/3050:/srv/kovrin/lab.fdb\nUser1=KVTEST\n"),
                 bytes.constData());
        QVERIFY(!bytes.contains(secret.toUtf8()));
        QVERIFY(!bytes.toLower().contains("password"));

        {
            TKVScriptedMessages messages;
            auto window = std::make_unique<TfrmMain>(&messages);
            TfrmSetup setup(KVMainBookHost(*window), window.get());
            // Selects the server alias (item 1) so that Edit opens it.
            setup.AliasList()->setCurrentItem(setup.AliasList()->topLevelItem(1));
            bool shownRemembered = false;
            if (const QString shots = qEnvironmentVariable("KOVRIN_SCREENSHOTS"); !shots.isEmpty()) {
                TfrmAliasEdit shown(window->DM().DataBase().Aliases().constLast(), store.get(), messages);
                shown.grab().save(QDir(shots).filePath(QStringLiteral("alias-server.png")));
            }
            // Unticks remembering and gives no password; shownRemembered records how the editor
            // opened.
            AnswerAlias(this, TAliasAnswer{Lab, QStringLiteral("KVTEST"), QString(), false}, &shownRemembered);
            setup.EditAliasButton()->click();
            // The editor found the stored password and opened with remembering ticked.
            QVERIFY(shownRemembered);
            setup.ApplyButton()->click();
            // Forgetting removes the password from the keyring but keeps the user on the alias.
            QVERIFY(!store->Lookup(Lab, QStringLiteral("KVTEST"), found));
            QCOMPARE(window->DM().DataBase().Aliases().constLast().UserName, QStringLiteral("KVTEST"));
        }
        // The overrides are reset so later tests see the real folder and drives.
        KVSetDriveOverride({});
        KVSetProgramFolderOverride(QString());
    }
};

QTEST_MAIN(TestGuiAliasLogin)
#include "test_gui_aliaslogin.moc"

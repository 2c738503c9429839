/*
 * Edits one alias: a name, a database file and, for server addresses, a user and a decision about
 * the remembered password. The constructor asks the secret store once whether a password is
 * remembered. UpdateServerControls keeps the server group and the password field enabled to match
 * the file name and the check box. OkButtonClick validates the fields and records the results; the
 * static Execute functions copy them out. TKVAliasPassword::Apply later carries out the password
 * decision against the store.
 */
#include "app/frmAliasEdit.h"

#include "core/KVMessageService.h"
#include "core/KVSecretStore.h"
#include "db/KVDatabaseAddress.h"
#include "widgets/frmButtonRow.h"
#include "app/frmConnect.h"
#include "model/KVTypes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Nothing happens for apKeep, without a store or without a user. Local files are skipped as well,
// and server passwords are keyed by the connection string and the user name.
void TKVAliasPassword::Apply(TKVSecretStore *AStore, const TKVDataBaseAlias &AAlias) const
{
    if (Action == apKeep || !AStore || AAlias.UserName.isEmpty())
        return;
    const TKVDatabaseAddress address = KVParseDatabaseAddress(AAlias.FileName.trimmed());
    if (!address.IsServer())
        return;
    if (Action == apStore)
        AStore->Store(address.ConnectionString(), AAlias.UserName, Password);
    else
        AStore->Forget(address.ConnectionString(), AAlias.UserName);
}

TfrmAliasEdit::TfrmAliasEdit(const QString &AName, const QString &AFileName, TKVMessageService &AMessages,
                             QWidget *AParent)
    : TfrmAliasEdit(TKVDataBaseAlias{AName, AFileName, QString()}, nullptr, AMessages, AParent)
{
}

TfrmAliasEdit::TfrmAliasEdit(const TKVDataBaseAlias &AAlias, TKVSecretStore *AStore, TKVMessageService &AMessages,
                             QWidget *AParent)
    : QDialog(AParent),
      FMessages(AMessages),
      FStore(AStore),
      FNameEdit(new QLineEdit(this)),
      FFileNameEdit(new QLineEdit(this)),
      FBrowseButton(new QToolButton(this)),
      FServerGroup(new QGroupBox(QStringLiteral("Вход на сервер базы данных"), this)),
      FUserNameEdit(new QLineEdit(FServerGroup)),
      FPasswordEdit(new QLineEdit(FServerGroup)),
      FRememberCheckBox(new QCheckBox(QStringLiteral("Запомнить пароль"), FServerGroup)),
      FButtons(new T_frmOkCancel(this))
{
    setObjectName(QStringLiteral("frmAliasEdit"));
    setWindowTitle(QStringLiteral("Учетная запись"));
    KVInstallHelpTopic(this, QStringLiteral("DBAlias"));
    FButtons->SetHelpTopic(QStringLiteral("DBAlias"));

    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FFileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    FBrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    FServerGroup->setObjectName(QStringLiteral("ServerLoginGroup"));
    FUserNameEdit->setObjectName(QStringLiteral("UserNameEdit"));
    FPasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    FRememberCheckBox->setObjectName(QStringLiteral("RememberCheckBox"));

    // The limit holds for typing and pasting; a longer name handed in is
    // shown whole rather than cut behind the caller's back.
    FNameEdit->setMaxLength(qMax(KVNameLength, int(AAlias.Name.size())));
    FNameEdit->setText(AAlias.Name);
    FFileNameEdit->setText(AAlias.FileName);
    FFileNameEdit->setMinimumWidth(380);

    FBrowseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    FBrowseButton->setToolTip(QStringLiteral("Открыть базу данных"));

    // The store is asked once, when the dialog opens; a password remembered
    // for the alias shows as a ticked box over an empty field, which keeps
    // it unless a new one is typed.
    FUserNameEdit->setText(AAlias.UserName);
    FPasswordEdit->setEchoMode(QLineEdit::Password);
    // Remembering is offered only when a store exists and reports itself available. The check box
    // and the password field depend on this flag.
    FCanRemember = FStore && FStore->Available();
    bool remembered = false;
    const TKVDatabaseAddress address = KVParseDatabaseAddress(AAlias.FileName.trimmed());
    if (FCanRemember && address.IsServer() && !AAlias.UserName.isEmpty()) {
        QString password;
        // The looked-up password is thrown away; only whether one exists matters, for the check
        // box and the placeholder.
        remembered = FStore->Lookup(address.ConnectionString(), AAlias.UserName, password);
    }
    FRememberCheckBox->setChecked(remembered);
    FPasswordEdit->setPlaceholderText(remembered ? QStringLiteral("сохранён") : QString());
    if (!FCanRemember)
        FRememberCheckBox->setToolTip(QStringLiteral("Хранилище паролей рабочего стола недоступно"));

    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(4);
    fileRow->addWidget(FFileNameEdit, 1);
    fileRow->addWidget(FBrowseButton);

    auto *fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->addRow(QStringLiteral("Название"), FNameEdit);
    fields->addRow(QStringLiteral("Файл базы данных"), fileRow);

    auto *serverFields = new QFormLayout(FServerGroup);
    serverFields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    serverFields->addRow(QStringLiteral("Пользователь"), FUserNameEdit);
    serverFields->addRow(QStringLiteral("Пароль"), FPasswordEdit);
    serverFields->addRow(QString(), FRememberCheckBox);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(FServerGroup);
    layout->addSpacing(8);
    layout->addWidget(FButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FBrowseButton, &QToolButton::clicked, this, &TfrmAliasEdit::BrowseButtonClick);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmAliasEdit::OkButtonClick);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);
    // Both editing the file name and toggling the box re-run the enabling. The direct call sets
    // the initial state.
    connect(FFileNameEdit, &QLineEdit::textChanged, this, &TfrmAliasEdit::UpdateServerControls);
    connect(FRememberCheckBox, &QCheckBox::toggled, this, &TfrmAliasEdit::UpdateServerControls);
    UpdateServerControls();

    FNameEdit->setFocus();
}

bool TfrmAliasEdit::Execute(QString &AName, QString &AFileName, TKVMessageService &AMessages, QWidget *AParent)
{
    TfrmAliasEdit dialog(AName, AFileName, AMessages, AParent);
    // On cancel the arguments are left as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AName = dialog.AliasName();
    AFileName = dialog.AliasFileName();
    return true;
}

bool TfrmAliasEdit::Execute(TKVDataBaseAlias &AAlias, TKVAliasPassword &APassword, TKVSecretStore *AStore,
                            TKVMessageService &AMessages, QWidget *AParent)
{
    TfrmAliasEdit dialog(AAlias, AStore, AMessages, AParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The alias is rebuilt from the dialog, so a local file comes back with an empty user.
    AAlias = TKVDataBaseAlias{dialog.AliasName(), dialog.AliasFileName(), dialog.AliasUserName()};
    APassword = dialog.Password();
    return true;
}

void TfrmAliasEdit::UpdateServerControls()
{
    // The group follows the text as currently typed, so switching between a local name and a
    // server name re-enables or disables it live.
    FServerGroup->setEnabled(KVIsServerDatabase(FFileNameEdit->text().trimmed()));
    FRememberCheckBox->setEnabled(FCanRemember);
    // A password is only taken to be remembered.
    FPasswordEdit->setEnabled(FCanRemember && FRememberCheckBox->isChecked());
}

void TfrmAliasEdit::BrowseButtonClick()
{
    const QString fileName = KVBrowseDataBaseFile(FMessages, QString());
    if (!fileName.isEmpty())
        FFileNameEdit->setText(fileName);
}

void TfrmAliasEdit::OkButtonClick()
{
    // A blank name or file name only moves the focus, with no message, and the dialog stays open.
    if (FNameEdit->text().trimmed().isEmpty()) {
        FNameEdit->setFocus();
        return;
    }
    if (FFileNameEdit->text().trimmed().isEmpty()) {
        FFileNameEdit->setFocus();
        return;
    }
    const bool server = KVIsServerDatabase(FFileNameEdit->text().trimmed());
    const QString userName = server ? FUserNameEdit->text().trimmed() : QString();
    TKVAliasPassword password;
    // Without a server address or a store the decision stays apKeep. An unticked box gives
    // apForget. A ticked box with an empty field keeps any remembered password (apKeep), and a
    // typed password gives apStore but requires a user first.
    if (server && FCanRemember) {
        if (!FRememberCheckBox->isChecked()) {
            password.Action = TKVAliasPassword::apForget;
        } else if (!FPasswordEdit->text().isEmpty()) {
            // A password belongs to a user.
            if (userName.isEmpty()) {
                FUserNameEdit->setFocus();
                return;
            }
            password.Action = TKVAliasPassword::apStore;
            password.Password = FPasswordEdit->text();
        }
    }
    // The name and file name are kept as typed, untrimmed; only the user name is trimmed.
    FAliasName = FNameEdit->text();
    FAliasFileName = FFileNameEdit->text();
    FAliasUserName = userName;
    FPassword = password;
    accept();
}

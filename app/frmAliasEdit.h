#pragma once

#include "model/DataBaseRecords.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class T_frmOkCancel;
class TKVMessageService;
class TKVSecretStore;

// What the alias editor decided about the remembered password of a server
// alias. The caller carries it out (with TKVAliasPassword::Apply) when the
// change of the alias itself is accepted.
struct TKVAliasPassword
{
    enum TAction { apKeep, apStore, apForget };
    TAction Action = apKeep;
    QString Password; // for apStore

    // Stores or forgets the password of the alias's database and user in
    // AStore (nothing without a store, a server name or a user).
    void Apply(TKVSecretStore *AStore, const TKVDataBaseAlias &AAlias) const;
};

// The editor of one named account (alias): a name and a database file. The
// name must not be blank, nor the file name; neither the uniqueness of the
// name nor the existence of the file is tested.
//
// For a database on a server (a file named "host:/path" or
// "host/port:/path") it also takes the user to log in as and, where the
// desktop's secret store is there, whether to remember the password: the
// password goes only to the store, never into the alias. For a local file
// these fields are disabled and no user is kept.
class TfrmAliasEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmAliasEdit(const QString &AName, const QString &AFileName, TKVMessageService &AMessages,
                  QWidget *AParent = nullptr);
    // AStore may be nullptr: then no password is offered to be remembered.
    TfrmAliasEdit(const TKVDataBaseAlias &AAlias, TKVSecretStore *AStore, TKVMessageService &AMessages,
                  QWidget *AParent = nullptr);

    // Shows the dialog filled with AName and AFileName. On OK answers true and
    // sets both to the texts as typed; on cancel answers false and leaves
    // them alone.
    static bool Execute(QString &AName, QString &AFileName, TKVMessageService &AMessages,
                        QWidget *AParent = nullptr);
    // The same with the user of a server alias and the decision about its
    // password (left to the caller to carry out).
    static bool Execute(TKVDataBaseAlias &AAlias, TKVAliasPassword &APassword, TKVSecretStore *AStore,
                        TKVMessageService &AMessages, QWidget *AParent = nullptr);

    const QString &AliasName() const { return FAliasName; }
    const QString &AliasFileName() const { return FAliasFileName; }
    // The user, trimmed; empty for a local file.
    const QString &AliasUserName() const { return FAliasUserName; }
    const TKVAliasPassword &Password() const { return FPassword; }

public slots:
    void BrowseButtonClick();
    void OkButtonClick();

private:
    void UpdateServerControls();

    TKVMessageService &FMessages;
    TKVSecretStore *FStore;
    bool FCanRemember = false;
    QLineEdit *FNameEdit;
    QLineEdit *FFileNameEdit;
    QToolButton *FBrowseButton;
    QGroupBox *FServerGroup;
    QLineEdit *FUserNameEdit;
    QLineEdit *FPasswordEdit;
    QCheckBox *FRememberCheckBox;
    T_frmOkCancel *FButtons;
    QString FAliasName;
    QString FAliasFileName;
    QString FAliasUserName;
    TKVAliasPassword FPassword;
};

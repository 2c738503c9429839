#pragma once

#include "model/DataBaseRecords.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class T_frmOkCancel;
class TKVDataBase;
class TKVMessageService;
class TdmMain;

// The ordinary connection dialog: the user picks a named account (alias) or
// types or browses for a database file. It does not test the file; the
// connection does.
class TfrmConnect : public QDialog
{
    Q_OBJECT
public:
    // AAliases fill the account list in their order; the file field starts
    // with ALastConnectDataBase. The file-open dialog goes through AMessages.
    TfrmConnect(const QList<TKVDataBaseAlias> &AAliases, const QString &ALastConnectDataBase,
                TKVMessageService &AMessages, QWidget *AParent = nullptr);

    // Shows the dialog with the accounts of ADataBase. On OK answers true and
    // sets AFileName to the trimmed, non-empty file name; on cancel answers
    // false and leaves AFileName alone.
    static bool Execute(const TKVDataBase &ADataBase, const QString &ALastConnectDataBase,
                        TKVMessageService &AMessages, QString &AFileName, QWidget *AParent = nullptr);

    // The same with the accounts, the last file and the message service of
    // the data module. The confirmed file is also handed to the
    // data module, which stores it as LastConnectDataBase after the next
    // successful connection, and so is the user of the account chosen for
    // it, which a server database then logs in as. ACreated, when given,
    // tells whether the file is a database just made with "Создать базу
    // данных...".
    static bool Execute(TdmMain &ADM, QString &AFileName, QWidget *AParent = nullptr, bool *ACreated = nullptr);

    // The identifiers the creation of a database refuses besides the
    // reserved ones (KVNewDBIdRefusal).
    void SetUsedDBIds(const std::vector<quint32> &AUsedDBIds) { FUsedDBIds = AUsedDBIds; }
    // Whether the last OK came from the creation of a new database.
    bool Created() const { return FCreated; }
    QPushButton *CreateButton() const { return FCreateButton; }

    // The file name confirmed by the last OK of this dialog.
    const QString &FileName() const { return FFileName; }
    // The user of the account chosen, when the file confirmed is still the
    // account's; else empty.
    const QString &ServerUserName() const { return FServerUserName; }

public slots:
    void AliasComboBoxActivated(int AIndex);
    void BrowseButtonClick();
    void OkButtonClick();
    // "Создать базу данных...": the creation dialog; a database made there
    // is the dialog's answer.
    void CreateButtonClick();

private:
    TKVMessageService &FMessages;
    QComboBox *FAliasComboBox;
    QLineEdit *FDataBaseEdit;
    QToolButton *FBrowseButton;
    QPushButton *FCreateButton;
    T_frmOkCancel *FButtons;
    QString FFileName;
    QString FServerUserName;
    std::vector<quint32> FUsedDBIds;
    bool FCreated = false;
};

// The identifiers of the databases the descriptor knows: the open one and
// those whose packages were imported into it.
std::vector<quint32> KVKnownDBIds(const TKVDataBase &ADataBase);

// The file-open dialog of the connection dialogs: the chosen file, or an
// empty string when cancelled. An empty ADirectory leaves the start folder
// to the dialog.
QString KVBrowseDataBaseFile(TKVMessageService &AMessages, const QString &ADirectory);

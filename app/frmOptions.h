#pragma once

#include "app/frmAliasEdit.h"
#include "model/DataBaseRecords.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKVBookHost;
class TdmMain;

// The dialog "Настройки": the options of the options file, the named
// accounts (aliases) of the connection dialog and, while a database is open,
// three settings kept in that database: the reset of its view
// configuration, its description and the storage place for emptied stock.
//
// Accepting takes the options over into the data module at once (they reach
// the options file at the end of the program); only ReadOnly waits for a
// restart. The description and the storage place are stored in the database
// on accepting; "&Сброс" clears the view configuration at once, whatever the
// final button. Cancelling discards everything else.
//
// When the program folder counts read-only the dialog can be browsed and
// confirmed, but nothing changes: the controls are disabled, a warning says
// so once the dialog is shown, and accepting takes nothing over.
class TfrmSetup : public QDialog
{
    Q_OBJECT
public:
    // AHost gives the data module, the message service and the storage
    // select dialog.
    explicit TfrmSetup(TKVBookHost &AHost, QWidget *AParent = nullptr);

    // Shows the dialog modally; answers whether it was accepted.
    static bool Execute(TKVBookHost &AHost, QWidget *AParent = nullptr);

    // The controls, by the option they edit ("Logo", "ParamRebinding", ...).
    QCheckBox *OptionCheckBox(const QString &AOption) const { return FCheckBoxes.value(AOption); }
    QComboBox *OptionComboBox(const QString &AOption) const { return FComboBoxes.value(AOption); }
    QTabWidget *Pages() const { return FPages; }
    QTabWidget *LocalPages() const { return FLocalPages; }
    QTreeWidget *AliasList() const { return FAliasList; }
    QPushButton *AddAliasButton() const { return FAddAliasButton; }
    QPushButton *EditAliasButton() const { return FEditAliasButton; }
    QPushButton *DeleteAliasButton() const { return FDeleteAliasButton; }
    QPushButton *ResetButton() const { return FResetButton; }
    QLineEdit *DescriptionEdit() const { return FDescriptionEdit; }
    QLineEdit *StorageEdit() const { return FStorageEdit; }
    QToolButton *StorageButton() const { return FStorageButton; }
    QPushButton *ApplyButton() const { return FApplyButton; }
    QPushButton *CancelButton() const { return FCancelButton; }

    bool AppRestart() const { return FAppRestart; }
    bool AliasModifed() const { return FAliasModifed; }
    quint32 TmpStorageForEmptyId() const { return FtmpStorageForEmptyId; }

public slots:
    void AddAliasClick();
    void EditAliasClick();
    void DeleteAliasClick();
    void StorageButtonClick();
    // Clears the storage place chosen in the dialog (Delete in its field).
    void StorageClear();
    void ResetClick();
    void ApplyClick();

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    QWidget *NewMainPage();
    QWidget *NewViewPage();
    QWidget *NewProcessingPage();
    QWidget *NewLocalConfigPage();
    QWidget *NewDataBasesPage();
    QWidget *NewNetworkPage();
    QCheckBox *NewOptionCheckBox(const QString &AOption, const QString &AText);
    QComboBox *NewOptionComboBox(const QString &AOption);
    void LoadOptions();
    void LocalConfigToggled(bool AChecked);
    void AliasSelectionChanged();
    QTreeWidgetItem *AddAliasRow(const TKVDataBaseAlias &AAlias);
    TKVDataBaseAlias AliasOfRow(const QTreeWidgetItem *ARow) const;
    // Whether the settings kept in the open database may be changed here.
    bool DataBaseEditable() const;

    TKVBookHost &FHost;
    TdmMain &FDM;
    bool FAppReadOnly;
    bool FAppRestart = false;
    bool FAliasModifed = false;
    // The decisions of the alias editor about remembered passwords, carried
    // out when the dialog is accepted.
    QHash<const QTreeWidgetItem *, TKVAliasPassword> FAliasPasswords;
    quint32 FtmpStorageForEmptyId = 0;
    bool FWarned = false;

    QTabWidget *FPages = nullptr;
    QTabWidget *FLocalPages = nullptr;
    QHash<QString, QCheckBox *> FCheckBoxes;
    QHash<QString, QComboBox *> FComboBoxes;
    QTreeWidget *FAliasList = nullptr;
    QPushButton *FAddAliasButton = nullptr;
    QPushButton *FEditAliasButton = nullptr;
    QPushButton *FDeleteAliasButton = nullptr;
    QPushButton *FResetButton = nullptr;
    QLineEdit *FDescriptionEdit = nullptr;
    QLineEdit *FStorageEdit = nullptr;
    QToolButton *FStorageButton = nullptr;
    QPushButton *FApplyButton = nullptr;
    QPushButton *FCancelButton = nullptr;
};

/*
 * Shows the connection dialog, where the user picks a stored account or types, browses for or
 * creates a database file, and hands the chosen name back to the caller or to the data module.
 * Each account item keeps its file under Qt::UserRole and its server user under Qt::UserRole + 1.
 * Picking an account copies its file into the edit, and OK passes on the account's user only while
 * the edit still holds that file. Creating a database runs TfrmCreateDataBase with the identifiers
 * from KVKnownDBIds and accepts this dialog at once with the new file.
 */
#include "app/frmConnect.h"

#include "app/frmCreateDataBase.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "widgets/frmButtonRow.h"
#include "model/DataBase.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

QString KVBrowseDataBaseFile(TKVMessageService &AMessages, const QString &ADirectory)
{
    // Both connection dialogs browse through this one function, with the same title and a filter
    // showing only .fdb files.
    return AMessages.GetOpenFileName(QStringLiteral("Открыть базу данных"), ADirectory,
                                     QStringLiteral("Kovrin DataBase (*.fdb)"));
}

namespace {

// The folder part of a file name, with its trailing separator; empty when
// the name has no folder part.
QString FolderPart(const QString &AFileName)
{
    // Both separators are searched because a typed name may use either: "C:\db\a.fdb" gives
    // "C:\db\", and "a.fdb" gives an empty string.
    const int separator = qMax(AFileName.lastIndexOf(u'/'), AFileName.lastIndexOf(u'\\'));
    return separator < 0 ? QString() : AFileName.left(separator + 1);
}

} // namespace

std::vector<quint32> KVKnownDBIds(const TKVDataBase &ADataBase)
{
    std::vector<quint32> known;
    // Without a connection the descriptor's own DBId is left out, while the imported packages' ids
    // are always listed, duplicates included.
    if (ADataBase.Connected())
        known.push_back(ADataBase.DBId());
    for (const TKVDataBasePackageImported &package : ADataBase.PackagesImported())
        known.push_back(package.PackageDBId);
    return known;
}

TfrmConnect::TfrmConnect(const QList<TKVDataBaseAlias> &AAliases, const QString &ALastConnectDataBase,
                         TKVMessageService &AMessages, QWidget *AParent)
    : QDialog(AParent),
      FMessages(AMessages),
      FAliasComboBox(new QComboBox(this)),
      FDataBaseEdit(new QLineEdit(this)),
      FBrowseButton(new QToolButton(this)),
      FCreateButton(new QPushButton(QStringLiteral("Создать базу данных..."), this)),
      FButtons(new T_frmOkCancel(this))
{
    setObjectName(QStringLiteral("frmConnect"));
    setWindowTitle(QStringLiteral("Подключение к базе данных"));
    KVInstallHelpTopic(this, QStringLiteral("Connect"));
    FButtons->SetHelpTopic(QStringLiteral("Connect"));

    FAliasComboBox->setObjectName(QStringLiteral("AliasComboBox"));
    FDataBaseEdit->setObjectName(QStringLiteral("DataBaseEdit"));
    FBrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    FCreateButton->setObjectName(QStringLiteral("CreateButton"));
    FCreateButton->setAutoDefault(false);
    FCreateButton->setToolTip(QStringLiteral("Создать новую базу данных с начальным каталогом"));

    for (const TKVDataBaseAlias &alias : AAliases) {
        FAliasComboBox->addItem(alias.Name, alias.FileName);
        // The second role holds the account's server user, which OkButtonClick reads back when the
        // file still matches.
        FAliasComboBox->setItemData(FAliasComboBox->count() - 1, alias.UserName, Qt::UserRole + 1);
    }
    // No account is selected at the start, so the last file shown is not tied to any account.
    FAliasComboBox->setCurrentIndex(-1);
    FAliasComboBox->setMaxVisibleItems(20);
    FDataBaseEdit->setText(ALastConnectDataBase);
    FDataBaseEdit->setMinimumWidth(380);

    FBrowseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    FBrowseButton->setToolTip(QStringLiteral("Открыть базу данных"));

    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(4);
    fileRow->addWidget(FDataBaseEdit, 1);
    fileRow->addWidget(FBrowseButton);

    auto *fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->addRow(QStringLiteral("Учетная запись"), FAliasComboBox);
    fields->addRow(QStringLiteral("База данных"), fileRow);
    auto *createRow = new QHBoxLayout;
    createRow->addStretch(1);
    createRow->addWidget(FCreateButton);
    fields->addRow(QString(), createRow);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(FButtons);
    // SetFixedSize makes the window follow the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The handler is connected to activated and not to currentIndexChanged, so only a user's
    // choice fills the file edit; the setCurrentIndex(-1) calls do not.
    connect(FAliasComboBox, &QComboBox::activated, this, &TfrmConnect::AliasComboBoxActivated);
    connect(FBrowseButton, &QToolButton::clicked, this, &TfrmConnect::BrowseButtonClick);
    connect(FCreateButton, &QPushButton::clicked, this, &TfrmConnect::CreateButtonClick);
    // OK goes through OkButtonClick, which may keep the dialog open, while Cancel rejects at once.
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmConnect::OkButtonClick);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);

    FDataBaseEdit->setFocus();
}

bool TfrmConnect::Execute(const TKVDataBase &ADataBase, const QString &ALastConnectDataBase,
                          TKVMessageService &AMessages, QString &AFileName, QWidget *AParent)
{
    // This overload sets no used ids, so creation refuses only the reserved identifiers, and it
    // does not report whether the file was just made.
    TfrmConnect dialog(ADataBase.Aliases(), ALastConnectDataBase, AMessages, AParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AFileName = dialog.FileName();
    return true;
}

bool TfrmConnect::Execute(TdmMain &ADM, QString &AFileName, QWidget *AParent, bool *ACreated)
{
    // Without a service of the data module browsing finds nothing, but the
    // file can still be typed.
    TKVConsoleMessageService console;
    // A console service local to this call is enough, because the dialog that uses it finishes
    // before Execute returns.
    TKVMessageService &messages = ADM.MessageService() ? *ADM.MessageService() : console;
    TfrmConnect dialog(ADM.DataBase().Aliases(), ADM.LastDataBaseFileName(), messages, AParent);
    // The known ids go to the creation dialog, so a new database is neither proposed nor allowed
    // one of them.
    dialog.SetUsedDBIds(KVKnownDBIds(ADM.DataBase()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AFileName = dialog.FileName();
    if (ACreated)
        *ACreated = dialog.Created();
    // These are set only on OK; a cancel leaves the data module's dialog names untouched.
    ADM.SetDialogDataBaseFileName(AFileName);
    ADM.SetDialogServerUserName(dialog.ServerUserName());
    return true;
}

void TfrmConnect::AliasComboBoxActivated(int AIndex)
{
    // A negative index is ignored; a chosen account replaces whatever had been typed.
    if (AIndex >= 0)
        FDataBaseEdit->setText(FAliasComboBox->itemData(AIndex).toString());
}

void TfrmConnect::BrowseButtonClick()
{
    const QString text = FDataBaseEdit->text();
    // Browsing starts in the folder of the typed name; a bare name or an empty edit leaves the
    // start folder to the dialog.
    const QString fileName = KVBrowseDataBaseFile(FMessages, text.isEmpty() ? QString() : FolderPart(text));
    if (fileName.isEmpty())
        return;
    FDataBaseEdit->setText(fileName);
    // A browsed file belongs to no account, so the selection is cleared and OK sends no server
    // user.
    FAliasComboBox->setCurrentIndex(-1);
}

void TfrmConnect::OkButtonClick()
{
    const QString fileName = FDataBaseEdit->text().trimmed();
    // An empty name keeps the dialog open without any message and puts the focus back in the edit.
    if (fileName.isEmpty()) {
        FDataBaseEdit->setFocus();
        return;
    }
    FFileName = fileName;
    const int alias = FAliasComboBox->currentIndex();
    // For example, choosing an account and then typing another path gives an empty user, because
    // the trimmed account file no longer equals the edit.
    FServerUserName = alias >= 0 && FAliasComboBox->itemData(alias).toString().trimmed() == fileName
                          ? FAliasComboBox->itemData(alias, Qt::UserRole + 1).toString()
                          : QString();
    accept();
}

void TfrmConnect::CreateButtonClick()
{
    QString fileName;
    // Cancelling the creation dialog leaves this dialog open as it was.
    if (!TfrmCreateDataBase::Execute(FMessages, FUsedDBIds, fileName, this))
        return;
    FDataBaseEdit->setText(fileName);
    FAliasComboBox->setCurrentIndex(-1);
    FFileName = fileName;
    FServerUserName.clear();
    // The dialog is accepted without OK, so the flag is set here, and FServerUserName is cleared
    // because a new file has no account.
    FCreated = true;
    accept();
}

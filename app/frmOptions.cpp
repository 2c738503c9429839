/*
 * Builds and runs the modal settings dialog. The constructor creates six tab pages and registers
 * each option's check box or combo box under the option's name; LoadOptions then copies the
 * current TKVOptions, the alias list and the open database's description and empty-stock storage
 * into the widgets. Alias passwords and the chosen storage are held in the dialog
 * (FAliasPasswords, FtmpStorageForEmptyId) until ApplyClick writes everything back; only the
 * local-configuration reset acts at once. When the application drive is read-only, the editors are
 * disabled and Apply only closes the dialog.
 */
#include "app/frmOptions.h"

#include "app/frmAliasEdit.h"
#include "books/BookHost.h"
#include "core/KVMessageService.h"
#include "core/Options.h"
#include "core/dmMain.h"
#include "model/KVTypes.h"
#include "stock/StockServices.h"
#include "widgets/frmButtonRow.h"
#include "widgets/frmMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The options of the check boxes, by the name of the option.
struct TOptionFlag
{
    // Name is the key into FCheckBoxes and the prefix of the check box's object name. Field lets
    // LoadOptions and ApplyClick copy every flag in one loop each way. Each Name must have a check
    // box created under the same name, or the lookup yields a null pointer.
    const char *Name;
    bool TKVOptions::*Field;
};
// There are thirteen flags here, and each one has a NewOptionCheckBox call on some page.
const TOptionFlag SOptionFlags[] = {
    {"Logo", &TKVOptions::Logo},
    {"AutoLogin", &TKVOptions::AutoLogin},
    {"ReadOnly", &TKVOptions::ReadOnly},
    {"BLIMod", &TKVOptions::BLIMod},
    {"NSIMod", &TKVOptions::NSIMod},
    {"VisualConfirm", &TKVOptions::VisualConfirm},
    {"AutoConnect", &TKVOptions::AutoConnect},
    {"SelectStorage", &TKVOptions::SelectStorage},
    {"HideImage", &TKVOptions::HideImage},
    {"ViewCountItems", &TKVOptions::ViewCountItems},
    {"PrefixedValues", &TKVOptions::PrefixedValues},
    {"LocalConfig", &TKVOptions::LocalConfig},
    {"AutoBackup", &TKVOptions::AutoBackup},
};

// The three-way options, with the labels of their lists.
struct TOptionChoice
{
    // Field holds the stored value. KVThreeWayValue converts it to and from the combo box index.
    const char *Name;
    int TKVOptions::*Field;
    const char *Label;
};
// NewProcessingPage adds a label and a combo box for each entry in this order, so the table order
// is the order on the page.
const TOptionChoice SOptionChoices[] = {
    {"ParamRebinding", &TKVOptions::ParamRebinding,
     "&При перемещении типа элемента в другой класс перепривязывать его параметры к базовым переметрам "
     "нового класса (по UPID):"},
    {"ChangeUPIDOnBaseParam", &TKVOptions::ChangeUPIDOnBaseParam,
     "Заменять &UPID во всех параметрах, связаных в базовым:"},
    {"ChangeUnitOnBaseParam", &TKVOptions::ChangeUnitOnBaseParam,
     "Заменять &однотипную единицу измерения во всех параметрах, связаных с базовым:"},
    {"WriteOffAvailItemsInProject", &TKVOptions::WriteOffAvailItemsInProject,
     "С&писание элементов по проекту из списка элементов в наличии:"},
    {"MoveEmptyAvailToSpecStorage", &TKVOptions::MoveEmptyAvailToSpecStorage,
     "Перемещать пустые записи элементов в наличии в специальное место хранения (должно быть указано в "
     "локальной конфигруации):"},
};

// The three texts become the combo box items at indexes 0 to 2. The list is built once, on the
// first call.
const QStringList &ThreeWayTexts()
{
    static const QStringList texts = {QStringLiteral("Не выполнять"), QStringLiteral("Спросить о необходимости"),
                                      QStringLiteral("Автоматически")};
    return texts;
}

// The columns of the alias list.
enum TAliasColumn : int { acName = 0, acFileName = 1 };

// The page is created without a parent; it is reparented when added to a tab widget.
QWidget *NewPage(QLayout *ALayout)
{
    auto *page = new QWidget;
    page->setLayout(ALayout);
    return page;
}

QLabel *NewWrappedLabel(const QString &AText)
{
    auto *label = new QLabel(AText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The window flags give a dialog with only a title and a close button. FAppReadOnly is read once
// here and governs every later step. The pages must be built before LoadOptions, which fills their
// widgets.
TfrmSetup::TfrmSetup(TKVBookHost &AHost, QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FHost(AHost),
      FDM(AHost.Dm()),
      FAppReadOnly(AHost.Dm().AppDriveReadOnly())
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Настройки"));
    setModal(true);
    KVInstallHelpTopic(this, QStringLiteral("Setup"));

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("Pages"));
    FPages->addTab(NewMainPage(), QStringLiteral("Основные"));
    FPages->addTab(NewViewPage(), QStringLiteral("Просмотр"));
    FPages->addTab(NewProcessingPage(), QStringLiteral("Обработка"));
    FPages->addTab(NewLocalConfigPage(), QStringLiteral("Локальная конфигурация"));
    FPages->addTab(NewDataBasesPage(), QStringLiteral("Базы данных"));
    const int network = FPages->addTab(NewNetworkPage(), QStringLiteral("Подключение к сети"));
    // The network tab is added but disabled from the start.
    FPages->setTabEnabled(network, false);
    FPages->setCurrentIndex(0);

    // Accept goes to ApplyClick rather than straight to accept(), so the dialog closes as accepted
    // only after ApplyClick has run.
    auto *buttons = new T_frmButtonRow(QStringLiteral("Применить"), this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    buttons->SetHelpTopic(QStringLiteral("Setup"));
    FApplyButton = buttons->AcceptButton();
    FCancelButton = buttons->CancelButton();
    connect(buttons, &T_frmButtonRow::AcceptClicked, this, &TfrmSetup::ApplyClick);
    connect(buttons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    layout->addWidget(buttons);
    setFixedSize(740, 420);

    LoadOptions();
}

// The result is true only when ApplyClick accepted the dialog, which includes the read-only case
// where nothing was written. Cancel and the close button give false.
bool TfrmSetup::Execute(TKVBookHost &AHost, QWidget *AParent)
{
    TfrmSetup dialog(AHost, AParent);
    return dialog.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------- pages

QCheckBox *TfrmSetup::NewOptionCheckBox(const QString &AOption, const QString &AText)
{
    // The box is found again by option name in LoadOptions and ApplyClick.
    auto *box = new QCheckBox(AText);
    box->setObjectName(AOption + QStringLiteral("CheckBox"));
    FCheckBoxes.insert(AOption, box);
    return box;
}

QComboBox *TfrmSetup::NewOptionComboBox(const QString &AOption)
{
    // Every choice box gets the same three items, so its index lines up with ThreeWayTexts().
    auto *box = new QComboBox;
    box->setObjectName(AOption + QStringLiteral("ComboBox"));
    box->addItems(ThreeWayTexts());
    FComboBoxes.insert(AOption, box);
    return box;
}

QWidget *TfrmSetup::NewMainPage()
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(NewOptionCheckBox(QStringLiteral("Logo"),
                                        QStringLiteral("&Отображать заставку при запуске программы")));
    layout->addWidget(NewOptionCheckBox(
        QStringLiteral("AutoLogin"), QStringLiteral("&Показать окно подключения к базе данных при запуске программы")));

    auto *editing = new QGroupBox(QStringLiteral(" Редактирование данных "));
    auto *editingLayout = new QVBoxLayout(editing);
    editingLayout->addWidget(NewOptionCheckBox(
        QStringLiteral("ReadOnly"), QStringLiteral("&Установить режим \"только для чтения\" для всех баз данных")));
    editingLayout->addWidget(NewOptionCheckBox(QStringLiteral("BLIMod"),
                                               QStringLiteral("&Редактировать системные объекты (не рекомендуется)")));
    editingLayout->addWidget(NewOptionCheckBox(
        QStringLiteral("NSIMod"),
        QStringLiteral("Р&едактировать объекты, импортированные из других баз данных (не рекомендуется)")));
    layout->addWidget(editing);

    layout->addWidget(NewOptionCheckBox(QStringLiteral("VisualConfirm"),
                                        QStringLiteral("&Визуальные подтверждения при неактивном окне")));
    QCheckBox *autoConnect = NewOptionCheckBox(QStringLiteral("AutoConnect"),
                                               QStringLiteral("&Автоматически подключаться к базе данных"));
    // The AutoConnect box is always disabled, but it is still loaded and saved through
    // SOptionFlags. Its stored value therefore passes through unchanged.
    autoConnect->setEnabled(false);
    layout->addWidget(autoConnect);
    layout->addStretch(1);
    return NewPage(layout);
}

QWidget *TfrmSetup::NewViewPage()
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(NewOptionCheckBox(QStringLiteral("SelectStorage"),
                                        QStringLiteral("&Выбирать место хранения при отображении элементов в наличии")));
    layout->addWidget(NewOptionCheckBox(QStringLiteral("HideImage"),
                                        QStringLiteral("&Скрывать изображения внешнего вида при открытии карточки")));
    layout->addWidget(NewOptionCheckBox(QStringLiteral("ViewCountItems"),
                                        QStringLiteral("&Отображать количество записей в классификаторах")));
    layout->addWidget(NewOptionCheckBox(QStringLiteral("PrefixedValues"),
                                        QStringLiteral("Показывать значения с приставками")));
    layout->addStretch(1);
    return NewPage(layout);
}

QWidget *TfrmSetup::NewProcessingPage()
{
    auto *layout = new QVBoxLayout;
    for (const TOptionChoice &choice : SOptionChoices) {
        const QString name = QLatin1String(choice.Name);
        QComboBox *box = NewOptionComboBox(name);
        QLabel *label = NewWrappedLabel(QString::fromUtf8(choice.Label));
        label->setBuddy(box);
        layout->addWidget(label);
        layout->addWidget(box);
        layout->addSpacing(6);
    }
    layout->addWidget(NewOptionCheckBox(
        QStringLiteral("AutoBackup"),
        QStringLiteral("Делать &резервную копию базы данных перед импортом и списанием (хранятся последние 5)")));
    layout->addStretch(1);
    return NewPage(layout);
}

QWidget *TfrmSetup::NewLocalConfigPage()
{
    auto *layout = new QVBoxLayout;
    QCheckBox *localConfig = NewOptionCheckBox(QStringLiteral("LocalConfig"),
                                               QStringLiteral("&Использовать локальную конфигурацию для всех баз данных"));
    // Toggling the box enables or disables the storage and reset controls at once, without waiting
    // for Apply.
    connect(localConfig, &QCheckBox::toggled, this, &TfrmSetup::LocalConfigToggled);
    layout->addWidget(localConfig);

    FLocalPages = new QTabWidget;
    FLocalPages->setObjectName(QStringLiteral("LocalPages"));

    auto *resetLayout = new QVBoxLayout;
    resetLayout->addWidget(NewWrappedLabel(QStringLiteral(
        "Сбросить настройки локальной конфигурации базы данных для всех справочников, их полей и карточек")));
    // With autoDefault off, this button does not become the default when it has focus, so Enter
    // does not start a reset.
    FResetButton = new QPushButton(KVToolIcon(mtiRefresh, QStyle::SP_BrowserReload), QStringLiteral("&Сброс"));
    FResetButton->setObjectName(QStringLiteral("ResetButton"));
    FResetButton->setToolTip(QStringLiteral("Сброс локальной конфигурации"));
    FResetButton->setAutoDefault(false);
    connect(FResetButton, &QPushButton::clicked, this, &TfrmSetup::ResetClick);
    auto *resetRow = new QHBoxLayout;
    resetRow->addWidget(FResetButton);
    resetRow->addStretch(1);
    resetLayout->addLayout(resetRow);
    resetLayout->addStretch(1);
    FLocalPages->addTab(NewPage(resetLayout), QStringLiteral("Настрока дочених окон"));

    auto *descriptionLayout = new QVBoxLayout;
    FDescriptionEdit = new QLineEdit;
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    // The description is limited to KVDescriptionLength characters.
    FDescriptionEdit->setMaxLength(KVDescriptionLength);
    auto *descriptionLabel = new QLabel(QStringLiteral("Описание базы банных"));
    descriptionLabel->setBuddy(FDescriptionEdit);
    descriptionLayout->addWidget(descriptionLabel);
    descriptionLayout->addWidget(FDescriptionEdit);
    descriptionLayout->addStretch(1);
    FLocalPages->addTab(NewPage(descriptionLayout), QStringLiteral("Описание БД"));

    auto *storageLayout = new QVBoxLayout;
    FStorageEdit = new QLineEdit;
    FStorageEdit->setObjectName(QStringLiteral("StorageEdit"));
    // The storage is chosen only through the button. The event filter lets Delete and Backspace
    // clear it.
    FStorageEdit->setReadOnly(true);
    FStorageEdit->installEventFilter(this);
    FStorageButton = new QToolButton;
    FStorageButton->setObjectName(QStringLiteral("StorageButton"));
    FStorageButton->setIcon(KVToolIcon(mtiStorages, QStyle::SP_DirOpenIcon));
    FStorageButton->setToolTip(QStringLiteral("Выбрать место хранения"));
    connect(FStorageButton, &QToolButton::clicked, this, &TfrmSetup::StorageButtonClick);
    auto *storageLabel = new QLabel(QStringLiteral("Место хранения для пустых записей элементов в наличии"));
    storageLabel->setBuddy(FStorageEdit);
    auto *storageRow = new QHBoxLayout;
    storageRow->setSpacing(4);
    storageRow->addWidget(FStorageEdit, 1);
    storageRow->addWidget(FStorageButton);
    storageLayout->addWidget(storageLabel);
    storageLayout->addLayout(storageRow);
    storageLayout->addStretch(1);
    FLocalPages->addTab(NewPage(storageLayout), QStringLiteral("Спец. места. хранения"));

    layout->addWidget(FLocalPages, 1);
    layout->addStretch(0);
    return NewPage(layout);
}

QWidget *TfrmSetup::NewDataBasesPage()
{
    FAliasList = new QTreeWidget;
    FAliasList->setObjectName(QStringLiteral("AliasList"));
    // Column acName holds the alias name and column acFileName holds the file. AddAliasRow hides
    // the user name in the name column.
    FAliasList->setColumnCount(2);
    FAliasList->setHeaderLabels({QStringLiteral("Название учетной записи"), QStringLiteral("Файл базы данных")});
    FAliasList->setRootIsDecorated(false);
    FAliasList->setItemsExpandable(false);
    FAliasList->setAllColumnsShowFocus(true);
    FAliasList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FAliasList->setSelectionMode(QAbstractItemView::SingleSelection);
    FAliasList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FAliasList->setColumnWidth(acName, 180);
    FAliasList->setColumnWidth(acFileName, 300);
    connect(FAliasList, &QTreeWidget::itemSelectionChanged, this, &TfrmSetup::AliasSelectionChanged);
    // A double-click edits only when the Edit button is enabled, that is, when a row is selected
    // and the drive is not read-only.
    connect(FAliasList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (FEditAliasButton->isEnabled())
            EditAliasClick();
    });

    const auto button = [this](const char *AName, const char *AText, const char *AHint, TKVMainToolImage AImage,
                               QStyle::StandardPixmap AFallback) {
        auto *b = new QPushButton(KVToolIcon(AImage, AFallback), QString::fromUtf8(AText));
        b->setObjectName(QLatin1String(AName));
        b->setToolTip(QString::fromUtf8(AHint));
        b->setAutoDefault(false);
        return b;
    };
    FAddAliasButton = button("AddAliasButton", "&Добавить", "Добавить учетную запись", mtiAdd,
                             QStyle::SP_FileDialogNewFolder);
    FEditAliasButton = button("EditAliasButton", "&Изменить", "Изменить учетную запись", mtiEdit,
                              QStyle::SP_FileDialogContentsView);
    FDeleteAliasButton = button("DeleteAliasButton", "&Удалить", "Удалить учетную запись", mtiDelete,
                                QStyle::SP_TrashIcon);
    connect(FAddAliasButton, &QPushButton::clicked, this, &TfrmSetup::AddAliasClick);
    connect(FEditAliasButton, &QPushButton::clicked, this, &TfrmSetup::EditAliasClick);
    connect(FDeleteAliasButton, &QPushButton::clicked, this, &TfrmSetup::DeleteAliasClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FAddAliasButton);
    buttons->addWidget(FEditAliasButton);
    buttons->addWidget(FDeleteAliasButton);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout;
    layout->addWidget(FAliasList, 1);
    layout->addLayout(buttons);
    return NewPage(layout);
}

// Nothing reads or stores these; the page stays disabled.
QWidget *TfrmSetup::NewNetworkPage()
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(new QCheckBox(
        QStringLiteral("&Показывать новости при запуске программы (требуется доступ к сети Интернет)")));
    layout->addWidget(new QCheckBox(QStringLiteral("&Разрешить программе доступ к сети Интернет")));
    auto *proxy = new QGroupBox;
    auto *proxyLayout = new QFormLayout(proxy);
    proxyLayout->addRow(new QCheckBox(QStringLiteral("&Использовать прокси-сервер")));
    auto *server = new QLineEdit;
    server->setMaxLength(KVDescriptionLength);
    auto *port = new QSpinBox;
    // The port spin box accepts the full TCP range, 0 to 65535.
    port->setRange(0, 65535);
    proxyLayout->addRow(QStringLiteral("Прокси-сервер"), server);
    proxyLayout->addRow(QStringLiteral("Порт"), port);
    proxyLayout->addRow(new QCheckBox(QStringLiteral("&Аутентификация на прокси-сервере")));
    auto *user = new QLineEdit;
    user->setMaxLength(KVDescriptionLength);
    auto *password = new QLineEdit;
    password->setMaxLength(KVDescriptionLength);
    password->setEchoMode(QLineEdit::Password);
    proxyLayout->addRow(QStringLiteral("Пользователь"), user);
    proxyLayout->addRow(QStringLiteral("Пароль"), password);
    proxyLayout->addRow(new QCheckBox(QStringLiteral("&Запросить пароль при подключении")));
    layout->addWidget(proxy);
    layout->addStretch(1);
    QWidget *page = NewPage(layout);
    page->setEnabled(false);
    return page;
}

// ---------------------------------------------------------------- opening

bool TfrmSetup::DataBaseEditable() const
{
    // All four conditions must hold. For example, a connected database with ReadOnlyInForce set is
    // not editable, so its description field stays disabled.
    return FDM.GetDBConnected() && !FDM.GetCurrentDBReadOnly() && !FDM.Options().ReadOnlyInForce && !FAppReadOnly;
}

// This runs once, from the constructor, after every page exists.
void TfrmSetup::LoadOptions()
{
    const TKVOptions &options = FDM.Options();
    for (const TOptionFlag &flag : SOptionFlags)
        FCheckBoxes.value(QLatin1String(flag.Name))->setChecked(options.*flag.Field);
    for (const TOptionChoice &choice : SOptionChoices)
        FComboBoxes.value(QLatin1String(choice.Name))->setCurrentIndex(KVThreeWayValue(options.*choice.Field));
    // The check box may not have changed: its state is applied either way.
    LocalConfigToggled(options.LocalConfig);

    for (const TKVDataBaseAlias &alias : FDM.DataBase().Aliases())
        AddAliasRow(alias);
    // No row is selected yet, so this disables Edit and Delete.
    AliasSelectionChanged();

    // The settings kept in the database, only while one is open.
    const bool connected = FDM.GetDBConnected();
    FLocalPages->setVisible(connected);
    // A storage id of 0 means no storage is set. While disconnected the id is 0 and the field
    // stays empty, and ApplyClick writes neither value unless a database is editable.
    FtmpStorageForEmptyId = connected ? FDM.StorageForEmptyId() : 0;
    FStorageEdit->setText(FtmpStorageForEmptyId != 0 ? FDM.StorageForEmptyName() : QString());
    FDescriptionEdit->setText(connected ? FDM.GetCurrentDBDescription() : QString());
    FDescriptionEdit->setEnabled(DataBaseEditable());
    FResetButton->setEnabled(DataBaseEditable() && options.LocalConfig);

    // On a read-only drive every option box and the Add button are disabled. Edit and Delete are
    // already off through AliasSelectionChanged.
    if (FAppReadOnly) {
        for (QCheckBox *box : std::as_const(FCheckBoxes))
            box->setEnabled(false);
        for (QComboBox *box : std::as_const(FComboBoxes))
            box->setEnabled(false);
        FAddAliasButton->setEnabled(false);
    }
}

// For example, with the box checked but the database opened read-only, the storage field, its
// button and Reset are all disabled.
void TfrmSetup::LocalConfigToggled(bool AChecked)
{
    const bool editable = AChecked && DataBaseEditable();
    FStorageEdit->setEnabled(editable);
    FStorageButton->setEnabled(editable);
    FResetButton->setEnabled(editable);
}

void TfrmSetup::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // FWarned makes the warning appear only the first time the dialog is shown.
    if (FAppReadOnly && !FWarned) {
        FWarned = true;
        // Once the dialog stands on the screen.
        QTimer::singleShot(0, this, [this] {
            KVGuardHandler(&FHost.Messages(), [this] {
                FHost.Messages().ShowMessage(QStringLiteral("Настройки программы не могут быть изменены"), mtWarning,
                                             mbOK);
            });
        });
    }
}

// ---------------------------------------------------------------- accounts

// The user of a server alias rides along in the row, unseen.
QTreeWidgetItem *TfrmSetup::AddAliasRow(const TKVDataBaseAlias &AAlias)
{
    // The user name is kept under Qt::UserRole of the name column. AliasOfRow reads it back from
    // there.
    auto *row = new QTreeWidgetItem(FAliasList);
    row->setText(acName, AAlias.Name);
    row->setText(acFileName, AAlias.FileName);
    row->setData(acName, Qt::UserRole, AAlias.UserName);
    return row;
}

TKVDataBaseAlias TfrmSetup::AliasOfRow(const QTreeWidgetItem *ARow) const
{
    // This is the inverse of AddAliasRow. It is used when editing a row and when ApplyClick
    // rebuilds the alias list.
    return TKVDataBaseAlias{ARow->text(acName), ARow->text(acFileName), ARow->data(acName, Qt::UserRole).toString()};
}

void TfrmSetup::AliasSelectionChanged()
{
    const bool selected = !FAliasList->selectedItems().isEmpty();
    // Edit and Delete need a selected row and a writable application drive.
    FEditAliasButton->setEnabled(selected && !FAppReadOnly);
    FDeleteAliasButton->setEnabled(selected && !FAppReadOnly);
}

void TfrmSetup::AddAliasClick()
{
    if (FAppReadOnly)
        return;
    // A new alias starts with the name "NewAlias" and no file. If the edit dialog is cancelled, no
    // row is added.
    TKVDataBaseAlias alias{QStringLiteral("NewAlias"), QString(), QString()};
    TKVAliasPassword password;
    if (!TfrmAliasEdit::Execute(alias, password, FDM.SecretStore(), FHost.Messages(), this))
        return;
    // The password decision is keyed by the row pointer and applied to the secret store only in
    // ApplyClick.
    FAliasPasswords.insert(AddAliasRow(alias), password);
    FAliasModifed = true;
}

void TfrmSetup::EditAliasClick()
{
    const QList<QTreeWidgetItem *> selected = FAliasList->selectedItems();
    if (FAppReadOnly || selected.isEmpty())
        return;
    QTreeWidgetItem *row = selected.constFirst();
    TKVDataBaseAlias alias = AliasOfRow(row);
    TKVAliasPassword password;
    if (!TfrmAliasEdit::Execute(alias, password, FDM.SecretStore(), FHost.Messages(), this))
        return;
    // The row shows the edited values at once, but the stored aliases change only on Apply.
    row->setText(acName, alias.Name);
    row->setText(acFileName, alias.FileName);
    row->setData(acName, Qt::UserRole, alias.UserName);
    // A later edit of the same alias decides anew, unless it left the
    // password alone.
    if (password.Action != TKVAliasPassword::apKeep || !FAliasPasswords.contains(row))
        FAliasPasswords.insert(row, password);
    FAliasModifed = true;
}

void TfrmSetup::DeleteAliasClick()
{
    const QList<QTreeWidgetItem *> selected = FAliasList->selectedItems();
    if (FAppReadOnly || selected.isEmpty())
        return;
    if (FHost.Messages().ShowMessage(QStringLiteral("Удалить учетную запись?"), mtConfirmation,
                                     TKVButtons(mbYes) | mbNo)
        != mbYes)
        return;
    // The row's password entry is removed before the row is deleted, so FAliasPasswords keeps no
    // key for a deleted row. The buttons are disabled by hand because the selection is cleared
    // here.
    FAliasPasswords.remove(selected.constFirst());
    delete selected.constFirst();
    FAliasList->clearSelection();
    FAliasList->setCurrentItem(nullptr);
    FEditAliasButton->setEnabled(false);
    FDeleteAliasButton->setEnabled(false);
    FAliasModifed = true;
}

// ---------------------------------------------------------------- database settings

void TfrmSetup::StorageButtonClick()
{
    // The selection service may be unset, in which case the button does nothing. The chosen
    // storage is kept only in the dialog until Apply.
    const auto &select = KVStockServices().SelectStorage;
    if (!select || !FStorageButton->isEnabled())
        return;
    const TKVSelectedLocalItemDBData chosen = select(FHost, FtmpStorageForEmptyId, this);
    if (!chosen.Select)
        return;
    // An accepted choice with id 0 clears the field; any other id shows its name.
    FtmpStorageForEmptyId = chosen.Id;
    FStorageEdit->setText(chosen.Id != 0 ? chosen.Name : QString());
}

void TfrmSetup::StorageClear()
{
    // Clearing is refused while the field is disabled, which is the same condition that disables
    // the storage button.
    if (!FStorageEdit->isEnabled())
        return;
    FtmpStorageForEmptyId = 0;
    FStorageEdit->clear();
}

// Delete and Backspace in the storage field clear the choice and are consumed. Every other event
// goes on to QDialog.
bool TfrmSetup::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FStorageEdit && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            StorageClear();
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmSetup::ResetClick()
{
    // The reset writes to the database at once. Cancelling the dialog afterwards does not undo it.
    if (!FResetButton->isEnabled())
        return;
    if (!FHost.Messages().Confirm(QStringLiteral("Сбросить все настройки для справочников и карточек?")))
        return;
    // The storage place for emptied stock is a row of the same table: it
    // goes too.
    if (FDM.ClearLocalCfg()) {
        // The dialog's storage choice is cleared only when ClearLocalCfg reports success.
        FtmpStorageForEmptyId = 0;
        FStorageEdit->clear();
    }
}

// ---------------------------------------------------------------- accepting

void TfrmSetup::ApplyClick()
{
    // On a read-only drive, nothing is written and the dialog simply closes as accepted.
    if (FAppReadOnly) {
        accept();
        return;
    }
    TKVOptions &options = FDM.Options();
    for (const TOptionFlag &flag : SOptionFlags)
        options.*flag.Field = FCheckBoxes.value(QLatin1String(flag.Name))->isChecked();
    for (const TOptionChoice &choice : SOptionChoices)
        options.*choice.Field = KVThreeWayValue(FComboBoxes.value(QLatin1String(choice.Name))->currentIndex());
    // For example, if the database was opened with ReadOnlyInForce set and the user unchecks
    // ReadOnly, the values differ and the restart message is shown.
    if (options.ReadOnly != options.ReadOnlyInForce)
        FAppRestart = true;

    if (FAliasModifed) {
        TKVDataBase &dataBase = FDM.DataBase();
        // The stored alias list is rebuilt only if an alias was added, edited or deleted. It is
        // cleared and refilled in the list's row order, and rows with an empty file name are
        // dropped. A row never edited in this dialog gets a default-constructed TKVAliasPassword.
        dataBase.AliasClear();
        for (int i = 0; i < FAliasList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = FAliasList->topLevelItem(i);
            if (row->text(acFileName).isEmpty())
                continue;
            const TKVDataBaseAlias alias = AliasOfRow(row);
            dataBase.AddAlias(alias.Name, alias.FileName, alias.UserName);
            // A remembered password is the desktop's to keep, not the
            // options file's.
            FAliasPasswords.value(row).Apply(FDM.SecretStore(), alias);
        }
    }

    // The settings of the database: a failure has been shown; the options
    // taken over stay.
    if (DataBaseEditable()) {
        // The description is saved only if it changed. The storage is saved only if the id
        // differs; for example, a cleared choice with 5 stored saves 0 with an empty name.
        if (FDescriptionEdit->text() != FDM.GetCurrentDBDescription())
            FDM.SetDBDescription(FDescriptionEdit->text());
        if (FtmpStorageForEmptyId != FDM.StorageForEmptyId())
            FDM.SaveStorageForEmpty(FtmpStorageForEmptyId, FStorageEdit->text());
    }

    // The restart message appears before the dialog closes, and it closes as accepted either way.
    if (FAppRestart)
        FHost.Messages().ShowMessage(QStringLiteral("Для вступления в силу настроек требуется перезапуск программы"),
                                     mtWarning, mbOK);
    accept();
}

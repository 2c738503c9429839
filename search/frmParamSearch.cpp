/*
 * Builds the conditions of a parametric search for one element class, keeps them as named profiles
 * in the database, and hands them to a result window. FRows runs parallel to the items of
 * FConditionView, and FProfiles runs parallel to the entries of FProfileBox. FPSProfileId is the
 * profile selected in the combo, while FLoadedProfileId is the profile whose rows were last loaded
 * or saved and is the target of "Сохр. в БД". FLoading is raised around programmatic combo changes
 * so their signals neither load a profile nor clear the selection. Any manual change of rows,
 * class or union clears the selection but keeps FLoadedProfileId. KVParamSearch presets the class
 * from the calling window, runs the dialog, builds the list and opens the result window.
 */
#include "search/frmParamSearch.h"

#include "books/BookHost.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/core/ElementTypeBook.h"
#include "catalogue/frmClass.h"
#include "catalogue/frmElementType.h"
#include "core/KVMessageService.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "search/core/ParamSearchEngine.h"
#include "search/frmParamSearchItemEdit.h"
#include "widgets/frmButtonRow.h"
#include "widgets/frmInputText.h"
#include "widgets/frmListItemSelect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char SHelpTopic[] = "ElementParamSearch";

} // namespace

TfrmParamSearch::TfrmParamSearch(TKVBookHost &AHost, QWidget *AParent)
    : QDialog(AParent),
      FHost(AHost),
      FClassEdit(new QLineEdit(this)),
      FClassButton(new QToolButton(this)),
      FSubclassesBox(new QCheckBox(QStringLiteral("включая подклассы"), this)),
      FMissingNote(new QLabel(QStringLiteral("Условия по удаленным параметрам не учитываются при поиске"), this)),
      FUnionBox(new QComboBox(this)),
      FProfileBox(new QComboBox(this)),
      FConditionView(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmParamSearch"));
    setWindowTitle(QStringLiteral("Параметрический поиск по классу"));
    KVInstallHelpTopic(this, QLatin1String(SHelpTopic));

    FClassEdit->setObjectName(QStringLiteral("ClassEdit"));
    FClassEdit->setReadOnly(true);
    // The filter lets Delete on the read-only class field clear the class (see eventFilter).
    FClassEdit->installEventFilter(this);
    FClassButton->setText(QStringLiteral("..."));
    FClassButton->setToolTip(QStringLiteral("Выбрать класс"));
    FSubclassesBox->setObjectName(QStringLiteral("SubclassesBox"));
    FSubclassesBox->setToolTip(QStringLiteral("Искать и в подклассах: условие относится к базовому параметру "
                                              "подкласса с тем же UPID"));
    FMissingNote->setObjectName(QStringLiteral("MissingNote"));
    FMissingNote->setWordWrap(true);
    FMissingNote->setStyleSheet(QStringLiteral("color: #a00000"));
    FMissingNote->hide();
    FUnionBox->setObjectName(QStringLiteral("UnionBox"));
    FUnionBox->addItems(KVParamSearchUnionCaptions());
    FUnionBox->setCurrentIndex(psuAny);
    FProfileBox->setObjectName(QStringLiteral("ProfileBox"));
    FProfileBox->setMinimumWidth(240);

    FConditionView->setObjectName(QStringLiteral("ConditionView"));
    FConditionView->setHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Условие")});
    FConditionView->setRootIsDecorated(false);
    FConditionView->setUniformRowHeights(true);
    FConditionView->setAllColumnsShowFocus(true);
    FConditionView->header()->resizeSection(0, 180);
    FConditionView->header()->resizeSection(1, 300);
    FConditionView->setMinimumSize(500, 200);
    // The filter gives the condition list its own Delete and Enter keys.
    FConditionView->installEventFilter(this);

    auto *classRow = new QHBoxLayout;
    classRow->setSpacing(4);
    classRow->addWidget(FClassEdit, 1);
    classRow->addWidget(FClassButton);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Класс элементов"), classRow);
    fields->addRow(QString(), FSubclassesBox);
    fields->addRow(QStringLiteral("Условие отбора"), FUnionBox);
    fields->addRow(QStringLiteral("Профиль поиска"), FProfileBox);

    auto *buttons = new QVBoxLayout;
    // Each button gets an object name, and Button() and UpdateButtons find the buttons again only
    // by these exact names.
    const auto button = [this, buttons](const char *AName, const QString &AText, void (TfrmParamSearch::*ASlot)()) {
        auto *b = new QPushButton(AText, this);
        b->setObjectName(QLatin1String(AName));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, ASlot);
        return b;
    };
    button("AddButton", QStringLiteral("&Добавить"), &TfrmParamSearch::AddClick);
    button("EditButton", QStringLiteral("&Изменить"), &TfrmParamSearch::EditClick);
    button("DeleteButton", QStringLiteral("&Удалить"), &TfrmParamSearch::DeleteClick);
    buttons->addSpacing(12);
    button("SaveProfileButton", QStringLiteral("Со&хр. в БД"), &TfrmParamSearch::SaveProfileClick);
    button("SaveProfileAsButton", QStringLiteral("Сохранить &как..."), &TfrmParamSearch::SaveProfileAsClick);
    button("DeleteProfileButton", QStringLiteral("&Удал. из БД"), &TfrmParamSearch::DeleteProfileClick);
    button("RenameProfileButton", QStringLiteral("&Переименовать"), &TfrmParamSearch::RenameProfileClick);
    buttons->addStretch(1);
    QPushButton *search = button("SearchButton", QStringLiteral("&Поиск"), &TfrmParamSearch::SearchClick);
    search->setDefault(true);
    // Cancel is connected to reject like any other button; the pointer itself is not used.
    auto *cancel = button("CancelButton", QStringLiteral("Отмена"), &TfrmParamSearch::reject);
    Q_UNUSED(cancel);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(FConditionView, 1);
    left->addWidget(FMissingNote);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(FClassButton, &QToolButton::clicked, this, &TfrmParamSearch::SelectClassClick);
    // A union picked by the user no longer matches the selected profile. LoadProfile sets the
    // union under FLoading, so loading does not clear the selection it is about to make.
    connect(FUnionBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            ClearProfileSelection();
    });
    // Only a user's choice loads a profile; programmatic index changes are made under FLoading.
    connect(FProfileBox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (!FLoading)
            LoadProfile(AIndex);
    });
    connect(FConditionView, &QTreeWidget::itemDoubleClicked, this, [this] { EditClick(); });
    connect(FConditionView, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });

    // The three hooks are checked before every call, so an empty hook makes its action do nothing;
    // by default they run modal dialogs.
    AskProfileName = [this](QString &AName) {
        return TfrmInputText::Execute(QStringLiteral("Название профайла поиска"), AName, KVPSProfileNameLength,
                                      false, this);
    };
    ChooseProfile = [this](const QStringList &ANames, int &AIndex) {
        QString text;
        return TfrmListItemSelect::Execute(QStringLiteral("Список профайлов поиска"), ANames, -1, true, AIndex, text,
                                           this)
               && AIndex >= 0;
    };
    RunItemEdit = [](TfrmParamSearchItemEdit &AEdit) { return AEdit.exec() == QDialog::Accepted; };

    ReadProfiles();
    UpdateButtons();
}

TfrmParamSearch::~TfrmParamSearch() = default;

QPushButton *TfrmParamSearch::Button(const QString &AObjectName) const
{
    return findChild<QPushButton *>(AObjectName);
}

bool TfrmParamSearch::ReadOnly() const
{
    return !FHost.Dm().GetDBConnected() || FHost.Dm().GetCurrentDBReadOnly();
}

TKVParamSearchUnion TfrmParamSearch::CurrentUnion() const
{
    return IndexToParamSearchUnion(FUnionBox->currentIndex());
}

// Without a connection, or when the read fails, the combo ends up empty. The index is set to -1 so
// no profile looks selected, and FLoading keeps the filling from loading one.
void TfrmParamSearch::ReadProfiles()
{
    QVector<TKVPSProfileName> profiles;
    if (!FHost.Dm().GetDBConnected()
        || !FHost.Dm().MainWork().Read([&](TKVWork &AWork) { profiles = KVReadPSProfiles(AWork); }))
        profiles.clear();
    FLoading = true;
    FProfiles = profiles;
    FProfileBox->clear();
    for (const TKVPSProfileName &profile : FProfiles)
        FProfileBox->addItem(profile.Name);
    FProfileBox->setCurrentIndex(-1);
    FLoading = false;
}

// Moves the combo without loading the profile, and derives FPSProfileId from FProfiles; -1 gives
// 0.
void TfrmParamSearch::SelectProfileIndex(int AIndex)
{
    FLoading = true;
    FProfileBox->setCurrentIndex(AIndex);
    FLoading = false;
    FPSProfileId = AIndex >= 0 ? FProfiles[AIndex].Id : 0;
    UpdateButtons();
}

void TfrmParamSearch::ClearProfileSelection()
{
    SelectProfileIndex(-1);
}

// Add needs a class, and the two save buttons need rows and a writable database. Delete and rename
// need a selected profile and a writable database. Search needs only rows, even when every row is
// missing; SearchClick then warns.
void TfrmParamSearch::UpdateButtons()
{
    const bool writable = !ReadOnly();
    const bool rows = !FRows.isEmpty();
    const bool row = FConditionView->currentItem() != nullptr;
    const bool profile = FPSProfileId != 0 && writable;
    Button(QStringLiteral("AddButton"))->setEnabled(FPSClassId != 0);
    Button(QStringLiteral("EditButton"))->setEnabled(row);
    Button(QStringLiteral("DeleteButton"))->setEnabled(row);
    Button(QStringLiteral("SaveProfileButton"))->setEnabled(rows && writable);
    Button(QStringLiteral("SaveProfileAsButton"))->setEnabled(rows && writable);
    Button(QStringLiteral("DeleteProfileButton"))->setEnabled(profile);
    Button(QStringLiteral("RenameProfileButton"))->setEnabled(profile);
    Button(QStringLiteral("SearchButton"))->setEnabled(rows);
}

// ---------------------------------------------------------------- class

void TfrmParamSearch::SetPSClass(quint32 ADBId, quint32 AId, const QString &AName)
{
    // An id of 0 also clears the DB id and the name, so FPSClassId == 0 always means that no class
    // is chosen.
    FPSClassDBId = AId != 0 ? ADBId : 0;
    FPSClassId = AId;
    FPSClassName = AId != 0 ? AName : QString();
    FClassEdit->setText(FPSClassName);
    UpdateButtons();
}

// The class is set only when its name can be read; otherwise the dialog opens without a class and
// asks for no confirmation.
void TfrmParamSearch::PresetClass(quint32 ADBId, quint32 AId)
{
    QString name;
    bool found = false;
    if (AId != 0 && FHost.Dm().GetDBConnected()) {
        FHost.Dm().MainWork().Read([&](TKVWork &AWork) { found = KVReadPSClassName(AWork, ADBId, AId, name); });
    }
    if (found)
        SetPSClass(ADBId, AId, name);
}

bool TfrmParamSearch::ConfirmDropConditions()
{
    // Answers true at once when there are no rows; otherwise it is the user's Yes.
    return FRows.isEmpty()
           || FHost.Messages().ShowMessage(
                  QStringLiteral("Будут удалены все уже добавленные условия поиска. Продожить?"), mtConfirmation,
                  TKVButtons(mbYes) | mbNo)
                  == mbYes;
}

void TfrmParamSearch::SelectClassClick()
{
    const auto &select = KVCatalogueServices().SelectClass;
    if (!select)
        return;
    const TKVSelectedItemDBData chosen = select(FHost, FPSClassDBId, FPSClassId, 0, 0, this);
    // A cancelled choice, or the same class again, keeps the rows.
    if (!chosen.Select || (chosen.DBId == FPSClassDBId && chosen.Id == FPSClassId))
        return;
    if (!ConfirmDropConditions())
        return;
    ClearRows();
    SetPSClass(chosen.DBId, chosen.Id, chosen.Name);
    // With no loaded profile, the next "Сохр. в БД" behaves like "Сохранить как".
    FLoadedProfileId = 0;
    ClearProfileSelection();
}

void TfrmParamSearch::ClearClass()
{
    // Reached by Delete in the class field; with no class there is nothing to confirm or clear.
    if (FPSClassId == 0 || !ConfirmDropConditions())
        return;
    ClearRows();
    SetPSClass(0, 0, QString());
    FLoadedProfileId = 0;
    ClearProfileSelection();
}

// ---------------------------------------------------------------- rows

QStringList TfrmParamSearch::ConditionTexts(int AIndex) const
{
    const TKVPSCondition &row = FRows[AIndex];
    return {KVPSConditionCaption(row), KVParamSearchCriterionText(row.Data)};
}

int TfrmParamSearch::MissingConditionCount() const
{
    return int(std::count_if(FRows.cbegin(), FRows.cend(),
                             [](const TKVPSCondition &ARow) { return ARow.BaseParamMissing; }));
}

void TfrmParamSearch::UpdateMissingNote()
{
    FMissingNote->setVisible(MissingConditionCount() > 0);
}

void TfrmParamSearch::FillRow(int ARow)
{
    QTreeWidgetItem *item = FConditionView->topLevelItem(ARow);
    if (!item)
        item = new QTreeWidgetItem(FConditionView);
    const QStringList texts = ConditionTexts(ARow);
    item->setText(0, texts[0]);
    item->setText(1, texts[1]);
    // Rows whose base parameter was deleted are drawn grey, and the note below the list appears.
    const QBrush text = FRows[ARow].BaseParamMissing ? palette().brush(QPalette::Disabled, QPalette::Text)
                                                     : palette().brush(QPalette::Text);
    item->setForeground(0, text);
    item->setForeground(1, text);
    UpdateMissingNote();
}

void TfrmParamSearch::RemoveRow(int ARow)
{
    FRows.remove(ARow);
    delete FConditionView->takeTopLevelItem(ARow);
    UpdateMissingNote();
    UpdateButtons();
}

void TfrmParamSearch::ClearRows()
{
    FRows.clear();
    FConditionView->clear();
    UpdateMissingNote();
    UpdateButtons();
}

// Skips rows whose base parameter is missing. Both saving and the built search list use this
// filtered list, so such rows are never written or searched.
QVector<TKVParamSearchData> TfrmParamSearch::RowData() const
{
    QVector<TKVParamSearchData> data;
    for (const TKVPSCondition &row : FRows) {
        if (!row.BaseParamMissing)
            data.push_back(row.Data);
    }
    return data;
}

// Rows are keyed by base parameter (DBId, Id), with at most one row for each parameter. Example
// with rows A(0) and B(1): adding C appends row 2, and editing row 1 and keeping B replaces row 1.
// Editing row 1 and choosing A asks the user; on Yes row 0 gets the new data and row 1 is removed,
// on No nothing changes. In every case the profile selection is cleared.
void TfrmParamSearch::PutCondition(const TKVParamSearchData &AData, const QString &ABaseParamName, int AEditedRow)
{
    int existing = -1;
    for (int i = 0; i < FRows.size(); ++i) {
        if (FRows[i].Data.BaseParamDBId == AData.BaseParamDBId && FRows[i].Data.BaseParamId == AData.BaseParamId) {
            existing = i;
            break;
        }
    }
    TKVPSCondition condition;
    condition.Data = AData;
    condition.BaseParamName = ABaseParamName;
    const auto replace = [this] {
        return FHost.Messages().ShowMessage(
                   QStringLiteral("Условия поиска по этому параметру уже заданы, заменить их на новые?"),
                   mtConfirmation, TKVButtons(mbYes) | mbNo)
               == mbYes;
    };
    if (existing < 0 && AEditedRow < 0) {
        FRows.push_back(condition);
        FillRow(int(FRows.size()) - 1);
    } else if (existing < 0 || existing == AEditedRow) {
        FRows[AEditedRow] = condition;
        FillRow(AEditedRow);
    } else if (replace()) {
        FRows[existing] = condition;
        FillRow(existing);
        if (AEditedRow >= 0)
            RemoveRow(AEditedRow);
    }
    ClearProfileSelection();
}

// A new condition starts as numeric with empty values. The row's index is passed on so that
// PutCondition can replace it.
bool TfrmParamSearch::RunEditor(int ARow)
{
    TfrmParamSearchItemEdit edit(FHost, this);
    if (ARow >= 0) {
        const TKVPSCondition &row = FRows[ARow];
        const TKVParamSearchData &d = row.Data;
        edit.Init(FPSClassDBId, FPSClassId, d.BaseParamDBId, d.BaseParamId, row.BaseParamName, QString(), false,
                  d.SearchType, d.Float1Val, d.Float2Val, d.StrVal, d.LogicVal, d.SearchAnyVal);
    } else {
        edit.Init(FPSClassDBId, FPSClassId, 0, 0, QString(), QString(), false, pstNumeric, 0, 0, QString(), true,
                  false);
    }
    // A missing editor hook counts as a cancel.
    if (!RunItemEdit || !RunItemEdit(edit))
        return false;
    PutCondition(edit.ParamSearchData(), edit.BaseParamName(), ARow);
    return true;
}

void TfrmParamSearch::AddClick()
{
    if (FPSClassId != 0)
        RunEditor(-1);
}

void TfrmParamSearch::EditClick()
{
    QTreeWidgetItem *item = FConditionView->currentItem();
    if (item)
        RunEditor(FConditionView->indexOfTopLevelItem(item));
}

void TfrmParamSearch::DeleteClick()
{
    QTreeWidgetItem *item = FConditionView->currentItem();
    if (!item)
        return;
    RemoveRow(FConditionView->indexOfTopLevelItem(item));
    // The rows no longer match the profile, so its selection is cleared; FLoadedProfileId stays as
    // the save target.
    ClearProfileSelection();
}

// ---------------------------------------------------------------- profiles

void TfrmParamSearch::LoadProfile(int AComboIndex)
{
    // When the read fails or the profile is gone, the selection is cleared and the current rows
    // are kept.
    if (AComboIndex < 0 || AComboIndex >= FProfiles.size())
        return;
    TKVPSProfile profile;
    bool found = false;
    if (!FHost.Dm().MainWork().Read(
            [&](TKVWork &AWork) { found = KVLoadPSProfile(AWork, FProfiles[AComboIndex].Id, profile); })
        || !found) {
        ClearProfileSelection();
        return;
    }
    FLoading = true;
    ClearRows();
    // A stored union replaces the current one; without one, the union in the combo stays.
    if (profile.HasUnion)
        FUnionBox->setCurrentIndex(profile.Union);
    SetPSClass(profile.ClassDBId, profile.ClassId, profile.ClassName);
    for (const TKVPSCondition &condition : profile.Conditions) {
        FRows.push_back(condition);
        FillRow(int(FRows.size()) - 1);
    }
    FLoading = false;
    // The selection is set after FLoading is lowered, because SelectProfileIndex raises the flag
    // itself.
    SelectProfileIndex(AComboIndex);
    FLoadedProfileId = FPSProfileId;
}

// Saves into the loaded profile even after edits have cleared the combo selection. When no profile
// was loaded, or it has left FProfiles, saving falls back to "Сохранить как".
void TfrmParamSearch::SaveProfileClick()
{
    int index = -1;
    for (int i = 0; i < FProfiles.size() && FLoadedProfileId != 0; ++i) {
        if (FProfiles[i].Id == FLoadedProfileId)
            index = i;
    }
    if (index < 0) {
        SaveProfileAsClick();
        return;
    }
    // The guards sit after the fallback because SaveProfileAsClick repeats them.
    if (ReadOnly() || FPSClassId == 0 || FRows.isEmpty())
        return;
    OverwriteProfile(index);
}

// On a failed write, or when the profile no longer exists, the rows are left as they were.
void TfrmParamSearch::OverwriteProfile(int AIndex)
{
    const QVector<TKVParamSearchData> rows = RowData();
    bool found = false;
    if (!FHost.Dm().MainWork().Write([&](TKVWork &AWork) {
            found = KVOverwritePSProfile(AWork, FProfiles[AIndex].Id, FPSClassDBId, FPSClassId, CurrentUnion(), rows);
        }))
        return;
    if (!found)
        return;
    // What was saved is what the profile now holds: rows of missing base
    // parameters were not written.
    for (int i = int(FRows.size()) - 1; i >= 0; --i) {
        if (FRows[i].BaseParamMissing)
            RemoveRow(i);
    }
    SelectProfileIndex(AIndex);
    FLoadedProfileId = FPSProfileId;
}

void TfrmParamSearch::SaveProfileAsClick()
{
    if (ReadOnly() || FPSClassId == 0 || FRows.isEmpty())
        return;
    // With no profiles at all, a new one is created without asking; No lets the user pick an
    // existing profile to overwrite.
    const bool asNew = FProfiles.isEmpty()
                       || FHost.Messages().ShowMessage(QStringLiteral("Сохранить условия поиска в новом профайле?"),
                                                       mtConfirmation, TKVButtons(mbYes) | mbNo)
                              == mbYes;
    if (asNew) {
        // The class name is offered as the default profile name, and a blank answer cancels.
        QString name = FPSClassName;
        if (!AskProfileName || !AskProfileName(name) || name.trimmed().isEmpty())
            return;
        const QVector<TKVParamSearchData> rows = RowData();
        quint32 id = 0;
        if (!FHost.Dm().MainWork().Write([&](TKVWork &AWork) {
                id = KVInsertPSProfile(AWork, FPSClassDBId, FPSClassId, name, CurrentUnion(), rows);
            }))
            return;
        for (int i = int(FRows.size()) - 1; i >= 0; --i) {
            if (FRows[i].BaseParamMissing)
                RemoveRow(i);
        }
        // The name is kept truncated to KVPSProfileNameLength, the same length allowed by the name
        // dialog.
        FProfiles.push_back({id, name.left(KVPSProfileNameLength)});
        // Adding to an empty combo can change its current index; FLoading stops that change from
        // loading the profile.
        FLoading = true;
        FProfileBox->addItem(FProfiles.back().Name);
        FLoading = false;
        SelectProfileIndex(int(FProfiles.size()) - 1);
        FLoadedProfileId = FPSProfileId;
        return;
    }
    QStringList names;
    for (const TKVPSProfileName &profile : FProfiles)
        names << profile.Name;
    int index = -1;
    if (!ChooseProfile || !ChooseProfile(names, index) || index < 0 || index >= FProfiles.size())
        return;
    OverwriteProfile(index);
}

void TfrmParamSearch::RenameProfileClick()
{
    const int index = FProfileBox->currentIndex();
    if (ReadOnly() || FPSProfileId == 0 || index < 0)
        return;
    QString name = FProfiles[index].Name;
    if (!AskProfileName || !AskProfileName(name) || name.trimmed().isEmpty())
        return;
    bool found = false;
    if (!FHost.Dm().MainWork().Write([&](TKVWork &AWork) { found = KVRenamePSProfile(AWork, FPSProfileId, name); })
        || !found)
        return;
    // The local list and the combo take the name only after the database reports the rename.
    FProfiles[index].Name = name.left(KVPSProfileNameLength);
    FProfileBox->setItemText(index, FProfiles[index].Name);
}

void TfrmParamSearch::DeleteProfileClick()
{
    const int index = FProfileBox->currentIndex();
    if (ReadOnly() || FPSProfileId == 0 || index < 0)
        return;
    bool found = false;
    if (!FHost.Dm().MainWork().Write([&](TKVWork &AWork) { found = KVDeletePSProfile(AWork, FPSProfileId); }))
        return;
    // Even when the profile was already gone from the database, the form below is cleared.
    if (found) {
        FProfiles.remove(index);
        FLoading = true;
        FProfileBox->removeItem(index);
        FLoading = false;
    }
    ClearRows();
    SetPSClass(0, 0, QString());
    FLoadedProfileId = 0;
    ClearProfileSelection();
}

// ---------------------------------------------------------------- search

void TfrmParamSearch::SearchClick()
{
    // Without conditions the dialog stays open.
    if (FRows.isEmpty())
        return;
    // When every condition's base parameter is missing, the dialog stays open with a warning
    // instead of searching on nothing.
    if (MissingConditionCount() == FRows.size()) {
        FHost.Messages().ShowMessage(QStringLiteral("Базовые параметры всех условий поиска удалены: искать не по чему"),
                                     mtWarning, mbOK);
        return;
    }
    accept();
}

const TKVParamSearchList *TfrmParamSearch::BuildParamSearchList()
{
    // Builds the list only once. While an earlier list is still held in FBuiltList, and when there
    // are no rows, the answer is nullptr.
    if (FBuiltList || FRows.isEmpty())
        return nullptr;
    FBuiltList = std::make_unique<TKVParamSearchList>();
    FBuiltList->SetPSClassData(FPSClassDBId, FPSClassId);
    FBuiltList->SetParamSearchUnion(CurrentUnion());
    FBuiltList->SetWithSubclasses(FSubclassesBox->isChecked());
    for (const TKVParamSearchData &data : RowData())
        FBuiltList->AddData(data);
    return FBuiltList.get();
}

bool TfrmParamSearch::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (AWatched == FClassEdit && key == Qt::Key_Delete) {
            ClearClass();
            return true;
        }
        if (AWatched == FConditionView && key == Qt::Key_Delete) {
            DeleteClick();
            return true;
        }
        // Enter in the condition list starts the search, so the list does not pass the key on to
        // its own handling.
        if (AWatched == FConditionView && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            SearchClick();
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// Finds the class of the window the search was started from. For the class tree it is the selected
// class. For the element type list it depends on the list's mode: its class, the class of its own
// parametric search, or the class of the selected record. Any other window gives an empty result,
// and Select is true only when a nonzero class id was found.
TKVSelectedItemDBData KVParamSearchClassOf(QWidget *AWindow)
{
    TKVSelectedItemDBData found;
    if (auto *tree = qobject_cast<TfrmClass *>(AWindow)) {
        const TKVSelectedItemDBData &selected = tree->Frame()->SelectedItemDBData();
        if (selected.Select && selected.Id != 0) {
            found.Select = true;
            found.DBId = selected.DBId;
            found.Id = selected.Id;
        }
        return found;
    }
    auto *list = qobject_cast<TfrmElementType *>(AWindow);
    if (!list)
        return found;
    const T_frmElementType &frame = *list->ElementTypeFrame();
    const TKVElementTypeBookData &data = frame.ElementTypeData();
    switch (data.ListSelectDataMode()) {
    case etsdmOnClass:
    case etsdmOnClassWithBaseParam:
        found.DBId = data.ETClassDBId();
        found.Id = data.ETClassId();
        break;
    case etsdmOnParamSearch:
        if (const TKVParamSearchList *conditions = data.ParamSearchList()) {
            found.DBId = conditions->PSClassDBId();
            found.Id = conditions->PSClassId();
        }
        break;
    default:
        if (frame.SelectedItemDBData().Select) {
            const TKVElementType *record = data.ElementTypeList().ItemByPKey(
                KVCatalogueKey(frame.SelectedItemDBData().DBId, frame.SelectedItemDBData().Id));
            if (record) {
                found.DBId = record->ETClassDBId();
                found.Id = record->ETClassId();
            }
        }
        break;
    }
    found.Select = found.Id != 0;
    return found;
}

// The dialog lives on the stack, so the built list is valid only while this function runs.
QWidget *KVParamSearch(TKVBookHost &AHost, QWidget *AParent, QWidget *AFrom)
{
    TfrmParamSearch dialog(AHost, AParent);
    const TKVSelectedItemDBData from = KVParamSearchClassOf(AFrom);
    if (from.Select)
        dialog.PresetClass(from.DBId, from.Id);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    const TKVParamSearchList *conditions = dialog.BuildParamSearchList();
    if (!conditions)
        return nullptr;
    // Counted before the list is released, so the message below reports how many conditions were
    // left out.
    const int missing = dialog.MissingConditionCount();
    // The window keeps its own copy of the conditions and runs the search
    // statement on it at every load ("Обновить" included).
    KVInstallParamSearchStatement();
    QWidget *window = KVOpenElementTypesByParamSearch(AHost, conditions);
    dialog.ReleaseParamSearchList();
    if (window && missing > 0)
        AHost.Messages().ShowMessage(
            QStringLiteral("Условий по удаленным параметрам не учтено при поиске: %1").arg(missing), mtInformation,
            mbOK);
    return window;
}

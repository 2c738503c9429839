/*
 * Edits one project record held in FProject: ShowRecord copies the record into the inputs,
 * CheckInputs validates them, TakeInputs copies them back, and InsertData or UpdateData stores the
 * result. UpdateData first asks PrepareWriteOff whether the save also reduces stock, then stores
 * the project and the write-off plan in a single call to KVUpdateProjectWithWriteOff. After that,
 * ShowWrittenOff updates the open stock windows. FOldDeviceCompleteCount is the built count the
 * next write-off is measured from; LoadRecord and RecordSaved set it. FShowing is set while the
 * code itself fills the category and icon boxes, so their change signals are not taken as user
 * edits.
 */
#include "stock/frmProjectEdit.h"

#include "books/BookInputs.h"
#include "core/KVBackup.h"
#include "core/KVMessageService.h"
#include "core/KVImageList.h"
#include "core/Options.h"
#include "core/dmMain.h"
#include "stock/ProjectServices.h"
#include "stock/core/ProjectBook.h"
#include "stock/core/ProjectWriteOff.h"
#include "stock/frmElementAvail.h"
#include "stock/frmElementAvailEdit.h"
#include "stock/frmProject.h"
#include "stock/frmWriteOffPreview.h"
#include "widgets/KVNullableDateEdit.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmUserListEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {
// These limits are passed to the inputs: the description length and the top of both device-count
// spin boxes.
constexpr int SDescriptionLength = 2047;
constexpr int SMaxDeviceCount = 65535;
// If a plan has more lines than this, ShowWrittenOff reloads each open stock window once instead
// of refreshing every item separately.
constexpr size_t SRefreshItemByItem = 50;
} // namespace

// FProject starts as an empty project with id 0, so Id() and Project() are valid before any record
// is loaded.
TfrmProjectEdit::TfrmProjectEdit(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FProject(std::make_unique<TKVProject>(0)),
      FNameEdit(new QLineEdit(this)),
      FDescriptionEdit(new TKVLimitedTextEdit(SDescriptionLength, this)),
      FCategoryBox(new QComboBox(this)),
      FCategoryListButton(new QToolButton(this)),
      FScheduledEdit(new QSpinBox(this)),
      FCompleteEdit(new QSpinBox(this)),
      FBeginEdit(new TKVNullableDateEdit(this)),
      FEndEdit(new TKVNullableDateEdit(this)),
      FStatusBox(new QComboBox(this)),
      FIconBox(new QComboBox(this))
{
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FCategoryBox->setObjectName(QStringLiteral("CategoryBox"));
    FCategoryListButton->setObjectName(QStringLiteral("CategoryListButton"));
    FScheduledEdit->setObjectName(QStringLiteral("ScheduledEdit"));
    FCompleteEdit->setObjectName(QStringLiteral("CompleteEdit"));
    FBeginEdit->setObjectName(QStringLiteral("BeginEdit"));
    FEndEdit->setObjectName(QStringLiteral("EndEdit"));
    FStatusBox->setObjectName(QStringLiteral("StatusBox"));
    FIconBox->setObjectName(QStringLiteral("IconBox"));

    KVLimitInput(FNameEdit, KVNameLength);
    FDescriptionEdit->setTabChangesFocus(true);
    // NoInsert keeps typed text as the category value without adding it to the drop-down, whose
    // entries come only from the user list.
    FCategoryBox->setEditable(true);
    FCategoryBox->setInsertPolicy(QComboBox::NoInsert);
    KVLimitInput(FCategoryBox->lineEdit(), KVDescriptionLength);
    FCategoryListButton->setText(QStringLiteral("..."));
    FCategoryListButton->setToolTip(QStringLiteral("Редактировать список категорий"));
    for (QSpinBox *count : {FScheduledEdit, FCompleteEdit}) {
        // Both counts share this range; CheckInputs also requires at least one planned device.
        count->setRange(0, SMaxDeviceCount);
        count->setMinimumWidth(90);
    }
    for (TKVNullableDateEdit *date : {FBeginEdit, FEndEdit}) {
        date->setCalendarPopup(true);
        date->setToolTip(QStringLiteral("Del - очистить дату"));
        date->setMinimumWidth(110);
    }
    // Index 0 means in progress and 1 means archive; ShowRecord and TakeInputs both depend on this
    // order.
    FStatusBox->addItems({QStringLiteral("В работе"), QStringLiteral("Архив")});
    FIconBox->setIconSize(QSize(16, 16));
    FIconBox->setMaxVisibleItems(16);
    FIconBox->setToolTip(QStringLiteral("Del - без иконки"));
    // Each entry of the icon box has the same index as its icon id.
    FillCategories();
    FillIcons();

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Название:"), FNameEdit);
    form->addRow(QStringLiteral("Описание:"), FDescriptionEdit);
    // The description field spans several lines, so its label is aligned to the top rather than
    // centred.
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(FDescriptionEdit)))
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto *category = new QHBoxLayout;
    category->setSpacing(4);
    category->addWidget(FCategoryBox, 1);
    category->addWidget(FCategoryListButton);
    form->addRow(QStringLiteral("Категория:"), category);
    // Puts a narrow input in its own row with a stretch, so that AllNonFixedFieldsGrow does not
    // widen it across the form.
    const auto leftAligned = [](QWidget *AInput) {
        auto *row = new QHBoxLayout;
        row->addWidget(AInput);
        row->addStretch(1);
        return row;
    };
    form->addRow(QStringLiteral("Количество запланированных устройств:"), leftAligned(FScheduledEdit));
    form->addRow(QStringLiteral("Количество созданных устройств:"), leftAligned(FCompleteEdit));
    auto *period = new QHBoxLayout;
    period->setSpacing(6);
    period->addWidget(FBeginEdit);
    period->addWidget(new QLabel(QStringLiteral("по"), this));
    period->addWidget(FEndEdit);
    period->addStretch(1);
    form->addRow(QStringLiteral("Дата реализации проекта с:"), period);
    form->addRow(QStringLiteral("Статус:"), leftAligned(FStatusBox));
    form->addRow(QStringLiteral("Иконка проекта:"), FIconBox);
    BodyLayout()->addLayout(form, 1);

    for (QWidget *input : std::initializer_list<QWidget *>{FNameEdit, FDescriptionEdit, FCategoryBox, FScheduledEdit,
                                                           FCompleteEdit, FBeginEdit, FEndEdit, FStatusBox, FIconBox})
        WatchInput(input);
    connect(FNameEdit, &QLineEdit::textChanged, this, &TfrmProjectEdit::InputChanged);
    connect(FDescriptionEdit, &QPlainTextEdit::textChanged, this, &TfrmProjectEdit::InputChanged);
    // The signal is ignored while FillCategories rebuilds the list, because clearing the list and
    // restoring the text would otherwise mark the card as changed.
    connect(FCategoryBox, &QComboBox::currentTextChanged, this, [this] {
        if (!FShowing)
            InputChanged();
    });
    connect(FScheduledEdit, &QSpinBox::valueChanged, this, &TfrmProjectEdit::InputChanged);
    connect(FCompleteEdit, &QSpinBox::valueChanged, this, &TfrmProjectEdit::InputChanged);
    connect(FBeginEdit, &QDateEdit::dateChanged, this, &TfrmProjectEdit::InputChanged);
    connect(FEndEdit, &QDateEdit::dateChanged, this, &TfrmProjectEdit::InputChanged);
    connect(FStatusBox, &QComboBox::currentIndexChanged, this, &TfrmProjectEdit::InputChanged);
    connect(FCategoryListButton, &QToolButton::clicked, this, &TfrmProjectEdit::EditCategoryList);
    // The selected index is the icon id and is kept in FIconId for TakeInputs; selections made by
    // ShowIcon are ignored through FShowing.
    connect(FIconBox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (FShowing)
            return;
        FIconId = AIndex;
        InputChanged();
    });
    resize(520, 420);
    setMinimumSize(440, 360);
}

TfrmProjectEdit::~TfrmProjectEdit() = default;

QString TfrmProjectEdit::BookKind() const
{
    return TKVProjectBookData::Kind();
}

QString TfrmProjectEdit::CardKind() const
{
    return KVProjectCardKind();
}

// clear() empties the edit text too, so the current text is saved first and put back after the
// list is refilled.
void TfrmProjectEdit::FillCategories()
{
    const QString text = FCategoryBox->currentText();
    FShowing = true;
    FCategoryBox->clear();
    FCategoryBox->addItems(Host().Dm().UserLists().ProjectCategoryDesc);
    FCategoryBox->setEditText(text);
    FShowing = false;
}

void TfrmProjectEdit::FillIcons()
{
    // Exactly KVProjectIconCount entries are always added, so that index and icon id match even if
    // the image list is shorter; icons without an image get an empty QIcon.
    const TKVImageList &images = Host().Dm().ImageList(ilrProject);
    const QStringList &descriptions = Host().Dm().UserLists().ProjectIconDesc;
    for (int i = 0; i < KVProjectIconCount; ++i)
        FIconBox->addItem(i < images.Count() ? images.Icon(i) : QIcon(), KVIconDescription(descriptions, i));
}

void TfrmProjectEdit::ShowIcon()
{
    FShowing = true;
    // An id outside 0..KVProjectIconCount-1, such as -1, is shown as no selection.
    FIconBox->setCurrentIndex(FIconId >= 0 && FIconId < KVProjectIconCount ? FIconId : -1);
    FShowing = false;
}

// A zero id gets the defaults: empty name, 1 planned, 0 built, no category or dates, in progress,
// icon -1. A non-zero id only gets an empty project carrying that id.
void TfrmProjectEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    FProject = std::make_unique<TKVProject>(AId);
    FOldDeviceCompleteCount = 0;
    if (AId == 0) {
        // A new project: one device planned, none built, in progress.
        FProject->UpdateData(QString(), QString(), 1, 0, QString(), QDate(), QDate(), true, -1, QDateTime(),
                             QDateTime());
    }
}

TKVBookResult TfrmProjectEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    const TKVBookResult result = KVLoadProject(Host().Dm(), AId, *FProject);
    // A copy is measured from its source's built count, so that saving it
    // unchanged writes nothing off.
    if (result == brDone)
        FOldDeviceCompleteCount = quint32(qMax(0, FProject->CountDeviceComplete()));
    return result;
}

void TfrmProjectEdit::ShowRecord()
{
    FNameEdit->setText(FProject->Name());
    FDescriptionEdit->setPlainText(FProject->Description());
    FCategoryBox->setEditText(FProject->Category());
    FScheduledEdit->setValue(FProject->CountDeviceScheduled());
    FCompleteEdit->setValue(FProject->CountDeviceComplete());
    // A period with only one valid date is shown with both inputs empty.
    const bool period = FProject->DateBegin().isValid() && FProject->DateEnd().isValid();
    FBeginEdit->SetDate(period ? FProject->DateBegin() : QDate());
    FEndEdit->SetDate(period ? FProject->DateEnd() : QDate());
    FStatusBox->setCurrentIndex(FProject->InProgress() ? 0 : 1);
    FIconId = FProject->IconId();
    ShowIcon();
}

// Combo boxes and the tool button have no read-only mode, so they are disabled instead.
void TfrmProjectEdit::SetInputsReadOnly(bool AReadOnly)
{
    FNameEdit->setReadOnly(AReadOnly);
    FDescriptionEdit->setReadOnly(AReadOnly);
    FCategoryBox->setEnabled(!AReadOnly);
    FCategoryListButton->setEnabled(!AReadOnly);
    FScheduledEdit->setReadOnly(AReadOnly);
    FCompleteEdit->setReadOnly(AReadOnly);
    // The date inputs empty themselves on Del even when read-only: a
    // read-only card disables them.
    FBeginEdit->setEnabled(!AReadOnly);
    FEndEdit->setEnabled(!AReadOnly);
    FStatusBox->setEnabled(!AReadOnly);
    FIconBox->setEnabled(!AReadOnly);
}

void TfrmProjectEdit::PresetNewName(const QString &ANewName)
{
    FNameEdit->setText(ANewName);
    // The preset name is selected so that typing replaces it.
    FNameEdit->selectAll();
    FNameEdit->setFocus();
}

bool TfrmProjectEdit::CheckInputs()
{
    // A name made only of spaces counts as empty; the check only moves focus and shows no message.
    if (FNameEdit->text().trimmed().isEmpty()) {
        FNameEdit->setFocus();
        return false;
    }
    if (FScheduledEdit->value() < 1) {
        FScheduledEdit->setFocus();
        return false;
    }
    // One date alone would be dropped on saving: the user completes or
    // clears the period instead.
    const QString periodError = KVProjectPeriodError(FBeginEdit->Date(), FEndEdit->Date());
    if (!periodError.isEmpty()) {
        Host().Messages().ShowMessage(periodError, mtWarning, mbOK);
        (FBeginEdit->IsEmpty() || !FEndEdit->IsEmpty() ? FBeginEdit : FEndEdit)->setFocus();
        return false;
    }
    return true;
}

void TfrmProjectEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // The icon is taken from FIconId, not from the box, so an icon cleared with Del is stored as
    // -1.
    FProject->UpdateData(FNameEdit->text(), FDescriptionEdit->toPlainText(), FScheduledEdit->value(),
                         FCompleteEdit->value(), FCategoryBox->currentText(), FBeginEdit->Date(), FEndEdit->Date(),
                         FStatusBox->currentIndex() == 0, FIconId, ACreated, AUpdated);
}

bool TfrmProjectEdit::UpdateData()
{
    TKVWriteOffPlan plan;
    const TWriteOffDecision decision = PrepareWriteOff(plan);
    if (decision == wdCancelSave)
        return false;
    // PrepareWriteOff returns wdNone after filling the plan when the preview is declined, so the
    // plan is emptied and the project is stored alone.
    if (decision == wdNone)
        plan = TKVWriteOffPlan();
    IKVProgress &progress = Host().Progress();
    // The same moment is passed to the store and to ShowWrittenOff, so both carry the same time.
    const QDateTime moment = QDateTime::currentDateTime();
    if (!plan.Empty())
        progress.ShowProgress();
    const TKVBookResult result = KVUpdateProjectWithWriteOff(Host().Dm(), *FProject, plan, progress, moment);
    if (!plan.Empty())
        progress.HideProgress();
    // Only a missing record gets a message here; any other result other than brDone just fails the
    // save.
    if (result == brNotFound)
        Host().Messages().ShowMessage(KVBookText::LocalNotFound(FProject->Id()), mtError, mbOK);
    if (result != brDone)
        return false;
    if (!plan.Empty())
        ShowWrittenOff(plan, moment);
    return true;
}

bool TfrmProjectEdit::InsertData()
{
    return KVInsertProject(Host().Dm(), *FProject);
}

void TfrmProjectEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    Q_UNUSED(ADBId)
    KVOpenProjectCard(Host(), AId, ACopy);
}

void TfrmProjectEdit::RecordSaved()
{
    // The baseline moves to the stored built count: after a save with 5 built, the next offer is
    // measured from 5, so the same devices are never written off twice.
    FOldDeviceCompleteCount = quint32(qMax(0, FProject->CountDeviceComplete()));
    // ProjectChanged is an optional service and is called only when it is set.
    if (KVProjectServices().ProjectChanged)
        KVProjectServices().ProjectChanged(Host(), FProject->Id());
}

// The cheap checks run before planning, and the backup comes last, so declining the preview never
// triggers a backup.
TfrmProjectEdit::TWriteOffDecision TfrmProjectEdit::PrepareWriteOff(TKVWriteOffPlan &APlan)
{
    TdmMain &dm = Host().Dm();
    const quint32 devices = KVWriteOffDeviceCount(*FProject, FOldDeviceCompleteCount);
    const int option = dm.Options().WriteOffAvailItemsInProject;
    // Nothing is planned if no new devices were built, the option forbids write-offs, or no line
    // of the project is bound to a stock item.
    if (devices == 0 || option == twNever || KVCountProjectStockLines(dm, FProject->Id()) == 0)
        return wdNone;
    // A failed planning step cancels the whole save; the card keeps its inputs.
    if (!KVPlanWriteOff(dm, FProject->Id(), devices, APlan))
        return wdCancelSave;
    if (APlan.Empty())
        return wdNone;
    // Declining is the user's decision about these devices: the project is
    // stored without a write-off, which is not offered again.
    if (option != twAutomatic && !ConfirmWriteOff(APlan))
        return wdNone;
    // A write-off can be undone by restoring the backup made first; without
    // one (refused by the user) nothing is stored at all, so that the
    // write-off is not lost: the card keeps its changes for another save.
    if (!KVBackupBeforeChange(dm, &Host().Progress()).Proceed) {
        Host().Messages().ShowMessage(KVWriteOffCancelledText(), mtWarning, mbOK);
        return wdCancelSave;
    }
    return wdWriteOff;
}

void TfrmProjectEdit::ShowWrittenOff(const TKVWriteOffPlan &APlan, const QDateTime &AMoment)
{
    // The open stock windows show the new counts: item by item for a few
    // items, else each window reloads once.
    if (APlan.Lines.size() <= SRefreshItemByItem) {
        // Each plan line triggers one refresh, so a stock item that appears on several lines is
        // refreshed once per line.
        for (const TKVWriteOffLine &line : APlan.Lines)
            KVRefreshElementAvailInRB(Host(), line.ElementAvailId);
    } else {
        // Only registered windows of the stock kind that are TfrmElementAvail are reloaded.
        for (QWidget *window : Host().Registry().WindowsOfKind(KVElementAvailWindowKind())) {
            if (auto *stock = qobject_cast<TfrmElementAvail *>(window))
                stock->Frame()->RefreshData();
        }
    }
    for (const TKVWriteOffLine &line : APlan.Lines) {
        // Lines marked Missing are skipped, so no count-changed notice is sent for them.
        if (!line.Missing)
            KVElementAvailCountChangedHere(Host(), line.ElementAvailId, AMoment);
    }
}

bool TfrmProjectEdit::ConfirmWriteOff(const TKVWriteOffPlan &APlan)
{
    return TfrmWriteOffPreview::Execute(APlan, this);
}

void TfrmProjectEdit::ClearIcon()
{
    // Does nothing if the card is read-only or has no icon, so the card is not marked as changed
    // for nothing.
    if (ReadOnly() || FIconId < 0)
        return;
    FIconId = -1;
    ShowIcon();
    InputChanged();
}

void TfrmProjectEdit::EditCategoryList()
{
    if (ReadOnly())
        return;
    // The categories are refilled only when KVEditUserList reports the list was saved; the typed
    // category survives the refill.
    if (KVEditUserList(Host().Dm(), Host().Messages(), TKVUserList::ProjectCategoryDesc, this))
        FillCategories();
}

bool TfrmProjectEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress && AWatched == FIconBox) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Del is consumed here so the combo box never receives it; every other event goes to the
        // base class.
        if (key->key() == Qt::Key_Delete) {
            ClearIcon();
            return true;
        }
    }
    return TfrmBookEdit::eventFilter(AWatched, AEvent);
}

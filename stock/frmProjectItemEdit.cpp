/*
 * Implements the card that edits one line of a project's list of required elements, using a
 * TKVProjectItem held in FProjectItem as the working record. The base class drives the calls.
 * NewRecord or LoadRecord fill the record, ShowRecord draws it with FShowing set, and saving runs
 * CheckInputs, then TakeInputs, then UpdateData or InsertData. Each Take and Clear method first
 * rewrites the record's class, element type or stock part, then redraws the choice fields through
 * ShowChoice and reports the edit with InputChanged. The quantity is read and clamped once in
 * CheckInputs, and TakeInputs reuses that value.
 */
#include "stock/frmProjectItemEdit.h"

#include "books/BookInputs.h"
#include "books/ChoiceTyping.h"
#include "catalogue/core/ClassBook.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/SiValueEdit.h"
#include "catalogue/core/ElementTypeBook.h"
#include "core/dmMain.h"
#include "stock/core/ElementAvailBook.h"
#include "stock/core/ProjectItemBook.h"
#include "stock/frmElementAvail.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

// Built only from the stock fields copied into the line. When UsageAvail is false the stock count
// shows as 0 rather than the stored CountAvail. trimmed drops the trailing space left when
// UnitCountPrefix is empty, so the text ends with the number.
QString KVProjectItemInfoText(const TKVProjectItem &ALine)
{
    // A line without a stock item gets no information text at all.
    if (ALine.ElementAvailId() == 0)
        return QString();
    QString text;
    if (ALine.UsageNominal())
        text = QStringLiteral("Номинал %1 %2; ").arg(KVElementAvailNumberText(ALine.Nominal()), ALine.UnitNominalPrefix());
    text += QStringLiteral("В наличии %1 %2")
                .arg(KVElementAvailNumberText(ALine.UsageAvail() ? ALine.CountAvail() : 0), ALine.UnitCountPrefix());
    return text.trimmed();
}

// FProjectItem starts as an empty line (Id 0) of the given project, so the inline getters can read
// it before NewRecord or LoadRecord replace it.
TfrmProjectItemEdit::TfrmProjectItemEdit(TKVBookHost &AHost, quint32 AProjectId, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FProjectId(AProjectId),
      FProjectItem(std::make_unique<TKVProjectItem>(0, AProjectId)),
      FProjectEdit(new QLineEdit(this)),
      FCountEdit(new TKVSiValueEdit(this)),
      FCountUnitLabel(new QLabel(this)),
      FInfoLabel(new QLabel(this)),
      FTextEdit(new QLineEdit(this))
{
    // For each pick field, the first callback opens a chooser and the second clears the current
    // choice.
    FClassField = KVMakePickField(
        this, QStringLiteral("Class"), QStringLiteral("класс"), [this] { ChooseClass(); }, [this] { ClearClass(); });
    FElementTypeField = KVMakePickField(
        this, QStringLiteral("ElementType"), QStringLiteral("тип элемента"), [this] { ChooseElementType(); },
        [this] { ClearElementType(); });
    FElementAvailField = KVMakePickField(
        this, QStringLiteral("ElementAvail"), QStringLiteral("элемент в наличии"), [this] { ChooseElementAvail(); },
        [this] { ClearElementAvail(); });
    // A result from typing in the class field goes through TakeClass only when Select is true, so
    // it clears the dependent fields exactly as a dialog choice does. The last callback falls back
    // to the full chooser.
    new TKVChoiceTyping(FClassField.Edit, FClassField.Button, AHost, [] { return std::make_unique<TKVClassBookData>(); },
                        [this](const TKVSelectedItemDBData &AChosen) {
                            if (AChosen.Select)
                                TakeClass(AChosen.DBId, AChosen.Id, AChosen.Name);
                        }, [this] { ChooseClass(); });
    FProjectEdit->setObjectName(QStringLiteral("ProjectEdit"));
    // The project is fixed by AProjectId, so this field only displays it; ClickFocus also keeps it
    // out of the Tab order.
    FProjectEdit->setReadOnly(true);
    FProjectEdit->setFocusPolicy(Qt::ClickFocus);
    FCountEdit->setObjectName(QStringLiteral("CountEdit"));
    FCountEdit->setToolTip(QStringLiteral("Количество на одно устройство"));
    FCountEdit->SetRule(KVCountRule(QStringLiteral("Требуемое количество")));
    FCountUnitLabel->setObjectName(QStringLiteral("CountUnitLabel"));
    FCountUnitLabel->setMinimumWidth(40);
    FInfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    FTextEdit->setObjectName(QStringLiteral("TextEdit"));
    KVLimitInput(FTextEdit, KVDescriptionLength);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Проект:"), FProjectEdit);
    form->addRow(QStringLiteral("Класс элемента:"), FClassField.Row);
    form->addRow(QStringLiteral("Тип элемента:"), FElementTypeField.Row);
    auto *count = new QHBoxLayout;
    count->setSpacing(6);
    count->addWidget(FCountEdit);
    count->addWidget(FCountUnitLabel);
    count->addStretch(1);
    form->addRow(QStringLiteral("Требуемое количество:"), count);
    form->addRow(QStringLiteral("Элемент в наличии:"), FElementAvailField.Row);
    form->addRow(QString(), FInfoLabel);
    form->addRow(QStringLiteral("Примечание:"), FTextEdit);
    BodyLayout()->addLayout(form);
    BodyLayout()->addStretch(1);

    for (QWidget *input : {static_cast<QWidget *>(FClassField.Edit), static_cast<QWidget *>(FElementTypeField.Edit),
                           static_cast<QWidget *>(FCountEdit), static_cast<QWidget *>(FElementAvailField.Edit),
                           static_cast<QWidget *>(FTextEdit)})
        WatchInput(input);
    // Changed drops these edits while FShowing is set, so values written by the card itself do not
    // mark it modified.
    connect(FCountEdit, &QLineEdit::textEdited, this, &TfrmProjectItemEdit::Changed);
    connect(FTextEdit, &QLineEdit::textEdited, this, &TfrmProjectItemEdit::Changed);
    // A quantity below 0 goes back to 0 as soon as the input is left.
    connect(FCountEdit, &QLineEdit::editingFinished, this, [this] {
        const TKVSiValue value = FCountEdit->Value();
        // An unreadable value (Ok false) is left as typed here; CheckInputs reads it again on
        // save.
        if (value.Ok && value.Value < 0)
            ShowCount(0);
    });
    resize(460, 250);
    setMinimumSize(380, 230);
}

TfrmProjectItemEdit::~TfrmProjectItemEdit() = default;

QString TfrmProjectItemEdit::BookKind() const
{
    return TKVProjectItemBookData::Kind();
}

QString TfrmProjectItemEdit::CardKind() const
{
    return KVProjectItemCardKind();
}

QString TfrmProjectItemEdit::NewCardName() const
{
    return KVProjectItemText::NewProjectItemName();
}

QString TfrmProjectItemEdit::RecordCardName() const
{
    // A stock item also fills the element type name, so the title follows either choice and falls
    // back to the new-line name while neither is set.
    return FProjectItem->ElementTypeName().isEmpty() ? NewCardName() : FProjectItem->ElementTypeName();
}

bool TfrmProjectItemEdit::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    // Beyond the base class's own test, the card depends on any record of its project, on its
    // stock item, and on its element type matched on both database and record ID. An ID of 0 never
    // matches a stock item or an element type, so an empty choice depends on nothing.
    if (TfrmBookEdit::DependsOnRecord(ABookKind, ADBId, AId))
        return true;
    if (ABookKind == TKVProjectItemBookData::ProjectKind())
        return AId == ProjectId();
    if (ABookKind == TKVElementAvailBookData::Kind())
        return AId != 0 && AId == ElementAvailId();
    if (ABookKind == TKVElementTypeBookData::Kind())
        return AId != 0 && AId == ElementTypeId() && ADBId == ElementTypeDBId();
    return false;
}

void TfrmProjectItemEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    FProjectItem = std::make_unique<TKVProjectItem>(AId, FProjectId);
    // A new line starts with a quantity of 1, no remark, no timestamps and no case type name.
    FProjectItem->UpdateData(1, QString(), QDateTime(), QDateTime(), QString());
    // A new line shows its project's name and follows its status; a stored
    // line or a copy reads them with the line.
    TKVProjectState project;
    // If the project cannot be read or is not found, the line keeps the empty name and the status
    // of the fresh record.
    if (KVReadProjectState(Host().Dm(), FProjectId, project) && project.Found)
        FProjectItem->UpdateProjectData(project.Name, project.InProgress);
}

TKVBookResult TfrmProjectItemEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    return KVLoadProjectItem(Host().Dm(), AId, *FProjectItem);
}

void TfrmProjectItemEdit::ShowChoice()
{
    // Every field is derived from the record alone, so ShowChoice can be called after any change.
    const TKVProjectItem &line = *FProjectItem;
    const bool typed = line.ElementTypeId() != 0;
    const bool stocked = line.ElementAvailId() != 0;
    // The class name shows when either a class or an element type is set. For example, class 5
    // with type 0 shows the class, while class 0 with type 0 shows nothing even if a name is still
    // stored.
    FClassField.Edit->setText(typed || line.PIClassId() != 0 ? line.PIClassName() : QString());
    FElementTypeField.Edit->setText(typed ? line.ElementTypeName() : QString());
    // The stock field shows the element type name, which a stock item brings with it.
    FElementAvailField.Edit->setText(stocked ? line.ElementTypeName() : QString());
    // The unit text for both the label and the count edit comes only from the stock item.
    FCountUnitLabel->setText(stocked ? line.UnitCountPrefix() : QString());
    FCountEdit->SetUnitSymbol(stocked ? line.UnitCountPrefix() : QString());
    FInfoLabel->setText(KVProjectItemInfoText(line));
}

void TfrmProjectItemEdit::ShowRecord()
{
    // FShowing brackets the writes so that Changed ignores them.
    FShowing = true;
    FProjectEdit->setText(FProjectItem->ProjectName());
    ShowChoice();
    ShowCount(FProjectItem->Count());
    FTextEdit->setText(FProjectItem->Text());
    FShowing = false;
}

void TfrmProjectItemEdit::SetInputsReadOnly(bool AReadOnly)
{
    FCountEdit->setReadOnly(AReadOnly);
    FTextEdit->setReadOnly(AReadOnly);
    // The pick fields only lose their buttons here; each Take and Clear method checks ReadOnly
    // itself, which covers keys and typed choices.
    FClassField.Button->setEnabled(!AReadOnly);
    FElementTypeField.Button->setEnabled(!AReadOnly);
    FElementAvailField.Button->setEnabled(!AReadOnly);
}

void TfrmProjectItemEdit::PresetNewName(const QString &ANewName)
{
    // A line has no name of its own, so the given name is ignored and the card starts at the stock
    // field.
    Q_UNUSED(ANewName)
    FElementAvailField.Edit->setFocus();
}

void TfrmProjectItemEdit::Changed()
{
    if (!FShowing)
        InputChanged();
}

void TfrmProjectItemEdit::ShowCount(double ACount)
{
    // The value and its display text are set together, with the same number format as the
    // information line.
    FCountEdit->SetValue(ACount, KVElementAvailNumberText(ACount));
}

// ---------------------------------------------------------------- choosing

void TfrmProjectItemEdit::ClearElementAvailData()
{
    // Resets the whole stock part of the line to zero IDs and counts, empty optional numbers and
    // empty strings.
    FProjectItem->UpdateElementAvailData(0, TKVOptionalNumber(), 0, 0, QString(), TKVOptionalNumber(), 0, 0,
                                         QString());
}

void TfrmProjectItemEdit::ChooseClass()
{
    const auto &select = KVCatalogueServices().SelectClass;
    // Nothing happens while the card is read-only or when no class chooser is registered.
    if (ReadOnly() || !select)
        return;
    const TKVSelectedItemDBData chosen = select(Host(), PIClassDBId(), PIClassId(), 0, 0, this);
    if (chosen.Select)
        TakeClass(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmProjectItemEdit::TakeClass(quint32 ADBId, quint32 AId, const QString &AName)
{
    if (ReadOnly())
        return;
    // A new class resets everything below it: the element type (icon -1), the type name and the
    // stock item. This happens even when the same class is chosen again.
    FProjectItem->UpdateClassData(ADBId, AId, AName);
    FProjectItem->UpdateElementTypeData(0, 0, -1);
    FProjectItem->UpdateElementTypeName(QString());
    ClearElementAvailData();
    ShowChoice();
    InputChanged();
}

void TfrmProjectItemEdit::ChooseElementType()
{
    const auto &select = KVCatalogueServices().SelectElementType;
    if (ReadOnly())
        return;
    // Types are chosen within a class, so without a class the focus moves to the class field
    // instead of a dialog opening.
    if (PIClassId() == 0) {
        FClassField.Edit->setFocus();
        return;
    }
    if (!select)
        return;
    // The chooser gets the current type to preselect and the class as its last pair of keys.
    const TKVSelectedItemDBData chosen =
        select(Host(), ElementTypeDBId(), ElementTypeId(), PIClassDBId(), PIClassId(), this);
    if (chosen.Select)
        TakeElementType(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmProjectItemEdit::TakeElementType(quint32 ADBId, quint32 AId, const QString &AName)
{
    if (ReadOnly())
        return;
    // The current icon ID is kept. The stock item is dropped because it was bound to the previous
    // choice.
    FProjectItem->UpdateElementTypeData(ADBId, AId, FProjectItem->ElementTypeIconId());
    FProjectItem->UpdateElementTypeName(AName);
    ClearElementAvailData();
    ShowChoice();
    InputChanged();
}

void TfrmProjectItemEdit::ChooseElementAvail()
{
    if (ReadOnly())
        return;
    const bool typed = ElementTypeId() != 0;
    const TKVSelectedLocalItemDBData chosen =
        KVSelectElementAvail(Host(), ElementAvailId(), typed ? easdmOnElementType : easdmAll,
                             typed ? ElementTypeDBId() : 0, typed ? ElementTypeId() : 0, 0, this);
    if (chosen.Select)
        TakeElementAvail(chosen.Id);
}

void TfrmProjectItemEdit::TakeElementAvail(quint32 AId)
{
    if (ReadOnly() || AId == 0)
        return;
    // The stock item is loaded into the line; on any result but brDone the card is neither redrawn
    // nor marked changed.
    if (KVLoadElementAvailIntoLine(Host().Dm(), AId, *FProjectItem) != brDone)
        return;
    ShowChoice();
    InputChanged();
}

void TfrmProjectItemEdit::ClearClass()
{
    // There is nothing to clear when neither a class nor a type is set.
    if (ReadOnly() || (PIClassId() == 0 && ElementTypeId() == 0))
        return;
    const bool typed = ElementTypeId() != 0;
    FProjectItem->UpdateClassData(0, 0, QString());
    FProjectItem->UpdateElementTypeData(0, 0, -1);
    // The stock item and the type name are dropped only if a type was set. For example, class 5
    // with type 0 loses just its class.
    if (typed) {
        ClearElementAvailData();
        FProjectItem->UpdateElementTypeName(QString());
    }
    ShowChoice();
    InputChanged();
}

void TfrmProjectItemEdit::ClearElementType()
{
    if (ReadOnly() || ElementTypeId() == 0)
        return;
    // The class stays; the stock item goes with the type.
    FProjectItem->UpdateElementTypeData(0, 0, -1);
    ClearElementAvailData();
    FProjectItem->UpdateElementTypeName(QString());
    ShowChoice();
    InputChanged();
}

void TfrmProjectItemEdit::ClearElementAvail()
{
    if (ReadOnly() || ElementAvailId() == 0)
        return;
    ClearElementAvailData();
    // The type name also labels the stock field, so it is erased only when no element type remains
    // to own it.
    if (ElementTypeId() == 0)
        FProjectItem->UpdateElementTypeName(QString());
    ShowChoice();
    InputChanged();
}

// ---------------------------------------------------------------- saving

bool TfrmProjectItemEdit::CheckInputs()
{
    // The project's status is read again, and the result is stored in the record even when saving
    // is refused, so RecordFrozen reflects it afterwards.
    bool inProgress = FProjectItem->ProjectInProgress();
    const bool open = KVProjectOpenForChanges(Host().Dm(), ProjectId(), inProgress);
    FProjectItem->UpdateProjectData(FProjectItem->ProjectName(), inProgress);
    if (!open)
        return false;
    // A line needs either a stock item or both a class and an element type; the focus goes to the
    // first field that is missing.
    if (ElementAvailId() == 0) {
        if (PIClassId() == 0) {
            FClassField.Edit->setFocus();
            return false;
        }
        if (ElementTypeId() == 0) {
            FElementTypeField.Edit->setFocus();
            return false;
        }
    }
    // A quantity below 0 counts as 0, as the input shows once it is left.
    if (!FCountEdit->ReadValue(Host().Messages(), FCheckedCount))
        return false;
    // For example, a typed -2 is saved as 0.
    FCheckedCount = std::max(FCheckedCount, 0.0);
    return true;
}

void TfrmProjectItemEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // The value CheckInputs validated and clamped is reused rather than reading the edit again.
    // Redrawing it under FShowing shows the saved number, such as 0 for -2. The case type name is
    // carried over unchanged.
    const double count = FCheckedCount;
    FShowing = true;
    ShowCount(count);
    FShowing = false;
    FProjectItem->UpdateData(count, FTextEdit->text(), ACreated, AUpdated, FProjectItem->CaseTypeName());
}

bool TfrmProjectItemEdit::UpdateData()
{
    return KVUpdateProjectItem(Host().Dm(), *FProjectItem);
}

bool TfrmProjectItemEdit::InsertData()
{
    return KVInsertProjectItem(Host().Dm(), *FProjectItem);
}

void TfrmProjectItemEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    Q_UNUSED(ADBId)
    bool inProgress = FProjectItem->ProjectInProgress();
    // Opening or copying another line from this card is refused once the project is no longer open
    // for changes.
    if (!KVProjectOpenForChanges(Host().Dm(), ProjectId(), inProgress))
        return;
    KVOpenProjectItemCard(Host(), AId, ACopy, ProjectId());
}

TfrmBookEdit *KVOpenProjectItemCard(TKVBookHost &AHost, quint32 AId, bool ACopy, quint32 AProjectId)
{
    // Project lines are opened with local keys and a DBId of 0; the new card is bound to
    // AProjectId.
    return KVOpenBookCard(AHost, KVProjectItemCardKind(), bkkLocal, 0, AId, ACopy,
                          [&AHost, AProjectId] { return new TfrmProjectItemEdit(AHost, AProjectId); });
}

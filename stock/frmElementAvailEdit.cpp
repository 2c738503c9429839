/*
 * Holds the card editor of one stock item and the functions that open it or change an item's
 * quantity from a list. FElementAvail is the record the card edits. NewRecord, or LoadRecord for
 * an existing item, fills it, ShowRecord copies it into the inputs, and the Set methods change
 * record and inputs together as the user picks a class, type, unit or place. CheckInputs reads the
 * two numbers into FCheckedCount and FCheckedNominal, which TakeInputs then writes into the
 * record, so TakeInputs relies on CheckInputs having succeeded first. UpdateData and InsertData
 * first move an emptied item and then write it. KVQuickChangeCount and KVApplyQuickCount write a
 * new quantity straight from a list, update the open lists and mark an open card through
 * CountChangedHere, so that saving that card later asks a question worded for the case.
 */
#include "stock/frmElementAvailEdit.h"

#include "books/BookInputs.h"
#include "books/ChoiceTyping.h"
#include "books/core/UnitBook.h"
#include "catalogue/core/ClassBook.h"
#include "books/frmUnit.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/SiValueEdit.h"
#include "catalogue/core/ElementTypeBook.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "stock/StockInputs.h"
#include "stock/core/ElementAvailEdit.h"
#include "stock/core/StorageBook.h"
#include "stock/frmChangeCount.h"
#include "stock/frmElementAvail.h"
#include "stock/frmStorage.h"
#include "widgets/KVWindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Longest cell text: it limits the cell input, and TakeInputs cuts the saved cell to this many
// characters.
constexpr int KCellLength = 128;

} // namespace

// A nonzero preset type or place is read into a new item by NewRecord; zero means no preset.
TfrmElementAvailEdit::TfrmElementAvailEdit(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId,
                                           quint32 AStorageId, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FElementAvail(std::make_unique<TKVElementAvail>()),
      FPresetElementTypeDBId(AElementTypeDBId),
      FPresetElementTypeId(AElementTypeId),
      FPresetStorageId(AStorageId)
{
    // Each pick field gives an edit, a button and a row for the form; the first callback opens the
    // chooser, the second clears the field with a zero id.
    const TKVPickField classField = KVMakePickField(
        this, QStringLiteral("Class"), QStringLiteral("класс элемента"), [this] { ChooseClass(); },
        [this] { SetClass(0, 0, QString()); });
    const TKVPickField typeField = KVMakePickField(
        this, QStringLiteral("Type"), QStringLiteral("тип элемента"), [this] { ChooseElementType(); },
        [this] { SetElementType(0, 0, QString()); });
    const TKVPickField countUnitField = KVMakePickField(
        this, QStringLiteral("CountUnit"), QStringLiteral("единицу измерения количества"),
        [this] { ChooseCountUnit(); }, [this] { SetCountUnit(0, 0, QString()); });
    const TKVPickField nominalUnitField = KVMakePickField(
        this, QStringLiteral("NominalUnit"), QStringLiteral("единицу измерения номинала"),
        [this] { ChooseNominalUnit(); }, [this] { SetNominalUnit(0, 0, QString()); });
    const TKVPickField storageField = KVMakePickField(
        this, QStringLiteral("Storage"), QStringLiteral("место хранения"), [this] { ChooseStorage(); },
        [this] { SetStorage(0, QString()); });
    FClassEdit = classField.Edit;
    FClassButton = classField.Button;
    FTypeEdit = typeField.Edit;
    FTypeButton = typeField.Button;
    FCountUnitEdit = countUnitField.Edit;
    FCountUnitButton = countUnitField.Button;
    FNominalUnitEdit = nominalUnitField.Edit;
    FNominalUnitButton = nominalUnitField.Button;
    FStorageEdit = storageField.Edit;
    FStorageButton = storageField.Button;
    // Lets the user type a name into a pick field and choose from the given book. A choice is
    // taken only when the card is not read-only and is a real choice (Select set, Id not 0), so a
    // cancelled or empty choice leaves the field as it was. The type field gets no typing here; it
    // is filled through its chooser only.
    const auto typing = [this, &AHost](QLineEdit *AEdit, QToolButton *AButton, TKVChoiceTyping::TBook ABook,
                                       std::function<void(const TKVSelectedItemDBData &)> ATake,
                                       std::function<void()> AChoose) {
        new TKVChoiceTyping(AEdit, AButton, AHost, std::move(ABook), [this, ATake](const TKVSelectedItemDBData &AChosen) {
            if (!ReadOnly() && AChosen.Select && AChosen.Id != 0)
                ATake(AChosen);
        }, std::move(AChoose));
    };
    typing(FClassEdit, FClassButton, [] { return std::make_unique<TKVClassBookData>(); },
           [this](const TKVSelectedItemDBData &AChosen) { SetClass(AChosen.DBId, AChosen.Id, AChosen.Name); },
           [this] { ChooseClass(); });
    typing(FCountUnitEdit, FCountUnitButton, [] { return std::make_unique<TKVUnitBookData>(); },
           [this](const TKVSelectedItemDBData &AChosen) { SetCountUnit(AChosen.DBId, AChosen.Id, AChosen.Name); },
           [this] { ChooseCountUnit(); });
    typing(FNominalUnitEdit, FNominalUnitButton, [] { return std::make_unique<TKVUnitBookData>(); },
           [this](const TKVSelectedItemDBData &AChosen) { SetNominalUnit(AChosen.DBId, AChosen.Id, AChosen.Name); },
           [this] { ChooseNominalUnit(); });
    typing(FStorageEdit, FStorageButton, [] { return std::make_unique<TKVStorageBookData>(); },
           [this](const TKVSelectedItemDBData &AChosen) { SetStorage(AChosen.Id, AChosen.Name); },
           [this] { ChooseStorage(); });

    FNameEdit = new QLineEdit(this);
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    KVLimitInput(FNameEdit, KVNameLength);
    FMarkingEdit = new QLineEdit(this);
    FMarkingEdit->setObjectName(QStringLiteral("MarkingEdit"));
    KVLimitInput(FMarkingEdit, KVNameLength);
    // The quantity may be negative, as its tooltip says; the rule only names the value in
    // messages.
    FCountEdit = new TKVSiValueEdit(this);
    FCountEdit->setObjectName(QStringLiteral("CountEdit"));
    FCountEdit->setToolTip(QStringLiteral("Количество; можно отрицательное"));
    FCountEdit->SetRule(KVCountRule(QStringLiteral("Количество элементов")));
    FNominalCheck = new QCheckBox(QStringLiteral("Указать номинал"), this);
    FNominalCheck->setObjectName(QStringLiteral("NominalCheck"));
    FNominalEdit = new TKVSiValueEdit(this);
    FNominalEdit->setObjectName(QStringLiteral("NominalEdit"));
    FNominalEdit->SetRule(KVValueRule(QStringLiteral("Номинал")));
    // The cell box takes free text; NoInsert keeps typed text out of the list, which holds only
    // the place's cells that ShowCells loads.
    FCellBox = new QComboBox(this);
    FCellBox->setObjectName(QStringLiteral("CellBox"));
    FCellBox->setEditable(true);
    FCellBox->setInsertPolicy(QComboBox::NoInsert);
    FCellBox->setToolTip(QStringLiteral("Ячейка; Del - очистить"));
    KVLimitInput(FCellBox->lineEdit(), KCellLength);
    FTextEdit = new QLineEdit(this);
    FTextEdit->setObjectName(QStringLiteral("TextEdit"));
    KVLimitInput(FTextEdit, KVDescriptionLength);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Класс элемента:"), classField.Row);
    form->addRow(QStringLiteral("Тип элемента:"), typeField.Row);
    form->addRow(QStringLiteral("Название элемента:"), FNameEdit);
    form->addRow(QStringLiteral("Маркировка:"), FMarkingEdit);
    // Numbers need no full width; they keep the texts' left edge.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("-0000000,000000")) + 12;
    FCountEdit->setMaximumWidth(numberWidth);
    FNominalEdit->setMaximumWidth(numberWidth);
    form->addRow(QStringLiteral("Количество элементов:"), FCountEdit);
    form->addRow(QStringLiteral("Единица измерения кол.:"), countUnitField.Row);
    auto *nominalRow = new QHBoxLayout;
    nominalRow->setSpacing(8);
    nominalRow->addWidget(FNominalCheck);
    nominalRow->addWidget(FNominalEdit);
    nominalRow->addStretch(1);
    // The nominal check and value share one row without a label, under the quantity rows.
    form->addRow(QString(), nominalRow);
    form->addRow(QStringLiteral("Единица измерения ном.:"), nominalUnitField.Row);
    form->addRow(QStringLiteral("Место хранения:"), storageField.Row);
    form->addRow(QStringLiteral("Ячейка места хранения:"), FCellBox);
    form->addRow(QStringLiteral("Примечание:"), FTextEdit);
    BodyLayout()->addLayout(form);
    BodyLayout()->addStretch(1);

    // Every input the user can change, including the cell box's line edit, which is a widget of
    // its own.
    const QList<QWidget *> inputs{FClassEdit,   FTypeEdit,       FNameEdit,     FMarkingEdit,
                                  FCountEdit,   FCountUnitEdit,  FNominalCheck, FNominalEdit,
                                  FNominalUnitEdit, FStorageEdit, FCellBox->lineEdit(), FTextEdit};
    for (QWidget *input : inputs)
        WatchInput(input);

    // A typed free name disables the class and type inputs, so the binding inputs follow each
    // change. While ShowRecord fills the inputs, FShowing skips this; ShowRecord calls
    // UpdateBindingInputs itself once it is done.
    connect(FNameEdit, &QLineEdit::textChanged, this, [this] {
        if (FShowing)
            return;
        UpdateBindingInputs();
        InputChanged();
    });
    // The quantity edit is a line edit, so its text changes report a change like those of the
    // plain texts.
    for (QLineEdit *edit : {FMarkingEdit, static_cast<QLineEdit *>(FCountEdit), FTextEdit})
        connect(edit, &QLineEdit::textChanged, this, &TfrmElementAvailEdit::InputChanged);
    connect(FCellBox, &QComboBox::editTextChanged, this, &TfrmElementAvailEdit::InputChanged);
    connect(FNominalCheck, &QCheckBox::toggled, this, &TfrmElementAvailEdit::InputChanged);
    connect(FNominalEdit, &QLineEdit::textChanged, this, &TfrmElementAvailEdit::InputChanged);
    // A nominal value above 0 means the item has one.
    connect(FNominalEdit, &TKVSiValueEdit::ValueEdited, this, [this](double AValue) {
        // Only a positive value checks the box; typing 0 or clearing the value leaves it as it is,
        // so, for example, 10 checks it and a later 0 does not uncheck it.
        if (AValue > 0)
            FNominalCheck->setChecked(true);
    });
    // Wide enough for long type and place names, as high as the inputs.
    const int height = sizeHint().height();
    resize(500, height);
    setMinimumSize(380, height);
}

TfrmElementAvailEdit::~TfrmElementAvailEdit() = default;

QString TfrmElementAvailEdit::BookKind() const
{
    return TKVElementAvailBookData::Kind();
}

QString TfrmElementAvailEdit::CardKind() const
{
    return KVElementAvailCardKind();
}

QString TfrmElementAvailEdit::NewCardName() const
{
    return KVElementAvailText::NewElementAvailName();
}

// A place is matched by its id alone, an element type by its database id and id together. A zero
// id never matches, so an item without a place or type does not depend on a record whose id is 0.
bool TfrmElementAvailEdit::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    if (TfrmBookEdit::DependsOnRecord(ABookKind, ADBId, AId))
        return true;
    if (ABookKind == TKVStorageBookData::Kind())
        return AId != 0 && AId == FElementAvail->StorageId();
    if (ABookKind == TKVElementTypeBookData::Kind())
        return AId != 0 && AId == FElementAvail->ElementTypeId() && ADBId == FElementAvail->ElementTypeDBId();
    return false;
}

// ---------------------------------------------------------------- reading

void TfrmElementAvailEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    // An existing item keeps only its id here; its data come later from LoadRecord.
    Q_UNUSED(ADBId)
    FElementAvail = std::make_unique<TKVElementAvail>(AId);
    FStorageCellList.clear();
    if (AId != 0)
        return;
    // A new item: the presets, each read on its own, and the first unit.
    TdmMain &dm = Host().Dm();
    // Each preset is read on its own and applied only when its read returns brDone; a failed type
    // read still leaves the place preset and the unit in place.
    if (FPresetElementTypeId != 0) {
        TKVElementAvailTypePreset preset;
        if (KVReadElementAvailTypePreset(dm, FPresetElementTypeDBId, FPresetElementTypeId, preset) == brDone) {
            FElementAvail->UpdateClassData(preset.ClassDBId, preset.ClassId, preset.ClassName);
            FElementAvail->UpdateElementTypeData(FPresetElementTypeDBId, FPresetElementTypeId, preset.TypeName);
        }
    }
    if (FPresetStorageId != 0) {
        QString name;
        QString cells;
        if (KVReadElementAvailStoragePreset(dm, FPresetStorageId, name, cells) == brDone) {
            FElementAvail->UpdateStorageData(FPresetStorageId, name);
            FStorageCellList = cells;
        }
    }
    // A new item starts with the first unit as its count unit, so CheckInputs usually finds one;
    // without any unit the field stays empty.
    TKVUnitRef unit;
    if (KVReadFirstUnit(dm, unit) && unit.Id != 0)
        FElementAvail->UpdateCountUnitData(unit.DBId, unit.Id, unit.Prefix);
}

// Reads the item and its place's cell list from the database; the result tells the caller whether
// it was found.
TKVBookResult TfrmElementAvailEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    return KVLoadElementAvail(Host().Dm(), AId, *FElementAvail, FStorageCellList);
}

// FShowing stays set while the inputs are filled, so the name handler does not react to setText.
void TfrmElementAvailEdit::ShowRecord()
{
    FShowing = true;
    const TKVElementAvail &item = *FElementAvail;
    // A bound item shows its type name in the type input and leaves the free name empty; an
    // unbound one shows the same name as free text. For example, type id 0 with the name "X" gives
    // a name input "X" and an empty type input.
    const bool bound = item.ElementTypeId() != 0;
    FClassEdit->setText(item.EAClassName());
    FTypeEdit->setText(bound ? item.ElementTypeName() : QString());
    FNameEdit->setText(bound ? QString() : item.ElementTypeName());
    FMarkingEdit->setText(item.Marking());
    FCountEdit->SetUnitSymbol(item.UnitPrefixCount());
    FCountEdit->SetValue(item.Count());
    FCountUnitEdit->setText(item.UnitPrefixCount());
    FNominalCheck->setChecked(item.UsageNominal());
    FNominalEdit->SetUnitSymbol(item.UnitPrefixNominal());
    // A nominal that is not used shows 0 instead of a stale stored value.
    FNominalEdit->SetValue(item.UsageNominal() ? item.Nominal() : 0.0);
    FNominalUnitEdit->setText(item.UnitPrefixNominal());
    FStorageEdit->setText(item.StorageName());
    // ShowCells keeps the text already typed, so the item's own cell is set only after the list is
    // rebuilt.
    ShowCells();
    FCellBox->setEditText(item.Cell());
    FTextEdit->setText(item.Text());
    FShowing = false;
    UpdateBindingInputs();
}

// Rebuilds the cell list from FStorageCellList and keeps the cell text the user had. The blocker
// stops clear and addItems from sending editTextChanged and so reporting a change. FShowing is put
// back to its earlier value, so a call from inside ShowRecord leaves it set.
void TfrmElementAvailEdit::ShowCells()
{
    const QString cell = FCellBox->currentText();
    const bool showing = FShowing;
    FShowing = true;
    const QSignalBlocker blocker(FCellBox);
    FCellBox->clear();
    FCellBox->addItems(KVCellListLines(FStorageCellList));
    FCellBox->setEditText(cell);
    FShowing = showing;
}

// An item has either a class and type or a free name. When it is bound, the name input is off and
// class and type are on. When it is unbound with no name, all three are on. When it is unbound
// with a typed name, class and type are off. The buttons also stay off while the inputs are
// read-only.
void TfrmElementAvailEdit::UpdateBindingInputs()
{
    const bool bound = FElementAvail->EAClassId() != 0 || FElementAvail->ElementTypeId() != 0;
    const bool named = !FNameEdit->text().isEmpty();
    const bool editable = !FReadOnlyInputs;
    FNameEdit->setEnabled(!bound);
    FClassEdit->setEnabled(!named || bound);
    FTypeEdit->setEnabled(!named || bound);
    FClassButton->setEnabled(editable && (!named || bound));
    FTypeButton->setEnabled(editable && (!named || bound));
}

void TfrmElementAvailEdit::SetInputsReadOnly(bool AReadOnly)
{
    // Remembered so that UpdateBindingInputs does not turn the class and type buttons back on.
    FReadOnlyInputs = AReadOnly;
    for (QLineEdit *edit : {FNameEdit, FMarkingEdit, static_cast<QLineEdit *>(FCountEdit),
                            static_cast<QLineEdit *>(FNominalEdit), FTextEdit, FCellBox->lineEdit()})
        edit->setReadOnly(AReadOnly);
    // The pick edits themselves are not set read-only here; their buttons are turned off, and the
    // typing callback checks ReadOnly itself.
    for (QToolButton *button :
         {FClassButton, FTypeButton, FCountUnitButton, FNominalUnitButton, FStorageButton})
        button->setEnabled(!AReadOnly);
    FNominalCheck->setEnabled(!AReadOnly);
    FCellBox->setEnabled(!AReadOnly);
}

// Focus goes to the class when it can be chosen and none is set, otherwise to the quantity.
void TfrmElementAvailEdit::PresetNewName(const QString &ANewName)
{
    // The card name of a new item is no type name: the inputs stay as the
    // presets filled them.
    Q_UNUSED(ANewName)
    if (FClassEdit->isEnabled() && FElementAvail->EAClassId() == 0)
        FClassEdit->setFocus();
    else
        FCountEdit->setFocus();
}

// ---------------------------------------------------------------- editing

void TfrmElementAvailEdit::SetClass(quint32 ADBId, quint32 AId, const QString &AName)
{
    // Each Set method does nothing on a read-only card, so nothing changes even when it is called
    // from a chooser or typing.
    if (ReadOnly())
        return;
    // A zero id clears the database id and the name too, whatever was passed.
    FElementAvail->UpdateClassData(AId == 0 ? 0 : ADBId, AId, AId == 0 ? QString() : AName);
    // The type is cleared with each class change, because types are chosen within the class (see
    // ChooseElementType).
    FElementAvail->UpdateElementTypeData(0, 0, QString());
    FClassEdit->setText(FElementAvail->EAClassName());
    FTypeEdit->clear();
    UpdateBindingInputs();
    InputChanged();
}

void TfrmElementAvailEdit::SetElementType(quint32 ADBId, quint32 AId, const QString &AName)
{
    if (ReadOnly())
        return;
    FElementAvail->UpdateElementTypeData(AId == 0 ? 0 : ADBId, AId, AId == 0 ? QString() : AName);
    FTypeEdit->setText(FElementAvail->ElementTypeName());
    UpdateBindingInputs();
    InputChanged();
    // Only a real type brings its nominal default; clearing the type leaves the nominal as it is.
    if (AId != 0)
        ApplyNominalDefault();
}

// Reads the type's default nominal. When the read fails or finds nothing, the card keeps its
// nominal. Otherwise the unit is always set, the value is stored only when the default has one,
// the input shows the value or 0, and the box is checked.
void TfrmElementAvailEdit::ApplyNominalDefault()
{
    TKVNominalDefault nominal;
    if (!KVReadNominalDefault(Host().Dm(), ElementTypeDBId(), ElementTypeId(), nominal) || !nominal.Found)
        return;
    SetNominalUnit(nominal.Unit.DBId, nominal.Unit.Id, nominal.Unit.Prefix);
    if (nominal.Value)
        FElementAvail->UpdateNominalData(*nominal.Value);
    FNominalEdit->SetValue(nominal.Value.value_or(0.0));
    FNominalCheck->setChecked(true);
}

void TfrmElementAvailEdit::SetCountUnit(quint32 ADBId, quint32 AId, const QString &APrefix)
{
    if (ReadOnly())
        return;
    // The quantity stays as typed: the record takes it on saving.
    FElementAvail->UpdateCountUnitData(AId == 0 ? 0 : ADBId, AId, AId == 0 ? QString() : APrefix);
    FCountUnitEdit->setText(FElementAvail->UnitPrefixCount());
    FCountEdit->SetUnitSymbol(FElementAvail->UnitPrefixCount());
    InputChanged();
}

void TfrmElementAvailEdit::SetNominalUnit(quint32 ADBId, quint32 AId, const QString &APrefix)
{
    if (ReadOnly())
        return;
    FElementAvail->UpdateNominalUnitData(AId == 0 ? 0 : ADBId, AId, AId == 0 ? QString() : APrefix);
    FNominalUnitEdit->setText(FElementAvail->UnitPrefixNominal());
    FNominalEdit->SetUnitSymbol(FElementAvail->UnitPrefixNominal());
    // The check follows the unit: choosing a unit turns the nominal on, clearing it turns the
    // nominal off.
    FNominalCheck->setChecked(AId != 0);
    InputChanged();
}

void TfrmElementAvailEdit::SetStorage(quint32 AId, const QString &AName)
{
    if (ReadOnly())
        return;
    FElementAvail->UpdateStorageData(AId, AId == 0 ? QString() : AName);
    FStorageEdit->setText(FElementAvail->StorageName());
    // A new place loads its own cell list; the typed cell text is kept, since ShowCells keeps the
    // current text.
    if (AId == 0) {
        // Without a place there is no cell either.
        FStorageCellList.clear();
        FCellBox->clearEditText();
    } else {
        KVReadStorageCellList(Host().Dm(), AId, FStorageCellList);
    }
    ShowCells();
    InputChanged();
}

void TfrmElementAvailEdit::ChooseClass()
{
    const TKVCatalogueServices &services = KVCatalogueServices();
    // Does nothing while a free name disables the button or when no class chooser is set in the
    // catalogue services; the current class is preselected.
    if (ReadOnly() || !FClassButton->isEnabled() || !services.SelectClass)
        return;
    const TKVSelectedItemDBData chosen = services.SelectClass(Host(), EAClassDBId(), EAClassId(), 0, 0, this);
    if (chosen.Select && chosen.Id != 0)
        SetClass(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmElementAvailEdit::ChooseElementType()
{
    const TKVCatalogueServices &services = KVCatalogueServices();
    if (ReadOnly() || !FTypeButton->isEnabled() || !services.SelectElementType)
        return;
    // The types of the chosen class only: a class comes first.
    if (EAClassId() == 0) {
        FClassEdit->setFocus();
        return;
    }
    // The current type is preselected and the class limits the list.
    const TKVSelectedItemDBData chosen = services.SelectElementType(Host(), ElementTypeDBId(), ElementTypeId(),
                                                                    EAClassDBId(), EAClassId(), this);
    if (chosen.Select && chosen.Id != 0)
        SetElementType(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmElementAvailEdit::ChooseCountUnit()
{
    if (ReadOnly())
        return;
    // The unit chooser's name is taken as the unit prefix shown in the inputs.
    const TKVSelectedItemDBData chosen = KVSelectUnit(Host(), UnitCountDBId(), UnitCountId(), this);
    if (chosen.Select && chosen.Id != 0)
        SetCountUnit(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmElementAvailEdit::ChooseNominalUnit()
{
    if (ReadOnly())
        return;
    const TKVSelectedItemDBData chosen = KVSelectUnit(Host(), UnitNominalDBId(), UnitNominalId(), this);
    if (chosen.Select && chosen.Id != 0)
        SetNominalUnit(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmElementAvailEdit::ChooseStorage()
{
    if (ReadOnly())
        return;
    // Only a real choice changes the place; cancelling keeps it.
    const TKVSelectedLocalItemDBData chosen = KVSelectStorage(Host(), StorageId(), 0, this);
    if (chosen.Select && chosen.Id != 0)
        SetStorage(chosen.Id, chosen.Name);
}

bool TfrmElementAvailEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Del without modifiers clears the cell text and is consumed; Del with modifiers and all
        // other keys go on to the base filter.
        if (AWatched == FCellBox->lineEdit() && key->key() == Qt::Key_Delete
            && key->modifiers() == Qt::NoModifier && !ReadOnly()) {
            FCellBox->clearEditText();
            return true;
        }
    }
    return TfrmBookEdit::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------- checking and saving

bool TfrmElementAvailEdit::CheckInputs()
{
    // The first missing input gets the focus and stops the check, in form order. A free name
    // stands for the class and type. For example, with an empty name, a class and no type, the
    // type input gets the focus and the check fails.
    if (FNameEdit->text().trimmed().isEmpty()) {
        if (EAClassId() == 0) {
            FClassEdit->setFocus();
            return false;
        }
        if (ElementTypeId() == 0) {
            FTypeEdit->setFocus();
            return false;
        }
    }
    if (UnitCountId() == 0) {
        FCountUnitEdit->setFocus();
        return false;
    }
    // A nominal unit is required only while the nominal is turned on.
    if (FNominalCheck->isChecked() && UnitNominalId() == 0) {
        FNominalUnitEdit->setFocus();
        return false;
    }
    // A number that does not read is said so; nothing typed is lost.
    if (!FCountEdit->ReadValue(Host().Messages(), FCheckedCount))
        return false;
    // Reset so that an unused nominal leaves 0 and not a value from an earlier check.
    FCheckedNominal = 0;
    if (FNominalCheck->isChecked() && !FNominalEdit->ReadValue(Host().Messages(), FCheckedNominal))
        return false;
    return true;
}

void TfrmElementAvailEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    TKVElementAvail &item = *FElementAvail;
    // The free name becomes the item's name only when no type is bound; a bound type keeps its own
    // name.
    if (item.ElementTypeId() == 0)
        item.UpdateElementTypeData(0, 0, FNameEdit->text());
    TKVOptionalNumber nominal;
    if (FNominalCheck->isChecked()) {
        nominal = FCheckedNominal;
    } else {
        item.UpdateNominalUnitData(0, 0, QString());
        FNominalUnitEdit->clear();
        FNominalEdit->SetUnitSymbol(QString());
    }
    item.UpdateData(nominal, FCheckedCount, FMarkingEdit->text(), FCellBox->currentText().left(KCellLength),
                    FTextEdit->text(), ACreated, AUpdated);
}

// KVMoveEmptiedItem decides, from the new quantity and the current place, whether the item moves;
// when it does not, nothing changes here.
void TfrmElementAvailEdit::MoveIfEmptied()
{
    TdmMain &dm = Host().Dm();
    if (!KVMoveEmptiedItem(dm, Host().Messages(), FElementAvail->Count(), FElementAvail->StorageId()))
        return;
    // The item goes to the place for emptied stock; its cell stays.
    FElementAvail->UpdateStorageData(dm.StorageForEmptyId(), dm.StorageForEmptyName());
    FStorageEdit->setText(FElementAvail->StorageName());
    // The cell list is read again for the new place so the box offers its cells.
    KVReadStorageCellList(dm, FElementAvail->StorageId(), FStorageCellList);
    ShowCells();
}

bool TfrmElementAvailEdit::UpdateData()
{
    // The move comes before the write, so the new place is saved with the quantity.
    MoveIfEmptied();
    const TKVBookResult result = KVUpdateElementAvail(Host().Dm(), *FElementAvail);
    if (result == brNotFound) {
        // Deleted meanwhile: nothing is saved, and no window shows it any longer.
        Host().Messages().ShowMessage(KVBookText::LocalNotFound(Id()), mtError, mbOK);
        KVNotifyBookLists(Host(), BookKind(), 0, Id(), iatDelete);
    }
    // Any result other than brDone, not found included, makes the save fail.
    return result == brDone;
}

bool TfrmElementAvailEdit::InsertData()
{
    MoveIfEmptied();
    return KVInsertElementAvail(Host().Dm(), *FElementAvail);
}

void TfrmElementAvailEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    Q_UNUSED(ADBId)
    KVOpenElementAvailCard(Host(), AId, ACopy);
}

// After a save the card's own data are stored, so a later save asks the usual question.
void TfrmElementAvailEdit::RecordSaved()
{
    FChangedHere = QDateTime();
}

// A new card has no stored quantity to clash with. An unmodified card is reloaded and needs no
// mark when the reload works. An edited card, or one whose reload fails, remembers the moment so
// that OverwriteQuestion can tell this change apart from others.
void TfrmElementAvailEdit::CountChangedHere(const QDateTime &AMoment)
{
    if (Id() == 0)
        return;
    if (!ModifedData() && ReloadRecord()) {
        FChangedHere = QDateTime();
        return;
    }
    FChangedHere = AMoment;
}

// The special question comes only when the stored update time equals the remembered moment. For
// example, a quick change at moment M sets FChangedHere to M; saving then finds M stored and asks
// this question. A later change from another seat stores another time and gets the base question.
QString TfrmElementAvailEdit::OverwriteQuestion(const QDateTime &AStoredUpdated) const
{
    // A later change (another seat) is another user's.
    if (!FChangedHere.isValid() || AStoredUpdated != FChangedHere)
        return TfrmBookEdit::OverwriteQuestion(AStoredUpdated);
    return QStringLiteral("После открытия карточки количество этого элемента в наличии было изменено в программе "
                          "(списание по проекту или изменение количества).\n"
                          "Сохранить карточку и записать количество из неё поверх этого изменения?");
}

// ---------------------------------------------------------------- openers

TfrmBookEdit *KVOpenElementAvailCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag,
                                     quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AStorageId)
{
    // Without a database connection no card opens and nullptr is returned.
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // Only a new card (AId 0) takes the presets; an existing item, or a copy of one, uses the
    // constructor without them.
    const bool presets = AId == 0;
    return KVOpenBookCard(AHost, KVElementAvailCardKind(), bkkLocal, 0, AId, ACreateCopyFlag, [&] {
        return presets ? new TfrmElementAvailEdit(AHost, AElementTypeDBId, AElementTypeId, AStorageId)
                       : new TfrmElementAvailEdit(AHost);
    });
}

// Finds the open card of this item by its registry key; when no card is open, nothing happens.
void KVElementAvailCountChangedHere(TKVBookHost &AHost, quint32 AId, const QDateTime &AMoment)
{
    TKVWindowKey key;
    key.Kind = KVElementAvailCardKind();
    key.Owner = TKVWindowKey::LocalOwner(AId);
    if (auto *card = qobject_cast<TfrmElementAvailEdit *>(AHost.Registry().Find(key)))
        card->CountChangedHere(AMoment);
}

bool KVApplyQuickCount(T_frmElementAvail &AFrame, quint32 AId, double ACount)
{
    TKVBookHost &host = AFrame.Host();
    TdmMain &dm = host.Dm();
    // Works only on an item the frame's list holds; otherwise nothing is written and false is
    // returned.
    const int row = AFrame.ElementAvailData().IndexOfKey(KVLocalKey(AId));
    if (row < 0)
        return false;
    const quint32 storageId = AFrame.ElementAvailData().Item(row).StorageId();
    // The move is decided from the new quantity and the item's current place; with no move, 0 is
    // passed as the new place.
    const bool move = KVMoveEmptiedItem(dm, host.Messages(), ACount, storageId);
    // The same moment goes to the database write and to the open card, where OverwriteQuestion
    // compares it with the stored update time.
    const QDateTime moment = QDateTime::currentDateTime();
    const TKVBookResult result =
        KVChangeElementAvailCount(dm, AId, ACount, move ? dm.StorageForEmptyId() : 0, moment);
    if (result == brNotFound) {
        // Deleted meanwhile: no window keeps showing it.
        host.Messages().ShowMessage(KVBookText::LocalNotFound(AId), mtError, mbOK);
        KVNotifyBookLists(host, TKVElementAvailBookData::Kind(), 0, AId, iatDelete);
        return false;
    }
    if (result != brDone)
        return false;
    KVElementAvailCountChangedHere(host, AId, moment);
    // A moved item changes place, so every window re-reads it rather than changing one row.
    if (move) {
        // It leaves the windows of its old place and enters those of the new one.
        KVRefreshElementAvailInRB(host, AId);
        return true;
    }
    // The quantity and the revision change in place in every window that
    // shows the item; a revision date search re-reads it, as the new
    // revision may take it out of the search.
    AFrame.UpdateItemCount(AId, ACount, moment);
    const QList<QWidget *> windows = host.Registry().WindowsOfKind(KVElementAvailWindowKind());
    for (QWidget *window : windows) {
        auto *list = qobject_cast<TfrmElementAvail *>(window);
        T_frmElementAvail *frame = list ? list->ElementAvailFrame() : nullptr;
        // Its own frame is already updated, and windows that are not stock lists are skipped.
        if (!frame || frame == &AFrame)
            continue;
        if (frame->ListSelectDataMode() == easdmOnRevDate)
            frame->ExternalUpdateItemListByPKey(0, AId, iatChange);
        else
            frame->UpdateItemCount(AId, ACount, moment);
    }
    return true;
}

// Opens the quantity dialog on the selected item's current quantity; the dialog edits count
// through its pointer. Cancelling writes nothing and returns false; accepting goes on to
// KVApplyQuickCount.
bool KVQuickChangeCount(T_frmElementAvail &AFrame, quint32 AId)
{
    const int row = AFrame.ElementAvailData().IndexOfKey(KVLocalKey(AId));
    if (row < 0)
        return false;
    const TKVElementAvail &item = AFrame.ElementAvailData().Item(row);
    double count = item.Count();
    TKVBookHost &host = AFrame.Host();
    // The host's dialog parent is used when it has one, else the frame's window.
    TfrmChangeCount dialog(host.Messages(), &count, KVElementAvailText::CountCaption(), item.UnitPrefixCount(),
                           host.DialogParent() ? host.DialogParent() : AFrame.window());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return KVApplyQuickCount(AFrame, AId, count);
}

/*
 * Implements the price card, which edits one element price: its class, element type, supplier,
 * optional price and note. The base card drives it in order. NewRecord or LoadRecord fills
 * FElementSupplier, and ShowRecord copies the record into the inputs. The Set and Choose methods
 * write picks straight into the record. On save, CheckInputs validates and keeps the parsed price
 * in FCheckedPrice, TakeInputs puts the price and note into the record, and UpdateData or
 * InsertData stores it. Class and type can be picked only while the price is unsaved and the
 * inputs are writable; the supplier can be changed whenever the inputs are writable.
 */
#include "suppliers/frmElementSupplierEdit.h"

#include "books/BookInputs.h"
#include "books/ChoiceTyping.h"
#include "catalogue/core/ClassBook.h"
#include "suppliers/core/SupplierBook.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/SiValueEdit.h"
#include "catalogue/core/ElementTypeBook.h"
#include "core/dmMain.h"
#include "stock/StockInputs.h"
#include "suppliers/core/ElementSupplierBook.h"
#include "suppliers/core/SupplierBook.h"
#include "suppliers/frmSupplier.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// A price as the card shows it: two decimals with the regional comma, no
// group separators (the input reads none).
QString PriceText(double APrice)
{
    // For example, 1234.5 becomes "1234,50" in a locale with a decimal comma.
    QLocale locale = KVBookLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(APrice, 'f', 2);
}

} // namespace

TfrmElementSupplierEdit::TfrmElementSupplierEdit(TKVBookHost &AHost, quint32 AElementTypeDBId,
                                                 quint32 AElementTypeId, quint32 ASupplierId,
                                                 quint32 AESClassDBId, quint32 AESClassId, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FElementSupplier(std::make_unique<TKVElementSupplier>()),
      FPresetElementTypeDBId(AElementTypeDBId),
      FPresetElementTypeId(AElementTypeId),
      FPresetSupplierId(ASupplierId),
      FPresetClassDBId(AESClassDBId),
      FPresetClassId(AESClassId)
{
    // Each pick field gets a choose callback and a clear callback. Clearing calls the setter with
    // zeros, and the setter then also empties the DBID and the name.
    const TKVPickField classField = KVMakePickField(
        this, QStringLiteral("Class"), QStringLiteral("класс элемента"), [this] { ChooseClass(); },
        [this] { SetClass(0, 0, QString()); });
    const TKVPickField typeField = KVMakePickField(
        this, QStringLiteral("Type"), QStringLiteral("тип элемента"), [this] { ChooseElementType(); },
        [this] { SetElementType(0, 0, QString()); });
    const TKVPickField supplierField = KVMakePickField(
        this, QStringLiteral("Supplier"), QStringLiteral("поставщика"), [this] { ChooseSupplier(); },
        [this] { SetSupplier(0, QString()); });
    FClassEdit = classField.Edit;
    FClassButton = classField.Button;
    FTypeEdit = typeField.Edit;
    FTypeButton = typeField.Button;
    FSupplierEdit = supplierField.Edit;
    FSupplierButton = supplierField.Button;
    // A typed class is applied only when the card is writable, the type is still pickable and a
    // real row was chosen.
    new TKVChoiceTyping(FClassEdit, FClassButton, AHost, [] { return std::make_unique<TKVClassBookData>(); },
                        [this](const TKVSelectedItemDBData &AChosen) {
                            if (!ReadOnly() && TypePickable() && AChosen.Select && AChosen.Id != 0)
                                SetClass(AChosen.DBId, AChosen.Id, AChosen.Name);
                        }, [this] { ChooseClass(); });
    // Unlike the class, a typed supplier needs no TypePickable check, so the supplier can still be
    // changed after a save.
    new TKVChoiceTyping(FSupplierEdit, FSupplierButton, AHost, [] { return std::make_unique<TKVSupplierBookData>(); },
                        [this](const TKVSelectedItemDBData &AChosen) {
                            if (!ReadOnly() && AChosen.Select && AChosen.Id != 0)
                                SetSupplier(AChosen.Id, AChosen.Name);
                        }, [this] { ChooseSupplier(); });

    FPriceCheck = new QCheckBox(QStringLiteral("Указать цену"), this);
    FPriceCheck->setObjectName(QStringLiteral("PriceCheck"));
    FPriceEdit = new TKVSiValueEdit(this);
    FPriceEdit->setObjectName(QStringLiteral("PriceEdit"));
    FPriceEdit->SetRule(KVPriceRule(QStringLiteral("Цена")));
    // The limit is formatted with PriceText, so the tooltip matches how prices are shown.
    FPriceEdit->setToolTip(QStringLiteral("Цена, не больше %1").arg(PriceText(KVPriceInputLimit)));
    FPriceEdit->setAlignment(Qt::AlignRight);
    // The minimum width fits ten digits, a comma and two decimals, plus 16 pixels.
    FPriceEdit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000,00")) + 16);
    // The currency name is read once, when the card is built.
    FCurrencyLabel = new QLabel(Host().Dm().GetCurrencyName(), this);
    FCurrencyLabel->setObjectName(QStringLiteral("CurrencyLabel"));
    FTextEdit = new QLineEdit(this);
    FTextEdit->setObjectName(QStringLiteral("TextEdit"));
    KVLimitInput(FTextEdit, KVDescriptionLength);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Класс элемента:"), classField.Row);
    form->addRow(QStringLiteral("Тип элемента:"), typeField.Row);
    form->addRow(QStringLiteral("Поставщик:"), supplierField.Row);
    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(8);
    priceRow->addWidget(FPriceCheck);
    priceRow->addWidget(FPriceEdit);
    priceRow->addWidget(FCurrencyLabel);
    priceRow->addStretch(1);
    form->addRow(QStringLiteral("Цена:"), priceRow);
    form->addRow(QStringLiteral("Примечание:"), FTextEdit);
    BodyLayout()->addLayout(form);
    BodyLayout()->addStretch(1);

    // Each input is handed to the base card's WatchInput.
    for (QWidget *input : QList<QWidget *>{FClassEdit, FTypeEdit, FSupplierEdit, FPriceCheck, FPriceEdit, FTextEdit})
        WatchInput(input);
    connect(FPriceCheck, &QCheckBox::toggled, this, &TfrmElementSupplierEdit::InputChanged);
    connect(FPriceEdit, &QLineEdit::textChanged, this, &TfrmElementSupplierEdit::InputChanged);
    // A positive value ticks the box. Zero or a negative value leaves the box as it is, so
    // clearing the price never unticks it.
    connect(FPriceEdit, &TKVSiValueEdit::ValueEdited, this, [this](double AValue) {
        // A price above 0 means the price is given.
        if (AValue > 0)
            FPriceCheck->setChecked(true);
    });
    connect(FTextEdit, &QLineEdit::textChanged, this, &TfrmElementSupplierEdit::InputChanged);
    // The default and minimum heights are both the size hint's height; only the width differs, 460
    // by default and at least 360.
    const int height = sizeHint().height();
    resize(460, height);
    setMinimumSize(360, height);
}

TfrmElementSupplierEdit::~TfrmElementSupplierEdit() = default;

QString TfrmElementSupplierEdit::BookKind() const
{
    return TKVElementSupplierBookData::Kind();
}

QString TfrmElementSupplierEdit::CardKind() const
{
    return KVElementSupplierCardKind();
}

QString TfrmElementSupplierEdit::NewCardName() const
{
    return KVElementSupplierText::NewElementSupplierName();
}

// The supplier is matched by id alone, while the element type needs both its DBID and its id. Zero
// ids never match, and any other book kind answers false once the base check has declined.
bool TfrmElementSupplierEdit::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    if (TfrmBookEdit::DependsOnRecord(ABookKind, ADBId, AId))
        return true;
    const TKVElementSupplier &price = *FElementSupplier;
    if (ABookKind == TKVSupplierBookData::Kind())
        return AId != 0 && AId == price.SupplierId();
    if (ABookKind == TKVElementTypeBookData::Kind())
        return AId != 0 && AId == price.ElementTypeId() && ADBId == price.ElementTypeDBId();
    return false;
}

// ---------------------------------------------------------------- reading

void TfrmElementSupplierEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    FElementSupplier = std::make_unique<TKVElementSupplier>(AId);
    if (AId != 0)
        return;
    // A new price: 0 and given, and the presets, each read on its own (a
    // preset that is gone is left empty).
    FElementSupplier->UpdateData(QVariant(0.0), QString(), QDateTime(), QDateTime(), -1);
    TdmMain &dm = Host().Dm();
    // A type preset wins over a class preset, and the supplier preset is read independently of
    // both. For example, a card opened from a supplier view reads only the supplier preset.
    if (FPresetElementTypeId != 0)
        KVReadElementSupplierTypePreset(dm, FPresetElementTypeDBId, FPresetElementTypeId, *FElementSupplier);
    else if (FPresetClassId != 0)
        KVReadElementSupplierClassPreset(dm, FPresetClassDBId, FPresetClassId, *FElementSupplier);
    if (FPresetSupplierId != 0)
        KVReadElementSupplierSupplierPreset(dm, FPresetSupplierId, *FElementSupplier);
}

TKVBookResult TfrmElementSupplierEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    return KVLoadElementSupplier(Host().Dm(), AId, *FElementSupplier);
}

void TfrmElementSupplierEdit::ShowRecord()
{
    const TKVElementSupplier &price = *FElementSupplier;
    FClassEdit->setText(price.ESClassName());
    FTypeEdit->setText(price.ElementTypeName());
    FSupplierEdit->setText(price.SupplierName());
    // The stored price as it is, also one the field would refuse: saving
    // the note alone writes it back unchanged.
    const double shown = price.UsagePrice() ? price.Price() : 0.0;
    FPriceEdit->SetValue(shown, PriceText(shown));
    FPriceCheck->setChecked(price.UsagePrice());
    FTextEdit->setText(price.Text());
    // The pickers are updated after the fields, so the buttons follow the id that was just loaded.
    UpdatePickers();
}

bool TfrmElementSupplierEdit::TypePickable() const
{
    // This becomes false once the record has a non-zero id, that is, once it has been loaded or
    // saved.
    return !FReadOnlyInputs && FElementSupplier->Id() == 0;
}

void TfrmElementSupplierEdit::UpdatePickers()
{
    const bool pickable = TypePickable();
    // The fields stay readable; only picking and clearing stop.
    FClassButton->setEnabled(pickable);
    FTypeButton->setEnabled(pickable);
    // The supplier button ignores the id and follows only the read-only flag.
    FSupplierButton->setEnabled(!FReadOnlyInputs);
}

void TfrmElementSupplierEdit::SetInputsReadOnly(bool AReadOnly)
{
    // The flag is stored before UpdatePickers reads it.
    FReadOnlyInputs = AReadOnly;
    FPriceCheck->setEnabled(!AReadOnly);
    FPriceEdit->setReadOnly(AReadOnly);
    FTextEdit->setReadOnly(AReadOnly);
    UpdatePickers();
}

void TfrmElementSupplierEdit::PresetNewName(const QString &ANewName)
{
    // The card name of a new price is no input: the focus goes to the
    // first field still to be filled.
    Q_UNUSED(ANewName)
    if (FElementSupplier->ESClassId() == 0)
        FClassEdit->setFocus();
    else if (FElementSupplier->ElementTypeId() == 0)
        FTypeEdit->setFocus();
    else if (FElementSupplier->SupplierId() == 0)
        FSupplierEdit->setFocus();
    else
        FPriceEdit->setFocus();
}

// ---------------------------------------------------------------- editing

void TfrmElementSupplierEdit::SetClass(quint32 ADBId, quint32 AId, const QString &AName)
{
    // The guard is repeated here because the clear callbacks of the pick fields call this method
    // directly.
    if (ReadOnly() || !TypePickable())
        return;
    // A zero id also drops the DBID and the name, so SetClass(5, 0, "X") stores 0, 0 and an empty
    // name.
    FElementSupplier->UpdateClassData(AId == 0 ? 0 : ADBId, AId, AId == 0 ? QString() : AName);
    // A new class always empties the type, because types are picked within a class.
    FElementSupplier->UpdateElementTypeData(0, 0, QString());
    FClassEdit->setText(FElementSupplier->ESClassName());
    FTypeEdit->clear();
    InputChanged();
}

void TfrmElementSupplierEdit::SetElementType(quint32 ADBId, quint32 AId, const QString &AName)
{
    if (ReadOnly() || !TypePickable())
        return;
    FElementSupplier->UpdateElementTypeData(AId == 0 ? 0 : ADBId, AId, AId == 0 ? QString() : AName);
    FTypeEdit->setText(FElementSupplier->ElementTypeName());
    InputChanged();
}

void TfrmElementSupplierEdit::SetSupplier(quint32 AId, const QString &AName)
{
    if (ReadOnly())
        return;
    FElementSupplier->UpdateSupplierData(AId, AId == 0 ? QString() : AName);
    FSupplierEdit->setText(FElementSupplier->SupplierName());
    InputChanged();
}

void TfrmElementSupplierEdit::ChooseClass()
{
    const TKVCatalogueServices &services = KVCatalogueServices();
    // If the catalogue services offer no SelectClass, nothing happens.
    if (ReadOnly() || !TypePickable() || !services.SelectClass)
        return;
    // The current class is passed in as the dialog's starting selection.
    const TKVSelectedItemDBData chosen = services.SelectClass(Host(), GetESClassDBId(), GetESClassId(), 0, 0, this);
    if (chosen.Select && chosen.Id != 0)
        SetClass(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmElementSupplierEdit::ChooseElementType()
{
    const TKVCatalogueServices &services = KVCatalogueServices();
    if (ReadOnly() || !TypePickable() || !services.SelectElementType)
        return;
    // The types of the chosen class only: a class comes first.
    if (GetESClassId() == 0) {
        FClassEdit->setFocus();
        return;
    }
    // The current class restricts the dialog to that class's types.
    const TKVSelectedItemDBData chosen = services.SelectElementType(
        Host(), GetElementTypeDBId(), GetElementTypeId(), GetESClassDBId(), GetESClassId(), this);
    if (chosen.Select && chosen.Id != 0)
        SetElementType(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmElementSupplierEdit::ChooseSupplier()
{
    if (ReadOnly())
        return;
    const TKVSelectedLocalItemDBData chosen = KVSelectSupplier(Host(), GetSupplierId(), this);
    if (chosen.Select && chosen.Id != 0)
        SetSupplier(chosen.Id, chosen.Name);
}

// ---------------------------------------------------------------- saving

bool TfrmElementSupplierEdit::CheckInputs()
{
    // The checks follow the order of the fields and focus the first one that is missing. None of
    // them shows a message.
    if (GetESClassId() == 0) {
        FClassEdit->setFocus();
        return false;
    }
    if (GetElementTypeId() == 0) {
        FTypeEdit->setFocus();
        return false;
    }
    if (GetSupplierId() == 0) {
        FSupplierEdit->setFocus();
        return false;
    }
    // The value is reset first, so an unticked price leaves it at 0.
    FCheckedPrice = 0;
    // The price is parsed and checked only when the box is ticked. ReadValue reports its own
    // errors through Messages.
    return !FPriceCheck->isChecked() || FPriceEdit->ReadValue(Host().Messages(), FCheckedPrice);
}

void TfrmElementSupplierEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // An unticked box stores a null QVariant. A ticked box uses the value kept by CheckInputs, so
    // CheckInputs must run first.
    const QVariant price = FPriceCheck->isChecked() ? QVariant(FCheckedPrice) : QVariant();
    // The element type's icon id is carried over unchanged.
    FElementSupplier->UpdateData(price, FTextEdit->text(), ACreated, AUpdated,
                                 FElementSupplier->ElementTypeIconId());
}

bool TfrmElementSupplierEdit::UpdateData()
{
    return KVUpdateElementSupplier(Host().Dm(), *FElementSupplier);
}

bool TfrmElementSupplierEdit::InsertData()
{
    return KVInsertElementSupplier(Host().Dm(), *FElementSupplier);
}

void TfrmElementSupplierEdit::RecordSaved()
{
    // A price once stored keeps its element type.
    UpdatePickers();
}

void TfrmElementSupplierEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // A card opened from this card, such as a copy, gets no presets.
    Q_UNUSED(ADBId)
    KVOpenElementSupplierCard(Host(), AId, ACopy);
}

// ---------------------------------------------------------------- opener

TfrmBookEdit *KVOpenElementSupplierCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag,
                                        quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 ASupplierId,
                                        quint32 AESClassDBId, quint32 AESClassId)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // Only a new card takes the presets; opening or copying an existing price uses the plain
    // constructor.
    const bool presets = AId == 0;
    return KVOpenBookCard(AHost, KVElementSupplierCardKind(), bkkLocal, 0, AId, ACreateCopyFlag, [&] {
        return presets ? new TfrmElementSupplierEdit(AHost, AElementTypeDBId, AElementTypeId, ASupplierId,
                                                     AESClassDBId, AESClassId)
                       : new TfrmElementSupplierEdit(AHost);
    });
}

/*
 * Provides the edit card for one analogue statement, which pairs a primary element type with an
 * analogue element type and grades how alike they are. The card keeps a single TKVElementAnalog
 * record as its only state: the base card calls NewRecord or LoadRecord, then ShowRecord copies
 * the record into the inputs. The class and type inputs for each side are read-only. They change
 * only through ChooseClass, ChooseElementType, ClearClass and ClearElementType, which write ids
 * and names straight into the record. The grades and the remark are read back in TakeInputs, just
 * before the record is inserted or updated.
 */
#include "catalogue/frmElementAnalogEdit.h"

#include "books/BookInputs.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/core/ElementAnalogBook.h"
#include "catalogue/frmElementAnalog.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "model/CatalogueEnums.h"
#include "model/KVTypes.h"
#include "model/RecordHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Creates a combo box owned by AParent and filled with ACaptions. A grade's item index is what
// ShowRecord and TakeInputs pass to and from the record.
QComboBox *GradeBox(QWidget *AParent, const QString &AName, const QStringList &ACaptions)
{
    auto *box = new QComboBox(AParent);
    box->setObjectName(AName);
    box->addItems(ACaptions);
    box->setMinimumWidth(200);
    return box;
}

// Lays out a picker row. The edit takes all the extra width (stretch 1), and the button stays at
// its natural size beside it.
QHBoxLayout *Picker(QLineEdit *AEdit, QToolButton *AButton)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(AEdit, 1);
    row->addWidget(AButton);
    return row;
}

} // namespace

// FElementAnalog starts as an empty (0, 0) record, so the header's accessors and DependsOnRecord
// can dereference it before the first NewRecord or LoadRecord runs.
TfrmElementAnalogEdit::TfrmElementAnalogEdit(TKVBookHost &AHost, quint32 APrimaryElementTypeDBId,
                                             quint32 APrimaryElementTypeId, quint32 AAnalogElementTypeDBId,
                                             quint32 AAnalogElementTypeId, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FInitPrimaryDBId(APrimaryElementTypeDBId),
      FInitPrimaryId(APrimaryElementTypeId),
      FInitAnalogDBId(AAnalogElementTypeDBId),
      FInitAnalogId(AAnalogElementTypeId),
      FElementAnalog(std::make_unique<TKVElementAnalog>(0, 0)),
      FFunctionalBox(GradeBox(this, QStringLiteral("FunctionalBox"), KVSimilalFunctionalTypeCaptions())),
      FFeaturesBox(GradeBox(this, QStringLiteral("FeaturesBox"), KVSimilalFeaturesTypeCaptions())),
      FCaseBox(GradeBox(this, QStringLiteral("CaseBox"), KVSimilalCaseTypeCaptions())),
      FPinoutBox(GradeBox(this, QStringLiteral("PinoutBox"), KVSimilalPinoutTypeCaptions())),
      FTextEdit(new QLineEdit(this))
{
    // names is indexed by the side value, so it relies on sdPrimary being 0 and sdAnalog being 1.
    const char *names[2] = {"Primary", "Analog"};
    for (int side = sdPrimary; side <= sdAnalog; ++side) {
        TSideInputs &inputs = FSides[side];
        const QString prefix = QLatin1String(names[side]);
        inputs.ClassEdit = new QLineEdit(this);
        inputs.ClassEdit->setObjectName(prefix + QStringLiteral("ClassEdit"));
        inputs.ClassEdit->setReadOnly(true);
        inputs.ClassEdit->setToolTip(QStringLiteral("Enter — выбрать класс, Del — убрать"));
        inputs.ClassButton = new QToolButton(this);
        inputs.ClassButton->setObjectName(prefix + QStringLiteral("ClassButton"));
        inputs.ClassButton->setText(QStringLiteral("..."));
        inputs.ClassButton->setToolTip(QStringLiteral("Выбрать класс"));
        inputs.TypeEdit = new QLineEdit(this);
        inputs.TypeEdit->setObjectName(prefix + QStringLiteral("TypeEdit"));
        inputs.TypeEdit->setReadOnly(true);
        inputs.TypeEdit->setToolTip(QStringLiteral("Enter — выбрать тип элемента, Del — убрать"));
        inputs.TypeButton = new QToolButton(this);
        inputs.TypeButton->setObjectName(prefix + QStringLiteral("TypeButton"));
        inputs.TypeButton->setText(QStringLiteral("..."));
        inputs.TypeButton->setToolTip(QStringLiteral("Выбрать тип элемента"));
        const auto s = TSide(side);
        // The side is captured by value, so each button acts only on its own row.
        connect(inputs.ClassButton, &QToolButton::clicked, this, [this, s] { ChooseClass(s); });
        connect(inputs.TypeButton, &QToolButton::clicked, this, [this, s] { ChooseElementType(s); });
        // The side edits are not connected to InputChanged. The pickers and clearers call it
        // themselves after changing the record, and eventFilter below handles Enter and Del on
        // these edits.
        WatchInput(inputs.ClassEdit);
        WatchInput(inputs.TypeEdit);
    }
    FTextEdit->setObjectName(QStringLiteral("TextEdit"));
    // Caps the remark at KVDescriptionLength characters.
    KVLimitInput(FTextEdit, KVDescriptionLength);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Класс осн. элемента:"),
                 Picker(FSides[sdPrimary].ClassEdit, FSides[sdPrimary].ClassButton));
    form->addRow(QStringLiteral("Тип осн. элемента:"),
                 Picker(FSides[sdPrimary].TypeEdit, FSides[sdPrimary].TypeButton));
    form->addRow(QStringLiteral("Класс элемента:"), Picker(FSides[sdAnalog].ClassEdit, FSides[sdAnalog].ClassButton));
    form->addRow(QStringLiteral("Тип элемента:"), Picker(FSides[sdAnalog].TypeEdit, FSides[sdAnalog].TypeButton));
    form->addRow(QStringLiteral("Схожесть функционала:"), FFunctionalBox);
    form->addRow(QStringLiteral("Схожесть характеристик:"), FFeaturesBox);
    form->addRow(QStringLiteral("Схожесть корпусировки:"), FCaseBox);
    form->addRow(QStringLiteral("Схожесть распиновки:"), FPinoutBox);
    form->addRow(QStringLiteral("Примечание:"), FTextEdit);
    BodyLayout()->addLayout(form);
    BodyLayout()->addStretch(1);

    // Changing a grade or the remark marks the card as changed through InputChanged.
    for (QComboBox *box : {FFunctionalBox, FFeaturesBox, FCaseBox, FPinoutBox}) {
        WatchInput(box);
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmElementAnalogEdit::InputChanged);
    }
    WatchInput(FTextEdit);
    connect(FTextEdit, &QLineEdit::textChanged, this, &TfrmElementAnalogEdit::InputChanged);
    resize(500, 330);
    setMinimumSize(400, 300);
}

TfrmElementAnalogEdit::~TfrmElementAnalogEdit() = default;

QString TfrmElementAnalogEdit::BookKind() const
{
    return TKVElementAnalogBookData::Kind();
}

QString TfrmElementAnalogEdit::CardKind() const
{
    return KVElementAnalogCardKind();
}

// Both the DBId and the Id must match, on either side. Element-type changes are tested against the
// type pairs, and class changes against the class pairs. Any other book kind is left to the base
// card.
bool TfrmElementAnalogEdit::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    const TKVElementAnalog &r = *FElementAnalog;
    if (ABookKind == TKVElementAnalogBookData::ElementTypeKind())
        return (r.PrimaryElementTypeId() == AId && r.PrimaryElementTypeDBId() == ADBId)
               || (r.AnalogElementTypeId() == AId && r.AnalogElementTypeDBId() == ADBId);
    if (ABookKind == TKVElementAnalogBookData::ClassKind())
        return (r.PrimaryElementTypeClassId() == AId && r.PrimaryElementTypeClassDBId() == ADBId)
               || (r.AnalogElementTypeClassId() == AId && r.AnalogElementTypeClassDBId() == ADBId);
    return TfrmBookEdit::DependsOnRecord(ABookKind, ADBId, AId);
}

void TfrmElementAnalogEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    // Replaces any previous record, so nothing from an earlier statement leaks into the new one.
    FElementAnalog = std::make_unique<TKVElementAnalog>(ADBId, AId);
    // Both sides start from the constructor's type pairs with empty names. The lookup below runs
    // only when AId is 0 and a primary element type was given.
    FElementAnalog->UpdatePrimaryElementTypeData(FInitPrimaryDBId, FInitPrimaryId, QString());
    FElementAnalog->UpdateAnalogElementTypeData(FInitAnalogDBId, FInitAnalogId, QString());
    // A new statement names its primary element type and class; a missing
    // one leaves them empty.
    if (AId == 0 && FInitPrimaryId != 0)
        KVLoadAnalogPrimaryElementType(Host().Dm(), *FElementAnalog);
}

TKVBookResult TfrmElementAnalogEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    // Fills the existing record in place; the returned TKVBookResult tells the base card whether
    // the load worked.
    return KVLoadElementAnalog(Host().Dm(), ADBId, AId, *FElementAnalog);
}

void TfrmElementAnalogEdit::ShowRecord()
{
    const TKVElementAnalog &r = *FElementAnalog;
    FSides[sdPrimary].ClassEdit->setText(r.PrimaryElementTypeClassName());
    FSides[sdPrimary].TypeEdit->setText(r.PrimaryElementTypeName());
    FSides[sdAnalog].ClassEdit->setText(r.AnalogElementTypeClassName());
    FSides[sdAnalog].TypeEdit->setText(r.AnalogElementTypeName());
    // Each grade value in the record is turned into a combo index here; TakeInputs converts the
    // indexes back.
    FFunctionalBox->setCurrentIndex(r.GetSimilalFunctionalTypeIndex());
    FFeaturesBox->setCurrentIndex(r.GetSimilalFeaturesTypeIndex());
    FCaseBox->setCurrentIndex(r.GetSimilalCaseTypeIndex());
    FPinoutBox->setCurrentIndex(r.GetSimilalPinoutTypeIndex());
    FTextEdit->setText(r.Text());
}

// The side edits are read-only in every mode, so only their buttons are toggled here; Enter and
// Del are stopped separately by the ReadOnly checks in the choose and clear methods. The remark is
// made read-only rather than disabled, so its text can still be selected.
void TfrmElementAnalogEdit::SetInputsReadOnly(bool AReadOnly)
{
    for (const TSideInputs &inputs : FSides) {
        inputs.ClassButton->setEnabled(!AReadOnly);
        inputs.TypeButton->setEnabled(!AReadOnly);
    }
    for (QComboBox *box : {FFunctionalBox, FFeaturesBox, FCaseBox, FPinoutBox})
        box->setEnabled(!AReadOnly);
    FTextEdit->setReadOnly(AReadOnly);
}

void TfrmElementAnalogEdit::PresetNewName(const QString &ANewName)
{
    Q_UNUSED(ANewName)
    // A new statement has no name to type: the first input still empty
    // takes the focus.
    for (const TSideInputs &inputs : FSides) {
        // The search order is: primary class, primary type, analogue class, analogue type. When
        // all four are filled, the focus goes to the first grade.
        if (inputs.ClassEdit->text().isEmpty()) {
            inputs.ClassEdit->setFocus();
            return;
        }
        if (inputs.TypeEdit->text().isEmpty()) {
            inputs.TypeEdit->setFocus();
            return;
        }
    }
    FFunctionalBox->setFocus();
}

// These four accessors map a side onto the record's primary or analogue pair, so the pickers can
// be written once for both sides.
quint32 TfrmElementAnalogEdit::ClassDBIdOf(TSide ASide) const
{
    return ASide == sdPrimary ? FElementAnalog->PrimaryElementTypeClassDBId()
                              : FElementAnalog->AnalogElementTypeClassDBId();
}

quint32 TfrmElementAnalogEdit::ClassIdOf(TSide ASide) const
{
    return ASide == sdPrimary ? FElementAnalog->PrimaryElementTypeClassId()
                              : FElementAnalog->AnalogElementTypeClassId();
}

quint32 TfrmElementAnalogEdit::TypeDBIdOf(TSide ASide) const
{
    return ASide == sdPrimary ? FElementAnalog->PrimaryElementTypeDBId() : FElementAnalog->AnalogElementTypeDBId();
}

quint32 TfrmElementAnalogEdit::TypeIdOf(TSide ASide) const
{
    return ASide == sdPrimary ? FElementAnalog->PrimaryElementTypeId() : FElementAnalog->AnalogElementTypeId();
}

void TfrmElementAnalogEdit::SetClass(TSide ASide, quint32 ADBId, quint32 AId, const QString &AName)
{
    if (ASide == sdPrimary)
        FElementAnalog->UpdatePrimaryElementTypeClassData(ADBId, AId, AName);
    else
        FElementAnalog->UpdateAnalogElementTypeClassData(ADBId, AId, AName);
    // An id of 0 always shows an empty edit, even if a name was passed.
    FSides[ASide].ClassEdit->setText(AId == 0 ? QString() : AName);
}

void TfrmElementAnalogEdit::SetElementType(TSide ASide, quint32 ADBId, quint32 AId, const QString &AName)
{
    if (ASide == sdPrimary)
        FElementAnalog->UpdatePrimaryElementTypeData(ADBId, AId, AName);
    else
        FElementAnalog->UpdateAnalogElementTypeData(ADBId, AId, AName);
    FSides[ASide].TypeEdit->setText(AId == 0 ? QString() : AName);
}

// Only warns: the chosen object stays in the record even when the reference is not allowed.
void TfrmElementAnalogEdit::CheckReference(quint32 AObjectDBId)
{
    // A statement not stored yet will belong to the open database.
    const quint32 owner = Id() != 0 ? DBId() : Host().Dm().GetCurrentDBId();
    if (!KVReferenceAllowed(owner, AObjectDBId))
        Host().Messages().ShowMessage(KVElementAnalogText::InvalidReference(), mtWarning, mbOK);
}

void TfrmElementAnalogEdit::ChooseClass(TSide ASide)
{
    // The class selector is an optional service. When it is not set, or the card is read-only,
    // nothing happens.
    const auto &select = KVCatalogueServices().SelectClass;
    if (ReadOnly() || !select)
        return;
    // The dialog opens with the side's current class preselected. No narrowing pair is given, so
    // 0, 0 is passed.
    const TKVSelectedItemDBData chosen = select(Host(), ClassDBIdOf(ASide), ClassIdOf(ASide), 0, 0, this);
    if (!chosen.Select)
        return;
    SetClass(ASide, chosen.DBId, chosen.Id, chosen.Name);
    // An element type belongs to its class, so a newly chosen class always clears that side's
    // type.
    SetElementType(ASide, 0, 0, QString());
    InputChanged();
    CheckReference(chosen.DBId);
}

void TfrmElementAnalogEdit::ChooseElementType(TSide ASide)
{
    if (ReadOnly())
        return;
    // There is no type list to offer without a class, so the user is sent to the class input
    // first.
    if (ClassIdOf(ASide) == 0) {
        FSides[ASide].ClassEdit->setFocus();
        return;
    }
    const auto &select = KVCatalogueServices().SelectElementType;
    if (!select)
        return;
    // The selector is preselected with the current type and limited to the side's class.
    const TKVSelectedItemDBData chosen =
        select(Host(), TypeDBIdOf(ASide), TypeIdOf(ASide), ClassDBIdOf(ASide), ClassIdOf(ASide), this);
    if (!chosen.Select)
        return;
    const TSide other = ASide == sdPrimary ? sdAnalog : sdPrimary;
    // Both the DBId and the Id must match. For example, if the primary side holds (1, 42) and (1,
    // 42) is picked for the analogue, the analogue side is cleared and its edit takes the focus.
    if (chosen.Id == TypeIdOf(other) && chosen.DBId == TypeDBIdOf(other)) {
        // An element type is no analogue of itself.
        SetElementType(ASide, 0, 0, QString());
        FSides[ASide].TypeEdit->setFocus();
    } else {
        SetElementType(ASide, chosen.DBId, chosen.Id, chosen.Name);
    }
    InputChanged();
    // Checks whatever DBId the side holds after the choice, so it runs after SetElementType.
    CheckReference(TypeDBIdOf(ASide));
}

// The ReadOnly check is needed because Del reaches this method through eventFilter even when the
// buttons are disabled.
void TfrmElementAnalogEdit::ClearClass(TSide ASide)
{
    if (ReadOnly())
        return;
    SetClass(ASide, 0, 0, QString());
    SetElementType(ASide, 0, 0, QString());
    InputChanged();
}

void TfrmElementAnalogEdit::ClearElementType(TSide ASide)
{
    if (ReadOnly())
        return;
    SetElementType(ASide, 0, 0, QString());
    InputChanged();
}

bool TfrmElementAnalogEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Enter counts only with no modifiers; Delete counts with any.
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                           && key->modifiers() == Qt::NoModifier;
        const bool del = key->key() == Qt::Key_Delete;
        for (int side = sdPrimary; side <= sdAnalog; ++side) {
            const auto s = TSide(side);
            // Enter and Del on a side edit are always consumed here, even when the card is
            // read-only and the called method does nothing. All other keys and widgets go to the
            // base filter.
            if (AWatched == FSides[side].ClassEdit && (enter || del)) {
                enter ? ChooseClass(s) : ClearClass(s);
                return true;
            }
            if (AWatched == FSides[side].TypeEdit && (enter || del)) {
                enter ? ChooseElementType(s) : ClearElementType(s);
                return true;
            }
        }
    }
    return TfrmBookEdit::eventFilter(AWatched, AEvent);
}

bool TfrmElementAnalogEdit::CheckInputs()
{
    // In the order of the inputs; the first one missing takes the focus.
    for (const TSide side : {sdPrimary, sdAnalog}) {
        // Checks the ids in the record, not the edit texts. Returning false tells the base card
        // not to save.
        if (ClassIdOf(side) == 0) {
            FSides[side].ClassEdit->setFocus();
            return false;
        }
        if (TypeIdOf(side) == 0) {
            FSides[side].TypeEdit->setFocus();
            return false;
        }
    }
    return true;
}

// Only the grades, the remark and the two timestamps are taken here; the side ids were already
// written into the record by SetClass and SetElementType.
void TfrmElementAnalogEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // Each combo index is converted back into its grade value, the reverse of the conversion in
    // ShowRecord.
    FElementAnalog->UpdateData(IndexToSimilalFunctionalType(FFunctionalBox->currentIndex()),
                               IndexToSimilalFeaturesType(FFeaturesBox->currentIndex()),
                               IndexToSimilalCaseType(FCaseBox->currentIndex()),
                               IndexToSimilalPinoutType(FPinoutBox->currentIndex()), FTextEdit->text(), ACreated,
                               AUpdated);
}

// Writes the record to the database; the result reports success to the base card.
bool TfrmElementAnalogEdit::UpdateData()
{
    return KVUpdateElementAnalog(Host().Dm(), *FElementAnalog);
}

bool TfrmElementAnalogEdit::InsertData()
{
    return KVInsertElementAnalog(Host().Dm(), *FElementAnalog);
}

void TfrmElementAnalogEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // A card opened from this one starts with this statement's primary element type, and no
    // analogue (0, 0).
    KVOpenElementAnalogCard(Host(), ADBId, AId, ACopy, PrimaryElementTypeDBId(), PrimaryElementTypeId(), 0, 0);
}

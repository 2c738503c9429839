/*
 * Implements the card of one base parameter: a form for name, description, selection type, unit,
 * class and UPID, backed by a TKVBaseParam. NewRecord or LoadRecord fills the record and FStored,
 * ShowRecord copies the record into the inputs, and TakeInputs writes the inputs back before
 * InsertData or UpdateData stores them. FStored holds the record's references as of the last load
 * or insert and is handed to KVUpdateBaseParam. The unit is kept apart in FUnitDBId, FUnitId and
 * FUnitPrefix, set through SetUnit by the chooser, the button, Enter or Del, and reaches the
 * record only in TakeInputs.
 */
#include "catalogue/frmBaseParamEdit.h"

#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "books/BookInputs.h"
#include "books/ChoiceTyping.h"
#include "books/core/UnitBook.h"
#include "books/frmUnit.h"
#include "catalogue/frmBaseParam.h"
#include "model/CatalogueEnums.h"
#include "model/KVTypes.h"
#include "model/RecordHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TfrmBaseParamEdit::TfrmBaseParamEdit(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId,
                                     const QString &AClassName, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FClassDBId(AClassDBId),
      FClassId(AClassId),
      FClassName(AClassName),
      FBaseParam(std::make_unique<TKVBaseParam>(0, 0, AClassDBId, AClassId)),
      FNameEdit(new QLineEdit(this)),
      FDescriptionEdit(new QLineEdit(this)),
      FSelectValueTypeBox(new QComboBox(this)),
      FUnitEdit(new QLineEdit(this)),
      FUnitButton(new QToolButton(this)),
      FClassEdit(new QLineEdit(this)),
      FUPIdEdit(new QLineEdit(this))
{
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FSelectValueTypeBox->setObjectName(QStringLiteral("SelectValueTypeBox"));
    FUnitEdit->setObjectName(QStringLiteral("UnitEdit"));
    FUnitButton->setObjectName(QStringLiteral("UnitButton"));
    FClassEdit->setObjectName(QStringLiteral("ClassEdit"));
    FUPIdEdit->setObjectName(QStringLiteral("UPIdEdit"));
    KVLimitInput(FNameEdit, KVNameLength);
    KVLimitInput(FDescriptionEdit, KVDescriptionLength);
    KVLimitInput(FUPIdEdit, KVSmallNameLength);
    FSelectValueTypeBox->addItems(KVSelectValueTypeCaptions());
    FSelectValueTypeBox->setMinimumWidth(220);
    // The unit text is never typed in; SetUnit writes it.
    FUnitEdit->setReadOnly(true);
    FUnitEdit->setToolTip(QStringLiteral("Enter — выбрать единицу измерения, Del — убрать"));
    FUnitButton->setText(QStringLiteral("..."));
    FUnitButton->setToolTip(QStringLiteral("Выбрать единицу измерения"));
    FClassEdit->setReadOnly(true);
    // Click focus keeps the read-only class field out of the Tab order while its text can still be
    // selected.
    FClassEdit->setFocusPolicy(Qt::ClickFocus);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Обозначение:"), FNameEdit);
    form->addRow(QStringLiteral("Описание:"), FDescriptionEdit);
    form->addRow(QStringLiteral("Тип отбора значения:"), FSelectValueTypeBox);
    auto *unit = new QHBoxLayout;
    unit->setSpacing(4);
    unit->addWidget(FUnitEdit, 1);
    unit->addWidget(FUnitButton);
    form->addRow(QStringLiteral("Единица измерения:"), unit);
    form->addRow(QStringLiteral("Класс:"), FClassEdit);
    form->addRow(QStringLiteral("Униф. парам. индекс (UPID):"), FUPIdEdit);
    BodyLayout()->addLayout(form);
    BodyLayout()->addStretch(1);

    // The class field is left out because it is never edited.
    for (QWidget *input : {static_cast<QWidget *>(FNameEdit), static_cast<QWidget *>(FDescriptionEdit),
                           static_cast<QWidget *>(FSelectValueTypeBox), static_cast<QWidget *>(FUnitEdit),
                           static_cast<QWidget *>(FUPIdEdit)})
        WatchInput(input);
    connect(FNameEdit, &QLineEdit::textChanged, this, &TfrmBaseParamEdit::InputChanged);
    connect(FDescriptionEdit, &QLineEdit::textChanged, this, &TfrmBaseParamEdit::InputChanged);
    connect(FSelectValueTypeBox, &QComboBox::currentIndexChanged, this, &TfrmBaseParamEdit::InputChanged);
    connect(FUPIdEdit, &QLineEdit::textChanged, this, &TfrmBaseParamEdit::InputChanged);
    // textEdited fires only on typing or pasting, not on setText, so the setText calls in
    // UpperCaseUPId and ShowRecord do not re-enter this slot.
    connect(FUPIdEdit, &QLineEdit::textEdited, this, &TfrmBaseParamEdit::UpperCaseUPId);
    // The chooser reports a picked unit through TakeUnit and asks for the full list through
    // ChooseUnit.
    new TKVChoiceTyping(FUnitEdit, FUnitButton, AHost, [] { return std::make_unique<TKVUnitBookData>(); },
                        [this](const TKVSelectedItemDBData &AChosen) { TakeUnit(AChosen); }, [this] { ChooseUnit(); });
    connect(FUnitButton, &QToolButton::clicked, this, &TfrmBaseParamEdit::ChooseUnit);
    resize(480, 260);
    setMinimumSize(380, 240);
}

TfrmBaseParamEdit::~TfrmBaseParamEdit() = default;

QString TfrmBaseParamEdit::BookKind() const
{
    return TKVBaseParamBookData::Kind();
}

QString TfrmBaseParamEdit::CardKind() const
{
    return KVBaseParamCardKind();
}

bool TfrmBaseParamEdit::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    if (ABookKind == TKVBaseParamBookData::ClassKind())
        return FBaseParam->BPClassId() == AId && FBaseParam->BPClassDBId() == ADBId;
    return TfrmBookEdit::DependsOnRecord(ABookKind, ADBId, AId);
}

void TfrmBaseParamEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    // A new record gets the card's class and class name, so the class field shows them.
    FBaseParam = std::make_unique<TKVBaseParam>(ADBId, AId, FClassDBId, FClassId);
    FBaseParam->UpdateClassData(FClassDBId, FClassId, FClassName);
    FStored = TKVBaseParamStoredRefs::Of(*FBaseParam);
}

TKVBookResult TfrmBaseParamEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    const TKVBookResult result = KVLoadBaseParam(Host().Dm(), ADBId, AId, *FBaseParam);
    if (result == brDone) {
        // A loaded record may belong to a class other than the one the card opened with. The card
        // adopts the record's class, so a copy or new card opened from here (OpenCard) uses it.
        FClassDBId = FBaseParam->BPClassDBId();
        FClassId = FBaseParam->BPClassId();
        FClassName = FBaseParam->BPClassName();
        FStored = TKVBaseParamStoredRefs::Of(*FBaseParam);
    }
    return result;
}

void TfrmBaseParamEdit::ShowRecord()
{
    FNameEdit->setText(FBaseParam->Name());
    FDescriptionEdit->setText(FBaseParam->Description());
    FSelectValueTypeBox->setCurrentIndex(FBaseParam->GetSelectValueTypeIndex());
    SetUnit(FBaseParam->UnitDBId(), FBaseParam->UnitId(), FBaseParam->UnitPrefix());
    FClassEdit->setText(FBaseParam->BPClassName());
    FUPIdEdit->setText(FBaseParam->UPId());
}

void TfrmBaseParamEdit::SetInputsReadOnly(bool AReadOnly)
{
    FNameEdit->setReadOnly(AReadOnly);
    FDescriptionEdit->setReadOnly(AReadOnly);
    FSelectValueTypeBox->setEnabled(!AReadOnly);
    FUnitButton->setEnabled(!AReadOnly);
    FUPIdEdit->setReadOnly(AReadOnly);
}

void TfrmBaseParamEdit::PresetNewName(const QString &ANewName)
{
    FNameEdit->setText(ANewName);
    FNameEdit->selectAll();
    FNameEdit->setFocus();
}

void TfrmBaseParamEdit::SetUnit(quint32 AUnitDBId, quint32 AUnitId, const QString &APrefix)
{
    // Unit id 0 means no unit, and the DB id and prefix are cleared with it. For example,
    // SetUnit(5, 0, "кОм") leaves 0, 0 and an empty field. The field shows only the prefix text.
    FUnitDBId = AUnitId == 0 ? 0 : AUnitDBId;
    FUnitId = AUnitId;
    FUnitPrefix = AUnitId == 0 ? QString() : APrefix;
    FUnitEdit->setText(FUnitPrefix);
}

void TfrmBaseParamEdit::ChooseUnit()
{
    if (!ReadOnly())
        TakeUnit(KVSelectUnit(Host(), FUnitDBId, FUnitId, this));
}

void TfrmBaseParamEdit::TakeUnit(const TKVSelectedItemDBData &AChosen)
{
    // A cancelled choice leaves the unit unchanged and the card unmarked.
    if (ReadOnly() || !AChosen.Select)
        return;
    // The unit is taken even when the reference is not allowed; the warning only follows it.
    SetUnit(AChosen.DBId, AChosen.Id, AChosen.Name);
    InputChanged();
    // A record not stored yet will belong to the open database.
    const quint32 owner = Id() != 0 ? DBId() : Host().Dm().GetCurrentDBId();
    if (!KVReferenceAllowed(owner, AChosen.DBId))
        Host().Messages().ShowMessage(KVBaseParamText::InvalidReference(), mtWarning, mbOK);
}

void TfrmBaseParamEdit::ClearUnit()
{
    // Del on an empty unit does nothing, so the card is not marked as changed.
    if (ReadOnly() || FUnitId == 0)
        return;
    SetUnit(0, 0, QString());
    InputChanged();
}

void TfrmBaseParamEdit::UpperCaseUPId(const QString &AText)
{
    // Character by character, so that the text keeps its length and the
    // cursor its place.
    QString upper = AText;
    for (QChar &c : upper)
        c = c.toUpper();
    // When the text is already upper case, nothing is reset, which avoids a second textChanged and
    // a moved cursor. For example, typing "b" into "A" at position 1 gives "AB" with the cursor at
    // 2.
    if (upper == AText)
        return;
    const int cursor = FUPIdEdit->cursorPosition();
    FUPIdEdit->setText(upper);
    FUPIdEdit->setCursorPosition(cursor);
}

bool TfrmBaseParamEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FUnitEdit && AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // With any modifier, Enter falls through to TfrmBookEdit::eventFilter. Del below is taken
        // with or without modifiers.
        if (enter && key->modifiers() == Qt::NoModifier) {
            ChooseUnit();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            ClearUnit();
            return true;
        }
    }
    return TfrmBookEdit::eventFilter(AWatched, AEvent);
}

bool TfrmBaseParamEdit::CheckInputs()
{
    // Name and UPID must be non-blank after trimming. The first empty one takes the focus, and no
    // message is shown here.
    if (FNameEdit->text().trimmed().isEmpty()) {
        FNameEdit->setFocus();
        return false;
    }
    if (FUPIdEdit->text().trimmed().isEmpty()) {
        FUPIdEdit->setFocus();
        return false;
    }
    return true;
}

void TfrmBaseParamEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // The unit comes from the card's own fields, not from the edit text, which holds only the
    // prefix.
    FBaseParam->UpdateUnitData(FUnitDBId, FUnitId, FUnitPrefix);
    // Name and description are stored untrimmed. The UPID is trimmed and upper-cased again,
    // because typing upper-cases it but never trims it. The replication time is carried over
    // unchanged.
    FBaseParam->UpdateData(FNameEdit->text(), FDescriptionEdit->text(),
                           IndexToSelectValueType(FSelectValueTypeBox->currentIndex()),
                           FUPIdEdit->text().trimmed().toUpper(), ACreated, AUpdated, FBaseParam->ReplDateTime());
}

bool TfrmBaseParamEdit::UpdateData()
{
    // The update receives the references as last loaded or inserted, together with the message
    // service for its own reports.
    return KVUpdateBaseParam(Host().Dm(), Host().Messages(), *FBaseParam, FStored);
}

bool TfrmBaseParamEdit::InsertData()
{
    if (!KVInsertBaseParam(Host().Dm(), *FBaseParam))
        return false;
    // After an insert, the stored references are refreshed, so a later UpdateData on this card
    // gets the inserted state rather than the one from NewRecord.
    FStored = TKVBaseParamStoredRefs::Of(*FBaseParam);
    return true;
}

void TfrmBaseParamEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // The card's class is used here; after LoadRecord it is the loaded record's class.
    KVOpenBaseParamCard(Host(), ADBId, AId, ACopy, FClassDBId, FClassId);
}

/*
 * Edit card for one pin of an element type, giving TfrmBookEdit the pin-specific steps. NewRecord
 * or LoadRecord fill FPin, and ShowRecord puts its values into the inputs. CheckInputs and
 * TakeInputs move the inputs back, and InsertData or UpdateData write FPin through the data
 * module. The element type key, name and pin number kept in fields describe the card until a
 * loaded pin replaces them. KVOpenPinCard brings an open card of the same pin to the front, or
 * opens a new one.
 */
#include "catalogue/frmPinEdit.h"

#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "books/BookInputs.h"
#include "catalogue/core/PinBook.h"
#include "model/CatalogueEnums.h"
#include "model/KVTypes.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmUserListEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

// FPin starts as a pin with key 0,0 and the given number, so DependsOnRecord and ShowRecord have a
// pin before any record is loaded or created.
TfrmPinEdit::TfrmPinEdit(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId,
                         const QString &AElementTypeName, quint16 APinNum, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FElementTypeDBId(AElementTypeDBId),
      FElementTypeId(AElementTypeId),
      FElementTypeName(AElementTypeName),
      FPinNum(APinNum),
      FPin(std::make_unique<TKVPin>(0, 0, AElementTypeDBId, AElementTypeId, APinNum)),
      FNameBox(new QComboBox(this)),
      FNameListButton(new QToolButton(this)),
      FDescriptionEdit(new QLineEdit(this)),
      FPinTypeBox(new QComboBox(this))
{
    FNameBox->setObjectName(QStringLiteral("NameBox"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FPinTypeBox->setObjectName(QStringLiteral("PinTypeBox"));
    FNameBox->setEditable(true);
    // Typed names are not added to the list; the choices come from the PinNameDesc user list.
    FNameBox->setInsertPolicy(QComboBox::NoInsert);
    FNameBox->addItems(AHost.Dm().UserLists().PinNameDesc);
    // These limits match the truncation in TakeInputs.
    KVLimitInput(FNameBox->lineEdit(), KVNameLength);
    KVLimitInput(FDescriptionEdit, KVDescriptionLength);
    FPinTypeBox->addItems(KVPinTypeCaptions());

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    FNameListButton->setObjectName(QStringLiteral("NameListButton"));
    FNameListButton->setText(QStringLiteral("..."));
    FNameListButton->setToolTip(QStringLiteral("Обозначения выводов"));
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(2);
    nameRow->addWidget(FNameBox, 1);
    nameRow->addWidget(FNameListButton);
    form->addRow(QStringLiteral("Обозначение:"), nameRow);
    form->addRow(QStringLiteral("Описание:"), FDescriptionEdit);
    form->addRow(QStringLiteral("Назначение:"), FPinTypeBox);
    BodyLayout()->addLayout(form);
    BodyLayout()->addStretch(1);

    for (QWidget *input : {static_cast<QWidget *>(FNameBox->lineEdit()), static_cast<QWidget *>(FDescriptionEdit),
                           static_cast<QWidget *>(FPinTypeBox)})
        WatchInput(input);
    connect(FNameBox, &QComboBox::editTextChanged, this, &TfrmPinEdit::InputChanged);
    connect(FDescriptionEdit, &QLineEdit::textChanged, this, &TfrmPinEdit::InputChanged);
    connect(FPinTypeBox, &QComboBox::currentIndexChanged, this, &TfrmPinEdit::InputChanged);
    connect(FNameListButton, &QToolButton::clicked, this, &TfrmPinEdit::EditNameList);
    // The copy of a pin has no meaning: its number belongs to the pin.
    CopyAction()->setVisible(false);
    resize(420, 180);
    setMinimumSize(340, 160);
}

TfrmPinEdit::~TfrmPinEdit() = default;

void TfrmPinEdit::EditNameList()
{
    // When editing the user list returns false, the choices are left as they were.
    if (!KVEditUserList(Host().Dm(), Host().Messages(), TKVUserList::PinNameDesc, this))
        return;
    // Refilling is no change of the pin: the name stays as typed.
    const QString name = FNameBox->currentText();
    const QSignalBlocker blocker(FNameBox);
    FNameBox->clear();
    FNameBox->addItems(Host().Dm().UserLists().PinNameDesc);
    // Index -1 keeps the combo from picking the first list entry, which would replace the typed
    // name.
    FNameBox->setCurrentIndex(-1);
    FNameBox->setEditText(name);
}

QString TfrmPinEdit::BookKind() const
{
    return TKVPinBookData::Kind();
}

QString TfrmPinEdit::CardKind() const
{
    return KVPinCardKind();
}

bool TfrmPinEdit::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    // For the element type book, the card depends on FPin's own element type; other kinds are left
    // to the base class.
    if (ABookKind == TKVPinBookData::ElementTypeKind())
        return FPin->ElementTypeDBId() == ADBId && FPin->ElementTypeId() == AId;
    return TfrmBookEdit::DependsOnRecord(ABookKind, ADBId, AId);
}

QString TfrmPinEdit::NewCardName() const
{
    return RecordCardName();
}

void TfrmPinEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    // The new pin gets the given key together with the remembered element type and number, and the
    // element type name is attached to it.
    FPin = std::make_unique<TKVPin>(ADBId, AId, FElementTypeDBId, FElementTypeId, FPinNum);
    FPin->UpdateElementTypeData(FElementTypeDBId, FElementTypeId, FElementTypeName);
}

TKVBookResult TfrmPinEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    // Only on brDone do the fields take the loaded pin's element type and number, so the card name
    // follows the record. On any other result they keep their values.
    const TKVBookResult result = KVLoadPin(Host().Dm(), ADBId, AId, *FPin);
    if (result == brDone) {
        FElementTypeDBId = FPin->ElementTypeDBId();
        FElementTypeId = FPin->ElementTypeId();
        FElementTypeName = FPin->ElementTypeName();
        FPinNum = FPin->Num();
    }
    return result;
}

QString TfrmPinEdit::RecordCardName() const
{
    // For example, element type R with pin 3 gives "R - Вывод 3".
    return QStringLiteral("%1 - %2 %3").arg(FElementTypeName, QStringLiteral("Вывод")).arg(FPinNum);
}

void TfrmPinEdit::ShowRecord()
{
    FNameBox->setEditText(FPin->Name());
    FDescriptionEdit->setText(FPin->Description());
    FPinTypeBox->setCurrentIndex(FPin->GetPinTypeIndex());
}

void TfrmPinEdit::SetInputsReadOnly(bool AReadOnly)
{
    // The combos are disabled, while the description only becomes read-only and its text stays
    // selectable.
    FNameBox->setEnabled(!AReadOnly);
    FDescriptionEdit->setReadOnly(AReadOnly);
    FPinTypeBox->setEnabled(!AReadOnly);
}

void TfrmPinEdit::PresetNewName(const QString &)
{
    // The argument is ignored. The proposed name is selected and focused, so typing replaces it.
    FNameBox->setEditText(NewPinName());
    FNameBox->lineEdit()->selectAll();
    FNameBox->setFocus();
}

bool TfrmPinEdit::CheckInputs()
{
    // Only the name is required; a name of spaces only is rejected, and focus moves to it.
    if (FNameBox->currentText().trimmed().isEmpty()) {
        FNameBox->setFocus();
        return false;
    }
    return true;
}

void TfrmPinEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // The name is trimmed and cut to KVNameLength, and the description is cut but not trimmed. The
    // replication time is kept from the pin.
    FPin->UpdateData(FNameBox->currentText().trimmed().left(KVNameLength),
                     FDescriptionEdit->text().left(KVDescriptionLength), IndexToPinType(FPinTypeBox->currentIndex()),
                     ACreated, AUpdated, FPin->ReplDateTime());
}

bool TfrmPinEdit::UpdateData()
{
    return KVUpdatePin(Host().Dm(), *FPin);
}

bool TfrmPinEdit::InsertData()
{
    return KVInsertPin(Host().Dm(), *FPin);
}

void TfrmPinEdit::OpenCard(quint32, quint32, bool)
{
}

TfrmBookEdit *KVOpenPinCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, quint32 AElementTypeDBId,
                            quint32 AElementTypeId, quint16 APinNum)
{
    // Returns null when no database is connected.
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // An open card of this pin number, stored or not yet, comes to the front.
    const QList<QWidget *> cards = AHost.Registry().WindowsOfKind(KVPinCardKind());
    for (QWidget *window : cards) {
        auto *card = qobject_cast<TfrmPinEdit *>(window);
        // A card matches on element type and number. For a pin not yet stored (AId 0), any card of
        // that number matches; for a stored pin, only a card with the same key matches.
        if (card && card->ElementTypeDBId() == AElementTypeDBId && card->ElementTypeId() == AElementTypeId
            && card->PinNum() == APinNum && (AId == 0 || (card->DBId() == ADBId && card->Id() == AId))) {
            TKVWindowRegistry::BringToFront(card);
            return card;
        }
    }
    QString elementTypeName;
    if (AId == 0) {
        // For a new pin, the element type name is loaded for the card. Number 0 counts as not
        // found and shows the not-found message. Any other result that is not brDone returns null
        // without a message.
        const TKVBookResult found =
            APinNum == 0 ? brNotFound : KVLoadElementTypeName(AHost.Dm(), AElementTypeDBId, AElementTypeId, elementTypeName);
        if (found == brNotFound)
            AHost.Messages().ShowMessage(KVBookText::NotFound(ADBId, AId), mtError, mbOK);
        if (found != brDone)
            return nullptr;
    }
    // For a stored pin the element type name stays empty here; LoadRecord takes it from the loaded
    // pin.
    return KVOpenBookCard(AHost, KVPinCardKind(), bkkCatalogue, ADBId, AId, false, [&] {
        return new TfrmPinEdit(AHost, AElementTypeDBId, AElementTypeId, elementTypeName, APinNum);
    });
}

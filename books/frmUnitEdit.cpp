/*
 * Builds and runs the unit card: prefix, default designation, name and description. NewRecord or
 * LoadRecord fill FUnit, ShowRecord copies it into the inputs, TakeInputs copies them back, and
 * UpdateData or InsertData write FUnit. The prefix is the required field: it gets the preset new
 * name, the focus on failure, and stands in for a missing name as the card's title.
 */
#include "books/frmUnitEdit.h"

#include "books/BookInputs.h"
#include "books/core/UnitBook.h"
#include "books/frmUnit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TfrmUnitEdit::TfrmUnitEdit(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FUnit(std::make_unique<TKVUnit>(0, 0)),
      FPrefixEdit(new QLineEdit(this)),
      FNameDefEdit(new QLineEdit(this)),
      FNameEdit(new QLineEdit(this)),
      FDescriptionEdit(new TKVLimitedTextEdit(KVDescriptionLength, this))
{
    FPrefixEdit->setObjectName(QStringLiteral("PrefixEdit"));
    FNameDefEdit->setObjectName(QStringLiteral("NameDefEdit"));
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FPrefixEdit->setToolTip(QStringLiteral("Обозначение, которое ставится после значения: В, мА, кОм"));
    FNameDefEdit->setToolTip(QStringLiteral("Обозначение единицы по умолчанию"));
    // Prefix and default designation are capped at KVSmallNameLength, the name at KVNameLength.
    KVLimitInput(FPrefixEdit, KVSmallNameLength);
    KVLimitInput(FNameDefEdit, KVSmallNameLength);
    KVLimitInput(FNameEdit, KVNameLength);
    FDescriptionEdit->setTabChangesFocus(true);
    // Three text lines plus 12 pixels; a line spacing of 15 gives 57 pixels.
    FDescriptionEdit->setFixedHeight(FDescriptionEdit->fontMetrics().lineSpacing() * 3 + 12);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Приставка (к значению):"), FPrefixEdit);
    form->addRow(QStringLiteral("Обозначение по умолчанию:"), FNameDefEdit);
    form->addRow(QStringLiteral("Название:"), FNameEdit);
    form->addRow(QStringLiteral("Описание:"), FDescriptionEdit);
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(FDescriptionEdit)))
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    BodyLayout()->addLayout(form);

    // Each line edit is watched and marks the card changed on any text edit.
    for (QLineEdit *edit : {FPrefixEdit, FNameDefEdit, FNameEdit}) {
        WatchInput(edit);
        connect(edit, &QLineEdit::textChanged, this, &TfrmUnitEdit::InputChanged);
    }
    WatchInput(FDescriptionEdit);
    connect(FDescriptionEdit, &QPlainTextEdit::textChanged, this, &TfrmUnitEdit::InputChanged);
    // With the description fixed in height, this stretch keeps the form at the top.
    BodyLayout()->addStretch(1);
    setMinimumWidth(340);
    // The width is fixed at 420, and the height is whatever the form needs.
    resize(420, sizeHint().height());
}

TfrmUnitEdit::~TfrmUnitEdit() = default;

QString TfrmUnitEdit::BookKind() const
{
    return TKVUnitBookData::Kind();
}

QString TfrmUnitEdit::CardKind() const
{
    return KVUnitCardKind();
}

void TfrmUnitEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    FUnit = std::make_unique<TKVUnit>(ADBId, AId);
}

TKVBookResult TfrmUnitEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    return KVLoadUnit(Host().Dm(), ADBId, AId, *FUnit);
}

QString TfrmUnitEdit::RecordCardName() const
{
    // For example, an empty name with prefix "кОм" gives "кОм".
    return FUnit->Name().isEmpty() ? FUnit->Prefix() : FUnit->Name();
}

void TfrmUnitEdit::ShowRecord()
{
    FPrefixEdit->setText(FUnit->Prefix());
    FNameDefEdit->setText(FUnit->NameDef());
    FNameEdit->setText(FUnit->Name());
    FDescriptionEdit->setPlainText(FUnit->Description());
}

void TfrmUnitEdit::SetInputsReadOnly(bool AReadOnly)
{
    FPrefixEdit->setReadOnly(AReadOnly);
    FNameDefEdit->setReadOnly(AReadOnly);
    FNameEdit->setReadOnly(AReadOnly);
    FDescriptionEdit->setReadOnly(AReadOnly);
}

void TfrmUnitEdit::PresetNewName(const QString &ANewName)
{
    // The preset new name goes into the prefix, since that is the field that must not be empty.
    FPrefixEdit->setText(ANewName);
    FPrefixEdit->selectAll();
    FPrefixEdit->setFocus();
}

bool TfrmUnitEdit::CheckInputs()
{
    // Only the prefix is required; name, default designation and description may stay empty.
    if (FPrefixEdit->text().trimmed().isEmpty()) {
        FPrefixEdit->setFocus();
        return false;
    }
    return true;
}

void TfrmUnitEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // ReplDateTime is passed back from the record unchanged.
    FUnit->UpdateData(FPrefixEdit->text(), FNameDefEdit->text(), FNameEdit->text(), FDescriptionEdit->toPlainText(),
                      ACreated, AUpdated, FUnit->ReplDateTime());
}

bool TfrmUnitEdit::UpdateData()
{
    return KVUpdateUnit(Host().Dm(), *FUnit);
}

bool TfrmUnitEdit::InsertData()
{
    return KVInsertUnit(Host().Dm(), *FUnit);
}

void TfrmUnitEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    KVOpenUnitCard(Host(), ADBId, AId, ACopy);
}

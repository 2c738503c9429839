/*
 * Builds and drives the supplier card: four line edits, a length-limited description and a button
 * that hands the site to the system shell. The record lives in FSupplier. NewRecord and LoadRecord
 * fill it, ShowRecord copies it into the inputs, CheckInputs and TakeInputs check the inputs and
 * copy them back into it, and UpdateData and InsertData write it through Host().Dm(). Each input
 * is registered with WatchInput and connected to InputChanged. The site button's enabled state
 * follows whether the site field holds non-blank text.
 */
#include "suppliers/frmSupplierEdit.h"

#include "books/BookInputs.h"
#include "books/ShellOpen.h"
#include "suppliers/core/SupplierBook.h"
#include "suppliers/frmSupplier.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// FSupplier starts as an empty record with id 0, so Id() and RecordCardName() have an object
// before any record is loaded or created.
TfrmSupplierEdit::TfrmSupplierEdit(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FSupplier(std::make_unique<TKVSupplier>(0)),
      FNameEdit(new QLineEdit(this)),
      FAddressEdit(new QLineEdit(this)),
      FPhoneEdit(new QLineEdit(this)),
      FUrlEdit(new QLineEdit(this)),
      FOpenUrlButton(
          new QPushButton(KVToolIcon(mtiOpenUrl, QStyle::SP_DirLinkIcon), QStringLiteral("Открыть сайт"), this)),
      FTextEdit(new TKVLimitedTextEdit(KVSupplierTextLength, this))
{
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FAddressEdit->setObjectName(QStringLiteral("AddressEdit"));
    FPhoneEdit->setObjectName(QStringLiteral("PhoneEdit"));
    FUrlEdit->setObjectName(QStringLiteral("UrlEdit"));
    FTextEdit->setObjectName(QStringLiteral("TextEdit"));
    FOpenUrlButton->setObjectName(QStringLiteral("OpenUrlButton"));
    FOpenUrlButton->setToolTip(QStringLiteral("Открыть сайт поставщика"));
    // With autoDefault off, focusing this button does not make it the default, so Enter is not
    // redirected to opening the site.
    FOpenUrlButton->setAutoDefault(false);
    // The name is capped at KVNameLength and the other single-line fields at KVDescriptionLength;
    // the description's cap goes to its constructor instead.
    KVLimitInput(FNameEdit, KVNameLength);
    KVLimitInput(FAddressEdit, KVDescriptionLength);
    KVLimitInput(FPhoneEdit, KVDescriptionLength);
    KVLimitInput(FUrlEdit, KVDescriptionLength);
    // Tab moves on to the next input instead of inserting a tab character into the description.
    FTextEdit->setTabChangesFocus(true);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Название:"), FNameEdit);
    form->addRow(QStringLiteral("Адрес:"), FAddressEdit);
    form->addRow(QStringLiteral("Телефон:"), FPhoneEdit);
    auto *url = new QHBoxLayout;
    url->setSpacing(4);
    url->addWidget(FUrlEdit, 1);
    url->addWidget(FOpenUrlButton);
    form->addRow(QStringLiteral("Сайт:"), url);
    form->addRow(QStringLiteral("Описание:"), FTextEdit);
    // Top-aligns the description's label with the first line of the multi-line field; the cast
    // yields null if labelForField returns no QLabel, and then nothing changes.
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(FTextEdit)))
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    BodyLayout()->addLayout(form);

    // Every line edit is both watched and connected to InputChanged, so an edit in any field
    // reaches the base class the same way.
    for (QLineEdit *edit : {FNameEdit, FAddressEdit, FPhoneEdit, FUrlEdit}) {
        WatchInput(edit);
        connect(edit, &QLineEdit::textChanged, this, &TfrmSupplierEdit::InputChanged);
    }
    WatchInput(FTextEdit);
    connect(FTextEdit, &QPlainTextEdit::textChanged, this, &TfrmSupplierEdit::InputChanged);
    // A second handler on the site field keeps the open button in step while the user types.
    connect(FUrlEdit, &QLineEdit::textChanged, this, &TfrmSupplierEdit::UpdateOpenUrlButton);
    // The text is read at click time, so the button opens what the field holds now, edited or not.
    connect(FOpenUrlButton, &QPushButton::clicked, this, [this] { KVOpenWithShell(FUrlEdit->text()); });
    resize(480, 340);
    setMinimumSize(380, 260);
}

TfrmSupplierEdit::~TfrmSupplierEdit() = default;

QString TfrmSupplierEdit::BookKind() const
{
    return TKVSupplierBookData::Kind();
}

QString TfrmSupplierEdit::CardKind() const
{
    return KVSupplierCardKind();
}

QString TfrmSupplierEdit::NewCardName() const
{
    return KVSupplierText::NewSupplierName();
}

void TfrmSupplierEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    FSupplier = std::make_unique<TKVSupplier>(AId);
}

TKVBookResult TfrmSupplierEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    return KVLoadSupplier(Host().Dm(), AId, *FSupplier);
}

void TfrmSupplierEdit::ShowRecord()
{
    FNameEdit->setText(FSupplier->Name());
    FAddressEdit->setText(FSupplier->Address());
    FPhoneEdit->setText(FSupplier->Phone());
    FUrlEdit->setText(FSupplier->Url());
    FTextEdit->setPlainText(FSupplier->Text());
    // The site button is synced explicitly after the site field has been filled.
    UpdateOpenUrlButton();
}

void TfrmSupplierEdit::SetInputsReadOnly(bool AReadOnly)
{
    for (QLineEdit *edit : {FNameEdit, FAddressEdit, FPhoneEdit, FUrlEdit})
        edit->setReadOnly(AReadOnly);
    FTextEdit->setReadOnly(AReadOnly);
}

void TfrmSupplierEdit::PresetNewName(const QString &ANewName)
{
    // The preset name is selected and focused so that typing replaces it at once.
    FNameEdit->setText(ANewName);
    FNameEdit->selectAll();
    FNameEdit->setFocus();
}

void TfrmSupplierEdit::UpdateOpenUrlButton()
{
    // Whitespace-only text counts as empty: "  " trims to "" and disables the button.
    FOpenUrlButton->setEnabled(!FUrlEdit->text().trimmed().isEmpty());
}

bool TfrmSupplierEdit::CheckInputs()
{
    // Only the name is required; a blank or whitespace-only name moves the focus there and fails
    // the check. Every other field may be empty.
    if (FNameEdit->text().trimmed().isEmpty()) {
        FNameEdit->setFocus();
        return false;
    }
    return true;
}

void TfrmSupplierEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // Copies the texts untrimmed together with the timestamps the caller supplies: CheckInputs
    // trims only to test the name, so " A " is stored with its spaces.
    FSupplier->UpdateData(FNameEdit->text(), FAddressEdit->text(), FPhoneEdit->text(), FUrlEdit->text(),
                          FTextEdit->toPlainText(), ACreated, AUpdated);
}

bool TfrmSupplierEdit::UpdateData()
{
    // Writes FSupplier as it stands; the result is KVUpdateSupplier's.
    return KVUpdateSupplier(Host().Dm(), *FSupplier);
}

bool TfrmSupplierEdit::InsertData()
{
    // Inserts FSupplier as it stands; the result is KVInsertSupplier's.
    return KVInsertSupplier(Host().Dm(), *FSupplier);
}

void TfrmSupplierEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // Goes through KVOpenSupplierCard, the same opener the list frame uses, and drops ADBId.
    Q_UNUSED(ADBId)
    KVOpenSupplierCard(Host(), AId, ACopy);
}

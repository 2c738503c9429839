/*
 * Builds and runs the maker card: name, web address with a button that opens it through the shell,
 * and a description. NewRecord or LoadRecord fill FMaker, ShowRecord copies it into the inputs,
 * and TakeInputs copies the inputs back before UpdateData or InsertData write FMaker. Text changes
 * reach InputChanged, and address changes also enable or disable the open button.
 */
#include "books/frmMakerEdit.h"

#include "books/BookInputs.h"
#include "books/ShellOpen.h"
#include "books/core/MakerBook.h"
#include "books/frmMaker.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The maker description allows 2047 characters, more than the KVDescriptionLength used for other
// cards' descriptions.
constexpr int SDescriptionLength = 2047;
}

TfrmMakerEdit::TfrmMakerEdit(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FMaker(std::make_unique<TKVMaker>(0, 0)),
      FNameEdit(new QLineEdit(this)),
      FUrlEdit(new QLineEdit(this)),
      FOpenUrlButton(new QPushButton(KVToolIcon(mtiOpenUrl, QStyle::SP_DirLinkIcon), QStringLiteral("Открыть сайт"), this)),
      FDescriptionEdit(new TKVLimitedTextEdit(SDescriptionLength, this))
{
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FUrlEdit->setObjectName(QStringLiteral("UrlEdit"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FOpenUrlButton->setObjectName(QStringLiteral("OpenUrlButton"));
    FOpenUrlButton->setToolTip(QStringLiteral("Открыть сайт производителя"));
    // Without this the button could act as an auto-default button and take the Enter key inside a
    // dialog.
    FOpenUrlButton->setAutoDefault(false);
    KVLimitInput(FNameEdit, KVNameLength);
    // The address shares the description length limit.
    KVLimitInput(FUrlEdit, KVDescriptionLength);
    FDescriptionEdit->setTabChangesFocus(true);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every growable field widens with the card; the description also takes extra height, since
    // its height is not fixed here.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Название:"), FNameEdit);
    auto *url = new QHBoxLayout;
    url->setSpacing(4);
    // The address edit takes all spare width, and the button keeps its natural size.
    url->addWidget(FUrlEdit, 1);
    url->addWidget(FOpenUrlButton);
    form->addRow(QStringLiteral("Адрес сайта:"), url);
    form->addRow(QStringLiteral("Описание:"), FDescriptionEdit);
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(FDescriptionEdit)))
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    BodyLayout()->addLayout(form);

    // The button is not watched, because it edits nothing.
    for (QWidget *input : {static_cast<QWidget *>(FNameEdit), static_cast<QWidget *>(FUrlEdit),
                           static_cast<QWidget *>(FDescriptionEdit)})
        WatchInput(input);
    connect(FNameEdit, &QLineEdit::textChanged, this, &TfrmMakerEdit::InputChanged);
    // Address edits also re-check whether the open button may be used.
    connect(FUrlEdit, &QLineEdit::textChanged, this, [this] {
        InputChanged();
        UpdateOpenUrlButton();
    });
    connect(FDescriptionEdit, &QPlainTextEdit::textChanged, this, &TfrmMakerEdit::InputChanged);
    // The text goes to the shell as typed, without trimming.
    connect(FOpenUrlButton, &QPushButton::clicked, this, [this] { KVOpenWithShell(FUrlEdit->text()); });
    resize(460, 300);
    setMinimumSize(360, 240);
}

TfrmMakerEdit::~TfrmMakerEdit() = default;

QString TfrmMakerEdit::BookKind() const
{
    return TKVMakerBookData::Kind();
}

QString TfrmMakerEdit::CardKind() const
{
    return KVMakerCardKind();
}

void TfrmMakerEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    FMaker = std::make_unique<TKVMaker>(ADBId, AId);
}

TKVBookResult TfrmMakerEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    return KVLoadMaker(Host().Dm(), ADBId, AId, *FMaker);
}

void TfrmMakerEdit::ShowRecord()
{
    FNameEdit->setText(FMaker->Name());
    FUrlEdit->setText(FMaker->Url());
    FDescriptionEdit->setPlainText(FMaker->Description());
    // Called directly so the button state does not depend on textChanged having fired for this
    // text.
    UpdateOpenUrlButton();
}

void TfrmMakerEdit::SetInputsReadOnly(bool AReadOnly)
{
    FNameEdit->setReadOnly(AReadOnly);
    FUrlEdit->setReadOnly(AReadOnly);
    FDescriptionEdit->setReadOnly(AReadOnly);
}

void TfrmMakerEdit::PresetNewName(const QString &ANewName)
{
    FNameEdit->setText(ANewName);
    FNameEdit->selectAll();
    FNameEdit->setFocus();
}

void TfrmMakerEdit::UpdateOpenUrlButton()
{
    // Example: an address of only spaces leaves the button disabled.
    FOpenUrlButton->setEnabled(!FUrlEdit->text().trimmed().isEmpty());
}

bool TfrmMakerEdit::CheckInputs()
{
    // Whitespace-only names fail; the description and address may stay empty.
    if (FNameEdit->text().trimmed().isEmpty()) {
        FNameEdit->setFocus();
        return false;
    }
    return true;
}

void TfrmMakerEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // The record takes name, description, then address, which is not the order the form shows them
    // in.
    FMaker->UpdateData(FNameEdit->text(), FDescriptionEdit->toPlainText(), FUrlEdit->text(), ACreated, AUpdated,
                       FMaker->ReplDateTime());
}

bool TfrmMakerEdit::UpdateData()
{
    return KVUpdateMaker(Host().Dm(), *FMaker);
}

bool TfrmMakerEdit::InsertData()
{
    return KVInsertMaker(Host().Dm(), *FMaker);
}

void TfrmMakerEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    KVOpenMakerCard(Host(), ADBId, AId, ACopy);
}

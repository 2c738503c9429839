/*
 * Edits one storage place as a book card, holding the record in FStorage. NewRecord or LoadRecord
 * fills FStorage, and ShowRecord copies it into the inputs. CheckInputs then gates a save,
 * TakeInputs writes the inputs back into FStorage, and only after that do UpdateData or InsertData
 * store it. The parent and the icon are never read back from their widgets: FParentId, FParentName
 * and FIconId mirror them, set by ShowRecord, ChooseParent, ClearParent, ClearIcon and the icon
 * box handler. FShowing marks icon box changes made by code so they are not taken as edits, and
 * eventFilter gives the read-only parent field and the icon box their Enter and Del keys.
 */
#include "stock/frmStorageEdit.h"

#include "books/BookInputs.h"
#include "core/KVImageList.h"
#include "core/dmMain.h"
#include "stock/core/StorageBook.h"
#include "stock/frmStorage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

// FStorage starts as an empty record with id 0, so Id(), Storage() and RecordCardName can
// dereference it before any record is created or loaded.
TfrmStorageEdit::TfrmStorageEdit(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FStorage(std::make_unique<TKVStorage>(0)),
      FNameEdit(new QLineEdit(this)),
      FDescriptionEdit(new QLineEdit(this)),
      FCellListEdit(new TKVLimitedTextEdit(KVCellListLength, this)),
      FParentEdit(new QLineEdit(this)),
      FChooseParentButton(new QToolButton(this)),
      FIconBox(new QComboBox(this))
{
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FCellListEdit->setObjectName(QStringLiteral("CellListEdit"));
    FParentEdit->setObjectName(QStringLiteral("ParentEdit"));
    FChooseParentButton->setObjectName(QStringLiteral("ChooseParentButton"));
    FIconBox->setObjectName(QStringLiteral("IconBox"));
    // The name and description lengths are capped by KVLimitInput; the cell list gets its cap,
    // KVCellListLength, through TKVLimitedTextEdit's constructor.
    KVLimitInput(FNameEdit, KVNameLength);
    KVLimitInput(FDescriptionEdit, KVDescriptionLength);
    // Tab leaves the cell list instead of typing a tab into it, and NoWrap keeps each cell on one
    // visible line.
    FCellListEdit->setTabChangesFocus(true);
    FCellListEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    FCellListEdit->setToolTip(QStringLiteral("Одна ячейка в строке"));
    // The parent text is set only by code: from ShowRecord, the select dialog (ChooseParent) or
    // Del (ClearParent).
    FParentEdit->setReadOnly(true);
    FParentEdit->setPlaceholderText(QStringLiteral("нет"));
    FParentEdit->setToolTip(QStringLiteral("Enter - выбрать базовое место хранения, Del - очистить"));
    FChooseParentButton->setText(QStringLiteral("..."));
    FChooseParentButton->setToolTip(QStringLiteral("Выбрать базовое место хранения"));
    FIconBox->setIconSize(QSize(16, 16));
    FIconBox->setMaxVisibleItems(12);
    FIconBox->setToolTip(QStringLiteral("Del - без иконки"));
    // The icon items must exist before ShowIcon runs, because the box's row index is used as the
    // icon id.
    FillIcons();

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Название:"), FNameEdit);
    form->addRow(QStringLiteral("Описание:"), FDescriptionEdit);
    auto *parent = new QHBoxLayout;
    parent->setSpacing(4);
    parent->addWidget(FParentEdit, 1);
    parent->addWidget(FChooseParentButton);
    form->addRow(QStringLiteral("Базовое место хранения:"), parent);
    form->addRow(QStringLiteral("Иконка места хранения:"), FIconBox);
    form->addRow(QStringLiteral("Список ячеек:"), FCellListEdit);
    BodyLayout()->addLayout(form, 1);

    for (QWidget *input : {static_cast<QWidget *>(FNameEdit), static_cast<QWidget *>(FDescriptionEdit),
                           static_cast<QWidget *>(FCellListEdit), static_cast<QWidget *>(FParentEdit),
                           static_cast<QWidget *>(FIconBox)})
        WatchInput(input);
    // The parent field has no textChanged link because only code changes it; ChooseParent and
    // ClearParent call InputChanged themselves.
    connect(FNameEdit, &QLineEdit::textChanged, this, &TfrmStorageEdit::InputChanged);
    connect(FDescriptionEdit, &QLineEdit::textChanged, this, &TfrmStorageEdit::InputChanged);
    connect(FCellListEdit, &QPlainTextEdit::textChanged, this, &TfrmStorageEdit::InputChanged);
    connect(FChooseParentButton, &QToolButton::clicked, this, &TfrmStorageEdit::ChooseParent);
    // A user's pick stores the row index as the icon id. Changes made inside ShowIcon are skipped
    // through FShowing, so loading a record neither overwrites FIconId nor counts as an edit.
    connect(FIconBox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (FShowing)
            return;
        FIconId = AIndex;
        InputChanged();
    });
    resize(440, 340);
    setMinimumSize(340, 260);
}

TfrmStorageEdit::~TfrmStorageEdit() = default;

QString TfrmStorageEdit::BookKind() const
{
    return TKVStorageBookData::Kind();
}

QString TfrmStorageEdit::CardKind() const
{
    return KVStorageCardKind();
}

QString TfrmStorageEdit::NewCardName() const
{
    return KVStorageText::NewStorageName();
}

void TfrmStorageEdit::FillIcons()
{
    const TKVImageList &images = Host().Dm().ImageList(ilrStorage);
    // One item per icon number from 0 to KVStorageIconCount - 1. If the storage image list holds
    // fewer images, the rest get an empty icon, so that row index and icon id stay equal.
    for (int i = 0; i < KVStorageIconCount; ++i)
        FIconBox->addItem(i < images.Count() ? images.Icon(i) : QIcon(), QStringLiteral("Иконка %1").arg(i));
}

void TfrmStorageEdit::ShowIcon()
{
    // FShowing brackets setCurrentIndex so that the currentIndexChanged handler ignores this
    // change.
    FShowing = true;
    // An id outside the range, for example one equal to KVStorageIconCount, shows an empty box.
    // FIconId keeps that value, so TakeInputs saves it back unchanged.
    FIconBox->setCurrentIndex(FIconId >= 0 && FIconId < KVStorageIconCount ? FIconId : -1);
    FShowing = false;
}

void TfrmStorageEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    // A new card replaces FStorage with an empty record under AId. ADBId is ignored because
    // storage keys are local and DBId() is always 0.
    Q_UNUSED(ADBId)
    FStorage = std::make_unique<TKVStorage>(AId);
}

TKVBookResult TfrmStorageEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    Q_UNUSED(ADBId)
    return KVLoadStorage(Host().Dm(), AId, *FStorage);
}

void TfrmStorageEdit::ShowRecord()
{
    FNameEdit->setText(FStorage->Name());
    FDescriptionEdit->setText(FStorage->Description());
    // The stored cell list is turned into editable text here; TakeInputs turns it back with
    // KVCellListFromText.
    FCellListEdit->setPlainText(KVCellListToText(FStorage->CellList()));
    FParentId = FStorage->ParentId();
    FParentName = FStorage->ParentStorageName();
    FParentEdit->setText(FParentName);
    FIconId = FStorage->IconId();
    ShowIcon();
}

void TfrmStorageEdit::SetInputsReadOnly(bool AReadOnly)
{
    FNameEdit->setReadOnly(AReadOnly);
    FDescriptionEdit->setReadOnly(AReadOnly);
    FCellListEdit->setReadOnly(AReadOnly);
    // The parent field is always read-only, so only its button is disabled. Del on the field is
    // stopped by the ReadOnly() check in ClearParent.
    FChooseParentButton->setEnabled(!AReadOnly);
    FIconBox->setEnabled(!AReadOnly);
}

void TfrmStorageEdit::PresetNewName(const QString &ANewName)
{
    FNameEdit->setText(ANewName);
    FNameEdit->selectAll();
    FNameEdit->setFocus();
}

bool TfrmStorageEdit::CheckInputs()
{
    // Only the name is required. A name of spaces alone fails too, and the focus moves to the name
    // input to show which input is wrong.
    if (FNameEdit->text().trimmed().isEmpty()) {
        FNameEdit->setFocus();
        return false;
    }
    return true;
}

void TfrmStorageEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // The parent and the icon come from the mirror fields, not from the widgets.
    // ElementAvailsCount is carried over from the record because this card does not edit it.
    FStorage->UpdateData(FParentId, FNameEdit->text(), FDescriptionEdit->text(),
                         KVCellListFromText(FCellListEdit->toPlainText()), FIconId, ACreated, AUpdated, FParentName,
                         FStorage->ElementAvailsCount());
}

bool TfrmStorageEdit::UpdateData()
{
    return KVUpdateStorage(Host().Dm(), *FStorage);
}

bool TfrmStorageEdit::InsertData()
{
    return KVInsertStorage(Host().Dm(), *FStorage);
}

void TfrmStorageEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    Q_UNUSED(ADBId)
    KVOpenStorageCard(Host(), AId, ACopy);
}

void TfrmStorageEdit::ChooseParent()
{
    if (ReadOnly())
        return;
    // The dialog gets the current parent and this place's own Id(). A cancelled dialog (Select
    // false) changes nothing.
    const TKVSelectedLocalItemDBData chosen = KVSelectStorage(Host(), FParentId, Id(), this);
    if (!chosen.Select)
        return;
    FParentId = chosen.Id;
    FParentName = chosen.Name;
    FParentEdit->setText(FParentName);
    InputChanged();
}

void TfrmStorageEdit::ClearParent()
{
    // Returns early when there is no parent (id 0), so Del on an empty field does not mark the
    // card changed.
    if (ReadOnly() || FParentId == 0)
        return;
    FParentId = 0;
    FParentName.clear();
    FParentEdit->clear();
    InputChanged();
}

void TfrmStorageEdit::ClearIcon()
{
    // -1 means no icon; with nothing to clear, Del does not mark the card changed.
    if (ReadOnly() || FIconId < 0)
        return;
    FIconId = -1;
    ShowIcon();
    InputChanged();
}

bool TfrmStorageEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress && (AWatched == FParentEdit || AWatched == FIconBox)) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
        // Del is consumed even on a read-only card, because the Clear methods check ReadOnly()
        // themselves; the combo box never receives it.
        if (key->key() == Qt::Key_Delete) {
            if (AWatched == FParentEdit)
                ClearParent();
            else
                ClearIcon();
            return true;
        }
        // Ctrl+Enter is not handled here and passes on to TfrmBookEdit's filter.
        if (AWatched == FParentEdit && !ctrl && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            ChooseParent();
            return true;
        }
    }
    return TfrmBookEdit::eventFilter(AWatched, AEvent);
}

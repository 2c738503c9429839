/*
 * Implements the class card: it builds the inputs, moves a TKVClass record into them (ShowRecord)
 * and back (TakeInputs), and stores it through KVInsertClass or KVUpdateClass. The parent and the
 * icon are not read from widgets on save; FParentDBId, FParentId, FParentName and FIconId hold
 * them, and ChooseParent, ClearParent, ClearIcon and the icon box's index handler keep them in
 * step with what is shown. Enter and Del on the parent field, and Del on the icon box, reach those
 * methods through eventFilter. FShowing tells the index handler that the card itself, not the
 * user, is setting the box.
 */
#include "catalogue/frmClassEdit.h"

#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "model/RecordHelpers.h"
#include "books/BookInputs.h"
#include "catalogue/core/ClassBook.h"
#include "catalogue/frmClass.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TfrmClassEdit::TfrmClassEdit(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FClass(std::make_unique<TKVClass>(0, 0)),
      FNameEdit(new QLineEdit(this)),
      FDescriptionEdit(new QLineEdit(this)),
      FParentEdit(new QLineEdit(this)),
      FChooseParentButton(new QToolButton(this)),
      FIconBox(new QComboBox(this))
{
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FParentEdit->setObjectName(QStringLiteral("ParentEdit"));
    FChooseParentButton->setObjectName(QStringLiteral("ChooseParentButton"));
    FIconBox->setObjectName(QStringLiteral("IconBox"));
    KVLimitInput(FNameEdit, KVNameLength);
    KVLimitInput(FDescriptionEdit, KVDescriptionLength);
    FParentEdit->setReadOnly(true);
    FParentEdit->setPlaceholderText(QStringLiteral("нет"));
    FParentEdit->setToolTip(QStringLiteral("Enter - выбрать базовый класс, Del - очистить"));
    FChooseParentButton->setText(QStringLiteral("..."));
    FChooseParentButton->setToolTip(QStringLiteral("Выбрать базовый класс"));
    FIconBox->setIconSize(QSize(16, 16));
    FIconBox->setMaxVisibleItems(16);
    FIconBox->setToolTip(QStringLiteral("Del - без иконки"));
    // Filled before the index signal is connected, so the index change caused by the first added
    // item neither sets FIconId to 0 nor marks the card changed.
    FillIcons();

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Наименование:"), FNameEdit);
    form->addRow(QStringLiteral("Описание:"), FDescriptionEdit);
    auto *parent = new QHBoxLayout;
    parent->setSpacing(4);
    parent->addWidget(FParentEdit, 1);
    parent->addWidget(FChooseParentButton);
    form->addRow(QStringLiteral("Базовый класс:"), parent);
    form->addRow(QStringLiteral("Иконка класса:"), FIconBox);
    BodyLayout()->addLayout(form);
    BodyLayout()->addStretch(1);

    for (QWidget *input : {static_cast<QWidget *>(FNameEdit), static_cast<QWidget *>(FDescriptionEdit),
                           static_cast<QWidget *>(FParentEdit), static_cast<QWidget *>(FIconBox)})
        WatchInput(input);
    // The parent field is read only and has no text connection; ChooseParent and ClearParent call
    // InputChanged themselves.
    connect(FNameEdit, &QLineEdit::textChanged, this, &TfrmClassEdit::InputChanged);
    connect(FDescriptionEdit, &QLineEdit::textChanged, this, &TfrmClassEdit::InputChanged);
    connect(FChooseParentButton, &QToolButton::clicked, this, &TfrmClassEdit::ChooseParent);
    connect(FIconBox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        // While ShowIcon sets the index the handler returns, so showing a record does not mark the
        // card changed.
        if (FShowing)
            return;
        // The index equals the icon number because FillIcons adds one item per image in order; -1
        // means no icon.
        FIconId = AIndex;
        InputChanged();
    });
    resize(420, 200);
    setMinimumSize(340, 180);
}

TfrmClassEdit::~TfrmClassEdit() = default;

QString TfrmClassEdit::BookKind() const
{
    return TKVClassBookData::Kind();
}

QString TfrmClassEdit::CardKind() const
{
    return KVClassCardKind();
}

void TfrmClassEdit::FillIcons()
{
    const TKVImageList &images = Host().Dm().ImageList(ilrElementClass);
    const QStringList &descriptions = Host().Dm().UserLists().ClassIconDesc;
    // Item i holds image i and the description at position i of the user's list, so the box index
    // and the icon number match.
    for (int i = 0; i < images.Count(); ++i)
        FIconBox->addItem(images.Icon(i), KVIconDescription(descriptions, i));
}

void TfrmClassEdit::ShowIcon()
{
    FShowing = true;
    // An out-of-range number shows no icon but FIconId keeps it, so TakeInputs saves it back:
    // stored 40 with 20 images shows blank and still saves 40.
    FIconBox->setCurrentIndex(FIconId >= 0 && FIconId < FIconBox->count() ? FIconId : -1);
    FShowing = false;
}

void TfrmClassEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    FClass = std::make_unique<TKVClass>(ADBId, AId);
}

TKVBookResult TfrmClassEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    return KVLoadClass(Host().Dm(), ADBId, AId, *FClass);
}

void TfrmClassEdit::ShowRecord()
{
    FNameEdit->setText(FClass->Name());
    FDescriptionEdit->setText(FClass->Description());
    // Only these fields, not the parent text, are passed to TakeInputs.
    FParentDBId = FClass->ParentDBId();
    FParentId = FClass->ParentId();
    FParentName = FClass->ParentClassName();
    FParentEdit->setText(FParentName);
    FIconId = FClass->IconId();
    ShowIcon();
}

void TfrmClassEdit::SetInputsReadOnly(bool AReadOnly)
{
    FNameEdit->setReadOnly(AReadOnly);
    FDescriptionEdit->setReadOnly(AReadOnly);
    FChooseParentButton->setEnabled(!AReadOnly);
    FIconBox->setEnabled(!AReadOnly);
}

void TfrmClassEdit::PresetNewName(const QString &ANewName)
{
    FNameEdit->setText(ANewName);
    FNameEdit->selectAll();
    FNameEdit->setFocus();
}

bool TfrmClassEdit::CheckInputs()
{
    // A name of spaces only counts as empty; focus moves to the name and no message is shown here.
    if (FNameEdit->text().trimmed().isEmpty()) {
        FNameEdit->setFocus();
        return false;
    }
    return true;
}

void TfrmClassEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // The replication time and the element types count pass through from the loaded record; the
    // create and update times come from the caller.
    FClass->UpdateData(FParentDBId, FParentId, FNameEdit->text(), FDescriptionEdit->text(), FIconId, ACreated,
                       AUpdated, FClass->ReplDateTime(), FParentName, FClass->ElementTypesCount());
}

bool TfrmClassEdit::UpdateData()
{
    return KVUpdateClass(Host().Dm(), *FClass);
}

bool TfrmClassEdit::InsertData()
{
    return KVInsertClass(Host().Dm(), *FClass);
}

void TfrmClassEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    KVOpenClassCard(Host(), ADBId, AId, ACopy);
}

void TfrmClassEdit::ChooseParent()
{
    if (ReadOnly())
        return;
    // The current parent is preselected and this class is passed as the one to leave out with its
    // descendants.
    const TKVSelectedItemDBData chosen = KVSelectClass(Host(), FParentDBId, FParentId, DBId(), Id());
    if (!chosen.Select)
        return;
    FParentDBId = chosen.DBId;
    FParentId = chosen.Id;
    FParentName = chosen.Name;
    FParentEdit->setText(FParentName);
    // The choice is kept and the card marked changed even when the reference check below fails;
    // the check only warns.
    InputChanged();
    // A class not stored yet belongs to the open database.
    const quint32 owner = Id() != 0 ? DBId() : Host().Dm().GetCurrentDBId();
    if (!KVReferenceAllowed(owner, chosen.DBId))
        Host().Messages().ShowMessage(KVClassText::BadParent(), mtWarning, mbOK);
}

void TfrmClassEdit::ClearParent()
{
    // Nothing to clear when there is no parent, so the card is not marked changed.
    if (ReadOnly() || FParentId == 0)
        return;
    FParentDBId = 0;
    FParentId = 0;
    FParentName.clear();
    FParentEdit->clear();
    InputChanged();
}

void TfrmClassEdit::ClearIcon()
{
    // FIconId below 0 already means no icon.
    if (ReadOnly() || FIconId < 0)
        return;
    FIconId = -1;
    // ShowIcon sets the box to -1 under FShowing, so the index handler skips it and InputChanged
    // is called here instead.
    ShowIcon();
    InputChanged();
}

bool TfrmClassEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Only key presses on the parent field and the icon box are handled; every other event goes to
    // the base filter.
    if (AEvent->type() == QEvent::KeyPress && (AWatched == FParentEdit || AWatched == FIconBox)) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
        if (key->key() == Qt::Key_Delete) {
            if (AWatched == FParentEdit)
                ClearParent();
            else
                ClearIcon();
            // Del is consumed even on a read-only card, where the clear methods return early, so
            // the widget itself never gets it.
            return true;
        }
        // Ctrl+Enter is not taken here and passes on to the base filter.
        if (AWatched == FParentEdit && !ctrl && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            ChooseParent();
            return true;
        }
    }
    return TfrmBookEdit::eventFilter(AWatched, AEvent);
}

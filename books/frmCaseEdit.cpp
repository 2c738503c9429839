/*
 * Builds and runs the case card: a form for type name, description, pin count and mount type, a
 * centred picture row below it, and a checkable toolbar action that shows or hides that row.
 * NewRecord or LoadRecord fill FCase and FImage. ShowRecord moves both into the widgets and then
 * drops FImage. TakeInputs copies the widgets back into FCase, and UpdateData or InsertData store
 * FCase with the picture area's current bytes. Each input change reaches InputChanged, and showing
 * or hiding the picture refits the window height through FitHeight.
 */
#include "books/frmCaseEdit.h"

#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "books/BookInputs.h"
#include "books/PictureArea.h"
#include "books/core/CaseBook.h"
#include "books/frmCase.h"
#include "model/CatalogueEnums.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

// FCase starts as an empty (0, 0) record, so the accessors never dereference null before NewRecord
// or LoadRecord replaces it. The widgets are parented to the card.
TfrmCaseEdit::TfrmCaseEdit(TKVBookHost &AHost, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FCase(std::make_unique<TKVCase>(0, 0)),
      FTypeNameEdit(new QLineEdit(this)),
      FDescriptionEdit(new TKVLimitedTextEdit(KVDescriptionLength, this)),
      FPinCountEdit(new QSpinBox(this)),
      FMountTypeBox(new QComboBox(this)),
      FPictureArea(new TKVPictureArea(AHost.Messages(), this)),
      FPictureRow(new QWidget(this))
{
    FTypeNameEdit->setObjectName(QStringLiteral("TypeNameEdit"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FPinCountEdit->setObjectName(QStringLiteral("PinCountEdit"));
    FMountTypeBox->setObjectName(QStringLiteral("MountTypeBox"));
    // Typing is capped at KVNameLength characters, so no separate length check is made when
    // saving.
    KVLimitInput(FTypeNameEdit, KVNameLength);
    FDescriptionEdit->setTabChangesFocus(true);
    // The box is fixed at three text lines plus 12 pixels; with a line spacing of 16 that gives 16
    // * 3 + 12 = 60 pixels.
    FDescriptionEdit->setFixedHeight(FDescriptionEdit->fontMetrics().lineSpacing() * 3 + 12);
    // This range keeps the value inside quint16, which TakeInputs casts it to.
    FPinCountEdit->setRange(0, 65535);
    FPinCountEdit->setAccelerated(true);
    FPinCountEdit->setMinimumWidth(90);
    // The row index of this list is what ShowRecord sets from GetMountTypeIndex and what
    // TakeInputs turns back with IndexToMountType, so the caption order has to stay in step with
    // both.
    FMountTypeBox->addItems(KVCaseMountTypeCaptions());
    FMountTypeBox->setMinimumWidth(200);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(QStringLiteral("Тип корпуса:"), FTypeNameEdit);
    form->addRow(QStringLiteral("Описание:"), FDescriptionEdit);
    form->addRow(QStringLiteral("Количество выводов:"), FPinCountEdit);
    form->addRow(QStringLiteral("Тип монтажа:"), FMountTypeBox);
    // The description box spans several lines, so its label is pinned to the top rather than
    // centred.
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(FDescriptionEdit)))
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    BodyLayout()->addLayout(form);

    // Fixing the size lets the stretches on both sides centre the picture instead of widening it.
    FPictureArea->setFixedSize(FPictureArea->sizeHint());
    FPictureArea->setToolTip(QStringLiteral("Внешний вид корпуса. Двойной щелчок — загрузить изображение из файла"));
    // The picture sits inside FPictureRow, so hiding that one widget removes the picture and its
    // 6-pixel top margin together.
    auto *pictureRow = new QHBoxLayout(FPictureRow);
    pictureRow->setContentsMargins(0, 6, 0, 0);
    pictureRow->addStretch(1);
    pictureRow->addWidget(FPictureArea);
    pictureRow->addStretch(1);
    BodyLayout()->addWidget(FPictureRow);
    // The trailing stretch keeps the form and picture at the top when the window is taller than
    // its content.
    BodyLayout()->addStretch(1);

    ToolBar()->addSeparator();
    FActView = ToolBar()->addAction(QStringLiteral("Вн. вид"));
    FActView->setObjectName(QStringLiteral("ViewAction"));
    FActView->setToolTip(QStringLiteral("Внешний вид"));
    FActView->setCheckable(true);
    // Toggling the action, by the user or by setChecked, routes through SetEnableView.
    connect(FActView, &QAction::toggled, this, &TfrmCaseEdit::SetEnableView);

    // Each input is both watched and wired to InputChanged, so any edit marks the card as changed.
    WatchInput(FTypeNameEdit);
    WatchInput(FDescriptionEdit);
    WatchInput(FPinCountEdit);
    WatchInput(FMountTypeBox);
    connect(FTypeNameEdit, &QLineEdit::textChanged, this, &TfrmCaseEdit::InputChanged);
    connect(FDescriptionEdit, &QPlainTextEdit::textChanged, this, &TfrmCaseEdit::InputChanged);
    connect(FPinCountEdit, &QSpinBox::valueChanged, this, &TfrmCaseEdit::InputChanged);
    connect(FMountTypeBox, &QComboBox::currentIndexChanged, this, &TfrmCaseEdit::InputChanged);
    // A new or deleted picture counts as an edit and also switches the action's icon.
    connect(FPictureArea, &TKVPictureArea::PictureChanged, this, [this] {
        InputChanged();
        UpdateViewAction();
    });

    // The row starts hidden, which matches FEnableView being false; UpdateViewAction sets the icon
    // for the empty picture.
    FPictureRow->setVisible(false);
    UpdateViewAction();
    setMinimumWidth(400);
    // The starting height comes from the size hint taken while the picture row is hidden.
    resize(420, sizeHint().height());
}

TfrmCaseEdit::~TfrmCaseEdit() = default;

QString TfrmCaseEdit::UnreadablePictureText()
{
    return QStringLiteral("Изображение корпуса, сохраненное в базе данных, не удается прочитать как JPEG, "
                          "поэтому оно не показано.\r\nСохраненные данные останутся без изменений, пока вы не "
                          "загрузите другое изображение или не удалите это.");
}

QString TfrmCaseEdit::BookKind() const
{
    return TKVCaseBookData::Kind();
}

QString TfrmCaseEdit::CardKind() const
{
    return KVCaseCardKind();
}

// The old FImage is dropped so that no picture read for an earlier record reaches ShowRecord.
void TfrmCaseEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    FCase = std::make_unique<TKVCase>(ADBId, AId);
    FImage = QByteArray();
}

// Fills FCase and FImage from the database connection; the result is passed on to the caller as it
// is.
TKVBookResult TfrmCaseEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    // A copy takes the source's picture along.
    return KVLoadCase(Host().Dm(), ADBId, AId, *FCase, FImage);
}

// Copies FCase into the inputs and hands FImage to the picture area. Clearing FImage afterwards
// leaves the picture area as the only holder of the bytes. The picture row opens only when a
// picture is present and the HideImage option is off. For example, with a picture and HideImage
// false, SetEnableView(true) checks the action, and that toggle shows the row.
void TfrmCaseEdit::ShowRecord()
{
    FTypeNameEdit->setText(FCase->TypeName());
    FDescriptionEdit->setPlainText(FCase->Description());
    FPinCountEdit->setValue(FCase->PinCount());
    FMountTypeBox->setCurrentIndex(FCase->GetMountTypeIndex());
    const bool readable = FPictureArea->SetData(FImage);
    FImage = QByteArray();
    FPictureArea->SetSuggestedFileName(FCase->TypeName());
    FImageLoaded = FPictureArea->HasPicture();
    // The warning comes only here, once per ShowRecord, and does not stop the card.
    if (!readable)
        Host().Messages().ShowMessage(UnreadablePictureText(), mtWarning, mbOK);
    SetEnableView(FImageLoaded && !Host().Dm().Options().HideImage);
    UpdateViewAction();
}

void TfrmCaseEdit::SetInputsReadOnly(bool AReadOnly)
{
    FTypeNameEdit->setReadOnly(AReadOnly);
    FDescriptionEdit->setReadOnly(AReadOnly);
    FPinCountEdit->setReadOnly(AReadOnly);
    // A combo box has no read-only mode, so it is disabled instead.
    FMountTypeBox->setEnabled(!AReadOnly);
    FPictureArea->SetReadOnly(AReadOnly);
}

void TfrmCaseEdit::PresetNewName(const QString &ANewName)
{
    FTypeNameEdit->setText(ANewName);
    // The preset name is selected, so the first keystroke replaces it.
    FTypeNameEdit->selectAll();
    FTypeNameEdit->setFocus();
}

bool TfrmCaseEdit::CheckInputs()
{
    // A name of only spaces counts as empty. The check fails silently and just moves focus to the
    // field.
    if (FTypeNameEdit->text().trimmed().isEmpty()) {
        FTypeNameEdit->setFocus();
        return false;
    }
    return true;
}

void TfrmCaseEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // ReplDateTime is passed back from the record unchanged, since the card does not edit it.
    FCase->UpdateData(FTypeNameEdit->text(), FDescriptionEdit->toPlainText(), quint16(FPinCountEdit->value()),
                      IndexToMountType(FMountTypeBox->currentIndex()), ACreated, AUpdated, FCase->ReplDateTime());
    // Keeps the picture area's suggested file name in step with the name about to be saved.
    FPictureArea->SetSuggestedFileName(FCase->TypeName());
}

bool TfrmCaseEdit::UpdateData()
{
    return KVUpdateCase(Host().Dm(), *FCase, FPictureArea->Data());
}

bool TfrmCaseEdit::InsertData()
{
    return KVInsertCase(Host().Dm(), *FCase, FPictureArea->Data());
}

void TfrmCaseEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    KVOpenCaseCard(Host(), ADBId, AId, ACopy);
}

// When the action disagrees, only setChecked runs here; its toggled signal calls back with the
// same value, which then passes this check and does the work. This gives one path for both clicks
// and code calls.
void TfrmCaseEdit::SetEnableView(bool AEnable)
{
    if (FActView->isChecked() != AEnable) {
        // The toggle comes back here with the same value.
        FActView->setChecked(AEnable);
        return;
    }
    // Nothing to do when the flag and the row's visibility both already equal AEnable. The flag
    // alone is not trusted, because the row starts hidden while the flag is false.
    if (FEnableView == AEnable && FPictureRow->isHidden() != AEnable)
        return;
    FEnableView = AEnable;
    FPictureRow->setVisible(AEnable);
    FitHeight();
}

void TfrmCaseEdit::UpdateViewAction()
{
    // The icon only reflects whether the picture area holds a picture.
    FActView->setIcon(FPictureArea->HasPicture()
                          ? KVToolIcon(mtiPictureLoad, QStyle::SP_FileDialogContentsView)
                          : KVToolIcon(mtiPictureDelete, QStyle::SP_FileDialogInfoView));
}

void TfrmCaseEdit::FitHeight()
{
    // The card ends 9 pixels below the picture area while it is shown, else
    // 9 pixels below the mount type list (the body's bottom margin).
    layout()->activate();
    // activate() first makes the minimum size count the row that was just shown or hidden.
    const int height = layout()->minimumSize().height();
    QWidget *frame = KVWindowFrame(this);
    // extra is what the outer frame adds around the card. For example, a frame 340 high around a
    // card 310 high gives 30, so a content minimum of 300 resizes the frame to 330.
    const int extra = frame == this ? 0 : frame->height() - this->height();
    // Raising the minimum first keeps the frame resize from being limited by the old minimum, and
    // resizing downward also shrinks the card after the row is hidden.
    setMinimumHeight(height);
    frame->resize(frame->width(), height + extra);
}

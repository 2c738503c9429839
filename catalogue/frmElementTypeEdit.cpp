/*
 * Edits one element type: its name, marking, description, class, case, maker, data sheet and
 * picture. NewRecord or LoadRecord fill FElementType and FImage; ShowRecord moves them into the
 * inputs and the picture area; CheckInputs and TakeInputs move the inputs back into FElementType;
 * UpdateData or InsertData then store it together with the picture area's data and FStoredClass.
 * The class, case and maker live only in FElementType: choosing them (button, Enter, typing) or
 * clearing them (Del) changes the record first, and ShowReferences then repeats the names in the
 * read-only fields. The view action shows or hides the picture row, and FitHeight resizes the
 * window frame to the layout after each such change.
 */
#include "catalogue/frmElementTypeEdit.h"

#include "books/BookInputs.h"
#include "books/ChoiceTyping.h"
#include "books/PictureArea.h"
#include "books/ShellOpen.h"
#include "books/core/CaseBook.h"
#include "books/core/MakerBook.h"
#include "books/frmCase.h"
#include "books/frmMaker.h"
#include "catalogue/core/ClassBook.h"
#include "catalogue/core/ElementTypeBook.h"
#include "catalogue/frmClass.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "model/RecordHelpers.h"
#include "widgets/KVChildWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A read-only field that shows the name of a reference.
QLineEdit *NewReferenceEdit(QWidget *AParent, const char *AName, const QString &AToolTip)
{
    // Read-only, so its text can only follow the reference held in the record; Enter and Del on it
    // are handled in eventFilter.
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setReadOnly(true);
    edit->setToolTip(AToolTip);
    return edit;
}

// The field takes all the spare width (stretch 1), while the button keeps its own size at the
// right.
QHBoxLayout *FieldWithButton(QWidget *AField, QWidget *AButton)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(AField, 1);
    row->addWidget(AButton);
    return row;
}

} // namespace

// The record starts with every key 0 until NewRecord or LoadRecord replaces it; the presets are
// kept only for NewRecord.
TfrmElementTypeEdit::TfrmElementTypeEdit(TKVBookHost &AHost, const TKVElementTypePresets &APresets,
                                         QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FPresets(APresets),
      FElementType(std::make_unique<TKVElementType>(0, 0, 0, 0)),
      FTypeNameEdit(new QLineEdit(this)),
      FMarkingEdit(new QLineEdit(this)),
      FDescriptionEdit(new TKVLimitedTextEdit(DescriptionLength, this)),
      FClassEdit(NewReferenceEdit(this, "ClassEdit", QStringLiteral("Enter - выбрать класс элемента"))),
      FChooseClassButton(NewChooseButton(QStringLiteral("Выбрать класс элемента"))),
      FCaseEdit(NewReferenceEdit(this, "CaseEdit", QStringLiteral("Enter - выбрать корпус, Del - очистить"))),
      FChooseCaseButton(NewChooseButton(QStringLiteral("Выбрать корпус элемента"))),
      FMakerEdit(NewReferenceEdit(this, "MakerEdit", QStringLiteral("Enter - выбрать производителя, Del - очистить"))),
      FChooseMakerButton(NewChooseButton(QStringLiteral("Выбрать производителя"))),
      FDataSheetEdit(new QLineEdit(this)),
      FDataSheetButton(new QToolButton(this)),
      FPictureArea(new TKVPictureArea(AHost.Messages(), this)),
      FPictureRow(new QWidget(this))
{
    FTypeNameEdit->setObjectName(QStringLiteral("TypeNameEdit"));
    FMarkingEdit->setObjectName(QStringLiteral("MarkingEdit"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FChooseClassButton->setObjectName(QStringLiteral("ChooseClassButton"));
    FChooseCaseButton->setObjectName(QStringLiteral("ChooseCaseButton"));
    FChooseMakerButton->setObjectName(QStringLiteral("ChooseMakerButton"));
    FDataSheetEdit->setObjectName(QStringLiteral("DataSheetEdit"));
    FDataSheetButton->setObjectName(QStringLiteral("DataSheetButton"));
    // Name and marking are limited to KVNameLength and the data sheet to KVDescriptionLength; the
    // description is limited by its own TKVLimitedTextEdit (DescriptionLength).
    KVLimitInput(FTypeNameEdit, KVNameLength);
    KVLimitInput(FMarkingEdit, KVNameLength);
    KVLimitInput(FDataSheetEdit, KVDescriptionLength);
    // Tab leaves the description instead of typing a tab. Its height is four text lines plus 12
    // pixels, e.g. a line spacing of 16 gives 16 * 4 + 12 = 76.
    FDescriptionEdit->setTabChangesFocus(true);
    FDescriptionEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FDescriptionEdit->setFixedHeight(FDescriptionEdit->fontMetrics().lineSpacing() * 4 + 12);
    FDataSheetEdit->setToolTip(QStringLiteral("Файл или адрес документации. Enter - открыть"));
    FDataSheetButton->setText(QStringLiteral("DataSheet"));
    FDataSheetButton->setToolTip(QStringLiteral("Открыть документацию, при пустом поле - выбрать файл"));

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setHorizontalSpacing(6);
    form->addRow(QStringLiteral("Наименование:"), FTypeNameEdit);
    form->addRow(QStringLiteral("Маркировка:"), FMarkingEdit);
    form->addRow(QStringLiteral("Описание:"), FDescriptionEdit);
    form->addRow(QStringLiteral("Класс элемента:"), FieldWithButton(FClassEdit, FChooseClassButton));
    form->addRow(QStringLiteral("Корпус элемента:"), FieldWithButton(FCaseEdit, FChooseCaseButton));
    form->addRow(QStringLiteral("Производитель:"), FieldWithButton(FMakerEdit, FChooseMakerButton));
    form->addRow(QStringLiteral("DataSheet:"), FieldWithButton(FDataSheetEdit, FDataSheetButton));
    // The description is several lines high, so its label sits at the top rather than centred.
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(FDescriptionEdit)))
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    BodyLayout()->addLayout(form);

    // A fixed size lets the two stretches centre the picture and keeps the layout's minimum
    // height, which FitHeight uses, predictable.
    FPictureArea->setFixedSize(FPictureArea->sizeHint());
    FPictureArea->setToolTip(QStringLiteral("Внешний вид элемента. Двойной щелчок — загрузить изображение из файла"));
    auto *pictureRow = new QHBoxLayout(FPictureRow);
    pictureRow->setContentsMargins(0, 6, 0, 0);
    pictureRow->addStretch(1);
    pictureRow->addWidget(FPictureArea);
    pictureRow->addStretch(1);
    BodyLayout()->addWidget(FPictureRow);
    BodyLayout()->addStretch(1);

    ToolBar()->addSeparator();
    FActView = ToolBar()->addAction(QStringLiteral("Вн. вид"));
    FActView->setObjectName(QStringLiteral("ViewAction"));
    FActView->setToolTip(QStringLiteral("Внешний вид"));
    FActView->setCheckable(true);
    connect(FActView, &QAction::toggled, this, &TfrmElementTypeEdit::SetEnableView);

    // The inputs are handed to WatchInput; eventFilter below acts on Enter and Del in the
    // reference fields and on Enter in the data sheet field.
    for (QWidget *input : {static_cast<QWidget *>(FTypeNameEdit), static_cast<QWidget *>(FMarkingEdit),
                           static_cast<QWidget *>(FDescriptionEdit), static_cast<QWidget *>(FClassEdit),
                           static_cast<QWidget *>(FCaseEdit), static_cast<QWidget *>(FMakerEdit),
                           static_cast<QWidget *>(FDataSheetEdit)})
        WatchInput(input);
    // Edits in the text inputs mark the card changed; the reference fields call InputChanged
    // themselves from the Take and Clear methods.
    connect(FTypeNameEdit, &QLineEdit::textChanged, this, &TfrmElementTypeEdit::InputChanged);
    connect(FMarkingEdit, &QLineEdit::textChanged, this, &TfrmElementTypeEdit::InputChanged);
    connect(FDescriptionEdit, &QPlainTextEdit::textChanged, this, &TfrmElementTypeEdit::InputChanged);
    connect(FDataSheetEdit, &QLineEdit::textChanged, this, &TfrmElementTypeEdit::InputChanged);
    // Each TKVChoiceTyping ties a reference field and its button to a book of that kind; an item
    // it hands back goes through the same Take method as the select dialog, and the last lambda
    // opens that dialog.
    new TKVChoiceTyping(FClassEdit, FChooseClassButton, AHost, [] { return std::make_unique<TKVClassBookData>(); },
                        [this](const TKVSelectedItemDBData &AChosen) { TakeClass(AChosen); }, [this] { ChooseClass(); });
    new TKVChoiceTyping(FCaseEdit, FChooseCaseButton, AHost, [] { return std::make_unique<TKVCaseBookData>(); },
                        [this](const TKVSelectedItemDBData &AChosen) { TakeCase(AChosen); }, [this] { ChooseCase(); });
    new TKVChoiceTyping(FMakerEdit, FChooseMakerButton, AHost, [] { return std::make_unique<TKVMakerBookData>(); },
                        [this](const TKVSelectedItemDBData &AChosen) { TakeMaker(AChosen); }, [this] { ChooseMaker(); });
    connect(FChooseClassButton, &QToolButton::clicked, this, &TfrmElementTypeEdit::ChooseClass);
    connect(FChooseCaseButton, &QToolButton::clicked, this, &TfrmElementTypeEdit::ChooseCase);
    connect(FChooseMakerButton, &QToolButton::clicked, this, &TfrmElementTypeEdit::ChooseMaker);
    connect(FDataSheetButton, &QToolButton::clicked, this, &TfrmElementTypeEdit::OpenDataSheet);
    // Loading or removing a picture counts as a change and swaps the view action's icon.
    connect(FPictureArea, &TKVPictureArea::PictureChanged, this, [this] {
        InputChanged();
        UpdateViewAction();
    });

    // The picture row starts hidden; ShowRecord shows it through SetEnableView only when the
    // record has a readable picture and the HideImage option is off.
    FPictureRow->setVisible(false);
    UpdateViewAction();
    setMinimumWidth(440);
    resize(480, sizeHint().height());
}

TfrmElementTypeEdit::~TfrmElementTypeEdit() = default;

QToolButton *TfrmElementTypeEdit::NewChooseButton(const QString &AToolTip)
{
    auto *button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    button->setToolTip(AToolTip);
    return button;
}

QString TfrmElementTypeEdit::BookKind() const
{
    return TKVElementTypeBookData::Kind();
}

QString TfrmElementTypeEdit::CardKind() const
{
    return KVElementTypeCardKind();
}

bool TfrmElementTypeEdit::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    // Key 0 refers to nothing, so nothing depends on it. Case and maker must match in both
    // database id and id; other kinds, the class among them, go to the base card.
    if (AId == 0)
        return false;
    if (ABookKind == TKVCaseBookData::Kind())
        return CaseId() == AId && CaseDBId() == ADBId;
    if (ABookKind == TKVMakerBookData::Kind())
        return MakerId() == AId && MakerDBId() == ADBId;
    return TfrmBookEdit::DependsOnRecord(ABookKind, ADBId, AId);
}

void TfrmElementTypeEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    // Every new record drops the previous picture bytes and stored class.
    FElementType = std::make_unique<TKVElementType>(ADBId, AId, 0, 0);
    FImage = QByteArray();
    FStoredClass = TKVStoredClass();
    // Presets apply only for AId 0 and only when a preset class or maker is given.
    if (AId != 0 || (FPresets.ClassId == 0 && FPresets.MakerId == 0))
        return;
    // A new element type starts in the class and with the maker it was
    // added for; a preset that no longer exists keeps its key, unnamed.
    QString className, makerName;
    KVLoadElementTypePresetNames(Host().Dm(), FPresets.ClassDBId, FPresets.ClassId, FPresets.MakerDBId,
                                 FPresets.MakerId, className, makerName);
    if (FPresets.ClassId != 0)
        FElementType->UpdateClassData(FPresets.ClassDBId, FPresets.ClassId, className);
    if (FPresets.MakerId != 0)
        FElementType->UpdateMakerData(FPresets.MakerDBId, FPresets.MakerId, makerName);
}

TKVBookResult TfrmElementTypeEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    // A copy takes the source's picture along; its stored class stays none,
    // which is right for a record that is not stored yet.
    const TKVBookResult result = KVLoadElementTypeCard(Host().Dm(), ADBId, AId, *FElementType, FImage);
    // FStoredClass is handed unchanged to UpdateData and InsertData.
    if (result == brDone && Id() != 0)
        FStoredClass = {FElementType->ETClassDBId(), FElementType->ETClassId()};
    return result;
}

void TfrmElementTypeEdit::ShowRecord()
{
    FTypeNameEdit->setText(FElementType->TypeName());
    FMarkingEdit->setText(FElementType->Marking());
    FDescriptionEdit->setPlainText(FElementType->Description());
    FDataSheetEdit->setText(FElementType->DataSheet());
    ShowReferences();
    // SetData answers whether the bytes could be read. FImage is cleared at once: from here on the
    // picture area's Data() is what gets stored.
    const bool readable = FPictureArea->SetData(FImage);
    FImage = QByteArray();
    FPictureArea->SetSuggestedFileName(FElementType->TypeName());
    // Remembers whether the record came with a readable picture, which decides whether the picture
    // row opens shown.
    FImageLoaded = FPictureArea->HasPicture();
    if (!readable)
        Host().Messages().ShowMessage(
            QStringLiteral("Изображение типа элемента, сохраненное в базе данных, не удается прочитать как JPEG, "
                           "поэтому оно не показано.\r\nСохраненные данные останутся без изменений, пока вы не "
                           "загрузите другое изображение или не удалите это."),
            mtWarning, mbOK);
    // Shows the picture only when one is loaded and the HideImage option is off; FitHeight then
    // sizes the frame to the result.
    SetEnableView(FImageLoaded && !Host().Dm().Options().HideImage);
    FitHeight();
    UpdateViewAction();
}

void TfrmElementTypeEdit::ShowReferences()
{
    // The only place the reference fields get their text, so they always show the names held in
    // FElementType.
    FClassEdit->setText(FElementType->ETClassName());
    FCaseEdit->setText(FElementType->CaseName());
    FMakerEdit->setText(FElementType->MakerName());
}

// The reference fields are read-only anyway; for them only the choose buttons are disabled. The
// Take and Clear methods check ReadOnly() themselves because Enter, Del and typing bypass the
// buttons.
void TfrmElementTypeEdit::SetInputsReadOnly(bool AReadOnly)
{
    FTypeNameEdit->setReadOnly(AReadOnly);
    FMarkingEdit->setReadOnly(AReadOnly);
    FDescriptionEdit->setReadOnly(AReadOnly);
    FDataSheetEdit->setReadOnly(AReadOnly);
    FChooseClassButton->setEnabled(!AReadOnly);
    FChooseCaseButton->setEnabled(!AReadOnly);
    FChooseMakerButton->setEnabled(!AReadOnly);
    FPictureArea->SetReadOnly(AReadOnly);
}

void TfrmElementTypeEdit::PresetNewName(const QString &ANewName)
{
    FTypeNameEdit->setText(ANewName);
    // Selecting the suggested name lets the first keystroke replace it.
    FTypeNameEdit->selectAll();
    FTypeNameEdit->setFocus();
}

bool TfrmElementTypeEdit::CheckInputs()
{
    // A name of only spaces is refused as well. On failure, focus goes to the first missing input;
    // case, maker, marking, description and data sheet may stay empty.
    if (FTypeNameEdit->text().trimmed().isEmpty()) {
        FTypeNameEdit->setFocus();
        return false;
    }
    // A class is required, so a class cleared with Del blocks saving until another is chosen.
    if (ETClassId() == 0) {
        FClassEdit->setFocus();
        return false;
    }
    return true;
}

void TfrmElementTypeEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // The texts are taken as typed, without trimming; the replacement time is carried over from
    // the record unchanged.
    FElementType->UpdateData(FTypeNameEdit->text(), FMarkingEdit->text(), FDescriptionEdit->toPlainText(),
                             FDataSheetEdit->text(), ACreated, AUpdated, FElementType->ReplDateTime(), -1);
    // The file name suggested for saving the picture follows the new name.
    FPictureArea->SetSuggestedFileName(FElementType->TypeName());
}

bool TfrmElementTypeEdit::UpdateData()
{
    return KVUpdateElementType(Host().Dm(), *FElementType, FPictureArea->Data(), FStoredClass);
}

bool TfrmElementTypeEdit::InsertData()
{
    return KVInsertElementType(Host().Dm(), *FElementType, FPictureArea->Data(), FStoredClass);
}

void TfrmElementTypeEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    KVOpenElementTypeCard(Host(), ADBId, AId, ACopy);
}

// Only warns: the caller has already applied the reference, so it stays chosen. For a record not
// stored yet (Id 0), the current database id stands as owner.
void TfrmElementTypeEdit::CheckReference(quint32 ADBId)
{
    // An element type not stored yet belongs to the open database.
    const quint32 owner = Id() != 0 ? DBId() : Host().Dm().GetCurrentDBId();
    if (!KVReferenceAllowed(owner, ADBId))
        Host().Messages().ShowMessage(KVElementTypeEditText::InvalidReference(), mtWarning, mbOK);
}

void TfrmElementTypeEdit::ChooseClass()
{
    // The select dialog opens with the current class preselected; a cancelled dialog answers
    // Select false, which TakeClass ignores.
    if (!ReadOnly())
        TakeClass(KVSelectClass(Host(), ETClassDBId(), ETClassId(), 0, 0, this));
}

void TfrmElementTypeEdit::ChooseCase()
{
    if (!ReadOnly())
        TakeCase(KVSelectCase(Host(), CaseDBId(), CaseId(), this));
}

void TfrmElementTypeEdit::ChooseMaker()
{
    if (!ReadOnly())
        TakeMaker(KVSelectMaker(Host(), MakerDBId(), MakerId(), this));
}

void TfrmElementTypeEdit::TakeClass(const TKVSelectedItemDBData &AChosen)
{
    // Order matters: the record changes first, then the field shows it, then the card is marked
    // changed, and the reference check comes last.
    if (ReadOnly() || !AChosen.Select)
        return;
    FElementType->UpdateClassData(AChosen.DBId, AChosen.Id, AChosen.Name);
    ShowReferences();
    InputChanged();
    CheckReference(AChosen.DBId);
}

void TfrmElementTypeEdit::TakeCase(const TKVSelectedItemDBData &AChosen)
{
    if (ReadOnly() || !AChosen.Select)
        return;
    FElementType->UpdateCaseData(AChosen.DBId, AChosen.Id, AChosen.Name);
    ShowReferences();
    InputChanged();
    CheckReference(AChosen.DBId);
}

void TfrmElementTypeEdit::TakeMaker(const TKVSelectedItemDBData &AChosen)
{
    if (ReadOnly() || !AChosen.Select)
        return;
    FElementType->UpdateMakerData(AChosen.DBId, AChosen.Id, AChosen.Name);
    ShowReferences();
    InputChanged();
    CheckReference(AChosen.DBId);
}

void TfrmElementTypeEdit::ClearClass()
{
    // Clearing an empty reference does nothing, so an unchanged card is not marked changed.
    if (ReadOnly() || ETClassId() == 0)
        return;
    FElementType->UpdateClassData(0, 0, QString());
    ShowReferences();
    InputChanged();
}

void TfrmElementTypeEdit::ClearCase()
{
    if (ReadOnly() || CaseId() == 0)
        return;
    FElementType->UpdateCaseData(0, 0, QString());
    ShowReferences();
    InputChanged();
}

void TfrmElementTypeEdit::ClearMaker()
{
    if (ReadOnly() || MakerId() == 0)
        return;
    FElementType->UpdateMakerData(0, 0, QString());
    ShowReferences();
    InputChanged();
}

void TfrmElementTypeEdit::OpenDataSheet()
{
    // With text in the field it is opened through the shell; with an empty field a file is chosen
    // instead, which a read-only card does not allow.
    const QString text = FDataSheetEdit->text().trimmed();
    if (!text.isEmpty()) {
        // Only what the shell may safely open goes to it: an existing
        // document or an address (KVShellOpenTarget).
        if (!KVOpenWithShell(text))
            Host().Messages().ShowMessage(QStringLiteral("Не удалось открыть \"%1\".").arg(text), mtWarning, mbOK);
        return;
    }
    if (FDataSheetEdit->isReadOnly())
        return;
    // The file dialog starts in the DataSheet folder under the data folder; the chosen file is
    // stored as an absolute path with native separators.
    const QString folder = QDir(Host().Dm().DataFolder()).filePath(QStringLiteral("DataSheet"));
    const QString fileName =
        Host().Messages().GetOpenFileName(QStringLiteral("Открыть"), folder, QStringLiteral("Все файлы (*)"));
    if (!fileName.isEmpty())
        FDataSheetEdit->setText(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()));
}

bool TfrmElementTypeEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Ctrl+Enter is not taken here and goes on to the base filter.
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                           && !key->modifiers().testFlag(Qt::ControlModifier);
        const bool del = key->key() == Qt::Key_Delete;
        if (AWatched == FClassEdit || AWatched == FCaseEdit || AWatched == FMakerEdit) {
            if (enter || del) {
                if (AWatched == FClassEdit)
                    enter ? ChooseClass() : ClearClass();
                else if (AWatched == FCaseEdit)
                    enter ? ChooseCase() : ClearCase();
                else
                    enter ? ChooseMaker() : ClearMaker();
                // Handled keys are consumed, so Enter and Del never reach the field itself.
                return true;
            }
        } else if (AWatched == FDataSheetEdit && enter) {
            OpenDataSheet();
            return true;
        }
    }
    return TfrmBookEdit::eventFilter(AWatched, AEvent);
}

void TfrmElementTypeEdit::SetEnableView(bool AEnable)
{
    // A call from code (e.g. ShowRecord) first syncs the action's check state, whose toggled
    // signal runs this method again with the same value.
    if (FActView->isChecked() != AEnable) {
        // The toggle comes back here with the same value.
        FActView->setChecked(AEnable);
        return;
    }
    // Returns when the state and the row's visibility already agree, e.g. AEnable true with the
    // row visible; otherwise the row follows AEnable and the frame is refitted.
    if (FEnableView == AEnable && FPictureRow->isHidden() != AEnable)
        return;
    FEnableView = AEnable;
    FPictureRow->setVisible(AEnable);
    FitHeight();
}

void TfrmElementTypeEdit::UpdateViewAction()
{
    // The icon tells whether the card holds a picture at all, even while the row is hidden.
    FActView->setIcon(FPictureArea->HasPicture()
                          ? KVToolIcon(mtiPictureLoad, QStyle::SP_FileDialogContentsView)
                          : KVToolIcon(mtiPictureDelete, QStyle::SP_FileDialogInfoView));
}

void TfrmElementTypeEdit::FitHeight()
{
    // The card ends 9 pixels below the picture area while it is shown, else
    // 9 pixels below the data sheet input (the body's bottom margin).
    layout()->activate();
    const int height = layout()->minimumSize().height();
    QWidget *frame = KVWindowFrame(this);
    // The frame's extra height (title bar, borders) is kept, e.g. a frame of 330 around a card of
    // 300 gives 30, so a layout minimum of 420 makes the frame 450.
    const int extra = frame == this ? 0 : frame->height() - this->height();
    setMinimumHeight(height);
    frame->resize(frame->width(), height + extra);
}

TfrmBookEdit *KVOpenElementTypeCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag,
                                    const TKVElementTypePresets &APresets)
{
    // Nothing opens without a database connection; the answer is then nullptr.
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // Presets apply only to a new record (AId 0); opening or copying a stored record ignores them.
    const TKVElementTypePresets presets = AId == 0 ? APresets : TKVElementTypePresets();
    return KVOpenBookCard(AHost, KVElementTypeCardKind(), bkkCatalogue, ADBId, AId, ACreateCopyFlag,
                          [&] { return new TfrmElementTypeEdit(AHost, presets); });
}

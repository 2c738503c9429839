#pragma once

#include "books/frmBookEdit.h"
#include "catalogue/core/ElementTypeEdit.h"
#include "model/CatalogueRecords.h"

#include <memory>

class QLineEdit;
class QToolButton;
class TKVLimitedTextEdit;
class TKVPictureArea;

// What a new element type starts with: the class of the list it was added
// from (class modes) and the maker (maker mode); an ID of 0 presets nothing.
struct TKVElementTypePresets
{
    quint32 ClassDBId = 0;
    quint32 ClassId = 0;
    quint32 MakerDBId = 0;
    quint32 MakerId = 0;
};

// The element type editor: name (at most 128 characters, required),
// marking (128), description (2047), the class (required), the case and
// the maker, each chosen in its select dialog (the button, or Enter on the
// field; Del clears it), the data sheet reference (255) with its button,
// and the picture area below, shown or hidden with "Вн. вид".
//
// A chosen reference the element type may not refer to by the origin of
// the records is kept, after the warning "Недопустимый базовый объект".
// Saving with a class other than the stored one unbinds the parameters and
// may rebind them (KVUpdateElementType); the stored class follows every
// successful save. The card closes without asking when its element type,
// its case or its maker is deleted.
class TfrmElementTypeEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    TfrmElementTypeEdit(TKVBookHost &AHost, const TKVElementTypePresets &APresets, QWidget *AParent = nullptr);
    ~TfrmElementTypeEdit() override;

    quint32 DBId() const override { return FElementType->DBId(); }
    quint32 Id() const override { return FElementType->Id(); }
    const TKVElementType &ElementType() const { return *FElementType; }
    // The references as the inputs hold them now.
    quint32 ETClassDBId() const { return FElementType->ETClassDBId(); }
    quint32 ETClassId() const { return FElementType->ETClassId(); }
    quint32 CaseDBId() const { return FElementType->CaseDBId(); }
    quint32 CaseId() const { return FElementType->CaseId(); }
    quint32 MakerDBId() const { return FElementType->MakerDBId(); }
    quint32 MakerId() const { return FElementType->MakerId(); }
    // The class of the stored row, against which a change is recognised.
    const TKVStoredClass &StoredClass() const { return FStoredClass; }

    bool EnableView() const { return FEnableView; }
    bool ImageLoaded() const { return FImageLoaded; }
    // Shows or hides the picture area; the card's height follows.
    void SetEnableView(bool AEnable);

    // The choosers (button, Enter) and Del on the reference fields; nothing
    // happens on a read-only card.
    void ChooseClass();
    void ChooseCase();
    void ChooseMaker();
    void ClearClass();
    void ClearCase();
    void ClearMaker();
    // The "DataSheet" button: an existing file or an address goes to the
    // shell; an empty field asks for a file in the "DataSheet" folder of the
    // program folder and takes its full path.
    void OpenDataSheet();

    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;

    QLineEdit *TypeNameEdit() const { return FTypeNameEdit; }
    QLineEdit *MarkingEdit() const { return FMarkingEdit; }
    TKVLimitedTextEdit *DescriptionEdit() const { return FDescriptionEdit; }
    QLineEdit *ClassEdit() const { return FClassEdit; }
    QLineEdit *CaseEdit() const { return FCaseEdit; }
    QLineEdit *MakerEdit() const { return FMakerEdit; }
    QLineEdit *DataSheetEdit() const { return FDataSheetEdit; }
    QToolButton *ChooseClassButton() const { return FChooseClassButton; }
    QToolButton *ChooseCaseButton() const { return FChooseCaseButton; }
    QToolButton *ChooseMakerButton() const { return FChooseMakerButton; }
    QToolButton *DataSheetButton() const { return FDataSheetButton; }
    TKVPictureArea *PictureArea() const { return FPictureArea; }
    QAction *ViewAction() const { return FActView; }

    static QString NewElementTypeName() { return QStringLiteral("Новый тип элемента"); }
    static constexpr int DescriptionLength = 2047;

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardElementType"); }
    QString NewCardName() const override { return NewElementTypeName(); }
    QString RecordTable() const override { return QStringLiteral("T_ELEMENT_TYPE"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override { return FElementType->TypeName(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FElementType->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    QToolButton *NewChooseButton(const QString &AToolTip);
    void ShowReferences();
    // Warns when the element type may not refer to a record of ADBId.
    void CheckReference(quint32 ADBId);
    // Takes a chosen class, case or maker (a select dialog's or a typed one).
    void TakeClass(const TKVSelectedItemDBData &AChosen);
    void TakeCase(const TKVSelectedItemDBData &AChosen);
    void TakeMaker(const TKVSelectedItemDBData &AChosen);
    void UpdateViewAction();
    void FitHeight();

    TKVElementTypePresets FPresets;
    std::unique_ptr<TKVElementType> FElementType;
    TKVStoredClass FStoredClass;
    // The stored picture as read, until it goes into the picture area.
    QByteArray FImage;
    bool FEnableView = false;
    bool FImageLoaded = false;

    QLineEdit *FTypeNameEdit;
    QLineEdit *FMarkingEdit;
    TKVLimitedTextEdit *FDescriptionEdit;
    QLineEdit *FClassEdit;
    QToolButton *FChooseClassButton;
    QLineEdit *FCaseEdit;
    QToolButton *FChooseCaseButton;
    QLineEdit *FMakerEdit;
    QToolButton *FChooseMakerButton;
    QLineEdit *FDataSheetEdit;
    QToolButton *FDataSheetButton;
    TKVPictureArea *FPictureArea;
    QWidget *FPictureRow;
    QAction *FActView;
};

inline QString KVElementTypeCardKind() { return QStringLiteral("TfrmElementTypeEdit"); }

// Opens the card of the element type (ADBId, AId) — or brings its open card
// to the front — or a new one (AId 0) with the presets, or a copy of (ADBId,
// AId) (ACreateCopyFlag; no presets). Answers the card, or nullptr when the
// record could not be read.
TfrmBookEdit *KVOpenElementTypeCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag,
                                    const TKVElementTypePresets &APresets = TKVElementTypePresets());

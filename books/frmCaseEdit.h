#pragma once

#include "books/frmBookEdit.h"
#include "model/CatalogueRecords.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QSpinBox;
class TKVLimitedTextEdit;
class TKVPictureArea;

// The card of a case: type name (at most 128 characters, must not be
// empty), description (255), pin count (0 to 65535), mount type, and the
// picture area below them, shown or hidden with "Вн. вид".
//
// The picture is stored as the JPEG stream of B_IMAGE. Stored bytes that are
// not a readable JPEG do not stop the card: it shows "Нет изображения",
// warns once, and saves the bytes back unchanged unless the user loads or
// deletes a picture.
class TfrmCaseEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    explicit TfrmCaseEdit(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmCaseEdit() override;

    quint32 DBId() const override { return FCase->DBId(); }
    quint32 Id() const override { return FCase->Id(); }
    const TKVCase &Case() const { return *FCase; }

    // Whether the picture area is shown.
    bool EnableView() const { return FEnableView; }
    // Whether the record came with a picture that could be shown.
    bool ImageLoaded() const { return FImageLoaded; }
    // Shows or hides the picture area; the card's height follows.
    void SetEnableView(bool AEnable);

    QLineEdit *TypeNameEdit() const { return FTypeNameEdit; }
    TKVLimitedTextEdit *DescriptionEdit() const { return FDescriptionEdit; }
    QSpinBox *PinCountEdit() const { return FPinCountEdit; }
    QComboBox *MountTypeBox() const { return FMountTypeBox; }
    TKVPictureArea *PictureArea() const { return FPictureArea; }
    QAction *ViewAction() const { return FActView; }

    static QString NewCaseName() { return QStringLiteral("Новый корпус"); }
    // The warning about stored bytes that are not a readable picture.
    static QString UnreadablePictureText();

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardCase"); }
    QString NewCardName() const override { return NewCaseName(); }
    QString RecordTable() const override { return QStringLiteral("T_CASE"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override { return FCase->TypeName(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FCase->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;

private:
    void UpdateViewAction();
    void FitHeight();

    std::unique_ptr<TKVCase> FCase;
    // The stored picture as read, until it goes into the picture area.
    QByteArray FImage;
    bool FEnableView = false;
    bool FImageLoaded = false;
    QLineEdit *FTypeNameEdit;
    TKVLimitedTextEdit *FDescriptionEdit;
    QSpinBox *FPinCountEdit;
    QComboBox *FMountTypeBox;
    TKVPictureArea *FPictureArea;
    QWidget *FPictureRow;
    QAction *FActView;
};

#pragma once

#include <QByteArray>
#include <QFrame>
#include <QImage>

class QAction;
class TKVMessageService;

// The picture area of a card: shows a stored picture (a JPEG stream) scaled
// down to fit, keeping its proportions, or the caption "Нет изображения".
// The user loads a picture from a file (double click, "Загрузить
// изображение"), deletes it (Del, "Удалить изображение") and writes it to
// a file ("Сохранить изображение в файл..."); file dialogs and messages go
// through the message service.
//
// The area holds the stored bytes as they are: bytes that are not a
// readable JPEG are kept (and saved back) unchanged, only not shown, until
// the user loads or deletes a picture.
class TKVPictureArea : public QFrame
{
    Q_OBJECT
public:
    TKVPictureArea(TKVMessageService &AMessages, QWidget *AParent = nullptr);

    // Takes the stored bytes (a null array: no picture). Answers whether
    // they are a picture that can be shown; a null or empty array counts
    // as shown (there is nothing to show).
    bool SetData(const QByteArray &AData);
    // The bytes to store: a null array when the area holds none.
    const QByteArray &Data() const { return FData; }
    // Whether a readable picture is shown.
    bool HasPicture() const { return !FImage.isNull(); }
    // Whether bytes are held, shown or not.
    bool HasData() const { return !FData.isEmpty(); }
    const QImage &Picture() const { return FImage; }
    // The rectangle the picture is drawn into (empty without a picture).
    QRect PictureRect() const;

    // A read-only area refuses loading and deleting; writing to a file stays.
    void SetReadOnly(bool AReadOnly);
    bool ReadOnly() const { return FReadOnly; }
    // The file name offered when the picture is written to a file.
    void SetSuggestedFileName(const QString &AName) { FSuggestedName = AName; }

    QAction *LoadAction() const { return FActLoad; }
    QAction *DeleteAction() const { return FActDelete; }
    QAction *SaveToFileAction() const { return FActSaveToFile; }

    // The operations behind the actions; each answers whether it changed
    // (or, for SaveToFile, wrote) anything.
    bool LoadFromFile();
    bool DeletePicture();
    bool SaveToFile();

    QSize sizeHint() const override;

    static QString NoPictureText() { return QStringLiteral("Нет изображения"); }

signals:
    // The user loaded or deleted a picture.
    void PictureChanged();

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;

private:
    void UpdateActions();

    TKVMessageService &FMessages;
    QByteArray FData;
    QImage FImage;
    bool FReadOnly = false;
    QString FSuggestedName;
    QAction *FActLoad;
    QAction *FActDelete;
    QAction *FActSaveToFile;
};

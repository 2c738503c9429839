/*
 * Implements a framed card area that keeps the stored picture bytes together with the image
 * decoded from them, draws that image centred and shrunk to fit, and offers loading, deleting and
 * writing to a file through three actions. SetData is the one way bytes enter: it decodes them,
 * refreshes which actions are enabled and repaints. LoadFromFile and DeletePicture go through
 * SetData and then emit PictureChanged, so a caller's own SetData never signals. Read-only state
 * and whether bytes or a decoded image are held decide the enabled actions; UpdateActions runs
 * again whenever one of these changes and before each context menu.
 */
#include "books/PictureArea.h"

#include "core/KVMessageService.h"
#include "books/BookHost.h"
#include "books/core/Picture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// The save dialog offers only JPEG because the stored bytes are written as they are. The open
// dialog lists other image kinds as well: the chosen file goes to KVReadPictureFile, and its Jpeg
// result is what gets stored.
const QString SJpegFilter = QStringLiteral("JPEG (*.jpeg *.jpg)");
const QString SOpenFilter = QStringLiteral(
    "JPEG (*.jpeg *.jpg);;Изображения (*.jpeg *.jpg *.png *.bmp *.gif);;Все файлы (*)");

// Characters a file name cannot carry.
QString FileNameOf(const QString &AName)
{
    // After trimming, each forbidden character and each control code below 32 becomes '_'; an
    // empty result falls back to "image". Example: "A/B: c" becomes "A_B_ c".
    QString name = AName.trimmed();
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name) {
        if (bad.contains(c) || c.unicode() < 32)
            c = u'_';
    }
    return name.isEmpty() ? QStringLiteral("image") : name;
}

} // namespace

TKVPictureArea::TKVPictureArea(TKVMessageService &AMessages, QWidget *AParent)
    : QFrame(AParent), FMessages(AMessages)
{
    setObjectName(QStringLiteral("PictureArea"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("Двойной щелчок — загрузить изображение из файла"));

    FActLoad = new QAction(KVToolIcon(mtiPictureLoad, QStyle::SP_DialogOpenButton),
                           QStringLiteral("&Загрузить изображение"), this);
    FActLoad->setObjectName(QStringLiteral("LoadPictureAction"));
    // The keys are shown in the pop-up menu and handled by keyPressEvent,
    // so they act only while the area has the focus.
    FActLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FActDelete = new QAction(KVToolIcon(mtiPictureDelete, QStyle::SP_TrashIcon),
                             QStringLiteral("&Удалить изображение"), this);
    FActDelete->setObjectName(QStringLiteral("DeletePictureAction"));
    FActDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    FActSaveToFile = new QAction(KVToolIcon(mtiSave, QStyle::SP_DialogSaveButton),
                                 QStringLiteral("&Сохранить изображение в файл..."), this);
    FActSaveToFile->setObjectName(QStringLiteral("SavePictureAction"));
    // The actions call the same public operations that double click and keys reach, and those
    // operations check read-only state and held data themselves.
    connect(FActLoad, &QAction::triggered, this, &TKVPictureArea::LoadFromFile);
    connect(FActDelete, &QAction::triggered, this, &TKVPictureArea::DeletePicture);
    connect(FActSaveToFile, &QAction::triggered, this, &TKVPictureArea::SaveToFile);
    // Sets the first enabled states: with no bytes and not read-only, only loading is enabled.
    UpdateActions();
}

QSize TKVPictureArea::sizeHint() const
{
    return QSize(361, 308);
}

bool TKVPictureArea::SetData(const QByteArray &AData)
{
    // The bytes are kept even when decoding fails. FImage is then null, so nothing is drawn, but
    // HasData stays true and deleting stays enabled.
    FData = AData;
    FImage = KVReadJpeg(AData);
    UpdateActions();
    update();
    // False only for non-empty bytes that KVReadJpeg could not decode.
    return FData.isEmpty() || !FImage.isNull();
}

void TKVPictureArea::SetReadOnly(bool AReadOnly)
{
    FReadOnly = AReadOnly;
    UpdateActions();
}

void TKVPictureArea::UpdateActions()
{
    FActLoad->setEnabled(!FReadOnly);
    // Deleting needs only bytes, so undecodable bytes can still be removed; writing to a file
    // needs a decoded image.
    FActDelete->setEnabled(!FReadOnly && HasData());
    FActSaveToFile->setEnabled(HasPicture());
}

QRect TKVPictureArea::PictureRect() const
{
    if (FImage.isNull())
        return QRect();
    // Leaves a 2-pixel margin inside the frame. Example: in a 357x300 room an 800x600 picture
    // shrinks to 357 wide, keeping 4:3, while a 200x100 picture stays 200x100; either one is
    // centred.
    const QRect room = contentsRect().adjusted(2, 2, -2, -2);
    QSize size = FImage.size();
    // Larger pictures shrink to fit; smaller ones keep their own size.
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room.size(), Qt::KeepAspectRatio);
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(room.center());
    return rect;
}

void TKVPictureArea::paintEvent(QPaintEvent *AEvent)
{
    // The frame is painted first, and the picture or the caption is drawn over it.
    QFrame::paintEvent(AEvent);
    QPainter painter(this);
    if (FImage.isNull()) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        // Without an image, which includes undecodable bytes, the caption is drawn in the disabled
        // text colour.
        painter.drawText(contentsRect(), Qt::AlignCenter, NoPictureText());
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(PictureRect(), FImage);
    }
    // The area takes strong focus and acts on keys only while it has it, so focus is shown by a
    // rectangle one pixel inside the contents.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = contentsRect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TKVPictureArea::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    Q_UNUSED(AEvent)
    LoadFromFile();
}

void TKVPictureArea::keyPressEvent(QKeyEvent *AEvent)
{
    // Takes either the platform's Delete sequence or the plain Del key. The event is accepted even
    // when DeletePicture refuses because the area is read-only or empty.
    if (AEvent->matches(QKeySequence::Delete) || AEvent->key() == Qt::Key_Delete) {
        DeletePicture();
        AEvent->accept();
    } else if (AEvent->key() == Qt::Key_O && AEvent->modifiers() == Qt::ControlModifier) {
        LoadFromFile();
        AEvent->accept();
    } else {
        QFrame::keyPressEvent(AEvent);
    }
}

void TKVPictureArea::contextMenuEvent(QContextMenuEvent *AEvent)
{
    // Recomputed so that the menu shows the current state.
    UpdateActions();
    QMenu menu(this);
    menu.addAction(FActLoad);
    menu.addAction(FActDelete);
    menu.addSeparator();
    menu.addAction(FActSaveToFile);
    menu.exec(AEvent->globalPos());
}

bool TKVPictureArea::LoadFromFile()
{
    if (FReadOnly)
        return false;
    // An empty name means the dialog was cancelled.
    const QString fileName = FMessages.GetOpenFileName(QStringLiteral("Открыть изображение"), QString(), SOpenFilter);
    if (fileName.isEmpty())
        return false;
    const TKVPictureFile file = KVReadPictureFile(fileName);
    if (!file.Ok()) {
        // The error text of the file result is shown, and the current picture stays.
        FMessages.ShowMessage(file.Error, mtError, mbOK);
        return false;
    }
    SetData(file.Jpeg);
    emit PictureChanged();
    return true;
}

bool TKVPictureArea::DeletePicture()
{
    if (FReadOnly || !HasData())
        return false;
    // A null array: Data() then reports no picture.
    SetData(QByteArray());
    emit PictureChanged();
    return true;
}

bool TKVPictureArea::SaveToFile()
{
    if (!HasPicture())
        return false;
    QString fileName = FMessages.GetSaveFileName(QStringLiteral("Сохранить изображение"),
                                                 FileNameOf(FSuggestedName) + QStringLiteral(".jpg"), SJpegFilter);
    if (fileName.isEmpty())
        return false;
    if (QFileInfo(fileName).suffix().isEmpty()) {
        // The dialog asked about the name as typed, not about this one.
        fileName += QStringLiteral(".jpg");
        // The user is asked only when the name with ".jpg" added already exists; any answer but
        // Yes cancels the save.
        if (QFileInfo::exists(fileName)
            && FMessages.ShowMessage(QStringLiteral("Файл \"%1\" уже существует. Заменить его?")
                                         .arg(QDir::toNativeSeparators(fileName)),
                                     mtConfirmation, TKVButtons(mbYes) | mbNo)
                   != mbYes)
            return false;
    }
    QString error;
    // Writes FData, the stored bytes, not a re-encoded image; the error text KVWritePictureFile
    // fills in is shown.
    if (!KVWritePictureFile(fileName, FData, error)) {
        FMessages.ShowMessage(error, mtError, mbOK);
        return false;
    }
    return true;
}

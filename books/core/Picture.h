#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures of records (cases, element types): stored in the database as a
// JPEG stream, loaded from files, shown and written back to files.

// A loaded picture larger than this on either side is scaled down to fit a
// square of this side.
constexpr int KVPictureMaxSide = 300;

// The size a picture of ASize is stored at: unchanged when it fits
// AMaxSide by AMaxSide; else a square becomes AMaxSide by AMaxSide and
// otherwise both sides are multiplied by AMaxSide / longer side and rounded
// to the nearest integer, a half to the even neighbour (never below 1).
QSize KVPictureFitSize(const QSize &ASize, int AMaxSide = KVPictureMaxSide);

// The stored bytes read as a JPEG picture (turned upright when it says how);
// a null image when they are not a readable JPEG stream.
QImage KVReadJpeg(const QByteArray &AData);

// The picture as a JPEG stream; transparent parts become white.
QByteArray KVEncodeJpeg(const QImage &AImage, int AQuality = 90);

// A picture file read for storing, or the reason it could not be (a Russian
// text for the user).
struct TKVPictureFile
{
    QByteArray Jpeg;
    QSize Size;      // of the stored picture
    QString Error;   // empty when read
    bool Ok() const { return Error.isEmpty(); }
};

// Reads a picture file for storing. Any image format the program can read
// is accepted, judged by the contents, not the name. A JPEG that fits
// KVPictureMaxSide is stored byte for byte; anything else (a larger
// picture, another format) is scaled to KVPictureFitSize and stored as a
// new JPEG stream, because the database column holds JPEG.
TKVPictureFile KVReadPictureFile(const QString &AFileName);

// Writes the stored bytes to a file unchanged; false with a Russian reason
// in AError when it cannot.
bool KVWritePictureFile(const QString &AFileName, const QByteArray &AData, QString &AError);

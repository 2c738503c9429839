/*
 * Turns stored bytes and picture files into images and back. KVReadPictureFile reads a file,
 * decodes it with the format judged from its content, shrinks it with KVPictureFitSize when it is
 * too large, and either keeps the original bytes or encodes a new stream with KVEncodeJpeg.
 * KVReadJpeg decodes stored bytes with the JPEG reader only. Both decoders go through Upright, so
 * orientation data in the file is applied the same way on both paths.
 */
#include "books/core/Picture.h"

#include "core/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace {

// Example with AMaxSide 300: 1000 by 600 gives a width of 1000*300/1000 = 300 and a height of
// 600*300/1000 = 180. A side of 1 in 1000 gives 0.3, which rounds to 0 and is raised to 1.
int ScaledSide(int ASide, int AMaxSide, int ALonger)
{
    // nearbyint rounds a half to the even neighbour in the default mode.
    const double value = std::nearbyint(double(ASide) * AMaxSide / ALonger);
    return qMax(1, int(value));
}

QImage Upright(QImageReader &AReader)
{
    // Auto transform must be set before read, so the image returned is already turned.
    AReader.setAutoTransform(true);
    return AReader.read();
}

} // namespace

QSize KVPictureFitSize(const QSize &ASize, int AMaxSide)
{
    if (ASize.width() <= AMaxSide && ASize.height() <= AMaxSide)
        return ASize;
    // A square skips the division, so both sides come out as exactly AMaxSide.
    if (ASize.width() == ASize.height())
        return QSize(AMaxSide, AMaxSide);
    const int longer = qMax(ASize.width(), ASize.height());
    return QSize(ScaledSide(ASize.width(), AMaxSide, longer), ScaledSide(ASize.height(), AMaxSide, longer));
}

QImage KVReadJpeg(const QByteArray &AData)
{
    // An empty array gives a null image without creating a reader.
    if (AData.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(AData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArrayLiteral("jpeg"));
    // Only the JPEG reader: a stream of another format is not what the
    // column holds.
    reader.setAutoDetectImageFormat(false);
    return Upright(reader);
}

QByteArray KVEncodeJpeg(const QImage &AImage, int AQuality)
{
    // JPEG has no alpha, so the image is painted over an opaque white canvas. The painter must
    // finish before the canvas is encoded, which is why it lives in the inner block.
    QImage opaque(AImage.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, AImage);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArrayLiteral("jpeg"));
    writer.setQuality(AQuality);
    // A failed write gives an empty array; KVReadPictureFile treats that as an error.
    if (!writer.write(opaque))
        return QByteArray();
    return data;
}

TKVPictureFile KVReadPictureFile(const QString &AFileName)
{
    TKVPictureFile result;
    const QString shown = QDir::toNativeSeparators(AFileName);
    // A pipe or a device chosen by mistake is never opened: reading it could
    // wait for ever.
    QByteArray bytes;
    bool exists = false;
    // The exists flag picks the message: a file that is there but could not be read, or no file at
    // all.
    if (!KVReadRegularFile(AFileName, bytes, nullptr, &exists)) {
        result.Error = exists ? QStringLiteral("Не удалось открыть файл \"%1\" для чтения.").arg(shown)
                              : QStringLiteral("Файл \"%1\" не найден.").arg(shown);
        return result;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The reader forgets its format once it has read.
    const bool isJpeg = reader.format() == QByteArrayLiteral("jpeg");
    const QImage image = Upright(reader);
    if (image.isNull()) {
        result.Error = QStringLiteral("Файл \"%1\" не является изображением или поврежден.\r\n"
                                      "Выберите файл с изображением в формате JPEG.")
                           .arg(shown);
        return result;
    }
    const QSize size = KVPictureFitSize(image.size());
    // A JPEG that fits goes into the database as it is.
    if (isJpeg && size == image.size()) {
        result.Jpeg = bytes;
    } else {
        // A picture in another format that already fits is encoded at its own size, without
        // scaling.
        const QImage scaled = size == image.size()
                                  ? image
                                  : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        result.Jpeg = KVEncodeJpeg(scaled);
        if (result.Jpeg.isEmpty()) {
            result.Error = QStringLiteral("Не удалось преобразовать изображение из файла \"%1\" в формат JPEG.")
                               .arg(shown);
            return result;
        }
    }
    result.Size = size;
    return result;
}

bool KVWritePictureFile(const QString &AFileName, const QByteArray &AData, QString &AError)
{
    return KVWriteFileSafely(AFileName, AData, &AError);
}

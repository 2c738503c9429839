/*
 * Paints onto a transparent premultiplied image through a QPainter scaled by ASize/256, so every
 * coordinate below is on the 256 grid. Layers go pins, body, mark, die, each covering the one
 * before, and the result is converted to straight ARGB32.
 */
#include "tools/iconsheets/IconCanvas.h"

// The application icon: a stylised chip whose die shows the drawers of a
// parts cabinet. Drawn on a 256 by 256 grid and scaled to the wanted size.

namespace KVIcons {

QImage AppIcon(int ASize)
{
    QImage img(ASize, ASize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(ASize / 256.0, ASize / 256.0);

    // pins
    const QColor pinLight(0xf8, 0xe4, 0x5c);
    const QColor pinDark(0xc0, 0x80, 0x00);
    // Pins sit at 62, 92, 122, 152 and 182, each 16 wide; because they are drawn before the body,
    // their inner ends (top pins reach y 50) are hidden under it from 36.
    for (int i = 0; i < 5; ++i) {
        const double pos = 62 + i * 30;
        p.setPen(QPen(pinDark, 4));
        p.setBrush(pinLight);
        p.drawRoundedRect(QRectF(pos, 10, 16, 40), 4, 4);
        p.drawRoundedRect(QRectF(pos, 206, 16, 40), 4, 4);
        p.drawRoundedRect(QRectF(10, pos, 40, 16), 4, 4);
        p.drawRoundedRect(QRectF(206, pos, 40, 16), 4, 4);
    }

    // body
    QLinearGradient body(0, 36, 0, 220);
    body.setColorAt(0, QColor(0x5e, 0x5c, 0x64));
    body.setColorAt(1, QColor(0x24, 0x1f, 0x31));
    p.setPen(QPen(QColor(0x1a, 0x16, 0x24), 6));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(36, 36, 184, 184), 22, 22);
    p.setPen(QPen(QColor(255, 255, 255, 40), 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(44, 44, 168, 168), 16, 16);

    // pin 1 mark
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9a, 0x99, 0x96));
    p.drawEllipse(QRectF(56, 56, 18, 18));

    // die: three drawers of a cabinet
    QLinearGradient die(0, 78, 0, 178);
    die.setColorAt(0, QColor(0x62, 0xa0, 0xea));
    die.setColorAt(1, QColor(0x1c, 0x71, 0xd8));
    p.setPen(QPen(QColor(0x1a, 0x5f, 0xb4), 4));
    p.setBrush(die);
    p.drawRoundedRect(QRectF(78, 78, 100, 100), 10, 10);
    for (int i = 0; i < 3; ++i) {
        // Drawers sit at y 90, 118 and 146, each 20 high, the last ending at 166 inside the die's
        // 78..178.
        const double y = 90 + i * 28;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf6, 0xf5, 0xf4));
        p.drawRoundedRect(QRectF(90, y, 76, 20), 4, 4);
        p.setBrush(QColor(0x1a, 0x5f, 0xb4));
        p.drawRoundedRect(QRectF(116, y + 8, 24, 5), 2, 2);
    }
    // The painter is ended before the image is converted and returned.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

} // namespace KVIcons

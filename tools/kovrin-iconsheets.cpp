// Draws the program's icon sheets and application icons.
//
//   kovrin-iconsheets [output folder] [--preview file.png]
//
// The sheets are committed under resources/icons; run this program and
// commit its output after changing a picture. Drawing is deterministic: the
// same source gives the same files.

#include "core/KVImageIndex.h"
#include "tools/iconsheets/IconCanvas.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

using namespace KVIcons;

namespace {

// One output sheet: the file name, the painters drawn into it in order, the number of columns, and
// the count that main compares with Icons.size().
struct TSheet
{
    const char *FileName;
    std::vector<TIconPainter> Icons;
    int Columns;
    int ExpectedCount;
};

// Every sheet scaled four times on a light and on a dark background.
QImage Preview(const std::vector<QImage> &ASheets)
{
    // Each sheet appears twice side by side, so the width is twice the scaled width plus three
    // gaps and the height adds each scaled height and a gap; a sheet 64 by 32 pixels gives
    // 64*4*2+24 = 536 by 8+128+8 = 144.
    const int scale = 4;
    const int gap = 8;
    int width = 0;
    int height = gap;
    for (const QImage &s : ASheets) {
        width = qMax(width, s.width() * scale * 2 + gap * 3);
        height += s.height() * scale + gap;
    }
    QImage out(width, height, QImage::Format_ARGB32);
    out.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&out);
    int y = gap;
    for (const QImage &s : ASheets) {
        // scaled() keeps its default fast transformation, so each source pixel becomes a sharp 4
        // by 4 block.
        const QImage big = s.scaled(s.width() * scale, s.height() * scale);
        const QRect light(gap, y, big.width(), big.height());
        const QRect dark(gap * 2 + big.width(), y, big.width(), big.height());
        p.fillRect(light, Qt::white);
        p.fillRect(dark, QColor(0x2d, 0x2d, 0x2d));
        // Faint lines every 16 source pixels, drawn before the icons so they lie beneath them; the
        // test gx <= width also draws one on the right edge.
        p.setPen(QColor(0, 0, 0, 24));
        for (int gx = 0; gx <= big.width(); gx += 16 * scale) {
            p.drawLine(light.left() + gx, light.top(), light.left() + gx, light.bottom());
            p.drawLine(dark.left() + gx, dark.top(), dark.left() + gx, dark.bottom());
        }
        p.drawImage(light.topLeft(), big);
        p.drawImage(dark.topLeft(), big);
        y += big.height() + gap;
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets the tool run where no display is available; a platform the
    // caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString outDir = QStringLiteral(".");
    QString previewFile;
    const QStringList args = app.arguments();
    // Any argument other than --preview with its file becomes the output folder, and the last one
    // wins; a trailing --preview with no file is taken as the folder.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--preview") && i + 1 < args.size())
            previewFile = args[++i];
        else
            outDir = args[i];
    }
    // mkpath creates missing parent folders; a folder that cannot be made shows up as a failed
    // save below.
    QDir().mkpath(outDir);

    const std::vector<TSheet> sheets = {
        {"maintool.png", MainToolIcons(), KVMainToolSheetColumns, mtiCount},
        {"classes.png", ElementClassIcons(), KVElementClassSheetColumns, KVElementClassIconCount},
        {"storages.png", StorageIcons(), KVStorageSheetColumns, KVStorageIconCount},
        {"projects.png", ProjectIcons(), KVProjectSheetColumns, KVProjectIconCount},
        {"notemarkers.png", NoteMarkerIcons(), KVNoteMarkerSheetColumns, KVNoteMarkerCount},
        {"log.png", LogIcons(), KVLogSheetColumns, lgiCount},
        {"params.png", ParamIcons(), KVParamSheetColumns, pmiCount},
        {"filters.png", FilterIcons(), KVFilterSheetColumns, fliCount},
    };

    QTextStream err(stderr);
    int rc = 0;
    std::vector<QImage> images;
    for (const TSheet &s : sheets) {
        // A wrong count makes the exit code 1, but the sheet is still drawn and written.
        if (int(s.Icons.size()) != s.ExpectedCount) {
            err << s.FileName << ": " << s.Icons.size() << " icons drawn, " << s.ExpectedCount << " expected\n";
            rc = 1;
        }
        const QImage sheet = MakeSheet(s.Icons, s.Columns);
        images.push_back(sheet);
        const QString path = QDir(outDir).filePath(QLatin1String(s.FileName));
        if (!sheet.save(path, "PNG")) {
            err << "cannot write " << path << '\n';
            rc = 1;
        }
    }
    // The 128-pixel icon gets the plain name kovrin.png; the other sizes carry their size, as in
    // kovrin-16.png.
    for (int size : {16, 32, 64, 128, 256}) {
        const QString name = size == 128 ? QStringLiteral("kovrin.png") : QStringLiteral("kovrin-%1.png").arg(size);
        const QString path = QDir(outDir).filePath(name);
        if (!AppIcon(size).save(path, "PNG")) {
            err << "cannot write " << path << '\n';
            rc = 1;
        }
    }
    // The preview is optional, and whether it is written does not change the exit code.
    if (!previewFile.isEmpty())
        Preview(images).save(previewFile, "PNG");
    // 1 when any sheet had a wrong count or any file could not be written, else 0.
    return rc;
}

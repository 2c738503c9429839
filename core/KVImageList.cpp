/*
 * Cuts one sheet picture into equal tiles held in a vector, and maps the program's eight list
 * numbers to their resource paths and expected tile counts. The overload taking a list number
 * looks up the path and hands it to the path overload with the default 16-pixel tiles. Image and
 * Icon only read the vector, answering null for an index outside it. KVImageListExpectedCount
 * rounds each icon count up to whole sheet rows, matching how many tiles loading cuts from a full
 * sheet.
 */
#include "core/KVImageList.h"

#include <QPixmap>

TKVImageList::TKVImageList(int ATileWidth, int ATileHeight) : FTileWidth(ATileWidth), FTileHeight(ATileHeight) {}

void TKVImageList::Clear()
{
    FImages.clear();
}

bool TKVImageList::LoadImageListFromResource(const QString &AResource, int ATileW, int ATileH)
{
    // Clearing first means every failure below leaves the list empty; the tile size fields keep
    // their old values then.
    Clear();
    if (ATileW <= 0 || ATileH <= 0)
        return false;
    QImage source(AResource);
    if (source.isNull())
        return false;
    FTileWidth = ATileW;
    FTileHeight = ATileH;

    if (!source.hasAlphaChannel()) {
        // Old-style sheets mark their background with the colour of the
        // top-left pixel; it becomes transparent in every tile.
        const QRgb key = source.pixel(0, 0) | 0xff000000u;
        // The key is read before conversion, and both sides of the comparison OR in full alpha, so
        // only the RGB bytes decide a match.
        source = source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(source.scanLine(y));
            for (int x = 0; x < source.width(); ++x)
                if ((line[x] | 0xff000000u) == key)
                    line[x] = qRgba(0, 0, 0, 0);
        }
    } else {
        source = source.convertToFormat(QImage::Format_ARGB32);
    }

    // Integer division drops partial tiles: a 200 by 40 sheet in 16-pixel tiles gives 12 columns
    // and 2 rows, so 24 images.
    const int columns = source.width() / ATileW;
    const int rows = source.height() / ATileH;
    FImages.reserve(size_t(columns) * size_t(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            FImages.push_back(source.copy(c * ATileW, r * ATileH, ATileW, ATileH));
    return true;
}

bool TKVImageList::LoadImageListFromResource(TKVImageListResource AResID)
{
    const QString path = KVImageListResourcePath(AResID);
    if (path.isEmpty()) {
        // An unknown list number has no path; the list is cleared here because the path overload,
        // which would clear it, never runs.
        Clear();
        return false;
    }
    return LoadImageListFromResource(path);
}

QImage TKVImageList::Image(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return QImage();
    return FImages[size_t(AIndex)];
}

QIcon TKVImageList::Icon(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return QIcon();
    return QIcon(QPixmap::fromImage(FImages[size_t(AIndex)]));
}

QString KVImageListResourcePath(TKVImageListResource AResID)
{
    switch (AResID) {
    case ilrMainTool:
        return QStringLiteral(":/icons/maintool.png");
    case ilrLog:
        return QStringLiteral(":/icons/log.png");
    case ilrElementClass:
        return QStringLiteral(":/icons/classes.png");
    case ilrProject:
        return QStringLiteral(":/icons/projects.png");
    case ilrStorage:
        return QStringLiteral(":/icons/storages.png");
    case ilrParam:
        return QStringLiteral(":/icons/params.png");
    case ilrNoteMarker:
        return QStringLiteral(":/icons/notemarkers.png");
    case ilrFilter:
        return QStringLiteral(":/icons/filters.png");
    }
    // Reached only for a value outside the enum, since every named case returns.
    return QString();
}

int KVImageListExpectedCount(TKVImageListResource AResID)
{
    switch (AResID) {
    case ilrMainTool:
        // The main tool list has 68 icons, so in 16 columns it needs 5 rows: 80 tiles, the last 12
        // blank.
        return KVSheetTileCount(mtiCount, KVMainToolSheetColumns);
    case ilrLog:
        // The log, parameter and filter sheets have as many columns as icons, so each fills
        // exactly one row.
        return KVSheetTileCount(lgiCount, KVLogSheetColumns);
    case ilrElementClass:
        return KVSheetTileCount(KVElementClassIconCount, KVElementClassSheetColumns);
    case ilrProject:
        return KVSheetTileCount(KVProjectIconCount, KVProjectSheetColumns);
    case ilrStorage:
        return KVSheetTileCount(KVStorageIconCount, KVStorageSheetColumns);
    case ilrParam:
        return KVSheetTileCount(pmiCount, KVParamSheetColumns);
    case ilrNoteMarker:
        return KVSheetTileCount(KVNoteMarkerCount, KVNoteMarkerSheetColumns);
    case ilrFilter:
        return KVSheetTileCount(fliCount, KVFilterSheetColumns);
    }
    return 0;
}

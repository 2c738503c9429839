#pragma once

#include "core/KVImageIndex.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <vector>

// A list of equally sized images cut from one picture: the shared icon
// lists of the program (tool bar, classes, storages, projects, note markers,
// filters, log, parameters). Lists are filled once at start and only read
// afterwards; all members are called on the main thread.
class TKVImageList
{
public:
    TKVImageList() = default;
    TKVImageList(int ATileWidth, int ATileHeight);

    // Clears the list, loads the picture AResource (a resource path such as
    // ":/icons/classes.png" or any file Qt can read) and cuts it into tiles of
    // ATileW by ATileH pixels, row by row from the top, left to right within
    // a row: (width / ATileW) * (height / ATileH) images; a partial tile at
    // the right or bottom edge is dropped. A picture without an alpha channel
    // takes the colour of its top-left pixel as transparent. Returns false,
    // leaving the list empty, when the picture cannot be read or the tile
    // size is not positive.
    bool LoadImageListFromResource(const QString &AResource, int ATileW = KVImageTileSize,
                                   int ATileH = KVImageTileSize);
    // The same for one of the program's eight lists, by its resource number.
    bool LoadImageListFromResource(TKVImageListResource AResID);

    void Clear();
    int Count() const { return int(FImages.size()); }
    int TileWidth() const { return FTileWidth; }
    int TileHeight() const { return FTileHeight; }

    // Image AIndex; a null image for an index outside the list.
    QImage Image(int AIndex) const;
    // Icon AIndex; an empty (null) icon for an index outside the list, so
    // that a stored icon number the list does not have shows no picture.
    QIcon Icon(int AIndex) const;

private:
    int FTileWidth = KVImageTileSize;
    int FTileHeight = KVImageTileSize;
    std::vector<QImage> FImages;
};

// The resource path of one of the program's lists (":/icons/....png").
QString KVImageListResourcePath(TKVImageListResource AResID);

// The number of images each list holds once loaded from the program's
// resources.
int KVImageListExpectedCount(TKVImageListResource AResID);

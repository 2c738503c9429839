#pragma once

// Indices of the shared image lists and the resources they are cut from.
//
// The numbers stored in databases (class, storage and project icons, note
// markers) index the class, storage, project and note marker sheets; their
// order is therefore part of the data and must never change: new icons go
// after the last one. The other lists are the program's own and referred to
// by name only.
//
// This header is shared by the program and by the icon sheet generator
// (tools/kovrin-iconsheets), which draws the sheets in exactly this order;
// its sources (tools/iconsheets/*Icons.cpp) name the picture behind every
// stored number. Classes: 0-62 distinct components and groups, 63-79 colour
// variants of folders, chips, modules and LEDs. Storages: 0-26 places and
// containers, 27-35 colour variants. Projects: 0-31 devices, 32-127 six
// shapes (circle, square, triangle, diamond, star, hexagon) in sixteen
// colours each. Note markers: 0-7 flags, 8-15 star, important, question,
// done, cancelled, heart, pin, time.

// Resource numbers of the eight lists, as the data module knows them.
enum TKVImageListResource {
    ilrMainTool = 3001,
    ilrLog = 3010,
    ilrElementClass = 3110,
    ilrProject = 3114,
    ilrStorage = 3116,
    ilrParam = 3121,
    ilrNoteMarker = 3201,
    ilrFilter = 3202
};

// Every sheet is a grid of 16 by 16 tiles.
constexpr int KVImageTileSize = 16;

// Tool bar and menu images (MainToolImgList).
enum TKVMainToolImage {
    // Database menu
    mtiConnect,
    mtiDisconnect,
    mtiDBInfo,
    mtiExit,
    // Books
    mtiClasses,
    mtiMakers,
    mtiCases,
    mtiUnits,
    mtiStorages,
    mtiStock,
    mtiSuppliers,
    mtiProjects,
    mtiProjectsArchive,
    mtiNotes,
    // Search
    mtiSearch,
    mtiSearchName,
    mtiSearchMarking,
    mtiParamSearch,
    mtiSearchNominal,
    mtiSearchRevision,
    // Database data
    mtiDatabaseData,
    mtiImport,
    mtiExport,
    mtiImportPrice,
    mtiFavorites,
    // Windows
    mtiWindow,
    mtiCascade,
    mtiTileHorizontal,
    mtiTileVertical,
    mtiArrange,
    mtiPrevWindow,
    mtiNextWindow,
    mtiCloseAll,
    // Configuration, tools and help
    mtiOptions,
    mtiUserLists,
    mtiTools,
    mtiDebug,
    mtiHelp,
    mtiTutorial,
    mtiWebSite,
    mtiAbout,
    // List and card commands
    mtiAdd,
    mtiCopy,
    mtiEdit,
    mtiDelete,
    mtiRefresh,
    mtiExportFile,
    mtiSelect,
    mtiSave,
    mtiSaveClose,
    mtiCancel,
    mtiInfo,
    mtiCopyName,
    mtiFind,
    mtiPictureLoad,
    mtiPictureDelete,
    mtiOpenUrl,
    // Links between books
    mtiElementTypes,
    mtiBaseParams,
    mtiParams,
    mtiPins,
    mtiAnalogs,
    mtiPrices,
    mtiChangeCount,
    mtiProjectItems,
    mtiWriteOff,
    mtiMoveUp,
    mtiMoveDown,
    mtiCount
};

// Message and log icons (LogImgList). The first five follow the message
// dialog's types, so a dialog of type t shows icon t.
enum TKVLogImage {
    lgiWarning,
    lgiError,
    lgiInformation,
    lgiConfirmation,
    lgiMessage,
    lgiSuccess,
    lgiStart,
    lgiEnd,
    lgiCount
};

// Parameter icons (ParamImgList). The parameter list shows the first three
// for the flag bits 4 (no binding to a base parameter), 8 (nominal) and both.
enum TKVParamImage {
    pmiNoBaseParamLink,
    pmiNominal,
    pmiNoLinkNominal,
    pmiBaseParamLink,
    pmiParam,
    pmiBaseParam,
    pmiCount
};

// Filter line icons (FilterImgList): the three buttons of the filter line,
// then the two filter types of its menu.
enum TKVFilterImage {
    fliFilter,
    fliFilterType,
    fliFilterReset,
    fliStarting,
    fliContaining,
    fliCount
};

// Icon counts of the lists whose indices are stored in databases.
constexpr int KVElementClassIconCount = 80; // T_CLASS.ICONID 0..79
constexpr int KVStorageIconCount = 36;      // T_STORAGE.ICONID 0..35
constexpr int KVProjectIconCount = 128;     // T_PROJECT.ICONID 0..127
constexpr int KVNoteMarkerCount = 16;       // T_NOTE.V_MARKER 0..15

// Columns of each sheet; a sheet has as many rows as its icons need, so the
// tile count of a list is its column count times its rows.
constexpr int KVMainToolSheetColumns = 16;
constexpr int KVElementClassSheetColumns = 16;
constexpr int KVStorageSheetColumns = 12;
constexpr int KVProjectSheetColumns = 16;
constexpr int KVNoteMarkerSheetColumns = 16;
constexpr int KVLogSheetColumns = lgiCount;
constexpr int KVParamSheetColumns = pmiCount;
constexpr int KVFilterSheetColumns = fliCount;

// Number of tiles of a sheet holding ACount icons in AColumns columns.
constexpr int KVSheetTileCount(int ACount, int AColumns)
{
    return ((ACount + AColumns - 1) / AColumns) * AColumns;
}

#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>
#include <optional>

class TdmMain;

// Kinds of window of the local view configuration (OBJ_TYPE of CFG_LOCAL).
enum TKVLocalConfigObjType : int {
    lcoClassWindow = 17,
    lcoCaseWindow = 18,
    lcoMakerWindow = 19,
    lcoUnitWindow = 20,
    lcoElementTypeWindow = 21,
    lcoBaseParamWindow = 22,
    lcoParamWindow = 23,
    lcoPinWindow = 24,
    lcoAnalogWindow = 25,
    lcoStorageWindow = 26,
    lcoElementAvailWindow = 27,
    lcoSupplierWindow = 28,
    lcoElementSupplierWindow = 29,
    lcoProjectWindow = 30,
    lcoProjectItemWindow = 31,
    lcoNoteWindow = 32,
    lcoClassSelect = 33,
    lcoCaseSelect = 34,
    lcoMakerSelect = 35,
    lcoUnitSelect = 36,
    lcoElementTypeSelect = 37,
    lcoBaseParamSelect = 38,
    lcoStorageSelect = 39,
    lcoElementAvailSelect = 40,
    lcoSupplierSelect = 41,
    lcoElementTypeSummary = 43,
};

// Which rows of CFG_LOCAL belong to one window: its kind, the owner whose
// rows it shows (none: NULL), its display mode (none: NULL). MatchMode says
// whether a save tells rows of different modes apart (MATCHING with
// OBJ_MODE) or overwrites the row of the same name whatever its mode.
struct TKVLocalConfigKey
{
    int ObjType = 0;
    std::optional<quint32> ObjDBId;
    std::optional<quint32> ObjId;
    std::optional<int> ObjMode;
    bool MatchMode = false;
};

// The arrangement of a window: its size and its column widths (column
// number from 0 to width). A size of 0 means "not stored".
struct TKVRBLocalConfig
{
    int Width = 0;
    int Height = 0;
    QMap<int, int> ColumnWidths;
    // Whether the size was read from the database (false: the defaults).
    bool SizeStored = false;
};

// A stored column width above this is used as this.
constexpr int KVMaxColumnWidth = 500;

// Reads the stored arrangement of the window AKey into AConfig, which holds
// the defaults on entry. Column numbers outside 0..AColumnCount-1 and
// unknown names are ignored; widths above 500 are used as 500. Nothing is
// read without a connection or with the option LocalConfig off (the answer
// is then false and AConfig unchanged). A database error is shown and
// leaves AConfig unchanged.
bool KVLoadRBLocalConfig(TdmMain &ADm, const TKVLocalConfigKey &AKey, int AColumnCount,
                         TKVRBLocalConfig &AConfig);

// Stores the size and the widths of AColumnWidths (in column order) of the
// window AKey in one transaction. Nothing is written without a connection,
// with LocalConfig off, or when the database counts read-only.
bool KVSaveRBLocalConfig(TdmMain &ADm, const TKVLocalConfigKey &AKey, int AWidth, int AHeight,
                         const QList<int> &AColumnWidths);

// The statements for a key (exposed for tests of their shape).
QString KVLocalConfigSelectSql(const TKVLocalConfigKey &AKey);
QString KVLocalConfigSizeSaveSql(const TKVLocalConfigKey &AKey);
QString KVLocalConfigColumnSaveSql(const TKVLocalConfigKey &AKey);

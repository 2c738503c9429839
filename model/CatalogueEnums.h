#pragma once

#include <QString>
#include <QStringList>

// Enumerations of the catalogue records. Every one is stored in the database
// as its ordinal (0 first); IndexTo... turns a stored integer back into a
// value and maps anything outside the range to the first value, so that a
// row written by a newer program still reads. The caption tables fill the
// drop-down lists and columns of the windows; the first caption is always
// empty.

// How a value is taken from an element type's parameter for a list column
// (V_SELVALTYPE).
enum TKVSelectValueType : int {
    svtDefault,
    svtMinOnly,
    svtTypeOnly,
    svtMaxOnly,
    svtTextOnly,
    svtBoolOnly,
    svtAverageFromMaxAndMin,
    svtAverageFromAnyNumeric,
    svtRangeFromMaxAndMin,
    svtRangeFromAnyNumeric,
    svtFirstNumericMinPriority,
    svtFirstNumericTypePriority,
    svtFirstNumericMaxPriority,
    svtSetNumericValues,
    svtValueShowingPrecision,
    svtBoolFromType
};
constexpr int KVSelectValueTypeCount = 16;

// Assignment of a pin (V_ASSIGN).
enum TKVPinType : int {
    ptUnknown,
    ptInput,
    ptOutput,
    ptBidirect,
    ptZState,
    ptGND,
    ptVCC,
    ptAGND,
    ptAVCC,
    ptBus,
    ptDataBus,
    ptAddressBus,
    ptControlBus,
    ptClock,
    ptCombined,
    ptDigitalCombined,
    ptAnalogCombined,
    ptNotUsage
};
constexpr int KVPinTypeCount = 18;

// How a case is mounted (V_MOUNTTYPE).
enum TKVCaseMountType : int {
    cmtUnknown,
    cmtInBoardHoles,
    cmtSMD,
    cmtChassis,
    cmtSwitching
};
constexpr int KVCaseMountTypeCount = 5;

// The four similarity grades of an analogue (V_FUNCTIONAL, V_FEATURES,
// V_CASE, V_PINOUT).
enum TKVSimilalFunctionalType : int {
    sfntUnknown,
    sfntFullAnalog,
    sfntPossibleAnalog
};
constexpr int KVSimilalFunctionalTypeCount = 3;

enum TKVSimilalFeaturesType : int {
    sfttUnknown,
    sfttFullAnalog,
    sfttMainParam,
    sfttNoAnalog
};
constexpr int KVSimilalFeaturesTypeCount = 4;

enum TKVSimilalCaseType : int {
    sctUnknown,
    sctFullAnalog,
    sctSimilarCase,
    sctAnotherCase
};
constexpr int KVSimilalCaseTypeCount = 4;

enum TKVSimilalPinoutType : int {
    spotUnknown,
    spotFullAnalog,
    spotOtherPinout,
    spotAnotherFunctPins,
    spotNoAnalog
};
constexpr int KVSimilalPinoutTypeCount = 5;

// What an element type list was loaded for.
enum TKVElementTypeListSelectDataMode : int {
    etsdmOnElementTypeName,
    etsdmOnClass,
    etsdmOnClassWithBaseParam,
    etsdmOnMaker,
    etsdmOnSupplier,
    etsdmOnParamSearch,
    etsdmOnMarking
};
constexpr int KVElementTypeListSelectDataModeCount = 7;

// What an analogue list was loaded for.
enum TKVElementAnalogListSelectDataMode : int {
    eansdmAll,
    eansdmAnalogs,
    eansdmCurrAnalogFor
};
constexpr int KVElementAnalogListSelectDataModeCount = 3;

// The comparison of one parametric search criterion. The value is the code
// stored in a search profile (V_SEARCHTYPE). The numeric kinds up to
// pstNumericInRange test the minimum, typical and maximum value each on its
// own; the two range kinds after pstAny take a stored minimum…maximum as one
// range: pstAllowsValue holds when the range contains Float1Val,
// pstRangeOverlaps when it meets Float1Val…Float2Val. A range with one bound
// stored is open on the other side; a value with neither bound is the range
// of its typical value alone.
enum TKVParamSearchType : int {
    pstNumeric,
    pstGoENumeric,
    pstLoENumeric,
    pstNumericInRange,
    pstSubString,
    pstLogic,
    pstAny,
    pstAllowsValue,
    pstRangeOverlaps
};
constexpr int KVParamSearchTypeCount = 9;

// The kind of a stored record wherever a record travels without its class.
enum TKVItemType : int {
    itUnknown,
    itSysVar,
    itLocalConfig,
    itClass,
    itCase,
    itMaker,
    itUnit,
    itElementType,
    itBaseParam,
    itParam,
    itPin,
    itElementAnalog,
    itStorage,
    itElementAvail,
    itSupplier,
    itElementSupplier,
    itProject,
    itProjectItem,
    itNote
};
constexpr int KVItemTypeCount = 19;

TKVSelectValueType IndexToSelectValueType(int AIndex);
TKVPinType IndexToPinType(int AIndex);
TKVCaseMountType IndexToMountType(int AIndex);
TKVSimilalFunctionalType IndexToSimilalFunctionalType(int AIndex);
TKVSimilalFeaturesType IndexToSimilalFeaturesType(int AIndex);
TKVSimilalCaseType IndexToSimilalCaseType(int AIndex);
TKVSimilalPinoutType IndexToSimilalPinoutType(int AIndex);
TKVElementTypeListSelectDataMode IndexToElementTypeListSelectDataMode(int AIndex);
TKVElementAnalogListSelectDataMode IndexToElementAnalogListSelectDataMode(int AIndex);
TKVParamSearchType IndexToParamSearchType(int AIndex);
TKVItemType IndexToItemType(int AIndex);

// Caption tables, one text per value in ordinal order.
const QStringList &KVSelectValueTypeCaptions();
const QStringList &KVPinTypeCaptions();
const QStringList &KVCaseMountTypeCaptions();
const QStringList &KVSimilalFunctionalTypeCaptions();
const QStringList &KVSimilalFeaturesTypeCaptions();
const QStringList &KVSimilalCaseTypeCaptions();
const QStringList &KVSimilalPinoutTypeCaptions();

QString KVSelectValueTypeCaption(TKVSelectValueType AValue);
QString KVPinTypeCaption(TKVPinType AValue);
QString KVCaseMountTypeCaption(TKVCaseMountType AValue);
QString KVSimilalFunctionalTypeCaption(TKVSimilalFunctionalType AValue);
QString KVSimilalFeaturesTypeCaption(TKVSimilalFeaturesType AValue);
QString KVSimilalCaseTypeCaption(TKVSimilalCaseType AValue);
QString KVSimilalPinoutTypeCaption(TKVSimilalPinoutType AValue);

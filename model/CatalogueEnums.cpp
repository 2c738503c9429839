/*
 * Turns integers read from the database into catalogue enum values and turns enum values into the
 * captions shown in lists. Each IndexTo… function is IndexToEnum with that enum's Count constant,
 * so any integer outside 0…Count-1 becomes the enum's first value. Each …Caption function looks
 * its value up in the matching static table through CaptionAt, which returns an empty string for a
 * value the table does not cover. The tables are function-local statics, built on the first call
 * and returned by reference afterwards; C++11 makes that first construction thread-safe. Seven of
 * the eleven enums have caption tables here; the list-mode, search-type and item-type enums have
 * only the IndexTo… converters.
 */
#include "model/CatalogueEnums.h"

namespace {

// The result is correct only while ACount equals the number of enumerators and 0 is the first
// value. For example, IndexToPinType(18) with KVPinTypeCount 18 gives ptUnknown,
// IndexToPinType(-1) also gives ptUnknown, and IndexToPinType(5) gives ptGND.
template <typename TEnum>
TEnum IndexToEnum(int AIndex, int ACount)
{
    return static_cast<TEnum>(AIndex >= 0 && AIndex < ACount ? AIndex : 0);
}

// Bounds check on both sides, so a negative value or one past the table gives an empty string and
// never an out-of-range access. With the five mount captions, index 4 gives the last caption and
// index 5 gives an empty string.
QString CaptionAt(const QStringList &ACaptions, int AIndex)
{
    return AIndex >= 0 && AIndex < ACaptions.size() ? ACaptions.at(AIndex) : QString();
}

} // namespace

TKVSelectValueType IndexToSelectValueType(int AIndex)
{
    return IndexToEnum<TKVSelectValueType>(AIndex, KVSelectValueTypeCount);
}

TKVPinType IndexToPinType(int AIndex)
{
    return IndexToEnum<TKVPinType>(AIndex, KVPinTypeCount);
}

TKVCaseMountType IndexToMountType(int AIndex)
{
    return IndexToEnum<TKVCaseMountType>(AIndex, KVCaseMountTypeCount);
}

TKVSimilalFunctionalType IndexToSimilalFunctionalType(int AIndex)
{
    return IndexToEnum<TKVSimilalFunctionalType>(AIndex, KVSimilalFunctionalTypeCount);
}

TKVSimilalFeaturesType IndexToSimilalFeaturesType(int AIndex)
{
    return IndexToEnum<TKVSimilalFeaturesType>(AIndex, KVSimilalFeaturesTypeCount);
}

TKVSimilalCaseType IndexToSimilalCaseType(int AIndex)
{
    return IndexToEnum<TKVSimilalCaseType>(AIndex, KVSimilalCaseTypeCount);
}

TKVSimilalPinoutType IndexToSimilalPinoutType(int AIndex)
{
    return IndexToEnum<TKVSimilalPinoutType>(AIndex, KVSimilalPinoutTypeCount);
}

TKVElementTypeListSelectDataMode IndexToElementTypeListSelectDataMode(int AIndex)
{
    return IndexToEnum<TKVElementTypeListSelectDataMode>(AIndex, KVElementTypeListSelectDataModeCount);
}

TKVElementAnalogListSelectDataMode IndexToElementAnalogListSelectDataMode(int AIndex)
{
    return IndexToEnum<TKVElementAnalogListSelectDataMode>(AIndex, KVElementAnalogListSelectDataModeCount);
}

TKVParamSearchType IndexToParamSearchType(int AIndex)
{
    return IndexToEnum<TKVParamSearchType>(AIndex, KVParamSearchTypeCount);
}

TKVItemType IndexToItemType(int AIndex)
{
    return IndexToEnum<TKVItemType>(AIndex, KVItemTypeCount);
}

// Position i must hold the caption of ordinal i, so a new enumerator needs its caption inserted at
// the same place. This table has 16 entries to match KVSelectValueTypeCount; entry 0 is empty, so
// svtDefault shows as a blank cell or list item.
const QStringList &KVSelectValueTypeCaptions()
{
    static const QStringList captions = {
        QString(),
        QStringLiteral("только минимальное"),
        QStringLiteral("только типовое"),
        QStringLiteral("только максимальное"),
        QStringLiteral("только текстовое"),
        QStringLiteral("только логическое"),
        QStringLiteral("среднее из макс. и мин."),
        QStringLiteral("среднее из любых числовых"),
        QStringLiteral("диапазон только из макс. и мин."),
        QStringLiteral("диапазон из любых числовых"),
        QStringLiteral("первое числовое с мин."),
        QStringLiteral("первое числовое с типов."),
        QStringLiteral("первое числовое с макс."),
        QStringLiteral("набор числовых значений"),
        QStringLiteral("значение с указанием точности"),
        QStringLiteral("логическое из типового"),
    };
    return captions;
}

// 18 entries in TKVPinType order; ptUnknown, at 0, gets the empty caption.
const QStringList &KVPinTypeCaptions()
{
    static const QStringList captions = {
        QString(),
        QStringLiteral("Вход"),
        QStringLiteral("Выход"),
        QStringLiteral("Двунаправленный"),
        QStringLiteral("Три состояния"),
        QStringLiteral("Земля"),
        QStringLiteral("Питание"),
        QStringLiteral("Аналоговая земля"),
        QStringLiteral("Аналоговое питание"),
        QStringLiteral("Шина"),
        QStringLiteral("Шина данных"),
        QStringLiteral("Шина адресов"),
        QStringLiteral("Шина управления"),
        QStringLiteral("Тактирование"),
        QStringLiteral("Комбинированный"),
        QStringLiteral("Комбинированный цифровой"),
        QStringLiteral("Комбинированный аналоговый"),
        QStringLiteral("Не используется"),
    };
    return captions;
}

// 5 entries, one for each TKVCaseMountType value; cmtUnknown shows blank.
const QStringList &KVCaseMountTypeCaptions()
{
    static const QStringList captions = {
        QString(),
        QStringLiteral("в отверстия на плате"),
        QStringLiteral("поверхностный"),
        QStringLiteral("на шасси"),
        QStringLiteral("в коммутационное устройство"),
    };
    return captions;
}

// The four similarity tables below each repeat the empty first entry for their Unknown value and
// follow the order of their own enum, so the same caption text can sit at the same index in
// different tables.
const QStringList &KVSimilalFunctionalTypeCaptions()
{
    static const QStringList captions = {
        QString(),
        QStringLiteral("Полный аналог"),
        QStringLiteral("Возможный аналог"),
    };
    return captions;
}

const QStringList &KVSimilalFeaturesTypeCaptions()
{
    static const QStringList captions = {
        QString(),
        QStringLiteral("Полный аналог"),
        QStringLiteral("Аналог по основным параметрам"),
        QStringLiteral("Не аналог"),
    };
    return captions;
}

const QStringList &KVSimilalCaseTypeCaptions()
{
    static const QStringList captions = {
        QString(),
        QStringLiteral("Полный аналог"),
        QStringLiteral("Похожий корпус другого типа"),
        QStringLiteral("Другой корпус"),
    };
    return captions;
}

const QStringList &KVSimilalPinoutTypeCaptions()
{
    static const QStringList captions = {
        QString(),
        QStringLiteral("Полный аналог"),
        QStringLiteral("Другое расположение выводов"),
        QStringLiteral("Другое назначение части выводов"),
        QStringLiteral("Не аналог"),
    };
    return captions;
}

// The enum converts implicitly to int for CaptionAt. A value forced out of range with a cast
// therefore yields an empty caption instead of reading past the table.
QString KVSelectValueTypeCaption(TKVSelectValueType AValue)
{
    return CaptionAt(KVSelectValueTypeCaptions(), AValue);
}

QString KVPinTypeCaption(TKVPinType AValue)
{
    return CaptionAt(KVPinTypeCaptions(), AValue);
}

QString KVCaseMountTypeCaption(TKVCaseMountType AValue)
{
    return CaptionAt(KVCaseMountTypeCaptions(), AValue);
}

QString KVSimilalFunctionalTypeCaption(TKVSimilalFunctionalType AValue)
{
    return CaptionAt(KVSimilalFunctionalTypeCaptions(), AValue);
}

QString KVSimilalFeaturesTypeCaption(TKVSimilalFeaturesType AValue)
{
    return CaptionAt(KVSimilalFeaturesTypeCaptions(), AValue);
}

QString KVSimilalCaseTypeCaption(TKVSimilalCaseType AValue)
{
    return CaptionAt(KVSimilalCaseTypeCaptions(), AValue);
}

// Same lookup for the pinout grade; spotNoAnalog, ordinal 4, is the last entry of its 5-entry
// table.
QString KVSimilalPinoutTypeCaption(TKVSimilalPinoutType AValue)
{
    return CaptionAt(KVSimilalPinoutTypeCaptions(), AValue);
}

/*
 * Reads a unit's scale from its symbol alone, using fixed tables of prefixes, bases, fixed-size
 * symbols and units that take no prefix, and answers the prefix questions that typed values ask.
 * KVUnitScale tries the tables in a fixed order: unprefixed units, whole bases, the fixed symbols,
 * and only then one prefix split off in front of a base. KVShiftDecimal and KVConditionShift turn
 * a difference of powers into a shift of a value through its decimal text. TKVUnitScales holds the
 * scale of each unit of one database under its key and is filled from T_UNIT by KVReadUnitScales.
 */
#include "catalogue/core/UnitScale.h"

#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

struct TKVPrefix
{
    const char16_t *Text;
    int Exponent;
};

// Longer spellings first, so that "мк" is not read as "м" followed by "к".
const TKVPrefix SPrefixes[] = {
    {u"мк", -6}, {u"п", -12}, {u"p", -12}, {u"н", -9}, {u"n", -9}, {u"u", -6}, {u"µ", -6}, {u"μ", -6},
    {u"м", -3},  {u"m", -3},  {u"к", 3},   {u"k", 3},  {u"К", 3},  {u"K", 3},  {u"М", 6}, {u"M", 6},
    {u"Г", 9},   {u"G", 9},   {u"Т", 12},  {u"T", 12},
};

struct TKVBase
{
    const char16_t *Text;
    const char16_t *Base;
};

// Each spelling maps to the Cyrillic base symbol, so "F" and "Ф" give one Base. "м" and "m" are
// bases here, and KVUnitScale checks this table before splitting off a prefix, so either one alone
// is the metre and never milli.
const TKVBase SBases[] = {
    {u"Ф", u"Ф"},     {u"F", u"Ф"},   {u"Ом", u"Ом"}, {u"Ω", u"Ом"},  {u"Ohm", u"Ом"}, {u"ohm", u"Ом"},
    {u"Гн", u"Гн"},   {u"H", u"Гн"},  {u"Гц", u"Гц"}, {u"Hz", u"Гц"}, {u"В", u"В"},     {u"V", u"В"},
    {u"А", u"А"},     {u"A", u"А"},   {u"Вт", u"Вт"}, {u"W", u"Вт"},  {u"с", u"с"},     {u"s", u"с"},
    {u"Дж", u"Дж"},   {u"J", u"Дж"},  {u"Кл", u"Кл"}, {u"C", u"Кл"},  {u"ВА", u"ВА"},   {u"VA", u"ВА"},
    {u"Б", u"Б"},     {u"B", u"Б"},   {u"бит", u"бит"}, {u"bit", u"бит"}, {u"м", u"м"}, {u"m", u"м"},
    {u"г", u"г"},     {u"g", u"г"},   {u"См", u"См"}, {u"S", u"См"},  {u"Sm", u"См"},
};

// Whole symbols that are a fixed size of a base without being a prefix of
// it.
struct TKVFixed
{
    const char16_t *Text;
    const char16_t *Base;
    int Power;
};

const TKVFixed SFixed[] = {
    {u"см", u"м", -2}, {u"дм", u"м", -1}, {u"cm", u"м", -2}, {u"dm", u"м", -1},
};

// Units of their own that take no prefix.
const char16_t *const SUnprefixed[] = {u"°C", u"°С", u"℃", u"%", u"дБ", u"дБм", u"dB", u"dBm", u"шт", u"ppm", u"°"};

// Indexed by power + 12, so it covers 10^-12 through 10^12; each literal is the double nearest to
// that decimal power.
const double SPowers[] = {1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                          1e1,   1e2,   1e3,   1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12};

// The double nearest to 10^APower (a product of doubles would drift).
double PowerOfTen(int APower)
{
    if (APower >= -12 && APower <= 12)
        return SPowers[APower + 12];
    // Outside the table's range the value comes from std::pow.
    return std::pow(10.0, APower);
}

bool Equals(const QString &AText, const char16_t *ASpelling)
{
    // An exact, case-sensitive comparison of the whole text, so "K" never equals "k" here.
    return AText == QStringView(ASpelling);
}

const TKVBase *FindBase(const QString &AText)
{
    for (const TKVBase &base : SBases) {
        if (Equals(AText, base.Text))
            return &base;
    }
    return nullptr;
}

// Every scale built here takes prefixes, and its Factor is derived from Power; Scale(u"Ф", -12,
// true) is what "пФ" reads as.
TKVUnitScale Scale(const char16_t *ABase, int APower, bool APrefixed)
{
    TKVUnitScale scale;
    scale.Known = true;
    scale.Base = QString::fromUtf16(ABase);
    scale.Power = APower;
    scale.Factor = PowerOfTen(APower);
    scale.Prefixed = APrefixed;
    scale.TakesPrefix = true;
    return scale;
}

} // namespace

// Only an exact match of the whole text counts, so table order does not matter here, and AExponent
// is left untouched when the result is false.
bool KVUnitPrefixExponent(const QString &AText, int &AExponent)
{
    for (const TKVPrefix &prefix : SPrefixes) {
        if (Equals(AText, prefix.Text)) {
            AExponent = prefix.Exponent;
            return true;
        }
    }
    return false;
}

// This is also true for a prefix written in its own case, such as "k", so it separates ambiguous
// from unknown only after an exact match has already failed.
bool KVUnitPrefixInOtherCase(const QString &AText)
{
    for (const TKVPrefix &prefix : SPrefixes) {
        if (AText.compare(QStringView(prefix.Text), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TKVUnitScale KVUnitScale(const QString &ASymbol)
{
    const QString symbol = ASymbol.trimmed();
    if (symbol.isEmpty())
        return {};
    // Unprefixed units come back Known with Factor 1 and Power 0, but TakesPrefix and Prefixed
    // stay false.
    for (const char16_t *unit : SUnprefixed) {
        if (Equals(symbol, unit)) {
            TKVUnitScale scale;
            scale.Known = true;
            scale.Base = symbol;
            return scale;
        }
    }
    if (const TKVBase *base = FindBase(symbol))
        return Scale(base->Base, 0, false);
    for (const TKVFixed &fixed : SFixed) {
        if (Equals(symbol, fixed.Text))
            return Scale(fixed.Base, fixed.Power, true);
    }
    // The size test skips a prefix that stands alone. The remainder must be a whole base, so "кшт"
    // or "к%" stay unknown, and "мкм" splits as "мк" + "м" (Power -6) because "мк" is listed
    // first.
    for (const TKVPrefix &prefix : SPrefixes) {
        const QStringView text(prefix.Text);
        if (symbol.size() <= text.size() || !symbol.startsWith(text))
            continue;
        if (const TKVBase *base = FindBase(symbol.mid(text.size())))
            return Scale(base->Base, prefix.Exponent, true);
    }
    return {};
}

bool KVSameQuantity(const TKVUnitScale &A, const TKVUnitScale &B)
{
    // Two unknown scales never compare, even though both have the same empty Base.
    return A.Known && B.Known && A.Base == B.Base;
}

// Example: 0.435 is written as "4.35e-01"; with APower 3 the exponent becomes 2 and "4.35e2" reads
// back as exactly 435. The buffer passed to to_chars stops 16 chars short of its end, leaving room
// for the longer exponent. If either conversion fails, the plain product with PowerOfTen is used
// instead.
double KVShiftDecimal(double AValue, int APower)
{
    if (APower == 0 || AValue == 0 || !std::isfinite(AValue))
        return AValue;
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text) - 16, AValue,
                                                       std::chars_format::scientific);
    if (written.ec != std::errc())
        return AValue * PowerOfTen(APower);
    // "d.ddde±xx": the exponent grows by APower.
    std::string digits(text, written.ptr);
    const std::size_t e = digits.find('e');
    const long exponent = std::strtol(digits.c_str() + e + 1, nullptr, 10) + APower;
    digits.resize(e + 1);
    digits += std::to_string(exponent);
    double value = 0;
    const std::from_chars_result read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (read.ec != std::errc())
        return AValue * PowerOfTen(APower);
    return value;
}

std::optional<int> KVConditionShift(const TKVUnitRef &ACondition, const TKVUnitRef &AStored)
{
    // A side without a unit (Id 0) gives a shift of 0, so the value is taken as it is.
    if (ACondition.Id == 0 || AStored.Id == 0)
        return 0;
    if ((ACondition.DBId == AStored.DBId && ACondition.Id == AStored.Id) || (!ACondition.Symbol.isEmpty() && ACondition.Symbol == AStored.Symbol))
        return 0;
    const TKVUnitScale condition = KVUnitScale(ACondition.Symbol);
    const TKVUnitScale stored = KVUnitScale(AStored.Symbol);
    if (!KVSameQuantity(condition, stored))
        return std::nullopt;
    // Example: a condition in "пФ" (Power -12) and a stored value in "мкФ" (Power -6) give a shift
    // of -6, so 1000 пФ reads as 1e-3 мкФ.
    return condition.Power - stored.Power;
}

void TKVUnitScales::Set(quint32 ADBId, quint32 AId, const QString &ASymbol)
{
    // The scale is computed once, when the entry is stored, and insert replaces any entry already
    // under that key.
    FEntries.insert(KVCatalogueKey(ADBId, AId), {ADBId, AId, ASymbol, KVUnitScale(ASymbol)});
}

void TKVUnitScales::Remove(quint32 ADBId, quint32 AId)
{
    FEntries.remove(KVCatalogueKey(ADBId, AId));
}

const TKVUnitScales::TEntry *TKVUnitScales::Find(quint32 ADBId, quint32 AId) const
{
    const auto it = FEntries.constFind(KVCatalogueKey(ADBId, AId));
    return it == FEntries.constEnd() ? nullptr : &it.value();
}

TKVUnitScale TKVUnitScales::Scale(quint32 ADBId, quint32 AId) const
{
    const TEntry *entry = Find(ADBId, AId);
    return entry ? entry->Scale : TKVUnitScale();
}

std::vector<TKVUnitScales::TEntry> TKVUnitScales::Entries() const
{
    // The hash holds no order, so the entries are copied out and sorted by the catalogue key.
    std::vector<TEntry> units(FEntries.cbegin(), FEntries.cend());
    std::sort(units.begin(), units.end(), [](const TEntry &A, const TEntry &B) {
        return KVCatalogueKey(A.DBId, A.Id) < KVCatalogueKey(B.DBId, B.Id);
    });
    return units;
}

std::vector<TKVUnitScales::TEntry> TKVUnitScales::UnitsOfQuantity(const TKVUnitScale &AScale) const
{
    std::vector<TEntry> units;
    // An unknown scale matches nothing. Otherwise the filter runs over the sorted Entries(), so
    // the result keeps key order.
    if (!AScale.Known)
        return units;
    for (const TEntry &entry : Entries()) {
        if (KVSameQuantity(entry.Scale, AScale))
            units.push_back(entry);
    }
    return units;
}

TKVUnitScales KVReadUnitScales(TKVWork &AWork)
{
    TKVUnitScales scales;
    TKVQuery &query = AWork.Query(QStringLiteral("SELECT DBID, ID, S_PREFIX FROM T_UNIT"));
    const TKVField dbid = query.Field(QStringLiteral("DBID"));
    const TKVField id = query.Field(QStringLiteral("ID"));
    const TKVField symbol = query.Field(QStringLiteral("S_PREFIX"));
    // The symbol comes from the S_PREFIX column, and each row passes through Set, so its scale is
    // computed as it is read.
    for (query.Open(); !query.Eof(); query.Next())
        scales.Set(query.AsUInt(dbid), query.AsUInt(id), query.AsString(symbol));
    query.Close();
    return scales;
}

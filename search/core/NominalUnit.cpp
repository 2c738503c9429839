/*
 * For a value in a base unit, picks the database unit with a known prefix that writes the number
 * from 1 to below 1000. It falls back to the first unit with the bare symbol. It also reads the
 * unit list from T_UNIT.
 */
#include "search/core/NominalUnit.h"

#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"

#include <cmath>

namespace {

struct TPrefix
{
    const char16_t *Text;
    int Exponent;
};
// The empty prefix makes the bare symbol a candidate, taken when the value already lies from 1 to
// below 1000.
const TPrefix SPrefixes[] = {{u"п", -12}, {u"н", -9}, {u"мк", -6}, {u"м", -3}, {u"", 0},
                             {u"к", 3},   {u"М", 6},  {u"Г", 9},   {u"Т", 12}};

} // namespace

TKVNominalChoice KVChooseNominalUnit(double AValue, const QString &AUnitSymbol, const QVector<TKVUnitRow> &AUnits)
{
    TKVNominalChoice choice;
    choice.Value = AValue;
    const auto take = [&](const TKVUnitRow &AUnit, double AScaled) {
        // Rounds to 12 significant digits to shed binary noise from the division, so a quotient
        // such as 0.0047 / 0.001 comes out as 4.7.
        choice.Value = std::stod(QString::number(AScaled, 'g', 12).toStdString());
        choice.UnitDBId = AUnit.DBId;
        choice.UnitId = AUnit.Id;
        choice.UnitSymbol = AUnit.Symbol;
    };
    // A prefixed unit of the base that writes the number from 1 to 1000.
    const TKVUnitRow *base = nullptr;
    for (const TKVUnitRow &unit : AUnits) {
        if (unit.Symbol == AUnitSymbol && !base)
            base = &unit;
        for (const TPrefix &prefix : SPrefixes) {
            if (unit.Symbol != QString::fromUtf16(prefix.Text) + AUnitSymbol)
                continue;
            const double scaled = AValue / std::pow(10.0, prefix.Exponent);
            const double magnitude = std::fabs(scaled);
            // Zero never takes a prefix. The 1e-9 margins let 0.9999999999 count as 1 and keep
            // 1000 out.
            if (AValue != 0 && magnitude >= 1 - 1e-9 && magnitude < 1000 - 1e-9) {
                take(unit, scaled);
                return choice;
            }
        }
    }
    // With no fitting prefix, the value stays unchanged in the base unit; with no base unit,
    // UnitId stays 0.
    if (base)
        take(*base, AValue);
    return choice;
}

bool KVReadUnitRows(TdmMain &ADm, QVector<TKVUnitRow> &AUnits)
{
    AUnits.clear();
    // When not connected, returns false with the list left empty.
    if (!ADm.GetDBConnected())
        return false;
    return ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral("SELECT DBID, ID, S_PREFIX FROM T_UNIT ORDER BY DBID, ID"));
        query.Open();
        const TKVField dbid = query.Field(QStringLiteral("DBID"));
        const TKVField id = query.Field(QStringLiteral("ID"));
        const TKVField symbol = query.Field(QStringLiteral("S_PREFIX"));
        for (; !query.Eof(); query.Next())
            AUnits.append({query.AsUInt(dbid), query.AsUInt(id), query.AsString(symbol).trimmed()});
        query.Close();
    });
}

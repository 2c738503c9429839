/*
 * Builders for the text form of demo element types. Num, P and the shortcuts Typ, Max, Text and
 * Bool produce "UPID=..." entries, which Join glues together with "|". TList::Add then packs the
 * pieces into a TKVDemoType and appends it to the caller's vector.
 */
#pragma once

// Helpers shared by the files that list the demonstration element types.

#include "schema/KVDemoCatalogue.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace KVDemo {

// NaN marks an absent bound: Num turns it into an empty part, which the writer leaves NULL.
constexpr double N = std::numeric_limits<double>::quiet_NaN();

// Maker indices into KVDemoMakers().
enum TMaker { mkSevPP, mkArdent, mkKestrel, mkOrion, mkVolna, mkNordhall, mkMeridian, mkAtlant, mkLumina, mkTerra };

inline QString Num(double AValue)
{
    // Uses up to ten significant digits; NaN gives an empty string.
    return std::isnan(AValue) ? QString() : QString::number(AValue, 'g', 10);
}
// A number in a text meant for people: with the decimal comma.
inline QString NumText(double AValue)
{
    return Num(AValue).replace(QLatin1Char('.'), QLatin1Char(','));
}

// One numeric parameter: "UPID=min;typ;max".
inline QString P(const char *AUpid, double AMin, double ATyp, double AMax)
{
    // P("R", N, 1000, N) gives "R=;1000;".
    return QStringLiteral("%1=%2;%3;%4").arg(QLatin1String(AUpid), Num(AMin), Num(ATyp), Num(AMax));
}
// Typ and Max fill one of the three slots and leave the other two empty.
inline QString Typ(const char *AUpid, double AValue) { return P(AUpid, N, AValue, N); }
inline QString Max(const char *AUpid, double AValue) { return P(AUpid, N, N, AValue); }
inline QString Text(const char *AUpid, const QString &AText) { return QStringLiteral("%1='%2").arg(QLatin1String(AUpid), AText); }
// The logical value is written after "!" as 1 or 0: Bool("LL", true) gives "LL=!1".
inline QString Bool(const char *AUpid, bool AValue) { return QStringLiteral("%1=!%2").arg(QLatin1String(AUpid)).arg(AValue ? 1 : 0); }

inline QString Join(const QStringList &AParams) { return AParams.join(QLatin1Char('|')); }

inline QString U(const char *AText) { return QString::fromUtf8(AText); }

// Holds a reference to the caller's vector, which must outlive the TList.
struct TList
{
    std::vector<TKVDemoType> &Types;
    // ACase is read as UTF-8, while AClass and APinout are read as Latin-1; an empty APinout means
    // the type has no pin layout.
    void Add(const char *AClass, const QString &AName, const QString &AMarking, const char *ACase, int AMaker,
             const QString &ADescription, const QString &AParams, const char *APinout = "",
             const QString &ADataSheet = QString())
    {
        TKVDemoType type;
        type.Class = QLatin1String(AClass);
        type.Name = AName;
        type.Marking = AMarking;
        type.Case = U(ACase);
        type.Maker = AMaker;
        type.Description = ADescription;
        type.Params = AParams;
        type.Pinout = QLatin1String(APinout);
        type.DataSheet = ADataSheet;
        Types.push_back(type);
    }
};

} // namespace KVDemo

// Appends the microcircuits, connectors, crystals, inductors and LEDs.
void KVDemoAddMicrocircuits(std::vector<TKVDemoType> &ATypes);

/*
 * Shares the stock on hand out among project lines and turns the result into one purchase list for
 * all projects. KVComputeShortage makes three passes over the lines, so their order matters: lines
 * bound to a stock item draw first, each from what its item still has, and the amounts are
 * recorded per element type. Lines of an element type alone then draw from that type's stock, less
 * what the first pass took. Last, each line's shortage is its need less what it got.
 * KVReadProjectDeficit reads the lines of the projects in progress, runs that sharing over all of
 * them together, groups and sums the results, and then asks KVReadCheapestOffers for the element
 * types still short.
 */
#include "stock/core/ProjectShortage.h"

#include "core/dmMain.h"
#include "model/RecordList.h"

#include <QMap>
#include <algorithm>

namespace {

double NotBelowZero(double AValue)
{
    // NaN also ends as 0, because the comparison is false for it.
    return AValue > 0 ? AValue : 0;
}

// Differences of sums of doubles leave dust such as 1e-16: below this a
// quantity counts as none.
constexpr double KDust = 1e-9;

double Settled(double AValue)
{
    // Negative remainders also become 0. For example, 0.3 − (0.1 + 0.2) comes to about −5.6e-17
    // and gives 0.
    return AValue < KDust ? 0 : AValue;
}

} // namespace

qint64 KVRemainingDevices(qint64 APlanned, qint64 ABuilt)
{
    // The comparison comes first, so the subtraction never goes below 0. Planned 10 and built 4
    // give 6; planned 10 and built 12 give 0.
    return APlanned > ABuilt ? APlanned - ABuilt : 0;
}

void KVComputeShortage(std::vector<TKVShortageLine> &ALines)
{
    // The first line of a stock item seeds its entry. Later lines of the same item draw on the
    // remainder, and their own ItemStock is not read.
    QHash<quint32, double> itemLeft;  // stock item → quantity not yet given
    // Only lines that have both an element type and a stock item add here.
    QHash<TKVPKey, double> typeTaken; // element type → given through its stock items
    for (TKVShortageLine &line : ALines) {
        // A quantity of 2.5 per device with 4 remaining devices needs 10. A negative quantity or
        // device count makes the need 0.
        line.Need = NotBelowZero(line.PerDevice) * double(qMax<qint64>(line.Devices, 0));
        // Reset so the result does not depend on an earlier run. Lines without a stock item keep 0
        // until the second pass.
        line.OnHand = 0;
        if (line.ElementAvailId == 0)
            continue;
        auto left = itemLeft.find(line.ElementAvailId);
        if (left == itemLeft.end())
            left = itemLeft.insert(line.ElementAvailId, NotBelowZero(line.ItemStock));
        // Stock of 15 shared by two lines needing 10 each gives 10 to the first line and 5 to the
        // second.
        line.OnHand = qMin(line.Need, left.value());
        left.value() -= line.OnHand;
        // Recording what a bound line took keeps type-only lines from counting the same units
        // again.
        if (line.ElementTypeId != 0)
            typeTaken[KVCatalogueKey(line.ElementTypeDBId, line.ElementTypeId)] += line.OnHand;
    }
    QHash<TKVPKey, double> typeLeft;
    for (TKVShortageLine &line : ALines) {
        // Only lines with an element type and no stock item take part. Lines with neither keep
        // OnHand 0.
        if (line.ElementAvailId != 0 || line.ElementTypeId == 0)
            continue;
        const TKVPKey key = KVCatalogueKey(line.ElementTypeDBId, line.ElementTypeId);
        auto left = typeLeft.find(key);
        if (left == typeLeft.end())
            left = typeLeft.insert(key, NotBelowZero(NotBelowZero(line.TypeStock) - typeTaken.value(key)));
        line.OnHand = qMin(line.Need, left.value());
        left.value() -= line.OnHand;
    }
    // This runs only after both passes have fixed every OnHand. Settled turns rounding dust into
    // no shortage.
    for (TKVShortageLine &line : ALines)
        line.Shortage = Settled(line.Need - line.OnHand);
}

bool KVReadCheapestOffers(TdmMain &ADm, const QList<quint64> &AKeys, TKVSupplierOffers &AOffers)
{
    // Cleared first, so an empty key list answers true with an empty map.
    AOffers.clear();
    if (AKeys.isEmpty())
        return true;
    if (!ADm.GetDBConnected())
        return false;
    return ADm.MainWork().Read([&](TKVWork &AWork) {
        // One query serves every key. It is sorted by price, then supplier name, and only its
        // first row is read, so the cheapest offer wins and a tie goes to the name that sorts
        // first.
        TKVQuery &query = AWork.Query(QStringLiteral(
            "SELECT FIRST 1 SKIP 0 TS.S_NAME, TES.V_PRICE FROM T_ELEMENT_SUPPLIER TES "
            "JOIN T_SUPPLIER TS ON TS.ID = TES.SUPPLIERID "
            "WHERE TES.ELEMENTTYPEDBID = :VAR_DBID AND TES.ELEMENTTYPEID = :VAR_ID AND TES.V_PRICE IS NOT NULL "
            "ORDER BY TES.V_PRICE, TS.S_NAME"));
        for (const quint64 key : AKeys) {
            // The key is split into its high and low 32 bits to fill the two parameters.
            query.SetInt(QStringLiteral("VAR_DBID"), qint32(quint32(key >> 32)));
            query.SetInt(QStringLiteral("VAR_ID"), qint32(quint32(key & 0xffffffffu)));
            query.Open();
            TKVSupplierOffer offer;
            if (!query.Eof()) {
                offer.Found = true;
                offer.Supplier = query.AsString(QStringLiteral("S_NAME"));
                offer.Price = query.AsDouble(QStringLiteral("V_PRICE"));
            }
            query.Close();
            // A key with no priced supplier is still inserted, with Found false.
            AOffers.insert(key, offer);
        }
    });
}

bool KVReadProjectDeficit(TdmMain &ADm, std::vector<TKVDeficitRow> &ARows)
{
    // Cleared first, so every false answer leaves ARows empty.
    ARows.clear();
    if (!ADm.GetDBConnected())
        return false;
    struct TSource
    {
        QString Project;
        QString Name;
        QString Marking;
        QString UnitPrefix;
    };
    std::vector<TKVShortageLine> lines;
    std::vector<TSource> sources;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        // TYPESTOCK sums the type's stock items with negatives counted as 0. The lines come
        // ordered by project ID, then line ID, and that order decides which project gets the stock
        // first.
        TKVQuery &query = AWork.Query(QStringLiteral(
            "SELECT TPI.ELEMENTTYPEDBID, TPI.ELEMENTTYPEID, TPI.ELEMENTAVAILID, TPI.V_COUNT_FLOAT, TPI.S_TEXT, "
            "TP.S_NAME AS PROJECTNAME, TP.V_COUNTDEV_SCHEDULED, TP.V_COUNTDEV_COMPLETE, "
            "TET.S_TYPENAME AS TET_ELEMENTTYPENAME, TET.S_MARKING AS TET_MARKING, "
            "TEA.S_TYPENAME AS TEA_ELEMENTTYPENAME, TEA.S_MARKING AS TEA_MARKING, TEA.V_COUNT_FLOAT AS COUNTAVAIL, "
            "TU0.S_PREFIX AS UNITCOUNTPREFIX, "
            "(SELECT SUM(MAXVALUE(A.V_COUNT_FLOAT, 0)) FROM T_ELEMENT_AVAIL A WHERE A.ELEMENTTYPEDBID = TPI.ELEMENTTYPEDBID "
            "AND A.ELEMENTTYPEID = TPI.ELEMENTTYPEID) AS TYPESTOCK "
            "FROM T_PROJECT_ITEM TPI JOIN T_PROJECT TP ON TP.ID = TPI.PROJECTID "
            "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TPI.ELEMENTTYPEDBID AND TET.ID = TPI.ELEMENTTYPEID "
            "LEFT JOIN T_ELEMENT_AVAIL TEA ON TEA.ID = TPI.ELEMENTAVAILID "
            "LEFT JOIN T_UNIT TU0 ON TU0.DBID = TEA.UNITCOUNTDBID AND TU0.ID = TEA.UNITCOUNTID "
            "WHERE TP.F_PROGRESS IS NOT NULL ORDER BY TP.ID, TPI.ID"));
        for (query.Open(); !query.Eof(); query.Next()) {
            TKVShortageLine line;
            TSource source;
            // A line with an element type is named and marked by the type, even when it is also
            // bound to a stock item. Otherwise the stock item's own name and marking are used.
            const bool typed = !query.IsNull(QStringLiteral("ELEMENTTYPEID"));
            if (typed) {
                line.ElementTypeDBId = query.AsUInt(QStringLiteral("ELEMENTTYPEDBID"));
                line.ElementTypeId = query.AsUInt(QStringLiteral("ELEMENTTYPEID"));
                source.Name = query.AsString(QStringLiteral("TET_ELEMENTTYPENAME"));
                source.Marking = query.AsString(QStringLiteral("TET_MARKING"));
            } else {
                source.Name = query.AsString(QStringLiteral("TEA_ELEMENTTYPENAME"));
                source.Marking = query.AsString(QStringLiteral("TEA_MARKING"));
            }
            // A line that names neither an element type nor a stock item is
            // known by its remark.
            if (source.Name.isEmpty())
                source.Name = query.AsString(QStringLiteral("S_TEXT"));
            line.ElementAvailId = query.AsUInt(QStringLiteral("ELEMENTAVAILID"));
            line.PerDevice = query.AsDouble(QStringLiteral("V_COUNT_FLOAT"));
            // The remaining devices are those of the line's own project.
            line.Devices = KVRemainingDevices(query.AsInt(QStringLiteral("V_COUNTDEV_SCHEDULED")),
                                              query.AsInt(QStringLiteral("V_COUNTDEV_COMPLETE")));
            line.ItemStock = query.AsDouble(QStringLiteral("COUNTAVAIL"));
            line.TypeStock = query.AsDouble(QStringLiteral("TYPESTOCK"));
            source.Project = query.AsString(QStringLiteral("PROJECTNAME"));
            source.UnitPrefix = query.AsString(QStringLiteral("UNITCOUNTPREFIX"));
            lines.push_back(line);
            sources.push_back(source);
        }
        query.Close();
    });
    if (!ok)
        return false;
    // All projects are shared out together, so one stock item wanted by two projects is counted
    // only once.
    KVComputeShortage(lines);

    // One row per element type; lines without one go by their stock item,
    // or by their name when they have neither. A row sums every line of its
    // key, short or not, so that what is needed, what the stock gives and
    // what must be bought add up; rows with nothing to buy are left out.
    QMap<QString, int> rowOf;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TKVShortageLine &line = lines[i];
        const TSource &source = sources[i];
        // The prefixes "t", "a" and "n" keep type keys, free stock item keys and name keys apart.
        // A line with a type goes under the type even when it is bound to a stock item.
        const QString key = line.ElementTypeId != 0
                                ? QStringLiteral("t%1:%2").arg(line.ElementTypeDBId).arg(line.ElementTypeId)
                            : line.ElementAvailId != 0 ? QStringLiteral("a%1").arg(line.ElementAvailId)
                                                       : QStringLiteral("n") + source.Name;
        auto found = rowOf.find(key);
        if (found == rowOf.end()) {
            TKVDeficitRow row;
            row.ElementTypeDBId = line.ElementTypeDBId;
            row.ElementTypeId = line.ElementTypeId;
            // A row carries a stock item only when it has no element type.
            row.ElementAvailId = line.ElementTypeId == 0 ? line.ElementAvailId : 0;
            row.Name = source.Name;
            row.Marking = source.Marking;
            row.UnitPrefix = source.UnitPrefix;
            ARows.push_back(row);
            found = rowOf.insert(key, int(ARows.size()) - 1);
        }
        TKVDeficitRow &row = ARows[size_t(found.value())];
        row.Need += line.Need;
        row.OnHand += line.OnHand;
        row.Shortage += line.Shortage;
        // The unit prefix comes from the first line of the row that has one.
        if (row.UnitPrefix.isEmpty())
            row.UnitPrefix = source.UnitPrefix;
        // A project is listed only when one of its own lines is short, and only once per row.
        if (line.Shortage > 0 && !row.Projects.contains(source.Project))
            row.Projects << source.Project;
    }
    // Rows whose summed shortage is 0 or only dust are dropped.
    ARows.erase(std::remove_if(ARows.begin(), ARows.end(),
                               [](const TKVDeficitRow &ARow) { return Settled(ARow.Shortage) <= 0; }),
                ARows.end());
    // The stable sort keeps rows with equal names in the order first met.
    std::stable_sort(ARows.begin(), ARows.end(), [](const TKVDeficitRow &A, const TKVDeficitRow &B) {
        return A.Name.compare(B.Name, Qt::CaseInsensitive) < 0;
    });

    QList<quint64> keys;
    for (const TKVDeficitRow &row : ARows) {
        // Only element type rows can have offers.
        if (row.ElementTypeId != 0)
            keys << KVCatalogueKey(row.ElementTypeDBId, row.ElementTypeId);
    }
    TKVSupplierOffers offers;
    if (!KVReadCheapestOffers(ADm, keys, offers)) {
        // If the offers cannot be read, no rows are returned at all.
        ARows.clear();
        return false;
    }
    for (TKVDeficitRow &row : ARows) {
        if (row.ElementTypeId != 0)
            row.Offer = offers.value(KVCatalogueKey(row.ElementTypeDBId, row.ElementTypeId));
    }
    return true;
}

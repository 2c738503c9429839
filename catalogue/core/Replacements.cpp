/*
 * Finds the stock that could replace an element type: the stock items of every element type linked
 * to it as an analogue, in either direction. KVReadReplacements runs one statement covering both
 * directions, keeps one entry per stock item, and sorts the entries with KVReplacementBefore. The
 * ordering ranks the four similarity grades through the KVReplacementGradeRank overloads, then
 * prefers direct links, then breaks ties on name, key, count, place and cell. KVReplacementsPage
 * turns the sorted list into the rows and captions of a summary page.
 */
#include "catalogue/core/Replacements.h"

#include "catalogue/core/ParamValueText.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace {

// Both directions in one pass: the analogues of the element type, then the
// element types it is an analogue of; joined to their stock items that hold
// something.
const char *const SReplacementsSql =
    "SELECT AN.ETDBID, AN.ETID, AN.REVERSED, AN.V_FUNCTIONAL, AN.V_FEATURES, AN.V_CASE, AN.V_PINOUT, "
    "TET.S_TYPENAME, TEA.ID AS AVAILID, TEA.V_COUNT_FLOAT, TEA.S_CELL, TEA.S_MARKING, TEA.STORAGEID, "
    "TS.S_NAME AS STORAGENAME, TU.S_PREFIX AS UNITCOUNTPREFIX FROM ("
    "SELECT TEAN.AELEMENTTYPEDBID AS ETDBID, TEAN.AELEMENTTYPEID AS ETID, 0 AS REVERSED, TEAN.V_FUNCTIONAL, "
    "TEAN.V_FEATURES, TEAN.V_CASE, TEAN.V_PINOUT FROM T_ELEMENT_ANALOG TEAN "
    "WHERE TEAN.PELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TEAN.PELEMENTTYPEID = :VAR_ELEMENTTYPEID "
    "UNION ALL "
    "SELECT TEAN.PELEMENTTYPEDBID, TEAN.PELEMENTTYPEID, 1, TEAN.V_FUNCTIONAL, TEAN.V_FEATURES, TEAN.V_CASE, "
    "TEAN.V_PINOUT FROM T_ELEMENT_ANALOG TEAN "
    "WHERE TEAN.AELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TEAN.AELEMENTTYPEID = :VAR_ELEMENTTYPEID) AN "
    "JOIN T_ELEMENT_AVAIL TEA ON TEA.ELEMENTTYPEDBID = AN.ETDBID AND TEA.ELEMENTTYPEID = AN.ETID "
    "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = AN.ETDBID AND TET.ID = AN.ETID "
    "LEFT JOIN T_STORAGE TS ON TS.ID = TEA.STORAGEID "
    "LEFT JOIN T_UNIT TU ON TU.DBID = TEA.UNITCOUNTDBID AND TU.ID = TEA.UNITCOUNTID "
    "WHERE TEA.V_COUNT_FLOAT > 0 "
    "AND NOT (AN.ETDBID = :VAR_ELEMENTTYPEDBID AND AN.ETID = :VAR_ELEMENTTYPEID);";

// A NULL grade reads 0, the unknown grade; a number outside the
// enumeration (a row of a newer program) reads as unknown too.
int GradeIndex(const TKVQuery &AQuery, TKVField AField)
{
    const qint64 value = AQuery.IsNull(AField) ? 0 : AQuery.AsInt(AField);
    // Only 0 to 99 pass; negatives and larger values become 0 before the enumeration conversion.
    return value >= 0 && value < 100 ? int(value) : 0;
}

// The grades and the direction of an entry, lower is better.
auto RankKey(const TKVReplacement &A)
{
    // Compared lexicographically: a better functional grade wins whatever the other grades are,
    // and direction only decides between equal grades, direct (0) ahead of reverse (1).
    return std::make_tuple(KVReplacementGradeRank(A.Functional), KVReplacementGradeRank(A.Features),
                           KVReplacementGradeRank(A.Case), KVReplacementGradeRank(A.Pinout), A.Reverse ? 1 : 0);
}

QString CaptionOf(const QStringList &ACaptions, int AIndex)
{
    // An index outside the caption list gives an empty cell instead of an out-of-range access.
    return AIndex >= 0 && AIndex < ACaptions.size() ? ACaptions.at(AIndex) : QString();
}

} // namespace

// Full analogue first, possible second; unknown and any other value rank last.
int KVReplacementGradeRank(TKVSimilalFunctionalType AGrade)
{
    switch (AGrade) {
    case sfntFullAnalog:
        return 0;
    case sfntPossibleAnalog:
        return 1;
    case sfntUnknown:
        break;
    }
    return 2;
}

// An unknown grade ranks ahead of an explicit "no analogue", since it might still match.
int KVReplacementGradeRank(TKVSimilalFeaturesType AGrade)
{
    switch (AGrade) {
    case sfttFullAnalog:
        return 0;
    case sfttMainParam:
        return 1;
    case sfttUnknown:
        return 2;
    case sfttNoAnalog:
        break;
    }
    return 3;
}

int KVReplacementGradeRank(TKVSimilalCaseType AGrade)
{
    switch (AGrade) {
    case sctFullAnalog:
        return 0;
    case sctSimilarCase:
        return 1;
    case sctUnknown:
        return 2;
    case sctAnotherCase:
        break;
    }
    return 3;
}

// Five levels; "no analogue" and any unlisted value rank last, behind unknown.
int KVReplacementGradeRank(TKVSimilalPinoutType AGrade)
{
    switch (AGrade) {
    case spotFullAnalog:
        return 0;
    case spotOtherPinout:
        return 1;
    case spotAnotherFunctPins:
        return 2;
    case spotUnknown:
        return 3;
    case spotNoAnalog:
        break;
    }
    return 4;
}

// Gives a strict ordering: grades and direction first, then case-insensitive name, then key, so
// one element type's stock items stay together.
bool KVReplacementBefore(const TKVReplacement &A, const TKVReplacement &B)
{
    const auto rankA = RankKey(A), rankB = RankKey(B);
    if (rankA != rankB)
        return rankA < rankB;
    if (const int names = A.ElementTypeName.compare(B.ElementTypeName, Qt::CaseInsensitive))
        return names < 0;
    if (A.ElementTypeDBId != B.ElementTypeDBId || A.ElementTypeId != B.ElementTypeId)
        return std::make_pair(A.ElementTypeDBId, A.ElementTypeId) < std::make_pair(B.ElementTypeDBId, B.ElementTypeId);
    // Larger stock comes first within one element type.
    if (A.Count != B.Count)
        return A.Count > B.Count;
    if (const int places = A.StorageName.compare(B.StorageName, Qt::CaseInsensitive))
        return places < 0;
    if (const int cells = A.Cell.compare(B.Cell, Qt::CaseInsensitive))
        return cells < 0;
    // The stock item ID is the final tie-break; after deduplication each ID appears once, so no
    // two entries compare equal.
    return A.AvailId < B.AvailId;
}

QList<TKVReplacement> KVReadReplacements(TKVWork &AWork, quint32 ADBId, quint32 AId)
{
    // The statement text is plain ASCII, so the Latin-1 conversion is exact.
    TKVQuery &q = AWork.Query(QString::fromLatin1(SReplacementsSql));
    q.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), ADBId);
    q.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), AId);
    q.Open();
    // Field handles are looked up once, after Open, and reused for every row.
    const TKVField etDBId = q.Field(QStringLiteral("ETDBID")), etId = q.Field(QStringLiteral("ETID")),
                   reversed = q.Field(QStringLiteral("REVERSED")), functional = q.Field(QStringLiteral("V_FUNCTIONAL")),
                   features = q.Field(QStringLiteral("V_FEATURES")), caseGrade = q.Field(QStringLiteral("V_CASE")),
                   pinout = q.Field(QStringLiteral("V_PINOUT")), name = q.Field(QStringLiteral("S_TYPENAME")),
                   availId = q.Field(QStringLiteral("AVAILID")), count = q.Field(QStringLiteral("V_COUNT_FLOAT")),
                   cell = q.Field(QStringLiteral("S_CELL")), marking = q.Field(QStringLiteral("S_MARKING")),
                   storageId = q.Field(QStringLiteral("STORAGEID")), storage = q.Field(QStringLiteral("STORAGENAME")),
                   unit = q.Field(QStringLiteral("UNITCOUNTPREFIX"));
    QList<TKVReplacement> result;
    // A stock item reached by several statements (duplicates, or both
    // directions) keeps the entry of its best statement.
    QHash<quint32, qsizetype> byAvail;
    for (; !q.Eof(); q.Next()) {
        TKVReplacement entry;
        entry.ElementTypeDBId = q.AsUInt(etDBId);
        entry.ElementTypeId = q.AsUInt(etId);
        entry.ElementTypeName = q.AsString(name);
        // REVERSED is 1 for rows from the second union branch, where this element type is the one
        // listed as the analogue.
        entry.Reverse = q.AsInt(reversed) != 0;
        entry.Functional = IndexToSimilalFunctionalType(GradeIndex(q, functional));
        entry.Features = IndexToSimilalFeaturesType(GradeIndex(q, features));
        entry.Case = IndexToSimilalCaseType(GradeIndex(q, caseGrade));
        entry.Pinout = IndexToSimilalPinoutType(GradeIndex(q, pinout));
        entry.AvailId = q.AsUInt(availId);
        entry.Count = q.AsDouble(count);
        entry.CountUnit = q.AsString(unit);
        entry.StorageId = q.AsUInt(storageId);
        entry.StorageName = q.AsString(storage);
        entry.Cell = q.AsString(cell);
        entry.Marking = q.AsString(marking);
        // byAvail maps a stock item ID to its position in result, so a repeat replaces the entry
        // in place and the first row's position is kept.
        const auto known = byAvail.constFind(entry.AvailId);
        if (known == byAvail.cend()) {
            byAvail.insert(entry.AvailId, result.size());
            result.append(entry);
        } else if (RankKey(entry) < RankKey(result.at(*known))) {
            result[*known] = entry;
        }
    }
    q.Close();
    // Every pair differs by AvailId, so the order is fully determined whether or not the sort is
    // stable.
    std::stable_sort(result.begin(), result.end(), KVReplacementBefore);
    return result;
}

TKVSummaryPage KVReplacementsPage(const QList<TKVReplacement> &AReplacements)
{
    TKVSummaryPage page;
    page.Captions = {QStringLiteral("Аналог"),         QStringLiteral("Количество"), QStringLiteral("Место хранения"),
                     QStringLiteral("Ячейка"),         QStringLiteral("Маркировка"), QStringLiteral("Функционал"),
                     QStringLiteral("Характеристики"), QStringLiteral("Корпус"),     QStringLiteral("Распиновка"),
                     QStringLiteral("Связь")};
    // One width per caption, ten each, in column order.
    page.Widths = {140, 90, 120, 60, 80, 110, 110, 110, 110, 80};
    for (const TKVReplacement &entry : AReplacements) {
        const QString count = KVGeneralNumberText(entry.Count);
        // The count is followed by a space and the unit prefix when there is one, and stands alone
        // otherwise.
        page.Rows << QStringList{entry.ElementTypeName,
                                 entry.CountUnit.isEmpty() ? count : count + QLatin1Char(' ') + entry.CountUnit,
                                 entry.StorageName,
                                 entry.Cell,
                                 entry.Marking,
                                 CaptionOf(KVSimilalFunctionalTypeCaptions(), entry.Functional),
                                 CaptionOf(KVSimilalFeaturesTypeCaptions(), entry.Features),
                                 CaptionOf(KVSimilalCaseTypeCaptions(), entry.Case),
                                 CaptionOf(KVSimilalPinoutTypeCaptions(), entry.Pinout),
                                 // "прямая": listed as an analogue of this
                                 // element type; "обратная": this element
                                 // type is listed as its analogue.
                                 entry.Reverse ? QStringLiteral("обратная") : QStringLiteral("прямая")};
    }
    // An empty list gives a page marked not loaded, with captions but no rows.
    page.Loaded = !page.Rows.isEmpty();
    return page;
}

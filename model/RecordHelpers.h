#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Small shared rules and conversions of the record model.

// --- classes of DBID ---
// 0 base level (DBID 0), 1 started (1), 2 reserved (2-9), 3 RBO (10),
// 4 thematic (11-999), 5 demo (1000), 6 experimental (1001-1010), 7 user (1011 on).
enum TKVDBIdClass : int {
    dbcBaseLevel = 0,
    dbcStarted = 1,
    dbcReserved = 2,
    dbcRBO = 3,
    dbcThematic = 4,
    dbcDemo = 5,
    dbcExperimental = 6,
    dbcUser = 7,
};

int KVGetDBIdClass(quint32 ADBId);
// "Base Level Object" ... "User Object"; empty for a number outside 0..7.
QString KVGetDBIdClassName(int ADBIdClass);

// Whether a record created in database AOwnerDBId may refer to a record
// created in AReferencedDBId. For a record not stored yet the owner is the
// DBID of the open database.
bool KVReferenceAllowed(quint32 AOwnerDBId, quint32 AReferencedDBId);
// Packages may be imported into every database but the base level one.
bool KVImportAllowed(quint32 ADBId);
// Packages may be exported from every database but base level, started and demo.
bool KVExportAllowed(quint32 ADBId);

// "Да" or "Нет".
QString KVYesNo(bool AValue);

// --- search patterns ---
// The escape symbol of the patterns KVLikePattern makes; it is bound to SQL as
// VAR_ESCAPESYMBOL: "... LIKE :VAR_FINDSTR ESCAPE :VAR_ESCAPESYMBOL".
inline constexpr QChar KVLikeEscapeSymbol = u'/';
// Turns a search text into a LIKE pattern: "?" matches one character, "*" any
// run, "\?" and "\*" stand for themselves; "_", "%" and "/" are literal. The
// caller upper-cases the result.
QString KVLikePattern(const QString &AText);
// Whether a search text is a pattern: it holds "*", "?", "%" or "_". Any
// other text is looked for anywhere in the value.
bool KVSearchIsPattern(const QString &AText);
// The pattern a search of names or markings binds as VAR_FINDSTR: a pattern
// text by KVLikePattern, any other text wrapped in "%" (found anywhere);
// upper-cased, with Ё read as Е. It is compared with KVSearchColumn.
QString KVSearchPattern(const QString &AText);
// The SQL expression a column is searched through, matching KVSearchPattern:
// "REPLACE(UPCASE(column), 'Ё', 'Е')".
QString KVSearchColumn(const QString &AColumn);
// What a search of names (AMarking false) or markings looked for, for the
// caption of its list: "\" text \"", with " (Маркировка)" for markings, and
// "содержит" where the text was found anywhere in the value.
QString KVSearchCaption(const QString &AText, bool AMarking);

// The text up to its first line break followed by "...", or the whole text
// when it has none.
QString KVFirstLine(const QString &AText);

// --- flag words ---
inline bool KVFlagTest(quint32 AValue, quint32 AMask) { return (AValue & AMask) == AMask; }
inline quint32 KVFlagSet(quint32 AValue, quint32 AMask) { return AValue | AMask; }
inline quint32 KVFlagClear(quint32 AValue, quint32 AMask) { return AValue & ~AMask; }

// A three-way option value: n when 0..2, else 0.
inline int KVThreeWay(int AValue) { return AValue >= 0 && AValue <= 2 ? AValue : 0; }

// --- packed versions: major * 65536 + minor ---
inline quint32 KVPackVersion(quint16 AMajor, quint16 AMinor) { return quint32(AMajor) * 65536u + AMinor; }
inline quint16 KVVersionHigh(quint32 AVersion) { return quint16(AVersion >> 16); }
inline quint16 KVVersionLow(quint32 AVersion) { return quint16(AVersion & 0xFFFFu); }

// Decimal AValue with leading zeros up to AWidth digits (a minus sign comes
// before the zeros and does not count as a digit).
QString KVZeroPad(qint64 AValue, int AWidth);

// The moment's date in the short Russian date format (dd.MM.yyyy) whatever the
// machine's locale; "-" for a moment that is not set or is the zero moment.
QString KVDateText(const QDateTime &AMoment);

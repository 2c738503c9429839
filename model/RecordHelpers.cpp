/*
 * Sorts database IDs into eight classes by fixed ranges, and decides from a table indexed by owner
 * class and referenced class whether one database's records may refer to another's. It also turns
 * user search texts into upper-cased SQL LIKE patterns with their own escape symbol, together with
 * the column expression they are compared through and the caption of the search. The rest are
 * small conversions to text: yes or no, the first line, zero padding and short dates.
 */
#include "model/RecordHelpers.h"

#include "model/KVTypes.h"

#include <QLocale>

#include <array>

namespace {

// Which classes of referenced DBID each owner class may refer to, and whether
// a referenced record of the owner's own DBID is allowed besides.
struct TReferenceRule
{
    // Indexed by the class of the referenced DBID as KVGetDBIdClass gives it.
    std::array<bool, 8> AllowedClasses;
    // Lets a record refer to records of its own database even when the table forbids that
    // database's class.
    bool SameDBIdAllowed;
};

// Short names keep the rows of the table aligned; each row is indexed by the owner's class, so the
// row order must follow the TKVDBIdClass values.
constexpr bool Y = true;
constexpr bool N = false;

//                                       referenced class: 0  1  2  3  4  5  6  7   same DBID
constexpr std::array<TReferenceRule, 8> ReferenceRules = {{
    /* 0 base level   */ {{{Y, N, N, N, N, N, N, N}}, N},
    /* 1 started      */ {{{Y, Y, N, N, N, N, N, N}}, N},
    /* 2 reserved     */ {{{Y, N, N, N, N, N, N, N}}, Y},
    /* 3 RBO          */ {{{N, N, N, N, N, N, N, N}}, N},
    /* 4 thematic     */ {{{Y, N, N, N, N, N, N, N}}, Y},
    /* 5 demo         */ {{{Y, N, N, N, Y, Y, N, N}}, N},
    /* 6 experimental */ {{{Y, N, N, N, N, N, Y, N}}, N},
    /* 7 user         */ {{{Y, N, N, N, Y, N, N, N}}, Y},
}};

} // namespace

int KVGetDBIdClass(quint32 ADBId)
{
    // Each test relies on the ones before it to rule out smaller IDs, so the order matters. For
    // example 5 gives reserved, 500 gives thematic, 1005 gives experimental and 1011 gives user.
    if (ADBId == 0)
        return dbcBaseLevel;
    if (ADBId == 1)
        return dbcStarted;
    if (ADBId <= 9)
        return dbcReserved;
    if (ADBId == 10)
        return dbcRBO;
    if (ADBId <= 999)
        return dbcThematic;
    if (ADBId == 1000)
        return dbcDemo;
    if (ADBId <= 1010)
        return dbcExperimental;
    return dbcUser;
}

QString KVGetDBIdClassName(int ADBIdClass)
{
    switch (ADBIdClass) {
    case dbcBaseLevel: return QStringLiteral("Base Level Object");
    case dbcStarted: return QStringLiteral("Started Object");
    case dbcReserved: return QStringLiteral("Reserved Object");
    case dbcRBO: return QStringLiteral("RBO Object");
    case dbcThematic: return QStringLiteral("Thematic Object");
    case dbcDemo: return QStringLiteral("Demo Object");
    case dbcExperimental: return QStringLiteral("Experimental Object");
    case dbcUser: return QStringLiteral("User Object");
    }
    // Reached only for a number outside 0..7.
    return QString();
}

bool KVReferenceAllowed(quint32 AOwnerDBId, quint32 AReferencedDBId)
{
    // KVGetDBIdClass always answers one of the eight classes, so both indexes stay inside their
    // arrays.
    const TReferenceRule &rule = ReferenceRules[size_t(KVGetDBIdClass(AOwnerDBId))];
    if (rule.AllowedClasses[size_t(KVGetDBIdClass(AReferencedDBId))])
        return true;
    // For example, owner 1500 (user) may refer to a record of 1500 through its own-DBID rule, but
    // not to one of 2000. Owner 10 (RBO) may refer to nothing, not even to DBID 0.
    return rule.SameDBIdAllowed && AOwnerDBId == AReferencedDBId;
}

bool KVImportAllowed(quint32 ADBId)
{
    return ADBId != 0;
}

bool KVExportAllowed(quint32 ADBId)
{
    return ADBId != 0 && ADBId != 1 && ADBId != 1000;
}

QString KVYesNo(bool AValue)
{
    return AValue ? QStringLiteral("Да") : QStringLiteral("Нет");
}

QString KVLikePattern(const QString &AText)
{
    QString result;
    result.reserve(AText.size() * 2);
    const int length = int(AText.size());
    for (int i = 0; i < length; ++i) {
        const QChar c = AText.at(i);
        // A backslash counts as an escape only before "?" or "*"; any other backslash, or one at
        // the end, is copied as it stands.
        if (c == u'\\' && i + 1 < length && (AText.at(i + 1) == u'?' || AText.at(i + 1) == u'*')) {
            result += AText.at(++i);
        } else if (c == u'_' || c == u'%' || c == KVLikeEscapeSymbol) {
            result += KVLikeEscapeSymbol;
            result += c;
        } else if (c == u'?') {
            result += u'_';
        } else if (c == u'*') {
            result += u'%';
        } else {
            result += c;
        }
    }
    return result;
}

bool KVSearchIsPattern(const QString &AText)
{
    // Looks at the raw text, so a text holding "\*" still counts as a pattern and is not wrapped
    // in "%".
    for (const QChar c : AText) {
        if (c == u'*' || c == u'?' || c == u'%' || c == u'_')
            return true;
    }
    return false;
}

QString KVSearchPattern(const QString &AText)
{
    QString pattern = KVLikePattern(AText);
    if (!KVSearchIsPattern(AText))
        pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
    // Upper-casing comes before the replacement, so a lower-case ё is caught too: "res" gives
    // "%RES%", and "ёж*" gives "ЕЖ%".
    return pattern.toUpper().replace(u'Ё', u'Е');
}

QString KVSearchColumn(const QString &AColumn)
{
    // AColumn is put into the SQL text as it stands and is not bound as a parameter.
    return QStringLiteral("REPLACE(UPCASE(%1), 'Ё', 'Е')").arg(AColumn);
}

QString KVSearchCaption(const QString &AText, bool AMarking)
{
    const QString text = QStringLiteral("\" %1 \"").arg(AText);
    // A pattern is shown without "содержит", because it is matched as given rather than anywhere
    // in the value.
    if (KVSearchIsPattern(AText))
        return AMarking ? text + QStringLiteral(" (Маркировка)") : text;
    return text + (AMarking ? QStringLiteral(" (Маркировка содержит)") : QStringLiteral(" (содержит)"));
}

QString KVFirstLine(const QString &AText)
{
    for (int i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        // Stops at whichever break comes first, so both "abc\r\n" and "abc\ndef" give "abc...".
        if (c == u'\r' || c == u'\n')
            return AText.left(i) + QStringLiteral("...");
    }
    return AText;
}

QString KVZeroPad(qint64 AValue, int AWidth)
{
    // The magnitude is taken in quint64, so even the smallest qint64 gets its digits right;
    // KVZeroPad(-42, 4) gives "-0042", and KVZeroPad(12345, 3) gives "12345".
    const QString digits = QString::number(AValue < 0 ? -quint64(AValue) : quint64(AValue));
    const QString padded = digits.size() < AWidth ? QString(AWidth - digits.size(), u'0') + digits : digits;
    return AValue < 0 ? QLatin1Char('-') + padded : padded;
}

QString KVDateText(const QDateTime &AMoment)
{
    if (KVIsZeroMoment(AMoment))
        return QStringLiteral("-");
    // The locale is fixed, so the text does not depend on the machine's settings.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(AMoment.date(), russian.dateFormat(QLocale::ShortFormat));
}

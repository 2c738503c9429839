/*
 * Holds named web address patterns read from an INI file and builds a search address by putting a
 * percent-encoded name into a pattern's placeholder. LoadFromINIFile fills the list through
 * AddData, which cuts names and patterns to their limits.
 */
#include "search/core/SearchInWebPtt.h"

#include "core/IniFile.h"

#include <QUrl>

void TKVSearchInWebPttList::LoadFromINIFile(const QString &AFileName)
{
    Clear();
    TKVIniFile ini;
    ini.Load(AFileName);
    const QString section = QStringLiteral("SearchInWebPattern");
    // The index counts up from 0 with no upper bound; only an empty name ends the loop.
    for (int n = 0;; ++n) {
        const QString name = ini.ReadString(section, QStringLiteral("SIWName%1").arg(n), QString());
        if (name.isEmpty())
            break;
        AddData(name, ini.ReadString(section, QStringLiteral("SIWPtt%1").arg(n), QString()));
    }
}

void TKVSearchInWebPttList::AddData(const QString &AName, const QString &APattern)
{
    FItems.push_back({AName.left(NameLength), APattern.left(PatternLength)});
}

QStringList TKVSearchInWebPttList::Names() const
{
    QStringList names;
    for (const TKVSearchInWebPtt &item : FItems)
        names << item.siwName;
    return names;
}

QString TKVSearchInWebPttList::GetTextList() const
{
    return Names().join(QStringLiteral("\r\n"));
}

QString TKVSearchInWebPttList::GetUrlByIndex(int AIndex, const QString &AName) const
{
    if (AIndex < 0 || AIndex >= Count())
        return QString();
    QString url = FItems[size_t(AIndex)].siwPattern;
    // The name stands in a query value: everything but the unreserved
    // characters is percent-encoded, so "&", "#", "+", "%" and spaces reach
    // the site as part of the name instead of cutting or splitting it.
    const QString value = QString::fromLatin1(QUrl::toPercentEncoding(AName));
    const QString placeholder = QStringLiteral("%NAME%");
    // For example, "1N4148 & x" is inserted as "1N4148%20%26%20x". "%NAME%" is matched in any
    // case, but "%s" only in lower case. Only the first occurrence is replaced, and a pattern
    // without either placeholder comes back unchanged.
    int at = url.indexOf(placeholder, 0, Qt::CaseInsensitive);
    int length = int(placeholder.size());
    if (at < 0) {
        at = url.indexOf(QLatin1String("%s"));
        length = 2;
    }
    if (at >= 0)
        url.replace(at, length, value);
    return url;
}

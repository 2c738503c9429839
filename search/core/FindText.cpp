/*
 * Supplies the find dialog's window caption for each search kind, and the acceptance rule for a
 * search text, which also records each accepted text in the caller's hot list.
 */
#include "search/core/FindText.h"

QString KVFindCaption(TKVFindKind AKind)
{
    switch (AKind) {
    case fkElementTypesName:
        return QStringLiteral("Поиск типов элементов по наименованию");
    case fkElementTypesMarking:
        return QStringLiteral("Поиск типов элементов по маркировке");
    case fkElementAvailsName:
        return QStringLiteral("Поиск элементов в наличии по наименованию");
    case fkElementAvailsMarking:
        return QStringLiteral("Поиск элементов в наличии по маркировке");
    }
    return QString();
}

bool KVAcceptFindText(const QString &AText, QStringList &AHotItems, QString *AAccepted)
{
    const QString text = AText.trimmed();
    // A text of stars alone is refused: "**" fails, while "a*" passes.
    if (text.isEmpty() || text.count(QLatin1Char('*')) == text.size())
        return false;
    if (AAccepted)
        *AAccepted = text;
    if (!AHotItems.contains(text, Qt::CaseInsensitive))
        AHotItems.append(text);
    return true;
}

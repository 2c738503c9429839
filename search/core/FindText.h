#pragma once

#include <QString>
#include <QStringList>

// The four searches of the find dialog, in the order of the search menu.
enum TKVFindKind : int {
    fkElementTypesName = 0,
    fkElementTypesMarking = 1,
    fkElementAvailsName = 2,
    fkElementAvailsMarking = 3,
};

// The window caption of a search kind.
QString KVFindCaption(TKVFindKind AKind);

// The rule a search text must pass: trimmed, it is not empty and holds a
// character other than "*". On success AAccepted takes the trimmed text and
// AHotItems gets it at its end unless it holds it already (compared without
// regard to case; the first form stays).
bool KVAcceptFindText(const QString &AText, QStringList &AHotItems, QString *AAccepted);

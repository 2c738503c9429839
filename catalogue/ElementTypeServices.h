#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class QWidget;
class TKVBookHost;

// The windows the element type list opens for its selected row. They come
// with later parts of the program: each sets its entry when the program
// starts, and a command whose entry is not set stays disabled. Every entry
// brings an open window of its kind for that element type to the front, or
// opens one.
struct TKVElementTypeServices
{
    // The element type editor on (ADBId, AId), a new element type (AId 0)
    // with the class and maker preset (0, 0: none), or a copy (ACopy).
    std::function<void(TKVBookHost &, quint32 ADBId, quint32 AId, bool ACopy, quint32 AClassDBId, quint32 AClassId,
                       quint32 AMakerDBId, quint32 AMakerId)>
        Card;
    // The parameters, pins, prices (by element type), stock (by element
    // type), analogues (as primary type) and summary of an element type.
    std::function<void(TKVBookHost &, quint32 ADBId, quint32 AId)> Params;
    std::function<void(TKVBookHost &, quint32 ADBId, quint32 AId)> Pins;
    std::function<void(TKVBookHost &, quint32 ADBId, quint32 AId)> Prices;
    std::function<void(TKVBookHost &, quint32 ADBId, quint32 AId)> Stock;
    std::function<void(TKVBookHost &, quint32 ADBId, quint32 AId)> Analogs;
    std::function<void(TKVBookHost &, quint32 ADBId, quint32 AId)> Summary;
    // The analogues of an element type on hand ("Замены в наличии"), AName
    // for the caption, AParent for the dialog.
    std::function<void(TKVBookHost &, quint32 ADBId, quint32 AId, const QString &AName, QWidget *AParent)>
        Replacements;
    // The names of the web search patterns, and the search of a type name
    // with the pattern of that position.
    std::function<QStringList()> WebSearchPatternNames;
    std::function<void(int APattern, const QString &ATypeName)> WebSearch;
};
TKVElementTypeServices &KVElementTypeServices();

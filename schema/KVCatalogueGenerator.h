#pragma once

#include <QtGlobal>
#include <functional>

class TKVConnection;

// What the generator wrote.
struct TKVGenerateStats
{
    int Classes = 0;
    int Units = 0;
    int Cases = 0;
    int Makers = 0;
    int BaseParams = 0;
    qint64 ElementTypes = 0;
    qint64 Params = 0;
};

// Called now and then with the element types written so far and the total.
using TKVGenerateProgress = std::function<void(qint64 ADone, qint64 ATotal)>;

// Fills the attached database with a large synthetic catalogue of its own
// DBID: a class tree whose leaf classes each define AParamsPerType base
// parameters, units, cases, makers, AElementTypes element types spread over
// the leaf classes, and AParamsPerType parameters per element type bound to
// the base parameters of its class. The content is the same on every run.
//
// With AFirstClassTypes above 0 the first leaf class takes that many of the
// element types (all of them when there are fewer) and the others share the
// rest, so that one class holds a large list; 0 spreads them evenly.
//
// Meant for large volumes: one transaction, statements prepared once, rows
// written directly with explicit keys after the highest key already used;
// the generators are moved past them at the end. No transaction may be
// active on entry; on an error everything is rolled back and the error
// raised.
TKVGenerateStats KVGenerateCatalogue(TKVConnection &AConnection, int AElementTypes, int AParamsPerType,
                                     const TKVGenerateProgress &AProgress = {}, int AFirstClassTypes = 0);

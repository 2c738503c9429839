#pragma once

#include <QtGlobal>
#include <functional>

class TKVBookHost;

// The windows the storage places book opens for its selected place. They
// come with later parts of the program: each sets its entry when the
// program starts, and a command whose entry is not set stays disabled.
//
// Deleting a place closes, without asking, every open window that tells
// KVCloseRecordDependents it depends on the place (book kind "Storage",
// DBID 0, the place's ID): its card, and the stock item cards and stock
// lists of that place once they answer so.
struct TKVStorageServices
{
    // The stock list of the place (mode easdmOnStorage); an open stock
    // list of that place is brought to the front.
    std::function<void(TKVBookHost &, quint32 AStorageId)> ElementAvailOnStorage;
};
TKVStorageServices &KVStorageServices();

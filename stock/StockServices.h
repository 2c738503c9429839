#pragma once

#include "books/core/BookTypes.h"

#include <QtGlobal>
#include <functional>

class QWidget;
class TKVBookHost;
class T_frmElementAvail;

// The windows of the stock that come with later parts of the program. Each
// part sets its entry when the program starts; a command whose entry is not
// set stays disabled (or, where a choice is optional, falls back to going
// without it).
struct TKVStockServices
{
    // The stock item card: the item AId (with ACopy a new item filled from
    // it), or a new item (AId 0) with the element type and the storage place
    // preset (0: none). An open card of the item is brought to the front.
    std::function<void(TKVBookHost &, quint32 AId, bool ACopy, quint32 AElementTypeDBId, quint32 AElementTypeId,
                       quint32 AStorageId)>
        Card;
    // The quick count change of the item AId shown by AFrame: asks for the
    // new quantity, stores it and updates the open stock windows (this
    // frame's row in place through T_frmElementAvail::UpdateItemCount, or
    // every window through KVRefreshElementAvailInRB when the item moved).
    std::function<void(T_frmElementAvail &AFrame, quint32 AId)> ChangeCount;
    // The storage place select dialog with ASelectId preselected (0: none);
    // Select is false when cancelled.
    std::function<TKVSelectedLocalItemDBData(TKVBookHost &, quint32 ASelectId, QWidget *AParent)> SelectStorage;
};
TKVStockServices &KVStockServices();

// Sets the entries of the stock windows that exist, and the element type
// list's "in stock" command. Called once by the program and by tests that
// open stock windows.
void KVInstallStockServices();

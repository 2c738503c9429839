#include "stock/StockServices.h"

#include "catalogue/ElementTypeServices.h"
#include "stock/frmElementAvail.h"

void KVInstallStockServices()
{
    // Each window family of the stock adds its entries here.
    // The stock of an element type, opened from the element type list.
    KVElementTypeServices().Stock = [](TKVBookHost &AHost, quint32 ADBId, quint32 AId) {
        KVOpenElementAvailOnElementType(AHost, ADBId, AId);
    };
}

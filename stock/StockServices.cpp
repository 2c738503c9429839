#include "stock/StockServices.h"

#include "catalogue/ElementTypeServices.h"
#include "stock/ProjectServices.h"
#include "stock/StorageServices.h"
#include "stock/frmElementAvail.h"
#include "stock/frmProject.h"
#include "stock/frmStorage.h"

void KVInstallStockServices()
{
    // Each window family of the stock adds its entries here.
    // The stock of an element type, opened from the element type list.
    KVElementTypeServices().Stock = [](TKVBookHost &AHost, quint32 ADBId, quint32 AId) {
        KVOpenElementAvailOnElementType(AHost, ADBId, AId);
    };
    // The stock of a place, opened from the storage places book.
    KVStorageServices().ElementAvailOnStorage = [](TKVBookHost &AHost, quint32 AStorageId) {
        KVOpenElementAvailOnStorage(AHost, AStorageId);
    };
    // The place chosen for the whole stock (option SelectStorage) and in the
    // revision date search.
    KVStockServices().SelectStorage = [](TKVBookHost &AHost, quint32 ASelectId, QWidget *AParent) {
        return KVSelectStorage(AHost, ASelectId, 0, AParent);
    };
    // The project card, opened from the project items window.
    KVProjectServices().Card = [](TKVBookHost &AHost, quint32 AId, bool ACopy) {
        KVOpenProjectCard(AHost, AId, ACopy);
    };
}

TKVProjectServices &KVProjectServices()
{
    static TKVProjectServices services;
    return services;
}

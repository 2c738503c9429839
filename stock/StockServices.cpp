#include "stock/StockServices.h"

#include "catalogue/ElementTypeServices.h"
#include "stock/ProjectServices.h"
#include "stock/StorageServices.h"
#include "stock/frmElementAvail.h"
#include "stock/frmElementAvailEdit.h"
#include "stock/frmProjectDeficit.h"
#include "stock/frmProjectItem.h"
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
    // The stock item card and the quick count change of the stock lists.
    KVStockServices().Card = [](TKVBookHost &AHost, quint32 AId, bool ACopy, quint32 AElementTypeDBId,
                                quint32 AElementTypeId, quint32 AStorageId) {
        KVOpenElementAvailCard(AHost, AId, ACopy, AElementTypeDBId, AElementTypeId, AStorageId);
    };
    KVStockServices().ChangeCount = [](T_frmElementAvail &AFrame, quint32 AId) { KVQuickChangeCount(AFrame, AId); };
    // The place chosen for the whole stock (option SelectStorage) and in the
    // revision date search.
    KVStockServices().SelectStorage = [](TKVBookHost &AHost, quint32 ASelectId, QWidget *AParent) {
        return KVSelectStorage(AHost, ASelectId, 0, AParent);
    };
    // A project's bill of material, opened from the projects book, and
    // told when the project's card saved the project or wrote stock off.
    TKVProjectServices &projects = KVProjectServices();
    projects.Items = [](TKVBookHost &AHost, quint32 AProjectId) { KVOpenProjectItems(AHost, AProjectId); };
    projects.ProjectChanged = [](TKVBookHost &AHost, quint32 AProjectId) {
        if (TfrmProjectItem *window = KVFindProjectItems(AHost, AProjectId))
            window->ProjectChanged();
    };
    projects.Deficit = [](TKVBookHost &AHost) { KVOpenProjectDeficit(AHost); };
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

#include "suppliers/SupplierServices.h"

#include "catalogue/CatalogueServices.h"
#include "catalogue/ElementTypeServices.h"
#include "suppliers/frmElementSupplier.h"

void KVInstallSupplierServices()
{
    // The prices window in its three views: from the suppliers book, the
    // element type list and the class tree.
    KVSupplierServices().ElementSupplierOnSupplier = [](TKVBookHost &AHost, quint32 ASupplierId) {
        KVOpenElementSupplierOnSupplier(AHost, ASupplierId);
    };
    KVElementTypeServices().Prices = [](TKVBookHost &AHost, quint32 ADBId, quint32 AId) {
        KVOpenElementSupplierOnElementType(AHost, ADBId, AId);
    };
    KVCatalogueServices().PricesByClass = [](TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId) {
        KVOpenElementSupplierOnClass(AHost, AClassDBId, AClassId);
    };
}

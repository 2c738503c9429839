#include "catalogue/CatalogueServices.h"

#include "catalogue/frmBaseParam.h"
#include "catalogue/frmClass.h"

TKVCatalogueServices &KVCatalogueServices()
{
    static TKVCatalogueServices services;
    return services;
}

void KVInstallCatalogueServices()
{
    // Each window family adds its entries here.
    TKVCatalogueServices &services = KVCatalogueServices();
    services.BaseParamsOfClass = [](TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId) {
        KVOpenReferenceBook_BaseParams(AHost, AClassDBId, AClassId);
    };
    services.SelectBaseParam = &KVSelectBaseParam;
    services.SelectClass = &KVSelectClass;
}

#include "catalogue/CatalogueServices.h"

#include "catalogue/frmClass.h"

TKVCatalogueServices &KVCatalogueServices()
{
    static TKVCatalogueServices services;
    return services;
}

void KVInstallCatalogueServices()
{
    // Each window family adds its entries here.
    KVCatalogueServices().SelectClass = &KVSelectClass;
}

#include "catalogue/CatalogueServices.h"

TKVCatalogueServices &KVCatalogueServices()
{
    static TKVCatalogueServices services;
    return services;
}

void KVInstallCatalogueServices()
{
    // Each window family adds its entries here.
}

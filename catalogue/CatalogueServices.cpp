#include "catalogue/CatalogueServices.h"
#include "catalogue/frmReplacements.h"

#include "catalogue/frmBaseParam.h"
#include "catalogue/frmClass.h"
#include "books/BookHost.h"
#include "catalogue/ElementTypeServices.h"
#include "catalogue/frmElementAnalog.h"
#include "catalogue/frmElementType.h"
#include "catalogue/frmElementTypeEdit.h"
#include "catalogue/frmParam.h"
#include "catalogue/frmPin.h"
#include "catalogue/frmElementTypeSummary.h"
#include "catalogue/frmRecordInfo.h"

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

    // The element type list.
    services.ElementTypesByClass = [](TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId, bool AWithBaseParams) {
        KVOpenElementTypesByClass(AHost, AClassDBId, AClassId, AWithBaseParams);
    };
    services.SelectElementType = [](TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId, quint32 AClassDBId,
                                    quint32 AClassId, QWidget *AParent) {
        return KVSelectElementType(AHost, ASelectDBId, ASelectId, AClassDBId, AClassId, AParent);
    };
    // The element type editor: add, copy and edit of the element type lists.
    KVElementTypeServices().Card = [](TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACopy, quint32 AClassDBId,
                                      quint32 AClassId, quint32 AMakerDBId, quint32 AMakerId) {
        KVOpenElementTypeCard(AHost, ADBId, AId, ACopy, {AClassDBId, AClassId, AMakerDBId, AMakerId});
    };
    // The parameters of an element type.
    KVElementTypeServices().Params = [](TKVBookHost &AHost, quint32 ADBId, quint32 AId) {
        KVOpenReferenceBook_Params(AHost, ADBId, AId);
    };
    // The pins of an element type.
    KVElementTypeServices().Pins = [](TKVBookHost &AHost, quint32 ADBId, quint32 AId) {
        KVOpenPinsOfElementType(AHost, ADBId, AId);
    };
    KVBookServices().ElementTypesByMaker = [](TKVBookHost &AHost, quint32 AMakerDBId, quint32 AMakerId) {
        KVOpenElementTypesByMaker(AHost, AMakerDBId, AMakerId);
    };

    // The analogues of an element type (as primary element type).
    KVElementTypeServices().Analogs = [](TKVBookHost &AHost, quint32 ADBId, quint32 AId) {
        KVOpenReferenceBook_ElementAnalogs(AHost, ADBId, AId);
    };
    // The summary of an element type and the record information of every book.
    KVElementTypeServices().Summary = [](TKVBookHost &AHost, quint32 ADBId, quint32 AId) {
        KVOpenElementTypeSummary(AHost, ADBId, AId);
    };
    KVElementTypeServices().Replacements = &KVShowReplacements;
    KVBookServices().ItemInfo = &KVShowRecordInfo;
}

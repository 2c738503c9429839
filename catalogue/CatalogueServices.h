#pragma once

#include "books/core/BookTypes.h"

#include <QtGlobal>
#include <functional>

class QWidget;
class TKVBookHost;

// How the catalogue's windows open one another. Each window family sets its
// entries when the program starts (KVInstallCatalogueServices); a command
// whose entry is not set stays disabled, so windows of later parts plug in
// without the earlier ones including them.
struct TKVCatalogueServices
{
    // The element types of a class, with a column per base parameter or
    // without; an open window of that class is brought to the front.
    std::function<void(TKVBookHost &, quint32 AClassDBId, quint32 AClassId, bool AWithBaseParams)>
        ElementTypesByClass;
    // The base parameters of a class (its open window to the front).
    std::function<void(TKVBookHost &, quint32 AClassDBId, quint32 AClassId)> BaseParamsOfClass;
    // The element prices of a class.
    std::function<void(TKVBookHost &, quint32 AClassDBId, quint32 AClassId)> PricesByClass;
    // The select dialogs: Select is false when cancelled.
    std::function<TKVSelectedItemDBData(TKVBookHost &, quint32 ASelectDBId, quint32 ASelectId, quint32 AExcludeDBId,
                                        quint32 AExcludeId, QWidget *AParent)>
        SelectClass;
    std::function<TKVSelectedItemDBData(TKVBookHost &, quint32 AClassDBId, quint32 AClassId, quint32 ASelectDBId,
                                        quint32 ASelectId, QWidget *AParent)>
        SelectBaseParam;
    std::function<TKVSelectedItemDBData(TKVBookHost &, quint32 ASelectDBId, quint32 ASelectId, quint32 AClassDBId,
                                        quint32 AClassId, QWidget *AParent)>
        SelectElementType;
};
TKVCatalogueServices &KVCatalogueServices();

// Sets every entry of the windows that exist (and the makers book's
// "element types of this maker"). Called once by the program and by tests
// that open catalogue windows.
void KVInstallCatalogueServices();

#pragma once

#include <QtGlobal>
#include <functional>

class TKVBookHost;

// The windows of the suppliers' side that come with later parts of the
// program. Each part sets its entry when the program starts; a command whose
// entry is not set stays disabled.
//
// A price card that shows a price of a supplier answers
// IKVRecordDependent::DependsOnRecord for the book kind "Supplier", DBID 0
// and the supplier's ID, so that deleting the supplier closes it.
struct TKVSupplierServices
{
    // The prices of the supplier ASupplierId (the prices window in its
    // supplier view), or the open window of that supplier brought to the
    // front.
    std::function<void(TKVBookHost &, quint32 ASupplierId)> ElementSupplierOnSupplier;
};
TKVSupplierServices &KVSupplierServices();

// Sets the entries of the suppliers' windows that exist, and the element
// type list's and class tree's price commands. Called once by the program
// and by tests that open prices windows.
void KVInstallSupplierServices();

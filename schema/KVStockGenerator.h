#pragma once

#include <QtGlobal>
#include <functional>

class TKVConnection;

// What the stock generator wrote.
struct TKVGenerateStockStats
{
    int Storages = 0;
    qint64 Items = 0;
    qint64 BoundItems = 0;
};

// Fills the attached database with a large synthetic stock: a small tree of
// storage places and AItems stock items spread over them. Four items in five
// are bound to element types already in the database (in key order,
// cycling), the others carry a type name of their own; every second item has
// a nominal value in one of the units of the database, quantities are counted
// in its first unit. Creation moments spread over the last years, one item in
// four has been revised since. The content is the same on every run for the
// same catalogue.
//
// One transaction, statements prepared once, rows written with explicit IDs
// after the highest one used; the generators are moved past them at the
// end. A database without element types or units gets free items only, or
// no units. No transaction may be active on entry; on an error everything is
// rolled back and the error raised.
TKVGenerateStockStats KVGenerateStock(TKVConnection &AConnection, int AItems,
                                      const std::function<void(qint64 ADone, qint64 ATotal)> &AProgress = {});

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class TdmMain;

// What must be bought to finish the devices of projects still to be built.
//
// A line needs its quantity per device times the devices that remain (the
// planned count less the built count, never below 0). The stock on hand is
// shared out among the lines, so that one stock item or one element type is
// never counted twice:
//  - a line bound to a stock item takes from that item's quantity, lines in
//    their order, as long as some is left;
//  - a line of an element type alone takes from the sum of the quantities of
//    all the type's stock items, less what lines bound to those items took;
//  - a line with neither has no stock.
// The shortage is what a line needs and did not get. Quantities below 0
// (a stock count or a line's quantity typed in elsewhere) count as 0, also
// inside the sum of an element type's stock (TypeStock is read so).
struct TKVShortageLine
{
    // ---- input
    quint32 ElementTypeDBId = 0;
    quint32 ElementTypeId = 0;  // 0: no element type
    quint32 ElementAvailId = 0; // 0: no stock item
    double PerDevice = 0;       // required quantity of one device
    qint64 Devices = 0;         // devices that remain to be built
    double ItemStock = 0;       // the stock item's quantity (with ElementAvailId)
    double TypeStock = 0;       // the sum over the element type's stock items
    // ---- result
    double Need = 0;
    double OnHand = 0;  // the part of the stock given to this line
    double Shortage = 0;
};

// The devices that remain: APlanned − ABuilt, at least 0.
qint64 KVRemainingDevices(qint64 APlanned, qint64 ABuilt);
// Fills Need, OnHand and Shortage of every line.
void KVComputeShortage(std::vector<TKVShortageLine> &ALines);

// The cheapest offer for an element type among the stored prices
// (T_ELEMENT_SUPPLIER with T_SUPPLIER); Found false when no supplier gives a
// price. Equal prices: the supplier whose name sorts first.
struct TKVSupplierOffer
{
    bool Found = false;
    QString Supplier;
    double Price = 0;
};
// Keyed by KVCatalogueKey of the element type.
using TKVSupplierOffers = QHash<quint64, TKVSupplierOffer>;
// Reads the cheapest offers of the element types AKeys (KVCatalogueKey) in
// one unit of work; false on a database error (shown).
bool KVReadCheapestOffers(TdmMain &ADm, const QList<quint64> &AKeys, TKVSupplierOffers &AOffers);

// One row of the shortage across all projects in progress: an element type
// (or, for lines without one, a free stock item or a name), the sums over
// the lines that need it, and the projects it is short for.
struct TKVDeficitRow
{
    quint32 ElementTypeDBId = 0;
    quint32 ElementTypeId = 0;
    quint32 ElementAvailId = 0; // a free stock item's row
    QString Name;
    QString Marking;
    QString UnitPrefix;
    double Need = 0;
    double OnHand = 0;
    double Shortage = 0;
    QStringList Projects; // names of the projects short of it, in the order met
    TKVSupplierOffer Offer;
};

// Reads every line of the projects in progress, shares the stock out among
// all of them together (a stock item needed by two projects is counted
// once) and sums per element type the need, the stock given and the
// shortage of all its lines, keeping the element types with a shortage
// above 0, sorted by name; then the cheapest offer of each. False on a database
// error (shown), with ARows empty.
bool KVReadProjectDeficit(TdmMain &ADm, std::vector<TKVDeficitRow> &ARows);

#pragma once

#include <QString>
#include <QtGlobal>

class EKVError;
class IKVLog;
class IKVProgress;
class TKVExportGrid;
class TKVUnitOfWork;

// Supplier price lists: a worksheet whose row 0 holds headers and whose
// further rows each give an element type name (column 0), its price
// (column 1) and a note (column 2); further columns are ignored.

// Columns of a price-list sheet.
constexpr int KVPriceColName = 0;
constexpr int KVPriceColPrice = 1;
constexpr int KVPriceColNote = 2;

// The empty sheet of the expected layout: one page "blank" with the three
// headers, bold and centred on bright green, column widths 200, 60 and 300
// pixels, the header row 30 pixels high.
TKVExportGrid KVPriceImportTemplate();

// Cuts every name of column 0 below the header row to its part up to the
// first space, comma, full stop or semicolon, after trimming it; a name
// without any of them stays whole. Progress runs over the rows. Sheets of a
// single row are left alone.
void KVTidyElementTypeNames(TKVExportGrid &ASheet, IKVProgress &AProgress);

// A price as a cell shows it, read with the regional decimal sign; a decimal
// point is taken as well, and blanks inside the number are group spaces.
// False for an empty or unreadable text.
bool KVParsePrice(const QString &AText, double &APrice);

// One run of the import of a price list into the prices of one supplier.
// Each row is looked up and written in a transaction of its own, committed
// before the next row. Rows whose element type is not found or whose price
// cannot be read are logged and skipped. A database error on a row rolls
// that row back, is logged and makes the run fail; it is shown in the error
// box of the unit of work for the first such row only, and the run goes on.
// A test run looks everything up in read-only transactions and writes
// nothing. All members are called on the main thread.
class TKVPriceImport
{
public:
    TKVPriceImport(TKVUnitOfWork &AWork, IKVProgress &AProgress, IKVLog &ALog);

    // The class to search in (0/0 for every class) and the supplier.
    void SetClass(quint32 AClassDBId, quint32 AClassId);
    void SetSupplier(quint32 ASupplierId) { FSupplierId = ASupplierId; }

    // Imports ASheet (nullptr when the workbook has no page). Nothing is
    // done, and true answered, without a page or a supplier; the caller
    // checks that the database is open. Answers false when a row failed.
    bool Import(const TKVExportGrid *ASheet, bool ATestImport);
    // Rows written (or, in a test run, that would be written) by the last run.
    int ImportedCount() const { return FImported; }

private:
    bool ImportRow(const TKVExportGrid &ASheet, int ARow, bool ATestImport, bool &AErrorShown);

    TKVUnitOfWork &FWork;
    IKVProgress &FProgress;
    IKVLog &FLog;
    quint32 FClassDBId = 0;
    quint32 FClassId = 0;
    quint32 FSupplierId = 0;
    int FImported = 0;
};

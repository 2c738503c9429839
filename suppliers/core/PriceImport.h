#pragma once

#include <QString>
#include <QtGlobal>

class EKVError;
class IKVLog;
class IKVProgress;
class TKVExportGrid;
class TKVUnitOfWork;
class TKVWork;

// Supplier price lists: a worksheet whose row 0 holds headers and whose
// further rows each give an element type name (column 0), its price
// (column 1) and a note (column 2); further columns are ignored. A list of
// another layout names its columns (TKVPriceColumns).

// Columns of a price-list sheet of the template's layout.
constexpr int KVPriceColName = 0;
constexpr int KVPriceColPrice = 1;
constexpr int KVPriceColNote = 2;

// Which columns of a sheet hold the name, the price and the note; Note is
// -1 for a list without notes.
struct TKVPriceColumns
{
    int Name = KVPriceColName;
    int Price = KVPriceColPrice;
    int Note = KVPriceColNote;

    // The columns a sheet needs for its rows to be read.
    int Needed() const { return qMax(qMax(Name, Price), Note) + 1; }
    bool operator==(const TKVPriceColumns &AOther) const
    {
        return Name == AOther.Name && Price == AOther.Price && Note == AOther.Note;
    }
};

// The columns a sheet's header row names: a header starting with
// "Наименование", "Название" or "Name" marks the name, one starting with
// "Цена", "Price" or "Стоимость" the price, one starting with "Примечание",
// "Комментарий", "Note" or "Comment" the note (case and blanks around
// ignored; the first such column counts). Unless both the name and the
// price are found, the template's layout is answered. A note without a
// header of its own stays in column 2 when that column is free, else the
// list has none.
TKVPriceColumns KVPriceColumnsFromHeaders(const TKVExportGrid &ASheet);

// The empty sheet of the expected layout: one page "blank" with the three
// headers, bold and centred on bright green, column widths 200, 60 and 300
// pixels, the header row 30 pixels high.
TKVExportGrid KVPriceImportTemplate();

// Cuts every name of the name column (column 0 unless given) below the header row to its part up to the
// first space, comma, full stop or semicolon, after trimming it; a name
// without any of them stays whole. Progress runs over the rows. Sheets of a
// single row are left alone.
void KVTidyElementTypeNames(TKVExportGrid &ASheet, IKVProgress &AProgress, int ANameCol = KVPriceColName);

// A price as a cell shows it, read with the regional decimal sign; a decimal
// point is taken as well, and blanks inside the number are group spaces.
// False for an empty or unreadable text, and for infinities and NaN.
bool KVParsePrice(const QString &AText, double &APrice);

// The prices a price list may give: from 0 to the largest the price card
// takes. A negative price would be shown as 0 by the card and written back
// as 0 with the next save of its note.
constexpr double KVMinPrice = 0.0;
constexpr double KVMaxPrice = 999999999.99;

// The longest note a price keeps (S_TEXT of T_ELEMENT_SUPPLIER); a longer
// one is cut to it.
constexpr int KVPriceNoteLength = 255;

// Rows a real run writes in one transaction.
constexpr int KVPriceImportBlockRows = 500;

// One run of the import of a price list into the prices of one supplier.
// Rows are looked up and written in blocks of KVPriceImportBlockRows, each
// block one transaction committed before the next; each row of a real run
// works under a savepoint of its own. Rows whose element type is not found
// or whose price cannot be read or lies outside KVMinPrice..KVMaxPrice are
// logged and skipped; a note longer than KVPriceNoteLength is cut, with a
// log line, in a test run as in a real one. A termination request
// (KVTerminationRequested) ends the run between rows: the rows before it
// are committed, the run is logged as broken off and answers false. A
// database error on a row rolls back that row alone (to its savepoint), is
// logged and makes the run fail; the other rows of its block are kept and
// the run goes on. The first such error is shown in the error box of the
// unit of work once its block has ended (never with a transaction open).
// An error that takes the block with it (the connection lost, a failing
// commit) rolls the block back, is logged and ends the run: the blocks
// before it stay, so a killed or broken run leaves whole blocks and running
// the list again completes it. A test run looks everything up in read-only
// transactions and writes nothing. All members are called on the main
// thread.
class TKVPriceImport
{
public:
    TKVPriceImport(TKVUnitOfWork &AWork, IKVProgress &AProgress, IKVLog &ALog);

    // The class to search in (0/0 for every class) and the supplier.
    void SetClass(quint32 AClassDBId, quint32 AClassId);
    void SetSupplier(quint32 ASupplierId) { FSupplierId = ASupplierId; }
    // The columns read; the template's layout unless set. A sheet with
    // fewer columns than these need imports nothing.
    void SetColumns(const TKVPriceColumns &AColumns) { FColumns = AColumns; }

    // Imports ASheet (nullptr when the workbook has no page). Nothing is
    // done, and true answered, without a page or a supplier; the caller
    // checks that the database is open. Answers false when a row failed.
    bool Import(const TKVExportGrid *ASheet, bool ATestImport);
    // Rows written (or, in a test run, that would be written) by the last run.
    int ImportedCount() const { return FImported; }

private:
    // Looks up and writes one row; answers whether it counts as imported.
    // Raises what the database raises.
    bool ImportRow(TKVWork &AWork, const TKVExportGrid &ASheet, int ARow, bool ATestImport);
    // Logs the error of a row or a block, one line.
    void LogError(const EKVError &AError);

    TKVUnitOfWork &FWork;
    IKVProgress &FProgress;
    IKVLog &FLog;
    quint32 FClassDBId = 0;
    quint32 FClassId = 0;
    quint32 FSupplierId = 0;
    TKVPriceColumns FColumns;
    int FImported = 0;
};

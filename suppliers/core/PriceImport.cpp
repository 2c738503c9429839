/*
 * Reads supplier price lists from a worksheet into T_ELEMENT_SUPPLIER and prepares such sheets.
 * Free functions build the blank template, find the columns from the header row, tidy the names
 * and parse price text, while TKVPriceImport runs the import itself. Import walks the data rows in
 * blocks, each through one FWork.Run transaction, and hands every row to ImportRow. ImportRow
 * finds the element type by its upper-cased name (within the set class when one is set), checks
 * the price and note, then updates or inserts the supplier's price. Import reads the class,
 * supplier and columns set beforehand and resets FImported on each run; row errors are logged
 * through LogError and the first is shown after its block.
 */
#include "suppliers/core/PriceImport.h"

#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/KVTermination.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "db/KVEngineErrors.h"
#include "exchange/ExportGrid.h"
#include "model/Errors.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace {

// The longest element type name the catalogue holds; a longer name cannot
// match and is not looked up.
constexpr int MaxTypeNameLength = 128;

// UPPER(S_TYPENAME) is what the name index is built on.
const QString FindInClassSql = QStringLiteral(
    "SELECT FIRST 1 SKIP 0 DBID, ID FROM T_ELEMENT_TYPE WHERE UPPER(S_TYPENAME) = :VAR_ELEMENTTYPENAMESTR "
    "AND CLASSDBID = :VAR_CLASSDBID AND CLASSID = :VAR_CLASSID;");
// The same lookup over every class, used when the class is 0/0; FIRST 1 takes a single type when
// several share a name.
const QString FindSql = QStringLiteral(
    "SELECT FIRST 1 SKIP 0 DBID, ID FROM T_ELEMENT_TYPE WHERE UPPER(S_TYPENAME) = :VAR_ELEMENTTYPENAMESTR;");
// A price is matched by element type and supplier together, not by its ID, so a list row
// overwrites whatever price that supplier already has for the type.
const QString UpdatePriceSql = QStringLiteral(
    "UPDATE T_ELEMENT_SUPPLIER SET V_PRICE = :VAR_V_PRICE, S_TEXT = :VAR_S_TEXT, V_FLAG = :VAR_V_FLAG, "
    "U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID "
    "AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID AND SUPPLIERID = :VAR_SUPPLIERID;");
// Only the creation time is set: U_TIMESTAMP starts NULL and the ID is passed as NULL.
const QString InsertPriceSql = QStringLiteral(
    "INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID, V_PRICE, S_TEXT, V_FLAG, "
    "C_TIMESTAMP, U_TIMESTAMP) VALUES (NULL, :VAR_ELEMENTTYPEDBID, :VAR_ELEMENTTYPEID, :VAR_SUPPLIERID, "
    ":VAR_V_PRICE, :VAR_S_TEXT, :VAR_V_FLAG, :VAR_C_TIMESTAMP, NULL);");

// A column outside the sheet answers an empty text without calling Text, so a missing price column
// fails parsing instead.
QString CellText(const TKVExportGrid &ASheet, int ACol, int ARow)
{
    return ACol >= 0 && ACol < ASheet.ColCount() ? ASheet.Text(ACol, ARow) : QString();
}

// The local time in the region's short format, for the start and end lines of the log.
QString Stamp()
{
    return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

} // namespace

TKVExportGrid KVPriceImportTemplate()
{
    // Three columns and one row: the header row only.
    TKVExportGrid grid(3, 1);
    grid.Title = QStringLiteral("blank");
    TKVExportCellFormat header;
    header.Bold = true;
    header.HAlign = ehaCenter;
    header.VAlign = evaCenter;
    header.Fill = 3; // bright green, 00FF00
    const QString captions[] = {QStringLiteral("Название типа элемента"), QStringLiteral("Цена"),
                                QStringLiteral("Примечание")};
    const int widths[] = {200, 60, 300};
    for (int c = 0; c < 3; ++c) {
        grid.Cell(c, 0) = {captions[c], header};
        grid.SetColWidth(c, widths[c]);
    }
    grid.SetRowHeight(0, 30);
    return grid;
}

TKVPriceColumns KVPriceColumnsFromHeaders(const TKVExportGrid &ASheet)
{
    static const QStringList NameHeaders = {QStringLiteral("наименование"), QStringLiteral("название"),
                                            QStringLiteral("name")};
    static const QStringList PriceHeaders = {QStringLiteral("цена"), QStringLiteral("price"),
                                             QStringLiteral("стоимость")};
    static const QStringList NoteHeaders = {QStringLiteral("примечание"), QStringLiteral("комментарий"),
                                            QStringLiteral("note"), QStringLiteral("comment")};
    // found[k] is the column of kind k (0 name, 1 price, 2 note), -1 until a header names it.
    int found[3] = {-1, -1, -1};
    const QStringList *headers[3] = {&NameHeaders, &PriceHeaders, &NoteHeaders};
    // The RowCount test makes a sheet without rows find no headers, and so answer the template's
    // layout.
    for (int c = 0; ASheet.RowCount() > 0 && c < ASheet.ColCount(); ++c) {
        const QString header = ASheet.Text(c, 0).trimmed().toLower();
        for (int kind = 0; kind < 3 && !header.isEmpty(); ++kind) {
            // Headers match by prefix, so "Цена опт., руб" counts as a price header.
            const bool matches = std::any_of(headers[kind]->cbegin(), headers[kind]->cend(),
                                             [&header](const QString &AStart) { return header.startsWith(AStart); });
            if (matches) {
                // Only the first matching column is kept: with headers "Название", "Цена опт",
                // "Цена розн" the price is column 1.
                if (found[kind] < 0)
                    found[kind] = c;
                // A column counts for the first kind it matches, checked in the order name, price,
                // note.
                break;
            }
        }
    }
    TKVPriceColumns columns;
    // Without both the name and the price, the defaults of TKVPriceColumns are answered: columns
    // 0, 1 and 2.
    if (found[0] < 0 || found[1] < 0)
        return columns;
    columns.Name = found[0];
    columns.Price = found[1];
    if (found[2] >= 0)
        columns.Note = found[2];
    else if (columns.Name == KVPriceColNote || columns.Price == KVPriceColNote || ASheet.ColCount() <= KVPriceColNote)
        columns.Note = -1;
    return columns;
}

void KVTidyElementTypeNames(TKVExportGrid &ASheet, IKVProgress &AProgress, int ANameCol)
{
    if (ASheet.RowCount() <= 1 || ANameCol < 0 || ANameCol >= ASheet.ColCount())
        return;
    // Progress ranges over the data rows, row 0 being the header, and is advanced every 100 rows.
    AProgress.InitProgress(0, ASheet.RowCount() - 1, witCreating, 0);
    AProgress.ShowProgress();
    for (int r = 1; r < ASheet.RowCount(); ++r) {
        QString name = ASheet.Text(ANameCol, r).trimmed();
        // Example: "  Резистор 0,25 Вт" becomes "Резистор" after trimming and cutting at the first
        // space.
        const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[ ,.;]")));
        if (cut >= 0)
            name.truncate(cut);
        ASheet.SetText(ANameCol, r, name);
        if (r % 100 == 0)
            AProgress.ChangeProgress(r);
    }
    AProgress.HideProgress();
}

bool KVParsePrice(const QString &AText, double &APrice)
{
    QString text = AText.trimmed();
    // Blanks inside the number, including no-break and narrow no-break spaces, are dropped before
    // the number is read.
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    text.remove(QChar(0x202F));
    if (text.isEmpty())
        return false;
    const QLocale locale;
    bool ok = false;
    APrice = locale.toDouble(text, &ok);
    if (!ok) {
        // The other decimal sign of the two in use.
        const QString sign = locale.decimalPoint() == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
        // The other sign is tried only when it occurs once, so a text such as "1.2.3" stays
        // unread.
        if (text.count(sign) == 1)
            APrice = locale.toDouble(QString(text).replace(sign, locale.decimalPoint()), &ok);
    }
    // Infinities and NaN that the locale reads are refused.
    return ok && qIsFinite(APrice);
}

// The unit of work, progress and log are held by reference and must outlive the import.
TKVPriceImport::TKVPriceImport(TKVUnitOfWork &AWork, IKVProgress &AProgress, IKVLog &ALog)
    : FWork(AWork), FProgress(AProgress), FLog(ALog)
{
}

// 0/0 makes ImportRow search every class; any nonzero part selects the in-class lookup.
void TKVPriceImport::SetClass(quint32 AClassDBId, quint32 AClassId)
{
    FClassDBId = AClassDBId;
    FClassId = AClassId;
}

bool TKVPriceImport::Import(const TKVExportGrid *ASheet, bool ATestImport)
{
    // The count is reset first, so a run that does nothing reports 0.
    FImported = 0;
    if (!ASheet || FSupplierId == 0)
        return true;
    bool result = true;
    FLog.AddLogLine(QStringLiteral("[%1] Импорт данных начат...").arg(Stamp()));
    if (ATestImport)
        FLog.AddLogLine(QStringLiteral("ВНИМАНИЕ! Импорт производится в тестовом режиме. Данные не будут записаны в БД!"));
    // The template's layout needs three columns; a list of another layout
    // the columns it names.
    const bool readable = FColumns.Name >= 0 && FColumns.Price >= 0 && ASheet->ColCount() >= FColumns.Needed();
    // Row 0 is the header, so data needs at least two rows.
    if (readable && ASheet->RowCount() >= 2) {
        // Progress runs over the sheet's rows and is advanced after every row.
        FProgress.InitProgress(0, ASheet->RowCount(), witCreating, 0);
        FProgress.ShowProgress();
        // A test run still opens transactions, read-only, because the type lookups run queries.
        const TKVWorkMode mode = ATestImport ? TKVWorkMode::ReadOnly : TKVWorkMode::ReadWrite;
        // The first failing row shows its error in the usual box, after its
        // block; later ones are only logged, so a broken list does not bury
        // the user in boxes.
        bool errorShown = false;
        bool stopped = false;
        for (int first = 1; first < ASheet->RowCount() && !stopped;) {
            // Example: a sheet of 1201 rows gives the blocks 1–500, 501–1000 and 1001–1200.
            const int end = qMin(first + KVPriceImportBlockRows, ASheet->RowCount());
            int next = first;
            int imported = 0;
            std::exception_ptr rowError; // the first of the block, unless one was shown
            const bool ok = FWork.Run(
                mode,
                [&](TKVWork &AWork) {
                    for (; next < end; ++next) {
                        // Stopping here keeps the rows before: the block
                        // is committed as far as it went.
                        if (KVTerminationRequested()) {
                            FLog.AddLogLine(
                                QStringLiteral("Импорт прерван на строке %1: программа завершает работу;").arg(next));
                            stopped = true;
                            break;
                        }
                        if (ATestImport) {
                            if (ImportRow(AWork, *ASheet, next, true))
                                ++imported;
                        } else {
                            // Declaring the savepoint again releases the one
                            // of the row before, whose changes stay.
                            AWork.Query(QStringLiteral("SAVEPOINT KV_PRICE_ROW")).Execute();
                            try {
                                if (ImportRow(AWork, *ASheet, next, false))
                                    ++imported;
                            } catch (const EKVError &e) {
                                // A lost connection takes the block with it.
                                if (KVConnectionLost(e))
                                    throw;
                                // Undoes only this row's update or insert; the earlier rows of the
                                // block stay.
                                AWork.Query(QStringLiteral("ROLLBACK TO SAVEPOINT KV_PRICE_ROW")).Execute();
                                LogError(e);
                                // Only the first row error is kept, and none once a box was shown
                                // for an earlier block; the rest are only logged.
                                if (!errorShown && !rowError)
                                    rowError = std::current_exception();
                                result = false;
                            }
                        }
                        FProgress.ChangeProgress(next);
                    }
                },
                [&](const EKVError &AError) {
                    // Runs when the block fails as a whole; only the first box of the run is
                    // shown, and errorShown is set even without a message service.
                    LogError(AError);
                    if (!errorShown && FWork.MessageService())
                        FWork.MessageService()->ShowError(AError);
                    errorShown = true;
                });
            if (!ok) {
                // The block is rolled back whole: nothing of it counts.
                result = false;
                break;
            }
            // Only a block that ran to its end adds its rows to FImported.
            FImported += imported;
            if (rowError) {
                try {
                    // Rethrowing recovers the EKVError held in the exception_ptr, so it is shown
                    // now that the transaction is over.
                    std::rethrow_exception(rowError);
                } catch (const EKVError &e) {
                    if (FWork.MessageService())
                        FWork.MessageService()->ShowError(e);
                }
                errorShown = true;
            }
            // A termination request makes the run answer false even though its rows are committed.
            if (stopped)
                result = false;
            first = end;
        }
        FProgress.HideProgress();
    }
    // The total and end lines are logged even when the sheet could not be read.
    FLog.AddLogLine(QStringLiteral("Всего импортировано записей: %1;").arg(FImported));
    FLog.AddLogLine(QStringLiteral("[%1] Импорт данных завершен;").arg(Stamp()));
    return result;
}

void TKVPriceImport::LogError(const EKVError &AError)
{
    // One line per step: the engine's lines of one error are joined.
    const QString text = KVErrorText(AError).split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    // An engine text "lock conflict\n\ndeadlock" is logged as "lock conflict deadlock" followed by
    // the error's kind.
    FLog.AddLogLine(QStringLiteral("Error %1 in class %2").arg(text, AError.Kind()));
}

bool TKVPriceImport::ImportRow(TKVWork &AWork, const TKVExportGrid &ASheet, int ARow, bool ATestImport)
{
    // The name is upper-cased to compare with UPPER(S_TYPENAME); an empty name skips the row
    // without a log line.
    const QString name = CellText(ASheet, FColumns.Name, ARow).trimmed().toUpper();
    if (name.isEmpty())
        return false;
    quint32 typeDBId = 0;
    quint32 typeId = 0;
    // A name longer than MaxTypeNameLength skips the query and is logged as not found.
    if (name.size() <= MaxTypeNameLength) {
        const bool inClass = FClassDBId != 0 || FClassId != 0;
        TKVQuery &find = AWork.Query(inClass ? FindInClassSql : FindSql);
        find.SetText(QStringLiteral("VAR_ELEMENTTYPENAMESTR"), name);
        if (inClass) {
            find.SetInt(QStringLiteral("VAR_CLASSDBID"), FClassDBId);
            find.SetInt(QStringLiteral("VAR_CLASSID"), FClassId);
        }
        find.Open();
        if (!find.Eof()) {
            typeDBId = find.AsUInt(QStringLiteral("DBID"));
            typeId = find.AsUInt(QStringLiteral("ID"));
        }
        find.Close();
    }
    // 0/0 stands for no match, whether the lookup found nothing or was skipped.
    if (typeDBId == 0 && typeId == 0) {
        FLog.AddLogLine(QStringLiteral("Тип элемента \" %1 \" не найден;").arg(name));
        return false;
    }
    double price = 0;
    if (!KVParsePrice(CellText(ASheet, FColumns.Price, ARow), price)) {
        // Row and column in the message are the sheet's zero-based indices, row 0 being the
        // header.
        FLog.AddLogLine(QStringLiteral("Ошибка: не удалось опеределить значение в ячейке [%1; %2];")
                            .arg(ARow)
                            .arg(FColumns.Price));
        return false;
    }
    // Both bounds are accepted, so a price of exactly 0 is imported.
    if (price < KVMinPrice || price > KVMaxPrice) {
        FLog.AddLogLine(QStringLiteral("Ошибка: цена в ячейке [%1; %2] вне допустимых пределов (от 0 до %3);")
                            .arg(ARow)
                            .arg(FColumns.Price)
                            .arg(QLocale().toString(KVMaxPrice, 'f', 2)));
        return false;
    }
    // A sheet without a note column gives an empty note.
    QString note = FColumns.Note < 0 ? QString() : CellText(ASheet, FColumns.Note, ARow).trimmed();
    // Example: a 300-unit note whose unit at index 254 is a high surrogate keeps 254 units.
    if (note.size() > KVPriceNoteLength) {
        // Never half of a character written in two code units.
        note.truncate(note.at(KVPriceNoteLength - 1).isHighSurrogate() ? KVPriceNoteLength - 1 : KVPriceNoteLength);
        FLog.AddLogLine(QStringLiteral("Примечание в ячейке [%1; %2] длиннее %3 символов и обрезано;")
                            .arg(ARow)
                            .arg(FColumns.Note)
                            .arg(KVPriceNoteLength));
    }

    // A test run stops after every check and counts the row as imported without writing it.
    if (ATestImport)
        return true;
    // The price is updated where the supplier has one, else inserted: the
    // update's count of rows tells which.
    const auto bind = [&](TKVQuery &AWrite, bool AStored) {
        AWrite.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), typeDBId);
        AWrite.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), typeId);
        AWrite.SetInt(QStringLiteral("VAR_SUPPLIERID"), FSupplierId);
        AWrite.SetDouble(QStringLiteral("VAR_V_PRICE"), price);
        AWrite.SetTextOrNull(QStringLiteral("VAR_S_TEXT"), note);
        // V_FLAG is written as NULL by both statements.
        AWrite.SetNull(QStringLiteral("VAR_V_FLAG"));
        // The update stamps U_TIMESTAMP and the insert C_TIMESTAMP; each statement has only its
        // own parameter.
        AWrite.SetDateTime(AStored ? QStringLiteral("VAR_U_TIMESTAMP") : QStringLiteral("VAR_C_TIMESTAMP"),
                           QDateTime::currentDateTime());
    };
    TKVQuery &update = AWork.Query(UpdatePriceSql);
    bind(update, true);
    update.Execute();
    // When no row is updated, the supplier has no price for this type yet and one is inserted; a
    // first import inserts every row, and a second updates them.
    const bool stored = update.RowsAffected() > 0;
    update.Close();
    if (!stored) {
        TKVQuery &insert = AWork.Query(InsertPriceSql);
        bind(insert, false);
        insert.Execute();
        insert.Close();
    }
    return true;
}

/*
 * Supplies the makers book with its two shown columns, its cell texts and its statements on
 * T_MAKER, and carries out the maker card's load, update and insert. The book runs CountSql,
 * SelectAllSql or SelectOneSql. ResolveColumns keeps that statement's field handles in FColumns,
 * and StoreRow reads each row through them into FMakerList, so ResolveColumns must run on a
 * statement before any of its rows is stored. Cell and the key accessors then read FMakerList by
 * row index. The card functions read and write single rows by name and do not use FColumns.
 */
#include "books/core/MakerBook.h"

#include "core/dmMain.h"

namespace {

// Looks a column up by name for the single-row card read; the book's row loop uses the handles
// resolved in FColumns instead.
QString Text(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsString(QLatin1String(AName));
}
QDateTime Moment(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsDateTime(QLatin1String(AName));
}

} // namespace

QList<TKVBookColumn> TKVMakerBookData::Columns() const
{
    // The order here is the column index Cell switches on: 0 is the name, 1 the web address; the
    // description is read but has no column.
    return {{QStringLiteral("Производитель"), 160, skText}, {QStringLiteral("Сайт производителя"), 160, skText}};
}

TKVLocalConfigKey TKVMakerBookData::LocalConfigKey(bool ASelect) const
{
    TKVLocalConfigKey key;
    // Only the kind is set, so the window and the selection dialog keep separate rows, and the
    // select statement matches rows whose OBJ_DBID, OBJ_ID and OBJ_MODE are NULL.
    key.ObjType = ASelect ? lcoMakerSelect : lcoMakerWindow;
    return key;
}

QString TKVMakerBookData::Cell(int ARow, int AColumn) const
{
    // The pointer is used without a null test, so ARow must name an existing row of FMakerList.
    const TKVMaker *maker = FMakerList.Items(ARow);
    switch (AColumn) {
    case 0:
        return maker->Name();
    case 1:
        return maker->Url();
    // Any other column index gives an empty text rather than failing.
    default:
        return QString();
    }
}

QString TKVMakerBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(*) AS N FROM T_MAKER");
}

QString TKVMakerBookData::SelectAllSql() const
{
    // The column names here must be the ones ResolveColumns looks up, or the handles it stores
    // will not match.
    return QStringLiteral(
        "SELECT DBID, ID, S_NAME, S_DESCRIPTION, S_URL, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP FROM T_MAKER");
}

QString TKVMakerBookData::SelectOneSql() const
{
    // FIRST 1 SKIP 0 limits the result to one row; the key comes through :VAR_DBID and :VAR_ID,
    // the same parameter names the delete and card statements use.
    return QStringLiteral(
        "SELECT FIRST 1 SKIP 0 DBID, ID, S_NAME, S_DESCRIPTION, S_URL, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP "
        "FROM T_MAKER WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

void TKVMakerBookData::ResolveColumns(const TKVQuery &AQuery)
{
    FColumns.Key = KVResolveKeyFields(AQuery, KeyKind());
    FColumns.Name = AQuery.Field(QStringLiteral("S_NAME"));
    FColumns.Description = AQuery.Field(QStringLiteral("S_DESCRIPTION"));
    FColumns.Url = AQuery.Field(QStringLiteral("S_URL"));
    FColumns.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    FColumns.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
    FColumns.Replicated = AQuery.Field(QStringLiteral("R_TIMESTAMP"));
}

bool TKVMakerBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // The values follow the maker's field order: name, description, web address, then the created,
    // updated and replicated moments.
    return KVStoreCatalogueRow(FMakerList, AQuery, AStore, c.Key, AQuery.AsString(c.Name),
                               AQuery.AsString(c.Description), AQuery.AsString(c.Url), AQuery.AsDateTime(c.Created),
                               AQuery.AsDateTime(c.Updated), AQuery.AsDateTime(c.Replicated));
}

QStringList TKVMakerBookData::DeleteReferenceTests() const
{
    // Selecting 1 from the one-row rdb$database table gives a row exactly when some element type
    // still refers to this maker by both DBID and ID, and no row otherwise.
    return {QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_ELEMENT_TYPE WHERE "
                           "MAKERDBID = :VAR_DBID AND MAKERID = :VAR_ID)")};
}

QString TKVMakerBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_MAKER WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

TKVBookResult KVLoadMaker(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVMaker &ARecord)
{
    return KVReadRecordRow(ADm, bkkCatalogue,
                           QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME, S_URL, S_DESCRIPTION, C_TIMESTAMP, "
                                          "U_TIMESTAMP, R_TIMESTAMP FROM T_MAKER "
                                          "WHERE DBID = :VAR_DBID AND ID = :VAR_ID"),
                           ADBId, AId, [&](const TKVQuery &AQuery) {
                               // UpdateData takes the description before the address, although the
                               // SELECT lists the address first; the columns are matched by name,
                               // so the order in the SELECT does not matter.
                               ARecord.UpdateData(Text(AQuery, "S_NAME"), Text(AQuery, "S_DESCRIPTION"),
                                                  Text(AQuery, "S_URL"), Moment(AQuery, "C_TIMESTAMP"),
                                                  Moment(AQuery, "U_TIMESTAMP"), Moment(AQuery, "R_TIMESTAMP"));
                           });
}

bool KVUpdateMaker(TdmMain &ADm, const TKVMaker &ARecord)
{
    return KVWriteRecordRow(
        ADm,
        QStringLiteral("UPDATE T_MAKER SET S_NAME = :VAR_S_NAME, S_URL = :VAR_S_URL, "
                       "S_DESCRIPTION = :VAR_S_DESCRIPTION, V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP "
                       "WHERE DBID = :VAR_DBID AND ID = :VAR_ID"),
        [&](TKVQuery &AQuery) {
            // The name is always bound as text, even when empty; only address and description go
            // through SetTextOrNull.
            AQuery.SetText(QStringLiteral("VAR_S_NAME"), ARecord.Name());
            AQuery.SetTextOrNull(QStringLiteral("VAR_S_URL"), ARecord.Url());
            AQuery.SetTextOrNull(QStringLiteral("VAR_S_DESCRIPTION"), ARecord.Description());
            // V_FLAG is set to 0 on every update, as on insert.
            AQuery.SetInt(QStringLiteral("VAR_V_FLAG"), 0);
            // Only U_TIMESTAMP is written, so the row's creation and replication moments stay as
            // they are.
            AQuery.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
            // The record's key fills the WHERE clause, so a record whose key matches no row
            // changes nothing.
            KVBindRecordKey(AQuery, bkkCatalogue, ARecord.DBId(), ARecord.Id());
        });
}

bool KVInsertMaker(TdmMain &ADm, TKVMaker &ARecord)
{
    // The text lists INSERT_MAKER's inputs in call order; each name in it must be bound by the
    // lambda below under the same name.
    return KVInsertCatalogueRecord(
        ADm, QStringLiteral("INSERT_MAKER"),
        QStringLiteral(":I_S_NAME, :I_S_URL, :I_S_DESCRIPTION, :I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            AQuery.SetText(QStringLiteral("I_S_NAME"), ARecord.Name());
            AQuery.SetTextOrNull(QStringLiteral("I_S_URL"), ARecord.Url());
            AQuery.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), ARecord.Description());
            AQuery.SetInt(QStringLiteral("I_V_FLAG"), 0);
            // Only the creation moment is passed; the procedure gets no update or replication
            // moment.
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        ARecord);
}

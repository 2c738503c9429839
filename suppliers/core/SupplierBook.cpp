/*
 * Provides the supplier book's data layer and the supplier card's statements, all against
 * T_SUPPLIER. On the book side, the grid gets four columns and the SQL for counting, listing,
 * fetching one row and deleting. FSupplierList is filled in two steps: ResolveColumns looks up the
 * field handles once per query, and StoreRow then reads every row through them. On the card side,
 * one supplier is loaded together with its S_TEXT, which the list query leaves out, and is written
 * back through an UPDATE or the INSERT_SUPPLIER procedure. Both writes bind the shared fields
 * through BindSupplierFields, each with its own parameter prefix.
 */
#include "suppliers/core/SupplierBook.h"

#include "core/KVMessageService.h"
#include "core/dmMain.h"

namespace {

// Lets the update and the insert share one binding by putting APrefix in front of every column
// name. For example, the prefix "I_" binds I_S_NAME through I_V_FLAG. The name is always bound as
// text, while the other four texts go through SetTextOrNull.
void BindSupplierFields(TKVQuery &AQuery, const QString &APrefix, const TKVSupplier &ARecord)
{
    AQuery.SetText(APrefix + QStringLiteral("S_NAME"), ARecord.Name());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_ADDRESS"), ARecord.Address());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_PHONE"), ARecord.Phone());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_URL"), ARecord.Url());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_TEXT"), ARecord.Text());
    // V_FLAG is written as 0 by both the update and the insert.
    AQuery.SetInt(APrefix + QStringLiteral("V_FLAG"), 0);
}

} // namespace

// ---------------------------------------------------------------- the book

QList<TKVBookColumn> TKVSupplierBookData::Columns() const
{
    // The order here must match the cases in Cell: 0 is the name, 1 the address, 2 the phone and 3
    // the site.
    return {{QStringLiteral("Название"), 160, skText},
            {QStringLiteral("Адрес"), 200, skText},
            {QStringLiteral("Телефон"), 100, skText},
            {QStringLiteral("Сайт"), 160, skText}};
}

TKVLocalConfigKey TKVSupplierBookData::LocalConfigKey(bool ASelect) const
{
    TKVLocalConfigKey key;
    // Select windows and standalone windows get different config object types, so their saved
    // settings are kept apart.
    key.ObjType = ASelect ? lcoSupplierSelect : lcoSupplierWindow;
    return key;
}

QString TKVSupplierBookData::Cell(int ARow, int AColumn) const
{
    // ARow is not checked, so callers must pass a row in the range 0 to Count()-1.
    const TKVSupplier *supplier = FSupplierList.Items(ARow);
    switch (AColumn) {
    case 0:
        return supplier->Name();
    case 1:
        return supplier->Address();
    case 2:
        return supplier->Phone();
    case 3:
        return supplier->Url();
    // Any column past 3 yields an empty string.
    default:
        return QString();
    }
}

QStringList TKVSupplierBookData::DeleteReferenceTests() const
{
    // The outer SELECT on the one-row rdb$database table returns at most one row, and it does so
    // only when some T_ELEMENT_SUPPLIER row has SUPPLIERID equal to :VAR_ID.
    return {QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_ELEMENT_SUPPLIER WHERE "
                           "SUPPLIERID = :VAR_ID)")};
}

QString TKVSupplierBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_SUPPLIER WHERE ID = :VAR_ID");
}

QString TKVSupplierBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_SUPPLIER");
}

QString TKVSupplierBookData::SelectAllSql() const
{
    // S_TEXT is not listed, and StoreRow passes an empty text in its place.
    return QStringLiteral("SELECT ID, S_NAME, S_ADDRESS, S_PHONE, S_URL, C_TIMESTAMP, U_TIMESTAMP FROM T_SUPPLIER");
}

QString TKVSupplierBookData::SelectOneSql() const
{
    return QStringLiteral("SELECT FIRST 1 SKIP 0 ID, S_NAME, S_ADDRESS, S_PHONE, S_URL, C_TIMESTAMP, U_TIMESTAMP "
                          "FROM T_SUPPLIER WHERE ID = :VAR_ID");
}

void TKVSupplierBookData::ResolveColumns(const TKVQuery &AQuery)
{
    TColumns &c = FColumns;
    // The handles are resolved once per query, so StoreRow does not look up fields by name for
    // every row.
    c.Key = KVResolveKeyFields(AQuery, KeyKind());
    c.Name = AQuery.Field(QStringLiteral("S_NAME"));
    c.Address = AQuery.Field(QStringLiteral("S_ADDRESS"));
    c.Phone = AQuery.Field(QStringLiteral("S_PHONE"));
    c.Url = AQuery.Field(QStringLiteral("S_URL"));
    c.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    c.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
}

bool TKVSupplierBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // The positional order is name, address, phone, site, text, created, updated. The text slot is
    // always empty here, and AStore is passed through unchanged.
    return KVStoreLocalRow(FSupplierList, AQuery, AStore, c.Key, AQuery.AsString(c.Name), AQuery.AsString(c.Address),
                           AQuery.AsString(c.Phone), AQuery.AsString(c.Url), QString(), AQuery.AsDateTime(c.Created),
                           AQuery.AsDateTime(c.Updated));
}

// ---------------------------------------------------------------- the card

TKVBookResult KVLoadSupplier(TdmMain &ADm, quint32 AId, TKVSupplier &ARecord)
{
    // The record's fields are filled only inside the callback. The 0 is the DBID that goes with
    // AId, and the callback reads fields by name because only one row is read.
    return KVReadRecordRow(
        ADm, bkkLocal,
        QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME, S_ADDRESS, S_PHONE, S_URL, S_TEXT, C_TIMESTAMP, U_TIMESTAMP "
                       "FROM T_SUPPLIER WHERE ID = :VAR_ID"),
        0, AId, [&](const TKVQuery &AQuery) {
            ARecord.UpdateData(AQuery.AsString(QStringLiteral("S_NAME")), AQuery.AsString(QStringLiteral("S_ADDRESS")),
                               AQuery.AsString(QStringLiteral("S_PHONE")), AQuery.AsString(QStringLiteral("S_URL")),
                               AQuery.AsString(QStringLiteral("S_TEXT")),
                               AQuery.AsDateTime(QStringLiteral("C_TIMESTAMP")),
                               AQuery.AsDateTime(QStringLiteral("U_TIMESTAMP")));
        });
}

// U_TIMESTAMP comes from the record's UpdateDateTime, so the caller must set it before calling.
// C_TIMESTAMP is not written.
bool KVUpdateSupplier(TdmMain &ADm, const TKVSupplier &ARecord)
{
    // A supplier deleted meanwhile is not written anew by its card.
    return KVUpdateLocalRecordRow(
        ADm, ARecord.Id(),
        QStringLiteral("UPDATE T_SUPPLIER SET S_NAME = :VAR_S_NAME, S_ADDRESS = :VAR_S_ADDRESS, "
                       "S_PHONE = :VAR_S_PHONE, S_URL = :VAR_S_URL, S_TEXT = :VAR_S_TEXT, V_FLAG = :VAR_V_FLAG, "
                       "U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE ID = :VAR_ID"),
        [&](TKVQuery &AUpdate) {
            // The "VAR_" prefix yields the :VAR_ names used in the statement above.
            BindSupplierFields(AUpdate, QStringLiteral("VAR_"), ARecord);
            AUpdate.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        });
}

bool KVInsertSupplier(TdmMain &ADm, TKVSupplier &ARecord)
{
    quint32 dbid = 0;
    quint32 id = 0;
    const bool ok = KVInsertRecordRow(
        ADm, bkkLocal, QStringLiteral("INSERT_SUPPLIER"),
        QStringLiteral(":I_S_NAME, :I_S_ADDRESS, :I_S_PHONE, :I_S_URL, :I_S_TEXT, :I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            BindSupplierFields(AQuery, QStringLiteral("I_"), ARecord);
            // An insert stamps only C_TIMESTAMP, which it takes from the record's CreateDateTime.
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        &dbid, &id);
    // If the insert fails, the record keeps its previous key.
    if (ok)
        ARecord.SetPKey(id);
    return ok;
}

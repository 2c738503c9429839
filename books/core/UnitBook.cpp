/*
 * Supplies the units book with its four columns, its cell, copy and filter texts and its
 * statements on T_UNIT, and carries out the unit card's load, update and insert. ResolveColumns
 * keeps the running statement's field handles in FColumns. StoreRow reads each row through those
 * handles into FUnitList, so ResolveColumns must run on a statement first. Row accessors and Cell
 * then read FUnitList by row index. The card functions work on single rows by column name, and a
 * unit can be deleted only when none of the three reference tests finds a row.
 */
#include "books/core/UnitBook.h"

#include "core/dmMain.h"

namespace {

// Looks a column up by name for the single-row card read; StoreRow uses the handles in FColumns
// instead.
QString Text(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsString(QLatin1String(AName));
}
QDateTime Moment(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsDateTime(QLatin1String(AName));
}

} // namespace

// The order here is the index Cell switches on: 0 prefix, 1 NameDef, 2 name, 3 description.
QList<TKVBookColumn> TKVUnitBookData::Columns() const
{
    return {{QStringLiteral("Приставка"), 80, skText},
            {QStringLiteral("Обозн. по умолч."), 100, skText},
            {QStringLiteral("Название"), 120, skText},
            {QStringLiteral("Описание"), 160, skText}};
}

TKVLocalConfigKey TKVUnitBookData::LocalConfigKey(bool ASelect) const
{
    TKVLocalConfigKey key;
    // Only the kind is set, so the window and the selection dialog each keep rows with NULL owner
    // and mode.
    key.ObjType = ASelect ? lcoUnitSelect : lcoUnitWindow;
    return key;
}

QString TKVUnitBookData::Cell(int ARow, int AColumn) const
{
    // The pointer is used without a null test, so ARow must name an existing row.
    const TKVUnit *unit = FUnitList.Items(ARow);
    switch (AColumn) {
    case 0:
        return unit->Prefix();
    case 1:
        return unit->NameDef();
    case 2:
        return unit->Name();
    case 3:
        return unit->Description();
    // Any other column index gives an empty text.
    default:
        return QString();
    }
}

// Example: prefix "k" with name "kilo" gives "k [kilo]"; with an empty name it gives just "k".
QString TKVUnitBookData::CopyNameText(int ARow) const
{
    const TKVUnit *unit = FUnitList.Items(ARow);
    if (unit->Name().isEmpty())
        return unit->Prefix();
    return QStringLiteral("%1 [%2]").arg(unit->Prefix(), unit->Name());
}

QString TKVUnitBookData::FilterText(int ARow) const
{
    // The filter sees only the prefix and the name, joined by a newline; NameDef and the
    // description are not searched.
    const TKVUnit *unit = FUnitList.Items(ARow);
    return unit->Prefix() + QLatin1Char('\n') + unit->Name();
}

QString TKVUnitBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(*) AS N FROM T_UNIT");
}

QString TKVUnitBookData::SelectAllSql() const
{
    // The column names here must be the ones ResolveColumns looks up.
    return QStringLiteral(
        "SELECT DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME, S_DESCRIPTION, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP "
        "FROM T_UNIT");
}

QString TKVUnitBookData::SelectOneSql() const
{
    // FIRST 1 SKIP 0 limits the result to one row, chosen by the key parameters :VAR_DBID and
    // :VAR_ID.
    return QStringLiteral(
        "SELECT FIRST 1 SKIP 0 DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME, S_DESCRIPTION, C_TIMESTAMP, U_TIMESTAMP, "
        "R_TIMESTAMP FROM T_UNIT WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

void TKVUnitBookData::ResolveColumns(const TKVQuery &AQuery)
{
    // KeyKind decides how the key fields are found; StoreRow reads only through the handles set
    // here.
    FColumns.Key = KVResolveKeyFields(AQuery, KeyKind());
    FColumns.Prefix = AQuery.Field(QStringLiteral("S_PREFIX"));
    FColumns.NameDef = AQuery.Field(QStringLiteral("S_NAMEDEF"));
    FColumns.Name = AQuery.Field(QStringLiteral("S_NAME"));
    FColumns.Description = AQuery.Field(QStringLiteral("S_DESCRIPTION"));
    FColumns.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    FColumns.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
    FColumns.Replicated = AQuery.Field(QStringLiteral("R_TIMESTAMP"));
}

bool TKVUnitBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // The values follow the unit's field order: prefix, NameDef, name, description, then the
    // created, updated and replicated moments.
    return KVStoreCatalogueRow(FUnitList, AQuery, AStore, c.Key, AQuery.AsString(c.Prefix), AQuery.AsString(c.NameDef),
                               AQuery.AsString(c.Name), AQuery.AsString(c.Description), AQuery.AsDateTime(c.Created),
                               AQuery.AsDateTime(c.Updated), AQuery.AsDateTime(c.Replicated));
}

QStringList TKVUnitBookData::DeleteReferenceTests() const
{
    // Each test gives one row when a reference exists: a base parameter, a parameter, or an
    // availability row that names the unit through either its UNITNOM or its UNITCOUNT key pair.
    return {QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_BASE_PARAM WHERE "
                           "UNITDBID = :VAR_DBID AND UNITID = :VAR_ID)"),
            QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_PARAM WHERE "
                           "UNITDBID = :VAR_DBID AND UNITID = :VAR_ID)"),
            QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_ELEMENT_AVAIL WHERE "
                           "(UNITNOMDBID = :VAR_DBID AND UNITNOMID = :VAR_ID) OR "
                           "(UNITCOUNTDBID = :VAR_DBID AND UNITCOUNTID = :VAR_ID))")};
}

QString TKVUnitBookData::DeleteSql() const
{
    // The key comes through :VAR_DBID and :VAR_ID, the names the reference tests use too.
    return QStringLiteral("DELETE FROM T_UNIT WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

TKVBookResult KVLoadUnit(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVUnit &ARecord)
{
    // The key columns are not selected, so the key already in ARecord is kept; the lambda copies
    // every other column by name through UpdateData.
    return KVReadRecordRow(ADm, bkkCatalogue,
                           QStringLiteral("SELECT FIRST 1 SKIP 0 S_PREFIX, S_NAMEDEF, S_NAME, S_DESCRIPTION, "
                                          "C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP FROM T_UNIT "
                                          "WHERE DBID = :VAR_DBID AND ID = :VAR_ID"),
                           ADBId, AId, [&](const TKVQuery &AQuery) {
                               ARecord.UpdateData(Text(AQuery, "S_PREFIX"), Text(AQuery, "S_NAMEDEF"),
                                                  Text(AQuery, "S_NAME"), Text(AQuery, "S_DESCRIPTION"),
                                                  Moment(AQuery, "C_TIMESTAMP"), Moment(AQuery, "U_TIMESTAMP"),
                                                  Moment(AQuery, "R_TIMESTAMP"));
                           });
}

bool KVUpdateUnit(TdmMain &ADm, const TKVUnit &ARecord)
{
    return KVWriteRecordRow(
        ADm,
        QStringLiteral("UPDATE T_UNIT SET S_PREFIX = :VAR_S_PREFIX, S_NAMEDEF = :VAR_S_NAMEDEF, S_NAME = :VAR_S_NAME, "
                       "S_DESCRIPTION = :VAR_S_DESCRIPTION, V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP "
                       "WHERE DBID = :VAR_DBID AND ID = :VAR_ID"),
        [&](TKVQuery &AQuery) {
            // The prefix is always bound as text, even when empty; NameDef, name and description
            // go through SetTextOrNull, so empty values become NULL.
            AQuery.SetText(QStringLiteral("VAR_S_PREFIX"), ARecord.Prefix());
            AQuery.SetTextOrNull(QStringLiteral("VAR_S_NAMEDEF"), ARecord.NameDef());
            AQuery.SetTextOrNull(QStringLiteral("VAR_S_NAME"), ARecord.Name());
            AQuery.SetTextOrNull(QStringLiteral("VAR_S_DESCRIPTION"), ARecord.Description());
            // V_FLAG is set to 0 on every update, as on insert.
            AQuery.SetInt(QStringLiteral("VAR_V_FLAG"), 0);
            // Only U_TIMESTAMP is written, so the creation and replication moments stay as they
            // are.
            AQuery.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
            // The record's key fills the WHERE clause, so a record whose key matches no row
            // changes nothing.
            KVBindRecordKey(AQuery, bkkCatalogue, ARecord.DBId(), ARecord.Id());
        });
}

bool KVInsertUnit(TdmMain &ADm, TKVUnit &ARecord)
{
    // The text lists INSERT_UNIT's inputs in call order; each name in it must be bound by the
    // lambda under the same name.
    return KVInsertCatalogueRecord(
        ADm, QStringLiteral("INSERT_UNIT"),
        QStringLiteral(":I_S_PREFIX, :I_S_NAMEDEF, :I_S_NAME, :I_S_DESCRIPTION, :I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            // Binding mirrors the update: the prefix is always text, and the other texts become
            // NULL when empty.
            AQuery.SetText(QStringLiteral("I_S_PREFIX"), ARecord.Prefix());
            AQuery.SetTextOrNull(QStringLiteral("I_S_NAMEDEF"), ARecord.NameDef());
            AQuery.SetTextOrNull(QStringLiteral("I_S_NAME"), ARecord.Name());
            AQuery.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), ARecord.Description());
            AQuery.SetInt(QStringLiteral("I_V_FLAG"), 0);
            // Only the creation moment is passed; the procedure gets no update or replication
            // moment.
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        ARecord);
}

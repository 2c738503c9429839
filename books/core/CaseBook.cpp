/*
 * Supplies the case catalogue book over the T_CASE table: its list columns and how each cell
 * reads, the SQL for counting, listing, fetching one row, reference checks and deletion, and free
 * functions that load, update and insert a single case with its image. ResolveColumns stores the
 * query's field handles in FColumns and StoreRow reads each row through them into FCaseList, so
 * the columns must be resolved before rows are stored. The update and the insert bind their shared
 * values through BindValues, differing only in the parameter prefix.
 */
#include "books/core/CaseBook.h"

#include "core/dmMain.h"

namespace {

// These helpers look fields up by name on every call, which suits the single-row load; list rows
// go through the handles from ResolveColumns instead.
QString Text(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsString(QLatin1String(AName));
}
QDateTime Moment(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsDateTime(QLatin1String(AName));
}
// V_PINCOUNT is a SMALLINT holding 0..65535: its bits are read unsigned.
quint16 PinCount(const TKVQuery &AQuery)
{
    return AQuery.AsUInt16(QStringLiteral("V_PINCOUNT"));
}
// A number outside the enumeration reads as cmtUnknown.
TKVCaseMountType MountType(const TKVQuery &AQuery)
{
    return IndexToMountType(int(AQuery.AsInt(QStringLiteral("V_MOUNTTYPE"))));
}

// Binds the values the update and the insert share; APrefix is "VAR_" or "I_".
void BindValues(TKVQuery &AQuery, const QString &APrefix, const TKVCase &ARecord, const QByteArray &AImage)
{
    AQuery.SetText(APrefix + QStringLiteral("S_TYPENAME"), ARecord.TypeName());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_DESCRIPTION"), ARecord.Description());
    // 0..65535 goes into the SMALLINT with its sixteen bits kept.
    AQuery.SetInt(APrefix + QStringLiteral("V_PINCOUNT"), qint16(ARecord.PinCount()));
    AQuery.SetInt(APrefix + QStringLiteral("V_MOUNTTYPE"), ARecord.GetMountTypeIndex());
    AQuery.SetBlob(APrefix + QStringLiteral("B_IMAGE"), AImage);
    // Both the update and the insert write V_FLAG as 0.
    AQuery.SetInt(APrefix + QStringLiteral("V_FLAG"), 0);
}

} // namespace

QList<TKVBookColumn> TKVCaseBookData::Columns() const
{
    // The order must match the indexes in Cell: 0 type, 1 description, 2 pin count, 3 mount type.
    return {{QStringLiteral("Тип"), 120, skText},
            {QStringLiteral("Описание"), 160, skText},
            {QStringLiteral("Количество выводов"), 120, skInteger},
            {QStringLiteral("Тип монтажа"), 120, skText}};
}

TKVLocalConfigKey TKVCaseBookData::LocalConfigKey(bool ASelect) const
{
    TKVLocalConfigKey key;
    // Separate keys let the select dialog and the book window keep their own settings.
    key.ObjType = ASelect ? lcoCaseSelect : lcoCaseWindow;
    return key;
}

QString TKVCaseBookData::Cell(int ARow, int AColumn) const
{
    const TKVCase *item = FCaseList.Items(ARow);
    switch (AColumn) {
    case 0:
        return item->TypeName();
    case 1:
        return item->Description();
    case 2:
        return QString::number(item->PinCount());
    case 3:
        // The mount type shows as its caption, so the column sorts by caption text, not by
        // enumeration index.
        return KVCaseMountTypeCaption(item->MountType());
    default:
        return QString();
    }
}

QString TKVCaseBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(*) AS N FROM T_CASE");
}

QString TKVCaseBookData::SelectAllSql() const
{
    // B_IMAGE is left out of the list query; of the code here, only KVLoadCase reads the image.
    return QStringLiteral(
        "SELECT DBID, ID, S_TYPENAME, S_DESCRIPTION, V_PINCOUNT, V_MOUNTTYPE, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP "
        "FROM T_CASE");
}

QString TKVCaseBookData::SelectOneSql() const
{
    return QStringLiteral(
        "SELECT FIRST 1 SKIP 0 DBID, ID, S_TYPENAME, S_DESCRIPTION, V_PINCOUNT, V_MOUNTTYPE, C_TIMESTAMP, U_TIMESTAMP, "
        "R_TIMESTAMP FROM T_CASE WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

void TKVCaseBookData::ResolveColumns(const TKVQuery &AQuery)
{
    // Each field is looked up once here, so StoreRow does not search by name for every row.
    FColumns.Key = KVResolveKeyFields(AQuery, KeyKind());
    FColumns.TypeName = AQuery.Field(QStringLiteral("S_TYPENAME"));
    FColumns.Description = AQuery.Field(QStringLiteral("S_DESCRIPTION"));
    FColumns.PinCount = AQuery.Field(QStringLiteral("V_PINCOUNT"));
    FColumns.MountType = AQuery.Field(QStringLiteral("V_MOUNTTYPE"));
    FColumns.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    FColumns.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
    FColumns.Replicated = AQuery.Field(QStringLiteral("R_TIMESTAMP"));
}

bool TKVCaseBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // The pin count is read unsigned and the mount number mapped through IndexToMountType, as in
    // the single-row load.
    return KVStoreCatalogueRow(FCaseList, AQuery, AStore, c.Key, AQuery.AsString(c.TypeName),
                               AQuery.AsString(c.Description), AQuery.AsUInt16(c.PinCount),
                               IndexToMountType(int(AQuery.AsInt(c.MountType))), AQuery.AsDateTime(c.Created),
                               AQuery.AsDateTime(c.Updated), AQuery.AsDateTime(c.Replicated));
}

QStringList TKVCaseBookData::DeleteReferenceTests() const
{
    // The query yields a row only when some element type refers to this case by both key parts.
    return {QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_ELEMENT_TYPE WHERE "
                           "CASEDBID = :VAR_DBID AND CASEID = :VAR_ID)")};
}

QString TKVCaseBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_CASE WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

TKVBookResult KVLoadCase(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVCase &ARecord, QByteArray &AImage)
{
    // The callback fills ARecord through UpdateData and sets AImage from the B_IMAGE blob of the
    // row read.
    return KVReadRecordRow(ADm, bkkCatalogue,
                           QStringLiteral("SELECT FIRST 1 SKIP 0 S_TYPENAME, S_DESCRIPTION, V_PINCOUNT, V_MOUNTTYPE, "
                                          "B_IMAGE, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP FROM T_CASE "
                                          "WHERE DBID = :VAR_DBID AND ID = :VAR_ID"),
                           ADBId, AId, [&](const TKVQuery &AQuery) {
                               ARecord.UpdateData(Text(AQuery, "S_TYPENAME"), Text(AQuery, "S_DESCRIPTION"),
                                                  PinCount(AQuery), MountType(AQuery), Moment(AQuery, "C_TIMESTAMP"),
                                                  Moment(AQuery, "U_TIMESTAMP"), Moment(AQuery, "R_TIMESTAMP"));
                               AImage = AQuery.AsBlob(QStringLiteral("B_IMAGE"));
                           });
}

bool KVUpdateCase(TdmMain &ADm, const TKVCase &ARecord, const QByteArray &AImage)
{
    return KVWriteRecordRow(
        ADm,
        QStringLiteral("UPDATE T_CASE SET S_TYPENAME = :VAR_S_TYPENAME, S_DESCRIPTION = :VAR_S_DESCRIPTION, "
                       "V_PINCOUNT = :VAR_V_PINCOUNT, V_MOUNTTYPE = :VAR_V_MOUNTTYPE, B_IMAGE = :VAR_B_IMAGE, "
                       "V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE DBID = :VAR_DBID AND ID = :VAR_ID"),
        [&](TKVQuery &AQuery) {
            BindValues(AQuery, QStringLiteral("VAR_"), ARecord, AImage);
            // Only U_TIMESTAMP is set; the creation and replication times stay as stored.
            AQuery.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
            KVBindRecordKey(AQuery, bkkCatalogue, ARecord.DBId(), ARecord.Id());
        });
}

bool KVInsertCase(TdmMain &ADm, TKVCase &ARecord, const QByteArray &AImage)
{
    // INSERT_CASE receives the I_ parameters listed here; ARecord goes to KVInsertCatalogueRecord
    // by non-const reference.
    return KVInsertCatalogueRecord(
        ADm, QStringLiteral("INSERT_CASE"),
        QStringLiteral(":I_S_TYPENAME, :I_S_DESCRIPTION, :I_V_PINCOUNT, :I_V_MOUNTTYPE, :I_B_IMAGE, :I_V_FLAG, "
                       ":I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            BindValues(AQuery, QStringLiteral("I_"), ARecord, AImage);
            // The insert binds only the creation time; no update time is set.
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        ARecord);
}

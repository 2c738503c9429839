#include "books/core/UnitBook.h"

#include "app/core/dmMain.h"

namespace {

QString Text(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsString(QLatin1String(AName));
}
QDateTime Moment(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsDateTime(QLatin1String(AName));
}

} // namespace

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
    key.ObjType = ASelect ? lcoUnitSelect : lcoUnitWindow;
    return key;
}

QString TKVUnitBookData::Cell(int ARow, int AColumn) const
{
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
    default:
        return QString();
    }
}

QString TKVUnitBookData::CopyNameText(int ARow) const
{
    const TKVUnit *unit = FUnitList.Items(ARow);
    if (unit->Name().isEmpty())
        return unit->Prefix();
    return QStringLiteral("%1 [%2]").arg(unit->Prefix(), unit->Name());
}

bool TKVUnitBookData::PassesFilter(int ARow, const QString &AFilterUpper, TFilterType AType) const
{
    const TKVUnit *unit = FUnitList.Items(ARow);
    return KVFilterPasses(unit->Prefix(), AFilterUpper, AType) || KVFilterPasses(unit->Name(), AFilterUpper, AType);
}

QString TKVUnitBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_UNIT");
}

QString TKVUnitBookData::SelectAllSql() const
{
    return QStringLiteral(
        "SELECT DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME, S_DESCRIPTION, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP "
        "FROM T_UNIT");
}

QString TKVUnitBookData::SelectOneSql() const
{
    return QStringLiteral(
        "SELECT FIRST 1 SKIP 0 DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME, S_DESCRIPTION, C_TIMESTAMP, U_TIMESTAMP, "
        "R_TIMESTAMP FROM T_UNIT WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

bool TKVUnitBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    return KVStoreCatalogueRow(FUnitList, AQuery, AStore, Text(AQuery, "S_PREFIX"), Text(AQuery, "S_NAMEDEF"),
                               Text(AQuery, "S_NAME"), Text(AQuery, "S_DESCRIPTION"), Moment(AQuery, "C_TIMESTAMP"),
                               Moment(AQuery, "U_TIMESTAMP"), Moment(AQuery, "R_TIMESTAMP"));
}

QStringList TKVUnitBookData::DeleteReferenceTests() const
{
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
    return QStringLiteral("DELETE FROM T_UNIT WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

TKVBookResult KVLoadUnit(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVUnit &ARecord)
{
    if (!ADm.GetDBConnected())
        return brFailed;
    TKVBookResult result = brNotFound;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "SELECT FIRST 1 SKIP 0 S_PREFIX, S_NAMEDEF, S_NAME, S_DESCRIPTION, C_TIMESTAMP, U_TIMESTAMP, "
            "R_TIMESTAMP FROM T_UNIT WHERE DBID = :VAR_DBID AND ID = :VAR_ID"));
        query.SetInt(QStringLiteral("VAR_DBID"), qint32(ADBId));
        query.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
        query.Open();
        if (!query.Eof()) {
            ARecord.UpdateData(Text(query, "S_PREFIX"), Text(query, "S_NAMEDEF"), Text(query, "S_NAME"),
                               Text(query, "S_DESCRIPTION"), Moment(query, "C_TIMESTAMP"),
                               Moment(query, "U_TIMESTAMP"), Moment(query, "R_TIMESTAMP"));
            result = brDone;
        }
        query.Close();
    });
    return ok ? result : brFailed;
}

bool KVUpdateUnit(TdmMain &ADm, const TKVUnit &ARecord)
{
    if (!ADm.GetDBConnected())
        return false;
    return ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "UPDATE T_UNIT SET S_PREFIX = :VAR_S_PREFIX, S_NAMEDEF = :VAR_S_NAMEDEF, S_NAME = :VAR_S_NAME, "
            "S_DESCRIPTION = :VAR_S_DESCRIPTION, V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP "
            "WHERE DBID = :VAR_DBID AND ID = :VAR_ID"));
        query.SetText(QStringLiteral("VAR_S_PREFIX"), ARecord.Prefix());
        query.SetTextOrNull(QStringLiteral("VAR_S_NAMEDEF"), ARecord.NameDef());
        query.SetTextOrNull(QStringLiteral("VAR_S_NAME"), ARecord.Name());
        query.SetTextOrNull(QStringLiteral("VAR_S_DESCRIPTION"), ARecord.Description());
        query.SetInt(QStringLiteral("VAR_V_FLAG"), 0);
        query.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        query.SetInt(QStringLiteral("VAR_DBID"), qint32(ARecord.DBId()));
        query.SetInt(QStringLiteral("VAR_ID"), qint32(ARecord.Id()));
        query.Execute();
        query.Close();
    });
}

bool KVInsertUnit(TdmMain &ADm, TKVUnit &ARecord)
{
    if (!ADm.GetDBConnected())
        return false;
    quint32 dbid = 0;
    quint32 id = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "EXECUTE PROCEDURE INSERT_UNIT (:I_S_PREFIX, :I_S_NAMEDEF, :I_S_NAME, :I_S_DESCRIPTION, :I_V_FLAG, "
            ":I_C_TIMESTAMP)"));
        query.SetText(QStringLiteral("I_S_PREFIX"), ARecord.Prefix());
        query.SetTextOrNull(QStringLiteral("I_S_NAMEDEF"), ARecord.NameDef());
        query.SetTextOrNull(QStringLiteral("I_S_NAME"), ARecord.Name());
        query.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), ARecord.Description());
        query.SetInt(QStringLiteral("I_V_FLAG"), 0);
        query.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        query.Execute();
        if (query.Eof())
            throw EDatabaseError(QStringLiteral("INSERT_UNIT returned no key"));
        dbid = query.AsUInt(QStringLiteral("O_DBID"));
        id = query.AsUInt(QStringLiteral("O_ID"));
        query.Close();
    });
    if (ok)
        ARecord.SetPKey(dbid, id);
    return ok;
}

#include "books/core/MakerBook.h"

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

QList<TKVBookColumn> TKVMakerBookData::Columns() const
{
    return {{QStringLiteral("Производитель"), 160, skText}, {QStringLiteral("Сайт производителя"), 160, skText}};
}

TKVLocalConfigKey TKVMakerBookData::LocalConfigKey(bool ASelect) const
{
    TKVLocalConfigKey key;
    key.ObjType = ASelect ? lcoMakerSelect : lcoMakerWindow;
    return key;
}

QString TKVMakerBookData::Cell(int ARow, int AColumn) const
{
    const TKVMaker *maker = FMakerList.Items(ARow);
    switch (AColumn) {
    case 0:
        return maker->Name();
    case 1:
        return maker->Url();
    default:
        return QString();
    }
}

QString TKVMakerBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_MAKER");
}

QString TKVMakerBookData::SelectAllSql() const
{
    return QStringLiteral(
        "SELECT DBID, ID, S_NAME, S_DESCRIPTION, S_URL, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP FROM T_MAKER");
}

QString TKVMakerBookData::SelectOneSql() const
{
    return QStringLiteral(
        "SELECT FIRST 1 SKIP 0 DBID, ID, S_NAME, S_DESCRIPTION, S_URL, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP "
        "FROM T_MAKER WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

bool TKVMakerBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    return KVStoreCatalogueRow(FMakerList, AQuery, AStore, Text(AQuery, "S_NAME"), Text(AQuery, "S_DESCRIPTION"),
                               Text(AQuery, "S_URL"), Moment(AQuery, "C_TIMESTAMP"), Moment(AQuery, "U_TIMESTAMP"),
                               Moment(AQuery, "R_TIMESTAMP"));
}

QStringList TKVMakerBookData::DeleteReferenceTests() const
{
    return {QStringLiteral("SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_ELEMENT_TYPE WHERE "
                           "MAKERDBID = :VAR_DBID AND MAKERID = :VAR_ID)")};
}

QString TKVMakerBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_MAKER WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

TKVBookResult KVLoadMaker(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVMaker &ARecord)
{
    if (!ADm.GetDBConnected())
        return brFailed;
    TKVBookResult result = brNotFound;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "SELECT FIRST 1 SKIP 0 S_NAME, S_URL, S_DESCRIPTION, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP "
            "FROM T_MAKER WHERE DBID = :VAR_DBID AND ID = :VAR_ID"));
        query.SetInt(QStringLiteral("VAR_DBID"), qint32(ADBId));
        query.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
        query.Open();
        if (!query.Eof()) {
            ARecord.UpdateData(Text(query, "S_NAME"), Text(query, "S_DESCRIPTION"), Text(query, "S_URL"),
                               Moment(query, "C_TIMESTAMP"), Moment(query, "U_TIMESTAMP"),
                               Moment(query, "R_TIMESTAMP"));
            result = brDone;
        }
        query.Close();
    });
    return ok ? result : brFailed;
}

bool KVUpdateMaker(TdmMain &ADm, const TKVMaker &ARecord)
{
    if (!ADm.GetDBConnected())
        return false;
    return ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "UPDATE T_MAKER SET S_NAME = :VAR_S_NAME, S_URL = :VAR_S_URL, S_DESCRIPTION = :VAR_S_DESCRIPTION, "
            "V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE DBID = :VAR_DBID AND ID = :VAR_ID"));
        query.SetText(QStringLiteral("VAR_S_NAME"), ARecord.Name());
        query.SetTextOrNull(QStringLiteral("VAR_S_URL"), ARecord.Url());
        query.SetTextOrNull(QStringLiteral("VAR_S_DESCRIPTION"), ARecord.Description());
        query.SetInt(QStringLiteral("VAR_V_FLAG"), 0);
        query.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        query.SetInt(QStringLiteral("VAR_DBID"), qint32(ARecord.DBId()));
        query.SetInt(QStringLiteral("VAR_ID"), qint32(ARecord.Id()));
        query.Execute();
        query.Close();
    });
}

bool KVInsertMaker(TdmMain &ADm, TKVMaker &ARecord)
{
    if (!ADm.GetDBConnected())
        return false;
    quint32 dbid = 0;
    quint32 id = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "EXECUTE PROCEDURE INSERT_MAKER (:I_S_NAME, :I_S_URL, :I_S_DESCRIPTION, :I_V_FLAG, :I_C_TIMESTAMP)"));
        query.SetText(QStringLiteral("I_S_NAME"), ARecord.Name());
        query.SetTextOrNull(QStringLiteral("I_S_URL"), ARecord.Url());
        query.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), ARecord.Description());
        query.SetInt(QStringLiteral("I_V_FLAG"), 0);
        query.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        query.Execute();
        if (query.Eof())
            throw EDatabaseError(QStringLiteral("INSERT_MAKER returned no key"));
        dbid = query.AsUInt(QStringLiteral("O_DBID"));
        id = query.AsUInt(QStringLiteral("O_ID"));
        query.Close();
    });
    if (ok)
        ARecord.SetPKey(dbid, id);
    return ok;
}

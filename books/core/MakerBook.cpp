#include "books/core/MakerBook.h"

#include "app/core/KVProgress.h"
#include "app/core/dmMain.h"

namespace {

const QString SSelectAll = QStringLiteral(
    "SELECT DBID, ID, S_NAME, S_DESCRIPTION, S_URL, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP FROM T_MAKER");
const QString SSelectOne = QStringLiteral(
    "SELECT FIRST 1 SKIP 0 DBID, ID, S_NAME, S_DESCRIPTION, S_URL, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP "
    "FROM T_MAKER WHERE DBID = :VAR_DBID AND ID = :VAR_ID");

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

bool TKVMakerBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    FMakerList.Clear();
    if (!ADm.GetDBConnected())
        return false;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &count = AWork.Query(QStringLiteral("SELECT COUNT(ID) AS N FROM T_MAKER"));
        count.Open();
        const int total = count.Eof() ? 0 : int(count.AsInt(QStringLiteral("N")));
        count.Close();
        AProgress.InitProgress(0, total, witLoading, 0);
        if (total == 0)
            return;
        TKVQuery &query = AWork.Query(SSelectAll);
        int row = 0;
        for (query.Open(); !query.Eof(); query.Next()) {
            FMakerList.AddData(query.AsUInt(QStringLiteral("DBID")), query.AsUInt(QStringLiteral("ID")),
                               Text(query, "S_NAME"), Text(query, "S_DESCRIPTION"), Text(query, "S_URL"),
                               Moment(query, "C_TIMESTAMP"), Moment(query, "U_TIMESTAMP"),
                               Moment(query, "R_TIMESTAMP"));
            if (++row % 100 == 0)
                AProgress.ChangeProgress(row);
        }
        query.Close();
    });
    if (!ok)
        FMakerList.Clear();
    return ok;
}

TKVBookResult TKVMakerBookData::ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId, bool *AAppended)
{
    if (AAppended)
        *AAppended = false;
    if (!ADm.GetDBConnected())
        return brFailed;
    TKVBookResult result = brNotFound;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(SSelectOne);
        BindKey(query, ADBId, AId);
        query.Open();
        if (!query.Eof()) {
            result = brDone;
            const QString name = Text(query, "S_NAME");
            const QString description = Text(query, "S_DESCRIPTION");
            const QString url = Text(query, "S_URL");
            const QDateTime created = Moment(query, "C_TIMESTAMP");
            const QDateTime updated = Moment(query, "U_TIMESTAMP");
            const QDateTime replicated = Moment(query, "R_TIMESTAMP");
            if (!FMakerList.UpdateDataByPKey(ADBId, AId, name, description, url, created, updated, replicated)) {
                FMakerList.AddData(ADBId, AId, name, description, url, created, updated, replicated);
                if (AAppended)
                    *AAppended = true;
            }
        }
        query.Close();
    });
    return ok ? result : brFailed;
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

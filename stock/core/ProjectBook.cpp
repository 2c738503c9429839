/*
 * Serves the projects book in two modes, in progress and archive, which split T_PROJECT rows by
 * whether F_PROGRESS is NULL. It also runs the project card's load, update and insert statements,
 * counts project lines linked to stock, and validates the period. The period is kept both dates or
 * neither at every step: PeriodDate and the check in KVLoadProject on read, PeriodSet when
 * binding, and KVProjectPeriodError for input. BindProject holds the bindings shared by update and
 * insert; update adds U_TIMESTAMP and ID, insert adds C_TIMESTAMP.
 */
#include "stock/core/ProjectBook.h"

#include "core/KVImageIndex.h"
#include "core/dmMain.h"
#include "model/KVTypes.h"
#include "model/RecordHelpers.h"

namespace {

// A date column read as a day of the period: NULL and the zero moment are
// "not set" (an invalid date).
QDate PeriodDate(const QDateTime &AMoment)
{
    return KVIsZeroMoment(AMoment) ? QDate() : AMoment.date();
}

QDate PeriodDate(const TKVQuery &AQuery, TKVField AField)
{
    return PeriodDate(AQuery.AsDateTime(AField));
}

// The period is stored both dates or neither.
bool PeriodSet(const TKVProject &ARecord)
{
    // A single valid date counts as no period, so BindProject writes both as NULL rather than half
    // a period.
    return ARecord.DateBegin().isValid() && ARecord.DateEnd().isValid();
}

// The bindings UPDATE and INSERT_PROJECT share; APrefix is "VAR_" or "I_".
void BindProject(TKVQuery &AQuery, const QString &APrefix, const TKVProject &ARecord)
{
    // The prefix turns "S_NAME" into "VAR_S_NAME" for the UPDATE or "I_S_NAME" for INSERT_PROJECT,
    // matching their placeholders.
    const auto name = [&APrefix](const char *AColumn) { return APrefix + QLatin1String(AColumn); };
    AQuery.SetText(name("S_NAME"), ARecord.Name());
    AQuery.SetTextOrNull(name("S_DESCRIPTION"), ARecord.Description());
    AQuery.SetInt(name("V_COUNTDEV_SCHEDULED"), ARecord.CountDeviceScheduled());
    AQuery.SetInt(name("V_COUNTDEV_COMPLETE"), ARecord.CountDeviceComplete());
    AQuery.SetTextOrNull(name("S_CATEGORY"), ARecord.Category());
    if (PeriodSet(ARecord)) {
        // Dates are stored as the start of their day, so PeriodDate reads the same day back.
        AQuery.SetDateTime(name("D_BEGIN"), ARecord.DateBegin().startOfDay());
        AQuery.SetDateTime(name("D_END"), ARecord.DateEnd().startOfDay());
    } else {
        AQuery.SetNull(name("D_BEGIN"));
        AQuery.SetNull(name("D_END"));
    }
    // F_PROGRESS is 1 or NULL, which is exactly what ModeCondition tests to split in-progress
    // projects from the archive.
    if (ARecord.InProgress())
        AQuery.SetInt(name("F_PROGRESS"), 1);
    else
        AQuery.SetNull(name("F_PROGRESS"));
    // A negative icon is written as NULL, mirroring StoreRow and KVLoadProject, which read NULL as
    // -1.
    if (ARecord.IconId() >= 0)
        AQuery.SetInt(name("ICONID"), ARecord.IconId());
    else
        AQuery.SetNull(name("ICONID"));
    AQuery.SetInt(name("V_FLAG"), 0);
}

// The list and single-row selects share these columns so ResolveColumns finds the same fields in
// both. F_PROGRESS is absent because StoreRow takes it from the list's mode.
const char KColumns[] = "ID, S_NAME, S_DESCRIPTION, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE, S_CATEGORY, D_BEGIN, "
                        "D_END, ICONID, C_TIMESTAMP, U_TIMESTAMP";

} // namespace

// The mode passed to the list drives the caption, the config key and the WHERE condition of every
// select and count.
TKVProjectBookData::TKVProjectBookData(TKVProjectListSelectDataMode AMode) : FProjectList(AMode) {}

QString TKVProjectBookData::WindowCaption() const
{
    return ListSelectDataMode() == psdmArchive ? QStringLiteral("Архив проектов")
                                               : QStringLiteral("Проекты в работе");
}

QList<TKVBookColumn> TKVProjectBookData::Columns() const
{
    return {{QStringLiteral("Название"), 160, skText},     {QStringLiteral("Описание"), 200, skText},
            {QStringLiteral("План"), 100, skText},         {QStringLiteral("Категория"), 160, skText},
            {QStringLiteral("Дата начала"), 80, skDate},   {QStringLiteral("Дата заверш."), 80, skDate}};
}

TKVLocalConfigKey TKVProjectBookData::LocalConfigKey(bool ASelect) const
{
    Q_UNUSED(ASelect)
    TKVLocalConfigKey key;
    key.ObjType = lcoProjectWindow;
    // ObjMode keeps the archive and in-progress windows' settings apart under the same object
    // type.
    key.ObjMode = int(ListSelectDataMode());
    key.MatchMode = true;
    return key;
}

QString TKVProjectBookData::Cell(int ARow, int AColumn) const
{
    const TKVProject &project = *FProjectList.Items(ARow);
    switch (AColumn) {
    case colName:
        return project.Name();
    case colDescription:
        return project.Description();
    case colPlan:
        // The plan reads complete over scheduled, for example "3 / 10".
        return KVProjectPlanText(project.CountDeviceComplete(), project.CountDeviceScheduled());
    case colCategory:
        return project.Category();
    case colBegin:
        // Begin and end are passed with each date so a half-set period shows nothing in either
        // column.
        return KVProjectDateText(project.DateBegin(), project.DateBegin(), project.DateEnd());
    case colEnd:
        return KVProjectDateText(project.DateEnd(), project.DateBegin(), project.DateEnd());
    default:
        return QString();
    }
}

int TKVProjectBookData::RowImageList() const
{
    return ilrProject;
}

QStringList TKVProjectBookData::DeleteReferenceTests() const
{
    // The test returns a row when any T_PROJECT_ITEM points at the project.
    return {QStringLiteral(
        "SELECT 1 FROM rdb$database WHERE EXISTS (SELECT ID FROM T_PROJECT_ITEM WHERE PROJECTID = :VAR_ID)")};
}

QString TKVProjectBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_PROJECT WHERE ID = :VAR_ID");
}

QString TKVProjectBookData::ModeCondition() const
{
    return ListSelectDataMode() == psdmArchive ? QStringLiteral("F_PROGRESS IS NULL")
                                               : QStringLiteral("F_PROGRESS IS NOT NULL");
}

QString TKVProjectBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_PROJECT WHERE %1").arg(ModeCondition());
}

QString TKVProjectBookData::SelectAllSql() const
{
    return QStringLiteral("SELECT %1 FROM T_PROJECT WHERE %2").arg(QLatin1String(KColumns), ModeCondition());
}

QString TKVProjectBookData::SelectOneSql() const
{
    // The single-row select also carries the mode condition, so a project that moved to the other
    // mode is not found by this book.
    return QStringLiteral("SELECT FIRST 1 SKIP 0 %1 FROM T_PROJECT WHERE ID = :VAR_ID AND %2")
        .arg(QLatin1String(KColumns), ModeCondition());
}

void TKVProjectBookData::ResolveColumns(const TKVQuery &AQuery)
{
    FColumns.Key = KVResolveKeyFields(AQuery, bkkLocal);
    FColumns.Name = AQuery.Field(QStringLiteral("S_NAME"));
    FColumns.Description = AQuery.Field(QStringLiteral("S_DESCRIPTION"));
    FColumns.Scheduled = AQuery.Field(QStringLiteral("V_COUNTDEV_SCHEDULED"));
    FColumns.Complete = AQuery.Field(QStringLiteral("V_COUNTDEV_COMPLETE"));
    FColumns.Category = AQuery.Field(QStringLiteral("S_CATEGORY"));
    FColumns.Begin = AQuery.Field(QStringLiteral("D_BEGIN"));
    FColumns.End = AQuery.Field(QStringLiteral("D_END"));
    FColumns.IconId = AQuery.Field(QStringLiteral("ICONID"));
    FColumns.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    FColumns.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
}

bool TKVProjectBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // A NULL ICONID becomes -1, meaning no icon.
    const qint32 icon = AQuery.IsNull(c.IconId) ? -1 : qint32(AQuery.AsInt(c.IconId));
    // The list shows the description's first line only; the card reads the
    // whole text itself.
    return KVStoreLocalRow(FProjectList, AQuery, AStore, c.Key, AQuery.AsString(c.Name),
                           KVFirstLine(AQuery.AsString(c.Description)), qint32(AQuery.AsInt(c.Scheduled)),
                           qint32(AQuery.AsInt(c.Complete)), AQuery.AsString(c.Category),
                           PeriodDate(AQuery, c.Begin), PeriodDate(AQuery, c.End),
                           FProjectList.ListSelectDataMode() == psdmInProgress, icon,
                           AQuery.AsDateTime(c.Created), AQuery.AsDateTime(c.Updated));
}

QString KVProjectPlanText(qint32 AComplete, qint32 AScheduled)
{
    return QStringLiteral("%1 / %2").arg(AComplete).arg(AScheduled);
}

QString KVProjectDateText(const QDate &ADate, const QDate &ABegin, const QDate &AEnd)
{
    // ADate is shown only when both period dates are set; otherwise the cell is empty.
    if (!ABegin.isValid() || !AEnd.isValid())
        return QString();
    return KVDateText(ADate.startOfDay());
}

TKVBookResult KVLoadProject(TdmMain &ADm, quint32 AId, TKVProject &ARecord)
{
    return KVReadRecordRow(
        ADm, bkkLocal,
        QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME, S_DESCRIPTION, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE, "
                       "S_CATEGORY, D_BEGIN, D_END, F_PROGRESS, ICONID, C_TIMESTAMP, U_TIMESTAMP FROM T_PROJECT "
                       "WHERE ID = :VAR_ID"),
        0, AId, [&](const TKVQuery &AQuery) {
            const auto text = [&AQuery](const char *AName) { return AQuery.AsString(QLatin1String(AName)); };
            const auto moment = [&AQuery](const char *AName) { return AQuery.AsDateTime(QLatin1String(AName)); };
            const auto number = [&AQuery](const char *AName) { return qint32(AQuery.AsInt(QLatin1String(AName))); };
            QDate begin = PeriodDate(moment("D_BEGIN"));
            QDate end = PeriodDate(moment("D_END"));
            // A half-set period in the database is read as no period, matching how BindProject
            // writes one.
            if (!begin.isValid() || !end.isValid())
                begin = end = QDate();
            ARecord.UpdateData(text("S_NAME"), text("S_DESCRIPTION"), number("V_COUNTDEV_SCHEDULED"),
                               number("V_COUNTDEV_COMPLETE"), text("S_CATEGORY"), begin, end,
                               !AQuery.IsNull(QStringLiteral("F_PROGRESS")),
                               AQuery.IsNull(QStringLiteral("ICONID")) ? -1 : number("ICONID"),
                               moment("C_TIMESTAMP"), moment("U_TIMESTAMP"));
        });
}

TKVBookResult KVUpdateProject(TdmMain &ADm, const TKVProject &ARecord)
{
    // With no connection the answer is brFailed and no statement runs.
    if (!ADm.GetDBConnected())
        return brFailed;
    int changed = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "UPDATE T_PROJECT SET S_NAME = :VAR_S_NAME, S_DESCRIPTION = :VAR_S_DESCRIPTION, "
            "V_COUNTDEV_SCHEDULED = :VAR_V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE = :VAR_V_COUNTDEV_COMPLETE, "
            "S_CATEGORY = :VAR_S_CATEGORY, D_BEGIN = :VAR_D_BEGIN, D_END = :VAR_D_END, F_PROGRESS = :VAR_F_PROGRESS, "
            "ICONID = :VAR_ICONID, V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE ID = :VAR_ID"));
        BindProject(query, QStringLiteral("VAR_"), ARecord);
        query.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        // BindProject does not bind ID, so the WHERE key is set here.
        query.SetInt(QStringLiteral("VAR_ID"), qint32(ARecord.Id()));
        query.Execute();
        changed = query.RowsAffected();
        query.Close();
    });
    if (!ok)
        return brFailed;
    // No changed row means the project was deleted meanwhile, which is told apart from a failed
    // write as brNotFound.
    return changed > 0 ? brDone : brNotFound;
}

bool KVInsertProject(TdmMain &ADm, TKVProject &ARecord)
{
    quint32 dbid = 0;
    quint32 id = 0;
    const bool ok = KVInsertRecordRow(
        ADm, bkkLocal, QStringLiteral("INSERT_PROJECT"),
        QStringLiteral(":I_S_NAME, :I_S_DESCRIPTION, :I_V_COUNTDEV_SCHEDULED, :I_V_COUNTDEV_COMPLETE, :I_S_CATEGORY, "
                       ":I_D_BEGIN, :I_D_END, :I_F_PROGRESS, :I_ICONID, :I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            // Only the insert sets C_TIMESTAMP, while only the update sets U_TIMESTAMP.
            BindProject(AQuery, QStringLiteral("I_"), ARecord);
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        &dbid, &id);
    if (ok)
        ARecord.SetPKey(id);
    return ok;
}

int KVCountProjectStockLines(TdmMain &ADm, quint32 AProjectId)
{
    // No connection, an ID of 0 and a failed read all give 0, so 0 does not tell a failure from a
    // project without such lines.
    if (!ADm.GetDBConnected() || AProjectId == 0)
        return 0;
    int count = 0;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(
            QStringLiteral("SELECT COUNT(TPI.ID) AS N FROM T_PROJECT_ITEM TPI WHERE TPI.ELEMENTAVAILID IS NOT NULL "
                           "AND TPI.PROJECTID = :VAR_PROJECTID"));
        query.SetInt(QStringLiteral("VAR_PROJECTID"), qint32(AProjectId));
        query.Open();
        // The Eof guard keeps the count at 0 when no row comes back.
        count = query.Eof() ? 0 : int(query.AsInt(QStringLiteral("N")));
        query.Close();
    });
    return ok ? count : 0;
}

QString KVProjectPeriodError(const QDate &ABegin, const QDate &AEnd)
{
    // Exactly one date set breaks the both-or-neither rule.
    if (ABegin.isValid() != AEnd.isValid())
        return QStringLiteral("Укажите обе даты периода реализации проекта или не указывайте ни одной.");
    // The end may equal the begin, since only an end before the begin is refused.
    if (ABegin.isValid() && AEnd < ABegin)
        return QStringLiteral("Дата завершения проекта не может быть раньше даты начала.");
    // An empty string means the period is acceptable, including no period at all.
    return QString();
}

/*
 * Serves one project's lines (T_PROJECT_ITEM) as a book and computes how much of each line must
 * still be bought. LoadData reads the project's name, status and planned and built counts together
 * with the lines in one read unit. StoreRow fills FList and, keyed by line id, FExtra with each
 * line's element-type stock and marking; ComputeShortage then writes the shortage figures into
 * FExtra, so every change to FList is followed by a recount. The card functions below load a line
 * or a chosen stock item into a TKVProjectItem and update or insert lines, and
 * KVProjectOpenForChanges stops edits to archived projects.
 */
#include "stock/core/ProjectItemBook.h"

#include "catalogue/core/ValueMagnitude.h"
#include "core/KVImageIndex.h"
#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"
#include "stock/core/ElementAvailBook.h"

namespace {

// The lines of the project with everything the window shows; the marking
// and the stock of the element type come along for the shortage and its
// export.
const char KSelectLines[] =
    "SELECT TPI.ID, TPI.ELEMENTTYPEDBID, TPI.ELEMENTTYPEID, TPI.ELEMENTAVAILID, TPI.V_COUNT_FLOAT, TPI.S_TEXT, "
    "TC.ICONID AS ELEMENTTYPEICONID, TET.S_TYPENAME AS TET_ELEMENTTYPENAME, TCS.S_TYPENAME AS CASETYPENAME, "
    "TEA.S_TYPENAME AS TEA_ELEMENTTYPENAME, TEA.V_COUNT_FLOAT AS COUNTAVAIL, TEA.UNITCOUNTDBID, TEA.UNITCOUNTID, "
    "TEA.V_NOMINAL AS NOMINAL, TEA.UNITNOMDBID, TEA.UNITNOMID, TU0.S_PREFIX AS UNITCOUNTPREFIX, "
    "TU1.S_PREFIX AS UNITNOMPREFIX, TPI.C_TIMESTAMP, TPI.U_TIMESTAMP, TET.S_MARKING AS TET_MARKING, "
    "TEA.S_MARKING AS TEA_MARKING, "
    "(SELECT SUM(MAXVALUE(A.V_COUNT_FLOAT, 0)) FROM T_ELEMENT_AVAIL A WHERE A.ELEMENTTYPEDBID = TPI.ELEMENTTYPEDBID "
    "AND A.ELEMENTTYPEID = TPI.ELEMENTTYPEID) AS TYPESTOCK "
    "FROM T_PROJECT_ITEM TPI "
    "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TPI.ELEMENTTYPEDBID AND TET.ID = TPI.ELEMENTTYPEID "
    "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
    "LEFT JOIN T_CASE TCS ON TCS.DBID = TET.CASEDBID AND TCS.ID = TET.CASEID "
    "LEFT JOIN T_ELEMENT_AVAIL TEA ON TEA.ID = TPI.ELEMENTAVAILID "
    "LEFT JOIN T_UNIT TU0 ON TU0.DBID = TEA.UNITCOUNTDBID AND TU0.ID = TEA.UNITCOUNTID "
    "LEFT JOIN T_UNIT TU1 ON TU1.DBID = TEA.UNITNOMDBID AND TU1.ID = TEA.UNITNOMID";

// The project's header: the name, F_PROGRESS (not NULL means in progress) and the planned and
// built device counts; FIRST 1 SKIP 0 limits it to one row.
const char KSelectProject[] =
    "SELECT FIRST 1 SKIP 0 S_NAME, F_PROGRESS, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE FROM T_PROJECT "
    "WHERE ID = :VAR_ID";

// The parameter is set through SetInt, so the unsigned id is converted to qint32; an id up to
// 2147483647 keeps its value.
void BindUInt(TKVQuery &AQuery, const QString &AName, quint32 AValue)
{
    AQuery.SetInt(AName, qint32(AValue));
}

// A NULL column gives an empty optional, so a missing stock count or nominal stays apart from a
// stored zero.
TKVOptionalNumber OptionalOf(const TKVQuery &AQuery, const TKVField &AField)
{
    return AQuery.IsNull(AField) ? TKVOptionalNumber() : TKVOptionalNumber(AQuery.AsDouble(AField));
}

// Looks the field up by name on each call, unlike the book's rows, which use the fields resolved
// once.
TKVOptionalNumber OptionalOf(const TKVQuery &AQuery, const QString &AName)
{
    return OptionalOf(AQuery, AQuery.Field(AName));
}

// Fills AState from the project row inside the caller's unit of work; the caller decides by
// AState.Found what to do with a missing project.
void ReadProject(TKVWork &AWork, quint32 AProjectId, TKVProjectState &AState)
{
    TKVQuery &query = AWork.Query(QString::fromLatin1(KSelectProject));
    BindUInt(query, QStringLiteral("VAR_ID"), AProjectId);
    query.Open();
    // Reset before reading, so when no row comes back Found stays false and the other fields keep
    // their defaults.
    AState = TKVProjectState();
    if (!query.Eof()) {
        AState.Found = true;
        AState.Name = query.AsString(QStringLiteral("S_NAME"));
        AState.InProgress = !query.IsNull(QStringLiteral("F_PROGRESS"));
        AState.Planned = qint32(query.AsInt(QStringLiteral("V_COUNTDEV_SCHEDULED")));
        AState.Built = qint32(query.AsInt(QStringLiteral("V_COUNTDEV_COMPLETE")));
    }
    query.Close();
}

} // namespace

// ---------------------------------------------------------------- facts

TKVProjectItemBookData::TKVProjectItemBookData(quint32 AProjectId)
    : FList(std::make_unique<TKVProjectItemList>(AProjectId))
{
}

// "project name - lines caption"; the name is the one set by the last LoadData.
QString TKVProjectItemBookData::WindowCaption() const
{
    return QStringLiteral("%1 - %2").arg(ProjectName(), KVProjectItemText::Caption());
}

// The sixth header carries DevicesRemaining() at the time Columns is asked for, so it reflects the
// project counts of the last load.
QList<TKVBookColumn> TKVProjectItemBookData::Columns() const
{
    return {{QStringLiteral("Наименование"), 160, skText},
            {QStringLiteral("Корпус"), 120, skText},
            {QStringLiteral("Треб. кол."), 100, skReal},
            {QStringLiteral("Наличие"), 100, skReal},
            {QStringLiteral("Ед. изм. кол."), 100, skText},
            {QStringLiteral("Нужно на %1 уст.").arg(DevicesRemaining()), 100, skReal},
            {QStringLiteral("Из наличия"), 90, skReal},
            {QStringLiteral("Купить"), 90, skReal},
            {QStringLiteral("Номинал"), 100, skMagnitude},
            {QStringLiteral("Ед. изм. номинала"), 100, skText},
            {QStringLiteral("Примечание"), 200, skText}};
}

// The select window and the ordinary window share one key, which is the project's id.
TKVLocalConfigKey TKVProjectItemBookData::LocalConfigKey(bool ASelect) const
{
    Q_UNUSED(ASelect)
    // Each project keeps its own size and column widths.
    TKVLocalConfigKey key;
    key.ObjType = lcoProjectItemWindow;
    key.ObjId = ProjectId();
    return key;
}

int TKVProjectItemBookData::RowImageList() const
{
    return ilrElementClass;
}

// A line with no FExtra entry, or one read before ComputeShortage, gets the static empty line. The
// returned reference into FExtra holds only until FExtra is next changed.
const TKVShortageLine &TKVProjectItemBookData::Shortage(int ARow) const
{
    static const TKVShortageLine none;
    const auto found = FExtra.constFind(FList->Items(ARow)->Id());
    return found == FExtra.constEnd() ? none : found->Figures;
}

// value() gives an empty marking for a line that has no FExtra entry.
QString TKVProjectItemBookData::Marking(int ARow) const
{
    return FExtra.value(FList->Items(ARow)->Id()).Marking;
}

QString TKVProjectItemBookData::Cell(int ARow, int AColumn) const
{
    const TKVProjectItem &line = *FList->Items(ARow);
    switch (AColumn) {
    case colName: return line.ElementTypeName();
    case colCase: return line.CaseTypeName();
    case colCount: return KVElementAvailNumberText(line.Count());
    // The stock item's quantity is shown only when the line uses it (UsageAvail).
    case colCountAvail: return line.UsageAvail() ? KVElementAvailNumberText(line.CountAvail()) : QString();
    // The count unit is shown only when the line is bound to a stock item (non-zero id).
    case colCountUnit: return line.ElementAvailId() != 0 ? line.UnitCountPrefix() : QString();
    case colNominal:
    case colNominalUnit: {
        if (!line.UsageNominal())
            return QString();
        // With prefixed values on, KVPrefixedUnit chooses a symbol and divisor from the nominal.
        // Otherwise the stored unit prefix is used with divisor 1, so the raw nominal is shown.
        // Both columns take the same unit, so number and symbol agree.
        const TKVPrefixedUnit unit = FPrefixedValues ? KVPrefixedUnit(line.Nominal(), line.UnitNominalPrefix())
                                                     : TKVPrefixedUnit{line.UnitNominalPrefix(), 1};
        return AColumn == colNominal ? KVElementAvailNumberText(line.Nominal() / unit.Divisor) : unit.Symbol;
    }
    case colText: return line.Text();
    case colNeed: return KVElementAvailNumberText(Shortage(ARow).Need);
    case colOnHand: return KVElementAvailNumberText(Shortage(ARow).OnHand);
    // Only a positive shortfall is shown; zero or negative leaves the cell blank.
    case colShortage: {
        const double shortage = Shortage(ARow).Shortage;
        return shortage > 0 ? KVElementAvailNumberText(shortage) : QString();
    }
    default: break;
    }
    return QString();
}

// ---------------------------------------------------------------- statements

QString TKVProjectItemBookData::CountSql() const
{
    // Counts only this project's lines; VAR_PROJECTID is bound by BindSelection.
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_PROJECT_ITEM WHERE PROJECTID = :VAR_PROJECTID");
}

QString TKVProjectItemBookData::SelectAllSql() const
{
    // Every line of the project, with the joined type, case, stock item and units from
    // KSelectLines.
    return QString::fromLatin1(KSelectLines) + QStringLiteral(" WHERE TPI.PROJECTID = :VAR_PROJECTID");
}

QString TKVProjectItemBookData::SelectOneSql() const
{
    // The project condition stays, so a line id that belongs to another project returns no row.
    return QString::fromLatin1(KSelectLines)
           + QStringLiteral(" WHERE TPI.ID = :VAR_ID AND TPI.PROJECTID = :VAR_PROJECTID");
}

// Binds the project id for the count and select statements above.
void TKVProjectItemBookData::BindSelection(TKVQuery &AQuery) const
{
    BindUInt(AQuery, QStringLiteral("VAR_PROJECTID"), ProjectId());
}

// Deletes by line id alone, without the project condition.
QString TKVProjectItemBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_PROJECT_ITEM WHERE ID = :VAR_ID");
}

QString TKVProjectItemBookData::DeleteFailedText() const
{
    return KVProjectItemText::NotDeleted();
}

// Resolves every column once per query, so StoreRow reads by field handle instead of by name for
// each row; the names must match the aliases in KSelectLines.
void TKVProjectItemBookData::ResolveColumns(const TKVQuery &AQuery)
{
    TColumns &c = FColumns;
    const auto f = [&AQuery](const char *AName) { return AQuery.Field(QLatin1String(AName)); };
    c.Key = KVResolveKeyFields(AQuery, KeyKind());
    c.ElementTypeDBId = f("ELEMENTTYPEDBID");
    c.ElementTypeId = f("ELEMENTTYPEID");
    c.ElementAvailId = f("ELEMENTAVAILID");
    c.Count = f("V_COUNT_FLOAT");
    c.Text = f("S_TEXT");
    c.IconId = f("ELEMENTTYPEICONID");
    c.TypeName = f("TET_ELEMENTTYPENAME");
    c.CaseName = f("CASETYPENAME");
    c.AvailName = f("TEA_ELEMENTTYPENAME");
    c.CountAvail = f("COUNTAVAIL");
    c.UnitCountDBId = f("UNITCOUNTDBID");
    c.UnitCountId = f("UNITCOUNTID");
    c.Nominal = f("NOMINAL");
    c.UnitNomDBId = f("UNITNOMDBID");
    c.UnitNomId = f("UNITNOMID");
    c.UnitCountPrefix = f("UNITCOUNTPREFIX");
    c.UnitNomPrefix = f("UNITNOMPREFIX");
    c.Created = f("C_TIMESTAMP");
    c.Updated = f("U_TIMESTAMP");
    c.TypeMarking = f("TET_MARKING");
    c.AvailMarking = f("TEA_MARKING");
    c.TypeStock = f("TYPESTOCK");
}

// A line with an element type takes the type's name; otherwise it takes the stock item's own name.
// A NULL class icon becomes -1.
bool TKVProjectItemBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    const bool typed = !AQuery.IsNull(c.ElementTypeId);
    const QString name = typed ? AQuery.AsString(c.TypeName) : AQuery.AsString(c.AvailName);
    const qint32 icon = AQuery.IsNull(c.IconId) ? -1 : qint32(AQuery.AsInt(c.IconId));
    const bool stored = KVStoreLocalRow(
        *FList, AQuery, AStore, c.Key, AQuery.AsUInt(c.ElementTypeDBId), AQuery.AsUInt(c.ElementTypeId),
        AQuery.AsUInt(c.ElementAvailId), name, AQuery.AsDouble(c.Count), AQuery.AsString(c.Text),
        AQuery.AsDateTime(c.Created), AQuery.AsDateTime(c.Updated), ProjectName(), quint32(0), quint32(0),
        QString(), icon, OptionalOf(AQuery, c.CountAvail), AQuery.AsUInt(c.UnitCountDBId),
        AQuery.AsUInt(c.UnitCountId), AQuery.AsString(c.UnitCountPrefix), OptionalOf(AQuery, c.Nominal),
        AQuery.AsUInt(c.UnitNomDBId), AQuery.AsUInt(c.UnitNomId), AQuery.AsString(c.UnitNomPrefix),
        AQuery.AsString(c.CaseName));
    // Extras are written only for a row KVStoreLocalRow accepted, keyed by line id, so a reloaded
    // line overwrites its old entry. TypeStock is the sum of the positive counts of every stock
    // item of the line's element type. The marking follows the same type-or-stock-item choice as
    // the name.
    if (stored) {
        TLineExtra &extra = FExtra[AQuery.AsUInt(c.Key.Id)];
        extra.TypeStock = AQuery.AsDouble(c.TypeStock);
        extra.Marking = typed ? AQuery.AsString(c.TypeMarking) : AQuery.AsString(c.AvailMarking);
    }
    return stored;
}

// ---------------------------------------------------------------- reading

void TKVProjectItemBookData::ComputeShortage()
{
    // Builds one input per row in row order: the required count per device, the devices still to
    // build, the bound stock item's quantity (0 when unused) and the type's total stock.
    // KVComputeShortage fills the figures in place, and they are copied back by index, so vector
    // position must equal row.
    std::vector<TKVShortageLine> lines;
    lines.reserve(size_t(FList->Count()));
    const qint64 devices = DevicesRemaining();
    for (int i = 0; i < FList->Count(); ++i) {
        const TKVProjectItem &item = *FList->Items(i);
        TKVShortageLine line;
        line.ElementTypeDBId = item.ElementTypeDBId();
        line.ElementTypeId = item.ElementTypeId();
        line.ElementAvailId = item.ElementAvailId();
        line.PerDevice = item.Count();
        line.Devices = devices;
        line.ItemStock = item.UsageAvail() ? item.CountAvail() : 0;
        line.TypeStock = FExtra.value(item.Id()).TypeStock;
        lines.push_back(line);
    }
    KVComputeShortage(lines);
    // Copies the figures back over all rows; FExtra entries are created here for any line that
    // lacked one.
    for (int i = 0; i < FList->Count(); ++i)
        FExtra[FList->Items(i)->Id()].Figures = lines[size_t(i)];
}

// Only the nominal column gets its own reader; every other column uses the base reader.
TKVBookData::TKVMagnitudeReader TKVProjectItemBookData::MagnitudeReader(int AColumn) const
{
    if (AColumn != colNominal)
        return TKVBookData::MagnitudeReader(AColumn);
    // Shared so that every copy of the returned reader uses one TKVMagnitudeColumn; the reader
    // captures this and must not outlive the book.
    auto magnitudes = std::make_shared<TKVMagnitudeColumn>();
    return [this, magnitudes](int ARow) {
        const TKVProjectItem &line = *FList->Items(ARow);
        // A line without a nominal gives an empty magnitude instead of a zero value.
        return line.UsageNominal() ? magnitudes->Read(line.Nominal(), line.UnitNominalPrefix()) : TKVMagnitude();
    };
}

// Clears first, so a disconnected database or a failed read leaves an empty book. The
// prefixed-values option is read again on every load.
bool TKVProjectItemBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    Clear();
    FPrefixedValues = ADm.Options().PrefixedValues;
    if (!ADm.GetDBConnected())
        return false;
    TKVProjectState project;
    // The header and the lines are read in one unit; FPlanned and FBuilt change only when the
    // project row is found.
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        ReadProject(AWork, ProjectId(), project);
        if (project.Found) {
            FList->SetProjectName(project.Name);
            FList->SetProjectInProgress(project.InProgress);
            FPlanned = project.Planned;
            FBuilt = project.Built;
        }
        ReadRows(AWork, AProgress);
    });
    // A failed read clears rows already stored, so no partial list remains.
    if (!ok) {
        Clear();
        return false;
    }
    // Run after the read because it needs the remaining devices and the TypeStock of every line.
    ComputeShortage();
    // A missing project still returns true with the lines that were read, after the error message.
    if (!project.Found)
        KVBookMessages(ADm).ShowMessage(KVBookText::LocalNotFound(ProjectId()), mtError, mbOK);
    return true;
}

// AAppended is reset first, so it reads false on every early return.
TKVBookResult TKVProjectItemBookData::ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId, bool *AAppended)
{
    if (AAppended)
        *AAppended = false;
    // Id 0 or no connection fails at once without querying.
    if (AId == 0 || !ADm.GetDBConnected())
        return brFailed;
    const TKVBookResult result = TKVBookData::ReloadOne(ADm, ADBId, AId, AAppended);
    // Recomputed over every line, since KVComputeShortage is given all lines together, and only
    // when the row really changed.
    if (result == brDone)
        ComputeShortage();
    return result;
}

// Gives false when the key is not in the list, leaving FExtra untouched.
bool TKVProjectItemBookData::RemoveByKey(TKVPKey AKey)
{
    const int row = FList->FindIndexByPKey(AKey);
    if (row < 0)
        return false;
    // The id is taken from the row before deletion, since the key alone does not give it.
    FExtra.remove(FList->Items(row)->Id());
    FList->DeleteByPKey(AKey);
    ComputeShortage();
    return true;
}

// Clears both together so FExtra never holds entries for rows that are gone.
void TKVProjectItemBookData::Clear()
{
    FList->Clear();
    FExtra.clear();
}

// ---------------------------------------------------------------- the card

bool KVReadProjectState(TdmMain &ADm, quint32 AProjectId, TKVProjectState &AState)
{
    // The state is reset first, so a disconnected database or failed read leaves Found false. The
    // result is the read's success, not whether the project exists.
    AState = TKVProjectState();
    if (!ADm.GetDBConnected())
        return false;
    return ADm.MainWork().Read([&](TKVWork &AWork) { ReadProject(AWork, AProjectId, AState); });
}

// Gives true only when the state was read and AInProgress ends true; a failed read returns false
// without a message here.
bool KVProjectOpenForChanges(TdmMain &ADm, quint32 AProjectId, bool &AInProgress)
{
    TKVProjectState state;
    if (!KVReadProjectState(ADm, AProjectId, state))
        return false;
    if (state.Found)
        AInProgress = state.InProgress;
    else
        KVBookMessages(ADm).ShowMessage(KVBookText::LocalNotFound(AProjectId), mtError, mbOK);
    // An archived project refuses changes to its lines with an error message.
    if (!AInProgress) {
        KVBookMessages(ADm).ShowMessage(KVProjectItemText::ArchivedRefusal(), mtError, mbOK);
        return false;
    }
    return true;
}

namespace {

// The stock item's part of a line from a row with the columns of the stock
// item, as the card's statements name them.
void TakeElementAvail(const TKVQuery &AQuery, quint32 AElementAvailId, const QString &ACountColumn,
                      const QString &ANominalColumn, TKVProjectItem &ARecord)
{
    // The count and nominal column names differ between the two card statements, hence the
    // parameters. The unit columns keep the same names in both.
    ARecord.UpdateElementAvailData(
        AElementAvailId, OptionalOf(AQuery, ACountColumn), AQuery.AsUInt(QStringLiteral("UNITCOUNTDBID")),
        AQuery.AsUInt(QStringLiteral("UNITCOUNTID")), AQuery.AsString(QStringLiteral("UNITCOUNTPREFIX")),
        OptionalOf(AQuery, ANominalColumn), AQuery.AsUInt(QStringLiteral("UNITNOMDBID")),
        AQuery.AsUInt(QStringLiteral("UNITNOMID")), AQuery.AsString(QStringLiteral("UNITNOMPREFIX")));
}

// The element type and class part from a row whose key columns are named
// ATypeDBId and ATypeId; a row without element type clears them and takes
// the stock item's own name.
void TakeElementType(const TKVQuery &AQuery, const QString &ATypeDBId, const QString &ATypeId, TKVProjectItem &ARecord)
{
    // Without an element type, class and type are cleared, the icon becomes -1 and the name comes
    // from the stock item.
    if (AQuery.IsNull(ATypeId)) {
        ARecord.UpdateClassData(0, 0, QString());
        ARecord.UpdateElementTypeData(0, 0, -1);
        ARecord.UpdateElementTypeName(AQuery.AsString(QStringLiteral("TEA_ELEMENTTYPENAME")));
        return;
    }
    ARecord.UpdateClassData(AQuery.AsUInt(QStringLiteral("CLASSDBID")), AQuery.AsUInt(QStringLiteral("CLASSID")),
                            AQuery.AsString(QStringLiteral("CLASSNAME")));
    // The record's current icon id is kept because the card statements select no icon.
    ARecord.UpdateElementTypeData(AQuery.AsUInt(ATypeDBId), AQuery.AsUInt(ATypeId), ARecord.ElementTypeIconId());
    ARecord.UpdateElementTypeName(AQuery.AsString(QStringLiteral("TET_ELEMENTTYPENAME")));
}

} // namespace

// Reads the line by its id alone; the project's name and status come from the join with T_PROJECT.
TKVBookResult KVLoadProjectItem(TdmMain &ADm, quint32 AId, TKVProjectItem &ARecord)
{
    return KVReadRecordRow(
        ADm, bkkLocal,
        QStringLiteral(
            "SELECT FIRST 1 SKIP 0 TPI.ID, TPI.ELEMENTTYPEDBID, TPI.ELEMENTTYPEID, TPI.ELEMENTAVAILID, "
            "TPI.V_COUNT_FLOAT, TPI.S_TEXT, TP.S_NAME AS PROJECTNAME, TP.F_PROGRESS AS PROJECTINPROGRESS, "
            "TC.DBID AS CLASSDBID, TC.ID AS CLASSID, TC.S_NAME AS CLASSNAME, TET.S_TYPENAME AS TET_ELEMENTTYPENAME, "
            "TEA.S_TYPENAME AS TEA_ELEMENTTYPENAME, TEA.V_COUNT_FLOAT AS COUNTAVAIL, TEA.UNITCOUNTDBID, "
            "TEA.UNITCOUNTID, TEA.V_NOMINAL AS NOMINAL, TEA.UNITNOMDBID, TEA.UNITNOMID, "
            "TU0.S_PREFIX AS UNITCOUNTPREFIX, TU1.S_PREFIX AS UNITNOMPREFIX, TPI.C_TIMESTAMP, TPI.U_TIMESTAMP "
            "FROM T_PROJECT_ITEM TPI LEFT JOIN T_PROJECT TP ON TPI.PROJECTID = TP.ID "
            "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TPI.ELEMENTTYPEDBID AND TET.ID = TPI.ELEMENTTYPEID "
            "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
            "LEFT JOIN T_ELEMENT_AVAIL TEA ON TEA.ID = TPI.ELEMENTAVAILID "
            "LEFT JOIN T_UNIT TU0 ON TU0.DBID = TEA.UNITCOUNTDBID AND TU0.ID = TEA.UNITCOUNTID "
            "LEFT JOIN T_UNIT TU1 ON TU1.DBID = TEA.UNITNOMDBID AND TU1.ID = TEA.UNITNOMID WHERE TPI.ID = :VAR_ID"),
        0, AId, [&](const TKVQuery &AQuery) {
            // In progress means F_PROGRESS is not NULL, the same rule the projects book uses.
            ARecord.UpdateProjectData(AQuery.AsString(QStringLiteral("PROJECTNAME")),
                                      !AQuery.IsNull(QStringLiteral("PROJECTINPROGRESS")));
            TakeElementAvail(AQuery, AQuery.AsUInt(QStringLiteral("ELEMENTAVAILID")), QStringLiteral("COUNTAVAIL"),
                             QStringLiteral("NOMINAL"), ARecord);
            // Runs after TakeElementAvail, so the name is set from the element type, or from the
            // stock item when there is no type.
            TakeElementType(AQuery, QStringLiteral("ELEMENTTYPEDBID"), QStringLiteral("ELEMENTTYPEID"), ARecord);
            // The count, text and timestamps come last.
            ARecord.UpdateData(AQuery.AsDouble(QStringLiteral("V_COUNT_FLOAT")), AQuery.AsString(QStringLiteral("S_TEXT")),
                               AQuery.AsDateTime(QStringLiteral("C_TIMESTAMP")),
                               AQuery.AsDateTime(QStringLiteral("U_TIMESTAMP")), QString());
        });
}

// Copies a chosen stock item into the line: its units, count, nominal and its own element type and
// class. The line's count, text and project stay as they were.
TKVBookResult KVLoadElementAvailIntoLine(TdmMain &ADm, quint32 AElementAvailId, TKVProjectItem &ARecord)
{
    return KVReadRecordRow(
        ADm, bkkLocal,
        QStringLiteral(
            "SELECT FIRST 1 SKIP 0 TEA.UNITCOUNTDBID, TEA.UNITCOUNTID, TEA.UNITNOMDBID, TEA.UNITNOMID, "
            "TEA.ELEMENTTYPEDBID, TEA.ELEMENTTYPEID, TEA.S_TYPENAME AS TEA_ELEMENTTYPENAME, TEA.V_COUNT_FLOAT, "
            "TEA.V_NOMINAL, TET.S_TYPENAME AS TET_ELEMENTTYPENAME, TC.DBID AS CLASSDBID, TC.ID AS CLASSID, "
            "TC.S_NAME AS CLASSNAME, TU0.S_PREFIX AS UNITCOUNTPREFIX, TU1.S_PREFIX AS UNITNOMPREFIX "
            "FROM T_ELEMENT_AVAIL TEA "
            "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TEA.ELEMENTTYPEDBID AND TET.ID = TEA.ELEMENTTYPEID "
            "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
            "LEFT JOIN T_UNIT TU0 ON TU0.DBID = TEA.UNITCOUNTDBID AND TU0.ID = TEA.UNITCOUNTID "
            "LEFT JOIN T_UNIT TU1 ON TU1.DBID = TEA.UNITNOMDBID AND TU1.ID = TEA.UNITNOMID WHERE TEA.ID = :VAR_ID"),
        0, AElementAvailId, [&](const TKVQuery &AQuery) {
            TakeElementAvail(AQuery, AElementAvailId, QStringLiteral("V_COUNT_FLOAT"), QStringLiteral("V_NOMINAL"),
                             ARecord);
            TakeElementType(AQuery, QStringLiteral("ELEMENTTYPEDBID"), QStringLiteral("ELEMENTTYPEID"), ARecord);
        });
}

namespace {

// A zero id means none and is bound as NULL; the element type is checked by its id alone, and the
// DBId follows it. The prefix lets the same binder serve the update (VAR_) and the insert (I_).
// V_FLAG is always written as 0.
void BindLine(TKVQuery &AQuery, const QString &APrefix, const TKVProjectItem &ARecord)
{
    if (ARecord.ElementTypeId() != 0) {
        BindUInt(AQuery, APrefix + QStringLiteral("ELEMENTTYPEDBID"), ARecord.ElementTypeDBId());
        BindUInt(AQuery, APrefix + QStringLiteral("ELEMENTTYPEID"), ARecord.ElementTypeId());
    } else {
        AQuery.SetNull(APrefix + QStringLiteral("ELEMENTTYPEDBID"));
        AQuery.SetNull(APrefix + QStringLiteral("ELEMENTTYPEID"));
    }
    if (ARecord.ElementAvailId() != 0)
        BindUInt(AQuery, APrefix + QStringLiteral("ELEMENTAVAILID"), ARecord.ElementAvailId());
    else
        AQuery.SetNull(APrefix + QStringLiteral("ELEMENTAVAILID"));
    AQuery.SetDouble(APrefix + QStringLiteral("V_COUNT_FLOAT"), ARecord.Count());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_TEXT"), ARecord.Text());
    AQuery.SetInt(APrefix + QStringLiteral("V_FLAG"), 0);
}

} // namespace

bool KVUpdateProjectItem(TdmMain &ADm, const TKVProjectItem &ARecord)
{
    // A line deleted meanwhile is not saved, whatever the database says.
    return KVUpdateLocalRecordRow(
        ADm, ARecord.Id(),
        QStringLiteral("UPDATE T_PROJECT_ITEM SET ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID, "
                       "ELEMENTTYPEID = :VAR_ELEMENTTYPEID, ELEMENTAVAILID = :VAR_ELEMENTAVAILID, "
                       "V_COUNT_FLOAT = :VAR_V_COUNT_FLOAT, S_TEXT = :VAR_S_TEXT, V_FLAG = :VAR_V_FLAG, "
                       "U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE ID = :VAR_ID"),
        [&](TKVQuery &AUpdate) {
            // U_TIMESTAMP comes from the record, not from the database.
            BindLine(AUpdate, QStringLiteral("VAR_"), ARecord);
            AUpdate.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        });
}

// Only the id returned by INSERT_PROJECT_ITEM becomes the record's key, and only when the insert
// succeeds.
bool KVInsertProjectItem(TdmMain &ADm, TKVProjectItem &ARecord)
{
    quint32 dbid = 0;
    quint32 id = 0;
    const bool ok = KVInsertRecordRow(
        ADm, bkkLocal, QStringLiteral("INSERT_PROJECT_ITEM"),
        QStringLiteral(":I_PROJECTID, :I_ELEMENTTYPEDBID, :I_ELEMENTTYPEID, :I_ELEMENTAVAILID, :I_V_COUNT_FLOAT, "
                       ":I_S_TEXT, :I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            // The owning project is bound separately because BindLine writes only the line's own
            // fields.
            BindUInt(AQuery, QStringLiteral("I_PROJECTID"), ARecord.ProjectId());
            BindLine(AQuery, QStringLiteral("I_"), ARecord);
            // The creation time comes from the record.
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        &dbid, &id);
    if (ok)
        ARecord.SetPKey(id);
    return ok;
}

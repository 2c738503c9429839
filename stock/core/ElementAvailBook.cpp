/*
 * Supplies the stock item list (T_ELEMENT_AVAIL) to the generic book machinery: captions, columns,
 * cell texts and sort keys, and the SQL that counts, reads, re-reads and deletes items. The view
 * mode held by the wrapped list chooses the WHERE condition, the parameters bound for it, and the
 * header record (place, element type or unit) that is read before the rows. LoadData runs
 * everything in one MainWork().Read call. Name and marking searches read their rows at once
 * through a two-part UNION, other views go through the base ReadRows, and a date search with no
 * dates reads nothing. Rows are stored by StoreRow through column handles that ResolveColumns sets
 * from the same query.
 */
#include "stock/core/ElementAvailBook.h"

#include "catalogue/core/ParamValueText.h"
#include "catalogue/core/ValueMagnitude.h"
#include "core/KVImageIndex.h"
#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"
#include "model/RecordHelpers.h"

#include <memory>

namespace {

// The row statement of every view; a view adds its condition.
const char KSelectItems[] =
    "SELECT TEA.ID, TEA.ELEMENTTYPEDBID, TEA.ELEMENTTYPEID, TEA.V_COUNT_FLOAT, TEA.V_NOMINAL, TEA.S_MARKING, "
    "TEA.S_CELL, TEA.S_TEXT, TEA.UNITNOMDBID, TEA.UNITNOMID, TEA.UNITCOUNTDBID, TEA.UNITCOUNTID, TEA.STORAGEID, "
    "TEA.S_TYPENAME, TET.S_TYPENAME AS ELEMENTTYPENAME, TC.ICONID AS ELEMENTTYPEICONID, "
    "TCS.S_TYPENAME AS CASETYPENAME, TU0.S_PREFIX AS UNITNOMPREFIX, TU1.S_PREFIX AS UNITCOUNTPREFIX, "
    "TS.S_NAME AS STORAGENAME, TEA.C_TIMESTAMP, TEA.U_TIMESTAMP "
    "FROM T_ELEMENT_AVAIL TEA "
    "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TEA.ELEMENTTYPEDBID AND TET.ID = TEA.ELEMENTTYPEID "
    "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
    "LEFT JOIN T_CASE TCS ON TCS.DBID = TET.CASEDBID AND TCS.ID = TET.CASEID "
    "LEFT JOIN T_UNIT TU0 ON TU0.DBID = TEA.UNITNOMDBID AND TU0.ID = TEA.UNITNOMID "
    "LEFT JOIN T_UNIT TU1 ON TU1.DBID = TEA.UNITCOUNTDBID AND TU1.ID = TEA.UNITCOUNTID "
    "LEFT JOIN T_STORAGE TS ON TS.ID = TEA.STORAGEID";

// FIRST 1 SKIP 0 limits the result to one row. It gives the place name for the place view's
// caption, and for a revision search with a place it only checks that the place exists.
const char KSelectStorageName[] = "SELECT FIRST 1 SKIP 0 S_NAME FROM T_STORAGE WHERE ID = :VAR_STORAGEID";

// Keys are unsigned in memory and INTEGER in the database: the same 32 bits.
void BindUInt(TKVQuery &AQuery, const QString &AName, quint32 AValue)
{
    // A key above 2^31-1 is bound as a negative int with the same bits. For example, 3000000000 is
    // bound as -1294967296.
    AQuery.SetInt(AName, qint32(AValue));
}

// The revision of an item: U_TIMESTAMP when set, else C_TIMESTAMP.
const char KRevisionBegin[] =
    "((TEA.C_TIMESTAMP >= :VAR_REVDATEBEGIN AND TEA.U_TIMESTAMP IS NULL) OR TEA.U_TIMESTAMP >= :VAR_REVDATEBEGIN)";
// :VAR_REVDATEEND is bound as the day after the end day.
const char KRevisionEnd[] =
    "((TEA.C_TIMESTAMP < :VAR_REVDATEEND AND TEA.U_TIMESTAMP IS NULL) OR TEA.U_TIMESTAMP < :VAR_REVDATEEND)";

// Gives midnight at the start of the day. The end bound uses the next day's midnight, so the whole
// end day is included.
QDateTime StartOfDay(const QDate &ADate)
{
    return QDateTime(ADate, QTime(0, 0));
}

} // namespace

QString KVElementAvailNumberText(double AValue)
{
    return KVGeneralNumberText(AValue);
}

QString KVElementAvailRevisionText(const QDateTime &AMoment)
{
    // A zero moment means the item has no revision. The cell stays empty, and CellSortKey sorts it
    // as 0.
    if (KVIsZeroMoment(AMoment))
        return QString();
    return AMoment.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

QString KVLocalNotFoundText(quint32 AId)
{
    // MissingHeaderText falls back to this for the place-based views, where only the place ID is
    // known.
    return QStringLiteral("Object ID:%1 not found in DataBase").arg(AId);
}

// ---------------------------------------------------------------- making

TKVElementAvailBookData::TKVElementAvailBookData(std::unique_ptr<TKVElementAvailList> AList)
    : FList(std::move(AList))
{
    // The LIKE pattern is built once from the search text. Every count, read and re-read then
    // binds this same pattern in BindSelection.
    if (ListSelectDataMode() == easdmOnElementTypeName)
        FtmpSQLPatternStr = KVSearchPattern(ElementTypeNameStr());
    else if (ListSelectDataMode() == easdmOnMarking)
        FtmpSQLPatternStr = KVSearchPattern(ElementTypeMarkingStr());
}

std::unique_ptr<TKVElementAvailBookData> TKVElementAvailBookData::Create()
{
    // Each factory builds the list for one view mode and wraps it. The constructor then derives
    // the search pattern from that list.
    return std::unique_ptr<TKVElementAvailBookData>(new TKVElementAvailBookData(TKVElementAvailList::Create()));
}

std::unique_ptr<TKVElementAvailBookData> TKVElementAvailBookData::CreateOnTypeName(const QString &ATypeNameStr)
{
    return std::unique_ptr<TKVElementAvailBookData>(
        new TKVElementAvailBookData(TKVElementAvailList::CreateOnTypeName(ATypeNameStr)));
}

std::unique_ptr<TKVElementAvailBookData> TKVElementAvailBookData::CreateOnMarking(const QString &AMarkingStr)
{
    return std::unique_ptr<TKVElementAvailBookData>(
        new TKVElementAvailBookData(TKVElementAvailList::CreateOnMarking(AMarkingStr)));
}

std::unique_ptr<TKVElementAvailBookData> TKVElementAvailBookData::CreateOnStorage(quint32 AStorageId)
{
    return std::unique_ptr<TKVElementAvailBookData>(
        new TKVElementAvailBookData(TKVElementAvailList::CreateOnStorage(AStorageId)));
}

std::unique_ptr<TKVElementAvailBookData> TKVElementAvailBookData::CreateOnElementType(quint32 AElementTypeDBId,
                                                                                     quint32 AElementTypeId)
{
    return std::unique_ptr<TKVElementAvailBookData>(
        new TKVElementAvailBookData(TKVElementAvailList::CreateOnElementType(AElementTypeDBId, AElementTypeId)));
}

std::unique_ptr<TKVElementAvailBookData>
TKVElementAvailBookData::CreateOnNominal(TKVElementAvailNominalSearchType ASearchType, double AValue1,
                                         double AValue2, quint32 AUnitDBId, quint32 AUnitId)
{
    return std::unique_ptr<TKVElementAvailBookData>(new TKVElementAvailBookData(
        TKVElementAvailList::CreateOnNominal(ASearchType, AValue1, AValue2, AUnitDBId, AUnitId)));
}

std::unique_ptr<TKVElementAvailBookData> TKVElementAvailBookData::CreateOnRevDate(const QDate &ABegin,
                                                                                 const QDate &AEnd,
                                                                                 quint32 AStorageId)
{
    return std::unique_ptr<TKVElementAvailBookData>(
        new TKVElementAvailBookData(TKVElementAvailList::CreateOnRevDate(ABegin, AEnd, AStorageId)));
}

// ---------------------------------------------------------------- facts

QString TKVElementAvailBookData::GetSubTitleForSearchNominal() const
{
    const QString first = KVElementAvailNumberText(NominalSearchValue1());
    QString text;
    switch (NominalSearchType()) {
    case eanstEqual: text = QStringLiteral("равно %1").arg(first); break;
    case eanstMoreOrEqual: text = QStringLiteral("больше или равно %1").arg(first); break;
    case eanstLessOrEqual: text = QStringLiteral("меньше или равно %1").arg(first); break;
    case eanstInRange:
        text = QStringLiteral("от %1 до %2").arg(first, KVElementAvailNumberText(NominalSearchValue2()));
        break;
    }
    // A unit ID of 0 means any unit, so no prefix is appended, matching ViewCondition, which then
    // adds no unit test. The prefix itself is the one ReadHeader stored. Example: in-range 1 to 10
    // with prefix "k" gives "от 1 до 10 k".
    if (NominalSearchUnitId() != 0)
        text += QLatin1Char(' ') + NominalSearchUnitPrefix();
    return text;
}

QString TKVElementAvailBookData::GetSubTitleForSearchRevDate() const
{
    const auto date = [](const QDate &ADate) { return KVBookLocale().toString(ADate, QLocale::ShortFormat); };
    // An invalid date leaves that end of the range open. With both ends open the text stays empty,
    // and the view reads no rows.
    const bool begin = RevDateBegin().isValid();
    const bool end = RevDateEnd().isValid();
    QString text;
    if (begin && end)
        text = QStringLiteral("от %1 до %2").arg(date(RevDateBegin()), date(RevDateEnd()));
    else if (begin)
        text = QStringLiteral("больше или равно %1").arg(date(RevDateBegin()));
    else if (end)
        text = QStringLiteral("меньше или равно %1").arg(date(RevDateEnd()));
    if (StorageId() != 0)
        text += QStringLiteral(" * по хранилищу");
    return text;
}

QString TKVElementAvailBookData::WindowCaption() const
{
    const QString stock = QStringLiteral("Наличие элементов");
    // easdmAll breaks out to the bare title. Every other mode puts its subject in front of it.
    switch (ListSelectDataMode()) {
    case easdmAll:
        break;
    case easdmOnStorage:
        return QStringLiteral("%1 (Место хранения) - %2").arg(StorageName(), stock);
    case easdmOnElementType:
        return QStringLiteral("%1 (Тип элемента) - %2").arg(ElementTypeName(), stock);
    case easdmOnElementTypeName:
        return QStringLiteral("%1 - %2").arg(KVSearchCaption(ElementTypeNameStr(), false), stock);
    case easdmOnMarking:
        return QStringLiteral("%1 - %2").arg(KVSearchCaption(ElementTypeMarkingStr(), true), stock);
    case easdmOnNominal:
        return QStringLiteral("%1 (Номинал) - %2").arg(GetSubTitleForSearchNominal(), stock);
    case easdmOnRevDate:
        return QStringLiteral("%1 (Дата ревизии) - %2").arg(GetSubTitleForSearchRevDate(), stock);
    }
    return stock;
}

QList<TKVBookColumn> TKVElementAvailBookData::Columns() const
{
    return {{QStringLiteral("Наименование"), 160, skText},
            {QStringLiteral("Маркировка"), 80, skText},
            {QStringLiteral("Корпус"), 120, skText},
            {QStringLiteral("Количество"), 100, skReal},
            {QStringLiteral("Ед. изм. количества"), 100, skText},
            {QStringLiteral("Номинал"), 100, skMagnitude},
            {QStringLiteral("Ед. изм. номинала"), 100, skText},
            {QStringLiteral("Место хранения"), 120, skText},
            {QStringLiteral("Ячейка"), 60, skText},
            {QStringLiteral("Дата/время ревизии"), 120, skDateTime},
            {QStringLiteral("Примечание"), 160, skText}};
}

TKVLocalConfigKey TKVElementAvailBookData::LocalConfigKey(bool ASelect) const
{
    // Every place and every element type keeps its own arrangement.
    TKVLocalConfigKey key;
    // Select dialogs and windows keep separate arrangements, one per view mode. Place and element
    // type views add the record's key, so place 5 and place 7 each keep their own.
    key.ObjType = ASelect ? lcoElementAvailSelect : lcoElementAvailWindow;
    key.ObjMode = int(ListSelectDataMode());
    key.MatchMode = true;
    if (ListSelectDataMode() == easdmOnStorage) {
        key.ObjId = StorageId();
    } else if (ListSelectDataMode() == easdmOnElementType) {
        key.ObjDBId = ElementTypeDBId();
        key.ObjId = ElementTypeId();
    }
    return key;
}

QString TKVElementAvailBookData::Cell(int ARow, int AColumn) const
{
    // ARow indexes the loaded list directly and is not checked here.
    const TKVElementAvail &item = *FList->Items(ARow);
    switch (AColumn) {
    case colName: return item.ElementTypeName();
    case colMarking: return item.Marking();
    case colCase: return item.CaseTypeName();
    case colCount: return KVElementAvailNumberText(item.Count());
    case colCountUnit: return item.UnitPrefixCount();
    case colNominal:
    case colNominalUnit: {
        if (!item.UsageNominal())
            return QString();
        // With prefixed values on, KVPrefixedUnit picks a symbol and a divisor for this value.
        // Otherwise the stored unit prefix is shown with divisor 1. The nominal column divides by
        // the divisor and the unit column shows the symbol, so the two columns always agree.
        const TKVPrefixedUnit unit = FPrefixedValues ? KVPrefixedUnit(item.Nominal(), item.UnitPrefixNominal())
                                                     : TKVPrefixedUnit{item.UnitPrefixNominal(), 1};
        return AColumn == colNominal ? KVElementAvailNumberText(item.Nominal() / unit.Divisor) : unit.Symbol;
    }
    case colStorage: return item.StorageName();
    case colCell: return item.Cell();
    case colRevision: return KVElementAvailRevisionText(item.RevisionDateTime());
    case colText: return item.Text();
    default: break;
    }
    return QString();
}

TKVBookData::TKVMagnitudeReader TKVElementAvailBookData::MagnitudeReader(int AColumn) const
{
    if (AColumn != colNominal)
        return TKVBookData::MagnitudeReader(AColumn);
    // Nominals of many quantities: each row names its unit.
    auto magnitudes = std::make_shared<TKVMagnitudeColumn>();
    // The reader captures this, so it must not outlive the book data.
    return [this, magnitudes](int ARow) {
        const TKVElementAvail &item = *FList->Items(ARow);
        return item.UsageNominal() ? magnitudes->Read(item.Nominal(), item.UnitPrefixNominal()) : TKVMagnitude();
    };
}

QString TKVElementAvailBookData::NominalText(int ARow, bool APrefixed) const
{
    const TKVElementAvail &item = *FList->Items(ARow);
    if (!item.UsageNominal())
        return QString();
    // Trimming makes a blank prefix count as no unit, so no trailing space is added.
    const QString unit = item.UnitPrefixNominal().trimmed();
    if (APrefixed)
        return KVPrefixedValueText(item.Nominal(), unit);
    return unit.isEmpty() ? KVElementAvailNumberText(item.Nominal())
                          : KVElementAvailNumberText(item.Nominal()) + QLatin1Char(' ') + unit;
}

bool TKVElementAvailBookData::CellSortKey(int ARow, int AColumn, TKVSortKey &AKey) const
{
    const TKVElementAvail &item = *FList->Items(ARow);
    // A value that orders with nothing would break the sort.
    const auto real = [](double AValue) { return qIsNaN(AValue) ? 0.0 : AValue; };
    switch (AColumn) {
    case colCount:
        AKey.Real = real(item.Count());
        return true;
    case colRevision: {
        // Minutes, as KVCellDateTime reads "dd.MM.yyyy hh:mm"; none: 0.
        const QDateTime &moment = item.RevisionDateTime();
        // Seconds are dropped so the order matches the displayed text. Example: 01.01.2000 10:30
        // is Julian day 2451545, giving 2451545×1440 + 10×60 + 30 = 3530225430.
        AKey.Number = KVIsZeroMoment(moment) ? 0
                                             : moment.date().toJulianDay() * 1440 + moment.time().hour() * 60
                                                   + moment.time().minute();
        return true;
    }
    default:
        return false;
    }
}

int TKVElementAvailBookData::UpdateCountAndRevDate(quint32 AId, double ACount, const QDateTime &ARevDateTime)
{
    // Returns the row changed in place. When the item is not in this list, the index is negative
    // and nothing changes.
    const int row = FList->FindIndexByPKey(KVLocalKey(AId));
    if (row >= 0)
        FList->Items(row)->UpdateCountAndRevDate(ACount, ARevDateTime);
    return row;
}

int TKVElementAvailBookData::RowImageList() const
{
    return ilrElementClass;
}

// ---------------------------------------------------------------- statements

bool TKVElementAvailBookData::ViewSearches() const
{
    // A revision date view with neither date searches nothing. LoadData reads no rows for it, and
    // ReloadOne reports every item as not found.
    return ListSelectDataMode() != easdmOnRevDate || RevDateBegin().isValid() || RevDateEnd().isValid();
}

QString TKVElementAvailBookData::ViewCondition() const
{
    // The pattern is cast to a text wide enough for any search string: a
    // pattern longer than the column matches nothing, but must not fail.
    const QString like = QStringLiteral(" LIKE CAST(:VAR_FINDSTR AS VARCHAR(1024)) ESCAPE :VAR_ESCAPESYMBOL)");
    switch (ListSelectDataMode()) {
    case easdmAll:
        return QString();
    case easdmOnElementTypeName:
        // For pattern views only SelectOneSql uses this OR form. Counting and reading go through
        // PatternParts, which yields the same rows.
        return QStringLiteral("((") + KVSearchColumn(QStringLiteral("TET.S_TYPENAME")) + like + QStringLiteral(" OR (")
               + KVSearchColumn(QStringLiteral("TEA.S_TYPENAME")) + like + QLatin1Char(')');
    case easdmOnMarking:
        return QStringLiteral("((") + KVSearchColumn(QStringLiteral("TET.S_MARKING")) + like + QStringLiteral(" OR (")
               + KVSearchColumn(QStringLiteral("TEA.S_MARKING")) + like + QLatin1Char(')');
    case easdmOnStorage:
        return QStringLiteral("(TEA.STORAGEID = :VAR_STORAGEID)");
    case easdmOnElementType:
        return QStringLiteral("(TEA.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TEA.ELEMENTTYPEID = :VAR_ELEMENTTYPEID)");
    case easdmOnNominal: {
        QString condition;
        switch (NominalSearchType()) {
        case eanstEqual: condition = QStringLiteral("TEA.V_NOMINAL = :VAR_NSV1"); break;
        case eanstMoreOrEqual: condition = QStringLiteral("TEA.V_NOMINAL >= :VAR_NSV1"); break;
        case eanstLessOrEqual: condition = QStringLiteral("TEA.V_NOMINAL <= :VAR_NSV1"); break;
        case eanstInRange:
            condition = QStringLiteral("TEA.V_NOMINAL >= :VAR_NSV1 AND TEA.V_NOMINAL <= :VAR_NSV2");
            break;
        }
        if (NominalSearchUnitId() != 0)
            condition += QStringLiteral(" AND TEA.UNITNOMDBID = :VAR_UNITNOMDBID AND TEA.UNITNOMID = :VAR_UNITNOMID");
        return QLatin1Char('(') + condition + QLatin1Char(')');
    }
    case easdmOnRevDate: {
        QStringList terms;
        if (RevDateBegin().isValid())
            terms << QString::fromLatin1(KRevisionBegin);
        if (RevDateEnd().isValid())
            terms << QString::fromLatin1(KRevisionEnd);
        // With both dates open, the condition is never true, and no date parameters are needed.
        if (terms.isEmpty())
            return QStringLiteral("(1 = 0)");
        if (StorageId() != 0)
            terms << QStringLiteral("TEA.STORAGEID = :VAR_STORAGEID");
        return QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    }
    // Reached only for a mode value outside the enum, and it matches nothing.
    return QStringLiteral("(1 = 0)");
}

void TKVElementAvailBookData::BindSelection(TKVQuery &AQuery) const
{
    switch (ListSelectDataMode()) {
    case easdmAll:
        break;
    case easdmOnElementTypeName:
    case easdmOnMarking:
        // Both LIKE parameters are always bound together: the pattern made in the constructor and
        // its escape symbol.
        AQuery.SetText(QStringLiteral("VAR_FINDSTR"), FtmpSQLPatternStr);
        AQuery.SetText(QStringLiteral("VAR_ESCAPESYMBOL"), QString(KVLikeEscapeSymbol));
        break;
    case easdmOnStorage:
        BindUInt(AQuery, QStringLiteral("VAR_STORAGEID"), StorageId());
        break;
    case easdmOnElementType:
        BindUInt(AQuery, QStringLiteral("VAR_ELEMENTTYPEDBID"), ElementTypeDBId());
        BindUInt(AQuery, QStringLiteral("VAR_ELEMENTTYPEID"), ElementTypeId());
        break;
    case easdmOnNominal:
        AQuery.SetDouble(QStringLiteral("VAR_NSV1"), NominalSearchValue1());
        if (NominalSearchType() == eanstInRange)
            AQuery.SetDouble(QStringLiteral("VAR_NSV2"), NominalSearchValue2());
        if (NominalSearchUnitId() != 0) {
            BindUInt(AQuery, QStringLiteral("VAR_UNITNOMDBID"), NominalSearchUnitDBId());
            BindUInt(AQuery, QStringLiteral("VAR_UNITNOMID"), NominalSearchUnitId());
        }
        break;
    case easdmOnRevDate:
        // When no date is set, ViewCondition returns "(1 = 0)", which has no parameters to bind.
        if (!ViewSearches())
            break;
        if (RevDateBegin().isValid())
            AQuery.SetDateTime(QStringLiteral("VAR_REVDATEBEGIN"), StartOfDay(RevDateBegin()));
        if (RevDateEnd().isValid())
            AQuery.SetDateTime(QStringLiteral("VAR_REVDATEEND"), StartOfDay(RevDateEnd().addDays(1)));
        if (StorageId() != 0)
            BindUInt(AQuery, QStringLiteral("VAR_STORAGEID"), StorageId());
        break;
    }
}

bool TKVElementAvailBookData::PatternView() const
{
    return ListSelectDataMode() == easdmOnElementTypeName || ListSelectDataMode() == easdmOnMarking;
}

// The name and marking views read in two parts: the items bound to an
// element type whose column matches (the types are filtered first and their
// items found by key), and the items whose own column matches and whose
// type's does not. The same rows as the OR of the two columns, without
// joining every stock item to its element type: a search of a large stock
// stays short. AHead is what each part selects.
QString TKVElementAvailBookData::PatternParts(const QString &AHead, bool ARowStatement) const
{
    // Marking searches compare S_MARKING, while name searches compare S_TYPENAME, both on the type
    // and on the item.
    const QString column = ListSelectDataMode() == easdmOnMarking ? QStringLiteral("S_MARKING")
                                                                  : QStringLiteral("S_TYPENAME");
    const QString like = QStringLiteral(" LIKE CAST(:VAR_FINDSTR AS VARCHAR(1024)) ESCAPE :VAR_ESCAPESYMBOL");
    const QString stock = QStringLiteral("FROM T_ELEMENT_AVAIL TEA");
    // For row statements, rest holds the joins of KSelectItems after its FROM clause, so both
    // parts return exactly the plain statement's columns. The count statement needs no joins.
    const QString rest = ARowStatement ? QString::fromLatin1(KSelectItems).mid(
                                             QString::fromLatin1(KSelectItems).indexOf(stock) + stock.size())
                                       : QString();
    // "+ 0" keeps the engine from walking the whole stock and looking each
    // item's type up by key: the matching types come first, their items by
    // the index on the element type key.
    const QString bound = AHead
                          + QStringLiteral(" FROM T_ELEMENT_TYPE TETM JOIN T_ELEMENT_AVAIL TEA ON "
                                           "TEA.ELEMENTTYPEDBID = TETM.DBID + 0 AND TEA.ELEMENTTYPEID = TETM.ID + 0")
                          + rest + QStringLiteral(" WHERE ") + KVSearchColumn(QStringLiteral("TETM.") + column) + like;
    // "IS NOT NULL" first: an unknown LIKE would make the engine test the
    // type of every item.
    const QString own = AHead + QLatin1Char(' ') + stock + rest
                        + QStringLiteral(" WHERE TEA.%1 IS NOT NULL AND ").arg(column)
                        + KVSearchColumn(QStringLiteral("TEA.") + column) + like
                        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM T_ELEMENT_TYPE TETX WHERE TETX.DBID = "
                                         "TEA.ELEMENTTYPEDBID AND TETX.ID = TEA.ELEMENTTYPEID AND ")
                        + KVSearchColumn(QStringLiteral("TETX.") + column) + like + QLatin1Char(')');
    // UNION ALL cannot double a row: the second part excludes items whose type matches.
    if (ARowStatement)
        return bound + QStringLiteral(" UNION ALL ") + own;
    // The two COUNT(*) results are summed in one single-row select from RDB$DATABASE, named N like
    // the other count statement.
    return QStringLiteral("SELECT (%1) + (%2) AS N FROM RDB$DATABASE").arg(bound, own);
}

QString TKVElementAvailBookData::CountSql() const
{
    if (PatternView())
        return PatternParts(QStringLiteral("SELECT COUNT(*)"), false);
    const QString condition = ViewCondition();
    if (condition.isEmpty())
        return QStringLiteral("SELECT COUNT(TEA.ID) AS N FROM T_ELEMENT_AVAIL TEA");
    return QStringLiteral("SELECT COUNT(TEA.ID) AS N FROM T_ELEMENT_AVAIL TEA WHERE ") + condition;
}

QString TKVElementAvailBookData::SelectAllSql() const
{
    const QString sql = QString::fromLatin1(KSelectItems);
    if (PatternView()) {
        // The head is KSelectItems' select list without FROM and joins. PatternParts puts those
        // back into each part.
        const QString head = sql.left(sql.indexOf(QStringLiteral(" FROM T_ELEMENT_AVAIL TEA")));
        return PatternParts(head, true);
    }
    const QString condition = ViewCondition();
    return condition.isEmpty() ? sql : sql + QStringLiteral(" WHERE ") + condition;
}

QString TKVElementAvailBookData::SelectOneSql() const
{
    QString sql = QString::fromLatin1(KSelectItems);
    // Inserted after the 7 characters of "SELECT ", giving "SELECT FIRST 1 SKIP 0 TEA.ID, …".
    sql.insert(int(qstrlen("SELECT ")), QStringLiteral("FIRST 1 SKIP 0 "));
    sql += QStringLiteral(" WHERE TEA.ID = :VAR_ID");
    const QString condition = ViewCondition();
    // Because the view condition is kept, re-reading an item that no longer fits the view returns
    // no row.
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND ") + condition;
    return sql;
}

QStringList TKVElementAvailBookData::DeleteReferenceTests() const
{
    // Returns one row when any project item refers to the stock item bound to VAR_ID.
    return {QStringLiteral(
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT ID FROM T_PROJECT_ITEM WHERE ELEMENTAVAILID = :VAR_ID)")};
}

QString TKVElementAvailBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_ELEMENT_AVAIL WHERE ID = :VAR_ID");
}

void TKVElementAvailBookData::ResolveColumns(const TKVQuery &AQuery)
{
    TColumns &c = FColumns;
    // Resolved once per query. StoreRow reads every row of that query through these handles.
    c.Key = KVResolveKeyFields(AQuery, KeyKind());
    c.ElementTypeDBId = AQuery.Field(QStringLiteral("ELEMENTTYPEDBID"));
    c.ElementTypeId = AQuery.Field(QStringLiteral("ELEMENTTYPEID"));
    c.Count = AQuery.Field(QStringLiteral("V_COUNT_FLOAT"));
    c.Nominal = AQuery.Field(QStringLiteral("V_NOMINAL"));
    c.Marking = AQuery.Field(QStringLiteral("S_MARKING"));
    c.Cell = AQuery.Field(QStringLiteral("S_CELL"));
    c.Text = AQuery.Field(QStringLiteral("S_TEXT"));
    c.UnitNomDBId = AQuery.Field(QStringLiteral("UNITNOMDBID"));
    c.UnitNomId = AQuery.Field(QStringLiteral("UNITNOMID"));
    c.UnitCountDBId = AQuery.Field(QStringLiteral("UNITCOUNTDBID"));
    c.UnitCountId = AQuery.Field(QStringLiteral("UNITCOUNTID"));
    c.StorageId = AQuery.Field(QStringLiteral("STORAGEID"));
    c.TypeName = AQuery.Field(QStringLiteral("S_TYPENAME"));
    c.ElementTypeName = AQuery.Field(QStringLiteral("ELEMENTTYPENAME"));
    c.IconId = AQuery.Field(QStringLiteral("ELEMENTTYPEICONID"));
    c.CaseName = AQuery.Field(QStringLiteral("CASETYPENAME"));
    c.UnitNomPrefix = AQuery.Field(QStringLiteral("UNITNOMPREFIX"));
    c.UnitCountPrefix = AQuery.Field(QStringLiteral("UNITCOUNTPREFIX"));
    c.StorageName = AQuery.Field(QStringLiteral("STORAGENAME"));
    c.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    c.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
}

bool TKVElementAvailBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // An item bound to an element type shows that type's name, and an unbound item shows its own
    // S_TYPENAME.
    const bool bound = !AQuery.IsNull(c.ElementTypeId);
    const QString name = bound ? AQuery.AsString(c.ElementTypeName) : AQuery.AsString(c.TypeName);
    // -1 marks no icon, for example when the left joins found no type or class.
    const qint32 icon = AQuery.IsNull(c.IconId) ? -1 : qint32(AQuery.AsInt(c.IconId));
    // A NULL nominal stays an empty optional rather than becoming 0.
    const TKVOptionalNumber nominal =
        AQuery.IsNull(c.Nominal) ? TKVOptionalNumber() : TKVOptionalNumber(AQuery.AsDouble(c.Nominal));
    return KVStoreLocalRow(*FList, AQuery, AStore, c.Key, AQuery.AsUInt(c.ElementTypeDBId),
                           AQuery.AsUInt(c.ElementTypeId), AQuery.AsUInt(c.UnitNomDBId), AQuery.AsUInt(c.UnitNomId),
                           AQuery.AsUInt(c.UnitCountDBId), AQuery.AsUInt(c.UnitCountId), AQuery.AsUInt(c.StorageId),
                           nominal, AQuery.AsDouble(c.Count), AQuery.AsString(c.Marking), AQuery.AsString(c.Cell),
                           AQuery.AsString(c.Text), AQuery.AsDateTime(c.Created), AQuery.AsDateTime(c.Updated),
                           quint32(0), quint32(0), QString(), name, icon, AQuery.AsString(c.UnitNomPrefix),
                           AQuery.AsString(c.UnitCountPrefix), AQuery.AsString(c.StorageName),
                           AQuery.AsString(c.CaseName));
}

// ---------------------------------------------------------------- loading

bool TKVElementAvailBookData::ReadHeader(TKVWork &AWork)
{
    // Runs one single-row lookup: binds, opens, hands the first column's text (empty when nothing
    // is found) to AName, and returns whether a row came.
    const auto readName = [&AWork](const QString &ASql, const std::function<void(TKVQuery &)> &ABind,
                                   const std::function<void(const QString &)> &AName) {
        TKVQuery &query = AWork.Query(ASql);
        ABind(query);
        query.Open();
        const bool found = !query.Eof();
        AName(found ? query.AsString(query.FieldName(0)) : QString());
        query.Close();
        return found;
    };
    switch (ListSelectDataMode()) {
    case easdmOnStorage:
    case easdmOnRevDate:
        // A revision search without a place has no header to read.
        if (ListSelectDataMode() == easdmOnRevDate && StorageId() == 0)
            return true;
        return readName(
            QString::fromLatin1(KSelectStorageName),
            [this](TKVQuery &AQuery) { BindUInt(AQuery, QStringLiteral("VAR_STORAGEID"), StorageId()); },
            [this](const QString &AName) {
                // The revision search only checks that the place exists. Only the place view keeps
                // the name, for its caption.
                if (ListSelectDataMode() == easdmOnStorage)
                    FList->SetStorageName(StorageId(), AName);
            });
    case easdmOnElementType:
        return readName(
            QStringLiteral("SELECT FIRST 1 SKIP 0 S_TYPENAME FROM T_ELEMENT_TYPE WHERE DBID = :VAR_ELEMENTTYPEDBID "
                           "AND ID = :VAR_ELEMENTTYPEID"),
            [this](TKVQuery &AQuery) {
                BindUInt(AQuery, QStringLiteral("VAR_ELEMENTTYPEDBID"), ElementTypeDBId());
                BindUInt(AQuery, QStringLiteral("VAR_ELEMENTTYPEID"), ElementTypeId());
            },
            [this](const QString &AName) { FList->SetElementTypeName(ElementTypeDBId(), ElementTypeId(), AName); });
    case easdmOnNominal:
        // With no unit chosen, there is nothing to look up and no prefix is shown.
        if (NominalSearchUnitId() == 0)
            return true;
        return readName(
            QStringLiteral("SELECT FIRST 1 SKIP 0 S_PREFIX FROM T_UNIT WHERE DBID = :VAR_UNITDBID AND ID = :VAR_UNITID"),
            [this](TKVQuery &AQuery) {
                BindUInt(AQuery, QStringLiteral("VAR_UNITDBID"), NominalSearchUnitDBId());
                BindUInt(AQuery, QStringLiteral("VAR_UNITID"), NominalSearchUnitId());
            },
            [this](const QString &AName) { FList->SetNominalSearchUnitPrefix(KVSmallName(AName)); });
    case easdmAll:
    case easdmOnElementTypeName:
    case easdmOnMarking:
        break;
    }
    return true;
}

QString TKVElementAvailBookData::MissingHeaderText() const
{
    switch (ListSelectDataMode()) {
    case easdmOnElementType:
        return KVBookText::NotFound(ElementTypeDBId(), ElementTypeId());
    case easdmOnNominal:
        return KVBookText::NotFound(NominalSearchUnitDBId(), NominalSearchUnitId());
    default:
        break;
    }
    // Place and revision views end here and report the place ID.
    return KVLocalNotFoundText(StorageId());
}

// A search finds few rows, and counting them first would cost as much as
// reading them: the rows are read at once, and the progress range is the
// number read.
void TKVElementAvailBookData::ReadPatternRows(TKVWork &AWork, IKVProgress &AProgress)
{
    // The range starts at zero because the total is not known until every row is read.
    AProgress.InitProgress(0, 0, witLoading, 0);
    TKVQuery &query = AWork.Query(SelectAllSql());
    BindSelection(query);
    ResolveColumns(query);
    int row = 0;
    for (query.Open(); !query.Eof(); query.Next()) {
        StoreRow(query, rsAppend);
        // The count read so far is reported every 100 rows.
        if (++row % 100 == 0)
            AProgress.ChangeProgress(row);
    }
    query.Close();
    // Once reading ends, the range is set to the number of rows read, showing it full.
    AProgress.InitProgress(0, row, witLoading, row);
}

bool TKVElementAvailBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    // Clearing first means that a missing connection leaves an empty list.
    Clear();
    // The option is read on every load, so a change shows on the next reload.
    FPrefixedValues = ADm.Options().PrefixedValues;
    if (!ADm.GetDBConnected())
        return false;
    bool missing = false;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        // The rows are still read when the header record is missing. Only a message follows.
        missing = !ReadHeader(AWork);
        if (PatternView())
            ReadPatternRows(AWork, AProgress);
        else if (ViewSearches())
            ReadRows(AWork, AProgress);
        else
            AProgress.InitProgress(0, 0, witLoading, 0);
    });
    // The rows read before an error stay: the window keeps what it loaded.
    if (missing)
        KVBookMessages(ADm).ShowMessage(MissingHeaderText(), mtError, mbOK);
    // The result reports the read itself. A missing header only adds the error message.
    return ok;
}

TKVBookResult TKVElementAvailBookData::ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId, bool *AAppended)
{
    if (AAppended)
        *AAppended = false;
    // ID 0 names no saved record, so there is nothing to re-read.
    if (AId == 0 || !ADm.GetDBConnected())
        return brFailed;
    if (!ViewSearches())
        return brNotFound;
    return TKVBookData::ReloadOne(ADm, ADBId, AId, AAppended);
}

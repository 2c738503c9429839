/*
 * Loads element types into a list book in one of several selection modes: by name or marking
 * pattern, by class (optionally with its base parameters as extra columns), by maker, or by
 * parametric search. ModeCondition and BindSelection give the count, all-rows and one-row
 * statements the same WHERE text and bindings, and StoreRow turns each row into a record. When
 * base-parameter columns exist, parameter values are read in blocks and attached to the loaded
 * records. A search either joins a prepared statement, filters rows by found keys, or tests the
 * criteria in memory. LoadData and ReloadOne each run their reads as one read work.
 */
#include "catalogue/core/ElementTypeBook.h"

#include "catalogue/core/ClassCounts.h"
#include "catalogue/core/ParamValueText.h"
#include "catalogue/core/UnitScale.h"
#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"
#include "model/CatalogueLists.h"
#include "model/RecordHelpers.h"

#include <QSet>

#include <memory>

namespace {

// Base parameters per statement of the parameter values: the statements
// stay short whatever the class defines.
constexpr int KVBaseParamBlock = 50;
// Element types whose parameter values one statement reads by their keys.
constexpr int KVElementTypeBlock = 100;

// The class, case and maker are LEFT JOINed, so an element type whose class, case or maker is gone
// still loads, with empty names. SelectAllSql replaces the exact text "FROM T_ELEMENT_TYPE TET",
// and SelectOneSql inserts after "SELECT ", so both pieces must stay as written here.
const char KSelectElementTypes[] =
    "SELECT TET.DBID, TET.ID, TET.CLASSDBID, TET.CLASSID, TET.CASEDBID, TET.CASEID, TET.MAKERDBID, TET.MAKERID, "
    "TET.S_TYPENAME, TET.S_MARKING, TET.S_DESCRIPTION, TET.C_TIMESTAMP, TET.U_TIMESTAMP, TET.R_TIMESTAMP, "
    "TC.ICONID AS CLASSICONID, TC.S_NAME AS CLASSNAME, TCS.S_TYPENAME AS CASENAME, TM.S_NAME AS MAKERNAME "
    "FROM T_ELEMENT_TYPE TET "
    "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
    "LEFT JOIN T_CASE TCS ON TCS.DBID = TET.CASEDBID AND TCS.ID = TET.CASEID "
    "LEFT JOIN T_MAKER TM ON TM.DBID = TET.MAKERDBID AND TM.ID = TET.MAKERID";

// The values of parameters; the unit symbols come from T_UNIT read once
// (FUnitPrefixes), which costs far less than a join on every row.
const char KSelectParamValues[] =
    "SELECT TPR.DBID, TPR.ID, TPR.ELEMENTTYPEDBID, TPR.ELEMENTTYPEID, TPR.BASEPARAMDBID, TPR.BASEPARAMID, "
    "TPR.UNITDBID, TPR.UNITID, TPR.V_MINVAL, TPR.V_TYPEVAL, TPR.V_MAXVAL, TPR.S_STRVAL, TPR.V_BOOLVAL, TPR.V_FLAG "
    "FROM T_PARAM TPR WHERE ";

// Converts a statement constant to QString as Latin-1. The constants here hold only ASCII text.
QString Sql(const char *AText)
{
    return QString::fromLatin1(AText);
}

// Keys are unsigned in memory and INTEGER in the database: the same 32 bits.
void BindUInt(TKVQuery &AQuery, const QString &AName, quint32 AValue)
{
    // The cast keeps the bit pattern, so a key above 0x7fffffff binds as a negative INTEGER. For
    // example, 0x80000001 binds as -2147483647.
    AQuery.SetInt(AName, qint32(AValue));
}

// "(TPR.BASEPARAMDBID = :VAR_BPDBID_1 AND TPR.BASEPARAMID = :VAR_BPID_1) OR ..."
// for the base parameters AFirst .. ALast - 1: the keys are bound, never
// written into the text.
QString BaseParamCondition(int AFirst, int ALast)
{
    // The numbering restarts at 1 for every block, so the parameter names match the ones
    // BindBaseParamCondition binds for the same AFirst and ALast. For example, AFirst=50 and
    // ALast=53 give the three terms _1, _2 and _3.
    QStringList terms;
    for (int i = AFirst; i < ALast; ++i) {
        terms << QStringLiteral("(TPR.BASEPARAMDBID = :VAR_BPDBID_%1 AND TPR.BASEPARAMID = :VAR_BPID_%1)")
                     .arg(i - AFirst + 1);
    }
    return terms.join(QStringLiteral(" OR "));
}

quint32 KeyDBId(TKVPKey AKey)
{
    // Splits a catalogue key into its two halves: the high 32 bits here, the low 32 bits in KeyId.
    // These are the DBID and ID halves that the binders send separately.
    return quint32(AKey >> 32);
}

quint32 KeyId(TKVPKey AKey)
{
    return quint32(AKey & 0xffffffffu);
}

void BindBaseParamCondition(TKVQuery &AQuery, const std::vector<TKVPKey> &AKeys, int AFirst, int ALast)
{
    for (int i = AFirst; i < ALast; ++i) {
        // n follows the same 1-based numbering as BaseParamCondition, and AKeys is indexed by the
        // absolute position i.
        const int n = i - AFirst + 1;
        BindUInt(AQuery, QStringLiteral("VAR_BPDBID_%1").arg(n), KeyDBId(AKeys[size_t(i)]));
        BindUInt(AQuery, QStringLiteral("VAR_BPID_%1").arg(n), KeyId(AKeys[size_t(i)]));
    }
}

} // namespace

// ---------------------------------------------------------------- helpers

QString KVElementTypeDescriptionLine(const QString &ADescription)
{
    // Cuts the description at its first CR or LF and appends "...". For example, "ab\ncd" becomes
    // "ab...". A break that is the very last character leaves the text whole, so "ab\n" stays
    // unchanged.
    const qsizetype size = ADescription.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = ADescription.at(i);
        if (c == u'\r' || c == u'\n')
            return i == size - 1 ? ADescription : ADescription.left(i) + QStringLiteral("...");
    }
    return ADescription;
}

QString KVBaseParamCellText(const TKVBaseParam &ABaseParam, const TKVElementTypeParam &AParam)
{
    // The column caption names the base parameter's unit; a value in that
    // unit shows the number alone.
    const bool sameUnit = AParam.UnitDBId == ABaseParam.UnitDBId() && AParam.UnitId == ABaseParam.UnitId();
    // A value with no unit, or with the column's own unit, is shown without its unit. Only a value
    // in a different unit shows it.
    const bool showUnit = AParam.UnitId != 0 && !sameUnit;
    return KVParamValueText(AParam, ABaseParam.SelectValueType(), showUnit);
}

TKVPrefixedParamText KVBaseParamCell(const TKVBaseParam &ABaseParam, const TKVElementTypeParam &AParam,
                                     bool APrefixed)
{
    // In unprefixed display, or for a value without a unit, the plain cell text is returned
    // together with the value's own prefix (empty without a unit). Otherwise the text is made
    // relative to the column's unit prefix.
    if (!APrefixed || AParam.UnitId == 0)
        return {KVBaseParamCellText(ABaseParam, AParam), AParam.UnitId != 0 ? AParam.UnitPrefix : QString()};
    return KVPrefixedParamValueText(AParam, ABaseParam.SelectValueType(),
                                    ABaseParam.UnitId() != 0 ? ABaseParam.UnitPrefix() : QString());
}

QString KVBaseParamColumnCaption(const TKVBaseParam &ABaseParam)
{
    // Gives "Name (prefix)" when the base parameter has a unit, otherwise the bare name. A " *" is
    // appended when SBP() is true.
    QString caption = ABaseParam.UnitId() != 0
                          ? QStringLiteral("%1 (%2)").arg(ABaseParam.Name(), ABaseParam.UnitPrefix())
                          : ABaseParam.Name();
    if (ABaseParam.SBP())
        caption += QStringLiteral(" *");
    return caption;
}

QString KVParamSearchCriterionText(const TKVParamSearchData &ACriterion)
{
    // Most criterion kinds need only the first number, so it is formatted once. A search type
    // outside these cases yields an empty text.
    const QString first = KVGeneralNumberText(ACriterion.Float1Val);
    switch (ACriterion.SearchType) {
    case pstNumeric:
        return QStringLiteral("равно %1").arg(first);
    case pstGoENumeric:
        return QStringLiteral("больше или равно %1").arg(first);
    case pstLoENumeric:
        return QStringLiteral("меньше или равно %1").arg(first);
    case pstNumericInRange:
        return QStringLiteral("от %1 до %2").arg(first, KVGeneralNumberText(ACriterion.Float2Val));
    case pstSubString:
        return QStringLiteral("содержит \" %1 \"").arg(ACriterion.StrVal);
    case pstLogic:
        return QStringLiteral("содержит логическое значение \" %1 \"").arg(KVYesNo(ACriterion.LogicVal));
    case pstAny:
        return QStringLiteral("содержит любое значение");
    case pstAllowsValue:
        return QStringLiteral("допускает значение %1").arg(first);
    case pstRangeOverlaps:
        return QStringLiteral("диапазон пересекается с %1…%2").arg(first, KVGeneralNumberText(ACriterion.Float2Val));
    }
    return QString();
}

QStringList KVBaseParamInfoLines(const TKVBaseParam &ABaseParam, const TKVParamSearchList *AParamSearchList)
{
    // Always returns four lines: caption, description, value-type caption, and the criterion text.
    // The criterion is the last one in the list for this base parameter; with no list or no
    // criterion, the fourth line is empty.
    const TKVParamSearchData *criterion =
        AParamSearchList ? AParamSearchList->LastItemByPKey(ABaseParam.DBId(), ABaseParam.Id()) : nullptr;
    return {KVBaseParamColumnCaption(ABaseParam), ABaseParam.Description(),
            KVSelectValueTypeCaption(ABaseParam.SelectValueType()),
            criterion ? KVParamSearchCriterionText(*criterion) : QString()};
}

// ---------------------------------------------------------------- creation

TKVElementTypeBookData::TKVElementTypeBookData(std::unique_ptr<TKVElementTypeList> AList)
    : FElementTypeList(std::move(AList))
{
}

std::unique_ptr<TKVElementTypeBookData> TKVElementTypeBookData::CreateOnTypeName(const QString &ATypeNameStr)
{
    std::unique_ptr<TKVElementTypeBookData> data(
        new TKVElementTypeBookData(TKVElementTypeList::CreateOnTypeName(ATypeNameStr)));
    // Keeps the LIKE pattern made from the search text; BindSelection binds it as VAR_FINDSTR in
    // both text modes.
    data->FtmpSQLPatternStr = KVSearchPattern(ATypeNameStr);
    return data;
}

std::unique_ptr<TKVElementTypeBookData> TKVElementTypeBookData::CreateOnMarking(const QString &AMarkingStr)
{
    std::unique_ptr<TKVElementTypeBookData> data(
        new TKVElementTypeBookData(TKVElementTypeList::CreateOnMarking(AMarkingStr)));
    data->FtmpSQLPatternStr = KVSearchPattern(AMarkingStr);
    return data;
}

std::unique_ptr<TKVElementTypeBookData> TKVElementTypeBookData::CreateOnClass(quint32 AETClassDBId,
                                                                              quint32 AETClassId, bool AViewBaseParam)
{
    std::unique_ptr<TKVElementTypeBookData> data(
        new TKVElementTypeBookData(TKVElementTypeList::CreateOnClass(AETClassDBId, AETClassId, AViewBaseParam)));
    // FBPList exists only when base parameters are viewed. Its presence is what adds the extra
    // columns and the value loading.
    if (AViewBaseParam)
        data->FBPList = std::make_unique<TKVBaseParamList>(AETClassDBId, AETClassId);
    return data;
}

std::unique_ptr<TKVElementTypeBookData> TKVElementTypeBookData::CreateOnMaker(quint32 AMakerDBId, quint32 AMakerId)
{
    return std::unique_ptr<TKVElementTypeBookData>(
        new TKVElementTypeBookData(TKVElementTypeList::CreateOnMaker(AMakerDBId, AMakerId)));
}

std::unique_ptr<TKVElementTypeBookData>
TKVElementTypeBookData::CreateOnParamSearch(const TKVParamSearchList *AParamSearchList)
{
    std::unique_ptr<TKVElementTypeBookData> data(
        new TKVElementTypeBookData(TKVElementTypeList::CreateOnParamSearch()));
    // The criteria are assigned into a list this book owns. FBPList is then made for the search's
    // class, so a parametric search always has base-parameter columns to test and show.
    data->FParamSearchList = std::make_unique<TKVParamSearchList>();
    data->FParamSearchList->Assign(AParamSearchList);
    data->FBPList = std::make_unique<TKVBaseParamList>(data->FParamSearchList->PSClassDBId(),
                                                       data->FParamSearchList->PSClassId());
    return data;
}

// ---------------------------------------------------------------- facts

QString TKVElementTypeBookData::WindowCaption() const
{
    // For a maker the caption is "<maker> (Производитель) - Типы элементов". The supplier mode
    // falls through to the bare "Типы элементов".
    const QString types = QStringLiteral("Типы элементов");
    switch (ListSelectDataMode()) {
    case etsdmOnElementTypeName:
        return QStringLiteral("%1 - %2").arg(KVSearchCaption(ElementTypeNameStr(), false), types);
    case etsdmOnMarking:
        return QStringLiteral("%1 - %2").arg(KVSearchCaption(ElementMarkingStr(), true), types);
    case etsdmOnClass:
    case etsdmOnClassWithBaseParam:
        return QStringLiteral("%1 - %2").arg(ETClassName(), types);
    case etsdmOnMaker:
        return QStringLiteral("%1 (Производитель) - %2").arg(MakerName(), types);
    case etsdmOnParamSearch:
        return QStringLiteral("%1 - Параметрический поиск").arg(types);
    case etsdmOnSupplier:
        break;
    }
    return types;
}

QList<TKVBookColumn> TKVElementTypeBookData::Columns() const
{
    // The fixed columns come first; ColumnBaseParam subtracts FixedColumnCount, so base-parameter
    // columns follow these in FBPList order.
    QList<TKVBookColumn> columns = {{QStringLiteral("Наименование"), 160, skText},
                                    {QStringLiteral("Маркировка"), 80, skText},
                                    {QStringLiteral("Описание"), 200, skText},
                                    {QStringLiteral("Корпус"), 120, skText},
                                    {QStringLiteral("Производитель"), 160, skText}};
    if (FBPList) {
        // Width 0: as wide as the caption (the frame measures it).
        FBPList->ForEach([&columns](const TKVBaseParam &AParam) {
            // The appended columns keep FBPList's order, which is the same index ColumnBaseParam
            // uses to map a column back to its base parameter.
            columns.append({KVBaseParamColumnCaption(AParam), 0, skMagnitude});
        });
    }
    return columns;
}

TKVLocalConfigKey TKVElementTypeBookData::LocalConfigKey(bool ASelect) const
{
    TKVLocalConfigKey key;
    // Layouts are kept apart for the select and window forms and for each mode. Only
    // class-with-base-parameters and maker modes add the object's key, because there the columns
    // or content differ per object. Other modes leave the object key at its default.
    key.ObjType = ASelect ? lcoElementTypeSelect : lcoElementTypeWindow;
    key.ObjMode = int(ListSelectDataMode());
    key.MatchMode = true;
    if (ListSelectDataMode() == etsdmOnClassWithBaseParam) {
        key.ObjDBId = ETClassDBId();
        key.ObjId = ETClassId();
    } else if (ListSelectDataMode() == etsdmOnMaker) {
        key.ObjDBId = MakerDBId();
        key.ObjId = MakerId();
    }
    return key;
}

QString TKVElementTypeBookData::ExportTitle() const
{
    const TKVElementTypeListSelectDataMode mode = ListSelectDataMode();
    // Only the two class modes export under a title (the class name); all other modes give an
    // empty title.
    return mode == etsdmOnClass || mode == etsdmOnClassWithBaseParam ? ETClassName() : QString();
}

const TKVBaseParam *TKVElementTypeBookData::ColumnBaseParam(int AColumn) const
{
    // The column at FixedColumnCount maps to base parameter 0. A fixed column, a column past the
    // list, or a book without FBPList gives null, which Cell and MagnitudeReader treat as "no base
    // parameter".
    const int index = AColumn - FixedColumnCount;
    if (!FBPList || index < 0 || index >= FBPList->Count())
        return nullptr;
    return FBPList->Items(index);
}

QString TKVElementTypeBookData::Cell(int ARow, int AColumn) const
{
    // Columns 0–4 come straight from the record. Any later column shows the record's value for
    // that column's base parameter; a row with no such value, or a column without a base
    // parameter, is empty.
    const TKVElementType *record = FElementTypeList->Items(ARow);
    switch (AColumn) {
    case 0:
        return record->TypeName();
    case 1:
        return record->Marking();
    case 2:
        return record->Description();
    case 3:
        return record->CaseName();
    case 4:
        return record->MakerName();
    default:
        break;
    }
    const TKVBaseParam *baseParam = ColumnBaseParam(AColumn);
    if (!baseParam)
        return QString();
    const TKVElementTypeParam *param = record->GetParamByBaseParamPKey(baseParam->DBId(), baseParam->Id());
    return param ? KVBaseParamCell(*baseParam, *param, FPrefixedValues).Text : QString();
}

TKVBookData::TKVMagnitudeReader TKVElementTypeBookData::MagnitudeReader(int AColumn) const
{
    const TKVBaseParam *baseParam = ColumnBaseParam(AColumn);
    // Columns that are not base parameters keep the base class's reader.
    if (!baseParam)
        return TKVBookData::MagnitudeReader(AColumn);
    // The base parameters are read only by a load, after which the reader
    // is asked for again; re-reading one row leaves them in place.
    auto magnitudes =
        std::make_shared<TKVMagnitudeColumn>(baseParam->UnitId() != 0 ? baseParam->UnitPrefix() : QString());
    // The first number of a cell is read from the values, not from its
    // text: no text is made for a sort. The magnitude is the same whatever
    // prefix the cell is shown with.
    const TKVSelectValueType selectValueType = baseParam->SelectValueType();
    // The reader holds this and the base parameter pointer, so it is valid only until FBPList is
    // re-read. That is why the existing comment asks for the reader again after a load.
    return [this, baseParam, selectValueType, magnitudes](int ARow) {
        const TKVElementTypeParam *param =
            FElementTypeList->Items(ARow)->GetParamByBaseParamPKey(baseParam->DBId(), baseParam->Id());
        if (!param)
            return TKVMagnitude();
        static const QString noUnit;
        // The magnitude column carries the column's unit prefix; each value passes its own prefix,
        // or an empty one when it has no unit.
        return magnitudes->Read(KVParamFirstNumber(*param, selectValueType),
                                param->UnitId != 0 ? param->UnitPrefix : noUnit);
    };
}

// ---------------------------------------------------------------- statements

bool TKVElementTypeBookData::ModeHasCondition() const
{
    // Only the supplier mode has no condition. ReloadOne then reads nothing and returns
    // brNotFound.
    return ListSelectDataMode() != etsdmOnSupplier;
}

quint32 TKVElementTypeBookData::BPClassDBId() const
{
    // In a parametric search the class comes from the criteria list; otherwise it is the element
    // type list's class. The same source serves binding, base-parameter reading and subclass
    // lookup.
    return FParamSearchList ? FParamSearchList->PSClassDBId() : ETClassDBId();
}

quint32 TKVElementTypeBookData::BPClassId() const
{
    return FParamSearchList ? FParamSearchList->PSClassId() : ETClassId();
}

QString TKVElementTypeBookData::ModeCondition(bool AQualified) const
{
    // "TET." is needed whenever the statement uses the alias TET, as SelectAllSql, SelectOneSql
    // and the search join do. The plain count in CountSql has no alias, so it uses unqualified
    // names.
    const QString q = AQualified ? QStringLiteral("TET.") : QString();
    // The pattern is cast to a text wide enough for any search string: a
    // pattern longer than the column can match nothing, but must not fail.
    const QString like = QStringLiteral(" LIKE CAST(:VAR_FINDSTR AS VARCHAR(1024)) ESCAPE :VAR_ESCAPESYMBOL");
    switch (ListSelectDataMode()) {
    case etsdmOnElementTypeName:
        return KVSearchColumn(q + QStringLiteral("S_TYPENAME")) + like;
    case etsdmOnMarking:
        return KVSearchColumn(q + QStringLiteral("S_MARKING")) + like;
    case etsdmOnParamSearch:
        // With two subclasses the text is "((…:VAR_CLASSID) OR (…_1) OR (…_2))". The outer
        // parentheses keep the OR together when SelectOneSql joins it to its key test with AND.
        if (SearchesSubclasses() && !FSubclasses.empty()) {
            QStringList classes{QStringLiteral("(%1CLASSDBID = :VAR_CLASSDBID AND %1CLASSID = :VAR_CLASSID)").arg(q)};
            for (size_t i = 0; i < FSubclasses.size(); ++i)
                classes << QStringLiteral("(%1CLASSDBID = :VAR_SUBCLASSDBID_%2 AND %1CLASSID = :VAR_SUBCLASSID_%2)")
                               .arg(q)
                               .arg(i + 1);
            return QStringLiteral("(") + classes.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        }
        // A search without subclasses, or whose class has no descendants, matches the class alone.
        return QStringLiteral("%1CLASSDBID = :VAR_CLASSDBID AND %1CLASSID = :VAR_CLASSID").arg(q);
    case etsdmOnClass:
    case etsdmOnClassWithBaseParam:
        return QStringLiteral("%1CLASSDBID = :VAR_CLASSDBID AND %1CLASSID = :VAR_CLASSID").arg(q);
    case etsdmOnMaker:
        return QStringLiteral("%1MAKERDBID = :VAR_MAKERDBID AND %1MAKERID = :VAR_MAKERID").arg(q);
    case etsdmOnSupplier:
        break;
    }
    // The supplier view is not offered by this list: it selects nothing.
    return QStringLiteral("1 = 0");
}

void TKVElementTypeBookData::BindSelection(TKVQuery &AQuery) const
{
    switch (ListSelectDataMode()) {
    case etsdmOnElementTypeName:
    case etsdmOnMarking:
        AQuery.SetText(QStringLiteral("VAR_FINDSTR"), FtmpSQLPatternStr);
        // Both text modes bind the pattern and the escape character used by the LIKE in
        // ModeCondition.
        AQuery.SetText(QStringLiteral("VAR_ESCAPESYMBOL"), QString(KVLikeEscapeSymbol));
        break;
    case etsdmOnClass:
    case etsdmOnClassWithBaseParam:
    case etsdmOnParamSearch:
        BindUInt(AQuery, QStringLiteral("VAR_CLASSDBID"), BPClassDBId());
        BindUInt(AQuery, QStringLiteral("VAR_CLASSID"), BPClassId());
        // The subclass parameters are numbered from 1 in FSubclasses order, as ModeCondition names
        // them. With no subclasses the loop binds nothing, matching a condition that has none.
        if (SearchesSubclasses()) {
            for (size_t i = 0; i < FSubclasses.size(); ++i) {
                BindUInt(AQuery, QStringLiteral("VAR_SUBCLASSDBID_%1").arg(i + 1), KeyDBId(FSubclasses[i]));
                BindUInt(AQuery, QStringLiteral("VAR_SUBCLASSID_%1").arg(i + 1), KeyId(FSubclasses[i]));
            }
        }
        // Binds only what the query holds: the statement of one row (a
        // re-read) has no search in it.
        if (SearchesByStatement())
            FSearchStatement->Bind(AQuery);
        break;
    case etsdmOnMaker:
        BindUInt(AQuery, QStringLiteral("VAR_MAKERDBID"), MakerDBId());
        BindUInt(AQuery, QStringLiteral("VAR_MAKERID"), MakerId());
        break;
    case etsdmOnSupplier:
        break;
    }
}

TKVParamSearchStatement &KVParamSearchStatement()
{
    // A single statement object shared by every book. Its Prepare member may be empty, so LoadData
    // tests it before calling.
    static TKVParamSearchStatement statement;
    return statement;
}

bool TKVElementTypeBookData::SearchesByStatement() const
{
    // True only for a prepared statement that works through its SQL, not through a found-key set.
    // Only then do the count and all-rows statements join SearchJoin's text.
    return FParamSearchList && !FParamSearchList->Empty() && FSearchStatement && !FSearchStatement->FoundKeys();
}

const QSet<TKVPKey> *TKVElementTypeBookData::SearchFoundKeys() const
{
    // Returns null when there is no search or no statement. Otherwise it returns whatever the
    // statement's FoundKeys gives, which makes LoadData filter the class rows by those keys.
    if (!FParamSearchList || FParamSearchList->Empty() || !FSearchStatement)
        return nullptr;
    return FSearchStatement->FoundKeys();
}

// Returns how many rows of the selection were passed, not how many were stored. LoadData compares
// that number with the found count to choose how to read values. With 250 found keys, progress
// moves at 100, 200 and then 250.
int TKVElementTypeBookData::ReadFoundRows(TKVWork &AWork, IKVProgress &AProgress, const QSet<TKVPKey> &AKeys)
{
    // The found keys size the progress: the rows of the class are not
    // counted, and a row without a found key is passed over unread.
    const int total = int(AKeys.size());
    AProgress.InitProgress(0, total, witLoading, 0);
    if (total == 0)
        return 0;
    TKVQuery &query = AWork.Query(SelectAllSql());
    BindSelection(query);
    ResolveColumns(query);
    const TKVKeyFields &key = FColumns.Key;
    int row = 0;
    int passed = 0;
    for (query.Open(); !query.Eof(); query.Next()) {
        ++passed;
        if (!AKeys.contains(KVCatalogueKey(query.AsUInt(key.DBId), query.AsUInt(key.Id))))
            continue;
        StoreRow(query, rsAppend);
        if (++row % 100 == 0)
            AProgress.ChangeProgress(row);
    }
    query.Close();
    if (row % 100 != 0)
        AProgress.ChangeProgress(row);
    return passed;
}

bool TKVElementTypeBookData::SearchesSubclasses() const
{
    return FParamSearchList && FParamSearchList->WithSubclasses();
}

// Keeps only criteria whose base parameter is still among the class's base parameters. The kept
// list is assigned from the search list and cleared before the survivors are added, then assigned
// back only when some criterion was dropped.
void TKVElementTypeBookData::DropMissingCriteria()
{
    if (!FParamSearchList || !FBPList)
        return;
    TKVParamSearchList kept;
    kept.Assign(FParamSearchList.get());
    kept.Clear();
    for (int i = 0; i < FParamSearchList->Count(); ++i) {
        const TKVParamSearchData &data = FParamSearchList->Items(i);
        if (FBPList->ItemByPKey(data.BaseParamDBId, data.BaseParamId))
            kept.AddData(data);
    }
    if (kept.Count() != FParamSearchList->Count())
        FParamSearchList->Assign(&kept);
}

void TKVElementTypeBookData::ReadSubclasses(TKVWork &AWork)
{
    // Subclasses and aliases from a previous load are cleared first, so an early return leaves
    // none behind.
    FSubclasses.clear();
    FAliases.clear();
    FAliasKeys.clear();
    // The descendants, found as the classes book finds them for a class
    // that may not become its own descendant's child.
    TKVClassList classes;
    TKVQuery &tree = AWork.Query(QStringLiteral("SELECT DBID, ID, PARENTDBID, PARENTID FROM T_CLASS"));
    for (tree.Open(); !tree.Eof(); tree.Next())
        classes.AddData(tree.AsUInt(QStringLiteral("DBID")), tree.AsUInt(QStringLiteral("ID")),
                        tree.AsUInt(QStringLiteral("PARENTDBID")), tree.AsUInt(QStringLiteral("PARENTID")), QString(),
                        QString(), -1, QDateTime(), QDateTime(), QDateTime(), QString(), -1);
    tree.Close();
    classes.SetExcludeItemPKey(BPClassDBId(), BPClassId());
    const std::vector<TKVPKey> &found = classes.ExcludeItemList();
    // The code treats the list's first entry as the class itself; only the rest are kept as
    // subclasses.
    if (found.size() > 1)
        FSubclasses.assign(found.begin() + 1, found.end());
    // Aliases are needed only when there are descendants and columns for their values to go under.
    if (FSubclasses.empty() || !FBPList || FBPList->Empty())
        return;

    // The column of each UPID: the first base parameter that has it.
    QHash<QString, TKVPKey> columns;
    // UPIDs are compared trimmed and in upper case. If two columns have " vcc" and "VCC", only the
    // first column in FBPList order gets that UPID.
    FBPList->ForEach([&columns](const TKVBaseParam &AParam) {
        const QString upid = AParam.UPId().trimmed().toUpper();
        if (!upid.isEmpty() && !columns.contains(upid))
            columns.insert(upid, AParam.PKey());
    });
    if (columns.isEmpty())
        return;
    const QSet<TKVPKey> descendants(FSubclasses.begin(), FSubclasses.end());
    // Every base parameter that has a UPID is read, and the descendant test is done here in memory
    // against the set built above.
    TKVQuery &query = AWork.Query(QStringLiteral(
        "SELECT TBP.DBID, TBP.ID, TBP.CLASSDBID, TBP.CLASSID, TBP.UNITDBID, TBP.UNITID, TBP.UPID, "
        "TU.S_PREFIX AS UNITPREFIX FROM T_BASE_PARAM TBP LEFT JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND "
        "TU.ID = TBP.UNITID WHERE TBP.UPID IS NOT NULL"));
    for (query.Open(); !query.Eof(); query.Next()) {
        const TKVPKey owner =
            KVCatalogueKey(query.AsUInt(QStringLiteral("CLASSDBID")), query.AsUInt(QStringLiteral("CLASSID")));
        // Base parameters of classes outside the descendants are skipped, as are UPIDs that no
        // column has.
        if (!descendants.contains(owner))
            continue;
        const auto column = columns.constFind(query.AsString(QStringLiteral("UPID")).trimmed().toUpper());
        if (column == columns.constEnd())
            continue;
        const TKVPKey key = KVCatalogueKey(query.AsUInt(QStringLiteral("DBID")), query.AsUInt(QStringLiteral("ID")));
        TColumnAlias alias;
        alias.Column = column.value();
        alias.UnitDBId = query.AsUInt(QStringLiteral("UNITDBID"));
        alias.UnitId = query.AsUInt(QStringLiteral("UNITID"));
        alias.UnitPrefix = KVSmallName(query.AsString(QStringLiteral("UNITPREFIX")));
        // FAliases maps a descendant's base parameter to its column for AttachParamValues;
        // FAliasKeys keeps the same keys in read order for ReadParamValues to query.
        FAliases.insert(key, alias);
        FAliasKeys.push_back(key);
    }
    query.Close();
}

QString TKVElementTypeBookData::SearchJoin() const
{
    // The found keys come first: each reaches its element type through the
    // primary key.
    return QStringLiteral("(%1) PSR JOIN T_ELEMENT_TYPE TET ON TET.DBID = PSR.ELEMENTTYPEDBID AND "
                          "TET.ID = PSR.ELEMENTTYPEID")
        .arg(FSearchStatement->Sql());
}

QString TKVElementTypeBookData::CountSql() const
{
    // The search join counts joined rows with COUNT(*). The plain count counts IDs in
    // T_ELEMENT_TYPE under the unqualified mode condition.
    if (SearchesByStatement())
        return QStringLiteral("SELECT COUNT(*) AS N FROM ") + SearchJoin() + QStringLiteral(" WHERE ")
               + ModeCondition(true);
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_ELEMENT_TYPE WHERE ") + ModeCondition(false);
}

QString TKVElementTypeBookData::SelectAllSql() const
{
    QString sql = Sql(KSelectElementTypes);
    // The replace only takes effect while KSelectElementTypes keeps that exact FROM text. The LEFT
    // JOINs that follow still refer to TET.
    if (SearchesByStatement())
        sql.replace(QStringLiteral("FROM T_ELEMENT_TYPE TET"), QStringLiteral("FROM ") + SearchJoin());
    return sql + QStringLiteral(" WHERE ") + ModeCondition(true);
}

QString TKVElementTypeBookData::SelectOneSql() const
{
    QString sql = Sql(KSelectElementTypes);
    // This makes "SELECT FIRST 1 SKIP 0 TET.DBID, …". The mode condition is kept, so a record that
    // no longer matches the mode is not read back. The search join is never used here.
    sql.insert(int(qstrlen("SELECT ")), QStringLiteral("FIRST 1 SKIP 0 "));
    return sql + QStringLiteral(" WHERE TET.DBID = :VAR_DBID AND TET.ID = :VAR_ID AND ") + ModeCondition(true);
}

QStringList TKVElementTypeBookData::DeleteReferenceTests() const
{
    QStringList tests;
    // Each test returns a row when some table still refers to the element type. The analogue test
    // checks both the primary and the analogue side.
    for (const char *table : {"T_PARAM", "T_PIN", "T_ELEMENT_SUPPLIER", "T_ELEMENT_AVAIL", "T_PROJECT_ITEM"}) {
        tests << QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT ID FROM %1 WHERE "
                                "ELEMENTTYPEDBID = :VAR_DBID AND ELEMENTTYPEID = :VAR_ID)")
                     .arg(QLatin1String(table));
    }
    tests << QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT ID FROM T_ELEMENT_ANALOG WHERE "
                            "(PELEMENTTYPEDBID = :VAR_DBID AND PELEMENTTYPEID = :VAR_ID) OR "
                            "(AELEMENTTYPEDBID = :VAR_DBID AND AELEMENTTYPEID = :VAR_ID))");
    return tests;
}

TKVBookResult TKVElementTypeBookData::DeleteRecord(TdmMain &ADm, quint32 ADBId, quint32 AId) const
{
    const TKVElementType *record = FElementTypeList->ItemByPKey(ADBId, AId);
    // The class key is taken before the deletion. On success, a known record lowers its class's
    // count by one, while an unknown one makes the counts be forgotten.
    const TKVPKey classKey = record ? KVCatalogueKey(record->ETClassDBId(), record->ETClassId()) : 0;
    const TKVBookResult result = TKVBookData::DeleteRecord(ADm, ADBId, AId);
    if (result == brDone) {
        if (record)
            KVClassCounts::Adjust(ADm, classKey, -1);
        else
            KVClassCounts::Forget(ADm);
    }
    return result;
}

QString TKVElementTypeBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_ELEMENT_TYPE WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

void TKVElementTypeBookData::ResolveColumns(const TKVQuery &AQuery)
{
    TColumns &c = FColumns;
    // Field handles are resolved once per query, so StoreRow reads each row by handle and not by
    // name.
    c.Key = KVResolveKeyFields(AQuery, KeyKind());
    c.ClassDBId = AQuery.Field(QStringLiteral("CLASSDBID"));
    c.ClassId = AQuery.Field(QStringLiteral("CLASSID"));
    c.CaseDBId = AQuery.Field(QStringLiteral("CASEDBID"));
    c.CaseId = AQuery.Field(QStringLiteral("CASEID"));
    c.MakerDBId = AQuery.Field(QStringLiteral("MAKERDBID"));
    c.MakerId = AQuery.Field(QStringLiteral("MAKERID"));
    c.TypeName = AQuery.Field(QStringLiteral("S_TYPENAME"));
    c.Marking = AQuery.Field(QStringLiteral("S_MARKING"));
    c.Description = AQuery.Field(QStringLiteral("S_DESCRIPTION"));
    c.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    c.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
    c.Replicated = AQuery.Field(QStringLiteral("R_TIMESTAMP"));
    c.ClassIcon = AQuery.Field(QStringLiteral("CLASSICONID"));
    c.ClassName = AQuery.Field(QStringLiteral("CLASSNAME"));
    c.CaseName = AQuery.Field(QStringLiteral("CASENAME"));
    c.MakerName = AQuery.Field(QStringLiteral("MAKERNAME"));
}

bool TKVElementTypeBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // A NULL class icon is stored as -1, as ReadCriterionName does.
    const qint32 icon = AQuery.IsNull(c.ClassIcon) ? -1 : qint32(AQuery.AsInt(c.ClassIcon));
    return KVStoreCatalogueRow(*FElementTypeList, AQuery, AStore, c.Key, AQuery.AsUInt(c.ClassDBId),
                               AQuery.AsUInt(c.ClassId), AQuery.AsUInt(c.CaseDBId), AQuery.AsUInt(c.CaseId),
                               AQuery.AsUInt(c.MakerDBId), AQuery.AsUInt(c.MakerId), AQuery.AsString(c.TypeName),
                               AQuery.AsString(c.Marking),
                               KVElementTypeDescriptionLine(AQuery.AsString(c.Description)), QString(),
                               AQuery.AsDateTime(c.Created), AQuery.AsDateTime(c.Updated),
                               AQuery.AsDateTime(c.Replicated), AQuery.AsString(c.ClassName),
                               AQuery.AsString(c.CaseName), AQuery.AsString(c.MakerName), icon);
}

// ---------------------------------------------------------------- loading

void TKVElementTypeBookData::Clear()
{
    FElementTypeList->Clear();
    if (FBPList)
        FBPList->Clear();
    // The count of attached values is reset together with the lists it refers to.
    FLoadedParamCount = 0;
}

bool TKVElementTypeBookData::ReadCriterionName(TKVWork &AWork, quint32 *AMissingDBId, quint32 *AMissingId)
{
    const TKVElementTypeListSelectDataMode mode = ListSelectDataMode();
    // Only the class and maker modes have a name to read. A missing object fills the out keys and
    // returns false, and LoadData reports it after the work. Every other mode returns true.
    if (mode == etsdmOnClass || mode == etsdmOnClassWithBaseParam) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "SELECT FIRST 1 SKIP 0 S_NAME, ICONID FROM T_CLASS WHERE DBID = :VAR_CLASSDBID AND ID = :VAR_CLASSID"));
        BindUInt(query, QStringLiteral("VAR_CLASSDBID"), ETClassDBId());
        BindUInt(query, QStringLiteral("VAR_CLASSID"), ETClassId());
        query.Open();
        const bool found = !query.Eof();
        if (found) {
            const qint32 icon = query.IsNull(QStringLiteral("ICONID")) ? -1
                                                                       : qint32(query.AsInt(QStringLiteral("ICONID")));
            FElementTypeList->SetClassData(ETClassDBId(), ETClassId(), query.AsString(QStringLiteral("S_NAME")), icon);
        }
        query.Close();
        if (!found) {
            *AMissingDBId = ETClassDBId();
            *AMissingId = ETClassId();
        }
        return found;
    }
    if (mode == etsdmOnMaker) {
        TKVQuery &query = AWork.Query(QStringLiteral(
            "SELECT FIRST 1 SKIP 0 S_NAME FROM T_MAKER WHERE DBID = :VAR_MAKERDBID AND ID = :VAR_MAKERID"));
        BindUInt(query, QStringLiteral("VAR_MAKERDBID"), MakerDBId());
        BindUInt(query, QStringLiteral("VAR_MAKERID"), MakerId());
        query.Open();
        const bool found = !query.Eof();
        if (found)
            FElementTypeList->SetMakerName(MakerDBId(), MakerId(), query.AsString(QStringLiteral("S_NAME")));
        query.Close();
        if (!found) {
            *AMissingDBId = MakerDBId();
            *AMissingId = MakerId();
        }
        return found;
    }
    return true;
}

void TKVElementTypeBookData::ReadBaseParams(TKVWork &AWork)
{
    // Each base parameter is marked as a criterion when the search list has one on it.
    FBPList->Clear();
    TKVQuery &query = AWork.Query(QStringLiteral(
        "SELECT TBP.DBID, TBP.ID, TBP.UNITDBID, TBP.UNITID, TBP.S_NAME, TBP.S_DESCRIPTION, TBP.V_SELVALTYPE, "
        "TBP.UPID, TBP.C_TIMESTAMP, TBP.U_TIMESTAMP, TBP.R_TIMESTAMP, TU.S_PREFIX AS UNITPREFIX "
        "FROM T_BASE_PARAM TBP LEFT JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND TU.ID = TBP.UNITID "
        "WHERE TBP.CLASSDBID = :VAR_CLASSDBID AND TBP.CLASSID = :VAR_CLASSID"));
    BindUInt(query, QStringLiteral("VAR_CLASSDBID"), BPClassDBId());
    BindUInt(query, QStringLiteral("VAR_CLASSID"), BPClassId());
    for (query.Open(); !query.Eof(); query.Next()) {
        const quint32 dbid = query.AsUInt(QStringLiteral("DBID"));
        const quint32 id = query.AsUInt(QStringLiteral("ID"));
        const bool criterion = FParamSearchList && FParamSearchList->ExistsItemByPKey(dbid, id);
        FBPList->AddData(dbid, id, query.AsUInt(QStringLiteral("UNITDBID")), query.AsUInt(QStringLiteral("UNITID")),
                         query.AsString(QStringLiteral("S_NAME")), query.AsString(QStringLiteral("S_DESCRIPTION")),
                         IndexToSelectValueType(int(query.AsInt(QStringLiteral("V_SELVALTYPE")))),
                         query.AsString(QStringLiteral("UPID")), query.AsDateTime(QStringLiteral("C_TIMESTAMP")),
                         query.AsDateTime(QStringLiteral("U_TIMESTAMP")),
                         query.AsDateTime(QStringLiteral("R_TIMESTAMP")),
                         query.AsString(QStringLiteral("UNITPREFIX")), criterion);
    }
    query.Close();
}

void TKVElementTypeBookData::ReadUnitPrefixes(TKVWork &AWork)
{
    // Every unit's prefix, keyed by its catalogue key, is kept for AttachParamValues.
    FUnitPrefixes.clear();
    TKVQuery &query = AWork.Query(QStringLiteral("SELECT DBID, ID, S_PREFIX FROM T_UNIT"));
    for (query.Open(); !query.Eof(); query.Next()) {
        FUnitPrefixes.insert(KVCatalogueKey(query.AsUInt(QStringLiteral("DBID")), query.AsUInt(QStringLiteral("ID"))),
                             KVSmallName(query.AsString(QStringLiteral("S_PREFIX"))));
    }
    query.Close();
}

int TKVElementTypeBookData::ReadParamValues(TKVWork &AWork, IKVProgress *AProgress, quint32 AElementTypeDBId,
                                            quint32 AElementTypeId)
{
    // An ID of 0 means no single element type. The statements then read the values of these base
    // parameters for all element types, and AttachParamValues skips those outside the list. For
    // example, 120 keys give three blocks: 0–50, 50–100 and 100–120.
    const bool one = AElementTypeId != 0;
    int attached = 0;
    int rows = 0;
    // The columns' base parameters, then those of descendants shown in them.
    std::vector<TKVPKey> keys;
    keys.reserve(size_t(FBPList->Count()) + FAliasKeys.size());
    FBPList->ForEach([&keys](const TKVBaseParam &AParam) { keys.push_back(AParam.PKey()); });
    // Alias keys are only filled by ReadSubclasses in a subclass search; their values are moved
    // under the columns while attaching.
    if (SearchesSubclasses())
        keys.insert(keys.end(), FAliasKeys.begin(), FAliasKeys.end());
    const int count = int(keys.size());
    const int blocks = (count + KVBaseParamBlock - 1) / KVBaseParamBlock;
    for (int block = 0; block < blocks; ++block) {
        const int first = block * KVBaseParamBlock;
        const int last = qMin(first + KVBaseParamBlock, count);
        QString sql = Sql(KSelectParamValues);
        if (one)
            sql += QStringLiteral("TPR.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TPR.ELEMENTTYPEID = "
                                  ":VAR_ELEMENTTYPEID AND (%1)")
                       .arg(BaseParamCondition(first, last));
        else
            sql += BaseParamCondition(first, last);
        TKVQuery &query = AWork.Query(sql);
        BindBaseParamCondition(query, keys, first, last);
        if (one) {
            BindUInt(query, QStringLiteral("VAR_ELEMENTTYPEDBID"), AElementTypeDBId);
            BindUInt(query, QStringLiteral("VAR_ELEMENTTYPEID"), AElementTypeId);
        }
        // The row count is shared across blocks through the reference, so progress keeps growing
        // from one block to the next.
        attached += AttachParamValues(query, AProgress, rows);
    }
    if (AProgress && rows % 100 != 0)
        AProgress->ChangeProgress(rows);
    return attached;
}

int TKVElementTypeBookData::ReadParamValuesOfRows(TKVWork &AWork, IKVProgress *AProgress)
{
    // The keys of the rows by DBID; a block short of KVElementTypeBlock
    // repeats its last key, so every block runs the same statement.
    QHash<quint32, std::vector<quint32>> ids;
    // Rows are grouped by DBID, because each statement binds one DBID with up to
    // KVElementTypeBlock IDs.
    FElementTypeList->ForEach([&ids](const TKVElementType &ARecord) { ids[ARecord.DBId()].push_back(ARecord.Id()); });
    QStringList keyNames;
    for (int i = 1; i <= KVElementTypeBlock; ++i)
        keyNames << QStringLiteral(":VAR_ETID_%1").arg(i);
    // Found keys come only from a search of the class alone: the columns'
    // own base parameters are all there is to read.
    std::vector<TKVPKey> params;
    params.reserve(size_t(FBPList->Count()));
    FBPList->ForEach([&params](const TKVBaseParam &AParam) { params.push_back(AParam.PKey()); });
    int attached = 0;
    int rows = 0;
    const int count = int(params.size());
    const int blocks = (count + KVBaseParamBlock - 1) / KVBaseParamBlock;
    for (int block = 0; block < blocks; ++block) {
        const int first = block * KVBaseParamBlock;
        const int last = qMin(first + KVBaseParamBlock, count);
        const QString sql = Sql(KSelectParamValues)
                            + QStringLiteral("TPR.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TPR.ELEMENTTYPEID IN "
                                             "(%1) AND (%2)")
                                  .arg(keyNames.join(QStringLiteral(", ")), BaseParamCondition(first, last));
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
            const std::vector<quint32> &list = it.value();
            // Each statement covers one parameter block and one block of IDs. A DBID with 230 IDs
            // gives blocks starting at 0, 100 and 200 for each parameter block.
            for (size_t from = 0; from < list.size(); from += KVElementTypeBlock) {
                TKVQuery &query = AWork.Query(sql);
                BindBaseParamCondition(query, params, first, last);
                BindUInt(query, QStringLiteral("VAR_ELEMENTTYPEDBID"), it.key());
                for (int i = 0; i < KVElementTypeBlock; ++i) {
                    // In the last block, the positions past the end repeat the final ID. For the
                    // 230-ID example, IDs 200–229 are bound, and the last 70 names all get ID 229;
                    // inside IN this adds no rows.
                    const size_t at = qMin(from + size_t(i), list.size() - 1);
                    BindUInt(query, QStringLiteral("VAR_ETID_%1").arg(i + 1), list[at]);
                }
                attached += AttachParamValues(query, AProgress, rows);
            }
        }
    }
    if (AProgress && rows % 100 != 0)
        AProgress->ChangeProgress(rows);
    return attached;
}

int TKVElementTypeBookData::AttachParamValues(TKVQuery &AQuery, IKVProgress *AProgress, int &ARows)
{
    TKVQuery &query = AQuery;
    int attached = 0;
    const TKVField fDBId = query.Field(QStringLiteral("DBID"));
    const TKVField fId = query.Field(QStringLiteral("ID"));
    const TKVField fETDBId = query.Field(QStringLiteral("ELEMENTTYPEDBID"));
    const TKVField fETId = query.Field(QStringLiteral("ELEMENTTYPEID"));
    const TKVField fBPDBId = query.Field(QStringLiteral("BASEPARAMDBID"));
    const TKVField fBPId = query.Field(QStringLiteral("BASEPARAMID"));
    const TKVField fUnitDBId = query.Field(QStringLiteral("UNITDBID"));
    const TKVField fUnitId = query.Field(QStringLiteral("UNITID"));
    const TKVField fMin = query.Field(QStringLiteral("V_MINVAL"));
    const TKVField fType = query.Field(QStringLiteral("V_TYPEVAL"));
    const TKVField fMax = query.Field(QStringLiteral("V_MAXVAL"));
    const TKVField fStr = query.Field(QStringLiteral("S_STRVAL"));
    const TKVField fBool = query.Field(QStringLiteral("V_BOOLVAL"));
    const TKVField fFlag = query.Field(QStringLiteral("V_FLAG"));
    // The rows of one element type mostly come together: the record of
    // the previous row is tried before the index.
    TKVPKey lastKey = 0;
    TKVElementType *record = nullptr;
    TKVPKey lastUnit = 0;
    QString unitPrefix;
    for (query.Open(); !query.Eof(); query.Next()) {
        const TKVPKey key = KVCatalogueKey(query.AsUInt(fETDBId), query.AsUInt(fETId));
        // The lookup runs again only when the element type changes, or after a miss, so a run of
        // rows for one type costs a single index search.
        if (key != lastKey || !record) {
            record = FElementTypeList->ItemByPKey(key);
            lastKey = key;
        }
        // Progress counts every row read, including rows for element types that are not in the
        // list.
        if (AProgress && ++ARows % 100 == 0)
            AProgress->ChangeProgress(ARows);
        if (!record)
            continue;
        quint32 unitDBId = query.AsUInt(fUnitDBId);
        quint32 unitId = query.AsUInt(fUnitId);
        const TKVPKey unit = KVCatalogueKey(unitDBId, unitId);
        if (unit != lastUnit) {
            // The prefix is looked up only when the unit changes. A value without a unit gets an
            // empty prefix.
            unitPrefix = unitId != 0 ? FUnitPrefixes.value(unit) : QString();
            lastUnit = unit;
        }
        quint32 bpDBId = query.AsUInt(fBPDBId);
        quint32 bpId = query.AsUInt(fBPId);
        QString valueUnitPrefix = unitPrefix;
        if (!FAliases.isEmpty()) {
            // A descendant's value goes under its column, in its own unit.
            const auto alias = FAliases.constFind(KVCatalogueKey(bpDBId, bpId));
            if (alias != FAliases.constEnd()) {
                bpDBId = KeyDBId(alias->Column);
                bpId = KeyId(alias->Column);
                // A descendant's value that has no unit of its own takes that descendant base
                // parameter's unit and prefix.
                if (unitId == 0 && alias->UnitId != 0) {
                    unitDBId = alias->UnitDBId;
                    unitId = alias->UnitId;
                    valueUnitPrefix = alias->UnitPrefix;
                }
                lastUnit = 0;
            }
        }
        // The usage flags record which of the value fields were not NULL in the row.
        const bool usageMin = !query.IsNull(fMin);
        const bool usageType = !query.IsNull(fType);
        const bool usageMax = !query.IsNull(fMax);
        const bool usageBool = !query.IsNull(fBool);
        record->AddParam(query.AsUInt(fDBId), query.AsUInt(fId), bpDBId, bpId, unitDBId, unitId, valueUnitPrefix,
                         query.AsDouble(fMin), query.AsDouble(fType),
                         query.AsDouble(fMax), query.AsString(fStr), query.AsInt(fBool) > 0,
                         quint32(query.AsInt(fFlag)), usageMin, usageType, usageMax, usageBool);
        ++attached;
    }
    query.Close();
    return attached;
}

bool TKVElementTypeBookData::TestParamOnPS(const TKVElementType &ARecord,
                                           const TKVParamSearchData &ACriterion) const
{
    // The condition unit is the column base parameter's unit, when it has one. The callback shifts
    // both criterion bounds by the decimal shift from that unit to the value's unit, and returns
    // false when KVConditionShift finds no shift.
    TKVUnitRef condition;
    if (const TKVBaseParam *base =
            FBPList ? FBPList->ItemByPKey(ACriterion.BaseParamDBId, ACriterion.BaseParamId) : nullptr) {
        if (base->UnitId() != 0)
            condition = {base->UnitDBId(), base->UnitId(), base->UnitPrefix()};
    }
    return ARecord.TestParamOnPS(ACriterion, [&condition](const TKVElementTypeParam &AParam, double &AFloat1,
                                                          double &AFloat2) {
        const std::optional<int> shift =
            KVConditionShift(condition, {AParam.UnitDBId, AParam.UnitId, AParam.UnitPrefix});
        if (!shift)
            return false;
        AFloat1 = KVShiftDecimal(AFloat1, *shift);
        AFloat2 = KVShiftDecimal(AFloat2, *shift);
        return true;
    });
}

void TKVElementTypeBookData::ApplyParamSearch(TKVElementType &ARecord) const
{
    if (!FParamSearchList || FParamSearchList->Empty())
        return;
    // A record with no parameter values at all is hidden without testing any criterion.
    if (ARecord.GetParamEmpty()) {
        ARecord.SetShowing(false);
        return;
    }
    // Match-all starts shown and any failing criterion hides the record; otherwise it starts
    // hidden and any passing criterion shows it. With results (pass, fail), match-all hides the
    // record and the other union shows it.
    const bool all = FParamSearchList->ParamSearchUnion() == psuMatchAll;
    bool showing = all;
    for (int i = 0; i < FParamSearchList->Count(); ++i) {
        const bool passes = TestParamOnPS(ARecord, FParamSearchList->Items(i));
        if (all && !passes)
            showing = false;
        else if (!all && passes)
            showing = true;
    }
    ARecord.SetShowing(showing);
}

bool TKVElementTypeBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    // Earlier rows, base parameters and counts are dropped even when the database is not
    // connected.
    Clear();
    if (!ADm.GetDBConnected())
        return false;
    quint32 missingDBId = 0;
    quint32 missingId = 0;
    bool missing = false;
    FPrefixedValues = ADm.Options().PrefixedValues;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        missing = !ReadCriterionName(AWork, &missingDBId, &missingId);
        // Search state from a previous load is cleared before it is rebuilt.
        FSearchStatement.reset();
        FSubclasses.clear();
        FAliases.clear();
        FAliasKeys.clear();
        if (FParamSearchList) {
            // The base parameters are read first in a search, so criteria on deleted base
            // parameters are dropped before a statement is prepared. A subclass search prepares no
            // statement; its criteria are tested in memory at the end.
            ReadBaseParams(AWork);
            DropMissingCriteria();
            if (SearchesSubclasses())
                ReadSubclasses(AWork);
            else if (!FParamSearchList->Empty() && KVParamSearchStatement().Prepare)
                FSearchStatement = KVParamSearchStatement().Prepare(AWork, *FParamSearchList);
        }

        // Outside the modes with a condition the count finds no rows.
        int classRows = 0;
        // Found keys filter the class rows; any other mode reads the selection through ReadRows.
        if (const QSet<TKVPKey> *keys = SearchFoundKeys())
            classRows = ReadFoundRows(AWork, AProgress, *keys);
        else
            ReadRows(AWork, AProgress);

        if (!FBPList)
            return;
        // Outside a search, the base parameters are read only now, after the rows.
        if (!FParamSearchList)
            ReadBaseParams(AWork);
        // With no columns or no rows there are no values to attach.
        if (FBPList->Empty() || FElementTypeList->Empty())
            return;
        ReadUnitPrefixes(AWork);
        // Sized by the element types and the columns: the values are not
        // counted by a statement of their own.
        AProgress.InitProgress(0, FElementTypeList->Count() * FBPList->Count(), witLoading, 0);
        // Found types that are at most half of the class have their values
        // read by their keys (through the index on element type and base
        // parameter); more of them are read faster with the whole class's.
        FLoadedParamCount = SearchFoundKeys() && FElementTypeList->Count() * 2 <= classRows
                                 ? ReadParamValuesOfRows(AWork, &AProgress)
                                 : ReadParamValues(AWork, &AProgress, 0, 0);
        // Without the search the criteria are tested here.
        if (FParamSearchList && !FParamSearchList->Empty() && !SearchesByStatement() && !SearchFoundKeys())
            FElementTypeList->ForEach([this](TKVElementType &ARecord) { ApplyParamSearch(ARecord); });
    });
    // A failed read clears whatever was partly loaded. A missing class or maker is still reported
    // after the work, whether or not the read succeeded.
    if (!ok)
        Clear();
    if (missing)
        KVBookMessages(ADm).ShowMessage(KVBookText::NotFound(missingDBId, missingId), mtError, mbOK);
    return ok;
}

TKVBookResult TKVElementTypeBookData::ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId, bool *AAppended)
{
    // AAppended is reset first, so every early return leaves it false.
    if (AAppended)
        *AAppended = false;
    if (!ADm.GetDBConnected())
        return brFailed;
    TKVBookResult result = brNotFound;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        if (!ModeHasCondition())
            return;
        result = ReadOneRow(AWork, ADBId, AId, AAppended);
        if (result != brDone)
            return;
        TKVElementType *record = FElementTypeList->ItemByPKey(ADBId, AId);
        if (!record || !FBPList || FBPList->Empty())
            return;
        // Only this record's values are dropped and re-read. ApplyParamSearch then recomputes its
        // visibility, and returns at once when there are no criteria.
        record->ClearParamList();
        // A unit made since the load has its symbol too.
        ReadUnitPrefixes(AWork);
        ReadParamValues(AWork, nullptr, ADBId, AId);
        ApplyParamSearch(*record);
    });
    return ok ? result : brFailed;
}

int TKVElementTypeBookData::RowImageList() const
{
    // Every mode uses the element class image list.
    return ilrElementClass;
}

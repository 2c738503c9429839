/*
 * Supplies the parameter list of one element type, plus the parameter card's database reads and
 * writes. TKVParamBookData gives the shared book its captions, SQL, cell texts, images and
 * magnitude reader. LoadData first records the prefixed-value option and the owning element type's
 * name and class; rows are then resolved into FColumns once and stored through
 * KVStoreCatalogueRow. The card functions load one parameter, prepare a new one from an element
 * type and an optional base parameter, update or insert through BindParam, and find a parameter's
 * owner. KVParamFlagsAfter gives the flag word after one flag item is applied.
 */
#include "catalogue/core/ParamBook.h"

#include "catalogue/core/ParamValueText.h"
#include "catalogue/core/ValueMagnitude.h"
#include "core/KVImageIndex.h"
#include "core/KVMessageService.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"

#include <memory>

namespace {

QString Text(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsString(QLatin1String(AName));
}
QDateTime Moment(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsDateTime(QLatin1String(AName));
}
quint32 Number(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsUInt(QLatin1String(AName));
}
// A null column becomes an empty optional, so absent minimum, typical, maximum and boolean values
// stay distinct from zero.
TKVOptionalNumber Optional(const TKVQuery &AQuery, TKVField AField)
{
    if (AQuery.IsNull(AField))
        return std::nullopt;
    return AQuery.AsDouble(AField);
}
TKVOptionalNumber Optional(const TKVQuery &AQuery, const char *AName)
{
    return Optional(AQuery, AQuery.Field(QLatin1String(AName)));
}

// Reads the owning element type's class key and name for LoadData.
const QString SElementTypeSql = QStringLiteral(
    "SELECT FIRST 1 SKIP 0 CLASSDBID, CLASSID, S_TYPENAME FROM T_ELEMENT_TYPE "
    "WHERE DBID = :VAR_ELEMENTTYPEDBID AND ID = :VAR_ELEMENTTYPEID");

// The columns of a list row: the parameter, its unit's symbol, its base
// parameter's name and that base parameter's class.
const QString SRowColumns = QStringLiteral(
    "TPR.DBID, TPR.ID, TPR.ELEMENTTYPEDBID, TPR.ELEMENTTYPEID, TPR.BASEPARAMDBID, TPR.BASEPARAMID, TPR.UNITDBID, "
    "TPR.UNITID, TPR.S_NAME, TPR.S_DESCRIPTION, TPR.V_MINVAL, TPR.V_TYPEVAL, TPR.V_MAXVAL, TPR.S_STRVAL, "
    "TPR.V_BOOLVAL, TPR.S_TESTCOND, TPR.UPID, TPR.V_FLAG, TPR.C_TIMESTAMP, TPR.U_TIMESTAMP, TPR.R_TIMESTAMP, "
    "TU.S_PREFIX AS UNITPREFIX, TBP.S_NAME AS BASEPARAMNAME, TC.DBID AS BASEPARAMCLASSDBID, "
    "TC.ID AS BASEPARAMCLASSID, TC.S_NAME AS BASEPARAMCLASSNAME FROM T_PARAM TPR "
    "LEFT JOIN T_BASE_PARAM TBP ON TBP.DBID = TPR.BASEPARAMDBID AND TBP.ID = TPR.BASEPARAMID "
    "LEFT JOIN T_UNIT TU ON TU.DBID = TPR.UNITDBID AND TU.ID = TPR.UNITID "
    "LEFT JOIN T_CLASS TC ON TC.DBID = TBP.CLASSDBID AND TC.ID = TBP.CLASSID "
    "WHERE TPR.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TPR.ELEMENTTYPEID = :VAR_ELEMENTTYPEID");

// The value cell and the unit its numbers are written in: the
// parameter's own (the caption names it), or with APrefixed the prefixed
// one written after the numbers.
TKVPrefixedParamText ValueCell(const TKVParam &AParam, bool APrefixed)
{
    // The selection type is always svtDefault here. With prefixes the unit symbol is passed both
    // as the caption's unit and as the value's unit.
    if (APrefixed)
        return KVPrefixedParamValueText(AParam.TextVal(), AParam.BoolVal(), AParam.Flag(), svtDefault,
                                        AParam.UnitPrefix(), AParam.UnitPrefix(), AParam.UsageBoolVal(),
                                        AParam.UsageMaxVal(), AParam.UsageTypeVal(), AParam.UsageMinVal(),
                                        AParam.MaxVal(), AParam.TypeVal(), AParam.MinVal());
    return {KVParamValueText(AParam.TextVal(), AParam.BoolVal(), AParam.Flag(), svtDefault, false, QString(),
                             AParam.UsageBoolVal(), AParam.UsageMaxVal(), AParam.UsageTypeVal(),
                             AParam.UsageMinVal(), AParam.MaxVal(), AParam.TypeVal(), AParam.MinVal()),
            AParam.UnitPrefix()};
}

void SetOptional(TKVQuery &AQuery, const QString &AName, bool APresent, double AValue)
{
    // A value the record does not use is stored as NULL, not as its number.
    if (APresent)
        AQuery.SetDouble(AName, AValue);
    else
        AQuery.SetNull(AName);
}

// Binds the columns the card writes, by their prefix (VAR_ for the update,
// I_ for the insert procedure).
void BindParam(TKVQuery &AQuery, const QString &APrefix, const TKVParam &ARecord)
{
    // A parameter that must not be bound keeps no base parameter, whatever
    // the record still carries.
    const bool unbound = (ARecord.Flag() & pfNoBaseParamLink) != 0;
    KVBindRecordRef(AQuery, APrefix + QStringLiteral("BASEPARAM"), unbound ? 0 : ARecord.BaseParamDBId(),
                    unbound ? 0 : ARecord.BaseParamId());
    KVBindRecordRef(AQuery, APrefix + QStringLiteral("UNIT"), ARecord.UnitDBId(), ARecord.UnitId());
    AQuery.SetText(APrefix + QStringLiteral("S_NAME"), ARecord.Name());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_DESCRIPTION"), ARecord.Description());
    SetOptional(AQuery, APrefix + QStringLiteral("V_MINVAL"), ARecord.UsageMinVal(), ARecord.MinVal());
    SetOptional(AQuery, APrefix + QStringLiteral("V_TYPEVAL"), ARecord.UsageTypeVal(), ARecord.TypeVal());
    SetOptional(AQuery, APrefix + QStringLiteral("V_MAXVAL"), ARecord.UsageMaxVal(), ARecord.MaxVal());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_STRVAL"), ARecord.TextVal());
    // A used boolean is stored as 1 or 0, an unused one as NULL; reading turns NULL back into an
    // empty optional.
    if (ARecord.UsageBoolVal())
        AQuery.SetInt(APrefix + QStringLiteral("V_BOOLVAL"), ARecord.BoolVal() ? 1 : 0);
    else
        AQuery.SetNull(APrefix + QStringLiteral("V_BOOLVAL"));
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_TESTCOND"), ARecord.TestCond());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("UPID"), ARecord.UPId());
    // The whole flag word is stored, including the bit that decided the base parameter binding
    // above.
    AQuery.SetInt(APrefix + QStringLiteral("V_FLAG"), qint64(ARecord.Flag()));
}

} // namespace

// ---------------------------------------------------------------- the book

QString TKVParamBookData::WindowCaption() const
{
    // The element type name and the book title joined by " - ".
    return QStringLiteral("%1 - %2").arg(ElementTypeName(), BookTitle());
}

QList<TKVBookColumn> TKVParamBookData::Columns() const
{
    // There are seven columns whose order must match the cases in Cell. Only the value column
    // sorts by magnitude, and MagnitudeReader answers for it as column 1.
    return {{QStringLiteral("Обозначение"), 120, skText},       {QStringLiteral("Значение"), 160, skMagnitude},
            {QStringLiteral("Описание"), 160, skText},          {QStringLiteral("UPID"), 80, skText},
            {QStringLiteral("Условия измерения"), 200, skText}, {QStringLiteral("Баз. парам."), 120, skText},
            {QStringLiteral("Класс баз. парам."), 120, skText}};
}

TKVLocalConfigKey TKVParamBookData::LocalConfigKey(bool ASelect) const
{
    // The key depends only on the element type, so both uses of the book share one stored layout
    // per element type.
    Q_UNUSED(ASelect)
    TKVLocalConfigKey key;
    key.ObjType = lcoParamWindow;
    key.ObjDBId = ElementTypeDBId();
    key.ObjId = ElementTypeId();
    return key;
}

QString TKVParamBookData::Cell(int ARow, int AColumn) const
{
    // ARow must be a row of FParamList.
    const TKVParam *param = FParamList.Items(ARow);
    switch (AColumn) {
    case 0:
        // Example: name Uce with unit V gives "Uce (V)".
        if (param->UnitPrefix().isEmpty())
            return param->Name();
        return QStringLiteral("%1 (%2)").arg(param->Name(), param->UnitPrefix());
    case 1:
        return ValueCell(*param, FPrefixedValues).Text;
    case 2:
        return param->Description();
    case 3:
        return param->UPId();
    case 4:
        return param->TestCond();
    case 5:
        return param->BaseParamName();
    case 6:
        return param->BaseParamClassName();
    default:
        return QString();
    }
}

QString TKVParamBookData::CopyNameText(int ARow) const
{
    // Uses the column 1 text so the copy matches what the list shows. An empty value copies the
    // caption alone; otherwise the result is "caption [value]".
    const QString value = Cell(ARow, 1);
    if (value.isEmpty())
        return Caption(ARow);
    return QStringLiteral("%1 [%2]").arg(Caption(ARow), value);
}

QString TKVParamBookData::FilterText(int ARow) const
{
    const TKVParam *param = FParamList.Items(ARow);
    // The filter searches the name and the description together, separated by a newline.
    return param->Name() + QLatin1Char('\n') + param->Description();
}

int TKVParamBookData::RowImageList() const
{
    return ilrParam;
}

int TKVParamBookData::RowImageIndex(int ARow) const
{
    // Only the two flags that have images count; other bits are masked off, and a row with neither
    // gets -1.
    switch (FParamList.Items(ARow)->Flag() & (pfNoBaseParamLink | pfNominal)) {
    case pfNoBaseParamLink:
        return pmiNoBaseParamLink;
    case pfNominal:
        return pmiNominal;
    case pfNoBaseParamLink | pfNominal:
        return pmiNoLinkNominal;
    default:
        return -1;
    }
}

void TKVParamBookData::BindSelection(TKVQuery &AQuery) const
{
    // Binds the element type key that the count and select statements filter on.
    AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), qint32(ElementTypeDBId()));
    AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), qint32(ElementTypeId()));
}

TKVBookData::TKVMagnitudeReader TKVParamBookData::MagnitudeReader(int AColumn) const
{
    // Other columns use the book's default reader.
    if (AColumn != 1)
        return TKVBookData::MagnitudeReader(AColumn);
    // The rows have units of many quantities: each names its own.
    auto magnitudes = std::make_shared<TKVMagnitudeColumn>();
    // The shared pointer keeps one magnitude column alive for every copy of the reader. The lambda
    // holds this, so the reader must not be called after the book data is gone.
    return [this, magnitudes](int ARow) {
        const TKVPrefixedParamText cell = ValueCell(*FParamList.Items(ARow), FPrefixedValues);
        return magnitudes->Read(cell.Text, cell.Unit);
    };
}

bool TKVParamBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    // The option is read before loading, so Cell and the magnitude reader follow the setting in
    // force when the data was loaded.
    FPrefixedValues = ADm.Options().PrefixedValues;
    return LoadOwnedData(
        ADm, AProgress, SElementTypeSql,
        [this](const TKVQuery *AElementType) {
            // With no element type row, the name is empty and the class key is 0.
            FParamList.SetElementTypeName(AElementType ? Text(*AElementType, "S_TYPENAME") : QString());
            FClassDBId = AElementType ? Number(*AElementType, "CLASSDBID") : 0;
            FClassId = AElementType ? Number(*AElementType, "CLASSID") : 0;
        },
        ElementTypeDBId(), ElementTypeId());
}

QString TKVParamBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_PARAM WHERE ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID "
                          "AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID");
}

QString TKVParamBookData::SelectAllSql() const
{
    return QStringLiteral("SELECT ") + SRowColumns;
}

QString TKVParamBookData::SelectOneSql() const
{
    // SRowColumns ends with its WHERE clause, so the single-row select appends the row key as
    // further conditions.
    return QStringLiteral("SELECT FIRST 1 SKIP 0 ") + SRowColumns
           + QStringLiteral(" AND TPR.DBID = :VAR_DBID AND TPR.ID = :VAR_ID");
}

void TKVParamBookData::ResolveColumns(const TKVQuery &AQuery)
{
    const auto field = [&AQuery](const char *AName) { return AQuery.Field(QLatin1String(AName)); };
    // Resolves the fields once per query, so StoreRow reads each row through field handles instead
    // of looking names up.
    FColumns.Key = KVResolveKeyFields(AQuery, KeyKind());
    FColumns.BaseParamDBId = field("BASEPARAMDBID");
    FColumns.BaseParamId = field("BASEPARAMID");
    FColumns.UnitDBId = field("UNITDBID");
    FColumns.UnitId = field("UNITID");
    FColumns.Name = field("S_NAME");
    FColumns.Description = field("S_DESCRIPTION");
    FColumns.MinVal = field("V_MINVAL");
    FColumns.TypeVal = field("V_TYPEVAL");
    FColumns.MaxVal = field("V_MAXVAL");
    FColumns.StrVal = field("S_STRVAL");
    FColumns.BoolVal = field("V_BOOLVAL");
    FColumns.TestCond = field("S_TESTCOND");
    FColumns.UPId = field("UPID");
    FColumns.Flag = field("V_FLAG");
    FColumns.Created = field("C_TIMESTAMP");
    FColumns.Updated = field("U_TIMESTAMP");
    FColumns.Replicated = field("R_TIMESTAMP");
    FColumns.UnitPrefix = field("UNITPREFIX");
    FColumns.BaseParamName = field("BASEPARAMNAME");
    FColumns.BaseParamClassDBId = field("BASEPARAMCLASSDBID");
    FColumns.BaseParamClassId = field("BASEPARAMCLASSID");
    FColumns.BaseParamClassName = field("BASEPARAMCLASSNAME");
}

bool TKVParamBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // Keys and flags are read as integers and narrowed to quint32.
    const auto id = [&AQuery](TKVField AField) { return quint32(AQuery.AsInt(AField)); };
    // The class passed is the owning element type's, taken from LoadData, not a class joined per
    // row.
    return KVStoreCatalogueRow(
        FParamList, AQuery, AStore, c.Key, id(c.BaseParamDBId), id(c.BaseParamId), id(c.UnitDBId), id(c.UnitId),
        AQuery.AsString(c.Name), AQuery.AsString(c.Description), Optional(AQuery, c.MinVal),
        Optional(AQuery, c.TypeVal), Optional(AQuery, c.MaxVal), AQuery.AsString(c.StrVal),
        Optional(AQuery, c.BoolVal), AQuery.AsString(c.TestCond), AQuery.AsString(c.UPId), id(c.Flag),
        AQuery.AsDateTime(c.Created), AQuery.AsDateTime(c.Updated), AQuery.AsDateTime(c.Replicated), FClassDBId,
        FClassId, QString(), AQuery.AsString(c.UnitPrefix), AQuery.AsString(c.BaseParamName),
        id(c.BaseParamClassDBId), id(c.BaseParamClassId), AQuery.AsString(c.BaseParamClassName));
}

QString TKVParamBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_PARAM WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

// ---------------------------------------------------------------- flags

quint32 KVParamFlagsAfter(quint32 AFlags, TKVParamFlagItem AItem, bool AHasUnit)
{
    // Each item toggles its own bit and clears the bits that cannot go with it. Example: flags
    // holding pfPrecision with pfiSetOfValues give pfSetOfValues alone; applying the item again
    // clears pfSetOfValues.
    switch (AItem) {
    case pfiSetOfValues:
        return (AFlags ^ pfSetOfValues) & ~quint32(pfPrecision | pfValueTypeMark);
    case pfiAbsolute:
        return (AFlags ^ pfAbsolute) & ~quint32(pfSetOfValues | pfPrecision | pfValueTypeMark);
    case pfiValueTypeMark:
        return (AFlags ^ pfValueTypeMark) & ~quint32(pfSetOfValues | pfPrecision | pfAbsolute);
    case pfiNoBaseParamLink:
        return AFlags ^ pfNoBaseParamLink;
    case pfiNominal:
        // The nominal flag toggles only when the parameter has a unit; without one it is cleared.
        return AHasUnit ? AFlags ^ pfNominal : AFlags & ~quint32(pfNominal);
    case pfiDefault:
        // Default clears every bit in pfAll and keeps any bits outside it.
        return AFlags & ~quint32(pfAll);
    }
    // An item not handled above leaves the flags unchanged.
    return AFlags;
}

// ---------------------------------------------------------------- the card

TKVBookResult KVLoadParam(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVParam &ARecord)
{
    // Reads one parameter by key, with its element type's name and class, its base parameter's
    // name and its unit's symbol. The class comes from the element type, not from the base
    // parameter.
    return KVReadRecordRow(
        ADm, bkkCatalogue,
        QStringLiteral(
            "SELECT FIRST 1 SKIP 0 TPR.ELEMENTTYPEDBID, TPR.ELEMENTTYPEID, TPR.BASEPARAMDBID, TPR.BASEPARAMID, "
            "TPR.UNITDBID, TPR.UNITID, TPR.S_NAME, TPR.S_DESCRIPTION, TPR.V_MINVAL, TPR.V_TYPEVAL, TPR.V_MAXVAL, "
            "TPR.S_STRVAL, TPR.V_BOOLVAL, TPR.S_TESTCOND, TPR.UPID, TPR.V_FLAG, TPR.C_TIMESTAMP, TPR.U_TIMESTAMP, "
            "TPR.R_TIMESTAMP, TET.S_TYPENAME AS ELEMENTTYPENAME, TBP.S_NAME AS BASEPARAMNAME, "
            "TU.S_PREFIX AS UNITPREFIX, TC.DBID AS ELEMENTTYPECLASSDBID, TC.ID AS ELEMENTTYPECLASSID, "
            "TC.S_NAME AS ELEMENTTYPECLASSNAME FROM T_PARAM TPR "
            "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TPR.ELEMENTTYPEDBID AND TET.ID = TPR.ELEMENTTYPEID "
            "LEFT JOIN T_BASE_PARAM TBP ON TBP.DBID = TPR.BASEPARAMDBID AND TBP.ID = TPR.BASEPARAMID "
            "LEFT JOIN T_UNIT TU ON TU.DBID = TPR.UNITDBID AND TU.ID = TPR.UNITID "
            "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
            "WHERE TPR.DBID = :VAR_DBID AND TPR.ID = :VAR_ID"),
        ADBId, AId, [&](const TKVQuery &AQuery) {
            ARecord.UpdateData(
                Number(AQuery, "ELEMENTTYPEDBID"), Number(AQuery, "ELEMENTTYPEID"), Number(AQuery, "BASEPARAMDBID"),
                Number(AQuery, "BASEPARAMID"), Number(AQuery, "UNITDBID"), Number(AQuery, "UNITID"),
                Text(AQuery, "S_NAME"), Text(AQuery, "S_DESCRIPTION"), Optional(AQuery, "V_MINVAL"),
                Optional(AQuery, "V_TYPEVAL"), Optional(AQuery, "V_MAXVAL"), Text(AQuery, "S_STRVAL"),
                Optional(AQuery, "V_BOOLVAL"), Text(AQuery, "S_TESTCOND"), Text(AQuery, "UPID"),
                Number(AQuery, "V_FLAG"), Moment(AQuery, "C_TIMESTAMP"), Moment(AQuery, "U_TIMESTAMP"),
                Moment(AQuery, "R_TIMESTAMP"), Text(AQuery, "ELEMENTTYPENAME"),
                Number(AQuery, "ELEMENTTYPECLASSDBID"), Number(AQuery, "ELEMENTTYPECLASSID"),
                Text(AQuery, "ELEMENTTYPECLASSNAME"), Text(AQuery, "UNITPREFIX"), Text(AQuery, "BASEPARAMNAME"), 0,
                0, QString());
        });
}

TKVBookResult KVLoadNewParam(TdmMain &ADm, quint32 ABaseParamDBId, quint32 ABaseParamId, TKVParam &ARecord)
{
    // A base parameter id of 0 means no base parameter; the shorter statement then reads only the
    // element type and its class.
    const bool based = ABaseParamId != 0;
    const QString sql =
        based ? QStringLiteral(
                    "SELECT FIRST 1 SKIP 0 TET.S_TYPENAME, TC.DBID AS ELEMENTTYPECLASSDBID, TC.ID AS "
                    "ELEMENTTYPECLASSID, TC.S_NAME AS ELEMENTTYPECLASSNAME, TBP.S_NAME AS BASEPARAMNAME, "
                    "TBP.S_DESCRIPTION AS BASEPARAMDESCRIPTION, TBP.UPID AS BASEPARAMUPID, TU.DBID AS UNITDBID, "
                    "TU.ID AS UNITID, TU.S_PREFIX AS UNITPREFIX FROM T_ELEMENT_TYPE TET "
                    "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
                    "LEFT JOIN T_BASE_PARAM TBP ON TBP.DBID = :VAR_BASEPARAMDBID AND TBP.ID = :VAR_BASEPARAMID "
                    "LEFT JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND TU.ID = TBP.UNITID "
                    "WHERE TET.DBID = :VAR_DBID AND TET.ID = :VAR_ID")
              : QStringLiteral("SELECT FIRST 1 SKIP 0 TET.S_TYPENAME, TC.DBID AS ELEMENTTYPECLASSDBID, TC.ID AS "
                               "ELEMENTTYPECLASSID, TC.S_NAME AS ELEMENTTYPECLASSNAME FROM T_ELEMENT_TYPE TET "
                               "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
                               "WHERE TET.DBID = :VAR_DBID AND TET.ID = :VAR_ID");
    // Without a connection nothing is read and the result is brFailed.
    if (!ADm.GetDBConnected())
        return brFailed;
    TKVBookResult result = brNotFound;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        result = brNotFound;
        TKVQuery &query = AWork.Query(sql);
        KVBindRecordKey(query, bkkCatalogue, ARecord.ElementTypeDBId(), ARecord.ElementTypeId());
        if (based) {
            query.SetInt(QStringLiteral("VAR_BASEPARAMDBID"), qint32(ABaseParamDBId));
            query.SetInt(QStringLiteral("VAR_BASEPARAMID"), qint32(ABaseParamId));
        }
        query.Open();
        // No element type row gives brNotFound.
        if (query.Eof())
            return;
        result = brDone;
        ARecord.UpdateElementTypeData(ARecord.ElementTypeDBId(), ARecord.ElementTypeId(),
                                      Text(query, "S_TYPENAME"));
        ARecord.UpdateElementTypeClassData(Number(query, "ELEMENTTYPECLASSDBID"), Number(query, "ELEMENTTYPECLASSID"),
                                           Text(query, "ELEMENTTYPECLASSNAME"));
        // The base parameter's fields are copied only when its row joined. A missing base
        // parameter leaves only the element type data in the record, and the result is still
        // brDone.
        if (based && !query.IsNull(QStringLiteral("BASEPARAMNAME"))) {
            ARecord.UpdateBaseParamData(ABaseParamDBId, ABaseParamId, Text(query, "BASEPARAMNAME"));
            ARecord.UpdateUnitData(Number(query, "UNITDBID"), Number(query, "UNITID"), Text(query, "UNITPREFIX"));
            // The new parameter takes the base parameter's name, description and UPID, with no
            // values or test condition, and keeps its own flags and timestamps.
            ARecord.UpdateData(Text(query, "BASEPARAMNAME"), Text(query, "BASEPARAMDESCRIPTION"), std::nullopt,
                               std::nullopt, std::nullopt, QString(), std::nullopt, QString(),
                               Text(query, "BASEPARAMUPID"), ARecord.Flag(), ARecord.CreateDateTime(),
                               ARecord.UpdateDateTime(), ARecord.ReplDateTime());
        }
        query.Close();
    });
    // A failed unit of work gives brFailed whatever the callback set.
    return ok ? result : brFailed;
}

TKVBookResult KVLoadBaseParamRefs(TdmMain &ADm, quint32 ABaseParamDBId, quint32 ABaseParamId,
                                  TKVBaseParamRefs &ARefs)
{
    return KVReadRecordRow(
        ADm, bkkCatalogue,
        QStringLiteral("SELECT FIRST 1 SKIP 0 TBP.UPID, TBP.UNITDBID, TBP.UNITID, TU.S_PREFIX AS UNITPREFIX "
                       "FROM T_BASE_PARAM TBP LEFT JOIN T_UNIT TU ON TBP.UNITDBID = TU.DBID AND TBP.UNITID = TU.ID "
                       "WHERE TBP.DBID = :VAR_DBID AND TBP.ID = :VAR_ID"),
        ABaseParamDBId, ABaseParamId, [&](const TKVQuery &AQuery) {
            ARefs.UPId = Text(AQuery, "UPID");
            ARefs.UnitId = Number(AQuery, "UNITID");
            // A base parameter without a unit (UnitId 0) gives DBId 0 and an empty symbol,
            // whatever the joined columns hold.
            ARefs.UnitDBId = ARefs.UnitId == 0 ? 0 : Number(AQuery, "UNITDBID");
            ARefs.UnitPrefix = ARefs.UnitId == 0 ? QString() : Text(AQuery, "UNITPREFIX");
        });
}

bool KVUpdateParam(TdmMain &ADm, const TKVParam &ARecord)
{
    if (!ADm.GetDBConnected())
        return false;
    int changed = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &update = AWork.Query(QStringLiteral(
            "UPDATE T_PARAM SET BASEPARAMDBID = :VAR_BASEPARAMDBID, BASEPARAMID = :VAR_BASEPARAMID, "
            "UNITDBID = :VAR_UNITDBID, UNITID = :VAR_UNITID, S_NAME = :VAR_S_NAME, "
            "S_DESCRIPTION = :VAR_S_DESCRIPTION, V_MINVAL = :VAR_V_MINVAL, V_TYPEVAL = :VAR_V_TYPEVAL, "
            "V_MAXVAL = :VAR_V_MAXVAL, S_STRVAL = :VAR_S_STRVAL, V_BOOLVAL = :VAR_V_BOOLVAL, "
            "S_TESTCOND = :VAR_S_TESTCOND, UPID = :VAR_UPID, V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP "
            "WHERE DBID = :VAR_DBID AND ID = :VAR_ID"));
        // Binds the written columns with the VAR_ prefix, then the update time, then the row key.
        BindParam(update, QStringLiteral("VAR_"), ARecord);
        update.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        KVBindRecordKey(update, bkkCatalogue, ARecord.DBId(), ARecord.Id());
        update.Execute();
        changed = update.RowsAffected();
    });
    if (!ok)
        return false;
    // No changed row means the parameter is gone: the user is told, and false is returned as for a
    // failed write.
    if (changed == 0) {
        KVBookMessages(ADm).ShowMessage(KVBookText::NotFound(ARecord.DBId(), ARecord.Id()), mtError, mbOK);
        return false;
    }
    return true;
}

bool KVInsertParam(TdmMain &ADm, TKVParam &ARecord)
{
    return KVInsertCatalogueRecord(
        ADm, QStringLiteral("INSERT_PARAM"),
        QStringLiteral(":I_ELEMENTTYPEDBID, :I_ELEMENTTYPEID, :I_BASEPARAMDBID, :I_BASEPARAMID, :I_UNITDBID, "
                       ":I_UNITID, :I_S_NAME, :I_S_DESCRIPTION, :I_V_MINVAL, :I_V_TYPEVAL, :I_V_MAXVAL, :I_S_STRVAL, "
                       ":I_V_BOOLVAL, :I_S_TESTCOND, :I_UPID, :I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            // The insert binds the owning element type, the same columns as the update under the
            // I_ prefix, and the creation time.
            AQuery.SetInt(QStringLiteral("I_ELEMENTTYPEDBID"), qint32(ARecord.ElementTypeDBId()));
            AQuery.SetInt(QStringLiteral("I_ELEMENTTYPEID"), qint32(ARecord.ElementTypeId()));
            BindParam(AQuery, QStringLiteral("I_"), ARecord);
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        ARecord);
}

TKVPKey KVReadParamElementType(TdmMain &ADm, quint32 ADBId, quint32 AId)
{
    // A zero id, or no connection, returns 0 without a query.
    if (!ADm.GetDBConnected() || AId == 0)
        return 0;
    TKVPKey owner = 0;
    const bool ok = ADm.MainWork().Run(
        TKVWorkMode::ReadOnly,
        [&](TKVWork &AWork) {
            TKVQuery &query = AWork.Query(QStringLiteral(
                "SELECT FIRST 1 SKIP 0 ELEMENTTYPEDBID, ELEMENTTYPEID FROM T_PARAM WHERE DBID = :VAR_DBID AND ID = "
                ":VAR_ID"));
            query.SetInt(QStringLiteral("VAR_DBID"), qint32(ADBId));
            query.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
            query.Open();
            if (!query.Eof())
                owner = KVCatalogueKey(query.AsUInt(QStringLiteral("ELEMENTTYPEDBID")),
                                       query.AsUInt(QStringLiteral("ELEMENTTYPEID")));
            query.Close();
        },
        [](const EKVError &) {});
    // The result is 0 when Run reports failure, as well as when no row matched.
    return ok ? owner : 0;
}

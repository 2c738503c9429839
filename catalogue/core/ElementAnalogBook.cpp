/*
 * Loads the analogues of one primary element type for the analogue book and reads, updates and
 * inserts a single analogue for its card. LoadData first runs SPrimarySql to learn the primary
 * type's name and class, then the base class counts and selects rows through CountSql,
 * SelectAllSql and SelectOneSql. All three are bound through BindSelection and restricted to the
 * primary type. ResolveColumns caches column handles once per statement and StoreRow converts each
 * row's stored indexes into the four similarity enums. The card functions each run in their own
 * unit of work; the update and the insert share BindStatement, which takes a parameter-name
 * prefix.
 */
#include "catalogue/core/ElementAnalogBook.h"

#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "model/CatalogueEnums.h"

namespace {

// Text, Moment, Number and Ordinal read a column named by a Latin-1 C string, which keeps the long
// field lists of the card readers short.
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
int Ordinal(const TKVQuery &AQuery, const char *AName)
{
    return int(AQuery.AsInt(QLatin1String(AName)));
}

// The LEFT JOIN keeps the element type when its class row is missing; the class columns then come
// back empty or 0.
const QString SPrimarySql = QStringLiteral(
    "SELECT FIRST 1 SKIP 0 TET.S_TYPENAME, TC.DBID AS CLASSDBID, TC.ID AS CLASSID, TC.S_NAME AS CLASSNAME "
    "FROM T_ELEMENT_TYPE TET LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
    "WHERE TET.DBID = :VAR_ELEMENTTYPEDBID AND TET.ID = :VAR_ELEMENTTYPEID");

// The columns of a list row: the statement and its analogue's name.
const QString SRowColumns = QStringLiteral(
    "TEAN.DBID, TEAN.ID, TEAN.AELEMENTTYPEDBID, TEAN.AELEMENTTYPEID, TEAN.V_FUNCTIONAL, TEAN.V_FEATURES, "
    "TEAN.V_CASE, TEAN.V_PINOUT, TEAN.S_TEXT, TEAN.C_TIMESTAMP, TEAN.U_TIMESTAMP, TEAN.R_TIMESTAMP, "
    "TET2.S_TYPENAME AS AELEMENTTYPENAME FROM T_ELEMENT_ANALOG TEAN "
    "LEFT JOIN T_ELEMENT_TYPE TET2 ON TET2.DBID = TEAN.AELEMENTTYPEDBID AND TET2.ID = TEAN.AELEMENTTYPEID "
    "WHERE TEAN.PELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TEAN.PELEMENTTYPEID = :VAR_ELEMENTTYPEID");

// Binds the columns a statement's card writes, by their prefix (VAR_ for
// the update, I_ for the insert procedure).
void BindStatement(TKVQuery &AQuery, const QString &APrefix, const TKVElementAnalog &ARecord)
{
    // The unsigned keys are passed as signed 32-bit values, the same conversion the class book
    // uses for its class keys.
    AQuery.SetInt(APrefix + QStringLiteral("PELEMENTTYPEDBID"), qint32(ARecord.PrimaryElementTypeDBId()));
    AQuery.SetInt(APrefix + QStringLiteral("PELEMENTTYPEID"), qint32(ARecord.PrimaryElementTypeId()));
    AQuery.SetInt(APrefix + QStringLiteral("AELEMENTTYPEDBID"), qint32(ARecord.AnalogElementTypeDBId()));
    AQuery.SetInt(APrefix + QStringLiteral("AELEMENTTYPEID"), qint32(ARecord.AnalogElementTypeId()));
    AQuery.SetInt(APrefix + QStringLiteral("V_FUNCTIONAL"), ARecord.GetSimilalFunctionalTypeIndex());
    AQuery.SetInt(APrefix + QStringLiteral("V_FEATURES"), ARecord.GetSimilalFeaturesTypeIndex());
    AQuery.SetInt(APrefix + QStringLiteral("V_CASE"), ARecord.GetSimilalCaseTypeIndex());
    AQuery.SetInt(APrefix + QStringLiteral("V_PINOUT"), ARecord.GetSimilalPinoutTypeIndex());
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_TEXT"), ARecord.Text());
    // V_FLAG is always written as 0, on update and on insert alike.
    AQuery.SetInt(APrefix + QStringLiteral("V_FLAG"), 0);
}

} // namespace

// ---------------------------------------------------------------- the book

QString TKVElementAnalogBookData::WindowCaption() const
{
    // For example, the primary type "X" with the book title "Аналоги" gives the caption "X -
    // Аналоги".
    return QStringLiteral("%1 - %2").arg(PrimaryElementTypeName(), BookTitle());
}

QList<TKVBookColumn> TKVElementAnalogBookData::Columns() const
{
    return {{QStringLiteral("Базовый элемент"), 200, skText}, {QStringLiteral("Аналог"), 200, skText},
            {QStringLiteral("Функционал"), 100, skText},      {QStringLiteral("Характеристики"), 100, skText},
            {QStringLiteral("Корпус"), 100, skText},     {QStringLiteral("Распиновка"), 100, skText},
            {QStringLiteral("Описание"), 200, skText}};
}

TKVLocalConfigKey TKVElementAnalogBookData::LocalConfigKey(bool ASelect) const
{
    // The same settings key serves the window and the select dialog.
    Q_UNUSED(ASelect)
    TKVLocalConfigKey key;
    key.ObjType = lcoAnalogWindow;
    // The key also carries the list's select mode and the primary element type, so each primary
    // type and mode keeps settings of its own.
    key.ObjMode = int(FElementAnalogList.ElementAnalogListSelectDataMode());
    key.MatchMode = true;
    key.ObjDBId = PrimaryElementTypeDBId();
    key.ObjId = PrimaryElementTypeId();
    return key;
}

QString TKVElementAnalogBookData::Cell(int ARow, int AColumn) const
{
    const TKVElementAnalog *analog = FElementAnalogList.Items(ARow);
    switch (AColumn) {
    case 0:
        return analog->PrimaryElementTypeName();
    case 1:
        return analog->AnalogElementTypeName();
    case 2:
        // Columns 2 to 5 show captions for the enum values, not the raw indexes stored in the
        // database.
        return KVSimilalFunctionalTypeCaption(analog->SimilalFunctionalType());
    case 3:
        return KVSimilalFeaturesTypeCaption(analog->SimilalFeaturesType());
    case 4:
        return KVSimilalCaseTypeCaption(analog->SimilalCaseType());
    case 5:
        return KVSimilalPinoutTypeCaption(analog->SimilalPinoutType());
    case 6:
        return analog->Text();
    default:
        return QString();
    }
}

QString TKVElementAnalogBookData::CopyNameText(int ARow) const
{
    const QString &analogName = FElementAnalogList.Items(ARow)->AnalogElementTypeName();
    // Without an analogue name only the row caption is copied; for example, caption "X" with
    // analogue "Y" gives "X - Y".
    if (analogName.isEmpty())
        return Caption(ARow);
    return QStringLiteral("%1 - %2").arg(Caption(ARow), analogName);
}

QString TKVElementAnalogBookData::FilterText(int ARow) const
{
    const TKVElementAnalog *analog = FElementAnalogList.Items(ARow);
    // Both names, joined by a newline, are the text the filter is tested against, so a match on
    // either name keeps the row.
    return analog->PrimaryElementTypeName() + QLatin1Char('\n') + analog->AnalogElementTypeName();
}

void TKVElementAnalogBookData::BindSelection(TKVQuery &AQuery) const
{
    // CountSql, SelectAllSql and SelectOneSql all restrict rows with these two parameters, which
    // hold the book's primary element type.
    AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), qint32(PrimaryElementTypeDBId()));
    AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), qint32(PrimaryElementTypeId()));
}

bool TKVElementAnalogBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    return LoadOwnedData(
        ADm, AProgress, SPrimarySql,
        [this](const TKVQuery *APrimary) {
            FElementAnalogList.SetPrimaryElementTypeName(APrimary ? Text(*APrimary, "S_TYPENAME") : QString());
            FElementAnalogList.SetPrimaryElementTypeClassData(APrimary ? Number(*APrimary, "CLASSDBID") : 0,
                                                              APrimary ? Number(*APrimary, "CLASSID") : 0,
                                                              APrimary ? Text(*APrimary, "CLASSNAME") : QString());
        },
        PrimaryElementTypeDBId(), PrimaryElementTypeId());
}

QString TKVElementAnalogBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_ELEMENT_ANALOG WHERE PELEMENTTYPEDBID = "
                          ":VAR_ELEMENTTYPEDBID AND PELEMENTTYPEID = :VAR_ELEMENTTYPEID");
}

QString TKVElementAnalogBookData::SelectAllSql() const
{
    return QStringLiteral("SELECT ") + SRowColumns;
}

QString TKVElementAnalogBookData::SelectOneSql() const
{
    // The extra key conditions narrow the per-type selection to one analogue.
    return QStringLiteral("SELECT FIRST 1 SKIP 0 ") + SRowColumns
           + QStringLiteral(" AND TEAN.DBID = :VAR_DBID AND TEAN.ID = :VAR_ID");
}

void TKVElementAnalogBookData::ResolveColumns(const TKVQuery &AQuery)
{
    FColumns.Key = KVResolveKeyFields(AQuery, KeyKind());
    FColumns.AnalogDBId = AQuery.Field(QStringLiteral("AELEMENTTYPEDBID"));
    FColumns.AnalogId = AQuery.Field(QStringLiteral("AELEMENTTYPEID"));
    FColumns.Functional = AQuery.Field(QStringLiteral("V_FUNCTIONAL"));
    FColumns.Features = AQuery.Field(QStringLiteral("V_FEATURES"));
    FColumns.Case = AQuery.Field(QStringLiteral("V_CASE"));
    FColumns.Pinout = AQuery.Field(QStringLiteral("V_PINOUT"));
    FColumns.Text = AQuery.Field(QStringLiteral("S_TEXT"));
    FColumns.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    FColumns.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
    FColumns.Replicated = AQuery.Field(QStringLiteral("R_TIMESTAMP"));
    FColumns.AnalogName = AQuery.Field(QStringLiteral("AELEMENTTYPENAME"));
}

bool TKVElementAnalogBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // The primary element type is not stored per row; rows take the analogue's key and name, while
    // the list holds the primary name and class set in LoadData.
    return KVStoreCatalogueRow(FElementAnalogList, AQuery, AStore, c.Key, AQuery.AsUInt(c.AnalogDBId),
                               AQuery.AsUInt(c.AnalogId),
                               IndexToSimilalFunctionalType(int(AQuery.AsInt(c.Functional))),
                               IndexToSimilalFeaturesType(int(AQuery.AsInt(c.Features))),
                               IndexToSimilalCaseType(int(AQuery.AsInt(c.Case))),
                               IndexToSimilalPinoutType(int(AQuery.AsInt(c.Pinout))), AQuery.AsString(c.Text),
                               AQuery.AsDateTime(c.Created), AQuery.AsDateTime(c.Updated),
                               AQuery.AsDateTime(c.Replicated), AQuery.AsString(c.AnalogName));
}

QString TKVElementAnalogBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_ELEMENT_ANALOG WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
}

// ---------------------------------------------------------------- the card

TKVBookResult KVLoadElementAnalog(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVElementAnalog &ARecord)
{
    // The four LEFT JOINs keep the analogue row even when either element type or its class is
    // missing; those names and keys then read empty or 0.
    return KVReadRecordRow(
        ADm, bkkCatalogue,
        QStringLiteral(
            "SELECT FIRST 1 SKIP 0 TEAN.PELEMENTTYPEDBID, TEAN.PELEMENTTYPEID, TEAN.AELEMENTTYPEDBID, "
            "TEAN.AELEMENTTYPEID, TEAN.V_FUNCTIONAL, TEAN.V_FEATURES, TEAN.V_CASE, TEAN.V_PINOUT, TEAN.S_TEXT, "
            "TEAN.C_TIMESTAMP, TEAN.U_TIMESTAMP, TEAN.R_TIMESTAMP, TET.S_TYPENAME AS PELEMENTTYPENAME, "
            "TET2.S_TYPENAME AS AELEMENTTYPENAME, TC.S_NAME AS PELEMENTTYPECLASSNAME, "
            "TC.DBID AS PELEMENTTYPECLASSDBID, TC.ID AS PELEMENTTYPECLASSID, TC2.S_NAME AS AELEMENTTYPECLASSNAME, "
            "TC2.DBID AS AELEMENTTYPECLASSDBID, TC2.ID AS AELEMENTTYPECLASSID FROM T_ELEMENT_ANALOG TEAN "
            "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TEAN.PELEMENTTYPEDBID AND TET.ID = TEAN.PELEMENTTYPEID "
            "LEFT JOIN T_ELEMENT_TYPE TET2 ON TET2.DBID = TEAN.AELEMENTTYPEDBID AND TET2.ID = TEAN.AELEMENTTYPEID "
            "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
            "LEFT JOIN T_CLASS TC2 ON TC2.DBID = TET2.CLASSDBID AND TC2.ID = TET2.CLASSID "
            "WHERE TEAN.DBID = :VAR_DBID AND TEAN.ID = :VAR_ID"),
        ADBId, AId, [&](const TKVQuery &AQuery) {
            ARecord.UpdateData(
                Number(AQuery, "PELEMENTTYPEDBID"), Number(AQuery, "PELEMENTTYPEID"),
                Number(AQuery, "AELEMENTTYPEDBID"), Number(AQuery, "AELEMENTTYPEID"),
                IndexToSimilalFunctionalType(Ordinal(AQuery, "V_FUNCTIONAL")),
                IndexToSimilalFeaturesType(Ordinal(AQuery, "V_FEATURES")),
                IndexToSimilalCaseType(Ordinal(AQuery, "V_CASE")),
                IndexToSimilalPinoutType(Ordinal(AQuery, "V_PINOUT")), Text(AQuery, "S_TEXT"),
                Moment(AQuery, "C_TIMESTAMP"), Moment(AQuery, "U_TIMESTAMP"), Moment(AQuery, "R_TIMESTAMP"),
                Text(AQuery, "PELEMENTTYPENAME"), Number(AQuery, "PELEMENTTYPECLASSDBID"),
                Number(AQuery, "PELEMENTTYPECLASSID"), Text(AQuery, "PELEMENTTYPECLASSNAME"),
                Text(AQuery, "AELEMENTTYPENAME"), Number(AQuery, "AELEMENTTYPECLASSDBID"),
                Number(AQuery, "AELEMENTTYPECLASSID"), Text(AQuery, "AELEMENTTYPECLASSNAME"));
        });
}

TKVBookResult KVLoadAnalogPrimaryElementType(TdmMain &ADm, TKVElementAnalog &ARecord)
{
    // The key is taken from the record before the read, and the same key is written back with the
    // name, so only the name and the class data change.
    const quint32 dbid = ARecord.PrimaryElementTypeDBId();
    const quint32 id = ARecord.PrimaryElementTypeId();
    return KVReadRecordRow(
        ADm, bkkCatalogue,
        QStringLiteral("SELECT FIRST 1 SKIP 0 TET.S_TYPENAME, TC.DBID AS PELEMENTTYPECLASSDBID, "
                       "TC.ID AS PELEMENTTYPECLASSID, TC.S_NAME AS PELEMENTTYPECLASSNAME FROM T_ELEMENT_TYPE TET "
                       "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
                       "WHERE TET.DBID = :VAR_DBID AND TET.ID = :VAR_ID"),
        dbid, id, [&](const TKVQuery &AQuery) {
            ARecord.UpdatePrimaryElementTypeData(dbid, id, Text(AQuery, "S_TYPENAME"));
            ARecord.UpdatePrimaryElementTypeClassData(Number(AQuery, "PELEMENTTYPECLASSDBID"),
                                                      Number(AQuery, "PELEMENTTYPECLASSID"),
                                                      Text(AQuery, "PELEMENTTYPECLASSNAME"));
        });
}

bool KVUpdateElementAnalog(TdmMain &ADm, const TKVElementAnalog &ARecord)
{
    if (!ADm.GetDBConnected())
        return false;
    int rows = 0;
    // The update runs in its own write unit, and the number of affected rows is taken before the
    // query is closed.
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &update = AWork.Query(QStringLiteral(
            "UPDATE T_ELEMENT_ANALOG SET PELEMENTTYPEDBID = :VAR_PELEMENTTYPEDBID, "
            "PELEMENTTYPEID = :VAR_PELEMENTTYPEID, AELEMENTTYPEDBID = :VAR_AELEMENTTYPEDBID, "
            "AELEMENTTYPEID = :VAR_AELEMENTTYPEID, V_FUNCTIONAL = :VAR_V_FUNCTIONAL, V_FEATURES = :VAR_V_FEATURES, "
            "V_CASE = :VAR_V_CASE, V_PINOUT = :VAR_V_PINOUT, S_TEXT = :VAR_S_TEXT, V_FLAG = :VAR_V_FLAG, "
            "U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE DBID = :VAR_DBID AND ID = :VAR_ID"));
        BindStatement(update, QStringLiteral("VAR_"), ARecord);
        update.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        KVBindRecordKey(update, bkkCatalogue, ARecord.DBId(), ARecord.Id());
        update.Execute();
        rows = update.RowsAffected();
        update.Close();
    });
    if (!ok)
        return false;
    // A statement deleted meanwhile is not saved, whatever the database says.
    if (rows == 0) {
        KVBookMessages(ADm).ShowMessage(KVBookText::NotFound(ARecord.DBId(), ARecord.Id()), mtError, mbOK);
        return false;
    }
    return true;
}

bool KVInsertElementAnalog(TdmMain &ADm, TKVElementAnalog &ARecord)
{
    // The I_ prefix makes BindStatement fill the procedure's parameters; the creation time is
    // bound separately because the update writes U_TIMESTAMP instead.
    return KVInsertCatalogueRecord(
        ADm, QStringLiteral("INSERT_ELEMENT_ANALOG"),
        QStringLiteral(":I_PELEMENTTYPEDBID, :I_PELEMENTTYPEID, :I_AELEMENTTYPEDBID, :I_AELEMENTTYPEID, "
                       ":I_V_FUNCTIONAL, :I_V_FEATURES, :I_V_CASE, :I_V_PINOUT, :I_S_TEXT, :I_V_FLAG, "
                       ":I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            BindStatement(AQuery, QStringLiteral("I_"), ARecord);
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        ARecord);
}

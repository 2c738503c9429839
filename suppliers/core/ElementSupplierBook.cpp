/*
 * Reads and writes supplier prices, the rows of T_ELEMENT_SUPPLIER, for the prices window and its
 * card. TKVElementSupplierBookData serves one of three views — by element type, by supplier or by
 * class — fixed by the factory that made it. Every statement it builds appends ViewCondition, and
 * BindSelection fills that condition's parameters, so the two must use the same names. LoadData
 * reads the view's header name and then the rows inside one read. ResolveColumns caches field
 * handles that StoreRow then uses for each row. The free functions load one price for its card,
 * read the preset type, class or supplier for a new price, and update or insert a price.
 */
#include "suppliers/core/ElementSupplierBook.h"

#include "core/KVImageIndex.h"
#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"

namespace {

// The row statement of every view; a view adds its condition.
const char KSelectPrices[] =
    "SELECT TES.ID, TES.ELEMENTTYPEDBID, TES.ELEMENTTYPEID, TES.SUPPLIERID, TES.V_PRICE, TES.S_TEXT, "
    "TS.S_NAME AS SUPPLIERNAME, TET.S_TYPENAME AS ELEMENTTYPENAME, TC.ICONID AS CLASSICONID, "
    "TES.C_TIMESTAMP, TES.U_TIMESTAMP "
    "FROM T_ELEMENT_SUPPLIER TES "
    "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TES.ELEMENTTYPEDBID AND TET.ID = TES.ELEMENTTYPEID "
    "LEFT JOIN T_SUPPLIER TS ON TS.ID = TES.SUPPLIERID "
    "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID";

// Keys are unsigned in memory and INTEGER in the database: the same 32 bits.
void BindUInt(TKVQuery &AQuery, const QString &AName, quint32 AValue)
{
    // For example, the key 4294967295 is bound as -1 and reads back as the same bits.
    AQuery.SetInt(AName, qint32(AValue));
}

QVariant PriceOf(const TKVQuery &AQuery, const QString &AName)
{
    // A null price stays an invalid QVariant, so "no price" is kept apart from a price of 0.
    return AQuery.IsNull(AName) ? QVariant() : QVariant(AQuery.AsDouble(AName));
}

} // namespace

QString KVElementSupplierPriceText(double APrice)
{
    // asprintf writes a '.' and pads to width 8, and trimmed() removes the padding. The '.' is
    // then replaced by the book locale's decimal point; for example, 1234.5 becomes "1234.50", or
    // "1234,50" where the point is a comma.
    QString text = QString::asprintf("%8.2f", APrice).trimmed();
    text.replace(QLatin1Char('.'), KVBookLocale().decimalPoint());
    return text;
}

// ---------------------------------------------------------------- making

TKVElementSupplierBookData::TKVElementSupplierBookData(std::unique_ptr<TKVElementSupplierList> AList,
                                                       const QString &ACurrencyName)
    : FList(std::move(AList)), FCurrencyName(ACurrencyName)
{
}

// Each factory fixes the view through the matching TKVElementSupplierList factory;
// ListSelectDataMode later reports which view it is.
std::unique_ptr<TKVElementSupplierBookData>
TKVElementSupplierBookData::CreateOnElementType(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                                const QString &ACurrencyName)
{
    return std::unique_ptr<TKVElementSupplierBookData>(new TKVElementSupplierBookData(
        TKVElementSupplierList::CreateOnElementType(AElementTypeDBId, AElementTypeId), ACurrencyName));
}

std::unique_ptr<TKVElementSupplierBookData> TKVElementSupplierBookData::CreateOnSupplier(quint32 ASupplierId,
                                                                                        const QString &ACurrencyName)
{
    return std::unique_ptr<TKVElementSupplierBookData>(
        new TKVElementSupplierBookData(TKVElementSupplierList::CreateOnSupplier(ASupplierId), ACurrencyName));
}

std::unique_ptr<TKVElementSupplierBookData>
TKVElementSupplierBookData::CreateOnClass(quint32 AETClassDBId, quint32 AETClassId, const QString &ACurrencyName)
{
    return std::unique_ptr<TKVElementSupplierBookData>(new TKVElementSupplierBookData(
        TKVElementSupplierList::CreateOnClass(AETClassDBId, AETClassId), ACurrencyName));
}

// ---------------------------------------------------------------- facts

QString TKVElementSupplierBookData::WindowCaption() const
{
    // The owner name is the one ReadHeader stored; it is empty when the owner was not found.
    QString owner;
    switch (ListSelectDataMode()) {
    case essdmOnElementType: owner = ElementTypeName(); break;
    case essdmOnSupplier: owner = SupplierName(); break;
    case essdmOnClass: owner = ESClassName(); break;
    }
    return QStringLiteral("%1 - Поставщики и цены").arg(owner);
}

QList<TKVBookColumn> TKVElementSupplierBookData::Columns() const
{
    // The price heading carries the currency name passed to the factory.
    return {{QStringLiteral("Тип элемента"), 160, skText},
            {QStringLiteral("Поставщик"), 160, skText},
            {QStringLiteral("Цена (%1)").arg(FCurrencyName), 100, skReal},
            {QStringLiteral("Примечание"), 160, skText}};
}

TKVLocalConfigKey TKVElementSupplierBookData::LocalConfigKey(bool ASelect) const
{
    Q_UNUSED(ASelect)
    TKVLocalConfigKey key;
    // The key is built from the element type DBID and ID in every view and for both values of
    // ASelect.
    key.ObjType = lcoElementSupplierWindow;
    key.ObjDBId = ElementTypeDBId();
    key.ObjId = ElementTypeId();
    return key;
}

QString TKVElementSupplierBookData::Cell(int ARow, int AColumn) const
{
    const TKVElementSupplier &price = *FList->Items(ARow);
    switch (AColumn) {
    case colElementType: return price.ElementTypeName();
    case colSupplier: return price.SupplierName();
    // A price without UsagePrice shows an empty cell rather than 0.
    case colPrice: return price.UsagePrice() ? KVElementSupplierPriceText(price.Price()) : QString();
    case colText: return price.Text();
    default: break;
    }
    return QString();
}

int TKVElementSupplierBookData::RowImageList() const
{
    // Row icons come from the element class image list, which matches the CLASSICONID column the
    // rows read.
    return ilrElementClass;
}

// ---------------------------------------------------------------- statements

QString TKVElementSupplierBookData::ViewCondition() const
{
    // The conditions use the aliases TES and TET, so they can only follow statements that join
    // T_ELEMENT_TYPE as TET. The fallback (1 = 0) matches no row.
    switch (ListSelectDataMode()) {
    case essdmOnElementType:
        return QStringLiteral("(TES.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TES.ELEMENTTYPEID = :VAR_ELEMENTTYPEID)");
    case essdmOnSupplier:
        return QStringLiteral("(TES.SUPPLIERID = :VAR_SUPPLIERID)");
    case essdmOnClass:
        return QStringLiteral("(TET.CLASSDBID = :VAR_CLASSDBID AND TET.CLASSID = :VAR_CLASSID)");
    }
    return QStringLiteral("(1 = 0)");
}

void TKVElementSupplierBookData::BindSelection(TKVQuery &AQuery) const
{
    // These parameter names must match those in ViewCondition, CountSql and ReadHeader's
    // statements.
    switch (ListSelectDataMode()) {
    case essdmOnElementType:
        BindUInt(AQuery, QStringLiteral("VAR_ELEMENTTYPEDBID"), ElementTypeDBId());
        BindUInt(AQuery, QStringLiteral("VAR_ELEMENTTYPEID"), ElementTypeId());
        break;
    case essdmOnSupplier:
        BindUInt(AQuery, QStringLiteral("VAR_SUPPLIERID"), SupplierId());
        break;
    case essdmOnClass:
        BindUInt(AQuery, QStringLiteral("VAR_CLASSDBID"), ESClassDBId());
        BindUInt(AQuery, QStringLiteral("VAR_CLASSID"), ESClassId());
        break;
    }
}

QString TKVElementSupplierBookData::CountSql() const
{
    // The type and supplier views count from the table alone. The class view needs TET.CLASSDBID,
    // so it falls through to the joined count with the view's condition.
    switch (ListSelectDataMode()) {
    case essdmOnElementType:
        return QStringLiteral("SELECT COUNT(ID) AS N FROM T_ELEMENT_SUPPLIER WHERE ELEMENTTYPEDBID = "
                              ":VAR_ELEMENTTYPEDBID AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID");
    case essdmOnSupplier:
        return QStringLiteral("SELECT COUNT(ID) AS N FROM T_ELEMENT_SUPPLIER WHERE SUPPLIERID = :VAR_SUPPLIERID");
    case essdmOnClass:
        break;
    }
    return QStringLiteral("SELECT COUNT(TES.ID) AS N FROM T_ELEMENT_SUPPLIER TES LEFT JOIN T_ELEMENT_TYPE TET ON "
                          "TET.DBID = TES.ELEMENTTYPEDBID AND TET.ID = TES.ELEMENTTYPEID WHERE ")
           + ViewCondition();
}

QString TKVElementSupplierBookData::SelectAllSql() const
{
    return QString::fromLatin1(KSelectPrices) + QStringLiteral(" WHERE ") + ViewCondition();
}

QString TKVElementSupplierBookData::SelectOneSql() const
{
    QString sql = QString::fromLatin1(KSelectPrices);
    // "FIRST 1 SKIP 0 " is inserted right after "SELECT " (7 characters) to limit the result to
    // one row. The ID is still combined with the view's condition, so a price outside this view is
    // not found.
    sql.insert(int(qstrlen("SELECT ")), QStringLiteral("FIRST 1 SKIP 0 "));
    return sql + QStringLiteral(" WHERE TES.ID = :VAR_ID AND ") + ViewCondition();
}

QString TKVElementSupplierBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_ELEMENT_SUPPLIER WHERE ID = :VAR_ID");
}

void TKVElementSupplierBookData::ResolveColumns(const TKVQuery &AQuery)
{
    TColumns &c = FColumns;
    // Field handles are resolved once per query, so StoreRow only reads cached handles for each
    // row.
    c.Key = KVResolveKeyFields(AQuery, KeyKind());
    c.ElementTypeDBId = AQuery.Field(QStringLiteral("ELEMENTTYPEDBID"));
    c.ElementTypeId = AQuery.Field(QStringLiteral("ELEMENTTYPEID"));
    c.SupplierId = AQuery.Field(QStringLiteral("SUPPLIERID"));
    c.Price = AQuery.Field(QStringLiteral("V_PRICE"));
    c.Text = AQuery.Field(QStringLiteral("S_TEXT"));
    c.SupplierName = AQuery.Field(QStringLiteral("SUPPLIERNAME"));
    c.ElementTypeName = AQuery.Field(QStringLiteral("ELEMENTTYPENAME"));
    c.IconId = AQuery.Field(QStringLiteral("CLASSICONID"));
    c.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    c.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
}

bool TKVElementSupplierBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // A null price becomes an invalid QVariant. A null class icon, which the LEFT JOINs give when
    // the type or class is gone, becomes -1.
    const QVariant price = AQuery.IsNull(c.Price) ? QVariant() : QVariant(AQuery.AsDouble(c.Price));
    const qint32 icon = AQuery.IsNull(c.IconId) ? -1 : qint32(AQuery.AsInt(c.IconId));
    return KVStoreLocalRow(*FList, AQuery, AStore, c.Key, AQuery.AsUInt(c.ElementTypeDBId),
                           AQuery.AsUInt(c.ElementTypeId), AQuery.AsUInt(c.SupplierId), price,
                           AQuery.AsString(c.Text), AQuery.AsDateTime(c.Created), AQuery.AsDateTime(c.Updated),
                           AQuery.AsString(c.ElementTypeName), AQuery.AsString(c.SupplierName), icon);
}

// ---------------------------------------------------------------- loading

bool TKVElementSupplierBookData::ReadHeader(TKVWork &AWork)
{
    QString sql;
    switch (ListSelectDataMode()) {
    case essdmOnElementType:
        sql = QStringLiteral("SELECT FIRST 1 SKIP 0 S_TYPENAME FROM T_ELEMENT_TYPE WHERE DBID = "
                             ":VAR_ELEMENTTYPEDBID AND ID = :VAR_ELEMENTTYPEID");
        break;
    case essdmOnSupplier:
        sql = QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME FROM T_SUPPLIER WHERE ID = :VAR_SUPPLIERID");
        break;
    case essdmOnClass:
        sql = QStringLiteral(
            "SELECT FIRST 1 SKIP 0 S_NAME FROM T_CLASS WHERE DBID = :VAR_CLASSDBID AND ID = :VAR_CLASSID");
        break;
    }
    // One statement serves all three views. Its single column is read through FieldName(0) because
    // its name differs between views.
    TKVQuery &query = AWork.Query(sql);
    BindSelection(query);
    query.Open();
    const bool found = !query.Eof();
    const QString name = found ? query.AsString(query.FieldName(0)) : QString();
    query.Close();
    // The name is stored even when it is empty because nothing was found. The false result then
    // leads LoadData to report the missing owner.
    switch (ListSelectDataMode()) {
    case essdmOnElementType: FList->SetElementTypeName(name); break;
    case essdmOnSupplier: FList->SetSupplierName(name); break;
    case essdmOnClass: FList->SetESClassName(name); break;
    }
    return found;
}

QString TKVElementSupplierBookData::MissingHeaderText() const
{
    switch (ListSelectDataMode()) {
    case essdmOnElementType: return KVBookText::NotFound(ElementTypeDBId(), ElementTypeId());
    case essdmOnSupplier: return KVBookText::LocalNotFound(SupplierId());
    case essdmOnClass: return KVBookText::NotFound(ESClassDBId(), ESClassId());
    }
    return QString();
}

bool TKVElementSupplierBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    // Clearing first means that a refused or failed load leaves an empty book rather than stale
    // rows.
    Clear();
    if (!ADm.GetDBConnected())
        return false;
    bool missing = false;
    // The header and the rows are read within one Read call. Rows are still read when the header
    // is missing.
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        missing = !ReadHeader(AWork);
        ReadRows(AWork, AProgress);
    });
    // A failed read clears again, dropping any rows stored before the failure.
    if (!ok) {
        Clear();
        return false;
    }
    // A missing owner still returns true with whatever rows were read. The error is shown after
    // the read has finished.
    if (missing)
        KVBookMessages(ADm).ShowMessage(MissingHeaderText(), mtError, mbOK);
    return true;
}

// ---------------------------------------------------------------- the card

TKVBookResult KVLoadElementSupplier(TdmMain &ADm, quint32 AId, TKVElementSupplier &ARecord)
{
    // Loads one price by ID for its card, together with its class data. The icon is passed as -1
    // because this statement does not select the class icon.
    return KVReadRecordRow(
        ADm, bkkLocal,
        QStringLiteral(
            "SELECT FIRST 1 SKIP 0 TES.ELEMENTTYPEDBID, TES.ELEMENTTYPEID, TES.SUPPLIERID, TES.V_PRICE, TES.S_TEXT, "
            "TS.S_NAME AS SUPPLIERNAME, TET.S_TYPENAME AS ELEMENTTYPENAME, TET.CLASSDBID AS CLASSDBID, "
            "TET.CLASSID AS CLASSID, TC.S_NAME AS CLASSNAME, TES.C_TIMESTAMP, TES.U_TIMESTAMP "
            "FROM T_ELEMENT_SUPPLIER TES LEFT JOIN T_SUPPLIER TS ON TS.ID = TES.SUPPLIERID "
            "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TES.ELEMENTTYPEDBID AND TET.ID = TES.ELEMENTTYPEID "
            "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID WHERE TES.ID = :VAR_ID"),
        0, AId, [&](const TKVQuery &AQuery) {
            ARecord.UpdateData(AQuery.AsUInt(QStringLiteral("ELEMENTTYPEDBID")),
                               AQuery.AsUInt(QStringLiteral("ELEMENTTYPEID")),
                               AQuery.AsUInt(QStringLiteral("SUPPLIERID")), PriceOf(AQuery, QStringLiteral("V_PRICE")),
                               AQuery.AsString(QStringLiteral("S_TEXT")),
                               AQuery.AsDateTime(QStringLiteral("C_TIMESTAMP")),
                               AQuery.AsDateTime(QStringLiteral("U_TIMESTAMP")),
                               AQuery.AsUInt(QStringLiteral("CLASSDBID")), AQuery.AsUInt(QStringLiteral("CLASSID")),
                               AQuery.AsString(QStringLiteral("CLASSNAME")),
                               AQuery.AsString(QStringLiteral("ELEMENTTYPENAME")),
                               AQuery.AsString(QStringLiteral("SUPPLIERNAME")), -1);
        });
}

namespace {

// Opens ASql with ABind's parameters and hands its first row to ARead.
TKVBookResult ReadPreset(TdmMain &ADm, const QString &ASql, const std::function<void(TKVQuery &)> &ABind,
                         const std::function<void(const TKVQuery &)> &ARead)
{
    // Returns brFailed when not connected or when the read fails, and brNotFound when no row
    // matches. ARead runs only on a found row.
    if (!ADm.GetDBConnected())
        return brFailed;
    bool found = false;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(ASql);
        ABind(query);
        query.Open();
        found = !query.Eof();
        if (found)
            ARead(query);
        query.Close();
    });
    if (!ok)
        return brFailed;
    return found ? brDone : brNotFound;
}

} // namespace

TKVBookResult KVReadElementSupplierTypePreset(TdmMain &ADm, quint32 AElementTypeDBId, quint32 AElementTypeId,
                                              TKVElementSupplier &ARecord)
{
    return ReadPreset(
        ADm,
        QStringLiteral("SELECT FIRST 1 SKIP 0 TET.S_TYPENAME, TET.CLASSDBID, TET.CLASSID, TC.S_NAME AS CLASSNAME "
                       "FROM T_ELEMENT_TYPE TET LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = "
                       "TET.CLASSID WHERE TET.DBID = :VAR_ELEMENTTYPEDBID AND TET.ID = :VAR_ELEMENTTYPEID"),
        [&](TKVQuery &AQuery) {
            BindUInt(AQuery, QStringLiteral("VAR_ELEMENTTYPEDBID"), AElementTypeDBId);
            BindUInt(AQuery, QStringLiteral("VAR_ELEMENTTYPEID"), AElementTypeId);
        },
        [&](const TKVQuery &AQuery) {
            // Class data is set before the element type data.
            ARecord.UpdateClassData(AQuery.AsUInt(QStringLiteral("CLASSDBID")),
                                    AQuery.AsUInt(QStringLiteral("CLASSID")),
                                    AQuery.AsString(QStringLiteral("CLASSNAME")));
            ARecord.UpdateElementTypeData(AElementTypeDBId, AElementTypeId,
                                          AQuery.AsString(QStringLiteral("S_TYPENAME")));
        });
}

TKVBookResult KVReadElementSupplierClassPreset(TdmMain &ADm, quint32 AClassDBId, quint32 AClassId,
                                               TKVElementSupplier &ARecord)
{
    return ReadPreset(
        ADm,
        QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME FROM T_CLASS WHERE DBID = :VAR_CLASSDBID AND ID = :VAR_CLASSID"),
        [&](TKVQuery &AQuery) {
            BindUInt(AQuery, QStringLiteral("VAR_CLASSDBID"), AClassDBId);
            BindUInt(AQuery, QStringLiteral("VAR_CLASSID"), AClassId);
        },
        [&](const TKVQuery &AQuery) {
            ARecord.UpdateClassData(AClassDBId, AClassId, AQuery.AsString(QStringLiteral("S_NAME")));
        });
}

TKVBookResult KVReadElementSupplierSupplierPreset(TdmMain &ADm, quint32 ASupplierId, TKVElementSupplier &ARecord)
{
    return ReadPreset(
        ADm, QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME FROM T_SUPPLIER WHERE ID = :VAR_SUPPLIERID"),
        [&](TKVQuery &AQuery) { BindUInt(AQuery, QStringLiteral("VAR_SUPPLIERID"), ASupplierId); },
        [&](const TKVQuery &AQuery) {
            ARecord.UpdateSupplierData(ASupplierId, AQuery.AsString(QStringLiteral("S_NAME")));
        });
}

namespace {

// Shared by update and insert, which differ only in the parameter prefix, VAR_ or I_. The price is
// bound as NULL when UsagePrice is false, and V_FLAG is always written as 0.
void BindPriceFields(TKVQuery &AQuery, const QString &APrefix, const TKVElementSupplier &ARecord)
{
    BindUInt(AQuery, APrefix + QStringLiteral("SUPPLIERID"), ARecord.SupplierId());
    if (ARecord.UsagePrice())
        AQuery.SetDouble(APrefix + QStringLiteral("V_PRICE"), ARecord.Price());
    else
        AQuery.SetNull(APrefix + QStringLiteral("V_PRICE"));
    AQuery.SetTextOrNull(APrefix + QStringLiteral("S_TEXT"), ARecord.Text());
    AQuery.SetInt(APrefix + QStringLiteral("V_FLAG"), 0);
}

} // namespace

bool KVUpdateElementSupplier(TdmMain &ADm, const TKVElementSupplier &ARecord)
{
    if (!ADm.GetDBConnected())
        return false;
    int rows = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &update = AWork.Query(
            QStringLiteral("UPDATE T_ELEMENT_SUPPLIER SET SUPPLIERID = :VAR_SUPPLIERID, V_PRICE = :VAR_V_PRICE, "
                           "S_TEXT = :VAR_S_TEXT, V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP "
                           "WHERE ID = :VAR_ID"));
        BindPriceFields(update, QStringLiteral("VAR_"), ARecord);
        // Only U_TIMESTAMP is written on update; C_TIMESTAMP stays as stored.
        update.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        BindUInt(update, QStringLiteral("VAR_ID"), ARecord.Id());
        update.Execute();
        // RowsAffected is taken before Close, while the statement's result is still available.
        rows = update.RowsAffected();
        update.Close();
    });
    if (!ok)
        return false;
    // A price deleted meanwhile is not written anew by its card.
    if (rows == 0) {
        KVBookMessages(ADm).ShowMessage(KVBookText::LocalNotFound(ARecord.Id()), mtError, mbOK);
        return false;
    }
    return true;
}

bool KVInsertElementSupplier(TdmMain &ADm, TKVElementSupplier &ARecord)
{
    quint32 dbid = 0;
    quint32 id = 0;
    // Runs INSERT_ELEMENT_SUPPLIER with the listed parameters and returns the new key through dbid
    // and id. Only the id is kept, because price keys are local.
    const bool ok = KVInsertRecordRow(
        ADm, bkkLocal, QStringLiteral("INSERT_ELEMENT_SUPPLIER"),
        QStringLiteral(":I_ELEMENTTYPEDBID, :I_ELEMENTTYPEID, :I_SUPPLIERID, :I_V_PRICE, :I_S_TEXT, :I_V_FLAG, "
                       ":I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            BindUInt(AQuery, QStringLiteral("I_ELEMENTTYPEDBID"), ARecord.ElementTypeDBId());
            BindUInt(AQuery, QStringLiteral("I_ELEMENTTYPEID"), ARecord.ElementTypeId());
            BindPriceFields(AQuery, QStringLiteral("I_"), ARecord);
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        &dbid, &id);
    // The record gets its new key only on success; a failed insert leaves its id as it was.
    if (ok)
        ARecord.SetPKey(id);
    return ok;
}

/*
 * Builds the texts of the element type summary window from the catalogue database, all within one
 * unit of work. KVReadElementTypeSummary resets the summary and reads the header first. It then
 * fills each page with its own query, passing the header's case pin count on to the pin page. Each
 * page reader sets its captions and widths, binds the element type key, walks the rows, and marks
 * the page loaded when it produced a row. The parameter and stock pages also record one magnitude
 * per row, so their value column can sort by size. Column widths are kept in the local
 * configuration table, one row per list and column.
 */
#include "catalogue/core/ElementTypeSummary.h"

#include "catalogue/core/ParamValueText.h"
#include "catalogue/core/Replacements.h"
#include "catalogue/core/ValueMagnitude.h"
#include "books/core/RBLocalConfig.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "model/CatalogueEnums.h"

#include <QDateTime>

namespace {

// The caption of a stored enumeration number; a number outside the table
// reads as the empty text (a row written by a newer program).
QString CaptionOf(const QStringList &ACaptions, qint64 AIndex)
{
    // Example: index 3 with a two-caption table gives the empty text. The cast to int happens only
    // after the bounds check, so a large qint64 is never truncated into range.
    return AIndex >= 0 && AIndex < ACaptions.size() ? ACaptions.at(int(AIndex)) : QString();
}

// Joins a number and a unit with one space; an empty unit leaves the number alone, so no trailing
// space appears.
QString WithUnit(const QString &AText, const QString &AUnit)
{
    return AUnit.isEmpty() ? AText : AText + QLatin1Char(' ') + AUnit;
}

// Binds the element type key under the parameter names that every page query except the header's
// uses.
void Bind(TKVQuery &AQuery, quint32 ADBId, quint32 AId)
{
    AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), ADBId);
    AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), AId);
}

void ReadHeader(TKVWork &AWork, quint32 ADBId, quint32 AId, TKVElementTypeSummaryHeader &AHeader)
{
    // Returns at most one row: the type with its class, maker and case, all joined by LEFT JOIN. A
    // type with no maker or case still yields its row, with those columns empty.
    TKVQuery &q = AWork.Query(QStringLiteral(
        "SELECT FIRST 1 SKIP 0 TET.S_TYPENAME, TET.S_MARKING, TET.S_DESCRIPTION, TET.B_IMAGE, S_DATASHEET, "
        "TC.S_NAME AS CLASSNAME, TM.S_NAME AS MAKERNAME, TM.S_URL AS MAKERURL, TM.S_DESCRIPTION AS MAKERDESCRIPTION, "
        "TCS.S_TYPENAME AS CASETYPENAME, TCS.S_DESCRIPTION AS CASEDESCRIPTION, TCS.V_PINCOUNT AS CASEPINCOUNT, "
        "TCS.V_MOUNTTYPE AS CASEMOUNTTYPE, TCS.B_IMAGE AS CASEIMAGE FROM T_ELEMENT_TYPE TET "
        "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
        "LEFT JOIN T_MAKER TM ON TM.DBID = TET.MAKERDBID AND TM.ID = TET.MAKERID "
        "LEFT JOIN T_CASE TCS ON TCS.DBID = TET.CASEDBID AND TCS.ID = TET.CASEID "
        "WHERE TET.DBID = :VAR_DBID AND TET.ID = :VAR_ID;"));
    q.SetInt(QStringLiteral("VAR_DBID"), ADBId);
    q.SetInt(QStringLiteral("VAR_ID"), AId);
    q.Open();
    // Resets the header before reading. An id with no row leaves Found false and every field at
    // its default, including CasePinCount 0, which later makes the pin page open with no numbered
    // rows.
    AHeader = TKVElementTypeSummaryHeader();
    if (!q.Eof()) {
        AHeader.Found = true;
        AHeader.TypeName = q.AsString(QStringLiteral("S_TYPENAME"));
        AHeader.Marking = q.AsString(QStringLiteral("S_MARKING"));
        AHeader.Description = q.AsString(QStringLiteral("S_DESCRIPTION"));
        AHeader.Image = q.AsBlob(QStringLiteral("B_IMAGE"));
        AHeader.DataSheet = q.AsString(QStringLiteral("S_DATASHEET"));
        AHeader.ClassName = q.AsString(QStringLiteral("CLASSNAME"));
        AHeader.MakerName = q.AsString(QStringLiteral("MAKERNAME"));
        AHeader.MakerUrl = q.AsString(QStringLiteral("MAKERURL"));
        AHeader.MakerDescription = q.AsString(QStringLiteral("MAKERDESCRIPTION"));
        AHeader.CaseTypeName = q.AsString(QStringLiteral("CASETYPENAME"));
        AHeader.CaseDescription = q.AsString(QStringLiteral("CASEDESCRIPTION"));
        AHeader.CasePinCount = q.AsUInt16(QStringLiteral("CASEPINCOUNT"));
        AHeader.CaseMountType = int(q.AsInt(QStringLiteral("CASEMOUNTTYPE")));
        AHeader.CaseImage = q.AsBlob(QStringLiteral("CASEIMAGE"));
    }
    q.Close();
}

void ReadParams(TKVWork &AWork, quint32 ADBId, quint32 AId, bool APrefixed, TKVSummaryPage &APage)
{
    APage.Captions = {QStringLiteral("Обозначение"), QStringLiteral("Значение"), QStringLiteral("Описание"),
                      QStringLiteral("UPID"), QStringLiteral("Условия измерения")};
    APage.Widths = {120, 140, 160, 80, 200};
    TKVQuery &q = AWork.Query(QStringLiteral(
        "SELECT TPR.S_NAME, TPR.S_DESCRIPTION, TPR.V_MINVAL, TPR.V_TYPEVAL, TPR.V_MAXVAL, TPR.S_STRVAL, "
        "TPR.V_BOOLVAL, TPR.S_TESTCOND, TPR.UPID, TPR.V_FLAG, TBP.V_SELVALTYPE AS BASEPARAMSELVALTYPE, "
        "TU.S_PREFIX AS UNITPREFIX FROM T_PARAM TPR "
        "LEFT JOIN T_BASE_PARAM TBP ON TBP.DBID = TPR.BASEPARAMDBID AND TBP.ID = TPR.BASEPARAMID "
        "LEFT JOIN T_UNIT TU ON TU.DBID = TPR.UNITDBID AND TU.ID = TPR.UNITID "
        "WHERE TPR.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TPR.ELEMENTTYPEID = :VAR_ELEMENTTYPEID;"));
    Bind(q, ADBId, AId);
    q.Open();
    const TKVField name = q.Field(QStringLiteral("S_NAME")), description = q.Field(QStringLiteral("S_DESCRIPTION")),
                   minVal = q.Field(QStringLiteral("V_MINVAL")), typeVal = q.Field(QStringLiteral("V_TYPEVAL")),
                   maxVal = q.Field(QStringLiteral("V_MAXVAL")), strVal = q.Field(QStringLiteral("S_STRVAL")),
                   boolVal = q.Field(QStringLiteral("V_BOOLVAL")), testCond = q.Field(QStringLiteral("S_TESTCOND")),
                   upid = q.Field(QStringLiteral("UPID")), flag = q.Field(QStringLiteral("V_FLAG")),
                   selType = q.Field(QStringLiteral("BASEPARAMSELVALTYPE")),
                   unit = q.Field(QStringLiteral("UNITPREFIX"));
    // Column 1 (the value) sorts by magnitude. One TKVMagnitudeColumn serves all rows of the page,
    // and each row appends exactly one entry, so Magnitudes stays aligned with Rows.
    APage.MagnitudeColumn = 1;
    TKVMagnitudeColumn magnitudes;
    for (; !q.Eof(); q.Next()) {
        const QString unitText = q.AsString(unit);
        // A null selection type reads as 0, and any number outside 0..15 also falls back to index
        // 0 before IndexToSelectValueType sees it; for example, a stored 20 is shown as index 0.
        const qint64 sel = q.IsNull(selType) ? 0 : q.AsInt(selType);
        const TKVSelectValueType selectType = IndexToSelectValueType(sel >= 0 && sel <= 15 ? int(sel) : 0);
        // The name column names the unit; a value moved into another
        // prefix writes its own.
        const TKVPrefixedParamText cell =
            APrefixed ? KVPrefixedParamValueText(q.AsString(strVal), q.AsInt(boolVal) != 0, q.AsUInt(flag),
                                                 selectType, unitText, unitText, !q.IsNull(boolVal),
                                                 !q.IsNull(maxVal), !q.IsNull(typeVal), !q.IsNull(minVal),
                                                 q.AsDouble(maxVal), q.AsDouble(typeVal), q.AsDouble(minVal))
                      : TKVPrefixedParamText{KVParamValueText(q.AsString(strVal), q.AsInt(boolVal) != 0,
                                                              q.AsUInt(flag), selectType, false, QString(),
                                                              !q.IsNull(boolVal), !q.IsNull(maxVal),
                                                              !q.IsNull(typeVal), !q.IsNull(minVal),
                                                              q.AsDouble(maxVal), q.AsDouble(typeVal),
                                                              q.AsDouble(minVal)),
                                             unitText};
        // Without prefixes the cell is paired with the row's own unit, the one named in the
        // caption; with prefixes the unit comes back with the text. Either way the magnitude is
        // read in the unit the text is written in.
        const QString &value = cell.Text;
        APage.Magnitudes << magnitudes.Read(cell.Text, cell.Unit);
        // The name column carries the unit in brackets: name U with unit V gives "U (V)". A
        // parameter without a unit shows only its name.
        APage.Rows << QStringList{unitText.isEmpty() ? q.AsString(name)
                                                     : QStringLiteral("%1 (%2)").arg(q.AsString(name), unitText),
                                  value, q.AsString(description), q.AsString(upid), q.AsString(testCond)};
    }
    q.Close();
    // A page whose query returned no rows is left unloaded.
    APage.Loaded = !APage.Rows.isEmpty();
}

void ReadPins(TKVWork &AWork, quint32 ADBId, quint32 AId, quint16 APinCount, TKVSummaryPage &APage)
{
    APage.Captions = {QStringLiteral("Номер"), QStringLiteral("Обозначение"), QStringLiteral("Описание"),
                      QStringLiteral("Назначение")};
    APage.Widths = {50, 160, 200, 120};
    TKVQuery &q = AWork.Query(QStringLiteral(
        "SELECT V_NUM, S_NAME, S_DESCRIPTION, V_ASSIGN FROM T_PIN WHERE ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID "
        "AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID ORDER BY V_NUM;"));
    Bind(q, ADBId, AId);
    q.Open();
    // Pins whose number falls outside 1..APinCount are gathered here. They are appended after the
    // numbered rows, in query order, which is ascending V_NUM.
    QList<QStringList> stray;
    bool any = false;
    for (; !q.Eof(); q.Next()) {
        if (!any) {
            // The numbered rows of the case come first, filled by the pins
            // that carry their number.
            any = true;
            for (int number = 1; number <= APinCount; ++number)
                APage.Rows << QStringList{QString::number(number), QString(), QString(), QString()};
        }
        const quint16 number = q.AsUInt16(QStringLiteral("V_NUM"));
        const QStringList row{QString::number(number), q.AsString(QStringLiteral("S_NAME")),
                              q.AsString(QStringLiteral("S_DESCRIPTION")),
                              CaptionOf(KVPinTypeCaptions(), q.AsInt(QStringLiteral("V_ASSIGN")))};
        // Example: with 8 case pins, pin number 3 replaces row index 2, while number 0 or 9 goes
        // to stray. When two pins share a number, the later one is left in the row.
        if (number >= 1 && number <= APinCount)
            APage.Rows[number - 1] = row;
        else
            stray << row;
    }
    q.Close();
    APage.Rows << stray;
    // Loaded follows whether any pin row came, not the row count. A case with pins but no pin
    // records gives an unloaded page with no rows, not blank numbered rows.
    APage.Loaded = any;
}

void ReadAvail(TKVWork &AWork, quint32 ADBId, quint32 AId, bool APrefixed, TKVSummaryPage &APage)
{
    APage.Captions = {QStringLiteral("Маркировка"),     QStringLiteral("Количество"), QStringLiteral("Номинал"),
                      QStringLiteral("Место хранения"), QStringLiteral("Ячейка"),     QStringLiteral("Дата/время ревизии"),
                      QStringLiteral("Примечание")};
    APage.Widths = {80, 160, 160, 120, 60, 120, 160};
    TKVQuery &q = AWork.Query(QStringLiteral(
        "SELECT TEA.V_COUNT_FLOAT, TEA.V_NOMINAL, TEA.S_MARKING, TEA.S_CELL, TEA.S_TEXT, TU0.S_PREFIX AS UNITNOMPREFIX, "
        "TU1.S_PREFIX AS UNITCOUNTPREFIX, TS.S_NAME AS STORAGENAME, TEA.C_TIMESTAMP, TEA.U_TIMESTAMP "
        "FROM T_ELEMENT_AVAIL TEA LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TEA.ELEMENTTYPEDBID AND TET.ID = "
        "TEA.ELEMENTTYPEID LEFT JOIN T_UNIT TU0 ON TU0.DBID = TEA.UNITNOMDBID AND TU0.ID = TEA.UNITNOMID "
        "LEFT JOIN T_UNIT TU1 ON TU1.DBID = TEA.UNITCOUNTDBID AND TU1.ID = TEA.UNITCOUNTID "
        "LEFT JOIN T_STORAGE TS ON TS.ID = TEA.STORAGEID "
        "WHERE TEA.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TEA.ELEMENTTYPEID = :VAR_ELEMENTTYPEID;"));
    Bind(q, ADBId, AId);
    // Column 2 (the nominal) sorts by magnitude.
    APage.MagnitudeColumn = 2;
    TKVMagnitudeColumn magnitudes;
    for (q.Open(); !q.Eof(); q.Next()) {
        const QDateTime created = q.AsDateTime(QStringLiteral("C_TIMESTAMP"));
        const QDateTime updated = q.AsDateTime(QStringLiteral("U_TIMESTAMP"));
        // The revision is the later of the creation and update moments. When only one is valid,
        // that one is used; when neither is valid, the cell is empty. Example: created on the 10th
        // and updated on the 12th shows the 12th.
        QDateTime revision = created;
        if (updated.isValid() && (!revision.isValid() || updated > revision))
            revision = updated;
        const bool hasNominal = !q.IsNull(QStringLiteral("V_NOMINAL"));
        const double nominalValue = q.AsDouble(QStringLiteral("V_NOMINAL"));
        const QString nominalUnit = q.AsString(QStringLiteral("UNITNOMPREFIX"));
        QString nominal;
        // With prefixes the nominal is written with a unit prefix; otherwise it is the general
        // number text followed by the stored unit symbol. A null nominal leaves the cell empty.
        if (hasNominal)
            nominal = APrefixed ? KVPrefixedValueText(nominalValue, nominalUnit)
                                : WithUnit(KVGeneralNumberText(nominalValue), nominalUnit);
        // A row without a nominal still appends a default magnitude, so Magnitudes stays one per
        // row.
        APage.Magnitudes << (hasNominal ? magnitudes.Read(nominalValue, nominalUnit) : TKVMagnitude());
        APage.Rows << QStringList{q.AsString(QStringLiteral("S_MARKING")),
                                  WithUnit(KVGeneralNumberText(q.AsDouble(QStringLiteral("V_COUNT_FLOAT"))),
                                           q.AsString(QStringLiteral("UNITCOUNTPREFIX"))),
                                  nominal,
                                  q.AsString(QStringLiteral("STORAGENAME")),
                                  q.AsString(QStringLiteral("S_CELL")),
                                  revision.isValid() ? revision.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString(),
                                  q.AsString(QStringLiteral("S_TEXT"))};
    }
    q.Close();
    APage.Loaded = !APage.Rows.isEmpty();
}

void ReadSuppliers(TKVWork &AWork, quint32 ADBId, quint32 AId, const QString &ACurrencyName, TKVSummaryPage &APage)
{
    // The price caption carries the currency name given by the caller.
    APage.Captions = {QStringLiteral("Поставщик"), QStringLiteral("Цена (%1)").arg(ACurrencyName),
                      QStringLiteral("Примечание")};
    APage.Widths = {160, 100, 160};
    TKVQuery &q = AWork.Query(QStringLiteral(
        "SELECT TES.V_PRICE, TES.S_TEXT, TS.S_NAME AS SUPPLIERNAME FROM T_ELEMENT_SUPPLIER TES "
        "LEFT JOIN T_SUPPLIER TS ON TS.ID = TES.SUPPLIERID "
        "WHERE TES.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TES.ELEMENTTYPEID = :VAR_ELEMENTTYPEID;"));
    Bind(q, ADBId, AId);
    for (q.Open(); !q.Eof(); q.Next()) {
        // A null price gives an empty cell rather than a zero.
        APage.Rows << QStringList{q.AsString(QStringLiteral("SUPPLIERNAME")),
                                  q.IsNull(QStringLiteral("V_PRICE"))
                                      ? QString()
                                      : KVSummaryPriceText(q.AsDouble(QStringLiteral("V_PRICE"))),
                                  q.AsString(QStringLiteral("S_TEXT"))};
    }
    q.Close();
    APage.Loaded = !APage.Rows.isEmpty();
}

void ReadAnalogs(TKVWork &AWork, quint32 ADBId, quint32 AId, TKVSummaryPage &APage)
{
    APage.Captions = {QStringLiteral("Аналог"),     QStringLiteral("Функционал"), QStringLiteral("Характеристики"),
                      QStringLiteral("Корпус"), QStringLiteral("Распиновка"), QStringLiteral("Описание")};
    APage.Widths = {200, 100, 100, 100, 100, 200};
    TKVQuery &q = AWork.Query(QStringLiteral(
        "SELECT TEAN.V_FUNCTIONAL, TEAN.V_FEATURES, TEAN.V_CASE, TEAN.V_PINOUT, TEAN.S_TEXT, "
        "TET2.S_TYPENAME AS AELEMENTTYPENAME FROM T_ELEMENT_ANALOG TEAN "
        "LEFT JOIN T_ELEMENT_TYPE TET2 ON TET2.DBID = TEAN.AELEMENTTYPEDBID AND TET2.ID = TEAN.AELEMENTTYPEID "
        "WHERE PELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND PELEMENTTYPEID = :VAR_ELEMENTTYPEID;"));
    Bind(q, ADBId, AId);
    for (q.Open(); !q.Eof(); q.Next()) {
        // Each of the four similarity columns maps its stored number through its own caption
        // table; a number beyond its table shows empty.
        APage.Rows << QStringList{q.AsString(QStringLiteral("AELEMENTTYPENAME")),
                                  CaptionOf(KVSimilalFunctionalTypeCaptions(), q.AsInt(QStringLiteral("V_FUNCTIONAL"))),
                                  CaptionOf(KVSimilalFeaturesTypeCaptions(), q.AsInt(QStringLiteral("V_FEATURES"))),
                                  CaptionOf(KVSimilalCaseTypeCaptions(), q.AsInt(QStringLiteral("V_CASE"))),
                                  CaptionOf(KVSimilalPinoutTypeCaptions(), q.AsInt(QStringLiteral("V_PINOUT"))),
                                  q.AsString(QStringLiteral("S_TEXT"))};
    }
    q.Close();
    APage.Loaded = !APage.Rows.isEmpty();
}

} // namespace

QString TKVElementTypeSummaryHeader::CaseLine() const
{
    // Example: 14 pins and mount index 1 give the pin count followed by the caption at index 1 of
    // the mount table.
    return QStringLiteral("Выводов %1; монтаж %2")
        .arg(CasePinCount)
        .arg(CaptionOf(KVCaseMountTypeCaptions(), CaseMountType));
}

QString KVSummaryPriceText(double APrice)
{
    // Formats with two decimals in a field of eight characters, then trims the padding: 3.5
    // becomes "3.50", and 1234567.891 becomes "1234567.89" with nothing to trim.
    return QString::asprintf("%8.2f", APrice).trimmed();
}

void KVReadElementTypeSummary(TKVWork &AWork, quint32 ADBId, quint32 AId, const QString &ACurrencyName,
                              TKVElementTypeSummary &ASummary, bool APrefixedValues)
{
    // Resets the whole summary first, so nothing from an earlier summary survives in this one.
    ASummary = TKVElementTypeSummary();
    ReadHeader(AWork, ADBId, AId, ASummary.Header);
    ReadParams(AWork, ADBId, AId, APrefixedValues, ASummary.Params);
    // The header must be read before this call: its CasePinCount decides how many numbered rows
    // the pin page opens with.
    ReadPins(AWork, ADBId, AId, ASummary.Header.CasePinCount, ASummary.Pins);
    ReadAvail(AWork, ADBId, AId, APrefixedValues, ASummary.Avail);
    ReadSuppliers(AWork, ADBId, AId, ACurrencyName, ASummary.Suppliers);
    ReadAnalogs(AWork, ADBId, AId, ASummary.Analogs);
    // The replacements page comes from its own read, using the same work and key.
    ASummary.Replacements = KVReplacementsPage(KVReadReplacements(AWork, ADBId, AId));
}

TKVSummaryColumnWidths KVReadSummaryColumnWidths(TKVWork &AWork)
{
    // Returns a list → column → width map; lists or columns with no stored row are simply absent.
    TKVSummaryColumnWidths widths;
    TKVQuery &q = AWork.Query(QStringLiteral(
        "SELECT OBJ_MODE, V_PARAMID, V_INTEGER FROM CFG_LOCAL WHERE S_PARAM = :VAR_S_PARAM AND "
        "OBJ_TYPE = :VAR_OBJ_TYPE AND OBJ_MODE IS NOT NULL ORDER BY OBJ_MODE;"));
    q.SetText(QStringLiteral("VAR_S_PARAM"), QStringLiteral("CW"));
    q.SetInt(QStringLiteral("VAR_OBJ_TYPE"), lcoElementTypeSummary);
    for (q.Open(); !q.Eof(); q.Next()) {
        // Rows without a column number are skipped. The list number comes from OBJ_MODE, and the
        // width is capped: a stored width above KVMaxColumnWidth comes back as KVMaxColumnWidth. A
        // later row for the same list and column overwrites the earlier one.
        if (q.IsNull(QStringLiteral("V_PARAMID")))
            continue;
        widths[int(q.AsInt(QStringLiteral("OBJ_MODE")))][int(q.AsInt(QStringLiteral("V_PARAMID")))] =
            qMin(int(q.AsInt(QStringLiteral("V_INTEGER"))), KVMaxColumnWidth);
    }
    q.Close();
    return widths;
}

void KVWriteSummaryColumnWidths(TKVWork &AWork, int AList, const QList<int> &AWidths)
{
    // UPDATE OR INSERT matches on the type, the null object key, the list, "CW" and the column
    // number. Storing again overwrites each column's row; columns beyond the size of AWidths keep
    // whatever row was stored earlier.
    TKVQuery &q = AWork.Query(QStringLiteral(
        "UPDATE OR INSERT INTO CFG_LOCAL (OBJ_TYPE, OBJ_DBID, OBJ_ID, OBJ_MODE, S_PARAM, V_PARAMID, V_INTEGER) "
        "VALUES (:VAR_OBJ_TYPE, NULL, NULL, :VAR_OBJ_MODE, :VAR_S_PARAM, :VAR_V_PARAMID, :VAR_V_INTEGER) "
        "MATCHING (OBJ_TYPE, OBJ_DBID, OBJ_ID, OBJ_MODE, S_PARAM, V_PARAMID);"));
    // Every parameter is bound again for each column before Execute, and the query is closed after
    // each run before the next binding.
    for (int column = 0; column < AWidths.size(); ++column) {
        q.SetInt(QStringLiteral("VAR_OBJ_TYPE"), lcoElementTypeSummary);
        q.SetInt(QStringLiteral("VAR_OBJ_MODE"), AList);
        q.SetText(QStringLiteral("VAR_S_PARAM"), QStringLiteral("CW"));
        q.SetInt(QStringLiteral("VAR_V_PARAMID"), column);
        q.SetInt(QStringLiteral("VAR_V_INTEGER"), AWidths.at(column));
        q.Execute();
        q.Close();
    }
}

/*
 * Loads the pins of one element type into a list window and keeps that list in step with
 * single-record changes; it also reads, inserts and updates one pin for its card. LoadData reads
 * the element type's name and case pin count, counts the pins to size the progress bar, and reads
 * the pins ordered by number into FPinList. BuildRows then turns FPinList into FRows, the
 * displayed rows, each holding a pin number and a position in FPinList or -1. Without a filter the
 * first PinCount rows are fixed slots numbered 1 to PinCount, and pins that fit no free slot
 * follow them. RemoveByKey and ReloadOne patch FRows and FPinList in place instead of rebuilding
 * the rows.
 */
#include "catalogue/core/PinBook.h"

#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"

#include <algorithm>

namespace {

// The LEFT JOIN still finds an element type that has no case row; FIRST 1 limits the result to a
// single row.
const QString SHeaderSql = QStringLiteral(
    "SELECT FIRST 1 SKIP 0 TET.S_TYPENAME, TCS.V_PINCOUNT AS CASEPINCOUNT FROM T_ELEMENT_TYPE TET "
    "LEFT JOIN T_CASE TCS ON TCS.DBID = TET.CASEDBID AND TCS.ID = TET.CASEID "
    "WHERE TET.DBID = :VAR_ELEMENTTYPEDBID AND TET.ID = :VAR_ELEMENTTYPEID");
// The count only sets the range of the progress bar; the rows query does not depend on it.
const QString SCountSql = QStringLiteral(
    "SELECT COUNT(ID) AS N FROM T_PIN WHERE ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND ELEMENTTYPEID = "
    ":VAR_ELEMENTTYPEID");
// V_NUM is ordered as a signed column, so numbers stored above 32767 come first; BuildRows
// re-sorts the rows by their unsigned numbers.
const QString SRowsSql = QStringLiteral(
    "SELECT DBID, ID, V_NUM, S_NAME, S_DESCRIPTION, V_ASSIGN, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP FROM T_PIN "
    "WHERE ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID ORDER BY V_NUM");
// The element type is bound too: a pin of another element type is never
// taken into this list.
const QString SOneSql = QStringLiteral(
    "SELECT V_NUM, S_NAME, S_DESCRIPTION, V_ASSIGN, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP FROM T_PIN "
    "WHERE DBID = :VAR_DBID AND ID = :VAR_ID AND ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND ELEMENTTYPEID = "
    ":VAR_ELEMENTTYPEID");

// The unsigned keys are bound as qint32 with their bits kept, so 4294967295 is bound as -1.
void BindElementType(TKVQuery &AQuery, quint32 ADBId, quint32 AId)
{
    AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), qint32(ADBId));
    AQuery.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), qint32(AId));
}

QString Text(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsString(QLatin1String(AName));
}
QDateTime Moment(const TKVQuery &AQuery, const char *AName)
{
    return AQuery.AsDateTime(QLatin1String(AName));
}
// The signed column value is cast back to quint16, so -1 reads 65535, matching the qint16 cast
// used on insert.
quint16 PinNum(const TKVQuery &AQuery)
{
    return quint16(AQuery.AsInt(QStringLiteral("V_NUM")));
}
TKVPinType Assignment(const TKVQuery &AQuery)
{
    return IndexToPinType(int(AQuery.AsInt(QStringLiteral("V_ASSIGN"))));
}

} // namespace

// ---------------------------------------------------------------- the list

QList<TKVBookColumn> TKVPinBookData::Columns()
{
    // The column order must match the cases in Cell: 0 number, 1 name, 2 description, 3
    // assignment.
    return {{QStringLiteral("Номер"), 50, skInteger},
            {QStringLiteral("Обозначение"), 160, skText},
            {QStringLiteral("Описание"), 200, skText},
            {QStringLiteral("Назначение"), 120, skText}};
}

QString TKVPinBookData::WindowCaption() const
{
    // For example "name - title (48)" when the case has 48 pins.
    return QStringLiteral("%1 - %2 (%3)").arg(ElementTypeName(), BookTitle()).arg(PinCount());
}

// The key includes the element type, so each element type's pin window keeps its own local
// settings.
TKVLocalConfigKey TKVPinBookData::LocalConfigKey() const
{
    TKVLocalConfigKey key;
    key.ObjType = lcoPinWindow;
    key.ObjDBId = ElementTypeDBId();
    key.ObjId = ElementTypeId();
    return key;
}

bool TKVPinBookData::LoadData(TdmMain &ADm, IKVProgress &AProgress)
{
    // Both containers are emptied before the connection check, so a failed load never leaves rows
    // from an earlier load.
    FPinList.Clear();
    FRows.clear();
    if (!ADm.GetDBConnected())
        return false;
    bool found = false;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &header = AWork.Query(SHeaderSql);
        BindElementType(header, ElementTypeDBId(), ElementTypeId());
        header.Open();
        // When no element type matches, the name is empty and PinCount is 0, so BuildRows makes no
        // numbered slots.
        found = !header.Eof();
        FPinList.SetElementTypeName(found ? Text(header, "S_TYPENAME") : QString());
        FPinList.SetPinCount(found ? quint16(header.AsInt(QStringLiteral("CASEPINCOUNT"))) : 0);
        header.Close();

        TKVQuery &count = AWork.Query(SCountSql);
        BindElementType(count, ElementTypeDBId(), ElementTypeId());
        count.Open();
        const int total = count.Eof() ? 0 : int(count.AsInt(QStringLiteral("N")));
        count.Close();
        AProgress.InitProgress(0, total, witLoading, 0);

        TKVQuery &rows = AWork.Query(SRowsSql);
        BindElementType(rows, ElementTypeDBId(), ElementTypeId());
        const TKVField dbid = rows.Field(QStringLiteral("DBID"));
        const TKVField id = rows.Field(QStringLiteral("ID"));
        int read = 0;
        for (rows.Open(); !rows.Eof(); rows.Next()) {
            FPinList.AddData(rows.AsUInt(dbid), rows.AsUInt(id), PinNum(rows), Text(rows, "S_NAME"),
                             Text(rows, "S_DESCRIPTION"), Assignment(rows), Moment(rows, "C_TIMESTAMP"),
                             Moment(rows, "U_TIMESTAMP"), Moment(rows, "R_TIMESTAMP"));
            // Progress is reported every 100 rows, and again after the loop: for 250 rows it
            // reports 100, 200, then 250.
            if (++read % 100 == 0)
                AProgress.ChangeProgress(read);
        }
        rows.Close();
        AProgress.ChangeProgress(read);
    });
    // When the read fails, the pins added before the failure are dropped, so the list stays empty
    // and FRows stays cleared.
    if (!ok) {
        FPinList.Clear();
        return false;
    }
    // The rows are built before the not-found message, and the load still returns true, so the
    // window opens with an empty list.
    BuildRows();
    if (!found)
        KVBookMessages(ADm).ShowMessage(KVBookText::NotFound(ElementTypeDBId(), ElementTypeId()), mtError, mbOK);
    return true;
}

void TKVPinBookData::SetFilter(const QString &AFilterUpper, TFilterType AType)
{
    FFilterUpper = AFilterUpper;
    FFilterType = AType;
    BuildRows();
}

bool TKVPinBookData::Passes(const TKVPin &APin) const
{
    return KVFilterPasses(APin.Name(), FFilterUpper, FFilterType);
}

// With a filter, only pins whose name passes get a row, stable-sorted so equal numbers keep their
// list order. Without one: with PinCount 3 and pins numbered 2, 2, 5, the rows read 1 empty, 2
// first pin, 3 empty, then the extra rows 2 second pin and 5.
void TKVPinBookData::BuildRows()
{
    FRows.clear();
    const int count = FPinList.Count();
    if (Filtered()) {
        for (int i = 0; i < count; ++i) {
            const TKVPin *pin = FPinList.Items(i);
            if (Passes(*pin))
                FRows.push_back({pin->Num(), i});
        }
        std::stable_sort(FRows.begin(), FRows.end(),
                         [](const TKVPinRow &A, const TKVPinRow &B) { return A.Num < B.Num; });
        return;
    }
    const int pinCount = PinCount();
    FRows.reserve(size_t(pinCount));
    for (int num = 1; num <= pinCount; ++num)
        FRows.push_back({quint16(num), -1});
    for (int i = 0; i < count; ++i)
        PlacePin(i);
    // The stored order is that of the signed column; rows follow the
    // unsigned numbers.
    std::stable_sort(FRows.begin() + pinCount, FRows.end(),
                     [](const TKVPinRow &A, const TKVPinRow &B) { return A.Num < B.Num; });
}

void TKVPinBookData::PlacePin(int APinIndex)
{
    const quint16 num = FPinList.Items(APinIndex)->Num();
    // A pin takes its numbered slot only if the slot is still empty; numbers 0 and above PinCount,
    // and a second pin with a taken number, become extra rows. Since num is at least 1 here, num -
    // 1u cannot wrap.
    if (num >= 1 && num <= PinCount() && FRows[num - 1u].Pin < 0) {
        FRows[num - 1u].Pin = APinIndex;
        return;
    }
    FRows.push_back({num, APinIndex});
}

// Returns null for an empty numbered slot.
const TKVPin *TKVPinBookData::RowPin(int ARow) const
{
    const int pin = Row(ARow).Pin;
    return pin < 0 ? nullptr : FPinList.Items(pin);
}

QString TKVPinBookData::Cell(int ARow, int AColumn) const
{
    // The number column is filled even for an empty slot; the other columns are empty there.
    if (AColumn == 0)
        return QString::number(Row(ARow).Num);
    const TKVPin *pin = RowPin(ARow);
    if (!pin)
        return QString();
    switch (AColumn) {
    case 1:
        return pin->Name();
    case 2:
        return pin->Description();
    case 3:
        return KVPinTypeCaption(pin->PinType());
    default:
        return QString();
    }
}

// For example "VCC [14]"; an empty slot gives an empty text.
QString TKVPinBookData::CopyNameText(int ARow) const
{
    const TKVPin *pin = RowPin(ARow);
    return pin ? QStringLiteral("%1 [%2]").arg(pin->Name()).arg(pin->Num()) : QString();
}

// Linear scan; -1 when the pin is not loaded or its row was filtered out.
int TKVPinBookData::RowOfKey(quint32 ADBId, quint32 AId) const
{
    const int pin = FPinList.FindIndexByPKey(ADBId, AId);
    if (pin < 0)
        return -1;
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Pin == pin)
            return int(i);
    return -1;
}

// Returns the first row with that number, which is its slot when the number lies within 1 to
// PinCount.
int TKVPinBookData::RowOfNum(quint16 ANum) const
{
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Num == ANum)
            return int(i);
    return -1;
}

// Only the database record is deleted; FPinList and FRows are left as they are, and RemoveByKey is
// what updates them.
TKVBookResult TKVPinBookData::DeleteRecord(TdmMain &ADm, quint32 ADBId, quint32 AId) const
{
    if (!ADm.GetDBConnected())
        return brFailed;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &del = AWork.Query(QStringLiteral("DELETE FROM T_PIN WHERE DBID = :VAR_DBID AND ID = :VAR_ID"));
        KVBindRecordKey(del, bkkCatalogue, ADBId, AId);
        del.Execute();
    });
    return ok ? brDone : brFailed;
}

bool TKVPinBookData::RemoveByKey(quint32 ADBId, quint32 AId)
{
    const int pin = FPinList.FindIndexByPKey(ADBId, AId);
    if (pin < 0)
        return false;
    // The row must be looked up before DeleteByPKey, because RowOfKey finds it through the pin's
    // position in FPinList.
    const int row = RowOfKey(ADBId, AId);
    if (row >= 0) {
        // The numbered row of an unfiltered list stays, emptied.
        if (!Filtered() && Row(row).Num >= 1 && Row(row).Num <= PinCount() && row == Row(row).Num - 1)
            FRows[size_t(row)].Pin = -1;
        else
            FRows.erase(FRows.begin() + row);
    }
    // After erasing the pin, every row position above it is shifted down so that rows still point
    // at the same pins.
    FPinList.DeleteByPKey(ADBId, AId);
    // The positions after the removed record moved down by one.
    for (TKVPinRow &r : FRows)
        if (r.Pin > pin)
            --r.Pin;
    return true;
}

// Rereads one pin of this element type by key. A pin that is gone from the database is removed
// from the list and brNotFound is returned. A pin that is already loaded is updated in place; the
// rows are not rebuilt, so a changed number or name leaves its row where it was.
TKVBookResult TKVPinBookData::ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId)
{
    if (!ADm.GetDBConnected())
        return brFailed;
    bool found = false;
    quint16 num = 0;
    QString name, description;
    TKVPinType type = ptUnknown;
    QDateTime created, updated, replicated;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &one = AWork.Query(SOneSql);
        KVBindRecordKey(one, bkkCatalogue, ADBId, AId);
        BindElementType(one, ElementTypeDBId(), ElementTypeId());
        one.Open();
        found = !one.Eof();
        if (found) {
            num = PinNum(one);
            name = Text(one, "S_NAME");
            description = Text(one, "S_DESCRIPTION");
            type = Assignment(one);
            created = Moment(one, "C_TIMESTAMP");
            updated = Moment(one, "U_TIMESTAMP");
            replicated = Moment(one, "R_TIMESTAMP");
        }
        one.Close();
    });
    if (!ok)
        return brFailed;
    if (!found) {
        RemoveByKey(ADBId, AId);
        return brNotFound;
    }
    if (FPinList.FindIndexByPKey(ADBId, AId) >= 0) {
        // Its row, if shown, shows the new texts by itself.
        FPinList.UpdateDataByPKey(ADBId, AId, num, name, description, type, created, updated, replicated);
        return brDone;
    }
    // The new pin goes to the end of FPinList. With a filter, a passing pin's row is appended at
    // the end; without one, PlacePin fills its empty slot or appends an extra row at the end.
    FPinList.AddData(ADBId, AId, num, name, description, type, created, updated, replicated);
    const int pin = FPinList.Count() - 1;
    if (Filtered()) {
        if (Passes(*FPinList.Items(pin)))
            FRows.push_back({num, pin});
    } else {
        PlacePin(pin);
    }
    return brDone;
}

// ---------------------------------------------------------------- the card

TKVBookResult KVLoadPin(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVPin &ARecord)
{
    // The LEFT JOIN still loads a pin whose element type row is missing. The result is
    // KVReadRecordRow's own.
    return KVReadRecordRow(
        ADm, bkkCatalogue,
        QStringLiteral("SELECT FIRST 1 SKIP 0 TP.V_NUM, TP.S_NAME, TP.S_DESCRIPTION, TP.V_ASSIGN, "
                       "TP.ELEMENTTYPEDBID, TP.ELEMENTTYPEID, TET.S_TYPENAME AS ELEMENTTYPENAME, TP.C_TIMESTAMP, "
                       "TP.U_TIMESTAMP, TP.R_TIMESTAMP FROM T_PIN TP LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = "
                       "TP.ELEMENTTYPEDBID AND TET.ID = TP.ELEMENTTYPEID WHERE TP.DBID = :VAR_DBID AND TP.ID = :VAR_ID"),
        ADBId, AId, [&](const TKVQuery &AQuery) {
            ARecord.UpdateData(AQuery.AsUInt(QStringLiteral("ELEMENTTYPEDBID")),
                               AQuery.AsUInt(QStringLiteral("ELEMENTTYPEID")), PinNum(AQuery), Text(AQuery, "S_NAME"),
                               Text(AQuery, "S_DESCRIPTION"), Assignment(AQuery), Moment(AQuery, "C_TIMESTAMP"),
                               Moment(AQuery, "U_TIMESTAMP"), Moment(AQuery, "R_TIMESTAMP"),
                               Text(AQuery, "ELEMENTTYPENAME"));
        });
}

TKVBookResult KVLoadElementTypeName(TdmMain &ADm, quint32 ADBId, quint32 AId, QString &AName)
{
    return KVReadRecordRow(ADm, bkkCatalogue,
                           QStringLiteral("SELECT FIRST 1 SKIP 0 S_TYPENAME FROM T_ELEMENT_TYPE "
                                          "WHERE DBID = :VAR_DBID AND ID = :VAR_ID"),
                           ADBId, AId, [&](const TKVQuery &AQuery) { AName = Text(AQuery, "S_TYPENAME"); });
}

bool KVInsertPin(TdmMain &ADm, TKVPin &ARecord)
{
    // Inserts through INSERT_PIN with the parameters in the listed order. V_FLAG is always written
    // as 0, and an empty description is passed through SetTextOrNull.
    return KVInsertCatalogueRecord(
        ADm, QStringLiteral("INSERT_PIN"),
        QStringLiteral(":I_ELEMENTTYPEDBID, :I_ELEMENTTYPEID, :I_V_NUM, :I_S_NAME, :I_S_DESCRIPTION, :I_V_ASSIGN, "
                       ":I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            AQuery.SetInt(QStringLiteral("I_ELEMENTTYPEDBID"), qint32(ARecord.ElementTypeDBId()));
            AQuery.SetInt(QStringLiteral("I_ELEMENTTYPEID"), qint32(ARecord.ElementTypeId()));
            // V_NUM is a 16-bit column: numbers above 32767 keep their bits.
            AQuery.SetInt(QStringLiteral("I_V_NUM"), qint16(ARecord.Num()));
            AQuery.SetText(QStringLiteral("I_S_NAME"), ARecord.Name());
            AQuery.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), ARecord.Description());
            AQuery.SetInt(QStringLiteral("I_V_ASSIGN"), ARecord.GetPinTypeIndex());
            AQuery.SetInt(QStringLiteral("I_V_FLAG"), 0);
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        ARecord);
}

// Updates only the name, description, assignment, flag and update time; the number and element
// type are not written. It returns false when not connected, when the write fails, or when no row
// matched the key; only the last case shows a not-found error.
bool KVUpdatePin(TdmMain &ADm, const TKVPin &ARecord)
{
    if (!ADm.GetDBConnected())
        return false;
    int changed = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &update = AWork.Query(QStringLiteral(
            "UPDATE T_PIN SET S_NAME = :VAR_S_NAME, S_DESCRIPTION = :VAR_S_DESCRIPTION, V_ASSIGN = :VAR_V_ASSIGN, "
            "V_FLAG = :VAR_V_FLAG, U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE DBID = :VAR_DBID AND ID = :VAR_ID"));
        update.SetText(QStringLiteral("VAR_S_NAME"), ARecord.Name());
        update.SetTextOrNull(QStringLiteral("VAR_S_DESCRIPTION"), ARecord.Description());
        update.SetInt(QStringLiteral("VAR_V_ASSIGN"), ARecord.GetPinTypeIndex());
        update.SetInt(QStringLiteral("VAR_V_FLAG"), 0);
        update.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        KVBindRecordKey(update, bkkCatalogue, ARecord.DBId(), ARecord.Id());
        update.Execute();
        changed = update.RowsAffected();
    });
    if (!ok)
        return false;
    if (changed == 0) {
        KVBookMessages(ADm).ShowMessage(KVBookText::NotFound(ARecord.DBId(), ARecord.Id()), mtError, mbOK);
        return false;
    }
    return true;
}

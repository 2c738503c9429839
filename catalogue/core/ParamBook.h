#pragma once

#include "books/core/BookData.h"
#include "model/ElementTypeLists.h"

// The parameters of one element type (T_PARAM): the caption is the name
// followed by the unit symbol in parentheses, then the value as the list
// shows it (svtDefault with the parameter's flags, no unit; with the
// option PrefixedValues, taken at every load, the numbers with a prefix and
// then their unit), sorted by magnitude (skMagnitude), the
// description, the UPID, the conditions of measurement, the base
// parameter's name and that base parameter's class. A row passes the
// filter by its name or by its description; the row picture tells flag
// bits 4 and 8.
//
// The list belongs to one element type: loading, counting and re-reading
// bind its key, so a parameter of another element type is never taken in.
class TKVParamBookData : public TKVBookData
{
public:
    TKVParamBookData(quint32 AElementTypeDBId, quint32 AElementTypeId)
        : FParamList(AElementTypeDBId, AElementTypeId)
    {
    }

    static QString Kind() { return QStringLiteral("Param"); }
    // The kinds of the books whose deletion closes parameter windows and cards.
    static QString ElementTypeKind() { return QStringLiteral("ElementType"); }
    static QString BaseParamKind() { return QStringLiteral("BaseParam"); }
    static QString BookTitle() { return QStringLiteral("Параметры"); }

    QString BookKind() const override { return Kind(); }
    // "<element type> - Параметры".
    QString WindowCaption() const override;
    QString SelectCaption() const override { return BookTitle(); }
    QString HelpTopic() const override { return QStringLiteral("RBParam"); }
    QString ExportTitle() const override { return WindowCaption(); }
    QList<TKVBookColumn> Columns() const override;
    // Kept per element type.
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(500, 180); }
    QSize SelectMinimumApplied() const override { return QSize(300, 180); }

    int Count() const override { return FParamList.Count(); }
    TKVPKey Key(int ARow) const override { return FParamList.Items(ARow)->PKey(); }
    quint32 RowDBId(int ARow) const override { return FParamList.Items(ARow)->DBId(); }
    quint32 RowId(int ARow) const override { return FParamList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FParamList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    TKVMagnitudeReader MagnitudeReader(int AColumn) const override;
    // The caption, followed by " [value]" when the value cell is not empty.
    QString CopyNameText(int ARow) const override;
    QString FilterText(int ARow) const override;
    int RowImageList() const override;
    int RowImageIndex(int ARow) const override;

    // The element type's name and class are read first; a missing element
    // type is reported ("Object DBID:%d, ID:%d not found in DataBase") and
    // the rows are read all the same. Header, count and rows come from one
    // transaction.
    bool LoadData(TdmMain &ADm, IKVProgress &AProgress) override;
    bool RemoveByKey(TKVPKey AKey) override { return FParamList.DeleteByPKey(AKey); }
    void Clear() override { FParamList.Clear(); }
    // Nothing refers to a parameter.
    QStringList DeleteReferenceTests() const override { return {}; }
    QString DeleteSql() const override;
    QString DeleteFailedText() const override { return QStringLiteral("Запись не была удалена"); }

    quint32 ElementTypeDBId() const { return FParamList.ElementTypeDBId(); }
    quint32 ElementTypeId() const { return FParamList.ElementTypeId(); }
    // Empty until loaded, and when the element type is missing.
    const QString &ElementTypeName() const { return FParamList.ElementTypeName(); }
    // The class of the element type (0, 0 until loaded): its base
    // parameters are the ones a parameter may be bound to.
    quint32 ElementTypeClassDBId() const { return FClassDBId; }
    quint32 ElementTypeClassId() const { return FClassId; }
    const TKVParamList &ParamList() const { return FParamList; }
    const TKVParam *Param(int ARow) const { return FParamList.Items(ARow); }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;
    void BindSelection(TKVQuery &AQuery) const override;

private:
    TKVParamList FParamList;
    quint32 FClassDBId = 0;
    quint32 FClassId = 0;
    bool FPrefixedValues = false;
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField BaseParamDBId, BaseParamId, UnitDBId, UnitId, Name, Description, MinVal, TypeVal, MaxVal, StrVal,
            BoolVal, TestCond, UPId, Flag, Created, Updated, Replicated, UnitPrefix, BaseParamName,
            BaseParamClassDBId, BaseParamClassId, BaseParamClassName;
    } FColumns;
};

// The flag word of a parameter (V_FLAG); bits 1, 2, 16 and 32 are the
// display bits of TKVParamDisplayFlag.
enum TKVParamFlag : quint32 {
    pfSetOfValues = 1,
    pfPrecision = 2,
    pfNoBaseParamLink = 4, // never bound to a base parameter
    pfNominal = 8,         // the nominal value of the element type; only with a unit
    pfAbsolute = 16,
    pfValueTypeMark = 32,
    pfAll = 63,
};

// The items of the card's menu "Доп." that change the flag word directly
// (the precision item goes through the precision dialog).
enum TKVParamFlagItem : int {
    pfiSetOfValues,     // toggles 1, clears 2 and 32
    pfiAbsolute,        // toggles 16, clears 1, 2 and 32
    pfiValueTypeMark,   // toggles 32, clears 1, 2 and 16
    pfiNoBaseParamLink, // toggles 4
    pfiNominal,         // with a unit toggles 8, without clears it
    pfiDefault,         // clears all six
};
quint32 KVParamFlagsAfter(quint32 AFlags, TKVParamFlagItem AItem, bool AHasUnit);

// The statements of the parameter card. Each runs as one unit of work; a
// database error is shown and answered with brFailed or false.
//
// Reads the stored parameter (ADBId, AId) with its element type's name and
// class, its base parameter's name and its unit's symbol into ARecord
// (whose key stays); brNotFound when there is no such row.
TKVBookResult KVLoadParam(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVParam &ARecord);
// Fills a new parameter of the element type (ARecord's owner): the element
// type's name and class, and with a base parameter (ABaseParamId not 0) its
// link, name, description, UPID and unit; no value is present.
// brNotFound when the element type is missing.
TKVBookResult KVLoadNewParam(TdmMain &ADm, quint32 ABaseParamDBId, quint32 ABaseParamId, TKVParam &ARecord);

// What choosing a base parameter gives the parameter: its UPID and unit.
struct TKVBaseParamRefs
{
    QString UPId;
    quint32 UnitDBId = 0;
    quint32 UnitId = 0; // 0: no unit
    QString UnitPrefix;
};
TKVBookResult KVLoadBaseParamRefs(TdmMain &ADm, quint32 ABaseParamDBId, quint32 ABaseParamId,
                                  TKVBaseParamRefs &ARefs);

// Writes a stored parameter. No base parameter or unit, an absent number or
// logical value and an empty description, text value, conditions or UPID
// are stored as NULL; a parameter with flag bit 4 is stored without base
// parameter whatever the record holds. A parameter that is no longer there
// fails with "Object DBID:%d, ID:%d not found in DataBase".
bool KVUpdateParam(TdmMain &ADm, const TKVParam &ARecord);
// Inserts the parameter through INSERT_PARAM, under the same rules, and
// gives it the returned key.
bool KVInsertParam(TdmMain &ADm, TKVParam &ARecord);

// The key (KVCatalogueKey) of the element type the stored parameter belongs
// to; 0 when there is no such parameter, no connection or the read failed
// (nothing is shown).
TKVPKey KVReadParamElementType(TdmMain &ADm, quint32 ADBId, quint32 AId);

namespace KVParamText {
inline QString InvalidReference() { return QStringLiteral("Недопустимый базовый объект"); }
inline QString NewParamName() { return QStringLiteral("Новый параметр"); }
} // namespace KVParamText

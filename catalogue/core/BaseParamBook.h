#pragma once

#include "books/core/BookData.h"
#include "model/CatalogueLists.h"

class TKVMessageService;

// The base parameters of one class (T_BASE_PARAM): the caption is the name
// followed by the unit prefix in parentheses, then the description, the
// caption of the select value type and the UPID. A row passes the filter by
// its name or by its description.
//
// The list belongs to one class: loading, counting and re-reading bind the
// class key, so a record of another class that an open window is told about
// is never taken into it.
class TKVBaseParamBookData : public TKVBookData
{
public:
    TKVBaseParamBookData(quint32 AClassDBId, quint32 AClassId) : FBaseParamList(AClassDBId, AClassId) {}

    static QString Kind() { return QStringLiteral("BaseParam"); }
    // The kind of the class book: a window bound to a class closes when the
    // class is deleted.
    static QString ClassKind() { return QStringLiteral("Class"); }
    static QString BookTitle() { return QStringLiteral("Базовые параметры"); }

    QString BookKind() const override { return Kind(); }
    // "<class name> - Базовые параметры" once the rows are loaded.
    QString WindowCaption() const override;
    QString SelectCaption() const override { return QStringLiteral("Выбор базового параметра"); }
    QString HelpTopic() const override { return QStringLiteral("RBBaseParam"); }
    QString ExportTitle() const override { return WindowCaption(); }
    QList<TKVBookColumn> Columns() const override;
    // The window is kept per class, the select dialog once for all classes.
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(500, 180); }
    QSize SelectMinimumApplied() const override { return QSize(300, 180); }
    int SelectCreateWidth() const override { return 500; }

    int Count() const override { return FBaseParamList.Count(); }
    TKVPKey Key(int ARow) const override { return FBaseParamList.Items(ARow)->PKey(); }
    quint32 RowDBId(int ARow) const override { return FBaseParamList.Items(ARow)->DBId(); }
    quint32 RowId(int ARow) const override { return FBaseParamList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FBaseParamList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    // The caption, followed by " [description]" when there is one.
    QString CopyNameText(int ARow) const override;
    QString FilterText(int ARow) const override;

    // The class name is read first; a class that is missing is reported
    // ("Object DBID:%d, ID:%d not found in DataBase") and the rows are read
    // all the same. Class name, count and rows come from one transaction.
    bool LoadData(TdmMain &ADm, IKVProgress &AProgress) override;
    bool RemoveByKey(TKVPKey AKey) override { return FBaseParamList.DeleteByPKey(AKey); }
    void Clear() override { FBaseParamList.Clear(); }
    // Parameters of element types refer to their base parameter.
    QStringList DeleteReferenceTests() const override;
    QString DeleteSql() const override;

    quint32 ClassDBId() const { return FBaseParamList.BPClassDBId(); }
    quint32 ClassId() const { return FBaseParamList.BPClassId(); }
    // Empty until loaded, and when the class is missing.
    const QString &ClassName() const { return FBaseParamList.BPClassName(); }
    const TKVBaseParamList &BaseParamList() const { return FBaseParamList; }
    const TKVBaseParam *BaseParam(int ARow) const { return FBaseParamList.Items(ARow); }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;
    // The class key: re-reading a base parameter of another class answers
    // brNotFound.
    void BindSelection(TKVQuery &AQuery) const override;

private:
    TKVBaseParamList FBaseParamList;
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField UnitDBId, UnitId, Name, Description, SelectValueType, UPId, Created, Updated, Replicated,
            UnitPrefix;
    } FColumns;
};

// What a stored base parameter held when its card read or last saved it:
// the save compares against it to tell whether unit or UPID changed.
struct TKVBaseParamStoredRefs
{
    QString UPId;
    quint32 UnitDBId = 0;
    quint32 UnitId = 0; // 0: no unit

    static TKVBaseParamStoredRefs Of(const TKVBaseParam &ARecord)
    {
        return {ARecord.UPId(), ARecord.UnitDBId(), ARecord.UnitId()};
    }
};

// What a save carried into the bound parameters: the rows each statement
// changed, -1 when it did not run.
struct TKVBaseParamPropagation
{
    int UnitRows = -1;
    int UPIdRows = -1;
};

// The statements of the base parameter card. Each runs as one unit of work;
// a database error is shown and answered with false (brFailed).
//
// Reads the base parameter (ADBId, AId) with its class and unit into
// ARecord (its key stays); brNotFound when there is no such row.
TKVBookResult KVLoadBaseParam(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVBaseParam &ARecord);
// Reads the name of a class; brNotFound when the class is missing.
TKVBookResult KVLoadClassName(TdmMain &ADm, quint32 AClassDBId, quint32 AClassId, QString &AName);
// Inserts the record through INSERT_BASE_PARAM and gives it the returned key.
// No unit, an empty description and an empty UPID are stored as NULL.
bool KVInsertBaseParam(TdmMain &ADm, TKVBaseParam &ARecord);

// Writes a stored base parameter and, in the same transaction, carries a
// changed unit or UPID into the parameters bound to it:
// - the unit (changed when its key differs from AStored's) goes to the bound
//   parameters whose unit is the previous one, "no unit" included; the
//   parameters that carry another unit keep it;
// - the UPID (changed when the text differs from AStored's) goes to every
//   bound parameter.
// Each is governed by its option (ChangeUnitOnBaseParam,
// ChangeUPIDOnBaseParam): 0 never, 2 always, 1 asks AMessages first, inside
// the transaction and only when parameters are bound. With the option at 1
// "Обновлено записей: %d" follows, once the transaction committed, for a
// statement that changed rows.
//
// On success AStored takes the record's unit and UPID; on a database error
// everything is rolled back, AStored stays and false is answered.
bool KVUpdateBaseParam(TdmMain &ADm, TKVMessageService &AMessages, const TKVBaseParam &ARecord,
                       TKVBaseParamStoredRefs &AStored, TKVBaseParamPropagation *AResult = nullptr);

// Rewrites the base parameter's UPID (upper-cased) and unit into the
// parameters bound to it that carry its unit (no unit: those without one),
// restricted by the record origin: with NSIMod off only parameters created
// in the open database, with NSIMod and BLIMod on all, with NSIMod on and
// BLIMod off all but the base level. Answers the number of parameters
// changed, or -1 on a database error (shown) or a read-only database.
int KVParamUpdateUPIDAndUnit(TdmMain &ADm, const TKVBaseParam &ABaseParam);

// The messages of the base parameters.
namespace KVBaseParamText {
inline QString UnitQuestion()
{
    return QStringLiteral("Изменить однотипную единицу измерения во всех связанных параметрах?");
}
inline QString UPIdQuestion() { return QStringLiteral("Изменить UPID во всех связанных параметрах?"); }
inline QString Updated(int ACount) { return QStringLiteral("Обновлено записей: %1").arg(ACount); }
inline QString NothingUpdated() { return QStringLiteral("Записи не были обновлены"); }
inline QString InvalidReference() { return QStringLiteral("Недопустимый базовый объект"); }
} // namespace KVBaseParamText

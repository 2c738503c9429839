#pragma once

#include "books/core/BookData.h"
#include "model/StockLists.h"
#include "stock/core/ProjectShortage.h"

#include <QHash>
#include <memory>

// The bill of material of one project (T_PROJECT_ITEM): its lines in a
// TKVProjectItemList whose header holds the project's name and status, and
// the project's planned and built device counts.
//
// Columns: "Наименование" (the element type's name, else the stock item's
// own name; the class icon of the element type), "Корпус", "Треб. кол.",
// "Наличие", "Ед. изм. кол.", then what must be bought for the devices
// that remain: "Нужно на N уст." (the required quantity times the remaining
// devices), "Из наличия" (the part of the stock on hand this line gets) and
// "Купить" (the shortage), kept beside the stock they are reckoned
// against; then "Номинал", "Ед. изм. номинала" and "Примечание". The stock is shared out among the lines as
// KVComputeShortage describes; a line of an element type alone counts the
// sum of that type's stock items. The stock figures are those of the last
// load or re-read; every re-read or removal of a line shares the stock out
// again over all lines.
//
// Every statement binds the project, so that no line of another project
// ever enters the list.
//
// The nominal sorts by magnitude through its unit; with the option
// PrefixedValues (taken at every load) it and its unit show the prefix that
// gives 1…999, as in the stock list.
class TKVProjectItemBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("ProjectItem"); }
    // The book kind of the projects: a project's deletion closes the
    // windows and cards of its lines.
    static QString ProjectKind() { return QStringLiteral("Project"); }

    enum TColumn : int {
        colName = 0,
        colCase,
        colCount,
        colCountAvail,
        colCountUnit,
        colNeed,
        colOnHand,
        colShortage,
        colNominal,
        colNominalUnit,
        colText,
        colCountOfColumns
    };

    explicit TKVProjectItemBookData(quint32 AProjectId);

    // ---- the family's facts
    QString BookKind() const override { return Kind(); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    // "<project> - Состав проекта".
    QString WindowCaption() const override;
    QString SelectCaption() const override { return WindowCaption(); }
    QString HelpTopic() const override { return QStringLiteral("RBProjectItem"); }
    QString ExportTitle() const override { return WindowCaption(); }
    QList<TKVBookColumn> Columns() const override;
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(500, 180); }
    QSize SelectMinimumApplied() const override { return QSize(300, 180); }

    // ---- rows
    int Count() const override { return FList->Count(); }
    TKVPKey Key(int ARow) const override { return FList->Items(ARow)->PKey(); }
    quint32 RowId(int ARow) const override { return FList->Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FList->FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    TKVMagnitudeReader MagnitudeReader(int AColumn) const override;
    int RowImageList() const override;
    int RowImageIndex(int ARow) const override { return FList->Items(ARow)->ElementTypeIconId(); }

    // ---- reading and changing
    // In one unit of work: the project's name, status and device counts (a
    // missing project is reported after the lines are in, with "Object
    // ID:%d not found in DataBase", and loading goes on), then the lines.
    bool LoadData(TdmMain &ADm, IKVProgress &AProgress) override;
    TKVBookResult ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId, bool *AAppended) override;
    bool RemoveByKey(TKVPKey AKey) override;
    void Clear() override;
    // Lines are deleted whatever the project's status; nothing refers to them.
    QStringList DeleteReferenceTests() const override { return {}; }
    QString DeleteSql() const override;
    QString DeleteFailedText() const override;

    // ---- the project and its lines
    quint32 ProjectId() const { return FList->ProjectId(); }
    const QString &ProjectName() const { return FList->ProjectName(); }
    bool ProjectInProgress() const { return FList->ProjectInProgress(); }
    qint32 DevicesPlanned() const { return FPlanned; }
    qint32 DevicesBuilt() const { return FBuilt; }
    qint64 DevicesRemaining() const { return KVRemainingDevices(FPlanned, FBuilt); }
    const TKVProjectItemList &ProjectItemList() const { return *FList; }
    const TKVProjectItem &Item(int ARow) const { return *FList->Items(ARow); }
    // The figures of a line: what the remaining devices need, the part of
    // the stock it gets, the shortage.
    const TKVShortageLine &Shortage(int ARow) const;
    // The marking: the element type's, else the stock item's own.
    QString Marking(int ARow) const;

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;
    void BindSelection(TKVQuery &AQuery) const override;

private:
    // Shares the stock out among the lines again.
    void ComputeShortage();

    struct TLineExtra
    {
        double TypeStock = 0;
        QString Marking;
        TKVShortageLine Figures;
    };

    std::unique_ptr<TKVProjectItemList> FList;
    bool FPrefixedValues = false;
    qint32 FPlanned = 0;
    qint32 FBuilt = 0;
    QHash<quint32, TLineExtra> FExtra;

    struct TColumns
    {
        TKVKeyFields Key;
        TKVField ElementTypeDBId, ElementTypeId, ElementAvailId, Count, Text, IconId, TypeName, CaseName;
        TKVField AvailName, CountAvail, UnitCountDBId, UnitCountId, Nominal, UnitNomDBId, UnitNomId;
        TKVField UnitCountPrefix, UnitNomPrefix, Created, Updated, TypeMarking, AvailMarking, TypeStock;
    } FColumns;
};

// The project's own record as the items window and the line card need it.
struct TKVProjectState
{
    bool Found = false;
    QString Name;
    bool InProgress = false;
    qint32 Planned = 0;
    qint32 Built = 0;
};
// Reads the project in one unit of work; false on a database error (shown).
bool KVReadProjectState(TdmMain &ADm, quint32 AProjectId, TKVProjectState &AState);

// Whether the project's lines may be added, copied or changed now: reads
// its status again. A missing project shows "Object ID:%d not found in
// DataBase" and AInProgress stays as it was; an archived one shows
// "Внесение изменений в архивный проект невозможно."; a database error is
// shown. AInProgress takes the status read.
bool KVProjectOpenForChanges(TdmMain &ADm, quint32 AProjectId, bool &AInProgress);

// The statements of the line card. Each runs as one unit of work; a
// database error is shown and answered with false (brFailed).
//
// Reads the line AId into ARecord (the project's name and status, the
// element type with its class, the stock item with its quantity, units
// and nominal); the record's key and project stay. brNotFound without row.
TKVBookResult KVLoadProjectItem(TdmMain &ADm, quint32 AId, TKVProjectItem &ARecord);
// Puts the stock item AElementAvailId into the line: its quantity, units
// and nominal; for a bound item also its element type, the type's class
// and name, for a free item no element type and the item's own name.
TKVBookResult KVLoadElementAvailIntoLine(TdmMain &ADm, quint32 AElementAvailId, TKVProjectItem &ARecord);
// Writes the line's element type, stock item, quantity and remark (NULL
// when empty); a line deleted meanwhile is not saved ("Object ID:%d not
// found in DataBase", false).
bool KVUpdateProjectItem(TdmMain &ADm, const TKVProjectItem &ARecord);
// Inserts the line through INSERT_PROJECT_ITEM and gives it the new ID.
bool KVInsertProjectItem(TdmMain &ADm, TKVProjectItem &ARecord);

namespace KVProjectItemText {
inline QString Caption() { return QStringLiteral("Состав проекта"); }
inline QString ArchivedRefusal() { return QStringLiteral("Внесение изменений в архивный проект невозможно."); }
inline QString NewProjectItemName() { return QStringLiteral("Новая строка проекта"); }
inline QString NotDeleted() { return QStringLiteral("Запись не была удалена"); }
} // namespace KVProjectItemText

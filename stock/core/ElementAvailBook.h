#pragma once

#include "books/core/BookData.h"
#include "model/StockLists.h"

#include <QDate>
#include <memory>

class IKVProgress;

// The stock list (T_ELEMENT_AVAIL) of one window: the rows of one view
// (TKVElementAvailListSelectDataMode) with the view's criteria in the
// record list's header.
//
// Columns: "Наименование" (the bound element type's name, else the item's
// own type name; the class icon of a bound item), "Маркировка", "Корпус",
// "Количество", "Ед. изм. количества", "Номинал", "Ед. изм. номинала",
// "Место хранения", "Ячейка", "Дата/время ревизии", "Примечание". Numbers
// sort as numbers, the nominal by magnitude through its unit (skMagnitude)
// and the revision as a moment, whether the rows came from a load, a
// refresh or a card's change: every sort goes through the column's kind.
// With the option PrefixedValues (taken at every load) the nominal and its
// unit show the prefix that gives 1…999 (4700 Ом as 4,7 and кОм).
//
// Every statement binds the view's criteria. The name and marking views
// compare the pattern of KVSearchPattern with both the element
// type's column and the item's own, so that bound and free items are found
// alike; they load in two parts (the matching element types' items by key,
// then the items whose own column matches), so that a search never joins
// the whole stock to the catalogue. The revision date view finds an item whose revision (U_TIMESTAMP
// when set, else C_TIMESTAMP) lies on or after the begin day and before the
// day after the end day: the end day is included whatever the time of day.
// Without either date it finds nothing and queries nothing.
class TKVElementAvailBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("ElementAvail"); }

    enum TColumn : int {
        colName = 0,
        colMarking,
        colCase,
        colCount,
        colCountUnit,
        colNominal,
        colNominalUnit,
        colStorage,
        colCell,
        colRevision,
        colText,
        colCountOfColumns
    };

    static std::unique_ptr<TKVElementAvailBookData> Create();
    static std::unique_ptr<TKVElementAvailBookData> CreateOnTypeName(const QString &ATypeNameStr);
    static std::unique_ptr<TKVElementAvailBookData> CreateOnMarking(const QString &AMarkingStr);
    static std::unique_ptr<TKVElementAvailBookData> CreateOnStorage(quint32 AStorageId);
    static std::unique_ptr<TKVElementAvailBookData> CreateOnElementType(quint32 AElementTypeDBId,
                                                                        quint32 AElementTypeId);
    // AUnitId 0: items of every nominal unit.
    static std::unique_ptr<TKVElementAvailBookData> CreateOnNominal(TKVElementAvailNominalSearchType ASearchType,
                                                                    double AValue1, double AValue2,
                                                                    quint32 AUnitDBId, quint32 AUnitId);
    // An invalid date is a date not given; AStorageId 0: every place.
    static std::unique_ptr<TKVElementAvailBookData> CreateOnRevDate(const QDate &ABegin, const QDate &AEnd,
                                                                    quint32 AStorageId);

    // ---- the family's facts
    QString BookKind() const override { return Kind(); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    // The title of the view, with the place, element type or unit named as
    // the last load read them.
    QString WindowCaption() const override;
    QString SelectCaption() const override { return QStringLiteral("Выбор элемента в наличии"); }
    QString HelpTopic() const override { return QStringLiteral("RBElementAvail"); }
    QList<TKVBookColumn> Columns() const override;
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(500, 180); }
    QSize SelectMinimumApplied() const override { return QSize(300, 180); }
    int SelectCreateWidth() const override { return 500; }

    // ---- rows
    int Count() const override { return FList->Count(); }
    TKVPKey Key(int ARow) const override { return FList->Items(ARow)->PKey(); }
    quint32 RowId(int ARow) const override { return FList->Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FList->FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    TKVMagnitudeReader MagnitudeReader(int AColumn) const override;
    // The nominal of a row with its unit ("4,7 кОм"), with the prefix that
    // gives 1…999 when APrefixed, as labels print it; empty without one.
    QString NominalText(int ARow, bool APrefixed) const;
    // The quantity and the revision sort by the stored values, as their
    // cells would (the nominal sorts by magnitude).
    bool CellSortKey(int ARow, int AColumn, TKVSortKey &AKey) const override;
    int RowImageList() const override;
    int RowImageIndex(int ARow) const override { return FList->Items(ARow)->ElementTypeIconId(); }

    // ---- reading and changing
    // Reads the view's header (the place's, element type's or unit's name;
    // a missing one is reported after the rows are in, and loading goes on
    // with an empty name), then the rows, in one unit of work. The name and
    // marking searches read their rows without counting them first.
    bool LoadData(TdmMain &ADm, IKVProgress &AProgress) override;
    // Re-reads the one item under the view's condition: brNotFound when it
    // is gone or no longer belongs to the view.
    TKVBookResult ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId, bool *AAppended) override;
    bool RemoveByKey(TKVPKey AKey) override { return FList->DeleteByPKey(AKey); }
    void Clear() override { FList->Clear(); }
    // A stock item named by a project line is never deleted.
    QStringList DeleteReferenceTests() const override;
    QString DeleteSql() const override;

    // ---- the view and its criteria
    const TKVElementAvailList &ElementAvailList() const { return *FList; }
    TKVElementAvailListSelectDataMode ListSelectDataMode() const { return FList->ListSelectDataMode(); }
    quint32 ElementTypeDBId() const { return FList->ElementTypeDBId(); }
    quint32 ElementTypeId() const { return FList->ElementTypeId(); }
    const QString &ElementTypeName() const { return FList->ElementTypeName(); }
    quint32 StorageId() const { return FList->StorageId(); }
    const QString &StorageName() const { return FList->StorageName(); }
    const QString &ElementTypeNameStr() const { return FList->TypeNameStr(); }
    const QString &ElementTypeMarkingStr() const { return FList->MarkingStr(); }
    TKVElementAvailNominalSearchType NominalSearchType() const { return FList->NominalSearchType(); }
    double NominalSearchValue1() const { return FList->NominalSearchValue1(); }
    double NominalSearchValue2() const { return FList->NominalSearchValue2(); }
    quint32 NominalSearchUnitDBId() const { return FList->NominalSearchUnitDBId(); }
    quint32 NominalSearchUnitId() const { return FList->NominalSearchUnitId(); }
    const QString &NominalSearchUnitPrefix() const { return FList->NominalSearchUnitPrefix(); }
    const QDate &RevDateBegin() const { return FList->RevDateBegin(); }
    const QDate &RevDateEnd() const { return FList->RevDateEnd(); }
    // The upper-cased LIKE pattern of the name and marking views.
    const QString &SQLPatternStr() const { return FtmpSQLPatternStr; }

    // "равно 4,7 кОм", "от 10 до 100" and the like.
    QString GetSubTitleForSearchNominal() const;
    // "от 01.03.2014 до 31.03.2014", "больше или равно 01.03.2014", with
    // " * по хранилищу" when the search is bound to a place.
    QString GetSubTitleForSearchRevDate() const;

    // The record of a row.
    const TKVElementAvail &Item(int ARow) const { return *FList->Items(ARow); }
    // Sets the quantity and the revision of the item AId (after a quick
    // count change); answers its row, or -1 when the list does not hold it.
    int UpdateCountAndRevDate(quint32 AId, double ACount, const QDateTime &ARevDateTime);

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;
    void BindSelection(TKVQuery &AQuery) const override;

private:
    explicit TKVElementAvailBookData(std::unique_ptr<TKVElementAvailList> AList);

    // The view's condition on TEA (and TET in the name and marking views),
    // bracketed; empty in the whole-stock view.
    QString ViewCondition() const;
    // Whether the view can hold any row (the revision date view needs a date).
    bool ViewSearches() const;
    // The name and marking views, and the two-part statements they load with.
    bool PatternView() const;
    QString PatternParts(const QString &AHead, bool ARowStatement) const;
    void ReadPatternRows(TKVWork &AWork, IKVProgress &AProgress);
    // Reads the view's header; false when the named record is missing.
    bool ReadHeader(TKVWork &AWork);
    QString MissingHeaderText() const;

    std::unique_ptr<TKVElementAvailList> FList;
    bool FPrefixedValues = false;
    QString FtmpSQLPatternStr;

    struct TColumns
    {
        TKVKeyFields Key;
        TKVField ElementTypeDBId, ElementTypeId, Count, Nominal, Marking, Cell, Text;
        TKVField UnitNomDBId, UnitNomId, UnitCountDBId, UnitCountId, StorageId, TypeName;
        TKVField ElementTypeName, IconId, CaseName, UnitNomPrefix, UnitCountPrefix, StorageName;
        TKVField Created, Updated;
    } FColumns;
};

// A number of the stock list's cells: the general number format of the
// program's regional settings, up to 15 significant digits.
QString KVElementAvailNumberText(double AValue);
// The revision moment as the list shows it, "dd.MM.yyyy hh:mm"; empty for
// an invalid moment.
QString KVElementAvailRevisionText(const QDateTime &AMoment);
// "Object ID:%d not found in DataBase": a local record that is gone.
QString KVLocalNotFoundText(quint32 AId);

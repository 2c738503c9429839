#pragma once

#include "books/core/BookData.h"
#include "model/StockLists.h"

// The projects book (T_PROJECT) of one window: the projects in progress
// (F_PROGRESS not NULL) or the archive (F_PROGRESS NULL). Both windows read
// the one table; a project whose status changed is no longer found by the
// re-read of the window it left (brNotFound) and is appended by that of the
// other, which is how a saved status moves the row.
//
// Columns: "Название" (with the project's icon), "Описание" (the first line
// of the description), "План" ("built / planned"), "Категория", "Дата
// начала", "Дата заверш." (both dates shown only when both are set).
class TKVProjectBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("Project"); }

    enum TColumn : int { colName = 0, colDescription, colPlan, colCategory, colBegin, colEnd, colCountOfColumns };

    explicit TKVProjectBookData(TKVProjectListSelectDataMode AMode);

    // ---- the family's facts
    QString BookKind() const override { return Kind(); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString WindowCaption() const override;
    QString SelectCaption() const override { return WindowCaption(); }
    QString HelpTopic() const override { return QStringLiteral("RBProject"); }
    QString ExportTitle() const override { return WindowCaption(); }
    QList<TKVBookColumn> Columns() const override;
    // Each mode keeps its own size and column widths.
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(500, 180); }

    // ---- rows
    int Count() const override { return FProjectList.Count(); }
    TKVPKey Key(int ARow) const override { return FProjectList.Items(ARow)->PKey(); }
    quint32 RowId(int ARow) const override { return FProjectList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FProjectList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    int RowImageList() const override;
    int RowImageIndex(int ARow) const override { return FProjectList.Items(ARow)->IconId(); }

    bool RemoveByKey(TKVPKey AKey) override { return FProjectList.DeleteByPKey(AKey); }
    void Clear() override { FProjectList.Clear(); }
    // A project with lines is never deleted: its lines go first.
    QStringList DeleteReferenceTests() const override;
    QString DeleteSql() const override;

    TKVProjectListSelectDataMode ListSelectDataMode() const { return FProjectList.ListSelectDataMode(); }
    const TKVProjectList &ProjectList() const { return FProjectList; }
    const TKVProject &Project(int ARow) const { return *FProjectList.Items(ARow); }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;

private:
    QString ModeCondition() const;

    TKVProjectList FProjectList;
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField Name, Description, Scheduled, Complete, Category, Begin, End, IconId, Created, Updated;
    } FColumns;
};

// "План": the built count, then the planned count ("2 / 5").
QString KVProjectPlanText(qint32 AComplete, qint32 AScheduled);
// The cell of a date of the period: empty unless both dates are set.
QString KVProjectDateText(const QDate &ADate, const QDate &ABegin, const QDate &AEnd);

// The statements of the project card. Each runs as one unit of work; a
// database error is shown and answered with brFailed or false.
//
// Reads project AId into ARecord's fields (its key stays); brNotFound when
// there is no such row.
TKVBookResult KVLoadProject(TdmMain &ADm, quint32 AId, TKVProject &ARecord);
// Writes the record's fields to its row: brDone, brNotFound when no row has
// the record's key (the project was deleted meanwhile; nothing written), or
// brFailed. The period is stored only when both dates are set; an archived
// project stores F_PROGRESS NULL, an icon below 0 NULL.
TKVBookResult KVUpdateProject(TdmMain &ADm, const TKVProject &ARecord);
// Inserts the record through INSERT_PROJECT and gives it the returned key.
bool KVInsertProject(TdmMain &ADm, TKVProject &ARecord);
// The number of the project's lines bound to a stock item; 0 after a
// database error (shown).
int KVCountProjectStockLines(TdmMain &ADm, quint32 AProjectId);

// What is wrong with a period as entered (an invalid date: not entered):
// one date without the other, or an end before the beginning; empty when
// the period can be stored.
QString KVProjectPeriodError(const QDate &ABegin, const QDate &AEnd);

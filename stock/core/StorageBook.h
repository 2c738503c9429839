#pragma once

#include "books/core/BookData.h"
#include "core/KVImageIndex.h"
#include "model/StockLists.h"

#include <QStringList>

// The storage places book (T_STORAGE): every place of the database, shown
// as a tree by parent with the place's icon and, in action state, the
// number of stock items after a place's name. Places are local records,
// keyed by ID alone (DBID 0 wherever a key pair is asked for). The select
// dialog leaves out one place with all its descendants (SetExclude), so
// that a place cannot become its own ancestor.
class TKVStorageBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("Storage"); }

    QString BookKind() const override { return Kind(); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString WindowCaption() const override { return QStringLiteral("Места хранения"); }
    QString SelectCaption() const override { return QStringLiteral("Выбор места хранения"); }
    QString HelpTopic() const override { return QStringLiteral("RBStorage"); }
    QList<TKVBookColumn> Columns() const override;
    bool Sortable() const override { return false; }
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(270, 300); }
    QSize WindowMinimumSize() const override { return QSize(160, 180); }
    QSize SelectMinimumApplied() const override { return QSize(160, 180); }
    int SelectCreateWidth() const override { return 270; }

    int Count() const override { return FStorageList.Count(); }
    TKVPKey Key(int ARow) const override { return FStorageList.Items(ARow)->PKey(); }
    quint32 RowId(int ARow) const override { return FStorageList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FStorageList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    // The excluded places pass no filter.
    bool PassesFilter(int ARow, const QString &AFilterUpper, TFilterType AType) const override;

    bool IsTree() const override { return true; }
    TKVPKey ParentKey(int ARow) const override;
    int RowImageList() const override;
    int RowImageIndex(int ARow) const override { return FStorageList.Items(ARow)->IconId(); }
    bool CountsItems() const override { return true; }
    qint32 ItemCount(int ARow) const override { return FStorageList.Items(ARow)->ElementAvailsCount(); }
    // Counts the stock items of the places not counted yet, one statement
    // per place, all in one read-only unit of work.
    bool CountItems(TdmMain &ADm, IKVProgress &AProgress, const std::vector<int> &APositions) override;
    // In action state a place is re-read together with its stock item
    // count; otherwise its count reads 0.
    void SetActionState(bool AActionState) override { FActionState = AActionState; }

    // Loads every place in ID order, then excludes the place set by
    // SetExclude with its descendants.
    bool LoadData(TdmMain &ADm, IKVProgress &AProgress) override;
    bool RemoveByKey(TKVPKey AKey) override { return FStorageList.DeleteByPKey(AKey); }
    void Clear() override { FStorageList.Clear(); }
    QStringList DeleteReferenceTests() const override;
    QString DeleteSql() const override;
    // Deletes through KVDeleteStorage, which also forgets the place as the
    // storage place for emptied stock.
    TKVBookResult DeleteRecord(TdmMain &ADm, quint32 ADBId, quint32 AId) const override;

    // The place (with all its descendants) the book leaves out; set before
    // loading. ID 0 excludes nothing.
    void SetExclude(quint32 AId) { FExcludeId = AId; }
    quint32 ExcludeId() const { return FExcludeId; }

    const TKVStorageList &StorageList() const { return FStorageList; }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;

private:
    TKVStorageList FStorageList;
    bool FActionState = false;
    quint32 FExcludeId = 0;
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField ParentId, Name, Description, Icon, Created, Updated, Count;
    } FColumns;
};

// Deletes the place AId in one transaction: refused (brReferenced, nothing
// deleted) while another place lies in it or a stock item is stored in it.
// When the place is the storage place for emptied stock of the open
// database, its setting (the EASSID row of CFG_LOCAL) goes in the same
// transaction and, after the commit, the data module holds no such place.
TKVBookResult KVDeleteStorage(TdmMain &ADm, quint32 AId);

// The statements of the place card. Each runs as one unit of work; a
// database error is shown and answered with false (brFailed).
//
// Reads the place AId with the name of its parent into ARecord's fields
// (its key stays; the stock item count stays unknown); brNotFound when
// there is no such row.
TKVBookResult KVLoadStorage(TdmMain &ADm, quint32 AId, TKVStorage &ARecord);
// Writes the record's fields to its row: no parent, an empty description,
// an empty cell list and no icon are stored as NULL; V_FLAG 0. A row that
// is gone (deleted meanwhile) is not saved: the message "Object ID:%d not
// found in DataBase" is shown and the answer is false. A parent that would
// make the place its own ancestor, as the places are stored at the moment of
// the save, is refused with KVStorageText::ParentLoop and nothing is written.
bool KVUpdateStorage(TdmMain &ADm, const TKVStorage &ARecord);
// Inserts the record through INSERT_STORAGE and gives it the returned ID.
bool KVInsertStorage(TdmMain &ADm, TKVStorage &ARecord);

// The cell list of a place is stored as lines, each followed by CR LF.
// From the text of the card's input (lines separated by line breaks of any
// kind; a final line break ends the last line rather than adding an empty
// one) to the stored text; an empty input gives an empty text (NULL).
QString KVCellListFromText(const QString &AText);
// The stored cells, one per element (a stored text without the final CR LF
// is read all the same); empty for none.
QStringList KVCellListLines(const QString &ACellList);
// The stored text as the card's input shows it: the cells, one per line.
QString KVCellListToText(const QString &ACellList);

// The longest cell list the card takes, in characters as typed (the icons
// are KVStorageIconCount, core/KVImageIndex.h).
constexpr int KVCellListLength = 2047;

namespace KVStorageText {
inline QString NewStorageName() { return QStringLiteral("Новое место хранения"); }
// The place AName may not go into AParentName, which lies inside it.
QString ParentLoop(const QString &AParentName, const QString &AName);
} // namespace KVStorageText

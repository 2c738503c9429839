#pragma once

#include <QDateTime>

#include "books/core/BookTypes.h"
#include "db/KVConnection.h"
#include "books/core/RBLocalConfig.h"
#include "model/RecordList.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

class TdmMain;
class IKVProgress;
class TKVWork;
class TKVMessageService;

// A column of a book's list.
struct TKVBookColumn
{
    QString Caption;
    int Width = 100;
    TKVSortKind SortKind = skText;
};

// The result of re-reading or deleting one record.
enum TKVBookResult : int {
    brFailed = 0,     // a database error, already shown
    brDone = 1,
    brNotFound = 2,   // re-read: the row is gone or left the window's selection
    brReferenced = 3, // delete: other records refer to it; nothing deleted
};

// What a book does with a row its statements read: append it to the list,
// or apply it to the record with the row's key.
enum TKVRowStore : int { rsAppend, rsUpdate };

// The data side of one reference book: its rows in a typed record list, how
// they are read, shown, filtered and deleted, and the constant facts of the
// book (captions, help topics, sizes, object types of the local view
// configuration). One instance per open list; a book whose lists depend on
// a display mode or an owner keeps them in its own fields and answers
// LocalConfigKey accordingly.
//
// Rows are addressed by their position in the typed list; positions change
// only through LoadData, ReloadOne (which may append) and RemoveByKey.
class TKVBookData
{
public:
    virtual ~TKVBookData() = default;

    // ---- constant facts
    // Names the book; windows and cards of one book share it, so that a card
    // finds the lists it must tell about a change.
    virtual QString BookKind() const = 0;
    virtual TKVBookKeyKind KeyKind() const { return bkkCatalogue; }
    virtual QString WindowCaption() const = 0;
    virtual QString SelectCaption() const = 0;
    virtual QString HelpTopic() const = 0;
    // The title the list's export carries; empty: none.
    virtual QString ExportTitle() const { return QString(); }
    virtual QList<TKVBookColumn> Columns() const = 0;
    // Whether a click on a column header sorts (tree books do not sort).
    virtual bool Sortable() const { return true; }

    // Local view configuration: the key of the book window (ASelect false)
    // or of the select dialog, the size set before the stored one is read,
    // the smallest stored size that is applied, and the smallest size the
    // window can take.
    virtual TKVLocalConfigKey LocalConfigKey(bool ASelect) const = 0;
    virtual QSize DefaultSize() const { return QSize(400, 180); }
    virtual QSize WindowMinimumSize() const { return QSize(300, 180); }
    virtual QSize SelectMinimumApplied() const { return QSize(500, 180); }
    virtual int SelectCreateWidth() const { return 400; }

    // ---- rows
    virtual int Count() const = 0;
    virtual TKVPKey Key(int ARow) const = 0;
    virtual quint32 RowDBId(int ARow) const { Q_UNUSED(ARow) return 0; }
    virtual quint32 RowId(int ARow) const = 0;
    // Position of the record with the key, or -1.
    virtual int IndexOfKey(TKVPKey AKey) const = 0;
    // The text of a cell; column 0 is the row's caption.
    virtual QString Cell(int ARow, int AColumn) const = 0;
    // The sort key of a cell of a column that does not sort as text, when
    // the book has it at hand: the same key KVSortKey makes from the cell's
    // text, without writing and reading the text. False: the cell is read.
    virtual bool CellSortKey(int ARow, int AColumn, TKVSortKey &AKey) const
    {
        Q_UNUSED(ARow) Q_UNUSED(AColumn) Q_UNUSED(AKey) return false;
    }
    virtual QString Caption(int ARow) const { return Cell(ARow, 0); }
    // What "Скопировать название" puts on the clipboard.
    virtual QString CopyNameText(int ARow) const { return Caption(ARow); }
    // How the cells of a skMagnitude column sort: called once when the list
    // is sorted by the column (so that the book resolves the column's unit
    // and the like once), the answer then once per row, never per
    // comparison. The answer stays valid until the book's rows are read
    // again. By default the first number of the cell as it stands, with no
    // unit.
    using TKVMagnitudeReader = std::function<TKVMagnitude(int ARow)>;
    virtual TKVMagnitudeReader MagnitudeReader(int AColumn) const;
    // The texts of the row that the filter looks into, separated by '\n'
    // (see KVFilterPasses); by default the caption. A flat list folds them
    // once per row and filters the folded texts: a flat book filters by
    // this alone.
    virtual QString FilterText(int ARow) const { return Caption(ARow); }
    // Whether the row passes the filter (normalised text); by default its
    // filter text is tested. A tree book may refuse a row whatever the
    // filter (see IsTree).
    virtual bool PassesFilter(int ARow, const QString &AFilter, TFilterType AType) const
    {
        return KVFilterPasses(FilterText(ARow), AFilter, AType);
    }
    // The key of a row as the select dialog returns it.
    TKVSelectedItemDBData SelectedItem(int ARow) const;
    // Whether the row may be shown at all: a row that answers false is
    // never shown, whatever the filter or a card's change.
    virtual bool RowShowing(int) const { return true; }

    // ---- reading and changing
    // Replaces every row with the rows of the database: CountSql sets the
    // progress range (nothing more is read when it counts none), then the
    // columns of SelectAllSql are resolved and every row is appended through
    // StoreRow, the progress moved on every hundredth row and after the
    // last. On a database error (shown) the rows read so far are dropped and
    // false returned.
    virtual bool LoadData(TdmMain &ADm, IKVProgress &AProgress);
    // Re-reads one record through SelectOneSql with the key bound:
    // brDone (updated in place, or appended; *AAppended tells which),
    // brNotFound (the caller removes it), brFailed.
    virtual TKVBookResult ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId, bool *AAppended);
    virtual bool RemoveByKey(TKVPKey AKey) = 0;
    // Frees every row.
    virtual void Clear() = 0;

    // Deletion: the existence tests run in order with the key bound (any row
    // returned refuses the deletion), then the delete statement.
    virtual QStringList DeleteReferenceTests() const = 0;
    virtual QString DeleteSql() const = 0;
    // The error shown after a deletion that failed on a database error
    // (that error shown first).
    virtual QString DeleteFailedText() const;
    // Runs the tests and the delete in one transaction. A book whose
    // deletion changes more than its row (a setting that names the record)
    // does it all here.
    virtual TKVBookResult DeleteRecord(TdmMain &ADm, quint32 ADBId, quint32 AId) const;

    // Keys of records from a row of the list.
    TKVPKey MakeKey(quint32 ADBId, quint32 AId) const
    {
        return KeyKind() == bkkCatalogue ? KVCatalogueKey(ADBId, AId) : KVLocalKey(AId);
    }

    // ---- tree books
    // A tree book shows each row under the row of its parent key instead of
    // in a flat list; without a filter a row whose parent has no node gets
    // none, with a filter the rows that pass it are shown flat. A row that
    // passes no filter (PassesFilter false even for an empty filter) is
    // never shown: that is how a select dialog leaves out a record and its
    // descendants.
    virtual bool IsTree() const { return false; }
    // The key of the row's parent; 0 for a row at the top level.
    virtual TKVPKey ParentKey(int ARow) const
    {
        Q_UNUSED(ARow)
        return 0;
    }
    // The image list of the row pictures (a TKVImageListResource, 0 for
    // none) and the row's picture in it (-1 for none).
    virtual int RowImageList() const { return 0; }
    virtual int RowImageIndex(int ARow) const
    {
        Q_UNUSED(ARow)
        return -1;
    }
    // Tree books that show after a node's text the number of items that
    // belong to its record ("Name (n)"): whether the book counts them, the
    // count stored for a row (-1 while not counted), and the counting of the
    // rows among APositions whose count is not known yet, in one unit of
    // work, with progress; false on a database error (shown), which leaves
    // every stored count as it was.
    virtual bool CountsItems() const { return false; }
    virtual qint32 ItemCount(int ARow) const
    {
        Q_UNUSED(ARow)
        return -1;
    }
    virtual bool CountItems(TdmMain &ADm, IKVProgress &AProgress, const std::vector<int> &APositions)
    {
        Q_UNUSED(ADm) Q_UNUSED(AProgress) Q_UNUSED(APositions)
        return true;
    }
    // The frame tells the book, before the first load, whether it works in
    // action state (a book whose statements differ there, such as re-reading
    // a row with its item count, answers accordingly).
    virtual void SetActionState(bool AActionState) { Q_UNUSED(AActionState) }

protected:
    // ---- what a book's reading supplies
    // The number of rows LoadData reads, as the column N.
    virtual QString CountSql() const = 0;
    // Every row of the book, and the row with the key (:VAR_DBID and
    // :VAR_ID, or :VAR_ID alone for a local book).
    virtual QString SelectAllSql() const = 0;
    virtual QString SelectOneSql() const = 0;
    // Finds the columns StoreRow reads in AQuery, a prepared statement of
    // SelectAllSql or SelectOneSql, before its rows are stored: once per
    // statement, not once per row. By default nothing is resolved (a book
    // that reads its columns by name).
    virtual void ResolveColumns(const TKVQuery &AQuery) { Q_UNUSED(AQuery) }
    // Puts the current row of AQuery into the book's list (see
    // KVStoreCatalogueRow and KVStoreLocalRow); for rsUpdate, false when the
    // list has no record with the row's key. The columns of AQuery were
    // resolved by ResolveColumns.
    virtual bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) = 0;
    // Binds the parameters of the book's own selection (an owner's key, a
    // display mode's condition) in CountSql, SelectAllSql and SelectOneSql,
    // so that a list bound to an owner never takes in a row of another. By
    // default the statements have none.
    virtual void BindSelection(TKVQuery &AQuery) const { Q_UNUSED(AQuery) }

    void BindKey(TKVQuery &AQuery, quint32 ADBId, quint32 AId) const;

    // The reading of LoadData and ReloadOne inside a unit of work the caller
    // holds, for a book that reads more in the same transaction. ReadRows
    // counts, sets the progress range and appends every row as LoadData
    // describes (the list is not cleared first). ReadOneRow re-reads the
    // record with the key through SelectOneSql: brDone (updated in place, or
    // appended; *AAppended, when given, tells which) or brNotFound.
    void ReadRows(TKVWork &AWork, IKVProgress &AProgress);
    TKVBookResult ReadOneRow(TKVWork &AWork, quint32 ADBId, quint32 AId, bool *AAppended);

    // LoadData of a book whose rows belong to one owner record (a class, an
    // element type): in one transaction AOwnerSql, with the selection
    // bound, reads the owner; AOwner gets its row, or nullptr when there is
    // none; then the rows are read. A missing owner is reported with
    // "Object DBID:%d, ID:%d not found in DataBase" (AOwnerDBId, AOwnerId)
    // after the rows are in. On a database error (shown) the rows are
    // dropped and false returned.
    bool LoadOwnedData(TdmMain &ADm, IKVProgress &AProgress, const QString &AOwnerSql,
                       const std::function<void(const TKVQuery *)> &AOwner, quint32 AOwnerDBId, quint32 AOwnerId);
};

// The key columns of a book's statement: DBID and ID, or ID alone (DBId
// stays unresolved) for a local book.
struct TKVKeyFields
{
    TKVField DBId;
    TKVField Id;
};
TKVKeyFields KVResolveKeyFields(const TKVQuery &AQuery, TKVBookKeyKind AKeyKind);

// StoreRow of a book over a list of catalogue records: the row's DBID and ID,
// then AFields, go to the list's AddData or UpdateDataByPKey. The key is read
// through key fields resolved once, or by name.
template <typename TList, typename... TFields>
bool KVStoreCatalogueRow(TList &AList, const TKVQuery &AQuery, TKVRowStore AStore, const TKVKeyFields &AKey,
                         const TFields &...AFields)
{
    const quint32 dbid = AQuery.AsUInt(AKey.DBId);
    const quint32 id = AQuery.AsUInt(AKey.Id);
    if (AStore == rsUpdate)
        return AList.UpdateDataByPKey(dbid, id, AFields...);
    AList.AddData(dbid, id, AFields...);
    return true;
}
template <typename TList, typename... TFields>
bool KVStoreCatalogueRow(TList &AList, const TKVQuery &AQuery, TKVRowStore AStore, const TFields &...AFields)
{
    const quint32 dbid = AQuery.AsUInt(QStringLiteral("DBID"));
    const quint32 id = AQuery.AsUInt(QStringLiteral("ID"));
    if (AStore == rsUpdate)
        return AList.UpdateDataByPKey(dbid, id, AFields...);
    AList.AddData(dbid, id, AFields...);
    return true;
}

// The same for a list of local records, keyed by the row's ID alone.
template <typename TList, typename... TFields>
bool KVStoreLocalRow(TList &AList, const TKVQuery &AQuery, TKVRowStore AStore, const TKVKeyFields &AKey,
                     const TFields &...AFields)
{
    const quint32 id = AQuery.AsUInt(AKey.Id);
    if (AStore == rsUpdate)
        return AList.UpdateDataByPKey(id, AFields...);
    AList.AddData(id, AFields...);
    return true;
}
template <typename TList, typename... TFields>
bool KVStoreLocalRow(TList &AList, const TKVQuery &AQuery, TKVRowStore AStore, const TFields &...AFields)
{
    const quint32 id = AQuery.AsUInt(QStringLiteral("ID"));
    if (AStore == rsUpdate)
        return AList.UpdateDataByPKey(id, AFields...);
    AList.AddData(id, AFields...);
    return true;
}

// The statements of the cards share these shapes; each runs as one unit of
// work, and a database error is shown and answered with brFailed or false,
// as is a data module that is not connected.
//
// Binds the key: :VAR_DBID and :VAR_ID, or :VAR_ID alone for a local key.
void KVBindRecordKey(TKVQuery &AQuery, TKVBookKeyKind AKeyKind, quint32 ADBId, quint32 AId);
// Binds a reference to a catalogue record held in the pair of parameters
// APrefix + "DBID" and APrefix + "ID": both NULL when there is none (AId 0).
void KVBindRecordRef(TKVQuery &AQuery, const QString &APrefix, quint32 ADBId, quint32 AId);
// Opens ASql with the key bound and hands its first row to ARead: brDone,
// or brNotFound when there is no row.
TKVBookResult KVReadRecordRow(TdmMain &ADm, TKVBookKeyKind AKeyKind, const QString &ASql, quint32 ADBId,
                              quint32 AId, const std::function<void(const TKVQuery &)> &ARead);
// Reads the moment the record (ADBId, AId) of the table ATable (a name of
// the program's own, never the user's) was last changed, U_TIMESTAMP, as it
// is stored now: brDone, brNotFound or brFailed (the error shown).
TKVBookResult KVReadRecordUpdated(TdmMain &ADm, TKVBookKeyKind AKeyKind, const QString &ATable, quint32 ADBId,
                                  quint32 AId, QDateTime &AUpdated);
// A test run first in the transaction of a save: the refusal to show, or an
// empty text when the save may go on.
using TKVSaveRefusal = std::function<QString(TKVWork &)>;
// Executes ASql with the parameters ABind sets, in a writing unit of work.
// ARefusal, when given, runs first in the same transaction; a refusal
// writes nothing, is shown as an error once the transaction ended, and
// answers false.
bool KVWriteRecordRow(TdmMain &ADm, const QString &ASql, const std::function<void(TKVQuery &)> &ABind,
                      const TKVSaveRefusal &ARefusal = {});
// Whether the record (ADBId, AId) of the tree table ATable (a name of the
// program's own, with a PARENTID column, and PARENTDBID for a catalogue
// key) would become its own ancestor under the parent (AParentDBId,
// AParentId; AParentId 0 for none), as the parents are stored now. Walks up
// from the parent inside AWork's transaction and locks every row on the
// way, so that no other save can close a loop through them before this
// transaction ends. A loop stored already above the parent that does not
// pass through the record ends the walk and answers false.
bool KVParentMakesLoop(TKVWork &AWork, TKVBookKeyKind AKeyKind, const QString &ATable, quint32 ADBId, quint32 AId,
                       quint32 AParentDBId, quint32 AParentId);
// Executes the UPDATE ASql of the local record AId (bound as :VAR_ID) with the
// other parameters ABind sets. An update that changed no row (the record was
// deleted meanwhile) is a failure: "Object ID:%d not found in DataBase" is
// shown and false returned, so a card never reports such a save as done.
// ARefusal as for KVWriteRecordRow.
bool KVUpdateLocalRecordRow(TdmMain &ADm, quint32 AId, const QString &ASql,
                            const std::function<void(TKVQuery &)> &ABind, const TKVSaveRefusal &ARefusal = {});
// Executes the insert procedure AProcedure with AArguments (":I_..." names
// that ABind sets) and answers the key it returns (O_DBID and O_ID; O_ID
// alone and *ADBId 0 for a local key). A procedure that returns no row is a
// database error. The key is set only on success.
bool KVInsertRecordRow(TdmMain &ADm, TKVBookKeyKind AKeyKind, const QString &AProcedure, const QString &AArguments,
                       const std::function<void(TKVQuery &)> &ABind, quint32 *ADBId, quint32 *AId);
// The same for a catalogue record, which takes the returned key on success.
template <typename TRecord>
bool KVInsertCatalogueRecord(TdmMain &ADm, const QString &AProcedure, const QString &AArguments,
                             const std::function<void(TKVQuery &)> &ABind, TRecord &ARecord)
{
    quint32 dbid = 0;
    quint32 id = 0;
    if (!KVInsertRecordRow(ADm, bkkCatalogue, AProcedure, AArguments, ABind, &dbid, &id))
        return false;
    ARecord.SetPKey(dbid, id);
    return true;
}

// Where a book's data shows its messages: the data module's service, or
// the console when the module has none (a tool, a test without a window).
TKVMessageService &KVBookMessages(TdmMain &ADm);

// The messages every book shares.
namespace KVBookText {
inline QString DeleteQuestion() { return QStringLiteral("Удалить запись?"); }
inline QString SystemRecord() { return QStringLiteral("Системная запись не может быть удалена"); }
inline QString Referenced()
{
    return QStringLiteral("Запись не может быть удалена, пока на нее ссылаются другие записи в базе данных");
}
inline QString SaveQuestion() { return QStringLiteral("Сохранить изменения в карточке?"); }
inline QString ChangedByOther() { return QStringLiteral("Запись была изменена другим пользователем. Перезаписать?"); }
inline QString ReadOnlyMark() { return QStringLiteral(" (только просмотр)"); }
QString NotFound(quint32 ADBId, quint32 AId);
// The same for a local record, which has no DBID.
QString LocalNotFound(quint32 AId);
} // namespace KVBookText

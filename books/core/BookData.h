#pragma once

#include "books/core/BookTypes.h"
#include "books/core/RBLocalConfig.h"
#include "model/RecordList.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TdmMain;
class IKVProgress;
class TKVWork;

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
    virtual QString Caption(int ARow) const { return Cell(ARow, 0); }
    // What "Скопировать название" puts on the clipboard.
    virtual QString CopyNameText(int ARow) const { return Caption(ARow); }
    // Whether the row passes the filter (normalised text); by default its
    // caption is tested.
    virtual bool PassesFilter(int ARow, const QString &AFilterUpper, TFilterType AType) const
    {
        return KVFilterPasses(Caption(ARow), AFilterUpper, AType);
    }
    // The key of a row as the select dialog returns it.
    TKVSelectedItemDBData SelectedItem(int ARow) const;

    // ---- reading and changing
    // Replaces every row with the rows of the database. On a database error
    // (shown) the rows read so far are dropped and false returned.
    virtual bool LoadData(TdmMain &ADm, IKVProgress &AProgress) = 0;
    // Re-reads one record: brDone (updated in place, or appended; *AAppended
    // tells which), brNotFound (the caller removes it), brFailed.
    virtual TKVBookResult ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId, bool *AAppended) = 0;
    virtual bool RemoveByKey(TKVPKey AKey) = 0;
    // Frees every row.
    virtual void Clear() = 0;

    // Deletion: the existence tests run in order with the key bound (any row
    // returned refuses the deletion), then the delete statement.
    virtual QStringList DeleteReferenceTests() const = 0;
    virtual QString DeleteSql() const = 0;
    // Runs the tests and the delete in one transaction.
    TKVBookResult DeleteRecord(TdmMain &ADm, quint32 ADBId, quint32 AId) const;

    // Keys of records from a row of the list.
    TKVPKey MakeKey(quint32 ADBId, quint32 AId) const
    {
        return KeyKind() == bkkCatalogue ? KVCatalogueKey(ADBId, AId) : KVLocalKey(AId);
    }

protected:
    void BindKey(class TKVQuery &AQuery, quint32 ADBId, quint32 AId) const;
};

// The messages every book shares.
namespace KVBookText {
inline QString DeleteQuestion() { return QStringLiteral("Удалить запись?"); }
inline QString SystemRecord() { return QStringLiteral("Системная запись не может быть удалена"); }
inline QString Referenced()
{
    return QStringLiteral("Запись не может быть удалена, пока на нее ссылаются другие записи в базе данных");
}
inline QString SaveQuestion() { return QStringLiteral("Cохранить изменения в карточке?"); }
inline QString ReadOnlyMark() { return QStringLiteral(" (только просмотр)"); }
QString NotFound(quint32 ADBId, quint32 AId);
} // namespace KVBookText

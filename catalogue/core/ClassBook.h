#pragma once

#include "books/core/BookData.h"
#include "model/CatalogueLists.h"

class TKVMessageService;

// The classes book (T_CLASS): every class of the database, shown as a tree
// by parent with the class icon, and, in action state, the number of
// element types after a class's name. The select dialog leaves out one
// class with all its descendants (SetExclude), so that a class cannot
// become its own ancestor.
class TKVClassBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("Class"); }

    QString BookKind() const override { return Kind(); }
    QString WindowCaption() const override { return QStringLiteral("Классы элементов"); }
    QString SelectCaption() const override { return QStringLiteral("Выбор класса"); }
    QString HelpTopic() const override { return QStringLiteral("RBClass"); }
    QList<TKVBookColumn> Columns() const override;
    bool Sortable() const override { return false; }
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(270, 300); }
    QSize WindowMinimumSize() const override { return QSize(160, 180); }
    QSize SelectMinimumApplied() const override { return QSize(160, 180); }
    int SelectCreateWidth() const override { return 270; }

    int Count() const override { return FClassList.Count(); }
    TKVPKey Key(int ARow) const override { return FClassList.Items(ARow)->PKey(); }
    quint32 RowDBId(int ARow) const override { return FClassList.Items(ARow)->DBId(); }
    quint32 RowId(int ARow) const override { return FClassList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FClassList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    // The excluded classes pass no filter.
    bool PassesFilter(int ARow, const QString &AFilterUpper, TFilterType AType) const override;

    bool IsTree() const override { return true; }
    TKVPKey ParentKey(int ARow) const override;
    int RowImageList() const override;
    int RowImageIndex(int ARow) const override { return FClassList.Items(ARow)->IconId(); }
    bool CountsItems() const override { return true; }
    qint32 ItemCount(int ARow) const override { return FClassList.Items(ARow)->ElementTypesCount(); }
    // Counts the element types of the classes not counted yet, one
    // statement per class, all in one read-only unit of work; a count the
    // connection keeps (KVClassCounts) is taken without reading.
    bool CountItems(TdmMain &ADm, IKVProgress &AProgress, const std::vector<int> &APositions) override;
    // In action state a class is re-read together with its element type
    // count; otherwise its count reads 0.
    void SetActionState(bool AActionState) override { FActionState = AActionState; }

    // Loads every class, then excludes the class set by SetExclude with its
    // descendants. Loading again forgets the counts the connection keeps.
    bool LoadData(TdmMain &ADm, IKVProgress &AProgress) override;
    bool RemoveByKey(TKVPKey AKey) override { return FClassList.DeleteByPKey(AKey); }
    void Clear() override { FClassList.Clear(); }
    QStringList DeleteReferenceTests() const override;
    QString DeleteSql() const override;

    // The class (with all its descendants) the book leaves out; set before
    // loading. ID 0 excludes nothing.
    void SetExclude(quint32 ADBId, quint32 AId);
    quint32 ExcludeDBId() const { return FExcludeDBId; }
    quint32 ExcludeId() const { return FExcludeId; }

    const TKVClassList &ClassList() const { return FClassList; }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;

private:
    TKVClassList FClassList;
    bool FActionState = false;
    bool FLoaded = false;
    quint32 FExcludeDBId = 0;
    quint32 FExcludeId = 0;
    // The columns of the statement rows are stored from; Count is not valid
    // for a statement without ELEMENTCOUNT.
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField ParentDBId, ParentId, Name, Description, Icon, Created, Updated, Replicated, Count;
    } FColumns;
};

// The statements of the class card. Each runs as one unit of work; a
// database error is shown and answered with false (brFailed).
//
// Reads the class (ADBId, AId) with the name of its parent into ARecord's
// fields (its key stays); brNotFound when there is no such row.
TKVBookResult KVLoadClass(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVClass &ARecord);
// Writes the record's fields to its row: no parent, an empty description
// and no icon are stored as NULL; V_FLAG 0. A parent that would make the
// class its own ancestor, as the classes are stored at the moment of the
// save, is refused with KVClassText::ParentLoop and nothing is written.
bool KVUpdateClass(TdmMain &ADm, const TKVClass &ARecord);
// Inserts the record through INSERT_CLASS and gives it the returned key.
bool KVInsertClass(TdmMain &ADm, TKVClass &ARecord);

// How copying the base parameters of one class into another ended.
enum TKVCopyBaseParamsResult : int {
    cbpCopied = 0,       // every base parameter of the source was inserted
    cbpSelfSource = 1,   // the source is the target itself (error shown)
    cbpEmptySource = 2,  // the source has none (error shown)
    cbpDeclined = 3,     // the target had some and the user said No
    cbpFailed = 4,       // a database error (shown); nothing was inserted
};

// Copies the base parameters of the source class into the target class:
// refuses the target as its own source ("Этот класс не может быть
// использован в качестве источника базовых параметров") and a source
// without base parameters ("Класс не содержит базовых параметров"); when
// the target already has some, asks "Класс \"%s\" уже имеет базовые
// параметры. \r\nСкопировать дополнительные из класса \"%s\"?" (target
// name, source name). Then reads the source's base parameters and inserts
// each, in read order, through INSERT_BASE_PARAM with the target's key, in
// one transaction, the progress following the read and the inserts. The
// names are those the user sees for the two classes.
TKVCopyBaseParamsResult KVCopyBaseParamsFromClass(TdmMain &ADm, IKVProgress &AProgress, TKVMessageService &AMessages,
                                                  quint32 ATargetDBId, quint32 ATargetId, const QString &ATargetName,
                                                  quint32 ASourceDBId, quint32 ASourceId,
                                                  const QString &ASourceName);

// The messages of the classes book.
namespace KVClassText {
inline QString SelfSource()
{
    return QStringLiteral("Этот класс не может быть использован в качестве источника базовых параметров");
}
inline QString EmptySource() { return QStringLiteral("Класс не содержит базовых параметров"); }
QString AlreadyHasBaseParams(const QString &ATargetName, const QString &ASourceName);
inline QString BadParent() { return QStringLiteral("Недопустимый базовый объект"); }
// The class AName may not go under AParentName, which lies inside it.
QString ParentLoop(const QString &AParentName, const QString &AName);
} // namespace KVClassText

#pragma once

#include "books/core/BookData.h"
#include "model/CatalogueLists.h"

// The analogue statements of one primary element type (T_ELEMENT_ANALOG):
// the caption is the primary element type's name, then the analogue's name,
// the captions of the four grades and the remark. A row passes the filter by
// the primary name or by the analogue's name, so a filter the primary name
// passes shows every row.
//
// A statement belongs only to the window of its primary element type:
// loading, counting and re-reading bind the primary key, so a statement of
// another element type (or one whose primary element type changed) is never
// taken into this list.
class TKVElementAnalogBookData : public TKVBookData
{
public:
    TKVElementAnalogBookData(quint32 APrimaryElementTypeDBId, quint32 APrimaryElementTypeId)
        : FElementAnalogList(eansdmAnalogs, APrimaryElementTypeDBId, APrimaryElementTypeId)
    {
    }

    static QString Kind() { return QStringLiteral("ElementAnalog"); }
    // The kinds of the books whose deletion closes analogue windows and cards.
    static QString ElementTypeKind() { return QStringLiteral("ElementType"); }
    static QString ClassKind() { return QStringLiteral("Class"); }
    static QString BookTitle() { return QStringLiteral("Аналоги элемента"); }

    QString BookKind() const override { return Kind(); }
    // "<primary name> - Аналоги элемента".
    QString WindowCaption() const override;
    QString SelectCaption() const override { return BookTitle(); }
    QString HelpTopic() const override { return QStringLiteral("RBElementAnalog"); }
    QString ExportTitle() const override { return WindowCaption(); }
    QList<TKVBookColumn> Columns() const override;
    // Kept per primary element type and list mode.
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(500, 180); }
    QSize SelectMinimumApplied() const override { return QSize(300, 180); }

    int Count() const override { return FElementAnalogList.Count(); }
    TKVPKey Key(int ARow) const override { return FElementAnalogList.Items(ARow)->PKey(); }
    quint32 RowDBId(int ARow) const override { return FElementAnalogList.Items(ARow)->DBId(); }
    quint32 RowId(int ARow) const override { return FElementAnalogList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FElementAnalogList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    // The caption, followed by " - <analogue name>" when there is one.
    QString CopyNameText(int ARow) const override;
    QString FilterText(int ARow) const override;

    // The primary element type's name and class are read first; a missing
    // element type is reported ("Object DBID:%d, ID:%d not found in
    // DataBase") and the rows are read all the same. Header, count and rows
    // come from one transaction.
    bool LoadData(TdmMain &ADm, IKVProgress &AProgress) override;
    bool RemoveByKey(TKVPKey AKey) override { return FElementAnalogList.DeleteByPKey(AKey); }
    void Clear() override { FElementAnalogList.Clear(); }
    // Nothing refers to a statement.
    QStringList DeleteReferenceTests() const override { return {}; }
    QString DeleteSql() const override;

    quint32 PrimaryElementTypeDBId() const { return FElementAnalogList.PrimaryElementTypeDBId(); }
    quint32 PrimaryElementTypeId() const { return FElementAnalogList.PrimaryElementTypeId(); }
    // Empty until loaded, and when the element type is missing.
    const QString &PrimaryElementTypeName() const { return FElementAnalogList.PrimaryElementTypeName(); }
    const TKVElementAnalogList &ElementAnalogList() const { return FElementAnalogList; }
    const TKVElementAnalog *ElementAnalog(int ARow) const { return FElementAnalogList.Items(ARow); }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;
    void BindSelection(TKVQuery &AQuery) const override;

private:
    TKVElementAnalogList FElementAnalogList;
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField AnalogDBId, AnalogId, Functional, Features, Case, Pinout, Text, Created, Updated, Replicated,
            AnalogName;
    } FColumns;
};

// The statements of the analogue card. Each runs as one unit of work; a
// database error is shown and answered with brFailed or false.
//
// Reads the statement (ADBId, AId) with the names and classes of both
// element types into ARecord (its key stays); brNotFound without a row.
TKVBookResult KVLoadElementAnalog(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVElementAnalog &ARecord);
// Reads the name and class of the record's primary element type into it; a
// missing element type leaves them empty (brNotFound).
TKVBookResult KVLoadAnalogPrimaryElementType(TdmMain &ADm, TKVElementAnalog &ARecord);
// Writes a stored statement (both element types may change); an empty
// remark is stored as NULL. A statement that is no longer there fails with
// "Object DBID:%d, ID:%d not found in DataBase".
bool KVUpdateElementAnalog(TdmMain &ADm, const TKVElementAnalog &ARecord);
// Inserts the statement through INSERT_ELEMENT_ANALOG and gives it the
// returned key. A second statement for the same pair is allowed.
bool KVInsertElementAnalog(TdmMain &ADm, TKVElementAnalog &ARecord);

namespace KVElementAnalogText {
inline QString InvalidReference() { return QStringLiteral("Недопустимый базовый объект"); }
} // namespace KVElementAnalogText

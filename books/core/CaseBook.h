#pragma once

#include "books/core/BookData.h"
#include "model/CatalogueLists.h"

#include <QByteArray>

// The cases book (T_CASE): packages of components by type name, with their
// pin count (sorted as integers) and mount type. The picture of a case is
// read only by its card.
class TKVCaseBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("Case"); }

    QString BookKind() const override { return Kind(); }
    QString WindowCaption() const override { return QStringLiteral("Корпуса"); }
    QString SelectCaption() const override { return QStringLiteral("Выбор корпуса"); }
    QString HelpTopic() const override { return QStringLiteral("RBCase"); }
    QList<TKVBookColumn> Columns() const override;
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(500, 180); }
    int SelectCreateWidth() const override { return 500; }

    int Count() const override { return FCaseList.Count(); }
    TKVPKey Key(int ARow) const override { return FCaseList.Items(ARow)->PKey(); }
    quint32 RowDBId(int ARow) const override { return FCaseList.Items(ARow)->DBId(); }
    quint32 RowId(int ARow) const override { return FCaseList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FCaseList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;

    bool RemoveByKey(TKVPKey AKey) override { return FCaseList.DeleteByPKey(AKey); }
    void Clear() override { FCaseList.Clear(); }
    // Element types keep a case.
    QStringList DeleteReferenceTests() const override;
    QString DeleteSql() const override;

    const TKVCaseList &CaseList() const { return FCaseList; }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;

private:
    TKVCaseList FCaseList;
    // The columns of the statement rows are stored from.
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField TypeName, Description, PinCount, MountType, Created, Updated, Replicated;
    } FColumns;
};

// The statements of the case card; each runs as one unit of work, a database
// error is shown and answered with false (brFailed). AImage is the stored
// picture (B_IMAGE) byte for byte; a null array stands for NULL.
//
// Reads the case (ADBId, AId) into ARecord's fields (its key stays) and its
// picture; brNotFound when there is no such row.
TKVBookResult KVLoadCase(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVCase &ARecord, QByteArray &AImage);
// Writes the record's fields and the picture to its row; an empty
// description is stored as NULL, the mount type as its ordinal.
bool KVUpdateCase(TdmMain &ADm, const TKVCase &ARecord, const QByteArray &AImage);
// Inserts the record through INSERT_CASE and gives it the returned key.
bool KVInsertCase(TdmMain &ADm, TKVCase &ARecord, const QByteArray &AImage);

#include "books/core/BookData.h"

#include "app/core/dmMain.h"
#include "model/KVTypes.h"

TKVSelectedItemDBData TKVBookData::SelectedItem(int ARow) const
{
    TKVSelectedItemDBData item;
    if (ARow < 0 || ARow >= Count())
        return item;
    item.Select = true;
    item.DBId = RowDBId(ARow);
    item.Id = RowId(ARow);
    item.Name = KVName(Caption(ARow));
    return item;
}

void TKVBookData::BindKey(TKVQuery &AQuery, quint32 ADBId, quint32 AId) const
{
    if (KeyKind() == bkkCatalogue)
        AQuery.SetInt(QStringLiteral("VAR_DBID"), qint32(ADBId));
    AQuery.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
}

TKVBookResult TKVBookData::DeleteRecord(TdmMain &ADm, quint32 ADBId, quint32 AId) const
{
    if (!ADm.GetDBConnected())
        return brFailed;
    bool referenced = false;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        for (const QString &sql : DeleteReferenceTests()) {
            TKVQuery &test = AWork.Query(sql);
            BindKey(test, ADBId, AId);
            test.Open();
            referenced = !test.Eof();
            test.Close();
            if (referenced)
                return;
        }
        TKVQuery &del = AWork.Query(DeleteSql());
        BindKey(del, ADBId, AId);
        del.Execute();
        del.Close();
    });
    if (!ok)
        return brFailed;
    return referenced ? brReferenced : brDone;
}

QString KVBookText::NotFound(quint32 ADBId, quint32 AId)
{
    return QStringLiteral("Object DBID:%1, ID:%2 not found in DataBase").arg(ADBId).arg(AId);
}

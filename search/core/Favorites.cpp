/*
 * Keeps the user's favourite records in the database table KV_FAVORITE. Each operation runs inside
 * ADm.MainWork() Read or Write with a lambda and returns that call's success. The table's presence
 * is probed through the system table RDB$RELATIONS before use. Adding checks availability and then
 * the read-only flag, and looks for the same kind, DBID and ID before inserting, so each record
 * has at most one row. Loading joins each row to its source table to get the record's current name
 * and to detect records that are gone.
 */
#include "search/core/Favorites.h"

#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"

#include <QDateTime>

namespace {

// RDB$DATABASE holds exactly one row, so this yields one row when KV_FAVORITE exists and none
// otherwise.
const char *const SNoTable = "SELECT 1 FROM RDB$DATABASE WHERE EXISTS "
                             "(SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KV_FAVORITE')";

bool TableExists(TKVWork &AWork)
{
    TKVQuery &query = AWork.Query(QLatin1String(SNoTable));
    query.Open();
    // Eof right after Open means the query returned no row, so the table is absent.
    const bool exists = !query.Eof();
    query.Close();
    return exists;
}

} // namespace

bool KVFavoriteKindOfBook(const QString &ABookKind, TKVFavoriteKind *AKind)
{
    static const struct {
        const char *Book;
        TKVFavoriteKind Kind;
    } books[] = {{"ElementType", fvkElementType}, {"ElementAvail", fvkStockItem},
                 {"Storage", fvkStorage},         {"Project", fvkProject}};
    for (const auto &book : books) {
        if (ABookKind == QLatin1String(book.Book)) {
            // AKind may be null when the caller only asks whether the book can hold favorites.
            if (AKind)
                *AKind = book.Kind;
            return true;
        }
    }
    return false;
}

QString KVFavoriteKindName(TKVFavoriteKind AKind)
{
    switch (AKind) {
    case fvkElementType: return QStringLiteral("Тип элемента");
    case fvkStockItem: return QStringLiteral("Элемент в наличии");
    case fvkStorage: return QStringLiteral("Место хранения");
    case fvkProject: return QStringLiteral("Проект");
    }
    // A value outside the four kinds gives an empty string.
    return QString();
}

bool KVFavoritesAvailable(TdmMain &ADm, QString *AReason)
{
    if (!ADm.GetDBConnected()) {
        if (AReason)
            *AReason = QStringLiteral("Нет подключения к базе данных.");
        return false;
    }
    bool exists = false;
    // A failed read returns false and leaves AReason untouched.
    if (!ADm.MainWork().Read([&](TKVWork &AWork) { exists = TableExists(AWork); }))
        return false;
    if (!exists && AReason) {
        *AReason = ADm.GetCurrentDBReadOnly() || ADm.DataBaseDriveReadOnly()
                       ? QStringLiteral("База данных открыта только для чтения, а список избранного в ней еще не "
                                        "создан: он создается, когда база открыта для записи.")
                       : QStringLiteral("В базе данных нет списка избранного: его не удалось создать при "
                                        "подключении (нет прав на изменение структуры базы?).");
    }
    return exists;
}

TKVFavoriteResult KVAddFavorite(TdmMain &ADm, TKVFavoriteKind AKind, quint32 ADBId, quint32 AId, const QString &AName,
                                QString *AReason)
{
    if (!KVFavoritesAvailable(ADm, AReason))
        return fvrUnavailable;
    // A read-only database can still pass the availability check when its table exists, so writes
    // are refused here.
    if (ADm.GetCurrentDBReadOnly()) {
        if (AReason)
            *AReason = QStringLiteral("База данных открыта только для чтения: избранное не изменить.");
        return fvrUnavailable;
    }
    bool there = false;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &find = AWork.Query(QStringLiteral(
            "SELECT ID FROM KV_FAVORITE WHERE OBJ_KIND = :VAR_KIND AND OBJ_DBID = :VAR_DBID AND OBJ_ID = :VAR_ID"));
        find.SetInt(QStringLiteral("VAR_KIND"), AKind);
        // Both IDs are cast to qint32 in the lookup and in the insert alike, so the same record
        // always maps to the same parameter values.
        find.SetInt(QStringLiteral("VAR_DBID"), qint32(ADBId));
        find.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
        find.Open();
        there = !find.Eof();
        find.Close();
        if (there)
            return;
        TKVQuery &insert = AWork.Query(QStringLiteral(
            "INSERT INTO KV_FAVORITE (OBJ_KIND, OBJ_DBID, OBJ_ID, S_NAME, D_ADDED) "
            "VALUES (:VAR_KIND, :VAR_DBID, :VAR_ID, :VAR_NAME, :VAR_ADDED)"));
        insert.SetInt(QStringLiteral("VAR_KIND"), AKind);
        insert.SetInt(QStringLiteral("VAR_DBID"), qint32(ADBId));
        insert.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
        insert.SetTextOrNull(QStringLiteral("VAR_NAME"), AName.left(255));
        insert.SetDateTime(QStringLiteral("VAR_ADDED"), QDateTime::currentDateTime());
        insert.Execute();
    });
    if (!ok)
        return fvrFailed;
    // `there` is only meaningful when the write succeeded, so a failure takes precedence.
    return there ? fvrAlreadyThere : fvrAdded;
}

bool KVLoadFavorites(TdmMain &ADm, QVector<TKVFavorite> &AList)
{
    // The list is cleared first, so the caller sees an empty list after any failure.
    AList.clear();
    if (!ADm.GetDBConnected())
        return false;
    QVector<TKVFavorite> list;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        // A missing table ends the read successfully, giving an empty list and true.
        if (!TableExists(AWork))
            return;
        // The current name of each record: a stock item is named by its
        // element type when it is bound to one, as the stock list names it.
        TKVQuery &query = AWork.Query(QStringLiteral(
            "SELECT F.ID, F.OBJ_KIND, F.OBJ_DBID, F.OBJ_ID, F.S_NAME, "
            "CASE F.OBJ_KIND "
            "  WHEN 1 THEN ET.S_TYPENAME "
            "  WHEN 2 THEN COALESCE(TT.S_TYPENAME, EA.S_TYPENAME) "
            "  WHEN 3 THEN ST.S_NAME "
            "  WHEN 4 THEN PR.S_NAME END AS CURRENTNAME, "
            "CASE F.OBJ_KIND "
            "  WHEN 1 THEN ET.ID WHEN 2 THEN EA.ID WHEN 3 THEN ST.ID WHEN 4 THEN PR.ID END AS FOUNDID "
            "FROM KV_FAVORITE F "
            "LEFT JOIN T_ELEMENT_TYPE ET ON F.OBJ_KIND = 1 AND ET.DBID = F.OBJ_DBID AND ET.ID = F.OBJ_ID "
            "LEFT JOIN T_ELEMENT_AVAIL EA ON F.OBJ_KIND = 2 AND EA.ID = F.OBJ_ID "
            "LEFT JOIN T_ELEMENT_TYPE TT ON TT.DBID = EA.ELEMENTTYPEDBID AND TT.ID = EA.ELEMENTTYPEID "
            "LEFT JOIN T_STORAGE ST ON F.OBJ_KIND = 3 AND ST.ID = F.OBJ_ID "
            "LEFT JOIN T_PROJECT PR ON F.OBJ_KIND = 4 AND PR.ID = F.OBJ_ID "
            "ORDER BY F.ID"));
        query.Open();
        // Field handles are resolved once before the loop and reused for every row.
        const TKVField id = query.Field(QStringLiteral("ID"));
        const TKVField kind = query.Field(QStringLiteral("OBJ_KIND"));
        const TKVField dbid = query.Field(QStringLiteral("OBJ_DBID"));
        const TKVField objId = query.Field(QStringLiteral("OBJ_ID"));
        const TKVField name = query.Field(QStringLiteral("S_NAME"));
        const TKVField current = query.Field(QStringLiteral("CURRENTNAME"));
        const TKVField found = query.Field(QStringLiteral("FOUNDID"));
        for (; !query.Eof(); query.Next()) {
            const qint64 k = query.AsInt(kind);
            // Rows of kind 2 join T_ELEMENT_AVAIL by ID alone, since stock items carry DBID 0. The
            // name then comes from the bound element type when there is one, else from the stock
            // row. The OBJ_KIND test in each join keeps the other tables' columns null for other
            // kinds.
            if (k < fvkElementType || k > fvkProject)
                continue; // a kind of a later build
            TKVFavorite favorite;
            favorite.Id = qint32(query.AsInt(id));
            favorite.Kind = TKVFavoriteKind(k);
            favorite.DBId = query.AsUInt(dbid);
            favorite.ObjId = query.AsUInt(objId);
            // FOUNDID is null when the join found no record, meaning the favorite's record was
            // deleted.
            favorite.Exists = !query.IsNull(found);
            // A record that exists but has an empty current name still shows the name stored when
            // it was added.
            favorite.Name = favorite.Exists && !query.AsString(current).isEmpty() ? query.AsString(current)
                                                                                  : query.AsString(name);
            list.append(favorite);
        }
        query.Close();
    });
    // The result is assigned only on success, so a failed read never leaves a partial list.
    if (ok)
        AList = list;
    return ok;
}

bool KVRemoveFavorite(TdmMain &ADm, qint32 AId)
{
    // No table check is made here; only a missing connection stops the delete.
    if (!ADm.GetDBConnected())
        return false;
    return ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(QStringLiteral("DELETE FROM KV_FAVORITE WHERE ID = :VAR_ID"));
        query.SetInt(QStringLiteral("VAR_ID"), AId);
        query.Execute();
    });
}

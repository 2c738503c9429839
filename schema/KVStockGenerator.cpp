/*
 * Writes a reproducible synthetic stock into the attached database in a single transaction.
 * Existing element types and units are read first, then a tree of four root places with four
 * shelves each is inserted, and then AItems stock rows are written through one prepared insert
 * whose parameters are reset row by row. A fixed pseudo-random sequence chooses each item's place,
 * cell, nominal, count and moments, so two runs on the same catalogue write the same rows. IDs are
 * assigned by hand from the first free value, so the generators are synchronised before the
 * commit. Any exception rolls the whole run back and is raised again.
 */
#include "schema/KVStockGenerator.h"

#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVSchema.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

namespace {

// The first free ID of a local table: after both its rows and its generator.
qint64 FreeLocalId(TKVConnection &AConnection, const char *ATable)
{
    // GEN_ID with step 0 reads the generator without moving it, and RDB$DATABASE has exactly one
    // row, so this yields one row holding both values. For example, MAX(ID) 57 and a generator at
    // 60 give 61.
    TKVQuery query(AConnection, QStringLiteral("SELECT (SELECT MAX(ID) FROM %1) AS MAXID, GEN_ID(GEN_%1_ID, 0) AS "
                                               "CURRENTID FROM RDB$DATABASE")
                                    .arg(QLatin1String(ATable)));
    query.Open();
    return std::max(qint64(query.AsUInt(QStringLiteral("MAXID"))), query.AsInt(QStringLiteral("CURRENTID"))) + 1;
}

// The two-part key (DBID, ID) of a catalogue row, as the item insert stores it in its DBID and ID
// column pairs.
struct TKey
{
    qint64 DBId;
    qint64 Id;
};

// ASql must select columns named DBID and ID. Their handles are looked up once and reused for
// every row, and the keys keep the order of the query.
QVector<TKey> ReadKeys(TKVConnection &AConnection, const QString &ASql)
{
    QVector<TKey> keys;
    TKVQuery query(AConnection, ASql);
    const TKVField dbid = query.Field(QStringLiteral("DBID"));
    const TKVField id = query.Field(QStringLiteral("ID"));
    for (query.Open(); !query.Eof(); query.Next())
        keys.append({query.AsInt(dbid), query.AsInt(id)});
    return keys;
}

const char *const RootPlaces[] = {"Шкаф", "Стеллаж", "Ящик", "Коробки"};
const char *const FreeNames[] = {"Резистор", "Конденсатор", "Разъём", "Предохранитель", "Кнопка", "Клемма"};

} // namespace

TKVGenerateStockStats KVGenerateStock(TKVConnection &AConnection, int AItems,
                                      const std::function<void(qint64, qint64)> &AProgress)
{
    // The check comes before the transaction starts, so a bad count leaves nothing to roll back.
    // Zero is accepted and writes only the storage tree.
    if (AItems < 0)
        throw EDatabaseError(QStringLiteral("Неверное число элементов в наличии"));
    TKVGenerateStockStats stats;
    TKVTransaction &transaction = AConnection.Transaction();
    transaction.Start();
    try {
        // The ordering fixes which type each item index gets, which keeps the output repeatable.
        // FIRST caps how many types the cycle can use.
        const QVector<TKey> types = ReadKeys(
            AConnection, QStringLiteral("SELECT FIRST 20000 DBID, ID FROM T_ELEMENT_TYPE ORDER BY DBID, ID"));
        // The first unit in key order becomes the counting unit of every item.
        const QVector<TKey> units = ReadKeys(AConnection, QStringLiteral("SELECT DBID, ID FROM T_UNIT ORDER BY DBID, ID"));
        // Every storage row uses this moment, and item moments are spread around it, so no run
        // depends on the clock.
        const QDateTime created(QDate(2024, 1, 15), QTime(9, 0));

        // Four places with four shelves each.
        QVector<qint64> places;
        {
            // Roots and shelves take consecutive IDs, each root followed by its shelves. With a
            // free ID of 1, the first root gets 1, its shelves 2 to 5, and the next root 6.
            qint64 id = FreeLocalId(AConnection, "T_STORAGE");
            TKVQuery insert(AConnection, QStringLiteral(
                "INSERT INTO T_STORAGE (ID, PARENTID, S_NAME, S_CELLLIST, ICONID, V_FLAG, C_TIMESTAMP) VALUES "
                "(:VAR_ID, :VAR_PARENTID, :VAR_S_NAME, :VAR_S_CELLLIST, 0, 0, :VAR_C_TIMESTAMP)"));
            // The timestamp is bound once, outside the loop, and serves every storage row.
            insert.SetDateTime(QStringLiteral("VAR_C_TIMESTAMP"), created);
            for (const char *root : RootPlaces) {
                const qint64 rootId = id++;
                insert.SetInt(QStringLiteral("VAR_ID"), rootId);
                // A root has a null parent and no cell list. Its shelves point at rootId and list
                // four CRLF-separated cells, the same names the items draw from.
                insert.SetNull(QStringLiteral("VAR_PARENTID"));
                insert.SetText(QStringLiteral("VAR_S_NAME"), QString::fromUtf8(root));
                insert.SetNull(QStringLiteral("VAR_S_CELLLIST"));
                insert.Execute();
                ++stats.Storages;
                for (int shelf = 1; shelf <= 4; ++shelf) {
                    insert.SetInt(QStringLiteral("VAR_ID"), id);
                    insert.SetInt(QStringLiteral("VAR_PARENTID"), rootId);
                    insert.SetText(QStringLiteral("VAR_S_NAME"),
                                   QStringLiteral("%1, полка %2").arg(QString::fromUtf8(root)).arg(shelf));
                    insert.SetText(QStringLiteral("VAR_S_CELLLIST"), QStringLiteral("A1\r\nA2\r\nB1\r\nB2\r\n"));
                    insert.Execute();
                    // Only shelves go into places, so items are never placed directly in a root.
                    // That gives 16 places and 20 storage rows in all.
                    places << id++;
                    ++stats.Storages;
                }
            }
        }

        TKVQuery insert(AConnection, QStringLiteral(
            "INSERT INTO T_ELEMENT_AVAIL (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, S_TYPENAME, UNITNOMDBID, UNITNOMID, "
            "UNITCOUNTDBID, UNITCOUNTID, STORAGEID, V_COUNT_FLOAT, V_NOMINAL, S_MARKING, S_CELL, S_TEXT, V_FLAG, "
            "C_TIMESTAMP, U_TIMESTAMP) VALUES (:VAR_ID, :VAR_ELEMENTTYPEDBID, :VAR_ELEMENTTYPEID, :VAR_S_TYPENAME, "
            ":VAR_UNITNOMDBID, :VAR_UNITNOMID, :VAR_UNITCOUNTDBID, :VAR_UNITCOUNTID, :VAR_STORAGEID, :VAR_V_COUNT_FLOAT, "
            ":VAR_V_NOMINAL, :VAR_S_MARKING, :VAR_S_CELL, :VAR_S_TEXT, 0, :VAR_C_TIMESTAMP, :VAR_U_TIMESTAMP)"));
        // Bound once for all items: the first unit's key, or nulls when the database has no units.
        if (units.isEmpty()) {
            insert.SetNull(QStringLiteral("VAR_UNITCOUNTDBID"));
            insert.SetNull(QStringLiteral("VAR_UNITCOUNTID"));
        } else {
            insert.SetInt(QStringLiteral("VAR_UNITCOUNTDBID"), units.first().DBId);
            insert.SetInt(QStringLiteral("VAR_UNITCOUNTID"), units.first().Id);
        }
        // A fixed linear congruential sequence: the same stock on every run.
        quint32 seed = 20240115u;
        // Each call performs one linear congruential step modulo 2^32 and returns the upper 24
        // bits, because the low bits of such a generator repeat with short periods.
        const auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        static const char *const cells[] = {"A1", "A2", "B1", "B2"};
        qint64 id = FreeLocalId(AConnection, "T_ELEMENT_AVAIL");
        for (qint64 n = 0; n < AItems; ++n) {
            // One draw per item drives all of its choices, each taking a different shift of r.
            const quint32 r = next();
            insert.SetInt(QStringLiteral("VAR_ID"), id++);
            // Items with n % 5 == 4 (n = 4, 9, 14, …) are free, so four in five are bound. With no
            // types, every item is free. Because the type index comes from n rather than from a
            // count of bound items, the types falling on free indices are skipped in that round of
            // the cycle.
            const bool bound = !types.isEmpty() && n % 5 != 4;
            if (bound) {
                const TKey &type = types[int(n % types.size())];
                insert.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), type.DBId);
                insert.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), type.Id);
                insert.SetNull(QStringLiteral("VAR_S_TYPENAME"));
                ++stats.BoundItems;
            } else {
                insert.SetNull(QStringLiteral("VAR_ELEMENTTYPEDBID"));
                insert.SetNull(QStringLiteral("VAR_ELEMENTTYPEID"));
                // The name is one of the six FreeNames chosen by r % 6, followed by the item's
                // 1-based number, for example "Кнопка 5" for n = 4.
                insert.SetText(QStringLiteral("VAR_S_TYPENAME"),
                               QStringLiteral("%1 %2").arg(QString::fromUtf8(FreeNames[r % 6u])).arg(n + 1));
            }
            // Even items get a nominal when units exist: a unit chosen by (r >> 3) and a value
            // from (r >> 5) % 1000 / 10, which runs from 0.0 to 99.9.
            if (n % 2 == 0 && !units.isEmpty()) {
                const TKey &unit = units[int((r >> 3) % quint32(units.size()))];
                insert.SetInt(QStringLiteral("VAR_UNITNOMDBID"), unit.DBId);
                insert.SetInt(QStringLiteral("VAR_UNITNOMID"), unit.Id);
                insert.SetDouble(QStringLiteral("VAR_V_NOMINAL"), double((r >> 5) % 1000u) / 10.0);
            } else {
                insert.SetNull(QStringLiteral("VAR_UNITNOMDBID"));
                insert.SetNull(QStringLiteral("VAR_UNITNOMID"));
                insert.SetNull(QStringLiteral("VAR_V_NOMINAL"));
            }
            // The place is r % 16 over the shelves collected above.
            insert.SetInt(QStringLiteral("VAR_STORAGEID"), places[int(r % quint32(places.size()))]);
            // A whole quantity from 0 to 499, stored in the floating-point count column.
            insert.SetDouble(QStringLiteral("VAR_V_COUNT_FLOAT"), double((r >> 7) % 500u));
            // Because 46656 is 36^3, the marking has at most three base-36 characters, written in
            // upper case.
            insert.SetText(QStringLiteral("VAR_S_MARKING"), QString::number((r >> 2) % 46656u, 36).toUpper());
            insert.SetText(QStringLiteral("VAR_S_CELL"), QString::fromLatin1(cells[(r >> 4) % 4u]));
            // Items 0, 7, 14, … carry the note. The others pass an empty string, which
            // SetTextOrNull writes as null.
            insert.SetTextOrNull(QStringLiteral("VAR_S_TEXT"), n % 7 == 0 ? QStringLiteral("Проверить") : QString());
            // The creation moment falls up to three 365-day years before the fixed moment.
            insert.SetDateTime(QStringLiteral("VAR_C_TIMESTAMP"), created.addSecs(-qint64((r >> 1) % (3u * 365u * 86400u))));
            // Every fourth item gets a revision moment up to 200 days after the fixed moment. The
            // other items pass a default QDateTime.
            insert.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"),
                               n % 4 == 0 ? created.addSecs(qint64(r % (200u * 86400u))) : QDateTime());
            insert.Execute();
            ++stats.Items;
            // The callback fires every thousand items and once at the end. For AItems = 2500, it
            // is called with 1000, 2000 and 2500.
            if (AProgress && ((n + 1) % 1000 == 0 || n + 1 == AItems))
                AProgress(n + 1, AItems);
        }

        // The IDs were written explicitly, so the generators have to be moved past them before the
        // commit. Otherwise later ordinary inserts could draw IDs that are already taken.
        KVSyncGenerators(AConnection);
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        throw;
    }
    return stats;
}

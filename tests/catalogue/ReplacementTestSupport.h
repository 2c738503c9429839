#pragma once

// A small catalogue for the replacements on hand: the element type NE555
// (1011, 1) with analogues of different grades, some in stock in two
// storage places, one with nothing left, one related the other way round,
// and stock of unrelated element types.

#include "tests/core/ConnectionTestSupport.h"

#include <QStringList>

namespace KVReplacementTest {

constexpr quint32 DBId = 1011;
constexpr quint32 MainId = 1;    // NE555, itself in stock
constexpr quint32 FullId = 2;    // full analogue, in two places
constexpr quint32 PossibleId = 3; // possible analogue, every grade partial
constexpr quint32 EmptyId = 4;   // full analogue, quantity 0
constexpr quint32 ReverseId = 5; // NE555 is its analogue; case similar
constexpr quint32 DirectId = 6;  // the same grades as ReverseId, direct
constexpr quint32 UnknownId = 7; // case grade 9, written by a newer program
constexpr quint32 LoneId = 8;    // in stock, no statement

inline QStringList Statements()
{
    QStringList statements = {
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 1, 'Таймеры')"),
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 1, 'шт')"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (1, 'Шкаф')"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (2, 'Коробка')"),
    };
    const char *const names[] = {"NE555", "КР1006ВИ1", "ICM7555", "LM555-пусто", "TLC555", "SE555", "MC1455", "LM358"};
    for (int i = 0; i < 8; ++i)
        statements << QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                                     "(1011, %1, 1011, 1, '%2')")
                          .arg(i + 1)
                          .arg(QString::fromUtf8(names[i]));
    // (id, primary, analogue, functional, features, case, pinout)
    const int analogs[][7] = {
        {1, 1, 2, 1, 1, 1, 1}, {2, 1, 3, 2, 2, 2, 2}, {3, 1, 4, 1, 1, 1, 1}, {4, 5, 1, 1, 1, 2, 1},
        {5, 1, 6, 1, 1, 2, 1}, {6, 1, 7, 1, 1, 9, 1},
        // A second, worse statement of the same pair: the better one counts.
        {7, 1, 2, 2, 3, 3, 4},
    };
    for (const auto &a : analogs)
        statements << QStringLiteral("INSERT INTO T_ELEMENT_ANALOG (DBID, ID, PELEMENTTYPEDBID, PELEMENTTYPEID, "
                                     "AELEMENTTYPEDBID, AELEMENTTYPEID, V_FUNCTIONAL, V_FEATURES, V_CASE, V_PINOUT) "
                                     "VALUES (1011, %1, 1011, %2, 1011, %3, %4, %5, %6, %7)")
                          .arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]).arg(a[4]).arg(a[5]).arg(a[6]);
    // (id, element type, storage, count, cell, marking)
    struct TStock
    {
        int Id, Type, Storage;
        const char *Count, *Cell, *Marking;
    };
    const TStock stock[] = {
        {1, 2, 2, "1", "Б2", "ВИ1"}, {2, 2, 1, "5", "A1", "ВИ1"}, {3, 3, 2, "2.5", "", ""},
        {4, 4, 1, "0", "A3", ""},    {5, 5, 2, "7", "", ""},      {6, 6, 1, "1", "", ""},
        {7, 7, 1, "4", "", ""},      {8, 8, 1, "10", "", ""},     {9, 1, 1, "3", "", ""},
    };
    for (const TStock &s : stock)
        statements << QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITCOUNTDBID, "
                                     "UNITCOUNTID, STORAGEID, V_COUNT_FLOAT, S_CELL, S_MARKING) VALUES "
                                     "(%1, 1011, %2, 1011, 1, %3, %4, %5, %6)")
                          .arg(s.Id).arg(s.Type).arg(s.Storage)
                          .arg(QLatin1String(s.Count),
                               *s.Cell ? QStringLiteral("'%1'").arg(QString::fromUtf8(s.Cell)) : QStringLiteral("NULL"),
                               *s.Marking ? QStringLiteral("'%1'").arg(QString::fromUtf8(s.Marking))
                                          : QStringLiteral("NULL"));
    return statements;
}

// A new database (DBID 1011) holding the catalogue above.
inline QString NewReplacementDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    KVConnTest::Execute(file, Statements());
    return file;
}

} // namespace KVReplacementTest

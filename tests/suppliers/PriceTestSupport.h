#pragma once

// A database with prices in every view for the tests of the prices window.

#include "tests/books/BookTestSupport.h"

namespace KVPriceTest {

// Classes (1011, 1) "Резисторы" (icon 3) and (1011, 2) "Конденсаторы";
// element types (1011, 1) "МЛТ-0,25" and (1011, 2) "С2-23" of the
// resistors, (1011, 3) "К50-35" of the capacitors; suppliers 1 "Чип-Дом",
// 2 "Радиодетали", 3 "Склад"; prices:
//
//   ID  type      supplier     price    note
//   1   МЛТ-0,25  Чип-Дом      12.5     опт
//   2   МЛТ-0,25  Радиодетали  NULL
//   3   С2-23     Чип-Дом      0
//   4   К50-35    Чип-Дом      9.5
//   5   С2-23     Склад        1234.5
inline QString NewPricesDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    KVConnTest::Execute(file, {
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME, ICONID) VALUES (1011, 1, 'Резисторы', 3)"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 2, 'Конденсаторы')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1011, 1, 1011, 1, 'МЛТ-0,25')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1011, 2, 1011, 1, 'С2-23')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1011, 3, 1011, 2, 'К50-35')"),
        QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (1, 'Чип-Дом')"),
        QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (2, 'Радиодетали')"),
        QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (3, 'Склад')"),
        QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID, V_PRICE, "
                       "S_TEXT, C_TIMESTAMP) VALUES (1, 1011, 1, 1, 12.5, 'опт', '2024-03-01 10:00:00')"),
        QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID) "
                       "VALUES (2, 1011, 1, 2)"),
        QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID, V_PRICE) "
                       "VALUES (3, 1011, 2, 1, 0)"),
        QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID, V_PRICE) "
                       "VALUES (4, 1011, 3, 1, 9.5)"),
        QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID, V_PRICE) "
                       "VALUES (5, 1011, 2, 3, 1234.5)"),
        QStringLiteral("SET GENERATOR GEN_T_ELEMENT_SUPPLIER_ID TO 100"),
    });
    return file;
}

} // namespace KVPriceTest

#pragma once

// A database with a few suppliers for the tests of the suppliers book.

#include "tests/books/BookTestSupport.h"

namespace KVSupplierTest {

// A new database with these suppliers, in ID order:
//
//   1  Чип-Дом     Москва, +7 495 000-00-00, www.chipdom.example
//   2  Радиодетали (nothing else)
//   3  Склад       named by one price
inline QString NewSuppliersDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    KVConnTest::Execute(file, {
        QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME, S_ADDRESS, S_PHONE, S_URL, S_TEXT, C_TIMESTAMP) VALUES "
                       "(1, 'Чип-Дом', 'Москва', '+7 495 000-00-00', 'www.chipdom.example', 'Доставка курьером', "
                       "'2024-01-10 10:00:00')"),
        QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (2, 'Радиодетали')"),
        QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (3, 'Склад')"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 1, 'Резисторы')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1011, 1, 1011, 1, 'МЛТ-0,25')"),
        QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID, V_PRICE) "
                       "VALUES (1, 1011, 1, 3, 1.5)"),
        QStringLiteral("SET GENERATOR GEN_T_SUPPLIER_ID TO 100"),
    });
    return file;
}

} // namespace KVSupplierTest

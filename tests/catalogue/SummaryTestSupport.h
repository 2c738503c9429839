/*
 * Adds a fixed set of related records, all under DBID 1000, to an existing database file.
 * SummaryStatements builds the INSERT statements once and keeps them. AddSummaryRecords runs them
 * on one file through KVConnTest::Execute. The rows refer to one another by (DBID, ID) pairs,
 * mostly 9001. For example, element type 9001 names class, case and maker 9001, and its stock row
 * names storage 9001 and units 9001 and 9002.
 */
#pragma once

// The records the tests of the element type summary and of record
// information add to a copy of the demonstration database.

#include "tests/core/ConnectionTestSupport.h"

#include <QStringList>

namespace KVSummaryTest {

// Records added to a copy of the demonstration database: a case with 8
// pins, a maker, an element type with pins 1, 2 and the stray pin 9, two
// parameters, a stock item revised after its creation, a price and an
// analogue with a grade written by a newer program.
inline const QStringList &SummaryStatements()
{
    // A function-local static, so the list is built on the first call only and shared by every
    // later caller. Each row comes after the rows it refers to: class 9001 before subclass 9002,
    // the class and unit before the base parameter, and the class, case and maker before element
    // type 9001. Reordering them could insert a reference before its target. Some rows leave
    // columns empty. Parameter 9002 has no base parameter and holds a string value, pin 9 has no
    // V_ASSIGN, and the second supplier row has no V_PRICE. Element type 9002 appears only as the
    // analogue's second element type.
    static const QStringList statements = {
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1000, 9001, 'Сводный класс')"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME) VALUES "
                       "(1000, 9002, 1000, 9001, 'Подкласс')"),
        QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME, S_DESCRIPTION, V_PINCOUNT, V_MOUNTTYPE) VALUES "
                       "(1000, 9001, 'DIP-8', 'Пластик', 8, 1)"),
        QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1000, 9001, 'Сводный завод')"),
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1000, 9001, 'В')"),
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1000, 9002, 'шт')"),
        QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, "
                       "V_SELVALTYPE) VALUES (1000, 9001, 1000, 9001, 1000, 9001, 'Uпит', 99)"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, MAKERDBID, "
                       "MAKERID, S_TYPENAME, S_MARKING, S_DESCRIPTION) VALUES (1000, 9001, 1000, 9001, 1000, 9001, "
                       "1000, 9001, 'СВ555', 'С5', 'Таймер')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1000, 9002, 1000, 9001, 'СВ556')"),
        QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                       "UNITDBID, UNITID, S_NAME, V_TYPEVAL, UPID, S_TESTCOND) VALUES (1000, 9001, 1000, 9001, "
                       "1000, 9001, 1000, 9001, 'Uпит', 4.5, 'vcc', 'T=25')"),
        QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, S_NAME, S_STRVAL) VALUES "
                       "(1000, 9002, 1000, 9001, 'Тип', 'КМОП')"),
        QStringLiteral("INSERT INTO T_PIN (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM, S_NAME, V_ASSIGN) "
                       "VALUES (1000, 9001, 1000, 9001, 2, 'TRIG', 1)"),
        QStringLiteral("INSERT INTO T_PIN (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM, S_NAME, V_ASSIGN) "
                       "VALUES (1000, 9002, 1000, 9001, 1, 'GND', 99)"),
        QStringLiteral("INSERT INTO T_PIN (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM, S_NAME) "
                       "VALUES (1000, 9003, 1000, 9001, 9, 'PAD')"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (9001, 'Шкаф')"),
        QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITNOMDBID, UNITNOMID, "
                       "UNITCOUNTDBID, UNITCOUNTID, STORAGEID, V_COUNT_FLOAT, V_NOMINAL, S_MARKING, S_CELL, "
                       "C_TIMESTAMP, U_TIMESTAMP) VALUES (9001, 1000, 9001, 1000, 9001, 1000, 9002, 9001, 12.5, 5, "
                       "'M1', 'A1', '2020-01-02 03:04:00', '2021-05-06 07:08:00')"),
        QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (9001, 'Лавка')"),
        QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID, V_PRICE) "
                       "VALUES (9001, 1000, 9001, 9001, 1234.567)"),
        QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID) "
                       "VALUES (9002, 1000, 9001, 9001)"),
        QStringLiteral("INSERT INTO T_ELEMENT_ANALOG (DBID, ID, PELEMENTTYPEDBID, PELEMENTTYPEID, AELEMENTTYPEDBID, "
                       "AELEMENTTYPEID, V_FUNCTIONAL, V_FEATURES, V_CASE, V_PINOUT, S_TEXT) VALUES (1000, 9001, "
                       "1000, 9001, 1000, 9002, 1, 2, 9, 4, 'почти')"),
    };
    // A const reference to the static list, so callers get the same object each time with no copy.
    return statements;
}

// Each call runs the whole list again with the same IDs. A test therefore calls this once per
// fresh database copy.
inline void AddSummaryRecords(const QString &AFile)
{
    KVConnTest::Execute(AFile, SummaryStatements());
}

} // namespace KVSummaryTest

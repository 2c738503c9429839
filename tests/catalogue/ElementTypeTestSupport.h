#pragma once

// Databases for the tests of the element type list: the demonstration
// database (made once per test program, copied for each test) and a small
// catalogue whose every row a test can name.

#include "model/Errors.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"


namespace KVElementTypeTest {

using KVCatalogueTest::NewDemoDatabase;

// The small catalogue (DBID 1011):
//   units 1 "В", 2 "Ом", 3 "кОм";
//   class 1 "Транзисторы" (icon 5) with base parameters 1 "Напряжение" (В,
//   UPID VCC), 2 "Сопротивление" (Ом, UPID R), 3 "Коэффициент" (no unit,
//   UPID HFE); class 2 "Резисторы" (no icon) with base parameter 4
//   "Сопротивление" (Ом, UPID R);
//   maker 1 "Maker One", case 1 "TO-92";
//   element types of class 1: 1 BC547 (marking C547, maker 1, case 1, a
//   two-line description), 2 BC547B (marking C547B), 3 BC5%7, 4 A_B, 5 AXB,
//   6 X*Y; of class 2: 7 R1;
//   parameter values: type 1: VCC 5 В, R 10 кОм, HFE 200; type 2: VCC 12
//   (no unit), HFE 3 В; type 3: VCC 100 В; type 7: R 1000 Ом.
inline QStringList SmallCatalogueStatements()
{
    return KVBookTest::SL({
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 1, 'В')",
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 2, 'Ом')",
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 3, 'кОм')",
        "INSERT INTO T_CLASS (DBID, ID, S_NAME, ICONID) VALUES (1011, 1, 'Транзисторы', 5)",
        "INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 2, 'Резисторы')",
        "INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1011, 1, 'Maker One')",
        "INSERT INTO T_CASE (DBID, ID, S_TYPENAME) VALUES (1011, 1, 'TO-92')",
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, S_DESCRIPTION, "
        "V_SELVALTYPE, UPID) VALUES (1011, 1, 1011, 1, 1011, 1, 'Напряжение', 'Напряжение питания', 0, 'VCC')",
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE, UPID) "
        "VALUES (1011, 2, 1011, 1, 1011, 2, 'Сопротивление', 0, 'R')",
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, S_NAME, V_SELVALTYPE, UPID) "
        "VALUES (1011, 3, 1011, 1, 'Коэффициент', 0, 'HFE')",
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE, UPID) "
        "VALUES (1011, 4, 1011, 2, 1011, 2, 'Сопротивление', 0, 'R')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, MAKERDBID, MAKERID, "
        "S_TYPENAME, S_MARKING, S_DESCRIPTION) VALUES (1011, 1, 1011, 1, 1011, 1, 1011, 1, 'BC547', 'C547', "
        "'Первая строка' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'вторая строка')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME, S_MARKING) "
        "VALUES (1011, 2, 1011, 1, 'BC547B', 'C547B')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 3, 1011, 1, 'BC5%7')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 4, 1011, 1, 'A_B')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 5, 1011, 1, 'AXB')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 6, 1011, 1, 'X*Y')",
        "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES (1011, 7, 1011, 2, 'R1')",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, V_TYPEVAL, UPID) VALUES (1011, 1, 1011, 1, 1011, 1, 1011, 1, 'Напряжение', 5, 'VCC')",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, V_TYPEVAL, UPID) VALUES (1011, 2, 1011, 1, 1011, 2, 1011, 3, 'Сопротивление', 10, 'R')",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, S_NAME, "
        "V_TYPEVAL, UPID) VALUES (1011, 3, 1011, 1, 1011, 3, 'Коэффициент', 200, 'HFE')",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, S_NAME, "
        "V_TYPEVAL, UPID) VALUES (1011, 4, 1011, 2, 1011, 1, 'Напряжение', 12, 'VCC')",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, V_TYPEVAL, UPID) VALUES (1011, 5, 1011, 2, 1011, 3, 1011, 1, 'Коэффициент', 3, 'HFE')",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, V_TYPEVAL, UPID) VALUES (1011, 6, 1011, 3, 1011, 1, 1011, 1, 'Напряжение', 100, 'VCC')",
        "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
        "UNITID, S_NAME, V_TYPEVAL, UPID) VALUES (1011, 7, 1011, 7, 1011, 4, 1011, 2, 'Сопротивление', 1000, 'R')",
        "SET GENERATOR GEN_T_ELEMENT_TYPE_ID TO 100",
        "SET GENERATOR GEN_T_PARAM_ID TO 100",
    });
}

inline QString NewSmallCatalogue()
{
    const QString file = KVConnTest::NewDatabase();
    KVConnTest::Execute(file, SmallCatalogueStatements());
    return file;
}

} // namespace KVElementTypeTest

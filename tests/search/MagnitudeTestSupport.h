/*
 * Creates a fresh database holding a small catalogue under DBID 1011 for the magnitude-search
 * tests, with capacitances and supply voltages stored under different prefixes of their units, as
 * ranges, open ranges and typical values. The INSERT statements are collected as text: units,
 * classes and base parameters first, then one element type and its single parameter for each row
 * of a local table, in that table's order. All statements go to KVConnTest::Execute in one call,
 * and the file path is returned for the test to open.
 */
#pragma once

// A catalogue whose values are stored in several prefixes of their units,
// for the searches by magnitude.

#include "tests/books/BookTestSupport.h"

namespace KVSearchTest {

// Capacitors and supply voltages stored in several prefixes, as ranges, open
// ranges and typical values (DBID 1011):
//   units 1 пФ, 2 нФ, 3 мкФ, 4 В, 5 мВ, 6 "В/мкс" (no scale), 7 А;
//   class 1 "Конденсаторы", base parameter 1 "Ёмкость" in пФ; class 2
//   "Микроконтроллеры", base parameter 2 "Напряжение питания" in В;
//   base parameter 3 "Скорость нарастания" of class 2 in В/мкс.
inline QString NewMagnitudeCatalogue()
{
    // Every row inserted below uses DBID 1011 and refers only to other rows under that DBID.
    const QString file = KVConnTest::NewDatabase();
    QStringList statements = KVBookTest::SL({
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 1, 'пФ')",
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 2, 'нФ')",
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 3, 'мкФ')",
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 4, 'В')",
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 5, 'мВ')",
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 6, 'В/мкс')",
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 7, 'А')",
        "INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 1, 'Конденсаторы')",
        "INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 2, 'Микроконтроллеры')",
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE) "
        "VALUES (1011, 1, 1011, 1, 1011, 1, 'Ёмкость', 0)",
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE) "
        "VALUES (1011, 2, 1011, 2, 1011, 4, 'Напряжение питания', 0)",
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE) "
        "VALUES (1011, 3, 1011, 2, 1011, 6, 'Скорость нарастания', 0)",
    });
    // Each row yields one element type and one parameter. A Unit of 0 stands for no unit, and Min,
    // Typ and Max are SQL literals pasted in as text, with "NULL" for an absent bound.
    struct TRow { int Id; int Class; const char *Name; int BaseParam; int Unit; const char *Min, *Typ, *Max; };
    // Row 2 stores 100 in нФ and row 3 stores 0.1 in мкФ, the same capacitance; row 17 gives
    // 1.8–3.6 В in мВ. Row 6 stores a capacitance in А, row 19 stores a slew rate in В instead of
    // В/мкс, and row 5 has no unit.
    const TRow rows[] = {
        {1, 1, "C47000p", 1, 1, "NULL", "47000", "NULL"},
        {2, 1, "C100n", 1, 2, "NULL", "100", "NULL"},
        {3, 1, "C0u1", 1, 3, "NULL", "0.1", "NULL"},
        {4, 1, "C2u2", 1, 3, "NULL", "2.2", "NULL"},
        {5, 1, "C5000 no unit", 1, 0, "NULL", "5000", "NULL"},
        {6, 1, "C in amperes", 1, 7, "NULL", "0.1", "NULL"},
        {11, 2, "ATmega328P", 2, 4, "1.8", "NULL", "5.5"},
        {12, 2, "3V6-5V5", 2, 4, "3.6", "NULL", "5.5"},
        {13, 2, "from 2V7", 2, 4, "2.7", "NULL", "NULL"},
        {14, 2, "up to 3V", 2, 4, "NULL", "NULL", "3"},
        {15, 2, "typ 3V3", 2, 4, "NULL", "3.3", "NULL"},
        {16, 2, "typ 5V", 2, 4, "NULL", "5", "NULL"},
        {17, 2, "1800-3600mV", 2, 5, "1800", "NULL", "3600"},
        {18, 2, "slew 5", 3, 6, "NULL", "5", "NULL"},
        {19, 2, "slew 5 in V", 3, 4, "NULL", "5", "NULL"},
    };
    for (const TRow &r : rows) {
        statements << QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                                     "(1011, %1, 1011, %2, '%3')")
                          .arg(r.Id)
                          .arg(r.Class)
                          .arg(QLatin1String(r.Name));
        // The parameter reuses the element type's ID as its own key. With a Unit of 0, both
        // UNITDBID and UNITID become NULL rather than pointing at a unit.
        statements << QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, "
                                     "BASEPARAMID, UNITDBID, UNITID, S_NAME, V_MINVAL, V_TYPEVAL, V_MAXVAL) VALUES "
                                     "(1011, %1, 1011, %1, 1011, %2, %3, %4, 'P', %5, %6, %7)")
                          .arg(r.Id)
                          .arg(r.BaseParam)
                          .arg(r.Unit ? QStringLiteral("1011") : QStringLiteral("NULL"))
                          .arg(r.Unit ? QString::number(r.Unit) : QStringLiteral("NULL"))
                          .arg(QLatin1String(r.Min), QLatin1String(r.Typ), QLatin1String(r.Max));
    }
    // The statements are applied only once the whole list has been built.
    KVConnTest::Execute(file, statements);
    return file;
}


} // namespace KVSearchTest

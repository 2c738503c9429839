#pragma once

// What the tests of the stock list share: a small database with storage
// places, element types, units and stock items inserted directly.

#include "tests/books/BookTestSupport.h"

namespace KVStockTest {

// IDs of the stock items of NewStockDatabase().
enum TItem : int {
    iK155LA3 = 1,  // bound to "K155LA3" (case DIP14), place 1, 10 шт, own marking ABC-1, 01.03.2014 10:00
    iK155IE2 = 2,  // bound to "k155ie2" (type marking ABC-TET), place 2, 9 шт, 28.02.2014 23:59
    iK155Free = 3, // free "K155", place 1, 5 шт, made 10.01.2014, revised 05.03.2014 08:00
    iPercent = 4,  // free "50%", nominal 50 Ом, place 2
    i500 = 5,      // free "500", nominal 500 Ом, place 2
    iR1 = 6,       // free "R 1 Ohm", nominal 1 Ом, place 1
    iR1k = 7,      // free "R 1 kOhm", nominal 1 кОм, place 1
    iR10k = 8,     // free "R 10 kOhm", nominal 10 кОм, place 2
    iNoNominal = 9, // free "No nominal", marking abc-2, no place
    iK155Bound = 10, // bound to "K155", place 2
    iR11 = 11,     // free "R 11 Ohm", nominal 11 Ом, place 2
    iR05 = 12,     // free "R 0.5 Ohm", nominal 0,5 Ом, place 2
};

inline QString NewStockDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    QStringList s;
    s << QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME, ICONID) VALUES (1011, 1, 'Микросхемы', 5)")
      << QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME) VALUES (1011, 1, 'DIP14')")
      << QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 1, 'шт')")
      << QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 2, 'Ом')")
      << QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1011, 3, 'кОм')")
      << QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, S_TYPENAME, "
                        "S_MARKING) VALUES (1011, 1, 1011, 1, 1011, 1, 'K155LA3', 'LA3-TET')")
      << QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME, S_MARKING) VALUES "
                        "(1011, 2, 1011, 1, 'k155ie2', 'ABC-TET')")
      << QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                        "(1011, 3, 1011, 1, 'K155')")
      << QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (1, 'Шкаф')")
      << QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (2, 'Коробка')");
    struct TRow
    {
        int Id;
        int Type;         // element type ID, 0: free
        const char *Name; // own type name of a free item
        int NomUnit;      // 0: no nominal
        const char *Nominal;
        int Storage;
        double Count;
        const char *Marking;
        const char *Created;
        const char *Updated;
    };
    const TRow rows[] = {
        {iK155LA3, 1, nullptr, 0, nullptr, 1, 10, "ABC-1", "2014-03-01 10:00:00", nullptr},
        {iK155IE2, 2, nullptr, 0, nullptr, 2, 9, nullptr, "2014-02-28 23:59:00", nullptr},
        {iK155Free, 0, "K155", 0, nullptr, 1, 5, nullptr, "2014-01-10 12:00:00", "2014-03-05 08:00:00"},
        {iPercent, 0, "50%", 2, "50", 2, 1, nullptr, "2013-01-01 00:00:00", nullptr},
        {i500, 0, "500", 2, "500", 2, 1, nullptr, "2013-01-01 00:00:00", nullptr},
        {iR1, 0, "R 1 Ohm", 2, "1", 1, 100, nullptr, "2013-01-01 00:00:00", nullptr},
        {iR1k, 0, "R 1 kOhm", 3, "1", 1, 100, nullptr, "2013-01-01 00:00:00", nullptr},
        {iR10k, 0, "R 10 kOhm", 3, "10", 2, 100, nullptr, "2013-01-01 00:00:00", nullptr},
        {iNoNominal, 0, "No nominal", 0, nullptr, 0, 3, "abc-2", "2013-01-01 00:00:00", nullptr},
        {iK155Bound, 3, nullptr, 0, nullptr, 2, 2, nullptr, "2013-01-01 00:00:00", nullptr},
        {iR11, 0, "R 11 Ohm", 2, "11", 2, 100, nullptr, "2013-01-01 00:00:00", nullptr},
        {iR05, 0, "R 0.5 Ohm", 2, "0.5", 2, 100, nullptr, "2013-01-01 00:00:00", nullptr},
    };
    const auto text = [](const char *AText) {
        return AText ? QStringLiteral("'%1'").arg(QString::fromUtf8(AText)) : QStringLiteral("NULL");
    };
    for (const TRow &r : rows) {
        s << QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, S_TYPENAME, UNITNOMDBID, "
                            "UNITNOMID, UNITCOUNTDBID, UNITCOUNTID, STORAGEID, V_COUNT_FLOAT, V_NOMINAL, S_MARKING, "
                            "V_FLAG, C_TIMESTAMP, U_TIMESTAMP) VALUES (%1, %2, %3, %4, %5, %6, 1011, 1, %7, %8, %9, %10, "
                            "0, %11, %12)")
                 .arg(r.Id)
                 .arg(r.Type ? QStringLiteral("1011") : QStringLiteral("NULL"),
                      r.Type ? QString::number(r.Type) : QStringLiteral("NULL"), text(r.Name),
                      r.NomUnit ? QStringLiteral("1011") : QStringLiteral("NULL"),
                      r.NomUnit ? QString::number(r.NomUnit) : QStringLiteral("NULL"),
                      r.Storage ? QString::number(r.Storage) : QStringLiteral("NULL"), QString::number(r.Count),
                      r.Nominal ? QString::fromLatin1(r.Nominal) : QStringLiteral("NULL"))
                 .arg(text(r.Marking), text(r.Created), text(r.Updated));
    }
    s << QStringLiteral("SET GENERATOR GEN_T_ELEMENT_AVAIL_ID TO 100");
    KVConnTest::Execute(file, s);
    return file;
}

} // namespace KVStockTest

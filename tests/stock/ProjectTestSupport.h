#pragma once

// The stock database of the stock tests with projects, their lines and
// prices added.

#include "tests/stock/StockTestSupport.h"

namespace KVProjectTest {

enum TProject : int {
    pClock = 1,    // "Часы", in progress, 2 of 5 built: 3 devices remain
    pArchive = 2,  // "Архив", archived, 0 of 3 built
    pRadio = 3,    // "Приёмник", in progress, 0 of 2 built
    pEmpty = 4,    // "Пустой", in progress, no lines
};

enum TLine : int {
    lClockLA3Item = 1, // Часы: stock item K155LA3 (bound to type 1), 4 per device
    lClockIE2Type = 2, // Часы: element type k155ie2, 2 per device
    lClockFree = 3,    // Часы: free stock item "No nominal", 1 per device
    lClockLA3Type = 4, // Часы: element type K155LA3, 1 per device
    lArchiveLA3 = 5,   // Архив: element type K155LA3, 10 per device
    lRadioLA3Item = 6, // Приёмник: stock item K155LA3, 1 per device
};

inline QString NewProjectsDatabase()
{
    const QString file = KVStockTest::NewStockDatabase();
    QStringList s;
    s << QStringLiteral("INSERT INTO T_PROJECT (ID, S_NAME, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE, F_PROGRESS) "
                        "VALUES (1, 'Часы', 5, 2, 1)")
      << QStringLiteral("INSERT INTO T_PROJECT (ID, S_NAME, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE, F_PROGRESS) "
                        "VALUES (2, 'Архив', 3, 0, NULL)")
      << QStringLiteral("INSERT INTO T_PROJECT (ID, S_NAME, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE, F_PROGRESS) "
                        "VALUES (3, 'Приёмник', 2, 0, 1)")
      << QStringLiteral("INSERT INTO T_PROJECT (ID, S_NAME, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE, F_PROGRESS) "
                        "VALUES (4, 'Пустой', 1, 0, 1)")
      << QStringLiteral("SET GENERATOR GEN_T_PROJECT_ID TO 100");
    const char *lines[] = {
        "1, 1, 1011, 1, 1, 4, 'на плату'", "2, 1, 1011, 2, NULL, 2, NULL", "3, 1, NULL, NULL, 9, 1, NULL",
        "4, 1, 1011, 1, NULL, 1, NULL",    "5, 2, 1011, 1, NULL, 10, NULL", "6, 3, 1011, 1, 1, 1, NULL",
    };
    for (const char *line : lines)
        s << QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, ELEMENTTYPEDBID, ELEMENTTYPEID, "
                            "ELEMENTAVAILID, V_COUNT_FLOAT, S_TEXT) VALUES (%1)")
                 .arg(QString::fromUtf8(line));
    s << QStringLiteral("SET GENERATOR GEN_T_PROJECT_ITEM_ID TO 100")
      << QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (1, 'Чип')")
      << QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (2, 'Дока')")
      << QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID, V_PRICE) "
                        "VALUES (1011, 1, 1, 12.5)")
      << QStringLiteral("INSERT INTO T_ELEMENT_SUPPLIER (ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID, V_PRICE) "
                        "VALUES (1011, 1, 2, 9.9)");
    KVConnTest::Execute(file, s);
    return file;
}

} // namespace KVProjectTest

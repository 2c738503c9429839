#pragma once

// What the tests of the projects book share: the stock database of
// StockTestSupport.h with projects and their lines.

#include "tests/stock/StockTestSupport.h"

namespace KVProjectBookTest {

// IDs of the projects of NewProjectsDatabase().
enum TProject : int {
    pAmplifier = 1, // in progress, 1 of 5 built, 01.02.2014-31.03.2014, icon 3; lines: K155LA3 twice (1 each),
                    // k155ie2 (0.5), the element type "K155" without stock item (7), a free name (2)
    pClock = 2,     // in progress, 0 of 2 built, no lines, category "Часы", only D_BEGIN stored
    pOld = 3,       // archived, 2 of 2 built, one line on K155LA3
};

inline QString NewProjectsDatabase()
{
    const QString file = KVStockTest::NewStockDatabase();
    KVConnTest::Execute(
        file,
        {QStringLiteral("INSERT INTO T_PROJECT (ID, S_NAME, S_DESCRIPTION, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE, "
                        "S_CATEGORY, D_BEGIN, D_END, F_PROGRESS, ICONID, V_FLAG, C_TIMESTAMP) VALUES (1, 'Усилитель', "
                        "'Ламповый' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'второй вариант', 5, 1, 'Звук', "
                        "'2014-02-01', '2014-03-31', 1, 3, 0, '2014-01-01 10:00:00')"),
         QStringLiteral("INSERT INTO T_PROJECT (ID, S_NAME, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE, S_CATEGORY, "
                        "D_BEGIN, F_PROGRESS, V_FLAG, C_TIMESTAMP) VALUES (2, 'Часы', 2, 0, 'Часы', '2014-05-01', 1, 0, "
                        "'2014-01-02 10:00:00')"),
         QStringLiteral("INSERT INTO T_PROJECT (ID, S_NAME, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE, V_FLAG, "
                        "C_TIMESTAMP) VALUES (3, 'Старый приемник', 2, 2, 0, '2013-01-01 10:00:00')"),
         QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, ELEMENTAVAILID, V_COUNT_FLOAT, V_FLAG) "
                        "VALUES (1, 1, %1, 1, 0)").arg(KVStockTest::iK155LA3),
         QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, ELEMENTAVAILID, V_COUNT_FLOAT, V_FLAG) "
                        "VALUES (2, 1, %1, 1, 0)").arg(KVStockTest::iK155LA3),
         QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, ELEMENTAVAILID, V_COUNT_FLOAT, V_FLAG) "
                        "VALUES (3, 1, %1, 0.5, 0)").arg(KVStockTest::iK155IE2),
         QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_COUNT_FLOAT, "
                        "V_FLAG) VALUES (4, 1, 1011, 3, 7, 0)"),
         QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, S_TEXT, V_COUNT_FLOAT, V_FLAG) "
                        "VALUES (5, 1, 'Корпус', 2, 0)"),
         QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, ELEMENTAVAILID, V_COUNT_FLOAT, V_FLAG) "
                        "VALUES (6, 3, %1, 4, 0)").arg(KVStockTest::iK155LA3),
         QStringLiteral("SET GENERATOR GEN_T_PROJECT_ID TO 100"),
         QStringLiteral("SET GENERATOR GEN_T_PROJECT_ITEM_ID TO 100")});
    return file;
}

// Makes every update that leaves a stock item below 0 fail, so that a
// write-off can be made to fail half-way.
inline void RefuseNegativeStock(const QString &AFile)
{
    KVConnTest::Execute(AFile, {QStringLiteral("CREATE EXCEPTION E_TEST_NEGATIVE 'negative stock'"),
                                QStringLiteral("CREATE TRIGGER T_TEST_NEGATIVE FOR T_ELEMENT_AVAIL BEFORE UPDATE AS "
                                               "BEGIN IF (NEW.V_COUNT_FLOAT < 0) THEN EXCEPTION E_TEST_NEGATIVE; END")});
}

inline double StockCount(const QString &AFile, int AId)
{
    return KVConnTest::Scalar(AFile, QStringLiteral("SELECT V_COUNT_FLOAT FROM T_ELEMENT_AVAIL WHERE ID = %1").arg(AId))
        .toDouble();
}

} // namespace KVProjectBookTest

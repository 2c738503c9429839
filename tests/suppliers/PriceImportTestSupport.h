#pragma once

// A database for the price-list import: the suppliers of the suppliers book
// and element types in two classes, and sheets built in memory.

#include "core/KVProgress.h"
#include "exchange/ExportGrid.h"
#include "tests/suppliers/SupplierTestSupport.h"

namespace KVPriceImportTest {

// Classes 1 Резисторы (МЛТ-0,25) and 2 Транзисторы (BC547B, KT315A,
// 1N4148); supplier 1 has no prices, supplier 3 one for МЛТ-0,25.
inline QString NewPriceDatabase()
{
    const QString file = KVSupplierTest::NewSuppliersDatabase();
    KVConnTest::Execute(file, {
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 2, 'Транзисторы')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1011, 2, 1011, 2, 'BC547B')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1011, 3, 1011, 2, 'KT315A')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1011, 4, 1011, 2, '1N4148')"),
        QStringLiteral("SET GENERATOR GEN_T_ELEMENT_SUPPLIER_ID TO 100"),
    });
    return file;
}

// A sheet: the template's header row, then ARows, each cut into cells at '|'.
inline TKVExportGrid Sheet(const QStringList &ARows, int AColumns = 3)
{
    TKVExportGrid grid(AColumns, int(ARows.size()) + 1);
    const QStringList headers = {QStringLiteral("Название типа элемента"), QStringLiteral("Цена"),
                                 QStringLiteral("Примечание")};
    for (int c = 0; c < AColumns && c < 3; ++c)
        grid.SetText(c, 0, headers.at(c));
    for (int r = 0; r < ARows.size(); ++r) {
        const QStringList cells = ARows.at(r).split(QLatin1Char('|'));
        for (int c = 0; c < AColumns && c < cells.size(); ++c)
            grid.SetText(c, r + 1, cells.at(c));
    }
    return grid;
}

struct TLogLines : IKVLog
{
    QStringList Lines;
    void AddLogLine(const QString &ALine) override { Lines << ALine; }
};

} // namespace KVPriceImportTest

#pragma once

// The database of the stock benchmarks: 100 000 stock items on 20 000
// element types, generated into AFile.

#include "benchmarks/BenchSupport.h"
#include "db/KVConnection.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVSchema.h"
#include "schema/KVStockGenerator.h"

#include <QGuiApplication>

namespace KVBench {

inline void MakeStockBenchDatabase(const QString &AFile)
{
    KVPrepareEmbeddedEngine();
    QElapsedTimer timer;
    timer.start();
    KVCreateDatabase(AFile, 1011, QStringLiteral("bench"), [](TKVConnection &AConnection) {
        KVGenerateCatalogue(AConnection, 20000, 2);
        KVGenerateStock(AConnection, 100000);
    });
    Print(QStringLiteral("platform %1; 100000 stock items on 20000 element types written in %2 ms")
              .arg(QGuiApplication::platformName())
              .arg(Ms(timer), 0, 'f', 0));
}

} // namespace KVBench

// Opens the makers book offscreen on a new database with many makers and
// prints the time to load it, to filter it and to sort it, next to the time
// the same rows take to fetch with a bare query.
//
//   bench_makersbook [makers, default 100000]

#include "core/DriveInfo.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "schema/KVSchema.h"
#include "books/BookHost.h"
#include "books/frmMaker.h"
#include "model/Errors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Print(const QString &AText)
{
    std::printf("%s\n", AText.toUtf8().constData());
    std::fflush(stdout);
}

double Ms(const QElapsedTimer &ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e6;
}

void FillMakers(const QString &AFile, int ACount)
{
    TKVConnection db;
    db.Attach(AFile);
    db.Transaction().Start();
    TKVQuery insert(db, QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, S_URL, S_DESCRIPTION, V_FLAG, "
                                       "C_TIMESTAMP) VALUES (1011, :VAR_ID, :VAR_S_NAME, :VAR_S_URL, "
                                       ":VAR_S_DESCRIPTION, 0, CURRENT_TIMESTAMP)"));
    for (int i = 1; i <= ACount; ++i) {
        // Names in no particular order, so that sorting has work to do.
        const quint32 mixed = (quint32(i) * 2654435761u) % 1000003u;
        insert.SetInt(QStringLiteral("VAR_ID"), i);
        insert.SetText(QStringLiteral("VAR_S_NAME"), QStringLiteral("Maker %1 Завод").arg(mixed));
        insert.SetText(QStringLiteral("VAR_S_URL"), QStringLiteral("www.maker%1.example").arg(i));
        insert.SetText(QStringLiteral("VAR_S_DESCRIPTION"), QStringLiteral("Описание производителя %1").arg(i));
        insert.Execute();
        insert.Close();
    }
    db.Transaction().Commit();
    db.Detach();
}

double BareFetch(const QString &AFile, int *ARows)
{
    TKVConnection db;
    db.Attach(AFile);
    db.Transaction().Start(true);
    QElapsedTimer timer;
    timer.start();
    TKVQuery query(db, QStringLiteral("SELECT DBID, ID, S_NAME, S_DESCRIPTION, S_URL, C_TIMESTAMP, U_TIMESTAMP, "
                                      "R_TIMESTAMP FROM T_MAKER"));
    int rows = 0;
    for (query.Open(); !query.Eof(); query.Next()) {
        query.AsUInt(QStringLiteral("DBID"));
        query.AsUInt(QStringLiteral("ID"));
        query.AsString(QStringLiteral("S_NAME"));
        query.AsString(QStringLiteral("S_DESCRIPTION"));
        query.AsString(QStringLiteral("S_URL"));
        query.AsDateTime(QStringLiteral("C_TIMESTAMP"));
        query.AsDateTime(QStringLiteral("U_TIMESTAMP"));
        query.AsDateTime(QStringLiteral("R_TIMESTAMP"));
        ++rows;
    }
    query.Close();
    const double ms = Ms(timer);
    db.Transaction().Commit();
    db.Detach();
    *ARows = rows;
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int makers = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("makers.fdb"));
    try {
        KVPrepareEmbeddedEngine();
        QElapsedTimer timer;
        timer.start();
        KVCreateDatabase(file, 1011, QStringLiteral("bench"));
        FillMakers(file, makers);
        Print(QStringLiteral("database with %1 makers written in %2 ms").arg(makers).arg(Ms(timer), 0, 'f', 0));

        int rows = 0;
        const double bare = BareFetch(file, &rows);
        Print(QStringLiteral("bare query:         %1 rows in %2 ms").arg(rows).arg(bare, 0, 'f', 1));

        KVSetProgramFolderOverride(folder.path());
        TKVConsoleMessageService messages;
        TdmMain dm(&messages);
        dm.Options().LocalConfig = false;
        int error = 0;
        if (dm.DataBaseConnect(file, dm.UserLogin(), error) != 0 || !dm.GetDBConnected()) {
            Print(QStringLiteral("cannot open the database"));
            return 1;
        }
        TKVStandaloneBookHost host(dm);

        timer.restart();
        auto *window = qobject_cast<TfrmBook *>(KVOpenReferenceBook_Makers(host));
        app.processEvents();
        const double load = Ms(timer);
        T_frmBook *frame = window->Frame();
        Print(QStringLiteral("open the book:      %1 rows in %2 ms").arg(frame->ShownCount()).arg(load, 0, 'f', 1));

        frame->FilterEdit()->setText(QStringLiteral("77"));
        timer.restart();
        frame->ApplyFilter();
        app.processEvents();
        Print(QStringLiteral("filter \"77\":        %1 rows in %2 ms").arg(frame->ShownCount()).arg(Ms(timer), 0, 'f', 1));

        frame->ResetFilter();
        timer.restart();
        frame->SortByColumn(1);
        app.processEvents();
        Print(QStringLiteral("sort by name:       %1 rows in %2 ms").arg(frame->ShownCount()).arg(Ms(timer), 0, 'f', 1));

        timer.restart();
        frame->SortByColumn(1);
        app.processEvents();
        Print(QStringLiteral("sort descending:    %1 rows in %2 ms").arg(frame->ShownCount()).arg(Ms(timer), 0, 'f', 1));

        timer.restart();
        frame->RefreshData();
        app.processEvents();
        Print(QStringLiteral("refresh (sorted):   %1 rows in %2 ms").arg(frame->ShownCount()).arg(Ms(timer), 0, 'f', 1));

        window->close();
        dm.DataBaseDisconnect(error);
        KVSetProgramFolderOverride(QString());
    } catch (const EKVError &AError) {
        Print(QStringLiteral("%1: %2").arg(AError.Kind(), AError.Message()));
        return 1;
    }
    return 0;
}

// Opens the class tree through the program's main window (the command of F4)
// on a generated catalogue and prints the time to open it with element type
// counts, and the time to expand the class whose child holds most of the
// element types, which counts that child and its siblings. Right after each
// expansion: the bare counts of the same classes with the client's own
// interface (one statement, one transaction, as the expansion does); once:
// the plan the engine chooses for them and the index of T_ELEMENT_TYPE it
// can use. Each figure is the median of three rounds, each in a freshly
// opened window; counts are kept for the connection, so the first round
// counts and the later ones take the kept counts (the runs show both).
// Every figure shows the elapsed time and the processor time of the
// process.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" build-release/benchmarks/bench_classtree [element types, default 100000] [of them in the first class, default 50000]
//
// Without a display it runs offscreen. The last lines are "ratio" lines:
// the expansion ÷ the bare counts, the expansion in ms (target under 100)
// and, the very last, "ratio classtree_open_ms", the opening in ms (target
// under 300).

#include "benchmarks/BenchSupport.h"
#include "books/BookItemModel.h"
#include "books/frmBookWindow.h"
#include "core/DriveInfo.h"
#include "core/KVMessageService.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVSchema.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

using namespace KVBench;

namespace {

// "WHAT  WALL ms (processor CPU ms)MORE": the tree's figures count no rows.
QString Figure(const QString &AWhat, const TTime &ATime, const QString &AMore = QString())
{
    return QStringLiteral("%1 %2 ms (processor %3 ms)%4")
        .arg(AWhat.leftJustified(34))
        .arg(ATime.Wall, 7, 'f', 1)
        .arg(ATime.Cpu, 0, 'f', 1)
        .arg(AMore);
}

// The class with the most element types, its parent, the count, and the
// keys of the classes under the same parent (the class among them).
struct TBigClass
{
    std::vector<std::pair<quint32, quint32>> Siblings;
    quint32 DBId = 0;
    quint32 Id = 0;
    quint32 ParentDBId = 0;
    quint32 ParentId = 0;
    QString Name;
    QString ParentName;
    qint64 Types = 0;
};

TBigClass FindBigClass(const QString &AFile)
{
    TKVConnection db;
    db.Attach(AFile);
    db.Transaction().Start(true);
    TBigClass big;
    {
        TKVQuery query(db, QStringLiteral(
            "SELECT FIRST 1 C.DBID, C.ID, C.PARENTDBID, C.PARENTID, C.S_NAME, P.S_NAME AS PARENTNAME, "
            "(SELECT COUNT(*) FROM T_ELEMENT_TYPE T WHERE T.CLASSDBID = C.DBID AND T.CLASSID = C.ID) AS N "
            "FROM T_CLASS C LEFT JOIN T_CLASS P ON P.DBID = C.PARENTDBID AND P.ID = C.PARENTID ORDER BY 7 DESC"));
        query.Open();
        big.DBId = query.AsUInt(QStringLiteral("DBID"));
        big.Id = query.AsUInt(QStringLiteral("ID"));
        big.ParentDBId = query.AsUInt(QStringLiteral("PARENTDBID"));
        big.ParentId = query.AsUInt(QStringLiteral("PARENTID"));
        big.Name = query.AsString(QStringLiteral("S_NAME"));
        big.ParentName = query.AsString(QStringLiteral("PARENTNAME"));
        big.Types = query.AsInt(QStringLiteral("N"));
        query.Close();
    }
    {
        TKVQuery query(db, QStringLiteral("SELECT DBID, ID FROM T_CLASS WHERE PARENTDBID = :VAR_DBID AND "
                                          "PARENTID = :VAR_ID ORDER BY DBID, ID"));
        query.SetInt(QStringLiteral("VAR_DBID"), qint64(big.ParentDBId));
        query.SetInt(QStringLiteral("VAR_ID"), qint64(big.ParentId));
        for (query.Open(); !query.Eof(); query.Next())
            big.Siblings.emplace_back(query.AsUInt(QStringLiteral("DBID")), query.AsUInt(QStringLiteral("ID")));
        query.Close();
    }
    // The indexes of T_ELEMENT_TYPE that lead with the class key.
    {
        TKVQuery query(db, QStringLiteral(
            "SELECT TRIM(I.RDB$INDEX_NAME) AS NAME, LIST(TRIM(S.RDB$FIELD_NAME), ', ') AS FIELDS, "
            "MAX(I.RDB$STATISTICS) AS SELECTIVITY FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON "
            "S.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME = 'T_ELEMENT_TYPE' GROUP BY 1"));
        for (query.Open(); !query.Eof(); query.Next()) {
            const QString fields = query.AsString(QStringLiteral("FIELDS"));
            if (fields.startsWith(QLatin1String("CLASSDBID")))
                Print(QStringLiteral("index %1 on T_ELEMENT_TYPE (%2), selectivity %3")
                          .arg(query.AsString(QStringLiteral("NAME")), fields)
                          .arg(query.AsDouble(QStringLiteral("SELECTIVITY")), 0, 'g', 3));
        }
        query.Close();
    }
    db.Transaction().Commit();
    db.Detach();
    return big;
}

const char KCountTypes[] =
    "SELECT COUNT(ID) FROM T_ELEMENT_TYPE WHERE CLASSDBID = ? AND CLASSID = ?";

// Counts the element types of each class with the client's own interface,
// one statement prepared once and run per class in one transaction, as
// expanding a node counts its children; prints the engine's plan once. The
// attachment is made before the timing starts. ACount gets the sum.
TTime BareCount(const QString &AFile, const std::vector<std::pair<quint32, quint32>> &AClasses, bool APrintPlan,
                qint64 *ACount)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IProvider *provider = master->getDispatcher();
    IAttachment *attachment = nullptr;
    ITransaction *transaction = nullptr;
    IStatement *statement = nullptr;
    TTime time;
    try {
        attachment = BareAttach(master, status, provider, AFile, false);

        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuMs();
        transaction = BareReadTransaction(status, attachment);
        statement = attachment->prepare(&status, transaction, 0, KCountTypes, 3, IStatement::PREPARE_PREFETCH_METADATA);
        struct
        {
            ISC_LONG DBId;
            ISC_SHORT DBIdNull;
            ISC_LONG Id;
            ISC_SHORT IdNull;
        } in{};
        struct
        {
            ISC_INT64 Count;
            ISC_SHORT CountNull;
        } out{};
        IMetadataBuilder *inBuilder = master->getMetadataBuilder(&status, 2);
        for (unsigned i = 0; i < 2; ++i) {
            inBuilder->setType(&status, i, SQL_LONG);
            inBuilder->setLength(&status, i, sizeof(ISC_LONG));
        }
        IMessageMetadata *inMeta = inBuilder->getMetadata(&status);
        inBuilder->release();
        IMetadataBuilder *outBuilder = master->getMetadataBuilder(&status, 1);
        outBuilder->setType(&status, 0, SQL_INT64);
        outBuilder->setLength(&status, 0, sizeof(ISC_INT64));
        IMessageMetadata *outMeta = outBuilder->getMetadata(&status);
        outBuilder->release();
        *ACount = 0;
        for (const auto &[dbid, id] : AClasses) {
            in.DBId = ISC_LONG(dbid);
            in.Id = ISC_LONG(id);
            statement->execute(&status, transaction, inMeta, &in, outMeta, &out);
            *ACount += out.Count;
        }
        inMeta->release();
        outMeta->release();
        if (APrintPlan)
            Print(QStringLiteral("plan of the count: %1").arg(QString::fromUtf8(statement->getPlan(&status, false)).trimmed()));
        statement->free(&status);
        statement = nullptr;
        transaction->commit(&status);
        transaction = nullptr;
        time.Wall = Ms(timer);
        time.Cpu = CpuMs() - cpu;
        attachment->detach(&status);
        attachment = nullptr;
    } catch (const FbException &AError) {
        PrintBareError(master, "bare count", AError);
        if (statement)
            statement->release();
        if (transaction)
            transaction->release();
        if (attachment)
            attachment->release();
        *ACount = -1;
    }
    provider->release();
    status.dispose();
    return time;
}

} // namespace

int main(int argc, char *argv[])
{
    OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int types = args.size() > 1 ? args[1].toInt() : 100000;
    const int firstClassTypes = args.size() > 2 ? args[2].toInt() : 50000;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("classes.fdb"));
    try {
        KVPrepareEmbeddedEngine();
        QElapsedTimer timer;
        timer.start();
        TKVGenerateStats stats;
        KVCreateDatabase(file, 1011, QStringLiteral("bench"), [&](TKVConnection &ADb) {
            stats = KVGenerateCatalogue(ADb, types, 10, {}, firstClassTypes);
        });
        Print(QStringLiteral("platform %1; %2 classes, %3 element types, %4 parameters written in %5 s")
                  .arg(QGuiApplication::platformName())
                  .arg(stats.Classes)
                  .arg(stats.ElementTypes)
                  .arg(stats.Params)
                  .arg(Ms(timer) / 1000.0, 0, 'f', 1));
        const TBigClass big = FindBigClass(file);
        Print(QStringLiteral("largest class \"%1\" (%2 element types) under \"%3\"")
                  .arg(big.Name)
                  .arg(big.Types)
                  .arg(big.ParentName));

        // The program's options: no splash, no connection dialog, no
        // what's-new page; counts shown (the default).
        UseProgramOptions(folder.path(), QStringLiteral("ViewCountItems=1\n"));

        TKVConsoleMessageService messages;
        TTime open;
        TTime expand;
        TTime bare;
        {
            TfrmMain main(&messages);
            if (!OpenMainWindow(main, file))
                return 1;

            // The engine's page cache is shared by the attachments of this
            // process: a first count warms it for both sides. The bare
            // counts run in each round right after the expansion, so that
            // both meet the same caches.
            qint64 counted = 0;
            BareCount(file, big.Siblings, true, &counted);
            std::vector<TTime> bares;
            std::vector<TTime> bigBares;

            QAction *command = main.Command(QStringLiteral("actClasses"));
            if (!command || command->shortcut() != QKeySequence(Qt::Key_F4)) {
                Print(QStringLiteral("no command on F4 for the class tree"));
                return 1;
            }
            std::vector<TTime> opens;
            std::vector<TTime> expands;
            QString shownText;
            for (int run = 0; run < 3; ++run) {
                if (!CloseActiveWindow<TfrmBook>(main)) {
                    Print(QStringLiteral("the class tree did not close"));
                    return 1;
                }
                opens.push_back(Timed([&] { command->trigger(); }));
                TfrmBook *window = ActiveWindow<TfrmBook>(main);
                if (!window) {
                    Print(QStringLiteral("the class tree did not open"));
                    return 1;
                }
                T_frmBook *frame = window->Frame();
                const QModelIndex parent = frame->Model().IndexOfKey(KVCatalogueKey(big.ParentDBId, big.ParentId));
                if (!parent.isValid()) {
                    Print(QStringLiteral("the parent of the largest class has no node"));
                    return 1;
                }
                // Ancestors above the parent open untimed.
                for (QModelIndex above = parent.parent(); above.isValid(); above = above.parent())
                    frame->ListView()->expand(above);
                Settle();
                expands.push_back(Timed([&] { frame->ListView()->expand(parent); }));
                shownText = frame->Model().IndexOfKey(KVCatalogueKey(big.DBId, big.Id)).data().toString();
                bigBares.push_back(BareCount(file, {{big.DBId, big.Id}}, false, &counted));
                bares.push_back(BareCount(file, big.Siblings, false, &counted));
            }
            bare = Median(bares);
            Print(Figure(QStringLiteral("bare count of \"%1\":").arg(big.Name), Median(bigBares),
                         QStringLiteral("; runs %1").arg(Runs(bigBares))));
            Print(Figure(QStringLiteral("bare counts of the %1 classes below:").arg(big.Siblings.size()), bare,
                         QStringLiteral("; %1 types; runs %2").arg(counted).arg(Runs(bares))));
            open = Median(opens);
            expand = Median(expands);
            Print(Figure(QStringLiteral("open the tree with counts:"), open,
                         QStringLiteral("; runs %1; target under 300 ms").arg(Runs(opens))));
            Print(Figure(QStringLiteral("expand \"%1\":").arg(big.ParentName), expand,
                         QStringLiteral("; runs %1; target under 100 ms; the node reads \"%2\"")
                             .arg(Runs(expands), shownText)));

            CloseMainWindow(main);
        }
        KVSetProgramFolderOverride(QString());
        Print(QStringLiteral("ratio classtree_expand_vs_bare_counts %1").arg(expand.Wall / bare.Wall, 0, 'f', 3));
        Print(QStringLiteral("ratio classtree_expand_ms %1").arg(expand.Wall, 0, 'f', 1));
        Print(QStringLiteral("ratio classtree_open_ms %1").arg(open.Wall, 0, 'f', 1));
    } catch (const EKVError &AError) {
        Print(QStringLiteral("%1: %2").arg(AError.Kind(), AError.Message()));
        return 1;
    }
    return 0;
}

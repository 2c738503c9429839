// Opens the element type list of a class with 50 000 element types, with
// its base parameter columns, through the program's main window on a
// generated catalogue (100 000 element types with 10 parameters each), and
// prints the time next to that of the bare fetch of the same rows and
// parameter values with the database client's own interface, in the same
// run. Then it filters and sorts the open list (a base parameter column
// included) and rebinds the parameters of all element types of the class
// after unbinding them. The open and the bare fetch are each the median of
// three runs; every figure shows the elapsed time and the processor time of
// the process. Last, a base parameter column whose values were spread over
// three prefixes of its unit is sorted by magnitude ("ratio paramsort_ms").
//
//   xvfb-run -a -s "-screen 0 1280x900x24" build-release/benchmarks/bench_elementtypes [folder]
//
// The database is written into a temporary folder inside FOLDER (default:
// the system's temporary folder). Without a display it runs offscreen. The
// last line is "ratio etlist-open/bare" (opening the list ÷ the bare fetch).

#include "benchmarks/BenchSupport.h"
#include "books/BookModel.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/frmElementType.h"
#include "app/MainBookHost.h"
#include "core/DriveInfo.h"
#include "core/KVMessageService.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVSchema.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace KVBench;

namespace {

// The class with the most element types.
void LargestClass(const QString &AFile, quint32 *ADBId, quint32 *AId, int *ACount)
{
    TKVConnection db;
    db.Attach(AFile);
    db.Transaction().Start(true);
    {
        TKVQuery query(db, QStringLiteral("SELECT FIRST 1 CLASSDBID, CLASSID, COUNT(*) AS N FROM T_ELEMENT_TYPE "
                                          "GROUP BY CLASSDBID, CLASSID ORDER BY 3 DESC"));
        query.Open();
        *ADBId = query.AsUInt(QStringLiteral("CLASSDBID"));
        *AId = query.AsUInt(QStringLiteral("CLASSID"));
        *ACount = int(query.AsInt(QStringLiteral("N")));
    }
    db.Transaction().Commit();
    db.Detach();
}

// Takes the base parameter off every parameter of the class's element
// types, so that rebinding has them all to bind again. Answers how many.
int UnbindClass(const QString &AFile, quint32 AClassDBId, quint32 AClassId)
{
    TKVConnection db;
    db.Attach(AFile);
    db.Transaction().Start();
    TKVQuery update(db, QStringLiteral(
        "UPDATE T_PARAM TPR SET TPR.BASEPARAMDBID = NULL, TPR.BASEPARAMID = NULL WHERE EXISTS (SELECT 1 FROM "
        "T_ELEMENT_TYPE TET WHERE TET.DBID = TPR.ELEMENTTYPEDBID AND TET.ID = TPR.ELEMENTTYPEID AND "
        "TET.CLASSDBID = :VAR_CLASSDBID AND TET.CLASSID = :VAR_CLASSID)"));
    update.SetInt(QStringLiteral("VAR_CLASSDBID"), qint32(AClassDBId));
    update.SetInt(QStringLiteral("VAR_CLASSID"), qint32(AClassId));
    update.Execute();
    const int rows = update.RowsAffected();
    update.Close();
    db.Transaction().Commit();
    db.Detach();
    return rows;
}

// Reads every parameter row once, so that the engine removes the old
// versions the unbinding left behind before the rebinding is timed: that
// clean-up belongs to the unbinding, not to the rebinding.
void CollectGarbage(const QString &AFile)
{
    TKVConnection db;
    db.Attach(AFile);
    db.Transaction().Start();
    {
        TKVQuery query(db, QStringLiteral("SELECT COUNT(*) FROM T_PARAM"));
        query.Open();
    }
    db.Transaction().Commit();
    db.Detach();
}

// ---------------------------------------------------------------- bare fetch

// The statements of the list, with the class key and the base parameter
// keys bound as parameters (the same texts the list prepares).
const char KSelectTypes[] =
    "SELECT TET.DBID, TET.ID, TET.CLASSDBID, TET.CLASSID, TET.CASEDBID, TET.CASEID, TET.MAKERDBID, TET.MAKERID, "
    "TET.S_TYPENAME, TET.S_MARKING, TET.S_DESCRIPTION, TET.C_TIMESTAMP, TET.U_TIMESTAMP, TET.R_TIMESTAMP, "
    "TC.ICONID AS CLASSICONID, TC.S_NAME AS CLASSNAME, TCS.S_TYPENAME AS CASENAME, TM.S_NAME AS MAKERNAME "
    "FROM T_ELEMENT_TYPE TET "
    "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
    "LEFT JOIN T_CASE TCS ON TCS.DBID = TET.CASEDBID AND TCS.ID = TET.CASEID "
    "LEFT JOIN T_MAKER TM ON TM.DBID = TET.MAKERDBID AND TM.ID = TET.MAKERID "
    "WHERE TET.CLASSDBID = ? AND TET.CLASSID = ?";
const char KSelectBaseParams[] = "SELECT TBP.DBID, TBP.ID FROM T_BASE_PARAM TBP "
                                 "WHERE TBP.CLASSDBID = ? AND TBP.CLASSID = ?";
const char KSelectUnits[] = "SELECT DBID, ID, S_PREFIX FROM T_UNIT";
const char KSelectParams[] =
    "SELECT TPR.DBID, TPR.ID, TPR.ELEMENTTYPEDBID, TPR.ELEMENTTYPEID, TPR.BASEPARAMDBID, TPR.BASEPARAMID, "
    "TPR.UNITDBID, TPR.UNITID, TPR.V_MINVAL, TPR.V_TYPEVAL, TPR.V_MAXVAL, TPR.S_STRVAL, TPR.V_BOOLVAL, TPR.V_FLAG "
    "FROM T_PARAM TPR WHERE ";

// One element type and one parameter value as the bare fetch keeps them:
// texts as strings, numbers as numbers.
struct TBareType
{
    quint32 Key[8] = {};
    QString Texts[6];
    ISC_TIMESTAMP Moments[3] = {};
    qint32 Icon = -1;
};
struct TBareParam
{
    quint32 Key[8] = {};
    double Values[3] = {};
    bool Present[4] = {};
    QString Text;
    qint64 Bool = 0;
    qint64 Flag = 0;
};

// Runs a statement with integer inputs and hands every row to ARow.
template <typename TRow>
void Fetch(Firebird::ThrowStatusWrapper &AStatus, Firebird::IAttachment *AAttachment,
           Firebird::ITransaction *ATransaction, const QByteArray &ASql, const std::vector<qint32> &AInputs, TRow ARow)
{
    using namespace Firebird;
    IStatement *statement = AAttachment->prepare(&AStatus, ATransaction, 0, ASql.constData(), 3,
                                                 IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *in = statement->getInputMetadata(&AStatus);
    std::vector<unsigned char> inBuffer(in->getMessageLength(&AStatus));
    for (unsigned i = 0; i < in->getCount(&AStatus); ++i) {
        const ISC_LONG value = AInputs.at(i);
        std::memcpy(inBuffer.data() + in->getOffset(&AStatus, i), &value, sizeof(value));
        const ISC_SHORT notNull = 0;
        std::memcpy(inBuffer.data() + in->getNullOffset(&AStatus, i), &notNull, sizeof(notNull));
    }
    IMessageMetadata *out = statement->getOutputMetadata(&AStatus);
    const unsigned count = out->getCount(&AStatus);
    std::vector<TBareColumn> columns(count);
    std::vector<unsigned> types(count);
    for (unsigned i = 0; i < count; ++i) {
        columns[i].Offset = out->getOffset(&AStatus, i);
        columns[i].NullOffset = out->getNullOffset(&AStatus, i);
        types[i] = out->getType(&AStatus, i);
    }
    std::vector<unsigned char> buffer(out->getMessageLength(&AStatus));
    IResultSet *cursor = statement->openCursor(&AStatus, ATransaction, in, inBuffer.data(), out, 0);
    while (cursor->fetchNext(&AStatus, buffer.data()) == IStatus::RESULT_OK)
        ARow(buffer.data(), columns, types);
    cursor->close(&AStatus);
    out->release();
    in->release();
    statement->free(&AStatus);
}

// Fetches the element types of the class, its base parameters, the units
// and the values of the base parameters with the client's own interface
// (no layer of the program in between) and keeps them in memory. Times the
// transaction, the statements and the fetches; the attachment is made
// before.
TTime BareFetch(const QString &AFile, quint32 AClassDBId, quint32 AClassId, int *ATypes, int *AParams)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IProvider *provider = master->getDispatcher();
    IAttachment *attachment = nullptr;
    ITransaction *transaction = nullptr;
    TTime time;
    try {
        attachment = BareAttach(master, status, provider, AFile, true);

        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuMs();
        transaction = BareReadTransaction(status, attachment);
        const std::vector<qint32> classKey = {qint32(AClassDBId), qint32(AClassId)};

        std::vector<TBareType> types;
        Fetch(status, attachment, transaction, QByteArray(KSelectTypes), classKey,
              [&types](const unsigned char *AData, const std::vector<TBareColumn> &AColumns,
                       const std::vector<unsigned> &ATypesOf) {
                  TBareType row;
                  for (int k = 0; k < 8; ++k)
                      row.Key[k] = quint32(ReadInt(AData, AColumns[size_t(k)], ATypesOf[size_t(k)]));
                  for (int k = 0; k < 3; ++k)
                      row.Texts[k] = ReadText(AData, AColumns[size_t(8 + k)]);
                  for (int m = 0; m < 3; ++m)
                      std::memcpy(&row.Moments[m], AData + AColumns[size_t(11 + m)].Offset, sizeof(ISC_TIMESTAMP));
                  row.Icon = IsNull(AData, AColumns[14]) ? -1 : qint32(ReadInt(AData, AColumns[14], ATypesOf[14]));
                  for (int k = 0; k < 3; ++k)
                      row.Texts[3 + k] = ReadText(AData, AColumns[size_t(15 + k)]);
                  types.push_back(std::move(row));
              });

        std::vector<qint32> baseParams;
        Fetch(status, attachment, transaction, QByteArray(KSelectBaseParams), classKey,
              [&baseParams](const unsigned char *AData, const std::vector<TBareColumn> &AColumns,
                            const std::vector<unsigned> &ATypesOf) {
                  baseParams.push_back(qint32(ReadInt(AData, AColumns[0], ATypesOf[0])));
                  baseParams.push_back(qint32(ReadInt(AData, AColumns[1], ATypesOf[1])));
              });
        std::vector<QString> units;
        Fetch(status, attachment, transaction, QByteArray(KSelectUnits), {},
              [&units](const unsigned char *AData, const std::vector<TBareColumn> &AColumns,
                       const std::vector<unsigned> &) { units.push_back(ReadText(AData, AColumns[2])); });

        QByteArray params(KSelectParams);
        for (size_t i = 0; i < baseParams.size(); i += 2)
            params += QByteArray(i == 0 ? "" : " OR ") + "(TPR.BASEPARAMDBID = ? AND TPR.BASEPARAMID = ?)";
        std::vector<TBareParam> values;
        Fetch(status, attachment, transaction, params, baseParams,
              [&values](const unsigned char *AData, const std::vector<TBareColumn> &AColumns,
                        const std::vector<unsigned> &ATypesOf) {
                  TBareParam row;
                  for (int k = 0; k < 8; ++k)
                      row.Key[k] = quint32(ReadInt(AData, AColumns[size_t(k)], ATypesOf[size_t(k)]));
                  for (int k = 0; k < 3; ++k) {
                      row.Present[k] = !IsNull(AData, AColumns[size_t(8 + k)]);
                      row.Values[k] = ReadDouble(AData, AColumns[size_t(8 + k)]);
                  }
                  row.Text = ReadText(AData, AColumns[11]);
                  row.Present[3] = !IsNull(AData, AColumns[12]);
                  row.Bool = ReadInt(AData, AColumns[12], ATypesOf[12]);
                  row.Flag = ReadInt(AData, AColumns[13], ATypesOf[13]);
                  values.push_back(std::move(row));
              });
        transaction->commit(&status);
        transaction = nullptr;
        time.Wall = Ms(timer);
        time.Cpu = CpuMs() - cpu;
        *ATypes = int(types.size());
        *AParams = int(values.size());
        attachment->detach(&status);
        attachment = nullptr;
    } catch (const FbException &AError) {
        PrintBareError(master, "bare fetch", AError);
        if (transaction)
            transaction->release();
        if (attachment)
            attachment->release();
        *ATypes = 0;
        *AParams = 0;
    }
    provider->release();
    status.dispose();
    return time;
}

// ---------------------------------------------------------------- the list

// Stores a third of the values of one base parameter in the unit with the
// prefix milli and a third with kilo (units made for them), the numbers
// converted, so that a sort by magnitude meets three prefixes. Answers the
// number of values moved.
int SpreadOverPrefixes(const QString &AFile, quint32 ABaseParamDBId, quint32 ABaseParamId, const QString &ABaseUnit)
{
    TKVConnection db;
    db.Attach(AFile);
    db.Transaction().Start();
    int moved = 0;
    const struct
    {
        qint32 Id;
        const char *Prefix;
        double Factor; // a value in the base unit × Factor = the value in this unit
        int Remainder;
    } units[] = {{900001, "м", 1e3, 1}, {900002, "к", 1e-3, 2}};
    for (const auto &unit : units) {
        TKVQuery insert(db, QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (:VAR_DBID, :VAR_ID, "
                                           ":VAR_PREFIX)"));
        insert.SetInt(QStringLiteral("VAR_DBID"), qint32(ABaseParamDBId));
        insert.SetInt(QStringLiteral("VAR_ID"), unit.Id);
        insert.SetText(QStringLiteral("VAR_PREFIX"), QString::fromUtf8(unit.Prefix) + ABaseUnit);
        insert.Execute();
        insert.Close();
        TKVQuery update(db, QStringLiteral(
            "UPDATE T_PARAM SET UNITDBID = :VAR_DBID, UNITID = :VAR_ID, V_MINVAL = V_MINVAL * :VAR_FACTOR, "
            "V_TYPEVAL = V_TYPEVAL * :VAR_FACTOR, V_MAXVAL = V_MAXVAL * :VAR_FACTOR "
            "WHERE BASEPARAMDBID = :VAR_BPDBID AND BASEPARAMID = :VAR_BPID AND MOD(ID, 3) = :VAR_REMAINDER"));
        update.SetInt(QStringLiteral("VAR_DBID"), qint32(ABaseParamDBId));
        update.SetInt(QStringLiteral("VAR_ID"), unit.Id);
        update.SetDouble(QStringLiteral("VAR_FACTOR"), unit.Factor);
        update.SetInt(QStringLiteral("VAR_BPDBID"), qint32(ABaseParamDBId));
        update.SetInt(QStringLiteral("VAR_BPID"), qint32(ABaseParamId));
        update.SetInt(QStringLiteral("VAR_REMAINDER"), unit.Remainder);
        update.Execute();
        moved += update.RowsAffected();
        update.Close();
    }
    db.Transaction().Commit();
    db.Detach();
    return moved;
}

// Clicks a column's header once the column is scrolled into view: the base
// parameter columns lie to the right of the fixed ones.
void ClickColumn(T_frmBook *AFrame, int ASection)
{
    AFrame->ListView()->scrollTo(AFrame->Model().index(0, ASection));
    ClickHeader(AFrame, ASection);
}

QString Figure(const QString &AWhat, int ARows, const TTime &ATime, const QString &AMore = QString())
{
    return RowsFigure(AWhat, 30, ARows, ATime, 8, AMore);
}

} // namespace

int main(int argc, char *argv[])
{
    OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir folder(BenchFolderTemplate(args));
    const QString file = folder.filePath(QStringLiteral("catalogue.fdb"));
    try {
        KVPrepareEmbeddedEngine();
        QElapsedTimer timer;
        timer.start();
        KVCreateDatabase(file, 1011, QStringLiteral("bench"),
                         [](TKVConnection &AConnection) { KVGenerateCatalogue(AConnection, 100000, 10, {}, 50000); });
        quint32 classDBId = 0;
        quint32 classId = 0;
        int classTypes = 0;
        LargestClass(file, &classDBId, &classId, &classTypes);
        Print(QStringLiteral("platform %1; catalogue of 100000 element types with 10 parameters written in %2 ms; "
                             "class %3:%4 holds %5")
                  .arg(QGuiApplication::platformName())
                  .arg(Ms(timer), 0, 'f', 0)
                  .arg(classDBId)
                  .arg(classId)
                  .arg(classTypes));

        UseProgramOptions(folder.path());

        TKVConsoleMessageService messages;
        TTime bare;
        TTime open;
        QList<QPair<QString, double>> steps;
        {
            TfrmMain main(&messages);
            if (!OpenMainWindow(main, file))
                return 1;

            // The engine's page cache is shared by the attachments of this
            // process: a first fetch warms it for both sides.
            int types = 0;
            int params = 0;
            BareFetch(file, classDBId, classId, &types, &params);
            std::vector<TTime> bares;
            for (int run = 0; run < 3; ++run)
                bares.push_back(BareFetch(file, classDBId, classId, &types, &params));
            bare = Median(bares);
            Print(Figure(QStringLiteral("bare fetch:"), types, bare,
                         QStringLiteral(" and %1 parameter values; runs %2").arg(params).arg(Runs(bares))));

            // Opened as the class tree opens it, closed and opened again.
            TKVBookHost &host = KVMainBookHost(main);
            std::vector<TTime> opens;
            int shown = 0;
            int columns = 0;
            int values = 0;
            for (int run = 0; run < 3; ++run) {
                if (!CloseActiveWindow<TfrmElementType>(main)) {
                    Print(QStringLiteral("the list did not close"));
                    return 1;
                }
                opens.push_back(Timed(
                    [&] { KVCatalogueServices().ElementTypesByClass(host, classDBId, classId, true); }));
                TfrmElementType *window = ActiveWindow<TfrmElementType>(main);
                if (!window) {
                    Print(QStringLiteral("the list did not open"));
                    return 1;
                }
                shown = window->Frame()->ShownCount();
                columns = window->Frame()->Model().columnCount();
                values = window->ElementTypeFrame()->ElementTypeData().LoadedParamCount();
            }
            open = Median(opens);
            Print(Figure(QStringLiteral("open the list:"), shown, open,
                         QStringLiteral(" and %1 parameter values, %2 columns; runs %3")
                             .arg(values)
                             .arg(columns)
                             .arg(Runs(opens))));

            T_frmElementType *frame = ActiveWindow<TfrmElementType>(main)->ElementTypeFrame();
            const auto step = [&](const char *AName, const QString &AWhat, const TTime &ATime) {
                Print(Figure(AWhat, frame->ShownCount(), ATime));
                steps.append({QLatin1String(AName), ATime.Wall});
            };
            const int baseColumn = TKVElementTypeBookData::FixedColumnCount;
            step("filter", QStringLiteral("filter \"77\":"), Timed([&] { SetFilter(frame, QStringLiteral("77")); }));
            step("clear_filter", QStringLiteral("clear filter:"), Timed([&] { SetFilter(frame, QString()); }));
            step("sort", QStringLiteral("sort by name:"), Timed([&] { ClickColumn(frame, 0); }));
            step("reverse_sort", QStringLiteral("sort by name descending:"), Timed([&] { ClickColumn(frame, 0); }));
            step("sort_base_param", QStringLiteral("sort by a base parameter:"),
                 Timed([&] { ClickColumn(frame, baseColumn); }));
            step("reverse_sort_base_param", QStringLiteral("the same descending:"),
                 Timed([&] { ClickColumn(frame, baseColumn); }));
            step("filter_sorted", QStringLiteral("filter \"77\" (sorted):"),
                 Timed([&] { SetFilter(frame, QStringLiteral("77")); }));
            step("clear_filter_sorted", QStringLiteral("clear filter (sorted):"),
                 Timed([&] { SetFilter(frame, QString()); }));

            // Rebinding: the class's parameters unbound first (not timed),
            // then bound again by the list's command, in one transaction.
            QElapsedTimer unbindTimer;
            unbindTimer.start();
            const int unbound = UnbindClass(file, classDBId, classId);
            CollectGarbage(file);
            Print(QStringLiteral("%1 %2 parameters unbound and old versions collected in %3 ms (not timed)")
                      .arg(QStringLiteral("prepare rebinding:").leftJustified(30))
                      .arg(unbound)
                      .arg(Ms(unbindTimer), 0, 'f', 1));
            quint32 bound = 0;
            const TTime rebind = Timed([&] { bound = frame->ParamRebinding(0, 0); });
            Print(QStringLiteral("%1 %2 parameters bound in %3 ms (processor %4 ms); target under 10000 ms")
                      .arg(QStringLiteral("rebind all of the class:").leftJustified(30))
                      .arg(bound)
                      .arg(rebind.Wall, 0, 'f', 1)
                      .arg(rebind.Cpu, 0, 'f', 1));
            steps.append({QStringLiteral("rebind_ms"), rebind.Wall});

            // Sorting a base parameter column by magnitude, its values in
            // three prefixes of its unit: the list re-read and sorted by
            // name first (not timed), so that the click builds every key.
            const TKVBaseParam *sorted = frame->ElementTypeData().ColumnBaseParam(baseColumn);
            const int spread = sorted ? SpreadOverPrefixes(file, sorted->DBId(), sorted->Id(), sorted->UnitPrefix()) : 0;
            frame->RefreshData();
            ClickColumn(frame, 0);
            const TTime paramSort = Timed([&] { ClickColumn(frame, baseColumn); });
            const QString first = frame->Model().index(0, baseColumn).data().toString();
            const QString last =
                frame->Model().index(frame->Model().rowCount() - 1, baseColumn).data().toString();
            Print(QStringLiteral("%1 %2 rows, %3 values in other prefixes (\"%4\" ... \"%5\") in %6 ms "
                                 "(processor %7 ms); target under 100 ms")
                      .arg(QStringLiteral("sort by magnitude:").leftJustified(30))
                      .arg(frame->ShownCount())
                      .arg(spread)
                      .arg(first, last)
                      .arg(paramSort.Wall, 0, 'f', 1)
                      .arg(paramSort.Cpu, 0, 'f', 1));
            steps.append({QStringLiteral("paramsort_ms"), paramSort.Wall});

            CloseMainWindow(main);
        }
        KVSetProgramFolderOverride(QString());
        for (const auto &[name, ms] : steps)
            Print(QStringLiteral("ratio %1 %2").arg(name).arg(ms, 0, 'f', 1));
        Print(QStringLiteral("ratio etlist-open/bare_processor %1").arg(open.Cpu / bare.Cpu, 0, 'f', 3));
        Print(QStringLiteral("ratio etlist-open/bare %1").arg(open.Wall / bare.Wall, 0, 'f', 3));
    } catch (const EKVError &AError) {
        Print(QStringLiteral("%1: %2").arg(AError.Kind(), AError.Message()));
        return 1;
    }
    return 0;
}

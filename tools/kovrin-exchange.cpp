// kovrin-exchange: writes and reads exchange packages without a display.
//
//   kovrin-exchange export FILE.fdb PACKAGE.fdb --classes all|ID,...
//   kovrin-exchange import FILE.fdb PACKAGE.fdb [--test]
//   kovrin-exchange info PACKAGE.fdb
//
// export writes a package of the classes given (IDs of classes of the
// database's own DBID, or DBID:ID for a class of another one; "all" takes
// every class) and prints the export log; info prints what a package
// holds. Exit code: 0 when the run succeeded, 1 when it did not (or the
// package cannot be read), 64 on wrong arguments. import merges a package
// into the database (--test: every check, nothing written) and prints the
// import log.
//
// KOVRIN_IMPORT_HOLD_AFTER_BLOCKS=N makes import stop for good after its
// N-th committed block, having printed "held after block N" on the error
// stream: a way to interrupt an import at a known point.

#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "db/KVDatabaseFile.h"
#include "db/KVEngineErrors.h"
#include "exchange/core/KVPackage.h"
#include "exchange/core/KVPackageExport.h"
#include "exchange/core/KVPackageImport.h"
#include "model/DataBase.h"
#include "model/Errors.h"
#include "model/RecordHelpers.h"
#include "schema/KVSchema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <cstdio>
#include <unistd.h>

namespace {

// The exit codes other than 0: ExitFailure when a step fails or a package cannot be read, and
// ExitUsage for wrong arguments, reported through TUsageError.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 64;

// Appends a newline, encodes the text as UTF-8 and flushes at once. This keeps stdout and stderr
// lines in the order they were written, and makes the hold message in Import reach the stream
// before the process pauses for good.
void Write(FILE *AStream, const QString &AText)
{
    const QByteArray bytes = (AText + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), AStream);
    std::fflush(AStream);
}

void Print(const QString &AText) { Write(stdout, AText); }
void PrintError(const QString &AText) { Write(stderr, AText); }

QString Usage()
{
    return QStringLiteral(
        "Использование:\n"
        "  kovrin-exchange export ФАЙЛ.fdb ПАКЕТ.fdb --classes all|ID,...\n"
        "      записать пакет обмена с классами (ID классов этой БД или DBID:ID;\n"
        "      all - все классы) и вывести журнал экспорта\n"
        "  kovrin-exchange import ФАЙЛ.fdb ПАКЕТ.fdb [--test]\n"
        "      импортировать пакет в БД (--test - тестовый импорт, ничего не\n"
        "      записывается) и вывести журнал импорта\n"
        "  kovrin-exchange info ПАКЕТ.fdb\n"
        "      вывести информацию о пакете\n"
        "Код завершения: 0 - успешно, 1 - ошибка, 64 - неверные аргументы.");
}

// Thrown by the command parsers for bad arguments. main catches it, prints Message and then the
// usage text on stderr, and returns ExitUsage.
class TUsageError
{
public:
    explicit TUsageError(QString AMessage) : Message(std::move(AMessage)) {}
    QString Message;
};

// Passes each line of the export, import or package-info log straight to stdout.
class TPrintLog final : public IKVLog
{
public:
    void AddLogLine(const QString &ALine) override { Print(ALine); }
};

// The classes named on the command line, checked against the database.
bool PickClasses(TKVUnitOfWork &AWork, quint32 ADBId, const QString &AList, TKVExportItemList &AItems)
{
    QList<QPair<quint32, quint32>> keys;
    // The match is case-insensitive, so "ALL" works too; with all set, the list is not parsed at
    // all.
    const bool all = AList.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
    if (!all) {
        for (const QString &part : AList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList pieces = part.trimmed().split(QLatin1Char(':'));
            bool okDBId = true;
            bool okId = false;
            // A part with one piece is an ID in the database's own DBID, taken from ADBId with
            // okDBId left true; with two pieces, the first is the DBID. For ADBId=1, "5, 7:12"
            // yields (1,5) and (7,12). "7:12:3", a non-number or an ID of 0 raises a usage error.
            const quint32 dbId = pieces.size() == 2 ? pieces[0].toUInt(&okDBId) : ADBId;
            const quint32 id = pieces.last().toUInt(&okId);
            if (pieces.size() > 2 || !okDBId || !okId || id == 0)
                throw TUsageError(QStringLiteral("Неверный класс \"%1\" в --classes").arg(part));
            keys.append({dbId, id});
        }
        // A list made only of commas, such as ",", splits into nothing and is refused here.
        if (keys.isEmpty())
            throw TUsageError(QStringLiteral("Не указаны классы (--classes all|ID,...)"));
    }
    QStringList missing;
    const bool ok = AWork.Run(
        TKVWorkMode::ReadOnly,
        [&](TKVWork &AW) {
            if (all) {
                // Every class, in DBID and ID order. The return ends only the lambda, which skips
                // the per-key check.
                TKVQuery &query = AW.Query(QStringLiteral("SELECT DBID, ID FROM T_CLASS ORDER BY DBID, ID"));
                for (query.Open(); !query.Eof(); query.Next())
                    AItems.AddData(query.AsUInt(QStringLiteral("DBID")), query.AsUInt(QStringLiteral("ID")), itClass);
                return;
            }
            TKVQuery &query = AW.Query(QStringLiteral("SELECT ID FROM T_CLASS WHERE DBID = :DBID AND ID = :ID"));
            // One query is reused for every key, closed after each Open so it can run again with
            // the next parameters. A key given twice is added only once. A key not found in
            // T_CLASS goes into missing as [DBID; ID] instead of ending the loop, so all unknown
            // classes are reported together.
            for (const auto &[dbId, id] : keys) {
                query.SetInt(QStringLiteral("DBID"), dbId);
                query.SetInt(QStringLiteral("ID"), id);
                query.Open();
                if (query.Eof())
                    missing << QStringLiteral("[%1; %2]").arg(dbId).arg(id);
                else if (!AItems.ExistsItemByPKey(dbId, id))
                    AItems.AddData(dbId, id, itClass);
                query.Close();
            }
        },
        [](const EKVError &e) { PrintError(KVErrorText(e)); });
    // Run returns false when the work fails; the handler has already printed the error text.
    if (!ok)
        return false;
    if (!missing.isEmpty()) {
        PrintError(QStringLiteral("Классы не найдены: %1").arg(missing.join(QStringLiteral(", "))));
        return false;
    }
    // Reached with all on a database whose T_CLASS has no rows.
    if (AItems.Empty()) {
        PrintError(QStringLiteral("Нет выбраны записи для экспорта"));
        return false;
    }
    return true;
}

int Export(const QStringList &AArgs)
{
    QStringList files;
    QString classes;
    bool classesGiven = false;
    // --classes consumes the next argument, so even a value starting with -- is taken as the list.
    // Any other -- option is an error, and every other argument counts as a file name.
    for (int i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] == QLatin1String("--classes")) {
            if (i + 1 >= AArgs.size())
                throw TUsageError(QStringLiteral("После --classes нужен список классов"));
            classes = AArgs[++i];
            classesGiven = true;
        } else if (AArgs[i].startsWith(QLatin1String("--"))) {
            throw TUsageError(QStringLiteral("Неизвестный параметр %1").arg(AArgs[i]));
        } else {
            files << AArgs[i];
        }
    }
    if (files.size() != 2 || !classesGiven)
        throw TUsageError(QStringLiteral("Нужны файл БД, файл пакета и --classes"));
    const QString dbFile = files[0];
    // Only the package path is made absolute here; the database path goes through
    // KVCanonicalDatabasePath when the connection is attached.
    const QString packageFile = QFileInfo(files[1]).absoluteFilePath();

    // The checks run before anything is attached: the file must inspect as kvdcOk, its DBId must
    // allow export, and the package path must not be a directory. The error message gets the
    // detail on a second line when there is one.
    const TKVDatabaseFileInfo inspected = KVInspectDatabaseFile(dbFile);
    if (inspected.Result != kvdcOk) {
        PrintError(inspected.Detail.isEmpty() ? inspected.Message : inspected.Message + QLatin1Char('\n') + inspected.Detail);
        return ExitFailure;
    }
    if (!KVExportAllowed(inspected.DBId)) {
        PrintError(QStringLiteral("Экспорт данных из этой БД запрещен"));
        return ExitFailure;
    }
    if (QFileInfo(packageFile).isDir()) {
        PrintError(QStringLiteral("%1 - папка, а не файл пакета").arg(packageFile));
        return ExitFailure;
    }

    TKVConnection main;
    main.Attach(KVCanonicalDatabasePath(dbFile));
    TKVUnitOfWork mainWork(main);
    TKVDataBase dataBase;
    if (!KVReadDataBaseDescriptor(mainWork, main.FileName(), dataBase, [](const EKVError &e) { PrintError(KVErrorText(e)); }))
        return ExitFailure;
    TKVExportItemList items;
    if (!PickClasses(mainWork, dataBase.DBId(), classes, items))
        return ExitFailure;

    QDateTime moment = QDateTime::currentDateTime();
    // The moment is cut to whole seconds, so 14:05:09.731 becomes 14:05:09.
    moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
    TPrintLog log;
    TKVNoProgress progress;
    TKVConnection package;
    TKVPackageExport exporter(mainWork, dataBase, package, QStringLiteral("SYSDBA"), &progress, &log);
    const bool ok = exporter.ExportData(packageFile, moment, items);
    // Statements are cleared while the connection is still attached, and only then is it detached;
    // Import ends in the same order.
    mainWork.ClearStatements();
    main.Detach();
    if (!ok)
        PrintError(QStringLiteral("Экспорт данных завершен с ошибками"));
    return ok ? 0 : ExitFailure;
}

int Import(const QStringList &AArgs)
{
    QStringList files;
    bool test = false;
    // --test may appear anywhere among the arguments.
    for (const QString &arg : AArgs) {
        if (arg == QLatin1String("--test"))
            test = true;
        else if (arg.startsWith(QLatin1String("--")))
            throw TUsageError(QStringLiteral("Неизвестный параметр %1").arg(arg));
        else
            files << arg;
    }
    if (files.size() != 2)
        throw TUsageError(QStringLiteral("Нужны файл БД и файл пакета"));
    const QString dbFile = files[0];
    const QString packageFile = QFileInfo(files[1]).absoluteFilePath();

    const TKVDatabaseFileInfo inspected = KVInspectDatabaseFile(dbFile);
    if (inspected.Result != kvdcOk) {
        PrintError(inspected.Detail.isEmpty() ? inspected.Message : inspected.Message + QLatin1Char('\n') + inspected.Detail);
        return ExitFailure;
    }
    if (!KVImportAllowed(inspected.DBId)) {
        PrintError(QStringLiteral("Импорт данных в эту БД запрещен"));
        return ExitFailure;
    }
    // Export only refuses a directory, since it writes the package; import needs an existing
    // regular file.
    if (!QFileInfo(packageFile).isFile()) {
        PrintError(QStringLiteral("Файл пакета %1 не найден").arg(packageFile));
        return ExitFailure;
    }

    TKVConnection main;
    main.Attach(KVCanonicalDatabasePath(dbFile));
    TKVUnitOfWork mainWork(main);
    TKVDataBase dataBase;
    if (!KVReadDataBaseDescriptor(mainWork, main.FileName(), dataBase, [](const EKVError &e) { PrintError(KVErrorText(e)); }))
        return ExitFailure;
    // A read-only database is refused even with --test.
    if (dataBase.ReadOnly()) {
        PrintError(QStringLiteral("БД открыта только для чтения"));
        return ExitFailure;
    }

    TPrintLog log;
    TKVNoProgress progress;
    TKVConnection package;
    TKVPackageImport importer(mainWork, dataBase, package, QStringLiteral("SYSDBA"), &progress, &log);
    bool holdOk = false;
    // holdOk is false when the variable is unset or not an integer. A zero or negative value also
    // leaves the callback unset.
    const int holdAfter = qEnvironmentVariableIntValue("KOVRIN_IMPORT_HOLD_AFTER_BLOCKS", &holdOk);
    if (holdOk && holdAfter > 0) {
        // The callback receives the count of committed blocks. With N=3, the calls for blocks 1
        // and 2 return, and the third prints the message and then loops on pause() forever. The
        // import never goes on, and the process has to be ended from outside.
        importer.OnBlockCommitted = [holdAfter](int ABlocks) {
            if (ABlocks < holdAfter)
                return;
            PrintError(QStringLiteral("held after block %1").arg(ABlocks));
            for (;;)
                ::pause();
        };
    }
    const bool ok = importer.ImportData(packageFile, test);
    mainWork.ClearStatements();
    main.Detach();
    if (!ok)
        PrintError(QStringLiteral("Импорт данных завершен с ошибками"));
    return ok ? 0 : ExitFailure;
}

int Info(const QStringList &AArgs)
{
    // Exactly one argument is required, and it must not look like an option.
    if (AArgs.size() != 1 || AArgs[0].startsWith(QLatin1String("--")))
        throw TUsageError(QStringLiteral("Нужен файл пакета"));
    const QString file = QFileInfo(AArgs[0]).absoluteFilePath();
    if (!QFileInfo(file).isFile()) {
        PrintError(QStringLiteral("Файл пакета %1 не найден").arg(file));
        return ExitFailure;
    }
    TPrintLog log;
    TKVConnection package;
    TKVPackageInfo info;
    if (!KVReadPackageInfo(package, file, QStringLiteral("SYSDBA"), info, &log)) {
        PrintError(KVPackageCheckMessage(info));
        return ExitFailure;
    }
    // The copy text of the information window, without its runs of empty lines.
    QString text = KVPackageInfoText(info).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // After the line ends become \n, any run of three or more newlines (two or more empty lines)
    // shrinks to one empty line. Surrounding whitespace is then trimmed.
    text.replace(QRegularExpression(QStringLiteral("\n{3,}")), QStringLiteral("\n\n"));
    Print(text.trimmed());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // QCoreApplication supplies arguments(); the first entry, the program itself, is dropped
    // below.
    QCoreApplication app(argc, argv);
    // Held for the whole of main, so it is destroyed on every return path, after the command's own
    // objects.
    const TKVEngineShutdown engine;
    KVPrepareEmbeddedEngine();
    QStringList args = app.arguments().mid(1);
    // With no arguments, the usage goes to stdout and main returns ExitUsage; --help or -h prints
    // it and returns 0.
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        Print(Usage());
        return args.isEmpty() ? ExitUsage : 0;
    }
    const QString command = args.takeFirst();
    // Only TUsageError and EKVError are caught here; any other exception leaves main.
    try {
        if (command == QLatin1String("export"))
            return Export(args);
        if (command == QLatin1String("import"))
            return Import(args);
        if (command == QLatin1String("info"))
            return Info(args);
        throw TUsageError(QStringLiteral("Неизвестная команда %1").arg(command));
    } catch (const TUsageError &e) {
        PrintError(e.Message);
        PrintError(Usage());
        return ExitUsage;
    } catch (const EKVError &e) {
        PrintError(KVErrorText(e));
        return ExitFailure;
    }
}

// kovrin-schema: makes and checks Kovrin database files.
//
//   kovrin-schema create FILE --dbid N [--description TEXT] [--empty]
//   kovrin-schema demo FILE
//   kovrin-schema generate FILE --elements N [--params 10] [--dbid N] [--stock N]
//   kovrin-schema check FILE
//   kovrin-schema backup FILE [BACKUP]
//   kovrin-schema restore BACKUP NEWFILE [--no-checksum]
//
// A new file is built under a temporary name beside the target and renamed
// into place only when complete; an existing file is never overwritten.
// check ends with the result code of KVInspectDatabaseFile (0 to 10); the
// other commands with 0, 1 on an error, 64 on wrong arguments.

#include "core/KVBackup.h"
#include "core/KVProgress.h"
#include "db/KVConnection.h"
#include "db/KVEngineErrors.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVStockGenerator.h"
#include "schema/KVDemoData.h"
#include "schema/KVSchema.h"
#include "schema/KVStarterData.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <cstdio>

namespace {

// 64 is the usage-error code of the BSD sysexits convention; check returns its own codes instead.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 64;
// The DBID that generate uses when --dbid is not given.
constexpr quint32 DefaultGenerateDBId = 1011;
// The upper bounds passed to Count; a larger value is a usage error.
constexpr int MaxElementTypes = 1000000;
constexpr int MaxStockItems = 1000000;
constexpr int MaxParamsPerType = 100;

// The UTF-8 bytes are written straight to stdout, and every line is flushed, so log lines of a
// long backup appear as they come.
void Print(const QString &AText)
{
    const QByteArray bytes = (AText + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Not flushed here: stderr is not fully buffered in standard C.
void PrintError(const QString &AText)
{
    const QByteArray bytes = (AText + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QString Usage()
{
    return QStringLiteral(
        "Использование:\n"
        "  kovrin-schema create ФАЙЛ --dbid N [--description ТЕКСТ] [--empty]\n"
        "      создать базу данных с идентификатором N и начальными данными\n"
        "      (единицы, корпуса, классы с базовыми параметрами, места хранения);\n"
        "      с --empty - пустую базу данных, только структуру\n"
        "  kovrin-schema demo ФАЙЛ\n"
        "      создать демонстрационную базу данных (DBID 1000)\n"
        "  kovrin-schema generate ФАЙЛ --elements N [--params 10] [--dbid N] [--stock N]\n"
        "      создать базу данных с N типами элементов (и с --stock N элементами в\n"
        "      наличии) для проверки производительности\n"
        "  kovrin-schema check ФАЙЛ\n"
        "      проверить файл базы данных; код завершения:\n"
        "       0 - годна, 1 - файл не найден, 2 - неизвестный тип или повреждена,\n"
        "       3 - неподдерживаемая версия, 4 - заблокирована файлом блокировки (.dblock),\n"
        "       5 - открыта другой программой, 6 - нет прав на чтение или запись,\n"
        "       7 - носитель только для чтения, 8 - непригодна папка файлов блокировки\n"
        "       (FIREBIRD_LOCK), 9 - файл исчез или обрезан, 10 - другая ошибка сервера\n"
        "  kovrin-schema backup ФАЙЛ [КОПИЯ.fbk]\n"
        "      записать резервную копию базы данных (по умолчанию в папку Backup рядом\n"
        "      с файлом, с именем базы данных и моментом: ИМЯ_ГГГГ-ММ-ДД_ЧЧММ.fbk);\n"
        "      база данных на сервере (сервер:/путь, сервер/порт:/путь) копируется\n"
        "      сервером на этот компьютер (по умолчанию в ~/.local/share/kovrin/Backup),\n"
        "      имя пользователя и пароль берутся из ISC_USER и ISC_PASSWORD;\n"
        "      рядом с копией записывается её контрольная сумма КОПИЯ.fbk.sha256\n"
        "  kovrin-schema restore КОПИЯ.fbk НОВЫЙ_ФАЙЛ [--no-checksum]\n"
        "      восстановить базу данных из резервной копии в новый локальный файл;\n"
        "      копия сверяется с файлом КОПИЯ.fbk.sha256, копия без него\n"
        "      восстанавливается только с --no-checksum\n"
        "  kovrin-schema --help\n"
        "      показать эту справку\n"
        "Существующий файл никогда не перезаписывается. Код завершения create, demo,\n"
        "generate, backup и restore: 0 - выполнено, 1 - ошибка, 64 - неверные аргументы.");
}

// Thrown for wrong arguments; main prints its message followed by the usage text and returns 64.
class TUsageError
{
public:
    explicit TUsageError(QString AMessage) : Message(std::move(AMessage)) {}
    QString Message;
};

// The arguments after the command: one file name and "--name value" options
// (also "--name=value"), each allowed at most once and only if listed.
struct TArguments
{
    QString File;
    QMap<QString, QString> Options;

    TArguments(const QStringList &AArgs, const QStringList &AAllowed)
    {
        for (int i = 0; i < AArgs.size(); ++i) {
            const QString &arg = AArgs[i];
            if (arg.startsWith(QLatin1String("--"))) {
                QString name = arg;
                QString value;
                bool hasValue = false;
                // Arguments start with "--", so a found "=" sits at index 2 or later: "--dbid=5"
                // gives the name "--dbid" and the value "5".
                const int equals = arg.indexOf(QLatin1Char('='));
                if (equals > 0) {
                    name = arg.left(equals);
                    value = arg.mid(equals + 1);
                    hasValue = true;
                }
                if (!AAllowed.contains(name))
                    throw TUsageError(QStringLiteral("Неизвестный параметр: %1").arg(name));
                if (Options.contains(name))
                    throw TUsageError(QStringLiteral("Параметр %1 указан дважды").arg(name));
                if (!hasValue) {
                    if (i + 1 >= AArgs.size())
                        throw TUsageError(QStringLiteral("Для параметра %1 не указано значение").arg(name));
                    // The next argument is taken verbatim, even when it starts with "--":
                    // "--description --x" gives the description "--x".
                    value = AArgs[++i];
                }
                Options.insert(name, value);
            } else if (File.isEmpty()) {
                // The first argument that is not an option is the file; a second one is an error.
                File = arg;
            } else {
                throw TUsageError(QStringLiteral("Лишний аргумент: %1").arg(arg));
            }
        }
        // Every command that uses TArguments needs a file.
        if (File.isEmpty())
            throw TUsageError(QStringLiteral("Не указан файл базы данных"));
    }

    // Parses as unsigned 64 bits and then checks the 32-bit range: " 7 " gives 7, "4294967296" is
    // rejected.
    quint32 DBId(const QString &AName, bool ARequired, quint32 ADefault) const
    {
        if (!Options.contains(AName)) {
            if (ARequired)
                throw TUsageError(QStringLiteral("Не указан обязательный параметр %1").arg(AName));
            return ADefault;
        }
        bool ok = false;
        const QString text = Options.value(AName).trimmed();
        const qulonglong value = text.toULongLong(&ok);
        // The explicit check refuses a leading "+", which toULongLong would accept.
        if (!ok || text.startsWith(QLatin1Char('+')) || value > 0xFFFFFFFFull)
            throw TUsageError(QStringLiteral("Неверное значение DBID: %1 (нужно целое число от 0 до 4294967295)")
                                  .arg(Options.value(AName)));
        return quint32(value);
    }

    // A value that is given must lie in AMin to AMax inclusive; the default of an absent option is
    // returned unchecked.
    int Count(const QString &AName, bool ARequired, int ADefault, int AMin, int AMax) const
    {
        if (!Options.contains(AName)) {
            if (ARequired)
                throw TUsageError(QStringLiteral("Не указан обязательный параметр %1").arg(AName));
            return ADefault;
        }
        bool ok = false;
        const int value = Options.value(AName).trimmed().toInt(&ok);
        if (!ok || value < AMin || value > AMax)
            // One pass over the placeholders: the value is the user's text
            // and may hold "%1" itself.
            throw TUsageError(QStringLiteral("Неверное значение параметра %1: %2 (нужно целое число от %3 до %4)")
                                  .arg(AName, Options.value(AName), QString::number(AMin), QString::number(AMax)));
        return value;
    }
};

// 1234 milliseconds give "1,23".
QString Seconds(qint64 AMilliseconds)
{
    // Messages are Russian, and so is their decimal comma.
    return QString::number(double(AMilliseconds) / 1000.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Attaches to the new file once more and counts the rows of each required table in one
// transaction, printing only the tables that have rows.
void PrintRowCounts(const QString &AFileName)
{
    TKVConnection connection;
    connection.Attach(AFileName);
    connection.Transaction().Start(true);
    for (const QString &table : KVRequiredTableNames()) {
        TKVQuery count(connection, QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(table));
        count.Open();
        const qint64 rows = count.AsInt(QStringLiteral("N"));
        if (rows > 0)
            Print(QStringLiteral("  %1 %2").arg(table + QLatin1Char(':'), -20).arg(rows));
    }
    connection.Transaction().Commit();
    connection.Detach();
}

// Builds either the bare structure (--empty) or a database with starter data, with the DBID --dbid
// requires and an optional description.
int Create(QStringList AArgs)
{
    // --empty is a flag: it takes no value.
    const int empty = int(AArgs.removeAll(QStringLiteral("--empty")));
    if (empty > 1)
        throw TUsageError(QStringLiteral("Параметр --empty указан дважды"));
    const TArguments args(AArgs, {QStringLiteral("--dbid"), QStringLiteral("--description")});
    // The option is required, so the default 0 is never returned.
    const quint32 dbid = args.DBId(QStringLiteral("--dbid"), true, 0);
    const QString description = args.Options.value(QStringLiteral("--description"));
    if (empty) {
        KVCreateDatabase(args.File, dbid, description);
        Print(QStringLiteral("Создана пустая база данных %1 (DBID %2)").arg(args.File, QString::number(dbid)));
        return 0;
    }
    KVCreateUserDatabase(args.File, dbid, description);
    Print(QStringLiteral("Создана база данных %1 (DBID %2) с начальными данными").arg(args.File, QString::number(dbid)));
    PrintRowCounts(args.File);
    return 0;
}

int Demo(const QStringList &AArgs)
{
    // No options are allowed: only the file.
    const TArguments args(AArgs, {});
    QElapsedTimer timer;
    timer.start();
    // The demo data is filled through the callback passed to KVCreateDatabase; the timer covers
    // the creation and the filling.
    KVCreateDatabase(args.File, KVDemoDBId, KVDemoDescription(), KVFillDemoDatabase);
    Print(QStringLiteral("Создана демонстрационная база данных %1 за %2 с").arg(args.File, Seconds(timer.elapsed())));
    PrintRowCounts(args.File);
    return 0;
}

int Generate(const QStringList &AArgs)
{
    const TArguments args(AArgs, {QStringLiteral("--elements"), QStringLiteral("--params"), QStringLiteral("--dbid"),
                                  QStringLiteral("--stock")});
    // --elements is required and lies in 1 to 1000000; --stock defaults to 0 and --params to 10.
    const int elements = args.Count(QStringLiteral("--elements"), true, 0, 1, MaxElementTypes);
    const int stock = args.Count(QStringLiteral("--stock"), false, 0, 0, MaxStockItems);
    const int params = args.Count(QStringLiteral("--params"), false, 10, 0, MaxParamsPerType);
    const quint32 dbid = args.DBId(QStringLiteral("--dbid"), false, DefaultGenerateDBId);
    QElapsedTimer timer;
    timer.start();
    TKVGenerateStats stats;
    TKVGenerateStockStats stockStats;
    qint64 fillTime = 0;
    KVCreateDatabase(args.File, dbid, QStringLiteral("Сгенерированный каталог: %1 типов элементов").arg(elements),
                     [&](TKVConnection &AConnection) {
                         QElapsedTimer fill;
                         fill.start();
                         stats = KVGenerateCatalogue(AConnection, elements, params);
                         // With no stock requested stockStats stays default-constructed and is not
                         // printed.
                         if (stock > 0)
                             stockStats = KVGenerateStock(AConnection, stock);
                         fillTime = fill.elapsed();
                     });
    Print(QStringLiteral("Создана база данных %1 (DBID %2)").arg(args.File, QString::number(dbid)));
    Print(QStringLiteral("Классов: %1, базовых параметров: %2, единиц: %3, корпусов: %4, производителей: %5")
              .arg(stats.Classes).arg(stats.BaseParams).arg(stats.Units).arg(stats.Cases).arg(stats.Makers));
    Print(QStringLiteral("Типов элементов: %1, параметров: %2").arg(stats.ElementTypes).arg(stats.Params));
    if (stock > 0)
        Print(QStringLiteral("Мест хранения: %1, элементов в наличии: %2").arg(stockStats.Storages).arg(stockStats.Items));
    Print(QStringLiteral("Заполнение: %1 с, всего: %2 с").arg(Seconds(fillTime), Seconds(timer.elapsed())));
    return 0;
}

int Check(const QStringList &AArgs)
{
    const TArguments args(AArgs, {});
    const TKVDatabaseFileInfo info = KVInspectDatabaseFile(args.File);
    Print(QStringLiteral("Файл: %1").arg(args.File));
    // The DBID, description and structure version are printed only for a usable file and for one
    // whose version is unsupported.
    if (info.Result == kvdcOk || info.Result == kvdcUnsupportedVersion) {
        Print(QStringLiteral("DBID: %1").arg(info.HasDBId ? QString::number(info.DBId) : QStringLiteral("не задан")));
        Print(QStringLiteral("Описание: %1").arg(info.Description));
        Print(QStringLiteral("Версия структуры: %1.%2.%3")
                  .arg(info.MajorVersion).arg(info.MinorVersion).arg(info.BuildVersion));
    }
    if (!info.Detail.isEmpty())
        Print(QStringLiteral("Подробности: %1").arg(info.Detail));
    Print(info.Result == kvdcOk ? QStringLiteral("База данных пригодна для работы") : info.Message);
    // The result code is the exit code, from 0 to 10 as the usage text lists them.
    return info.Result;
}

// Prints the lines of the engine's backup service.
class TPrintLog : public IKVLog
{
public:
    // Each log line goes through Print, so it is flushed at once.
    void AddLogLine(const QString &ALine) override { Print(ALine); }
};

// The file arguments of backup and restore: AMin to AMax names, and no
// options but the flags listed in AFlags (those found are taken out of
// AArgs into AFound).
QStringList FileArguments(QStringList AArgs, int AMin, int AMax, const QStringList &AFlags = {},
                          QStringList *AFound = nullptr)
{
    // The flags are taken out first, so the loop below sees only file names; "restore a.fbk b.fdb
    // --no-checksum" leaves two files and puts the flag in AFound.
    for (const QString &flag : AFlags) {
        const int count = int(AArgs.removeAll(flag));
        if (count > 1)
            throw TUsageError(QStringLiteral("Параметр %1 указан дважды").arg(flag));
        if (count == 1 && AFound)
            *AFound << flag;
    }
    // Any other option is refused, including ones that take a value.
    for (const QString &arg : AArgs) {
        if (arg.startsWith(QLatin1String("--")))
            throw TUsageError(QStringLiteral("Неизвестный параметр: %1").arg(arg));
    }
    if (AArgs.size() < AMin)
        throw TUsageError(AMin == 1 ? QStringLiteral("Не указан файл базы данных")
                                    : QStringLiteral("Не указаны файл резервной копии и новый файл базы данных"));
    if (AArgs.size() > AMax)
        throw TUsageError(QStringLiteral("Лишний аргумент: %1").arg(AArgs.at(AMax)));
    return AArgs;
}

// Writes a backup to the given file or to the default folder under a name made from the current
// moment, and reports the time taken.
int Backup(const QStringList &AArgs)
{
    const QStringList files = FileArguments(AArgs, 1, 2);
    TPrintLog log;
    QElapsedTimer timer;
    timer.start();
    // A database on a server is backed up by the server with the login the
    // client library takes from the environment, and streamed here.
    TKVServerLogin login;
    // A local database keeps an empty login; both variables must be set for a server database,
    // else the EFileError gives exit code 1.
    if (KVIsServerDatabase(files.at(0))) {
        login.UserName = qEnvironmentVariable("ISC_USER");
        login.Password = qEnvironmentVariable("ISC_PASSWORD");
        if (login.UserName.isEmpty() || login.Password.isEmpty())
            throw EFileError(QStringLiteral("Для базы данных на сервере укажите имя пользователя и пароль в "
                                            "переменных окружения ISC_USER и ISC_PASSWORD."));
    }
    QString target;
    if (files.size() == 2) {
        target = files.at(1);
        KVBackupDataBaseTo(files.at(0), target, nullptr, &log, login);
    } else {
        target = KVBackupDataBase(files.at(0), KVDefaultBackupFolder(files.at(0)), false, nullptr, &log,
                                  QDateTime::currentDateTime(), login);
    }
    Print(QStringLiteral("Резервная копия %1 записана за %2 с").arg(target, Seconds(timer.elapsed())));
    return 0;
}

// Restores a backup into a new local file; the checksum check is skipped only with --no-checksum.
int Restore(const QStringList &AArgs)
{
    const QString noChecksum = QStringLiteral("--no-checksum");
    QStringList flags;
    const QStringList files = FileArguments(AArgs, 2, 2, {noChecksum}, &flags);
    TPrintLog log;
    QElapsedTimer timer;
    timer.start();
    // The tool asks nothing: a backup without its checksum is restored only
    // when the command line says so.
    if (!flags.contains(noChecksum) && !QFileInfo::exists(KVBackupChecksumFileName(files.at(0)))
        && QFileInfo(files.at(0)).isFile())
        throw EFileError(QStringLiteral("Рядом с резервной копией %1 нет файла контрольной суммы %2: нельзя "
                                        "проверить, что копия не повреждена. Чтобы восстановить её всё равно, "
                                        "добавьте %3.")
                             .arg(files.at(0), KVBackupChecksumFileName(files.at(0)), noChecksum));
    // Without the flag the options are default-constructed.
    KVRestoreDataBase(files.at(0), files.at(1), QString(), flags.contains(noChecksum) ? kvroNoChecksum : TKVRestoreOptions(),
                      nullptr, &log);
    Print(QStringLiteral("База данных %1 восстановлена за %2 с").arg(files.at(1), Seconds(timer.elapsed())));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Constructed before any command runs and destroyed on every return path of main.
    const TKVEngineShutdown engine;
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        PrintError(QStringLiteral("Не указана команда\n") + Usage());
        return ExitUsage;
    }
    const QString command = args.takeFirst();
    // Help is recognised in three spellings as the first argument.
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        Print(Usage());
        return 0;
    }
    try {
        // --help after a command prints the usage before the other arguments are parsed, so it
        // wins even over invalid ones.
        if (args.contains(QStringLiteral("--help"))) {
            Print(Usage());
            return 0;
        }
        if (command == QLatin1String("create"))
            return Create(args);
        if (command == QLatin1String("demo"))
            return Demo(args);
        if (command == QLatin1String("generate"))
            return Generate(args);
        if (command == QLatin1String("check"))
            return Check(args);
        if (command == QLatin1String("backup"))
            return Backup(args);
        if (command == QLatin1String("restore"))
            return Restore(args);
        // An unknown command is a usage error: the message, the usage text and exit code 64.
        throw TUsageError(QStringLiteral("Неизвестная команда: %1").arg(command));
    } catch (const TUsageError &e) {
        PrintError(e.Message + QLatin1Char('\n') + Usage());
        return ExitUsage;
    } catch (const EKVError &e) {
        PrintError(QStringLiteral("Ошибка: %1").arg(KVErrorText(e)));
        return ExitFailure;
    }
}

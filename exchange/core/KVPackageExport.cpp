/*
 * Writes an exchange package from the connected database into a part file beside the target, and
 * renames that part over the target only when every step succeeded. Each group of rows is copied
 * in its own stage: a read-only unit of work on the database with a read-write unit on the package
 * nested inside it. An error in either unit rolls back that stage's package rows and clears
 * FResult through LogError, while later stages still run. Classes and their ancestors in this
 * database are gathered first; the element types written into FElementTypes then drive the
 * parameter, pin and analog stages.
 */
#include "exchange/core/KVPackageExport.h"

#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "exchange/core/KVPackage.h"
#include "model/DataBase.h"
#include "model/Errors.h"
#include "model/KVTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

// Wraps the key pair and kind in a new index record for AppendRecord and returns what AppendRecord
// answers.
int TKVExportItemList::AddData(quint32 ADBId, quint32 AId, TKVItemType AItemType)
{
    return AppendRecord(new TKVExportItemIndexData{ADBId, AId, AItemType});
}

namespace {

// Gives a two-digit day and month, a four-digit year, an underscore, then a 24-hour hour and
// minute with no seconds, so two exports of one database in the same minute get the same stamp.
QString MomentStamp(const QDateTime &AMoment)
{
    return AMoment.toString(QStringLiteral("ddMMyyyy_hhmm"));
}

// How a column travels from the database into the package.
enum TColumnRule { crValue, crInteger, crRefDBId, crRefId };

// An INSERT into the package with the columns of a SELECT of the database,
// its parameters named VAR_ and the column; the rules are resolved once.
class TRowCopier
{
public:
    // Goes through the source's columns in order and records, for each one, the upper-cased name,
    // its :VAR_ parameter, the field handle, a binding rule and a partner index. For example,
    // UNITDBID gets crRefDBId with the index of UNITID as its partner, and UNITID gets crRefId
    // with the index of UNITDBID. Every column the SELECT returns becomes a column of the INSERT.
    TRowCopier(TKVQuery &ASource, const QString &ATable) : FSource(ASource)
    {
        QStringList columns;
        QStringList params;
        const int count = ASource.FieldCount();
        for (int i = 0; i < count; ++i) {
            // Upper-casing makes both the rule matching below and the parameter names independent
            // of the case the engine reports names in.
            const QString name = ASource.FieldName(i).toUpper();
            columns << name;
            params << QStringLiteral(":VAR_") + name;
            FParams.push_back(QStringLiteral("VAR_") + name);
            FFields.push_back(ASource.Field(name));
            TColumnRule rule = crValue;
            int partner = -1;
            // These two columns are read with AsInt and bound as integers instead of passing on
            // the source's variant.
            if (name == QLatin1String("V_FLAG") || name == QLatin1String("V_PINCOUNT"))
                rule = crInteger;
            // A name can equal at most one of the ten prefix forms, so whichever branch matches
            // gives the rule; all other names keep crValue and partner -1.
            for (const char *ref : {"PARENT", "UNIT", "CASE", "MAKER", "BASEPARAM"}) {
                const QString prefix = QLatin1String(ref);
                if (name == prefix + QLatin1String("DBID")) {
                    rule = crRefDBId;
                    partner = ASource.FieldIndex(prefix + QLatin1String("ID"));
                } else if (name == prefix + QLatin1String("ID")) {
                    rule = crRefId;
                    partner = ASource.FieldIndex(prefix + QLatin1String("DBID"));
                }
            }
            FRules.push_back(rule);
            FPartners.push_back(partner);
        }
        // The table is one of the package's fixed names; the columns come
        // from the program's own SELECT texts.
        FInsertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(ATable, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    }

    const QString &InsertSql() const { return FInsertSql; }

    // Writes the current row of the source with AInsert.
    void Copy(TKVQuery &AInsert) const
    {
        // Binds every parameter from the row the source is on now, following the rules fixed in
        // the constructor, and then executes the insert once.
        for (size_t i = 0; i < FFields.size(); ++i) {
            const TKVField field = FFields[i];
            switch (FRules[i]) {
            case crInteger:
                AInsert.SetInt(FParams[i], FSource.AsInt(field));
                break;
            case crRefDBId:
            case crRefId: {
                // A reference without a target travels as two NULLs.
                const int partner = FPartners[i];
                // A pair is nulled as a whole. UNITDBID 7 with a NULL UNITID writes NULL into both
                // columns rather than 7 and NULL, and a partner index below 0 means only the
                // column's own value is looked at.
                const bool none = FSource.IsNull(field)
                    || (partner >= 0 && FSource.Value(partner).isNull());
                if (none)
                    AInsert.SetNull(FParams[i]);
                else
                    AInsert.SetInt(FParams[i], FSource.AsInt(field));
                break;
            }
            case crValue:
                // The variant passes on the source's NULL or value unchanged.
                AInsert.SetValue(FParams[i], FSource.AsVariant(field));
                break;
            }
        }
        AInsert.Execute();
    }

private:
    // Held by reference: the query must outlive the copier and stay open, positioned on the row,
    // whenever Copy runs.
    TKVQuery &FSource;
    QString FInsertSql;
    std::vector<QString> FParams;
    std::vector<TKVField> FFields;
    std::vector<TColumnRule> FRules;
    std::vector<int> FPartners;
};

// Copies every row of the opened source query; answers the number copied.
// AEachRow runs after each row is written.
int CopyRows(TKVQuery &ASource, TKVWork &APackage, const QString &ATable,
             const std::function<void(TKVQuery &)> &AEachRow = {})
{
    // An empty source prepares no INSERT at all, so a lookup that finds nothing costs no statement
    // in the package.
    if (ASource.Eof())
        return 0;
    TRowCopier copier(ASource, ATable);
    // One prepared insert is reused for every row of this call; a later call on the same source
    // builds a new copier.
    TKVQuery &insert = APackage.Query(copier.InsertSql());
    int count = 0;
    for (; !ASource.Eof(); ASource.Next()) {
        copier.Copy(insert);
        ++count;
        // The callback sees the source still on the row just written, before Next moves it.
        if (AEachRow)
            AEachRow(ASource);
    }
    return count;
}

// Parameters must be set before the call. It reads the first column of the first row and answers 0
// when the result has no rows, closing the query in both cases.
qint64 Count(TKVQuery &AQuery)
{
    AQuery.Open();
    const qint64 count = AQuery.Eof() ? 0 : AQuery.Value(0).toLongLong();
    AQuery.Close();
    return count;
}

} // namespace

// Resets ADataBase to disconnected, then connects it to AFileName, and loads every SYS_VAR row
// into it inside one read-only work. V_INTEGER is narrowed to qint32. The answer is the work's own
// answer, and errors go to AOnError.
bool KVReadDataBaseDescriptor(TKVUnitOfWork &AWork, const QString &AFileName, TKVDataBase &ADataBase,
                              const std::function<void(const EKVError &)> &AOnError)
{
    ADataBase.SetDisconnectedState();
    ADataBase.SetConnectedState(AFileName);
    return AWork.Run(
        TKVWorkMode::ReadOnly,
        [&](TKVWork &AW) {
            TKVQuery &query = AW.Query(QStringLiteral(
                "SELECT ID, S_PARAM, V_INTEGER, V_FLOAT, V_STRING, V_TIMESTAMP FROM SYS_VAR"));
            for (query.Open(); !query.Eof(); query.Next())
                ADataBase.AddSysVar(query.AsUInt(QStringLiteral("ID")), query.AsString(QStringLiteral("S_PARAM")),
                                    qint32(query.AsInt(QStringLiteral("V_INTEGER"))),
                                    query.AsDouble(QStringLiteral("V_FLOAT")),
                                    query.AsString(QStringLiteral("V_STRING")),
                                    query.AsDateTime(QStringLiteral("V_TIMESTAMP")));
        },
        AOnError);
}

QString KVExportPackageBaseName(quint32 ADBId, const QDateTime &AMoment)
{
    // Shares the stamp with the log name, so DBID 12 yields "PackDB12_" and "LogDB12_" followed by
    // the same stamp for one export.
    return QStringLiteral("PackDB%1_%2").arg(ADBId).arg(MomentStamp(AMoment));
}

QString KVExportLogBaseName(quint32 ADBId, const QDateTime &AMoment)
{
    return QStringLiteral("LogDB%1_%2").arg(ADBId).arg(MomentStamp(AMoment));
}

QString KVExportTemporaryName(const QString &AFileName)
{
    // The part is hidden by a leading dot and lives in the target's own folder, so the final
    // rename never leaves it. Target "dir/PackDB12.fdb" in process 4100 gives
    // "dir/.PackDB12.fdb.4100.part".
    const QFileInfo info(AFileName);
    return info.dir().filePath(QStringLiteral(".%1.%2.part").arg(info.fileName()).arg(QCoreApplication::applicationPid()));
}

// Keeps references to the works, database and package connection, which must outlive the object;
// progress and log may be null because every use is checked first.
TKVPackageExport::TKVPackageExport(TKVUnitOfWork &AMainWork, const TKVDataBase &ADataBase, TKVConnection &APackage,
                                   const QString &AUserName, IKVProgress *AProgress, IKVLog *ALog)
    : FMainWork(AMainWork), FDataBase(ADataBase), FPackage(APackage), FUserName(AUserName), FProgress(AProgress),
      FLog(ALog)
{
}

TKVPackageExport::~TKVPackageExport() = default;

void TKVPackageExport::Log(const QString &ALine)
{
    // Without a log, lines are dropped silently.
    if (FLog)
        FLog->AddLogLine(ALine);
}

// Any logged error marks the whole export failed, so ExportData later removes the part instead of
// renaming it.
void TKVPackageExport::LogError(const QString &AMessage, const QString &AKind)
{
    Log(QStringLiteral("Error %1 in class %2").arg(AMessage, AKind));
    FResult = false;
}

// Announces the caption through OnStage only when both are set; an empty caption runs silently.
// Errors of either unit of work go through LogError. The answer is whether the package unit
// succeeded.
bool TKVPackageExport::Stage(const QString &ACaption, const TStageBody &ABody)
{
    if (!ACaption.isEmpty() && OnStage)
        OnStage(ACaption);
    const TKVWorkErrorFunc onError = [this](const EKVError &e) { LogError(e.Message(), e.Kind()); };
    TKVUnitOfWork packageWork(FPackage);
    bool ok = false;
    // The package side runs inside the database side, so that an error of
    // either rolls back the package's rows of the stage.
    FMainWork.Run(
        TKVWorkMode::ReadOnly,
        [&](TKVWork &ASource) {
            // ok stays false when the database unit fails before the body runs, so callers treat
            // that stage as not written.
            ok = packageWork.Run(TKVWorkMode::ReadWrite, [&](TKVWork &APackage) { ABody(ASource, APackage); },
                                 onError);
        },
        onError);
    packageWork.ClearStatements();
    return ok;
}

// Detaches any earlier attachment, creates the file, detaches, and attaches again with the user's
// name. ATarget appears only in the log, so the log names the final file, not the part. Any engine
// error is logged and answers false.
bool TKVPackageExport::CreatePackage(const QString &AFileName, const QString &ATarget)
{
    try {
        if (FPackage.Connected())
            FPackage.Detach();
        FPackage.Create(AFileName, 8192, false);
        FPackage.Detach();
        Log(QStringLiteral("Создание пакета \"%1\";").arg(ATarget));
        FPackage.Attach(AFileName, FUserName);
        return true;
    } catch (const EKVError &e) {
        LogError(e.Message(), e.Kind());
        return false;
    }
}

// The three inserts differ only in which of V_STRING and V_TIMESTAMP are bound and which are
// written as NULL; V_FLOAT is always NULL. IDs count up from 1 in writing order: PACKAGEINFO 1,
// the versions 2 to 4, then relations. With two imported packages and one update, the DBRELATION
// rows get 5 and 6 and the update gets 7.
void TKVPackageExport::WriteServiceRows(TKVWork &APackage, const QDateTime &AMoment)
{
    TKVQuery &full = APackage.Query(QStringLiteral(
        "INSERT INTO SYS_VAR (ID, S_PARAM, V_INTEGER, V_FLOAT, V_STRING, V_TIMESTAMP) VALUES (:VAR_ID, "
        ":VAR_S_PARAM, :VAR_V_INTEGER, NULL, :VAR_V_STRING, :VAR_V_TIMESTAMP)"));
    TKVQuery &number = APackage.Query(QStringLiteral(
        "INSERT INTO SYS_VAR (ID, S_PARAM, V_INTEGER, V_FLOAT, V_STRING, V_TIMESTAMP) VALUES (:VAR_ID, "
        ":VAR_S_PARAM, :VAR_V_INTEGER, NULL, NULL, NULL)"));
    TKVQuery &text = APackage.Query(QStringLiteral(
        "INSERT INTO SYS_VAR (ID, S_PARAM, V_INTEGER, V_FLOAT, V_STRING, V_TIMESTAMP) VALUES (:VAR_ID, "
        ":VAR_S_PARAM, :VAR_V_INTEGER, NULL, :VAR_V_STRING, NULL)"));
    int id = 0;
    auto write = [&](TKVQuery &AQuery, const char *AName, qint64 AValue, const QString *AText,
                     const QDateTime *AMomentValue) {
        AQuery.SetInt(QStringLiteral("VAR_ID"), ++id);
        AQuery.SetText(QStringLiteral("VAR_S_PARAM"), QLatin1String(AName));
        AQuery.SetInt(QStringLiteral("VAR_V_INTEGER"), AValue);
        if (AText)
            AQuery.SetTextOrNull(QStringLiteral("VAR_V_STRING"), *AText);
        if (AMomentValue) {
            // A zero moment is stored as NULL rather than as a timestamp.
            if (KVIsZeroMoment(*AMomentValue))
                AQuery.SetNull(QStringLiteral("VAR_V_TIMESTAMP"));
            else
                AQuery.SetDateTime(QStringLiteral("VAR_V_TIMESTAMP"), *AMomentValue);
        }
        AQuery.Execute();
    };
    const QString description = FDataBase.Description();
    // PACKAGEINFO carries this database's DBID in V_INTEGER, its description, and AMoment as the
    // export moment.
    write(full, "PACKAGEINFO", FDataBase.DBId(), &description, &AMoment);
    write(number, "MAJORVERSION", KVPackageMajorVersion, nullptr, nullptr);
    write(number, "MINORVERSION", KVPackageMinorVersion, nullptr, nullptr);
    write(number, "BUILDVERSION", KVPackageBuildVersion, nullptr, nullptr);
    for (const TKVDataBasePackageImported &imported : FDataBase.PackagesImported())
        write(full, "DBRELATION", imported.PackageDBId, &imported.Description, &imported.ExportDateTime);
    for (const TKVDataBaseSysUpdate &update : FDataBase.DBSysUpdates())
        write(text, "DBSYSUPDATERELATION", update.Version(), &update.SysUpdVersionStr, nullptr);
}

// The first pass collects, without duplicates, each selected class that exists, followed by its
// ancestors upward. The second pass copies each collected row in that order, so a class is written
// before the ancestors collected after it.
void TKVPackageExport::ExportClasses(TKVWork &ASource, TKVWork &APackage, const TKVExportItemList &AItems)
{
    const quint32 dbId = FDataBase.DBId();
    TKVExportItemList classes;
    TKVQuery &picked = ASource.Query(QStringLiteral(
        "SELECT FIRST 1 SKIP 0 PARENTDBID, PARENTID FROM T_CLASS WHERE DBID = :VAR_DBID AND ID = :VAR_ID;"));
    TKVQuery &parent = ASource.Query(QStringLiteral(
        "SELECT FIRST 1 SKIP 0 DBID, ID, PARENTDBID, PARENTID FROM T_CLASS WHERE DBID = :VAR_DBID AND ID = :VAR_ID;"));
    for (int i = 0; i < AItems.Count(); ++i) {
        const TKVExportItemIndexData *item = AItems.Items(i);
        picked.SetInt(QStringLiteral("VAR_DBID"), item->DBId);
        picked.SetInt(QStringLiteral("VAR_ID"), item->Id);
        picked.Open();
        // A selected key with no class row is skipped, and no ancestors are walked for it.
        if (picked.Eof()) {
            picked.Close();
            continue;
        }
        if (!classes.ExistsItemByPKey(item->DBId, item->Id))
            classes.AddData(item->DBId, item->Id, itClass);
        quint32 parentDBId = picked.AsUInt(QStringLiteral("PARENTDBID"));
        quint32 parentId = picked.AsUInt(QStringLiteral("PARENTID"));
        picked.Close();
        // Ancestors travel while they belong to this database; a loop in a
        // damaged tree ends at the first class met twice.
        while (parentId != 0 && parentDBId == dbId) {
            parent.SetInt(QStringLiteral("VAR_DBID"), parentDBId);
            parent.SetInt(QStringLiteral("VAR_ID"), parentId);
            parent.Open();
            if (parent.Eof()) {
                parent.Close();
                break;
            }
            // A parent already collected had its own ancestors walked before, or closes a loop, so
            // the walk ends after reading it.
            const bool seen = classes.ExistsItemByPKey(parentDBId, parentId);
            if (!seen)
                classes.AddData(parentDBId, parentId, itClass);
            const quint32 nextDBId = parent.AsUInt(QStringLiteral("PARENTDBID"));
            const quint32 nextId = parent.AsUInt(QStringLiteral("PARENTID"));
            parent.Close();
            if (seen)
                break;
            parentDBId = nextDBId;
            parentId = nextId;
        }
    }
    // When no selected class exists, the stage writes nothing and logs nothing.
    if (classes.Empty())
        return;
    Log(QStringLiteral("Классов для экспорта: %1;").arg(classes.Count()));
    if (FProgress)
        FProgress->InitProgress(0, classes.Count(), witCreating, 0);
    TKVQuery &row = ASource.Query(QStringLiteral(
        "SELECT FIRST 1 SKIP 0 DBID, ID, PARENTDBID, PARENTID, S_NAME, S_DESCRIPTION, ICONID, V_FLAG, C_TIMESTAMP, "
        "U_TIMESTAMP FROM T_CLASS WHERE DBID = :VAR_DBID AND ID = :VAR_ID;"));
    int written = 0;
    for (int i = 0; i < classes.Count(); ++i) {
        const TKVExportItemIndexData *item = classes.Items(i);
        row.SetInt(QStringLiteral("VAR_DBID"), item->DBId);
        row.SetInt(QStringLiteral("VAR_ID"), item->Id);
        row.Open();
        // Each lookup is FIRST 1, so every class adds 0 or 1 to the total.
        written += CopyRows(row, APackage, QStringLiteral("T_CLASS"));
        row.Close();
        if (FProgress)
            FProgress->ChangeProgress(i + 1);
    }
    // FClasses counts rows actually written, which is the number the log reports.
    FClasses = written;
    Log(QStringLiteral("Всего экспортировано классов: %1;").arg(written));
}

// Runs ASelect once for each element type collected. It binds VAR_ plus AKeyPrefix plus DBID and
// ID, so with prefix ELEMENTTYPE the SELECT must use :VAR_ELEMENTTYPEDBID and :VAR_ELEMENTTYPEID.
// ATotalLine must hold %1, and it is logged only when some row was copied.
void TKVPackageExport::ExportPerElementType(TKVWork &ASource, TKVWork &APackage, const QString &ASelect,
                                            const QString &ATable, const QString &AKeyPrefix,
                                            const QString &ATotalLine)
{
    TKVQuery &rows = ASource.Query(ASelect);
    const QString dbIdParam = QStringLiteral("VAR_") + AKeyPrefix + QStringLiteral("DBID");
    const QString idParam = QStringLiteral("VAR_") + AKeyPrefix + QStringLiteral("ID");
    if (FProgress)
        FProgress->InitProgress(0, FElementTypes.Count(), witCreating, 0);
    int total = 0;
    for (int i = 0; i < FElementTypes.Count(); ++i) {
        const TKVExportItemIndexData *type = FElementTypes.Items(i);
        rows.SetInt(dbIdParam, type->DBId);
        rows.SetInt(idParam, type->Id);
        rows.Open();
        total += CopyRows(rows, APackage, ATable);
        rows.Close();
        if (FProgress)
            FProgress->ChangeProgress(i + 1);
    }
    if (total > 0)
        Log(ATotalLine.arg(total));
}

// Resets the result, the class count and the element types for this run. It answers false without
// logging when the database is not connected; otherwise it answers FResult.
bool TKVPackageExport::ExportData(const QString &AFileName, const QDateTime &AMoment,
                                  const TKVExportItemList &AItems)
{
    FResult = true;
    FClasses = 0;
    FElementTypes.Clear();
    if (!FDataBase.Connected())
        return false;
    const quint32 dbId = FDataBase.DBId();
    const QString partName = KVExportTemporaryName(AFileName);
    // A part file left by an earlier run of this process is no package.
    if (QFileInfo::exists(partName))
        QFile::remove(partName);

    // On failure the log line comes from LogError, and the partial file is deleted.
    if (!CreatePackage(partName, AFileName)) {
        QFile::remove(partName);
        return false;
    }
    Log(QStringLiteral("Экспорт данных в пакет из БД \"%1\" (DBID %2; версия %3);")
            .arg(FDataBase.DataBaseFileName())
            .arg(dbId)
            .arg(QStringLiteral("%1.%2.%3")
                     .arg(FDataBase.MajorVersion())
                     .arg(FDataBase.MinorVersion())
                     .arg(FDataBase.BuildVersion())));

    try {
        // A failure here only marks the export failed. The stages still run and log their own
        // errors, and the part is removed at the end.
        KVCreatePackageTables(FPackage);
    } catch (const EKVError &e) {
        LogError(e.Message(), e.Kind());
    }
    // Service rows come first, in their own silent stage and transaction.
    Stage({}, [&](TKVWork &, TKVWork &APackage) { WriteServiceRows(APackage, AMoment); });
    Stage(QStringLiteral("Экспорт классов..."),
          [&](TKVWork &ASource, TKVWork &APackage) { ExportClasses(ASource, APackage, AItems); });

    struct TSimple
    {
        QString Caption, CountSql, RowsSql, Table, CountLine, TotalLine;
    };
    // Cases, makers and units travel in full for this DBID, whatever classes were selected.
    const TSimple simple[] = {
        {QStringLiteral("Экспорт корпусов..."), QStringLiteral("SELECT COUNT(ID) FROM T_CASE WHERE DBID = :VAR_DBID;"),
         QStringLiteral("SELECT DBID, ID, S_TYPENAME, S_DESCRIPTION, V_PINCOUNT, V_MOUNTTYPE, B_IMAGE, V_FLAG, "
                        "C_TIMESTAMP, U_TIMESTAMP FROM T_CASE WHERE DBID = :VAR_DBID;"),
         QStringLiteral("T_CASE"), QStringLiteral("Корпусов для экспорта: %1;"),
         QStringLiteral("Всего экспортировано корпусов: %1;")},
        {QStringLiteral("Экспорт производителей..."),
         QStringLiteral("SELECT COUNT(ID) FROM T_MAKER WHERE DBID = :VAR_DBID;"),
         QStringLiteral("SELECT DBID, ID, S_NAME, S_URL, S_DESCRIPTION, V_FLAG, C_TIMESTAMP, U_TIMESTAMP FROM T_MAKER "
                        "WHERE DBID = :VAR_DBID;"),
         QStringLiteral("T_MAKER"), QStringLiteral("Производителей для экспорта: %1;"),
         QStringLiteral("Всего экспортировано производителей: %1;")},
        {QStringLiteral("Экспорт единиц измерения..."),
         QStringLiteral("SELECT COUNT(ID) FROM T_UNIT WHERE DBID = :VAR_DBID;"),
         QStringLiteral("SELECT DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME, S_DESCRIPTION, V_FLAG, C_TIMESTAMP, U_TIMESTAMP "
                        "FROM T_UNIT WHERE DBID = :VAR_DBID;"),
         QStringLiteral("T_UNIT"), QStringLiteral("Единиц измерения для экспорта: %1;"),
         QStringLiteral("Всего экспортировано единиц измерения: %1;")},
    };
    for (const TSimple &s : simple) {
        Stage(s.Caption, [&](TKVWork &ASource, TKVWork &APackage) {
            TKVQuery &count = ASource.Query(s.CountSql);
            count.SetInt(QStringLiteral("VAR_DBID"), dbId);
            const qint64 n = Count(count);
            Log(s.CountLine.arg(n));
            // With no rows, only the count line is written and no total line.
            if (n <= 0)
                return;
            if (FProgress)
                FProgress->InitProgress(0, int(n), witCreating, 0);
            TKVQuery &rows = ASource.Query(s.RowsSql);
            rows.SetInt(QStringLiteral("VAR_DBID"), dbId);
            rows.Open();
            int done = 0;
            // The progress counter follows rows as they are copied.
            const int copied = CopyRows(rows, APackage, s.Table, [&](TKVQuery &) {
                if (FProgress)
                    FProgress->ChangeProgress(++done);
            });
            rows.Close();
            Log(s.TotalLine.arg(copied));
        });
    }

    if (OnStage)
        OnStage(QStringLiteral("Экспорт базовых параметров..."));
    int baseParams = 0;
    // One stage per selected class, so an error rolls back only that class's base parameters. Rows
    // are picked by this DBID as well as by the class key.
    for (int i = 0; i < AItems.Count(); ++i) {
        const TKVExportItemIndexData *item = AItems.Items(i);
        Stage({}, [&](TKVWork &ASource, TKVWork &APackage) {
            TKVQuery &count = ASource.Query(QStringLiteral(
                "SELECT COUNT(ID) FROM T_BASE_PARAM WHERE DBID = :VAR_DBID AND CLASSDBID = :VAR_CLASSDBID AND "
                "CLASSID = :VAR_CLASSID;"));
            count.SetInt(QStringLiteral("VAR_DBID"), dbId);
            count.SetInt(QStringLiteral("VAR_CLASSDBID"), item->DBId);
            count.SetInt(QStringLiteral("VAR_CLASSID"), item->Id);
            Log(QStringLiteral("Базовых параметров в классе [%1; %2] для экспорта: %3;")
                    .arg(item->DBId)
                    .arg(item->Id)
                    .arg(Count(count)));
            TKVQuery &rows = ASource.Query(QStringLiteral(
                "SELECT DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, S_DESCRIPTION, V_SELVALTYPE, UPID, "
                "V_FLAG, C_TIMESTAMP, U_TIMESTAMP FROM T_BASE_PARAM WHERE DBID = :VAR_DBID AND CLASSDBID = "
                ":VAR_CLASSDBID AND CLASSID = :VAR_CLASSID;"));
            rows.SetInt(QStringLiteral("VAR_DBID"), dbId);
            rows.SetInt(QStringLiteral("VAR_CLASSDBID"), item->DBId);
            rows.SetInt(QStringLiteral("VAR_CLASSID"), item->Id);
            rows.Open();
            const int copied = CopyRows(rows, APackage, QStringLiteral("T_BASE_PARAM"));
            rows.Close();
            baseParams += copied;
        });
    }
    if (baseParams > 0)
        Log(QStringLiteral("Всего экспортировано базовых параметров: %1;").arg(baseParams));

    // Element types are picked by class key alone, whatever their own DBID. Each written row's key
    // goes into FElementTypes, the list the later per-type stages read.
    const bool typesWritten = Stage(QStringLiteral("Экспорт типов элементов..."), [&](TKVWork &ASource, TKVWork &APackage) {
        FElementTypes.Clear();
        TKVQuery &count = ASource.Query(QStringLiteral(
            "SELECT COUNT(ID) FROM T_ELEMENT_TYPE WHERE CLASSDBID = :VAR_CLASSDBID AND CLASSID = :VAR_CLASSID;"));
        TKVQuery &rows = ASource.Query(QStringLiteral(
            "SELECT DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, MAKERDBID, MAKERID, S_TYPENAME, S_MARKING, "
            "S_DESCRIPTION, B_IMAGE, S_DATASHEET, V_FLAG, C_TIMESTAMP, U_TIMESTAMP FROM T_ELEMENT_TYPE WHERE "
            "CLASSDBID = :VAR_CLASSDBID AND CLASSID = :VAR_CLASSID;"));
        if (FProgress)
            FProgress->InitProgress(0, AItems.Count(), witCreating, 0);
        for (int i = 0; i < AItems.Count(); ++i) {
            const TKVExportItemIndexData *item = AItems.Items(i);
            count.SetInt(QStringLiteral("VAR_CLASSDBID"), item->DBId);
            count.SetInt(QStringLiteral("VAR_CLASSID"), item->Id);
            Log(QStringLiteral("Типов элементов в классе [%1; %2] для экспорта: %3;")
                    .arg(item->DBId)
                    .arg(item->Id)
                    .arg(Count(count)));
            rows.SetInt(QStringLiteral("VAR_CLASSDBID"), item->DBId);
            rows.SetInt(QStringLiteral("VAR_CLASSID"), item->Id);
            rows.Open();
            const TKVField fDBId = rows.Field(QStringLiteral("DBID"));
            const TKVField fId = rows.Field(QStringLiteral("ID"));
            CopyRows(rows, APackage, QStringLiteral("T_ELEMENT_TYPE"), [&](TKVQuery &ARow) {
                FElementTypes.AddData(ARow.AsUInt(fDBId), ARow.AsUInt(fId), itElementType);
            });
            rows.Close();
            if (FProgress)
                FProgress->ChangeProgress(i + 1);
        }
    });
    // A failed stage rolled its element types back: nothing hangs from them.
    if (!typesWritten)
        FElementTypes.Clear();
    if (FElementTypes.Count() > 0)
        Log(QStringLiteral("Всего экспортировано типов элементов: %1;").arg(FElementTypes.Count()));

    // Parameters and pins are picked by their ELEMENTTYPE key columns, analogs by their
    // PELEMENTTYPE columns, each in a stage of its own.
    if (!FElementTypes.Empty()) {
        Stage(QStringLiteral("Экспорт параметров..."), [&](TKVWork &ASource, TKVWork &APackage) {
            ExportPerElementType(
                ASource, APackage,
                QStringLiteral("SELECT DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
                               "UNITID, S_NAME, S_DESCRIPTION, V_MINVAL, V_TYPEVAL, V_MAXVAL, S_STRVAL, V_BOOLVAL, "
                               "S_TESTCOND, UPID, V_FLAG, C_TIMESTAMP, U_TIMESTAMP FROM T_PARAM WHERE ELEMENTTYPEDBID "
                               "= :VAR_ELEMENTTYPEDBID AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID;"),
                QStringLiteral("T_PARAM"), QStringLiteral("ELEMENTTYPE"),
                QStringLiteral("Всего экспортировано параметров: %1;"));
        });
        Stage(QStringLiteral("Экспорт выводов..."), [&](TKVWork &ASource, TKVWork &APackage) {
            ExportPerElementType(
                ASource, APackage,
                QStringLiteral("SELECT DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM, S_NAME, S_DESCRIPTION, "
                               "V_ASSIGN, V_FLAG, C_TIMESTAMP, U_TIMESTAMP FROM T_PIN WHERE ELEMENTTYPEDBID = "
                               ":VAR_ELEMENTTYPEDBID AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID;"),
                QStringLiteral("T_PIN"), QStringLiteral("ELEMENTTYPE"),
                QStringLiteral("Всего экспортировано выводов: %1;"));
        });
        Stage(QStringLiteral("Экспорт аналогов элементов..."), [&](TKVWork &ASource, TKVWork &APackage) {
            ExportPerElementType(
                ASource, APackage,
                QStringLiteral("SELECT DBID, ID, PELEMENTTYPEDBID, PELEMENTTYPEID, AELEMENTTYPEDBID, AELEMENTTYPEID, "
                               "V_FUNCTIONAL, V_FEATURES, V_CASE, V_PINOUT, S_TEXT, V_FLAG, C_TIMESTAMP, U_TIMESTAMP "
                               "FROM T_ELEMENT_ANALOG WHERE PELEMENTTYPEDBID = :VAR_PELEMENTTYPEDBID AND "
                               "PELEMENTTYPEID = :VAR_PELEMENTTYPEID;"),
                QStringLiteral("T_ELEMENT_ANALOG"), QStringLiteral("PELEMENTTYPE"),
                QStringLiteral("Всего экспортировано аналогов элементов: %1;"));
        });
    }

    // Progress switches to wait mode with an empty range for the detach and the rename.
    if (FProgress)
        FProgress->InitProgress(0, 0, witWait, 0);
    try {
        // The part is detached before it is renamed or removed; an engine error here also fails
        // the export.
        FPackage.Detach();
    } catch (const EKVError &e) {
        LogError(e.Message(), e.Kind());
    }

    if (FResult) {
        // rename() replaces the old package in one step; until here it was
        // untouched.
        const QByteArray from = QFile::encodeName(partName);
        const QByteArray to = QFile::encodeName(AFileName);
        if (std::rename(from.constData(), to.constData()) != 0) {
            // errno is saved at once, before later calls can change it, and the message names the
            // target, not the part.
            const int error = errno;
            LogError(QStringLiteral("Не удалось записать пакет %1: %2").arg(AFileName, QString::fromLocal8Bit(std::strerror(error))),
                     QStringLiteral("EFileError"));
        }
    }
    // On any failure the part is deleted and whatever was already at AFileName stays as it was.
    if (!FResult) {
        QFile::remove(partName);
        Log(QStringLiteral("Пакет не записан: после ошибок неполный файл удален;"));
    }
    // Written whatever the outcome, after the failure line when there is one.
    Log(QStringLiteral("Экспорт данных завершен;"));
    return FResult;
}

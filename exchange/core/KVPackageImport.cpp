/*
 * Merges an exchange package into the open database, table by table, and records the package as
 * imported only when the whole run succeeded. ImportData attaches a private copy of the package
 * file, checks its header and that every package or system update it depends on is already in the
 * database, then runs MergeStage for each table in dependency order. MergeStage reads the package
 * through one read-only cursor and hands blocks of rows to MergeRows, which inserts a missing row
 * or updates a row only when the package's copy is newer. Each table's stage and reference check
 * lower a flag that keeps dependent tables out. In test mode nothing is written: would-be writes
 * go into a virtual list, so later parent and reference checks still see them. Errors from any
 * stage are logged, clear FResult and let the run go on.
 */
#include "exchange/core/KVPackageImport.h"

#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "exchange/core/KVPackageCopy.h"
#include "model/DataBase.h"
#include "model/Errors.h"
#include "model/KVTypes.h"

#include <QFileInfo>


// ------------------------------------------------------------ virtual list

void TKVVirtualImportedList::AddVirtualItem(TKVItemType AItemType, quint32 ADBId, quint32 AId)
{
    // FItems keeps the order items were added in, while FKeys serves the lookups; the key packs
    // DBID into the high 32 bits and ID into the low 32, paired with the kind, so equal keys of
    // different kinds stay apart.
    FItems.push_back({AItemType, ADBId, AId});
    FKeys.insert({int(AItemType), (quint64(ADBId) << 32) | AId});
}

// Uses the same kind-plus-packed-key form as AddVirtualItem, so a lookup matches only an item
// added with the same kind, DBID and ID.
bool TKVVirtualImportedList::ExistsVirtualItem(TKVItemType AItemType, quint32 ADBId, quint32 AId) const
{
    return FKeys.contains({int(AItemType), (quint64(ADBId) << 32) | AId});
}

// Empties both containers and sets FCursor back to 0; ImportData calls this at the start and end
// of every run, so virtual items never outlive one import.
void TKVVirtualImportedList::Clear()
{
    FItems.clear();
    FKeys.clear();
    FCursor = 0;
}

// ------------------------------------------------------------ table texts

struct TKVPackageImport::TTableMerge
{
    // Table name used in every statement the stage builds, including the generator named
    // GEN_<table>_ID.
    QString Table;
    // Kind stored in the virtual list in test mode; itClass also turns on the parent check and the
    // deferred retry of classes.
    TKVItemType Kind;
    // Log texts; CountLine and TotalLine take one placeholder (a count), PresentLine and
    // CannotLine take two (DBID, then ID) filled through KeyText.
    QString Label, CountLine, TotalLine, PresentLine, CannotLine;
    QStringList Columns;            // as read from the package, key first
    QStringList Required;           // reference prefixes that must be set
    bool Blocked = false;           // read and committed in blocks
    QString OrderBy;                // classes: parents first
};

struct TKVPackageImport::TRow
{
    // Values in the order of TTableMerge::Columns, so index 0 is DBID and index 1 is ID.
    std::vector<QVariant> Values;
};

namespace {

QString ErrorLine(const QString &AMessage, const QString &AKind)
{
    return QStringLiteral("Error %1 in class %2").arg(AMessage, AKind);
}

QDateTime ZeroMoment()
{
    // Used wherever a moment is missing: an empty C_TIMESTAMP when binding, an invalid database
    // timestamp when comparing, and an invalid relation moment when printing.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDateTime Now()
{
    return QDateTime::currentDateTime();
}

QString KeyText(const QString &AFormat, quint32 ADBId, quint32 AId)
{
    // Fills the first placeholder with the DBID and the second with the ID, e.g. "[DBID: %1; ID:
    // %2]" with 3 and 17 gives "[DBID: 3; ID: 17]".
    return AFormat.arg(ADBId).arg(AId);
}

// Reference pairs: a prefix followed by DBID and ID.
const QStringList &ReferencePrefixes()
{
    // Each prefix names a reference stored as two columns, prefix+"DBID" and prefix+"ID";
    // TRowWriter binds these columns as pairs, and TTableMerge::Required names entries from this
    // list.
    static const QStringList prefixes = {
        QStringLiteral("PARENT"), QStringLiteral("CLASS"), QStringLiteral("UNIT"),
        QStringLiteral("CASE"), QStringLiteral("MAKER"), QStringLiteral("BASEPARAM"),
        QStringLiteral("ELEMENTTYPE"), QStringLiteral("PELEMENTTYPE"), QStringLiteral("AELEMENTTYPE"),
    };
    return prefixes;
}

QStringList Split(const char *AColumns)
{
    // An empty text gives an empty list, which is how a table with no required references is
    // described.
    return QString::fromLatin1(AColumns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// How a column is bound when written into the database.
enum TBindRule { brValue, brInteger, brMoment, brText, brRefPart };

// The INSERT and UPDATE of a table, their parameters and binding rules,
// resolved once per stage from the column list.
class TRowWriter
{
public:
    // Builds both statements from one column list, so parameter names, column order and binding
    // rules always line up with the values Bind later receives.
    explicit TRowWriter(const QString &ATable, const QStringList &AColumns)
    {
        QStringList params, sets;
        for (int i = 0; i < AColumns.size(); ++i) {
            const QString &name = AColumns[i];
            // One parameter per column, named VAR_<column>; the same name serves both the INSERT
            // and the UPDATE.
            FParams.push_back(QStringLiteral("VAR_") + name);
            params << QStringLiteral(":VAR_") + name;
            // The first two columns are taken to be DBID and ID: they form the WHERE key of the
            // UPDATE and are left out of its SET list and of the reference rules.
            if (i >= 2)
                sets << QStringLiteral("%1 = :VAR_%1").arg(name);
            TBindRule rule = brValue;
            int partner = -1;
            // Integer columns get 0 for an empty value, C_TIMESTAMP gets ZeroMoment and S_STRVAL
            // an empty text; every other column not matched below is bound as it came.
            if (name == QLatin1String("V_FLAG") || name == QLatin1String("V_PINCOUNT") || name == QLatin1String("V_NUM"))
                rule = brInteger;
            else if (name == QLatin1String("C_TIMESTAMP"))
                rule = brMoment;
            else if (name == QLatin1String("S_STRVAL"))
                rule = brText;
            else if (i >= 2) {
                // For a reference column, the partner is the index of the other half of its pair,
                // or -1 when that half is not in the list.
                for (const QString &prefix : ReferencePrefixes()) {
                    if (name == prefix + QLatin1String("DBID")) {
                        rule = brRefPart;
                        partner = int(AColumns.indexOf(prefix + QLatin1String("ID")));
                    } else if (name == prefix + QLatin1String("ID")) {
                        rule = brRefPart;
                        partner = int(AColumns.indexOf(prefix + QLatin1String("DBID")));
                    }
                }
            }
            FRules.push_back(rule);
            FPartners.push_back(partner);
        }
        // The table and column names are the program's own texts.
        Insert = QStringLiteral("INSERT INTO %1 (%2, R_TIMESTAMP) VALUES (%3, :VAR_R_TIMESTAMP);")
                     .arg(ATable, AColumns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
        // Both statements also stamp R_TIMESTAMP with the moment passed to Bind.
        Update = QStringLiteral("UPDATE %1 SET %2, R_TIMESTAMP = :VAR_R_TIMESTAMP WHERE DBID = :VAR_DBID AND ID = :VAR_ID;")
                     .arg(ATable, sets.join(QStringLiteral(", ")));
    }

    // AValues is indexed like the constructor's column list and must hold at least one value per
    // column.
    void Bind(TKVQuery &AQuery, const std::vector<QVariant> &AValues, const QDateTime &ANow) const
    {
        for (size_t i = 0; i < FParams.size(); ++i) {
            const QVariant &value = AValues[i];
            switch (FRules[i]) {
            case brInteger:
                AQuery.SetInt(FParams[i], value.isNull() ? 0 : value.toLongLong());
                break;
            case brMoment:
                AQuery.SetDateTime(FParams[i], value.isNull() ? ZeroMoment() : value.toDateTime());
                break;
            case brText:
                AQuery.SetText(FParams[i], value.isNull() ? QString() : value.toString());
                break;
            case brRefPart: {
                const int partner = FPartners[i];
                // A reference becomes NULL only when both halves are empty; if one half is set,
                // the empty half is bound as 0. E.g. PARENTDBID empty and PARENTID 5 binds
                // PARENTDBID 0 and PARENTID 5, while both empty binds two NULLs.
                const bool none = value.isNull() && (partner < 0 || AValues[size_t(partner)].isNull());
                if (none)
                    AQuery.SetNull(FParams[i]);
                else
                    AQuery.SetInt(FParams[i], value.isNull() ? 0 : value.toLongLong());
                break;
            }
            case brValue:
                AQuery.SetValue(FParams[i], value);
                break;
            }
        }
        // MergeRows takes the moment once per call, so every row written by one call carries the
        // same R_TIMESTAMP.
        AQuery.SetDateTime(QStringLiteral("VAR_R_TIMESTAMP"), ANow);
    }

    QString Insert;
    QString Update;

private:
    std::vector<QString> FParams;
    std::vector<TBindRule> FRules;
    std::vector<int> FPartners;
};

} // namespace

// ------------------------------------------------------------ the engine

TKVPackageImport::TKVPackageImport(TKVUnitOfWork &AMainWork, TKVDataBase &ADataBase, TKVConnection &APackage,
                                   const QString &AUserName, IKVProgress *AProgress, IKVLog *ALog)
    : FMainWork(AMainWork), FDataBase(ADataBase), FPackage(APackage), FUserName(AUserName), FProgress(AProgress),
      FLog(ALog)
{
}

TKVPackageImport::~TKVPackageImport() = default;

// Without a log interface every line is dropped silently; the result flags are still updated by
// the callers.
void TKVPackageImport::Log(const QString &ALine)
{
    if (FLog)
        FLog->AddLogLine(ALine);
}

// While a package copy is in use, the message goes through its UserText first. Every logged error
// also clears FResult, which keeps RecordPackage from recording the package.
void TKVPackageImport::LogError(const QString &AMessage, const QString &AKind)
{
    Log(ErrorLine(FCopy ? FCopy->UserText(AMessage) : AMessage, AKind));
    FResult = false;
}

// Turns an exception from ABody into a logged error and a false answer, so one failing step does
// not end ImportData before finish runs.
bool TKVPackageImport::Guard(const std::function<void()> &ABody)
{
    try {
        ABody();
        return true;
    } catch (const EKVError &e) {
        LogError(e.Message(), e.Kind());
    } catch (const std::exception &e) {
        LogError(QString::fromLocal8Bit(e.what()), QStringLiteral("Exception"));
    }
    return false;
}

// KVCheckPackage fills FInfo inside a read-only unit of work; a work error and a non-OK check code
// both end the check with FResult cleared, and only a passing package gets its summary line
// logged.
bool TKVPackageImport::CheckPackage()
{
    TKVUnitOfWork packageWork(FPackage);
    const bool ok = packageWork.Run(
        TKVWorkMode::ReadOnly, [&](TKVWork &) { KVCheckPackage(FPackage, FInfo); },
        [&](const EKVError &e) { LogError(e.Message(), e.Kind()); });
    packageWork.ClearStatements();
    if (!ok)
        return false;
    if (FInfo.piErrorCode != kvpcOk) {
        Log(KVPackageCheckMessage(FInfo));
        FResult = false;
        return false;
    }
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(FInfo.piDBMajorVersion)
                                .arg(FInfo.piDBMinorVersion)
                                .arg(FInfo.piDBBuildVersion);
    // A system update is described by its update version; an ordinary package by its DBID and
    // export moment.
    if (FInfo.piDBSysUpdate)
        Log(QStringLiteral("Системное обновление данных версии %1.%2 для БД версии %3 \"%4\";")
                .arg(KVSysUpdateMajor(FInfo.piDBSysUpdateVersion))
                .arg(KVSysUpdateMinor(FInfo.piDBSysUpdateVersion))
                .arg(version, FInfo.piPackageDescription));
    else
        Log(QStringLiteral("Пакет DBID %1 для БД версии %2 \"%3\" экспортирован %4;")
                .arg(FInfo.piPackageDBID)
                .arg(version, FInfo.piPackageDescription, KVPackageDateTimeText(FInfo.piPackageExportDateTime)));
    return true;
}

// System updates skip this check. For an ordinary package, every relation row is checked and every
// missing one is logged before the answer is given, so the user sees the full list rather than
// only the first gap.
bool TKVPackageImport::CheckPrerequisites()
{
    if (FInfo.piDBSysUpdate)
        return true;
    bool met = true;
    TKVUnitOfWork packageWork(FPackage);
    const auto onError = [&](const EKVError &e) {
        LogError(e.Message(), e.Kind());
        met = false;
    };
    // Package SYS_VAR rows named DBSYSUPDATERELATION list the system update versions that must
    // already be in the database descriptor.
    packageWork.Run(
        TKVWorkMode::ReadOnly,
        [&](TKVWork &AW) {
            TKVQuery &query = AW.Query(
                QStringLiteral("SELECT S_PARAM, V_INTEGER FROM SYS_VAR WHERE UPPER(S_PARAM) = :VAR_S_PARAM;"));
            query.SetText(QStringLiteral("VAR_S_PARAM"), QStringLiteral("DBSYSUPDATERELATION"));
            for (query.Open(); !query.Eof(); query.Next()) {
                const qint32 version = qint32(query.AsInt(QStringLiteral("V_INTEGER")));
                if (!FDataBase.ExistsDBSysUpdate(quint32(version))) {
                    Log(QStringLiteral("Ошибка: В БД отсутствуют данные системного обновления версии %1.%2;")
                            .arg(KVSysUpdateMajor(version))
                            .arg(KVSysUpdateMinor(version)));
                    met = false;
                }
            }
        },
        onError);
    // DBRELATION rows name another package by DBID and export moment; each pair must be recorded
    // in the descriptor as imported.
    packageWork.Run(
        TKVWorkMode::ReadOnly,
        [&](TKVWork &AW) {
            TKVQuery &query = AW.Query(QStringLiteral(
                "SELECT S_PARAM, V_INTEGER, V_TIMESTAMP FROM SYS_VAR WHERE UPPER(S_PARAM) = :VAR_S_PARAM;"));
            query.SetText(QStringLiteral("VAR_S_PARAM"), QStringLiteral("DBRELATION"));
            for (query.Open(); !query.Eof(); query.Next()) {
                const quint32 dbId = query.AsUInt(QStringLiteral("V_INTEGER"));
                const QDateTime moment = query.AsDateTime(QStringLiteral("V_TIMESTAMP"));
                if (!FDataBase.VerifPackageImported(dbId, moment)) {
                    Log(QStringLiteral("Ошибка: В БД отсутствуют данные пакета DBID %1 (%2);")
                            .arg(dbId)
                            .arg(KVPackageDateTimeText(moment.isValid() ? moment : ZeroMoment())));
                    met = false;
                }
            }
        },
        onError);
    packageWork.ClearStatements();
    if (!met)
        FResult = false;
    return met;
}

// Writes, or in test mode records virtually, each row that is missing or newer. It answers whether
// any row was written, which drives the class retry loop. AFlag, when given, is lowered on every
// refused row. ADeferred, when given, collects classes whose parent is not found yet instead of
// refusing them.
bool TKVPackageImport::MergeRows(TKVWork &AMain, const TTableMerge &AMerge, TRowList &ARows, quint32 AGenerator,
                                 bool *AFlag, TRowList *ADeferred, int &ACount, int &AProgress)
{
    const quint32 ownDBId = FDataBase.DBId();
    const bool isClass = AMerge.Kind == itClass;
    const QString &table = AMerge.Table;
    // Reads the database's own timestamps of the row with the same key; an empty result means the
    // row is new to the database.
    TKVQuery &lookup = AMain.Query(QStringLiteral(
        "SELECT FIRST 1 SKIP 0 C_TIMESTAMP, U_TIMESTAMP FROM %1 WHERE DBID = :VAR_DBID AND ID = :VAR_ID;").arg(table));
    const TRowWriter writer(table, AMerge.Columns);
    // In test mode no write statements are prepared, and the branch that would use them is never
    // taken.
    TKVQuery *insert = FTest ? nullptr : &AMain.Query(writer.Insert);
    TKVQuery *update = FTest ? nullptr : &AMain.Query(writer.Update);
    // Parent lookups are only needed for classes, so other tables never prepare this statement.
    TKVQuery *parentExists = isClass ? &AMain.Query(QStringLiteral(
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT ID FROM T_CLASS WHERE DBID = :VAR_DBID AND ID = :VAR_ID)"))
                                     : nullptr;
    // Every column list built in ImportData includes both timestamps, so these indexes are valid
    // for every stage.
    const int cIndex = int(AMerge.Columns.indexOf(QStringLiteral("C_TIMESTAMP")));
    const int uIndex = int(AMerge.Columns.indexOf(QStringLiteral("U_TIMESTAMP")));
    // Index pairs of the required references, e.g. for T_BASE_PARAM the pair (CLASSDBID, CLASSID)
    // at indexes 2 and 3.
    std::vector<std::pair<int, int>> required;
    for (const QString &prefix : AMerge.Required)
        required.push_back({int(AMerge.Columns.indexOf(prefix + QLatin1String("DBID"))),
                            int(AMerge.Columns.indexOf(prefix + QLatin1String("ID")))});
    const int parentDBId = isClass ? int(AMerge.Columns.indexOf(QStringLiteral("PARENTDBID"))) : -1;
    const int parentId = isClass ? int(AMerge.Columns.indexOf(QStringLiteral("PARENTID"))) : -1;
    const QDateTime now = Now();
    bool progressed = false;

    // A refused row is logged, clears the overall result and lowers the stage flag, so tables that
    // depend on this one are skipped later.
    auto fail = [&](const QString &ALine) {
        Log(ALine);
        FResult = false;
        if (AFlag)
            *AFlag = false;
    };

    for (TRow &row : ARows) {
        // A class met again on a retry moves the bar past its end, which
        // the bar ignores.
        if (FProgress)
            FProgress->ChangeProgress(++AProgress);
        const std::vector<QVariant> &v = row.Values;
        // Keys are read as 64-bit values and narrowed to 32 bits, matching the quint32 keys used
        // elsewhere.
        const quint32 dbId = quint32(v[0].toLongLong());
        const quint32 id = quint32(v[1].toLongLong());

        // A record of this database's own DBID beyond the numbers it handed
        // out would collide with the keys it hands out next.
        if (dbId == ownDBId && id > AGenerator) {
            // E.g. own DBID 7 with generator at 1200: row [7, 1500] is refused with CannotLine,
            // while [7, 900] goes on to the lookup.
            fail(KeyText(AMerge.CannotLine, dbId, id));
            continue;
        }

        lookup.SetInt(QStringLiteral("VAR_DBID"), dbId);
        lookup.SetInt(QStringLiteral("VAR_ID"), id);
        lookup.Open();
        const bool present = !lookup.Eof();
        bool newer = false;
        if (present) {
            QDateTime dbCreated = lookup.AsDateTime(QStringLiteral("C_TIMESTAMP"));
            QDateTime dbUpdated = lookup.AsDateTime(QStringLiteral("U_TIMESTAMP"));
            if (!dbCreated.isValid())
                dbCreated = ZeroMoment();
            if (!dbUpdated.isValid())
                dbUpdated = ZeroMoment();
            const QVariant &created = v[size_t(cIndex)];
            const QVariant &updated = v[size_t(uIndex)];
            // Either timestamp being later in the package is enough. E.g. database U_TIMESTAMP
            // empty (ZeroMoment) and package U_TIMESTAMP set gives newer; equal timestamps give an
            // unchanged row.
            newer = (!created.isNull() && created.toDateTime() > dbCreated)
                || (!updated.isNull() && updated.toDateTime() > dbUpdated);
        }
        lookup.Close();

        bool missingRequired = false;
        // A required reference counts as missing when either half is empty or the ID is below 1,
        // so an ID of 0 fails as well.
        for (const auto &[dIndex, iIndex] : required) {
            const QVariant &d = v[size_t(dIndex)];
            const QVariant &i = v[size_t(iIndex)];
            if (d.isNull() || i.isNull() || i.toLongLong() < 1)
                missingRequired = true;
        }
        // Refused rows are counted neither as imported nor as progress.
        if (missingRequired) {
            fail(KeyText(QStringLiteral("Обязательный базовый объект для записи [DBID: %1; ID: %2] не указан;"), dbId, id));
            continue;
        }

        // Only a class that is about to be written and has at least one parent half set gets the
        // parent check; unchanged classes and root classes skip it.
        if (isClass && (!present || newer) && (!v[size_t(parentDBId)].isNull() || !v[size_t(parentId)].isNull())) {
            const quint32 pDBId = quint32(v[size_t(parentDBId)].toLongLong());
            const quint32 pId = quint32(v[size_t(parentId)].toLongLong());
            // In test mode a parent that was only recorded virtually earlier in this run counts as
            // found before the database is asked.
            bool found = FTest && FVirtual.ExistsVirtualItem(itClass, pDBId, pId);
            if (!found) {
                parentExists->SetInt(QStringLiteral("VAR_DBID"), pDBId);
                parentExists->SetInt(QStringLiteral("VAR_ID"), pId);
                parentExists->Open();
                found = !parentExists->Eof();
                parentExists->Close();
            }
            // A missing parent defers the row while retries are still possible; on the final pass
            // (no ADeferred) it is refused and logged.
            if (!found) {
                // Its parent may still come later in this package.
                if (ADeferred)
                    ADeferred->push_back(row);
                else
                    fail(KeyText(QStringLiteral("Класс [DBID: %1; ID: %2] не найден;"), pDBId, pId));
                continue;
            }
        }

        // In test mode the row is only added to the virtual list under the stage's kind, so later
        // checks see it as if it had been written.
        if (!present || newer) {
            if (FTest) {
                FVirtual.AddVirtualItem(AMerge.Kind, dbId, id);
            } else {
                // An existing row is overwritten through the UPDATE of its key; a new row is
                // inserted with all columns.
                TKVQuery &statement = present ? *update : *insert;
                writer.Bind(statement, v, now);
                statement.Execute();
            }
            ++ACount;
            progressed = true;
        } else {
            // An existing row that is not newer is left alone and only logged; it does not count
            // as progress.
            Log(KeyText(AMerge.PresentLine, dbId, id));
        }
    }
    return progressed;
}

// Runs one table: reads the generator value of the database and the row count of the package, then
// merges the package's rows of its own DBID. It logs the count before and the total after, and
// adds the total to FTotal. Answers false when any unit of work failed; AFlag is also lowered on
// such a failure.
bool TKVPackageImport::MergeStage(const TTableMerge &AMerge, bool *AFlag)
{
    if (OnStage)
        OnStage(AMerge.Label);
    int count = 0;
    // Test runs open the database read-only, so the merge cannot write even by mistake.
    const TKVWorkMode mode = FTest ? TKVWorkMode::ReadOnly : TKVWorkMode::ReadWrite;
    const TKVWorkErrorFunc onError = [this](const EKVError &e) { LogError(e.Message(), e.Kind()); };
    TKVUnitOfWork packageWork(FPackage);
    const quint32 packageDBId = FInfo.piPackageDBID;
    quint32 generator = 0;
    qint64 total = 0;

    // GEN_ID with step 0 reads the current generator value without advancing it; MergeRows refuses
    // own-DBID rows above that value.
    bool ok = FMainWork.Run(
        TKVWorkMode::ReadOnly,
        [&](TKVWork &AW) {
            TKVQuery &query = AW.Query(
                QStringLiteral("SELECT GEN_ID(GEN_%1_ID, 0) FROM RDB$DATABASE;").arg(AMerge.Table));
            query.Open();
            generator = query.Eof() ? 0 : quint32(query.Value(0).toLongLong());
            query.Close();
        },
        onError);
    // Only rows whose DBID is the package's own DBID are counted and merged; rows of other DBIDs
    // in the package are never read by this stage.
    ok = ok && packageWork.Run(
                   TKVWorkMode::ReadOnly,
                   [&](TKVWork &AP) {
                       TKVQuery &query = AP.Query(
                           QStringLiteral("SELECT COUNT(ID) FROM %1 WHERE DBID = :VAR_DBID;").arg(AMerge.Table));
                       query.SetInt(QStringLiteral("VAR_DBID"), packageDBId);
                       query.Open();
                       total = query.Eof() ? 0 : query.Value(0).toLongLong();
                       query.Close();
                   },
                   onError);
    if (!ok) {
        if (AFlag)
            *AFlag = false;
        packageWork.ClearStatements();
        return false;
    }
    Log(AMerge.CountLine.arg(total));
    if (FProgress)
        FProgress->InitProgress(0, int(total), witCreating, 0);
    // An empty table still logs its count line but no total line, and is a success.
    if (total <= 0) {
        packageWork.ClearStatements();
        return true;
    }

    // A block limit of 0 is raised to 1 so readBlock always makes progress.
    const quint32 limit = std::max<quint32>(1, FDataBase.ExcangeDataBlockLimit());
    int progress = 0;
    // The package is read through one cursor of a read-only transaction:
    // reading stays linear however large the table, and the package is
    // never changed. The database side commits block by block.
    ok = packageWork.Run(
        TKVWorkMode::ReadOnly,
        [&](TKVWork &AP) {
            // OrderBy is appended after the DBID filter; only classes set it, so parents tend to
            // come before their children.
            TKVQuery &rows = AP.Query(QStringLiteral("SELECT %1 FROM %2 WHERE DBID = :VAR_DBID%3;")
                                          .arg(AMerge.Columns.join(QStringLiteral(", ")), AMerge.Table, AMerge.OrderBy));
            rows.SetInt(QStringLiteral("VAR_DBID"), packageDBId);
            // Field handles are resolved once, before the cursor opens, and reused for every row.
            std::vector<TKVField> fields;
            for (const QString &column : AMerge.Columns)
                fields.push_back(rows.Field(column));
            rows.Open();
            // Fills a block of at most limit rows from the open cursor, continuing where the
            // previous block stopped; an exhausted cursor leaves the block empty.
            auto readBlock = [&](TRowList &ABlock) {
                ABlock.clear();
                while (!rows.Eof() && ABlock.size() < limit) {
                    TRow row;
                    row.Values.reserve(fields.size());
                    for (const TKVField &field : fields)
                        row.Values.push_back(rows.AsVariant(field));
                    ABlock.push_back(std::move(row));
                    rows.Next();
                }
            };
            TRowList block;
            // Blocked tables commit each block in its own database transaction, so a failing block
            // rolls back only itself and earlier blocks stay committed.
            if (AMerge.Blocked) {
                // Blocks 0 .. total div limit, each its own transaction.
                const qint64 blocks = total / limit;
                // E.g. total 250 and limit 100 give blocks 2 and three passes of 100, 100 and 50
                // rows; the Eof test keeps the loop reading as long as rows remain.
                for (qint64 number = 0; number <= blocks || !rows.Eof(); ++number) {
                    readBlock(block);
                    bool blockOk = FMainWork.Run(
                        mode,
                        [&](TKVWork &AM) {
                            // No deferral list is passed, so blocked stages must not hold classes.
                            MergeRows(AM, AMerge, block, generator, AFlag, nullptr, count, progress);
                        },
                        onError);
                    // The error was logged by onError; the EAbort exception only leaves the
                    // package work, whose handler skips logging it again.
                    if (!blockOk)
                        throw EKVError(QStringLiteral("EAbort"), QString()); // logged already
                    // FBlocks counts committed blocks over the whole import, not per stage.
                    ++FBlocks;
                    if (OnBlockCommitted)
                        OnBlockCommitted(FBlocks);
                }
                return;
            }
            // Unblocked tables merge in one database transaction, so any error rolls back the
            // whole stage.
            const bool stageOk = FMainWork.Run(
                mode,
                [&](TKVWork &AM) {
                    // Only the class stage gets a deferral list; other tables pass nullptr and
                    // refuse directly.
                    TRowList deferred;
                    while (!rows.Eof()) {
                        readBlock(block);
                        MergeRows(AM, AMerge, block, generator, AFlag, AMerge.Kind == itClass ? &deferred : nullptr,
                                  count, progress);
                    }
                    // Classes whose parent was missing go again as long as
                    // a pass brings in some of them; what is left has a
                    // parent that is really absent.
                    while (!deferred.empty()) {
                        TRowList pass;
                        pass.swap(deferred);
                        // Each pass takes the deferred rows and may defer some again. E.g. child C
                        // read before its parent P: C is deferred, P is inserted, and the next
                        // pass finds P and inserts C.
                        const bool progressed = MergeRows(AM, AMerge, pass, generator, AFlag, &deferred, count, progress);
                        // The list strictly shrinks whenever a pass writes a row, so the loop
                        // ends; once a pass writes nothing, one last pass without deferral logs
                        // each remaining class as having no parent.
                        if (!progressed && !deferred.empty()) {
                            TRowList last;
                            last.swap(deferred);
                            MergeRows(AM, AMerge, last, generator, AFlag, nullptr, count, progress);
                            break;
                        }
                    }
                },
                onError);
            if (!stageOk)
                throw EKVError(QStringLiteral("EAbort"), QString());
        },
        [&](const EKVError &e) {
            // EAbort marks a failure already logged inside the database work; any other error is
            // logged here.
            if (e.Kind() != QLatin1String("EAbort"))
                LogError(e.Message(), e.Kind());
        });
    packageWork.ClearStatements();
    // FResult is cleared and the flag lowered here as well, so a failed work blocks dependent
    // tables even when the error came from the package side.
    if (!ok) {
        FResult = false;
        if (AFlag)
            *AFlag = false;
    }
    // The total counts every row written, including those of blocks committed before a later block
    // failed.
    Log(AMerge.TotalLine.arg(count));
    FTotal += count;
    return ok;
}

// Checks that every key the package's tables reference through ASql exists in ATable of the
// database, or in test mode in the virtual list. Every missing key is logged, clears FResult and
// lowers *AFlag, so AFlag must not be null. ASql reads the whole package table, whatever the DBID
// of its rows.
bool TKVPackageImport::ReferenceCheck(const QString &ASql, const QString &ATable, TKVItemType AKind,
                                      const QString &ALine, bool *AFlag)
{
    TKVUnitOfWork packageWork(FPackage);
    const bool ok = packageWork.Run(
        TKVWorkMode::ReadOnly,
        [&](TKVWork &AP) {
            // The database work runs inside the package work, so the package cursor stays open
            // while each key is looked up.
            FMainWork.Run(
                TKVWorkMode::ReadOnly,
                [&](TKVWork &AM) {
                    TKVQuery &keys = AP.Query(ASql);
                    TKVQuery &exists = AM.Query(QStringLiteral(
                        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT ID FROM %1 WHERE DBID = :VAR_DBID AND ID = "
                        ":VAR_ID)").arg(ATable));
                    for (keys.Open(); !keys.Eof(); keys.Next()) {
                        const quint32 dbId = quint32(keys.Value(0).toLongLong());
                        const quint32 id = quint32(keys.Value(1).toLongLong());
                        // A key recorded virtually in this test run counts as present without
                        // asking the database.
                        if (FTest && FVirtual.ExistsVirtualItem(AKind, dbId, id))
                            continue;
                        exists.SetInt(QStringLiteral("VAR_DBID"), dbId);
                        exists.SetInt(QStringLiteral("VAR_ID"), id);
                        exists.Open();
                        const bool found = !exists.Eof();
                        exists.Close();
                        if (!found) {
                            Log(KeyText(ALine, dbId, id));
                            FResult = false;
                            *AFlag = false;
                        }
                    }
                },
                // An error of the main side passes to the package's work.
                [](const EKVError &e) { throw e; });
        },
        [&](const EKVError &e) { LogError(e.Message(), e.Kind()); });
    packageWork.ClearStatements();
    return ok;
}

// Marks the package, or the system update, as imported both in the database's SYS_VAR and in the
// descriptor. It does this only for a successful run and only when the update's info is meant to
// be included.
void TKVPackageImport::RecordPackage()
{
    if (FInfo.piDBSysUpdate && FInfo.piDBSysNoIncludeInfo) {
        Log(QStringLiteral("Внимание! Информация об этом пакете не будет включена в список обновлений!"));
        return;
    }
    // A broken import is not recorded: packages that require this one must
    // not pass on it. Running the import again records it once it succeeds.
    if (!FResult) {
        Log(QStringLiteral("Внимание! Импорт завершен с ошибками, пакет не внесен в список импортированных!"));
        return;
    }
    // MATCHING (S_PARAM, V_INTEGER) keeps one row per package DBID or update version; importing
    // the same DBID again overwrites its description and moment.
    const QString upsertSql = QStringLiteral(
        "UPDATE OR INSERT INTO SYS_VAR (S_PARAM, V_INTEGER, V_FLOAT, V_STRING, V_TIMESTAMP) VALUES (:VAR_S_PARAM, "
        ":VAR_V_INTEGER, NULL, :VAR_V_STRING, :VAR_V_TIMESTAMP) MATCHING (S_PARAM, V_INTEGER);");
    // Collected inside the work and applied to the descriptor only after the transaction has
    // committed.
    std::vector<std::pair<qint32, QString>> updates;
    TKVUnitOfWork packageWork(FPackage);
    const TKVWorkErrorFunc onError = [this](const EKVError &e) { LogError(e.Message(), e.Kind()); };
    const bool ok = packageWork.Run(
        TKVWorkMode::ReadOnly,
        [&](TKVWork &AP) {
            FMainWork.Run(
                TKVWorkMode::ReadWrite,
                [&](TKVWork &AM) {
                    TKVQuery &upsert = AM.Query(upsertSql);
                    // Descriptions longer than 255 characters are cut to 255, the same limit
                    // applied to the descriptor below.
                    auto write = [&](const char *AName, qint64 AValue, const QString &AText, const QDateTime &AMoment) {
                        upsert.SetText(QStringLiteral("VAR_S_PARAM"), QLatin1String(AName));
                        upsert.SetInt(QStringLiteral("VAR_V_INTEGER"), AValue);
                        upsert.SetTextOrNull(QStringLiteral("VAR_V_STRING"), AText.left(255));
                        upsert.SetDateTime(QStringLiteral("VAR_V_TIMESTAMP"), AMoment);
                        upsert.Execute();
                    };
                    // A system update records every version listed in its own DBSYSUPDATEINCLUDE
                    // rows plus its own version, each as a DBSYSUPDATE row with an empty moment.
                    if (FInfo.piDBSysUpdate) {
                        TKVQuery &include = AP.Query(QStringLiteral(
                            "SELECT V_INTEGER, V_STRING FROM SYS_VAR WHERE S_PARAM = :VAR_S_PARAM;"));
                        include.SetText(QStringLiteral("VAR_S_PARAM"), QStringLiteral("DBSYSUPDATEINCLUDE"));
                        for (include.Open(); !include.Eof(); include.Next())
                            updates.push_back({qint32(include.AsInt(QStringLiteral("V_INTEGER"))),
                                               include.AsString(QStringLiteral("V_STRING"))});
                        include.Close();
                        updates.push_back({FInfo.piDBSysUpdateVersion, FInfo.piPackageDescription});
                        for (const auto &[version, text] : updates)
                            write("DBSYSUPDATE", quint32(version), text, QDateTime());
                    } else {
                        // An ordinary package records its DBID, description and export moment,
                        // which CheckPrerequisites of a later package compares through
                        // VerifPackageImported.
                        write("PACKAGEIMPORTED", FInfo.piPackageDBID, FInfo.piPackageDescription,
                              FInfo.piPackageExportDateTime);
                    }
                },
                [](const EKVError &e) { throw e; });
        },
        onError);
    packageWork.ClearStatements();
    if (!ok)
        return;
    // The descriptor follows what was committed.
    if (FInfo.piDBSysUpdate) {
        // Applies the same 255-character cut as the SYS_VAR rows, so descriptor and database
        // agree.
        for (const auto &[version, text] : updates)
            FDataBase.AddOrUpdateDBSysUpdate(quint32(version), text.left(255));
    } else {
        FDataBase.AddOrUpdatePackageImported(FInfo.piPackageDBID, FInfo.piPackageDescription.left(255),
                                             FInfo.piPackageExportDateTime);
    }
    // Set only after the database and the descriptor were both updated.
    FRecorded = true;
}

// Runs the whole import of AFileName; ATestImport runs every check and count without writing.
// Answers FResult, true only when no error was logged anywhere in the run.
bool TKVPackageImport::ImportData(const QString &AFileName, bool ATestImport)
{
    // Every run starts from clean state, so counters, flags and virtual items never carry over
    // between imports.
    FTest = ATestImport;
    FResult = true;
    FRecorded = false;
    FTotal = 0;
    FBlocks = 0;
    FInfo = TKVPackageInfo();
    FInfo.piPackageFile = AFileName;
    FVirtual.Clear();
    FStartMoment = QDateTime();

    if (FTest)
        Log(QStringLiteral("ВНИМАНИЕ! Импорт производится в тестовом режиме. Данные не будут записаны в БД!"));

    // A missing file or a failed copy ends the run before any connection is touched.
    if (!QFileInfo(AFileName).isFile()) {
        LogError(QStringLiteral("Файл %1 не найден").arg(AFileName), QStringLiteral("EFOpenError"));
        return false;
    }
    // The import reads a private copy: the package stays as it came.
    const TKVPackageCopy copy(AFileName);
    if (!copy.Valid()) {
        LogError(QStringLiteral("Не удалось прочитать файл %1").arg(AFileName), QStringLiteral("EFOpenError"));
        return false;
    }
    // FCopy points at a local object; TForget resets it when this function returns by any path, so
    // LogError never reaches a destroyed copy.
    FCopy = &copy;
    const struct TForget
    {
        const TKVPackageCopy *&Copy;
        ~TForget() { Copy = nullptr; }
    } forget{FCopy};
    try {
        // A package connection left over from an earlier run is detached before the copy is
        // attached.
        if (FPackage.Connected())
            FPackage.Detach();
        FPackage.Attach(copy.FileName(), FUserName);
    } catch (const EKVError &e) {
        LogError(e.Message(), e.Kind());
        return false;
    }
    Log(QStringLiteral("Импорт данных из пакета \"%1\";").arg(AFileName));
    Log(QStringLiteral("В БД \"%1\" (DBID %2; версия %3);")
            .arg(FDataBase.DataBaseFileName())
            .arg(FDataBase.DBId())
            .arg(FDataBase.VersionStr()));

    // Resets the progress bar, detaches the package and empties the virtual list; a failing detach
    // is logged and clears the result.
    auto finish = [&] {
        if (FProgress)
            FProgress->InitProgress(0, 0, witWait, 0);
        try {
            FPackage.Detach();
        } catch (const EKVError &e) {
            LogError(e.Message(), e.Kind());
        }
        FVirtual.Clear();
    };

    // A failed check or a missing prerequisite ends the run before any table is touched, and the
    // package stays unrecorded.
    if (!CheckPackage() || !CheckPrerequisites()) {
        finish();
        return false;
    }

    // The start moment is taken only once the checks have passed.
    FStartMoment = Now();
    Log(QStringLiteral("[%1] Импорт данных начат...").arg(KVPackageDateTimeText(FStartMoment)));

    // Builds one stage description from plain texts; the Cannot text differs only for units, whose
    // noun takes another grammatical form.
    const auto merge = [](const char *ATable, TKVItemType AKind, const char *ALabel, const char *AWhat,
                         const char *ATotalWhat, const char *APresent, const char *ACannot, const char *AColumns,
                         const char *ARequired, bool ABlocked, const char *AOrderBy = "") {
        TTableMerge s;
        s.Table = QLatin1String(ATable);
        s.Kind = AKind;
        s.Label = QString::fromUtf8(ALabel);
        s.CountLine = QString::fromUtf8(AWhat) + QStringLiteral(" для импорта: %1;");
        // The TotalLine arg inserts the noun and writes "%1" back into the text, leaving a
        // placeholder for MergeStage to fill with the imported count.
        s.TotalLine = QStringLiteral("Всего %1 импортировано: %2;").arg(QString::fromUtf8(ATotalWhat), QStringLiteral("%1"));
        s.PresentLine = QString::fromUtf8(APresent) + QStringLiteral(" [DBID: %1; ID: %2] уже имеется;");
        // E.g. for classes this gives "Класс [DBID: %1; ID: %2] не может быть импортирован в
        // текущую БД;".
        s.CannotLine = QString::fromUtf8(APresent) + QStringLiteral(" [DBID: %1; ID: %2] ") + QString::fromUtf8(ACannot)
            + QStringLiteral(" в текущую БД;");
        s.Columns = Split(AColumns);
        s.Required = Split(ARequired);
        s.Blocked = ABlocked;
        s.OrderBy = QLatin1String(AOrderBy);
        return s;
    };
    const char *const imported = "не может быть импортирован";
    // Classes are merged in one transaction, in parent order, with deferred retries, so a child
    // may come before its parent in the package.
    const TTableMerge classes = merge("T_CLASS", itClass, "Импорт классов...", "Классов", "Классов", "Класс", imported,
                                    "DBID ID PARENTDBID PARENTID S_NAME S_DESCRIPTION ICONID V_FLAG C_TIMESTAMP U_TIMESTAMP",
                                    "", false, " ORDER BY PARENTDBID, PARENTID");
    const TTableMerge cases = merge("T_CASE", itCase, "Импорт корпусов...", "Корпусов", "Корпусов", "Корпус", imported,
                                  "DBID ID S_TYPENAME S_DESCRIPTION V_PINCOUNT V_MOUNTTYPE B_IMAGE V_FLAG C_TIMESTAMP U_TIMESTAMP",
                                  "", false);
    const TTableMerge makers = merge("T_MAKER", itMaker, "Импорт производителей...", "Производителей", "Производителей",
                                   "Производитель", imported,
                                   "DBID ID S_NAME S_URL S_DESCRIPTION V_FLAG C_TIMESTAMP U_TIMESTAMP", "", false);
    const TTableMerge units = merge("T_UNIT", itUnit, "Импорт единиц измерения...", "Единиц измерения",
                                  "Единиц измерения", "Единица измерения", "не может быть импортирована",
                                  "DBID ID S_PREFIX S_NAMEDEF S_NAME S_DESCRIPTION V_FLAG C_TIMESTAMP U_TIMESTAMP", "", false);
    const TTableMerge baseParams = merge("T_BASE_PARAM", itBaseParam, "Импорт базовых параметров...", "Базовых параметров",
                                       "Базовых параметров", "Базовый параметр", imported,
                                       "DBID ID CLASSDBID CLASSID UNITDBID UNITID S_NAME S_DESCRIPTION V_SELVALTYPE UPID "
                                       "V_FLAG C_TIMESTAMP U_TIMESTAMP",
                                       "CLASS", false);
    // Element types and parameters are the tables committed in blocks; their rows need no parent
    // ordering.
    const TTableMerge elementTypes = merge("T_ELEMENT_TYPE", itElementType, "Импорт типов элементов...", "Типов элементов",
                                         "Типов элементов", "Тип элемента", imported,
                                         "DBID ID CLASSDBID CLASSID CASEDBID CASEID MAKERDBID MAKERID S_TYPENAME S_MARKING "
                                         "S_DESCRIPTION B_IMAGE S_DATASHEET V_FLAG C_TIMESTAMP U_TIMESTAMP",
                                         "CLASS", true);
    const TTableMerge params = merge("T_PARAM", itParam, "Импорт параметров...", "Параметров", "Параметров", "Параметр",
                                   imported,
                                   "DBID ID ELEMENTTYPEDBID ELEMENTTYPEID BASEPARAMDBID BASEPARAMID UNITDBID UNITID S_NAME "
                                   "S_DESCRIPTION V_MINVAL V_TYPEVAL V_MAXVAL S_STRVAL V_BOOLVAL S_TESTCOND UPID V_FLAG "
                                   "C_TIMESTAMP U_TIMESTAMP",
                                   "ELEMENTTYPE", true);
    const TTableMerge pins = merge("T_PIN", itPin, "Импорт выводов...", "Выводов", "Выводов", "Вывод", imported,
                                 "DBID ID ELEMENTTYPEDBID ELEMENTTYPEID V_NUM S_NAME S_DESCRIPTION V_ASSIGN V_FLAG "
                                 "C_TIMESTAMP U_TIMESTAMP",
                                 "ELEMENTTYPE", false);
    const TTableMerge analogs = merge("T_ELEMENT_ANALOG", itElementAnalog, "Импорт аналогов элементов...",
                                    "Аналогов элементов", "Аналогов элементов", "Аналог элемента", imported,
                                    "DBID ID PELEMENTTYPEDBID PELEMENTTYPEID AELEMENTTYPEDBID AELEMENTTYPEID V_FUNCTIONAL "
                                    "V_FEATURES V_CASE V_PINOUT S_TEXT V_FLAG C_TIMESTAMP U_TIMESTAMP",
                                    "PELEMENTTYPE AELEMENTTYPE", false);

    // A flag stays true only while its table merged and its references checked out. Base
    // parameters and element types start false so that, when their stage is skipped, everything
    // that depends on them is skipped too.
    bool fClasses = true, fCases = true, fMakers = true, fUnits = true, fBaseParams = false, fElementTypes = false;
    MergeStage(classes, &fClasses);
    MergeStage(cases, &fCases);
    MergeStage(makers, &fMakers);
    MergeStage(units, &fUnits);
    // Each reference check runs only when its table's stage succeeded, and a failed check lowers
    // the same flag, so dependent stages are skipped.
    if (fClasses)
        ReferenceCheck(QStringLiteral(
                           "SELECT DISTINCT TBP.CLASSDBID, TBP.CLASSID FROM T_BASE_PARAM TBP WHERE TBP.CLASSDBID IS NOT "
                           "NULL AND TBP.CLASSID IS NOT NULL UNION SELECT DISTINCT TET.CLASSDBID, TET.CLASSID FROM "
                           "T_ELEMENT_TYPE TET WHERE TET.CLASSDBID IS NOT NULL AND TET.CLASSID IS NOT NULL;"),
                       QStringLiteral("T_CLASS"), itClass, QStringLiteral("Класс [DBID: %1; ID: %2] не найден;"),
                       &fClasses);
    if (fCases)
        ReferenceCheck(QStringLiteral("SELECT DISTINCT TET.CASEDBID, TET.CASEID FROM T_ELEMENT_TYPE TET WHERE "
                                      "TET.CASEDBID IS NOT NULL AND TET.CASEID IS NOT NULL;"),
                       QStringLiteral("T_CASE"), itCase, QStringLiteral("Корпус [DBID: %1; ID: %2] не найден;"), &fCases);
    if (fMakers)
        ReferenceCheck(QStringLiteral("SELECT DISTINCT TET.MAKERDBID, TET.MAKERID FROM T_ELEMENT_TYPE TET WHERE "
                                      "TET.MAKERDBID IS NOT NULL AND TET.MAKERID IS NOT NULL;"),
                       QStringLiteral("T_MAKER"), itMaker,
                       QStringLiteral("Производитель [DBID: %1; ID: %2] не найден;"), &fMakers);
    if (fUnits)
        ReferenceCheck(QStringLiteral(
                           "SELECT DISTINCT TBP.UNITDBID, TBP.UNITID FROM T_BASE_PARAM TBP WHERE TBP.UNITDBID IS NOT "
                           "NULL AND TBP.UNITID IS NOT NULL UNION SELECT DISTINCT TP.UNITDBID, TP.UNITID FROM T_PARAM "
                           "TP WHERE TP.UNITDBID IS NOT NULL AND TP.UNITID IS NOT NULL;"),
                       QStringLiteral("T_UNIT"), itUnit,
                       QStringLiteral("Единица измерения [DBID: %1; ID: %2] не найдена;"), &fUnits);
    // Base parameters refer to classes and units, so they need both stages to have passed.
    if (fClasses && fUnits) {
        fBaseParams = true;
        MergeStage(baseParams, &fBaseParams);
    }
    // Element types refer to classes, cases and makers.
    if (fClasses && fCases && fMakers) {
        fElementTypes = true;
        MergeStage(elementTypes, &fElementTypes);
    }
    if (fBaseParams)
        ReferenceCheck(QStringLiteral("SELECT DISTINCT TP.BASEPARAMDBID, TP.BASEPARAMID FROM T_PARAM TP WHERE "
                                      "TP.BASEPARAMDBID IS NOT NULL AND TP.BASEPARAMID IS NOT NULL;"),
                       QStringLiteral("T_BASE_PARAM"), itBaseParam,
                       QStringLiteral("Базовый параметр [DBID: %1; ID: %2] не найден;"), &fBaseParams);
    if (fElementTypes)
        ReferenceCheck(
            QStringLiteral(
                "SELECT DISTINCT TP.ELEMENTTYPEDBID, TP.ELEMENTTYPEID FROM T_PARAM TP WHERE TP.ELEMENTTYPEDBID IS NOT "
                "NULL AND TP.ELEMENTTYPEID IS NOT NULL UNION SELECT DISTINCT TPN.ELEMENTTYPEDBID, TPN.ELEMENTTYPEID "
                "FROM T_PIN TPN WHERE TPN.ELEMENTTYPEDBID IS NOT NULL AND TPN.ELEMENTTYPEID IS NOT NULL UNION SELECT "
                "DISTINCT TEA.PELEMENTTYPEDBID AS ELEMENTTYPEDBID, TEA.PELEMENTTYPEID AS ELEMENTTYPEDBID FROM "
                "T_ELEMENT_ANALOG TEA WHERE TEA.PELEMENTTYPEDBID IS NOT NULL AND TEA.PELEMENTTYPEID IS NOT NULL UNION "
                "SELECT DISTINCT TEA.AELEMENTTYPEDBID AS ELEMENTTYPEDBID, TEA.AELEMENTTYPEID AS ELEMENTTYPEDBID FROM "
                "T_ELEMENT_ANALOG TEA WHERE TEA.AELEMENTTYPEDBID IS NOT NULL AND TEA.AELEMENTTYPEID IS NOT NULL;"),
            QStringLiteral("T_ELEMENT_TYPE"), itElementType,
            QStringLiteral("Тип элемента [DBID: %1; ID: %2] не найден;"), &fElementTypes);
    // Parameters, pins and analogues get no flag of their own because no later stage depends on
    // them.
    if (fUnits && fBaseParams && fElementTypes)
        MergeStage(params, nullptr);
    if (fElementTypes) {
        MergeStage(pins, nullptr);
        MergeStage(analogs, nullptr);
    }

    // Test runs never record the package; Guard keeps an exception in RecordPackage from skipping
    // the closing lines and finish.
    if (!FTest)
        Guard([&] { RecordPackage(); });

    // FTotal sums every stage's count, including virtual writes in test mode.
    Log(QStringLiteral("Всего импортировано записей: %1;").arg(FTotal));
    Log(QStringLiteral("[%1] Импорт данных завершен;").arg(KVPackageDateTimeText(Now())));
    // Always detaches the package on this path, also after failed stages, before the result is
    // returned.
    finish();
    return FResult;
}

/*
 * Implements the database descriptor and its two keyed lists. Each row of SYS_VAR reaches the
 * descriptor through AddSysVar, which stores the row and copies recognised ones into properties or
 * into the system update and imported package lists. SetSysVarByName later rewrites a stored row.
 * SetConnectedState only records the flag and file name, and AddSysVar appends to whatever is
 * already held. For that reason SetDisconnectedState must run before another database is loaded.
 * Most text fields are cut with KVName or KVDescription on the way in.
 */
#include "model/DataBase.h"

#include "model/KVTypes.h"

#include <QLocale>

// --- TKVDataBaseSysUpdateList ---

int TKVDataBaseSysUpdateList::AddData(quint32 AVersion, const QString &AVersionStr)
{
    // Splits the packed version. For example, 131075 (0x00020003) gives major 2 from the high 16
    // bits and minor 3 from the low 16 bits, the inverse of DBSysUpdateVersionsToInt.
    auto *record = new TKVDataBaseSysUpdate;
    record->SysUpdMajorVersion = quint16(AVersion >> 16);
    record->SysUpdMinorVersion = quint16(AVersion & 0xFFFFu);
    record->SysUpdVersionStr = KVDescription(AVersionStr);
    // Appends without checking for an existing record of the same version; AddOrUpdateDBSysUpdate
    // is the path that looks first.
    return AppendRecord(record);
}

bool TKVDataBaseSysUpdateList::UpdateDataByPKey(quint32 AVersion, const QString &AVersionStr)
{
    // The key is the whole packed version, so only the text of the matching record can change
    // here.
    TKVDataBaseSysUpdate *record = ItemByPKey(KVLocalKey(AVersion));
    if (!record)
        return false;
    record->SysUpdVersionStr = KVDescription(AVersionStr);
    return true;
}

QList<TKVDataBaseSysUpdate> TKVDataBaseSysUpdateList::ToList() const
{
    QList<TKVDataBaseSysUpdate> result;
    result.reserve(Count());
    // Copies each record by value in walk order, so later changes to the list do not reach the
    // result.
    ForEach([&result](const TKVDataBaseSysUpdate &ARecord) { result.append(ARecord); });
    return result;
}

// --- TKVDataBasePackageImportedList ---

int TKVDataBasePackageImportedList::AddData(quint32 APackageDBId, const QString &ADescription,
                                            const QDateTime &AExportDateTime)
{
    auto *record = new TKVDataBasePackageImported;
    record->PackageDBId = APackageDBId;
    record->Description = KVDescription(ADescription);
    record->ExportDateTime = AExportDateTime;
    return AppendRecord(record);
}

bool TKVDataBasePackageImportedList::UpdateDataByPKey(quint32 APackageDBId, const QString &ADescription,
                                                      const QDateTime &AExportDateTime)
{
    // Keyed by the source DBID. Only the description and export moment change; the DBID stays.
    TKVDataBasePackageImported *record = ItemByPKey(KVLocalKey(APackageDBId));
    if (!record)
        return false;
    record->Description = KVDescription(ADescription);
    record->ExportDateTime = AExportDateTime;
    return true;
}

QList<TKVDataBasePackageImported> TKVDataBasePackageImportedList::ToList() const
{
    QList<TKVDataBasePackageImported> result;
    result.reserve(Count());
    ForEach([&result](const TKVDataBasePackageImported &ARecord) { result.append(ARecord); });
    return result;
}

// --- TKVDataBase ---

TKVDataBase::TKVDataBase()
    : FDefaultCurrencyName(RegionalCurrencyName())
{
}

TKVDataBase::~TKVDataBase() = default;

QString TKVDataBase::RegionalCurrencyName()
{
    // Uses the default QLocale, so a US English default yields "$". The symbol is cut like any
    // description.
    return KVDescription(QLocale().currencySymbol());
}

void TKVDataBase::SetConnectedState(const QString &ADataBaseFileName)
{
    // Clears nothing; rows read earlier stay unless SetDisconnectedState ran first.
    FConnected = true;
    FDataBaseFileName = ADataBaseFileName;
}

void TKVDataBase::SetDisconnectedState()
{
    // The two block limits are not reset here either.
    FConnected = false;
    FSysVarList.Clear();
    FDBSysUpdateList.Clear();
    FPackageImportedList.Clear();
    FDBId = 0;
    FDescription.clear();
    FMajorVersion = 0;
    FMinorVersion = 0;
    FBuildVersion = 0;
    // The next database may carry no READONLY row; it must not inherit the
    // marker of this one.
    FReadOnly = false;
    // Falls back to the locale symbol, since the next database may carry no DEFCURRENCY row.
    FDefaultCurrencyName = RegionalCurrencyName();
}

void TKVDataBase::SetDescription(const QString &ADescription)
{
    FDescription = KVDescription(ADescription);
}

void TKVDataBase::AddSysVar(quint32 AId, const QString &AName, qint32 AIntVal, double AFloatVal,
                            const QString &AStrVal, const QDateTime &ADateTimeVal)
{
    TKVDataBaseSysVar record;
    record.Id = AId;
    // The stored name is upper-cased and cut to KVName length. FindSysVarIndex ignores case
    // anyway, but the interpretation below uses AName as given.
    record.Name = KVName(AName.toUpper());
    record.IntVal = AIntVal;
    record.FloatVal = AFloatVal;
    record.StrVal = KVDescription(AStrVal);
    record.DateTimeVal = ADateTimeVal;
    // The row is appended even when one of that name exists, and lookups find the first. For
    // DBSYSUPDATE, IntVal carries the packed version (131075 is 2.3) and StrVal its text. For
    // PACKAGEIMPORTED, IntVal is the source DBID and DateTimeVal the export moment.
    FSysVarList.Add(record);

    // Recognition compares the name as the database holds it, with case: a
    // row named "Dbid" is kept but does not define the DBID.
    if (AName == QLatin1String("DBID"))
        FDBId = quint32(AIntVal);
    else if (AName == QLatin1String("DBDESCRIPTION"))
        SetDescription(AStrVal);
    else if (AName == QLatin1String("MAJORVERSION"))
        FMajorVersion = quint32(AIntVal);
    else if (AName == QLatin1String("MINORVERSION"))
        FMinorVersion = quint32(AIntVal);
    else if (AName == QLatin1String("BUILDVERSION"))
        FBuildVersion = quint32(AIntVal);
    else if (AName == QLatin1String("READONLY"))
        FReadOnly = AIntVal > 0;
    else if (AName == QLatin1String("DBSYSUPDATE"))
        AddDBSysUpdate(quint32(AIntVal), AStrVal);
    else if (AName == QLatin1String("PACKAGEIMPORTED"))
        AddPackageImported(quint32(AIntVal), AStrVal, ADateTimeVal);
    else if (AName == QLatin1String("DEFCURRENCY"))
        FDefaultCurrencyName = KVDescription(AStrVal);
}

int TKVDataBase::FindSysVarIndex(const QString &ASysVarName) const
{
    // Linear search for the first match; returns -1 when no row matches.
    const int count = FSysVarList.Count();
    for (int i = 0; i < count; ++i) {
        if (FSysVarList.Items(i)->Name.compare(ASysVarName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TKVDataBase::ExistsSysVarByName(const QString &ASysVarName) const
{
    return FindSysVarIndex(ASysVarName) >= 0;
}

TKVDataBaseSysVar TKVDataBase::GetSysVarByName(const QString &ASysVarName) const
{
    const int index = FindSysVarIndex(ASysVarName);
    // A missing name yields a default-constructed record, so callers use ExistsSysVarByName when
    // absence matters.
    return index < 0 ? TKVDataBaseSysVar() : *FSysVarList.Items(index);
}

bool TKVDataBase::SetSysVarByName(const QString &ASysVarName, qint32 AIntVal, double AFloatVal,
                                  const QString &AStrVal, const QDateTime &ADateTimeVal)
{
    const int index = FindSysVarIndex(ASysVarName);
    if (index < 0)
        return false;
    // Id and Name stay; only the four values change.
    TKVDataBaseSysVar *record = FSysVarList.Items(index);
    record->IntVal = AIntVal;
    record->FloatVal = AFloatVal;
    record->StrVal = KVDescription(AStrVal);
    record->DateTimeVal = ADateTimeVal;

    // Matched with case, unlike the lookup. For example, SetSysVarByName("dbid", 5, ...) rewrites
    // the row but leaves DBId unchanged. Version rows, DEFCURRENCY and the update and package
    // lists are not refreshed here.
    if (ASysVarName == QLatin1String("DBID"))
        FDBId = quint32(AIntVal);
    else if (ASysVarName == QLatin1String("DBDESCRIPTION"))
        SetDescription(AStrVal);
    else if (ASysVarName == QLatin1String("READONLY"))
        FReadOnly = AIntVal > 0;
    return true;
}

void TKVDataBase::AddAlias(const QString &AName, const QString &AFileName, const QString &AUserName)
{
    // Only the name is cut; file and user names are kept whole, and duplicate names are accepted.
    FAliasList.Add(TKVDataBaseAlias{KVName(AName), AFileName, AUserName});
}

void TKVDataBase::DeleteAlias(int AIndex)
{
    if (AIndex >= 0 && AIndex < FAliasList.Count())
        FAliasList.Delete(AIndex);
}

bool TKVDataBase::UpdateAliasData(int AIndex, const QString &AName, const QString &AFileName,
                                  const QString &AUserName)
{
    if (AIndex < 0 || AIndex >= FAliasList.Count())
        return false;
    TKVDataBaseAlias *record = FAliasList.Items(AIndex);
    record->Name = KVName(AName);
    record->FileName = AFileName;
    record->UserName = AUserName;
    return true;
}

void TKVDataBase::AddDBSysUpdate(quint32 AVersion, const QString &AVersionStr)
{
    FDBSysUpdateList.AddData(AVersion, AVersionStr);
}

void TKVDataBase::AddOrUpdateDBSysUpdate(quint32 AVersion, const QString &AVersionStr)
{
    // Tries the update first and appends only when no record of that version exists, so this path
    // adds no second record for one version.
    if (!FDBSysUpdateList.UpdateDataByPKey(AVersion, AVersionStr))
        FDBSysUpdateList.AddData(AVersion, AVersionStr);
}

bool TKVDataBase::ExistsDBSysUpdate(quint32 ASysUpdateVersion) const
{
    return FDBSysUpdateList.ExistsItemByPKey(KVLocalKey(ASysUpdateVersion));
}

quint32 TKVDataBase::DBSysUpdateVersionsToInt(quint16 ASysUpdMajorVersion, quint16 ASysUpdMinorVersion)
{
    // Major 2 and minor 3 give 2 * 65536 + 3 = 131075. Both halves fit in 16 bits, so the result
    // stays within quint32.
    return quint32(ASysUpdMajorVersion) * 65536u + ASysUpdMinorVersion;
}

std::optional<TKVDataBaseSysUpdate> TKVDataBase::DBSysUpdateGetRecord() const
{
    const TKVDataBaseSysUpdate *record = FDBSysUpdateList.GetRecord();
    // A null from GetRecord becomes an empty optional. Otherwise the record is copied, so no
    // pointer into the list leaves this method.
    if (!record)
        return std::nullopt;
    return *record;
}

void TKVDataBase::AddPackageImported(quint32 APackageImportedDBId, const QString &ADescription,
                                     const QDateTime &AExportDateTime)
{
    FPackageImportedList.AddData(APackageImportedDBId, ADescription, AExportDateTime);
}

void TKVDataBase::AddOrUpdatePackageImported(quint32 APackageImportedDBId, const QString &ADescription,
                                             const QDateTime &AExportDateTime)
{
    if (!FPackageImportedList.UpdateDataByPKey(APackageImportedDBId, ADescription, AExportDateTime))
        FPackageImportedList.AddData(APackageImportedDBId, ADescription, AExportDateTime);
}

bool TKVDataBase::ExistsPackageImportedByDBId(quint32 APackageImportedDBId) const
{
    return FPackageImportedList.ExistsItemByPKey(KVLocalKey(APackageImportedDBId));
}

bool TKVDataBase::VerifPackageImported(quint32 APackageImportedDBId,
                                       const QDateTime &APackageExportDateTime) const
{
    // Every record of the DBID counts, not only the first: rows loaded from
    // SYS_VAR are appended as they come.
    const bool wantedZero = KVIsZeroMoment(APackageExportDateTime);
    bool found = false;
    // Once found is true, the early return skips the remaining records. Take records for DBID 7
    // with export moments zero and T2. Asking for T1, earlier than T2, skips the zero-moment
    // record and matches because T2 >= T1. Asking for T3, later than T2, gives false. A zero
    // request matches any record of DBID 7.
    FPackageImportedList.ForEach([&](const TKVDataBasePackageImported &ARecord) {
        if (found || ARecord.PackageDBId != APackageImportedDBId)
            return;
        if (wantedZero)
            found = true;
        else if (!KVIsZeroMoment(ARecord.ExportDateTime))
            found = ARecord.ExportDateTime >= APackageExportDateTime;
    });
    return found;
}

std::optional<TKVDataBasePackageImported> TKVDataBase::PackageImportedGetRecord() const
{
    const TKVDataBasePackageImported *record = FPackageImportedList.GetRecord();
    if (!record)
        return std::nullopt;
    return *record;
}

QString TKVDataBase::VersionStr() const
{
    // Versions 3, 1 and 15 give "3.1.15".
    return QStringLiteral("%1.%2.%3").arg(FMajorVersion).arg(FMinorVersion).arg(FBuildVersion);
}

void TKVDataBase::SetLoadDataBlockLimit(quint32 AValue)
{
    // For example, 500 becomes 1000, 250000 becomes 100000, and 5000 stays as it is.
    FLoadDataBlockLimit = qBound(MinDataBlockLimit, AValue, MaxDataBlockLimit);
}

void TKVDataBase::SetExcangeDataBlockLimit(quint32 AValue)
{
    // Same bounds as the load limit, but kept separately from it.
    FExcangeDataBlockLimit = qBound(MinDataBlockLimit, AValue, MaxDataBlockLimit);
}

#pragma once

#include "model/DataBaseRecords.h"
#include "model/RecordList.h"
#include "model/ValueList.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// System updates applied to the database, keyed by the packed version.
class TKVDataBaseSysUpdateList : public TKVRecordList<TKVDataBaseSysUpdate>
{
public:
    int AddData(quint32 AVersion, const QString &AVersionStr);
    // Replaces the text of the first record of that version; false when none.
    bool UpdateDataByPKey(quint32 AVersion, const QString &AVersionStr);
    QList<TKVDataBaseSysUpdate> ToList() const;
};

// Packages imported into the database, keyed by the source DBID.
class TKVDataBasePackageImportedList : public TKVRecordList<TKVDataBasePackageImported>
{
public:
    int AddData(quint32 APackageDBId, const QString &ADescription, const QDateTime &AExportDateTime);
    // Replaces description and export moment of the first record of that DBID;
    // false when none.
    bool UpdateDataByPKey(quint32 APackageDBId, const QString &ADescription,
                          const QDateTime &AExportDateTime);
    QList<TKVDataBasePackageImported> ToList() const;
};

// The descriptor of the open database: file, identifier, description,
// structure version, read-only marker, applied system updates, imported
// packages, currency and the block sizes of package reading. It also keeps the
// aliases of the options file, which outlive connections.
//
// One instance lives for the whole run. It is filled from SYS_VAR through
// AddSysVar at each connection and emptied by SetDisconnectedState.
// The ...GetRecord operations copy records out; they yield nothing while the
// list has been changed since its walk started with ...First.
class TKVDataBase
{
public:
    static constexpr quint32 MinDataBlockLimit = 1000;
    static constexpr quint32 MaxDataBlockLimit = 100000;

    TKVDataBase();
    ~TKVDataBase();
    TKVDataBase(const TKVDataBase &) = delete;
    TKVDataBase &operator=(const TKVDataBase &) = delete;

    void SetConnectedState(const QString &ADataBaseFileName);
    // Forgets everything read from the database (system variables, system
    // updates, imported packages, DBID, description, versions, read-only
    // marker, currency); aliases and the file name stay.
    void SetDisconnectedState();
    void SetDescription(const QString &ADescription);

    // --- system variables (rows of SYS_VAR in load order) ---
    // Appends the row with its name upper-cased and interprets it when the
    // name, as given and with case, is one the descriptor knows (DBID,
    // DBDESCRIPTION, MAJORVERSION, MINORVERSION, BUILDVERSION, READONLY,
    // DBSYSUPDATE, PACKAGEIMPORTED, DEFCURRENCY).
    void AddSysVar(quint32 AId, const QString &AName, qint32 AIntVal, double AFloatVal,
                   const QString &AStrVal, const QDateTime &ADateTimeVal);
    // Lookups by name ignore case.
    bool ExistsSysVarByName(const QString &ASysVarName) const;
    // The first variable of that name, or an all-zero record.
    TKVDataBaseSysVar GetSysVarByName(const QString &ASysVarName) const;
    // Overwrites the values of the first variable of that name; refreshes DBID,
    // description and read-only marker when the name is exactly DBID,
    // DBDESCRIPTION or READONLY. Answers whether the variable exists.
    bool SetSysVarByName(const QString &ASysVarName, qint32 AIntVal, double AFloatVal,
                         const QString &AStrVal, const QDateTime &ADateTimeVal);
    void SysVarFirst() { FSysVarList.First(); }
    void SysVarNext() { FSysVarList.Next(); }
    std::optional<TKVDataBaseSysVar> SysVarGetRecord() const { return FSysVarList.GetRecord(); }
    void SysVarClear() { FSysVarList.Clear(); }
    int SysVarCount() const { return FSysVarList.Count(); }
    bool SysVarEof() const { return FSysVarList.Eof(); }
    bool SysVarEmpty() const { return FSysVarList.Empty(); }
    QList<TKVDataBaseSysVar> SysVars() const { return FSysVarList.ToList(); }

    // --- aliases ---
    void AddAlias(const QString &AName, const QString &AFileName, const QString &AUserName = QString());
    // An index outside the list is ignored.
    void DeleteAlias(int AIndex);
    // Answers whether the index existed.
    bool UpdateAliasData(int AIndex, const QString &AName, const QString &AFileName,
                         const QString &AUserName = QString());
    void AliasFirst() { FAliasList.First(); }
    void AliasNext() { FAliasList.Next(); }
    std::optional<TKVDataBaseAlias> AliasGetRecord() const { return FAliasList.GetRecord(); }
    void AliasClear() { FAliasList.Clear(); }
    int AliasCount() const { return FAliasList.Count(); }
    bool AliasEof() const { return FAliasList.Eof(); }
    bool AliasEmpty() const { return FAliasList.Empty(); }
    QList<TKVDataBaseAlias> Aliases() const { return FAliasList.ToList(); }

    // --- system updates; AVersion is major * 65536 + minor ---
    void AddDBSysUpdate(quint32 AVersion, const QString &AVersionStr);
    // Replaces the text of an existing version, else appends it.
    void AddOrUpdateDBSysUpdate(quint32 AVersion, const QString &AVersionStr);
    bool ExistsDBSysUpdate(quint32 ASysUpdateVersion) const;
    static quint32 DBSysUpdateVersionsToInt(quint16 ASysUpdMajorVersion, quint16 ASysUpdMinorVersion);
    void DBSysUpdateFirst() { FDBSysUpdateList.First(); }
    void DBSysUpdateNext() { FDBSysUpdateList.Next(); }
    std::optional<TKVDataBaseSysUpdate> DBSysUpdateGetRecord() const;
    void DBSysUpdateClear() { FDBSysUpdateList.Clear(); }
    int DBSysUpdateCount() const { return FDBSysUpdateList.Count(); }
    bool DBSysUpdateEof() const { return FDBSysUpdateList.Eof(); }
    bool DBSysUpdateEmpty() const { return FDBSysUpdateList.Empty(); }
    QList<TKVDataBaseSysUpdate> DBSysUpdates() const { return FDBSysUpdateList.ToList(); }

    // --- imported packages ---
    void AddPackageImported(quint32 APackageImportedDBId, const QString &ADescription,
                            const QDateTime &AExportDateTime);
    // Replaces description and export moment of a known source DBID, else appends.
    void AddOrUpdatePackageImported(quint32 APackageImportedDBId, const QString &ADescription,
                                    const QDateTime &AExportDateTime);
    bool ExistsPackageImportedByDBId(quint32 APackageImportedDBId) const;
    // Whether a package from that DBID exported at or after the given moment
    // has been imported. A moment that is not set counts as the zero moment,
    // the earliest of all.
    bool VerifPackageImported(quint32 APackageImportedDBId, const QDateTime &APackageExportDateTime) const;
    void PackageImportedFirst() { FPackageImportedList.First(); }
    void PackageImportedNext() { FPackageImportedList.Next(); }
    std::optional<TKVDataBasePackageImported> PackageImportedGetRecord() const;
    void PackageImportedClear() { FPackageImportedList.Clear(); }
    int PackageImportedCount() const { return FPackageImportedList.Count(); }
    bool PackageImportedEof() const { return FPackageImportedList.Eof(); }
    bool PackageImportedEmpty() const { return FPackageImportedList.Empty(); }
    QList<TKVDataBasePackageImported> PackagesImported() const { return FPackageImportedList.ToList(); }

    // --- properties ---
    bool Connected() const { return FConnected; }
    bool ReadOnly() const { return FReadOnly; }
    const QString &DataBaseFileName() const { return FDataBaseFileName; }
    quint32 DBId() const { return FDBId; }
    const QString &Description() const { return FDescription; }
    quint32 MajorVersion() const { return FMajorVersion; }
    quint32 MinorVersion() const { return FMinorVersion; }
    quint32 BuildVersion() const { return FBuildVersion; }
    // "major.minor.build" of the structure version.
    QString VersionStr() const;
    const QString &DefaultCurrencyName() const { return FDefaultCurrencyName; }

    // Block sizes; setting one clamps it to MinDataBlockLimit..MaxDataBlockLimit.
    quint32 LoadDataBlockLimit() const { return FLoadDataBlockLimit; }
    void SetLoadDataBlockLimit(quint32 AValue);
    quint32 ExcangeDataBlockLimit() const { return FExcangeDataBlockLimit; }
    void SetExcangeDataBlockLimit(quint32 AValue);

    // The currency symbol of the default locale, used when the database names none.
    static QString RegionalCurrencyName();

private:
    int FindSysVarIndex(const QString &ASysVarName) const;

    TKVValueList<TKVDataBaseSysVar> FSysVarList;
    TKVValueList<TKVDataBaseAlias> FAliasList;
    TKVDataBaseSysUpdateList FDBSysUpdateList;
    TKVDataBasePackageImportedList FPackageImportedList;
    bool FConnected = false;
    bool FReadOnly = false;
    QString FDataBaseFileName;
    quint32 FDBId = 0;
    QString FDescription;
    quint32 FMajorVersion = 0;
    quint32 FMinorVersion = 0;
    quint32 FBuildVersion = 0;
    quint32 FLoadDataBlockLimit = MinDataBlockLimit;
    quint32 FExcangeDataBlockLimit = MinDataBlockLimit;
    QString FDefaultCurrencyName;
};

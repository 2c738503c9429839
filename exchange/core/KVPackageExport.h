#pragma once

#include "model/CatalogueEnums.h"
#include "model/RecordList.h"

#include <QDateTime>
#include <QString>
#include <functional>

class IKVLog;
class IKVProgress;
class TKVConnection;
class TKVDataBase;
class TKVUnitOfWork;
class TKVWork;

// One object picked for export, or one element type written.
struct TKVExportItemIndexData
{
    quint32 DBId = 0;
    quint32 Id = 0;
    TKVItemType ItemType = itUnknown;

    TKVPKey PKey() const { return KVCatalogueKey(DBId, Id); }
};

// An ordered list of export items; the key lookups ignore the item type.
class TKVExportItemList : public TKVRecordList<TKVExportItemIndexData>
{
public:
    int AddData(quint32 ADBId, quint32 AId, TKVItemType AItemType);
    int FindIndexByPKey(quint32 ADBId, quint32 AId) const
    {
        return TKVRecordList::FindIndexByPKey(KVCatalogueKey(ADBId, AId));
    }
    bool ExistsItemByPKey(quint32 ADBId, quint32 AId) const { return FindIndexByPKey(ADBId, AId) >= 0; }
    bool DeleteByPKey(quint32 ADBId, quint32 AId)
    {
        return TKVRecordList::DeleteByPKey(KVCatalogueKey(ADBId, AId));
    }
};

// Reads the service rows of the database AWork reaches into ADataBase,
// which is marked connected to AFileName: what an export needs to know of
// its source (DBID, description, versions, imported packages, system
// updates) when the program's data module is not at hand.
bool KVReadDataBaseDescriptor(TKVUnitOfWork &AWork, const QString &AFileName, TKVDataBase &ADataBase,
                              const std::function<void(const class EKVError &)> &AOnError);

// The proposed names of a package and of its log: "PackDB%d_ddMMyyyy_hhmm"
// and "LogDB%d_ddMMyyyy_hhmm".
QString KVExportPackageBaseName(quint32 ADBId, const QDateTime &AMoment);
QString KVExportLogBaseName(quint32 ADBId, const QDateTime &AMoment);

// The name a package is built under before it replaces AFileName: hidden,
// in the same folder, with an ending no reader takes for a package.
QString KVExportTemporaryName(const QString &AFileName);

// Writes an ordinary exchange package from the open database.
//
// The run goes stage by stage (creation, tables, service rows, classes,
// cases, makers, units, base parameters, element types, parameters, pins,
// analogues). Each stage reads the database in a read-only unit of work of
// AMainWork and writes the package in a unit of work of its own; an error
// rolls the stage back on both sides, is logged as "Error %s in class %s",
// makes the result false and the run goes on with the next stage (a failed
// creation ends the run).
//
// The package is built under KVExportTemporaryName in the target's folder.
// Only a run whose result is true replaces the target (by rename), so an
// older package under the name survives every failure; after a failed run
// the partial file is removed and nothing passes for a package.
//
// Everything runs on the calling (main) thread; progress and log go to the
// interfaces given, the stage captions to OnStage.
class TKVPackageExport
{
public:
    TKVPackageExport(TKVUnitOfWork &AMainWork, const TKVDataBase &ADataBase, TKVConnection &APackage,
                     const QString &AUserName, IKVProgress *AProgress, IKVLog *ALog);
    ~TKVPackageExport();

    std::function<void(const QString &)> OnStage;

    // AItems lists the picked classes (kind itClass). AMoment is written as
    // the export moment. Answers whether every stage succeeded.
    bool ExportData(const QString &AFileName, const QDateTime &AMoment, const TKVExportItemList &AItems);

    // Counts of the last run.
    int ClassesExported() const { return FClasses; }
    int ElementTypesExported() const { return FElementTypes.Count(); }

private:
    using TStageBody = std::function<void(TKVWork &ASource, TKVWork &APackage)>;
    bool Stage(const QString &ACaption, const TStageBody &ABody);
    void Log(const QString &ALine);
    void LogError(const QString &AMessage, const QString &AKind);
    bool CreatePackage(const QString &AFileName, const QString &ATarget);
    void WriteServiceRows(TKVWork &APackage, const QDateTime &AMoment);
    void ExportClasses(TKVWork &ASource, TKVWork &APackage, const TKVExportItemList &AItems);
    void ExportPerElementType(TKVWork &ASource, TKVWork &APackage, const QString &ASelect, const QString &ATable,
                              const QString &AKeyPrefix, const QString &ATotalLine);

    TKVUnitOfWork &FMainWork;
    const TKVDataBase &FDataBase;
    TKVConnection &FPackage;
    QString FUserName;
    IKVProgress *FProgress;
    IKVLog *FLog;
    bool FResult = true;
    int FClasses = 0;
    TKVExportItemList FElementTypes;
};

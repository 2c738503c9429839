#pragma once

#include "exchange/core/KVPackage.h"
#include "model/CatalogueEnums.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class IKVLog;
class IKVProgress;
class TKVConnection;
class TKVDataBase;
class TKVPackageCopy;
class TKVUnitOfWork;
class TKVWork;

// A record a real import would have inserted or updated; a test import
// keeps them so that later checks see what the import would have written.
struct TKVVirtualItem
{
    TKVItemType vItemType = itUnknown;
    quint32 vDBId = 0;
    quint32 vId = 0;
};

// The records a test import would have written, in the order met. Lookups
// go through a hash of the three values, not by walking the list.
class TKVVirtualImportedList
{
public:
    void AddVirtualItem(TKVItemType AItemType, quint32 ADBId, quint32 AId);
    bool ExistsVirtualItem(TKVItemType AItemType, quint32 ADBId, quint32 AId) const;
    void First() { FCursor = 0; }
    void Next() { if (FCursor < FItems.size()) ++FCursor; }
    const TKVVirtualItem *GetRecord() const { return FCursor < FItems.size() ? &FItems[FCursor] : nullptr; }
    void Clear();
    int Count() const { return int(FItems.size()); }
    bool Eof() const { return FCursor >= FItems.size(); }
    bool Empty() const { return FItems.empty(); }

private:
    std::vector<TKVVirtualItem> FItems;
    QSet<QPair<int, quint64>> FKeys;
    size_t FCursor = 0;
};

// Merges an exchange package into the open database.
//
// The package is checked, its prerequisites (system updates and packages
// it requires) are tested against the database descriptor, then the nine
// tables are merged stage by stage: a record the database lacks is
// inserted, one the package holds in a newer state replaces it, any other
// is left alone; nothing is ever deleted. Six reference checks stop the
// stages whose references point nowhere. Element types and parameters go
// in blocks of the descriptor's exchange block limit, each block committed
// on its own, so an interrupted import leaves whole blocks and a repeated
// one completes it. A test import runs every check and writes nothing.
//
// The package file itself is never written: the engine reads a private
// copy of it (TKVPackageCopy), and every message names the user's file.
//
// Everything runs on the calling thread; progress and log go to the
// interfaces given, stage captions to OnStage.
class TKVPackageImport
{
public:
    TKVPackageImport(TKVUnitOfWork &AMainWork, TKVDataBase &ADataBase, TKVConnection &APackage,
                     const QString &AUserName, IKVProgress *AProgress, IKVLog *ALog);
    ~TKVPackageImport();

    std::function<void(const QString &)> OnStage;
    // Called after every committed block of element types or parameters,
    // with the number of blocks committed so far in this import.
    std::function<void(int)> OnBlockCommitted;

    // Answers whether the import went without any error.
    bool ImportData(const QString &AFileName, bool ATestImport);

    // What the last run found and did.
    const TKVPackageInfo &PackageInfo() const { return FInfo; }
    int ImportedCount() const { return FTotal; }
    bool Recorded() const { return FRecorded; }
    const QDateTime &StartMoment() const { return FStartMoment; }

private:
    struct TTableMerge;
    struct TRow;
    using TRowList = std::vector<TRow>;

    void Log(const QString &ALine);
    void LogError(const QString &AMessage, const QString &AKind);
    bool Guard(const std::function<void()> &ABody);
    bool CheckPackage();
    bool CheckPrerequisites();
    bool MergeStage(const TTableMerge &AMerge, bool *AFlag);
    bool MergeRows(TKVWork &AMain, const TTableMerge &AMerge, TRowList &ARows, quint32 AGenerator, bool *AFlag,
                   TRowList *ADeferred, int &ACount, int &AProgress);
    bool ReferenceCheck(const QString &ASql, const QString &ATable, TKVItemType AKind, const QString &ALine,
                        bool *AFlag);
    void RecordPackage();

    TKVUnitOfWork &FMainWork;
    TKVDataBase &FDataBase;
    TKVConnection &FPackage;
    QString FUserName;
    IKVProgress *FProgress;
    IKVLog *FLog;
    // The copy the package is read through while ImportData runs.
    const TKVPackageCopy *FCopy = nullptr;

    TKVPackageInfo FInfo;
    bool FTest = false;
    bool FResult = true;
    bool FRecorded = false;
    int FTotal = 0;
    int FBlocks = 0;
    QDateTime FStartMoment;
    TKVVirtualImportedList FVirtual;
};

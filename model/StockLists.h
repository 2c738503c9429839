/*
 * Declares the typed record lists of the stock side (places, stock items, projects, project lines
 * and notes), each a TKVRecordList over its record type with AddData and UpdateDataByPKey taking a
 * record's full column set. Two lists also keep the selection they stand for. The stock item list
 * holds a select mode and that mode's search values behind read-only getters, and the project line
 * list is tied to one project ID from construction. The name setters of these two lists report
 * changes through public std::function hooks that the owner assigns after creation.
 */
#pragma once

#include "model/RecordList.h"
#include "model/StockRecords.h"

#include <QDate>
#include <QSet>
#include <QVector>
#include <functional>
#include <memory>

// Typed lists of the stock side. Each owns its records; keys are plain IDs
// (KVLocalKey(AId) == AId), so FindIndexByPKey(AId) and the other inherited
// key operations take the ID as it stands.
//
// Name propagation calls the matching change hook, when one is set, once per
// record it changed, with the record's ID and the new text. Unit and element
// type keys with ID 0 mean "none" and never match a record: renaming "no
// unit" must not touch the records that have none.

template <typename TSender>
using TKVOnChangeStrParamNameInLocalItem =
    std::function<void(TSender *Sender, quint32 AId, const QString &AStr)>;
// Names the same std::function type as the alias above, so the same callable fits either kind of
// hook; the unit prefix hooks below use this name.
template <typename TSender>
using TKVOnChangeStrParamSmallNameInLocalItem =
    std::function<void(TSender *Sender, quint32 AId, const QString &AStr)>;

// List of places; besides its records it holds the exclusion state built by SetExcludeItemPKey,
// kept once as an ordered vector and once as a set.
class TKVStorageList : public TKVRecordList<TKVStorage>
{
public:
    TKVStorageList() = default;

    // Adds a place built from one row; AElementAvailsCount is the stored item count, where -1
    // means not counted yet, as read back by GetElementAvailsCountByPKey.
    TKVStorage *AddData(quint32 AId, quint32 AParentId, const QString &AName, const QString &ADescription,
                        const QString &ACellList, qint32 AIconId, const QDateTime &ACreateDateTime,
                        const QDateTime &AUpdateDateTime, const QString &AParentStorageName,
                        qint32 AElementAvailsCount);
    // Takes the same columns as AddData, for the place already keyed AId.
    bool UpdateDataByPKey(quint32 AId, quint32 AParentId, const QString &AName, const QString &ADescription,
                          const QString &ACellList, qint32 AIconId, const QDateTime &ACreateDateTime,
                          const QDateTime &AUpdateDateTime, const QString &AParentStorageName,
                          qint32 AElementAvailsCount);

    // The place with the ID; nullptr for ID 0 or when it is not loaded.
    TKVStorage *GetItemByPKey(quint32 AId) const;

    // Marks the place and all its loaded descendants, so that a parent picker
    // can leave out every place that would close a loop. ID 0 (a place not
    // stored yet) excludes nothing.
    void SetExcludeItemPKey(quint32 AId);
    // A set lookup, so checking each row of a parent picker costs the same however deep the
    // excluded subtree is.
    bool IsExcludeByPKey(quint32 AId) const { return FExcludeItemSet.contains(AId); }
    // Starts at 0, the same "nothing excluded" value SetExcludeItemPKey accepts.
    quint32 ExcludeItemId() const { return FExcludeItemId; }
    // The excluded IDs: the place first, then its descendants breadth first.
    const QVector<quint32> &ExcludeItemList() const { return FExcludeItemList; }

    // Stored stock item count of a place, -1 when not counted yet; raises
    // EListError "Item [ID: %d] not found." when no place has the ID.
    qint32 GetElementAvailsCountByPKey(quint32 AId) const;
    bool SetElementAvailsCountByPKey(quint32 AId, qint32 ACount);

private:
    // Holds the same IDs as FExcludeItemSet, in the order ExcludeItemList documents; the vector
    // and the set must be rebuilt together or the picker and the list disagree.
    QVector<quint32> FExcludeItemList;
    QSet<quint32> FExcludeItemSet;
    quint32 FExcludeItemId = 0;
};

// List of stock items; FListSelectDataMode names the subset it stands for, and the search fields
// beside it hold that subset's parameters.
class TKVElementAvailList : public TKVRecordList<TKVElementAvail>
{
public:
    // Every stock item (easdmAll).
    TKVElementAvailList() = default;

    // One factory per select mode; each hands the caller sole ownership of the new list through
    // std::unique_ptr.
    static std::unique_ptr<TKVElementAvailList> Create();
    static std::unique_ptr<TKVElementAvailList> CreateOnTypeName(const QString &ATypeNameStr);
    static std::unique_ptr<TKVElementAvailList> CreateOnStorage(quint32 AStorageId);
    static std::unique_ptr<TKVElementAvailList> CreateOnElementType(quint32 AElementTypeDBId,
                                                                    quint32 AElementTypeId);
    // The nominal search takes two values, a search type and a unit key pair; the matching getters
    // below return them as NominalSearchValue1, NominalSearchValue2 and
    // NominalSearchUnitDBId/NominalSearchUnitId.
    static std::unique_ptr<TKVElementAvailList> CreateOnNominal(TKVElementAvailNominalSearchType ANominalSearchType,
                                                                double ANominalSearchValue1,
                                                                double ANominalSearchValue2,
                                                                quint32 ANominalSearchUnitDBId,
                                                                quint32 ANominalSearchUnitId);
    // The bounds are whole days (QDate), while each record's revision moment is a QDateTime from
    // TKVElementAvail::RevisionDateTime.
    static std::unique_ptr<TKVElementAvailList> CreateOnRevDate(const QDate &ARevDateBegin,
                                                                const QDate &ARevDateEnd, quint32 AStorageId);
    static std::unique_ptr<TKVElementAvailList> CreateOnMarking(const QString &AMarkingStr);

    // Takes the same column set as the full TKVElementAvail::UpdateData, including the joined
    // names (class, element type, unit prefixes, place, case type).
    TKVElementAvail *AddData(quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId,
                             quint32 AUnitNominalDBId, quint32 AUnitNominalId, quint32 AUnitCountDBId,
                             quint32 AUnitCountId, quint32 AStorageId, const TKVOptionalNumber &ANominal,
                             double ACount, const QString &AMarking, const QString &ACell, const QString &AText,
                             const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                             quint32 AEAClassDBId, quint32 AEAClassId, const QString &AEAClassName,
                             const QString &AElementTypeName, qint32 AElementTypeIconId,
                             const QString &AUnitPrefixNominal, const QString &AUnitPrefixCount,
                             const QString &AStorageName, const QString &ACaseTypeName);
    bool UpdateDataByPKey(quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId,
                          quint32 AUnitNominalDBId, quint32 AUnitNominalId, quint32 AUnitCountDBId,
                          quint32 AUnitCountId, quint32 AStorageId, const TKVOptionalNumber &ANominal,
                          double ACount, const QString &AMarking, const QString &ACell, const QString &AText,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          quint32 AEAClassDBId, quint32 AEAClassId, const QString &AEAClassName,
                          const QString &AElementTypeName, qint32 AElementTypeIconId,
                          const QString &AUnitPrefixNominal, const QString &AUnitPrefixCount,
                          const QString &AStorageName, const QString &ACaseTypeName);

    TKVElementAvail *GetItemByPKey(quint32 AId) const;

    // In mode easdmOnElementType the header takes the key and name first.
    void SetElementTypeName(quint32 AElementTypeDBId, quint32 AElementTypeId, const QString &AElementTypeName);
    // A unit is keyed by its DB ID and ID pair, as in the record fields FUnitNominalDBId and
    // FUnitNominalId.
    void SetUnitPrefixNominal(quint32 AUnitNominalDBId, quint32 AUnitNominalId, const QString &AUnitPrefixNominal);
    void SetUnitPrefixCount(quint32 AUnitCountDBId, quint32 AUnitCountId, const QString &AUnitPrefixCount);
    // In mode easdmOnStorage the header takes the place and name first.
    void SetStorageName(quint32 AStorageId, const QString &AStorageName);
    void SetNominalSearchUnitPrefix(const QString &ANominalSearchUnitPrefix);

    // Read-only view of the selection and of the header names the setters keep.
    TKVElementAvailListSelectDataMode ListSelectDataMode() const { return FListSelectDataMode; }
    quint32 ElementTypeDBId() const { return FElementTypeDBId; }
    quint32 ElementTypeId() const { return FElementTypeId; }
    const QString &ElementTypeName() const { return FElementTypeName; }
    quint32 StorageId() const { return FStorageId; }
    const QString &StorageName() const { return FStorageName; }
    const QString &TypeNameStr() const { return FTypeNameStr; }
    const QString &MarkingStr() const { return FMarkingStr; }
    TKVElementAvailNominalSearchType NominalSearchType() const { return FNominalSearchType; }
    double NominalSearchValue1() const { return FNominalSearchValue1; }
    double NominalSearchValue2() const { return FNominalSearchValue2; }
    quint32 NominalSearchUnitDBId() const { return FNominalSearchUnitDBId; }
    quint32 NominalSearchUnitId() const { return FNominalSearchUnitId; }
    const QString &NominalSearchUnitPrefix() const { return FNominalSearchUnitPrefix; }
    const QDate &RevDateBegin() const { return FRevDateBegin; }
    const QDate &RevDateEnd() const { return FRevDateEnd; }

    // Typed so the sender is a TKVElementAvailList; an empty std::function is the unset state.
    TKVOnChangeStrParamNameInLocalItem<TKVElementAvailList> OnChangeElementTypeName;
    TKVOnChangeStrParamSmallNameInLocalItem<TKVElementAvailList> OnChangeUnitPrefixNominalName;
    TKVOnChangeStrParamSmallNameInLocalItem<TKVElementAvailList> OnChangeUnitPrefixCountName;
    TKVOnChangeStrParamNameInLocalItem<TKVElementAvailList> OnChangeStorageName;

private:
    // easdmAll matches the default constructor's mode.
    TKVElementAvailListSelectDataMode FListSelectDataMode = easdmAll;
    quint32 FElementTypeDBId = 0;
    quint32 FElementTypeId = 0;
    QString FElementTypeName;
    quint32 FStorageId = 0;
    QString FStorageName;
    QString FTypeNameStr;
    QString FMarkingStr;
    // eanstEqual and the zero values are the defaults every new list starts from.
    TKVElementAvailNominalSearchType FNominalSearchType = eanstEqual;
    double FNominalSearchValue1 = 0;
    double FNominalSearchValue2 = 0;
    quint32 FNominalSearchUnitDBId = 0;
    quint32 FNominalSearchUnitId = 0;
    QString FNominalSearchUnitPrefix;
    QDate FRevDateBegin;
    QDate FRevDateEnd;
};

// List of projects; its select mode is fixed at construction and defaults to psdmInProgress.
class TKVProjectList : public TKVRecordList<TKVProject>
{
public:
    // explicit, so a bare mode value never converts into a list by accident.
    explicit TKVProjectList(TKVProjectListSelectDataMode AListSelectDataMode = psdmInProgress)
        : FListSelectDataMode(AListSelectDataMode) {}

    TKVProject *AddData(quint32 AId, const QString &AName, const QString &ADescription,
                        qint32 ACountDeviceScheduled, qint32 ACountDeviceComplete, const QString &ACategory,
                        const QDate &ADateBegin, const QDate &ADateEnd, bool AInProgress, qint32 AIconId,
                        const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime);
    bool UpdateDataByPKey(quint32 AId, const QString &AName, const QString &ADescription,
                          qint32 ACountDeviceScheduled, qint32 ACountDeviceComplete, const QString &ACategory,
                          const QDate &ADateBegin, const QDate &ADateEnd, bool AInProgress, qint32 AIconId,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime);

    TKVProjectListSelectDataMode ListSelectDataMode() const { return FListSelectDataMode; }

private:
    // No default initializer is needed: the only constructor always sets it.
    TKVProjectListSelectDataMode FListSelectDataMode;
};

// The lines of one project; every record added belongs to ProjectId().
class TKVProjectItemList : public TKVRecordList<TKVProjectItem>
{
public:
    // explicit, so a bare project ID never converts into a list.
    explicit TKVProjectItemList(quint32 AProjectId) : FProjectId(AProjectId) {}

    // In the record, ACountAvail and ANominal are kept only while AElementAvailId is non-zero:
    // TKVProjectItem::UpdateElementAvailData stores 0 with a cleared usage flag for an unbound
    // line.
    TKVProjectItem *AddData(quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId,
                            quint32 AElementAvailId, const QString &AElementTypeName, double ACount,
                            const QString &AText, const QDateTime &ACreateDateTime,
                            const QDateTime &AUpdateDateTime, const QString &AProjectName,
                            quint32 APIClassDBId, quint32 APIClassId, const QString &APIClassName,
                            qint32 AElementTypeIconId, const TKVOptionalNumber &ACountAvail,
                            quint32 AUnitCountDBId, quint32 AUnitCountId, const QString &AUnitCountPrefix,
                            const TKVOptionalNumber &ANominal, quint32 AUnitNominalDBId,
                            quint32 AUnitNominalId, const QString &AUnitNominalPrefix,
                            const QString &ACaseTypeName);
    // Same arguments as AddData. Applies, in this order, UpdateClassData,
    // UpdateElementTypeData, UpdateElementAvailData, the short UpdateData and
    // UpdateElementTypeName; AProjectName is not stored (the project's name
    // follows SetProjectName).
    bool UpdateDataByPKey(quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId,
                          quint32 AElementAvailId, const QString &AElementTypeName, double ACount,
                          const QString &AText, const QDateTime &ACreateDateTime,
                          const QDateTime &AUpdateDateTime, const QString &AProjectName,
                          quint32 APIClassDBId, quint32 APIClassId, const QString &APIClassName,
                          qint32 AElementTypeIconId, const TKVOptionalNumber &ACountAvail,
                          quint32 AUnitCountDBId, quint32 AUnitCountId, const QString &AUnitCountPrefix,
                          const TKVOptionalNumber &ANominal, quint32 AUnitNominalDBId,
                          quint32 AUnitNominalId, const QString &AUnitNominalPrefix,
                          const QString &ACaseTypeName);

    // The header and every line.
    void SetProjectName(const QString &AProjectName);
    // TKVProjectItem::UpdateProjectData takes name and flag together, so updating one on a line
    // means passing the current value of the other.
    void SetProjectInProgress(bool AProjectInProgress);
    // Matched by the DB ID and ID pair of the element type; each changed line is reported through
    // OnChangeElementTypeName.
    void SetElementTypeName(quint32 AElementTypeDBId, quint32 AElementTypeId, const QString &AElementTypeName);
    void SetUnitCountPrefix(quint32 AUnitCountDBId, quint32 AUnitCountId, const QString &AUnitCountPrefix);
    void SetUnitNominalPrefix(quint32 AUnitNominalDBId, quint32 AUnitNominalId, const QString &AUnitNominalPrefix);

    quint32 ProjectId() const { return FProjectId; }
    const QString &ProjectName() const { return FProjectName; }
    bool ProjectInProgress() const { return FProjectInProgress; }

    // Typed so the sender is a TKVProjectItemList; an empty std::function is the unset state.
    TKVOnChangeStrParamNameInLocalItem<TKVProjectItemList> OnChangeElementTypeName;
    TKVOnChangeStrParamSmallNameInLocalItem<TKVProjectItemList> OnChangeUnitCountPrefix;
    TKVOnChangeStrParamSmallNameInLocalItem<TKVProjectItemList> OnChangeUnitNominalPrefix;

private:
    // Set once by the constructor; no member changes it afterwards.
    quint32 FProjectId;
    QString FProjectName;
    bool FProjectInProgress = false;
};

// List of notes; a marker outside 0..15 is stored as -1 by TKVNote::UpdateMarkerData.
class TKVNoteList : public TKVRecordList<TKVNote>
{
public:
    TKVNoteList() = default;

    TKVNote *AddData(quint32 AId, int AMarker, const QString &AText, const QDateTime &ACreateDateTime,
                     const QDateTime &AUpdateDateTime);
    bool UpdateDataByPKey(quint32 AId, int AMarker, const QString &AText, const QDateTime &ACreateDateTime,
                          const QDateTime &AUpdateDateTime);
};

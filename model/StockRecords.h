#pragma once

#include "model/KVTypes.h"
#include "model/RecordList.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Records of the local stock side: storage places, stock items, projects,
// project lines and notes. Local records are keyed by ID alone; references to
// catalogue records are (DBID, ID) pairs where an ID of 0 means "none".
//
// Fields are read through getters named like the field without the F and are
// changed only through the operations below: they cut text to its type's
// length, keep the presence flags (Usage...) in step with the values and
// never change the ID of a record that sits in a list (the list indexes it).
//
// Optional numbers (TKVOptionalNumber) come from nullable columns: a present
// value is stored and its flag set; an absent one stores 0 and clears the flag.

// What a stock list was loaded for; stored and passed as the ordinal.
enum TKVElementAvailListSelectDataMode : int {
    easdmAll = 0,               // every stock item
    easdmOnElementTypeName,     // type name matches a search pattern
    easdmOnStorage,             // items in one place
    easdmOnElementType,         // items bound to one element type
    easdmOnNominal,             // nominal value search
    easdmOnRevDate,             // revision date search
    easdmOnMarking              // marking matches a search pattern
};

enum TKVElementAvailNominalSearchType : int {
    eanstEqual = 0,
    eanstMoreOrEqual,
    eanstLessOrEqual,
    eanstInRange
};

enum TKVProjectListSelectDataMode : int {
    psdmInProgress = 0,         // projects in progress
    psdmArchive                 // archived projects
};

// A storage place (T_STORAGE); places form a tree through FParentId.
class TKVStorage
{
public:
    explicit TKVStorage(quint32 AId = 0) : FId(AId) {}

    TKVPKey PKey() const { return KVLocalKey(FId); }
    quint32 Id() const { return FId; }
    quint32 ParentId() const { return FParentId; }
    const QString &Name() const { return FName; }
    const QString &Description() const { return FDescription; }
    const QString &CellList() const { return FCellList; }
    qint32 IconId() const { return FIconId; }
    const QDateTime &CreateDateTime() const { return FCreateDateTime; }
    const QDateTime &UpdateDateTime() const { return FUpdateDateTime; }
    const QString &ParentStorageName() const { return FParentStorageName; }
    qint32 ElementAvailsCount() const { return FElementAlailsCount; } // -1: not counted

    // Gives a new record its ID once; a record that has one keeps it.
    bool SetPKey(quint32 AId);

    void UpdateData(quint32 AParentId, const QString &AName, const QString &ADescription,
                    const QString &ACellList, qint32 AIconId, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime, const QString &AParentStorageName,
                    qint32 AElementAvailsCount);
    // Everything but the parent and its name.
    void UpdateData(const QString &AName, const QString &ADescription, const QString &ACellList,
                    qint32 AIconId, const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    qint32 AElementAvailsCount);
    void UpdateParentStorageData(quint32 AParentStorageId, const QString &AParentStorageName);
    void UpdateElementAvailsCount(qint32 ACount) { FElementAlailsCount = ACount; }

private:
    quint32 FId = 0;
    quint32 FParentId = 0;              // 0: top level
    QString FName;                      // TKVName
    QString FDescription;               // TKVDescription
    QString FCellList;                  // one cell per line, no limit
    qint32 FIconId = -1;                // index in the storage icon set, -1: none
    QDateTime FCreateDateTime;
    QDateTime FUpdateDateTime;
    QString FParentStorageName;         // display, TKVName
    // Number of stock items in the place; -1 until counted, so that a fresh
    // record is not mistaken for an empty place.
    qint32 FElementAlailsCount = -1;
};

// A stock item (T_ELEMENT_AVAIL): a quantity of one kind of part in one place.
class TKVElementAvail
{
public:
    explicit TKVElementAvail(quint32 AId = 0, quint32 AElementTypeDBId = 0, quint32 AElementTypeId = 0)
        : FId(AId), FElementTypeDBId(AElementTypeDBId), FElementTypeId(AElementTypeId) {}

    TKVPKey PKey() const { return KVLocalKey(FId); }
    quint32 Id() const { return FId; }
    quint32 ElementTypeDBId() const { return FElementTypeDBId; }
    quint32 ElementTypeId() const { return FElementTypeId; }
    quint32 UnitNominalDBId() const { return FUnitNominalDBId; }
    quint32 UnitNominalId() const { return FUnitNominalId; }
    quint32 UnitCountDBId() const { return FUnitCountDBId; }
    quint32 UnitCountId() const { return FUnitCountId; }
    quint32 StorageId() const { return FStorageId; }
    double Nominal() const { return FNominal; }
    double Count() const { return FCount; }
    const QString &Cell() const { return FCell; }
    const QString &Text() const { return FText; }
    const QString &Marking() const { return FMarking; }
    const QDateTime &CreateDateTime() const { return FCreateDateTime; }
    const QDateTime &UpdateDateTime() const { return FUpdateDateTime; }
    quint32 EAClassDBId() const { return FEAClassDBId; }
    quint32 EAClassId() const { return FEAClassId; }
    const QString &EAClassName() const { return FEAClassName; }
    const QString &ElementTypeName() const { return FElementTypeName; }
    qint32 ElementTypeIconId() const { return FElementTypeIconId; }
    const QString &UnitPrefixNominal() const { return FUnitPrefixNominal; }
    const QString &UnitPrefixCount() const { return FUnitPrefixCount; }
    const QString &StorageName() const { return FStorageName; }
    const QString &CaseTypeName() const { return FCaseTypeName; }
    bool UsageNominal() const { return FUsageNominal; }

    bool SetPKey(quint32 AId);

    // Replaces every field; UsageNominal() follows ANominal.
    void UpdateData(quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AUnitNominalDBId,
                    quint32 AUnitNominalId, quint32 AUnitCountDBId, quint32 AUnitCountId,
                    quint32 AStorageId, const TKVOptionalNumber &ANominal, double ACount,
                    const QString &AMarking, const QString &ACell, const QString &AText,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    quint32 AEAClassDBId, quint32 AEAClassId, const QString &AEAClassName,
                    const QString &AElementTypeName, qint32 AElementTypeIconId,
                    const QString &AUnitPrefixNominal, const QString &AUnitPrefixCount,
                    const QString &AStorageName, const QString &ACaseTypeName);
    // The item's own values; references and display fields stay.
    void UpdateData(const TKVOptionalNumber &ANominal, double ACount, const QString &AMarking,
                    const QString &ACell, const QString &AText, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime);
    // As above, plus the display names of the element type and its case.
    void UpdateData(const QString &AElementTypeName, const TKVOptionalNumber &ANominal, double ACount,
                    const QString &AMarking, const QString &ACell, const QString &AText,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QString &ACaseTypeName);

    void UpdateClassData(quint32 AEAClassDBId, quint32 AEAClassId, const QString &AEAClassName);
    void UpdateElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                               const QString &AElementTypeName);
    void UpdateStorageData(quint32 AStorageId, const QString &AStorageName);
    // A nominal value means nothing without its unit: dropping the unit
    // (ID 0) drops the value too.
    void UpdateNominalUnitData(quint32 AUnitNominalDBId, quint32 AUnitNominalId,
                               const QString &AUnitPrefixNominal);
    // Ignored while no nominal unit is set.
    void UpdateNominalData(double ANominal);
    // Dropping the quantity unit (ID 0) sets the quantity to 0.
    void UpdateCountUnitData(quint32 AUnitCountDBId, quint32 AUnitCountId, const QString &AUnitPrefixCount);
    void UpdateCountAndRevDate(double ACount, const QDateTime &ARevDateTime);

    // The later of the two timestamps; invalid when neither is set.
    QDateTime RevisionDateTime() const;

private:
    quint32 FId = 0;
    quint32 FElementTypeDBId = 0;
    quint32 FElementTypeId = 0;         // 0: not bound to the catalogue
    quint32 FUnitNominalDBId = 0;
    quint32 FUnitNominalId = 0;         // 0: no nominal unit
    quint32 FUnitCountDBId = 0;
    quint32 FUnitCountId = 0;           // 0: no quantity unit
    quint32 FStorageId = 0;
    double FNominal = 0;                // meaningful only with FUsageNominal
    double FCount = 0;
    QString FCell;                      // TKVName
    QString FText;                      // TKVDescription
    QString FMarking;                   // TKVName
    QDateTime FCreateDateTime;
    QDateTime FUpdateDateTime;
    quint32 FEAClassDBId = 0;           // display: class of the element type
    quint32 FEAClassId = 0;
    QString FEAClassName;               // display, TKVName
    QString FElementTypeName;           // display, TKVName
    qint32 FElementTypeIconId = -1;     // display: class icon, -1: none
    QString FUnitPrefixNominal;         // display, TKVSmallName
    QString FUnitPrefixCount;           // display, TKVSmallName
    QString FStorageName;               // display, TKVName
    QString FCaseTypeName;              // display, TKVName
    bool FUsageNominal = false;
};

// A project (T_PROJECT): a device to be built from a bill of material.
class TKVProject
{
public:
    explicit TKVProject(quint32 AId = 0) : FId(AId) {}

    TKVPKey PKey() const { return KVLocalKey(FId); }
    quint32 Id() const { return FId; }
    const QString &Name() const { return FName; }
    const QString &Description() const { return FDescription; }
    qint32 CountDeviceScheduled() const { return FCountDeviceScheduled; }
    qint32 CountDeviceComplete() const { return FCountDeviceComplete; }
    const QString &Category() const { return FCategory; }
    const QDate &DateBegin() const { return FDateBegin; }
    const QDate &DateEnd() const { return FDateEnd; }
    bool InProgress() const { return FInProgress; }
    qint32 IconId() const { return FIconId; }
    const QDateTime &CreateDateTime() const { return FCreateDateTime; }
    const QDateTime &UpdateDateTime() const { return FUpdateDateTime; }

    bool SetPKey(quint32 AId);

    void UpdateData(const QString &AName, const QString &ADescription, qint32 ACountDeviceScheduled,
                    qint32 ACountDeviceComplete, const QString &ACategory, const QDate &ADateBegin,
                    const QDate &ADateEnd, bool AInProgress, qint32 AIconId,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime);

private:
    quint32 FId = 0;
    QString FName;                      // TKVName
    QString FDescription;               // no limit
    qint32 FCountDeviceScheduled = 0;
    qint32 FCountDeviceComplete = 0;
    QString FCategory;                  // TKVDescription
    QDate FDateBegin;                   // invalid: not set
    QDate FDateEnd;
    bool FInProgress = false;           // false: archived
    qint32 FIconId = -1;                // index in the project icon set, -1: none
    QDateTime FCreateDateTime;
    QDateTime FUpdateDateTime;
};

// One line of a project's bill of material (T_PROJECT_ITEM).
class TKVProjectItem
{
public:
    explicit TKVProjectItem(quint32 AId = 0, quint32 AProjectId = 0) : FId(AId), FProjectId(AProjectId) {}

    TKVPKey PKey() const { return KVLocalKey(FId); }
    quint32 Id() const { return FId; }
    quint32 ProjectId() const { return FProjectId; }
    quint32 ElementTypeDBId() const { return FElementTypeDBId; }
    quint32 ElementTypeId() const { return FElementTypeId; }
    quint32 ElementAvailId() const { return FElementAvailId; }
    const QString &ElementTypeName() const { return FElementTypeName; }
    double Count() const { return FCount; }
    const QString &Text() const { return FText; }
    const QDateTime &CreateDateTime() const { return FCreateDateTime; }
    const QDateTime &UpdateDateTime() const { return FUpdateDateTime; }
    const QString &ProjectName() const { return FProjectName; }
    bool ProjectInProgress() const { return FProjectInProgress; }
    quint32 PIClassDBId() const { return FPIClassDBId; }
    quint32 PIClassId() const { return FPIClassId; }
    const QString &PIClassName() const { return FPIClassName; }
    qint32 ElementTypeIconId() const { return FElementTypeIconId; }
    double CountAvail() const { return FCountAvail; }
    quint32 UnitCountDBId() const { return FUnitCountDBId; }
    quint32 UnitCountId() const { return FUnitCountId; }
    const QString &UnitCountPrefix() const { return FUnitCountPrefix; }
    double Nominal() const { return FNominal; }
    quint32 UnitNominalDBId() const { return FUnitNominalDBId; }
    quint32 UnitNominalId() const { return FUnitNominalId; }
    const QString &UnitNominalPrefix() const { return FUnitNominalPrefix; }
    const QString &CaseTypeName() const { return FCaseTypeName; }
    bool UsageElementType() const { return FUsageElementType; }
    bool UsageAvail() const { return FUsageAvail; }
    bool UsageNominal() const { return FUsageNominal; }

    bool SetPKey(quint32 AId);

    // Everything but the element type key and the project data. The stock
    // item's quantity and nominal count as present only when the line is
    // bound to a stock item and the value is present.
    void UpdateData(quint32 AElementAvailId, const QString &AElementTypeName, double ACount,
                    const QString &AText, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime, quint32 APIClassDBId, quint32 APIClassId,
                    const QString &APIClassName, qint32 AElementTypeIconId,
                    const TKVOptionalNumber &ACountAvail, quint32 AUnitCountDBId, quint32 AUnitCountId,
                    const QString &AUnitCountPrefix, const TKVOptionalNumber &ANominal,
                    quint32 AUnitNominalDBId, quint32 AUnitNominalId, const QString &AUnitNominalPrefix,
                    const QString &ACaseTypeName);
    // The line's own values and the case name.
    void UpdateData(double ACount, const QString &AText, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime, const QString &ACaseTypeName);

    void UpdateElementTypeName(const QString &AElementTypeName);
    void UpdateClassData(quint32 APIClassDBId, quint32 APIClassId, const QString &APIClassName);
    void UpdateProjectData(const QString &AProjectName, bool AProjectInProgress);
    void UpdateElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId, qint32 AElementTypeIconId);
    void UpdateElementAvailData(quint32 AElementAvailId, const TKVOptionalNumber &ACountAvail,
                                quint32 AUnitCountDBId, quint32 AUnitCountId,
                                const QString &AUnitCountPrefix, const TKVOptionalNumber &ANominal,
                                quint32 AUnitNominalDBId, quint32 AUnitNominalId,
                                const QString &AUnitNominalPrefix);

private:
    // The list hands a renamed unit's prefix on to the lines that refer to
    // the unit; no record operation sets the prefix alone.
    friend class TKVProjectItemList;

    quint32 FId = 0;
    quint32 FProjectId = 0;
    quint32 FElementTypeDBId = 0;
    quint32 FElementTypeId = 0;         // 0: no element type
    quint32 FElementAvailId = 0;        // 0: no stock item chosen
    QString FElementTypeName;           // display, TKVName
    double FCount = 0;                  // required quantity
    QString FText;                      // TKVDescription
    QDateTime FCreateDateTime;
    QDateTime FUpdateDateTime;
    QString FProjectName;               // display, TKVName
    bool FProjectInProgress = false;    // display
    quint32 FPIClassDBId = 0;           // display: class of the element type
    quint32 FPIClassId = 0;
    QString FPIClassName;               // display, TKVName
    qint32 FElementTypeIconId = -1;     // display: class icon, -1: none
    double FCountAvail = 0;             // display: meaningful only with FUsageAvail
    quint32 FUnitCountDBId = 0;         // display: the stock item's quantity unit
    quint32 FUnitCountId = 0;
    QString FUnitCountPrefix;           // display, TKVSmallName
    double FNominal = 0;                // display: meaningful only with FUsageNominal
    quint32 FUnitNominalDBId = 0;       // display: the stock item's nominal unit
    quint32 FUnitNominalId = 0;
    QString FUnitNominalPrefix;         // display, TKVSmallName
    QString FCaseTypeName;              // display, TKVName
    bool FUsageElementType = false;     // FElementTypeId != 0
    bool FUsageAvail = false;           // bound to a stock item whose quantity is present
    bool FUsageNominal = false;         // bound to a stock item whose nominal is present
};

// A free-text note (T_NOTE).
class TKVNote
{
public:
    explicit TKVNote(quint32 AId = 0) : FId(AId) {}

    TKVPKey PKey() const { return KVLocalKey(FId); }
    quint32 Id() const { return FId; }
    qint8 Marker() const { return FMarker; }
    const QString &Text() const { return FText; }
    const QDateTime &CreateDateTime() const { return FCreateDateTime; }
    const QDateTime &UpdateDateTime() const { return FUpdateDateTime; }

    bool SetPKey(quint32 AId);

    // A marker outside 0..15 (the note marker icon set) is stored as -1.
    void UpdateData(int AMarker, const QString &AText, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime);
    void UpdateData(const QString &AText, const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime);
    void UpdateMarkerData(int AMarker);

private:
    quint32 FId = 0;
    qint8 FMarker = -1;                 // 0..15, -1: no marker
    QString FText;                      // no limit
    QDateTime FCreateDateTime;
    QDateTime FUpdateDateTime;
};

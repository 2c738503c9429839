#pragma once

#include "model/KVTypes.h"
#include "model/RecordList.h"

#include <QDateTime>
#include <QtGlobal>

// What every catalogue record shares: the key (DBID of the creating database,
// ID within it; ID 0 means not stored yet) and the three moments C_TIMESTAMP,
// U_TIMESTAMP and R_TIMESTAMP (invalid = not set).
//
// Fields are read through getters named like the field without the F and are
// changed only through the record's operations, so that text is always cut
// to its length and a key never changes behind the back of a list.
class TKVCatalogueRecord
{
public:
    quint32 DBId() const { return FDBId; }
    quint32 Id() const { return FId; }
    TKVPKey PKey() const { return KVCatalogueKey(FDBId, FId); }

    const QDateTime &CreateDateTime() const { return FCreateDateTime; }
    const QDateTime &UpdateDateTime() const { return FUpdateDateTime; }
    const QDateTime &ReplDateTime() const { return FReplDateTime; }

    // Gives a record that is not stored yet the key returned by the insert
    // procedure. A record that has a key keeps it and the call answers false.
    // Must not be called on a record that sits in a list.
    bool SetPKey(quint32 ADBId, quint32 AId)
    {
        if (FId != 0)
            return false;
        FDBId = ADBId;
        FId = AId;
        return true;
    }

protected:
    TKVCatalogueRecord(quint32 ADBId, quint32 AId) : FDBId(ADBId), FId(AId) {}

    void SetTimestamps(const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                       const QDateTime &AReplDateTime)
    {
        FCreateDateTime = ACreateDateTime;
        FUpdateDateTime = AUpdateDateTime;
        FReplDateTime = AReplDateTime;
    }

    quint32 FDBId;
    quint32 FId;
    QDateTime FCreateDateTime;
    QDateTime FUpdateDateTime;
    QDateTime FReplDateTime;
};

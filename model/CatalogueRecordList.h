#pragma once

#include "model/RecordList.h"

#include <QtGlobal>

// The key operations of a list of catalogue records by (DBID, ID), on top of
// the shared record list. The single-key forms of TKVRecordList stay usable.
template <typename TRecord>
class TKVCatalogueRecordList : public TKVRecordList<TRecord>
{
    using TBase = TKVRecordList<TRecord>;

public:
    using TBase::DeleteByPKey;
    using TBase::ExistsItemByPKey;
    using TBase::FindIndexByPKey;
    using TBase::ItemByPKey;

    int FindIndexByPKey(quint32 ADBId, quint32 AId) const
    {
        return TBase::FindIndexByPKey(KVCatalogueKey(ADBId, AId));
    }
    bool ExistsItemByPKey(quint32 ADBId, quint32 AId) const
    {
        return TBase::ExistsItemByPKey(KVCatalogueKey(ADBId, AId));
    }
    bool DeleteByPKey(quint32 ADBId, quint32 AId)
    {
        return TBase::DeleteByPKey(KVCatalogueKey(ADBId, AId));
    }
    // The record with the key, or nullptr; the list keeps ownership.
    TRecord *ItemByPKey(quint32 ADBId, quint32 AId) const
    {
        return TBase::ItemByPKey(KVCatalogueKey(ADBId, AId));
    }
};

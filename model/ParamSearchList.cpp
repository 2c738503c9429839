/*
 * Maps stored numbers to the search union and gives the union's captions, and keeps the criteria
 * of a parametric search. A list copies criteria in with their texts cut to their lengths, and
 * looks them up by base parameter by walking from the front or from the back. Assign resets the
 * whole state before it copies, so a copy never keeps anything of the list's earlier contents.
 */
#include "model/ParamSearchList.h"

#include "model/KVTypes.h"

TKVParamSearchUnion IndexToParamSearchUnion(int AIndex)
{
    // Only 1 gives psuAny; 0, 2, -1 or any other stored number all give psuMatchAll.
    return AIndex == psuAny ? psuAny : psuMatchAll;
}

const QStringList &KVParamSearchUnionCaptions()
{
    // Built once on the first call and shared by reference afterwards; the order of the captions
    // follows the enum values, so a value is also the caption's index.
    static const QStringList captions = {QStringLiteral("Совпадение всех параметров"),
                                         QStringLiteral("Совпадение любого из параметров")};
    return captions;
}

QString KVParamSearchUnionCaption(TKVParamSearchUnion AValue)
{
    // QStringList::value answers an empty string for an index outside the list, so a value cast
    // from a number other than 0 or 1 has no caption.
    return KVParamSearchUnionCaptions().value(int(AValue));
}

void TKVParamSearchList::Assign(const TKVParamSearchList *ASource)
{
    // Clear keeps the class key and the union, so they are reset here by hand; this comes before
    // the null check so that a null source leaves the fully reset state.
    Clear();
    FPSClassDBId = 0;
    FPSClassId = 0;
    FParamSearchUnion = psuMatchAll;
    FWithSubclasses = false;
    if (!ASource)
        return;
    FPSClassDBId = ASource->FPSClassDBId;
    FPSClassId = ASource->FPSClassId;
    FParamSearchUnion = ASource->FParamSearchUnion;
    FWithSubclasses = ASource->FWithSubclasses;
    // Criteria go through AddData, so they are cut again to their lengths and appended in the
    // source's order.
    for (int i = 0; i < ASource->Count(); ++i)
        AddData(ASource->Items(i));
}

int TKVParamSearchList::FindIndexByPKey(quint32 ABaseParamDBId, quint32 ABaseParamId) const
{
    for (int i = 0; i < Count(); ++i) {
        const TKVParamSearchData &item = Items(i);
        if (item.BaseParamDBId == ABaseParamDBId && item.BaseParamId == ABaseParamId)
            return i;
    }
    return -1;
}

const TKVParamSearchData *TKVParamSearchList::LastItemByPKey(quint32 ABaseParamDBId, quint32 ABaseParamId) const
{
    // Walks from the back, so with two criteria on one base parameter at positions 1 and 4 this
    // answers the one at 4, while FindIndexByPKey answers 1.
    for (int i = Count() - 1; i >= 0; --i) {
        const TKVParamSearchData &item = Items(i);
        if (item.BaseParamDBId == ABaseParamDBId && item.BaseParamId == ABaseParamId)
            return &item;
    }
    return nullptr;
}

int TKVParamSearchList::AddData(const TKVParamSearchData &AParamSearchData)
{
    // Works on a copy, so the caller's record keeps its full texts; a StrVal of 300 characters is
    // stored as its first 255, and a UPID of 20 as its first 16.
    TKVParamSearchData item = AParamSearchData;
    item.UPID = KVSmallName(item.UPID);
    item.StrVal = KVDescription(item.StrVal);
    return FParamSearchList.Add(item);
}

int TKVParamSearchList::AddData(quint32 ABaseParamDBId, quint32 ABaseParamId, const QString &AUPID,
                                bool ASearchOnUPID, TKVParamSearchType ASearchType, double AFloat1Val,
                                double AFloat2Val, const QString &AStrVal, bool ALogicVal, bool ASearchAnyVal)
{
    TKVParamSearchData item;
    item.BaseParamDBId = ABaseParamDBId;
    item.BaseParamId = ABaseParamId;
    item.UPID = AUPID;
    item.SearchOnUPID = ASearchOnUPID;
    item.SearchType = ASearchType;
    item.Float1Val = AFloat1Val;
    item.Float2Val = AFloat2Val;
    item.StrVal = AStrVal;
    item.LogicVal = ALogicVal;
    item.SearchAnyVal = ASearchAnyVal;
    // Goes through the other overload, so the texts are cut in one place.
    return AddData(item);
}

void TKVParamSearchList::SetPSClassData(quint32 APSClassDBId, quint32 APSClassId)
{
    // Only the class key changes; the criteria and the union stay as they are.
    FPSClassDBId = APSClassDBId;
    FPSClassId = APSClassId;
}

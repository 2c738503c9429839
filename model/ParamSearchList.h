#pragma once

#include "model/ElementTypeRecords.h"
#include "model/ValueList.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// How the criteria of a parametric search combine (V_PSUTYPE of a stored
// profile): every criterion must hold, or any one of them.
enum TKVParamSearchUnion : int {
    psuMatchAll = 0,
    psuAny = 1,
};
constexpr int KVParamSearchUnionCount = 2;

// A stored number outside the range reads as psuMatchAll.
TKVParamSearchUnion IndexToParamSearchUnion(int AIndex);
// "Совпадение всех параметров", "Совпадение любого из параметров".
const QStringList &KVParamSearchUnionCaptions();
QString KVParamSearchUnionCaption(TKVParamSearchUnion AValue);

// The criteria of one parametric search: the class searched, how the
// criteria combine, and the criteria in the order they were given (copies;
// the list owns them). A base parameter may carry more than one criterion;
// the key operations find the first. Lists are small (one criterion per
// base parameter of a class), so lookups walk the list.
class TKVParamSearchList
{
public:
    TKVParamSearchList() = default;
    TKVParamSearchList(const TKVParamSearchList &) = delete;
    TKVParamSearchList &operator=(const TKVParamSearchList &) = delete;

    quint32 PSClassDBId() const { return FPSClassDBId; }
    quint32 PSClassId() const { return FPSClassId; }
    TKVParamSearchUnion ParamSearchUnion() const { return FParamSearchUnion; }
    // Whether the descendants of the class are searched with it. The search
    // statement itself takes one class; the element type list applies the
    // class set (TKVElementTypeBookData).
    bool WithSubclasses() const { return FWithSubclasses; }
    void SetWithSubclasses(bool AWithSubclasses) { FWithSubclasses = AWithSubclasses; }

    // Clears, then copies the class key, the union, the subclasses flag and
    // every criterion of ASource; a null source only clears (the class key
    // becomes 0, 0, the union psuMatchAll, no subclasses).
    void Assign(const TKVParamSearchList *ASource);

    // Position of the first criterion on that base parameter, or -1.
    int FindIndexByPKey(quint32 ABaseParamDBId, quint32 ABaseParamId) const;
    bool ExistsItemByPKey(quint32 ABaseParamDBId, quint32 ABaseParamId) const
    {
        return FindIndexByPKey(ABaseParamDBId, ABaseParamId) >= 0;
    }
    // The last criterion on that base parameter, or nullptr; the pointer is
    // valid until the list changes.
    const TKVParamSearchData *LastItemByPKey(quint32 ABaseParamDBId, quint32 ABaseParamId) const;

    // Appends a copy of the criterion (texts cut to their lengths); answers
    // its position.
    int AddData(const TKVParamSearchData &AParamSearchData);
    int AddData(quint32 ABaseParamDBId, quint32 ABaseParamId, const QString &AUPID, bool ASearchOnUPID,
                TKVParamSearchType ASearchType, double AFloat1Val, double AFloat2Val, const QString &AStrVal,
                bool ALogicVal, bool ASearchAnyVal);
    void SetPSClassData(quint32 APSClassDBId, quint32 APSClassId);
    void SetParamSearchUnion(TKVParamSearchUnion AParamSearchUnion) { FParamSearchUnion = AParamSearchUnion; }

    // The criterion at a position; the list keeps ownership. Raises
    // EListError "Invalid index %d" outside the list.
    const TKVParamSearchData &Items(int AIndex) const { return *FParamSearchList.Items(AIndex); }
    // The walk of every record list: First, then GetRecord (a copy) and Next
    // until Eof.
    void First() { FParamSearchList.First(); }
    void Next() { FParamSearchList.Next(); }
    bool Eof() const { return FParamSearchList.Eof(); }
    std::optional<TKVParamSearchData> GetRecord() const { return FParamSearchList.GetRecord(); }

    // Removes every criterion; the class key and the union stay.
    void Clear() { FParamSearchList.Clear(); }
    int Count() const { return FParamSearchList.Count(); }
    bool Empty() const { return FParamSearchList.Empty(); }

private:
    TKVValueList<TKVParamSearchData> FParamSearchList;
    quint32 FPSClassDBId = 0;
    quint32 FPSClassId = 0;
    TKVParamSearchUnion FParamSearchUnion = psuMatchAll;
    bool FWithSubclasses = false;
};

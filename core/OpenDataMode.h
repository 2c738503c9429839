#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <initializer_list>

// The views that a double click on a record (or on the empty workspace)
// offers; the user picks one in the choice of what to show, and the caller
// carries it out. The numeric codes are fixed.
enum TKVOpenDataModeType : int {
    odmtNone = 0,
    odmtClassRB = 1,
    odmtClass = 2,
    odmtElementTypesOnClass = 3,
    odmtBaseParamsOnClass = 4,
    odmtElementSupplierOnClass = 5,
    odmtMakerRB = 6,
    odmtMaker = 7,
    odmtElementTypesOnMaker = 8,
    odmtCaseRB = 9,
    odmtUnitRB = 10,
    odmtElementType = 11,
    odmtParamOnElementType = 12,
    odmtPinOnElementType = 13,
    odmtElementSupplierOnElementType = 14,
    odmtAvailOnElementType = 15,
    odmtAnalogOnElementType = 16,
    odmtElementAvailRB = 17,
    odmtStorageRB = 18,
    odmtStorage = 19,
    odmtElementAvailsOnStorage = 20,
    odmtSupplierRB = 21,
    odmtSupplier = 22,
    odmtElementSupplierOnSupplier = 23,
    odmtProjectRBInProgress = 24,
    odmtProjectRBArhive = 25,
    odmtProject = 26,
    odmtProjectItems = 27,
    odmtNote = 28,
};

constexpr int KVOpenDataModeTypeLast = odmtNote;

// The text of a view in the choice list; empty for odmtNone and for values
// outside the enumeration.
QString KVOpenDataModeText(TKVOpenDataModeType AType);

// A set of views. odmtNone and values outside the enumeration are never
// members.
class TKVOpenDataModeTypes
{
public:
    TKVOpenDataModeTypes() = default;
    TKVOpenDataModeTypes(std::initializer_list<TKVOpenDataModeType> ATypes)
    {
        for (TKVOpenDataModeType type : ATypes)
            Include(type);
    }

    void Include(TKVOpenDataModeType AType)
    {
        if (Valid(AType))
            FBits |= Bit(AType);
    }
    void Exclude(TKVOpenDataModeType AType)
    {
        if (Valid(AType))
            FBits &= ~Bit(AType);
    }
    bool Contains(TKVOpenDataModeType AType) const { return Valid(AType) && (FBits & Bit(AType)) != 0; }
    bool IsEmpty() const { return FBits == 0; }
    // The members in ascending code order.
    QList<TKVOpenDataModeType> ToList() const;

    bool operator==(const TKVOpenDataModeTypes &AOther) const { return FBits == AOther.FBits; }
    bool operator!=(const TKVOpenDataModeTypes &AOther) const { return FBits != AOther.FBits; }

private:
    static bool Valid(TKVOpenDataModeType AType) { return AType > odmtNone && AType <= KVOpenDataModeTypeLast; }
    static quint32 Bit(TKVOpenDataModeType AType) { return quint32(1) << int(AType); }

    quint32 FBits = 0;
};

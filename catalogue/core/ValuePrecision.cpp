/*
 * Translates between the precision dialog's mode and the parameter flag word, and between a
 * typical value with percent deviations and a minimum and maximum. KVValPrecShow takes its
 * percentages from KVPrecisionDeviations and keeps only the non-zero ones. KVValPrecApply goes the
 * other way.
 */
#include "catalogue/core/ValuePrecision.h"

#include "catalogue/core/ParamValueText.h"

#include <cmath>

namespace {
constexpr quint32 SModeBits = pdfSetOfValues | pdfPrecision | pdfValueTypeMark;
}

TKVValPrecMode KVValPrecModeOfFlags(quint32 AFlags)
{
    if (AFlags & pdfSetOfValues)
        return vpmSetOfValues;
    if (AFlags & pdfPrecision)
        return vpmPrecision;
    return vpmValueOrRange;
}

quint32 KVValPrecApplyMode(quint32 AFlags, TKVValPrecMode AMode)
{
    // All three mode bits are cleared first, so every mode drops the value-type mark and the two
    // mode bits can never both stay set.
    AFlags &= ~SModeBits;
    if (AMode == vpmSetOfValues)
        AFlags |= pdfSetOfValues;
    else if (AMode == vpmPrecision)
        AFlags |= pdfPrecision;
    return AFlags;
}

TKVValPrecShown KVValPrecShow(bool AUseMin, double AMinVal, double ATypeVal, bool AUseMax, double AMaxVal)
{
    TKVValPrecShown shown;
    shown.TypeVal = ATypeVal;
    double lower = 0;
    double upper = 0;
    KVPrecisionDeviations(ATypeVal, AUseMin, AMinVal, AUseMax, AMaxVal, lower, upper);
    if (lower != 0)
        shown.Lower = lower;
    if (upper != 0)
        shown.Upper = upper;
    return shown;
}

TKVValPrecResult KVValPrecApply(double ATypeVal, std::optional<double> ALower, std::optional<double> AUpper)
{
    TKVValPrecResult result;
    result.TypeVal = ATypeVal;
    if (ATypeVal == 0)
        return result;
    // The magnitude keeps the minimum below the maximum for a negative value: T -10 with 5 and 5
    // gives -10.5 and -9.5.
    const double magnitude = std::fabs(ATypeVal);
    if (ALower && std::fabs(*ALower) > 0)
        result.MinVal = ATypeVal - magnitude * std::fabs(*ALower) / 100;
    if (AUpper && std::fabs(*AUpper) > 0)
        result.MaxVal = ATypeVal + magnitude * std::fabs(*AUpper) / 100;
    return result;
}

#pragma once

#include <QtGlobal>
#include <optional>

// The arithmetic of the precision dialog of a parameter: a typical value
// with tolerances in percent turned into minimum and maximum, and back.
// Non-GUI, so that the dialog's figures can be checked by themselves.

// The display modes the dialog offers, as its drop-down lists them.
enum TKVValPrecMode : int {
    vpmValueOrRange = 0, // "Значение/диапазон"
    vpmSetOfValues = 1,  // "Набор значений" (flag bit 1)
    vpmPrecision = 2,    // "Параметр с указанием точности" (flag bit 2)
};

// The mode a flag word stands for: 1 when bit 1 is set, else 2 when bit 2
// is set, else 0.
TKVValPrecMode KVValPrecModeOfFlags(quint32 AFlags);
// The flag word after the dialog's mode: mode 1 sets bit 1 and clears 2 and
// 32, mode 2 sets bit 2 and clears 1 and 32, mode 0 clears 1, 2 and 32.
quint32 KVValPrecApplyMode(quint32 AFlags, TKVValPrecMode AMode);

// What the dialog shows when it opens on the card's three values: the
// typical value, and each deviation when its check box was checked, its
// value is not 0 and the deviation exists (as the precision display
// computes it); a deviation of a typical value of 0 does not exist, its
// field stays empty.
struct TKVValPrecShown
{
    double TypeVal = 0;
    std::optional<double> Lower;
    std::optional<double> Upper;
};
TKVValPrecShown KVValPrecShow(bool AUseMin, double AMinVal, double ATypeVal, bool AUseMax, double AMaxVal);

// What OK gives: a typical value other than 0 with a lower deviation above
// 0 gives the minimum T - |T| * L / 100, with an upper deviation above 0 the
// maximum T + |T| * U / 100; an empty field, a deviation of 0 or a typical
// value of 0 gives neither. Deviations are taken by magnitude.
struct TKVValPrecResult
{
    double TypeVal = 0;
    std::optional<double> MinVal;
    std::optional<double> MaxVal;
};
TKVValPrecResult KVValPrecApply(double ATypeVal, std::optional<double> ALower, std::optional<double> AUpper);

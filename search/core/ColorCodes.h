#pragma once

#include <QColor>
#include <QString>
#include <QVector>

// Value codes printed on resistors and capacitors, read and written:
// colour bands of leaded resistors (3, 4, 5 and 6 bands), the codes of SMD
// resistors (three digits, four digits, EIA-96) and the number codes of
// capacitors ("104"). Pure functions; a refusal carries a Russian sentence
// that says what is wrong.

enum TKVBandColor {
    bcBlack, bcBrown, bcRed, bcOrange, bcYellow, bcGreen, bcBlue, bcViolet, bcGrey, bcWhite,
    bcGold, bcSilver, bcNone, bcColorCount
};

QString KVBandColorName(TKVBandColor AColor); // "красный"
QColor KVBandColorRgb(TKVBandColor AColor);   // for swatches

// What a band of a given place may be.
enum TKVBandRole { brDigit, brMultiplier, brTolerance, brTcr };
// The roles of the bands of a resistor with ACount bands (3 to 6), first
// band first: 3 and 4 bands have two digits, 5 and 6 three; 3 bands have no
// tolerance band (±20 %), 6 bands end with the temperature coefficient.
QVector<TKVBandRole> KVBandRoles(int ACount);
// The colours a band of the role may have, in the order of the code.
QVector<TKVBandColor> KVBandColorsOf(TKVBandRole ARole);

struct TKVResistorValue
{
    bool Ok = false;
    QString Error;
    double Ohms = 0;
    double TolerancePercent = 0; // 20 for three bands
    int TcrPpm = 0;              // six bands only, else 0
};

// Reads the bands, first band first.
TKVResistorValue KVDecodeColorBands(const QVector<TKVBandColor> &ABands);

struct TKVColorBands
{
    bool Ok = false;
    QString Error;
    QVector<TKVBandColor> Bands;
};

// Writes AOhms as ACount bands with the tolerance (ignored for 3 bands)
// and, for 6 bands, the temperature coefficient. The value must be
// written exactly by two (3, 4 bands) or three (5, 6 bands) significant
// digits and a multiplier from 0,01 to 10⁹; else the refusal names the
// nearest value of the series that fits.
TKVColorBands KVEncodeColorBands(double AOhms, int ACount, double ATolerancePercent = 5, int ATcrPpm = 100);

// The tolerances and temperature coefficients the bands can carry.
QVector<double> KVBandTolerances();
QVector<int> KVBandTcrs();

// ---- SMD resistors
enum TKVSmdCodeKind { sckThreeDigit, sckFourDigit, sckEia96 };

struct TKVCodeValue
{
    bool Ok = false;
    QString Error;
    double Value = 0;        // ohms; farads for capacitor codes
    TKVSmdCodeKind Kind = sckThreeDigit;
    QString Tolerance;       // a capacitor code's letter read as text ("±10 %"), else empty
};

// "472", "4R7", "R47", "0", "000", "4701", "1R00", "R100", "01A", "68X".
TKVCodeValue KVDecodeSmdResistorCode(const QString &ACode);
// The code of the kind for AOhms, or an empty text when the kind cannot
// write the value (EIA-96 writes only E96 values from 0,1 Ом to 97,6 МОм).
QString KVEncodeSmdResistorCode(double AOhms, TKVSmdCodeKind AKind);

// ---- capacitors
// "104" (10·10⁴ пФ), "4R7" (4,7 пФ), "109" (1 пФ: the multiplier 9 is
// 0,1, 8 is 0,01), "47" (47 пФ), each with an optional tolerance letter
// ("104K"); the value in farads.
TKVCodeValue KVDecodeCapacitorCode(const QString &ACode);
// The three-character code of AFarads (from 0,1 пФ), or empty when two
// significant digits do not write it.
QString KVEncodeCapacitorCode(double AFarads);

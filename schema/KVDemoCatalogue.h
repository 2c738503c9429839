#pragma once

#include "schema/KVStarterData.h"

#include <QString>
#include <vector>

// The content of the demonstration database, as plain tables that
// KVFillDemoDatabase writes. Kept apart from the writer so the data can be
// read and extended on its own. Its units are the starter units
// (KVStarterUnits), keyed alike in every database.

struct TKVDemoCase
{
    const char *Name;
    int Pins;
    int MountType;       // TKVCaseMountType ordinal
    const char *Description;
};

struct TKVDemoMaker
{
    const char *Name;
    const char *Url;
    const char *Description;
};

// A class of the tree, written as the starter catalogue's are.
using TKVDemoClass = TKVStarterClass;

// An element type. Params: "UPID=min;typ;max" (empty parts are NULL),
// "UPID=typ", "UPID='text", "UPID=!1" (logical), separated by "|".
// Pinout: the name of a pin layout of KVDemoPinouts(), or empty.
struct TKVDemoType
{
    QString Class;
    QString Name;
    QString Marking;
    QString Case;
    int Maker = -1;      // index into KVDemoMakers(), -1 for none
    QString Description;
    QString Params;
    QString Pinout;
    QString DataSheet;
};

// A pin layout: "number:name:pin type ordinal" entries separated by "|".
struct TKVDemoPinout
{
    const char *Name;
    const char *Pins;
};

// An analogue relation between two element types named by type name, with
// the four similarity grades.
struct TKVDemoAnalog
{
    const char *Primary;
    const char *Analog;
    int Functional;
    int Features;
    int Case;
    int Pinout;
    const char *Text;
};

const std::vector<TKVDemoCase> &KVDemoCases();
const std::vector<TKVDemoMaker> &KVDemoMakers();
const std::vector<TKVDemoClass> &KVDemoClasses();
const std::vector<TKVDemoType> &KVDemoTypes();
const std::vector<TKVDemoPinout> &KVDemoPinouts();
const std::vector<TKVDemoAnalog> &KVDemoAnalogs();

#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <vector>

class TKVConnection;

// The starter catalogue every new user database carries: units, cases, a
// class tree with base parameters, and a small storage tree.
//
// The catalogue rows are base-level rows (DBID KVStarterDBId) written with
// fixed IDs in the order of the tables below, so that a row means the same
// thing in every database made by this program: a package from one user's
// database that refers to a starter class, base parameter, case or unit
// finds the same row in another's. Changing the order or removing a row
// therefore changes what packages mean; rows are only ever appended.
//
// The units are the same table in the demonstration database; "шт" is the
// first by key, so that every rule that takes the first unit picks it.

constexpr quint32 KVStarterDBId = 0;

struct TKVStarterUnit
{
    const char *Prefix;  // symbol shown after values
    const char *Name;    // full name
};

struct TKVStarterCase
{
    const char *Name;
    int Pins;
    int MountType;       // TKVCaseMountType ordinal
    const char *Description;
};

// A class of the tree. BaseParams: "UPID:name:unit symbol:select value type"
// entries separated by "|"; an empty unit symbol means none.
struct TKVStarterClass
{
    const char *Key;
    const char *Parent;  // key of the parent class, empty for a root
    const char *Name;
    int Icon;
    const char *Description;
    const char *BaseParams;
};

struct TKVStarterStorage
{
    const char *Name;
    const char *Parent;  // name of the parent place, empty for a root
    const char *Description;
    const char *Cells;   // one cell per line
    int Icon;
};

// The tables; the ID of a unit, case or class is its index plus one, base
// parameters are numbered on from 1 in the order the classes list them.
const std::vector<TKVStarterUnit> &KVStarterUnits();
const std::vector<TKVStarterCase> &KVStarterCases();
const std::vector<TKVStarterClass> &KVStarterClasses();
const std::vector<TKVStarterStorage> &KVStarterStorages();

// The moment written as the creation moment of every starter row: the
// same in every database, so that an import finds nothing newer.
QDateTime KVStarterMoment();

// Writes the starter units (DBID 0, IDs from 1) with the active
// transaction. Used by the demonstration database too.
void KVWriteStarterUnits(TKVConnection &AConnection);

// Fills a new database with the whole starter catalogue and storage tree.
// No transaction may be active on entry; everything is written in one
// transaction, rolled back on an error. Moves the generators past the
// rows written (KVSyncGenerators).
void KVFillStarterDatabase(TKVConnection &AConnection);

// ---------------------------------------------------------------- new user databases

// The lowest and highest DBID proposed for a new user database: far above
// the identifiers of thematic and experimental databases and of those
// people number by hand, nine million to draw from, and short enough (seven
// digits) for the status bar's DBID panel.
constexpr quint32 KVProposedDBIdLow = 1000000;
constexpr quint32 KVProposedDBIdHigh = 9999999;

// Why ADBId cannot identify a new user database, or an empty string when it
// can. Refused: the identifiers below 1011 (0 the base level and the
// starter data, 1 a started database, 2-999 reserved and thematic, 1000 the
// demonstration database, 1001-1010 experimental) and those in AUsed.
QString KVNewDBIdRefusal(quint64 ADBId, const std::vector<quint32> &AUsed = {});

// A random DBID in KVProposedDBIdLow..KVProposedDBIdHigh that
// KVNewDBIdRefusal accepts with AUsed.
quint32 KVProposeDBId(const std::vector<quint32> &AUsed = {});

// Makes a new user database with the starter catalogue: KVCreateDatabase
// with KVFillStarterDatabase. The schema tool's create and the program's
// dialog both come here. Raises as KVCreateDatabase does.
void KVCreateUserDatabase(const QString &AFileName, quint32 ADBId, const QString &ADescription);

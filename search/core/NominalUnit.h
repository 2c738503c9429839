#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

class TdmMain;

// A value of a bench tool as the stock's nominal search takes it: in the
// database's unit that writes it best. A value in a base unit (4700 "Ом")
// goes into the unit among the database's units with a prefix of that base
// ("кОм": 4,7) whose number lies from 1 to below 1000, else into the base
// unit itself, else into a unit of the same symbol; with none of them the
// search runs without a unit on the value as it is.

struct TKVUnitRow
{
    quint32 DBId = 0;
    quint32 Id = 0;
    QString Symbol; // S_PREFIX
};

struct TKVNominalChoice
{
    double Value = 0;
    quint32 UnitDBId = 0;
    quint32 UnitId = 0; // 0: no unit
    QString UnitSymbol;
};

// Pure: the choice for AValue in AUnitSymbol among AUnits.
TKVNominalChoice KVChooseNominalUnit(double AValue, const QString &AUnitSymbol, const QVector<TKVUnitRow> &AUnits);

// The units of the connected database, by key; false when reading failed
// (told through the message service).
bool KVReadUnitRows(TdmMain &ADm, QVector<TKVUnitRow> &AUnits);

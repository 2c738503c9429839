#pragma once

#include <QString>
#include <QtGlobal>

class TKVConnection;

// The DBID and description of the demonstration database.
constexpr quint32 KVDemoDBId = 1000;
QString KVDemoDescription();

// Fills a new database with the demonstration catalogue: a class tree of
// common components with base parameters, the starter units (the base
// level, DBID 0, keyed as in every database: "шт" first),
// cases, makers, a few hundred element types with markings, parameters, pins
// and analogues, storage places with stock, suppliers with prices, projects
// and notes. Catalogue rows are written through the insert procedures and
// take the database's DBID (KVDemoDBId for the demonstration file). The
// content is the same on every run.
//
// No transaction may be active on entry; everything is written in one
// transaction, rolled back on an error.
void KVFillDemoDatabase(TKVConnection &AConnection);

#pragma once

#include "catalogue/core/ElementTypeSummary.h"
#include "model/CatalogueEnums.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class TKVWork;

// Replacements on hand: the element types related to one element type by an
// analogue statement that are in stock, one entry per stock item with a
// quantity above 0, best drop-in replacement first.
//
// A statement is directed (its analogue can stand in for its primary
// element type), but the four grades describe a likeness of the two types,
// which holds both ways for everything a replacement is chosen by: the same
// function, characteristics, case and pin-out. So both directions count:
// the analogues of the element type (direct statements) and the element
// types it is itself an analogue of (reverse statements). At equal grades a
// direct statement ranks first, being the one the user wrote for this
// element type.

struct TKVReplacement
{
    quint32 ElementTypeDBId = 0; // the replacement
    quint32 ElementTypeId = 0;
    QString ElementTypeName;
    bool Reverse = false; // the statement names this element type as the analogue
    TKVSimilalFunctionalType Functional = sfntUnknown;
    TKVSimilalFeaturesType Features = sfttUnknown;
    TKVSimilalCaseType Case = sctUnknown;
    TKVSimilalPinoutType Pinout = spotUnknown;
    quint32 AvailId = 0; // the stock item
    double Count = 0;
    QString CountUnit; // the symbol of the quantity's unit; empty when none
    quint32 StorageId = 0;
    QString StorageName;
    QString Cell;
    QString Marking;
};

// The place of a grade in the ranking, 0 best. Each grade is ranked by how
// little work the replacement asks for: a full analogue first, then the
// partial grades in the order of their enumeration (each asks more than the
// one before); an unknown grade after every known one except the grade that
// rules the part out ("Не аналог", "Другой корпус"), which comes last.
int KVReplacementGradeRank(TKVSimilalFunctionalType AGrade);
int KVReplacementGradeRank(TKVSimilalFeaturesType AGrade);
int KVReplacementGradeRank(TKVSimilalCaseType AGrade);
int KVReplacementGradeRank(TKVSimilalPinoutType AGrade);

// The order of the list: the four grades compared one after the other, in
// the order of importance for a replacement (function, characteristics,
// case, pin-out); then a direct statement before a reverse one; then the
// element type's name (the stock items of one element type stay together);
// then the larger quantity, the storage place's name, the cell and the stock
// item's key.
bool KVReplacementBefore(const TKVReplacement &A, const TKVReplacement &B);

// Reads the replacements of the element type (ADBId, AId) in AWork, in the
// order above. A stock item reached through several statements appears
// once, with its best-ranked statement; the element type itself never
// appears. Raises the database's errors.
QList<TKVReplacement> KVReadReplacements(TKVWork &AWork, quint32 ADBId, quint32 AId);

// The replacements as a page of texts: captions, widths and one row per
// entry ("Аналог", "Количество", "Место хранения", "Ячейка", "Маркировка",
// the four grade captions and "Связь"). Loaded when there is a row.
TKVSummaryPage KVReplacementsPage(const QList<TKVReplacement> &AReplacements);

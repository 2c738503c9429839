#pragma once

#include <QString>

class QWidget;
class TKVBookHost;

// What the bench tools do with a value they show: copy it as text, and open
// the stock's nominal search on it.

// Puts AText on the clipboard.
void KVCopyValueText(const QString &AText);

// The nominal search dialog of the stock, preset to "равно" AValue (in
// AUnitSymbol) in the database's unit that writes it best
// (KVChooseNominalUnit); on "Поиск" the stock window of the criteria opens.
// Without a connection the user is told so. Answers whether the search ran.
bool KVSearchStockByNominal(TKVBookHost &AHost, double AValue, const QString &AUnitSymbol, QWidget *AParent = nullptr);

/*
 * Two actions for a value shown by a bench tool: copy its text to the clipboard, or open the
 * stock's nominal search preset to it. The search checks the connection and reads the database's
 * units, lets KVChooseNominalUnit pick the unit and scaled value, and shows the dialog. Only an
 * accepted dialog opens the stock window, with the criteria as the user left them.
 */
#include "search/BenchSearch.h"

#include "search/core/NominalUnit.h"
#include "books/BookHost.h"
#include "catalogue/SiValueEdit.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "stock/frmElementAvail.h"
#include "stock/frmNominalSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>

// An empty text leaves the clipboard untouched.
void KVCopyValueText(const QString &AText)
{
    if (!AText.isEmpty())
        QApplication::clipboard()->setText(AText);
}

bool KVSearchStockByNominal(TKVBookHost &AHost, double AValue, const QString &AUnitSymbol, QWidget *AParent)
{
    if (!AHost.Dm().GetDBConnected()) {
        AHost.Messages().Warning(QStringLiteral("Нет подключения к базе данных: поиск в наличии недоступен."));
        return false;
    }
    QVector<TKVUnitRow> units;
    // If the units cannot be read, the call returns false without showing the dialog.
    if (!KVReadUnitRows(AHost.Dm(), units))
        return false;
    const TKVNominalChoice choice = KVChooseNominalUnit(AValue, AUnitSymbol, units);
    TfrmNominalSearch dialog(AHost, AParent ? AParent : AHost.DialogParent());
    // Index 0 is the dialog's first search type, which the header describes as "равно".
    dialog.SearchTypeBox()->setCurrentIndex(0);
    dialog.ValueEdit()->SetValue(choice.Value);
    // A UnitId of 0 means no unit fits, so the dialog keeps its own unit selection.
    if (choice.UnitId != 0)
        dialog.SetUnit(choice.UnitDBId, choice.UnitId, choice.UnitSymbol);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The criteria come from the dialog rather than from choice, because the user may have changed
    // them.
    KVOpenElementAvailByNominal(AHost, dialog.SearchType(), dialog.UnitDBId(), dialog.UnitId(), dialog.Value1(),
                                dialog.Value2());
    return true;
}

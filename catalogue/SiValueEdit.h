#pragma once

#include "catalogue/core/SiValue.h"

#include <QLineEdit>

// A number input that also takes engineering prefixes and units
// (KVParseSiValue): "4k7", "100n", "10 мкФ". The text is read against the
// unit symbol the input is told; a number put in by the program is shown
// in the general format with the regional separator.
class TKVSiValueEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TKVSiValueEdit(QWidget *AParent = nullptr);

    void SetUnitSymbol(const QString &AUnitSymbol) { FUnitSymbol = AUnitSymbol; }
    const QString &UnitSymbol() const { return FUnitSymbol; }
    void SetValue(double AValue);
    // The text read as a number of the unit. A text the program put in and
    // nobody changed gives the value it was made from, whole: the general
    // format shows 15 digits and must not cut a stored value on saving.
    TKVSiValue Value() const;

signals:
    // The user changed the text and it reads as a number.
    void ValueEdited(double AValue);

private:
    QString FUnitSymbol;
    double FShownValue = 0;
    QString FShownText;
};

#pragma once

#include "catalogue/core/NumberInput.h"

#include <QLineEdit>

class TKVMessageService;

// The number input of every card and dialog. The text is read by the
// field's rule (KVReadNumberInput): engineering prefixes and units ("4k7",
// "100n", "10 мкФ") against the rule's unit symbol, and a refusal that
// names the field for text, non-finite and out-of-range numbers. A number
// put in by the program is shown in the general format with the regional
// separator, or in the text the caller gives.
class TKVSiValueEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TKVSiValueEdit(QWidget *AParent = nullptr);

    void SetRule(const TKVNumberRule &ARule) { FRule = ARule; }
    const TKVNumberRule &Rule() const { return FRule; }
    void SetUnitSymbol(const QString &AUnitSymbol) { FRule.UnitSymbol = AUnitSymbol; }
    const QString &UnitSymbol() const { return FRule.UnitSymbol; }
    void SetValue(double AValue);
    void SetValue(double AValue, const QString &AShownText);
    // The text read by the rule. A text the program put in and nobody
    // changed gives the value it was made from, whole and unchecked: the
    // shown text may round it, and a stored value the card did not touch
    // is written back as it was. A non-finite value is read from its text,
    // and so refused.
    TKVSiValue Value() const;
    // Value(), or false after the refusal was shown through AMessages with
    // the text kept, selected and focused.
    bool ReadValue(TKVMessageService &AMessages, double &AValue);

signals:
    // The user changed the text and it reads as a number.
    void ValueEdited(double AValue);

private:
    TKVNumberRule FRule;
    double FShownValue = 0;
    QString FShownText;
};

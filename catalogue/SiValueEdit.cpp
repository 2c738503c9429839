/*
 * Reads a line edit's text as a number by the field's rule, and remembers the value and text the
 * program last set so that untouched text returns that exact value instead of a re-parse. Each
 * user edit that parses emits ValueEdited, and ReadValue turns a refusal into a shown error with
 * the text selected.
 */
#include "catalogue/SiValueEdit.h"

#include "catalogue/core/ParamValueText.h"
#include "core/KVMessageService.h"

#include <cmath>

TKVSiValueEdit::TKVSiValueEdit(QWidget *AParent) : QLineEdit(AParent)
{
    setToolTip(QStringLiteral("Число, можно с приставкой или единицей: 4k7, 100n, 0,1мк, 10 мкФ"));
    connect(this, &QLineEdit::textEdited, this, [this] {
        const TKVSiValue value = Value();
        if (value.Ok)
            emit ValueEdited(value.Value);
    });
}

void TKVSiValueEdit::SetValue(double AValue)
{
    SetValue(AValue, KVGeneralNumberText(AValue));
}

void TKVSiValueEdit::SetValue(double AValue, const QString &AShownText)
{
    FShownValue = AValue;
    FShownText = AShownText;
    setText(FShownText);
    setCursorPosition(0);
}

TKVSiValue TKVSiValueEdit::Value() const
{
    // Example: SetValue(1.0 / 3) may show rounded text, but while that text is unchanged Value()
    // still returns 1/3 itself. Any keystroke makes the text differ, and the rule parses it.
    if (!FShownText.isEmpty() && text() == FShownText && std::isfinite(FShownValue)) {
        TKVSiValue value;
        value.Ok = true;
        value.Value = FShownValue;
        return value;
    }
    return KVReadNumberInput(text(), FRule);
}

bool TKVSiValueEdit::ReadValue(TKVMessageService &AMessages, double &AValue)
{
    const TKVSiValue value = Value();
    if (!value.Ok) {
        AMessages.ShowMessage(value.Error, mtError, mbOK);
        setFocus();
        selectAll();
        return false;
    }
    AValue = value.Value;
    return true;
}

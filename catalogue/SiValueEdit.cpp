#include "catalogue/SiValueEdit.h"

#include "catalogue/core/ParamValueText.h"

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
    FShownValue = AValue;
    FShownText = KVGeneralNumberText(AValue);
    setText(FShownText);
    setCursorPosition(0);
}

TKVSiValue TKVSiValueEdit::Value() const
{
    if (!FShownText.isEmpty() && text() == FShownText) {
        TKVSiValue value;
        value.Ok = true;
        value.Value = FShownValue;
        return value;
    }
    return KVParseSiValue(text(), FUnitSymbol);
}

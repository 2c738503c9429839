#include "catalogue/core/ParamValueText.h"

#include "books/core/BookTypes.h"
#include "model/ElementTypeRecords.h"

// Placeholder until the display rules are in: the typical value alone.
QString KVGeneralNumberText(double AValue, QChar ADecimalSeparator)
{
    QString text = QString::number(AValue, 'g', 15);
    text.replace(QLatin1Char('.'), ADecimalSeparator);
    return text;
}

QString KVGeneralNumberText(double AValue)
{
    return KVGeneralNumberText(AValue, KVBookLocale().decimalPoint().at(0));
}

QString KVParamValueText(const QString &AStrVal, bool ABoolVal, quint32 AFlag, TKVSelectValueType ASelectValueType,
                         bool AShowUnit, const QString &AUnitSymbol, bool AUsageBoolVal, bool AUsageMaxVal,
                         bool AUsageTypeVal, bool AUsageMinVal, double AMaxVal, double ATypeVal, double AMinVal)
{
    Q_UNUSED(ABoolVal) Q_UNUSED(AFlag) Q_UNUSED(ASelectValueType) Q_UNUSED(AUsageBoolVal)
    Q_UNUSED(AUsageMaxVal) Q_UNUSED(AUsageMinVal) Q_UNUSED(AMaxVal) Q_UNUSED(AMinVal)
    if (!AUsageTypeVal)
        return AStrVal;
    QString text = KVGeneralNumberText(ATypeVal);
    if (AShowUnit && !AUnitSymbol.isEmpty())
        text += QLatin1Char(' ') + AUnitSymbol;
    return text;
}

QString KVParamValueText(const TKVElementTypeParam &AParam, TKVSelectValueType ASelectValueType, bool AShowUnit)
{
    return KVParamValueText(AParam.StrVal, AParam.BoolVal, AParam.Flag, ASelectValueType, AShowUnit, AParam.UnitPrefix,
                            AParam.UsageBoolVal, AParam.UsageMaxVal, AParam.UsageTypeVal, AParam.UsageMinVal,
                            AParam.MaxVal, AParam.TypeVal, AParam.MinVal);
}

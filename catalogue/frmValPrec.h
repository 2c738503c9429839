#pragma once

#include "catalogue/core/ValuePrecision.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class TKVMessageService;
class TKVSiValueEdit;

// The precision dialog of a parameter ("Точность параметра"): the typical
// value with its deviations below and above in percent, and the display
// format. It opens on the card's values (KVValPrecShow) and answers on OK
// what the card takes (KVValPrecApply) and the chosen mode. A text that
// does not read as a number of its field, or bounds the card could not
// store, keep it open with the reason.
class TfrmValPrec : public QDialog
{
    Q_OBJECT
public:
    TfrmValPrec(TKVMessageService &AMessages, bool AUseMin, bool AUseMax, TKVValPrecMode AMode, double AMaxVal,
                double ATypeVal, double AMinVal, const QString &AUnitSymbol, QWidget *AParent = nullptr);

    // After OK.
    const TKVValPrecResult &Result() const { return FResult; }
    TKVValPrecMode Mode() const { return FMode; }

    TKVSiValueEdit *LowerEdit() const { return FLowerEdit; }
    TKVSiValueEdit *TypeEdit() const { return FTypeEdit; }
    TKVSiValueEdit *UpperEdit() const { return FUpperEdit; }
    QComboBox *ModeBox() const { return FModeBox; }

    // Reads the inputs into Result and Mode; false (the reason shown, the
    // input focused) when a text is not a number.
    bool TakeInputs();

    void accept() override;

private:
    // A deviation field: empty, or a non-negative percentage.
    bool ReadDeviation(TKVSiValueEdit *AEdit, std::optional<double> &AValue);
    void ShowMagnitude(TKVSiValueEdit *AEdit);

    TKVMessageService &FMessages;
    TKVValPrecResult FResult;
    TKVValPrecMode FMode = vpmValueOrRange;
    TKVSiValueEdit *FLowerEdit;
    TKVSiValueEdit *FTypeEdit;
    TKVSiValueEdit *FUpperEdit;
    QComboBox *FModeBox;
};

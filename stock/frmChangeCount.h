#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;
class TKVMessageService;
class TKVSiValueEdit;
class T_frmButtonRow;

// The small number dialog: one value edited in place, a caption, and a unit
// text beside the field; "OK" and "Отмена". The floating variant takes any
// real number (prefixes such as "1k" are read too); the integer variant
// takes a whole number, within [MinIntegerValue, MaxIntegerValue] when
// UsageRange is set. OK writes the field's value back through the pointer
// and closes; a text that is not a number keeps the dialog open with the
// reason. Enter in the field or on a button means OK, Esc means Cancel.
class TfrmChangeCount : public QDialog
{
    Q_OBJECT
public:
    // The floating variant.
    TfrmChangeCount(TKVMessageService &AMessages, double *PDoubleValue, const QString &ACaption,
                    const QString &AUnitText, QWidget *AParent = nullptr);
    // The integer variant.
    TfrmChangeCount(TKVMessageService &AMessages, int *PIntegerValue, const QString &ACaption,
                    const QString &AUnitText, bool AUsageRange, int AMinIntegerValue, int AMaxIntegerValue,
                    QWidget *AParent = nullptr);

    TKVSiValueEdit *ValueEdit() const { return FValueEdit; }
    QSpinBox *IntegerEdit() const { return FIntegerEdit; }
    QLabel *UnitLabel() const { return FUnitLabel; }
    T_frmButtonRow *Buttons() const { return FButtons; }

    // Writes the field's value back; false (the reason shown, the field
    // focused) when the text is not a number.
    bool TakeValue();
    void accept() override;

private:
    void Build(QWidget *AField, const QString &ACaption, const QString &AUnitText);

    TKVMessageService &FMessages;
    double *PDoubleValue = nullptr;
    int *PIntegerValue = nullptr;
    TKVSiValueEdit *FValueEdit = nullptr;
    QSpinBox *FIntegerEdit = nullptr;
    QLabel *FUnitLabel = nullptr;
    T_frmButtonRow *FButtons = nullptr;
};

#pragma once

#include "model/ElementTypeRecords.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class TKVBookHost;
class TKVSiValueEdit;
class T_frmOkCancel;

// "Условие поиска": one condition of a parametric search, on a base
// parameter of the searched class. The values are in the base parameter's
// unit, shown beside them, and take engineering prefixes and any unit of
// its quantity ("4k7", "100n", "0,1мк", "10 uF"). Enter accepts, Escape
// cancels; a condition that does not hold together is not accepted and the
// focus goes to the field at fault.
class TfrmParamSearchItemEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmParamSearchItemEdit(TKVBookHost &AHost, QWidget *AParent = nullptr);

    void Init(quint32 APSClassDBId, quint32 APSClassId, quint32 ABaseParamDBId, quint32 ABaseParamId,
              const QString &ABaseParamName, const QString &AUPID, bool ASearchOnUPID, TKVParamSearchType ASearchType,
              double AFloat1Val, double AFloat2Val, const QString &AStrVal, bool ALogicVal, bool ASearchAnyVal);

    // Reads the fields into the result; false (and the focus on the field at
    // fault) when the condition cannot be accepted.
    bool CheckParamSearchData();

    // The accepted condition.
    const TKVParamSearchData &ParamSearchData() const { return FData; }
    const QString &BaseParamName() const { return FBaseParamName; }

    // Sets the base parameter as the select dialog would.
    void SetBaseParam(quint32 ADBId, quint32 AId, const QString &AName);
    void ClearBaseParam();

    QComboBox *SearchTypeBox() const { return FSearchTypeBox; }
    TKVSiValueEdit *ValueEdit() const { return FValueEdit; }
    TKVSiValueEdit *FromEdit() const { return FFromEdit; }
    TKVSiValueEdit *ToEdit() const { return FToEdit; }
    QLineEdit *TextEdit() const { return FTextEdit; }
    QComboBox *LogicBox() const { return FLogicBox; }
    QLineEdit *BaseParamEdit() const { return FBaseParamEdit; }
    QLabel *ErrorLabel() const { return FErrorLabel; }
    // The base parameter's unit beside the value, "от" and "до" fields.
    const QVector<QLabel *> &UnitLabels() const { return FUnitLabels; }

public slots:
    void OkButtonClick();
    void SelectBaseParamClick();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void ShowPage();
    bool Refuse(QWidget *AField, const QString &AText);

    TKVBookHost &FHost;
    quint32 FPSClassDBId = 0;
    quint32 FPSClassId = 0;
    TKVParamSearchData FData;
    QString FBaseParamName;
    QLineEdit *FBaseParamEdit;
    QToolButton *FBaseParamButton;
    QComboBox *FSearchTypeBox;
    QStackedWidget *FPages;
    TKVSiValueEdit *FValueEdit;
    TKVSiValueEdit *FFromEdit;
    TKVSiValueEdit *FToEdit;
    QLineEdit *FTextEdit;
    QComboBox *FLogicBox;
    QLabel *FErrorLabel;
    QVector<QLabel *> FUnitLabels;
    T_frmOkCancel *FButtons;
};

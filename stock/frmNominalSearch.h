#pragma once

#include "model/StockRecords.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class T_frmButtonRow;
class TKVBookHost;
class TKVSiValueEdit;

// The search of stock items by nominal value: collects the condition, the
// value or the range and an optional unit; "Поиск" closes the dialog, and
// the caller opens a new stock window with the criteria (KVNominalSearch).
// "Поиск" refuses a value that is not a number (the field named, the text
// kept); a range whose "от" exceeds its "до" simply finds nothing.
class TfrmNominalSearch : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNominalSearch(TKVBookHost &AHost, QWidget *AParent = nullptr);

    // The criteria as the dialog holds them now.
    TKVElementAvailNominalSearchType SearchType() const;
    double Value1() const;
    double Value2() const;
    quint32 UnitDBId() const { return FUnitDBId; }
    quint32 UnitId() const { return FUnitId; }

    // ---- controls, for the tests
    QComboBox *SearchTypeBox() const { return FSearchType; }
    TKVSiValueEdit *ValueEdit() const { return FValue; }
    TKVSiValueEdit *FromEdit() const { return FFrom; }
    TKVSiValueEdit *ToEdit() const { return FTo; }
    QLineEdit *UnitEdit() const { return FUnit; }
    T_frmButtonRow *Buttons() const { return FButtons; }
    // Whether the range inputs are the ones shown.
    bool RangeShown() const;

    // Sets the unit as a choice in the units dialog does (AId 0: none).
    void SetUnit(quint32 ADBId, quint32 AId, const QString &APrefix);
    void SelectUnit();

    // Closes with "Поиск" only when the values shown read as numbers.
    void accept() override;

private:
    void SearchTypeChanged(int AIndex);

    TKVBookHost &FHost;
    QComboBox *FSearchType;
    QStackedWidget *FValues;
    TKVSiValueEdit *FValue;
    TKVSiValueEdit *FFrom;
    TKVSiValueEdit *FTo;
    QLineEdit *FUnit;
    T_frmButtonRow *FButtons;
    quint32 FUnitDBId = 0;
    quint32 FUnitId = 0;
    bool FMirroring = false;
};

// An index of the condition list as a search type; outside 0..3 eanstEqual.
TKVElementAvailNominalSearchType KVNominalSearchTypeOfIndex(int AIndex);

// Runs the dialog; on "Поиск" opens the stock window of the criteria.
// Answers whether the dialog closed with "Поиск".
bool KVNominalSearch(TKVBookHost &AHost, QWidget *AParent = nullptr);

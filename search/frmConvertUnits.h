#pragma once

#include "search/core/UnitConverter.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TKVBookHost;

// "Преобразование величин" (a plain child window; it stays open without a
// database): a quantity, a value typed in one of its units (read as every
// number of the program: "4k7", "0,1мк"), and the value in every unit of
// the quantity, converted as the user types. A text that cannot be read is
// told under it in Russian and kept; the table then shows nothing.
// "Копировать" puts the selected row's value with its unit on the
// clipboard, "Найти в наличии" opens the stock's nominal search on it.
class TfrmConvertUnits : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmConvertUnits(TKVBookHost &AHost, QWidget *AParent = nullptr);

    QComboBox *QuantityBox() const { return FQuantity; }
    QLineEdit *ValueEdit() const { return FValue; }
    QComboBox *UnitBox() const { return FUnit; }
    QTableWidget *Table() const { return FTable; }
    QLabel *ErrorLabel() const { return FError; }
    QPushButton *CopyButton() const { return FCopy; }
    QPushButton *SearchButton() const { return FSearch; }

    // The row's value with its unit ("4,7 кОм"); empty when it has none.
    QString RowText(int ARow) const;
    // Wide enough for the hint of the value field and every row of the
    // largest quantity.
    QSize sizeHint() const override { return QSize(520, 460); }
    void CopyValue();
    void SearchStock();

private:
    void QuantityChanged();
    void Convert();
    void UpdateButtons();

    TKVBookHost &FHost;
    QComboBox *FQuantity;
    QLineEdit *FValue;
    QComboBox *FUnit;
    QTableWidget *FTable;
    QLabel *FError;
    QPushButton *FCopy;
    QPushButton *FSearch;
    TKVConversion FConversion;
};

// Opens the window, or brings the open one to the front.
QWidget *KVOpenConvertUnits(TKVBookHost &AHost);

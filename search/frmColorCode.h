#pragma once

#include "search/core/ColorCodes.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TKVBookHost;

// A leaded resistor drawn with its bands.
class TKVResistorPicture : public QWidget
{
    Q_OBJECT
public:
    explicit TKVResistorPicture(QWidget *AParent = nullptr);
    void SetBands(const QVector<TKVBandColor> &ABands);
    QSize sizeHint() const override { return QSize(320, 70); }

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    QVector<TKVBandColor> FBands;
};

// "Цветовая маркировка" (a plain child window; it stays open without a
// database): three pages, each read both ways as the user types.
// - "Цветные полосы": the colours of 3 to 6 bands give the resistance,
//   tolerance and coefficient; a typed resistance gives the colours.
// - "SMD-резисторы": a code (472, 4701, 01A) gives the resistance; a typed
//   resistance gives its three- and four-digit and EIA-96 codes.
// - "Конденсаторы": a code (104, 4R7, 222J) gives the capacitance; a typed
//   capacitance gives its code.
// Each value comes with its place in the E series (or the nearest value of
// E24 and E96). "Копировать" puts the page's value on the clipboard as
// text, "Найти в наличии" opens the stock's nominal search on it. A text
// that cannot be read is told beside it in Russian and kept.
class TfrmColorCode : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmColorCode(TKVBookHost &AHost, QWidget *AParent = nullptr);
    QSize sizeHint() const override { return QSize(620, 520); }

    // ---- controls, for the tests
    QTabWidget *Pages() const { return FPages; }
    QComboBox *BandCountBox() const { return FBandCount; }
    QComboBox *BandBox(int AIndex) const { return FBandBoxes.at(AIndex); }
    QLineEdit *BandValueEdit() const { return FBandValue; }
    QComboBox *ToleranceBox() const { return FTolerance; }
    QComboBox *TcrBox() const { return FTcr; }
    QLabel *BandResult() const { return FBandResult; }
    QLineEdit *SmdCodeEdit() const { return FSmdCode; }
    QLineEdit *SmdValueEdit() const { return FSmdValue; }
    QLabel *SmdResult() const { return FSmdResult; }
    QLabel *SmdCodes() const { return FSmdCodes; }
    QLineEdit *CapCodeEdit() const { return FCapCode; }
    QLineEdit *CapValueEdit() const { return FCapValue; }
    QLabel *CapResult() const { return FCapResult; }
    QLabel *CapCodes() const { return FCapCodes; }
    QPushButton *CopyButton() const { return FCopy; }
    QPushButton *SearchButton() const { return FSearch; }

    // The value of the page shown (ohms or farads) and its text; false when
    // the page has none (nothing read yet, or a refusal).
    bool CurrentValue(double *AValue, QString *AUnit, QString *AText) const;
    void CopyValue();
    void SearchStock();

private:
    QWidget *CreateBandsPage();
    QWidget *CreateSmdPage();
    QWidget *CreateCapacitorPage();
    void BandCountChanged();
    void BandsChanged();
    void BandValueTyped();
    void SmdCodeTyped();
    void SmdValueTyped();
    void CapCodeTyped();
    void CapValueTyped();
    void UpdateButtons();

    struct TResult
    {
        bool Ok = false;
        double Value = 0;
    };

    TKVBookHost &FHost;
    QTabWidget *FPages;
    QComboBox *FBandCount;
    QVector<QComboBox *> FBandBoxes;
    QVector<QLabel *> FBandLabels;
    TKVResistorPicture *FPicture;
    QLineEdit *FBandValue;
    QComboBox *FTolerance;
    QComboBox *FTcr;
    QLabel *FBandResult;
    QLabel *FBandError;
    QLineEdit *FSmdCode;
    QLabel *FSmdResult;
    QLineEdit *FSmdValue;
    QLabel *FSmdCodes;
    QLineEdit *FCapCode;
    QLabel *FCapResult;
    QLineEdit *FCapValue;
    QLabel *FCapCodes;
    QPushButton *FCopy;
    QPushButton *FSearch;
    TResult FBandValueResult, FSmdValueResult, FCapValueResult;
    bool FSetting = false; // the page's controls are being set by the program
};

// Opens the window, or brings the open one to the front.
QWidget *KVOpenColorCode(TKVBookHost &AHost);

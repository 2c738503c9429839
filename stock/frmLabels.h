#pragma once

#include "stock/core/Labels.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TKVMessageService;
class TKVBookHost;
class T_frmStorage;
class T_frmElementAvail;

// "Печать этикеток": the label size (roll labels and A4 sheets, or a size
// of one's own), what goes on a label, a preview of the first labels,
// printing through the system's print dialog and saving as PDF. The labels
// come in two sets the user chooses between: the selected record and a
// wider one (all shown stock items; a place with all the places inside it).
class TfrmLabels : public QDialog
{
    Q_OBJECT
public:
    TfrmLabels(TKVMessageService &AMessages, const QString &ANarrowCaption, const QList<TKVLabelData> &ANarrow,
               const QString &AWideCaption, const QList<TKVLabelData> &AWide, QWidget *AParent = nullptr);

    TKVLabelLayout Layout() const;
    TKVLabelFields Fields() const;
    const QList<TKVLabelData> &Labels() const;

    QComboBox *SizeBox() const { return FSize; }
    QRadioButton *WideButton() const { return FWideButton; }
    QWidget *Preview() const { return FPreview; }

    // Asks for a file and writes the PDF; false when cancelled or failed
    // (the failure told).
    bool SaveAsPdf();
    void Print();

private:
    void SettingsChanged();

    TKVMessageService &FMessages;
    QList<TKVLabelData> FNarrow;
    QList<TKVLabelData> FWide;
    QRadioButton *FNarrowButton = nullptr;
    QRadioButton *FWideButton = nullptr;
    QComboBox *FSize = nullptr;
    QDoubleSpinBox *FWidth = nullptr;
    QDoubleSpinBox *FHeight = nullptr;
    QCheckBox *FName = nullptr;
    QCheckBox *FMarking = nullptr;
    QCheckBox *FNominal = nullptr;
    QCheckBox *FQuantity = nullptr;
    QCheckBox *FPlace = nullptr;
    QCheckBox *FQr = nullptr;
    QLabel *FSummary = nullptr;
    QWidget *FPreview = nullptr;
    QPushButton *FPrint = nullptr;
    QPushButton *FSave = nullptr;
};

// The labels of the selected place (and of every place inside it) of a
// storage places frame; empty when no place is selected.
QList<TKVLabelData> KVStorageLabels(const T_frmStorage &AFrame, bool AWithInner);
// The labels of the selected stock item, or of every item the list shows
// in its order.
QList<TKVLabelData> KVElementAvailLabels(const T_frmElementAvail &AFrame, bool AAllShown);

// Opens the label dialog of a frame (nothing when it has nothing to label).
void KVOpenStorageLabels(TKVBookHost &AHost, const T_frmStorage &AFrame, QWidget *AParent);
void KVOpenElementAvailLabels(TKVBookHost &AHost, const T_frmElementAvail &AFrame, QWidget *AParent);

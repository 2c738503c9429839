#pragma once

#include "core/OpenDataMode.h"

#include <QDialog>

class QListWidget;
class T_frmSelectCancel;

// The choice of what to show: the views a caller offers for a record (or
// for the empty workspace), one line each; the caller carries out the view
// chosen.
class TfrmOpenDataMode : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOpenDataMode(QWidget *AParent = nullptr);

    // Lists the members of the set in ascending code order and selects the
    // first line.
    void InitODMList(const TKVOpenDataModeTypes &AOpenDataModeTypes);

    // Shows the dialog with the views of ATypes. AChosen is reset to
    // odmtNone first; on "Выбрать" it becomes the code of the chosen line and
    // the answer is true; on cancel it stays odmtNone and the answer is false.
    static bool Execute(const TKVOpenDataModeTypes &ATypes, TKVOpenDataModeType &AChosen,
                        QWidget *AParent = nullptr);

    TKVOpenDataModeType OpenDataMode() const { return FOpenDataMode; }

public slots:
    void SelectButtonClick();

private:
    QListWidget *FODMListView;
    T_frmSelectCancel *FButtons;
    TKVOpenDataModeType FOpenDataMode = odmtNone;
};

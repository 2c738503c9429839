#pragma once

#include <QDialog>

class QPushButton;

// The window of the first start (no options file and no database yet), in
// place of the connection dialog: three choices, each a large button with a
// line that says what it does. The dialog only answers the choice; the
// main window carries it out.
class TfrmWelcome : public QDialog
{
    Q_OBJECT
public:
    enum TChoice : int { wcNone = 0, wcOpenDemo, wcCreate, wcOpenFile };

    // ADemoAvailable: whether the demonstration database could be made; its
    // button is disabled otherwise.
    explicit TfrmWelcome(bool ADemoAvailable, QWidget *AParent = nullptr);

    // Shows the dialog; wcNone when it was closed without a choice.
    static TChoice Execute(bool ADemoAvailable, QWidget *AParent = nullptr);

    TChoice Choice() const { return FChoice; }
    QPushButton *Button(TChoice AChoice) const;

private:
    QPushButton *AddChoice(TChoice AChoice, const QString &AText, const QString &ANote);

    TChoice FChoice = wcNone;
};

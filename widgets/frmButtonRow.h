#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

// The button row at the bottom edge of the program's dialogs: the accepting
// button (the dialog's default button, so Enter in a line edit presses it)
// and "Отмена", right-aligned; optionally "&Помощь" at the left edge. Enter
// on a focused button of the row presses that button. The row only reports
// the clicks; the dialog decides whether it may close.
class T_frmButtonRow : public QWidget
{
    Q_OBJECT
public:
    T_frmButtonRow(const QString &AAcceptText, QWidget *AParent);

    QPushButton *AcceptButton() const { return FAcceptButton; }
    QPushButton *CancelButton() const { return FCancelButton; }
    // Shows the help button, which opens ATopic.
    void SetHelpTopic(const QString &ATopic);

signals:
    void AcceptClicked();
    void CancelClicked();

private:
    QPushButton *FAcceptButton;
    QPushButton *FCancelButton;
    QPushButton *FHelpButton;
    QString FHelpTopic;
};

// "OK" and "Отмена".
class T_frmOkCancel : public T_frmButtonRow
{
    Q_OBJECT
public:
    explicit T_frmOkCancel(QWidget *AParent = nullptr);
};

// "Выбрать" and "Отмена", for the dialogs that pick a record or a view.
class T_frmSelectCancel : public T_frmButtonRow
{
    Q_OBJECT
public:
    explicit T_frmSelectCancel(QWidget *AParent = nullptr);
};

// Gives a window its help topic: F1, and the item "&Помощь" of the window's
// own pop-up menu, open ATopic.
void KVInstallHelpTopic(QWidget *AWindow, const QString &ATopic);

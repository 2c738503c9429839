#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class T_frmOkCancel;

// One line of text under the caller's caption. Enter accepts, Escape
// cancels.
class TfrmInputText : public QDialog
{
    Q_OBJECT
public:
    // AMaxLength limits typing and pasting (0 or less: no limit of its own);
    // an initial text longer than that is shown whole, never cut. With
    // APassword every character shows as "*".
    TfrmInputText(const QString &ACaption, const QString &AText, int AMaxLength, bool APassword,
                  QWidget *AParent = nullptr);

    // Shows the dialog with AText. On OK answers true and sets AText to the
    // text as typed; on cancel answers false and leaves AText alone.
    static bool Execute(const QString &ACaption, QString &AText, int AMaxLength, bool APassword = false,
                        QWidget *AParent = nullptr);

    const QString &Text() const { return FText; }

public slots:
    void OkButtonClick();

private:
    QLineEdit *FTextEdit;
    T_frmOkCancel *FButtons;
    QString FText;
};

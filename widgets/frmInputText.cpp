/*
 * Asks for one line of text in a modal dialog. The constructor sets up the line edit and an
 * OK/Cancel row. OkButtonClick copies the edit's text into FText and then accepts. Execute runs
 * the dialog on the stack and writes Text() back to the caller only when the dialog was accepted.
 */
#include "widgets/frmInputText.h"

#include "widgets/frmButtonRow.h"

#include <QLineEdit>
#include <QVBoxLayout>

TfrmInputText::TfrmInputText(const QString &ACaption, const QString &AText, int AMaxLength, bool APassword,
                             QWidget *AParent)
    : QDialog(AParent),
      FTextEdit(new QLineEdit(this)),
      FButtons(new T_frmOkCancel(this))
{
    setObjectName(QStringLiteral("frmInputText"));
    setWindowTitle(ACaption);

    FTextEdit->setObjectName(QStringLiteral("TextEdit"));
    // Example: AMaxLength 10 with a 15-character initial text gives a limit of 15, so setText
    // cannot cut the text. Without a limit, QLineEdit's default maximum is raised only when the
    // text is longer than it.
    if (AMaxLength > 0)
        FTextEdit->setMaxLength(qMax(AMaxLength, int(AText.size())));
    else if (AText.size() > FTextEdit->maxLength())
        FTextEdit->setMaxLength(int(AText.size()));
    if (APassword) {
        FTextEdit->setEchoMode(QLineEdit::Password);
        // Character code 42 is '*', so the mask looks the same whatever the style.
        FTextEdit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    FTextEdit->setText(AText);
    // With the whole text selected, the first keystroke replaces the initial text.
    FTextEdit->selectAll();
    FTextEdit->setMinimumWidth(360);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FTextEdit);
    layout->addSpacing(8);
    layout->addWidget(FButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmInputText::OkButtonClick);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);

    FTextEdit->setFocus();
}

bool TfrmInputText::Execute(const QString &ACaption, QString &AText, int AMaxLength, bool APassword,
                            QWidget *AParent)
{
    TfrmInputText dialog(ACaption, AText, AMaxLength, APassword, AParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // FText is set only by OkButtonClick, so the result is the text at the moment OK was pressed.
    AText = dialog.Text();
    return true;
}

void TfrmInputText::OkButtonClick()
{
    FText = FTextEdit->text();
    accept();
}

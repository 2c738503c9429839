#pragma once

#include <QPlainTextEdit>
#include <QValidator>

class QLineEdit;

// Input length limits of the cards. A limit stops typing and pasting past
// the given length; it never cuts a value put in by the program, so a
// longer value loaded from the database stays whole unless the user
// shortens it. (QLineEdit::setMaxLength would cut such a value on load.)

// Refuses an edit that makes the text longer than the limit and longer than
// it was. Attached to a line edit by KVLimitInput, which keeps the previous
// length up to date.
class TKVLengthValidator : public QValidator
{
    Q_OBJECT
public:
    TKVLengthValidator(int AMaxLength, QObject *AParent);

    State validate(QString &AInput, int &APos) const override;
    void SetPreviousLength(int ALength) { FPreviousLength = ALength; }
    int MaxLength() const { return FMaxLength; }

private:
    int FMaxLength;
    int FPreviousLength = 0;
};

// Gives a line edit the length limit.
void KVLimitInput(QLineEdit *AEdit, int AMaxLength);

// A multi-line text input with the same limit: typed and pasted text is cut
// to the room that is left; text set by the program is kept whole.
class TKVLimitedTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TKVLimitedTextEdit(int AMaxLength, QWidget *AParent = nullptr);

    int MaxLength() const { return FMaxLength; }

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void insertFromMimeData(const QMimeData *ASource) override;
    void inputMethodEvent(QInputMethodEvent *AEvent) override;

private:
    // Characters that may still be inserted in place of the selection.
    int Room() const;

    int FMaxLength;
};

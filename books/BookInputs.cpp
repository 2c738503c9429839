/*
 * Keeps the user from making text longer than a limit, while text put in by the program keeps its
 * full length. For line edits, a validator compares each edit with the previous length, which a
 * textChanged connection keeps up to date. The plain-text edit cuts typed keys, pasted text and
 * input-method commits to the room that is left.
 */
#include "books/BookInputs.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCursor>

TKVLengthValidator::TKVLengthValidator(int AMaxLength, QObject *AParent)
    : QValidator(AParent), FMaxLength(AMaxLength)
{
}

QValidator::State TKVLengthValidator::validate(QString &AInput, int &APos) const
{
    Q_UNUSED(APos)
    if (AInput.size() > FMaxLength && AInput.size() > FPreviousLength)
        return Invalid;
    return Acceptable;
}

void KVLimitInput(QLineEdit *AEdit, int AMaxLength)
{
    auto *validator = new TKVLengthValidator(AMaxLength, AEdit);
    // The previous length starts from the current text, so the first edit is judged against it.
    validator->SetPreviousLength(int(AEdit->text().size()));
    AEdit->setValidator(validator);
    QObject::connect(AEdit, &QLineEdit::textChanged, validator,
                     [validator](const QString &AText) { validator->SetPreviousLength(int(AText.size())); });
}

TKVLimitedTextEdit::TKVLimitedTextEdit(int AMaxLength, QWidget *AParent)
    : QPlainTextEdit(AParent), FMaxLength(AMaxLength)
{
}

int TKVLimitedTextEdit::Room() const
{
    const QTextCursor cursor = textCursor();
    const int length = int(toPlainText().size());
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    // Selected characters will be replaced, so they count as free. With a limit of 20, a text of
    // 18 and 3 selected, the room is 20 − 15 = 5. When a loaded text exceeds the limit, the room
    // stays at 0.
    return qMax(0, FMaxLength - (length - selected));
}

void TKVLimitedTextEdit::keyPressEvent(QKeyEvent *AEvent)
{
    const QString text = AEvent->text();
    // Printable characters, Return and Tab count as insertions. Keys with Ctrl, Alt or Meta pass
    // through to the base class; a paste made that way ends in insertFromMimeData.
    const bool inserts = !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\r')
                                             || text.at(0) == QLatin1Char('\t'));
    const bool control = AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (inserts && !control && Room() < int(text.size())) {
        // The key is accepted and dropped, so it does not reach the parent widget.
        AEvent->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
}

void TKVLimitedTextEdit::insertFromMimeData(const QMimeData *ASource)
{
    if (!ASource || !ASource->hasText())
        return;
    // Only the plain text is pasted, cut to the room left. A source without text inserts nothing.
    const QString text = ASource->text().left(Room());
    if (!text.isEmpty())
        textCursor().insertText(text);
}

void TKVLimitedTextEdit::inputMethodEvent(QInputMethodEvent *AEvent)
{
    if (!AEvent->commitString().isEmpty() && Room() < int(AEvent->commitString().size())) {
        // The preedit text and its attributes are kept; only the committed text is cut, at the
        // same replacement range.
        QInputMethodEvent cut(AEvent->preeditString(), AEvent->attributes());
        cut.setCommitString(AEvent->commitString().left(Room()), AEvent->replacementStart(),
                            AEvent->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(AEvent);
}

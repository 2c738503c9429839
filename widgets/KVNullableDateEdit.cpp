/*
 * Implements the date input that may be empty by using the minimum date as the empty marker, shown
 * as a blank special-value text; Date() and SetDate() translate between that marker and an invalid
 * QDate.
 */
#include "widgets/KVNullableDateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

TKVNullableDateEdit::TKVNullableDateEdit(QWidget *AParent) : QDateEdit(AParent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setMinimumDate(EmptyDate());
    // The lowest date reads as the empty field.
    setSpecialValueText(QStringLiteral(" "));
    setDate(EmptyDate());
}

QDate TKVNullableDateEdit::Date() const
{
    return IsEmpty() ? QDate() : date();
}

void TKVNullableDateEdit::SetDate(const QDate &ADate)
{
    // A date on or before the marker also empties the field, so 1 December 1899 reads back as an
    // invalid date.
    setDate(ADate.isValid() && ADate > EmptyDate() ? ADate : EmptyDate());
}

bool TKVNullableDateEdit::IsEmpty() const
{
    return date() <= EmptyDate();
}

void TKVNullableDateEdit::Clear()
{
    setDate(EmptyDate());
}

void TKVNullableDateEdit::keyPressEvent(QKeyEvent *AEvent)
{
    // Backspace clears only when the whole non-empty text is selected; otherwise it edits one
    // section as usual.
    const bool allSelected = lineEdit()->selectedText() == lineEdit()->text() && !lineEdit()->text().isEmpty();
    if (AEvent->key() == Qt::Key_Delete || (AEvent->key() == Qt::Key_Backspace && allSelected)) {
        Clear();
        AEvent->accept();
        return;
    }
    // A digit typed into the empty field first sets today's date, so the key edits a real date and
    // not the marker.
    if (IsEmpty() && !AEvent->text().isEmpty() && AEvent->text().at(0).isDigit())
        setDate(QDate::currentDate());
    QDateEdit::keyPressEvent(AEvent);
}

void TKVNullableDateEdit::mousePressEvent(QMouseEvent *AEvent)
{
    if (IsEmpty())
        setDate(QDate::currentDate());
    QDateEdit::mousePressEvent(AEvent);
}

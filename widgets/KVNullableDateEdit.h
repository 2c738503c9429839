#pragma once

#include <QDate>
#include <QDateEdit>

// A date input that may be left empty: "no date" is a value of its own,
// shown as an empty field. Del (or Backspace with the whole text selected)
// empties it; a date typed or picked in the calendar fills it. An empty
// field that is clicked starts from today's date, so that the calendar does
// not open at the lower bound.
//
// Internally the empty state is the lowest date the input accepts
// (30 December 1899, the zero moment of older databases); no real date can
// be that day.
class TKVNullableDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit TKVNullableDateEdit(QWidget *AParent = nullptr);

    // The date, or an invalid date when the field is empty.
    QDate Date() const;
    // An invalid date empties the field.
    void SetDate(const QDate &ADate);
    bool IsEmpty() const;
    void Clear();

    static QDate EmptyDate() { return QDate(1899, 12, 30); }

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
};

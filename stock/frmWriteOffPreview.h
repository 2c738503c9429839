#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
struct TKVWriteOffPlan;

// "Списание элементов из наличия": the stock items a write-off is about to
// reduce, one row each (name, marking, place, cell, count before, the
// reduction, count after, unit), those that would end below 0 highlighted
// and counted above the list; below it the question of the write-off with
// "Да" (write off) and "Нет" (do not). Escape and closing the window answer
// "Нет".
class TfrmWriteOffPreview : public QDialog
{
    Q_OBJECT
public:
    enum TColumn : int { colName = 0, colMarking, colStorage, colCell, colBefore, colReduction, colAfter, colUnit };

    explicit TfrmWriteOffPreview(const TKVWriteOffPlan &APlan, QWidget *AParent = nullptr);

    QTreeWidget *ItemList() const { return FItemList; }
    QLabel *QuestionLabel() const { return FQuestionLabel; }
    QLabel *ShortageLabel() const { return FShortageLabel; }
    QPushButton *YesButton() const { return FYesButton; }
    QPushButton *NoButton() const { return FNoButton; }
    // Whether the row's stock item would end below 0 (as highlighted).
    bool RowHighlighted(int ARow) const;

    // Shows the preview modally; true when the user chose "Да".
    static bool Execute(const TKVWriteOffPlan &APlan, QWidget *AParent = nullptr);

private:
    QTreeWidget *FItemList;
    QLabel *FShortageLabel;
    QLabel *FQuestionLabel;
    QPushButton *FYesButton;
    QPushButton *FNoButton;
};

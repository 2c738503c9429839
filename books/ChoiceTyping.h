#pragma once

#include "books/core/BookTypes.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QCompleter;
class QLineEdit;
class QStringListModel;
class QToolButton;
class QWidget;
class TKVBookData;
class TKVBookHost;

// Lets a choice field (the name of a record chosen in a book's select
// dialog, with a "..." button beside it) be typed into.
//
// Typing offers the book's names that begin with or hold the text, letter
// case aside and Ё read as Е, those beginning with it first. Enter, or
// leaving the field, takes the record whose name equals the text or the only
// one that holds it; any other text opens the select dialog (the card's own
// choose action) filtered by it, and when nothing is chosen there the field
// shows its record again. A record is only ever taken through ATake, the
// card's own way of setting it. On a field not typed into, Enter and Del
// keep their meaning (choose, clear). The field takes typing while its
// button is enabled. All members are called on the main thread.
class TKVChoiceTyping : public QObject
{
    Q_OBJECT
public:
    using TBook = std::function<std::unique_ptr<TKVBookData>()>;
    using TTake = std::function<void(const TKVSelectedItemDBData &)>;

    // Owned by AEdit. ABook makes the book whose names are offered; it is
    // read when typing starts, once per visit of the field.
    TKVChoiceTyping(QLineEdit *AEdit, QToolButton *AButton, TKVBookHost &AHost, TBook ABook, TTake ATake,
                    std::function<void()> AChoose);

    // Whether the field holds typed text that took no record yet.
    bool Typed() const;
    // Settles typed text as Enter does. False when it took no record: the
    // select dialog was cancelled and the field shows its record again.
    bool Settle();
    // The names offered for AText, in the order shown.
    QStringList Completions(const QString &AText);

    // Upper case with Ё as Е: how typed text and names are compared.
    static QString Fold(const QString &AText);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    struct TItem
    {
        QString Folded;
        TKVSelectedItemDBData Data;
    };

    void LoadNames();
    // The items matching the folded text: equal first, then beginning with
    // it, then holding it; the book's order within each.
    std::vector<int> Matches(const QString &AFolded, int *AEqual);
    void TextEdited();
    void Take(int AItem);
    void Restore();

    QLineEdit *FEdit;
    QToolButton *FButton;
    TKVBookHost &FHost;
    TBook FBook;
    TTake FTake;
    std::function<void()> FChoose;
    QCompleter *FCompleter;
    QStringListModel *FModel;
    std::vector<TItem> FItems;
    std::vector<int> FShown;
    bool FLoaded = false;
    bool FSettling = false;
    // What the card last put into the field.
    QString FRecordText;
};

// Settles every typed choice field inside AWidget (a card about to save);
// false when one of them took no record.
bool KVSettleChoiceTyping(QWidget *AWidget);

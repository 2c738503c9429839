#include "books/ChoiceTyping.h"

#include "books/BookHost.h"
#include "books/core/BookData.h"
#include "books/frmBookWindow.h"
#include "core/dmMain.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QToolButton>

TKVChoiceTyping::TKVChoiceTyping(QLineEdit *AEdit, QToolButton *AButton, TKVBookHost &AHost, TBook ABook,
                                 TTake ATake, std::function<void()> AChoose)
    : QObject(AEdit),
      FEdit(AEdit),
      FButton(AButton),
      FHost(AHost),
      FBook(std::move(ABook)),
      FTake(std::move(ATake)),
      FChoose(std::move(AChoose)),
      FCompleter(new QCompleter(this)),
      FModel(new QStringListModel(this)),
      FRecordText(AEdit->text())
{
    setObjectName(AEdit->objectName() + QStringLiteral("Typing"));
    // The offered names are chosen here (beginning first, Ё as Е); the
    // completer only shows them. It is not the edit's own completer, so that
    // moving through the list does not write into the field.
    FCompleter->setModel(FModel);
    FCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    FCompleter->setWidget(FEdit);
    FCompleter->setMaxVisibleItems(12);
    // A name clicked in the list; Enter on a name the user moved to is
    // settled through returnPressed.
    connect(FCompleter, qOverload<const QModelIndex &>(&QCompleter::activated), this, [this] {
        if (Typed())
            Settle();
    });
    connect(FEdit, &QLineEdit::textChanged, this, [this](const QString &AText) {
        if (!FEdit->isModified())
            FRecordText = AText;
    });
    connect(FEdit, &QLineEdit::textEdited, this, &TKVChoiceTyping::TextEdited);
    // Enter while the list of names is open but none of them is current
    // reaches the edit past its event filters.
    connect(FEdit, &QLineEdit::returnPressed, this, [this] {
        if (Typed())
            Settle();
    });
    FEdit->setReadOnly(!FButton->isEnabled());
    FEdit->installEventFilter(this);
    FButton->installEventFilter(this);
}

QString TKVChoiceTyping::Fold(const QString &AText)
{
    return AText.toUpper().replace(u'Ё', u'Е');
}

bool TKVChoiceTyping::Typed() const
{
    return FEdit->isModified() && FEdit->text() != FRecordText;
}

void TKVChoiceTyping::LoadNames()
{
    FLoaded = true;
    FItems.clear();
    std::unique_ptr<TKVBookData> book = FBook ? FBook() : nullptr;
    if (!book || !FHost.Dm().GetDBConnected() || !book->LoadData(FHost.Dm(), FHost.Progress()))
        return;
    FItems.reserve(size_t(book->Count()));
    for (int row = 0; row < book->Count(); ++row) {
        const TKVSelectedItemDBData item = book->SelectedItem(row);
        if (!item.Name.isEmpty())
            FItems.push_back({Fold(item.Name), item});
    }
}

std::vector<int> TKVChoiceTyping::Matches(const QString &AFolded, int *AEqual)
{
    if (!FLoaded)
        LoadNames();
    std::vector<int> equal, beginning, holding;
    if (!AFolded.isEmpty()) {
        for (int i = 0; i < int(FItems.size()); ++i) {
            const QString &name = FItems[size_t(i)].Folded;
            if (name == AFolded)
                equal.push_back(i);
            else if (name.startsWith(AFolded))
                beginning.push_back(i);
            else if (name.contains(AFolded))
                holding.push_back(i);
        }
    }
    if (AEqual)
        *AEqual = int(equal.size());
    equal.insert(equal.end(), beginning.begin(), beginning.end());
    equal.insert(equal.end(), holding.begin(), holding.end());
    return equal;
}

QStringList TKVChoiceTyping::Completions(const QString &AText)
{
    QStringList names;
    for (int item : Matches(Fold(AText.trimmed()), nullptr))
        names << FItems[size_t(item)].Data.Name;
    return names;
}

void TKVChoiceTyping::TextEdited()
{
    FShown = Matches(Fold(FEdit->text().trimmed()), nullptr);
    QStringList names;
    names.reserve(qsizetype(FShown.size()));
    for (int item : FShown)
        names << FItems[size_t(item)].Data.Name;
    FModel->setStringList(names);
    if (names.isEmpty()) {
        FCompleter->popup()->hide();
        return;
    }
    FCompleter->complete();
    // No name is current until the user moves into the list: Enter takes
    // a name only when it is the one match or the one the user picked.
    FCompleter->popup()->setCurrentIndex(QModelIndex());
}

bool TKVChoiceTyping::Settle()
{
    if (!Typed())
        return true;
    if (FSettling)
        return false;
    FSettling = true;
    FCompleter->popup()->hide();
    const QString text = FEdit->text().trimmed();
    // The name the user moved to in the offered list (its rows are those
    // of FShown).
    const int picked = FCompleter->popup()->currentIndex().row();
    bool taken = true;
    if (picked >= 0 && picked < int(FShown.size())) {
        Take(FShown[size_t(picked)]);
    } else if (text.isEmpty()) {
        Restore();
    } else {
        int equal = 0;
        const std::vector<int> matches = Matches(Fold(text), &equal);
        if (equal == 1 || (equal == 0 && matches.size() == 1)) {
            Take(matches.front());
        } else {
            // Ambiguous or unknown: the user chooses among the rows the
            // text filters.
            TfrmSelectBook::SetNextFilter(text);
            FChoose();
            TfrmSelectBook::SetNextFilter(QString());
            if (Typed()) {
                Restore();
                taken = false;
            }
        }
    }
    FSettling = false;
    return taken;
}

void TKVChoiceTyping::Take(int AItem)
{
    FCompleter->popup()->hide();
    FCompleter->popup()->setCurrentIndex(QModelIndex());
    if (AItem >= 0 && AItem < int(FItems.size()))
        FTake(FItems[size_t(AItem)].Data);
    // A card that refused the record leaves the field as it was.
    if (Typed())
        Restore();
}

void TKVChoiceTyping::Restore()
{
    FCompleter->popup()->setCurrentIndex(QModelIndex());
    FEdit->setText(FRecordText);
}

bool TKVChoiceTyping::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FButton) {
        if (AEvent->type() == QEvent::EnabledChange)
            FEdit->setReadOnly(!FButton->isEnabled());
        return false;
    }
    switch (AEvent->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        if (!plain || !Typed())
            break;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Settle();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            // While typing Del edits the text; the card's Del clears the
            // record only in a field not typed into.
            FEdit->del();
            TextEdited();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Restore();
            FCompleter->popup()->hide();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // The book may have changed since the last visit.
        FLoaded = false;
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(AEvent)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && Typed() && !FSettling)
            QMetaObject::invokeMethod(this, [this] { Settle(); }, Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
    return false;
}

bool KVSettleChoiceTyping(QWidget *AWidget)
{
    bool settled = true;
    const QList<TKVChoiceTyping *> fields = AWidget->findChildren<TKVChoiceTyping *>();
    for (TKVChoiceTyping *field : fields) {
        if (field->Typed() && !field->Settle())
            settled = false;
    }
    return settled;
}

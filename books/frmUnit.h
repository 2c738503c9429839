#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"

class TfrmBookEdit;

// The units book: the list frame, the book window and the select dialog.
// No extra actions and no choice of what to show: Enter opens the card.
class T_frmUnit : public T_frmBook
{
    Q_OBJECT
public:
    explicit T_frmUnit(TKVBookHost &AHost, QWidget *AParent = nullptr);

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
};

class TfrmUnit : public TfrmBook
{
    Q_OBJECT
public:
    explicit TfrmUnit(TKVBookHost &AHost, QWidget *AParent = nullptr);
};

class TfrmSelectUnit : public TfrmSelectBook
{
    Q_OBJECT
public:
    TfrmSelectUnit(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId, QWidget *AParent = nullptr);
};

// The registry kinds of the units windows.
inline QString KVUnitWindowKind() { return QStringLiteral("TfrmUnit"); }
inline QString KVUnitCardKind() { return QStringLiteral("TfrmUnitEdit"); }

// Opens the units book, or brings the open one to the front.
QWidget *KVOpenReferenceBook_Units(TKVBookHost &AHost);
// Opens the card of a unit (or brings its open card to the front), a new
// unit's card (AId 0), or a card copied from the unit (ACreateCopyFlag).
TfrmBookEdit *KVOpenUnitCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag);
// Runs the units select dialog with (ADBId, AId) preselected; Select is
// false when it was cancelled.
TKVSelectedItemDBData KVSelectUnit(TKVBookHost &AHost, quint32 ADBId, quint32 AId, QWidget *AParent = nullptr);

#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"

class TfrmBookEdit;

// The cases book: the list frame, the book window and the select dialog.
// No extra actions and no choice of what to show: Enter opens the card.
class T_frmCase : public T_frmBook
{
    Q_OBJECT
public:
    explicit T_frmCase(TKVBookHost &AHost, QWidget *AParent = nullptr);

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
};

class TfrmCase : public TfrmBook
{
    Q_OBJECT
public:
    explicit TfrmCase(TKVBookHost &AHost, QWidget *AParent = nullptr);
};

class TfrmSelectCase : public TfrmSelectBook
{
    Q_OBJECT
public:
    TfrmSelectCase(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId, QWidget *AParent = nullptr);
};

// The registry kinds of the cases windows.
inline QString KVCaseWindowKind() { return QStringLiteral("TfrmCase"); }
inline QString KVCaseCardKind() { return QStringLiteral("TfrmCaseEdit"); }

// Opens the cases book, or brings the open one to the front.
QWidget *KVOpenReferenceBook_Cases(TKVBookHost &AHost);
// Opens the card of a case (or brings its open card to the front), a new
// case's card (AId 0), or a card copied from the case (ACreateCopyFlag).
TfrmBookEdit *KVOpenCaseCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag);
// Runs the cases select dialog with (ADBId, AId) preselected; Select is
// false when it was cancelled.
TKVSelectedItemDBData KVSelectCase(TKVBookHost &AHost, quint32 ADBId, quint32 AId, QWidget *AParent = nullptr);

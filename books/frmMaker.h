#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"

class TfrmBookEdit;

// The makers book: the list frame, the book window and the select dialog.
// Besides the family's actions the frame opens the element types of the
// selected maker ("Типы элем."), enabled once that window exists.
class T_frmMaker : public T_frmBook
{
    Q_OBJECT
public:
    explicit T_frmMaker(TKVBookHost &AHost, QWidget *AParent = nullptr);

    void OpenReferenceBook_ElementTypesByMaker();

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    TKVOpenDataModeTypes OpenDataModes() const override;
    void CarryOutOpenDataMode(TKVOpenDataModeType AMode) override;
    void AddExtraActions() override;
};

class TfrmMaker : public TfrmBook
{
    Q_OBJECT
public:
    explicit TfrmMaker(TKVBookHost &AHost, QWidget *AParent = nullptr);
};

class TfrmSelectMaker : public TfrmSelectBook
{
    Q_OBJECT
public:
    TfrmSelectMaker(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId, QWidget *AParent = nullptr);
};

// The registry kinds of the makers windows.
inline QString KVMakerWindowKind() { return QStringLiteral("TfrmMaker"); }
inline QString KVMakerCardKind() { return QStringLiteral("TfrmMakerEdit"); }

// Opens the makers book, or brings the open one to the front.
QWidget *KVOpenReferenceBook_Makers(TKVBookHost &AHost);
// Opens the card of a maker (or brings its open card to the front), a new
// maker's card (AId 0), or a card copied from the maker (ACreateCopyFlag).
TfrmBookEdit *KVOpenMakerCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag);
// Runs the makers select dialog with (ADBId, AId) preselected; Select is
// false when it was cancelled.
TKVSelectedItemDBData KVSelectMaker(TKVBookHost &AHost, quint32 ADBId, quint32 AId, QWidget *AParent = nullptr);

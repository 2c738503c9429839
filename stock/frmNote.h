#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"

class TfrmBookEdit;
class TKVNoteBookData;

// The notes book: the list frame and the window that holds it. Enter or a
// double click opens the card of the selected note; there is no select
// dialog of notes.
class T_frmNote : public T_frmBook
{
    Q_OBJECT
public:
    explicit T_frmNote(TKVBookHost &AHost, QWidget *AParent = nullptr);

    TKVNoteBookData &NoteData() const;

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
};

class TfrmNote : public TfrmBook
{
    Q_OBJECT
public:
    explicit TfrmNote(TKVBookHost &AHost, QWidget *AParent = nullptr);
    T_frmNote *NoteFrame() const;
};

// The registry kinds of the notes windows.
inline QString KVNoteWindowKind() { return QStringLiteral("TfrmNote"); }
inline QString KVNoteCardKind() { return QStringLiteral("TfrmNoteEdit"); }

// Opens the notes window, or brings the open one to the front.
QWidget *KVOpenReferenceBook_Notes(TKVBookHost &AHost);
// Opens the card of a note (or brings its open card to the front), a new
// note's card (AId 0), or a card copied from the note (ACreateCopyFlag).
TfrmBookEdit *KVOpenNoteCard(TKVBookHost &AHost, quint32 AId, bool ACreateCopyFlag);

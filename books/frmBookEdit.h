#pragma once

#include "widgets/KVChildWindow.h"
#include "books/BookHost.h"
#include "books/core/BookData.h"

#include <QDateTime>

class QAction;
class QMenu;
class QToolBar;
class QVBoxLayout;
struct TKVWindowKey;

// The edit card of a record: a child window that shows one record, lets the
// user change it and saves it with UPDATE, or through the insert procedure
// for a new record; then it tells every open list of the book. The card
// owns the record it edits.
//
// A book's card derives from it and supplies the inputs and the record's
// statements; the rest (read-only rule, caption marks, the question on
// closing, the tool bar) is the same for every book.
class TfrmBookEdit : public TKVDataWindow, public IKVRecordDependent
{
    Q_OBJECT
public:
    explicit TfrmBookEdit(TKVBookHost &AHost, QWidget *AParent = nullptr);

    // Edits (ADBId, AId) (a new record when AId is 0), or, with ACreateCopyFlag
    // and AId not 0, a new record filled from (ADBId, AId). False when the
    // record could not be read: the message "Object DBID:%d, ID:%d not found
    // in DataBase" ("Object ID:%d not found in DataBase" for a local record)
    // has been shown and the card must go without being shown.
    bool Init(quint32 ADBId, quint32 AId, bool ACreateCopyFlag);
    void UnInit();

    bool ModifedData() const { return FModifedData; }
    const QString &CardName() const { return FCardName; }
    bool ReadOnly() const { return FReadOnly; }
    virtual quint32 DBId() const = 0;
    virtual quint32 Id() const = 0;

    // Checks the inputs and lets the record take them; false stops saving.
    bool CheckData();
    // CheckData, then UpdateData or InsertData; answers the success.
    bool SaveItem();
    // Tells every open list of the book about the saved record.
    void RefreshRB();
    void ItemInfo();
    // "Копия": a new card filled from this record.
    void CopyCard();

    // The registry key of the card of a stored record; a new record's card
    // gets a key of its own until it is saved.
    TKVWindowKey CardKey() const;

    QString HelpTopic() const override { return CardHelpTopic(); }
    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;

    QToolBar *ToolBar() const { return FToolBar; }
    QAction *CopyAction() const { return FActCopy; }
    QAction *SaveAction() const { return FActSave; }
    QAction *SaveCloseAction() const { return FActSaveClose; }
    QAction *CloseAction() const { return FActClose; }
    QAction *InfoAction() const { return FActInfo; }

protected:
    // ---- what a book supplies
    virtual QString BookKind() const = 0;
    virtual QString CardKind() const = 0;
    virtual QString CardHelpTopic() const = 0;
    virtual TKVBookKeyKind KeyKind() const { return bkkCatalogue; }
    // "Новый производитель" and the like.
    virtual QString NewCardName() const = 0;
    // Makes the record an empty one with the key (0, 0 for a new record),
    // all times unset.
    virtual void NewRecord(quint32 ADBId, quint32 AId) = 0;
    // Reads (ADBId, AId) into the record's fields; its key stays.
    virtual TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) = 0;
    // The card name of the stored record.
    virtual QString RecordCardName() const = 0;
    // Puts the record into the inputs and makes them read-only or not.
    virtual void ShowRecord() = 0;
    virtual void SetInputsReadOnly(bool AReadOnly) = 0;
    // A new card that is not a copy: the name input gets ANewName, selected.
    virtual void PresetNewName(const QString &ANewName) = 0;
    // Checks the inputs (giving the focus to a wrong one); false stops.
    virtual bool CheckInputs() = 0;
    // The record takes the inputs' values with the given moments.
    virtual void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) = 0;
    virtual QDateTime RecordCreated() const = 0;
    virtual bool UpdateData() = 0;
    virtual bool InsertData() = 0;
    // Opens another card of the book (the copy of this record).
    virtual void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) = 0;
    // Whether the record, as loaded, belongs to something that takes no
    // changes (the line of an archived project): the card is then read-only
    // and offers no copy.
    virtual bool RecordFrozen() const { return false; }
    // The table of the record, whose U_TIMESTAMP tells whether another seat
    // changed the record since the card read it; empty: not checked.
    virtual QString RecordTable() const { return QString(); }
    // Called at the end of every save that stored the record (the lists
    // already told); what a book does once its record is safely written.
    virtual void RecordSaved() {}
    // The question before a save overwrites a record whose U_TIMESTAMP is
    // now AStoredUpdated, no longer the one the card read: by default that
    // another user changed it. A card told of a change made in this program
    // words it so.
    virtual QString OverwriteQuestion(const QDateTime &AStoredUpdated) const;
    // Reads the stored record again and shows it, as on opening, dropping
    // nothing but what the card showed: for a card without changes whose
    // record this program changed elsewhere. False when it could not be
    // read (the card then keeps what it shows).
    bool ReloadRecord();

    // The layout that the inputs go into, below the tool bar.
    QVBoxLayout *BodyLayout() const { return FBodyLayout; }
    // Inputs call this when the user changes them.
    void InputChanged();
    // Ctrl+Enter in the widget closes the card.
    void WatchInput(QWidget *AInput);

    TKVBookHost &Host() const { return FHost; }
    void closeEvent(QCloseEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void UpdateCaption();
    bool DataBaseReadOnly() const;
    bool RecordReadOnly() const;
    // Remembers the stored record's U_TIMESTAMP as the card knows it.
    void RememberStoredUpdated();
    // False when another seat changed the record meanwhile and the user
    // would not overwrite it, or when the record could not be read.
    bool ConfirmOverwrite();

    TKVBookHost &FHost;
    bool FModifedData = false;
    QString FCardName;
    bool FReadOnly = false;
    bool FLoading = false;
    bool FUnInitDone = false;
    bool FStoredUpdatedKnown = false;
    QDateTime FStoredUpdated;

    QToolBar *FToolBar;
    QVBoxLayout *FBodyLayout;
    QAction *FActCopy;
    QAction *FActSave;
    QAction *FActSaveClose;
    QAction *FActClose;
    QAction *FActInfo;
};

// Opens the card of (ADBId, AId) — or brings its open card to the front —
// or a new card (AId 0, or ACreateCopyFlag). ACreate makes the book's card.
// Answers the card, or nullptr when the record could not be read.
TfrmBookEdit *KVOpenBookCard(TKVBookHost &AHost, const QString &ACardKind, TKVBookKeyKind AKeyKind, quint32 ADBId,
                             quint32 AId, bool ACreateCopyFlag, const std::function<TfrmBookEdit *()> &ACreate);

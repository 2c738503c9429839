#pragma once

#include "books/frmBookEdit.h"
#include "model/StockRecords.h"

#include <QList>
#include <memory>

class QMenu;
class QToolButton;
class TKVLimitedTextEdit;

// The card of a note: its text (at most KVNoteTextLength characters as
// typed or pasted) and its marker, chosen from
// the drop-down of "Маркер": the first item removes the marker, the others
// are the sixteen marker icons in index order. The card name is the first
// 64 characters of the trimmed text. A new note starts as "Новая заметка",
// selected, so that typing replaces it.
class TfrmNoteEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    explicit TfrmNoteEdit(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmNoteEdit() override;

    quint32 DBId() const override { return 0; }
    quint32 Id() const override { return FNote->Id(); }
    const TKVNote &Note() const { return *FNote; }

    // The marker as the card holds it now (-1: none), and choosing one as
    // the menu does.
    int Marker() const { return FMarker; }
    void ChooseMarker(int AMarker);

    TKVLimitedTextEdit *TextEdit() const { return FTextEdit; }
    QToolButton *MarkerButton() const { return FMarkerButton; }
    QMenu *MarkerMenu() const { return FMarkerMenu; }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardNote"); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString NewCardName() const override;
    QString RecordTable() const override { return QStringLiteral("T_NOTE"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override;
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FNote->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;

private:
    void FillMarkerMenu();
    void ShowMarker();

    std::unique_ptr<TKVNote> FNote;
    int FMarker = -1;
    TKVLimitedTextEdit *FTextEdit;
    QToolButton *FMarkerButton;
    QMenu *FMarkerMenu;
    // The menu's items: no marker, then markers 0 to 15.
    QList<QAction *> FMarkerActions;
};

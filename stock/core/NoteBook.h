#pragma once

#include "books/core/BookData.h"
#include "model/StockLists.h"

// The notes book (T_NOTE): every note of the database, listed by the first
// line of its text and its creation date, with the note's marker as the
// row's picture. Notes are local records, keyed by ID alone; nothing refers
// to them, so a note is always deleted. There is no select dialog of notes.
//
// The list keeps only each note's first line (KVFirstLine); the card reads
// the whole text.
class TKVNoteBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("Note"); }

    QString BookKind() const override { return Kind(); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString WindowCaption() const override { return QStringLiteral("Заметки"); }
    QString SelectCaption() const override { return WindowCaption(); }
    QString HelpTopic() const override { return QStringLiteral("RBNote"); }
    QList<TKVBookColumn> Columns() const override;
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(300, 180); }
    QSize WindowMinimumSize() const override { return QSize(300, 180); }

    int Count() const override { return FNoteList.Count(); }
    TKVPKey Key(int ARow) const override { return FNoteList.Items(ARow)->PKey(); }
    quint32 RowId(int ARow) const override { return FNoteList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FNoteList.FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    int RowImageList() const override;
    int RowImageIndex(int ARow) const override { return FNoteList.Items(ARow)->Marker(); }

    bool RemoveByKey(TKVPKey AKey) override { return FNoteList.DeleteByPKey(AKey); }
    void Clear() override { FNoteList.Clear(); }
    QStringList DeleteReferenceTests() const override { return {}; }
    QString DeleteSql() const override;
    QString DeleteFailedText() const override;

    const TKVNoteList &NoteList() const { return FNoteList; }

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;

private:
    TKVNoteList FNoteList;
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField Marker, Text, Created, Updated;
    } FColumns;
};

// The longest note text the card takes, in characters as typed: as much as
// T_NOTE.S_TEXT holds (VARCHAR(8191)), so that a text typed in full is
// also stored in full instead of failing on save.
constexpr int KVNoteTextLength = 8191;

// The card name of a note: the first 64 characters of its trimmed text
// (line breaks included), "?" when nothing is left.
QString KVNoteCardName(const QString &AText);

// The statements of the note card. Each runs as one unit of work; a
// database error is shown and answered with false (brFailed).
//
// Reads the note AId (its marker, -1 for none, its whole text and times)
// into ARecord's fields; its key stays. brNotFound when there is no such row.
TKVBookResult KVLoadNote(TdmMain &ADm, quint32 AId, TKVNote &ARecord);
// Writes the record to its row: no marker as NULL, the whole text, V_FLAG 0,
// the update time. A note deleted meanwhile is not saved: "Object ID:%d not
// found in DataBase" is shown and the answer is false.
bool KVUpdateNote(TdmMain &ADm, const TKVNote &ARecord);
// Inserts the record through INSERT_NOTE (with its creation time) and gives
// it the returned ID.
bool KVInsertNote(TdmMain &ADm, TKVNote &ARecord);

namespace KVNoteText {
inline QString NewNoteText() { return QStringLiteral("Новая заметка"); }
} // namespace KVNoteText

/*
 * Feeds the generic book framework with the notes list, and runs the note card's load, update and
 * insert statements. The framework-facing methods supply the column set and the count, select and
 * delete SQL. ResolveColumns caches field handles in FColumns that StoreRow then reads, so it must
 * run on a query before any of its rows are stored. A marker of -1 stands for NULL both ways:
 * MarkerOf turns NULL into -1 on read, and BindMarker turns negative into NULL on write.
 */
#include "stock/core/NoteBook.h"

#include "core/KVImageIndex.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "model/RecordHelpers.h"

namespace {

// The card's read fetches only the four columns UpdateData takes, not ID.
const char SSelectOne[] =
    "SELECT FIRST 1 SKIP 0 V_MARKER, S_TEXT, C_TIMESTAMP, U_TIMESTAMP FROM T_NOTE WHERE ID = :VAR_ID";

// A NULL marker, as every marker outside the icon set, is no marker.
int MarkerOf(const TKVQuery &AQuery, const TKVField &AField)
{
    return AQuery.IsNull(AField) ? -1 : int(AQuery.AsInt(AField));
}

void BindMarker(TKVQuery &AQuery, const QString &AName, int AMarker)
{
    // A marker of -1 is written back as NULL, so it round-trips with MarkerOf. A marker of 3 is
    // bound as 3.
    if (AMarker < 0)
        AQuery.SetNull(AName);
    else
        AQuery.SetInt(AName, AMarker);
}

} // namespace

// ---------------------------------------------------------------- the book

QList<TKVBookColumn> TKVNoteBookData::Columns() const
{
    // The column order is what Cell's switch indexes: 0 is the text, 1 the date.
    return {{QStringLiteral("Заметка"), 200, skText}, {QStringLiteral("Дата"), 100, skDate}};
}

TKVLocalConfigKey TKVNoteBookData::LocalConfigKey(bool ASelect) const
{
    Q_UNUSED(ASelect)
    TKVLocalConfigKey key;
    // The select flag is ignored, so the list window and any select use share one local config
    // key.
    key.ObjType = lcoNoteWindow;
    return key;
}

QString TKVNoteBookData::Cell(int ARow, int AColumn) const
{
    const TKVNote *note = FNoteList.Items(ARow);
    switch (AColumn) {
    case 0:
        return note->Text();
    case 1:
        // The date column shows the creation time, not the last update.
        return KVDateText(note->CreateDateTime());
    default:
        return QString();
    }
}

int TKVNoteBookData::RowImageList() const
{
    return ilrNoteMarker;
}

QString TKVNoteBookData::DeleteSql() const
{
    return QStringLiteral("DELETE FROM T_NOTE WHERE ID = :VAR_ID");
}

QString TKVNoteBookData::DeleteFailedText() const
{
    return QStringLiteral("Запись не была удалена");
}

QString TKVNoteBookData::CountSql() const
{
    return QStringLiteral("SELECT COUNT(ID) AS N FROM T_NOTE");
}

QString TKVNoteBookData::SelectAllSql() const
{
    // Both select statements include ID, which KVResolveKeyFields needs to find the key field.
    return QStringLiteral("SELECT ID, V_MARKER, S_TEXT, C_TIMESTAMP, U_TIMESTAMP FROM T_NOTE");
}

QString TKVNoteBookData::SelectOneSql() const
{
    return QStringLiteral(
        "SELECT FIRST 1 SKIP 0 ID, V_MARKER, S_TEXT, C_TIMESTAMP, U_TIMESTAMP FROM T_NOTE WHERE ID = :VAR_ID");
}

void TKVNoteBookData::ResolveColumns(const TKVQuery &AQuery)
{
    TColumns &c = FColumns;
    // The key fields follow KeyKind, which is bkkLocal for notes, so only ID is resolved.
    c.Key = KVResolveKeyFields(AQuery, KeyKind());
    c.Marker = AQuery.Field(QStringLiteral("V_MARKER"));
    c.Text = AQuery.Field(QStringLiteral("S_TEXT"));
    c.Created = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
    c.Updated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
}

bool TKVNoteBookData::StoreRow(const TKVQuery &AQuery, TKVRowStore AStore)
{
    const TColumns &c = FColumns;
    // Only the first line of the text goes into the list row, while the card loads the whole text
    // through KVLoadNote.
    return KVStoreLocalRow(FNoteList, AQuery, AStore, c.Key, MarkerOf(AQuery, c.Marker),
                           KVFirstLine(AQuery.AsString(c.Text)), AQuery.AsDateTime(c.Created),
                           AQuery.AsDateTime(c.Updated));
}

// ---------------------------------------------------------------- the card

QString KVNoteCardName(const QString &AText)
{
    // The text is trimmed before cutting, so leading blanks don't use up the 64 characters. An
    // all-blank text gives "?".
    const QString name = AText.trimmed().left(64);
    return name.isEmpty() ? QStringLiteral("?") : name;
}

TKVBookResult KVLoadNote(TdmMain &ADm, quint32 AId, TKVNote &ARecord)
{
    // DBID 0 is passed because a note is a local record keyed by ID alone.
    return KVReadRecordRow(ADm, bkkLocal, QLatin1String(SSelectOne), 0, AId, [&](const TKVQuery &AQuery) {
        ARecord.UpdateData(MarkerOf(AQuery, AQuery.Field(QStringLiteral("V_MARKER"))),
                           AQuery.AsString(QStringLiteral("S_TEXT")),
                           AQuery.AsDateTime(QStringLiteral("C_TIMESTAMP")),
                           AQuery.AsDateTime(QStringLiteral("U_TIMESTAMP")));
    });
}

bool KVUpdateNote(TdmMain &ADm, const TKVNote &ARecord)
{
    // A note deleted meanwhile is not written anew by its card.
    return KVUpdateLocalRecordRow(
        ADm, ARecord.Id(),
        QStringLiteral("UPDATE T_NOTE SET V_MARKER = :VAR_V_MARKER, S_TEXT = :VAR_S_TEXT, V_FLAG = :VAR_V_FLAG, "
                       "U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE ID = :VAR_ID"),
        [&](TKVQuery &AUpdate) {
            BindMarker(AUpdate, QStringLiteral("VAR_V_MARKER"), ARecord.Marker());
            AUpdate.SetText(QStringLiteral("VAR_S_TEXT"), ARecord.Text());
            // V_FLAG is reset to 0 on every save.
            AUpdate.SetInt(QStringLiteral("VAR_V_FLAG"), 0);
            // The update time comes from the record, not from the database clock.
            AUpdate.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), ARecord.UpdateDateTime());
        });
}

bool KVInsertNote(TdmMain &ADm, TKVNote &ARecord)
{
    // The insert returns both DBID and ID, but only the ID is given to the record.
    quint32 dbid = 0;
    quint32 id = 0;
    const bool ok = KVInsertRecordRow(
        ADm, bkkLocal, QStringLiteral("INSERT_NOTE"), QStringLiteral(":I_V_MARKER, :I_S_TEXT, :I_V_FLAG, :I_C_TIMESTAMP"),
        [&](TKVQuery &AQuery) {
            BindMarker(AQuery, QStringLiteral("I_V_MARKER"), ARecord.Marker());
            AQuery.SetText(QStringLiteral("I_S_TEXT"), ARecord.Text());
            AQuery.SetInt(QStringLiteral("I_V_FLAG"), 0);
            AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), ARecord.CreateDateTime());
        },
        &dbid, &id);
    // The key is set only on success, so a failed insert leaves the record's key unchanged.
    if (ok)
        ARecord.SetPKey(id);
    return ok;
}

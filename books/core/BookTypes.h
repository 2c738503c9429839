#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// Shared types and rules of the reference books: what a select dialog hands
// back, the two filter types, how changes reach open lists, how columns
// compare, and the text of the count panel.

// The record chosen in a select dialog of a catalogue book. Select is false
// when the dialog was cancelled or no row was selected.
struct TKVSelectedItemDBData
{
    bool Select = false;
    quint32 DBId = 0;
    quint32 Id = 0;
    qint32 Tag = 0;   // 0 unless a book gives it a meaning
    QString Name;     // at most 128 characters
};

// The same for the local books (storages, stock, suppliers, projects).
struct TKVSelectedLocalItemDBData
{
    bool Select = false;
    quint32 Id = 0;
    qint32 Tag = 0;
    QString Name;
};

// The local part of a selection made in a book keyed by ID alone.
inline TKVSelectedLocalItemDBData KVLocalItem(const TKVSelectedItemDBData &AItem)
{
    TKVSelectedLocalItemDBData item;
    item.Select = AItem.Select;
    item.Id = AItem.Id;
    item.Tag = AItem.Tag;
    item.Name = AItem.Name;
    return item;
}

enum TFilterType : int {
    ftStarting = 0,   // the text starts with the filter
    ftContaining = 1, // the text contains the filter
};

// What happened to a record that an open list is told about.
enum TKVItemActionType : int {
    iatChange = 0,
    iatDelete = 1,
};

// How the cells of a column compare when the list is sorted by it.
enum TKVSortKind : int {
    skText = 0,    // ignoring case
    skInteger = 1, // a cell that is not a number counts as 0
    skReal = 2,    // decimal comma; unreadable counts as 0
    skDate = 3,    // dd.MM.yyyy; unreadable counts as 0
    // The first number written in the cell ("1...5 кОм" as 1, "10; 20" as
    // 10); cells without a number come first, ordered among themselves as
    // text, and cells with the same number follow each other as text.
    skFirstNumber = 4,
    skDateTime = 5, // dd.MM.yyyy hh:mm (or a date alone); unreadable counts as 0
    // A value of a quantity (a parameter, a nominal): the first number of
    // the cell converted to the base unit of its quantity through the unit
    // it is written in, which the book knows (TKVBookData::MagnitudeReader);
    // cells without a number come first, then the column's own quantity,
    // then other quantities by their base symbol; equal magnitudes stay in
    // list order.
    skMagnitude = 6,
};

// What a cell of a skMagnitude column sorts by.
struct TKVMagnitude
{
    bool HasNumber = false;
    // The base symbol of the cell's quantity; empty for the column's own
    // quantity (and for a number with no unit at all). A unit without a
    // scale is its own quantity.
    QString Quantity;
    // The number in the quantity's base unit.
    double Value = 0.0;
};
// Compares two magnitudes in the order described at skMagnitude: negative,
// 0 or positive. Quantities compare by their UTF-16 code units.
int KVCompareMagnitudes(const TKVMagnitude &ALeft, const TKVMagnitude &ARight);

// Whether a record keyed by (DBID, ID) or by ID alone.
enum TKVBookKeyKind : int {
    bkkCatalogue = 0,
    bkkLocal = 1,
};

// Numbers and dates of the program follow the Russian regional settings
// whatever the machine's locale.
QLocale KVBookLocale();

// The filter text as stored by a list: trimmed and folded for filtering
// (KVFoldFilter); a line break inside reads as a space.
QString KVNormalizeFilter(const QString &AText);

// A text folded the way a filter compares: every character replaced by its
// simple case folding, and "ё" by "е", so that "ЁМК", "Емк" and "ёмк" find
// each other. KVFoldFilterTo writes the AText.size() code units of the
// folded text to AOut.
QString KVFoldFilter(QStringView AText);
void KVFoldFilterTo(QStringView AText, char16_t *AOut);

// Whether a row's filter text passes the filter. The filter text may hold
// several texts separated by '\n' (a filter holds none): ftStarting passes
// when one of them starts with the filter, ftContaining when one contains
// it. An empty filter passes everything.
// KVFilterPasses folds both texts itself (the filter may be given in any
// case); KVFoldedFilterPasses takes both already folded and folds nothing,
// for lists that keep their rows' folded texts.
bool KVFilterPasses(QStringView AText, QStringView AFilter, TFilterType AFilterType);
bool KVFoldedFilterPasses(QStringView AFoldedText, QStringView AFoldedFilter, TFilterType AFilterType);

// What a cell sorts by under its column's kind, computed once per row so
// that a sort compares ready keys instead of reading cells again: the text
// case-folded (skText), the number (skInteger; skDate as its Julian day),
// the real number (skReal), or the first number (minus infinity for none)
// and the case-folded text (skFirstNumber). A skMagnitude key read from the
// cell alone knows no unit: the first number as it stands (minus infinity
// for none), equal numbers comparing equal.
struct TKVSortKey
{
    QString Text;
    qint64 Number = 0;
    double Real = 0.0;
};

TKVSortKey KVSortKey(TKVSortKind AKind, const QString &ACell);
// Compares two keys of the same kind: negative, 0 or positive. Text keys
// compare by their UTF-16 code units.
int KVCompareSortKeys(TKVSortKind AKind, const TKVSortKey &ALeft, const TKVSortKey &ARight);

// The text folded the way a text column compares ignoring case: every
// character replaced by its simple case folding. KVFoldCaseTo writes the
// AText.size() code units of the folded text to AOut.
QString KVFoldCase(const QString &AText);
void KVFoldCaseTo(QStringView AText, char16_t *AOut);

// Compares two cells by the column's kind: negative, 0 or positive; the
// same order as their keys.
int KVCompareCells(TKVSortKind AKind, const QString &ALeft, const QString &ARight);

// The cell read as the column's kind would read it (0 when unreadable);
// a date gives its Julian day.
qint64 KVCellInteger(const QString &ACell);
double KVCellReal(const QString &ACell);
qint64 KVCellDate(const QString &ACell);
// A moment "dd.MM.yyyy hh:mm" (or "dd.MM.yyyy", its midnight) as minutes
// from the start of the Julian calendar; 0 when unreadable.
qint64 KVCellDateTime(const QString &ACell);
// The first number written in the cell: digits with a decimal comma or
// point and an exponent ("1,5E-6"), a minus sign directly in front counting
// (not that of "+/-"); minus infinity when the cell holds no number.
double KVCellFirstNumber(const QString &ACell);

// "Нет записей " for an empty view, else "Записей %d ".
QString KVCountPanelText(int ACount);

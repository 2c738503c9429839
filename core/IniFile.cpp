/*
 * Keeps an INI file as a list of lines, so it can be changed and written back with its comments,
 * order, spelling, byte order mark, line break and undecodable bytes intact. Load and SetText feed
 * each line to AddLine. AddLine opens a section at each header and otherwise appends the line,
 * with its key and unquoted value when it has one, to the preamble or to the last section. Readers
 * look up sections and keys by case-insensitive name, and writers edit the line lists in place.
 * Text and Bytes walk preamble, headers and lines in order through ForEachLine. A section name may
 * occur more than once; most readers look through every copy, and ReplaceKeys first merges the
 * copies.
 */
#include "core/IniFile.h"

#include "core/SafeFile.h"
#include "core/TextFile.h"

#include <limits>
#include <utility>

namespace {

// Section and key names compare without regard to case, so [Main] and [MAIN] are the same section.
bool SameName(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

bool IsQuote(QChar AChar)
{
    return AChar == QLatin1Char('"') || AChar == QLatin1Char('\'');
}

bool IsBlankLine(const QString &ALine)
{
    return ALine.trimmed().isEmpty();
}

} // namespace

bool TKVIniFile::Load(const QString &AFileName, QString *AError)
{
    Clear();
    FFileName = AFileName;
    QByteArray bytes;
    // On a failed read the object stays cleared, apart from the file name and whatever the read
    // reported into FFileExists.
    if (!KVReadRegularFile(AFileName, bytes, AError, &FFileExists))
        return false;
    // A UTF-8 byte order mark is remembered and stripped, so the first line parses normally and
    // Bytes writes the mark back.
    FBom = bytes.startsWith(KVUtf8Bom());
    if (FBom)
        bytes.remove(0, KVUtf8Bom().size());
    QByteArray lineBreak;
    const QList<QByteArray> lines = KVSplitLines(bytes, &lineBreak);
    // The line break reported by the split becomes the one Bytes writes back; a file with no break
    // keeps \n.
    if (!lineBreak.isEmpty())
        FLineBreak = lineBreak;
    for (const QByteArray &line : lines) {
        bool utf8 = true;
        const QString raw = KVDecodeLine(line, &utf8);
        // A line that does not decode as UTF-8 keeps its original bytes, which Bytes writes out
        // unchanged; decoded lines are re-encoded from Raw.
        AddLine(raw, utf8 ? QByteArray() : line);
    }
    return true;
}

void TKVIniFile::SetText(const QString &AText)
{
    // Unlike Load, SetText keeps the file name and its existence flag, and takes the text as
    // having no mark and \n breaks.
    FPreamble.clear();
    FSections.clear();
    FBom = false;
    FLineBreak = QByteArrayLiteral("\n");
    const QStringList lines = KVSplitLines(AText);
    for (const QString &raw : lines)
        AddLine(raw, QByteArray());
}

void TKVIniFile::AddLine(const QString &ARaw, const QByteArray &ABytes)
{
    const QString line = ARaw.trimmed();
    TLine entry;
    entry.Raw = ARaw;
    entry.Bytes = ABytes;
    // A header needs a closing bracket after its first character: [abc falls through as an
    // ordinary line, and in [Main] ; note everything after the bracket is ignored.
    if (line.startsWith(QLatin1Char('['))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        if (close > 0) {
            FSections.append(TSection{line.mid(1, close - 1).trimmed(), entry, {}});
            return;
        }
    }
    const bool comment = line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'));
    const qsizetype eq = comment ? -1 : line.indexOf(QLatin1Char('='));
    // Only a line with a name before '=' inside a section becomes a key. A line starting with '=',
    // or a key=value line in the preamble, stays plain text with an empty Key.
    if (eq > 0 && !FSections.isEmpty()) {
        entry.Key = line.left(eq).trimmed();
        entry.Value = UnquoteValue(line.mid(eq + 1));
    }
    if (FSections.isEmpty())
        FPreamble.append(entry);
    else
        FSections.last().Lines.append(entry);
}

// Visits the preamble, then each section's header followed by its lines, which is the order they
// were read or added.
template <typename TAdd>
void TKVIniFile::ForEachLine(TAdd AAdd) const
{
    for (const TLine &line : FPreamble)
        AAdd(line);
    for (const TSection &section : FSections) {
        AAdd(section.Header);
        for (const TLine &line : section.Lines)
            AAdd(line);
    }
}

QString TKVIniFile::Text() const
{
    QString text;
    ForEachLine([&text](const TLine &ALine) {
        text += ALine.Raw;
        text += QLatin1Char('\n');
    });
    return text;
}

QByteArray TKVIniFile::Bytes() const
{
    QByteArray bytes;
    if (FBom)
        bytes += KVUtf8Bom();
    ForEachLine([&](const TLine &ALine) {
        // Null Bytes means the line decoded as UTF-8 or was made by this class, so it is encoded
        // from Raw. A line break follows every line, including the last.
        bytes += ALine.Bytes.isNull() ? ALine.Raw.toUtf8() : ALine.Bytes;
        bytes += FLineBreak;
    });
    return bytes;
}

bool TKVIniFile::Save(const QString &AFileName, QString *AError) const
{
    return KVWriteFileSafely(AFileName, Bytes(), AError);
}

void TKVIniFile::Clear()
{
    FFileName.clear();
    FFileExists = false;
    FBom = false;
    FLineBreak = QByteArrayLiteral("\n");
    FPreamble.clear();
    FSections.clear();
}

int TKVIniFile::FindSection(const QString &ASection) const
{
    for (int i = 0; i < FSections.size(); ++i)
        if (SameName(FSections.at(i).Name, ASection))
            return i;
    return -1;
}

int TKVIniFile::AddSection(const QString &ASection)
{
    // A blank line between sections keeps the file easy to read.
    if (!FSections.isEmpty()) {
        QList<TLine> &last = FSections.last().Lines;
        if (!last.isEmpty() && !IsBlankLine(last.last().Raw))
            last.append(TLine());
    } else if (!FPreamble.isEmpty() && !IsBlankLine(FPreamble.last().Raw)) {
        FPreamble.append(TLine());
    }
    TLine header;
    header.Raw = QLatin1Char('[') + ASection + QLatin1Char(']');
    FSections.append(TSection{ASection, header, {}});
    return FSections.size() - 1;
}

// Answers the first matching key across all copies of the section, in file order. When there is
// none it answers TPlace(), which callers recognise by a Section below zero.
TKVIniFile::TPlace TKVIniFile::FindKey(const QString &ASection, const QString &AKey) const
{
    for (int s = 0; s < FSections.size(); ++s) {
        const TSection &section = FSections.at(s);
        if (!SameName(section.Name, ASection))
            continue;
        for (int i = 0; i < section.Lines.size(); ++i)
            if (!section.Lines.at(i).Key.isEmpty() && SameName(section.Lines.at(i).Key, AKey))
                return TPlace{s, i};
    }
    return TPlace();
}

int TKVIniFile::NewKeyPosition(const QList<TLine> &ALines)
{
    // After the last key of the section, or after its last comment when it
    // has no keys, so that blank lines stay at its end.
    for (int i = ALines.size() - 1; i >= 0; --i)
        if (!ALines.at(i).Key.isEmpty())
            return i + 1;
    // Examples: lines comment, a=1, blank give 2; lines comment, blank give 1; only blank lines
    // give 0.
    for (int i = ALines.size() - 1; i >= 0; --i)
        if (!IsBlankLine(ALines.at(i).Raw))
            return i + 1;
    return 0;
}

TKVIniFile::TLine TKVIniFile::KeyLine(const QString &AKey, const QString &AValue)
{
    const QString value = QuoteValue(AValue);
    // The stored Value is the quoted text unquoted again, so it matches what a reload of Raw would
    // give. For example, a value of " x " is written with quotes and keeps its blanks.
    return TLine{AKey, UnquoteValue(value), AKey + QLatin1Char('=') + value, QByteArray()};
}

// Folds every later section of the same name into section AFirst and drops the later headers.
// Example: [A] a=1, blank, [B] b=2, [A] c=3, blank becomes [A] a=1, c=3, blank, [B] b=2. The
// second copy's trailing blank is lost, and the first copy's blank still separates it from B.
void TKVIniFile::MergeCopies(int AFirst)
{
    // The name is copied rather than referenced, because FSections is moved out of below.
    const QString name = FSections.at(AFirst).Name;
    QList<TLine> &lines = FSections[AFirst].Lines;
    // The blank lines that end the first copy keep separating it from the
    // section after it.
    qsizetype bodyEnd = lines.size();
    while (bodyEnd > 0 && lines.at(bodyEnd - 1).Key.isEmpty() && IsBlankLine(lines.at(bodyEnd - 1).Raw))
        --bodyEnd;
    const QList<TLine> trailing = lines.mid(bodyEnd);
    lines.resize(bodyEnd);
    QList<TSection> kept;
    kept.reserve(FSections.size());
    for (int i = 0; i < FSections.size(); ++i) {
        TSection &section = FSections[i];
        if (i <= AFirst || !SameName(section.Name, name)) {
            kept.append(std::move(section));
            continue;
        }
        // A later copy brings its lines without the blank ones at its end:
        // the section before it keeps its own.
        qsizetype end = section.Lines.size();
        while (end > 0 && section.Lines.at(end - 1).Key.isEmpty() && IsBlankLine(section.Lines.at(end - 1).Raw))
            --end;
        // kept[AFirst] exists here, since every section up to AFirst was kept, in order, before
        // any later copy is reached.
        QList<TLine> &target = kept[AFirst].Lines;
        for (qsizetype j = 0; j < end; ++j)
            target.append(std::move(section.Lines[j]));
    }
    kept[AFirst].Lines.append(trailing);
    FSections = std::move(kept);
}

// Rewrites the keys AOwned claims in ASection with AEntries, in order. Each owned key line,
// wherever it stood, is replaced by the next entry, or dropped once the entries run out. Leftover
// entries go right after the last replaced line, or at NewKeyPosition when none was replaced.
// Example: owned x and y with only the entry (p, 1) gives p=1 where x stood and removes y.
void TKVIniFile::ReplaceKeys(const QString &ASection, const std::function<bool(const QString &)> &AOwned,
                             const QList<QPair<QString, QString>> &AEntries)
{
    int first = FindSection(ASection);
    if (first < 0) {
        // A missing section is not created just to hold nothing.
        if (AEntries.isEmpty())
            return;
        first = AddSection(ASection);
    }
    // Merging the copies first lets one pass over a single line list see every owned key of the
    // section.
    MergeCopies(first);
    const QList<TLine> &old = FSections.at(first).Lines;
    QList<TLine> lines;
    lines.reserve(old.size() + AEntries.size());
    qsizetype next = 0;
    qsizetype after = -1; // where surplus entries go
    for (const TLine &line : old) {
        // Comments, blank lines and keys AOwned does not claim keep their places.
        if (line.Key.isEmpty() || !AOwned(line.Key)) {
            lines.append(line);
            continue;
        }
        if (next < AEntries.size()) {
            lines.append(KeyLine(AEntries.at(next).first, AEntries.at(next).second));
            ++next;
            after = lines.size();
        }
    }
    if (next < AEntries.size()) {
        if (after < 0)
            after = NewKeyPosition(lines);
        QList<TLine> merged;
        merged.reserve(lines.size() + AEntries.size() - next);
        merged.append(lines.mid(0, after));
        for (; next < AEntries.size(); ++next)
            merged.append(KeyLine(AEntries.at(next).first, AEntries.at(next).second));
        merged.append(lines.mid(after));
        lines = std::move(merged);
    }
    FSections[first].Lines = std::move(lines);
}

QString TKVIniFile::UnquoteValue(const QString &ARawValue)
{
    QString value = ARawValue.trimmed();
    // Outer quotes are removed only when both ends carry the same quote character: 'x' becomes x,
    // while "a' keeps both.
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QString TKVIniFile::QuoteValue(const QString &AValue)
{
    QString value = AValue;
    // Line breaks become spaces because a value must stay on one line. \r\n is replaced first, so
    // it gives one space, not two.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Quotes are added only when a reload would otherwise change the value: outer blanks that
    // UnquoteValue trims, or matching outer quotes it strips. For example, a with blanks around it
    // is written inside double quotes, and 'x' as "'x'".
    const bool needsQuotes = !value.isEmpty()
        && (value.front().isSpace() || value.back().isSpace()
            || (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()));
    return needsQuotes ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

bool TKVIniFile::SectionExists(const QString &ASection) const
{
    return FindSection(ASection) >= 0;
}

bool TKVIniFile::KeyExists(const QString &ASection, const QString &AKey) const
{
    return FindKey(ASection, AKey).Section >= 0;
}

QStringList TKVIniFile::Sections() const
{
    QStringList names;
    for (const TSection &section : FSections)
        names.append(section.Name);
    return names;
}

// Keys come from every copy of the section in file order, and a key that occurs twice is listed
// twice.
QStringList TKVIniFile::ReadSection(const QString &ASection) const
{
    QStringList keys;
    for (const TSection &section : FSections)
        if (SameName(section.Name, ASection))
            for (const TLine &line : section.Lines)
                if (!line.Key.isEmpty())
                    keys.append(line.Key);
    return keys;
}

QList<TKVIniFile::TEntry> TKVIniFile::ReadSectionEntries(const QString &ASection) const
{
    QList<TEntry> entries;
    // copy counts the matching sections, 0 for the first, so a caller can tell which copy each
    // entry came from.
    int copy = 0;
    for (const TSection &section : FSections) {
        if (!SameName(section.Name, ASection))
            continue;
        for (const TLine &line : section.Lines)
            if (!line.Key.isEmpty())
                entries.append(TEntry{line.Key, line.Value, copy});
        ++copy;
    }
    return entries;
}

QString TKVIniFile::ReadString(const QString &ASection, const QString &AKey, const QString &ADefault) const
{
    const TPlace place = FindKey(ASection, AKey);
    // A key missing from every copy answers ADefault, while a key present with an empty value
    // answers the empty string.
    return place.Section >= 0 ? FSections.at(place.Section).Lines.at(place.Line).Value : ADefault;
}

int TKVIniFile::ReadInteger(const QString &ASection, const QString &AKey, int ADefault) const
{
    // An optional sign may be followed by 0x or $ for hexadecimal: -$1F reads as -31, and 0x10 as
    // 16.
    QString text = ReadString(ASection, AKey, QString()).trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    } else if (text.startsWith(QLatin1Char('$'))) {
        base = 16;
        text.remove(0, 1);
    }
    // Only plain digits: toLongLong itself would take a second sign or blanks.
    if (text.isEmpty() || !text.front().isLetterOrNumber())
        return ADefault;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, base);
    if (!ok)
        return ADefault;
    const qlonglong result = negative ? -value : value;
    // The value is read as 64 bits and then range-checked, so 2147483648 gives the default rather
    // than wrapping, while -2147483648 still fits.
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return ADefault;
    return static_cast<int>(result);
}

bool TKVIniFile::ReadBool(const QString &ASection, const QString &AKey, bool ADefault) const
{
    // Any nonzero integer counts as true; a word such as true is not an integer and gives the
    // default.
    return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

void TKVIniFile::WriteString(const QString &ASection, const QString &AKey, const QString &AValue)
{
    // The line is built with AKey as given, and is used only when the key is new.
    TLine entry = KeyLine(AKey, AValue);
    const TPlace place = FindKey(ASection, AKey);
    if (place.Section >= 0) {
        TLine &line = FSections[place.Section].Lines[place.Line];
        line = KeyLine(line.Key, AValue); // keep the spelling of the file
        return;
    }
    int section = FindSection(ASection);
    if (section < 0)
        section = AddSection(ASection);
    QList<TLine> &lines = FSections[section].Lines;
    // A new key goes after the section's last key, ahead of the blank lines that end the section.
    lines.insert(NewKeyPosition(lines), entry);
}

void TKVIniFile::WriteInteger(const QString &ASection, const QString &AKey, int AValue)
{
    WriteString(ASection, AKey, QString::number(AValue));
}

void TKVIniFile::WriteBool(const QString &ASection, const QString &AKey, bool AValue)
{
    WriteString(ASection, AKey, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

// Removes the key from every copy of the section, and every duplicate within a copy. Walking
// backward keeps the indexes valid while lines are removed.
void TKVIniFile::DeleteKey(const QString &ASection, const QString &AKey)
{
    for (TSection &section : FSections) {
        if (!SameName(section.Name, ASection))
            continue;
        for (int i = section.Lines.size() - 1; i >= 0; --i)
            if (!section.Lines.at(i).Key.isEmpty() && SameName(section.Lines.at(i).Key, AKey))
                section.Lines.removeAt(i);
    }
}

// Every copy of the section goes, header and lines. The blank line before a removed section
// belongs to the section above and stays.
void TKVIniFile::EraseSection(const QString &ASection)
{
    for (int i = FSections.size() - 1; i >= 0; --i)
        if (SameName(FSections.at(i).Name, ASection))
            FSections.removeAt(i);
}

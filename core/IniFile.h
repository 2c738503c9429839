#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// A small INI file held in memory: "[Section]" lines followed by "Key=Value"
// lines. Section and key names are matched without regard to case; the file
// keeps its sections, keys, comments and blank lines in their order, so keys
// the program does not know survive a read-modify-write cycle. Nothing is
// escaped, so the file stays editable by hand.
//
// A section that appears more than once (a file put together by hand) is
// one section: lookups see the keys of every copy, the first key of a name
// in file order answering; a new key goes to the first copy.
//
// Text is UTF-8 on disk. Each line read is decoded by itself (see
// TextFile.h), and a line that was not UTF-8 is written back with its
// original bytes for as long as the program leaves it alone, so a hand-made
// comment in windows-1251 neither spoils the rest of the file nor is
// spoilt. The file's byte order mark and its kind of line break ("\r\n" or
// "\n", taken from its first line) are kept too.
//
// Values are trimmed on reading, and one pair of matching quotes around a
// value is removed. A written value that would not survive that (leading or
// trailing blanks, or quotes of its own at both ends) is put in double
// quotes. Values cannot hold line breaks: a line break written is stored as
// a blank.
class TKVIniFile
{
public:
    TKVIniFile() = default;

    // Reads AFileName. A missing or unreadable file, or one that is not a
    // regular file (a pipe, a folder: never opened for reading), leaves an
    // empty INI and returns false with the reason in AError; FileExists()
    // then tells whether something was there.
    bool Load(const QString &AFileName, QString *AError = nullptr);
    // Replaces the contents with the text of an INI file.
    void SetText(const QString &AText);
    // The file as text; lines end with "\n".
    QString Text() const;
    // The file as Save writes it.
    QByteArray Bytes() const;
    // Writes the file through a temporary file that replaces AFileName only
    // when complete and on disk (see SafeFile.h). Returns whether the file
    // was written; AError gives the reason when not.
    bool Save(const QString &AFileName, QString *AError = nullptr) const;

    QString FileName() const { return FFileName; }
    bool FileExists() const { return FFileExists; }

    bool SectionExists(const QString &ASection) const;
    bool KeyExists(const QString &ASection, const QString &AKey) const;
    // Names of all sections, in file order.
    QStringList Sections() const;
    // Names of the keys of a section, in file order, as the file spells them.
    QStringList ReadSection(const QString &ASection) const;

    struct TEntry
    {
        QString Key;   // as the file spells it
        QString Value;
        int Copy = 0;  // which copy of the section holds it, from 0
    };
    // Every key of every copy of a section with its value, in file order.
    QList<TEntry> ReadSectionEntries(const QString &ASection) const;

    QString ReadString(const QString &ASection, const QString &AKey, const QString &ADefault) const;
    // A decimal number, or hexadecimal with "0x" or "$"; anything else, or a
    // number outside the int range, gives ADefault.
    int ReadInteger(const QString &ASection, const QString &AKey, int ADefault) const;
    // An integer, non-zero meaning true; anything else gives ADefault.
    bool ReadBool(const QString &ASection, const QString &AKey, bool ADefault) const;

    void WriteString(const QString &ASection, const QString &AKey, const QString &AValue);
    void WriteInteger(const QString &ASection, const QString &AKey, int AValue);
    void WriteBool(const QString &ASection, const QString &AKey, bool AValue);

    void DeleteKey(const QString &ASection, const QString &AKey);
    // Replaces the keys of a section that AOwned accepts by AEntries (key,
    // value), keeping every other line: comments, blank lines, keys AOwned
    // does not accept. Entries take the places of the old keys in order;
    // surplus old keys go, surplus entries follow the last of them (or, in a
    // section without such keys, its last key). Copies of the section are
    // merged into the first one first. Takes time linear in the file.
    void ReplaceKeys(const QString &ASection, const std::function<bool(const QString &)> &AOwned,
                     const QList<QPair<QString, QString>> &AEntries);
    // Removes the section with all its keys and comments.
    void EraseSection(const QString &ASection);
    void Clear();

private:
    struct TLine
    {
        QString Key;      // empty for comments, blank lines and unreadable lines
        QString Value;    // the value as read, unquoted
        QString Raw;      // the line as it stands in the file
        QByteArray Bytes; // the line's bytes when they were not UTF-8, written
                          // back as they are; null for every other line
    };
    struct TSection
    {
        QString Name;
        TLine Header; // the "[Name]" line
        QList<TLine> Lines;
    };
    // Where a key is: indices into FSections and its Lines, -1 when missing.
    struct TPlace
    {
        int Section = -1;
        int Line = -1;
    };

    void AddLine(const QString &ARaw, const QByteArray &ABytes);
    int FindSection(const QString &ASection) const;
    int AddSection(const QString &ASection);
    TPlace FindKey(const QString &ASection, const QString &AKey) const;
    void MergeCopies(int AFirst);
    // Calls AAdd with every line in file order, section headers included.
    template <typename TAdd>
    void ForEachLine(TAdd AAdd) const;
    static int NewKeyPosition(const QList<TLine> &ALines);
    static TLine KeyLine(const QString &AKey, const QString &AValue);
    static QString UnquoteValue(const QString &ARawValue);
    static QString QuoteValue(const QString &AValue);

    QString FFileName;
    bool FFileExists = false;
    bool FBom = false;
    QByteArray FLineBreak = QByteArrayLiteral("\n");
    QList<TLine> FPreamble; // lines before the first section
    QList<TSection> FSections;
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A small INI file held in memory: "[Section]" lines followed by "Key=Value"
// lines. Section and key names are matched without regard to case; the file
// keeps its sections, keys, comments and blank lines in their order, so keys
// the program does not know survive a read-modify-write cycle. Text is plain
// UTF-8 on disk (windows-1251 is understood on reading, see TextFile.h);
// nothing is escaped, so the file stays editable by hand.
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

    // Reads AFileName. A missing or unreadable file leaves an empty INI and
    // returns false; FileExists() then tells whether the file was there.
    bool Load(const QString &AFileName);
    // Replaces the contents with the text of an INI file.
    void SetText(const QString &AText);
    // The file as it would be written; lines end with "\n".
    QString Text() const;
    // Writes the file through a temporary file that replaces AFileName only
    // when complete. Returns whether the file was written.
    bool Save(const QString &AFileName) const;

    QString FileName() const { return FFileName; }
    bool FileExists() const { return FFileExists; }

    bool SectionExists(const QString &ASection) const;
    bool KeyExists(const QString &ASection, const QString &AKey) const;
    // Names of all sections, in file order.
    QStringList Sections() const;
    // Names of the keys of a section, in file order, as the file spells them.
    QStringList ReadSection(const QString &ASection) const;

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
    // Removes the section with all its keys and comments.
    void EraseSection(const QString &ASection);
    void Clear();

private:
    struct TLine
    {
        QString Key;   // empty for comments, blank lines and unreadable lines
        QString Value; // the value as read, unquoted
        QString Raw;   // the line as it stands in the file
    };
    struct TSection
    {
        QString Name;
        QList<TLine> Lines;
    };

    const TSection *FindSection(const QString &ASection) const;
    TSection *FindSection(const QString &ASection);
    static int FindKey(const TSection &ASection, const QString &AKey);
    static QString UnquoteValue(const QString &ARawValue);
    static QString QuoteValue(const QString &AValue);

    QString FFileName;
    bool FFileExists = false;
    QStringList FPreamble;     // lines before the first section
    QList<TSection> FSections;
};

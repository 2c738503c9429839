#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One named web address pattern; the address holds the placeholder %NAME%
// (or %s).
struct TKVSearchInWebPtt
{
    QString siwName;    // at most 64 characters
    QString siwPattern; // at most 255 characters
};

// The web search patterns of siwp.ini (section "SearchInWebPattern", keys
// SIWName0/SIWPtt0, SIWName1/SIWPtt1, ...), in file order. The program
// only reads the file.
class TKVSearchInWebPttList
{
public:
    static constexpr int NameLength = 64;
    static constexpr int PatternLength = 255;

    // Empties the list and reads the pairs until the first missing or empty
    // name: a gap in the numbering ends the list. A missing file leaves the
    // list empty.
    void LoadFromINIFile(const QString &AFileName);
    // Appends a pattern; the name is cut to 64 characters, the pattern to 255.
    void AddData(const QString &AName, const QString &APattern);
    // The names joined by CR LF, in list order.
    QString GetTextList() const;
    QStringList Names() const;
    // The pattern at AIndex with its first %NAME% (any letter case), or when
    // it has none its first %s, replaced by AName percent-encoded as a query
    // value; empty for an index outside the list.
    QString GetUrlByIndex(int AIndex, const QString &AName) const;

    void First() { FPosition = 0; }
    void Next() { ++FPosition; }
    bool Eof() const { return FPosition >= Count(); }
    TKVSearchInWebPtt GetRecord() const { return Eof() ? TKVSearchInWebPtt() : FItems[size_t(FPosition)]; }
    void Clear() { FItems.clear(); FPosition = 0; }
    int Count() const { return int(FItems.size()); }
    bool Empty() const { return FItems.empty(); }

private:
    std::vector<TKVSearchInWebPtt> FItems;
    int FPosition = 0;
};

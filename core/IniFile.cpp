#include "core/IniFile.h"

#include "core/TextFile.h"

#include <limits>

namespace {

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

bool TKVIniFile::Load(const QString &AFileName)
{
    Clear();
    FFileName = AFileName;
    QString text;
    const bool read = KVReadTextFile(AFileName, text, &FFileExists);
    SetText(text);
    return read;
}

void TKVIniFile::SetText(const QString &AText)
{
    FPreamble.clear();
    FSections.clear();
    const QStringList lines = KVSplitLines(AText);
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close > 0) {
                FSections.append(TSection{line.mid(1, close - 1).trimmed(), {}});
                continue;
            }
        }
        TLine entry;
        entry.Raw = raw;
        const bool comment = line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'));
        const qsizetype eq = comment ? -1 : line.indexOf(QLatin1Char('='));
        if (eq > 0 && !FSections.isEmpty()) {
            entry.Key = line.left(eq).trimmed();
            entry.Value = UnquoteValue(line.mid(eq + 1));
        }
        if (FSections.isEmpty())
            FPreamble.append(raw);
        else
            FSections.last().Lines.append(entry);
    }
}

QString TKVIniFile::Text() const
{
    QString text;
    for (const QString &line : FPreamble)
        text += line + QLatin1Char('\n');
    for (const TSection &section : FSections) {
        text += QLatin1Char('[') + section.Name + QLatin1String("]\n");
        for (const TLine &line : section.Lines)
            text += line.Raw + QLatin1Char('\n');
    }
    return text;
}

bool TKVIniFile::Save(const QString &AFileName) const
{
    return KVWriteTextFile(AFileName, Text());
}

void TKVIniFile::Clear()
{
    FFileName.clear();
    FFileExists = false;
    FPreamble.clear();
    FSections.clear();
}

const TKVIniFile::TSection *TKVIniFile::FindSection(const QString &ASection) const
{
    for (const TSection &section : FSections)
        if (SameName(section.Name, ASection))
            return &section;
    return nullptr;
}

TKVIniFile::TSection *TKVIniFile::FindSection(const QString &ASection)
{
    for (TSection &section : FSections)
        if (SameName(section.Name, ASection))
            return &section;
    return nullptr;
}

int TKVIniFile::FindKey(const TSection &ASection, const QString &AKey)
{
    for (int i = 0; i < ASection.Lines.size(); ++i)
        if (!ASection.Lines.at(i).Key.isEmpty() && SameName(ASection.Lines.at(i).Key, AKey))
            return i;
    return -1;
}

QString TKVIniFile::UnquoteValue(const QString &ARawValue)
{
    QString value = ARawValue.trimmed();
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QString TKVIniFile::QuoteValue(const QString &AValue)
{
    QString value = AValue;
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const bool needsQuotes = !value.isEmpty()
        && (value.front().isSpace() || value.back().isSpace()
            || (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()));
    return needsQuotes ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

bool TKVIniFile::SectionExists(const QString &ASection) const
{
    return FindSection(ASection) != nullptr;
}

bool TKVIniFile::KeyExists(const QString &ASection, const QString &AKey) const
{
    const TSection *section = FindSection(ASection);
    return section && FindKey(*section, AKey) >= 0;
}

QStringList TKVIniFile::Sections() const
{
    QStringList names;
    for (const TSection &section : FSections)
        names.append(section.Name);
    return names;
}

QStringList TKVIniFile::ReadSection(const QString &ASection) const
{
    QStringList keys;
    if (const TSection *section = FindSection(ASection))
        for (const TLine &line : section->Lines)
            if (!line.Key.isEmpty())
                keys.append(line.Key);
    return keys;
}

QString TKVIniFile::ReadString(const QString &ASection, const QString &AKey, const QString &ADefault) const
{
    const TSection *section = FindSection(ASection);
    if (!section)
        return ADefault;
    const int index = FindKey(*section, AKey);
    return index >= 0 ? section->Lines.at(index).Value : ADefault;
}

int TKVIniFile::ReadInteger(const QString &ASection, const QString &AKey, int ADefault) const
{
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
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return ADefault;
    return static_cast<int>(result);
}

bool TKVIniFile::ReadBool(const QString &ASection, const QString &AKey, bool ADefault) const
{
    return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

void TKVIniFile::WriteString(const QString &ASection, const QString &AKey, const QString &AValue)
{
    TSection *section = FindSection(ASection);
    if (!section) {
        // A blank line between sections keeps the file easy to read.
        if (!FSections.isEmpty()) {
            QList<TLine> &last = FSections.last().Lines;
            if (!last.isEmpty() && !IsBlankLine(last.last().Raw))
                last.append(TLine());
        } else if (!FPreamble.isEmpty() && !IsBlankLine(FPreamble.last())) {
            FPreamble.append(QString());
        }
        FSections.append(TSection{ASection, {}});
        section = &FSections.last();
    }
    const QString value = QuoteValue(AValue);
    TLine entry{AKey, UnquoteValue(value), AKey + QLatin1Char('=') + value};
    const int index = FindKey(*section, AKey);
    if (index >= 0) {
        entry.Key = section->Lines.at(index).Key; // keep the spelling of the file
        entry.Raw = entry.Key + QLatin1Char('=') + value;
        section->Lines[index] = entry;
        return;
    }
    // A new key goes after the last key of the section, or after its last
    // comment when it has no keys, so that blank lines stay at its end.
    int position = 0;
    for (int i = 0; i < section->Lines.size(); ++i)
        if (!section->Lines.at(i).Key.isEmpty())
            position = i + 1;
    if (position == 0)
        for (int i = 0; i < section->Lines.size(); ++i)
            if (!IsBlankLine(section->Lines.at(i).Raw))
                position = i + 1;
    section->Lines.insert(position, entry);
}

void TKVIniFile::WriteInteger(const QString &ASection, const QString &AKey, int AValue)
{
    WriteString(ASection, AKey, QString::number(AValue));
}

void TKVIniFile::WriteBool(const QString &ASection, const QString &AKey, bool AValue)
{
    WriteString(ASection, AKey, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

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

void TKVIniFile::EraseSection(const QString &ASection)
{
    for (int i = FSections.size() - 1; i >= 0; --i)
        if (SameName(FSections.at(i).Name, ASection))
            FSections.removeAt(i);
}

#include "exchange/XlsxReader.h"

#include "core/SafeFile.h"
#include "exchange/ExportGrid.h"
#include "exchange/SheetLimits.h"
#include "exchange/XlsReader.h"
#include "model/Errors.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QTime>
#include <QVector>
#include <QXmlStreamReader>

#include <zip.h>

#include <cerrno>
#include <cmath>

#include <unistd.h>

namespace {

using KVSheetLimits::MaxCols;
using KVSheetLimits::MaxRows;
// Beyond these the rest is ignored: no workbook has more.
constexpr int MaxStyles = 65536;
constexpr int MaxRelationships = 10000;
constexpr int MaxSheets = 10000;

[[noreturn]] void Refuse(const QString &AReason)
{
    throw EFileError(AReason);
}

QString NotAWorkbook()
{
    return QStringLiteral("файл не является книгой Excel 2007+ или поврежден");
}

// The archive, opened from the file's bytes; closed however reading ends.
class TZipArchive
{
public:
    explicit TZipArchive(const QByteArray &ABytes) : FBytes(ABytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *source = zip_source_buffer_create(FBytes.constData(), zip_uint64_t(FBytes.size()), 0, &error);
        if (source)
            FZip = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (source && !FZip)
            zip_source_free(source);
        zip_error_fini(&error);
        if (!FZip)
            Refuse(NotAWorkbook());
    }
    // The archive read from an open file, a piece at a time; the archive
    // takes the descriptor over.
    explicit TZipArchive(int AFd)
    {
        int error = 0;
        FZip = zip_fdopen(AFd, ZIP_RDONLY, &error);
        if (!FZip) {
            ::close(AFd);
            Refuse(NotAWorkbook());
        }
    }
    ~TZipArchive() { zip_discard(FZip); }
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;

    bool Has(const QString &AName) const { return Locate(AName) >= 0; }

    // The part's entry, after its declared size was checked; -1 for a part
    // that is not there.
    zip_int64_t Open(const QString &AName) const
    {
        const zip_int64_t index = Locate(AName);
        if (index < 0)
            return -1;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(FZip, zip_uint64_t(index), 0, &stat) != 0)
            Refuse(Damaged(AName));
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(KVSheetLimits::MaxPartBytes))
            Refuse(TooLarge(AName));
        return index;
    }
    zip_t *Zip() const { return FZip; }

    static QString TooLarge(const QString &AName)
    {
        return QStringLiteral("часть %1 книги слишком велика").arg(AName);
    }
    static QString Damaged(const QString &AName)
    {
        return QStringLiteral("часть %1 книги повреждена").arg(AName);
    }

private:
    zip_int64_t Locate(const QString &AName) const
    {
        return zip_name_locate(FZip, AName.toUtf8().constData(), ZIP_FL_NOCASE);
    }

    QByteArray FBytes; // the archive reads from these bytes until it closes
    zip_t *FZip = nullptr;
};

// One part of the archive, unpacked as it is read: only a piece of it is in
// memory at a time. It stops with a reason (Failure()) at a damaged
// stream, past the largest part taken, and at a stretch of text without
// markup longer than the text of a whole sheet may be: the XML reader would
// keep such a stretch whole. A part that is not there reads as empty.
class TZipPart : public QIODevice
{
public:
    TZipPart(const TZipArchive &AZip, const QString &AName) : FName(AName)
    {
        const zip_int64_t index = AZip.Open(AName);
        if (index >= 0) {
            FFile = zip_fopen_index(AZip.Zip(), zip_uint64_t(index), 0);
            if (!FFile)
                Refuse(TZipArchive::Damaged(AName));
        }
        open(QIODevice::ReadOnly);
    }
    ~TZipPart() override
    {
        if (FFile)
            zip_fclose(FFile);
    }
    bool isSequential() const override { return true; }
    // Why reading stopped early; empty when the part was read to its end.
    QString Failure() const { return FFailure; }
    QString Name() const { return FName; }
    bool Empty() const { return FRead == 0; }

protected:
    qint64 readData(char *AData, qint64 AMaxSize) override
    {
        if (!FFile || !FFailure.isEmpty())
            return FFailure.isEmpty() ? 0 : -1;
        const zip_int64_t got = zip_fread(FFile, AData, zip_uint64_t(qMin<qint64>(AMaxSize, 65536)));
        if (got < 0)
            return Stop(TZipArchive::Damaged(FName));
        FRead += got;
        if (FRead > KVSheetLimits::MaxPartBytes)
            return Stop(TZipArchive::TooLarge(FName));
        for (zip_int64_t i = 0; i < got; ++i) {
            const char c = AData[i];
            FRun = c == '<' || c == '>' ? 0 : FRun + 1;
        }
        if (FRun > KVSheetLimits::MaxTextChars)
            return Stop(KVSheetLimits::TooMuchText());
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 Stop(const QString &AReason)
    {
        FFailure = AReason;
        return -1;
    }

    QString FName;
    zip_file_t *FFile = nullptr;
    qint64 FRead = 0;
    qint64 FRun = 0; // bytes since the last '<' or '>'
    QString FFailure;
};

// Checks the reader's state after a part is read.
void CheckXml(const QXmlStreamReader &AXml, const QString &APart)
{
    if (AXml.hasError() && AXml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        Refuse(QStringLiteral("часть %1 книги повреждена (ошибка разметки в строке %2)")
                   .arg(APart)
                   .arg(AXml.lineNumber()));
    if (AXml.hasError())
        Refuse(QStringLiteral("часть %1 книги обрывается на середине").arg(APart));
}

// The same for a part read as a stream: its own failure first, an empty
// part read as one without content.
void CheckXml(const QXmlStreamReader &AXml, const TZipPart &APart)
{
    if (!APart.Failure().isEmpty())
        Refuse(APart.Failure());
    if (!APart.Empty())
        CheckXml(AXml, APart.Name());
}

bool IsTrue(QStringView AValue)
{
    return AValue == u"1" || AValue == u"true";
}

// The attribute r:id of a sheet: the relationship's name, whatever prefix
// the file gives its namespace.
QString RelationshipId(const QXmlStreamAttributes &AAttributes)
{
    for (const QXmlStreamAttribute &attribute : AAttributes)
        if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    return QString();
}

// The folder of a part ("xl/" of "xl/workbook.xml").
QString FolderOf(const QString &APart)
{
    const qsizetype slash = APart.lastIndexOf(u'/');
    return slash < 0 ? QString() : APart.left(slash + 1);
}

// A relationship's target as a part name: relative to the source's
// folder, or from the archive's root when it starts with '/'.
QString ResolveTarget(const QString &ASourceFolder, const QString &ATarget)
{
    QStringList parts;
    const QString path = ATarget.startsWith(u'/') ? ATarget.mid(1) : ASourceFolder + ATarget;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != u".") {
            parts << part;
        }
    }
    return parts.join(u'/');
}

struct TRelationship
{
    QString Type; // the last part of the type's address: "worksheet", "styles"
    QString Target;
};

// The relationships of APart, by id.
QHash<QString, TRelationship> ReadRelationships(const TZipArchive &AZip, const QString &APart)
{
    const QString folder = FolderOf(APart);
    const QString relsPart = folder + QStringLiteral("_rels/") + APart.mid(folder.size()) + QStringLiteral(".rels");
    QHash<QString, TRelationship> result;
    if (!AZip.Has(relsPart))
        return result;
    TZipPart part(AZip, relsPart);
    QXmlStreamReader xml(&part);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship"
            || result.size() >= MaxRelationships)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.value(QLatin1String("TargetMode")) == u"External")
            continue;
        const QString type = attributes.value(QLatin1String("Type")).toString();
        result.insert(attributes.value(QLatin1String("Id")).toString(),
                      {type.mid(type.lastIndexOf(u'/') + 1), ResolveTarget(folder, attributes.value(QLatin1String("Target")).toString())});
    }
    CheckXml(xml, part);
    return result;
}

// The text of an element holding runs (<si>, <is>): every <t> joined,
// phonetic runs (<rPh>) left out. The reader stands on the element's start
// and ends on its end. The characters are added to AChars, and the text of
// a sheet longer than the limit is refused.
QString RichText(QXmlStreamReader &AXml, qint64 &AChars)
{
    QString text;
    int phonetic = 0;
    int depth = 1;
    while (depth > 0 && !AXml.atEnd()) {
        const QXmlStreamReader::TokenType token = AXml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (AXml.name() == u"rPh")
                ++phonetic;
            else if (AXml.name() == u"t" && phonetic == 0) {
                const QString run = AXml.readElementText(QXmlStreamReader::SkipChildElements);
                AChars += run.size();
                if (AChars > KVSheetLimits::MaxTextChars)
                    Refuse(KVSheetLimits::TooMuchText());
                text += run;
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (AXml.name() == u"rPh")
                --phonetic;
        }
    }
    return text;
}

// The shared strings; their texts count against the texts of the sheet
// (AChars, the characters taken so far), as there are never more of them
// than cells.
QStringList ReadSharedStrings(const TZipArchive &AZip, const QString &APart, qint64 &AChars)
{
    QStringList strings;
    if (APart.isEmpty() || !AZip.Has(APart))
        return strings;
    TZipPart part(AZip, APart);
    QXmlStreamReader xml(&part);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
            strings << RichText(xml, AChars);
            if (strings.size() > KVSheetLimits::MaxCells)
                Refuse(QStringLiteral("часть %1 книги: больше %2 строк текста").arg(APart).arg(KVSheetLimits::MaxCells));
        }
    }
    CheckXml(xml, part);
    return strings;
}

// What a number formatted with a cell style is shown as.
enum TNumberKind : quint8 { nkNumber, nkDate, nkTime, nkDateTime };

TNumberKind KindOfBuiltInFormat(int AId)
{
    if (AId >= 14 && AId <= 17)
        return nkDate;
    if ((AId >= 18 && AId <= 21) || (AId >= 45 && AId <= 47))
        return nkTime;
    return AId == 22 ? nkDateTime : nkNumber;
}

// A format of the workbook's own is a date when it holds day or year parts,
// a time when it holds hours or seconds; quoted texts, escaped characters
// and bracketed parts (colours, conditions, locales) do not count.
TNumberKind KindOfFormatCode(const QString &ACode)
{
    bool date = false;
    bool time = false;
    bool inQuotes = false;
    bool inBrackets = false;
    for (qsizetype i = 0; i < ACode.size(); ++i) {
        const QChar c = ACode.at(i).toLower();
        if (inQuotes) {
            inQuotes = c != u'"';
        } else if (inBrackets) {
            if (c == u'h' || c == u's')
                time = true; // [h]:mm, elapsed hours
            inBrackets = c != u']';
        } else if (c == u'"') {
            inQuotes = true;
        } else if (c == u'[') {
            inBrackets = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u';') {
            break; // the format of positive numbers decides
        } else if (c == u'd' || c == u'y') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        }
    }
    if (date)
        return time ? nkDateTime : nkDate;
    return time ? nkTime : nkNumber;
}

// The kind of number each cell style (xf) of cellXfs shows.
QVector<TNumberKind> ReadStyles(const TZipArchive &AZip, const QString &APart)
{
    QVector<TNumberKind> styles;
    if (APart.isEmpty() || !AZip.Has(APart))
        return styles;
    QHash<int, TNumberKind> custom;
    TZipPart part(AZip, APart);
    QXmlStreamReader xml(&part);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"numFmt" && custom.size() < MaxStyles) {
                custom.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                              KindOfFormatCode(xml.attributes().value(QLatin1String("formatCode")).toString()));
            } else if (xml.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf") {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                if (styles.size() < MaxStyles)
                    styles << custom.value(id, KindOfBuiltInFormat(id));
                xml.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    CheckXml(xml, part);
    return styles;
}

// Column (0-based) and row (1-based) of a reference such as "AB12"; false
// when it is not one.
bool ParseReference(QStringView ARef, int &ACol, int &ARow)
{
    qsizetype i = 0;
    int col = 0;
    while (i < ARef.size() && ARef.at(i).isLetter() && ARef.at(i).unicode() < 128) {
        col = col * 26 + (ARef.at(i).toUpper().unicode() - u'A' + 1);
        if (col > MaxCols)
            return false;
        ++i;
    }
    bool ok = false;
    const int row = ARef.mid(i).toInt(&ok);
    if (col == 0 || !ok || row < 1 || row > MaxRows)
        return false;
    ACol = col - 1;
    ARow = row;
    return true;
}

struct TCellValue
{
    int Row; // 0-based
    int Col;
    QString Text;
};

class TSheetReader
{
public:
    // AChars: the characters of the shared strings, which the cells share.
    TSheetReader(const QStringList &AStrings, const QVector<TNumberKind> &AStyles, bool ADate1904, qint64 AChars)
        : FStrings(AStrings), FStyles(AStyles), FDate1904(ADate1904), FChars(AChars)
    {
        FLocale.setNumberOptions(QLocale::OmitGroupSeparator);
    }

    // Reads the sheet's part as it is unpacked; the cells are counted as
    // they come, and a sheet past a limit is refused at once.
    TKVExportGrid Read(const TZipArchive &AZip, const QString &APart, const QString &ATitle);

private:
    QString NumberText(const QString &AValue, int AStyle) const;
    void ReadCell(QXmlStreamReader &AXml, int ARow, int &ANextCol);
    void AddCell(int ARow, int ACol, const QString &AText, bool AShared);

    const QStringList &FStrings;
    const QVector<TNumberKind> &FStyles;
    bool FDate1904;
    QLocale FLocale;
    qint64 FChars;
    int FRows = 0; // the used rectangle so far
    int FCols = 0;
    QVector<TCellValue> FCells;
    QHash<int, int> FWidths;  // pixels by column
    QHash<int, int> FHeights; // pixels by row (0-based)
    QString FPart;
};

QString TSheetReader::NumberText(const QString &AValue, int AStyle) const
{
    bool ok = false;
    const double value = AValue.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return AValue;
    const TNumberKind kind = AStyle >= 0 && AStyle < FStyles.size() ? FStyles.at(AStyle) : nkNumber;
    if (kind == nkNumber || value < 0 || value > 2958466)
        return KVXlsNumberText(value);
    // Serial days: from 1900-01-00 in the 1900 system, whose day 60 is the
    // 29th of February 1900 that never was; from 1904-01-01 in the other.
    double days = std::floor(value);
    qint64 seconds = qint64(std::llround((value - days) * 86400.0));
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    QDate date;
    if (FDate1904)
        date = QDate(1904, 1, 1).addDays(qint64(days));
    else
        date = QDate(1899, 12, days < 60 ? 31 : 30).addDays(qint64(days));
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    switch (kind) {
    case nkDate: return FLocale.toString(date, QLocale::ShortFormat);
    case nkTime: return FLocale.toString(time, QLocale::ShortFormat);
    case nkDateTime: return FLocale.toString(QDateTime(date, time), QLocale::ShortFormat);
    case nkNumber: break;
    }
    return KVXlsNumberText(value);
}

void TSheetReader::ReadCell(QXmlStreamReader &AXml, int ARow, int &ANextCol)
{
    const QXmlStreamAttributes attributes = AXml.attributes();
    int col = ANextCol;
    int row = ARow;
    const QStringView ref = attributes.value(QLatin1String("r"));
    if (!ref.isEmpty() && !ParseReference(ref, col, row))
        Refuse(QStringLiteral("часть %1 книги повреждена (неверная ссылка на ячейку %2)").arg(FPart, ref.toString()));
    if (col >= MaxCols)
        Refuse(QStringLiteral("часть %1 книги повреждена (ячейка за пределами листа)").arg(FPart));
    ANextCol = col + 1;
    const QStringView type = attributes.value(QLatin1String("t"));
    const int style = attributes.hasAttribute(QLatin1String("s")) ? attributes.value(QLatin1String("s")).toInt() : 0;
    QString value;
    QString inline_;
    bool hasValue = false;
    bool hasInline = false;
    while (AXml.readNextStartElement()) {
        if (AXml.name() == u"v") {
            value = AXml.readElementText();
            hasValue = true;
        } else if (AXml.name() == u"is") {
            inline_ = RichText(AXml, FChars);
            hasInline = true;
        } else {
            AXml.skipCurrentElement();
        }
    }
    QString text;
    if (type == u"inlineStr") {
        text = hasInline ? inline_ : value;
    } else if (!hasValue) {
        return;
    } else if (type == u"s") {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= FStrings.size())
            Refuse(QStringLiteral("часть %1 книги повреждена (нет строки %2 в общих строках)").arg(FPart, value));
        text = FStrings.at(index);
    } else if (type == u"b") {
        text = value.trimmed() == u"1" ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    } else if (type == u"str" || type == u"e") {
        text = value;
    } else if (type == u"d") {
        const QDateTime moment = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        const QDate date = QDate::fromString(value.trimmed(), Qt::ISODate);
        text = date.isValid() ? FLocale.toString(date, QLocale::ShortFormat)
             : moment.isValid() ? FLocale.toString(moment, QLocale::ShortFormat)
                                : value;
    } else {
        text = NumberText(value, style);
    }
    if (!text.isEmpty())
        AddCell(row - 1, col, text, type == u"s" || type == u"inlineStr");
}

void TSheetReader::AddCell(int ARow, int ACol, const QString &AText, bool AShared)
{
    // Shared strings and inline strings are counted as they are read.
    if (!AShared) {
        FChars += AText.size();
        if (FChars > KVSheetLimits::MaxTextChars)
            Refuse(KVSheetLimits::TooMuchText());
    }
    FRows = qMax(FRows, ARow + 1);
    FCols = qMax(FCols, ACol + 1);
    // A cell given again replaces nothing but takes room: counted as well.
    if (qint64(FRows) * FCols > KVSheetLimits::MaxCells || FCells.size() >= KVSheetLimits::MaxCells)
        Refuse(KVSheetLimits::TooManyCells(QStringLiteral("лист"), FRows, FCols));
    FCells.append({ARow, ACol, AText});
}

TKVExportGrid TSheetReader::Read(const TZipArchive &AZip, const QString &APart, const QString &ATitle)
{
    FPart = APart;
    TZipPart part(AZip, APart);
    QXmlStreamReader xml(&part);
    int nextRow = 1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"col") {
            const QXmlStreamAttributes attributes = xml.attributes();
            bool ok = false;
            const double width = attributes.value(QLatin1String("width")).toDouble(&ok);
            const int first = attributes.value(QLatin1String("min")).toInt();
            const int last = qMin(attributes.value(QLatin1String("max")).toInt(), MaxCols);
            // Widths are counted in digits of the default font, 7 pixels
            // each, plus the margins.
            if (ok && width > 0 && first >= 1 && last - first < 256)
                for (int c = first; c <= last; ++c)
                    FWidths.insert(c - 1, int(std::lround(width * 7)));
        } else if (xml.name() == u"row") {
            const QXmlStreamAttributes attributes = xml.attributes();
            int row = nextRow;
            if (attributes.hasAttribute(QLatin1String("r"))) {
                bool ok = false;
                row = attributes.value(QLatin1String("r")).toInt(&ok);
                if (!ok || row < 1 || row > MaxRows)
                    Refuse(QStringLiteral("часть %1 книги повреждена (неверный номер строки)").arg(APart));
            }
            if (row > MaxRows)
                Refuse(KVSheetLimits::TooManyRows());
            nextRow = row + 1;
            if (IsTrue(attributes.value(QLatin1String("customHeight")))) {
                const double points = attributes.value(QLatin1String("ht")).toDouble();
                if (points > 0 && points < 410)
                    FHeights.insert(row - 1, int(std::lround(points * 96 / 72)));
            }
            int nextCol = 0;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"c")
                    ReadCell(xml, row, nextCol);
                else
                    xml.skipCurrentElement();
            }
        }
    }
    CheckXml(xml, part);

    const int rows = FRows;
    const int cols = FCols;
    TKVExportGrid grid(cols, rows);
    grid.Title = ATitle;
    for (int c = 0; c < cols; ++c)
        grid.SetColWidth(c, FWidths.value(c, c == 0 ? 200 : c == 2 ? 300 : 100));
    for (auto it = FHeights.cbegin(); it != FHeights.cend(); ++it)
        if (it.key() < rows)
            grid.SetRowHeight(it.key(), it.value());
    for (const TCellValue &cell : std::as_const(FCells))
        grid.SetText(cell.Col, cell.Row, cell.Text);
    FCells.clear();
    return grid;
}

struct TSheetEntry
{
    QString Name;
    QString Part; // empty for a sheet that is not a worksheet
};

// Whether a worksheet's view is marked as the selected tab; only the part
// before the cells is read.
bool TabSelected(const TZipArchive &AZip, const QString &APart)
{
    TZipPart part(AZip, APart);
    QXmlStreamReader xml(&part);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"sheetData")
            return false;
        if (xml.name() == u"sheetView" && IsTrue(xml.attributes().value(QLatin1String("tabSelected"))))
            return true;
    }
    return false;
}

TKVExportGrid ParseArchive(const TZipArchive &zip)
{
    // The package names its main part; older writers rely on the usual one.
    QString workbookPart;
    const QHash<QString, TRelationship> packageRels = ReadRelationships(zip, QString());
    for (const TRelationship &rel : packageRels)
        if (rel.Type == u"officeDocument")
            workbookPart = rel.Target;
    if (workbookPart.isEmpty() || !zip.Has(workbookPart))
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (!zip.Has(workbookPart))
        Refuse(NotAWorkbook());

    const QHash<QString, TRelationship> rels = ReadRelationships(zip, workbookPart);
    QString stringsPart;
    QString stylesPart;
    for (const TRelationship &rel : rels) {
        if (rel.Type == u"sharedStrings")
            stringsPart = rel.Target;
        else if (rel.Type == u"styles")
            stylesPart = rel.Target;
    }

    QVector<TSheetEntry> sheets;
    int activeTab = -1;
    bool date1904 = false;
    {
        TZipPart part(zip, workbookPart);
        QXmlStreamReader xml(&part);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == u"workbookPr") {
                date1904 = IsTrue(attributes.value(QLatin1String("date1904")));
            } else if (xml.name() == u"workbookView" && activeTab < 0 && attributes.hasAttribute(QLatin1String("activeTab"))) {
                activeTab = attributes.value(QLatin1String("activeTab")).toInt();
            } else if (xml.name() == u"sheet") {
                const TRelationship rel = rels.value(RelationshipId(attributes));
                if (sheets.size() < MaxSheets)
                    sheets.append({attributes.value(QLatin1String("name")).toString(),
                               rel.Type == u"worksheet" && zip.Has(rel.Target) ? rel.Target : QString()});
            }
        }
        CheckXml(xml, part);
    }

    int chosen = -1;
    if (activeTab >= 0 && activeTab < sheets.size() && !sheets.at(activeTab).Part.isEmpty())
        chosen = activeTab;
    for (int i = 0; chosen < 0 && i < sheets.size(); ++i)
        if (!sheets.at(i).Part.isEmpty() && TabSelected(zip, sheets.at(i).Part))
            chosen = i;
    for (int i = 0; chosen < 0 && i < sheets.size(); ++i)
        if (!sheets.at(i).Part.isEmpty())
            chosen = i;
    if (chosen < 0)
        Refuse(QStringLiteral("в книге нет ни одного листа"));

    qint64 chars = 0;
    const QStringList strings = ReadSharedStrings(zip, stringsPart, chars);
    const QVector<TNumberKind> styles = ReadStyles(zip, stylesPart);
    TSheetReader reader(strings, styles, date1904, chars);
    const TSheetEntry &sheet = sheets.at(chosen);
    return reader.Read(zip, sheet.Part, sheet.Name);
}

} // namespace

TKVExportGrid KVParseXlsx(const QByteArray &ABytes)
{
    if (!ABytes.startsWith("PK"))
        Refuse(NotAWorkbook());
    const TZipArchive zip(ABytes);
    return ParseArchive(zip);
}

TKVExportGrid KVReadXlsx(const QString &AFileName)
{
    // The archive is read where it lies: only its directory and the parts
    // being read are in memory.
    QFile file;
    QString error;
    if (!KVOpenRegularFile(AFileName, file, &error))
        throw EFileError(error);
    try {
        if (!file.peek(2).startsWith("PK"))
            Refuse(NotAWorkbook());
        const int fd = ::dup(file.handle());
        if (fd < 0)
            Refuse(KVSystemErrorText(errno));
        const TZipArchive zip(fd);
        return ParseArchive(zip);
    } catch (const EFileError &e) {
        throw EFileError(QStringLiteral("Не удалось открыть книгу \"%1\": %2.")
                             .arg(QFileInfo(AFileName).fileName(), e.Message()));
    }
}

#include "exchange/CompoundFile.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr int SectorSize = 512;
constexpr int EntriesPerSector = SectorSize / 4; // FAT entries of one sector
constexpr int HeaderDifatCount = 109;            // FAT sectors listed in the header
constexpr int MiniStreamCutoff = 4096;
constexpr quint32 DifSect = 0xFFFFFFFC;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 NoStream = 0xFFFFFFFF;

void PutU16(QByteArray &ABytes, int AOffset, quint16 AValue)
{
    qToLittleEndian(AValue, ABytes.data() + AOffset);
}

void PutU32(QByteArray &ABytes, int AOffset, quint32 AValue)
{
    qToLittleEndian(AValue, ABytes.data() + AOffset);
}

quint32 CeilDiv(quint64 AValue, quint64 ADivisor)
{
    return quint32((AValue + ADivisor - 1) / ADivisor);
}

// One 128-byte directory entry; an empty name gives an unused entry.
QByteArray DirectoryEntry(const QString &AName, quint8 AType, quint32 AChild, quint32 AStart, quint32 ASize)
{
    QByteArray entry(128, '\0');
    PutU32(entry, 0x44, NoStream); // left sibling
    PutU32(entry, 0x48, NoStream); // right sibling
    PutU32(entry, 0x4C, AChild);
    if (AName.isEmpty())
        return entry;
    const QString name = AName.left(31);
    for (int i = 0; i < name.size(); ++i)
        PutU16(entry, 2 * i, name.at(i).unicode());
    PutU16(entry, 0x40, quint16(2 * (name.size() + 1))); // with the terminating zero
    entry[0x42] = char(AType);
    entry[0x43] = 1; // black: a tree of one node per level
    PutU32(entry, 0x74, AStart);
    PutU32(entry, 0x78, ASize);
    return entry;
}

// Where every part of the file lies, in sectors: the stream first, then the
// directory, the FAT and the DIFAT.
struct TLayout
{
    quint32 StreamSectors = 0;
    quint32 DirSector = 0;
    quint32 FatSectors = 0;
    quint32 DifatSectors = 0;

    quint32 FirstFat() const { return DirSector + 1; }
    quint32 FirstDifat() const { return FirstFat() + FatSectors; }
    quint32 Total() const { return FirstDifat() + DifatSectors; }
};

TLayout Plan(quint32 AStreamSize)
{
    TLayout layout;
    layout.StreamSectors = CeilDiv(AStreamSize, SectorSize);
    layout.DirSector = layout.StreamSectors;
    // The FAT must also map its own sectors and the DIFAT's; grow both
    // until they cover the whole file.
    for (;;) {
        const quint32 fat = CeilDiv(layout.Total(), EntriesPerSector);
        const quint32 difat = fat > HeaderDifatCount ? CeilDiv(fat - HeaderDifatCount, EntriesPerSector - 1) : 0;
        if (fat == layout.FatSectors && difat == layout.DifatSectors)
            return layout;
        layout.FatSectors = fat;
        layout.DifatSectors = difat;
    }
}

QByteArray Header(const TLayout &ALayout)
{
    QByteArray header(SectorSize, '\0');
    static const char Signature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    std::copy(Signature, Signature + 8, header.data());
    PutU16(header, 0x18, 0x003E); // minor version
    PutU16(header, 0x1A, 0x0003); // major version 3: 512-byte sectors
    PutU16(header, 0x1C, 0xFFFE); // little-endian
    PutU16(header, 0x1E, 9);      // sector size 2^9
    PutU16(header, 0x20, 6);      // mini sector size 2^6
    PutU32(header, 0x2C, ALayout.FatSectors);
    PutU32(header, 0x30, ALayout.DirSector);
    PutU32(header, 0x38, MiniStreamCutoff);
    PutU32(header, 0x3C, EndOfChain); // no mini FAT
    PutU32(header, 0x40, 0);
    PutU32(header, 0x44, ALayout.DifatSectors > 0 ? ALayout.FirstDifat() : EndOfChain);
    PutU32(header, 0x48, ALayout.DifatSectors);
    for (quint32 i = 0; i < HeaderDifatCount; ++i)
        PutU32(header, 0x4C + 4 * int(i), i < ALayout.FatSectors ? ALayout.FirstFat() + i : FreeSect);
    return header;
}

QByteArray Directory(const QString &AStreamName, quint32 AStreamSize)
{
    QByteArray dir;
    dir += DirectoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    dir += DirectoryEntry(AStreamName, 2, NoStream, 0, AStreamSize);
    dir += DirectoryEntry(QString(), 0, NoStream, 0, 0);
    dir += DirectoryEntry(QString(), 0, NoStream, 0, 0);
    return dir;
}

QByteArray Fat(const TLayout &ALayout)
{
    QByteArray fat(int(ALayout.FatSectors) * SectorSize, '\xFF'); // FREESECT
    quint32 sector = 0;
    for (; sector + 1 < ALayout.StreamSectors; ++sector)
        PutU32(fat, int(4 * sector), sector + 1);
    PutU32(fat, int(4 * sector), EndOfChain); // last stream sector
    PutU32(fat, int(4 * ALayout.DirSector), EndOfChain);
    for (quint32 i = 0; i < ALayout.FatSectors; ++i)
        PutU32(fat, int(4 * (ALayout.FirstFat() + i)), FatSect);
    for (quint32 i = 0; i < ALayout.DifatSectors; ++i)
        PutU32(fat, int(4 * (ALayout.FirstDifat() + i)), DifSect);
    return fat;
}

// FAT sectors past the header's 109, 127 to a sector, each sector ending
// with the number of the next.
QByteArray Difat(const TLayout &ALayout)
{
    QByteArray difat(int(ALayout.DifatSectors) * SectorSize, '\xFF');
    for (quint32 fat = HeaderDifatCount; fat < ALayout.FatSectors; ++fat) {
        const quint32 k = fat - HeaderDifatCount;
        const quint32 sector = k / (EntriesPerSector - 1);
        PutU32(difat, int(sector * SectorSize + 4 * (k % (EntriesPerSector - 1))), ALayout.FirstFat() + fat);
    }
    for (quint32 sector = 0; sector < ALayout.DifatSectors; ++sector) {
        const quint32 next = sector + 1 < ALayout.DifatSectors ? ALayout.FirstDifat() + sector + 1 : EndOfChain;
        PutU32(difat, int(sector * SectorSize + SectorSize - 4), next);
    }
    return difat;
}

} // namespace

bool KVWriteCompoundFile(QIODevice &ADevice, const QString &AStreamName, const QByteArray &AStream)
{
    const quint32 streamSize = quint32(qMax<qsizetype>(AStream.size(), MiniStreamCutoff));
    const TLayout layout = Plan(streamSize);
    const QByteArray padding(qsizetype(layout.StreamSectors) * SectorSize - AStream.size(), '\0');
    for (const QByteArray &part : {Header(layout), AStream, padding, Directory(AStreamName, streamSize),
                                   Fat(layout), Difat(layout)}) {
        if (ADevice.write(part) != part.size())
            return false;
    }
    return true;
}

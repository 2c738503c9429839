#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Building blocks of a BIFF8 workbook stream: little-endian records of at
// most 8224 bytes of data, Unicode strings and the shared string table.

constexpr int KVBiffMaxRecordData = 8224;

// Little-endian appends to a record's data.
class TKVBiffData
{
public:
    TKVBiffData &U8(quint8 AValue);
    TKVBiffData &U16(quint16 AValue);
    TKVBiffData &U32(quint32 AValue);
    TKVBiffData &Zeros(int ACount);
    // A string with a 16-bit character count (cch, option flags, characters)
    // or, when AShort, an 8-bit one. Characters are stored one byte each
    // when all of them are below 0x100, two bytes otherwise.
    TKVBiffData &String(const QString &AText, bool AShort = false);

    const QByteArray &Bytes() const { return FBytes; }
    int Size() const { return int(FBytes.size()); }

private:
    QByteArray FBytes;
};

// The workbook stream under construction.
class TKVBiffStream
{
public:
    // Appends one record; its data must fit one record.
    void Record(quint16 AType, const TKVBiffData &AData) { Record(AType, AData.Bytes()); }
    void Record(quint16 AType, const QByteArray &AData);
    // Overwrites 4 bytes already written, at absolute stream offset APos.
    void PatchU32(int APos, quint32 AValue);

    int Pos() const { return int(FBytes.size()); }
    const QByteArray &Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};

// Writes the shared string table (SST, continued in CONTINUE records when it
// is longer than one record) and its index (EXTSST). AStrings are the
// distinct strings, none empty; ATotalRefs is the number of cells that
// refer to them.
void KVWriteSst(TKVBiffStream &AStream, const QStringList &AStrings, quint32 ATotalRefs);

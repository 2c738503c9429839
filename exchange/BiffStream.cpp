#include "exchange/BiffStream.h"

#include <QVector>
#include <QtEndian>

namespace {

constexpr quint16 rtContinue = 0x003C;
constexpr quint16 rtSst = 0x00FC;
constexpr quint16 rtExtSst = 0x00FF;

bool IsCompressible(const QString &AText)
{
    for (QChar c : AText)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

void AppendChars(QByteArray &ABytes, const QString &AText, int AFrom, int ACount, bool ACompressed)
{
    for (int i = AFrom; i < AFrom + ACount; ++i) {
        const char16_t c = AText.at(i).unicode();
        ABytes.append(char(c & 0xFF));
        if (!ACompressed)
            ABytes.append(char(c >> 8));
    }
}

} // namespace

TKVBiffData &TKVBiffData::U8(quint8 AValue)
{
    FBytes.append(char(AValue));
    return *this;
}

TKVBiffData &TKVBiffData::U16(quint16 AValue)
{
    char bytes[2];
    qToLittleEndian(AValue, bytes);
    FBytes.append(bytes, 2);
    return *this;
}

TKVBiffData &TKVBiffData::U32(quint32 AValue)
{
    char bytes[4];
    qToLittleEndian(AValue, bytes);
    FBytes.append(bytes, 4);
    return *this;
}

TKVBiffData &TKVBiffData::Zeros(int ACount)
{
    FBytes.append(ACount, '\0');
    return *this;
}

TKVBiffData &TKVBiffData::String(const QString &AText, bool AShort)
{
    const bool compressed = IsCompressible(AText);
    if (AShort)
        U8(quint8(AText.size()));
    else
        U16(quint16(AText.size()));
    U8(compressed ? 0 : 1);
    AppendChars(FBytes, AText, 0, int(AText.size()), compressed);
    return *this;
}

void TKVBiffStream::Record(quint16 AType, const QByteArray &AData)
{
    Q_ASSERT(AData.size() <= KVBiffMaxRecordData);
    TKVBiffData header;
    header.U16(AType).U16(quint16(AData.size()));
    FBytes += header.Bytes();
    FBytes += AData;
}

void TKVBiffStream::PatchU32(int APos, quint32 AValue)
{
    qToLittleEndian(AValue, FBytes.data() + APos);
}

void KVWriteSst(TKVBiffStream &AStream, const QStringList &AStrings, quint32 ATotalRefs)
{
    // Bodies of the SST record and its CONTINUE records. A string's count
    // and flags never part; its characters may, and the part that goes on
    // in the next record starts with the flags byte again. A string that
    // does not fit the rest of a record starts the next one, so that it
    // breaks as seldom as it can: some readers cannot follow a string over
    // more than one record break.
    QVector<QByteArray> bodies;
    QByteArray body;
    TKVBiffData head;
    head.U32(ATotalRefs).U32(quint32(AStrings.size()));
    body = head.Bytes();

    // EXTSST points at the first string of every bucket of dsst strings.
    const int dsst = qMax(8, int((AStrings.size() + 127) / 128));
    struct TBucket { int Body; int Offset; };
    QVector<TBucket> buckets;

    for (int s = 0; s < AStrings.size(); ++s) {
        const QString &text = AStrings.at(s);
        const bool compressed = IsCompressible(text);
        const int charSize = compressed ? 1 : 2;
        const int stringSize = 3 + int(text.size()) * charSize;
        const bool fitsHere = body.size() + stringSize <= KVBiffMaxRecordData;
        const bool holdsStrings = body.size() > (bodies.isEmpty() ? head.Size() : 0);
        if (!fitsHere && holdsStrings) {
            bodies.append(body);
            body.clear();
        }
        if (s % dsst == 0)
            buckets.append({int(bodies.size()), int(body.size())});
        TKVBiffData stringHead;
        stringHead.U16(quint16(text.size())).U8(compressed ? 0 : 1);
        body += stringHead.Bytes();
        int from = 0;
        for (;;) {
            const int room = (KVBiffMaxRecordData - int(body.size())) / charSize;
            const int count = qMin(room, int(text.size()) - from);
            AppendChars(body, text, from, count, compressed);
            from += count;
            if (from >= text.size())
                break;
            bodies.append(body);
            body = QByteArray(1, char(compressed ? 0 : 1));
        }
    }
    bodies.append(body);

    QVector<int> bodyPos; // absolute stream offset of each record's header
    for (int i = 0; i < bodies.size(); ++i) {
        bodyPos.append(AStream.Pos());
        AStream.Record(i == 0 ? rtSst : rtContinue, bodies.at(i));
    }

    TKVBiffData ext;
    ext.U16(quint16(dsst));
    for (const TBucket &bucket : buckets) {
        const int recordPos = bodyPos.at(bucket.Body);
        ext.U32(quint32(recordPos + 4 + bucket.Offset)).U16(quint16(4 + bucket.Offset)).U16(0);
    }
    AStream.Record(rtExtSst, ext);
}

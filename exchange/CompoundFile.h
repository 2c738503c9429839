#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Writes a compound file (the container of legacy office documents) that
// holds one stream, AStreamName, beside the root entry: version 3, sectors
// of 512 bytes. A stream shorter than 4096 bytes is padded with zero bytes
// to that length, so that it lives in regular sectors and the file needs no
// mini stream. Files of any size up to the format's limit are written; FAT
// sectors beyond the 109 listed in the header are chained through DIFAT
// sectors. Returns false when the device refuses a write.
bool KVWriteCompoundFile(QIODevice &ADevice, const QString &AStreamName, const QByteArray &AStream);

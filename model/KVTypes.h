#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Short strings of the record model: a value longer than its type is cut when
// it is stored in a record.
constexpr int KVSmallNameLength = 16;   // TKVSmallName
constexpr int KVNameLength = 128;       // TKVName
constexpr int KVDescriptionLength = 255; // TKVDescription

inline QString KVCut(const QString &AText, int ALength)
{
    return AText.size() > ALength ? AText.left(ALength) : AText;
}
inline QString KVSmallName(const QString &AText) { return KVCut(AText, KVSmallNameLength); }
inline QString KVName(const QString &AText) { return KVCut(AText, KVNameLength); }
inline QString KVDescription(const QString &AText) { return KVCut(AText, KVDescriptionLength); }

// A number read from a nullable column: std::nullopt stands for NULL.
using TKVOptionalNumber = std::optional<double>;

// Moments are nullable in memory: an invalid QDateTime is "not set". The
// zero moment of older files (30 December 1899 00:00) means the same.
inline bool KVIsZeroMoment(const QDateTime &AMoment)
{
    return !AMoment.isValid()
        || AMoment == QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

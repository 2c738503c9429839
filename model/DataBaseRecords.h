#pragma once

#include "model/RecordList.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Plain value records of the database descriptor. The descriptor copies them
// out; nothing outside it holds a pointer to the stored ones.

// One row of SYS_VAR. Name is stored upper-cased and cut to 128 characters,
// StrVal cut to 255; a DateTimeVal that is not valid stands for NULL.
struct TKVDataBaseSysVar
{
    quint32 Id = 0;
    QString Name;
    qint32 IntVal = 0;
    double FloatVal = 0.0;
    QString StrVal;
    QDateTime DateTimeVal;
};

// A database alias of the options file: a name the user gave to a file.
// For a file on a database server it may name the user to log in as (its
// password is never kept here).
struct TKVDataBaseAlias
{
    QString Name;
    QString FileName;
    QString UserName{};
};

// A system update applied to the database; the version is kept as its two
// halves of the packed value major * 65536 + minor.
struct TKVDataBaseSysUpdate
{
    quint16 SysUpdMajorVersion = 0;
    quint16 SysUpdMinorVersion = 0;
    QString SysUpdVersionStr;

    quint32 Version() const { return (quint32(SysUpdMajorVersion) << 16) | SysUpdMinorVersion; }
    TKVPKey PKey() const { return KVLocalKey(Version()); }
};

// The newest package imported from one source database; an ExportDateTime
// that is not valid stands for the zero moment.
struct TKVDataBasePackageImported
{
    quint32 PackageDBId = 0;
    QString Description;
    QDateTime ExportDateTime;

    TKVPKey PKey() const { return KVLocalKey(PackageDBId); }
};

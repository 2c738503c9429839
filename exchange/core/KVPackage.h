#pragma once

#include <QDateTime>
#include <QString>
#include <QList>
#include <QStringList>
#include <QtGlobal>

class TKVConnection;
class IKVLog;

// An exchange package is a small database file of its own: ten tables of
// catalogue rows and a SYS_VAR table of service rows. This file holds what
// every writer and reader of packages shares: the table statements, the
// service row names, the check a reader applies before it trusts a file,
// and the information record with its text forms.

// Outcomes of the check, in the order they are tested.
enum TKVPackageCheck : int {
    kvpcOk = 0,
    kvpcUnsupportedVersion = 1,
    kvpcNoServiceData = 2,
    kvpcUnknownStructure = 3,
};

// The structure version a package must carry to be read.
constexpr int KVPackageMajorVersion = 1;
constexpr int KVPackageMinorVersion = 2;
constexpr int KVPackageBuildVersion = 1;

// What a reader learns from a package file.
struct TKVPackageInfo
{
    QString piPackageFile;
    quint32 piPackageDBID = 0; // 0 for a system-update package
    QString piPackageDescription;
    qint32 piDBMajorVersion = 0;
    qint32 piDBMinorVersion = 0;
    qint32 piDBBuildVersion = 0;
    bool piDBSysUpdate = false;
    qint32 piDBSysUpdateVersion = 0; // major << 16 | minor
    bool piDBSysNoIncludeInfo = false;
    QDateTime piPackageExportDateTime;
    QString piIncludeInfo;  // lines joined by CR LF
    QString piRelationInfo; // lines joined by CR LF
    qint32 piErrorCode = kvpcUnknownStructure;
    // With outcome 3: which table lacks which column, or holds it in
    // another type; empty when the tables themselves differ.
    QString piErrorDetail;
    quint32 piClassesCount = 0;
    quint32 piCasesCount = 0;
    quint32 piMakersCount = 0;
    quint32 piUnitsCount = 0;
    quint32 piBaseParamsCount = 0;
    quint32 piElementTypesCount = 0;
    quint32 piParamsCount = 0;
    quint32 piPinsCount = 0;
    quint32 piElementAnalogsCount = 0;
};

// The ten table names in the order the tables are created, and their
// CREATE TABLE statements in the same order.
const QStringList &KVPackageTableNames();
const QStringList &KVPackageTableStatements();

// Creates the ten tables in a package the connection is attached to (no
// transaction active), in one transaction.
void KVCreatePackageTables(TKVConnection &APackage);

// The Russian message of a check outcome other than 0 (the version numbers
// fill the message of outcome 1; the detail, when there is one, follows
// that of outcome 3).
QString KVPackageCheckMessage(const TKVPackageInfo &AInfo);

// Checks the package the connection is attached to, inside the transaction
// in force: the ten tables with the columns of the format (a text column
// may be shorter, more columns do no harm; a missing column or one of
// another kind gives outcome 3 with piErrorDetail naming the table and the
// column), then the service rows. Fills the outcome, the kind, the package DBID, description,
// export moment, versions, the packed update version and the no-include
// flag of AInfo. Errors of the engine pass to the caller; AInfo then keeps
// the outcome reached so far.
void KVCheckPackage(TKVConnection &APackage, TKVPackageInfo &AInfo);

// Reads a package file into AInfo: attaches APackage (detached first when
// it is attached) with AUserName to a private copy of the file
// (TKVPackageCopy), checks it and, when usable, fills the include and
// relation lines and the row counts; then detaches. An error of the engine
// is written to ALog as "Error %s in class %s", naming AFileName, never the
// copy, and leaves the outcome reached so far (3 when nothing was read).
// The file itself is only copied, never attached, so a package on a
// read-only medium reads as well. Answers whether the outcome is 0.
bool KVReadPackageInfo(TKVConnection &APackage, const QString &AFileName, const QString &AUserName,
                       TKVPackageInfo &AInfo, IKVLog *ALog);

// Text forms of readers.
QString KVPackageDateTimeText(const QDateTime &AMoment);
QString KVSysUpdateText(qint32 APackedVersion, const QString &AText);              // %d.%d; " %s "
QString KVPackageRelationText(quint32 ADBId, const QString &ADescription, const QDateTime &AMoment);
quint16 KVSysUpdateMajor(qint32 APackedVersion);
quint16 KVSysUpdateMinor(qint32 APackedVersion);
inline QString KVPackageLineBreak() { return QStringLiteral("\r\n"); }

// A row of the package information: a name and its value (may be empty).
struct TKVPackageInfoRow
{
    QString Name;
    QString Value;
};
// The general rows ("Файл пакета", "Версия БД", ...), in the order shown.
QList<TKVPackageInfoRow> KVPackageGeneralRows(const TKVPackageInfo &AInfo);
// The composition rows ("Классы:" with the count, ...).
QList<TKVPackageInfoRow> KVPackageCompositionRows(const TKVPackageInfo &AInfo);
// The lines of a CR LF joined text; an empty text has none.
QStringList KVPackageLines(const QString &AText);
// The whole information as text, each line ended by CR LF: the general
// rows, the updates it contains, those it requires, and its composition.
QString KVPackageInfoText(const TKVPackageInfo &AInfo);

/*
 * Reads a package file, which is a separate database opened through a TKVPackageCopy, into
 * TKVPackageInfo, and renders that info as rows and text. KVReadPackageInfo attaches the
 * connection and runs a read-only unit of work. Inside it, KVCheckPackage checks the tables, their
 * columns and the SYS_VAR service rows, and ReadDetails runs only when the check answered kvpcOk.
 * The format lives in KVPackageTableNames and KVPackageTableStatements, two lists matched by
 * index. KVCreatePackageTables runs those statements, and FormatColumns parses the same statements
 * to get the columns that CompareColumns requires. KVPackageInfoText joins the general rows,
 * include lines, relation lines and composition rows with KVPackageLineBreak.
 */
#include "exchange/core/KVPackage.h"

#include "core/KVProgress.h"
#include "exchange/core/KVPackageCopy.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "model/KVTypes.h"

#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSet>

namespace {

// Makes a log line from an error's message and its kind name.
QString ErrorLine(const QString &AMessage, const QString &AKind)
{
    return QStringLiteral("Error %1 in class %2").arg(AMessage, AKind);
}

// The kinds of column a package check tells apart: the merge binds values
// by these, so a package must agree with the format on them. Finer
// differences (the width of an integer, a character set) do no harm.
enum TColumnKind : int { ckInteger, ckScaled, ckFloat, ckMoment, ckText, ckBlob, ckOther };

// Length is set only for ckText; every other kind carries 0, so == compares those by kind alone.
struct TColumnType
{
    TColumnKind Kind = ckOther;
    int Length = 0; // the most characters of a text column
    bool operator==(const TColumnType &AOther) const { return Kind == AOther.Kind && Length == AOther.Length; }
};

// Text used in CompareColumns' messages. A text type shows its length, e.g. {ckText, 128} gives
// "текст до 128 символов".
QString TypeText(const TColumnType &AType)
{
    switch (AType.Kind) {
    case ckInteger:
        return QStringLiteral("целое число");
    case ckScaled:
        return QStringLiteral("число с дробной частью");
    case ckFloat:
        return QStringLiteral("число с плавающей точкой");
    case ckMoment:
        return QStringLiteral("дата и время");
    case ckText:
        return QStringLiteral("текст до %1 символов").arg(AType.Length);
    case ckBlob:
        return QStringLiteral("двоичные данные");
    default:
        return QStringLiteral("другой тип");
    }
}

// The type a column definition of the format's CREATE TABLE statements
// names ("INTEGER NOT NULL", "VARCHAR(128) CHARACTER SET WIN1251", ...).
TColumnType FormatType(const QString &ADefinition)
{
    // sized captures n of a leading CHAR(n) or VARCHAR(n); numeric captures the scale s of a
    // leading NUMERIC(p,s) or DECIMAL(p,s).
    static const QRegularExpression sized(QStringLiteral("^(?:VAR)?CHAR\\s*\\((\\d+)\\)"));
    static const QRegularExpression numeric(QStringLiteral("^(?:NUMERIC|DECIMAL)\\s*\\(\\s*\\d+\\s*,\\s*(\\d+)\\s*\\)"));
    // Trimming and upper-casing let the patterns and prefixes below match whatever the case and
    // surrounding spaces.
    const QString type = ADefinition.trimmed().toUpper();
    if (const QRegularExpressionMatch match = sized.match(type); match.hasMatch())
        return {ckText, match.captured(1).toInt()};
    // A scale of 0 counts as an integer, e.g. NUMERIC(2,0) gives ckInteger. This matches
    // StoredType, which gives an integer field with scale 0 the kind ckInteger.
    if (const QRegularExpressionMatch match = numeric.match(type); match.hasMatch())
        return {match.captured(1).toInt() == 0 ? ckInteger : ckScaled, 0};
    // Only prefixes are tested, so "INTEGER NOT NULL" gives ckInteger and "BLOB SUB_TYPE 0" gives
    // ckBlob. A definition that matches nothing gives ckOther.
    if (type.startsWith(QLatin1String("INTEGER")) || type.startsWith(QLatin1String("SMALLINT"))
        || type.startsWith(QLatin1String("BIGINT")))
        return {ckInteger, 0};
    if (type.startsWith(QLatin1String("DOUBLE PRECISION")) || type.startsWith(QLatin1String("FLOAT")))
        return {ckFloat, 0};
    if (type.startsWith(QLatin1String("TIMESTAMP")))
        return {ckMoment, 0};
    if (type.startsWith(QLatin1String("BLOB")))
        return {ckBlob, 0};
    return {};
}

// The type of a column as the engine describes it (RDB$FIELDS).
TColumnType StoredType(int AFieldType, int AScale, int ALength)
{
    // Codes are RDB$FIELD_TYPE values. An integer field with a negative scale holds fixed-point
    // numbers, e.g. type 8 with scale -2 gives ckScaled. For text, ALength is the caller's
    // character length, or the byte length when that is missing. Unlisted codes give ckOther.
    switch (AFieldType) {
    case 7:  // SMALLINT
    case 8:  // INTEGER
    case 16: // BIGINT
        return {AScale < 0 ? ckScaled : ckInteger, 0};
    case 10: // FLOAT
    case 27: // DOUBLE PRECISION
        return {ckFloat, 0};
    case 35: // TIMESTAMP
        return {ckMoment, 0};
    case 14: // CHAR
    case 37: // VARCHAR
        return {ckText, ALength};
    case 261: // BLOB
        return {ckBlob, 0};
    default:
        return {};
    }
}

// The columns of the format's table ATable, in order, with their types.
QList<QPair<QString, TColumnType>> FormatColumns(const QString &ATable)
{
    // A table the format does not name gives no columns, so nothing is required of it.
    const int index = KVPackageTableNames().indexOf(ATable);
    if (index < 0)
        return {};
    const QString statement = KVPackageTableStatements().at(index);
    // The body is the column list between the statement's first '(' and its last ')'.
    const QString body = statement.mid(statement.indexOf(QLatin1Char('(')) + 1,
                                       statement.lastIndexOf(QLatin1Char(')')) - statement.indexOf(QLatin1Char('(')) - 1);
    QList<QPair<QString, TColumnType>> columns;
    int depth = 0;
    int from = 0;
    // Splits the body at top-level commas. depth counts parentheses, so the comma inside
    // NUMERIC(2,0) does not split a definition. i runs one past the end, where a virtual ','
    // closes the last definition. For example, "ID INTEGER NOT NULL, V NUMERIC(2,0)" gives ID and
    // V.
    for (int i = 0; i <= body.size(); ++i) {
        const QChar c = i < body.size() ? body.at(i) : QLatin1Char(',');
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c != QLatin1Char(',') || depth != 0)
            continue;
        const QString definition = body.mid(from, i - from).trimmed();
        from = i + 1;
        // The column name is the text before the first space, upper-cased; a definition without a
        // space is skipped.
        const int space = definition.indexOf(QLatin1Char(' '));
        if (space > 0)
            columns.append({definition.left(space).toUpper(), FormatType(definition.mid(space + 1))});
    }
    return columns;
}

// Compares the columns of the package table AStored (the name as the file
// has it) with the format's table ATable: every column of the format must
// be there with its kind, a text column no longer than the format's; more
// columns do no harm. Answers what is wrong, or an empty text.
QString CompareColumns(TKVConnection &APackage, const QString &AStored, const QString &ATable)
{
    // Reads the package's stored columns of table AStored from the system tables. V_LENGTH prefers
    // the character length over the byte length.
    TKVQuery query(APackage,
                   QStringLiteral("SELECT RF.RDB$FIELD_NAME AS S_NAME, F.RDB$FIELD_TYPE AS V_TYPE, F.RDB$FIELD_SCALE "
                                  "AS V_SCALE, COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) AS V_LENGTH FROM "
                                  "RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                  "WHERE RF.RDB$RELATION_NAME = :VAR_TABLE"));
    query.SetText(QStringLiteral("VAR_TABLE"), AStored);
    // Stored names are trimmed and upper-cased, so they match the upper-cased names FormatColumns
    // gives.
    QHash<QString, TColumnType> stored;
    for (query.Open(); !query.Eof(); query.Next())
        stored.insert(query.AsString(QStringLiteral("S_NAME")).trimmed().toUpper(),
                      StoredType(int(query.AsInt(QStringLiteral("V_TYPE"))),
                                 int(query.AsInt(QStringLiteral("V_SCALE"))),
                                 int(query.AsInt(QStringLiteral("V_LENGTH")))));
    query.Close();
    // Checks the format's columns in order and answers the first mismatch found. Stored columns
    // the format does not have are ignored.
    for (const auto &[name, type] : FormatColumns(ATable)) {
        const auto found = stored.constFind(name);
        if (found == stored.constEnd())
            return QStringLiteral("в таблице %1 нет столбца %2").arg(ATable, name);
        // A shorter text column is accepted: stored VARCHAR(100) against the format's VARCHAR(128)
        // fits, but VARCHAR(200) does not. Every other pair must match exactly.
        const bool fits = found->Kind == ckText && type.Kind == ckText && found->Length <= type.Length;
        if (!(*found == type) && !fits)
            return QStringLiteral("в таблице %1 столбец %2 имеет тип \"%3\" вместо \"%4\"")
                .arg(ATable, name, TypeText(*found), TypeText(type));
    }
    return QString();
}

} // namespace

// Each name's index must be the index of its statement in KVPackageTableStatements, since
// FormatColumns looks statements up by that index.
const QStringList &KVPackageTableNames()
{
    static const QStringList names = {
        QStringLiteral("SYS_VAR"),   QStringLiteral("T_CLASS"),        QStringLiteral("T_CASE"),
        QStringLiteral("T_MAKER"),   QStringLiteral("T_UNIT"),         QStringLiteral("T_BASE_PARAM"),
        QStringLiteral("T_ELEMENT_TYPE"), QStringLiteral("T_PARAM"),   QStringLiteral("T_PIN"),
        QStringLiteral("T_ELEMENT_ANALOG"),
    };
    return names;
}

// Each statement must keep a column list between its first '(' and its last ')', with one "NAME
// TYPE ..." definition per top-level comma, because FormatColumns parses it that way. Changing a
// column here changes both the tables that get created and what a package must hold.
const QStringList &KVPackageTableStatements()
{
    // Only SYS_VAR, T_CLASS and T_MAKER name a character set; the other text
    // columns take none, as packages of every installation have them.
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE SYS_VAR (ID INTEGER NOT NULL, S_PARAM VARCHAR(128) CHARACTER SET WIN1251 NOT NULL, "
                       "V_INTEGER INTEGER, V_FLOAT DOUBLE PRECISION, V_STRING VARCHAR(255) CHARACTER SET WIN1251, "
                       "V_TIMESTAMP TIMESTAMP);"),
        QStringLiteral("CREATE TABLE T_CLASS (DBID INTEGER NOT NULL, ID INTEGER NOT NULL, PARENTDBID INTEGER, PARENTID "
                       "INTEGER, S_NAME VARCHAR(128) CHARACTER SET WIN1251 NOT NULL, S_DESCRIPTION VARCHAR(255) "
                       "CHARACTER SET WIN1251, ICONID INTEGER, V_FLAG INTEGER, C_TIMESTAMP TIMESTAMP, U_TIMESTAMP "
                       "TIMESTAMP);"),
        QStringLiteral("CREATE TABLE T_CASE (DBID INTEGER NOT NULL, ID INTEGER NOT NULL, S_TYPENAME VARCHAR(128) NOT "
                       "NULL, S_DESCRIPTION VARCHAR(255), V_PINCOUNT SMALLINT, V_MOUNTTYPE NUMERIC(2,0), B_IMAGE BLOB "
                       "SUB_TYPE 0, V_FLAG INTEGER, C_TIMESTAMP TIMESTAMP, U_TIMESTAMP TIMESTAMP);"),
        QStringLiteral("CREATE TABLE T_MAKER (DBID INTEGER NOT NULL, ID INTEGER NOT NULL, S_NAME VARCHAR(128) CHARACTER "
                       "SET WIN1251 NOT NULL, S_URL VARCHAR(255) CHARACTER SET WIN1251, S_DESCRIPTION VARCHAR(2048) "
                       "CHARACTER SET WIN1251, V_FLAG INTEGER, C_TIMESTAMP TIMESTAMP, U_TIMESTAMP TIMESTAMP);"),
        QStringLiteral("CREATE TABLE T_UNIT (DBID INTEGER NOT NULL, ID INTEGER NOT NULL, S_PREFIX VARCHAR(16) NOT NULL, "
                       "S_NAMEDEF VARCHAR(16), S_NAME VARCHAR(128), S_DESCRIPTION VARCHAR(255), V_FLAG INTEGER, "
                       "C_TIMESTAMP TIMESTAMP, U_TIMESTAMP TIMESTAMP);"),
        QStringLiteral("CREATE TABLE T_BASE_PARAM (DBID INTEGER NOT NULL, ID INTEGER NOT NULL, CLASSDBID INTEGER NOT "
                       "NULL, CLASSID INTEGER NOT NULL, UNITDBID INTEGER, UNITID INTEGER, S_NAME VARCHAR(128) NOT NULL, "
                       "S_DESCRIPTION VARCHAR(255), V_SELVALTYPE NUMERIC(2,0), UPID VARCHAR(16), V_FLAG INTEGER, "
                       "C_TIMESTAMP TIMESTAMP, U_TIMESTAMP TIMESTAMP);"),
        QStringLiteral("CREATE TABLE T_ELEMENT_TYPE (DBID INTEGER NOT NULL, ID INTEGER NOT NULL, CLASSDBID INTEGER NOT "
                       "NULL, CLASSID INTEGER NOT NULL, CASEDBID INTEGER, CASEID INTEGER, MAKERDBID INTEGER, MAKERID "
                       "INTEGER, S_TYPENAME VARCHAR(128) NOT NULL, S_MARKING VARCHAR(128), S_DESCRIPTION "
                       "VARCHAR(2048), B_IMAGE BLOB SUB_TYPE 0, S_DATASHEET VARCHAR(255), V_FLAG INTEGER, C_TIMESTAMP "
                       "TIMESTAMP, U_TIMESTAMP TIMESTAMP);"),
        QStringLiteral("CREATE TABLE T_PARAM (DBID INTEGER NOT NULL, ID INTEGER NOT NULL, ELEMENTTYPEDBID INTEGER NOT "
                       "NULL, ELEMENTTYPEID INTEGER NOT NULL, BASEPARAMDBID INTEGER, BASEPARAMID INTEGER, UNITDBID "
                       "INTEGER, UNITID INTEGER, S_NAME VARCHAR(128) NOT NULL, S_DESCRIPTION VARCHAR(255), V_MINVAL "
                       "DOUBLE PRECISION, V_TYPEVAL DOUBLE PRECISION, V_MAXVAL DOUBLE PRECISION, S_STRVAL "
                       "VARCHAR(255), V_BOOLVAL NUMERIC(1,0), S_TESTCOND VARCHAR(1024), UPID VARCHAR(16), V_FLAG "
                       "INTEGER, C_TIMESTAMP TIMESTAMP, U_TIMESTAMP TIMESTAMP);"),
        QStringLiteral("CREATE TABLE T_PIN (DBID INTEGER NOT NULL, ID INTEGER NOT NULL, ELEMENTTYPEDBID INTEGER NOT "
                       "NULL, ELEMENTTYPEID INTEGER NOT NULL, V_NUM SMALLINT NOT NULL, S_NAME VARCHAR(128) NOT NULL, "
                       "S_DESCRIPTION VARCHAR(255), V_ASSIGN NUMERIC(2,0), V_FLAG INTEGER, C_TIMESTAMP TIMESTAMP, "
                       "U_TIMESTAMP TIMESTAMP);"),
        QStringLiteral("CREATE TABLE T_ELEMENT_ANALOG(DBID INTEGER NOT NULL, ID INTEGER NOT NULL, PELEMENTTYPEDBID "
                       "INTEGER NOT NULL, PELEMENTTYPEID INTEGER NOT NULL, AELEMENTTYPEDBID INTEGER NOT NULL, "
                       "AELEMENTTYPEID INTEGER NOT NULL, V_FUNCTIONAL NUMERIC(1,0), V_FEATURES NUMERIC(1,0), V_CASE "
                       "NUMERIC(1,0), V_PINOUT NUMERIC(1,0), S_TEXT VARCHAR(255), V_FLAG INTEGER, C_TIMESTAMP "
                       "TIMESTAMP, U_TIMESTAMP TIMESTAMP);"),
    };
    return statements;
}

void KVCreatePackageTables(TKVConnection &APackage)
{
    // DDL runs outside the unit of work: it has no parameters and each
    // statement must be committed before the tables can be used.
    TKVTransaction &transaction = APackage.Transaction();
    transaction.Start();
    try {
        for (const QString &sql : KVPackageTableStatements())
            APackage.ExecuteImmediate(sql);
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        throw;
    }
}

// Turns the check's code into one user line, and kvpcOk into empty text. Codes not named,
// kvpcUnknownStructure among them, give the unknown-structure text, with the CompareColumns detail
// appended when one was set.
QString KVPackageCheckMessage(const TKVPackageInfo &AInfo)
{
    switch (AInfo.piErrorCode) {
    case kvpcOk:
        return {};
    case kvpcUnsupportedVersion:
        return QStringLiteral("Ошибка: Пакет версии БД %1.%2.%3 не поддерживается;")
            .arg(AInfo.piDBMajorVersion)
            .arg(AInfo.piDBMinorVersion)
            .arg(AInfo.piDBBuildVersion);
    case kvpcNoServiceData:
        return QStringLiteral("Ошибка: Не удалось прочитать служебные данные пакета;");
    default:
        if (!AInfo.piErrorDetail.isEmpty())
            return QStringLiteral("Ошибка: Неизвестная структура пакета; %1;").arg(AInfo.piErrorDetail);
        return QStringLiteral("Ошибка: Неизвестная структура пакета;");
    }
}

void KVCheckPackage(TKVConnection &APackage, TKVPackageInfo &AInfo)
{
    // Starts from kvpcUnknownStructure, so every early return over tables or columns leaves that
    // code.
    AInfo.piErrorCode = kvpcUnknownStructure;
    const QStringList names = APackage.UserTableNames();
    QSet<QString> expected;
    for (const QString &name : KVPackageTableNames())
        expected.insert(name);
    QSet<QString> found;
    // Any table the format does not name rejects the package at once; names are compared trimmed
    // and upper-cased.
    for (const QString &name : names) {
        const QString upper = name.trimmed().toUpper();
        if (!expected.contains(upper))
            return;
        found.insert(upper);
    }
    // The first test catches missing or extra tables. The second catches names that collapse to
    // one, e.g. "t_class" and "T_CLASS" with a table missing gives 10 names but a set of only 9.
    if (names.size() != expected.size() || found.size() != expected.size())
        return;
    // Every table must have the format's columns before any row is read.
    for (const QString &name : names) {
        // The query gets the name as the file has it, only trimmed; the format lookup gets it
        // upper-cased.
        const QString detail = CompareColumns(APackage, name.trimmed(), name.trimmed().toUpper());
        if (!detail.isEmpty()) {
            AInfo.piErrorDetail = detail;
            return;
        }
    }

    bool sysUpdateFound = false;
    bool packageInfoFound = false;
    bool serviceValid = false;
    bool majorFound = false, minorFound = false, buildFound = false;
    TKVQuery query(APackage, QStringLiteral("SELECT S_PARAM, V_INTEGER, V_STRING, V_TIMESTAMP FROM SYS_VAR;"));
    const TKVField fParam = query.Field(QStringLiteral("S_PARAM"));
    const TKVField fInteger = query.Field(QStringLiteral("V_INTEGER"));
    const TKVField fString = query.Field(QStringLiteral("V_STRING"));
    const TKVField fMoment = query.Field(QStringLiteral("V_TIMESTAMP"));
    for (query.Open(); !query.Eof(); query.Next()) {
        const QString name = query.AsString(fParam).trimmed().toUpper();
        // A DBSYSUPDATEINFO row marks a system update. It takes the description and the packed
        // update version, sets the DBID to 0, and counts as service data without any export
        // moment.
        if (name == QLatin1String("DBSYSUPDATEINFO")) {
            sysUpdateFound = true;
            serviceValid = true;
            AInfo.piDBSysUpdate = true;
            AInfo.piPackageDBID = 0;
            AInfo.piDBSysUpdateVersion = qint32(query.AsInt(fInteger));
            AInfo.piPackageDescription = query.AsString(fString);
        } else if (name == QLatin1String("PACKAGEINFO")) {
            // Once a system-update row is seen, later PACKAGEINFO rows are skipped. One that came
            // earlier is overridden after the loop.
            if (sysUpdateFound)
                continue;
            packageInfoFound = true;
            AInfo.piPackageDBID = query.AsUInt(fInteger);
            AInfo.piPackageDescription = query.AsString(fString);
            AInfo.piPackageExportDateTime = query.AsDateTime(fMoment);
            // PACKAGEINFO counts only with a non-zero export moment, as KVIsZeroMoment decides. A
            // later such row overwrites an earlier one.
            serviceValid = !KVIsZeroMoment(AInfo.piPackageExportDateTime);
        } else if (name == QLatin1String("MAJORVERSION")) {
            majorFound = true;
            AInfo.piDBMajorVersion = qint32(query.AsInt(fInteger));
        } else if (name == QLatin1String("MINORVERSION")) {
            minorFound = true;
            AInfo.piDBMinorVersion = qint32(query.AsInt(fInteger));
        } else if (name == QLatin1String("BUILDVERSION")) {
            buildFound = true;
            AInfo.piDBBuildVersion = qint32(query.AsInt(fInteger));
        } else if (name == QLatin1String("NOINCLUDEINFO")) {
            // NOINCLUDEINFO is set only by a positive integer value.
            AInfo.piDBSysNoIncludeInfo = query.AsInt(fInteger) > 0;
        }
    }
    query.Close();
    // A system-update row decides the kind whatever came before it.
    if (sysUpdateFound) {
        AInfo.piPackageDBID = 0;
        serviceValid = true;
    }

    // All three version rows and one kind row must be present. This is tested before the version,
    // so a missing row is reported as missing service data, not as an unsupported version.
    if (!majorFound || !minorFound || !buildFound || (!packageInfoFound && !sysUpdateFound)) {
        AInfo.piErrorCode = kvpcNoServiceData;
        return;
    }
    // Only the program's exact version is accepted, e.g. a package differing only in build number
    // is refused.
    if (AInfo.piDBMajorVersion != KVPackageMajorVersion || AInfo.piDBMinorVersion != KVPackageMinorVersion
        || AInfo.piDBBuildVersion != KVPackageBuildVersion) {
        AInfo.piErrorCode = kvpcUnsupportedVersion;
        return;
    }
    // serviceValid is false here only when the kind came from PACKAGEINFO and its export moment
    // was zero.
    AInfo.piErrorCode = serviceValid ? kvpcOk : kvpcNoServiceData;
}

namespace {

// Fills the include and relation lines and the row counts. It runs only after KVCheckPackage
// answered kvpcOk, so every table it queries exists with the format's columns.
void ReadDetails(TKVConnection &APackage, TKVPackageInfo &AInfo)
{
    QStringList include;
    QStringList relation;
    // A system update takes its include lines from every DBSYSUPDATEINCLUDE row and has no
    // relation lines. Any other package has its own line as its single include line. Its relation
    // lines come from the DBSYSUPDATERELATION and DBRELATION rows, in query order.
    if (AInfo.piDBSysUpdate) {
        TKVQuery query(APackage, QStringLiteral(
            "SELECT S_PARAM, V_INTEGER, V_STRING FROM SYS_VAR WHERE UPPER(S_PARAM) = :VAR_S_PARAM;"));
        query.SetText(QStringLiteral("VAR_S_PARAM"), QStringLiteral("DBSYSUPDATEINCLUDE"));
        for (query.Open(); !query.Eof(); query.Next())
            include << KVSysUpdateText(qint32(query.AsInt(QStringLiteral("V_INTEGER"))),
                                       query.AsString(QStringLiteral("V_STRING")));
    } else {
        include << KVPackageRelationText(AInfo.piPackageDBID, AInfo.piPackageDescription,
                                         AInfo.piPackageExportDateTime);
        TKVQuery query(APackage, QStringLiteral("SELECT S_PARAM, V_INTEGER, V_STRING, V_TIMESTAMP FROM SYS_VAR;"));
        for (query.Open(); !query.Eof(); query.Next()) {
            const QString name = query.AsString(QStringLiteral("S_PARAM")).trimmed().toUpper();
            if (name == QLatin1String("DBSYSUPDATERELATION"))
                relation << KVSysUpdateText(qint32(query.AsInt(QStringLiteral("V_INTEGER"))),
                                            query.AsString(QStringLiteral("V_STRING")));
            else if (name == QLatin1String("DBRELATION"))
                relation << KVPackageRelationText(query.AsUInt(QStringLiteral("V_INTEGER")),
                                                  query.AsString(QStringLiteral("V_STRING")),
                                                  query.AsDateTime(QStringLiteral("V_TIMESTAMP")));
        }
    }
    // The lines are joined with KVPackageLineBreak; KVPackageLines splits them back apart.
    AInfo.piIncludeInfo = include.join(KVPackageLineBreak());
    AInfo.piRelationInfo = relation.join(KVPackageLineBreak());

    // Pairs each table with the TKVPackageInfo member that receives its row count, through a
    // pointer to member.
    const std::pair<const char *, quint32 TKVPackageInfo::*> counts[] = {
        {"T_CLASS", &TKVPackageInfo::piClassesCount},
        {"T_CASE", &TKVPackageInfo::piCasesCount},
        {"T_MAKER", &TKVPackageInfo::piMakersCount},
        {"T_UNIT", &TKVPackageInfo::piUnitsCount},
        {"T_BASE_PARAM", &TKVPackageInfo::piBaseParamsCount},
        {"T_ELEMENT_TYPE", &TKVPackageInfo::piElementTypesCount},
        {"T_PARAM", &TKVPackageInfo::piParamsCount},
        {"T_PIN", &TKVPackageInfo::piPinsCount},
        {"T_ELEMENT_ANALOG", &TKVPackageInfo::piElementAnalogsCount},
    };
    for (const auto &[table, field] : counts) {
        // The table names are fixed texts of the program, never user text.
        TKVQuery query(APackage, QStringLiteral("SELECT COUNT(ID) FROM %1;").arg(QLatin1String(table)));
        query.Open();
        // COUNT(ID) counts rows with a non-null ID, and ID is NOT NULL in every format table. A
        // query with no row gives 0.
        AInfo.*field = query.Eof() ? 0 : quint32(query.Value(0).toLongLong());
    }
}

} // namespace

// Resets AInfo, so nothing from an earlier package remains, and answers true only for kvpcOk.
// EKVError raised while attaching, during the work or while detaching is written to ALog when one
// is given, not raised.
bool KVReadPackageInfo(TKVConnection &APackage, const QString &AFileName, const QString &AUserName,
                       TKVPackageInfo &AInfo, IKVLog *ALog)
{
    AInfo = TKVPackageInfo();
    AInfo.piPackageFile = AFileName;
    // The connection attaches to copy.FileName(). Logged messages pass through copy.UserText.
    const TKVPackageCopy copy(AFileName);
    const auto log = [&](const EKVError &AError) {
        if (ALog)
            ALog->AddLogLine(ErrorLine(copy.UserText(AError.Message()), AError.Kind()));
    };
    // An unreadable file is logged as EFOpenError and answers false, with no attach attempted.
    if (!copy.Valid()) {
        if (ALog)
            ALog->AddLogLine(ErrorLine(QStringLiteral("Не удалось прочитать файл %1").arg(AFileName),
                                       QStringLiteral("EFOpenError")));
        return false;
    }
    try {
        // Any earlier database on the connection is detached first, so Attach opens the package on
        // it.
        if (APackage.Connected())
            APackage.Detach();
        APackage.Attach(copy.FileName(), AUserName);
    } catch (const EKVError &e) {
        log(e);
        return false;
    }
    {
        TKVUnitOfWork work(APackage);
        // The error handler logs the error. If the check had already passed, it downgrades the
        // code to kvpcUnknownStructure, so a failing ReadDetails still answers false. A code the
        // check had set stays as it was.
        work.Run(
            TKVWorkMode::ReadOnly,
            [&](TKVWork &) {
                KVCheckPackage(APackage, AInfo);
                if (AInfo.piErrorCode == kvpcOk)
                    ReadDetails(APackage, AInfo);
            },
            [&](const EKVError &e) {
                log(e);
                if (AInfo.piErrorCode == kvpcOk)
                    AInfo.piErrorCode = kvpcUnknownStructure;
            });
        // Statements are cleared while the unit of work is still alive, before the package is
        // detached.
        work.ClearStatements();
    }
    try {
        // A failed detach is only logged; the answer still follows the check's code.
        APackage.Detach();
    } catch (const EKVError &e) {
        log(e);
    }
    return AInfo.piErrorCode == kvpcOk;
}

QString KVPackageDateTimeText(const QDateTime &AMoment)
{
    // An invalid moment shows as "30.12.1899 00:00:00".
    const QDateTime moment = AMoment.isValid() ? AMoment : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    return moment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

// The packed version holds the major number in its high 16 bits and the minor in its low 16. For
// example, 131077 gives major 2 and minor 5. The unsigned cast keeps the bits of a negative value.
quint16 KVSysUpdateMajor(qint32 APackedVersion)
{
    return quint16(quint32(APackedVersion) >> 16);
}

quint16 KVSysUpdateMinor(qint32 APackedVersion)
{
    return quint16(quint32(APackedVersion) & 0xFFFFu);
}

// For example, 131077 with text X gives `2.5; " X "`.
QString KVSysUpdateText(qint32 APackedVersion, const QString &AText)
{
    return QStringLiteral("%1.%2; \" %3 \"")
        .arg(KVSysUpdateMajor(APackedVersion))
        .arg(KVSysUpdateMinor(APackedVersion))
        .arg(AText);
}

// For example, DBID 7 with text X gives `DBID: 7; " X "; Exported: `, then the moment as
// KVPackageDateTimeText writes it.
QString KVPackageRelationText(quint32 ADBId, const QString &ADescription, const QDateTime &AMoment)
{
    return QStringLiteral("DBID: %1; \" %2 \"; Exported: %3").arg(ADBId).arg(ADescription, KVPackageDateTimeText(AMoment));
}

// Every package gets rows for its file, version, kind and description. A system update adds its
// update version and export date; any other package adds its DBID.
QList<TKVPackageInfoRow> KVPackageGeneralRows(const TKVPackageInfo &AInfo)
{
    QList<TKVPackageInfoRow> rows;
    rows.append({QStringLiteral("Файл пакета"), AInfo.piPackageFile});
    rows.append({QStringLiteral("Версия БД"), QStringLiteral("%1.%2.%3")
                                                  .arg(AInfo.piDBMajorVersion)
                                                  .arg(AInfo.piDBMinorVersion)
                                                  .arg(AInfo.piDBBuildVersion)});
    rows.append({QStringLiteral("Пакет обновления"),
                 AInfo.piDBSysUpdate ? QStringLiteral("системный") : QStringLiteral("тематический/пользовательский")});
    if (AInfo.piDBSysUpdate) {
        rows.append({QStringLiteral("Версия обновления"), QStringLiteral("%1.%2")
                                                              .arg(KVSysUpdateMajor(AInfo.piDBSysUpdateVersion))
                                                              .arg(KVSysUpdateMinor(AInfo.piDBSysUpdateVersion))});
        rows.append({QStringLiteral("Дата экспорта"), KVPackageDateTimeText(AInfo.piPackageExportDateTime)});
    } else {
        rows.append({QStringLiteral("DBID"), QString::number(AInfo.piPackageDBID)});
    }
    rows.append({QStringLiteral("Описание"), AInfo.piPackageDescription});
    // The warning row appears only for a system update whose NOINCLUDEINFO value was positive.
    if (AInfo.piDBSysUpdate && AInfo.piDBSysNoIncludeInfo)
        rows.append({QStringLiteral("Информация о пакете"), QStringLiteral("не будет включена в список импорта!")});
    return rows;
}

QList<TKVPackageInfoRow> KVPackageCompositionRows(const TKVPackageInfo &AInfo)
{
    const std::pair<const char *, quint32> counts[] = {
        {"Классы:", AInfo.piClassesCount},
        {"Корпуса:", AInfo.piCasesCount},
        {"Производители:", AInfo.piMakersCount},
        {"Единицы измерения:", AInfo.piUnitsCount},
        {"Базовые параметры:", AInfo.piBaseParamsCount},
        {"Типы элементов:", AInfo.piElementTypesCount},
        {"Параметры:", AInfo.piParamsCount},
        {"Выводы:", AInfo.piPinsCount},
        {"Аналоги элементов:", AInfo.piElementAnalogsCount},
    };
    QList<TKVPackageInfoRow> rows;
    for (const auto &[name, count] : counts)
        rows.append({QString::fromUtf8(name), QString::number(count)});
    return rows;
}

QStringList KVPackageLines(const QString &AText)
{
    // Empty text gives no lines, where split would give one empty line.
    if (AText.isEmpty())
        return {};
    return AText.split(KVPackageLineBreak());
}

QString KVPackageInfoText(const TKVPackageInfo &AInfo)
{
    const QString br = KVPackageLineBreak();
    QString text;
    // Each line adds its text and one break. Headings carry extra breaks before and after, which
    // leaves blank lines around them.
    auto line = [&](const QString &ALine) { text += ALine + br; };
    line(QStringLiteral("Общая информация") + br + br);
    for (const TKVPackageInfoRow &row : KVPackageGeneralRows(AInfo))
        line(row.Value.isEmpty() ? row.Name : row.Name + QStringLiteral(":  ") + row.Value);
    line(br + br + QStringLiteral("Пакет содержит обновления:") + br + br);
    for (const QString &include : KVPackageLines(AInfo.piIncludeInfo))
        line(include);
    line(br + br + QStringLiteral("Пакет требует наличие обновлений:") + br + br);
    for (const QString &relation : KVPackageLines(AInfo.piRelationInfo))
        line(relation);
    // Only the composition stands under its heading; the include lines
    // were given once above.
    line(br + br + QStringLiteral("Состав пакета") + br + br);
    for (const TKVPackageInfoRow &row : KVPackageCompositionRows(AInfo))
        line(row.Name + QLatin1Char(' ') + row.Value);
    return text;
}

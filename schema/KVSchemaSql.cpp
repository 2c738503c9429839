/*
 * Generates the SQL text of the database structure from static descriptions of tables, indices and
 * insert procedures. Tables() lists each table's own columns and its kind, and AllColumns adds the
 * key and bookkeeping columns the kind implies. CreateTable, Column and CreateProcedure all read
 * columns through AllColumns, so a procedure's parameter types follow the table's column types.
 * KVSchemaTableStatements yields the exception, generators, tables and indices;
 * KVSchemaRoutineStatements yields the functions, insert procedures and ID triggers, which name
 * those objects and so run after them. Each list is built once, on its first call, into a
 * function-local static.
 */
#include "schema/KVSchemaSql.h"

namespace {

// Text types. Columns without a character set take the database default
// (UTF8); WIN1251 columns refuse text the Windows Cyrillic code page cannot
// hold instead of storing it as "?".
const char *const W128 = "VARCHAR(128) CHARACTER SET WIN1251";
const char *const W255 = "VARCHAR(255) CHARACTER SET WIN1251";
const char *const W2048 = "VARCHAR(2048) CHARACTER SET WIN1251";
// Unbounded local text: the longest VARCHAR a UTF8 column can have.
const char *const LongText = "VARCHAR(8191)";

// Catalogue tables are keyed by DBID and ID and carry R_TIMESTAMP besides the common columns.
// Local tables are keyed by ID alone. Plain tables get nothing added, so their own list declares
// any ID they have.
enum class TKind { Catalogue, Local, Plain };

// One column as written into the DDL: its name and SQL type, with NOT NULL appended when NotNull
// is set.
struct TColumn
{
    const char *Name;
    const char *Type;
    bool NotNull = false;
};

struct TTable
{
    const char *Name;
    TKind Kind;
    std::vector<TColumn> Columns; // key columns first, common columns added by Kind
};

// The 21 tables, in creation order. Their names are exactly those in KVRequiredTableNames: a table
// added or renamed here must be changed there too, or new databases fail the table check.
const std::vector<TTable> &Tables()
{
    static const std::vector<TTable> tables = {
        {"T_CLASS", TKind::Catalogue, {
            {"PARENTDBID", "INTEGER"}, {"PARENTID", "INTEGER"},
            {"S_NAME", W128, true}, {"S_DESCRIPTION", W255}, {"ICONID", "INTEGER"}}},
        {"T_CASE", TKind::Catalogue, {
            {"S_TYPENAME", "VARCHAR(128)", true}, {"S_DESCRIPTION", "VARCHAR(255)"},
            {"V_PINCOUNT", "SMALLINT"}, {"V_MOUNTTYPE", "NUMERIC(2,0)"}, {"B_IMAGE", "BLOB SUB_TYPE 0"}}},
        {"T_MAKER", TKind::Catalogue, {
            {"S_NAME", W128, true}, {"S_URL", W255}, {"S_DESCRIPTION", W2048}}},
        {"T_UNIT", TKind::Catalogue, {
            {"S_PREFIX", "VARCHAR(16)", true}, {"S_NAMEDEF", "VARCHAR(16)"},
            {"S_NAME", "VARCHAR(128)"}, {"S_DESCRIPTION", "VARCHAR(255)"}}},
        {"T_BASE_PARAM", TKind::Catalogue, {
            {"CLASSDBID", "INTEGER", true}, {"CLASSID", "INTEGER", true},
            {"UNITDBID", "INTEGER"}, {"UNITID", "INTEGER"},
            {"S_NAME", "VARCHAR(128)", true}, {"S_DESCRIPTION", "VARCHAR(255)"},
            {"V_SELVALTYPE", "NUMERIC(2,0)"}, {"UPID", "VARCHAR(16)"}}},
        {"T_ELEMENT_TYPE", TKind::Catalogue, {
            {"CLASSDBID", "INTEGER", true}, {"CLASSID", "INTEGER", true},
            {"CASEDBID", "INTEGER"}, {"CASEID", "INTEGER"},
            {"MAKERDBID", "INTEGER"}, {"MAKERID", "INTEGER"},
            {"S_TYPENAME", "VARCHAR(128)", true}, {"S_MARKING", "VARCHAR(128)"},
            {"S_DESCRIPTION", "VARCHAR(2048)"}, {"B_IMAGE", "BLOB SUB_TYPE 0"},
            {"S_DATASHEET", "VARCHAR(255)"}}},
        {"T_PARAM", TKind::Catalogue, {
            {"ELEMENTTYPEDBID", "INTEGER", true}, {"ELEMENTTYPEID", "INTEGER", true},
            {"BASEPARAMDBID", "INTEGER"}, {"BASEPARAMID", "INTEGER"},
            {"UNITDBID", "INTEGER"}, {"UNITID", "INTEGER"},
            {"S_NAME", "VARCHAR(128)", true}, {"S_DESCRIPTION", "VARCHAR(255)"},
            {"V_MINVAL", "DOUBLE PRECISION"}, {"V_TYPEVAL", "DOUBLE PRECISION"}, {"V_MAXVAL", "DOUBLE PRECISION"},
            {"S_STRVAL", "VARCHAR(255)"}, {"V_BOOLVAL", "NUMERIC(1,0)"},
            {"S_TESTCOND", "VARCHAR(1024)"}, {"UPID", "VARCHAR(16)"}}},
        {"T_PIN", TKind::Catalogue, {
            {"ELEMENTTYPEDBID", "INTEGER", true}, {"ELEMENTTYPEID", "INTEGER", true},
            {"V_NUM", "SMALLINT", true}, {"S_NAME", "VARCHAR(128)", true},
            {"S_DESCRIPTION", "VARCHAR(255)"}, {"V_ASSIGN", "NUMERIC(2,0)"}}},
        {"T_ELEMENT_ANALOG", TKind::Catalogue, {
            {"PELEMENTTYPEDBID", "INTEGER", true}, {"PELEMENTTYPEID", "INTEGER", true},
            {"AELEMENTTYPEDBID", "INTEGER", true}, {"AELEMENTTYPEID", "INTEGER", true},
            {"V_FUNCTIONAL", "NUMERIC(1,0)"}, {"V_FEATURES", "NUMERIC(1,0)"},
            {"V_CASE", "NUMERIC(1,0)"}, {"V_PINOUT", "NUMERIC(1,0)"}, {"S_TEXT", "VARCHAR(255)"}}},

        {"T_STORAGE", TKind::Local, {
            {"PARENTID", "INTEGER"}, {"S_NAME", "VARCHAR(128)"}, {"S_DESCRIPTION", "VARCHAR(255)"},
            {"S_CELLLIST", LongText}, {"ICONID", "INTEGER"}}},
        {"T_ELEMENT_AVAIL", TKind::Local, {
            {"ELEMENTTYPEDBID", "INTEGER"}, {"ELEMENTTYPEID", "INTEGER"}, {"S_TYPENAME", "VARCHAR(128)"},
            {"UNITNOMDBID", "INTEGER"}, {"UNITNOMID", "INTEGER"},
            {"UNITCOUNTDBID", "INTEGER"}, {"UNITCOUNTID", "INTEGER"},
            {"STORAGEID", "INTEGER"}, {"V_COUNT_FLOAT", "DOUBLE PRECISION"}, {"V_NOMINAL", "DOUBLE PRECISION"},
            {"S_MARKING", "VARCHAR(128)"}, {"S_CELL", "VARCHAR(128)"}, {"S_TEXT", "VARCHAR(255)"}}},
        {"T_SUPPLIER", TKind::Local, {
            {"S_NAME", "VARCHAR(128)"}, {"S_ADDRESS", "VARCHAR(255)"}, {"S_PHONE", "VARCHAR(255)"},
            {"S_URL", "VARCHAR(255)"}, {"S_TEXT", LongText}}},
        {"T_ELEMENT_SUPPLIER", TKind::Local, {
            {"ELEMENTTYPEDBID", "INTEGER"}, {"ELEMENTTYPEID", "INTEGER"}, {"SUPPLIERID", "INTEGER"},
            {"V_PRICE", "DOUBLE PRECISION"}, {"S_TEXT", "VARCHAR(255)"}}},
        {"T_PROJECT", TKind::Local, {
            {"S_NAME", "VARCHAR(128)"}, {"S_DESCRIPTION", LongText},
            {"V_COUNTDEV_SCHEDULED", "INTEGER"}, {"V_COUNTDEV_COMPLETE", "INTEGER"},
            {"S_CATEGORY", "VARCHAR(255)"}, {"D_BEGIN", "TIMESTAMP"}, {"D_END", "TIMESTAMP"},
            {"F_PROGRESS", "INTEGER"}, {"ICONID", "INTEGER"}}},
        {"T_PROJECT_ITEM", TKind::Local, {
            {"PROJECTID", "INTEGER"}, {"ELEMENTTYPEDBID", "INTEGER"}, {"ELEMENTTYPEID", "INTEGER"},
            {"ELEMENTAVAILID", "INTEGER"}, {"V_COUNT_FLOAT", "DOUBLE PRECISION"}, {"S_TEXT", "VARCHAR(255)"}}},
        {"T_NOTE", TKind::Local, {
            {"V_MARKER", "SMALLINT"}, {"S_TEXT", LongText}}},
        {"T_PSP", TKind::Plain, {
            {"ID", "INTEGER", true}, {"CLASSDBID", "INTEGER"}, {"CLASSID", "INTEGER"},
            {"S_NAME", "VARCHAR(128)"}, {"V_PSUTYPE", "INTEGER"}}},
        {"T_PSP_ITEM", TKind::Plain, {
            {"ID", "INTEGER", true}, {"PSPID", "INTEGER"},
            {"BASEPARAMDBID", "INTEGER"}, {"BASEPARAMID", "INTEGER"}, {"V_SEARCHTYPE", "INTEGER"},
            {"V_FLOAT1", "DOUBLE PRECISION"}, {"V_FLOAT2", "DOUBLE PRECISION"}, {"V_STRVAL", "VARCHAR(255)"},
            {"V_LOGICVAL", "INTEGER"}, {"V_ANYVAL", "INTEGER"}}},
        {"T_FAVORITES", TKind::Local, {
            {"OBJ_TYPE", "INTEGER"}, {"OBJ_DBID", "INTEGER"}, {"OBJ_ID", "INTEGER"}, {"S_NAME", "VARCHAR(128)"}}},

        {"SYS_VAR", TKind::Plain, {
            {"ID", "INTEGER", true}, {"S_PARAM", W128, true}, {"V_INTEGER", "INTEGER"},
            {"V_FLOAT", "DOUBLE PRECISION"}, {"V_STRING", W255}, {"V_TIMESTAMP", "TIMESTAMP"}}},
        {"CFG_LOCAL", TKind::Plain, {
            {"OBJ_TYPE", "INTEGER"}, {"OBJ_DBID", "INTEGER"}, {"OBJ_ID", "INTEGER"}, {"OBJ_MODE", "INTEGER"},
            {"S_PARAM", "VARCHAR(128)", true}, {"V_PARAMID", "INTEGER"}, {"V_INTEGER", "INTEGER"}}},
    };
    return tables;
}

// Searches by name. An unknown name ends the process through qFatal, so a misspelt table in
// Procedures() shows up the first time the routine statements are built.
const TTable &Table(const char *AName)
{
    for (const TTable &table : Tables()) {
        if (qstrcmp(table.Name, AName) == 0)
            return table;
    }
    qFatal("Unknown table %s", AName);
}

// Every column of a table in order, the key and common columns included.
std::vector<TColumn> AllColumns(const TTable &ATable)
{
    // Example: T_NOTE (Local) gives ID, V_MARKER, S_TEXT, V_FLAG, C_TIMESTAMP and U_TIMESTAMP.
    // T_CLASS (Catalogue) starts with DBID and ID and ends with R_TIMESTAMP. SYS_VAR (Plain) is
    // its own list unchanged.
    std::vector<TColumn> columns;
    if (ATable.Kind == TKind::Catalogue) {
        columns.push_back({"DBID", "INTEGER", true});
        columns.push_back({"ID", "INTEGER", true});
    } else if (ATable.Kind == TKind::Local) {
        columns.push_back({"ID", "INTEGER", true});
    }
    columns.insert(columns.end(), ATable.Columns.begin(), ATable.Columns.end());
    // Catalogue and Local tables both get the flag, the creation stamp and the update stamp.
    if (ATable.Kind != TKind::Plain) {
        // T_PARAM declares its V_FLAG like every other table; its bits differ only in meaning.
        columns.push_back({"V_FLAG", "INTEGER"});
        columns.push_back({"C_TIMESTAMP", "TIMESTAMP"});
        columns.push_back({"U_TIMESTAMP", "TIMESTAMP"});
    }
    if (ATable.Kind == TKind::Catalogue)
        columns.push_back({"R_TIMESTAMP", "TIMESTAMP"});
    return columns;
}

// Builds a fresh AllColumns list on each call. An unknown name ends the process through qFatal, so
// every procedure input must name a real column, key and common columns included.
TColumn Column(const TTable &ATable, const QString &AName)
{
    for (const TColumn &column : AllColumns(ATable)) {
        if (QLatin1String(column.Name) == AName)
            return column;
    }
    qFatal("Unknown column %s.%s", ATable.Name, qPrintable(AName));
}

QString CreateTable(const TTable &ATable)
{
    QStringList lines;
    for (const TColumn &column : AllColumns(ATable)) {
        lines << QStringLiteral("  %1 %2%3").arg(QLatin1String(column.Name), QLatin1String(column.Type),
                                                   column.NotNull ? QStringLiteral(" NOT NULL") : QString());
    }
    const QString name = QLatin1String(ATable.Name);
    // CFG_LOCAL is the only table without a primary key: it is Plain and declares no ID. T_NOTE,
    // for example, ends with CONSTRAINT PK_T_NOTE PRIMARY KEY (ID).
    if (ATable.Kind == TKind::Catalogue)
        lines << QStringLiteral("  CONSTRAINT PK_%1 PRIMARY KEY (DBID, ID)").arg(name);
    else if (name != QLatin1String("CFG_LOCAL"))
        lines << QStringLiteral("  CONSTRAINT PK_%1 PRIMARY KEY (ID)").arg(name);
    return QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(name, lines.join(QStringLiteral(",\n")));
}

// Indices on every reference the program searches by: the children of a
// class or storage place, the rows of an owner, the delete tests that ask
// whether anything still refers to a row.
struct TIndex
{
    const char *Name;
    const char *Table;
    const char *Columns;
    // Adds UNIQUE to the statement. Only UNQ_T_PSP_ITEM sets it, which allows one condition per
    // base parameter in a search profile.
    bool Unique = false;
};

// Created only with a new database, through KVSchemaTableStatements. Unlike the expression
// indices, these are never checked for or added to an existing database.
const std::vector<TIndex> &Indices()
{
    static const std::vector<TIndex> indices = {
        {"IDX_T_CLASS_PARENT", "T_CLASS", "PARENTDBID, PARENTID"},
        {"IDX_T_BASE_PARAM_CLASS", "T_BASE_PARAM", "CLASSDBID, CLASSID"},
        {"IDX_T_BASE_PARAM_UNIT", "T_BASE_PARAM", "UNITDBID, UNITID"},
        {"IDX_T_ELEMENT_TYPE_CLASS", "T_ELEMENT_TYPE", "CLASSDBID, CLASSID"},
        {"IDX_T_ELEMENT_TYPE_CASE", "T_ELEMENT_TYPE", "CASEDBID, CASEID"},
        {"IDX_T_ELEMENT_TYPE_MAKER", "T_ELEMENT_TYPE", "MAKERDBID, MAKERID"},
        {"IDX_T_PARAM_ELEMENT_TYPE", "T_PARAM", "ELEMENTTYPEDBID, ELEMENTTYPEID"},
        {"IDX_T_PARAM_BASE_PARAM", "T_PARAM", "BASEPARAMDBID, BASEPARAMID"},
        {"IDX_T_PARAM_UNIT", "T_PARAM", "UNITDBID, UNITID"},
        {"IDX_T_PIN_ELEMENT_TYPE", "T_PIN", "ELEMENTTYPEDBID, ELEMENTTYPEID"},
        {"IDX_T_ELEMENT_ANALOG_P", "T_ELEMENT_ANALOG", "PELEMENTTYPEDBID, PELEMENTTYPEID"},
        {"IDX_T_ELEMENT_ANALOG_A", "T_ELEMENT_ANALOG", "AELEMENTTYPEDBID, AELEMENTTYPEID"},
        {"IDX_T_STORAGE_PARENT", "T_STORAGE", "PARENTID"},
        {"IDX_T_ELEMENT_AVAIL_ET", "T_ELEMENT_AVAIL", "ELEMENTTYPEDBID, ELEMENTTYPEID"},
        {"IDX_T_ELEMENT_AVAIL_STORAGE", "T_ELEMENT_AVAIL", "STORAGEID"},
        {"IDX_T_ELEMENT_AVAIL_UNITNOM", "T_ELEMENT_AVAIL", "UNITNOMDBID, UNITNOMID"},
        {"IDX_T_ELEMENT_AVAIL_UNITCOUNT", "T_ELEMENT_AVAIL", "UNITCOUNTDBID, UNITCOUNTID"},
        {"IDX_T_ELEMENT_SUPPLIER_ET", "T_ELEMENT_SUPPLIER", "ELEMENTTYPEDBID, ELEMENTTYPEID"},
        {"IDX_T_ELEMENT_SUPPLIER_SUP", "T_ELEMENT_SUPPLIER", "SUPPLIERID"},
        {"IDX_T_PROJECT_ITEM_PROJECT", "T_PROJECT_ITEM", "PROJECTID"},
        {"IDX_T_PROJECT_ITEM_ET", "T_PROJECT_ITEM", "ELEMENTTYPEDBID, ELEMENTTYPEID"},
        {"IDX_T_PROJECT_ITEM_AVAIL", "T_PROJECT_ITEM", "ELEMENTAVAILID"},
        {"IDX_T_PSP_CLASS", "T_PSP", "CLASSDBID, CLASSID"},
        {"UNQ_T_PSP_ITEM", "T_PSP_ITEM", "PSPID, BASEPARAMDBID, BASEPARAMID", true},
        {"IDX_T_PSP_ITEM_BASE_PARAM", "T_PSP_ITEM", "BASEPARAMDBID, BASEPARAMID"},
        {"IDX_SYS_VAR_PARAM", "SYS_VAR", "S_PARAM"},
        {"IDX_CFG_LOCAL_OBJ", "CFG_LOCAL", "OBJ_TYPE, OBJ_DBID, OBJ_ID, OBJ_MODE"},
        {"IDX_CFG_LOCAL_PARAM", "CFG_LOCAL", "S_PARAM"},
    };
    return indices;
}

} // namespace

const std::vector<TKVExpressionIndex> &KVSchemaExpressionIndices()
{
    // Used both when a database is created and by KVEnsureSchemaAdditions, which looks each one up
    // by name. The fourth member set to true marks Expression as a column list; without it,
    // Expression is a computed expression.
    static const std::vector<TKVExpressionIndex> indices = {
        {QStringLiteral("IDX_T_ELEMENT_TYPE_UPNAME"), QStringLiteral("T_ELEMENT_TYPE"),
         QStringLiteral("UPPER(S_TYPENAME)")},
        // The numeric conditions of the parametric search (a value of a base
        // parameter equal to, at least, at most or between bounds, tested on
        // the minimum, typical and maximum value) are each answered by a
        // range of these, so that only the passing parameter rows are read.
        {QStringLiteral("IDX_T_PARAM_BP_MINVAL"), QStringLiteral("T_PARAM"),
         QStringLiteral("BASEPARAMDBID, BASEPARAMID, V_MINVAL"), true},
        {QStringLiteral("IDX_T_PARAM_BP_TYPEVAL"), QStringLiteral("T_PARAM"),
         QStringLiteral("BASEPARAMDBID, BASEPARAMID, V_TYPEVAL"), true},
        {QStringLiteral("IDX_T_PARAM_BP_MAXVAL"), QStringLiteral("T_PARAM"),
         QStringLiteral("BASEPARAMDBID, BASEPARAMID, V_MAXVAL"), true},
        // The conditions of a search that must all hold are tested per
        // found element type on its row of one base parameter.
        {QStringLiteral("IDX_T_PARAM_ET_BP"), QStringLiteral("T_PARAM"),
         QStringLiteral("ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID"), true},
    };
    return indices;
}

QString KVExpressionIndexStatement(const TKVExpressionIndex &AIndex)
{
    // Example: IDX_T_ELEMENT_TYPE_UPNAME gives CREATE INDEX IDX_T_ELEMENT_TYPE_UPNAME ON
    // T_ELEMENT_TYPE COMPUTED BY (UPPER(S_TYPENAME)), while IDX_T_PARAM_BP_MINVAL gives a plain
    // index on its three columns.
    if (AIndex.Columns)
        return QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(AIndex.Name, AIndex.Table, AIndex.Expression);
    return QStringLiteral("CREATE INDEX %1 ON %2 COMPUTED BY (%3)").arg(AIndex.Name, AIndex.Table, AIndex.Expression);
}

namespace {

// Insert procedures: the table, then the inputs in the order the callers
// pass them. Catalogue procedures also return the database's DBID.
struct TProcedure
{
    const char *Name;
    const char *Table;
    // Column names. Each one becomes, in this order, an input I_<name> of that column's type and a
    // column of the INSERT.
    QStringList Inputs;
};

// Splits on spaces and drops empty parts, so doubled spaces between the names do no harm.
QStringList Names(const char *AList)
{
    return QString::fromLatin1(AList).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Tables without an entry here (T_PSP_ITEM, T_FAVORITES, SYS_VAR, CFG_LOCAL) get no insert
// procedure. INSERT_PSP lists no V_FLAG or C_TIMESTAMP because T_PSP is Plain and has no such
// columns; naming one would end in qFatal.
const std::vector<TProcedure> &Procedures()
{
    static const std::vector<TProcedure> procedures = {
        {"INSERT_CLASS", "T_CLASS", Names("PARENTDBID PARENTID S_NAME S_DESCRIPTION ICONID V_FLAG C_TIMESTAMP")},
        {"INSERT_CASE", "T_CASE", Names("S_TYPENAME S_DESCRIPTION V_PINCOUNT V_MOUNTTYPE B_IMAGE V_FLAG C_TIMESTAMP")},
        {"INSERT_MAKER", "T_MAKER", Names("S_NAME S_URL S_DESCRIPTION V_FLAG C_TIMESTAMP")},
        {"INSERT_UNIT", "T_UNIT", Names("S_PREFIX S_NAMEDEF S_NAME S_DESCRIPTION V_FLAG C_TIMESTAMP")},
        {"INSERT_BASE_PARAM", "T_BASE_PARAM",
         Names("CLASSDBID CLASSID UNITDBID UNITID S_NAME S_DESCRIPTION V_SELVALTYPE UPID V_FLAG C_TIMESTAMP")},
        {"INSERT_ELEMENT_TYPE", "T_ELEMENT_TYPE",
         Names("CLASSDBID CLASSID CASEDBID CASEID MAKERDBID MAKERID S_TYPENAME S_MARKING S_DESCRIPTION B_IMAGE "
               "S_DATASHEET V_FLAG C_TIMESTAMP")},
        {"INSERT_PARAM", "T_PARAM",
         Names("ELEMENTTYPEDBID ELEMENTTYPEID BASEPARAMDBID BASEPARAMID UNITDBID UNITID S_NAME S_DESCRIPTION "
               "V_MINVAL V_TYPEVAL V_MAXVAL S_STRVAL V_BOOLVAL S_TESTCOND UPID V_FLAG C_TIMESTAMP")},
        {"INSERT_PIN", "T_PIN",
         Names("ELEMENTTYPEDBID ELEMENTTYPEID V_NUM S_NAME S_DESCRIPTION V_ASSIGN V_FLAG C_TIMESTAMP")},
        {"INSERT_ELEMENT_ANALOG", "T_ELEMENT_ANALOG",
         Names("PELEMENTTYPEDBID PELEMENTTYPEID AELEMENTTYPEDBID AELEMENTTYPEID V_FUNCTIONAL V_FEATURES V_CASE "
               "V_PINOUT S_TEXT V_FLAG C_TIMESTAMP")},
        {"INSERT_STORAGE", "T_STORAGE", Names("PARENTID S_NAME S_DESCRIPTION S_CELLLIST ICONID V_FLAG C_TIMESTAMP")},
        {"INSERT_ELEMENT_AVAIL", "T_ELEMENT_AVAIL",
         Names("ELEMENTTYPEDBID ELEMENTTYPEID UNITNOMDBID UNITNOMID UNITCOUNTDBID UNITCOUNTID STORAGEID S_TYPENAME "
               "V_COUNT_FLOAT V_NOMINAL S_MARKING S_CELL S_TEXT V_FLAG C_TIMESTAMP")},
        {"INSERT_SUPPLIER", "T_SUPPLIER", Names("S_NAME S_ADDRESS S_PHONE S_URL S_TEXT V_FLAG C_TIMESTAMP")},
        {"INSERT_ELEMENT_SUPPLIER", "T_ELEMENT_SUPPLIER",
         Names("ELEMENTTYPEDBID ELEMENTTYPEID SUPPLIERID V_PRICE S_TEXT V_FLAG C_TIMESTAMP")},
        {"INSERT_PROJECT", "T_PROJECT",
         Names("S_NAME S_DESCRIPTION V_COUNTDEV_SCHEDULED V_COUNTDEV_COMPLETE S_CATEGORY D_BEGIN D_END F_PROGRESS "
               "ICONID V_FLAG C_TIMESTAMP")},
        {"INSERT_PROJECT_ITEM", "T_PROJECT_ITEM",
         Names("PROJECTID ELEMENTTYPEDBID ELEMENTTYPEID ELEMENTAVAILID V_COUNT_FLOAT S_TEXT V_FLAG C_TIMESTAMP")},
        {"INSERT_NOTE", "T_NOTE", Names("V_MARKER S_TEXT V_FLAG C_TIMESTAMP")},
        {"INSERT_PSP", "T_PSP", Names("CLASSDBID CLASSID S_NAME V_PSUTYPE")},
    };
    return procedures;
}

QString GeneratorName(const char *ATable)
{
    // Example: T_CLASS gives GEN_T_CLASS_ID. KVSchemaGenerators, CreateProcedure and
    // CreateIdTrigger all build generator names here, so the names agree.
    return QStringLiteral("GEN_%1_ID").arg(QLatin1String(ATable));
}

// The procedure takes the next number of the table's generator, skipping
// numbers already taken (rows written with explicit keys by package import or
// by bulk loads), so the key it returns is always new.
QString CreateProcedure(const TProcedure &AProcedure)
{
    const TTable &table = Table(AProcedure.Table);
    const bool catalogue = table.Kind == TKind::Catalogue;
    const QString tableName = QLatin1String(table.Name);
    const QString generator = GeneratorName(table.Name);
    QStringList inputs, columns, values;
    for (const QString &name : AProcedure.Inputs) {
        inputs << QStringLiteral("  I_%1 %2").arg(name, QLatin1String(Column(table, name).Type));
        columns << name;
        values << QStringLiteral(":I_%1").arg(name);
    }
    // Catalogue procedures return O_DBID before O_ID, as in RETURNS (O_DBID INTEGER, O_ID
    // INTEGER); the others return only O_ID.
    QString sql = QStringLiteral("CREATE PROCEDURE %1 (\n%2\n)\nRETURNS (%3O_ID INTEGER)\nAS\nBEGIN\n")
                      .arg(QLatin1String(AProcedure.Name), inputs.join(QStringLiteral(",\n")),
                           catalogue ? QStringLiteral("O_DBID INTEGER, ") : QString());
    QString keyTest = QStringLiteral("ID = :O_ID");
    if (catalogue) {
        // The DBID comes from the SYS_VAR row named DBID with the highest ID. When that gives
        // NULL, or no such row exists, E_KV_NO_DBID aborts the insert.
        sql += QStringLiteral(
            "  O_DBID = NULL;\n"
            "  SELECT FIRST 1 V_INTEGER FROM SYS_VAR WHERE S_PARAM = 'DBID' ORDER BY ID DESC INTO :O_DBID;\n"
            "  IF (O_DBID IS NULL) THEN EXCEPTION E_KV_NO_DBID;\n");
        keyTest = QStringLiteral("DBID = :O_DBID AND ID = :O_ID");
        columns.prepend(QStringLiteral("DBID"));
        values.prepend(QStringLiteral(":O_DBID"));
    }
    // ID goes just after DBID, or first, in step with :O_ID in values. Example, INSERT_NOTE:
    // INSERT INTO T_NOTE (ID, V_MARKER, S_TEXT, V_FLAG, C_TIMESTAMP) VALUES (:O_ID, :I_V_MARKER,
    // :I_S_TEXT, :I_V_FLAG, :I_C_TIMESTAMP).
    columns.insert(catalogue ? 1 : 0, QStringLiteral("ID"));
    values.insert(catalogue ? 1 : 0, QStringLiteral(":O_ID"));
    // The generator is stepped until the key is free. If rows 5 and 6 were written with explicit
    // keys while the generator stood at 4, the procedure tries 5 and 6 and inserts 7. Generator
    // steps are not undone by a rollback, so a failed insert still uses up its numbers.
    sql += QStringLiteral(
        "  O_ID = GEN_ID(%1, 1);\n"
        "  WHILE (EXISTS (SELECT 1 FROM %2 WHERE %3)) DO\n"
        "    O_ID = GEN_ID(%1, 1);\n"
        "  INSERT INTO %2 (%4)\n  VALUES (%5);\nEND")
               .arg(generator, tableName, keyTest, columns.join(QStringLiteral(", ")),
                    values.join(QStringLiteral(", ")));
    return sql;
}

// Rows inserted with ID NULL or without ID: search profile conditions,
// prices written by the price-list import, system variables.
const char *const NumberedOnInsert[] = {"SYS_VAR", "T_PSP_ITEM", "T_ELEMENT_SUPPLIER"};

QString CreateIdTrigger(const char *ATable)
{
    // Example: SYS_VAR gives the trigger SYS_VAR_BI, numbering with GEN_SYS_VAR_ID. An ID given
    // explicitly is kept and does not move the generator; KVSyncGenerators can bring the generator
    // up to it later.
    return QStringLiteral(
               "CREATE TRIGGER %1_BI FOR %1 ACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n"
               "  IF (NEW.ID IS NULL) THEN\n    NEW.ID = GEN_ID(%2, 1);\nEND")
        .arg(QLatin1String(ATable), GeneratorName(ATable));
}

} // namespace

const std::vector<TKVGeneratorOf> &KVSchemaGenerators()
{
    // Every table except CFG_LOCAL and T_FAVORITES gets one generator, 19 in all, in the order of
    // Tables(). This list drives both the CREATE GENERATOR statements and KVSyncGenerators, which
    // reads MAX(ID) of each table listed, so every listed table must have an ID column.
    static const std::vector<TKVGeneratorOf> generators = [] {
        std::vector<TKVGeneratorOf> list;
        for (const TTable &table : Tables()) {
            const QString name = QLatin1String(table.Name);
            if (name == QLatin1String("CFG_LOCAL") || name == QLatin1String("T_FAVORITES"))
                continue;
            list.push_back({GeneratorName(table.Name), name});
        }
        return list;
    }();
    return generators;
}

const QStringList &KVSchemaTableStatements()
{
    // The order is the exception, the generators, the tables, the plain indices and then the
    // expression indices; each index statement needs its table earlier in the list.
    static const QStringList statements = [] {
        QStringList list;
        // The catalogue insert procedures raise this exception, so it must exist before
        // KVSchemaRoutineStatements runs.
        list << QStringLiteral("CREATE EXCEPTION E_KV_NO_DBID 'В таблице SYS_VAR нет переменной DBID'");
        for (const TKVGeneratorOf &generator : KVSchemaGenerators())
            list << QStringLiteral("CREATE GENERATOR %1").arg(generator.Generator);
        for (const TTable &table : Tables())
            list << CreateTable(table);
        for (const TIndex &index : Indices()) {
            list << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(index.Unique ? QStringLiteral("UNIQUE ") : QString(), QLatin1String(index.Name),
                             QLatin1String(index.Table), QLatin1String(index.Columns));
        }
        for (const TKVExpressionIndex &index : KVSchemaExpressionIndices())
            list << KVExpressionIndexStatement(index);
        return list;
    }();
    return statements;
}

const QStringList &KVSchemaRoutineStatements()
{
    static const QStringList statements = [] {
        QStringList list;
        // The pattern the program compares with is upper-cased by the program
        // itself; UPPER of a UTF8 text covers Cyrillic letters, Ё included.
        list << QStringLiteral(
                    "CREATE FUNCTION UPCASE (I_TEXT VARCHAR(%1))\nRETURNS VARCHAR(%1)\nDETERMINISTIC\nAS\n"
                    "BEGIN\n  RETURN UPPER(:I_TEXT);\nEND")
                    .arg(KVUpcaseTextLength);
        // 1 when every bit of the mask is set in the value; a NULL value has no bits.
        list << QStringLiteral(
            "CREATE FUNCTION UDF_KVF_GETBIT (I_VALUE INTEGER, I_MASK INTEGER)\nRETURNS INTEGER\nDETERMINISTIC\nAS\n"
            "BEGIN\n"
            "  IF (BIN_AND(COALESCE(:I_VALUE, 0), COALESCE(:I_MASK, 0)) = COALESCE(:I_MASK, 0)) THEN\n"
            "    RETURN 1;\n"
            "  RETURN 0;\nEND");
        // The procedures follow the functions and come before the triggers; both name generators,
        // tables and the exception created by the earlier statement list.
        for (const TProcedure &procedure : Procedures())
            list << CreateProcedure(procedure);
        for (const char *table : NumberedOnInsert)
            list << CreateIdTrigger(table);
        return list;
    }();
    return statements;
}

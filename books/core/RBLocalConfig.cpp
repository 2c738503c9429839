/*
 * Reads and writes a book window's arrangement in CFG_LOCAL. Each statement is built from the key:
 * an owner or mode part that is present becomes a parameter, and one that is absent is compared or
 * stored as NULL. BindKey binds exactly the parameters that the text asks for, so the text and the
 * binding must come from the same key. RBW and RBH rows hold the height and width, and each CW row
 * holds one column width, with the column number in V_PARAMID. Loading fills a copy and commits it
 * only on success; saving writes every row inside one Write unit.
 */
#include "books/core/RBLocalConfig.h"

#include "core/dmMain.h"

namespace {

const QString SRBW = QStringLiteral("RBW");
const QString SRBH = QStringLiteral("RBH");
const QString SCW = QStringLiteral("CW");

// Example: ("OBJ_ID", true) gives "OBJ_ID = :VAR_OBJ_ID" and ("OBJ_ID", false) gives "OBJ_ID IS
// NULL", because a comparison with NULL never matches in SQL.
QString Condition(const char *AColumn, bool APresent)
{
    const QString column = QLatin1String(AColumn);
    return APresent ? QStringLiteral("%1 = :VAR_%1").arg(column) : QStringLiteral("%1 IS NULL").arg(column);
}

QString Value(const char *AColumn, bool APresent)
{
    return APresent ? QStringLiteral(":VAR_%1").arg(QLatin1String(AColumn)) : QStringLiteral("NULL");
}

// UPDATE OR INSERT updates the row that is equal on every MATCHING column, or inserts a new one.
// OBJ_MODE is matched only with MatchMode, so otherwise a save in another mode overwrites the row
// and sets its mode. V_PARAMID is matched only for column rows, so each column number gets its own
// row, while RBW and RBH have one row each.
QString SaveSql(const TKVLocalConfigKey &AKey, bool AColumn)
{
    QString matching = QStringLiteral("OBJ_TYPE, OBJ_DBID, OBJ_ID");
    if (AKey.MatchMode)
        matching += QStringLiteral(", OBJ_MODE");
    matching += QStringLiteral(", S_PARAM");
    if (AColumn)
        matching += QStringLiteral(", V_PARAMID");
    return QStringLiteral("UPDATE OR INSERT INTO CFG_LOCAL (OBJ_TYPE, OBJ_DBID, OBJ_ID, OBJ_MODE, S_PARAM, "
                          "V_PARAMID, V_INTEGER) VALUES (:VAR_OBJ_TYPE, %1, %2, %3, :VAR_S_PARAM, %4, "
                          ":VAR_V_INTEGER) MATCHING (%5)")
        .arg(Value("OBJ_DBID", AKey.ObjDBId.has_value()), Value("OBJ_ID", AKey.ObjId.has_value()),
             Value("OBJ_MODE", AKey.ObjMode.has_value()),
             AColumn ? QStringLiteral(":VAR_V_PARAMID") : QStringLiteral("NULL"), matching);
}

// Key parts are bound as signed 32-bit integers; absent parts are left unbound, to match the NULL
// written into the text.
void BindKey(TKVQuery &AQuery, const TKVLocalConfigKey &AKey)
{
    AQuery.SetInt(QStringLiteral("VAR_OBJ_TYPE"), AKey.ObjType);
    if (AKey.ObjDBId)
        AQuery.SetInt(QStringLiteral("VAR_OBJ_DBID"), qint32(*AKey.ObjDBId));
    if (AKey.ObjId)
        AQuery.SetInt(QStringLiteral("VAR_OBJ_ID"), qint32(*AKey.ObjId));
    if (AKey.ObjMode)
        AQuery.SetInt(QStringLiteral("VAR_OBJ_MODE"), *AKey.ObjMode);
}

} // namespace

QString KVLocalConfigSelectSql(const TKVLocalConfigKey &AKey)
{
    return QStringLiteral("SELECT S_PARAM, V_PARAMID, V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = :VAR_OBJ_TYPE "
                          "AND %1 AND %2 AND %3")
        .arg(Condition("OBJ_DBID", AKey.ObjDBId.has_value()), Condition("OBJ_ID", AKey.ObjId.has_value()),
             Condition("OBJ_MODE", AKey.ObjMode.has_value()));
}

QString KVLocalConfigSizeSaveSql(const TKVLocalConfigKey &AKey)
{
    return SaveSql(AKey, false);
}

QString KVLocalConfigColumnSaveSql(const TKVLocalConfigKey &AKey)
{
    return SaveSql(AKey, true);
}

bool KVLoadRBLocalConfig(TdmMain &ADm, const TKVLocalConfigKey &AKey, int AColumnCount,
                         TKVRBLocalConfig &AConfig)
{
    // Returns false before any query when there is no connection or the option is off.
    if (!ADm.GetDBConnected() || !ADm.Options().LocalConfig)
        return false;
    // Working on a copy keeps AConfig unchanged if the read fails part way.
    TKVRBLocalConfig loaded = AConfig;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(KVLocalConfigSelectSql(AKey));
        BindKey(query, AKey);
        for (query.Open(); !query.Eof(); query.Next()) {
            const QString name = query.AsString(QStringLiteral("S_PARAM"));
            const int value = int(query.AsInt(QStringLiteral("V_INTEGER")));
            // Names are compared without regard to case; a later row with the same name overwrites
            // an earlier one.
            if (name.compare(SRBW, Qt::CaseInsensitive) == 0) {
                loaded.Width = value;
                loaded.SizeStored = true;
            } else if (name.compare(SRBH, Qt::CaseInsensitive) == 0) {
                loaded.Height = value;
                loaded.SizeStored = true;
            } else if (name.compare(SCW, Qt::CaseInsensitive) == 0
                       && !query.IsNull(QStringLiteral("V_PARAMID"))) {
                const qint64 column = query.AsInt(QStringLiteral("V_PARAMID"));
                // Example with AColumnCount 3: column numbers 0, 1 and 2 are kept and 3 or -1 are
                // dropped; a stored width of 650 is used as 500.
                if (column >= 0 && column < AColumnCount)
                    loaded.ColumnWidths.insert(int(column), qMin(value, KVMaxColumnWidth));
            }
        }
        query.Close();
    });
    if (ok)
        AConfig = loaded;
    return ok;
}

bool KVSaveRBLocalConfig(TdmMain &ADm, const TKVLocalConfigKey &AKey, int AWidth, int AHeight,
                         const QList<int> &AColumnWidths)
{
    // Unlike loading, a save is also blocked by the forced read-only option and by a read-only
    // current database.
    if (!ADm.GetDBConnected() || !ADm.Options().LocalConfig || ADm.Options().ReadOnlyInForce
        || ADm.GetCurrentDBReadOnly())
        return false;
    return ADm.MainWork().Write([&](TKVWork &AWork) {
        TKVQuery &size = AWork.Query(KVLocalConfigSizeSaveSql(AKey));
        const std::pair<QString, int> sizes[] = {{SRBW, AWidth}, {SRBH, AHeight}};
        for (const auto &entry : sizes) {
            // The same statement serves both size rows, so its parameters are cleared and the key
            // is bound again for each row.
            size.ClearParams();
            BindKey(size, AKey);
            size.SetText(QStringLiteral("VAR_S_PARAM"), entry.first);
            size.SetInt(QStringLiteral("VAR_V_INTEGER"), entry.second);
            size.Execute();
            size.Close();
        }
        TKVQuery &column = AWork.Query(KVLocalConfigColumnSaveSql(AKey));
        // Column i is stored under V_PARAMID i; stored rows for columns beyond the list's length
        // are not touched.
        for (int i = 0; i < AColumnWidths.size(); ++i) {
            column.ClearParams();
            BindKey(column, AKey);
            column.SetText(QStringLiteral("VAR_S_PARAM"), SCW);
            column.SetInt(QStringLiteral("VAR_V_PARAMID"), i);
            column.SetInt(QStringLiteral("VAR_V_INTEGER"), AColumnWidths.at(i));
            column.Execute();
            column.Close();
        }
    });
}

#include "search/core/ParamSearchEngine.h"

#include "catalogue/core/ElementTypeBook.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "model/CatalogueEnums.h"

#include <QSet>

namespace {

// The positions of the conditions the search uses: the first one of each
// base parameter.
std::vector<int> UsedConditions(const TKVParamSearchList &AConditions)
{
    std::vector<int> used;
    for (int i = 0; i < AConditions.Count(); ++i) {
        const TKVParamSearchData &data = AConditions.Items(i);
        if (AConditions.FindIndexByPKey(data.BaseParamDBId, data.BaseParamId) == i)
            used.push_back(i);
    }
    return used;
}

QString Name(const char *APrefix, int AIndex)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(APrefix)).arg(AIndex);
}

QString NumericTest(const QString &AOperator, int AIndex)
{
    QString test;
    for (const char *column : {"V_MINVAL", "V_TYPEVAL", "V_MAXVAL"}) {
        if (!test.isEmpty())
            test += QStringLiteral(" OR ");
        test += QStringLiteral("TPR.%1 %2 :%3").arg(QLatin1String(column), AOperator, Name("VAR_F1", AIndex));
    }
    return test;
}

// The test of one parameter row against condition AIndex.
QString ValueTest(const TKVParamSearchData &AData, int AIndex)
{
    switch (AData.SearchType) {
    case pstNumeric:
        return NumericTest(QStringLiteral("="), AIndex);
    case pstGoENumeric:
        return NumericTest(QStringLiteral(">="), AIndex);
    case pstLoENumeric:
        return NumericTest(QStringLiteral("<="), AIndex);
    case pstNumericInRange: {
        QString test;
        for (const char *column : {"V_MINVAL", "V_TYPEVAL", "V_MAXVAL"}) {
            if (!test.isEmpty())
                test += QStringLiteral(" OR ");
            test += QStringLiteral("TPR.%1 BETWEEN :%2 AND :%3")
                        .arg(QLatin1String(column), Name("VAR_F1", AIndex), Name("VAR_F2", AIndex));
        }
        return test;
    }
    case pstSubString:
        // An empty text finds nothing.
        if (AData.StrVal.isEmpty())
            return QStringLiteral("1 = 0");
        return QStringLiteral("TPR.S_STRVAL CONTAINING :%1").arg(Name("VAR_S", AIndex));
    case pstLogic:
        return AData.LogicVal ? QStringLiteral("TPR.V_BOOLVAL > 0") : QStringLiteral("TPR.V_BOOLVAL <= 0");
    case pstAny:
        return QStringLiteral("TPR.V_MINVAL IS NOT NULL OR TPR.V_TYPEVAL IS NOT NULL OR TPR.V_MAXVAL IS NOT NULL "
                              "OR TPR.V_BOOLVAL IS NOT NULL OR TPR.S_STRVAL <> ''");
    }
    return QStringLiteral("1 = 0");
}

QString KeyTest(int AIndex)
{
    return QStringLiteral("TPR.BASEPARAMDBID = :%1 AND TPR.BASEPARAMID = :%2")
        .arg(Name("VAR_BPDBID", AIndex), Name("VAR_BPID", AIndex));
}

} // namespace

QString KVParamSearchSql(const TKVParamSearchList &AConditions)
{
    const std::vector<int> used = UsedConditions(AConditions);
    QString where;
    QString which;
    for (int i : used) {
        if (!where.isEmpty())
            where += QStringLiteral(" OR ");
        where += QStringLiteral("(%1 AND (%2))").arg(KeyTest(i), ValueTest(AConditions.Items(i), i));
        which += QStringLiteral(" WHEN %1 THEN %2").arg(KeyTest(i)).arg(i);
    }
    if (where.isEmpty())
        where = QStringLiteral("1 = 0");
    // The rows are those of the class's base parameters, so they belong to
    // the element types of the class.
    QString sql = QStringLiteral("SELECT TPR.ELEMENTTYPEDBID, TPR.ELEMENTTYPEID FROM T_PARAM TPR WHERE ") + where
                  + QStringLiteral(" GROUP BY TPR.ELEMENTTYPEDBID, TPR.ELEMENTTYPEID");
    if (AConditions.ParamSearchUnion() == psuMatchAll && used.size() > 1)
        sql += QStringLiteral(" HAVING COUNT(DISTINCT CASE%1 END) = %2").arg(which).arg(used.size());
    return sql;
}

void KVBindParamSearch(TKVQuery &AQuery, const TKVParamSearchList &AConditions)
{
    for (int i : UsedConditions(AConditions)) {
        const TKVParamSearchData &data = AConditions.Items(i);
        const auto bind = [&AQuery](const QString &AName, const auto &ASet) {
            if (AQuery.HasParam(AName))
                ASet(AName);
        };
        bind(Name("VAR_BPDBID", i), [&](const QString &N) { AQuery.SetInt(N, qint32(data.BaseParamDBId)); });
        bind(Name("VAR_BPID", i), [&](const QString &N) { AQuery.SetInt(N, qint32(data.BaseParamId)); });
        bind(Name("VAR_F1", i), [&](const QString &N) { AQuery.SetDouble(N, data.Float1Val); });
        bind(Name("VAR_F2", i), [&](const QString &N) { AQuery.SetDouble(N, data.Float2Val); });
        bind(Name("VAR_S", i), [&](const QString &N) { AQuery.SetText(N, data.StrVal); });
    }
}

std::vector<TKVPKey> KVFindElementTypesByParamSearch(TKVWork &AWork, const TKVParamSearchList &AConditions)
{
    std::vector<TKVPKey> keys;
    if (AConditions.Empty())
        return keys;
    TKVQuery &query = AWork.Query(KVParamSearchSql(AConditions));
    KVBindParamSearch(query, AConditions);
    const TKVField dbid = query.Field(QStringLiteral("ELEMENTTYPEDBID"));
    const TKVField id = query.Field(QStringLiteral("ELEMENTTYPEID"));
    for (query.Open(); !query.Eof(); query.Next())
        keys.push_back(KVCatalogueKey(query.AsUInt(dbid), query.AsUInt(id)));
    query.Close();
    return keys;
}

void KVInstallParamSearchStatement()
{
    TKVParamSearchStatement &statement = KVParamSearchStatement();
    statement.Sql = &KVParamSearchSql;
    statement.Bind = &KVBindParamSearch;
}

/*
 * Writes a large synthetic catalogue straight into the tables, using explicit keys, and writes the
 * same catalogue on every run. For each table, FreeKeys first finds the first ID past both the
 * existing rows of this DBID and the table's generator, and TKeyRange hands out consecutive IDs
 * from there. Units, cases and makers are written first and their IDs collected. Then come four
 * root classes, each with four leaf classes and their base parameters, and finally the element
 * types and their parameters, which refer back to the collected IDs. Everything runs in one
 * transaction: it is committed after the generators are synced, or rolled back on any exception.
 */
#include "schema/KVCatalogueGenerator.h"

#include "db/KVConnection.h"
#include "schema/KVSchema.h"
#include "model/Errors.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace {

// Consecutive ID source for one table: Take returns the current value and then advances, so a
// range with Next 56 yields 56, 57, 58 and so on.
struct TKeyRange
{
    qint64 Next = 1;
    qint64 Take() { return Next++; }
};

// The first free ID of a table for the given DBID: after both the rows
// already there and the generator, so that nothing handed out is reused.
TKeyRange FreeKeys(TKVConnection &AConnection, const char *ATable, quint32 ADBId)
{
    // GEN_ID with step 0 reads the generator's current value without advancing it. The MAX
    // subquery counts only rows of this DBID, so rows of other DBIDs do not raise the start.
    TKVQuery query(AConnection, QStringLiteral(
        "SELECT (SELECT MAX(ID) FROM %1 WHERE DBID = :VAR_DBID) AS MAXID, GEN_ID(GEN_%1_ID, 0) AS CURRENTID "
        "FROM RDB$DATABASE").arg(QLatin1String(ATable)));
    query.SetInt(QStringLiteral("VAR_DBID"), qint64(ADBId));
    query.Open();
    TKeyRange range;
    // The start is one past the larger of the two values: with MAXID 40 and the generator at 55,
    // the first ID handed out is 56.
    range.Next = std::max(qint64(query.AsUInt(QStringLiteral("MAXID"))), query.AsInt(QStringLiteral("CURRENTID"))) + 1;
    return range;
}

// A unit's short prefix and its full name; the insert below writes the prefix into S_NAMEDEF as
// well.
struct TUnitDef
{
    const char *Prefix;
    const char *Name;
};

// The order of this table fixes the order of unitIds, which TParamDef::Unit indexes: Unit 2 means
// the third entry.
const TUnitDef Units[] = {
    {"Ом", "Ом"}, {"Ф", "Фарада"}, {"В", "Вольт"}, {"А", "Ампер"}, {"Вт", "Ватт"},
    {"Гц", "Герц"}, {"Гн", "Генри"}, {"°C", "Градус Цельсия"}, {"с", "Секунда"}, {"%", "Процент"},
};

struct TParamDef
{
    const char *Name;
    const char *Upid;
    int Unit;          // index into Units
    double Scale;      // magnitude of typical values
};

// Parameter templates; a leaf class takes as many as the caller asks for,
// cycling through the list and numbering repeats.
const TParamDef ParamDefs[] = {
    {"Напряжение питания", "VCC", 2, 5.0},
    {"Ток потребления", "ICC", 3, 0.01},
    {"Мощность рассеяния", "PD", 4, 0.5},
    {"Рабочая температура", "TOP", 7, 85.0},
    {"Частота", "FREQ", 5, 1.0e6},
    {"Сопротивление", "R", 0, 1.0e3},
    {"Ёмкость", "C", 1, 1.0e-9},
    {"Индуктивность", "L", 6, 1.0e-6},
    {"Время переключения", "TSW", 8, 1.0e-8},
    {"Точность", "TOL", 9, 5.0},
    {"Максимальное напряжение", "VMAX", 2, 50.0},
    {"Максимальный ток", "IMAX", 3, 1.0},
};

struct TClassDef
{
    const char *Name;
    const char *Prefix; // type name prefix of its element types
};

// Row r of LeafClasses holds the four children of RootClasses[r], so both tables must keep the
// same count and order.
const char *const RootClasses[] = {"Пассивные компоненты", "Полупроводники", "Микросхемы", "Электромеханика"};

const TClassDef LeafClasses[][4] = {
    {{"Резисторы", "RC"}, {"Конденсаторы", "CC"}, {"Индуктивности", "LQ"}, {"Кварцевые резонаторы", "HC"}},
    {{"Диоды", "1N"}, {"Транзисторы", "КТ"}, {"Тиристоры", "КУ"}, {"Светодиоды", "АЛ"}},
    {{"Операционные усилители", "LM"}, {"Стабилизаторы", "LD"}, {"Логика", "К561"}, {"Микроконтроллеры", "MCU"}},
    {{"Разъёмы", "PLS"}, {"Реле", "РЭС"}, {"Кнопки", "КМ"}, {"Предохранители", "ВП"}},
};

// The insert loop derives each case's pin count and mount type from its name.
const char *const CaseNames[] = {"0402", "0603", "0805", "1206", "SOT-23", "SOT-223", "TO-92", "TO-220",
                                 "DIP-8", "DIP-14", "DIP-16", "SO-8", "SOIC-14", "TQFP-32", "TQFP-44", "DO-35"};

// Makers are picked per element type from bits of the random value, so changing this list's length
// changes which maker each type gets.
const char *const MakerNames[] = {"Северный полупроводник", "Ardent Microdevices", "Kestrel Passive", "Orion Components",
                                  "Волна-Электро", "Nordhall Semiconductor", "Meridian Devices", "Атлант-Микро"};

} // namespace

TKVGenerateStats KVGenerateCatalogue(TKVConnection &AConnection, int AElementTypes, int AParamsPerType,
                                     const TKVGenerateProgress &AProgress, int AFirstClassTypes)
{
    // The arguments are checked before the transaction starts, so a negative count raises without
    // touching the database.
    if (AElementTypes < 0 || AParamsPerType < 0 || AFirstClassTypes < 0)
        throw EDatabaseError(QStringLiteral("Неверное число типов элементов или параметров"));
    TKVGenerateStats stats;
    TKVTransaction &transaction = AConnection.Transaction();
    transaction.Start();
    // Every step up to Commit is inside the try, including the key queries. An error anywhere
    // therefore ends in Rollback, and the exception is passed on unchanged.
    try {
        // All rows are written under this one DBID, and every reference column below reuses it.
        const quint32 dbid = KVReadDBId(AConnection);
        // A fixed creation moment keeps repeated runs identical.
        const QDateTime created(QDate(2024, 1, 15), QTime(9, 0));
        // The start points of all seven tables are read before any insert, so the rows written
        // here cannot shift them.
        TKeyRange unitKeys = FreeKeys(AConnection, "T_UNIT", dbid);
        TKeyRange caseKeys = FreeKeys(AConnection, "T_CASE", dbid);
        TKeyRange makerKeys = FreeKeys(AConnection, "T_MAKER", dbid);
        TKeyRange classKeys = FreeKeys(AConnection, "T_CLASS", dbid);
        TKeyRange baseParamKeys = FreeKeys(AConnection, "T_BASE_PARAM", dbid);
        TKeyRange typeKeys = FreeKeys(AConnection, "T_ELEMENT_TYPE", dbid);
        TKeyRange paramKeys = FreeKeys(AConnection, "T_PARAM", dbid);

        // Binds the four columns that every insert in this function shares; each caller sets the
        // per-row columns after it.
        const auto common = [&](TKVQuery &AQuery, qint64 AId) {
            AQuery.SetInt(QStringLiteral("VAR_DBID"), qint64(dbid));
            AQuery.SetInt(QStringLiteral("VAR_ID"), AId);
            AQuery.SetInt(QStringLiteral("VAR_V_FLAG"), 0);
            AQuery.SetDateTime(QStringLiteral("VAR_C_TIMESTAMP"), created);
        };

        QVector<qint64> unitIds;
        {
            // S_PREFIX and S_NAMEDEF take the same bound value :VAR_S_PREFIX.
            TKVQuery insert(AConnection, QStringLiteral(
                "INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME, V_FLAG, C_TIMESTAMP) "
                "VALUES (:VAR_DBID, :VAR_ID, :VAR_S_PREFIX, :VAR_S_PREFIX, :VAR_S_NAME, :VAR_V_FLAG, :VAR_C_TIMESTAMP)"));
            for (const TUnitDef &unit : Units) {
                const qint64 id = unitKeys.Take();
                common(insert, id);
                insert.SetText(QStringLiteral("VAR_S_PREFIX"), QString::fromUtf8(unit.Prefix));
                insert.SetText(QStringLiteral("VAR_S_NAME"), QString::fromUtf8(unit.Name));
                insert.Execute();
                unitIds << id;
            }
            stats.Units = unitIds.size();
        }

        QVector<qint64> caseIds;
        {
            TKVQuery insert(AConnection, QStringLiteral(
                "INSERT INTO T_CASE (DBID, ID, S_TYPENAME, V_PINCOUNT, V_MOUNTTYPE, V_FLAG, C_TIMESTAMP) "
                "VALUES (:VAR_DBID, :VAR_ID, :VAR_S_TYPENAME, :VAR_V_PINCOUNT, :VAR_V_MOUNTTYPE, :VAR_V_FLAG, :VAR_C_TIMESTAMP)"));
            for (const char *name : CaseNames) {
                const qint64 id = caseKeys.Take();
                const QString typeName = QString::fromUtf8(name);
                // The pin count is the number after the last dash: "DIP-8" gives 8 and "TQFP-32"
                // gives 32. A name without a dash, such as "0603", counts 2 pins.
                const int dash = typeName.lastIndexOf(QLatin1Char('-'));
                const int pins = dash > 0 ? typeName.mid(dash + 1).toInt() : 2;
                // Names starting with DIP, TO or DO get mount type 1; all other names get 2.
                const bool holes = typeName.startsWith(QLatin1String("DIP")) || typeName.startsWith(QLatin1String("TO"))
                                   || typeName.startsWith(QLatin1String("DO"));
                common(insert, id);
                insert.SetText(QStringLiteral("VAR_S_TYPENAME"), typeName);
                // toInt yields 0 when the text after the dash is not a number, and such a case is
                // written with 3 pins.
                insert.SetInt(QStringLiteral("VAR_V_PINCOUNT"), pins > 0 ? pins : 3);
                insert.SetInt(QStringLiteral("VAR_V_MOUNTTYPE"), holes ? 1 : 2);
                insert.Execute();
                caseIds << id;
            }
            stats.Cases = caseIds.size();
        }

        QVector<qint64> makerIds;
        {
            TKVQuery insert(AConnection, QStringLiteral(
                "INSERT INTO T_MAKER (DBID, ID, S_NAME, V_FLAG, C_TIMESTAMP) "
                "VALUES (:VAR_DBID, :VAR_ID, :VAR_S_NAME, :VAR_V_FLAG, :VAR_C_TIMESTAMP)"));
            for (const char *name : MakerNames) {
                const qint64 id = makerKeys.Take();
                common(insert, id);
                insert.SetText(QStringLiteral("VAR_S_NAME"), QString::fromUtf8(name));
                insert.Execute();
                makerIds << id;
            }
            stats.Makers = makerIds.size();
        }

        // Classes and their base parameters.
        struct TLeaf
        {
            qint64 Id;
            QString Prefix;
            // The IDs of this leaf's base parameters, in order of p. Index p later matches
            // paramNames[p] and template p mod the template count.
            QVector<qint64> BaseParams;
        };
        QVector<TLeaf> leaves;
        // The number of templates: parameter p uses template p mod this count, in round p div this
        // count.
        const int paramDefCount = int(sizeof(ParamDefs) / sizeof(ParamDefs[0]));
        {
            TKVQuery insertClass(AConnection, QStringLiteral(
                "INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME, ICONID, V_FLAG, C_TIMESTAMP) "
                "VALUES (:VAR_DBID, :VAR_ID, :VAR_PARENTDBID, :VAR_PARENTID, :VAR_S_NAME, :VAR_ICONID, :VAR_V_FLAG, "
                ":VAR_C_TIMESTAMP)"));
            // CLASSDBID and UNITDBID reuse :VAR_DBID, so base parameters always refer to classes
            // and units of the same DBID.
            TKVQuery insertBase(AConnection, QStringLiteral(
                "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE, UPID, "
                "V_FLAG, C_TIMESTAMP) VALUES (:VAR_DBID, :VAR_ID, :VAR_DBID, :VAR_CLASSID, :VAR_DBID, :VAR_UNITID, "
                ":VAR_S_NAME, :VAR_V_SELVALTYPE, :VAR_UPID, :VAR_V_FLAG, :VAR_C_TIMESTAMP)"));
            // Icons are numbered across roots and leaves in write order, so the 20 classes get
            // icons 0 to 19.
            int icon = 0;
            for (int r = 0; r < 4; ++r) {
                const qint64 rootId = classKeys.Take();
                common(insertClass, rootId);
                // The same statement then serves the leaves, which bind real parent values. Each
                // root must therefore reset both parent columns to NULL.
                insertClass.SetNull(QStringLiteral("VAR_PARENTDBID"));
                insertClass.SetNull(QStringLiteral("VAR_PARENTID"));
                insertClass.SetText(QStringLiteral("VAR_S_NAME"), QString::fromUtf8(RootClasses[r]));
                insertClass.SetInt(QStringLiteral("VAR_ICONID"), icon++);
                insertClass.Execute();
                for (const TClassDef &leafDef : LeafClasses[r]) {
                    TLeaf leaf;
                    leaf.Id = classKeys.Take();
                    leaf.Prefix = QString::fromUtf8(leafDef.Prefix);
                    common(insertClass, leaf.Id);
                    insertClass.SetInt(QStringLiteral("VAR_PARENTDBID"), qint64(dbid));
                    insertClass.SetInt(QStringLiteral("VAR_PARENTID"), rootId);
                    insertClass.SetText(QStringLiteral("VAR_S_NAME"), QString::fromUtf8(leafDef.Name));
                    insertClass.SetInt(QStringLiteral("VAR_ICONID"), icon++);
                    insertClass.Execute();
                    // Example with AParamsPerType 14 and 12 templates: p 12 takes the first
                    // template in round 1, so its name gets " 2" appended and its UPID becomes
                    // VCC2.
                    for (int p = 0; p < AParamsPerType; ++p) {
                        const TParamDef &def = ParamDefs[p % paramDefCount];
                        const int round = p / paramDefCount;
                        const qint64 id = baseParamKeys.Take();
                        common(insertBase, id);
                        insertBase.SetInt(QStringLiteral("VAR_CLASSID"), leaf.Id);
                        insertBase.SetInt(QStringLiteral("VAR_UNITID"), unitIds[def.Unit]);
                        insertBase.SetText(QStringLiteral("VAR_S_NAME"), round == 0 ? QString::fromUtf8(def.Name)
                                                                                   : QStringLiteral("%1 %2").arg(QString::fromUtf8(def.Name)).arg(round + 1));
                        insertBase.SetInt(QStringLiteral("VAR_V_SELVALTYPE"), 0);
                        insertBase.SetText(QStringLiteral("VAR_UPID"), round == 0 ? QString::fromLatin1(def.Upid)
                                                                                 : QStringLiteral("%1%2").arg(QLatin1String(def.Upid)).arg(round + 1));
                        insertBase.Execute();
                        leaf.BaseParams << id;
                        ++stats.BaseParams;
                    }
                    leaves << leaf;
                }
            }
            // Four roots plus their sixteen leaves.
            stats.Classes = 4 + leaves.size();
        }

        // Element types and their parameters: the bulk of the work.
        TKVQuery insertType(AConnection, QStringLiteral(
            "INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, MAKERDBID, MAKERID, "
            "S_TYPENAME, S_MARKING, S_DESCRIPTION, V_FLAG, C_TIMESTAMP) VALUES (:VAR_DBID, :VAR_ID, :VAR_DBID, "
            ":VAR_CLASSID, :VAR_DBID, :VAR_CASEID, :VAR_DBID, :VAR_MAKERID, :VAR_S_TYPENAME, :VAR_S_MARKING, "
            ":VAR_S_DESCRIPTION, :VAR_V_FLAG, :VAR_C_TIMESTAMP)"));
        TKVQuery insertParam(AConnection, QStringLiteral(
            "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, UNITDBID, "
            "UNITID, S_NAME, V_MINVAL, V_TYPEVAL, V_MAXVAL, UPID, V_FLAG, C_TIMESTAMP) VALUES (:VAR_DBID, :VAR_ID, "
            ":VAR_DBID, :VAR_ELEMENTTYPEID, :VAR_DBID, :VAR_BASEPARAMID, :VAR_DBID, :VAR_UNITID, :VAR_S_NAME, "
            ":VAR_V_MINVAL, :VAR_V_TYPEVAL, :VAR_V_MAXVAL, :VAR_UPID, :VAR_V_FLAG, :VAR_C_TIMESTAMP)"));
        // A fixed linear congruential sequence: the same catalogue on every run.
        quint32 seed = 20240115u;
        // Linear congruential step in 32-bit unsigned arithmetic, which wraps modulo 2^32. The low
        // 8 bits are dropped and the top 24 bits returned.
        const auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        // Suffix letters for type names; the random value modulo their count picks one.
        const QString suffixes = QStringLiteral("ABCDEFGHJKLMNPRSTUVXYZ");
        // Values that stay the same for every row are bound once: the layer
        // keeps a parameter's value from one execution to the next.
        common(insertType, 0);
        common(insertParam, 0);
        QStringList paramNames, paramUpids;
        // Names and UPIDs are built once, the same way as for the base parameters, so each
        // parameter row repeats the name and UPID of its base parameter.
        for (int p = 0; p < AParamsPerType; ++p) {
            const TParamDef &def = ParamDefs[p % paramDefCount];
            const int round = p / paramDefCount;
            paramNames << (round == 0 ? QString::fromUtf8(def.Name)
                                      : QStringLiteral("%1 %2").arg(QString::fromUtf8(def.Name)).arg(round + 1));
            paramUpids << (round == 0 ? QString::fromLatin1(def.Upid)
                                      : QStringLiteral("%1%2").arg(QLatin1String(def.Upid)).arg(round + 1));
        }
        for (qint64 n = 0; n < AElementTypes; ++n) {
            // With AFirstClassTypes 0, type n goes to leaf n mod 16. With AFirstClassTypes 100,
            // types 0 to 99 go to leaf 0, then type 100 goes to leaf 1, 114 to leaf 15, and 115 to
            // leaf 1 again.
            const TLeaf &leaf = AFirstClassTypes <= 0 ? leaves[int(n % leaves.size())]
                                : n < AFirstClassTypes || leaves.size() < 2
                                ? leaves[0]
                                : leaves[1 + int((n - AFirstClassTypes) % (leaves.size() - 1))];
            const qint64 typeId = typeKeys.Take();
            // One random value per type drives the suffix, case, maker and marking. The case uses
            // r mod 16, while the maker uses r shifted right by 5 bits, mod 8.
            const quint32 r = next();
            // The name is the prefix, then the 1-based type number padded to six digits, then a
            // suffix letter: n 0 in a leaf with prefix RC gives RC000001 followed by one letter.
            const QString typeName = QStringLiteral("%1%2%3").arg(leaf.Prefix).arg(n + 1, 6, 10, QLatin1Char('0'))
                                         .arg(suffixes.at(int(r % quint32(suffixes.size()))));
            // Only per-row values are set here. DBID, V_FLAG and the timestamp stay bound from the
            // common call, and the VAR_ID of 0 bound there is replaced on each row.
            insertType.SetInt(QStringLiteral("VAR_ID"), typeId);
            insertType.SetInt(QStringLiteral("VAR_CLASSID"), leaf.Id);
            insertType.SetInt(QStringLiteral("VAR_CASEID"), caseIds[int(r % quint32(caseIds.size()))]);
            insertType.SetInt(QStringLiteral("VAR_MAKERID"), makerIds[int((r >> 5) % quint32(makerIds.size()))]);
            insertType.SetText(QStringLiteral("VAR_S_TYPENAME"), typeName);
            // 46656 is 36 cubed, so the marking is at most three base-36 characters, upper-cased.
            insertType.SetText(QStringLiteral("VAR_S_MARKING"), QString::number(r % 46656u, 36).toUpper());
            insertType.SetText(QStringLiteral("VAR_S_DESCRIPTION"), QStringLiteral("Синтетический тип элемента %1").arg(n + 1));
            insertType.Execute();
            ++stats.ElementTypes;
            for (int p = 0; p < AParamsPerType; ++p) {
                const TParamDef &def = ParamDefs[p % paramDefCount];
                // The typical value lies between Scale and 10.99 times Scale. For example, Scale
                // 5.0 with next() % 1000 = 250 gives 5 × 3.5 = 17.5, with min 15.75 and max 19.25.
                const double typical = def.Scale * (1.0 + double(next() % 1000u) / 100.0);
                insertParam.SetInt(QStringLiteral("VAR_ID"), paramKeys.Take());
                insertParam.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), typeId);
                // Links each parameter to the base parameter with the same index p in this type's
                // leaf class.
                insertParam.SetInt(QStringLiteral("VAR_BASEPARAMID"), leaf.BaseParams[p]);
                insertParam.SetInt(QStringLiteral("VAR_UNITID"), unitIds[def.Unit]);
                insertParam.SetText(QStringLiteral("VAR_S_NAME"), paramNames[p]);
                insertParam.SetDouble(QStringLiteral("VAR_V_MINVAL"), typical * 0.9);
                insertParam.SetDouble(QStringLiteral("VAR_V_TYPEVAL"), typical);
                insertParam.SetDouble(QStringLiteral("VAR_V_MAXVAL"), typical * 1.1);
                insertParam.SetText(QStringLiteral("VAR_UPID"), paramUpids[p]);
                insertParam.Execute();
                ++stats.Params;
            }
            // n is 0-based, so progress is reported at 1000, 2000 and so on, and once more at
            // AElementTypes if that is not a multiple of 1000.
            if (AProgress && ((n + 1) % 1000 == 0 || n + 1 == AElementTypes))
                AProgress(n + 1, AElementTypes);
        }

        // This runs before Commit and inside the try, so a failure here also rolls back every row
        // written above.
        KVSyncGenerators(AConnection);
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        throw;
    }
    return stats;
}

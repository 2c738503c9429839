/*
 * Fills the database with the demonstration content of KVDemoCatalogue, mostly through the
 * INSERT_* stored procedures, inside one transaction. TDemoWriter::Run writes the tables in
 * dependency order. Each step records the keys the procedures return in hashes keyed by name, and
 * later steps look them up there: types use units, cases, makers and classes; parameters and
 * search profiles use base parameters; analogues, stock, prices and projects use types; project
 * lines use stock items. Data that names anything missing raises through Inconsistent, and
 * KVFillDemoDatabase then rolls the whole fill back.
 */
#include "schema/KVDemoData.h"

#include "db/KVConnection.h"
#include "schema/KVDemoCatalogue.h"
#include "schema/KVSchema.h"
#include "schema/KVStarterData.h"
#include "model/Errors.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <cmath>

namespace {

// A two-part record key. Id 0 stands for no reference, which SetKey writes as NULL.
struct TKey
{
    quint32 DBId = 0;
    quint32 Id = 0;
};

// A base parameter's key together with its name and unit; every parameter row of that base
// parameter copies the name and unit.
struct TBaseParam
{
    TKey Key;
    QString Name;
    TKey Unit;
};

QString Utf8(const char *AText)
{
    return QString::fromUtf8(AText);
}

// Every data error ends here; the exception unwinds Run, and KVFillDemoDatabase rolls everything
// back.
[[noreturn]] void Inconsistent(const QString &AWhat)
{
    throw EDatabaseError(QStringLiteral("Ошибка в демонстрационных данных: %1").arg(AWhat));
}

// Parameters whose typical value is the nominal of the part: the stock
// search by nominal uses them (flag 8).
bool IsNominal(const QString &AClass, const QString &AUpid)
{
    // Resistor and capacitor classes are matched by key prefix (RES_..., CAP_...), the others by
    // exact key, each with one specific UPID.
    return (AClass.startsWith(QLatin1String("RES")) && AUpid == QLatin1String("R"))
        || (AClass.startsWith(QLatin1String("CAP")) && AUpid == QLatin1String("C"))
        || (AClass == QLatin1String("IND") && AUpid == QLatin1String("L"))
        || (AClass == QLatin1String("ZENER") && AUpid == QLatin1String("UZ"))
        || (AClass == QLatin1String("XTAL") && AUpid == QLatin1String("F"));
}

class TDemoWriter
{
public:
    explicit TDemoWriter(TKVConnection &AConnection) : FDb(AConnection) {}

    // The order is required: each Write step looks up keys recorded by earlier ones, and
    // WriteStock reads the nominals that WriteElementTypes collects through WriteParam.
    void Run()
    {
        FDBId = KVReadDBId(FDb);
        WriteUnits();
        WriteCases();
        WriteMakers();
        WriteClasses();
        WriteElementTypes();
        WriteAnalogs();
        WriteStock();
        WriteSuppliers();
        WriteProjects();
        WriteNotesAndProfiles();
        KVSyncGenerators(FDb);
    }

private:
    // Creation moments advance by a few minutes per row, so that lists
    // sorted by date look like a catalogue that grew over time.
    QDateTime NextMoment()
    {
        // Each call moves on by 420 seconds, so the third call returns the start plus 14 minutes.
        return QDateTime(QDate(2023, 9, 1), QTime(10, 0)).addSecs(qint64(FMomentStep++) * 420);
    }

    // Finishes a call to an INSERT_* procedure: it sets V_FLAG 0 and the next moment, executes,
    // and reads back the new key. A procedure without an O_DBID output gives DBId 0.
    TKey Procedure(TKVQuery &AQuery)
    {
        AQuery.SetInt(QStringLiteral("I_V_FLAG"), 0);
        AQuery.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), NextMoment());
        AQuery.Execute();
        TKey key;
        key.DBId = AQuery.FieldIndex(QStringLiteral("O_DBID")) >= 0 ? AQuery.AsUInt(QStringLiteral("O_DBID")) : 0;
        key.Id = AQuery.AsUInt(QStringLiteral("O_ID"));
        return key;
    }

    void SetKey(TKVQuery &AQuery, const QString &APrefix, const TKey &AKey)
    {
        // Id 0 writes both columns NULL; this is how a default TKey() expresses no parent, case,
        // maker or unit.
        if (AKey.Id == 0) {
            AQuery.SetNull(APrefix + QStringLiteral("DBID"));
            AQuery.SetNull(APrefix + QStringLiteral("ID"));
        } else {
            AQuery.SetInt(APrefix + QStringLiteral("DBID"), qint64(AKey.DBId));
            AQuery.SetInt(APrefix + QStringLiteral("ID"), qint64(AKey.Id));
        }
    }

    // Units are the base level every database carries: the starter units,
    // DBID 0, "шт" first.
    void WriteUnits()
    {
        // The keys are not read back: the nth entry of KVStarterUnits is taken to have ID n under
        // KVStarterDBId, so this numbering must follow that list's order.
        KVWriteStarterUnits(FDb);
        quint32 id = 0;
        for (const TKVStarterUnit &unit : KVStarterUnits())
            FUnits.insert(Utf8(unit.Prefix), TKey{KVStarterDBId, ++id});
    }

    TKey Unit(const QString &APrefix) const
    {
        // An empty prefix means a parameter without a unit and yields TKey(); an unknown prefix is
        // a data error.
        if (APrefix.isEmpty())
            return TKey();
        if (!FUnits.contains(APrefix))
            Inconsistent(QStringLiteral("нет единицы %1").arg(APrefix));
        return FUnits.value(APrefix);
    }

    void WriteCases()
    {
        TKVQuery insert(FDb, QStringLiteral(
            "EXECUTE PROCEDURE INSERT_CASE (:I_S_TYPENAME, :I_S_DESCRIPTION, :I_V_PINCOUNT, :I_V_MOUNTTYPE, "
            ":I_B_IMAGE, :I_V_FLAG, :I_C_TIMESTAMP)"));
        // Case keys are recorded by name, so a type's Case text must match a case name exactly.
        for (const TKVDemoCase &item : KVDemoCases()) {
            insert.SetText(QStringLiteral("I_S_TYPENAME"), Utf8(item.Name));
            insert.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), Utf8(item.Description));
            insert.SetInt(QStringLiteral("I_V_PINCOUNT"), item.Pins);
            insert.SetInt(QStringLiteral("I_V_MOUNTTYPE"), item.MountType);
            insert.SetNull(QStringLiteral("I_B_IMAGE"));
            FCases.insert(Utf8(item.Name), Procedure(insert));
        }
    }

    void WriteMakers()
    {
        TKVQuery insert(FDb, QStringLiteral(
            "EXECUTE PROCEDURE INSERT_MAKER (:I_S_NAME, :I_S_URL, :I_S_DESCRIPTION, :I_V_FLAG, :I_C_TIMESTAMP)"));
        // Makers are recorded by position, so the maker indices in the type lists refer to this
        // order.
        for (const TKVDemoMaker &maker : KVDemoMakers()) {
            insert.SetText(QStringLiteral("I_S_NAME"), Utf8(maker.Name));
            insert.SetText(QStringLiteral("I_S_URL"), Utf8(maker.Url));
            insert.SetText(QStringLiteral("I_S_DESCRIPTION"), Utf8(maker.Description));
            FMakers.push_back(Procedure(insert));
        }
    }

    void WriteClasses()
    {
        TKVQuery insertClass(FDb, QStringLiteral(
            "EXECUTE PROCEDURE INSERT_CLASS (:I_PARENTDBID, :I_PARENTID, :I_S_NAME, :I_S_DESCRIPTION, :I_ICONID, "
            ":I_V_FLAG, :I_C_TIMESTAMP)"));
        TKVQuery insertBase(FDb, QStringLiteral(
            "EXECUTE PROCEDURE INSERT_BASE_PARAM (:I_CLASSDBID, :I_CLASSID, :I_UNITDBID, :I_UNITID, :I_S_NAME, "
            ":I_S_DESCRIPTION, :I_V_SELVALTYPE, :I_UPID, :I_V_FLAG, :I_C_TIMESTAMP)"));
        for (const TKVDemoClass &item : KVDemoClasses()) {
            const QString parent = QLatin1String(item.Parent);
            // Classes must be listed parent first; a child met before its parent is rejected,
            // never written without its parent.
            if (!parent.isEmpty() && !FClasses.contains(parent))
                Inconsistent(QStringLiteral("класс %1 раньше родителя").arg(QLatin1String(item.Key)));
            SetKey(insertClass, QStringLiteral("I_PARENT"), parent.isEmpty() ? TKey() : FClasses.value(parent));
            insertClass.SetText(QStringLiteral("I_S_NAME"), Utf8(item.Name));
            insertClass.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), Utf8(item.Description));
            insertClass.SetInt(QStringLiteral("I_ICONID"), item.Icon);
            const TKey classKey = Procedure(insertClass);
            FClasses.insert(QLatin1String(item.Key), classKey);

            const QString baseParams = Utf8(item.BaseParams);
            // Base parameters come as "UPID:name:unit prefix:value type" entries separated by "|".
            // An entry with any other number of parts is a data error, and an empty unit prefix
            // gives a parameter without a unit.
            for (const QString &entry : baseParams.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                const QStringList parts = entry.split(QLatin1Char(':'));
                if (parts.size() != 4)
                    Inconsistent(entry);
                TBaseParam base;
                base.Name = parts[1];
                base.Unit = Unit(parts[2]);
                SetKey(insertBase, QStringLiteral("I_CLASS"), classKey);
                SetKey(insertBase, QStringLiteral("I_UNIT"), base.Unit);
                insertBase.SetText(QStringLiteral("I_S_NAME"), base.Name);
                insertBase.SetNull(QStringLiteral("I_S_DESCRIPTION"));
                insertBase.SetInt(QStringLiteral("I_V_SELVALTYPE"), parts[3].toInt());
                insertBase.SetText(QStringLiteral("I_UPID"), parts[0]);
                base.Key = Procedure(insertBase);
                // Stored under the class key, a slash and the upper-cased UPID, such as "XTAL/F".
                // WriteParam builds the same key from an upper-cased UPID, so the UPID's case in
                // the type lists does not matter there.
                FBaseParams.insert(QLatin1String(item.Key) + QLatin1Char('/') + parts[0].toUpper(), base);
            }
        }
    }

    void WriteElementTypes()
    {
        TKVQuery insertType(FDb, QStringLiteral(
            "EXECUTE PROCEDURE INSERT_ELEMENT_TYPE (:I_CLASSDBID, :I_CLASSID, :I_CASEDBID, :I_CASEID, :I_MAKERDBID, "
            ":I_MAKERID, :I_S_TYPENAME, :I_S_MARKING, :I_S_DESCRIPTION, :I_B_IMAGE, :I_S_DATASHEET, :I_V_FLAG, "
            ":I_C_TIMESTAMP)"));
        TKVQuery insertParam(FDb, QStringLiteral(
            "EXECUTE PROCEDURE INSERT_PARAM (:I_ELEMENTTYPEDBID, :I_ELEMENTTYPEID, :I_BASEPARAMDBID, :I_BASEPARAMID, "
            ":I_UNITDBID, :I_UNITID, :I_S_NAME, :I_S_DESCRIPTION, :I_V_MINVAL, :I_V_TYPEVAL, :I_V_MAXVAL, :I_S_STRVAL, "
            ":I_V_BOOLVAL, :I_S_TESTCOND, :I_UPID, :I_V_FLAG, :I_C_TIMESTAMP)"));
        TKVQuery insertPin(FDb, QStringLiteral(
            "EXECUTE PROCEDURE INSERT_PIN (:I_ELEMENTTYPEDBID, :I_ELEMENTTYPEID, :I_V_NUM, :I_S_NAME, :I_S_DESCRIPTION, "
            ":I_V_ASSIGN, :I_V_FLAG, :I_C_TIMESTAMP)"));
        // Pin layouts are looked up by name, and each one's text is parsed again for every type
        // that uses it.
        QHash<QString, QString> pinouts;
        for (const TKVDemoPinout &pinout : KVDemoPinouts())
            pinouts.insert(QLatin1String(pinout.Name), QLatin1String(pinout.Pins));

        for (const TKVDemoType &type : KVDemoTypes()) {
            // Before the insert, the class must exist, a type name may appear only once, and a
            // non-empty case must exist.
            if (!FClasses.contains(type.Class))
                Inconsistent(QStringLiteral("нет класса %1").arg(type.Class));
            if (FTypes.contains(type.Name))
                Inconsistent(QStringLiteral("тип %1 повторяется").arg(type.Name));
            if (!type.Case.isEmpty() && !FCases.contains(type.Case))
                Inconsistent(QStringLiteral("нет корпуса %1").arg(type.Case));
            SetKey(insertType, QStringLiteral("I_CLASS"), FClasses.value(type.Class));
            SetKey(insertType, QStringLiteral("I_CASE"), type.Case.isEmpty() ? TKey() : FCases.value(type.Case));
            // An empty case or a maker of -1 is written as NULL. A maker index past FMakers makes
            // at() throw std::out_of_range, which also rolls everything back.
            SetKey(insertType, QStringLiteral("I_MAKER"), type.Maker >= 0 ? FMakers.at(size_t(type.Maker)) : TKey());
            insertType.SetText(QStringLiteral("I_S_TYPENAME"), type.Name);
            insertType.SetTextOrNull(QStringLiteral("I_S_MARKING"), type.Marking);
            insertType.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), type.Description);
            insertType.SetNull(QStringLiteral("I_B_IMAGE"));
            insertType.SetTextOrNull(QStringLiteral("I_S_DATASHEET"), type.DataSheet);
            const TKey typeKey = Procedure(insertType);
            // FTypes gives the later steps each type's key by name; FTypeOrder keeps the order in
            // which types were written.
            FTypes.insert(type.Name, typeKey);
            FTypeOrder.push_back(type.Name);

            for (const QString &entry : type.Params.split(QLatin1Char('|'), Qt::SkipEmptyParts))
                WriteParam(insertParam, type, typeKey, entry);

            if (type.Pinout.isEmpty())
                continue;
            if (!pinouts.contains(type.Pinout))
                Inconsistent(QStringLiteral("нет цоколёвки %1").arg(type.Pinout));
            // Each pin entry reads "number:name:pin type". A missing part reads as empty, so a
            // missing number or pin type becomes 0.
            for (const QString &pin : pinouts.value(type.Pinout).split(QLatin1Char('|'))) {
                const QStringList parts = pin.split(QLatin1Char(':'));
                SetKey(insertPin, QStringLiteral("I_ELEMENTTYPE"), typeKey);
                insertPin.SetInt(QStringLiteral("I_V_NUM"), parts.value(0).toInt());
                insertPin.SetText(QStringLiteral("I_S_NAME"), parts.value(1));
                insertPin.SetNull(QStringLiteral("I_S_DESCRIPTION"));
                insertPin.SetInt(QStringLiteral("I_V_ASSIGN"), parts.value(2).toInt());
                Procedure(insertPin);
            }
        }
    }

    // Writes one parameter entry of a type without going through Procedure, because its V_FLAG may
    // be 8 rather than 0.
    void WriteParam(TKVQuery &AInsert, const TKVDemoType &AType, const TKey &ATypeKey, const QString &AEntry)
    {
        const int equals = AEntry.indexOf(QLatin1Char('='));
        const QString upid = AEntry.left(equals);
        const QString value = AEntry.mid(equals + 1);
        const QString baseKey = AType.Class + QLatin1Char('/') + upid.toUpper();
        // With no '=', indexOf gives -1 and left(-1) returns the whole entry, so the test equals
        // <= 0 rejects both that case and an empty UPID. The UPID must also be a base parameter of
        // the type's own class.
        if (equals <= 0 || !FBaseParams.contains(baseKey))
            Inconsistent(QStringLiteral("параметр %1 типа %2").arg(AEntry, AType.Name));
        const TBaseParam &base = FBaseParams[baseKey];
        SetKey(AInsert, QStringLiteral("I_ELEMENTTYPE"), ATypeKey);
        SetKey(AInsert, QStringLiteral("I_BASEPARAM"), base.Key);
        SetKey(AInsert, QStringLiteral("I_UNIT"), base.Unit);
        AInsert.SetText(QStringLiteral("I_S_NAME"), base.Name);
        AInsert.SetNull(QStringLiteral("I_S_DESCRIPTION"));
        // All six value columns are cleared first because the statement is reused; then only the
        // columns of this entry's form are set.
        for (const char *name : {"I_V_MINVAL", "I_V_TYPEVAL", "I_V_MAXVAL", "I_S_STRVAL", "I_V_BOOLVAL", "I_S_TESTCOND"})
            AInsert.SetNull(QLatin1String(name));
        int flag = 0;
        // The first character of the value picks the form: a quote means text, '!' means a logical
        // value, and anything else means numbers.
        if (value.startsWith(QLatin1Char('\''))) {
            AInsert.SetText(QStringLiteral("I_S_STRVAL"), value.mid(1));
        } else if (value.startsWith(QLatin1Char('!'))) {
            AInsert.SetInt(QStringLiteral("I_V_BOOLVAL"), value.mid(1).toInt());
        } else {
            // Numbers come as min;typ;max, and empty parts stay NULL: "R=;4700;" sets only
            // V_TYPEVAL, to 4700.
            const QStringList numbers = value.split(QLatin1Char(';'));
            const char *columns[] = {"I_V_MINVAL", "I_V_TYPEVAL", "I_V_MAXVAL"};
            for (int i = 0; i < 3 && i < numbers.size(); ++i) {
                if (!numbers[i].isEmpty())
                    AInsert.SetDouble(QLatin1String(columns[i]), numbers[i].toDouble());
            }
            // A nominal parameter that has a unit gets flag 8, and its typical value is remembered
            // for the type's stock item. Parameters without a unit are never treated as nominal.
            if (IsNominal(AType.Class, upid) && base.Unit.Id != 0) {
                flag = 8;
                FNominals.insert(AType.Name, qMakePair(numbers.value(1).toDouble(), base.Unit));
            }
        }
        // Parameters UZ and HFE always get a fixed test-condition text, whatever form their value
        // takes.
        if (upid == QLatin1String("UZ") || upid == QLatin1String("HFE"))
            AInsert.SetText(QStringLiteral("I_S_TESTCOND"), upid == QLatin1String("UZ") ? Utf8("Iст = 5 мА, T = 25 °C")
                                                                                     : Utf8("Uкэ = 5 В, Iк = 2 мА"));
        AInsert.SetText(QStringLiteral("I_UPID"), upid);
        AInsert.SetInt(QStringLiteral("I_V_FLAG"), flag);
        // Uses the same moment sequence as Procedure, so each parameter's timestamp falls after
        // its type's.
        AInsert.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), NextMoment());
        AInsert.Execute();
    }

    TKey Type(const QString &AName) const
    {
        // Resolves a type written by WriteElementTypes; a name not written there is a data error.
        if (!FTypes.contains(AName))
            Inconsistent(QStringLiteral("нет типа %1").arg(AName));
        return FTypes.value(AName);
    }

    void WriteAnalogs()
    {
        TKVQuery insert(FDb, QStringLiteral(
            "EXECUTE PROCEDURE INSERT_ELEMENT_ANALOG (:I_PELEMENTTYPEDBID, :I_PELEMENTTYPEID, :I_AELEMENTTYPEDBID, "
            ":I_AELEMENTTYPEID, :I_V_FUNCTIONAL, :I_V_FEATURES, :I_V_CASE, :I_V_PINOUT, :I_S_TEXT, :I_V_FLAG, "
            ":I_C_TIMESTAMP)"));
        // Both types of an analogue pair must already be written, which is why analogues come
        // after all types.
        for (const TKVDemoAnalog &analog : KVDemoAnalogs()) {
            SetKey(insert, QStringLiteral("I_PELEMENTTYPE"), Type(Utf8(analog.Primary)));
            SetKey(insert, QStringLiteral("I_AELEMENTTYPE"), Type(Utf8(analog.Analog)));
            insert.SetInt(QStringLiteral("I_V_FUNCTIONAL"), analog.Functional);
            insert.SetInt(QStringLiteral("I_V_FEATURES"), analog.Features);
            insert.SetInt(QStringLiteral("I_V_CASE"), analog.Case);
            insert.SetInt(QStringLiteral("I_V_PINOUT"), analog.Pinout);
            insert.SetTextOrNull(QStringLiteral("I_S_TEXT"), Utf8(analog.Text));
            Procedure(insert);
        }
    }

    void WriteStock();
    void WriteSuppliers();
    void WriteProjects();
    void WriteNotesAndProfiles();

    TKVConnection &FDb;
    quint32 FDBId = 0;
    // Counts the NextMoment calls so far.
    int FMomentStep = 0;
    // Unit prefix to key.
    QHash<QString, TKey> FUnits;
    // Case name to key.
    QHash<QString, TKey> FCases;
    std::vector<TKey> FMakers;
    // Class key, not display name, to record key.
    QHash<QString, TKey> FClasses;
    QHash<QString, TBaseParam> FBaseParams;  // "class key/UPID"
    // Type name to key, filled by WriteElementTypes.
    QHash<QString, TKey> FTypes;
    QStringList FTypeOrder;
    QHash<QString, QPair<double, TKey>> FNominals; // type name → nominal value and its unit
    // Storage name to storage ID.
    QHash<QString, quint32> FStorages;
    QHash<QString, quint32> FStock;          // type name → stock item
    // Supplier IDs, in the same order as the supplier table in WriteSuppliers.
    std::vector<quint32> FSuppliers;
};

} // namespace


// ---------------------------------------------------------------- local data

namespace {

using TDemoStorage = TKVStarterStorage;

// Listed parent first, because WriteStock resolves Parent by name among the storages already
// written. Cells are separated by newlines, and the last field is the icon.
const TDemoStorage DemoStorages[] = {
    {"Шкаф с компонентами", "", "Основное хранение", "", 0},
    {"Кассетница SMD №1", "Шкаф с компонентами", "Чип-резисторы", "A1\nA2\nA3\nA4\nA5\nA6\nA7\nA8\nB1\nB2\nB3\nB4\nB5\nB6\nB7\nB8", 5},
    {"Кассетница SMD №2", "Шкаф с компонентами", "Чип-конденсаторы и светодиоды", "A1\nA2\nA3\nA4\nB1\nB2\nB3\nB4\nC1\nC2", 5},
    {"Ящик «Резисторы выводные»", "Шкаф с компонентами", "", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 3},
    {"Ящик «Конденсаторы»", "Шкаф с компонентами", "Выводные конденсаторы", "Электролиты\nПлёночные\nКерамика", 3},
    {"Стеллаж у окна", "", "", "", 1},
    {"Коробка «Микросхемы»", "Стеллаж у окна", "В антистатических пакетах", "Логика\nОУ\nСтабилизаторы\nМК\nТаймеры", 6},
    {"Коробка «Транзисторы и диоды»", "Стеллаж у окна", "", "Биполярные\nПолевые\nДиоды\nСтабилитроны", 6},
    {"Органайзер «Разъёмы»", "Стеллаж у окна", "", "1\n2\n3\n4\n5\n6", 7},
    {"Коробка «Кварцы и дроссели»", "Стеллаж у окна", "", "Кварцы\nДроссели", 6},
    {"Рабочий стол", "", "То, что под рукой", "", 2},
    {"Закончившиеся позиции", "", "Сюда переносятся позиции с нулевым остатком", "", 4},
};

// Picks a storage name by class key, and for some parts by type name. The first matching test
// wins, and anything unmatched goes to "Рабочий стол".
QString StorageOf(const TKVDemoType &AType)
{
    const QString &c = AType.Class;
    if (c == QLatin1String("RES_SMD"))
        return QStringLiteral("Кассетница SMD №1");
    if ((c == QLatin1String("CAP_CER") && AType.Name.startsWith(QLatin1String("CC")))
        || (c == QLatin1String("LED") && AType.Name.startsWith(QLatin1String("LED0"))) || AType.Name.startsWith(QLatin1String("LED1")))
        return QStringLiteral("Кассетница SMD №2");
    if (c.startsWith(QLatin1String("RES")))
        return QStringLiteral("Ящик «Резисторы выводные»");
    if (c.startsWith(QLatin1String("CAP")))
        return QStringLiteral("Ящик «Конденсаторы»");
    if (c.startsWith(QLatin1String("IC")))
        return QStringLiteral("Коробка «Микросхемы»");
    if (c.startsWith(QLatin1String("TR")) || c.startsWith(QLatin1String("DIODE")) || c == QLatin1String("ZENER"))
        return QStringLiteral("Коробка «Транзисторы и диоды»");
    if (c == QLatin1String("CONN"))
        return QStringLiteral("Органайзер «Разъёмы»");
    if (c == QLatin1String("XTAL") || c == QLatin1String("IND"))
        return QStringLiteral("Коробка «Кварцы и дроссели»");
    return QStringLiteral("Рабочий стол");
}

// Unit price by class key; a class not listed costs 10.
double BasePrice(const QString &AClass)
{
    static const QHash<QString, double> prices = {
        {QStringLiteral("RES_SMD"), 0.5}, {QStringLiteral("RES_TH"), 2}, {QStringLiteral("RES_VAR"), 40},
        {QStringLiteral("CAP_CER"), 1.2}, {QStringLiteral("CAP_EL"), 8}, {QStringLiteral("CAP_FILM"), 6},
        {QStringLiteral("DIODE_RECT"), 3}, {QStringLiteral("DIODE_PULSE"), 2}, {QStringLiteral("DIODE_SCH"), 5},
        {QStringLiteral("ZENER"), 4}, {QStringLiteral("TR_BJT"), 9}, {QStringLiteral("TR_FET"), 35},
        {QStringLiteral("IC_OPAMP"), 25}, {QStringLiteral("IC_REG"), 30}, {QStringLiteral("IC_LOGIC"), 18},
        {QStringLiteral("IC_MCU"), 180}, {QStringLiteral("IC_TIMER"), 15}, {QStringLiteral("CONN"), 20},
        {QStringLiteral("XTAL"), 15}, {QStringLiteral("IND"), 12}, {QStringLiteral("LED"), 4},
    };
    return prices.value(AClass, 10);
}

} // namespace

void TDemoWriter::WriteStock()
{
    TKVQuery insertStorage(FDb, QStringLiteral(
        "EXECUTE PROCEDURE INSERT_STORAGE (:I_PARENTID, :I_S_NAME, :I_S_DESCRIPTION, :I_S_CELLLIST, :I_ICONID, "
        ":I_V_FLAG, :I_C_TIMESTAMP)"));
    QHash<QString, QStringList> cells;
    for (const TDemoStorage &storage : DemoStorages) {
        const QString parent = Utf8(storage.Parent);
        insertStorage.SetRef(QStringLiteral("I_PARENTID"), parent.isEmpty() ? 0 : FStorages.value(parent));
        insertStorage.SetText(QStringLiteral("I_S_NAME"), Utf8(storage.Name));
        insertStorage.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), Utf8(storage.Description));
        // Cells are kept per storage name so that one can be handed to each stock item below.
        const QStringList cellList = Utf8(storage.Cells).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The card stores the cell list with CR LF after every line.
        insertStorage.SetTextOrNull(QStringLiteral("I_S_CELLLIST"),
                                    cellList.isEmpty() ? QString() : cellList.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        insertStorage.SetInt(QStringLiteral("I_ICONID"), storage.Icon);
        // Storages are referenced by plain ID only, so just Id is kept from the returned key.
        FStorages.insert(Utf8(storage.Name), Procedure(insertStorage).Id);
        cells.insert(Utf8(storage.Name), cellList);
    }
    // The ID of the storage for used-up items is written to CFG_LOCAL under EASSID.
    const quint32 emptied = FStorages.value(QStringLiteral("Закончившиеся позиции"));
    TKVQuery config(FDb, QStringLiteral("INSERT INTO CFG_LOCAL (S_PARAM, V_INTEGER) VALUES ('EASSID', :VAR_V_INTEGER)"));
    config.SetInt(QStringLiteral("VAR_V_INTEGER"), emptied);
    config.Execute();

    TKVQuery insertItem(FDb, QStringLiteral(
        "EXECUTE PROCEDURE INSERT_ELEMENT_AVAIL (:I_ELEMENTTYPEDBID, :I_ELEMENTTYPEID, :I_UNITNOMDBID, :I_UNITNOMID, "
        ":I_UNITCOUNTDBID, :I_UNITCOUNTID, :I_STORAGEID, :I_S_TYPENAME, :I_V_COUNT_FLOAT, :I_V_NOMINAL, :I_S_MARKING, "
        ":I_S_CELL, :I_S_TEXT, :I_V_FLAG, :I_C_TIMESTAMP)"));
    const TKey pieces = Unit(QStringLiteral("шт"));
    const std::vector<TKVDemoType> &types = KVDemoTypes();
    for (size_t i = 0; i < types.size(); ++i) {
        // Every third type (i % 3 == 2) gets no stock item, so FStock lacks those names.
        if (i % 3 == 2)
            continue; // not every catalogue entry is on hand
        const TKVDemoType &type = types[i];
        // Types whose index i is divisible by 29 go to the used-up storage with count 0; i 0 is
        // one of them.
        const bool empty = i % 29 == 0;
        const QString storage = empty ? QStringLiteral("Закончившиеся позиции") : StorageOf(type);
        // operator[] gives an empty list for a storage without cells, and the cell is then written
        // NULL.
        const QStringList &cellList = cells[storage];
        SetKey(insertItem, QStringLiteral("I_ELEMENTTYPE"), Type(type.Name));
        // The nominal comes from the parameter WriteParam flagged for this type; types without one
        // get NULL nominal and nominal unit.
        if (FNominals.contains(type.Name)) {
            SetKey(insertItem, QStringLiteral("I_UNITNOM"), FNominals.value(type.Name).second);
            insertItem.SetDouble(QStringLiteral("I_V_NOMINAL"), FNominals.value(type.Name).first);
        } else {
            SetKey(insertItem, QStringLiteral("I_UNITNOM"), TKey());
            insertItem.SetNull(QStringLiteral("I_V_NOMINAL"));
        }
        SetKey(insertItem, QStringLiteral("I_UNITCOUNT"), pieces);
        insertItem.SetInt(QStringLiteral("I_STORAGEID"), FStorages.value(storage));
        insertItem.SetNull(QStringLiteral("I_S_TYPENAME"));
        // The count runs from 1 to 97 depending on i: i 1 gives 37 % 97 + 1 = 38, and i 4 gives
        // 148 % 97 + 1 = 52. Chip resistors get 100 more.
        const int count = empty ? 0 : int((i * 37) % 97) + 1 + (type.Class == QLatin1String("RES_SMD") ? 100 : 0);
        insertItem.SetDouble(QStringLiteral("I_V_COUNT_FLOAT"), count);
        insertItem.SetTextOrNull(QStringLiteral("I_S_MARKING"), type.Marking);
        // Cells cycle with i: in a 16-cell storage, i 20 takes cell index 4.
        insertItem.SetTextOrNull(QStringLiteral("I_S_CELL"), cellList.isEmpty() ? QString() : cellList[int(i % size_t(cellList.size()))]);
        insertItem.SetTextOrNull(QStringLiteral("I_S_TEXT"),
                                 type.Name.startsWith(QStringLiteral("КТ")) || type.Name.startsWith(QStringLiteral("К561"))
                                     ? QStringLiteral("Из старых запасов")
                                     : QString());
        // WriteProjects later looks up stock item IDs here by type name.
        FStock.insert(type.Name, Procedure(insertItem).Id);
    }

    struct TLoose { const char *Name; const char *Unit; double Count; const char *Text; };
    const TLoose loose[] = {
        {"Провод МГТФ 0,12 мм²", "м", 25, "Белый и красный"}, {"Термоусадка 3 мм", "м", 2, ""},
        {"Припой ПОС-61 1 мм", "г", 100, "Катушка"}, {"Флюс ЛТИ-120", "шт", 1, "Флакон 30 мл"},
        {"Плата макетная 70x90", "шт", 4, ""}, {"Стойки M3x10", "шт", 40, "Латунь"},
    };
    // Loose material has no element type and is named in S_TYPENAME. Every column is set again
    // because the statement still holds the values of the last type row. An unknown unit prefix
    // raises.
    for (const TLoose &item : loose) {
        SetKey(insertItem, QStringLiteral("I_ELEMENTTYPE"), TKey());
        SetKey(insertItem, QStringLiteral("I_UNITNOM"), TKey());
        insertItem.SetNull(QStringLiteral("I_V_NOMINAL"));
        SetKey(insertItem, QStringLiteral("I_UNITCOUNT"), Unit(Utf8(item.Unit)));
        insertItem.SetInt(QStringLiteral("I_STORAGEID"), FStorages.value(QStringLiteral("Рабочий стол")));
        insertItem.SetText(QStringLiteral("I_S_TYPENAME"), Utf8(item.Name));
        insertItem.SetDouble(QStringLiteral("I_V_COUNT_FLOAT"), item.Count);
        insertItem.SetNull(QStringLiteral("I_S_MARKING"));
        insertItem.SetNull(QStringLiteral("I_S_CELL"));
        insertItem.SetTextOrNull(QStringLiteral("I_S_TEXT"), Utf8(item.Text));
        Procedure(insertItem);
    }
}

void TDemoWriter::WriteSuppliers()
{
    struct TSupplier { const char *Name; const char *Address; const char *Phone; const char *Url; const char *Text; double Factor; };
    const TSupplier suppliers[] = {
        {"ЭлектроКомпонент", "г. Москва, ул. Электродная, д. 2", "+7 (495) 000-12-34", "https://elektrokomponent.example",
         "Доставка по России.\r\nМинимальный заказ 500 руб.", 1.0},
        {"Радиодетали на Садовой", "г. Санкт-Петербург, Садовая ул., д. 28", "+7 (812) 000-56-78", "",
         "Розничный магазин, наличные и карты", 1.25},
        {"ChipMarket", "", "", "https://chipmarket.example", "Большой выбор SMD, доставка 2-3 недели", 0.7},
        {"Радиорынок, павильон 17", "", "+7 (900) 000-00-17", "", "Отечественные компоненты, торг уместен", 0.85},
    };
    TKVQuery insertSupplier(FDb, QStringLiteral(
        "EXECUTE PROCEDURE INSERT_SUPPLIER (:I_S_NAME, :I_S_ADDRESS, :I_S_PHONE, :I_S_URL, :I_S_TEXT, :I_V_FLAG, "
        ":I_C_TIMESTAMP)"));
    for (const TSupplier &supplier : suppliers) {
        insertSupplier.SetText(QStringLiteral("I_S_NAME"), Utf8(supplier.Name));
        insertSupplier.SetTextOrNull(QStringLiteral("I_S_ADDRESS"), Utf8(supplier.Address));
        insertSupplier.SetTextOrNull(QStringLiteral("I_S_PHONE"), Utf8(supplier.Phone));
        insertSupplier.SetTextOrNull(QStringLiteral("I_S_URL"), Utf8(supplier.Url));
        insertSupplier.SetTextOrNull(QStringLiteral("I_S_TEXT"), Utf8(supplier.Text));
        FSuppliers.push_back(Procedure(insertSupplier).Id);
    }
    TKVQuery insertPrice(FDb, QStringLiteral(
        "EXECUTE PROCEDURE INSERT_ELEMENT_SUPPLIER (:I_ELEMENTTYPEDBID, :I_ELEMENTTYPEID, :I_SUPPLIERID, :I_V_PRICE, "
        ":I_S_TEXT, :I_V_FLAG, :I_C_TIMESTAMP)"));
    const std::vector<TKVDemoType> &types = KVDemoTypes();
    for (size_t i = 0; i < types.size(); ++i) {
        for (size_t s = 0; s < FSuppliers.size(); ++s) {
            // Supplier s lists type i only when (i + s) % 3 == 0, so each type has one or two
            // candidate suppliers among the four.
            if ((i + s) % 3 != 0)
                continue;
            // A type counts as domestic when its name starts with Cyrillic К or Д; supplier index
            // 2 skips such types.
            const bool domestic = types[i].Name.startsWith(QStringLiteral("К")) || types[i].Name.startsWith(QStringLiteral("Д"));
            if (s == 2 && domestic)
                continue; // the online shop has no domestic parts
            // The price is rounded to two decimals. For example, IC_MCU (180) at supplier 3
            // (factor 0.85) and i 6 gives 180 × 0.85 × 1.6 = 244.8.
            const double price = std::round(BasePrice(types[i].Class) * suppliers[s].Factor * (1.0 + double(i % 7) / 10.0) * 100.0) / 100.0;
            SetKey(insertPrice, QStringLiteral("I_ELEMENTTYPE"), Type(types[i].Name));
            // FSuppliers[s] belongs to suppliers[s], because FSuppliers was filled in the same
            // order.
            insertPrice.SetInt(QStringLiteral("I_SUPPLIERID"), FSuppliers[s]);
            insertPrice.SetDouble(QStringLiteral("I_V_PRICE"), price);
            insertPrice.SetTextOrNull(QStringLiteral("I_S_TEXT"), s == 2 ? QStringLiteral("Цена от 100 шт") : QString());
            Procedure(insertPrice);
        }
    }
}

void TDemoWriter::WriteProjects()
{
    struct TLine { const char *Type; double Count; const char *Text; };
    struct TProject { const char *Name; const char *Description; int Scheduled; int Complete; const char *Category;
                      QDate Begin; QDate End; bool InProgress; int Icon; std::vector<TLine> Lines; };
    const TProject projects[] = {
        {"Лабораторный блок питания 0-30 В", "Регулируемый источник 0-30 В, 0-3 А.\r\nСтабилизация тока на LM358.", 2, 0,
         "Измерительная техника", QDate(2024, 2, 1), QDate(2024, 6, 30), true, 0,
         {{"LM317T", 1, ""}, {"КТ819Г", 1, "Регулирующий транзистор, на радиатор"}, {"1N5408", 4, "Диодный мост"},
          {"ECAP 1000 мкФ 25 В 105°C", 2, ""}, {"К73-17 100 нФ x 250 В", 3, ""}, {"WH148 B10K", 2, "Регулировка U и I"},
          {"LM358N", 1, ""}, {"BC547B", 2, ""}, {"KF301-2P", 2, ""}, {"RC0805-10K-J", 6, ""}, {"RC0805-1K-J", 4, ""},
          {"LED 5 мм красный", 1, "Индикатор ограничения тока"}, {"3296W-1-102", 1, ""}}},
        {"Часы на ATmega328P", "Часы с семисегментным индикатором и будильником", 1, 1, "Бытовая электроника",
         QDate(2023, 10, 1), QDate(2023, 12, 15), false, 1,
         {{"ATmega328P-PU", 1, ""}, {"HC-49S 16,000 МГц", 1, ""}, {"CC0805-NP0-220-50V", 2, ""}, {"74HC595N", 2, ""},
          {"BC557B", 4, "Ключи разрядов"}, {"RC0805-4K7-J", 8, ""}, {"LM7805CT", 1, ""}, {"LED 3 мм зелёный", 2, ""},
          {"Кварц 32,768 кГц 2x6", 1, ""}}},
        {"Усилитель для наушников на NE5532", "", 1, 0, "Звук", QDate(2024, 3, 10), QDate(2024, 4, 30), true, 2,
         {{"NE5532P", 2, ""}, {"CC0805-X7R-104-50V", 6, ""}, {"ECAP 220 мкФ 16 В 105°C", 4, ""}, {"RC0805-22K-J", 4, ""},
          {"WH148 A100K", 1, "Сдвоенный для стерео"}, {"Гнездо 3,5 мм PJ-307", 2, ""}, {"DC-005", 1, ""}}},
        {"Регулятор оборотов паяльника", "Фазовое управление не подходит: ШИМ на NE555", 3, 0, "Инструмент", QDate(), QDate(),
         true, 3,
         {{"NE555P", 1, ""}, {"IRFZ44N", 1, ""}, {"1N4007", 1, ""}, {"3296W-1-103", 1, ""}, {"KF301-2P", 2, ""},
          {"", 1, "Корпус 80x50x30"}}},
    };
    TKVQuery insertProject(FDb, QStringLiteral(
        "EXECUTE PROCEDURE INSERT_PROJECT (:I_S_NAME, :I_S_DESCRIPTION, :I_V_COUNTDEV_SCHEDULED, :I_V_COUNTDEV_COMPLETE, "
        ":I_S_CATEGORY, :I_D_BEGIN, :I_D_END, :I_F_PROGRESS, :I_ICONID, :I_V_FLAG, :I_C_TIMESTAMP)"));
    TKVQuery insertLine(FDb, QStringLiteral(
        "EXECUTE PROCEDURE INSERT_PROJECT_ITEM (:I_PROJECTID, :I_ELEMENTTYPEDBID, :I_ELEMENTTYPEID, :I_ELEMENTAVAILID, "
        ":I_V_COUNT_FLOAT, :I_S_TEXT, :I_V_FLAG, :I_C_TIMESTAMP)"));
    for (const TProject &project : projects) {
        insertProject.SetText(QStringLiteral("I_S_NAME"), Utf8(project.Name));
        insertProject.SetTextOrNull(QStringLiteral("I_S_DESCRIPTION"), Utf8(project.Description));
        insertProject.SetInt(QStringLiteral("I_V_COUNTDEV_SCHEDULED"), project.Scheduled);
        insertProject.SetInt(QStringLiteral("I_V_COUNTDEV_COMPLETE"), project.Complete);
        insertProject.SetText(QStringLiteral("I_S_CATEGORY"), Utf8(project.Category));
        insertProject.SetDate(QStringLiteral("I_D_BEGIN"), project.Begin);
        insertProject.SetDate(QStringLiteral("I_D_END"), project.End);
        // An in-progress project gets 1; any other project gets NULL.
        if (project.InProgress)
            insertProject.SetInt(QStringLiteral("I_F_PROGRESS"), 1);
        else
            insertProject.SetNull(QStringLiteral("I_F_PROGRESS"));
        insertProject.SetInt(QStringLiteral("I_ICONID"), project.Icon);
        // Project lines refer to their project by plain ID.
        const quint32 projectId = Procedure(insertProject).Id;
        for (const TLine &line : project.Lines) {
            const QString typeName = Utf8(line.Type);
            insertLine.SetInt(QStringLiteral("I_PROJECTID"), projectId);
            // A line with an empty type name has no element type, only its text. FStock.value
            // gives 0 for a type that has no stock item.
            SetKey(insertLine, QStringLiteral("I_ELEMENTTYPE"), typeName.isEmpty() ? TKey() : Type(typeName));
            insertLine.SetRef(QStringLiteral("I_ELEMENTAVAILID"), FStock.value(typeName));
            insertLine.SetDouble(QStringLiteral("I_V_COUNT_FLOAT"), line.Count);
            insertLine.SetTextOrNull(QStringLiteral("I_S_TEXT"), Utf8(line.Text));
            Procedure(insertLine);
        }
    }
}

void TDemoWriter::WriteNotesAndProfiles()
{
    struct TNote { int Marker; const char *Text; };
    const TNote notes[] = {
        {0, "Заказать в ChipMarket: AMS1117-3.3 x10, SS34 x20, CD54-220M x5"},
        {3, "Проверить ёмкость электролитов К50-35 из старых запасов: часть могла высохнуть."},
        {-1, "Кассетница SMD №2: ячейки C1-C2 свободны."},
        {1, "Для часов нужен корпус 120x80x40 и светофильтр."},
        {7, "Цоколёвку КТ315 и КТ361 смотреть со стороны маркировки."},
    };
    TKVQuery insertNote(FDb, QStringLiteral(
        "EXECUTE PROCEDURE INSERT_NOTE (:I_V_MARKER, :I_S_TEXT, :I_V_FLAG, :I_C_TIMESTAMP)"));
    for (const TNote &note : notes) {
        // A negative marker stands for no marker and is written as NULL.
        if (note.Marker < 0)
            insertNote.SetNull(QStringLiteral("I_V_MARKER"));
        else
            insertNote.SetInt(QStringLiteral("I_V_MARKER"), note.Marker);
        insertNote.SetText(QStringLiteral("I_S_TEXT"), Utf8(note.Text));
        Procedure(insertNote);
    }

    // Search profiles: the conditions go in directly with ID NULL, as the
    // parametric search dialog writes them.
    TKVQuery insertProfile(FDb, QStringLiteral(
        "EXECUTE PROCEDURE INSERT_PSP (:I_CLASSDBID, :I_CLASSID, :I_S_NAME, :I_V_PSUTYPE)"));
    TKVQuery insertCondition(FDb, QStringLiteral(
        "INSERT INTO T_PSP_ITEM (ID, PSPID, BASEPARAMDBID, BASEPARAMID, V_SEARCHTYPE, V_FLOAT1, V_FLOAT2, V_STRVAL, "
        "V_LOGICVAL, V_ANYVAL) VALUES (NULL, :VAR_PSPID, :VAR_BASEPARAMDBID, :VAR_BASEPARAMID, :VAR_V_SEARCHTYPE, "
        ":VAR_V_FLOAT1, :VAR_V_FLOAT2, NULL, :VAR_V_LOGICVAL, NULL)"));
    struct TCondition { const char *Upid; int SearchType; double Float1; double Float2; int Logic; };
    struct TProfile { const char *Class; const char *Name; std::vector<TCondition> Conditions; };
    const TProfile profiles[] = {
        {"ZENER", "Стабилитроны 5-6 В", {{"UZ", 3, 5, 6, -1}}},
        {"TR_FET", "Полевые с логическим уровнем от 30 В", {{"LL", 5, 0, 0, 1}, {"UDS", 1, 30, 0, -1}}},
    };
    for (const TProfile &profile : profiles) {
        SetKey(insertProfile, QStringLiteral("I_CLASS"), FClasses.value(QLatin1String(profile.Class)));
        insertProfile.SetText(QStringLiteral("I_S_NAME"), Utf8(profile.Name));
        insertProfile.SetInt(QStringLiteral("I_V_PSUTYPE"), 0);
        // INSERT_PSP is executed directly, without Procedure's flag and timestamp, and its new ID
        // is read from O_ID.
        insertProfile.Execute();
        const quint32 profileId = insertProfile.AsUInt(QStringLiteral("O_ID"));
        for (const TCondition &condition : profile.Conditions) {
            // The key uses the condition's UPID exactly as written, so it must match the
            // upper-cased UPIDs that WriteClasses stored.
            const TBaseParam &base = FBaseParams[QLatin1String(profile.Class) + QLatin1Char('/') + QLatin1String(condition.Upid)];
            insertCondition.SetInt(QStringLiteral("VAR_PSPID"), profileId);
            SetKey(insertCondition, QStringLiteral("VAR_BASEPARAM"), base.Key);
            insertCondition.SetInt(QStringLiteral("VAR_V_SEARCHTYPE"), condition.SearchType);
            insertCondition.SetDouble(QStringLiteral("VAR_V_FLOAT1"), condition.Float1);
            insertCondition.SetDouble(QStringLiteral("VAR_V_FLOAT2"), condition.Float2);
            // A negative Logic is written as NULL; only conditions on logical parameters carry 0
            // or 1.
            if (condition.Logic < 0)
                insertCondition.SetNull(QStringLiteral("VAR_V_LOGICVAL"));
            else
                insertCondition.SetInt(QStringLiteral("VAR_V_LOGICVAL"), condition.Logic);
            insertCondition.Execute();
        }
    }
}

QString KVDemoDescription()
{
    return QStringLiteral("Демонстрационная база данных");
}

void KVFillDemoDatabase(TKVConnection &AConnection)
{
    // One transaction spans the whole fill, so an Inconsistent error or a failed statement in any
    // step leaves nothing written, and the exception is rethrown.
    TKVTransaction &transaction = AConnection.Transaction();
    transaction.Start();
    try {
        TDemoWriter writer(AConnection);
        writer.Run();
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        throw;
    }
}

/*
 * Builds the starter contents of a new database and checks the identifier of a user's own
 * database. Static tables give the units, cases, classes with their base parameters, and storages.
 * KVFillStarterDatabase writes them in that order inside one transaction, then calls
 * KVSyncGenerators and commits; any failure rolls back and rethrows. Units, cases, classes and
 * base parameters get explicit IDs under KVStarterDBId, counted from 1 in table order, and
 * references between them are resolved from those same counters. Storages go through the
 * INSERT_STORAGE procedure, and each child uses the ID the procedure returned for its parent.
 */
#include "schema/KVStarterData.h"

#include "db/KVConnection.h"
#include "schema/KVSchema.h"
#include "model/Errors.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

// Mount types (TKVCaseMountType ordinals) in the case table: 1 through the
// board, 2 surface, 3 on the chassis, 4 plugged in.
// Class icons (T_CLASS.ICONID) in the class table: 0 a group, the others
// the symbol of the kind.
// Select value types (TKVSelValType ordinals) in the class table: 2 the
// typical value, 3 the maximum, 4 text, 5 logical, 8 the range from minimum
// and maximum, 12 the first number, maximum first.

const std::vector<TKVStarterUnit> &KVStarterUnits()
{
    // The position in this list is the unit's ID: the first entry gets 1, because both
    // KVWriteStarterUnits and UnitIds count from 1 in this order. Inserting or reordering entries
    // renumbers every later unit. The prefix is the key that base parameters in KVStarterClasses
    // name their unit by, so prefixes must stay unique; UnitIds keeps the later ID for a repeated
    // prefix.
    static const std::vector<TKVStarterUnit> units = {
        {"шт", "Штука"}, {"компл.", "Комплект"}, {"м", "Метр"}, {"мм", "Миллиметр"},
        {"Ом", "Ом"}, {"кОм", "Килоом"}, {"МОм", "Мегаом"}, {"мОм", "Миллиом"},
        {"пФ", "Пикофарада"}, {"нФ", "Нанофарада"}, {"мкФ", "Микрофарада"}, {"Ф", "Фарада"},
        {"нГн", "Наногенри"}, {"мкГн", "Микрогенри"}, {"мГн", "Миллигенри"}, {"Гн", "Генри"},
        {"мВ", "Милливольт"}, {"В", "Вольт"}, {"кВ", "Киловольт"},
        {"мкА", "Микроампер"}, {"мА", "Миллиампер"}, {"А", "Ампер"},
        {"мВт", "Милливатт"}, {"Вт", "Ватт"},
        {"Гц", "Герц"}, {"кГц", "Килогерц"}, {"МГц", "Мегагерц"}, {"ГГц", "Гигагерц"},
        {"°C", "Градус Цельсия"}, {"%", "Процент"}, {"ppm", "Миллионная доля"}, {"дБ", "Децибел"},
        {"дБм", "Децибел относительно 1 мВт"},
        {"нс", "Наносекунда"}, {"мкс", "Микросекунда"}, {"мс", "Миллисекунда"}, {"с", "Секунда"},
        {"г", "Грамм"}, {"нм", "Нанометр"}, {"мкд", "Милликандела"}, {"лм", "Люмен"},
        {"кБ", "Килобайт"}, {"В/мкс", "Вольт на микросекунду"}, {"мА·ч", "Миллиампер-час"},
    };
    return units;
}

const std::vector<TKVStarterCase> &KVStarterCases()
{
    // Each entry gives the type name, the pin count, the mount type (ordinals listed above) and
    // the description; the position is the ID. Entries with an empty description are passed to
    // SetTextOrNull like all the others.
    static const std::vector<TKVStarterCase> cases = {
        {"0201", 2, 2, "Чип 0,6 x 0,3 мм"}, {"0402", 2, 2, "Чип 1,0 x 0,5 мм"}, {"0603", 2, 2, "Чип 1,6 x 0,8 мм"},
        {"0805", 2, 2, "Чип 2,0 x 1,25 мм"}, {"1206", 2, 2, "Чип 3,2 x 1,6 мм"}, {"1210", 2, 2, "Чип 3,2 x 2,5 мм"},
        {"1812", 2, 2, "Чип 4,5 x 3,2 мм"}, {"2010", 2, 2, "Чип 5,0 x 2,5 мм"}, {"2512", 2, 2, "Чип 6,3 x 3,2 мм"},
        {"MELF", 2, 2, "Цилиндрический 5,9 x 2,2 мм"}, {"MiniMELF", 2, 2, "SOD-80, 3,6 x 1,4 мм"},
        {"MicroMELF", 2, 2, "2,0 x 1,25 мм"},
        {"SOD-123", 2, 2, "Малогабаритный диодный корпус"}, {"SOD-323", 2, 2, ""}, {"SOD-523", 2, 2, ""},
        {"SMA", 2, 2, "DO-214AC"}, {"SMB", 2, 2, "DO-214AA"}, {"SMC", 2, 2, "DO-214AB"},
        {"SOT-23", 3, 2, "Малогабаритный транзисторный корпус"}, {"SOT-23-5", 5, 2, ""}, {"SOT-23-6", 6, 2, ""},
        {"SOT-323", 3, 2, "SC-70"}, {"SOT-363", 6, 2, "SC-70-6"}, {"SOT-89", 3, 2, ""},
        {"SOT-223", 4, 2, "С теплоотводящим выводом"},
        {"DPAK", 3, 2, "TO-252"}, {"D2PAK", 3, 2, "TO-263"},
        {"TO-92", 3, 1, "Пластмассовый, выводы в линию"}, {"TO-126", 3, 1, ""},
        {"TO-220", 3, 1, "С фланцем для радиатора"}, {"TO-220F", 3, 1, "Изолированный"}, {"TO-247", 3, 1, ""},
        {"DO-35", 2, 1, "Стеклянный"}, {"DO-41", 2, 1, "Пластмассовый"}, {"DO-201AD", 2, 1, "Для диодов 3 А"},
        {"DIP-8", 8, 1, "Шаг 2,54 мм, 300 mil"}, {"DIP-14", 14, 1, "Шаг 2,54 мм, 300 mil"},
        {"DIP-16", 16, 1, "Шаг 2,54 мм, 300 mil"}, {"DIP-18", 18, 1, "Шаг 2,54 мм, 300 mil"},
        {"DIP-20", 20, 1, "Шаг 2,54 мм, 300 mil"}, {"DIP-24", 24, 1, "Шаг 2,54 мм, 600 mil"},
        {"DIP-28", 28, 1, "Шаг 2,54 мм, 600 mil"}, {"DIP-40", 40, 1, "Шаг 2,54 мм, 600 mil"},
        {"SOIC-8", 8, 2, "Шаг 1,27 мм"}, {"SOIC-14", 14, 2, "Шаг 1,27 мм"}, {"SOIC-16", 16, 2, "Шаг 1,27 мм"},
        {"SOIC-18", 18, 2, "Шаг 1,27 мм"}, {"SOIC-20", 20, 2, "Шаг 1,27 мм"}, {"SOIC-24", 24, 2, "Шаг 1,27 мм"},
        {"SOIC-28", 28, 2, "Шаг 1,27 мм"}, {"SOIC-32", 32, 2, "Шаг 1,27 мм"}, {"SOIC-40", 40, 2, "Шаг 1,27 мм"},
        {"SSOP-16", 16, 2, "Шаг 0,635 мм"}, {"SSOP-20", 20, 2, "Шаг 0,65 мм"}, {"SSOP-28", 28, 2, "Шаг 0,65 мм"},
        {"TSSOP-8", 8, 2, "Шаг 0,65 мм"}, {"TSSOP-14", 14, 2, "Шаг 0,65 мм"}, {"TSSOP-16", 16, 2, "Шаг 0,65 мм"},
        {"TSSOP-20", 20, 2, "Шаг 0,65 мм"}, {"TSSOP-28", 28, 2, "Шаг 0,65 мм"},
        {"QFP-44", 44, 2, "10 x 10 мм, шаг 0,8 мм"}, {"TQFP-32", 32, 2, "7 x 7 мм, шаг 0,8 мм"},
        {"TQFP-44", 44, 2, "10 x 10 мм, шаг 0,8 мм"}, {"TQFP-64", 64, 2, "10 x 10 мм, шаг 0,5 мм"},
        {"TQFP-100", 100, 2, "14 x 14 мм, шаг 0,5 мм"},
        {"LQFP-32", 32, 2, "7 x 7 мм, шаг 0,8 мм"}, {"LQFP-48", 48, 2, "7 x 7 мм, шаг 0,5 мм"},
        {"LQFP-64", 64, 2, "10 x 10 мм, шаг 0,5 мм"}, {"LQFP-100", 100, 2, "14 x 14 мм, шаг 0,5 мм"},
        {"LQFP-144", 144, 2, "20 x 20 мм, шаг 0,5 мм"},
        {"QFN-16", 16, 2, "3 x 3 мм"}, {"QFN-20", 20, 2, "4 x 4 мм"}, {"QFN-24", 24, 2, "4 x 4 мм"},
        {"QFN-32", 32, 2, "5 x 5 мм"}, {"QFN-48", 48, 2, "7 x 7 мм"},
        {"DFN-6", 6, 2, "2 x 2 мм"}, {"DFN-8", 8, 2, "3 x 3 мм"},
        {"BGA-64", 64, 2, "Шаг 0,8 мм"}, {"BGA-100", 100, 2, "Шаг 0,8 мм"}, {"BGA-256", 256, 2, "Шаг 1,0 мм"},
        {"Радиальный 5x11", 2, 1, "Выводы с одной стороны"}, {"Радиальный 6,3x11", 2, 1, "Выводы с одной стороны"},
        {"Радиальный 8x12", 2, 1, "Выводы с одной стороны"}, {"Радиальный 10x16", 2, 1, "Выводы с одной стороны"},
        {"Радиальный, шаг 2,54 мм", 2, 1, ""}, {"Радиальный, шаг 5 мм", 2, 1, ""},
        {"Аксиальный 0207", 2, 1, "Выводной резистор 0,25 Вт"}, {"Аксиальный 0309", 2, 1, "Выводной резистор 0,5 Вт"},
        {"Аксиальный 0410", 2, 1, "Дроссель выводной"},
        {"HC-49S", 2, 1, "Низкий корпус кварца"}, {"HC-49U", 2, 1, ""}, {"SMD 3225", 4, 2, "3,2 x 2,5 мм"},
        {"Цилиндр 2x6", 2, 1, "Часовой кварц"},
        {"LED 3 мм", 2, 1, ""}, {"LED 5 мм", 2, 1, ""},
        {"5x20", 2, 4, "Плавкая вставка в держатель"},
        {"Штыревой 2,54 мм", 40, 1, "Гребёнка"}, {"Клеммник 5 мм", 2, 1, "Винтовой"},
    };
    return cases;
}

const std::vector<TKVStarterClass> &KVStarterClasses()
{
    // Each entry gives the key, the parent's key (empty for a top-level group), the name, the
    // icon, the description and the base parameters. A parent must appear above its children, or
    // WriteClasses throws. The parameters are "UPID:name:unit prefix:select value type" joined by
    // '|'; adjacent literals are concatenated first. For example, "R:Сопротивление:Ом:2" names the
    // 5th unit in KVStarterUnits, so its unit ID is 5, and it uses select value type 2.
    static const std::vector<TKVStarterClass> classes = {
        {"RES", "", "Резисторы", 0, "Постоянные, переменные и терморезисторы", ""},
        {"RES_FIX", "RES", "Резисторы постоянные", 1, "Выводные и чип-резисторы",
         "R:Сопротивление:Ом:2|TOL:Допуск:%:2|P:Мощность:Вт:3|UMAX:Предельное напряжение:В:3"},
        {"RES_VAR", "RES", "Резисторы переменные и подстроечные", 2, "",
         "R:Сопротивление:Ом:2|P:Мощность:Вт:3|CURVE:Характеристика::4"},
        {"RES_NTC", "RES", "Терморезисторы", 5, "",
         "R:Сопротивление при 25 °C:Ом:2|TOL:Допуск:%:2|B:Коэффициент B::2"},
        {"CAP", "", "Конденсаторы", 0, "По виду диэлектрика", ""},
        {"CAP_CER", "CAP", "Конденсаторы керамические", 9, "",
         "C:Ёмкость:пФ:2|UMAX:Номинальное напряжение:В:3|DIEL:Диэлектрик::4|TOL:Допуск:%:2"},
        {"CAP_EL", "CAP", "Конденсаторы электролитические", 10, "Алюминиевые",
         "C:Ёмкость:мкФ:2|UMAX:Номинальное напряжение:В:3|DIEL:Диэлектрик::4|TMAX:Рабочая температура:°C:3"},
        {"CAP_TANT", "CAP", "Конденсаторы танталовые", 10, "",
         "C:Ёмкость:мкФ:2|UMAX:Номинальное напряжение:В:3|DIEL:Диэлектрик::4"},
        {"CAP_FILM", "CAP", "Конденсаторы плёночные", 9, "",
         "C:Ёмкость:нФ:2|UMAX:Номинальное напряжение:В:3|DIEL:Диэлектрик::4"},
        {"IND", "", "Индуктивности", 13, "Дроссели и катушки",
         "L:Индуктивность:мкГн:2|IMAX:Ток:А:3|RDC:Сопротивление обмотки:Ом:3"},
        {"DIODE", "", "Диоды", 0, "", ""},
        {"DIODE_RECT", "DIODE", "Диоды выпрямительные", 20, "",
         "VRRM:Обратное напряжение:В:3|IF:Прямой ток:А:3|VF:Прямое напряжение:В:12"},
        {"DIODE_SCH", "DIODE", "Диоды Шоттки", 22, "",
         "VRRM:Обратное напряжение:В:3|IF:Прямой ток:А:3|VF:Прямое напряжение:В:12"},
        {"ZENER", "DIODE", "Стабилитроны", 21, "",
         "UZ:Напряжение стабилизации:В:2|P:Мощность:Вт:3|TOL:Допуск:%:2"},
        {"TVS", "DIODE", "Супрессоры", 23, "Защитные диоды",
         "UBR:Напряжение пробоя:В:2|PPP:Импульсная мощность:Вт:3|BIDIR:Двунаправленный::5"},
        {"TR", "", "Транзисторы", 0, "", ""},
        {"TR_BJT", "TR", "Транзисторы биполярные", 30, "",
         "TYPE:Структура::4|UCE:Напряжение коллектор-эмиттер:В:3|IC:Ток коллектора:А:3|HFE:Коэффициент усиления::2"
         "|PC:Мощность:Вт:3|FT:Граничная частота:МГц:2"},
        {"TR_FET", "TR", "Транзисторы полевые", 32, "",
         "TYPE:Канал::4|UDS:Напряжение сток-исток:В:3|ID:Ток стока:А:3|RDS:Сопротивление открытого канала:мОм:3"
         "|UGS:Пороговое напряжение:В:2"},
        {"IC", "", "Микросхемы", 0, "", ""},
        {"IC_REG", "IC", "Стабилизаторы напряжения", 43, "Линейные и импульсные",
         "UOUT:Выходное напряжение:В:2|IOUT:Выходной ток:А:3|UIN:Входное напряжение:В:8|KIND:Тип::4"},
        {"IC_LOGIC", "IC", "Логические микросхемы", 42, "",
         "FAM:Серия::4|FUNC:Функция::4|VCC:Напряжение питания:В:8"},
        {"IC_MCU", "IC", "Микроконтроллеры", 39, "",
         "CORE:Ядро::4|FLASH:Память программ:кБ:2|RAM:ОЗУ:кБ:2|FCLK:Тактовая частота:МГц:3"
         "|VCC:Напряжение питания:В:8"},
        {"IC_OPAMP", "IC", "Операционные усилители", 41, "Операционные усилители и компараторы",
         "CH:Число каналов::2|VCC:Напряжение питания:В:8|GBW:Частота единичного усиления:МГц:2"
         "|SR:Скорость нарастания:В/мкс:2"},
        {"OPTO", "", "Оптоэлектроника", 0, "", ""},
        {"OPTO_LED", "OPTO", "Светодиоды", 25, "",
         "COLOR:Цвет свечения::4|VF:Прямое напряжение:В:12|IF:Прямой ток:мА:3|IV:Сила света:мкд:2"},
        {"OPTO_COUPLER", "OPTO", "Оптроны", 36, "",
         "OUT:Выход::4|CTR:Коэффициент передачи тока:%:2|VISO:Напряжение изоляции:кВ:2"},
        {"OPTO_DISPLAY", "OPTO", "Индикаторы", 51, "Светодиодные и жидкокристаллические",
         "DIGITS:Число знаков::2|COLOR:Цвет свечения::4"},
        {"CONN", "", "Разъёмы", 44, "", "PINS:Число контактов::2|PITCH:Шаг:мм:2|IMAX:Ток на контакт:А:3"},
        {"XTAL", "", "Кварцевые резонаторы", 17, "", "F:Частота:МГц:2|CL:Нагрузочная ёмкость:пФ:2|TOL:Точность:ppm:3"},
        {"SW", "", "Переключатели и кнопки", 46, "",
         "KIND:Тип::4|POLES:Число групп::2|IMAX:Ток:А:3|UMAX:Напряжение:В:3"},
        {"RELAY", "", "Реле", 48, "", "UCOIL:Напряжение обмотки:В:2|IMAX:Ток контактов:А:3|CONT:Контакты::4"},
        {"FUSE", "", "Предохранители", 19, "Плавкие и самовосстанавливающиеся",
         "IN:Номинальный ток:А:2|UMAX:Напряжение:В:3|SPEED:Характеристика::4"},
    };
    return classes;
}

const std::vector<TKVStarterStorage> &KVStarterStorages()
{
    // Each entry gives the name, the parent's name, the description, the cells separated by '\n'
    // and the icon. A parent is found by name among the rows already written, so names must be
    // unique and parents must come first. A missing parent yields 0 from the hash lookup, and the
    // row is then written like a top-level storage.
    static const std::vector<TKVStarterStorage> storages = {
        {"Шкаф", "", "Основное хранение", "", 0},
        {"Ящик 1", "Шкаф", "Резисторы", "1\n2\n3\n4\n5\n6\n7\n8", 3},
        {"Ящик 2", "Шкаф", "Конденсаторы", "1\n2\n3\n4\n5\n6\n7\n8", 3},
        {"Ящик 3", "Шкаф", "Полупроводники", "1\n2\n3\n4\n5\n6\n7\n8", 3},
        {"Ящик 4", "Шкаф", "Микросхемы", "1\n2\n3\n4\n5\n6\n7\n8", 3},
        {"Кассетница SMD", "", "Чип-компоненты", "A1\nA2\nA3\nA4\nA5\nA6\nB1\nB2\nB3\nB4\nB5\nB6", 5},
    };
    return storages;
}

// Every starter unit, case, class and base parameter is stamped with this one fixed moment, so
// each fill writes identical timestamps for them; storages take the current time instead.
QDateTime KVStarterMoment()
{
    return QDateTime(QDate(2026, 1, 1), QTime(0, 0));
}

namespace {

// The starter tables hold UTF-8 narrow literals; every value passes through here before it is
// bound or compared.
QString Utf8(const char *AText)
{
    return QString::fromUtf8(AText);
}

// Used from inside KVFillStarterDatabase, so the exception ends the fill and causes the rollback
// there.
[[noreturn]] void Inconsistent(const QString &AWhat)
{
    throw EDatabaseError(QStringLiteral("Ошибка в начальных данных: %1").arg(AWhat));
}

void SetOptionalText(TKVQuery &AQuery, const QString &AName, const char *AText)
{
    AQuery.SetTextOrNull(AName, Utf8(AText));
}

// Mirrors the numbering in KVWriteStarterUnits: both walk KVStarterUnits in order with a
// pre-incremented counter. The map is only right if the two loops keep the same order and starting
// value.
QHash<QString, quint32> UnitIds()
{
    QHash<QString, quint32> ids;
    quint32 id = 0;
    for (const TKVStarterUnit &unit : KVStarterUnits())
        ids.insert(Utf8(unit.Prefix), ++id);
    return ids;
}

void WriteCases(TKVConnection &ADb)
{
    // The insert names IDs explicitly and sets V_FLAG to 0. The query is prepared once and rebound
    // for each case.
    TKVQuery insert(ADb, QStringLiteral(
        "INSERT INTO T_CASE (DBID, ID, S_TYPENAME, S_DESCRIPTION, V_PINCOUNT, V_MOUNTTYPE, V_FLAG, C_TIMESTAMP) "
        "VALUES (:VAR_DBID, :VAR_ID, :VAR_S_TYPENAME, :VAR_S_DESCRIPTION, :VAR_V_PINCOUNT, :VAR_V_MOUNTTYPE, 0, "
        ":VAR_C_TIMESTAMP)"));
    quint32 id = 0;
    for (const TKVStarterCase &item : KVStarterCases()) {
        insert.SetInt(QStringLiteral("VAR_DBID"), KVStarterDBId);
        insert.SetInt(QStringLiteral("VAR_ID"), ++id);
        insert.SetText(QStringLiteral("VAR_S_TYPENAME"), Utf8(item.Name));
        SetOptionalText(insert, QStringLiteral("VAR_S_DESCRIPTION"), item.Description);
        insert.SetInt(QStringLiteral("VAR_V_PINCOUNT"), item.Pins);
        insert.SetInt(QStringLiteral("VAR_V_MOUNTTYPE"), item.MountType);
        insert.SetDateTime(QStringLiteral("VAR_C_TIMESTAMP"), KVStarterMoment());
        insert.Execute();
    }
}

// Writes the class tree and, right after each class, its base parameters, so both can use the
// class ID just assigned.
void WriteClasses(TKVConnection &ADb)
{
    TKVQuery insertClass(ADb, QStringLiteral(
        "INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME, S_DESCRIPTION, ICONID, V_FLAG, C_TIMESTAMP) "
        "VALUES (:VAR_DBID, :VAR_ID, :VAR_PARENTDBID, :VAR_PARENTID, :VAR_S_NAME, :VAR_S_DESCRIPTION, :VAR_ICONID, 0, "
        ":VAR_C_TIMESTAMP)"));
    TKVQuery insertBase(ADb, QStringLiteral(
        "INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, V_SELVALTYPE, UPID, "
        "V_FLAG, C_TIMESTAMP) VALUES (:VAR_DBID, :VAR_ID, :VAR_CLASSDBID, :VAR_CLASSID, :VAR_UNITDBID, :VAR_UNITID, "
        ":VAR_S_NAME, :VAR_V_SELVALTYPE, :VAR_UPID, 0, :VAR_C_TIMESTAMP)"));
    const QHash<QString, quint32> units = UnitIds();
    QHash<QString, quint32> classes;
    quint32 classId = 0;
    quint32 baseId = 0;
    for (const TKVStarterClass &item : KVStarterClasses()) {
        const QString parent = Utf8(item.Parent);
        // Checks that the parent was already written, because its ID comes from the classes map. A
        // child listed above its parent aborts the whole fill instead of getting a wrong
        // reference.
        if (!parent.isEmpty() && !classes.contains(parent))
            Inconsistent(QStringLiteral("класс %1 раньше родителя").arg(Utf8(item.Key)));
        // The counter is incremented before binding, so the first class gets ID 1; the key is
        // mapped only after Execute succeeds.
        ++classId;
        insertClass.SetInt(QStringLiteral("VAR_DBID"), KVStarterDBId);
        insertClass.SetInt(QStringLiteral("VAR_ID"), classId);
        if (parent.isEmpty()) {
            insertClass.SetNull(QStringLiteral("VAR_PARENTDBID"));
            insertClass.SetNull(QStringLiteral("VAR_PARENTID"));
        } else {
            insertClass.SetInt(QStringLiteral("VAR_PARENTDBID"), KVStarterDBId);
            insertClass.SetInt(QStringLiteral("VAR_PARENTID"), classes.value(parent));
        }
        insertClass.SetText(QStringLiteral("VAR_S_NAME"), Utf8(item.Name));
        SetOptionalText(insertClass, QStringLiteral("VAR_S_DESCRIPTION"), item.Description);
        insertClass.SetInt(QStringLiteral("VAR_ICONID"), item.Icon);
        insertClass.SetDateTime(QStringLiteral("VAR_C_TIMESTAMP"), KVStarterMoment());
        insertClass.Execute();
        classes.insert(Utf8(item.Key), classId);

        // Empty parts are skipped, so a group with an empty parameter string gets no rows. baseId
        // runs across all classes: RES_FIX, class 2, gets parameters 1 to 4, and RES_VAR, class 3,
        // gets 5 to 7.
        for (const QString &entry : Utf8(item.BaseParams).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            // A parameter needs exactly four fields, and a non-empty unit must be a known prefix;
            // a name containing ':' therefore fails here. An empty unit is allowed and is stored
            // as a NULL reference.
            if (parts.size() != 4 || (!parts[2].isEmpty() && !units.contains(parts[2])))
                Inconsistent(entry);
            insertBase.SetInt(QStringLiteral("VAR_DBID"), KVStarterDBId);
            insertBase.SetInt(QStringLiteral("VAR_ID"), ++baseId);
            insertBase.SetInt(QStringLiteral("VAR_CLASSDBID"), KVStarterDBId);
            insertBase.SetInt(QStringLiteral("VAR_CLASSID"), classId);
            if (parts[2].isEmpty()) {
                insertBase.SetNull(QStringLiteral("VAR_UNITDBID"));
                insertBase.SetNull(QStringLiteral("VAR_UNITID"));
            } else {
                insertBase.SetInt(QStringLiteral("VAR_UNITDBID"), KVStarterDBId);
                insertBase.SetInt(QStringLiteral("VAR_UNITID"), units.value(parts[2]));
            }
            insertBase.SetText(QStringLiteral("VAR_S_NAME"), parts[1]);
            // QString::toInt gives 0 for text that is not a number, so a malformed type field
            // becomes 0 rather than an error.
            insertBase.SetInt(QStringLiteral("VAR_V_SELVALTYPE"), parts[3].toInt());
            insertBase.SetText(QStringLiteral("VAR_UPID"), parts[0]);
            insertBase.SetDateTime(QStringLiteral("VAR_C_TIMESTAMP"), KVStarterMoment());
            insertBase.Execute();
        }
    }
}

// Storages go through INSERT_STORAGE rather than a plain insert, and the ID is read back from its
// O_ID output. That is why children here refer to returned IDs, not to a counter.
void WriteStorages(TKVConnection &ADb)
{
    TKVQuery insert(ADb, QStringLiteral(
        "EXECUTE PROCEDURE INSERT_STORAGE (:I_PARENTID, :I_S_NAME, :I_S_DESCRIPTION, :I_S_CELLLIST, :I_ICONID, "
        ":I_V_FLAG, :I_C_TIMESTAMP)"));
    QHash<QString, quint32> ids;
    for (const TKVStarterStorage &storage : KVStarterStorages()) {
        const QString parent = Utf8(storage.Parent);
        // Top-level storages pass 0 as the parent reference.
        insert.SetRef(QStringLiteral("I_PARENTID"), parent.isEmpty() ? 0 : ids.value(parent));
        insert.SetText(QStringLiteral("I_S_NAME"), Utf8(storage.Name));
        SetOptionalText(insert, QStringLiteral("I_S_DESCRIPTION"), storage.Description);
        // Example: "1\n2" gives ["1", "2"] and is stored as "1\r\n2\r\n". An empty cell string
        // gives no cells, and a null string is bound instead.
        const QStringList cells = Utf8(storage.Cells).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The storage card keeps the cell list with CR LF after every line.
        insert.SetTextOrNull(QStringLiteral("I_S_CELLLIST"),
                             cells.isEmpty() ? QString() : cells.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        insert.SetInt(QStringLiteral("I_ICONID"), storage.Icon);
        insert.SetInt(QStringLiteral("I_V_FLAG"), 0);
        // Unlike the other starter rows, storages get the time of the fill, not KVStarterMoment.
        insert.SetDateTime(QStringLiteral("I_C_TIMESTAMP"), QDateTime::currentDateTime());
        insert.Execute();
        // The name is mapped to the new ID only after Execute, so later rows can name this storage
        // as their parent.
        ids.insert(Utf8(storage.Name), insert.AsUInt(QStringLiteral("O_ID")));
    }
}

} // namespace

// Writes the units with IDs 1 upward under KVStarterDBId. The same prefix parameter is bound to
// both S_PREFIX and S_NAMEDEF.
void KVWriteStarterUnits(TKVConnection &AConnection)
{
    TKVQuery insert(AConnection, QStringLiteral(
        "INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME, V_FLAG, C_TIMESTAMP) "
        "VALUES (:VAR_DBID, :VAR_ID, :VAR_S_PREFIX, :VAR_S_PREFIX, :VAR_S_NAME, 0, :VAR_C_TIMESTAMP)"));
    quint32 id = 0;
    for (const TKVStarterUnit &unit : KVStarterUnits()) {
        insert.SetInt(QStringLiteral("VAR_DBID"), KVStarterDBId);
        insert.SetInt(QStringLiteral("VAR_ID"), ++id);
        insert.SetText(QStringLiteral("VAR_S_PREFIX"), Utf8(unit.Prefix));
        insert.SetText(QStringLiteral("VAR_S_NAME"), Utf8(unit.Name));
        insert.SetDateTime(QStringLiteral("VAR_C_TIMESTAMP"), KVStarterMoment());
        insert.Execute();
    }
}

// The order of steps is required: units come before classes, whose base parameters refer to unit
// IDs. Parents in each table are written before their children.
void KVFillStarterDatabase(TKVConnection &AConnection)
{
    TKVTransaction &transaction = AConnection.Transaction();
    transaction.Start();
    try {
        KVWriteStarterUnits(AConnection);
        WriteCases(AConnection);
        WriteClasses(AConnection);
        WriteStorages(AConnection);
        // Called after every row with an explicit ID is in, and still inside the same transaction.
        KVSyncGenerators(AConnection);
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        throw;
    }
}

// ---------------------------------------------------------------- new user databases

QString KVNewDBIdRefusal(quint64 ADBId, const std::vector<quint32> &AUsed)
{
    // Values above the 32-bit range are refused first, so the quint32 cast in the search below
    // cannot truncate.
    if (ADBId > 0xFFFFFFFFull)
        return QStringLiteral("Идентификатор базы данных должен быть не больше 4294967295.");
    // Identifiers from 0 to 1010 are reserved, and 0, 1 and 1000 get their own explanations.
    // Example: 500 gets the reserved-range message, while 1011 passes this test. An empty result
    // means the identifier is accepted.
    if (ADBId < 1011) {
        QString what;
        if (ADBId == 0)
            what = QStringLiteral("0 — базовый уровень и начальные данные, общие для всех баз");
        else if (ADBId == 1)
            what = QStringLiteral("1 — стартовая база данных");
        else if (ADBId == 1000)
            what = QStringLiteral("1000 — демонстрационная база данных");
        else
            what = QStringLiteral("%1 — из диапазона, зарезервированного для служебных, тематических и "
                                  "экспериментальных баз").arg(ADBId);
        return QStringLiteral("Идентификатор %1. Для своей базы данных выберите число от 1011 до 4294967295.")
            .arg(what);
    }
    // An identifier already held by a database the program knows is refused.
    if (std::find(AUsed.begin(), AUsed.end(), quint32(ADBId)) != AUsed.end())
        return QStringLiteral("Идентификатор %1 уже есть у известной программе базы данных; выберите другой.")
            .arg(ADBId);
    return QString();
}

// Draws random identifiers until one passes KVNewDBIdRefusal against the same used list. bounded()
// excludes its upper end, so the +1 makes KVProposedDBIdHigh itself possible.
quint32 KVProposeDBId(const std::vector<quint32> &AUsed)
{
    for (;;) {
        const quint32 id = QRandomGenerator::global()->bounded(KVProposedDBIdLow, KVProposedDBIdHigh + 1);
        if (KVNewDBIdRefusal(id, AUsed).isEmpty())
            return id;
    }
}

// Passes KVFillStarterDatabase as the fill step, so the new user database receives the same
// starter rows.
void KVCreateUserDatabase(const QString &AFileName, quint32 ADBId, const QString &ADescription)
{
    KVCreateDatabase(AFileName, ADBId, ADescription, KVFillStarterDatabase);
}

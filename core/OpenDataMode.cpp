/*
 * Gives each view code its caption for the choice list and turns a set of views into a list.
 * KVOpenDataModeText maps the codes one to one in a switch. ToList walks the codes in ascending
 * order and asks Contains about each, so the list follows code order and not the order in which
 * views were included.
 */
#include "core/OpenDataMode.h"

QString KVOpenDataModeText(TKVOpenDataModeType AType)
{
    // odmtNone and codes outside the enumeration reach no returning case, so they end at the empty
    // string below.
    switch (AType) {
    case odmtNone:
        break;
    case odmtClassRB:
        return QStringLiteral("Классы");
    case odmtClass:
        return QStringLiteral("Редактирование/просмотр класса");
    case odmtElementTypesOnClass:
        return QStringLiteral("Типы элементов по классу");
    case odmtBaseParamsOnClass:
        return QStringLiteral("Базовые параметры класса");
    case odmtElementSupplierOnClass:
        return QStringLiteral("Прайс по классу типов элементов");
    case odmtMakerRB:
        return QStringLiteral("Производители");
    case odmtMaker:
        return QStringLiteral("Редактирование/просмотр производителя");
    case odmtElementTypesOnMaker:
        return QStringLiteral("Типы элементов по производителю");
    case odmtCaseRB:
        return QStringLiteral("Корпуса");
    case odmtUnitRB:
        return QStringLiteral("Единицы измерения");
    case odmtElementType:
        return QStringLiteral("Редактирование/просмотр типа элемента");
    case odmtParamOnElementType:
        return QStringLiteral("Параметры типа элемента");
    case odmtPinOnElementType:
        return QStringLiteral("Выводы типа элемента");
    case odmtElementSupplierOnElementType:
        return QStringLiteral("Прайс по типу элемента");
    case odmtAvailOnElementType:
        return QStringLiteral("Наличие элементов по типу");
    case odmtAnalogOnElementType:
        return QStringLiteral("Аналоги типа элемента");
    case odmtElementAvailRB:
        return QStringLiteral("Наличие элементов");
    case odmtStorageRB:
        return QStringLiteral("Места хранения");
    case odmtStorage:
        return QStringLiteral("Редактирование/просмотр места хранения");
    case odmtElementAvailsOnStorage:
        return QStringLiteral("Наличие элементов по месту хранения");
    case odmtSupplierRB:
        return QStringLiteral("Поставщики");
    case odmtSupplier:
        return QStringLiteral("Редактирование/просмотр поставщика");
    case odmtElementSupplierOnSupplier:
        return QStringLiteral("Прайс по поставщику");
    case odmtProjectRBInProgress:
        return QStringLiteral("Проекты в работе");
    case odmtProjectRBArhive:
        return QStringLiteral("Архив проектов");
    case odmtProject:
        return QStringLiteral("Редактирование/просмотр проекта");
    case odmtProjectItems:
        return QStringLiteral("Состав проекта");
    case odmtNote:
        return QStringLiteral("Заметки");
    }
    return QString();
}

QList<TKVOpenDataModeType> TKVOpenDataModeTypes::ToList() const
{
    QList<TKVOpenDataModeType> result;
    // Codes run from 1 to KVOpenDataModeTypeLast (28), and each code is its own bit in a 32-bit
    // word. For example, a set built from {odmtNote, odmtClassRB} holds bits 28 and 1, and the
    // list comes out as odmtClassRB, odmtNote.
    for (int code = odmtNone + 1; code <= KVOpenDataModeTypeLast; ++code) {
        const auto type = TKVOpenDataModeType(code);
        if (Contains(type))
            result.append(type);
    }
    return result;
}

#pragma once

#include "books/core/BookData.h"
#include "model/CatalogueRecords.h"

#include <QByteArray>
#include <QString>

// The statements of the element type card. Each runs as one unit of work; a
// database error rolls the whole unit back, is shown in the error box and
// answered with false (brFailed). AImage is the stored picture (B_IMAGE)
// byte for byte; a null array stands for NULL.

// Reads the element type (ADBId, AId) into ARecord: class, case and maker
// with their names, the texts (cut to the record's lengths; the description
// whole), the timestamps, icon -1; and its picture. ARecord's key stays, so
// a copy reads its source into a new record. brNotFound when there is no
// such row.
TKVBookResult KVLoadElementTypeCard(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVElementType &ARecord,
                                    QByteArray &AImage);

// The names of the class and the maker preset for a new element type; a
// reference whose ID is 0, or whose row is missing, gives an empty name.
// Never fails but on a database error (shown; the names stay empty).
void KVLoadElementTypePresetNames(TdmMain &ADm, quint32 AClassDBId, quint32 AClassId, quint32 AMakerDBId,
                                  quint32 AMakerId, QString &AClassName, QString &AMakerName);

// The class the stored row had when the card read or last saved it: a
// change of class is recognised against it.
struct TKVStoredClass
{
    quint32 DBId = 0;
    quint32 Id = 0;
};

// Saves a stored element type, in one transaction:
// - its row (case and maker NULL when their ID is 0; marking, description
//   and data sheet NULL when empty; V_FLAG 0). A row that is gone (the
//   UPDATE changed nothing) is not a success: "Object DBID:%d, ID:%d not
//   found in DataBase" is shown, nothing is changed and false answered;
// - when the class differs from AStoredClass, every parameter of the
//   element type loses its base parameter, and then, as the option
//   ParamRebinding says (0 never, 1 ask "Перепривязать параметры типа
//   элемента к базовым параметрам нового класса?", 2 always), and only when
//   the element type has a parameter that may be bound (a UPID, flag mask 4
//   clear) and the new class has a base parameter with a UPID, the
//   parameters are bound to the new class's base parameters of the same
//   UPID (letter case ignored) and unit. With the option 1 and at least one
//   bound row "Обновлено записей: %d" follows the commit.
// On success AStoredClass becomes the record's class; on failure everything
// is rolled back together and AStoredClass stays.
bool KVUpdateElementType(TdmMain &ADm, const TKVElementType &ARecord, const QByteArray &AImage,
                         TKVStoredClass &AStoredClass);

// Inserts the record through INSERT_ELEMENT_TYPE (the same NULL rules, its
// creation time); the record takes the returned key and AStoredClass its
// class.
bool KVInsertElementType(TdmMain &ADm, TKVElementType &ARecord, const QByteArray &AImage,
                         TKVStoredClass &AStoredClass);

namespace KVElementTypeEditText {
inline QString RebindQuestion()
{
    return QStringLiteral("Перепривязать параметры типа элемента к базовым параметрам нового класса?");
}
inline QString Rebound(int ACount) { return QStringLiteral("Обновлено записей: %1").arg(ACount); }
inline QString InvalidReference() { return QStringLiteral("Недопустимый базовый объект"); }
} // namespace KVElementTypeEditText

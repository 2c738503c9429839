/*
 * Builds what the record information dialog shows for one record: kind, keys, timestamps, rights,
 * and the records it refers to and that refer to it. KVReadRecordInfo fills a TKVRecordInfo
 * through statements run on the caller's TKVWork, with the helpers in the anonymous namespace
 * binding keys, formatting entries and collecting link groups. Only the kinds class, case, maker,
 * unit and element type are read from the database; the rest get their kind and key rows alone.
 * ClipboardText then turns the filled structure into plain text, using the same captions as the
 * links tree.
 */
#include "catalogue/core/RecordInfo.h"

#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "model/RecordHelpers.h"

#include <QDateTime>
#include <QHash>

namespace {

// Formats one link entry, e.g. name "R1", DBID 1, ID 42 gives "R1 [ DBID: 1; ID: 42 ]"; the
// stock-item group builds its own shorter form without a DBID.
QString EntryText(const QString &AName, qint64 ADBId, qint64 AId)
{
    return QStringLiteral("%1 [ DBID: %2; ID: %3 ]").arg(AName).arg(ADBId).arg(AId);
}

// Every statement in this file names its key parameters VAR_DBID and VAR_ID, so one binder serves
// them all.
void Bind(TKVQuery &AQuery, quint32 ADBId, quint32 AId)
{
    AQuery.SetInt(QStringLiteral("VAR_DBID"), ADBId);
    AQuery.SetInt(QStringLiteral("VAR_ID"), AId);
}

// Adds the group of the records ASql lists (DBID, ID and the name column
// ANameField) when there is one.
void AddGroup(TKVWork &AWork, QList<TKVRecordLinkGroup> &AGroups, const QString &ACaption, const QString &ASql,
              const QString &ANameField, quint32 ADBId, quint32 AId)
{
    // The query is run to its end and closed before returning, so the caller can run its next
    // statement on the same work.
    TKVQuery &q = AWork.Query(ASql);
    Bind(q, ADBId, AId);
    TKVRecordLinkGroup group{ACaption, {}};
    for (q.Open(); !q.Eof(); q.Next())
        group.Entries << EntryText(q.AsString(ANameField), q.AsUInt(QStringLiteral("DBID")), q.AsUInt(QStringLiteral("ID")));
    q.Close();
    // A link kind with no matching records adds no node, so the tree never shows empty groups.
    if (!group.Entries.isEmpty())
        AGroups << group;
}

QString MomentText(const QDateTime &AMoment)
{
    // Day first, with a 24-hour clock, since the format has no AM/PM marker.
    return AMoment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}


} // namespace

QString KVRecordKindText(TKVItemType AKind)
{
    // Indexed by the kind's numeric value, so the order must follow the enumeration; position 0 is
    // a placeholder that the range check below never returns.
    static const QStringList texts = {
        QString(),
        QStringLiteral("Системная переменная"),
        QStringLiteral("Данные локальной конфигурации"),
        QStringLiteral("Класс"),
        QStringLiteral("Корпус"),
        QStringLiteral("Производитель"),
        QStringLiteral("Единица измерения"),
        QStringLiteral("Тип элемента"),
        QStringLiteral("Базовый параметр класса"),
        QStringLiteral("Параметр"),
        QStringLiteral("Вывод"),
        QStringLiteral("Аналог элемента"),
        QStringLiteral("Место хранения"),
        QStringLiteral("Элемент в наличии"),
        QStringLiteral("Поставщик"),
        QStringLiteral("Поставщик по типу элемента"),
        QStringLiteral("Проект"),
        QStringLiteral("Элемент по проекту"),
        QStringLiteral("Заметка"),
    };
    // E.g. a kind with value 3 gives "Класс"; 0, negatives and anything from 19 up give
    // "Неизвестная запись".
    return AKind >= 1 && AKind < texts.size() ? texts.at(AKind) : QStringLiteral("Неизвестная запись");
}

TKVItemType KVItemTypeOfBookKind(const QString &ABookKind)
{
    // Keys are the books' Kind() strings; the system variable and local configuration kinds have
    // no book here, so they map to itUnknown like any unlisted kind.
    static const QHash<QString, TKVItemType> kinds = {
        {QStringLiteral("Class"), itClass},         {QStringLiteral("Case"), itCase},
        {QStringLiteral("Maker"), itMaker},         {QStringLiteral("Unit"), itUnit},
        {QStringLiteral("ElementType"), itElementType}, {QStringLiteral("BaseParam"), itBaseParam},
        {QStringLiteral("Param"), itParam},         {QStringLiteral("Pin"), itPin},
        {QStringLiteral("ElementAnalog"), itElementAnalog}, {QStringLiteral("Storage"), itStorage},
        {QStringLiteral("ElementAvail"), itElementAvail}, {QStringLiteral("Supplier"), itSupplier},
        {QStringLiteral("ElementSupplier"), itElementSupplier}, {QStringLiteral("Project"), itProject},
        {QStringLiteral("ProjectItem"), itProjectItem}, {QStringLiteral("Note"), itNote},
    };
    return kinds.value(ABookKind, itUnknown);
}

void KVReadRecordInfo(TKVWork &AWork, const TKVRecordInfoRights &ARights, TKVItemType AKind, quint32 ADBId,
                      quint32 AId, TKVRecordInfo &AInfo)
{
    // Resetting first means a reused AInfo keeps nothing from an earlier record and starts with
    // Found false.
    AInfo = TKVRecordInfo();
    // Out-of-range kinds get a single name-only row and no database access.
    if (AKind < itSysVar || AKind > itNote) {
        AInfo.General << TKVRecordInfoRow{QStringLiteral("Неизвестная запись"), QString()};
        return;
    }
    AInfo.General << TKVRecordInfoRow{QStringLiteral("Тип записи"), KVRecordKindText(AKind)};
    // Only the kinds from class through element analogue show a DBID row; the others show the ID
    // alone.
    if (AKind >= itClass && AKind <= itElementAnalog)
        AInfo.General << TKVRecordInfoRow{QStringLiteral("DBID"), QString::number(ADBId)};
    AInfo.General << TKVRecordInfoRow{QStringLiteral("ID"), QString::number(AId)};
    // Only class, case, maker, unit and element type are read further; the other kinds stop here
    // with Found false and no links.
    if (AKind < itClass || AKind > itElementType)
        return;

    // Statements keyed by the kind as an int; each fetches the single row of the key together with
    // its three timestamp columns, and the class and element type statements also join the names
    // of what they refer to.
    static const QHash<int, QString> readSql = {
        {itClass, QStringLiteral("SELECT FIRST 1 SKIP 0 TC.PARENTDBID, TC.PARENTID, TC.S_NAME, TC.C_TIMESTAMP, "
                                 "TC.U_TIMESTAMP, TC.R_TIMESTAMP, TC1.S_NAME AS PARENTCLASSNAME FROM T_CLASS TC "
                                 "LEFT JOIN T_CLASS TC1 ON TC1.DBID = TC.PARENTDBID AND TC1.ID = TC.PARENTID "
                                 "WHERE TC.DBID = :VAR_DBID AND TC.ID = :VAR_ID")},
        {itCase, QStringLiteral("SELECT FIRST 1 SKIP 0 S_TYPENAME, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP FROM T_CASE "
                                "WHERE DBID = :VAR_DBID AND ID = :VAR_ID")},
        {itMaker, QStringLiteral("SELECT FIRST 1 SKIP 0 S_NAME, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP FROM T_MAKER "
                                 "WHERE DBID = :VAR_DBID AND ID = :VAR_ID")},
        {itUnit, QStringLiteral("SELECT FIRST 1 SKIP 0 S_PREFIX, C_TIMESTAMP, U_TIMESTAMP, R_TIMESTAMP FROM T_UNIT "
                                "WHERE DBID = :VAR_DBID AND ID = :VAR_ID")},
        {itElementType,
         QStringLiteral("SELECT FIRST 1 SKIP 0 TET.CLASSDBID, TET.CLASSID, TET.CASEDBID, TET.CASEID, TET.MAKERDBID, "
                        "TET.MAKERID, TET.S_TYPENAME, TC.S_NAME AS CLASSNAME, TCS.S_TYPENAME AS CASETYPENAME, "
                        "TM.S_NAME AS MAKERNAME, TET.C_TIMESTAMP, TET.U_TIMESTAMP, TET.R_TIMESTAMP "
                        "FROM T_ELEMENT_TYPE TET LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = "
                        "TET.CLASSID LEFT JOIN T_CASE TCS ON TCS.DBID = TET.CASEDBID AND TCS.ID = TET.CASEID "
                        "LEFT JOIN T_MAKER TM ON TM.DBID = TET.MAKERDBID AND TM.ID = TET.MAKERID "
                        "WHERE TET.DBID = :VAR_DBID AND TET.ID = :VAR_ID")},
    };
    // The column holding the record's display name differs by table, e.g. S_PREFIX for units.
    static const QHash<int, QString> nameField = {
        {itClass, QStringLiteral("S_NAME")},   {itCase, QStringLiteral("S_TYPENAME")},
        {itMaker, QStringLiteral("S_NAME")},   {itUnit, QStringLiteral("S_PREFIX")},
        {itElementType, QStringLiteral("S_TYPENAME")},
    };

    // The kind is already inside the range readSql covers, so value() always finds a statement
    // here.
    TKVQuery &q = AWork.Query(readSql.value(AKind));
    Bind(q, ADBId, AId);
    q.Open();
    // A missing record leaves Found false, so no link groups are read and ClipboardText stops
    // after the links heading.
    if (q.Eof()) {
        q.Close();
        AInfo.General << TKVRecordInfoRow{QStringLiteral("Запись не найдена в БД!"), QString()};
        return;
    }
    AInfo.Found = true;
    AInfo.General << TKVRecordInfoRow{QStringLiteral("Название записи"), q.AsString(nameField.value(AKind))};
    // A NULL timestamp reads as an invalid moment, and its row is simply left out.
    const QDateTime created = q.AsDateTime(QStringLiteral("C_TIMESTAMP"));
    const QDateTime updated = q.AsDateTime(QStringLiteral("U_TIMESTAMP"));
    const QDateTime imported = q.AsDateTime(QStringLiteral("R_TIMESTAMP"));
    if (created.isValid())
        AInfo.General << TKVRecordInfoRow{QStringLiteral("Дата создания"), MomentText(created)};
    if (updated.isValid())
        AInfo.General << TKVRecordInfoRow{QStringLiteral("Дата последнего изменения"), MomentText(updated)};
    if (imported.isValid())
        AInfo.General << TKVRecordInfoRow{QStringLiteral("Дата импорта в БД"), MomentText(imported)};
    AInfo.General << TKVRecordInfoRow{QStringLiteral("Object type"), KVGetDBIdClassName(KVGetDBIdClass(ADBId))};
    // A record is foreign when its DBID differs from the open database's.
    const bool foreign = ADBId != ARights.CurrentDBId;
    if (foreign)
        AInfo.General << TKVRecordInfoRow{QStringLiteral("Запись другой БД"), KVYesNo(true)};
    // Change is refused by the ReadOnly option, a read-only database, a DBID 0 record without
    // BLIMod, or a foreign record without NSIMod; e.g. DBID 5 in database 3 with NSIMod off gives
    // "no".
    const bool mayChange = !(ARights.ReadOnly || ARights.DataBaseReadOnly || (ADBId == 0 && !ARights.BLIMod) ||
                             (foreign && !ARights.NSIMod));
    // Deletion ignores the ReadOnly option and foreignness: only a read-only database or a DBID 0
    // record without BLIMod forbids it.
    const bool mayDelete = !((ADBId == 0 && !ARights.BLIMod) || ARights.DataBaseReadOnly);
    AInfo.General << TKVRecordInfoRow{QStringLiteral("Возможность изменения"), KVYesNo(mayChange)}
                  << TKVRecordInfoRow{QStringLiteral("Возможность удаления"), KVYesNo(mayDelete)}
                  << TKVRecordInfoRow{QStringLiteral("Возможность экспорта"),
                                      KVYesNo(KVExportAllowed(ARights.CurrentDBId))};

    // What the record refers to is read from the row before the cursor closes.
    if (AKind == itClass && !q.IsNull(QStringLiteral("PARENTID"))) {
        // A class with a NULL parent gets no refers-to group.
        AInfo.RefersTo << TKVRecordLinkGroup{
            QStringLiteral("Класс"),
            {EntryText(q.AsString(QStringLiteral("PARENTCLASSNAME")), q.AsUInt(QStringLiteral("PARENTDBID")),
                       q.AsUInt(QStringLiteral("PARENTID")))}};
    } else if (AKind == itElementType) {
        // The class group is added for every element type, while the case and maker groups appear
        // only when their ID columns are not NULL.
        AInfo.RefersTo << TKVRecordLinkGroup{
            QStringLiteral("Класс"),
            {EntryText(q.AsString(QStringLiteral("CLASSNAME")), q.AsUInt(QStringLiteral("CLASSDBID")),
                       q.AsUInt(QStringLiteral("CLASSID")))}};
        if (!q.IsNull(QStringLiteral("CASEID")))
            AInfo.RefersTo << TKVRecordLinkGroup{
                QStringLiteral("Корпус"),
                {EntryText(q.AsString(QStringLiteral("CASETYPENAME")), q.AsUInt(QStringLiteral("CASEDBID")),
                           q.AsUInt(QStringLiteral("CASEID")))}};
        if (!q.IsNull(QStringLiteral("MAKERID")))
            AInfo.RefersTo << TKVRecordLinkGroup{
                QStringLiteral("Производитель"),
                {EntryText(q.AsString(QStringLiteral("MAKERNAME")), q.AsUInt(QStringLiteral("MAKERDBID")),
                           q.AsUInt(QStringLiteral("MAKERID")))}};
    }
    q.Close();

    // Shared captions and name columns for the referred-by groups below.
    const QString types = QStringLiteral("Типы элементов");
    const QString typeName = QStringLiteral("S_TYPENAME");
    const QString name = QStringLiteral("S_NAME");
    // Each kind lists the tables that point at it; element types have no referred-by groups here.
    switch (AKind) {
    case itClass:
        AddGroup(AWork, AInfo.ReferredBy, types,
                 QStringLiteral("SELECT DBID, ID, S_TYPENAME FROM T_ELEMENT_TYPE WHERE CLASSDBID = :VAR_DBID AND "
                                "CLASSID = :VAR_ID;"),
                 typeName, ADBId, AId);
        AddGroup(AWork, AInfo.ReferredBy, QStringLiteral("Базовые параметры"),
                 QStringLiteral("SELECT DBID, ID, S_NAME FROM T_BASE_PARAM WHERE CLASSDBID = :VAR_DBID AND "
                                "CLASSID = :VAR_ID;"),
                 name, ADBId, AId);
        break;
    case itCase:
        AddGroup(AWork, AInfo.ReferredBy, types,
                 QStringLiteral("SELECT DBID, ID, S_TYPENAME FROM T_ELEMENT_TYPE WHERE CASEDBID = :VAR_DBID AND "
                                "CASEID = :VAR_ID;"),
                 typeName, ADBId, AId);
        break;
    case itMaker:
        AddGroup(AWork, AInfo.ReferredBy, types,
                 QStringLiteral("SELECT DBID, ID, S_TYPENAME FROM T_ELEMENT_TYPE WHERE MAKERDBID = :VAR_DBID AND "
                                "MAKERID = :VAR_ID;"),
                 typeName, ADBId, AId);
        break;
    case itUnit: {
        AddGroup(AWork, AInfo.ReferredBy, QStringLiteral("Базовые параметры"),
                 QStringLiteral("SELECT DBID, ID, S_NAME FROM T_BASE_PARAM WHERE UNITDBID = :VAR_DBID AND "
                                "UNITID = :VAR_ID;"),
                 name, ADBId, AId);
        AddGroup(AWork, AInfo.ReferredBy, QStringLiteral("Параметры"),
                 QStringLiteral("SELECT DBID, ID, S_NAME FROM T_PARAM WHERE UNITDBID = :VAR_DBID AND "
                                "UNITID = :VAR_ID;"),
                 name, ADBId, AId);
        // A stock item matches when the unit is either its nominal or its counting unit; each item
        // appears once, as the OR sits in one WHERE.
        TKVQuery &stock = AWork.Query(QStringLiteral(
            "SELECT TEA.ID, TET.S_TYPENAME AS ELEMENTTYPENAME FROM T_ELEMENT_AVAIL TEA LEFT JOIN T_ELEMENT_TYPE TET "
            "ON TET.DBID = TEA.ELEMENTTYPEDBID AND TET.ID = TEA.ELEMENTTYPEID WHERE (TEA.UNITNOMDBID = :VAR_DBID AND "
            "TEA.UNITNOMID = :VAR_ID) OR (TEA.UNITCOUNTDBID = :VAR_DBID AND TEA.UNITCOUNTID = :VAR_ID);"));
        Bind(stock, ADBId, AId);
        // These entries carry only the ID, as the statement selects no DBID for stock items.
        TKVRecordLinkGroup group{QStringLiteral("Элементы в наличии"), {}};
        for (stock.Open(); !stock.Eof(); stock.Next())
            group.Entries << QStringLiteral("%1 [ ID: %2 ]")
                                 .arg(stock.AsString(QStringLiteral("ELEMENTTYPENAME")))
                                 .arg(stock.AsUInt(QStringLiteral("ID")));
        stock.Close();
        if (!group.Entries.isEmpty())
            AInfo.ReferredBy << group;
        break;
    }
    default:
        break;
    }
}

// Lines end in CRLF; general rows with an empty value print the name alone, otherwise "name:
// value".
QString TKVRecordInfo::ClipboardText() const
{
    const QString eol = QStringLiteral("\r\n");
    QString text = QStringLiteral("Общая информация") + eol + eol;
    QStringList rows;
    for (const TKVRecordInfoRow &row : General)
        rows << (row.Value.isEmpty() ? row.Name : row.Name + QStringLiteral(":  ") + row.Value);
    text += rows.join(eol);
    text += eol + eol + QStringLiteral("Связи с другими записями") + eol + eol;
    // Without a read record the text ends at the links heading, with no tree below it.
    if (!Found)
        return text;
    // Writes one tree root, then its groups indented by two spaces and their entries by four.
    const auto addRoot = [&](const QString &ACaption, const QList<TKVRecordLinkGroup> &AGroups) {
        text += ACaption + eol;
        for (const TKVRecordLinkGroup &group : AGroups) {
            text += QStringLiteral("  ") + group.Caption + eol;
            for (const QString &entry : group.Entries)
                text += QStringLiteral("    ") + entry + eol;
        }
    };
    addRoot(KVRecordRefersToCaption(), RefersTo);
    addRoot(KVRecordReferredByCaption(), ReferredBy);
    return text;
}

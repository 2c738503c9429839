#pragma once

// A database with a tree of storage places for the tests of the places
// book, and how a test reads a tree model back as text.

#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"

#include <QAbstractItemModel>

namespace KVStorageTest {

// A new database with these places, in ID order:
//
//   1  Шкаф                 top, icon 0
//   2  Ящик 1               in Шкаф
//   3  Лоток                in Стеллаж (read before it), one stock item
//   4  Ящик 2               in Шкаф, icon 40 (no such icon)
//   5  Сирота               in 99, which does not exist
//   6  Стеллаж              top
//   7  Пустые               top, the place for emptied stock (EASSID)
//   8  Маленькая коробка    in Ящик 1, three stock items
//   9  Коробка 1            top
inline QString NewStoragesDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    KVConnTest::Execute(file, {
        QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME, ICONID, S_CELLLIST) VALUES (1, 'Шкаф', 0, "
                       "'Верх' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Низ' || ASCII_CHAR(13) || ASCII_CHAR(10))"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, PARENTID, S_NAME) VALUES (2, 1, 'Ящик 1')"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, PARENTID, S_NAME) VALUES (3, 6, 'Лоток')"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, PARENTID, S_NAME, ICONID) VALUES (4, 1, 'Ящик 2', 40)"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, PARENTID, S_NAME) VALUES (5, 99, 'Сирота')"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME, S_DESCRIPTION) VALUES (6, 'Стеллаж', 'У окна')"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (7, 'Пустые')"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, PARENTID, S_NAME, ICONID) VALUES (8, 2, 'Маленькая коробка', 7)"),
        QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (9, 'Коробка 1')"),
        QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, STORAGEID, S_TYPENAME, V_COUNT_FLOAT) VALUES (1, 8, 'R1', 5)"),
        QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, STORAGEID, S_TYPENAME, V_COUNT_FLOAT) VALUES (2, 8, 'R2', 1)"),
        QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, STORAGEID, S_TYPENAME, V_COUNT_FLOAT) VALUES (3, 8, 'C1', 0)"),
        QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, STORAGEID, S_TYPENAME, V_COUNT_FLOAT) VALUES (4, 3, 'D1', 2)"),
        QStringLiteral("INSERT INTO CFG_LOCAL (S_PARAM, V_INTEGER) VALUES ('EASSID', 7)"),
        QStringLiteral("SET GENERATOR GEN_T_STORAGE_ID TO 100"),
    });
    return file;
}

using KVCatalogueTest::NewDemoDatabase;

// The tree below AParent as text: each node's text, followed by its
// children in parentheses, siblings separated by "; ".
inline QString Outline(const QAbstractItemModel &AModel, const QModelIndex &AParent = QModelIndex())
{
    QStringList nodes;
    for (int row = 0; row < AModel.rowCount(AParent); ++row) {
        const QModelIndex node = AModel.index(row, 0, AParent);
        QString text = node.data().toString();
        if (AModel.rowCount(node) > 0)
            text += QStringLiteral("(%1)").arg(Outline(AModel, node));
        nodes << text;
    }
    return nodes.join(QStringLiteral("; "));
}

} // namespace KVStorageTest

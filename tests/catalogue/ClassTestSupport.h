#pragma once

// Databases with a class tree for the tests of the classes book, and how a
// test reads a tree model back as text.

#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"

#include <QAbstractItemModel>

namespace KVClassTest {

// A new database (DBID 1011) with this class tree, in T_CLASS order
// (DBID, ID):
//
//   (500, 1)  Тематический            under Конденсаторы (read before it)
//   (1011, 1) Резисторы               top
//   (1011, 2) Конденсаторы            top, one base parameter
//   (1011, 3) Резисторы постоянные    under Резисторы, two element types
//   (1011, 4) Переменные              under Резисторы, two base parameters
//   (1011, 5) SMD                     under Резисторы постоянные, one element type
//   (1011, 6) Сирота                  under (1011, 99), which does not exist
//   (1011, 7) Потомок сироты          under Сирота
//   (1011, 8) Пустой                  top, nothing refers to it
inline QString NewClassesDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    KVConnTest::Execute(file, {
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME, ICONID) VALUES "
                       "(500, 1, 1011, 2, 'Тематический', 5)"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME, ICONID) VALUES (1011, 1, 'Резисторы', 0)"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 2, 'Конденсаторы')"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME, ICONID) VALUES "
                       "(1011, 3, 1011, 1, 'Резисторы постоянные', 1)"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME) VALUES "
                       "(1011, 4, 1011, 1, 'Переменные')"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME) VALUES (1011, 5, 1011, 3, 'SMD')"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME) VALUES "
                       "(1011, 6, 1011, 99, 'Сирота')"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, PARENTDBID, PARENTID, S_NAME) VALUES "
                       "(1011, 7, 1011, 6, 'Потомок сироты')"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 8, 'Пустой')"),
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (0, 1, 'Ом')"),
        QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, "
                       "S_DESCRIPTION, V_SELVALTYPE, UPID) VALUES (1011, 1, 1011, 4, 0, 1, 'Сопротивление', "
                       "'Номинал', 2, 'R')"),
        QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, S_NAME, V_SELVALTYPE) VALUES "
                       "(1011, 2, 1011, 4, 'Характеристика', 4)"),
        QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, S_NAME, V_SELVALTYPE) VALUES "
                       "(1011, 3, 1011, 2, 'Ёмкость', 2)"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1011, 1, 1011, 3, 'МЛТ-0,125')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1011, 2, 1011, 3, 'С2-23')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) VALUES "
                       "(1011, 3, 1011, 5, '0805')"),
        QStringLiteral("SET GENERATOR GEN_T_CLASS_ID TO 100"),
        QStringLiteral("SET GENERATOR GEN_T_BASE_PARAM_ID TO 100"),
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

} // namespace KVClassTest

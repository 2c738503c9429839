#pragma once

// A database with a few notes for the tests of the notes book.

#include "tests/books/BookTestSupport.h"

namespace KVNoteTest {

// A new database with these notes, in ID order:
//
//   1  "Заказать резисторы" CR LF "на 10 кОм"   no marker, 05.03.2024
//   2  "Перемерить ёмкость"                      marker 3, 01.02.2024, changed since
//   3  "Первая" LF "вторая"                      marker 40 (no such icon)
inline QString NewNotesDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    KVConnTest::Execute(file, {
        QStringLiteral("INSERT INTO T_NOTE (ID, V_MARKER, S_TEXT, C_TIMESTAMP) VALUES (1, NULL, 'Заказать резисторы' "
                       "|| ASCII_CHAR(13) || ASCII_CHAR(10) || 'на 10 кОм', '2024-03-05 10:00:00')"),
        QStringLiteral("INSERT INTO T_NOTE (ID, V_MARKER, S_TEXT, C_TIMESTAMP, U_TIMESTAMP) VALUES (2, 3, "
                       "'Перемерить ёмкость', '2024-02-01 09:30:00', '2024-06-01 12:00:00')"),
        QStringLiteral("INSERT INTO T_NOTE (ID, V_MARKER, S_TEXT, C_TIMESTAMP) VALUES (3, 40, 'Первая' || "
                       "ASCII_CHAR(10) || 'вторая', '2023-12-31 23:59:00')"),
        QStringLiteral("SET GENERATOR GEN_T_NOTE_ID TO 100"),
    });
    return file;
}

} // namespace KVNoteTest

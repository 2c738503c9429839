/*
 * Qt Test cases for the notes book, each built on a TNotes fixture that creates a new notes
 * database, connects a data module to it and loads the note list. The cases check the list's cells
 * and markers and a book model over that list. They also check the card name derived from a note's
 * text, and the insert, update, load and delete calls. Stored rows are checked with SQL counted
 * straight from the file, bypassing the data module.
 */
#include "books/BookModel.h"
#include "model/RecordHelpers.h"
#include "stock/core/NoteBook.h"
#include "tests/stock/NoteTestSupport.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace KVBookTest;
using namespace KVNoteTest;

namespace {

// The notes database, a connected data module and the book loaded from it.
struct TNotes
{
    // Members initialise in declaration order, so the file exists before C connects to it, and
    // both exist before the constructor body calls LoadData.
    QString File = NewNotesDatabase();
    TConnectedDm C{File};
    TKVNoteBookData Data;
    TKVNoProgress Progress;

    TNotes() { Data.LoadData(*C.Dm, Progress); }
    // The list keys notes by KVLocalKey of their id, so a plain database id must be wrapped before
    // the lookup.
    const TKVNote *Note(quint32 AId) const { return Data.NoteList().ItemByPKey(KVLocalKey(AId)); }
    // Queries the database file directly, so a check sees what was really stored rather than what
    // the data module holds.
    int Rows(const QString &ASql) const { return Count(File, ASql); }
};

} // namespace

class TestNoteBook : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all cases; the expected date strings below, such as 05.03.2024, assume the
    // Russian locale set here.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void listsFirstLinesCreationDatesAndMarkers()
    {
        TNotes n;
        QCOMPARE(n.Data.Count(), 3);
        // Rows keep the database's order; a text of two lines (CR LF or LF
        // alone) is cut to its first line and "...".
        QCOMPARE(n.Data.Cell(0, 0), QStringLiteral("Заказать резисторы..."));
        QCOMPARE(n.Data.Cell(1, 0), QStringLiteral("Перемерить ёмкость"));
        QCOMPARE(n.Data.Cell(2, 0), QStringLiteral("Первая..."));
        // The date is the creation date, not that of the last change.
        QCOMPARE(n.Data.Cell(0, 1), QStringLiteral("05.03.2024"));
        QCOMPARE(n.Data.Cell(1, 1), QStringLiteral("01.02.2024"));
        // A NULL marker and one outside the sixteen icons are no marker.
        QCOMPARE(n.Data.RowImageIndex(0), -1);
        QCOMPARE(n.Data.RowImageIndex(1), 3);
        QCOMPARE(n.Data.RowImageIndex(2), -1);

        // Sorted by date the oldest note comes first; the filter reads the
        // first line only.
        TKVBookModel model(n.Data);
        // The tester checks the model's structural consistency as the sort and the filters below
        // change it, and reports failures through QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Hands the model the marker image list; the row icons checked through the decoration role
        // come from it.
        model.SetRowImages(&n.C.Dm->ImageList(ilrNoteMarker));
        model.SortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Первая..."));
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Перемерить ёмкость"));
        QVERIFY(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!model.index(1, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        // The filter text is normalised first, so case does not matter; this one matches no row's
        // first line, so no rows remain.
        model.SetFilter(KVNormalizeFilter(QStringLiteral("кОм")), ftContaining);
        QCOMPARE(model.rowCount(), 0);
        // "резист" matches only the first line of "Заказать резисторы...", so exactly one row
        // remains.
        model.SetFilter(KVNormalizeFilter(QStringLiteral("резист")), ftContaining);
        QCOMPARE(model.rowCount(), 1);
    }

    void cardNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // Rows pair a note text with its expected card name: blanks are trimmed and a blank-only
        // text becomes "?". A 100-character text keeps 64 characters (60 'я' plus 4 'z'). A line
        // break inside is kept, unlike the list's cut to the first line.
        QTest::newRow("blanks trimmed") << QStringLiteral("  Купить припой \n") << QStringLiteral("Купить припой");
        QTest::newRow("only blanks") << QStringLiteral(" \r\n\t ") << QStringLiteral("?");
        QTest::newRow("64 of 100 characters") << QString(60, u'я') + QString(40, u'z')
                                              << QString(60, u'я') + QStringLiteral("zzzz");
        QTest::newRow("line break kept") << QStringLiteral("Строка\r\nвторая") << QStringLiteral("Строка\r\nвторая");
    }

    void cardNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(KVNoteCardName(text), name);
    }

    void markerMinusOneIsStoredAsNull()
    {
        TNotes n;
        const QDateTime created(QDate(2025, 1, 2), QTime(3, 4, 5));
        TKVNote note;
        // Marker -1 means no marker; the invalid QDateTime means the note was never changed.
        note.UpdateData(-1, QStringLiteral("Без маркера\r\nи две строки"), created, QDateTime());
        QVERIFY(KVInsertNote(*n.C.Dm, note));
        // The insert sets the object's id; in this fixture database the first new note gets 101.
        QCOMPARE(note.Id(), 101u);
        // The stored row must have a NULL marker, flag 0, a NULL change timestamp for the invalid
        // time, and the creation time to the second.
        QCOMPARE(n.Rows(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE ID = 101 AND V_MARKER IS NULL AND V_FLAG = 0 "
                                       "AND U_TIMESTAMP IS NULL AND C_TIMESTAMP = '2025-01-02 03:04:05'")),
                 1);
        // The whole text is stored and read back.
        TKVNote read(101);
        QCOMPARE(KVLoadNote(*n.C.Dm, 101, read), brDone);
        QCOMPARE(read.Text(), QStringLiteral("Без маркера\r\nи две строки"));
        QCOMPARE(int(read.Marker()), -1);

        // A marker is stored as its index; removing it stores NULL again.
        const QDateTime changed = created.addDays(1);
        // The change time is one day after creation, so the stored U_TIMESTAMP below reads
        // 2025-01-03 03:04:05.
        read.UpdateData(15, read.Text(), read.CreateDateTime(), changed);
        QVERIFY(KVUpdateNote(*n.C.Dm, read));
        QCOMPARE(n.Rows(QStringLiteral("SELECT V_MARKER FROM T_NOTE WHERE ID = 101")), 15);
        read.UpdateData(-1, read.Text(), read.CreateDateTime(), changed);
        QVERIFY(KVUpdateNote(*n.C.Dm, read));
        QCOMPARE(n.Rows(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE ID = 101 AND V_MARKER IS NULL AND "
                                       "U_TIMESTAMP = '2025-01-03 03:04:05' AND C_TIMESTAMP = '2025-01-02 03:04:05'")),
                 1);
        // None of the calls above may have posted a message.
        QVERIFY(n.C.Messages.Messages().isEmpty());

        // The list re-reads the note: appended with its first line.
        bool appended = false;
        // ReloadOne reports through appended whether the row was new to the list; note 101 was
        // inserted after the load, so it is appended.
        QCOMPARE(n.Data.ReloadOne(*n.C.Dm, 0, 101, &appended), brDone);
        QVERIFY(appended);
        QCOMPARE(n.Note(101)->Text(), QStringLiteral("Без маркера..."));
        QCOMPARE(int(n.Note(101)->Marker()), -1);
    }

    void aNoteDeletedMeanwhileIsNotWrittenAgain()
    {
        TNotes n;
        TKVNote note(2);
        // The note is loaded first, so the object still holds the record after its row is gone.
        QCOMPARE(KVLoadNote(*n.C.Dm, 2, note), brDone);
        QCOMPARE(n.Data.DeleteRecord(*n.C.Dm, 0, 2), brDone);
        QCOMPARE(n.Rows(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE ID = 2")), 0);
        // Updating the vanished note fails with a not-found message and must not write it again:
        // only two of the three original notes remain.
        QVERIFY(!KVUpdateNote(*n.C.Dm, note));
        QCOMPARE(MessageTexts(n.C.Messages), QStringList{QStringLiteral("Object ID:2 not found in DataBase")});
        QCOMPARE(n.Rows(QStringLiteral("SELECT COUNT(*) FROM T_NOTE")), 2);
        // A direct load and the list's reload both report brNotFound afterwards.
        QCOMPARE(KVLoadNote(*n.C.Dm, 2, note), brNotFound);
        QCOMPARE(n.Data.ReloadOne(*n.C.Dm, 0, 2, nullptr), brNotFound);
    }
};

QTEST_MAIN(TestNoteBook)
#include "test_notebook.moc"

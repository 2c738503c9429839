/*
 * Exercises the element analogue book against a fresh demonstration database. Each test builds a
 * TDemo, which creates the database file and connects a data module to it. TDemo also looks keys
 * up by SQL, loads the book of one primary element type, flattens its cells and reads one
 * statement as its card does. Tests change rows directly through KVConnTest::Execute and then
 * check what loading, filtering, reloading, deleting, inserting and updating return. They check
 * both the book's data and counts read back with SQL, and the messages collected by the connected
 * module are part of each expected outcome.
 */
#include "catalogue/core/ElementAnalogBook.h"
#include "core/KVProgress.h"
#include "model/CatalogueEnums.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"

#include <QtTest>

using namespace KVBookTest;

namespace {

// The demonstration database, a connected data module and the keys of its
// element types by name.
struct TDemo
{
    // Declared before C because C is built from File, and members are initialised in declaration
    // order.
    QString File = KVCatalogueTest::NewDemoDatabase();
    TConnectedDm C{File};
    TKVNoProgress Progress;

    // Reads the single number that ASql selects straight from File, so checks can see stored rows
    // without going through the book.
    int Rows(const QString &ASql) const { return Count(File, ASql); }
    // Looks up an element type's key by its name. An invalid or NULL result stops the whole run
    // with qFatal instead of yielding 0, so a test never goes on with a key that names nothing.
    quint32 Type(const char *AName) const
    {
        const QVariant id = KVConnTest::Scalar(
            File, QStringLiteral("SELECT ID FROM T_ELEMENT_TYPE WHERE S_TYPENAME = '%1'").arg(QString::fromUtf8(AName)));
        if (!id.isValid() || id.isNull())
            qFatal("no element type %s in the demonstration database", AName);
        return id.toUInt();
    }
    // Key of the statement linking the two named element types. Unlike Type, the result is not
    // checked: an invalid or NULL value converts to 0.
    quint32 Statement(const char *APrimary, const char *AAnalog) const
    {
        return KVConnTest::Scalar(File, QStringLiteral("SELECT ID FROM T_ELEMENT_ANALOG WHERE PELEMENTTYPEID = %1 "
                                                       "AND AELEMENTTYPEID = %2")
                                            .arg(Type(APrimary))
                                            .arg(Type(AAnalog)))
            .toUInt();
    }
    // A failed load only warns with the collected message texts and still returns the data. Tests
    // can then compare both what was read and what was reported.
    std::unique_ptr<TKVElementAnalogBookData> Load(quint32 APrimaryId)
    {
        auto data = std::make_unique<TKVElementAnalogBookData>(KVDemoDBId, APrimaryId);
        if (!data->LoadData(*C.Dm, Progress))
            qWarning("loading failed: %s", qPrintable(C.Messages.Texts().join(QLatin1Char('\n'))));
        return data;
    }
    // Joins each row's cells with '|' and sorts the rows, so comparisons do not depend on the
    // order in which the book holds them.
    static QStringList Cells(const TKVElementAnalogBookData &AData)
    {
        QStringList rows;
        for (int row = 0; row < AData.Count(); ++row) {
            QStringList cells;
            for (int column = 0; column < AData.Columns().size(); ++column)
                cells << AData.Cell(row, column);
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        return rows;
    }
    // Any answer but brDone ends the run, so callers always get a fully read statement.
    std::unique_ptr<TKVElementAnalog> Read(quint32 AId)
    {
        auto record = std::make_unique<TKVElementAnalog>(KVDemoDBId, AId);
        if (KVLoadElementAnalog(*C.Dm, KVDemoDBId, AId, *record) != brDone)
            qFatal("statement %u not read", AId);
        return record;
    }
};

} // namespace

class TestAnalogBook : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test. The engine must be ready before a TDemo creates its database,
    // and the expected captions below are in the chosen locale's language.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // The window of a primary element type shows its own statements, with
    // the grade captions; a statement whose analogue it is stays out.
    void loadsTheStatementsOfThePrimaryType()
    {
        TDemo d;
        const auto data = d.Load(d.Type("BC547B"));
        QCOMPARE(d.C.Messages.Count(), 0);
        QCOMPARE(data->PrimaryElementTypeName(), QStringLiteral("BC547B"));
        QCOMPARE(data->ElementAnalogList().PrimaryElementTypeClassName().isEmpty(), false);
        QCOMPARE(data->WindowCaption(), QStringLiteral("BC547B - Аналоги элемента"));
        // Each grade cell shows a caption picked from its enumeration's list by the stored
        // ordinal. For example, grades[2][3] is the case caption for ordinal 3, the value
        // cardStatements reads back for the КТ3102Е statement.
        const QStringList grades[] = {KVSimilalFunctionalTypeCaptions(), KVSimilalFeaturesTypeCaptions(),
                                      KVSimilalCaseTypeCaptions(), KVSimilalPinoutTypeCaptions()};
        // Column order is primary name, analogue name, the functional, features, case and pinout
        // grades, then the remark.
        const QString first = QStringList{QStringLiteral("BC547B"), QStringLiteral("2N3904"), grades[0][1],
                                          grades[1][2], grades[2][1], grades[3][2],
                                          QStringLiteral("Цоколёвка TO-92 зеркальная")}
                                  .join(QLatin1Char('|'));
        const QString second = QStringList{QStringLiteral("BC547B"), QStringLiteral("КТ3102Е"), grades[0][2],
                                           grades[1][2], grades[2][3], grades[3][2],
                                           QStringLiteral("Проверить коэффициент усиления")}
                                   .join(QLatin1Char('|'));
        // Both rows share the prefix "BC547B|", and '2' sorts before 'К' in UTF-16, so first
        // precedes second just as Cells sorts them.
        QCOMPARE(TDemo::Cells(*data), (QStringList{first, second}));

        // КТ315Б names BC547B as its analogue: that statement is КТ315Б's.
        const auto other = d.Load(d.Type("КТ315Б"));
        // Its only statement is the one naming BC547B as analogue; column 1 holds the analogue
        // name.
        QCOMPARE(other->Count(), 1);
        QCOMPARE(other->Cell(0, 1), QStringLiteral("BC547B"));
        QCOMPARE(other->CopyNameText(0), QStringLiteral("КТ315Б - BC547B"));
    }

    // A filter passes every row when the primary name passes it, else by
    // the analogue's name.
    void filterTestsBothNames_data()
    {
        // Each row gives a filter text, a TFilterType as int and how many of BC547B's two
        // statements pass.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        // "547" is inside the primary name, so both rows pass whatever their analogue.
        QTest::newRow("primary contains") << QStringLiteral("547") << int(ftContaining) << 2;
        QTest::newRow("analogue contains") << QStringLiteral("3904") << int(ftContaining) << 1;
        // With ftStarting only КТ3102Е passes; BC547B does not begin with "КТ31".
        QTest::newRow("analogue begins") << QStringLiteral("КТ31") << int(ftStarting) << 1;
        QTest::newRow("neither") << QStringLiteral("IRF") << int(ftContaining) << 0;
    }
    void filterTestsBothNames()
    {
        QFETCH(QString, filter);
        QFETCH(int, type);
        QFETCH(int, rows);
        TDemo d;
        const auto data = d.Load(d.Type("BC547B"));
        // Counts passing rows, so the expected value ranges from 0 to 2.
        int passed = 0;
        for (int row = 0; row < data->Count(); ++row)
            passed += data->PassesFilter(row, filter.toUpper(), TFilterType(type)) ? 1 : 0;
        QCOMPARE(passed, rows);
    }

    // A missing primary element type is reported once; the rows that name
    // it are still read.
    void missingPrimaryTypeIsReportedAndLoadingGoesOn()
    {
        TDemo d;
        const quint32 primary = d.Type("BD139");
        // Repoints BD139's statements to key 99999, which no element type has, then loads the book
        // for that key.
        KVConnTest::Execute(d.File, {QStringLiteral("UPDATE T_ELEMENT_ANALOG SET PELEMENTTYPEID = 99999 "
                                                    "WHERE PELEMENTTYPEID = %1")
                                         .arg(primary)});
        const auto data = d.Load(99999);
        QCOMPARE(MessageTexts(d.C.Messages),
                 QStringList{QStringLiteral("Object DBID:%1, ID:99999 not found in DataBase").arg(KVDemoDBId)});
        QCOMPARE(data->Count(), 1);
        // No primary element type was found, so the caption is empty. The analogue's name in
        // column 1 is still read.
        QCOMPARE(data->Caption(0), QString());
        QCOMPARE(data->Cell(0, 1), QStringLiteral("КТ815Г"));
    }

    // Re-reading a statement answers brNotFound once it belongs to another
    // primary element type, and a changed statement is updated in place.
    void reloadKeepsToThePrimaryType()
    {
        TDemo d;
        const auto data = d.Load(d.Type("BC547B"));
        const quint32 id = d.Statement("BC547B", "2N3904");
        // Changes the remark and case grade behind the book's back. 7 lies outside the case
        // enumeration.
        KVConnTest::Execute(d.File, {QStringLiteral("UPDATE T_ELEMENT_ANALOG SET S_TEXT = 'Иной', V_CASE = 7 "
                                                    "WHERE ID = %1")
                                         .arg(id)});
        // Starts true so that the check below shows ReloadOne cleared it. The existing row was
        // updated in place, not appended.
        bool appended = true;
        QCOMPARE(data->ReloadOne(*d.C.Dm, KVDemoDBId, id, &appended), brDone);
        QVERIFY(!appended);
        // Finds the reloaded row by its key rather than assuming its position.
        const int row = data->IndexOfKey(data->MakeKey(KVDemoDBId, id));
        QCOMPARE(data->Cell(row, 6), QStringLiteral("Иной"));
        // An ordinal outside the enumeration is the unknown grade.
        QCOMPARE(data->ElementAnalog(row)->SimilalCaseType(), sctUnknown);
        QCOMPARE(data->Cell(row, 4), QString());

        // Moving the statement to BC557B takes it out of this book's primary type, so re-reading
        // it answers brNotFound.
        KVConnTest::Execute(d.File, {QStringLiteral("UPDATE T_ELEMENT_ANALOG SET PELEMENTTYPEID = %1 WHERE ID = %2")
                                         .arg(d.Type("BC557B"))
                                         .arg(id)});
        QCOMPARE(data->ReloadOne(*d.C.Dm, KVDemoDBId, id, &appended), brNotFound);
    }

    // Deleting a statement removes only its T_ELEMENT_ANALOG row. The analogue element type stays,
    // and a fresh load of BC547B's two statements then shows one.
    void deleteRemovesOnlyTheStatement()
    {
        TDemo d;
        const quint32 id = d.Statement("BC547B", "2N3904");
        auto data = d.Load(d.Type("BC547B"));
        QCOMPARE(data->DeleteRecord(*d.C.Dm, KVDemoDBId, id), brDone);
        QCOMPARE(d.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_ANALOG WHERE ID = %1").arg(id)), 0);
        QCOMPARE(d.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE ID = %1").arg(d.Type("2N3904"))),
                 1);
        data = d.Load(d.Type("BC547B"));
        QCOMPARE(data->Count(), 1);
    }

    // The card's statements: the full read with both classes, the primary
    // element type of a new statement, an insert of a pair already stated,
    // an update that moves the statement to another primary element type,
    // and an update of a statement deleted meanwhile.
    void cardStatements()
    {
        TDemo d;
        const quint32 id = d.Statement("BC547B", "КТ3102Е");
        auto record = d.Read(id);
        QCOMPARE(record->PrimaryElementTypeName(), QStringLiteral("BC547B"));
        QCOMPARE(record->AnalogElementTypeName(), QStringLiteral("КТ3102Е"));
        // The full read fills both element types' names and the primary type's class.
        QVERIFY(record->PrimaryElementTypeClassId() != 0);
        QVERIFY(!record->PrimaryElementTypeClassName().isEmpty());
        QVERIFY(!record->AnalogElementTypeClassName().isEmpty());
        QCOMPARE(record->SimilalCaseType(), TKVSimilalCaseType(3));

        // A new statement whose keys are still 0. Only the primary element type's keys are set,
        // and KVLoadAnalogPrimaryElementType fills its name and class from them.
        TKVElementAnalog fresh(0, 0);
        fresh.UpdatePrimaryElementTypeData(KVDemoDBId, d.Type("BC547B"), QString());
        QCOMPARE(KVLoadAnalogPrimaryElementType(*d.C.Dm, fresh), brDone);
        QCOMPARE(fresh.PrimaryElementTypeName(), QStringLiteral("BC547B"));
        QCOMPARE(fresh.PrimaryElementTypeClassName(), record->PrimaryElementTypeClassName());
        // A key no element type has makes the load answer brNotFound and leaves the name empty.
        TKVElementAnalog missing(0, 0);
        missing.UpdatePrimaryElementTypeData(KVDemoDBId, 99999, QString());
        QCOMPARE(KVLoadAnalogPrimaryElementType(*d.C.Dm, missing), brNotFound);
        QVERIFY(missing.PrimaryElementTypeName().isEmpty());

        // Duplicates of a pair are allowed; an empty remark is NULL.
        TKVElementAnalog copy(0, 0);
        // A second statement for the same pair, with every grade unknown and no remark.
        copy.UpdateData(record->PrimaryElementTypeDBId(), record->PrimaryElementTypeId(),
                        record->AnalogElementTypeDBId(), record->AnalogElementTypeId(), sfntUnknown, sfttUnknown,
                        sctUnknown, spotUnknown, QString(), QDateTime::currentDateTime(), QDateTime(), QDateTime(),
                        QString(), 0, 0, QString(), QString(), 0, 0, QString());
        // The insert gives the record its new key and the demonstration database's DBID.
        QVERIFY(KVInsertElementAnalog(*d.C.Dm, copy));
        QVERIFY(copy.Id() != 0);
        QCOMPARE(copy.DBId(), quint32(KVDemoDBId));
        QCOMPARE(d.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_ANALOG WHERE PELEMENTTYPEID = %1 AND "
                                       "AELEMENTTYPEID = %2")
                            .arg(record->PrimaryElementTypeId())
                            .arg(record->AnalogElementTypeId())),
                 2);
        QCOMPARE(d.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_ANALOG WHERE ID = %1 AND S_TEXT IS NULL")
                            .arg(copy.Id())),
                 1);

        // Both element types of a stored statement may change; the grades
        // are stored as their ordinals.
        record->UpdatePrimaryElementTypeData(KVDemoDBId, d.Type("BC557B"), QStringLiteral("BC557B"));
        // Sets features 1 and pinout 4, with functional and case unknown. The query below expects
        // 0, 1, 0 and 4, so an unknown grade is stored as ordinal 0.
        record->UpdateData(sfntUnknown, TKVSimilalFeaturesType(1), sctUnknown, TKVSimilalPinoutType(4),
                           QStringLiteral("Перенесено"), record->CreateDateTime(), QDateTime::currentDateTime());
        QVERIFY(KVUpdateElementAnalog(*d.C.Dm, *record));
        QCOMPARE(d.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_ANALOG WHERE ID = %1 AND PELEMENTTYPEID = %2 "
                                       "AND V_FUNCTIONAL = 0 AND V_FEATURES = 1 AND V_CASE = 0 AND V_PINOUT = 4 "
                                       "AND S_TEXT = 'Перенесено' AND U_TIMESTAMP IS NOT NULL")
                            .arg(id)
                            .arg(d.Type("BC557B"))),
                 1);
        QCOMPARE(d.Load(d.Type("BC547B"))->Count(), 2); // 2N3904 and the copy
        QCOMPARE(d.C.Messages.Count(), 0);

        // With the row deleted underneath, the next update fails and reports exactly one not-found
        // message for that key.
        KVConnTest::Execute(d.File, {QStringLiteral("DELETE FROM T_ELEMENT_ANALOG WHERE ID = %1").arg(id)});
        QVERIFY(!KVUpdateElementAnalog(*d.C.Dm, *record));
        QCOMPARE(MessageTexts(d.C.Messages),
                 QStringList{QStringLiteral("Object DBID:%1, ID:%2 not found in DataBase").arg(KVDemoDBId).arg(id)});
    }
};

QTEST_GUILESS_MAIN(TestAnalogBook)
#include "test_analogbook.moc"

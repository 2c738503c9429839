/*
 * Checks the element-type summary from KVReadElementTypeSummary and the record information from
 * KVReadRecordInfo against a fresh demonstration database with the summary records added. Each
 * test builds its own TSummaryFixture, which creates the file, adds the records, then connects;
 * reads run inside the main unit of work. Some tests first insert more rows into the same file
 * through KVConnTest::Execute. Results are flattened into string lists by GeneralRows and Links
 * and compared with expected texts. initTestCase prepares the embedded engine and the Russian
 * locale before any fixture is built.
 */
#include "catalogue/core/ElementTypeSummary.h"
#include "catalogue/core/ParamValueText.h"
#include "catalogue/core/RecordInfo.h"
#include "core/KVUnitOfWork.h"
#include "model/CatalogueEnums.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/SummaryTestSupport.h"

#include <QtTest>

#include <algorithm>
#include <numeric>

using namespace KVBookTest;

namespace {

// Owns one test database for one test, so rows a test inserts never reach another test.
struct TSummaryFixture
{
    QString File;
    // C is held by pointer so that it can be built in the constructor body, after the file exists
    // and the summary records are in it.
    std::unique_ptr<TConnectedDm> C;

    // File is filled in the initialiser list before the body runs, so AddSummaryRecords and the
    // connection both see the new path.
    TSummaryFixture() : File(KVCatalogueTest::NewDemoDatabase())
    {
        KVSummaryTest::AddSummaryRecords(File);
        C = std::make_unique<TConnectedDm>(File);
    }

    // Reads one element type's summary inside a read of the main unit of work. The currency text
    // becomes part of the suppliers' price caption, as in "Цена (руб.)". APrefixed switches value
    // texts into the prefix giving 1…999. qFatal stops the whole run if the read reports failure.
    TKVElementTypeSummary Summary(quint32 ADBId, quint32 AId, bool APrefixed = false)
    {
        TKVElementTypeSummary summary;
        const bool ok = C->Dm->MainWork().Read([&](TKVWork &AWork) {
            KVReadElementTypeSummary(AWork, ADBId, AId, QStringLiteral("руб."), summary, APrefixed);
        });
        if (!ok)
            qFatal("The summary did not read");
        return summary;
    }

    // Reads the record information for a kind and key under the given rights, in the same way
    // Summary does.
    TKVRecordInfo Info(TKVItemType AKind, quint32 ADBId, quint32 AId, const TKVRecordInfoRights &ARights)
    {
        TKVRecordInfo info;
        const bool ok = C->Dm->MainWork().Read(
            [&](TKVWork &AWork) { KVReadRecordInfo(AWork, ARights, AKind, ADBId, AId, info); });
        if (!ok)
            qFatal("The record information did not read");
        return info;
    }
};

// The current database is 1000, the DBID of the demonstration and summary records, so they count
// as records of this database. All other rights keep their defaults.
TKVRecordInfoRights DemoRights()
{
    TKVRecordInfoRights rights;
    rights.CurrentDBId = 1000;
    return rights;
}

// The rows of the general page without the dates, which the database sets.
QStringList GeneralRows(const TKVRecordInfo &AInfo)
{
    QStringList rows;
    for (const TKVRecordInfoRow &row : AInfo.General) {
        // Each row becomes Name=Value, or Name alone when the value is empty, as with the "not
        // found" row.
        if (!row.Name.startsWith(QStringLiteral("Дата ")))
            rows << (row.Value.isEmpty() ? row.Name : row.Name + QLatin1Char('=') + row.Value);
    }
    return rows;
}

// Each group gives its caption line followed by its entries indented by two spaces, in the order
// the groups are held.
QStringList Links(const QList<TKVRecordLinkGroup> &AGroups)
{
    QStringList lines;
    for (const TKVRecordLinkGroup &group : AGroups) {
        lines << group.Caption;
        for (const QString &entry : group.Entries)
            lines << QStringLiteral("  ") + entry;
    }
    return lines;
}

QStringList Row(std::initializer_list<const char *> ATexts) { return SL(ATexts); }

} // namespace

class TestSummary : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so every fixture opens its database with the engine and
    // locale already set.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // Every page of the element type with its texts: pins fill the case's
    // numbered rows and a stray pin comes last; enumerations outside their
    // tables read empty; the price is "%8.2f" without padding.
    void summaryOfAnElementTypeWithEveryPage()
    {
        TSummaryFixture f;
        const TKVElementTypeSummary s = f.Summary(1000, 9001);
        const TKVElementTypeSummaryHeader &h = s.Header;
        QVERIFY(h.Found);
        QCOMPARE(h.ClassName, QStringLiteral("Сводный класс"));
        QCOMPARE(h.TypeName, QStringLiteral("СВ555"));
        QCOMPARE(h.Marking, QStringLiteral("С5"));
        QCOMPARE(h.Description, QStringLiteral("Таймер"));
        QCOMPARE(h.MakerName, QStringLiteral("Сводный завод"));
        QCOMPARE(h.CaseTypeName, QStringLiteral("DIP-8"));
        // The case line joins the pin count and the mount caption, here the one at index 1.
        QCOMPARE(h.CaseLine(), QStringLiteral("Выводов 8; монтаж ") + KVCaseMountTypeCaptions().at(1));

        QVERIFY(s.Params.Loaded);
        QCOMPARE(s.Params.Captions, Row({"Обозначение", "Значение", "Описание", "UPID", "Условия измерения"}));
        // The expected text is built by KVParamValueText itself with only the typical value 4.5
        // set, so this checks which value lands in which row rather than the formatting.
        const QString typeVal = KVParamValueText(QString(), false, 0, svtDefault, false, QString(), false, false,
                                                 true, false, 0, 4.5, 0);
        QVERIFY(!typeVal.isEmpty());
        QCOMPARE(s.Params.Rows,
                 (QList<QStringList>{{QStringLiteral("Uпит (В)"), typeVal, QString(), QStringLiteral("vcc"),
                                      QStringLiteral("T=25")},
                                     {QStringLiteral("Тип"),
                                      KVParamValueText(QStringLiteral("КМОП"), false, 0, svtDefault, false, QString(),
                                                       false, false, false, false, 0, 0, 0),
                                      QString(), QString(), QString()}}));

        QVERIFY(s.Pins.Loaded);
        // The DIP-8 case gives rows 1…8, and the ninth row is the stray pin 9 PAD.
        QCOMPARE(s.Pins.Rows.size(), 9);
        QCOMPARE(s.Pins.Rows.at(0), (QStringList{QStringLiteral("1"), QStringLiteral("GND"), QString(), QString()}));
        QCOMPARE(s.Pins.Rows.at(1),
                 (QStringList{QStringLiteral("2"), QStringLiteral("TRIG"), QString(), KVPinTypeCaptions().at(1)}));
        // Rows at index 2…7 have no pin, so they show only their numbers 3…8.
        for (int row = 2; row < 8; ++row)
            QCOMPARE(s.Pins.Rows.at(row), (QStringList{QString::number(row + 1), QString(), QString(), QString()}));
        QCOMPARE(s.Pins.Rows.at(8).mid(0, 2), (QStringList{QStringLiteral("9"), QStringLiteral("PAD")}));

        QVERIFY(s.Avail.Loaded);
        QCOMPARE(s.Avail.Rows, (QList<QStringList>{Row({"M1", "12,5 шт", "5 В", "Шкаф", "A1", "06.05.2021 07:08", ""})}));

        QVERIFY(s.Suppliers.Loaded);
        QCOMPARE(s.Suppliers.Captions.at(1), QStringLiteral("Цена (руб.)"));
        // The first supplier's price is 1234.567 written as 1234.57. The second supplier has no
        // price, so its cell stays empty.
        QCOMPARE(s.Suppliers.Rows, (QList<QStringList>{Row({"Лавка", "1234.57", ""}), Row({"Лавка", "", ""})}));

        QVERIFY(s.Analogs.Loaded);
        QCOMPARE(s.Analogs.Captions, Row({"Аналог", "Функционал", "Характеристики", "Корпус", "Распиновка",
                                          "Описание"}));
        QCOMPARE(s.Analogs.Rows,
                 (QList<QStringList>{{QStringLiteral("СВ556"), KVSimilalFunctionalTypeCaptions().at(1),
                                      KVSimilalFeaturesTypeCaptions().at(2), QString(),
                                      KVSimilalPinoutTypeCaptions().at(4), QStringLiteral("почти")}}));
        QVERIFY(!s.ProjectLoading);
    }

    // Parameter values and nominals in several prefixes: each row's
    // magnitude orders them by quantity, then by value; with prefixes the
    // values move into the prefix that gives 1…999 and write their unit
    // when it is not the one of the name.
    void valuesByMagnitude()
    {
        // The new rows go on element type 9002, which starts with no pages, so the order and texts
        // below come only from these rows.
        TSummaryFixture f;
        KVConnTest::Execute(f.File, KVBookTest::SL({
            "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1000, 9003, 'пФ')",
            "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1000, 9004, 'мкФ')",
            "INSERT INTO T_UNIT (DBID, ID, S_PREFIX) VALUES (1000, 9005, 'мВ')",
            "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, S_NAME, V_TYPEVAL) "
            "VALUES (1000, 9011, 1000, 9002, 1000, 9004, 'C2', 0.1)",
            "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, S_NAME, V_TYPEVAL) "
            "VALUES (1000, 9012, 1000, 9002, 1000, 9001, 'U2', 60)",
            "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, S_NAME, V_TYPEVAL) "
            "VALUES (1000, 9013, 1000, 9002, 1000, 9003, 'C1', 47000)",
            "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, S_NAME, S_STRVAL) "
            "VALUES (1000, 9014, 1000, 9002, 'Тип', 'КМОП')",
            "INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, S_NAME, V_MINVAL, "
            "V_MAXVAL) VALUES (1000, 9015, 1000, 9002, 1000, 9005, 'U', 500, 5000)",
            "INSERT INTO T_ELEMENT_AVAIL (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITNOMDBID, UNITNOMID, V_COUNT_FLOAT, "
            "V_NOMINAL) VALUES (9011, 1000, 9002, 1000, 9003, 1, 100000)",
            "INSERT INTO T_ELEMENT_AVAIL (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, UNITNOMDBID, UNITNOMID, V_COUNT_FLOAT, "
            "V_NOMINAL) VALUES (9012, 1000, 9002, 1000, 9004, 1, 0.01)",
        }));
        // The rows of a page by the name column, in magnitude order (a
        // stable sort, as the list does).
        const auto sorted = [](const TKVSummaryPage &APage, int AColumn) {
            // Sorts row indexes rather than rows, stably, so rows of equal magnitude keep their
            // read order; it then returns the chosen column in the sorted order.
            QList<int> rows(APage.Rows.size());
            std::iota(rows.begin(), rows.end(), 0);
            std::stable_sort(rows.begin(), rows.end(), [&APage](int ALeft, int ARight) {
                return KVCompareMagnitudes(APage.Magnitudes.at(ALeft), APage.Magnitudes.at(ARight)) < 0;
            });
            QStringList names;
            for (const int row : rows)
                names << APage.Rows.at(row).at(AColumn);
            return names;
        };
        // The order must be the same in both modes, since only the value texts change with
        // prefixes.
        for (const bool prefixed : {false, true}) {
            const TKVElementTypeSummary s = f.Summary(1000, 9002, prefixed);
            QCOMPARE(s.Params.MagnitudeColumn, 1);
            // The row without a unit comes first. The voltages come before the capacitances,
            // smaller value first in each: C1 is 47000 pF = 47 nF, so it precedes C2 at 0.1 µF =
            // 100 nF.
            QCOMPARE(sorted(s.Params, 0), Row({"Тип", "U (мВ)", "U2 (В)", "C1 (пФ)", "C2 (мкФ)"}));
            QCOMPARE(s.Avail.MagnitudeColumn, 2);
            // 0.01 µF = 10 nF sorts before 100000 pF = 100 nF, and with prefixes both are written
            // in nF.
            QCOMPARE(sorted(s.Avail, 2), prefixed ? Row({"10 нФ", "100 нФ"}) : Row({"0,01 мкФ", "100000 пФ"}));
            QStringList values;
            for (const QStringList &row : s.Params.Rows)
                values << row.at(1);
            // With prefixes, 0.1 µF becomes 100 нФ and 47000 pF becomes 47 нФ, each with its unit
            // written because it differs from the one in the name. 60 V already lies within 1…999
            // in the name's unit, so it stays bare. The 500…5000 mV range becomes 0,5...5 В.
            QCOMPARE(values, prefixed ? Row({"100 нФ", "60", "47 нФ", "КМОП", "0,5...5 В"})
                                      : Row({"0,1", "60", "47000", "КМОП", "500...5000"}));
        }
    }

    // A page without rows stays out; an element type that is not there has
    // an empty header and empty pages.
    void pagesWithoutRowsStayOut()
    {
        TSummaryFixture f;
        const TKVElementTypeSummary bare = f.Summary(1000, 9002);
        QVERIFY(bare.Header.Found);
        // An element type without a case still gets a case line, with zero pins.
        QVERIFY(bare.Header.CaseLine().startsWith(QStringLiteral("Выводов 0; монтаж")));
        for (const TKVSummaryPage *page : {&bare.Params, &bare.Pins, &bare.Avail, &bare.Suppliers, &bare.Analogs}) {
            QVERIFY(!page->Loaded);
            QVERIFY(page->Rows.isEmpty());
        }
        // No element type has id 99999, so the header reports not found and every page stays
        // unloaded.
        const TKVElementTypeSummary missing = f.Summary(1000, 99999);
        QVERIFY(!missing.Header.Found);
        QVERIFY(missing.Header.TypeName.isEmpty());
        QVERIFY(!missing.Params.Loaded);
    }

    // An element type of the demonstration catalogue itself: its pages
    // hold as many rows as its tables.
    void demoElementTypePagesMatchItsRows()
    {
        TSummaryFixture f;
        // Takes the lowest demonstration id below 9000 that has parameters, which keeps away from
        // the 9001 and higher ids of the summary records.
        const QString pick = QStringLiteral(
            "SELECT FIRST 1 TET.ID FROM T_ELEMENT_TYPE TET WHERE TET.DBID = 1000 AND TET.ID < 9000 AND "
            "EXISTS (SELECT 1 FROM T_PARAM P WHERE P.ELEMENTTYPEDBID = TET.DBID AND P.ELEMENTTYPEID = TET.ID) "
            "ORDER BY TET.ID");
        const quint32 id = KVConnTest::Scalar(f.File, pick).toUInt();
        QVERIFY(id != 0);
        const TKVElementTypeSummary s = f.Summary(1000, id);
        QVERIFY(s.Header.Found);
        QCOMPARE(s.Header.TypeName,
                 KVConnTest::Scalar(f.File, QStringLiteral("SELECT S_TYPENAME FROM T_ELEMENT_TYPE WHERE DBID = 1000 "
                                                           "AND ID = %1").arg(id)).toString());
        // APrefix is put before the key column names, because the analog table keys its element
        // type through P-prefixed columns.
        const auto count = [&](const char *ATable, const char *APrefix) {
            return KVConnTest::Scalar(f.File, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2ELEMENTTYPEDBID = 1000 "
                                                             "AND %2ELEMENTTYPEID = %3")
                                                  .arg(QLatin1String(ATable), QLatin1String(APrefix))
                                                  .arg(id)).toInt();
        };
        QCOMPARE(s.Params.Rows.size(), count("T_PARAM", ""));
        QCOMPARE(s.Avail.Rows.size(), count("T_ELEMENT_AVAIL", ""));
        QCOMPARE(s.Suppliers.Rows.size(), count("T_ELEMENT_SUPPLIER", ""));
        QCOMPARE(s.Analogs.Rows.size(), count("T_ELEMENT_ANALOG", "P"));
        // Pins are compared only by Loaded, because the case's numbered rows can outnumber the
        // T_PIN rows.
        QCOMPARE(s.Pins.Loaded, count("T_PIN", "") > 0);
        for (const QStringList &row : s.Params.Rows)
            QVERIFY(!row.at(0).isEmpty());
    }

    void priceText_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        // "%8.2f" rounds to two places, and the leading blanks its width would add must not
        // appear.
        QTest::newRow("rounded") << 1234.567 << QStringLiteral("1234.57");
        QTest::newRow("padded") << 5.0 << QStringLiteral("5.00");
        // A price wider than eight characters is written in full.
        QTest::newRow("wider than 8") << 123456789.0 << QStringLiteral("123456789.00");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
    }
    void priceText()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        QCOMPARE(KVSummaryPriceText(price), text);
    }

    // An element type refers to its class, case and maker.
    void recordInfoOfElementType()
    {
        TSummaryFixture f;
        const TKVRecordInfo info = f.Info(itElementType, 1000, 9001, DemoRights());
        QVERIFY(info.Found);
        QCOMPARE(GeneralRows(info),
                 SL({"Тип записи=Тип элемента", "DBID=1000", "ID=9001", "Название записи=СВ555",
                     "Object type=Demo Object", "Возможность изменения=Да", "Возможность удаления=Да",
                     "Возможность экспорта=Нет"}));
        QCOMPARE(Links(info.RefersTo), SL({"Класс", "  Сводный класс [ DBID: 1000; ID: 9001 ]", "Корпус",
                                           "  DIP-8 [ DBID: 1000; ID: 9001 ]", "Производитель",
                                           "  Сводный завод [ DBID: 1000; ID: 9001 ]"}));
        // Nothing in the summary records refers to an element type.
        QVERIFY(info.ReferredBy.isEmpty());

        // Without case and maker only the class is referred to.
        const TKVRecordInfo bare = f.Info(itElementType, 1000, 9002, DemoRights());
        QCOMPARE(Links(bare.RefersTo), SL({"Класс", "  Сводный класс [ DBID: 1000; ID: 9001 ]"}));

        // The clipboard text uses CRLF line ends, a blank line after each section heading, and
        // "Name:  Value" rows.
        const QString copied = info.ClipboardText();
        QVERIFY(copied.startsWith(QStringLiteral("Общая информация\r\n\r\nТип записи:  Тип элемента\r\nDBID:  1000\r\n")));
        QVERIFY(copied.contains(QStringLiteral("\r\n\r\nСвязи с другими записями\r\n\r\n")));
        QVERIFY(copied.contains(QStringLiteral("Сводный завод [ DBID: 1000; ID: 9001 ]\r\n")));
    }

    // A maker is referred to by its element types; a class by its element
    // types and base parameters and refers to its parent; a unit by
    // parameters, base parameters and stock.
    void recordInfoLinks()
    {
        TSummaryFixture f;
        const TKVRecordInfo maker = f.Info(itMaker, 1000, 9001, DemoRights());
        // Only the first five rows are compared, because the rights rows that follow are covered
        // by recordInfoRights.
        QCOMPARE(GeneralRows(maker).mid(0, 5), SL({"Тип записи=Производитель", "DBID=1000", "ID=9001",
                                                   "Название записи=Сводный завод", "Object type=Demo Object"}));
        QVERIFY(maker.RefersTo.isEmpty());
        QCOMPARE(Links(maker.ReferredBy), SL({"Типы элементов", "  СВ555 [ DBID: 1000; ID: 9001 ]"}));

        const TKVRecordInfo parent = f.Info(itClass, 1000, 9001, DemoRights());
        QVERIFY(parent.RefersTo.isEmpty());
        QCOMPARE(Links(parent.ReferredBy),
                 SL({"Типы элементов", "  СВ555 [ DBID: 1000; ID: 9001 ]", "  СВ556 [ DBID: 1000; ID: 9002 ]",
                     "Базовые параметры", "  Uпит [ DBID: 1000; ID: 9001 ]"}));
        const TKVRecordInfo child = f.Info(itClass, 1000, 9002, DemoRights());
        QCOMPARE(Links(child.RefersTo), SL({"Класс", "  Сводный класс [ DBID: 1000; ID: 9001 ]"}));
        QVERIFY(child.ReferredBy.isEmpty());

        const TKVRecordInfo unit = f.Info(itUnit, 1000, 9001, DemoRights());
        QCOMPARE(Links(unit.ReferredBy), SL({"Базовые параметры", "  Uпит [ DBID: 1000; ID: 9001 ]", "Параметры",
                                             "  Uпит [ DBID: 1000; ID: 9001 ]", "Элементы в наличии",
                                             "  СВ555 [ ID: 9001 ]"}));

        const TKVRecordInfo missing = f.Info(itMaker, 1000, 99999, DemoRights());
        QVERIFY(!missing.Found);
        // A missing record keeps its kind and key rows, and the rights rows are replaced by a
        // single "not found" row.
        QCOMPARE(GeneralRows(missing),
                 SL({"Тип записи=Производитель", "DBID=1000", "ID=99999", "Запись не найдена в БД!"}));
    }

    // The rights as a table over a class of this database, of another one
    // and of the base level.
    void recordInfoRights_data()
    {
        // current is the database the rights belong to, and dbid is the DBID of the class read.
        // The four flags set the rights fields directly.
        QTest::addColumn<quint32>("current");
        QTest::addColumn<quint32>("dbid");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("dbReadOnly");
        QTest::addColumn<bool>("bli");
        QTest::addColumn<bool>("nsi");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("own") << 1000u << 1000u << false << false << false << false
                             << SL({"Возможность изменения=Да", "Возможность удаления=Да", "Возможность экспорта=Нет"});
        // A record of another database is marked as such; here it cannot be changed but can be
        // deleted and exported.
        QTest::newRow("other database, NSIMod off")
            << 1011u << 1000u << false << false << false << false
            << SL({"Запись другой БД=Да", "Возможность изменения=Нет", "Возможность удаления=Да",
                   "Возможность экспорта=Да"});
        // NSIMod adds the right to change records of another database.
        QTest::newRow("other database, NSIMod on")
            << 1011u << 1000u << false << false << false << true
            << SL({"Запись другой БД=Да", "Возможность изменения=Да", "Возможность удаления=Да",
                   "Возможность экспорта=Да"});
        QTest::newRow("option ReadOnly") << 1000u << 1000u << true << false << false << false
                                         << SL({"Возможность изменения=Нет", "Возможность удаления=Да",
                                                "Возможность экспорта=Нет"});
        QTest::newRow("read-only database") << 1000u << 1000u << false << true << false << false
                                            << SL({"Возможность изменения=Нет", "Возможность удаления=Нет",
                                                   "Возможность экспорта=Нет"});
        // At the base level (DBID 0) nothing is allowed, even with NSIMod set.
        QTest::newRow("base level") << 0u << 0u << false << false << false << true
                                    << SL({"Возможность изменения=Нет", "Возможность удаления=Нет",
                                           "Возможность экспорта=Нет"});
        // BLIMod allows changing and deleting base-level records, but not exporting them.
        QTest::newRow("base level, BLIMod") << 0u << 0u << false << false << true << false
                                            << SL({"Возможность изменения=Да", "Возможность удаления=Да",
                                                   "Возможность экспорта=Нет"});
    }
    void recordInfoRights()
    {
        QFETCH(quint32, current);
        QFETCH(quint32, dbid);
        QFETCH(bool, readOnly);
        QFETCH(bool, dbReadOnly);
        QFETCH(bool, bli);
        QFETCH(bool, nsi);
        QFETCH(QStringList, rows);
        TSummaryFixture f;
        // Adds a base-level class, DBID 0 and ID 9100, for the rows where dbid is 0; the other
        // rows read class 9001 of database 1000.
        KVConnTest::Execute(f.File, {QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (0, 9100, 'Базовый')")});
        TKVRecordInfoRights rights;
        rights.CurrentDBId = current;
        rights.ReadOnly = readOnly;
        rights.DataBaseReadOnly = dbReadOnly;
        rights.BLIMod = bli;
        rights.NSIMod = nsi;
        const TKVRecordInfo info = f.Info(itClass, dbid, dbid == 0 ? 9100 : 9001, rights);
        QVERIFY(info.Found);
        const QStringList general = GeneralRows(info);
        // Only the trailing rights rows are compared, since the rows before them depend on the
        // record.
        QCOMPARE(general.mid(general.size() - rows.size()), rows);
    }

    // Kinds without a read: only the kind, the key and no links.
    void recordInfoWithoutRead()
    {
        TSummaryFixture f;
        // A storage place shows no DBID row, while a pin does; an unknown kind gives a single row.
        QCOMPARE(GeneralRows(f.Info(itStorage, 0, 9001, DemoRights())), SL({"Тип записи=Место хранения", "ID=9001"}));
        QCOMPARE(GeneralRows(f.Info(itPin, 1000, 9001, DemoRights())),
                 SL({"Тип записи=Вывод", "DBID=1000", "ID=9001"}));
        QCOMPARE(GeneralRows(f.Info(itUnknown, 1000, 9001, DemoRights())), SL({"Неизвестная запись"}));
        // Kind names map to item types, and an unrecognised name gives itUnknown.
        QCOMPARE(KVItemTypeOfBookKind(QStringLiteral("Maker")), itMaker);
        QCOMPARE(KVItemTypeOfBookKind(QStringLiteral("ElementType")), itElementType);
        QCOMPARE(KVItemTypeOfBookKind(QStringLiteral("Nothing")), itUnknown);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, without a GUI, before running the slots.
QTEST_GUILESS_MAIN(TestSummary)
#include "test_summary.moc"

/*
 * Tests the parameter book and its helpers against a Firebird-style test database built fresh for
 * each test. A database test makes a TBook, which opens its own file and connection, then loads a
 * TKVParamBookData or calls one KVLoad, KVInsert, KVUpdate or Delete function. The results are
 * checked through cell text, rows read back by SQL, or the connection's messages. Pure functions
 * are checked through data tables: the flag menu toggling, conversion between bounds and
 * percentage deviations, and the precision mode bits. The Russian locale set in initTestCase makes
 * numbers show with a comma decimal.
 */
#include "catalogue/core/ParamBook.h"
#include "catalogue/core/ParamValueText.h"
#include "catalogue/core/ValuePrecision.h"
#include "core/KVImageIndex.h"
#include "core/KVProgress.h"
#include "tests/catalogue/BaseParamTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"

#include <QtTest>

using namespace KVBookTest;

namespace {

// The base parameter database (element type (1011, 1) "KT315" with seven
// parameters bound to base parameters "Uce" and "h21") with a second
// element type (1011, 2) "KT361" whose parameter 8 "Ic" carries values,
// flags and a logical value.
QString NewParamDatabase()
{
    // The base database is extended here so that parameters 2, 6 and 7 carry flags 4, 8 and 12
    // (4|8) for the row picture checks. Setting the generator to 100 makes every inserted Id
    // greater than 100, so it cannot clash with the existing rows.
    const QString file = KVBaseParamTest::NewBaseParamDatabase();
    KVConnTest::Execute(file, {
        QStringLiteral("UPDATE T_PARAM SET V_TYPEVAL = 45, S_DESCRIPTION = 'Напряжение', S_TESTCOND = 'Ib=0' "
                       "WHERE DBID = 1011 AND ID = 1"),
        QStringLiteral("UPDATE T_PARAM SET V_FLAG = 4 WHERE DBID = 1011 AND ID = 2"),
        QStringLiteral("UPDATE T_PARAM SET V_FLAG = 8 WHERE DBID = 1011 AND ID = 6"),
        QStringLiteral("UPDATE T_PARAM SET V_FLAG = 12 WHERE DBID = 1011 AND ID = 7"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                       "VALUES (1011, 2, 1011, 1, 'KT361')"),
        QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                       "UNITDBID, UNITID, S_NAME, V_MINVAL, V_MAXVAL, V_BOOLVAL, UPID, V_FLAG) VALUES "
                       "(1011, 8, 1011, 2, 1011, 3, 0, 3, 'Ic', 0.1, 0.5, 0, 'IC', 16)"),
        QStringLiteral("SET GENERATOR GEN_T_PARAM_ID TO 100"),
    });
    return file;
}

// Members are initialised in declaration order. The constructor list builds C from AFile, so the
// default initializer C{File} is not used.
struct TBook
{
    QString File;
    TConnectedDm C{File};
    TKVNoProgress Progress;

    // The default argument builds a new database file for each TBook, so no test sees rows changed
    // by another.
    explicit TBook(const QString &AFile = NewParamDatabase()) : File(AFile), C(AFile) {}

    // A failed load only prints the connection messages as a warning and still returns the object.
    // The test's own comparisons then decide the outcome.
    std::unique_ptr<TKVParamBookData> Load(quint32 ADBId, quint32 AId)
    {
        auto data = std::make_unique<TKVParamBookData>(ADBId, AId);
        if (!data->LoadData(*C.Dm, Progress))
            qWarning("loading failed: %s", qPrintable(C.Messages.Texts().join(QLatin1Char('\n'))));
        return data;
    }
};

// Gives one string per row, with its columns joined by '|'. An empty cell shows as two adjacent
// bars.
QStringList Cells(const TKVParamBookData &AData)
{
    QStringList rows;
    for (int row = 0; row < AData.Count(); ++row) {
        QStringList cells;
        for (int column = 0; column < AData.Columns().size(); ++column)
            cells << AData.Cell(row, column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// A parameter of element type (1011, 1) with every value present.
TKVParam FullParam()
{
    // Id 0,0 marks a parameter not yet stored, belonging to element type (1011, 1).
    TKVParam param(0, 0, 1011, 1);
    param.UpdateBaseParamData(1011, 1, QStringLiteral("Uce"));
    param.UpdateUnitData(0, 1, QStringLiteral("V"));
    const QDateTime now = QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7));
    // Arguments run name, description, minimum, typical, maximum, text, logical value, test
    // condition, UPId, flags and three date-times. The flags 2|8 are stored as 10.
    param.UpdateData(QStringLiteral("Uceo"), QStringLiteral("Описание"), -1.5, 2.25, 1e-12, QStringLiteral("текст"),
                     0, QStringLiteral("T=25"), QStringLiteral("UCEO"), 2 | 8, now, QDateTime(), QDateTime());
    return param;
}

// The column order matches the UpdateData order. KVBaseParamTest::Rows shows NULL as "-", as the
// bare row below does.
const QString SParamRow = QStringLiteral(
    "SELECT BASEPARAMDBID, BASEPARAMID, UNITDBID, UNITID, S_NAME, S_DESCRIPTION, V_MINVAL, V_TYPEVAL, V_MAXVAL, "
    "S_STRVAL, V_BOOLVAL, S_TESTCOND, UPID, V_FLAG FROM T_PARAM WHERE DBID = %1 AND ID = %2");

} // namespace

class TestParamBook : public QObject
{
    Q_OBJECT

private slots:
    // The Russian locale gives the comma decimal that the expected cell texts use.
    void initTestCase() { UseRussianLocale(); }

    void ListOfElementType();
    void ListOfDemoElementType();
    void ReloadKeepsToTheElementType();
    void FlagMenu_data();
    void FlagMenu();
    void PrecisionApply_data();
    void PrecisionApply();
    void PrecisionShow_data();
    void PrecisionShow();
    void PrecisionMode();
    void InsertAndLoadRoundTrip();
    void NewParamOnBaseParam();
    void BaseParamRefs();
    void NoLinkBitRemovesTheLinkOnSave();
    void SaveOfDeletedRecordFails();
    void DeleteParam();
};

void TestParamBook::ListOfElementType()
{
    TBook book;
    const auto data = book.Load(1011, 2);
    QCOMPARE(data->WindowCaption(), QStringLiteral("KT361 - Параметры"));
    QCOMPARE(data->ElementTypeClassDBId(), 1011u);
    QCOMPARE(data->ElementTypeClassId(), 1u);
    // The seven columns appear in Cells output as seven '|'-separated fields.
    QCOMPARE(data->Columns().size(), 7);
    // Bit 16: absolute values; the logical value 0 is present.
    QCOMPARE(Cells(*data), QStringList{QStringLiteral("Ic (A)|+/-0,1...0,5||IC||Ic|Транзисторы")});
    QVERIFY(data->Param(0)->UsageBoolVal());
    QVERIFY(!data->Param(0)->BoolVal());
    QVERIFY(!data->Param(0)->UsageTypeVal());

    const auto kt315 = book.Load(1011, 1);
    QCOMPARE(kt315->Count(), 7);
    // Rows are looked up by key, so the test does not depend on how the list is sorted.
    const int uce = kt315->IndexOfKey(kt315->MakeKey(1011, 1));
    QCOMPARE(kt315->Cell(uce, 0), QStringLiteral("Uce (V)"));
    // The copied name is the caption followed by the typical value in brackets.
    QCOMPARE(kt315->CopyNameText(uce), QStringLiteral("Uce (V) [45]"));
    QCOMPARE(Cells(*kt315).at(uce), QStringLiteral("Uce (V)|45|Напряжение|UCE|Ib=0|Uce|Транзисторы"));
    // Without a value the copied name is the caption alone; without a unit
    // the caption is the name.
    const int noUnit = kt315->IndexOfKey(kt315->MakeKey(1011, 3));
    QCOMPARE(kt315->CopyNameText(noUnit), QStringLiteral("Uce"));

    // The row picture tells bits 4 and 8.
    QCOMPARE(kt315->RowImageList(), int(ilrParam));
    // Parameter 1 has no flags and so no picture. Flags 4, 8 and 4|8 on parameters 2, 6 and 7 give
    // three different pictures.
    QCOMPARE(kt315->RowImageIndex(uce), -1);
    QCOMPARE(kt315->RowImageIndex(kt315->IndexOfKey(kt315->MakeKey(1011, 2))), int(pmiNoBaseParamLink));
    QCOMPARE(kt315->RowImageIndex(kt315->IndexOfKey(kt315->MakeKey(1011, 6))), int(pmiNominal));
    QCOMPARE(kt315->RowImageIndex(kt315->IndexOfKey(kt315->MakeKey(1011, 7))), int(pmiNoLinkNominal));

    // The filter looks at the name and the description.
    QVERIFY(kt315->PassesFilter(uce, QStringLiteral("НАПРЯЖ"), ftContaining));
    QVERIFY(!kt315->PassesFilter(noUnit, QStringLiteral("НАПРЯЖ"), ftContaining));
    QVERIFY(kt315->PassesFilter(noUnit, QStringLiteral("UC"), ftStarting));
    QCOMPARE(book.C.Messages.Count(), 0);
}

void TestParamBook::ListOfDemoElementType()
{
    TBook book(KVCatalogueTest::NewDemoDatabase());
    const QString name = QStringLiteral("BC547B");
    // The key of BC547B is read by name from the demo data. A missing row would give 0 through
    // toUInt, which the QVERIFY below catches.
    const quint32 dbid = KVConnTest::Scalar(book.File, QStringLiteral("SELECT DBID FROM T_ELEMENT_TYPE WHERE "
                                                                       "S_TYPENAME = '%1'").arg(name)).toUInt();
    const quint32 id = KVConnTest::Scalar(book.File, QStringLiteral("SELECT ID FROM T_ELEMENT_TYPE WHERE "
                                                                     "S_TYPENAME = '%1'").arg(name)).toUInt();
    QVERIFY(id != 0);
    const auto data = book.Load(dbid, id);
    QCOMPARE(data->WindowCaption(), QStringLiteral("BC547B - Параметры"));
    // The loaded count must equal the number of T_PARAM rows of that element type.
    QCOMPARE(data->Count(), Count(book.File, QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE ELEMENTTYPEDBID = "
                                                             "%1 AND ELEMENTTYPEID = %2").arg(dbid).arg(id)));
    // Captions with the unit symbol, values as the list shows them, the
    // conditions and the base parameters with their class.
    QCOMPARE(Cells(*data), SL({"Структура|n-p-n||TYPE||Структура|Транзисторы биполярные",
                               "Напряжение коллектор-эмиттер (В)|45||UCE||Напряжение коллектор-эмиттер|"
                               "Транзисторы биполярные",
                               "Ток коллектора (А)|0,1||IC||Ток коллектора|Транзисторы биполярные",
                               "Коэффициент усиления|200...450||HFE|Uкэ = 5 В, Iк = 2 мА|Коэффициент усиления|"
                               "Транзисторы биполярные",
                               "Мощность (Вт)|0,5||PC||Мощность|Транзисторы биполярные",
                               "Граничная частота (МГц)|300||FT||Граничная частота|Транзисторы биполярные"}));
    QCOMPARE(data->CopyNameText(1), QStringLiteral("Напряжение коллектор-эмиттер (В) [45]"));
}

void TestParamBook::ReloadKeepsToTheElementType()
{
    TBook book;
    const auto data = book.Load(1011, 2);
    // A parameter of another element type is not taken in.
    QCOMPARE(data->ReloadOne(*book.C.Dm, 1011, 1, nullptr), brNotFound);
    QCOMPARE(data->Count(), 1);
    // A changed parameter of its own is re-read in place.
    KVConnTest::Execute(book.File, {QStringLiteral("UPDATE T_PARAM SET S_NAME = 'Ik' WHERE ID = 8")});
    // Starting with true shows that ReloadOne writes false for a row it replaces in place.
    bool appended = true;
    QCOMPARE(data->ReloadOne(*book.C.Dm, 1011, 8, &appended), brDone);
    QVERIFY(!appended);
    // The renamed parameter keeps its unit suffix in the caption.
    QCOMPARE(data->Cell(0, 0), QStringLiteral("Ik (A)"));
}

// Each row toggles one menu item on a flag word and gives the word expected afterwards. hasUnit
// matters only for the nominal item.
void TestParamBook::FlagMenu_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("hasUnit");
    QTest::addColumn<quint32>("expected");

    // Set of values sets bit 1 and clears 2 and 32 but keeps 16. Absolute sets 16 and clears 1, 2
    // and 32. The mark sets 32 and clears 1, 2 and 16. Bits 4 and 8 survive all three.
    QTest::newRow("set of values on") << 0u << int(pfiSetOfValues) << true << 1u;
    QTest::newRow("set of values clears precision and mark") << (2u | 32u | 16u) << int(pfiSetOfValues) << true
                                                             << (1u | 16u);
    QTest::newRow("set of values off") << (1u | 4u) << int(pfiSetOfValues) << true << 4u;
    QTest::newRow("absolute after set of values") << 1u << int(pfiAbsolute) << true << 16u;
    QTest::newRow("absolute clears 1 2 32, keeps 4 8") << (1u | 2u | 32u | 4u | 8u) << int(pfiAbsolute) << true
                                                       << (16u | 4u | 8u);
    QTest::newRow("absolute off") << 16u << int(pfiAbsolute) << true << 0u;
    QTest::newRow("mark clears 1 2 16") << (1u | 2u | 16u) << int(pfiValueTypeMark) << true << 32u;
    QTest::newRow("mark off") << (32u | 8u) << int(pfiValueTypeMark) << true << 8u;
    // The no-link bit 4 toggles without touching any other bit, whatever the unit.
    QTest::newRow("no link toggles alone") << (1u | 32u) << int(pfiNoBaseParamLink) << false << (1u | 32u | 4u);
    QTest::newRow("no link off") << (4u | 16u) << int(pfiNoBaseParamLink) << false << 16u;
    QTest::newRow("nominal with unit") << 2u << int(pfiNominal) << true << (2u | 8u);
    QTest::newRow("nominal off with unit") << (8u | 4u) << int(pfiNominal) << true << 4u;
    // Without a unit, bit 8 can never be set, and an existing 8 is dropped.
    QTest::newRow("nominal without unit stays off") << 0u << int(pfiNominal) << false << 0u;
    QTest::newRow("nominal without unit is cleared") << (8u | 1u) << int(pfiNominal) << false << 1u;
    // 63 is 1|2|4|8|16|32, all six menu bits. Default clears only these, so 64 survives in the
    // next row.
    QTest::newRow("default clears all six") << 63u << int(pfiDefault) << true << 0u;
    QTest::newRow("default keeps other bits") << (64u | 4u | 8u) << int(pfiDefault) << true << 64u;
}

void TestParamBook::FlagMenu()
{
    QFETCH(quint32, flags);
    QFETCH(int, item);
    QFETCH(bool, hasUnit);
    QFETCH(quint32, expected);
    // The int column is cast back to the menu enum for the call.
    QCOMPARE(KVParamFlagsAfter(flags, TKVParamFlagItem(item), hasUnit), expected);
}

// A typical value and percentage deviations become absolute bounds. The expected results show the
// percentage is taken of the magnitude.
void TestParamBook::PrecisionApply_data()
{
    QTest::addColumn<double>("typical");
    QTest::addColumn<QVariant>("lower");
    QTest::addColumn<QVariant>("upper");
    QTest::addColumn<QVariant>("minimum");
    QTest::addColumn<QVariant>("maximum");

    const QVariant none;
    QTest::newRow("100 5 5") << 100.0 << QVariant(5.0) << QVariant(5.0) << QVariant(95.0) << QVariant(105.0);
    // 20% of |-10| is 2, so the bounds are -12 and -8, still lower and upper.
    QTest::newRow("-10 20 20") << -10.0 << QVariant(20.0) << QVariant(20.0) << QVariant(-12.0) << QVariant(-8.0);
    QTest::newRow("100 10 5") << 100.0 << QVariant(10.0) << QVariant(5.0) << QVariant(90.0) << QVariant(105.0);
    QTest::newRow("only upper") << 50.0 << none << QVariant(10.0) << none << QVariant(55.0);
    // A zero deviation gives no bound at all rather than a bound equal to the typical value.
    QTest::newRow("zero deviation") << 50.0 << QVariant(0.0) << QVariant(10.0) << none << QVariant(55.0);
    // -5 is used as 5, so the minimum is 95.
    QTest::newRow("negative deviation as magnitude") << 100.0 << QVariant(-5.0) << none << QVariant(95.0) << none;
    // A percentage of 0 is 0, so a typical value of 0 gives no bounds.
    QTest::newRow("typical 0") << 0.0 << QVariant(5.0) << QVariant(5.0) << none << none;
}

void TestParamBook::PrecisionApply()
{
    QFETCH(double, typical);
    QFETCH(QVariant, lower);
    QFETCH(QVariant, upper);
    QFETCH(QVariant, minimum);
    QFETCH(QVariant, maximum);
    // An invalid QVariant in the table stands for an absent deviation and maps to std::nullopt.
    const auto optional = [](const QVariant &AValue) {
        return AValue.isValid() ? std::optional<double>(AValue.toDouble()) : std::nullopt;
    };
    const TKVValPrecResult result = KVValPrecApply(typical, optional(lower), optional(upper));
    QCOMPARE(result.TypeVal, typical);
    QCOMPARE(result.MinVal.has_value(), minimum.isValid());
    QCOMPARE(result.MaxVal.has_value(), maximum.isValid());
    if (minimum.isValid())
        QCOMPARE(*result.MinVal, minimum.toDouble());
    if (maximum.isValid())
        QCOMPARE(*result.MaxVal, maximum.toDouble());
}

// The reverse direction: checked bounds around a typical value become percentage deviations, which
// are shown rounded to four decimal places.
void TestParamBook::PrecisionShow_data()
{
    QTest::addColumn<bool>("useMin");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("typical");
    QTest::addColumn<bool>("useMax");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QVariant>("lower");
    QTest::addColumn<QVariant>("upper");

    const QVariant none;
    QTest::newRow("95 100 105") << true << 95.0 << 100.0 << true << 105.0 << QVariant(5.0) << QVariant(5.0);
    QTest::newRow("-12 -10 -8") << true << -12.0 << -10.0 << true << -8.0 << QVariant(20.0) << QVariant(20.0);
    // (-9 - -10) / |-10| × 100 = 10 for the upper deviation.
    QTest::newRow("-12 -10 -9") << true << -12.0 << -10.0 << true << -9.0 << QVariant(20.0) << QVariant(10.0);
    QTest::newRow("unchecked minimum") << false << 95.0 << 100.0 << true << 105.0 << none << QVariant(5.0);
    // A minimum of 0 gives no lower deviation even though useMin is set.
    QTest::newRow("minimum 0") << true << 0.0 << 100.0 << true << 105.0 << none << QVariant(5.0);
    // A bound equal to the typical value is a zero deviation and is not shown. A minimum above the
    // typical value also gives none.
    QTest::newRow("maximum equal to typical") << false << 0.0 << 100.0 << true << 100.0 << none << none;
    QTest::newRow("minimum above typical") << true << 110.0 << 100.0 << false << 0.0 << none << none;
    // (3 - 2) / 3 × 100 = 33.333… is rounded to 33.3333.
    QTest::newRow("rounded to 4 places") << true << 2.0 << 3.0 << false << 0.0 << QVariant(33.3333) << none;
    QTest::newRow("typical 0 has none") << true << -1.0 << 0.0 << true << 1.0 << none << none;
    // Exact halves of the fourth decimal place, as the values read: a binary
    // subtraction of the nearby bounds lands on either side of the half.
    for (int k = 1; k <= 33; k += 2) {
        const double shownLower = (k / 2 + (k / 2) % 2) / 10000.0;
        // The bounds pass through 15-digit text, so the doubles tested are the ones that text
        // reads back as, and the row names stay readable.
        const QString minText = QString::number(100 - k * 0.00005, 'g', 15);
        const QString maxText = QString::number(100 + k * 0.00005, 'g', 15);
        // A deviation that rounds to 0 is not shown.
        const QVariant shown = shownLower != 0 ? QVariant(shownLower) : none;
        QTest::newRow(qPrintable(QStringLiteral("half %1 100 %2").arg(minText, maxText)))
            << true << minText.toDouble() << 100.0 << true << maxText.toDouble() << shown << shown;
    }
    // (0.2 - 0.1999995) / 0.2 × 100 = 0.00025 rounds to 0.0002, and 0.00035 rounds to 0.0004, both
    // to the even digit.
    QTest::newRow("half below 1") << true << 0.1999995 << 0.2 << true << 0.2000007 << QVariant(0.0002)
                                  << QVariant(0.0004);
    // 0.01645 / 4700 × 100 = 0.00035 rounds up to the even 0.0004.
    QTest::newRow("half of 4700") << true << 4699.98355 << 4700.0 << false << 0.0 << QVariant(0.0004) << none;
    // 0.0000125 / 1 × 100 = 0.00125 rounds to the even 0.0012 on both sides.
    QTest::newRow("half negative") << true << -1.0000125 << -1.0 << true << -0.9999875 << QVariant(0.0012)
                                   << QVariant(0.0012);
}

void TestParamBook::PrecisionShow()
{
    QFETCH(bool, useMin);
    QFETCH(double, minimum);
    QFETCH(double, typical);
    QFETCH(bool, useMax);
    QFETCH(double, maximum);
    QFETCH(QVariant, lower);
    QFETCH(QVariant, upper);
    const TKVValPrecShown shown = KVValPrecShow(useMin, minimum, typical, useMax, maximum);
    QCOMPARE(shown.TypeVal, typical);
    QCOMPARE(shown.Lower.has_value(), lower.isValid());
    QCOMPARE(shown.Upper.has_value(), upper.isValid());
    if (lower.isValid())
        QCOMPARE(*shown.Lower, lower.toDouble());
    if (upper.isValid())
        QCOMPARE(*shown.Upper, upper.toDouble());
}

void TestParamBook::PrecisionMode()
{
    // Bit 1 decides set of values even when 2 is also set. Bit 2 without 1 means precision, and
    // neither bit means value or range.
    QCOMPARE(KVValPrecModeOfFlags(0), vpmValueOrRange);
    QCOMPARE(KVValPrecModeOfFlags(1 | 2), vpmSetOfValues);
    QCOMPARE(KVValPrecModeOfFlags(2 | 16), vpmPrecision);
    // Applying a mode rewrites only bits 1, 2 and 32. The bits 4, 8 and 16 pass through unchanged.
    QCOMPARE(KVValPrecApplyMode(32 | 4 | 8, vpmSetOfValues), quint32(1 | 4 | 8));
    QCOMPARE(KVValPrecApplyMode(1 | 32 | 16, vpmPrecision), quint32(2 | 16));
    QCOMPARE(KVValPrecApplyMode(1 | 2 | 32 | 16 | 4, vpmValueOrRange), quint32(16 | 4));

    // The dialog's 100 with 5 and 5 in the precision mode reads "100 +/-5%".
    const TKVValPrecResult result = KVValPrecApply(100, 5.0, 5.0);
    const quint32 flags = KVValPrecApplyMode(0, vpmPrecision);
    QCOMPARE(KVParamValueText(QString(), false, flags, svtDefault, false, QString(), false, true, true, true,
                              *result.MaxVal, result.TypeVal, *result.MinVal),
             QStringLiteral("100 +/-5%"));
}

void TestParamBook::InsertAndLoadRoundTrip()
{
    TBook book;
    TKVParam param = FullParam();
    // The insert assigns DBId 1011 and a generated Id, which is above 100 because of the generator
    // set in NewParamDatabase.
    QVERIFY(KVInsertParam(*book.C.Dm, param));
    QCOMPARE(param.DBId(), 1011u);
    QVERIFY(param.Id() > 100);
    QCOMPARE(KVBaseParamTest::Rows(book.File, SParamRow.arg(param.DBId()).arg(param.Id())),
             QStringList{QStringLiteral("1011|1|0|1|Uceo|Описание|-1.5|2.25|1e-12|текст|0|T=25|UCEO|10")});

    // The element type is given as 0,0, so the element type values checked below can only have
    // come from the load.
    TKVParam read(param.DBId(), param.Id(), 0, 0);
    QCOMPARE(KVLoadParam(*book.C.Dm, param.DBId(), param.Id(), read), brDone);
    QCOMPARE(read.ElementTypeId(), 1u);
    QCOMPARE(read.ElementTypeName(), QStringLiteral("KT315"));
    QCOMPARE(read.ElementTypeClassId(), 1u);
    QCOMPARE(read.BaseParamName(), QStringLiteral("Uce"));
    QCOMPARE(read.UnitPrefix(), QStringLiteral("V"));
    QCOMPARE(read.MinVal(), -1.5);
    QCOMPARE(read.MaxVal(), 1e-12);
    // A stored logical value of 0 reads as used but false.
    QVERIFY(read.UsageBoolVal());
    QVERIFY(!read.BoolVal());
    QCOMPARE(read.Flag(), 10u);

    // Absent values, empty texts and no unit are stored as NULL.
    TKVParam bare(0, 0, 1011, 2);
    // std::nullopt and empty strings are stored as NULL ("-"). The typical value 0.0 is a real
    // value and is stored as 0.
    bare.UpdateData(QStringLiteral("Bare"), QString(), std::nullopt, 0.0, std::nullopt, QString(), std::nullopt,
                    QString(), QString(), 0, QDateTime::currentDateTime(), QDateTime(), QDateTime());
    QVERIFY(KVInsertParam(*book.C.Dm, bare));
    QCOMPARE(KVBaseParamTest::Rows(book.File, SParamRow.arg(bare.DBId()).arg(bare.Id())),
             QStringList{QStringLiteral("-|-|-|-|Bare|-|-|0|-|-|-|-|-|0")});

    // Loading an Id that has no row reports brNotFound.
    TKVParam missing(1011, 999, 0, 0);
    QCOMPARE(KVLoadParam(*book.C.Dm, 1011, 999, missing), brNotFound);
}

void TestParamBook::NewParamOnBaseParam()
{
    TBook book;
    TKVParam based(0, 0, 1011, 1);
    // A new parameter built on base parameter (1011, 1) takes its name, description, UPId and unit
    // from it, but no values.
    QCOMPARE(KVLoadNewParam(*book.C.Dm, 1011, 1, based), brDone);
    QCOMPARE(based.ElementTypeName(), QStringLiteral("KT315"));
    QCOMPARE(based.ElementTypeClassId(), 1u);
    QCOMPARE(based.BaseParamId(), 1u);
    QCOMPARE(based.Name(), QStringLiteral("Uce"));
    QCOMPARE(based.Description(), QStringLiteral("Напряжение коллектор-эмиттер"));
    QCOMPARE(based.UPId(), QStringLiteral("UCE"));
    QCOMPARE(based.UnitId(), 1u);
    QCOMPARE(based.UnitPrefix(), QStringLiteral("V"));
    QVERIFY(!based.UsageMinVal() && !based.UsageTypeVal() && !based.UsageMaxVal() && !based.UsageBoolVal());

    TKVParam plain(0, 0, 1011, 2);
    // Base parameter 0,0 means none, so only the element type is filled and the name stays empty.
    QCOMPARE(KVLoadNewParam(*book.C.Dm, 0, 0, plain), brDone);
    QCOMPARE(plain.ElementTypeName(), QStringLiteral("KT361"));
    QCOMPARE(plain.BaseParamId(), 0u);
    QVERIFY(plain.Name().isEmpty());

    TKVParam orphan(0, 0, 1011, 77);
    // An element type that does not exist gives brNotFound even with a valid base parameter.
    QCOMPARE(KVLoadNewParam(*book.C.Dm, 1011, 1, orphan), brNotFound);
}

void TestParamBook::BaseParamRefs()
{
    TBook book;
    TKVBaseParamRefs refs;
    QCOMPARE(KVLoadBaseParamRefs(*book.C.Dm, 1011, 3, refs), brDone);
    QCOMPARE(refs.UPId, QStringLiteral("IC"));
    QCOMPARE(refs.UnitDBId, 0u);
    QCOMPARE(refs.UnitId, 3u);
    QCOMPARE(refs.UnitPrefix, QStringLiteral("A"));
    // A base parameter without unit gives none.
    refs.UnitId = 5;
    refs.UnitPrefix = QStringLiteral("x");
    QCOMPARE(KVLoadBaseParamRefs(*book.C.Dm, 1011, 2, refs), brDone);
    QCOMPARE(refs.UPId, QStringLiteral("hfe"));
    QCOMPARE(refs.UnitId, 0u);
    QVERIFY(refs.UnitPrefix.isEmpty());
    // A missing base parameter gives brNotFound.
    QCOMPARE(KVLoadBaseParamRefs(*book.C.Dm, 1011, 99, refs), brNotFound);
}

void TestParamBook::NoLinkBitRemovesTheLinkOnSave()
{
    TBook book;
    TKVParam param(1011, 1, 0, 0);
    QCOMPARE(KVLoadParam(*book.C.Dm, 1011, 1, param), brDone);
    QCOMPARE(param.BaseParamId(), 1u);
    param.UpdateData(param.Name(), param.Description(), std::nullopt, 45.0, std::nullopt, QString(), std::nullopt,
                     param.TestCond(), param.UPId(), param.Flag() | pfNoBaseParamLink, param.CreateDateTime(),
                     QDateTime::currentDateTime(), QDateTime());
    // With the no-link bit set, saving writes NULL base parameter columns but keeps the unit 0,1.
    // The stored flag becomes 4.
    QVERIFY(KVUpdateParam(*book.C.Dm, param));
    QCOMPARE(KVBaseParamTest::Rows(book.File, SParamRow.arg(1011).arg(1)),
             QStringList{QStringLiteral("-|-|0|1|Uce|Напряжение|-|45|-|-|-|Ib=0|UCE|4")});

    // A new parameter with the bit is stored without its base parameter too.
    TKVParam fresh = FullParam();
    // The flags are pfNoBaseParamLink alone, although FullParam set base parameter (1011, 1).
    fresh.UpdateData(fresh.Name(), QString(), std::nullopt, std::nullopt, std::nullopt, QString(), std::nullopt,
                     QString(), QString(), pfNoBaseParamLink, QDateTime::currentDateTime(), QDateTime(), QDateTime());
    QVERIFY(KVInsertParam(*book.C.Dm, fresh));
    QCOMPARE(Count(book.File, QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE ID = %1 AND BASEPARAMID IS NULL "
                                             "AND BASEPARAMDBID IS NULL").arg(fresh.Id())),
             1);
}

void TestParamBook::SaveOfDeletedRecordFails()
{
    TBook book;
    TKVParam param(1011, 8, 0, 0);
    QCOMPARE(KVLoadParam(*book.C.Dm, 1011, 8, param), brDone);
    // The row is deleted behind the loaded object, so the update has nothing to change.
    KVConnTest::Execute(book.File, {QStringLiteral("DELETE FROM T_PARAM WHERE DBID = 1011 AND ID = 8")});
    // The update fails with a not-found message and does not re-create the row, as the count of 0
    // below shows.
    QVERIFY(!KVUpdateParam(*book.C.Dm, param));
    QCOMPARE(MessageTexts(book.C.Messages), SL({"Object DBID:1011, ID:8 not found in DataBase"}));
    QCOMPARE(Count(book.File, QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE ID = 8")), 0);
}

void TestParamBook::DeleteParam()
{
    TBook book;
    const auto data = book.Load(1011, 1);
    // No reference tests are listed for this data, so DeleteRecord goes ahead and removes
    // parameter 3.
    QVERIFY(data->DeleteReferenceTests().isEmpty());
    QCOMPARE(data->DeleteRecord(*book.C.Dm, 1011, 3), brDone);
    QCOMPARE(Count(book.File, QStringLiteral("SELECT COUNT(*) FROM T_PARAM WHERE ID = 3")), 0);
    // The failure text is returned as a fixed message even though this delete succeeded.
    QCOMPARE(data->DeleteFailedText(), QStringLiteral("Запись не была удалена"));
}

QTEST_GUILESS_MAIN(TestParamBook)
#include "test_parambook.moc"

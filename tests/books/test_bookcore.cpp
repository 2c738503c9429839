/*
 * Tests the book framework's building blocks without windows: filter matching, cell and magnitude
 * ordering, the count panel text, which texts may be handed to the shell, the local view
 * configuration statements and storage, and the loading, reloading, deleting and card statements
 * of makers and of a notes book. Each database test builds a fresh database file and connects a
 * TConnectedDm to it. Results are checked both through the book data and by counting rows straight
 * in the file. TNoteBookData drives the framework's shared loading through its overrides, and
 * TRecordedProgress captures what that loading reports. initTestCase must run first so the
 * embedded engine is prepared and Russian is the default locale the Russian texts and comma
 * decimals below expect.
 */
#include "core/KVProgress.h"
#include "books/core/BookTypes.h"
#include "books/core/MakerBook.h"
#include "model/StockLists.h"
#include "books/core/RBLocalConfig.h"
#include "books/core/ShellTarget.h"
#include "tests/books/BookTestSupport.h"

#include <QFile>
#include <QtTest>

using namespace KVBookTest;

namespace {

// A book of local records keyed by ID alone, read through the shared loading
// of the framework, over the notes table.
class TNoteBookData : public TKVBookData
{
public:
    QString BookKind() const override { return QStringLiteral("TestNote"); }
    TKVBookKeyKind KeyKind() const override { return bkkLocal; }
    QString WindowCaption() const override { return QString(); }
    QString SelectCaption() const override { return QString(); }
    QString HelpTopic() const override { return QString(); }
    QList<TKVBookColumn> Columns() const override { return {{QStringLiteral("Text"), 100, skText}}; }
    TKVLocalConfigKey LocalConfigKey(bool) const override { return {}; }
    // Rows come straight from FNoteList, so a row number is its item index; Count, Key, RowId and
    // IndexOfKey must all agree with that one order.
    int Count() const override { return FNoteList.Count(); }
    TKVPKey Key(int ARow) const override { return FNoteList.Items(ARow)->PKey(); }
    quint32 RowId(int ARow) const override { return FNoteList.Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FNoteList.FindIndexByPKey(AKey); }
    // There is only the Text column, so the column argument is ignored and every cell is the
    // note's text.
    QString Cell(int ARow, int) const override { return FNoteList.Items(ARow)->Text(); }
    // Returns whatever DeleteByPKey reports about finding the key in the list.
    bool RemoveByKey(TKVPKey AKey) override { return FNoteList.DeleteByPKey(AKey); }
    void Clear() override { FNoteList.Clear(); }
    // An empty list: no other table is checked before a note is deleted.
    QStringList DeleteReferenceTests() const override { return {}; }
    // Matches by ID alone, since a local key carries no DBID.
    QString DeleteSql() const override { return QStringLiteral("DELETE FROM T_NOTE WHERE ID = :VAR_ID"); }

    // Set by the test to make SelectAllSql name a missing column, so a full load fails.
    bool BrokenSelect = false;

protected:
    // The test expects the progress range 0..250 for 250 notes, the number this statement yields.
    QString CountSql() const override { return QStringLiteral("SELECT COUNT(ID) AS N FROM T_NOTE"); }
    QString SelectAllSql() const override
    {
        // The broken statement names NO_SUCH_COLUMN; the normal one orders by ID so the row order
        // is stable.
        return BrokenSelect ? QStringLiteral("SELECT ID, NO_SUCH_COLUMN FROM T_NOTE")
                            : QStringLiteral("SELECT ID, V_MARKER, S_TEXT, C_TIMESTAMP, U_TIMESTAMP FROM T_NOTE "
                                             "ORDER BY ID");
    }
    // The columns in another order than SelectAllSql: each statement is
    // resolved on its own.
    QString SelectOneSql() const override
    {
        return QStringLiteral(
            "SELECT U_TIMESTAMP, S_TEXT, C_TIMESTAMP, V_MARKER, ID FROM T_NOTE WHERE ID = :VAR_ID");
    }
    // Called once per statement before its rows are stored, and Resolutions counts the calls: one
    // after a full load of 250 rows, one more for each reload. Fields are looked up by name here,
    // not by position, which is why SelectOneSql may list them in another order.
    void ResolveColumns(const TKVQuery &AQuery) override
    {
        ++Resolutions;
        // KeyKind() is bkkLocal, so the key fields resolved are those of a key by ID alone.
        FKey = KVResolveKeyFields(AQuery, KeyKind());
        FMarker = AQuery.Field(QStringLiteral("V_MARKER"));
        FText = AQuery.Field(QStringLiteral("S_TEXT"));
        FCreated = AQuery.Field(QStringLiteral("C_TIMESTAMP"));
        FUpdated = AQuery.Field(QStringLiteral("U_TIMESTAMP"));
    }
    // Uses the fields found in ResolveColumns, so that must have run on the same query first;
    // AStore is passed through unchanged and the marker is narrowed to int.
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override
    {
        return KVStoreLocalRow(FNoteList, AQuery, AStore, FKey, int(AQuery.AsInt(FMarker)), AQuery.AsString(FText),
                               AQuery.AsDateTime(FCreated), AQuery.AsDateTime(FUpdated));
    }

public:
    // Read by the test to prove columns are resolved per statement and not per row.
    int Resolutions = 0;
    // Exposes the list so the test can read a note's marker, which no cell shows.
    const TKVNoteList &NoteList() const { return FNoteList; }

private:
    TKVNoteList FNoteList;
    TKVKeyFields FKey;
    TKVField FMarker;
    TKVField FText;
    TKVField FCreated;
    TKVField FUpdated;
};

// Records what a loading reports.
class TRecordedProgress : public IKVProgress
{
public:
    // Formats each call as one line such as "0..250 type N at 0", so a whole sequence of inits can
    // be compared as a string list.
    void InitProgress(int AMin, int AMax, TProgressInfoType AType, int APos) override
    {
        Inits << QStringLiteral("%1..%2 type %3 at %4").arg(AMin).arg(AMax).arg(int(AType)).arg(APos);
    }
    // Positions are kept in call order; the test expects 100, 200 and then the final 250.
    void ChangeProgress(int APos) override { Positions << APos; }
    // Showing and hiding are not recorded.
    void ShowProgress() override {}
    void HideProgress() override {}

    QStringList Inits;
    QList<int> Positions;
};

} // namespace

class TestBookCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Prepares the embedded database engine every test database in this file relies on.
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // The typed text is normalized before matching: "  AB " is trimmed and case is ignored,
    // all-blank typing passes anything, and Ё and е count as the same letter either way round. A
    // newline splits a cell into several texts tested one by one, so "b c" never matches across
    // "ab\ncd".
    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("passes");
        QTest::newRow("starting ABC") << "ABC" << "ab" << int(ftStarting) << true;
        QTest::newRow("starting abc") << "abc" << "ab" << int(ftStarting) << true;
        QTest::newRow("starting cab") << "cab" << "ab" << int(ftStarting) << false;
        QTest::newRow("containing ABC") << "ABC" << "ab" << int(ftContaining) << true;
        QTest::newRow("containing abc") << "abc" << "ab" << int(ftContaining) << true;
        QTest::newRow("containing cab") << "cab" << "ab" << int(ftContaining) << true;
        QTest::newRow("trimmed filter") << "cab" << "  AB " << int(ftContaining) << true;
        QTest::newRow("empty filter") << "anything" << "   " << int(ftStarting) << true;
        QTest::newRow("cyrillic case") << "Резистор" << "рез" << int(ftStarting) << true;
        QTest::newRow("longer than text") << "ab" << "abc" << int(ftStarting) << false;
        QTest::newRow("Ё typed as е") << "Ёмкость" << "емк" << int(ftStarting) << true;
        QTest::newRow("е typed as Ё") << "Переменный" << "ПЕРЁМ" << int(ftContaining) << true;
        QTest::newRow("ё in both") << "Счётчик" << "сЧЁТ" << int(ftContaining) << true;
        QTest::newRow("second text starts") << "мкФ\nмикрофарад" << "микро" << int(ftStarting) << true;
        QTest::newRow("second text contains") << "мкФ\nмикрофарад" << "фар" << int(ftContaining) << true;
        QTest::newRow("no text starts") << "мкФ\nмикрофарад" << "фар" << int(ftStarting) << false;
        QTest::newRow("not across texts") << "ab\ncd" << "b c" << int(ftContaining) << false;
    }
    void filter()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(bool, passes);
        // The typed text goes through KVNormalizeFilter first and only its result reaches
        // KVFilterPasses.
        QCOMPARE(KVFilterPasses(text, KVNormalizeFilter(typed), TFilterType(type)), passes);
    }

    // Integer cells compare as numbers (8 < 14), text cells as strings ignoring case ("14" < "8").
    // Junk or empty numbers count as 0, so "" against "-1" gives 1. Reals accept a comma or a
    // point. Dates are day.month.year, a dash counting below 01.01.1900, and a date alone equals
    // its midnight moment.
    void compare_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("sign");
        QTest::newRow("integer 8 < 14") << int(skInteger) << "8" << "14" << -1;
        QTest::newRow("text 14 < 8") << int(skText) << "14" << "8" << -1;
        QTest::newRow("text ignores case") << int(skText) << "abc" << "ABC" << 0;
        QTest::newRow("integer junk is 0") << int(skInteger) << "x" << "0" << 0;
        QTest::newRow("integer missing is 0") << int(skInteger) << "" << "-1" << 1;
        QTest::newRow("real comma") << int(skReal) << "1,5" << "10" << -1;
        QTest::newRow("real point too") << int(skReal) << "2.5" << "2,25" << 1;
        QTest::newRow("real junk is 0") << int(skReal) << "abc" << "0,0" << 0;
        QTest::newRow("date by day") << int(skDate) << "02.01.2020" << "01.02.2020" << -1;
        QTest::newRow("date years") << int(skDate) << "31.12.1999" << "01.01.2000" << -1;
        QTest::newRow("date dash is 0") << int(skDate) << "-" << "01.01.1900" << -1;
        QTest::newRow("moment by minute") << int(skDateTime) << "01.03.2014 10:01" << "01.03.2014 10:00" << 1;
        QTest::newRow("moment by day first") << int(skDateTime) << "28.02.2014 23:59" << "01.03.2014 00:00" << -1;
        QTest::newRow("moment of a date alone") << int(skDateTime) << "01.03.2014" << "01.03.2014 00:00" << 0;
        QTest::newRow("moment empty is 0") << int(skDateTime) << "" << "01.01.1900 00:00" << -1;
    }
    void compare()
    {
        QFETCH(int, kind);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, sign);
        // Only the sign is checked; swapping the arguments must flip it, so every case also tests
        // that the order is antisymmetric.
        const int result = KVCompareCells(TKVSortKind(kind), left, right);
        // (result > 0) - (result < 0) maps any int to -1, 0 or 1, e.g. -37 to -1.
        QCOMPARE((result > 0) - (result < 0), sign);
        const int reverse = KVCompareCells(TKVSortKind(kind), right, left);
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }

    // Magnitudes: no number first, the column's own quantity (empty) before
    // other quantities, then the value in the base unit; equal ones equal.
    void compareMagnitudes_data()
    {
        QTest::addColumn<bool>("leftNumber");
        QTest::addColumn<QString>("leftQuantity");
        QTest::addColumn<double>("leftValue");
        QTest::addColumn<bool>("rightNumber");
        QTest::addColumn<QString>("rightQuantity");
        QTest::addColumn<double>("rightValue");
        QTest::addColumn<int>("sign");
        // Even -1e300 sorts after a missing number: no number always comes first.
        QTest::newRow("none before a number") << false << "" << 0.0 << true << "" << -1e300 << -1;
        // Two values without a number are equal whatever their quantity or value.
        QTest::newRow("none equals none") << false << "" << 5.0 << false << "В" << 1.0 << 0;
        // Values are in base units: 100 нФ is 100e-9 and 47000 пФ is 47e-9, so the first is
        // larger.
        QTest::newRow("100 нФ above 47000 пФ") << true << "" << 100e-9 << true << "" << 47000e-12 << 1;
        QTest::newRow("0,1 мкФ equals 100 нФ") << true << "" << 0.1e-6 << true << "" << 100e-9 << 0;
        QTest::newRow("500 мВ below 60 В") << true << "" << 0.5 << true << "" << 60.0 << -1;
        QTest::newRow("negative below positive") << true << "" << -5.0 << true << "" << 0.001 << -1;
        // The empty quantity is the column's own, so 1e9 of it still sorts before 1 Ом.
        QTest::newRow("own quantity before another") << true << "" << 1e9 << true << "Ом" << 1.0 << -1;
        // Between two other quantities the symbols decide, В before Ом here, regardless of value.
        QTest::newRow("other quantities by symbol") << true << "В" << 1e9 << true << "Ом" << 1.0 << -1;
    }
    void compareMagnitudes()
    {
        QFETCH(bool, leftNumber);
        QFETCH(QString, leftQuantity);
        QFETCH(double, leftValue);
        QFETCH(bool, rightNumber);
        QFETCH(QString, rightQuantity);
        QFETCH(double, rightValue);
        QFETCH(int, sign);
        const TKVMagnitude left{leftNumber, leftQuantity, leftValue};
        const TKVMagnitude right{rightNumber, rightQuantity, rightValue};
        // Checked the same way as compare: the sign, then the flipped sign with the arguments
        // swapped.
        const int result = KVCompareMagnitudes(left, right);
        QCOMPARE((result > 0) - (result < 0), sign);
        const int reverse = KVCompareMagnitudes(right, left);
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }

    void countPanel()
    {
        // Zero gets its own wording; any other count follows the word; both end with a space.
        QCOMPARE(KVCountPanelText(0), QStringLiteral("Нет записей "));
        QCOMPARE(KVCountPanelText(12), QStringLiteral("Записей 12 "));
    }

    void shellTarget_data()
    {
        // Real files in a fresh folder let the cases tell a document from an executable, a
        // launcher, a missing file and a folder.
        const QString dir = KVConnTest::NewFolder(QStringLiteral("shell"));
        // Writes one byte so the file exists, adds owner execute rights only when asked, and
        // returns the full path.
        const auto write = [&dir](const QString &AName, bool AExecutable) {
            const QString path = QDir(dir).filePath(AName);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("x");
            file.close();
            if (AExecutable)
                file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
            return path;
        };
        const QString sheet = write(QStringLiteral("sheet.pdf"), false);
        const QString script = write(QStringLiteral("run.sh"), true);
        const QString launcher = write(QStringLiteral("app.desktop"), false);

        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::newRow("http") << "http://maker.example/a?b=1" << "http://maker.example/a?b=1";
        QTest::newRow("https") << "HTTPS://maker.example" << "https://maker.example";
        QTest::newRow("ftp") << "ftp://files.example/x.zip" << "ftp://files.example/x.zip";
        QTest::newRow("mailto") << "mailto:info@maker.example" << "mailto:info@maker.example";
        QTest::newRow("bare host") << "www.example.com" << "http://www.example.com";
        QTest::newRow("bare host and path") << " maker.example/products " << "http://maker.example/products";
        QTest::newRow("host and port") << "maker.example:8080/x" << "http://maker.example:8080/x";
        QTest::newRow("document") << sheet << QUrl::fromLocalFile(sheet).toString();
        QTest::newRow("file url") << QUrl::fromLocalFile(sheet).toString() << QUrl::fromLocalFile(sheet).toString();
        // An executable is refused whether given as a path or as a file URL; so are a .desktop
        // launcher, a missing file and a folder.
        QTest::newRow("executable") << script << "";
        QTest::newRow("executable url") << QUrl::fromLocalFile(script).toString() << "";
        QTest::newRow("launcher") << launcher << "";
        QTest::newRow("missing file") << QDir(dir).filePath(QStringLiteral("none.pdf")) << "";
        QTest::newRow("folder") << dir << "";
        // Other schemes, a command line, a single word like localhost, blank text and an http URL
        // with no host are refused as well.
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("data") << "data:text/html,<b>x</b>" << "";
        QTest::newRow("smb") << "smb://server/share" << "";
        QTest::newRow("command line") << "sh -c reboot" << "";
        QTest::newRow("single word") << "localhost" << "";
        QTest::newRow("empty") << "  " << "";
        QTest::newRow("http without host") << "http:///etc/passwd" << "";
    }
    void shellTarget()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        // A refusal is checked as an empty expected string, the text of an empty QUrl.
        QCOMPARE(KVShellOpenTarget(text).toString(), url);
    }

    // ---- the local view configuration store

    void localConfigStatements()
    {
        // A key with only ObjType set matches the owner and mode columns with IS NULL rather than
        // by parameter.
        TKVLocalConfigKey plain;
        plain.ObjType = 19;
        QCOMPARE(KVLocalConfigSelectSql(plain),
                 QStringLiteral("SELECT S_PARAM, V_PARAMID, V_INTEGER FROM CFG_LOCAL WHERE OBJ_TYPE = :VAR_OBJ_TYPE "
                                "AND OBJ_DBID IS NULL AND OBJ_ID IS NULL AND OBJ_MODE IS NULL"));
        // Size rows are matched by name alone; column rows also by V_PARAMID, the column's index.
        QVERIFY(KVLocalConfigSizeSaveSql(plain).endsWith(
            QStringLiteral("MATCHING (OBJ_TYPE, OBJ_DBID, OBJ_ID, S_PARAM)")));
        QVERIFY(KVLocalConfigColumnSaveSql(plain).endsWith(
            QStringLiteral("MATCHING (OBJ_TYPE, OBJ_DBID, OBJ_ID, S_PARAM, V_PARAMID)")));
        TKVLocalConfigKey owned;
        owned.ObjType = 21;
        owned.ObjDBId = 1011;
        owned.ObjId = 5;
        owned.ObjMode = 3;
        owned.MatchMode = true;
        // With an owner and MatchMode set, the owner and mode are matched by parameter and
        // OBJ_MODE joins the MATCHING list of the column save.
        QVERIFY(KVLocalConfigSelectSql(owned).endsWith(
            QStringLiteral("OBJ_DBID = :VAR_OBJ_DBID AND OBJ_ID = :VAR_OBJ_ID AND OBJ_MODE = :VAR_OBJ_MODE")));
        QVERIFY(KVLocalConfigColumnSaveSql(owned).endsWith(
            QStringLiteral("MATCHING (OBJ_TYPE, OBJ_DBID, OBJ_ID, OBJ_MODE, S_PARAM, V_PARAMID)")));
    }

    void localConfigRoundTripAndLimits()
    {
        const QString file = KVConnTest::NewDatabase();
        TConnectedDm c(file);
        QVERIFY(c.Dm->GetDBConnected());
        TKVLocalConfigKey key;
        key.ObjType = lcoMakerWindow;
        // Width, height and three column widths give the five rows counted next.
        QVERIFY(KVSaveRBLocalConfig(*c.Dm, key, 640, 320, {120, 900, 60}));
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE OBJ_TYPE = 19")), 5);
        // Saving again overwrites rather than adds.
        QVERIFY(KVSaveRBLocalConfig(*c.Dm, key, 650, 330, {121, 900, 61}));
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE OBJ_TYPE = 19")), 5);
        // A column that the window does not have, and a name nobody knows.
        KVConnTest::Execute(file, {QStringLiteral("INSERT INTO CFG_LOCAL (OBJ_TYPE, S_PARAM, V_PARAMID, V_INTEGER) "
                                                  "VALUES (19, 'CW', 7, 77)"),
                                   QStringLiteral("INSERT INTO CFG_LOCAL (OBJ_TYPE, S_PARAM, V_INTEGER) "
                                                  "VALUES (19, 'XYZ', 1)"),
                                   QStringLiteral("INSERT INTO CFG_LOCAL (OBJ_TYPE, S_PARAM, V_INTEGER) "
                                                  "VALUES (35, 'rbw', 555)")});
        // Width is preset to 400 so the load is seen to replace it.
        TKVRBLocalConfig config;
        config.Width = 400;
        // Three columns are asked for, so the stored column 7 lies outside and is skipped, and the
        // unknown name XYZ is ignored.
        QVERIFY(KVLoadRBLocalConfig(*c.Dm, key, 3, config));
        QCOMPARE(config.Width, 650);
        QCOMPARE(config.Height, 330);
        QCOMPARE(config.ColumnWidths.value(0), 121);
        // The 900 saved for column 1 comes back as KVMaxColumnWidth.
        QCOMPARE(config.ColumnWidths.value(1), KVMaxColumnWidth);
        QCOMPARE(config.ColumnWidths.value(2), 61);
        QVERIFY(!config.ColumnWidths.contains(7));
        // The select dialog keeps its own rows; names are matched ignoring case.
        TKVLocalConfigKey select;
        // The row of type 35 inserted above with the lowercase name "rbw" is expected here as the
        // width; with no height row the height stays 0.
        select.ObjType = lcoMakerSelect;
        TKVRBLocalConfig selectConfig;
        QVERIFY(KVLoadRBLocalConfig(*c.Dm, select, 3, selectConfig));
        QCOMPARE(selectConfig.Width, 555);
        QCOMPARE(selectConfig.Height, 0);
    }

    void localConfigMatchingForms()
    {
        const QString file = KVConnTest::NewDatabase();
        TConnectedDm c(file);
        // With OBJ_MODE in MATCHING each mode keeps its own rows.
        TKVLocalConfigKey byMode;
        byMode.ObjType = lcoElementTypeWindow;
        byMode.ObjDBId = 1011;
        byMode.ObjId = 9;
        byMode.MatchMode = true;
        byMode.ObjMode = 2;
        QVERIFY(KVSaveRBLocalConfig(*c.Dm, byMode, 700, 300, {}));
        byMode.ObjMode = 3;
        QVERIFY(KVSaveRBLocalConfig(*c.Dm, byMode, 710, 310, {}));
        // Two width rows of type 21, one for mode 2 and one for mode 3.
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE OBJ_TYPE = 21 AND S_PARAM = 'RBW'")),
                 2);
        TKVRBLocalConfig config;
        byMode.ObjMode = 2;
        // Loading mode 2 picks its own 700, not the 710 of mode 3.
        QVERIFY(KVLoadRBLocalConfig(*c.Dm, byMode, 0, config));
        QCOMPARE(config.Width, 700);

        // Without it a save overwrites the row of the same name whatever its
        // mode, and writes the current mode into it.
        TKVLocalConfigKey overwrite;
        overwrite.ObjType = 22;
        overwrite.ObjDBId = 1011;
        overwrite.ObjId = 9;
        overwrite.ObjMode = 1;
        QVERIFY(KVSaveRBLocalConfig(*c.Dm, overwrite, 500, 200, {80}));
        overwrite.ObjMode = 4;
        QVERIFY(KVSaveRBLocalConfig(*c.Dm, overwrite, 520, 210, {90}));
        // Three rows (width, height, one column), not six: the second save reused the rows of mode
        // 1.
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE OBJ_TYPE = 22")), 3);
        // All three rows now carry mode 4, written by the second save.
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE OBJ_TYPE = 22 AND OBJ_MODE = 4")),
                 3);
        // Another owner is another window.
        overwrite.ObjId = 10;
        QVERIFY(KVSaveRBLocalConfig(*c.Dm, overwrite, 530, 220, {}));
        // Five: the new owner adds its own width and height, and no column rows since none were
        // given.
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE OBJ_TYPE = 22")), 5);
    }

    void localConfigNotWritten_data()
    {
        QTest::addColumn<bool>("localConfig");
        QTest::addColumn<bool>("markedReadOnly");
        QTest::newRow("LocalConfig off") << false << false;
        QTest::newRow("database read-only") << true << true;
    }
    // With LocalConfig off, or READONLY set in SYS_VAR, a save returns false. A load returns false
    // and keeps the preset width when LocalConfig is off, but still reads 610 from a read-only
    // database. No message is shown either way.
    void localConfigNotWritten()
    {
        QFETCH(bool, localConfig);
        QFETCH(bool, markedReadOnly);
        const QString file = KVConnTest::NewDatabase();
        KVConnTest::Execute(file, {QStringLiteral("INSERT INTO CFG_LOCAL (OBJ_TYPE, S_PARAM, V_INTEGER) "
                                                  "VALUES (19, 'RBW', 610)")});
        if (markedReadOnly)
            KVConnTest::Execute(file, {QStringLiteral("INSERT INTO SYS_VAR (S_PARAM, V_INTEGER) VALUES ('READONLY', 1)")});
        TConnectedDm c(file);
        // Options are changed after connecting, so the case does not depend on what the connection
        // itself sets.
        c.Dm->Options().LocalConfig = localConfig;
        TKVLocalConfigKey key;
        key.ObjType = lcoMakerWindow;
        QVERIFY(!KVSaveRBLocalConfig(*c.Dm, key, 999, 999, {100}));
        TKVRBLocalConfig config;
        config.Width = 400;
        // A read-only database is never written, but what it holds applies.
        QCOMPARE(KVLoadRBLocalConfig(*c.Dm, key, 1, config), localConfig);
        QCOMPARE(config.Width, localConfig ? 610 : 400);
        QCOMPARE(c.Messages.Count(), 0);
        // The data module is released before counting, so the file is read with its connection
        // closed.
        c.Dm.reset();
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL")), 1);
        QCOMPARE(Count(file, QStringLiteral("SELECT V_INTEGER FROM CFG_LOCAL")), 610);
    }

    // ---- the makers data

    void makersLoadReloadDelete()
    {
        const QString file = NewMakersDatabase();
        TConnectedDm c(file);
        TKVMakerBookData data;
        TKVNoProgress progress;
        // All six makers load, those of DBID 0 and 500 included.
        QVERIFY(data.LoadData(*c.Dm, progress));
        QCOMPARE(data.Count(), Makers().size());
        const int abc = data.IndexOfKey(KVCatalogueKey(1011, 1));
        // Column 0 is the name and column 1 the address.
        QCOMPARE(data.Cell(abc, 0), QStringLiteral("ABC"));
        QCOMPARE(data.Cell(abc, 1), QStringLiteral("http://abc.example"));
        QCOMPARE(data.SelectedItem(abc).Name, QStringLiteral("ABC"));

        // Re-reading one row: changed in place, appended, or gone.
        KVConnTest::Execute(file, {QStringLiteral("UPDATE T_MAKER SET S_NAME = 'ABD' WHERE DBID = 1011 AND ID = 1"),
                                   QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1011, 50, 'New')"),
                                   QStringLiteral("DELETE FROM T_MAKER WHERE DBID = 1011 AND ID = 2")});
        // Starts true so the false after the first reload shows ReloadOne wrote it.
        bool appended = true;
        QCOMPARE(data.ReloadOne(*c.Dm, 1011, 1, &appended), brDone);
        QVERIFY(!appended);
        // The changed maker is updated at the same index abc, not moved.
        QCOMPARE(data.Cell(abc, 0), QStringLiteral("ABD"));
        QCOMPARE(data.ReloadOne(*c.Dm, 1011, 50, &appended), brDone);
        QVERIFY(appended);
        QCOMPARE(data.Count(), Makers().size() + 1);
        // A row deleted from the table reports brNotFound.
        QCOMPARE(data.ReloadOne(*c.Dm, 1011, 2, &appended), brNotFound);

        // A referenced maker stays; a free one goes.
        QCOMPARE(data.DeleteRecord(*c.Dm, 1011, 4), brReferenced);
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_MAKER WHERE ID = 4")), 1);
        QCOMPARE(data.DeleteRecord(*c.Dm, 1011, 3), brDone);
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_MAKER WHERE ID = 3")), 0);
        QCOMPARE(c.Messages.Count(), 0);
    }

    // The shared loading serves a book keyed by ID alone: every row read with
    // the progress moved each hundred rows and at the end, the columns found
    // once per statement and not once per row, one row re-read, updated or
    // appended, by its ID, a deleted one reported, and a failed read leaving
    // no rows behind.
    void localBookLoadReloadDelete()
    {
        const QString file = KVConnTest::NewDatabase();
        QStringList inserts;
        // 250 notes, so the loading passes 100 and 200 and ends at 250.
        for (int id = 1; id <= 250; ++id)
            inserts << QStringLiteral("INSERT INTO T_NOTE (ID, V_MARKER, S_TEXT) VALUES (%1, %2, 'Note %1')")
                           .arg(id)
                           .arg(id % 16);
        inserts << QStringLiteral("SET GENERATOR GEN_T_NOTE_ID TO 1000");
        KVConnTest::Execute(file, inserts);
        TConnectedDm c(file);
        TNoteBookData data;
        TRecordedProgress progress;
        QVERIFY(data.LoadData(*c.Dm, progress));
        QCOMPARE(data.Count(), 250);
        // One init over 0..250 of the loading type, starting at position 0.
        QCOMPARE(progress.Inits, QStringList{QStringLiteral("0..250 type %1 at 0").arg(int(witLoading))});
        QCOMPARE(progress.Positions, (QList<int>{100, 200, 250}));
        QCOMPARE(data.Resolutions, 1);
        const int row = data.IndexOfKey(KVLocalKey(7));
        QCOMPARE(data.Cell(row, 0), QStringLiteral("Note 7"));
        QCOMPARE(int(data.NoteList().Items(row)->Marker()), 7);
        // The selected item of a local row carries DBID 0 and the note's ID.
        QCOMPARE(data.SelectedItem(row).DBId, 0u);
        QCOMPARE(data.SelectedItem(row).Id, 7u);

        KVConnTest::Execute(file, {QStringLiteral("UPDATE T_NOTE SET S_TEXT = 'Changed' WHERE ID = 7"),
                                   QStringLiteral("INSERT INTO T_NOTE (ID, S_TEXT) VALUES (300, 'New')"),
                                   QStringLiteral("DELETE FROM T_NOTE WHERE ID = 8")});
        bool appended = true;
        // Reloads pass DBID 0 for a local key; the reload resolves its own statement, so
        // Resolutions reaches 2.
        QCOMPARE(data.ReloadOne(*c.Dm, 0, 7, &appended), brDone);
        QVERIFY(!appended);
        QCOMPARE(data.Resolutions, 2);
        QCOMPARE(data.Cell(row, 0), QStringLiteral("Changed"));
        // Only S_TEXT changed in the table, so the reread marker is still 7.
        QCOMPARE(int(data.NoteList().Items(row)->Marker()), 7);
        QCOMPARE(data.ReloadOne(*c.Dm, 0, 300, &appended), brDone);
        QVERIFY(appended);
        QCOMPARE(data.Cell(data.IndexOfKey(KVLocalKey(300)), 0), QStringLiteral("New"));
        QCOMPARE(data.Count(), 251);
        QCOMPARE(data.ReloadOne(*c.Dm, 0, 8, &appended), brNotFound);
        QCOMPARE(data.DeleteRecord(*c.Dm, 0, 9), brDone);
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE ID = 9")), 0);
        QCOMPARE(c.Messages.Count(), 0);

        // The insert procedure of a local table answers the ID alone.
        quint32 dbid = 99;
        quint32 id = 0;
        // The lambda binds each input parameter named in the list before the procedure runs; for
        // bkkLocal the expected answer is an ID with DBID 0.
        QVERIFY(KVInsertRecordRow(*c.Dm, bkkLocal, QStringLiteral("INSERT_NOTE"),
                                  QStringLiteral(":I_V_MARKER, :I_S_TEXT, :I_V_FLAG, :I_C_TIMESTAMP"),
                                  [](TKVQuery &AQuery) {
                                      AQuery.SetInt(QStringLiteral("I_V_MARKER"), 3);
                                      AQuery.SetText(QStringLiteral("I_S_TEXT"), QStringLiteral("Inserted"));
                                      AQuery.SetInt(QStringLiteral("I_V_FLAG"), 0);
                                      AQuery.SetNull(QStringLiteral("I_C_TIMESTAMP"));
                                  },
                                  &dbid, &id));
        QCOMPARE(dbid, 0u);
        QVERIFY(id != 0);
        QCOMPARE(data.ReloadOne(*c.Dm, 0, id, &appended), brDone);
        QVERIFY(appended);

        // With the broken statement the load fails, leaves no rows, and shows exactly one message.
        data.BrokenSelect = true;
        QVERIFY(!data.LoadData(*c.Dm, progress));
        QCOMPARE(data.Count(), 0);
        QCOMPARE(c.Messages.Count(), 1);
    }

    void makerCardStatements()
    {
        const QString file = NewMakersDatabase();
        TConnectedDm c(file);
        // A maker with key (0, 0) is a new one; the insert fills in its key.
        TKVMaker maker(0, 0);
        const QDateTime created(QDate(2024, 5, 6), QTime(7, 8, 9));
        const QString longDescription(2048, QLatin1Char('d'));
        maker.UpdateData(QStringLiteral("Завод"), longDescription, QString(), created, QDateTime(), QDateTime());
        QVERIFY(KVInsertMaker(*c.Dm, maker));
        // The insert gives DBID 1011 and ID 101, the next value after the generator was set to 100
        // in NewMakersDatabase.
        QCOMPARE(maker.DBId(), 1011u);
        QCOMPARE(maker.Id(), 101u);
        // An empty address is stored as NULL, a long description whole.
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_MAKER WHERE S_URL IS NULL AND ID = %1")
                                 .arg(maker.Id())),
                 1);
        TKVMaker loaded(maker.DBId(), maker.Id());
        QCOMPARE(KVLoadMaker(*c.Dm, maker.DBId(), maker.Id(), loaded), brDone);
        QCOMPARE(loaded.Name(), QStringLiteral("Завод"));
        QCOMPARE(loaded.Description().size(), 2048);
        QCOMPARE(loaded.CreateDateTime(), created);

        // The second update clears the description and sets an address; the empty description is
        // expected to be stored as NULL.
        loaded.UpdateData(QStringLiteral("Завод 2"), QString(), QStringLiteral("zavod.example"), created,
                          created.addDays(1), QDateTime());
        QVERIFY(KVUpdateMaker(*c.Dm, loaded));
        QCOMPARE(KVConnTest::Scalar(file, QStringLiteral("SELECT S_URL FROM T_MAKER WHERE ID = %1").arg(maker.Id()))
                     .toString(),
                 QStringLiteral("zavod.example"));
        QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM T_MAKER WHERE S_DESCRIPTION IS NULL AND ID = %1")
                                 .arg(maker.Id())),
                 1);
        TKVMaker missing(1011, 999);
        // A key with no row reports brNotFound.
        QCOMPARE(KVLoadMaker(*c.Dm, 1011, 999, missing), brNotFound);
    }
};

// Builds main with a QCoreApplication, so nothing in these tests may need widgets.
QTEST_GUILESS_MAIN(TestBookCore)
#include "test_bookcore.moc"

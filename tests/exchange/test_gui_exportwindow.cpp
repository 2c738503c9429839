// The list export window: the grid it shows, the save flow (file kind,
// extension, the question before replacing, write errors) and the taking
// over of a list view's columns and rows.

#include "core/KVProgress.h"
#include "exchange/frmExportDataToFile.h"
#include "exchange/frmExportFromView.h"
#include "exchange/XlsWriter.h"
#include "exchange/XlsxReader.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <functional>

namespace {

// Answers the save dialog from a queue of (name, filter) pairs and records
// what the dialog was asked to show.
class TRecordingMessages : public TKVScriptedMessages
{
public:
    // Each queued pair answers one save dialog, first in, first out.
    void QueueSave(const QString &AFileName, const QString &AFilter) { FSaves.enqueue({AFileName, AFilter}); }

    // Records the caption, the filter list and the preselected filter, then hands back the next
    // queued name and reports the queued filter as the one chosen.
    QString GetSaveFileNameAndFilter(const QString &ACaption, const QString &ADirectory, const QString &AFilter,
                                     QString &ASelectedFilter) override
    {
        Q_UNUSED(ADirectory)
        Captions << ACaption;
        Filters << AFilter;
        Preselected << ASelectedFilter;
        // With nothing queued, it returns an empty name, which the window treats as a cancelled
        // dialog.
        if (FSaves.isEmpty())
            return QString();
        const auto save = FSaves.dequeue();
        ASelectedFilter = save.second;
        return save.first;
    }

    // One entry is added per dialog shown, so the sizes of these lists count the dialogs.
    QStringList Captions, Filters, Preselected;

private:
    QQueue<QPair<QString, QString>> FSaves;
};

// Records whether the progress bar is up.
class TRecordingProgress : public IKVProgress
{
public:
    // Keeps only the maximum of each InitProgress call, so a loading run shows up as one entry per
    // pass.
    void InitProgress(int, int AMax, TProgressInfoType, int) override { Maxima << AMax; }
    void ChangeProgress(int) override {}
    void ShowProgress() override { ++Shown; }
    void HideProgress() override { ++Hidden; }
    QList<int> Maxima;
    int Shown = 0;
    int Hidden = 0;
};

// Filter texts must match the window's filters exactly, because the chosen filter decides the kind
// of file written.
const QString XlsFilter = QStringLiteral("Книга MS Excel 97-2003 (*.xls)");
const QString XlsxFilter = QStringLiteral("Excel 2007+ (*.xlsx)");
const QString HtmlFilter = QStringLiteral("Веб-страница (*.html)");

// Three columns. Their captions and widths are compared with the grid's header row and the view's
// column widths.
QVector<TKVExportListColumn> DemoColumns()
{
    return {{QStringLiteral("Наименование"), 180}, {QStringLiteral("Корпус"), 70}, {QStringLiteral("Кол-во"), 55}};
}

// The second row has an empty first sub-text, to show that an empty cell keeps its place.
QVector<TKVExportListRow> DemoRows()
{
    return {{QStringLiteral("КТ315Б"), {QStringLiteral("КТ-13"), QStringLiteral("120")}},
            {QStringLiteral("Резистор 10к"), {QString(), QStringLiteral("35")}}};
}

// A fresh empty folder for one test case.
QString NewFolder(const QString &AName)
{
    // The folder is made from KVTest::TempPath. If it cannot be created, the whole run stops,
    // because no case could check its files.
    const QString path = KVTest::TempPath(AName, QString());
    if (!QDir().mkpath(path))
        qFatal("cannot create %s", qPrintable(path));
    return path;
}

QByteArray ReadAll(const QString &AFileName)
{
    QFile file(AFileName);
    // A file that cannot be opened reads as empty, so a missing output simply fails the content
    // checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &AFileName, const QByteArray &AData)
{
    QFile file(AFileName);
    // QVERIFY returns from this helper on failure; the calling test then goes on without the file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(AData);
}

QStringList Entries(const QString &AFolder)
{
    // Lists hidden entries too, and sorts them by name, so a leftover temporary file would show up
    // in the comparison.
    return QDir(AFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// IsWorkbook only checks that the data begins with these eight bytes. The tests use it to tell xls
// output apart from html and xlsx output.
const QByteArray CompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

bool IsWorkbook(const QByteArray &AData)
{
    return AData.startsWith(CompoundFileMagic);
}

bool IsPage(const QByteArray &AData)
{
    // A page must both start with the doctype and end with the closing html tag, so a cut-off file
    // does not count.
    return AData.startsWith("<!DOCTYPE HTML") && AData.trimmed().endsWith("</html>");
}

QByteArray Utf16Le(const QString &AText)
{
    // Copies the string's UTF-16 code units byte for byte, two bytes per character. The xls case
    // searches the file for cell text in this form.
    return QByteArray(reinterpret_cast<const char *>(AText.utf16()), AText.size() * 2);
}

} // namespace

class TestGuiExportWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowLayout();
    void gridShowsHeadersAndRows();
    void columnLetters_data();
    void columnLetters();
    void saveWritesChosenKind_data();
    void saveWritesChosenKind();
    void existingFinalNameAsks_data();
    void existingFinalNameAsks();
    void writeErrorShowsErrorBox_data();
    void writeErrorShowsErrorBox();
    void cancelledDialogWritesNothing();
    void openEditIsSaved();
    void fromViewTakesShownColumnsAndRows_data();
    void fromViewTakesShownColumnsAndRows();
    void fromTreeFollowsExpansion();
    void openerShowsWindowModally();
};

void TestGuiExportWindow::initTestCase()
{
    // Sets the default locale once, before any case runs, so locale-dependent formatting is the
    // same on every machine.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestGuiExportWindow::windowLayout()
{
    TRecordingMessages messages;
    TKVNoProgress progress;
    TfrmExportDataToFile window(messages, progress);
    QCOMPARE(window.windowTitle(), QStringLiteral("Экспорт данных в файл"));
    QCOMPARE(window.size(), QSize(800, 400));
    QCOMPARE(window.minimumSize(), QSize(400, 200));
    QCOMPARE(window.SaveAction()->text(), QStringLiteral("Сохранить"));
    QCOMPARE(window.SaveAction()->toolTip(), QStringLiteral("Сохранить данные в файл"));
    QCOMPARE(window.FieldsButton()->text(), QStringLiteral("Выбор полей"));
    QCOMPARE(window.FieldsButton()->toolTip(), QStringLiteral("Выбор полей для экспорта"));
    QVERIFY(!window.FieldsButton()->isEnabled());
    QCOMPARE(window.HelpAction()->text(), QStringLiteral("&Помощь"));
    QCOMPARE(window.HelpAction()->shortcut(), QKeySequence(Qt::Key_F1));
    // The help action is attached to the grid view, so F1 works while the grid has focus.
    QVERIFY(window.GridView()->actions().contains(window.HelpAction()));

    // Escape in the grid closes the window.
    window.LoadData(DemoColumns(), DemoRows(), QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.GridView()->setFocus();
    QTest::keyClick(window.GridView(), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
}

void TestGuiExportWindow::gridShowsHeadersAndRows()
{
    TRecordingMessages messages;
    TRecordingProgress progress;
    TfrmExportDataToFile window(messages, progress);
    window.LoadData(DemoColumns(), DemoRows(), QStringLiteral("Транзисторы"));
    // Loading shows and hides the progress bar exactly once. It makes two passes: one over the 3
    // columns, then one over the 2 rows.
    QCOMPARE(progress.Shown, 1);
    QCOMPARE(progress.Hidden, 1);
    QCOMPARE(progress.Maxima, (QList<int>{3, 2}));

    const QAbstractItemModel *model = window.GridView()->model();
    QCOMPARE(model, window.GridModel());
    // Three rows: the header row plus the two list rows.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(window.Grid().Title, QStringLiteral("Транзисторы"));

    const QVector<TKVExportListColumn> columns = DemoColumns();
    const QColor silver(0xC0, 0xC0, 0xC0);
    for (int c = 0; c < columns.size(); ++c) {
        const QModelIndex header = model->index(0, c);
        QCOMPARE(header.data().toString(), columns.at(c).Caption);
        QVERIFY(header.data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(header.data(Qt::BackgroundRole).value<QColor>(), silver);
        QVERIFY(header.data(TKVExportGridModel::BordersRole).toBool());
        QCOMPARE(header.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
        // The view's column widths come straight from the column list.
        QCOMPARE(window.GridView()->columnWidth(c), columns.at(c).Width);
        // The horizontal headers show column letters. Adding c to 'A' only works for the first 26
        // columns.
        QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), QString(QChar(u'A' + c)));
    }

    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("КТ315Б"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("КТ-13"));
    QCOMPARE(model->index(2, 2).data().toString(), QStringLiteral("35"));
    QCOMPARE(model->index(2, 1).data().toString(), QString());
    // Row captions on white, further cells without fill or bold face.
    QCOMPARE(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    QVERIFY(!model->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    // A sub-text cell has no background at all, not even white, and no borders.
    QVERIFY(!model->index(1, 1).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model->index(1, 1).data(TKVExportGridModel::BordersRole).toBool());
    // The vertical headers count from 1, so grid row 0 (the header row) is labelled 1.
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));

    // Cells can be corrected before saving; the grid takes the new text.
    QVERIFY(window.GridModel()->setData(model->index(2, 1), QStringLiteral("0805")));
    QCOMPARE(window.Grid().Text(1, 2), QStringLiteral("0805"));
}

void TestGuiExportWindow::columnLetters_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("letters");
    QTest::newRow("first") << 0 << QStringLiteral("A");
    QTest::newRow("last single") << 25 << QStringLiteral("Z");
    QTest::newRow("first double") << 26 << QStringLiteral("AA");
    QTest::newRow("AZ") << 51 << QStringLiteral("AZ");
    QTest::newRow("last of a worksheet") << 255 << QStringLiteral("IV");
    QTest::newRow("first triple") << 702 << QStringLiteral("AAA");
}

void TestGuiExportWindow::columnLetters()
{
    QFETCH(int, column);
    QFETCH(QString, letters);
    QCOMPARE(KVExportColumnLetters(column), letters);
}

void TestGuiExportWindow::saveWritesChosenKind_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("kind");
    // The filter's extension is added only when the typed name has none. A name with another
    // extension is kept as typed, yet its contents still follow the chosen filter, as report.txt
    // written as html shows.
    QTest::newRow("xls, no extension") << "NAME" << XlsFilter << "NAME.xls" << "xls";
    QTest::newRow("xls, own extension") << "NAME.xls" << XlsFilter << "NAME.xls" << "xls";
    QTest::newRow("html, no extension") << "NAME" << HtmlFilter << "NAME.html" << "html";
    QTest::newRow("html, other extension") << "report.txt" << HtmlFilter << "report.txt" << "html";
    QTest::newRow("xls, other extension") << "report.dat" << XlsFilter << "report.dat" << "xls";
    QTest::newRow("xlsx, no extension") << "NAME" << XlsxFilter << "NAME.xlsx" << "xlsx";
    QTest::newRow("xlsx, other extension") << "report.dat" << XlsxFilter << "report.dat" << "xlsx";
}

void TestGuiExportWindow::saveWritesChosenKind()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QString, kind);

    const QString folder = NewFolder(QStringLiteral("kind"));
    TRecordingMessages messages;
    TKVNoProgress progress;
    TfrmExportDataToFile window(messages, progress);
    window.LoadData(DemoColumns(), DemoRows(), QStringLiteral("Транзисторы"));
    messages.QueueSave(folder + u'/' + typed, filter);

    // SaveData returns the path of the file it wrote.
    QCOMPARE(window.SaveData(), folder + u'/' + written);
    QCOMPARE(messages.Captions, QStringList{QStringLiteral("Экспортировать данные в файл")});
    // One dialog is shown, with the three filters joined by ";;" in the order xls, xlsx, html, and
    // xls preselected.
    QCOMPARE(messages.Filters, QStringList{XlsFilter + QStringLiteral(";;") + XlsxFilter + QStringLiteral(";;") + HtmlFilter});
    QCOMPARE(messages.Preselected, QStringList{XlsFilter});
    // A successful save shows no message. On failure, the texts of any messages shown are printed.
    QVERIFY2(messages.Count() == 0, qPrintable(messages.Texts().join(u'\n')));
    // Only the final file remains: no temporary file, nothing under the typed name.
    QCOMPARE(Entries(folder), QStringList{written});

    const QByteArray data = ReadAll(folder + u'/' + written);
    // The two byte checks pin down the kind. For xlsx both are false, so the file is read back
    // instead: grid cell (0, 2) is the caption of the second list row.
    QCOMPARE(IsWorkbook(data), kind == u"xls");
    QCOMPARE(IsPage(data), kind == u"html");
    if (kind == u"xls")
        QVERIFY(data.contains(Utf16Le(QStringLiteral("Резистор 10к"))));
    else if (kind == u"html")
        QVERIFY(data.contains("<td class=\"table_item\">120</td>"));
    else
        QCOMPARE(KVReadXlsx(folder + u'/' + written).Text(0, 2), QStringLiteral("Резистор 10к"));
}

void TestGuiExportWindow::existingFinalNameAsks_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    // A closed question box (mbNone) counts as No: the old file stays and nothing is written.
    QTest::newRow("final name exists, No") << "NAME.xls" << int(mbNo) << true << false;
    QTest::newRow("final name exists, Yes") << "NAME.xls" << int(mbYes) << true << true;
    QTest::newRow("final name exists, closed") << "NAME.xls" << int(mbNone) << true << false;
    // The name as typed is not the file written: nothing to ask, it stays.
    QTest::newRow("only the typed name exists") << "NAME" << int(mbNo) << false << false;
}

void TestGuiExportWindow::existingFinalNameAsks()
{
    QFETCH(QString, existing);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);

    const QString folder = NewFolder(QStringLiteral("exists"));
    const QByteArray old("old contents");
    // The old file is placed under the name given by "existing". The final name is always
    // NAME.xls, because NAME is typed with the xls filter.
    WriteAll(folder + u'/' + existing, old);
    const QString target = folder + QStringLiteral("/NAME.xls");

    TRecordingMessages messages;
    TKVNoProgress progress;
    TfrmExportDataToFile window(messages, progress);
    window.LoadData(DemoColumns(), DemoRows(), QString());
    messages.QueueSave(folder + QStringLiteral("/NAME"), XlsFilter);
    // This answer is used only if the replace question is asked.
    messages.QueueAnswer(answer);
    const QString result = window.SaveData();

    if (asked) {
        QCOMPARE(messages.Count(), 1);
        // The question names the final file, with native separators.
        QCOMPARE(messages.Last().Text, QStringLiteral("Файл %1 уже существует. Заменить его?")
                                           .arg(QDir::toNativeSeparators(target)));
        QCOMPARE(messages.Last().Type, mtWarning);
        QCOMPARE(messages.Last().Buttons, TKVButtons(mbYes) | mbNo);
    } else {
        QVERIFY2(messages.Count() == 0, qPrintable(messages.Texts().join(u'\n')));
    }
    QCOMPARE(ReadAll(folder + u'/' + existing) == old, !replaced);
    // A file is written when the old one is replaced, or when no question was needed. For the
    // "only the typed name exists" row, this leaves both NAME and NAME.xls in the folder.
    const bool writtenExpected = replaced || !asked;
    QCOMPARE(result, writtenExpected ? target : QString());
    QCOMPARE(IsWorkbook(ReadAll(target)), writtenExpected);
    QStringList expected{existing};
    if (writtenExpected && existing != QStringLiteral("NAME.xls"))
        expected << QStringLiteral("NAME.xls");
    expected.sort();
    QCOMPARE(Entries(folder), expected);
}

// Each value is one way to make the save fail.
enum TWriteFailure { wfMissingFolder, wfReadOnlyFolder, wfTooWide };
Q_DECLARE_METATYPE(TWriteFailure)

void TestGuiExportWindow::writeErrorShowsErrorBox_data()
{
    QTest::addColumn<TWriteFailure>("failure");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("oldFile"); // a file of the final name is there already
    QTest::newRow("missing folder, xls") << wfMissingFolder << XlsFilter << false;
    QTest::newRow("missing folder, html") << wfMissingFolder << HtmlFilter << false;
    QTest::newRow("read-only folder, xls") << wfReadOnlyFolder << XlsFilter << false;
    QTest::newRow("read-only folder, html") << wfReadOnlyFolder << HtmlFilter << false;
    QTest::newRow("read-only folder, old file") << wfReadOnlyFolder << XlsFilter << true;
    QTest::newRow("missing folder, xlsx") << wfMissingFolder << XlsxFilter << false;
    QTest::newRow("read-only folder, old file, xlsx") << wfReadOnlyFolder << XlsxFilter << true;
    // More columns than a worksheet holds: refused before anything is written.
    QTest::newRow("too wide for a worksheet, old file") << wfTooWide << XlsFilter << true;
}

void TestGuiExportWindow::writeErrorShowsErrorBox()
{
    QFETCH(TWriteFailure, failure);
    QFETCH(QString, filter);
    QFETCH(bool, oldFile);

    const QString parent = NewFolder(QStringLiteral("error"));
    // For a missing folder, the target sits in a subfolder that is never created.
    const QString folder = failure == wfMissingFolder ? parent + QStringLiteral("/missing") : parent;
    const QString extension = filter == XlsFilter  ? QStringLiteral(".xls")
                            : filter == XlsxFilter ? QStringLiteral(".xlsx")
                                                   : QStringLiteral(".html");
    const QString target = folder + QStringLiteral("/NAME") + extension;
    const QByteArray old("old contents");
    if (oldFile)
        WriteAll(target, old);
    // Full owner rights, used to undo the read-only setting afterwards.
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (failure == wfReadOnlyFolder) {
        // If this user can still write into the folder after the permission change, the case
        // cannot fail as intended. It is skipped, once the probe file is removed and the rights
        // are restored.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(folder + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(folder, writable);
            QSKIP("this user can write into a read-only folder");
        }
    }
    // The entries taken before saving must be unchanged afterwards.
    const QStringList before = Entries(parent);

    QVector<TKVExportListColumn> columns = DemoColumns();
    if (failure == wfTooWide) {
        // Columns are added until there is one more than KVXlsMaxCols.
        while (columns.size() <= KVXlsMaxCols)
            columns << TKVExportListColumn{QStringLiteral("Поле"), 40};
    }
    TRecordingMessages messages;
    TKVNoProgress progress;
    TfrmExportDataToFile window(messages, progress);
    window.LoadData(columns, DemoRows(), QString());
    messages.QueueSave(folder + QStringLiteral("/NAME"), filter);
    // With an old file present, the replace question uses this Yes and the error box follows. That
    // makes two messages, against one without an old file.
    messages.QueueAnswer(mbYes); // replace the old file, when asked
    const QString result = window.SaveData();
    // Rights are restored before any check, so a failing check does not leave a read-only folder
    // behind.
    QFile::setPermissions(parent, writable);

    QVERIFY(result.isEmpty());
    QCOMPARE(messages.Count(), oldFile ? 2 : 1);
    QCOMPARE(messages.Last().Type, mtError);
    QCOMPARE(messages.Last().Caption, QStringLiteral("EFileError"));
    // In the too-wide case the error is raised before any file name is used, so its text is not
    // checked for the path.
    if (failure != wfTooWide)
        QVERIFY2(messages.Last().Text.contains(QDir::toNativeSeparators(target)), qPrintable(messages.Last().Text));
    // A failed save leaves no partial or temporary file, and it does not create the missing
    // folder.
    QCOMPARE(Entries(parent), before);
    if (oldFile)
        QCOMPARE(ReadAll(target), old);
}

void TestGuiExportWindow::cancelledDialogWritesNothing()
{
    const QString folder = NewFolder(QStringLiteral("cancel"));
    TRecordingMessages messages;
    TKVNoProgress progress;
    TfrmExportDataToFile window(messages, progress);
    window.LoadData(DemoColumns(), DemoRows(), QString());
    // No name is queued, so the dialog acts as cancelled. It is shown once, no message follows and
    // the folder stays empty.
    QVERIFY(window.SaveData().isEmpty());
    QCOMPARE(messages.Captions.size(), 1);
    QCOMPARE(messages.Count(), 0);
    QVERIFY(Entries(folder).isEmpty());
}

void TestGuiExportWindow::openEditIsSaved()
{
    const QString folder = NewFolder(QStringLiteral("edit"));
    TRecordingMessages messages;
    TKVNoProgress progress;
    TfrmExportDataToFile window(messages, progress);
    window.LoadData(DemoColumns(), DemoRows(), QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A cell still being edited when "Сохранить" is pressed.
    const QModelIndex cell = window.GridModel()->index(1, 2);
    window.GridView()->setCurrentIndex(cell);
    window.GridView()->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(window.GridView()->indexWidget(cell));
    QVERIFY(editor);
    editor->setText(QStringLiteral("999"));
    messages.QueueSave(folder + QStringLiteral("/edited"), HtmlFilter);
    // The save is triggered while the editor is still open. The checks below show that the typed
    // value reaches both the grid and the page, and that the current cell stays where it was.
    window.SaveAction()->trigger();

    QCOMPARE(window.Grid().Text(2, 1), QStringLiteral("999"));
    const QByteArray page = ReadAll(folder + QStringLiteral("/edited.html"));
    QVERIFY(page.contains("<td class=\"table_item\">999</td>"));
    QVERIFY(!page.contains("<td class=\"table_item\">120</td>"));
    QCOMPARE(window.GridView()->currentIndex(), cell);
}

void TestGuiExportWindow::fromViewTakesShownColumnsAndRows_data()
{
    QTest::addColumn<bool>("tree");
    QTest::newRow("table view") << false;
    QTest::newRow("tree view") << true;
}

void TestGuiExportWindow::fromViewTakesShownColumnsAndRows()
{
    QFETCH(bool, tree);

    // Four columns. Column 1 is hidden below, so only three of them are exported.
    QStandardItemModel model(0, 4);
    model.setHorizontalHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Скрытый"), QStringLiteral("Цена"),
                                     QStringLiteral("Дата")});
    const QDate date(2023, 4, 5);
    const QStringList names{QStringLiteral("Альфа"), QStringLiteral("Бета"), QStringLiteral("Гамма")};
    for (int r = 0; r < names.size(); ++r) {
        QList<QStandardItem *> items;
        items << new QStandardItem(names.at(r)) << new QStandardItem(QStringLiteral("x"));
        auto *price = new QStandardItem;
        price->setData(1.5 + r, Qt::DisplayRole);
        auto *moment = new QStandardItem;
        moment->setData(date.addDays(r), Qt::DisplayRole);
        items << price << moment;
        model.appendRow(items);
    }

    std::unique_ptr<QAbstractItemView> view;
    QHeaderView *header = nullptr;
    if (tree) {
        auto *treeView = new QTreeView;
        treeView->setRootIsDecorated(false);
        view.reset(treeView);
        treeView->setModel(&model);
        header = treeView->header();
        // The second row is hidden in the tree and in the table alike, so "Бета" never appears in
        // the export.
        treeView->setRowHidden(1, QModelIndex(), true);
    } else {
        auto *table = new QTableView;
        view.reset(table);
        table->setModel(&model);
        header = table->horizontalHeader();
        table->setRowHidden(1, true);
        // Rows moved by the person show in the moved order.
        table->verticalHeader()->moveSection(2, 0);
    }
    view->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    header->setSectionHidden(1, true);
    // The columns are now in the order Цена, Имя, the hidden column, Дата. resizeSection still
    // takes logical indexes: Имя gets 150, Цена 60 and Дата 90.
    header->moveSection(2, 0); // "Цена" first
    header->resizeSection(0, 150);
    header->resizeSection(2, 60);
    header->resizeSection(3, 90);

    // Columns come out in shown order, each with its width. Hidden columns and hidden rows are
    // left out.
    const TKVExportList list = KVExportListFromView(view.get());
    QCOMPARE(list.Columns.size(), 3);
    QCOMPARE(list.Columns.at(0).Caption, QStringLiteral("Цена"));
    QCOMPARE(list.Columns.at(0).Width, 60);
    QCOMPARE(list.Columns.at(1).Caption, QStringLiteral("Имя"));
    QCOMPARE(list.Columns.at(1).Width, 150);
    QCOMPARE(list.Columns.at(2).Caption, QStringLiteral("Дата"));
    QCOMPARE(list.Columns.at(2).Width, 90);

    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QStringList rows;
    for (const TKVExportListRow &row : list.Rows)
        rows << (QStringList{row.Caption} + row.SubItems).join(u'|');
    // Prices are 1.5 + r formatted with the Russian decimal comma, so r = 2 gives "3,5". Dates use
    // the locale's short format.
    const QString gamma = QStringLiteral("3,5|Гамма|") + russian.toString(date.addDays(2), QLocale::ShortFormat);
    const QString alpha = QStringLiteral("1,5|Альфа|") + russian.toString(date, QLocale::ShortFormat);
    QCOMPARE(rows, tree ? (QStringList{alpha, gamma}) : (QStringList{gamma, alpha}));
}

void TestGuiExportWindow::fromTreeFollowsExpansion()
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Класс"), QStringLiteral("Число")});
    auto *semis = new QStandardItem(QStringLiteral("Полупроводники"));
    semis->appendRow({new QStandardItem(QStringLiteral("Диоды")), new QStandardItem(QStringLiteral("4"))});
    semis->appendRow({new QStandardItem(QStringLiteral("Транзисторы\nбиполярные")), new QStandardItem(QStringLiteral("7"))});
    auto *passive = new QStandardItem(QStringLiteral("Пассивные"));
    passive->appendRow({new QStandardItem(QStringLiteral("Резисторы")), new QStandardItem(QStringLiteral("9"))});
    model.appendRow({semis, new QStandardItem(QStringLiteral("11"))});
    model.appendRow({passive, new QStandardItem(QStringLiteral("9"))});

    QTreeView view;
    view.setModel(&model);
    // Only the first top item is expanded, so the children of "Пассивные" are not exported.
    view.expand(semis->index());

    const TKVExportList list = KVExportListFromView(&view);
    QStringList rows;
    for (const TKVExportListRow &row : list.Rows)
        rows << (QStringList{row.Caption} + row.SubItems).join(u'|');
    // A text with a line break is taken as it is, not as the view draws it.
    QCOMPARE(rows, (QStringList{QStringLiteral("Полупроводники|11"), QStringLiteral("Диоды|4"),
                                QStringLiteral("Транзисторы\nбиполярные|7"), QStringLiteral("Пассивные|9")}));
}

void TestGuiExportWindow::openerShowsWindowModally()
{
    TRecordingMessages messages;
    TKVNoProgress progress;
    QString seenTitle;
    int seenRows = -1;
    bool seenModal = false;
    // Looks at the window once it is up, then closes it.
    std::function<void()> poll = [&] {
        auto *window = qobject_cast<TfrmExportDataToFile *>(QApplication::activeModalWidget());
        if (!window) {
            QTimer::singleShot(10, this, poll);
            return;
        }
        seenModal = window->isModal();
        seenTitle = window->Grid().Title;
        seenRows = window->GridModel()->rowCount();
        window->reject();
    };
    QTimer::singleShot(0, this, poll);
    KVExportDataToFile(DemoColumns(), DemoRows(), QStringLiteral("Диоды - Параметры"), messages, progress);
    QVERIFY(seenModal);
    QCOMPARE(seenTitle, QStringLiteral("Диоды - Параметры"));
    // Three rows: the header row plus the two list rows.
    QCOMPARE(seenRows, 3);
}

QTEST_MAIN(TestGuiExportWindow)
#include "test_gui_exportwindow.moc"

/*
 * GUI tests for labels and scanned label codes. A scanned reference text, typed into the find
 * dialog or the stock filter line, opens the matching card or window instead of starting a search.
 * Storage and stock label lists are built from the selected row or from every shown row. The tests
 * also cover the labels dialog with its PDF export, and nominals printed with prefixes. Each test
 * builds its own fixture database and host, looks up ids with SQL, drives the widgets, and checks
 * window counts in the host registry and the messages the fixture collected.
 */
#include "books/BookItemModel.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/frmElementTypeSummary.h"
#include "search/frmFind.h"
#include "stock/StockServices.h"
#include "stock/frmElementAvail.h"
#include "stock/frmElementAvailEdit.h"
#include "stock/frmLabels.h"
#include "stock/frmStorage.h"
#include "tests/stock/StockTestSupport.h"
#include "tests/stock/StorageTestSupport.h"
#include "widgets/KVWindowRegistry.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;
using namespace KVStorageTest;

namespace {

// Fixture on the demo database. Windows counts the windows of one kind that the host registry
// holds. Scalar reads a single-value query through Count and narrows it to quint32, so every query
// passed to it must yield one number.
struct TDemo : TBookFixture
{
    TDemo() : TBookFixture(NewDemoDatabase()) {}
    int Windows(const QString &AKind) { return int(Host.Registry().WindowsOfKind(AKind).size()); }
    quint32 Scalar(const char *ASql) { return quint32(Count(File, QString::fromUtf8(ASql))); }
};

// Keeps the labels' order, so a comparison of the names also checks the order.
QStringList Names(const QList<TKVLabelData> &ALabels)
{
    QStringList names;
    for (const TKVLabelData &label : ALabels)
        names << label.Name;
    return names;
}

} // namespace

class TestGuiLabels : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every slot. The catalogue and stock services are installed here because a
    // scan can open windows of either area, and the Russian locale matches the message texts
    // compared below.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
        KVInstallStockServices();
    }

    // A scanned text in the find dialog opens its record instead of a
    // search; a bad or unknown code is told and keeps the dialog open.
    void findDialogOpensTheScannedRecord()
    {
        TDemo f;
        // Ids come from the demo data instead of fixed numbers. The type code carries both DBID
        // and ID, so both are read from the same first row.
        const quint32 stock = f.Scalar("SELECT MIN(ID) FROM T_ELEMENT_AVAIL");
        const quint32 typeDBId = f.Scalar("SELECT FIRST 1 DBID FROM T_ELEMENT_TYPE ORDER BY DBID, ID");
        const quint32 typeId = f.Scalar("SELECT FIRST 1 ID FROM T_ELEMENT_TYPE ORDER BY DBID, ID");
        const quint32 place = f.Scalar("SELECT MIN(ID) FROM T_STORAGE");
        // A zero here would mean an empty table, and every code built below would be meaningless.
        QVERIFY(stock && typeId && place);
        QStringList hot;
        // Returns 1 when the dialog is accepted as a scan, 0 when it stays open (not accepted),
        // and -1 when it is accepted as an ordinary search. Each call makes and deletes its own
        // dialog, so no state carries over between scans, while the hot list is shared.
        const auto scan = [&](const QString &AText) {
            auto *dialog = new TfrmFind(fkElementTypesName, hot, nullptr, &f.Host);
            dialog->FindBox()->setEditText(AText);
            dialog->OkButtonClick();
            const bool scanned = dialog->result() == QDialog::Accepted && dialog->Scanned();
            const bool open = dialog->result() != QDialog::Accepted;
            delete dialog;
            return scanned ? 1 : open ? 0 : -1;
        };

        // The trailing newline is accepted, as a scanner may append one. Exactly one card window
        // must result.
        QCOMPARE(scan(QStringLiteral("kovrin:stock:%1\n").arg(stock)), 1);
        QCOMPARE(f.Windows(KVElementAvailCardKind()), 1);
        QCOMPARE(scan(QStringLiteral("kovrin:type:%1:%2").arg(typeDBId).arg(typeId)), 1);
        QCOMPARE(f.Windows(KVElementTypeSummaryWindowKind()), 1);
        // The prefix and kind are accepted in upper case. A place code leaves both a storage
        // window and a stock window registered, and the storage window selects the scanned place.
        QCOMPARE(scan(QStringLiteral("KOVRIN:PLACE:%1").arg(place)), 1);
        QCOMPARE(f.Windows(KVStorageWindowKind()), 1);
        QCOMPARE(f.Windows(KVElementAvailWindowKind()), 1);
        auto *storages = qobject_cast<TfrmStorage *>(f.Host.Registry().WindowsOfKind(KVStorageWindowKind()).first());
        QCOMPARE(storages->StorageFrame()->SelectedItemDBData().Id, place);
        // Successful scans report nothing.
        QVERIFY(f.C.Messages.Messages().isEmpty());

        // An id that exists nowhere keeps the dialog open (0) and gives a "не найден" message. A
        // number with letters gives "не распознан" instead.
        QCOMPARE(scan(QStringLiteral("kovrin:stock:99999999")), 0);
        QVERIFY(f.C.Messages.Last().Text.contains(QStringLiteral("не найден")));
        QCOMPARE(scan(QStringLiteral("kovrin:stock:12x")), 0);
        QVERIFY(f.C.Messages.Last().Text.contains(QStringLiteral("не распознан")));
        // One message per bad scan, and no further card is opened by them.
        QCOMPARE(f.C.Messages.Count(), 2);
        QCOMPARE(f.Windows(KVElementAvailCardKind()), 1);

        // An ordinary text is a search as before.
        TfrmFind dialog(fkElementTypesName, hot, nullptr, &f.Host);
        // Text with a wildcard is not a code, so it is accepted as a normal search with the text
        // unchanged.
        dialog.FindBox()->setEditText(QStringLiteral("К155*"));
        dialog.OkButtonClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.Scanned());
        QCOMPARE(dialog.FindText(), QStringLiteral("К155*"));
    }

    // A code entered in the stock list's filter opens the card, empties the filter, and leaves the
    // row count as before, so no filtering took place.
    void filterLineTakesAScan()
    {
        TDemo f;
        const quint32 stock = f.Scalar("SELECT MAX(ID) FROM T_ELEMENT_AVAIL");
        auto *window = qobject_cast<TfrmElementAvail *>(KVOpenElementAvailAll(f.Host));
        QVERIFY(window);
        T_frmElementAvail *frame = window->ElementAvailFrame();
        const int all = frame->Model().rowCount();
        frame->FilterEdit()->setText(QStringLiteral("kovrin:stock:%1").arg(stock));
        // Emitting returnPressed reaches the same handler that the Return key would.
        emit frame->FilterEdit()->returnPressed();
        QCOMPARE(f.Windows(KVElementAvailCardKind()), 1);
        QVERIFY(frame->FilterEdit()->text().isEmpty());
        QCOMPARE(frame->Model().rowCount(), all);
    }

    void placeLabelsAndTheirPdf()
    {
        TBookFixture f(NewStoragesDatabase());
        auto *window = qobject_cast<TfrmStorage *>(KVOpenReferenceBook_Storages(f.Host));
        QVERIFY(window);
        T_frmStorage *frame = window->StorageFrame();
        // With nested places off, only the selected place gives a label. With them on, its nested
        // places follow in the listed order.
        frame->SelectRecord(1);
        QCOMPARE(Names(KVStorageLabels(*frame, false)), QStringList{QStringLiteral("Шкаф")});
        const QList<TKVLabelData> inner = KVStorageLabels(*frame, true);
        QCOMPARE(Names(inner), SL({"Шкаф", "Ящик 1", "Маленькая коробка", "Ящик 2"}));
        // The QR text is built from the label's reference, and the Place field holds the
        // containing place's name.
        QCOMPARE(KVLabelQrText(inner.at(1).Ref), QStringLiteral("kovrin:place:2"));
        QCOMPARE(inner.at(1).Place, QStringLiteral("Шкаф"));

        // The dialog receives two label sets, each with a caption. It starts with the first set,
        // which holds one label.
        TfrmLabels dialog(f.C.Messages, QStringLiteral("Выбранное место"), KVStorageLabels(*frame, false),
                          QStringLiteral("Со вложенными"), inner);
        QCOMPARE(dialog.Labels().size(), qsizetype(1));
        // After these two settings the layout fits 24 labels per page and the dialog offers all
        // four labels.
        dialog.WideButton()->setChecked(true);
        dialog.SizeBox()->setCurrentIndex(3);
        QCOMPARE(dialog.Layout().PerPage(), 24);
        QCOMPARE(dialog.Labels().size(), qsizetype(4));
        const QString pdf = KVTest::TempPath(QStringLiteral("places"), QStringLiteral(""));
        // The queued name answers the save-file question. The PDF is expected under that name with
        // ".pdf" appended, and is checked by its header bytes.
        f.C.Messages.QueueFileName(pdf);
        QVERIFY(dialog.SaveAsPdf());
        QFile file(pdf + QStringLiteral(".pdf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
    }

    void stockLabelsOfTheShownItems()
    {
        TDemo f;
        auto *window = qobject_cast<TfrmElementAvail *>(KVOpenElementAvailAll(f.Host));
        T_frmElementAvail *frame = window->ElementAvailFrame();
        // With no current row, the single-row list must be empty. Only a current index allows a
        // label.
        QVERIFY(KVElementAvailLabels(*frame, false).isEmpty() || frame->ListView()->currentIndex().isValid());
        const QList<TKVLabelData> all = KVElementAvailLabels(*frame, true);
        // With all rows requested there is one label per model row, in model order, so all.at(1)
        // matches row 1.
        QCOMPARE(all.size(), qsizetype(frame->Model().rowCount()));
        const QModelIndex second = frame->Model().index(1, 0);
        frame->ListView()->setCurrentIndex(second);
        const QList<TKVLabelData> one = KVElementAvailLabels(*frame, false);
        QCOMPARE(one.size(), qsizetype(1));
        // The selected row yields one stock-kind label that carries the row's shown text and the
        // same reference as the full list's second entry.
        QCOMPARE(one.constFirst().Ref.Kind, lrkStock);
        QCOMPARE(one.constFirst().Name, second.data().toString());
        QVERIFY(one.constFirst().Ref == all.at(1).Ref);
    }

    // Labels print a nominal with the prefix that gives 1…999, whatever the
    // list shows (here without prefixes).
    void stockLabelsPrintNominalsWithPrefixes()
    {
        TBookFixture f(KVStockTest::NewStockDatabase());
        // Sets the i500 item's nominal to 1000000 so the prefix choice can be seen.
        KVConnTest::Execute(f.File, {QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_NOMINAL = 1000000 WHERE ID = %1")
                                         .arg(int(KVStockTest::i500))});
        auto *window = qobject_cast<TfrmElementAvail *>(KVOpenElementAvailAll(f.Host));
        QVERIFY(window);
        T_frmElementAvail *frame = window->ElementAvailFrame();
        QHash<quint32, QString> nominals;
        // Labels are keyed by stock id, so each nominal can be checked on its own.
        for (const TKVLabelData &label : KVElementAvailLabels(*frame, true))
            nominals.insert(label.Ref.Id, label.Nominal);
        // 1000000 Ом prints as "1 МОм", while a value below one prints with "мОм". An item without
        // a nominal gives an empty string.
        QCOMPARE(nominals.value(KVStockTest::i500), QStringLiteral("1 МОм"));
        QCOMPARE(nominals.value(KVStockTest::iR10k), QStringLiteral("10 кОм"));
        QCOMPARE(nominals.value(KVStockTest::iR11), QStringLiteral("11 Ом"));
        QCOMPARE(nominals.value(KVStockTest::iR05), QStringLiteral("500 мОм"));
        QCOMPARE(nominals.value(KVStockTest::iNoNominal), QString());
        const TKVElementAvailBookData &book = frame->ElementAvailData();
        const int row = book.IndexOfKey(KVLocalKey(KVStockTest::i500));
        // The list cell still holds the raw "1000000", so prefixes are applied only when labels
        // are built.
        QCOMPARE(book.Cell(row, TKVElementAvailBookData::colNominal), QStringLiteral("1000000"));
    }
};

// Qt creates the application object and runs every private slot in order.
QTEST_MAIN(TestGuiLabels)
#include "test_gui_labels.moc"

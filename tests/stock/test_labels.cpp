/*
 * Checks the label code: QR texts for places, stock items and types, the QR picture, sheet
 * layouts, the lines printed on a label and PDF output. QR texts are built and parsed as a round
 * trip. Bad texts must leave the target untouched. The picture is read back by the external
 * zbarimg tool when it is installed. The PDF test checks the page count and that failed writes
 * keep the previous file.
 */
#include "stock/core/Labels.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace KVTest;

namespace {

TKVLabelRef Ref(TKVLabelRecordKind AKind, quint32 ADBId, quint32 AId)
{
    TKVLabelRef ref;
    ref.Kind = AKind;
    ref.DBId = ADBId;
    ref.Id = AId;
    return ref;
}

// Builds ACount stock labels with IDs 1 to ACount. All fields are the same except the name, which
// is numbered.
QList<TKVLabelData> SomeLabels(int ACount)
{
    QList<TKVLabelData> labels;
    for (int i = 1; i <= ACount; ++i) {
        TKVLabelData data;
        data.Ref = Ref(lrkStock, 0, quint32(i));
        data.Name = QStringLiteral("Резистор %1").arg(i);
        data.Marking = QStringLiteral("МЛТ-0,25");
        data.Nominal = QStringLiteral("10 кОм");
        data.Quantity = QStringLiteral("100 шт");
        data.Place = QStringLiteral("Шкаф");
        data.Cell = QStringLiteral("A1");
        labels << data;
    }
    return labels;
}

} // namespace

class TestLabels : public QObject
{
    Q_OBJECT

private slots:
    // Type texts always carry the database ID, even 0 for the home database. Place and stock texts
    // carry the ID alone. The largest quint32 must round-trip.
    void qrTextsRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<uint>("dbId");
        QTest::addColumn<uint>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("place") << int(lrkPlace) << 0u << 12u << QStringLiteral("kovrin:place:12");
        QTest::newRow("stock") << int(lrkStock) << 0u << 345u << QStringLiteral("kovrin:stock:345");
        QTest::newRow("type") << int(lrkType) << 1000u << 77u << QStringLiteral("kovrin:type:1000:77");
        QTest::newRow("type of home db") << int(lrkType) << 0u << 5u << QStringLiteral("kovrin:type:0:5");
        QTest::newRow("largest id") << int(lrkStock) << 0u << 4294967295u << QStringLiteral("kovrin:stock:4294967295");
    }
    void qrTextsRoundTrip()
    {
        QFETCH(int, kind);
        QFETCH(uint, dbId);
        QFETCH(uint, id);
        QFETCH(QString, text);
        const TKVLabelRef ref = Ref(TKVLabelRecordKind(kind), dbId, id);
        QCOMPARE(KVLabelQrText(ref), text);
        TKVLabelRef back;
        QVERIFY(KVParseLabelQrText(text, &back));
        // Parsing the built text must restore the same kind, database ID and ID.
        QVERIFY(back == ref);
        // A scanner may add a line end; the case of the words is forgiven.
        QVERIFY(KVParseLabelQrText(QStringLiteral("  ") + text.toUpper() + QStringLiteral("\r\n"), &back));
        QVERIFY(back == ref);
    }

    void badTextsAreRefused()
    {
        // Each text must fail: a missing or zero ID, a sign, a space, hex, non-ASCII digits, an ID
        // past quint32, an extra or missing part for the kind, an unknown kind, or a missing
        // prefix.
        const QStringList bad = {
            QStringLiteral("kovrin:"), QStringLiteral("kovrin:place"), QStringLiteral("kovrin:place:"),
            QStringLiteral("kovrin:place:0"), QStringLiteral("kovrin:place:-3"), QStringLiteral("kovrin:place:+3"),
            QStringLiteral("kovrin:place:12:1"), QStringLiteral("kovrin:place:1 2"), QStringLiteral("kovrin:stock:x"),
            QStringLiteral("kovrin:stock:4294967296"), QStringLiteral("kovrin:stock:0x10"),
            QStringLiteral("kovrin:stock:١٢"), QStringLiteral("kovrin:type:77"), QStringLiteral("kovrin:type:1000:0"),
            QStringLiteral("kovrin:type:-1:7"), QStringLiteral("kovrin:maker:1"), QStringLiteral("kovrinplace:1"),
            QStringLiteral("place:12"), QStringLiteral("К155ЛА3")};
        for (const QString &text : bad) {
            // The ref starts filled with sentinel values, so the comparison after a refusal proves
            // the parser wrote nothing.
            TKVLabelRef ref = Ref(lrkPlace, 9, 9);
            QVERIFY2(!KVParseLabelQrText(text, &ref), qPrintable(text));
            QVERIFY(ref == Ref(lrkPlace, 9, 9));
        }
        // A text can look like a label text while failing to parse. Here the bad ID "x" still
        // looks like one.
        QVERIFY(KVLooksLikeLabelQrText(QStringLiteral("Kovrin:stock:x")));
        QVERIFY(!KVLooksLikeLabelQrText(QStringLiteral("К155ЛА3")));
    }

    // The QR picture read back by an independent decoder.
    void qrImageDecodesBack()
    {
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbar.isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        for (const QString &text : {QStringLiteral("kovrin:place:12"), QStringLiteral("kovrin:stock:345"),
                                    QStringLiteral("kovrin:type:1000:77")}) {
            const TKVQrMatrix matrix = KVEncodeQr(text);
            // 21 modules is the smallest side a QR symbol can have.
            QVERIFY(matrix.Size >= 21);
            const QString png = TempPath(QStringLiteral("qr"), QStringLiteral(".png"));
            QVERIFY(KVQrImage(matrix, 6).save(png));
            QProcess process;
            process.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
            // The decoder gets 30 seconds, and its trimmed raw output must equal the encoded text.
            QVERIFY(process.waitForFinished(30000));
            QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), text);
        }
    }

    void presetsLieInsideThePageWithoutOverlap()
    {
        const QList<TKVLabelLayout> presets = TKVLabelLayout::Presets();
        QCOMPARE(presets.size(), 5);
        for (const TKVLabelLayout &layout : presets) {
            QVERIFY2(layout.IsSound(), qPrintable(layout.Name));
            // Each pair of label rectangles may touch but must share no area.
            for (int i = 0; i < layout.PerPage(); ++i)
                for (int j = i + 1; j < layout.PerPage(); ++j) {
                    const QRectF common = layout.LabelRectMm(i).intersected(layout.LabelRectMm(j));
                    QVERIFY(common.width() * common.height() < 1e-6);
                }
        }
        // The fourth preset is the A4 sheet of 3 by 8 labels, each 70 by 37 mm, starting 0.5 mm
        // down. Label 23 sits in column 2 and row 7, at x 140 and y 0.5 + 7 × 37 = 259.5.
        const TKVLabelLayout &a4 = presets.at(3);
        QCOMPARE(a4.PageMm, QSizeF(210, 297));
        QCOMPARE(a4.PerPage(), 24);
        QCOMPARE(a4.LabelRectMm(0), QRectF(0, 0.5, 70, 37));
        QCOMPARE(a4.LabelRectMm(23), QRectF(140, 0.5 + 7 * 37, 70, 37));
        // 25 labels at 24 per page need 2 pages.
        QCOMPARE(a4.PageCount(25), 2);
        QVERIFY(!TKVLabelLayout::Custom(5, 20).IsSound());
        TKVLabelLayout tooMany = a4;
        // Nine rows reach 0.5 + 9 × 37 = 333.5 mm, past the 297 mm page, so the layout is unsound.
        tooMany.Rows = 9;
        QVERIFY(!tooMany.IsSound());
    }

    void labelLinesFollowTheChosenFields()
    {
        TKVLabelData data = SomeLabels(1).constFirst();
        TKVLabelFields fields;
        // The default fields print every line. Quantity gets a prefix, and the place and cell are
        // joined on one line.
        QCOMPARE(KVLabelLines(data, fields),
                 QStringList({QStringLiteral("Резистор 1"), QStringLiteral("МЛТ-0,25"), QStringLiteral("10 кОм"),
                              QStringLiteral("Кол-во: 100 шт"), QStringLiteral("Шкаф, ячейка A1")}));
        // Fields turned off, an empty cell and a blank nominal all drop their lines, so the place
        // prints alone.
        fields.Marking = fields.Quantity = false;
        data.Cell.clear();
        data.Nominal = QStringLiteral("  ");
        QCOMPARE(KVLabelLines(data, fields), QStringList({QStringLiteral("Резистор 1"), QStringLiteral("Шкаф")}));
    }

    void pdfIsWrittenAndAFailureKeepsTheOldFile()
    {
        const QString pdf = TempPath(QStringLiteral("labels"), QStringLiteral(".pdf"));
        QString error;
        // 30 labels on the 24-per-page A4 preset must give 2 pages.
        QVERIFY2(KVWriteLabelsPdf(pdf, TKVLabelLayout::Presets().at(3), SomeLabels(30), TKVLabelFields(), &error),
                 qPrintable(error));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(bytes.startsWith("%PDF"));
        // Page objects are counted as "/Type /Page" followed by a line end or a space, which
        // leaves out "/Type /Pages".
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
                 qsizetype(2));
        // An unsound layout and a target that cannot be replaced both leave
        // the old file as it was, with a message.
        QVERIFY(!KVWriteLabelsPdf(pdf, TKVLabelLayout::Custom(2, 2), SomeLabels(1), TKVLabelFields(), &error));
        QVERIFY(!error.isEmpty());
        const QString folder = NewFolder(QStringLiteral("labels-folder"));
        error.clear();
        // A folder cannot be replaced by a file, so the write fails with a message.
        QVERIFY(!KVWriteLabelsPdf(folder, TKVLabelLayout::Presets().at(0), SomeLabels(1), TKVLabelFields(), &error));
        QVERIFY(!error.isEmpty());
        // After both failures the earlier PDF must read back byte for byte the same.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
};

QTEST_MAIN(TestLabels)
#include "test_labels.moc"

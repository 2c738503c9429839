/*
 * Checks TKVImageList, which cuts a picture sheet into equal tiles, 16 by 16 unless given, and
 * hands them out by index as images and icons. The built-in resources are checked for path, tile
 * count and drawn content. Sheets written to the temp folder check colour keying of sheets without
 * alpha, kept alpha, row-by-row tile order, dropped partial tiles, failed loads and out-of-range
 * indices. A reload replaces the list, and a failed load leaves it empty. main starts a
 * QGuiApplication, on the offscreen platform unless one is set.
 */
#include "core/KVImageList.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QtTest>

// Lets the resource enum be a QTest data column.
Q_DECLARE_METATYPE(TKVImageListResource)

class TestImageLists : public QObject
{
    Q_OBJECT

private slots:
    void resourcesLoad_data();
    void resourcesLoad();
    void storedIndicesCovered();
    void namedImagesAreDrawn();
    void colourKeyWithoutAlpha();
    void alphaKeptAndTilesInOrder();
    void partialTilesDroppedAndBadInput();
    void outOfRangeIsEmpty();
};

// Each resource id is paired with its sheet path in the Qt resources and the number of tiles the
// sheet must yield.
void TestImageLists::resourcesLoad_data()
{
    QTest::addColumn<TKVImageListResource>("resId");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("count");
    QTest::newRow("main tool") << ilrMainTool << QStringLiteral(":/icons/maintool.png") << 80;
    QTest::newRow("log") << ilrLog << QStringLiteral(":/icons/log.png") << 8;
    QTest::newRow("classes") << ilrElementClass << QStringLiteral(":/icons/classes.png") << 80;
    QTest::newRow("projects") << ilrProject << QStringLiteral(":/icons/projects.png") << 128;
    QTest::newRow("storages") << ilrStorage << QStringLiteral(":/icons/storages.png") << 36;
    QTest::newRow("params") << ilrParam << QStringLiteral(":/icons/params.png") << 6;
    QTest::newRow("note markers") << ilrNoteMarker << QStringLiteral(":/icons/notemarkers.png") << 16;
    QTest::newRow("filters") << ilrFilter << QStringLiteral(":/icons/filters.png") << 5;
}

void TestImageLists::resourcesLoad()
{
    QFETCH(TKVImageListResource, resId);
    QFETCH(QString, path);
    QFETCH(int, count);

    QCOMPARE(KVImageListResourcePath(resId), path);
    // The library also publishes the expected count, so the table, the library and the sheet
    // itself must all agree.
    QCOMPARE(KVImageListExpectedCount(resId), count);

    TKVImageList list;
    QVERIFY(list.LoadImageListFromResource(resId));
    QCOMPARE(list.Count(), count);
    // Every tile must be 16 by 16 and carry an alpha channel, whatever the format of the sheet.
    for (int i = 0; i < list.Count(); ++i) {
        const QImage img = list.Image(i);
        QCOMPARE(img.size(), QSize(16, 16));
        QVERIFY(img.hasAlphaChannel());
    }
    // Every sheet is drawn on a transparent ground.
    QCOMPARE(qAlpha(list.Image(0).pixel(0, 15)) < 255 || qAlpha(list.Image(0).pixel(15, 0)) < 255, true);
    QVERIFY(!list.Icon(0).isNull());
    QVERIFY(!list.Icon(count - 1).isNull());
    // Index count is one past the end and gives a null icon.
    QVERIFY(list.Icon(count).isNull());

    // Loading again replaces the list instead of appending to it.
    QVERIFY(list.LoadImageListFromResource(path));
    QCOMPARE(list.Count(), count);
}

// True when every pixel is fully transparent. An image with no pixels, like the null image
// returned for a bad index, also counts as blank.
static bool IsBlank(const QImage &AImage)
{
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (qAlpha(AImage.pixel(x, y)) != 0)
                return false;
    return true;
}

void TestImageLists::storedIndicesCovered()
{
    // Icon numbers stored in databases: every one the program offers has a
    // picture, and the counts the record model relies on hold.
    struct {
        TKVImageListResource ResId;
        int Count;
    } const stored[] = {{ilrElementClass, KVElementClassIconCount},
                        {ilrStorage, 36},
                        {ilrProject, 128},
                        {ilrNoteMarker, 16}};
    for (const auto &s : stored) {
        TKVImageList list;
        QVERIFY(list.LoadImageListFromResource(s.ResId));
        // The sheet may hold more tiles than are stored, but not fewer. The failure message
        // carries the resource id.
        QVERIFY2(list.Count() >= s.Count, qPrintable(QString::number(s.ResId)));
        for (int i = 0; i < s.Count; ++i)
            QVERIFY2(!IsBlank(list.Image(i)), qPrintable(QStringLiteral("list %1, icon %2").arg(s.ResId).arg(i)));
    }
    // The constant itself must not drop below 48, whatever the sheet holds.
    QVERIFY(KVElementClassIconCount >= 48);
}

// The enum counts such as mtiCount give how many tiles the program addresses by name. Each of
// those tiles must be present and drawn.
void TestImageLists::namedImagesAreDrawn()
{
    const struct {
        TKVImageListResource ResId;
        int Named;
    } lists[] = {{ilrMainTool, mtiCount}, {ilrLog, lgiCount}, {ilrParam, pmiCount}, {ilrFilter, fliCount}};
    for (const auto &l : lists) {
        TKVImageList list;
        QVERIFY(list.LoadImageListFromResource(l.ResId));
        QVERIFY(list.Count() >= l.Named);
        for (int i = 0; i < l.Named; ++i)
            QVERIFY2(!IsBlank(list.Image(i)), qPrintable(QStringLiteral("list %1, image %2").arg(l.ResId).arg(i)));
    }
}

void TestImageLists::colourKeyWithoutAlpha()
{
    // Two 4 by 4 tiles on a magenta ground, saved without alpha.
    QImage bmp(8, 4, QImage::Format_RGB32);
    bmp.fill(QColor(255, 0, 255));
    bmp.setPixel(1, 1, qRgb(10, 20, 30));
    bmp.setPixel(6, 2, qRgb(200, 100, 0));
    const QString path = KVTest::TempPath(QStringLiteral("keyed"), QStringLiteral(".bmp"));
    QVERIFY(bmp.save(path, "BMP"));

    TKVImageList list;
    // The tile size is passed explicitly, so the 8 by 4 sheet gives two tiles side by side.
    QVERIFY(list.LoadImageListFromResource(path, 4, 4));
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.TileWidth(), 4);
    const QImage first = list.Image(0);
    const QImage second = list.Image(1);
    QCOMPARE(first.size(), QSize(4, 4));
    // The ground colour becomes fully transparent and drawn pixels become opaque at their offset
    // within the tile: sheet x 6 is x 2 in the second tile.
    QCOMPARE(qAlpha(first.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(first.pixel(3, 3)), 0);
    QCOMPARE(first.pixel(1, 1), qRgba(10, 20, 30, 255));
    QCOMPARE(qAlpha(second.pixel(0, 0)), 0);
    QCOMPARE(second.pixel(2, 2), qRgba(200, 100, 0, 255));
    QVERIFY(!list.Icon(1).isNull());
}

void TestImageLists::alphaKeptAndTilesInOrder()
{
    // A sheet with alpha keeps its own transparency: an opaque top-left
    // pixel stays opaque. Tiles run row by row, left to right.
    QImage sheet(6, 4, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
    for (int i = 0; i < 6; ++i)
        sheet.setPixel((i % 3) * 2, (i / 3) * 2, colours[i]);
    const QString path = KVTest::TempPath(QStringLiteral("alpha"), QStringLiteral(".png"));
    QVERIFY(sheet.save(path, "PNG"));

    TKVImageList list;
    QVERIFY(list.LoadImageListFromResource(path, 2, 2));
    QCOMPARE(list.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(list.Image(i).pixel(0, 0), colours[i]);
        // The rest of each tile stays transparent, and the opaque corner shows that no colour key
        // was applied.
        QCOMPARE(qAlpha(list.Image(i).pixel(1, 1)), 0);
    }
}

void TestImageLists::partialTilesDroppedAndBadInput()
{
    QImage odd(37, 20, QImage::Format_ARGB32);
    odd.fill(Qt::transparent);
    const QString path = KVTest::TempPath(QStringLiteral("odd"), QStringLiteral(".png"));
    QVERIFY(odd.save(path, "PNG"));

    TKVImageList list;
    QVERIFY(list.LoadImageListFromResource(path));
    QCOMPARE(list.Count(), 2); // (37 / 16) * (20 / 16)

    // A picture that cannot be read leaves the list empty, not half-filled.
    QVERIFY(!list.LoadImageListFromResource(KVTest::TempPath(QStringLiteral("missing"), QStringLiteral(".png"))));
    QCOMPARE(list.Count(), 0);

    QVERIFY(list.LoadImageListFromResource(path));
    // A zero tile width fails the load and empties the list, even right after a good load.
    QVERIFY(!list.LoadImageListFromResource(path, 0, 16));
    QCOMPARE(list.Count(), 0);

    QImage small(8, 8, QImage::Format_ARGB32);
    small.fill(Qt::red);
    const QString smallPath = KVTest::TempPath(QStringLiteral("small"), QStringLiteral(".png"));
    QVERIFY(small.save(smallPath, "PNG"));
    // A sheet smaller than one tile loads without error but yields no tiles.
    QVERIFY(list.LoadImageListFromResource(smallPath));
    QCOMPARE(list.Count(), 0);
}

// On an empty list index 0 is out of range. After loading the 16 note markers, indices -1, 16 and
// 127 give null results and 15 is the last valid one.
void TestImageLists::outOfRangeIsEmpty()
{
    TKVImageList list;
    QVERIFY(list.Icon(0).isNull());
    QVERIFY(list.Image(0).isNull());
    QVERIFY(list.LoadImageListFromResource(ilrNoteMarker));
    QVERIFY(list.Icon(-1).isNull());
    QVERIFY(list.Icon(16).isNull());
    QVERIFY(list.Icon(127).isNull());
    QVERIFY(list.Image(-1).isNull());
    QVERIFY(list.Image(16).isNull());
    QVERIFY(!list.Icon(15).isNull());
}

// QIcon needs a GUI application; the offscreen platform works without a
// display.
int main(int argc, char *argv[])
{
    // A platform set by the caller is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestImageLists test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_imagelists.moc"

/*
 * Tests the cases reference book and its card: integer sorting of the pin count column, the mount
 * type list and pin count round trip through the database, the picture's fit size, and loading,
 * saving, deleting and hiding of the card's picture. Each test builds a TBook, which makes a fresh
 * database from NewCasesDatabase, so no test sees another's changes. StoreImage and StoredImage
 * write and read the B_IMAGE column directly, without going through a card. Dialog answers and
 * file names are queued on b.C.Messages before the call that asks for them. Each test that opens a
 * card closes it with ForciblyCloseItem.
 */
#include "widgets/KVWindowRegistry.h"
#include "db/KVConnection.h"
#include "books/BookInputs.h"
#include "books/BookModel.h"
#include "books/PictureArea.h"
#include "books/core/Picture.h"
#include "books/frmCase.h"
#include "books/frmCaseEdit.h"
#include "tests/books/BookTestSupport.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTreeView>
#include <QtTest>

using namespace KVBookTest;

namespace {

// A database (DBID 1011) with cases of 8, 14, 100 and 2 pins, inserted in
// that order; SOIC-14 is used by an element type.
QString NewCasesDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    // The statements run in list order. The element type refers to case 2 (SOIC-14), so deleting
    // that case must be refused. The generator is set past the inserted IDs 1..4.
    KVConnTest::Execute(
        file, {QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME, V_PINCOUNT, V_MOUNTTYPE) "
                              "VALUES (1011, 1, 'DIP-8', 8, 1)"),
               QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME, V_PINCOUNT, V_MOUNTTYPE) "
                              "VALUES (1011, 2, 'SOIC-14', 14, 2)"),
               QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME, V_PINCOUNT, V_MOUNTTYPE) "
                              "VALUES (1011, 3, 'TQFP-100', 100, 2)"),
               QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME, V_PINCOUNT, V_MOUNTTYPE) "
                              "VALUES (1011, 4, 'TO-92', 2, 7)"),
               QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 1, 'Class')"),
               QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, S_TYPENAME) "
                              "VALUES (1011, 1, 1011, 1, 1011, 2, 'Type')"),
               QStringLiteral("SET GENERATOR GEN_T_CASE_ID TO 100")});
    return file;
}

// A picture with a frame and a diagonal, so that a wrong scaling shows.
QImage TestImage(const QSize &ASize, bool AAlpha = false)
{
    // Only the PNG case asks for alpha. Its transparent fill lets the test check what becomes of
    // transparent pixels after re-encoding.
    QImage image(ASize, AAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(AAlpha ? QColor(0, 0, 0, 0) : QColor(Qt::white));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkBlue, 4));
    // The rectangle is inset so that the 4-pixel pen's frame stays inside the image. A picture
    // scaled or cropped wrongly then loses or distorts the frame.
    painter.drawRect(image.rect().adjusted(2, 2, -3, -3));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    return image;
}

QByteArray Jpeg(const QSize &ASize)
{
    // The result is JPEG bytes of the test picture. Tests store these directly in the column as
    // content the card should accept.
    return KVEncodeJpeg(TestImage(ASize));
}

QString WriteFile(const QString &ASuffix, const QByteArray &AData)
{
    // qFatal stops the whole run if the file cannot be opened or is written short, because later
    // steps would load a wrong file.
    const QString name = KVTest::TempPath(QStringLiteral("picture"), ASuffix);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(AData) != AData.size())
        qFatal("Cannot write %s", qPrintable(name));
    return name;
}

QByteArray ReadFile(const QString &AName)
{
    QFile file(AName);
    // A file that cannot be opened reads as an empty array, so a comparison with expected bytes
    // fails instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray StoredImage(const QString &AFile, quint32 AId)
{
    // A NULL column converts to an empty QByteArray here. Tests that need to tell NULL apart query
    // with isNull instead.
    return KVConnTest::Scalar(AFile, QStringLiteral("SELECT B_IMAGE FROM T_CASE WHERE DBID = 1011 AND ID = %1")
                                         .arg(AId))
        .toByteArray();
}

void StoreImage(const QString &AFile, quint32 AId, const QByteArray &AData)
{
    // This uses its own connection and commits, so the bytes are in the database before a card
    // opens. It can store bytes a card would never write: oversized JPEG, PNG, or garbage.
    TKVConnection connection;
    connection.Attach(AFile);
    connection.Transaction().Start();
    {
        TKVQuery query(connection, QStringLiteral("UPDATE T_CASE SET B_IMAGE = :VAR_B_IMAGE WHERE DBID = 1011 AND "
                                                  "ID = :VAR_ID"));
        // The bytes are bound as a blob parameter, so binary data never passes through the SQL
        // text.
        query.SetBlob(QStringLiteral("VAR_B_IMAGE"), AData);
        query.SetInt(QStringLiteral("VAR_ID"), AId);
        query.Execute();
    }
    connection.Transaction().Commit();
    connection.Detach();
}

struct TBook : TBookFixture
{
    // Every TBook gets a new database file.
    TBook() : TBookFixture(NewCasesDatabase())
    {
        // The picture is shown at opening by default. The hide-image test overrides this per row.
        C.Dm->Options().HideImage = false;
    }

    // qobject_cast yields null if the opened window is not a TfrmBook.
    TfrmBook *Open() { return qobject_cast<TfrmBook *>(KVOpenReferenceBook_Cases(Host)); }
    TfrmCaseEdit *Card(quint32 ADBId, quint32 AId, bool ACopy = false)
    {
        // With ACopy set, the card opens as a new record filled from the given one.
        return qobject_cast<TfrmCaseEdit *>(KVOpenCaseCard(Host, ADBId, AId, ACopy));
    }
};

} // namespace

// The cases book: the pin count sorted as integers, the mount type, and the
// picture of the card.
class TestGuiCasesBook : public QObject
{
    Q_OBJECT

private slots:
    // This runs once before all tests. Window titles and messages are compared in Russian, so the
    // Russian locale must be in place.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void pinCountSortsAsIntegers()
    {
        TBook b;
        b.C.Dm->Options().LocalConfig = false;
        TfrmBook *window = b.Open();
        T_frmBook *frame = window->Frame();
        // The tester checks the model's consistency on every change the test causes.
        QAbstractItemModelTester tester(&frame->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(window->windowTitle(), QStringLiteral("Корпуса"));
        // Opened for the first time: at least the book's size, and wide
        // and high enough for every column and some rows.
        KVBookTest::VerifyFirstOpenSize(window, QSize(500, 180));
        QCOMPARE(frame->Model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("Количество выводов"));
        // Pins 2, 8, 14, 100 sort ascending as TO-92, DIP-8, SOIC-14, TQFP-100. As text they would
        // be "100" < "14" < "2" < "8", so TQFP-100 would come first.
        frame->ListView()->header()->sectionClicked(2);
        QCOMPARE(Captions(*frame), SL({"TO-92", "DIP-8", "SOIC-14", "TQFP-100"}));
        // A second click on the same section reverses the direction.
        frame->ListView()->header()->sectionClicked(2);
        QCOMPARE(Captions(*frame), SL({"TQFP-100", "SOIC-14", "DIP-8", "TO-92"}));
        // Re-sorting after a reload keeps the integer comparison.
        frame->RefreshData();
        QCOMPARE(Captions(*frame), SL({"TQFP-100", "SOIC-14", "DIP-8", "TO-92"}));
        // The type name sorts as text.
        frame->ListView()->header()->sectionClicked(0);
        QCOMPARE(Captions(*frame), SL({"DIP-8", "SOIC-14", "TO-92", "TQFP-100"}));
        // A stored mount type outside the enumeration shows empty.
        frame->SelectRecord(1011, 4);
        QCOMPARE(frame->ListView()->currentIndex().siblingAtColumn(3).data().toString(), QString());
        frame->SelectRecord(1011, 1);
        QCOMPARE(frame->ListView()->currentIndex().siblingAtColumn(3).data().toString(),
                 QStringLiteral("в отверстия на плате"));
        window->close();
    }

    void mountTypeAndPinCountRoundTrip_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<int>("mountIndex");
        QTest::addColumn<int>("pins");
        QTest::addColumn<int>("storedMount");
        // The combo index equals the stored V_MOUNTTYPE, with index 0 as the empty entry stored as
        // 0. 65535 is the largest quint16 pin count.
        QTest::newRow("unknown") << 1u << 0 << 0 << 0;
        QTest::newRow("board holes") << 1u << 1 << 8 << 1;
        QTest::newRow("surface") << 1u << 2 << 14 << 2;
        QTest::newRow("chassis") << 1u << 3 << 1 << 3;
        QTest::newRow("switching, 65535 pins") << 1u << 4 << 65535 << 4;
        // Stored 7 shows the empty entry and is saved back as 0.
        QTest::newRow("out of range") << 4u << -1 << 2 << 0;
    }
    void mountTypeAndPinCountRoundTrip()
    {
        QFETCH(quint32, id);
        QFETCH(int, mountIndex);
        QFETCH(int, pins);
        QFETCH(int, storedMount);
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        TfrmCaseEdit *card = b.Card(1011, id);
        QCOMPARE(card->MountTypeBox()->count(), 5);
        QCOMPARE(card->MountTypeBox()->itemText(0), QString());
        // A negative index leaves the combo as the card opened it and checks that it shows the
        // empty entry.
        if (mountIndex < 0)
            QCOMPARE(card->MountTypeBox()->currentIndex(), 0);
        else
            card->MountTypeBox()->setCurrentIndex(mountIndex);
        card->PinCountEdit()->setValue(pins);
        card->DescriptionEdit()->setPlainText(QStringLiteral("saved"));
        QVERIFY(card->SaveItem());
        // Rows returns the single value of the query here, the stored mount type.
        QCOMPARE(b.Rows(QStringLiteral("SELECT V_MOUNTTYPE FROM T_CASE WHERE DBID = 1011 AND ID = %1").arg(id)),
                 storedMount);
        card->ForciblyCloseItem();
        // Reopening the card checks the values read back from the database, not those left in the
        // widgets.
        card = b.Card(1011, id);
        QCOMPARE(card->MountTypeBox()->currentIndex(), storedMount);
        QCOMPARE(card->PinCountEdit()->value(), pins);
        // The cast matches the quint16 type of PinCount. 65535 still fits.
        QCOMPARE(card->Case().PinCount(), quint16(pins));
        frame->SelectRecord(1011, id);
        QCOMPARE(frame->ListView()->currentIndex().siblingAtColumn(2).data().toString(), QString::number(pins));
        card->ForciblyCloseItem();
    }

    void pinCountCannotBeTypedPastTheRange()
    {
        TBook b;
        TfrmCaseEdit *card = b.Card(1011, 1);
        QSpinBox *pins = card->PinCountEdit();
        QCOMPARE(pins->maximum(), 65535);
        // With all text selected, typing replaces 6553. Keying "655359" one digit at a time would
        // pass 65535 at the last digit, and the spin box must not accept that value.
        pins->setValue(6553);
        pins->setFocus();
        pins->selectAll();
        QTest::keyClicks(pins, QStringLiteral("655359"));
        QVERIFY(pins->value() <= 65535);
        card->ForciblyCloseItem();
    }

    void fitSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("fitted");
        // Sizes scale by one factor so that the larger side becomes at most 300, with halves
        // rounded to even. 600x5 gives 300x2.5, so 2. 7x600 gives 3.5x300, so 4. 3000x1 gives
        // 300x0.1, which is raised to 1.
        QTest::newRow("fits") << QSize(300, 120) << QSize(300, 120);
        QTest::newRow("square") << QSize(301, 301) << QSize(300, 300);
        QTest::newRow("wide") << QSize(600, 400) << QSize(300, 200);
        QTest::newRow("2.5 goes down to even") << QSize(600, 5) << QSize(300, 2);
        QTest::newRow("3.5 goes up to even") << QSize(7, 600) << QSize(4, 300);
        QTest::newRow("never below 1") << QSize(3000, 1) << QSize(300, 1);
    }
    void fitSize()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, fitted);
        QCOMPARE(KVPictureFitSize(size), fitted);
    }

    void pictureLoadedFromAFile_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<bool>("unchanged");
        // Only a JPEG within 300 on both sides is stored byte for byte. Larger ones are rescaled:
        // 301x1000 scales by 0.3 to 90.3x300, so 90x300.
        QTest::newRow("wide JPEG") << "jpg" << QSize(600, 400) << QSize(300, 200) << false;
        QTest::newRow("small JPEG") << "jpg" << QSize(200, 250) << QSize(200, 250) << true;
        QTest::newRow("square JPEG") << "jpg" << QSize(450, 450) << QSize(300, 300) << false;
        QTest::newRow("tall JPEG") << "jpg" << QSize(301, 1000) << QSize(90, 300) << false;
        // Other formats are re-encoded: the column holds JPEG.
        QTest::newRow("PNG with transparency") << "png" << QSize(120, 80) << QSize(120, 80) << false;
    }
    void pictureLoadedFromAFile()
    {
        QFETCH(QString, format);
        QFETCH(QSize, size);
        QFETCH(QSize, stored);
        QFETCH(bool, unchanged);
        QByteArray bytes;
        {
            // The buffer lives in its own scope, so it is closed before the bytes are written to a
            // file.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(TestImage(size, format == QLatin1String("png")).save(&buffer, format.toLatin1().constData()));
        }
        const QString file = WriteFile(QStringLiteral(".") + format, bytes);
        TBook b;
        TfrmCaseEdit *card = b.Card(1011, 1);
        // Case 1 has no stored picture, and the view is turned on so that the area takes part.
        QVERIFY(!card->ImageLoaded());
        QVERIFY(!card->EnableView());
        card->SetEnableView(true);
        // The queued name answers the open-file dialog that LoadFromFile shows.
        b.C.Messages.QueueFileName(file);
        QVERIFY(card->PictureArea()->LoadFromFile());
        QVERIFY(card->ModifedData());
        QVERIFY(card->PictureArea()->HasPicture());
        QVERIFY(card->SaveItem());
        const QByteArray saved = StoredImage(b.File, 1);
        // Bytes match only when the file passes through untouched. Rescaled or re-encoded pictures
        // differ.
        QCOMPARE(saved == bytes, unchanged);
        const QImage image = KVReadJpeg(saved);
        QCOMPARE(image.size(), stored);
        if (format == QLatin1String("png")) // transparent parts turn white
            QCOMPARE(QColor(image.pixel(stored.width() - 10, 10)).lightness() > 240, true);
        // A successful load and save shows no message.
        QCOMPARE(b.C.Messages.Count(), 0);
        card->ForciblyCloseItem();
    }

    void largeStoredPictureIsShownScaledToFit()
    {
        TBook b;
        // 800x400 exceeds the 300 box. This checks how the card shows a picture stored outside it.
        const QByteArray bytes = Jpeg(QSize(800, 400));
        StoreImage(b.File, 2, bytes);
        TfrmCaseEdit *card = b.Card(1011, 2);
        TKVPictureArea *area = card->PictureArea();
        QVERIFY(card->ImageLoaded());
        QVERIFY(card->EnableView());
        QVERIFY(card->ViewAction()->isChecked());
        // The area has a fixed size, and the picture is scaled to nearly its full contents width.
        // Its 2:1 shape is kept within 2 pixels of rounding.
        QCOMPARE(area->size(), QSize(361, 308));
        const QRect shown = area->PictureRect();
        QVERIFY(area->contentsRect().contains(shown));
        QVERIFY(shown.width() < 800 && shown.width() >= area->contentsRect().width() - 6);
        QVERIFY(qAbs(shown.width() - 2 * shown.height()) <= 2);
        // Saving other fields keeps the stored bytes as they were.
        card->TypeNameEdit()->setText(QStringLiteral("SOIC-14N"));
        QVERIFY(card->SaveItem());
        // Saving other fields must not re-encode or rescale a picture already stored.
        QCOMPARE(StoredImage(b.File, 2), bytes);
        card->ForciblyCloseItem();
    }

    void unreadableStoredPictureKeepsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a picture") << QByteArray("not a picture at all");
        // The first 40 bytes of a JPEG are a header without image data.
        QTest::newRow("truncated JPEG") << Jpeg(QSize(64, 64)).left(40);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        TestImage(QSize(20, 20)).save(&buffer, "PNG");
        // A valid PNG counts as unreadable too, since the card expects the column to hold JPEG.
        QTest::newRow("PNG") << png;
    }
    void unreadableStoredPictureKeepsItsBytes()
    {
        QFETCH(QByteArray, bytes);
        TBook b;
        StoreImage(b.File, 1, bytes);
        TfrmCaseEdit *card = b.Card(1011, 1);
        QVERIFY(card);
        // Opening such a record gives exactly one warning, and the card still opens.
        QCOMPARE(b.C.Messages.Count(), 1);
        QCOMPARE(b.C.Messages.Last().Type, mtWarning);
        QCOMPARE(b.C.Messages.Last().Text, TfrmCaseEdit::UnreadablePictureText());
        QVERIFY(!card->PictureArea()->HasPicture());
        QVERIFY(!card->ImageLoaded());
        // Failing to read the picture is not a change to the record.
        QVERIFY(!card->ModifedData());
        // There is no picture to write out, so saving to a file is disabled.
        QVERIFY(!card->PictureArea()->SaveToFileAction()->isEnabled());
        card->DescriptionEdit()->setPlainText(QStringLiteral("other field"));
        QVERIFY(card->SaveItem());
        // An unreadable picture is kept as stored when other fields are saved, and no second
        // message appears.
        QCOMPARE(StoredImage(b.File, 1), bytes);
        QCOMPARE(b.C.Messages.Count(), 1);
        // Deleting the picture removes the bytes.
        QVERIFY(card->PictureArea()->DeletePicture());
        QVERIFY(card->SaveItem());
        QVERIFY(KVConnTest::Scalar(b.File, QStringLiteral("SELECT B_IMAGE FROM T_CASE WHERE DBID = 1011 AND ID = 1"))
                    .isNull());
        card->ForciblyCloseItem();
    }

    void deletingThePictureClearsIt()
    {
        TBook b;
        StoreImage(b.File, 3, Jpeg(QSize(100, 100)));
        TfrmCaseEdit *card = b.Card(1011, 3);
        TKVPictureArea *area = card->PictureArea();
        QVERIFY(area->HasPicture());
        // The card must be shown and the area focused for the Delete key to reach the area.
        card->show();
        area->setFocus();
        QTest::keyClick(area, Qt::Key_Delete);
        QVERIFY(!area->HasPicture());
        QVERIFY(area->Data().isNull());
        QVERIFY(card->ModifedData());
        // A trailing " *" in the title marks unsaved changes.
        QVERIFY(card->windowTitle().endsWith(QStringLiteral(" *")));
        QVERIFY(card->SaveItem());
        QVERIFY(KVConnTest::Scalar(b.File, QStringLiteral("SELECT B_IMAGE FROM T_CASE WHERE DBID = 1011 AND ID = 3"))
                    .isNull());
        card->ForciblyCloseItem();
    }

    void hideImageHidesThePictureAtOpening_data()
    {
        QTest::addColumn<bool>("hideImage");
        QTest::newRow("HideImage on") << true;
        QTest::newRow("HideImage off") << false;
    }
    void hideImageHidesThePictureAtOpening()
    {
        QFETCH(bool, hideImage);
        TBook b;
        b.C.Dm->Options().HideImage = hideImage;
        // The picture is stored before the card opens, so HideImage decides its state at opening.
        StoreImage(b.File, 1, Jpeg(QSize(200, 150)));
        TfrmCaseEdit *card = b.Card(1011, 1);
        card->show();
        QVERIFY(card->ImageLoaded());
        QCOMPARE(card->EnableView(), !hideImage);
        QCOMPARE(card->ViewAction()->isChecked(), !hideImage);
        QCOMPARE(card->PictureArea()->isVisible(), !hideImage);
        // The card ends 9 pixels below the picture area while it is shown,
        // else 9 pixels below the mount type list.
        const auto bottom = [card](QWidget *AWidget) { return AWidget->mapTo(card, QPoint(0, AWidget->height())).y(); };
        // The cast gives both ternary branches one QWidget type.
        QWidget *last = hideImage ? static_cast<QWidget *>(card->MountTypeBox()) : card->PictureArea();
        QCOMPARE(card->height(), bottom(last) + 9);
        // "Вн. вид" toggles the area and the card's height follows it.
        card->ViewAction()->trigger();
        QCOMPARE(card->EnableView(), hideImage);
        QCOMPARE(card->PictureArea()->isVisible(), hideImage);
        last = hideImage ? static_cast<QWidget *>(card->PictureArea()) : card->MountTypeBox();
        QCOMPARE(card->height(), bottom(last) + 9);
        // Toggling the view is not a change to the record.
        QVERIFY(!card->ModifedData());
        card->ForciblyCloseItem();
    }

    void pictureIsSavedToAFile()
    {
        TBook b;
        const QByteArray bytes = Jpeg(QSize(120, 90));
        StoreImage(b.File, 1, bytes);
        TfrmCaseEdit *card = b.Card(1011, 1);
        const QString named = KVTest::TempPath(QStringLiteral("saved"), QStringLiteral(".jpg"));
        b.C.Messages.QueueFileName(named);
        // The queued name answers the save-file dialog.
        QVERIFY(card->PictureArea()->SaveToFile());
        QCOMPARE(ReadFile(named), bytes);
        // A name without an extension gets ".jpg".
        const QString bare = KVTest::TempPath(QStringLiteral("bare"), QString());
        b.C.Messages.QueueFileName(bare);
        QVERIFY(card->PictureArea()->SaveToFile());
        QCOMPARE(ReadFile(bare + QStringLiteral(".jpg")), bytes);
        QVERIFY(!card->ModifedData());
        // A folder that cannot be written is reported.
        const QString nowhere = QDir(KVTest::TempPath(QStringLiteral("missing"), QString())).filePath(QStringLiteral("x.jpg"));
        b.C.Messages.QueueFileName(nowhere);
        QVERIFY(!card->PictureArea()->SaveToFile());
        QCOMPARE(b.C.Messages.Last().Type, mtError);
        QCOMPARE(b.C.Messages.Last().Text,
                 QStringLiteral("Не удалось создать файл %1: нет такого файла или папки").arg(nowhere));
        // A full disk leaves a picture file saved before as it was.
        {
            // While full lives, writes fail as on a full disk, as the message checked below shows.
            KVTest::TWriteLimit full(100);
            b.C.Messages.QueueFileName(named);
            QVERIFY(!card->PictureArea()->SaveToFile());
        }
        QCOMPARE(b.C.Messages.Last().Text,
                 QStringLiteral("Не удалось записать файл %1: на диске нет свободного места").arg(named));
        // The failed save leaves the file written at the start with its earlier bytes.
        QCOMPARE(ReadFile(named), bytes);
        card->ForciblyCloseItem();
    }

    void aFileThatIsNoPictureIsRefused()
    {
        TBook b;
        const QByteArray bytes = Jpeg(QSize(50, 50));
        StoreImage(b.File, 1, bytes);
        TfrmCaseEdit *card = b.Card(1011, 1);
        b.C.Messages.QueueFileName(WriteFile(QStringLiteral(".jpg"), QByteArray("plain text, not a picture")));
        // The refused file leaves the stored picture in place and the card unmodified.
        QVERIFY(!card->PictureArea()->LoadFromFile());
        QCOMPARE(b.C.Messages.Count(), 1);
        QCOMPARE(b.C.Messages.Last().Type, mtError);
        QVERIFY(b.C.Messages.Last().Text.contains(QStringLiteral("не является изображением")));
        QCOMPARE(card->PictureArea()->Data(), bytes);
        QVERIFY(!card->ModifedData());
        // Cancelling the dialog changes nothing either.
        QVERIFY(!card->PictureArea()->LoadFromFile());
        QCOMPARE(b.C.Messages.Count(), 1);
        card->ForciblyCloseItem();
    }

    void newAndCopiedCards()
    {
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        const QByteArray bytes = Jpeg(QSize(60, 40));
        StoreImage(b.File, 3, bytes);
        // A copy takes the picture along.
        TfrmCaseEdit *copy = b.Card(1011, 3, true);
        QCOMPARE(copy->windowTitle(), QStringLiteral("Новый корпус"));
        QCOMPARE(copy->TypeNameEdit()->text(), QStringLiteral("TQFP-100"));
        copy->TypeNameEdit()->setText(QStringLiteral("TQFP-100 copy"));
        QVERIFY(copy->SaveItem());
        // After saving, Id gives the copy's new ID, and the copy's row holds the same picture
        // bytes.
        QCOMPARE(StoredImage(b.File, copy->Id()), bytes);
        QVERIFY(Captions(*frame).contains(QStringLiteral("TQFP-100 copy")));
        copy->ForciblyCloseItem();
        // A new card starts without a picture.
        TfrmCaseEdit *card = b.Card(0, 0);
        QCOMPARE(card->TypeNameEdit()->text(), QStringLiteral("Новый корпус"));
        // The default name starts selected, so typing replaces it.
        QCOMPARE(card->TypeNameEdit()->selectedText(), QStringLiteral("Новый корпус"));
        QVERIFY(!card->PictureArea()->HasData());
        QVERIFY(card->SaveItem());
        // A new card saved without a picture stores NULL, not an empty blob.
        QVERIFY(KVConnTest::Scalar(b.File, QStringLiteral("SELECT B_IMAGE FROM T_CASE WHERE S_TYPENAME = 'Новый корпус'"))
                    .isNull());
        card->ForciblyCloseItem();
    }

    void deletingACaseChecksElementTypes_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("used") << 2u << false;
        QTest::newRow("free") << 1u << true;
    }
    void deletingACaseChecksElementTypes()
    {
        QFETCH(quint32, id);
        QFETCH(bool, deleted);
        TBook b;
        T_frmBook *frame = b.Open()->Frame();
        // QPointer becomes null if the card is destroyed when its record is deleted.
        QPointer<TfrmCaseEdit> card = b.Card(1011, id);
        frame->SelectRecord(1011, id);
        // The queued answer confirms the deletion question.
        b.C.Messages.QueueAnswer(mbYes);
        frame->DeleteItem();
        QCOMPARE(b.Rows(QStringLiteral("SELECT COUNT(*) FROM T_CASE")), deleted ? 3 : 4);
        QCOMPARE(frame->ShownCount(), deleted ? 3 : 4);
        // A free case ends with a warning message, and one used by an element type ends with an
        // error.
        QCOMPARE(b.C.Messages.Last().Type, deleted ? mtWarning : mtError);
        // An open card of a deleted record is destroyed or hidden. A refused deletion leaves it
        // visible.
        QCOMPARE(card.isNull() || !card->isVisible(), deleted);
        if (card)
            card->ForciblyCloseItem();
    }

    void readOnlyCardRefusesPictureChanges()
    {
        TBook b;
        // Read-only is forced before the card opens.
        b.C.Dm->Options().ReadOnlyInForce = true;
        StoreImage(b.File, 1, Jpeg(QSize(40, 40)));
        TfrmCaseEdit *card = b.Card(1011, 1);
        QVERIFY(card->ReadOnly());
        QVERIFY(!card->PictureArea()->LoadAction()->isEnabled());
        QVERIFY(!card->PictureArea()->DeleteAction()->isEnabled());
        // Saving to a file stays enabled, since it does not change the record.
        QVERIFY(card->PictureArea()->SaveToFileAction()->isEnabled());
        // Deleting the picture is refused and the picture stays.
        QVERIFY(!card->PictureArea()->DeletePicture());
        QVERIFY(card->PictureArea()->HasPicture());
        card->ForciblyCloseItem();
    }
};

// QTEST_MAIN supplies main and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGuiCasesBook)
#include "test_gui_casesbook.moc"

#include "books/PictureArea.h"
#include "books/core/CaseBook.h"
#include "books/core/MakerBook.h"
#include "books/core/Picture.h"
#include "books/frmBookWindow.h"
#include "books/frmMaker.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/frmElementType.h"
#include "catalogue/frmElementTypeEdit.h"
#include "core/Options.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"
#include "tests/catalogue/ElementTypeTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace KVBookTest;
using namespace KVElementTypeTest;

namespace {

QImage TestImage(const QSize &ASize)
{
    QImage image(ASize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkBlue, 4));
    painter.drawRect(image.rect().adjusted(2, 2, -3, -3));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    return image;
}

QString WriteJpegFile(const QSize &ASize)
{
    const QString name = KVTest::TempPath(QStringLiteral("picture"), QStringLiteral(".jpg"));
    QFile file(name);
    const QByteArray data = KVEncodeJpeg(TestImage(ASize));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("Cannot write %s", qPrintable(name));
    return name;
}

QByteArray StoredImage(const QString &AFile, quint32 ADBId, quint32 AId)
{
    return KVConnTest::Scalar(AFile, QStringLiteral("SELECT B_IMAGE FROM T_ELEMENT_TYPE WHERE DBID = %1 AND ID = %2")
                                         .arg(ADBId)
                                         .arg(AId))
        .toByteArray();
}

struct TCards : TBookFixture
{
    explicit TCards(const QString &AFile = NewSmallCatalogue()) : TBookFixture(AFile)
    {
        C.Dm->Options().HideImage = false;
    }

    TfrmElementTypeEdit *Card(quint32 ADBId, quint32 AId, bool ACopy = false)
    {
        return qobject_cast<TfrmElementTypeEdit *>(KVOpenElementTypeCard(Host, ADBId, AId, ACopy));
    }
    // The one open card that edits a record not stored yet.
    TfrmElementTypeEdit *NewCard()
    {
        TfrmElementTypeEdit *found = nullptr;
        for (QWidget *window : Host.Registry().WindowsOfKind(KVElementTypeCardKind())) {
            auto *card = qobject_cast<TfrmElementTypeEdit *>(window);
            if (card && card->Id() == 0) {
                if (found)
                    qFatal("more than one new card");
                found = card;
            }
        }
        return found;
    }
    // Loads the picture file into the card's picture area as the user does.
    void LoadPicture(TfrmElementTypeEdit *ACard, const QString &AFileName)
    {
        C.Messages.QueueFileName(AFileName);
        QVERIFY(ACard->PictureArea()->LoadFromFile());
    }
};

// Picks the record in the next select dialog, which AOpen brings up.
void ChooseInDialog(quint32 ADBId, quint32 AId, const std::function<void()> &AOpen)
{
    AnswerModal<TfrmSelectBook>([ADBId, AId](TfrmSelectBook *ADialog) {
        ADialog->Frame()->SelectRecord(ADBId, AId);
        ADialog->Buttons()->AcceptButton()->click();
    });
    AOpen();
}

} // namespace

// The element type editor opened from the element type lists and on its
// own: presets, saving into the open lists, the picture, copies, and the
// windows that close it.
class TestGuiElementTypeEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallCatalogueServices();
    }

    // On the demonstration database: a new element type added from a class
    // list starts in that class and lands in the list when saved; an
    // element type opened from the list and renamed is renamed there.
    void addAndEditFromClassList()
    {
        TCards f(NewDemoDatabase());
        const quint32 classId = KVConnTest::Scalar(f.File, QStringLiteral("SELECT FIRST 1 CLASSID FROM T_ELEMENT_TYPE "
                                                                         "WHERE CLASSDBID = 1000 ORDER BY ID"))
                                    .toUInt();
        const QString className =
            KVConnTest::Scalar(f.File, QStringLiteral("SELECT S_NAME FROM T_CLASS WHERE DBID = 1000 AND ID = %1")
                                           .arg(classId))
                .toString();
        auto *window = qobject_cast<TfrmElementType *>(KVOpenElementTypesByClass(f.Host, 1000, classId, false));
        QVERIFY(window);
        T_frmElementType *frame = window->ElementTypeFrame();
        const int shown = frame->ShownCount();
        QVERIFY(shown > 0);

        frame->NewItem();
        TfrmElementTypeEdit *card = f.NewCard();
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), QStringLiteral("Новый тип элемента"));
        QCOMPARE(card->TypeNameEdit()->text(), QStringLiteral("Новый тип элемента"));
        QCOMPARE(card->TypeNameEdit()->selectedText(), QStringLiteral("Новый тип элемента"));
        QCOMPARE(card->ClassEdit()->text(), className);
        QCOMPARE(card->ETClassId(), classId);
        QVERIFY(!card->CopyAction()->isEnabled());
        QVERIFY(!card->InfoAction()->isEnabled());
        QVERIFY(!card->EnableView());
        card->TypeNameEdit()->setText(QStringLiteral("КТ-ТЕСТ"));
        card->MarkingEdit()->setText(QStringLiteral("T1"));
        QCOMPARE(card->windowTitle(), QStringLiteral("Новый тип элемента *"));
        QVERIFY(card->SaveItem());
        QVERIFY(card->Id() != 0);
        QCOMPARE(card->windowTitle(), QStringLiteral("КТ-ТЕСТ"));
        QVERIFY(card->CopyAction()->isEnabled());
        QVERIFY(card->InfoAction()->isEnabled());
        QCOMPARE(frame->ShownCount(), shown + 1);
        QVERIFY(Captions(*frame).contains(QStringLiteral("КТ-ТЕСТ")));
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE S_TYPENAME = 'КТ-ТЕСТ' AND "
                                       "S_MARKING = 'T1' AND CLASSDBID = 1000 AND CLASSID = %1")
                            .arg(classId)),
                 1);
        card->ForciblyCloseItem();

        // Editing a demonstration record needs the right to change records
        // of other databases.
        f.C.Dm->Options().NSIMod = true;
        const quint32 editId =
            KVConnTest::Scalar(f.File, QStringLiteral("SELECT FIRST 1 ID FROM T_ELEMENT_TYPE WHERE CLASSDBID = 1000 "
                                                      "AND CLASSID = %1 AND DBID = 1000 ORDER BY ID")
                                           .arg(classId))
                .toUInt();
        frame->SelectRecord(1000, editId);
        frame->OpenItem();
        TfrmElementTypeEdit *edit = qobject_cast<TfrmElementTypeEdit *>(
            f.Host.Registry().Activate({KVElementTypeCardKind(), 0, TKVWindowKey::CatalogueOwner(1000, editId)}));
        QVERIFY(edit);
        QVERIFY(!edit->ReadOnly());
        QCOMPARE(edit->ClassEdit()->text(), className);
        edit->TypeNameEdit()->setText(QStringLiteral("ПЕРЕИМЕНОВАН"));
        QVERIFY(edit->SaveItem());
        QVERIFY(Captions(*frame).contains(QStringLiteral("ПЕРЕИМЕНОВАН")));
        QCOMPARE(frame->ShownCount(), shown + 1);
        QCOMPARE(KVConnTest::Scalar(f.File, QStringLiteral("SELECT S_TYPENAME FROM T_ELEMENT_TYPE WHERE DBID = 1000 "
                                                            "AND ID = %1")
                                                .arg(editId))
                     .toString(),
                 QStringLiteral("ПЕРЕИМЕНОВАН"));
        QCOMPARE(f.C.Messages.Count(), 0);
        edit->ForciblyCloseItem();
    }

    // From a maker's list the maker is preset; without a class nothing is
    // saved and the class input gets the focus, without a message.
    void makerPresetAndClassRequired()
    {
        TCards f;
        auto *window = qobject_cast<TfrmElementType *>(KVOpenElementTypesByMaker(f.Host, 1011, 1));
        QVERIFY(window);
        window->ElementTypeFrame()->NewItem();
        TfrmElementTypeEdit *card = f.NewCard();
        QVERIFY(card);
        QCOMPARE(card->MakerEdit()->text(), QStringLiteral("Maker One"));
        QCOMPARE(card->ClassEdit()->text(), QString());
        card->TypeNameEdit()->setText(QStringLiteral("NOCLASS"));
        QVERIFY(!card->SaveItem());
        QVERIFY(card->ModifedData());
        QCOMPARE(card->focusWidget(), static_cast<QWidget *>(card->ClassEdit()));
        QCOMPARE(f.C.Messages.Count(), 0);
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE S_TYPENAME = 'NOCLASS'")), 0);

        // Del clears a reference of the card.
        QTest::keyClick(card->MakerEdit(), Qt::Key_Delete);
        QCOMPARE(card->MakerId(), 0u);
        QCOMPARE(card->MakerEdit()->text(), QString());
        card->ForciblyCloseItem();
    }

    // A loaded picture larger than 300 pixels is stored scaled to fit; a
    // smaller one as it is.
    void loadedPictureIsStoredScaled_data()
    {
        QTest::addColumn<QSize>("loaded");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("600x400") << QSize(600, 400) << QSize(300, 200);
        QTest::newRow("250x250") << QSize(250, 250) << QSize(250, 250);
        QTest::newRow("500x500") << QSize(500, 500) << QSize(300, 300);
        QTest::newRow("301x100") << QSize(301, 100) << QSize(300, 100);
    }
    void loadedPictureIsStoredScaled()
    {
        QFETCH(QSize, loaded);
        QFETCH(QSize, stored);
        TCards f;
        TfrmElementTypeEdit *card = f.Card(1011, 2);
        QVERIFY(card);
        QVERIFY(!card->ImageLoaded());
        f.LoadPicture(card, WriteJpegFile(loaded));
        QVERIFY(card->ModifedData());
        QVERIFY(card->SaveItem());
        QCOMPARE(KVReadJpeg(StoredImage(f.File, 1011, 2)).size(), stored);
        card->ForciblyCloseItem();
    }

    // "Копия" opens a new card with every value of the source, the picture
    // included, which is saved as a new row; the source stays.
    void copyWithPictureSavesNewRow()
    {
        TCards f;
        TfrmElementTypeEdit *card = f.Card(1011, 1);
        QVERIFY(card);
        f.LoadPicture(card, WriteJpegFile(QSize(120, 80)));
        card->DataSheetEdit()->setText(QStringLiteral("http://example.com/bc547.pdf"));
        QVERIFY(card->SaveItem());
        const QByteArray picture = StoredImage(f.File, 1011, 1);
        QVERIFY(!picture.isEmpty());
        const int rows = f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE"));

        card->CopyAction()->trigger();
        TfrmElementTypeEdit *copy = f.NewCard();
        QVERIFY(copy);
        QCOMPARE(copy->windowTitle(), QStringLiteral("Новый тип элемента"));
        QCOMPARE(copy->TypeNameEdit()->text(), QStringLiteral("BC547"));
        QCOMPARE(copy->MarkingEdit()->text(), QStringLiteral("C547"));
        QCOMPARE(copy->ClassEdit()->text(), QStringLiteral("Транзисторы"));
        QCOMPARE(copy->CaseEdit()->text(), QStringLiteral("TO-92"));
        QCOMPARE(copy->MakerEdit()->text(), QStringLiteral("Maker One"));
        QCOMPARE(copy->DataSheetEdit()->text(), QStringLiteral("http://example.com/bc547.pdf"));
        QVERIFY(copy->PictureArea()->HasPicture());
        QVERIFY(copy->EnableView());
        QVERIFY(copy->SaveItem());
        QVERIFY(copy->Id() != 0 && copy->Id() != 1);
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE")), rows + 1);
        QCOMPARE(StoredImage(f.File, copy->DBId(), copy->Id()), picture);
        QCOMPARE(StoredImage(f.File, 1011, 1), picture);
        copy->ForciblyCloseItem();
        card->ForciblyCloseItem();
    }

    // With HideImage the card of an element type with a picture opens with
    // the picture area hidden; "Вн. вид" shows it and makes the card taller.
    void hideImageAndView()
    {
        TCards f;
        TfrmElementTypeEdit *card = f.Card(1011, 3);
        f.LoadPicture(card, WriteJpegFile(QSize(200, 150)));
        QVERIFY(card->SaveItem());
        card->ForciblyCloseItem();

        f.C.Dm->Options().HideImage = true;
        card = f.Card(1011, 3);
        QVERIFY(card->ImageLoaded());
        QVERIFY(!card->EnableView());
        QVERIFY(!card->ViewAction()->isChecked());
        const int closedHeight = card->height();
        card->ViewAction()->trigger();
        QVERIFY(card->EnableView());
        QVERIFY(card->PictureArea()->isVisible());
        QVERIFY(card->height() >= closedHeight + card->PictureArea()->height());
        card->ViewAction()->trigger();
        QCOMPARE(card->height(), closedHeight);
        // Del on the picture area clears it and marks the card modified.
        card->PictureArea()->setFocus();
        QTest::keyClick(card->PictureArea(), Qt::Key_Delete);
        QVERIFY(!card->PictureArea()->HasPicture());
        QVERIFY(card->ModifedData());
        QVERIFY(card->SaveItem());
        QVERIFY(StoredImage(f.File, 1011, 3).isNull());
        card->ForciblyCloseItem();
    }

    // Deleting the element type from its list closes its card without a
    // question; a card also depends on its case and maker.
    void deletingTheRecordClosesTheCard()
    {
        TCards f;
        QPointer<TfrmElementTypeEdit> card = f.Card(1011, 5);
        QVERIFY(card);
        card->TypeNameEdit()->setText(QStringLiteral("unsaved"));
        auto *window = qobject_cast<TfrmElementType *>(KVOpenElementTypesByClass(f.Host, 1011, 1, false));
        T_frmElementType *frame = window->ElementTypeFrame();
        frame->SelectRecord(1011, 5);
        f.C.Messages.QueueAnswer(mbYes);
        frame->DeleteItem();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!card);
        QCOMPARE(MessageTexts(f.C.Messages), QStringList{KVBookText::DeleteQuestion()});

        TfrmElementTypeEdit *other = f.Card(1011, 1);
        QVERIFY(other->DependsOnRecord(TKVMakerBookData::Kind(), 1011, 1));
        QVERIFY(other->DependsOnRecord(TKVCaseBookData::Kind(), 1011, 1));
        QVERIFY(!other->DependsOnRecord(TKVMakerBookData::Kind(), 1011, 2));
        other->ForciblyCloseItem();
    }

    // The choosers put the chosen record into the card; a record of a
    // database the element type may not refer to is warned about and kept.
    void choosingReferences()
    {
        TCards f;
        KVConnTest::Execute(f.File, {QStringLiteral("INSERT INTO T_CASE (DBID, ID, S_TYPENAME) VALUES (1000, 5, 'DEMO')"),
                                     QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME) VALUES (1011, 2, 'Maker Two')")});
        TfrmElementTypeEdit *card = f.Card(1011, 1);
        QVERIFY(card);
        ChooseInDialog(1011, 2, [card] { QTest::keyClick(card->ClassEdit(), Qt::Key_Return); });
        QCOMPARE(card->ClassEdit()->text(), QStringLiteral("Резисторы"));
        QCOMPARE(card->ETClassId(), 2u);
        QVERIFY(card->ModifedData());
        ChooseInDialog(1011, 2, [card] { card->ChooseMakerButton()->click(); });
        QCOMPARE(card->MakerEdit()->text(), QStringLiteral("Maker Two"));
        QCOMPARE(f.C.Messages.Count(), 0);

        ChooseInDialog(1000, 5, [card] { card->ChooseCaseButton()->click(); });
        QCOMPARE(MessageTexts(f.C.Messages), QStringList{QStringLiteral("Недопустимый базовый объект")});
        QCOMPARE(f.C.Messages.Last().Type, mtWarning);
        QCOMPARE(card->CaseEdit()->text(), QStringLiteral("DEMO"));

        // Every open element type list hears of the save: the old class's
        // list loses the row, the new class's list and the maker's gain it.
        f.C.Dm->Options().ParamRebinding = twNever;
        auto *oldClass = qobject_cast<TfrmElementType *>(KVOpenElementTypesByClass(f.Host, 1011, 1, true));
        auto *newClass = qobject_cast<TfrmElementType *>(KVOpenElementTypesByClass(f.Host, 1011, 2, false));
        auto *maker = qobject_cast<TfrmElementType *>(KVOpenElementTypesByMaker(f.Host, 1011, 2));
        QVERIFY(oldClass && newClass && maker);
        QVERIFY(Captions(*oldClass->ElementTypeFrame()).contains(QStringLiteral("BC547")));
        QCOMPARE(Captions(*newClass->ElementTypeFrame()), SL({"R1"}));
        QCOMPARE(Captions(*maker->ElementTypeFrame()), QStringList());
        QVERIFY(card->SaveItem());
        QVERIFY(!Captions(*oldClass->ElementTypeFrame()).contains(QStringLiteral("BC547")));
        QCOMPARE(Captions(*newClass->ElementTypeFrame()), SL({"R1", "BC547"}));
        QCOMPARE(Captions(*maker->ElementTypeFrame()), SL({"BC547"}));
        QCOMPARE(f.C.Messages.Count(), 1);
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE ID = 1 AND CLASSID = 2 AND "
                                       "CASEDBID = 1000 AND CASEID = 5 AND MAKERID = 2")),
                 1);
        card->ForciblyCloseItem();
    }

    // A base-level element type without BLIMod is only shown: choosers,
    // clearing, picture loading and saving are refused.
    void baseLevelRecordIsReadOnly()
    {
        TCards f;
        KVConnTest::Execute(f.File, {QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, MAKERDBID, "
                                                    "MAKERID, S_TYPENAME) VALUES (0, 1, 1011, 1, 1011, 1, 'BASE')")});
        TfrmElementTypeEdit *card = f.Card(0, 1);
        QVERIFY(card);
        QVERIFY(card->ReadOnly());
        QCOMPARE(card->windowTitle(), QStringLiteral("BASE (только просмотр)"));
        for (QToolButton *button : {card->ChooseClassButton(), card->ChooseCaseButton(), card->ChooseMakerButton()})
            QVERIFY(!button->isEnabled());
        QVERIFY(card->TypeNameEdit()->isReadOnly());
        QVERIFY(!card->SaveAction()->isEnabled());
        QVERIFY(!card->PictureArea()->LoadAction()->isEnabled());
        QTest::keyClick(card->MakerEdit(), Qt::Key_Delete);
        QCOMPARE(card->MakerEdit()->text(), QStringLiteral("Maker One"));
        QVERIFY(!card->ModifedData());
        QVERIFY(!card->SaveItem());
        card->ForciblyCloseItem();
    }

    // An empty "DataSheet" field asks for a file and takes its full path.
    void dataSheetChoosesFile()
    {
        TCards f;
        TfrmElementTypeEdit *card = f.Card(1011, 2);
        const QString pdf = KVTest::TempPath(QStringLiteral("sheet"), QStringLiteral(".pdf"));
        f.C.Messages.QueueFileName(pdf);
        QTest::mouseClick(card->DataSheetButton(), Qt::LeftButton);
        QCOMPARE(card->DataSheetEdit()->text(), QDir::toNativeSeparators(pdf));
        QVERIFY(card->ModifedData());
        QCOMPARE(f.C.Messages.FileRequests().size(), 1);
        QCOMPARE(f.C.Messages.FileRequests().first().Caption, QStringLiteral("Открыть"));
        QCOMPARE(QDir::cleanPath(f.C.Messages.FileRequests().first().Directory),
                 QDir(f.C.Folder).filePath(QStringLiteral("DataSheet")));
        // A filled field is handed to the shell, not asked about again; a
        // file that does not exist is not opened.
        QTest::keyClick(card->DataSheetEdit(), Qt::Key_Return);
        QCOMPARE(f.C.Messages.FileRequests().size(), 1);
        QCOMPARE(f.C.Messages.Count(), 1);
        QCOMPARE(f.C.Messages.Last().Type, mtWarning);
        card->ForciblyCloseItem();
    }
};

QTEST_MAIN(TestGuiElementTypeEdit)
#include "test_gui_elementtypeedit.moc"

#include "widgets/frmButtonRow.h"
#include "books/frmBookWindow.h"
#include "books/frmMaker.h"
#include "tests/books/BookTestSupport.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using namespace KVBookTest;

namespace {

struct TBook : TBookFixture
{
    explicit TBook(const QString &AFile = NewMakersDatabase()) : TBookFixture(AFile) {}
};

// The makers database with ACount more makers, "Завод 1" and on.
QString NewDatabaseWithMakers(int ACount)
{
    const QString file = NewMakersDatabase();
    QStringList statements;
    for (int i = 1; i <= ACount; ++i)
        statements << QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, S_URL, V_FLAG, C_TIMESTAMP) VALUES "
                                     "(1011, %1, 'Завод %2', 'www.zavod%2.example', 0, CURRENT_TIMESTAMP)")
                          .arg(200 + i)
                          .arg(i);
    KVConnTest::Execute(file, statements);
    return file;
}

void Type(QWidget *AWidget, const QString &AText)
{
    QTest::keyClicks(AWidget, AText);
}

// A card-like window: a field with its "…" button, low on the screen and
// at the left, and another field.
struct TCallingWindow
{
    QWidget Window;
    QLineEdit *Other = new QLineEdit(&Window);
    QLineEdit *Field = new QLineEdit(&Window);
    QToolButton *Button = new QToolButton(&Window);

    explicit TCallingWindow(const QPoint &APlace)
    {
        auto *form = new QFormLayout(&Window);
        form->addRow(QStringLiteral("Прочее:"), Other);
        auto *row = new QHBoxLayout;
        row->addWidget(Field);
        row->addWidget(Button);
        form->addRow(QStringLiteral("Производитель:"), row);
        Button->setText(QStringLiteral("…"));
        Window.setGeometry(QRect(APlace, QSize(360, 120)));
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
    }
    QRect FieldRect() const { return QRect(Field->mapToGlobal(QPoint(0, 0)), Field->size()); }
};

} // namespace

class TestGuiSelectDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // Enter in the filter line filters and keeps the dialog open; the
    // second Enter takes the single row left.
    void enterFiltersThenTheSecondChooses()
    {
        TBook b;
        TfrmSelectMaker dialog(b.Host, 0, 0);
        dialog.show();
        T_frmBook *frame = dialog.Frame();
        QCOMPARE(dialog.focusWidget(), frame->FilterEdit());
        Type(frame->FilterEdit(), QStringLiteral("cab"));
        QTest::keyClick(frame->FilterEdit(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(Captions(*frame), SL({"cab"}));
        QVERIFY(!frame->SelectedItemDBData().Select);
        QTest::keyClick(frame->FilterEdit(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Result().Id, 3u);
        QCOMPARE(dialog.Result().Name, QStringLiteral("cab"));
    }

    // With several rows left a second Enter chooses nothing; Down steps
    // into the list onto its first row, and Enter there chooses it.
    void severalRowsWaitForTheUsersRow()
    {
        TBook b;
        TfrmSelectMaker dialog(b.Host, 0, 0);
        dialog.show();
        T_frmBook *frame = dialog.Frame();
        Type(frame->FilterEdit(), QStringLiteral("ab"));
        QTest::keyClick(frame->FilterEdit(), Qt::Key_Return);
        QTest::keyClick(frame->FilterEdit(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(frame->ShownCount(), 3);
        QVERIFY(!frame->SelectedItemDBData().Select);
        QTest::keyClick(frame->FilterEdit(), Qt::Key_Down);
        QCOMPARE(dialog.focusWidget(), frame->ListView());
        QVERIFY(frame->SelectedItemDBData().Select);
        QTest::keyClick(frame->ListView(), Qt::Key_Down);
        const TKVSelectedItemDBData chosen = frame->SelectedItemDBData();
        QCOMPARE(chosen.Name, frame->ShownCaption(1));
        QTest::keyClick(frame->ListView(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Result().Id, chosen.Id);
        // A row the user selected is taken by the second Enter of the line
        // too.
        TfrmSelectMaker again(b.Host, 0, 0);
        again.show();
        Type(again.Frame()->FilterEdit(), QStringLiteral("ab"));
        QTest::keyClick(again.Frame()->FilterEdit(), Qt::Key_Return);
        QVERIFY(again.isVisible());
        again.Frame()->SelectRecord(1011, 2);
        QTest::keyClick(again.Frame()->FilterEdit(), Qt::Key_Return);
        QVERIFY(!again.isVisible());
        QCOMPARE(again.Result().Id, 2u);
    }

    // Whatever the user does without selecting a row, the dialog answers
    // no record: the row the list makes current on focus, a preselected
    // record the filter hid, "Выбрать" and Enter with nothing selected.
    void neverAnswersARowNotSelected_data()
    {
        QTest::addColumn<quint32>("preselected");
        QTest::addColumn<QString>("filter");
        QTest::newRow("nothing preselected") << 0u << QString();
        QTest::newRow("preselected, filtered out") << 3u << QStringLiteral("Ба");
    }
    void neverAnswersARowNotSelected()
    {
        QFETCH(quint32, preselected);
        QFETCH(QString, filter);
        TBook b;
        TfrmSelectMaker dialog(b.Host, 1011, preselected);
        dialog.show();
        T_frmBook *frame = dialog.Frame();
        if (!filter.isEmpty()) {
            QVERIFY(frame->SelectedItemDBData().Select);
            frame->SetFilterText(filter);
            QCOMPARE(Captions(*frame), SL({"Базовый"}));
        }
        QVERIFY(!frame->SelectedItemDBData().Select);
        QVERIFY(!dialog.Buttons()->AcceptButton()->isEnabled());
        dialog.Buttons()->AcceptButton()->click();
        QTest::keyClick(&dialog, Qt::Key_Return);
        frame->ListView()->setFocus();
        QTest::keyClick(frame->ListView(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        dialog.accept();
        QVERIFY(!dialog.Result().Select);
        QCOMPARE(dialog.Result().Id, 0u);
    }

    void escapeCancels()
    {
        TBook b;
        TfrmSelectMaker dialog(b.Host, 1011, 3);
        dialog.show();
        Type(dialog.Frame()->FilterEdit(), QStringLiteral("ab"));
        QTest::keyClick(dialog.Frame()->FilterEdit(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.Result().Select);
    }

    // Opened for the first time the dialog shows every column and at least
    // fifteen rows, inside the screen.
    void firstOpenShowsEveryColumnAndFifteenRows()
    {
        TBook b(NewDatabaseWithMakers(40));
        TfrmSelectMaker dialog(b.Host, 0, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeView *list = dialog.Frame()->ListView();
        QVERIFY(list->header()->length() <= list->viewport()->width());
        const int rows = list->viewport()->height() / list->sizeHintForRow(0);
        QVERIFY2(rows >= TfrmSelectBook::KVSelectRows, qPrintable(QString::number(rows)));
        QVERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
    }

    // The dialog opens below the field that called it, at its left edge:
    // the field with the focus, or the field beside the "…" button it was
    // given; above the field when there is no room below; never off the
    // screen.
    void opensBesideTheCallingField_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("focused field, room below") << 20 << false;
        QTest::newRow("button's field, room below") << 20 << true;
        QTest::newRow("focused field, low on the screen") << 640 << false;
    }
    void opensBesideTheCallingField()
    {
        QFETCH(int, top);
        QFETCH(bool, byButton);
        TBook b;
        TCallingWindow caller(QPoint(30, top));
        caller.Field->setFocus();
        QCOMPARE(caller.Window.focusWidget(), caller.Field);
        TfrmSelectMaker dialog(b.Host, 0, 0, &caller.Window);
        if (byButton) {
            caller.Other->setFocus();
            dialog.SetAnchor(caller.Button);
        }
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect field = caller.FieldRect();
        const QRect placed = dialog.frameGeometry();
        const QRect screen = dialog.screen()->availableGeometry();
        QVERIFY(screen.contains(placed));
        QCOMPARE(placed.left(), field.left());
        if (placed.height() <= screen.bottom() - field.bottom())
            QCOMPARE(placed.top(), field.bottom() + 1);
        else
            QCOMPARE(placed.bottom(), field.top() - 1);
    }

    void placeBeside_data()
    {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("below") << QRect(100, 100, 200, 20) << QSize(300, 400) << QPoint(100, 120);
        QTest::newRow("above") << QRect(100, 700, 200, 20) << QSize(300, 400) << QPoint(100, 300);
        QTest::newRow("right edge") << QRect(900, 100, 90, 20) << QSize(300, 400) << QPoint(700, 120);
        QTest::newRow("no room either side")
            << QRect(100, 380, 200, 20) << QSize(300, 500) << QPoint(100, 300);
    }
    void placeBeside()
    {
        QFETCH(QRect, field);
        QFETCH(QSize, size);
        QFETCH(QPoint, place);
        QCOMPARE(KVPlaceBeside(field, size, QRect(0, 0, 1000, 800)), place);
    }
};

QTEST_MAIN(TestGuiSelectDialog)
#include "test_gui_selectdialog.moc"

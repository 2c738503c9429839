#include "books/frmBookWindow.h"
#include "books/frmMaker.h"
#include "tests/books/BookTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace KVBookTest;

namespace {

// The makers database with makers whose names hold "ё" and "Ё".
QString NewDatabaseWithYo()
{
    const QString file = NewMakersDatabase();
    KVConnTest::Execute(
        file, {QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, V_FLAG, C_TIMESTAMP) VALUES "
                              "(1011, 10, 'Ёлочный завод', 0, CURRENT_TIMESTAMP)"),
               QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, V_FLAG, C_TIMESTAMP) VALUES "
                              "(1011, 11, 'Елец', 0, CURRENT_TIMESTAMP)"),
               QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, V_FLAG, C_TIMESTAMP) VALUES "
                              "(1011, 12, 'Счётмаш', 0, CURRENT_TIMESTAMP)")});
    return file;
}

struct TBook : TBookFixture
{
    TBook() : TBookFixture(NewDatabaseWithYo()) {}
    T_frmBook *Open() { return qobject_cast<TfrmBook *>(KVOpenReferenceBook_Makers(Host))->Frame(); }
};

QTimer *Delay(T_frmBook *AFrame)
{
    return AFrame->findChild<QTimer *>(QStringLiteral("FilterDelay"));
}

// Waits for the pause after typing to end (no time is asserted).
void WaitForThePause(T_frmBook *AFrame)
{
    if (AFrame->FilterPending())
        QVERIFY(QSignalSpy(Delay(AFrame), &QTimer::timeout).wait(10000));
}

} // namespace

class TestGuiFilterLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    void typingFiltersAfterAPause()
    {
        TBook b;
        T_frmBook *frame = b.Open();
        const int all = frame->ShownCount();
        QTest::keyClicks(frame->FilterEdit(), QStringLiteral("ca"));
        // Nothing happens on every key; the list follows after the pause.
        QVERIFY(frame->FilterPending());
        QCOMPARE(Delay(frame)->interval(), T_frmBook::KVFilterDelayMs);
        QCOMPARE(frame->ShownCount(), all);
        WaitForThePause(frame);
        QCOMPARE(Captions(*frame), SL({"cab"}));
        QCOMPARE(frame->FilterStr(), QStringLiteral("ca"));
        // The clear button and the filter kind stay.
        frame->FilterEdit()->findChild<QAction *>(QStringLiteral("FilterResetButton"))->trigger();
        QCOMPARE(frame->ShownCount(), all);
        QVERIFY(frame->FilterEdit()->findChild<QAction *>(QStringLiteral("FilterTypeButton")));
    }

    void enterAppliesAtOnce()
    {
        TBook b;
        T_frmBook *frame = b.Open();
        QTest::keyClicks(frame->FilterEdit(), QStringLiteral("ca"));
        QTest::keyClick(frame->FilterEdit(), Qt::Key_Return);
        QVERIFY(!frame->FilterPending());
        QCOMPARE(Captions(*frame), SL({"cab"}));
    }

    // Each step types into the line (or takes a character back) and waits
    // for the list; the steps narrow and widen the filter, so the rows a
    // longer text leaves are taken from those shown and a shorter text
    // brings the others back.
    void followsEveryStep_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::newRow("containing, narrowed and widened")
            << int(ftContaining) << SL({"a", "ab", "abc", "<", "<", "<"})
            << QList<QStringList>{SL({"ABC", "abc", "cab"}), SL({"ABC", "abc", "cab"}), SL({"ABC", "abc"}),
                                  SL({"ABC", "abc", "cab"}), SL({"ABC", "abc", "cab"}),
                                  SL({"ABC", "abc", "cab", "Базовый", "Тематический", "Used", "Ёлочный завод",
                                      "Елец", "Счётмаш"})};
        QTest::newRow("starting, narrowed and widened")
            << int(ftStarting) << SL({"c", "ca", "<", "<"})
            << QList<QStringList>{SL({"cab"}), SL({"cab"}), SL({"cab"}),
                                  SL({"ABC", "abc", "cab", "Базовый", "Тематический", "Used", "Ёлочный завод",
                                      "Елец", "Счётмаш"})};
    }
    void followsEveryStep()
    {
        QFETCH(int, type);
        QFETCH(QStringList, steps);
        QFETCH(QList<QStringList>, shown);
        TBook b;
        T_frmBook *frame = b.Open();
        frame->SetFilterType(TFilterType(type));
        for (int i = 0; i < steps.size(); ++i) {
            if (steps.at(i) == QStringLiteral("<"))
                QTest::keyClick(frame->FilterEdit(), Qt::Key_Backspace);
            else
                QTest::keyClicks(frame->FilterEdit(), steps.at(i).right(1));
            WaitForThePause(frame);
            QStringList captions = Captions(*frame);
            QStringList expected = shown.at(i);
            captions.sort();
            expected.sort();
            QCOMPARE(captions, expected);
        }
    }

    // "ё" and "е" are one letter to the filter, in any case, in what is
    // typed and in the names.
    void yoIsE_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("ел") << QStringLiteral("ел") << SL({"Ёлочный завод", "Елец"});
        QTest::newRow("ЁЛ") << QStringLiteral("ЁЛ") << SL({"Ёлочный завод", "Елец"});
        QTest::newRow("счет") << QStringLiteral("счет") << SL({"Счётмаш"});
        QTest::newRow("СЧЁТ") << QStringLiteral("СЧЁТ") << SL({"Счётмаш"});
    }
    void yoIsE()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        TBook b;
        T_frmBook *frame = b.Open();
        frame->SetFilterText(typed);
        QStringList captions = Captions(*frame);
        captions.sort();
        shown.sort();
        QCOMPARE(captions, shown);
    }

    // A record renamed while filtered: the next narrower filter tests its
    // new name, not the one folded before.
    void aChangedRecordIsFilteredByItsNewName()
    {
        TBook b;
        T_frmBook *frame = b.Open();
        frame->SetFilterText(QStringLiteral("a"));
        KVConnTest::Execute(b.File, {QStringLiteral("UPDATE T_MAKER SET S_NAME = 'Used ab' WHERE DBID = 1011 AND ID = 4")});
        frame->ExternalUpdateItemListByPKey(1011, 4, iatChange);
        frame->SetFilterText(QStringLiteral("ab"));
        QStringList captions = Captions(*frame);
        captions.sort();
        QCOMPARE(captions, SL({"ABC", "Used ab", "abc", "cab"}));
    }
};

QTEST_MAIN(TestGuiFilterLine)
#include "test_gui_filterline.moc"

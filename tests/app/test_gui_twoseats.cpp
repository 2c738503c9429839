// Two seats on one database through the tests' own Firebird server on
// localhost: this process runs the main window (as SYSDBA); the other seat is
// this program started again with --seat, connected through the database
// layer as the server's user KVTEST. Each seat sees what the other wrote once
// it reads again, and a card whose record the other seat changed after the
// card read it asks before overwriting. A server that dies under an edited
// card costs the card nothing: once it is back, a reconnection lets the card
// save.

#include "app/MainBookHost.h"
#include "app/frmMain.h"
#include "books/frmMaker.h"
#include "books/frmMakerEdit.h"
#include "catalogue/frmElementTypeEdit.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "tests/books/BookTestSupport.h"
#include "tests/support/TestServerSupport.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace KVBookTest;

namespace {

// What the other seat does: one statement of its own, bound to the NAME and
// ID it is given. The maker and the element type are those of the makers'
// database (DBID 1011).
struct TSeatAction
{
    const char *Name;
    const char *Sql;
};

const TSeatAction SeatActions[] = {
    {"insert-maker", "INSERT INTO T_MAKER (DBID, ID, S_NAME, V_FLAG, C_TIMESTAMP) "
                     "VALUES (1011, GEN_ID(GEN_T_MAKER_ID, 1), :NAME, 0, :MOMENT)"},
    {"rename-maker", "UPDATE T_MAKER SET S_NAME = :NAME, U_TIMESTAMP = :MOMENT WHERE DBID = 1011 AND ID = :ID"},
    {"rename-type",
     "UPDATE T_ELEMENT_TYPE SET S_TYPENAME = :NAME, U_TIMESTAMP = :MOMENT WHERE DBID = 1011 AND ID = :ID"},
    // These end with 0 when the seat sees a record of that name, 1 when not.
    {"has-maker", "SELECT COUNT(*) FROM T_MAKER WHERE S_NAME = :NAME"},
    {"has-type", "SELECT COUNT(*) FROM T_ELEMENT_TYPE WHERE S_TYPENAME = :NAME"},
};

// The other seat: DATABASE ACTION NAME [ID]. Ends 0 when done, 1 when a
// record looked for is not there, 2 on an error (written to stderr).
int RunSeat(const QStringList &AArguments)
{
    QTextStream err(stderr);
    const TSeatAction *action = nullptr;
    for (const TSeatAction &a : SeatActions)
        if (AArguments.size() >= 3 && AArguments.at(1) == QLatin1String(a.Name))
            action = &a;
    if (!action) {
        err << "usage: --seat DATABASE ACTION NAME [ID]" << Qt::endl;
        return 2;
    }
    KVPrepareEmbeddedEngine();
    try {
        TKVConnection connection;
        connection.Attach(AArguments.at(0), KVServerTest::TestUser(), KVServerTest::TestUserPassword());
        connection.Transaction().Start();
        qint64 count = 1;
        {
            TKVQuery query(connection, QLatin1String(action->Sql));
            query.SetText(QStringLiteral("NAME"), AArguments.at(2));
            if (query.HasParam(QStringLiteral("ID")))
                query.SetInt(QStringLiteral("ID"), AArguments.value(3).toInt());
            if (query.HasParam(QStringLiteral("MOMENT")))
                query.SetDateTime(QStringLiteral("MOMENT"), QDateTime::currentDateTime());
            query.Open();
            if (query.FieldCount() > 0)
                count = query.Value(0).toLongLong();
            else if (query.RowsAffected() != 1)
                throw EKVError(QStringLiteral("seat"), QStringLiteral("%1 rows changed").arg(query.RowsAffected()));
            query.Close();
        }
        connection.Transaction().Commit();
        connection.Detach();
        return count > 0 ? 0 : 1;
    } catch (const EKVError &AError) {
        err << AError.Message() << Qt::endl;
        return 2;
    }
}

// Runs the other seat to its end; its exit code, or -1 when it crashed or did
// not end within half a minute (then it is killed). AError gets its errors.
int OtherSeat(const QString &ADataBase, const QStringList &AArguments, QString &AError)
{
    QProcess seat;
    seat.start(QCoreApplication::applicationFilePath(),
               QStringList{QStringLiteral("--seat"), ADataBase} + AArguments);
    if (!seat.waitForFinished(30000)) {
        seat.kill();
        seat.waitForFinished(5000);
        AError = QStringLiteral("the other seat did not end");
        return -1;
    }
    AError = QString::fromUtf8(seat.readAllStandardError());
    return seat.exitStatus() == QProcess::NormalExit ? seat.exitCode() : -1;
}

} // namespace

class TestGuiTwoSeats : public QObject
{
    Q_OBJECT

    KVServerTest::TTestServer FServer;
    QString FDataBase;
    TKVScriptedMessages FMessages;
    std::unique_ptr<TfrmMain> FMain;
    T_frmBook *FMakers = nullptr;

    int Seat(const QStringList &AArguments)
    {
        QString error;
        const int code = OtherSeat(FDataBase, AArguments, error);
        if (code != 0 && code != 1)
            qWarning("%s", qPrintable(error));
        return code;
    }

    QAction *MakersAction(const char *AName) const { return FMakers->findChild<QAction *>(QLatin1String(AName)); }

    TfrmMakerEdit *MakerCard() const
    {
        const QList<QWidget *> cards = FMain->Registry().WindowsOfKind(KVMakerCardKind());
        return cards.size() == 1 ? qobject_cast<TfrmMakerEdit *>(cards.first()) : nullptr;
    }

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        UseQuietProgramFolder();
        const QString file = NewMakersDatabase();
        // The database belongs to SYSDBA; the lab's user gets what the other
        // seat does.
        KVConnTest::Execute(file, {QStringLiteral("GRANT SELECT, INSERT, UPDATE ON T_MAKER TO USER KVTEST"),
                                   QStringLiteral("GRANT SELECT, UPDATE ON T_ELEMENT_TYPE TO USER KVTEST"),
                                   QStringLiteral("GRANT USAGE ON GENERATOR GEN_T_MAKER_ID TO USER KVTEST")});
        QVERIFY2(FServer.Start(KVConnTest::NewFolder(QStringLiteral("server"))), FServer.Output().constData());
        FDataBase = KVServerTest::OnServer(file);

        FMain = std::make_unique<TfrmMain>(&FMessages);
        FMain->resize(1000, 700);
        FMain->show();
        FMessages.QueueLogin(QStringLiteral("SYSDBA"), KVServerTest::SysdbaPassword());
        QVERIFY2(FMain->ConnectToFile(FDataBase), qPrintable(FMessages.Texts().join(u'\n')));
        // The status bar names the server beside the file, all of it readable.
        auto *filePanel = FMain->findChild<QLabel *>(QStringLiteral("FilePanel"));
        QVERIFY(filePanel);
        QCOMPARE(filePanel->text(),
                 QStringLiteral("localhost:%1: %2").arg(KVServerTest::ServerPort()).arg(QFileInfo(file).fileName()));
        QVERIFY(filePanel->width() > filePanel->fontMetrics().horizontalAdvance(filePanel->text()));
        FMain->Command(QStringLiteral("actMakers"))->trigger();
        const QList<QWidget *> books = FMain->Registry().WindowsOfKind(KVMakerWindowKind());
        QCOMPARE(books.size(), 1);
        FMakers = qobject_cast<TfrmBook *>(books.first())->Frame();
        QVERIFY(FMakers);
    }

    void cleanupTestCase()
    {
        if (FMain) {
            FMain->SetTerminating();
            FMain->ShutDown();
            FMain.reset();
        }
        QVERIFY2(FServer.Stop(), FServer.Output().constData());
        KVSetProgramFolderOverride(QString());
    }

    void eachSeatSeesTheOthersMaker()
    {
        // This seat adds a maker through its card.
        MakersAction("NewAction")->trigger();
        TfrmMakerEdit *card = MakerCard();
        QVERIFY(card);
        card->NameEdit()->setText(QStringLiteral("Первое место"));
        QVERIFY2(card->SaveItem(), qPrintable(FMessages.Texts().join(u'\n')));
        card->ForciblyCloseItem();
        // The other seat adds one and sees this seat's.
        QCOMPARE(Seat({QStringLiteral("insert-maker"), QStringLiteral("Второе место")}), 0);
        QCOMPARE(Seat({QStringLiteral("has-maker"), QStringLiteral("Первое место")}), 0);
        QVERIFY(Captions(*FMakers).contains(QStringLiteral("Первое место")));
        QVERIFY(!Captions(*FMakers).contains(QStringLiteral("Второе место")));
        // "Обновить" reads the list again.
        MakersAction("RefreshAction")->trigger();
        QVERIFY(Captions(*FMakers).contains(QStringLiteral("Второе место")));
    }

    void bothChangeOneMaker()
    {
        FMakers->SelectRecord(1011, 2);
        MakersAction("OpenAction")->trigger();
        QPointer<TfrmMakerEdit> card = MakerCard();
        QVERIFY(card);
        QCOMPARE(card->NameEdit()->text(), QStringLiteral("abc"));
        card->NameEdit()->setText(QStringLiteral("Здесь"));
        // The other seat renames the maker after the card read it.
        QCOMPARE(Seat({QStringLiteral("rename-maker"), QStringLiteral("Там"), QStringLiteral("2")}), 0);

        FMessages.Clear();
        FMessages.QueueAnswer(mbNo);
        QVERIFY(!card->SaveItem());
        QCOMPARE(FMessages.Count(), 1);
        QCOMPARE(FMessages.Last().Text, QStringLiteral("Запись была изменена другим пользователем. Перезаписать?"));
        // Refused: the card stays open with its changes, the other seat's name stays.
        QVERIFY(card && card->isVisible() && card->ModifedData());
        QCOMPARE(card->NameEdit()->text(), QStringLiteral("Здесь"));
        QCOMPARE(Seat({QStringLiteral("has-maker"), QStringLiteral("Там")}), 0);

        FMessages.QueueAnswer(mbYes);
        QVERIFY2(card->SaveItem(), qPrintable(FMessages.Texts().join(u'\n')));
        QCOMPARE(Seat({QStringLiteral("has-maker"), QStringLiteral("Здесь")}), 0);
        QCOMPARE(Seat({QStringLiteral("has-maker"), QStringLiteral("Там")}), 1);
        QVERIFY(Captions(*FMakers).contains(QStringLiteral("Здесь")));
        card->ForciblyCloseItem();
    }

    void bothChangeOneElementType()
    {
        QPointer<TfrmElementTypeEdit> card = qobject_cast<TfrmElementTypeEdit *>(
            KVOpenElementTypeCard(KVMainBookHost(*FMain), 1011, 1, false));
        QVERIFY(card);
        QCOMPARE(card->TypeNameEdit()->text(), QStringLiteral("Type"));
        card->TypeNameEdit()->setText(QStringLiteral("КР142ЕН5А"));
        QCOMPARE(Seat({QStringLiteral("rename-type"), QStringLiteral("КР142ЕН5Б"), QStringLiteral("1")}), 0);

        FMessages.Clear();
        FMessages.QueueAnswer(mbNo);
        QVERIFY(!card->SaveItem());
        QCOMPARE(FMessages.Count(), 1);
        QCOMPARE(FMessages.Last().Text, QStringLiteral("Запись была изменена другим пользователем. Перезаписать?"));
        QVERIFY(card && card->isVisible() && card->ModifedData());
        QCOMPARE(card->TypeNameEdit()->text(), QStringLiteral("КР142ЕН5А"));
        QCOMPARE(Seat({QStringLiteral("has-type"), QStringLiteral("КР142ЕН5Б")}), 0);

        FMessages.QueueAnswer(mbYes);
        QVERIFY2(card->SaveItem(), qPrintable(FMessages.Texts().join(u'\n')));
        QCOMPARE(Seat({QStringLiteral("has-type"), QStringLiteral("КР142ЕН5А")}), 0);
        QCOMPARE(Seat({QStringLiteral("has-type"), QStringLiteral("КР142ЕН5Б")}), 1);
        card->ForciblyCloseItem();
    }

    // Runs last: the server is killed under an edited card. The save tells
    // the loss once, in Russian with the engine's text under it, and offers
    // reconnecting; while the server is down that fails and is offered
    // again. Declined, the card keeps its edit and the rest of the action is
    // quiet. With the server back, the next save reconnects and stores the
    // edit; what was committed before stays.
    void cardOutlivesLostServer()
    {
        FMakers->SelectRecord(1011, 2);
        MakersAction("OpenAction")->trigger();
        QPointer<TfrmMakerEdit> card = MakerCard();
        QVERIFY(card);
        card->NameEdit()->setText(QStringLiteral("После сбоя"));
        QVERIFY(FServer.Kill());

        FMessages.Clear();
        FMessages.QueueAnswer(mbReconnect);
        FMessages.QueueAnswer(mbCancel);
        QVERIFY(!card->SaveItem());
        QCOMPARE(FMessages.Count(), 2);
        const TKVScriptedMessages::TMessage lost = FMessages.Messages().at(0);
        QCOMPARE(lost.Buttons, TKVButtons(mbReconnect) | mbCancel);
        QVERIFY2(lost.Text.startsWith(QStringLiteral("Соединение с базой данных потеряно.\n")), qPrintable(lost.Text));
        // The engine's own words stand under the sentence.
        QVERIFY2(!lost.Text.section(QStringLiteral("\n\n"), 1).trimmed().isEmpty(), qPrintable(lost.Text));
        QVERIFY2(FMessages.Messages().at(1).Text.startsWith(QStringLiteral("Нет связи с сервером базы данных")),
                 qPrintable(FMessages.Messages().at(1).Text));
        QCOMPARE(FMessages.Messages().at(1).Buttons, TKVButtons(mbReconnect) | mbCancel);
        QVERIFY(card && card->isVisible() && card->ModifedData());
        QCOMPARE(card->NameEdit()->text(), QStringLiteral("После сбоя"));
        QVERIFY(!card->SaveItem());
        QCOMPARE(FMessages.Count(), 2);

        QVERIFY2(FServer.Start(FServer.Folder()), FServer.Output().constData());
        QCoreApplication::processEvents();
        FMessages.QueueAnswer(mbReconnect);
        QVERIFY2(card->SaveItem(), qPrintable(FMessages.Texts().join(u'\n')));
        QCOMPARE(FMessages.Count(), 3);
        QVERIFY(!card->ModifedData());
        QCOMPARE(Seat({QStringLiteral("has-maker"), QStringLiteral("После сбоя")}), 0);
        QCOMPARE(Seat({QStringLiteral("has-maker"), QStringLiteral("Первое место")}), 0);
        card->ForciblyCloseItem();
        MakersAction("RefreshAction")->trigger();
        QVERIFY(Captions(*FMakers).contains(QStringLiteral("После сбоя")));
        QCOMPARE(FMessages.Count(), 3);
    }
};

int main(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--seat") == 0) {
        QCoreApplication app(argc, argv);
        return RunSeat(QCoreApplication::arguments().mid(2));
    }
    QApplication app(argc, argv);
    TestGuiTwoSeats test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_gui_twoseats.moc"

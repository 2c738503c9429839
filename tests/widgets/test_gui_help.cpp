#include "widgets/frmHelp.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

QString PageText(const QString &ATopic)
{
    QFile file(QStringLiteral(":/help/%1.html").arg(ATopic));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QAction *Action(const QString &AName)
{
    return KVHelpWindow()->findChild<QAction *>(AName);
}

} // namespace

class TestGuiHelp : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        if (KVHelpWindow())
            KVHelpWindow()->close();
    }

    // The topics the windows of the program open, and the pages of the spine.
    void topicOpensItsPage_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("page");
        for (const char *topic : {"index", "WhatsNew", "DBLock", "Main", "Connect", "TDBAConnect", "DBAlias",
                                  "OpenDataMode", "DBInfo", "Setup"})
            QTest::newRow(topic) << QString::fromLatin1(topic) << QString::fromLatin1(topic);
        QTest::newRow("name in other letter case") << QStringLiteral("dblock") << QStringLiteral("DBLock");
        QTest::newRow("unknown topic") << QStringLiteral("NoSuchTopic") << QStringLiteral("index");
        QTest::newRow("empty topic") << QString() << QStringLiteral("index");
        QTest::newRow("path outside the help") << QStringLiteral("../help/DBLock") << QStringLiteral("index");
    }
    void topicOpensItsPage()
    {
        QFETCH(QString, topic);
        QFETCH(QString, page);

        KVShowHelpTopic(topic);
        TfrmHelp *window = KVHelpWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->CurrentTopic(), page);
        QCOMPARE(KVHelpTopicExists(topic), page != QLatin1String("index") || topic == QLatin1String("index"));

        // A real page: a Russian title in the window caption and some text.
        const QString title = window->Browser()->documentTitle();
        QVERIFY2(title.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(title));
        QVERIFY(window->windowTitle().endsWith(title));
        QVERIFY(window->Browser()->toPlainText().size() > 300);

        // The same window serves the next topic.
        KVShowHelpTopic(QStringLiteral("DBInfo"));
        QCOMPARE(KVHelpWindow(), window);
        QCOMPARE(window->CurrentTopic(), QStringLiteral("DBInfo"));
    }

    // Every link of every page leads to a page that exists or out of the
    // program; every page is UTF-8 and says so.
    void linksLeadToPages()
    {
        const QStringList topics = KVHelpTopics();
        QVERIFY(topics.contains(QStringLiteral("index")));
        const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        for (const QString &topic : topics) {
            QFile file(QStringLiteral(":/help/%1.html").arg(topic));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString text = decoder.decode(bytes);
            QVERIFY2(!decoder.hasError(), qPrintable(topic));
            QVERIFY2(text.contains(QStringLiteral("charset=\"utf-8\"")) || text.contains(QStringLiteral("charset=utf-8")),
                     qPrintable(topic));
            auto matches = href.globalMatch(text);
            while (matches.hasNext()) {
                const QString target = matches.next().captured(1);
                if (target.startsWith(QLatin1String("http")))
                    continue;
                const QString page = target.section(u'#', 0, 0);
                QVERIFY2(page.endsWith(QLatin1String(".html")), qPrintable(topic + u' ' + target));
                QVERIFY2(KVHelpTopicExists(page.chopped(5)), qPrintable(topic + QStringLiteral(" → ") + target));
            }
        }
        // Every page but the contents leads back to it; the contents leads
        // to the pages of the program's spine.
        for (const QString &topic : topics) {
            if (topic != QLatin1String("index"))
                QVERIFY2(PageText(topic).contains(QStringLiteral("href=\"index.html\"")), qPrintable(topic));
        }
        const QString contents = PageText(QStringLiteral("index"));
        for (const char *topic : {"WhatsNew", "Main", "Connect", "TDBAConnect", "DBAlias", "OpenDataMode", "DBInfo",
                                  "DBLock", "Setup"})
            QVERIFY2(contents.contains(QStringLiteral("href=\"%1.html\"").arg(QLatin1String(topic))), topic);
    }

    // The pages carry no style of their own: the window shows each page, also
    // one reached by a link, in the style all pages share.
    void pagesShownInSharedStyle()
    {
        for (const char *topic : {"index", "DBLock"}) {
            QVERIFY2(!PageText(QString::fromLatin1(topic)).contains(QLatin1String("<style")), topic);
            if (KVHelpWindow() && KVHelpWindow()->isVisible())
                KVHelpWindow()->Browser()->setSource(QUrl(QStringLiteral("%1.html").arg(QLatin1String(topic))));
            else
                KVShowHelpTopic(QString::fromLatin1(topic));
            QCOMPARE(KVHelpWindow()->CurrentTopic(), QString::fromLatin1(topic));
            const QTextDocument *document = KVHelpWindow()->Browser()->document();
            QTextBlock heading = document->begin();
            while (heading.isValid() && heading.blockFormat().headingLevel() != 1)
                heading = heading.next();
            QVERIFY2(heading.isValid(), topic);
            QCOMPARE(heading.begin().fragment().charFormat().foreground().color(), QColor(0x1f, 0x3f, 0x6f));
        }
    }

    void backForwardAndContents()
    {
        KVShowHelpTopic(QStringLiteral("index"));
        TfrmHelp *window = KVHelpWindow();
        QAction *back = Action(QStringLiteral("BackAction"));
        QAction *forward = Action(QStringLiteral("ForwardAction"));
        QAction *contents = Action(QStringLiteral("ContentsAction"));
        QVERIFY(back && forward && contents);

        // Following a link of the contents, as a click on it does.
        window->Browser()->setSource(QUrl(QStringLiteral("DBLock.html")));
        QCOMPARE(window->CurrentTopic(), QStringLiteral("DBLock"));
        QVERIFY(back->isEnabled());
        back->trigger();
        QCOMPARE(window->CurrentTopic(), QStringLiteral("index"));
        QVERIFY(forward->isEnabled());
        forward->trigger();
        QCOMPARE(window->CurrentTopic(), QStringLiteral("DBLock"));
        QVERIFY(!forward->isEnabled());
        contents->trigger();
        QCOMPARE(window->CurrentTopic(), QStringLiteral("index"));
    }

    // Opened while a modal dialog is up, the help window belongs to the
    // dialog (so the dialog's modality does not block it); when the dialog
    // goes, the window stays, on the desktop again.
    void helpOverModalDialog()
    {
        auto dialog = std::make_unique<QDialog>();
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QTRY_COMPARE(QApplication::activeModalWidget(), dialog.get());

        KVShowHelpTopic(QStringLiteral("Connect"));
        TfrmHelp *window = KVHelpWindow();
        QCOMPARE(window->parentWidget(), dialog.get());
        QVERIFY(window->isWindow());
        QVERIFY(window->isVisible());

        dialog->hide();
        QCOMPARE(window->parentWidget(), nullptr);
        QVERIFY(window->isVisible());
        dialog.reset();
        QCOMPARE(KVHelpWindow(), window);
        QCOMPARE(window->CurrentTopic(), QStringLiteral("Connect"));

        // Without a modal dialog it stays a window of its own.
        KVShowHelpTopic(QStringLiteral("DBInfo"));
        QCOMPARE(window->parentWidget(), nullptr);
    }

    // A help window already open joins each modal dialog that comes up over
    // it, a message over a dialog included, and goes back down the stack as
    // they close; the dialogs keep the keyboard.
    void openHelpJoinsModalDialogs()
    {
        KVShowHelpTopic(QStringLiteral("WhatsNew"));
        TfrmHelp *window = KVHelpWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        auto dialog = std::make_unique<QDialog>();
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        QTRY_COMPARE(window->parentWidget(), dialog.get());
        QVERIFY(window->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), dialog.get());

        auto *message = new QDialog(dialog.get());
        message->setWindowModality(Qt::ApplicationModal);
        message->show();
        QTRY_COMPARE(window->parentWidget(), message);
        QTRY_COMPARE(QApplication::activeWindow(), message);

        message->hide();
        QTRY_COMPARE(window->parentWidget(), dialog.get());
        QVERIFY(window->isVisible());
        delete message;

        dialog->hide();
        QTRY_COMPARE(window->parentWidget(), nullptr);
        QVERIFY(window->isVisible());
        dialog.reset();
        QCOMPARE(KVHelpWindow(), window);
        QCOMPARE(window->CurrentTopic(), QStringLiteral("WhatsNew"));
    }

    // A modal dialog opened over the help window itself blocks it but cannot
    // take it in: each would be the other's parent, and the program would
    // never get out of it.
    void dialogOverTheHelpWindowLeavesItAlone()
    {
        KVShowHelpTopic(QStringLiteral("WhatsNew"));
        TfrmHelp *window = KVHelpWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        KVTest::THangGuard guard;

        auto dialog = std::make_unique<QDialog>(window);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        QTRY_COMPARE(QApplication::activeModalWidget(), dialog.get());
        // The help window's answer to being blocked comes through the queue.
        QCoreApplication::processEvents();
        QCOMPARE(dialog->parentWidget(), window);
        QCOMPARE(window->parentWidget(), nullptr);
        QVERIFY(window->isVisible());

        dialog->hide();
        dialog.reset();
        QCoreApplication::processEvents();
        QCOMPARE(window->parentWidget(), nullptr);
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(TestGuiHelp)
#include "test_gui_help.moc"

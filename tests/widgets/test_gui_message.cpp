/*
 * Tests the modal message dialog, the service that shows it, its error guard and the server login
 * dialog. Some tests build a TfrmMessage directly and check its captions, Escape button, titles
 * and geometry in pixels. Others call Execute, ShowMessage, KVGuardHandler or GetLogin, which
 * block in a modal loop, so a timer is armed first; it fires inside that loop, finds the active
 * modal dialog and answers it as a user would. buttonRows changes the application font for a
 * moment and restores it at once. serviceOpensHelp relies on KVHelpWindow() giving the same help
 * window across calls.
 */
#include "widgets/frmHelp.h"
#include "widgets/frmMessage.h"
#include "model/Errors.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <stdexcept>

namespace {

// Runs AAction on the message dialog as soon as it is up and modal.
void WhenMessageShown(std::function<void(TfrmMessage &)> AAction)
{
    // The timer has no parent and is started before the caller enters the blocking call, so its
    // ticks run inside that call's modal event loop; it deletes itself with deleteLater once it
    // has acted.
    auto *poll = new QTimer;
    poll->setInterval(5);
    // The timer is the context object, so the connection ends with it; AAction is captured by
    // value because this lambda runs after WhenMessageShown has returned.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, AAction] {
        // Before the dialog is up, or while another kind of modal widget is active, qobject_cast
        // yields null and the tick simply waits for the next one, 5 ms later.
        auto *dialog = qobject_cast<TfrmMessage *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping before the action runs ensures the action fires only once, even if the dialog
        // is still visible on the next tick.
        poll->stop();
        poll->deleteLater();
        AAction(*dialog);
    });
    poll->start();
}

// Gives the captions in the order of Buttons(), with their & mnemonic markers, so whole rows can
// be compared to the expected left-to-right lists.
QStringList Captions(const TfrmMessage &ADialog)
{
    QStringList captions;
    for (const QPushButton *button : ADialog.Buttons())
        captions << button->text();
    return captions;
}

// Compares the full text, & marker included, and returns the first match; nullptr when no button
// has that caption, which answers() then treats as doing nothing.
QPushButton *ButtonByCaption(const TfrmMessage &ADialog, const QString &ACaption)
{
    for (QPushButton *button : ADialog.Buttons()) {
        if (button->text() == ACaption)
            return button;
    }
    return nullptr;
}

// Folds a list of single flags into one TKVButtons with |=. An empty list gives a
// default-constructed set. Data rows store the result as int.
TKVButtons Set(std::initializer_list<TKVButton> AButtons)
{
    TKVButtons set;
    for (TKVButton button : AButtons)
        set |= button;
    return set;
}

// The label gets the application font explicitly and is sized to its text before grab(), so two
// images differ only where the glyphs differ.
QImage Render(const QString &AText)
{
    QLabel label(AText);
    label.setFont(QApplication::font());
    label.adjustSize();
    return label.grab().toImage();
}

} // namespace

class TestGuiMessage : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a flag set, the captions expected left to right, the caption of the Escape
    // button (empty when there is none) and the least client width. When flags from several rows
    // are mixed, only one row is shown: with OK, Cancel and Help, the OK/Cancel row wins and Help
    // is dropped.
    void buttonRows_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("escape");
        QTest::addColumn<int>("minClientWidth");

        const QString ok = QStringLiteral("OK");
        const QString cancel = QStringLiteral("&Отмена");
        const QString yes = QStringLiteral("Д&а");
        const QString no = QStringLiteral("&Нет");
        const QString yesAll = QStringLiteral("Да для &всех");
        const QString noAll = QStringLiteral("Н&ет для всех");
        const QString help = QStringLiteral("&Справка");
        const QString abort = QStringLiteral("&Прервать");
        const QString retry = QStringLiteral("По&втор");
        const QString ignore = QStringLiteral("П&ропуск");
        const QString close = QStringLiteral("Закр&ыть");

        // Widths trace from the button sizes in buttonRows: five buttons take 57+81+57+81+57 = 333
        // plus six 8-pixel gaps = 381; the "для всех" row takes 81+81+57 + 32 = 251.
        QTest::newRow("OK") << int(mbOK) << QStringList{ok} << QString() << 258;
        QTest::newRow("OK, Help") << int(Set({mbOK, mbHelp})) << QStringList{ok, help} << help << 258;
        QTest::newRow("OK, Cancel") << int(Set({mbOK, mbCancel})) << QStringList{ok, cancel} << cancel << 258;
        QTest::newRow("OK, Cancel, Help: the later row wins")
            << int(Set({mbOK, mbCancel, mbHelp})) << QStringList{ok, cancel} << cancel << 258;
        QTest::newRow("Yes, No") << int(Set({mbYes, mbNo})) << QStringList{yes, no} << no << 258;
        QTest::newRow("Yes, No, OK: the later row wins")
            << int(Set({mbYes, mbNo, mbOK})) << QStringList{yes, no} << no << 258;
        QTest::newRow("Yes, No, Cancel")
            << int(Set({mbYes, mbNo, mbCancel})) << QStringList{yes, no, cancel} << cancel << 258;
        QTest::newRow("Close") << int(mbClose) << QStringList{close} << close << 258;
        QTest::newRow("Close, OK, Cancel: Close wins")
            << int(Set({mbClose, mbOK, mbCancel})) << QStringList{close} << close << 258;
        QTest::newRow("Yes to all, No to all, Cancel")
            << int(Set({mbYesToAll, mbNoToAll, mbCancel})) << QStringList{yesAll, noAll, cancel} << cancel << 251;
        QTest::newRow("five buttons")
            << int(Set({mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel}))
            << QStringList{yes, yesAll, no, noAll, cancel} << cancel << 381;
        QTest::newRow("Abort, Ignore") << int(Set({mbAbort, mbIgnore})) << QStringList{abort, ignore} << ignore << 258;
        QTest::newRow("Abort, Retry, Ignore")
            << int(Set({mbAbort, mbRetry, mbIgnore})) << QStringList{abort, retry, ignore} << retry << 258;
        QTest::newRow("Abort, Retry, Ignore, Yes, No")
            << int(Set({mbAbort, mbRetry, mbIgnore, mbYes, mbNo})) << QStringList{abort, retry, ignore} << retry << 258;
        QTest::newRow("Reconnect, Cancel") << int(Set({mbReconnect, mbCancel}))
                                           << QStringList{QStringLiteral("&Переподключиться"), cancel} << cancel << 258;
        // Cancel or Retry alone matches no row, so the dialog shows no buttons and has no Escape
        // button.
        QTest::newRow("Cancel alone shows nothing") << int(mbCancel) << QStringList{} << QString() << 258;
        QTest::newRow("Retry alone shows nothing") << int(mbRetry) << QStringList{} << QString() << 258;
        QTest::newRow("empty set") << int(mbNone) << QStringList{} << QString() << 258;
    }
    // The application font is set before each dialog is built, so the dialog takes it on at
    // construction. It is then put back at once, so later checks and later tests see the program
    // font.
    void buttonRows()
    {
        QFETCH(int, set);
        QFETCH(QStringList, captions);
        QFETCH(QString, escape);
        QFETCH(int, minClientWidth);

        // In a font small enough for every caption the sizes are exactly the
        // nominal ones; in the font of the program buttons may grow, all of
        // a kind alike, so that no caption is cut.
        const QFont programFont = QApplication::font();
        QFont small(programFont);
        small.setPixelSize(9);
        for (const QFont &font : {small, programFont}) {
            const bool nominal = &font == &small;
            QApplication::setFont(font);
            TfrmMessage dialog(QStringLiteral("Текст"), mtConfirmation, TKVButtons(set));
            QApplication::setFont(programFont);
            QCOMPARE(Captions(dialog), captions);
            // EscapeButton() may be null; it is then compared as an empty caption.
            QCOMPARE(dialog.EscapeButton() ? dialog.EscapeButton()->text() : QString(), escape);
            // Only the leftmost button is the default one, the one Enter presses.
            if (!captions.isEmpty()) {
                QVERIFY(dialog.Buttons().constFirst()->isDefault());
                for (int i = 1; i < dialog.Buttons().size(); ++i)
                    QVERIFY(!dialog.Buttons().at(i)->isDefault());
            }

            // A short text: the buttons stand right-aligned in one row, 8
            // pixels apart, the last 8 pixels from the right edge, 8 pixels
            // below the text and above the bottom edge.
            const QSize client = dialog.ClientSize();
            const QRect text = dialog.TextLabel()->geometry();
            QCOMPARE(text.topLeft(), QPoint(8, 8));
            // With no buttons, the client is just the text with its 8-pixel margin above and
            // below.
            if (captions.isEmpty()) {
                QCOMPARE(client.width(), minClientWidth);
                QCOMPARE(client.height(), text.height() + 16);
                continue;
            }
            const QFontMetrics metrics(dialog.font());
            // The walk goes right to left. right is the x just past where the current button must
            // end; after each button it moves left by that button's width plus an 8-pixel gap.
            int right = client.width() - 8;
            QHash<int, int> widthOfKind;
            for (int i = int(dialog.Buttons().size()) - 1; i >= 0; --i) {
                const QPushButton *button = dialog.Buttons().at(i);
                const QRect place = button->geometry();
                QCOMPARE(place.x() + place.width(), right);
                // QRect::bottom() is the last row inside the rectangle, so +1 gives the first row
                // below it, and another 8 gives the gap.
                QCOMPARE(place.y(), text.bottom() + 1 + 8);
                QCOMPARE(place.bottom() + 1 + 8, client.height());
                // Nominal width by kind: 81 for the "для всех" captions, 121 for Reconnect, 57 for
                // all others.
                const int kind = button->text().contains(QStringLiteral("всех"))              ? 81
                                 : button->text().contains(QStringLiteral("Переподключиться")) ? 121
                                                                                               : 57;
                // The & is removed before measuring because it is not drawn; the caption must fit
                // strictly inside the button.
                QVERIFY(metrics.horizontalAdvance(QString(button->text()).remove(u'&')) < place.width());
                if (nominal)
                    QCOMPARE(place.width(), kind);
                QVERIFY(place.width() >= kind);
                // value(kind, width) returns the current width when the kind is new, so the check
                // passes for the first button of a kind. From the second on, it requires the same
                // width, e.g. Yes to all and No to all.
                QCOMPARE(widthOfKind.value(kind, place.width()), place.width());
                widthOfKind[kind] = place.width();
                right = place.x() - 8;
            }
            if (nominal)
                QCOMPARE(client.width(), minClientWidth);
            else
                QCOMPARE(client.width(), qMax(minClientWidth, client.width() - right));
        }
    }

    void answers_data()
    {
        QTest::addColumn<int>("set");
        // "close" stands for the title bar's close button. title-bar rows show that it answers
        // Cancel only when Cancel is in the row, and mbNone otherwise.
        QTest::addColumn<QString>("action"); // a caption to click, or "enter", "escape", "close"
        QTest::addColumn<int>("answer");

        QTest::newRow("OK clicked") << int(mbOK) << QStringLiteral("OK") << int(mbOK);
        QTest::newRow("Enter presses OK") << int(Set({mbOK, mbCancel})) << QStringLiteral("enter") << int(mbOK);
        QTest::newRow("Escape presses Cancel") << int(Set({mbOK, mbCancel})) << QStringLiteral("escape") << int(mbCancel);
        QTest::newRow("Enter presses Yes") << int(Set({mbYes, mbNo})) << QStringLiteral("enter") << int(mbYes);
        QTest::newRow("Escape presses No") << int(Set({mbYes, mbNo})) << QStringLiteral("escape") << int(mbNo);
        QTest::newRow("No clicked") << int(Set({mbYes, mbNo, mbCancel})) << QStringLiteral("&Нет") << int(mbNo);
        QTest::newRow("Escape presses Help") << int(Set({mbOK, mbHelp})) << QStringLiteral("escape") << int(mbHelp);
        QTest::newRow("Help clicked") << int(Set({mbOK, mbHelp})) << QStringLiteral("&Справка") << int(mbHelp);
        QTest::newRow("Escape presses Close") << int(mbClose) << QStringLiteral("escape") << int(mbClose);
        QTest::newRow("Reconnect clicked") << int(Set({mbReconnect, mbCancel})) << QStringLiteral("&Переподключиться")
                                           << int(mbReconnect);
        QTest::newRow("Yes to all") << int(Set({mbYesToAll, mbNoToAll, mbCancel}))
                                    << QStringLiteral("Да для &всех") << int(mbYesToAll);
        QTest::newRow("No to all") << int(Set({mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel}))
                                   << QStringLiteral("Н&ет для всех") << int(mbNoToAll);
        QTest::newRow("Escape presses Ignore") << int(Set({mbAbort, mbIgnore})) << QStringLiteral("escape") << int(mbIgnore);
        QTest::newRow("Escape presses Retry") << int(Set({mbAbort, mbRetry, mbIgnore}))
                                              << QStringLiteral("escape") << int(mbRetry);
        QTest::newRow("Abort clicked") << int(Set({mbAbort, mbRetry, mbIgnore})) << QStringLiteral("&Прервать") << int(mbAbort);
        QTest::newRow("title bar with Cancel") << int(Set({mbYes, mbNo, mbCancel})) << QStringLiteral("close") << int(mbCancel);
        QTest::newRow("title bar without Cancel") << int(Set({mbYes, mbNo})) << QStringLiteral("close") << int(mbNone);
        QTest::newRow("title bar, no buttons") << int(mbNone) << QStringLiteral("close") << int(mbNone);
    }
    // The poll is armed before Execute, because Execute does not return until the dialog closes.
    void answers()
    {
        QFETCH(int, set);
        QFETCH(QString, action);
        QFETCH(int, answer);

        WhenMessageShown([action](TfrmMessage &ADialog) {
            if (action == QLatin1String("enter")) {
                // Return goes to the focus widget when there is one, where a real keypress would
                // land, and to the dialog otherwise.
                QWidget *target = ADialog.focusWidget() ? ADialog.focusWidget() : &ADialog;
                QTest::keyClick(target, Qt::Key_Return);
            } else if (action == QLatin1String("escape")) {
                QTest::keyClick(&ADialog, Qt::Key_Escape);
            } else if (action == QLatin1String("close")) {
                ADialog.close();
            } else if (QPushButton *button = ButtonByCaption(ADialog, action)) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            // A dialog that did not close would hang the test: close it.
            if (ADialog.isVisible())
                QTimer::singleShot(0, &ADialog, [&ADialog] { ADialog.done(-1); });
        });
        // Execute returns the pressed button's flag as an int, or mbNone when the dialog is closed
        // from the title bar with no Cancel in the row.
        QCOMPARE(TfrmMessage::Execute(QStringLiteral("Продолжить?"), mtConfirmation, TKVButtons(set)), answer);
    }

    // Escape does nothing where the row has no Escape button.
    void escapeWithoutEscapeButton()
    {
        // With OK alone there is no Escape button (see the "OK" row of buttonRows), so Escape must
        // leave the dialog open with no answer.
        TfrmMessage dialog(QStringLiteral("Файл базы данных не найден"), mtError, mbOK);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Answer(), int(mbNone));
        QTest::mouseClick(dialog.Button(mbOK), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Answer(), int(mbOK));
    }

    // An empty caption means the title comes from the message type; a given caption replaces it.
    // Of these types, only mtMessage has no icon of its own.
    void titles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("icon");

        QTest::newRow("warning") << int(mtWarning) << QString() << QStringLiteral("Предупреждение") << true;
        QTest::newRow("error") << int(mtError) << QString() << QStringLiteral("Ошибка") << true;
        QTest::newRow("information") << int(mtInformation) << QString() << QStringLiteral("Информация") << true;
        QTest::newRow("confirmation") << int(mtConfirmation) << QString() << QStringLiteral("Подтверждение") << true;
        QTest::newRow("message") << int(mtMessage) << QString() << QStringLiteral("Сообщение") << false;
        QTest::newRow("caption given") << int(mtError) << QStringLiteral("EDatabaseError")
                                       << QStringLiteral("EDatabaseError") << true;
    }
    void titles()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(bool, icon);

        TfrmMessage dialog(QStringLiteral("Текст"), TKVMessageType(type), mbOK, caption);
        QCOMPARE(dialog.windowTitle(), title);
        // An icon counts as the dialog's own only if it yields a real 16-pixel pixmap and its
        // cacheKey differs from the application icon's, so an inherited application icon counts as
        // none.
        QCOMPARE(!dialog.windowIcon().pixmap(16, 16).toImage().isNull()
                     && dialog.windowIcon().cacheKey() != QApplication::windowIcon().cacheKey(),
                 icon);
        QVERIFY(dialog.isModal());
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        // Equal least and greatest sizes make the dialog fixed in size.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    }

    void textSizesTheDialog()
    {
        // Two lines given with CR LF, one of them wider than the least width.
        const QString wide = QString(30, u'Ж');
        TfrmMessage dialog(QStringLiteral("Первая строка\r\n") + wide, mtWarning, TKVButtons(mbYes) | mbNo);
        const QLabel *label = dialog.TextLabel();
        // CR LF in the text becomes a single LF in the label.
        QCOMPARE(label->text(), QStringLiteral("Первая строка\n") + wide);
        const QFontMetrics metrics(label->font());
        QVERIFY(label->width() >= metrics.horizontalAdvance(wide));
        QVERIFY(label->height() >= 2 * metrics.height());
        // Width is the label plus an 8-pixel margin on each side. Height is label plus button plus
        // 24: three 8-pixel gaps, above the text, between text and buttons, and below the buttons.
        QCOMPARE(dialog.ClientSize().width(), label->width() + 16);
        const QRect yes = dialog.Button(mbYes)->geometry();
        QCOMPARE(dialog.ClientSize().height(), label->height() + yes.height() + 24);

        // Markup in a text (an engine message, say) is shown as it is.
        TfrmMessage markup(QStringLiteral("<b>нет</b> таблицы"), mtError, mbOK);
        QCOMPARE(markup.TextLabel()->textFormat(), Qt::PlainText);

        // A text far wider than the screen is wrapped, and the dialog stays on it.
        QStringList words;
        for (int i = 0; i < 300; ++i)
            words << QStringLiteral("слово");
        // 300 words of five letters give one unbroken line far wider than any screen, which forces
        // wrapping.
        TfrmMessage huge(words.join(u' '), mtInformation, mbOK);
        const int screenWidth = huge.screen()->availableGeometry().width();
        QVERIFY(huge.ClientSize().width() <= screenWidth);
        QVERIFY(huge.TextLabel()->wordWrap());
        QVERIFY(huge.TextLabel()->height() > 2 * metrics.height());
    }

    // The service answers through the dialog, opens the help topic of a
    // message whose Help button was pressed, and leaves no busy pointer.
    void serviceOpensHelp()
    {
        // The wait cursor is pushed before the call and must still be the top override afterwards,
        // so the service must not pop a cursor it did not push.
        TKVDialogMessageService service;
        WhenMessageShown([](TfrmMessage &ADialog) {
            QCOMPARE(ADialog.windowTitle(), QStringLiteral("Ошибка"));
            QTest::mouseClick(ADialog.Button(mbHelp), Qt::LeftButton);
        });
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int answer = service.ShowMessage(QStringLiteral("Файл базы данных заблокирован"), mtError,
                                               TKVButtons(mbOK) | mbHelp, QString(), QStringLiteral("DBLock"));
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
        QCOMPARE(answer, int(mbHelp));
        // A Help answer makes the service open the help window at the topic passed to ShowMessage,
        // here DBLock.
        QVERIFY(KVHelpWindow());
        QVERIFY(KVHelpWindow()->isVisible());
        QCOMPARE(KVHelpWindow()->CurrentTopic(), QStringLiteral("DBLock"));
        KVHelpWindow()->close();

        // OK opens nothing.
        WhenMessageShown([](TfrmMessage &ADialog) { QTest::mouseClick(ADialog.Button(mbOK), Qt::LeftButton); });
        QCOMPARE(service.ShowMessage(QStringLiteral("Текст"), mtError, TKVButtons(mbOK) | mbHelp, QString(),
                                     QStringLiteral("DBLock")),
                 int(mbOK));
        // The help window closed above still exists, so KVHelpWindow() is not null here; OK must
        // leave it hidden.
        QVERIFY(!KVHelpWindow()->isVisible());
    }

    // KVGuardHandler runs the action and returns false when it throws, after showing the error.
    // The title is "EDatabaseError" for that type and "Exception" for a std::runtime_error; the
    // text is the message. With no throw it returns true and shows nothing.
    void guardShowsErrorsByKind()
    {
        TKVDialogMessageService service;
        QString title;
        QString text;
        // title and text are captured by reference and filled from the dialog before OK is
        // clicked. The poll must be armed again before each guarded call, since each poll acts on
        // one dialog only.
        auto answer = [&title, &text](TfrmMessage &ADialog) {
            title = ADialog.windowTitle();
            text = ADialog.TextLabel()->text();
            ADialog.Button(mbOK)->click();
        };

        WhenMessageShown(answer);
        QVERIFY(!KVGuardHandler(&service, [] { throw EDatabaseError(QStringLiteral("lock conflict")); }));
        QCOMPARE(title, QStringLiteral("EDatabaseError"));
        QCOMPARE(text, QStringLiteral("lock conflict"));

        WhenMessageShown(answer);
        QVERIFY(!KVGuardHandler(&service, [] { throw std::runtime_error("bad state"); }));
        QCOMPARE(title, QStringLiteral("Exception"));
        QCOMPARE(text, QStringLiteral("bad state"));

        bool ran = false;
        QVERIFY(KVGuardHandler(&service, [&ran] { ran = true; }));
        QVERIFY(ran);
    }

    // The login of a database server: what is typed comes back, the name
    // trimmed; "Запомнить пароль" is offered only where the password can be
    // remembered, and is never answered ticked where it cannot.
    void serverLogin_data()
    {
        QTest::addColumn<bool>("canRemember");
        QTest::addColumn<bool>("shownTicked");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("accept");
        QTest::newRow("remembered on request") << true << false << true << true;
        QTest::newRow("offered ticked, unticked") << true << true << false << true;
        QTest::newRow("no store") << false << true << true << true;
        QTest::newRow("cancelled") << true << false << true << false;
    }
    // The poll is written out here because the login dialog is not a TfrmMessage. Capturing by
    // reference is sound because GetLogin blocks in this function until the dialog is accepted or
    // rejected.
    void serverLogin()
    {
        QFETCH(bool, canRemember);
        QFETCH(bool, shownTicked);
        QFETCH(bool, tick);
        QFETCH(bool, accept);
        TKVDialogMessageService service;
        TKVLogin login;
        // The preset user name must appear in the dialog; the remember flags seed the check box
        // state that the poll checks.
        login.Server = QStringLiteral("lab:3050");
        login.UserName = QStringLiteral("KVTEST");
        login.CanRemember = canRemember;
        login.Remember = shownTicked;
        bool seen = false;
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            seen = true;
            auto *remember = dialog->findChild<QCheckBox *>(QStringLiteral("RememberCheckBox"));
            auto *user = dialog->findChild<QLineEdit *>(QStringLiteral("UserNameEdit"));
            QCOMPARE(dialog->objectName(), QStringLiteral("frmServerLogin"));
            QCOMPARE(user->text(), QStringLiteral("KVTEST"));
            QCOMPARE(remember->isEnabled(), canRemember);
            QCOMPARE(remember->isChecked(), canRemember && shownTicked);
            // The password field has the focus: the name is offered.
            QCOMPARE(QApplication::focusWidget(), dialog->findChild<QLineEdit *>(QStringLiteral("PasswordEdit")));
            // Surrounding spaces are typed on purpose: GetLogin must hand back the name trimmed to
            // "SYSDBA".
            user->setText(QStringLiteral(" SYSDBA "));
            dialog->findChild<QLineEdit *>(QStringLiteral("PasswordEdit"))->setText(QStringLiteral("пароль 1"));
            // The box is only ticked when enabled. In the "no store" row it stays disabled, so
            // Remember comes back false even though the row asks to tick it.
            if (remember->isEnabled())
                remember->setChecked(tick);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        poll->start();
        QCOMPARE(service.GetLogin(login), accept);
        QVERIFY(seen);
        // A rejected dialog makes GetLogin return false, and the fields are not checked.
        if (!accept)
            return;
        QCOMPARE(login.UserName, QStringLiteral("SYSDBA"));
        QCOMPARE(login.Password, QStringLiteral("пароль 1"));
        QCOMPARE(login.Remember, canRemember && tick);
    }

    // Without a font that has Cyrillic, every caption would be drawn as a
    // row of boxes while all the string comparisons above still pass.
    void cyrillicFontRenders()
    {
        // Fails with a plain message when no installed family covers Cyrillic, before the
        // rendering checks can mislead.
        QVERIFY2(!QFontDatabase::families(QFontDatabase::Cyrillic).isEmpty(), "no font with Cyrillic is installed");
        const QRawFont raw = QRawFont::fromFont(QApplication::font(), QFontDatabase::Cyrillic);
        QVERIFY(raw.isValid());
        QVERIFY(raw.supportsCharacter(QChar(u'Ж')));
        // Two different letters draw two different pictures (boxes would match).
        QVERIFY(Render(QStringLiteral("Ж")) != Render(QStringLiteral("Щ")));
        QVERIFY(Render(QStringLiteral("Предупреждение")) != Render(QStringLiteral("Подтверждение")));
    }
};

// QTEST_MAIN supplies main, creating the application object and running each private slot as a
// test. The .moc include brings in the meta-object code for this Q_OBJECT class, which is defined
// in a .cpp.
QTEST_MAIN(TestGuiMessage)
#include "test_gui_message.moc"

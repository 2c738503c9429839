// The connection dialogs and the small shared dialogs, driven without a
// person: through their slots, or by answering the modal dialog from a timer.

#include "core/OpenDataMode.h"
#include "db/KVConnection.h"
#include "app/frmAliasEdit.h"
#include "widgets/frmButtonRow.h"
#include "app/frmConnect.h"
#include "widgets/frmHelp.h"
#include "widgets/frmInputText.h"
#include "widgets/frmListItemSelect.h"
#include "widgets/frmOpenDataMode.h"
#include "app/frmTDBAConnect.h"
#include "model/DataBase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

// Registers the set type so openDataModeList_data can declare a column of it and QFETCH can read
// it back.
Q_DECLARE_METATYPE(TKVOpenDataModeTypes)

namespace {

// Records where the file-open dialog was asked to start.
class TRecordingMessages : public TKVScriptedMessages
{
public:
    // Records each argument, then defers to the scripted base, which returns whatever
    // QueueFileName queued. Tests read the .last() entries to see which caption, start folder and
    // filter the dialog asked for.
    QString GetOpenFileName(const QString &ACaption, const QString &ADirectory, const QString &AFilter) override
    {
        Captions << ACaption;
        Directories << ADirectory;
        Filters << AFilter;
        return TKVScriptedMessages::GetOpenFileName(ACaption, ADirectory, AFilter);
    }
    // Three parallel lists with one entry per call, in call order.
    QStringList Captions, Directories, Filters;
};

// Runs AAnswer on the modal dialog as soon as one is shown. A dialog that
// AAnswer leaves open (a failed check) is cancelled, so the test goes on.
void AnswerModal(const std::function<void(QDialog *)> &AAnswer)
{
    // The polling function sits in a shared object that the lambda itself captures. Each copy
    // handed to singleShot therefore keeps that object alive until a dialog is answered.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [AAnswer, poll] {
        // Checks for an active modal QDialog, first at 0 ms and then every 10 ms. Callers must set
        // this up before calling Execute, whose modal loop then runs the timers. Polling has no
        // limit: it goes on until some modal dialog appears.
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            AAnswer(dialog);
            // If AAnswer returned with the dialog still visible, rejecting it ends the Execute
            // call so the test can go on.
            if (dialog->isVisible())
                dialog->reject();
            *poll = nullptr; // breaks the cycle of the shared pointer
            return;
        }
        // No modal dialog yet: this copies the function and tries again in 10 ms.
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// Finds the accept button by object name. On failure, QVERIFY returns only from this helper, and
// AnswerModal then rejects the still-visible dialog.
void ClickAccept(QDialog *ADialog)
{
    auto *button = ADialog->findChild<QPushButton *>(QStringLiteral("AcceptButton"));
    QVERIFY(button);
    button->click();
}

// A double click as a person makes it: the first click selects the row.
void DoubleClick(QAbstractItemView *AView, const QRect &AItemRect)
{
    // Clicks once before the double click, so the row is already selected when the double click
    // reaches it.
    QTest::mouseClick(AView->viewport(), Qt::LeftButton, {}, AItemRect.center());
    QTest::mouseDClick(AView->viewport(), Qt::LeftButton, {}, AItemRect.center());
}

// Calls qFatal rather than QVERIFY, because QVERIFY cannot be used in a function that returns a
// value. A missing child ends the whole run.
template <typename T>
T *Child(QWidget *AParent, const char *AName)
{
    auto *child = AParent->findChild<T *>(QLatin1String(AName));
    if (!child)
        qFatal("No child named %s", AName);
    return child;
}

// Item texts in row order, ready to compare with a QStringList.
QStringList ListTexts(QListWidget *AList)
{
    QStringList texts;
    for (int i = 0; i < AList->count(); ++i)
        texts << AList->item(i)->text();
    return texts;
}

// Item texts in index order, ready to compare with a QStringList.
QStringList ComboTexts(QComboBox *ACombo)
{
    QStringList texts;
    for (int i = 0; i < ACombo->count(); ++i)
        texts << ACombo->itemText(i);
    return texts;
}

// Runs one statement on a database file and commits.
void ExecuteSql(const QString &AFileName, const QString &ASql)
{
    // Uses its own connection, so the change is committed and the file is released before any
    // dialog opens it.
    TKVConnection connection;
    connection.Attach(AFileName);
    connection.Transaction().Start();
    connection.ExecuteImmediate(ASql);
    connection.Transaction().Commit();
    connection.Detach();
}

// A new database file with the given name in AFolder.
QString DatabaseIn(const QString &AFolder, const QString &AName, quint32 ADBId, const QString &ADescription)
{
    // CreateDatabase makes the file where it chooses, and the rename moves it into AFolder under
    // AName. QFile::rename does not overwrite, so a name used twice in one folder stops the run.
    const QString made = KVTest::CreateDatabase(ADBId, ADescription);
    const QString file = QDir(AFolder).filePath(AName);
    if (!QFile::rename(made, file))
        qFatal("Cannot move %s to %s", qPrintable(made), qPrintable(file));
    return file;
}

} // namespace

// Each slot builds its own dialogs and message recorder. The class holds no state, and the tests
// share only the temporary directory.
class TestConnectDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void buttonRows();
    void helpTopics_data();
    void helpTopics();

    void connectListsTheDescriptorAliases();
    void connectAccountAndBrowse();
    void connectOk_data();
    void connectOk();
    void connectExecute();

    void tdbaListsOnlyGoodFiles();
    void tdbaChoice();
    void tdbaMissingFolderUsesProgramFolder();

    void aliasEditOk_data();
    void aliasEditOk();
    void aliasEditBrowseAndLimits();

    void openDataModeList_data();
    void openDataModeList();
    void openDataModeExecute();

    void inputText();
    void inputTextLimits();

    void listItemSelect_data();
    void listItemSelect();
    void listItemSelectDoubleClick();
    void listItemSelectSplitLines();
};

void TestConnectDialogs::initTestCase()
{
    // Tests below create database files and folders under this directory.
    QVERIFY(KVTest::TempDir().isValid());
}

void TestConnectDialogs::buttonRows()
{
    // The button rows are checked on their own, without a dialog around them.
    T_frmOkCancel okCancel;
    QCOMPARE(okCancel.AcceptButton()->text(), QStringLiteral("OK"));
    QCOMPARE(okCancel.CancelButton()->text(), QStringLiteral("Отмена"));
    QVERIFY(okCancel.AcceptButton()->isDefault());
    T_frmSelectCancel selectCancel;
    QCOMPARE(selectCancel.AcceptButton()->text(), QStringLiteral("Выбрать"));
    QCOMPARE(selectCancel.CancelButton()->text(), QStringLiteral("Отмена"));

    // The help topic shows the help button; the window gets F1 and its menu item.
    QDialog dialog;
    // Parented to the dialog, which owns it and deletes it.
    auto *row = new T_frmOkCancel(&dialog);
    // isVisibleTo asks whether the button would show along with the row, without showing any
    // window.
    QVERIFY(!Child<QPushButton>(row, "HelpButton")->isVisibleTo(row));
    row->SetHelpTopic(QStringLiteral("Connect"));
    QVERIFY(Child<QPushButton>(row, "HelpButton")->isVisibleTo(row));
    // Installs on the dialog the action found below: F1 as its shortcut, and ActionsContextMenu so
    // the action also appears on right click.
    KVInstallHelpTopic(&dialog, QStringLiteral("Connect"));
    auto *help = dialog.findChild<QAction *>(QStringLiteral("HelpAction"));
    QVERIFY(help);
    QCOMPARE(help->text(), QStringLiteral("&Помощь"));
    QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(dialog.contextMenuPolicy(), Qt::ActionsContextMenu);
}

void TestConnectDialogs::helpTopics_data()
{
    // dialogName picks which dialog helpTopics builds, and topic is the topic that dialog should
    // open.
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("topic");
    QTest::newRow("connect") << QStringLiteral("connect") << QStringLiteral("Connect");
    QTest::newRow("thematic") << QStringLiteral("tdba") << QStringLiteral("TDBAConnect");
    QTest::newRow("alias") << QStringLiteral("alias") << QStringLiteral("DBAlias");
    QTest::newRow("open data mode") << QStringLiteral("odm") << QStringLiteral("OpenDataMode");
}

// F1 and the help button open the dialog's own topic.
void TestConnectDialogs::helpTopics()
{
    QFETCH(QString, dialogName);
    QFETCH(QString, topic);
    TRecordingMessages messages;
    std::unique_ptr<QDialog> dialog;
    if (dialogName == QLatin1String("connect"))
        dialog = std::make_unique<TfrmConnect>(QList<TKVDataBaseAlias>(), QString(), messages);
    else if (dialogName == QLatin1String("tdba"))
        dialog = std::make_unique<TfrmTDBAConnect>(KVTest::TempDir().filePath(QStringLiteral("none")), QString());
    else if (dialogName == QLatin1String("alias"))
        dialog = std::make_unique<TfrmAliasEdit>(QStringLiteral("NewAlias"), QString(), messages);
    else
        dialog = std::make_unique<TfrmOpenDataMode>();
    // If help has no such topic, the contents topic is expected instead, so the row holds either
    // way.
    const QString shown = KVHelpTopicExists(topic) ? topic : KVHelpContentsTopic();

    dialog->show();
    dialog->activateWindow();
    // The F1 shortcut works only in an active window, so the test waits for activation before
    // pressing it.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    // The key goes to the focused widget if there is one, otherwise to the dialog itself.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.get(), Qt::Key_F1);
    QVERIFY(KVHelpWindow());
    // Topics are compared in lower case, so differences in letter case do not fail the row.
    QCOMPARE(KVHelpWindow()->CurrentTopic().toLower(), shown.toLower());

    // Resets the help window to contents, so the button click below is seen moving it back to the
    // dialog's topic.
    KVHelpWindow()->ShowTopic(KVHelpContentsTopic());
    Child<QPushButton>(dialog.get(), "HelpButton")->click();
    QCOMPARE(KVHelpWindow()->CurrentTopic().toLower(), shown.toLower());
    dialog->close();
}

// ---------------------------------------------------------------- TfrmConnect

void TestConnectDialogs::connectListsTheDescriptorAliases()
{
    // The aliases come from the descriptor object; TfrmConnect receives only its Aliases() list.
    TKVDataBase dataBase;
    dataBase.AddAlias(QStringLiteral("Склад"), QStringLiteral("/data/store.fdb"));
    dataBase.AddAlias(QStringLiteral("Каталог"), QStringLiteral("/data/catalogue.fdb"));
    dataBase.AddAlias(QStringLiteral("Архив"), QStringLiteral("/data/archive.fdb"));
    TRecordingMessages messages;
    {
        // The first dialog lives in a block, so it is gone before the list changes.
        TfrmConnect dialog(dataBase.Aliases(), QStringLiteral("/data/last.fdb"), messages);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Подключение к базе данных"));
        auto *combo = Child<QComboBox>(&dialog, "AliasComboBox");
        QCOMPARE(ComboTexts(combo),
                 QStringList({QStringLiteral("Склад"), QStringLiteral("Каталог"), QStringLiteral("Архив")}));
        QCOMPARE(combo->itemData(1).toString(), QStringLiteral("/data/catalogue.fdb"));
        // No alias is preselected, even though the field shows the last file.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(Child<QLineEdit>(&dialog, "DataBaseEdit")->text(), QStringLiteral("/data/last.fdb"));
    }

    // Changes of the descriptor's list show in the next showing.
    dataBase.UpdateAliasData(0, QStringLiteral("Склад дома"), QStringLiteral("/home/store.fdb"));
    // After renaming index 0, index 2 is deleted and a new alias is appended. The order becomes
    // the renamed first, the untouched second, then the new one.
    dataBase.DeleteAlias(2);
    dataBase.AddAlias(QStringLiteral("Новая"), QStringLiteral("/data/new.fdb"));
    // An empty last file leaves the file field empty.
    TfrmConnect dialog(dataBase.Aliases(), QString(), messages);
    auto *combo = Child<QComboBox>(&dialog, "AliasComboBox");
    QCOMPARE(ComboTexts(combo),
             QStringList({QStringLiteral("Склад дома"), QStringLiteral("Каталог"), QStringLiteral("Новая")}));
    QCOMPARE(combo->itemData(0).toString(), QStringLiteral("/home/store.fdb"));
    QCOMPARE(combo->itemData(2).toString(), QStringLiteral("/data/new.fdb"));
    QVERIFY(Child<QLineEdit>(&dialog, "DataBaseEdit")->text().isEmpty());
}

void TestConnectDialogs::connectAccountAndBrowse()
{
    const QList<TKVDataBaseAlias> aliases{{QStringLiteral("Склад"), QStringLiteral("/data/store.fdb")},
                                          {QStringLiteral("Каталог"), QStringLiteral("/data/catalogue.fdb")}};
    TRecordingMessages messages;
    TfrmConnect dialog(aliases, QString(), messages);
    auto *combo = Child<QComboBox>(&dialog, "AliasComboBox");
    auto *edit = Child<QLineEdit>(&dialog, "DataBaseEdit");

    // Choosing an account puts its file into the field.
    combo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt emits only on user interaction. The slot
    // is therefore called directly, as a choice by hand would.
    dialog.AliasComboBoxActivated(1);
    QCOMPARE(edit->text(), QStringLiteral("/data/catalogue.fdb"));

    // Browsing starts in the folder of the field; a cancelled choice changes nothing.
    dialog.BrowseButtonClick();
    QCOMPARE(messages.Captions.last(), QStringLiteral("Открыть базу данных"));
    QCOMPARE(messages.Filters.last(), QStringLiteral("Kovrin DataBase (*.fdb)"));
    // The start folder is the field's folder with a trailing separator: "/data/catalogue.fdb"
    // gives "/data/".
    QCOMPARE(messages.Directories.last(), QStringLiteral("/data/"));
    QCOMPARE(edit->text(), QStringLiteral("/data/catalogue.fdb"));
    QCOMPARE(combo->currentIndex(), 1);

    // A browsed file replaces the text and clears the account choice.
    messages.QueueFileName(QStringLiteral("/mnt/share/parts.fdb"));
    dialog.BrowseButtonClick();
    QCOMPARE(edit->text(), QStringLiteral("/mnt/share/parts.fdb"));
    QCOMPARE(combo->currentIndex(), -1);

    // With an empty field, or a bare name, no start folder is proposed.
    edit->clear();
    dialog.BrowseButtonClick();
    QVERIFY(messages.Directories.last().isEmpty());
    edit->setText(QStringLiteral("parts.fdb"));
    dialog.BrowseButtonClick();
    QVERIFY(messages.Directories.last().isEmpty());
}

void TestConnectDialogs::connectOk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("fileName");
    // Empty and all-blank texts are refused. Other text is trimmed at both ends, tab included.
    // Whether the file exists is not checked here.
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("blanks") << QStringLiteral("   ") << false << QString();
    QTest::newRow("trimmed") << QStringLiteral("  /data/Мои детали.fdb \t") << true
                             << QStringLiteral("/data/Мои детали.fdb");
    QTest::newRow("missing file is not tested here") << QStringLiteral("/no/such/file.fdb") << true
                                                     << QStringLiteral("/no/such/file.fdb");
}

void TestConnectDialogs::connectOk()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, fileName);
    TRecordingMessages messages;
    // Starts with no aliases and with text as the field's initial content.
    TfrmConnect dialog({}, text, messages);
    dialog.show();
    auto *edit = Child<QLineEdit>(&dialog, "DataBaseEdit");
    // Focus is moved away first, so a refusal can be seen sending it back to the file field.
    Child<QComboBox>(&dialog, "AliasComboBox")->setFocus();
    dialog.OkButtonClick();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(dialog.FileName(), fileName);
    if (!accepted)
        QCOMPARE(dialog.focusWidget(), edit);
    // Neither acceptance nor refusal puts up a message; a refusal shows only through focus.
    QCOMPARE(messages.Count(), 0);
}

void TestConnectDialogs::connectExecute()
{
    TKVDataBase dataBase;
    dataBase.AddAlias(QStringLiteral("Склад"), QStringLiteral("/data/store.fdb"));
    TRecordingMessages messages;

    // A sentinel that shows whether Execute wrote the result.
    QString fileName = QStringLiteral("unchanged");
    AnswerModal([](QDialog *ADialog) {
        auto *combo = Child<QComboBox>(ADialog, "AliasComboBox");
        combo->setCurrentIndex(0);
        // Emitted by hand, because setCurrentIndex alone does not emit activated.
        emit combo->activated(0);
        ClickAccept(ADialog);
    });
    QVERIFY(TfrmConnect::Execute(dataBase, QStringLiteral("/data/last.fdb"), messages, fileName));
    QCOMPARE(fileName, QStringLiteral("/data/store.fdb"));

    // Escape cancels and leaves the result alone.
    AnswerModal([](QDialog *ADialog) {
        QTest::keyClick(Child<QLineEdit>(ADialog, "DataBaseEdit"), Qt::Key_Escape);
    });
    // Escape rejects, and fileName keeps the value from the previous call.
    QVERIFY(!TfrmConnect::Execute(dataBase, QStringLiteral("/data/last.fdb"), messages, fileName));
    QCOMPARE(fileName, QStringLiteral("/data/store.fdb"));

    // Enter in the file field confirms it.
    AnswerModal([](QDialog *ADialog) {
        QTest::keyClick(Child<QLineEdit>(ADialog, "DataBaseEdit"), Qt::Key_Return);
    });
    // Return in the field accepts the initial last file unchanged.
    QVERIFY(TfrmConnect::Execute(dataBase, QStringLiteral("/data/last.fdb"), messages, fileName));
    QCOMPARE(fileName, QStringLiteral("/data/last.fdb"));
}

// ---------------------------------------------------------------- TfrmTDBAConnect

void TestConnectDialogs::tdbaListsOnlyGoodFiles()
{
    // Each test uses its own folder under the temporary directory, so file names do not collide.
    const QString folder = KVTest::TempDir().filePath(QStringLiteral("tdba"));
    QVERIFY(QDir().mkpath(folder));
    // Files that differ from a good database in one way each: a zero build version, a zero DBID, a
    // lower-case key with no description, a missing build version, an extra table, a file that is
    // no database, a folder with the extension, and a file with another extension.
    DatabaseIn(folder, QStringLiteral("good.fdb"), 500, QStringLiteral("Тематическая база: резисторы"));
    const QString old = DatabaseIn(folder, QStringLiteral("old.fdb"), 501, QStringLiteral("Старая"));
    ExecuteSql(old, QStringLiteral("UPDATE SYS_VAR SET V_INTEGER = 0 WHERE S_PARAM = 'BUILDVERSION'"));
    const QString zero = DatabaseIn(folder, QStringLiteral("zero.fdb"), 502, QStringLiteral("Нулевая"));
    ExecuteSql(zero, QStringLiteral("UPDATE SYS_VAR SET V_INTEGER = 0 WHERE S_PARAM = 'DBID'"));
    // A lower-case name counts; a missing description shows empty even after
    // a file that had one.
    const QString lower = DatabaseIn(folder, QStringLiteral("lower.fdb"), 503, QStringLiteral("Будет удалено"));
    ExecuteSql(lower, QStringLiteral("UPDATE SYS_VAR SET S_PARAM = 'dbid' WHERE S_PARAM = 'DBID'"));
    ExecuteSql(lower, QStringLiteral("DELETE FROM SYS_VAR WHERE S_PARAM = 'DBDESCRIPTION'"));
    const QString noBuild = DatabaseIn(folder, QStringLiteral("nobuild.fdb"), 504, QStringLiteral("Без сборки"));
    ExecuteSql(noBuild, QStringLiteral("DELETE FROM SYS_VAR WHERE S_PARAM = 'BUILDVERSION'"));
    const QString extra = DatabaseIn(folder, QStringLiteral("extra.fdb"), 505, QStringLiteral("Лишняя таблица"));
    ExecuteSql(extra, QStringLiteral("CREATE TABLE T_EXTRA (ID INTEGER)"));
    {
        QFile junk(QDir(folder).filePath(QStringLiteral("junk.fdb")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a database at all\n");
    }
    QVERIFY(QDir(folder).mkdir(QStringLiteral("folder.fdb")));
    DatabaseIn(folder, QStringLiteral("other.gdb"), 506, QStringLiteral("Не то расширение"));

    // The second argument is the program folder, used only when the first folder is missing or
    // empty, as tdbaMissingFolderUsesProgramFolder shows.
    TfrmTDBAConnect dialog(folder, QStringLiteral("/nonexistent"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Подключение к базе данных"));
    QCOMPARE(dialog.TDBAPath(), folder);

    QStringList found;
    // The list takes every regular file with the .fdb extension, whether or not it opens: junk.fdb
    // is in it, while folder.fdb and other.gdb are not.
    for (const QString &path : dialog.TDBAList())
        found << QFileInfo(path).fileName();
    found.sort();
    QCOMPARE(found, QStringList({QStringLiteral("extra.fdb"), QStringLiteral("good.fdb"), QStringLiteral("junk.fdb"),
                                 QStringLiteral("lower.fdb"), QStringLiteral("nobuild.fdb"), QStringLiteral("old.fdb"),
                                 QStringLiteral("zero.fdb")}));
    // Entries are full paths inside the given folder.
    for (const QString &path : dialog.TDBAList())
        QCOMPARE(QFileInfo(path).absolutePath(), folder);

    auto *list = Child<QTreeWidget>(&dialog, "TDBAListView");
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Файл БД"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("DBID"));
    QCOMPARE(list->headerItem()->text(2), QStringLiteral("Описание БД"));
    // Of the seven listed files, only good.fdb and lower.fdb get a row. A zero build version or
    // DBID, a missing build version row, an extra table, or a file that is no database each keep a
    // file out of the view.
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
    }
    rows.sort();
    // lower.fdb shows an empty description even when read after a file that had one.
    QCOMPARE(rows, QStringList({QStringLiteral("good.fdb|500|Тематическая база: резисторы"),
                                QStringLiteral("lower.fdb|503|")}));

    // The probed files are closed again: each opens once more.
    TKVConnection connection;
    // Attaching succeeds only if probing left the file free to open again.
    connection.Attach(QDir(folder).filePath(QStringLiteral("good.fdb")));
    connection.Detach();
}

void TestConnectDialogs::tdbaChoice()
{
    const QString folder = KVTest::TempDir().filePath(QStringLiteral("tdbachoice"));
    QVERIFY(QDir().mkpath(folder));
    DatabaseIn(folder, QStringLiteral("first.fdb"), 600, QStringLiteral("Первая"));
    // A database whose description is empty.
    DatabaseIn(folder, QStringLiteral("second.fdb"), 601, QString());

    TfrmTDBAConnect dialog(folder, QString());
    dialog.show();
    auto *list = Child<QTreeWidget>(&dialog, "TDBAListView");
    QCOMPARE(list->topLevelItemCount(), 2);

    // Nothing is chosen at first: OK keeps the dialog open.
    QVERIFY(list->selectedItems().isEmpty());
    // OK with nothing selected leaves the dialog open and moves focus to the list.
    dialog.OkButtonClick();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.focusWidget(), list);

    QTreeWidgetItem *second = list->findItems(QStringLiteral("second.fdb"), Qt::MatchExactly).value(0);
    QVERIFY(second);
    QCOMPARE(second->text(2), QString());
    list->setCurrentItem(second);
    // FullPath follows the selection: with the selection cleared it is empty, even though a
    // current item may remain.
    QCOMPARE(dialog.FullPath(), QDir(folder).filePath(QStringLiteral("second.fdb")));
    list->clearSelection();
    QVERIFY(dialog.FullPath().isEmpty());
    dialog.OkButtonClick();
    QVERIFY(dialog.isVisible());

    // A double click on a row chooses it.
    DoubleClick(list, list->visualItemRect(second));
    // The double click accepts, and FullPath names the clicked row's file.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.FullPath(), QDir(folder).filePath(QStringLiteral("second.fdb")));

    // Through the opener: the first row, by keyboard and Enter.
    QString path = QStringLiteral("unchanged");
    AnswerModal([](QDialog *ADialog) {
        auto *view = Child<QTreeWidget>(ADialog, "TDBAListView");
        view->setCurrentItem(view->findItems(QStringLiteral("first.fdb"), Qt::MatchExactly).value(0));
        // Return on the list accepts the current row.
        QTest::keyClick(view, Qt::Key_Return);
    });
    QVERIFY(TfrmTDBAConnect::Execute(folder, QString(), path));
    QCOMPARE(path, QDir(folder).filePath(QStringLiteral("first.fdb")));

    AnswerModal([](QDialog *ADialog) {
        QTest::keyClick(Child<QTreeWidget>(ADialog, "TDBAListView"), Qt::Key_Escape);
    });
    // Escape rejects and leaves path as the previous call set it.
    QVERIFY(!TfrmTDBAConnect::Execute(folder, QString(), path));
    QCOMPARE(path, QDir(folder).filePath(QStringLiteral("first.fdb")));
}

void TestConnectDialogs::tdbaMissingFolderUsesProgramFolder()
{
    const QString programFolder = KVTest::TempDir().filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(programFolder));
    DatabaseIn(programFolder, QStringLiteral("beside.fdb"), 700, QStringLiteral("Рядом с программой"));

    // Both an empty folder name and a missing folder fall back to the program folder, which holds
    // one database.
    for (const QString &dir : {QString(), KVTest::TempDir().filePath(QStringLiteral("no-such-folder"))}) {
        TfrmTDBAConnect dialog(dir, programFolder);
        QCOMPARE(dialog.TDBAPath(), programFolder);
        QCOMPARE(Child<QTreeWidget>(&dialog, "TDBAListView")->topLevelItemCount(), 1);
    }

    // An empty folder gives an empty list; only cancelling closes the dialog.
    const QString empty = KVTest::TempDir().filePath(QStringLiteral("emptyfolder"));
    QVERIFY(QDir().mkpath(empty));
    TfrmTDBAConnect dialog(empty, programFolder);
    dialog.show();
    QCOMPARE(Child<QTreeWidget>(&dialog, "TDBAListView")->topLevelItemCount(), 0);
    QVERIFY(dialog.TDBAList().isEmpty());
    // OK with an empty list refuses, so the dialog stays visible.
    dialog.OkButtonClick();
    QVERIFY(dialog.isVisible());
}

// ---------------------------------------------------------------- TfrmAliasEdit

void TestConnectDialogs::aliasEditOk_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    // The object name of the widget expected to hold focus after a refusal; it is empty for an
    // accepted row.
    QTest::addColumn<QString>("focus");
    // A missing file is refused with focus on the file field, and a blank name with focus on the
    // name field. When both are blank, the name is checked first. Accepted values come back
    // exactly as typed, spaces included.
    QTest::newRow("new alias without file") << QStringLiteral("NewAlias") << QString() << false
                                            << QStringLiteral("FileNameEdit");
    QTest::newRow("blank name") << QStringLiteral("  ") << QStringLiteral("/data/a.fdb") << false
                                << QStringLiteral("NameEdit");
    QTest::newRow("both blank: name first") << QString() << QStringLiteral(" ") << false
                                            << QStringLiteral("NameEdit");
    QTest::newRow("kept as typed") << QStringLiteral(" Склад ") << QStringLiteral(" /data/Склад.fdb") << true
                                   << QString();
}

void TestConnectDialogs::aliasEditOk()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    QFETCH(QString, focus);
    TRecordingMessages messages;

    QString resultName = QStringLiteral("old name");
    QString resultFile = QStringLiteral("old file");
    bool focusChecked = false;
    // After the click, a refused row checks that the dialog stayed open and where focus went, then
    // rejects it. focusChecked proves this branch ran.
    AnswerModal([&](QDialog *ADialog) {
        QCOMPARE(ADialog->windowTitle(), QStringLiteral("Учетная запись"));
        ClickAccept(ADialog);
        if (!accepted) {
            QVERIFY(ADialog->isVisible());
            QCOMPARE(ADialog->focusWidget()->objectName(), focus);
            focusChecked = true;
            ADialog->reject();
        }
    });
    // Name and file go in and come back through the same references, so on refusal they must be
    // unchanged.
    resultName = name;
    resultFile = file;
    const bool result = TfrmAliasEdit::Execute(resultName, resultFile, messages);
    QCOMPARE(result, accepted);
    QCOMPARE(resultName, name);
    QCOMPARE(resultFile, file);
    QCOMPARE(focusChecked, !accepted);
}

void TestConnectDialogs::aliasEditBrowseAndLimits()
{
    TRecordingMessages messages;
    TfrmAliasEdit dialog(QStringLiteral("NewAlias"), QStringLiteral("/data/a.fdb"), messages);
    auto *nameEdit = Child<QLineEdit>(&dialog, "NameEdit");
    auto *fileEdit = Child<QLineEdit>(&dialog, "FileNameEdit");

    // The file dialog is the connection's, with no start folder.
    dialog.BrowseButtonClick();
    QCOMPARE(messages.Captions.last(), QStringLiteral("Открыть базу данных"));
    QVERIFY(messages.Directories.last().isEmpty());
    QCOMPARE(fileEdit->text(), QStringLiteral("/data/a.fdb"));
    messages.QueueFileName(QStringLiteral("/data/b.fdb"));
    dialog.BrowseButtonClick();
    QCOMPARE(fileEdit->text(), QStringLiteral("/data/b.fdb"));

    // Typing and pasting stop at 128 characters.
    nameEdit->clear();
    // Inserting 200 characters keeps 128, the field's length limit.
    nameEdit->insert(QString(200, u'Ж'));
    QCOMPARE(nameEdit->text(), QString(128, u'Ж'));

    // A longer name handed in is shown whole and comes back whole.
    const QString longName(140, u'x');
    // A 140-character name passes through Execute whole, although typing stops at 128.
    QString name = longName;
    QString file = QStringLiteral("/data/c.fdb");
    AnswerModal([](QDialog *ADialog) { ClickAccept(ADialog); });
    QVERIFY(TfrmAliasEdit::Execute(name, file, messages));
    QCOMPARE(name, longName);
}

// ---------------------------------------------------------------- TfrmOpenDataMode

void TestConnectDialogs::openDataModeList_data()
{
    QTest::addColumn<TKVOpenDataModeTypes>("types");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("firstCode");
    // Given in one order but listed by code. With nothing picked, Select takes the first row,
    // whose code is firstCode.
    QTest::newRow("maker") << TKVOpenDataModeTypes{odmtElementTypesOnMaker, odmtMaker}
                           << QStringList({QStringLiteral("Редактирование/просмотр производителя"),
                                           QStringLiteral("Типы элементов по производителю")})
                           << int(odmtMaker);
    // Note is given first but listed last, since the list follows code order.
    QTest::newRow("main window")
        << TKVOpenDataModeTypes{odmtNote, odmtClassRB, odmtMakerRB, odmtCaseRB, odmtUnitRB, odmtElementAvailRB,
                                odmtStorageRB, odmtSupplierRB, odmtProjectRBInProgress, odmtProjectRBArhive}
        << QStringList({QStringLiteral("Классы"), QStringLiteral("Производители"), QStringLiteral("Корпуса"),
                        QStringLiteral("Единицы измерения"), QStringLiteral("Наличие элементов"),
                        QStringLiteral("Места хранения"), QStringLiteral("Поставщики"),
                        QStringLiteral("Проекты в работе"), QStringLiteral("Архив проектов"),
                        QStringLiteral("Заметки")})
        << int(odmtClassRB);
    // odmtNone is dropped from the list, leaving one row.
    QTest::newRow("none is never listed") << TKVOpenDataModeTypes{odmtNone, odmtProjectItems}
                                          << QStringList({QStringLiteral("Состав проекта")})
                                          << int(odmtProjectItems);
    // An empty set lists nothing, and Select then leaves the dialog open with odmtNone.
    QTest::newRow("empty") << TKVOpenDataModeTypes() << QStringList() << int(odmtNone);
}

void TestConnectDialogs::openDataModeList()
{
    QFETCH(TKVOpenDataModeTypes, types);
    QFETCH(QStringList, texts);
    QFETCH(int, firstCode);
    TfrmOpenDataMode dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Выбор информации для отображения"));
    // The list is filled only by InitODMList, so it must run before the list is read.
    dialog.InitODMList(types);
    dialog.show();
    auto *list = Child<QListWidget>(&dialog, "ODMListView");
    QCOMPARE(ListTexts(list), texts);

    // No row is picked by the test, so the choice is whatever the dialog takes by default: the
    // first row, or odmtNone for an empty list.
    dialog.SelectButtonClick();
    QCOMPARE(dialog.OpenDataMode(), TKVOpenDataModeType(firstCode));
    QCOMPARE(dialog.result() == QDialog::Accepted, !texts.isEmpty());
    QCOMPARE(dialog.isVisible(), texts.isEmpty());
}

void TestConnectDialogs::openDataModeExecute()
{
    // Every code has its own line, in code order.
    TKVOpenDataModeTypes all;
    // Of the 31 codes included, ToList returns 28, so three values in that range are never listed;
    // odmtNone is one of them, as the data rows show.
    for (int code = 0; code <= 30; ++code)
        all.Include(TKVOpenDataModeType(code));
    QCOMPARE(all.ToList().size(), 28);
    QCOMPARE(all.ToList().first(), odmtClassRB);
    QCOMPARE(all.ToList().last(), odmtNote);

    // Starts with a value the dialog must overwrite.
    TKVOpenDataModeType chosen = odmtMaker;
    AnswerModal([](QDialog *ADialog) {
        auto *list = Child<QListWidget>(ADialog, "ODMListView");
        QCOMPARE(list->count(), 28);
        const QStringList texts = ListTexts(list);
        // Every line text is distinct: all 28 texts form a set of 28.
        QCOMPARE(QSet<QString>(texts.cbegin(), texts.cend()).size(), 28);
        // Rows follow ToList order, so row 14 is odmtAvailOnElementType.
        list->setCurrentRow(14);
        ClickAccept(ADialog);
    });
    QVERIFY(TfrmOpenDataMode::Execute(all, chosen));
    QCOMPARE(chosen, odmtAvailOnElementType);

    // A double click on a line chooses it.
    AnswerModal([](QDialog *ADialog) {
        auto *list = Child<QListWidget>(ADialog, "ODMListView");
        // Row 1 is the second code in order, odmtElementAvailsOnStorage.
        DoubleClick(list, list->visualItemRect(list->item(1)));
    });
    QVERIFY(TfrmOpenDataMode::Execute({odmtStorage, odmtElementAvailsOnStorage}, chosen));
    QCOMPARE(chosen, odmtElementAvailsOnStorage);

    // Cancelling leaves no choice behind.
    AnswerModal([](QDialog *ADialog) {
        QTest::keyClick(Child<QListWidget>(ADialog, "ODMListView"), Qt::Key_Escape);
    });
    QVERIFY(!TfrmOpenDataMode::Execute({odmtSupplier, odmtElementSupplierOnSupplier}, chosen));
    // Cancelling writes odmtNone into the result, where TfrmConnect and TfrmAliasEdit leave theirs
    // as they were.
    QCOMPARE(chosen, odmtNone);
}

// ---------------------------------------------------------------- TfrmInputText

void TestConnectDialogs::inputText()
{
    QString text = QStringLiteral("Профиль 1");
    AnswerModal([](QDialog *ADialog) {
        QCOMPARE(ADialog->windowTitle(), QStringLiteral("Название профайла поиска"));
        auto *edit = Child<QLineEdit>(ADialog, "TextEdit");
        QCOMPARE(edit->text(), QStringLiteral("Профиль 1"));
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        edit->setText(QStringLiteral("  Резисторы SMD "));
        // Return accepts, and the text comes back untrimmed.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // The third argument is the length limit of the field.
    QVERIFY(TfrmInputText::Execute(QStringLiteral("Название профайла поиска"), text, 128));
    QCOMPARE(text, QStringLiteral("  Резисторы SMD "));

    AnswerModal([](QDialog *ADialog) {
        auto *edit = Child<QLineEdit>(ADialog, "TextEdit");
        edit->setText(QStringLiteral("не сохранится"));
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    // Escape rejects, so text keeps the previous result despite the edit.
    QVERIFY(!TfrmInputText::Execute(QStringLiteral("Название профайла поиска"), text, 128));
    QCOMPARE(text, QStringLiteral("  Резисторы SMD "));

    // An empty text is a text too.
    AnswerModal([](QDialog *ADialog) {
        Child<QLineEdit>(ADialog, "TextEdit")->clear();
        ClickAccept(ADialog);
    });
    // An empty field is accepted and returned as an empty text.
    QVERIFY(TfrmInputText::Execute(QStringLiteral("Название иконки"), text, 255));
    QVERIFY(text.isEmpty());
}

void TestConnectDialogs::inputTextLimits()
{
    // Caption, initial text, a length limit of 5, and the password flag off.
    TfrmInputText limited(QStringLiteral("Название иконки"), QString(), 5, false);
    auto *edit = Child<QLineEdit>(&limited, "TextEdit");
    // Typed keys stop at 5 characters: "abcdefgh" gives "abcde".
    QTest::keyClicks(edit, QStringLiteral("abcdefgh"));
    QCOMPARE(edit->text(), QStringLiteral("abcde"));
    edit->clear();
    // Pasting is capped the same way: ten digits give five.
    edit->insert(QStringLiteral("0123456789"));
    QCOMPARE(edit->text(), QStringLiteral("01234"));

    // A longer initial text is not cut behind the user's back.
    TfrmInputText longer(QStringLiteral("Название иконки"), QStringLiteral("0123456789"), 5, false);
    QCOMPARE(Child<QLineEdit>(&longer, "TextEdit")->text(), QStringLiteral("0123456789"));
    // OK returns the 10-character initial text, although the limit is 5.
    longer.OkButtonClick();
    QCOMPARE(longer.Text(), QStringLiteral("0123456789"));

    TfrmInputText password(QStringLiteral("Пароль"), QStringLiteral("secret"), 0, true);
    QCOMPARE(Child<QLineEdit>(&password, "TextEdit")->echoMode(), QLineEdit::Password);
    // With the password flag set, the six characters of the text show as six asterisks.
    QCOMPARE(Child<QLineEdit>(&password, "TextEdit")->displayText(), QStringLiteral("******"));
}

// ---------------------------------------------------------------- TfrmListItemSelect

void TestConnectDialogs::listItemSelect_data()
{
    QTest::addColumn<int>("preselect");
    QTest::addColumn<bool>("compulsory");
    QTest::addColumn<int>("choose");     // -2: leave the selection as it is
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // The sentinels -7 and "old" show the outputs untouched on refusal. A compulsory list with
    // nothing chosen refuses, while a free one accepts with -1 and an empty text. A preselection
    // of 1 is accepted as is. A preselection of 5 lies outside three items, so nothing is selected
    // and the compulsory choice refuses.
    QTest::newRow("compulsory, nothing chosen") << -1 << true << -2 << false << -7 << QStringLiteral("old");
    QTest::newRow("compulsory, chosen") << -1 << true << 2 << true << 2 << QStringLiteral("Третий");
    QTest::newRow("free, nothing chosen") << -1 << false << -2 << true << -1 << QString();
    QTest::newRow("preselected") << 1 << true << -2 << true << 1 << QStringLiteral("Второй");
    QTest::newRow("preselection outside the list") << 5 << true << -2 << false << -7 << QStringLiteral("old");
}

void TestConnectDialogs::listItemSelect()
{
    QFETCH(int, preselect);
    QFETCH(bool, compulsory);
    QFETCH(int, choose);
    QFETCH(bool, accepted);
    QFETCH(int, index);
    QFETCH(QString, text);

    // Sentinels matching the refused rows' expected outputs.
    int resultIndex = -7;
    QString resultText = QStringLiteral("old");
    bool refused = false;
    AnswerModal([&](QDialog *ADialog) {
        QCOMPARE(ADialog->windowTitle(), QStringLiteral("Искать на сайте"));
        auto *list = Child<QListWidget>(ADialog, "ItemListBox");
        // choose of -2 leaves whatever the preselection made current.
        if (choose >= 0)
            list->setCurrentRow(choose);
        ClickAccept(ADialog);
        // Still visible after accept means the choice was refused; rejecting ends Execute.
        if (ADialog->isVisible()) {
            refused = true;
            ADialog->reject();
        }
    });
    const bool result = TfrmListItemSelect::Execute(
        QStringLiteral("Искать на сайте"),
        QStringList({QStringLiteral("Первый"), QStringLiteral("Второй"), QStringLiteral("Третий")}), preselect,
        compulsory, resultIndex, resultText);
    QCOMPARE(result, accepted);
    QCOMPARE(refused, !accepted);
    QCOMPARE(resultIndex, index);
    QCOMPARE(resultText, text);
}

void TestConnectDialogs::listItemSelectDoubleClick()
{
    int index = -1;
    QString text;
    AnswerModal([](QDialog *ADialog) {
        auto *list = Child<QListWidget>(ADialog, "ItemListBox");
        QCOMPARE(list->count(), 3);
        DoubleClick(list, list->visualItemRect(list->item(2)));
    });
    // This overload takes one string and splits it into lines. Both "\r\n" and "\n" break a line,
    // and the trailing break adds no item, so three rows remain.
    QVERIFY(TfrmListItemSelect::Execute(QStringLiteral("Список профайлов поиска"),
                                        QStringLiteral("альфа\r\nбета\nгамма\r\n"), -1, true, index, text));
    QCOMPARE(index, 2);
    QCOMPARE(text, QStringLiteral("гамма"));

    // No lines at all: a compulsory choice can only be cancelled.
    AnswerModal([](QDialog *ADialog) {
        ClickAccept(ADialog);
        QVERIFY(ADialog->isVisible());
        QTest::keyClick(Child<QListWidget>(ADialog, "ItemListBox"), Qt::Key_Escape);
    });
    // A compulsory choice over an empty list can only be cancelled, and index keeps 2 from the
    // call before.
    QVERIFY(!TfrmListItemSelect::Execute(QStringLiteral("Список профайлов поиска"), QStringList(), -1, true, index,
                                         text));
    QCOMPARE(index, 2);
}

void TestConnectDialogs::listItemSelectSplitLines()
{
    // An empty string gives no lines, and a lone "\r" also breaks. "a\r\n\r\nb\rc\n" gives a, an
    // empty line, b and c: the empty line in the middle is kept, and the final ending adds
    // nothing.
    QCOMPARE(TfrmListItemSelect::SplitLines(QString()), QStringList());
    QCOMPARE(TfrmListItemSelect::SplitLines(QStringLiteral("a")), QStringList({QStringLiteral("a")}));
    QCOMPARE(TfrmListItemSelect::SplitLines(QStringLiteral("a\r\n\r\nb\rc\n")),
             QStringList({QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("c")}));
}

QTEST_MAIN(TestConnectDialogs)
#include "test_gui_connectdialogs.moc"

/*
 * Tests the database information window against real database files made for each test. It covers
 * the general rows for each kind of DBID and the read-only mark, the composition tree with its
 * per-DBID counts and fixed order, the update list and the text that the copy button puts on the
 * clipboard, the empty state without a connection, and a tree left partly filled after a read
 * error. Rows are written through Execute on a connection of its own before TConnected attaches
 * the data module. Every test reads the window straight after constructing it, with no further
 * call, so the window fills itself when it is built.
 */
#include "core/DriveInfo.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "app/frmDBInfo.h"
#include "widgets/frmHelp.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Runs each statement in a transaction of its own on a connection of its own.
void Execute(const QString &AFileName, const QStringList &AStatements)
{
    TKVConnection connection;
    // A separate attachment, so the statements can change the file even while a data module holds
    // it open, as errorLeavesTreePartlyFilled needs.
    connection.Attach(AFileName);
    for (const QString &sql : AStatements) {
        connection.Transaction().Start();
        connection.ExecuteImmediate(sql);
        connection.Transaction().Commit();
    }
    // Detaching leaves no connection of this helper open on the file.
    connection.Detach();
}

// Gives one statement for each integer from AFrom to ATo inclusive, with the integer put in place
// of every %1. For example, 'МЛТ-%1' over 1..3 gives МЛТ-1, МЛТ-2 and МЛТ-3. An AFrom above ATo
// gives an empty list.
QStringList Repeat(const QString &ASqlPattern, int AFrom, int ATo)
{
    QStringList statements;
    for (int i = AFrom; i <= ATo; ++i)
        statements << ASqlPattern.arg(i);
    return statements;
}

// The data module connected to one database, answering messages from a script.
struct TConnected
{
    // Declared before Dm, so it is built first and destroyed last: the data module keeps a pointer
    // to it for its whole life.
    TKVScriptedMessages Messages;
    std::unique_ptr<TdmMain> Dm = std::make_unique<TdmMain>(&Messages);

    explicit TConnected(const QString &AFileName)
    {
        int errorCode = 0;
        // Connects as the data module's own login user. The outcome is judged by the result code
        // and the connected flag, not by errorCode.
        const int result = Dm->DataBaseConnect(AFileName, Dm->UserLogin(), errorCode);
        // qFatal ends the whole test run, not just the current test function.
        if (result != kvcrOk || !Dm->GetDBConnected())
            qFatal("Cannot connect to %s: %d", qPrintable(AFileName), result);
    }
    // Each test declares the window after this object, so the window is destroyed first and never
    // outlives the data module it reads.
    ~TConnected()
    {
        int errorCode = 0;
        Dm->DataBaseDisconnect(errorCode);
    }
};

// Each row becomes one string with column 0 and column 1 joined by '=', such as "DBID=1011", so a
// whole list compares at once.
QStringList GeneralRows(const TfrmDBInfo &AWindow)
{
    QStringList rows;
    for (int i = 0; i < AWindow.GeneralList()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = AWindow.GeneralList()->topLevelItem(i);
        rows << row->text(0) + u'=' + row->text(1);
    }
    return rows;
}

// Gives only the direct children and only their column 0, not deeper levels.
QStringList Children(const QTreeWidgetItem *ANode)
{
    QStringList texts;
    for (int i = 0; i < ANode->childCount(); ++i)
        texts << ANode->child(i)->text(0);
    return texts;
}

// Gives the first direct child whose text starts with APrefix, or null when none does. Callers put
// the opening bracket in the prefix where a shorter name would also match.
const QTreeWidgetItem *ChildStartingWith(const QTreeWidgetItem *ANode, const QString &APrefix)
{
    for (int i = 0; i < ANode->childCount(); ++i) {
        if (ANode->child(i)->text(0).startsWith(APrefix))
            return ANode->child(i);
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestGuiDBInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        // A program folder of the test's own under the temporary directory, so nothing is read
        // from or written to the real program folder.
        const QString folder = KVTest::TempDir().filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(folder));
        KVSetProgramFolderOverride(folder);
    }
    // An empty string removes the override once all tests have run.
    void cleanupTestCase() { KVSetProgramFolderOverride(QString()); }

    void general_data()
    {
        QTest::addColumn<uint>("dbId");
        QTest::addColumn<bool>("markedReadOnly");
        QTest::addColumn<QStringList>("tail"); // the rows after "Описание БД"

        QTest::newRow("user database") << 1011u << false
                                       << QStringList{QStringLiteral("Возможность импорта=Да"),
                                                      QStringLiteral("Возможность экспорта=Да")};
        // The read-only mark adds its own row ahead of the import row and turns import to Нет,
        // while export stays Да.
        QTest::newRow("read-only user database")
            << 1011u << true
            << QStringList{QStringLiteral("БД только для чтения=Да"), QStringLiteral("Возможность импорта=Нет"),
                           QStringLiteral("Возможность экспорта=Да")};
        // DBID 1 and DBID 1000 allow import but not export.
        QTest::newRow("started database") << 1u << false
                                          << QStringList{QStringLiteral("Возможность импорта=Да"),
                                                         QStringLiteral("Возможность экспорта=Нет")};
        QTest::newRow("demo database") << 1000u << false
                                       << QStringList{QStringLiteral("Возможность импорта=Да"),
                                                      QStringLiteral("Возможность экспорта=Нет")};
        // DBID 0 allows neither import nor export.
        QTest::newRow("base level database") << 0u << false
                                             << QStringList{QStringLiteral("Возможность импорта=Нет"),
                                                            QStringLiteral("Возможность экспорта=Нет")};
        QTest::newRow("thematic database") << 500u << false
                                           << QStringList{QStringLiteral("Возможность импорта=Да"),
                                                          QStringLiteral("Возможность экспорта=Да")};
    }
    void general()
    {
        QFETCH(uint, dbId);
        QFETCH(bool, markedReadOnly);
        QFETCH(QStringList, tail);

        const QString file = KVTest::CreateDatabase(dbId, QStringLiteral("Склад лаборатории"));
        if (markedReadOnly) {
            // UPDATE OR INSERT with MATCHING on S_PARAM sets the READONLY row whether or not the
            // created database already has one.
            Execute(file, {QStringLiteral("UPDATE OR INSERT INTO SYS_VAR (S_PARAM, V_INTEGER) "
                                          "VALUES ('READONLY', 1) MATCHING (S_PARAM)")});
        }
        // The mark is written before connecting, so the data module reads it when it attaches.
        TConnected db(file);
        TfrmDBInfo window(*db.Dm);
        QCOMPARE(window.windowTitle(), QStringLiteral("Информация о базе данных"));
        // Three tabs, and the first one is shown when the window opens.
        QCOMPARE(window.Pages()->count(), 3);
        QCOMPARE(window.Pages()->currentIndex(), 0);
        QCOMPARE(window.Pages()->tabText(0), QStringLiteral("Общая информация"));
        QCOMPARE(window.Pages()->tabText(1), QStringLiteral("Список обновлений"));
        QCOMPARE(window.Pages()->tabText(2), QStringLiteral("Состав БД"));
        QVERIFY(window.OkButton()->isDefault());

        // The file row shows the bare file name, not the path. The version and the description
        // come from the database that CreateDatabase made.
        const QStringList expected = QStringList{QStringLiteral("Файл БД=") + QFileInfo(file).fileName(),
                                                 QStringLiteral("Версия БД=1.2.1"),
                                                 QStringLiteral("DBID=%1").arg(dbId),
                                                 QStringLiteral("Описание БД=Склад лаборатории")}
                                     + tail;
        QCOMPARE(GeneralRows(window), expected);
        // Fixed column widths of 200 and 240 for the name and value columns.
        QCOMPARE(window.GeneralList()->columnWidth(0), 200);
        QCOMPARE(window.GeneralList()->columnWidth(1), 240);
        // Building the window raises no message box for a readable database.
        QCOMPARE(db.Messages.Count(), 0);
    }

    // Element types of two origins: the node of the table carries the sum of
    // the counts of its DBID nodes; a table without rows has no node.
    void compositionCountsByDBId()
    {
        const QString file = KVTest::CreateDatabase(1011);
        QStringList statements;
        // One class of DBID 1, which all five element types below refer to through CLASSDBID and
        // CLASSID.
        statements << QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1, 1, 'Резисторы')");
        // Three types of DBID 1 and two of DBID 1011, which is why the types node is expected to
        // read "Типы элементов (5)", that is 3 plus 2.
        statements << Repeat(QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                                            "VALUES (1, %1, 1, 1, 'МЛТ-%1')"), 1, 3);
        statements << Repeat(QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                                            "VALUES (1011, %1, 1, 1, 'С2-33-%1')"), 1, 2);
        // Storage places and notes have no DBID column, so their nodes carry a count but no
        // children.
        statements << Repeat(QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (%1, 'Ящик %1')"), 1, 2);
        statements << QStringLiteral("INSERT INTO T_NOTE (ID, S_TEXT) VALUES (1, 'Заказать')");
        Execute(file, statements);

        TConnected db(file);
        TfrmDBInfo window(*db.Dm);
        // A single top-level node, named by the DBID of the open database.
        QCOMPARE(window.CompositionTree()->topLevelItemCount(), 1);
        const QTreeWidgetItem *root = window.CompositionTree()->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("База данных DBID:1011"));
        QVERIFY(root->isExpanded());

        const QTreeWidgetItem *types = ChildStartingWith(root, QStringLiteral("Типы элементов"));
        QVERIFY(types);
        QCOMPARE(types->text(0), QStringLiteral("Типы элементов (5)"));
        QStringList byDBId = Children(types);
        // The order of the DBID children is not part of the check, so they are sorted before
        // comparing.
        byDBId.sort();
        QCOMPARE(byDBId, (QStringList{QStringLiteral("DBID:1 (3)"), QStringLiteral("DBID:1011 (2)")}));

        // Every catalogue node adds up; local tables show their count only.
        for (int i = 0; i < root->childCount(); ++i) {
            const QTreeWidgetItem *node = root->child(i);
            // Nodes without children are local tables and have no sum to check.
            if (node->childCount() == 0)
                continue;
            qint64 sum = 0;
            for (const QString &child : Children(node)) {
                const int open = int(child.lastIndexOf(u'('));
                // Takes the number between the last "(" and the closing bracket. For "DBID:1011
                // (2)", open is 10 and size is 13, so mid(11, 1) gives "2".
                sum += child.mid(open + 1, child.size() - open - 2).toLongLong();
            }
            QVERIFY2(node->text(0).endsWith(QStringLiteral(" (%1)").arg(sum)), qPrintable(node->text(0)));
        }
        // Only the prefix is checked, since the class count is not fixed here.
        QVERIFY(ChildStartingWith(root, QStringLiteral("Классы (")));
        QCOMPARE(ChildStartingWith(root, QStringLiteral("Места хранения ("))->text(0),
                 QStringLiteral("Места хранения (2)"));
        QCOMPARE(ChildStartingWith(root, QStringLiteral("Заметки ("))->text(0), QStringLiteral("Заметки (1)"));
        // No node for a table without rows: nothing was put into the stock, pin or project tables.
        QVERIFY(!ChildStartingWith(root, QStringLiteral("Элементы в наличии (")));
        QVERIFY(!ChildStartingWith(root, QStringLiteral("Выводы")));
        QVERIFY(!ChildStartingWith(root, QStringLiteral("Проекты (")));

        // Catalogue nodes before local ones, each group in its fixed order.
        const QStringList order{QStringLiteral("Классы"), QStringLiteral("Корпуса"), QStringLiteral("Производители"),
                                QStringLiteral("Единицы измерения"), QStringLiteral("Базовые параметры"),
                                QStringLiteral("Типы элементов"), QStringLiteral("Параметры"),
                                QStringLiteral("Выводы"), QStringLiteral("Аналоги элементов"),
                                QStringLiteral("Места хранения"), QStringLiteral("Элементы в наличии"),
                                QStringLiteral("Поставщики ("), QStringLiteral("Поставщики по типу"),
                                QStringLiteral("Проекты"), QStringLiteral("Элементы по проекту"),
                                QStringLiteral("Заметки")};
        int last = -1;
        for (const QString &text : Children(root)) {
            int position = -1;
            // Each node takes the index of the first name in order that it starts with. A node
            // that matches no name keeps -1 and fails the check below.
            for (int i = 0; i < order.size() && position < 0; ++i) {
                if (text.startsWith(order.at(i)))
                    position = i;
            }
            // Strictly rising positions: this also fails if two nodes fall on the same name.
            QVERIFY2(position > last, qPrintable(text));
            last = position;
        }
        QCOMPARE(db.Messages.Count(), 0);
    }

    void updatesAndClipboard()
    {
        const QString file = KVTest::CreateDatabase(1, QStringLiteral("Стартовая"));
        // A system update row and an imported package row of DBID 500 with its time fill the
        // update list. The class and the stock row give the tree its nodes.
        Execute(file, {
            QStringLiteral("INSERT INTO SYS_VAR (S_PARAM, V_INTEGER, V_STRING) "
                           "VALUES ('DBSYSUPDATE', 65538, 'Новые корпуса')"),
            QStringLiteral("INSERT INTO SYS_VAR (S_PARAM, V_INTEGER, V_STRING, V_TIMESTAMP) "
                           "VALUES ('PACKAGEIMPORTED', 500, 'Пакет резисторов', '2014-12-09 08:47:00')"),
            QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1, 7, 'Диоды')"),
            QStringLiteral("INSERT INTO T_ELEMENT_AVAIL (ID, S_TYPENAME) VALUES (1, 'КД522')"),
        });

        TConnected db(file);
        TfrmDBInfo window(*db.Dm);
        // The expected date is built with the Russian short date format, so the check follows Qt's
        // locale data rather than a fixed text.
        const QString date = QLocale(QLocale::Russian, QLocale::Russia)
                                 .toString(QDate(2014, 12, 9), QLocale(QLocale::Russian).dateFormat(QLocale::ShortFormat));
        QStringList updates;
        for (int i = 0; i < window.UpdateList()->count(); ++i)
            updates << window.UpdateList()->item(i)->text();
        // The package line shows its DBID, its text in quotes and the date only, not the time of
        // the stored timestamp.
        QCOMPARE(updates, (QStringList{QStringLiteral("1.2; \" Новые корпуса \""),
                                       QStringLiteral("DBID: 500; \" Пакет резисторов \"; Exported: ") + date}));

        // The tree as this database has it, in tree order, without indentation.
        QStringList tree;
        // Only two levels are flattened, the root's children and their children, in tree order.
        const QTreeWidgetItem *root = window.CompositionTree()->topLevelItem(0);
        tree << root->text(0);
        for (int i = 0; i < root->childCount(); ++i)
            tree << root->child(i)->text(0) << Children(root->child(i));
        QVERIFY(tree.contains(QStringLiteral("Элементы в наличии (1)")));
        QVERIFY(tree.contains(QStringLiteral("DBID:1 (1)")));

        // InfoText uses ":  " in the general rows where the list shows '='. Each section heading
        // stands between two pairs of empty lines, and the text ends with a newline.
        QStringList lines{QStringLiteral("Файл БД:  ") + QFileInfo(file).fileName(),
                          QStringLiteral("Версия БД:  1.2.1"),
                          QStringLiteral("DBID:  1"),
                          QStringLiteral("Описание БД:  Стартовая"),
                          QStringLiteral("Возможность импорта:  Да"),
                          QStringLiteral("Возможность экспорта:  Нет"),
                          QString(), QString(), QStringLiteral("Список обновлений"), QString(), QString()};
        lines << updates;
        lines << QString() << QString() << QStringLiteral("Состав БД") << QString() << QString();
        lines << tree;
        const QString expected = lines.join(u'\n') + u'\n';
        QCOMPARE(window.InfoText(), expected);

        // A known earlier content, so a copy that did nothing cannot pass.
        QApplication::clipboard()->setText(QStringLiteral("прежнее содержимое"));
        QTest::mouseClick(window.CopyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }

    void notConnectedIsEmpty()
    {
        TKVScriptedMessages messages;
        TdmMain dm(&messages);
        TfrmDBInfo window(dm);
        QCOMPARE(window.GeneralList()->topLevelItemCount(), 0);
        QCOMPARE(window.UpdateList()->count(), 0);
        QCOMPARE(window.CompositionTree()->topLevelItemCount(), 0);
        // The same layout with every section empty: no general rows, two empty lines, the heading,
        // then four empty lines and the second heading, then the closing empty lines and the final
        // newline, giving "\n\nСписок обновлений\n\n\n\n\nСостав БД\n\n\n".
        QCOMPARE(window.InfoText(), QStringLiteral("\n\nСписок обновлений\n\n\n\n\nСостав БД\n\n\n"));
        QCOMPARE(messages.Count(), 0);

        // F1 and the pop-up item "&Помощь" open the window's help topic.
        QAction *help = nullptr;
        // The window's own actions are searched for the F1 shortcut, and the last one that has it
        // is taken.
        for (QAction *action : window.actions()) {
            if (action->shortcut() == QKeySequence(Qt::Key_F1))
                help = action;
        }
        QVERIFY(help);
        QCOMPARE(help->text(), QStringLiteral("&Помощь"));
        help->trigger();
        QVERIFY(KVHelpWindow());
        QCOMPARE(KVHelpWindow()->CurrentTopic(), QStringLiteral("DBInfo"));
        // Closing the help window keeps it from carrying over into later tests.
        KVHelpWindow()->close();
    }

    // A table that cannot be read: one error box, named by the kind of the
    // error; the nodes counted before it stay, nothing after it is added.
    void errorLeavesTreePartlyFilled()
    {
        const QString file = KVTest::CreateDatabase(1011);
        Execute(file, {QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 1, 'Реле')"),
                       QStringLiteral("INSERT INTO T_NOTE (ID, S_TEXT) VALUES (1, 'Текст')")});
        // The data module attaches before the drop, so it still believes the pin table exists.
        TConnected db(file);
        // The table disappears behind the back of the open connection.
        Execute(file, {QStringLiteral("DROP PROCEDURE INSERT_PIN"), QStringLiteral("DROP TABLE T_PIN")});

        TfrmDBInfo window(*db.Dm);
        // Exactly one error box for the failed table, not one per node.
        QCOMPARE(db.Messages.Count(), 1);
        // The caption carries the kind of the error.
        QCOMPARE(db.Messages.Last().Caption, QStringLiteral("EDatabaseError"));
        QCOMPARE(db.Messages.Last().Type, mtError);
        const QTreeWidgetItem *root = window.CompositionTree()->topLevelItem(0);
        QVERIFY(root);
        // Classes come before pins in the tree order, so their node was counted before the
        // failure.
        QVERIFY(ChildStartingWith(root, QStringLiteral("Классы (1)")));
        // Notes come after pins in the tree order, so no node for them is added once pins fail.
        QVERIFY(!ChildStartingWith(root, QStringLiteral("Заметки (")));
        // The other tabs are filled all the same.
        QVERIFY(window.GeneralList()->topLevelItemCount() > 0);
    }
};

// QTEST_MAIN builds the application object and runs every private slot of the class.
QTEST_MAIN(TestGuiDBInfo)
#include "test_gui_dbinfo.moc"

#include "core/DriveInfo.h"
#include "core/KVImageList.h"
#include "core/dmMain.h"
#include "widgets/frmInputText.h"
#include "widgets/frmUserListEdit.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Answers the next modal dialog of type T.
template <typename T>
void AnswerModal(const std::function<void(T *)> &AAnswer)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, AAnswer] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            AAnswer(dialog);
        }
    });
    timer->start();
}

// An image list of ACount icons of 16 by 16.
TKVImageList Icons(int ACount)
{
    QImage sheet(16 * ACount, 16, QImage::Format_ARGB32);
    sheet.fill(Qt::blue);
    const QString file = KVTest::TempPath(QStringLiteral("icons"), QStringLiteral(".png"));
    sheet.save(file);
    TKVImageList icons;
    icons.LoadImageListFromResource(file);
    return icons;
}

QString ListFile(const QByteArray &ABytes)
{
    const QString file = QDir(KVTest::NewFolder(QStringLiteral("lists"))).filePath(QStringLiteral("pindesc.txt"));
    if (!ABytes.isNull())
        KVTest::WriteBytes(file, ABytes);
    return file;
}

} // namespace

class TestGuiUserLists : public QObject
{
    Q_OBJECT

private slots:
    // A list read from a file (a line in the older single-byte encoding
    // included), changed and saved: written as the lists are read, one entry
    // per line, and the editor closes with OK.
    void listRoundTrip()
    {
        const QString file = ListFile("VCC\r\n\xc2\xfb\xf5\xee\xe4\r\nGND\r\n");
        TKVScriptedMessages messages;
        TfrmUserListEdit editor(messages, file, false);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Пользовательский список"));
        QCOMPARE(editor.PathLabel()->text(), QDir::toNativeSeparators(file));
        QCOMPARE(editor.TextEdit()->toPlainText(), QStringLiteral("VCC\nВыход\nGND"));
        QCOMPARE(editor.SaveButton()->text(), QStringLiteral("&Сохранить"));
        QCOMPARE(editor.CancelButton()->text(), QStringLiteral("&Отмена"));

        // A line break at the end starts no entry of its own.
        editor.TextEdit()->setPlainText(QStringLiteral("VCC\nВыход\n\nRESET\n"));
        QCOMPARE(editor.Lines(), (QStringList{u"VCC"_s, u"Выход"_s, u""_s, u"RESET"_s}));
        editor.SaveButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(KVTest::ReadBytes(file), QStringLiteral("VCC\nВыход\n\nRESET\n").toUtf8());
        QCOMPARE(KVLoadUserListFile(file), editor.Lines());
        QCOMPARE(messages.Count(), 0);
    }

    // "&Отмена" and Escape leave the file alone, also when it was missing.
    void cancelLeavesTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("escape");
        QTest::newRow("cancel button") << QByteArray("A\nB\n") << false;
        QTest::newRow("escape") << QByteArray("A\nB\n") << true;
        QTest::newRow("missing file") << QByteArray() << false;
    }
    void cancelLeavesTheFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, escape);
        const QString file = ListFile(bytes.isEmpty() ? QByteArray() : bytes);
        TKVScriptedMessages messages;
        TfrmUserListEdit editor(messages, file, false);
        editor.show();
        editor.TextEdit()->setPlainText(QStringLiteral("changed"));
        if (escape)
            QTest::keyClick(editor.TextEdit(), Qt::Key_Escape);
        else
            editor.CancelButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        QVERIFY(!editor.isVisible());
        if (bytes.isEmpty())
            QVERIFY(!QFileInfo::exists(file));
        else
            QCOMPARE(KVTest::ReadBytes(file), bytes);
    }

    // A write that fails (a full disk, a folder in the file's place) keeps
    // the old file, shows the error with the path and the system's error
    // number, and the editor stays open with its text.
    void writeFailureKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("code");
        QTest::newRow("full disk") << false << ENOSPC;
        QTest::newRow("folder in its place") << true << EISDIR;
    }
    void writeFailureKeepsTheOldFile()
    {
        QFETCH(bool, folder);
        QFETCH(int, code);
        const QByteArray before("VCC\nGND\n");
        QString file = ListFile(before);
        if (folder) {
            file = QDir(KVTest::NewFolder(QStringLiteral("lists"))).filePath(QStringLiteral("pindesc.txt"));
            QVERIFY(QDir().mkdir(file));
        }
        TKVScriptedMessages messages;
        TfrmUserListEdit editor(messages, file, false);
        editor.show();
        editor.TextEdit()->setPlainText(QStringLiteral("Вход\nВыход\nСброс"));
        {
            KVTest::TWriteLimit full(4);
            QVERIFY(!editor.SaveData());
        }
        QCOMPARE(messages.Count(), 1);
        QCOMPARE(messages.Last().Text,
                 QStringLiteral("Ошибка при доступе к файлу %1. Код ошибки %2").arg(QDir::toNativeSeparators(file)).arg(code));
        QCOMPARE(messages.Last().Type, mtError);
        QCOMPARE(messages.Last().Buttons, TKVButtons(mbOK));
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.TextEdit()->toPlainText(), QStringLiteral("Вход\nВыход\nСброс"));
        if (folder) {
            QVERIFY(QFileInfo(file).isDir());
        } else {
            QCOMPARE(KVTest::ReadBytes(file), before);
            QCOMPARE(KVTest::FolderEntries(QFileInfo(file).path()), QStringList{u"pindesc.txt"_s});
        }
        // Once the disk has room the same editor saves.
        if (!folder) {
            QVERIFY(editor.SaveData());
            QCOMPARE(KVTest::ReadBytes(file), QStringLiteral("Вход\nВыход\nСброс\n").toUtf8());
        }
    }

    // Icons with the file's lines as their descriptions; a double click
    // edits one in "Название иконки", Delete clears one; the save writes one
    // line per icon, dropping the lines beyond the last icon.
    void iconDescriptions()
    {
        const QString file = ListFile("Резисторы\n\nДиоды\nлишняя\nещё лишняя\n");
        const TKVImageList icons = Icons(4);
        TKVScriptedMessages messages;
        TfrmIconDescEdit editor(messages, file, icons, false);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Описания иконок"));
        QCOMPARE(editor.IconList()->count(), 4);
        QCOMPARE(editor.Descriptions(), (QStringList{u"Резисторы"_s, u""_s, u"Диоды"_s, u"лишняя"_s}));
        QVERIFY(!editor.IconList()->item(0)->icon().isNull());

        QString caption, preset;
        int maxLength = 0;
        AnswerModal<TfrmInputText>([&](TfrmInputText *ADialog) {
            caption = ADialog->windowTitle();
            auto *edit = ADialog->findChild<QLineEdit *>(QStringLiteral("TextEdit"));
            preset = edit->text();
            maxLength = edit->maxLength();
            edit->setText(QStringLiteral("Конденсаторы"));
            ADialog->OkButtonClick();
        });
        QListWidgetItem *second = editor.IconList()->item(1);
        // A double click as a person makes it: the first click selects.
        const QPoint at = editor.IconList()->visualItemRect(second).center();
        QTest::mouseClick(editor.IconList()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(editor.IconList()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(caption, QStringLiteral("Название иконки"));
        QCOMPARE(preset, QString());
        QCOMPARE(maxLength, 255);
        editor.IconList()->setCurrentRow(3);
        QTest::keyClick(editor.IconList(), Qt::Key_Delete);
        QCOMPARE(editor.Descriptions(), (QStringList{u"Резисторы"_s, u"Конденсаторы"_s, u"Диоды"_s, u""_s}));

        editor.SaveButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(KVTest::ReadBytes(file), QStringLiteral("Резисторы\nКонденсаторы\nДиоды\n\n").toUtf8());
    }

    // A missing file: icons without descriptions; clearing and saving
    // writes one empty line per icon.
    void iconsWithoutFile()
    {
        const QString file = ListFile(QByteArray());
        TKVScriptedMessages messages;
        TfrmIconDescEdit editor(messages, file, Icons(3), false);
        QCOMPARE(editor.Descriptions(), (QStringList{u""_s, u""_s, u""_s}));
        QVERIFY(editor.SaveData());
        QCOMPARE(KVTest::ReadBytes(file), QByteArray("\n\n\n"));
    }

    // On a program folder that counts read-only: no path, no change, no save.
    void readOnlyEditors()
    {
        const QString file = ListFile("A\n");
        TKVScriptedMessages messages;
        TfrmUserListEdit list(messages, file, true);
        QVERIFY(list.PathLabel()->text().isEmpty());
        QVERIFY(list.TextEdit()->isReadOnly());
        QVERIFY(!list.SaveButton()->isEnabled());
        QVERIFY(!list.SaveData());
        TfrmIconDescEdit icons(messages, file, Icons(2), true);
        QVERIFY(icons.PathLabel()->text().isEmpty());
        icons.ClearDescription(0);
        QCOMPARE(icons.Descriptions().at(0), QStringLiteral("A"));
        QVERIFY(!icons.SaveButton()->isEnabled());
        QCOMPARE(KVTest::ReadBytes(file), QByteArray("A\n"));
        QCOMPARE(messages.Count(), 0);
    }

    // The program's lists: the editor of each list works on its file in the
    // program folder and, after a save, the data module holds the new list;
    // a cancel leaves the list as it was.
    void programListsReloaded()
    {
        const QString folder = KVTest::NewFolder(QStringLiteral("prog"));
        KVSetProgramFolderOverride(folder);
        TKVScriptedMessages messages;
        TdmMain dm(&messages);
        QVERIFY(dm.UserLists().PinNameDesc.isEmpty());

        QString path;
        AnswerModal<TfrmUserListEdit>([&](TfrmUserListEdit *AEditor) {
            path = AEditor->PathLabel()->text();
            AEditor->TextEdit()->setPlainText(QStringLiteral("VCC\nGND"));
            AEditor->SaveButton()->click();
        });
        QVERIFY(KVEditUserList(dm, messages, TKVUserList::PinNameDesc));
        QCOMPARE(path, QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("pindesc.txt"))));
        QCOMPARE(dm.UserLists().PinNameDesc, (QStringList{u"VCC"_s, u"GND"_s}));

        int rows = 0;
        AnswerModal<TfrmIconDescEdit>([&](TfrmIconDescEdit *AEditor) {
            rows = AEditor->IconList()->count();
            AEditor->CancelButton()->click();
        });
        QVERIFY(!KVEditUserList(dm, messages, TKVUserList::ProjectIconDesc));
        QCOMPARE(rows, dm.ImageList(ilrProject).Count());
        QVERIFY(rows > 0);
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("projdesc.txt"))));
        KVSetProgramFolderOverride(QString());
    }
};

QTEST_MAIN(TestGuiUserLists)
#include "test_gui_userlists.moc"

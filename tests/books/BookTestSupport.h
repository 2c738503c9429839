#pragma once

// Databases with makers for the tests of the books, a connected data module
// with a scripted message service, and what the GUI tests of every book
// share: the fixture of a book, the captions of a list, answering dialogs.

#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "books/BookHost.h"
#include "books/frmBook.h"
#include "tests/core/ConnectionTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <QtTest>
#include <functional>
#include <memory>

namespace KVBookTest {

// Makers of the test database, in the order they were inserted.
struct TMakerRow
{
    quint32 DBId;
    quint32 Id;
    const char *Name;
    const char *Url;
};

inline const QList<TMakerRow> &Makers()
{
    static const QList<TMakerRow> rows = {
        {1011, 1, "ABC", "http://abc.example"}, {1011, 2, "abc", nullptr},
        {1011, 3, "cab", "www.cab.example"},     {0, 1, "Базовый", nullptr},
        {500, 7, "Тематический", nullptr},       {1011, 4, "Used", nullptr},
    };
    return rows;
}

// A new database (DBID 1011) holding Makers() and one element type that
// refers to the maker (1011, 4).
inline QString NewMakersDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    QStringList statements;
    for (const TMakerRow &row : Makers()) {
        statements << QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, S_URL, V_FLAG, C_TIMESTAMP) VALUES "
                                     "(%1, %2, '%3', %4, 0, CURRENT_TIMESTAMP)")
                          .arg(row.DBId)
                          .arg(row.Id)
                          .arg(QString::fromUtf8(row.Name),
                               row.Url ? QStringLiteral("'%1'").arg(QLatin1String(row.Url)) : QStringLiteral("NULL"));
    }
    statements << QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 1, 'Class')")
               << QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, MAKERDBID, MAKERID, "
                                 "S_TYPENAME) VALUES (1011, 1, 1011, 1, 1011, 4, 'Type')")
               << QStringLiteral("SET GENERATOR GEN_T_MAKER_ID TO 100");
    KVConnTest::Execute(file, statements);
    return file;
}

inline int Count(const QString &AFile, const QString &ASql)
{
    return KVConnTest::Scalar(AFile, ASql).toInt();
}

// A data module connected to AFile, its program folder a fresh temporary
// folder, its messages scripted.
struct TConnectedDm
{
    QString Folder = KVConnTest::NewFolder(QStringLiteral("prog"));
    TKVScriptedMessages Messages;
    std::unique_ptr<TdmMain> Dm;

    explicit TConnectedDm(const QString &AFile)
    {
        KVSetProgramFolderOverride(Folder);
        Dm = std::make_unique<TdmMain>(&Messages);
        int error = 0;
        Dm->DataBaseConnect(AFile, Dm->UserLogin(), error);
    }
    ~TConnectedDm()
    {
        if (Dm) {
            int error = 0;
            Dm->DataBaseDisconnect(error);
            Dm.reset();
        }
        KVSetProgramFolderOverride(QString());
    }
};

// A fresh program folder whose options start the main window quietly (no
// splash, no connection dialog, no what's-new page), made the program's
// folder until the next override.
inline void UseQuietProgramFolder()
{
    const QString folder = KVConnTest::NewFolder(QStringLiteral("prog"));
    KVSetProgramFolderOverride(folder);
    TKVIniFile ini;
    ini.SetText(QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\n[WN]\nWN_024=1\n"));
    ini.Save(QDir(folder).filePath(QStringLiteral("Kovrin.ini")));
}

inline void UseRussianLocale()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

// A database file, a data module connected to it and a host without a main
// window. A book's fixture derives from it and adds its openers.
struct TBookFixture
{
    QString File;
    TConnectedDm C;
    TKVStandaloneBookHost Host;

    explicit TBookFixture(const QString &AFile) : File(AFile), C(File), Host(*C.Dm) {}
    int Rows(const QString &ASql) const { return Count(File, ASql); }
};

inline QStringList SL(std::initializer_list<const char *> ATexts)
{
    QStringList list;
    for (const char *text : ATexts)
        list << QString::fromUtf8(text);
    return list;
}

// The captions of the rows a frame shows, in view order.
inline QStringList Captions(const T_frmBook &AFrame)
{
    QStringList captions;
    for (int row = 0; row < AFrame.ShownCount(); ++row)
        captions << AFrame.ShownCaption(row);
    return captions;
}

// The texts of the messages shown so far.
inline QStringList MessageTexts(const TKVScriptedMessages &AMessages)
{
    QStringList texts;
    for (const auto &message : AMessages.Messages())
        texts << message.Text;
    return texts;
}

// Answers the next modal dialog of type T with AAnswer.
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

// A book window opened without a stored size: at least the book's own size
// ADefault, all its columns in view and room for several rows.
inline void VerifyFirstOpenSize(QWidget *AWindow, const QSize &ADefault)
{
    auto *frame = AWindow->findChild<T_frmBook *>();
    QVERIFY(frame);
    QVERIFY2(AWindow->width() >= ADefault.width() && AWindow->height() >= ADefault.height(),
             qPrintable(QStringLiteral("%1x%2").arg(AWindow->width()).arg(AWindow->height())));
    QTreeView *list = frame->ListView();
    QVERIFY(list->header()->length() <= list->viewport()->width());
    QVERIFY(list->viewport()->height() >= 5 * list->fontMetrics().height());
}

} // namespace KVBookTest

#pragma once

// What the benchmarks of windows share: printing and timing figures, driving
// the program's main window on a database, and reading rows with the
// database client's own interface for the bare fetches they compare with.
// Every step is timed with its elapsed time and the processor time of the
// whole process (the engine's threads included).

#include "app/frmMain.h"
#include "books/frmBook.h"
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTest>
#include <QTreeView>

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace KVBench {

// ---------------------------------------------------------------- figures

inline void Print(const QString &AText)
{
    std::printf("%s\n", AText.toUtf8().constData());
    std::fflush(stdout);
}

inline double Ms(const QElapsedTimer &ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e6;
}

// Processor time of the whole process (the engine's threads included), ms.
inline double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A step's elapsed time and the processor time it took, ms.
struct TTime
{
    double Wall = 0;
    double Cpu = 0;
};

// The run with the median elapsed time.
inline TTime Median(std::vector<TTime> ATimes)
{
    std::sort(ATimes.begin(), ATimes.end(), [](const TTime &A, const TTime &B) { return A.Wall < B.Wall; });
    return ATimes[ATimes.size() / 2];
}

// The elapsed times of the runs: "12.3, 11.9, 12.8".
inline QString Runs(const std::vector<TTime> &ATimes)
{
    QStringList walls;
    for (const TTime &time : ATimes)
        walls << QString::number(time.Wall, 'f', 1);
    return walls.join(QStringLiteral(", "));
}

// "WHAT  ROWS rows in WALL ms (processor CPU ms)MORE", the caption padded to
// AWhatWidth and the elapsed time to AWallWidth characters.
inline QString RowsFigure(const QString &AWhat, int AWhatWidth, int ARows, const TTime &ATime, int AWallWidth,
                          const QString &AMore)
{
    return QStringLiteral("%1 %2 rows in %3 ms (processor %4 ms)%5")
        .arg(AWhat.leftJustified(AWhatWidth))
        .arg(ARows, 6)
        .arg(ATime.Wall, AWallWidth, 'f', 1)
        .arg(ATime.Cpu, 0, 'f', 1)
        .arg(AMore);
}

// ---------------------------------------------------------------- windows

// Without a display the windows are drawn offscreen; called before the
// application is made.
// The template of the temporary folder of a run's databases: under the
// folder given as the first argument, else under the system's temporary one.
inline QString BenchFolderTemplate(const QStringList &AArgs)
{
    const QDir parent = AArgs.size() > 1 ? QDir(AArgs[1]) : QDir::temp();
    return parent.filePath(QStringLiteral("bench-XXXXXX"));
}

inline void OffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Lets every posted event run: the window paints what changed.
inline void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Runs the step and lets the window settle; the time covers both.
template <typename TStep>
TTime Timed(TStep AStep)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuMs();
    AStep();
    Settle();
    return {Ms(timer), CpuMs() - cpu};
}

// Clicks the middle of a column's header, as a user sorts.
inline void ClickHeader(T_frmBook *AFrame, int ASection)
{
    QHeaderView *header = AFrame->ListView()->header();
    const QPoint at(header->sectionViewportPosition(ASection) + header->sectionSize(ASection) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Types the filter and presses Enter.
inline void SetFilter(T_frmBook *AFrame, const QString &AText)
{
    AFrame->FilterEdit()->setText(AText);
    QTest::keyClick(AFrame->FilterEdit(), Qt::Key_Return);
}

// Writes the program's options into a new program folder inside AFolder and
// makes the program use it: no splash, no connection dialog, no what's-new
// page, and AMoreOptions (lines of the [Options] section).
inline void UseProgramOptions(const QString &AFolder, const QString &AMoreOptions = QString())
{
    const QString programFolder = QDir(AFolder).filePath(QStringLiteral("prog"));
    QDir().mkpath(programFolder);
    KVSetProgramFolderOverride(programFolder);
    TKVIniFile ini;
    ini.SetText(QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\n") + AMoreOptions + QStringLiteral("[WN]\nWN_024=1\n"));
    ini.Save(QDir(programFolder).filePath(QStringLiteral("Kovrin.ini")));
}

// Shows the main window at a fixed size and opens the database in it;
// false (said) when it cannot.
inline bool OpenMainWindow(TfrmMain &AMain, const QString &AFile)
{
    AMain.resize(1200, 850);
    AMain.show();
    Settle();
    if (!AMain.ConnectToFile(AFile)) {
        Print(QStringLiteral("cannot open the database"));
        return false;
    }
    Settle();
    return true;
}

// Closes every window and the database.
inline void CloseMainWindow(TfrmMain &AMain)
{
    AMain.MdiArea()->closeAllSubWindows();
    Settle();
    AMain.DisconnectDB();
    Settle();
}

// The active child window of the main window as a TWindow, or nullptr.
template <typename TWindow>
TWindow *ActiveWindow(TfrmMain &AMain)
{
    QMdiSubWindow *frame = AMain.MdiArea()->activeSubWindow();
    return frame ? qobject_cast<TWindow *>(frame->widget()) : nullptr;
}

// Closes the active TWindow, if there is one, and lets it be deleted;
// false when it is still there.
template <typename TWindow>
bool CloseActiveWindow(TfrmMain &AMain)
{
    TWindow *window = ActiveWindow<TWindow>(AMain);
    if (!window)
        return true;
    AMain.MdiArea()->activeSubWindow()->close();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ActiveWindow<TWindow>(AMain) != window;
}

// ---------------------------------------------------------------- bare fetch

// Where a column of a fetched row lies in the message buffer.
struct TBareColumn
{
    unsigned Offset = 0;
    unsigned NullOffset = 0;
};

inline bool IsNull(const unsigned char *ABuffer, const TBareColumn &AColumn)
{
    ISC_SHORT null;
    std::memcpy(&null, ABuffer + AColumn.NullOffset, sizeof(null));
    return null != 0;
}

// An integer column of the type AType (SQL_SHORT or SQL_LONG); NULL reads
// as 0.
inline qint64 ReadInt(const unsigned char *ABuffer, const TBareColumn &AColumn, unsigned AType = SQL_LONG)
{
    if (IsNull(ABuffer, AColumn))
        return 0;
    if (AType == SQL_SHORT) {
        ISC_SHORT value;
        std::memcpy(&value, ABuffer + AColumn.Offset, sizeof(value));
        return value;
    }
    ISC_LONG value;
    std::memcpy(&value, ABuffer + AColumn.Offset, sizeof(value));
    return value;
}

inline double ReadDouble(const unsigned char *ABuffer, const TBareColumn &AColumn)
{
    if (IsNull(ABuffer, AColumn))
        return 0;
    double value;
    std::memcpy(&value, ABuffer + AColumn.Offset, sizeof(value));
    return value;
}

// A VARCHAR column in UTF-8 as a string; NULL reads as a null string.
inline QString ReadText(const unsigned char *ABuffer, const TBareColumn &AColumn)
{
    if (IsNull(ABuffer, AColumn))
        return QString();
    ISC_USHORT length;
    std::memcpy(&length, ABuffer + AColumn.Offset, sizeof(length));
    return QString::fromUtf8(reinterpret_cast<const char *>(ABuffer + AColumn.Offset + sizeof(length)), length);
}

// Attaches to the database as SYSDBA through the embedded engine, with
// UTF-8 texts when AUtf8.
inline Firebird::IAttachment *BareAttach(Firebird::IMaster *AMaster, Firebird::ThrowStatusWrapper &AStatus,
                                         Firebird::IProvider *AProvider, const QString &AFile, bool AUtf8)
{
    using namespace Firebird;
    IXpbBuilder *dpb = AMaster->getUtilInterface()->getXpbBuilder(&AStatus, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&AStatus, isc_dpb_user_name, "SYSDBA");
    if (AUtf8)
        dpb->insertString(&AStatus, isc_dpb_lc_ctype, "UTF8");
    dpb->insertString(&AStatus, isc_dpb_config, "Providers=Engine12");
    const QByteArray path = QFile::encodeName(AFile);
    IAttachment *attachment = AProvider->attachDatabase(&AStatus, path.constData(), dpb->getBufferLength(&AStatus),
                                                        dpb->getBuffer(&AStatus));
    dpb->dispose();
    return attachment;
}

// A reading, read-committed transaction, as the program's lists read.
inline Firebird::ITransaction *BareReadTransaction(Firebird::ThrowStatusWrapper &AStatus,
                                                   Firebird::IAttachment *AAttachment)
{
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    return AAttachment->startTransaction(&AStatus, sizeof(tpb), tpb);
}

// Writes ACount makers with names in no particular order into the makers
// book of AFile (DBID 1011, keys from 1).
inline void FillMakers(const QString &AFile, int ACount)
{
    TKVConnection db;
    db.Attach(AFile);
    db.Transaction().Start();
    TKVQuery insert(db, QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, S_URL, S_DESCRIPTION, V_FLAG, "
                                       "C_TIMESTAMP) VALUES (1011, :VAR_ID, :VAR_S_NAME, :VAR_S_URL, "
                                       ":VAR_S_DESCRIPTION, 0, CURRENT_TIMESTAMP)"));
    for (int i = 1; i <= ACount; ++i) {
        // Names in no particular order, so that sorting has work to do.
        const quint32 mixed = (quint32(i) * 2654435761u) % 1000003u;
        insert.SetInt(QStringLiteral("VAR_ID"), i);
        insert.SetText(QStringLiteral("VAR_S_NAME"), QStringLiteral("Maker %1 Завод").arg(mixed));
        insert.SetText(QStringLiteral("VAR_S_URL"), QStringLiteral("www.maker%1.example").arg(i));
        insert.SetText(QStringLiteral("VAR_S_DESCRIPTION"), QStringLiteral("Описание производителя %1").arg(i));
        insert.Execute();
        insert.Close();
    }
    db.Transaction().Commit();
    db.Detach();
}

// Prints "WHAT failed: <the engine's message>".
inline void PrintBareError(Firebird::IMaster *AMaster, const char *AWhat, const Firebird::FbException &AError)
{
    char text[1024];
    AMaster->getUtilInterface()->formatStatus(text, sizeof(text), AError.getStatus());
    Print(QStringLiteral("%1 failed: %2").arg(QLatin1String(AWhat), QString::fromUtf8(text)));
}

} // namespace KVBench

/*
 * Runs the backup and restore commands. Each command asks the user for folders and files through
 * the data module's message service and checks what it can before any work starts. It then calls
 * the backup or restore engine with a modal TfrmBackupProgress, which serves as both its progress
 * sink and its log. The progress window keeps no real count: its bar stays busy until HideProgress
 * fills it, and ChangeProgress pumps the event loop so new log lines are painted while the engine
 * runs on the GUI thread. An EKVError from the engine closes the window and is shown as an error,
 * and the command then answers an empty string.
 */
#include "app/frmBackup.h"

#include "core/KVBackup.h"
#include "core/KVMessageService.h"
#include "core/Options.h"
#include "core/dmMain.h"
#include "db/KVDatabaseAddress.h"
#include "model/Errors.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmBackupProgress::TfrmBackupProgress(const QString &ACaption, const QString &AText, QWidget *AParent)
    : QDialog(AParent)
{
    setObjectName(QStringLiteral("frmBackupProgress"));
    setWindowTitle(ACaption);
    setModal(true);
    FText = new QLabel(AText, this);
    FText->setWordWrap(true);
    FProgressBar = new QProgressBar(this);
    // A range of 0 to 0 turns QProgressBar into a busy indicator with no percentage, so the
    // engine's counts are never shown.
    FProgressBar->setRange(0, 0);
    FProgressBar->setTextVisible(false);
    FLogView = new QPlainTextEdit(this);
    FLogView->setObjectName(QStringLiteral("LogView"));
    FLogView->setReadOnly(true);
    // At most 2000 lines are kept: once the view is full, each new line drops the oldest, so
    // LogLines answers only the last 2000.
    FLogView->setMaximumBlockCount(2000);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FText);
    layout->addWidget(FProgressBar);
    // Stretch factor 1 gives the log all the height left over after the label and the bar.
    layout->addWidget(FLogView, 1);
    resize(560, 320);
}

QStringList TfrmBackupProgress::LogLines() const
{
    const QString text = FLogView->toPlainText();
    // An empty log answers an empty list rather than the single empty string that split would
    // give.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TfrmBackupProgress::InitProgress(int, int, TProgressInfoType, int)
{
    // The engine's range, kind and start position are ignored, and the bar goes back to busy mode
    // for every stage.
    FProgressBar->setRange(0, 0);
}

void TfrmBackupProgress::ChangeProgress(int)
{
    // The window shows the lines as they come; input stays out while the
    // engine works.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmBackupProgress::ShowProgress()
{
    // show and not exec: the window is modal, but the call returns at once so the engine keeps the
    // thread, and one event pass paints the window before the work begins.
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmBackupProgress::HideProgress()
{
    // A range of 0 to 1 at value 1 leaves busy mode and shows a full bar; the window stays open
    // until the command closes it.
    FProgressBar->setRange(0, 1);
    FProgressBar->setValue(1);
}

void TfrmBackupProgress::AddLogLine(const QString &ALine)
{
    // The engine calls this as IKVLog; the line reaches the screen at the next event pass, which
    // ChangeProgress and ShowProgress provide.
    FLogView->appendPlainText(ALine);
}

namespace {

// A scoped override cursor: because it lives inside the try block, the destructor restores the
// cursor both on return and when the engine throws.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A data module without a service gets a function-local static console service, which lives until
// exit, so the returned reference stays valid.
TKVMessageService &Messages(TdmMain &ADm)
{
    static TKVConsoleMessageService console;
    return ADm.MessageService() ? *ADm.MessageService() : console;
}

} // namespace

QString KVBackupCommand(TdmMain &ADm, QWidget *AParent)
{
    // With no database open there is nothing to back up, so the command answers empty without
    // showing any dialog.
    if (!ADm.GetDBConnected())
        return QString();
    TKVMessageService &messages = Messages(ADm);
    const QString database = ADm.GetCurrentDataBaseFileName();
    // The folder dialog opens where the backups go: the default folder is
    // made for it when missing.
    const QString preset = KVBackupFolder(ADm.Options(), database);
    // Only the default folder is created; a folder remembered in the options is offered as it
    // stands, even if it no longer exists.
    if (preset == KVDefaultBackupFolder(database))
        QDir().mkpath(preset);
    const QString folder = messages.GetExistingDirectory(QStringLiteral("Папка для резервной копии базы данных"),
                                                         preset);
    // A cancelled folder dialog answers empty before any progress window is built.
    if (folder.isEmpty())
        return QString();
    // The window lives on the stack; it is closed explicitly on both paths and destroyed when the
    // function returns.
    TfrmBackupProgress progress(QStringLiteral("Резервная копия базы данных"),
                                QStringLiteral("Резервная копия базы данных \"%1\" записывается в папку \"%2\"...")
                                    .arg(QDir::toNativeSeparators(database), QDir::toNativeSeparators(folder)),
                                AParent);
    QString backup;
    try {
        TWaitCursor wait;
        // The same window is passed twice, once as IKVProgress and once as IKVLog; the engine
        // answers the path of the file it wrote.
        backup = KVBackupDataBase(database, folder, false, &progress, &progress, QDateTime::currentDateTime(),
                                  ADm.MainIBDatabase().Login());
    } catch (const EKVError &AError) {
        // Only EKVError is caught: the window is closed, the message is shown, and the options
        // keep their old backup folder.
        progress.close();
        messages.Error(AError.Message());
        return QString();
    }
    progress.close();
    // Remembered only once a backup is there; the default folder stays the
    // default: it follows the database.
    ADm.Options().BackupFolder =
        QDir(folder) == QDir(KVDefaultBackupFolder(database)) ? QString() : QDir::cleanPath(folder);
    // This is reached only on success, and the answer is the backup file itself, while a cancel
    // and a failure both answer empty.
    messages.Information(
        QStringLiteral("Резервная копия базы данных записана в файл\n%1").arg(QDir::toNativeSeparators(backup)));
    return backup;
}

QString KVRestoreCommand(TdmMain &ADm, QWidget *AParent)
{
    TKVMessageService &messages = Messages(ADm);
    // open is the connected database, or empty when there is none; it sets the start folders, is
    // refused as a target and is passed to the restore.
    const QString open = ADm.GetDBConnected() ? ADm.GetCurrentDataBaseFileName() : QString();
    // With no open database, the last file used gives the start folders; when both are empty, the
    // file dialogs choose their own.
    const QString start = open.isEmpty() ? ADm.LastDataBaseFileName() : open;
    const QString backup = messages.GetOpenFileName(
        QStringLiteral("Восстановить из резервной копии"),
        start.isEmpty() ? QString() : KVBackupFolder(ADm.Options(), start),
        QStringLiteral("Резервные копии (*.fbk);;Все файлы (*)"));
    if (backup.isEmpty())
        return QString();
    TKVRestoreOptions options;
    // A missing checksum file is not an error, but the restore goes ahead only if the user
    // confirms, and then it gets kvroNoChecksum.
    const QString checksum = KVBackupChecksumFileName(backup);
    if (!QFileInfo::exists(checksum)) {
        if (!messages.Confirm(QStringLiteral("Рядом с резервной копией \"%1\" нет файла контрольной суммы \"%2\": "
                                             "нельзя проверить, что копия не повреждена.\nВосстановить её всё равно?")
                                  .arg(QDir::toNativeSeparators(backup),
                                       QFileInfo(checksum).fileName())))
            return QString();
        options |= kvroNoChecksum;
    }
    // The new file goes beside a local database; a server's folders are not
    // this computer's.
    const QString targetFolder = start.isEmpty()              ? QString()
                                 : KVIsServerDatabase(start) ? QDir::homePath()
                                                             : QFileInfo(start).absolutePath();
    // For example, a local start of /data/parts.fdb offers /data, a server address offers the home
    // folder, and no start at all leaves the choice to the dialog.
    QString target = messages.GetSaveFileName(QStringLiteral("Новый файл базы данных"), targetFolder,
                                              QStringLiteral("Базы данных (*.fdb);;Все файлы (*)"));
    if (target.isEmpty())
        return QString();
    // A name typed without a suffix gets .fdb, so "new" becomes "new.fdb", and every check below
    // uses the completed name.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".fdb");
    const QFileInfo targetInfo(target);
    // canonicalFilePath is empty for a missing file, so the comparison counts only for an existing
    // target; because it resolves links and relative parts, another spelling of the open file is
    // refused too.
    if (targetInfo.exists() && !open.isEmpty()
        && QFileInfo(open).canonicalFilePath() == targetInfo.canonicalFilePath()) {
        messages.Error(QStringLiteral("Резервную копию нельзя восстановить в открытую базу данных \"%1\". "
                                      "Укажите новый файл.")
                           .arg(QDir::toNativeSeparators(target)));
        return QString();
    }
    // An existing file that passes the checks is replaced only after the user confirms, and then
    // kvroReplace is set; a new name sets neither flag.
    if (targetInfo.exists()) {
        // A database another program works in is not offered for
        // replacing at all; the restore looks again when it replaces.
        if (KVDatabaseFileHeld(target)) {
            messages.Error(QStringLiteral("База данных \"%1\" открыта в другой программе (или в этой), её нельзя "
                                          "заменить восстановленной. Закройте её там или укажите новый файл.")
                               .arg(QDir::toNativeSeparators(target)));
            return QString();
        }
        if (!messages.Confirm(QStringLiteral("Файл \"%1\" уже существует.\nЗаменить его восстановленной базой данных?")
                                  .arg(QDir::toNativeSeparators(target))))
            return QString();
        options |= kvroReplace;
    }
    // The window is built only after every question has been answered, so a cancel never shows it.
    TfrmBackupProgress progress(QStringLiteral("Восстановление из резервной копии"),
                                QStringLiteral("База данных восстанавливается из резервной копии \"%1\" в файл "
                                               "\"%2\"...")
                                    .arg(QDir::toNativeSeparators(backup), QDir::toNativeSeparators(target)),
                                AParent);
    try {
        TWaitCursor wait;
        // The restore answers nothing; success means that no EKVError came out of it.
        KVRestoreDataBase(backup, target, open, options, &progress, &progress);
    } catch (const EKVError &AError) {
        progress.close();
        messages.Error(AError.Message());
        return QString();
    }
    progress.close();
    // Declining to open still leaves the restored file on disk, but the answer is then empty, just
    // as for a cancel.
    if (!messages.Confirm(QStringLiteral("База данных восстановлена в файл\n%1\n\nОткрыть её?")
                              .arg(QDir::toNativeSeparators(target))))
        return QString();
    // The path is made absolute, so a caller can open it however the target was typed.
    return QFileInfo(target).absoluteFilePath();
}

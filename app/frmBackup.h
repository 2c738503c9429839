#pragma once

#include "core/KVProgress.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TdmMain;

// The window shown while a backup or a restore runs: what is done, a busy
// bar and the engine's lines. It closes itself when the work ends.
class TfrmBackupProgress : public QDialog, public IKVProgress, public IKVLog
{
    Q_OBJECT
public:
    TfrmBackupProgress(const QString &ACaption, const QString &AText, QWidget *AParent = nullptr);

    QStringList LogLines() const;

    // IKVProgress, IKVLog
    void InitProgress(int AMin, int AMax, TProgressInfoType AType, int APos) override;
    void ChangeProgress(int APos) override;
    void ShowProgress() override;
    void HideProgress() override;
    void AddLogLine(const QString &ALine) override;

private:
    QLabel *FText;
    QProgressBar *FProgressBar;
    QPlainTextEdit *FLogView;
};

// "Резервная копия базы данных...": asks for the folder (the one of the
// options, or the default one of KVDefaultBackupFolder, preselected; the
// choice is remembered in the options once a backup there succeeded) and
// writes a backup of the open database there; a server database's backup is
// streamed from its server. Answers the backup written; empty when cancelled
// or failed (the failure told to the user).
QString KVBackupCommand(TdmMain &ADm, QWidget *AParent = nullptr);

// "Восстановить из резервной копии...": asks for a backup (and whether to
// restore one without its checksum file) and for the new database file,
// asks before replacing an existing file (the open database and any file
// another program holds are refused), restores, and offers to open the new
// database. Answers the restored file when the user wants it opened; else
// empty.
QString KVRestoreCommand(TdmMain &ADm, QWidget *AParent = nullptr);

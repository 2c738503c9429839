/*
 * Runs the "Импорт данных" window: the user opens a package file, can read its information, runs a
 * test or a real import, and can save the log of the last run. The chosen file lives in
 * FPackageFile and the buttons follow it through UpdateButtons. A run makes a backup before a real
 * import, drives TKVPackageImport, and routes its log lines through TWindowLog into AddLogMsg and
 * its stage captions into the label. After a run FRan enables log saving and the package choice is
 * cleared, so a new one must be opened before the next run.
 */
#include "exchange/frmImport.h"

#include "books/BookHost.h"
#include "catalogue/core/ClassCounts.h"
#include "core/KVBackup.h"
#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/SafeFile.h"
#include "core/dmMain.h"
#include "exchange/core/KVPackageImport.h"
#include "exchange/frmPackageInfo.h"
#include "widgets/KVBarProgress.h"
#include "widgets/frmHelp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The help topic opened by F1 and by the window's context-menu entry.
const QString HelpTopic = QStringLiteral("ImportData");
const QString PackageFilter = QStringLiteral("Kovrin Package (*.fdb)");
const QString LogFilter = QStringLiteral("Log files (*.log)");

} // namespace

// Adapts the engine's IKVLog to this window: each line it receives goes through AddLogMsg, so it
// is both kept and shown.
class TfrmImport::TWindowLog final : public IKVLog
{
public:
    explicit TWindowLog(TfrmImport &AWindow) : FWindow(AWindow) {}
    void AddLogLine(const QString &ALine) override { FWindow.AddLogMsg(ALine); }

private:
    TfrmImport &FWindow;
};


TfrmImport::TfrmImport(TKVBookHost &AHost, QWidget *AParent) : QDialog(AParent), FHost(AHost)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Импорт данных"));
    // PackageInfo shows the read information through this callback; it defaults to the
    // package-info window over this one.
    ShowPackageInfo = [this](const TKVPackageInfo &AInfo) { TfrmPackageInfo::Execute(AInfo, this); };

    FLog = new QPlainTextEdit;
    FLog->setObjectName(QStringLiteral("mmLog"));
    FLog->setReadOnly(true);
    FLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines are never wrapped, so long engine lines are scrolled sideways.
    FLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FLabel = new QLabel;
    FLabel->setObjectName(QStringLiteral("lbFile"));
    FLabel->setTextFormat(Qt::PlainText);
    FProgress = new QProgressBar;
    FProgress->setObjectName(QStringLiteral("pbImport"));
    FProgress->setRange(0, 100);
    FProgress->setValue(0);
    FProgress->setTextVisible(false);

    auto button = [](const QString &AName, const QString &ACaption, const QString &AHint) {
        auto *b = new QPushButton(ACaption);
        b->setObjectName(AName);
        b->setToolTip(AHint);
        // Auto-default is turned off so that Enter triggers only the import button, which is made
        // the default below.
        b->setAutoDefault(false);
        b->setMinimumWidth(130);
        return b;
    };
    FBtnOpen = button(QStringLiteral("btnOpen"), QStringLiteral("&Открыть"), QStringLiteral("Выбрать пакет для импорта"));
    FBtnInfo = button(QStringLiteral("btnInfo"), QStringLiteral("&Инфо о пак."), QStringLiteral("Получить информацию о пакете"));
    FBtnSaveLog = button(QStringLiteral("btnSaveLog"), QStringLiteral("&Сохран. журнал"), QStringLiteral("Сохранить журнал"));
    FBtnImport = button(QStringLiteral("btnImport"), QStringLiteral("&Импорт"), QStringLiteral("Импортировать данные"));
    FBtnImport->setDefault(true);
    auto *importMenu = new QMenu(FBtnImport);
    importMenu->addAction(QStringLiteral("&Тестовый импорт"), this, [this] { Import(true); });
    importMenu->addAction(QStringLiteral("&Импорт"), this, [this] { Import(false); });
    // With a menu attached, the import button opens the choice between a test and a real run
    // instead of emitting clicked.
    FBtnImport->setMenu(importMenu);

    connect(FBtnOpen, &QPushButton::clicked, this, &TfrmImport::OpenPackage);
    connect(FBtnInfo, &QPushButton::clicked, this, &TfrmImport::PackageInfo);
    connect(FBtnSaveLog, &QPushButton::clicked, this, &TfrmImport::SaveLog);

    auto *help = new QAction(QStringLiteral("&Помощь"), this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [] { KVShowHelpTopic(HelpTopic); });
    addAction(help);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {FBtnOpen, FBtnInfo, FBtnSaveLog, FBtnImport})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(FLog, 1);
    left->addWidget(FLabel);
    left->addWidget(FProgress);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // The window has a fixed size; the log takes the spare height of the left column.
    setFixedSize(720, 440);

    // This sets the initial state: no package, no run, so only Open is enabled.
    UpdateButtons();
}

TfrmImport::~TfrmImport() = default;

void TfrmImport::Execute(TKVBookHost &AHost, QWidget *AParent)
{
    TfrmImport window(AHost, AParent);
    window.exec();
}

QPushButton *TfrmImport::Button(const QString &AObjectName) const
{
    // Finds a button by the object name given in the constructor, for example "btnImport".
    return findChild<QPushButton *>(AObjectName);
}

void TfrmImport::UpdateButtons()
{
    // Info and Import need a chosen package; saving the log needs a finished run, not a chosen
    // file.
    const bool chosen = !FPackageFile.isEmpty();
    FBtnInfo->setEnabled(chosen);
    FBtnImport->setEnabled(chosen);
    FBtnSaveLog->setEnabled(FRan);
}

void TfrmImport::SetPackageFile(const QString &AFileName)
{
    FPackageFile = AFileName;
    FLabel->setText(AFileName);
    UpdateButtons();
}

void TfrmImport::OpenPackage()
{
    const QString chosen = FHost.Messages().GetOpenFileName(QStringLiteral("Открыть пакет данных"),
                                                            FHost.Dm().DataFolder(), PackageFilter);
    if (chosen.isEmpty())
        return;
    // The name is stored absolute, so a later change of the working directory does not move it.
    SetPackageFile(QFileInfo(chosen).absoluteFilePath());
}

void TfrmImport::PackageInfo()
{
    // A name that no longer refers to an existing file is ignored without any message.
    if (FPackageFile.isEmpty() || !QFileInfo(FPackageFile).isFile())
        return;
    TdmMain &dm = FHost.Dm();
    TWindowLog log(*this);
    TKVPackageInfo info;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The exchange work's statements are cleared before each read of a package, here as in Import.
    dm.ExchangeWork().ClearStatements();
    KVReadPackageInfo(dm.ExchangeIBDatabase(), FPackageFile, QStringLiteral("SYSDBA"), info, &log);
    // The pointer is restored before any window opens, so the info window or error box shows the
    // normal pointer.
    QApplication::restoreOverrideCursor();
    if (info.piErrorCode == kvpcOk) {
        if (ShowPackageInfo)
            ShowPackageInfo(info);
        return;
    }
    FHost.Messages().ShowMessage(KVPackageCheckMessage(info), mtError, mbOK);
}

void TfrmImport::SaveLog()
{
    if (!FRan)
        return;
    // The proposed name comes from the last run's start day, or from today when that moment is
    // unknown.
    const QDate day = FStartMoment.isValid() ? FStartMoment.date() : QDate::currentDate();
    const QString proposed = QDir(FHost.Dm().DataFolder())
                                 .filePath(QStringLiteral("im%1%2%3").arg(day.day()).arg(day.month()).arg(day.year()));
    QString chosen = FHost.Messages().GetSaveFileName(QStringLiteral("Сохранить журнал"), proposed, LogFilter);
    if (chosen.isEmpty())
        return;
    // ".log" is added only when the chosen name has no suffix at all.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".log");
    QString error;
    // Lines are joined with '\n' and ended with one more, then saved as UTF-8.
    const QByteArray bytes = (FLogLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (!KVWriteFileSafely(chosen, bytes, &error))
        FHost.Messages().ShowMessage(error, mtError, mbOK);
}

void TfrmImport::AddLogMsg(const QString &AMsg)
{
    FLogLines << AMsg;
    FLog->appendPlainText(AMsg);
    // Pending events other than user input are handled, so the log repaints during a long run
    // while clicks and keys wait.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmImport::Import(bool ATestImport)
{
    // Like PackageInfo, a run silently does nothing without an existing package file or, below,
    // without a database connection.
    if (FPackageFile.isEmpty() || !QFileInfo(FPackageFile).isFile())
        return;
    TdmMain &dm = FHost.Dm();
    if (!dm.GetDBConnected())
        return;
    // The log starts empty on each run, so a saved log holds only the latest run.
    FLogLines.clear();
    FLog->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TWindowLog log(*this);
    TKVBarProgress progress(*FProgress, 200);
    // A real import can be undone by restoring the backup made first.
    if (!ATestImport) {
        const TKVAutoBackup backup = KVBackupBeforeChange(dm, &progress);
        // When the backup step says not to proceed, the run stops before the package is touched
        // and the button state stays as it was.
        if (!backup.Proceed) {
            AddLogMsg(QStringLiteral("Импорт отменён: резервная копия базы данных не сделана."));
            QApplication::restoreOverrideCursor();
            return;
        }
        // An empty file name means no backup file was made, but the import still proceeds.
        if (!backup.File.isEmpty())
            AddLogMsg(QStringLiteral("Резервная копия базы данных перед импортом: %1")
                          .arg(QDir::toNativeSeparators(backup.File)));
    }
    TKVPackageImport importer(dm.MainWork(), dm.DataBase(), dm.ExchangeIBDatabase(), QStringLiteral("SYSDBA"),
                              &progress, &log);
    importer.OnStage = [this](const QString &ACaption) {
        FLabel->setText(ACaption);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    dm.ExchangeWork().ClearStatements();
    // The exchange statements are cleared just before the import reads the package.
    const bool ok = importer.ImportData(FPackageFile, ATestImport);
    // The package may have brought element types (a failed one some of them).
    if (!ATestImport)
        KVClassCounts::Forget(dm);
    FStartMoment = importer.StartMoment().isValid() ? importer.StartMoment() : QDateTime::currentDateTime();
    // The bar was driven by the engine's progress; it is put back to an empty 0..100 scale.
    FProgress->setRange(0, 100);
    FProgress->setValue(0);
    QApplication::restoreOverrideCursor();

    FRan = true;
    // The package choice is cleared whatever the result, so Info and Import are disabled until a
    // package is opened again.
    FPackageFile.clear();
    FLabel->clear();
    UpdateButtons();
    if (ok)
        FHost.Messages().ShowMessage(QStringLiteral("Импорт данных завершен успешно"), mtInformation, mbOK);
    else
        FHost.Messages().ShowMessage(QStringLiteral("Импорт данных завершен с ошибками"), mtError, mbOK);
}

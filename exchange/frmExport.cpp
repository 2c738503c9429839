/*
 * A dialog for exporting catalogue data: the user collects classes into a list, chooses a package
 * file, runs the export and can then save its log. SelectClass adds each class to FItems and to
 * the tree widget together. ChooseFile sets FPackageFile and FExportMoment, which enables Export.
 * RunExport shows the log page and calls ExportData, whose TKVPackageExport sends log lines
 * through TWindowLog into FLogLines and the text view. Each run clears the file, so a new one must
 * be chosen before the next export. SaveLog writes the lines of the last run.
 */
#include "exchange/frmExport.h"

#include "books/BookHost.h"
#include "catalogue/CatalogueServices.h"
#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/SafeFile.h"
#include "core/dmMain.h"
#include "widgets/KVBarProgress.h"
#include "widgets/frmHelp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <unistd.h>

namespace {

const QString HelpTopic = QStringLiteral("ExportData");
const QString PackageFilter = QStringLiteral("Kovrin Package (*.fdb)");
const QString LogFilter = QStringLiteral("Log files (*.log)");

// Whether a file that stands under the name could be replaced: the file
// itself and its folder must be writable. Answers 0 or errno.
int ReplaceError(const QString &AFileName)
{
    const QByteArray file = QFile::encodeName(AFileName);
    if (::access(file.constData(), W_OK) != 0)
        return errno;
    const QByteArray folder = QFile::encodeName(QFileInfo(AFileName).absolutePath());
    // Replacing a file means changing entries in its folder, which needs write and search rights
    // on the folder, not only on the file.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return errno;
    // A directory under the name can pass both access checks, so it is caught here.
    if (QFileInfo(AFileName).isDir())
        return EISDIR;
    return 0;
}

// Appends the extension only when the name has none: "pack" becomes "pack.fdb", while "pack.bak"
// stays as it is.
QString WithExtension(const QString &AFileName, const QString &AExtension)
{
    return QFileInfo(AFileName).suffix().isEmpty() ? AFileName + QLatin1Char('.') + AExtension : AFileName;
}

} // namespace

// Passes each line the exporter logs to the window, which stores it and shows it.
class TfrmExport::TWindowLog final : public IKVLog
{
public:
    explicit TWindowLog(TfrmExport &AWindow) : FWindow(AWindow) {}
    void AddLogLine(const QString &ALine) override { FWindow.AddLogLine(ALine); }

private:
    TfrmExport &FWindow;
};


TfrmExport::TfrmExport(TKVBookHost &AHost, QWidget *AParent) : QDialog(AParent), FHost(AHost)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Экспорт данных"));

    FList = new QTreeWidget;
    FList->setObjectName(QStringLiteral("lvExport"));
    FList->setColumnCount(2);
    FList->setHeaderLabels({QStringLiteral("Название объекта"), QStringLiteral("Тип объекта")});
    FList->setRootIsDecorated(false);
    FList->setColumnWidth(0, 260);
    FList->setColumnWidth(1, 140);
    FLog = new QPlainTextEdit;
    FLog->setObjectName(QStringLiteral("mmLog"));
    FLog->setReadOnly(true);
    FLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Page 0 is the class list and page 1 is the log; SetDisplayMode maps mode 1 to page 0 and
    // mode 0 to page 1.
    FPages = new QStackedWidget;
    FPages->addWidget(FList);
    FPages->addWidget(FLog);

    FLabel = new QLabel;
    FLabel->setObjectName(QStringLiteral("lbFile"));
    FLabel->setTextFormat(Qt::PlainText);
    FProgress = new QProgressBar;
    FProgress->setObjectName(QStringLiteral("pbExport"));
    FProgress->setRange(0, 100);
    FProgress->setValue(0);
    FProgress->setTextVisible(false);

    auto button = [this](const QString &AName, const QString &ACaption, const QString &AHint) {
        auto *b = new QPushButton(ACaption);
        b->setObjectName(AName);
        b->setToolTip(AHint);
        // Without this, a focused button in a QDialog becomes the default one and Enter would
        // press it.
        b->setAutoDefault(false);
        return b;
    };
    FBtnClass = button(QStringLiteral("btnClass"), QStringLiteral("&Класс"), QStringLiteral("Добавить класс"));
    FBtnDelete = button(QStringLiteral("btnDelete"), QStringLiteral("&Удалить"), QStringLiteral("Удалить"));
    FBtnFile = button(QStringLiteral("btnFile"), QStringLiteral("&Файл эксп."), QStringLiteral("Выбрать файл для экспорта"));
    FBtnMode = button(QStringLiteral("btnMode"), QStringLiteral("&Режим отобр."), QStringLiteral("Выбор данных для экспорта"));
    FBtnSaveLog = button(QStringLiteral("btnSaveLog"), QStringLiteral("&Сохран. журнал"), QStringLiteral("Сохранить журнал"));
    FBtnExport = button(QStringLiteral("btnExport"), QStringLiteral("&Экспорт"), QStringLiteral("Экспортировать данные"));
    auto *modeMenu = new QMenu(FBtnMode);
    FActListPage = modeMenu->addAction(QStringLiteral("&Выбор данных для экспорта"), this, [this] { SetDisplayMode(1); });
    FActLogPage = modeMenu->addAction(QStringLiteral("&Журнал экспорта"), this, [this] { SetDisplayMode(0); });
    FActListPage->setCheckable(true);
    FActLogPage->setCheckable(true);
    FBtnMode->setMenu(modeMenu);

    connect(FBtnClass, &QPushButton::clicked, this, &TfrmExport::SelectClass);
    connect(FBtnDelete, &QPushButton::clicked, this, &TfrmExport::DeleteSelected);
    connect(FBtnFile, &QPushButton::clicked, this, &TfrmExport::ChooseFile);
    connect(FBtnSaveLog, &QPushButton::clicked, this, &TfrmExport::SaveLog);
    connect(FBtnExport, &QPushButton::clicked, this, &TfrmExport::RunExport);
    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TfrmExport::UpdateButtons);
    // The Class button works only when the catalogue services supply a class selector; SelectClass
    // checks for it again.
    FBtnClass->setEnabled(bool(KVCatalogueServices().SelectClass));

    auto *del = new QAction(this);
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    // Delete fires only while the list or one of its children has focus.
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QAction::triggered, this, &TfrmExport::DeleteSelected);
    FList->addAction(del);
    auto *help = new QAction(QStringLiteral("&Помощь"), this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [] { KVShowHelpTopic(HelpTopic); });
    addAction(help);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {FBtnClass, FBtnDelete, FBtnFile, FBtnMode, FBtnSaveLog, FBtnExport})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(FPages, 1);
    left->addWidget(FLabel);
    left->addWidget(FProgress);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    setFixedSize(620, 400);

    // Starts on the list page with buttons for the empty state; with no file chosen yet, Export is
    // disabled.
    SetDisplayMode(1);
    UpdateButtons();
}

TfrmExport::~TfrmExport() = default;

void TfrmExport::Execute(TKVBookHost &AHost, QWidget *AParent)
{
    TfrmExport window(AHost, AParent);
    window.exec();
}

QPushButton *TfrmExport::Button(const QString &AObjectName) const
{
    return findChild<QPushButton *>(AObjectName);
}

void TfrmExport::UpdateButtons()
{
    // Delete needs a current item that is also selected, the same test DeleteSelected makes.
    FBtnDelete->setEnabled(FList->currentItem() != nullptr && !FList->selectedItems().isEmpty());
    // The log can be saved only after an export has run.
    FBtnSaveLog->setEnabled(FRan);
    FBtnExport->setEnabled(!FPackageFile.isEmpty());
}

void TfrmExport::SetDisplayMode(int AMode)
{
    FDisplayMode = AMode;
    FPages->setCurrentIndex(AMode == 1 ? 0 : 1);
    // The check marks in the mode menu follow the mode, so exactly one is checked after a switch.
    FActListPage->setChecked(AMode == 1);
    FActLogPage->setChecked(AMode == 0);
}

bool TfrmExport::AddClass(quint32 ADBId, quint32 AId, const QString &AName)
{
    // A class already in the set, matched by database id and id, is not added twice, and the
    // answer is false.
    if (FItems.ExistsItemByPKey(ADBId, AId))
        return false;
    FItems.AddData(ADBId, AId, itClass);
    FList->addTopLevelItem(new QTreeWidgetItem(QStringList{AName, QStringLiteral("Class")}));
    return true;
}

void TfrmExport::SelectClass()
{
    const auto &select = KVCatalogueServices().SelectClass;
    if (!select)
        return;
    const TKVSelectedItemDBData chosen = select(FHost, 0, 0, 0, 0, this);
    // Nothing is added when the user cancels the selector.
    if (chosen.Select)
        AddClass(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmExport::DeleteSelected()
{
    QTreeWidgetItem *item = FList->currentItem();
    if (!item || !item->isSelected())
        return;
    // The tree row number is used as the FItems index, so both must hold the classes in the same
    // order; the range check stops a row that FItems does not have.
    const int row = FList->indexOfTopLevelItem(item);
    if (row < 0 || row >= FItems.Count())
        return;
    const TKVExportItemIndexData *data = FItems.Items(row);
    FItems.DeleteByPKey(data->DBId, data->Id);
    delete FList->takeTopLevelItem(row);
    UpdateButtons();
}

void TfrmExport::ChooseFile()
{
    TdmMain &dm = FHost.Dm();
    QDateTime moment = QDateTime::currentDateTime();
    // Milliseconds are dropped, so the moment that names the proposed file is a whole second, as
    // in a file name.
    moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
    const QString proposed = QDir(dm.DataFolder())
                                 .filePath(KVExportPackageBaseName(dm.GetCurrentDBId(), moment) + QStringLiteral(".fdb"));
    QString chosen = FHost.Messages().GetSaveFileName(QStringLiteral("Сохранить пакет данных"), proposed, PackageFilter);
    if (chosen.isEmpty())
        return;
    // A relative answer becomes an absolute path with the .fdb extension added when it has none;
    // for example "pack" becomes "pack.fdb" in the current folder.
    chosen = QFileInfo(WithExtension(chosen, QStringLiteral("fdb"))).absoluteFilePath();
    // exists() follows links, so a dangling symbolic link counts as absent; it is checked on its
    // own so that overwriting it also asks for confirmation.
    if (QFileInfo::exists(chosen) || QFileInfo(chosen).isSymLink()) {
        if (FHost.Messages().ShowMessage(QStringLiteral("Пакет %1 будет перезаписан. Продолжить?").arg(chosen), mtWarning,
                                         mbYes | mbNo)
            != mbYes)
            return;
        // The old package stays until a new one is complete; here it is
        // only made sure that it can be replaced then.
        const int error = ReplaceError(chosen);
        if (error != 0) {
            FHost.Messages().ShowMessage(
                QStringLiteral("Ошибка при доступе к файлу %1. Код ошибки %2").arg(chosen).arg(error), mtError, mbOK);
            return;
        }
    }
    // The moment is stored only once the file is accepted, so the exporter and the proposed log
    // name use the same moment as the package name.
    FExportMoment = moment;
    FPackageFile = chosen;
    FLabel->setText(chosen);
    UpdateButtons();
}

void TfrmExport::SaveLog()
{
    if (!FRan)
        return;
    const quint32 dbId = FHost.Dm().GetCurrentDBId();
    // The proposed log name uses the moment of the last file chosen, which RunExport does not
    // clear, so it matches the exported package.
    const QString proposed = QDir(FHost.Dm().DataFolder())
                                 .filePath(KVExportLogBaseName(dbId, FExportMoment) + QStringLiteral(".log"));
    QString chosen = FHost.Messages().GetSaveFileName(QStringLiteral("Сохранить журнал"), proposed, LogFilter);
    if (chosen.isEmpty())
        return;
    chosen = WithExtension(chosen, QStringLiteral("log"));
    QString error;
    const QByteArray bytes = (FLogLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // On failure the writer fills in the error text, and that text is shown to the user.
    if (!KVWriteFileSafely(chosen, bytes, &error))
        FHost.Messages().ShowMessage(error, mtError, mbOK);
}

void TfrmExport::AddLogLine(const QString &ALine)
{
    FLogLines << ALine;
    FLog->appendPlainText(ALine);
    // Pending events are handled so each line appears while the export runs; user input is left
    // out so the dialog cannot be worked mid-export.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmExport::ExportData()
{
    TdmMain &dm = FHost.Dm();
    FLogLines.clear();
    FLog->clear();
    // With no database connection nothing is exported, the log stays empty and the run counts as
    // failed.
    if (!dm.GetDBConnected())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TWindowLog log(*this);
    TKVBarProgress progress(*FProgress, 50);
    TKVPackageExport exporter(dm.MainWork(), dm.DataBase(), dm.ExchangeIBDatabase(), QStringLiteral("SYSDBA"),
                              &progress, &log);
    exporter.OnStage = [this](const QString &ACaption) {
        FLabel->setText(ACaption);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    dm.ExchangeWork().ClearStatements();
    const bool ok = exporter.ExportData(FPackageFile, FExportMoment, FItems);
    // The bar is reset after the run, whatever state the exporter left it in.
    FProgress->setRange(0, 100);
    FProgress->setValue(0);
    QApplication::restoreOverrideCursor();
    return ok;
}

void TfrmExport::RunExport()
{
    if (FPackageFile.isEmpty())
        return;
    if (FItems.Empty()) {
        FHost.Messages().ShowMessage(QStringLiteral("Нет выбраны записи для экспорта"), mtError, mbOK);
        return;
    }
    // The log page is shown before the run so lines appear as they are written.
    SetDisplayMode(0);
    const bool ok = ExportData();
    FRan = true;
    // The package file is forgotten after every run, successful or not, so Export stays disabled
    // until a new file is chosen.
    FPackageFile.clear();
    FLabel->clear();
    // Neither page action stays checked after a run, even though the log page stays shown.
    FActListPage->setChecked(false);
    FActLogPage->setChecked(false);
    UpdateButtons();
    if (ok)
        FHost.Messages().ShowMessage(QStringLiteral("Экспорт данных завершен успешно"), mtInformation, mbOK);
    else
        FHost.Messages().ShowMessage(QStringLiteral("Экспорт данных завершен с ошибками"), mtError, mbOK);
}

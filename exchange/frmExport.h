#pragma once

#include "exchange/core/KVPackageExport.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class TKVBookHost;

// The modal window "Экспорт данных": the user picks classes, chooses the
// package file and runs the export; the engine's stages show in the label,
// its log on the log page and its progress in the bar. The log can be
// saved. Everything on the main thread, under a busy cursor while it runs.
class TfrmExport : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmExport(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmExport() override;

    static void Execute(TKVBookHost &AHost, QWidget *AParent = nullptr);

    // Adds a class unless it is listed already; answers whether it was added.
    bool AddClass(quint32 ADBId, quint32 AId, const QString &AName);
    // The buttons' actions.
    void SelectClass();
    void DeleteSelected();
    void ChooseFile();
    void SaveLog();
    void RunExport();
    // The run itself; true when every stage succeeded.
    bool ExportData();
    // 1: the list page, 0: the log page.
    void SetDisplayMode(int AMode);

    const TKVExportItemList &Items() const { return FItems; }
    const QString &PackageFile() const { return FPackageFile; }
    const QDateTime &ExportMoment() const { return FExportMoment; }
    QStringList LogLines() const { return FLogLines; }
    QTreeWidget *List() const { return FList; }
    QPlainTextEdit *LogView() const { return FLog; }
    QLabel *FileLabel() const { return FLabel; }
    QPushButton *Button(const QString &AObjectName) const;
    int DisplayMode() const { return FDisplayMode; }

private:
    class TWindowLog;
    void UpdateButtons();
    void AddLogLine(const QString &ALine);

    TKVBookHost &FHost;
    TKVExportItemList FItems;
    QString FPackageFile;
    QDateTime FExportMoment;
    QStringList FLogLines;
    bool FRan = false;
    int FDisplayMode = 1;

    QStackedWidget *FPages = nullptr;
    QTreeWidget *FList = nullptr;
    QPlainTextEdit *FLog = nullptr;
    QLabel *FLabel = nullptr;
    QProgressBar *FProgress = nullptr;
    QPushButton *FBtnClass = nullptr;
    QPushButton *FBtnDelete = nullptr;
    QPushButton *FBtnFile = nullptr;
    QPushButton *FBtnMode = nullptr;
    QPushButton *FBtnSaveLog = nullptr;
    QPushButton *FBtnExport = nullptr;
    QAction *FActListPage = nullptr;
    QAction *FActLogPage = nullptr;
};

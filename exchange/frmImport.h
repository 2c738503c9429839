#pragma once

#include "exchange/core/KVPackage.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TKVBookHost;

// The modal window "Импорт данных": the user opens a package, may look at
// its information, and runs a test or a real import; the engine's stages
// show in the label, its log in the window and its progress in the bar.
// The log can be saved. The main window closes every list and card before
// it opens this window. Everything on the main thread, under a busy cursor
// while the import runs.
class TfrmImport : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImport(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmImport() override;

    static void Execute(TKVBookHost &AHost, QWidget *AParent = nullptr);

    // Shows the information of a usable package; the package information
    // window by default.
    std::function<void(const TKVPackageInfo &)> ShowPackageInfo;

    // The buttons' actions.
    void OpenPackage();
    void PackageInfo();
    void SaveLog();
    void Import(bool ATestImport);
    void AddLogMsg(const QString &AMsg);

    const QString &PackageFile() const { return FPackageFile; }
    const QDateTime &StartMoment() const { return FStartMoment; }
    QStringList LogLines() const { return FLogLines; }
    QPlainTextEdit *LogView() const { return FLog; }
    QLabel *FileLabel() const { return FLabel; }
    QPushButton *Button(const QString &AObjectName) const;

private:
    class TWindowLog;
    void SetPackageFile(const QString &AFileName);
    void UpdateButtons();

    TKVBookHost &FHost;
    QString FPackageFile;
    QDateTime FStartMoment;
    QStringList FLogLines;
    bool FRan = false;

    QPlainTextEdit *FLog = nullptr;
    QLabel *FLabel = nullptr;
    QProgressBar *FProgress = nullptr;
    QPushButton *FBtnOpen = nullptr;
    QPushButton *FBtnInfo = nullptr;
    QPushButton *FBtnSaveLog = nullptr;
    QPushButton *FBtnImport = nullptr;
};

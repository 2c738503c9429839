#pragma once

#include "core/KVProgress.h"
#include "exchange/ExportGrid.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QTableView;
class QToolButton;
class TKVBookHost;
class TKVExportGridModel;

// The modal window "Импорт прайсов поставщика": a supplier's price list,
// opened from a workbook into an editable sheet, is imported into that
// supplier's prices (TKVPriceImport); every step goes to the log page. The
// window shows the engine's progress in its own bar. Questions, file
// choices and errors go through the host's message service.
class TfrmPriceImport : public QDialog, public IKVProgress, public IKVLog
{
    Q_OBJECT
public:
    explicit TfrmPriceImport(TKVBookHost &AHost, QWidget *AParent = nullptr);

    // The page shown: the sheet or the log.
    enum TPage { pgSheet, pgLog };
    void ShowPage(TPage APage);
    TPage Page() const;

    // Reads a workbook into the sheet; a file that cannot be read is
    // reported and leaves the sheet as it was. Answers whether it was read.
    bool OpenWorkbook(const QString &AFileName);
    // Writes the sheet as a workbook; errors are reported. Answers success.
    bool SaveWorkbook(const QString &AFileName);
    // The commands of the buttons, with their dialogs and questions.
    void OpenCommand();
    void SaveCommand();
    void SaveLogCommand();
    void TemplateCommand();
    void TidyCommand();

    void SetClass(quint32 AClassDBId, quint32 AClassId, const QString &AName);
    void SetSupplier(quint32 ASupplierId, const QString &AName);

    // Runs the import (a test import writes nothing) and tells its outcome.
    // Answers the engine's result.
    bool Import(bool ATestImport);
    void AddLogMsg(const QString &AMsg) { AddLogLine(AMsg); }

    // The workbook's page (null when the workbook has none) and the log.
    const TKVExportGrid *Sheet() const { return FHasPage ? &FSheet : nullptr; }
    QStringList LogLines() const;
    QTableView *SheetView() const { return FSheetView; }
    QAction *ImportAction() const { return FActImport; }
    QAction *TestImportAction() const { return FActTestImport; }
    QAction *SaveLogAction() const { return FActSaveLog; }
    QToolButton *ImportButton() const { return FImportButton; }

    // IKVProgress, IKVLog
    void InitProgress(int AMin, int AMax, TProgressInfoType AType, int APos) override;
    void ChangeProgress(int APos) override;
    void ShowProgress() override {}
    void HideProgress() override;
    void AddLogLine(const QString &ALine) override;

private:
    QToolButton *AddButton(const QString &AText, const QString &AHint, const QString &AName);
    void SheetReset();
    void CommitOpenEdit();
    void ChooseClass();
    void ChooseSupplier();
    void UpdateActions();

    TKVBookHost &FHost;
    quint32 FClassDBId = 0;
    quint32 FClassId = 0;
    quint32 FSupplierId = 0;
    TKVExportGrid FSheet;
    bool FHasPage = false;

    QLineEdit *FClassEdit;
    QLineEdit *FSupplierEdit;
    QStackedWidget *FPages;
    TKVExportGridModel *FModel;
    QTableView *FSheetView;
    QPlainTextEdit *FLogView;
    QProgressBar *FProgressBar;
    QToolButton *FImportButton;
    QAction *FActShowSheet;
    QAction *FActShowLog;
    QAction *FActSaveLog;
    QAction *FActImport;
    QAction *FActTestImport;
};

// The main window's command "И&мпорт прайсов поставщика".
void KVOpenPriceImport(TKVBookHost &AHost, QWidget *AParent);

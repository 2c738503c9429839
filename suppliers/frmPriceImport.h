#pragma once

#include "core/KVProgress.h"
#include "exchange/ExportGrid.h"
#include "suppliers/core/PriceImport.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QTableView;
class QToolButton;
class TKVBookHost;
class TKVExportGridModel;

// The modal window "Импорт прайсов поставщика": a supplier's price list,
// opened from a workbook or a .csv file into an editable sheet, is imported
// into that supplier's prices (TKVPriceImport); every step goes to the log
// page. Three drop-downs above the sheet say which columns hold the name,
// the price and the note; a sheet whose header row names them preselects
// them (KVPriceColumnsFromHeaders). The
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

    // Reads a workbook (.xls, .xlsx) or a .csv file into the sheet and
    // preselects the columns from its headers; a file that cannot be read
    // is reported and leaves the sheet and the columns as they were.
    // Answers whether it was read.
    bool OpenWorkbook(const QString &AFileName);
    // Writes the sheet as a workbook, Excel 2007+ for a name ending in
    // ".xlsx", else Excel 97-2003; errors are reported. Answers success.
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
    // The columns chosen in the drop-downs, and choosing them.
    TKVPriceColumns Columns() const;
    void SetColumns(const TKVPriceColumns &AColumns);
    QComboBox *NameColumnBox() const { return FNameColumnBox; }
    QComboBox *PriceColumnBox() const { return FPriceColumnBox; }
    QComboBox *NoteColumnBox() const { return FNoteColumnBox; }

    // IKVProgress, IKVLog
    void InitProgress(int AMin, int AMax, TProgressInfoType AType, int APos) override;
    void ChangeProgress(int APos) override;
    void ShowProgress() override {}
    void HideProgress() override;
    void AddLogLine(const QString &ALine) override;

private:
    QToolButton *AddButton(const QString &AText, const QString &AHint, const QString &AName);
    // Shows the replaced sheet; the drop-downs list its columns and take
    // AColumns.
    void SheetReset(const TKVPriceColumns &AColumns);
    void FillColumnBoxes(const TKVPriceColumns &AColumns);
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
    QComboBox *FNameColumnBox;
    QComboBox *FPriceColumnBox;
    QComboBox *FNoteColumnBox;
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

#pragma once

#include "exchange/ExportGrid.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>
#include <QVector>

class IKVProgress;
class QAction;
class QTableView;
class QToolBar;
class QToolButton;
class TKVMessageService;

// Saving of the list export: which file the user chose and what becomes of
// it.
enum TKVExportFileKind { efkXls, efkXlsx, efkHtml };

// The filter of the save dialog, one entry per kind in the order of
// TKVExportFileKind.
QString KVExportSaveFilter();
// The kind of a filter entry as the save dialog answers it; the workbook for
// an entry it does not know.
TKVExportFileKind KVExportKindOfFilter(const QString &AFilter);
// The name the file is written under: the name as chosen, with "." and the
// kind's extension appended when the file name has no extension of its own.
// A name with another extension keeps it (report.txt is written as a page
// under that very name).
QString KVExportFinalFileName(const QString &AFileName, TKVExportFileKind AKind);

// The grid of the export window as a table model: every cell of the grid one
// cell of the model, row 0 the headers. Texts can be edited; the fonts,
// alignment and fills of the grid are shown as they will be saved. The model
// edits the grid it is given, which must outlive it.
class TKVExportGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Thin black lines around the cell (bool).
    static constexpr int BordersRole = Qt::UserRole + 1;
    // The most characters of a cell shown (DisplayRole); a longer text
    // shows its start and an ellipsis.
    static constexpr int ShownCellLength = 1024;

    explicit TKVExportGridModel(TKVExportGrid &AGrid, QObject *AParent = nullptr);

    // Tells the views that the whole grid was replaced.
    void GridReset();

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override;
    // Columns are lettered and rows numbered from 1, as on a worksheet.
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

private:
    TKVExportGrid &FGrid;
};

// The worksheet letters of column ACol (0 → "A", 25 → "Z", 26 → "AA").
QString KVExportColumnLetters(int ACol);

// The window "Экспорт данных в файл": shows a list's columns and rows in a
// worksheet grid, lets them be corrected, and saves them as an Excel 97-2003
// or Excel 2007+ workbook or an HTML page. All questions, file choices and errors go
// through the message service; progress goes to AProgress. Both must
// outlive the window.
class TfrmExportDataToFile : public QDialog
{
    Q_OBJECT
public:
    TfrmExportDataToFile(TKVMessageService &AMessages, IKVProgress &AProgress, QWidget *AParent = nullptr);

    // Takes over the list (its columns in display order with their widths in
    // pixels, and its rows) and the title of the data set.
    void LoadData(const QVector<TKVExportListColumn> &AColumns, const QVector<TKVExportListRow> &ARows,
                  const QString &ATitle);

    const TKVExportGrid &Grid() const { return FGrid; }
    QTableView *GridView() const { return FGridView; }
    TKVExportGridModel *GridModel() const { return FModel; }
    QAction *SaveAction() const { return FActSave; }
    QToolButton *FieldsButton() const { return FFieldsButton; }
    QAction *HelpAction() const { return FActHelp; }

    // Saves what the grid holds now (an edit still open included): asks for
    // the file and its kind, completes the name with the kind's extension,
    // asks before replacing an existing file, and writes. A failure is shown
    // in an error box; an existing file stays as it was unless the new one
    // was written completely. Answers the name written, or an empty string
    // when nothing was written.
    QString SaveData();

private:
    void ApplyColumnWidths();
    void CommitOpenEdit();

    TKVMessageService &FMessages;
    IKVProgress &FProgress;
    TKVExportGrid FGrid;
    TKVExportGridModel *FModel;
    QToolBar *FToolBar;
    QAction *FActSave;
    QToolButton *FFieldsButton;
    QAction *FActHelp;
    QTableView *FGridView;
};

// The context-menu command "&Экспорт данных в файл..." of a list window:
// shows the export window modally over AParent with the list's columns (in
// display order) and rows, and the data set's title (may be empty).
void KVExportDataToFile(const QVector<TKVExportListColumn> &AColumns, const QVector<TKVExportListRow> &ARows,
                        const QString &ATitle, TKVMessageService &AMessages, IKVProgress &AProgress,
                        QWidget *AParent = nullptr);

/*
 * Builds the modal window that turns a supplier's price sheet into stored prices, then routes
 * every command through the one sheet it holds. A workbook, a .csv file or the blank template is
 * loaded into FSheet, shown through TKVExportGridModel, and SheetReset refills the three column
 * drop-downs and the sizes to match. Import first commits any cell still being edited, makes a
 * backup before a real import, then hands sheet, class, supplier and chosen columns to
 * TKVPriceImport. The engine reports back through this window's IKVProgress and IKVLog methods.
 * Choosing a supplier enables the Import button, and a read-only database disables only the real
 * import.
 */
#include "suppliers/frmPriceImport.h"

#include "books/BookHost.h"
#include "catalogue/CatalogueServices.h"
#include "core/KVBackup.h"
#include "core/KVMessageService.h"
#include "core/TextFile.h"
#include "core/dmMain.h"
#include "exchange/SheetFile.h"
#include "exchange/frmExportDataToFile.h"
#include "stock/StockInputs.h"
#include "suppliers/core/PriceImport.h"
#include "suppliers/frmSupplier.h"
#include "widgets/frmHelp.h"
#include "widgets/frmMessage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The topic that the F1 action opens.
const QString HelpTopic = QStringLiteral("ImportPrice");
const QString XlsFilter = QStringLiteral("Книга MS Excel 97-2003 (*.xls)");
const QString XlsxFilter = QStringLiteral("Excel 2007+ (*.xlsx)");
const QString OpenFilter = QStringLiteral("Прайсы (*.xls *.xlsx *.csv);;") + XlsFilter + QStringLiteral(";;") + XlsxFilter
                         + QStringLiteral(";;Текст с разделителями (*.csv);;Все файлы (*)");

// Shows the wait cursor for as long as an instance lives and restores it when the scope ends,
// however it ends; copying is deleted so each set is undone exactly once.
class TBusyCursor
{
public:
    TBusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

} // namespace

// Builds the form, the sheet/log pages, the progress bar and the button column; the final steps
// set the idle state: no log to save, default columns, sheet page, and Import disabled until a
// supplier is chosen.
TfrmPriceImport::TfrmPriceImport(TKVBookHost &AHost, QWidget *AParent) : QDialog(AParent), FHost(AHost)
{
    setObjectName(QStringLiteral("frmPriceImport"));
    setWindowTitle(QStringLiteral("Импорт прайсов поставщика"));
    resize(820, 520);
    setMinimumSize(560, 320);
    setSizeGripEnabled(true);

    // Each pick field opens its select dialog or clears to zero ids with an empty name.
    const TKVPickField classField = KVMakePickField(
        this, QStringLiteral("Class"), QStringLiteral("класс"), [this] { ChooseClass(); },
        [this] { SetClass(0, 0, QString()); });
    const TKVPickField supplierField = KVMakePickField(
        this, QStringLiteral("Supplier"), QStringLiteral("поставщика"), [this] { ChooseSupplier(); },
        [this] { SetSupplier(0, QString()); });
    FClassEdit = classField.Edit;
    FSupplierEdit = supplierField.Edit;
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Класс типов элементов"), classField.Row);
    fields->addRow(QStringLiteral("Поставщик"), supplierField.Row);

    // The columns of the list: which holds the name, the price, the note.
    auto *columns = new QHBoxLayout;
    // Each box gets stretch 1 so the three share the row's spare width; the box is returned so its
    // pointer can be kept.
    const auto addColumnBox = [this, columns](const QString &ACaption, const QString &AName) {
        auto *box = new QComboBox(this);
        box->setObjectName(AName);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setMinimumContentsLength(12);
        auto *label = new QLabel(ACaption, this);
        label->setBuddy(box);
        columns->addWidget(label);
        columns->addWidget(box, 1);
        return box;
    };
    FNameColumnBox = addColumnBox(QStringLiteral("Наименование"), QStringLiteral("NameColumnBox"));
    FPriceColumnBox = addColumnBox(QStringLiteral("Цена"), QStringLiteral("PriceColumnBox"));
    FNoteColumnBox = addColumnBox(QStringLiteral("Примечание"), QStringLiteral("NoteColumnBox"));
    FNameColumnBox->setToolTip(QStringLiteral("Столбец с названиями типов элементов"));
    FPriceColumnBox->setToolTip(QStringLiteral("Столбец с ценами"));
    FNoteColumnBox->setToolTip(QStringLiteral("Столбец с примечаниями"));

    FModel = new TKVExportGridModel(FSheet, this);
    FSheetView = new QTableView(this);
    FSheetView->setObjectName(QStringLiteral("SheetView"));
    FSheetView->setModel(FModel);
    // Cells are editable and any key starts editing, so an editor may still hold typed text when a
    // command runs; CommitOpenEdit handles that.
    FSheetView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    FSheetView->setWordWrap(false);
    // Rows of one height unless the sheet gives one: long lists stay quick.
    FSheetView->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Font height plus 6 pixels is the fallback row height; SheetReset overrides it only for rows
    // whose sheet height is above 0.
    FSheetView->verticalHeader()->setDefaultSectionSize(FSheetView->fontMetrics().height() + 6);
    FLogView = new QPlainTextEdit(this);
    FLogView->setObjectName(QStringLiteral("LogView"));
    FLogView->setReadOnly(true);
    FLogView->setLineWrapMode(QPlainTextEdit::NoWrap);
    FPages = new QStackedWidget(this);
    FPages->addWidget(FSheetView);
    FPages->addWidget(FLogView);

    FProgressBar = new QProgressBar(this);
    FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    FProgressBar->setTextVisible(false);
    FProgressBar->setMaximumHeight(12);
    // Range 0..1 at value 0 is the idle, empty bar; HideProgress returns to exactly this state.
    FProgressBar->setRange(0, 1);
    FProgressBar->setValue(0);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    const auto add = [this, buttons](const QString &AText, const QString &AHint, const QString &AName) {
        QToolButton *button = AddButton(AText, AHint, AName);
        buttons->addWidget(button);
        return button;
    };
    connect(add(QStringLiteral("&Открыть"), QStringLiteral("Открыть прайс"), QStringLiteral("OpenButton")),
            &QToolButton::clicked, this, [this] { OpenCommand(); });
    connect(add(QStringLiteral("&Сохранить"), QStringLiteral("Сохранить прайс"), QStringLiteral("SaveButton")),
            &QToolButton::clicked, this, [this] { SaveCommand(); });

    // The two view actions are checkable and ShowPage keeps exactly one of them checked.
    QToolButton *mode = add(QStringLiteral("&Режим отобр."), QStringLiteral("Выбор данных для импорта"),
                            QStringLiteral("ModeButton"));
    auto *modeMenu = new QMenu(mode);
    FActShowSheet = modeMenu->addAction(QStringLiteral("&Выбор данных для импорта"));
    FActShowLog = modeMenu->addAction(QStringLiteral("&Журнал импорта"));
    for (QAction *action : {FActShowSheet, FActShowLog})
        action->setCheckable(true);
    connect(FActShowSheet, &QAction::triggered, this, [this] { ShowPage(pgSheet); });
    connect(FActShowLog, &QAction::triggered, this, [this] { ShowPage(pgLog); });
    mode->setMenu(modeMenu);
    mode->setPopupMode(QToolButton::InstantPopup);

    QToolButton *saveLog = add(QStringLiteral("&Сохран. журнал"), QStringLiteral("Сохранить журнал"),
                               QStringLiteral("SaveLogButton"));
    // The log button runs through an action so it can be disabled until an import has filled the
    // log.
    FActSaveLog = new QAction(saveLog->text(), this);
    FActSaveLog->setToolTip(saveLog->toolTip());
    connect(FActSaveLog, &QAction::triggered, this, [this] { SaveLogCommand(); });
    saveLog->setDefaultAction(FActSaveLog);
    saveLog->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // Both test and real import hang off one button; the button needs a supplier, and the real
    // import also needs a writable database (UpdateActions).
    FImportButton = add(QStringLiteral("&Импорт"), QStringLiteral("Импортировать данные"),
                        QStringLiteral("ImportButton"));
    auto *importMenu = new QMenu(FImportButton);
    FActTestImport = importMenu->addAction(QStringLiteral("&Тестовый импорт"));
    FActImport = importMenu->addAction(QStringLiteral("&Импорт"));
    connect(FActTestImport, &QAction::triggered, this, [this] { Import(true); });
    connect(FActImport, &QAction::triggered, this, [this] { Import(false); });
    FImportButton->setMenu(importMenu);
    FImportButton->setPopupMode(QToolButton::InstantPopup);

    connect(add(QStringLiteral("Со&здать шаблон"), QStringLiteral("Создать шаблон для импорта"),
                QStringLiteral("TemplateButton")),
            &QToolButton::clicked, this, [this] { TemplateCommand(); });
    QToolButton *more = add(QStringLiteral("&Доп. функц."), QStringLiteral("Дополнительные функции"),
                            QStringLiteral("MoreButton"));
    auto *moreMenu = new QMenu(more);
    connect(moreMenu->addAction(QStringLiteral("Очистить названия типов элементов")), &QAction::triggered, this,
            [this] { TidyCommand(); });
    more->setMenu(moreMenu);
    more->setPopupMode(QToolButton::InstantPopup);
    buttons->addStretch(1);

    // F1 works anywhere in the window, and the actions context menu lists this help action on
    // right-click.
    auto *help = new QAction(QStringLiteral("&Помощь"), this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [] { KVShowHelpTopic(HelpTopic); });
    addAction(help);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(columns);
    left->addWidget(FPages, 1);
    left->addWidget(FProgressBar);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // Save-log starts disabled because there is no log yet; the columns start at TKVPriceColumns
    // defaults.
    FActSaveLog->setEnabled(false);
    FillColumnBoxes(TKVPriceColumns());
    ShowPage(pgSheet);
    UpdateActions();
}

// Buttons share one look and expand horizontally with a 130-pixel minimum, so the column reads as
// equal widths.
QToolButton *TfrmPriceImport::AddButton(const QString &AText, const QString &AHint, const QString &AName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(AName);
    button->setText(AText);
    button->setToolTip(AHint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumWidth(130);
    return button;
}

// Page indexes follow the addWidget order in the constructor: 0 is the sheet, 1 is the log.
void TfrmPriceImport::ShowPage(TPage APage)
{
    FPages->setCurrentIndex(APage == pgSheet ? 0 : 1);
    FActShowSheet->setChecked(APage == pgSheet);
    FActShowLog->setChecked(APage == pgLog);
}

TfrmPriceImport::TPage TfrmPriceImport::Page() const
{
    return FPages->currentIndex() == 0 ? pgSheet : pgLog;
}

// GridReset must come first so the view knows the replaced FSheet's row and column counts before
// widths and heights are applied.
void TfrmPriceImport::SheetReset(const TKVPriceColumns &AColumns)
{
    FModel->GridReset();
    FillColumnBoxes(AColumns);
    for (int c = 0; c < FSheet.ColCount(); ++c)
        FSheetView->setColumnWidth(c, FSheet.ColWidth(c));
    for (int r = 0; r < FSheet.RowCount(); ++r)
        if (FSheet.RowHeight(r) > 0)
            FSheetView->setRowHeight(r, FSheet.RowHeight(r));
}

void TfrmPriceImport::FillColumnBoxes(const TKVPriceColumns &AColumns)
{
    // Every column the sheet has, and at least the template's three, so
    // that an empty sheet still shows the layout it expects.
    const int count = qMax(FSheet.ColCount(), 3);
    // The count has a floor of three, so a one-column sheet still lists three entries; each
    // entry's data is its column index c.
    for (QComboBox *box : {FNameColumnBox, FPriceColumnBox, FNoteColumnBox}) {
        box->clear();
        // Only the note box offers "(нет)", with data -1, so Columns() gives Note -1 when no note
        // column is wanted.
        if (box == FNoteColumnBox)
            box->addItem(QStringLiteral("(нет)"), -1);
        for (int c = 0; c < count; ++c) {
            // Header text comes from row 0 only when a page is loaded and has that column;
            // otherwise the entry shows the letters alone.
            QString header = FHasPage && c < FSheet.ColCount() && FSheet.RowCount() > 0
                                 ? FSheet.Text(c, 0).simplified() : QString();
            // A header longer than 30 characters is cut to 29 plus an ellipsis, e.g. 35 characters
            // become 30.
            if (header.size() > 30)
                header = header.left(29) + QChar(0x2026);
            const QString letters = KVExportColumnLetters(c);
            box->addItem(header.isEmpty() ? letters : letters + QStringLiteral(": ") + header, c);
        }
    }
    // Clearing lost the previous choice, so the wanted columns are chosen again here.
    SetColumns(AColumns);
}

// Reads each box's item data: a column index, or -1 for no note column.
TKVPriceColumns TfrmPriceImport::Columns() const
{
    TKVPriceColumns columns;
    columns.Name = FNameColumnBox->currentData().toInt();
    columns.Price = FPriceColumnBox->currentData().toInt();
    columns.Note = FNoteColumnBox->currentData().toInt();
    return columns;
}

void TfrmPriceImport::SetColumns(const TKVPriceColumns &AColumns)
{
    // A column not among a box's items leaves that box's current choice unchanged instead of
    // clearing it.
    const auto choose = [](QComboBox *ABox, int AColumn) {
        const int index = ABox->findData(AColumn);
        if (index >= 0)
            ABox->setCurrentIndex(index);
    };
    choose(FNameColumnBox, AColumns.Name);
    choose(FPriceColumnBox, AColumns.Price);
    choose(FNoteColumnBox, AColumns.Note);
}

// Moving the current index away and back makes the view commit and close an open editor while
// leaving the selection untouched (NoUpdate); without an editor on the current cell nothing
// happens.
void TfrmPriceImport::CommitOpenEdit()
{
    QItemSelectionModel *selection = FSheetView->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid() || !FSheetView->indexWidget(current))
        return;
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

bool TfrmPriceImport::OpenWorkbook(const QString &AFileName)
{
    TKVExportGrid sheet;
    // Reading goes into a local grid, so a failed read leaves FSheet, FHasPage and the columns
    // untouched.
    const bool read = KVGuardHandler(&FHost.Messages(), [&] {
        TBusyCursor busy;
        sheet = KVReadSheetFile(AFileName);
    });
    if (!read)
        return false;
    FSheet = std::move(sheet);
    FHasPage = true;
    // Column choices come from the new sheet's header row.
    SheetReset(KVPriceColumnsFromHeaders(FSheet));
    ShowPage(pgSheet);
    return true;
}

bool TfrmPriceImport::SaveWorkbook(const QString &AFileName)
{
    // Text still in an open editor is committed first so the file holds it.
    CommitOpenEdit();
    return KVGuardHandler(&FHost.Messages(), [&] {
        TBusyCursor busy;
        KVWriteSheetFile(FSheet, AFileName);
    });
}

void TfrmPriceImport::OpenCommand()
{
    // An empty name means the dialog was cancelled.
    const QString fileName = FHost.Messages().GetOpenFileName(QStringLiteral("Открыть"), QString(), OpenFilter);
    if (!fileName.isEmpty())
        OpenWorkbook(fileName);
}

void TfrmPriceImport::SaveCommand()
{
    ShowPage(pgSheet);
    // The filter variable is updated by the dialog to the one the user picked; Excel 97-2003 is
    // the default.
    QString filter = XlsFilter;
    QString fileName = FHost.Messages().GetSaveFileNameAndFilter(
        QStringLiteral("Сохранить"), QString(), XlsFilter + QStringLiteral(";;") + XlsxFilter, filter);
    if (fileName.isEmpty())
        return;
    // A name without an extension gets the filter's; a name with one is
    // written as it says (Excel 2007+ for ".xlsx", else Excel 97-2003).
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += filter == XlsxFilter ? QStringLiteral(".xlsx") : QStringLiteral(".xls");
    // An existing file is replaced only after the user confirms.
    if (QFileInfo::exists(fileName)
        && !FHost.Messages().Confirm(QStringLiteral("Файл %1 уже существует. Заменить его?")
                                         .arg(QFileInfo(fileName).fileName())))
        return;
    SaveWorkbook(fileName);
}

void TfrmPriceImport::SaveLogCommand()
{
    ShowPage(pgLog);
    // The dialog starts in the database's data folder; a name without an extension gets ".log".
    QString fileName = FHost.Messages().GetSaveFileName(QStringLiteral("Сохранить журнал"),
                                                        FHost.Dm().DataFolder(),
                                                        QStringLiteral("Log files (*.log)"));
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".log");
    QString error;
    // Lines are joined with '\n' and the file ends with a newline; a write failure shows the error
    // text returned.
    if (!KVWriteTextFile(fileName, LogLines().join(QLatin1Char('\n')) + QLatin1Char('\n'), &error))
        FHost.Messages().Error(error);
}

void TfrmPriceImport::TemplateCommand()
{
    ShowPage(pgSheet);
    CommitOpenEdit();
    // Asks first only when the sheet holds more than a header: more than two columns and more than
    // one row, e.g. 3 columns by 2 rows asks, while a header-only sheet is replaced silently.
    const bool holdsData = FHasPage && FSheet.ColCount() > 2 && FSheet.RowCount() > 1;
    if (holdsData && !FHost.Messages().Confirm(QStringLiteral("Создать пустой шаблон?")))
        return;
    // The template uses the default column choices.
    FSheet = KVPriceImportTemplate();
    FHasPage = true;
    SheetReset(TKVPriceColumns());
}

void TfrmPriceImport::TidyCommand()
{
    CommitOpenEdit();
    // Without a loaded page there are no names to tidy.
    if (!FHasPage)
        return;
    {
        TBusyCursor busy;
        // Works on the column currently chosen for names; the busy cursor ends before the view is
        // rebuilt.
        KVTidyElementTypeNames(FSheet, *this, Columns().Name);
    }
    // Rebuilds with the current choices so tidying keeps the selected columns.
    SheetReset(Columns());
}

void TfrmPriceImport::ChooseClass()
{
    // The class selection service may be unset, in which case nothing happens.
    const auto &select = KVCatalogueServices().SelectClass;
    if (!select)
        return;
    // The current class is passed as the preselection; only a confirmed choice is taken.
    const TKVSelectedItemDBData chosen = select(FHost, FClassDBId, FClassId, 0, 0, this);
    if (chosen.Select)
        SetClass(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmPriceImport::ChooseSupplier()
{
    const TKVSelectedLocalItemDBData chosen = KVSelectSupplier(FHost, FSupplierId, this);
    if (chosen.Select)
        SetSupplier(chosen.Id, chosen.Name);
}

// The class is optional for importing, so unlike SetSupplier this does not refresh the actions.
void TfrmPriceImport::SetClass(quint32 AClassDBId, quint32 AClassId, const QString &AName)
{
    FClassDBId = AClassDBId;
    FClassId = AClassId;
    FClassEdit->setText(AName);
}

void TfrmPriceImport::SetSupplier(quint32 ASupplierId, const QString &AName)
{
    FSupplierId = ASupplierId;
    FSupplierEdit->setText(AName);
    UpdateActions();
}

void TfrmPriceImport::UpdateActions()
{
    // The button, and with it both import actions, needs a supplier (id 0 means none).
    FImportButton->setEnabled(FSupplierId != 0);
    // A database that may not be changed still takes a test import.
    FActImport->setEnabled(!FHost.Dm().GetCurrentDBReadOnly());
}

bool TfrmPriceImport::Import(bool ATestImport)
{
    // Commits any cell edit, switches to the log and clears the previous run's lines before
    // anything is written.
    CommitOpenEdit();
    ShowPage(pgLog);
    FLogView->clear();
    bool result = true;
    // The engine runs only with a connected database.
    if (FHost.Dm().GetDBConnected()) {
        TBusyCursor busy;
        // A real import can be undone by restoring the backup made first.
        if (!ATestImport) {
            const TKVAutoBackup backup = KVBackupBeforeChange(FHost.Dm(), this);
            // A refused backup stops a real import: the reason is logged, the log can be saved,
            // and false is returned without the outcome message.
            if (!backup.Proceed) {
                AddLogLine(QStringLiteral("Импорт отменён: резервная копия базы данных не сделана."));
                FActSaveLog->setEnabled(true);
                return false;
            }
            // An empty backup file name still proceeds; the path is logged only when one was made.
            if (!backup.File.isEmpty())
                AddLogLine(QStringLiteral("Резервная копия базы данных перед импортом: %1")
                               .arg(QDir::toNativeSeparators(backup.File)));
        }
        // The window is passed twice, presumably as progress sink and log sink, so engine output
        // reaches this bar and this log.
        TKVPriceImport engine(FHost.Dm().MainWork(), *this, *this);
        engine.SetClass(FClassDBId, FClassId);
        engine.SetSupplier(FSupplierId);
        engine.SetColumns(Columns());
        // Sheet() is null when no page is loaded; the engine receives it as is.
        result = engine.Import(Sheet(), ATestImport);
    }
    FActSaveLog->setEnabled(true);
    if (result)
        FHost.Messages().Information(QStringLiteral("Импорт данных завершен успешно"));
    else
        FHost.Messages().Error(QStringLiteral("Импорт данных завершен с ошибками"));
    return result;
}

QStringList TfrmPriceImport::LogLines() const
{
    const QString text = FLogView->toPlainText();
    // An empty log yields an empty list rather than one empty line from split.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TfrmPriceImport::InitProgress(int AMin, int AMax, TProgressInfoType AType, int APos)
{
    Q_UNUSED(AType)
    FProgressBar->setRange(AMin, qMax(AMin + 1, AMax));
    FProgressBar->setValue(APos);
}

void TfrmPriceImport::ChangeProgress(int APos)
{
    FProgressBar->setValue(APos);
    // Let the bar and the log show the rows as they pass; input stays out,
    // the window being busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmPriceImport::HideProgress()
{
    FProgressBar->setRange(0, 1);
    FProgressBar->setValue(0);
}

void TfrmPriceImport::AddLogLine(const QString &ALine)
{
    FLogView->appendPlainText(ALine);
}

// Runs the window modally; it is destroyed when the call returns.
void KVOpenPriceImport(TKVBookHost &AHost, QWidget *AParent)
{
    TfrmPriceImport window(AHost, AParent);
    window.exec();
}

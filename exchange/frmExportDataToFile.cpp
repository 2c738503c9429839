/*
 * Shows a list's columns and rows as an editable worksheet grid and saves them as an .xls, .xlsx
 * or HTML file. KVExportDataToFile builds the window, and LoadData fills the TKVExportGrid through
 * KVLoadExportGrid and resets TKVExportGridModel. That model reads and writes the same grid for
 * the QTableView, and TBorderDelegate draws cell borders from the model's BordersRole. SaveData
 * first commits any open editor, then gets the file and its kind through the message service,
 * completes the extension and hands the grid to the writer of that kind. The free helpers map
 * save-dialog filter entries to kinds and column numbers to worksheet letters.
 */
#include "exchange/frmExportDataToFile.h"

#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "widgets/frmHelp.h"
#include "widgets/frmMessage.h"
#include "books/BookHost.h"
#include "exchange/HtmlWriter.h"
#include "exchange/XlsWriter.h"
#include "exchange/XlsxWriter.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The help topic opened by F1 and by the grid's context-menu entry.
const QString HelpTopic = QStringLiteral("ExportDataToFile");

// The three filter entries are both the text of the save dialog and the keys KVExportKindOfFilter
// compares against, so any change must keep those two uses equal.
QString XlsFilter()
{
    return QStringLiteral("Книга MS Excel 97-2003 (*.xls)");
}

QString XlsxFilter()
{
    return QStringLiteral("Excel 2007+ (*.xlsx)");
}

QString HtmlFilter()
{
    return QStringLiteral("Веб-страница (*.html)");
}

QColor PaletteColor(int AIndex)
{
    // Sets the alpha byte to 0xFF whatever the palette value's top byte holds, so the fill is
    // always opaque.
    return QColor::fromRgb(QRgb(0xFF000000u | KVExportPaletteRgb(AIndex)));
}

Qt::Alignment Alignment(const TKVExportCellFormat &AFormat)
{
    // A cell without a format of its own sits in the middle of its row like
    // the row's caption beside it; the saved file gives it the worksheet's
    // default either way.
    if (AFormat.IsDefault())
        return Qt::AlignLeft | Qt::AlignVCenter;
    // General and left both map to left, so only centre and right differ from an unformatted cell
    // horizontally.
    Qt::Alignment result;
    switch (AFormat.HAlign) {
    case ehaGeneral:
    case ehaLeft:
        result = Qt::AlignLeft;
        break;
    case ehaCenter:
        result = Qt::AlignHCenter;
        break;
    case ehaRight:
        result = Qt::AlignRight;
        break;
    }
    // Bottom falls through to the final return, which adds AlignBottom.
    switch (AFormat.VAlign) {
    case evaTop:
        return result | Qt::AlignTop;
    case evaCenter:
        return result | Qt::AlignVCenter;
    case evaBottom:
        break;
    }
    return result | Qt::AlignBottom;
}

// Draws the thin black lines of the cells that have them over the grid's
// own light lines.
class TBorderDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        // The default painting (text, fill, selection) comes first, so the frame is drawn on top
        // of it.
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        if (!AIndex.data(TKVExportGridModel::BordersRole).toBool())
            return;
        APainter->save();
        APainter->setPen(QPen(Qt::black, 0));
        APainter->setBrush(Qt::NoBrush);
        // The pen of width 0 is a one-pixel cosmetic line. Shrinking the rect by one pixel on the
        // right and bottom keeps the outline inside the cell's own rectangle.
        APainter->drawRect(AOption.rect.adjusted(0, 0, -1, -1));
        APainter->restore();
    }
};

// The busy pointer while the window loads or writes.
class TBusyCursor
{
public:
    // Restoring in the destructor puts the pointer back even when the guarded work leaves its
    // scope by an exception.
    TBusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is forbidden so that one override is never restored twice.
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

} // namespace

// The entries are joined with ";;", the separator Qt file dialogs use between filters; their order
// is the order of TKVExportFileKind.
QString KVExportSaveFilter()
{
    return XlsFilter() + QStringLiteral(";;") + XlsxFilter() + QStringLiteral(";;") + HtmlFilter();
}

TKVExportFileKind KVExportKindOfFilter(const QString &AFilter)
{
    const QString filter = AFilter.trimmed();
    // The answer is trimmed before comparing. Anything that is neither the HTML nor the xlsx
    // entry, an empty string included, counts as the Excel 97-2003 workbook.
    return filter == HtmlFilter() ? efkHtml : filter == XlsxFilter() ? efkXlsx : efkXls;
}

QString KVExportFinalFileName(const QString &AFileName, TKVExportFileKind AKind)
{
    // Only the last path component is checked: "C:/out.d/report" with xlsx becomes
    // "C:/out.d/report.xlsx", while "report.txt" and an empty name come back unchanged.
    if (AFileName.isEmpty() || QFileInfo(AFileName).fileName().contains(u'.'))
        return AFileName;
    switch (AKind) {
    case efkXls: break;
    case efkXlsx: return AFileName + QStringLiteral(".xlsx");
    case efkHtml: return AFileName + QStringLiteral(".html");
    }
    return AFileName + QStringLiteral(".xls");
}

QString KVExportColumnLetters(int ACol)
{
    QString letters;
    // This is a base-26 count without a zero digit. For ACol 27: n=28 gives 'B', then n=(27)/26=1
    // gives 'A' in front, so the result is "AB". A negative ACol yields an empty string.
    for (int n = ACol + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// ---------------------------------------------------------------------------

TKVExportGridModel::TKVExportGridModel(TKVExportGrid &AGrid, QObject *AParent)
    : QAbstractTableModel(AParent), FGrid(AGrid)
{
}

void TKVExportGridModel::GridReset()
{
    // The grid itself was already replaced by the caller; an empty begin/end pair makes every view
    // re-read counts and cells.
    beginResetModel();
    endResetModel();
}

int TKVExportGridModel::rowCount(const QModelIndex &AParent) const
{
    // The model is a flat table, so no index has children.
    return AParent.isValid() ? 0 : FGrid.RowCount();
}

int TKVExportGridModel::columnCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : FGrid.ColCount();
}

QVariant TKVExportGridModel::data(const QModelIndex &AIndex, int ARole) const
{
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid))
        return QVariant();
    const TKVExportCell &cell = FGrid.Cell(AIndex.column(), AIndex.row());
    switch (ARole) {
    case Qt::DisplayRole:
        // A cell shows its start only: laying out a text of millions of
        // characters would stop the view for minutes. Its editor still gets
        // the whole text.
        if (cell.Text.size() > ShownCellLength)
            return QString(cell.Text.left(ShownCellLength - 1) + QChar(0x2026));
        return cell.Text;
    case Qt::EditRole:
        return cell.Text;
    case Qt::FontRole:
        // Bold is the only font attribute taken from the format; other cells use the view's font.
        if (cell.Format.Bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::BackgroundRole:
        // A negative Fill means no fill of its own, and the view's background shows through.
        return cell.Format.Fill >= 0 ? QVariant(PaletteColor(cell.Format.Fill)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Alignment(cell.Format));
    case BordersRole:
        // TBorderDelegate reads this role to decide whether to frame the cell.
        return cell.Format.Borders;
    default:
        return QVariant();
    }
}

bool TKVExportGridModel::setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole)
{
    if (ARole != Qt::EditRole || !checkIndex(AIndex, CheckIndexOption::IndexIsValid))
        return false;
    const QString text = AValue.toString();
    // An unchanged text answers success without touching the grid or emitting dataChanged, so
    // closing an editor without an edit causes no repaint.
    if (FGrid.Text(AIndex.column(), AIndex.row()) == text)
        return true;
    FGrid.SetText(AIndex.column(), AIndex.row(), text);
    emit dataChanged(AIndex, AIndex, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TKVExportGridModel::flags(const QModelIndex &AIndex) const
{
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    // Every valid cell is editable, header row 0 of the grid included.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TKVExportGridModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole || ASection < 0)
        return QVariant();
    if (AOrientation == Qt::Horizontal)
        return KVExportColumnLetters(ASection);
    // Vertical section 0 is labelled "1", as on a worksheet.
    return QString::number(ASection + 1);
}

// ---------------------------------------------------------------------------

TfrmExportDataToFile::TfrmExportDataToFile(TKVMessageService &AMessages, IKVProgress &AProgress, QWidget *AParent)
    : QDialog(AParent), FMessages(AMessages), FProgress(AProgress)
{
    setObjectName(QStringLiteral("frmExportDataToFile"));
    setWindowTitle(QStringLiteral("Экспорт данных в файл"));
    resize(800, 400);
    setMinimumSize(400, 200);
    setSizeGripEnabled(true);

    // The tool bar holds the save action and the fields button; it sits above the grid in the
    // layout built below.
    FToolBar = new QToolBar(this);
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FToolBar->setIconSize(QSize(16, 16));
    FActSave = FToolBar->addAction(KVToolIcon(mtiSave, QStyle::SP_DialogSaveButton), QStringLiteral("Сохранить"));
    FActSave->setObjectName(QStringLiteral("SaveAction"));
    FActSave->setToolTip(QStringLiteral("Сохранить данные в файл"));
    FActSave->setStatusTip(FActSave->toolTip());
    connect(FActSave, &QAction::triggered, this, [this] { SaveData(); });

    // The choice of the exported fields is not offered: the export takes the
    // columns the list shows. The button stays, disabled, where it is expected.
    FFieldsButton = new QToolButton(FToolBar);
    FFieldsButton->setObjectName(QStringLiteral("FieldsButton"));
    FFieldsButton->setText(QStringLiteral("Выбор полей"));
    FFieldsButton->setToolTip(QStringLiteral("Выбор полей для экспорта"));
    FFieldsButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FFieldsButton->setPopupMode(QToolButton::InstantPopup);
    FFieldsButton->setMenu(new QMenu(FFieldsButton));
    // The button keeps an empty menu and stays disabled.
    FFieldsButton->setEnabled(false);
    FToolBar->addWidget(FFieldsButton);

    FModel = new TKVExportGridModel(FGrid, this);
    FGridView = new QTableView(this);
    FGridView->setObjectName(QStringLiteral("GridView"));
    FGridView->setModel(FModel);
    FGridView->setItemDelegate(new TBorderDelegate(FGridView));
    // AnyKeyPressed lets typing on a selected cell start editing it with the typed text.
    FGridView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    FGridView->setWordWrap(false);
    FGridView->setCornerButtonEnabled(true);
    // Rows of one height: the view then never measures a row's contents,
    // which keeps long lists quick to show and to scroll.
    QHeaderView *rows = FGridView->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Six pixels over the font height leave room for the cell's margins and grid line.
    rows->setDefaultSectionSize(FGridView->fontMetrics().height() + 6);
    FGridView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    FGridView->horizontalHeader()->setHighlightSections(true);

    FActHelp = new QAction(KVToolIcon(mtiHelp, QStyle::SP_DialogHelpButton), QStringLiteral("&Помощь"), this);
    FActHelp->setObjectName(QStringLiteral("HelpAction"));
    FActHelp->setShortcut(QKeySequence(Qt::Key_F1));
    // With a window shortcut context, F1 works wherever the focus is in this window.
    FActHelp->setShortcutContext(Qt::WindowShortcut);
    connect(FActHelp, &QAction::triggered, this, [] { KVShowHelpTopic(HelpTopic); });
    addAction(FActHelp);
    FGridView->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The grid's context menu is built from its actions, so help is its single entry.
    FGridView->addAction(FActHelp);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(FGridView, 1);
    // The focus starts on the grid, so keys go to the cells at once.
    FGridView->setFocus();
}

void TfrmExportDataToFile::LoadData(const QVector<TKVExportListColumn> &AColumns,
                                    const QVector<TKVExportListRow> &ARows, const QString &ATitle)
{
    {
        // The busy pointer covers only the loading; it is restored when this inner block ends,
        // before the views are reset.
        TBusyCursor busy;
        FGrid = KVLoadExportGrid(AColumns, ARows, ATitle, FProgress);
    }
    // The grid has just been replaced wholesale, so the model must announce a reset before the
    // view is used again.
    FModel->GridReset();
    // Widths are applied after the reset, so they land on the columns the view now has.
    ApplyColumnWidths();
}

void TfrmExportDataToFile::ApplyColumnWidths()
{
    for (int i = 0; i < FGrid.ColCount(); ++i)
        FGridView->setColumnWidth(i, FGrid.ColWidth(i));
}

void TfrmExportDataToFile::CommitOpenEdit()
{
    // A cell being edited keeps its new text in the editor until the editor
    // closes; the tool bar does not take the focus, so close it here.
    QItemSelectionModel *selection = FGridView->selectionModel();
    const QModelIndex current = selection->currentIndex();
    // Nothing is done when there is no current cell or no editor is open on it.
    if (!current.isValid() || !FGridView->indexWidget(current))
        return;
    // Leaving the cell writes the editor's text to the grid and closes it;
    // the cell then becomes current again, the selection untouched.
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

QString TfrmExportDataToFile::SaveData()
{
    CommitOpenEdit();
    // The xls entry is preselected; on return the variable holds the entry the user chose.
    QString filter = XlsFilter();
    const QString chosen = FMessages.GetSaveFileNameAndFilter(QStringLiteral("Экспортировать данные в файл"),
                                                              QString(), KVExportSaveFilter(), filter);
    if (chosen.isEmpty())
        return QString();
    // The kind follows the chosen filter entry, not the typed extension, so "a.html" saved under
    // the xls entry is written as a workbook.
    const TKVExportFileKind kind = KVExportKindOfFilter(filter);
    // The question is about the file that would really be replaced: the
    // name with its extension.
    const QString fileName = KVExportFinalFileName(chosen, kind);
    // Any answer but Yes, closing the box included, cancels without writing.
    if (QFileInfo::exists(fileName)
        && FMessages.ShowMessage(QStringLiteral("Файл %1 уже существует. Заменить его?")
                                     .arg(QDir::toNativeSeparators(fileName)),
                                 mtWarning, TKVButtons(mbYes) | mbNo)
               != mbYes)
        return QString();
    // The writers write to a temporary file beside the target and put it in
    // place only when complete, so a failure leaves an old file as it was.
    const bool written = KVGuardHandler(&FMessages, [&] {
        // The busy pointer lives inside the guarded lambda, so it is restored even when a writer
        // throws.
        TBusyCursor busy;
        switch (kind) {
        // Only the HTML writer is given the progress sink.
        case efkHtml: KVWriteHtml(FGrid, fileName, &FProgress); break;
        case efkXlsx: KVWriteXlsx(FGrid, fileName); break;
        case efkXls: KVWriteXls(FGrid, fileName); break;
        }
    });
    // The return value follows KVGuardHandler's answer: the final name when the write went
    // through, otherwise an empty string.
    return written ? fileName : QString();
}

void KVExportDataToFile(const QVector<TKVExportListColumn> &AColumns, const QVector<TKVExportListRow> &ARows,
                        const QString &ATitle, TKVMessageService &AMessages, IKVProgress &AProgress,
                        QWidget *AParent)
{
    // The window lives on the stack, so it is destroyed as soon as exec returns.
    TfrmExportDataToFile window(AMessages, AProgress, AParent);
    window.LoadData(AColumns, ARows, ATitle);
    window.exec();
}

/*
 * Builds the label printing dialog and the label lists it prints. TfrmLabels offers two prepared
 * label lists, a preset or custom label size and the fields to put on each label. Every setting
 * change goes through SettingsChanged, which keeps the size boxes, the summary, the buttons and
 * the preview in step. Layout, Labels and Fields are read fresh from the widgets each time the
 * preview, the PDF export or the printout needs them, so nothing is cached between them.
 * KVStorageLabels and KVElementAvailLabels turn the selection or contents of a storage or stock
 * window into label data, and the KVOpen functions build both lists and run the dialog modally.
 */
#include "stock/frmLabels.h"

#include "books/BookHost.h"
#include "books/BookItemModel.h"
#include "core/KVMessageService.h"
#include "stock/core/ElementAvailBook.h"
#include "stock/core/StorageBook.h"
#include "stock/frmElementAvail.h"
#include "stock/frmStorage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace {

// Draws the first labels: a sheet's first page, or for roll labels the
// first eight side by side as they will come off the roll.
class TLabelPreview : public QWidget
{
public:
    // The preview knows no layout of its own; the callback draws everything, so the dialog decides
    // what is shown.
    explicit TLabelPreview(std::function<void(QPainter &, const QRect &)> APaint, QWidget *AParent)
        : QWidget(AParent), FPaint(std::move(APaint))
    {
        setObjectName(QStringLiteral("LabelPreview"));
        setMinimumSize(440, 500);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The grey background lets the white sheet, or the light grey roll preview, stand out; the
        // callback then gets the whole widget rectangle.
        painter.fillRect(rect(), QColor(128, 128, 128));
        painter.setRenderHint(QPainter::Antialiasing, false);
        FPaint(painter, rect());
    }

private:
    std::function<void(QPainter &, const QRect &)> FPaint;
};

// The index of the "own size" entry, which is added after the presets; SettingsChanged relies on
// Presets() returning exactly five layouts for this to match what Layout treats as custom.
constexpr int CustomSizeIndex = 5;

// Layouts with more than one label per page are shown as they are; a roll (one label per page) is
// shown on an invented sheet of two columns by four rows.
TKVLabelLayout PreviewSheet(const TKVLabelLayout &ALayout)
{
    if (ALayout.PerPage() > 1)
        return ALayout;
    // A roll: a sheet of two columns of four labels with gaps.
    TKVLabelLayout sheet = ALayout;
    constexpr double gap = 4;
    sheet.Columns = 2;
    sheet.Rows = 4;
    sheet.LeftMm = sheet.TopMm = gap;
    sheet.GapXMm = sheet.GapYMm = gap;
    // The width holds three gaps (left, between, right) and the height five (top, three between,
    // bottom); a 62 x 29 mm label gives 2*62+12 = 136 by 4*29+20 = 136 mm.
    sheet.PageMm = QSizeF(2 * ALayout.LabelMm.width() + 3 * gap, 4 * ALayout.LabelMm.height() + 5 * gap);
    return sheet;
}

} // namespace

// A list that is empty gets a disabled button; the final SettingsChanged call brings the size
// boxes, summary and buttons in line before the dialog is first shown.
TfrmLabels::TfrmLabels(TKVMessageService &AMessages, const QString &ANarrowCaption, const QList<TKVLabelData> &ANarrow,
                       const QString &AWideCaption, const QList<TKVLabelData> &AWide, QWidget *AParent)
    : QDialog(AParent), FMessages(AMessages), FNarrow(ANarrow), FWide(AWide)
{
    setObjectName(QStringLiteral("frmLabels"));
    setWindowTitle(QStringLiteral("Печать этикеток"));

    auto *which = new QGroupBox(QStringLiteral("Этикетки"), this);
    FNarrowButton = new QRadioButton(QStringLiteral("%1 (%2)").arg(ANarrowCaption).arg(FNarrow.size()), which);
    FWideButton = new QRadioButton(QStringLiteral("%1 (%2)").arg(AWideCaption).arg(FWide.size()), which);
    FNarrowButton->setObjectName(QStringLiteral("NarrowButton"));
    FWideButton->setObjectName(QStringLiteral("WideButton"));
    FNarrowButton->setEnabled(!FNarrow.isEmpty());
    FWideButton->setEnabled(!FWide.isEmpty());
    (FNarrow.isEmpty() ? FWideButton : FNarrowButton)->setChecked(true);
    auto *whichLayout = new QVBoxLayout(which);
    whichLayout->addWidget(FNarrowButton);
    whichLayout->addWidget(FWideButton);

    auto *size = new QGroupBox(QStringLiteral("Размер"), this);
    FSize = new QComboBox(size);
    FSize->setObjectName(QStringLiteral("SizeBox"));
    for (const TKVLabelLayout &layout : TKVLabelLayout::Presets())
        FSize->addItem(layout.Name);
    FSize->addItem(QStringLiteral("Свой размер"));
    // Sizes run from 10 to 300 mm with one decimal; 62 and 29 are only starting values,
    // overwritten by SettingsChanged whenever a preset is selected.
    const auto spin = [size](double AValue) {
        auto *box = new QDoubleSpinBox(size);
        box->setRange(10, 300);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" мм"));
        box->setValue(AValue);
        return box;
    };
    FWidth = spin(62);
    FHeight = spin(29);
    FWidth->setObjectName(QStringLiteral("WidthBox"));
    FHeight->setObjectName(QStringLiteral("HeightBox"));
    auto *sizeLayout = new QFormLayout(size);
    sizeLayout->addRow(FSize);
    sizeLayout->addRow(QStringLiteral("Ширина:"), FWidth);
    sizeLayout->addRow(QStringLiteral("Высота:"), FHeight);

    auto *fields = new QGroupBox(QStringLiteral("На этикетке"), this);
    auto *fieldsLayout = new QVBoxLayout(fields);
    // Every field box starts checked, so by default a label carries all six fields.
    const auto check = [fields, fieldsLayout](const QString &AText, const char *AName) {
        auto *box = new QCheckBox(AText, fields);
        box->setObjectName(QLatin1String(AName));
        box->setChecked(true);
        fieldsLayout->addWidget(box);
        return box;
    };
    FName = check(QStringLiteral("Наименование"), "NameBox");
    FMarking = check(QStringLiteral("Маркировка"), "MarkingBox");
    FNominal = check(QStringLiteral("Номинал с единицей"), "NominalBox");
    FQuantity = check(QStringLiteral("Количество"), "QuantityBox");
    FPlace = check(QStringLiteral("Место хранения и ячейка"), "PlaceBox");
    FQr = check(QStringLiteral("QR-код"), "QrBox");

    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("SummaryLabel"));
    FSummary->setWordWrap(true);

    FPreview = new TLabelPreview(
        [this](QPainter &APainter, const QRect &ARect) {
            // Nothing is drawn for an unsound layout or an empty list, leaving only the grey
            // background.
            const TKVLabelLayout layout = Layout();
            if (!layout.IsSound() || Labels().isEmpty())
                return;
            const TKVLabelLayout sheet = PreviewSheet(layout);
            const double margin = 10;
            // The scale fits the sheet into the widget less a 10 px margin on each side, keeping
            // its proportions; a 440 x 500 widget and a 136 x 136 mm sheet give min(420/136,
            // 480/136), about 3.09 px per mm.
            const double scale = std::min((ARect.width() - 2 * margin) / sheet.PageMm.width(),
                                          (ARect.height() - 2 * margin) / sheet.PageMm.height());
            const QSizeF page(sheet.PageMm.width() * scale, sheet.PageMm.height() * scale);
            // The page is centred in the widget and all later drawing is relative to its top left
            // corner.
            const QPointF origin(ARect.left() + (ARect.width() - page.width()) / 2,
                                 ARect.top() + (ARect.height() - page.height()) / 2);
            APainter.translate(origin);
            APainter.fillRect(QRectF(QPointF(0, 0), page), layout.PerPage() > 1 ? Qt::white : QColor(230, 230, 230));
            KVPaintLabelPage(APainter, scale, sheet, Labels(), Fields(), 0, true);
        },
        this);

    auto *buttons = new QDialogButtonBox(this);
    FPrint = buttons->addButton(QStringLiteral("&Печать..."), QDialogButtonBox::ActionRole);
    FSave = buttons->addButton(QStringLiteral("&Сохранить в PDF..."), QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(QStringLiteral("&Закрыть"), QDialogButtonBox::RejectRole);
    FPrint->setObjectName(QStringLiteral("PrintButton"));
    FSave->setObjectName(QStringLiteral("SaveButton"));
    close->setObjectName(QStringLiteral("CloseButton"));
    // With no button auto-default, pressing Enter in a spin box does not trigger printing, saving
    // or closing.
    for (QPushButton *b : {FPrint, FSave, close})
        b->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(which);
    left->addWidget(size);
    left->addWidget(fields);
    left->addWidget(FSummary);
    left->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(FPreview, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    // Only the narrow button's toggled signal is needed: the two buttons share a group, so
    // checking the wide one also unchecks the narrow one.
    connect(FNarrowButton, &QRadioButton::toggled, this, &TfrmLabels::SettingsChanged);
    connect(FSize, &QComboBox::currentIndexChanged, this, &TfrmLabels::SettingsChanged);
    connect(FWidth, &QDoubleSpinBox::valueChanged, this, &TfrmLabels::SettingsChanged);
    connect(FHeight, &QDoubleSpinBox::valueChanged, this, &TfrmLabels::SettingsChanged);
    for (QCheckBox *box : {FName, FMarking, FNominal, FQuantity, FPlace, FQr})
        connect(box, &QCheckBox::toggled, this, &TfrmLabels::SettingsChanged);
    connect(FPrint, &QPushButton::clicked, this, &TfrmLabels::Print);
    // The lambda drops the success result of SaveAsPdf, which the clicked signal cannot use.
    connect(FSave, &QPushButton::clicked, this, [this] { SaveAsPdf(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    SettingsChanged();
}

TKVLabelLayout TfrmLabels::Layout() const
{
    const QList<TKVLabelLayout> presets = TKVLabelLayout::Presets();
    // An index inside the preset range picks that preset; the custom entry, and any index past the
    // presets, yields a custom layout from the spin boxes.
    const int index = FSize->currentIndex();
    if (index >= 0 && index < presets.size())
        return presets.at(index);
    return TKVLabelLayout::Custom(FWidth->value(), FHeight->value());
}

TKVLabelFields TfrmLabels::Fields() const
{
    TKVLabelFields fields;
    fields.Name = FName->isChecked();
    fields.Marking = FMarking->isChecked();
    fields.Nominal = FNominal->isChecked();
    fields.Quantity = FQuantity->isChecked();
    fields.Place = FPlace->isChecked();
    fields.Qr = FQr->isChecked();
    return fields;
}

const QList<TKVLabelData> &TfrmLabels::Labels() const
{
    // Answers a reference to one of the two member lists, chosen by the wide button.
    return FWideButton->isChecked() ? FWide : FNarrow;
}

void TfrmLabels::SettingsChanged()
{
    // For a preset the size boxes are disabled and show the preset's size; the signal blockers
    // keep those setValue calls from re-entering this method.
    const bool custom = FSize->currentIndex() == CustomSizeIndex;
    FWidth->setEnabled(custom);
    FHeight->setEnabled(custom);
    if (!custom) {
        const TKVLabelLayout layout = Layout();
        const QSignalBlocker w(FWidth), h(FHeight);
        FWidth->setValue(layout.LabelMm.width());
        FHeight->setValue(layout.LabelMm.height());
    }
    const TKVLabelLayout layout = Layout();
    const int count = int(Labels().size());
    const bool ready = count > 0 && layout.IsSound();
    // Sheet layouts report the label count and the page count from PageCount; a roll reports only
    // the label count.
    FSummary->setText(layout.PerPage() > 1
                          ? QStringLiteral("Этикеток: %1, листов: %2").arg(count).arg(layout.PageCount(count))
                          : QStringLiteral("Этикеток: %1").arg(count));
    FPrint->setEnabled(ready);
    FSave->setEnabled(ready);
    FPreview->update();
}

bool TfrmLabels::SaveAsPdf()
{
    QString name = FMessages.GetSaveFileName(QStringLiteral("Сохранить этикетки"),
                                             QDir::home().filePath(QStringLiteral("Этикетки.pdf")),
                                             QStringLiteral("Документы PDF (*.pdf);;Все файлы (*)"));
    // An empty name means the file dialog was cancelled; a name without a suffix gets ".pdf"
    // appended.
    if (name.isEmpty())
        return false;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    QString error;
    // Answers true only when the file was written; otherwise the error text from KVWriteLabelsPdf
    // is shown.
    if (!KVWriteLabelsPdf(name, Layout(), Labels(), Fields(), &error)) {
        FMessages.ShowMessage(error, mtError, mbOK);
        return false;
    }
    return true;
}

void TfrmLabels::Print()
{
    const TKVLabelLayout layout = Layout();
    QPrinter printer(QPrinter::HighResolution);
    // Full page mode with zero margins and the layout's own page size in millimetres lets the
    // label positions be measured from the sheet edge.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(layout.PageMm, QPageSize::Millimeter), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setDocName(QStringLiteral("Этикетки"));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        FMessages.ShowMessage(QStringLiteral("Не удалось начать печать."), mtError, mbOK);
        return;
    }
    // Printer resolution is in dots per inch, so 1200 dpi gives 1200/25.4, about 47.2 device
    // pixels per millimetre.
    const double pixelsPerMm = printer.resolution() / 25.4;
    const int pages = layout.PageCount(int(Labels().size()));
    for (int page = 0; page < pages; ++page) {
        // Every page after the first needs newPage first; calling it before page 0 would leave a
        // blank leading page.
        if (page > 0)
            printer.newPage();
        KVPaintLabelPage(painter, pixelsPerMm, layout, Labels(), Fields(), page);
    }
    painter.end();
}

// ---------------------------------------------------------------- sources

QList<TKVLabelData> KVStorageLabels(const T_frmStorage &AFrame, bool AWithInner)
{
    QList<TKVLabelData> labels;
    const TKVSelectedItemDBData &selected = AFrame.SelectedItemDBData();
    // Nothing selected gives an empty list, which makes KVOpenStorageLabels return without a
    // dialog.
    if (!selected.Select)
        return labels;
    const TKVStorageList &list = AFrame.StorageData().StorageList();
    const auto add = [&labels, &list](const TKVStorage &APlace) {
        TKVLabelData data;
        data.Ref.Kind = lrkPlace;
        data.Ref.Id = APlace.Id();
        data.Name = APlace.Name();
        data.Marking = APlace.Description();
        // The parent's name goes into the place field; a top-level place, or one whose parent is
        // not in the list, gets no place text.
        const TKVStorage *parent = APlace.ParentId() ? list.GetItemByPKey(APlace.ParentId()) : nullptr;
        if (parent)
            data.Place = parent->Name();
        labels << data;
    };
    // The place first, then the places inside it, depth first in list order.
    std::function<void(quint32, int)> walk = [&](quint32 AId, int ADepth) {
        const TKVStorage *place = list.GetItemByPKey(AId);
        // The depth limit of 64 bounds the recursion if parent links form a loop; a place listed
        // as its own parent is skipped below.
        if (!place || ADepth > 64)
            return;
        add(*place);
        if (!AWithInner)
            return;
        // Each level scans the whole list, so a place A with children B (holding C) and D yields
        // A, B, C, D.
        for (int i = 0; i < list.Count(); ++i)
            if (list.Items(i)->ParentId() == AId && list.Items(i)->Id() != AId)
                walk(list.Items(i)->Id(), ADepth + 1);
    };
    walk(selected.Id, 0);
    return labels;
}

QList<TKVLabelData> KVElementAvailLabels(const T_frmElementAvail &AFrame, bool AAllShown)
{
    QList<TKVLabelData> labels;
    const TKVElementAvailBookData &book = AFrame.ElementAvailData();
    const auto add = [&labels, &book](int ARow) {
        using B = TKVElementAvailBookData;
        // Value and unit are joined with a space only when both are present: "10" and "pcs" give
        // "10 pcs", while an empty unit leaves "10" and an empty value leaves an empty text.
        const auto joined = [&book, ARow](int AValue, int AUnit) {
            const QString value = book.Cell(ARow, AValue).trimmed();
            const QString unit = book.Cell(ARow, AUnit).trimmed();
            return value.isEmpty() || unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
        };
        TKVLabelData data;
        data.Ref.Kind = lrkStock;
        data.Ref.Id = book.RowId(ARow);
        data.Name = book.Cell(ARow, B::colName);
        data.Marking = book.Cell(ARow, B::colMarking);
        // Labels print nominals with prefixes whatever the lists show.
        data.Nominal = book.NominalText(ARow, true);
        data.Quantity = joined(B::colCount, B::colCountUnit);
        data.Place = book.Cell(ARow, B::colStorage);
        data.Cell = book.Cell(ARow, B::colCell);
        labels << data;
    };
    if (!AAllShown) {
        // Only the first selected row gives a label; PositionOf maps the view index to the book
        // row, and negative positions are skipped.
        const QModelIndexList rows = AFrame.ListView()->selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            const int position = AFrame.Model().PositionOf(rows.constFirst());
            if (position >= 0)
                add(position);
        }
        return labels;
    }
    TKVBookItemModel &model = AFrame.Model();
    // Rows are taken in the order the model shows them, so filtering and sorting in the window
    // decide which labels appear and in what order.
    for (int row = 0; row < model.rowCount(); ++row) {
        const int position = model.PositionOf(model.index(row, 0));
        if (position >= 0)
            add(position);
    }
    return labels;
}

void KVOpenStorageLabels(TKVBookHost &AHost, const T_frmStorage &AFrame, QWidget *AParent)
{
    // The narrow list is the selected place alone and the wide one adds every place inside it;
    // with nothing selected no dialog opens.
    const QList<TKVLabelData> narrow = KVStorageLabels(AFrame, false);
    if (narrow.isEmpty())
        return;
    TfrmLabels dialog(AHost.Messages(), QStringLiteral("Выбранное место"), narrow,
                      QStringLiteral("Место со всеми вложенными местами"), KVStorageLabels(AFrame, true), AParent);
    dialog.exec();
}

void KVOpenElementAvailLabels(TKVBookHost &AHost, const T_frmElementAvail &AFrame, QWidget *AParent)
{
    // The dialog opens only when the window shows some item; the single selected item may still be
    // missing, in which case its button is disabled and the full list is chosen.
    const QList<TKVLabelData> wide = KVElementAvailLabels(AFrame, true);
    if (wide.isEmpty())
        return;
    TfrmLabels dialog(AHost.Messages(), QStringLiteral("Выбранный элемент"), KVElementAvailLabels(AFrame, false),
                      QStringLiteral("Все показанные элементы"), wide, AParent);
    dialog.exec();
}

/*
 * Converts between resistor and capacitor markings and their values on three tab pages, and draws
 * a resistor with its colour bands. Each page's inputs are wired to a handler that decodes a code
 * or encodes a typed value through the KV colour-code functions. The handler writes the text, or a
 * red error, into a result label and stores the page's last readable value in its own TResult.
 * UpdateButtons then enables Copy and Search from CurrentValue, which reads the TResult of the tab
 * shown. FSetting stops BandsChanged while the band boxes are filled by the program, so the bands
 * are read once, after all are set.
 */
#include "search/frmColorCode.h"

#include "search/BenchSearch.h"
#include "search/core/ESeries.h"
#include "books/BookHost.h"
#include "catalogue/core/NumberInput.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Unit symbols passed to KVEngineeringText; SOhm also picks the unit CurrentValue reports for the
// two resistor pages.
const QString SOhm = QStringLiteral("Ом");
const QString SFarad = QStringLiteral("Ф");

// Builds the 16×16 icon shown beside each colour name. The pixmap starts transparent, so only the
// bordered square filled with the band's colour is opaque.
QIcon Swatch(TKVBandColor AColor)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(KVBandColorRgb(AColor));
    painter.drawRect(1, 1, 13, 13);
    return QIcon(pixmap);
}

// Label text for a band box. ADigit is used only for digit roles, giving "1-я цифра", "2-я цифра"
// and so on. Any role outside the switch yields an empty caption.
QString RoleCaption(TKVBandRole ARole, int ADigit)
{
    switch (ARole) {
    case brDigit: return QStringLiteral("%1-я цифра").arg(ADigit);
    case brMultiplier: return QStringLiteral("Множитель");
    case brTolerance: return QStringLiteral("Допуск");
    case brTcr: return QStringLiteral("ТКС");
    }
    return QString();
}

// Where a value stands among the E series: the smallest series that holds
// it, or the nearest values of E24 and E96.
QString SeriesText(double AValue, const QString &AUnit)
{
    // The negated comparison also turns away zero, negatives and NaN. They get an empty string, so
    // callers that append it after a newline add nothing visible.
    if (!(AValue > 0))
        return QString();
    const TKVESeries series = KVESeriesOf(AValue);
    // esCount is the answer when no series holds the value; only then are the nearest E24 and E96
    // values offered.
    if (series != esCount)
        return QStringLiteral("Номинал ряда %1.").arg(KVESeriesName(series));
    return QStringLiteral("Не из рядов E; ближайшие: %1 (E24), %2 (E96).")
        .arg(KVEngineeringText(KVNearestESeriesValue(AValue, esE24), AUnit),
             KVEngineeringText(KVNearestESeriesValue(AValue, esE96), AUnit));
}

// Sets red text. Every label shown with ShowError must later go through ShowText, because that is
// what clears the colour.
void ShowError(QLabel *ALabel, const QString &AText)
{
    ALabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    ALabel->setText(AText);
}

void ShowText(QLabel *ALabel, const QString &AText)
{
    // Clearing the style sheet returns a label that showed an error to the default colour.
    ALabel->setStyleSheet(QString());
    ALabel->setText(AText);
}

// Result labels keep at least two text lines of height, room for the value line and the series
// line, and allow the text to be selected for copying.
QLabel *NewResultLabel(QWidget *AParent, const QString &AName)
{
    auto *label = new QLabel(AParent);
    label->setObjectName(AName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumHeight(label->fontMetrics().height() * 2);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Formats a tolerance as "±" before the number and " %" after it. It is used for the tolerance box
// items and for the decoded band result.
QString PercentText(double AValue)
{
    return QStringLiteral("±%1 %").arg(KVPlainNumberText(AValue));
}

} // namespace

// Stretches horizontally but keeps a fixed height; the drawing scales the body to the width given.
TKVResistorPicture::TKVResistorPicture(QWidget *AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("ResistorPicture"));
    setMinimumSize(240, 60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TKVResistorPicture::SetBands(const QVector<TKVBandColor> &ABands)
{
    // Keeps its own copy of the colours and only schedules a repaint; drawing happens in
    // paintEvent.
    FBands = ABands;
    update();
}

void TKVResistorPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Geometry example at the 320×70 size hint: the area is 312×62, the body is min(218.4, 260) =
    // 218.4 wide and 50 high. Each band is then 218.4/16 ≈ 13.7 wide.
    const QRectF area = rect().adjusted(4, 4, -4, -4);
    const double bodyWidth = qMin(area.width() * 0.7, 260.0);
    const QRectF body(area.center().x() - bodyWidth / 2, area.top() + 6, bodyWidth, area.height() - 12);
    // The leads.
    painter.setPen(QPen(QColor(120, 120, 120), 3));
    painter.drawLine(QPointF(area.left(), body.center().y()), QPointF(body.left(), body.center().y()));
    painter.drawLine(QPointF(body.right(), body.center().y()), QPointF(area.right(), body.center().y()));
    // The body.
    QPainterPath path;
    // Corner radius of height/2.5 gives the rounded ends; the same path later clips the bands to
    // them.
    path.addRoundedRect(body, body.height() / 2.5, body.height() / 2.5);
    painter.setPen(QPen(QColor(90, 70, 40), 1));
    painter.setBrush(QColor(0xe8, 0xd3, 0xa2));
    painter.drawPath(path);
    // The bands: the value bands from the left, the last one (tolerance or
    // coefficient) set apart at the right.
    const int count = int(FBands.size());
    if (count == 0)
        return;
    // Bands are 1/16 of the body wide. Left bands start two band widths in and step 1.8 widths, so
    // a gap shows between them.
    const double bandWidth = body.width() / 16;
    painter.setClipPath(path);
    for (int i = 0; i < count; ++i) {
        double x;
        // With four or five bands only the last band goes to the right end; with six the last two
        // do. With three, every band counts from the left. For six bands, band 6 sits 2.5 widths
        // from the right edge and band 5 another 1.8 widths further left.
        if (count >= 4 && i >= count - (count == 6 ? 2 : 1))
            x = body.right() - bandWidth * 2.5 - (count - 1 - i) * bandWidth * 1.8;
        else
            x = body.left() + bandWidth * 2 + i * bandWidth * 1.8;
        const TKVBandColor color = FBands.at(i);
        // A bcNone band keeps its slot but paints nothing, so the body colour shows through.
        if (color == bcNone)
            continue;
        painter.setPen(QPen(QColor(60, 60, 60), 0.5));
        painter.setBrush(KVBandColorRgb(color));
        painter.drawRect(QRectF(x, body.top(), bandWidth, body.height()));
    }
}

// The pages are built before the buttons, and each page connects its handlers only after setting
// its defaults, so no handler runs while FCopy and FSearch are still unset. The first reading
// comes from the explicit BandCountChanged call at the end.
TfrmColorCode::TfrmColorCode(TKVBookHost &AHost, QWidget *AParent) : QWidget(AParent), FHost(AHost)
{
    setObjectName(QStringLiteral("frmColorCode"));
    setWindowTitle(QStringLiteral("Цветовая маркировка"));
    KVInstallHelpTopic(this, QStringLiteral("ColorCode"));

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("Pages"));
    FPages->addTab(CreateBandsPage(), QStringLiteral("Цветные полосы"));
    FPages->addTab(CreateSmdPage(), QStringLiteral("SMD-резисторы"));
    FPages->addTab(CreateCapacitorPage(), QStringLiteral("Конденсаторы"));
    // Each page keeps its own result, so switching tabs must re-enable or disable the buttons.
    connect(FPages, &QTabWidget::currentChanged, this, &TfrmColorCode::UpdateButtons);

    FCopy = new QPushButton(QStringLiteral("&Копировать"), this);
    FCopy->setObjectName(QStringLiteral("CopyButton"));
    FCopy->setToolTip(QStringLiteral("Скопировать номинал в буфер обмена"));
    FSearch = new QPushButton(QStringLiteral("&Найти в наличии"), this);
    FSearch->setObjectName(QStringLiteral("SearchButton"));
    FSearch->setToolTip(QStringLiteral("Поиск элементов в наличии по этому номиналу"));
    connect(FCopy, &QPushButton::clicked, this, &TfrmColorCode::CopyValue);
    connect(FSearch, &QPushButton::clicked, this, &TfrmColorCode::SearchStock);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FCopy);
    buttons->addWidget(FSearch);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPages, 1);
    layout->addLayout(buttons);

    BandCountChanged();
    UpdateButtons();
}

// All six band boxes are created once. BandCountChanged later hides those beyond the chosen count
// and refills the rest with the colours their roles allow.
QWidget *TfrmColorCode::CreateBandsPage()
{
    auto *page = new QWidget(this);
    FBandCount = new QComboBox(page);
    FBandCount->setObjectName(QStringLiteral("BandCount"));
    for (int count = 3; count <= 6; ++count)
        FBandCount->addItem(QString::number(count), count);
    FBandCount->setCurrentIndex(1);
    auto *countRow = new QHBoxLayout;
    auto *countLabel = new QLabel(QStringLiteral("&Число полос:"), page);
    countLabel->setBuddy(FBandCount);
    countRow->addWidget(countLabel);
    countRow->addWidget(FBandCount);
    countRow->addStretch(1);

    auto *grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(page);
        auto *box = new QComboBox(page);
        box->setObjectName(QStringLiteral("Band%1").arg(i + 1));
        // Wide enough for the longest colour name with its swatch.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The longest colour name, "серебряный", plus one character decides the minimum width.
        box->setMinimumContentsLength(int(QStringLiteral("серебряный").size()) + 1);
        // Three bands a row, so that six fit a narrow workspace.
        grid->addWidget(label, (i / 3) * 2, i % 3);
        grid->addWidget(box, (i / 3) * 2 + 1, i % 3);
        FBandLabels.append(label);
        FBandBoxes.append(box);
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmColorCode::BandsChanged);
    }
    // The empty fourth column takes the spare width and keeps the boxes packed to the left.
    grid->setColumnStretch(3, 1);
    connect(FBandCount, &QComboBox::currentIndexChanged, this, &TfrmColorCode::BandCountChanged);

    FPicture = new TKVResistorPicture(page);
    FBandResult = NewResultLabel(page, QStringLiteral("BandResult"));
    QFont bold = FBandResult->font();
    bold.setBold(true);
    FBandResult->setFont(bold);

    auto *reverse = new QGroupBox(QStringLiteral("Цвета по номиналу"), page);
    FBandValue = new QLineEdit(reverse);
    FBandValue->setObjectName(QStringLiteral("BandValue"));
    FBandValue->setPlaceholderText(QStringLiteral("например, 4k7 или 4,7 кОм"));
    FTolerance = new QComboBox(reverse);
    FTolerance->setObjectName(QStringLiteral("Tolerance"));
    for (double tolerance : KVBandTolerances())
        FTolerance->addItem(PercentText(tolerance), tolerance);
    // The defaults of 5 % and 100 ppm/°C are chosen by looking up their values in the same lists
    // the boxes were filled from.
    FTolerance->setCurrentIndex(int(KVBandTolerances().indexOf(5.0)));
    FTcr = new QComboBox(reverse);
    FTcr->setObjectName(QStringLiteral("Tcr"));
    for (int tcr : KVBandTcrs())
        FTcr->addItem(QStringLiteral("%1 ppm/°C").arg(tcr), tcr);
    FTcr->setCurrentIndex(int(KVBandTcrs().indexOf(100)));
    FBandError = NewResultLabel(reverse, QStringLiteral("BandError"));
    auto *form = new QFormLayout(reverse);
    form->addRow(QStringLiteral("Н&оминал, Ом:"), FBandValue);
    auto *toleranceRow = new QHBoxLayout;
    toleranceRow->addWidget(FTolerance);
    toleranceRow->addWidget(new QLabel(QStringLiteral("ТКС:"), reverse));
    toleranceRow->addWidget(FTcr);
    toleranceRow->addStretch(1);
    form->addRow(QStringLiteral("Допуск:"), toleranceRow);
    form->addRow(FBandError);
    connect(FBandValue, &QLineEdit::textChanged, this, &TfrmColorCode::BandValueTyped);
    // Changing tolerance or coefficient re-encodes the typed value, so the bands follow the new
    // choice without retyping.
    connect(FTolerance, &QComboBox::currentIndexChanged, this, &TfrmColorCode::BandValueTyped);
    connect(FTcr, &QComboBox::currentIndexChanged, this, &TfrmColorCode::BandValueTyped);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(countRow);
    layout->addLayout(grid);
    layout->addWidget(FPicture);
    layout->addWidget(FBandResult);
    layout->addWidget(reverse);
    layout->addStretch(1);
    return page;
}

QWidget *TfrmColorCode::CreateSmdPage()
{
    auto *page = new QWidget(this);
    FSmdCode = new QLineEdit(page);
    FSmdCode->setObjectName(QStringLiteral("SmdCode"));
    FSmdCode->setPlaceholderText(QStringLiteral("472, 4R7, 4701 или 01A"));
    // Codes are short; the length cap keeps the decoder's input bounded.
    FSmdCode->setMaxLength(16);
    FSmdResult = NewResultLabel(page, QStringLiteral("SmdResult"));
    FSmdValue = new QLineEdit(page);
    FSmdValue->setObjectName(QStringLiteral("SmdValue"));
    FSmdValue->setPlaceholderText(QStringLiteral("например, 4k7 или 49,9"));
    FSmdCodes = NewResultLabel(page, QStringLiteral("SmdCodes"));
    // Four lines of height, since the codes label shows three code lines and an E96 hint may wrap.
    FSmdCodes->setMinimumHeight(FSmdCodes->fontMetrics().height() * 4);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("&Код:"), FSmdCode);
    form->addRow(QString(), FSmdResult);
    form->addRow(QStringLiteral("Н&оминал, Ом:"), FSmdValue);
    form->addRow(QString(), FSmdCodes);
    connect(FSmdCode, &QLineEdit::textChanged, this, &TfrmColorCode::SmdCodeTyped);
    connect(FSmdValue, &QLineEdit::textChanged, this, &TfrmColorCode::SmdValueTyped);
    return page;
}

QWidget *TfrmColorCode::CreateCapacitorPage()
{
    auto *page = new QWidget(this);
    FCapCode = new QLineEdit(page);
    FCapCode->setObjectName(QStringLiteral("CapCode"));
    FCapCode->setPlaceholderText(QStringLiteral("104, 4R7 или 222J"));
    FCapCode->setMaxLength(16);
    FCapResult = NewResultLabel(page, QStringLiteral("CapResult"));
    FCapValue = new QLineEdit(page);
    FCapValue->setObjectName(QStringLiteral("CapValue"));
    FCapValue->setPlaceholderText(QStringLiteral("например, 100n или 0,1 мкФ"));
    FCapCodes = NewResultLabel(page, QStringLiteral("CapCodes"));
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("&Код:"), FCapCode);
    form->addRow(QString(), FCapResult);
    // This page takes its capacitance in picofarads, not farads; CapValueTyped scales it.
    form->addRow(QStringLiteral("&Емкость, пФ:"), FCapValue);
    form->addRow(QString(), FCapCodes);
    connect(FCapCode, &QLineEdit::textChanged, this, &TfrmColorCode::CapCodeTyped);
    connect(FCapValue, &QLineEdit::textChanged, this, &TfrmColorCode::CapValueTyped);
    return page;
}

void TfrmColorCode::BandCountChanged()
{
    // The first loop keeps each box's colour by position, with -1 for an empty box. On the first
    // call every box is empty, so every band takes its start colour. A colour is kept by slot, not
    // by role: going from four to five bands, a red multiplier in slot 3 stays red as the third
    // digit, if the digit list offers red.
    const int count = FBandCount->currentData().toInt();
    const QVector<TKVBandRole> roles = KVBandRoles(count);
    // The colours the bands had stay where the role allows them.
    QVector<int> kept;
    for (QComboBox *box : std::as_const(FBandBoxes))
        kept.append(box->currentData().isValid() ? box->currentData().toInt() : -1);
    // Clearing and refilling the boxes fires currentIndexChanged many times; FSetting makes
    // BandsChanged ignore them until every box is consistent.
    FSetting = true;
    int digit = 0;
    for (int i = 0; i < FBandBoxes.size(); ++i) {
        QComboBox *box = FBandBoxes.at(i);
        box->clear();
        const bool used = i < roles.size();
        box->setVisible(used);
        FBandLabels.at(i)->setVisible(used);
        if (!used)
            continue;
        const TKVBandRole role = roles.at(i);
        // The digit counter numbers only digit roles, so the captions read 1-я, 2-я, 3-я цифра
        // whatever follows.
        FBandLabels.at(i)->setText(RoleCaption(role, role == brDigit ? ++digit : 0));
        for (TKVBandColor color : KVBandColorsOf(role))
            box->addItem(Swatch(color), KVBandColorName(color), int(color));
        int index = box->findData(kept.at(i));
        // A kept colour missing from the new role's list, and a black first band, both fall back
        // to the role's start colour.
        if (index < 0 || (i == 0 && kept.at(i) == bcBlack)) {
            // A start that reads: 4,7 кОм ±5 %, 100 ppm/°C.
            const TKVBandColor start = role == brDigit        ? (digit == 1 ? bcYellow : digit == 2 ? bcViolet : bcBlack)
                                       : role == brMultiplier ? bcRed
                                       : role == brTolerance  ? bcGold
                                                              : bcBrown;
            index = box->findData(int(start));
        }
        // If even the start colour is absent, the first colour of the list is used rather than
        // leaving the box empty.
        box->setCurrentIndex(qMax(0, index));
    }
    FSetting = false;
    // Reads the bands once, now that all boxes are filled.
    BandsChanged();
}

void TfrmColorCode::BandsChanged()
{
    if (FSetting)
        return;
    const int count = FBandCount->currentData().toInt();
    QVector<TKVBandColor> bands;
    // Only the first count boxes form the reading. Hidden boxes still hold colours but are
    // ignored.
    for (int i = 0; i < count; ++i)
        bands.append(TKVBandColor(FBandBoxes.at(i)->currentData().toInt()));
    FPicture->SetBands(bands);
    const TKVResistorValue read = KVDecodeColorBands(bands);
    // The result is stored even on failure, so a band set that cannot be read disables Copy and
    // Search.
    FBandValueResult = {read.Ok, read.Ohms};
    if (!read.Ok) {
        ShowError(FBandResult, read.Error);
    } else {
        QString text = KVEngineeringText(read.Ohms, SOhm) + QLatin1Char(' ') + PercentText(read.TolerancePercent);
        // The coefficient is appended only when the reading gives a positive one.
        if (read.TcrPpm > 0)
            text += QStringLiteral(", %1 ppm/°C").arg(read.TcrPpm);
        ShowText(FBandResult, text + QLatin1Char('\n') + SeriesText(read.Ohms, SOhm));
    }
    UpdateButtons();
}

void TfrmColorCode::BandValueTyped()
{
    // An empty field only clears its error. The bands and their value stay as they were.
    if (FBandValue->text().trimmed().isEmpty()) {
        ShowText(FBandError, QString());
        return;
    }
    const TKVSiValue value = KVReadNumberInput(FBandValue->text(), KVValueRule(QStringLiteral("Номинал"), SOhm));
    if (!value.Ok) {
        ShowError(FBandError, value.Error);
        return;
    }
    // On any refusal below, the bands and FBandValueResult keep their previous state, so the
    // buttons still act on the shown bands.
    const int count = FBandCount->currentData().toInt();
    const TKVColorBands bands =
        KVEncodeColorBands(value.Value, count, FTolerance->currentData().toDouble(), FTcr->currentData().toInt());
    if (!bands.Ok) {
        ShowError(FBandError, bands.Error);
        return;
    }
    ShowText(FBandError, QString());
    FSetting = true;
    // Sets every box under FSetting, then reads once. The result label and FBandValueResult
    // therefore come from decoding the colours just set, not from the typed number.
    for (int i = 0; i < bands.Bands.size(); ++i)
        FBandBoxes.at(i)->setCurrentIndex(FBandBoxes.at(i)->findData(int(bands.Bands.at(i))));
    FSetting = false;
    BandsChanged();
}

void TfrmColorCode::SmdCodeTyped()
{
    // An empty code resets the page's value, so the buttons switch off.
    if (FSmdCode->text().trimmed().isEmpty()) {
        ShowText(FSmdResult, QString());
        FSmdValueResult = {};
        UpdateButtons();
        return;
    }
    const TKVCodeValue read = KVDecodeSmdResistorCode(FSmdCode->text());
    // The code field and the value field share FSmdValueResult; whichever was edited last decides
    // what Copy and Search use.
    FSmdValueResult = {read.Ok, read.Value};
    if (!read.Ok) {
        ShowError(FSmdResult, read.Error);
    } else {
        const QString kind = read.Kind == sckEia96       ? QStringLiteral("код EIA-96, допуск ±1 %")
                             : read.Kind == sckFourDigit ? QStringLiteral("четырехзначный код")
                                                         : QStringLiteral("трехзначный код");
        // A zero value is shown as a jumper, without an E-series line.
        ShowText(FSmdResult, read.Value == 0 ? QStringLiteral("0 Ом — перемычка")
                                             : QStringLiteral("%1 — %2\n%3")
                                                   .arg(KVEngineeringText(read.Value, SOhm), kind,
                                                        SeriesText(read.Value, SOhm)));
    }
    UpdateButtons();
}

void TfrmColorCode::SmdValueTyped()
{
    if (FSmdValue->text().trimmed().isEmpty()) {
        ShowText(FSmdCodes, QString());
        return;
    }
    const TKVSiValue value = KVReadNumberInput(FSmdValue->text(), KVValueRule(QStringLiteral("Номинал"), SOhm));
    // Zero is accepted, unlike on the capacitor page; only negative resistances are refused.
    FSmdValueResult = {value.Ok && value.Value >= 0, value.Value};
    if (!value.Ok) {
        ShowError(FSmdCodes, value.Error);
    } else if (value.Value < 0) {
        ShowError(FSmdCodes, QStringLiteral("Номинал: сопротивление не бывает меньше нуля."));
    } else {
        // Encoders return an empty string when a value has no code of that kind; the lambda turns
        // it into "не записывается".
        const auto code = [&](TKVSmdCodeKind AKind) {
            const QString text = KVEncodeSmdResistorCode(value.Value, AKind);
            return text.isEmpty() ? QStringLiteral("не записывается") : text;
        };
        QString eia = code(sckEia96);
        // Only a positive value without an EIA-96 code gets a hint: the nearest E96 value and its
        // code, if that value has one.
        if (eia == QLatin1String("не записывается") && value.Value > 0) {
            const double nearest = KVNearestESeriesValue(value.Value, esE96);
            const QString nearestCode = KVEncodeSmdResistorCode(nearest, sckEia96);
            if (!nearestCode.isEmpty())
                eia += QStringLiteral(" (ближайший из E96: %1 — %2)").arg(KVEngineeringText(nearest, SOhm), nearestCode);
        }
        ShowText(FSmdCodes, QStringLiteral("Трехзначный код: %1\nЧетырехзначный код: %2\nEIA-96: %3")
                                .arg(code(sckThreeDigit), code(sckFourDigit), eia));
    }
    UpdateButtons();
}

void TfrmColorCode::CapCodeTyped()
{
    // As on the SMD page, an empty code resets the page's value.
    if (FCapCode->text().trimmed().isEmpty()) {
        ShowText(FCapResult, QString());
        FCapValueResult = {};
        UpdateButtons();
        return;
    }
    const TKVCodeValue read = KVDecodeCapacitorCode(FCapCode->text());
    FCapValueResult = {read.Ok, read.Value};
    if (!read.Ok) {
        ShowError(FCapResult, read.Error);
    } else {
        // The value is given in farads, in picofarads, and from 1 nF up also in microfarads. For
        // read.Value = 1e-7 this shows 100000 pF and 0.1 мкФ.
        QString text = QStringLiteral("%1 = %2 пФ").arg(KVEngineeringText(read.Value, SFarad),
                                                       KVPlainNumberText(read.Value * 1e12, 6));
        if (read.Value >= 1e-9)
            text += QStringLiteral(" = %1 мкФ").arg(KVPlainNumberText(read.Value * 1e6, 6));
        if (!read.Tolerance.isEmpty())
            text += QStringLiteral(", допуск %1").arg(read.Tolerance);
        ShowText(FCapResult, text + QLatin1Char('\n') + SeriesText(read.Value, SFarad));
    }
    UpdateButtons();
}

void TfrmColorCode::CapValueTyped()
{
    if (FCapValue->text().trimmed().isEmpty()) {
        ShowText(FCapCodes, QString());
        return;
    }
    const TKVSiValue value =
        KVReadNumberInput(FCapValue->text(), KVValueRule(QStringLiteral("Емкость"), QStringLiteral("пФ")));
    // The input rule reads picofarads, so 4,7 typed becomes 4.7e-12 F. That is the unit stored,
    // copied and searched.
    const double farads = value.Value * 1e-12;
    // Zero and negatives are refused here, so the buttons turn off for them.
    FCapValueResult = {value.Ok && value.Value > 0, farads};
    if (!value.Ok) {
        ShowError(FCapCodes, value.Error);
    } else if (value.Value <= 0) {
        ShowError(FCapCodes, QStringLiteral("Емкость: значение должно быть больше нуля."));
    } else {
        const QString code = KVEncodeCapacitorCode(farads);
        if (!code.isEmpty()) {
            ShowText(FCapCodes, QStringLiteral("Код: %1 (%2)").arg(code, KVEngineeringText(farads, SFarad)));
        } else {
            // Without a code for the typed capacitance, the nearest E24 value is tried. Even with
            // a suggestion, the message is shown as an error.
            const double nearest = KVNearestESeriesValue(farads, esE24);
            const QString nearestCode = KVEncodeCapacitorCode(nearest);
            ShowError(FCapCodes, nearestCode.isEmpty()
                                     ? QStringLiteral("Емкость %1 не записывается трехзначным кодом.")
                                           .arg(KVEngineeringText(farads, SFarad))
                                     : QStringLiteral("Емкость %1 не записывается трехзначным кодом; ближайший "
                                                      "номинал ряда E24: %2 — код %3.")
                                           .arg(KVEngineeringText(farads, SFarad), KVEngineeringText(nearest, SFarad),
                                                nearestCode));
        }
    }
    UpdateButtons();
}

bool TfrmColorCode::CurrentValue(double *AValue, QString *AUnit, QString *AText) const
{
    // Tab 0 maps to the bands, tab 1 to SMD, and any other index to the capacitor page. Only page
    // 2 reports farads.
    const int page = FPages->currentIndex();
    const TResult &result = page == 0 ? FBandValueResult : page == 1 ? FSmdValueResult : FCapValueResult;
    if (!result.Ok)
        return false;
    const QString unit = page == 2 ? SFarad : SOhm;
    // Each output pointer may be null and is then skipped; UpdateButtons passes all three as null
    // just to ask whether a value exists.
    if (AValue)
        *AValue = result.Value;
    if (AUnit)
        *AUnit = unit;
    if (AText)
        *AText = KVEngineeringText(result.Value, unit);
    return true;
}

void TfrmColorCode::CopyValue()
{
    QString text;
    // Copies the engineering text with its unit. Does nothing when the page has no value.
    if (CurrentValue(nullptr, nullptr, &text))
        KVCopyValueText(text);
}

void TfrmColorCode::SearchStock()
{
    double value = 0;
    QString unit;
    // Passes the raw value, in ohms or farads, with the unit symbol to the stock search.
    if (CurrentValue(&value, &unit, nullptr))
        KVSearchStockByNominal(FHost, value, unit, this);
}

void TfrmColorCode::UpdateButtons()
{
    const bool any = CurrentValue(nullptr, nullptr, nullptr);
    FCopy->setEnabled(any);
    FSearch->setEnabled(any);
}

QWidget *KVOpenColorCode(TKVBookHost &AHost)
{
    // One window per host: the key holds only the class name, so a second call activates the
    // registered window instead of creating another.
    const TKVWindowKey key{QStringLiteral("TfrmColorCode"), 0, QString()};
    if (QWidget *open = AHost.Registry().Activate(key))
        return open;
    auto *window = new TfrmColorCode(AHost);
    AHost.Registry().Register(key, window);
    AHost.ShowChild(window);
    return window;
}

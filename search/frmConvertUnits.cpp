/*
 * Converts a typed value of one quantity into every unit of that quantity, listed in a two-column
 * table. QuantityChanged rebuilds the unit box and the table rows from KVConverterQuantities.
 * Convert runs KVConvertText and writes each unit's value into column 1 of the matching row,
 * keeping the result in FConversion. RowText builds the selected row's value with its symbol, and
 * UpdateButtons, CopyValue and SearchStock all act on that row. KVOpenConvertUnits keeps one
 * window per host.
 */
#include "search/frmConvertUnits.h"

#include "search/BenchSearch.h"
#include "books/BookHost.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmButtonRow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Quantities are added before the signals are connected, so no handler runs on a half-built
// window. The explicit QuantityChanged call at the end fills the units and the table.
TfrmConvertUnits::TfrmConvertUnits(TKVBookHost &AHost, QWidget *AParent) : QWidget(AParent), FHost(AHost)
{
    setObjectName(QStringLiteral("frmConvertUnits"));
    setWindowTitle(QStringLiteral("Преобразование величин"));
    KVInstallHelpTopic(this, QStringLiteral("ConvertUnits"));

    FQuantity = new QComboBox(this);
    FQuantity->setObjectName(QStringLiteral("Quantity"));
    for (const TKVConverterQuantity &quantity : KVConverterQuantities())
        FQuantity->addItem(quantity.Name);
    FValue = new QLineEdit(this);
    FValue->setObjectName(QStringLiteral("Value"));
    FValue->setPlaceholderText(QStringLiteral("например, 4k7, 0,1мк или 100n"));
    FUnit = new QComboBox(this);
    FUnit->setObjectName(QStringLiteral("Unit"));
    FUnit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FError = new QLabel(this);
    FError->setObjectName(QStringLiteral("Error"));
    FError->setWordWrap(true);
    FError->setStyleSheet(QStringLiteral("color: #b00000;"));
    FError->setTextInteractionFlags(Qt::TextSelectableByMouse);

    FTable = new QTableWidget(0, 2, this);
    FTable->setObjectName(QStringLiteral("Results"));
    FTable->setHorizontalHeaderLabels({QStringLiteral("Единица"), QStringLiteral("Значение")});
    FTable->verticalHeader()->setVisible(false);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FTable->horizontalHeader()->setStretchLastSection(true);
    // Room for about seven rows before the table needs scrolling.
    FTable->setMinimumHeight(FTable->verticalHeader()->defaultSectionSize() * 7);

    FCopy = new QPushButton(QStringLiteral("&Копировать"), this);
    FCopy->setObjectName(QStringLiteral("CopyButton"));
    FCopy->setToolTip(QStringLiteral("Скопировать значение выбранной строки в буфер обмена"));
    FSearch = new QPushButton(QStringLiteral("&Найти в наличии"), this);
    FSearch->setObjectName(QStringLiteral("SearchButton"));
    FSearch->setToolTip(QStringLiteral("Поиск элементов в наличии по значению выбранной строки"));

    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(FValue, 1);
    valueRow->addWidget(FUnit);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Величина:"), FQuantity);
    auto *valueLabel = new QLabel(QStringLiteral("&Значение:"), this);
    valueLabel->setBuddy(FValue);
    form->addRow(valueLabel, valueRow);
    form->addRow(QString(), FError);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FCopy);
    buttons->addWidget(FSearch);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(FTable, 1);
    layout->addLayout(buttons);

    connect(FQuantity, &QComboBox::currentIndexChanged, this, &TfrmConvertUnits::QuantityChanged);
    connect(FUnit, &QComboBox::currentIndexChanged, this, &TfrmConvertUnits::Convert);
    connect(FValue, &QLineEdit::textChanged, this, &TfrmConvertUnits::Convert);
    connect(FTable, &QTableWidget::itemSelectionChanged, this, &TfrmConvertUnits::UpdateButtons);
    connect(FCopy, &QPushButton::clicked, this, &TfrmConvertUnits::CopyValue);
    connect(FSearch, &QPushButton::clicked, this, &TfrmConvertUnits::SearchStock);
    QuantityChanged();
}

void TfrmConvertUnits::QuantityChanged()
{
    const int quantity = FQuantity->currentIndex();
    const QVector<TKVConverterUnit> &units = KVConverterQuantities().at(quantity).Units;
    {
        // Blocking FUnit keeps clear and addItem from running Convert against the old table rows.
        // The single Convert at the end runs once the rows match the new units.
        const QSignalBlocker blocker(FUnit);
        FUnit->clear();
        for (const TKVConverterUnit &unit : units)
            FUnit->addItem(unit.Caption.isEmpty() ? unit.Symbol : unit.Caption);
        // The unit without a prefix, where there is one, is offered first.
        int start = 0;
        for (int i = 0; i < units.size(); ++i) {
            // The first linear unit with Factor 1 is preselected; if none exists, the first unit
            // is.
            if (units.at(i).Scale == usLinear && units.at(i).Factor == 1) {
                start = i;
                break;
            }
        }
        FUnit->setCurrentIndex(start);
    }
    // Table row i stands for unit i, the same order as the unit box and as FConversion.Values,
    // which Convert and RowText rely on.
    FTable->setRowCount(int(units.size()));
    for (int i = 0; i < units.size(); ++i) {
        auto *unit = new QTableWidgetItem(units.at(i).Caption.isEmpty() ? units.at(i).Symbol : units.at(i).Caption);
        // Every row gets an empty value cell here, so Convert can always set text through item(i,
        // 1).
        auto *value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FTable->setItem(i, 0, unit);
        FTable->setItem(i, 1, value);
    }
    Convert();
}

void TfrmConvertUnits::Convert()
{
    const int quantity = FQuantity->currentIndex();
    // Empty input resets FConversion to a default-constructed conversion and clears the error,
    // leaving every value cell blank.
    if (FValue->text().trimmed().isEmpty()) {
        FConversion = TKVConversion();
        FError->clear();
    } else {
        FConversion = KVConvertText(quantity, FUnit->currentIndex(), FValue->text());
        FError->setText(FConversion.Ok ? QString() : FConversion.Error);
    }
    for (int i = 0; i < FTable->rowCount(); ++i) {
        QTableWidgetItem *item = FTable->item(i, 1);
        item->setText(FConversion.Ok && i < FConversion.Values.size() ? FConversion.Values.at(i).Text : QString());
        QFont font = item->font();
        // The row of the unit the value was typed in is bold, but only while the conversion
        // succeeds.
        font.setBold(FConversion.Ok && i == FUnit->currentIndex());
        item->setFont(font);
    }
    UpdateButtons();
}

QString TfrmConvertUnits::RowText(int ARow) const
{
    // Returns empty when there is no conversion, when no row is selected (currentRow gives -1), or
    // when the row's value is not defined. These are the cases the buttons are disabled for.
    if (!FConversion.Ok || ARow < 0 || ARow >= FConversion.Values.size() || !FConversion.Values.at(ARow).Defined)
        return QString();
    const TKVConverterUnit &unit = KVConverterQuantities().at(FQuantity->currentIndex()).Units.at(ARow);
    // The symbol, not the caption, follows the number.
    return FConversion.Values.at(ARow).Text + QLatin1Char(' ') + unit.Symbol;
}

void TfrmConvertUnits::UpdateButtons()
{
    // Runs on selection changes and after every Convert, so the buttons follow both the row chosen
    // and the input.
    const bool any = !RowText(FTable->currentRow()).isEmpty();
    FCopy->setEnabled(any);
    FSearch->setEnabled(any);
}

void TfrmConvertUnits::CopyValue()
{
    // Copies the selected row's text, an empty string if that row has none.
    KVCopyValueText(RowText(FTable->currentRow()));
}

void TfrmConvertUnits::SearchStock()
{
    const int row = FTable->currentRow();
    if (RowText(row).isEmpty())
        return;
    // A prefixed unit is searched through its base ("4,7 кОм" as 4700 Ом),
    // so that the database's own units decide the prefix.
    const QVector<TKVConverterUnit> &units = KVConverterQuantities().at(FQuantity->currentIndex()).Units;
    const TKVConverterUnit &unit = units.at(row);
    // Only linear units are rescaled. With value 4,7 and Factor 1000 the search gets 4700 in the
    // base unit's symbol. Other scales, or a quantity without a Factor 1 unit, are searched in the
    // row's own unit.
    if (unit.Scale == usLinear) {
        for (const TKVConverterUnit &base : units) {
            if (base.Scale == usLinear && base.Factor == 1) {
                KVSearchStockByNominal(FHost, FConversion.Values.at(row).Value * unit.Factor, base.Symbol, this);
                return;
            }
        }
    }
    KVSearchStockByNominal(FHost, FConversion.Values.at(row).Value, unit.Symbol, this);
}

QWidget *KVOpenConvertUnits(TKVBookHost &AHost)
{
    // Same single-window rule as the other tool windows: an open window is activated, otherwise a
    // new one is registered and shown.
    const TKVWindowKey key{QStringLiteral("TfrmConvertUnits"), 0, QString()};
    if (QWidget *open = AHost.Registry().Activate(key))
        return open;
    auto *window = new TfrmConvertUnits(AHost);
    AHost.Registry().Register(key, window);
    AHost.ShowChild(window);
    return window;
}

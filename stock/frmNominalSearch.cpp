/*
 * Collects the criteria of a stock search by nominal value and hands them to a new stock window.
 * The condition combo's index is turned into a search type by KVNominalSearchTypeOfIndex, and that
 * type picks which page of FValues is shown: one value, or the "от"/"до" pair. The single value
 * and "от" mirror each other's text, so switching the condition keeps what was typed. A chosen
 * unit sets FUnitDBId and FUnitId and gives all three edits its symbol. accept refuses to close
 * until the shown values read as numbers, and KVNominalSearch then reads SearchType, UnitDBId,
 * UnitId, Value1 and Value2 from the closed dialog.
 */
#include "stock/frmNominalSearch.h"

#include "books/BookHost.h"
#include "books/frmUnit.h"
#include "catalogue/SiValueEdit.h"
#include "core/dmMain.h"
#include "stock/StockInputs.h"
#include "stock/frmElementAvail.h"
#include "widgets/frmButtonRow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Each edit starts with the text "0", so a field left untouched holds a zero rather than an empty
// text. Its rule is looked up by the caption passed in AFieldName.
TKVSiValueEdit *NewValueEdit(QWidget *AParent, const QString &AName, const QString &AFieldName)
{
    auto *edit = new TKVSiValueEdit(AParent);
    edit->setObjectName(AName);
    edit->SetRule(KVValueRule(AFieldName));
    edit->setText(QStringLiteral("0"));
    return edit;
}

// Gives 0.0 whenever the edit's value does not report Ok, so Value1 and Value2 never fail.
double ValueOf(const TKVSiValueEdit *AEdit)
{
    const TKVSiValue value = AEdit->Value();
    return value.Ok ? value.Value : 0.0;
}

} // namespace

// Follows the order of the items added to the combo: 0 equal, 1 at least, 2 at most, 3 range. Any
// other index, such as -1 for an empty combo, gives eanstEqual.
TKVElementAvailNominalSearchType KVNominalSearchTypeOfIndex(int AIndex)
{
    switch (AIndex) {
    case 1: return eanstMoreOrEqual;
    case 2: return eanstLessOrEqual;
    case 3: return eanstInRange;
    default: break;
    }
    return eanstEqual;
}

TfrmNominalSearch::TfrmNominalSearch(TKVBookHost &AHost, QWidget *AParent) : QDialog(AParent), FHost(AHost)
{
    setObjectName(QStringLiteral("frmNominalSearch"));
    setWindowTitle(QStringLiteral("Поиск элементов в наличии по номиналу"));

    FSearchType = new QComboBox(this);
    FSearchType->setObjectName(QStringLiteral("SearchType"));
    FSearchType->addItems({QStringLiteral("равно"), QStringLiteral("больше или равно"),
                           QStringLiteral("меньше или равно"), QStringLiteral("в диапазоне")});
    FSearchType->setCurrentIndex(0);

    // The value area: one input, or the two inputs of a range.
    FValues = new QStackedWidget(this);
    FValue = NewValueEdit(FValues, QStringLiteral("Value"), QStringLiteral("Значение"));
    auto *range = new QWidget(FValues);
    auto *rangeLayout = new QHBoxLayout(range);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    FFrom = NewValueEdit(range, QStringLiteral("ValueFrom"), QStringLiteral("Значение от"));
    FTo = NewValueEdit(range, QStringLiteral("ValueTo"), QStringLiteral("Значение до"));
    rangeLayout->addWidget(new QLabel(QStringLiteral("от"), range));
    rangeLayout->addWidget(FFrom, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("до"), range));
    rangeLayout->addWidget(FTo, 1);
    // Page 0 is the single value and page 1 is the range. RangeShown and SearchTypeChanged depend
    // on this order of insertion.
    FValues->addWidget(FValue);
    FValues->addWidget(range);
    FValues->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The clear callback passes AId 0, which SetUnit treats as "no unit" and so resets both ids.
    const TKVPickField unit = KVMakePickField(
        this, QStringLiteral("Unit"), QStringLiteral("единицу измерения"), [this] { SelectUnit(); },
        [this] { SetUnit(0, 0, QString()); });
    FUnit = unit.Edit;

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Условие поиска"), FSearchType);
    form->addRow(QStringLiteral("Значение"), FValues);
    form->addRow(QStringLiteral("Единица измерения"), unit.Row);

    FButtons = new T_frmButtonRow(QStringLiteral("Поиск"), this);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmNominalSearch::accept);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(FButtons);

    // The stacked page follows the condition through SearchTypeChanged; the range page is shown
    // only for index 3.
    connect(FSearchType, &QComboBox::currentIndexChanged, this, &TfrmNominalSearch::SearchTypeChanged);
    // The single value and "от" are one value shown in two places.
    const auto mirror = [this](QLineEdit *ATarget) {
        return [this, ATarget](const QString &AText) {
            // Setting the target's text fires its own textChanged, which would write back to the
            // source. The flag ends that loop after one step: typing "10" in Value sets From to
            // "10", and From's handler sees FMirroring set and returns.
            if (FMirroring)
                return;
            FMirroring = true;
            ATarget->setText(AText);
            FMirroring = false;
        };
    };
    connect(FValue, &QLineEdit::textChanged, this, mirror(FFrom));
    connect(FFrom, &QLineEdit::textChanged, this, mirror(FValue));
    KVInstallHelpTopic(this, QStringLiteral("ElementAvailNominalSearch"));
    setMinimumWidth(380);
}

bool TfrmNominalSearch::RangeShown() const
{
    return FValues->currentIndex() == 1;
}

void TfrmNominalSearch::SearchTypeChanged(int AIndex)
{
    // Index 3 maps to eanstInRange and shows page 1; every other index, including out-of-range
    // ones, shows page 0.
    FValues->setCurrentIndex(KVNominalSearchTypeOfIndex(AIndex) == eanstInRange ? 1 : 0);
}

TKVElementAvailNominalSearchType TfrmNominalSearch::SearchType() const
{
    return KVNominalSearchTypeOfIndex(FSearchType->currentIndex());
}

double TfrmNominalSearch::Value1() const
{
    // In range mode the lower bound comes from "от"; otherwise it comes from the single value.
    // Mirroring keeps the two texts equal either way.
    return ValueOf(SearchType() == eanstInRange ? FFrom : FValue);
}

double TfrmNominalSearch::Value2() const
{
    // Outside range mode the second value is always 0.0, whatever "до" holds.
    return SearchType() == eanstInRange ? ValueOf(FTo) : 0.0;
}

void TfrmNominalSearch::SetUnit(quint32 ADBId, quint32 AId, const QString &APrefix)
{
    // The DB id is kept only together with a nonzero id. For example, SetUnit(5, 0, "k") leaves
    // both ids 0 and an empty unit text.
    FUnitDBId = AId != 0 ? ADBId : 0;
    FUnitId = AId;
    FUnit->setText(AId != 0 ? APrefix : QString());
    // The values are read in the unit chosen, as the stock card reads a
    // nominal in its unit.
    for (TKVSiValueEdit *edit : {FValue, FFrom, FTo})
        edit->SetUnitSymbol(FUnit->text());
}

void TfrmNominalSearch::accept()
{
    // value is only a scratch target. What matters is whether ReadValue succeeds; the numbers are
    // read again later through Value1 and Value2.
    double value = 0;
    const bool range = SearchType() == eanstInRange;
    // On a failed read the dialog stays open and keeps the text; any report goes through the
    // host's message service.
    if (!(range ? FFrom : FValue)->ReadValue(FHost.Messages(), value))
        return;
    // "до" is checked only in range mode, so an unreadable "до" does not block the other
    // conditions.
    if (range && !FTo->ReadValue(FHost.Messages(), value))
        return;
    QDialog::accept();
}

void TfrmNominalSearch::SelectUnit()
{
    // The units dialog opens on the current unit. A cancelled choice (Select false) leaves the
    // unit as it was.
    const TKVSelectedItemDBData unit = KVSelectUnit(FHost, FUnitDBId, FUnitId, this);
    if (unit.Select)
        SetUnit(unit.DBId, unit.Id, unit.Name);
}

bool KVNominalSearch(TKVBookHost &AHost, QWidget *AParent)
{
    // Without a database connection no dialog is shown and the answer is false.
    if (!AHost.Dm().GetDBConnected())
        return false;
    TfrmNominalSearch dialog(AHost, AParent ? AParent : AHost.DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The criteria are read after exec returns, while the dialog object still exists on the stack.
    KVOpenElementAvailByNominal(AHost, dialog.SearchType(), dialog.UnitDBId(), dialog.UnitId(), dialog.Value1(),
                                dialog.Value2());
    return true;
}

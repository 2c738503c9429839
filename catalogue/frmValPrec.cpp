/*
 * Implements the precision dialog of a parameter. The constructor lays out the typical value with
 * its unit, the two percentage deviations and the mode, fills them through KVValPrecShow, and
 * wires OK, Cancel, the help button and F1. On OK, accept runs TakeInputs. TakeInputs reads the
 * typical value and both deviations, computes the bounds with KVValPrecApply, and checks each
 * bound against a number rule before storing the result and the mode. Any failure shows a message
 * and leaves the dialog open. A sign typed into a deviation is dropped when its field is left, and
 * again when it is read.
 */
#include "catalogue/frmValPrec.h"

#include "catalogue/SiValueEdit.h"
#include "catalogue/core/ParamValueText.h"
#include "core/KVMessageService.h"
#include "widgets/frmHelp.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace {
// SPercent is both the unit of the two deviation rules and the label beside their fields. The two
// deviation names serve as rule names and, with a colon added, as row captions.
const QString SPercent = QStringLiteral("%");
const QString SHelpTopic = QStringLiteral("ValuePrecission");
const QString SLowerName = QStringLiteral("Отклонение в меньшую сторону");
const QString SUpperName = QStringLiteral("Отклонение в большую сторону");
} // namespace

TfrmValPrec::TfrmValPrec(TKVMessageService &AMessages, bool AUseMin, bool AUseMax, TKVValPrecMode AMode,
                         double AMaxVal, double ATypeVal, double AMinVal, const QString &AUnitSymbol,
                         QWidget *AParent)
    : QDialog(AParent),
      FMessages(AMessages),
      FLowerEdit(new TKVSiValueEdit(this)),
      FTypeEdit(new TKVSiValueEdit(this)),
      FUpperEdit(new TKVSiValueEdit(this)),
      FModeBox(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Точность параметра"));
    // The title bar's context help button is requested; help itself opens from the Help button and
    // from F1.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    FLowerEdit->setObjectName(QStringLiteral("LowerEdit"));
    FTypeEdit->setObjectName(QStringLiteral("TypeEdit"));
    FUpperEdit->setObjectName(QStringLiteral("UpperEdit"));
    FModeBox->setObjectName(QStringLiteral("ModeBox"));
    FModeBox->addItems({QStringLiteral("Значение/диапазон"), QStringLiteral("Набор значений"),
                        QStringLiteral("Параметр с указанием точности")});
    // Each edit gets a rule naming its field and unit: the deviation rules use the percent sign,
    // and the typical value uses the parameter's unit symbol.
    FLowerEdit->SetRule(KVValueRule(SLowerName, SPercent));
    FTypeEdit->SetRule(KVValueRule(QStringLiteral("Типовое значение"), AUnitSymbol));
    FUpperEdit->SetRule(KVValueRule(SUpperName, SPercent));

    // Builds the row of a deviation field followed by a percent label, with the field taking all
    // the spare width.
    const auto percent = [this](QLineEdit *AEdit) {
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(AEdit, 1);
        row->addWidget(new QLabel(SPercent, this));
        return row;
    };
    auto *typeRow = new QHBoxLayout;
    typeRow->setSpacing(4);
    typeRow->addWidget(FTypeEdit, 1);
    typeRow->addWidget(new QLabel(AUnitSymbol, this));
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(SLowerName + QLatin1Char(':'), percent(FLowerEdit));
    form->addRow(QStringLiteral("Типовое значение:"), typeRow);
    form->addRow(SUpperName + QLatin1Char(':'), percent(FUpperEdit));
    form->addRow(QStringLiteral("Формат отображения:"), FModeBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *help = buttons->addButton(QStringLiteral("&Помощь"), QDialogButtonBox::HelpRole);
    // The help button must not become the default when it has focus, so Enter pressed there still
    // answers OK rather than opening help.
    help->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmValPrec::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmValPrec::reject);
    connect(help, &QPushButton::clicked, this, [] { KVShowHelpTopic(SHelpTopic); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { KVShowHelpTopic(SHelpTopic); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // A deviation is a magnitude: a sign typed in goes when the field is left.
    for (TKVSiValueEdit *edit : {FLowerEdit, FUpperEdit})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { ShowMagnitude(edit); });

    // KVValPrecShow turns the stored minimum, typical and maximum into the shown typical value and
    // optional deviations. A deviation it leaves out leaves its field empty.
    const TKVValPrecShown shown = KVValPrecShow(AUseMin, AMinVal, ATypeVal, AUseMax, AMaxVal);
    // The mode is set by index and read back by index, so the three combo items above must stay in
    // the enum's order.
    FModeBox->setCurrentIndex(int(AMode));
    FTypeEdit->SetValue(shown.TypeVal);
    if (shown.Lower)
        FLowerEdit->setText(KVGeneralNumberText(*shown.Lower));
    if (shown.Upper)
        FUpperEdit->setText(KVGeneralNumberText(*shown.Upper));
    setMinimumWidth(420);
}

void TfrmValPrec::ShowMagnitude(TKVSiValueEdit *AEdit)
{
    // Only a value that reads cleanly is rewritten, for example -5 becomes 5. Text that is not a
    // number is left for TakeInputs to reject.
    const TKVSiValue value = AEdit->Value();
    if (value.Ok && value.Value < 0)
        AEdit->setText(KVGeneralNumberText(std::fabs(value.Value)));
}

bool TfrmValPrec::ReadDeviation(TKVSiValueEdit *AEdit, std::optional<double> &AValue)
{
    // The optional is cleared first, so an empty field answers no deviation rather than a value
    // left from earlier.
    AValue.reset();
    if (AEdit->text().trimmed().isEmpty())
        return true;
    double value = 0;
    if (!AEdit->ReadValue(FMessages, value))
        return false;
    // The sign is dropped here too, so a negative typed value is read as its magnitude whatever
    // the field still shows.
    AValue = std::fabs(value);
    return true;
}

bool TfrmValPrec::TakeInputs()
{
    double typeVal = 0;
    // The typical value is read first; when it fails, the deviations are not read and no message
    // of theirs appears.
    if (!FTypeEdit->ReadValue(FMessages, typeVal))
        return false;
    std::optional<double> lower;
    std::optional<double> upper;
    // The lower field is read before the upper one, so with both wrong only the lower field's
    // message appears.
    if (!ReadDeviation(FLowerEdit, lower) || !ReadDeviation(FUpperEdit, upper))
        return false;
    const TKVValPrecResult result = KVValPrecApply(typeVal, lower, upper);
    // The bounds a deviation gives must be values the card can store: a
    // huge typical value with a huge deviation overflows.
    for (const auto &[bound, edit] : {std::pair{result.MinVal, FLowerEdit}, std::pair{result.MaxVal, FUpperEdit}}) {
        if (!bound)
            continue;
        // The rule carries only the field's name, so an error about a bound names the deviation
        // field that produced it.
        const TKVSiValue checked = KVCheckNumberInput(*bound, KVValueRule(edit->Rule().Name));
        if (!checked.Ok) {
            FMessages.ShowMessage(checked.Error, mtError, mbOK);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    // FResult and FMode change only after every check has passed, so a failed OK leaves the
    // previous result in place.
    FResult = result;
    // The index is clamped to the three modes, so an index of -1 (no current item) reads as the
    // first mode.
    FMode = TKVValPrecMode(qBound(0, FModeBox->currentIndex(), 2));
    return true;
}

void TfrmValPrec::accept()
{
    if (TakeInputs())
        QDialog::accept();
}

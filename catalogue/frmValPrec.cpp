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
const QString SPercent = QStringLiteral("%");
const QString SHelpTopic = QStringLiteral("ValuePrecission");
} // namespace

TfrmValPrec::TfrmValPrec(TKVMessageService &AMessages, bool AUseMin, bool AUseMax, TKVValPrecMode AMode,
                         double AMaxVal, double ATypeVal, double AMinVal, const QString &AUnitSymbol,
                         QWidget *AParent)
    : QDialog(AParent),
      FMessages(AMessages),
      FLowerEdit(new QLineEdit(this)),
      FTypeEdit(new TKVSiValueEdit(this)),
      FUpperEdit(new QLineEdit(this)),
      FModeBox(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Точность параметра"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    FLowerEdit->setObjectName(QStringLiteral("LowerEdit"));
    FTypeEdit->setObjectName(QStringLiteral("TypeEdit"));
    FUpperEdit->setObjectName(QStringLiteral("UpperEdit"));
    FModeBox->setObjectName(QStringLiteral("ModeBox"));
    FModeBox->addItems({QStringLiteral("Значение/диапазон"), QStringLiteral("Набор значений"),
                        QStringLiteral("Параметр с указанием точности")});
    FTypeEdit->SetUnitSymbol(AUnitSymbol);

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
    form->addRow(QStringLiteral("Отклонение в меньшую сторону:"), percent(FLowerEdit));
    form->addRow(QStringLiteral("Типовое значение:"), typeRow);
    form->addRow(QStringLiteral("Отклонение в большую сторону:"), percent(FUpperEdit));
    form->addRow(QStringLiteral("Формат отображения:"), FModeBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *help = buttons->addButton(QStringLiteral("&Помощь"), QDialogButtonBox::HelpRole);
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
    for (QLineEdit *edit : {FLowerEdit, FUpperEdit})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { ShowMagnitude(edit); });

    const TKVValPrecShown shown = KVValPrecShow(AUseMin, AMinVal, ATypeVal, AUseMax, AMaxVal);
    FModeBox->setCurrentIndex(int(AMode));
    FTypeEdit->SetValue(shown.TypeVal);
    if (shown.Lower)
        FLowerEdit->setText(KVGeneralNumberText(*shown.Lower));
    if (shown.Upper)
        FUpperEdit->setText(KVGeneralNumberText(*shown.Upper));
    setMinimumWidth(420);
}

void TfrmValPrec::ShowMagnitude(QLineEdit *AEdit)
{
    const TKVSiValue value = KVParseSiValue(AEdit->text(), SPercent);
    if (value.Ok && value.Value < 0)
        AEdit->setText(KVGeneralNumberText(std::fabs(value.Value)));
}

bool TfrmValPrec::ReadDeviation(QLineEdit *AEdit, std::optional<double> &AValue)
{
    AValue.reset();
    if (AEdit->text().trimmed().isEmpty())
        return true;
    const TKVSiValue value = KVParseSiValue(AEdit->text(), SPercent);
    if (!value.Ok) {
        FMessages.ShowMessage(value.Error, mtError, mbOK);
        AEdit->setFocus();
        return false;
    }
    AValue = std::fabs(value.Value);
    return true;
}

bool TfrmValPrec::TakeInputs()
{
    const TKVSiValue typeVal = FTypeEdit->Value();
    if (!typeVal.Ok) {
        FMessages.ShowMessage(typeVal.Error, mtError, mbOK);
        FTypeEdit->setFocus();
        return false;
    }
    std::optional<double> lower;
    std::optional<double> upper;
    if (!ReadDeviation(FLowerEdit, lower) || !ReadDeviation(FUpperEdit, upper))
        return false;
    FResult = KVValPrecApply(typeVal.Value, lower, upper);
    FMode = TKVValPrecMode(qBound(0, FModeBox->currentIndex(), 2));
    return true;
}

void TfrmValPrec::accept()
{
    if (TakeInputs())
        QDialog::accept();
}

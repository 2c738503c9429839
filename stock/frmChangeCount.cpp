/*
 * Provides a modal dialog that edits one number through a caller's pointer. One constructor builds
 * a TKVSiValueEdit for a double, the other a QSpinBox for an int, and both share the layout made
 * by Build. Which of the two field pointers is set tells TakeValue which variant it is. accept
 * closes the dialog only after TakeValue has read the field successfully, so an unreadable text
 * keeps it open.
 */
#include "stock/frmChangeCount.h"

#include "catalogue/SiValueEdit.h"
#include "core/KVMessageService.h"
#include "widgets/frmButtonRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

TfrmChangeCount::TfrmChangeCount(TKVMessageService &AMessages, double *ADoubleValue, const QString &ACaption,
                                 const QString &AUnitText, QWidget *AParent)
    : QDialog(AParent), FMessages(AMessages), PDoubleValue(ADoubleValue)
{
    FValueEdit = new TKVSiValueEdit(this);
    FValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    // The caption names the number, so it names the field in a refusal.
    FValueEdit->SetRule(KVCountRule(ACaption, AUnitText));
    // A null pointer starts the field at 0, and TakeValue then writes nothing back.
    FValueEdit->SetValue(PDoubleValue ? *PDoubleValue : 0.0);
    Build(FValueEdit, ACaption, AUnitText);
    FValueEdit->selectAll();
}

TfrmChangeCount::TfrmChangeCount(TKVMessageService &AMessages, int *AIntegerValue, const QString &ACaption,
                                 const QString &AUnitText, bool AUsageRange, int AMinIntegerValue,
                                 int AMaxIntegerValue, QWidget *AParent)
    : QDialog(AParent), FMessages(AMessages), PIntegerValue(AIntegerValue)
{
    FIntegerEdit = new QSpinBox(this);
    FIntegerEdit->setObjectName(QStringLiteral("IntegerEdit"));
    if (AUsageRange)
        FIntegerEdit->setRange(AMinIntegerValue, AMaxIntegerValue);
    else
        FIntegerEdit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    FIntegerEdit->setValue(PIntegerValue ? *PIntegerValue : 0);
    Build(FIntegerEdit, ACaption, AUnitText);
    FIntegerEdit->selectAll();
}

void TfrmChangeCount::Build(QWidget *AField, const QString &ACaption, const QString &AUnitText)
{
    setWindowTitle(ACaption);
    setObjectName(QStringLiteral("frmChangeCount"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(AField, 1);
    FUnitLabel = new QLabel(AUnitText, this);
    FUnitLabel->setObjectName(QStringLiteral("UnitLabel"));
    // Keeps room for a short sample unit text plus 4 pixels, even when AUnitText is empty.
    FUnitLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("мкФ")) + 4);
    row->addWidget(FUnitLabel);
    layout->addLayout(row);
    layout->addSpacing(6);
    FButtons = new T_frmOkCancel(this);
    layout->addWidget(FButtons);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmChangeCount::accept);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);
    AField->setMinimumWidth(160);
    AField->setFocus();
    // For a caption 200 pixels wide, the minimum width is 320; a short caption still gets at least
    // 260.
    setMinimumWidth(qMax(260, fontMetrics().horizontalAdvance(ACaption) + 120));
    // As high as its contents; only the width may change.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    adjustSize();
    // Fixes the maximum height at the adjusted height, so only the width can grow.
    setMaximumHeight(height());
}

bool TfrmChangeCount::TakeValue()
{
    // FIntegerEdit exists only in the integer variant.
    if (FIntegerEdit) {
        // Commits text typed but not yet taken by the spin box, so value() returns what is shown.
        FIntegerEdit->interpretText();
        if (PIntegerValue)
            *PIntegerValue = FIntegerEdit->value();
        return true;
    }
    double value = 0;
    // ReadValue reports an unreadable text through FMessages; false keeps the dialog open.
    if (!FValueEdit->ReadValue(FMessages, value))
        return false;
    if (PDoubleValue)
        *PDoubleValue = value;
    return true;
}

void TfrmChangeCount::accept()
{
    if (TakeValue())
        QDialog::accept();
}

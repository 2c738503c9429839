/*
 * Shows and edits one parameter record of an element type on a card built from a form of inputs,
 * six flag indicators and a "Доп." menu. A record starts as a copy of the template (NewRecord) or
 * is read into FParam (LoadRecord), and ShowRecord copies it into the inputs and into the card's
 * own state: FFlags, the unit fields and the base parameter fields. Edits change only that state
 * and the inputs. CheckInputs reads the three values into FMinValue, FTypeValue and FMaxValue,
 * which TakeInputs then writes into FParam along with everything else, so CheckInputs has to run
 * first. The flag word drives the indicators, the menu check marks and the base parameter input,
 * and SetFlags and ShowFlags keep the three in step.
 */
#include "catalogue/frmParamEdit.h"

#include "books/BookInputs.h"
#include "books/ChoiceTyping.h"
#include "books/core/UnitBook.h"
#include "books/frmUnit.h"
#include "catalogue/SiValueEdit.h"
#include "catalogue/frmBaseParam.h"
#include "catalogue/frmParam.h"
#include "catalogue/frmValPrec.h"
#include "core/KVImageIndex.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "model/KVTypes.h"
#include "model/RecordHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The flag bits in the order of their indicators, with the indicator's
// text and the menu item's text.
struct TKVFlagView
{
    // The bit is compared against FFlags and stored as the menu action's data.
    quint32 Bit;
    const char *Indicator;
    const char *MenuText;
};
// The order of this array is the order of FIndicators and FFlagActions, since both are filled by
// walking it, so Indicator() and ShowFlags can use the same index i for all three.
const TKVFlagView SFlagViews[] = {
    {pfSetOfValues, "SNV", "&Отображать как набор значений"},
    {pfPrecision, "VSP", "&Указать точность параметра"},
    {pfNoBaseParamLink, "NLTBP", "&Запретить связывание с базовым параметром"},
    {pfNominal, "UN", "&Использовать параметр как номинал"},
    {pfAbsolute, "ABS", "&Абсолютные значения"},
    {pfValueTypeMark, "VTP", "О&бязательное указание префикса по типу значения (>, <, ~)"},
};

// These are items 1 and 2 of the logical value drop-down, after the empty item 0; TakeInputs maps
// index 1 to 1 and index 2 to 0.
const QString SYes = QStringLiteral("Да");
const QString SNo = QStringLiteral("Нет");

// The logical value as the drop-down shows it: empty, "Да", "Нет".
int BoolIndex(const TKVParam &AParam)
{
    // A parameter with no logical value gets index 0; otherwise true gives 1 and false gives 2.
    // For example, UsageBoolVal true and BoolVal false gives 2, "Нет".
    if (!AParam.UsageBoolVal())
        return 0;
    return AParam.BoolVal() ? 1 : 2;
}

} // namespace

// FParam's initializer reads FTemplate, which works only because FTemplate is declared before
// FParam in the class. Starting FParam as a copy means Id(), DBId() and the element type getters
// answer before any record is loaded.
TfrmParamEdit::TfrmParamEdit(TKVBookHost &AHost, std::unique_ptr<TKVParam> ATemplate, QWidget *AParent)
    : TfrmBookEdit(AHost, AParent),
      FTemplate(std::move(ATemplate)),
      FParam(std::make_unique<TKVParam>(*FTemplate)),
      FNameEdit(new QLineEdit(this)),
      FDescriptionEdit(new QLineEdit(this)),
      FMinCheck(new QCheckBox(QStringLiteral("Использовать минимальное значение"), this)),
      FTypeCheck(new QCheckBox(QStringLiteral("Использовать типовое значение"), this)),
      FMaxCheck(new QCheckBox(QStringLiteral("Использовать максимальное значение"), this)),
      FMinEdit(new TKVSiValueEdit(this)),
      FTypeEdit(new TKVSiValueEdit(this)),
      FMaxEdit(new TKVSiValueEdit(this)),
      FTextValueEdit(new QLineEdit(this)),
      FBoolBox(new QComboBox(this)),
      FUnitEdit(new QLineEdit(this)),
      FUnitButton(new QToolButton(this)),
      FTestCondEdit(new QLineEdit(this)),
      FBaseParamEdit(new QLineEdit(this)),
      FBaseParamButton(new QToolButton(this)),
      FUPIdEdit(new QLineEdit(this))
{
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FDescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    FMinCheck->setObjectName(QStringLiteral("MinCheck"));
    FTypeCheck->setObjectName(QStringLiteral("TypeCheck"));
    FMaxCheck->setObjectName(QStringLiteral("MaxCheck"));
    FMinEdit->setObjectName(QStringLiteral("MinEdit"));
    FTypeEdit->setObjectName(QStringLiteral("TypeEdit"));
    FMaxEdit->setObjectName(QStringLiteral("MaxEdit"));
    FTextValueEdit->setObjectName(QStringLiteral("TextValueEdit"));
    FBoolBox->setObjectName(QStringLiteral("BoolBox"));
    FUnitEdit->setObjectName(QStringLiteral("UnitEdit"));
    FUnitButton->setObjectName(QStringLiteral("UnitButton"));
    FTestCondEdit->setObjectName(QStringLiteral("TestCondEdit"));
    FBaseParamEdit->setObjectName(QStringLiteral("BaseParamEdit"));
    FBaseParamButton->setObjectName(QStringLiteral("BaseParamButton"));
    FUPIdEdit->setObjectName(QStringLiteral("UPIdEdit"));
    // The text value and the test conditions share the description limit.
    KVLimitInput(FNameEdit, KVNameLength);
    KVLimitInput(FDescriptionEdit, KVDescriptionLength);
    KVLimitInput(FTextValueEdit, KVDescriptionLength);
    KVLimitInput(FTestCondEdit, KVDescriptionLength);
    KVLimitInput(FUPIdEdit, KVSmallNameLength);
    // The item order must stay matched with BoolIndex and with the index checks in TakeInputs.
    FBoolBox->addItems({QString(), SYes, SNo});
    // This input is filled only through SetUnit. Enter and Del on it are handled in eventFilter.
    FUnitEdit->setReadOnly(true);
    FUnitEdit->setToolTip(QStringLiteral("Enter — выбрать единицу измерения, Del — убрать"));
    FUnitButton->setText(QStringLiteral("..."));
    FUnitButton->setToolTip(QStringLiteral("Выбрать единицу измерения"));
    FBaseParamEdit->setReadOnly(true);
    FBaseParamEdit->setToolTip(QStringLiteral("Enter — выбрать базовый параметр, Del — убрать связь"));
    FBaseParamButton->setText(QStringLiteral("..."));
    FBaseParamButton->setToolTip(QStringLiteral("Выбрать базовый параметр"));

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Обозначение:"), FNameEdit);
    form->addRow(QStringLiteral("Описание:"), FDescriptionEdit);
    // The three values: the check box in the label column, its box on the
    // right next to the number, so that the boxes line up.
    FMinEdit->SetRule(KVValueRule(QStringLiteral("Минимальное значение")));
    FTypeEdit->SetRule(KVValueRule(QStringLiteral("Типовое значение")));
    FMaxEdit->SetRule(KVValueRule(QStringLiteral("Максимальное значение")));
    for (const auto &[check, edit] : {std::pair<QCheckBox *, TKVSiValueEdit *>{FMinCheck, FMinEdit},
                                      {FTypeCheck, FTypeEdit},
                                      {FMaxCheck, FMaxEdit}}) {
        // Right to left puts the box after its text, next to the value input.
        check->setLayoutDirection(Qt::RightToLeft);
        form->addRow(check, edit);
    }
    form->addRow(QStringLiteral("Текст. знач.:"), FTextValueEdit);
    form->addRow(QStringLiteral("Логическое значение:"), FBoolBox);
    auto *indicators = new QHBoxLayout;
    indicators->setSpacing(3);
    for (const TKVFlagView &view : SFlagViews) {
        auto *panel = new QLabel(this);
        // For example, the view "SNV" gives the object name "IndicatorSNV".
        panel->setObjectName(QStringLiteral("Indicator%1").arg(QLatin1String(view.Indicator)));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        // The tooltip is the menu text without its accelerator marks, so "&Абсолютные значения"
        // shows as "Абсолютные значения".
        panel->setToolTip(QString::fromUtf8(view.MenuText).remove(QLatin1Char('&')));
        // Every panel is at least as wide as the longest code, "NLTBP", plus 10 pixels, so panels
        // keep their width while codes appear and disappear.
        panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(QStringLiteral("NLTBP")) + 10);
        // As high as a text input, also while it shows nothing.
        panel->setFixedHeight(FNameEdit->sizeHint().height());
        indicators->addWidget(panel, 1);
        FIndicators.append(panel);
    }
    form->addRow(QStringLiteral("Режим отображения:"), indicators);
    auto *unit = new QHBoxLayout;
    unit->setSpacing(4);
    unit->addWidget(FUnitEdit, 1);
    unit->addWidget(FUnitButton);
    form->addRow(QStringLiteral("Единица измерения:"), unit);
    form->addRow(QStringLiteral("Условия изм.:"), FTestCondEdit);
    auto *baseParam = new QHBoxLayout;
    baseParam->setSpacing(4);
    baseParam->addWidget(FBaseParamEdit, 1);
    baseParam->addWidget(FBaseParamButton);
    form->addRow(QStringLiteral("Базовый параметр:"), baseParam);
    form->addRow(QStringLiteral("Униф. парам. индекс (UPID):"), FUPIdEdit);
    BodyLayout()->addLayout(form);
    BodyLayout()->addStretch(1);

    for (QWidget *input :
         std::initializer_list<QWidget *>{FNameEdit, FDescriptionEdit, FMinCheck, FMinEdit, FTypeCheck, FTypeEdit,
                                          FMaxCheck, FMaxEdit, FTextValueEdit, FBoolBox, FUnitEdit, FTestCondEdit,
                                          FBaseParamEdit, FUPIdEdit})
        WatchInput(input);
    for (QLineEdit *edit : {FNameEdit, FDescriptionEdit, FTextValueEdit, FTestCondEdit, FUPIdEdit})
        connect(edit, &QLineEdit::textChanged, this, &TfrmParamEdit::InputChanged);
    for (QCheckBox *check : {FMinCheck, FTypeCheck, FMaxCheck})
        connect(check, &QCheckBox::toggled, this, &TfrmParamEdit::InputChanged);
    // Typing a value marks the card; a value above 0 is meant to be stored.
    for (const auto &[check, edit] : {std::pair<QCheckBox *, TKVSiValueEdit *>{FMinCheck, FMinEdit},
                                      {FTypeCheck, FTypeEdit},
                                      {FMaxCheck, FMaxEdit}}) {
        // The structured binding is copied into a plain pointer because a lambda cannot capture a
        // structured binding before C++20.
        QCheckBox *box = check;
        // This uses textEdited, not textChanged, so a value filled in by SetValue or clear() does
        // not call InputChanged by itself; ApplyPrecision marks the card through SetFlags.
        connect(edit, &QLineEdit::textEdited, this, &TfrmParamEdit::InputChanged);
        connect(edit, &TKVSiValueEdit::ValueEdited, this, [box](double AValue) {
            // Only a value above 0 checks the box, and nothing here ever unchecks it. For example,
            // "4k7" reads as 4700 and checks the box, while 0 or a negative value leaves it as it
            // was.
            if (AValue > 0)
                box->setChecked(true);
        });
    }
    // setCurrentIndex in ShowRecord also emits this signal.
    connect(FBoolBox, &QComboBox::currentIndexChanged, this, &TfrmParamEdit::InputChanged);
    // textEdited does not fire on setText, so the setText inside UpperCaseUPId does not call it
    // again.
    connect(FUPIdEdit, &QLineEdit::textEdited, this, &TfrmParamEdit::UpperCaseUPId);
    // Lets a unit be typed into the read-only unit input. A typed choice goes through TakeUnit,
    // and ChooseUnit is passed as the dialog.
    new TKVChoiceTyping(FUnitEdit, FUnitButton, AHost, [] { return std::make_unique<TKVUnitBookData>(); },
                        [this](const TKVSelectedItemDBData &AChosen) { TakeUnit(AChosen); }, [this] { ChooseUnit(); });
    connect(FUnitButton, &QToolButton::clicked, this, &TfrmParamEdit::ChooseUnit);
    connect(FBaseParamButton, &QToolButton::clicked, this, &TfrmParamEdit::ChooseBaseParam);
    // This must run before any SetInputsReadOnly call, because that call enables or disables
    // FExtraButton, which stays null until here.
    CreateExtraMenu();
    resize(560, 440);
    setMinimumSize(460, 420);
}

TfrmParamEdit::~TfrmParamEdit() = default;

void TfrmParamEdit::CreateExtraMenu()
{
    // One checkable action per SFlagViews entry, appended to FFlagActions in array order so the
    // indices match FIndicators.
    FExtraMenu = new QMenu(this);
    FExtraMenu->setObjectName(QStringLiteral("ExtraMenu"));
    for (const TKVFlagView &view : SFlagViews) {
        QAction *action = FExtraMenu->addAction(QString::fromUtf8(view.MenuText));
        action->setCheckable(true);
        action->setData(view.Bit);
        FFlagActions.append(action);
        const quint32 bit = view.Bit;
        // The precision item opens the precision dialog instead of toggling its bit. Each other
        // item goes through FlagMenuItem with its matching item value, and a bit that matches no
        // case does nothing.
        connect(action, &QAction::triggered, this, [this, bit] {
            switch (bit) {
            case pfSetOfValues: FlagMenuItem(pfiSetOfValues); break;
            case pfPrecision: ChoosePrecision(); break;
            case pfNoBaseParamLink: FlagMenuItem(pfiNoBaseParamLink); break;
            case pfNominal: FlagMenuItem(pfiNominal); break;
            case pfAbsolute: FlagMenuItem(pfiAbsolute); break;
            case pfValueTypeMark: FlagMenuItem(pfiValueTypeMark); break;
            default: break;
            }
            // The check marks follow the flag word, also when the dialog
            // was cancelled and nothing changed.
            ShowFlags();
        });
    }
    FExtraMenu->addSeparator();
    // This item is not checkable and not in FFlagActions, so the indices in ShowFlags stay aligned
    // with SFlagViews.
    QAction *standard = FExtraMenu->addAction(QStringLiteral("&Режим отображения по умолчанию"));
    connect(standard, &QAction::triggered, this, [this] { FlagMenuItem(pfiDefault); });

    FExtraButton = new QToolButton(this);
    FExtraButton->setObjectName(QStringLiteral("ExtraButton"));
    FExtraButton->setText(QStringLiteral("Доп."));
    FExtraButton->setToolTip(QStringLiteral("Режим отображения и точность параметра"));
    FExtraButton->setIcon(KVToolIcon(mtiParams, QStyle::SP_FileDialogContentsView));
    FExtraButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FExtraButton->setMenu(FExtraMenu);
    // With an instant popup, a click on the button opens the menu at once.
    FExtraButton->setPopupMode(QToolButton::InstantPopup);
    ToolBar()->insertWidget(InfoAction(), FExtraButton);
}

// A linear search of SFlagViews. A bit that is not in the table, or a combination such as 3,
// returns nullptr.
QLabel *TfrmParamEdit::Indicator(quint32 ABit) const
{
    for (int i = 0; i < int(std::size(SFlagViews)); ++i) {
        if (SFlagViews[i].Bit == ABit)
            return FIndicators.at(i);
    }
    return nullptr;
}

QString TfrmParamEdit::BookKind() const
{
    return TKVParamBookData::Kind();
}

QString TfrmParamEdit::CardKind() const
{
    return KVParamCardKind();
}

bool TfrmParamEdit::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    // Both the element type's id and its database id have to match.
    if (ABookKind == TKVParamBookData::ElementTypeKind())
        return ElementTypeId() == AId && ElementTypeDBId() == ADBId;
    // A base parameter that is deleted takes the cards of the parameters
    // bound to it (as stored) along.
    if (ABookKind == TKVParamBookData::BaseParamKind())
        return FParam->BaseParamId() == AId && FParam->BaseParamDBId() == ADBId;
    // Every other book kind is left to the base card.
    return TfrmBookEdit::DependsOnRecord(ABookKind, ADBId, AId);
}

void TfrmParamEdit::NewRecord(quint32 ADBId, quint32 AId)
{
    // A fresh copy of the template each time, so values from a record shown before do not carry
    // over into the new one.
    FParam = std::make_unique<TKVParam>(*FTemplate);
    FParam->SetPKey(ADBId, AId);
}

TKVBookResult TfrmParamEdit::LoadRecord(quint32 ADBId, quint32 AId)
{
    // The record is read into the FParam the card already holds, and KVLoadParam's result is
    // passed on as it is.
    return KVLoadParam(Host().Dm(), ADBId, AId, *FParam);
}

void TfrmParamEdit::ShowRecord()
{
    // Besides filling the inputs, this resets the card's own state through SetUnit, ShowBaseParam
    // and SetFlags. The last of these ends with InputChanged.
    FNameEdit->setText(FParam->Name());
    FDescriptionEdit->setText(FParam->Description());
    FMinCheck->setChecked(FParam->UsageMinVal());
    FTypeCheck->setChecked(FParam->UsageTypeVal());
    FMaxCheck->setChecked(FParam->UsageMaxVal());
    // An absent value leaves its input empty.
    const auto show = [](TKVSiValueEdit *AEdit, bool APresent, double AValue) {
        if (APresent)
            AEdit->SetValue(AValue);
        else
            AEdit->clear();
    };
    // Presence follows the usage flag alone. For example, UsageMinVal false leaves the minimum
    // input empty whatever MinVal holds.
    show(FMinEdit, FParam->UsageMinVal(), FParam->MinVal());
    show(FTypeEdit, FParam->UsageTypeVal(), FParam->TypeVal());
    show(FMaxEdit, FParam->UsageMaxVal(), FParam->MaxVal());
    FTextValueEdit->setText(FParam->TextVal());
    FBoolBox->setCurrentIndex(BoolIndex(*FParam));
    SetUnit(FParam->UnitDBId(), FParam->UnitId(), FParam->UnitPrefix());
    FTestCondEdit->setText(FParam->TestCond());
    ShowBaseParam(FParam->BaseParamDBId(), FParam->BaseParamId(), FParam->BaseParamName());
    FUPIdEdit->setText(FParam->UPId());
    SetFlags(FParam->Flag());
}

void TfrmParamEdit::SetInputsReadOnly(bool AReadOnly)
{
    // Line edits become read only, so their text can still be selected. The other controls are
    // disabled.
    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{FNameEdit, FDescriptionEdit, FMinEdit, FTypeEdit,
                                                              FMaxEdit, FTextValueEdit, FTestCondEdit, FUPIdEdit})
        edit->setReadOnly(AReadOnly);
    for (QWidget *input : std::initializer_list<QWidget *>{FMinCheck, FTypeCheck, FMaxCheck, FBoolBox, FUnitButton,
                                                           FExtraButton})
        input->setEnabled(!AReadOnly);
    // This is the same rule as in ShowFlags: the base parameter button needs an editable card and
    // linking allowed.
    FBaseParamButton->setEnabled(!AReadOnly && !(FFlags & pfNoBaseParamLink));
}

void TfrmParamEdit::PresetNewName(const QString &ANewName)
{
    // A parameter based on a base parameter keeps that one's name.
    if (FParam->BaseParamId() != 0)
        return;
    // Selecting the preset name lets typing replace it at once.
    FNameEdit->setText(ANewName);
    FNameEdit->selectAll();
    FNameEdit->setFocus();
}

void TfrmParamEdit::SetFlags(quint32 AFlags)
{
    // FFlags is kept here, not in FParam, until TakeInputs.
    FFlags = AFlags;
    ShowFlags();
    InputChanged();
}

void TfrmParamEdit::ShowFlags()
{
    // While linking is forbidden, the base parameter input is disabled outright, whether or not
    // the card is read only.
    const bool linkAllowed = !(FFlags & pfNoBaseParamLink);
    FBaseParamEdit->setEnabled(linkAllowed);
    FBaseParamButton->setEnabled(linkAllowed && !ReadOnly());
    for (int i = 0; i < int(std::size(SFlagViews)); ++i) {
        const bool set = (FFlags & SFlagViews[i].Bit) != 0;
        // A cleared bit leaves its panel empty but keeps its fixed height and minimum width.
        FIndicators.at(i)->setText(set ? QLatin1String(SFlagViews[i].Indicator) : QString());
        FFlagActions.at(i)->setChecked(set);
    }
}

void TfrmParamEdit::FlagMenuItem(TKVParamFlagItem AItem)
{
    // The menu button is disabled on a read-only card anyway; this guard covers direct calls.
    if (ReadOnly())
        return;
    // Having a unit is passed in because the nominal's rule depends on it. Without a unit, the
    // focus moves to the unit input after the flags are applied.
    const bool hasUnit = FUnitId != 0;
    SetFlags(KVParamFlagsAfter(FFlags, AItem, hasUnit));
    if (AItem == pfiNominal && !hasUnit)
        FUnitEdit->setFocus();
}

void TfrmParamEdit::ChoosePrecision()
{
    if (ReadOnly())
        return;
    // An input that does not read gives 0.0, so the dialog still opens.
    const auto value = [](TKVSiValueEdit *AEdit) {
        const TKVSiValue read = AEdit->Value();
        return read.Ok ? read.Value : 0.0;
    };
    // The values are passed as maximum, typical, minimum, in that order. The checked states of the
    // minimum and maximum, the mode taken from the flag word and the unit prefix go along with
    // them.
    TfrmValPrec dialog(Host().Messages(), FMinCheck->isChecked(), FMaxCheck->isChecked(),
                       KVValPrecModeOfFlags(FFlags), value(FMaxEdit), value(FTypeEdit), value(FMinEdit), FUnitPrefix,
                       this);
    if (dialog.exec() == QDialog::Accepted)
        ApplyPrecision(dialog.Result(), dialog.Mode());
}

void TfrmParamEdit::ApplyPrecision(const TKVValPrecResult &AResult, TKVValPrecMode AMode)
{
    // The typical value is always set and checked. A minimum or maximum is touched only when the
    // result holds one.
    FTypeEdit->SetValue(AResult.TypeVal);
    FTypeCheck->setChecked(true);
    if (AResult.MinVal) {
        FMinEdit->SetValue(*AResult.MinVal);
        FMinCheck->setChecked(true);
    }
    if (AResult.MaxVal) {
        FMaxEdit->SetValue(*AResult.MaxVal);
        FMaxCheck->setChecked(true);
    }
    // The new mode is merged into FFlags, and SetFlags refreshes the indicators and calls
    // InputChanged.
    SetFlags(KVValPrecApplyMode(FFlags, AMode));
}

void TfrmParamEdit::SetUnit(quint32 AUnitDBId, quint32 AUnitId, const QString &APrefix)
{
    // A unit id of 0 means no unit, so the database id and the prefix are cleared with it. For
    // example, SetUnit(5, 0, "кОм") leaves 0, 0 and an empty prefix.
    FUnitDBId = AUnitId == 0 ? 0 : AUnitDBId;
    FUnitId = AUnitId;
    FUnitPrefix = AUnitId == 0 ? QString() : APrefix;
    FUnitEdit->setText(FUnitPrefix);
    // All three value inputs get the unit symbol, and they read typed values against it.
    for (TKVSiValueEdit *edit : {FMinEdit, FTypeEdit, FMaxEdit})
        edit->SetUnitSymbol(FUnitPrefix);
}

void TfrmParamEdit::CheckReference(quint32 AReferencedDBId)
{
    // A record not stored yet will belong to the open database.
    const quint32 owner = Id() != 0 ? DBId() : Host().Dm().GetCurrentDBId();
    // Only a warning is shown; the reference just taken stays on the card.
    if (!KVReferenceAllowed(owner, AReferencedDBId))
        Host().Messages().ShowMessage(KVParamText::InvalidReference(), mtWarning, mbOK);
}

void TfrmParamEdit::ChooseUnit()
{
    // On a read-only card the dialog never opens.
    if (!ReadOnly())
        TakeUnit(KVSelectUnit(Host(), FUnitDBId, FUnitId, this));
}

void TfrmParamEdit::TakeUnit(const TKVSelectedItemDBData &AChosen)
{
    // When Select is false the choice was cancelled and the card stays as it is.
    if (ReadOnly() || !AChosen.Select)
        return;
    SetUnit(AChosen.DBId, AChosen.Id, AChosen.Name);
    InputChanged();
    // The reference rule is checked after the unit is already set.
    CheckReference(AChosen.DBId);
}

void TfrmParamEdit::ClearUnit()
{
    if (ReadOnly())
        return;
    // SetUnit with id 0 empties the input and the unit symbols of the value inputs.
    SetUnit(0, 0, QString());
    // The nominal needs a unit.
    SetFlags(FFlags & ~quint32(pfNominal));
}

void TfrmParamEdit::ShowBaseParam(quint32 ADBId, quint32 AId, const QString &AName)
{
    // This only updates the fields and the input, and does not call InputChanged; its callers do
    // that when the change comes from an edit.
    FBaseParamDBId = AId == 0 ? 0 : ADBId;
    FBaseParamId = AId;
    FBaseParamName = AId == 0 ? QString() : AName;
    FBaseParamEdit->setText(FBaseParamName);
}

void TfrmParamEdit::ChooseBaseParam()
{
    // Both guards are needed, since Enter in eventFilter reaches this method even while linking is
    // forbidden.
    if (ReadOnly() || (FFlags & pfNoBaseParamLink))
        return;
    // The choice is limited to base parameters of the element type's class, and the current link
    // is passed to the dialog.
    const TKVSelectedItemDBData chosen = KVSelectBaseParam(Host(), ElementTypeClassDBId(), ElementTypeClassId(),
                                                           FBaseParamDBId, FBaseParamId, this);
    if (!chosen.Select)
        return;
    // SetBaseParam does the rest.
    SetBaseParam(chosen.DBId, chosen.Id, chosen.Name);
}

void TfrmParamEdit::SetBaseParam(quint32 ABaseParamDBId, quint32 ABaseParamId, const QString &AName)
{
    // The link changes even when its references fail to load; the UPID and the unit are replaced
    // only when KVLoadBaseParamRefs returns brDone.
    if (ReadOnly())
        return;
    ShowBaseParam(ABaseParamDBId, ABaseParamId, AName);
    InputChanged();
    TKVBaseParamRefs refs;
    if (KVLoadBaseParamRefs(Host().Dm(), ABaseParamDBId, ABaseParamId, refs) == brDone) {
        FUPIdEdit->setText(refs.UPId);
        SetUnit(refs.UnitDBId, refs.UnitId, refs.UnitPrefix);
        // A base parameter without a unit clears the nominal bit, because the nominal needs a
        // unit.
        if (refs.UnitId == 0)
            SetFlags(FFlags & ~quint32(pfNominal));
    }
    // The reference rule is checked after the link is already set.
    CheckReference(ABaseParamDBId);
}

void TfrmParamEdit::ClearBaseParam()
{
    // With no link there is nothing to clear, and InputChanged is not called.
    if (ReadOnly() || FBaseParamId == 0)
        return;
    // Removing the link leaves the UPID and the unit as they are.
    ShowBaseParam(0, 0, QString());
    InputChanged();
}

void TfrmParamEdit::UpperCaseUPId(const QString &AText)
{
    // Character by character, so that the text keeps its length and the
    // cursor its place.
    QString upper = AText;
    for (QChar &c : upper)
        c = c.toUpper();
    // Text already in upper case returns early. Without this, setText would run on every keystroke
    // and move the cursor.
    if (upper == AText)
        return;
    // setText puts the cursor at the end, so its place is saved and restored. For example, typing
    // "a" into "X|Y" gives "XA|Y".
    const int cursor = FUPIdEdit->cursorPosition();
    FUPIdEdit->setText(upper);
    FUPIdEdit->setCursorPosition(cursor);
}

bool TfrmParamEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Only key presses on the two read-only inputs are handled here.
    if ((AWatched == FUnitEdit || AWatched == FBaseParamEdit) && AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter with any modifier, such as Ctrl+Enter, passes on to the base card.
        if (enter && key->modifiers() == Qt::NoModifier) {
            if (AWatched == FUnitEdit)
                ChooseUnit();
            else
                ChooseBaseParam();
            // Returning true consumes the key, so the base card never sees it.
            return true;
        }
        // Del is consumed with any modifier.
        if (key->key() == Qt::Key_Delete) {
            if (AWatched == FUnitEdit)
                ClearUnit();
            else
                ClearBaseParam();
            return true;
        }
    }
    // Every other event goes to the base card.
    return TfrmBookEdit::eventFilter(AWatched, AEvent);
}

bool TfrmParamEdit::ReadValue(QCheckBox *ACheck, TKVSiValueEdit *AEdit, double &AValue)
{
    // The value is zeroed first, so an unused input gives 0.
    AValue = 0;
    // An unchecked input that is empty is simply not used.
    if (!ACheck->isChecked() && AEdit->text().trimmed().isEmpty())
        return true;
    // A checked but empty input still goes to the edit's own reader.
    return AEdit->ReadValue(Host().Messages(), AValue);
}

bool TfrmParamEdit::CheckInputs()
{
    // An empty or blank name only takes the focus; no message is shown here.
    if (FNameEdit->text().trimmed().isEmpty()) {
        FNameEdit->setFocus();
        return false;
    }
    double minValue = 0;
    double typeValue = 0;
    double maxValue = 0;
    // The reads stop at the first input that fails, so only that input's reason is shown.
    if (!ReadValue(FMinCheck, FMinEdit, minValue) || !ReadValue(FTypeCheck, FTypeEdit, typeValue)
        || !ReadValue(FMaxCheck, FMaxEdit, maxValue))
        return false;
    // A value in an unchecked input passes the read but is stored as absent. For example, an
    // unchecked minimum holding "10" gives nullopt.
    FMinValue = FMinCheck->isChecked() ? TKVOptionalNumber(minValue) : std::nullopt;
    FTypeValue = FTypeCheck->isChecked() ? TKVOptionalNumber(typeValue) : std::nullopt;
    FMaxValue = FMaxCheck->isChecked() ? TKVOptionalNumber(maxValue) : std::nullopt;
    return true;
}

void TfrmParamEdit::TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated)
{
    // A parameter that must not be bound loses its base parameter.
    if (FFlags & pfNoBaseParamLink)
        ShowBaseParam(0, 0, QString());
    // The unit and base parameter are written from the card's state, not from the inputs' text.
    FParam->UpdateUnitData(FUnitDBId, FUnitId, FUnitPrefix);
    FParam->UpdateBaseParamData(FBaseParamDBId, FBaseParamId, FBaseParamName);
    // Index 0, the empty item, leaves the optional value empty.
    TKVOptionalNumber boolValue;
    if (FBoolBox->currentIndex() == 1)
        boolValue = 1;
    else if (FBoolBox->currentIndex() == 2)
        boolValue = 0;
    // Only the UPID is trimmed. The replication time is carried over from FParam unchanged.
    FParam->UpdateData(FNameEdit->text(), FDescriptionEdit->text(), FMinValue, FTypeValue, FMaxValue,
                       FTextValueEdit->text(), boolValue, FTestCondEdit->text(), FUPIdEdit->text().trimmed(), FFlags,
                       ACreated, AUpdated, FParam->ReplDateTime());
}

bool TfrmParamEdit::UpdateData()
{
    return KVUpdateParam(Host().Dm(), *FParam);
}

bool TfrmParamEdit::InsertData()
{
    return KVInsertParam(Host().Dm(), *FParam);
}

void TfrmParamEdit::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // A card opened from here has no base parameter (0, 0) and belongs to this card's element
    // type.
    KVOpenParamCard(Host(), ADBId, AId, ACopy, 0, 0, ElementTypeDBId(), ElementTypeId());
}

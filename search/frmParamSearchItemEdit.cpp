/*
 * Edits one search condition: the base parameter, the search type and the value fields that type
 * needs. The search type combo box drives a stacked widget through PageOf, so only the fields of
 * the current type are shown, and on OK only those are read back. Init loads a condition into
 * FData and into the fields. SetBaseParam and ClearBaseParam keep FData's base parameter, the
 * shown name and the unit symbol of the number fields in step. CheckParamSearchData checks the
 * current page on a copy and writes it to FData only when every check passes; OkButtonClick
 * accepts only after that.
 */
#include "search/frmParamSearchItemEdit.h"

#include "books/BookHost.h"
#include "catalogue/CatalogueServices.h"
#include "catalogue/SiValueEdit.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "search/core/ParamSearchProfiles.h"
#include "widgets/frmButtonRow.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The captions of the search types, in the order of TKVParamSearchType.
QStringList SearchTypeCaptions()
{
    // The combo box index is cast straight to TKVParamSearchType in CheckParamSearchData and set
    // from it in Init, so a caption added or moved here must follow the enum's order.
    return {QStringLiteral("равно"),          QStringLiteral("больше или равно"), QStringLiteral("меньше или равно"),
            QStringLiteral("в диапазоне"),    QStringLiteral("текстовый поиск"),  QStringLiteral("логическое"),
            QStringLiteral("любое значение"), QStringLiteral("допускает значение"),
            QStringLiteral("диапазон пересекается с")};
}

// The values are the indexes of the pages in FPages, so they must follow the order in which the
// constructor adds the pages: single number, range, text, logic, then an empty page.
enum TPage { pgSingle, pgRange, pgText, pgLogic, pgNone };

// Any search type not listed here, including an index past the enum, falls to the empty page,
// which has no value to read.
TPage PageOf(int AType)
{
    switch (AType) {
    case pstNumeric:
    case pstGoENumeric:
    case pstLoENumeric:
    case pstAllowsValue:
        return pgSingle;
    case pstNumericInRange:
    case pstRangeOverlaps:
        return pgRange;
    case pstSubString:
        return pgText;
    case pstLogic:
        return pgLogic;
    default:
        return pgNone;
    }
}

} // namespace

TfrmParamSearchItemEdit::TfrmParamSearchItemEdit(TKVBookHost &AHost, QWidget *AParent)
    : QDialog(AParent),
      FHost(AHost),
      FBaseParamEdit(new QLineEdit(this)),
      FBaseParamButton(new QToolButton(this)),
      FSearchTypeBox(new QComboBox(this)),
      FPages(new QStackedWidget(this)),
      FValueEdit(new TKVSiValueEdit),
      FFromEdit(new TKVSiValueEdit),
      FToEdit(new TKVSiValueEdit),
      FTextEdit(new QLineEdit),
      FLogicBox(new QComboBox),
      FErrorLabel(new QLabel(this)),
      FButtons(new T_frmOkCancel(this))
{
    setObjectName(QStringLiteral("frmParamSearchItemEdit"));
    setWindowTitle(QStringLiteral("Условие поиска"));
    KVInstallHelpTopic(this, QStringLiteral("ElementParamSearch"));
    FButtons->SetHelpTopic(QStringLiteral("ElementParamSearch"));

    FBaseParamEdit->setObjectName(QStringLiteral("BaseParamEdit"));
    FBaseParamEdit->setReadOnly(true);
    FBaseParamEdit->setMinimumWidth(260);
    // Watched by eventFilter so that Delete clears the base parameter; clearing it is the only
    // edit this read-only field allows.
    FBaseParamEdit->installEventFilter(this);
    FBaseParamButton->setText(QStringLiteral("..."));
    FBaseParamButton->setToolTip(QStringLiteral("Выбрать базовый параметр"));
    FSearchTypeBox->setObjectName(QStringLiteral("SearchTypeBox"));
    FSearchTypeBox->addItems(SearchTypeCaptions());
    FValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    FFromEdit->setObjectName(QStringLiteral("FromEdit"));
    FToEdit->setObjectName(QStringLiteral("ToEdit"));
    FValueEdit->SetRule(KVValueRule(QStringLiteral("Значение")));
    FFromEdit->SetRule(KVValueRule(QStringLiteral("Значение от")));
    FToEdit->SetRule(KVValueRule(QStringLiteral("Значение до")));
    FTextEdit->setObjectName(QStringLiteral("TextEdit"));
    FTextEdit->setMaxLength(128);
    FLogicBox->setObjectName(QStringLiteral("LogicBox"));
    FLogicBox->addItems({QStringLiteral("Да"), QStringLiteral("Нет")});
    FErrorLabel->setObjectName(QStringLiteral("ErrorLabel"));
    FErrorLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    FErrorLabel->setWordWrap(true);

    // A number field with the base parameter's unit beside it: the values
    // are read in that unit, whatever unit a part stores its value in.
    const auto withUnit = [this](TKVSiValueEdit *AEdit) {
        auto *label = new QLabel;
        label->setObjectName(AEdit->objectName() + QStringLiteral("Unit"));
        // Wide enough for a three-letter unit symbol, so the number field keeps its width as the
        // symbol changes from one base parameter to another.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("мкФ")) + 4);
        // Kept so that SetBaseParam and ClearBaseParam can change every unit label at once.
        FUnitLabels.push_back(label);
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(AEdit, 1);
        row->addWidget(label);
        return row;
    };
    // The two builders differ only in whether a field is a widget or a layout. Each appends one
    // page to FPages, so the order of the calls below fixes the page indexes that PageOf returns.
    const auto page = [this](const QString &ACaption, QWidget *AField, const QString &ACaption2 = QString(),
                             QWidget *AField2 = nullptr) {
        auto *widget = new QWidget;
        auto *form = new QFormLayout(widget);
        form->setContentsMargins(0, 0, 0, 0);
        form->addRow(ACaption, AField);
        if (AField2)
            form->addRow(ACaption2, AField2);
        FPages->addWidget(widget);
    };
    const auto numberPage = [this](const QString &ACaption, QLayout *AField, const QString &ACaption2 = QString(),
                                   QLayout *AField2 = nullptr) {
        auto *widget = new QWidget;
        auto *form = new QFormLayout(widget);
        form->setContentsMargins(0, 0, 0, 0);
        form->addRow(ACaption, AField);
        if (AField2)
            form->addRow(ACaption2, AField2);
        FPages->addWidget(widget);
    };
    // Added in TPage order: pgSingle, pgRange, pgText and pgLogic; the bare widget added last is
    // the pgNone page. The page fields were made without a parent and are reparented here.
    numberPage(QStringLiteral("Значение"), withUnit(FValueEdit));
    numberPage(QStringLiteral("от"), withUnit(FFromEdit), QStringLiteral("до"), withUnit(FToEdit));
    page(QStringLiteral("Текст"), FTextEdit);
    page(QStringLiteral("Значение"), FLogicBox);
    FPages->addWidget(new QWidget);

    auto *baseRow = new QHBoxLayout;
    baseRow->setSpacing(4);
    baseRow->addWidget(FBaseParamEdit, 1);
    baseRow->addWidget(FBaseParamButton);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Базовый параметр"), baseRow);
    fields->addRow(QStringLiteral("Тип поиска"), FSearchTypeBox);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(FPages);
    layout->addWidget(FErrorLabel);
    layout->addStretch(1);
    layout->addWidget(FButtons);
    // Stays hidden until a refused check gives it a message.
    FErrorLabel->hide();

    // Every change of type switches the page and drops any error message left over from the
    // previous type.
    connect(FSearchTypeBox, &QComboBox::currentIndexChanged, this, [this] { ShowPage(); });
    connect(FBaseParamButton, &QToolButton::clicked, this, &TfrmParamSearchItemEdit::SelectBaseParamClick);
    connect(FButtons, &T_frmButtonRow::AcceptClicked, this, &TfrmParamSearchItemEdit::OkButtonClick);
    connect(FButtons, &T_frmButtonRow::CancelClicked, this, &QDialog::reject);
    // The single number and the start of a range are one value while typed.
    connect(FValueEdit, &QLineEdit::textEdited, FFromEdit, &QLineEdit::setText);
    // textEdited is emitted only when the user types, not on setText, so these two connections do
    // not feed each other in a loop.
    connect(FFromEdit, &QLineEdit::textEdited, FValueEdit, &QLineEdit::setText);
    // Shows the page of the first search type until Init sets one.
    ShowPage();
}

// FData is reset before it is filled, so nothing of a previous condition survives. The base
// parameter goes only through SetBaseParam or ClearBaseParam, which keep the unit symbol in step.
// A base parameter ID of 0 means none, whatever ABaseParamDBId holds.
void TfrmParamSearchItemEdit::Init(quint32 APSClassDBId, quint32 APSClassId, quint32 ABaseParamDBId,
                                   quint32 ABaseParamId, const QString &ABaseParamName, const QString &AUPID,
                                   bool ASearchOnUPID, TKVParamSearchType ASearchType, double AFloat1Val,
                                   double AFloat2Val, const QString &AStrVal, bool ALogicVal, bool ASearchAnyVal)
{
    FPSClassDBId = APSClassDBId;
    FPSClassId = APSClassId;
    FData = TKVParamSearchData();
    FData.UPID = AUPID;
    FData.SearchOnUPID = ASearchOnUPID;
    FData.SearchType = ASearchType;
    FData.Float1Val = AFloat1Val;
    FData.Float2Val = AFloat2Val;
    FData.StrVal = AStrVal;
    FData.LogicVal = ALogicVal;
    FData.SearchAnyVal = ASearchAnyVal;
    if (ABaseParamId != 0)
        SetBaseParam(ABaseParamDBId, ABaseParamId, ABaseParamName);
    else
        ClearBaseParam();
    FSearchTypeBox->setCurrentIndex(int(ASearchType));
    FValueEdit->SetValue(AFloat1Val);
    // The range start is seeded with the same value as the single number, in line with the link
    // between those two fields while typing.
    FFromEdit->SetValue(AFloat1Val);
    FToEdit->SetValue(AFloat2Val);
    FTextEdit->setText(AStrVal);
    // Index 0 is "Да", so true selects it.
    FLogicBox->setCurrentIndex(ALogicVal ? 0 : 1);
    // Called directly because setCurrentIndex emits no change signal when the index is already the
    // one set.
    ShowPage();
}

void TfrmParamSearchItemEdit::SetBaseParam(quint32 ADBId, quint32 AId, const QString &AName)
{
    FData.BaseParamDBId = ADBId;
    FData.BaseParamId = AId;
    FBaseParamName = AName;
    FBaseParamEdit->setText(AName);
    QString symbol;
    // Without a database connection the symbol stays empty, and the fields and labels show no
    // unit.
    if (FHost.Dm().GetDBConnected())
        FHost.Dm().MainWork().Read(
            [&](TKVWork &AWork) { symbol = KVReadBaseParamUnitSymbol(AWork, ADBId, AId); });
    for (TKVSiValueEdit *edit : {FValueEdit, FFromEdit, FToEdit})
        edit->SetUnitSymbol(symbol);
    for (QLabel *label : FUnitLabels)
        label->setText(symbol);
}

void TfrmParamSearchItemEdit::ClearBaseParam()
{
    FData.BaseParamDBId = 0;
    FData.BaseParamId = 0;
    FBaseParamName.clear();
    FBaseParamEdit->clear();
    for (TKVSiValueEdit *edit : {FValueEdit, FFromEdit, FToEdit})
        edit->SetUnitSymbol(QString());
    for (QLabel *label : FUnitLabels)
        label->clear();
}

void TfrmParamSearchItemEdit::ShowPage()
{
    FPages->setCurrentIndex(PageOf(FSearchTypeBox->currentIndex()));
    FErrorLabel->hide();
}

void TfrmParamSearchItemEdit::SelectBaseParamClick()
{
    const auto &select = KVCatalogueServices().SelectBaseParam;
    // The selector is a registered service entry; when none is set, the button does nothing.
    if (!select)
        return;
    // Passes the searched class and the current base parameter to the selector; a cancelled choice
    // leaves everything as it was.
    const TKVSelectedItemDBData chosen =
        select(FHost, FPSClassDBId, FPSClassId, FData.BaseParamDBId, FData.BaseParamId, this);
    if (chosen.Select)
        SetBaseParam(chosen.DBId, chosen.Id, chosen.Name);
}

// Always returns false, so a check can end with "return Refuse(...)". An empty text hides the
// label and leaves only the focus to point at the fault, as for a missing base parameter or a
// range whose ends are out of order.
bool TfrmParamSearchItemEdit::Refuse(QWidget *AField, const QString &AText)
{
    if (AText.isEmpty()) {
        FErrorLabel->hide();
    } else {
        FErrorLabel->setText(AText);
        FErrorLabel->show();
    }
    AField->setFocus();
    return false;
}

bool TfrmParamSearchItemEdit::CheckParamSearchData()
{
    // No base parameter: the condition is refused with no message, and the focus goes to that
    // field.
    if (FData.BaseParamId == 0)
        return Refuse(FBaseParamEdit, QString());
    const TKVParamSearchType type = TKVParamSearchType(FSearchTypeBox->currentIndex());
    // Works on a copy, so a refused check leaves FData as it was. Only the fields of the current
    // page are written; the others keep what Init gave them.
    TKVParamSearchData data = FData;
    data.SearchType = type;
    switch (PageOf(type)) {
    case pgSingle: {
        const TKVSiValue value = FValueEdit->Value();
        if (!value.Ok)
            return Refuse(FValueEdit, value.Error);
        data.Float1Val = value.Value;
        break;
    }
    case pgRange: {
        const TKVSiValue from = FFromEdit->Value();
        if (!from.Ok)
            return Refuse(FFromEdit, from.Error);
        const TKVSiValue to = FToEdit->Value();
        if (!to.Ok)
            return Refuse(FToEdit, to.Error);
        // The range must strictly increase. For example, from 10 and to 10 is refused with the
        // focus on the "от" field, while from 10 and to 20 is taken.
        if (!(from.Value < to.Value))
            return Refuse(FFromEdit, QString());
        data.Float1Val = from.Value;
        data.Float2Val = to.Value;
        break;
    }
    case pgText:
        // Text made only of spaces is refused, but the text kept is the one as typed, not trimmed.
        if (FTextEdit->text().trimmed().isEmpty())
            return Refuse(FTextEdit, QString());
        data.StrVal = FTextEdit->text();
        break;
    case pgLogic:
        // Index 0 is "Да", so it reads as true.
        data.LogicVal = FLogicBox->currentIndex() == 0;
        break;
    case pgNone:
        // This page has no value to read, so the condition is marked as matching any value.
        data.SearchAnyVal = true;
        break;
    }
    FData = data;
    FErrorLabel->hide();
    return true;
}

void TfrmParamSearchItemEdit::OkButtonClick()
{
    // On a refusal the dialog stays open, with the focus on the field at fault.
    if (CheckParamSearchData())
        accept();
}

bool TfrmParamSearchItemEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Delete in the base parameter field clears it. The event is consumed, so the field itself
    // never sees the key.
    if (AWatched == FBaseParamEdit && AEvent->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Delete) {
        ClearBaseParam();
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

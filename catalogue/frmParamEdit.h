#pragma once

#include "books/frmBookEdit.h"
#include "catalogue/core/ParamBook.h"
#include "catalogue/core/ValuePrecision.h"
#include "model/ElementTypeRecords.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TKVSiValueEdit;

// The card of a parameter of an element type: name (at most 128
// characters), description (255), the minimum, typical and maximum values
// each with the check box that says whether it is stored, the text value,
// the logical value, the six indicators of the flag word, the unit, the
// conditions of measurement, the base parameter and the UPID (16, upper
// case as typed). The menu "Доп." of the tool bar changes the flag word
// (SetFlags) and opens the precision dialog.
//
// The value inputs take engineering prefixes and units ("4k7", "100n",
// "10 мкФ") read against the parameter's unit; a text that does not read as
// a number keeps the card from saving and says why. Typing a value greater
// than 0 checks its check box.
class TfrmParamEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    // ATemplate is the record a new parameter starts from (KVLoadNewParam:
    // its element type, and the base parameter it is based on); a stored
    // parameter or a copy takes the element type it is read with.
    TfrmParamEdit(TKVBookHost &AHost, std::unique_ptr<TKVParam> ATemplate, QWidget *AParent = nullptr);
    ~TfrmParamEdit() override;

    quint32 DBId() const override { return FParam->DBId(); }
    quint32 Id() const override { return FParam->Id(); }
    quint32 ElementTypeDBId() const { return FParam->ElementTypeDBId(); }
    quint32 ElementTypeId() const { return FParam->ElementTypeId(); }
    quint32 ElementTypeClassDBId() const { return FParam->ElementTypeClassDBId(); }
    quint32 ElementTypeClassId() const { return FParam->ElementTypeClassId(); }
    // The unit and base parameter shown on the card (taken on saving).
    quint32 UnitDBId() const { return FUnitDBId; }
    quint32 UnitId() const { return FUnitId; }
    quint32 BaseParamDBId() const { return FBaseParamDBId; }
    quint32 BaseParamId() const { return FBaseParamId; }
    const TKVParam &Param() const { return *FParam; }
    quint32 Flags() const { return FFlags; }

    // Keeps the flag word, disables the base parameter input while bit 4 is
    // set, shows the indicators and checks the menu items, and marks the
    // card modified.
    void SetFlags(quint32 AFlags);
    // An item of "Доп." other than the precision; "&Использовать параметр
    // как номинал" without a unit clears bit 8 and moves the focus to the
    // unit.
    void FlagMenuItem(TKVParamFlagItem AItem);
    // "&Указать точность параметра": the precision dialog on the card's
    // values, then ApplyPrecision on OK.
    void ChoosePrecision();
    // What the precision dialog's OK gives the card: the typical value set
    // and checked, a minimum or maximum produced set and checked (the others
    // left as they were), and the mode into the flag word.
    void ApplyPrecision(const TKVValPrecResult &AResult, TKVValPrecMode AMode);

    // The unit select dialog, then the reference rule ("Недопустимый
    // базовый объект"; the choice stays). Del on the unit clears it and bit 8.
    void ChooseUnit();
    void ClearUnit();
    // The base parameter select dialog of the element type's class; the
    // chosen one becomes the link, its UPID and unit (or none) replace the
    // card's. SetBaseParam does the same for a given base parameter.
    void ChooseBaseParam();
    void SetBaseParam(quint32 ABaseParamDBId, quint32 ABaseParamId, const QString &AName);
    void ClearBaseParam();

    QLineEdit *NameEdit() const { return FNameEdit; }
    QLineEdit *DescriptionEdit() const { return FDescriptionEdit; }
    QCheckBox *MinCheck() const { return FMinCheck; }
    QCheckBox *TypeCheck() const { return FTypeCheck; }
    QCheckBox *MaxCheck() const { return FMaxCheck; }
    TKVSiValueEdit *MinEdit() const { return FMinEdit; }
    TKVSiValueEdit *TypeEdit() const { return FTypeEdit; }
    TKVSiValueEdit *MaxEdit() const { return FMaxEdit; }
    QLineEdit *TextValueEdit() const { return FTextValueEdit; }
    QComboBox *BoolBox() const { return FBoolBox; }
    // The indicator of a flag bit (1, 2, 4, 8, 16 or 32).
    QLabel *Indicator(quint32 ABit) const;
    QLineEdit *UnitEdit() const { return FUnitEdit; }
    QToolButton *UnitButton() const { return FUnitButton; }
    QLineEdit *TestCondEdit() const { return FTestCondEdit; }
    QLineEdit *BaseParamEdit() const { return FBaseParamEdit; }
    QToolButton *BaseParamButton() const { return FBaseParamButton; }
    QLineEdit *UPIdEdit() const { return FUPIdEdit; }
    QToolButton *ExtraButton() const { return FExtraButton; }
    QMenu *ExtraMenu() const { return FExtraMenu; }

    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardParam"); }
    QString NewCardName() const override { return KVParamText::NewParamName(); }
    QString RecordTable() const override { return QStringLiteral("T_PARAM"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override { return FParam->Name(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FParam->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CreateExtraMenu();
    // The indicators, the menu's check marks and the base parameter input
    // as the flag word says.
    void ShowFlags();
    void SetUnit(quint32 AUnitDBId, quint32 AUnitId, const QString &APrefix);
    void ShowBaseParam(quint32 ADBId, quint32 AId, const QString &AName);
    void CheckReference(quint32 AReferencedDBId);
    // Takes a chosen unit (the select dialog's or a typed one).
    void TakeUnit(const TKVSelectedItemDBData &AChosen);
    void UpperCaseUPId(const QString &AText);
    // Reads a value input that is checked or holds text; false (the reason
    // shown, the input focused) when it does not read as a number.
    bool ReadValue(QCheckBox *ACheck, TKVSiValueEdit *AEdit, double &AValue);

    // The new record the card starts from: the element type's names and,
    // when based on a base parameter, its link, name, description, UPID and
    // unit.
    std::unique_ptr<TKVParam> FTemplate;
    std::unique_ptr<TKVParam> FParam;
    quint32 FFlags = 0;
    quint32 FUnitDBId = 0;
    quint32 FUnitId = 0;
    QString FUnitPrefix;
    quint32 FBaseParamDBId = 0;
    quint32 FBaseParamId = 0;
    QString FBaseParamName;
    // Values read by CheckInputs for TakeInputs.
    TKVOptionalNumber FMinValue, FTypeValue, FMaxValue;

    QLineEdit *FNameEdit;
    QLineEdit *FDescriptionEdit;
    QCheckBox *FMinCheck;
    QCheckBox *FTypeCheck;
    QCheckBox *FMaxCheck;
    TKVSiValueEdit *FMinEdit;
    TKVSiValueEdit *FTypeEdit;
    TKVSiValueEdit *FMaxEdit;
    QLineEdit *FTextValueEdit;
    QComboBox *FBoolBox;
    QList<QLabel *> FIndicators;
    QLineEdit *FUnitEdit;
    QToolButton *FUnitButton;
    QLineEdit *FTestCondEdit;
    QLineEdit *FBaseParamEdit;
    QToolButton *FBaseParamButton;
    QLineEdit *FUPIdEdit;
    QToolButton *FExtraButton = nullptr;
    QMenu *FExtraMenu = nullptr;
    QList<QAction *> FFlagActions;
};

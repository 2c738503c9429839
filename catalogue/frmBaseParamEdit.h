#pragma once

#include "books/frmBookEdit.h"
#include "catalogue/core/BaseParamBook.h"
#include "model/CatalogueRecords.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;

// The card of a base parameter: name (at most 128 characters), description
// (255), the select value type, the unit (chosen in the units book's select
// dialog; Enter on the field chooses, Del clears), the class (read only) and
// the UPID (at most 16 characters, upper case as typed). Saving a stored
// base parameter carries a changed unit or UPID into the bound parameters
// as the options say (KVUpdateBaseParam).
class TfrmBaseParamEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    // AClassDBId, AClassId and AClassName: the class of a new base
    // parameter; a stored one or a copy takes the class it is read with.
    TfrmBaseParamEdit(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId, const QString &AClassName,
                      QWidget *AParent = nullptr);
    ~TfrmBaseParamEdit() override;

    quint32 DBId() const override { return FBaseParam->DBId(); }
    quint32 Id() const override { return FBaseParam->Id(); }
    const TKVBaseParam &BaseParam() const { return *FBaseParam; }
    // The unit and UPID the save compares against.
    const TKVBaseParamStoredRefs &Stored() const { return FStored; }

    // Chooses the unit in the units select dialog; then the reference rule
    // is applied ("Недопустимый базовый объект"; the choice stays).
    void ChooseUnit();
    void ClearUnit();

    QLineEdit *NameEdit() const { return FNameEdit; }
    QLineEdit *DescriptionEdit() const { return FDescriptionEdit; }
    QComboBox *SelectValueTypeBox() const { return FSelectValueTypeBox; }
    QLineEdit *UnitEdit() const { return FUnitEdit; }
    QToolButton *UnitButton() const { return FUnitButton; }
    QLineEdit *ClassEdit() const { return FClassEdit; }
    QLineEdit *UPIdEdit() const { return FUPIdEdit; }

    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;

    static QString NewBaseParamName() { return QStringLiteral("Новый базовый параметр"); }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardBaseParam"); }
    QString NewCardName() const override { return NewBaseParamName(); }
    QString RecordTable() const override { return QStringLiteral("T_BASE_PARAM"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override { return FBaseParam->Name(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FBaseParam->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // Takes a chosen unit (the select dialog's or a typed one).
    void TakeUnit(const TKVSelectedItemDBData &AChosen);
    void SetUnit(quint32 AUnitDBId, quint32 AUnitId, const QString &APrefix);
    void UpperCaseUPId(const QString &AText);

    quint32 FClassDBId;
    quint32 FClassId;
    QString FClassName;
    std::unique_ptr<TKVBaseParam> FBaseParam;
    TKVBaseParamStoredRefs FStored;
    // The unit shown on the card, taken by the record on saving.
    quint32 FUnitDBId = 0;
    quint32 FUnitId = 0;
    QString FUnitPrefix;

    QLineEdit *FNameEdit;
    QLineEdit *FDescriptionEdit;
    QComboBox *FSelectValueTypeBox;
    QLineEdit *FUnitEdit;
    QToolButton *FUnitButton;
    QLineEdit *FClassEdit;
    QLineEdit *FUPIdEdit;
};

#pragma once

#include "books/frmBookEdit.h"
#include "model/CatalogueRecords.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;

// The card of an analogue statement: the primary element type and the
// analogue, each picked through its class (read-only inputs with a choose
// button; Enter chooses, Del clears), the four similarity grades and the
// remark (at most 255 characters).
//
// The two sides never hold the same element type: choosing on one side the
// element type the other side holds clears this side and gives it the
// focus. Choosing a class clears the element type of that side.
class TfrmElementAnalogEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    enum TSide : int { sdPrimary, sdAnalog };

    // The primary and analogue element types of a new statement (0, 0:
    // none); a stored statement or a copy takes those it is read with.
    TfrmElementAnalogEdit(TKVBookHost &AHost, quint32 APrimaryElementTypeDBId, quint32 APrimaryElementTypeId,
                          quint32 AAnalogElementTypeDBId, quint32 AAnalogElementTypeId, QWidget *AParent = nullptr);
    ~TfrmElementAnalogEdit() override;

    quint32 DBId() const override { return FElementAnalog->DBId(); }
    quint32 Id() const override { return FElementAnalog->Id(); }
    const TKVElementAnalog &ElementAnalog() const { return *FElementAnalog; }
    quint32 PrimaryElementTypeDBId() const { return FElementAnalog->PrimaryElementTypeDBId(); }
    quint32 PrimaryElementTypeId() const { return FElementAnalog->PrimaryElementTypeId(); }
    quint32 PrimaryElementTypeClassDBId() const { return FElementAnalog->PrimaryElementTypeClassDBId(); }
    quint32 PrimaryElementTypeClassId() const { return FElementAnalog->PrimaryElementTypeClassId(); }
    quint32 AnalogElementTypeDBId() const { return FElementAnalog->AnalogElementTypeDBId(); }
    quint32 AnalogElementTypeId() const { return FElementAnalog->AnalogElementTypeId(); }
    quint32 AnalogElementTypeClassDBId() const { return FElementAnalog->AnalogElementTypeClassDBId(); }
    quint32 AnalogElementTypeClassId() const { return FElementAnalog->AnalogElementTypeClassId(); }

    // The class select dialog for the side (its class preselected); a chosen
    // class clears the side's element type. Then the reference rule is
    // applied ("Недопустимый базовый объект"; the choice stays).
    void ChooseClass(TSide ASide);
    // Without a class on the side the focus goes to its class input;
    // otherwise the element type select dialog of that class. The element
    // type the other side holds clears this side instead.
    void ChooseElementType(TSide ASide);
    // Del: the class input clears class and element type, the type input
    // the element type.
    void ClearClass(TSide ASide);
    void ClearElementType(TSide ASide);

    QLineEdit *ClassEdit(TSide ASide) const { return FSides[ASide].ClassEdit; }
    QToolButton *ClassButton(TSide ASide) const { return FSides[ASide].ClassButton; }
    QLineEdit *TypeEdit(TSide ASide) const { return FSides[ASide].TypeEdit; }
    QToolButton *TypeButton(TSide ASide) const { return FSides[ASide].TypeButton; }
    QComboBox *FunctionalBox() const { return FFunctionalBox; }
    QComboBox *FeaturesBox() const { return FFeaturesBox; }
    QComboBox *CaseBox() const { return FCaseBox; }
    QComboBox *PinoutBox() const { return FPinoutBox; }
    QLineEdit *TextEdit() const { return FTextEdit; }

    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;

    static QString NewElementAnalogName() { return QStringLiteral("Новый аналог"); }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardElementAnalog"); }
    QString NewCardName() const override { return NewElementAnalogName(); }
    QString RecordTable() const override { return QStringLiteral("T_ELEMENT_ANALOG"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override { return FElementAnalog->PrimaryElementTypeName(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FElementAnalog->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    struct TSideInputs
    {
        QLineEdit *ClassEdit = nullptr;
        QToolButton *ClassButton = nullptr;
        QLineEdit *TypeEdit = nullptr;
        QToolButton *TypeButton = nullptr;
    };
    quint32 ClassDBIdOf(TSide ASide) const;
    quint32 ClassIdOf(TSide ASide) const;
    quint32 TypeDBIdOf(TSide ASide) const;
    quint32 TypeIdOf(TSide ASide) const;
    void SetClass(TSide ASide, quint32 ADBId, quint32 AId, const QString &AName);
    void SetElementType(TSide ASide, quint32 ADBId, quint32 AId, const QString &AName);
    // The reference rule between the statement and AObjectDBId.
    void CheckReference(quint32 AObjectDBId);

    quint32 FInitPrimaryDBId;
    quint32 FInitPrimaryId;
    quint32 FInitAnalogDBId;
    quint32 FInitAnalogId;
    std::unique_ptr<TKVElementAnalog> FElementAnalog;

    TSideInputs FSides[2];
    QComboBox *FFunctionalBox;
    QComboBox *FFeaturesBox;
    QComboBox *FCaseBox;
    QComboBox *FPinoutBox;
    QLineEdit *FTextEdit;
};

#pragma once

#include "books/frmBookEdit.h"
#include "model/CatalogueRecords.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;

// The card of a class: name (at most 128 characters, must not be empty),
// description (255), the parent class ("Базовый класс", chosen in the
// classes select dialog, which leaves out this class and its descendants;
// Enter on the field chooses, Del clears it) and the class icon (a
// drop-down of every icon of the class image list with its description
// from the user's list; Del clears it).
//
// A stored icon number the image list does not have shows no icon and is
// saved back unchanged unless the user picks or clears one.
class TfrmClassEdit : public TfrmBookEdit
{
    Q_OBJECT
public:
    explicit TfrmClassEdit(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmClassEdit() override;

    quint32 DBId() const override { return FClass->DBId(); }
    quint32 Id() const override { return FClass->Id(); }
    const TKVClass &Class() const { return *FClass; }

    // The parent and the icon as the inputs hold them now.
    quint32 ParentDBId() const { return FParentDBId; }
    quint32 ParentId() const { return FParentId; }
    qint32 IconId() const { return FIconId; }

    // Chooses the parent in the select dialog (Enter on the field, the
    // button); warns "Недопустимый базовый объект" when the class may not
    // refer to the chosen one, and keeps the choice.
    void ChooseParent();
    void ClearParent();
    void ClearIcon();

    QLineEdit *NameEdit() const { return FNameEdit; }
    QLineEdit *DescriptionEdit() const { return FDescriptionEdit; }
    QLineEdit *ParentEdit() const { return FParentEdit; }
    QToolButton *ChooseParentButton() const { return FChooseParentButton; }
    QComboBox *IconBox() const { return FIconBox; }

    static QString NewClassName() { return QStringLiteral("Новый класс"); }

protected:
    QString BookKind() const override;
    QString CardKind() const override;
    QString CardHelpTopic() const override { return QStringLiteral("CardClass"); }
    QString NewCardName() const override { return NewClassName(); }
    QString RecordTable() const override { return QStringLiteral("T_CLASS"); }
    void NewRecord(quint32 ADBId, quint32 AId) override;
    TKVBookResult LoadRecord(quint32 ADBId, quint32 AId) override;
    QString RecordCardName() const override { return FClass->Name(); }
    void ShowRecord() override;
    void SetInputsReadOnly(bool AReadOnly) override;
    void PresetNewName(const QString &ANewName) override;
    bool CheckInputs() override;
    void TakeInputs(const QDateTime &ACreated, const QDateTime &AUpdated) override;
    QDateTime RecordCreated() const override { return FClass->CreateDateTime(); }
    bool UpdateData() override;
    bool InsertData() override;
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void FillIcons();
    void ShowIcon();

    std::unique_ptr<TKVClass> FClass;
    quint32 FParentDBId = 0;
    quint32 FParentId = 0;
    QString FParentName;
    qint32 FIconId = -1;
    bool FShowing = false;

    QLineEdit *FNameEdit;
    QLineEdit *FDescriptionEdit;
    QLineEdit *FParentEdit;
    QToolButton *FChooseParentButton;
    QComboBox *FIconBox;
};

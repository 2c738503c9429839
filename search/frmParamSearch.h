#pragma once

#include "books/core/BookTypes.h"
#include "search/core/ParamSearchProfiles.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TKVBookHost;
class TfrmParamSearchItemEdit;

// "Параметрический поиск по классу": the class (with its subclasses or not),
// how the conditions combine, the conditions (one per base parameter) and
// the stored search profiles. Closing with "Поиск" leaves the conditions for
// BuildParamSearchList. A stored condition whose base parameter is gone is
// shown as "(параметр удален)" under a note, and left out of the search and
// of what is saved.
class TfrmParamSearch : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmParamSearch(TKVBookHost &AHost, QWidget *AParent = nullptr);
    ~TfrmParamSearch() override;

    // The dialogs the window asks through; tests answer them.
    // The profile name (preset in AName); false when cancelled.
    std::function<bool(QString &AName)> AskProfileName;
    // The profile to overwrite out of ANames; false when cancelled.
    std::function<bool(const QStringList &ANames, int &AIndex)> ChooseProfile;
    // Runs the condition editor, already initialised; true on OK.
    std::function<bool(TfrmParamSearchItemEdit &AEdit)> RunItemEdit;

    // The conditions as the result window takes them: class key, union and
    // a copy of every row's condition in row order (rows of a missing base
    // parameter left out). Null while a built list is still held (see
    // ReleaseParamSearchList).
    const TKVParamSearchList *BuildParamSearchList();
    void ReleaseParamSearchList() { FBuiltList.reset(); }

    void SetPSClass(quint32 ADBId, quint32 AId, const QString &AName);
    // The class the dialog opens on: its name is read; a class that is not
    // there (or ID 0) leaves the dialog without a class.
    void PresetClass(quint32 ADBId, quint32 AId);
    quint32 PSClassDBId() const { return FPSClassDBId; }
    quint32 PSClassId() const { return FPSClassId; }
    quint32 PSProfileId() const { return FPSProfileId; }
    // The profile the conditions were loaded from or last saved into (0:
    // none); changing a condition keeps it, another class or its deletion
    // drops it. "Со&хр. в БД" saves into it.
    quint32 LoadedProfileId() const { return FLoadedProfileId; }
    const QVector<TKVPSProfileName> &Profiles() const { return FProfiles; }
    int ConditionCount() const { return int(FRows.size()); }
    const TKVPSCondition &Condition(int AIndex) const { return FRows[AIndex]; }
    QStringList ConditionTexts(int AIndex) const;
    // The rows whose base parameter no longer exists.
    int MissingConditionCount() const;

    // A condition as the editor gives it: replaces the row of its base
    // parameter (after the question) or is appended. AEditedRow is the row
    // being changed, -1 for a new condition.
    void PutCondition(const TKVParamSearchData &AData, const QString &ABaseParamName, int AEditedRow);

    QComboBox *UnionBox() const { return FUnionBox; }
    QComboBox *ProfileBox() const { return FProfileBox; }
    QTreeWidget *ConditionView() const { return FConditionView; }
    QLineEdit *ClassEdit() const { return FClassEdit; }
    QCheckBox *SubclassesBox() const { return FSubclassesBox; }
    QLabel *MissingNote() const { return FMissingNote; }
    QPushButton *Button(const QString &AObjectName) const;

public slots:
    void SelectClassClick();
    void AddClick();
    void EditClick();
    void DeleteClick();
    // Into the loaded profile (LoadedProfileId), without a question;
    // without one as SaveProfileAsClick.
    void SaveProfileClick();
    // A new profile, or one chosen to be overwritten.
    void SaveProfileAsClick();
    void DeleteProfileClick();
    void RenameProfileClick();
    void SearchClick();
    void LoadProfile(int AComboIndex);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void ReadProfiles();
    void ClearClass();
    bool ConfirmDropConditions();
    void ClearProfileSelection();
    void FillRow(int ARow);
    void RemoveRow(int ARow);
    void ClearRows();
    void UpdateButtons();
    bool ReadOnly() const;
    bool RunEditor(int ARow);
    QVector<TKVParamSearchData> RowData() const;
    TKVParamSearchUnion CurrentUnion() const;
    void SelectProfileIndex(int AIndex);
    void OverwriteProfile(int AIndex);
    void UpdateMissingNote();

    TKVBookHost &FHost;
    quint32 FPSClassDBId = 0;
    quint32 FPSClassId = 0;
    QString FPSClassName;
    quint32 FPSProfileId = 0;
    quint32 FLoadedProfileId = 0;
    bool FLoading = false;
    QVector<TKVPSProfileName> FProfiles;
    QVector<TKVPSCondition> FRows;
    std::unique_ptr<TKVParamSearchList> FBuiltList;

    QLineEdit *FClassEdit;
    QToolButton *FClassButton;
    QCheckBox *FSubclassesBox;
    QLabel *FMissingNote;
    QComboBox *FUnionBox;
    QComboBox *FProfileBox;
    QTreeWidget *FConditionView;
};

// The class a parametric search called from AWindow starts on: the class
// selected in a classes tree; the class of an element type list by class or
// of a search result; the class of the element type selected in another
// element type list. Select is false otherwise.
TKVSelectedItemDBData KVParamSearchClassOf(QWidget *AWindow);

// Runs the dialog, opened on the class of AFrom (KVParamSearchClassOf); on
// "Поиск" opens the element type list on the conditions. Conditions left
// out for a missing base parameter are told about. Answers the result
// window, or null.
QWidget *KVParamSearch(TKVBookHost &AHost, QWidget *AParent, QWidget *AFrom = nullptr);

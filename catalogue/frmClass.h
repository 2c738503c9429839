#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"

class QMenu;
class TfrmBookEdit;
class TKVClassBookData;

// The classes book: the tree frame, the book window and the select dialog.
// Besides the family's actions the frame opens the element types (with a
// column per base parameter), the base parameters and the prices of the
// selected class, each enabled once its window exists, and copies the base
// parameters of another class into the selected one ("Дополнительные
// функции").
class T_frmClass : public T_frmBook
{
    Q_OBJECT
public:
    explicit T_frmClass(TKVBookHost &AHost, QWidget *AParent = nullptr);

    // The class left out of the tree with all its descendants (select
    // dialog); must be called before Init.
    void SetExclude(quint32 ADBId, quint32 AId);
    TKVClassBookData &ClassData() const;

    void OpenReferenceBook_ElementTypesByClass();
    void OpenReferenceBook_BaseParams();
    void OpenReferenceBook_ElementSupplier();
    // Asks for the class to copy from (select dialog) and copies its base
    // parameters into the selected class. No open window is refreshed.
    void CopyBaseParamFromClass();
    // The element type counts shown take the counts the connection keeps
    // (KVClassCounts) where those differ: after an element type was added,
    // moved or deleted elsewhere in the program.
    void TakeKeptCounts();

    QMenu *ExtraFunctionsMenu() const { return FExtraFunctionsMenu; }
    QAction *CopyBaseParamAction() const { return FActCopyBaseParam; }

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    TKVOpenDataModeTypes OpenDataModes() const override;
    void CarryOutOpenDataMode(TKVOpenDataModeType AMode) override;
    void AddExtraActions() override;

private:
    void UpdateCopyBaseParamAction();

    QMenu *FExtraFunctionsMenu = nullptr;
    QAction *FActCopyBaseParam = nullptr;
};

// The classes book window. Its counts follow the element types added,
// moved and deleted in the program (TakeKeptCounts).
class TfrmClass : public TfrmBook, public IKVBookFollower
{
    Q_OBJECT
public:
    explicit TfrmClass(TKVBookHost &AHost, QWidget *AParent = nullptr);

    void FollowRecordChange(const QString &ABookKind, quint32 ADBId, quint32 AId,
                            TKVItemActionType AActionType) override;
};

class TfrmSelectClass : public TfrmSelectBook
{
    Q_OBJECT
public:
    // Preselects (ASelectDBId, ASelectId) when ASelectId is not 0; leaves
    // out (AExcludeDBId, AExcludeId) with its descendants.
    TfrmSelectClass(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId, quint32 AExcludeDBId,
                    quint32 AExcludeId, QWidget *AParent = nullptr);
};

// The registry kinds of the classes windows.
inline QString KVClassWindowKind() { return QStringLiteral("TfrmClass"); }
inline QString KVClassCardKind() { return QStringLiteral("TfrmClassEdit"); }

// Opens the classes book, or brings the open one to the front.
QWidget *KVOpenReferenceBook_Classes(TKVBookHost &AHost);
// Opens the card of a class (or brings its open card to the front), a new
// class's card (AId 0), or a card copied from the class (ACreateCopyFlag).
TfrmBookEdit *KVOpenClassCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag);
// Runs the classes select dialog with (ASelectDBId, ASelectId) preselected,
// without (AExcludeDBId, AExcludeId) and its descendants; Select is false
// when it was cancelled.
TKVSelectedItemDBData KVSelectClass(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId,
                                    quint32 AExcludeDBId, quint32 AExcludeId, QWidget *AParent = nullptr);

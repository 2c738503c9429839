#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"
#include "catalogue/core/ElementTypeBook.h"

class QToolBar;

// The element type list: the list frame, its MDI window and its select
// dialog. Every window shows one selection (a display mode and its
// criterion); several may be open at once. Besides the family's actions the
// frame opens, for the selected element type, its parameters, pins, prices,
// stock, analogues and summary (each enabled once its window exists), looks
// its name up on the web, binds parameters to the base parameters of the
// class, and, in the base parameter modes, tells about a base parameter
// column on a right click on its header.
class T_frmElementType : public T_frmBook
{
    Q_OBJECT
public:
    T_frmElementType(TKVBookHost &AHost, std::unique_ptr<TKVElementTypeBookData> AData, QWidget *AParent = nullptr);

    TKVElementTypeBookData &ElementTypeData() const;

    // ---- what other windows ask of an open list
    TKVElementTypeListSelectDataMode ListSelectDataMode() const { return ElementTypeData().ListSelectDataMode(); }
    quint32 ETClassDBId() const { return ElementTypeData().ETClassDBId(); }
    quint32 ETClassId() const { return ElementTypeData().ETClassId(); }
    QString ETClassName() const { return ElementTypeData().ETClassName(); }
    quint32 MakerDBId() const { return ElementTypeData().MakerDBId(); }
    quint32 MakerId() const { return ElementTypeData().MakerId(); }
    QString MakerName() const { return ElementTypeData().MakerName(); }
    QString ElementTypeNameStr() const { return ElementTypeData().ElementTypeNameStr(); }
    QString ElementMarkingStr() const { return ElementTypeData().ElementMarkingStr(); }

    // ---- actions
    // Binds the parameters of the element type (AId 0: of every listed
    // element type) to base parameters and tells how many were bound:
    // "Записи не были обновлены" or "Обновлено записей: %d". Answers the
    // count; the list is not reloaded.
    quint32 ParamRebinding(quint32 AElementTypeDBId, quint32 AElementTypeId);
    void OpenReferenceBook_Params();
    void OpenReferenceBook_PinsAssign();
    void OpenReferenceBook_ElementSupplier();
    void OpenReferenceBook_ElementAvail();
    void OpenReferenceBook_ElementAnalog();
    void OpenReferenceBook_ElementTypeSummary();
    // "Замены в наличии..." of the selected element type.
    void ShowReplacements();
    void WebSearch();
    // A parameter was added, changed or deleted elsewhere: the element type
    // it belongs to is read again when the list shows it (or, in the
    // parametric search, may now show it), so that its columns follow.
    void FollowParamChange(quint32 AParamDBId, quint32 AParamId, TKVItemActionType AActionType);

    // The information pop-up of a base parameter column (a column number
    // from 0) just below the header at AX in header coordinates; nothing for
    // a fixed column, outside action state or outside the base parameter
    // modes. Answers the pop-up, which closes on its own.
    QWidget *ShowBaseParamInfo(int AColumn, int AX);

    QToolBar *SecondToolBar() const { return FSecondToolBar; }

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    bool CardAvailable() const override;
    TKVOpenDataModeTypes OpenDataModes() const override;
    void CarryOutOpenDataMode(TKVOpenDataModeType AMode) override;
    void AddExtraActions() override;

private:
    void UpdateOwnActions();
    void OpenForSelection(const std::function<void(TKVBookHost &, quint32, quint32)> &AOpen);

    QToolBar *FSecondToolBar = nullptr;
    QAction *FActSummary = nullptr;
    QAction *FActWebSearch = nullptr;
    QAction *FActReplacements = nullptr;
    QAction *FActRebindOne = nullptr;
    QAction *FActRebindAll = nullptr;
};

// The MDI window of an element type list. It follows the parameters of
// the element types it shows (FollowParamChange).
class TfrmElementType : public TfrmBook, public IKVBookFollower
{
    Q_OBJECT
public:
    TfrmElementType(TKVBookHost &AHost, std::unique_ptr<TKVElementTypeBookData> AData, QWidget *AParent = nullptr);

    T_frmElementType *ElementTypeFrame() const;
    void FollowRecordChange(const QString &ABookKind, quint32 ADBId, quint32 AId,
                            TKVItemActionType AActionType) override;
};

// The select dialog: the element types of one class, without action state.
class TfrmSelectElementType : public TfrmSelectBook
{
    Q_OBJECT
public:
    TfrmSelectElementType(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId, quint32 AETClassDBId,
                          quint32 AETClassId, QWidget *AParent = nullptr);
};

// The registry kind of the element type windows.
inline QString KVElementTypeWindowKind() { return QStringLiteral("TfrmElementType"); }

// The openers of the list windows. The searches by name and by marking
// bring an open search of the same mode whose text differs at most in
// letter case to the front; the class openers one of that class in either
// class mode; the maker opener one of that maker; the parametric search
// always opens a new window (which keeps its own copy of the criteria).
// Nothing opens without a connection (nullptr).
QWidget *KVOpenElementTypesByName(TKVBookHost &AHost, const QString &AFindStr);
QWidget *KVOpenElementTypesByMarking(TKVBookHost &AHost, const QString &AFindStr);
QWidget *KVOpenElementTypesByClass(TKVBookHost &AHost, quint32 AETClassDBId, quint32 AETClassId,
                                   bool AViewBaseParam);
QWidget *KVOpenElementTypesByMaker(TKVBookHost &AHost, quint32 AMakerDBId, quint32 AMakerId);
QWidget *KVOpenElementTypesByParamSearch(TKVBookHost &AHost, const TKVParamSearchList *AParamSearchList);

// Runs the select dialog on the element types of a class with (ASelectDBId,
// ASelectId) preselected; Select is false when it was cancelled.
TKVSelectedItemDBData KVSelectElementType(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId,
                                          quint32 AETClassDBId, quint32 AETClassId, QWidget *AParent = nullptr);

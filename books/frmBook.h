#pragma once

#include "core/OpenDataMode.h"
#include "books/core/BookData.h"

#include <QModelIndex>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QTimer;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QTreeView;
class TKVBookHost;
class TKVBookItemModel;

// The list frame of a reference book: a tool bar and a pop-up menu (action
// state only), the filter line, the list of rows and the count panel. The
// book window holds it in action state, the select dialog without.
//
// The frame owns the book's data and shows it through a model that filters
// and sorts it (TKVBookModel), or, for a tree book, through a tree model
// (TKVBookTreeModel) that counts the items of the visible nodes when the
// book counts them, the option ViewCountItems is on and the frame is in
// action state; the list is never filled row by row. A book derives from it
// only for what differs: its card, the choice of what to show and its
// extra actions.
//
// The selection belongs to the user: whatever changes the rows (a load, a
// filter, a sort, a card's save or a deletion anywhere) leaves the same
// record selected while it is shown, and no record selected when it is not;
// it never passes to a neighbour.
class T_frmBook : public QWidget
{
    Q_OBJECT
public:
    T_frmBook(TKVBookHost &AHost, std::unique_ptr<TKVBookData> AData, QWidget *AParent = nullptr);
    ~T_frmBook() override;

    // Builds the frame (tool bar and pop-up menu only in action state),
    // loads the rows with progress, fills the view and reads the stored
    // arrangement of the window (ASelectDialog: that of the select dialog).
    void Init(bool AActionState, bool ASelectDialog = false);
    // Stores the arrangement and frees the rows.
    void UnInit();

    // ---- properties
    const QString &FilterStr() const { return FFilterStr; }
    int FilterStrLen() const { return int(FFilterStr.size()); }
    TFilterType FilterType() const { return FFilterType; }
    const TKVSelectedItemDBData &SelectedItemDBData() const { return FSelectedItemDBData; }
    bool ActionState() const { return FActionState; }
    // 0 unsorted, +n ascending by column n (from 1), -n descending.
    int SortedType() const { return FSortedType; }
    int RBWinWidth() const { return FRBWinWidth; }
    int RBWinHeight() const { return FRBWinHeight; }
    void SetRBWinSize(int AWidth, int AHeight);
    // Whether the window's size came from the stored arrangement (false:
    // the book's defaults, the window has never been closed here).
    bool RBWinSizeStored() const { return FRBWinSizeStored; }
    // A size that shows every column (up to a limit) and ARows rows: what
    // a window opened for the first time grows to.
    QSize ComfortableSize(int ARows = 10) const;

    TKVBookData &Data() const { return *FData; }
    TKVBookHost &Host() const { return FHost; }
    TKVBookItemModel &Model() const { return *FModel; }
    QTreeView *ListView() const { return FListView; }
    QLineEdit *FilterEdit() const { return FFilterEdit; }
    QLabel *CountPanel() const { return FCountPanel; }
    QToolBar *ToolBar() const { return FToolBar; }
    QMenu *PopupMenu() const { return FPopupMenu; }
    // The number of rows shown (nodes of a tree).
    int ShownCount() const;
    // The caption of a shown row, in view order (of a tree: a top-level node).
    QString ShownCaption(int AViewRow) const;

    // ---- operations
    bool LoadData();
    void FillView();
    void LoadRBLocalConfig();
    void SaveRBLocalConfig();
    void ExternalUpdateItemListByPKey(quint32 ADBId, quint32 AId, TKVItemActionType AActionType);
    void CopyName();
    void NewItem();
    void CopyItem();
    void OpenItem();
    void OpenDataModeItem();
    void DeleteItem();
    void RefreshData();
    void ItemInfo();
    // "В избранное" on the selected record (KVBookServices().AddFavorite).
    void AddFavorite();
    void ExportData();
    void SelectRecord(quint32 ADBId, quint32 AId);
    // The filter line: applies the text of the line at once (Enter,
    // "Фильтровать"); a text the book takes as a command is carried out.
    // Typing applies the text as a filter alone, KVFilterDelayMs after the
    // last key.
    void ApplyFilter();
    void ResetFilter();
    // Puts the text into the filter line and applies it (a select dialog
    // opened for a typed text).
    void SetFilterText(const QString &AText);
    // Whether typed text waits for the pause before it filters.
    bool FilterPending() const;
    static constexpr int KVFilterDelayMs = 150;
    // Checks a filter type; the view changes at the next filtering.
    void SetFilterType(TFilterType AFilterType);
    // A click on the header of column AColumn (from 1).
    void SortByColumn(int AColumn);
    // Gives every column from AFirstColumn on the width of its caption and
    // of the widest text of the first rows shown, at least the column's own
    // width (for a column of width 0: its caption's text width plus 10) and
    // at most 500 pixels. Init does it before the stored widths are
    // applied; a load that brings other columns does it for the columns
    // from the first that changed.
    void FitColumnWidths(int AFirstColumn = 0);

    // Whether changes are refused: option ReadOnly, or the database counts
    // read-only.
    bool ReadOnlyDataBase() const;

    // ---- tree books
    // Whether node texts show item counts (see the class comment).
    bool CountsShown() const;
    // Counts the items of the nodes that are visible (all their ancestors
    // expanded), of the children of a node (done when it is expanded), or
    // of the given nodes: one unit of work per call, with the wait cursor
    // and progress; counts already stored are taken without a statement.
    void CountVisibleNodes();
    void CountChildNodes(const QModelIndex &AParent);
    void CountNodes(const QModelIndexList &AIndexes);

signals:
    // A row was chosen by double click or Enter in a frame without action
    // state: Enter on a selected row, or a second Enter in the filter line
    // with a row selected or a single row left (the select dialog closes
    // with it). Never without a selected row.
    void RowChosen();
    // Ctrl+Enter in the book window: the window closes after the choice.
    void CloseRequested();
    void SelectionChanged();

protected:
    // ---- what a book supplies
    // Opens the card of a record (ADBId, AId; 0, 0 for a new record; with
    // ACopy a new record filled from that one), or brings its open card to
    // the front.
    virtual void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) = 0;
    // Whether the book has its card yet: "Добавить", "Копия" and "Изменить"
    // stay disabled while it has not.
    virtual bool CardAvailable() const { return true; }
    // Whether new records may be made now ("Добавить" and "Копия"), beyond
    // the database being writable: a book whose owner can be frozen answers
    // it. Asked again after every load.
    virtual bool AddingAllowed() const { return true; }
    // The choices of what to show for a row; empty: Enter opens the card.
    virtual TKVOpenDataModeTypes OpenDataModes() const { return {}; }
    virtual void CarryOutOpenDataMode(TKVOpenDataModeType AMode);
    // Asks the user which view to open; false when cancelled.
    virtual bool ChooseOpenDataMode(const TKVOpenDataModeTypes &ATypes, TKVOpenDataModeType &AChosen);
    // Adds the book's own tool bar buttons and menu items (AddExtraAction).
    virtual void AddExtraActions() {}
    // Whether the text entered in the filter line is a command of the book
    // (carried out) rather than a filter; the line is then emptied.
    virtual bool FilterTextTaken(const QString &AText) { Q_UNUSED(AText) return false; }

    // An extra action: a tool bar button with AButtonText and a menu item
    // with AMenuText. With ANeedsRow it is enabled only while a row is
    // selected; AAvailable (when given) must also answer true, so actions
    // whose windows do not exist yet stay disabled.
    QAction *AddExtraAction(const QString &AButtonText, const QString &AMenuText, const QKeySequence &AShortcut,
                            const QIcon &AIcon, bool ANeedsRow, std::function<bool()> AAvailable,
                            std::function<void()> ATriggered);
    // An extra action as an item of the pop-up menu's submenu ASubmenu
    // ("Дополнительные функции" and the like; made on first use, after the
    // book's extra items), without a tool bar button; enabled as above.
    QAction *AddExtraSubmenuAction(const QString &ASubmenu, const QString &AMenuText, const QIcon &AIcon,
                                   bool ANeedsRow, std::function<bool()> AAvailable,
                                   std::function<void()> ATriggered);

    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void FitToolBar();
    // ---- the filter line (frmBookFilter.cpp)
    void CreateFilterLine();
    void FollowFilterText();
    // Enter and Down in the filter line; true when handled.
    bool FilterLineKey(QKeyEvent *AKey);
    // Chooses the selected row, or the single row shown; false when there
    // is neither.
    bool ChooseFromFilterLine();

    struct TExtraAction
    {
        QAction *Action;
        bool NeedsRow;
        std::function<bool()> Available;
    };

    void CreateControls();
    void CreateActions();
    void UpdateActions();
    void CurrentRowChanged();
    void UpdateCountPanel();
    void ApplySort();
    void ShowPopupMenu(const QPoint &APos);
    int SelectedSourceRow() const;
    bool Connected() const;
    // Bracket every change of the rows: the record selected before is
    // selected again afterwards if it is still shown (and, with AScroll,
    // scrolled into view), else the selection is cleared. Brackets nest;
    // the selection is settled at the outermost.
    void BeginRowsChange();
    void EndRowsChange(bool AScroll = false);

    TKVBookHost &FHost;
    std::unique_ptr<TKVBookData> FData;
    TKVBookItemModel *FModel;
    int FRowsChanging = 0;
    // The first column a load changed, fitted when the view is filled; -1
    // when the columns stayed.
    int FChangedColumn = -1;
    bool FKeptSelection = false;
    TKVPKey FKeptKey = 0;

    QString FFilterStr;
    QTimer *FFilterDelay = nullptr;
    // Whether the last Enter in the filter line applied the text it holds
    // (a select dialog chooses on the next one).
    bool FFilterEntered = false;
    TFilterType FFilterType = ftContaining;
    bool FActionState = false;
    bool FSelectDialog = false;
    int FSortedType = 0;
    TKVSelectedItemDBData FSelectedItemDBData;
    int FRBWinWidth = 0;
    int FRBWinHeight = 0;
    bool FRBWinSizeStored = false;
    // The tool bar's width with the button texts; narrower, it shows the
    // pictures alone (the texts stay as tool tips).
    int FToolBarTextWidth = 0;
    bool FInitialized = false;

    QToolBar *FToolBar = nullptr;
    QLineEdit *FFilterEdit = nullptr;
    QTreeView *FListView = nullptr;
    QLabel *FCountPanel = nullptr;
    QMenu *FPopupMenu = nullptr;
    QMenu *FFilterTypeMenu = nullptr;
    QAction *FFilterStartingAction = nullptr;
    QAction *FFilterContainingAction = nullptr;

    QAction *FActCopyName = nullptr;
    QAction *FActNew = nullptr;
    QAction *FActCopy = nullptr;
    QAction *FActOpen = nullptr;
    QAction *FActDelete = nullptr;
    QAction *FActRefresh = nullptr;
    QAction *FActExport = nullptr;
    QAction *FActItemInfo = nullptr;
    QAction *FActFavorite = nullptr;
    QAction *FActHelp = nullptr;
    QAction *FExtraSeparator = nullptr;
    QAction *FMenuExtraSeparator = nullptr;
    QList<TExtraAction> FExtraActions;
};

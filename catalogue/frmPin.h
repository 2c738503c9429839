#pragma once

#include "books/BookHost.h"
#include "books/core/BookTypes.h"
#include "catalogue/core/PinBook.h"
#include "widgets/KVChildWindow.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The pins window of one element type: a row per pin number of its case,
// filled where a pin is stored, plus a row for every stored pin outside
// that range (TKVPinBookData). There is no "add" and no "copy": editing an
// empty numbered row makes the pin of that number, and deleting a pin
// leaves its numbered row empty. The selection holds the row's number
// (Tag) and, for a stored pin, its key.
class TfrmPin : public TKVDataWindow, public IKVBookList, public IKVRecordDependent
{
    Q_OBJECT
public:
    TfrmPin(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId, QWidget *AParent = nullptr);
    ~TfrmPin() override;

    // Loads the rows, fills the list, sets the caption and reads the stored
    // arrangement.
    void Init();
    void UnInit();

    quint32 ElementTypeDBId() const { return FData.ElementTypeDBId(); }
    quint32 ElementTypeId() const { return FData.ElementTypeId(); }
    QString ElementTypeName() const { return FData.ElementTypeName(); }
    int PinCount() const { return FData.PinCount(); }
    // The number of the selected row, 0 without a selection.
    quint16 SelectPinNum() const;
    const TKVSelectedItemDBData &SelectedItemDBData() const { return FSelectedItemDBData; }
    const TKVPinBookData &Data() const { return FData; }

    QTreeWidget *ListView() const { return FListView; }
    QLineEdit *FilterEdit() const { return FFilterEdit; }
    QLabel *CountPanel() const { return FCountPanel; }
    QAction *OpenAction() const { return FActOpen; }
    QAction *DeleteAction() const { return FActDelete; }
    QAction *CopyNameAction() const { return FActCopyName; }

    void LoadData();
    void FillView();
    void ApplyFilter();
    void CopyName();
    void OpenItem();
    void DeleteItem();
    void RefreshData();
    void ItemInfo();
    void ExportData();
    // Selects the row of the number.
    void SelectPinRow(quint16 ANum);

    QString BookKind() const override { return TKVPinBookData::Kind(); }
    void ExternalUpdateItemListByPKey(quint32 ADBId, quint32 AId, TKVItemActionType AActionType) override;
    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;
    QString HelpTopic() const override { return TKVPinBookData::HelpTopic(); }

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CreateControls();
    void UpdateCaption();
    void UpdateCountPanel();
    void CurrentRowChanged();
    void UpdateActions();
    void SelectRow(int ARow);
    int SelectedRow() const;
    void LoadRBLocalConfig();
    void SaveRBLocalConfig();
    bool ReadOnlyDataBase() const;
    bool Connected() const;

    TKVBookHost &FHost;
    TKVPinBookData FData;
    QString FFilterStr;
    TFilterType FFilterType = ftContaining;
    TKVSelectedItemDBData FSelectedItemDBData;
    bool FFilling = false;
    bool FUnInitDone = false;
    // The size stored at closing: that of the window in normal state.
    int FRBWinWidth = 500;
    int FRBWinHeight = 180;

    QToolBar *FToolBar = nullptr;
    QLineEdit *FFilterEdit = nullptr;
    // Applies the typed filter after a pause.
    QTimer *FFilterDelay = nullptr;
    QTreeWidget *FListView = nullptr;
    QLabel *FCountPanel = nullptr;
    QMenu *FPopupMenu = nullptr;
    QAction *FActCopyName = nullptr;
    QAction *FActOpen = nullptr;
    QAction *FActDelete = nullptr;
    QAction *FActRefresh = nullptr;
    QAction *FActExport = nullptr;
    QAction *FActItemInfo = nullptr;
    QAction *FActHelp = nullptr;
};

// Opens the pins window of the element type, or brings its open window to
// the front.
QWidget *KVOpenPinsOfElementType(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId);

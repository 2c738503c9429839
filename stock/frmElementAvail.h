#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"
#include "stock/core/ElementAvailBook.h"

#include <QDateTime>

// The stock list: the list frame, its MDI window and its select dialog.
// Every window shows one view; several may be open at once. Besides the
// family's actions the frame changes the quantity of the selected item
// ("Количество", Ins), opens the summary of its element type (Ctrl+D, bound
// items only) and looks its name up on the web (Ctrl+W). The card and the
// quantity change are reached through KVStockServices (set by
// KVInstallStockServices); their commands stay disabled without them.
class T_frmElementAvail : public T_frmBook
{
    Q_OBJECT
public:
    T_frmElementAvail(TKVBookHost &AHost, std::unique_ptr<TKVElementAvailBookData> AData, QWidget *AParent = nullptr);

    TKVElementAvailBookData &ElementAvailData() const;

    // ---- the view's parameters
    TKVElementAvailListSelectDataMode ListSelectDataMode() const { return ElementAvailData().ListSelectDataMode(); }
    quint32 ElementTypeDBId() const { return ElementAvailData().ElementTypeDBId(); }
    quint32 ElementTypeId() const { return ElementAvailData().ElementTypeId(); }
    QString ElementTypeName() const { return ElementAvailData().ElementTypeName(); }
    quint32 StorageId() const { return ElementAvailData().StorageId(); }
    QString StorageName() const { return ElementAvailData().StorageName(); }
    QString ElementTypeNameStr() const { return ElementAvailData().ElementTypeNameStr(); }
    QString ElementTypeMarkingStr() const { return ElementAvailData().ElementTypeMarkingStr(); }
    TKVElementAvailNominalSearchType NominalSearchType() const { return ElementAvailData().NominalSearchType(); }
    double NominalSearchValue1() const { return ElementAvailData().NominalSearchValue1(); }
    double NominalSearchValue2() const { return ElementAvailData().NominalSearchValue2(); }
    quint32 NominalSearchUnitDBId() const { return ElementAvailData().NominalSearchUnitDBId(); }
    quint32 NominalSearchUnitId() const { return ElementAvailData().NominalSearchUnitId(); }
    QString NominalSearchUnitPrefix() const { return ElementAvailData().NominalSearchUnitPrefix(); }
    QDate RevDateBegin() const { return ElementAvailData().RevDateBegin(); }
    QDate RevDateEnd() const { return ElementAvailData().RevDateEnd(); }

    // The record of the selected row, or nullptr.
    const TKVElementAvail *SelectedItem() const;

    // ---- actions
    // The quick count change of the selected item (KVStockServices().ChangeCount).
    void ChangeCount();
    void OpenReferenceBook_ElementTypeSummary();
    // "Замены в наличии..." of the selected item's element type.
    void ShowReplacements();
    void WebSearch();
    void PrintLabels();
    // Sets the quantity and the revision of the item AId in the list and
    // updates its row in place; false when the list does not hold it.
    bool UpdateItemCount(quint32 AId, double ACount, const QDateTime &ARevDateTime);

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    bool CardAvailable() const override;
    void AddExtraActions() override;
    bool FilterTextTaken(const QString &AText) override;

private:
    void UpdateOwnActions();

    QAction *FActCount = nullptr;
    QAction *FActSummary = nullptr;
    QAction *FActWebSearch = nullptr;
    QAction *FActReplacements = nullptr;
    QAction *FActLabels = nullptr;
};

// The MDI window of a stock list.
class TfrmElementAvail : public TfrmBook
{
    Q_OBJECT
public:
    TfrmElementAvail(TKVBookHost &AHost, std::unique_ptr<TKVElementAvailBookData> AData, QWidget *AParent = nullptr);

    T_frmElementAvail *ElementAvailFrame() const;
};

// The select dialog: the stock of one view, without action state, caption
// "Выбор элемента в наличии".
class TfrmSelectElementAvail : public TfrmSelectBook
{
    Q_OBJECT
public:
    TfrmSelectElementAvail(TKVBookHost &AHost, quint32 ASelectId, TKVElementAvailListSelectDataMode AListSelectDataMode,
                           quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AStorageId,
                           QWidget *AParent = nullptr);

    // The chosen item; Select is false after "Отмена".
    TKVSelectedLocalItemDBData LocalResult() const;
};

// The registry kind of the stock windows.
inline QString KVElementAvailWindowKind() { return QStringLiteral("TfrmElementAvail"); }

// The openers of the stock windows. An open window of the same view and key
// is brought to the front: the whole stock, the same place, the same
// element type, the same search text (letter case ignored). The nominal and
// revision date searches always open a new window. Nothing opens without a
// connection (nullptr).
QWidget *KVOpenElementAvailAll(TKVBookHost &AHost);
QWidget *KVOpenElementAvailOnStorage(TKVBookHost &AHost, quint32 AStorageId);
QWidget *KVOpenElementAvailOnElementType(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId);
QWidget *KVOpenElementAvailByName(TKVBookHost &AHost, const QString &AFindStr);
QWidget *KVOpenElementAvailByMarking(TKVBookHost &AHost, const QString &AFindStr);
QWidget *KVOpenElementAvailByNominal(TKVBookHost &AHost, TKVElementAvailNominalSearchType ASearchType,
                                     quint32 AUnitDBId, quint32 AUnitId, double AValue1, double AValue2);
QWidget *KVOpenElementAvailByRevDate(TKVBookHost &AHost, quint32 AStorageId, const QDate &ABegin, const QDate &AEnd);

// The main window's stock command: with the option SelectStorage on, the
// stock of a place chosen in the storage select dialog (nothing when it is
// cancelled), else the whole stock. While the storage select dialog does
// not exist the whole stock opens.
QWidget *KVOpenElementAvailMain(TKVBookHost &AHost);

// Tells every open stock window to re-read the item.
void KVRefreshElementAvailInRB(TKVBookHost &AHost, quint32 AElementAvailId);

// Runs the select dialog on the stock of a view with ASelectId preselected.
TKVSelectedLocalItemDBData KVSelectElementAvail(TKVBookHost &AHost, quint32 ASelectId,
                                                TKVElementAvailListSelectDataMode AListSelectDataMode,
                                                quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AStorageId,
                                                QWidget *AParent = nullptr);

#pragma once

#include <QDate>
#include <QDialog>

class QLineEdit;
class T_frmButtonRow;
class TKVBookHost;
class TKVNullableDateEdit;

// The search of stock items by revision date: an optional storage place and
// two dates, either of which may be left empty (not both: "Поиск" then
// puts the focus on the first date and keeps the dialog open, without a
// message). The caller opens a new stock window with the criteria
// (KVRevDateSearch). The place is chosen in the storage select dialog;
// while that dialog does not exist the place input stays disabled and the
// search covers every place.
class TfrmRevDateSearch : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRevDateSearch(TKVBookHost &AHost, QWidget *AParent = nullptr);

    quint32 StorageId() const { return FStorageId; }
    // Invalid when not given.
    QDate DateBegin() const;
    QDate DateEnd() const;

    QLineEdit *StorageEdit() const { return FStorage; }
    TKVNullableDateEdit *BeginEdit() const { return FBegin; }
    TKVNullableDateEdit *EndEdit() const { return FEnd; }
    T_frmButtonRow *Buttons() const { return FButtons; }

    // Sets the place as a choice in the storage dialog does (0: none).
    void SetStorage(quint32 AId, const QString &AName);
    void SelectStorage();

private:
    void Search();

    TKVBookHost &FHost;
    QLineEdit *FStorage;
    TKVNullableDateEdit *FBegin;
    TKVNullableDateEdit *FEnd;
    T_frmButtonRow *FButtons;
    quint32 FStorageId = 0;
};

// Runs the dialog; on "Поиск" opens the stock window of the criteria.
// Answers whether the dialog closed with "Поиск".
bool KVRevDateSearch(TKVBookHost &AHost, QWidget *AParent = nullptr);

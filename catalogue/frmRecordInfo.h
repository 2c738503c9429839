#pragma once

#include "catalogue/core/RecordInfo.h"

#include <QDialog>

class QTabWidget;
class QTreeWidget;
class TdmMain;
class TKVBookHost;

// The modal dialog "Подробная информация о записи": the general page (kind,
// key, name, dates, object type, rights) and the tree of the records it
// refers to and that refer to it. "OK" and Escape close it; the copy button
// puts the general page and the links on the clipboard as text.
class TfrmRecordInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRecordInfo(QWidget *AParent = nullptr);

    // Reads the record; false when the database is closed or the read
    // failed (the error was shown).
    bool LoadData(TdmMain &ADm, TKVItemType AKind, quint32 ADBId, quint32 AId);

    const TKVRecordInfo &Info() const { return FInfo; }
    QTreeWidget *GeneralList() const { return FGeneral; }
    QTreeWidget *LinksTree() const { return FLinks; }
    QTabWidget *Pages() const { return FPages; }
    void CopyToClipboard();

private:
    TKVRecordInfo FInfo;
    QTabWidget *FPages;
    QTreeWidget *FGeneral;
    QTreeWidget *FLinks;
};

// The rights of the open database and the options.
TKVRecordInfoRights KVRecordInfoRights(const TdmMain &ADm);

// Fills and shows the dialog for a record of a book (ABookKind as the books
// name themselves).
void KVShowRecordInfo(TKVBookHost &AHost, const QString &ABookKind, quint32 ADBId, quint32 AId);

#pragma once

#include "exchange/core/KVPackage.h"

#include <QDialog>

class QListWidget;
class QTabWidget;
class QTreeWidget;

// The modal window "Информация о пакете обновления": what a package is
// (kind, version, DBID, description), the updates it contains and requires,
// and how many rows of each table it holds; the whole can be copied to the
// clipboard as text. The window keeps its own copy of the record.
class TfrmPackageInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPackageInfo(const TKVPackageInfo &AInfo, QWidget *AParent = nullptr);

    static void Execute(const TKVPackageInfo &AInfo, QWidget *AParent = nullptr);

    void LoadPackageInfo();
    // Puts KVPackageInfoText of the record on the clipboard.
    void CopyToClipboard();

    QTabWidget *Tabs() const { return FTabs; }
    QTreeWidget *GeneralList() const { return FGeneral; }
    QListWidget *IncludeList() const { return FInclude; }
    QListWidget *RelationList() const { return FRelation; }
    QTreeWidget *CompositionList() const { return FComposition; }

private:
    TKVPackageInfo FInfo;
    QTabWidget *FTabs = nullptr;
    QTreeWidget *FGeneral = nullptr;
    QListWidget *FInclude = nullptr;
    QListWidget *FRelation = nullptr;
    QTreeWidget *FComposition = nullptr;
};

#pragma once

#include "stock/core/ProjectShortage.h"
#include "widgets/KVChildWindow.h"

class QAction;
class QLabel;
class QStandardItemModel;
class QTreeView;
class TKVBookHost;

// "Дефицит": what must be bought for all projects in progress, one row per
// element type (free stock items and lines without either by their own
// name), with the cheapest offer where prices exist. The stock is shared
// out among all projects together (KVReadProjectDeficit). The list is read
// when the window opens and on "Обновить"; "Экспорт" hands it to the list
// export window.
class TfrmProjectDeficit : public TKVDataWindow
{
    Q_OBJECT
public:
    explicit TfrmProjectDeficit(TKVBookHost &AHost, QWidget *AParent = nullptr);

    // Reads the shortage again; false on a database error (shown).
    bool LoadData();
    void ExportData();

    const std::vector<TKVDeficitRow> &Rows() const { return FRows; }
    QTreeView *ListView() const { return FListView; }
    QLabel *CountPanel() const { return FCountPanel; }

    QString HelpTopic() const override { return QStringLiteral("RBProjectItem"); }

private:
    void FillView();

    TKVBookHost &FHost;
    std::vector<TKVDeficitRow> FRows;
    QStandardItemModel *FModel;
    QTreeView *FListView;
    QLabel *FCountPanel;
};

inline QString KVProjectDeficitWindowKind() { return QStringLiteral("TfrmProjectDeficit"); }

// Opens the window, or brings the open one to the front and reads it
// again; nullptr without a connection.
QWidget *KVOpenProjectDeficit(TKVBookHost &AHost);

#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"
#include "exchange/ExportGrid.h"
#include "stock/core/ProjectItemBook.h"

// The bill of material of one project: the list frame of its lines and its
// MDI window. Besides the family's actions the frame exports what must be
// bought for the remaining devices ("Список покупок...") and opens the
// shortage across all projects in progress ("Дефицит").
//
// Adding and copying are offered while the project is in progress (as the
// last load read it) and read the status again before they act: a project
// archived meanwhile refuses them with "Внесение изменений в архивный проект
// невозможно.". Deleting a line is always allowed.
class T_frmProjectItem : public T_frmBook
{
    Q_OBJECT
public:
    T_frmProjectItem(TKVBookHost &AHost, quint32 AProjectId, QWidget *AParent = nullptr);

    TKVProjectItemBookData &ProjectItemData() const;
    quint32 ProjectId() const { return ProjectItemData().ProjectId(); }
    QString ProjectName() const { return ProjectItemData().ProjectName(); }

    // The lines that must be bought (shortage above 0) with the cheapest
    // offer of their element types, as the export shows them: name,
    // marking, quantity to buy, unit, supplier, price. False on a database
    // error (shown).
    bool ShortageList(QVector<TKVExportListColumn> &AColumns, QVector<TKVExportListRow> &ARows) const;
    // Shows the export window with the shortage list; a message when
    // nothing is short.
    void ExportShortage();
    void OpenDeficit();
    // Redraws every row's cells: the shortage of each line depends on the
    // others.
    void RefreshAllCells();

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    bool AddingAllowed() const override;
    void AddExtraActions() override;
};

// The MDI window of a project's lines; it closes with the project.
class TfrmProjectItem : public TfrmBook, public IKVRecordDependent
{
    Q_OBJECT
public:
    TfrmProjectItem(TKVBookHost &AHost, quint32 AProjectId, QWidget *AParent = nullptr);

    T_frmProjectItem *ProjectItemFrame() const;
    quint32 ProjectId() const { return ProjectItemFrame()->ProjectId(); }

    void ExternalUpdateItemListByPKey(quint32 ADBId, quint32 AId, TKVItemActionType AActionType) override;
    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;
    // Reloads the project and its lines (after the project's card saved
    // it or wrote stock off) and sets the caption again.
    void ProjectChanged();
};

inline QString KVProjectItemWindowKind() { return QStringLiteral("TfrmProjectItem"); }

// Opens the lines of the project, or brings its open window to the front.
// Nothing opens without a connection (nullptr).
QWidget *KVOpenProjectItems(TKVBookHost &AHost, quint32 AProjectId);
// The open window of the project's lines, or nullptr.
TfrmProjectItem *KVFindProjectItems(TKVBookHost &AHost, quint32 AProjectId);

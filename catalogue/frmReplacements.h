#pragma once

#include "catalogue/core/Replacements.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class TKVBookHost;

// The replacements on hand of one element type (Replacements.h) as a
// read-only list, best replacement first, with the list export.
class TfrmReplacements : public QDialog
{
    Q_OBJECT
public:
    TfrmReplacements(TKVBookHost &AHost, const QString &AElementTypeName, const QList<TKVReplacement> &AReplacements,
                     QWidget *AParent = nullptr);

    QTreeWidget *List() const { return FList; }
    QPushButton *ExportButton() const { return FExportButton; }
    // "<element type> - Замены в наличии": the caption and the export's title.
    QString Title() const { return windowTitle(); }
    void ExportData();

private:
    TKVBookHost &FHost;
    QTreeWidget *FList;
    QPushButton *FExportButton;
};

// Gives each column of a replacements list the width of its widest text,
// at least the page's own width and at most 300 pixels.
void KVFitReplacementColumns(QTreeWidget *AList);

// Reads the replacements of the element type and shows them; with none, the
// information "Аналогов типа элемента в наличии нет" and no window. Nothing
// without a connection; a failed read has shown its error.
void KVShowReplacements(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId,
                        const QString &AElementTypeName, QWidget *AParent);

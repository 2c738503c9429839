#pragma once

#include "search/core/FindText.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class TKVBookHost;

// The find dialog of the four searches by name and marking: an editable
// list of the recent search texts of the run (AHotItems, shared by all four)
// and the rule of KVAcceptFindText. Escape cancels. With a host, a scanned
// label text ("kovrin:…") opens its record at once in place of a search.
class TfrmFind : public QDialog
{
    Q_OBJECT
public:
    TfrmFind(TKVFindKind AKind, QStringList &AHotItems, QWidget *AParent = nullptr, TKVBookHost *AHost = nullptr);

    QComboBox *FindBox() const { return FFindBox; }
    // The accepted text, after OK.
    const QString &FindText() const { return FFindText; }
    // Whether OK opened a scanned record (no search to run).
    bool Scanned() const { return FScanned; }

public slots:
    void OkButtonClick();

private:
    QStringList &FHotItems;
    TKVBookHost *FHost;
    QComboBox *FFindBox;
    QString FFindText;
    bool FScanned = false;
};

// Runs the find dialog; on OK answers true with the accepted text in AText,
// false when cancelled or when a scanned label text opened its record.
bool KVExecuteFind(TKVFindKind AKind, QStringList &AHotItems, QString &AText, QWidget *AParent = nullptr,
                   TKVBookHost *AHost = nullptr);
